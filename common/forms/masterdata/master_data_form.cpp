/*
 * Runs a window that keeps one table of records as a list with an edit card, driven by a settings
 * object. Toolbar keys, shortcuts and buttons mostly pass through guarded, which shows database
 * errors, and lead to the mode changes between Browse, Add and Modify. The list row supplies the
 * code, the record is read afresh from the database by that code into the card, and SaveCard or
 * DeleteRecord writes and then brings the list row in line. The hooks mayModify, mayDelete,
 * prepareCard, writeMore, deleteMore and afterAdd are called at fixed points of these paths.
 * load() must run after construction, because it loads the card's boxes and the grid's columns
 * that all the rest works on.
 */
#include "common/forms/masterdata/master_data_form.h"

#include "common/forms/controls/dialog_keys.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/required_boxes.h"
#include "common/documents/accountset/hierarchical_code.h"
#include "common/forms/masterdata/record_steps.h"
#include "common/forms/controls/tool_keys.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace qorv {

namespace {

const QString kGone = QStringLiteral("该记录已经被删除,请刷新当前数据!");
const QString kProbeError = QStringLiteral("系统出现异常,请重新进入系统再试!");

// The buttons that editing disables; "bz" and "fh" stay.
const QStringList kEditKeys = {"ymsz", "dy", "yl", "zj", "xg", "sc", "sx"};
// The keys that step through the list.
const QStringList kMoveKeys = {"first", "prev", "next", "last"};

// Gives an empty text for an unnamed field, a column the record set lacks and a NULL, so one
// mapping can serve statements with different columns.
QString trimmedField(const Row& r, const QString& field)
{
    if (field.isEmpty() || !r.hasColumn(field) || r.isNull(field))
        return QString();
    return r.value(field).toString().trimmed();
}

}   // namespace

// Reading and writing may use different sources: the list and record statements read from `view`
// when one is given, while `table` stays the target of writes. The code column must therefore have
// the same name in both.
void MasterDataSettings::useTable(const QString& writtenTable, const QString& code, const QString& name,
                                  const QString& view)
{
    table = writtenTable;
    codeColumn = code;
    nameColumn = name;
    const QString from = view.isEmpty() ? writtenTable : view;
    listSql = recordListStatement(from, code);
    recordSql = recordByCodeStatement(from, code);
}

// The card and the printer read the parameter `settings`, which s_ takes over by move. Members are
// initialised in the order of their declaration, so s_ must stay declared after both of them, or
// they would read emptied strings. cardArea starts without a parent and gets one in buildWindow.
MasterDataForm::MasterDataForm(LibraryFrame& frame, MasterDataSettings settings, QWidget* parent)
    : QDialog(parent), cardArea(new QWidget), lookups(frame, this),
      card(frame, cardArea,
           HeaderBoxForm {.placeBoxes = true,
                          .enterLimit = settings.lastTabIndex,
                          .checkOnLeave = settings.checkOnLeave,
                          .caretAtEndOnFocus = settings.caretAtEndOnFocus,
                          .keyFilterFirst = settings.keyFilterFirst}),
      CzxsGrid(this), printer(frame, settings.report(), this), frame_(frame), s_(std::move(settings)),
      conn_(frame.sharedConnection())
{
    // The default right is derived from the form key: a formKey of "Unit" gives "Unit_Edit".
    if (s_.editRightKey.isEmpty())
        s_.editRightKey = s_.formKey + QStringLiteral("_Edit");
    // The plain delete of the record is filled in only when the settings bring neither statements
    // nor a deleteRow function. A form with just deleteRow keeps an empty statement list, and its
    // function does the work.
    if (s_.deleteStatements.isEmpty() && !s_.deleteRow)
        s_.deleteStatements << recordDeleteStatement(table());
    // The report title may be spaced out for print; the window title drops every blank, so " 部 门
    // 表 " becomes "部门表".
    setWindowTitle(s_.reportTitle.simplified().remove(QLatin1Char(' ')));
    buildWindow();
    wireKeys();
    const QPair<QWidget*, int> keyStops[] = {
        {&CzxsGrid, s_.listTabIndex}, {BcCommand, s_.saveTabIndex}, {QxCommand, s_.cancelTabIndex}};
    // A negative tab index leaves the control out of the card's order.
    for (const auto& [control, tabIndex] : keyStops)
        if (tabIndex >= 0)
            card.placeAt(control, tabIndex);
    lookups.serve(card);
}

MasterDataForm::~MasterDataForm() = default;

MasterDataTable MasterDataForm::table() const { return {s_.table, s_.codeColumn, s_.nameColumn}; }

// A missing connection is raised as a DbError, so that guarded reports it like any other database
// failure instead of a null pointer being followed.
Connection& MasterDataForm::db()
{
    if (!conn_)
        throw DbError(DbError::Other, QStringLiteral("no connection"));
    return *conn_;
}

