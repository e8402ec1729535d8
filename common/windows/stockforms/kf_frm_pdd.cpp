/*
 * Runs the stock count window, in which each line sets a counted quantity against the book
 * quantity and values the difference. countOptions and countRules describe the window and its
 * cells to the base form; formStep then carries out the count's own cell steps and runFormKey its
 * own keys. The grid holds the lines while they are edited, and linesFromGrid and putLines carry
 * them to and from the StockLine values of the data layer. The price mode, linesWarehouse_ and
 * activationOffered_ are set when a count is shown, reset for a new one, and decide which columns,
 * lines and buttons hold. Activating, posting and undoing end in countChanged, which shows the
 * stored count again before it sets the buttons.
 */
#include "common/windows/stockforms/kf_frm_pdd.h"
#include "common/documents/values/document_words.h"
#include "common/windows/stockforms/layout_key.h"

#include "common/forms/controls/ftextbox.h"
#include "common/windows/stockforms/kf_frm_mate_choice.h"
#include "common/forms/docform/line_amounts.h"
#include "common/forms/docform/outcome_answer.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "common/forms/print/page_setup_store.h"
#include "common/forms/print/preview_window.h"
#include "common/forms/print/print_profile.h"
#include "common/windows/stockforms/count_sheet.h"
#include "common/documents/stock/line_rules.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/stock/stock_count.h"
#include "common/documents/stock/unit_conversions.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"
#include "platform/print/page_setup.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolBar>

namespace qorv {

namespace {

const QString kNoWarehouse = QStringLiteral("请选择仓库!");

// The header boxes by their number in the panel. The options, the rules, kHeaderFields and the
// header calls address a box by these values, so a number changed here has to change in the
// panel's layout too.
enum Box {
    NumberBox = 0,
    WarehouseBox = 1,
    DateBox = 2,
    DeptBox = 3,
    InClassBox = 4,
    OutClassBox = 5,
    PersonBox = 6,
    RemarkBox = 7,
    PosterBox = 8,
    MakerBox = 9,
    ProjectBox = 10,
};

// Which view column fills which header box; code boxes keep the code in their tag.
const StoredHeaderField kHeaderFields[] = {
    {NumberBox, "BillNum"},
    {WarehouseBox, "WhName", "WhCode"},
    {DeptBox, "DeptName", "DeptCode"},
    {InClassBox, "InClassName", "InClass"},
    {OutClassBox, "OutClassName", "OutClass"},
    {PersonBox, "PersonName", "PersonCode"},
    {RemarkBox, "remark"},
    {ProjectBox, "PrjName", "PrjCode"},
    {DateBox, "BillDate", nullptr, StoredHeaderField::Date},
    {MakerBox, "maker", nullptr, StoredHeaderField::Person},
    {PosterBox, "ChalkitupMan", nullptr, StoredHeaderField::Person},
};

// A flag cell counts as set when it says true in any letter case or holds a number other than 0:
// "True" and "1" are set, an empty cell, "0" and "False" are not.
bool readsTrue(const QString& text)
{
    const QString t = text.trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || Val(t) != 0;
}

// A number as the grid shows it: empty for 0.
QString shown(double v) { return v != 0 ? numberText(v) : QString(); }

// The count's own steps of a cell, between the shared ones of its rules.
enum CountStep {
    // These values go into the rules through RuleStep::own and come back as the number formStep
    // switches on, so a new step needs its case there as well.
    MaterialTaken,     // the material typed, its cells and book quantity filled, the line recomputed
    AreaCodeEmptied,   // an emptied area cell empties its code too
    BookOfArea,        // the book quantity of the line's position, by the step's variant
    BookOfBatch,
    BookOfUnit,
    UnbatchedEmptied,          // a batch typed for a material without batches is emptied (the checks go on)
    BatchDifference,           // the difference of the book quantity just read, when not 0
    CountedZeroClears,         // a counted quantity of 0 empties the difference, price and amount
    CountedDifference,         // the difference of the counted quantity
    Recalc,                    // what follows on the line from the cell
    AmountAgainstDifference,   // the amount typed against the difference's sign
    AssiDifference,            // the auxiliary difference of the book quantity just read, when not 0
    AssiCounted,               // the auxiliary difference, the difference and the line after it
};

// The count's cells by the stock stack's steps and its own: the counted quantity "008" against
// the book quantity "007", their difference "009" with its amount "013"; the shared rules take the
// material, the storage area, the batch and the auxiliary unit.
StockLineRules countRules()
{
    StockLineRules r;
    StockRulePlaces& p = r.places;
    p.area = key("005");
    p.batch = key("006");
    p.price = key("011");
    p.amount = key("013");
    p.expiry = key("022");
    p.grade = key("021");
    p.dateBox = DateBox;
    p.projectBox = ProjectBox;
    // The places are set for the side that isn't a receipt, in line with the StockSide::Out that
    // checkLine passes for its batch check.
    p.receipt = false;
    // The batch left empty on a batch-managed line, in the count's own words.
    r.texts.batchMissing = QStringLiteral("此物料是批次管理，批号不能为空！");
    // A counted quantity above 0 against a negative amount of the difference is no disagreement.
    r.texts.quantityAgainstNegative.clear();
    const auto own = [](CountStep s) { return RuleStep::own(s); };
    // No shared step stands here: checkMaterial looks the material up, fills the dependent cells
    // and recomputes the line in one go.
    r.cells[key("001")] = {own(MaterialTaken)};
    // An emptied area loses its code first, because BookOfArea at the end looks the quantity up by
    // that code and would otherwise still find the old area's stock.
    r.cells[key("005")] = {own(AreaCodeEmptied), CellStep::TakeArea, own(BookOfArea)};
    // The order matters twice. UnbatchedEmptied comes before BookOfBatch, which reads the batch
    // from the cell, and BookOfBatch comes before BatchDifference, which subtracts the quantity
    // just written to "007".
    r.cells[key("006")] = {CellStep::UsedLineOnly, CellStep::MaterialFirst,          own(UnbatchedEmptied),
                           CellStep::BatchKnown,   CellStep::AreaFirstKeepsQuantity, own(BookOfBatch),
                           own(BatchDifference)};
    // The new difference has to be in "009" before Recalc values it. With 10 in the books, 8
    // counted and a price of 5, "009" becomes -2 and Recalc then puts -10 into "013".
    r.cells[key("008")] = {own(CountedZeroClears), CellStep::SignsAgree, own(CountedDifference), own(Recalc)};
    r.cells[key("011")] = {own(Recalc)};
    // The sign is checked first, so that a refused amount isn't turned into a price by Recalc.
    r.cells[key("013")] = {own(AmountAgainstDifference), own(Recalc)};
    // The book quantities of the unit are read first, since AssiDifference subtracts the "016"
    // that step may just have written.
    r.cells[key("014")] = {CellStep::TakeAssiUnit, CellStep::TypedOnly, own(BookOfUnit), own(AssiDifference)};
    r.cells[key("017")] = {CellStep::TypedOnly, CellStep::UnitRatesTyped, own(AssiCounted)};
    return r;
}

}   // namespace

// Called while the base class is being initialised, so it has to stay free of the object's
// members.
StockFormOptions KF_FrmPDD::countOptions()
{
    StockFormOptions o =
        ownTableStockOptions(countBillCode, QStringLiteral("Kf_PDD_edit"), QStringLiteral("Kf_PDD_chalk"),
                             QStringLiteral("KF_V_PDD"), QStringLiteral("InventoryMainId"));
    // The counts of the login date; the operator code is bound but sees every count.
    o.entryIdQuery = QStringLiteral(
        "SELECT InventoryMainId FROM Kf_InventoryMain WHERE BillCode = ? AND CAST(? AS VARCHAR(30)) IS NOT NULL "
        "AND BillDate = ? ORDER BY InventoryMainId");
    // Maker and poster are handled by the count itself: fillNewDocument writes the maker's box,
    // and showDocument fills both from the view through kHeaderFields.
    o.makerBox = -1;
    o.auditorBox = -1;
    o.firstBox = WarehouseBox;
    o.enterLimit = 9;
    // The lines are typed with or without the warehouse: its commands ask for it themselves.
    o.warehouseBox = WarehouseBox;
    o.dateBox = DateBox;
    o.requiredHeaderBoxes = true;
    // The line lookups list what the count's warehouse holds; the batches those of the line's
    // material, the auxiliary units that material's.
    o.narrowCellLookups = true;
    o.batchLookup = QStringLiteral("KF_BatchHelp");
    o.dateEmptyMessage = QStringLiteral("盘点日期不能为空!");
    o.keyTips.insert(QStringLiteral("bc"), QStringLiteral("点击或按F6保存 "));
    // These columns have no layout key and are reached by position. showDocument, putLines and
    // checkMaterial write codes and flags into them by the same constants, and linesFromGrid reads
    // them back.
    o.stockColumns = {AreaCode, BatchFlag, ShelfLifeFlag, AssiUnitCode, -1, GradeCode};
    // The counted quantity "008", the difference's amount "013" and plan amount "012", the
    // auxiliary unit "014" with its rates "015" and "019"; an emptied unit empties the auxiliary
    // book quantity "016" too.
    o.lineKeys.quantity = QStringLiteral("008");
    o.lineKeys.price = QStringLiteral("011");
    o.lineKeys.amount = QStringLiteral("013");
    o.lineKeys.planPrice = QStringLiteral("010");
    o.lineKeys.planAmount = QStringLiteral("012");
    // checkLine hands this same key to unitRatesInvalid, so the check and the shared steps look at
    // one column.
    o.lineKeys.rate2 = QStringLiteral("019");
    o.lineKeys.assiQuantity = QStringLiteral("016");
    // Each key named here has its method in the table of runFormKey; a key added without an entry
    // there would do nothing when pressed.
    o.formKeys = {{QStringLiteral("pk"), QStringLiteral("盘库"), {}},
                  {QStringLiteral("choice"), QStringLiteral("选择"), {}},
                  {},
                  {QStringLiteral("zb"), QStringLiteral("制表"), {}},
                  {QStringLiteral("jh"), QStringLiteral("激活"), {}},
                  {QStringLiteral("jz"), QStringLiteral("记帐"), {}},
                  {QStringLiteral("re"), QStringLiteral("恢复"), {}},
                  {QStringLiteral("sx"), QStringLiteral("刷新"), {}}};
    o.hiddenKeys = {QStringLiteral("shsh"), QStringLiteral("shqs"), QStringLiteral("first"),
                    QStringLiteral("prev"), QStringLiteral("next"), QStringLiteral("last")};
    // A refused activation, posting or undoing is said with the error icon.
    o.stateRefusalIsError = true;
    return o;
}

// The label and the bar are children of the window, so Qt deletes them with it. resizeEvent uses
// both without a null test, so they have to be made here, before the window gets its first size.
KF_FrmPDD::KF_FrmPDD(LibraryFrame& frame, QWidget* parent) : StockEntryForm(frame, countOptions(), parent)
{
    setObjectName(QStringLiteral("KF_FrmPDD"));
    mark_ = new QLabel(QStringLiteral("激活"), this);
    mark_->setObjectName(QStringLiteral("Label1"));
    QFont bold = mark_->font();
    bold.setBold(true);
    bold.setPointSize(12);
    mark_->setFont(bold);
    QPalette red = mark_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    mark_->setPalette(red);
    // Has to follow the change of font, since resizeEvent reckons the label's place from this
    // width.
    mark_->adjustSize();
    mark_->hide();
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("PB"));
    bar_->hide();
    setLineRules(countRules());
}

