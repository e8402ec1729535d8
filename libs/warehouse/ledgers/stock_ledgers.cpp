/*
 * Builds the material, stock and batch ledgers as one window class whose differences sit in a
 * table of variants and a few switches on the kind. The dialog's conditions become a
 * LedgerRequest, the request becomes a list of pages in memory, and the window shows one page at a
 * time in its grid. Names and codes of the lines are read beside the pages and cached, several
 * pages at once. Paging, printing and the choice of summary fields all move `pageAt_` or change
 * settings and then refill the same grid through FillLedgerPage. Conditions must have been applied
 * before paging or continuous printing does anything.
 */
#include "libs/warehouse/ledgers/stock_ledgers.h"

#include "platform/compat/twips.h"
#include "libs/warehouse/ledgers/ledger_rows.h"

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/controls/window_shape.h"
#include "common/forms/controls/tab_order.h"
#include "common/forms/doclist/list_window_parts.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "common/forms/frame/wait_notice.h"
#include "common/forms/print/grid_print.h"
#include "common/forms/print/page_setup_dialog.h"
#include "common/forms/print/preview_window.h"
#include "libs/warehouse/ledgers/stock_journal.h"
#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"
#include "platform/print/page_setup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace qorv::stockvale {

namespace {

// A code as the name tables' keys compare it: exactly, without regard to case.
QString codeKey(const QString& code) { return code.toLower(); }

// What differs between the three windows.
struct Variant
{
    // `reportCode` names the print setup and `gridCode` the grid layout; they differ for the
    // material ledger, which borrows the stock ledger's layout. The number of `labelCaptions` sets
    // how many page labels exist, and the code addresses those labels by index.
    QString caption, title, reportCode, gridCode;
    QString help;                // help context
    QString assiReceiptCode;     // the auxiliary receipt column
    QStringList labelCaptions;   // Label1..Label7 at design
    bool auxiliary = false;      // the auxiliary and converted columns
    bool coloured = false;       // opening, month and year rows coloured
    QStringList drillKinds;      // the kinds of document a line opens (any other: nothing)
};

// The client area each ledger's design gives it.
WindowShape ledgerShape(LedgerKind k)
{
    switch (k) {
    case LedgerKind::Material: return {.width = 12795, .height = 8595};
    case LedgerKind::Stock: return {.width = 12705, .height = 8595};
    case LedgerKind::Batch: break;
    }
    // The batch ledger's shape stands after the switch, so every path returns a value.
    return {.width = 11835, .height = 8565};
}

// The client area each ledger's conditions dialog has by its design, fixed.
WindowShape ledgerQueryShape(LedgerKind k)
{
    switch (k) {
    case LedgerKind::Material: return {.width = 3990, .height = 3105, .border = WindowBorder::Fixed};
    case LedgerKind::Stock: return {.width = 3945, .height = 4065, .border = WindowBorder::Fixed};
    case LedgerKind::Batch: break;
    }
    return {.width = 4080, .height = 4305, .border = WindowBorder::Fixed};
}

const Variant& variant(LedgerKind k)
{
    // The captions are shared so that indexes 0 to 4 mean class, code, name, model and unit in
    // every ledger; 5 and 6 are there for the stock and batch ledgers only.
    static const QStringList five {"物料分类:", "物料编码:", "物料名称:", "规格型号:", "计量单位:"};
    static const QStringList issues {"1204", "1205", "1206"};
    static const QStringList receipts {"1201", "1202", "1203"};
    // Every ledger is of the documents that moved the stock, so that a page runs from its opening
    // to what is in stock (a material ledger of the issues alone ran below zero).
    static const QStringList moved = receipts + issues + QStringList {"1219", "1220"};
    static const Variant material {
        "帐簿分析_材料台帐", "材料台帐", "KF_MateAcc", "KF_StockAcc", "5001", "", five, false, false, moved};
    static const Variant stock {"帐簿分析_库存台帐",
                                "库存台帐",
                                "KF_StockAcc",
                                "KF_StockAcc",
                                "1216002",
                                "011",
                                five + QStringList {"辅助计量单位:", "质量等级:"},
                                true,
                                true,
                                moved};
    static const Variant batch {"帐簿分析_批次台帐",
                                "批次台帐",
                                "KF_BatchAcc",
                                "KF_BatchAcc",
                                "1216003",
                                "010",
                                five + QStringList {"批号:", "质量等级:"},
                                true,
                                true,
                                receipts + issues};
    // The variants are static, so the reference returned stays valid for the life of the program.
    return k == LedgerKind::Material ? material : k == LedgerKind::Stock ? stock : batch;
}

const QColor kOpeningColour(236, 243, 247);
const QColor kYearColour(234, 249, 210);

// The box's code when a lookup or check gave one, else its text; empty when its text is blank.
QString boxValue(const QueryConditions& c, int box)
{
    // The text is tested first: a tag left over from an earlier lookup must not restrict the query
    // once the user has emptied the box.
    if (c.texts.value(box).trimmed().isEmpty())
        return QString();
    const QString tag = c.tags.value(box).trimmed();
    return tag.isEmpty() ? c.texts.value(box).trimmed() : tag;
}

// "yyyy.mm": the period from the sixth character on.
int periodOf(const QString& text) { return int(Val(text.trimmed().mid(5))); }

void addTerm(BalanceFilter& f, const QString& term, const QVariant& value)
{
    // Text and value are added together because the values fill the marks by position. Two calls
    // give "a LIKE ? AND b LIKE ?" with two parameters in that order.
    f.where += (f.where.isEmpty() ? QString() : QStringLiteral(" AND ")) + term;
    f.params << value;
}

// The quantity text as the page is built: the plain number, nothing for 0.
QString quantity(double v) { return std::fabs(v) < 1e-9 ? QString() : QString::number(v, 'f', 6); }

}   // namespace