void MasterDataForm::buildWindow()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    SzToolbar = textToolBar(this, QStringLiteral("SzToolbar"));
    top->addWidget(SzToolbar);
    using Key = ToolKey;
    // The order of this vector is the order on the toolbar. Keys such as "save", "lb" and the four
    // moves exist only under certain settings, so code that looks them up needs the same condition
    // or a null test.
    QVector<Key> keys = {kPageSetupKey, kPrintKey, kPreviewKey,
                         Key {"zj", "增加", s_.recordTips ? kAddRecordKey.tip : kAddKey.tip}};
    if (s_.tabs)
        keys << Key {"save", "保存"};
    keys << (s_.recordTips ? kModifyRecordKey : kModifyKey) << (s_.recordTips ? kDeleteRecordKey : kDeleteKey);
    if (s_.tabs)
        keys << Key {"lb", "列表"};
    if (s_.navigationKeys && s_.cardNavigation)
        keys << kFirstKey << kPrevKey << kNextKey << kLastKey;
    else if (s_.navigationKeys)
        keys << Key {"first", "首条"} << Key {"prev", "上条"} << Key {"next", "下条"} << Key {"last", "末条"};
    keys << kRefreshKey << kHelpKey << kCloseKey;
    for (const Key& k : keys)
        addKey(QString::fromLatin1(k.key), QString::fromUtf8(k.caption), QString::fromUtf8(k.tip));

    body = new QSplitter(Qt::Horizontal, this);
    top->addWidget(body, 1);
    auto* right = new QWidget(body);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    body->addWidget(right);

    // On tabs the card and the list each fill a page of their own.
    QWidget* cardPage = right;
    QVBoxLayout* cardPageLayout = rightLayout;
    QWidget* listPage = right;
    QVBoxLayout* listPageLayout = rightLayout;
    // Without tabs both page pointers mean the same widget, and the card, added first, stands
    // above the list. With tabs the list must stay page 0 and the card page 1, since showTabs
    // addresses them by these numbers.
    if (s_.tabs) {
        StTab = new QTabWidget(right);
        StTab->setObjectName(QStringLiteral("StTab"));
        rightLayout->addWidget(StTab, 1);
        listPage = new QWidget;
        listPageLayout = new QVBoxLayout(listPage);
        cardPage = new QWidget;
        cardPageLayout = new QVBoxLayout(cardPage);
        StTab->addTab(listPage, s_.listTabCaption);
        StTab->addTab(cardPage, s_.cardTabCaption);
    }
    auto* cardBox = new QGroupBox(s_.tabs ? QString() : QStringLiteral("基本信息"), cardPage);
    Frame1 = cardBox;
    auto* cardLayout = new QHBoxLayout(cardBox);
    cardArea->setParent(cardBox);
    cardLayout->addWidget(cardArea, 1);
    OkCancelRowOptions keyOptions = cardKeys();
    keyOptions.okName = QStringLiteral("BcCommand");
    keyOptions.cancelName = QStringLiteral("QxCommand");
    // Exactly two places put the buttons among the boxes; any other number of places gives the
    // usual row beside the card.
    const OkCancelKeys cardKeyColumn = s_.cardKeyPlaces.size() == 2 ? okCancelKeys(*cardBox, keyOptions)
                                                                    : addOkCancelRow(*cardBox, *cardLayout, keyOptions);
    BcCommand = cardKeyColumn.ok;
    QxCommand = cardKeyColumn.cancel;
    if (s_.cardKeyPlaces.size() == 2) {
        // Among the card's boxes at their design places, 1095 x 375 twips each.
        delete cardKeyColumn.row;
        int k = 0;
        for (QPushButton* key : {BcCommand, QxCommand}) {
            const QPoint at = s_.cardKeyPlaces.at(k++);
            key->setParent(cardArea);
            key->setGeometry(twipsToPixels(at.x()), twipsToPixels(at.y()), twipsToPixels(1095), twipsToPixels(375));
        }
    }
    cardBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);   // the list takes what is left
    cardPageLayout->addWidget(cardBox);
    lblMsg = new QLabel(cardPage);
    lblMsg->setStyleSheet(QStringLiteral("color: red"));
    lblMsg->hide();
    cardPageLayout->addWidget(lblMsg);
    if (s_.tabs) {
        cardPageLayout->addStretch(1);
        BcCommand->hide();   // the toolbar's "save" and "lb" take their place
        QxCommand->hide();
    }

    listFrame = new QGroupBox(listPage);
    auto* listLayout = new QVBoxLayout(listFrame);
    labHJ = new QLabel(QStringLiteral(" "), listFrame);
    labHJ->setAlignment(Qt::AlignRight);
    listLayout->addWidget(labHJ);
    // The grid is a member and not a heap object. Giving it a parent is harmless because members
    // are destroyed before the QDialog base deletes its children, and a destroyed widget leaves
    // its parent.
    CzxsGrid.setParent(listFrame);
    CzxsGrid.setObjectName(QStringLiteral("CzxsGrid"));
    listLayout->addWidget(&CzxsGrid, 1);
    listPageLayout->addWidget(listFrame, 1);

    // After a saved addition the mode is still Add and the card stays open for the next record;
    // only a saved change goes back to browsing. With cancelAfterSave the mode is already Browse
    // here, so nothing is done twice.
    connect(BcCommand, &QPushButton::clicked, this, [this] {
        guarded([this] {
            if (SaveCard() && mode_ == Modify)
                SetBrowseMode();
        });
    });
    connect(QxCommand, &QPushButton::clicked, this, [this] { CancelEdit(); });
    // mouseRow() filters out double clicks on the header or below the last row; the record opened
    // is then the one of the grid's current row.
    connect(&CzxsGrid, &Grid::dblClick, this, [this] {
        if (isDataRow(CzxsGrid.mouseRow()))
            guarded([this] { BeginModify(); });
    });
    connect(&CzxsGrid, &Grid::afterMoveColumn, this, [this](int, int) { CzxsGrid.applyGridColumns(); });
    applyWindowShape(*this, s_.shape);
}

