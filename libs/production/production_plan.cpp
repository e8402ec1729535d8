#include "libs/production/production_plan.h"
#include "libs/production/production_rows.h"
#include "common/documents/values/line_prefix.h"

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/controls/key_filters.h"
#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/celledit/cell_editor_grid.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/accountset/code_names.h"
#include "common/documents/schedule/production_schedule.h"
#include "common/windows/workorder/work_order_viewer.h"
#include "libs/production/scgl_public.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace qorv::millvale {

namespace {

const QString kTick = QStringLiteral("√");
const QString kSaveFailed = QStringLiteral("保存出现异常,程序自动恢复保存前状态!");

using namespace list_shorthand;

// "yyyy-MM-dd" of a stored date, empty for none: the late mark compares these texts.
QString dayText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString();
        if (t.size() >= 10 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-'))
            return t.left(10);
    }
    const QDateTime d = stepDateTime(v);
    return d.isValid() ? d.date().toString(Qt::ISODate) : QString();
}

// The date a release grid's text stands for; invalid when it is none.
QDateTime releaseDate(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy-M-d H:mm", "yyyy-M-d"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

}   // namespace

QString urgentMark(const QVariant& ifJJ) { return stateNumber(ifJJ) != 0 || ifJJ.toBool() ? kTick : QString(); }

QString workOrderGoneText() { return QStringLiteral("可能原因：\r\n①该工单不存在。\r\n②该工单已被删除。"); }

bool workOrderStillStored(LibraryFrame& frame, const QString& number, QWidget* parent)
{
    if (!number.isEmpty() && workOrderStored(frame.connection(), number))
        return true;
    frame.ShowMsg(workOrderGoneText(), kMsgOk, kIconInformation, parent);
    return false;
}

void OpenWorkOrderViewer(LibraryFrame& frame, const QString& number, QWidget* parent)
{
    millvaleState().CurrentOrderNo = number;
    if (!workOrderStillStored(frame, number, parent))
        return;
    ShowWorkOrderViewer(frame, number, WorkOrderViewerOptions::production(), parent);
    millvaleState().CurrentOrderNo.clear();
}

DocumentListOptions planListOptions()
{
    DocumentListOptions o =
        documentListOptions({"生产计划", "scgl_scjh", "", "YW_GONGCHENGDAN", "gdid", "scjhsx, gdid"});
    o.printTitle = QStringLiteral("工单信息列表");
    o.maxRows = 10000;
    o.baseCondition = QStringLiteral("TRIM(COALESCE(Checker, '')) <> '' AND TRIM(sfwf) = '否' AND TRIM(sfzd) = '否'");
    o.departmentCodes = {QStringLiteral("009")};
    const auto minute = [](const QVariant& v) { return stepTimeText(v); };
    o.cells = {{"001", "scdh"},
               {"002", "kdrq", CK::Date},
               {"003", "jhrq", CK::Date},
               {"004", "khmc"},
               {"005", "yjzl"},
               {"006", "yjmc"},
               {"007", "bjname"},
               {"008", "gxmc"},
               {"009", "jgbm"},
               {"010", "dw"},
               ListCell::custom("011", "wcFlag", [](const QVariant& v) { return planStateWord(stateNumber(v)); }),
               {"012", "jbr"},
               {"013", "Checker"},
               {"014", "jgsl", CK::Number},
               ListCell::custom("015", "ifJJ", urgentMark),
               {"016", "jgjx"},
               {"017", "scjhsx", CK::Number},
               {"018", "gdid", CK::Number},
               ListCell::custom("019", "kgDate", minute),
               ListCell::custom("020", "wcDate", minute),
               {"021", "kgr"},
               {"022", "wcr"},
               {"023", "ddbh"},
               {"025", "gyyq"},
               {"026", "fhs", CK::Number},
               {"027", "wcsl", CK::NumberNotZero}};
    o.colourFields = {QStringLiteral("wcFlag"), QStringLiteral("wcDate"), QStringLiteral("jhrq")};
    o.cellColours = [](const Row& r, QList<QPair<QString, QColor>>& cells) {
        cells.append({QStringLiteral("011"), planStateColour(stateNumber(r.value(QStringLiteral("wcFlag"))))});
        // Late: finished after the delivery day, or not finished and the delivery day is past.
        // A step without a delivery date is never late.
        const QString due = dayText(r.value(QStringLiteral("jhrq")));
        const QString done = dayText(r.value(QStringLiteral("wcDate")));
        static QDate day;
        static QString today;
        if (day != QDate::currentDate()) {
            day = QDate::currentDate();
            today = day.toString(QStringLiteral("yyyy-MM-dd"));
        }
        if (!due.isEmpty() && (done.isEmpty() ? today > due : done > due))
            cells.append({QStringLiteral("020"), QColor(255, 0, 0)});
    };
    o.tickCode = QStringLiteral("024");
    o.totalRow = TotalRow::Layout;
    o.documentActions = false;
    o.doubleClick = [](DocumentListWindow& list) { static_cast<frmGDSelect&>(list).OpenWorkOrderViewer(); };
    o.extraKeys = {{QStringLiteral("xg"), QStringLiteral("下达"), QStringLiteral("点击或按F3修改"),
                    [](DocumentListWindow& list) { static_cast<frmGDSelect&>(list).OpenReleaseForm(); }, Qt::Key_F3},
                   {QStringLiteral("sx"), QStringLiteral("刷新"), QString(),
                    [](DocumentListWindow& list) { list.requestReload(); }}};
    // Only the keys that act here: no 新增, 删除, 弃审 or 帮助, and 表项 never shown.
    o.toolbarKeys = {QStringLiteral("ymsz"), QStringLiteral("dy"), QStringLiteral("yl"), QStringLiteral("xg"),
                     QStringLiteral("|"),    QStringLiteral("cx"), QStringLiteral("sx"), QStringLiteral("fh")};
    return o;
}

