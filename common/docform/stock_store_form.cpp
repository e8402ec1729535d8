/*
 * Shows, edits and stores a stock receipt or issue whose particulars come from the descriptor
 * kind_. Its map says which header box or grid cell holds what; a negative box number or an empty
 * cell key means the window has none. A stored document runs from the view through the field
 * tables into boxes and grid, and documentFromForm takes the way back into a StockDocument, which
 * is saved together with context(). Where kind_.own is set it answers for change refusal, save and
 * delete; otherwise kind_.policy is dereferenced, so a kind needs one of the two. lastWarehouse_
 * carries the warehouse the lines belong to between showing, notice filling and header edits.
 */
#include "common/docform/stock_store_form.h"

#include <QAction>

#include "common/controls/ftextbox.h"
#include "common/docform/line_amounts.h"
#include "common/frame/library_frame.h"
#include "common/frame/text_routines.h"
#include "common/stock/batch_sources.h"
#include "common/stock/stock_audit.h"
#include "common/stock/stock_cover.h"
#include "common/stock/material_receipt.h"
#include "common/stock/purchase_receipt.h"
#include "common/stock/stock_store.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

namespace qorv {

namespace {

// The stored header's columns in the boxes the window has.
QVector<StoredHeaderField> headerFields(const StockFormMap& m)
{
    // Each entry is the box, the column shown in it, the column kept as its tag (left out or null
    // when nothing is kept) and how the value is formatted. Several boxes, such as transfer way
    // and carrier, show the bare code and keep no tag, which is why documentFromForm saves their
    // text.
    const StoredHeaderField all[] = {
        {m.invoice, "InvoiceNum", "InvoiceID"},      {m.supplier, "SupplierName", "SupplierCode"},
        {m.notice, "ReceiptNum", "ReceiptID"},       {m.transferWay, "TransferWayCode"},
        {m.carrier, "TranCompanyCode"},
        {m.warehouse, "WhName", "WhCode"},           {m.number, "BillNum"},
        {m.operType, "OperType"},                    {m.business, "OperbillNum"},
        {m.inOutClass, "InOutClassName", "InOutClassCode"}, {m.dept, "DeptName", "DeptCode"},
        {m.person, "PersonName", "PersonCode"},      {m.remark, "Remark"},
        {m.date, "BillDate", nullptr, StoredHeaderField::Date},
        {m.maker, "Maker", nullptr, StoredHeaderField::Person},
        {m.auditor, "KFChecker", nullptr, StoredHeaderField::Person},
        {m.poster, "ChalkitupMan", nullptr, StoredHeaderField::Person},
    };
    QVector<StoredHeaderField> fields;
    // A box the kind lacks has a negative number and is dropped here, so the table above can name
    // every standard box for all kinds.
    for (const StoredHeaderField& f : all)
        if (f.box >= 0)
            fields << f;
    // The kind's own boxes follow without that test, so a kind must list only boxes its layout
    // really has. A date box uses DateOrEmpty instead of the Date format of the bill date.
    for (const StockExtraBox& b : m.extraBoxes)
        fields << StoredHeaderField{b.box, b.shown, b.kept,
                                    b.date ? StoredHeaderField::DateOrEmpty : StoredHeaderField::Text};
    return fields;
}

// The entries with a third value of true are flags, the others codes. The line tables have static
// storage because showDocument hands out spans over them rather than copies.
const StoredCodeField kCodeFields[] = {
    {StockStoreForm::AreaCode, "MArea"},          {StockStoreForm::BatchFlag, "Ispcgl", true},
    {StockStoreForm::ShelfLifeFlag, "Isbzqgl", true}, {StockStoreForm::AssiUnitCode, "AssiUnitCode"},
    {StockStoreForm::AssiUnitFlag, "IsAssiUnit", true}, {StockStoreForm::GradeCode, "GradeCode"},
};

// The lines' cells from the view; the quantity and amount are the kind's direction's.
const StoredLineField kReceiptLines[] = {
    {"001", "MNumber", StoredLineField::Always},   {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},     {"004", "PrimaryUnitName", StoredLineField::Always},
    {"007", "FactReceiptQuan", StoredLineField::Signed}, {"008", "Price", StoredLineField::NotZero},
    {"009", "EMoney", StoredLineField::Signed},    {"011", "PlanPrice", StoredLineField::NotZero},
    {"012", "PlanMoney", StoredLineField::Signed},
};
// The same cells as kReceiptLines; only "007" and "009" read other columns. A change to one of the
// shared cells belongs in both tables.
const StoredLineField kIssueLines[] = {
    {"001", "MNumber", StoredLineField::Always},   {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},     {"004", "PrimaryUnitName", StoredLineField::Always},
    {"007", "FactIssueQuan", StoredLineField::Signed}, {"008", "Price", StoredLineField::NotZero},
    {"009", "IssueMoney", StoredLineField::Signed}, {"011", "PlanPrice", StoredLineField::NotZero},
    {"012", "PlanMoney", StoredLineField::Signed},
};

QString key(const char* k)
{
    return QString::fromLatin1(k);
}

} // namespace

// Gives the options a kind starts from: box numbers are taken from the map, and the direction
// decides the receipt or issue class need and the auxiliary cell keys. The map must therefore be
// filled before this is called.
DocumentFormOptions StockStoreForm::storeOptions(const QString& billCode, bool receipt, const StockFormMap& m)
{
    DocumentFormOptions o;
    o.billCode = billCode;
    o.entryIdQuery = inOutEntryIdQuery;
    o.warehouseFirst = true;
    o.narrowCellLookups = true;
    o.warehouseBox = m.warehouse;
    o.warehouseBeforeGrid = true;
    o.requiredHeaderBoxes = true;
    o.numberBox = m.number;
    o.dateBox = m.date;
    // Units stand before materials because material cards need units first.
    o.baseData = {stockneeds::operatorWarehouse(), stockneeds::inOutClass(receipt), stockneeds::units(),
                  stockneeds::materials()};
    o.makerBox = m.maker;
    o.auditorBox = m.auditor;
    o.firstBox = m.date;
    o.saveFailed = QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!");
    o.projectBox = m.project;
    o.stockColumns = {AreaCode, BatchFlag, ShelfLifeFlag, AssiUnitCode, AssiUnitFlag, GradeCode};
    o.currentStockMenu = true;
    // Quantity "007", plan price "011" and plan amount "012"; the auxiliary cells differ.
    o.lineKeys.quantity = key("007");
    o.lineKeys.planPrice = key("011");
    o.lineKeys.planAmount = key("012");
    // The same layout key means different things in the two directions: "013" is the auxiliary
    // unit of a receipt but the second rate of an issue, and "014" is the first rate of a receipt
    // but the unit of an issue. Code for both directions must go through lineKeys and not use
    // these literals.
    o.lineKeys.assiUnit = receipt ? key("013") : key("014");
    o.lineKeys.rate1 = receipt ? key("014") : key("015");
    o.lineKeys.assiQuantity = receipt ? key("015") : key("016");
    o.lineKeys.rate2 = receipt ? key("016") : key("013");
    return o;
}

// The base is built from the parameter's options, since kind_ is not yet initialised while the
// base constructor runs.
StockStoreForm::StockStoreForm(LibraryFrame& frame, const StockStoreFormKind& kind, QWidget* parent)
    : DocumentEntryForm(frame, kind.options, parent), kind_(kind)
{
}

StockStoreForm::~StockStoreForm() = default;

// A kind without a policy counts as a receipt: it gets the receipt line table unless it brings its
// own, and stockCovers never limits its quantities.
bool StockStoreForm::receipt() const
{
    return !kind_.policy || kind_.policy->family == StockFamily::Receipt;
}

// ------------------------------------------------------------------ showing a stored document

bool StockStoreForm::showDocument(qint64 id)
{
    LineGrid& grid = lines();
    // The view and column names are put into the SQL text because identifiers cannot be bound;
    // they must come from the kind and never from typed input. The id is bound as a parameter.
    const RecordSet rs = connection().query(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3")
            .arg(kind_.view, kind_.own ? kind_.own->idColumn : QStringLiteral("InOutMainID"),
                 kind_.own ? kind_.own->lineColumn : QStringLiteral("InOutSubID")),
        {id});
    // The old lines go before the result is looked at, so a document that no longer exists leaves
    // an empty grid and returns false with the header boxes untouched.
    grid.setRows(grid.fixedRows());
    if (rs.isEmpty())
        return false;
    const Row first = rs.first();
    const StockFormMap& m = kind_.map;
    const QVector<StoredHeaderField> fields = headerFields(m);
    const bool red = showStoredStockHeader(first, std::span<const StoredHeaderField>(fields.constData(), fields.size()), m.project);
    // Remembered so that accepting the same warehouse again is not taken for a change, which would
    // empty the storage areas of the lines just shown.
    lastWarehouse_ = first.string("WhCode").trimmed();
    const std::span<const StoredCodeField> codes =
        m.codeColumns ? std::span<const StoredCodeField>(kCodeFields) : std::span<const StoredCodeField>();
    // A kind's own line table replaces the standard one entirely, it does not add to it; single
    // additional cells belong in extraCells.
    const std::span<const StoredLineField> cells = !kind_.lineFields.empty() ? kind_.lineFields
                                                   : receipt()                ? std::span<const StoredLineField>(kReceiptLines)
                                                                              : std::span<const StoredLineField>(kIssueLines);
    for (const Row& r : rs) {
        const int row = appendStoredLine(r, codes, cells, red);
        if (!m.grade.isEmpty())
            showStoredGrade(row, r, m.grade);
        for (const StockExtraCell& c : m.extraCells) {
            if (c.text) {
                setCell(row, c.key, r.string(c.field).trimmed());
                continue;
            }
            // Red documents are shown with the sign turned for signed cells: a stored -5 appears
            // as 5, and documentFromForm turns it back to -5 on saving. Both places must test the
            // same signedValue flag, or a red line changes sign each time it is saved.
            const double v = r.toDouble(c.field) * (red && c.signedValue ? -1 : 1);
            // Null and zero both show as an empty cell. Fifteen significant digits keep binary
            // rounding noise out of sight, so 12.3 reads "12.3".
            setCell(row, c.key, r.isNull(c.field) || v == 0 ? QString() : QString::number(v, 'g', 15));
        }
    }
    return true;
}

// ------------------------------------------------------------------ new, modify, header

void StockStoreForm::fillNewDocument()
{
    HeaderBoxPanel& h = header();
    if (h.hasBox(kind_.map.date))
        h.setText(kind_.map.date, frame().login().LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
    // No warehouse has been accepted yet, so the first one chosen counts as a change.
    lastWarehouse_.clear();
}

void StockStoreForm::lockBoxesForModify()
{
    HeaderBoxPanel& h = header();
    // What the stored document hangs on stays fixed while it is modified: its number, warehouse,
    // invoice and notice, and the extra boxes marked fixed. Numbers of boxes the kind lacks may
    // enter the list, since hasBox filters them below.
    QVector<int> fixed{kind_.map.number, kind_.map.warehouse, kind_.map.invoice, kind_.map.notice};
    for (const StockExtraBox& b : kind_.map.extraBoxes)
        if (b.fixed)
            fixed << b.box;
    for (int box : fixed)
        if (h.hasBox(box))
            h.box(box)->setEnabled(false);
}

QString StockStoreForm::changeRefusal(qint64 id)
{
    if (kind_.own)
        return kind_.own->changeRefusal(connection(), id);
    // The stored state is asked first and its refusal wins; only then is the operation type
    // judged, and that from the box on screen, so the document must already be shown.
    const QString stored = stockChangeRefusal(connection(), *kind_.policy, id);
    if (!stored.isEmpty())
        return stored;
    const int operType = kind_.map.operType;
    return systemOperationRefusal(connection(), boxText(operType));
}

void StockStoreForm::headerAccepted(int box)
{
    HeaderBoxPanel& h = header();
    // An emptied box loses its tag, or the old code would remain behind a blank text. Leaving here
    // also keeps lastWarehouse_ and the plan columns as they were when the warehouse box is
    // emptied.
    if (h.text(box).trimmed().isEmpty()) {
        h.setTag(box, QString());
        return;
    }
    if (box == kind_.map.notice && kind_.noticeFill) {
        noticeAccepted();
        return;
    }
    if (box != kind_.map.warehouse)
        return;
    const WarehouseRecord w = warehouseChosen(lastWarehouse_);
    // A warehouse being counted is refused by warehouseChosen, which has already told the clerk
    // and emptied the box, so the plan columns are left alone.
    if (w.frozen)
        return;
    showPlanColumns(w.priceMode);
}

// A notice number typed short is completed by the kind's numbering rule; a notice's own number
// stays as typed.
void StockStoreForm::headerLeaving(int box)
{
    if (box != kind_.map.notice || kind_.noticeNumberRule.isEmpty())
        return;
    const QString typed = header().text(box).trimmed();
    // The lookup comes before the completion: text that already names a notice open to this
    // operator must not be rewritten by the numbering rule.
    if (typed.isEmpty()
        || findSourceNotice(connection(), typed, isRed(), state() == State::New, frame().login().OperatorCode))
        return;
    completeShortNumber(box, kind_.noticeNumberRule);
}

// The notice box lists the notices of the document's colour: receipt notices (1104) for a blue
// document, return notices (1105) for a red one.
void StockStoreForm::narrowBoxLookup(int box, HeaderLookup& ask)
{
    // Only a lookup of help type 0 with a help code is narrowed; other lookups open as the layout
    // defines them.
    if (box == kind_.map.notice && ask.helpType == 0 && !ask.helpCode.trimmed().isEmpty())
        narrowLookup(ask.helpCode, QStringLiteral("billcode"), isRed() ? QStringLiteral("1105") : QStringLiteral("1104"));
}

// The notice box's check takes a notice of the document's colour, and while a document is
// added one that has not been received in full (the layout's query ends in its condition).
void StockStoreForm::adjustBoxCheck(int box, QString& sql, QHash<QChar, QVariant>&)
{
    if (box != kind_.map.notice)
        return;
    sql += isRed() ? QStringLiteral(" AND BillCode = '1105'") : QStringLiteral(" AND BillCode = '1104'");
    if (state() == State::New)
        sql += QStringLiteral(" AND ReceiptFlag = 0");
}

// Plan prices show for a warehouse priced by plan price.
void StockStoreForm::showPlanColumns(const QString& priceMode)
{
    LineGrid& grid = lines();
    // Any other price mode, an empty one included, hides both plan columns. context() later
    // reports whether they are shown, so this choice reaches the save as well.
    const bool plan = priceMode.trimmed() == QStringLiteral("计划价法");
    for (const QString& k : {formOptions().lineKeys.planPrice, formOptions().lineKeys.planAmount}) {
        const int c = grid.findColumn(k);
        if (c >= 0)
            grid.setColHidden(c, !plan);
    }
    grid.placeSumGrid();
}

// The typed notice number as the source lookup offers it (a return notice on a red document);
// while a document is entered or modified its warehouse, supplier and open lines fill the
// window, the warehouse box then being the notice's.
void StockStoreForm::noticeAccepted()
{
    HeaderBoxPanel& h = header();
    const int box = kind_.map.notice;
    const auto found = findSourceNotice(connection(), h.text(box).trimmed(), isRed(), state() == State::New,
                                        frame().login().OperatorCode);
    // The typed text stays for correction, but its tag is cleared so that no earlier notice id can
    // be saved with it.
    if (!found) {
        h.setTag(box, QString());
        frame().ShowMsg(h.layout().box(box).ErrorMessage, kMsgOk, kIconError, this);
        h.box(box)->textField()->setFocus();
        return;
    }
    // The pair holds the notice's id first and its number second. The id goes into the tag, from
    // which documentFromForm takes ReceiptID.
    h.setText(box, found->second.trimmed());
    h.setTag(box, found->first.trimmed());
    if (state() == State::Browse)
        return;
    StockContext ctx = context();
    // context() does not set the decimals, so they are added here for the quantities and amounts
    // worked out from the notice.
    ctx.quantityDecimals = frame().numbers().QuantityDecimals;
    ctx.amountDecimals = frame().numbers().AmountDecimals;
    const StockDocument doc =
        receiptFromNotice(connection(), found->first.trimmed().toLongLong(), isRed(), ctx,
                          parseDateText(boxText(kind_.map.date)).value_or(frame().login().LoginDate),
                          formOptions().billCode, kind_.noticeLines);
    // A result without a warehouse means there is nothing to fill from; the window keeps its lines
    // and only the notice box has changed.
    if (doc.header.warehouse.isEmpty())
        return;
    showReceiptFromNotice(*this, doc, *kind_.noticeFill);
    // Set by hand because the warehouse arrives from the notice and not through headerAccepted,
    // which normally updates it.
    lastWarehouse_ = doc.header.warehouse;
    h.box(kind_.map.warehouse)->setEnabled(false);
    showPlanColumns(doc.header.priceMode);
    lines().updateSums();
}

// ------------------------------------------------------------------ the stored document

QByteArray StockStoreForm::storedVersion(qint64 id)
{
    if (kind_.own)
        return {};
    return storedDocumentVersion(connection(), id);
}

StockDocument StockStoreForm::documentFromForm()
{
    LineGrid& g = lines();
    const LineAmountKeys& k = formOptions().lineKeys;
    const StockFormMap& m = kind_.map;
    StockDocument doc;
    StockHeader& d = doc.header;
    d.id = documentId();
    // Only a stored document carries the version it was shown with; a new one has id 0 and none.
    if (d.id != 0)
        d.storedVersion = shownVersion();
    d.date = parseDateText(boxText(m.date)).value_or(QDate());
    d.warehouse = boxTag(m.warehouse);
    d.billNum = boxText(m.number);
    d.operType = boxText(m.operType);
    d.operBillNum = boxText(m.business);
    d.inOutClass = boxCode(m.inOutClass);
    d.dept = boxCode(m.dept);
    d.person = boxCode(m.person);
    d.remark = boxText(m.remark);
    d.project = boxCode(m.project);
    d.red = isRed();
    // With an invoice box the supplier code goes along in setReceiptInvoice, so SupplierCode is
    // appended separately only for kinds without one.
    if (m.invoice >= 0)
        setReceiptInvoice(d, boxTag(m.invoice).toLongLong(), boxText(m.invoice), boxCode(m.supplier));
    else if (m.supplier >= 0)
        d.extra.append({QStringLiteral("SupplierCode"), boxText(m.supplier).isEmpty() ? QVariant() : QVariant(boxTag(m.supplier))});
    if (m.notice >= 0) {
        // The tag counts only while the box has text. Text with tag "57" saves ReceiptID 57; an
        // empty box, or a tag that is not a number, gives 0 and is saved as null.
        const qint64 notice = boxText(m.notice).isEmpty() ? 0 : boxTag(m.notice).toLongLong();
        d.extra.append({QStringLiteral("ReceiptID"), notice == 0 ? QVariant() : QVariant(notice)});
        d.extra.append({QStringLiteral("ReceiptNum"), boxText(m.notice).isEmpty() ? QVariant() : QVariant(boxText(m.notice))});
    }
    for (const auto& [box, column] : {std::pair{m.transferWay, "TransferWayCode"}, std::pair{m.carrier, "TranCompanyCode"}})
        if (box >= 0)
            d.extra.append({QString::fromLatin1(column), boxText(box).isEmpty() ? QVariant() : QVariant(boxText(box))});
    // One extra box can write two columns, its text and its tag. A date that cannot be parsed
    // becomes a null of date type, not the typed text.
    for (const StockExtraBox& b : m.extraBoxes) {
        const bool empty = boxText(b.box).isEmpty();
        if (b.textColumn) {
            QVariant v = empty ? QVariant() : QVariant(boxText(b.box));
            if (b.date) {
                const std::optional<QDate> day = parseDateText(boxText(b.box).trimmed());
                v = day ? QVariant(*day) : QVariant(QMetaType(QMetaType::QDate));
            }
            d.extra.append({QString::fromLatin1(b.textColumn), v});
        }
        if (b.tagColumn)
            d.extra.append({QString::fromLatin1(b.tagColumn), empty || boxTag(b.box).isEmpty() ? QVariant() : QVariant(boxTag(b.box))});
    }
    const bool codes = m.codeColumns;
    for (int row = g.fixedRows(); row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row) {
        auto num = [&](const QString& c) { return Val(cell(row, c).trimmed()); };
        StockLine l;
        l.material = cell(row, key("001"));
        l.area = codes ? g.textMatrix(row, AreaCode).trimmed() : QString();
        l.areaName = cell(row, m.area);
        l.batch = cell(row, m.batch);
        l.batchManaged = codes && flagOn(row, BatchFlag);
        l.shelfLife = codes && flagOn(row, ShelfLifeFlag);
        l.hasAssiUnit = codes && flagOn(row, AssiUnitFlag);
        l.quantity = num(k.quantity);
        l.price = num(m.price);
        l.amount = num(m.amount);
        l.planPrice = num(k.planPrice);
        l.planAmount = num(k.planAmount);
        l.expiry = parseDateText(cell(row, m.expiry).trimmed()).value_or(QDate());
        l.grade = codes ? g.textMatrix(row, GradeCode).trimmed() : QString();
        l.gradeName = cell(row, m.grade);
        l.assiUnit = cell(row, k.assiUnit).trimmed();
        l.rate1 = num(k.rate1);
        l.rate2 = num(k.rate2);
        l.assiQuantity = num(k.assiQuantity);
        // Each extra cell adds exactly one value, null for empty text, so that l.extra keeps the
        // order and length of m.extraCells and can be matched to it by position.
        for (const StockExtraCell& c : m.extraCells) {
            if (c.text) {
                const QString t = cell(row, c.key).trimmed();
                l.extra << (t.isEmpty() ? QVariant() : QVariant(t));
            } else {
                l.extra << num(c.key) * (d.red && c.signedValue ? -1 : 1);
            }
        }
        doc.lines.append(l);
    }
    completeDocument(doc);
    return doc;
}

StockContext StockStoreForm::context()
{
    const StockFormContext c = stockFormContext(formOptions().lineKeys.planAmount, kind_.map.area);
    StockContext ctx;
    ctx.options = c.options;
    ctx.operatorName = c.operatorName;
    ctx.accYear = c.accYear;
    ctx.accPeriod = c.accPeriod;
    ctx.areaColumnShown = c.areaShown;
    ctx.planColumnsShown = c.planShown;
    // The layout's required cells of line n (from 1), said as the kind says its lines.
    const bool own = kind_.own != nullptr;
    const bool filledOnly = own && kind_.own->filledCellsOnly;
    // The callback ignores the line it is given and reads the grid row of line n, so the grid must
    // not change between documentFromForm and the check. It also captures this, so the context
    // must not outlive the form.
    ctx.lineRefusal = [this, own, filledOnly](const StockLine&, int n) -> std::optional<StockOutcome> {
        const std::optional<MissingCell> missing = requiredCellMissingIn(lines().fixedRows() + n - 1, filledOnly);
        if (!missing)
            return std::nullopt;
        if (own)
            return stockCellRefusal(n, missing->key, QStringLiteral("(第 %1 条单据分录)-%2").arg(n).arg(missing->message));
        return stockLineRefused(n, missing->key, missing->message);
    };
    return ctx;
}

DocumentResult StockStoreForm::answer(const StockOutcome& r, qint64 id)
{
    return answerStockOutcome(r, id);
}

DocumentResult StockStoreForm::saveDocument()
{
    LineGrid& g = lines();
    // Not const, because the save can write into the document; the id and bill number are read
    // back from it below.
    StockDocument doc = documentFromForm();
    const StockOutcome r = kind_.own ? kind_.own->save(connection(), doc, context(), frame().login().LoginDate)
                                     : saveStockDocument(connection(), *kind_.policy, doc, context());
    // The auxiliary cells the checks emptied stay empty.
    const LineAmountKeys& k = formOptions().lineKeys;
    // Runs before the answer is shown and also after a refusal, so the grid agrees with the
    // document as the save left it. Both conditions are needed: a line whose material keeps an
    // auxiliary unit retains its cells even while the unit is blank.
    for (int i = 0; i < doc.lines.size(); ++i)
        if (doc.lines.at(i).assiUnit.isEmpty() && !flagOn(g.fixedRows() + i, AssiUnitFlag))
            for (const QString& c : {k.rate1, k.rate2, k.assiQuantity, k.assiUnit})
                setCell(g.fixedRows() + i, c, QString());
    const DocumentResult result = answer(r, doc.header.id);
    if (result.ok()) {
        // The number in the box may only have been a preview, so the one the document was saved
        // with replaces it.
        header().setText(kind_.map.number, doc.header.billNum);
        frame().ShowMsg(r.message, kMsgOk, kIconInformation, this);
    }
    return result;
}

DocumentResult StockStoreForm::deleteDocument(qint64 id)
{
    if (kind_.own)
        return answer(kind_.own->remove(connection(), id), id);
    return answer(deleteStockDocument(connection(), *kind_.policy, id), id);
}

void StockStoreForm::toolbarStateSet(const QString& code)
{
    Q_UNUSED(code);
    // Only a kind with its own store can close entry. This merely disables the three actions and
    // never enables them, and an action the toolbar lacks is skipped.
    if (!kind_.own || !kind_.own->entryClosed || !kind_.own->entryClosed(connection()))
        return;
    for (const char* k : {"xz", "xg", "sc"})
        if (QAction* a = action(key(k)))
            a->setEnabled(false);
}

DocumentResult StockStoreForm::auditDocument(qint64 id)
{
    // A kind without a policy has no audit here; the refusal carries an empty text.
    if (!kind_.policy)
        return DocumentResult::refused({});
    return answer(auditStockDocument(connection(), *kind_.policy, id, context()), id);
}

DocumentResult StockStoreForm::unauditDocument(qint64 id)
{
    if (!kind_.policy)
        return DocumentResult::refused({});
    return answer(unauditStockDocument(connection(), *kind_.policy, id, context()), id);
}

// ------------------------------------------------------------------ line cells

bool StockStoreForm::materialTaken(int row, const QString& text)
{
    if (text.isEmpty()) {
        for (const char* k : {"002", "003", "004"})
            setCell(row, key(k), QString());
        return true;
    }
    // Code and name are both accepted and one row is taken, so a name shared by several materials
    // yields just one of them. Stopped materials are not found. fillLineMaterial then writes the
    // material's code, so a typed name does not stay in the cell.
    const RecordSet rs = connection().query(
        QStringLiteral("SELECT MNumber, MName, model, primaryunitname, ispcgl, isbzqgl, planprice, IsAssiUnit "
                       "FROM Gy_Material WHERE stopflag = 0 AND (MNumber = ? OR MName = ?)"),
        {text, text}, 1);
    if (rs.isEmpty())
        return false;
    const int date = kind_.map.date;
    fillLineMaterial(row, rs.first(),
                     parseDateText(boxText(date))
                         .value_or(frame().login().LoginDate));
    // Must follow fillLineMaterial, which sets the flag read here. It removes a batch left from
    // the line's previous material when the new one is not managed by batch.
    if (!kind_.map.batch.isEmpty() && frame().stockOptions().KF_Batch == 1 && !flagOn(row, BatchFlag))
        setCell(row, kind_.map.batch, QString());
    return true;
}

// An issue's quantity within the stock of its position, as KF_Allow lets it go below.
bool StockStoreForm::stockCovers(int row)
{
    if (receipt() || isRed())
        return true;
    const double q = Val(cell(row, formOptions().lineKeys.quantity).trimmed());
    double stock = 0;
    // The order matters: lineStock fills stock, which overIssueRefused then reads. With 8 in stock
    // and 10 asked, lineStock is false and the options decide whether the line may still pass.
    if (!lineStock(row, q, stock) && overIssueRefused(frame().stockOptions(), flagOn(row, BatchFlag), stock, q))
        return fail(row, stockRefusalText(stock), formOptions().lineKeys.quantity);
    return true;
}

void StockStoreForm::recompute(int row, const QString& edited)
{
    recomputeLine(row, edited);
}

bool StockStoreForm::checkCell(int row, int col)
{
    LineGrid& grid = lines();
    if (row < grid.fixedRows())
        return true;
    const LineAmountKeys& k = formOptions().lineKeys;
    const QString code = grid.layout().column(col).ColIndex;
    const QString text = grid.textMatrix(row, col).trimmed();
    // Column 0 holds "*" for a line in use; the area, batch and quantity checks skip rows without
    // it.
    const bool used = grid.textMatrix(row, 0) == QLatin1String("*");
    const QString material = cell(row, key("001")).trimmed();
    const StockFormMap& m = kind_.map;
    // The empty-key test keeps a cell the kind lacks from matching a column that has no layout
    // code either.
    auto is = [&](const QString& k) { return !k.isEmpty() && code == k; };
    if (code == QLatin1String("001")) {
        if (!materialTaken(row, text))
            return fail(row, QStringLiteral("此物料编码不存在!"), key("001"));
    } else if (is(m.area)) {
        if (used && !text.isEmpty()) {
            if (material.isEmpty())
                return fail(row, QStringLiteral("请先输入物料!"), key("001"));
            if (const std::optional<CellRefusal> refused = takeArea(row, text))
                return fail(row, refused->message, refused->key);
        }
    } else if (is(m.batch)) {
        if (used && !text.isEmpty()) {
            if (material.isEmpty())
                return fail(row, QStringLiteral("请先输入物料!"), key("001"));
            // Under this option a batch typed for a material not managed by batch is dropped
            // silently. Otherwise only a blue issue needs a known batch in the warehouse, since
            // receipts may bring in new ones.
            if (frame().stockOptions().KF_Batch == 1 && !flagOn(row, BatchFlag))
                setCell(row, m.batch, QString());
            else if (!receipt() && !isRed() && PickBatches(connection(), material, text, 0, warehouseCode()).isEmpty())
                return fail(row, QStringLiteral("此批号不存在!"), m.batch);
        }
    } else if (code == k.quantity) {
        if (used && !text.isEmpty()) {
            if (material.isEmpty())
                return fail(row, QStringLiteral("请先输入物料!"), key("001"));
            // stockCovers has already shown its refusal, so nothing more is said. It runs before
            // the recalculation so that a refused quantity does not alter the line's amounts.
            if (!stockCovers(row))
                return false;
            recompute(row, code);
        }
    } else if (is(k.assiUnit)) {
        // Called for empty text too, because emptying the unit must also clear its code, rates and
        // auxiliary quantity; only the recalculation is skipped then.
        if (const std::optional<CellRefusal> refused = takeAssiUnit(row, text))
            return fail(row, refused->message, refused->key);
        if (!text.isEmpty())
            recompute(row, code);
    } else if (is(m.price) || is(m.amount) || is(k.rate1) || is(k.rate2) || is(k.assiQuantity)) {
        if (!text.isEmpty())
            recompute(row, code);
    } else if (is(m.grade)) {
        if (!text.isEmpty())
            if (const std::optional<CellRefusal> refused = takeGrade(row, text, m.grade))
                return fail(row, refused->message, refused->key);
    }
    // Reached only when no branch refused; columns without a branch of their own come straight
    // here.
    return cellAccepted(row, col);
}

bool StockStoreForm::checkLine(int row)
{
    return lineRulesHold(row, RuleWords::EmptyMessage);
}

} // namespace qorv
