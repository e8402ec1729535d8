#pragma once

// The reads of the survey windows beside their families' own: a customer's
// contact, the model of a product typed as a code or a name, the satisfaction
// items (with a stored survey's lines of them), and the customer and product
// a statistics condition names. Each answers the rows it finds; the lookups by
// code or name at most one.
//
//   const RecordSet rs = materialModel(conn, "P01");   // Model of P01 from Gy_Material

#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <QString>

namespace qorv::ordervale {

// The contact (ContactPerson, ContactType, postcode, Address) of the customer
// `customer`, by its code, or `byName` by its code or its name.
RecordSet customerContact(Connection& conn, const QString& customer, bool byName);
// The model of the material `product` (its code or its name) from Gy_Material.
RecordSet materialModel(Connection& conn, const QString& product);
// The model of the goods in use `product` (its code or its name) from
// xs_v_Material; `defaultUnit`: only a good of its default unit.
RecordSet goodsModel(Connection& conn, const QString& product, bool defaultUnit);
// Every satisfaction item (ItemCode, ItemName) with the stored survey `id`'s
// line of it (ContentmentDegree, SubRemark), in item order.
RecordSet surveyItemLines(Connection& conn, qint64 id);
// Every satisfaction item (ItemCode, ItemName, an empty SubRemark), in item order.
RecordSet surveyItems(Connection& conn);
// The customer (CusName) of the code or name `customer`.
RecordSet customerByCodeOrName(Connection& conn, const QString& customer);
// The material (MNumber, MName, Model) of the code or name `product`.
RecordSet materialByCodeOrName(Connection& conn, const QString& product);

}   // namespace qorv::ordervale
