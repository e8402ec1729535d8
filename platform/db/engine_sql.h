// Where the two engines part, each under the name of what it does, so that a statement above
// platform/db/ is written once and asks here for the one clause, lock or type that differs:
//
//   conn.query("SELECT kfjzbz FROM Gy_kjrlb WHERE KjYear = ?" + readLockClause(conn), {year});
//   lockTableAgainstWriters(conn, "Kf_NowQuan");      // inside the writing transaction
//
// SQLite's write transaction takes the database's write lock at its begin (transaction.h), so
// what PostgreSQL holds by a lock of rows or of a table is held there already: the clauses and
// locks below are empty or nothing on SQLite.
#pragma once

#include "platform/db/install_settings.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace qorv {

class Connection;

// Whether a writing transaction holds the whole database from its begin (SQLite) rather than
// the rows and tables it writes or locks (PostgreSQL): a statement that relies on nothing
// changing between its read and its write needs no lock of its own there.
bool writeLocksWholeDatabase(const Connection& conn);

// " FOR SHARE" on PostgreSQL, to end a SELECT of the rows a check reads inside a writing
// transaction: a writer of those rows waits until the transaction ends, and one that came
// first is seen. Empty on SQLite.
QString readLockClause(const Connection& conn);

// A SELECT with and without its read lock (readLockClause), both put together once, for a text
// kept in a static that every save asks for.
struct ReadLockedSelect
{
    explicit ReadLockedSelect(const QString& sql);
    const QString& of(const Connection& conn) const;
    QString plain, locked;
};

// " LEFT JOIN" of the row of `table`, named `alias`, that `keyCondition` finds by the table's
// key (one row or none) for each row of the tables before it, with the select-list items
// `columns` of it (each of `alias`, read outside by its column name): each row looks the key up
// once. PostgreSQL plans a plain join of a document's few lines against a table of a few
// thousand rows as a hash of the whole table, so there the row is a lateral subquery of one row;
// SQLite's planner looks each row up by the key of a plain join already.
QString keyedLeftJoin(const Connection& conn, const QString& table, const QString& alias, const QString& columns,
                      const QString& keyCondition);

// Locks `table` against other writers (PostgreSQL: SHARE ROW EXCLUSIVE, readers go on) until the
// open transaction ends: for read-then-write over a whole table, such as its highest number or
// its every row. Nothing outside a transaction, nothing on SQLite.
void lockTableAgainstWriters(Connection& conn, const QString& table);

// The value `sql` reads from `table`, or nothing where the account set has no such table. On a
// server outside a transaction it is asked at once and a missing table told by the engine's
// code (one round trip where a login counts them); elsewhere the table is asked of first, as a
// failed statement would end the open transaction.
std::optional<QVariant> scalarOfTable(Connection& conn, const QString& table, const QString& sql);

// Makes the open read transaction, just begun as the outermost one, read one snapshot through
// all its statements (PostgreSQL: REPEATABLE READ), so that another workstation's commit lands
// wholly before or wholly after it. SQLite's read transaction reads one snapshot already.
void readOneSnapshot(Connection& conn);

// The type of a text of `length` characters that compares without regard to letter case as the
// stored codes do (PostgreSQL citext; SQLite VARCHAR, whose columns compare NOCASE), for a
// value cast to meet such a column by its index.
QString caseBlindTextType(const Connection& conn, int length);

// Whether the text searches of a table's search columns are served by trigram indexes of the
// columns themselves (PostgreSQL's pg_trgm, like_text.h) rather than by a full-text index beside
// the table (SQLite, text_index.h).
bool searchesByColumnTrigrams(const Connection& conn);
bool searchesByColumnTrigrams(Engine engine);

// The leading number of the text in `column` as a number, 0 for none or NULL, as `engine`
// spells it. PostgreSQL: a text that is a plain number (as the suite writes them) is cast as it
// is; only another text is searched for its leading number, which costs a row three times as
// much.
QString leadingNumberOf(const QString& column, Engine engine);

// Whether `engine` is a database server of its own, with its own logins, passwords and backup
// archives (PostgreSQL), rather than database files the suite keeps in the installation's data
// folder (SQLite).
bool isServerEngine(Engine engine);

// Whether the engine's planner chooses a plan by its estimate of the rows each term keeps
// (PostgreSQL), so that a statement may add a narrower term beside the one that decides, for the
// planner to weigh; SQLite's planner chooses by the indexes a term can use, and such a term only
// costs there.
bool plannerEstimatesRows(const Connection& conn);

// Whether the account set's rights tables (operators' warehouse rights among them) are out of
// an operator's own login's reach and written through the server's functions, which check his
// role's rights (PostgreSQL, each operator his own login); on SQLite the programs write them.
bool rightsWrittenByServer(const Connection& conn);

// Whether the server guards the books' shared tables (current stock, the audit marks) with
// triggers that ask who writes them (PostgreSQL); on SQLite the data folder is the boundary.
bool booksGuardedByServer(const Connection& conn);

// Whether the connection's login may make, change and drop the database's own objects (tables,
// views, indexes, the server's functions): on SQLite whoever opens the file; on PostgreSQL a
// login of the database owner's (a member of it, or one working as it through SET ROLE) or the
// server's superuser, never an operator's own login. Throws DbError.
bool mayChangeSchema(Connection& conn);

}   // namespace qorv
