#pragma once
// Small lookups of the order forms (work orders, sales orders) of the business and production
// libraries: the work order's price and warehouse and the codes of names typed on a work order.
// Each runs one query on the library's connection with every value bound; a database error
// reaches the caller as DbError. The open batches of a material are PickBatches
// (common/documents/stock/batch_sources.h).
//
//   const double price = qorv::GetOrderUnitPrice(conn, scdh);
//   const QString unit = qorv::FindUnitCode(conn, typedUnitName);      // "" when none

#include <QList>
#include <QString>

namespace qorv {

class Connection;

// The unit price (ysdj) of the work order `scdh` (trimmed); 0 when there is none or it is empty.
double GetOrderUnitPrice(Connection& conn, const QString& scdh);
// The warehouse code (whcode, trimmed) of the work order `scdh` (trimmed); "" when there is none.
QString GetOrderWarehouse(Connection& conn, const QString& scdh);
// The code of the product class (a material class under "02") named `name` as typed; "" when none.
QString FindMaterialSortCode(Connection& conn, const QString& name);
// The code of the customer named `name` (trimmed); "" when none.
QString FindCustomerCode(Connection& conn, const QString& name);
// The code of the unit named `name` (trimmed); "" when none.
QString FindUnitCode(Connection& conn, const QString& name);

}   // namespace qorv
