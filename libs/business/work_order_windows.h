#pragma once

// The business library's work order list and its query dialog (function key "ywgl_gdcx").

#include "common/windows/workorder/work_order_list.h"

namespace qorv::ordervale {

class frmGDSelect : public WorkOrderList
{
public:
    explicit frmGDSelect(LibraryFrame& frame) : WorkOrderList(frame, WorkOrderListOptions::ordervale()) { }
};

class frmGDCXTJ : public WorkOrderQueryDialog
{
public:
    frmGDCXTJ(LibraryFrame& frame, QWidget* list) : WorkOrderQueryDialog(frame, list, WorkOrderListOptions::ordervale())
    { }
};

}   // namespace qorv::ordervale
