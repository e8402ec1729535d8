#pragma once

// The stock document lists of the warehouse library with their condition
// dialogs, each a configuration of DocumentListWindow and QueryDialog: the
// purchase receipt list, the material issue list, the stock count list, the
// transfer list and the issue request list.
// Each opens its entry form modally and deletes through the form's own data
// layer (one transaction, the guard re-read inside it).

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"

namespace qorv::stockvale {

// What the stock document lists share: the dialogs' "审核状态" and "单据状态" groups, and red
// documents in red text from the layout's first column on.
const QueryOptionGroup& auditStateGroup();
const QueryOptionGroup& redBlueGroup();
void redDocumentText(const Row& r, int beginCol, QColor& back, QColor& text);

// The purchase receipt list (采购入库单列表) and its dialog.
DocumentListOptions stockInListOptions();
QueryDialogOptions stockInQueryOptions();

class KF_FrmStockInList : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit KF_FrmStockInList(LibraryFrame& frame) : DocumentListWindow(frame, stockInListOptions()) { }
};
class KF_FrmStockInQuery : public QueryDialog
{
    Q_OBJECT
public:
    KF_FrmStockInQuery(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, stockInQueryOptions()) { }
};

// The material issue list (材料出库单列表) and its dialog.
DocumentListOptions mateOutListOptions();
QueryDialogOptions mateOutQueryOptions();

class KF_FrmMateOutList : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit KF_FrmMateOutList(LibraryFrame& frame) : DocumentListWindow(frame, mateOutListOptions()) { }
};
class KF_FrmMateOutQuery : public QueryDialog
{
    Q_OBJECT
public:
    KF_FrmMateOutQuery(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, mateOutQueryOptions()) { }
};

// The stock count list (盘点单列表) and its dialog.
DocumentListOptions pddListOptions();
QueryDialogOptions pddQueryOptions();

class KF_FrmPDDcxjg : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit KF_FrmPDDcxjg(LibraryFrame& frame) : DocumentListWindow(frame, pddListOptions()) { }
};
class KF_FrmPDDCxtj : public QueryDialog
{
    Q_OBJECT
public:
    KF_FrmPDDCxtj(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, pddQueryOptions()) { }
};

// The transfer list (调拨单列表) and its dialog.
DocumentListOptions transferListOptions();
QueryDialogOptions transferQueryOptions();

class KF_FrmDBDcxjg : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit KF_FrmDBDcxjg(LibraryFrame& frame) : DocumentListWindow(frame, transferListOptions()) { }
};
class KF_FrmDBDCxtj : public QueryDialog
{
    Q_OBJECT
public:
    KF_FrmDBDCxtj(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, transferQueryOptions()) { }
};

// The issue request list (领料申请单列表) and its dialog.
DocumentListOptions issueRequestListOptions();
QueryDialogOptions issueRequestQueryOptions();

class KF_FrmIssueApplyCxjg : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit KF_FrmIssueApplyCxjg(LibraryFrame& frame) : DocumentListWindow(frame, issueRequestListOptions()) { }
};
class KF_FrmIssueApplyCxtj : public QueryDialog
{
    Q_OBJECT
public:
    KF_FrmIssueApplyCxtj(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, issueRequestQueryOptions()) { }
};

}   // namespace qorv::stockvale
