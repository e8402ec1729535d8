#pragma once

// The sales order's contract print, filled from the stored order.

#include <QString>

namespace qorv {

class Connection;
class StoredReport;

// The stored layout of the contract print.
inline const QString salesContractLayout = QStringLiteral("DReportxsddht");

// Fills the contract of the stored sales order `number` into `report` (loaded from
// salesContractLayout): header, up to three materials and three printing steps, the pre-press
// and post-press texts, the amount in figures and in words, the firm, the customer and the
// clauses. False, with nothing filled, when the order is not stored ("没有要预览的内容!").
bool FillSalesContract(Connection& conn, StoredReport& report, const QString& number);

}   // namespace qorv
