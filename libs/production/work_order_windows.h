#pragma once

// The production library's work order list and its query dialog (function key "scgl_xjscgd").

#include "common/windows/workorder/work_order_list.h"
#include "libs/production/scgl_public.h"

namespace qorv::millvale {

// The list keeps the library's current work order with the cursor: OrderEntryMode "2" and the
// number of the data row it is on.
inline WorkOrderListOptions millvaleListOptions()
{
    WorkOrderListOptions o = WorkOrderListOptions::millvale();
    o.onCurrentOrder = [](const QString& number) {
        millvaleState().OrderEntryMode = QStringLiteral("2");
        millvaleState().CurrentOrderNo = number;
    };
    return o;
}

class frmGDSelecta : public WorkOrderList
{
public:
    explicit frmGDSelecta(LibraryFrame& frame) : WorkOrderList(frame, millvaleListOptions())
    {
        millvaleState().OrderEntryMode = QStringLiteral("0");
    }
};

class frmGDCXTJa : public WorkOrderQueryDialog
{
public:
    frmGDCXTJa(LibraryFrame& frame, QWidget* list) : WorkOrderQueryDialog(frame, list, WorkOrderListOptions::millvale())
    { }
};

}   // namespace qorv::millvale
