// A database connection of the suite on the engine the installation settings choose.
//
// Opening, as the programs always did, from the connection text plus a login:
//   qorv::Connection conn = qorv::Connection::open(
//       "Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=" + server + "; Initial Catalog=qorvsysDataBase;",
//       qorv::InstallSettings::suiteUser(), settings.suitePassword);        // throws qorv::DbError
//
// Statements take values ONLY as bound parameters, positional "?" placeholders in
// order (named placeholders are not used):
//   conn.exec("UPDATE Gy_Czygl SET czmm = ? WHERE czybm = ?", {hash, code});
//   QVariant n = conn.scalar("SELECT COUNT(*) FROM Gy_Czygl WHERE RoleCode = ?", {role});
//   qorv::RecordSet rs = conn.query("SELECT * FROM Gy_Material WHERE wlbm LIKE ?", {prefix + "%"}, maxRows);
//   qorv::Cursor rows = conn.openCursor("SELECT * FROM Gy_Material ORDER BY wlbm");   // read in batches (cursor.h)
//   conn.exec("INSERT INTO KeepSystem_BakDataBases (BakName) VALUES (?)", {name});
//   qint64 id = conn.lastInsertId();
//
// Parameter values: QString, numbers, bool (stored as 0/1), QByteArray (binary),
// QDate/QDateTime (stored as dates; on SQLite as text "yyyy-MM-dd HH:mm:ss", a QDate as
// midnight), and a null QVariant for NULL. Pass dates as QDate/QDateTime, not as texts: a
// text "yyyy-MM-dd" does not compare with a stored date-time on SQLite.
// A QString is always a text: an empty one, and a null QString() too, binds as the empty
// text, never as NULL (pass QVariant() for NULL). An invalid QDate/QDateTime/QTime binds
// as NULL. A text holding a NUL character is refused on both engines with a DbError
// (Other) that names the parameter's position but not its value; nothing runs then.
//
// Transactions (see transaction.h): qorv::Transaction tx(conn); ...; tx.commit();
// Read-then-write on values several workstations change (counters, stock): take the value with
// nextValue(), or lock the rows first with lockForUpdate(), inside the writing transaction, and
// run the whole transaction under withRetry() (retry.h):
//   qint64 serial = conn.nextValue("Gy_Maxnum", {"BillCode"}, {code}, "NowNumber");
//   qorv::RecordSet stock = conn.lockForUpdate("SELECT Quan FROM Kf_Stock WHERE wlbm = ?", {code});
// Stored procedures of the template: conn.callProcedure("KF_SP_EndQuanNew", {args...});
// Stored SQL texts read from the database: conn.runStoredSelect(sqlText, {params}, maxRows);
//
// A Connection is used from the thread that opened it. It is movable, not copyable.
#pragma once

#include "platform/db/cursor.h"
#include "platform/db/db_error.h"
#include "platform/db/install_settings.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace qorv {

class StatementCacheStore;

// The suite's connection text "Provider=...;Persist Security Info=False;Data Source=<server>; Initial Catalog=<db>;".
// Keys are case-insensitive, blanks around keys and values are ignored, unknown keys are kept
// aside, a missing Initial Catalog gives an empty database.
struct ConnectionText
{
    QString provider;
    QString server;
    QString database;

    static ConnectionText parse(const QString& text);
    // Builds the text the programs write: "Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=" +
    // server + ";" + " Initial Catalog=" + database + ";"
    static QString build(const QString& server, const QString& database);
};

// True for the names that mean this machine: "", ".", "(local)", "localhost", "127.0.0.1", "::1",
// the host name (case-insensitive) and the machine's own addresses.
bool isThisMachine(const QString& server);

// Explicit PostgreSQL connection parameters (administration, tests, benchmarks): the names are
// used exactly as given, no prefix is applied.
struct PgParams
{
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString database;   // physical name
    QString user;       // physical role name
    QString password;
    int connectTimeout = 3;
};