QueryDialogOptions planQueryOptions()
{
    QueryDialogOptions o = queryDialogOptions("生产计划", "frmGDCXTJ");
    // A fixed dialog as its design gives it (no size), at the size its condition rows need.
    o.shape = {.border = WindowBorder::Fixed};
    o.rows = {{"开单日期:", 0, 1}, {"交货日期:", 12, 11}, {"完成日期:", 14, 13}, {"工单编号:", 2}, {"订单号:", 15},
              {"业务员:", 3},      {"制单人:", 4},        {"客户名称:", 6},      {"产品名称:", 5}, {"产品编号:", 7},
              {"加工部门:", 9},    {"加工工序:", 10},     {"加工机器:", 8}};
    o.loginDateBoxes = {0, 1};
    // The dates come from the calendar only, the order number from nowhere, the department,
    // process and machine from their lookups only.
    o.lockedBoxes = {0, 1, 12, 11, 14, 13, 15, 9, 10, 8};
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("日期范围应由小到大!")}};
    // "未下达" is the choice a new dialog starts with; "全清(&X)" keeps the state chosen;
    // the options stand left to right.
    o.groups = {{.caption = QStringLiteral("选择"),
                 .options = {queryOption(4, "全部工单"), queryOption(5, "未下达", "wcFlag = 0"),
                             queryOption(6, "已下达", "wcFlag = 1"), queryOption(7, "生产中", "wcFlag = 2"),
                             queryOption(8, "已完工", "wcFlag = 3")},
                 .keptOnClear = true,
                 .initial = 5,
                 .across = true}};
    o.combos = {productKindCombo()};
    // 产品种类 under 产品编号.
    o.cells = QueryCellRows().boxRows(o.rows, -1, 7).combo(o.combos.first().caption, 1).boxRows(o.rows, 7).cells;
    // Tab by the design's positions: below its Enter limit, where Enter moves on, the product's
    // number and kind, the customer, the maker, the salesman, the opening dates, the product's
    // name and the work order number; then the options, the process, department and machine,
    // the delivery and completion dates, the order number and the keys.
    o.enterMovesFrom = {"LrText7", "Combo1",  "LrText6", "LrText4", "LrText3",
                        "LrText0", "LrText1", "LrText5", "LrText2"};
    o.tabOrder = o.enterMovesFrom + QStringList {"Opt_Check4", "Opt_Check5", "Opt_Check6", "Opt_Check7",
                                                 "Opt_Check8", "LrText10",   "LrText9",    "LrText8",
                                                 "LrText12",   "LrText11",   "LrText14",   "LrText13",
                                                 "LrText15",   "Cmd_Clear",  "QdCommand",  "QxCommand"};
    o.warehouses = WarehouseRestriction::None;
    o.conditions = {{0, CT::Text, "kdrq", CO::AtLeast, CV::Date},
                    {1, CT::Text, "kdrq", CO::AtMost, CV::Date},
                    {12, CT::Text, "jhrq", CO::AtLeast, CV::Date},
                    {11, CT::Text, "jhrq", CO::AtMost, CV::Date},
                    {14, CT::Text, "wcDate", CO::AtLeast, CV::Date},
                    {13, CT::Text, "wcDate", CO::AtMost, CV::Date},
                    {2, CT::Text, "scdh", CO::Contains},
                    {15, CT::Text, "ddbh", CO::Contains},
                    {3, CT::Text, "jbr", CO::Contains},
                    {4, CT::Text, "zdr", CO::Contains},
                    {6, CT::Text, "khmc", CO::Contains},
                    {5, CT::Text, "yjmc", CO::Contains},
                    {7, CT::Text, "yjbh", CO::Contains},
                    {9, CT::Text, "jgbm", CO::Equal, CV::Text, {}, departmentCodesAndNames},
                    {10, CT::Text, "gxmc", CO::Equal},
                    {8, CT::Text, "jgjx", CO::Equal}};
    return o;
}

