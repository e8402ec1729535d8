#include "platform/db/connection.h"

#include "platform/db/connection_p.h"
#include "platform/db/schema.h"
#include "platform/db/server_address.h"
#include "platform/db/sqlite_master.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>

namespace qorv {

// ---------------------------------------------------------------- connection text

ConnectionText ConnectionText::parse(const QString &text)
{
    ConnectionText out;
    const QStringList parts = text.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = part.left(eq).simplified().toLower();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("provider"))
            out.provider = value;
        else if (key == QLatin1String("data source") || key == QLatin1String("server")
                 || key == QLatin1String("address") || key == QLatin1String("addr")
                 || key == QLatin1String("network address"))
            out.server = value;
        else if (key == QLatin1String("initial catalog") || key == QLatin1String("database"))
            out.database = value;
    }
    return out;
}

QString ConnectionText::build(const QString &server, const QString &database)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=") + server
        + QStringLiteral("; Initial Catalog=") + database + QLatin1Char(';');
}

bool isThisMachine(const QString &server)
{
    const QString s = server.trimmed().toLower();
    if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String("(local)") || s == QLatin1String("localhost")
        || s == QLatin1String("127.0.0.1") || s == QLatin1String("::1"))
        return true;
    const QString host = QSysInfo::machineHostName().toLower();
    if (!host.isEmpty() && (s == host || s.startsWith(host + QLatin1Char('.'))))
        return true;
    // One of this machine's own addresses.
    const QHostAddress address(s);
    if (address.isNull())
        return false;
    const QList<QHostAddress> own = QNetworkInterface::allAddresses();
    return address.isLoopback() || own.contains(address);
}

// ---------------------------------------------------------------- errors

