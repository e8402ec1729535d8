#pragma once

// KF_FrmStockIn: the purchase receipt window (bill code 1201), the kind of the stock store for
// receipts from suppliers, made by hand or from a receipt notice.
//
// Header boxes (text group of the bill design): 0 source notice (tag: its id), 1 date,
// 2 number, 3 warehouse, 4 supplier, 5 receipt class, 6 department, 7 person, 8 transfer way,
// 9 carrier, 10 remark, 11 maker, 12 warehouse auditor, 13 costing poster, 14 project,
// 15 business number, 16 old number. Lines: the store's code and flag columns
// (StockStoreForm::CodeColumn) and the layout keys "001" material ... "019".
//
//   KF_FrmStockIn form(frame);
//   form.open({.mode = "1"});                 // a new receipt
//   form.exec();

#include "common/windows/stockforms/stock_store_form.h"

namespace qorv {

class KF_FrmStockIn : public StockStoreForm
{
    Q_OBJECT
public:
    explicit KF_FrmStockIn(LibraryFrame& frame, QWidget* parent = nullptr);
    // The same window under other options of the family (another library's receipt window).
    KF_FrmStockIn(LibraryFrame& frame, const StockFormOptions& options, QWidget* parent = nullptr);
    // The same window as another kind of the receipt (receiptKind() changed by its caller).
    KF_FrmStockIn(LibraryFrame& frame, const StockStoreFormKind& kind, QWidget* parent = nullptr);

    static StockStoreFormKind receiptKind();
    // The options of the receipt window (a sibling window copies and changes them).
    static StockFormOptions receiptOptions();

protected:
    void completeDocument(StockDocument& doc) override;
};

}   // namespace qorv
