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

namespace qorv::ordervale {

DocumentListOptions salesOrderListOptions();
QueryDialogOptions salesOrderQueryOptions();

class frmXSDDCX : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit frmXSDDCX(LibraryFrame& frame) : DocumentListWindow(frame, salesOrderListOptions())
    {
        setObjectName(QStringLiteral("frmXSDDCX"));
    }
};

class frmXSDDCXTJ : public QueryDialog
{
    Q_OBJECT
public:
    frmXSDDCXTJ(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, salesOrderQueryOptions())
    {
        setObjectName(QStringLiteral("frmXSDDCXTJ"));
    }
};

}   // namespace qorv::ordervale