// Builds the dialog for one kind. The box numbers used here are the ones ledgerRequest reads: 0
// warehouse, 1 area, 2 class and 3 material for all kinds. From 4 on they depend on the kind: 4
// and 5 project type and project, 6 grade for stock; 4 batch, 5 and 6 project type and project for
// batch. Change a number in both places.
QueryDialogOptions ledgerQueryOptions(LedgerKind kind)
{
    QueryDialogOptions o;
    o.caption = variant(kind).caption + QStringLiteral("查询条件");
    o.shape = ledgerQueryShape(kind);
    o.closeRows = true;
    o.textGroup = kind == LedgerKind::Batch ? QStringLiteral("KF_BatchAccCxtj") : QStringLiteral("KF_StockAccCxtj");
    // The two lists are the from and to periods; ledgerRequest reads them as choices 0 and 1,
    // while the ranges and the tab order count them as 1 and 2.
    o.combos = {{QStringLiteral("会计期间:"), {}, {}, {}, -1, false, true},
                {QStringLiteral("至"), {}, {}, {}, -1, true}};
    // A blank warehouse covers every warehouse; the lookup and the check offer the operator's.
    o.warehouses = WarehouseRestriction::None;
    o.warehouseBox = 0;
    o.areaBox = 1;
    // Tab goes from the period to (Combo2) to the period from, then through the boxes; the
    // buttons each dialog orders its own way.
    QStringList boxes, buttons = {"QxCommand", "QdCommand", "Cmd_Clear"};
    switch (kind) {
    case LedgerKind::Material:
        o.rows = {{"仓库:", 0}, {"货区:", 1}, {"物料分类:", 2}, {"物料编码:", 3}};
        boxes = {"LrText0", "LrText2", "LrText3", "LrText1"};
        break;
    case LedgerKind::Stock:
        o.rows = {{"仓库:", 0},     {"货区:", 1},     {"项目类型:", 4}, {"项目名称:", 5},
                  {"物料分类:", 2}, {"物料编码:", 3}, {"质量等级:", 6}};
        o.ranges = {{QueryRange::Combos, 1, 2, QStringLiteral("日期范围应由小到大!")}};
        boxes = {"LrText0", "LrText1", "LrText4", "LrText5", "LrText2", "LrText3", "LrText6"};
        buttons = {"Cmd_Clear", "QdCommand", "QxCommand"};
        break;
    case LedgerKind::Batch:
        o.rows = {{"仓库:", 0},     {"货区:", 1},     {"项目类型:", 5}, {"项目名称:", 6},
                  {"物料分类:", 2}, {"物料编码:", 3}, {"批号:", 4}};
        o.ranges = {{QueryRange::Combos, 1, 2, QStringLiteral("日期范围应由小到大!")}};
        boxes = {"LrText0", "LrText1", "LrText5", "LrText6", "LrText2", "LrText3", "LrText4"};
        break;
    }
    // The period range first, from and to in one row; the material's name under its code; the
    // boxes under the range, from its from list to its to list.
    o.cells = QueryCellRows()
                  .combo(QStringLiteral("会计期间:"), 1, 2)
                  .boxRows(o.rows, -1, 3)
                  .codeName(3)
                  .boxRows(o.rows, 3)
                  .underTheRange()
                  .cells;
    o.tabOrder = QStringList {"Combo2", "Combo1"} + boxes + buttons;
    // Enter moves on from the period lists, the boxes and the keys, but for the stock ledger's
    // 取消 (its design's Enter limit falls on it).
    o.enterMovesFrom = o.tabOrder;
    // Runs after the whole tab order has been copied, since it takes one name out of that copy and
    // leaves the tab order itself alone.
    if (kind == LedgerKind::Stock)
        o.enterMovesFrom.removeAll(QStringLiteral("QxCommand"));
    return o;
}

// Turns the dialog's answers into the span, the page keys and the filters of a ledger. `ledger`
// describes the pages and their quantities; `pagesOnly` holds terms that merely pick which pages
// are shown. The opening period is read from the database, so this can fail with a DbError, which
// is left to the caller.
LedgerRequest ledgerRequest(Connection& conn, LedgerKind kind, const QueryConditions& c)
{
    LedgerRequest r;
    const QString from = c.choices.value(0).trimmed(), to = c.choices.value(1).trimmed();
    // The year comes from the upper end of the range, and both periods are taken within it:
    // "2023.03" to "2023.11" gives year 2023, periods 3 to 11.
    const int year = int(Val(to.left(4)));
    const int last = periodOf(to), chosen = periodOf(from);
    // The range starts no earlier than the year's opening period.
    int first = chosen;
    // The rows come earliest first, so the first one is the opening. With an opening in period 5,
    // a range 3 to 8 becomes 5 to 8; without an opening row the chosen period stands.
    const RecordSet opening = openingPeriods(conn, year);
    if (!opening.isEmpty() && opening.first().toInt(0) > chosen)
        first = opening.first().toInt(0);
    r.ledger.span = BalanceSpan::periods(year, first, last);
    // The keys decide what one page is: a material, or for the batch ledger a material, batch and
    // grade. Their order matters, as the window reads the material at index 0 and the batch at
    // index 1.
    r.ledger.page = kind == LedgerKind::Batch
        ? QVector<BalanceKey> {BalanceKey::Material, BalanceKey::Batch, BalanceKey::Grade}
        : QVector<BalanceKey> {BalanceKey::Material};
    BalanceFilter& f = r.ledger.filter;
    if (const QString wh = boxValue(c, 0); !wh.isEmpty())
        f.warehouses = {wh};
    f.area = boxValue(c, 1);
    f.materialClass = boxValue(c, 2);
    // The material and, further down, the batch are taken as typed and never from the tag; for the
    // material the tag holds the name shown beside the code.
    f.material = c.texts.value(3).trimmed();
    const int projectType = kind == LedgerKind::Batch ? 5 : 4, project = projectType + 1;
    // The stock ledger's project conditions choose the pages, whose quantities cover every
    // project; the batch ledger's restrict the quantities too.
    BalanceFilter& projects = kind == LedgerKind::Batch ? f : r.pagesOnly;
    if (kind != LedgerKind::Material) {
        // The percent sign makes a prefix match, so project type "02" also covers "0201". The
        // aliases pj and x belong to the statement the filter is put into, and the terms mean
        // nothing outside it.
        if (const QString v = boxValue(c, projectType); !v.isEmpty())
            addTerm(projects, QStringLiteral("pj.PrjSortCode LIKE ?"), v + QLatin1Char('%'));
        if (const QString v = boxValue(c, project); !v.isEmpty())
            addTerm(projects, QStringLiteral("x.PrjCode LIKE ?"), v + QLatin1Char('%'));
    }
    if (kind == LedgerKind::Stock)
        f.grade = boxValue(c, 6);
    if (kind == LedgerKind::Batch)
        f.batch = c.texts.value(4).trimmed();
    return r;
}

