#pragma once

// StockStoreForm: the entry window of the documents the stock document store keeps, configured
// by a kind of the store (StockStoreFormKind: the store's policy, the view its lines are shown
// from, the family's options, where its header boxes and line cells are). The other receipt and
// issue, the consignment and opening documents, the sales issue, the product receipt, the
// material receipt, the purchase receipt and the material issue are kinds of it.
//
// Header boxes (text group of the bill design) by default: 0 date, 1 warehouse, 2 number,
// 3 operation kind, 4 number of the business document, 5 receipt or issue class, 6 department,
// 7 person, 8 remark, 9 maker, 10 warehouse auditor, 11 costing poster, 12 project; a code box
// shows the name and keeps the code in its tag (StockFormMap moves them). Lines: grid columns
// 1 area code, 2 batch flag, 3 shelf-life flag, 4 auxiliary unit code, 6 auxiliary-unit flag,
// 9 grade code (left of BeginCol, hidden), and the layout keys "001" material ... "017" grade.
//
//   StockStoreForm form(frame, KF_FrmOtherOut::otherOutKind());
//   form.open({.mode = "1"});                 // a new other issue
//   form.exec();
//
// Save, delete, audit and unaudit are the store's (each one transaction); the window shows the
// stored document and checks what the clerk types.

#include "common/windows/stockforms/stock_entry_form.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/documents/stock/stock_store.h"

#include <QDate>
#include <QHash>
#include <QVector>

#include <functional>
#include <memory>

namespace qorv {
class Connection;
struct StockDocument;
struct StockOutcome;
struct StockPolicy;
struct StockContext;
}   // namespace qorv