class Connection
{
public:
    Connection();
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens a database of the suite from its connection text with a login, on the engine of
    // `settings`.
    //  - The database must be a valid name (platform/db/names.h), else DbError Other: never a path.
    //  - SQLite: the server must be this machine (else ServerUnreachable); the login is checked in
    //    <DataFolder>/master.db (missing master file = ServerUnreachable, unknown login or wrong
    //    password = LoginRefused); the database is the file <DataFolder>/<prefix+lower(db)>.db and
    //    must exist (DatabaseMissing). An empty Initial Catalog or "master" opens master.db itself,
    //    for an administrator login only (LoginRefused for any other).
    //  - PostgreSQL: the server named in the text is the host ("host" or "host,port"; a name for this
    //    machine uses the settings' Host), the port from the settings; database prefix+lower(db)
    //    (empty or "master" = "postgres"); role prefix+lower(user).
    static Connection open(const QString& connectionText, const QString& user, const QString& password,
                           const InstallSettings& settings = InstallSettings::current());
    static Connection open(const ConnectionText& text, const QString& user, const QString& password,
                           const InstallSettings& settings = InstallSettings::current());

    // Opens an SQLite file directly, without a login (tools that build files, the administration
    // layer, tests). Without `create` a missing file is DatabaseMissing; `readOnly` refuses every
    // write (reading a backup file in place). The file keeps its journal mode (a new file: a
    // rollback journal, so it can be copied as one file); open() switches the installation's
    // databases to write-ahead logging.
    static Connection openSqliteFile(const QString& path, bool create = false, bool readOnly = false);

    // Opens a PostgreSQL database with explicit parameters (no prefix applied).
    static Connection openPostgres(const PgParams& params);

    bool isOpen() const;
    void close();
    Engine engine() const;
    bool isSqlite() const { return engine() == Engine::Sqlite; }
    bool isPostgres() const { return engine() == Engine::PostgreSql; }
    // The database name as the caller gave it (connection text) or the physical name/path.
    QString databaseName() const;
    // The physical name (PostgreSQL database) or file path (SQLite).
    QString physicalName() const;

    // Runs a statement; returns the number of rows affected (-1 when the engine does not say).
    int exec(const QString& sql, const QVariantList& params = {});
    // Runs a statement; on failure returns the error instead of throwing. Inside a transaction the
    // statement runs under its own savepoint, so the transaction goes on after a failure.
    std::optional<DbError> tryExec(const QString& sql, const QVariantList& params = {});
    // First column of the first row; an invalid QVariant when there is no row or the value is NULL.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Every row (or at most maxRows rows when maxRows >= 0: fetching stops there; the text is not edited).
    RecordSet query(const QString& sql, const QVariantList& params = {}, int maxRows = -1);
    // Streams rows to `onRow` (return false to stop). `onRow` may run other statements on this
    // connection (on PostgreSQL the rest of the result is then taken into memory before they run).
    void forEachRow(const QString& sql, const QVariantList& params, const std::function<bool(const Row&)>& onRow);
    // Hands every row to `onRow` as it is read, in one row whose values each next row replaces
    // (no table of all rows is built, as query() builds): for reading hundreds of rows into the
    // caller's own values. The statement is kept prepared, as query()'s are. `onRow` must not
    // run statements on this connection.
    void eachRow(const QString& sql, const QVariantList& params, const std::function<void(const Row&)>& onRow);
    // Runs a query whose rows are read later, forward only, in as many reads as the caller likes,
    // while the connection runs other statements in between (cursor.h). Throws DbError when the
    // query cannot run.
    Cursor openCursor(const QString& sql, const QVariantList& params = {}, CursorFetch fetch = CursorFetch::Streamed);
    // The identity value of the last row this connection inserted.
    qint64 lastInsertId();

    // Reads rows and locks them against other writers until the open transaction ends, so a
    // value read here can be written back from it without losing another workstation's
    // change. PostgreSQL: the SELECT runs with FOR UPDATE (one SELECT without aggregates,
    // DISTINCT or GROUP BY; a second transaction locking the same rows waits). SQLite: the
    // write transaction already holds the database's write lock. Needs an open transaction
    // begun as TransactionMode::Write (DbError otherwise).
    RecordSet lockForUpdate(const QString& sql, const QVariantList& params = {});
    // The same, each row handed to `onRow` as eachRow() does.
    void eachLockedRow(const QString& sql, const QVariantList& params, const std::function<void(const Row&)>& onRow);
    // A lock on a name (any text; letter case does not count) held until the open transaction
    // ends: transactions that lock the same name run one after the other. For read-then-write
    // on something that has no row to lock yet (the highest number of a month). SQLite: the
    // write transaction's lock covers it. Needs an open write transaction.
    void lockName(const QString& name);
    // A stored counter: the rows of `table` whose `keyColumns` equal `keyValues` (a null value
    // matches NULL), counting in `valueColumn`. Takes the counter's value and adds `step` to it
    // in one statement (UPDATE ... RETURNING), so two workstations never take the same value;
    // returns the value taken (the one before the step). A missing row is inserted first with
    // `start`, without a race between workstations. When several rows match, all advance and
    // the highest value is the one taken. step 0 reads the value (creating a missing row)
    // without locking it; outside a transaction, a row that exists is read without one. Runs
    // inside the caller's transaction (its own when none is open); a rollback gives the value
    // back. Table and column names are plain identifiers.
    qint64 nextValue(const QString& table, const QStringList& keyColumns, const QVariantList& keyValues,
                     const QString& valueColumn, qint64 step = 1, qint64 start = 1);
    // How long a statement waits for a lock another connection holds before it fails with
    // DbError::Busy: SQLite's busy timeout (10 s when opened), PostgreSQL's lock_timeout
    // (0 = wait without limit, as opened).
    void setLockTimeout(int milliseconds);