// Reads the pages for the conditions and drops those not wanted. When page-only terms exist, a
// second balance query with the same keys and span finds which keys satisfy them, and pages
// outside that set are left out with the quantities of the others untouched.
QVector<LedgerPage> ledgerPages(Connection& conn, LedgerKind kind, const QueryConditions& conditions)
{
    const LedgerRequest r = ledgerRequest(conn, kind, conditions);
    // The range can turn over even when the user chose it in order: an opening in period 5 with a
    // chosen 2 to 4 becomes 5 to 4. That, or a year of 0 from an empty list, gives no pages.
    if (r.ledger.span.fromPeriod > r.ledger.span.toPeriod || r.ledger.span.year == 0)
        return {};
    QVector<LedgerPage> pages = stockLedger(conn, r.ledger);
    QSet<QString> chosen;
    // The separator keeps different keys apart once joined: without it "A", "BC" and "AB", "C"
    // would be the same text.
    const QChar sep(0x1f);
    if (r.choosesPages()) {
        BalanceQuery q;
        q.keys = r.ledger.page;
        q.span = r.ledger.span;
        q.filter = r.ledger.filter;
        // Text and values are replaced together. Only the stock ledger fills `pagesOnly`, and its
        // own filter has no extra terms, so nothing is lost by the replacement.
        q.filter.where = r.pagesOnly.where;
        q.filter.params = r.pagesOnly.params;
        q.keepEmpty = true;
        for (const BalanceRow& row : stockBalance(conn, q))
            chosen.insert(row.key.join(sep));
    }
    QVector<LedgerPage> kept;
    for (LedgerPage& p : pages) {
        if (kind == LedgerKind::Batch && p.key.value(1).isEmpty())
            continue;   // the batch ledger: pages of batches only
        if (r.choosesPages() && !chosen.contains(p.key.join(sep)))
            continue;
        // The page is moved, not copied, as it carries all its lines; `pages` is not read again
        // after the loop.
        kept.append(std::move(p));
    }
    return kept;
}

// The order is a contract: it must match the columns InOutClassName to OperbillNum of
// eachDocumentFields, because putRow finds a field's value by its index here. A new candidate also
// needs its column there, a wider loop in readLineDetails and one more slot in SummaryFields.
const QVector<QPair<QString, QString>>& summaryCandidates()
{
    static const QVector<QPair<QString, QString>> fields {
        {QStringLiteral("inoutclassname"), QStringLiteral("收发类别")},
        {QStringLiteral("opertype"), QStringLiteral("业务类型")},
        {QStringLiteral("deptname"), QStringLiteral("部门")},
        {QStringLiteral("personname"), QStringLiteral("业务员")},
        {QStringLiteral("maker"), QStringLiteral("制单人")},
        {QStringLiteral("kfchecker"), QStringLiteral("审核人")},
        {QStringLiteral("operbillnum"), QStringLiteral("业务单号")}};
    return fields;
}

// ---------------------------------------------------------------------------------------------

