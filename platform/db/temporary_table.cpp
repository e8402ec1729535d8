/*
 * Makes a session's scratch table on construction and drops it on destruction, through a
 * connection held by reference, which must outlive the object.
 */
#include "platform/db/temporary_table.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/names.h"

namespace qorv {

TemporaryTable::TemporaryTable(Connection& conn, const QString& name, const QString& columns)
    : conn_(conn), plainName_(name)
{
    checkObjectName(name, QStringLiteral("table"));
    name_ = (conn.isPostgres() ? QStringLiteral("pg_temp.") : QStringLiteral("temp.")) + name;
    // Qualified, as a bare name with no temporary table present would drop an ordinary table so
    // named.
    conn_.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(name_));
    conn_.exec(QStringLiteral("CREATE TEMPORARY TABLE %1 (%2)").arg(plainName_, columns));
}

TemporaryTable::~TemporaryTable()
{
    // Destructors are noexcept by default: a DbError leaving this one would end the process.
    try {
        conn_.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(name_));
    } catch (const DbError&) {
    }
}

void TemporaryTable::refreshStatistics()
{
    if (conn_.isPostgres())
        conn_.exec(QStringLiteral("ANALYZE %1").arg(name_));
}

}   // namespace qorv
