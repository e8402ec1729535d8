#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/counter_condition.h"

#include "platform/db/connection_p.h"
#include "platform/db/engine_text.h"
#include "platform/db/like_text.h"
#include "platform/db/derived_names.h"
#include "platform/db/statement_cache.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QSysInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <chrono>
#include <string_view>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <thread>
#include <utility>

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

namespace qorv {

// ---------------------------------------------------------------- local time zone

namespace {

// Every timestamp read from PostgreSQL, and every date-time the programs compare or show, is
// turned into local time. Without TZ in the environment glibc checks /etc/localtime again on
// every such conversion (a file look-up and often a new read of the zone: about 3.5 us each),
// which is much of the cost of reading a list with a date column. TZ=":/etc/localtime" names
// the same zone, read once. It is set here, while the program's static objects are made and
// before main() can start a thread, because changing the environment is not safe while another
// thread reads it. A TZ the user set is left alone, and so is a machine without the file.
[[maybe_unused]] const bool localZoneReadOnce = [] {
    if (std::getenv("TZ") == nullptr && ::access("/etc/localtime", F_OK) == 0) {
        ::setenv("TZ", ":/etc/localtime", 0);
        ::tzset();
        return true;
    }
    return false;
}();

}   // namespace

// ---------------------------------------------------------------- connection text

ConnectionText ConnectionText::parse(const QString& text)
{
    ConnectionText out;
    const QStringList parts = text.split(QLatin1Char(';'));
    for (const QString& part : parts) {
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

QString ConnectionText::build(const QString& server, const QString& database)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=") + server
        + QStringLiteral("; Initial Catalog=") + database + QLatin1Char(';');
}

bool isThisMachine(const QString& server)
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

bool textHas(const QString& text, const char* what) { return text.contains(QLatin1String(what), Qt::CaseInsensitive); }

// A value too long for its column, named in the suite's words. The engine names only the
// length check that refused it; the check's name is matched against the words of the statement
// and of the engine's message (PostgreSQL names the table there).
DbError valueTooLong(const QString& engineText, const QString& sql, const QString& native)
{
    static const QRegularExpression check(QStringLiteral("qorv_len_[A-Za-z0-9_]+"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    const QRegularExpressionMatch m = check.match(engineText);
    QString column;
    if (m.hasMatch()) {
        QStringList words;
        for (const QString& text : {sql, engineText}) {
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

// The message a server function raised, out of the server's report of it ("ERROR:  message",
// then the lines of its context and the code).
QString raisedMessage(const QString& report)
{
    QString message = report.section(QLatin1Char('\n'), 0, 0).trimmed();
    for (const QLatin1String severity : {QLatin1String("ERROR:"), QLatin1String("FATAL:")})
        if (message.startsWith(severity))
            message = message.mid(severity.size()).trimmed();
    return message.isEmpty() ? report : message;
}

}   // namespace

DbError mapSqlError(Engine engine, const QSqlError& error, bool opening, const QString& sql)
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
                || (textHas(all, "role \"") && textHas(all, "is not permitted to log in"))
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
        // A refusal one of the suite's server functions raises is said to the clerk in its own
        // words, as the same refusal is on SQLite: the message alone, without the server's
        // severity, the function it came from and the code.
        if (native == QLatin1String("P0001"))
            return DbError(DbError::Other, raisedMessage(text), native);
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

Connection::Private::~Private() { closeAll(); }

void Connection::Private::closeAll()
{
    if (connectionName.isEmpty())
        return;
    if (watched && observer)
        observer(QStringLiteral("CLOSE"), {});
    // A server frees what a session prepared when it ends: on PostgreSQL the statements (the
    // cursors' among them) are let go once the driver has gone with its connection, so none
    // sends a DEALLOCATE of its own.
    QList<std::shared_ptr<Statement>> afterTheDriver;
    if (engine == Engine::PostgreSql) {
        afterTheDriver << prepared.values() << customPlanned.values() << retired;
        for (const RowStream* s : std::as_const(streams))
            afterTheDriver << s->statement;
    }
    detachStreams();
    byStorage.fill(nullptr);
    for (const std::shared_ptr<Statement>& st : std::as_const(prepared))
        st->kept = false;
    prepared.clear();
    customPlanned.clear();
    ranOnceUnprepared.clear();
    schemaVersion.reset();
    schemaReload.reset();
    busyTimeout[0].reset();
    busyTimeout[1].reset();
    if (db.isOpen() && !scopes.isEmpty()) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("ROLLBACK"));
    }
    scopes.clear();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    connectionName.clear();
    afterTheDriver.clear();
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

}   // namespace

Connection::Connection() = default;
Connection::~Connection() = default;
Connection::Connection(Connection&& other) noexcept = default;
Connection& Connection::operator=(Connection&& other) noexcept = default;
namespace {

ConnectionWatch& connectionWatch()
{
    static ConnectionWatch watch;
    return watch;
}

}   // namespace

void watchNewConnections(ConnectionWatch watch) { connectionWatch() = std::move(watch); }

Connection::Connection(std::unique_ptr<Private> p) : d(std::move(p))
{
    const ConnectionWatch& watch = connectionWatch();
    if (!d || !watch)
        return;
    static QAtomicInteger<quint64> serials;
    const quint64 serial = serials.fetchAndAddRelaxed(1) + 1;
    watch(serial, QStringLiteral("OPEN"), {d->physicalName});
    d->watched = true;
    d->observer = [watch, serial](const QString& text, const QVariantList& values) { watch(serial, text, values); };
}

bool Connection::isOpen() const { return d && d->db.isOpen(); }

void Connection::close()
{
    if (d)
        d->closeAll();
    d.reset();
}

StatementCacheStore& placesOf(const Connection& conn)
{
    if (!conn.d)
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    return conn.d->kept;
}

Engine Connection::engine() const { return d ? d->engine : Engine::Sqlite; }
QString Connection::databaseName() const { return d ? d->logicalName : QString(); }
QString Connection::physicalName() const { return d ? d->physicalName : QString(); }

void Connection::setStatementObserver(StatementObserver observer)
{
    if (d)
        d->observer = std::move(observer);
}

QSqlDatabase& Connection::qtDatabase()
{
    if (!d)
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    d->settleStreams();
    return d->db;
}

// ---------------------------------------------------------------- opening

Connection Connection::openSqliteFile(const QString& path, bool create, bool readOnly)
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

namespace {

// Every session parameter the suite's statements rely on, asked for by the connection at its
// start. A login's own defaults (ALTER ROLE CURRENT_USER SET ..., which any login may run for
// itself) apply at the start of each of its sessions but yield to what the connection asks, so
// no one with a login that others share (the login window's lookup login) can change them for
// the others' sessions: a statement timeout of a millisecond, another search path, dates in
// another style, floating-point numbers written with fewer digits than they hold, read-only
// transactions. The server's JIT compiler stays off: it spent more compiling a report's
// statement than the plan saved. A page read at random costs the planner about what one read in
// order does (random_page_cost 1.1 for 4): a works' books stay in the server's memory, and at
// the default the planner read every money receipt to join them to one customer's ten work
// orders, where ten probes of the receipts' index on the work order take a quarter of the time.
const QString sessionOptions = QStringLiteral(
    "options='-c client_min_messages=warning -c search_path=public -c statement_timeout=0 -c lock_timeout=0 "
    "-c idle_in_transaction_session_timeout=0 -c default_transaction_read_only=off -c DateStyle=ISO "
    "-c IntervalStyle=postgres -c extra_float_digits=1 -c bytea_output=hex -c standard_conforming_strings=on "
    "-c jit=off -c random_page_cost=1.1'");

}   // namespace

Connection Connection::openPostgres(const PgParams& params)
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
    p->db.setConnectOptions(QStringLiteral("connect_timeout=%1;").arg(qMax(1, params.connectTimeout)) + sessionOptions);
    if (!p->db.open()) {
        const DbError e = mapSqlError(Engine::PostgreSql, p->db.lastError(), true);
        throw e;
    }
    p->logicalName = params.database;
    p->physicalName = params.database;
    return Connection(std::move(p));
}

// ---------------------------------------------------------------- statements

namespace {

// A NUL character is refused before anything reaches the engine: PostgreSQL cannot store one,
// and the error it gives would echo the value.
void checkText(const QString& text, int position)
{
    if (text.contains(QChar(0)))
        throw DbError(DbError::Other,
                      QStringLiteral("Parameter %1 is a text holding a NUL character, which the database does "
                                     "not store.")
                          .arg(position + 1));
}

// NaN and infinity are refused as NUL is: SQLite would store infinity and PostgreSQL NaN, and
// no column of the suite means either.
void checkFinite(double v, int position)
{
    if (!std::isfinite(v))
        throw DbError(DbError::Other,
                      QStringLiteral("Parameter %1 is a number that is not finite, which the suite does not "
                                     "store.")
                          .arg(position + 1));
}

// A text as the drivers bind it: Qt's drivers bind a null QString as NULL, but a text
// parameter of this layer is always a text (NULL is only a null QVariant), so an empty
// text goes as the empty text.
QVariant bindableText(const QString& text, int position)
{
    checkText(text, position);
    if (text.isNull())
        return QString(QLatin1String(""));
    return text;
}

// Throws what bindable() throws for `v`, without making the value it binds; true when that
// value is `v` itself (a number, a text that is not null, a value of a type it leaves alone).
bool checkedAsIs(const QVariant& v, int position)
{
    if (!v.isValid() || v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(v.constData());
        checkText(text, position);
        return !text.isNull();
    }
    case QMetaType::QChar: checkText(QString(v.toChar()), position); return false;
    case QMetaType::Double:
    case QMetaType::Float: checkFinite(v.toDouble(), position); return true;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::Bool: return false;
    default: return true;
    }
}

// "yyyy-MM-dd" of a date of the years 1 to 9999 (as QDate::toString writes it) into `out`,
// without the pattern's parse; false for a date outside them.
bool dateDigits(const QDate& d, char16_t* out)
{
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    if (y < 1 || y > 9999)
        return false;
    const auto two = [](char16_t* at, int n) {
        at[0] = char16_t(u'0' + n / 10);
        at[1] = char16_t(u'0' + n % 10);
    };
    two(out, y / 100);
    two(out + 2, y % 100);
    out[4] = u'-';
    two(out + 5, m);
    out[7] = u'-';
    two(out + 8, day);
    return true;
}

// "yyyy-MM-dd HH:mm:ss" of a date and time into `text`, as QDateTime::toString writes it: a
// parameter of many a statement, made without the general pattern's parse. False for a year
// outside 1 to 9999, which the pattern writes otherwise.
bool dateTimeText(const QDate& d, const QTime& t, QString& text)
{
    char16_t out[19];
    if (!dateDigits(d, out))
        return false;
    out[10] = u' ';
    out[13] = out[16] = u':';
    const int fields[] = {t.hour(), t.minute(), t.second()};
    for (int i = 0; i < 3; ++i) {
        out[11 + 3 * i] = char16_t(u'0' + fields[i] / 10);
        out[12 + 3 * i] = char16_t(u'0' + fields[i] % 10);
    }
    text = QString(reinterpret_cast<const QChar*>(out), 19);
    return true;
}

QVariant bindable(const QVariant& v, int position)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::QString: return bindableText(v.toString(), position);
    case QMetaType::QDateTime: {
        // An invalid date is no date: NULL, as before.
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            return QVariant();
        QString text;
        if (!dateTimeText(dt.date(), dt.time(), text))
            text = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return text;
    }
    case QMetaType::QDate: {
        // Dates take the same text form as date-times, so that a date compares with a
        // date-time column on SQLite as it does on PostgreSQL (midnight of that day).
        const QDate d = v.toDate();
        if (!d.isValid())
            return QVariant();
        QString text;
        if (!dateTimeText(d, QTime(0, 0), text))
            text = d.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        return text;
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        return t.isValid() ? QVariant(t.toString(QStringLiteral("HH:mm:ss"))) : QVariant();
    }
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::QChar: return bindableText(QString(v.toChar()), position);
    case QMetaType::Double:
    case QMetaType::Float: checkFinite(v.toDouble(), position); return v;
    default: return v;
    }
}

const QString abortedText =
    QStringLiteral("current transaction is aborted, commands ignored until end of transaction block");

}   // namespace