    // Runs SQL text that comes from the database (lookups, stored queries). It must be one SELECT
    // statement (or WITH ... SELECT; one trailing ";" is dropped) that calls only the functions
    // listed in stored_select.cpp and has nothing that writes or locks; anything else is refused
    // with a DbError (Other) before it reaches the engine. Values come as parameters ("?"). The
    // text is read with the quoting rules of this connection's engine; it runs read-only, on
    // PostgreSQL also under a statement timeout and a lock timeout. With maxRows >= 0 the
    // statement itself is limited to maxRows rows, in its own order.
    RecordSet runStoredSelect(const QString& sql, const QVariantList& params = {}, int maxRows = -1);
    // The check runStoredSelect applies on `engine`; `why` receives the reason for a refusal.
    static bool isReadOnlySelect(const QString& sql, Engine engine, QString* why = nullptr);
    // The same check for text that must run on both engines (the template's stored SQL).
    static bool isReadOnlySelect(const QString& sql, QString* why = nullptr);

    // The server's current local date and time (whole seconds).
    QDateTime serverNow();
    // The same as an SQL expression for statements ("INSERT ... VALUES (" + conn.sqlNow() + ", ?)").
    // CURRENT_TIMESTAMP is not portable: SQLite gives UTC there.
    QString sqlNow() const;

    // Calls a stored procedure registered in ProcedureRegistry (name case-insensitive). Runs inside
    // the caller's transaction when one is open, else in a transaction of its own. An unknown name
    // is a DbError (Other).
    QVariantList callProcedure(const QString& name, const QVariantList& args = {});

    // Transactions; prefer the guards in transaction.h.
    bool inTransaction() const;
    // The mode the open transaction began with.
    TransactionMode transactionMode() const;
    void begin(TransactionMode mode = TransactionMode::Write);
    void commit();
    void rollback();
    void savepoint(const QString& name);
    void releaseSavepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);
    // Foreign-key checks of the open transaction wait until its commit (bulk copies of related
    // tables); call inside a transaction.
    void deferForeignKeys();

    // Table and view names of the database (as the engine reports them).
    QStringList tables();
    bool tableExists(const QString& name);

    // Escape hatch for code that needs Qt's own connection object.
    QSqlDatabase& qtDatabase();

    // Hands every statement this connection sends to `observer` before it runs: its text as the
    // engine receives it and the values bound to it. A transaction's begin is handed over as
    // "BEGIN" with its TransactionMode as the one value, its end as "COMMIT" or "ROLLBACK", a
    // savepoint's statements as sent. For benchmarks that replay exactly what the suite sent; an
    // empty function stops it.
    using StatementObserver = std::function<void(const QString& engineSql, const QVariantList& values)>;
    void setStatementObserver(StatementObserver observer);

    friend StatementCacheStore& placesOf(const Connection& conn);   // connection_places.h

    struct Private;

private:
    friend class LoginCheck;
    // open() with the password's check on SQLite done there (`verifyPassword`) or left to a
    // LoginCheck that runs it in a thread (login_check.h).
    static Connection openAs(const ConnectionText& text, const QString& user, const QString& password,
                             const InstallSettings& settings, bool verifyPassword);
    explicit Connection(std::unique_ptr<Private> d);
    RecordSet queryRows(const QString& sql, const QVariantList& params, int maxRows, bool mustPrepare);
    std::unique_ptr<Private> d;
};

}   // namespace qorv