KF_FrmPDD::~KF_FrmPDD() = default;

// No layout takes the label and the bar, so they are placed by hand at each new size and raised
// above the other children. The label keeps 24 pixels from the right edge; the bar takes half the
// width in the middle. In a window of 1000 by 600 the bar starts at 250, 288 and is 500 wide.
void KF_FrmPDD::resizeEvent(QResizeEvent* event)
{
    DocumentEntryForm::resizeEvent(event);
    const int top = toolbar() ? toolbar()->height() : 0;
    mark_->move(width() - mark_->width() - 24, top + 8);
    mark_->raise();
    bar_->setGeometry(width() / 4, height() / 2 - 12, width() / 2, 24);
    bar_->raise();
}

// Plan price and plan amount show for a warehouse of the plan price method.
void KF_FrmPDD::showPriceColumns()
{
    // Reads the price mode of the form, so callers set the mode first. A column the layout doesn't
    // have is passed over.
    const bool plan = priceMode() == planPriceMode;
    for (const char* key : {"010", "012"}) {
        const int c = lines().findColumn(QString::fromLatin1(key));
        if (c >= 0)
            lines().setColHidden(c, !plan);
    }
}

// The mark changes at once, but the offer is only remembered: it reaches the buttons when
// toolbarStateSet next runs for state "10". The two values are separate because a new count is
// neither offered for activation nor marked.
void KF_FrmPDD::setActivation(bool offered, bool marked)
{
    activationOffered_ = offered;
    mark_->setVisible(marked);
}

// ------------------------------------------------------------------ showing a stored count