namespace {

// After reading rows until next() said no more: a read that failed part way must not pass
// for the end of the result. Marks the innermost transaction scope as failed and throws.
void checkReadCompleted(Connection::Private& d, QSqlQuery& q, const ValueReader* reader = nullptr)
{
    // Rows the engine's statement gave to the end leave nothing for the driver to say (asked, it
    // makes its error anew, some texts).
    if (reader && reader->endedInEngine() && !reader->failure())
        return;
    if ((!reader || !reader->failure()) && q.lastError().type() == QSqlError::NoError)
        return;
    const DbError e =
        reader && reader->failure() ? *reader->failure() : mapSqlError(d.engine, q.lastError(), false, q.lastQuery());
    q.finish();
    if (!d.scopes.isEmpty())
        d.scopes.last().failed = true;
    throw e;
}

// The values the driver runs a prepared statement with, one a place in order: what bindValue()
// fills, and what the drivers of both engines read each value from as they run the statement.
// (The driver's result keeps them for its own subclasses; a pointer to the member is taken where
// it may be named.)
struct DriverValues : QSqlResult
{
    static QVariantList& of(const QSqlQuery& q)
    {
        static constexpr QVariantList& (QSqlResult::*values)() const = &DriverValues::boundValues;
        return (q.result()->*values)();
    }
};

// Runs a prepared statement of `d` with its parameters; on failure marks the innermost
// transaction scope as failed and throws the mapped error. bindValue() names a place anew each
// time it is given a value (a text made and looked up in a table of the statement's names: the
// better part of a microsecond a value, a tenth of a posting's client time), so once every place
// of the statement has been bound (`placesBound`, kept with the statement) the values of a later
// run are put into the driver's list of them in place.
void runPrepared(Connection::Private& d, QSqlQuery& q, const QVariantList& params, bool& placesBound)
{
    if (!d.scopes.isEmpty() && d.scopes.last().failed)
        throw DbError(DbError::Other, abortedText,
                      d.engine == Engine::PostgreSql ? QStringLiteral("25P02") : QString());
    QVariantList* driverValues = nullptr;
    if (placesBound) {
        driverValues = &DriverValues::of(q);
        if (driverValues->size() != params.size())
            driverValues = nullptr;
    }
    const auto bindAt = [&](int i, const QVariant& value) {
        if (driverValues)
            (*driverValues)[i] = value;
        else
            q.bindValue(i, value);
    };
    // Every value is checked before the first is bound: a refused one leaves the
    // statement unrun and the transaction as it was.
    if (d.observer) {
        QVariantList values;
        values.reserve(params.size());
        for (int i = 0; i < params.size(); ++i)
            values << bindable(params.at(i), i);
        d.observer(q.lastQuery(), values);
        for (int i = 0; i < values.size(); ++i)
            bindAt(i, values.at(i));
    } else {
        // Without an observer the values go to the driver as they are made, once all passed.
        QVarLengthArray<bool, 64> asIs(params.size());
        for (int i = 0; i < params.size(); ++i)
            asIs[i] = checkedAsIs(params.at(i), i);
        for (int i = 0; i < params.size(); ++i) {
            if (asIs[i])
                bindAt(i, params.at(i));
            else
                bindAt(i, bindable(params.at(i), i));
        }
    }
    placesBound = true;
    if (!q.exec()) {
        const DbError e = mapSqlError(d.engine, q.lastError(), false, q.lastQuery());
        q.finish();
        if (!d.scopes.isEmpty())
            d.scopes.last().failed = true;
        throw e;
    }
}

// True when the statement selects "*" (COUNT(*) aside): its number of result columns then
// follows the tables it reads. A "*" after an operand (a name, a number, a closing bracket or
// quote, but the words SELECT, DISTINCT, ALL and RETURNING) is a product: statements that
// multiply are kept and found as any other. Anything else that looks like it (a "*" in a
// text) only costs a check it did not need.
bool selectsStar(const QString& sql)
{
    const QChar* p = sql.constData();
    const qsizetype n = sql.size();
    const auto wordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != QLatin1Char('*'))
            continue;
        qsizetype before = i - 1, after = i + 1;
        while (before >= 0 && p[before].isSpace())
            --before;
        while (after < n && p[after].isSpace())
            ++after;
        if (before >= 0 && p[before] == QLatin1Char('(') && after < n && p[after] == QLatin1Char(')'))
            continue;
        if (before < 0)
            return true;
        const QChar c = p[before];
        if (c == u')' || c == u'"' || c == u'\'' || c == u']')
            continue;
        if (!wordChar(c))
            return true;
        qsizetype start = before;
        while (start > 0 && wordChar(p[start - 1]))
            --start;
        const QStringView word(p + start, before - start + 1);
        if (word.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0
            || word.compare(QLatin1String("DISTINCT"), Qt::CaseInsensitive) == 0
            || word.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0
            || word.compare(QLatin1String("RETURNING"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The statement text from its first character that is not a blank.
QStringView withoutLeadingBlanks(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    return QStringView(sql).sliced(i);
}

// True when the statement text begins with CREATE, ALTER or DROP. Asked of every statement run,
// so only the leading blanks are passed over.
bool changesSchema(const QString& sql)
{
    const QStringView s = withoutLeadingBlanks(sql);
    // Nearly every statement is told by its first letter, without the three words compared.
    const char16_t first = s.isEmpty() ? u'\0' : char16_t(s.front().unicode() | 0x20);
    if (first != u'c' && first != u'a' && first != u'd')
        return false;
    return s.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive)
        || s.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive)
        || s.startsWith(QLatin1String("DROP"), Qt::CaseInsensitive);
}

qint64 readSchemaVersion(Connection::Private& d)
{
    if (!d.schemaVersion) {
        d.schemaVersion = std::make_shared<QSqlQuery>(d.db);
        d.schemaVersion->setForwardOnly(true);
        d.schemaVersion->prepare(QStringLiteral("PRAGMA schema_version"));
    }
    QSqlQuery& v = *d.schemaVersion;
    const qint64 version = v.exec() && v.next() ? v.value(0).toLongLong() : -1;
    v.finish();
    return version;
}

// SQLite prepares a statement again by itself when it finds the schema changed (by any
// connection), but Qt sizes the first row by the number of columns the statement had before and
// writes past it when a "*" now gives more; and a statement is compiled against the schema the
// connection has loaded, which can be older than the file's. So before a statement that selects
// "*" is prepared or run again, the schema version is read: when it moved, the remembered "*"
// statements are forgotten and the changed schema is loaded (a statement that reads a table
// makes SQLite load it). Statements that name their columns keep their shape and need no look.
// Inside a transaction one look is enough (a write transaction holds the write lock, a reading
// one its snapshot), unless this connection changes the schema itself.
void refreshSchema(Connection::Private& d)
{
    if (d.schemaKnown && !d.scopes.isEmpty())
        return;
    d.schemaKnown = true;
    const qint64 version = readSchemaVersion(d);
    if (version == d.loadedSchema)
        return;
    for (auto it = d.prepared.begin(); it != d.prepared.end();) {
        if ((*it)->shapeFollowsSchema) {
            (*it)->kept = false;
            it = d.prepared.erase(it);
        } else
            ++it;
    }
    if (!d.schemaReload) {
        d.schemaReload = std::make_shared<QSqlQuery>(d.db);
        d.schemaReload->setForwardOnly(true);
        d.schemaReload->prepare(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    }
    d.schemaReload->exec();
    d.schemaReload->finish();
    d.loadedSchema = version;
}

// The statement as the engine gets it: on PostgreSQL a LIKE of a column compares lower-case
// forms, which the search indexes serve (like_text.h). A prepared statement is kept under the
// text the caller wrote, so a cached one is not rewritten again.
QString engineText(const Connection::Private& d, const QString& sql, bool* patternParameter = nullptr)
{
    if (d.engine == Engine::PostgreSql)
        return likeForPostgres(sql, patternParameter);
    if (patternParameter)
        *patternParameter = false;
    return sql;
}

}   // namespace

QString engineStatementText(Engine engine, const QString& sql)
{
    return engine == Engine::PostgreSql ? likeForPostgres(sql) : sql;
}

QVariant boundValue(const QVariant& value, int position) { return bindable(value, position); }

namespace {

// Prepared statements a connection keeps, by their text.
constexpr qsizetype kCachedStatements = 256;

// The key a prepared statement is kept under: its text, marked when it takes its results whole
// (PostgreSQL), so that one text read both ways has a statement for each.
StatementKey cacheKey(const QString& sql, bool forwardOnly) { return {forwardOnly ? sql : QChar(u'\0') + sql}; }

// PostgreSQL plans each of the first five runs of a prepared statement for its values (a custom
// plan) before it may keep one plan for any values.
constexpr int kCustomPlanRuns = 5;

// A statement that PostgreSQL is to plan for the values of each run, kept for the first five runs
// and then prepared afresh: every run is planned for its values and the table as it is, as a
// statement prepared for each run would be, without a PREPARE and a DEALLOCATE round trip each
// time. A kept one that is still in use (an open cursor's) is not handed out again: the run gets
// a statement of its own. Null when none is to be had; `prepare` then makes one to keep.
std::shared_ptr<Statement> keptForCustomPlans(Connection::Private& d, const StatementKey& key)
{
    const auto it = d.customPlanned.constFind(key);
    if (it == d.customPlanned.constEnd() || (*it)->runs >= kCustomPlanRuns || it->use_count() > 1)
        return nullptr;
    ++(*it)->runs;
    return *it;
}

// Keeps `st`, just prepared, for the runs keptForCustomPlans hands out (unless the one kept under
// its text is still in use). A full table lets go of the statements no cursor holds.
void keepForCustomPlans(Connection::Private& d, const StatementKey& key, const std::shared_ptr<Statement>& st)
{
    st->runs = 1;
    const auto it = d.customPlanned.constFind(key);
    if (it != d.customPlanned.constEnd() && it->use_count() > 1)
        return;
    if (it == d.customPlanned.constEnd() && d.customPlanned.size() >= kCachedStatements) {
        for (auto i = d.customPlanned.begin(); i != d.customPlanned.end();)
            i = i->use_count() > 1 ? std::next(i) : d.customPlanned.erase(i);
    }
    d.customPlanned.insert(key, st);
}

// The slot of Private::byStorage for a text's storage.
std::shared_ptr<Statement>& storageSlot(Connection::Private& d, const QString& sql)
{
    return d.byStorage[(quintptr(sql.constData()) / sizeof(QChar) / 8) % d.byStorage.size()];
}

// The statement kept for `sql` when `sql` is the very text it was last handed under: the same
// storage, so the same characters (the statement holds that storage, which therefore cannot be
// let go and used for another text, and a text whose storage is shared is copied before it is
// changed). Null when not; the cache's lookup by the text then decides. A statement that
// selects "*" on SQLite is never found here: its shape is checked on each hand-out.
const std::shared_ptr<Statement>& keptBySameText(Connection::Private& d, const QString& sql, bool forwardOnly)
{
    static const std::shared_ptr<Statement> none;
    const std::shared_ptr<Statement>& st = storageSlot(d, sql);
    if (st && st->kept && st->forwardOnly == forwardOnly && st->text.constData() == sql.constData()
        && st->text.size() == sql.size())
        return st;
    return none;
}

// Empties the slot of `st`'s text when it holds `st`.
void leaveSlot(Connection::Private& d, const std::shared_ptr<Statement>& st)
{
    if (std::shared_ptr<Statement>& slot = storageSlot(d, st->text); slot == st)
        slot.reset();
}

// Remembers that `st`, kept under `sql`'s text, was handed out for `sql` (found under another
// storage of the text before, it leaves that slot).
void rememberStorage(Connection::Private& d, const QString& sql, const std::shared_ptr<Statement>& st)
{
    if (st->shapeFollowsSchema)
        return;
    leaveSlot(d, st);
    st->text = sql;
    storageSlot(d, sql) = st;
}

// Lets a kept statement go: out of the cache and of its storage slot, so that it is prepared
// afresh when next asked for, and freed once no cursor or caller holds it.
void letGo(Connection::Private& d, QHash<StatementKey, std::shared_ptr<Statement>>::iterator it)
{
    const std::shared_ptr<Statement> st = *it;
    st->kept = false;
    leaveSlot(d, st);
    d.prepared.erase(it);
}

// `plannedEachRun`: the caller has PostgreSQL plan every run of the statement for its values
// (runStoredSelect), so it may be kept prepared whatever it holds.
std::shared_ptr<Statement> prepareQuery(Connection::Private& d, const QString& sql, bool cached, bool forwardOnly,
                                        bool plannedEachRun = false)
{
    if (!d.db.isOpen())
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    if (cached) {
        if (const std::shared_ptr<Statement>& same = keptBySameText(d, sql, forwardOnly)) {
            same->lastUse = ++d.statementUses;
            return same;
        }
    }
    const StatementKey key = cacheKey(sql, forwardOnly);
    if (cached) {
        auto it = d.prepared.constFind(key);
        if (it != d.prepared.constEnd() && (*it)->shapeFollowsSchema) {
            refreshSchema(d);
            it = d.prepared.constFind(key);
        }
        if (it != d.prepared.constEnd()) {
            (*it)->lastUse = ++d.statementUses;
            rememberStorage(d, sql, *it);
            return *it;
        }
    }
    const bool shaped = d.engine == Engine::Sqlite && selectsStar(sql);
    if (shaped)
        refreshSchema(d);
    bool patternParameter = false;
    const QString text = engineText(d, sql, &patternParameter);
    // PostgreSQL plans a statement it keeps prepared for any values after a few runs, and such a
    // plan cannot know the prefix of a LIKE pattern bound as a parameter: it would read a
    // trigram index or every row where the prefix index serves. Such a statement is kept for the
    // runs PostgreSQL plans for their values only (keptForCustomPlans), and so planned for the
    // pattern it gets.
    const bool customPlans = patternParameter && !plannedEachRun;
    if (customPlans) {
        if (std::shared_ptr<Statement> kept = keptForCustomPlans(d, key))
            return kept;
        cached = false;
    }
    auto st = std::make_shared<Statement>(d.db);
    st->query.setForwardOnly(forwardOnly);
    st->query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!st->query.prepare(text)) {
        const DbError e = mapSqlError(d.engine, st->query.lastError(), false);
        if (!d.scopes.isEmpty())
            d.scopes.last().failed = true;
        throw e;
    }
    if (cached) {
        // A full cache lets go of the statement used longest ago. (Emptied whole, it made an
        // audit of a few dozen statements prepare each of them again on every run.)
        if (d.prepared.size() >= kCachedStatements) {
            auto oldest = d.prepared.begin();
            for (auto i = d.prepared.begin(); i != d.prepared.end(); ++i)
                if ((*i)->lastUse < (*oldest)->lastUse)
                    oldest = i;
            letGo(d, oldest);
        }
        st->shapeFollowsSchema = shaped;
        st->lastUse = ++d.statementUses;
        st->kept = true;
        st->forwardOnly = forwardOnly;
        d.prepared.insert(key, st);
        rememberStorage(d, sql, st);
    }
    if (customPlans)
        keepForCustomPlans(d, key, st);
    return st;
}

// True when `sql` is one reading or writing statement (SELECT, WITH, INSERT, UPDATE, DELETE
// and no ";"), which PostgreSQL can keep prepared, that does not select "*" (a kept one fails
// inside a transaction once its table's columns change). Anything else (a savepoint, a setting,
// a schema change, several statements) it runs only as it is.
bool preparableWithoutParameters(const QString& sql)
{
    const QStringView s = withoutLeadingBlanks(sql);
    bool reads = false;
    for (const char* word : {"SELECT", "WITH", "INSERT", "UPDATE", "DELETE"}) {
        const QLatin1String w(word);
        if (s.startsWith(w, Qt::CaseInsensitive) && (s.size() == w.size() || !s.at(w.size()).isLetterOrNumber())) {
            reads = true;
            break;
        }
    }
    return reads && !s.contains(u';') && !selectsStar(sql);
}

// PostgreSQL: whether a statement without parameters is to run prepared. A text already kept
// is; one run a second time is kept from then on, as a statement with parameters is kept from
// its first run: the server plans it once instead of at each run (a check each document's save
// asks, such as the last closed period). A text run only once goes as it is, in one round trip.
bool keptWithoutParameters(Connection::Private& d, const QString& sql, bool forwardOnly)
{
    if (keptBySameText(d, sql, forwardOnly) || d.prepared.contains(cacheKey(sql, forwardOnly)))
        return true;
    if (!preparableWithoutParameters(sql))
        return false;
    if (d.ranOnceUnprepared.remove(sql))
        return true;
    // Bounded as the statement cache is: the texts of many one-off statements are let go.
    if (d.ranOnceUnprepared.size() >= kCachedStatements)
        d.ranOnceUnprepared.clear();
    d.ranOnceUnprepared.insert(sql);
    return false;
}

// Prepares (or takes from the cache) and runs a statement. PostgreSQL prepares only
// reading and writing statements, so a statement without parameters runs directly there
// unless `mustPrepare` (stored texts always go through PREPARE: one statement only) or it is
// kept (keptWithoutParameters).
std::shared_ptr<Statement> runStatement(Connection::Private& d, const QString& sql, const QVariantList& params,
                                        bool cached, bool mustPrepare = false, bool forwardOnly = true)
{
    d.settleStreams();
    if (d.engine == Engine::PostgreSql && params.isEmpty() && !mustPrepare
        && !(cached && keptWithoutParameters(d, sql, forwardOnly))) {
        if (!d.db.isOpen())
            throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
        if (!d.scopes.isEmpty() && d.scopes.last().failed)
            throw DbError(DbError::Other, abortedText, QStringLiteral("25P02"));
        auto st = std::make_shared<Statement>(d.db);
        st->query.setForwardOnly(forwardOnly);
        st->query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        const QString text = engineText(d, sql);
        if (d.observer)
            d.observer(text, {});
        if (!st->query.exec(text)) {
            const DbError e = mapSqlError(d.engine, st->query.lastError(), false, sql);
            if (!d.scopes.isEmpty())
                d.scopes.last().failed = true;
            throw e;
        }
        return st;
    }
    if (d.engine == Engine::Sqlite && changesSchema(sql))
        d.schemaKnown = false;
    std::shared_ptr<Statement> st = prepareQuery(d, sql, cached, forwardOnly, mustPrepare);
    try {
        runPrepared(d, st->query, params, st->placesBound);
    } catch (const DbError& e) {
        // One kept for its custom plans is prepared afresh on its next run.
        const auto kept = d.customPlanned.constFind(cacheKey(sql, forwardOnly));
        if (kept != d.customPlanned.constEnd() && *kept == st)
            d.customPlanned.erase(kept);
        // A statement PostgreSQL prepared before its table's columns changed fails for that
        // reason alone, and so does one whose parameters took the type of a column's domain
        // that went with its table: prepare it afresh (at once when no transaction was spoilt
        // by it).
        if (!cached
            || !(e.text().contains(QLatin1String("cached plan must not change result type"))
                 || e.text().contains(QLatin1String("cache lookup failed for type"))))
            throw;
        if (const auto it = d.prepared.find(cacheKey(sql, forwardOnly)); it != d.prepared.end())
            letGo(d, it);
        if (!d.scopes.isEmpty())
            throw;
        st = prepareQuery(d, sql, cached, forwardOnly, mustPrepare);
        runPrepared(d, st->query, params, st->placesBound);
    }
    return st;
}

// PostgreSQL: the rows of a result stream from the client library a row at a time, each row a
// result of its own, made, described and let go anew (the library's single-row mode), so that a
// long list is not held twice, in the library and in the rows made of it. A write transaction
// reads what it is about to write or check (a document's header, its lines, their stock rows, the
// rows it locks): a few rows a statement, for which a result of one row each costs the client
// more than one result of all of them. So inside a write transaction the rows query() reads, and
// those eachLockedRow() locks, come in one result, unless the text read this many rows or more
// there before: it streams from then on.
constexpr qsizetype kWholeResultRows = 1000;

bool wholeResultInWrite(const Connection::Private& d, const QString& sql)
{
    return d.engine == Engine::PostgreSql && !d.scopes.isEmpty() && d.mode == TransactionMode::Write
        && (d.manyRowsInWrites.isEmpty() || !d.manyRowsInWrites.contains(sql));
}

// After a read in one result (wholeResultInWrite()): a text that gave many rows streams next time.
void noteRowsRead(Connection::Private& d, const QString& sql, qsizetype rows)
{
    if (rows < kWholeResultRows)
        return;
    // Bounded as the statement cache is.
    if (d.manyRowsInWrites.size() >= kCachedStatements)
        d.manyRowsInWrites.clear();
    d.manyRowsInWrites.insert(sql);
}

// Values as both engines read alike: NULL is an invalid QVariant; PostgreSQL timestamps are
// the wall-clock time stored (the driver gives them as local time already; anything else is
// rebuilt), and its dates read as midnight date-times, as SQLite stores them (also as text:
// "yyyy-MM-dd 00:00:00").
QVariant normalised(Engine engine, QVariant v)
{
    if (v.isNull())
        return QVariant();
    if (engine == Engine::PostgreSql) {
        if (v.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            if (dt.timeSpec() != Qt::LocalTime)
                return QDateTime(dt.date(), dt.time());
        } else if (v.typeId() == QMetaType::QDate) {
            return QDateTime(v.toDate(), QTime(0, 0));
        }
    }
    return v;
}

}   // namespace

ValueReader::ValueReader(Engine engine, int columns, const QVector<Kind>& kinds) : m_engine(engine)
{
    if (engine == Engine::PostgreSql) {
        m_columns = columns;
        if (!kinds.isEmpty() && kinds.size() == columns) {
            m_kinds = kinds;
            m_looked = true;
        }
    }
}

namespace {

// The client library's result of a driver's query, or null (another driver, no result).
const PGresult* clientResult(const QSqlQuery& q)
{
    const QSqlResult* r = q.result();
    if (!r)
        return nullptr;
    const QVariant h = r->handle();
    if (!h.isValid())
        return nullptr;
    // The driver hands its result over by the name of the library's own structure; the type it
    // registered for it is known by its id once found, as the handle is asked for on every row.
    static std::atomic<int> resultType {0};
    const int type = h.typeId();
    if (type != resultType.load(std::memory_order_relaxed)) {
        if (qstrcmp(h.typeName(), "pg_result*") != 0 && qstrcmp(h.typeName(), "PGresult*") != 0)
            return nullptr;
        resultType.store(type, std::memory_order_relaxed);
    }
    return *static_cast<const PGresult* const*>(h.constData());
}

// PostgreSQL: the statement's current result in the client library when it has rows to give
// (a whole result, or one row of a forward-only one), else null.
const PGresult* rowsResult(const QSqlQuery& q)
{
    const PGresult* res = clientResult(q);
    if (!res || (PQresultStatus(res) != PGRES_TUPLES_OK && PQresultStatus(res) != PGRES_SINGLE_TUPLE))
        return nullptr;
    return res;
}

// Type ids of the PostgreSQL catalogue (pg_type) the direct read knows.
constexpr Oid kBoolOid = 16, kInt8Oid = 20, kInt2Oid = 21, kInt4Oid = 23, kFloat4Oid = 700, kFloat8Oid = 701,
              kNumericOid = 1700, kDateOid = 1082, kTimestampOid = 1114;

// The whole of `t` read as a number of type T (an integer, or a double rounded as the driver
// rounds it).
template <typename T> bool wholeNumberText(std::string_view t, T& out)
{
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && end == t.data() + t.size();
}

// The `count` digits of `t` from `from` as a number; false when one is not a digit. (The fields
// of a date are read on every row of a long result: a loop over a few digits, not a parser.)
bool fixedDigits(std::string_view t, size_t from, size_t count, int& out)
{
    int n = 0;
    for (size_t i = from; i < from + count; ++i) {
        const unsigned digit = unsigned(t[i]) - unsigned('0');
        if (digit > 9)
            return false;
        n = n * 10 + int(digit);
    }
    out = n;
    return true;
}

// "yyyy-mm-dd" at the start of `t` (a year of four digits).
bool dateText(std::string_view t, QDate& out)
{
    if (t.size() < 10 || t[4] != '-' || t[7] != '-')
        return false;
    int y = 0, m = 0, d = 0;
    if (!fixedDigits(t, 0, 4, y) || !fixedDigits(t, 5, 2, m) || !fixedDigits(t, 8, 2, d))
        return false;
    out = QDate(y, m, d);
    return out.isValid();
}

// "yyyy-mm-dd hh:mm:ss" with up to six decimals of the second, as a timestamp without zone reads.
bool timestampText(std::string_view t, QDate& date, QTime& time)
{
    if (!dateText(t, date) || t.size() < 19 || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return false;
    int h = 0, mi = 0, sec = 0, ms = 0;
    if (!fixedDigits(t, 11, 2, h) || !fixedDigits(t, 14, 2, mi) || !fixedDigits(t, 17, 2, sec))
        return false;
    if (t.size() > 19) {
        if (t[19] != '.' || t.size() > 26)
            return false;
        const std::string_view f = t.substr(20);
        int micro = 0;
        if (f.empty() || !fixedDigits(t, 20, f.size(), micro))
            return false;
        for (size_t i = f.size(); i < 6; ++i)
            micro *= 10;
        ms = micro / 1000;
    }
    time = QTime(h, mi, sec, ms);
    return time.isValid();
}

}   // namespace

QVector<ValueReader::Kind> ValueReader::kindsOf(const QSqlQuery& q, const QSqlRecord& rec)
{
    const PGresult* res = rowsResult(q);
    if (!res)
        return {};
    const int n = PQnfields(res);
    if (n != rec.count())
        return {};
    QVector<Kind> kinds(n);
    for (int i = 0; i < n; ++i) {
        const Oid oid = PQftype(res, i);
        const int type = rec.field(i).metaType().id();
        Kind k = Kind::Driver;
        if (PQfformat(res, i) != 0)
            k = Kind::Driver;
        else if (type == QMetaType::QString)
            k = Kind::Text;   // text, varchar, char and the types the driver reads as text (citext)
        else if (type == QMetaType::Bool && oid == kBoolOid)
            k = Kind::Bool;
        else if (type == QMetaType::Int && (oid == kInt2Oid || oid == kInt4Oid))
            k = Kind::Int;
        else if (type == QMetaType::LongLong && oid == kInt8Oid)
            k = Kind::LongLong;
        else if (type == QMetaType::Double && (oid == kFloat4Oid || oid == kFloat8Oid || oid == kNumericOid)
                 && q.numericalPrecisionPolicy() == QSql::LowPrecisionDouble)
            k = Kind::Double;
        else if (type == QMetaType::QDate && oid == kDateOid)
            k = Kind::Date;
        else if (type == QMetaType::QDateTime && oid == kTimestampOid)
            k = Kind::Timestamp;
        kinds[i] = k;
    }
    return kinds;
}

bool ValueReader::direct(QSqlQuery& q)
{
    m_looked = true;
    if (!rowsResult(q))
        return false;
    m_kinds = kindsOf(q, q.record());
    return !m_kinds.isEmpty() && m_kinds.size() == m_columns;
}

namespace {

// True when `res` has the columns `shape` holds: each one's type and format, and with `names`
// its name.
bool sameShape(const PGresult* res, const QVector<Statement::Column>& shape, bool names)
{
    const int n = PQnfields(res);
    if (n != shape.size())
        return false;
    for (int i = 0; i < n; ++i) {
        const Statement::Column& c = shape.at(i);
        if (PQftype(res, i) != c.type || PQfformat(res, i) != c.format
            || (names && qstrcmp(PQfname(res, i), c.name) != 0))
            return false;
    }
    return true;
}

QVector<Statement::Column> shapeOf(const PGresult* res)
{
    QVector<Statement::Column> shape(PQnfields(res));
    for (int i = 0; i < shape.size(); ++i)
        shape[i] = {QByteArray(PQfname(res, i)), PQftype(res, i), PQfformat(res, i)};
    return shape;
}

// The column names of the statement's result: the table it already has while the names are
// the same, else a new one. On PostgreSQL a result of the same shape as the last (the same
// statement run again) keeps the names and kinds without asking the driver for its record.
std::shared_ptr<const ColumnNames> columnsOf(Connection::Private& d, Statement& st)
{
    const PGresult* res = d.engine == Engine::PostgreSql ? rowsResult(st.query) : nullptr;
    // A statement the server keeps prepared describes its result once, when it is prepared
    // (one whose result would change fails instead, and is prepared afresh): its names are
    // those of its last result. Its types are still compared, which the direct read goes by.
    if (res && st.columns && !st.shape.isEmpty() && sameShape(res, st.shape, !st.kept))
        return st.columns;
    // SQLite: a kept statement that names its columns has the same ones on every run; the
    // driver's record would be copied and compared name by name for nothing. (One that selects
    // "*" is compared: its columns follow the tables'.)
    if (d.engine == Engine::Sqlite && st.columns && !st.shapeFollowsSchema)
        return st.columns;
    const QSqlRecord rec = st.query.record();
    const int n = rec.count();
    bool same = st.columns && st.columns->count() == n;
    for (int i = 0; same && i < n; ++i)
        same = st.columns->names().at(i) == rec.fieldName(i);
    if (!same) {
        QStringList names;
        names.reserve(n);
        for (int i = 0; i < n; ++i)
            names << rec.fieldName(i);
        st.columns = std::make_shared<const ColumnNames>(names);
    }
    st.shape = res ? shapeOf(res) : QVector<Statement::Column>();
    st.kinds = res ? ValueReader::kindsOf(st.query, rec) : QVector<ValueReader::Kind>();
    return st.columns;
}

}   // namespace

namespace {

// Puts `value` into `v`: in place when `v` already holds a value of its type (the row above's,
// when a row is read over the last), else as a variant made for it by its own constructor. (A
// new row of a record set holds nothing yet: QVariant::setValue and fromValue would make the
// value and then copy it through the type's table, a good part of reading a long result.)
template <typename T> void putValue(QVariant& v, T value)
{
    if (v.typeId() == QMetaType::fromType<T>().id())
        v.setValue(std::move(value));
    else
        v = QVariant(value);
}

}   // namespace

bool ValueReader::advance(QSqlQuery& q)
{
    if (m_done)
        return false;
    if (m_engine == Engine::Sqlite && !m_stepLooked) {
        m_stepLooked = true;
        const QSqlResult* r = q.result();
        const QVariant h = r ? r->handle() : QVariant();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
            m_statement = *static_cast<sqlite3_stmt* const*>(h.constData());
    }
    auto* st = static_cast<sqlite3_stmt*>(m_statement);
    if (!st) {
        m_done = !q.next();
        return !m_done;
    }
    if (m_firstRow) {
        m_firstRow = false;
        // Stepped by exec(): on a row unless the result is empty (or the statement is no query).
        if (!q.isActive() || !sqlite3_stmt_busy(st)) {
            m_done = m_endedInEngine = true;
            return false;
        }
        // The driver read that row's texts as UTF-16 as it stepped to it, which the engine now
        // holds: they are read so again (not made back into UTF-8 and decoded).
        m_textsInUtf16 = true;
        return true;
    }
    m_textsInUtf16 = false;
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
        // Done for good: the driver, asked again, would hand out the first row it keeps.
        m_done = m_endedInEngine = true;
        if (rc != SQLITE_DONE) {
            sqlite3* db = sqlite3_db_handle(st);
            m_failure = mapSqlError(Engine::Sqlite,
                                    QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(db)),
                                              QSqlError::StatementError, QString::number(sqlite3_extended_errcode(db))),
                                    false, q.lastQuery());
        }
        return false;
    }
    return true;
}