// The object name is the key's identity: key() searches by it and runKey receives it. With no
// `beforeKey`, or one that is not on the bar, `before` is null and insertAction appends at the
// end.
QAction* MasterDataForm::addKey(const QString& key, const QString& caption, const QString& tip,
                                const QString& beforeKey)
{
    auto* a = new QAction(caption, SzToolbar);
    a->setObjectName(key);
    QAction* before = beforeKey.isEmpty() ? nullptr : this->key(beforeKey);
    SzToolbar->insertAction(before, a);
    setKeyTip(SzToolbar, a, tip);
    connect(a, &QAction::triggered, this, [this, key] { guarded([this, key] { runKey(key); }); });
    return a;
}

QAction* MasterDataForm::key(const QString& name) const
{
    for (QAction* a : SzToolbar->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void MasterDataForm::wireKeys()
{
    auto shortcut = [this](QKeySequence seq, auto fn) {
        auto* s = new QShortcut(seq, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, fn);
    };
    // The key's own action, while the key is shown and enabled.
    auto through = [this](QKeySequence seq, const char* k) {
        // The shortcut looks its action up by name at each press instead of holding a pointer. The
        // name is captured as a QString copy, so the lambdas do not depend on this function's
        // locals.
        const QString name = QString::fromLatin1(k);
        addKeyShortcut(
            this, seq, [this, name] { return key(name); }, [this, name] { key(name)->trigger(); });
    };
    // F5 tests the right first, even while "zj" is disabled.
    shortcut(QKeySequence(Qt::Key_F5), [this] {
        guarded([this] {
            // Triggering "zj" leads to runKey, which tests the right itself. The other way tests
            // the right here first and then calls BeginAdd directly, so that the user is not asked
            // twice.
            if (s_.f5AsAddKey) {
                if (keyActs(key(QStringLiteral("zj"))))
                    key(QStringLiteral("zj"))->trigger();
                return;
            }
            if (!frame_.CheckFunctionRight(s_.editRightKey, frame_.login().OperatorCode, 1, true, true))
                return;
            if (keyActs(key(QStringLiteral("zj"))))
                BeginAdd();
        });
    });
    through(QKeySequence(Qt::Key_F3), "xg");
    through(QKeySequence(Qt::CTRL | Qt::Key_P), "dy");
    through(QKeySequence(Qt::CTRL | Qt::Key_D), "sc");
    through(QKeySequence(Qt::CTRL | Qt::Key_X), "fh");
}

// Only "zj" has its right tested here; BeginModify and DeleteRecord test theirs themselves,
// because a double click reaches BeginModify without passing this function. A key that matches no
// branch is ignored.
void MasterDataForm::runKey(const QString& k)
{
    if (k == QLatin1String("ymsz"))
        printer.showPageSetup();
    else if (k == QLatin1String("yl"))
        PrintList(true);
    else if (k == QLatin1String("dy"))
        PrintList(false);
    else if (k == QLatin1String("zj")) {
        if (frame_.CheckFunctionRight(s_.editRightKey, frame_.login().OperatorCode, 1, true, true))
            BeginAdd();
    } else if (k == QLatin1String("xg"))
        BeginModify();
    else if (k == QLatin1String("sc"))
        DeleteRecord();
    else if (k == QLatin1String("sx"))
        LoadList();
    else if (k == QLatin1String("bz"))
        frame_.PressF1();
    else if (k == QLatin1String("fh"))
        close();
    else if (k == QLatin1String("save")) {
        if (SaveCard() && mode_ == Modify)
            SetBrowseMode();
    } else if (k == QLatin1String("lb"))
        CancelEdit();
    else if (kMoveKeys.contains(k)) {
        // The position in kMoveKeys is the step number, "first" 0 to "last" 3, and is later cast
        // to RecordStepKey. The list and that enumeration must keep the same order.
        if (s_.cardNavigation)
            MoveCard(int(kMoveKeys.indexOf(k)));
        else
            MoveTo(int(kMoveKeys.indexOf(k)));
    }
}

void MasterDataForm::loadAs(const QString& objectName, const QString& title, const QString& listTitle)
{
    setObjectName(objectName);
    setWindowTitle(title);
    listFrame->setTitle(listTitle);
    load();
}

// The layouts come first: LoadList places its texts by the column keys that loadLayout brings, and
// the height below needs the boxes. The call is not wrapped in guarded, so a DbError from reading
// the list reaches the caller.
void MasterDataForm::load()
{
    card.load(s_.textGroup());
    CzxsGrid.loadLayout(frame_, s_.grid());
    // The card's height follows its lowest box.
    int bottom = 0;
    // Box numbers run up to and including boxCount() and may have gaps, hence the `<=` and the
    // hasBox test, here and in the other loops over the card.
    for (int i = 0; i <= card.boxCount(); ++i)
        if (card.hasBox(i) && card.layout().box(i).Visible)
            bottom = std::max(bottom, card.layout().box(i).TextTop + card.layout().box(i).TextHeight);
    // and the window's own controls placed in the card.
    int height = twipsToPixels(bottom + 120);
    // Until the window is first shown, Qt reports every child as hidden. The explicit show/hide
    // attribute singles out those hidden on purpose. A control at y 180 with height 20 has its
    // bottom at 199 and asks for a height of 207.
    for (const QWidget* w : cardArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden()))   // hidden boxes take no room
            height = std::max(height, w->geometry().bottom() + 8);
    cardArea->setMinimumHeight(height);
    LoadList();
    // The first browse state is set by hand and not through SetBrowseMode, so the card starts
    // disabled even with cardEnabledInBrowse.
    Frame1->setEnabled(false);
    mode_ = Browse;
    if (s_.tabs) {
        showTabs(false);
        key(QStringLiteral("save"))->setEnabled(false);
    }
}

void MasterDataForm::closeEvent(QCloseEvent* e)
{
    try {
        CzxsGrid.saveColWidths();
    } catch (const DbError&) {
        // widths are a convenience; closing goes on
    }
    QDialog::closeEvent(e);
}

void MasterDataForm::keyPressEvent(QKeyEvent* e)
{
    // Escape does not close the window behind the user's back.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

// Only DbError is caught. The action stops where it threw and nothing is undone here, so steps
// that belong together must be ordered with that in mind.
void MasterDataForm::guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DbError& e) {
        message(e.text(), 1);
    }
}