namespace qorv {

// Where a receipt made from a notice shows what the notice gives besides the header boxes
// 2 number, 3 warehouse, 4 supplier, 8 transport way and 9 carrier and the cells "001" ... "007"
// and "011" ... "013": the department, person and project boxes (-1: not filled), whether the
// price, amount and expiry cells "008" ... "010" are, and the keys of the auxiliary unit, its
// rates and quantity, the grade and the batch quantity (empty: not filled). The defaults are
// the purchase receipt's.
struct NoticeFillKeys
{
    int deptBox = 6, personBox = 7, projectBox = 14;
    bool prices = true;
    QString assiUnit = QStringLiteral("014"), rate1 = QStringLiteral("015"), assiQuantity = QStringLiteral("016"),
            rate2 = QStringLiteral("017"), grade = QStringLiteral("018"), outGas = QStringLiteral("019");
};

// A cell of the kind's own line columns (StockPolicy::lineColumns, in that order): its layout
// key, the view's column it shows, whether a red document stores it negative.
struct StockExtraCell
{
    QString key;
    const char* field;
    bool signedValue = true;
    bool text = false;           // a text cell, stored as typed (Null when empty), never signed
    bool nullWhenZero = false;   // a number cell whose 0 (or empty) leaves its column unset
};

// A header box of the kind's own: the view's column it shows and the one its tag keeps
// (nullptr: none), and the header columns a save writes from its text and from its tag
// (nullptr: not written; Null while the box is empty). `fixed`: not changed in a modify.
// `date`: a date box, shown as yyyy-MM-dd (emptied when the column is Null) and its text
// column written as the date it reads (a Null date while it reads none).
struct StockExtraBox
{
    int box;
    const char* shown;
    const char* kept = nullptr;
    const char* textColumn = nullptr;
    const char* tagColumn = nullptr;
    bool fixed = false;
    bool date = false;
};

// Where a window of the store keeps what the store saves: the header boxes by index (-1: the
// window has none) and the layout keys of the line cells besides the options' lineKeys (empty:
// none). The defaults are the other receipt's and issue's.
struct StockFormMap
{
    int date = 0, warehouse = 1, number = 2, operType = 3, business = 4, inOutClass = 5, dept = 6, person = 7,
        remark = 8, maker = 9, auditor = 10, poster = 11, project = 12;
    int supplier = -1;                // name shown, code in the tag (SupplierCode)
    bool supplierEmptyText = false;   // an empty supplier box writes '' (else Null)
    int invoice = -1;                 // the source invoice: its number shown, its id in the tag
    int notice = -1;   // the source receipt notice: its number shown (ReceiptNum), its id in the tag (ReceiptID)
    // The name shown, the code in the tag (TransferWayCode, TranCompanyCode).
    int transferWay = -1, carrier = -1;
    QString area = QStringLiteral("005"), batch = QStringLiteral("006"), price = QStringLiteral("008"),
            amount = QStringLiteral("009"), expiry = QStringLiteral("010"), grade = QStringLiteral("017");
    // The code and flag columns left of BeginCol (the options' stockColumns, by default
    // StockStoreForm::CodeColumn), and further code columns shown from the view.
    bool codeColumns = true;
    QVector<StoredCodeField> extraCodes {};
    // The cells of the kind's own line columns.
    QVector<StockExtraCell> extraCells {};
    // The kind's own header boxes.
    QVector<StockExtraBox> extraBoxes {};
};

// Where a kind's documents are kept and how the window stores, deletes, audits and unaudits
// them: the store of Gy_InOutMain for a kind of a store policy (stockKindStore()), or the data
// layer of a kind kept on tables of its own (the opening stock). Empty audit and unaudit: the
// kind has none.
struct StockKindStore
{
    // The kind's view: its id and line-order columns.
    QString idColumn = QStringLiteral("InOutMainID"), lineColumn = QStringLiteral("InOutSubID");
    std::function<StockOutcome(Connection&, StockDocument&, const StockContext&, const QDate& loginDate)> save;
    std::function<StockOutcome(Connection&, qint64 id)> remove;
    std::function<StockOutcome(Connection&, qint64 id, const StockContext&)> audit, unaudit;
    // The refusal of a change of the stored document; `operType`: the operation type shown.
    std::function<QString(Connection&, qint64 id, const QString& operType)> changeRefusal;
    // The stored state a change is compared with; empty: none is compared.
    std::function<QByteArray(Connection&, qint64 id)> storedVersion;
    // Read at each toolbar state: keeps new, modify and delete off while it says so.
    std::function<bool(Connection&)> entryClosed;
    // How a line whose required cell is empty is refused.
    StockLineWords words;
    // Its layout rules only ask a shown cell to be filled (a 0 passes).
    bool filledCellsOnly = false;
    // A stored line of no quantity still shows its plan amount.
    bool planAmountWithoutQuantity = false;
};

// The store of Gy_InOutMain for the kind of `policy`, which must outlive it.
StockKindStore stockKindStore(const StockPolicy& policy);

// A plan amount as a line filled from its source document shows it: in `amountDecimals` with no
// digit forced before the point (0.5 reads ".50").
QString sourcePlanAmountText(double amount, int amountDecimals);

// What a window of the store's kind is made of besides the family's options.
struct StockStoreFormKind
{
    const StockPolicy* policy = nullptr;   // null for a kind on its own tables
    StockKindStore store;                  // no save: the store of `policy`
    QString view;                          // its lines with the header ("KF_V_OtherIn")
    StockFormOptions options;
    StockFormMap map;
    // The line cells shown from the view (empty: the other receipt's or issue's).
    std::span<const StoredLineField> lineFields;
    // A kind made from a receipt notice (map.notice): what the notice accepted in its box fills
    // while a document is entered or modified.
    std::optional<NoticeFillKeys> noticeFill;
    // What the fill takes from each notice line (the purchase receipt's by default).
    NoticeLineRule noticeLines;
    // The bill code whose numbering rule completes a short notice number typed into the notice
    // box when it is left (red documents too); empty: taken as typed.
    QString noticeNumberRule;
    // The line rules (empty cell lists: the store's own defaults for a receipt or an issue).
    StockLineRules rules;
    // A new document's operation type (the operType box) and receipt class (by its name, the
    // inOutClass box); empty: none.
    QString newOperType;
    QString newInOutClassName;
    // Once the notice box holds a notice, a filled cell of this grid column is not edited (-1: none).
    int noticeLockedColumn = -1;
    // A document copied from the source named in this header box (its text not empty) takes no
    // new line by a double click on a line without material: refused with "此单据为复制单据，不能再增加分录!"
    // (-1: none).
    int copiedFromBox = -1;
    // The operation-kind guard of a delete runs before its question (the document's state after it).
    bool operationKindBeforeDelete = false;
    // An emptied notice box starts a new document; an emptied warehouse box empties the number.
    bool emptyNoticeRestarts = false;
    // The cell that shows the material's shelf-life flag as "True" or "False" (empty: none).
    QString shelfLifeTextKey;
    // The procedure a warehouse accepted in an enabled box is put to (its refusal said and the
    // box given back), and the number then previewed with neither period nor warehouse; empty:
    // none, the number of the login's period and the warehouse.
    QString warehouseProcedure;
    // A warehouse accepted, and a stored document shown, show or hide the plan columns by the
    // warehouse's price mode (an accepted plan-priced one also refreshes the plan prices); false:
    // the layout's columns stay as they are.
    bool planColumnsByWarehouse = true;
    // A document made from a notice keeps its supplier in a modify.
    bool noticeFixesSupplier = false;
    // The notice box stays open in a modify: another notice accepted there fills the lines as for
    // a new document, and the document keeps its number. False: a stored document keeps its notice.
    bool noticeOpenInModify = false;
    // The print template of every document of the kind (empty: that of the warehouse's price mode).
    QString printTemplate;
};

class StockStoreForm : public StockEntryForm
{
    Q_OBJECT
public:
    enum CodeColumn {
        AreaCode = 1,
        BatchFlag = 2,
        ShelfLifeFlag = 3,
        AssiUnitCode = 4,
        AssiUnitFlag = 6,
        GradeCode = 9
    };
    enum Box {
        DateBox = 0,
        WarehouseBox = 1,
        NumberBox = 2,
        OperTypeBox = 3,
        BusinessBox = 4,
        ClassBox = 5,
        DeptBox = 6,
        PersonBox = 7,
        RemarkBox = 8,
        MakerBox = 9,
        AuditorBox = 10,
        PosterBox = 11,
        ProjectBox = 12,
    };

