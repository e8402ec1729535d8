#pragma once

// Cg_OrderInput: the purchase order window (bill code 1102), the document entry form
// configured for a document of its own tables with the close and reopen keys and the contract
// terms under its lines.
//
// Header boxes (text group of the bill design; the save writes each into its column): 0 order
// date, 1 number, 2 supplier (tag: its code), 3 buyer (tag: the staff code), 4 delivery place,
// 5 remark, 6 maker, 7 auditor, 8 closer, 9 delivery date, 10 contact, 11 telephone, 12 fax,
// 13 date made. Lines: the layout keys "001" material, "002" name, "003" model, "004" unit,
// "005" quantity, "006" unit price, "007" amount, "008" reason of delay; the grid positions 1
// to 4 hold the line's rate split (rate, price and amount without it, the rate's amount).
//
//   Cg_OrderInput form(frame);
//   form.openFromHandOver();                  // "1": a new order
//   form.exec();
//
// The order is written by its data layer (orders/purchase_order.h), each write one
// transaction that re-reads the stored state; the window checks what the buyer types.

#include "common/forms/docform/own_document_form.h"

#include <functional>

namespace qorv {
class StoredReport;
}

namespace qorv::buyvale {

class Cg_OrderInput : public DocumentEntryForm
{
    Q_OBJECT
public:
    enum Box {
        DateBox = 0,
        NumberBox = 1,
        SupplierBox = 2,
        PersonBox = 3,
        AddressBox = 4,
        RemarkBox = 5,
        MakerBox = 6,
        CheckerBox = 7,
        CloserBox = 8,
        DeliveryBox = 9,
        ContactBox = 10,
        PhoneBox = 11,
        FaxBox = 12,
        MadeBox = 13,
        ContractBox = 21,
    };

    explicit Cg_OrderInput(LibraryFrame& frame, QWidget* parent = nullptr);
    ~Cg_OrderInput() override;

    static DocumentFormOptions orderOptions();
    // The contract terms a new window starts with.
    static QString defaultTerms();

    // The print report of the order as the window shows it (every line).
    StoredReport orderReport();

    // The line routines.
    void RecalcLine(int row, const QString& key);
    bool CheckRow(int row);
    // The supplier's contact, telephone and fax into boxes 10 to 12 (an empty text for a
    // value the supplier lacks); nothing changes for a supplier the table does not hold.
    void FillSupplierContact();

protected:
    QORV_OWN_DOCUMENT_HOOKS;
    DocumentResult closeDocument(qint64 id) override;
    DocumentResult reopenDocument(qint64 id) override;
    bool checkChangedCell(int row, int col, const QString& key, const QString& text) override;
    bool checkLine(int row) override { return CheckRow(row); }
    void printRequested(bool printNow) override;
    // A supplier chosen (looked up, or typed and found): its contact person, telephone and fax.
    void headerAccepted(int box) override;
    void headerLeaving(int box) override;

private:
    bool checkLines();
    QString operatorName() const;
};

}   // namespace qorv::buyvale