bool KF_FrmPDD::showDocument(qint64 id)
{
    // The first view row serves for the header and all the rows for the lines. The grid is emptied
    // before the rows are read, so an id without rows leaves no lines of the former count behind
    // and returns false.
    LineGrid& grid = lines();
    grid.setRedraw(false);
    grid.setRows(grid.fixedRows());
    const RecordSet rs = countViewRows(connection(), id);
    if (rs.isEmpty()) {
        // Redraw was turned off above, so this early way out has to turn it on again or the grid
        // would stop painting.
        grid.setRedraw(true);
        setActivation(false, false);
        return false;
    }
    const Row first = rs.first();
    const StockOptions& o = frame().stockOptions();
    // Set before showPriceColumns is called below, which decides by this mode.
    setPriceMode(first.string("PriceMode").trimmed());
    // The area column shows only when both the option KF_Area and the warehouse's own flag ask for
    // it. Hiding it also takes it out of the test for empty cells in checkLine, which passes over
    // hidden columns there.
    const int areaCol = grid.findColumn(QStringLiteral("005"));
    if (areaCol >= 0)
        grid.setColHidden(areaCol, !(o.KF_Area == 1 && first.toBool("ishqgl")));
    showPriceColumns();

    // The activation mark follows the warehouse's freeze under KF_Forbid, else the count's flag.
    const bool active = first.toInt("actstate") != 0;
    if (o.KF_Forbid == 1) {
        if (!first.isNull("FreezeFlag")) {
            // Activation is offered unless the count is active and its warehouse still frozen. An
            // active count whose warehouse is no longer frozen is offered again, without the mark;
            // an inactive count in a frozen warehouse is offered too, but with the mark.
            const bool frozen = first.toInt("FreezeFlag") != 0;
            setActivation(!active || !frozen, frozen);
        }
    } else {
        // Here the two are opposites: an active count is marked and open for posting, an inactive
        // one can be activated.
        setActivation(!active, active);
    }

    showHeaderFields(first, kHeaderFields);
    // headerAccepted compares with this to tell another warehouse from the same one accepted
    // again, which must not clear the lines.
    linesWarehouse_ = first.string("WhCode").trimmed();

    for (const Row& r : rs) {
        const int row = grid.appendEmptyRow();
        // The asterisk marks a line in use. linesFromGrid stops at the first row without it, so a
        // row filled without the mark would not be saved.
        grid.setTextMatrix(row, 0, QStringLiteral("*"));
        grid.setTextMatrix(row, BatchFlag, flagText(r.toBool("ispcgl")));
        grid.setTextMatrix(row, ShelfLifeFlag, flagText(r.toBool("isbzqgl")));
        grid.setTextMatrix(row, AssiUnitCode, r.string("AssiUnitCode").trimmed());
        grid.setTextMatrix(row, GradeCode, r.string("GradeCode").trimmed());
        for (const auto& [key, column] : {std::pair {"021", "GradeName"},
                                          {"001", "MNumber"},
                                          {"002", "MName"},
                                          {"003", "Model"},
                                          {"004", "PrimaryUnitName"},
                                          {"014", "AssiUnitName"},
                                          {"006", "batchnum"},
                                          {"020", "Cause"}})
            setCell(row, QString::fromLatin1(key), r.string(column).trimmed());
        // Name and code are filled together, so a row without an area name doesn't carry a code
        // the user can't see.
        if (!r.isNull("MAreaName")) {
            setCell(row, QStringLiteral("005"), r.string("MAreaName").trimmed());
            grid.setTextMatrix(row, AreaCode, r.string("MArea").trimmed());
        }
        // The difference is computed here and not read from the view: 10 in the books and 8
        // counted show -2, while equal quantities leave the cell empty.
        const double book = r.toDouble("AccQuan"), counted = r.toDouble("QuanInve");
        setCell(row, QStringLiteral("007"), shown(book));
        setCell(row, QStringLiteral("008"), shown(counted));
        setCell(row, QStringLiteral("009"), shown(counted - book));
        // The auxiliary quantities follow the same pattern further down: "018" is the counted
        // quantity less the book quantity, empty for 0.
        const double assiBook = r.toDouble("AssiAccQuan"), assiCounted = r.toDouble("AssiQuanInve");
        for (const auto& [key, column] : {std::pair {"015", "ConverRate1"},
                                          {"019", "ConverRate2"},
                                          {"011", "price"},
                                          {"010", "PlanPrice"},
                                          {"012", "PlanMoney"},
                                          {"013", "EMoney"}})
            setCell(row, QString::fromLatin1(key), shown(r.toDouble(column)));
        setCell(row, QStringLiteral("016"), shown(assiBook));
        setCell(row, QStringLiteral("017"), shown(assiCounted));
        setCell(row, QStringLiteral("018"), shown(assiCounted - assiBook));
        // The same condition under which checkMaterial fills the expiry for a typed material:
        // shelf life managed and KF_Quan switched on.
        if (r.toBool("isbzqgl") && o.KF_Quan == 1 && !r.isNull("InvalidDate"))
            setCell(row, QStringLiteral("022"), r.date("InvalidDate").toString(QStringLiteral("yyyy-MM-dd")));
        grid.setRowHeight(row, qRound(grid.layout().settings.DataRowHeight));
    }
    grid.setRedraw(true);
    return true;
}

// ------------------------------------------------------------------ states and buttons

void KF_FrmPDD::toolbarStateSet(const QString& code)
{
    auto enable = [this](const char* key, bool on) { action(QString::fromLatin1(key))->setEnabled(on); };
    // countChanged asks for "10" once a stored count is shown. Any other code opens just the two
    // keys that fill lines and leaves the rest of the count's keys as they are.
    if (code != QLatin1String("10")) {
        enable("pk", true);
        enable("choice", true);
        return;
    }
    // A count that isn't stored, or whose first row is unused, gets no change to the keys below.
    if (documentId() != 0 && lines().isLineUsed(lines().fixedRows())) {
        enable("zb", true);
        // A name in the poster's box is what tells a posted count. Posting and activating are
        // closed then, and undoing is the way on.
        if (!header().text(PosterBox).trimmed().isEmpty()) {
            enable("jz", false);
            enable("re", true);
            enable("jh", false);
        } else {
            // Activating and posting shut each other out: as long as activation is offered the
            // count can't be posted, and once it no longer is, posting opens.
            enable("jh", activationOffered_);
            enable("jz", !activationOffered_);
            enable("re", false);
        }
    }
    // Has to come after the buttons are set. A posted count may still carry the active flag, for
    // which setActivation showed the mark; with posting closed the mark goes away again.
    if (!action(QStringLiteral("jz"))->isEnabled())
        mark_->hide();
}

