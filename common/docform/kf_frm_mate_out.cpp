/*
 * Handles the entry form for material issues, from filling lines out of a work order to saving,
 * auditing and deleting the stored document. An accepted work order number replaces the grid's
 * lines through FillLinesFromWorkOrder. Edits go from checkCell to ApplyCellEdit, which validates
 * the cell, lets recompute derive the dependent figures and asks checkLineStock whether the stock
 * covers the quantity. Saving tests the required cells, turns boxes and marked lines into a
 * StockDocument and hands it with materialIssuePolicy to the shared stock functions. The code
 * columns, the flags and the "*" in column 0 carry what the visible cells do not show, and
 * lastWarehouse_ keeps the warehouse between header edits.
 */
#include "common/docform/kf_frm_mate_out.h"

#include "common/controls/ftextbox.h"
#include "common/docform/line_amounts.h"
#include "common/frame/library_frame.h"
#include "common/frame/text_routines.h"
#include "common/numbering/numbering.h"
#include "common/stock/batch_sources.h"
#include "common/stock/input_routines.h"
#include "common/stock/material_issue.h"
#include "common/stock/stock_store.h"
#include "common/stock/stock_audit.h"
#include "common/stock/unit_conversions.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QLabel>

namespace qorv {

namespace {

// Header boxes of the issue.
enum Box {
    // The header panel takes these as plain ints, so the values matter and not the order: a box
    // that is moved in this list must keep its number.
    WorkOrderBox = 0, WarehouseBox = 1, NumberBox = 2, DeptBox = 3, DateBox = 4, ClassBox = 5, UseBox = 6,
    PersonBox = 7, RemarkBox = 8, MakerBox = 9, AuditorBox = 10, PosterBox = 11, RequestBox = 12, ProjectBox = 13,
    OldNumberBox = 14,
};

// Which view column fills which header box; code boxes keep the code in their tag.
const StoredHeaderField kHeaderFields[] = {
    {WorkOrderBox, "IssueNum"},           {WarehouseBox, "WhName", "WhCode"},
    {NumberBox, "BillNum"},               {DeptBox, "DeptName", "DeptCode"},
    {ClassBox, "InOutClassName", "InOutClassCode"}, {UseBox, "IssueUseName", "IssueUse"},
    {PersonBox, "PersonName", "PersonCode"}, {RemarkBox, "Remark"},
    {RequestBox, "ApplyIOMainCode"},      {OldNumberBox, "OldBillNum"},
    {DateBox, "BillDate", nullptr, StoredHeaderField::Date},
    {MakerBox, "Maker", nullptr, StoredHeaderField::Person},
    {AuditorBox, "KFChecker", nullptr, StoredHeaderField::Person},
    {PosterBox, "ChalkitupMan", nullptr, StoredHeaderField::Person},
};

// Code columns and line columns shown from the view.
const StoredCodeField kCodeFields[] = {
    {KF_FrmMateOut::AreaCode, "MArea"},           {KF_FrmMateOut::BatchFlag, "Ispcgl", true},
    {KF_FrmMateOut::ShelfLifeFlag, "Isbzqgl", true}, {KF_FrmMateOut::AssiUnitCode, "AssiUnitCode"},
    {KF_FrmMateOut::LineProject, "ProjectCode"},  {KF_FrmMateOut::CostObject, "CostObjectCode"},
    {KF_FrmMateOut::AssiUnitFlag, "IsAssiUnit", true}, {KF_FrmMateOut::GradeCode, "GradeCode"},
};

// Two quantities stand side by side: "007" is the requested one, read back as quantityDue, and
// "011" the one really issued. The quantities of the line and both amounts are marked Signed,
// prices and rates NotZero. The grade is not in this table; showDocument fills it separately.
const StoredLineField kLineFields[] = {
    {"001", "MNumber", StoredLineField::Always},         {"002", "MName", StoredLineField::Always},
    {"003", "Model", StoredLineField::Always},           {"004", "PrimaryUnitName", StoredLineField::Always},
    {"014", "AssiUnitName", StoredLineField::Always},    {"021", "OutGasQuan", StoredLineField::NotZero},
    {"007", "QuanIssue", StoredLineField::Signed},       {"008", "Price", StoredLineField::NotZero},
    {"009", "IssueMoney", StoredLineField::Signed},      {"011", "factIssueQuan", StoredLineField::Signed},
    {"016", "Assiissuequan", StoredLineField::Signed},   {"015", "ConverRate1", StoredLineField::NotZero},
    {"017", "ConverRate2", StoredLineField::NotZero},    {"012", "PlanPrice", StoredLineField::NotZero},
    {"013", "PlanMoney", StoredLineField::Signed},
};

QString key(const char* k)
{
    return QString::fromLatin1(k);
}

} // namespace

// Evaluated before the base class is constructed, so it works with constants and shared
// definitions and touches nothing of the form.
StockFormOptions KF_FrmMateOut::issueOptions()
{
    StockFormOptions o;
    o.billCode = issueBillCode;
    o.editRightKey = QStringLiteral("Kf_MaterialOut_edit");
    o.checkRightKey = QStringLiteral("Kf_MaterialOut_check");
    o.entryIdQuery = inOutEntryIdQuery;
    // The view repeats a document for each of its lines; DISTINCT lists it once.
    o.listIdQuery = QStringLiteral("SELECT DISTINCT a.InOutMainID FROM Kf_V_MateOut a WHERE %1 ORDER BY a.InOutMainID");
    o.warehouseFirst = true;
    o.narrowCellLookups = true;
    o.batchLookup = QStringLiteral("KF_BatchHelp");
    o.warehouseBox = WarehouseBox;
    o.warehouseBeforeGrid = true;
    o.requiredHeaderBoxes = true;
    o.numberBox = NumberBox;
    o.dateBox = DateBox;
    o.dateEmptyMessage = QStringLiteral("出库日期不能为空!");
    o.baseData = {stockneeds::operatorWarehouse(), stockneeds::inOutClass(false), stockneeds::units(),
                  stockneeds::materials()};
    o.lookupCaller = QStringLiteral("材料出库");
    o.makerBox = MakerBox;
    o.auditorBox = AuditorBox;
    o.firstBox = WorkOrderBox;
    o.enterLimit = 16;
    o.saveFailed = QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!");
    o.projectBox = ProjectBox;
    // Filled by position, and each entry is a plain column number, so two swapped entries would
    // still compile and send flags and codes to the wrong columns.
    o.stockColumns = {AreaCode, BatchFlag, ShelfLifeFlag, AssiUnitCode, AssiUnitFlag, GradeCode};
    o.currentStockMenu = true;
    return o;
}

KF_FrmMateOut::KF_FrmMateOut(LibraryFrame& frame, QWidget* parent)
    : StockEntryForm(frame, issueOptions(), parent)
{
    setObjectName(QStringLiteral("KF_FrmMateOut"));
}

KF_FrmMateOut::~KF_FrmMateOut() = default;

// ------------------------------------------------------------------ showing a stored issue

bool KF_FrmMateOut::showDocument(qint64 id)
{
    LineGrid& grid = lines();
    Connection& conn = connection();
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT * FROM Kf_V_MateOut WHERE InOutMainID = ? ORDER BY InOutSubID"), {id});
    // Emptied before the result is tested, so an id without rows leaves no lines of the previous
    // issue behind.
    grid.setRows(grid.fixedRows());
    if (rs.isEmpty())
        return false;

    const Row first = rs.first();
    // The project box is passed apart because kHeaderFields has no entry for it. The returned flag
    // tells whether the issue is red and goes along with each line below.
    const bool red = showStoredStockHeader(first, kHeaderFields, ProjectBox);
    // Keeps the shown document's warehouse as the one that warehouseAccepted starts from.
    lastWarehouse_ = first.string("WhCode").trimmed();
    for (const Row& r : rs) {
        const int row = appendStoredLine(r, kCodeFields, kLineFields, red);
        showStoredGrade(row, r, key("020"));
    }
    return true;
}

// ------------------------------------------------------------------ new, modify, header

void KF_FrmMateOut::fillNewDocument()
{
    HeaderBoxPanel& h = header();
    if (h.hasBox(DateBox))
        h.setText(DateBox, frame().login().LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
    if (h.hasBox(PosterBox))
        h.setText(PosterBox, QString());
    // Without this the warehouse of the issue shown before would still count as the last one in
    // the new document.
    lastWarehouse_.clear();
}

void KF_FrmMateOut::lockBoxesForModify()
{
    HeaderBoxPanel& h = header();
    // A stored issue keeps its number and its warehouse. Batches are looked up in that warehouse,
    // so lines already entered might not fit another one.
    for (int box : {NumberBox, WarehouseBox})
        if (h.hasBox(box))
            h.box(box)->setEnabled(false);
}

QString KF_FrmMateOut::changeRefusal(qint64 id)
{
    return stockChangeRefusal(connection(), materialIssuePolicy(), id);
}

void KF_FrmMateOut::headerAccepted(int box)
{
    HeaderBoxPanel& h = header();
    // An emptied box must lose its tag too, since issueFromForm takes codes from the tags and
    // would save the old one. The return also skips warehouseAccepted, so lastWarehouse_ stays as
    // it was.
    if (h.text(box).trimmed().isEmpty()) {
        h.setTag(box, QString());
        return;
    }
    if (box == WorkOrderBox) {
        // A number typed short is completed by the numbering rule of the issue requests; a
        // work order's own number stays as typed.
        Connection& conn = connection();
        const QString typed = h.text(WorkOrderBox).trimmed();
        if (!workOrderExists(conn, typed)) {
            const QString number = ExpandBillNumber(conn, typed, QStringLiteral("1209")).trimmed();
            // The box is rewritten only if the numbering rule gives a number and it differs from
            // the typed one.
            if (!number.isEmpty() && number != typed)
                h.setText(WorkOrderBox, number);
        }
        // Asked again because the box may now hold the completed number instead of the typed one.
        if (!workOrderExists(conn, h.text(WorkOrderBox).trimmed())) {
            frame().ShowMsg(QStringLiteral("此工单号不存在!"), kMsgOk, kIconError, this);
            h.setText(WorkOrderBox, QString());
            h.box(WorkOrderBox)->textField()->setFocus();
            return;
        }
        // While a document is only being browsed its lines must not be replaced by those of the
        // work order.
        if (state() != State::Browse)
            FillLinesFromWorkOrder();
        return;
    }
    if (box == WarehouseBox)
        warehouseAccepted();
}

void KF_FrmMateOut::warehouseAccepted()
{
    warehouseChosen(lastWarehouse_);
}

// Three cases: a work order with lines replaces the grid's lines, one without lines empties the
// grid, and an unknown one leaves the lines alone and merely refreshes rows and sums.
void KF_FrmMateOut::FillLinesFromWorkOrder()
{
    const StockDocument fill = issueFromWorkOrder(connection(), header().text(WorkOrderBox).trimmed(), isRed());
    const QVector<StockLine>& source = fill.lines;
    const bool found = workOrderExists(connection(), header().text(WorkOrderBox).trimmed());
    LineGrid& g = lines();
    const NumberFormats n = frame().numbers();
    if (found && !source.isEmpty()) {
        // The editor is closed before the lines go, so that no open edit ends up on a row that now
        // belongs to another line.
        g.hideEditor();
        g.clearLines();
        const int areaCol = g.findColumn(key("005"));
        // With area management on, the area column is visible just when the filled document keeps
        // areas. The later area checks skip a hidden column, so this also decides whether an area
        // is demanded.
        if (frame().stockOptions().KF_Area == 1 && areaCol >= 0)
            g.setColHidden(areaCol, !fill.header.areasKept);
        for (int i = 0; i < source.size(); ++i) {
            const StockLine& l = source.at(i);
            const int row = g.fixedRows() + i;
            if (row >= g.rows())
                g.appendEmptyRow();
            // issueFromForm stops at the first row without this mark, so each filled row needs it.
            g.setTextMatrix(row, 0, QStringLiteral("*"));
            g.setTextMatrix(row, BatchFlag, flagText(l.batchManaged));
            g.setTextMatrix(row, ShelfLifeFlag, flagText(l.shelfLife));
            g.setTextMatrix(row, AssiUnitFlag, flagText(l.hasAssiUnit));
            setCell(row, key("001"), l.material);
            setCell(row, key("002"), l.materialName);
            setCell(row, key("003"), l.model);
            setCell(row, key("004"), l.unitName);
            setCell(row, key("006"), l.batch);
            setCell(row, key("007"), priceOrQuantityText(l.quantityDue, n.QuantityDecimals));
            // A batch line shows its price as a plain number, as ApplyCellEdit does after a batch
            // is typed; other lines use the price decimals.
            setCell(row, key("008"), l.batch.isEmpty() ? priceOrQuantityText(l.price, n.PriceDecimals)
                                                        : numberText(l.price));
            setCell(row, key("009"), amountText(l.amount, n.AmountDecimals));
            setCell(row, key("011"), priceOrQuantityText(l.quantity, n.QuantityDecimals));
            g.setRowHeight(row, qRound(g.layout().settings.DataRowHeight));
        }
    } else if (found) {
        // A work order without a quantity left to issue: no lines.
        g.hideEditor();
        g.clearLines();
    }
    g.ensureRows();
    g.placeSumGrid();
    g.updateSums();
}

// ------------------------------------------------------------------ the stored issue

QByteArray KF_FrmMateOut::storedVersion(qint64 id)
{
    return storedDocumentVersion(connection(), id);
}

StockDocument KF_FrmMateOut::issueFromForm()
{
    LineGrid& g = lines();
    StockDocument doc;
    StockHeader& d = doc.header;
    d.id = documentId();
    // An id of 0 is a document not stored yet, which has no version. For a stored one the version
    // that was shown goes along with the save.
    if (d.id != 0)
        d.storedVersion = shownVersion();
    d.warehouse = boxTag(WarehouseBox);
    d.billNum = boxText(NumberBox);
    d.dept = boxTag(DeptBox);
    d.date = parseDateText(boxText(DateBox)).value_or(QDate());
    d.inOutClass = boxTag(ClassBox);
    d.person = boxTag(PersonBox);
    d.remark = boxText(RemarkBox);
    d.project = boxCode(ProjectBox);
    d.red = isRed();
    // The purpose is saved as its code when the tag holds one, else as the typed text: tag "03"
    // with text "Repair" gives "03", no tag gives "Repair".
    d.extra = issueHeaderColumns({.workOrder = boxText(WorkOrderBox),
                                  .applyCode = boxText(RequestBox),
                                  .issueUse = boxTag(UseBox).isEmpty() ? boxText(UseBox) : boxTag(UseBox),
                                  .oldBillNum = boxText(OldNumberBox)});
    // Ends at the first unmarked row; a marked row below a gap is not read, so the used lines have
    // to stay together at the top.
    for (int row = g.fixedRows(); row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row) {
        auto num = [&](const char* k) { return Val(cell(row, key(k)).trimmed()); };
        auto str = [&](const char* k) { return cell(row, key(k)).trimmed(); };
        StockLine l;
        l.material = str("001");
        l.area = g.textMatrix(row, AreaCode).trimmed();
        l.areaName = cell(row, key("005"));
        l.batchManaged = flagOn(row, BatchFlag);
        l.assiUnit = g.textMatrix(row, AssiUnitCode).trimmed();
        l.grade = g.textMatrix(row, GradeCode).trimmed();
        l.gradeName = str("020");
        l.batch = cell(row, key("006"));
        l.quantityDue = num("007");
        // The same reader serves recompute, so the saved figures and the recomputed ones come from
        // the same cells.
        readAmounts(row, l);
        // An empty or unreadable expiry becomes a null date.
        l.expiry = parseDateText(str("010")).value_or(QDate());
        l.outGas = num("021");
        l.materialName = str("002");
        l.extra = issueLineColumns(g.textMatrix(row, CostObject), g.textMatrix(row, LineProject));
        doc.lines.append(l);
    }
    return doc;
}

StockContext KF_FrmMateOut::context()
{
    // "013" is the plan amount's column. Saving, auditing and taking an audit back share this
    // context; deleting does without it.
    return stockContext(key("013"));
}

DocumentResult KF_FrmMateOut::saveDocument()
{
    // The layout's required cells of every line, before the document's own checks.
    if (const std::optional<MissingCell> missing = requiredCellMissing())
        return answerStockOutcome(stockLineRefused(missing->line + 1, missing->key, missing->message), 0);
    // Not const: the id and the bill number are read from its header once the save has returned.
    StockDocument doc = issueFromForm();
    const StockOutcome r = saveStockDocument(connection(), materialIssuePolicy(), doc, context());
    const DocumentResult result = answerStockOutcome(r, doc.header.id);
    if (result.ok()) {
        header().setText(NumberBox, doc.header.billNum);
        frame().ShowMsg(r.message, kMsgOk, kIconInformation, this);
    }
    return result;
}

DocumentResult KF_FrmMateOut::deleteDocument(qint64 id)
{
    return answerStockOutcome(deleteStockDocument(connection(), materialIssuePolicy(), id), id);
}

DocumentResult KF_FrmMateOut::auditDocument(qint64 id)
{
    return answerStockOutcome(auditStockDocument(connection(), materialIssuePolicy(), id, context()), id);
}

DocumentResult KF_FrmMateOut::unauditDocument(qint64 id)
{
    return answerStockOutcome(unauditStockDocument(connection(), materialIssuePolicy(), id, context()), id);
}

// ------------------------------------------------------------------ line cells

bool KF_FrmMateOut::checkCell(int row, int col)
{
    // ApplyCellEdit moves its column argument to the cell that needs correcting. The copy takes
    // that change, and the caller learns only whether the edit was accepted.
    int c = col;
    return ApplyCellEdit(row, c);
}

bool KF_FrmMateOut::checkLine(int row)
{
    return CheckLine(row);
}

bool KF_FrmMateOut::checkLineStock(int row, bool levels, bool withAssiUnit)
{
    // A red issue is not measured against the stock, so neither the shortage nor the level warning
    // applies to it.
    if (isRed())
        return true;
    const StockOptions& o = frame().stockOptions();
    const double q = Val(cell(row, key("011")).trimmed());
    double stock = 0;
    if (!lineStock(row, q, stock, withAssiUnit)) {
        // A shortage is refused for a batch-managed line whatever KF_Allow says, and for other
        // lines unless KF_Allow is 1. With 5 in stock and 8 issued, KF_Allow = 1 lets an ordinary
        // line pass but not one kept in batches.
        if ((o.KF_Batch == 1 && flagOn(row, BatchFlag)) || o.KF_Allow != 1)
            return fail(row, QStringLiteral("您要出库的数量大于现存量,现存量为:") + numberText(stock), key("011"));
    }
    // Only a warning: its outcome does not change the answer. It is also reached after a shortage
    // that was let through.
    if (levels)
        warnStockLevel(row, q, 0, documentId());
    return true;
}

// Moves figures from the cells to the line and never back; recompute does the writing. The keys do
// not follow the fields' order: "015" is rate1, "016" the auxiliary quantity, "017" rate2.
void KF_FrmMateOut::readAmounts(int row, StockLine& l)
{
    auto num = [&](const char* k) { return Val(cell(row, key(k)).trimmed()); };
    l.price = num("008");
    l.amount = num("009");
    l.quantity = num("011");
    l.planPrice = num("012");
    l.planAmount = num("013");
    l.rate1 = num("015");
    l.assiQuantity = num("016");
    l.rate2 = num("017");
}

void KF_FrmMateOut::recompute(int row, const QString& code)
{
    StockLine l;
    readAmounts(row, l);
    // The copy is what write compares with, so it has to be taken before RecomputeIssueLine
    // changes the line.
    const StockLine before = l;
    RecomputeIssueLine(l, code);
    // What changed is written in its column's pattern; a value come out 0 empties its cell.
    const NumberFormats n = frame().numbers();
    enum Pattern { Amount, Price, Quantity, Plain };
    auto write = [&](const char* k, double was, double now, Pattern p) {
        // An unchanged figure other than 0 is left alone, which keeps the text as it was typed or
        // loaded. A 0 goes on even if unchanged: a cell showing "0" is emptied, while one already
        // empty is not touched.
        if (now == was && now != 0)
            return;
        QString text;
        if (now != 0) {
            switch (p) {
            case Amount: text = amountText(now, n.AmountDecimals); break;
            case Price: text = priceOrQuantityText(now, n.PriceDecimals); break;
            case Quantity: text = priceOrQuantityText(now, n.QuantityDecimals); break;
            case Plain: text = numberText(now); break;
            }
        }
        if (now == 0 && cell(row, key(k)).trimmed().isEmpty())
            return;
        setCell(row, key(k), text);
    };
    if (code == QLatin1String("008")) {
        write("009", before.amount, l.amount, Amount);
    } else if (code == QLatin1String("011")) {
        // A line that had a price gets its amount from the new quantity; without a price, the
        // price is the derived one. At quantity 4, price 2.5 leads to amount 10, and amount 10
        // without a price leads to price 2.5.
        if (before.price != 0)
            write("009", before.amount, l.amount, Plain);
        else
            write("008", before.price, l.price, Price);
        write("013", before.planAmount, l.planAmount, Amount);
        // Without the first rate there is no auxiliary quantity to derive, so the cell keeps what
        // it holds.
        if (l.rate1 != 0)
            write("016", before.assiQuantity, l.assiQuantity, Quantity);
    } else if (code == QLatin1String("009")) {
        // No price can come out of an amount at quantity 0, so the price cell stays.
        if (l.quantity != 0)
            write("008", before.price, l.price, Price);
    } else if (code == QLatin1String("014")) {
        write("016", before.assiQuantity, l.assiQuantity, Quantity);
    } else if (code == QLatin1String("015") || code == QLatin1String("017")) {
        write("011", before.quantity, l.quantity, Quantity);
    } else if (code == QLatin1String("016")) {
        // Price and amount are not written here; ApplyCellEdit follows with a second pass for
        // "011" that brings them along.
        write("011", before.quantity, l.quantity, Quantity);
        write("013", before.planAmount, l.planAmount, Amount);
    }
}

// On a refusal col is moved to the cell the user has to correct, which may be another one than the
// edited cell. True means the edit went through cellAccepted or needed nothing.
bool KF_FrmMateOut::ApplyCellEdit(int row, int& col)
{
    LineGrid& grid = lines();
    if (row < grid.fixedRows())
        return true;
    const QString code = grid.layout().column(col).ColIndex;
    const QString text = grid.textMatrix(row, col).trimmed();
    const StockOptions& o = frame().stockOptions();
    const NumberFormats numbers = frame().numbers();
    // Area, batch and issued quantity are checked just on marked lines; an unmarked row holds no
    // material line yet.
    const bool used = grid.textMatrix(row, 0) == QLatin1String("*");
    auto failAt = [&](const QString& message, const QString& at = QString()) {
        // Without a key the column stays where it is.
        if (!at.isEmpty())
            col = grid.findColumn(at);
        return fail(row, message, at);
    };
    auto quantity = [&] { return Val(cell(row, key("011")).trimmed()); };
    // The stock short of the issued quantity sends the editor to that quantity.
    auto stockCovers = [&](bool levels, bool withAssiUnit = true) {
        if (checkLineStock(row, levels, withAssiUnit))
            return true;
        col = grid.findColumn(key("011"));
        return false;
    };
    const QString material = cell(row, key("001")).trimmed();

    if (code == QLatin1String("001")) {
        if (!checkMaterial(row, text))
            return failAt(QStringLiteral("此物料编码不存在!"), key("001"));
    } else if (code == QLatin1String("005")) {
        if (used && !text.isEmpty()) {
            if (material.isEmpty())
                return failAt(QStringLiteral("请先输入物料!"), key("001"));
            if (const std::optional<CellRefusal> refused = takeArea(row, text))
                return failAt(refused->message, refused->key);
            // While a needed batch is missing the stock check waits. The batch branch waits for
            // the area in the same way, so a line that needs both is checked when the second one
            // is entered.
            const bool batchHeld = o.KF_Batch == 1 && flagOn(row, BatchFlag) && cell(row, key("006")).trimmed().isEmpty();
            if (quantity() != 0 && !batchHeld && !stockCovers(true, false))
                return false;
        }
    } else if (code == QLatin1String("006")) {
        if (used && !text.isEmpty()) {
            if (material.isEmpty())
                return failAt(QStringLiteral("请先输入物料!"), key("001"));
            const QString flag = grid.textMatrix(row, BatchFlag).trimmed();
            // The flag has three states: empty means nothing is known of batches and the text
            // stays, off empties the batch cell, on demands a batch that exists.
            if (o.KF_Batch == 1 && !flag.isEmpty()) {
                if (!flagTrue(flag)) {
                    setCell(row, key("006"), QString());
                } else {
                    // The batch has to belong to this material in the warehouse of the header; the
                    // same batch number elsewhere does not count.
                    if (PickBatches(connection(), material, text, 0, warehouseCode()).isEmpty())
                        return failAt(QStringLiteral("此批号不存在!"), key("006"));
                    // The batch brings its own price, which replaces the line's. Quantity 4 at a
                    // batch price of 2.5 writes amount 10; an amount of 0 leaves the cell empty.
                    const double price = GetBatchPrice(connection(), material, text);
                    setCell(row, key("008"), numberText(price));
                    const double amount = quantity() * price;
                    setCell(row, key("009"), amount != 0 ? amountText(amount, numbers.AmountDecimals) : QString());
                }
            }
            const bool areaHeld = o.KF_Area == 1 && cell(row, key("005")).trimmed().isEmpty();
            if (quantity() != 0 && !areaHeld && !stockCovers(true))
                return false;
        }
    } else if (code == QLatin1String("008") || code == QLatin1String("009")) {
        // Neither price nor amount changes the issued quantity, so the stock is not asked.
        recompute(row, code);
    } else if (code == QLatin1String("011")) {
        if (used && !text.isEmpty()) {
            if (material.isEmpty())
                return failAt(QStringLiteral("请先输入物料!"), key("001"));
            const int areaCol = grid.findColumn(key("005"));
            // The area is demanded only where its column exists and is visible. The typed quantity
            // is taken out again, so it has to be entered anew after the area, and is then checked
            // against the right stock.
            if (o.KF_Area == 1 && areaCol >= 0 && !grid.colHidden(areaCol)
                && grid.textMatrix(row, areaCol).trimmed().isEmpty()) {
                setCell(row, key("011"), QString());
                return failAt(QStringLiteral("请先输入货区!"), key("005"));
            }
            // The same for a batch-managed line: without its batch the quantity cannot be held
            // against a stock.
            if (o.KF_Batch == 1 && flagOn(row, BatchFlag) && cell(row, key("006")).trimmed().isEmpty()) {
                setCell(row, key("011"), QString());
                return failAt(QStringLiteral("请先输入批号!"), key("006"));
            }
            // A requested quantity of 0 sets no limit. With 10 requested, 12 is refused unless
            // KF_Exceed is 1; 10 itself passes.
            const double requested = Val(cell(row, key("007")).trimmed());
            if (requested != 0 && Val(text) - requested > 0 && o.KF_Exceed != 1)
                return failAt(QStringLiteral("实发数量大于请领数量,不允许超限额领料!"), key("011"));
            // Asked before the recomputation, so a quantity the stock does not cover leaves price
            // and amount as they were.
            if (!stockCovers(true))
                return false;
            recompute(row, key("011"));
        }
    } else if (code == QLatin1String("014")) {
        // Called for an emptied unit as well, while the figures are recomputed only if a unit was
        // typed.
        if (const std::optional<CellRefusal> refused = takeAssiUnit(row, text))
            return failAt(refused->message, refused->key);
        if (!text.isEmpty())
            recompute(row, code);
    } else if (code == QLatin1String("015") || code == QLatin1String("017")) {
        if (!text.isEmpty()) {
            // Here the recomputation comes first, because a new rate changes the issued quantity
            // and it is the new quantity that the stock must cover.
            recompute(row, code);
            if (!stockCovers(false))
                return false;
        }
    } else if (code == QLatin1String("016")) {
        if (!text.isEmpty()) {
            // The quantity is derived through the rates, so they must be there before any figure
            // is touched.
            if (const std::optional<CellRefusal> refused = unitRatesMissing(row, key("017")))
                return failAt(refused->message, refused->key);
            if (Val(text) != 0) {
                // The first pass derives the issued quantity from the auxiliary one; the second
                // treats that quantity as typed, so price or amount follow.
                recompute(row, key("016"));
                recompute(row, key("011"));
                if (!stockCovers(false))
                    return false;
            } else {
                // An auxiliary quantity of 0 issues nothing. The quantity is set directly and no
                // other figure is recomputed.
                setCell(row, key("011"), QStringLiteral("0"));
            }
        }
    } else if (code == QLatin1String("020")) {
        if (text.isEmpty())
            return true;   // the grade code stays; nothing to add up
        if (const std::optional<CellRefusal> refused = takeGrade(row, text, key("020")))
            return failAt(refused->message, refused->key);
        // Another grade can mean another stock, so a quantity already entered is checked again.
        if (quantity() != 0 && !stockCovers(true))
            return false;
    }
    return cellAccepted(row, col);
}

bool KF_FrmMateOut::checkMaterial(int row, const QString& text)
{
    LineGrid& grid = lines();
    const StockOptions& o = frame().stockOptions();
    // An emptied material is accepted and takes its names, units, rates and unit code with it.
    // Quantity, price and amounts stay in the line.
    if (text.isEmpty()) {
        for (const char* k : {"002", "003", "004", "014", "015", "017"})
            setCell(row, key(k), QString());
        grid.setTextMatrix(row, AssiUnitCode, QString());
    } else {
        // The text may be a number or a name. Materials with stopflag set are not found, so the
        // caller reports them like unknown ones.
        const RecordSet rs = connection().query(
            QStringLiteral("SELECT MNumber, MName, model, primaryunitname, ispcgl, isbzqgl, planprice, IsAssiUnit, "
                           "avgpurprice FROM Gy_Material WHERE stopflag = 0 AND (MNumber = ? OR MName = ?)"),
            {text, text}, 1);
        if (rs.isEmpty())
            return false;
        const Row m = rs.first();
        // The document's own date is used, and the login date when the box holds none that can be
        // read.
        fillLineMaterial(row, m, parseDateText(header().text(DateBox).trimmed()).value_or(frame().login().LoginDate));
        // The issue's price starts as the material's average purchase price.
        const double average = m.toDouble("avgpurprice");
        // An average of 0 counts as no price, and the price cell keeps its content.
        if (average != 0)
            setCell(row, key("008"), numberText(average));
    }
    // A plan price or plan amount of 0 is shown as an empty cell, as write does in recompute.
    for (const char* k : {"012", "013"})
        if (!cell(row, key(k)).trimmed().isEmpty() && Val(cell(row, key(k))) == 0)
            setCell(row, key(k), QString());
    // Read after the material was filled in. A batch left from an earlier material is dropped when
    // the flag says this one is not kept in batches; an empty flag leaves it.
    const QString batchFlag = grid.textMatrix(row, BatchFlag).trimmed();
    if (o.KF_Batch == 1 && !batchFlag.isEmpty() && !flagTrue(batchFlag))
        setCell(row, key("006"), QString());
    return true;
}

// The tests go from the first column over area, batch and grade to the remaining columns and end
// at the first refusal, so a line gives one message at a time.
bool KF_FrmMateOut::CheckLine(int row)
{
    if (!lineToCheck(row))
        return true;
    LineGrid& grid = lines();
    const StockOptions& o = frame().stockOptions();
    const int begin = grid.beginCol();
    if (!columnRuleHolds(row, begin))
        return false;
    const int areaCol = grid.findColumn(key("005"));
    // The same condition as for a typed quantity, needed again here because a line can be left
    // without passing that cell.
    if (o.KF_Area == 1 && areaCol >= 0 && !grid.colHidden(areaCol) && grid.textMatrix(row, areaCol).isEmpty()) {
        // The warehouse guard has just asked for a warehouse: back to its box
        // without a second message.
        if (grid.warehouseMissing()) {
            // Cleared at once, so the silent return happens a single time; if the area is still
            // empty at the next check, the message below appears.
            grid.clearWarehouseMissing();
            header().box(WarehouseBox)->textField()->setFocus();
            return false;
        }
        return fail(row, QStringLiteral("仓库设置为货区管理,货区不能为空!"), key("005"));
    }
    if (o.KF_Batch == 1 && flagOn(row, BatchFlag) && cell(row, key("006")).isEmpty())
        return fail(row, QStringLiteral("物料设置为批次管理,批号不能为空!"), key("006"));
    if (const std::optional<CellRefusal> refused = gradeMissing(row, key("020")))
        return fail(row, refused->message, refused->key);
    // Starts after the first column, which was tested above, and includes lastCol itself.
    for (int c = begin + 1; c <= grid.layout().lastCol(); ++c)
        if (!columnRuleHolds(row, c))
            return false;
    return true;
}

} // namespace qorv
