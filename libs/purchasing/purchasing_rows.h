#pragma once

// The purchasing library's reads of the base data its entry windows show beside their
// documents' data layers: the purchasable material a line cell names, a material's card
// columns, the receipt class a purchase type names, and the names of
// the codes a notice takes from its source. Each reads and writes nothing else.
//
//   const RecordSet rs = purchasableMaterial(conn, "M001");   // no row: none purchasable

#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <QString>
#include <QVariant>

namespace qorv::buyvale {

// The purchasable material a line cell names by its code or its name, not stopped, from
// cg_v_Material (MNumber, MName, Model, PurUnitName, isdevchk, Ispcgl, IsFew, CheckType): the row of its
// default auxiliary unit, else its first row; empty when there is none.
RecordSet purchasableMaterial(Connection& conn, const QString& typed);

// Whether material `material` is weighed on receipt (IsFew).
bool materialWeighed(Connection& conn, const QString& material);
// The columns a notice line shows of material `material`: MName, model, purunitname,
// isdevchk, ispcgl, isfew; no row when there is no such material.
RecordSet noticeLineMaterial(Connection& conn, const QString& material);
// The receipt class purchase type `purType` names: InOutClassCode and InOutClassName; no row
// when the type has no stored row.
RecordSet purTypeInOutClass(Connection& conn, const QString& purType);

// The codes whose names a notice shows from its source.
enum class NamedCode { Supplier, Warehouse, TranCompany, Department, Person, TransferWay, Project };
// The trimmed name of `code` of its kind; empty when none.
QString nameOfCode(Connection& conn, NamedCode kind, const QString& code);

}   // namespace qorv::buyvale