// The icon comes before the kind here but after it in ShowMsg; a call moved from one to the other
// must swap the two numbers.
int MasterDataForm::message(const QString& text, int icon, int kind) { return frame_.ShowMsg(text, kind, icon, this); }

// ------------------------------------------------------------------ list

bool MasterDataForm::isDataRow(int row) const { return row >= CzxsGrid.fixedRows() && row < CzxsGrid.rows(); }

// Column key "001" holds the record's code in the list; the lookups by code in this class rest on
// it. The result is empty when the current row is a header row or there is no row.
QString MasterDataForm::currentCode() const
{
    if (!isDataRow(CzxsGrid.row()))
        return QString();
    return CzxsGrid.textMatrix(CzxsGrid.row(), CzxsGrid.findColumn(QStringLiteral("001"))).trimmed();
}

// Compares exactly, case included, and trims only the cell, so `code` must come in trimmed. The
// result is a grid row and not a record index: with 2 fixed rows the third record is row 4. -1
// means not listed.
int MasterDataForm::findCodeRow(const QString& code) const
{
    const int col = CzxsGrid.findColumn(QStringLiteral("001"));
    for (int r = CzxsGrid.fixedRows(); r < CzxsGrid.rows(); ++r)
        if (CzxsGrid.textMatrix(r, col).trimmed() == code)
            return r;
    return -1;
}

// The code check asks for other codes through the callback, which looks in the loaded list and not
// in the database. A code saved by someone else since the last LoadList does not count as present.
// With `enabledBoxOnly` a refusal leaves the focus alone while the code box is disabled.
CodeCheck MasterDataForm::checkListedCode(const QString& text, const QString& scheme, bool enabledBoxOnly)
{
    const CodeCheck c = CheckHierarchicalCode(text, scheme, [this](const QString& p) { return findCodeRow(p) >= 0; });
    if (!c.ok) {
        message(c.message, 1);
        if (card.hasBox(0) && (!enabledBoxOnly || card.box(0)->Enabled()))
            card.box(0)->textField()->setFocus();
    }
    return c;
}

void MasterDataForm::LoadList()
{
    // Redrawing is held back while the rows are rebuilt one by one. Cutting the grid to its fixed
    // rows drops the old records and keeps the header.
    CzxsGrid.setRedraw(false);
    CzxsGrid.setRows(CzxsGrid.fixedRows());
    const RecordSet rs = listRecords();
    const int height = int(CzxsGrid.layout().settings.DataRowHeight);
    for (const Row r : rs) {
        // rows() before the growth is the index of the new row: with one fixed row, the first
        // record goes to row 1.
        const int row = CzxsGrid.rows();
        CzxsGrid.setRows(row + 1);
        fillListRow(r, row);
        if (height > 0)
            CzxsGrid.setRowHeight(row, height);
    }
    CzxsGrid.setRedraw(true);
    dataCount_ = rs.count();
    // A single blank instead of an empty text lets the label keep its line above the grid.
    labHJ->setText(rs.isEmpty() ? QStringLiteral(" ")
                                : QStringLiteral("共有记录: %1 条").arg(CzxsGrid.rows() - CzxsGrid.fixedRows()));
}

RecordSet MasterDataForm::listRecords() { return readRecords(db(), s_.listSql); }

// Writes only the mapped columns that the layout has; other cells keep their text. SaveCard and
// appendRecord use it as well, so a single row is filled just as in a full load.
void MasterDataForm::fillListRow(const Row& record, int row)
{
    for (const auto& [k, field] : s_.listColumns) {
        const int col = CzxsGrid.findColumn(k);
        if (col >= 0)
            CzxsGrid.setTextMatrix(row, col, trimmedField(record, field));
    }
}