void ValueReader::readCurrent(QSqlQuery& q, QVector<QVariant>& row)
{
    auto* st = static_cast<sqlite3_stmt*>(m_statement);
    if (!st) {
        read(q, row);
        return;
    }
    const int n = std::min<int>(int(row.size()), sqlite3_column_count(st));
    QVariant* out = row.data();
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: putValue(out[i], qlonglong(sqlite3_column_int64(st, i))); break;
        case SQLITE_FLOAT: putValue(out[i], sqlite3_column_double(st, i)); break;
        case SQLITE_TEXT:
            if (m_textsInUtf16)
                putValue(out[i],
                         QString(static_cast<const QChar*>(sqlite3_column_text16(st, i)),
                                 sqlite3_column_bytes16(st, i) / qsizetype(sizeof(QChar))));
            else
                putValue(out[i],
                         QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                           sqlite3_column_bytes(st, i)));
            break;
        case SQLITE_BLOB:
            out[i] = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
            break;
        default: out[i] = QVariant(); break;
        }
    }
}

bool ValueReader::next(QSqlQuery& q, QVector<QVariant>& row)
{
    if (!advance(q))
        return false;
    readCurrent(q, row);
    return true;
}

void ValueReader::read(QSqlQuery& q, QVector<QVariant>& row)
{
    QVariant* out = row.data();
    const int n = int(row.size());
    if (m_engine == Engine::Sqlite) {
        for (int i = 0; i < n; ++i) {
            out[i] = q.value(i);
            if (out[i].isNull())
                out[i] = QVariant();
        }
        return;
    }
    // The kinds are found on the first row; every later row's result has the same columns. A
    // forward-only result comes a row at a time, each row a result of its own.
    if (!m_looked && !direct(q))
        m_kinds.clear();
    // A whole result is one for all its rows: found once (a handle is a variant looked up by its
    // type's name).
    const bool whole = !q.isForwardOnly();
    if (whole && !m_wholeResult && !m_kinds.isEmpty())
        m_wholeResult = clientResult(q);
    const PGresult* res = m_kinds.isEmpty() ? nullptr
        : whole                             ? static_cast<const PGresult*>(m_wholeResult)
                                            : clientResult(q);
    const int at = whole ? q.at() : 0;
    if (res && (at < 0 || at >= PQntuples(res)))
        res = nullptr;
    // Texts and numbers, most of a list's values, are kept as the driver gives them; only
    // NULLs, dates and date-times are made over (normalised()).
    for (int i = 0; i < n; ++i) {
        const Kind kind = res ? m_kinds.at(i) : Kind::Driver;
        if (kind != Kind::Driver) {
            if (PQgetisnull(res, at, i)) {
                out[i] = QVariant();
                continue;
            }
            const std::string_view t(PQgetvalue(res, at, i), size_t(PQgetlength(res, at, i)));
            bool done = true;
            // putValue() puts a value of the type the cell held (the row above's) into its
            // storage, without a new variant to swap in: a fifth of a long list's reading.
            const auto number = [&](auto v) {
                done = wholeNumberText(t, v);
                if (done)
                    putValue(out[i], v);
            };
            switch (kind) {
            case Kind::Text: putValue(out[i], QString::fromUtf8(t.data(), qsizetype(t.size()))); break;
            case Kind::Bool: putValue(out[i], !t.empty() && t[0] == 't'); break;
            case Kind::Int: number(int(0)); break;
            case Kind::LongLong: number(qlonglong(0)); break;
            case Kind::Double: number(0.0); break;
            case Kind::Date: {
                QDate date;
                done = t.size() == 10 && dateText(t, date);
                if (done)
                    out[i] = midnight(i, date);
                break;
            }
            case Kind::Timestamp: {
                QDate date;
                QTime time;
                done = timestampText(t, date, time);
                if (done) {
                    if (time == QTime(0, 0))
                        out[i] = midnight(i, date);
                    else
                        out[i] = QDateTime(date, time);
                }
                break;
            }
            case Kind::Driver: break;
            }
            if (done)
                continue;
        }
        QVariant v = q.value(i);
        if (v.isNull()) {
            out[i] = QVariant();
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::QDate: out[i] = midnight(i, v.toDate()); break;
        case QMetaType::QDateTime: out[i] = normalised(m_engine, std::move(v)); break;
        default: out[i] = std::move(v); break;
        }
    }
}

