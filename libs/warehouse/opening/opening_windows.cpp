/*
 * Drives a warehouse's initialisation from three dialogs: closing or reopening opening periods,
 * setting the parameters, and declaring the initialisation complete. The dialogs gather ticks or a
 * confirmation and hand them to the stock document functions, whose outcome supplies the message
 * and decides what follows. In the closing window one kind number, 1 to close and 0 to reopen,
 * selects list, select-all button and action. Finishing and saving parameters both reload the
 * frame's stock options.
 */
#include "libs/warehouse/opening/opening_windows.h"
#include "libs/warehouse/close_tabs.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/controls/dialog_keys.h"
#include "common/forms/frame/section_dispatcher.h"
#include "common/documents/accountset/stock_options.h"
#include "common/documents/stock/opening_documents.h"
#include "database/procedures/opening_stock_procedures.h"
#include "platform/db/db_error.h"
#include "platform/compat/twips.h"
#include "platform/dialogs/dialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qorv::stockvale {

// ------------------------------------------------------------------ the opening close

KF_FrmStartEnd::KF_FrmStartEnd(LibraryFrame& frame, QWidget* parent) : QDialog(parent), frame_(frame)
{
    setObjectName(QStringLiteral("KF_FrmStartEnd"));
    setWindowTitle(QStringLiteral("期初结帐"));
    setAttribute(Qt::WA_DeleteOnClose);
    tabs_ = new QTabWidget(this);
    const struct
    {
        int kind;
        const char *tab, *run;
    } pages[] = {{1, "期初结帐  ", "结帐"}, {0, "恢复期初结帐  ", "恢复结帐"}};
    // The pages stand in tab order while lists_ and all_ are indexed by kind, so tab 0 belongs to
    // index 1 and tab 1 to index 0.
    for (const auto& p : pages) {
        const int kind = p.kind;
        // A reference into lists_, so the content callback fills the member itself. That callback
        // captures loop locals by reference and must run before addCloseTab returns; the click
        // callbacks live longer and copy kind.
        QListWidget*& list = lists_[kind];
        all_[kind] = addCloseTab(*this, *tabs_,
                                 {.caption = QString::fromUtf8(p.tab),
                                  .runCaption = QString::fromUtf8(p.run),
                                  .content =
                                      [&](QWidget& page) {
                                          list = new QListWidget(&page);
                                          list->setObjectName(kind == 1 ? QStringLiteral("Lst_Check")
                                                                        : QStringLiteral("Lst_Uncheck"));
                                          return list;
                                      },
                                  .run = [this, kind] { this->run(kind); },
                                  .all = [this, kind] { selectAll(kind); }})
                         .all;
    }
    // Connected after both pages exist: QTabWidget emits currentChanged when its first tab is
    // added, and all_ would still hold null then. Each switch reads the list again, as a run on
    // one tab moves warehouses to the other; the fresh entries are unticked, hence the caption's
    // reset.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        const int kind = index == 0 ? 1 : 0;
        all_[kind]->setText(QStringLiteral("全选"));
        FillHouse(kind);
    });
    const CloseProgress progress = addCloseProgress(*this, *tabs_);
    PB_ = progress.bar;
    PB_->setObjectName(QStringLiteral("PB"));
    Lb_ = progress.words;
    Lb_->setObjectName(QStringLiteral("Lb"));
    resize(420, 320);
    FillHouse(1);
}

QListWidget* KF_FrmStartEnd::list(int kind) const { return lists_[kind == 1 ? 1 : 0]; }

