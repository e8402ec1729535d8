#pragma once

// The lists of the finished-product, consignment and other receipts, of the other issues and of
// the finished-goods issues with their condition dialogs, configurations of DocumentListWindow
// and QueryDialog beside the purchase receipt list (stock_lists.h), and the parts those lists
// share. Each opens its entry form modally and deletes through the stock document store (one
// transaction, the guard re-read inside it).

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "libs/warehouse/kind_windows.h"

namespace qorv::stockvale {

// What the lists of the stock document store's documents share: red documents in red text from
// the layout's first column on, the existence test of a document, its lines in their line order
// and the four messages of the kind, named as the list names its documents.
DocumentListOptions receiptList(const char* caption, const char* grid, const char* editRight, const char* view,
                                const char* documents, const char* goneText);

// The line cells those lists show from the quantity on, in this order: the quantity "011", the
// price "012", the amount "013", the maker, the auditor and who posted it ("014" to "016").
QVector<ListCell> quantityToPosterCells(const char* quantity, const char* amount);

// The dialog's parts those lists share: the dates from the login date, the warehouse box 4, the
// storage area box `areaBox` and the four range checks (dates 0-1, numbers 2-3, quantities 11-12,
// amounts 9-10).
QueryDialogOptions receiptQuery(const char* caption, const char* group, int areaBox);

// The conditions of the date and number boxes 0-3, the same in every stock document dialog, and
// with them the warehouse box 4 by its tag, the same in each of those dialogs.
QVector<ConditionRow> dateNumberConditions();
QVector<ConditionRow> dateNumberWarehouse();

// Material class, code, quantities and amounts (boxes 7, 8, 11, 12, 9, 10; a receipt's columns
// unless named), in the order the dialogs add them.
QVector<ConditionRow> materialQuantityAmount(const QString& quantity = QStringLiteral("FactReceiptQuan"),
                                             const QString& amount = QStringLiteral("EMoney"));

// The from and to boxes `from` and `from + 1` of a range of numbers in `column`.
QVector<ConditionRow> numberRange(int from, const QString& column);

// The department, storage area, project and project type (boxes 13 to 16) of the purchase and
// consignment receipt dialogs.
QVector<ConditionRow> deptAreaProjectConditions();

// Sets the list's cells to the purchase receipt's line cells "001" to "029" (date, warehouse,
// number, supplier ... the expiry date), which the consignment receipt list shows too.
void setSupplierReceiptHeadCells(DocumentListOptions& o);

// The finished-product receipt list (产成品入库单列表) and its dialog.
STOCKVALE_OPTIONS_LIST(productInListOptions, productInQueryOptions, KF_FrmProductInList, KF_FrmProductInQuery);

// The consignment receipt list (代储入库单列表) and its dialog.
STOCKVALE_OPTIONS_LIST(consignmentListOptions, consignmentQueryOptions, Kf_ConsignmentList, Kf_ConsignmentQuery);

// The other receipt list (其它入库单列表) and its dialog.
STOCKVALE_OPTIONS_LIST(otherInListOptions, otherInQueryOptions, KF_FrmOtherInList, KF_FrmOtherInQuery);

// The other issue list (其它出库单列表) and its dialog, beside the other receipt's.
STOCKVALE_OPTIONS_LIST(otherOutListOptions, otherOutQueryOptions, KF_FrmOtherOutList, KF_FrmOtherOutQuery);

// The finished-goods issue list (成品出库单列表, printed as 销售出库单列表) and its dialog.
STOCKVALE_OPTIONS_LIST(sellOutListOptions, sellOutQueryOptions, KF_FrmSellOutList, KF_FrmSellOutQuery);

}   // namespace qorv::stockvale