void Connection::Private::settleStreams()
{
    // SQLite runs other statements while a result is open; PostgreSQL's rows of a forward-only
    // result come over the connection, which must first be free.
    if (engine != Engine::PostgreSql)
        return;
    for (RowStream* s : std::as_const(streams)) {
        if (!s->live || !s->holdsConnection)
            continue;
        QSqlQuery& q = s->statement->query;
        const int columns = s->current.columnCount();
        while (q.next()) {
            QVector<QVariant> row(columns);
            s->reader.read(q, row);
            s->buffer.push_back(std::move(row));
        }
        if (q.lastError().type() != QSqlError::NoError) {
            s->failure = mapSqlError(engine, q.lastError(), false);
            if (!scopes.isEmpty())
                scopes.last().failed = true;
        }
        q.finish();
        s->live = false;
    }
    // The connection is free now for what freeing a prepared statement sends.
    retired.clear();
}

void Connection::Private::detachStreams()
{
    for (RowStream* s : std::as_const(streams)) {
        if (s->live)
            s->failure = DbError(DbError::Other,
                                 QStringLiteral("The connection was closed before every row of a result was read."));
        s->live = false;
        s->statement.reset();
        s->owner = nullptr;
    }
    streams.clear();
    retired.clear();
}

namespace {

void runSimple(Connection::Private& d, const QString& sql)
{
    d.settleStreams();
    if (d.observer && !d.scopes.isEmpty())   // a savepoint's statement; begin and rollback tell their own
        d.observer(sql, {});
    QSqlQuery q(d.db);
    if (!q.exec(sql))
        throw mapSqlError(d.engine, q.lastError(), false, sql);
}

}   // namespace