void KF_FrmPDD::fillNewDocument()
{
    HeaderBoxPanel& h = header();
    if (h.hasBox(DateBox))
        h.setText(DateBox, frame().login().LoginDate.toString(QStringLiteral("yyyy-MM-dd")));
    if (h.hasBox(MakerBox))
        h.setText(MakerBox, TextAfterLastDot(frame().login().OperatorName));
    // From here on the state left by the count shown before is reset; otherwise its activation,
    // price mode and warehouse would go on working in the new one.
    setActivation(false, false);
    setPriceMode({});
    // With no warehouse remembered, the first one entered counts as a change, and headerAccepted
    // starts the lines afresh, including those typed before it.
    linesWarehouse_.clear();
    showPriceColumns();
}

// The lines and book quantities of a stored count belong to its warehouse, so the box is closed
// while the count is modified. The refresh key is opened here, as toolbarStateSet doesn't touch
// it.
void KF_FrmPDD::lockBoxesForModify()
{
    if (header().hasBox(WarehouseBox))
        header().box(WarehouseBox)->setEnabled(false);
    action(QStringLiteral("sx"))->setEnabled(true);
}

QByteArray KF_FrmPDD::storedVersion(qint64 id)
{
    return storedDocumentVersion(connection(), id, StoredDocumentKind::StockCount);
}

QString KF_FrmPDD::changeRefusal(qint64 id) { return countChangeRefusal(connection(), id); }

// Brings what hangs on an accepted box into line with it. For most boxes that is the code in the
// tag; for the warehouse it is also the lines, the price mode and the columns shown.
void KF_FrmPDD::headerAccepted(int box)
{
    HeaderBoxPanel& h = header();
    // saveDocument takes the code boxes from their tags, so a box emptied by hand has to lose its
    // tag or the old code would still be saved.
    if (h.text(box).trimmed().isEmpty())
        h.setTag(box, QString());
    if (box != WarehouseBox)
        return;
    LineGrid& grid = lines();
    // Lines belong to one warehouse: another warehouse starts them afresh.
    if (warehouseCode() != linesWarehouse_) {
        // The editor stands over a cell of the lines about to be cleared, so it is closed first.
        grid.hideEditor();
        grid.clearLines();
        grid.ensureRows();
        // Remembered at once, so that accepting the same warehouse again leaves the new lines
        // alone.
        linesWarehouse_ = warehouseCode();
    }
    const RecordSet rs = findWarehouse(connection(), warehouseCode());
    const int areaCol = grid.findColumn(QStringLiteral("005"));
    if (!rs.isEmpty()) {
        setPriceMode(rs.first().string("pricemode").trimmed());
        if (areaCol >= 0)
            grid.setColHidden(areaCol, !(frame().stockOptions().KF_Area == 1 && rs.first().toBool("ishqgl")));
        showPriceColumns();
    }
    if (areaCol >= 0)
        for (int row = grid.fixedRows(); row < grid.rows(); ++row)
            grid.setTextMatrix(row, areaCol, QString());
    // Columns may have been shown or hidden above, so the sum grid is placed anew before its
    // totals are worked out.
    grid.placeSumGrid();
    grid.updateSums();
}

// ------------------------------------------------------------------ lines to and from the data layer

QVector<StockLine> KF_FrmPDD::linesFromGrid() const
{
    // lines() isn't const, so the const is cast away to reach the grid; this method only reads
    // from it.
    LineGrid& g = const_cast<KF_FrmPDD*>(this)->lines();
    QVector<StockLine> out;
    // Reading ends at the first row without the asterisk, so used lines have to stand together
    // from the top. This also makes entry i of the result the grid row fixedRows() + i, which
    // RefreshBookQuantities relies on when it writes back.
    for (int row = g.fixedRows(); row < g.rows() && g.textMatrix(row, 0) == QLatin1String("*"); ++row) {
        auto str = [&](const char* key) { return cell(row, QString::fromLatin1(key)).trimmed(); };
        // An empty cell reads as 0. That is the reverse of shown, which leaves a 0 empty, so zeros
        // survive the way to the grid and back.
        auto num = [&](const char* key) { return Val(str(key)); };
        StockLine l;
        l.material = str("001");
        l.materialName = str("002");
        l.model = str("003");
        l.unitName = str("004");
        // The area goes to the data layer by the code in the unkeyed column; the text of "005" is
        // only its name.
        l.area = g.textMatrix(row, AreaCode).trimmed();
        l.areaName = str("005");
        l.batchManaged = readsTrue(g.textMatrix(row, BatchFlag));
        l.shelfLife = readsTrue(g.textMatrix(row, ShelfLifeFlag));
        l.assiUnit = g.textMatrix(row, AssiUnitCode).trimmed();
        l.grade = g.textMatrix(row, GradeCode).trimmed();
        l.gradeName = str("021");
        l.batch = str("006");
        l.bookQuantity = num("007");
        l.countedQuantity = num("008");
        l.planPrice = num("010");
        l.price = num("011");
        l.planAmount = num("012");
        l.amount = num("013");
        l.assiUnitName = str("014");
        l.rate1 = num("015");
        l.rate2 = num("019");
        l.assiBook = num("016");
        l.assiCounted = num("017");
        l.cause = str("020");
        // An empty or unreadable date becomes an invalid QDate, which putLines turns back into an
        // empty cell.
        l.expiry = parseDateText(str("022")).value_or(QDate());
        out.append(l);
    }
    return out;
}

// Replaces the whole content of the grid, typed lines included. The fills call it only after the
// data layer has returned, so a failed read leaves the old lines standing.
void KF_FrmPDD::putLines(const QVector<StockLine>& lines)
{
    LineGrid& g = this->lines();
    g.hideEditor();
    g.setRedraw(false);
    g.clearLines();
    for (int i = 0; i < lines.size(); ++i) {
        const StockLine& l = lines.at(i);
        const int row = g.fixedRows() + i;
        // Example: with one fixed row and three rows in all, the second line (i = 1) goes to row
        // 2, which is the last one, so a row is appended before it is filled.
        while (row >= g.rows() - 1)
            g.appendEmptyRow();   // one empty row always follows the last line
        g.setTextMatrix(row, 0, QStringLiteral("*"));
        g.setTextMatrix(row, AreaCode, l.area);
        g.setTextMatrix(row, BatchFlag, flagText(l.batchManaged));
        g.setTextMatrix(row, ShelfLifeFlag, flagText(l.shelfLife));
        g.setTextMatrix(row, AssiUnitCode, QString());
        g.setTextMatrix(row, GradeCode, l.grade);
        const QList<QPair<const char*, QString>> cells = {
            {"001", l.material},
            {"002", l.materialName},
            {"003", l.model},
            {"004", l.unitName},
            {"005", l.areaName},
            {"006", l.batch},
            {"021", l.gradeName},
            {"007", shown(l.bookQuantity)},
            {"008", shown(l.countedQuantity)},
            {"009", shown(l.difference())},
            {"010", shown(l.planPrice)},
            {"011", shown(l.price)},
            {"012", shown(l.planAmount)},
            {"013", shown(l.amount)},
            {"014", l.assiUnitName},
            {"016", shown(l.assiBook)},
            {"017", shown(l.assiCounted)},
            {"018", shown(l.assiCounted - l.assiBook)},
            {"020", l.cause},
            {"022", l.expiry.isValid() ? l.expiry.toString(QStringLiteral("yyyy-MM-dd")) : QString()}};
        for (const auto& [key, text] : cells)
            setCell(row, QString::fromLatin1(key), text);
    }
    g.ensureRows();
    g.setRedraw(true);
    g.placeSumGrid();
    g.updateSums();
}

