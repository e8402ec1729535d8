#pragma once

// The warehouse rights of the operators (Gy_Whlimit): who may use a
// warehouse, which warehouses an operator may use. Each write is one
// transaction; a failed statement throws DbError and nothing is written.
// Where the server guards the rights tables (rightsWrittenByServer) they are
// written through its functions, which refuse (DbError, native code 42501)
// an operator whose role lacks the window's right: "Gy_Warehouse_Power" for
// grantWarehouse and revokeWarehouse, "Gy_Warehouse_PersonPower" for
// saveOperatorWarehouses.
//
//   const QVector<WarehouseGrant> g = grantWarehouse(conn, "01", {"001", "002"});
//   revokeWarehouse(conn, "01", {"002"});
//   saveOperatorWarehouses(conn, "001", {"01", "03"});   // the operator's warehouses replaced

#include "platform/db/connection.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace qorv::basedata {

// An operator or a warehouse as its list shows it: code and name as stored.
using CodeName = QPair<QString, QString>;

// The operators who may use the warehouse.
QVector<CodeName> warehouseOperators(Connection& conn, const QString& warehouse);
// Every operator, by code.
QVector<CodeName> allOperators(Connection& conn);
// Every warehouse, by code.
QVector<CodeName> allWarehouses(Connection& conn);
// The operator a typed text names: a code before a "code-name" before a name,
// when they would name different operators.
std::optional<CodeName> operatorNamed(Connection& conn, const QString& typed);
// The warehouses the operator may use.
QStringList operatorWarehouses(Connection& conn, const QString& operatorCode);

enum class WarehouseGrant { NoOperator, Held, Granted };
// Grants the warehouse to each operator, in one transaction: an operator who
// does not exist is left out, one who holds it already keeps it. A grant made
// meanwhile from another workstation fails at the table's key (UniqueViolation).
QVector<WarehouseGrant> grantWarehouse(Connection& conn, const QString& warehouse, const QStringList& operators);
// Withdraws the warehouse from each operator, in one transaction.
void revokeWarehouse(Connection& conn, const QString& warehouse, const QStringList& operators);
// Replaces the operator's warehouses; two saves for one operator run one
// after the other.
void saveOperatorWarehouses(Connection& conn, const QString& operatorCode, const QStringList& warehouses);

}   // namespace qorv::basedata
