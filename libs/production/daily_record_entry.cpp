#include "libs/production/daily_record_entry.h"
#include "libs/production/production_rows.h"
#include "libs/production/scgl_public.h"
#include "common/documents/values/line_prefix.h"

#include "common/forms/celledit/cell_editor_grid.h"
#include "common/forms/controls/tool_keys.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/accountset/code_names.h"
#include "platform/compat/text_routines.h"
#include "common/forms/list/number_text.h"
#include "common/forms/pick/pickers.h"
#include "common/documents/schedule/daily_record.h"
#include "platform/db/column_range.h"
#include "common/windows/workorder/order_picker.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/grid.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace qorv::millvale {

namespace {

const QString kMark = QStringLiteral("\u221A");
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

// The number of a cell: its trimmed text read as a leading number, 0 for none.
double number(const QString& text) { return Val(text.trimmed()); }

}   // namespace

FrmDayRepot::FrmDayRepot(LibraryFrame& frame, QWidget* parent) : GridEntryDialog(parent), frame_(frame)
{
    setObjectName(QStringLiteral("FrmDayRepot"));
    setWindowTitle(QStringLiteral("生产日报"));
    buildWindow();
    LrText[2]->setText(TextAfterLastDot(frame_.login().OperatorName));
    LrText[5]->setText(QDate::currentDate().toString(kDayFormat));
    Lab_OperStatus->setText(QStringLiteral("2"));
    resize(1000, 560);
}

FrmDayRepot::~FrmDayRepot() = default;

void FrmDayRepot::buildWindow()
{
    auto* main = new QVBoxLayout(this);
    Tlb_Action = new QToolBar(this);
    Tlb_Action->setObjectName(QStringLiteral("Tlb_Action"));
    addToolKeys(Tlb_Action, {kAddLineKey, kDeleteLineKey, kSaveKey, {"fh", "退出"}}, this,
                [this](const QString& name) { runKey(name); });
    main->setMenuBar(Tlb_Action);

    // Three rows of two boxes: work order and workers, customer and date, item and recorder.
    auto* header = new QGridLayout;
    const char* labels[] = {"工单号：", "生产人员：", "记 录 人：", "印件名称：", "客户名称：", "生产日期："};
    const int place[6][2] = {{0, 0}, {0, 1}, {2, 1}, {2, 0}, {1, 0}, {1, 1}};
    for (int i = 0; i < 6; ++i) {
        LrText[i] = new QLineEdit(this);
        LrText[i]->setObjectName(QStringLiteral("LrText%1").arg(i));
        // The workers and the date come through their buttons, the work order through its
        // button or typed (Enter or Tab fills its lines); the rest only shows.
        LrText[i]->setReadOnly(i != 0);
        auto* cell = new QHBoxLayout;
        cell->addWidget(new QLabel(QString::fromUtf8(labels[i]), this));
        cell->addWidget(LrText[i], 1);
        if (i == 0 || i == 1 || i == 5) {
            auto* b = new QPushButton(QStringLiteral("..."), this);
            b->setAutoDefault(false);
            b->setFixedWidth(28);
            cell->addWidget(b);
            (i == 0 ? Kvcommandd : i == 1 ? Kvcommand1 : Command1) = b;
        }
        header->addLayout(cell, place[i][0], place[i][1]);
    }
    Kvcommandd->setObjectName(QStringLiteral("Kvcommandd"));
    Kvcommand1->setObjectName(QStringLiteral("Kvcommand1"));
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Kvcommandd, &QPushButton::clicked, this, &FrmDayRepot::PickWorkOrder);
    connect(LrText[0], &QLineEdit::returnPressed, this, [this] {
        if (!LrText[0]->text().trimmed().isEmpty())
            FillFromWorkOrder();
    });
    // Tab (or a click elsewhere) out of a number typed since the last fill fills the lines as
    // Enter does; leaving the box with the number the lines came from changes nothing.
    connect(LrText[0], &QLineEdit::editingFinished, this, [this] {
        const QString typed = LrText[0]->text().trimmed();
        if (!typed.isEmpty() && typed != filledWorkOrder_)
            FillFromWorkOrder();
    });
    connect(Kvcommand1, &QPushButton::clicked, this, &FrmDayRepot::PickWorkers);
    connect(Command1, &QPushButton::clicked, this, &FrmDayRepot::PickDate);
    main->addLayout(header);

    Lst_Check = new QListWidget(this);
    Lst_Check->setObjectName(QStringLiteral("Lst_Check"));
    Lst_Check->setVisible(false);
    Lab_OperStatus = new QLabel(this);
    Lab_OperStatus->setObjectName(QStringLiteral("Lab_OperStatus"));
    Lab_OperStatus->setVisible(false);

    WglrGrid = new CellEditorGrid(frame_, this);
    WglrGrid->setObjectName(QStringLiteral("WglrGrid"));
    WglrGrid->options.saveAfterCommit = false;
    WglrGrid->hooks.saveRow = [](int) { return true; };   // the lines are written by "保存" alone
    WglrGrid->hooks.rowEditable = [this](int) { return Lab_OperStatus->text().trimmed() != QLatin1String("1"); };
    WglrGrid->hooks.checkLeftCell = [this](int row, int col) { return CheckLineCell(row, col); };
    WglrGrid->hooks.lookup = [this](int row, int col, const QString& typed, QString& code, QString& name) {
        return lookupCell(row, col, typed, code, name);
    };
    WglrGrid->load(QStringLiteral("scgl_scrb"));
    WglrGrid->setColDisplayNames(WglrGrid->findColumn(QStringLiteral("003")), departmentNames(frame_.connection()));
    WglrGrid->setRows(WglrGrid->fixedRows());
    connect(WglrGrid, &Grid::dblClick, this, [this] {
        if (WglrGrid->col() == WglrGrid->findColumn(QStringLiteral("001")))
            toggleMark(WglrGrid->row());
    });
    main->addWidget(WglrGrid, 1);
    // A line is marked by a double click on its mark cell, and only marked lines are saved:
    // said under the grid, where the clerk looks for it.
    Lab_MarkHint = new QLabel(QStringLiteral("双击“选择”格标记(√)或取消一行;只保存标记了的行。"), this);
    Lab_MarkHint->setObjectName(QStringLiteral("Lab_MarkHint"));
    main->addWidget(Lab_MarkHint);
}

