#include "common/windows/rights/rights_forms.h"
#include "common/forms/controls/tool_keys.h"

#include "common/forms/frame/plain_save_answer.h"
#include "common/forms/controls/color_inputs.h"
#include "common/forms/controls/dialog_keys.h"
#include "common/forms/controls/enter_to_tab.h"
#include "common/forms/controls/key_filters.h"
#include "common/forms/controls/password_mask.h"
#include "common/forms/controls/splitter_limits.h"
#include "common/forms/controls/window_shape.h"
#include "common/documents/frame/frame_services.h"
#include "common/documents/layout/layout_store.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/column_settings.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/documents/values/failure_texts.h"
#include "database/account/operator_roles.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/dialogs/dialogs.h"
#include "platform/settings/settings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

namespace qorv::rights {

// ---------------------------------------------------------------- context

int RightsContext::msg(const QString& text, int kind, int icon, QWidget* parent) const
{
    return frame->ShowMsg(text, kind, icon, parent);
}

int RightsContext::programMsg(const QString& text, int kind, int icon, QWidget* parent) const
{
    return ShowMsg(frame->profile().plainTitle(), text, kind, icon, parent);
}

QString RightsContext::saveFailedText() const
{
    return gatevale ? plainSaveFailedText : QStringLiteral("保存过程中出现异常,自动恢复保存前状态!");
}

QString RightsContext::operatorCode() const { return frame->login().OperatorCode; }

// ---------------------------------------------------------------- the frame

MaintenanceFrame::MaintenanceFrame(const RightsContext& ctx, const QString& functionKey, const QString& title,
                                   const QStringList& boxCaptions, QWidget* parent)
    : QDialog(parent), ctx_(ctx), key_(functionKey), title_(title)
{
    setObjectName(functionKey);
    setWindowTitle(title);
    resize(760, 560);
    auto* layout = new QVBoxLayout(this);
    SzToolbar = new QToolBar(this);
    const ToolKey buttons[] = {
        kPageSetupKey, kPrintKey, kPreviewKey, {"zj", "增加", kAddKey.tip}, kModifyKey, kDeleteKey,
        kRefreshKey,   kHelpKey,  kCloseKey,
    };
    for (const auto& b : buttons) {
        QAction* a = SzToolbar->addAction(QString::fromUtf8(b.caption));
        a->setToolTip(QString::fromUtf8(b.tip));
        const QString key = QString::fromLatin1(b.key);
        actions_.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key] { trigger(key); });
    }
    layout->addWidget(SzToolbar);

    editArea_ = new QWidget(this);
    Frame1 = editArea_;
    auto* edit = new QHBoxLayout(editArea_);
    auto* form = new QFormLayout;
    // The boxes: caption and longest text from the layout where it has a row.
    text_ = LoadTextLayout(ctx_.conn(), functionKey);
    const int count = std::max(int(boxCaptions.size()), text_.boxCount + 1);
    for (int i = 0; i < count; ++i) {
        auto* box = new QLineEdit(editArea_);
        box->setObjectName(QStringLiteral("LrText_%1").arg(i));
        LrText.append(box);
        QString caption = i < boxCaptions.size() ? boxCaptions[i] : QString();
        if (text_.hasBox(i)) {
            caption = text_.box(i).Caption + QLatin1Char(':');
            if (text_.box(i).TextLength > 0)
                box->setMaxLength(text_.box(i).TextLength);
        }
        QToolButton* lookup = nullptr;
        if (text_.hasBox(i) && text_.box(i).HelpFlag) {
            // The box's lookup button touches its right edge.
            auto* row = new QHBoxLayout;
            row->setSpacing(0);
            row->addWidget(box, 1);
            lookup = new QToolButton(editArea_);
            lookup->setObjectName(QStringLiteral("Kvcommand1_%1").arg(i));
            lookup->setText(QStringLiteral("..."));
            lookup->setFocusPolicy(Qt::NoFocus);
            connect(lookup, &QToolButton::pressed, this, [this, i] { LookUpInput(i); });
            row->addWidget(lookup);
            form->addRow(caption, row);
        } else {
            form->addRow(caption, box);
        }
        Kvcommand1.append(lookup);
        connect(box, &QLineEdit::textEdited, this, [this, i] { boxChanged(i); });
        box->installEventFilter(this);
    }
    boxChecked_ = QVector<bool>(count, true);
    edit->addLayout(form, 1);
    OkCancelRowOptions keyOptions = cardKeys();
    keyOptions.plainKeys = true;   // Enter moves between the boxes
    keyOptions.okName = QStringLiteral("BcCommand");
    keyOptions.cancelName = QStringLiteral("QxCommand");
    const OkCancelKeys keys = addOkCancelRow(*editArea_, *edit, keyOptions);
    BcCommand = keys.ok;
    QxCommand = keys.cancel;
    connect(BcCommand, &QPushButton::clicked, this, &MaintenanceFrame::Save);
    connect(QxCommand, &QPushButton::clicked, this, &MaintenanceFrame::CancelEdit);
    layout->addWidget(editArea_);

    CzxsGrid = new LayoutGrid(*ctx_.frame, functionKey, this);
    CzxsGrid->setObjectName(QStringLiteral("CzxsGrid"));
    addColumnToolbar(layout);
    connect(CzxsGrid, &Grid::dblClick, this, [this] { BeginModify(); });
    layout->addWidget(CzxsGrid, 1);
    printer_ = std::make_unique<ListPrinter>(*ctx_.frame, functionKey, this);
}

MaintenanceFrame::~MaintenanceFrame() = default;

void MaintenanceFrame::addColumnToolbar(QBoxLayout* layout)
{
    // The list's column commands; nothing in these windows shows them.
    GsToolbar = new QToolBar(this);
    GsToolbar->setObjectName(QStringLiteral("GsToolbar"));
    const struct
    {
        const char* key;
        const char* caption;
        std::function<void()> run;
    } commands[] = {
        {"bcgs", "保存格式", [this] { CzxsGrid->saveColWidths(ctx_.conn()); }},
        {"hfmrgs", "默认列宽", [this] { CzxsGrid->restoreColWidths(ctx_.conn(), ctx_.frame->messageTitle()); }},
        {"szxsxm", "显示项目",
         [this] { ShowColumnSettings(ctx_.conn(), *CzxsGrid, key_, ColumnSettingsOptions::of(*ctx_.frame), this); }},
    };
    for (const auto& c : commands) {
        QAction* a = GsToolbar->addAction(QString::fromUtf8(c.caption));
        a->setObjectName(QString::fromLatin1(c.key));
        connect(a, &QAction::triggered, this, c.run);
    }
    GsToolbar->setVisible(false);
    layout->addWidget(GsToolbar);
}

void MaintenanceFrame::boxChanged(int i)
{
    boxChecked_[i] = false;
    if (!text_.hasBox(i))
        return;
    // Numbers keep the digits their type allows: amounts, quantities and prices those of the
    // account set's formats, other types the box's own.
    const HeaderBoxLayout& l = text_.box(i);
    int whole = 0, decimals = 0;
    if (ctx_.frame->numbers().boxLimits(l.DataType, l.IntLength, l.DeciLength, whole, decimals))
        LimitNumberDigits(LrText[i], whole, decimals);
}

