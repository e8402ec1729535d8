#pragma once

// The supplier settlement of the finance library: the settlement list of purchase receipts
// (KF_FrmStockInList, "供应商结算") with its query dialog, the payment window of one receipt
// (frmGYSJS) and the receipt window opened from the list, each a configuration of its family.
//
//   cwglDispatcher().setList<KF_FrmStockInList, KF_FrmStockInQuery>("CWGL_cgfk");
//
// Paying, settling and unsettling run through the payment ledger (common/documents/payment): numbers from
// the month's counter, the receipt's paid and unpaid amounts from the stored payments, a
// settlement as one conditional update.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/windows/stockforms/kf_frm_stock_in.h"
#include "common/windows/payment/money_entry_window.h"
#include "common/forms/doclist/named_lists.h"

namespace qorv::ledgervale {

DocumentListOptions settlementListOptions();
QueryDialogOptions settlementQueryOptions();
MoneyEntryOptions supplierPaymentOptions();
// The receipt window as the settlement opens it: it shows, audits, unaudits and deletes a
// receipt; a new or modified receipt is typed and checked there but never stored.
StockStoreFormKind financeReceiptKind();

class KF_FrmStockInList : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit KF_FrmStockInList(LibraryFrame& frame) : DocumentListWindow(frame, settlementListOptions()) { }

    // "付款": the payment window of the current receipt, refused for one not audited or settled.
    void PayReceipt();
    // "结账" and "反结".
    void SettleReceipt();
    void UnsettleReceipt();

private:
    void changeSettlement(bool settle);
};

using KF_FrmStockInQuery = OptionsQueryDialog<&settlementQueryOptions>;

// The payments of purchase receipt `receiptNo`, payable `payable`.
class frmGYSJS : public MoneyEntryWindow
{
    Q_OBJECT
public:
    frmGYSJS(LibraryFrame& frame, const QString& receiptNo, const QString& payable, QWidget* parent = nullptr)
        : MoneyEntryWindow(frame, supplierPaymentOptions(), receiptNo, payable, parent)
    { }
};

class FinanceStockIn : public KF_FrmStockIn
{
    Q_OBJECT
public:
    explicit FinanceStockIn(LibraryFrame& frame, QWidget* parent = nullptr)
        : KF_FrmStockIn(frame, financeReceiptKind(), parent)
    { }
};

}   // namespace qorv::ledgervale