LedgerWindow::LedgerWindow(LibraryFrame& frame, LedgerKind kind, QWidget* parent)
    : QWidget(parent), printer(frame, variant(kind).reportCode, this), frame_(frame), kind_(kind)
{
    const Variant& v = variant(kind);
    setObjectName(QStringLiteral("LedgerWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(v.caption);
    // One slot per candidate, as KF_FrmDigest::choose writes them by index. Until the user
    // chooses, the summary is the document's class and its operation type.
    SummaryFields = {QStringLiteral("inoutclassname"), QStringLiteral("opertype"), {}, {}, {}, {}, {}};

    auto* layout = new QVBoxLayout(this);
    SzToolbar = new QToolBar(this);
    SzToolbar->setObjectName(QStringLiteral("SzToolbar"));
    layout->addWidget(SzToolbar);
    addListKeys(*SzToolbar, keys_,
                {kPageSetupKey,
                 kPrintKey,
                 kPreviewKey,
                 {"ld", "连打"},
                 {},
                 kQueryKey,
                 {"Bill", "单据"},
                 {},
                 {"zy", "摘要"},
                 {},
                 kFirstKey,
                 kPrevKey,
                 kNextKey,
                 kLastKey,
                 {},
                 kHelpKey,
                 kCloseKey},
                [this](const QString& key) { runKey(key); });

    // The title band: the title, the page labels in two rows, the cancel of a continuous print.
    Pic_Title = new QWidget(this);
    Pic_Title->setObjectName(QStringLiteral("Pic_Title"));
    auto* band = new QVBoxLayout(Pic_Title);
    auto* top = new QHBoxLayout;
    Lab_Title = new QLabel(v.title, Pic_Title);
    Lab_Title->setObjectName(QStringLiteral("Lab_Title"));
    QFont f = Lab_Title->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    Lab_Title->setFont(f);
    top->addWidget(Lab_Title);
    Cmd_CancelPrint = new QPushButton(QStringLiteral("取消打印(&C)"), Pic_Title);
    Cmd_CancelPrint->setObjectName(QStringLiteral("Cmd_CancelPrint"));
    Cmd_CancelPrint->hide();
    // The click arrives while PrintAllPages is inside processEvents; the flag set here is read
    // right after that call, so the loop stops between two pages.
    connect(Cmd_CancelPrint, &QPushButton::clicked, this, [this] {
        PrintCancelled = true;
        Cmd_CancelPrint->hide();
        // The stock window gives its keys back at once; the page in progress is finished.
        if (kind_ == LedgerKind::Stock)
            PrintingFlag = false;
    });
    top->addWidget(Cmd_CancelPrint);
    top->addStretch();
    band->addLayout(top);
    // The index in `labels` is the index of the caption, while the object names count from 1:
    // labels.at(4) is "Label5".
    for (int i = 0; i < v.labelCaptions.size(); ++i) {
        auto* l = new QLabel(v.labelCaptions.at(i), Pic_Title);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        labels << l;
    }
    // First row: code, class (and the unit or batch and grade); second: name, model, unit or grade.
    // Each label at its design's left (twips): at least as wide as the room to the next one, wider
    // where its value needs it, so that the band asks no more than the design's width for the
    // captions and shows every value whole.
    struct PageLabel
    {
        int label, left;
    };
    // Each entry is an index into `labels` and its left edge. Only the order on the screen is set
    // here; the indexes keep their meaning.
    QVector<QVector<PageLabel>> rows;
    switch (kind) {
    case LedgerKind::Material: rows = {{{1, 1410}, {0, 4650}}, {{2, 1410}, {3, 4650}, {4, 7050}}}; break;
    case LedgerKind::Stock: rows = {{{1, 1410}, {0, 4650}, {4, 7080}}, {{2, 1410}, {3, 4650}, {6, 7080}}}; break;
    case LedgerKind::Batch:
        rows = {{{1, 1410}, {0, 4650}, {5, 7050}, {6, 9570}}, {{2, 1410}, {3, 4650}, {4, 7050}}};
        break;
    }
    constexpr int kLabelGap = 6;   // pixels between two labels of a row
    for (const QVector<PageLabel>& row : rows) {
        auto* line = new QHBoxLayout;
        line->setSpacing(kLabelGap);
        for (int k = 0; k < row.size(); ++k) {
            QLabel* l = labels.at(row.at(k).label);
            // The last label of a row gets no minimum, having no neighbour to keep clear of. For
            // 1410 and 4650 the room is 3240 twips, which at 15 twips to the pixel is 216, less
            // the gap 210.
            if (k + 1 < row.size())
                l->setMinimumWidth(twipsToPixels(row.at(k + 1).left - row.at(k).left) - kLabelGap);
            line->addWidget(l);
        }
        line->addStretch();
        band->addLayout(line);
    }
    if (kind == LedgerKind::Stock)
        labels.at(5)->hide();   // the default auxiliary unit: kept, not shown
    layout->addWidget(Pic_Title);

    CxbbGrid.setParent(this);
    CxbbGrid.setObjectName(QStringLiteral("CxbbGrid"));
    // The layout must be loaded before any column is looked up or hidden, since the columns and
    // their codes come from it.
    CxbbGrid.loadLayout(frame_, v.gridCode);
    // The period and the document id before the first shown column.
    for (int c = 0; c < CxbbGrid.beginCol() && c < CxbbGrid.cols(); ++c)
        CxbbGrid.setColHidden(c, true);
    // The material ledger shares the stock ledger's layout but fills none of its auxiliary
    // columns: it shows (and so prints) only the columns it fills.
    if (!v.auxiliary)
        for (const char* code : {"010", "011", "012", "013", "014", "015", "016", "017"})
            if (const int c = col(code); c >= 0)
                CxbbGrid.setColHidden(c, true);
    layout->addWidget(&CxbbGrid, 1);
    connect(&CxbbGrid, &Grid::dblClick, this, [this] { OpenLedgerDocument(); });

    // The query runs from this timer and not from applyQuery. A DbError is reported here, so
    // drawing is switched on again after a failed query too.
    Timer1 = queryTimer(this, [this] {
        WaitNotice wait(QStringLiteral("正在查询数据,请稍候......"), this);
        CxbbGrid.setRedraw(false);
        try {
            OpenLedgerPages();
        } catch (const DbError& e) {
            frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
        }
        CxbbGrid.setRedraw(true);
    });
    // Installed once all children exist, because findChildren sees only those made so far; a
    // widget added below this loop would not pass its keys to eventFilter.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    applyWindowShape(*this, ledgerShape(kind));
}

LedgerWindow::~LedgerWindow() = default;

void LedgerWindow::applyQuery(const QueryConditions& conditions)
{
    // The conditions are kept, not just used: a refresh after a changed document queries by them
    // again, and the header and the opened document read them too.
    condition_ = conditions;
    Timer1->start();
    setFocus();
}

// The one entry for the toolbar and the keyboard shortcuts, so the check for a running print holds
// for both. A name that matches nothing is ignored.
void LedgerWindow::runKey(const QString& name)
{
    if (PrintingFlag)
        return;   // a continuous print runs: only its cancel acts
    if (name == QLatin1String("ymsz")) {
        printer.showPageSetup();
    } else if (name == QLatin1String("dy") || name == QLatin1String("yl")) {
        PrintLedgerPage(name == QLatin1String("yl"));
    } else if (name == QLatin1String("ld")) {
        PrintAllPages();
    } else if (name == QLatin1String("cx")) {
        if (QDialog* d = queryDialog())
            execModal(*d);
    } else if (name == QLatin1String("Bill")) {
        OpenLedgerDocument();
    } else if (name == QLatin1String("zy")) {
        chooseSummary();
    } else if (name == QLatin1String("first")) {
        ShowFirstPage();
    } else if (name == QLatin1String("last")) {
        ShowLastPage();
    } else if (name == QLatin1String("prev")) {
        ShowPreviousPage();
    } else if (name == QLatin1String("next")) {
        ShowNextPage();
    } else if (name == QLatin1String("bz")) {
        frame_.PressF1();
    } else if (name == QLatin1String("fh")) {
        close();
    }
}

// Runs the query and resets all that was read for the previous one. The pages come first; the name
// tables and rates are then filled before FillLedgerPage, which depends on them. A refresh also
// comes through here and so returns to the first page.
void LedgerWindow::OpenLedgerPages()
{
    Connection& conn = frame_.connection();
    // If the query throws, the assignment does not take place and the pages of the query before
    // stay as they were.
    pages_ = ledgerPages(conn, kind_, condition_);
    queried_ = true;
    details_.clear();
    // An empty range, from 0 to 0, covers no page, so the first FillLedgerPage is bound to read
    // its line details afresh.
    detailsFrom_ = detailsTo_ = 0;
    headers_.clear();
    // The names of the areas and of the materials' auxiliary units, by their codes.
    areaNames_.clear();
    unitNames_.clear();
    if (!pages_.isEmpty()) {
        // Keys are put in lower case here and again at the lookup; both sides must go through
        // codeKey or names would be missed when the case differs.
        eachAreaName(conn, [this](const Row& r) { areaNames_.insert(codeKey(r.string(0)), r.string(1).trimmed()); });
        if (variant(kind_).auxiliary)
            eachAuxiliaryUnitName(conn, [this](const Row& r) {
                unitNames_.insert({codeKey(r.string(0)), codeKey(r.string(1))}, r.string(2).trimmed());
            });
    }
    // The materials' classes and default auxiliary units, read once per query.
    rates_.clear();
    // The class names of the paged materials, read with the pages (each page shows its own).
    classNames_.clear();
    if (!pages_.isEmpty()) {
        // The reader visits the materials of the whole table; only those that have a page are
        // kept.
        QSet<QString> paged;
        for (const LedgerPage& p : std::as_const(pages_))
            paged.insert(p.key.value(0));
        eachMaterialClassName(conn, [&](const Row& r) {
            const QString material = r.string(0).trimmed();
            if (paged.contains(material))
                classNames_.insert(material, r.string(1).trimmed());
        });
    }
    if (variant(kind_).auxiliary)
        eachDefaultUnitRate(conn, [this](const Row& r) {
            // The rate is auxiliary units per base unit: with 12 and 1 it is 1/12, so 24 base
            // units convert to 2. A zero on either side gives rate 0, which leaves the converted
            // columns blank. If a material has several default units, the last row read counts.
            const double base = r.toDouble("ConverRate1"), other = r.toDouble("ConverRate2");
            rates_.insert(r.string("mnumber").trimmed(), base != 0 && other != 0 ? other / base : 0.0);
        });
    if (pages_.isEmpty()) {
        // With no page, -1 stands for the position, and the header shows what was asked for
        // instead of what was found.
        pageAt_ = -1;
        showEmptyHeader();
        return;
    }
    pageAt_ = 0;
    FillLedgerPage();
}

void LedgerWindow::showEmptyHeader()
{
    const Variant& v = variant(kind_);
    // All labels fall back to their captions first; the code, the name and the stock ledger's unit
    // are then written over, so this loop has to come first.
    for (int i = 0; i < labels.size(); ++i)
        labels.at(i)->setText(v.labelCaptions.at(i) + QStringLiteral("   "));
    labels.at(1)->setText(QStringLiteral("物料编码:   ") + condition_.texts.value(3).trimmed());
    // The material's name as the dialog shows it beside the code.
    if (!condition_.texts.value(3).trimmed().isEmpty())
        labels.at(2)->setText(QStringLiteral("物料名称:   ") + condition_.tags.value(3).trimmed());
    if (kind_ == LedgerKind::Stock)
        labels.at(4)->setText(QStringLiteral("主计量单位:   "));
    // Cutting the grid to its fixed rows removes the lines of the previous query.
    CxbbGrid.setRows(CxbbGrid.fixedRows());
}

// Per document line: the warehouse's and area's names, the auxiliary unit and the summary
// fields, of `page` and of the pages after it up to a statement's worth of lines, so that a
// continuous print or paging on reads them in one statement for several pages. The lines give
// their codes; the names of areas and units come from the tables read with the query, the
// header's fields from the documents read so far (a document's lines are on many pages).
void LedgerWindow::readLineDetails(int page)
{
    // This number limits both how many lines are gathered over several pages and how many go into
    // one statement. 450 lines on a single page are read in slices of 200, 200 and 50.
    constexpr int kLines = 200;
    details_.clear();
    QList<LineKey> keys;
    detailsFrom_ = page;
    // `detailsFrom_` and `detailsTo_` form a half-open range: the page at `detailsTo_` is not
    // covered. FillLedgerPage compares its page with both ends to decide whether to read again.
    for (detailsTo_ = page; detailsTo_ < pages_.size(); ++detailsTo_) {
        QList<LineKey> more;
        for (const LedgerLine& l : pages_.at(detailsTo_).lines)
            if (l.kind == LedgerLine::Movement && l.documentId != 0)
                more << LineKey {l.documentId, l.lineId};
        // The first page is taken whatever its size, or a page of more than 200 lines would never
        // be read. Pages of 150, 40 and 30 lines give a batch of the first two: 190 fits, 220 does
        // not.
        if (detailsTo_ > page && keys.size() + more.size() > kLines)
            break;
        keys << more;
    }
    // A long query's document fields are let go now and then, before this batch's lines look
    // for theirs, so that they do not pile up.
    if (headers_.size() > 50000)
        headers_.clear();
    Connection& conn = frame_.connection();
    struct Codes
    {
        LineKey key;
        QString material, area, unit;
    };
    QVector<Codes> lines;
    QList<qint64> documents;
    // The page's own document lines, found by their keys: a document's other lines are other
    // pages'.
    for (int at = 0; at < keys.size(); at += kLines) {
        eachLineCodes(conn, keys.mid(at, std::min<int>(keys.size(), at + kLines) - at), [&](const Row& r) {
            const qint64 document = r.value(0).toLongLong();
            lines.push_back({LineKey {document, r.value(1).toLongLong()}, r.string(2), r.string(3), r.string(4)});
            // Only documents not yet in `headers_` are asked for, and each of them once, as
            // several lines often share a document.
            if (!headers_.contains(document) && !documents.contains(document))
                documents << document;
        });
    }
    // The documents' own fields, kept for the pages to come.
    for (int at = 0; at < documents.size(); at += kLines) {
        const int n = std::min<int>(int(documents.size()), at + kLines) - at;
        eachDocumentFields(conn, documents.mid(at, n), [this](const Row& r) {
            QStringList fields;
            // Columns 1 to 8 are the eight fields after the id, the warehouse name first. The
            // empty list of eight used for a document that was not found has the same length.
            for (int c = 1; c < 9; ++c)
                fields << r.string(c).trimmed();
            headers_.insert(r.value(0).toLongLong(), fields);
        });
    }
    for (const Codes& l : std::as_const(lines)) {
        const QStringList header = headers_.value(l.key.first, QStringList(8));
        // Warehouse, area, auxiliary unit, then the summary candidates' fields.
        QStringList cells {header.value(0), areaNames_.value(codeKey(l.area)),
                           unitNames_.value({codeKey(l.material), codeKey(l.unit)})};
        // The warehouse name already stands at index 0, so the rest of the header follows from
        // index 3 on; putRow relies on that offset.
        cells << header.mid(1);
        details_.insert(l.key, cells);
    }
}

// Writes one ledger line into a grid row; `d` holds the line's details. `assiBalance` is carried
// by reference from row to row, so the rows of a page have to be written from the top down.
// Columns missing from the layout are skipped by `put`. Numbers are written plainly, and
// FormatLedgerNumbers gives them their final form afterwards.
void LedgerWindow::putRow(int row, const LedgerLine& l, const QStringList& d, double rate, double& assiBalance)
{
    const Variant& v = variant(kind_);
    const auto put = [&](const char* code, const QString& text) {
        if (const int c = col(code); c >= 0)
            CxbbGrid.setTextMatrix(row, c, text);
    };
    const bool aux = v.auxiliary;
    // The auxiliary receipt is in column 011 of the stock ledger and 010 of the batch ledger,
    // hence the code from the variant. The array must outlive the `put` that uses its data
    // pointer.
    const QByteArray assiIn = v.assiReceiptCode.toLatin1();
    switch (l.kind) {
    case LedgerLine::Opening:
        put("003", openingText);
        put("007", quantity(l.balance));
        if (aux && std::fabs(l.balance) > 1e-9) {
            // The opening line brings its auxiliary quantity in `assiReceipt`. Without an opening
            // balance the running value stays at the 0 that FillLedgerPage starts each page with.
            assiBalance = l.assiReceipt;
            put("013", quantity(assiBalance));
            put("016", quantity(l.balance * rate));
        }
        break;
    case LedgerLine::Movement: {
        // Columns 0 and 1 are hidden; column 1 is where OpenLedgerDocument finds the document of
        // the row.
        CxbbGrid.setTextMatrix(row, 0, QString::number(l.period));
        CxbbGrid.setTextMatrix(row, 1, QString::number(l.documentId));
        put("001", l.date.isValid() ? l.date.toString(QStringLiteral("yyyy-MM-dd")) : QString());
        put("002", l.billNum);
        QString summary;
        // Every chosen field adds its value and a comma, also when the value is empty, so the
        // summary ends in a comma. For a dotted field "A01.B" is shown as "B". A field name that
        // is no candidate has index -1 and adds the comma alone.
        for (const auto& [at, dotted] : std::as_const(summaryAt_)) {
            const QString value = at >= 0 ? d.value(3 + at) : QString();
            summary += (dotted ? TextAfterLastDot(value) : value).trimmed() + QLatin1Char(',');
        }
        put("003", summary);
        put("004", d.value(0));
        put("008", d.value(1));
        put("005", quantity(l.receipt));
        put("006", quantity(l.issue));
        put("007", QString::number(l.balance, 'f', 6));
        if (aux) {
            put("017", d.value(2));
            // An auxiliary quantity counts only on the side where the line has a main quantity.
            // From an opening of 4, a receipt of 3 and then an issue of 2 carry the balance to 7
            // and to 5.
            const double assiIn_ = std::fabs(l.receipt) > 1e-9 ? l.assiReceipt : 0;
            const double assiOut = std::fabs(l.issue) > 1e-9 ? l.assiIssue : 0;
            assiBalance += assiIn_ - assiOut;
            put(assiIn.constData(), quantity(assiIn_));
            put("012", quantity(assiOut));
            put("013", QString::number(assiBalance, 'f', 6));
            put("014", quantity(l.receipt * rate));
            put("015", quantity(l.issue * rate));
            put("016", QString::number(l.balance * rate, 'f', 6));
        }
        break;
    }
    case LedgerLine::MonthTotal:
    case LedgerLine::YearTotal:
        if (l.kind == LedgerLine::MonthTotal)
            CxbbGrid.setTextMatrix(row, 0, QStringLiteral("0"));
        // Id 0 marks the row as one without a document, which a double click answers with a
        // message.
        CxbbGrid.setTextMatrix(row, 1, QStringLiteral("0"));
        put("003", l.kind == LedgerLine::MonthTotal ? monthTotalText : yearTotalText);
        put("005", quantity(l.receipt));
        put("006", quantity(l.issue));
        put("007", quantity(l.balance));
        if (aux) {
            // Totals show the running auxiliary balance without changing it, so the movements of
            // the next month go on from the right value.
            put("013", quantity(assiBalance));
            put("014", quantity(l.receipt * rate));
            put("015", quantity(l.issue * rate));
            put("016", quantity(l.balance * rate));
        }
        break;
    }
    if (v.coloured && l.kind != LedgerLine::Movement)
        CxbbGrid.setRangeBackColor(row, 0, row, CxbbGrid.cols() - 1,
                                   l.kind == LedgerLine::YearTotal ? kYearColour : kOpeningColour);
}

// Shows the page at `pageAt_`: labels, summary positions, line details when not yet read, rows,
// and last the number format. A position outside the pages is ignored and leaves the grid as it
// is, which the paging keys and the continuous print count on.
void LedgerWindow::FillLedgerPage()
{
    if (pageAt_ < 0 || pageAt_ >= pages_.size())
        return;
    const LedgerPage& page = pages_.at(pageAt_);
    const QString material = page.key.value(0);
    const QString className = classNames_.value(material);
    const QString gap = QStringLiteral("   ");
    labels.at(0)->setText(QStringLiteral("物料分类:") + gap + className);
    labels.at(1)->setText(QStringLiteral("物料编码:") + gap + material);
    labels.at(2)->setText(QStringLiteral("物料名称:") + gap + page.materialName);
    labels.at(3)->setText(QStringLiteral("规格型号:") + gap + page.model);
    labels.at(4)->setText((kind_ == LedgerKind::Stock ? QStringLiteral("主计量单位:") : QStringLiteral("计量单位:"))
                          + gap + page.unit);
    if (kind_ == LedgerKind::Stock) {
        QString unit;
        // The loop keeps the last unit returned; a material without a default unit leaves the
        // label empty.
        for (const Row& r : defaultAuxiliaryUnits(frame_.connection(), material))
            unit = r.string(0).trimmed();
        labels.at(5)->setText(QStringLiteral("辅助计量单位(默认):") + gap + unit);
        // A stock page is keyed by material alone, so the grade can only come from the condition;
        // a batch page has its own.
        labels.at(6)->setText(QStringLiteral("质量等级:") + gap + condition_.texts.value(6).trimmed());
    } else if (kind_ == LedgerKind::Batch) {
        labels.at(5)->setText(QStringLiteral("批号:       ") + page.key.value(1));
        labels.at(6)->setText(QStringLiteral("质量等级:") + gap + page.gradeName);
    }

    const double rate = rates_.value(material);
    // Where each chosen summary field is among the line details, and whether it is an
    // operator's name whose text after the last dot is shown.
    summaryAt_.clear();
    // Positions are worked out once per page rather than once per line. The names are compared
    // without regard to case.
    for (const QString& field : std::as_const(SummaryFields)) {
        const QString name = field.trimmed();
        if (name.isEmpty())
            continue;
        int at = -1;
        for (int i = 0; i < summaryCandidates().size(); ++i)
            if (summaryCandidates().at(i).first.compare(name, Qt::CaseInsensitive) == 0)
                at = i;
        summaryAt_.push_back({at,
                              name.compare(QLatin1String("KFCHECKER"), Qt::CaseInsensitive) == 0
                                  || name.compare(QLatin1String("MAKER"), Qt::CaseInsensitive) == 0});
    }
    if (pageAt_ < detailsFrom_ || pageAt_ >= detailsTo_)
        readLineDetails(pageAt_);
    const int fixed = CxbbGrid.fixedRows();
    // The old rows go before the new ones are made, because putRow leaves cells it has no value
    // for unwritten and expects them to be empty.
    CxbbGrid.setRows(fixed);
    CxbbGrid.setRows(fixed + page.lines.size());
    const int height = int(std::lround(CxbbGrid.layout().settings.DataRowHeight));
    double assiBalance = 0;
    for (int i = 0; i < page.lines.size(); ++i) {
        const LedgerLine& l = page.lines.at(i);
        // Opening and total lines have no entry in `details_` and get an empty list, which putRow
        // does not read for them.
        putRow(fixed + i, l, details_.value(LineKey {l.documentId, l.lineId}), rate, assiBalance);
        if (height > 0)
            CxbbGrid.setRowHeight(fixed + i, height);
    }
    FormatLedgerNumbers();
}

// Gives the quantity columns the login's number of decimals and blanks what rounds to zero. It
// expects the plain numbers putRow has just written, so it runs once per filling, after the last
// row.
void LedgerWindow::FormatLedgerNumbers()
{
    const int decimals = frame_.login().QuantityDecimals;
    const QString pattern = QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0'));
    const double unit = std::pow(10.0, decimals);
    QVector<int> cols;
    for (const char* code : {"005", "006", "007", "010", "011", "012", "013", "014", "015", "016"})
        if (const int c = col(code); c >= 0)
            cols << c;
    for (int r = CxbbGrid.fixedRows(); r < CxbbGrid.rows(); ++r)
        for (int c : std::as_const(cols)) {
            const QString text = CxbbGrid.textMatrix(r, c).trimmed();
            if (text.isEmpty())
                continue;
            const double v = Val(text);
            // The zero test is made at the shown precision: with 2 decimals 0.004 becomes 0.4 and
            // rounds to 0, so the cell is blank, while 0.006 rounds to 1 and shows 0.01. Balances
            // written as "0.000000" go blank here as well.
            CxbbGrid.setTextMatrix(r, c, std::lround(v * unit) == 0 ? QString() : Format(v, pattern));
        }
}

void LedgerWindow::setPageKeys(bool backward, bool forward)
{
    keys_.value(QStringLiteral("first"))->setEnabled(backward);
    keys_.value(QStringLiteral("prev"))->setEnabled(backward);
    keys_.value(QStringLiteral("next"))->setEnabled(forward);
    keys_.value(QStringLiteral("last"))->setEnabled(forward);
}

// The forward keys are switched on even for a single page; ShowNextPage finds the end by stepping
// past it and switches them off then.
void LedgerWindow::ShowFirstPage()
{
    if (!queried_ || pages_.isEmpty())
        return;
    pageAt_ = 0;
    setPageKeys(false, true);
    FillLedgerPage();
}

void LedgerWindow::ShowLastPage()
{
    if (!queried_ || pages_.isEmpty())
        return;
    pageAt_ = int(pages_.size()) - 1;
    setPageKeys(true, false);
    FillLedgerPage();
}

// `pageAt_` may stand one place before the first page or one after the last while the grid still
// shows that end page. Going back from beyond the end therefore takes two steps: with 3 pages,
// position 3 becomes 2, the page in view, and then 1, which is shown. A step below 0 shows nothing
// new and only switches the backward keys off.
void LedgerWindow::ShowPreviousPage()
{
    if (!queried_)
        return;
    keys_.value(QStringLiteral("next"))->setEnabled(true);
    keys_.value(QStringLiteral("last"))->setEnabled(true);
    if (!pages_.isEmpty()) {
        if (pageAt_ >= pages_.size())
            --pageAt_;
        if (pageAt_ >= 0) {
            --pageAt_;
            if (pageAt_ >= 0)
                FillLedgerPage();
        }
    }
    if (pageAt_ < 0) {
        keys_.value(QStringLiteral("first"))->setEnabled(false);
        keys_.value(QStringLiteral("prev"))->setEnabled(false);
    }
}

// The mirror of ShowPreviousPage: from -1 the position first becomes 0, the page in view, and then
// 1, which is filled. Stepping past the last page leaves it on the screen and switches the forward
// keys off.
void LedgerWindow::ShowNextPage()
{
    if (!queried_ || pages_.isEmpty())
        return;
    keys_.value(QStringLiteral("first"))->setEnabled(true);
    keys_.value(QStringLiteral("prev"))->setEnabled(true);
    if (pageAt_ < 0)
        ++pageAt_;
    if (pageAt_ < pages_.size()) {
        ++pageAt_;
        if (pageAt_ < pages_.size())
            FillLedgerPage();
    }
    if (pageAt_ >= pages_.size()) {
        keys_.value(QStringLiteral("next"))->setEnabled(false);
        keys_.value(QStringLiteral("last"))->setEnabled(false);
    }
}

QString LedgerWindow::cellText(int row, const QString& code) const
{
    const int c = CxbbGrid.findColumn(code);
    return c < 0 ? QString() : CxbbGrid.textMatrix(row, c).trimmed();
}

// Takes the header lines from the label texts, so the page to print must have been filled before.
// The numbers are label indexes; each text is padded to a width of 30 to line the columns up. The
// continuous form leaves out the grade, and the stock ledger's hidden default unit is printed in
// neither form.
QList<PrintLine> LedgerWindow::printHeaders(bool continuous) const
{
    QVector<QVector<int>> lines;
    switch (kind_) {
    case LedgerKind::Material: lines = {{0, 1}, {2, 3, 4}}; break;
    case LedgerKind::Stock:
        lines = continuous ? QVector<QVector<int>> {{0, 1}, {2, 3, 4}} : QVector<QVector<int>> {{0, 1, 4}, {2, 3, 6}};
        break;
    case LedgerKind::Batch:
        lines =
            continuous ? QVector<QVector<int>> {{0, 1, 5}, {2, 3, 4}} : QVector<QVector<int>> {{0, 1, 5, 6}, {2, 3, 4}};
        break;
    }
    QList<PrintLine> out;
    for (int i = 0; i < lines.size(); ++i) {
        QString text = QStringLiteral("     ");
        for (int l : lines.at(i))
            text += PadToWidth(labels.at(l)->text().trimmed(), 30);
        out << PrintLine {text, continuous && i == 0 ? 1 : 0};
    }
    return out;
}

void LedgerWindow::PrintLedgerPage(bool preview)
{
    const QString title = variant(kind_).title;
    if (preview)
        printer.preview(CxbbGrid, title, printHeaders(false));
    else
        printer.print(CxbbGrid, title, printHeaders(false));
}

// Prints every page in turn by filling the grid, copying it into the preview window's grid and
// printing that copy. `pageAt_` serves as the loop counter, so after a full run it equals the
// number of pages, a position the paging keys know how to leave; after a cancel it stays on the
// page printed last.
void LedgerWindow::PrintAllPages()
{
    if (!queried_)
        return;
    if (frame_.ShowMsg(QStringLiteral("请确认是否开始连续打印帐页？"), kMsgOkCancel, kIconQuestion, this) != 1)
        return;
    Cmd_CancelPrint->show();
    Cmd_CancelPrint->setFocus();
    // Reset before the loop, or the cancel of an earlier run would end this one after its first
    // page.
    PrintCancelled = false;
    // Set before the first processEvents, as that call lets toolbar, keyboard and close events in
    // while the loop is using the pages and the grid.
    PrintingFlag = true;
    const QString title = variant(kind_).title;
    DY_Tybbyldy& preview = printer.previewWindow();
    const PageSetup settings = printer.pageSetupForm().settings();
    // The pages are filled for print one after another: the grid shows the last one when the
    // print ends (or is cancelled), not each on its way.
    CxbbGrid.setRedraw(false);
    try {
        for (pageAt_ = 0; pageAt_ < pages_.size(); ++pageAt_) {
            FillLedgerPage();
            CopyGridForPrint(CxbbGrid, preview.DyylGrid());
            PrintGrid(preview, settings, title, printHeaders(true), {}, false, true);
            emit pagePrinted(pageAt_);
            // Without this call the click on the cancel button would not be handled until all
            // pages were printed.
            QCoreApplication::processEvents();
            if (PrintCancelled)
                break;
        }
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
    // Reached after a full run, a cancel and a DbError alike, so drawing, keys and button come
    // back in each case.
    CxbbGrid.setRedraw(true);
    PrintingFlag = false;
    Cmd_CancelPrint->hide();
}

void LedgerWindow::OpenLedgerDocument()
{
    const int row = CxbbGrid.row();
    if (CxbbGrid.rows() <= CxbbGrid.fixedRows() || row < CxbbGrid.fixedRows())
        return;
    // The hidden column gives the id. Opening and total rows have no text or "0" there, and both
    // read as 0.
    const qint64 id = qint64(Val(CxbbGrid.textMatrix(row, 1)));
    if (id == 0) {
        frame_.ShowMsg(QStringLiteral("此项目不能显示!"), kMsgOk, kIconInformation, this);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool changed = false;
    try {
        changed = openStockDocumentReadOnly(frame_, id, condition_, this, nullptr, ledgerDocumentGoneText,
                                            variant(kind_).drillKinds);
    } catch (const DbError& e) {
        // Override cursors are stacked by Qt, so each path must take this one off exactly once,
        // and here before the message, which should not show a wait cursor.
        QApplication::restoreOverrideCursor();
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
        return;
    }
    QApplication::restoreOverrideCursor();
    // A refresh runs the whole query again, as the changed document may alter balances on several
    // pages.
    if (changed
        && frame_.ShowMsg(QStringLiteral("单据发生变化,是否刷新单据列表?"), kMsgOkCancel, kIconQuestion, this) == 1)
        OpenLedgerPages();
}

void LedgerWindow::chooseSummary()
{
    if (!queried_ || pages_.isEmpty())
        return;
    // The dialog is made on first use and then found again as a child, so its ticks last as long
    // as the window.
    auto* digest = findChild<KF_FrmDigest*>();
    if (!digest)
        digest = new KF_FrmDigest(frame_, this);
    digest->choose(*this);
    if (Bln)
        return;
    // After paging past an end or a full continuous print the position is outside the pages, and
    // FillLedgerPage would do nothing. It is brought back to the page in view so that the new
    // summary appears there.
    if (pageAt_ >= pages_.size())
        pageAt_ = int(pages_.size()) - 1;
    else if (pageAt_ < 0)
        pageAt_ = 0;
    FillLedgerPage();
}

bool LedgerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Keys are caught on release and only for widgets of this same window, so a dialog opened from
    // it keeps its own. The keypad modifier is masked out to leave Ctrl and plain keys as the
    // cases to compare.
    const auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->window() == window() && event->type() == QEvent::KeyRelease) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        QString name;
        if (mods == Qt::ControlModifier)
            name = k->key() == Qt::Key_P ? QStringLiteral("dy")
                : k->key() == Qt::Key_F  ? QStringLiteral("cx")
                : k->key() == Qt::Key_X  ? QStringLiteral("fh")
                                         : QString();
        else if (mods == Qt::NoModifier && k->key() == Qt::Key_F3)
            name = QStringLiteral("Bill");
        // An empty name finds no action and the event goes on as usual. Because the action must be
        // visible and enabled, a shortcut can do no more than its toolbar key, and a held key does
        // not repeat it.
        if (QAction* a = keys_.value(name); !k->isAutoRepeat() && a && a->isVisible() && a->isEnabled()) {
            runKey(name);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LedgerWindow::closeEvent(QCloseEvent* e)
{
    // The window is deleted when it closes, so a close accepted now would take it away from under
    // the loop in PrintAllPages.
    if (PrintingFlag) {
        e->ignore();   // a continuous print runs on
        return;
    }
    closeListParts(queryDialog(), CxbbGrid);
    QWidget::closeEvent(e);
}

// ---------------------------------------------------------------------------------------------

KF_FrmDigest::KF_FrmDigest(LibraryFrame& frame, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KF_FrmDigest"));
    setWindowTitle(QStringLiteral("摘要"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    vsDigest.setParent(this);
    vsDigest.loadLayout(frame, QStringLiteral("KF_Digest"));
    // Column 0 keeps the field names in the grid for reference only; the choice is read by row
    // number, so the rows must stay in the order of summaryCandidates.
    vsDigest.setColHidden(0, true);   // the field names
    layout->addWidget(&vsDigest);
    const int fixed = vsDigest.fixedRows();
    const int caption = vsDigest.findColumn(QStringLiteral("001"));
    tickCol_ = vsDigest.findColumn(QStringLiteral("002"));
    vsDigest.setRows(fixed + summaryCandidates().size());
    for (int k = 0; k < summaryCandidates().size(); ++k) {
        vsDigest.setTextMatrix(fixed + k, 0, summaryCandidates().at(k).first);
        if (caption >= 0)
            vsDigest.setTextMatrix(fixed + k, caption, summaryCandidates().at(k).second);
    }
    // A click counts only in the tick column and on a candidate's row. A click on the fixed rows
    // gives a negative number and is dropped.
    connect(&vsDigest, &Grid::click, this, [this] {
        const int row = vsDigest.row() - vsDigest.fixedRows();
        if (vsDigest.col() == tickCol_ && row >= 0 && row < summaryCandidates().size())
            setTicked(row, !ticked(row));
    });
    const OkCancelKeys keys = addOkCancelRow(*this, *layout);
    Command1 = keys.ok;
    Command2 = keys.cancel;
    // Tab from the list to 取消, then to 确定.
    setTabOrderWhole({&vsDigest, Command2, Command1});
    applyWindowShape(*this, {.width = 4170, .height = 3900, .border = WindowBorder::Fixed});
}

void KF_FrmDigest::setTicked(int candidate, bool on)
{
    // "-1" is a tick and an empty text is none; ticked() tests for that same value, so the two
    // must change together.
    if (tickCol_ >= 0)
        vsDigest.setTextMatrix(vsDigest.fixedRows() + candidate, tickCol_, on ? QStringLiteral("-1") : QString());
}

bool KF_FrmDigest::ticked(int candidate) const
{
    return tickCol_ >= 0 && Val(vsDigest.textMatrix(vsDigest.fixedRows() + candidate, tickCol_)) == -1;
}

bool KF_FrmDigest::choose(LedgerWindow& caller)
{
    // Runs the dialog and hands the result to the caller in two ways: `Bln` is true when the user
    // cancelled, and SummaryFields is rewritten only on acceptance. Each unticked candidate leaves
    // its slot empty, so the fields keep the candidates' order whatever order they were ticked in.
    const bool ok = execModal(*this) == QDialog::Accepted;
    caller.Bln = !ok;
    if (ok)
        for (int k = 0; k < summaryCandidates().size(); ++k)
            caller.SummaryFields[k] = ticked(k) ? summaryCandidates().at(k).first : QString();
    return ok;
}

}   // namespace qorv::stockvale