frmGDCXTJ::frmGDCXTJ(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, planQueryOptions())
{
    setObjectName(QStringLiteral("frmGDCXTJ"));
    if (Val(millvaleState().OrderEntryMode) == 1)
        setWindowTitle(QStringLiteral("工单查询"));
}

frmGDSelect::frmGDSelect(LibraryFrame& frame) : DocumentListWindow(frame, planListOptions()), frame_(frame)
{
    setObjectName(QStringLiteral("frmGDSelect"));
    Lab_Title->setText(QStringLiteral("工单列表"));
    // Query mode lists without releasing.
    const int mode = int(Val(millvaleState().OrderEntryMode));
    if (mode == 1) {
        key(QStringLiteral("xg"))->setEnabled(false);
        key(QStringLiteral("xg"))->setVisible(false);
        setWindowTitle(QStringLiteral("工单查询"));
    }
    auto* bar = new QWidget(this);
    Label1 = new QLabel(QStringLiteral("次序："), bar);
    Text1 = new QLineEdit(bar);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(4);
    Text1->setValidator(numberEntryValidator(QStringLiteral("[0-9]*"), Text1));
    Text1->setFixedWidth(80);
    // The bar is the key's row: the order box and its label before 次序保存, the rest empty.
    const KeyRow keys =
        keyRowOf(*bar, {.keys = {{QStringLiteral("次序保存"), QStringLiteral("Command1")}}, .at = KeysAt::Start});
    Command1 = keys.keys.at(0);
    keys.row->insertWidget(0, Label1);
    keys.row->insertWidget(1, Text1);
    keys.row->setContentsMargins(0, 0, 0, 0);
    bar->setLayout(keys.row);
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, bar);
    connect(Command1, &QPushButton::clicked, this, &frmGDSelect::SaveProductionSequence);

    Timer2 = new QTimer(this);
    Timer2->setSingleShot(true);
    Timer2->setInterval(1);
    connect(Timer2, &QTimer::timeout, this, [this] {
        if (auto* d = qobject_cast<QueryDialog*>(queryDialog()))
            applyQuery(d->conditions(false));
    });
    connect(&CxbbGrid, &Grid::rowColChange, this, [this] {
        if (CxbbGrid.row() >= CxbbGrid.fixedRows())
            millvaleState().CurrentOrderNo = currentNumber();
    });
}

QString frmGDSelect::currentNumber() const { return cellText(CxbbGrid.row(), QStringLiteral("001")); }

