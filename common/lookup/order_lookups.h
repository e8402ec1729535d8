#pragma once
// Small lookups of the order forms (work orders, sales orders) of the business and production
// libraries: the work order's price and warehouse, the codes of names typed on a work order,
// and the open batches of a material. Each runs one query on the library's connection with
// every value bound; a database error reaches the caller as DbError.
//
//   const double price = qorv::GetOrderUnitPrice(conn, scdh);
//   const QString unit = qorv::FindUnitCode(conn, typedUnitName);      // "" when none
//   if (qorv::PickBatches(conn, mnumber, batch, 0).empty()) ... "此批号不存在!"

#include <QList>
#include <QString>

#include <optional>

namespace qorv {

class Connection;

// The unit price (ysdj) of the work order `scdh` (trimmed); 0 when there is none or it is empty.
double GetOrderUnitPrice(Connection &conn, const QString &scdh);
// The warehouse code (whcode, trimmed) of the work order `scdh` (trimmed); "" when there is none.
QString GetOrderWarehouse(Connection &conn, const QString &scdh);
// The code of the product class (a material class under "02") named `name` as typed; "" when none.
QString FindMaterialSortCode(Connection &conn, const QString &name);
// The code of the customer named `name` (trimmed); "" when none.
QString FindCustomerCode(Connection &conn, const QString &name);
// The code of the unit named `name` (trimmed); "" when none.
QString FindUnitCode(Connection &conn, const QString &name);

// One source line of a batch: the stock document line (or opening-stock line) it came from.
struct BatchSource
{
    qint64 billId = 0;          // FatherTableNum: the document
    qint64 lineId = 0;          // SubTableNum: its line
    bool documentLine = false;  // IsQc: a line of a stock document; false for an opening-stock line
};

// The source lines of batch `batch` of material `material` (both trimmed), from kf_V_Batch.
// allRows -1: every line, stock-document lines first; otherwise the lines still open for issue
// (IsCk 0), opening lines first, then by document. `warehouse` narrows to one warehouse (the
// warehouse library's build); without it every warehouse counts (the business library's build,
// whose forms ask only whether the batch exists: empty means "no such open batch").
QList<BatchSource> PickBatches(Connection &conn, const QString &material, const QString &batch, int allRows,
                               const std::optional<QString> &warehouse = std::nullopt);

} // namespace qorv
