#pragma once

// Xs_Q_QuitWareList, the sales return list (退货单列表): one row per line of the sales returns
// (bill type 1) of Xs_V_ConsignBill, restricted to returns whose maker's role lies under the
// operator's, under the conditions of its dialog Xs_Qcx_QuitWareList; returns open in
// Xs_Q_QuitWare and unaudited ones are deleted through the return's own store (which gives the
// quantities back to the delivery note and removes the sales order links). Both are
// configurations of the document list component.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/doclist/named_lists.h"

namespace qorv::ordervale {

QORV_NAMED_LIST(salesReturnListOptions, salesReturnQueryOptions, Xs_Q_QuitWareList, Xs_Qcx_QuitWareList);

}   // namespace qorv::ordervale