void frmGDSelect::OpenWorkOrderViewer()
{
    if (dataRows() <= 0)
        return;
    millvale::OpenWorkOrderViewer(frame_, currentNumber(), this);
}

void frmGDSelect::OpenReleaseForm()
{
    if (dataRows() <= 0)
        return;
    if (!frame_.CheckFunctionRight(QStringLiteral("scgl_xdqx"), frame_.login().OperatorCode, 1, true, true))
        return;
    const QString number = currentNumber();
    millvaleState().CurrentOrderNo = number;
    if (!workOrderStillStored(frame_, number, this))
        return;
    frmKGLXD form(frame_, number, this);
    execModal(form);
    if (form.released())
        Timer2->start();
}

void frmGDSelect::SaveProductionSequence()
{
    if (!frame_.CheckFunctionRight(QStringLiteral("scgl_jhpx"), frame_.login().OperatorCode, 1, true, true))
        return;
    if (Text1->text().trimmed().isEmpty()) {
        frame_.ShowMsg(QStringLiteral("生产次序不允许为空!"), kMsgOk, kIconInformation, this);
        return;
    }
    finishLoad();
    QVector<qint64> ids;
    for (int r : tickedRows())
        ids << qint64(Val(cellText(r, QStringLiteral("018"))));
    const int sequence = int(Val(Text1->text().trimmed()));
    try {
        // The state of every ticked step is read again inside the one transaction that writes them.
        const ScheduleResult r = setStepSequence(frame_.connection(), ids, sequence);
        if (!r.ok()) {
            frame_.ShowMsg(r.storedState == StepFinished ? QStringLiteral("该单已完工,不允许排序!")
                                                         : QStringLiteral("请选择一条生产工单!"),
                           kMsgOk, kIconInformation, this);
            return;
        }
    } catch (const DbError&) {
        frame_.ShowMsg(kSaveFailed, kMsgOk, kIconError, this);
        return;
    }
    Text1->setText(QString::number(sequence + 1));
    requestReload();
}

// ---- the release form ------------------------------------------------------------------------

frmKGLXD::frmKGLXD(LibraryFrame& frame, const QString& number, QWidget* parent)
    : GridEntryDialog(parent), frame_(frame), number_(number)
{
    setObjectName(QStringLiteral("frmKGLXD"));
    setWindowTitle(QStringLiteral("生产任务下达"));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("工单号："), this));
    Label3 = new QLabel(number, this);
    Label3->setObjectName(QStringLiteral("Label3"));
    head->addWidget(Label3);
    head->addSpacing(40);
    head->addWidget(new QLabel(QStringLiteral("印件名称："), this));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    head->addWidget(Label2);
    head->addStretch();
    layout->addLayout(head);

    WglrGrid = new CellEditorGrid(frame, this);
    WglrGrid->setObjectName(QStringLiteral("WglrGrid"));
    WglrGrid->options.saveAfterCommit = false;
    WglrGrid->hooks.saveRow = [](int) { return true; };   // the grid is written by the release alone
    WglrGrid->hooks.checkLeftCell = [this](int row, int col) { return CheckReleaseCell(row, col); };
    WglrGrid->load(QStringLiteral("scgl_gdxdlb"));
    WglrGrid->setColDisplayNames(WglrGrid->findColumn(QStringLiteral("003")), departmentNames(frame.connection()));
    // The machine, unit and the two quantities are always shown.
    for (const char* code : {"009", "010", "011", "012"})
        if (const int c = WglrGrid->findColumn(QString::fromLatin1(code)); c >= 0)
            WglrGrid->setColHidden(c, false);
    connect(WglrGrid, &Grid::click, this, [this] {
        const int row = WglrGrid->row(), col = WglrGrid->findColumn(QStringLiteral("001"));
        if (col >= 0 && WglrGrid->col() == col && row >= WglrGrid->fixedRows())
            WglrGrid->setTextMatrix(row, col, WglrGrid->textMatrix(row, col) == kTick ? QString() : kTick);
    });
    layout->addWidget(WglrGrid, 1);

    auto* bar = new QHBoxLayout;
    Command2 = new QPushButton(QStringLiteral("全选"), this);
    Command3 = new QPushButton(QStringLiteral("全消"), this);
    Command1 = new QPushButton(QStringLiteral("下  达"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    bar->addWidget(Command2);
    bar->addWidget(Command3);
    bar->addStretch();
    bar->addWidget(Command1);
    layout->addLayout(bar);
    connect(Command2, &QPushButton::clicked, this, [this] { selectAll(true); });
    connect(Command3, &QPushButton::clicked, this, [this] { selectAll(false); });
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (ReleaseSelectedSteps())
            close();
    });
    LoadReleaseSteps();
    resize(960, 480);
}

