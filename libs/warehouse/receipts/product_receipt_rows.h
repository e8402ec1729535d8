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

// The names of a warehouse (Gy_Warehouse), a department (Gy_Department) and a person
// (Gy_Person) by their codes; the header boxes take them as their texts.
QString warehouseName(Connection& conn, const QString& code);
QString departmentName(Connection& conn, const QString& code);
QString personName(Connection& conn, const QString& code);
// The name of the material's auxiliary unit `unit`.
QString auxiliaryUnitName(Connection& conn, const QString& material, const QString& unit);
// The first product of work order `workOrder` (yw_v_GDtoWL) by material code: MNumber, MName,
// model, primaryunitname, ispcgl, isbzqgl, planprice, IsAssiUnit, ysdj.
RecordSet workOrderProduct(Connection& conn, const QString& workOrder);

}   // namespace qorv::stockvale
