#pragma once

// The production library's work order list and its query dialog (function key "scgl_xjscgd").

#include "common/workorder/work_order_list.h"

namespace qorv::millvale {

class frmGDSelecta : public WorkOrderList
{
public:
    explicit frmGDSelecta(LibraryFrame &frame) : WorkOrderList(frame, WorkOrderListOptions::millvale()) {}
};

class frmGDCXTJa : public WorkOrderQueryDialog
{
public:
    frmGDCXTJa(LibraryFrame &frame, QWidget *list) : WorkOrderQueryDialog(frame, list, WorkOrderListOptions::millvale()) {}
};

} // namespace qorv::millvale
