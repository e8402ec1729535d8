/*
 * Runs a modal card that shows one customer record and lets the user add, change, delete, print or
 * step through records. The constructor builds the boxes, loads their layout, then opens either in
 * adding or on the given customer. From then on runKey is the entry for the toolbar, and
 * enterState decides which keys and boxes are usable. Lab_BillId names the record to load, while
 * navPos_ is its place in NavigationCodes; loading, stepping, giving up and deleting keep the two
 * in step. Saving goes through saveChecks and writeRow, and CardChanged tells the opener whether
 * the database was altered.
 */
#include "common/windows/customer/gy_customer.h"
#include "common/forms/controls/tool_keys.h"
#include "common/forms/controls/window_shape.h"

#include "common/forms/frame/plain_save_answer.h"
#include "common/forms/controls/ftextbox.h"
#include "common/documents/customer/customer_card_row.h"
#include "common/documents/customer/customer_file.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/combo_list.h"
#include "common/forms/masterdata/record_steps.h"
#include "common/forms/print/bill_print.h"
#include "common/forms/print/preview_window.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qorv {

namespace {

// Entry i belongs to box i: LoadCustomer reads the column named there into the box with the same
// number, so the order of the table matters.
constexpr const auto& fields = kCustomerCardFields;
// Loops from 0 to LastBox index the table without a bounds test. A box added on one side only must
// stop the build here.
static_assert(std::size(fields) == Gy_Customer::LastBox + 1);

// The boxes that carry a lookup button of the card's design.
bool hasOwnButton(int box) { return box == 2 || box == 3 || box == 4 || box == 16 || box == 17 || box == 18; }

// Rewrites a date in the form dateText gives. Empty text and text that parseDateText cannot read
// come back unchanged, so an odd stored value stays visible instead of vanishing. LoadCustomer
// uses it for boxes 29 and 31.
QString yyyyMmDd(const QString& text)
{
    if (text.isEmpty())
        return text;
    const std::optional<QDate> d = parseDateText(text);
    return d ? dateText(*d) : text;
}

}   // namespace

Gy_Customer::Gy_Customer(LibraryFrame& frame, const Opening& opening, QWidget* parent)
    : QDialog(parent), lookups(frame, this),
      card(frame, this, {.placeBoxes = false, .enterLimit = 22, .checkOnLeave = false}), frame_(frame),
      conn_(frame.sharedConnection())
{
    setObjectName(QStringLiteral("Gy_Customer"));
    setWindowTitle(QStringLiteral("客户档案"));
    // The boxes must exist and be bound before card.load. The captions, the tab order of the flags
    // and the lookups below all work on the loaded layout, so this sequence cannot be turned
    // round.
    buildWindow();
    card.load(QStringLiteral("Gy_Customer"));
    for (int i = 0; i <= card.boxCount(); ++i)
        if (card.hasBox(i) && card.label(i))
            card.label(i)->setText(card.layout().box(i).Caption + QLatin1Char(':'));
    orderFlags();
    lookups.serve(card);
    // A lookup button beside a disabled box opens nothing.
    auto served = card.lookup;
    // Replaces the handler with a wrapper. The earlier handler is captured by value, because
    // card.lookup itself is overwritten here and calling it from inside would call the wrapper
    // again without end.
    card.lookup = [this, served](int box, const HeaderLookup& ask, QString& code, QString& name) {
        if (!card.box(box) || !card.box(box)->Enabled() || !served)
            return false;
        return served(box, ask, code, name);
    };

    // Without this profile setting both combos keep an empty list. They are editable, so a
    // customer's stored text is still shown and written back.
    const bool items = frame_.profile().customerComboItems;
    Imgebo_Operator->clear();
    Imgebo_Status->clear();
    if (items) {
        fillComboList(*conn_, Imgebo_Operator, QStringLiteral("Gy_Operator"), QString(), 1);
        fillComboList(*conn_, Imgebo_Status, QStringLiteral("Gy_Status"), QString(), 1);
    }
    CardChanged = false;
    Lab_Djclzt = opening.mode;
    // Mode "1" never sets Str_QueryCondi, so its code list is read with the default condition. A
    // mode other than "1" or "2" loads nothing and leaves enterState uncalled.
    const QString mode = opening.mode.trimmed();
    if (mode == QLatin1String("1")) {
        fillCodes();
        // Gives a new card a place to fall back to: GiveUp then shows the first customer of the
        // list, or an empty card when the list is empty.
        navPos_ = 0;
        AddCustomer();
    } else if (mode == QLatin1String("2")) {
        Lab_BillId = opening.code;
        Str_QueryCondi = opening.condition;
        // The customer is loaded by its code, not by its place in the list, so it appears even
        // when the condition leaves it out. positionOn then puts navPos_ at the end of the list.
        LoadCustomer();
        enterState(QStringLiteral("1"));
        fillCodes();
        positionOn(Lab_BillId);
    }
    SSTab1->setCurrentIndex(0);
    // setCurrentIndex emits no signal when tab 0 is already current, so the limit that goes with
    // this tab is set directly as well.
    card.setEnterLimit(22);
}