void MaintenanceFrame::chainTabOrder(const QList<QWidget*>& order)
{
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QHBoxLayout* MaintenanceFrame::editRow() const { return qobject_cast<QHBoxLayout*>(editArea_->layout()); }

QFormLayout* MaintenanceFrame::boxForm() const { return qobject_cast<QFormLayout*>(editRow()->itemAt(0)->layout()); }

void MaintenanceFrame::closeEvent(QCloseEvent* e)
{
    // The columns' order and widths go back to the layout; a failure there
    // never keeps the window open.
    try {
        CzxsGrid->saveColWidths(ctx_.conn());
    } catch (const std::exception&) {
    }
    QDialog::closeEvent(e);
}

void MaintenanceFrame::trigger(const QString& key)
{
    if (printer_->handleKey(key, *CzxsGrid, title_))
        return;
    if (key == QLatin1String("zj"))
        StartAdd();
    else if (key == QLatin1String("xg"))
        BeginModify();
    else if (key == QLatin1String("sc"))
        DeleteRecord();
    else if (key == QLatin1String("sx"))
        LoadList();
    else if (key == QLatin1String("fh"))
        close();
}

bool MaintenanceFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->text() == QLatin1String("'"))
            return true;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        const int i = LrText.indexOf(qobject_cast<QLineEdit*>(watched));
        if (i >= 0 && text_.hasBox(i)) {
            if (k->key() == Qt::Key_F2 && k->modifiers() == Qt::NoModifier) {
                LookUpInput(i);
                return true;
            }
            // A typed character passes the key filter of the box's data type.
            const auto filter = [&](qint16& key) { FilterKeyByType(LrText[i], text_.box(i).DataType, key); };
            if (typeKeyTextThrough(LrText[i], k->text(), filter))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MaintenanceFrame::LookUpInput(int i)
{
    if (i < 0 || i >= LrText.size() || !text_.hasBox(i) || !text_.box(i).HelpFlag || !LrText[i]->isEnabled())
        return;
    const HeaderBoxLayout& l = text_.box(i);
    LibraryFrame& frame = *ctx_.frame;
    LookupService lookups(ctx_.conn(), frame.handOver(), LookupProfile::of(frame), LookupContext::of(frame), this);
    const LookupResult r = lookups.show(l.HelpType, l.HelpCode, LrText[i]->text().trimmed());
    if (!r.chosen())
        return;
    const bool showName = l.ShowCodeName == 1;
    LrText[i]->setText(showName ? r.name : r.code);
    LrText[i]->setProperty("tag", showName ? r.code : r.name);
    boxChanged(i);   // the chosen text counts as an edit
}

QString MaintenanceFrame::boxTag(int i) const
{
    return i >= 0 && i < LrText.size() ? LrText[i]->property("tag").toString() : QString();
}

void MaintenanceFrame::colorBoxes()
{
    if (ctx_.gatevale)
        return;
    QVector<QWidget*> boxes;
    for (QLineEdit* box : LrText)
        boxes << box;
    ColorInputs(boxes, 0);
}

void MaintenanceFrame::keyPressEvent(QKeyEvent* e)
{
    // Enter moves on as Tab does; the apostrophe never reaches a box.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        if (escCancels_ && mode_ != Browse)
            CancelEdit();
        return;
    }
    QDialog::keyPressEvent(e);
}

void MaintenanceFrame::keyReleaseEvent(QKeyEvent* e)
{
    QString key;
    if (e->modifiers() == Qt::ControlModifier) {
        if (e->key() == Qt::Key_P)
            key = QStringLiteral("dy");
        else if (e->key() == Qt::Key_D)
            key = QStringLiteral("sc");
        else if (e->key() == Qt::Key_X)
            key = QStringLiteral("fh");
    } else if (e->modifiers() == Qt::NoModifier) {
        if (e->key() == Qt::Key_F5)
            key = QStringLiteral("zj");
        else if (e->key() == Qt::Key_F3)
            key = QStringLiteral("xg");
    }
    QAction* a = actions_.value(key);
    if (a && a->isVisible() && a->isEnabled()) {
        trigger(key);
        return;
    }
    QDialog::keyReleaseEvent(e);
}

bool MaintenanceFrame::finishSave(Saved saved, const QString& what)
{
    if (saved == Saved::DuplicateCode) {
        ctx_.msg(QStringLiteral("%1编码重复!").arg(what), kMsgOk, kIconError, this);
        LrText[0]->setFocus();
        return false;
    }
    if (saved == Saved::DuplicateName) {
        ctx_.msg(QStringLiteral("%1名称重复!").arg(what), kMsgOk, kIconError, this);
        LrText[1]->setFocus();
        return false;
    }
    LoadList();
    if (mode_ == Add) {
        ctx_.msg(QStringLiteral("保存完毕!"), kMsgOk, kIconInformation, this);
        FillInputs(Add);
        LrText[0]->setFocus();
    }
    return true;
}

bool MaintenanceFrame::checkAndStore(const QString& what, const std::function<Saved()>& store)
{
    if (!checkBoxes())
        return false;
    try {
        return finishSave(store(), what);
    } catch (const DbError&) {
        ctx_.msg(ctx_.saveFailedText(), kMsgOk, kIconError, this);
        return false;
    }
}

void MaintenanceFrame::LoadList()
{
    CzxsGrid->setRedraw(false);
    CzxsGrid->setRows(CzxsGrid->fixedRows());
    try {
        const QList<QStringList> rows = listRows();
        const int height = int(CzxsGrid->layout().settings.DataRowHeight);
        for (const QStringList& record : rows) {
            const int r = CzxsGrid->rows();
            CzxsGrid->setRows(r + 1);
            for (int c = 0; c < record.size(); ++c) {
                const int col = CzxsGrid->findColumn(QStringLiteral("%1").arg(c + 1, 3, 10, QLatin1Char('0')));
                if (col > 0 || (col == 0 && CzxsGrid->beginCol() == 0))
                    CzxsGrid->setTextMatrix(r, col, record[c]);
            }
            if (height > 0)
                CzxsGrid->setRowHeight(r, height);
        }
    } catch (const DbError& e) {
        ctx_.msg(e.text(), kMsgOk, kIconError, this);
    }
    CzxsGrid->setRedraw(true);
}

bool MaintenanceFrame::selectCode(const QString& code)
{
    const int r = CzxsGrid->findRow(code, CzxsGrid->findColumn(QStringLiteral("001")));
    if (r < CzxsGrid->fixedRows())
        return false;
    CzxsGrid->setRow(r);
    return true;
}

QString MaintenanceFrame::currentCode() const
{
    const int r = CzxsGrid->row();
    if (r < CzxsGrid->fixedRows())
        return {};
    return CzxsGrid->textMatrix(r, CzxsGrid->findColumn(QStringLiteral("001"))).trimmed();
}

void MaintenanceFrame::arrangeAsPages(const QString& listPage, const QString& editPage)
{
    auto* box = qobject_cast<QBoxLayout*>(layout());
    const int at = box->indexOf(editArea_);
    box->removeWidget(editArea_);
    box->removeWidget(CzxsGrid);
    StTab = new QTabWidget(this);
    StTab->setObjectName(QStringLiteral("StTab"));
    StTab->addTab(CzxsGrid, listPage);
    StTab->addTab(editArea_, editPage);
    box->insertWidget(at, StTab, 1);
}

void MaintenanceFrame::enterEditState()
{
    editArea_->setEnabled(true);
    if (StTab) {
        StTab->setTabEnabled(1, true);
        StTab->setCurrentIndex(1);
        StTab->setTabEnabled(0, false);
        CzxsGrid->setEnabled(false);
    }
    for (const char* k : {"ymsz", "dy", "yl", "zj", "xg", "sc", "sx"})
        actions_.value(QString::fromLatin1(k))->setEnabled(false);
}