int Connection::exec(const QString& sql, const QVariantList& params)
{
    if (!d)
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    const std::shared_ptr<Statement> st = runStatement(*d, sql, params, true);
    QSqlQuery& q = st->query;
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

std::optional<DbError> Connection::tryExec(const QString& sql, const QVariantList& params)
{
    try {
        if (inTransaction()) {
            Savepoint sp(*this);
            exec(sql, params);
            sp.release();
        } else {
            exec(sql, params);
        }
    } catch (const DbError& e) {
        return e;
    }
    return std::nullopt;
}

RecordSet Connection::query(const QString& sql, const QVariantList& params, int maxRows)
{
    return queryRows(sql, params, maxRows, false);
}

RecordSet Connection::queryRows(const QString& sql, const QVariantList& params, int maxRows, bool mustPrepare)
{
    if (!d)
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    // The rows stream on both engines, a row at a time: on PostgreSQL a whole result holds every
    // row in the client library beside the rows made of it, which measured slower from a thousand
    // rows up than a result of its own for each row; a capped read holds no row past the cap.
    // Inside a write transaction a few rows come in one result (wholeResultInWrite()).
    const bool whole = wholeResultInWrite(*d, sql);
    const std::shared_ptr<Statement> st = runStatement(*d, sql, params, true, mustPrepare, !whole);
    QSqlQuery& q = st->query;
    std::shared_ptr<const ColumnNames> columns = columnsOf(*d, *st);
    const int width = columns->count();
    ValueReader reader(d->engine, width, st->kinds);
    QVector<QVector<QVariant>> rows;
    bool atEnd = false;
    while (maxRows < 0 || rows.size() < maxRows) {
        // A row is made once there is one: not a last one for the end of the rows.
        if (!reader.advance(q)) {
            atEnd = true;
            break;
        }
        QVector<QVariant> row(width);
        reader.readCurrent(q, row);
        rows.push_back(std::move(row));
    }
    if (atEnd)
        checkReadCompleted(*d, q, &reader);
    q.finish();
    if (whole)
        noteRowsRead(*d, sql, rows.size());
    return RecordSet(std::move(columns), std::move(rows));
}

void Connection::eachRow(const QString& sql, const QVariantList& params, const std::function<void(const Row&)>& onRow)
{
    if (!d)
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    // Rows it locks (eachLockedRow()) are as many as the transaction writes: in one result while
    // they are few (wholeResultInWrite()). Any other read streams, however long.
    const bool whole = std::exchange(d->lockedRowsNext, false) && wholeResultInWrite(*d, sql);
    const std::shared_ptr<Statement> st = runStatement(*d, sql, params, true, false, !whole);
    QSqlQuery& q = st->query;
    std::shared_ptr<const ColumnNames> columns = columnsOf(*d, *st);
    const int width = columns->count();
    ValueReader reader(d->engine, width, st->kinds);
    RecordSet current(std::move(columns), {QVector<QVariant>(width)});
    QVector<QVariant>& values = current.m_rows[0];
    const Row row = current.first();
    qsizetype rows = 0;
    try {
        for (; reader.next(q, values); ++rows)
            onRow(row);
    } catch (...) {
        q.finish();
        throw;
    }
    checkReadCompleted(*d, q, &reader);
    q.finish();
    if (whole)
        noteRowsRead(*d, sql, rows);
}

void Connection::forEachRow(const QString& sql, const QVariantList& params,
                            const std::function<bool(const Row&)>& onRow)
{
    openCursor(sql, params).fetch(-1, onRow);
}

Cursor Connection::openCursor(const QString& sql, const QVariantList& params, CursorFetch fetch)
{
    if (!d)
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    // Not from the statement cache: the statement stays open while the caller reads. A whole
    // result on PostgreSQL is a query that is not forward only: the driver takes every row of
    // it before exec returns, and the connection is free at once.
    auto stream = std::make_unique<RowStream>();
    const bool whole = fetch == CursorFetch::Whole && d->engine == Engine::PostgreSql;
    stream->statement = runStatement(*d, sql, params, false, false, !whole);
    stream->holdsConnection = !whole;
    const std::shared_ptr<const ColumnNames> columns = columnsOf(*d, *stream->statement);
    stream->current = RecordSet(columns, {QVector<QVariant>(columns->count())});
    stream->reader = ValueReader(d->engine, columns->count(), stream->statement->kinds);
    stream->owner = d.get();
    d->streams.push_back(stream.get());
    return Cursor(std::move(stream));
}

// ---------------------------------------------------------------- cursor

namespace {

// Ends a cursor's read: its statement is let go and the connection no longer settles it.
void endStream(RowStream& s)
{
    Connection::Private* const owner = s.owner;
    bool streaming = false;
    if (owner) {
        owner->streams.removeOne(&s);
        // On PostgreSQL freeing a prepared statement sends DEALLOCATE, which would cut off the rows
        // of another cursor still streaming: it waits until the connection is next used.
        streaming = std::any_of(owner->streams.cbegin(), owner->streams.cend(),
                                [](const RowStream* other) { return other->live && other->holdsConnection; });
        if (s.statement && owner->engine == Engine::PostgreSql && streaming)
            owner->retired.push_back(std::move(s.statement));
    }
    s.owner = nullptr;
    s.live = false;
    // A statement held elsewhere for more runs (the cache's, or one kept for its custom plans)
    // stays prepared: only its result goes, so that its next run finds it free.
    if (s.statement && s.statement.use_count() > 1 && !streaming)
        s.statement->query.finish();
    s.statement.reset();   // a result of its own still coming is dropped here
    s.buffer = {};
    if (owner && !streaming)
        owner->retired.clear();
}

const RecordSet& noRow()
{
    static const RecordSet none(std::shared_ptr<const ColumnNames>(), {QVector<QVariant>()});
    return none;
}

}   // namespace

Cursor::Cursor() = default;
Cursor::Cursor(std::unique_ptr<RowStream> stream) : m_stream(std::move(stream)) { }
Cursor::Cursor(Cursor&& other) noexcept = default;

Cursor& Cursor::operator=(Cursor&& other) noexcept
{
    if (this != &other) {
        close();
        m_stream = std::move(other.m_stream);
    }
    return *this;
}

Cursor::~Cursor() { close(); }

void Cursor::close()
{
    if (!m_stream)
        return;
    endStream(*m_stream);
    m_stream.reset();
}

QStringList Cursor::columns() const { return m_stream ? m_stream->current.columns() : QStringList(); }
int Cursor::columnCount() const { return m_stream ? m_stream->current.columnCount() : 0; }
int Cursor::columnIndex(QAnyStringView name) const { return m_stream ? m_stream->current.columnIndex(name) : -1; }
int Cursor::requireColumn(QAnyStringView name) const
{
    return (m_stream ? m_stream->current : noRow()).requireColumn(name);
}

Row Cursor::row() const { return (m_stream ? m_stream->current : noRow()).first(); }
const QVector<QVariant>& Cursor::values() const { return (m_stream ? m_stream->current : noRow()).rawRow(0); }
bool Cursor::atEnd() const { return !m_stream || m_stream->atEnd; }

bool Cursor::next()
{
    RowStream* s = m_stream.get();
    if (!s || s->atEnd)
        return false;
    if (s->live) {
        QSqlQuery& q = s->statement->query;
        if (s->reader.next(q, s->values()))
            return true;
        s->atEnd = true;
        try {
            checkReadCompleted(*s->owner, q, &s->reader);
        } catch (...) {
            endStream(*s);
            throw;
        }
        endStream(*s);
        return false;
    }
    if (s->next < s->buffer.size()) {
        s->values() = std::move(s->buffer[s->next++]);
        return true;
    }
    s->atEnd = true;
    endStream(*s);
    if (s->failure)
        throw *std::exchange(s->failure, std::nullopt);
    return false;
}

int Cursor::fetch(int maxRows, const std::function<bool(const Row&)>& onRow)
{
    int n = 0;
    while ((maxRows < 0 || n < maxRows) && next()) {
        ++n;
        if (!onRow(row()))
            break;
    }
    return n;
}

namespace {

// The first column of a statement's first row (invalid when none), the statement finished.
QVariant firstValue(Connection::Private& d, QSqlQuery& q)
{
    QVariant out;
    if (q.next())
        out = normalised(d.engine, q.value(0));
    else
        checkReadCompleted(d, q);
    q.finish();
    return out;
}

}   // namespace

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    if (!d)
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    const std::shared_ptr<Statement> st = runStatement(*d, sql, params, true);
    QSqlQuery& q = st->query;
    return firstValue(*d, q);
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

QVariantList Connection::callProcedure(const QString& name, const QVariantList& args)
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

TransactionMode Connection::transactionMode() const { return d ? d->mode : TransactionMode::Write; }

namespace {

// SQLite: sets the connection's busy timeout to 0 (`wait` false) or to its lock timeout.
void setBusyTimeout(Connection::Private& d, bool wait)
{
    std::shared_ptr<QSqlQuery>& q = d.busyTimeout[wait ? 1 : 0];
    if (!q) {
        q = std::make_shared<QSqlQuery>(d.db);
        q->prepare(QStringLiteral("PRAGMA busy_timeout = %1").arg(wait ? d.lockTimeoutMs : 0));
    }
    q->exec();
    q->finish();
}

// SQLite: begins a write transaction, which takes the database's write lock. SQLite's own busy
// handler sleeps longer and longer while another connection holds the lock (up to 100 ms a
// try), so with many workstations queueing the lock stays free for most of those sleeps and a
// longer transaction drives its waiters into longer sleeps still. The lock is tried here without
// waiting and tried again after a short pause (from 20 us, doubled up to 1 ms, a random part
// so that the waiters do not come back together) until the lock timeout has passed.
void beginImmediate(Connection::Private& d)
{
    d.settleStreams();
    setBusyTimeout(d, false);
    QElapsedTimer waited;
    waited.start();
    for (int pauseUs = 20;; pauseUs = std::min(2 * pauseUs, 4000)) {
        QSqlQuery q(d.db);
        if (q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            break;
        const bool busy = (q.lastError().nativeErrorCode().toInt() & 0xff) == 5;   // SQLITE_BUSY
        if (!busy || waited.elapsed() >= d.lockTimeoutMs) {
            setBusyTimeout(d, true);
            throw mapSqlError(d.engine, q.lastError(), false, q.lastQuery());
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(pauseUs / 2 + int(QRandomGenerator::global()->bounded(pauseUs))));
    }
    setBusyTimeout(d, true);
}

}   // namespace

void Connection::begin(TransactionMode mode)
{
    if (!d)
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    if (!d->scopes.isEmpty())
        throw DbError(DbError::Other, QStringLiteral("A transaction is already open on this connection."));
    if (d->observer)
        d->observer(QStringLiteral("BEGIN"), {int(mode)});
    // SQLite: a write transaction takes the write lock at once, so two writers queue instead of
    // deadlocking later and a value it reads stays as read until it commits.
    if (isSqlite() && mode == TransactionMode::Write)
        beginImmediate(*d);
    else
        runSimple(*d, QStringLiteral("BEGIN"));
    d->schemaKnown = false;
    d->mode = mode;
    d->scopes.push_back(Private::Scope {});
}

void Connection::commit()
{
    if (!inTransaction())
        throw DbError(DbError::Other, QStringLiteral("No transaction is open."));
    bool failed = false;
    for (const Private::Scope& s : std::as_const(d->scopes))
        failed = failed || s.failed;
    if (failed) {
        rollback();
        throw DbError(DbError::Other,
                      QStringLiteral("The transaction was rolled back because a statement in it failed."));
    }
    d->settleStreams();
    if (d->observer)
        d->observer(QStringLiteral("COMMIT"), {});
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
    if (d->observer)
        d->observer(QStringLiteral("ROLLBACK"), {});
    runSimple(*d, QStringLiteral("ROLLBACK"));
}

namespace {

QString checkedSavepointName(const QString& name)
{
    // ASCII letters, digits and '_' (the only letters and numbers below 128).
    const auto allowed = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    };
    for (const QChar c : name)
        if (!allowed(c.unicode()))
            throw DbError(DbError::Other, QStringLiteral("\"%1\" is not a valid savepoint name.").arg(name));
    if (name.isEmpty() || name.at(0).isDigit())
        throw DbError(DbError::Other, QStringLiteral("\"%1\" is not a valid savepoint name.").arg(name));
    return name;
}

}   // namespace

void Connection::savepoint(const QString& name)
{
    if (!inTransaction())
        throw DbError(DbError::Other, QStringLiteral("A savepoint needs an open transaction."));
    if (d->scopes.last().failed)
        throw DbError(DbError::Other, abortedText);
    runSimple(*d, QStringLiteral("SAVEPOINT ") + checkedSavepointName(name));
    d->scopes.push_back(Private::Scope {name, false});
}

namespace {

int findScope(const QVector<Connection::Private::Scope>& scopes, const QString& name)
{
    for (int i = int(scopes.size()) - 1; i >= 1; --i)
        if (scopes.at(i).savepoint.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}   // namespace

void Connection::releaseSavepoint(const QString& name)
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

void Connection::rollbackToSavepoint(const QString& name)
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
    d->settleStreams();
    QStringList out = d->db.tables(QSql::Tables);
    out += d->db.tables(QSql::Views);
    return out;
}

bool Connection::tableExists(const QString& name)
{
    if (isSqlite())
        return scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table', 'view') "
                                     "AND name = ? COLLATE NOCASE"),
                      {name})
                   .toInt()
            > 0;
    // The catalogue itself, not information_schema: that lists only the tables the login holds
    // a privilege on, and a table an operator's login may not read still exists.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                 "WHERE n.nspname = current_schema() AND c.relname = lower(?) "
                                 "AND c.relkind IN ('r', 'p', 'v', 'm', 'f')"),
                  {name})
               .toInt()
        > 0;
}