Gy_Customer::~Gy_Customer() = default;

// ------------------------------------------------------------------ window

void Gy_Customer::addKey(const ToolKey& key)
{
    const QString name = QString::fromLatin1(key.key);
    QAction* a = Tlb_Action->addAction(QString::fromUtf8(key.caption));
    a->setObjectName(name);
    setKeyTip(Tlb_Action, a, QString::fromUtf8(key.tip));
    // A key without a shortcut has the combined value 0 and gets none, so it answers only to its
    // button or to a runKey call.
    if (key.shortcut.toCombined() != 0) {
        a->setShortcut(QKeySequence(key.shortcut));
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // The name is captured by value because the action outlives this call. The click takes the
    // same path as a direct runKey call, with the same tests.
    connect(a, &QAction::triggered, this, [this, name] { runKey(name); });
    keys_.insert(name, a);
}

// Lays the boxes out row by row and binds each to the card. The returned widget has no parent yet;
// the caller must put it into a layout, which takes ownership. A box number may appear in one call
// only, since its binding and object name are unique to it.
QWidget* Gy_Customer::boxGrid(const QVector<int>& boxes, int columns)
{
    auto* w = new QWidget;
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    int k = 0;
    for (const int i : boxes) {
        auto* box = new FTextBox(w);
        box->setObjectName(QStringLiteral("LrText_%1").arg(i));
        // Three boxes a row within the card's 9315 twips.
        box->setMinimumWidth(90);
        auto* label = new QLabel(w);
        label->setObjectName(QStringLiteral("TsLabel_%1").arg(i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QToolButton* button = nullptr;
        if (hasOwnButton(i)) {
            button = new QToolButton(w);
            button->setObjectName(QStringLiteral("Kvcommand1_%1").arg(i));
            button->setText(QStringLiteral("..."));
            button->setFocusPolicy(Qt::NoFocus);
        }
        // Each box takes three grid columns: label, box with its buttons, and an unused one. With
        // columns = 3 the fifth box (k = 4) goes to row 4 / 3 = 1 and col (4 % 3) * 3 = 3, so its
        // label is in column 3 and its box in column 4.
        const int row = k / columns;
        const int col = (k % columns) * 3;
        grid->addWidget(label, row, col);
        auto* cell = new QHBoxLayout;
        cell->setSpacing(0);
        cell->addWidget(box, 1);
        if (button)
            cell->addWidget(button);
        grid->addLayout(cell, row, col + 1);
        // Box 0 holds the customer code, so the button for the highest code stands beside it.
        // KvcommMax is a single member, set when the list contains box 0.
        if (i == 0) {
            KvcommMax = new QToolButton(w);
            KvcommMax->setObjectName(QStringLiteral("KvcommMax"));
            KvcommMax->setText(QStringLiteral("最大号"));
            KvcommMax->setToolTip(QStringLiteral("当前最大客户编码"));
            KvcommMax->setFocusPolicy(Qt::NoFocus);
            cell->addWidget(KvcommMax);
            connect(KvcommMax, &QToolButton::clicked, this, &Gy_Customer::ShowHighestCode);
        }
        // From here on the card reaches the box by its number i. The button is null for boxes
        // without a lookup button.
        card.bindBox(i, box, label, button);
        ++k;
    }
    // Only the box columns stretch (1, 4 and 7 for three boxes a row), so labels keep their
    // natural width when the window grows.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c * 3 + 1, 1);
    return w;
}

void Gy_Customer::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    Tlb_Action = new QToolBar(this);
    Tlb_Action->setObjectName(QStringLiteral("Tlb_Action"));
    layout->addWidget(Tlb_Action);
    // An empty entry has a null key and becomes a separator in the loop below. The names carried
    // by these constants must match those tested in runKey and listed in enterState.
    const ToolKey keys[] = {kPrintKey,
                            kPreviewKey,
                            {},
                            kAddRecordKey,
                            kModifyRecordKey,
                            kDeleteRecordKey,
                            {},
                            kSaveKey,
                            kCancelKey,
                            {},
                            kFirstKey,
                            kPrevKey,
                            kNextKey,
                            kLastKey,
                            {},
                            {"bz", "帮助", kHelpKey.tip, QKeyCombination(Qt::Key_F1)},
                            kCloseKey};
    for (const ToolKey& k : keys)
        if (k.key)
            addKey(k);
        else
            Tlb_Action->addSeparator();

    Lab_Title = new QLabel(QStringLiteral("客户档案"), this);
    Lab_Title->setObjectName(QStringLiteral("Lab_Title"));
    Lab_Title->setAlignment(Qt::AlignCenter);
    QFont f = Lab_Title->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    Lab_Title->setFont(f);
    layout->addWidget(Lab_Title);

    auto* header = new QGroupBox(this);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(boxGrid({0, 1, 2, 3, 4, 5}, 3));
    layout->addWidget(header);

    // The general frame under the header: its boxes and the two flags.
    auto* general = new QGroupBox(this);
    general->setObjectName(QStringLiteral("Frame2"));
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->setContentsMargins(0, 0, 0, 0);
    generalLayout->addWidget(boxGrid({6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 48, 49}, 3));
    auto* flags = new QHBoxLayout;
    ChkStopUse = new QCheckBox(QStringLiteral("停用"), general);
    ChkStopUse->setObjectName(QStringLiteral("ChkStopUse"));
    ChkVirFlag = new QCheckBox(QStringLiteral("虚拟客户"), general);
    ChkVirFlag->setObjectName(QStringLiteral("ChkVirFlag"));
    flags->addStretch();
    flags->addWidget(ChkStopUse);
    flags->addWidget(ChkVirFlag);
    generalLayout->addLayout(flags);
    layout->addWidget(general);
    layout->addStretch();

    // The tab control with the receivables and business pages stands below the client area,
    // where nothing in the card brings it into view; its boxes are filled and saved as the
    // others are.
    SSTab1 = new QTabWidget(this);
    // The first page is empty because its boxes stand in the general frame above. It still has to
    // exist: the limits chosen on a tab change count it as index 0.
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(new QWidget, QStringLiteral("基本信息"));

    auto framed = [this](const QString& title, const QVector<int>& boxes, int columns) {
        auto* g = new QGroupBox(title);
        auto* l = new QVBoxLayout(g);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(boxGrid(boxes, columns));
        return g;
    };
    auto* receivable = new QWidget;
    auto* receivableLayout = new QVBoxLayout(receivable);
    receivableLayout->addWidget(framed(QStringLiteral("金融情况"), {19, 20, 21, 22, 23, 24, 25, 26}, 2));
    receivableLayout->addWidget(framed(QStringLiteral("付款情况"), {27, 28, 29, 30, 31, 32, 33, 34, 35, 36}, 2));
    receivableLayout->addStretch();
    SSTab1->addTab(receivable, QStringLiteral("应收情况"));

    auto* business = new QWidget;
    auto* businessLayout = new QVBoxLayout(business);
    businessLayout->addWidget(framed(QStringLiteral("进货对象"), {37, 38, 39, 40, 41}, 2));
    auto* row = new QHBoxLayout;
    row->addWidget(framed(QStringLiteral("销售种类"), {42, 43, 44}, 1));
    row->addWidget(framed(QStringLiteral("销售范围"), {45, 46, 47}, 1));
    businessLayout->addLayout(row);
    auto* combos = new QGridLayout;
    Imgebo_Operator = new QComboBox(business);
    Imgebo_Operator->setObjectName(QStringLiteral("Imgebo_Operator"));
    Imgebo_Status = new QComboBox(business);
    Imgebo_Status->setObjectName(QStringLiteral("Imgebo_Status"));
    // lineEdit() returns null until the combo is editable, so setEditable has to come first.
    for (QComboBox* c : {Imgebo_Operator, Imgebo_Status}) {
        c->setEditable(true);
        c->lineEdit()->installEventFilter(this);
    }
    combos->addWidget(new QLabel(QStringLiteral("经营方针:")), 0, 0);
    combos->addWidget(Imgebo_Operator, 0, 1);
    combos->addWidget(new QLabel(QStringLiteral("业务状况:")), 0, 2);
    combos->addWidget(Imgebo_Status, 0, 3);
    businessLayout->addLayout(combos);
    businessLayout->addStretch();
    SSTab1->addTab(business, QStringLiteral("经营情况"));
    // The tab control is in no layout, so this geometry is kept. Its top at 6240 twips is below
    // the window height of 6045 set at the end of this method.
    SSTab1->setGeometry(twipsToPixels(60), twipsToPixels(6240), twipsToPixels(9195), twipsToPixels(3855));

    // Connected after the pages are added, so the change of current page caused by the first
    // addTab does not reach it. Tab 1 gives 40, tab 2 gives 51, any other index 22.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        card.setEnterLimit(tab == 1 ? 40 : tab == 2 ? 51 : 22);
    });
    applyWindowShape(*this, {.width = 9315, .height = 6045});
}

