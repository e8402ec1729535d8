#pragma once

// dbo.getRole: the role name of a document's maker, for conditions on the roles whose
// documents an operator may see. Neither engine can hold a function of this name in the same
// form, so the function is a portable SQL expression that the caller puts into its statement
// where it would call the function:
//
//   const QString cond = qorv::makerRoleSql("a.Maker") + " IN (SELECT RoleName FROM Sys_Role WHERE ...)";
//
// The maker column holds either the operator's name or the operator label (role name, a point,
// operator name); both find the operator's role. An unknown maker gives NULL. `makerColumn`
// must be a column reference written by the program, never a value typed by a user.
#include <QString>

namespace qorv {

QString makerRoleSql(const QString& makerColumn);

}   // namespace qorv