// ---------------------------------------------------------------- locks and counters

namespace {

bool isPlainIdentifier(const QString& name)
{
    if (name.isEmpty() || name.size() > 63 || name.at(0).isDigit())
        return false;
    for (const QChar c : name)
        if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

const QString& plainIdentifier(const QString& name)
{
    if (!isPlainIdentifier(name))
        throw DbError(DbError::Other, QStringLiteral("\"%1\" is not a plain table or column name.").arg(name));
    return name;
}

void requireWriteTransaction(const Connection& conn, const char* what)
{
    if (!conn.inTransaction())
        throw DbError(DbError::Other, QStringLiteral("%1 needs an open transaction.").arg(QLatin1String(what)));
    if (conn.transactionMode() != TransactionMode::Write)
        throw DbError(DbError::Other,
                      QStringLiteral("%1 needs a transaction begun for writing.").arg(QLatin1String(what)));
}

// PostgreSQL: a lock on a 64-bit hash of the name, held until the transaction ends. The server
// computes the hash, so every workstation's program locks the same key for the same name.
void lockNameOnServer(Connection& conn, const QString& name)
{
    if (conn.isPostgres())
        conn.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtextextended(?, 0))"), {name.toLower()});
}

}   // namespace

namespace {

// `sql` (a SELECT, with or without a closing semicolon) locking the rows it reads, on PostgreSQL;
// the slot it is kept in is taken over by the eighth text locked after it.
const QString& lockingText(Connection::Private& d, const QString& sql)
{
    for (const auto& [from, text] : d.lockingTexts)
        if (from.constData() == sql.constData() && from.size() == sql.size() && !text.isEmpty())
            return text;
    QString text = sql.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    auto& slot = d.lockingTexts[size_t(d.nextLockingText)];
    d.nextLockingText = (d.nextLockingText + 1) % int(d.lockingTexts.size());
    slot = {sql, text + QStringLiteral(" FOR UPDATE")};
    return slot.second;
}

}   // namespace