void MaintenanceFrame::enterBrowseState()
{
    if (StTab) {
        StTab->setTabEnabled(0, true);
        StTab->setCurrentIndex(0);
        StTab->setTabEnabled(1, false);
        CzxsGrid->setEnabled(true);
    }
    editArea_->setEnabled(false);
    mode_ = Browse;
    for (const char* k : {"ymsz", "dy", "yl", "zj", "xg", "sc", "sx"})
        actions_.value(QString::fromLatin1(k))->setEnabled(true);
}

void MaintenanceFrame::clearBoxes()
{
    for (QLineEdit* box : LrText) {
        box->clear();
        box->setProperty("tag", QString());
    }
}

void MaintenanceFrame::StartAdd()
{
    enterEditState();
    mode_ = Add;
    FillInputs(Add);
    markBoxesChecked();
    LrText[0]->setEnabled(true);
    LrText[0]->setFocus();
    colorBoxes();
}

void MaintenanceFrame::BeginModify()
{
    if (currentCode().isEmpty())
        return;
    enterEditState();
    mode_ = Modify;
    FillInputs(Modify);
    markBoxesChecked();
    LrText[0]->setEnabled(false);
    colorBoxes();
}

void MaintenanceFrame::Save()
{
    if (mode_ == Browse)
        return;
    const int was = mode_;
    if (SaveRecord() && was == Modify)
        enterBrowseState();
}

void MaintenanceFrame::CancelEdit()
{
    markBoxesChecked();
    clearBoxes();
    enterBrowseState();
}

void MaintenanceFrame::markBoxesChecked() { boxChecked_.fill(true); }

bool MaintenanceFrame::checkBoxes()
{
    for (int i = 0; i < LrText.size(); ++i) {
        if (!text_.hasBox(i))
            continue;
        const HeaderBoxLayout& l = text_.box(i);
        const QString typed = LrText[i]->text().trimmed();
        QString failed;
        if (l.NotAllowEmpty == 1 && typed.isEmpty())
            failed = l.Name + QStringLiteral("不能为空!");
        else if (l.NotAllowEmpty == 2 && Val(typed) == 0)
            failed = l.Name + QStringLiteral("不能为零!");
        if (!failed.isEmpty()) {
            ctx_.msg(failed, kMsgOk, kIconError, this);
            LrText[i]->setFocus();
            return false;
        }
    }
    for (int i = 0; i < LrText.size(); ++i)
        if (text_.hasBox(i) && (text_.box(i).JudgeTime == 0 || text_.box(i).JudgeTime == 2) && !CheckInputBox(i))
            return false;
    return true;
}

bool MaintenanceFrame::CheckInputBox(int i)
{
    if (boxChecked_[i])
        return true;
    const HeaderBoxLayout& l = text_.box(i);
    const QString typed = LrText[i]->text().trimmed();
    auto fail = [this, i](const QString& message) {
        ctx_.msg(message, kMsgOk, kIconError, this);
        LrText[i]->setFocus();
        return false;
    };
    if (!typed.isEmpty() && l.JudgeType == 1 && !l.JudgeBase.isEmpty()) {
        const BoundQuery q =
            bindStoredMarkers(l.JudgeBase, {{QLatin1Char('@'), typed}, {QLatin1Char('$'), ctx_.operatorCode()}});
        try {
            const RecordSet rs = RunBoxCheck(ctx_.conn(), q.sql, q.params);
            if (rs.isEmpty())
                return fail(l.ErrorMessage);
            const QString shownColumn = l.ShowCodeName == 1 ? l.FieldName : l.FieldCode;
            if (!shownColumn.isEmpty())
                LrText[i]->setText(rs.first().string(shownColumn).trimmed());
        } catch (const DbError& e) {
            return fail(e.text());
        }
    } else if (!typed.isEmpty() && l.JudgeType == 2) {
        const std::optional<QDate> date = parseDateText(typed);
        if (!date)
            return fail(
                (ctx_.gatevale ? QStringLiteral("日期格式不正确!(格式:") : QStringLiteral("非法公历日期!(格式:"))
                + dateText(QDate::currentDate()) + QLatin1Char(')'));
        QString written = dateText(*date);
        if (date->year() < 1900)
            written = QStringLiteral("1900") + written.mid(4);
        LrText[i]->setText(written);
    }
    boxChecked_[i] = true;
    return true;
}

void MaintenanceFrame::DeleteRecord()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    if (ctx_.msg(QStringLiteral("请确认是否删除当前记录?"), kMsgOkCancel, kIconQuestion, this) != 1)
        return;
    try {
        // In Gatevale only the administrator deletes groups and roles.
        if (ctx_.gatevale && key_ != QLatin1String("OpAcc_BS_Operator")
            && managerFlag(ctx_.conn(), ctx_.operatorCode()) != std::optional<bool>(true)) {
            ctx_.msg(QStringLiteral("只有系统管理员有使用此功能的权限!"), kMsgOk, kIconInformation, this);
            return;
        }
        deleteCode(code);
        CzxsGrid->removeItem(CzxsGrid->row());
    } catch (const DbError& e) {
        ctx_.msg(e.kind() == DbError::ForeignKeyViolation ? inUseText() : deleteFailedText(), kMsgOk, kIconError, this);
    } catch (const std::runtime_error& e) {
        ctx_.msg(QString::fromUtf8(e.what()), kMsgOk, kIconInformation, this);
    }
}

QString MaintenanceFrame::inUseText() const { return QStringLiteral("该编码已经被使用,不能删除!"); }

QString MaintenanceFrame::deleteFailedText() const { return QStringLiteral("出现未知情况,该编码不能被删除!"); }

void moveListItems(QListWidget* from, QListWidget* to, bool all)
{
    if (all) {
        while (from->count() > 0)
            to->addItem(from->takeItem(0));
    } else if (from->currentItem()) {
        to->addItem(from->takeItem(from->currentRow()));
    }
}

QList<QPushButton*> placeMemberLists(QGridLayout* grid, QWidget* parent, const QString& inCaption, QListWidget* in,
                                     const QString& outCaption, QListWidget* out)
{
    grid->addWidget(new QLabel(inCaption, parent), 0, 0);
    grid->addWidget(new QLabel(outCaption, parent), 0, 2);
    grid->addWidget(in, 1, 0);
    grid->addWidget(out, 1, 2);
    auto* moves = new QVBoxLayout;
    const struct
    {
        const char* text;
        bool toIn;
        bool all;
    } keys[] = {{"<", true, false}, {"<<", true, true}, {">", false, false}, {">>", false, true}};
    QList<QPushButton*> buttons;
    for (const auto& k : keys) {
        auto* button = new QPushButton(QString::fromLatin1(k.text), parent);
        const bool toIn = k.toIn;
        const bool all = k.all;
        QObject::connect(button, &QPushButton::clicked, parent,
                         [in, out, toIn, all] { toIn ? moveListItems(out, in, all) : moveListItems(in, out, all); });
        moves->addWidget(button);
        buttons << button;
    }
    grid->addLayout(moves, 1, 1);
    QObject::connect(out, &QListWidget::itemDoubleClicked, parent, [in, out] { moveListItems(out, in, false); });
    QObject::connect(in, &QListWidget::itemDoubleClicked, parent, [in, out] { moveListItems(in, out, false); });
    return buttons;
}

