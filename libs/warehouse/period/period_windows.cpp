/*
 * Turns the buttons of four small windows into calls that close or reopen a month, rebuild current
 * stock or list the calendar, and reports each run in a message. The two tabs of the month window
 * share one year, period and warehouse code list, which refresh fills for the tab being shown, so
 * a run relies on the last refresh having been for the current tab. Both tidy windows go through
 * tidyCurrentStock, which catches the database error and words the result. The calendar is filled
 * once, at the end of its constructor.
 */
#include "libs/warehouse/period/period_windows.h"
#include "libs/warehouse/period/period_rows.h"
#include "libs/warehouse/close_tabs.h"

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/accountset/stock_options.h"
#include "common/documents/list/list_statements.h"
#include "common/documents/stock/month_close.h"
#include "database/procedures/warehouse_period.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace qorv::stockvale {

namespace {

// These two captions are also state: toggleAll reads the button's text to decide whether to select
// or to clear.
const QString allText = QStringLiteral("全选");
const QString noneText = QStringLiteral("全消");

// Tab 0 closes and any other index reopens, the same split that list(), periodLabel() and
// allButton() make.
MonthAction actionOf(int tab) { return tab == 0 ? MonthAction::Close : MonthAction::Reopen; }

// A tidy window's frame: its name and caption, a group box (returned, for the window's
// controls) above the keys 确定(&O), returned in `ok`, and `cancelText` at the right; the
// second closes the window.
QGroupBox* tidyFrame(QWidget& w, const QString& name, const QString& cancelText, QPushButton*& ok)
{
    w.setObjectName(name);
    w.setWindowTitle(QStringLiteral("整理现存量"));
    // The window deletes itself when closed, so it must be created with new and not used after
    // closing.
    w.setAttribute(Qt::WA_DeleteOnClose);
    auto* box = new QGroupBox(&w);
    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(box);
    // With okAccepts off, the caller connects the returned button to its own run. The group box is
    // returned without a layout, which the caller adds.
    ok = addOkCancelRow(w, *layout, {.cancelCaption = cancelText, .okAccepts = false}).ok;
    return box;
}

}   // namespace

KF_FrmCheck::KF_FrmCheck(LibraryFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame)
{
    setObjectName(QStringLiteral("KF_FrmCheck"));
    setWindowTitle(QStringLiteral("月末结帐  "));
    setAttribute(Qt::WA_DeleteOnClose);
    tabs_ = new QTabWidget(this);
    // Builds one tab and fills the member pointers passed by reference. The content callback sets
    // the list and the label, which refresh(0) below already uses.
    const auto makeTab = [&](const QString& caption, const QString& okCaption, QListWidget*& list, QLabel*& year,
                             QPushButton*& all, void (KF_FrmCheck::*run)()) {
        // The count before adding is the index of the new tab, kept by value for its select-all
        // button.
        const int tab = tabs_->count();
        all = addCloseTab(*this, *tabs_,
                          {.caption = caption,
                           .runCaption = okCaption,
                           .content =
                               [&](QWidget& page) {
                                   auto* box = new QGroupBox(QStringLiteral("会计期间"), &page);
                                   year = new QLabel(box);
                                   list = new QListWidget(box);
                                   list->setSelectionMode(QAbstractItemView::MultiSelection);
                                   auto* boxLayout = new QVBoxLayout(box);
                                   boxLayout->addWidget(year);
                                   boxLayout->addWidget(list);
                                   return box;
                               },
                           .run = [this, run] { (this->*run)(); },
                           .all = [this, tab] { toggleAll(tab); }})
                  .all;
    };
    // The order of these two calls fixes the indexes: close must be added first to become tab 0.
    makeTab(QStringLiteral("月末结帐  "), QStringLiteral("结帐"), closeList_, closeYear_, closeAll_,
            &KF_FrmCheck::runClose);
    makeTab(QStringLiteral("恢复结帐    "), QStringLiteral("恢复结帐"), reopenList_, reopenYear_, reopenAll_,
            &KF_FrmCheck::runReopen);
    const CloseProgress progress = addCloseProgress(*this, *tabs_);
    progress_ = progress.bar;
    progressText_ = progress.words;
    // The signal is connected only after the tabs are in, so adding them triggers no refresh and
    // the first tab is filled by hand.
    refresh(0);
    connect(tabs_, &QTabWidget::currentChanged, this, &KF_FrmCheck::refresh);
    resize(460, 340);
}

void KF_FrmCheck::refresh(int tab)
{
    // Refilling the list drops its selection, so the button must offer 全选 again.
    allButton(tab)->setText(allText);
    Connection& conn = frame_.connection();
    const ClosingPeriod p = monthClosingPeriod(conn, actionOf(tab));
    // No period that qualifies keeps the one shown last.
    if (p.found) {
        year_ = p.year;
        period_ = p.period;
    }
    // Year 2024 and period 3 show as 2024.3.
    periodLabel(tab)->setText(QStringLiteral("%1.%2").arg(year_).arg(period_));
    QListWidget* l = list(tab);
    l->clear();
    // Cleared and refilled together with the list, because runClose pairs code i with row i.
    codes_.clear();
    for (const ClosingWarehouse& w :
         monthClosingWarehouses(conn, frame_.login().OperatorCode, {year_, period_, true}, actionOf(tab))) {
        l->addItem(w.entry());
        codes_ << w.code;
    }
}

