#pragma once

// Xs_C_ConsignBill: the delivery note window (bill code 1402), the document entry form
// configured for a document of its own tables (common/documents/delivery/delivery_note.h writes it, each
// write one transaction), and frmBZXX, the window of the standing remark new notes start with.
//
// Header boxes (text group of the bill design; fixed roles, 7 and 13 free): 0 date, 1 number
// (tag: the note's id), 2 customer, 3 department, 4 salesman (tags: their codes), 5 delivery
// address, 6 warehouse (tag: its code), 8 maker, 9 auditor, 10 contact person, 11 contact way,
// 12 sender, 14 carrier (tag: its code), 15 vehicle; the remark under the lines ("Text1"); the
// option pair "现销" / "赊销". Lines by layout key: "001" goods, "002" name, "003" model, "004"
// unit, "005" quantity, "006" unit price with tax, "007" amount, "008" remark, "009" work order.
//
//   Xs_C_ConsignBill form(frame);
//   form.openFromHandOver();                  // "1": a new note; "2": the list's note
//   form.exec();

#include "common/documents/delivery/delivery_note.h"
#include "common/forms/docform/own_document_form.h"
#include "libs/business/delivery_notes/sale_kind_options.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace qorv::ordervale {

class Xs_C_ConsignBill : public DocumentEntryForm
{
    Q_OBJECT
public:
    enum Box {
        DateBox = 0,
        NumberBox = 1,
        CustomerBox = 2,
        DeptBox = 3,
        PersonBox = 4,
        AddressBox = 5,
        WarehouseBox = 6,
        MakerBox = 8,
        CheckerBox = 9,
        ContactBox = 10,
        PhoneBox = 11,
        SenderBox = 12,
        CarrierBox = 14,
        VehicleBox = 15,
    };

    explicit Xs_C_ConsignBill(LibraryFrame& frame, QWidget* parent = nullptr);
    ~Xs_C_ConsignBill() override;

    static DocumentFormOptions noteOptions();

    // The note as the window shows it (boxes, options, remark and the marked lines).
    DeliveryNote shownNote();
    // The print's choice: "打印显示单价金额" (prices printed, chosen at first) or "打印不显单价金额".
    QRadioButton* pricedPrintOption() const { return printOptions_->first; }
    QRadioButton* unpricedPrintOption() const { return printOptions_->second; }
    QRadioButton* cashOption() const { return options_->cash; }
    QRadioButton* creditOption() const { return options_->credit; }

    // The line routines: a changed cell, and the amount or price that follows it.
    bool CheckLineCell(int row, int col) { return checkCell(row, col); }
    void ComputeLineAmount(int row, const QString& key);
    // The customer's department, salesman, delivery address and contacts into the boxes that
    // are empty.
    void FillFromCustomer();

protected:
    QORV_OWN_DOCUMENT_HOOKS;
    bool checkChangedCell(int row, int col, const QString& key, const QString& text) override;
    void headerAccepted(int box) override;
    void boxLookedUp(int box, const QString& code) override;
    void printRequested(bool printNow) override;
    void runFormKey(const QString& key) override;
    void toolbarStateSet(const QString& code) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The lines' goods, each known to xs_v_Material; false after the line message.
    bool goodsKnown();
    SaleKindOptions* options_ = nullptr;
    OptionPair* printOptions_ = nullptr;
};

// frmBZXX (备注信息): the standing remark of delivery notes, read when the window opens, saved
// by "保存(&S)" (the window stays open), left by "取消(&C)".
class frmBZXX : public QDialog
{
    Q_OBJECT
public:
    frmBZXX(LibraryFrame& frame, QWidget* parent = nullptr);

    QPlainTextEdit* text() const { return text_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    // "保存(&S)": true when saved.
    bool Save();

private:
    LibraryFrame& frame_;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}   // namespace qorv::ordervale