QGroupBox* memberFrame(QWidget* parent, const QString& title, const QString& inCaption, QListWidget* in,
                       const QString& outCaption, QListWidget* out, QList<QPushButton*>* keys)
{
    auto* frame = new QGroupBox(title, parent);
    const QList<QPushButton*> made = placeMemberLists(new QGridLayout(frame), frame, inCaption, in, outCaption, out);
    if (keys)
        *keys = made;
    return frame;
}

// ---------------------------------------------------------------- groups

BS_Set_GroupFrm::BS_Set_GroupFrm(const RightsContext& ctx, QWidget* parent)
    : MaintenanceFrame(ctx, QStringLiteral("OpAcc_BS_Group"), QStringLiteral("权限组设置"),
                       {QStringLiteral("编码:"), QStringLiteral("名称:"), QStringLiteral("描述:")}, parent)
{
    // Tab starts at the description, then code and name, 取消 before 保存;
    // Esc leaves an edit alone here.
    chainTabOrder({LrText[2], LrText[0], LrText[1], QxCommand, BcCommand});
    escCancels_ = false;
    LoadList();
    enterBrowseState();
}

QList<QStringList> BS_Set_GroupFrm::listRows()
{
    QList<QStringList> rows;
    for (const Row& r : rightsRows(ctx_.conn(), RightsRows::Groups))
        rows << QStringList {r.string("GroupCode").trimmed(), r.string("GroupName").trimmed(),
                             r.string("Remark").trimmed()};
    return rows;
}

void BS_Set_GroupFrm::FillInputs(int mode)
{
    if (mode == Add) {
        clearBoxes();
        for (QLineEdit* b : LrText)
            b->setEnabled(true);
        LrText[0]->setText(NextNumericCode(ctx_.conn(), QStringLiteral("Sys_Group"), QStringLiteral("GroupCode"),
                                           QStringLiteral("000")));
        return;
    }
    const RecordSet rows = rightsRows(ctx_.conn(), RightsRows::Group, currentCode());
    if (rows.isEmpty())
        return;
    LrText[0]->setText(rows.first().string("GroupCode").trimmed());
    LrText[1]->setText(rows.first().string("GroupName").trimmed());
    LrText[2]->setText(rows.first().string("Remark").trimmed());
    LrText[1]->setFocus();
}

bool BS_Set_GroupFrm::SaveRecord()
{
    return checkAndStore(QStringLiteral("组"), [this] {
        return mode_ == Add ? addGroup(ctx_.conn(), LrText[0]->text(), LrText[1]->text(), LrText[2]->text())
                            : modifyGroup(ctx_.conn(), LrText[0]->text(), LrText[1]->text(), LrText[2]->text());
    });
}

void BS_Set_GroupFrm::deleteCode(const QString& code) { deleteGroup(ctx_.conn(), code); }

// ---------------------------------------------------------------- roles

BS_Set_RoleFrm::BS_Set_RoleFrm(const RightsContext& ctx, QWidget* parent)
    : MaintenanceFrame(ctx, QStringLiteral("OpAcc_BS_Role"), QStringLiteral("角色设置"),
                       {QStringLiteral("编码:"), QStringLiteral("名称:"), QStringLiteral("描述:")}, parent)
{
    arrangeAsPages(QStringLiteral("角色列表"), QStringLiteral("角色编辑"));
    // The department stands between the name and the description; the member
    // groups follow the boxes in the frame "用户成员".
    Combo1 = new QComboBox(editArea_);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    boxForm()->insertRow(2, QStringLiteral("部门:"), Combo1);
    Lst_In = new QListWidget(editArea_);
    Lst_In->setObjectName(QStringLiteral("Lst_In"));
    Lst_Out = new QListWidget(editArea_);
    Lst_Out->setObjectName(QStringLiteral("Lst_Out"));
    QList<QPushButton*> moves;
    editRow()->insertWidget(1,
                            memberFrame(editArea_, QStringLiteral("用户成员"), QStringLiteral("隶属于该组:"), Lst_In,
                                        QStringLiteral("不隶属于该组:"), Lst_Out, &moves),
                            1);
    for (int i = 0; i < moves.size(); ++i) {
        moves[i]->setObjectName(QStringLiteral("Cmd_Move_%1").arg(i));
        moves[i]->setAutoDefault(false);
    }
    // Tab: the boxes and the department in their reading order, 保存 and 取消,
    // then the member keys and the two lists.
    QList<QWidget*> order {LrText[0], LrText[1], Combo1, LrText[2], BcCommand, QxCommand};
    for (QPushButton* key : moves)
        order << key;
    order << Lst_In << Lst_Out;
    chainTabOrder(order);

    // Roles are filed under a department, the first one at the start: an
    // account set without any department cannot open the window.
    for (const Row& r : rightsRows(ctx_.conn(), RightsRows::Departments))
        Combo1->addItem(r.string("deptname").trimmed());
    if (Combo1->count() == 0)
        throw std::runtime_error("no department to file roles under");
    Combo1->setCurrentIndex(0);
    LoadList();
    enterBrowseState();
}

QList<QStringList> BS_Set_RoleFrm::listRows()
{
    QList<QStringList> rows;
    for (const Row& r : rightsRows(ctx_.conn(), RightsRows::Roles))
        rows << QStringList {r.string("RoleCode").trimmed(), r.string("RoleName").trimmed(),
                             r.string("Remark").trimmed(), r.string("Sys").trimmed()};
    return rows;
}

void BS_Set_RoleFrm::FillMemberLists(const QString& code)
{
    Lst_In->clear();
    Lst_Out->clear();
    groupCodes_.clear();
    const QStringList members = memberGroups(ctx_.conn(), code);
    for (const Row& r : rightsRows(ctx_.conn(), RightsRows::GroupNames)) {
        const QString g = r.string("GroupCode").trimmed();
        const QString name = r.string("GroupName").trimmed();
        groupCodes_.insert(name, g);
        (members.contains(g) ? Lst_In : Lst_Out)->addItem(name);
    }
}

void BS_Set_RoleFrm::moveGroups(bool toMembers, bool all)
{
    toMembers ? moveListItems(Lst_Out, Lst_In, all) : moveListItems(Lst_In, Lst_Out, all);
}

void BS_Set_RoleFrm::FillInputs(int mode)
{
    if (mode == Add) {
        for (QLineEdit* b : LrText) {
            b->clear();
            b->setEnabled(true);
        }
        LrText[0]->setText(NextNumericCode(ctx_.conn(), QStringLiteral("Sys_Role"), QStringLiteral("RoleCode"),
                                           QStringLiteral("000")));
        FillMemberLists(LrText[0]->text());
        return;
    }
    const RecordSet rows = rightsRows(ctx_.conn(), RightsRows::Role, currentCode());
    if (rows.isEmpty())
        return;
    LrText[0]->setText(rows.first().string("RoleCode").trimmed());
    LrText[1]->setText(rows.first().string("RoleName").trimmed());
    LrText[2]->setText(rows.first().string("Remark").trimmed());
    // A department that is no longer among the departments is still shown
    // (and kept at saving); a role without one shows none.
    const QString sys = rows.first().string("Sys").trimmed();
    if (!sys.isEmpty() && Combo1->findText(sys) < 0)
        Combo1->addItem(sys);
    Combo1->setCurrentIndex(Combo1->findText(sys));
    LrText[1]->setFocus();
    FillMemberLists(LrText[0]->text());
}