void KF_FrmCheck::toggleAll(int tab)
{
    // The direction comes from the caption, not from the rows: after picking every row by hand the
    // button still says 全选, and the next click selects them all again.
    QPushButton* b = allButton(tab);
    const bool select = b->text() == allText;
    QListWidget* l = list(tab);
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setSelected(select);
    b->setText(select ? noneText : allText);
}

void KF_FrmCheck::showProgress(int done, int total) { showCloseProgress(*progress_, *progressText_, done, total); }

// Serves both tabs: gathers the run from the current tab's list, refuses an empty choice, then
// closes or reopens and reports.
void KF_FrmCheck::runClose()
{
    const int tab = tabs_->currentIndex();
    QListWidget* l = list(tab);
    MonthRun run;
    run.operatorName = frame_.login().OperatorName.trimmed();
    run.period = {year_, period_, true};
    run.warehouses = codes_;
    // One flag for each row, in the order of the codes: with the second of three warehouses chosen
    // this gives false, true, false.
    for (int i = 0; i < l->count(); ++i)
        run.selected << l->item(i)->isSelected();
    run.progress = [this](int done, int total) { showProgress(done, total); };
    Connection& conn = frame_.connection();
    const bool closing = tab == 0;
    // Only a close sets these two options; a reopening leaves them at the defaults of MonthRun.
    if (closing) {
        run.checkUnaudited = frame_.stockOptions().KF_Check == 1;
        run.withMaterialReceipts = ReceiptByWarehouseOn(conn);
    }
    // An empty list also ends here, before the progress bar is started.
    if (!run.selected.contains(true)) {
        frame_.ShowMsg(nothingChosenText, kMsgOk, kIconError, this);
        return;
    }
    // The total counts every listed warehouse, not just the chosen ones.
    startCloseProgress(*progress_, int(run.warehouses.size()));
    const MonthOutcome r = closing ? closeMonth(conn, run) : reopenMonth(conn, run);
    frame_.ShowMsg(r.message, kMsgOk, r.ok() ? kIconInformation : kIconError, this);
    // Success can change the period and the warehouses on offer, so the tab is read again; after a
    // failure the selection stays for another try.
    if (r.ok())
        refresh(tab);
    // Reached after success and failure alike, so the progress display doesn't outlast the run.
    progressText_->clear();
    progress_->hide();
}

// The current tab decides the action, not this method: called while tab 0 is shown, it closes.
void KF_FrmCheck::runReopen() { runClose(); }

bool tidyCurrentStock(LibraryFrame& frame, const QString& whCode, QWidget* parent)
{
    try {
        // No transaction is opened here, so undoing a failed rebuild rests with
        // rebuildCurrentStock. Only a DbError becomes a message and false.
        rebuildCurrentStock(frame.connection(), whCode);
    } catch (const DbError&) {
        frame.ShowMsg(QStringLiteral("整理现存量失败,程序自动恢复整理前状态!"), kMsgOk, kIconError, parent);
        return false;
    }
    frame.ShowMsg(QStringLiteral("现存量整理完毕!"), kMsgOk, kIconInformation, parent);
    return true;
}

KF_ModifyNowQuan::KF_ModifyNowQuan(LibraryFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame)
{
    QPushButton* ok = nullptr;
    QGroupBox* box = tidyFrame(*this, QStringLiteral("KF_ModifyNowQuan"), QStringLiteral("退出(&Q)"), ok);
    connect(ok, &QPushButton::clicked, this, &KF_ModifyNowQuan::runTidy);
    question_ = new QLabel(QStringLiteral("是否开始整理现存量？"), box);
    working_ = new QLabel(QStringLiteral("系统正在组织数据,请稍后..."), box);
    working_->hide();
    byWarehouse_ = new QCheckBox(QStringLiteral("按仓库整理"), box);
    warehouses_ = new QComboBox(box);
    // The blank first entry stands for no choice; runTidy trims it and refuses to start.
    warehouses_->addItem(QStringLiteral(" "));
    for (const auto& [code, name] : operatorWarehouses(frame.connection(), frame.login().OperatorCode))
        warehouses_->addItem(code + QLatin1Char('-') + name);
    warehouses_->setEnabled(false);
    // Ticking the box opens the drop-down at once. Unticking only disables it: the chosen entry
    // stays, but runTidy ignores it.
    connect(byWarehouse_, &QCheckBox::toggled, this, [this](bool on) {
        warehouses_->setEnabled(on);
        if (on) {
            warehouses_->setFocus();
            warehouses_->showPopup();
        }
    });
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(question_);
    boxLayout->addWidget(working_);
    boxLayout->addWidget(byWarehouse_);
    boxLayout->addWidget(warehouses_);
}

