#pragma once

// Xs_Q_QuitWare: the sales return window (bill code 1403), the document entry form configured
// for a document of its own tables (common/documents/delivery/sales_return.h writes it, each write one
// transaction).
//
// Header boxes (text group of the bill design; fixed roles): 0 date, 1 number (tag: the
// return's id), 2 source delivery note (tag: its id), 3 sale type, 4 customer, 5 department,
// 6 salesman, 7 currency (tags: their codes), 8 exchange rate (tag: the currency's conversion
// flag), 9 fetcher, 10 warehouse (tag: its code), 11 remark, 12 maker, 13 auditor, 14 final
// customer, 15 transport way, 16 carrier (tags: their codes); the option pair "现销" / "赊销".
// Lines by layout key: "001" goods, "002" name, "003" model, "004" unit, "005" returnable
// quantity, "006" return quantity, "007" price with tax, "008" tax, "009" total, "010" net
// amount, "011" remark, "012" tax rate, "013" price without tax, "014"/"018" auxiliary unit
// name and code, "015" auxiliary quantity, "016"/"017" conversion rates, and hidden "019" the
// delivery note line the return line is made from, "020" the reference cost.
//
//   Xs_Q_QuitWare form(frame);
//   form.openFromHandOver();                  // "1": a new return; "2": the list's return
//   form.exec();

#include "common/documents/delivery/return_amounts.h"
#include "common/documents/delivery/sales_return.h"
#include "common/forms/docform/own_document_form.h"
#include "libs/business/delivery_notes/sale_kind_options.h"

class QRadioButton;

namespace qorv::ordervale {

class Xs_Q_QuitWare : public DocumentEntryForm
{
    Q_OBJECT
public:
    enum Box {
        DateBox = 0,
        NumberBox = 1,
        SourceBox = 2,
        SellTypeBox = 3,
        CustomerBox = 4,
        DeptBox = 5,
        PersonBox = 6,
        CurrencyBox = 7,
        RateBox = 8,
        FetcherBox = 9,
        WarehouseBox = 10,
        RemarkBox = 11,
        MakerBox = 12,
        CheckerBox = 13,
        FinalCustomerBox = 14,
        TransferWayBox = 15,
        CarrierBox = 16,
    };

    explicit Xs_Q_QuitWare(LibraryFrame& frame, QWidget* parent = nullptr);
    ~Xs_Q_QuitWare() override;

    static DocumentFormOptions returnOptions();

    // The return as the window shows it (boxes, options and the marked lines).
    SalesReturn shownReturn();
    QRadioButton* cashOption() const { return options_->cash; }
    QRadioButton* creditOption() const { return options_->credit; }

    // A changed cell checked and the line's values that follow it recomputed.
    bool CheckLineCell(int row, int col) { return checkCell(row, col); }
    // The header and the lines still to return of the delivery note named in box 2; false,
    // after its message, when the note may not be returned against.
    bool LoadLinesFromNote();

protected:
    QORV_OWN_DOCUMENT_HOOKS;
    bool checkChangedCell(int row, int col, const QString& key, const QString& text) override;
    void headerAccepted(int box) override;
    void headerLeaving(int box) override;
    void toolbarStateSet(const QString& code) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The line's values as a return line's amounts, and back into its cells as they are shown.
    void readAmounts(int row, ReturnAmounts& a) const;
    void writeAmounts(int row, const ReturnAmounts& a);
    // Lines taken from a note (their goods locked, no line started under them, the sale kind
    // the note's) or the clerk's.
    void setLinesFromNote(bool fromNote);
    void appendNoteLine(const Row& noteLine, double open);
    // A line taken from the note carries the note's remark.
    void takeNoteRemark(int row, const Row& noteLine);
    // The line filled from goods typed into "001": against the note named in box 2, or from
    // the goods themselves; the refusal, empty when taken.
    QString goodsOfNote(int row, int col, const QString& typed);
    QString goodsTyped(int row, int col, const QString& typed);
    // The rates and code of an auxiliary unit of the line's goods typed into "014".
    QString auxUnitTyped(int row, const QString& typed);
    bool linesFromNote_ = false;
    SaleKindOptions* options_ = nullptr;
};

}   // namespace qorv::ordervale