namespace {

bool textHas(const QString &text, const char *what)
{
    return text.contains(QLatin1String(what), Qt::CaseInsensitive);
}

// A value too long for its column, named in the suite's words. The engine names only the
// length check that refused it; the check's name is matched against the words of the statement
// and of the engine's message (PostgreSQL names the table there).
DbError valueTooLong(const QString &engineText, const QString &sql, const QString &native)
{
    static const QRegularExpression check(QStringLiteral("qorv_len_[A-Za-z0-9_]+"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    const QRegularExpressionMatch m = check.match(engineText);
    QString column;
    if (m.hasMatch()) {
        QStringList words;
        for (const QString &text : {sql, engineText}) {
            for (auto it = word.globalMatch(text); it.hasNext() && words.size() < 400;) {
                const QString w = it.next().captured(0);
                if (!w.startsWith(QLatin1String("qorv_len_"), Qt::CaseInsensitive)
                    && !words.contains(w, Qt::CaseInsensitive))
                    words << w;
            }
        }
        column = lengthCheckColumn(m.captured(0), words);
    }
    return DbError::valueTooLong(column, native);
}

} // namespace

DbError mapSqlError(Engine engine, const QSqlError &error, bool opening, const QString &sql)
{
    const QString native = error.nativeErrorCode();
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    else if (!error.driverText().isEmpty() && opening)
        text = error.driverText().trimmed() + QStringLiteral(": ") + text;
    const QString all = error.text();

    if (engine == Engine::PostgreSql) {
        if (opening || native.startsWith(QLatin1String("08"))) {
            if (native == QLatin1String("28P01") || native == QLatin1String("28000")
                || textHas(all, "password authentication failed") || textHas(all, "no password supplied")
                || (textHas(all, "role \"") && textHas(all, "does not exist"))
                || textHas(all, "pg_hba.conf"))
                return DbError(DbError::LoginRefused, text, native);
            if (native == QLatin1String("3D000") || (textHas(all, "database \"") && textHas(all, "does not exist")))
                return DbError(DbError::DatabaseMissing, text, native);
            return DbError(DbError::ServerUnreachable, text, native);
        }
        if (native == QLatin1String("23503"))
            return DbError(DbError::ForeignKeyViolation, text, native);
        if (native == QLatin1String("23505"))
            return DbError(DbError::UniqueViolation, text, native);
        if (native == QLatin1String("22001") || native == QLatin1String("22003")
            || (native == QLatin1String("23514") && textHas(all, "qorv_len_")))
            return valueTooLong(all, sql, native);
        if (native.startsWith(QLatin1String("57P0")) || textHas(all, "server closed the connection")
            || textHas(all, "no connection to the server") || textHas(all, "terminating connection"))
            return DbError(DbError::ServerUnreachable, text, native);
        return DbError(DbError::Other, text, native);
    }

    // SQLite: result codes (primary or extended) and the engine's message.
    const int code = native.toInt();
    const int primary = code & 0xff;
    if (opening)
        return DbError(DbError::Other, text, native);   // a file that cannot be opened or is no database
    if (code == 787 || textHas(all, "FOREIGN KEY constraint failed"))
        return DbError(DbError::ForeignKeyViolation, text, native);
    if (code == 2067 || code == 1555 || textHas(all, "UNIQUE constraint failed"))
        return DbError(DbError::UniqueViolation, text, native);
    if (textHas(all, "qorv_len_") || primary == 18 /* SQLITE_TOOBIG */)
        return valueTooLong(all, sql, native);
    return DbError(DbError::Other, text, native);
}

// ---------------------------------------------------------------- lifetime

Connection::Private::~Private()
{
    closeAll();
}

void Connection::Private::closeAll()
{
    if (connectionName.isEmpty())
        return;
    prepared.clear();
    schemaVersion.reset();
    if (db.isOpen() && !scopes.isEmpty()) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
    scopes.clear();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    connectionName.clear();
}

namespace {

QString newConnectionName()
{
    // Qt keeps connection names process-wide, but every section library
    // plugin carries its own copy of this counter: the counter's address tells
    // the copies apart, so a library never replaces its host's connection.
    static QAtomicInt counter;
    return QStringLiteral("qorv-db-%1-%2")
        .arg(reinterpret_cast<quintptr>(&counter), 0, 16)
        .arg(counter.fetchAndAddRelaxed(1) + 1);
}

} // namespace

Connection::Connection() = default;
Connection::~Connection() = default;
Connection::Connection(Connection &&other) noexcept = default;
Connection &Connection::operator=(Connection &&other) noexcept = default;
Connection::Connection(std::unique_ptr<Private> p) : d(std::move(p)) {}

bool Connection::isOpen() const { return d && d->db.isOpen(); }

void Connection::close()
{
    if (d)
        d->closeAll();
    d.reset();
}

Engine Connection::engine() const { return d ? d->engine : Engine::Sqlite; }
QString Connection::databaseName() const { return d ? d->logicalName : QString(); }
QString Connection::physicalName() const { return d ? d->physicalName : QString(); }

QSqlDatabase &Connection::qtDatabase()
{
    if (!d)
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    return d->db;
}

// ---------------------------------------------------------------- opening

Connection Connection::openSqliteFile(const QString &path, bool create, bool readOnly)
{
    if (!create && !QFileInfo::exists(path))
        throw DbError(DbError::DatabaseMissing, QStringLiteral("The database file \"%1\" does not exist.").arg(path));
    auto p = std::make_unique<Private>();
    p->engine = Engine::Sqlite;
    p->connectionName = newConnectionName();
    p->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), p->connectionName);
    p->db.setDatabaseName(path);
    if (readOnly && !create)
        p->db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!p->db.open())
        throw mapSqlError(Engine::Sqlite, p->db.lastError(), true);
    p->logicalName = QFileInfo(path).completeBaseName();
    p->physicalName = QFileInfo(path).absoluteFilePath();
    QSqlQuery q(p->db);
    // A second writer waits for the first instead of failing at once.
    q.exec(QStringLiteral("PRAGMA busy_timeout = 10000"));
    if (!q.exec(QStringLiteral("PRAGMA foreign_keys = ON")))
        throw mapSqlError(Engine::Sqlite, q.lastError(), false);
    // Touch the file so that a file that is not a database fails here and not later.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
        throw mapSqlError(Engine::Sqlite, q.lastError(), true);
    return Connection(std::move(p));
}