bool Gy_Customer::eventFilter(QObject* watched, QEvent* event)
{
    // The apostrophe never reaches a control of the card.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QLatin1String("'"))
        return true;
    return QDialog::eventFilter(watched, event);
}

// The order of arguments differs from ShowMsg: here the icon comes before the kind, there the kind
// comes first. Passing the card as parent ties the box to this window.
int Gy_Customer::message(const QString& text, int icon, int kind) { return frame_.ShowMsg(text, kind, icon, this); }

// ------------------------------------------------------------------ keys

bool Gy_Customer::editRight()
{
    // runKey asks this before adding, changing or deleting. The three procedures do not ask
    // themselves, so a new caller has to do it first.
    return frame_.CheckFunctionRight(frame_.profile().customerEditRight, frame_.login().OperatorCode, 1, true, true);
}

void Gy_Customer::runKey(const QString& name)
{
    // A key that is unknown or disabled in the present state is ignored without a word. This
    // matters because runKey is public and can be called without a click, and it keeps a save from
    // running while browsing.
    QAction* a = key(name);
    if (!a || !a->isEnabled())
        return;
    try {
        if (name == QLatin1String("xz")) {
            if (editRight())
                AddCustomer();
        } else if (name == QLatin1String("xg")) {
            if (editRight())
                ChangeCustomer();
        } else if (name == QLatin1String("sc")) {
            if (editRight())
                DeleteCustomer();
        } else if (name == QLatin1String("bc")) {
            SaveCustomerCard();
        } else if (name == QLatin1String("fq")) {
            GiveUp();
        } else if (name == QLatin1String("dy")) {
            // Answer 2 is the refusal, and every other answer prints. Deleting is stricter: it
            // goes on only with answer 1.
            if (message(QStringLiteral("请确认是否打印当前客户?"), kIconQuestion, kMsgOkCancel) != 2)
                print(true);
        } else if (name == QLatin1String("yl")) {
            print(false);
        } else if (name == QLatin1String("bz")) {
            frame_.PressF1();
        } else if (name == QLatin1String("fh")) {
            close();
        } else {
            // Whatever name is left is offered as a step. Navigate ignores it when recordStepKey
            // does not know it.
            Navigate(name);
        }
    } catch (const DbError& e) {
        // A read that failed (a lost connection): said, and the card stays as it was.
        message(e.text(), kIconError);
    }
}

