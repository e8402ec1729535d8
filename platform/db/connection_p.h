// Internal state of a Connection; not part of the public interface.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/connection_places.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QVector>

#include <array>
#include <cstring>
#include <memory>
#include <optional>

namespace qorv {

// Reads the values of the current row of a result as both engines read alike (see
// normalised() in connection.cpp). A local date-time costs microseconds to build, so on
// PostgreSQL a date equal to the one above it in its column takes that row's date-time.
//
// A PostgreSQL result lies in the client library's memory, whole (a query that is not forward
// only) or a row at a time (the driver's single-row mode of a forward-only one): its texts,
// numbers, flags, dates and timestamps are read from there directly, each column's kind found
// once, instead of through the driver's value(), which finds the type again and builds a typed
// empty value for every cell. The values are those the driver gives;
// a text the direct read does not know the form of goes through the driver.
//
// On SQLite the driver converts every value of a row into its own cache as it steps, which is
// most of a long read: next() steps the engine's statement itself and reads the values
// straight into the caller's row, with the types the driver gives them (a whole number as a
// 64-bit integer, a real as a double, a text, a blob as bytes, NULL as an invalid value).
// When the driver's exec() returns, it has stepped to the first row already and read its texts
// as UTF-16, which the engine then holds: that row's texts are read in that form.
class ValueReader
{
public:
    enum class Kind : unsigned char { Driver, Text, Int, LongLong, Double, Bool, Date, Timestamp };

    ValueReader() = default;
    // `kinds`: the columns' kinds as the statement found them (Statement::kinds); empty, they
    // are found on the first row.
    ValueReader(Engine engine, int columns, const QVector<Kind>& kinds = {});
    void read(QSqlQuery& q, QVector<QVariant>& row);
    // Moves to the next row of `q` and reads it; false at the end, or when the engine failed
    // (failure() then says why).
    bool next(QSqlQuery& q, QVector<QVariant>& row);
    // next() in two: moves to the next row (false as next() says), and reads the row moved to.
    bool advance(QSqlQuery& q);
    void readCurrent(QSqlQuery& q, QVector<QVariant>& row);
    const std::optional<DbError>& failure() const { return m_failure; }
    // SQLite: the rows ended in the engine's statement (stepped here, or none to read), so the
    // driver has no error of the read to give; failure() tells one of the engine's.
    bool endedInEngine() const { return m_endedInEngine; }

    // The kinds of the columns of `q`'s current result in the client library; empty when it has
    // none to read from.
    static QVector<Kind> kindsOf(const QSqlQuery& q, const QSqlRecord& record);

private:
    // Finds the columns' kinds and the result in the client library; false when it cannot.
    bool direct(QSqlQuery& q);
    // The value of `date` at midnight in `column`: the one made for the column's last date, made
    // again only when the date changes, so that a column of few dates shares their values. The
    // last dates are kept from the first date read on.
    const QVariant& midnight(int column, const QDate& date)
    {
        if (m_lastDate.size() != m_columns) {
            m_lastDate.resize(m_columns);
            m_lastValue.resize(m_columns);
        }
        if (date != m_lastDate.at(column) || m_lastValue.at(column).isNull()) {
            m_lastDate[column] = date;
            m_lastValue[column] = midnightOf(date);
        }
        return m_lastValue.at(column);
    }
    // The value of `date` at midnight, the thread's last one when it is of the same date: a
    // local date-time is made through the C library's local time, which reads the time zone
    // from the environment every time, and a thread's reads meet the same few dates again and
    // again (an audit's header, read document after document).
    static const QVariant& midnightOf(const QDate& date)
    {
        thread_local QDate lastDate;
        thread_local QVariant lastValue;
        if (date != lastDate || lastValue.isNull()) {
            lastDate = date;
            lastValue = QDateTime(date, QTime(0, 0));
        }
        return lastValue;
    }
    Engine m_engine = Engine::Sqlite;
    int m_columns = 0;   // PostgreSQL: the result's columns
    QVector<QDate> m_lastDate;
    QVector<QVariant> m_lastValue;
    bool m_looked = false;                 // the kinds were found (or found not to serve)
    QVector<Kind> m_kinds;                 // empty: every value through the driver
    const void* m_wholeResult = nullptr;   // PostgreSQL: the client library's whole result, once found
    // SQLite: the engine's statement (null: read through the driver), whether it was looked
    // for, and whether the row the driver stepped to is still to be read.
    void* m_statement = nullptr;
    bool m_stepLooked = false;
    bool m_firstRow = true;
    bool m_textsInUtf16 = false;    // SQLite: the current row's texts are read as UTF-16
    bool m_endedInEngine = false;   // see endedInEngine()
    bool m_done = false;            // next() said no more
    std::optional<DbError> m_failure;
};

// The key a prepared statement is kept under: its text (marked when it takes its results whole).
// Two keys are compared as the bytes of their texts: a statement's text runs to hundreds of
// characters, which QString's comparison goes through a few at a time on every hand-out.
struct StatementKey
{
    QString text;

