#pragma once

// What the account set says of an operator: whether he is a manager and whether his role holds
// a right. Each is one read with every value bound; a database error reaches the caller as
// DbError.
//
//   if (qorv::IsManager(conn, login.OperatorCode) != 1) return refused;
//   if (qorv::RoleRight(conn, login.RoleCode, "ywgl_xsddsh", true) != 1) return refused;

#include <QString>

namespace qorv {

class Connection;

// 1 when the operator (code trimmed) is flagged as a manager (Gy_Czygl
// ManagerFlag 1), else 2; an unknown operator is no manager. Throws DbError.
int IsManager(Connection& conn, const QString& operatorCode);

// 1 when `roleCode` holds the right `functionKey`, 2 when not (both compared
// without regard to case; `trim` removes surrounding blanks first). Inside a caller's
// transaction the read runs under a savepoint, so a failing read leaves it usable.
int RoleRight(Connection& conn, const QString& roleCode, const QString& functionKey, bool trim);

}   // namespace qorv