// Switches between browsing ("1") and editing ("2" adding, "3" changing). The two sets of keys are
// opposites, so stepping, deleting or printing cannot start while there is unsaved input. It uses
// the actions without a null test, so buildWindow must have created each one named here.
void Gy_Customer::enterState(const QString& state)
{
    Lab_OperStatus = state;
    const bool browse = state == QLatin1String("1");
    for (const char* k : {"dy", "yl", "xz", "xg", "sc", "first", "prev", "next", "last"})
        key(QLatin1String(k))->setEnabled(browse);
    for (const char* k : {"bc", "fq"})
        key(QLatin1String(k))->setEnabled(!browse);
    // boxCount() serves as the highest box number, hence <=. Numbers may have gaps, which hasBox
    // skips; the other loops over the card do the same.
    for (int i = 0; i <= card.boxCount(); ++i) {
        if (!card.hasBox(i))
            continue;
        // A box the layout disables stays disabled while editing too.
        bool on = !browse && card.layout().box(i).Enabled;
        // The code identifies the record being changed, so it can be typed only while adding.
        if (i == 0 && state == QLatin1String("3"))
            on = false;
        card.box(i)->setEnabled(on);
    }
    for (QWidget* w : std::initializer_list<QWidget*> {ChkStopUse, ChkVirFlag, Imgebo_Operator, Imgebo_Status})
        w->setEnabled(!browse);
}