bool BS_Set_RoleFrm::SaveRecord()
{
    return checkAndStore(QStringLiteral("角色"), [this] {
        QStringList groups;
        for (int i = 0; i < Lst_In->count(); ++i)
            groups << groupCodes_.value(Lst_In->item(i)->text());
        return saveRole(ctx_.conn(), mode_ == Add, LrText[0]->text(), LrText[1]->text(), LrText[2]->text(),
                        Combo1->currentText(), groups);
    });
}

void BS_Set_RoleFrm::deleteCode(const QString& code) { deleteRole(ctx_.conn(), code); }

// ---------------------------------------------------------------- operators

BS_Set_OperatorFrm::BS_Set_OperatorFrm(const RightsContext& ctx, QWidget* parent)
    : MaintenanceFrame(ctx, QStringLiteral("OpAcc_BS_Operator"), QStringLiteral("操作员设置"),
                       {QStringLiteral("编码:"), QStringLiteral("名称:"), QStringLiteral("密码:"),
                        QStringLiteral("验证:"), QStringLiteral("角色:"), QStringLiteral("描述:")},
                       parent)
{
    maskText(*LrText[2], QStringLiteral("*"));
    maskText(*LrText[3], QStringLiteral("*"));
    LrText[2]->installEventFilter(this);
    LrText[3]->installEventFilter(this);
    // The role box: the roles by name, the code kept with each.
    QFormLayout* form = boxForm();
    RoleCombo = new QComboBox(editArea_);
    RoleCombo->setObjectName(QStringLiteral("RoleCombo"));
    form->setRowVisible(4, false);
    form->insertRow(4, QStringLiteral("角色:"), RoleCombo);
    for (const Row& r : rightsRows(ctx_.conn(), RightsRows::RoleNames))
        RoleCombo->addItem(r.string("RoleName").trimmed(), r.string("RoleCode").trimmed());
    // The role box stands in the place of the fourth box: Tab, Shift+Tab and Enter reach it
    // between the confirmation and the description, and F2 in it opens its list as F2 opens
    // a box's lookup.
    chainTabOrder({LrText[3], RoleCombo, LrText[5]});
    RoleCombo->installEventFilter(this);
    LoadList();
    enterBrowseState();
    applyWindowShape(*this, {.width = 9975, .height = 7410, .border = WindowBorder::Fixed});
}

bool BS_Set_OperatorFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == RoleCombo && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_F2 && k->modifiers() == Qt::NoModifier) {
            RoleCombo->showPopup();
            return true;
        }
    }
    // The first key typed (or Delete) in one password box empties the other:
    // the operator's password is then to be replaced.
    if (event->type() == QEvent::KeyPress && !passwordEdited_ && (watched == LrText[2] || watched == LrText[3])) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool typed = !k->text().isEmpty() && k->text() != QLatin1String("'") && k->key() != Qt::Key_Return
            && k->key() != Qt::Key_Enter;
        if (typed || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace) {
            (watched == LrText[2] ? LrText[3] : LrText[2])->clear();
            passwordEdited_ = true;
        }
    }
    return MaintenanceFrame::eventFilter(watched, event);
}

QList<QStringList> BS_Set_OperatorFrm::listRows()
{
    QList<QStringList> rows;
    for (const Row& r : rightsRows(ctx_.conn(), RightsRows::Operators))
        rows << QStringList {r.string("czybm").trimmed(), r.string("czymc").trimmed(), r.string("RoleName").trimmed(),
                             r.string("Remark").trimmed()};
    return rows;
}

void BS_Set_OperatorFrm::clearBoxes()
{
    MaintenanceFrame::clearBoxes();
    passwordEdited_ = false;
    CanModiMM = false;
}

void BS_Set_OperatorFrm::FillInputs(int mode)
{
    if (mode == Add) {
        clearBoxes();
        for (QLineEdit* b : LrText)
            b->setEnabled(true);
        storedDigest_.reset();
        // The role box is cleared as the others are: a new operator gets the role the clerk
        // chooses, never the first of the list (the administrators' role).
        RoleCombo->setCurrentIndex(-1);
        LrText[0]->setText(
            NextNumericCode(ctx_.conn(), QStringLiteral("Gy_Czygl"), QStringLiteral("czybm"), QStringLiteral("000")));
        return;
    }
    passwordEdited_ = false;
    CanModiMM = false;
    const RecordSet rows = rightsRows(ctx_.conn(), RightsRows::Operator, currentCode());
    if (rows.isEmpty())
        return;
    const Row r = rows.first();
    LrText[0]->setText(r.string("czybm").trimmed());
    LrText[1]->setText(r.string("czymc").trimmed());
    // The stored value never reaches a box: the boxes show a mask only.
    storedDigest_ = storedPassword(ctx_.conn(), r.string("czybm").trimmed());
    LrText[2]->setText(QStringLiteral("******"));
    LrText[3]->setText(QStringLiteral("******"));
    LrText[5]->setText(r.string("Remark").trimmed());
    const int role = RoleCombo->findData(r.string("RoleCode").trimmed());
    RoleCombo->setCurrentIndex(role);
    LrText[1]->setFocus();
}

bool BS_Set_OperatorFrm::SaveRecord()
{
    if (!checkBoxes())
        return false;
    if (RoleCombo->currentIndex() < 0) {
        ctx_.msg(QStringLiteral("角色不能为空!"), kMsgOk, kIconError, this);
        RoleCombo->setFocus();
        return false;
    }
    const QString role = RoleCombo->currentData().toString();
    try {
        Saved s = Saved::Ok;
        if (mode_ == Add) {
            if (LrText[2]->text() != LrText[3]->text()) {
                ctx_.msg(QStringLiteral("密码和验证密码不一致!"), kMsgOk, kIconError, this);
                return false;
            }
            s = addOperator(ctx_.conn(), LrText[0]->text(), LrText[1]->text(), LrText[2]->text(), role,
                            LrText[5]->text());
        } else {
            std::optional<QString> password;
            std::optional<Connection> his;   // his own login, where it confirmed the old password
            if (passwordEdited_) {
                if (LrText[2]->text() != LrText[3]->text()) {
                    ctx_.msg(QStringLiteral("密码和验证密码不一致!"), kMsgOk, kIconError, this);
                    return false;
                }
                // The name test comes first, so that a refused name does not ask for the password.
                if (operatorNameTaken(ctx_.conn(), LrText[1]->text().trimmed(), LrText[0]->text().trimmed())) {
                    s = Saved::DuplicateName;
                } else {
                    // Where the stored password may not be read (another operator's, on a
                    // server, as an operator's own login) the server checks the old one: his
                    // own login opens with it, and his password is changed over that login.
                    const QString code = LrText[0]->text().trimmed();
                    if (storedDigest_) {
                        BS_Set_OldMMFrm check(ctx_, *storedDigest_, this);
                        execModal(check);
                    } else {
                        BS_Set_OldMMFrm check(
                            ctx_,
                            [&](const QString& typed) {
                                his = openWithOldPassword(ctx_.conn(), LoginValues::load().Xtsjljc, code, typed);
                                return his.has_value();
                            },
                            this);
                        execModal(check);
                    }
                    if (!CanModiMM) {
                        ctx_.msg(QStringLiteral("您无权修改该操作员信息!"), kMsgOk, kIconError, this);
                        return false;
                    }
                    password = LrText[2]->text();
                    if (his) {
                        account::changeOperatorPassword(*his, code, *password);
                        password.reset();
                    }
                }
            }
            if (s == Saved::Ok)
                s = modifyOperator(ctx_.conn(), LrText[0]->text(), LrText[1]->text(), password, role,
                                   LrText[5]->text());
        }
        if (!finishSave(s, QStringLiteral("操作员")))
            return false;
        if (mode_ != Add) {
            passwordEdited_ = false;
            CanModiMM = false;
        }
        return true;
    } catch (const std::exception&) {
        ctx_.msg(ctx_.saveFailedText(), kMsgOk, kIconError, this);
        return false;
    }
}

