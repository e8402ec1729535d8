#pragma once

// Cg_GoodsInput (receipt notice, bill code 1104) and Cg_GoodsOutput (return notice, 1105): one
// notice window, the document entry form configured by a NoticeForm that holds what the two
// differ in (bill code, rights, the header boxes' indexes, the line columns, the source box
// and the data layer's kind). The notice is written by its data layer
// (notices/notice_store.h), each write one transaction; a notice made from a source fills its
// lines from the source's open lines when the source box takes a number.
//
//   auto* w = new Cg_NoticeInput(frame, NoticeForm::receipt());
//   w->openFromHandOver();                   // "1": a new notice; "2": a list's notice
//
// The lists open them through openNoticeForm() (notices/notice_forms.h).

#include "common/forms/docform/own_document_form.h"
#include "libs/purchasing/notices/notice_store.h"

#include <QHash>
#include <QPair>

#include <functional>

namespace qorv::buyvale {

struct NoticeForm
{
    QString objectName;    // "Cg_GoodsInput" / "Cg_GoodsOutput"
    QString rightPrefix;   // "Cg_sllr" / "Cg_thlr"
    const NoticeKind* kind = nullptr;
    // Header boxes (-1: the window has none).
    int date = 0, number = 1, source = -1, plan = -1, order = -1, supplier = -1, purType = -1, dept = -1, person = -1,
        wh = -1, inOutClass = -1, transferWay = -1, tranCompany = -1, remark = -1, reason = -1, maker = -1,
        checker = -1, poster = -1, contract = -1, project = -1, consign = -1, unload = -1, car = -1;
    // Line columns by layout key (empty: none). Every notice keeps its batch, quantity, price and
    // amount in the cells 005 to 008.
    QString batchKey = QStringLiteral("005"), quantityKey = QStringLiteral("006"), priceKey = QStringLiteral("007"),
            amountKey = QStringLiteral("008");
    QString expiryKey, vehicleKey, assiUnitKey, conv1Key, assiQtyKey, conv2Key, weighedKey;
    // The number cells of a stored line that show 0 as an empty cell; every other number of a
    // stored line shows its text, 0 included ("0" for a rate of a line without auxiliary unit).
    QStringList zeroShownEmpty = {QStringLiteral("006"), QStringLiteral("007"), QStringLiteral("008")};
    int lastBox = 0;
    // Enter moves on from a header box below this tab position.
    int enterLimit = 0;
    // Insert and Delete add and remove a line from whatever control has the focus (else only
    // while the line grid has it).
    bool lineKeysEverywhere = false;
    // The refusal of an auxiliary unit the line's material has no conversion for.
    QString unknownUnitText;
    // A batch typed on a line whose material is not kept by batch is removed (return notices).
    bool batchOnlyWhenKept = false;
    // The return notice's line rules: an auxiliary unit brings its code alone (the line's rates
    // stay), the amount follows a quantity from the auxiliary quantity unrounded, and an
    // auxiliary quantity refused for want of a unit stays as typed.
    bool returnLineRules = false;
    // The line's inspection kind as text, written with the material (empty: none).
    QString inspectionKey;
    // The inspection's result and the grade, shown only (empty: none).
    QString resultKey, gradeKey;
    // Boxes whose short number is completed on leaving by the numbering rule of a bill code.
    QVector<QPair<int, QString>> completedNumbers;
    // The order box's lookup lists the orders of the supplier box's supplier.
    bool orderLookupBySupplier = false;
    // What emptying the material empties: cells by layout key, and the hidden positions.
    QStringList clearedWithMaterial;
    QVector<int> positionsClearedWithMaterial;

    static const NoticeForm& receipt();
    static const NoticeForm& returned();
};

class Cg_NoticeInput : public DocumentEntryForm
{
    Q_OBJECT
public:
    Cg_NoticeInput(LibraryFrame& frame, const NoticeForm& form, QWidget* parent = nullptr);
    ~Cg_NoticeInput() override;

    const NoticeForm& form() const { return form_; }
    // The notice as the window shows it (boxes and marked lines).
    Notice shownNotice();
    // The documents a notice is filled from (a return notice from a receipt notice).
    enum class Source { None, Plan, Order, ReceiptNotice };
    // Fills boxes and lines from source document `id` as a new notice.
    void fillFromSource(Source source, qint64 id);

protected:
    QORV_OWN_DOCUMENT_HOOKS;
    QString deleteRefusal(qint64 id) override;
    bool checkChangedCell(int row, int col, const QString& key, const QString& text) override;
    bool checkLine(int row) override;
    void headerAccepted(int box) override;
    void headerLeaving(int box) override;
    void adjustBoxCheck(int box, QString& sql, QHash<QChar, QVariant>& markers) override;
    void narrowBoxLookup(int box, HeaderLookup& ask) override;
    void printRequested(bool printNow) override;
    void toolbarStateSet(const QString& code) override;

private:
    static DocumentFormOptions optionsOf(LibraryFrame& frame, const NoticeForm& form);
    void showLine(int row, const NoticeLine& l);
    // The material's code, names and batch flag as stored for it.
    void showMaterial(int row, const QString& material);
    // A number cell of `key` (none: nothing) as the number is stored or its source holds it
    // (2.5 as "2.5", 10 as "10", 0 as "0"); with `zeroEmpty` a 0 shows an empty cell.
    void showNumber(int row, const QString& key, double v, bool zeroEmpty = false);
    // The line's auxiliary unit: its code, name and rates, none and 0 as they are.
    void showUnit(int row, const NoticeLine& l);
    // Line `row` filled from a line of `source`: the material's own check first, then the
    // cells the source gives.
    void fillLine(int row, const NoticeLine& l, Source source);
    // Whether cell (row, col) may be edited as far as the weighing box goes.
    bool weighingBoxOpen(int row, int col);
    // The receipt class box from the chosen purchase type's class.
    void purTypeChosen();
    // Quantity, price, amount and auxiliary quantity of the line kept in step after the cell of
    // `key` was accepted (a price or an amount needs a quantity).
    void computeLine(int row, const QString& key);
    // The quantity from the auxiliary quantity through the rates, after a rate or the
    // auxiliary quantity changed.
    void quantityFromAuxiliary(int row);
    // The expiry date cell: a batch first, a date, not before the receipt date.
    bool checkExpiry(int row, const QString& v);
    // Weighed lines keep their material and quantities in a change: those columns and the order
    // box are locked while the shown notice has such lines, and opened again (as the layout
    // gives them) for another notice.
    void lockWeighedLines(bool weighed);
    const NoticeForm& form_;
    QHash<int, bool> layoutEdit_;   // the layout's own Edit flags of the columns locked for weighing
    bool notCheck_ = false;         // the shown notice's exemption from inspection, as stored
};

}   // namespace qorv::buyvale
