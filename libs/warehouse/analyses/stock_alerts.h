#pragma once

// The stock alerts against a material's storage limits: safe stock (安全库存预警), over-stock
// (超储预警) and low stock (低储预警), each a report list over the stock of every warehouse
// together (no warehouse chosen) or of one warehouse by storage area, with one condition
// dialog of warehouse, material class and material; the safe-stock alert also chooses how the
// stock stands to the safe stock.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "libs/warehouse/kind_windows.h"

namespace qorv::stockvale {

enum class StockAlert { Safe, Over, Low };

DocumentListOptions stockAlertOptions(StockAlert kind);
QueryDialogOptions stockAlertQueryOptions(StockAlert kind);

// The alert's statement for the dialog's conditions (a report list's own statement).
QString stockAlertStatement(StockAlert kind, const QueryConditions& conditions, QVariantList& params);

// The options of a kind's window and dialog, by the kind's type (each report family of the
// library adds its overloads).
inline DocumentListOptions reportListOptions(LibraryFrame&, StockAlert kind) { return stockAlertOptions(kind); }
inline QueryDialogOptions reportQueryOptions(StockAlert kind) { return stockAlertQueryOptions(kind); }

STOCKVALE_KIND_WINDOWS(KF_AlertSafe, KF_AlertSafeQuery, StockAlert::Safe);
STOCKVALE_KIND_WINDOWS(KF_AlertExceed, KF_AlertExceedQuery, StockAlert::Over);
STOCKVALE_KIND_WINDOWS(KF_AlertMin, KF_AlertMinQuery, StockAlert::Low);

}   // namespace qorv::stockvale