// The two flags take their Tab stops among the boxes by their tab indexes: 虚拟客户 (95), then
// 停用 (97), before the first box above them.
void Gy_Customer::orderFlags()
{
    const QVector<int> order = card.tabOrder();
    if (order.isEmpty())
        return;
    // Finds the first box whose tab index is beyond both flags. With indexes 90, 96 and 120 in
    // that order it stops at 120, and the flags go between 96 and 120. If there is none, they
    // follow the last box.
    const auto above =
        std::find_if(order.cbegin(), order.cend(), [this](int i) { return card.layout().box(i).TabIndex > 97; });
    if (above != order.cend())
        card.orderBefore(ChkVirFlag, *above);
    else
        QWidget::setTabOrder(card.box(order.last()), ChkVirFlag);
    // Must come last: it hangs 停用 behind 虚拟客户, whose own place has to be settled by then.
    QWidget::setTabOrder(ChkVirFlag, ChkStopUse);
}

void Gy_Customer::clearAllBoxes()
{
    for (int i = card.boxCount(); i >= 0; --i) {
        if (!card.hasBox(i))
            continue;
        card.setTag(i, QString());
        card.box(i)->setText(QString());   // a change: judged again at the next save
    }
}

void Gy_Customer::AddCustomer()
{
    // navPos_ is left alone, so GiveUp can return to the customer shown before. Only Lab_BillId is
    // cleared, since a new card stands for no stored record.
    enterState(QStringLiteral("2"));
    Lab_BillId.clear();
    clearAllBoxes();
    // The constructor also calls this method, before the window is shown; the focus is set only on
    // a visible card.
    if (isVisible())
        card.box(0)->textField()->setFocus();
}

// The boxes keep the loaded texts as the starting point for the change; only the state differs.
void Gy_Customer::ChangeCustomer() { enterState(QStringLiteral("3")); }

void Gy_Customer::GiveUp()
{
    // True at the end position and also for an empty list, where 0 >= 0. There is no record to
    // return to, so the card is emptied and Lab_BillId becomes "0", which DeleteCustomer treats as
    // no customer. Otherwise the typed input is overwritten by reading the record again.
    if (navPos_ >= NavigationCodes.size()) {
        Lab_BillId = QStringLiteral("0");
        for (int i = card.boxCount(); i >= 0; --i) {
            if (!card.hasBox(i))
                continue;
            card.setTag(i, QString());
            card.setText(i, QString());
        }
    } else {
        Lab_BillId = NavigationCodes.at(navPos_);
        LoadCustomer();
    }
    enterState(QStringLiteral("1"));
}

// Rereads the list but leaves navPos_ as it was. The caller must set the position afterwards,
// because the old index may now mean another customer or lie past the end.
void Gy_Customer::fillCodes() { NavigationCodes = customerCodes(*conn_, Str_QueryCondi); }

void Gy_Customer::positionOn(const QString& code)
{
    // With the codes A, B, C, "B " gives 1 and a code not in the list gives 3, the size of the
    // list. GiveUp tests for that value before it indexes.
    const int at = NavigationCodes.indexOf(code.trimmed());
    navPos_ = at < 0 ? int(NavigationCodes.size()) : at;
}

void Gy_Customer::Navigate(const QString& which)
{
    const std::optional<RecordStepKey> key = recordStepKey(which);
    if (!key || NavigationCodes.isEmpty())
        return;
    // Past an end the position stays on it and the customer is shown again.
    const RecordStep step = stepRecord(*key, navPos_, int(NavigationCodes.size()));
    // When the step did not move, Lab_BillId is kept, so the load below reads the same code again
    // and picks up what is stored now.
    navPos_ = step.position;
    if (step.moved)
        Lab_BillId = NavigationCodes.at(navPos_);
    LoadCustomer();
}