frmKGLXD::~frmKGLXD() = default;

QString frmKGLXD::cell(int row, const char* code) const
{
    const int c = WglrGrid->findColumn(QString::fromLatin1(code));
    return c < 0 ? QString() : WglrGrid->textMatrix(row, c).trimmed();
}

void frmKGLXD::LoadReleaseSteps()
{
    const RecordSet rs = releasableSteps(frame_.connection(), number_.trimmed());
    stepIds_.clear();
    const int fixed = WglrGrid->fixedRows();
    WglrGrid->setRows(fixed);
    if (rs.isEmpty())
        return;
    Label2->setText(rs.first().string(QStringLiteral("yjmc")).trimmed());
    WglrGrid->setRows(fixed + rs.count());
    const struct
    {
        const char *code, *field;
        bool date;
    } columns[] = {{"002", "bjname", false}, {"003", "jgbm", false}, {"004", "gxmc", false}, {"005", "jhrq", true},
                   {"008", "jgsx", false},   {"009", "jgjx", false}, {"010", "dw", false},   {"011", "jgsl", false},
                   {"012", "fhs", false},    {"013", "kdrq", true},  {"014", "gyyq", false}};
    int row = fixed;
    for (const Row& r : rs) {
        stepIds_ << r.value(QStringLiteral("gdid")).toLongLong();
        for (const auto& c : columns) {
            const int col = WglrGrid->findColumn(QString::fromLatin1(c.code));
            if (col < 0)
                continue;
            const QVariant v = r.value(QString::fromLatin1(c.field));
            QString text = c.date ? dayText(v) : v.isNull() ? QString() : v.toString().trimmed();
            if (!c.date && (v.typeId() == QMetaType::Double))
                text = QString::number(v.toDouble(), 'g', 15);
            WglrGrid->setTextMatrix(row, col, text);
        }
        ++row;
    }
}

void frmKGLXD::selectAll(bool on)
{
    const int col = WglrGrid->findColumn(QStringLiteral("001"));
    if (col < 0)
        return;
    for (int r = WglrGrid->fixedRows(); r < WglrGrid->rows(); ++r)
        WglrGrid->setTextMatrix(r, col, on ? kTick : QString());
}

// The planned start and end of a row: dates, not after the delivery date, the start not after
// the end (days compared, the time of day plays no part).
bool frmKGLXD::CheckReleaseCell(int row, int col)
{
    const int startCol = WglrGrid->findColumn(QStringLiteral("006")),
              endCol = WglrGrid->findColumn(QStringLiteral("007"));
    if (row < WglrGrid->fixedRows() || (col != startCol && col != endCol))
        return true;
    const QString text = WglrGrid->textMatrix(row, col).trimmed();
    if (text.isEmpty())
        return true;
    const bool start = col == startCol;
    const auto day = [](const QString& t) { return releaseDate(t).date().toString(QStringLiteral("yyyy-MM-dd")); };
    QString failure;
    if (!releaseDate(text).isValid()) {
        failure =
            QStringLiteral("日期格式不正确!(格式:%1)").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    } else {
        const QString due = cell(row, "005"), other = cell(row, start ? "007" : "006");
        if (!due.isEmpty() && releaseDate(due).isValid() && day(text) > day(due))
            failure = start ? QStringLiteral("生产开始日期 不能大于 交货日期!")
                            : QStringLiteral("生产结束日期 不能大于 交货日期!");
        else if (!other.isEmpty() && releaseDate(other).isValid()
                 && (start ? day(text) > day(other) : day(other) > day(text)))
            failure = start ? QStringLiteral("生产开始日期 不能大于 生产结束日期!")
                            : QStringLiteral("生产结束日期 不能小于 生产开始日期!");
    }
    if (failure.isEmpty())
        return true;
    frame_.ShowMsg(failure, kMsgOk, kIconError, this);
    return false;
}

