#pragma once

// The finance library's receipt and payment statements, each a report list (no document
// actions) over its condition dialog, with the total row of its layout, the count of its rows,
// a refresh key that queries again with the dialog's conditions and a query key that checks the
// statement's right again:
// - frmGDskSelect (工单收款报表): the receipts against work orders, one row per receipt;
// - frmGDskhzSelect (业务汇总表): per customer the receivable, received, outstanding and
//   discount of the audited work orders under the conditions;
// - frmGYSskSelect (供应商结算报表): the payments to suppliers, refunds negative and red;
// - frmGYSskhzSelect (供应商结算汇总表): per supplier the payable, paid, unpaid and the rest
//   left at settlement of the audited purchase receipts.
// The summaries are one grouped statement per query over the stored documents: every clerk's
// query computes its own rows, so two clerks summing at once never see each other's figures.
// With the account set's invoiced-only option on, the work-order statements count invoiced
// work orders alone.
//
//   cwglDispatcher().setList<frmGDskhzSelect, frmGDskhzCXTJ>("CWGL_gdskhzb");

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"

namespace qorv::ledgervale {

DocumentListOptions receiptStatementOptions(LibraryFrame& frame);
QueryDialogOptions receiptStatementQueryOptions();
DocumentListOptions businessSummaryOptions(LibraryFrame& frame);
QueryDialogOptions businessSummaryQueryOptions();
DocumentListOptions supplierStatementOptions();
QueryDialogOptions supplierStatementQueryOptions();
DocumentListOptions supplierSummaryOptions();
QueryDialogOptions supplierSummaryQueryOptions();

// The summary statements for the dialog's conditions (values into `params`): one row per
// customer (supplier) in name order, its row number "xh", name "khmc" and the sums "ysk",
// "yjsk", "wsk", "jzje".
QString businessSummaryStatement(const QueryConditions& conditions, bool invoicedOnly, QVariantList& params);
QString supplierSummaryStatement(const QueryConditions& conditions, QVariantList& params);

// The options every statement's dialog starts from (its list from statementListOptions): boxes 0
// and 1 start on the login date and must not be in reverse order.
QueryDialogOptions statementQuery(const char* caption, const char* textGroup);

class frmGDskSelect : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit frmGDskSelect(LibraryFrame& frame) : DocumentListWindow(frame, receiptStatementOptions(frame))
    {
        setObjectName(QStringLiteral("frmGDskSelect"));
    }
};

class frmGDskCXTJ : public QueryDialog
{
    Q_OBJECT
public:
    frmGDskCXTJ(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, receiptStatementQueryOptions())
    {
        setObjectName(QStringLiteral("frmGDskCXTJ"));
    }
};

class frmGDskhzSelect : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit frmGDskhzSelect(LibraryFrame& frame) : DocumentListWindow(frame, businessSummaryOptions(frame))
    {
        setObjectName(QStringLiteral("frmGDskhzSelect"));
    }
};

class frmGDskhzCXTJ : public QueryDialog
{
    Q_OBJECT
public:
    frmGDskhzCXTJ(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, businessSummaryQueryOptions())
    {
        setObjectName(QStringLiteral("frmGDskhzCXTJ"));
    }
};

class frmGYSskSelect : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit frmGYSskSelect(LibraryFrame& frame) : DocumentListWindow(frame, supplierStatementOptions())
    {
        setObjectName(QStringLiteral("frmGYSskSelect"));
    }
};

class frmGYSskCXTJ : public QueryDialog
{
    Q_OBJECT
public:
    frmGYSskCXTJ(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, supplierStatementQueryOptions())
    {
        setObjectName(QStringLiteral("frmGYSskCXTJ"));
    }
};

class frmGYSskhzSelect : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit frmGYSskhzSelect(LibraryFrame& frame) : DocumentListWindow(frame, supplierSummaryOptions())
    {
        setObjectName(QStringLiteral("frmGYSskhzSelect"));
    }
};

class frmGYSskhzCXTJ : public QueryDialog
{
    Q_OBJECT
public:
    frmGYSskhzCXTJ(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, supplierSummaryQueryOptions())
    {
        setObjectName(QStringLiteral("frmGYSskhzCXTJ"));
    }
};

}   // namespace qorv::ledgervale