bool Gy_Customer::LoadCustomer()
{
    // When the customer has no row, the method returns before touching any control. The card then
    // keeps what it showed, so a caller that wants it empty must clear it first, as DeleteCustomer
    // does.
    const RecordSet rs = customerRecord(*conn_, Lab_BillId.trimmed());
    if (rs.isEmpty())
        return false;
    const Row r = rs.first();
    // Turns a column into box text: null becomes empty, floating-point numbers and dates take the
    // suite's text forms, and anything else is trimmed.
    auto value = [&r](const char* column) {
        const QVariant v = r.value(QLatin1String(column));
        if (v.isNull())
            return QString();
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return numberText(v.toDouble());
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
            return dateText(v.toDate());
        return v.toString().trimmed();
    };
    for (int i = 0; i <= LastBox; ++i) {
        if (!card.hasBox(i))
            continue;
        QString text = value(fields[i].column);
        if (i == 29 || i == 31)
            text = yyyyMmDd(text);
        card.setText(i, text);
        // Some fields have a second column, kept as the box's tag beside the visible text.
        // writeRow hands both on. Boxes without one get an empty tag, so nothing remains from the
        // customer shown before.
        card.setTag(i, fields[i].tagColumn ? value(fields[i].tagColumn) : QString());
        // Comes after setText, because a changed text counts as not yet judged. Marked this way,
        // values just read from the database are not tested again unless the user edits them.
        card.setChecked(i, true);
    }
    // value() trims, so a stored text of blanks counts as empty too. Such a combo shows a single
    // blank.
    const QString op = value("Operator"), status = value("Status");
    Imgebo_Operator->setCurrentText(op.isEmpty() ? QStringLiteral(" ") : r.string("Operator"));
    Imgebo_Status->setCurrentText(status.isEmpty() ? QStringLiteral(" ") : r.string("Status"));
    ChkStopUse->setChecked(r.toBool("stopflag"));
    ChkVirFlag->setChecked(r.toBool("VirFlag"));
    return true;
}

void Gy_Customer::DeleteCustomer()
{
    const QString current = Lab_BillId.trimmed();
    if (current.isEmpty() || current == QLatin1String("0"))
        return;
    if (message(QStringLiteral("请确认是否删除当前客户?"), kIconQuestion, kMsgOkCancel) != 1)
        return;
    try {
        // A refusal by the database ends here with its reason: the card still shows the customer,
        // and CardChanged is not set.
        deleteCustomer(*conn_, card.text(0));
    } catch (const DbError& e) {
        message(customerDeleteRefusal(e), kIconError);
        return;
    }
    CardChanged = true;
    // Clearing first matters when the last customer of the list was deleted: the step below stays
    // on it, finds no row, and leaves the boxes as they are, which must then be empty.
    for (int i = card.boxCount(); i >= 0; --i) {
        if (!card.hasBox(i))
            continue;
        card.setTag(i, QString());
        card.setText(i, QString());
    }
    // Steps in the old list, which still holds the deleted code. With A, B, C and B deleted, the
    // position goes from 1 to 2 and C is loaded; the list then reads A, C and positionOn sets 1.
    // With C deleted, Lab_BillId stays C, is not found, and the position becomes the end.
    // Refilling the list before the step would skip a customer.
    Navigate(QStringLiteral("next"));
    enterState(QStringLiteral("1"));
    fillCodes();
    positionOn(Lab_BillId);
}

void Gy_Customer::ShowHighestCode()
{
    QString highest;
    // The button calls this directly, not through runKey, so database errors have to be caught
    // here.
    try {
        highest = highestCustomerCode(*conn_);
    } catch (const DbError& e) {
        message(e.text(), kIconError);
        return;
    }
    // Val only decides whether there is a usable number; the text itself is shown, so leading
    // zeros remain. When it reads as 0, the code in box 0 is shown instead.
    const QString shown = Val(highest) != 0 ? highest : card.text(0).trimmed();
    message(QStringLiteral("当前最大号为: ") + shown, kIconInformation);
}

void Gy_Customer::print(bool atOnce)
{
    DY_Tybbyldy preview(frame_, this);
    BillPrintRequest r;
    // The values come from the boxes, not from a new read, and are keyed by box number. The print
    // keys work only while browsing, so no half-typed input is printed.
    for (int i = 0; i <= LastBox; ++i)
        r.headerValues.insert(i, card.text(i));
    r.textGroupCode = QStringLiteral("Gy_Customer");
    r.reportCode = QStringLiteral("Gy_Customer");
    r.printCode = QStringLiteral("default");
    r.title = Lab_Title->text();
    if (PrintBillTexts(preview, *conn_, r, atOnce) == BillPrintResult::NoPrinter)
        message(QStringLiteral("本机未安装任何打印机!"), kIconError);
}