Connection Connection::openPostgres(const PgParams &params)
{
    auto p = std::make_unique<Private>();
    p->engine = Engine::PostgreSql;
    p->connectionName = newConnectionName();
    p->db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), p->connectionName);
    p->db.setHostName(params.host);
    p->db.setPort(params.port);
    p->db.setDatabaseName(params.database);
    p->db.setUserName(params.user);
    p->db.setPassword(params.password);
    p->db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(qMax(1, params.connectTimeout)));
    if (!p->db.open()) {
        const DbError e = mapSqlError(Engine::PostgreSql, p->db.lastError(), true);
        throw e;
    }
    p->logicalName = params.database;
    p->physicalName = params.database;
    Connection c(std::move(p));
    c.exec(QStringLiteral("SET client_min_messages = warning"));
    return c;
}

Connection Connection::open(const QString &connectionText, const QString &user, const QString &password,
                            const InstallSettings &settings)
{
    return open(ConnectionText::parse(connectionText), user, password, settings);
}

Connection Connection::open(const ConnectionText &text, const QString &user, const QString &password,
                            const InstallSettings &settings)
{
    const QString database = text.database.trimmed();
    const bool master = database.isEmpty() || database.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0;

    if (settings.engine == Engine::Sqlite) {
        if (!isThisMachine(text.server))
            throw DbError(DbError::ServerUnreachable,
                          QStringLiteral("The database server \"%1\" does not exist or cannot be reached.")
                              .arg(text.server.trimmed()));
        SqliteMaster masterFile(settings);
        if (!masterFile.exists())
            throw DbError(DbError::ServerUnreachable,
                          QStringLiteral("No database server is installed in \"%1\".").arg(settings.dataFolder));
        if (!masterFile.verifyLogin(user.trimmed(), password))
            throw DbError(DbError::LoginRefused, QStringLiteral("Login failed for user '%1'.").arg(user.trimmed()));
        const QString path = master ? masterFile.path() : settings.sqliteDatabasePath(database);
        if (!QFileInfo::exists(path))
            throw DbError(DbError::DatabaseMissing,
                          QStringLiteral("Cannot open database \"%1\" requested by the login.").arg(database));
        Connection c = openSqliteFile(path, false);
        c.d->logicalName = master ? QStringLiteral("master") : database;
        if (!master) {
            // Write-ahead logging lets the workstations read while one of them writes.
            QSqlQuery q(c.d->db);
            q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
            q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        }
        return c;
    }

    PgParams params;
    const ServerAddress address = ServerAddress::of(text.server, settings);
    params.host = address.host;
    params.port = address.port;
    params.database = master ? QStringLiteral("postgres") : settings.physicalDatabaseName(database);
    params.user = settings.physicalRoleName(user);
    params.password = password;
    params.connectTimeout = settings.connectTimeout;
    Connection c = openPostgres(params);
    c.d->logicalName = master ? QStringLiteral("master") : database;
    return c;
}

// ---------------------------------------------------------------- statements

namespace {

QVariant bindable(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        // Dates take the same text form as date-times, so that a date compares with a
        // date-time column on SQLite as it does on PostgreSQL (midnight of that day).
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QChar:
        return QString(v.toChar());
    default:
        return v;
    }
}

const QString abortedText = QStringLiteral(
    "current transaction is aborted, commands ignored until end of transaction block");

} // namespace

namespace {

// After reading rows until next() said no more: a read that failed part way must not pass
// for the end of the result. Marks the innermost transaction scope as failed and throws.
void checkReadCompleted(Connection::Private &d, QSqlQuery &q)
{
    if (q.lastError().type() == QSqlError::NoError)
        return;
    const DbError e = mapSqlError(d.engine, q.lastError(), false, q.lastQuery());
    q.finish();
    if (!d.scopes.isEmpty())
        d.scopes.last().failed = true;
    throw e;
}

// Runs a prepared statement of `d` with its parameters; on failure marks the innermost
// transaction scope as failed and throws the mapped error.
void runPrepared(Connection::Private &d, QSqlQuery &q, const QVariantList &params)
{
    if (!d.scopes.isEmpty() && d.scopes.last().failed)
        throw DbError(DbError::Other, abortedText, d.engine == Engine::PostgreSql ? QStringLiteral("25P02") : QString());
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, bindable(params.at(i)));
    if (!q.exec()) {
        const DbError e = mapSqlError(d.engine, q.lastError(), false, q.lastQuery());
        q.finish();
        if (!d.scopes.isEmpty())
            d.scopes.last().failed = true;
        throw e;
    }
}

