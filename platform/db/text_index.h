// SQLite's index of text anywhere in the search columns.
//
// On SQLite a table's search columns (Table::searchIndex, schema.h) also go into a full-text
// index of their trigrams (FTS5, tokenizer "trigram", named "ixf_<table>"), kept in step with
// the table by triggers on its inserts, deletes and updates of those columns. It holds no text
// of its own: it reads the rows of the table (external content) by their rowid. A text of three
// characters or more anywhere in a value is found from it by a MATCH; the rows it gives are a
// superset of those a LIKE finds (it folds the case of every letter, SQLite's LIKE only that of
// ASCII), so a search keeps its LIKE and only narrows the rows the LIKE reads:
//
//   if (ensureTextIndex(conn, "Gy_Material"))
//       sql = "SELECT MNumber FROM Gy_Material WHERE rowid IN (SELECT rowid FROM ixf_gy_material "
//             "WHERE ixf_gy_material MATCH ?) AND MName LIKE ? ESCAPE '!'";
//       params = {trigramMatch({"MName"}, {"Kraft"}), "%Kraft%"};
//
// Without FTS5 or its trigram tokenizer (SQLite before 3.34, or built without it) there is no
// such index and searches read every row as before. PostgreSQL serves the same searches from
// its pg_trgm indexes (like_text.h) and has none of this.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace qorv {

class Connection;
class Table;

// The name of the trigram index of `table`.
QString textIndexName(const QString &table);

// Whether this SQLite has FTS5 with the trigram tokenizer (checked once a connection's engine
// library; false on PostgreSQL).
bool trigramIndexAvailable(Connection &conn);

// The statements that make the trigram index of `table`'s search columns and its triggers, and
// fill it from the rows the table has. Empty when it has no search columns.
QStringList textIndexDdl(const Table &table);

// True when `table` has its trigram index, after making it when the table declares search
// columns and the account set was made before such indexes (its catalogue entry tells). False
// on PostgreSQL, without FTS5, for a table without search columns, and when the index could not
// be made (another workstation writing): the caller searches without it.
bool ensureTextIndex(Connection &conn, const QString &table);

// Fills every trigram index of the database anew from its table's rows. A copy the engine
// wrote afresh (VACUUM INTO) may number a table's rows anew where the table has no integer key
// of its own, and an index that reads its rows by rowid must then be made again from them.
void rebuildTextIndexes(Connection &conn);

// The MATCH text that finds the rows where each of `words` (as typed, every character its own)
// stands in one of `columns`: {a b} : "w1" AND {a b} : "w2". Each word must have three
// characters at least; a shorter one matches nothing in a trigram index.
QString trigramMatch(const QStringList &columns, const QStringList &words);

// The characters of `text` as the trigram tokenizer counts them (code points).
int trigramLength(const QString &text);

// The table and column each result column of `sql` is read from, as SQLite plans the
// statement ("" for an expression); empty on PostgreSQL or when it does not prepare.
struct ColumnOrigin
{
    QString name;     // the result column's name
    QString table;
    QString column;
};
QVector<ColumnOrigin> columnOrigins(Connection &conn, const QString &sql);

} // namespace qorv