QAction* FrmDayRepot::key(const QString& name) const { return Tlb_Action->findChild<QAction*>(name); }

void FrmDayRepot::runKey(const QString& name)
{
    if (name == QLatin1String("zh")) {
        AddLine();
    } else if (name == QLatin1String("sh")) {
        DeleteLine();
    } else if (name == QLatin1String("bc")) {
        if (WglrGrid->commitEditor())
            SaveDailyRecords();
    } else if (name == QLatin1String("fh")) {
        close();
    }
}

QString FrmDayRepot::cell(int row, const char* key) const
{
    const int c = WglrGrid->findColumn(QString::fromLatin1(key));
    return c < 0 || row < 0 || row >= WglrGrid->rows() ? QString() : WglrGrid->textMatrix(row, c).trimmed();
}

void FrmDayRepot::setCell(int row, const char* key, const QString& text)
{
    if (const int c = WglrGrid->findColumn(QString::fromLatin1(key)); c >= 0)
        WglrGrid->setTextMatrix(row, c, text);
}

void FrmDayRepot::toggleMark(int row)
{
    if (row < WglrGrid->fixedRows() || row >= WglrGrid->rows())
        return;
    setCell(row, "001", cell(row, "001") == kMark ? QString() : kMark);
}

QStringList FrmDayRepot::workers() const
{
    QStringList names;
    for (int i = 0; i < Lst_Check->count(); ++i)
        names << Lst_Check->item(i)->text();
    return names;
}

void FrmDayRepot::PickWorkOrder()
{
    if (const std::optional<OrderPick> pick = ShowWorkOrderPickList(frame_, this))
        LrText[0]->setText(pick->number);
    LrText[0]->setFocus();
    // Also after a cancelled pick: the lines are read again from the number the box holds.
    if (!LrText[0]->text().trimmed().isEmpty())
        FillFromWorkOrder();
}

