#pragma once

// What the finished-product receipt's window reads beside the stock document
// store: a work order's product with the work order's unit price, and the
// names its header boxes and lines show for stored codes (trimmed; empty
// when the code names nothing).
//
//   const RecordSet product = workOrderProduct(conn, "GD0001");   // at most one row
//   box.setText(departmentName(conn, "01"));

#include "platform/db/connection.h"

#include <QString>

namespace qorv::stockvale {

// The first product of work order `workOrder` (yw_v_GDtoWL) by material code: MNumber, MName,
// model, primaryunitname, ispcgl, isbzqgl, planprice, IsAssiUnit, ysdj.
RecordSet workOrderProduct(Connection& conn, const QString& workOrder);
QString warehouseName(Connection& conn, const QString& code);
QString departmentName(Connection& conn, const QString& code);
QString personName(Connection& conn, const QString& code);
// The name of the material's auxiliary unit `unit`.
QString auxiliaryUnitName(Connection& conn, const QString& material, const QString& unit);

}   // namespace qorv::stockvale
