/*
 * Checks the column reference, then builds a scalar subquery that finds the maker's role by plain
 * name or by label.
 */
#include "database/procedures/maker_role.h"

#include "platform/db/db_error.h"

#include <QRegularExpression>

namespace qorv {

QString makerRoleSql(const QString& makerColumn)
{
    static const QRegularExpression column(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!column.match(makerColumn).hasMatch())
        throw DbError(DbError::Other, QStringLiteral("getRole: “%1” is not a column.").arg(makerColumn));
    // MIN keeps the subquery to one value when several roles match, and gives NULL when none does.
    return QStringLiteral(
               "(SELECT MIN(gr_r.RoleName) FROM Gy_Czygl gr_c JOIN Sys_Role gr_r ON gr_r.RoleCode = gr_c.RoleCode "
               "WHERE gr_c.czymc = TRIM(%1) OR gr_r.RoleName || '.' || gr_c.czymc = TRIM(%1))")
        .arg(makerColumn);
}

}   // namespace qorv
