#pragma once

// KF_FrmSellOut: the finished-goods issue (bill code 1205) as the stock document store keeps it
// (common/documents/shipping/finished_goods_issue.h), in the store's entry form.
//
// Header boxes: 0 source delivery note (its number shown, its id in the tag), 1 warehouse,
// 2 number, 3 customer, 4 date, 5 issue class, 6 department, 7 transfer way, 8 carrier (these
// show the name and keep the code in the tag), 9 bus number, 10 remark, 11 maker, 12 auditor,
// 13 poster, 14 person, 15 the earlier issue's number. Lines: "001" product, "002" name,
// "003" model, "004" unit, "005" area, "006" work order (the line's batch), "007" quantity the
// note asked for, "008" price, "009" amount, "010" expiry (hidden), "011" quantity issued,
// "012" plan price, "013" plan amount, "014" auxiliary unit, "015" numerator, "016" auxiliary
// quantity, "017" denominator, "018" grade, "019" net weight, "020" chroma (per cent).
//
//   KF_FrmSellOut form(frame);
//   form.open({.mode = "1"});                 // a new issue; box 0 fills it from a delivery note
//   form.exec();
//
// Save, delete, audit and unaudit are the store's (each one transaction); the audit also raises
// the note's issued quantity, capped by what its lines still lack. The key "creat" makes a new
// finished-product receipt from the saved issue shown.

#include "common/windows/stockforms/stock_store_form.h"

#include <functional>

namespace qorv {

// How "creat" opens the finished-product receipt made from the issue shown (modal, new and
// unsaved): the warehouse library that holds the receipt's window registers it.
using ReceiptFromIssueOpener = std::function<void(LibraryFrame&, qint64 issueId, bool red, QWidget* parent)>;
void registerReceiptFromIssue(ReceiptFromIssueOpener open);

class KF_FrmSellOut : public StockStoreForm
{
    Q_OBJECT
public:
    enum Box {
        NoteBox = 0,
        WarehouseBox = 1,
        NumberBox = 2,
        CustomerBox = 3,
        DateBox = 4,
        ClassBox = 5,
        DeptBox = 6,
        TransferWayBox = 7,
        CarrierBox = 8,
        BusNumBox = 9,
        RemarkBox = 10,
        MakerBox = 11,
        AuditorBox = 12,
        PosterBox = 13,
        PersonBox = 14,
        OldBillBox = 15,
    };

    explicit KF_FrmSellOut(LibraryFrame& frame, QWidget* parent = nullptr);
    static StockStoreFormKind sellOutKind();

    // The header and the lines of the delivery note in box 0 (its id in the tag): every line
    // with a quantity still open, that quantity in the stock unit as due and issued.
    void FillFromDeliveryNote();

    // "creat": a new finished-product receipt made from the saved issue shown.
    void CreateProductReceipt();

protected:
    void headerAccepted(int box) override;
    void completeDocument(StockDocument& doc) override;
    void lockBoxesForModify() override;
    void runFormKey(const QString& key) override;
    void toolbarStateSet(const QString& code) override;
};

}   // namespace qorv
