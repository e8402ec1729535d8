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

QORV_NAMED_LIST(goodsInputListOptions, goodsInputQueryOptions, Cg_GoodsInputList, Cg_GoodsInputQuery);
QORV_NAMED_LIST(goodsOutputListOptions, goodsOutputQueryOptions, Cg_GoodsOutputList, Cg_GoodsOutputQuery);

}   // namespace qorv::buyvale
