#pragma once

// The outsourcing lists, one configuration of the document list with what differs per library:
//  - Orders (Ordervale "外协查询"): one row per order; open, new, delete, audit, unaudit, finish,
//    restore and pay;
//  - Payables (Ledgervale "外协付款"): the same rows; pay, settle and unsettle;
//  - Lines (Millvale "外协查询"): one row per line of an audited order; send out, complete and
//    restore a line. A completion asks its quantity in the completed-quantity dialog (named
//    frmWXWCSL here) and stamps the line with the date and time of the list's picker.
// Every action reads the order (or line) as stored, in the transaction that writes it
// (common/documents/outsourcing, common/documents/schedule, common/documents/payment); the list's
// cells only name it. The payment windows of both libraries are configurations of the money entry
// window over the one outsourcing payment ledger; the statement and the summary of the payments are
// report lists.
//
//   d.setList<OutsourcingList<OutsourcingListKind::Orders>,
//   OutsourcingQuery<OutsourcingListKind::Orders>>("ywgl_wxcx");

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/named_lists.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/windows/payment/money_entry_window.h"
#include "common/documents/payment/outsourcing_payments.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QDateTimeEdit;
class QLineEdit;

namespace qorv {

enum class OutsourcingListKind { Orders, Payables, Lines };

DocumentListOptions outsourcingListOptions(OutsourcingListKind kind);
QueryDialogOptions outsourcingQueryOptions(OutsourcingListKind kind);

// The payment window ("外协付款") of a desk over the outsourcing payment ledger.
MoneyEntryOptions outsourcingPaymentOptions(OutsourcingDesk desk);

// The payment statement ("外协付款报表") and the summary by firm ("外协汇总表").
DocumentListOptions outsourcingStatementOptions();
QueryDialogOptions outsourcingStatementQueryOptions();
DocumentListOptions outsourcingSummaryOptions();
QueryDialogOptions outsourcingSummaryQueryOptions();

// How an order of the Orders list is opened in the entry form ("1" new, "2" the order of
// `number`); true when the form changed stored orders. None set: the list opens no form.
using OutsourcingEntryOpener =
    std::function<bool(LibraryFrame& frame, const QString& mode, const QString& number, QWidget* parent)>;
void setOutsourcingEntryOpener(OutsourcingEntryOpener opener);

template <OutsourcingListKind Kind> class OutsourcingList : public DocumentListWindow
{
public:
    explicit OutsourcingList(LibraryFrame& frame) : DocumentListWindow(frame, outsourcingListOptions(Kind))
    {
        setObjectName(QStringLiteral("frmWXDCX"));
    }
};

template <OutsourcingListKind Kind> class OutsourcingQuery : public QueryDialog
{
public:
    OutsourcingQuery(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, outsourcingQueryOptions(Kind))
    {
        setObjectName(QStringLiteral("frmWXDCXTJ"));
    }
};

// The payment statement and the summary by firm, each a list window and its condition dialog that
// are only their options and names.
using OutsourcingStatementList = NamedListWindow<"frmWXFKSelect", &outsourcingStatementOptions>;
using OutsourcingStatementQuery = NamedQueryDialog<"frmWXFKCXTJ", &outsourcingStatementQueryOptions>;
using OutsourcingSummaryList = NamedListWindow<"frmWXFKhzSelect", &outsourcingSummaryOptions>;
using OutsourcingSummaryQuery = NamedQueryDialog<"frmWXFKhzCXTJ", &outsourcingSummaryQueryOptions>;

// The send-out dialog ("外协单发出") of one line: the order's dates and the send date.
class OutsourcingSendOut : public QDialog
{
    Q_OBJECT
public:
    OutsourcingSendOut(LibraryFrame& frame, const QString& number, int line, QWidget* parent = nullptr);
    // "发出": the line sent on the picked date; true when it was.
    bool SendOutLine();
    bool sent() const { return sent_; }

    QLineEdit* Text1 = nullptr;           // start date
    QLineEdit* Text2 = nullptr;           // end date
    QDateTimeEdit* DTPicker1 = nullptr;   // send date

private:
    LibraryFrame& frame_;
    QString number_;
    int line_ = 0;
    bool sent_ = false;
};

}   // namespace qorv