bool KF_ModifyNowQuan::runTidy()
{
    // Stays empty unless the box is ticked, and an empty code means every warehouse.
    QString code;
    if (byWarehouse_->isChecked()) {
        if (warehouses_->currentText().trimmed().isEmpty()) {
            frame_.ShowMsg(QStringLiteral("按仓库整理现存量,仓库不能为空!"), kMsgOk, kIconInformation, this);
            warehouses_->setFocus();
            return false;
        }
        // Takes the part before the first dash: 01-Main gives 01. A dash in the name does no harm,
        // but a code must not contain one.
        code = warehouses_->currentText().section(QLatin1Char('-'), 0, 0);
    }
    question_->hide();
    working_->setText(QStringLiteral("正在整理现存量,请稍后..."));
    working_->show();
    // The rebuild keeps this thread busy, so the window must be painted now for the working text
    // to appear.
    repaint();
    const bool done = tidyCurrentStock(frame_, code, this);
    // The question returns after a failure too, ready for another run.
    question_->show();
    working_->hide();
    return done;
}

KF_FrmModiNowQuan::KF_FrmModiNowQuan(LibraryFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame)
{
    QPushButton* ok = nullptr;
    QGroupBox* box = tidyFrame(*this, QStringLiteral("KF_FrmModiNowQuan"), QStringLiteral("取消(&C)"), ok);
    // Closes whatever the result, since the message has been shown by then; close() must stay last
    // because it sets off the window's deletion.
    connect(ok, &QPushButton::clicked, this, [this] {
        runTidy();
        close();
    });
    (new QVBoxLayout(box))->addWidget(new QLabel(QStringLiteral("请确认要进行整理现存量操作？"), box));
}

bool KF_FrmModiNowQuan::runTidy() { return tidyCurrentStock(frame_, QString(), this); }

KF_FrmKjrlb::KF_FrmKjrlb(LibraryFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame)
{
    setObjectName(QStringLiteral("KF_FrmKjrlb"));
    setWindowTitle(QStringLiteral("会计日历表"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* title = new QLabel(QStringLiteral("当前会计年度:"), this);
    Lbl_labText = new QLabel(this);
    // The grid is a member, not a heap object: it is destroyed before the QWidget base and leaves
    // its parent's child list then, so Qt doesn't delete it a second time.
    vsFlx_Grid.setParent(this);
    vsFlx_Grid.loadLayout(frame, QStringLiteral("kf_KJRLB"));
    auto* quit = new QPushButton(QStringLiteral("退出(&C)"), this);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    auto* head = new QHBoxLayout;
    head->addWidget(title);
    head->addWidget(Lbl_labText);
    head->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(&vsFlx_Grid);
    layout->addWidget(quit, 0, Qt::AlignRight);
    resize(420, 380);
    // Comes last because it needs the label and the heading rows and columns of the loaded layout.
    FillCalendar();
}

QString KF_FrmKjrlb::yearText() const { return Lbl_labText->text(); }

// The periods of the login year under the layout's heading rows, by their layout columns.
void KF_FrmKjrlb::FillCalendar()
{
    const int year = frame_.login().AccYear;
    Lbl_labText->setText(QStringLiteral("%1年").arg(year));
    LayoutGrid& g = vsFlx_Grid;
    const int fixed = g.fixedRows();
    // Cutting back to the heading rows first drops old data. With 1 heading row and 12 periods the
    // grid then grows to 13 rows, and the data fills rows 1 to 12.
    g.setRows(fixed);
    const RecordSet rs = yearPeriods(frame_.connection(), year);
    g.setRows(fixed + rs.count());
    const int height = int(std::lround(g.layout().settings.DataRowHeight));
    int row = fixed;
    for (const Row& r : rs) {
        // A height that rounds to 0 or less leaves the grid's own row height in place.
        if (height > 0)
            g.setRowHeight(row, height);
        // Two spaces follow the trimmed period, so code that compares this cell must trim it.
        g.setTextMatrix(row, g.findColumn(QStringLiteral("001")), r.string("Period").trimmed() + QStringLiteral("  "));
        g.setTextMatrix(row, g.findColumn(QStringLiteral("002")),
                        r.date("qsrq").toString(QStringLiteral("yyyy-MM-dd")));
        g.setTextMatrix(row, g.findColumn(QStringLiteral("003")),
                        r.date("zzrq").toString(QStringLiteral("yyyy-MM-dd")));
        // A period whose Kfjzbz is not set gets an empty cell.
        g.setTextMatrix(row, g.findColumn(QStringLiteral("004")), r.toBool("Kfjzbz") ? QStringLiteral("√") : QString());
        ++row;
    }
}

}   // namespace qorv::stockvale