void FrmDayRepot::PickWorkers()
{
    if (const std::optional<StaffPick> pick = PickStaff(frame_, this)) {
        Lst_Check->clear();
        Lst_Check->addItems(pick->names);
        Lst_Check->selectAll();
        LrText[1]->setText(pick->joined());
    }
    LrText[1]->setFocus();
}

void FrmDayRepot::PickDate()
{
    ShowProductionHelp(frame_, 1, QString(), LrText[5]->text().trimmed(), this);
    if (!frame_.handOver().code.isEmpty())
        LrText[5]->setText(frame_.handOver().code);
    LrText[5]->setFocus();
}

void FrmDayRepot::FillFromWorkOrder()
{
    Connection& conn = frame_.connection();
    filledWorkOrder_ = LrText[0]->text().trimmed();
    const RecordSet rs = auditedWorkOrderSteps(conn, LrText[0]->text());
    if (rs.isEmpty())
        return;
    CellEditorGrid& g = *WglrGrid;
    g.runQuietly([&] {
        g.setRows(g.fixedRows() + rs.count());
        LrText[3]->setText(rs.first().string(QStringLiteral("yjmc")).trimmed());
        LrText[4]->setText(rs.first().string(QStringLiteral("khmc")).trimmed());
        const int height = int(g.layout().settings.DataRowHeight);
        int row = g.fixedRows();
        for (const Row& r : rs) {
            const QString step = r.string(QStringLiteral("gxmc")).trimmed();
            setCell(row, "002", r.string(QStringLiteral("bjname")).trimmed());
            setCell(row, "003", r.string(QStringLiteral("jgbm")).trimmed());
            setCell(row, "004", step);
            setCell(row, "006", processUnit(conn, step));
            setCell(row, "012", QStringLiteral("1"));
            setCell(row, "011", shortestNumberText(processPrice(conn, step)));
            if (height > 0)
                g.setRowHeight(row, height);
            ++row;
        }
    });
}

void FrmDayRepot::AddLine()
{
    CellEditorGrid& g = *WglrGrid;
    const int last = g.rows() - 1;
    if (g.rows() >= 2 && last >= g.fixedRows() && cell(last, "002").isEmpty() && cell(last, "004").isEmpty()
        && cell(last, "006").isEmpty())
        return;
    g.runQuietly([&] {
        g.setRows(g.rows() + 1);
        const int row = g.rows() - 1;
        if (const int height = int(g.layout().settings.DataRowHeight); height > 0)
            g.setRowHeight(row, height);
        setCell(row, "012", QStringLiteral("1"));
    });
}

void FrmDayRepot::DeleteLine()
{
    CellEditorGrid& g = *WglrGrid;
    const int row = g.row();
    if (row < g.fixedRows() || row >= g.rows())
        return;
    const auto paint = [&](const QColor& colour) {
        for (int c = 0; c < g.cols(); ++c)
            g.setCellBackColor(row, c, colour);
    };
    paint(QColor(255, 0, 0));
    if (frame_.ShowMsg(QStringLiteral("确定删除此行?"), kMsgYesNo, kIconQuestion, this) == kAnswerYes)
        g.runQuietly([&] { g.removeItem(row); });
    else
        paint(QColor(255, 255, 255));
}

// Two lines of the same part and step.
bool FrmDayRepot::partStepTwice(int row) const
{
    for (int r = WglrGrid->fixedRows(); r < WglrGrid->rows(); ++r)
        if (r != row && cell(r, "002") == cell(row, "002") && cell(r, "004") == cell(row, "004"))
            return true;
    return false;
}

