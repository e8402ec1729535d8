#pragma once

// The stock alerts against a material's storage limits: safe stock (安全库存预警), over-stock
// (超储预警) and low stock (低储预警), each a report list over the stock of every warehouse
// together (no warehouse chosen) or of one warehouse by storage area, with one condition
// dialog of warehouse, material class and material; the safe-stock alert also chooses how the
// stock stands to the safe stock.

#include "common/doclist/document_list_window.h"
#include "common/doclist/query_dialog.h"

namespace qorv::stockvale {

enum class StockAlert { Safe, Over, Low };

DocumentListOptions stockAlertOptions(StockAlert kind);
QueryDialogOptions stockAlertQueryOptions(StockAlert kind);

// The alert's statement for the dialog's conditions (a report list's own statement).
QString stockAlertStatement(StockAlert kind, const QueryConditions &conditions, QVariantList &params);

// The alert's window and dialog, one pair per kind.
template <StockAlert Kind>
class StockAlertList : public DocumentListWindow
{
public:
    explicit StockAlertList(LibraryFrame &frame) : DocumentListWindow(frame, stockAlertOptions(Kind)) {}
};
template <StockAlert Kind>
class StockAlertQuery : public QueryDialog
{
public:
    StockAlertQuery(LibraryFrame &frame, QWidget *list) : QueryDialog(frame, list, stockAlertQueryOptions(Kind)) {}
};

using KF_AlertSafe = StockAlertList<StockAlert::Safe>;
using KF_AlertSafeQuery = StockAlertQuery<StockAlert::Safe>;
using KF_AlertExceed = StockAlertList<StockAlert::Over>;
using KF_AlertExceedQuery = StockAlertQuery<StockAlert::Over>;
using KF_AlertMin = StockAlertList<StockAlert::Low>;
using KF_AlertMinQuery = StockAlertQuery<StockAlert::Low>;

} // namespace qorv::stockvale
