/*
 * Lists the released steps for the workshop, sets up the query dialog of that list, and starts,
 * finishes or undoes steps. An action checks its right, takes the step keys from the grid's texts
 * and passes them to the schedule's functions through changeSchedule, which shows a refusal or
 * database error itself. The states shown in the grid serve for early refusals, while the schedule
 * answers with the stored state when it refuses. After a success, start and finish patch the
 * affected rows in place; undo reloads the list whatever the outcome.
 */
#include "libs/production/workshop.h"

#include "common/forms/controls/completed_quantity.h"
#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "common/forms/list/number_text.h"
#include "common/documents/schedule/production_schedule.h"
#include "libs/production/production_plan.h"
#include "libs/production/scgl_public.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QDateTimeEdit>
#include <QLabel>

namespace qorv::millvale {

namespace {

using namespace list_shorthand;

// What the workshop is told when the stored state of a step is not the one its row shows.
QString refusalEnding(StepAction action, int stored)
{
    // The texts begin with "]" because they close the bracket that rowLabel leaves open. The pairs
    // of action and state with their own wording are tested first; a start refused on a finished
    // step, for example, never reaches the general endings below.
    if (action == StepAction::Start && stored == DeptStarted)
        return QStringLiteral("] 正在加工中,不能重复开工!");
    if ((action == StepAction::Start) && stored == DeptFinished)
        return QStringLiteral("] 加工完成,不能再开工!");
    if (action == StepAction::Finish && stored == DeptFinished)
        return QStringLiteral("] 加工完成,不需要再完成!");
    // A negative state stands for a step whose release was withdrawn by another user.
    if (stored < 0)
        return QStringLiteral("] 已被其他用户撤销下达,请刷新后再操作!");
    return QStringLiteral("] 已被其他用户改变状态,请刷新后再操作!");
}

// Runs a change of the schedule on the frame's connection. A refusal is said with `label`, the
// label of the grid row the refused line (from 1) stands in, a database error by its text. The
// result when the change was made; none after the message.
std::optional<ScheduleResult> changeSchedule(LibraryFrame& frame, QWidget* parent, StepAction action,
                                             const std::function<QString(int line)>& label,
                                             const std::function<ScheduleResult(Connection&)>& change)
{
    // A refusal and a DbError both end in a message and an empty result, so callers just return
    // without a second message. Other exceptions pass through.
    try {
        const ScheduleResult r = change(frame.connection());
        if (r.ok())
            return r;
        frame.ShowMsg(label(r.line) + refusalEnding(action, r.storedState), kMsgOk, kIconError, parent);
    } catch (const DbError& e) {
        frame.ShowMsg(e.text(), kMsgOk, kIconError, parent);
    }
    return std::nullopt;
}

}   // namespace

DocumentListOptions workshopListOptions()
{
    DocumentListOptions o = documentListOptions({"生产车间", "scgl_bmxs", "", "scgl_v_scbmdd", "ID", "scjhsx, ID"});
    o.printTitle = QStringLiteral("生 产 信 息 单");
    o.maxRows = 10000;
    // Steps with wcFlag 0 are the ones releasableSteps still offers for release, so a step is in
    // one of the two lists at most.
    o.baseCondition = QStringLiteral("wcFlag > 0");
    o.departmentCodes = {QStringLiteral("003")};
    // The start time a start writes and the finish time a finish writes.
    o.pickerCaption = QStringLiteral("开工 或 完成 日期选择");
    const auto minute = [](const QVariant& v) { return stepTimeText(v); };
    // The methods below find their cells by these codes: 001, 002 and 009 make the step key, 007
    // completes the label, 005 is parsed back as the planned end and 006 is turned back into a
    // state. A changed code or text form must be changed there too.
    o.cells = {{"001", "scdh"},
               {"012", "yjmc"},
               {"013", "khmc"},
               {"002", "bjmc"},
               {"003", "bm"},
               ListCell::custom("004", "ksrq", minute),
               ListCell::custom("005", "jsrq", minute),
               ListCell::custom("016", "kgDate", minute),
               ListCell::custom("017", "wcDate", minute),
               ListCell::custom("006", "isEnd", [](const QVariant& v) { return workshopStateWord(stateNumber(v)); }),
               ListCell::custom("014", "ifJJ", urgentMark),
               {"007", "gxmc"},
               {"008", "jgdev"},
               {"009", "gxh", CK::Number},
               {"010", "jgsl", CK::Number},
               {"021", "fhs", CK::Number},
               {"011", "dww"},
               {"015", "scjhsx", CK::Number},
               {"018", "kgr"},
               {"019", "wcr"},
               {"022", "gyyq"},
               {"023", "kdrq", CK::Date},
               {"024", "jhrq", CK::Date},
               {"025", "wcsl", CK::NumberNotZero}};
    o.colourFields = {QStringLiteral("isEnd"), QStringLiteral("ifJJ")};
    o.cellColours = [](const Row& r, QList<QPair<QString, QColor>>& cells) {
        cells.append({QStringLiteral("006"), workshopStateColour(stateNumber(r.value(QStringLiteral("isEnd"))))});
        if (!urgentMark(r.value(QStringLiteral("ifJJ"))).isEmpty())
            cells.append({QStringLiteral("014"), QColor(255, 224, 192)});
    };
    o.tickCode = QStringLiteral("020");
    o.totalRow = TotalRow::Layout;
    o.documentActions = false;
    // Wraps a member function as a list action. The cast is unchecked, so these options may only
    // be given to a Gy_Department, as its constructor does.
    const auto own = [](void (Gy_Department::*action)()) {
        return [action](DocumentListWindow& list) { (static_cast<Gy_Department&>(list).*action)(); };
    };
    o.extraKeys = {{QStringLiteral("zj"), QStringLiteral("开工"), QStringLiteral("点击或按F5增加记录"),
                    own(&Gy_Department::StartTickedSteps), Qt::Key_F5},
                   {QStringLiteral("xg"), QStringLiteral("完成"), QStringLiteral("点击或按F3修改记录"),
                    own(&Gy_Department::FinishCurrentStep), Qt::Key_F3},
                   {QStringLiteral("hf"), QStringLiteral("恢复"), QStringLiteral("点击或按Ctrl+D删除当前记录"),
                    own(&Gy_Department::UndoTickedSteps), Qt::Key_D, Qt::ControlModifier},
                   {QStringLiteral("sx"), QStringLiteral("刷新"), QString(),
                    [](DocumentListWindow& list) { list.requestReload(); }}};
    // The steps' own keys first, then the query, the column settings and help.
    // No tip on 查询.
    o.keyTips = {{QStringLiteral("bx"), QStringLiteral("分配部门")}, {QStringLiteral("cx"), QString()}};
    o.toolbarKeys = {QStringLiteral("ymsz"), QStringLiteral("dy"), QStringLiteral("yl"), QStringLiteral("zj"),
                     QStringLiteral("xg"),   QStringLiteral("hf"), QStringLiteral("cx"), QStringLiteral("sx"),
                     QStringLiteral("bx"),   QStringLiteral("bz"), QStringLiteral("fh")};
    return o;
}

QueryDialogOptions workshopQueryOptions()
{
    QueryDialogOptions o = queryDialogOptions("查询条件", "frmCJCXTJ");
    o.shape = {.width = 5160, .height = 4800, .border = WindowBorder::Fixed};
    o.closeRows = true;   // its eight rows in the design's height
    // The number is the box's index, not its place: the second row is box 2 and the third is box
    // 1. Locks, ranges, conditions and the LrText names in the tab order all use the index.
    o.rows = {{"计划开始日期:", 0}, {"计划结束日期:", 2}, {"开单日期开始:", 1}, {"开单日期结束:", 3},
              {"工单号:", 4},       {"加工部门:", 5},     {"加工工序:", 7},     {"加工机器:", 6}};
    o.loginDateBoxes = {1};
    // The dates from the calendar only, the process from its lookup only.
    o.lockedBoxes = {0, 2, 1, 3, 7};
    // Both date ranges are guarded: the planned dates and the order dates.
    o.ranges = {{QueryRange::Text, 0, 2, QStringLiteral("日期范围应由小到大!")},
                {QueryRange::Text, 1, 3, QStringLiteral("日期范围应由小到大!")}};
    // "未加工" is the choice a new dialog starts with; "全清(&X)" keeps the state chosen;
    // the options stand left to right.
    o.groups = {{.caption = QStringLiteral("完成状态"),
                 .options = {queryOption(1, "全部"), queryOption(0, "未加工", "isEnd = 0"),
                             queryOption(2, "在加工", "isEnd = 1"), queryOption(3, "已完成", "isEnd = 2")},
                 .keptOnClear = true,
                 .initial = 0,
                 .across = true}};
    o.warehouses = WarehouseRestriction::None;
    // The planned dates test two columns, so a step must lie within the whole range: for day 1 to
    // day 10, a step planned from day 0 to day 5 is left out because its ksrq is too early. The
    // order dates both test kdrq.
    o.conditions = {{0, CT::Text, "ksrq", CO::AtLeast, CV::Date},
                    {2, CT::Text, "jsrq", CO::AtMost, CV::Date},
                    {1, CT::Text, "kdrq", CO::AtLeast, CV::Date},
                    {3, CT::Text, "kdrq", CO::AtMost, CV::Date},
                    {4, CT::Text, "scdh", CO::Contains},
                    {5, CT::Text, "bm", CO::Contains, CV::Text, {}, departmentCodesAndNames},
                    {7, CT::Text, "gxmc", CO::Equal},
                    {6, CT::Text, "jgdev", CO::Contains}};
    // Tab through the rows top to bottom, the options left to right, then 全清, 确定 and 取消 left
    // to right along the bottom; Enter moves on below 30, from the boxes and the options.
    o.tabThenKeys({"LrText0", "LrText2", "LrText1", "LrText3", "LrText4", "LrText5", "LrText7", "LrText6", "Opt_Check1",
                   "Opt_Check0", "Opt_Check2", "Opt_Check3"});
    return o;
}

frmCJCXTJ::frmCJCXTJ(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, workshopQueryOptions())
{
    setObjectName(QStringLiteral("frmCJCXTJ"));
}

Gy_Department::Gy_Department(LibraryFrame& frame) : DocumentListWindow(frame, workshopListOptions()), frame_(frame)
{
    setObjectName(QStringLiteral("Gy_Department"));
    Lab_Title->setText(QStringLiteral("生产信息"));
    connect(&CxbbGrid, &Grid::dblClick, this, [this] {
        if (isDataRow(CxbbGrid.row()))
            OpenWorkOrderViewer(frame_, cellText(CxbbGrid.row(), QStringLiteral("001")), this);
    });
    // A click passes on the number alone; OrderEntryMode keeps its value, unlike in the
    // frmGDSelecta list, which sets both.
    connect(&CxbbGrid, &Grid::click, this, [this] {
        if (isDataRow(CxbbGrid.row()))
            millvaleState().CurrentOrderNo = cellText(CxbbGrid.row(), QStringLiteral("001"));
    });
}

bool Gy_Department::right(const char* key)
{
    return frame_.CheckFunctionRight(QString::fromLatin1(key), frame_.login().OperatorCode, 1, true, true);
}

// The same short name goes to the schedule and into the grid, so a patched row shows the name that
// was passed on.
QString Gy_Department::operatorName() const { return TextAfterLastDot(frame_.login().OperatorName); }

QString Gy_Department::rowLabel(int row, bool finishQuestion) const
{
    // The bracket stays open for the caller's text to close. The four-argument arg() fills the
    // places in one pass, so a part name containing "%3" is not taken for a place mark.
    return QStringLiteral("[工单号：%1| 部件：%2%3%4")
        .arg(cellText(row, QStringLiteral("001")), cellText(row, QStringLiteral("002")),
             finishQuestion ? QStringLiteral("| 工序;：") : QStringLiteral("| 工序："),
             cellText(row, QStringLiteral("007")));
}

StepKey Gy_Department::stepKey(int row) const
{
    return {cellText(row, QStringLiteral("001")), cellText(row, QStringLiteral("002")),
            Val(cellText(row, QStringLiteral("009")))};
}

bool Gy_Department::lateConfirmed(int row, bool finish)
{
    // Only the days are compared: with a planned end on day 10 at 08:00, a picker at 17:00 that
    // day raises no question, but day 11 does. A planned end that is empty or unreadable counts as
    // not late.
    const QDateTime planned = stepDateTime(cellText(row, QStringLiteral("005")));
    if (!planned.isValid() || DTPicker1->dateTime().date() <= planned.date())
        return true;
    const QString text = finish ? rowLabel(row, true) + QStringLiteral("] 的完成日期大于计划结束日期。确认完成吗?")
                                : rowLabel(row) + QStringLiteral("] 的开工日期大于计划结束日期。确认开工吗?");
    return frame_.ShowMsg(text, kMsgOkCancel, kIconQuestion, this) == 1;
}

// Clearing the tick keeps a row that has been dealt with out of the next action on ticked rows.
void Gy_Department::showState(int row, int isEnd)
{
    if (const int c = column(QStringLiteral("006")); c >= 0) {
        CxbbGrid.setTextMatrix(row, c, workshopStateWord(isEnd));
        CxbbGrid.setCellBackColor(row, c, workshopStateColour(isEnd));
    }
    if (const int t = column(QStringLiteral("020")); t >= 0)
        CxbbGrid.setTextMatrix(row, t, QString());
}

void Gy_Department::StartTickedSteps()
{
    if (!right("scgl_kgqx"))
        return;
    // Comes before the grid is read, since the ticks, states and keys are all taken from its rows.
    finishLoad();
    QVector<int> rows;
    QVector<StepKey> keys;
    // Tells an empty selection from a loop that ended at a row the user has already been asked or
    // told about, so no second message follows.
    bool stopped = false;
    // The first refused or cancelled row ends the loop, but the rows accepted before it are still
    // started. With rows 2, 3 and 4 ticked and 3 already started, row 2 starts, 3 gives the
    // message and 4 is not looked at.
    for (int r : tickedRows()) {
        const QString state = cellText(r, QStringLiteral("006"));
        if (state == workshopStateWord(DeptStarted) || state == workshopStateWord(DeptFinished)) {
            frame_.ShowMsg(rowLabel(r) + refusalEnding(StepAction::Start, workshopStateOfWord(state)), kMsgOk,
                           kIconError, this);
            stopped = true;
            break;
        }
        if (!lateConfirmed(r, false)) {
            stopped = true;
            break;
        }
        // rows and keys grow together, so line n of a refusal is rows.at(n - 1).
        rows << r;
        keys << stepKey(r);
    }
    if (rows.isEmpty()) {
        if (!stopped)
            frame_.ShowMsg(QStringLiteral("请选择要开工的工单! "), kMsgOk, kIconInformation, this);
        return;
    }
    const QDateTime when = DTPicker1->dateTime();
    // The rows accepted are started together, each only from its stored state.
    const auto rowOfLine = [&](int line) { return rowLabel(rows.at(line - 1)); };
    if (!changeSchedule(frame_, this, StepAction::Start, rowOfLine,
                        [&](Connection& conn) { return startSteps(conn, keys, when, operatorName()); }))
        return;
    // Reached only after the change succeeded; after a refusal the grid keeps its texts and ticks.
    for (int r : rows) {
        showState(r, DeptStarted);
        CxbbGrid.setTextMatrix(r, column(QStringLiteral("016")), when.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        CxbbGrid.setTextMatrix(r, column(QStringLiteral("018")), operatorName());
    }
    frame_.ShowMsg(QStringLiteral("开工完毕! "), kMsgOk, kIconInformation, this);
}

void Gy_Department::FinishCurrentStep()
{
    if (!right("scgl_wcqx"))
        return;
    finishLoad();
    const int row = CxbbGrid.row();
    if (!isDataRow(row))
        return;
    // The proposal is jgsl plus fhs: 1000 and 50 propose 1050.
    const double proposed = Val(cellText(row, QStringLiteral("010"))) + Val(cellText(row, QStringLiteral("021")));
    // Stays empty when the dialog is cancelled, which keeps a cancel apart from an entered
    // quantity of 0.
    std::optional<double> quantity;
    CompletedQuantityDialog dialog(QStringLiteral("frmWCSL"), proposed, this);
    if (execModal(dialog) == QDialog::Accepted)
        quantity = dialog.quantity();
    if (!quantity)
        return;
    // Only a step shown as finished is turned away here; for one shown as not started, finishStep
    // decides.
    if (cellText(row, QStringLiteral("006")) == workshopStateWord(DeptFinished)) {
        frame_.ShowMsg(rowLabel(row) + refusalEnding(StepAction::Finish, DeptFinished), kMsgOk, kIconError, this);
        return;
    }
    if (!lateConfirmed(row, true))
        return;
    const QDateTime when = DTPicker1->dateTime();
    if (!changeSchedule(
            frame_, this, StepAction::Finish, [&](int) { return rowLabel(row); },
            [&](Connection& conn) { return finishStep(conn, stepKey(row), *quantity, when, operatorName()); }))
        return;
    showState(row, DeptFinished);
    CxbbGrid.setTextMatrix(row, column(QStringLiteral("025")), shortestNumberText(*quantity));
    CxbbGrid.setTextMatrix(row, column(QStringLiteral("017")), when.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    CxbbGrid.setTextMatrix(row, column(QStringLiteral("019")), operatorName());
}

void Gy_Department::UndoTickedSteps()
{
    if (!right("scgl_hfqx"))
        return;
    finishLoad();
    QVector<int> rows;
    QVector<StepKey> keys;
    QVector<int> shown;
    for (int r : tickedRows()) {
        // The state each row shows is handed to undoSteps beside its key, so the three lists must
        // stay in step; a skipped row enters none of them.
        const int s = workshopStateOfWord(cellText(r, QStringLiteral("006")));
        if (s < 0)
            continue;   // a row without a known state keeps its tick
        rows << r;
        keys << stepKey(r);
        shown << s;
    }
    int undone = 0;
    const auto rowOfLine = [&](int line) { return rowLabel(rows.at(line - 1)); };
    // refusalEnding has no wording of its own for UndoRelease, so a refusal reads as withdrawn or
    // changed by another user. With nothing ticked the call still runs, on empty lists.
    if (const auto r = changeSchedule(frame_, this, StepAction::UndoRelease, rowOfLine,
                                      [&](Connection& conn) { return undoSteps(conn, keys, shown); }))
        undone = r->changed;
    // Runs after a refusal or an error too, so the grid is read again before the user goes on; the
    // success message depends on the count reported as changed.
    requestReload();
    if (undone > 0)
        frame_.ShowMsg(QStringLiteral("恢复完毕! "), kMsgOk, kIconInformation, this);
}

}   // namespace qorv::millvale