// Steps through the list while browsing: the card shows the record but the mode stays as it is.
// Steps are counted from 0 at the first data row, so with one fixed row, grid row 3 is position 2.
void MasterDataForm::MoveTo(int which)
{
    const int first = CzxsGrid.fixedRows();
    const int last = CzxsGrid.rows() - 1;
    if (last < first)
        return;
    int row = CzxsGrid.row();
    if (!isDataRow(row))
        row = first;
    // Past an end the card stays on it and reads its record again.
    row = first + stepRecord(RecordStepKey(which), row - first, last - first + 1).position;
    // Without a code column findColumn is negative, and column 0 is taken instead.
    CzxsGrid.select(row, std::max(0, CzxsGrid.findColumn(QStringLiteral("001"))));
    CzxsGrid.showCell(row, std::max(0, CzxsGrid.findColumn(QStringLiteral("001"))));
    const RecordSet rs = readRecord(db(), s_.recordSql, currentCode());
    if (!rs.isEmpty()) {
        // The boxes are cleared first because fillCardFromRecord touches only mapped boxes, and
        // others would keep the previous record's text. A record that is gone leaves the card
        // unchanged and shows no message.
        card.clearBoxes(0);
        fillCardFromRecord(rs.first());
        for (int i = 0; i <= card.boxCount(); ++i)
            card.setChecked(i, true);
    }
}

void MasterDataForm::MoveCard(int which)
{
    const int first = CzxsGrid.fixedRows();
    const int last = CzxsGrid.rows() - 1;
    if (last < first)
        return;
    // A step past an end does nothing at all.
    const RecordStep step = stepRecord(RecordStepKey(which), CzxsGrid.row() - first, last - first + 1);
    if (!step.moved)
        return;
    const int row = first + step.position;
    const int codeCol = std::max(0, CzxsGrid.findColumn(QStringLiteral("001")));
    CzxsGrid.select(row, codeCol);
    CzxsGrid.showCell(row, codeCol);
    UpdateNavKeys();
    // The record is read afresh into the card for changing; the tab and the
    // toolbar stay as they are.
    ModifyCurrent();
}

// Both settings are needed for this test: the four keys are fetched without a null check below,
// and they are on the toolbar only with navigationKeys.
void MasterDataForm::UpdateNavKeys()
{
    if (!s_.cardNavigation || !s_.navigationKeys)
        return;
    const int f = CzxsGrid.fixedRows();
    const int n = CzxsGrid.rows();
    const int r = CzxsGrid.row();
    bool back = true, forward = true;
    // The single row is tested first because it is both first and last. With f = 1: n = 2 turns
    // all four off, and with n = 4 row 1 turns off back, row 3 turns off forward, and row 2 leaves
    // all on.
    if (n <= f + 1)
        back = forward = false;   // no data row, or a single one
    else if (r == n - 1)
        forward = false;   // the last row
    else if (r == f)
        back = false;   // the first data row
    key(QStringLiteral("first"))->setEnabled(back);
    key(QStringLiteral("prev"))->setEnabled(back);
    key(QStringLiteral("next"))->setEnabled(forward);
    key(QStringLiteral("last"))->setEnabled(forward);
}

// ------------------------------------------------------------------ modes

void MasterDataForm::enableKeys(bool on)
{
    // With cardNavigation the move keys stay usable during editing and follow the row through
    // UpdateNavKeys, so they are left out here. Names in ownKeys_ are switched along with the
    // standard ones, and names not on the bar are skipped.
    QStringList keys = kEditKeys + ownKeys_;
    if (!s_.cardNavigation)
        keys += kMoveKeys;
    for (const QString& k : keys)
        if (QAction* a = key(k))
            a->setEnabled(on);
    // "save" runs opposite to the others: it is enabled exactly while they are disabled.
    if (QAction* save = key(QStringLiteral("save")))
        save->setEnabled(!on);
}

void MasterDataForm::showTabs(bool editing)
{
    if (!StTab)
        return;
    // The tab to show is made available before the other is closed.
    const int shown = editing ? 1 : 0;
    StTab->setTabEnabled(shown, true);
    StTab->setCurrentIndex(shown);
    StTab->setTabEnabled(1 - shown, false);
    // On tabs the list is locked during editing whatever lockListWhileEditing says, since this
    // comes after that setting has been applied.
    CzxsGrid.setEnabled(!editing);
}

// Changes only the controls and leaves mode_ to the caller, who sets Add or Modify; SetBrowseMode,
// in contrast, sets the mode itself.
void MasterDataForm::SetEditMode()
{
    Frame1->setEnabled(true);
    enableKeys(false);
    if (s_.lockListWhileEditing)
        CzxsGrid.setEnabled(false);
    showTabs(true);
}

void MasterDataForm::SetBrowseMode()
{
    if (!s_.cardEnabledInBrowse)
        Frame1->setEnabled(false);
    if (s_.lockListWhileEditing)
        CzxsGrid.setEnabled(true);
    mode_ = Browse;
    enableKeys(true);
    showTabs(false);
}

void MasterDataForm::BeginAdd()
{
    SetEditMode();
    mode_ = Add;
    FillCard(Add);
    if (card.hasBox(0)) {
        // An earlier change has disabled the code box, so it must be enabled again before it can
        // take the focus.
        card.box(0)->setEnabled(true);
        card.box(0)->textField()->setFocus();
    }
}