// Built anew for each call to the data layer, so every call works with the options and login the
// frame holds at that moment.
CountContext KF_FrmPDD::context() const
{
    CountContext ctx;
    ctx.options = frame().stockOptions();
    ctx.operatorName = frame().login().OperatorName;
    ctx.loginDate = frame().login().LoginDate;
    return ctx;
}

// How the count answers its data layer: the cell a refusal names opened for correcting.
FormAnswer KF_FrmPDD::countAnswer()
{
    FormAnswer how;
    how.editsRefusedCell = true;
    return how;
}

// The right is asked first, then whether the count is stored at all. An id of 0 is turned down
// without a message from here.
bool KF_FrmPDD::countKeyAllowed(const QString& rightKey)
{
    return frame().CheckFunctionRight(rightKey, frame().login().OperatorCode, 1, true, true) && documentId() != 0;
}

// The common end of activating, posting and undoing. done is the success message, empty for none,
// and changed says whether the document is to be flagged as changed.
void KF_FrmPDD::countChanged(const StockOutcome& r, const QString& done, bool changed)
{
    // A refusal ends here, before any success message and before the count is shown again.
    if (!changeAnswered(outcomeAnswer(*this, r, documentId(), countAnswer())))
        return;
    if (!done.isEmpty())
        frame().ShowMsg(done, kMsgOk, kIconInformation, this);
    if (changed)
        setDocumentChanged();
    // The count is shown before the buttons are set, because toolbarStateSet decides by the
    // poster's box and by the activation offer that showing it brings up to date.
    showSaved(documentId());
    SetToolbarState(QStringLiteral("10"));
}

// ------------------------------------------------------------------ save and delete

DocumentResult KF_FrmPDD::saveDocument()
{
    HeaderBoxPanel& h = header();
    StockCount count;
    CountHeader& c = count.header;
    // An id of 0 stands for a new count, which has no stored version. An existing one sends along
    // the version that was shown, not the one stored by now.
    c.id = documentId();
    if (c.id != 0)
        c.storedVersion = shownVersion();
    c.billNum = boxText(NumberBox);
    // Boxes with a code give their tag, which holds the code; number and remark give their text.
    c.warehouse = boxTag(WarehouseBox);
    // An unreadable date goes on as an invalid QDate. Unlike the fills from stock, a save doesn't
    // put the login date in its place.
    c.date = parseDateText(h.text(DateBox).trimmed()).value_or(QDate());
    c.dept = boxTag(DeptBox);
    c.inClass = boxTag(InClassBox);
    c.outClass = boxTag(OutClassBox);
    c.person = boxTag(PersonBox);
    c.remark = boxText(RemarkBox);
    c.project = boxTag(ProjectBox);
    count.lines = linesFromGrid();
    const StockOutcome r = saveStockCount(connection(), count, context());
    if (r.ok())
        frame().ShowMsg(QStringLiteral("单据保存完毕! 单据号:") + count.header.billNum.trimmed(), kMsgOk,
                        kIconInformation, this);
    return outcomeAnswer(*this, r, count.header.id, countAnswer());
}

DocumentResult KF_FrmPDD::deleteDocument(qint64 id) { return outcomeAnswer(deleteStockCount(connection(), id), id); }

// ------------------------------------------------------------------ the count's own keys

void KF_FrmPDD::runFormKey(const QString& key)
{
    using Action = void (KF_FrmPDD::*)();
    // The table is built once and shared by all windows of this class, which works because member
    // pointers are bound to an object only at the call.
    static const QHash<QString, Action> actions = {
        {QStringLiteral("pk"), &KF_FrmPDD::FillLinesFromStock},
        {QStringLiteral("choice"), &KF_FrmPDD::ChooseMaterials},
        {QStringLiteral("sx"), &KF_FrmPDD::RefreshBookQuantities},
        {QStringLiteral("zb"), &KF_FrmPDD::PrintCountSheet},
        {QStringLiteral("jh"), &KF_FrmPDD::ActivateCount},
        {QStringLiteral("jz"), &KF_FrmPDD::PostCount},
        {QStringLiteral("re"), &KF_FrmPDD::UndoCountPosting},
    };
    // QHash gives a null member pointer for a key it doesn't hold, so keys unknown to the count
    // are passed over.
    const Action a = actions.value(key);
    if (!a)
        return;
    // A database failure ends the action with its own text; what it wrote was rolled back.
    try {
        (this->*a)();
    } catch (const DbError& e) {
        // An action may have thrown with the wait cursor and the bar still on. Where
        // FillLinesFromStock has restored its cursor already, Qt ignores the second call if no
        // override cursor is left.
        QApplication::restoreOverrideCursor();
        bar_->hide();
        frame().ShowMsg(e.text().trimmed(), kMsgOk, kIconError, this);
    }
}

// byCode asks for the code in the tag; without it the text shown in the box is enough. When the
// value is missing the user is told and the focus goes to the box, so callers simply return.
bool KF_FrmPDD::warehouseChosen(bool byCode)
{
    HeaderBoxPanel& h = header();
    const QString value = byCode ? h.tag(WarehouseBox) : h.text(WarehouseBox);
    if (!value.trimmed().isEmpty())
        return true;
    frame().ShowMsg(kNoWarehouse, kMsgOk, kIconError, this);
    if (h.hasBox(WarehouseBox))
        h.box(WarehouseBox)->textField()->setFocus();
    return false;
}