    StockStoreForm(LibraryFrame& frame, const StockStoreFormKind& kind, QWidget* parent = nullptr);
    ~StockStoreForm() override;

    // The family's options every kind of the store shares, its boxes where `map` has them.
    static StockFormOptions storeOptions(const QString& billCode, bool receipt, const StockFormMap& map = {});
    // A kind of `policy` shown from `view` with the store's options on `map`: its rights
    // "<rights>_edit" and "<rights>_check", its list the view's documents.
    static StockStoreFormKind storeKind(const StockPolicy& policy, const QString& view, const StockFormMap& map,
                                        std::span<const StoredLineField> lineFields, const QString& rights);
    // The line rules of a receipt and of an issue on the keys of `options` and `map` (a kind
    // adapts them to its own); those of a kind that names none.
    static StockLineRules receiptRules(const StockFormOptions& options, const StockFormMap& map);
    static StockLineRules issueRules(const StockFormOptions& options, const StockFormMap& map);
    static StockLineRules defaultRules(bool receipt, const StockFormOptions& options, const StockFormMap& map);

    // The document the header boxes and lines hold, as the store saves it.
    StockDocument documentFromForm();

protected:
    QORV_STOCK_DOCUMENT_HOOKS;
    void lockBoxesForModify() override;
    QByteArray storedVersion(qint64 id) override;
    DocumentResult auditDocument(qint64 id) override;
    DocumentResult unauditDocument(qint64 id) override;
    QString deleteRefusal(qint64 id) override;
    QString deleteGuard(qint64 id) override;
    void headerAccepted(int box) override;
    void headerLeaving(int box) override;
    void headerChanged(int box) override;
    void narrowBoxLookup(int box, HeaderLookup& ask) override;
    void adjustBoxCheck(int box, QString& sql, QHash<QChar, QVariant>& markers) override;
    void toolbarStateSet(const QString& code) override;
    QString printTemplate() const override;
    // Completes the document the boxes and lines give before the store gets it (the kind's
    // own header columns that no box shows). Default: nothing.
    virtual void completeDocument(StockDocument& doc) { Q_UNUSED(doc); }

    const StockStoreFormKind& kind() const { return kind_; }
    // What the store's operations take from the login and the window; the layout's rules of
    // each line go with it, for the save to test them in its order.
    StockContext context();
    // The plan price and amount columns shown for a warehouse of plan prices, else hidden.
    void showPlanColumns(const QString& priceMode);

private:
    bool receipt() const;
    bool cellEditable(int row, int col);
    bool copiedLineRefused();
    void noticeAccepted();
    void refreshPlanPrices();
    void hideExpiryWhereNotShown();
    bool warehouseTaken();

    StockStoreFormKind kind_;
    QString lastWarehouse_;
    bool doubleClicked_ = false;        // a double click on the grid is being handled
    bool doubleClickRefused_ = false;   // ... and opens no editor (a copied document's new line)
};

}   // namespace qorv
