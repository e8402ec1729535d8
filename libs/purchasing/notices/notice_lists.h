#pragma once

// The receipt notice list (收料通知单列表) and the return notice list (退货通知单列表), one row
// per notice line of Cg_V_PurRecipt, with their condition dialogs; configurations of the
// document list component. Both keep to the notices of their bill code and to makers whose role
// is below the operator's, open notices in their entry form (through notice_list_hooks.h) and
// delete them in one transaction while they are neither audited nor posted. The receipt list
// also opens a notice for handling ("处理") while no receipt made from it is settled; the return
// list shows quantity and amount, stored negative, with the sign reversed.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/doclist/named_lists.h"

namespace qorv::buyvale {

// The cells "001" to "022" of a receipt notice line: what the receipt notice list and the
// purchase receipt detail report both show.
QVector<ListCell> receiptNoticeLineCells();

DocumentListOptions goodsInputListOptions();
QueryDialogOptions goodsInputQueryOptions();
DocumentListOptions goodsOutputListOptions();
QueryDialogOptions goodsOutputQueryOptions();

using Cg_GoodsInputList = NamedListWindow<"Cg_GoodsInputList", &goodsInputListOptions>;
using Cg_GoodsInputQuery = NamedQueryDialog<"Cg_GoodsInputQuery", &goodsInputQueryOptions>;
using Cg_GoodsOutputList = NamedListWindow<"Cg_GoodsOutputList", &goodsOutputListOptions>;
using Cg_GoodsOutputQuery = NamedQueryDialog<"Cg_GoodsOutputQuery", &goodsOutputQueryOptions>;

}   // namespace qorv::buyvale
