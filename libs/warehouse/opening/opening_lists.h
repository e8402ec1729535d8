#pragma once

// The lists of the warehouse's opening documents with their condition dialogs, configurations
// of DocumentListWindow and QueryDialog: the opening purchase receipts (期初采购入库单列表,
// bill 1211 on the stock document store) and the opening stock documents (期初数据列表, bill
// 1213 on their own tables, one running number per document in column 1). Both open their entry
// forms modally and delete through their kind's own delete (one transaction, the guard re-read
// inside it); once the warehouse initialisation has ended neither makes nor deletes documents.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "libs/warehouse/kind_windows.h"

namespace qorv::stockvale {

STOCKVALE_OPTIONS_LIST(openingReceiptListOptions, openingReceiptQueryOptions, KF_FrmStartStockInList,
                       KF_FrmStartStockInQuery);

STOCKVALE_OPTIONS_LIST(openingStockListOptions, openingStockQueryOptions, KF_FrmStartcxjg, KF_FrmStartCxtj);

}   // namespace qorv::stockvale
