/*
 * Fills in the hooks of the document entry form for delivery notes: a stored note is read from a
 * view into boxes and lines, edited cell by cell, gathered again and handed to the delivery
 * store's routines for writing. A static set of options configures the base class first. A changed
 * cell goes through checkChangedCell, which fills the cells that depend on it and then has
 * ComputeLineAmount derive the amount or the price. Saving checks the lines before it builds the
 * note from what the window shows, while printing reads the stored note again by its id. The
 * remark dialog edits the text new notes start with.
 */
#include "libs/business/delivery_notes/xs_c_consign_bill.h"
#include "libs/business/delivery_notes/delivery_note_rows.h"
#include "common/documents/values/line_prefix.h"

#include "common/forms/controls/ftextbox.h"
#include "libs/business/delivery_notes/sale_header_goods.h"

#include "common/windows/shipping/delivery_desk.h"

#include "common/forms/docform/line_amounts.h"
#include "common/forms/docform/state_answer.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/plain_save_answer.h"
#include "common/forms/lookup/lookup_service.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

namespace qorv::ordervale {

namespace {

using X = Xs_C_ConsignBill;

// The header boxes filled from a stored note (YW_V_ConsignBill).
const StoredHeaderField kHeaderFields[] = {
    {X::DateBox, "ConsignDate", nullptr, StoredHeaderField::DateOrEmpty},
    {X::NumberBox, "ConsignCode", "ConsignBillMainID"},
    {X::CustomerBox, "cusname", "cuscode"},
    {X::DeptBox, "deptname", "DeptCode"},
    {X::PersonBox, "PersonName", "PersonCode"},
    {X::AddressBox, "ConsignAddress"},
    {X::WarehouseBox, "WhName", "storagecode"},
    {X::MakerBox, "maker", nullptr, StoredHeaderField::Person},
    {X::CheckerBox, "Checker", nullptr, StoredHeaderField::Person},
    {X::ContactBox, "lxPerson"},
    {X::PhoneBox, "lxTyope"},
    {X::SenderBox, "SendPerson"},
    {X::CarrierBox, "TranCompanyname", "TranCompanyCode"},
    {X::VehicleBox, "VehicleNum"},
};

// Pairs each layout key with the view column that fills it. shownNote and checkChangedCell address
// the cells by the same keys, so a key changed here has to change there too: "009" shows scdh here
// and is also the cell whose change looks up a work order.
const StoredLineField kLineFields[] = {
    {"001", "wareCode", StoredLineField::Always},   {"002", "mname", StoredLineField::Always},
    {"003", "model", StoredLineField::Always},      {"004", "saleunitname", StoredLineField::Always},
    {"005", "quantity", StoredLineField::Always},   {"006", "taxUnitPrice", StoredLineField::Always},
    {"007", "wholeMoney", StoredLineField::Always}, {"008", "lineremark", StoredLineField::Always},
    {"009", "scdh", StoredLineField::Always},
};

}   // namespace

// Static because the constructor passes its result to the base class, at a time when no member of
// this form exists yet.
DocumentFormOptions Xs_C_ConsignBill::noteOptions()
{
    DocumentFormOptions o = ownDocumentOptions(deliveryNoteBillCode, {MakerBox, CheckerBox, DateBox, NumberBox});
    o.storedTables = &deliveryNoteTables();
    o.editRightKey = QStringLiteral("ywgl_fhEDIT");
    o.checkRightKey = QStringLiteral("ywgl_fhCheck");
    // The function tree's opening pages through the delivery notes of the login date.
    o.entryIdQuery = QStringLiteral("SELECT ConsignBillMainID FROM Xs_ConsignBillMain WHERE ConsignDate = ? "
                                    "AND BillType = 0 ORDER BY ConsignBillMainID");
    // Supplies the single placeholder of entryIdQuery; another question mark there needs another
    // entry here, in the same order.
    o.entryIdValues = {DocumentFormOptions::EntryValue::LoginDate};
    // The view yields a row for each line of a note, so without DISTINCT a note of three lines
    // would be listed three times. %1 takes the list's condition.
    o.listIdQuery = QStringLiteral("SELECT DISTINCT a.ConsignBillMainID FROM YW_V_ConsignBill a WHERE %1 "
                                   "ORDER BY a.ConsignBillMainID");
    o.enterLimit = 18;
    // Insert and Delete add and remove a line from whatever control has the focus.
    o.insertEverywhere = o.deleteEverywhere = true;
    o.notesHeight = 700;
    o.notesColumn = {-1, QStringLiteral("Xs_ConsignBillMain"), QStringLiteral("Remark")};
    // The lines are the customer's: none is typed before a customer is chosen.
    o.linesAfterBox = CustomerBox;
    o.linesAfterBoxMissing = QStringLiteral("请先选择一个客户!");
    o.linesAfterBoxIcon = kIconInformation;
    // The key "bzxx" ties three places together: this entry, toolbarStateSet, which keeps its
    // action enabled, and runFormKey, which opens the dialog for it.
    o.formKeys = {{QStringLiteral("bzxx"), QStringLiteral("备注"), QStringLiteral("备注信息")}};
    // After the audit keys, before the paging keys.
    o.formKeysBefore = QStringLiteral("first");
    o.keyCaptions = {{QStringLiteral("dy"), QStringLiteral("打印1")}};
    // Notes are deleted from the list; page setup has no action here.
    o.hiddenKeys = {QStringLiteral("sz"), QStringLiteral("sc")};
    o.deleteFailed = QStringLiteral("单据删除过程中出现未知错误,程序自动恢复保存前状态!");
    o.saveFailed = QStringLiteral("保存过程中出现未知错误,程序自动恢复保存前状态!");
    o.auditDoneText = QStringLiteral("审核完毕!");
    o.unauditDoneText = QStringLiteral("弃审完毕!");
    return o;
}

Xs_C_ConsignBill::Xs_C_ConsignBill(LibraryFrame& frame, QWidget* parent)
    : DocumentEntryForm(frame, noteOptions(), parent)
{
    setObjectName(QStringLiteral("Xs_C_ConsignBill"));
    options_ = new SaleKindOptions(&headerArea());
    printOptions_ =
        new OptionPair(&headerArea(), QStringLiteral("Frame1"), {"Option4", QStringLiteral("打印显示单价金额")},
                       {"Option3", QStringLiteral("打印不显单价金额")}, 140);
    // A cell's lookup tells the work-order pick list to hand its choice back as the lookup's
    // result (without it the pick list closes on a choice and the cell stays empty).
    lines().hooks.lookup = [this](int, int col, const QString& typed, QString& code, QString& name) {
        const LayoutColumn& c = lines().layout().column(col);
        // Has to be set before the lookup is shown, since the pick list reads it while it runs. It
        // is set for a lookup from any column, not just the work order's.
        this->frame().handOver().workOrderPickMode = 2;
        const LookupResult r = lookupService().show(c.HelpType, c.HelpCode, typed);
        // Code and name are handed back even when nothing was chosen; the returned flag tells the
        // caller whether they count.
        code = r.code;
        name = r.name;
        return r.chosen();
    };
}

void Xs_C_ConsignBill::boxLookedUp(int box, const QString& code)
{
    // The carrier's lookup, whether or not it chose one, puts the phone of the carrier the box
    // then holds into the vehicle box; a carrier typed brings no phone.
    HeaderBoxPanel& h = header();
    if (box != CarrierBox || !h.hasBox(VehicleBox))
        return;
    // An empty code means the lookup brought no carrier, so the one already in the box's tag is
    // used.
    const QString carrier = (code.isEmpty() ? h.tag(CarrierBox) : code).trimmed();
    // Without a phone result the vehicle box keeps its text; with one, whatever stood there is
    // replaced.
    if (const std::optional<QString> phone = carrierPhone(connection(), carrier))
        h.setText(VehicleBox, phone->trimmed());
}

Xs_C_ConsignBill::~Xs_C_ConsignBill() = default;

void Xs_C_ConsignBill::resizeEvent(QResizeEvent* event)
{
    // The base class handles the new size first, and the two option groups are placed afterwards.
    DocumentEntryForm::resizeEvent(event);
    options_->placeAtRight();
    printOptions_->placeAtRight(1);
}

// ------------------------------------------------------------------ a stored note

bool Xs_C_ConsignBill::showDocument(qint64 id)
{
    const RecordSet rs = showStoredHeader(
        loadOwnDocument(connection(), deliveryNoteTables(), QStringLiteral("YW_V_ConsignBill"), id), kHeaderFields);
    // An id without rows ends here, before the options, the remark or any line is touched.
    if (rs.isEmpty())
        return false;
    // The header values are repeated on the view's rows, so the first row is enough for the sale
    // kind and the remark; the loop below then adds one grid line per row.
    const Row first = rs.first();
    options_->showStored(first.toInt("ConsignFlag"));
    notesBox()->setPlainText(first.string("Remark").trimmed());
    for (const Row& r : rs)
        appendStoredLine(r, {}, kLineFields, false);
    return true;
}

// The standing remark is copied into the note's own remark box, so a later edit there changes this
// note alone, and a standing remark saved while the note is open does not reach it.
void Xs_C_ConsignBill::fillNewDocument()
{
    showNewNumberAndDate(*this, DateBox);
    options_->cash->setChecked(true);
    notesBox()->setPlainText(standingRemark(connection()));
}

void Xs_C_ConsignBill::lockBoxesForModify()
{
    HeaderBoxPanel& h = header();
    // The salesman follows the customer of a stored note.
    if (h.hasBox(PersonBox) && h.hasBox(CustomerBox) && !h.text(CustomerBox).trimmed().isEmpty())
        h.box(PersonBox)->setEnabled(false);
}

void Xs_C_ConsignBill::toolbarStateSet(const QString& code)
{
    if (QAction* a = action(QStringLiteral("bzxx")))
        a->setEnabled(true);
    // Code "10" is the one state in which the sale kind is locked. The print options are left
    // alone here, so prices can be switched on or off for a note that is only being viewed.
    const bool editing = code != QLatin1String("10");
    options_->cash->setEnabled(editing);
    options_->credit->setEnabled(editing);
}

QString Xs_C_ConsignBill::changeRefusal(qint64 id)
{
    return ownDocumentChangeRefusal(connection(), deliveryNoteTables(), id);
}

// ------------------------------------------------------------------ header

void Xs_C_ConsignBill::FillFromCustomer()
{
    fillFromCustomer(
        connection(), header(), CustomerBox,
        {.dept = DeptBox, .person = PersonBox, .address = AddressBox, .contact = ContactBox, .phone = PhoneBox});
}

void Xs_C_ConsignBill::headerAccepted(int box)
{
    // A customer accepted while browsing, or while the whole header is being checked, must not
    // pull his data into the other boxes.
    if (state() == State::Browse || header().checkingAll())
        return;
    if (box == CustomerBox)
        FillFromCustomer();
}

// ------------------------------------------------------------------ lines

bool Xs_C_ConsignBill::checkChangedCell(int row, int col, const QString& key, const QString& v)
{
    // Each branch looks up or tests the new value before it puts anything into the line, so a
    // refused entry leaves the other cells as they were. Keys without a branch go straight to
    // cellAccepted.
    LineGrid& g = lines();
    const auto put = [&](const char* k, const QString& t) { setCell(row, QString::fromLatin1(k), t); };
    // Clears the goods cells and the price but keeps quantity, remark and work order. The amount
    // is not cleared here; it goes blank through the ComputeLineAmount call that follows, because
    // the price is then empty.
    const auto emptyGoods = [&] {
        for (const char* k : {"001", "002", "003", "004", "006"})
            put(k, QString());
    };

    if (key == QLatin1String("009")) {
        // A work order brings its goods, open quantity and price in one go: with yjsl 100 and fhsl
        // 40 the quantity becomes 60, and at a price of 2.5 the amount is then 150.
        if (!v.isEmpty() && g.isLineUsed(row)) {
            const RecordSet rs = workOrderGoods(connection(), v);
            if (rs.isEmpty())
                return fail(row, QStringLiteral("此工单号不存在!"));
            const Row w = rs.first();
            put("001", w.string("MNumber").trimmed());
            put("002", w.string("MName").trimmed());
            put("003", w.string("Model").trimmed());
            put("004", w.string("PrimaryUnitName").trimmed());
            // What the work order has still to ship.
            put("005", numberText(Val(w.string("yjsl").trimmed()) - Val(w.string("fhsl").trimmed())));
            put("006", w.string("ysdj").trimmed());
        } else {
            emptyGoods();
        }
        ComputeLineAmount(row, QStringLiteral("005"));
    } else if (key == QLatin1String("001")) {
        if (v.isEmpty()) {
            emptyGoods();
        } else {
            const SaleGoods goods = findDeliveryGoods(connection(), v);
            if (goods.kind != SaleGoods::Found)
                return fail(row, saleGoodsRefusal(goods.kind));
            const Row m = goods.row();
            // Tested before the cells are filled, so goods already on another line are refused
            // without overwriting this line's name, model, unit and price.
            if (otherLineHolds(row, col, v))
                return fail(row, saleGoodsTwiceText);
            put("001", m.string("Mnumber").trimmed());
            put("002", m.string("MName").trimmed());
            put("003", m.string("model").trimmed());
            put("004", m.string("primaryunitname"));
            // A missing reference price leaves the cell blank instead of showing 0, and the amount
            // computed next is blank as well.
            put("006", m.value("ConsultPrice").isNull() ? QString() : numberText(m.toDouble("ConsultPrice")));
        }
        ComputeLineAmount(row, QStringLiteral("006"));
    } else if (key == QLatin1String("005")) {
        // An empty quantity is accepted; it counts as 0, which blanks the amount.
        if (!v.isEmpty() && !IsNumeric(v))
            return fail(row, saleNumberFormatText);
        ComputeLineAmount(row, key);
    } else if (key == QLatin1String("006") || key == QLatin1String("007")) {
        if (!v.isEmpty()) {
            // The sign is tested before the format: "-5" gets the negative message, while "abc"
            // counts as 0 here and is refused by the format test below.
            if (Val(v) < 0)
                return fail(row, key == QLatin1String("006") ? saleNegativePriceText : saleNegativeAmountText);
            if (!IsNumeric(v))
                return fail(row, saleNumberFormatText);
        }
        ComputeLineAmount(row, key);
    }
    return cellAccepted(row, col);
}

// The key names the cell that was just changed and so decides which one is derived: quantity or
// price gives the amount, an amount gives the price. The quantity itself is never derived.
void Xs_C_ConsignBill::ComputeLineAmount(int row, const QString& key)
{
    const NumberFormats n = frame().numbers();
    const double q = Val(cell(row, QStringLiteral("005")));
    const double p = Val(cell(row, QStringLiteral("006")));
    const double a = Val(cell(row, QStringLiteral("007")));
    if (key == QLatin1String("005") || key == QLatin1String("006")) {
        // 4 at 2.5 gives 10, rounded to the amount decimals; a product of zero is shown as a blank
        // cell.
        setCell(row, QStringLiteral("007"), q * p == 0 ? QString() : priceOrQuantityText(p * q, n.AmountDecimals));
    } else if (key == QLatin1String("007")) {
        // No price can be derived without a quantity, so the typed amount is removed again, which
        // also avoids dividing by zero. Otherwise only the price is written: 10 for a quantity of
        // 3 gives 3.33 at two price decimals, and the amount stays 10.
        if (q == 0)
            setCell(row, QStringLiteral("007"), QString());
        else
            setCell(row, QStringLiteral("006"), priceOrQuantityText(a / q, n.PriceDecimals));
    }
}

bool Xs_C_ConsignBill::goodsKnown()
{
    // Used lines are taken to be contiguous from the top: the walk stops at the first unused row,
    // as it does in shownNote, so both see the same lines.
    LineGrid& g = lines();
    for (int row = g.fixedRows(); row < g.rows() && g.isLineUsed(row); ++row) {
        const QString code = cell(row, QStringLiteral("001")).trimmed();
        if (consignGoodsKnown(connection(), code))
            continue;
        frame().ShowMsg(refusedLinePrefix(row - g.fixedRows() + 1) + QStringLiteral("此货物编码不存在!"), kMsgOk,
                        kIconError, this);
        g.moveTo(row, g.findColumn(QStringLiteral("001")));
        g.setFocus();
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ writes

DeliveryNote Xs_C_ConsignBill::shownNote()
{
    DeliveryNote n;
    // Id 0 marks a note not stored yet; otherwise the id of the shown document decides which note
    // is rewritten.
    n.id = state() == State::New ? 0 : documentId();
    n.number = boxText(NumberBox);
    // A date text that cannot be parsed becomes a null date, not today's.
    n.ConsignDate = parseDateText(boxText(DateBox)).value_or(QDate());
    n.credit = options_->credit->isChecked();
    n.cuscode = boxTag(CustomerBox);
    n.DeptCode = boxTag(DeptBox);
    n.PersonCode = boxTag(PersonBox);
    n.ConsignAddress = boxText(AddressBox);
    n.storagecode = boxTag(WarehouseBox);
    n.lxPerson = boxText(ContactBox);
    n.lxTyope = boxText(PhoneBox);
    n.SendPerson = boxText(SenderBox);
    n.TranCompanyCode = boxTag(CarrierBox);
    n.VehicleNum = boxText(VehicleBox);
    n.Remark = notesBox()->toPlainText().trimmed();
    LineGrid& g = lines();
    // The values are positional: goods, quantity, work order, price, amount, remark. That order
    // has to match the line structure's fields, not the numbering of the keys.
    for (int row = g.fixedRows(); row < g.rows() && g.isLineUsed(row); ++row)
        n.lines.append({cell(row, QStringLiteral("001")).trimmed(), Val(cell(row, QStringLiteral("005"))),
                        cell(row, QStringLiteral("009")).trimmed(), Val(cell(row, QStringLiteral("006"))),
                        Val(cell(row, QStringLiteral("007"))), cell(row, QStringLiteral("008")).trimmed()});
    return n;
}

DocumentResult Xs_C_ConsignBill::saveDocument()
{
    // goodsKnown has already shown its message when it fails, so the refusal carries no text of
    // its own.
    if (!markedLinesComplete() || !goodsKnown())
        return DocumentResult::refused({});
    DeliveryNote note = shownNote();
    // The version this window loaded goes along with the note, so the write can be compared with
    // what is stored by then.
    note.storedVersion = shownVersion();
    const LoginContext& login = frame().login();
    const DeliveryLogin who {login.OperatorName, login.LoginDate, login.PriceDecimals, login.AmountDecimals};
    const OwnSaveResult r = SaveDeliveryNote(connection(), note, who);
    return ownSaveAnswer(*this, r, note.id, note.number,
                         {NumberBox, deliveryNoteSavedText, deliveryNoteGoneText, true});
}

DocumentResult Xs_C_ConsignBill::deleteDocument(qint64 id)
{
    return ownDeleteAnswer(DeleteDeliveryNote(connection(), id), id);
}

DocumentResult Xs_C_ConsignBill::auditDocument(qint64 id)
{
    const LoginContext& login = frame().login();
    return stateChangeAnswer(
        [&] { return AuditDeliveryNote(connection(), id, login.OperatorName, login.AmountDecimals); }, id,
        deliveryNoteAuditFailedText);
}

DocumentResult Xs_C_ConsignBill::unauditDocument(qint64 id)
{
    const int decimals = frame().login().AmountDecimals;
    return stateChangeAnswer([&] { return UnauditDeliveryNote(connection(), id, decimals); }, id,
                             deliveryNoteUnauditFailedText);
}

// ------------------------------------------------------------------ print and remark

void Xs_C_ConsignBill::printRequested(bool printNow)
{
    // "yl" has no action on this form.
    if (!printNow)
        return;
    // A new note may show a number before it is stored, so the number is checked against the
    // database first. The paper is then read by id, which means edits not yet saved do not print.
    const QString number = header().text(NumberBox).trimmed();
    if (number.isEmpty() || !consignNoteStored(connection(), number)) {
        frame().ShowMsg(QStringLiteral("没有要预览的内容!"), kMsgOk, kIconError, this);
        return;
    }
    // "dy": the six-line delivery note form of the stored note, with or without its prices.
    const std::optional<DeliveryPaper> paper = deliveryPaper(connection(), documentId());
    if (!paper) {
        frame().ShowMsg(QStringLiteral("没有要预览的内容!"), kMsgOk, kIconError, this);
        return;
    }
    previewDeliveryNote(frame(), DeliveryForm::SixLines, *paper,
                        {printOptions_->first->isChecked(), frame().login().PriceDecimals}, this);
}

void Xs_C_ConsignBill::runFormKey(const QString& key)
{
    if (key != QLatin1String("bzxx"))
        return;
    // The dialog lives on the stack although it has a parent: it is destroyed on return, before
    // the form, and so is not deleted twice.
    frmBZXX w(frame(), this);
    execModal(w);
}

frmBZXX::frmBZXX(LibraryFrame& frame, QWidget* parent) : QDialog(parent), frame_(frame)
{
    setObjectName(QStringLiteral("frmBZXX"));
    setWindowTitle(QStringLiteral("备注信息"));
    resize(twipsToPixels(10700), twipsToPixels(2500));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Text1"));
    text_->setGeometry(twipsToPixels(120), twipsToPixels(120), twipsToPixels(10455), twipsToPixels(1215));
    save_ = new QPushButton(QStringLiteral("保存(&S)"), this);
    save_->setObjectName(QStringLiteral("BcCommand"));
    save_->setGeometry(twipsToPixels(7680), twipsToPixels(1560), twipsToPixels(1095), twipsToPixels(375));
    cancel_ = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel_->setObjectName(QStringLiteral("QxCommand"));
    cancel_->setGeometry(twipsToPixels(9120), twipsToPixels(1560), twipsToPixels(1095), twipsToPixels(375));
    connect(save_, &QPushButton::clicked, this, [this] { Save(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Read once per opening; text typed but not saved is lost when the dialog closes.
    text_->setPlainText(standingRemark(frame_.connection()));
}

bool frmBZXX::Save()
{
    // The text is passed on untrimmed; outer blanks are dropped later, when shownNote collects the
    // remark of a note.
    return plainSaveAnswer(
        frame_, this, [this] { saveStandingRemark(frame_.connection(), text_->toPlainText()); }, text_,
        "standing remark");
}

}   // namespace qorv::ordervale