bool FrmDayRepot::CheckLineCell(int row, int col)
{
    CellEditorGrid& g = *WglrGrid;
    if (row < g.fixedRows() || row >= g.rows() || col < 0)
        return true;
    const QString text = g.textMatrix(row, col).trimmed();
    const QString key = g.layout().column(col).ColIndex;
    if (text.isEmpty())
        return true;
    Connection& conn = frame_.connection();
    const QString workOrder = LrText[0]->text().trimmed();
    QString failure;
    if (key == QLatin1String("002")) {
        if (!workOrderHasPart(conn, workOrder, text))
            failure = QStringLiteral("此部件不存在!");
        else if (partStepTwice(row))
            failure = QStringLiteral("相同工序不能在同一部件中,请重选择!");
    } else if (key == QLatin1String("003")) {
        if (!departmentNamed(conn, text))
            failure = QStringLiteral("此加工部门不存在!");
    } else if (key == QLatin1String("004")) {
        // The line takes the process's department as the process keeps it, by its code, as a
        // line filled from the work order takes the step's (the grid shows the code's name).
        const RecordSet rs = processNamed(conn, text);
        if (rs.isEmpty()) {
            failure = QStringLiteral("此工序不存在!");
        } else if (partStepTwice(row)) {
            failure = QStringLiteral("同一部件不能重录入相同工序,请重选择!");
        } else {
            const Row& p = rs.first();
            setCell(row, "006", p.string(QStringLiteral("ProcessMetering")).trimmed());
            setCell(row, "011",
                    p.isNull(QStringLiteral("ProcessPrice"))
                        ? QString()
                        : shortestNumberText(Val(p.string(QStringLiteral("ProcessPrice")))));
            setCell(row, "003", p.string(QStringLiteral("ProcessSsbm")).trimmed());
        }
    } else if (key == QLatin1String("005")) {
        const double planned = plannedStepQuantity(conn, workOrder, cell(row, "002"), cell(row, "004"));
        const double recorded = recordedStepQuantity(conn, workOrder, cell(row, "002"), cell(row, "004"));
        const double typed = number(text);
        // Only a warning: the quantity stays.
        if (typed + recorded > planned)
            frame_.ShowMsg(
                QStringLiteral("此工序总数量为:%1,已记录数量为:%2,再记录数量为:%3就超过总数量!")
                    .arg(shortestNumberText(planned), shortestNumberText(recorded), shortestNumberText(typed)),
                kMsgOk, kIconError, this);
    } else if (key == QLatin1String("006")) {
        if (!unitNamed(conn, text))
            failure = QStringLiteral("此计量单位不存在!");
    } else if (key == QLatin1String("009")) {
        if (!processStored(conn, text))
            failure = QStringLiteral("此加班不存在!");
    }
    if (failure.isEmpty())
        return true;
    frame_.ShowMsg(failure, kMsgOk, kIconError, this);
    return false;
}

bool FrmDayRepot::lookupCell(int, int col, const QString& typed, QString& code, QString& name)
{
    const LayoutColumn& lc = WglrGrid->layout().column(col);
    // The part picker lists the parts of the work order in the header box now.
    if (lc.HelpType == 2)
        millvaleState().PartPickerWorkOrder = LrText[0]->text();
    ShowProductionHelp(frame_, lc.HelpType, lc.HelpCode, typed, this);
    code = frame_.handOver().code;
    name = frame_.handOver().name;
    return !code.isEmpty();
}

DailyRecord FrmDayRepot::record() const
{
    DailyRecord r;
    r.workOrder = LrText[0]->text().trimmed();
    r.item = LrText[3]->text().trimmed();
    r.customer = LrText[4]->text().trimmed();
    r.recorder = TextAfterLastDot(frame_.login().OperatorName);
    r.productionDate = QDate::fromString(LrText[5]->text().trimmed().left(10), kDayFormat);
    r.entryDate = QDate::currentDate();
    r.workers = workers();
    for (int row = WglrGrid->fixedRows(); row < WglrGrid->rows(); ++row) {
        if (cell(row, "001") != kMark)
            continue;
        WorkLine l;
        l.part = cell(row, "002");
        l.department = cell(row, "003");
        l.step = cell(row, "004");
        l.quantity = number(cell(row, "005"));
        l.unit = cell(row, "006");
        l.hours = number(cell(row, "008"));
        l.overtimeItem = cell(row, "009");
        l.overtimeHours = number(cell(row, "010"));
        l.price = number(cell(row, "011"));
        l.coefficient = number(cell(row, "012"));
        r.lines << l;
    }
    return r;
}