// Replaces the lines with the stock of the whole warehouse, after asking, since what is in the
// grid is lost.
void KF_FrmPDD::FillLinesFromStock()
{
    if (!warehouseChosen(true))
        return;
    if (frame().ShowMsg(QStringLiteral("是否对整个仓库进行盘点?"), kMsgOkCancel, kIconInformation, this) != kAnswerOk) {
        lines().ensureRows();
        lines().updateSums();
        return;
    }
    CountFill fill;
    fill.warehouse = warehouseCode();
    // The project narrows the fill only when its box shows something; a code in the tag without
    // visible text isn't used.
    fill.project = header().hasBox(ProjectBox) && !header().text(ProjectBox).trimmed().isEmpty()
        ? header().tag(ProjectBox).trimmed()
        : QString();
    // A missing or unreadable date falls back to the login date, so the fill always has a day to
    // work with.
    fill.date = parseDateText(header().text(DateBox).trimmed()).value_or(frame().login().LoginDate);
    fill.options = frame().stockOptions();
    const int planCol = lines().findColumn(QStringLiteral("010"));
    // Whether the plan columns are visible follows from the price mode through showPriceColumns; a
    // layout without the column counts as not shown.
    fill.planColumnsShown = planCol >= 0 && !lines().colHidden(planCol);
    QVector<StockLine> read;
    // A range from 0 to 0 makes Qt show a busy bar: the progress call here gets just the number
    // done so far, with no total to reckon a percentage from.
    bar_->setRange(0, 0);
    bar_->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        fillCountFromStock(connection(), fill, read, [this](int done) {
            bar_->setFormat(QString::number(done));
            // Lets the window repaint during a long read but holds back clicks and keystrokes, so
            // no other key of the window can start in the middle of the fill.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        });
    } catch (const DbError&) {
        // Cursor and bar are restored before the error goes on, so the message doesn't appear
        // under the wait cursor. putLines hasn't been reached, so the grid is unchanged.
        QApplication::restoreOverrideCursor();
        bar_->hide();
        throw;   // shown by runFormKey
    }
    QApplication::restoreOverrideCursor();
    bar_->hide();
    putLines(read);
    // The new lines belong to this warehouse now; without this, accepting the same warehouse again
    // could clear them.
    linesWarehouse_ = warehouseCode();
}

// The dialog's answer isn't looked at: the list of chosen materials decides, and an empty one
// leaves the lines as they are.
void KF_FrmPDD::ChooseMaterials()
{
    if (!warehouseChosen(true))
        return;
    KF_FrmMateChoice chooser(frame(), warehouseCode(), this);
    execModal(chooser);
    FillLinesFromChoice(chooser.chosen());
}

// Takes the place of the present lines, just as the fill from stock does, and doesn't add to them.
// A database failure isn't caught here but goes up to runFormKey when the key started the action.
void KF_FrmPDD::FillLinesFromChoice(const QStringList& materials)
{
    if (materials.isEmpty())
        return;
    CountFill fill;
    fill.warehouse = warehouseCode();
    fill.date = parseDateText(header().text(DateBox).trimmed()).value_or(frame().login().LoginDate);
    fill.options = frame().stockOptions();
    const int planCol = lines().findColumn(QStringLiteral("010"));
    fill.planColumnsShown = planCol >= 0 && !lines().colHidden(planCol);
    QVector<StockLine> read;
    fillCountFromChoice(connection(), fill, materials, read);
    putLines(read);
    linesWarehouse_ = warehouseCode();
}

// Reads the lines from the grid, has the data layer renew their book quantities and writes the
// quantity and its difference back into the same rows.
void KF_FrmPDD::RefreshBookQuantities()
{
    if (!warehouseChosen(false))
        return;
    QVector<StockLine> current = linesFromGrid();
    refreshBookQuantities(connection(), warehouseCode(), current);
    for (int i = 0; i < current.size(); ++i) {
        // Entry i is row fixedRows() + i because linesFromGrid reads the used rows without gaps,
        // and the order of the list must not change in between.
        const int row = lines().fixedRows() + i;
        if (current.at(i).bookQuantity == 0)
            continue;
        setCell(row, QStringLiteral("007"), numberText(current.at(i).bookQuantity));
        setCell(row, QStringLiteral("009"), numberText(current.at(i).difference()));
    }
    lines().updateSums();
}

void KF_FrmPDD::PrintCountSheet()
{
    if (!frame().CheckFunctionRight(formOptions().editRightKey, frame().login().OperatorCode, 1, true, true))
        return;
    // The sheet is made from the grid's cells, so outside browsing an open edit has to be finished
    // and accepted first. If the grid refuses it, nothing is printed.
    if (state() != State::Browse && !lines().finishEditAndSave())
        return;
    CountSheetHeader sheet {boxText(NumberBox), boxText(WarehouseBox), boxText(DateBox),
                            boxText(DeptBox),   boxText(InClassBox),   boxText(OutClassBox),
                            boxText(PersonBox), boxText(ProjectBox),   boxText(RemarkBox)};
    PageSetup setup;
    loadPageSetup(connection(), design().printCode, setup, PrintProfile::of(frame()));
    // A default is put in only where the stored setup has nothing, so a font or size the user has
    // set is kept.
    if (setup.titleFontName.isEmpty())
        setup.titleFontName = QStringLiteral("宋体");
    if (setup.titleFontSize.isEmpty())
        setup.titleFontSize = QStringLiteral("16");
    if (setup.bodyFontName.isEmpty())
        setup.bodyFontName = QStringLiteral("宋体");
    if (setup.bodyFontSize.isEmpty())
        setup.bodyFontSize = QStringLiteral("10.5");
    // Set after the setup is loaded, so the count's own title replaces whatever report name was
    // stored.
    setup.reportName = countSheetTitle;
    DY_Tybbyldy preview(frame(), this);
    // The preview opens only when the sheet was built completely; any other result ends the action
    // here.
    if (buildCountSheet(preview, linesFromGrid(), sheet, setup) != GridPrintResult::Done)
        return;
    execModal(preview);
}

// Besides the right and a stored count this needs the warehouse's code. Success brings no message
// and no changed flag, as the empty text and the false show; the renewed display of the count
// tells the result.
void KF_FrmPDD::ActivateCount()
{
    if (!countKeyAllowed(formOptions().editRightKey) || !warehouseChosen(true))
        return;
    countChanged(activateStockCount(connection(), documentId(), context()), {}, false);
}

// Needs the check right, where activating asks for the edit right.
void KF_FrmPDD::PostCount()
{
    if (!countKeyAllowed(formOptions().checkRightKey))
        return;
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StockOutcome r;
    try {
        r = postStockCount(connection(), documentId(), context(), nullptr, [this](int done, int total) {
            // The total is known here, so the bar runs in percent: 30 of 120 done gives 25. A
            // total of 0 gives 100 and keeps the division from failing.
            bar_->setValue(total > 0 ? done * 100 / total : 100);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const DbError& e) {
        // Caught here and not left to runFormKey, so that the user reads that it was the posting
        // that failed. The return skips countChanged, so no success is reported.
        QApplication::restoreOverrideCursor();
        bar_->hide();
        frame().ShowMsg(QStringLiteral("记帐中出现{") + e.text().trimmed()
                            + QStringLiteral("}错误,程序自动恢复记帐前状态!"),
                        kMsgOk, kIconError, this);
        return;
    }
    // The wait cursor and the bar go before countChanged, which may open a message.
    QApplication::restoreOverrideCursor();
    bar_->hide();
    countChanged(r, QStringLiteral("记帐成功!"), true);
}

// Asks for the same right as posting, and also words its own database error before runFormKey
// could show the bare text.
void KF_FrmPDD::UndoCountPosting()
{
    if (!countKeyAllowed(formOptions().checkRightKey))
        return;
    StockOutcome r;
    try {
        r = undoStockCountPosting(connection(), documentId(), context());
    } catch (const DbError& e) {
        frame().ShowMsg(QStringLiteral("恢复记帐过程中出现{") + e.text().trimmed()
                            + QStringLiteral("}错误,程序自动恢复到以前状态!"),
                        kMsgOk, kIconError, this);
        return;
    }
    countChanged(r, QStringLiteral("恢复记帐成功!"), true);
}

// ------------------------------------------------------------------ line checks

// The book quantity of the line's position (material, area, batch).
void KF_FrmPDD::bookQuantityStep(int row, const QString& variant)
{
    // The variant names the cell that asked. For "material" the lookup leaves out the auxiliary
    // unit and "016" isn't written; the other variants pass the line's unit code and fill the
    // auxiliary book quantity too.
    LineGrid& g = lines();
    double assiBook = 0;
    const double book = GetLineBookQuantity(
        connection(), warehouseCode(), g.textMatrix(row, AreaCode), cell(row, QStringLiteral("006")),
        cell(row, QStringLiteral("001")),
        variant == QLatin1String("material") ? QString() : g.textMatrix(row, AssiUnitCode), assiBook);
    if (book != 0) {
        setCell(row, QStringLiteral("007"), numberText(book));
        if (variant != QLatin1String("material"))
            setCell(row, QStringLiteral("016"), shown(assiBook));
    } else if (variant == QLatin1String("area") || variant == QLatin1String("batch")) {
        // A new area or batch without stock must not keep the book quantity of the position the
        // line had before.
        setCell(row, QStringLiteral("007"), QString());
    }
}

// What follows on the line from the cell just entered.
void KF_FrmPDD::recalc(int row, const QString& key)
{
    // The branches value the difference in "009", so callers write it before they call this. Only
    // the cell named by key counts as entered; the others are derived from it.
    auto n = [&](const char* k) { return Val(cell(row, QString::fromLatin1(k)).trimmed()); };
    auto put = [&](const char* k, const QString& t) { setCell(row, QString::fromLatin1(k), t); };
    const NumberFormats numbers = frame().numbers();
    if (key == QLatin1String("011")) {
        // The amount is the price times the difference, with its sign: a price of 5 and a
        // difference of -2 give -10, and a product of 0 empties the cell.
        const double p = n("011") * n("009");
        put("013", p == 0 ? QString() : priceOrQuantityText(p, numbers.AmountDecimals));
    } else if (key == QLatin1String("013")) {
        // Without a difference there is nothing to value, so price and amount are both emptied,
        // which also keeps the division below from meeting a 0. Otherwise the price follows from
        // the amount: -10 over -2 gives 5.
        if (n("009") == 0) {
            put("013", QString());
            put("011", QString());
        } else if (const double q = n("013") / n("009"); q != 0) {
            put("011", priceOrQuantityText(q, numbers.PriceDecimals));
        }
    } else if (key == QLatin1String("008")) {
        // A price already on the line values the new difference. If either is missing the price
        // goes as well as the amount, so no price is left standing without one.
        if (n("009") != 0 && n("011") != 0) {
            put("013", numberText(n("009") * n("011")));
        } else {
            put("011", QString());
            put("013", QString());
        }
        // The plan amount is reckoned apart from the price: a difference of -2 at a plan price of
        // 4 gives -8.
        const double p = n("009") * n("010");
        put("012", p != 0 ? amountText(p, numbers.AmountDecimals) : QString());
        // The auxiliary quantities are split in the ratio of the two book quantities. With 10 in
        // the books, 2 auxiliary and 8 counted, "017" becomes 2 / 10 * 8 = 1.6 and "018" 2 / 10 *
        // -2 = -0.4. A book quantity of 0 gives no ratio, hence the test.
        if (n("007") != 0) {
            // Empty for 0, as the grid shows zeros: a line whose cells were emptied
            // holds nothing in these (hidden) columns either, and goes away when left.
            put("017", shown(n("016") / n("007") * n("008")));
            put("018", shown(n("016") / n("007") * n("009")));
        }
    }
}

// Returns false only for a material that isn't found; formStep turns that into a refusal of the
// cell.
bool KF_FrmPDD::checkMaterial(int row, const QString& text)
{
    LineGrid& g = lines();
    if (text.isEmpty()) {
        for (const char* k : {"002", "003", "004", "010"})
            setCell(row, QString::fromLatin1(k), QString());
    } else {
        const RecordSet found = findMaterial(connection(), text);
        if (found.isEmpty())
            return fail(row, lineRules().texts.materialUnknown, QStringLiteral("001"));
        const Row m = found.first();
        // The number is written back as it is stored before anything else uses it, since
        // bookQuantityStep below reads the material from this cell.
        setCell(row, QStringLiteral("001"), m.string("MNumber").trimmed());
        setCell(row, QStringLiteral("002"), m.string("MName").trimmed());
        setCell(row, QStringLiteral("003"), m.string("model").trimmed());
        setCell(row, QStringLiteral("004"), m.string("primaryunitname").trimmed());
        // A null flag stays empty and doesn't become false: UnbatchedEmptied drops a typed batch
        // only when the flag is there and reads as not true.
        g.setTextMatrix(row, BatchFlag, m.isNull("ispcgl") ? QString() : flagText(m.toBool("ispcgl")));
        g.setTextMatrix(row, ShelfLifeFlag, m.isNull("isbzqgl") ? QString() : flagText(m.toBool("isbzqgl")));
        if (priceMode() == planPriceMode && m.toDouble("planprice") != 0)
            setCell(row, QStringLiteral("010"), numberText(m.toDouble("planprice")));
        // Comes after the material's number is in its cell and before the difference below, which
        // subtracts the quantity read here.
        bookQuantityStep(row, QStringLiteral("material"));
        if (frame().stockOptions().KF_Quan == 1 && m.toBool("isbzqgl")) {
            // The expiry is reckoned from the document's date, or from the login date when the box
            // holds none that can be read.
            QDate date = parseDateText(header().text(DateBox).trimmed()).value_or(frame().login().LoginDate);
            const QDate expiry = GetExpiryDate(connection(), m.string("MNumber").trimmed(), date);
            setCell(row, QStringLiteral("022"),
                    expiry.isValid() ? expiry.toString(QStringLiteral("yyyy-MM-dd")) : QString());
        } else {
            setCell(row, QStringLiteral("022"), QString());
        }
        // The difference follows the book quantity just read.
        if (!cell(row, QStringLiteral("008")).trimmed().isEmpty())
            setCell(row, QStringLiteral("009"),
                    shown(Val(cell(row, QStringLiteral("008"))) - Val(cell(row, QStringLiteral("007")))));
        // The difference has to be up to date by now. With -2 and a price of 5 the first pass
        // gives the amount -10, the second works it out again from the price, and the third takes
        // the price of 5 back from it; without a difference all end with both cells empty.
        recalc(row, QStringLiteral("008"));
        recalc(row, QStringLiteral("011"));
        recalc(row, QStringLiteral("013"));
    }
    // Plan price and plan amount follow the grid's habit of showing a 0 as an empty cell, also
    // after the material was emptied.
    for (const char* k : {"010", "012"})
        if (Val(cell(row, QString::fromLatin1(k)).trimmed()) == 0)
            setCell(row, QString::fromLatin1(k), QString());
    return true;
}

// Carries out one of the count's own steps. Next lets the steps after it in the cell's rule go on;
// Refused is returned once the refusal has been reported through fail.
StockEntryForm::StepResult KF_FrmPDD::formStep(int which, int row, int col, const QString& text)
{
    LineGrid& g = lines();
    auto n = [&](const char* k) { return Val(cell(row, key(k)).trimmed()); };
    switch (CountStep(which)) {
    case MaterialTaken: return checkMaterial(row, text) ? StepResult::Next : StepResult::Refused;
    // Both the book quantity and linesFromGrid take the area by its code, so a code left behind
    // would keep the old area in force although the cell is empty.
    case AreaCodeEmptied:
        if (text.isEmpty())
            g.setTextMatrix(row, AreaCode, QString());
        break;
    case BookOfArea: bookQuantityStep(row, QStringLiteral("area")); break;
    case BookOfBatch: bookQuantityStep(row, QStringLiteral("batch")); break;
    case BookOfUnit: bookQuantityStep(row, QStringLiteral("unit")); break;
    case UnbatchedEmptied: {
        // An empty flag says nothing about batches, so the typed batch stays; only a flag that is
        // present and not true empties it, and only with KF_Batch on.
        const QString flag = g.textMatrix(row, BatchFlag).trimmed();
        if (frame().stockOptions().KF_Batch == 1 && !flag.isEmpty() && !readsTrue(flag))
            setCell(row, key("006"), QString());
        break;
    }
    case BatchDifference:
        if (const double d = n("008") - n("007"); d != 0)
            setCell(row, key("009"), numberText(d));
        if (const double d = n("017") - n("016"); d != 0)
            setCell(row, key("018"), numberText(d));
        break;
    // The difference emptied here is written again by CountedDifference: with 10 in the books and
    // 0 counted it ends as -10. What stays away is the old price and amount.
    case CountedZeroClears:
        if (n("008") == 0)
            for (const char* k : {"009", "011", "013"})
                setCell(row, key(k), QString());
        break;
    case CountedDifference:
        // The grid's editor has already turned a typed 0 into an empty cell; an empty counted
        // quantity is posted as 0, so the difference shows what the posting will book.
        setCell(row, key("009"), shown(n("008") - n("007")));
        break;
    // The column's own key picks the branch in recalc, so this one step serves the counted
    // quantity, the price and the amount.
    case Recalc: recalc(row, g.layout().column(col).ColIndex); break;
    case AmountAgainstDifference: {
        // The shared sign rule is given the difference as its quantity and not the counted
        // quantity. With 8 counted of 10, a typed amount is held against -2.
        RuleLine line;
        line.quantity = cell(row, key("009")).trimmed();
        line.amount = text;
        if (const std::optional<RuleRefusal> refused = signsAgree(ruleContext(), line, false)) {
            fail(row, refused->message, refused->key);
            return StepResult::Refused;
        }
        break;
    }
    case AssiDifference:
        if (const double d = n("017") - n("016"); d != 0)
            setCell(row, key("018"), numberText(d));
        break;
    case AssiCounted:
        setCell(row, key("018"), numberText(n("017") - n("016")));
        if (const double d = n("008") - n("007"); d != 0)
            setCell(row, key("009"), numberText(d));
        // Run under the key of the counted quantity, since it is the difference just brought up to
        // date that has to be valued.
        recalc(row, key("008"));
        break;
    }
    return StepResult::Next;
}

// Goes through the columns from the left and stops at the first refusal, which fail reports
// together with the cell it concerns.
bool KF_FrmPDD::checkLine(int row)
{
    LineGrid& g = lines();
    // A used line emptied at the end of the lines goes away without a check.
    if (!lineToCheck(row))
        return true;
    for (int c = g.beginCol(); c <= g.layout().lastCol(); ++c) {
        // NotAllowEmpty 1 refuses an empty cell but passes over hidden columns. NotAllowEmpty 2
        // refuses any cell whose number is 0, hidden or not, and so an empty one too.
        const LayoutColumn& l = g.layout().column(c);
        const QString t = g.textMatrix(row, c).trimmed();
        if ((l.NotAllowEmpty == 1 && !g.colHidden(c) && t.isEmpty()) || (l.NotAllowEmpty == 2 && Val(t) == 0))
            return fail(row, l.EmptyMessage, l.ColIndex);
        if (c != g.beginCol())
            continue;
        // The checks of the whole line come right after the first column's.
        if (!ruleHolds(row, batchGiven(ruleContext(StockSide::Out, true), ruleLine(row))))
            return false;
        // The rates are tested only when auxiliary units are switched on and an auxiliary quantity
        // was counted; a line without one may leave them empty.
        if (frame().stockOptions().AssiUnit == 1 && Val(cell(row, QStringLiteral("017")).trimmed()) != 0) {
            if (const std::optional<CellRefusal> refused = unitRatesInvalid(row, formOptions().lineKeys.rate2))
                return fail(row, refused->message, refused->key);
        }
    }
    return true;
}

}   // namespace qorv