RecordSet Connection::lockForUpdate(const QString& sql, const QVariantList& params)
{
    requireWriteTransaction(*this, "Locking rows");
    if (isSqlite())
        return query(sql, params);               // the write transaction holds the database's write lock
    const QString text = lockingText(*d, sql);   // shares the kept text's storage
    return query(text, params);
}

void Connection::eachLockedRow(const QString& sql, const QVariantList& params,
                               const std::function<void(const Row&)>& onRow)
{
    requireWriteTransaction(*this, "Locking rows");
    if (isSqlite()) {
        eachRow(sql, params, onRow);   // the write transaction holds the database's write lock
        return;
    }
    const QString text = lockingText(*d, sql);   // a lock made by onRow may take the slot over
    d->lockedRowsNext = true;                    // taken by the read it starts
    eachRow(text, params, onRow);
}

void Connection::lockName(const QString& name)
{
    requireWriteTransaction(*this, "Locking a name");
    lockNameOnServer(*this, name);
}

QString counterCondition(const QStringList& keyColumns, const QVariantList& keyValues, QVariantList& params)
{
    QString where;
    for (int i = 0; i < keyColumns.size(); ++i) {
        const QString& column = plainIdentifier(keyColumns.at(i));
        const QVariant& v = keyValues.at(i);
        if (i > 0)
            where += QStringLiteral(" AND ");
        if (v.isNull()) {
            where += column + QStringLiteral(" IS NULL");
        } else {
            where += column + QStringLiteral(" = ?");
            params << v;
        }
    }
    return where;
}