std::shared_ptr<QSqlQuery> prepareQuery(Connection::Private &d, const QString &sql, bool cached, bool forwardOnly)
{
    if (!d.db.isOpen())
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    // Inside a write transaction of SQLite no other connection can change the schema: one look
    // at its start is enough, unless this connection changes the schema itself.
    const bool schemaSettled = d.schemaKnown && !d.scopes.isEmpty();
    if (cached && d.engine == Engine::Sqlite && !d.prepared.isEmpty() && !schemaSettled) {
        // SQLite prepares a statement again by itself after a schema change, but Qt keeps the
        // columns it saw first and reads past them when their number changed: forget the
        // remembered statements whenever the schema changed (in any connection).
        d.schemaKnown = true;
        if (!d.schemaVersion)
            d.schemaVersion = std::make_shared<QSqlQuery>(d.db);
        QSqlQuery &v = *d.schemaVersion;
        const qint64 version = v.exec(QStringLiteral("PRAGMA schema_version")) && v.next() ? v.value(0).toLongLong() : -1;
        v.finish();
        if (version != d.preparedSchema)
            d.prepared.clear();
    }
    if (cached) {
        auto it = d.prepared.find(sql);
        if (it != d.prepared.end())
            return *it;
    }
    auto q = std::make_shared<QSqlQuery>(d.db);
    q->setForwardOnly(forwardOnly);
    q->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q->prepare(sql)) {
        const DbError e = mapSqlError(d.engine, q->lastError(), false);
        if (!d.scopes.isEmpty())
            d.scopes.last().failed = true;
        throw e;
    }
    if (cached) {
        if (d.prepared.size() >= 64)
            d.prepared.clear();
        if (d.prepared.isEmpty() && d.engine == Engine::Sqlite) {
            QSqlQuery v(d.db);
            d.preparedSchema = v.exec(QStringLiteral("PRAGMA schema_version")) && v.next() ? v.value(0).toLongLong() : -1;
        }
        d.prepared.insert(sql, q);
    }
    return q;
}

// Prepares (or takes from the cache) and runs a statement. PostgreSQL prepares only
// reading and writing statements, so a statement without parameters runs directly there
// unless `mustPrepare` (stored texts always go through PREPARE: one statement only).
std::shared_ptr<QSqlQuery> runStatement(Connection::Private &d, const QString &sql, const QVariantList &params,
                                        bool cached, bool mustPrepare = false, bool forwardOnly = true)
{
    if (d.engine == Engine::PostgreSql && params.isEmpty() && !mustPrepare) {
        if (!d.db.isOpen())
            throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
        if (!d.scopes.isEmpty() && d.scopes.last().failed)
            throw DbError(DbError::Other, abortedText, QStringLiteral("25P02"));
        auto q = std::make_shared<QSqlQuery>(d.db);
        q->setForwardOnly(forwardOnly);
        q->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!q->exec(sql)) {
            const DbError e = mapSqlError(d.engine, q->lastError(), false, sql);
            if (!d.scopes.isEmpty())
                d.scopes.last().failed = true;
            throw e;
        }
        return q;
    }
    if (d.engine == Engine::Sqlite) {
        const QString head = sql.trimmed().left(6).toUpper();
        if (head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER"))
            || head.startsWith(QLatin1String("DROP")))
            d.schemaKnown = false;
    }
    std::shared_ptr<QSqlQuery> q = prepareQuery(d, sql, cached, forwardOnly);
    try {
        runPrepared(d, *q, params);
    } catch (const DbError &e) {
        // A statement PostgreSQL prepared before its table's columns changed fails for that
        // reason alone: prepare it afresh (at once when no transaction was spoilt by it).
        if (!cached || !e.text().contains(QLatin1String("cached plan must not change result type")))
            throw;
        d.prepared.remove(sql);
        if (!d.scopes.isEmpty())
            throw;
        q = prepareQuery(d, sql, cached, forwardOnly);
        runPrepared(d, *q, params);
    }
    return q;
}