void MasterDataForm::BeginModify()
{
    // The hook is asked before the right is tested, and only for a data row; without one there is
    // no code to ask about.
    if (isDataRow(CzxsGrid.row()) && !mayModify(currentCode()))
        return;
    // modifyNeedsRight decides what a missing right means: with it the change ends here, without
    // it the record still opens for reading, with saving disabled.
    const bool allowed =
        frame_.CheckFunctionRight(s_.editRightKey, frame_.login().OperatorCode, 1, true, s_.modifyNeedsRight);
    if (!allowed) {
        if (s_.modifyNeedsRight)
            return;
        saveAllowed_ = false;   // read-only for the window's life
        BcCommand->setEnabled(false);
    }
    if (!isDataRow(CzxsGrid.row()))
        return;
    SetEditMode();
    UpdateNavKeys();
    // Must follow SetEditMode, whose enableKeys(false) has just enabled "save".
    if (!allowed && s_.tabs)
        key(QStringLiteral("save"))->setEnabled(false);   // this record can be read, not saved
    ModifyCurrent();
}

void MasterDataForm::ModifyCurrent()
{
    mode_ = Modify;
    // When FillCard fails it has already gone back to browsing through CancelEdit, so no box may
    // be focused or disabled after it.
    if (!FillCard(Modify))
        return;
    if (card.hasBox(1) && card.box(1)->Enabled())
        card.box(1)->textField()->setFocus();
    // The code identifies the record: SaveCard takes it from this box to write and to find the
    // list row, so it must not change while modifying. The box is disabled after the focus has
    // gone to the name.
    if (card.hasBox(0))
        card.box(0)->setEnabled(false);
}

// Also the regular end of an edit, not just the user's cancel: SaveCard calls it with
// cancelAfterSave, and FillCard when the record is gone or the probe fails.
void MasterDataForm::CancelEdit()
{
    if (s_.clearCardOnCancel)
        for (int i = 0; i <= card.boxCount(); ++i)
            if (card.hasBox(i))
                card.setText(i, QString());
    for (int i = 0; i <= card.boxCount(); ++i)
        card.setChecked(i, true);
    SetBrowseMode();
    if (s_.clearCardOnCancel && card.hasBox(0))
        card.box(0)->setEnabled(true);
}

void MasterDataForm::setListCell(int row, const char* key, const QString& text)
{
    const int col = CzxsGrid.findColumn(QString::fromLatin1(key));
    if (col >= 0)
        CzxsGrid.setTextMatrix(row, col, text);
}

// Sets the texts on the box controls themselves, where FillCard and CancelEdit go through
// card.setText.
void MasterDataForm::emptyCardAsTyped()
{
    for (int i = 0; i <= card.boxCount(); ++i)
        if (card.hasBox(i))
            card.box(i)->setText(QString());
}

void MasterDataForm::placeOnCard(QWidget* w, int left, int top, int width)
{
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(300));
}

void MasterDataForm::setBoxCaption(int box, const QString& text)
{
    QLabel* l = card.label(box);
    if (!l || !card.hasBox(box))
        return;
    l->setText(text);
    l->adjustSize();
    // Keeps the caption's right edge 4 pixels before its box: a box at x 200 and a label 60 wide
    // give 136. A caption too long for the space starts at 0.
    l->move(std::max(0, card.box(box)->x() - l->width() - 4), l->y());
}

void MasterDataForm::prepareCard(int) { }

void MasterDataForm::showInUse(bool inUse)
{
    for (QWidget* w : keptInUse)
        w->setEnabled(!inUse);
    lblMsg->setVisible(inUse);
}

// Returns true when the card is ready for the mode. False means the message has been shown and the
// window is browsing again, so the caller must stop. The code to read comes from the current list
// row, not from the card.
bool MasterDataForm::FillCard(int mode)
{
    UpdateNavKeys();
    prepareCard(mode);
    // The previous record's lock is lifted first; a new record never reaches the probe and would
    // otherwise inherit it.
    if (s_.inUseProbe)
        showInUse(false);
    if (mode == Add) {
        for (int i = 0; i <= card.boxCount(); ++i)
            if (card.hasBox(i)) {
                card.setTag(i, QString());
                card.setText(i, QString());
                card.setChecked(i, true);
            }
        prepareNewCard();
        return true;
    }
    const QString code = currentCode();
    const RecordSet rs = readRecord(db(), s_.recordSql, code);
    if (rs.isEmpty()) {
        message(s_.goneOnOpenMessage.isEmpty() ? kGone : s_.goneOnOpenMessage, 4);
        CancelEdit();
        return false;
    }
    fillCardFromRecord(rs.first());
    for (int i = 0; i <= card.boxCount(); ++i)
        card.setChecked(i, true);
    if (s_.inUseProbe) {
        bool inUse = false;
        try {
            // The probe receives the same statements, queries and deleteRow function as
            // DeleteRecord, so a change to how records are deleted applies to both. deleteMore is
            // left to the real delete.
            inUse = recordInUse(db(), s_.deleteStatements, s_.inUseQueries, code, [&] {
                if (s_.deleteRow)
                    s_.deleteRow(db(), code);
            });
        } catch (const DbError&) {
            message(kProbeError, 4);
            CancelEdit();
            return false;
        }
        showInUse(inUse);
    }
    return true;
}

// Boxes without a mapping keep their contents, and a box without a tagField keeps its tag. A
// mapped field that is NULL or missing empties the box.
void MasterDataForm::fillCardFromRecord(const Row& record)
{
    for (const CardField& f : s_.cardFields) {
        if (!card.hasBox(f.box))
            continue;
        card.setText(f.box, trimmedField(record, f.field));
        if (!f.tagField.isEmpty())
            card.setTag(f.box, trimmedField(record, f.tagField));
    }
}

