/*
 * Answers two yes-or-no questions by whether a matching row comes back. Both answers are non-zero,
 * 1 for yes and 2 for no, so callers must compare with 1 and not test the result as a truth value.
 */
#include "common/documents/accountset/operator_rights.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <memory>

namespace qorv {

int IsManager(Connection& conn, const QString& operatorCode)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT czybm FROM Gy_Czygl WHERE czybm = ? AND ManagerFlag = 1"),
                                    {operatorCode.trimmed()}, 1);
    return rs.isEmpty() ? 2 : 1;
}

int RoleRight(Connection& conn, const QString& roleCode, const QString& functionKey, bool trim)
{
    const QString key = trim ? functionKey.trimmed() : functionKey;
    const QString role = trim ? roleCode.trimmed() : roleCode;
    // The columns compare without regard to case (schema collation).
    // Inside a caller's transaction a failing read must not spoil it.
    std::unique_ptr<Savepoint> sp;
    if (conn.inTransaction())
        sp = std::make_unique<Savepoint>(conn);
    const RecordSet rs = conn.query(QStringLiteral("SELECT RoleCode, Replacer, Condition FROM Sys_RoleFunction "
                                                   "WHERE FunctionCode = ? AND RoleCode = ?"),
                                    {key, role}, 1);
    // Reached only when the query succeeded; if it throws, the savepoint object is destroyed
    // unreleased while the error travels on to the caller.
    if (sp)
        sp->release();
    return rs.isEmpty() ? 2 : 1;
}

}   // namespace qorv
