#pragma once

// The material receipt (bill code 1212) as the store keeps it, in its two windows:
// KF_FrmMateIn, the warehouse's entry of materials received against a purchase invoice, and
// Balance_KF_MateIn, the same receipt as the settlement opens it from its list (design code
// 1214, no invoice box; its save leaves the invoice as it is).
//
// KF_FrmMateIn header boxes: 0 invoice (number shown, id in the tag), 1 date, 2 number,
// 3 warehouse, 4 supplier, 5 receipt class, 6 department, 7 person, 8 remark, 9 maker,
// 10 auditor, 11 poster. Balance_KF_MateIn: 0 date, 1 number, 2 warehouse, 3 supplier,
// 4 receipt class, 5 department, 6 person, 7 remark, 8 maker, 9 auditor, 10 poster, 11 project.
// Lines of both: "001" material, "002" name, "003" model, "004" unit, "005" quantity,
// "006" plan price, "007" price, "008" plan amount, "009" amount.
//
//   KF_FrmMateIn form(frame);
//   form.open({.mode = "1"});       // a new receipt; the invoice box fills supplier and lines
//   form.exec();

#include "common/windows/stockforms/stock_store_form.h"

namespace qorv {

class MaterialReceiptForm : public StockStoreForm
{
    Q_OBJECT
public:
    MaterialReceiptForm(LibraryFrame& frame, const StockStoreFormKind& kind, QWidget* parent = nullptr);

    // The family's options of the receipt's windows: its boxes in `map`.
    static StockStoreFormKind receiptKind(const StockPolicy& policy, const QString& designCode,
                                          const StockFormMap& map);

protected:
    void fillNewDocument() override;
    void headerAccepted(int box) override;
    DocumentResult saveDocument() override;

private:
    // The supplier and the lines of the invoice just accepted in the invoice box.
    void fillFromInvoice();
    void setMaterialTyping(bool on);
};

class KF_FrmMateIn : public MaterialReceiptForm
{
    Q_OBJECT
public:
    explicit KF_FrmMateIn(LibraryFrame& frame, QWidget* parent = nullptr);
    static StockStoreFormKind mateInKind();
};

class Balance_KF_MateIn : public MaterialReceiptForm
{
    Q_OBJECT
public:
    explicit Balance_KF_MateIn(LibraryFrame& frame, QWidget* parent = nullptr);
    static StockStoreFormKind balanceMateInKind();
};

}   // namespace qorv
