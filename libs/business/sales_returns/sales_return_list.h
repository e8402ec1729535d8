#pragma once

// Xs_Q_QuitWareList, the sales return list (退货单列表): one row per line of the sales returns
// (bill type 1) of Xs_V_ConsignBill, restricted to returns whose maker's role lies under the
// operator's, under the conditions of its dialog Xs_Qcx_QuitWareList; returns open in
// Xs_Q_QuitWare and unaudited ones are deleted through the return's own store (which gives the
// quantities back to the delivery note and removes the sales order links). Both are
// configurations of the document list component.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"

namespace qorv::ordervale {

DocumentListOptions salesReturnListOptions();
QueryDialogOptions salesReturnQueryOptions();

class Xs_Q_QuitWareList : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit Xs_Q_QuitWareList(LibraryFrame& frame) : DocumentListWindow(frame, salesReturnListOptions())
    {
        setObjectName(QStringLiteral("Xs_Q_QuitWareList"));
    }
};

class Xs_Qcx_QuitWareList : public QueryDialog
{
    Q_OBJECT
public:
    Xs_Qcx_QuitWareList(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, salesReturnQueryOptions())
    {
        setObjectName(QStringLiteral("Xs_Qcx_QuitWareList"));
    }
};

}   // namespace qorv::ordervale