void BS_Set_OperatorFrm::deleteCode(const QString& code) { deleteOperator(ctx_.conn(), code); }

// Keepdesk's operator window words its refused deletes on its own; Gatevale's
// copy keeps the frame's.
QString BS_Set_OperatorFrm::inUseText() const
{
    return ctx_.gatevale ? MaintenanceFrame::inUseText() : QStringLiteral("该编码已被使用,不能删除!");
}

QString BS_Set_OperatorFrm::deleteFailedText() const
{
    return ctx_.gatevale ? MaintenanceFrame::deleteFailedText() : QStringLiteral("出现异常,该编码不能被删除!");
}

// ---------------------------------------------------------------- old password

BS_Set_OldMMFrm::BS_Set_OldMMFrm(const RightsContext& ctx, const QString& storedDigest, BS_Set_OperatorFrm* opener)
    : BS_Set_OldMMFrm(
        ctx, [storedDigest](const QString& typed) { return passwordMatches(storedDigest, typed); }, opener)
{ }

BS_Set_OldMMFrm::BS_Set_OldMMFrm(const RightsContext& ctx, std::function<bool(const QString&)> matches,
                                 BS_Set_OperatorFrm* opener)
    : QDialog(opener), ctx_(ctx), matches_(std::move(matches)), opener_(opener)
{
    setObjectName(QStringLiteral("BS_Set_OldMMFrm"));
    setWindowTitle(QStringLiteral("密码验证"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("旧密码:"), this));
    txt_OldMM = new QLineEdit(this);
    txt_OldMM->setObjectName(QStringLiteral("txt_OldMM"));
    maskText(*txt_OldMM, QStringLiteral("*"));
    // The box takes a password of any length: the operator window's boxes, the older user
    // dialog's and the operator's own change at the login all set longer ones than six
    // characters, and each of them must be one the manager can confirm here.
    row->addWidget(txt_OldMM);
    layout->addLayout(row);
    // 确定 checks the old password first; the keys share the row's width.
    const OkCancelKeys keys = addOkCancelRow(*this, *layout, {.okAccepts = false, .at = KeysAt::Across});
    Cmd_OK = keys.ok;
    Cmd_Cancel = keys.cancel;
    connect(Cmd_OK, &QPushButton::clicked, this, &BS_Set_OldMMFrm::ok);
    // Enter moves on to 确定 and 取消 in turn and presses neither; the
    // apostrophe is never typed.
    enterToTab(*this);
}

void BS_Set_OldMMFrm::ok()
{
    if (!matches_(txt_OldMM->text())) {
        ctx_.msg(QStringLiteral("旧密码不正确!"), kMsgOk, kIconError, this);
        return;
    }
    ctx_.msg(QStringLiteral("密码修改成功!"), kMsgOk, kIconInformation, this);
    if (opener_)
        opener_->CanModiMM = true;
    accept();
}

// ---------------------------------------------------------------- function tree

namespace {

QIcon rightsIcon(const QString& key)
{
    QStyle* st = QApplication::style();
    if (key == QLatin1String("R"))
        return st->standardIcon(QStyle::SP_DirIcon);
    if (key == QLatin1String("stb"))
        return st->standardIcon(QStyle::SP_DirClosedIcon);
    if (key == QLatin1String("men"))
        return st->standardIcon(QStyle::SP_DirHomeIcon);
    if (key == QLatin1String("man"))
        return st->standardIcon(QStyle::SP_FileIcon);
    if (key.isEmpty())
        return {};
    return st->standardIcon(QStyle::SP_ComputerIcon);
}

void setRightsPicture(QTreeWidgetItem* item, const QString& key)
{
    item->setData(0, kRightsPictureRole, key);
    item->setIcon(0, rightsIcon(key));
}

}   // namespace

FunctionTree::FunctionTree(QTreeWidget* tree, const QString& rootText, const QString& rootPicture)
    : tree_(tree), rootText_(rootText), rootPicture_(rootPicture)
{
    tree_->setHeaderHidden(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    aMenu_ = new QMenu(QStringLiteral("显示层数"), tree_);
    aMenu_->setObjectName(QStringLiteral("aMenu"));
    for (int depth = 1; depth <= 5; ++depth)
        aMenu_->addAction(QStringLiteral("&%1 展开%1级").arg(depth))->setData(depth);
    aMenu_->addSeparator();
    aMenu_->addAction(QStringLiteral("&A 全部展开"))->setData(5);
    aMenu_->addAction(QStringLiteral("&C 全部收拢"))->setData(0);
    QObject::connect(aMenu_, &QMenu::triggered, tree_, [this](QAction* chosen) {
        if (reload)
            reload(chosen->data().toInt());
    });
    QObject::connect(tree_, &QWidget::customContextMenuRequested, tree_,
                     [this](const QPoint& at) { aMenu_->popup(tree_->viewport()->mapToGlobal(at)); });
    QObject::connect(tree_, &QTreeWidget::itemChanged, tree_, [this](QTreeWidgetItem* item) { onChanged(item); });
}

void FunctionTree::load(const QVector<FunctionNode>& nodes, int depth)
{
    busy_ = true;
    tree_->setUpdatesEnabled(false);
    tree_->clear();
    items_.clear();
    auto* root = new QTreeWidgetItem(tree_, {rootText_});
    root->setCheckState(0, Qt::Unchecked);
    root->setData(0, Qt::UserRole, QString());
    setRightsPicture(root, rootPicture_);
    for (const FunctionNode& n : nodes) {
        QTreeWidgetItem* parent = items_.value(n.sjgnbm, root);
        auto* item = new QTreeWidgetItem(parent, {n.gnmc});
        setRightsPicture(item,
                         n.leaf                   ? QStringLiteral("man")
                             : n.sjgnbm.isEmpty() ? QStringLiteral("R")
                                                  : QStringLiteral("stb"));
        item->setData(0, Qt::UserRole, n.gnsy);
        item->setData(0, Qt::UserRole + 1, n.gnbm);
        item->setCheckState(0, n.held ? Qt::Checked : Qt::Unchecked);
        items_.insert(n.gnbm, item);
        if (n.gnbm.size() / 2 <= depth)
            parent->setExpanded(true);
    }
    tree_->setUpdatesEnabled(true);
    busy_ = false;
}

void FunctionTree::setAll(bool checked)
{
    busy_ = true;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* i) {
        i->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        for (int c = 0; c < i->childCount(); ++c)
            walk(i->child(c));
    };
    for (int t = 0; t < tree_->topLevelItemCount(); ++t)
        walk(tree_->topLevelItem(t));
    busy_ = false;
    if (changed)
        changed();
}

void FunctionTree::onChanged(QTreeWidgetItem* item)
{
    if (busy_)
        return;
    busy_ = true;
    const Qt::CheckState state = item->checkState(0);
    std::function<void(QTreeWidgetItem*)> down = [&](QTreeWidgetItem* i) {
        for (int c = 0; c < i->childCount(); ++c) {
            i->child(c)->setCheckState(0, state);
            down(i->child(c));
        }
    };
    down(item);
    if (state == Qt::Checked)
        for (QTreeWidgetItem* p = item->parent(); p && p->parent(); p = p->parent())
            p->setCheckState(0, Qt::Checked);
    busy_ = false;
    if (changed)
        changed();
}

