/*
 * Runs the purchase receipt window: it shows a stored receipt, fills a new one from a source
 * notice, checks what the clerk types and hands the result to the stock routines for saving,
 * deleting, auditing and unauditing. Stored rows and notices are written into the header boxes and
 * the line grid, and receiptFromForm reads those same boxes, tags and cells back into a
 * StockDocument. Accepting a warehouse sets the price mode and the area setting, which decide the
 * visible columns. Cells are checked one by one in CheckLineCell and as a whole line in CheckLine.
 */
#include "common/docform/kf_frm_stock_in.h"

#include "common/controls/ftextbox.h"
#include "common/docform/line_amounts.h"
#include "common/frame/library_frame.h"
#include "common/frame/text_routines.h"
#include "common/stock/input_routines.h"
#include "common/stock/purchase_receipt.h"
#include "common/stock/stock_store.h"
#include "common/stock/stock_audit.h"
#include "common/stock/unit_conversions.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"

#include <QContextMenuEvent>
#include <QLabel>

namespace qorv {

namespace {

// The price mode whose trimmed text must match exactly for the plan columns 012 and 013 to show
// and for an accepted warehouse to put plan prices on the lines.
const QString kPlanPriceMode = QStringLiteral("计划价法");

// Header boxes of the receipt.
enum Box {
    // Boxes 6 to 10, 15 and 16 have no name here and are addressed by bare number in the tables
    // and methods below, so moving a box in the layout means changing those numbers too.
    SourceBox = 0, DateBox = 1, NumberBox = 2, WarehouseBox = 3, SupplierBox = 4, ClassBox = 5,
    MakerBox = 11, AuditorBox = 12, PosterBox = 13, ProjectBox = 14,
};

// Which view column fills which header box; code boxes keep the code in their tag.
const StoredHeaderField kHeaderFields[] = {
    {0, "ReceiptNum", "ReceiptID"},           {2, "BillNum"},
    {3, "WhName", "WhCode"},                  {4, "SupplierName", "SupplierCode"},
    {5, "InOutClassName", "InOutClassCode"},  {6, "DeptName", "DeptCode"},
    {7, "PersonName", "PersonCode"},          {8, "TransferWayName", "TransferWayCode"},
    {9, "TranCompanyName", "TranCompanyCode"}, {10, "Remark"},
    {14, "PrjName", "PrjCode"},               {15, "OperbillNum"},
    {16, "OldBillNum"},
    {DateBox, "BillDate", nullptr, StoredHeaderField::Date},
    {MakerBox, "Maker", nullptr, StoredHeaderField::Person},
    {AuditorBox, "KFChecker", nullptr, StoredHeaderField::Person},
    {PosterBox, "ChalkitupMan", nullptr, StoredHeaderField::Person},
};

// Code columns and line columns shown from the view: what is written, and when.
const StoredCodeField kCodeFields[] = {
    {KF_FrmStockIn::AreaCode, "MArea"},           {KF_FrmStockIn::BatchFlag, "Ispcgl", true},
    {KF_FrmStockIn::ShelfLifeFlag, "Isbzqgl", true}, {KF_FrmStockIn::AssiUnitCode, "AssiUnitCode"},
    {KF_FrmStockIn::AssiUnitFlag, "IsAssiUnit", true}, {KF_FrmStockIn::GradeCode, "GradeCode"},
};

// Columns 011 and 013 are absent because showDocument writes them itself, from FactReceiptQuan and
// PlanMoney.
const StoredLineField kLineFields[] = {
    {"001", "MNumber", StoredLineField::Always},       {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},         {"004", "PrimaryUnitName", StoredLineField::Always},
    {"007", "QuanReceipt", StoredLineField::Signed},   {"008", "Price", StoredLineField::NotZero},
    {"009", "EMoney", StoredLineField::Signed},        {"012", "PlanPrice", StoredLineField::NotZero},
    {"014", "AssiUnitName", StoredLineField::Always},  {"015", "ConverRate1", StoredLineField::NotZero},
    {"016", "AssiReceiptQuan", StoredLineField::Signed}, {"017", "ConverRate2", StoredLineField::NotZero},
    {"018", "GradeName", StoredLineField::Always},     {"019", "OutGasQuan", StoredLineField::NotZero},
};

} // namespace

// Ties the general entry form to this receipt: the box and column numbers given here must stay
// equal to the enumerations the methods use, or the base form and this class would work on
// different boxes.
StockFormOptions KF_FrmStockIn::receiptOptions()
{
    StockFormOptions o;
    o.billCode = QStringLiteral("1201");
    o.editRightKey = QStringLiteral("Kf_StockIn_edit");
    o.checkRightKey = QStringLiteral("Kf_StockIn_check");
    o.entryIdQuery = inOutEntryIdQuery;
    // The view has one row per receipt line, so without DISTINCT a receipt of three lines would
    // appear three times in the list. The %1 is the place for the list's condition.
    o.listIdQuery = QStringLiteral("SELECT DISTINCT a.InOutMainID FROM KF_V_StockIn a WHERE %1 ORDER BY a.InOutMainID");
    o.warehouseFirst = true;
    o.narrowCellLookups = true;
    o.requiredHeaderBoxes = true;
    o.numberBox = NumberBox;
    o.dateBox = DateBox;
    o.dateEmptyMessage = QStringLiteral("入库日期不能为空!");
    o.baseData = {stockneeds::operatorWarehouse(), stockneeds::inOutClass(true), stockneeds::units(),
                  stockneeds::materials()};
    o.warehouseBox = WarehouseBox;
    o.projectBox = ProjectBox;
    o.stockColumns = {AreaCode, BatchFlag, ShelfLifeFlag, AssiUnitCode, AssiUnitFlag, GradeCode};
    o.currentStockMenu = true;
    return o;
}

KF_FrmStockIn::KF_FrmStockIn(LibraryFrame& frame, QWidget* parent)
    : KF_FrmStockIn(frame, receiptOptions(), parent)
{
}

// Takes options other than receiptOptions(); the public-style constructor above delegates to it,
// so the object name is set in one place.
KF_FrmStockIn::KF_FrmStockIn(LibraryFrame& frame, const StockFormOptions& options, QWidget* parent)
    : StockEntryForm(frame, options, parent)
{
    setObjectName(QStringLiteral("KF_FrmStockIn"));
}

KF_FrmStockIn::~KF_FrmStockIn() = default;

// Any mode other than the plan price one, an empty mode included, hides both columns. A layout may
// lack either key; findColumn then gives a negative number and the column is passed over.
void KF_FrmStockIn::showPlanColumns(const QString& priceMode)
{
    const bool plan = priceMode.trimmed() == kPlanPriceMode;
    for (const char* key : {"012", "013"}) {
        const int c = lines().findColumn(QString::fromLatin1(key));
        if (c >= 0)
            lines().setColHidden(c, !plan);
    }
}

// ------------------------------------------------------------------ showing a stored receipt

bool KF_FrmStockIn::showDocument(qint64 id)
{
    LineGrid& grid = lines();
    const RecordSet rs =
        connection().query(QStringLiteral("SELECT * FROM KF_V_StockIn WHERE InOutMainID = ? ORDER BY InOutSubID"), {id});
    // The old lines go before the result is tested, so an id without rows leaves an empty grid
    // along with the false answer.
    grid.setRows(grid.fixedRows());
    if (rs.isEmpty())
        return false;

    // The view repeats the header values on each line row, so the first row is enough for the
    // boxes and the red flag.
    const Row first = rs.first();
    showHeaderFields(first, kHeaderFields);
    const bool red = first.toInt("RedBlueFlag") != 0;
    setRedShown(red);

    for (const Row& r : rs) {
        const int row = appendStoredLine(r, kCodeFields, kLineFields, red);
        // The received quantity decides the plan amount.
        const double received = r.toDouble("FactReceiptQuan");
        // A red receipt is stored with negative figures and shown with positive ones:
        // FactReceiptQuan -5 and PlanMoney -50 appear as 5 and 50. With a received quantity of
        // zero neither cell is written here, whatever PlanMoney holds.
        if (received != 0) {
            setCell(row, QStringLiteral("011"), numberText(red ? 0 - received : received));
            const double plan = r.toDouble("PlanMoney");
            setCell(row, QStringLiteral("013"), plan != 0 ? numberText(red ? 0 - plan : plan) : QString());
        }
        // Set again for each row, so after the loop the mode of the last row stands;
        // showPlanColumns must follow because it works from that mode.
        setPriceMode(r.string("PriceMode").trimmed());
        showPlanColumns(priceMode());
    }
    return true;
}

// ------------------------------------------------------------------ new, modify, delete

void KF_FrmStockIn::fillNewDocument()
{
    HeaderBoxPanel& h = header();
    // The class is found by its name, since the code belongs to the database's own class table. If
    // no such class exists, both text and tag are emptied and the clerk has to choose one.
    const RecordSet rs = connection().query(
        QStringLiteral("SELECT InOutClassCode, InOutClassName FROM Gy_InOutClass WHERE InOutClassName = ?"),
        {QStringLiteral("采购入库")}, 1);
    if (h.hasBox(ClassBox)) {
        h.setText(ClassBox, rs.isEmpty() ? QString() : rs.first().string("InOutClassName").trimmed());
        h.setTag(ClassBox, rs.isEmpty() ? QString() : rs.first().string("InOutClassCode").trimmed());
    }
    if (h.hasBox(DateBox))
        h.setText(DateBox, frame().login().LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
    if (h.hasBox(PosterBox))
        h.setText(PosterBox, QString());
    // A new receipt has no warehouse yet and therefore no price mode; headerAccepted or
    // fillFromNotice sets it later.
    setPriceMode({});
}

// On a stored receipt the source, the number and the warehouse stay fixed. The supplier is locked
// as well when the receipt has a source number, because the notice supplied it; without a source
// it remains open to change.
void KF_FrmStockIn::lockBoxesForModify()
{
    HeaderBoxPanel& h = header();
    for (int box : {SourceBox, NumberBox, WarehouseBox})
        if (h.hasBox(box))
            h.box(box)->setEnabled(false);
    if (h.hasBox(SupplierBox) && !h.text(SourceBox).trimmed().isEmpty())
        h.box(SupplierBox)->setEnabled(false);
}

QByteArray KF_FrmStockIn::storedVersion(qint64 id)
{
    return storedDocumentVersion(connection(), id);
}

QString KF_FrmStockIn::changeRefusal(qint64 id)
{
    return stockChangeRefusal(connection(), purchaseReceiptPolicy(), id);
}

// Runs after a header box is left. A source number fills the whole receipt from its notice, a
// warehouse resets price mode, columns and number, and for other boxes the work ends once the tag
// of an emptied box is cleared.
void KF_FrmStockIn::headerAccepted(int box)
{
    HeaderBoxPanel& h = header();
    // receiptFromForm reads codes from the tags, so a cleared box that kept its tag would still
    // save the old code.
    if (h.text(box).trimmed().isEmpty())
        h.setTag(box, QString());
    if (box == SourceBox) {
        if (h.text(SourceBox).trimmed().isEmpty()) {
            // Emptying the source of a stored receipt does not restart it: the lines stay and just
            // the tag is gone.
            if (state() == State::New)
                NewDocument();   // no source: the whole receipt starts again
            return;
        }
        // The typed notice number, as the source lookup would offer it.
        const auto found = findSourceNotice(connection(), h.text(SourceBox).trimmed(), isRed(),
                                            state() == State::New, frame().login().OperatorCode);
        // The refused number stays visible for correction, but its tag is emptied so that no
        // earlier notice id remains behind it. The message text comes from the layout of the box.
        if (!found) {
            h.setTag(SourceBox, QString());
            frame().ShowMsg(h.layout().box(SourceBox).ErrorMessage, kMsgOk, kIconError, this);
            h.box(SourceBox)->textField()->setFocus();
            return;
        }
        // The pair holds the notice id first and its number second: the number is shown, the id
        // goes to the tag and, as an integer, to fillFromNotice.
        h.setText(SourceBox, found->second.trimmed());
        h.setTag(SourceBox, found->first.trimmed());
        // While browsing, the box is completed but the lines shown are left as they are.
        if (state() != State::Browse)
            fillFromNotice(found->first.trimmed().toLongLong());
        return;
    }
    if (box != WarehouseBox)
        return;
    // The bill number is cleared together with the warehouse; a new one is asked for at the end of
    // this method once another warehouse is accepted.
    if (h.text(WarehouseBox).trimmed().isEmpty()) {
        h.setTag(WarehouseBox, QString());
        if (h.hasBox(NumberBox))
            h.setText(NumberBox, QString());
        return;
    }
    const WarehouseRecord w = acceptWarehouse();
    // A frozen warehouse ends the method before price mode, columns, plan prices or number are
    // touched here.
    if (w.frozen)
        return;
    if (w.found) {
        // Holds the opposite of the warehouse's area setting. The area column below shows when
        // KF_Area is 1 and the warehouse keeps areas; CheckLine then relies on that visibility to
        // decide whether an area is required.
        noGoodsArea_ = !w.areas;
        setPriceMode(w.priceMode);
    }
    LineGrid& grid = lines();
    const int areaCol = grid.findColumn(QStringLiteral("005"));
    if (areaCol >= 0)
        grid.setColHidden(areaCol, !(frame().stockOptions().KF_Area == 1 && !noGoodsArea_));
    showPlanColumns(priceMode());
    if (priceMode() == kPlanPriceMode) {
        // The lines take the plan prices of their materials.
        for (int row = grid.fixedRows(); row < grid.rows(); ++row) {
            const QString material = cell(row, QStringLiteral("001")).trimmed();
            if (material.isEmpty())
                continue;
            const RecordSet m = connection().query(
                QStringLiteral("SELECT planprice FROM Gy_Material WHERE MNumber = ?"), {material}, 1);
            if (m.isEmpty())
                continue;
            // With a plan price of 2.5 and 4 received in 011, cell 013 becomes 10 in the login's
            // amount decimals. A plan price of zero blanks both cells, while rows with no material
            // or an unknown one are skipped and keep what they had.
            const double plan = m.first().toDouble("planprice");
            setCell(row, QStringLiteral("012"), plan != 0 ? numberText(plan) : QString());
            setCell(row, QStringLiteral("013"),
                    plan != 0 ? priceOrQuantityText(Val(cell(row, QStringLiteral("011"))) * plan,
                                                    frame().numbers().AmountDecimals)
                              : QString());
        }
    }
    // Has to come after the columns were shown or hidden and the plan amounts rewritten, so that
    // the sums line up with the columns and include the new figures.
    grid.placeSumGrid();
    grid.updateSums();
    showNextNumber();
}

// ------------------------------------------------------------------ the stored receipt

StockDocument KF_FrmStockIn::receiptFromForm()
{
    // Reads the window into the document that saveDocument passes on. Names come from box texts
    // and codes from tags, so the two must have been kept in step by headerAccepted and the fill
    // routines.
    LineGrid& g = lines();
    const StockOptions& o = frame().stockOptions();
    StockDocument doc;
    StockHeader& d = doc.header;
    d.id = documentId();
    // Id 0 marks a receipt not stored yet. For a stored one the version that was on display goes
    // along, so the save can tell which state the clerk was editing.
    if (d.id != 0)
        d.storedVersion = shownVersion();
    // Text that is no date turns into an invalid QDate rather than into today's date.
    d.date = parseDateText(boxText(DateBox)).value_or(QDate());
    d.billNum = boxText(NumberBox);
    d.warehouse = boxTag(WarehouseBox);
    d.inOutClass = boxTag(ClassBox);
    d.dept = boxTag(6);
    d.person = boxTag(7);
    d.remark = boxText(10);
    d.project = boxText(ProjectBox).isEmpty() ? QString() : boxTag(ProjectBox);
    // Red quantities stand in the cells without their stored minus sign, so this flag must carry
    // the direction.
    d.red = isRed();
    d.extra = receiptHeaderColumns({boxText(SourceBox), boxTag(SourceBox), boxTag(SupplierBox), boxTag(8), boxTag(9),
                                    boxText(16)});
    // Column 0 holds "*" on a row in use. Reading stops at the first row without it, so rows after
    // a gap are not saved, and line n of the document is the nth row below the headings, which
    // context() depends on.
    for (int row = g.fixedRows(); row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row) {
        auto num = [&](const char* key) { return Val(cell(row, QString::fromLatin1(key)).trimmed()); };
        auto str = [&](const char* key) { return cell(row, QString::fromLatin1(key)).trimmed(); };
        StockLine l;
        l.material = str("001");
        l.materialName = str("002");
        l.model = str("003");
        l.unitName = str("004");
        l.area = g.textMatrix(row, AreaCode).trimmed();
        l.areaName = str("005");
        l.batch = str("006");
        l.quantityDue = num("007");
        l.price = num("008");
        l.amount = num("009");
        l.batchManaged = flagOn(row, BatchFlag);
        l.shelfLife = flagOn(row, ShelfLifeFlag);
        l.hasAssiUnit = flagOn(row, AssiUnitFlag);
        // A date the cell does not hold is before any document's date: refused by the checks.
        if (const QString expiry = str("010"); !expiry.isEmpty())
            l.expiry = parseDateText(expiry).value_or(o.KF_Quan == 1 && l.shelfLife ? QDate(1, 1, 1) : QDate());
        // The received quantity in 011 is the line's quantity; 007 is kept apart as the quantity
        // due.
        l.quantity = num("011");
        l.planPrice = num("012");
        l.planAmount = num("013");   // the plan price is not stored with a receipt line
        l.assiUnitName = str("014");
        // The unit the checks ask for is the one the cell shows.
        l.assiUnit = l.assiUnitName.isEmpty() ? QString() : g.textMatrix(row, AssiUnitCode).trimmed();
        l.rate1 = num("015");
        l.assiQuantity = num("016");
        l.rate2 = num("017");
        l.grade = g.textMatrix(row, GradeCode).trimmed();
        l.gradeName = str("018");
        l.outGas = num("019");
        doc.lines.append(l);
    }
    return doc;
}

// The lineRefusal callback holds this form's pointer and reads its grid, so the context must not
// outlive the form and the rows must not move between building the document and checking it.
StockContext KF_FrmStockIn::context()
{
    StockContext ctx = stockContext(QStringLiteral("012"));
    ctx.amountDecimals = frame().numbers().AmountDecimals;
    ctx.quantityDecimals = frame().numbers().QuantityDecimals;
    // The layout's required cells of a line, as the line check knows them.
    ctx.lineRefusal = [this](const StockLine&, int line) -> std::optional<StockOutcome> {
        LineGrid& g = lines();
        const int row = g.fixedRows() + line - 1;
        for (int c = g.beginCol(); c <= g.layout().lastCol(); ++c) {
            const LayoutColumn& l = g.layout().column(c);
            const QString t = g.textMatrix(row, c).trimmed();
            // Rule 1 refuses a blank cell, rule 2 a cell whose number is zero, so "0" passes rule
            // 1 but not rule 2. The first failing column from the left is the one reported.
            if ((l.NotAllowEmpty == 1 && t.isEmpty()) || (l.NotAllowEmpty == 2 && Val(t) == 0))
                return stockCellRefusal(line, l.ColIndex, l.EmptyMessage);
        }
        return std::nullopt;
    };
    return ctx;
}

// Works through the general form, so a window other than this one can use it. `keys` says where
// the department, person, project, auxiliary unit and grade belong; the warehouse, supplier and
// number boxes, boxes 8 and 9 and the remaining columns are fixed and must sit at the same
// positions in that window.
void showReceiptFromNotice(DocumentEntryForm& form, const StockDocument& doc, const NoticeFillKeys& keys)
{
    HeaderBoxPanel& h = form.header();
    const StockHeader& d = doc.header;
    const auto extra = [&](const char* column) { return extraValue(d, QString::fromLatin1(column)).toString(); };
    const auto name = [&](const char* column) { return d.names.value(QString::fromLatin1(column)); };
    // Text and tag are written together so that the name shown and the code saved belong to each
    // other. A negative box number, or one the layout lacks, is skipped.
    auto put = [&](int box, const QString& text, const QString& tag) {
        if (box < 0 || !h.hasBox(box))
            return;
        h.setText(box, text);
        h.setTag(box, tag);
    };
    put(WarehouseBox, name("WhName"), d.warehouse);
    put(SupplierBox, name("SupplierName"), extra("SupplierCode"));
    put(keys.deptBox, name("DeptName"), d.dept);
    put(keys.personBox, name("PersonName"), d.person);
    put(8, name("TransferWayName"), extra("TransferWayCode"));
    put(9, name("TranCompanyName"), extra("TranCompanyCode"));
    put(keys.projectBox, name("PrjName"), d.project);
    if (h.hasBox(NumberBox))
        h.setText(NumberBox, d.billNum);
    LineGrid& g = form.lines();
    g.hideEditor();
    g.clearLines();
    const int decimals = form.frame().numbers().QuantityDecimals;
    for (int i = 0; i < doc.lines.size(); ++i) {
        const StockLine& l = doc.lines.at(i);
        const int row = g.fixedRows() + i;
        // With one heading row and three rows in all, the third line (i = 2) needs row 3, which
        // does not exist yet and is appended.
        if (row >= g.rows())
            g.appendEmptyRow();
        auto numText = [](double v) { return v != 0 ? numberText(v) : QString(); };
        // Quantities in the login's quantity decimals, the auxiliary one with one decimal more.
        auto quantityText = [](double v, int d) { return v != 0 ? priceOrQuantityText(v, d) : QString(); };
        // Without this mark receiptFromForm would stop at the row and leave it and those after it
        // out of the save.
        g.setTextMatrix(row, 0, QStringLiteral("*"));
        g.setTextMatrix(row, KF_FrmStockIn::AreaCode, l.area);
        g.setTextMatrix(row, KF_FrmStockIn::BatchFlag, DocumentEntryForm::flagText(l.batchManaged));
        g.setTextMatrix(row, KF_FrmStockIn::ShelfLifeFlag, DocumentEntryForm::flagText(l.shelfLife));
        g.setTextMatrix(row, KF_FrmStockIn::AssiUnitCode, l.assiUnit);
        g.setTextMatrix(row, KF_FrmStockIn::AssiUnitFlag, DocumentEntryForm::flagText(l.hasAssiUnit));
        g.setTextMatrix(row, KF_FrmStockIn::GradeCode, l.grade);
        QList<QPair<QString, QString>> cells = {
            {QStringLiteral("001"), l.material}, {QStringLiteral("002"), l.materialName},
            {QStringLiteral("003"), l.model},    {QStringLiteral("004"), l.unitName},
            {QStringLiteral("005"), l.areaName}, {QStringLiteral("006"), l.batch},
            {QStringLiteral("007"), quantityText(l.quantityDue, decimals)},
            {QStringLiteral("011"), quantityText(l.quantity, decimals)},
            {QStringLiteral("012"), numText(l.planPrice)}, {QStringLiteral("013"), numText(l.planAmount)}};
        if (keys.prices)
            cells += {{QStringLiteral("008"), numText(l.price)}, {QStringLiteral("009"), numText(l.amount)},
                      {QStringLiteral("010"), l.expiry.isValid() ? l.expiry.toString(Qt::ISODate) : QString()}};
        const QPair<const QString*, QString> more[] = {
            {&keys.assiUnit, l.assiUnitName}, {&keys.rate1, numText(l.rate1)},
            {&keys.assiQuantity, quantityText(l.assiQuantity, decimals + 1)}, {&keys.rate2, numText(l.rate2)},
            {&keys.grade, l.gradeName}, {&keys.outGas, numText(l.outGas)}};
        // An empty key means the caller's layout has no such column, so the value is dropped.
        for (const auto& [key, text] : more)
            if (!key->isEmpty())
                cells += {*key, text};
        for (const auto& [key, text] : cells)
            form.setCell(row, key, text);
    }
    g.ensureRows();
    const int areaCol = g.findColumn(QStringLiteral("005"));
    if (areaCol >= 0)
        g.setColHidden(areaCol, !(form.frame().stockOptions().KF_Area == 1 && d.areasKept));
}

void KF_FrmStockIn::fillFromNotice(qint64 noticeId)
{
    // The notice is read for the date in the date box, or for the login date when that box holds
    // no valid date.
    const StockDocument doc =
        receiptFromNotice(connection(), noticeId, isRed(), context(), parseDateText(header().text(DateBox).trimmed())
                                                                          .value_or(frame().login().LoginDate));
    // Must precede showPlanColumns below, which reads the mode back through priceMode().
    setPriceMode(doc.header.priceMode);
    showReceiptFromNotice(*this, doc);
    showPlanColumns(priceMode());
    lines().placeSumGrid();
    lines().updateSums();
}

DocumentResult KF_FrmStockIn::saveDocument()
{
    StockDocument doc = receiptFromForm();
    const StockOutcome r = saveStockDocument(connection(), purchaseReceiptPolicy(), doc, context());
    // The id is taken from doc after the save has run, since a new receipt goes in with id 0. The
    // success message is shown here just for an accepted save; a refusal returns without it.
    const DocumentResult result = answerStockOutcome(r, doc.header.id);
    if (result.ok())
        frame().ShowMsg(r.message, kMsgOk, kIconInformation, this);
    return result;
}

DocumentResult KF_FrmStockIn::deleteDocument(qint64 id)
{
    return answerStockOutcome(deleteStockDocument(connection(), purchaseReceiptPolicy(), id), id);
}

// The context's lineRefusal looks at the grid and not at stored rows, so receipt `id` should be
// the one on display when this runs.
DocumentResult KF_FrmStockIn::auditDocument(qint64 id)
{
    return answerStockOutcome(auditStockDocument(connection(), purchaseReceiptPolicy(), id, context()), id);
}

DocumentResult KF_FrmStockIn::unauditDocument(qint64 id)
{
    return answerStockOutcome(unauditStockDocument(connection(), purchaseReceiptPolicy(), id, context()), id);
}

// ------------------------------------------------------------------ line checks

bool KF_FrmStockIn::checkCell(int row, int col)
{
    // CheckLineCell may move its column to the cell that needs correcting. This hook receives col
    // by value, so the move ends with the local copy and the caller learns just whether the cell
    // was accepted.
    int c = col;
    return CheckLineCell(row, c);
}

bool KF_FrmStockIn::checkLine(int row)
{
    return CheckLine(row);
}

// Checks the cell just left, chosen by its layout key rather than its position, and fills the
// cells that follow from it. False means refused, with col moved if another cell is to be
// corrected; a cell that passes its branch ends in cellAccepted.
bool KF_FrmStockIn::CheckLineCell(int row, int& col)
{
    LineGrid& grid = lines();
    if (row < grid.fixedRows())
        return true;
    const QString key = grid.layout().column(col).ColIndex;
    const QString text = grid.textMatrix(row, col).trimmed();
    const StockOptions& o = frame().stockOptions();
    const NumberFormats numbers = frame().numbers();
    // Gives the shared amount routine access to this row by key, so it can read and write cells
    // without knowing the grid.
    LineCells cells{[&](const QString& k) { return cell(row, k); },
                    [&](const QString& k, const QString& t) { setCell(row, k, t); }};
    // With no key given, col stays where it is and the clerk corrects the cell just left.
    auto failAt = [&](const QString& message, const QString& at = QString()) {
        if (!at.isEmpty())
            col = grid.findColumn(at);
        return fail(row, message, at);
    };

    if (key == QLatin1String("001")) {
        if (!checkMaterial(row, text))
            return failAt(QStringLiteral("此物料编码不存在或不具有采购属性!"));
    } else if (key == QLatin1String("005")) {
        // An empty area passes here; CheckLine asks for it later if the column is visible.
        if (!text.isEmpty()) {
            if (const std::optional<CellRefusal> refused = takeArea(row, text))
                return failAt(refused->message, refused->key);
        }
    } else if (key == QLatin1String("006")) {
        const QString flag = grid.textMatrix(row, BatchFlag).trimmed();
        // A batch number is wiped when the material's flag says it has no batches. An empty flag,
        // as on a row without a material, leaves the text alone.
        if (o.KF_Batch == 1 && !flag.isEmpty() && !flagTrue(flag))
            setCell(row, QStringLiteral("006"), QString());
    } else if (key == QLatin1String("008") || key == QLatin1String("009")) {
        RecalcLineAmounts(key, cells, numbers);
    } else if (key == QLatin1String("010")) {
        if (o.KF_Quan == 1) {
            if (grid.textMatrix(row, ShelfLifeFlag) != QLatin1String("True")) {
                setCell(row, QStringLiteral("010"), QString());
            } else if (text.isEmpty()) {
                return failAt(QStringLiteral("此物料为保质期管理的物料,失效日期不能为空!"), QStringLiteral("010"));
            } else {
                const std::optional<QDate> expiry = parseDateText(text);
                if (!expiry)
                    return failAt(QStringLiteral("日期格式不正确!(格式:")
                                  + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(")"));
                const std::optional<QDate> billDate = parseDateText(header().text(DateBox).trimmed());
                // The same day is accepted: a bill of the 10th takes an expiry on the 10th and
                // refuses the 9th. If the bill date cannot be read, the comparison is skipped.
                if (billDate && *billDate > *expiry)
                    return failAt(QStringLiteral("失效日期不能小于单据日期!"), QStringLiteral("010"));
            }
        }
    } else if (key == QLatin1String("011")) {
        // checkQuantity reports its own refusals, so nothing is added here and col is not moved.
        if (!text.isEmpty() && !checkQuantity(row, text))
            return false;
    } else if (key == QLatin1String("014")) {
        if (const std::optional<CellRefusal> refused = takeAssiUnit(row, text))
            return failAt(refused->message, refused->key);
        if (!text.isEmpty())
            RecalcLineAmounts(key, cells, numbers);
    } else if (key == QLatin1String("015") || key == QLatin1String("017")) {
        if (!text.isEmpty())
            RecalcLineAmounts(key, cells, numbers);
    } else if (key == QLatin1String("016")) {
        if (!text.isEmpty()) {
            if (const std::optional<CellRefusal> refused = unitRatesMissing(row, QStringLiteral("017")))
                return failAt(refused->message, refused->key);
            // The order matters: the first pass works from the auxiliary quantity, the second
            // treats 011 as just entered and so builds on what the first one left there.
            RecalcLineAmounts(QStringLiteral("016"), cells, numbers);
            RecalcLineAmounts(QStringLiteral("011"), cells, numbers);
        }
    } else if (key == QLatin1String("018")) {
        if (text.isEmpty())
            return true;
        // The refused grade is corrected in the cell left.
        if (const std::optional<CellRefusal> refused = takeGrade(row, text, QStringLiteral("018")))
            return failAt(refused->message);
    }
    return cellAccepted(row, col);
}

// Accepts a material number or name, fills the row from the material record and then drops cells
// the new material does not use. False means not found; the caller words the refusal.
bool KF_FrmStockIn::checkMaterial(int row, const QString& text)
{
    LineGrid& grid = lines();
    const StockOptions& o = frame().stockOptions();
    if (text.isEmpty()) {
        // Clearing the material takes its name, model, units and rates with it, while quantities,
        // prices and amounts stay on the row.
        for (const char* k : {"002", "003", "004", "014", "015", "017"})
            setCell(row, QString::fromLatin1(k), QString());
        grid.setTextMatrix(row, AssiUnitCode, QString());
        grid.setTextMatrix(row, AssiUnitFlag, QString());
    } else {
        // Stopped materials and those not meant for purchase are not found at all. One row is
        // fetched, so if several materials share the typed name, one of them is taken; the number
        // is the way to be exact.
        const RecordSet rs = connection().query(
            QStringLiteral("SELECT MNumber, MName, model, primaryunitname, ispcgl, isbzqgl, planprice, IsAssiUnit "
                           "FROM Gy_Material WHERE stopflag = 0 AND ispurchase = 1 AND (MNumber = ? OR MName = ?)"),
            {text, text}, 1);
        if (rs.isEmpty())
            return false;
        fillLineMaterial(row, rs.first(),
                         parseDateText(header().text(DateBox).trimmed()).value_or(frame().login().LoginDate));
    }
    // Runs for the flags as they are now: changing from a batch-managed material to one without
    // batches removes the old batch number, and the expiry date below goes the same way.
    const QString batchFlag = grid.textMatrix(row, BatchFlag).trimmed();
    if (o.KF_Batch == 1 && !batchFlag.isEmpty() && !flagTrue(batchFlag))
        setCell(row, QStringLiteral("006"), QString());
    const QString shelfFlag = grid.textMatrix(row, ShelfLifeFlag).trimmed();
    if (o.KF_Quan == 1 && !shelfFlag.isEmpty() && !flagTrue(shelfFlag))
        setCell(row, QStringLiteral("010"), QString());
    // A plan price or amount of zero is shown as a blank cell, as elsewhere in this form.
    for (const char* k : {"012", "013"})
        if (!cell(row, QString::fromLatin1(k)).trimmed().isEmpty() && Val(cell(row, QString::fromLatin1(k))) == 0)
            setCell(row, QString::fromLatin1(k), QString());
    return true;
}

// Checks the received quantity against stock and against the quantity due, and recalculates the
// line only when both hold, so a refused quantity leaves the amounts untouched.
bool KF_FrmStockIn::checkQuantity(int row, const QString& text)
{
    const StockOptions& o = frame().stockOptions();
    const double q = Val(text);
    const QString material = cell(row, QStringLiteral("001")).trimmed();
    if (material.isEmpty())
        return fail(row, QStringLiteral("请先输入物料!"), QStringLiteral("001"));
    // A red receipt takes goods back out of the warehouse, so the stock has to cover it; an
    // ordinary receipt adds stock and skips this.
    if (isRed()) {
        double stock = 0;
        if (!lineStock(row, q, stock)) {
            const bool batch = o.KF_Batch == 1 && flagOn(row, BatchFlag);
            // With 8 in stock and a red quantity of 10, the line passes only if KF_Allow is 1 and
            // it is not batch-managed; a batch is refused even where a shortfall is allowed.
            if (batch || o.KF_Allow != 1)
                return fail(row, QStringLiteral("红字入库的数量大于现存量,现存量为:") + numberText(stock),
                            QStringLiteral("011"));
        }
    }
    const QString due = cell(row, QStringLiteral("007")).trimmed();
    // An empty 007 sets no limit. With 10 due, 10 is accepted and 11 refused.
    if (!due.isEmpty() && q > Val(due))
        return fail(row, QStringLiteral("实收数量不能大于应收数量!"), QStringLiteral("011"));
    // The change is signed: 5 on a red receipt is passed as -5. The call's result is not used, so
    // a warning here does not refuse the quantity.
    warnStockLevel(row, isRed() ? 0 - q : q, 1, 0);
    RecalcLineAmounts(QStringLiteral("011"),
                      {[&](const QString& k) { return cell(row, k); },
                       [&](const QString& k, const QString& t) { setCell(row, k, t); }},
                      frame().numbers());
    return true;
}

// Checks a finished line in three steps: the layout rule of the first column, the rules that
// depend on several cells, then the layout rules of the other columns. The first failure ends it,
// so this order decides which message the clerk sees. Rows that lineToCheck passes over count as
// correct.
bool KF_FrmStockIn::CheckLine(int row)
{
    if (!lineToCheck(row))
        return true;
    LineGrid& grid = lines();
    const StockOptions& o = frame().stockOptions();
    const int begin = grid.beginCol();
    if (!columnRuleHolds(row, begin))
        return false;

    // The rules of the line as a whole.
    const int areaCol = grid.findColumn(QStringLiteral("005"));
    // A hidden area column means the warehouse has no areas, so none is asked for.
    if (o.KF_Area == 1 && areaCol >= 0 && !grid.colHidden(areaCol) && grid.textMatrix(row, areaCol).isEmpty())
        return fail(row, QStringLiteral("仓库设置为货区管理,货区不能为空!"), QStringLiteral("005"));
    if (o.KF_Batch == 1 && flagOn(row, BatchFlag) && cell(row, QStringLiteral("006")).isEmpty())
        return fail(row, QStringLiteral("物料设置为批次管理,批号不能为空!"), QStringLiteral("006"));
    if (o.KF_Quan == 1 && flagOn(row, ShelfLifeFlag) && cell(row, QStringLiteral("010")).isEmpty())
        return fail(row, QStringLiteral("物料设置为保质期管理,失效日期不能为空!"), QStringLiteral("010"));
    if (const std::optional<CellRefusal> refused = gradeMissing(row, QStringLiteral("018")))
        return fail(row, refused->message, refused->key);
    if (o.AssiUnit == 1 && flagOn(row, AssiUnitFlag)) {
        if (const std::optional<CellRefusal> refused = unitRatesInvalid(row, QStringLiteral("017")))
            return fail(row, refused->message, refused->key);
    } else {
        // Unit values left from an earlier material must not reach the save. Blanking 014 also
        // keeps the unit code out, because receiptFromForm takes that code only when 014 shows a
        // name.
        for (const char* k : {"014", "015", "016", "017"})
            setCell(row, QString::fromLatin1(k), QString());
    }
    // Starts one column further because the rule of `begin` was already tested at the top.
    for (int c = begin + 1; c <= grid.layout().lastCol(); ++c)
        if (!columnRuleHolds(row, c))
            return false;
    return true;
}

} // namespace qorv
