/*
 * Answers, for the engine behind a connection, which SQL text to use or whether a step is needed
 * at all. Most functions only branch on the engine and return text or a flag. The locking,
 * snapshot, table-reading and schema-right functions may run statements on the connection
 * themselves, so their place in a transaction matters. Table, column and condition texts go into
 * the SQL unquoted and must come from the program, not from input.
 */
#include "platform/db/engine_sql.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

namespace qorv {

bool writeLocksWholeDatabase(const Connection& conn) { return conn.isSqlite(); }

QString readLockClause(const Connection& conn) { return conn.isPostgres() ? QStringLiteral(" FOR SHARE") : QString(); }

ReadLockedSelect::ReadLockedSelect(const QString& sql) : plain(sql), locked(sql + QStringLiteral(" FOR SHARE")) { }

// The reference points into this object, so it must outlive the use.
const QString& ReadLockedSelect::of(const Connection& conn) const { return conn.isPostgres() ? locked : plain; }

QString keyedLeftJoin(const Connection& conn, const QString& table, const QString& alias, const QString& columns,
                      const QString& keyCondition)
{
    // The key condition stands inside the subquery, so the join itself is ON TRUE and a row
    // without a match still comes out, with NULLs. The plain join below leaves `columns` unused.
    if (conn.isPostgres())
        return QStringLiteral(" LEFT JOIN LATERAL (SELECT %1 FROM %2 %3 WHERE %4 LIMIT 1) %3 ON TRUE")
            .arg(columns, table, alias, keyCondition);
    return QStringLiteral(" LEFT JOIN %1 %2 ON %3").arg(table, alias, keyCondition);
}

void lockTableAgainstWriters(Connection& conn, const QString& table)
{
    if (conn.inTransaction() && conn.isPostgres())
        conn.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
}

std::optional<QVariant> scalarOfTable(Connection& conn, const QString& table, const QString& sql)
{
    // A NULL read from an existing table still comes back as a value; only a missing table gives
    // nullopt.
    if (conn.isPostgres() && !conn.inTransaction()) {
        try {
            return conn.scalar(sql);
        } catch (const DbError& e) {
            if (e.nativeCode() != QLatin1String("42P01"))   // undefined_table
                throw;
            return std::nullopt;
        }
    }
    if (!conn.tableExists(table))
        return std::nullopt;
    return conn.scalar(sql);
}

void readOneSnapshot(Connection& conn)
{
    // PostgreSQL refuses to change the isolation level once the transaction has run a query, so
    // this must come first.
    if (conn.isPostgres())
        conn.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
}

QString caseBlindTextType(const Connection& conn, int length)
{
    return conn.isPostgres() ? QStringLiteral("citext") : QStringLiteral("VARCHAR(%1)").arg(length);
}

bool searchesByColumnTrigrams(const Connection& conn) { return searchesByColumnTrigrams(conn.engine()); }

bool searchesByColumnTrigrams(Engine engine) { return engine == Engine::PostgreSql; }

QString leadingNumberOf(const QString& column, Engine engine)
{
    // The CASE keeps the direct cast from failing on other text. "12.5" is cast directly; "-3" and
    // "12abc" take the second branch and give -3 and 12; "abc" and NULL find no number and give 0.
    if (engine == Engine::PostgreSql)
        return QStringLiteral(
                   "CASE WHEN CAST(%1 AS TEXT) ~ '^[0-9]+([.][0-9]+)?$' THEN CAST(CAST(%1 AS TEXT) AS "
                   "DOUBLE PRECISION) ELSE COALESCE(CAST(NULLIF(SUBSTRING(TRIM(%1) FROM '^[-+]?[0-9]*[.]?[0-9]+'), '') "
                   "AS DOUBLE PRECISION), 0) END")
            .arg(column);
    return QStringLiteral("COALESCE(CAST(TRIM(%1) AS REAL), 0)").arg(column);
}

bool isServerEngine(Engine engine) { return engine == Engine::PostgreSql; }

bool plannerEstimatesRows(const Connection& conn) { return conn.isPostgres(); }

bool rightsWrittenByServer(const Connection& conn) { return isServerEngine(conn.engine()); }

bool booksGuardedByServer(const Connection& conn) { return isServerEngine(conn.engine()); }

bool mayChangeSchema(Connection& conn)
{
    if (!conn.isPostgres())
        return true;
    // current_user follows SET ROLE, so the role in force is judged, not the login that connected.
    return conn
        .scalar(QStringLiteral("SELECT pg_has_role(current_user, d.datdba, 'MEMBER') OR r.rolsuper "
                               "FROM pg_database d JOIN pg_roles r ON r.rolname = current_user "
                               "WHERE d.datname = current_database()"))
        .toBool();
}

}   // namespace qorv