QStringList FunctionTree::checkedKeys() const
{
    QStringList keys;
    for (QTreeWidgetItem* item : items_)
        if (item->checkState(0) == Qt::Checked)
            keys << item->data(0, Qt::UserRole).toString().trimmed();
    keys.sort();
    return keys;
}

// ---------------------------------------------------------------- role rights

namespace {

QAction* toolAction(QToolBar* bar, const QString& caption, std::function<void()> run)
{
    QAction* a = bar->addAction(caption);
    QObject::connect(a, &QAction::triggered, bar, [run] { run(); });
    return a;
}

// The roles grouped by their department; each role node holds its code. A
// role without a department stands right under the root: a department node
// without a name would say nothing.
void fillRoleTree(QTreeWidget* tree, Connection& conn, const QString& except, bool checkable)
{
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("角色")});
    setRightsPicture(root, QStringLiteral("men"));
    if (checkable)
        root->setCheckState(0, Qt::Unchecked);
    QHash<QString, QTreeWidgetItem*> groups;
    groups.insert(QString(), root);
    for (const Row& r : rights::roleRows(conn)) {
        const QString code = r.string("RoleCode").trimmed();
        if (!except.isNull() && code.compare(except, Qt::CaseInsensitive) == 0)
            continue;
        const QString sys = r.string("Sys").trimmed();
        QTreeWidgetItem* g = groups.value(sys);
        if (!g) {
            g = new QTreeWidgetItem(root, {sys});
            setRightsPicture(g, QStringLiteral("men"));
            if (checkable)
                g->setCheckState(0, Qt::Unchecked);
            groups.insert(sys, g);
        }
        auto* item = new QTreeWidgetItem(g, {r.string("RoleName").trimmed()});
        item->setData(0, Qt::UserRole, code);
        setRightsPicture(item, QStringLiteral("man"));
        if (checkable)
            item->setCheckState(0, Qt::Unchecked);
        g->setExpanded(true);
    }
    root->setExpanded(true);
}

}   // namespace

RightsTreeEditor::RightsTreeEditor(const RightsContext& ctx, const QString& changedQuestion, QWidget* parent)
    : QDialog(parent), ctx_(ctx), changedQuestion_(changedQuestion)
{ }

void RightsTreeEditor::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_X && event->modifiers() == Qt::ControlModifier && TC && TC->isVisible()
        && TC->isEnabled()) {
        Exit();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void RightsTreeEditor::Exit()
{
    if (SQ->isEnabled() && ctx_.msg(changedQuestion_, kMsgOkCancel, kIconQuestion, this) == 1)
        saveRights();
    close();
}

QToolBar* RightsTreeEditor::rightsToolBar(const QString& untickAllCaption)
{
    auto* bar = new QToolBar(this);
    SQ = toolAction(bar, QStringLiteral("授权"), [this] { saveRights(); });
    toolAction(bar, QStringLiteral("全选"), [this] { functions_->setAll(true); });
    toolAction(bar, untickAllCaption, [this] { functions_->setAll(false); });
    TC = toolAction(bar, QStringLiteral("退出"), [this] { Exit(); });
    TC->setToolTip(QString::fromUtf8(kCloseKey.tip));
    return bar;
}

void RightsTreeEditor::makeFunctionTree(const QString& rootText, const QString& rootPicture,
                                        std::function<QVector<FunctionNode>(Connection&, const QString&)> read)
{
    functions_ = std::make_unique<FunctionTree>(Trv_Function, rootText, rootPicture);
    functions_->changed = [this] { SQ->setEnabled(true); };
    functions_->reload = [this, read = std::move(read)](int depth) {
        if (!current_.isEmpty())
            functions_->load(read(ctx_.conn(), current_), depth);
    };
}

bool RightsTreeEditor::chooseIn(QTreeWidget* tree, const QString& code,
                                const std::function<void(QTreeWidgetItem*)>& clicked)
{
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == code) {
            clicked(*it);
            return true;
        }
    }
    return false;
}

RS_Set_RoleFrm::RS_Set_RoleFrm(const RightsContext& ctx, QWidget* parent)
    : RightsTreeEditor(ctx, QStringLiteral("角色权限设置已经更改，是否保存?"), parent)
{
    setObjectName(QStringLiteral("RS_Set_RoleFrm"));
    setWindowTitle(QStringLiteral("角色权限设置"));
    // Never narrower than 6000 twips nor lower than 4000.
    setMinimumSize(twipsToPixels(6000), twipsToPixels(4000));
    applyWindowShape(*this, {.start = WindowStart::Maximised});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rightsToolBar(QStringLiteral("全消")));
    auto* split = new QSplitter(this);
    Trv_Role = new QTreeWidget(split);
    Trv_Role->setObjectName(QStringLiteral("Trv_Role"));
    Trv_Role->setHeaderHidden(true);
    Trv_Function = new QTreeWidget(split);
    Trv_SubRole = new QTreeWidget(split);
    Trv_SubRole->setObjectName(QStringLiteral("Trv_SubRole"));
    Trv_SubRole->setHeaderHidden(true);
    split->setStretchFactor(0, 27);
    split->setStretchFactor(1, 46);
    split->setStretchFactor(2, 27);
    layout->addWidget(split, 1);
    // The status bar: the current role, the function clicked last, and the save's progress.
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StaBar_Status"));
    status->setSizeGripEnabled(false);
    curRole = new QLabel(QStringLiteral("当前角色:"), status);
    S_MR = new QLabel(status);
    S_MR->setObjectName(QStringLiteral("S_MR"));
    progress = new QProgressBar(status);
    progress->setRange(0, 0);
    progress->hide();
    status->addWidget(curRole, 27);
    status->addWidget(S_MR, 46);
    status->addWidget(progress, 27);
    layout->addWidget(status);
    connect(Trv_Function, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { S_MR->setText(item->text(0).trimmed()); });
    const TreeFilter filter = ctx_.gatevale ? TreeFilter::GatevaleRoles : TreeFilter::InUse;
    makeFunctionTree(QStringLiteral("【系统功能模块】"), QStringLiteral("xttb2"),
                     [filter](Connection& c, const QString& role) { return roleFunctionTree(c, role, filter); });
    connect(Trv_SubRole, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (loadingSubs_)
            return;
        if (!item->parent()) {   // the root gives its state to every node
            loadingSubs_ = true;
            std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* i) {
                for (int c = 0; c < i->childCount(); ++c) {
                    i->child(c)->setCheckState(0, item->checkState(0));
                    walk(i->child(c));
                }
            };
            walk(item);
            loadingSubs_ = false;
        }
        SQ->setEnabled(true);
    });
    connect(Trv_Role, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { roleClicked(i); });
    if (ctx_.gatevale)
        Trv_SubRole->hide();
    fillRoleTree(Trv_Role, ctx_.conn(), QString(), false);
    // The first group of roles stands chosen, its name in the status bar; it carries no role, so
    // the trees stay disabled until a role is clicked.
    if (QTreeWidgetItem* first = Trv_Role->topLevelItem(0)->child(0);
        first && first->data(0, Qt::UserRole).toString().isEmpty()) {
        Trv_Role->setCurrentItem(first);
        curRole->setText(QStringLiteral("当前角色:") + first->text(0));
    }
    SQ->setEnabled(false);
    Trv_Function->setEnabled(false);
    Trv_SubRole->setEnabled(false);
}