qint64 Connection::nextValue(const QString& table, const QStringList& keyColumns, const QVariantList& keyValues,
                             const QString& valueColumn, qint64 step, qint64 start)
{
    if (keyColumns.isEmpty() || keyColumns.size() != keyValues.size())
        throw DbError(DbError::Other, QStringLiteral("A counter needs one value for each of its key columns."));
    const QString& value = plainIdentifier(valueColumn);
    plainIdentifier(table);
    QVariantList whereParams;
    const QString where = counterCondition(keyColumns, keyValues, whereParams);
    // The name the first insert of the counter's row is made under (only a missing row needs it).
    const auto lockKey = [&] {
        QString key = QStringLiteral("counter\x1f") + table.toLower();
        for (int i = 0; i < keyColumns.size(); ++i) {
            const QVariant& v = keyValues.at(i);
            key += QLatin1Char('\x1f') + keyColumns.at(i).toLower() + QLatin1Char('=')
                + (v.isNull() ? QStringLiteral("\x1e") : bindable(v, i).toString());
        }
        return key;
    };

    // The statements of the counter, made once for each of the few counters a connection draws
    // from (the same counter's numbers are drawn over and over).
    struct CounterKey
    {
        QString table, value, where;
        bool operator==(const CounterKey&) const = default;
    };
    struct CounterTexts
    {
        QString look, advance;
    };
    static const StatementCache<CounterKey, CounterTexts, 8> counters;
    const CounterTexts& texts = counters.of(*this, {table, value, where}, [&] {
        return CounterTexts {
            QStringLiteral("SELECT COUNT(*), MAX(%1) FROM %2 WHERE %3").arg(value, table, where),
            QStringLiteral("UPDATE %2 SET %1 = COALESCE(%1, 0) + ? WHERE %3 RETURNING %1").arg(value, table, where)};
    });
    const QString look = texts.look, advance = texts.advance;

    // The value taken from the existing rows, none when there is no row.
    const auto take = [&]() -> std::optional<qint64> {
        if (step == 0) {
            const RecordSet rs = query(look, whereParams);
            if (rs.isEmpty() || rs.first().value(0).toLongLong() == 0)
                return std::nullopt;
            return rs.first().value(1).toLongLong();
        }
        // One statement reads and writes: a second workstation's update of the same rows waits
        // for this transaction (PostgreSQL's row lock, SQLite's write lock) and then adds to
        // what this one left.
        const RecordSet rs = query(advance, QVariantList {step} + whereParams);
        if (rs.isEmpty())
            return std::nullopt;
        qint64 highest = std::numeric_limits<qint64>::min();
        for (const Row& r : rs)
            highest = std::max(highest, r.value(0).toLongLong());
        return highest - step;
    };

    // A look (step 0) at a counter whose row exists needs no transaction: it neither takes nor
    // waits for the write lock.
    if (step == 0 && !inTransaction())
        if (const std::optional<qint64> found = take())
            return *found;
    // Inside the caller's transaction no savepoint is needed: a failed statement fails the
    // caller's transaction, whose rollback undoes this too.
    std::optional<Transaction> own;
    if (!inTransaction())
        own.emplace(*this);
    std::optional<qint64> taken = take();
    if (!taken) {
        // No row yet: the transactions that would insert it run one after the other, and the
        // second finds the row the first inserted (SQLite: the write lock orders them).
        lockNameOnServer(*this, lockKey());
        taken = take();
        if (!taken) {
            QStringList columns, marks;
            QVariantList values;
            for (int i = 0; i < keyColumns.size(); ++i) {
                columns << keyColumns.at(i);
                marks << QStringLiteral("?");
                values << keyValues.at(i);
            }
            columns << value;
            marks << QStringLiteral("?");
            values << start + step;
            exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 values);
            taken = start;
        }
    }
    if (own)
        own->commit();
    return *taken;
}

void Connection::setLockTimeout(int milliseconds)
{
    if (!d)
        throw DbError(DbError::Other, QStringLiteral("The connection is not open."));
    const int ms = qMax(0, milliseconds);
    runSimple(*d,
              isSqlite() ? QStringLiteral("PRAGMA busy_timeout = %1").arg(ms)
                         : QStringLiteral("SET lock_timeout = %1").arg(ms));
    d->lockTimeoutMs = ms;
    d->busyTimeout[1].reset();
}

// ---------------------------------------------------------------- guards

namespace {
// A guard's end: what it neither committed nor released is rolled back. A failure then (the
// connection gone) is not thrown out of a destructor.
template <typename Guard> void rollbackAtEnd(Guard& guard) noexcept
{
    if (!guard.isActive())
        return;
    try {
        guard.rollback();
    } catch (...) {
    }
}
}   // namespace

Transaction::Transaction(Connection& conn, TransactionMode mode) : m_conn(conn)
{
    if (conn.inTransaction()) {
        static QAtomicInt counter;
        m_savepoint.emplace(conn, QStringLiteral("qorv_tx_%1").arg(counter.fetchAndAddRelaxed(1) + 1));
    } else {
        conn.begin(mode);
    }
}

Transaction::~Transaction() { rollbackAtEnd(*this); }

void Transaction::commit()
{
    if (!m_active)
        throw DbError(DbError::Other, QStringLiteral("The transaction is no longer active."));
    m_active = false;
    if (m_savepoint)
        m_savepoint->release();
    else
        m_conn.commit();
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_savepoint)
        m_savepoint->rollback();
    else
        m_conn.rollback();
}

Savepoint::Savepoint(Connection& conn, const QString& name) : m_conn(conn)
{
    static QAtomicInt counter;
    m_name = name.isEmpty() ? QStringLiteral("qorv_sp_") + QString::number(counter.fetchAndAddRelaxed(1) + 1) : name;
    if (!conn.inTransaction())
        throw DbError(DbError::Other, QStringLiteral("A savepoint needs an open transaction."));
    conn.savepoint(m_name);
}

Savepoint::~Savepoint() { rollbackAtEnd(*this); }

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

}   // namespace qorv
