#pragma once

// The lists of the finished-product, consignment and other receipts, of the other issues and of
// the finished-goods issues
// with their condition dialogs, configurations of DocumentListWindow and QueryDialog beside the purchase receipt
// list (stock_lists.h). Each opens its entry form modally and deletes through the stock
// document store (one transaction, the guard re-read inside it).

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"

namespace qorv::stockvale {

// What the receipt lists share: red documents in red text from the layout's first column on,
// the existence test of a document and the four messages of the kind, named as the list names
// its documents.
DocumentListOptions receiptList(const char* caption, const char* grid, const char* editRight, const char* view,
                                const char* documents, const char* goneText);

// The finished-product receipt list (产成品入库单列表) and its dialog.
DocumentListOptions productInListOptions();
QueryDialogOptions productInQueryOptions();

class KF_FrmProductInList : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit KF_FrmProductInList(LibraryFrame& frame) : DocumentListWindow(frame, productInListOptions()) { }
};
class KF_FrmProductInQuery : public QueryDialog
{
    Q_OBJECT
public:
    KF_FrmProductInQuery(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, productInQueryOptions()) { }
};

// The consignment receipt list (代储入库单列表) and its dialog.
DocumentListOptions consignmentListOptions();
QueryDialogOptions consignmentQueryOptions();

class Kf_ConsignmentList : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit Kf_ConsignmentList(LibraryFrame& frame) : DocumentListWindow(frame, consignmentListOptions()) { }
};
class Kf_ConsignmentQuery : public QueryDialog
{
    Q_OBJECT
public:
    Kf_ConsignmentQuery(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, consignmentQueryOptions()) { }
};

// The other receipt list (其它入库单列表) and its dialog.
DocumentListOptions otherInListOptions();
QueryDialogOptions otherInQueryOptions();

class KF_FrmOtherInList : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit KF_FrmOtherInList(LibraryFrame& frame) : DocumentListWindow(frame, otherInListOptions()) { }
};
class KF_FrmOtherInQuery : public QueryDialog
{
    Q_OBJECT
public:
    KF_FrmOtherInQuery(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, otherInQueryOptions()) { }
};

// The other issue list (其它出库单列表) and its dialog, beside the other receipt's.
DocumentListOptions otherOutListOptions();
QueryDialogOptions otherOutQueryOptions();

class KF_FrmOtherOutList : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit KF_FrmOtherOutList(LibraryFrame& frame) : DocumentListWindow(frame, otherOutListOptions()) { }
};
class KF_FrmOtherOutQuery : public QueryDialog
{
    Q_OBJECT
public:
    KF_FrmOtherOutQuery(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, otherOutQueryOptions()) { }
};

// The finished-goods issue list (成品出库单列表, printed as 销售出库单列表) and its dialog.
DocumentListOptions sellOutListOptions();
QueryDialogOptions sellOutQueryOptions();

class KF_FrmSellOutList : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit KF_FrmSellOutList(LibraryFrame& frame) : DocumentListWindow(frame, sellOutListOptions()) { }
};
class KF_FrmSellOutQuery : public QueryDialog
{
    Q_OBJECT
public:
    KF_FrmSellOutQuery(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, sellOutQueryOptions()) { }
};

}   // namespace qorv::stockvale