// Earlier ticks are lost with the old entries. Clearing comes before the query, so a database
// error leaves an empty list and not a stale one.
void KF_FrmStartEnd::FillHouse(int kind)
{
    QListWidget* l = list(kind);
    l->clear();
    try {
        for (const auto& [code, name] :
             openingWarehouses(frame_.connection(), frame_.login().OperatorCode, kind == 1)) {
            auto* item = new QListWidgetItem(code + QLatin1Char('-') + name, l);
            item->setData(Qt::UserRole, code);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
}

// The select-all toggle: ticks every entry and offers "全消", or clears them all.
void KF_FrmStartEnd::selectAll(int kind)
{
    // The caption is the toggle's only state: 全选 means the next click ticks everything. Ticking
    // entries by hand does not change it.
    const bool tick = all_[kind]->text() == QStringLiteral("全选");
    QListWidget* l = list(kind);
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    all_[kind]->setText(tick ? QStringLiteral("全消") : QStringLiteral("全选"));
}

void KF_FrmStartEnd::showProgress(int done, int total)
{
    showCloseProgress(*PB_, *Lb_, done, total);
    emit progressShown(done, total);
}

// The ticked entries in one transaction; the bar runs over every entry of the list, the window
// 500 twips taller while it does.
void KF_FrmStartEnd::run(int kind)
{
    QListWidget* l = list(kind);
    QStringList codes;
    QVector<int> positions;   // of the ticked entries in the list
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked) {
            // Codes and positions grow together, so index n names the same warehouse in both; the
            // progress callback relies on this.
            codes << l->item(i)->data(Qt::UserRole).toString();
            positions << i;
        }
    if (codes.isEmpty()) {   // refused before anything shows
        const OpeningCloseOutcome r =
            closeOpeningPeriods(frame_.connection(), codes, frame_.login().OperatorName, kind == 1);
        frame_.ShowMsg(r.message, kMsgOk, kIconError, this);
        return;
    }
    const int rest = height();
    const int entries = l->count();
    resize(width(), rest + twipsToPixels(500));
    repaint();
    startCloseProgress(*PB_, entries);
    const auto done = [&](int n) {
        // The entries left alone up to the next ticked one count as done with it.
        showProgress(n < positions.size() ? positions.at(n) : entries, entries);
    };
    const OpeningCloseOutcome r =
        closeOpeningPeriods(frame_.connection(), codes, frame_.login().OperatorName, kind == 1, done);
    frame_.ShowMsg(r.message, kMsgOk, r.ok() ? kIconInformation : kIconError, this);
    // Only success refills the list, as the handled warehouses now belong to the other tab; after
    // a failure the ticks stay.
    if (r.ok()) {
        FillHouse(kind);
        Lb_->clear();
        PB_->hide();
    }
    resize(width(), rest);
}

// ------------------------------------------------------------------ the end of the initialisation

KF_FrmStartFinish::KF_FrmStartFinish(LibraryFrame& frame, QWidget* parent) : QDialog(parent), frame_(frame)
{
    setObjectName(QStringLiteral("KF_FrmStartFinish"));
    setWindowTitle(QStringLiteral("初始化完成"));
    auto* frameBox = new QGroupBox(this);
    auto* icon = new QLabel(frameBox);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    auto* question = new QLabel(QStringLiteral("请确认要进行初始化完成设置？"), frameBox);
    auto* inner = new QHBoxLayout(frameBox);
    inner->addWidget(icon);
    inner->addWidget(question, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frameBox);
    const OkCancelKeys keys = addOkCancelRow(*this, *layout,
                                             {.okName = QStringLiteral("QdCommand0"),
                                              .cancelName = QStringLiteral("QdCommand1"),
                                              .okAccepts = false,
                                              .cancelRejects = false});
    connect(keys.ok, &QPushButton::clicked, this, [this] {
        FinishInitialisation();
        hide();
    });
    connect(keys.cancel, &QPushButton::clicked, this, [this] {
        // close() deletes the dialog only if this attribute is already set, so it has to come
        // first.
        setAttribute(Qt::WA_DeleteOnClose);
        close();
    });
}

void KF_FrmStartFinish::FinishInitialisation()
{
    const InitialisationOutcome r = finishStockInitialisation(frame_.connection());
    // The frame's options are read again only once the change is stored; after a failure it keeps
    // those it had.
    if (r.ok())
        LoadStockOptions(frame_.connection(), frame_.stockOptions());
    frame_.ShowMsg(r.message, kMsgOk, r.ok() ? kIconInformation : kIconError, this);
}

// ------------------------------------------------------------------ the warehouse parameters

KF_FrmAccInfo::KF_FrmAccInfo(LibraryFrame& frame, QWidget* parent) : QDialog(parent), frame_(frame)
{
    setObjectName(QStringLiteral("KF_FrmAccInfo"));
    setWindowTitle(QStringLiteral("系统帐套参数设置"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* group = new QGroupBox(QStringLiteral("参数设置"), this);
    auto* grid = new QGridLayout(group);
    const char* captions[] = {"货区管理",     "批次管理",   "保质期管理",     "盘点冻结出入库", "超限额领料",
                              "最高最低报警", "允许负出库", "仓库高低储判断", "审核更新库存"};
    // A caption's place is also its value's index in the parameter vector, for loading and saving
    // alike, so reordering the captions would attach ticks to other settings.
    for (int i = 0; i < 9; ++i) {
        auto* b = new QCheckBox(QString::fromUtf8(captions[i]), group);
        b->setObjectName(QStringLiteral("ChkArea%1").arg(i));
        grid->addWidget(b, i / 2, i % 2);
        // applyRules() reads boxes up to index 7, so none may be toggled before the loop ends; new
        // boxes start unticked and send nothing until LoadParameters().
        connect(b, &QCheckBox::toggled, this, [this] { applyRules(); });
        boxes_ << b;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    const OkCancelKeys keys = addOkCancelRow(*this, *layout, {.okAccepts = false, .cancelRejects = false});
    ok_ = keys.ok;
    connect(ok_, &QPushButton::clicked, this, &KF_FrmAccInfo::confirm);
    connect(keys.cancel, &QPushButton::clicked, this, &QDialog::close);
    LoadParameters();
    // Must follow LoadParameters(), whose applyRules() enables boxes 2 and 7 again when boxes 1
    // and 5 are ticked.
    if (IsStockInitDone(frame_.connection())) {
        for (QCheckBox* b : boxes_)
            b->setEnabled(false);
        ok_->setEnabled(false);
    }
    // Hidden but still in boxes_, so its value is loaded and passed back with the others and the
    // vector keeps nine values.
    boxes_[8]->hide();
}

// Shelf life (2) depends on batches (1), and the warehouse limit check (7) on the limit alarm (5).
// A dependent box without its master is disabled and also cleared, so it is saved as 0. Clearing
// sends toggled and re-enters this method, which ends once nothing is left to clear.
void KF_FrmAccInfo::applyRules()
{
    boxes_[2]->setEnabled(boxes_[1]->isChecked());
    if (!boxes_[1]->isChecked())
        boxes_[2]->setChecked(false);
    boxes_[7]->setEnabled(boxes_[5]->isChecked());
    if (!boxes_[5]->isChecked())
        boxes_[7]->setChecked(false);
}

void KF_FrmAccInfo::LoadParameters()
{
    const QVector<int> v = loadWarehouseParameters(frame_.connection());
    // Ascending order matters, as every tick runs applyRules(). With 1 stored for boxes 1 and 2,
    // box 1 is ticked first and box 2 keeps its tick; the other way round box 2 would be cleared
    // at once. A vector that is too short reads as 0.
    for (int i = 0; i < boxes_.size(); ++i)
        boxes_[i]->setChecked(v.value(i) == 1);
    applyRules();
}

void KF_FrmAccInfo::confirm()
{
    QVector<int> v;
    for (QCheckBox* b : boxes_)
        v << (b->isChecked() ? 1 : 0);
    const InitialisationOutcome r = confirmWarehouseParameters(frame_.connection(), v);
    frame_.ShowMsg(r.message, kMsgOk, r.ok() ? kIconInformation : kIconError, this);
    if (!r.ok())
        return;
    LoadStockOptions(frame_.connection(), frame_.stockOptions());
    close();
}

// ------------------------------------------------------------------ dispatch

void addOpeningWindows(SectionDispatcher& d)
{
    d.setWindow(QStringLiteral("Kf_StartChalk"), [](LibraryFrame& f) -> QWidget* { return new KF_FrmStartEnd(f); });
    d.setWindow(QStringLiteral("Kf_StartFinish"), [](LibraryFrame& f) -> QWidget* { return new KF_FrmStartFinish(f); });
    d.setWindow(QStringLiteral("Kf_SysDefine"), [](LibraryFrame& f) -> QWidget* { return new KF_FrmAccInfo(f); });
}

}   // namespace qorv::stockvale
