#pragma once

// Cg_OrderList: the purchase order list (采购订单列表), one row per order line of
// Cg_V_OrderForm, and its condition dialog Cg_OrderListQuery, both configurations of the
// document list component. The list opens orders in Cg_OrderInput (modally, paging through the
// listed orders) and deletes unaudited orders through the order's own data layer.
//
//   auto* list = new Cg_OrderList(frame);
//   list->setQueryDialog(new Cg_OrderListQuery(frame, list));

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/doclist/named_lists.h"

namespace qorv::buyvale {

inline const QString orderListDeleteRefusal = QStringLiteral("该采购订单已审核确认,不能删除!");

// The list's delete: the order's lines and header in one transaction while it is not audited
// (its Checker read inside the transaction).
ListDeleteOutcome deleteOrderFromList(Connection& conn, qint64 id);

QORV_NAMED_LIST(orderListOptions, orderListQueryOptions, Cg_OrderList, Cg_OrderListQuery);

}   // namespace qorv::buyvale
