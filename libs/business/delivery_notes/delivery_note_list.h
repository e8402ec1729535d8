#pragma once

// Xs_C_ConsignList, the delivery note list (发货单列表): one row per line of the delivery notes
// (bill type 0) of YW_V_ConsignBill under the conditions of its dialog Xs_Ccx_ConsignList;
// unaudited notes are deleted through the delivery note's own store. Both are configurations
// of the document list component.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/doclist/named_lists.h"

namespace qorv::ordervale {

// The status line of a list row's work order `order`: its quantity, the quantity shipped and
// what is still open (or shipped beyond it); empty for a work order not stored.
QString workOrderShippedText(Connection& conn, const QString& order);

QORV_NAMED_LIST(deliveryNoteListOptions, deliveryNoteQueryOptions, Xs_C_ConsignList, Xs_Ccx_ConsignList);

}   // namespace qorv::ordervale