QVariant normalised(Engine engine, const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    if (engine == Engine::PostgreSql && v.typeId() == QMetaType::QDateTime) {
        // Timestamps are stored without a time zone; show them as the wall-clock time stored.
        const QDateTime dt = v.toDateTime();
        return QDateTime(dt.date(), dt.time());
    }
    // Dates read as midnight date-times, as SQLite stores them, so a value reads the same
    // on both engines (also as text: "yyyy-MM-dd 00:00:00").
    if (engine == Engine::PostgreSql && v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v;
}

} // namespace

namespace {

void runSimple(Connection::Private &d, const QString &sql)
{
    QSqlQuery q(d.db);
    if (!q.exec(sql))
        throw mapSqlError(d.engine, q.lastError(), false, sql);
}

} // namespace

int Connection::exec(const QString &sql, const QVariantList &params)
{
    if (!d)
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    const std::shared_ptr<QSqlQuery> qp = runStatement(*d, sql, params, true);
    QSqlQuery &q = *qp;
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

std::optional<DbError> Connection::tryExec(const QString &sql, const QVariantList &params)
{
    try {
        if (inTransaction()) {
            Savepoint sp(*this);
            exec(sql, params);
            sp.release();
        } else {
            exec(sql, params);
        }
    } catch (const DbError &e) {
        return e;
    }
    return std::nullopt;
}

RecordSet Connection::query(const QString &sql, const QVariantList &params, int maxRows)
{
    return queryRows(sql, params, maxRows, false);
}

RecordSet Connection::queryRows(const QString &sql, const QVariantList &params, int maxRows, bool mustPrepare)
{
    if (!d)
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    const std::shared_ptr<QSqlQuery> qp = runStatement(*d, sql, params, true, mustPrepare);
    QSqlQuery &q = *qp;
    const QSqlRecord rec = q.record();
    QStringList columns;
    for (int i = 0; i < rec.count(); ++i)
        columns << rec.fieldName(i);
    QVector<QVector<QVariant>> rows;
    bool atEnd = false;
    while (maxRows < 0 || rows.size() < maxRows) {
        if (!q.next()) {
            atEnd = true;
            break;
        }
        QVector<QVariant> row(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row[i] = normalised(d->engine, q.value(i));
        rows.push_back(std::move(row));
    }
    if (atEnd)
        checkReadCompleted(*d, q);
    q.finish();
    return RecordSet(columns, std::move(rows));
}

void Connection::forEachRow(const QString &sql, const QVariantList &params,
                            const std::function<bool(const Row &)> &onRow)
{
    if (!d)
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    // PostgreSQL streams a forward-only result over the connection itself, which then cannot run
    // anything else; the callback may, so there the whole result is taken first.
    const std::shared_ptr<QSqlQuery> qp = runStatement(*d, sql, params, false, false, isSqlite());
    QSqlQuery &q = *qp;
    const QSqlRecord rec = q.record();
    QStringList columns;
    for (int i = 0; i < rec.count(); ++i)
        columns << rec.fieldName(i);
    bool atEnd = true;
    while (q.next()) {
        QVector<QVariant> values(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            values[i] = normalised(d->engine, q.value(i));
        const RecordSet one(columns, {values});
        if (!onRow(one.first())) {
            atEnd = false;
            break;
        }
    }
    if (atEnd)
        checkReadCompleted(*d, q);
    q.finish();
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    const RecordSet rs = query(sql, params, 1);
    if (rs.isEmpty() || rs.columns().isEmpty())
        return QVariant();
    return rs.first().value(0);
}

qint64 Connection::lastInsertId()
{
    if (isSqlite())
        return scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    // lastval() fails when nothing was inserted yet; keep a surrounding transaction usable.
    if (inTransaction()) {
        Savepoint sp(*this);
        const qint64 id = scalar(QStringLiteral("SELECT lastval()")).toLongLong();
        sp.release();
        return id;
    }
    return scalar(QStringLiteral("SELECT lastval()")).toLongLong();
}

RecordSet Connection::runStoredSelect(const QString &sql, const QVariantList &params, int maxRows)
{
    QString why;
    if (!isReadOnlySelect(sql, &why))
        throw DbError(DbError::Other, QStringLiteral("The stored query was refused: %1.").arg(why));
    // Besides the check of the text, the engine itself is told to refuse writes while it runs.
    if (isSqlite()) {
        // Inside a transaction a failing read is undone on its own, as on PostgreSQL below.
        std::optional<Savepoint> sp;
        if (inTransaction())
            sp.emplace(*this);
        exec(QStringLiteral("PRAGMA query_only = ON"));
        RecordSet rs;
        try {
            rs = queryRows(sql, params, maxRows, true);
        } catch (...) {
            QSqlQuery q(d->db);
            q.exec(QStringLiteral("PRAGMA query_only = OFF"));
            throw;
        }
        exec(QStringLiteral("PRAGMA query_only = OFF"));
        if (sp)
            sp->release();
        return rs;
    }
    Transaction tx(*this);
    exec(QStringLiteral("SET LOCAL transaction_read_only = on"));
    RecordSet rs = queryRows(sql, params, maxRows, true);
    tx.rollback();
    return rs;
}

QString Connection::sqlNow() const
{
    return isSqlite() ? QStringLiteral("datetime('now', 'localtime')") : QStringLiteral("LOCALTIMESTAMP(0)");
}

QDateTime Connection::serverNow()
{
    const QString sql = isSqlite() ? QStringLiteral("SELECT datetime('now', 'localtime')")
                                   : QStringLiteral("SELECT to_char(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS')");
    return QDateTime::fromString(scalar(sql).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QVariantList Connection::callProcedure(const QString &name, const QVariantList &args)
{
    const Procedure body = ProcedureRegistry::find(name);
    if (!body)
        throw DbError(DbError::Other, QStringLiteral("Could not find stored procedure '%1'.").arg(name));
    Transaction tx(*this);
    QVariantList out = body(*this, args);
    tx.commit();
    return out;
}

// ---------------------------------------------------------------- transactions

bool Connection::inTransaction() const { return d && !d->scopes.isEmpty(); }
int Connection::savepointDepth() const { return d ? int(d->scopes.size()) - 1 : -1; }

void Connection::begin()
{
    if (!d)
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    if (!d->scopes.isEmpty())
        throw DbError(DbError::Other, QStringLiteral("A transaction is already open on this connection."));
    // SQLite: take the write lock at once, so two writers queue instead of deadlocking later.
    runSimple(*d, isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    d->schemaKnown = false;
    d->scopes.push_back(Private::Scope{});
}

void Connection::commit()
{
    if (!inTransaction())
        throw DbError(DbError::Other, QStringLiteral("No transaction is open."));
    bool failed = false;
    for (const Private::Scope &s : std::as_const(d->scopes))
        failed = failed || s.failed;
    if (failed) {
        rollback();
        throw DbError(DbError::Other,
                      QStringLiteral("The transaction was rolled back because a statement in it failed."));
    }
    QSqlQuery q(d->db);
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const DbError e = mapSqlError(d->engine, q.lastError(), false);
        // PostgreSQL has ended the transaction already; SQLite keeps it open after a failed commit.
        if (isSqlite()) {
            QSqlQuery r(d->db);
            r.exec(QStringLiteral("ROLLBACK"));
        }
        d->scopes.clear();
        throw e;
    }
    d->scopes.clear();
}

void Connection::rollback()
{
    if (!inTransaction())
        return;
    d->scopes.clear();
    runSimple(*d, QStringLiteral("ROLLBACK"));
}

namespace {

QString checkedSavepointName(const QString &name)
{
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127)
            throw DbError(DbError::Other, QStringLiteral("\"%1\" is not a valid savepoint name.").arg(name));
    if (name.isEmpty() || name.at(0).isDigit())
        throw DbError(DbError::Other, QStringLiteral("\"%1\" is not a valid savepoint name.").arg(name));
    return name;
}

} // namespace

void Connection::savepoint(const QString &name)
{
    if (!inTransaction())
        throw DbError(DbError::Other, QStringLiteral("A savepoint needs an open transaction."));
    if (d->scopes.last().failed)
        throw DbError(DbError::Other, abortedText);
    runSimple(*d, QStringLiteral("SAVEPOINT ") + checkedSavepointName(name));
    d->scopes.push_back(Private::Scope{name, false});
}

namespace {

int findScope(const QVector<Connection::Private::Scope> &scopes, const QString &name)
{
    for (int i = int(scopes.size()) - 1; i >= 1; --i)
        if (scopes.at(i).savepoint.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

void Connection::releaseSavepoint(const QString &name)
{
    const int i = inTransaction() ? findScope(d->scopes, name) : -1;
    if (i < 0)
        throw DbError(DbError::Other, QStringLiteral("No savepoint \"%1\" is open.").arg(name));
    bool failed = false;
    for (int k = i; k < d->scopes.size(); ++k)
        failed = failed || d->scopes.at(k).failed;
    if (failed) {
        // As on a server: a failed part cannot be kept; the enclosing scope fails with it.
        d->scopes.resize(i);
        d->scopes.last().failed = true;
        throw DbError(DbError::Other, abortedText);
    }
    runSimple(*d, QStringLiteral("RELEASE SAVEPOINT ") + checkedSavepointName(name));
    d->scopes.resize(i);
}

void Connection::rollbackToSavepoint(const QString &name)
{
    const int i = inTransaction() ? findScope(d->scopes, name) : -1;
    if (i < 0)
        throw DbError(DbError::Other, QStringLiteral("No savepoint \"%1\" is open.").arg(name));
    runSimple(*d, QStringLiteral("ROLLBACK TO SAVEPOINT ") + checkedSavepointName(name));
    d->scopes.resize(i + 1);
    d->scopes.last().failed = false;
}

void Connection::deferForeignKeys()
{
    if (isSqlite())
        exec(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    else
        exec(QStringLiteral("SET CONSTRAINTS ALL DEFERRED"));
}

QStringList Connection::tables()
{
    if (!d)
        return {};
    QStringList out = d->db.tables(QSql::Tables);
    out += d->db.tables(QSql::Views);
    return out;
}

bool Connection::tableExists(const QString &name)
{
    if (isSqlite())
        return scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table', 'view') "
                                     "AND name = ? COLLATE NOCASE"),
                      {name})
                   .toInt()
            > 0;
    return scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                                 "current_schema() AND table_name = lower(?)"),
                  {name})
               .toInt()
        > 0;
}

// ---------------------------------------------------------------- guards

Transaction::Transaction(Connection &conn) : m_conn(conn)
{
    if (conn.inTransaction()) {
        static QAtomicInt counter;
        m_savepoint = QStringLiteral("qorv_tx_%1").arg(counter.fetchAndAddRelaxed(1) + 1);
        conn.savepoint(m_savepoint);
    } else {
        conn.begin();
    }
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    try {
        rollback();
    } catch (...) {
    }
}

void Transaction::commit()
{
    if (!m_active)
        throw DbError(DbError::Other, QStringLiteral("The transaction is no longer active."));
    m_active = false;
    if (m_savepoint.isEmpty())
        m_conn.commit();
    else
        m_conn.releaseSavepoint(m_savepoint);
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_savepoint.isEmpty()) {
        m_conn.rollback();
    } else if (m_conn.inTransaction()) {
        m_conn.rollbackToSavepoint(m_savepoint);
        m_conn.releaseSavepoint(m_savepoint);
    }
}

Savepoint::Savepoint(Connection &conn, const QString &name) : m_conn(conn)
{
    static QAtomicInt counter;
    m_name = name.isEmpty() ? QStringLiteral("qorv_sp_%1").arg(counter.fetchAndAddRelaxed(1) + 1) : name;
    if (!conn.inTransaction())
        throw DbError(DbError::Other, QStringLiteral("A savepoint needs an open transaction."));
    conn.savepoint(m_name);
}

Savepoint::~Savepoint()
{
    if (!m_active)
        return;
    try {
        rollback();
    } catch (...) {
    }
}

void Savepoint::release()
{
    if (!m_active)
        return;
    m_active = false;
    m_conn.releaseSavepoint(m_name);
}

void Savepoint::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_conn.inTransaction()) {
        m_conn.rollbackToSavepoint(m_name);
        m_conn.releaseSavepoint(m_name);
    }
}

} // namespace qorv