// ------------------------------------------------------------------ save

bool Gy_Customer::saveChecks()
{
    // Required boxes first, in index order; only the first failing one is said.
    for (int i = 0; i <= card.boxCount(); ++i) {
        if (!card.hasBox(i))
            continue;
        // NotAllowEmpty 1 refuses blank text, 2 refuses text whose number is 0. "0.00" passes
        // under 1 and fails under 2.
        const HeaderBoxLayout& l = card.layout().box(i);
        const QString text = card.text(i).trimmed();
        QString refusal;
        if (l.NotAllowEmpty == 1 && text.isEmpty())
            refusal = QStringLiteral("不能为空!");
        else if (l.NotAllowEmpty == 2 && Val(text) == 0)
            refusal = QStringLiteral("不能为零!");
        if (!refusal.isEmpty()) {
            message(l.Name + refusal, kIconError);
            // The code box is disabled while changing and cannot take the focus; the message is
            // then the only sign.
            if (card.box(i)->Enabled())
                card.box(i)->textField()->setFocus();
            return false;
        }
    }
    // The card's own checks run only once every required box is filled.
    return card.checkAll();
}

int Gy_Customer::writeRow(bool adding)
{
    // Gathers the whole card, with all 50 texts and tags, so customerCardRow can build the columns
    // and values without knowing the controls.
    CustomerCard c;
    for (int i = 0; i <= LastBox; ++i) {
        c.texts[i] = card.text(i);
        c.tags[i] = card.tag(i);
    }
    c.operatorName = Imgebo_Operator->currentText();
    c.status = Imgebo_Status->currentText();
    c.stopped = ChkStopUse->checkState() != Qt::Unchecked;
    c.virtualCustomer = ChkVirFlag->checkState() != Qt::Unchecked;
    const CustomerCardRow row = customerCardRow(c, adding);

    // The duplicate tests and the write in one transaction, under the
    // customer file's lock: two workstations never both pass the tests.
    const QString code = card.text(0).trimmed();
    // Code and name are passed separately and trimmed for the duplicate tests, beside the columns
    // and values to be written.
    const QString name = card.text(1).trimmed();
    switch (saveCustomerRow(*conn_, adding, code, name, row.columns, row.values)) {
    case CustomerSaved::DuplicateCode: return 0;
    case CustomerSaved::DuplicateName: return 1;
    case CustomerSaved::DuplicateNameOfOther: return 2;
    case CustomerSaved::Ok: break;
    }
    return -1;
}

void Gy_Customer::SaveCustomerCard()
{
    if (!saveChecks())
        return;
    // Read from the state before anything is written. It decides between insert and update, and
    // how a unique violation is understood below.
    const bool adding = Lab_OperStatus.trimmed() == QLatin1String("2");
    // Uses the same numbers as writeRow, so a violation caught below can be reported through the
    // same switch as a duplicate found by the tests.
    int refused = -1;
    try {
        refused = writeRow(adding);
    } catch (const DbError& e) {
        // Another workstation saved the same code between the test and the insert.
        if (adding && e.kind() == DbError::UniqueViolation)
            refused = 0;
        else {
            // The generic text is shown instead of the database's own. As with every refusal, the
            // method returns before enterState, so the card stays in editing with the input
            // intact.
            message(plainSaveFailedText, kIconError);
            return;
        }
    }
    // Refusals are said after the transaction has ended: the lock is not held while a message waits.
    switch (refused) {
    case 0:
        message(QStringLiteral("客户编码重复!"), kIconError);
        card.box(0)->textField()->setFocus();
        return;
    case 1:
        message(QStringLiteral("客户名称重复!"), kIconError);
        card.box(1)->textField()->setFocus();
        return;
    case 2: message(QStringLiteral("客户名称重复!"), kIconError); return;
    default: break;
    }
    if (adding) {
        message(QStringLiteral("保存完毕!"), kIconInformation);
        card.box(0)->textField()->setFocus();
    }
    // Reached only after a successful write. The card is not read again: it goes back to browsing
    // with the texts as they were entered.
    CardChanged = true;
    enterState(QStringLiteral("1"));
}

}   // namespace qorv
