#pragma once

// frmXSDDCX, the sales order list (销售订单查询): one row per sales order of YW_xsdd under the
// conditions of its dialog frmXSDDCXTJ; from it the clerk opens, starts, deletes, audits and
// unaudits sales orders, each under the sales order's own right. Both are configurations of
// the document list component; the orders open in the sales order window (frmXSDD).
//
//   auto* list = new frmXSDDCX(frame);
//   list->setQueryDialog(new frmXSDDCXTJ(frame, list));

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/doclist/named_lists.h"

namespace qorv::ordervale {

QORV_NAMED_LIST(salesOrderListOptions, salesOrderQueryOptions, frmXSDDCX, frmXSDDCXTJ);

}   // namespace qorv::ordervale
