#pragma once

// The purchase receipt reports over the audited notice lines of Cg_V_PurRecipt, each a report
// list (no document actions) with a title band that shows the conditions of the last query and
// prints them as header lines:
// - Cg_PaymentList (采购收料明细表): one row per notice line, conditions of Cg_PaymentQuery;
// - Cg_ReceiptTotalList (采购收料统计表): per supplier and material the notice quantity, the
//   amount, the average price, the quantity received and what of it is not yet settled, in one
//   grouped statement, conditions of Cg_ReciptTotalQuery.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/doclist/named_lists.h"

namespace qorv::buyvale {

// The totals statement for `conditions` on the notice lines (their values into `params`).
QString receiptTotalStatement(const QueryConditions& conditions, QVariantList& params);

QORV_NAMED_LIST(paymentListOptions, paymentQueryOptions, Cg_PaymentList, Cg_PaymentQuery);
QORV_NAMED_LIST(receiptTotalListOptions, receiptTotalQueryOptions, Cg_ReceiptTotalList, Cg_ReciptTotalQuery);

}   // namespace qorv::buyvale