// ------------------------------------------------------------------ save

bool MasterDataForm::requiredFilled()
{
    // Two sources name required boxes: the settings' own list is checked first, then the rules
    // that requiredBoxRefusal applies to each box. The first refusal takes the focus and ends the
    // check, so one message is shown at a time.
    for (const int i : s_.requiredBoxes) {
        if (!card.hasBox(i) || !card.text(i).trimmed().isEmpty())
            continue;
        message(card.layout().box(i).Name + QStringLiteral("不能为空!"), 1);
        card.box(i)->textField()->setFocus();
        return false;
    }
    for (int i = 0; i <= card.boxCount(); ++i) {
        const QString why = requiredBoxRefusal(card, i, true);
        if (!why.isEmpty()) {
            message(card.layout().box(i).Name + why, 1);
            card.box(i)->textField()->setFocus();
            return false;
        }
    }
    return true;
}

// Collects the columns beyond code and name. A mapping writes to `column`, or to `field` when that
// is empty; "-" marks a box that is shown but not written. With writeTag the box's tag is stored
// instead of its visible text, and nullWhenEmpty turns an empty value into NULL, where it would
// otherwise be an empty text.
void MasterDataForm::writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values)
{
    for (const CardField& f : s_.cardFields) {
        if (f.box <= 1 || !card.hasBox(f.box))
            continue;   // code and name are written by the form itself
        const QString column = f.column.isEmpty() ? f.field : f.column;
        if (column == QLatin1String("-"))
            continue;
        const QString v = (f.writeTag ? card.tag(f.box) : card.text(f.box)).trimmed();
        values.append({column, f.nullWhenEmpty && v.isEmpty() ? QVariant() : QVariant(v)});
    }
    Q_UNUSED(adding);
}

void MasterDataForm::writeMore(bool, const QString&) { }

// Finds the box that writes a column, so that an error can name what the user sees. Both the plain
// and the full-width colon are removed, giving "Name" for "Name：". Column names compare without
// case, and a column no box writes is returned as it is.
QString MasterDataForm::captionOfColumn(const QString& column) const
{
    auto boxName = [this](int box) {
        QString n = card.hasBox(box) ? card.layout().box(box).Name : QString();
        return n.remove(QLatin1Char(':')).remove(QChar(0xFF1A)).trimmed();
    };
    if (column.compare(s_.codeColumn, Qt::CaseInsensitive) == 0)
        return boxName(0);
    if (column.compare(s_.nameColumn, Qt::CaseInsensitive) == 0)
        return boxName(1);
    for (const CardField& f : s_.cardFields) {
        const QString c = f.column.isEmpty() ? f.field : f.column;
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return boxName(f.box);
    }
    return column;
}

bool MasterDataForm::SaveCard()
{
    if (!requiredFilled())
        return false;
    // Kept as a function so that ownChecksFirst can choose the order. The first failing check
    // stops the other, so the user gets only one refusal.
    const auto boxesPass = [this] { return !s_.checkBoxesOnSave || card.checkAll(); };
    if (s_.ownChecksFirst ? !checkOwnControls() || !boxesPass() : !boxesPass() || !checkOwnControls())
        return false;
    const QString code = card.text(0).trimmed();
    const QString name = card.text(1).trimmed();
    auto focus = [this](int box) {
        if (card.hasBox(box) && card.box(box)->Enabled())
            card.box(box)->textField()->setFocus();
    };
    const bool adding = mode_ == Add;
    if (adding) {
        if (codeStored(db(), table(), code)) {
            message(s_.codeMessage, 1);
            focus(0);
            return false;
        }
        if (s_.uniqueNames && nameStored(db(), table(), name)) {
            message(s_.nameMessage, 1);
            focus(1);
            return false;
        }
    } else if (s_.uniqueNames && nameStoredElsewhere(db(), table(), name, code)) {
        message(s_.nameMessage, 1);
        focus(1);
        return false;
    }
    if (!checkBeforeWrite(adding))
        return false;

    QVector<QPair<QString, QVariant>> values;
    writtenValues(adding, values);
    try {
        // writeMore is handed in as a callback and not called afterwards, so it takes part in the
        // write, and the handler below also receives its DbError.
        writeRecord(db(), table(), adding, code, name, values, [&] { writeMore(adding, code); });
    } catch (const DbError& e) {
        // A unique violation does not say here which value clashed, so code and name are looked up
        // once more. If neither is found, the clash lies elsewhere and the general save message is
        // shown.
        if (adding && e.kind() == DbError::UniqueViolation && codeStoredQuietly(db(), table(), code)) {
            // Saved meanwhile by another user under the same code.
            message(s_.codeMessage, 1);
            focus(0);
        } else if (e.kind() == DbError::UniqueViolation && s_.uniqueNames
                   && nameStoredElsewhereQuietly(db(), table(), name, code)) {
            // The same name saved meanwhile by another user.
            message(s_.nameMessage, 1);
            focus(1);
        } else if (e.kind() == DbError::ValueTooLong) {
            message(DbError::valueTooLongText(captionOfColumn(e.column())), 1);
        } else {
            message(s_.showSaveErrorText ? e.text() : s_.saveErrorText, 1);
        }
        return false;
    }

    if (adding) {
        afterAdd(code);
        if (s_.cancelAfterSave) {
            CancelEdit();
            return true;
        }
        // The mode stays Add: the card is emptied and the code box focused, ready for the next
        // record.
        FillCard(Add);
        focus(0);
        return true;
    }
    // The row is read back because the list may show columns that the card does not write, for
    // example from a view. If the record is gone by now, the settings choose between silence, the
    // save error and a message; only silence returns true and lets the caller end the edit.
    const RecordSet rs = readRecord(db(), s_.recordSql, code);
    if (rs.isEmpty()) {
        if (s_.modifyGoneQuietly)
            return true;
        if (s_.modifyGoneAsSaveError) {
            message(s_.saveErrorText, 1);
            return false;
        }
        message(s_.goneAfterSaveMessage.isEmpty() ? kGone : s_.goneAfterSaveMessage, 4);
        return false;
    }
    const int row = findCodeRow(code);
    if (row >= 0)
        fillListRow(rs.first(), row);
    if (s_.cancelAfterSave)
        CancelEdit();
    return true;
}

