#pragma once

// The storage areas of the warehouses that manage areas (KF_MArea), as the
// operator sees them: only warehouses he holds a right to (Gy_Whlimit). The
// writes run inside the family's save or delete transaction.
//
//   for (const Row& w : areaWarehouses(conn, "001")) ... warehouseAreas(conn, w.string("WhCode").trimmed());
//   markAreaHasChildren(conn, "0101", "010101");   // after a sub-area was written

#include "platform/db/connection.h"

#include <QPair>
#include <QString>

#include <optional>

namespace qorv::rootvale {

// The operator's warehouses that manage areas (WhCode, WhName), by code.
RecordSet areaWarehouses(Connection& conn, const QString& operatorCode);
// One warehouse's areas (MArea, MAreaName, ParentCode), by code.
RecordSet warehouseAreas(Connection& conn, const QString& warehouseCode);
// The rows of KF_V_Area in the operator's warehouses, by code.
RecordSet operatorAreas(Connection& conn, const QString& operatorCode);
// The operator holds a right to some warehouse.
bool operatorHasWarehouse(Connection& conn, const QString& operatorCode);
// The operator's warehouse that manages areas, by its name or code (code,
// name; trimmed).
std::optional<QPair<QString, QString>> areaWarehouseNamed(Connection& conn, const QString& operatorCode,
                                                          const QString& typed);
// Some area names `code` as its parent.
bool areaHasChildren(Connection& conn, const QString& code);
// The parent of a new area `code`, locked against a delete meanwhile, has
// sub-areas now; a parent deleted meanwhile throws DbError.
void markAreaHasChildren(Connection& conn, const QString& parent, const QString& code);
// The area has no sub-areas any more.
void markAreaLeaf(Connection& conn, const QString& code);

}   // namespace qorv::rootvale
