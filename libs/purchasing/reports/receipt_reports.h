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

namespace qorv::buyvale {

DocumentListOptions paymentListOptions();
QueryDialogOptions paymentQueryOptions();
DocumentListOptions receiptTotalListOptions();
QueryDialogOptions receiptTotalQueryOptions();

// The totals statement for `conditions` on the notice lines (their values into `params`).
QString receiptTotalStatement(const QueryConditions& conditions, QVariantList& params);

class Cg_PaymentList : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit Cg_PaymentList(LibraryFrame& frame) : DocumentListWindow(frame, paymentListOptions())
    {
        setObjectName(QStringLiteral("Cg_PaymentList"));
    }
};

class Cg_PaymentQuery : public QueryDialog
{
    Q_OBJECT
public:
    Cg_PaymentQuery(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, paymentQueryOptions())
    {
        setObjectName(QStringLiteral("Cg_PaymentQuery"));
    }
};

class Cg_ReceiptTotalList : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit Cg_ReceiptTotalList(LibraryFrame& frame) : DocumentListWindow(frame, receiptTotalListOptions())
    {
        setObjectName(QStringLiteral("Cg_ReceiptTotalList"));
    }
};

class Cg_ReciptTotalQuery : public QueryDialog
{
    Q_OBJECT
public:
    Cg_ReciptTotalQuery(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, receiptTotalQueryOptions())
    {
        setObjectName(QStringLiteral("Cg_ReciptTotalQuery"));
    }
};

}   // namespace qorv::buyvale
