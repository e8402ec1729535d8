/*
 * Reads departments by code prefix or parent, and stores a section's flags.
 */
#include "libs/base/department/department_store.h"

#include "platform/db/transaction.h"

namespace qorv::rootvale {

RecordSet departmentsUnder(Connection& conn, const QString& prefix)
{
    if (prefix.isEmpty())
        return conn.query(QStringLiteral("SELECT * FROM Gy_Department ORDER BY DeptCode"));
    // Comparing the leading characters keeps % and _ literal, unlike LIKE; "01" finds 01 and 0101
    // but not 0201.
    return conn.query(QStringLiteral("SELECT * FROM Gy_Department WHERE SUBSTR(DeptCode, 1, ?) = ? ORDER BY DeptCode"),
                      {int(prefix.size()), prefix});
}

bool departmentHasChildren(Connection& conn, const QString& code)
{
    return !conn.query(QStringLiteral("SELECT 1 FROM Gy_Department WHERE ParentCode = ?"), {code}, 1).isEmpty();
}

void saveSectionFlags(Connection& conn, const QString& flag, const QVector<QPair<QString, bool>>& departments)
{
    Transaction tx(conn);
    // A placeholder can stand only for a value, so flag is written into the statement and must be
    // a column name of Gy_Department.
    for (const auto& [code, ticked] : departments)
        conn.exec(QStringLiteral("UPDATE Gy_Department SET %1 = ? WHERE DeptCode = ?").arg(flag),
                  {ticked ? 1 : 0, code});
    tx.commit();
}

}   // namespace qorv::rootvale
