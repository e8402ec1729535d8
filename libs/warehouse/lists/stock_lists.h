#pragma once

// The stock document lists of the warehouse library with their condition
// dialogs, each a configuration of DocumentListWindow and QueryDialog: the
// purchase receipt list, the material issue list, the stock count list, the
// transfer list and the issue request list.
// Each opens its entry form modally and deletes through the form's own data
// layer (one transaction, the guard re-read inside it).

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/doclist/named_lists.h"

namespace qorv::stockvale {

// What the stock document lists share: the dialogs' "审核状态" and "单据状态" groups, and red
// documents in red text from the layout's first column on.
const QueryOptionGroup& auditStateGroup();
const QueryOptionGroup& redBlueGroup();
void redDocumentText(const Row& r, int beginCol, QColor& back, QColor& text);

// The purchase receipt list (采购入库单列表) and its dialog.
DocumentListOptions stockInListOptions();
QueryDialogOptions stockInQueryOptions();

using KF_FrmStockInList = OptionsListWindow<&stockInListOptions>;
using KF_FrmStockInQuery = OptionsQueryDialog<&stockInQueryOptions>;

// The material issue list (材料出库单列表) and its dialog.
DocumentListOptions mateOutListOptions();
QueryDialogOptions mateOutQueryOptions();

using KF_FrmMateOutList = OptionsListWindow<&mateOutListOptions>;
using KF_FrmMateOutQuery = OptionsQueryDialog<&mateOutQueryOptions>;

// The stock count list (盘点单列表) and its dialog.
DocumentListOptions pddListOptions();
QueryDialogOptions pddQueryOptions();

using KF_FrmPDDcxjg = OptionsListWindow<&pddListOptions>;
using KF_FrmPDDCxtj = OptionsQueryDialog<&pddQueryOptions>;

// The transfer list (调拨单列表) and its dialog.
DocumentListOptions transferListOptions();
QueryDialogOptions transferQueryOptions();

using KF_FrmDBDcxjg = OptionsListWindow<&transferListOptions>;
using KF_FrmDBDCxtj = OptionsQueryDialog<&transferQueryOptions>;

// The issue request list (领料申请单列表) and its dialog.
DocumentListOptions issueRequestListOptions();
QueryDialogOptions issueRequestQueryOptions();

using KF_FrmIssueApplyCxjg = OptionsListWindow<&issueRequestListOptions>;
using KF_FrmIssueApplyCxtj = OptionsQueryDialog<&issueRequestQueryOptions>;

}   // namespace qorv::stockvale