void RS_Set_RoleFrm::roleClicked(QTreeWidgetItem* item)
{
    const QString code = item->data(0, Qt::UserRole).toString();
    if (code.isEmpty()) {   // the root or a department
        if (item->parent()) {
            Trv_Function->setEnabled(false);
            Trv_SubRole->setEnabled(false);
        }
        return;
    }
    Trv_Function->setEnabled(true);
    Trv_SubRole->setEnabled(true);
    if (code == current_)
        return;
    if (SQ->isEnabled() && !current_.isEmpty()) {
        if (ctx_.msg(QStringLiteral("角色权限设置已经更改，是否保存?"), kMsgOkCancel, kIconQuestion, this) == 1)
            SaveRoleRights();
        else
            SQ->setEnabled(false);
    }
    loadRole(code);
    curRole->setText(QStringLiteral("当前角色:") + item->text(0));
}

void RS_Set_RoleFrm::loadRole(const QString& code)
{
    current_ = code;
    const TreeFilter filter = ctx_.gatevale ? TreeFilter::GatevaleRoles : TreeFilter::InUse;
    functions_->load(roleFunctionTree(ctx_.conn(), code, filter), 1);
    if (!ctx_.gatevale) {
        loadingSubs_ = true;
        fillRoleTree(Trv_SubRole, ctx_.conn(), code, true);
        const QStringList subs = subRolesOf(ctx_.conn(), code);
        QTreeWidgetItemIterator it(Trv_SubRole);
        for (; *it; ++it)
            if (subs.contains((*it)->data(0, Qt::UserRole).toString(), Qt::CaseInsensitive))
                (*it)->setCheckState(0, Qt::Checked);
        loadingSubs_ = false;
    }
}

bool RS_Set_RoleFrm::chooseRole(const QString& roleCode)
{
    return chooseIn(Trv_Role, roleCode, [this](QTreeWidgetItem* item) {
        Trv_Role->setCurrentItem(item);
        roleClicked(item);
    });
}

bool RS_Set_RoleFrm::SaveRoleRights()
{
    if (current_.isEmpty())
        return false;
    if (ctx_.gatevale && managerFlag(ctx_.conn(), ctx_.operatorCode()) != std::optional<bool>(true)) {
        ctx_.msg(QStringLiteral("你没有使用此功能的权限!"), kMsgOk, kIconInformation, this);
        return false;
    }
    std::optional<QStringList> subs;
    if (!ctx_.gatevale) {   // Gatevale shows no sub-roles and leaves them as they are
        QStringList codes;
        QTreeWidgetItemIterator it(Trv_SubRole);
        for (; *it; ++it)
            if ((*it)->checkState(0) == Qt::Checked)
                codes << (*it)->data(0, Qt::UserRole).toString();
        subs = codes;
    }
    // The progress bar and the hourglass while the rights are written, gone before any message.
    progress->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool saved = true;
    try {
        saveRoleRights(ctx_.conn(), current_, functions_->checkedKeys(), subs);
    } catch (const DbError&) {
        saved = false;
    }
    QApplication::restoreOverrideCursor();
    progress->hide();
    if (!saved) {
        ctx_.msg(plainSaveFailedText, kMsgOk, kIconError, this);
        return false;
    }
    SQ->setEnabled(false);
    ctx_.msg(QStringLiteral("保存成功!"), kMsgOk, kIconInformation, this);
    return true;
}

// ---------------------------------------------------------------- group rights

RS_Set_GroupFrm::RS_Set_GroupFrm(const RightsContext& ctx, QWidget* parent)
    : RightsTreeEditor(ctx, QStringLiteral("组权限设置已经更改，是否保存?"), parent)
{
    setObjectName(QStringLiteral("RS_Set_GroupFrm"));
    setWindowTitle(QStringLiteral("组权限设置"));
    applyWindowShape(*this, {.width = 9135, .height = 6360});
    auto* layout = new QVBoxLayout(this);
    QToolBar* bar = rightsToolBar(QStringLiteral("全销"));
    Txt_CurrentGroup = new QLineEdit(bar);
    Txt_CurrentGroup->setReadOnly(true);
    Txt_CurrentGroup->setFrame(false);
    // It reads as the toolbar's own line, not as a white box to type in.
    QPalette onBar = Txt_CurrentGroup->palette();
    onBar.setColor(QPalette::Base, Qt::transparent);
    Txt_CurrentGroup->setPalette(onBar);
    bar->addWidget(Txt_CurrentGroup);
    layout->addWidget(bar);
    auto* split = new QSplitter(this);
    Trv_Group = new QTreeWidget(split);
    Trv_Group->setHeaderHidden(true);
    Trv_Function = new QTreeWidget(split);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);
    // At least 2000 twips high; the group tree between 1000 twips and the width less 1500 (the
    // upper bound winning on a narrow window).
    setMinimumHeight(twipsToPixels(2000));
    keepSplitterWithin(*split, twipsToPixels(1000), twipsToPixels(1500), true);
    makeFunctionTree(QStringLiteral("【Pramblet】"), QString(), &groupFunctionTree);
    connect(Trv_Group, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { groupClicked(i); });

    auto* root = new QTreeWidgetItem(Trv_Group, {QStringLiteral("权限组")});
    setRightsPicture(root, QStringLiteral("men"));
    for (const Row& r : rightsRows(ctx_.conn(), RightsRows::GroupNames)) {
        auto* g = new QTreeWidgetItem(root, {r.string("GroupName").trimmed()});
        g->setData(0, Qt::UserRole, r.string("GroupCode").trimmed());
        setRightsPicture(g, QStringLiteral("man"));
    }
    root->setExpanded(true);
    SQ->setEnabled(false);
    if (root->childCount() > 0)
        groupClicked(root->child(0));
}

void RS_Set_GroupFrm::groupClicked(QTreeWidgetItem* item)
{
    const QString code = item->data(0, Qt::UserRole).toString();
    if (code.isEmpty() || code == current_)
        return;
    if (SQ->isEnabled() && !current_.isEmpty()) {
        if (ctx_.msg(QStringLiteral("组权限设置已经更改，是否保存?"), kMsgOkCancel, kIconQuestion, this) == 1)
            SaveGroupFunctions();
        else
            SQ->setEnabled(false);
    }
    current_ = code;
    Trv_Group->setCurrentItem(item);
    Txt_CurrentGroup->setText(QStringLiteral("当前权限组:") + item->text(0));
    functions_->load(groupFunctionTree(ctx_.conn(), code), 1);
}

bool RS_Set_GroupFrm::chooseGroup(const QString& groupCode)
{
    return chooseIn(Trv_Group, groupCode, [this](QTreeWidgetItem* item) { groupClicked(item); });
}

bool RS_Set_GroupFrm::SaveGroupFunctions()
{
    if (current_.isEmpty())
        return false;
    if (managerFlag(ctx_.conn(), ctx_.operatorCode()) != std::optional<bool>(true)) {
        ctx_.msg(QStringLiteral("你没有使用此功能的权限!"), kMsgOk, kIconInformation, this);
        return false;
    }
    try {
        saveGroupRights(ctx_.conn(), current_, functions_->checkedKeys());
    } catch (const DbError&) {
        ctx_.msg(saveFailedText, kMsgOk, kIconError, this);
        return false;
    }
    SQ->setEnabled(false);
    ctx_.msg(QStringLiteral("保存成功!"), kMsgOk, kIconInformation, this);
    return true;
}

}   // namespace qorv::rights
