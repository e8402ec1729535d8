#pragma once

// The reads of the delivery note's windows beside their families' own: a work
// order's made and shipped quantities, a carrier's phone, the goods a work
// order ships, and whether a material or a stored note exists. Each answers
// the rows it finds (at most one); an empty set when there is none.
// The carrier's phone alone is one value, absent without the carrier.
//
//   const RecordSet rs = workOrderShipping(conn, "GD1");   // scdh, yjsl, fhsl

#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <QString>

#include <optional>

namespace qorv::ordervale {

// The work order `order` (scdh, yjsl, fhsl) from YW_printGD.
RecordSet workOrderShipping(Connection& conn, const QString& order);
// The phone of the carrier `carrier` (untrimmed) while it is not stopped.
std::optional<QString> carrierPhone(Connection& conn, const QString& carrier);
// The goods of the work order `workOrder` (MNumber, MName, Model,
// PrimaryUnitName, yjsl, fhsl, ysdj) from yw_v_GDtoWL.
RecordSet workOrderGoods(Connection& conn, const QString& workOrder);
// A material of the delivery notes' goods has the code.
bool consignGoodsKnown(Connection& conn, const QString& code);
// A stored delivery note has the number.
bool consignNoteStored(Connection& conn, const QString& number);

}   // namespace qorv::ordervale