// Adds the record as the last row in the form the database returns it. If it cannot be read back,
// no row is added.
void MasterDataForm::appendRecord(const QString& code)
{
    const RecordSet rs = readRecord(db(), s_.recordSql, code);
    if (rs.isEmpty())
        return;
    const int row = CzxsGrid.rows();
    CzxsGrid.setRows(row + 1);
    if (int(CzxsGrid.layout().settings.DataRowHeight) > 0)
        CzxsGrid.setRowHeight(row, int(CzxsGrid.layout().settings.DataRowHeight));
    fillListRow(rs.first(), row);
}

void MasterDataForm::afterAdd(const QString& code)
{
    appendRecord(code);
    if (!s_.addedRowAtEnd) {
        showSaved(code);
        return;
    }
    message(QStringLiteral("保存完毕!"), 4);
    const int row = CzxsGrid.rows() - 1;
    const int col = CzxsGrid.findColumn(QStringLiteral("001"));
    if (isDataRow(row) && col >= 0) {
        CzxsGrid.select(row, col);
        CzxsGrid.setTopRow(row);
    }
}

void MasterDataForm::showSaved(const QString& code)
{
    message(QStringLiteral("保存完毕!"), 4);
    const int col = CzxsGrid.findColumn(QStringLiteral("001"));
    if (col < 0)
        return;
    CzxsGrid.setCol(col);
    // Sorting moves the rows, so the record is searched only afterwards. The order is by text:
    // "01", "0101", "02" puts a child code right after its parent, while "10" comes before "2".
    CzxsGrid.sort(col, Grid::SortStringAscending);
    const int row = findCodeRow(code);
    if (row >= 0) {
        CzxsGrid.select(row, col);
        CzxsGrid.setTopRow(row);
    }
}

// ------------------------------------------------------------------ delete

bool MasterDataForm::mayDelete(const QString&) { return true; }

bool MasterDataForm::mayModify(const QString&) { return true; }

void MasterDataForm::deleteMore(const QString&) { }

// Nothing leaves the list until the database delete has succeeded. The code is fixed before the
// question is asked, and the later steps work with it rather than with the current row.
void MasterDataForm::DeleteRecord()
{
    if (!frame_.CheckFunctionRight(s_.editRightKey, frame_.login().OperatorCode, 1, true, true))
        return;
    if (!isDataRow(CzxsGrid.row()))
        return;
    const QString code = currentCode();
    // mayDelete runs once, either before or after the question, depending on the setting.
    if (s_.testDeleteBeforeAsking && !mayDelete(code))
        return;
    const QString question =
        s_.deleteQuestion.isEmpty() ? QStringLiteral("请确认是否删除当前记录?") : s_.deleteQuestion;
    // Only the answer 1 goes on; any other way of leaving the question keeps the record.
    if (message(question, 2, 2) != 1)
        return;
    if (!s_.testDeleteBeforeAsking && !mayDelete(code))
        return;
    try {
        // Use elsewhere can show in two ways, as the InUse result or as a foreign key violation,
        // and both give the same message. Inside the callback deleteRow runs before deleteMore.
        if (deleteRecord(db(), s_.deleteStatements, s_.inUseQueries, code,
                         [&] {
                             if (s_.deleteRow)
                                 s_.deleteRow(db(), code);
                             deleteMore(code);
                         })
            == RecordDelete::InUse) {
            message(s_.inUseMessage, 1);
            return;
        }
    } catch (const DbError& e) {
        message(e.kind() == DbError::ForeignKeyViolation ? s_.inUseMessage : s_.deleteErrorMessage, 1);
        return;
    }
    afterDelete(code);
}

// The row is found by its code, and a record no longer listed needs no removal.
void MasterDataForm::afterDelete(const QString& code)
{
    const int row = findCodeRow(code);
    if (row >= 0)
        CzxsGrid.removeItem(row);
}

// ------------------------------------------------------------------ print

void MasterDataForm::PrintList(bool preview)
{
    // The grid itself is handed over, so the output follows the rows now loaded; nothing is read
    // again. The report title keeps the blanks that the window title drops.
    if (preview)
        printer.preview(CzxsGrid, s_.reportTitle);
    else
        printer.print(CzxsGrid, s_.reportTitle);
}

}   // namespace qorv
