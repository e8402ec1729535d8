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
//             "WHERE ixf_gy_material MATCH ? UNION ALL SELECT rowid FROM ixf_gy_material_pending) "
//             "AND MName LIKE ? ESCAPE '!'";
//       params = {trigramMatch({"MName"}, {"Kraft"}), "%Kraft%"};
//
// Trigrams cannot find a text of one or two characters. Those are found from a second index of
// the same columns, of their grams: every character and every pair of neighbouring characters of
// a value, lower-cased as LIKE compares them. On SQLite it is a full-text index without text
// of its own ("ixg_<table>", content=''), each gram a token written in hex, kept by triggers
// beside the trigram index's; on PostgreSQL a GIN index per column of the array of its grams
// (qorv_grams(lower(col::text)), "ixg_<table>_<column>"). Both give a superset of the rows a
// LIKE of the word finds, so a search keeps its LIKE here too (textIndexRows, gramCondition).
//
// Both indexes take a table's new rows by the batch: a row inserted, or one whose indexed values
// changed, waits in the index's pending list ("<index>_pending", its rowids) until the list
// holds more than kPendingLimit rows, when the writer that passes the limit moves them all into
// the index. Every search reads the waiting rows beside the index's (IndexedRows), and its LIKE
// decides on them, so a search finds every committed row.
//
// Without FTS5 or its trigram tokenizer (SQLite before 3.34, or built without it) there is no
// such index and searches read every row as before. PostgreSQL serves the same searches from
// its pg_trgm indexes (like_text.h) and the gram indexes.
#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace qorv {

class Connection;
class Table;

// The name of the trigram index of `table`.
QString textIndexName(const QString& table);
// The name of the gram index of `table` (SQLite).
QString gramIndexName(const QString& table);

// The pending list of the trigram or gram index `index`.
QString pendingListName(const QString& index);

// The rows a pending list holds before they are moved into its index.
constexpr int kPendingLimit = 256;

// Words of at most this many characters are found from the gram index, longer ones from the
// trigram index.
constexpr int kGramLength = 2;

// Whether this SQLite has FTS5 with the trigram tokenizer (checked once a connection's engine
// library; false on PostgreSQL).
bool trigramIndexAvailable(Connection& conn);

// The statements that make the trigram and gram indexes of `table`'s search columns and their
// triggers, and fill them from the rows the table has (SQLite). Empty when it has no search
// columns.
QStringList textIndexDdl(const Table& table);

// PostgreSQL: the function of a text's grams the gram indexes are made of, and the index of
// one search column (`index` its name, `column` quoted as the statement needs).
QString gramFunctionDdl();
QString gramIndexDdl(const QString& index, const QString& table, const QString& column);

// True when `table` has its trigram and gram indexes, after making them when the table declares
// search columns and the account set was made before such indexes (its catalogue entry tells),
// and after giving an index made before the pending lists its list and their triggers.
// False on PostgreSQL, without FTS5, for a table without search columns, and when the index
// could not be made (another workstation writing): the caller searches without it.
bool ensureTextIndex(Connection& conn, const QString& table);

// Fills every trigram and gram index of the database anew from its table's rows. A copy the
// engine wrote afresh (VACUUM INTO) may number a table's rows anew where the table has no
// integer key of its own, and an index that keeps rows by rowid must then be made again. The
// pending lists are emptied: their rows are in the indexes.
void rebuildTextIndexes(Connection& conn);

// Merges every trigram and gram index of the database into one segment, and has each merge its
// segments from then on as an index made now does (SQLite; an account set whose indexes were
// made before gets this once).
void compactTextIndexes(Connection& conn);

// SQLite: where the rows that may hold `words` in one of `columns` of `table` are found: from
// the trigram index for the words of three characters or more, from the gram index for the
// shorter ones (each a superset of the rows of the LIKEs; every word as typed). The rows of one
// are the rowids rows() gives, those the index matches and those its pending list holds, the
// condition() "rowid IN (...)" of them; `params` the values of `match`. Call ensureTextIndex
// first.
struct IndexedRows
{
    QString index;
    QString match;
    QVariantList params;
    QString rows() const;
    QString condition() const;
};
QVector<IndexedRows> textIndexRows(const QString& table, const QStringList& columns, const QStringList& words);

// PostgreSQL: the condition that `field` (a column reference of the statement) holds the grams of
// `word` (one or two characters): what the gram index of the column serves, true of every row
// whose field contains the word in any case. Its one parameter is the word.
QString gramCondition(const QString& field);

// PostgreSQL: the gram indexes of the columns `columnNumbers` of the table with id `tableOid`,
// by schema and name, and the table's rows as last counted; empty when one of those columns
// has none.
struct GramIndexes
{
    QVector<QPair<QString, QString>> names;
    double tableRows = 0;
};
GramIndexes gramIndexes(Connection& conn, quint32 tableOid, const QVector<int>& columnNumbers);

// PostgreSQL: how many rows the statistics of `indexes` say hold `word` in one of their columns
// (estimated), or -1 without indexes or when one has no statistics yet.
double gramRowsEstimate(Connection& conn, const GramIndexes& indexes, const QString& word);

// The MATCH text that finds the rows where each of `words` (as typed, every character its own)
// may stand in `columns`: those holding every third trigram of the word from its first, and its
// last, each in one of the columns: {a b} : ("Kra" AND "aft") AND {a b} : "w2x" for "Kraft" and
// "w2x" (a superset of the rows holding each word, which the search's LIKE narrows). A number of
// three ASCII letters or more and then three characters or more from its first digit asks for
// the trigrams from that digit alone ("SCD1000": "100" and "000"; the letters of its series,
// which every number of it holds, are the LIKE's). Each word must have three characters at
// least; a shorter one matches nothing in a trigram index.
QString trigramMatch(const QStringList& columns, const QStringList& words);

// PostgreSQL: a LIKE pattern ("%...%") that every value holding `text` (as typed, without a
// pattern character or backslash) matches, of fewer of its trigrams than the text's own. The
// trigram index reads the list of rows of each trigram a pattern gives and keeps the rows that
// are in all of them; the trigrams of one word are held by nearly the same rows, so most of
// that reading keeps nothing out. The pattern holds of each word of three characters or more
// its characters by threes from the first (one trigram each, without the padded trigrams of its
// ends), and a shorter word with the characters beside it (its padded trigrams, which are all
// it has), in their order: "%lab%sto% 17%" for "label stock 17". The rows it matches are a
// superset of those holding the text, so a search matches the text's own pattern too, which
// decides. Empty when the text has no word of three characters or the pattern would be the
// text's own.
QString trigramNarrowing(const QString& text);

// The characters of `text` as the trigram tokenizer counts them (code points).
int trigramLength(const QString& text);

// The table and column each result column of `sql` is read from ("" for an expression): as
// SQLite plans the statement, or as PostgreSQL describes the result of the statement run for
// no rows with `params` (the table's id and the column's number, the names left empty). Empty
// when it does not prepare.
struct ColumnOrigin
{
    QString name;   // the result column's name
    QString table;
    QString column;
    quint32 tableOid = 0;
    int columnNumber = 0;
};
QVector<ColumnOrigin> columnOrigins(Connection& conn, const QString& sql, const QVariantList& params = {});

}   // namespace qorv
