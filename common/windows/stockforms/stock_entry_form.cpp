/*
 * Gives stock document windows their shared handling of warehouse, material, unit, grade and
 * stock, on top of the general entry form. Line data sits in two places: visible cells are reached
 * by layout key through cell() and setCell(), while codes and flags sit at fixed column positions
 * reached through textMatrix() and setTextMatrix(). Area, unit and grade have a part in both, so a
 * change has to treat name and code together. The functions returning a CellRefusal show nothing
 * and leave the message to their caller; the warehouse, stock-level and current-stock functions
 * speak for themselves. Choosing a warehouse drives the price mode, the area column, the sums and
 * the number shown.
 */
#include "common/windows/stockforms/stock_entry_form.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/docform/outcome_answer.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/grid_layout.h"
#include "common/documents/numbering/numbering.h"
#include "common/documents/layout/layout_store.h"
#include "common/documents/stock/line_rules.h"
#include "common/documents/stock/line_stock.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/unit_conversions.h"
#include "common/documents/values/failure_texts.h"
#include "platform/compat/numbers.h"
#include "platform/grid/grid.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QMenu>

namespace qorv {

// Works from the columns the stored layout hides and recognises each by its trimmed first title,
// so a column titled otherwise stays hidden whatever the options say. Each option counts as on at
// the value 1 only.
void ShowStockColumns(Connection& conn, Grid& grid, const QString& gridCode, const GridLayout& layout,
                      const StockOptions& options)
{
    const RecordSet rs = HiddenGridColumns(conn, gridCode);
    for (const Row& r : rs) {
        const QString title = r.string("ColTitle1").trimmed();
        const bool show = (title == QStringLiteral("货区") && options.KF_Area == 1)
            || (title == QStringLiteral("批号") && options.KF_Batch == 1)
            || (title == QStringLiteral("失效日期") && options.KF_Quan == 1);
        if (!show)
            continue;
        const int col = FindColumn(r.string("ColIndex").trimmed(), layout);
        // A code that the layout does not place, or places beyond the grid's columns, is skipped.
        if (col >= 0 && col < grid.cols())
            grid.setColHidden(col, false);
    }
}

namespace stockneeds {

DocumentFormOptions::BaseDataNeed operatorWarehouse()
{
    // The query has one placeholder, so whoever runs it must bind a value for Czybm; the other
    // needs in this namespace take none.
    return {QStringLiteral("SELECT WhCode FROM KF_V_WhLimit WHERE Czybm = ?"),
            QStringLiteral("仓库:没有您有权限的仓库(在\"仓库档案设置\"中增加仓库,并在仓库权限中授权给您)")};
}

DocumentFormOptions::BaseDataNeed anyWarehouse()
{
    return {QStringLiteral("SELECT WhCode FROM Gy_Warehouse"),
            QStringLiteral("仓库:还没有仓库(在\"仓库档案设置\"中增加)")};
}

DocumentFormOptions::BaseDataNeed inOutClass(bool receipt)
{
    return {receipt ? QStringLiteral("SELECT InOutClassCode FROM Gy_InOutClass WHERE inoutflag = 1")
                    : QStringLiteral("SELECT InOutClassCode FROM Gy_InOutClass WHERE inoutflag = 0"),
            receipt ? QStringLiteral("入库类别:没有入库的收发类别(在\"收发类别设置\"中增加)")
                    : QStringLiteral("出库类别:没有出库的收发类别(在\"收发类别设置\"中增加)")};
}

DocumentFormOptions::BaseDataNeed materials()
{
    // Stopped materials do not count: when every material is stopped, the need is reported as if
    // there were none.
    return {QStringLiteral("SELECT MNumber FROM Gy_Material WHERE stopflag = 0"),
            QStringLiteral("物料:还没有物料(在\"物料档案\"中增加)")};
}

DocumentFormOptions::BaseDataNeed units()
{
    // Missing only while no material exists either: a material card names its unit.
    return {QStringLiteral("SELECT UnitCode FROM Gy_UnitSet UNION ALL SELECT MNumber FROM Gy_Material"),
            QStringLiteral("计量单位:还没有计量单位(在\"计量单位设置\"中增加,物料档案要用)")};
}

}   // namespace stockneeds

// Builds the list query so that one %1 survives for a condition to be filled in later. The
// three-argument arg() replaces all markers in a single pass, so the "%1" it inserts for %3 is not
// replaced again. With idColumn "X" and view "V" the result is "SELECT DISTINCT a.X FROM V a WHERE
// %1 ORDER BY a.X". The column and view names go into the SQL as text and therefore have to come
// from the program, not from user input.
StockFormOptions ownTableStockOptions(const QString& billCode, const QString& editRightKey,
                                      const QString& checkRightKey, const QString& view, const QString& idColumn)
{
    StockFormOptions o;
    o.billCode = billCode;
    o.editRightKey = editRightKey;
    o.checkRightKey = checkRightKey;
    o.listIdQuery = QStringLiteral("SELECT DISTINCT a.%1 FROM %2 a WHERE %3 ORDER BY a.%1")
                        .arg(idColumn, view, QStringLiteral("%1"));
    o.redBlue = false;
    o.baseData = {stockneeds::anyWarehouse(), stockneeds::units(), stockneeds::materials()};
    o.saveFailed = saveFailedText;
    o.keyTips = DocumentFormOptions::shortcutTips();
    return o;
}

// Starts from ownTableStockOptions() and overrides only what differs, so a change there reaches
// these documents too.
StockFormOptions ownTableDayStockOptions(const QString& billCode, const QString& editRightKey,
                                         const QString& checkRightKey, const QString& view, const QString& idColumn,
                                         const QString& mainTable)
{
    StockFormOptions o = ownTableStockOptions(billCode, editRightKey, checkRightKey, view, idColumn);
    o.entryIdQuery = QStringLiteral("SELECT %1 FROM %2 WHERE BillDate = ? ORDER BY %1").arg(idColumn, mainTable);
    // One value for the single placeholder of the query above; the two have to be changed
    // together.
    o.entryIdValues = {DocumentFormOptions::EntryValue::LoginDate};
    // Turns off the handling of the area column "005" in showLineColumns(), storedLineAppended(),
    // warehouseChosen() and emptyLineAreas(), because that key may name something else in these
    // documents.
    o.stockLines = false;
    o.requiredHeaderBoxes = true;
    o.dateEmptyMessage = QStringLiteral("单据日期不能为空!");
    o.deleteFailed = QStringLiteral("单据删除过程中出现异常,程序自动恢复保存前状态!");
    // With an empty key fillLineMaterial() returns before it touches an expiry cell; the default
    // would be "010".
    o.materialExpiryKey.clear();
    o.narrowCellLookups = true;
    return o;
}

// The options are copied first, then their base part is replaced by the one the base form holds,
// while the stock members stay as given. The qualified DocumentEntryForm::formOptions() matters:
// the function of the same name in this class returns stockOptions_ itself, and the assignment
// would then change nothing.
StockEntryForm::StockEntryForm(LibraryFrame& frame, const StockFormOptions& options, QWidget* parent)
    : DocumentEntryForm(frame, options, parent), stockOptions_(options)
{
    // The family's part as the family runs with it (the keys it hides).
    static_cast<DocumentFormOptions&>(stockOptions_) = DocumentEntryForm::formOptions();
    if (stockOptions_.currentStockMenu)
        buildStockMenu();
}

StockEntryForm::~StockEntryForm() = default;

// Called from the constructor, after the base class has been built, because it needs lines(). The
// menu and its action are owned through their Qt parents, so stockMenu_ must not be deleted by
// hand.
void StockEntryForm::buildStockMenu()
{
    stockMenu_ = new QMenu(QStringLiteral("库存管理系统"), this);
    stockMenu_->setObjectName(QStringLiteral("mnuSys"));
    QAction* nowQuan = stockMenu_->addAction(QStringLiteral("查询现存量"));
    nowQuan->setObjectName(QStringLiteral("mnuNowQuan"));
    connect(nowQuan, &QAction::triggered, this, &StockEntryForm::ShowCurrentStock);
    LineGrid& grid = lines();
    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a point relative to the widget while popup() takes a screen position, hence
    // the mapping.
    connect(&grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { stockMenu_->popup(lines().mapToGlobal(at)); });
}

// ------------------------------------------------------------------ the family's hooks

void StockEntryForm::showLineColumns()
{
    if (stockOptions_.stockLines)
        ShowStockColumns(connection(), lines(), design().gridCode, lines().layout(), frame().stockOptions());
    // The shelf-life cell keeps the flag's text; the clerk sees a tick, or nothing, not the word.
    const QString shelfLife = rules_.places.shelfLifeTextKey;
    // The rules have to be in place before this runs: under default StockLineRules the key is
    // empty and no display names are set.
    if (!shelfLife.isEmpty())
        lines().setColDisplayNames(lines().findColumn(shelfLife),
                                   {{flagText(true), QStringLiteral("√")}, {flagText(false), QString()}});
}

// A cell is filled only when the material's flag in the stored row and the warehouse option agree.
// A batch stored for a line while KF_Batch is not 1, for instance, is not written into the grid.
void StockEntryForm::storedLineAppended(int row, const Row& stored)
{
    if (!stockOptions_.stockLines)
        return;
    LineGrid& grid = lines();
    const StockOptions& o = frame().stockOptions();
    if (stored.toBool("Ispcgl") && o.KF_Batch == 1)
        setCell(row, QStringLiteral("006"), stored.string("BatchNum").trimmed());
    // The null test comes before date(), so a line stored without an expiry date leaves its cell
    // alone.
    if (stored.toBool("Isbzqgl") && o.KF_Quan == 1 && !stored.isNull("InvalidDate"))
        setCell(row, QStringLiteral("010"), stored.date("InvalidDate").toString(QStringLiteral("yyyy-MM-dd")));
    // The area column follows the last line, as the stored document was entered.
    const int areaCol = grid.findColumn(QStringLiteral("005"));
    const bool areas = o.KF_Area == 1 && stored.toBool("ishqgl");
    if (areaCol >= 0) {
        grid.setColHidden(areaCol, !areas);
        if (areas)
            grid.setTextMatrix(row, areaCol, stored.string("MAreaName").trimmed());
    }
}

// Picks out the batch lookup by the column's HelpCode, trimmed and compared without case. For that
// lookup the typed text is dropped and the line's material returned; every other column keeps what
// was typed.
QString StockEntryForm::cellLookupStart(int row, int col, const QString& typed)
{
    const QString& batch = stockOptions_.batchLookup;
    if (batch.isEmpty() || lines().layout().column(col).HelpCode.trimmed().compare(batch, Qt::CaseInsensitive) != 0)
        return typed;
    return cell(row, formOptions().materialKey).trimmed();
}

// ------------------------------------------------------------------ services

void StockEntryForm::recomputeLine(int row, const QString& edited)
{
    // A key the form leaves empty names no cell (the code columns have no key either).
    const LineCells cells {[&](const QString& k) { return k.isEmpty() ? QString() : cell(row, k); },
                           [&](const QString& k, const QString& t) {
                               if (!k.isEmpty())
                                   setCell(row, k, t);
                           }};
    // The calculation reaches the grid only through the two functions in cells. They capture this
    // call's variables by reference, so cells must not be kept beyond it.
    RecalcLineAmounts(edited, cells, frame().numbers(), stockOptions_.lineKeys, stockOptions_.lineAmounts);
}

// Takes a snapshot of options, login and column visibility at the time of the call, so it should
// be built anew for each operation instead of being stored.
StockContext StockEntryForm::stockContext(const QString& planKey, const QString& areaKey)
{
    StockContext ctx;
    ctx.options = frame().stockOptions();
    ctx.operatorName = frame().login().OperatorName;
    ctx.accYear = frame().login().AccYear;
    ctx.accPeriod = frame().login().Period;
    // An empty areaKey gives -1 without a search. A column that is not there counts as not shown,
    // just like a hidden one.
    const int areaCol = areaKey.isEmpty() ? -1 : lines().findColumn(areaKey);
    ctx.areaColumnShown = areaCol >= 0 && !lines().colHidden(areaCol);
    const int planCol = lines().findColumn(planKey);
    ctx.planColumnsShown = planCol >= 0 && !lines().colHidden(planCol);
    return ctx;
}

// ------------------------------------------------------------------ a stored document shown

bool StockEntryForm::showStoredStockHeader(const Row& first, std::span<const StoredHeaderField> fields, int projectBox)
{
    showHeaderFields(first, fields);
    HeaderBoxPanel& h = header();
    // The code decides: without one the box and its tag are emptied, even if the row carries a
    // project name.
    const QString project = first.string("PrjCode").trimmed();
    if (h.hasBox(projectBox)) {
        h.setText(projectBox, project.isEmpty() ? QString() : first.string("PrjName").trimmed());
        h.setTag(projectBox, project);
    }
    setPriceMode(first.string("PriceMode").trimmed());
    // Any value other than 0 makes the document red.
    const bool red = first.toInt("RedBlueFlag") != 0;
    setRedShown(red);
    return red;
}

// Fills the visible cell only. The grade code column, which lineStock() reads, is not written
// here. A line stored without a grade leaves the cell untouched.
void StockEntryForm::showStoredGrade(int row, const Row& stored, const QString& gradeKey)
{
    const QString grade = stored.string("GradeCode").trimmed();
    if (grade.isEmpty())
        return;
    setCell(row, gradeKey, gradeName(connection(), grade).value_or(grade));
}

// ------------------------------------------------------------------ the warehouse box

WarehouseRecord StockEntryForm::acceptWarehouse()
{
    // An unknown warehouse is returned as this default record, with found false and no message;
    // the caller decides what that means.
    WarehouseRecord w;
    const RecordSet rs = findWarehouse(connection(), warehouseCode());
    if (rs.isEmpty())
        return w;
    w.found = true;
    w.frozen = rs.first().toBool("FreezeFlag");
    w.areas = rs.first().toBool("ishqgl");
    w.priceMode = rs.first().string("pricemode").trimmed();
    // The box is emptied here, but the record returned still carries found, frozen and the price
    // mode. warehouseChosen() relies on that, since the box can no longer tell it what was chosen.
    if (w.frozen) {
        HeaderBoxPanel& h = header();
        const int box = formOptions().warehouseBox;
        frame().ShowMsg(QStringLiteral("此仓库处理盘点状态，不能录入单据！"), kMsgOk, kIconError, this);
        h.setTag(box, QString());
        h.setText(box, QString());
        h.box(box)->textField()->setFocus();
    }
    return w;
}

// Handles the refusal first and the visible follow-ups after it. The caller keeps `last` between
// calls, because the comparison with it decides whether the lines' areas survive.
WarehouseRecord StockEntryForm::warehouseChosen(QString& last)
{
    LineGrid& grid = lines();
    const int areaCol = stockOptions_.stockLines ? grid.findColumn(QStringLiteral("005")) : -1;
    // Has to run before warehouseCode() is compared below, because it may empty the box.
    const WarehouseRecord w = acceptWarehouse();
    if (w.found)
        setPriceMode(w.priceMode);
    // Suppose last is "01" and the clerk picks "02", which is being counted: the areas are
    // emptied, but last stays "01". Picking "01" again then finds no change and does not empty
    // them a second time.
    if (w.frozen || warehouseCode() != last)
        emptyLineAreas();
    if (w.frozen)
        return w;
    last = warehouseCode();
    // Under KF_Area 1 a known warehouse shows or hides the column by its own setting, and an
    // unknown one leaves it as it was. Without the option the column is hidden in either case.
    if (areaCol >= 0 && (w.found || frame().stockOptions().KF_Area != 1))
        grid.setColHidden(areaCol, !(frame().stockOptions().KF_Area == 1 && w.areas));
    // Comes after the column change, so that the sum grid is placed against the columns now
    // visible.
    grid.placeSumGrid();
    grid.updateSums();
    showNextNumber();
    return w;
}

// Goes through all data rows, not just those marked "*", so an area in a row not yet in use cannot
// carry over to the new warehouse.
void StockEntryForm::emptyLineAreas()
{
    LineGrid& grid = lines();
    const int areaCol = stockOptions_.stockLines ? grid.findColumn(QStringLiteral("005")) : -1;
    if (areaCol < 0)
        return;
    for (int row = grid.fixedRows(); row < grid.rows(); ++row) {
        grid.setTextMatrix(row, areaCol, QString());
        // The code has to go with the name: lineStock() and warnStockLevel() read the code, and a
        // leftover one would look up a position of the former warehouse.
        grid.setTextMatrix(row, stockOptions_.stockColumns.areaCode, QString());
    }
}

void StockEntryForm::showNextNumber()
{
    const StockFormOptions& o = formOptions();
    // A stored document being modified keeps its number, whatever a source fills into its
    // warehouse box: the save writes the number the box shows.
    if (state() == State::Modify)
        return;
    // This is a preview for the current login period and warehouse. After a successful save
    // savedAnswer() replaces it with the number the document was stored under.
    if (header().hasBox(o.numberBox))
        header().setText(o.numberBox,
                         NextBillNumber(connection(), o.billCode, false, frame().login().AccYear,
                                        frame().login().Period, warehouseCode()));
}

// Relies on the rows in use being contiguous. With one fixed row, marks in rows 1, 2 and 4 give 1
// and 2 only, because the loop stops at row 3. An unmarked first row gives an empty list.
QVector<int> StockEntryForm::savedRows()
{
    LineGrid& g = lines();
    QVector<int> rows;
    for (int row = g.fixedRows(); row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row)
        rows << row;
    return rows;
}

double StockEntryForm::cellNumber(int row, const char* k) const
{
    return Val(cell(row, QString::fromLatin1(k)).trimmed());
}

// The outcome is first turned into the family's answer, and only a good answer changes the number
// box and shows the message. After a failed save the box keeps its text.
DocumentResult StockEntryForm::savedAnswer(const StockOutcome& outcome, qint64 id, const QString& billNum)
{
    const DocumentResult result = outcomeAnswer(*this, outcome, id);
    if (result.ok()) {
        header().setText(formOptions().numberBox, billNum);
        frame().ShowMsg(outcome.message, kMsgOk, kIconInformation, this);
    }
    return result;
}

// ------------------------------------------------------------------ stock of a line

void StockEntryForm::fillDefaultAssiUnit(int row, const QString& material, bool withoutOption)
{
    // withoutOption lets a document fill the unit although the option AssiUnit is not 1.
    if (frame().stockOptions().AssiUnit != 1 && !withoutOption)
        return;
    const RecordSet u = defaultAssiUnit(connection(), material);
    if (u.isEmpty())
        return;
    const LineAmountKeys& k = stockOptions_.lineKeys;
    setCell(row, k.assiUnit, u.first().string("AssiUnitName").trimmed());
    // The code goes to its fixed column beside the name set above; the stock lookup uses the code,
    // so neither may be written alone.
    lines().setTextMatrix(row, stockOptions_.stockColumns.assiUnitCode, u.first().string("AssiUnitCode").trimmed());
    setCell(row, k.rate1, u.first().string("ConverRate1").trimmed());
    setCell(row, k.rate2, u.first().string("ConverRate2").trimmed());
}

// The result is filled by position, not by name, so the order here has to follow the declaration
// of RuleKeys: the inner braces start with the material "001", and auxiliary quantity, grade and
// amount come after them.
RuleKeys StockEntryForm::ruleKeys(const QString& area, const QString& batch, const QString& expiry,
                                  const QString& grade) const
{
    const LineAmountKeys& k = stockOptions_.lineKeys;
    return {{QStringLiteral("001"), k.price, area, batch, k.quantity, expiry, k.assiUnit, k.rate1, k.rate2},
            k.assiQuantity,
            grade,
            k.amount};
}

// Without a refusal the answer is true and nothing is shown; otherwise the result of fail() is the
// answer.
bool StockEntryForm::ruleHolds(int row, const std::optional<RuleRefusal>& refusal)
{
    return !refusal || fail(row, refusal->message, refusal->key);
}

bool StockEntryForm::assiUnitLineHolds(int row, const LineRuleContext& ctx, const RuleLine& line,
                                       const QStringList& unitCells, bool withQuantity)
{
    // Cells left over from another material are emptied here before any check, so old rates cannot
    // refuse a line that keeps no auxiliary unit.
    if (!keepsAssiUnit(ctx, line)) {
        for (const QString& c : unitCells)
            setCell(row, c, QString());
        return true;
    }
    return ruleHolds(row, unitRatesValid(ctx, line, withQuantity));
}

bool StockEntryForm::otherColumnsHold(int row)
{
    LineGrid& g = lines();
    // Begins one past beginCol(), since the first column has its own test, LineCheck::FirstColumn.
    // lastCol() is included, and the first failing column ends the loop, so later columns are not
    // tested.
    for (int c = g.beginCol() + 1; c <= g.layout().lastCol(); ++c)
        if (!columnRuleHolds(row, c))
            return false;
    return true;
}

// Writes straight into the line and checks nothing, so the material must have been looked up and
// accepted beforehand. The row passed in must carry all the fields read here.
void StockEntryForm::fillLineMaterial(int row, const Row& m, const QDate& documentDate, bool unitWithoutOption)
{
    LineGrid& grid = lines();
    const StockFormOptions::StockCodeColumns& c = stockOptions_.stockColumns;
    const StockOptions& o = frame().stockOptions();
    const LineAmountKeys& k = stockOptions_.lineKeys;
    Connection& conn = connection();
    const QString material = m.string("MNumber").trimmed();
    // Gets the material as an argument because cell "001" is not written until further down and
    // may still hold the former one.
    fillDefaultAssiUnit(row, material, unitWithoutOption);
    grid.setTextMatrix(row, c.assiUnitFlag, flagText(m.toBool("IsAssiUnit")));
    grid.setTextMatrix(row, c.batchFlag, flagText(m.toBool("ispcgl")));
    grid.setTextMatrix(row, c.shelfLifeFlag, flagText(m.toBool("isbzqgl")));
    setCell(row, QStringLiteral("001"), material);
    setCell(row, QStringLiteral("002"), m.string("MName").trimmed());
    setCell(row, QStringLiteral("003"), m.string("model").trimmed());
    setCell(row, QStringLiteral("004"), m.string("primaryunitname").trimmed());
    const double planPrice = m.toDouble("planprice");
    setCell(row, k.planPrice, numberText(planPrice));
    // The plan amount is worked out only when a quantity is there: a plan price of 12.5 and a
    // quantity of 4 give 50, written with AmountDecimals. With an empty quantity the plan amount
    // cell is left as it is.
    const QString quantity = cell(row, k.quantity).trimmed();
    if (!quantity.isEmpty())
        setCell(row, k.planAmount, amountText(planPrice * Val(quantity), frame().numbers().AmountDecimals));
    const QString expiry = stockOptions_.materialExpiryKey;
    if (expiry.isEmpty())
        return;
    if (o.KF_Quan == 1 && m.toBool("isbzqgl")) {
        // The call works on a local copy, so the caller's documentDate stays unchanged. Qt formats
        // an invalid date as an empty string, which would leave the cell empty.
        QDate start = documentDate;
        setCell(row, expiry, GetExpiryDate(conn, material, start).toString(QStringLiteral("yyyy-MM-dd")));
    } else {
        // Removes the expiry date of the material that stood in the line before.
        setCell(row, expiry, QString());
    }
}

// Uses the wording of a default LineRuleTexts, not the texts set in rules_; a document with words
// of its own calls the longer overload.
std::optional<CellRefusal> StockEntryForm::takeAssiUnit(int row, const QString& text)
{
    return takeAssiUnit(row, text, LineRuleTexts {}.assiUnitUnknown);
}

// Nothing is written until the unit has been found for the material, so a refusal leaves the
// line's former unit code and rates in place.
std::optional<CellRefusal> StockEntryForm::takeAssiUnit(int row, const QString& text, const QString& unknownText,
                                                        bool nameShown)
{
    LineGrid& grid = lines();
    const LineAmountKeys& k = stockOptions_.lineKeys;
    // An empty text is accepted, not refused. The code has to go along with the rates, or the line
    // would still count as having a unit in lineStock().
    if (text.isEmpty()) {
        grid.setTextMatrix(row, stockOptions_.stockColumns.assiUnitCode, QString());
        for (const QString& key : {k.rate1, k.rate2, k.assiQuantity})
            setCell(row, key, QString());
        return std::nullopt;
    }
    // Units are looked up per material, so without one the refusal points at the material cell
    // instead of the unit cell.
    const QString material = cell(row, QStringLiteral("001")).trimmed();
    if (material.isEmpty())
        return CellRefusal {QStringLiteral("请输入物料!"), QStringLiteral("001")};
    const RecordSet rs = findAssiUnit(connection(), material, text);
    if (rs.isEmpty())
        return CellRefusal {unknownText, k.assiUnit};
    if (nameShown)
        setCell(row, k.assiUnit, rs.first().string("AssiUnitName").trimmed());
    grid.setTextMatrix(row, stockOptions_.stockColumns.assiUnitCode, rs.first().string("AssiUnitCode").trimmed());
    setCell(row, k.rate1, rs.first().string("ConverRate1").trimmed());
    setCell(row, k.rate2, rs.first().string("ConverRate2").trimmed());
    return std::nullopt;
}

// The order of the tests decides which cell is opened when several are wrong: unit first, then
// numerator, then denominator. rate2Key is passed in because a document may keep the denominator
// in another cell than lineKeys.rate2.
std::optional<CellRefusal> StockEntryForm::unitRatesInvalid(int row, const QString& rate2Key)
{
    const LineAmountKeys& k = stockOptions_.lineKeys;
    if (cell(row, k.assiUnit).trimmed().isEmpty())
        return CellRefusal {QStringLiteral("辅助计量单位不能为空!"), k.assiUnit};
    if (Val(cell(row, k.rate1).trimmed()) == 0)
        return CellRefusal {QStringLiteral("换算率分子不能为零!"), k.rate1};
    if (Val(cell(row, rate2Key).trimmed()) == 0)
        return CellRefusal {QStringLiteral("换算率分母不能为零!"), rate2Key};
    return std::nullopt;
}

// The cell ends up with the grade's name even when its code was typed. A refusal changes neither
// the cell nor the code column.
std::optional<CellRefusal> StockEntryForm::takeGrade(int row, const QString& text, const QString& gradeKey)
{
    const RecordSet rs = findGrade(connection(), text);
    if (rs.isEmpty())
        return CellRefusal {QStringLiteral("此质量等级不存在!"), gradeKey};
    setCell(row, gradeKey, rs.first().string("gradename").trimmed());
    lines().setTextMatrix(row, stockOptions_.stockColumns.gradeCode, rs.first().string("gradecode").trimmed());
    return std::nullopt;
}

std::optional<CellRefusal> StockEntryForm::gradeMissing(int row, const QString& gradeKey)
{
    const QString material = cell(row, QStringLiteral("001")).trimmed();
    // A row without a material has nothing to grade and passes.
    if (material.isEmpty())
        return std::nullopt;
    // When the lookup gives no answer for the material, value_or(false) treats it as not kept by
    // grade, and the line passes.
    if (materialGraded(connection(), material).value_or(false) && cell(row, gradeKey).isEmpty())
        return CellRefusal {QStringLiteral("此物料需要等级管理，质量等级不能为空!"), gradeKey};
    return std::nullopt;
}

// Describes the position by position-ordered fields: warehouse, material, area, batch, unit,
// grade, project. Area, unit and grade come from the code columns, not from the names shown, so
// those columns must be up to date before the call.
bool StockEntryForm::lineStock(int row, double quantity, double& stock, bool withAssiUnit, bool withBatch)
{
    const LineGrid& grid = lines();
    const StockOptions& o = frame().stockOptions();
    // A batch or unit left out is passed as an empty string; the field itself stays in the key.
    LineStockKey k {warehouseCode(),
                    cell(row, QStringLiteral("001")).trimmed(),
                    grid.textMatrix(row, stockOptions_.stockColumns.areaCode).trimmed(),
                    withBatch ? cell(row, QStringLiteral("006")).trimmed() : QString(),
                    withAssiUnit ? grid.textMatrix(row, stockOptions_.stockColumns.assiUnitCode).trimmed() : QString(),
                    grid.textMatrix(row, stockOptions_.stockColumns.gradeCode).trimmed(),
                    header().tag(formOptions().projectBox).trimmed()};
    // Zeroed first, so that the caller has a defined figure even if the lookup sets none.
    stock = 0;
    return GetLineStock(connection(), {o.KF_Batch == 1, o.AssiUnit == 1}, k, quantity, documentId(), stock);
}

// Only advises: it returns nothing, so the caller cannot stop the line on it. The rule gets just
// the warehouse, document, material and area code; the other fields of the line keep their
// defaults.
void StockEntryForm::warnStockLevel(int row, double quantity, int direction, qint64 documentId)
{
    LineRuleContext ctx {connection(), frame().stockOptions()};
    ctx.warehouse = warehouseCode();
    ctx.documentId = documentId;
    RuleLine line;
    line.material = cell(row, QStringLiteral("001")).trimmed();
    line.areaCode = lines().textMatrix(row, stockOptions_.stockColumns.areaCode).trimmed();
    // An empty text means there is nothing to warn of.
    const QString warning = stockLevelWarning(ctx, line, quantity, direction);
    if (!warning.isEmpty())
        frame().ShowMsg(warning, kMsgOk, kIconError, this);
}

// Answers for the grid's current row. Parts without a value are left out of the text, while
// warehouse and material are both required for a figure.
void StockEntryForm::ShowCurrentStock()
{
    LineGrid& grid = lines();
    const int row = grid.row();
    const QString wh = warehouseCode();
    const QString material = cell(row, QStringLiteral("001")).trimmed();
    const QString materialName = cell(row, QStringLiteral("002")).trimmed();
    const QString area = grid.textMatrix(row, stockOptions_.stockColumns.areaCode).trimmed();
    const StockFormOptions::CurrentStockWords& words = stockOptions_.currentStockWords;
    const QString batch = words.lineBatch ? cell(row, QStringLiteral("006")).trimmed() : QString();
    QString prefix;
    // With the default words a warehouse "A" and a material "B" build the prefix "仓库:A,物料:B,", and
    // the stock text and figure follow it. Each part brings its own end mark, so no separator has
    // to be added between them.
    const auto part = [&](const QString& caption, const QString& name) {
        prefix += caption + words.partGap + name + words.partEnd;
    };
    if (!wh.isEmpty())
        part(QStringLiteral("仓库:"), header().text(formOptions().warehouseBox).trimmed());
    if (!area.isEmpty())
        part(QStringLiteral("货区:"), cell(row, QStringLiteral("005")).trimmed());
    if (!batch.isEmpty())
        part(QStringLiteral("批次:"), batch);
    if (!materialName.isEmpty())
        part(QStringLiteral("物料:"), materialName);
    QString message;
    // The prefix collected so far is dropped here, and the message says only that the line is
    // incomplete.
    if (wh.isEmpty() || material.isEmpty()) {
        message = QStringLiteral("输入信息不全,无法统计现存量!");
    } else {
        double stock = 0;
        // The quantity 0 is a filler, because only the figure written to stock is wanted; whether
        // it covers the quantity is ignored.
        lineStock(row, 0, stock, true, words.lineBatch);
        message = prefix + QStringLiteral("现存量为:") + words.stockGap + numberText(stock);
    }
    frame().ShowMsg(message, kMsgOk, kIconInformation, this);
}

}   // namespace qorv
