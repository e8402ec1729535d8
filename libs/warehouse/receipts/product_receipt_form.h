#pragma once

// KF_FrmProductIn, the finished-product receipt's entry window (bill code 1202): a
// configuration of the stock document store's entry form with the receipt's kind.
//
// Header boxes: 0 date, 1 warehouse, 2 number, 3 department, 4 production date, 5 receipt
// class, 6 remark, 7 maker, 8 auditor, 9 costing poster, 10 the source inspection request (its
// number shown and stored, its id in the tag), 11 person, 12 old document number. Lines: the
// code and flag columns 1-9 left of BeginCol and the layout keys "001" material ... "006" work
// order (the batch) ... "017" grade, "018" volume, "019" PH, "020" proportion.
//
// Accepting a request number in box 10 fills the receipt from the request: its department,
// production date, person and remark, and a line for each request line still open (the lines
// typed before are replaced). A work order typed into "006" fills in the product made under it
// and the work order's unit price; a volume typed into "018" gives the quantity
// "018" x PH "019" x proportion "020" / 100.
//
// Opened in mode "4" with a finished-goods issue's id, it starts a new receipt made from the
// issue (its header and the lines receipts have not yet taken, of the issue's colour); box 10,
// captioned "发货单号", then takes a delivery note, whose lines replace the receipt's. The save
// keeps the issue's id and number; the audit counts the receipt against the issue's lines.
//
//   KF_FrmProductIn form(frame);
//   form.open({.mode = "1"});                 // a new receipt
//   form.exec();
//   // from the finished-product receipt list (plugged into it by addProductReceiptForm):
//   qorv::stockvale::openProductReceiptFromList(frame, opening, listWindow);

#include "common/windows/stockforms/stock_store_form.h"
#include "common/forms/doclist/document_list_window.h"
#include "common/documents/stock/stock_store.h"

namespace qorv {
class SectionDispatcher;
}

namespace qorv::stockvale {

class KF_FrmProductIn : public StockStoreForm
{
    Q_OBJECT
public:
    enum ReceiptBox { ProduceDateBox = 4, RequestBox = 10, ReceiptPersonBox = 11, OldNumberBox = 12 };

    explicit KF_FrmProductIn(LibraryFrame& frame, QWidget* parent = nullptr);
    static StockStoreFormKind productReceiptKind();

protected:
    void headerAccepted(int box) override;
    bool checkChangedCell(int row, int col, const QString& key, const QString& text) override;
    void openOtherMode(const DocumentOpening& opening) override;
    void completeDocument(StockDocument& doc) override;
    void narrowBoxLookup(int box, HeaderLookup& ask) override;
    void adjustBoxCheck(int box, QString& sql, QHash<QChar, QVariant>& markers) override;

private:
    void fillFromRequest(const QString& number);
    void buildFromIssue(qint64 issueId);
    void fillFromDeliveryNote(qint64 noteId);
    // Header box `box` shows `code` (its tag) by the name `name` reads for it (none for an
    // empty code).
    using CodedName = QString (*)(Connection& conn, const QString& code);
    void showCoded(int box, const QString& code, CodedName name);
    // The grid's lines become `lines` (the rows below them emptied).
    void showLines(const QVector<StockLine>& rows);

    qint64 issueId_ = 0;
    QString issueNumber_;
};

// The receipt made from finished-goods issue `issueId` (open mode "4"): a new, unsaved receipt
// of the issue's header and lines, shown modally; true when it was saved.
bool openProductReceiptFromIssue(LibraryFrame& frame, qint64 issueId, QWidget* parent);

// The receipt list's opening of the entry window (new, or a listed receipt paging through the
// list's condition), modal; true when the window changed stored receipts.
bool openProductReceiptFromList(LibraryFrame& frame, const ListOpening& opening, QWidget* parent);

// The key "Kf_ProductIn" served by this window; the finished-product receipt list's entry
// window and kind (registerReceiptEntry).
void addProductReceiptForm(SectionDispatcher& dispatcher);

}   // namespace qorv::stockvale
