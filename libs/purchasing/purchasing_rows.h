#pragma once

// The purchasing library's reads of the base data its entry windows show beside their
// documents' data layers: the purchasable material a line cell names, a material's card
// columns and auxiliary unit name, the receipt class a purchase type names, and the names of
// the codes a notice takes from its source. Each reads and writes nothing else.
//
//   const RecordSet rs = purchasableMaterial(conn, "M001");   // no row: none purchasable

#include "platform/db/record_set.h"

#include <QString>

namespace qorv {
class Connection;
}

namespace qorv::buyvale {

// The purchasable material a line cell names by its code or its name, not stopped, from
// cg_v_Material (MNumber, MName, Model, PurUnitName, isdevchk, Ispcgl, IsFew, CheckType): the row of its
// default auxiliary unit, else its first row; empty when there is none.
RecordSet purchasableMaterial(Connection& conn, const QString& typed);

}   // namespace qorv::buyvale
