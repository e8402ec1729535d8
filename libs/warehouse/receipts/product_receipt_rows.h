#pragma once

// What the finished-product receipt's window reads beside the stock document store and the
// line rules: the names its header boxes show for stored codes (trimmed; empty when the code
// names nothing).
//
//   box.setText(departmentName(conn, "01"));

#include "platform/db/connection.h"

#include <QString>

namespace qorv::stockvale {

// The names of a warehouse (Gy_Warehouse), a department (Gy_Department) and a person
// (Gy_Person) by their codes; the header boxes take them as their texts.
QString warehouseName(Connection& conn, const QString& code);
QString departmentName(Connection& conn, const QString& code);
QString personName(Connection& conn, const QString& code);

}   // namespace qorv::stockvale
