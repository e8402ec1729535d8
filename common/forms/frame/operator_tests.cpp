#include "common/forms/frame/operator_tests.h"

#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "platform/db/connection.h"

namespace qorv {

QueryConditions RoleDataCondition(const LibraryFrame& frame, const QString& makerColumn, const QString& operatorLabel)
{
    const QString maker = makerColumn.trimmed().isEmpty() ? QStringLiteral("maker") : makerColumn.trimmed();
    QString who;
    QVariant value;
    if (operatorLabel.trimmed().isEmpty()) {
        who = QStringLiteral("me.czybm = ?");
        value = frame.login().OperatorCode.trimmed();
    } else {
        who = QStringLiteral("me.czymc = ?");
        value = TextAfterLastDot(operatorLabel).trimmed();
    }
    // The maker's role: the role of the operator whose name the document carries. Documents
    // store the maker either as the name alone or as the login label "role.name"; both forms
    // of every operator whose role lies below one of the current operator's roles qualify.
    const QString below =
        QStringLiteral(
            "FROM Gy_Czygl mk JOIN Sys_Role mr ON mr.RoleCode = mk.RoleCode "
            "WHERE mr.RoleName IN (SELECT sr.RoleName FROM Sys_Role sr WHERE sr.RoleCode IN "
            "(SELECT rr.RoleCodeSub FROM Sys_RoleRole rr JOIN Gy_Czygl me ON me.RoleCode = rr.RoleCode WHERE %1))")
            .arg(who);
    const QString where =
        QStringLiteral("%1 IN (SELECT mk.czymc %2 UNION ALL SELECT mr.RoleName || '.' || mk.czymc %2)")
            .arg(maker, below);
    return {where, {value, value}};
}

}   // namespace qorv