bool frmKGLXD::ReleaseSelectedSteps()
{
    // The release form checks the right itself: it acts on the database whoever opened it.
    if (!frame_.CheckFunctionRight(QStringLiteral("scgl_xdqx"), frame_.login().OperatorCode, 1, true, true))
        return false;
    if (!WglrGrid->finishEditAndSave())
        return false;
    const int fixed = WglrGrid->fixedRows();
    const int begin = std::max(WglrGrid->beginCol(), 0);
    const int startCol = WglrGrid->findColumn(QStringLiteral("006")),
              endCol = WglrGrid->findColumn(QStringLiteral("007"));
    QVector<StepRelease> steps;
    QVector<int> rows;
    for (int r = fixed; r < WglrGrid->rows(); ++r) {
        if (cell(r, "001") != kTick)
            continue;
        for (int c = begin; c < WglrGrid->cols(); ++c) {
            if (c == startCol || c == endCol)
                continue;
            const LayoutColumn& l = WglrGrid->layout().column(c);
            const QString t = WglrGrid->textMatrix(r, c).trimmed();
            const bool empty = (l.NotAllowEmpty == 1 && t.isEmpty()) || (l.NotAllowEmpty == 2 && Val(t) == 0);
            if (empty) {
                frame_.ShowMsg(refusedLinePrefix(r - fixed + 1, LinePrefix::Row) + l.EmptyMessage, kMsgOk, kIconError,
                               this);
                WglrGrid->moveQuietly(r, c);
                WglrGrid->setFocus();
                return false;
            }
        }
        StepRelease s;
        s.stepId = stepIds_.value(r - fixed);
        s.key = {Label3->text().trimmed(), cell(r, "002"), Val(cell(r, "008"))};
        s.department = cell(r, "003");
        s.process = cell(r, "004");
        s.machine = cell(r, "009");
        s.unit = cell(r, "010");
        s.quantity = Val(cell(r, "011"));
        s.allowance = Val(cell(r, "012"));
        s.plannedStart = releaseDate(cell(r, "006"));
        s.plannedEnd = releaseDate(cell(r, "007"));
        steps << s;
        rows << r;
    }
    if (steps.isEmpty()) {
        frame_.ShowMsg(QStringLiteral("请选择后再下达!"), kMsgOk, kIconInformation, this);
        return false;
    }
    try {
        const ScheduleResult r = releaseSteps(frame_.connection(), steps);
        if (!r.ok() && !r.message.isEmpty()) {
            frame_.ShowMsg(r.message, kMsgOk, kIconError, this);
            WglrGrid->moveQuietly(rows.value(r.line - 1), begin);
            return false;
        }
        if (!r.ok()) {
            // Another workstation released the step (or the work order was unaudited) meanwhile.
            frame_.ShowMsg(refusedLinePrefix(rows.value(r.line - 1) - fixed + 1, LinePrefix::Row)
                               + QStringLiteral("该工序已下达或工单已弃审,请重新打开下达窗口!"),
                           kMsgOk, kIconError, this);
            WglrGrid->moveQuietly(rows.value(r.line - 1), begin);
            return false;
        }
    } catch (const DbError& e) {
        if (e.kind() == DbError::ValueTooLong) {
            frame_.ShowMsg(QStringLiteral("请检查录入数据是否超出允许范围!"), kMsgOk, kIconError, this);
        } else {
            frame_.ShowMsg(kSaveFailed, kMsgOk, kIconError, this);
        }
        return false;
    }
    released_ = true;
    frame_.ShowMsg(QStringLiteral("下达完成!"), kMsgOk, kIconInformation, this);
    return true;
}

}   // namespace qorv::millvale
