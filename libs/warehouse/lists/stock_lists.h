#pragma once

// The stock document lists of the warehouse library with their condition
// dialogs, each a configuration of DocumentListWindow and QueryDialog: the
// purchase receipt list, the material issue list, the stock count list, the
// transfer list and the issue request list.
// Each opens its entry form modally and deletes through the form's own data
// layer (one transaction, the guard re-read inside it).

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "libs/warehouse/kind_windows.h"

namespace qorv::stockvale {

// What the stock document lists share besides the family's "审核状态" group (auditStateGroup(),
// on KFChecker or the column the list's view has): the "单据状态" group, and red documents in
// red text from the layout's first column on.
const QueryOptionGroup& redBlueGroup();
void redDocumentText(const Row& r, int beginCol, QColor& back, QColor& text);

// The purchase receipt list (采购入库单列表) and its dialog.
STOCKVALE_OPTIONS_LIST(stockInListOptions, stockInQueryOptions, KF_FrmStockInList, KF_FrmStockInQuery);

// The material issue list (材料出库单列表) and its dialog.
STOCKVALE_OPTIONS_LIST(mateOutListOptions, mateOutQueryOptions, KF_FrmMateOutList, KF_FrmMateOutQuery);

// The stock count list (盘点单列表) and its dialog.
STOCKVALE_OPTIONS_LIST(pddListOptions, pddQueryOptions, KF_FrmPDDcxjg, KF_FrmPDDCxtj);

// The transfer list (调拨单列表) and its dialog.
STOCKVALE_OPTIONS_LIST(transferListOptions, transferQueryOptions, KF_FrmDBDcxjg, KF_FrmDBDCxtj);

// The issue request list (领料申请单列表) and its dialog.
STOCKVALE_OPTIONS_LIST(issueRequestListOptions, issueRequestQueryOptions, KF_FrmIssueApplyCxjg, KF_FrmIssueApplyCxtj);

}   // namespace qorv::stockvale
