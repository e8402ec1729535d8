/*
 * Drives the entry window for warehouse receipts and issues: one class serves every kind, and a
 * kind object supplies the box and cell places, the line rules and the functions that reach the
 * database. showDocument() carries stored rows into boxes and grid, and documentFromForm() reads
 * them back into a StockDocument, which saveDocument() hands to the kind's store. Header events
 * take a warehouse or a source notice, and a notice can fill the whole window. Texts shown in
 * boxes have their codes or ids in the box tags, and a "*" in column 0 marks a used grid row. The
 * rule builders at the end list the checks per cell and per line, and the constructor must install
 * them before any line is entered.
 */
#include "common/windows/stockforms/stock_store_form.h"
#include "common/documents/values/document_words.h"
#include "common/windows/stockforms/layout_key.h"

#include <QAction>
#include <QTimer>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/docform/outcome_answer.h"
#include "common/forms/docform/line_amounts.h"
#include "common/forms/frame/library_frame.h"
#include "platform/db/bound_values.h"
#include "common/documents/docstate/own_document.h"
#include "common/documents/numbering/numbering.h"
#include "common/documents/stock/input_routines.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/stock/material_receipt.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/values/failure_texts.h"
#include "platform/compat/dates.h"
#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

namespace qorv {

namespace {

// The stored header's columns in the boxes the window has.
QVector<StoredHeaderField> headerFields(const StockFormMap& m)
{
    // Each entry pairs a box with the column shown in it and, where there is one, the column kept
    // in its tag. So the supplier box shows SupplierName and holds SupplierCode, which is what
    // documentFromForm() later saves.
    const StoredHeaderField all[] = {
        {m.invoice, "InvoiceNum", "InvoiceID"},
        {m.supplier, "SupplierName", "SupplierCode"},
        {m.notice, "ReceiptNum", "ReceiptID"},
        {m.transferWay, "TransferWayName", "TransferWayCode"},
        {m.carrier, "TranCompanyName", "TranCompanyCode"},
        {m.warehouse, "WhName", "WhCode"},
        {m.number, "BillNum"},
        {m.operType, "OperType"},
        {m.business, "OperbillNum"},
        {m.inOutClass, "InOutClassName", "InOutClassCode"},
        {m.dept, "DeptName", "DeptCode"},
        {m.person, "PersonName", "PersonCode"},
        {m.remark, "Remark"},
        {m.date, "BillDate", nullptr, StoredHeaderField::Date},
        {m.maker, "Maker", nullptr, StoredHeaderField::Person},
        {m.auditor, "KFChecker", nullptr, StoredHeaderField::Person},
        {m.poster, "ChalkitupMan", nullptr, StoredHeaderField::Person},
    };
    QVector<StoredHeaderField> fields;
    // A negative box number means the window has no such box, and its entry is left out.
    for (const StoredHeaderField& f : all)
        if (f.box >= 0)
            fields << f;
    // Extra boxes are taken without the test for a negative number, so a kind should list just
    // those its window has. A date among them is marked DateOrEmpty, unlike the document's own
    // date.
    for (const StockExtraBox& b : m.extraBoxes)
        fields << StoredHeaderField {b.box, b.shown, b.kept,
                                     b.date ? StoredHeaderField::DateOrEmpty : StoredHeaderField::Text};
    return fields;
}

// The code and flag columns shown from the view, where the options place them.
QVector<StoredCodeField> codeFields(const StockFormOptions::StockCodeColumns& c, const StockFormMap& m)
{
    // Without code columns the kind's extraCodes are left out as well, not just the six standard
    // ones.
    if (!m.codeColumns)
        return {};
    // The third value marks the flag columns; the others carry plain codes. The places come from
    // the options, so they must be the ones documentFromForm() reads through codes().
    QVector<StoredCodeField> fields {{c.areaCode, "MArea"},
                                     {c.batchFlag, "Ispcgl", true},
                                     {c.shelfLifeFlag, "Isbzqgl", true},
                                     {c.assiUnitCode, "AssiUnitCode"},
                                     {c.assiUnitFlag, "IsAssiUnit", true},
                                     {c.gradeCode, "GradeCode"}};
    return fields + m.extraCodes;
}

// The lines' cells from the view; the quantity and amount are the kind's direction's.
const StoredLineField kReceiptLines[] = {
    {"001", "MNumber", StoredLineField::Always},         {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},           {"004", "PrimaryUnitName", StoredLineField::Always},
    {"007", "FactReceiptQuan", StoredLineField::Signed}, {"008", "Price", StoredLineField::NotZero},
    {"009", "EMoney", StoredLineField::Signed},          {"011", "PlanPrice", StoredLineField::NotZero},
    {"012", "PlanMoney", StoredLineField::Signed},       {"013", "AssiUnitName", StoredLineField::Always},
    {"014", "ConverRate1", StoredLineField::NotZero},    {"015", "AssiReceiptQuan", StoredLineField::Signed},
    {"016", "ConverRate2", StoredLineField::NotZero},
};
// The auxiliary cells stand in another order than on a receipt: "013" is ConverRate2 here and
// AssiUnitName there. The order must agree with the lineKeys storeOptions() sets for an issue, or
// documentFromForm() would read a stored rate as a unit name.
const StoredLineField kIssueLines[] = {
    {"001", "MNumber", StoredLineField::Always},       {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},         {"004", "PrimaryUnitName", StoredLineField::Always},
    {"007", "FactIssueQuan", StoredLineField::Signed}, {"008", "Price", StoredLineField::NotZero},
    {"009", "IssueMoney", StoredLineField::Signed},    {"011", "PlanPrice", StoredLineField::NotZero},
    {"012", "PlanMoney", StoredLineField::Signed},     {"013", "ConverRate2", StoredLineField::NotZero},
    {"014", "AssiUnitName", StoredLineField::Always},  {"015", "ConverRate1", StoredLineField::NotZero},
    {"016", "AssiIssueQuan", StoredLineField::Signed},
};

// A receipt filled from its source notice (receiptFromNotice) shown in a receipt window laid out
// as the purchase receipt's (boxes 2 number, 3 warehouse, 4 supplier, 8 transfer way, 9 carrier
// and the keys of NoticeFillKeys): the header boxes and the lines from the first data row on (the old
// lines emptied), with their code and flag columns; the area column "005" as the notice's
// warehouse keeps areas. The plan columns, totals and price mode are the window's.
void showReceiptFromNotice(DocumentEntryForm& form, const StockDocument& doc, const NoticeFillKeys& keys)
{
    HeaderBoxPanel& h = form.header();
    const StockHeader& d = doc.header;
    // Values come from two places in the filled header: names holds the texts to show, extra holds
    // codes that have no field of their own. A missing entry comes out as empty text, which then
    // empties the box and its tag.
    const auto extra = [&](const char* column) { return extraValue(d, QString::fromLatin1(column)).toString(); };
    const auto name = [&](const char* column) { return d.names.value(QString::fromLatin1(column)); };
    // Text and tag are set together so that a box cannot keep the code of an earlier choice beside
    // a new name. Boxes the layout lacks, or whose key is negative, are passed over.
    auto put = [&](int box, const QString& text, const QString& tag) {
        if (box < 0 || !h.hasBox(box))
            return;
        h.setText(box, text);
        h.setTag(box, tag);
    };
    put(3, name("WhName"), d.warehouse);
    put(4, name("SupplierName"), extra("SupplierCode"));
    put(keys.deptBox, name("DeptName"), d.dept);
    put(keys.personBox, name("PersonName"), d.person);
    put(8, name("TransferWayName"), extra("TransferWayCode"));
    put(9, name("TranCompanyName"), extra("TranCompanyCode"));
    put(keys.projectBox, name("PrjName"), d.project);
    if (h.hasBox(2))
        h.setText(2, d.billNum);
    LineGrid& g = form.lines();
    // The cell editor is closed before the lines under it are emptied.
    g.hideEditor();
    g.clearLines();
    const int decimals = form.frame().numbers().QuantityDecimals;
    // Whether a plan amount is shown depends on the plan price, not on the amount: with price 0
    // the cell is blank whatever the amount, and with price 3 and amount 0 the zero is still
    // formatted.
    auto planAmountText = [&](const StockLine& l) {
        return l.planPrice != 0 ? sourcePlanAmountText(l.planAmount, form.frame().numbers().AmountDecimals) : QString();
    };
    for (int i = 0; i < doc.lines.size(); ++i) {
        const StockLine& l = doc.lines.at(i);
        const int row = g.fixedRows() + i;
        if (row >= g.rows())
            g.appendEmptyRow();
        auto numText = [](double v) { return v != 0 ? numberText(v) : QString(); };
        // Quantities in the login's quantity decimals, the auxiliary one with one decimal more.
        auto quantityText = [](double v, int d) { return v != 0 ? priceOrQuantityText(v, d) : QString(); };
        // The mark makes the row count as a used line. documentFromForm() stops at the first row
        // without it, so leaving it out would drop this line and those below from the save.
        g.setTextMatrix(row, 0, QStringLiteral("*"));
        // The codes go to the fixed places of StockStoreForm, the same ones storeOptions() puts
        // into stockColumns. A kind that moves its code columns cannot use this fill as it stands.
        g.setTextMatrix(row, StockStoreForm::AreaCode, l.area);
        g.setTextMatrix(row, StockStoreForm::BatchFlag, DocumentEntryForm::flagText(l.batchManaged));
        g.setTextMatrix(row, StockStoreForm::ShelfLifeFlag, DocumentEntryForm::flagText(l.shelfLife));
        g.setTextMatrix(row, StockStoreForm::AssiUnitCode, l.assiUnit);
        g.setTextMatrix(row, StockStoreForm::AssiUnitFlag, DocumentEntryForm::flagText(l.hasAssiUnit));
        g.setTextMatrix(row, StockStoreForm::GradeCode, l.grade);
        // This layout has the quantity due in "007", the quantity in "011" and the plan price in
        // "012". storeOptions() sets "011" as the plan price, so a kind filled from a notice needs
        // lineKeys that fit these cells.
        QList<QPair<QString, QString>> cells = {{QStringLiteral("001"), l.material},
                                                {QStringLiteral("002"), l.materialName},
                                                {QStringLiteral("003"), l.model},
                                                {QStringLiteral("004"), l.unitName},
                                                {QStringLiteral("005"), l.areaName},
                                                {QStringLiteral("006"), l.batch},
                                                {QStringLiteral("007"), quantityText(l.quantityDue, decimals)},
                                                {QStringLiteral("011"), quantityText(l.quantity, decimals)},
                                                {QStringLiteral("012"), numText(l.planPrice)},
                                                {QStringLiteral("013"), planAmountText(l)}};
        // Price, amount and expiry are written just for a layout that says it has them in "008" to
        // "010"; otherwise those cells are not touched here.
        if (keys.prices)
            cells += {{QStringLiteral("008"), numText(l.price)},
                      {QStringLiteral("009"), numText(l.amount)},
                      {QStringLiteral("010"), l.expiry.isValid() ? l.expiry.toString(Qt::ISODate) : QString()}};
        // These cells move from layout to layout, so their keys come from the kind, and an empty
        // key means the layout has no such cell. With two quantity decimals the auxiliary quantity
        // gets three.
        const QPair<const QString*, QString> more[] = {{&keys.assiUnit, l.assiUnitName},
                                                       {&keys.rate1, numText(l.rate1)},
                                                       {&keys.assiQuantity, quantityText(l.assiQuantity, decimals + 1)},
                                                       {&keys.rate2, numText(l.rate2)},
                                                       {&keys.grade, l.gradeName},
                                                       {&keys.outGas, numText(l.outGas)}};
        for (const auto& [key, text] : more)
            if (!key->isEmpty())
                cells += {*key, text};
        for (const auto& [key, text] : cells)
            form.setCell(row, key, text);
    }
    g.ensureRows();
    const int areaCol = g.findColumn(QStringLiteral("005"));
    // The area column is shown when the option KF_Area is 1 and the notice's warehouse keeps
    // areas; if either fails it is hidden, even if an earlier notice had shown it.
    if (areaCol >= 0)
        g.setColHidden(areaCol, !(form.frame().stockOptions().KF_Area == 1 && d.areasKept));
}

}   // namespace

// The options common to the store's windows. Receipts and issues differ here in the in/out classes
// they load and in the places of the auxiliary cells; storeKind() adds the rights and the list
// query.
StockFormOptions StockStoreForm::storeOptions(const QString& billCode, bool receipt, const StockFormMap& m)
{
    StockFormOptions o;
    o.billCode = billCode;
    o.entryIdQuery = inOutEntryIdQuery;
    o.warehouseFirst = true;
    o.narrowCellLookups = true;
    o.warehouseBox = m.warehouse;
    o.requiredHeaderBoxes = true;
    // A required number box left empty is named without taking the focus.
    o.emptyNumberBoxUnfocused = true;
    o.numberBox = m.number;
    o.dateBox = m.date;
    o.baseData = {stockneeds::operatorWarehouse(), stockneeds::inOutClass(receipt), stockneeds::units(),
                  stockneeds::materials()};
    o.makerBox = m.maker;
    o.auditorBox = m.auditor;
    o.firstBox = m.date;
    o.saveFailed = saveFailedText;
    o.projectBox = m.project;
    // showReceiptFromNotice() writes by these same constants, while the rest of the window reads
    // the places through codes(), so both have to name the same columns.
    o.stockColumns = {AreaCode, BatchFlag, ShelfLifeFlag, AssiUnitCode, AssiUnitFlag, GradeCode};
    o.currentStockMenu = true;
    // Quantity "007", plan price "011" and plan amount "012"; the auxiliary cells differ.
    o.lineKeys.quantity = key("007");
    o.lineKeys.planPrice = key("011");
    o.lineKeys.planAmount = key("012");
    // The four auxiliary keys are a rotation of the same cells: "014" is the first rate on a
    // receipt and the unit on an issue. They must follow kReceiptLines and kIssueLines, which fill
    // these cells from the view.
    o.lineKeys.assiUnit = receipt ? key("013") : key("014");
    o.lineKeys.rate1 = receipt ? key("014") : key("015");
    o.lineKeys.assiQuantity = receipt ? key("015") : key("016");
    o.lineKeys.rate2 = receipt ? key("016") : key("013");
    return o;
}

// The kind keeps the address of the policy and a span over the line fields, not copies, so both
// must outlive every window built from it; static tables and policies meet this. An empty span
// makes showDocument() use the standard cells of the direction.
StockStoreFormKind StockStoreForm::storeKind(const StockPolicy& policy, const QString& view, const StockFormMap& map,
                                             std::span<const StoredLineField> lineFields, const QString& rights)
{
    StockStoreFormKind k;
    k.policy = &policy;
    k.view = view;
    k.map = map;
    k.lineFields = lineFields;
    k.options = storeOptions(policy.billCode, policy.family == StockFamily::Receipt, map);
    k.options.editRightKey = rights + QStringLiteral("_edit");
    k.options.checkRightKey = rights + QStringLiteral("_check");
    // Both arguments are put in by one arg() call, so the "%1" that replaces "%2" is not itself
    // replaced. For a view V the text becomes "... FROM V a WHERE %1 ORDER BY ...", with a place
    // left for the list's condition.
    k.options.listIdQuery = QStringLiteral("SELECT DISTINCT a.InOutMainID FROM %1 a WHERE %2 ORDER BY a.InOutMainID")
                                .arg(view, QStringLiteral("%1"));
    return k;
}

// The window works on its own kind_, in which missing parts are completed from the policy. The
// order matters: rules are chosen first, then their places are filled from the map, and then they
// are installed.
StockStoreForm::StockStoreForm(LibraryFrame& frame, const StockStoreFormKind& kind, QWidget* parent)
    : StockEntryForm(frame, kind.options, parent), kind_(kind)
{
    // A store without a save function is replaced as a whole, so anything else the kind had put
    // into it is lost. A kind with its own store must also set remove and changeRefusal, which are
    // called without a test; audit, unaudit, storedVersion and entryClosed may be left empty.
    if (!kind_.store.save)
        kind_.store = stockKindStore(*kind_.policy);
    // Rules count as given as soon as they hold one cell entry. A kind that sets just line checks
    // or texts, and no cells, gets the default rules in place of its own.
    if (kind_.rules.cells.isEmpty())
        kind_.rules = defaultRules(receipt(), kind_.options, kind_.map);
    // The rules name steps, not columns; these places tell them which cell or box each step works
    // on. They are overwritten from the map here, so values a kind puts into places for these
    // fields have no effect.
    StockRulePlaces& p = kind_.rules.places;
    const StockFormMap& m = kind_.map;
    p.area = m.area;
    p.batch = m.batch;
    p.price = m.price;
    p.amount = m.amount;
    p.expiry = m.expiry;
    p.grade = m.grade;
    p.dateBox = m.date;
    p.projectBox = m.project;
    p.codeColumns = m.codeColumns;
    p.receipt = receipt();
    p.shelfLifeTextKey = kind_.shelfLifeTextKey;
    setLineRules(kind_.rules);
    // The hook is needed by kinds that lock a column filled from a notice or that refuse new lines
    // on a copied document; for other kinds the grid's own behaviour stays.
    if (kind_.noticeLockedColumn >= 0 || kind_.copiedFromBox >= 0) {
        lines().hooks.cellEditable = [this](int row, int col) { return cellEditable(row, col); };
        // A double click opens its editor at once: remembered until the click has been handled.
        connect(&lines(), &Grid::dblClick, this, [this] {
            doubleClicked_ = true;
            // The refusal is worked out once, when the click arrives, because it shows a message;
            // cellEditable() may then be asked repeatedly without repeating it. The timer of 0 ms
            // clears both flags once control is back in the event loop.
            doubleClickRefused_ = copiedLineRefused();
            QTimer::singleShot(0, this, [this] { doubleClicked_ = doubleClickRefused_ = false; });
        });
    }
}

StockStoreForm::~StockStoreForm() = default;

// The standard store of a policy: each function passes the window's call on to the shared stock
// routines. The functions hold the policy's address, so the policy must live as long as the store.
StockKindStore stockKindStore(const StockPolicy& policy)
{
    const StockPolicy* p = &policy;
    StockKindStore s;
    // The login date handed in by saveDocument() is not used by this store; a kind's own save
    // function may use it.
    s.save = [p](Connection& c, StockDocument& doc, const StockContext& ctx, const QDate&) {
        return saveStockDocument(c, *p, doc, ctx);
    };
    s.remove = [p](Connection& c, qint64 id) { return deleteStockDocument(c, *p, id); };
    s.audit = [p](Connection& c, qint64 id, const StockContext& ctx) { return auditStockDocument(c, *p, id, ctx); };
    s.unaudit = [p](Connection& c, qint64 id, const StockContext& ctx) { return unauditStockDocument(c, *p, id, ctx); };
    // The stored state first, then a document the system made by its operation type.
    s.changeRefusal = [p](Connection& c, qint64 id, const QString& operType) {
        // An empty text means no objection, and the operation type is looked at just when the
        // stored state raises none.
        const QString stored = stockChangeRefusal(c, *p, id);
        return stored.isEmpty() ? systemOperationRefusal(c, operType) : stored;
    };
    s.storedVersion = [](Connection& c, qint64 id) { return storedDocumentVersion(c, id); };
    s.words = policy.takes.words;
    return s;
}

QString sourcePlanAmountText(double amount, int amountDecimals)
{
    return Format(amount, patternWithDecimals(QStringLiteral("##."), amountDecimals));
}

// A kind without a policy counts as a receipt. It must then bring its own store, because the
// constructor reads the policy to build the standard one.
bool StockStoreForm::receipt() const { return !kind_.policy || kind_.policy->family == StockFamily::Receipt; }

// ------------------------------------------------------------------ showing a stored document

bool StockStoreForm::showDocument(qint64 id)
{
    // The id and line number columns come from the store, so a kind kept in other tables can be
    // shown by the same code.
    OwnDocumentTables tables;
    tables.idColumn = kind_.store.idColumn;
    tables.lineNumberColumn = kind_.store.lineColumn;
    // The header is shown as a stock document's below, with its red and blue.
    const RecordSet rs = showStoredHeader(loadOwnDocument(connection(), tables, kind_.view, id));
    if (rs.isEmpty())
        return false;
    LineGrid& grid = lines();
    // Each row of the view carries the header's columns beside those of its line, so the header is
    // read from the first row alone.
    const Row first = rs.first();
    const StockFormMap& m = kind_.map;
    const QVector<StoredHeaderField> fields = headerFields(m);
    const bool red =
        showStoredStockHeader(first, std::span<const StoredHeaderField>(fields.constData(), fields.size()), m.project);
    // Remembered so that headerAccepted() can compare the next warehouse taken with the stored
    // one.
    lastWarehouse_ = first.string("WhCode").trimmed();
    const QVector<StoredCodeField> codeCols = codeFields(codes(), m);
    const std::span<const StoredCodeField> shownCodes(codeCols.constData(), codeCols.size());
    // The kind's own line fields come first; without them the table of the document's direction is
    // used, so receipt and issue quantities come from different columns of the view.
    const std::span<const StoredLineField> cells = !kind_.lineFields.empty() ? kind_.lineFields
        : receipt() ? std::span<const StoredLineField>(kReceiptLines)
                    : std::span<const StoredLineField>(kIssueLines);
    // A kind whose material shows the lot columns shows every stored batch and expiry date,
    // and the columns as the loaded lines need them.
    const bool lotColumns = kind_.rules.cells.value(key("001")).contains(CellStep::LotColumns);
    for (const Row& r : rs) {
        // The colour is passed along because a red document's signed columns are turned for
        // display. The steps below overwrite cells this call has filled, so they must stay after
        // it.
        const int row = appendStoredLine(r, shownCodes, cells, red);
        // The line is the stored one's (documentFromForm()); a line the clerk adds is not.
        grid.setRowData(row, true);
        // The lot cells are in neither standard table, so they are filled here. A null expiry date
        // leaves the cell as it is, since there is no date to format.
        if (lotColumns) {
            setCell(row, m.batch, r.string("BatchNum").trimmed());
            if (!r.isNull("InvalidDate"))
                setCell(row, m.expiry, r.date("InvalidDate").toString(QStringLiteral("yyyy-MM-dd")));
        }
        if (!m.grade.isEmpty())
            showStoredGrade(row, r, m.grade);
        for (const StockExtraCell& c : m.extraCells) {
            if (c.text) {
                setCell(row, c.key, r.string(c.field).trimmed());
                continue;
            }
            // A signed value of a red document is shown with its sign turned: -5 in the view
            // appears as 5, and documentFromForm() turns it back to -5 for the save.
            const double v = r.toDouble(c.field) * (red && c.signedValue ? -1 : 1);
            // Null and zero are both shown as a blank. Fifteen significant digits hide binary
            // rounding, so 0.30000000000000004 is shown as 0.3.
            setCell(row, c.key, r.isNull(c.field) || v == 0 ? QString() : QString::number(v, 'g', 15));
        }
        // This has to follow the lot cells above, which may just have written a date. An emptied
        // cell also means that documentFromForm() finds no expiry to save.
        if (kind_.rules.expiryColumn == ExpiryColumn::Hidden)
            setCell(row, m.expiry, QString());
        // A line of no quantity shows no plan amount.
        const LineAmountKeys& k = formOptions().lineKeys;
        // The quantity is read from the cell filled above, not from the row. A blank cell counts
        // as 0, so a line showing no quantity loses its plan amount unless the store says to keep
        // it.
        if (!kind_.store.planAmountWithoutQuantity && Val(cell(row, k.quantity).trimmed()) == 0)
            setCell(row, k.planAmount, QString());
        // The flag is accepted as the number 1 or as a boolean true, so both ways a column can
        // hold it give the same text.
        if (!kind_.shelfLifeTextKey.isEmpty())
            setCell(row, kind_.shelfLifeTextKey,
                    flagText(Val(r.string("Isbzqgl").trimmed()) == 1 || r.toBool("Isbzqgl")));
    }
    hideExpiryWhereNotShown();
    // A second pass, run when all the lines are in the grid. It ends at the first row without the
    // mark, which is the first unused one.
    if (lotColumns)
        for (int row = grid.fixedRows(); row < grid.rows() && grid.textMatrix(row, 0) == QLatin1String("*"); ++row)
            showLotColumns(row);
    // The plan columns as the warehouse's price mode has them, as for a new document.
    if (kind_.planColumnsByWarehouse)
        showPlanColumns(priceMode());
    return true;
}

// ------------------------------------------------------------------ new, modify, header

void StockStoreForm::fillNewDocument()
{
    HeaderBoxPanel& h = header();
    const StockFormMap& m = kind_.map;
    if (!kind_.newInOutClassName.isEmpty() && h.hasBox(m.inOutClass)) {
        // Name and code are taken from the same record. If the database has no class of this name,
        // both are emptied, so no code of an earlier document stays behind the box.
        const std::optional<InOutClassName> c = FindInOutClassByName(connection(), kind_.newInOutClassName);
        h.setText(m.inOutClass, c ? c->name : QString());
        h.setTag(m.inOutClass, c ? c->code : QString());
    }
    if (h.hasBox(m.date))
        h.setText(m.date, frame().login().LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
    if (!kind_.newOperType.isEmpty() && h.hasBox(m.operType))
        h.setText(m.operType, kind_.newOperType);
    hideExpiryWhereNotShown();
    // The new document has no warehouse yet, so the one remembered from the document shown before
    // is dropped.
    lastWarehouse_.clear();
}

QString StockStoreForm::printTemplate() const
{
    return kind_.printTemplate.isEmpty() ? DocumentEntryForm::printTemplate() : kind_.printTemplate;
}

// A kind that keeps no expiry date hides its column, whatever the warehouse options say.
void StockStoreForm::hideExpiryWhereNotShown()
{
    if (kind_.rules.expiryColumn != ExpiryColumn::Hidden)
        return;
    // The layout may have no expiry column at all; the search then gives a negative number and
    // there is nothing to hide.
    const int c = lines().findColumn(kind_.map.expiry);
    if (c >= 0)
        lines().setColHidden(c, true);
}

// Number, warehouse and invoice are closed for every kind when a stored document is modified. The
// notice is closed too unless the kind leaves it open, and extra boxes follow their own fixed
// mark.
void StockStoreForm::lockBoxesForModify()
{
    HeaderBoxPanel& h = header();
    QVector<int> fixed {kind_.map.number, kind_.map.warehouse, kind_.map.invoice};
    if (!kind_.noticeOpenInModify)
        fixed << kind_.map.notice;
    for (const StockExtraBox& b : kind_.map.extraBoxes)
        if (b.fixed)
            fixed << b.box;
    // The supplier is closed when the document really names a notice; without one it stays open to
    // the clerk even for such a kind.
    if (kind_.noticeFixesSupplier && !boxText(kind_.map.notice).isEmpty())
        fixed << kind_.map.supplier;
    // The map may name boxes this window lacks, so each is looked up before it is disabled.
    for (int box : fixed)
        if (h.hasBox(box))
            h.box(box)->setEnabled(false);
}

// The operation type is taken from the window's box, so the answer fits the document shown there;
// the id is expected to be that document's.
QString StockStoreForm::changeRefusal(qint64 id)
{
    return kind_.store.changeRefusal(connection(), id, boxText(kind_.map.operType));
}

void StockStoreForm::headerAccepted(int box)
{
    HeaderBoxPanel& h = header();
    // An emptied box loses its tag too, or the old code could still be saved. For kinds that
    // restart, an emptied notice begins a new document outside browsing, and an emptied warehouse
    // removes the number shown.
    if (h.text(box).trimmed().isEmpty()) {
        h.setTag(box, QString());
        if (kind_.emptyNoticeRestarts && box == kind_.map.notice && state() != State::Browse)
            NewDocument();
        else if (kind_.emptyNoticeRestarts && box == kind_.map.warehouse && h.hasBox(kind_.map.number))
            h.setText(kind_.map.number, QString());
        return;
    }
    // A notice that fills the window is handled wholly by noticeAccepted(), which takes over the
    // warehouse and plan columns itself.
    if (box == kind_.map.notice && kind_.noticeFill) {
        noticeAccepted();
        return;
    }
    if (box != kind_.map.warehouse)
        return;
    // From here on the box is the warehouse. The order is from refusal to effect: a frozen
    // warehouse or one the kind's procedure refuses leaves the plan columns as they were.
    const WarehouseRecord w = warehouseChosen(lastWarehouse_);
    if (w.frozen)
        return;
    if (!kind_.warehouseProcedure.isEmpty() && !warehouseTaken())
        return;
    if (!kind_.planColumnsByWarehouse)
        return;
    // The columns follow the warehouse's price mode, but prices are fetched again just for plan
    // pricing. In another mode the hidden plan cells keep what they held.
    showPlanColumns(w.priceMode);
    if (w.priceMode.trimmed() == planPriceMode)
        refreshPlanPrices();
}

// The kind's procedure on the warehouse accepted (in an enabled box): its refusal said, the box
// given back to be checked again; else the number previewed without period or warehouse.
bool StockStoreForm::warehouseTaken()
{
    HeaderBoxPanel& h = header();
    const int box = kind_.map.warehouse;
    // A disabled warehouse box was set by the program, as after a notice fill or in a stored
    // document, so the procedure is not run and the warehouse passes.
    if (!h.box(box)->Enabled())
        return true;
    try {
        // The procedure refuses by raising a database error, whose text is shown. The number
        // preview is in the same block, so a failure there gives the box back in the same way.
        CheckWarehouseByProcedure(connection(), kind_.warehouseProcedure, warehouseCode());
        if (state() != State::Browse && h.hasBox(kind_.map.number))
            h.setText(kind_.map.number, NextBillNumber(connection(), formOptions().billCode, false, 0, 0, QString()));
    } catch (const DbError& e) {
        frame().ShowMsg(e.text().trimmed(), kMsgOk, kIconError, this);
        h.setChecked(box, false);
        h.box(box)->textField()->setFocus();
        return false;
    }
    return true;
}

// The lines' plan prices as their materials hold them now, and the plan amounts of their
// quantities; a line whose material is unknown stays as it is.
void StockStoreForm::refreshPlanPrices()
{
    // All data rows are visited, not just the marked ones; a row without a known material is
    // passed over by the test below.
    LineGrid& grid = lines();
    const LineAmountKeys& k = formOptions().lineKeys;
    for (int row = grid.fixedRows(); row < grid.rows(); ++row) {
        const std::optional<double> plan = materialPlanPrice(connection(), cell(row, key("001")));
        if (!plan)
            continue;
        const bool priced = *plan != 0;
        // A plan price of 0 blanks both cells. Otherwise the amount is quantity times price: a
        // quantity cell of "4" and a plan price of 2.5 give 10, written in the login's amount
        // decimals.
        setCell(row, k.planPrice, priced ? numberText(*plan) : QString());
        setCell(row, k.planAmount,
                priced ? amountText(Val(cell(row, k.quantity).trimmed()) * *plan, frame().numbers().AmountDecimals)
                       : QString());
    }
    // The sums are renewed once, after the last line, since the plan amounts have changed under
    // them.
    grid.updateSums();
}

// Storage areas belong to a warehouse: every change of the warehouse box empties them.
void StockStoreForm::headerChanged(int box)
{
    if (box == kind_.map.warehouse)
        emptyLineAreas();
}

// A notice number typed short is completed by the kind's numbering rule; a notice's own number
// stays as typed.
void StockStoreForm::headerLeaving(int box)
{
    if (box != kind_.map.notice || kind_.noticeNumberRule.isEmpty())
        return;
    const QString typed = header().text(box).trimmed();
    // The search uses the same colour, state and operator as noticeAccepted(), so a number found
    // here is also found there and needs no completing.
    if (typed.isEmpty()
        || findSourceNotice(connection(), typed, isRed(), state() == State::New, frame().login().OperatorCode))
        return;
    completeShortNumber(box, kind_.noticeNumberRule);
}

// The notice box lists the notices of the document's colour: receipt notices (1104) for a blue
// document, return notices (1105) for a red one.
void StockStoreForm::narrowBoxLookup(int box, HeaderLookup& ask)
{
    // The codes must agree with those in adjustBoxCheck(), or the list would offer notices that
    // the box's check then refuses.
    if (box == kind_.map.notice && ask.helpType == 0 && !ask.helpCode.trimmed().isEmpty())
        narrowLookup(ask.helpCode, QStringLiteral("billcode"),
                     isRed() ? QStringLiteral("1105") : QStringLiteral("1104"));
}

// The notice box's check takes a notice of the document's colour, and while a document is
// added one that has not been received in full (the layout's query ends in its condition).
void StockStoreForm::adjustBoxCheck(int box, QString& sql, QHash<QChar, QVariant>&)
{
    if (box != kind_.map.notice)
        return;
    // The text is added at the end of the layout's query, so that query must end inside its WHERE
    // condition, and the leading blank is needed to part the two.
    sql += isRed() ? QStringLiteral(" AND BillCode = '1105'") : QStringLiteral(" AND BillCode = '1104'");
    // The condition is left out when modifying, because the notice of a stored document may by
    // then be fully received and would be refused by its own document.
    if (state() == State::New)
        sql += QStringLiteral(" AND ReceiptFlag = 0");
}

void StockStoreForm::showPlanColumns(const QString& priceMode)
{
    LineGrid& grid = lines();
    // Both plan columns are shown or hidden together, whatever their state was. The mode is
    // trimmed, so a padded database value still matches.
    const bool plan = priceMode.trimmed() == planPriceMode;
    for (const QString& k : {formOptions().lineKeys.planPrice, formOptions().lineKeys.planAmount}) {
        const int c = grid.findColumn(k);
        if (c >= 0)
            grid.setColHidden(c, !plan);
    }
    // Hiding a column moves the ones beside it, so the sum row is placed again to stay under them.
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
    // The typed text stays in the box for correcting, while the tag is emptied so that no id of an
    // earlier notice goes with it.
    if (!found) {
        h.setTag(box, QString());
        frame().ShowMsg(h.layout().box(box).ErrorMessage, kMsgOk, kIconError, this);
        h.box(box)->textField()->setFocus();
        return;
    }
    // The pair holds the id first and the number second. The number found replaces the one typed,
    // and the id in the tag is what documentFromForm() saves as ReceiptID.
    h.setText(box, found->second.trimmed());
    h.setTag(box, found->first.trimmed());
    // While browsing, the notice is just identified; the shown document's boxes and lines must not
    // be overwritten.
    if (state() == State::Browse)
        return;
    const StockContext ctx = context();
    // An unreadable date in the box is replaced by the login date for this fill. The box itself is
    // not changed.
    const StockDocument doc =
        receiptFromNotice(connection(), found->first.trimmed().toLongLong(), isRed(), ctx,
                          parseDateText(boxText(kind_.map.date)).value_or(frame().login().LoginDate),
                          formOptions().billCode, kind_.noticeLines);
    // A document without a warehouse means that nothing was there to fill from, so boxes and lines
    // stay as they are.
    if (doc.header.warehouse.isEmpty())
        return;
    // A stored document keeps the number it was saved under: the fill's is a new one's preview.
    const int number = kind_.map.number;
    // The number must be read before the fill, which overwrites the box, and put back after it.
    const QString stored = state() == State::Modify && h.hasBox(number) ? h.text(number) : QString();
    showReceiptFromNotice(*this, doc, *kind_.noticeFill);
    if (state() == State::Modify && h.hasBox(number))
        h.setText(number, stored);
    // The fill sets the warehouse without passing through headerAccepted(), so its follow-up work
    // is done here: remembering the warehouse, showing the plan columns and renewing the sums.
    lastWarehouse_ = doc.header.warehouse;
    h.box(kind_.map.warehouse)->setEnabled(false);
    showPlanColumns(doc.header.priceMode);
    lines().updateSums();
}

// ------------------------------------------------------------------ the stored document

QByteArray StockStoreForm::storedVersion(qint64 id)
{
    return kind_.store.storedVersion ? kind_.store.storedVersion(connection(), id) : QByteArray();
}

StockDocument StockStoreForm::documentFromForm()
{
    // The counterpart of showDocument(): boxes give the header, marked rows give the lines.
    // Nothing is checked or refused here; values are taken as they stand, and completeDocument()
    // has the last word before the document is returned.
    LineGrid& g = lines();
    const LineAmountKeys& k = formOptions().lineKeys;
    const StockFormMap& m = kind_.map;
    StockDocument doc;
    StockHeader& d = doc.header;
    d.id = documentId();
    // A document with id 0 is new and has no stored version. For a stored one the version goes
    // along with the save.
    if (d.id != 0)
        d.storedVersion = shownVersion();
    // An unreadable date becomes an invalid one; the login date is not put in its place as
    // noticeAccepted() does.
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
    // With an invoice box the supplier goes along with the invoice. Otherwise SupplierCode has
    // three outcomes: the tag when the box shows text, and for an empty box either an empty string
    // or null, as the map says.
    if (m.invoice >= 0)
        setReceiptInvoice(d, boxTag(m.invoice).toLongLong(), boxText(m.invoice), boxCode(m.supplier));
    else if (m.supplier >= 0)
        d.extra.append({QStringLiteral("SupplierCode"),
                        !boxText(m.supplier).isEmpty() ? QVariant(boxTag(m.supplier))
                            : m.supplierEmptyText      ? QVariant(QString())
                                                       : QVariant()});
    // The id is null when the box is empty or its tag holds no number, since that reads as 0. The
    // typed number is kept by itself, so a document may have ReceiptNum without ReceiptID.
    if (m.notice >= 0) {
        const qint64 notice = boxText(m.notice).isEmpty() ? 0 : boxTag(m.notice).toLongLong();
        d.extra.append({QStringLiteral("ReceiptID"), notice == 0 ? QVariant() : QVariant(notice)});
        d.extra.append(
            {QStringLiteral("ReceiptNum"), boxText(m.notice).isEmpty() ? QVariant() : QVariant(boxText(m.notice))});
    }
    for (const auto& [box, column] :
         {std::pair {m.transferWay, "TransferWayCode"}, std::pair {m.carrier, "TranCompanyCode"}})
        if (box >= 0)
            d.extra.append({QString::fromLatin1(column), boxCode(box).isEmpty() ? QVariant() : QVariant(boxCode(box))});
    for (const StockExtraBox& b : m.extraBoxes) {
        const bool empty = boxText(b.box).isEmpty();
        if (b.textColumn) {
            QVariant v = empty ? QVariant() : QVariant(boxText(b.box));
            if (b.date) {
                const std::optional<QDate> day = parseDateText(boxText(b.box).trimmed());
                // An unreadable or empty date is stored as a null that still has the date type, so
                // the column gets a null date and not an empty text.
                v = day ? QVariant(*day) : QVariant(QMetaType(QMetaType::QDate));
            }
            d.extra.append({QString::fromLatin1(b.textColumn), v});
        }
        // The box's text decides along with the tag: an emptied box gives null even if a code is
        // still in its tag.
        if (b.tagColumn)
            d.extra.append({QString::fromLatin1(b.tagColumn),
                            empty || boxTag(b.box).isEmpty() ? QVariant() : QVariant(boxTag(b.box))});
    }
    const bool coded = m.codeColumns;
    // Reading stops at the first unmarked row, so the used lines must follow one another. This
    // also makes line i of the document row fixedRows() + i of the grid, on which context() and
    // saveDocument() rely.
    for (int row = g.fixedRows(); row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row) {
        auto num = [&](const QString& c) { return Val(cell(row, c).trimmed()); };
        StockLine l;
        l.material = cell(row, key("001"));
        // Without code columns the area code stays empty and the flags below are false; the typed
        // area name is still passed on.
        l.area = coded ? g.textMatrix(row, codes().areaCode).trimmed() : QString();
        l.areaName = cell(row, m.area);
        l.batch = cell(row, m.batch);
        l.batchManaged = coded && flagOn(row, codes().batchFlag);
        l.shelfLife = coded && flagOn(row, codes().shelfLifeFlag);
        l.hasAssiUnit = coded && flagOn(row, codes().assiUnitFlag);
        // Quantity and amounts keep the sign shown in the window, also on a red document, whose
        // colour is passed in the header. Just the extra cells further down are turned here.
        l.quantity = num(k.quantity);
        l.price = num(m.price);
        l.amount = num(m.amount);
        l.planPrice = num(k.planPrice);
        l.planAmount = num(k.planAmount);
        // True for rows showDocument() marked, and just while the document has an id: a line added
        // by the clerk has no mark, and a new document has no stored lines.
        l.shownStored = d.id != 0 && g.rowData(row).toBool();
        l.expiry = parseDateText(cell(row, m.expiry).trimmed()).value_or(QDate());
        l.grade = coded ? g.textMatrix(row, codes().gradeCode).trimmed() : QString();
        l.gradeName = cell(row, m.grade);
        // The unit's code while its cell shows a unit (the cell holds its name or what was typed).
        l.assiUnitName = cell(row, k.assiUnit).trimmed();
        // Without code columns the cell's text serves as the unit. With them, an emptied cell
        // gives no unit even if the hidden column still holds a code.
        l.assiUnit = !coded            ? l.assiUnitName
            : l.assiUnitName.isEmpty() ? QString()
                                       : g.textMatrix(row, codes().assiUnitCode).trimmed();
        l.rate1 = num(k.rate1);
        l.rate2 = num(k.rate2);
        l.assiQuantity = num(k.assiQuantity);
        // The values are appended in the order of the kind's extraCells and carry no names, so an
        // empty one is added as null to keep the later values in their places.
        for (const StockExtraCell& c : m.extraCells) {
            if (c.text) {
                l.extra << orNull(cell(row, c.key));
            } else if (c.nullWhenZero && num(c.key) == 0) {
                l.extra << QVariant();
            } else {
                // The sign turned by showDocument() is turned back: 5 shown on a red document is
                // saved as -5.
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
    StockContext ctx = stockContext(formOptions().lineKeys.planAmount, kind_.map.area);
    ctx.quantityDecimals = frame().numbers().QuantityDecimals;
    ctx.amountDecimals = frame().numbers().AmountDecimals;
    // The layout's required cells of line n (from 1), said as the kind says its lines.
    ctx.lineRefusal = [this](const StockLine&, int n) -> std::optional<StockOutcome> {
        const std::optional<MissingCell> missing =
            requiredCellMissingIn(lines().fixedRows() + n - 1, kind_.store.filledCellsOnly);
        if (!missing)
            return std::nullopt;
        // The missing cell's key goes with the refusal beside the line number and the worded
        // message, so the answer can point to the cell as well as describe it.
        return stockCellRefusal(n, missing->key, kind_.store.words.refusedLine(n, missing->message));
    };
    // The save's stock-level warnings, said as the clerk's line checks say them, before the
    // save opens its transaction.
    ctx.warn = [this](const QString& w) { frame().ShowMsg(w, kMsgOk, kIconError, this); };
    return ctx;
}

DocumentResult StockStoreForm::saveDocument()
{
    LineGrid& g = lines();
    // The save gets the document itself and may change it; the cells, id and number below are
    // therefore read from doc afterwards and not from what was sent.
    StockDocument doc = documentFromForm();
    const StockOutcome r = kind_.store.save(connection(), doc, context(), frame().login().LoginDate);
    // The auxiliary cells the checks emptied stay empty.
    const LineAmountKeys& k = formOptions().lineKeys;
    // This runs whether or not the save succeeded, because the checks may have emptied a unit
    // before refusing. A line whose unit flag is on keeps its cells even without a unit, so the
    // clerk can complete it.
    for (int i = 0; i < doc.lines.size(); ++i)
        if (doc.lines.at(i).assiUnit.isEmpty() && !flagOn(g.fixedRows() + i, codes().assiUnitFlag))
            for (const QString& c : {k.rate1, k.rate2, k.assiQuantity, k.assiUnit})
                setCell(g.fixedRows() + i, c, QString());
    const DocumentResult result = outcomeAnswer(*this, r, doc.header.id);
    if (result.ok()) {
        // The number is taken back from the document, as the one shown until now may have been a
        // preview.
        header().setText(kind_.map.number, doc.header.billNum);
        frame().ShowMsg(r.message, kMsgOk, kIconInformation, this);
    }
    return result;
}

DocumentResult StockStoreForm::deleteDocument(qint64 id)
{
    return outcomeAnswer(*this, kind_.store.remove(connection(), id), id);
}

void StockStoreForm::toolbarStateSet(const QString& code)
{
    Q_UNUSED(code);
    // This can just take actions away: when entry is not closed, or the store has no such test,
    // the toolbar stays as it was set before.
    if (!kind_.store.entryClosed || !kind_.store.entryClosed(connection()))
        return;
    for (const char* k : {"xz", "xg", "sc"})
        if (QAction* a = action(key(k)))
            a->setEnabled(false);
}

DocumentResult StockStoreForm::auditDocument(qint64 id)
{
    // A kind without this function answers with a refusal that has no text, and the database is
    // not touched.
    if (!kind_.store.audit)
        return DocumentResult::refused({});
    return outcomeAnswer(*this, kind_.store.audit(connection(), id, context()), id);
}

DocumentResult StockStoreForm::unauditDocument(qint64 id)
{
    if (!kind_.store.unaudit)
        return DocumentResult::refused({});
    return outcomeAnswer(*this, kind_.store.unaudit(connection(), id, context()), id);
}

// ------------------------------------------------------------------ line cells

namespace {

using Steps = CellSteps;

// The steps every kind of the store shares: material, area, batch, auxiliary unit and rates,
// price and amount, grade; the quantity's and the line's are the kind's.
StockLineRules commonRules(const LineAmountKeys& k, const StockFormMap& m)
{
    // The base that the three rule builders start from. They assign to r.cells again for some
    // cells, which replaces the whole list and does not add to it, so a shared step they still
    // want has to be named again.
    StockLineRules r;
    r.cells[key("001")] = {CellStep::TakeMaterial};
    r.cells[m.area] = {CellStep::TypedOnly, CellStep::TakeArea};
    r.cells[m.batch] = {CellStep::BatchApplies};
    r.cells[m.price] = {CellStep::Recompute};
    r.cells[m.amount] = {CellStep::Recompute};
    r.cells[k.assiUnit] = {CellStep::TakeAssiUnit, CellStep::TypedOnly, CellStep::Recompute};
    r.cells[k.rate1] = {CellStep::TypedOnly, CellStep::Recompute};
    r.cells[k.rate2] = {CellStep::TypedOnly, CellStep::Recompute};
    r.cells[m.grade] = {CellStep::TakeGrade};
    r.clearedWithMaterial = {k.assiUnit, k.rate1, k.rate2};
    r.materialEffects << MaterialEffect::EmptiesUnitCode;
    return r;
}

}   // namespace

// The rules for receipts. Area, batch, price, amount and grade keep the common steps; expiry,
// quantity and auxiliary quantity are set here.
StockLineRules StockStoreForm::receiptRules(const StockFormOptions& o, const StockFormMap& m)
{
    const LineAmountKeys& k = o.lineKeys;
    StockLineRules r = commonRules(k, m);
    r.cells[m.expiry] = {CellStep::Expiry};
    r.cells[k.quantity] = {CellStep::TypedOnly, CellStep::MaterialFirst, CellStep::StockCover, CellStep::StockLevel,
                           CellStep::Recompute};
    r.cells[k.assiQuantity] = {CellStep::TypedOnly, CellStep::UnitRatesTyped, CellStep::Recompute,
                               CellStep::RecomputeQuantity};
    // Expiry is among the line checks here and is missing from the issue's list, as an issue hides
    // that column.
    r.line = {LineCheck::FirstColumn, LineCheck::Area,     LineCheck::Batch,       LineCheck::Grade,
              LineCheck::Expiry,      LineCheck::AssiUnit, LineCheck::OtherColumns};
    r.amounts = {.priceDroppedWithoutQuantity = false, .rateRewritesPlanAmount = false};
    return r;
}

StockLineRules StockStoreForm::issueRules(const StockFormOptions& o, const StockFormMap& m)
{
    const LineAmountKeys& k = o.lineKeys;
    StockLineRules r = commonRules(k, m);
    // The opening steps shared by area, batch and quantity on an issue; what is particular to the
    // cell is appended to them.
    const Steps typedInUse {CellStep::TypedOnly, CellStep::UsedLineOnly, CellStep::MaterialFirst};
    r.cells[m.area] = typedInUse + Steps {CellStep::TakeArea, CellStep::StockAfterArea};
    r.cells[m.batch] = typedInUse + Steps {CellStep::BatchApplies, CellStep::BatchKnown, CellStep::StockAfterBatch};
    // Area and batch are listed ahead of the stock steps, because the stock to compare with
    // depends on where the goods lie and which lot they are from.
    r.cells[k.quantity] = typedInUse
        + Steps {CellStep::AreaFirst, CellStep::BatchFirst, CellStep::StockCover, CellStep::StockLevel,
                 CellStep::Recompute};
    // StockCover is listed after Recompute for the rates and ahead of it for the quantity: the
    // typed quantity can be compared directly, while a rate acts through the figures recomputed
    // from it.
    for (const QString& rate : {k.rate1, k.rate2})
        r.cells[rate] = {CellStep::TypedOnly, CellStep::Recompute, CellStep::StockCover};
    r.cells[k.assiQuantity] = {CellStep::TypedOnly, CellStep::UnitRatesTyped,    CellStep::ZeroAssiQuantity,
                               CellStep::Recompute, CellStep::RecomputeQuantity, CellStep::StockCover};
    r.line = {LineCheck::FirstColumn, LineCheck::Area,     LineCheck::Batch,
              LineCheck::Grade,       LineCheck::AssiUnit, LineCheck::OtherColumns};
    // The message tells the clerk that the area does not exist or does not belong to this
    // warehouse.
    r.texts.areaUnknown = QStringLiteral("此货区不存在或不属于本仓库!");
    r.amounts = {.priceDroppedWithoutQuantity = false, .rateRewritesPlanAmount = false};
    // This setting makes showDocument() empty the expiry cells and hideExpiryWhereNotShown() hide
    // the column, so a saved issue line carries no expiry date.
    r.expiryColumn = ExpiryColumn::Hidden;
    // A red issue brings goods back: the stock levels are not warned of.
    r.levelWarned = RuleDocuments::BlueOnly;
    return r;
}

// The checks of the kinds that name none of their own: the layout's rules at line leave, the
// looked-up cells, an issue's quantity within its stock.
StockLineRules StockStoreForm::defaultRules(bool receipt, const StockFormOptions& o, const StockFormMap& m)
{
    const LineAmountKeys& k = o.lineKeys;
    // Starts from the common rules and loosens them: a changed material clears no auxiliary cells
    // and no unit code, and the line checks come down to the first column and the other columns.
    StockLineRules r = commonRules(k, m);
    const Steps typedInUse {CellStep::TypedOnly, CellStep::UsedLineOnly, CellStep::MaterialFirst};
    r.cells[m.area] = typedInUse + Steps {CellStep::TakeArea};
    r.cells[m.batch] = typedInUse + Steps {CellStep::BatchApplies};
    if (!receipt)
        r.cells[m.batch] << CellStep::BatchKnown;
    r.cells[k.quantity] = typedInUse;
    if (!receipt)
        r.cells[k.quantity] << CellStep::StockCover;
    // Appended last so that it follows StockCover where that applies. An issue's quantity ends
    // with StockCover, Recompute, and a receipt's with MaterialFirst, Recompute.
    r.cells[k.quantity] << CellStep::Recompute;
    for (const QString& c : {m.price, m.amount, k.assiQuantity})
        r.cells[c] = {CellStep::TypedOnly, CellStep::Recompute};
    r.cells[m.grade] = {CellStep::TypedOnly, CellStep::TakeGrade};
    r.clearedWithMaterial.clear();
    r.materialEffects.removeAll(MaterialEffect::EmptiesUnitCode);
    r.line = {LineCheck::FirstColumn, LineCheck::OtherColumns};
    return r;
}

// A kind whose operation-kind guard comes before the delete's question asks only the stored
// document's state after it.
QString StockStoreForm::deleteRefusal(qint64 id)
{
    // changeRefusal() asks for the stored state and the operation type together. When
    // deleteGuard() has dealt with the operation type beforehand, just the stored state is left to
    // ask, and it is read through the policy, not the kind's store.
    if (!kind_.operationKindBeforeDelete)
        return changeRefusal(id);
    return stockChangeRefusal(connection(), *kind_.policy, id);
}

QString StockStoreForm::deleteGuard(qint64 id)
{
    Q_UNUSED(id);
    // An empty answer lets the delete go on to its question; for these kinds the operation type is
    // looked at later, in deleteRefusal().
    if (!kind_.operationKindBeforeDelete)
        return {};
    return systemOperationRefusal(connection(), boxText(kind_.map.operType));
}

// Once the notice box holds a notice, the notice's filled cell of the locked column stays, and
// a double click opens none of that column's cells.
// A double click on a line without material of a document copied from its source adds no line.
bool StockStoreForm::copiedLineRefused()
{
    LineGrid& g = lines();
    const int box = kind_.copiedFromBox;
    // Refused when the grid is in edit mode, the source box is filled and the current row has no
    // material. A double click on a row with a material passes, so copied lines can still be
    // edited. The message says that a copied document takes no further lines.
    if (box < 0 || !g.isEditMode() || boxText(box).isEmpty() || !cell(g.row(), key("001")).trimmed().isEmpty())
        return false;
    frame().ShowMsg(QStringLiteral("此单据为复制单据，不能再增加分录!"), kMsgOk, kIconInformation, this);
    return true;
}

bool StockStoreForm::cellEditable(int row, int col)
{
    // A refused double click closes every column for its duration, not just the locked one, since
    // opening any cell would start a new line.
    if (doubleClickRefused_)
        return false;
    // With no locked column the number is negative and matches no cell, so everything stays
    // editable, as it does while the notice box is empty.
    if (col != kind_.noticeLockedColumn || kind_.map.notice < 0 || boxText(kind_.map.notice).isEmpty())
        return true;
    // In the locked column a cell opens when it is blank and the editor was not asked for by a
    // double click; a cell the notice has filled stays closed either way.
    return !doubleClicked_ && lines().textMatrix(row, col).trimmed().isEmpty();
}

}   // namespace qorv