    bool operator==(const StatementKey& other) const
    {
        return text.size() == other.text.size()
            && (text.constData() == other.text.constData()
                || std::memcmp(text.constData(), other.text.constData(), size_t(text.size()) * sizeof(QChar)) == 0);
    }
};
inline size_t qHash(const StatementKey& key, size_t seed = 0) noexcept { return qHash(key.text, seed); }

// One prepared statement (or one run of an unprepared one) with the column names of its last
// result, kept while the next result has the same names.
struct Statement
{
    explicit Statement(const QSqlDatabase& db) : query(db) { }
    QSqlQuery query;
    std::shared_ptr<const ColumnNames> columns;
    // PostgreSQL: each column's name, type and format in the client library's result the names
    // were found from, and the kinds the direct read found for them. A rerun whose result has the
    // same takes both without the driver's record of the columns, which the driver builds anew,
    // field by field, every time it is asked.
    struct Column
    {
        QByteArray name;
        unsigned type = 0;   // the server's type id
        int format = 0;      // 0 text, 1 binary
    };
    QVector<Column> shape;   // empty: not known
    QVector<ValueReader::Kind> kinds;
    // SQLite: the text selects "*", so its number of columns follows the tables'.
    bool shapeFollowsSchema = false;
    // When the statement cache last handed it out (Private::statementUses).
    quint64 lastUse = 0;
    // PostgreSQL, keptForCustomPlans: the runs since it was prepared.
    int runs = 0;
    // Kept in Private::prepared (until it is let go), under `text` as a caller last handed it,
    // its storage shared; whether it reads forward only, which the key tells apart too.
    bool kept = false;
    bool forwardOnly = true;
    QString text;
    // Every place of the statement has been given a value through the driver's bindValue() (each
    // place then has its name in the driver), so a run's values may go into its list in place.
    bool placesBound = false;
};

// The state of a Cursor: an open forward-only result. On PostgreSQL its rows come over the
// connection one by one, so before anything else is sent the rest is taken into `buffer`
// (Connection::Private::settleStreams).
struct RowStream
{
    Connection::Private* owner = nullptr;   // registered there while rows may still come; null after
    std::shared_ptr<Statement> statement;
    RecordSet current;   // one row, whose values each row read replaces
    ValueReader reader;
    bool live = true;                    // rows still come from the query
    bool holdsConnection = true;         // PostgreSQL: they come over the connection (not whole)
    bool atEnd = false;                  // every row was read (or the read failed)
    QVector<QVector<QVariant>> buffer;   // rows taken when the connection was needed
    qsizetype next = 0;                  // next row of `buffer`
    std::optional<DbError> failure;      // a read that failed while the rest was taken

    QVector<QVariant>& values() { return current.m_rows[0]; }
};

struct Connection::Private
{
    struct Scope
    {
        QString savepoint;   // empty for the transaction itself
        bool failed = false;
    };

    QString connectionName;
    QSqlDatabase db;
    Engine engine = Engine::Sqlite;
    QString logicalName;
    QString physicalName;
    QVector<Scope> scopes;
    TransactionMode mode = TransactionMode::Write;   // of the open transaction
    int savepointCounter = 0;
    QHash<StatementKey, std::shared_ptr<Statement>> prepared;   // statement text -> prepared statement
    // Kept statements by the address of their text's storage (Statement::text): a caller that
    // hands the text a statement was kept under (a literal, or a text its call site keeps) finds
    // it without the text hashed and compared.
    std::array<std::shared_ptr<Statement>, 64> byStorage;
    // PostgreSQL: the locking texts made of the last texts a lock of rows was handed (the text
    // with " FOR UPDATE"), each under the very text it was made of (its storage held, as
    // byStorage holds them): a call site that keeps its text hands the same locking text on,
    // which byStorage then finds.
    std::array<std::pair<QString, QString>, 8> lockingTexts;
    int nextLockingText = 0;
    QHash<StatementKey, std::shared_ptr<Statement>>
        customPlanned;                           // PostgreSQL: by text, planned for each run's values
    QSet<QString> ranOnceUnprepared;             // PostgreSQL: texts without parameters run once, as they were
    quint64 statementUses = 0;                   // cache hand-outs so far (Statement::lastUse)
    qint64 loadedSchema = -1;                    // SQLite: schema version the cached "*" statements were prepared under
    std::shared_ptr<QSqlQuery> schemaVersion;    // SQLite: reads the schema version
    std::shared_ptr<QSqlQuery> schemaReload;     // SQLite: makes the connection load a changed schema
    bool schemaKnown = false;                    // SQLite: checked in this transaction
    int lockTimeoutMs = 10000;                   // SQLite: how long a write transaction waits for the lock
    std::shared_ptr<QSqlQuery> busyTimeout[2];   // SQLite: busy timeout 0, and lockTimeoutMs
    QVector<RowStream*> streams;                 // open cursors, the latest last
    QVector<std::shared_ptr<Statement>> retired;                         // PostgreSQL: let go while a result streams
    std::function<void(const QString&, const QVariantList&)> observer;   // setStatementObserver
    bool watched = false;       // opened under watchNewConnections: its close is handed over too
    StatementCacheStore kept;   // placesOf()
    // PostgreSQL: texts that read many rows inside a write transaction, which therefore stream
    // there too (wholeResultInWrite() in connection.cpp).
    QSet<QString> manyRowsInWrites;
    // The next eachRow() reads rows its statement locks (eachLockedRow()).
    bool lockedRowsNext = false;

    ~Private();
    void closeAll();
    // Takes the rest of every streaming result, so the connection can run another statement.
    void settleStreams();
    // Lets every open cursor go as the connection closes (a read of one with rows to come fails).
    void detachStreams();
};

// Maps a Qt error to the suite's categories; `opening` marks errors of opening a connection.
// `sql`, the statement that failed, lets a value too long name its column.
DbError mapSqlError(Engine engine, const QSqlError& error, bool opening, const QString& sql = QString());

}   // namespace qorv