namespace {

// What a record holds, for telling a save of the same record again from a new one.
QString recordPrint(const DailyRecord& r)
{
    QStringList parts {r.workOrder,
                       r.item,
                       r.customer,
                       r.recorder,
                       r.productionDate.toString(kDayFormat),
                       r.entryDate.toString(kDayFormat),
                       r.workers.join(QLatin1Char('\x1f'))};
    for (const WorkLine& l : r.lines)
        parts << l.part << l.department << l.step << l.unit << l.overtimeItem << QString::number(l.quantity, 'g', 17)
              << QString::number(l.hours, 'g', 17) << QString::number(l.overtimeHours, 'g', 17)
              << QString::number(l.price, 'g', 17) << QString::number(l.coefficient, 'g', 17);
    return parts.join(QLatin1Char('\x1e'));
}

}   // namespace

bool FrmDayRepot::SaveDailyRecords()
{
    CellEditorGrid& g = *WglrGrid;
    const auto refuse = [&](const QString& text) {
        frame_.ShowMsg(text, kMsgOk, kIconError, this);
        return false;
    };
    if (LrText[0]->text().trimmed().isEmpty())
        return refuse(QStringLiteral("请选择工单号!"));
    if (LrText[1]->text().trimmed().isEmpty())
        return refuse(QStringLiteral("请选择生产人员!"));
    const int fixed = g.fixedRows(), begin = std::max(g.beginCol(), 0);
    for (int r = fixed; r < g.rows(); ++r) {
        for (int c = begin; c < g.cols(); ++c) {
            const LayoutColumn& l = g.layout().column(c);
            const QString t = g.textMatrix(r, c).trimmed();
            if ((l.NotAllowEmpty == 1 && t.isEmpty()) || (l.NotAllowEmpty == 2 && number(t) == 0)) {
                refuse(refusedLinePrefix(r - fixed + 1, LinePrefix::SpacedEntry) + l.EmptyMessage);
                g.moveQuietly(r, c);
                g.setFocus();
                return false;
            }
        }
    }
    Connection& conn = frame_.connection();
    for (int r = fixed; r < g.rows(); ++r)
        if (cell(r, "001") == kMark && !unitNamed(conn, cell(r, "006")))
            return refuse(QStringLiteral("第%1行所选计量单位不存在!").arg(r));

    DailyRecord rec = record();
    // The same record as the last one saved or tried keeps its identity, so that it is not
    // written twice; anything changed makes a new record.
    const QString print = recordPrint(rec);
    if (saveId_.isEmpty() || print != savedPrint_) {
        saveId_ = newDailyRecordId();
        savedPrint_ = print;
    }
    rec.saveId = saveId_;
    try {
        const DailySaveResult s = saveDailyRecord(conn, rec);
        switch (s.kind) {
        case DailySaveResult::Done:
            frame_.ShowMsg(QStringLiteral("数据保存完毕!"), kMsgOk, kIconInformation, this);
            return true;
        case DailySaveResult::Already:
            frame_.ShowMsg(QStringLiteral("此生产日报已经保存,不能重复保存!"), kMsgOk, kIconInformation, this);
            return false;
        case DailySaveResult::Refused:
            switch (s.why) {
            case DailyRefusal::NothingToSave:
                frame_.ShowMsg(QStringLiteral("请录入数据后保存!"), kMsgOk, kIconInformation, this);
                return false;
            case DailyRefusal::NotAudited: return refuse(QStringLiteral("该工单未审核或已被删除,不能保存!"));
            case DailyRefusal::Unwritable: return refuse(s.message);
            }
            return false;
        case DailySaveResult::Missing:
        case DailySaveResult::Failed: return refuse(s.message);   // a save answers neither
        }
    } catch (const DbError& e) {
        // A value its column cannot take, or a sum (the labour cost) beyond its column's range.
        if (e.kind() == DbError::ValueTooLong || isOutOfRange(e)) {
            refuse(QStringLiteral("请检查录入数据是否超出允许范围!"));
            for (int r = fixed; r < g.rows(); ++r)
                if (cell(r, "001") == kMark) {
                    g.moveQuietly(r, begin);
                    break;
                }
            g.setFocus();
            return false;
        }
        return refuse(QStringLiteral("保存出现异常,程序自动恢复保存前状态!"));
    }
    return false;
}

}   // namespace qorv::millvale
