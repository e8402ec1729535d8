// The receipts window of one audited work order ("工单结算"): the receipts recorded so far, one
// new receipt at a time (number, date, receiver, amount), and deleting a receipt by a manager.
// A configuration of the money entry window (common/windows/payment/money_entry_window.h).
//
//   qorv::frmGDJS w(frame, "SCD2024050001", "1000", list);   // number and amount receivable
//   qorv::execModal(w);                                       // the list reloads afterwards
//
// OpenWorkOrderReceipts (work_order_entry_points.h) does this with the work order's stored
// amount receivable.
#pragma once

#include "common/windows/payment/money_entry_window.h"

namespace qorv {

class frmGDJS : public MoneyEntryWindow
{
    Q_OBJECT
public:
    frmGDJS(LibraryFrame& frame, const QString& number, const QString& receivable, QWidget* parent = nullptr);

    // "收款": saves the new receipt.
    void SaveReceipt() { SaveEntry(); }
    // "删行": deletes the receipt of the selected row (managers only).
    void DeleteReceipt() { DeleteEntry(); }
    void LoadReceipts() { LoadEntries(); }
};

}   // namespace qorv
