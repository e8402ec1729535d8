/*
 * Builds and runs the entry window for one order, serving work orders and sales orders alike
 * through an options record and an order family. The constructor creates the controls, numbers
 * their keyboard order and then starts a new order or loads a stored one. Loading flows from the
 * database into wo_ and from there into boxes, component list and grids; saving reads the controls
 * back into a copy of wo_ and replaces wo_ once the database has accepted it. One component is
 * current at a time, and its record occupies the first page until another is chosen. Whether the
 * order may be edited is held by the enabled state of the save key, and openMode_ tells a new
 * order ("1") from a stored one ("2").
 */
#include "common/windows/workorder/work_order_form.h"
#include "common/forms/controls/tab_order.h"
#include "common/windows/workorder/work_order_viewer.h"

#include "common/windows/shipping/work_order_delivery.h"

#include "common/forms/controls/ftextbox.h"
#include "common/windows/customer/gy_customer.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/layout/text_layout.h"
#include "common/forms/linegrid/line_grid.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/lookup/picture_field.h"
#include "common/forms/picture/picture_routines.h"
#include "common/windows/materialcard/gy_material_set.h"
#include "common/windows/printspec/frm_yjggxz.h"
#include "common/forms/print/stored_report.h"
#include "common/windows/printspec/print_spec.h"
#include "common/windows/workorder/order_picker.h"
#include "common/windows/workorder/sales_contract.h"
#include "common/documents/workorder/order_lookups.h"
#include "common/documents/workorder/sales_order.h"
#include "common/windows/workorder/work_order_entry_points.h"
#include "common/windows/workorder/work_order_grids.h"
#include "common/windows/workorder/work_order_lines.h"
#include "common/windows/workorder/work_order_look.h"
#include "common/documents/workorder/work_order_price.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace qorv {

namespace {

// A date box that is one Tab stop: Tab and Shift+Tab leave it at once instead of walking its
// year, month and day.
class OneStopDateEdit : public QDateEdit
{
public:
    using QDateEdit::QDateEdit;

protected:
    // QDateEdit's own version moves between the date's sections first; calling the QWidget version
    // directly skips that step.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

const QString kFirstComponent = QStringLiteral("印件");
const QColor kBlue(0, 0, 255);
const QColor kLockedPrice(0xFF, 0xC0, 0xC0);   // 12632319: a light red

// Every position in this window is written in twips and passes through here, so boxes, frames and
// keys share one scale.
int px(double twips) { return workOrderPx(twips); }

// Boxes that take digits and the point, and boxes that take digits only.
const QVector<int> kDecimalBoxes = {8, 10, 11, 12, 16, 17, 24, 25, 43, 44, 45, 48, 49, 50};
// makeBoxLayout turns the first list into DataType 6 and this one into 4; a box in neither list
// gets 0 and has no typing rule.
const QVector<int> kDigitBoxes = {18, 20, 21, 22, 23, 26, 47, 52};
// Boxes whose change recalculates the prices.
const QVector<int> kPriceBoxes = {8, 27, 28, 29, 30, 31, 35, 36, 38, 39, 40};

// Enter moves on like Tab from the controls numbered below this.
constexpr int kEnterLimit = 42;

// The keyboard order of the boxes in Ordervale's window.
int ordervaleTabIndex(int box)
{
    // Boxes 41 to 52 are numbered by formula, 21 to 32, which fits them between box 37 (18) and
    // box 53 (36). A box missing from the table gets 300 plus its number, so hidden box 18 sorts
    // at 318, behind everything else.
    static const QHash<int, int> order = {
        {54, 3},   {7, 6},    {8, 7},    {9, 8},    {13, 12},  {14, 13},  {15, 14}, {37, 18}, {53, 36},  {40, 81},
        {39, 82},  {38, 83},  {27, 84},  {28, 85},  {29, 86},  {30, 87},  {31, 88}, {32, 89}, {33, 90},  {36, 91},
        {35, 92},  {6, 114},  {5, 115},  {4, 116},  {3, 117},  {2, 118},  {1, 119}, {0, 120}, {23, 166}, {26, 167},
        {34, 174}, {19, 175}, {24, 179}, {25, 180}, {16, 201}, {17, 202}, {55, 228}};
    if (box >= 41 && box <= 52)
        return 21 + box - 41;
    return order.value(box, 300 + box);
}

// The keyboard order of the boxes in Millvale's window: the header below the Enter limit, then the
// prices (out of sight), the product frame with box 54 last, the pages, and the maker and date last.
int productionTabIndex(int box)
{
    static const QHash<int, int> order = {
        {40, 43},  {39, 44},  {38, 45},  {27, 46},  {28, 47},  {29, 48},  {30, 49},  {31, 50},  {36, 51},  {35, 52},
        {7, 75},   {8, 76},   {9, 77},   {13, 78},  {14, 79},  {15, 80},  {37, 82},  {53, 95},  {55, 96},  {54, 110},
        {23, 166}, {26, 167}, {34, 174}, {19, 175}, {24, 179}, {25, 180}, {16, 201}, {17, 202}, {33, 227}, {32, 228}};
    // The header boxes take 19 to 25, all below kEnterLimit, so Enter walks through them; the
    // product boxes start at 75 and lie above it.
    if (box >= 0 && box <= 6)
        return 19 + box;
    // Boxes 41 to 52 take 83 to 94, the gap left between box 37 (82) and box 53 (95).
    if (box >= 41 && box <= 52)
        return 83 + box - 41;
    return order.value(box, 300 + box);
}

// A number box as a stored value shows it: its text, empty for 0.
QString numberShown(double v) { return numberBoxText(v); }

QString boolCell(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

LineGridCells cellsOf(const LineGrid& g)
{
    // The returned reader holds a reference to the grid and fetches a cell when it is asked for,
    // so it must not outlive the grid and it sees later edits.
    return {g.fixedRows(), g.rows(), [&g](int r, int c) { return g.textMatrix(r, c); }};
}

void paint(QWidget* w) { paintWorkOrderBackground(w); }

// What a new work order is filled from (a work order to copy, a sales order to import): refused,
// and said, while it is empty (`emptyText`) or the window holds no new work order (mode "1").
bool sourceRefused(LibraryFrame& frame, QWidget* window, const QString& source, const QString& emptyText,
                   const QString& openMode)
{
    // The empty source is tested first, so a user who has typed no number hears about that even
    // when the window is in the wrong mode.
    if (source.isEmpty()) {
        frame.ShowMsg(emptyText, kMsgOk, kIconError, window);
        return true;
    }
    if (openMode != QLatin1String("1")) {
        frame.ShowMsg(QStringLiteral("请先点击 新工单 再进行 调入开单!"), kMsgOk, kIconError, window);
        return true;
    }
    return false;
}

}   // namespace

// ---- building ----------------------------------------------------------------------

WorkOrderFormOptions WorkOrderFormOptions::workOrders()
{
    // The values are matched by position, so a change in the order of the structure's fields has
    // to be repeated here and in salesOrders().
    return {&workOrderFamily(),
            QStringLiteral("frmGongDan"),
            QStringLiteral("工单管理"),
            QStringLiteral("新工单"),
            QStringLiteral("打印一"),
            QStringLiteral("ywgl_xzgd"),
            QStringLiteral("ywgl_gdedit"),
            true,
            QStringLiteral("请先保存工单，然后预览打印!"),
            QStringLiteral("工单要用的基础资料还没有建立:")};
}

WorkOrderFormOptions WorkOrderFormOptions::workOrdersOf(const LibraryFrame& frame)
{
    // Libraries other than Millvale get the plain work order options. Millvale changes the object
    // name and switches on productionLayout, which moves or hides controls throughout the build
    // steps.
    WorkOrderFormOptions o = workOrders();
    if (frame.profile().library == Library::Millvale) {
        o.objectName = QStringLiteral("frmGongDana");
        o.productionLayout = true;
    }
    return o;
}

WorkOrderFormOptions WorkOrderFormOptions::salesOrders()
{
    WorkOrderFormOptions o {&salesOrderFamily(),
                            QStringLiteral("frmXSDD"),
                            QStringLiteral("销售订单"),
                            QStringLiteral("新增订单"),
                            QStringLiteral("打印"),
                            SalesOrderRights::New,
                            SalesOrderRights::Modify,
                            false,
                            QStringLiteral("请先保存订单，然后预览打印!"),
                            QStringLiteral("销售订单要用的基础资料还没有建立:")};
    // These fields differ from the work order's: the captions and messages, and the switches that
    // hide the load-only boxes, derive the class code from the class name, move the frames, leave
    // the customer box unlocked and order the keyboard by screen position.
    o.headerCaption = QStringLiteral("订单信息");
    o.numberCaption = QStringLiteral("订单编号:");
    o.dateCaption = QStringLiteral("订单日期:");
    o.missingOrderText = QStringLiteral("可能原因：\r\n①该订单不存在。\r\n②该订单已被删除。");
    o.loadOnlyBoxesHidden = true;
    o.classCodeFromName = true;
    o.unsavedDeliveryText = QStringLiteral("请先保存订单，然后生成送货单!");
    o.salesOrderPlaces = true;
    o.customerTyped = true;
    o.screenKeyboardOrder = true;
    return o;
}

// family_ is bound to what options_ points at, so options_ has to be initialised before it. The
// body depends on its order as well: the box panel and the lookup service exist before build()
// uses them, and mode and number are settled before prepare() reads them.
FrmGongDan::FrmGongDan(LibraryFrame& frame, const QString& openMode, const QString& number, QWidget* parent,
                       const WorkOrderFormOptions& options)
    : QDialog(parent), frame_(frame), options_(options), family_(*options_.family), conn_(frame.sharedConnection()),
      openMode_(openMode.trimmed())
{
    if (!conn_)
        frame_.connection();   // throws: the window cannot open without the account set
    setObjectName(options_.objectName);
    setWindowTitle(options_.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (options_.productionLayout)
        setFixedSize(px(13410), px(9555));
    else if (options_.salesOrderPlaces)
        setFixedSize(px(13350), px(10005));
    else
        setFixedSize(px(13305), px(10065));
    paint(this);
    // The boxes' typing rules are key filters only: a text being typed that is no number yet (a
    // quantity begun with ".") stays as typed.
    HeaderBoxOptions boxOptions = HeaderBoxOptions::of(frame_, {.placeBoxes = false, .enterLimit = kEnterLimit});
    boxOptions.clean.clearNonNumbers = false;
    boxes_ = std::make_unique<HeaderBoxPanel>(this, boxOptions);
    lookups_ = std::make_unique<LookupService>(frame_, this);
    build();
    // Mode "3" shows a stored work order as "2" does, with nothing to start a change from.
    viewOnly_ = openMode_ == QLatin1String("3");
    // From here on the rest of the window knows two modes. viewOnly_ remembers the difference, and
    // prepare() uses it to hide the keys that start or store a change.
    if (viewOnly_)
        openMode_ = QStringLiteral("2");
    // A number passed along with any other mode is ignored; the new order gets its own in
    // prepare().
    billId_ = openMode_ == QLatin1String("2") ? number.trimmed() : QString();
    prepare();
}

FrmGongDan::~FrmGongDan() = default;

// Box numbers outside 0 to 55 give null instead of reading past the array.
FTextBox* FrmGongDan::LrText(int i) const { return i >= 0 && i < 56 ? lr_[i] : nullptr; }

// Null when the box has no lookup button, so callers test the result.
QPushButton* FrmGongDan::lookupButton(int box) const { return lookupButtons_.value(box); }

FTextBox* FrmGongDan::box(int i, QWidget* parent, int left, int top, int width, int height)
{
    // Each box registers itself under its number. The build steps together have to create all of 0
    // to 55, even those never shown, because tab order and box layout go through the whole array
    // without testing for null.
    lr_[i] = workOrderBox(parent, i, left, top, width, height);
    return lr_[i];
}

QLabel* FrmGongDan::caption(QWidget* parent, const QString& text, int left, int top, int width)
{
    return workOrderCaption(parent, text, left, top, width);
}

QPushButton* FrmGongDan::smallButton(QWidget* parent, int left, int top)
{
    auto* b = new QPushButton(QStringLiteral("…"), parent);
    b->setGeometry(px(left), px(top), px(300), px(300));
    // The button takes no focus by Tab or by click; lookup() puts the focus into the box itself.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void FrmGongDan::lookupButtonAt(QWidget* parent, int box, int left, int top)
{
    QPushButton* b = smallButton(parent, left, top);
    b->setObjectName(QStringLiteral("Kvcommand1_%1").arg(box));
    lookupButtons_.insert(box, b);
    // The box number is captured by value, so each button keeps its own number after this call has
    // returned.
    connect(b, &QPushButton::clicked, this, [this, box] { lookup(box); });
}

QGroupBox* FrmGongDan::blueFrame(const QString& title, int left, int top, int width, int height)
{
    return workOrderFrame(this, title, left, top, width, height);
}

void FrmGongDan::hideLoadOnlyBoxes()
{
    // The map's keys are the box numbers 2, 13 and 54. Their boxes are hidden but still filled by
    // showHeader and read by headerFromControls, so a save keeps the values they were loaded with.
    // The same holds for the two check boxes below.
    for (auto it = loadOnlyCaptions_.cbegin(); it != loadOnlyCaptions_.cend(); ++it) {
        it.value()->hide();
        lr_[it.key()]->hide();
        if (QPushButton* b = lookupButtons_.value(it.key()))
            b->hide();
    }
    Check9->hide();
    Check10->hide();
}

void FrmGongDan::build()
{
    // The order of the steps matters: the load-only controls come from the strip, header and
    // product steps and must exist before they are hidden, and box layout and tab order come last
    // because they need every box, combo and grid key.
    buildStrip();
    buildHeader();
    buildProduct();
    buildComponents();
    if (options_.loadOnlyBoxesHidden)
        hideLoadOnlyBoxes();

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The sales order's pages 15 twips shorter than its design's 4095, which would reach under
    // the price block at 8520.
    if (options_.salesOrderPlaces)
        SSTab1->setGeometry(px(2160), px(4440), px(11025), px(4080));
    else
        SSTab1->setGeometry(px(2160), px(4560), px(11025), px(4095));
    auto* page0 = new QWidget;
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    for (QWidget* p : {page0, page1, page2})
        paint(p);
    SSTab1->addTab(page0, QStringLiteral("1 印件信息  "));
    SSTab1->addTab(page1, QStringLiteral("2 印刷用纸  "));
    SSTab1->addTab(page2, QStringLiteral("3 加工工序  "));
    buildPage0(page0);

    grids_ = new WorkOrderGrids(frame_, this);
    // The grids get functions instead of values, so they read the component, quantity, pages and
    // plates as these stand at the moment of asking. The functions are set before load() runs.
    grids_->context.component = [this] { return currentComponent_; };
    grids_->context.wholeOrderOutsourced = [this] { return Check5->isChecked(); };
    grids_->context.printQuantity = [this] { return boxes_->text(8); };
    grids_->context.pages = [this] { return boxes_->text(34); };
    grids_->context.plates = [this] { return boxes_->text(23); };
    grids_->context.cutCount = [this] { return boxes_->text(26); };
    // The save key's enabled state is the window's one edit flag; makeCurrent tests the same key
    // before it writes a record.
    grids_->context.isEditMode = [this] { return jcbutton3->isEnabled(); };
    // A component entered in a grid row becomes current on the first page too. While showLines
    // fills the grids, filling_ blocks this; otherwise each loaded row could switch the component
    // and store the record on screen.
    grids_->context.componentEntered = [this](const QString& c) {
        if (c.trimmed() != currentComponent_ && !filling_)
            makeCurrent(c.trimmed(), true);
    };
    grids_->load();
    QHBoxLayout* materialRow = grids_->placeMaterialsOn(page1);
    Command17 = new QPushButton(QStringLiteral("新增纸张"), page1);
    Command15 = new QPushButton(QStringLiteral("保存格式"), page1);
    // Inserted at places 0 and 1, the two keys stand in front of those the grids have already put
    // in the row.
    materialRow->insertWidget(0, Command17);
    materialRow->insertWidget(1, Command15);
    QHBoxLayout* stepRow = grids_->placeStepsOn(page2);
    Command16 = new QPushButton(QStringLiteral("保存格式"), page2);
    stepRow->insertWidget(0, Command16);
    connect(Command17, &QPushButton::clicked, this, &FrmGongDan::newMaterial);
    connect(Command15, &QPushButton::clicked, this, [this] { grids_->materials().saveColWidths(*conn_); });
    connect(Command16, &QPushButton::clicked, this, [this] { grids_->steps().saveColWidths(*conn_); });

    Option1 = new QRadioButton(QStringLiteral("价格方式1"), this);
    Option2 = new QRadioButton(QStringLiteral("价格方式2"), this);
    const bool production = options_.productionLayout;
    if (options_.salesOrderPlaces) {
        // 240 twips high, not the design's 255, so that the two and the price block below them do
        // not overlap.
        Option1->setGeometry(px(240), px(8040), px(1695), px(240));
        Option2->setGeometry(px(240), px(8280), px(1695), px(240));
    } else {
        Option1->setGeometry(px(240), px(production ? 9720 : 8040), px(1695), px(255));
        Option2->setGeometry(px(240), px(production ? 9960 : 8400), px(1695), px(255));
    }
    // Below Millvale's client area: the price mode is neither seen nor chosen there.
    Option1->setVisible(!production);
    Option2->setVisible(!production);
    Option1->setChecked(true);
    // The clicked signal comes from the user, not from setChecked. Code that chooses a way itself,
    // as showHeader does, has to call applyPriceMode afterwards.
    connect(Option1, &QRadioButton::clicked, this, &FrmGongDan::applyPriceMode);
    connect(Option2, &QRadioButton::clicked, this, &FrmGongDan::applyPriceMode);
    // The pair is one Tab stop, the chosen way: the other takes the focus by a click or an arrow key.
    for (QRadioButton* way : {Option1, Option2})
        connect(way, &QRadioButton::toggled, way,
                [way](bool chosen) { way->setFocusPolicy(chosen ? Qt::StrongFocus : Qt::ClickFocus); });
    // Set by hand because the toggled signal has not been sent since the connection was made:
    // Option1 was checked before it.
    Option2->setFocusPolicy(Qt::ClickFocus);
    buildPricePanel();

    makeBoxLayout();
    connect(boxes_.get(), &HeaderBoxPanel::boxChanged, this, &FrmGongDan::onBoxChanged);
    // Boxes 54, 32 and 33 are locked in both layouts. The product class, box 37, is locked except
    // in the production layout, where it can be typed.
    for (int i : {37, 54, 32, 33})
        lr_[i]->setLocked(i != 37 || !options_.productionLayout);
    // Unless the options let the customer be typed, the name comes in through the lookup, which
    // sets the matching code in the box's tag at the same time.
    lr_[3]->setLocked(!options_.customerTyped);
    lr_[0]->setEnabled(false);
    for (int i : {10, 11, 12, 18, 20, 21, 22})
        lr_[i]->hide();
    // The sales order's own order number (box 13) is the customer's, typed; the earlier order
    // (box 2) is carried unchanged.
    if (!options_.copyAndImport)
        for (int i : {2, 13})
            if (QPushButton* b = lookupButton(i))
                b->hide();
    // The combos are typed into: made editable before the keyboard's order is set, which puts the
    // field each of them makes right after it.
    for (int i = 3; i <= 9; ++i)
        combos_[i]->setEditable(true);
    applyTabOrder();
}

// The same number serves twice: it sorts the keyboard order and decides, against kEnterLimit, who
// handles Enter in a box.
int FrmGongDan::tabIndexOf(int box) const
{
    return options_.productionLayout ? productionTabIndex(box) : ordervaleTabIndex(box);
}

// The keyboard order of every control by its number; the small lookup buttons take no stop. A
// box is ordered whole, its field with it, so that Tab does not come back into the boxes.
void FrmGongDan::applyTabOrder()
{
    // Boxes, keys and combos are collected as pairs of number and control, sorted once and handed
    // over as one list. A new control needs a number in the table of each layout it appears in, or
    // it stays out of the order.
    QVector<QPair<int, QWidget*>> order;
    for (int i = 0; i < 56; ++i)
        order.append({tabIndexOf(i), lr_[i]});
    const QVector<QPair<int, QWidget*>> ordervale = {
        {0, Option2},     {1, Option1},     {16, combos_[9]}, {74, Text1},      {75, Command1},
        {76, Command6},   {77, Command7},   {78, CzxsGridd},  {110, Command18}, {121, combos_[4]},
        {122, DTPicker2}, {123, DTPicker1}, {135, jcbutton1}, {136, jcbutton2}, {137, jcbutton8},
        {138, jcbutton3}, {139, jcbutton6}, {140, jcbutton7}, {142, jcbutton5}, {144, Check10},
        {145, Check9},    {146, Check8},    {149, SSTab1},    {227, Command20}, {230, Check5}};
    const QVector<QPair<int, QWidget*>> production = {
        {1, Check5},     {2, Command20},   {3, Check8},      {4, Check9},     {5, Check10},
        {7, jcbutton5},  {9, jcbutton7},   {10, jcbutton6},  {11, jcbutton3}, {12, jcbutton8},
        {13, jcbutton2}, {14, jcbutton1},  {18, combos_[4]}, {29, Command18}, {30, DTPicker2},
        {31, DTPicker1}, {68, Text1},      {69, Command1},   {70, Command6},  {71, Command7},
        {72, CzxsGridd}, {81, combos_[9]}, {148, Option2},   {149, Option1},  {150, SSTab1}};
    // The pages' keys and grids and the print record's combos stand alike in both layouts.
    const QVector<QPair<int, QWidget*>> pages = {{151, Command16},
                                                 {154, grids_->addStepButton()},
                                                 {155, grids_->deleteStepButton()},
                                                 {156, &grids_->steps()},
                                                 {158, Command17},
                                                 {159, Command15},
                                                 {160, grids_->deleteMaterialButton()},
                                                 {161, grids_->addMaterialButton()},
                                                 {163, &grids_->materials()},
                                                 {184, combos_[5]},
                                                 {185, combos_[6]},
                                                 {186, combos_[7]},
                                                 {187, combos_[8]},
                                                 {204, combos_[3]}};
    const auto others = (options_.productionLayout ? production : ordervale) + pages;
    for (const auto& [number, control] : others) {
        // The number is stored for eventFilter. The filter goes on the inner widgets as well,
        // because an editable combo's keys arrive at its line edit and not at the combo.
        tabNumbers_.insert(control, number);
        control->installEventFilter(this);
        for (QWidget* inner : control->findChildren<QWidget*>())
            inner->installEventFilter(this);
    }
    order += others;
    // The sort is stable, so controls with equal numbers keep the order in which they were added,
    // boxes before the others.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> controls;
    for (const auto& numbered : order)
        controls << numbered.second;
    if (options_.screenKeyboardOrder) {
        // A box its frame does not show (the second and third product rows) is no stop.
        for (FTextBox* b : lr_)
            if (b->parentWidget() && !b->parentWidget()->rect().contains(b->geometry()))
                b->textField()->setFocusPolicy(Qt::NoFocus);
        controls = screenTabOrder(this, controls, px(150));
    }
    // This list is final. Widgets created after this point, such as the line edit of a combo made
    // editable later, would not be placed by it.
    setTabOrderWhole(controls);
}

// Enter moves on like Tab from a control numbered below the limit; the boxes do so through their
// header-box panel.
bool FrmGongDan::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QObject* control = watched;
        // Climbs from the widget that got the key to the nearest numbered control. Enter in the
        // line edit of combos_[4] therefore finds 18 in the production layout and moves on, but
        // 121 in the other one, where the key goes its normal way.
        while (control && !tabNumbers_.contains(control))
            control = control->parent();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && control && tabNumbers_.value(control) < kEnterLimit) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A dialog presses its default key on an Enter that no control takes, and without one set makes
// the first key after the focus at its showing the default: a key of the strip, found by the
// order of Tab. The window has none; a focused key still takes its own Enter. Nor does Escape
// close it with what was typed: it leaves by 退出 or its close box (a cell editor takes its own
// Escape, which drops the cell's edit).
void FrmGongDan::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    // The Enter of the number pad carries the keypad modifier, so that one is masked out. Enter
    // together with Ctrl, Shift or Alt still reaches QDialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmGongDan::buildStrip()
{
    auto* strip = new QGroupBox(this);
    strip->setGeometry(px(100), 0, px(13095), px(615));
    const int lefts[] = {120, 1150, 2210, 3250, 4310, 5360, 6400, 7440};
    // The sales order's strip: 新增订单, 修改, 存盘, 退出, 打印.
    const int salesLefts[] = {360, 0, 0, 1800, 3240, 6120, 0, 4680};
    const QString names[] = {options_.newCaption,      QStringLiteral("调入开单"), QStringLiteral("订单导入"),
                             QStringLiteral("修改"),   QStringLiteral("存盘"),     options_.printCaption,
                             QStringLiteral("打印二"), QStringLiteral("退出")};
    QPushButton* buttons[8];
    for (int k = 0; k < 8; ++k) {
        buttons[k] = new QPushButton(names[k], strip);
        buttons[k]->setVisible(options_.copyAndImport || salesLefts[k] > 0);
        buttons[k]->setGeometry(px(options_.copyAndImport ? lefts[k] : salesLefts[k]), px(170), px(1000), px(375));
    }
    jcbutton1 = buttons[0];
    jcbutton2 = buttons[1];
    Command20 = buttons[2];
    jcbutton8 = buttons[3];
    jcbutton3 = buttons[4];
    jcbutton6 = buttons[5];
    jcbutton7 = buttons[6];
    jcbutton5 = buttons[7];
    const auto check = [strip](const char* text, int left, int width) {
        auto* c = new QCheckBox(QString::fromUtf8(text), strip);
        c->setGeometry(px(left), px(240), px(width), px(255));
        QFont f = c->font();
        f.setBold(true);
        c->setFont(f);
        return c;
    };
    // The sales order's 整单外发 lies on the window at 9480 twips, over the strip (at 100).
    Check5 = check("整单外发", options_.salesOrderPlaces ? 9480 - 100 : 9600, 1095);
    Check8 = check("加急", options_.salesOrderPlaces ? 12120 : 10800, 735);
    Check9 = check("重印", 11550, 735);
    Check10 = check("补印", 12350, 735);
    // The signal also comes when code ticks the box, as showHeader does, and the slot writes into
    // the step grid. The box must therefore not be ticked before build() has created grids_.
    connect(Check5, &QCheckBox::toggled, this, &FrmGongDan::wholeOrderOutsourced);
    // The delivery note of the order: the window's design keeps its button out of sight.
    jcbutton4 = new QPushButton(QStringLiteral("Command27"), strip);
    jcbutton4->hide();
    connect(jcbutton4, &QPushButton::clicked, this, &FrmGongDan::openDeliveryNote);

    connect(jcbutton1, &QPushButton::clicked, this, &FrmGongDan::newWorkOrder);
    connect(jcbutton2, &QPushButton::clicked, this, &FrmGongDan::copyFromWorkOrder);
    connect(Command20, &QPushButton::clicked, this, &FrmGongDan::importSalesOrder);
    connect(jcbutton8, &QPushButton::clicked, this, &FrmGongDan::modify);
    connect(jcbutton3, &QPushButton::clicked, this, [this] { save(); });
    connect(jcbutton6, &QPushButton::clicked, this, [this] { print(1); });
    connect(jcbutton7, &QPushButton::clicked, this, [this] { print(2); });
    // Goes through closeEvent, so 退出 and the close box of the window end in the same closing().
    connect(jcbutton5, &QPushButton::clicked, this, &QDialog::close);
}

void FrmGongDan::buildHeader()
{
    // Positions inside a frame are counted from the frame's corner, so moving the frame for the
    // sales order moves its whole content with it.
    QGroupBox* frame = blueFrame(options_.headerCaption, 120, options_.salesOrderPlaces ? 650 : 720, 13095, 1605);
    const auto withLookup = [this, frame](int i, int left, int top) { lookupButtonAt(frame, i, left, top); };
    caption(frame, options_.numberCaption, 120, 360);
    box(0, frame, 1000, 360, 2000);
    caption(frame, QStringLiteral("客户名称:"), 3200, 360);
    box(3, frame, 4080, 360, 3800);
    withLookup(3, 7880, 360);
    Command18 = new QPushButton(QStringLiteral("新增"), frame);
    Command18->setGeometry(px(8200), px(340), px(600), px(330));
    connect(Command18, &QPushButton::clicked, this, &FrmGongDan::newCustomer);
    caption(frame, QStringLiteral("业务员:"), 8950, 360);
    box(1, frame, 10050, 360, 2500);
    withLookup(1, 12550, 360);

    caption(frame, options_.dateCaption, 120, 720);
    DTPicker1 = new OneStopDateEdit(frame);
    DTPicker1->setGeometry(px(1000), px(720), px(2000), px(285));
    caption(frame, QStringLiteral("送货地址:"), 3200, 720);
    box(6, frame, 4080, 720, 4700);
    caption(frame, QStringLiteral("送货方式:"), 8950, 720);
    combos_[4] = new QComboBox(frame);
    combos_[4]->setGeometry(px(10050), px(720), px(2800), px(300));

    caption(frame, QStringLiteral("交货日期:"), 120, 1080);
    DTPicker2 = new OneStopDateEdit(frame);
    DTPicker2->setGeometry(px(1000), px(1080), px(2000), px(285));
    for (QDateEdit* d : {DTPicker1, DTPicker2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    caption(frame, QStringLiteral("联 系 人:"), 3200, 1080);
    // Wide enough for a works' full name; the telephone number gives up the room.
    box(4, frame, 4080, 1080, 2300);
    caption(frame, QStringLiteral("联系电话:"), 6480, 1080);
    box(5, frame, 7360, 1080, 1450);
    // The caption is filed under its box number; hideLoadOnlyBoxes finds the box and its lookup
    // button by the same key. Boxes 13 and 54 are filed this way in buildProduct.
    loadOnlyCaptions_.insert(2, caption(frame, QStringLiteral("被调用单号:"), 8950, 1080));
    box(2, frame, 10050, 1080, 2500);
    withLookup(2, 12550, 1080);
}

void FrmGongDan::buildProduct()
{
    // The frame is 2115 twips high. Boxes 41 to 52 go in rows of six at 2595 and 2955, below its
    // edge: box 44 lands at left 3120 in the first of these rows and box 47 begins the second.
    QGroupBox* frame = blueFrame(QStringLiteral("产品信息"), 120, options_.salesOrderPlaces ? 2300 : 2400, 13140, 2115);
    const auto withLookup = [this, frame](int i, int left, int top) { lookupButtonAt(frame, i, left, top); };
    caption(frame, QStringLiteral("产品分类:"), 120, 240);
    box(37, frame, 1000, 240, 2700);
    withLookup(37, 3700, 240);
    caption(frame, QStringLiteral("产品数量:"), 4100, 240);
    // Length limits set while building are read back by makeBoxLayout, so they have to be in place
    // before it runs.
    box(8, frame, 4980, 240, 1500)->setMaxLength(10);
    // The third column stands right of a unit and a packing requirement as long as a works' full name.
    caption(frame, QStringLiteral("产品编号:"), 7800, 240);
    box(14, frame, 8680, 240, 2400);
    caption(frame, QStringLiteral("页码(P数):"), 11200, 240);
    box(55, frame, 12200, 240, 735);

    caption(frame, QStringLiteral("产品名称:"), 120, 590);
    box(7, frame, 1000, 590, 2700);
    withLookup(7, 3700, 590);
    caption(frame, QStringLiteral("产品单位:"), 4100, 590);
    box(9, frame, 4980, 590, 2300);
    withLookup(9, 7280, 590);
    loadOnlyCaptions_.insert(13, caption(frame, QStringLiteral("订 单 号:"), 7800, 590));
    box(13, frame, 8680, 590, 2400);
    withLookup(13, 11080, 590);

    caption(frame, QStringLiteral("产品规格:"), 120, 955);
    box(53, frame, 1000, 955, 3000);
    caption(frame, QStringLiteral("包装要求:"), 4100, 955);
    combos_[9] = new QComboBox(frame);
    combos_[9]->setGeometry(px(4980), px(955), px(2600), px(300));
    loadOnlyCaptions_.insert(54, caption(frame, QStringLiteral("默认仓库:"), 7800, 955));
    box(54, frame, 8680, 955, 2400);
    withLookup(54, 11080, 955);

    caption(frame, QStringLiteral("说明:"), 120, 1360);
    box(15, frame, 1000, 1320, 11775, 690)->setMaxLength(options_.productionLayout ? 500 : 280);

    // Product sizes: kept with the header, never shown.
    for (int i : {10, 11, 12})
        box(i, frame, 0, 0, 600);
    // The second and third product rows lie below the visible area; nothing stores them.
    for (int i = 41; i <= 52; ++i)
        box(i, frame, 120 + (i - 41) % 6 * 1000, i <= 46 ? 2595 : 2955, 900);
}

void FrmGongDan::buildComponents()
{
    // Millvale's panel is taller: the list gains 480 twips and the name box and buttons sit lower.
    const int lower = options_.productionLayout ? 480 : 0;
    // The extra height belongs to the production layout: the list grows by 480 twips, the box and
    // keys below it move down by the same 480, and the panel itself grows by 600.
    auto* panel = new QWidget(this);
    if (options_.salesOrderPlaces)
        panel->setGeometry(px(120), px(4440), px(1890), px(3435 + (lower > 0 ? 600 : 0)));
    else
        panel->setGeometry(px(135), px(4545), px(1890), px(3435 + (lower > 0 ? 600 : 0)));
    paint(panel);
    auto* title = caption(panel, QStringLiteral("产品组成部件"), 60, 30);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    title->adjustSize();
    CzxsGridd = new QListWidget(panel);
    CzxsGridd->setObjectName(QStringLiteral("CzxsGridd"));
    CzxsGridd->setGeometry(px(30), px(330), px(1815), px(2055 + lower));
    Text1 = new QLineEdit(panel);
    Text1->setObjectName(QStringLiteral("Text1"));
    // A component name typed here holds at most 7 characters.
    Text1->setMaxLength(7);
    Text1->setGeometry(px(30), px(2430 + lower), px(1815), px(330));
    Command1 = new QPushButton(QStringLiteral("增行"), panel);
    Command6 = new QPushButton(QStringLiteral("删行"), panel);
    Command7 = new QPushButton(QStringLiteral("编辑"), panel);
    Command1->setGeometry(px(0), px(2820 + lower), px(650), px(375));
    Command6->setGeometry(px(620), px(2820 + lower), px(650), px(375));
    Command7->setGeometry(px(1240), px(2820 + lower), px(650), px(375));
    connect(Command1, &QPushButton::clicked, this, &FrmGongDan::addComponent);
    connect(Command6, &QPushButton::clicked, this, &FrmGongDan::deleteComponent);
    connect(Command7, &QPushButton::clicked, this, &FrmGongDan::renameComponent);
    // itemClicked comes from the mouse and not from setCurrentRow, so makeCurrent can move the
    // list's cursor without starting another switch.
    connect(CzxsGridd, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectComponent(CzxsGridd->row(item)); });
}

void FrmGongDan::buildPage0(QWidget* page)
{
    auto* note = caption(page, QStringLiteral("注：（印件规格）可以选择 也可手动添加"), 120, 60);
    QPalette red = note->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    note->setPalette(red);
    const int rows[] = {420, 800, 1180, 1560, 1940, 2320, 2700};
    caption(page, QStringLiteral("印件规格:"), 120, rows[0]);
    box(19, page, 1000, rows[0], 1700);
    // This button is not entered in lookupButtons_: it fills several boxes at once through
    // choosePrintSpec and not one box through lookup().
    Command5 = smallButton(page, 2700, rows[0]);
    connect(Command5, &QPushButton::clicked, this, &FrmGongDan::choosePrintSpec);
    caption(page, QStringLiteral("P数(页码):"), 3100, rows[0]);
    box(34, page, 4100, rows[0], 1000);
    // A length in millimetres: its caption, its box and the unit just right of the box.
    const auto millimetres = [this, page](const QString& label, int left, int i, int boxLeft, int top, int width) {
        caption(page, label, left, top);
        box(i, page, boxLeft, top, width);
        caption(page, QStringLiteral("(mm)"), boxLeft + width + 20, top);
    };
    millimetres(QStringLiteral("印件长:"), 120, 16, 1000, rows[1], 1300);
    millimetres(QStringLiteral("印件宽:"), 3100, 17, 4100, rows[1], 1000);
    millimetres(QStringLiteral("开纸长:"), 120, 24, 1000, rows[2], 1300);
    millimetres(QStringLiteral("开纸宽:"), 3100, 25, 4100, rows[2], 1000);
    const auto combo = [this, page](int i, int left, int top) {
        combos_[i] = new QComboBox(page);
        combos_[i]->setGeometry(px(left), px(top), px(1300), px(300));
    };
    caption(page, QStringLiteral("正面颜色:"), 120, rows[3]);
    combo(5, 1000, rows[3]);
    caption(page, QStringLiteral("正面专色:"), 3100, rows[3]);
    combo(7, 4100, rows[3]);
    caption(page, QStringLiteral("反面颜色:"), 120, rows[4]);
    combo(6, 1000, rows[4]);
    caption(page, QStringLiteral("反面专色:"), 3100, rows[4]);
    combo(8, 4100, rows[4]);
    caption(page, QStringLiteral("装版方式:"), 120, rows[5]);
    combo(3, 1000, rows[5]);
    combos_[3]->addItems(
        {QStringLiteral("正反版"), QStringLiteral("自翻版"), QStringLiteral("单面版"), QStringLiteral("天地翻版")});
    caption(page, QStringLiteral("开纸开数:"), 3100, rows[5]);
    box(26, page, 4100, rows[5], 1000);
    caption(page, QStringLiteral("拼版数量:"), 3100, rows[6]);
    box(23, page, 4100, rows[6], 1000);
    // These four have no caption and no place on the page, and build() hides them. They are made
    // so that every box number has its box.
    for (int i : {18, 20, 21, 22})
        box(i, page, 0, 0, 600);

    // The labels are passed as references to pointers, which lets one routine set the window's
    // members for either picture.
    const auto picture = [page](const QString& title, int left, QLabel*& image, QLabel*& first, QLabel*& second) {
        const WorkOrderPicture p = workOrderPictureFrame(page, title, left, 300);
        image = p.image;
        first = p.first;
        second = p.second;
    };
    // Right of the "(mm)" after the second column's boxes, so the frame does not cover it.
    picture(QStringLiteral("开纸图"), 5620, Image2, lblYZ, lblzy);
    // The numbers run against the positions: Image2 on the left shows kzt_, Image1 on the right
    // shows lbt_. Loading, saving and choosing a specification all keep this pairing.
    picture(QStringLiteral("联版图"), 8320, Image1, Label1_3, Label3_9);
}

void FrmGongDan::buildPricePanel()
{
    // Millvale keeps the panel below its client area, hidden, so that no price is seen or typed.
    const bool production = options_.productionLayout;
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Picture6"));
    if (options_.salesOrderPlaces)
        panel->setGeometry(px(120), px(8520), px(13215), px(1450));
    else
        panel->setGeometry(0, px(production ? 10320 : 8670), px(13215), px(1450));
    // Hidden in the production layout, but its boxes are filled and read back like any others, so
    // stored prices survive a save there.
    panel->setVisible(!production);
    paint(panel);
    const auto priceBox = [this, panel](int i, const QString& label, int left, int top) {
        caption(panel, label, left, top);
        FTextBox* b = box(i, panel, left + 800, top, 1100);
        b->setMaxLength(10);
        b->setAlignment(1);
    };
    const int row1 = 75, row2 = 495;
    priceBox(35, QStringLiteral("设计费:"), 120, row1);
    priceBox(38, QStringLiteral("版费:"), 2100, row1);
    priceBox(27, QStringLiteral("纸费:"), 4080, row1);
    priceBox(39, QStringLiteral("印刷费:"), 6060, row1);
    priceBox(28, QStringLiteral("后加工费:"), 8040, row1);
    priceBox(40, QStringLiteral("装订费:"), 120, row2);
    priceBox(30, QStringLiteral("其他费用:"), 2100, row2);
    priceBox(36, QStringLiteral("发票比率:"), 4080, row2);
    priceBox(29, QStringLiteral("单价:"), 6060, row2);
    priceBox(31, QStringLiteral("总价:"), 8040, row2);
    // On the hidden panel these two would vanish with it, so in the production layout they get the
    // window as parent.
    if (production) {   // the maker and the date stand on the window itself
        caption(this, QStringLiteral("制单人:"), 7840, 9000);
        box(33, this, 8640, 9000, 1575);
        caption(this, QStringLiteral("制单日期:"), 10640, 9000);
        box(32, this, 11520, 9000, 1575);
    } else {
        caption(panel, QStringLiteral("制单人:"), 10100, row1);
        box(33, panel, 10900, row1, 1575);
        caption(panel, QStringLiteral("制单日期:"), 10100, row2);
        box(32, panel, 10900, row2, 1575);
    }
    const auto blue = [this, panel](const QString& text, int left, int top) {
        QLabel* l = caption(panel, text, left, top);
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        l->setFont(f);
        // The font has just changed, so the label is fitted to its text again.
        l->adjustSize();
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, kBlue);
        l->setPalette(p);
    };
    // Figures that satisfy this caption: costs adding up to 500 with a 发票比率 of 10 give 500 × 1.1 =
    // 550, and for 1000 pieces a unit price of 0.55.
    blue(QStringLiteral("价格方式1：总价=（设计费+版费+印刷费+纸费+后加工费+装订费+其他费用）*（1+发票比率%）"), 120,
         930);
    blue(QStringLiteral("（单价=总价/印件数量）"), 8760, 930);
    blue(QStringLiteral("价格方式2：（单价已定）"), 120, 1160);
    // Figures for the second way: a unit price of 2 for 100 pieces, a rate of 10 and costs of 50
    // give 200 × 1.1 + 50 = 270. The rate is applied to the goods and not to the costs.
    blue(QStringLiteral("总价=（单价*产品数量）*（1+发票比率%）+（设计费+版费+印刷费+纸费+后加工费+装订费+其他费用）"),
         2640, 1160);
}

// The boxes' behaviour as a header-box layout: typing rules, lengths and the Enter order.
void FrmGongDan::makeBoxLayout()
{
    TextLayout layout;
    layout.groupCode = QStringLiteral("frmGongDan");
    // The boxes run from 0 to 55, so the list has 56 entries while the count field carries the
    // last number.
    layout.boxCount = 55;
    layout.boxes.resize(56);
    for (int i = 0; i < 56; ++i) {
        HeaderBoxLayout& l = layout.boxes[i];
        l.Index = QString::number(i);
        l.Visible = true;
        l.Enabled = i != 0;
        // For example box 8 gets 6, box 23 gets 4 and box 3 gets 0. The decimal list is asked
        // first, so it would win for a number standing in both.
        l.DataType = kDecimalBoxes.contains(i) ? 6 : kDigitBoxes.contains(i) ? 4 : 0;
        l.TabIndex = tabIndexOf(i);
        // Takes over the limits the build steps gave the boxes, so a length is stated once, where
        // the box is made.
        l.TextLength = lr_[i]->MaxLength();
        l.JudgeTime = 1;   // no check of their own
        // A box with a typing rule moves on with Enter wherever it stands.
        if (l.DataType != 0)
            connect(lr_[i], &FTextBox::KeyPress, this, [this, i](qint16& key) {
                // Boxes numbered below the limit are moved on by the header-box panel, so the test
                // keeps Enter from moving twice. Box 23 at 166 is handled here; box 8 is left to
                // the panel at 7 but handled here at 76 in the production layout. Setting the key
                // to 0 swallows it.
                if (key == 13 && tabIndexOf(i) >= kEnterLimit) {
                    key = 0;
                    focusNextChild();
                }
            });
        boxes_->bindBox(i, lr_[i]);
    }
    boxes_->build(layout, conn_.get());
}

// ---- start-up, modes and closing ---------------------------------------------------------

void FrmGongDan::prepare()
{
    for (int i : {5, 6, 7, 8})
        combos_[i]->addItems({"0", "1", "2", "3", "4"});
    // The packing ways, an empty item first; the delivery ways.
    combos_[9]->addItem(QString());
    combos_[9]->addItems(PackingWayNames(*conn_));
    combos_[9]->setCurrentIndex(0);
    combos_[4]->addItems(DeliveryWayNames(*conn_));
    applyPriceMode();
    fillFromSource_ = false;
    savePressed_ = false;

    if (openMode_ == QLatin1String("1")) {
        // The new order is created before anything is shown, because its number, dates and maker
        // fill the boxes below.
        wo_ = NewWorkOrder(*conn_, QDate::currentDate(), maker(), family_);
        // An empty list asks emptyBoxes for its standard set.
        emptyBoxes({});
        for (int i = 3; i <= 9; ++i)
            combos_[i]->setCurrentText(QString());
        boxes_->setText(0, wo_.header.scdh);
        DTPicker1->setDate(wo_.header.kdrq);
        DTPicker2->setDate(wo_.header.jhrq);
        boxes_->setText(33, wo_.header.zdr);
        boxes_->setText(32, wo_.header.zdrq);
        // 修改 unlocks a stored order, and here there is none yet. The editing keys have been
        // enabled since they were made.
        jcbutton8->setEnabled(false);
        showComponents();
        // A new installation may lack what the boxes are chosen from: say which before typing.
        const QStringList missing = MissingWorkOrderBaseData(
            *conn_, family_.warehouseAndSourceChecks ? QVector<int> {} : QVector<int> {3, 37, 9});
        if (!missing.isEmpty())
            frame_.ShowMsg(options_.missingBaseDataText + QStringLiteral("\r\n") + missing.join(QStringLiteral("\r\n")),
                           kMsgOk, kIconInformation, this);
    } else if (openMode_ == QLatin1String("2")) {
        // Today stands in first because showHeader leaves the delivery date alone when the stored
        // one is not valid.
        DTPicker1->setDate(QDate::currentDate());
        DTPicker2->setDate(QDate::currentDate());
        if (std::optional<WorkOrder> stored = LoadWorkOrder(*conn_, billId_, family_)) {
            wo_ = *stored;
            showHeader(wo_.header, false);
            showComponents();
            showLines();
        } else {
            // The window stays open with its boxes empty when the order is not found.
            frame_.ShowMsg(options_.missingOrderText, kMsgOk, kIconInformation, this);
        }
        jcbutton8->setEnabled(true);
        // A stored order opens locked. modify() lifts this after checking the right and the audit.
        enableEditButtons(false);
        if (viewOnly_)
            for (QPushButton* k : {jcbutton1, jcbutton2, Command20, jcbutton8, jcbutton3})
                k->setVisible(false);
    }
}

// Disabling the save key does more than block saving: the grids and makeCurrent read its state as
// the sign that the order is only being looked at.
void FrmGongDan::enableEditButtons(bool on)
{
    for (QPushButton* b : {Command1, Command6, Command7, jcbutton3})
        b->setEnabled(on);
}

void FrmGongDan::closeEvent(QCloseEvent* event)
{
    // QDialog::closeEvent calls reject() while the dialog is visible, so one closing passes
    // through closing() twice. closed_ makes the second pass do nothing.
    closing();
    QDialog::closeEvent(event);
}

void FrmGongDan::reject()
{
    closing();
    QDialog::reject();
}

void FrmGongDan::closing()
{
    if (closed_)
        return;
    closed_ = true;
    // The caller is told to refresh when the window ends on a stored order and 存盘 was pressed.
    // savePressed_ is set at the press, before the checks, so a refused save of a stored order
    // counts as well.
    listRefresh_ = openMode_ == QLatin1String("2") && savePressed_ ? QStringLiteral("1") : QStringLiteral("0");
    frame_.handOver().openId.clear();
    frame_.handOver().changed = listRefresh_ == QLatin1String("1");
    // A stored order has nothing to take back, so the work ends here.
    if (openMode_ != QLatin1String("1")) {
        openMode_ = QStringLiteral("0");
        return;
    }
    try {
        // Still in mode "1", the order was never saved as a whole, but its number and the
        // component records written while switching components may already be stored. They are
        // discarded under that number.
        DiscardUnsavedWorkOrder(*conn_, number(), family_);
    } catch (const DbError& e) {
        report(e);
    }
}

// ---- boxes, prices and the whole-order outsourcing -----------------------------------------

QString FrmGongDan::number() const { return boxes_->text(0).trimmed(); }

QString FrmGongDan::maker() const { return TextAfterLastDot(frame_.login().OperatorName); }

void FrmGongDan::setBox(int i, const QString& text)
{
    // A write that leaves the text as it was is no change: nothing is recalculated.
    if (boxes_->text(i) == text)
        return;
    boxes_->setText(i, text);
    // Called directly, so a value set by code recalculates the prices just as a typed one does.
    onBoxChanged(i);
}

void FrmGongDan::emptyBoxes(const QVector<int>& only)
{
    // The standard set is 1 to 31 and 37. The number (0), maker and date (33 and 32) and the
    // warehouse (54) are outside it.
    if (only.isEmpty()) {
        for (int i = 1; i <= 31; ++i)
            if (i != 19)
                setBox(i, QString());
        for (int i : {19, 37})
            setBox(i, QString());
        return;
    }
    for (int i : only)
        setBox(i, QString());
}

void FrmGongDan::onBoxChanged(int i)
{
    if (!kPriceBoxes.contains(i))
        return;
    // The calculation works on a copy of all the price boxes and is told which one changed.
    // Afterwards the window takes over unit price and total and leaves the cost boxes as typed.
    PriceBoxes prices;
    for (int b : kPriceBoxes)
        prices.set(b, boxes_->text(b));
    // The calculation gets 0 when neither way is checked.
    const int mode = Option1->isChecked() ? 1 : Option2->isChecked() ? 2 : 0;
    RecalculatePrices(prices, i, mode, frame_.login().AmountDecimals, frame_.login().PriceDecimals);
    // The box being typed in is not written back, so its text is not replaced under the user's
    // hands. Writing through boxes_ and not setBox keeps this from calling itself again.
    for (int b : {PriceBox::UnitPrice, PriceBox::Total})
        if (b != i && prices.text(b) != boxes_->text(b))
            boxes_->setText(b, prices.text(b));
}

void FrmGongDan::applyPriceMode()
{
    // Each way locks the price that it works out: the first locks the unit price (29), the second
    // the total (31). Only locks and colours change here; the figures follow at the next change of
    // a price box.
    const bool mode1 = Option1->isChecked();
    const auto lock = [](FTextBox* b, bool locked) {
        b->setLocked(locked);
        b->setBackColor(locked ? kLockedPrice : QColor(Qt::white));
    };
    lock(lr_[29], mode1);
    lock(lr_[31], !mode1);
}

void FrmGongDan::wholeOrderOutsourced()
{
    LineGrid& g = grids_->steps();
    const int col = g.findColumn(QStringLiteral("008"));
    if (col <= 0)
        return;   // no such column: never write into the marker column
    const QString flag = boolCell(Check5->isChecked());
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        // Filled rows carry "*" in column 0 and stand together at the top, so the first row
        // without it ends the loop and empty rows get no flag. Unticking the box writes "False"
        // into the same rows.
        if (g.textMatrix(r, 0) != QLatin1String("*"))
            break;
        g.setTextMatrix(r, col, flag);
    }
}

// ---- loading -------------------------------------------------------------------------------

void FrmGongDan::showHeader(const WorkOrderHeader& h, bool filling)
{
    // A new order keeps its own number: the header of a copied or imported order carries the
    // number of its source.
    if (openMode_ != QLatin1String("1"))
        setBox(0, h.scdh);
    // When filling from a source, a date that is not valid means keep today's. importSalesOrder
    // clears the date on purpose to get this.
    if (!filling || h.kdrq.isValid())
        DTPicker1->setDate(h.kdrq);
    setBox(1, h.jbr);
    setBox(3, h.khmc);
    setBox(4, h.khry);
    setBox(6, h.shdz);
    combos_[4]->setCurrentText(h.shfs);
    if (h.jhrq.isValid())
        DTPicker2->setDate(h.jhrq);
    setBox(5, h.lxdh);
    setBox(37, h.yjzl);
    // The stored code is used when there is one, unless the options ask for it to be looked up
    // from the class name each time. It goes into the tag, where headerFromControls picks it up.
    boxes_->setTag(37, h.by1.isEmpty() || options_.classCodeFromName ? ProductClassCode(*conn_, h.yjzl) : h.by1);
    setBox(7, h.yjmc);
    setBox(54, h.whcodename);
    boxes_->setTag(54, h.whcode);
    setBox(8, numberShown(h.yjsl));
    setBox(9, h.yjdw);
    setBox(10, numberShown(h.yjc));
    setBox(11, numberShown(h.yjk));
    setBox(12, numberShown(h.yjg));
    setBox(53, h.Model);
    // For 0 the box is not written, so it keeps its text; emptyForNew and the import empty it
    // beforehand.
    if (h.ym != 0)
        setBox(55, numberShown(h.ym));
    // A value other than 1 or 2 leaves the present choice standing.
    if (h.jgfs == 1)
        Option1->setChecked(true);
    else if (h.jgfs == 2)
        Option2->setChecked(true);
    // The way has to be settled before the cost boxes are filled, since each setBox below
    // recalculates by the way then chosen.
    applyPriceMode();
    setBox(13, h.ddbh);
    setBox(14, h.yjbh);
    setBox(15, h.yjsm);
    setBox(35, numberShown(h.sjf));
    setBox(36, h.fpbl == 0 ? QString() : NumberText(h.fpbl));
    setBox(27, numberShown(h.clf));
    setBox(28, numberShown(h.jgf));
    setBox(29, h.ysdj == 0 ? QString() : NumberText(h.ysdj));
    setBox(30, numberShown(h.qtfy));
    setBox(31, numberShown(h.yszj));
    setBox(38, numberShown(h.bf));
    setBox(39, numberShown(h.ysf));
    setBox(40, numberShown(h.yssf));
    setBox(32, h.zdrq);
    setBox(33, h.zdr);
    combos_[9]->setCurrentText(h.bzyq);
    // Flags tick their boxes but do not untick them; newWorkOrder clears all four itself. Ticking
    // this one also marks the step rows now in the grid, which showLines replaces afterwards.
    if (h.sfzdwf)
        Check5->setChecked(true);
    if (h.ifJJ)
        Check8->setChecked(true);
    if (h.ifCY)
        Check9->setChecked(true);
    if (h.ifBY)
        Check10->setChecked(true);
    // After a copy or import, box 2 keeps what the user sees there and does not take the source's
    // own reference. The flag stays set until prepare() clears it.
    if (!fillFromSource_)
        setBox(2, h.dyDH);
}

void FrmGongDan::clearPictures()
{
    // Images and labels are cleared together. recordFromControls saves the images, so one left
    // behind would be stored with the next component.
    lbt_ = QImage();
    kzt_ = QImage();
    Image1->clear();
    Image2->clear();
}

void FrmGongDan::showRecord(const std::optional<ComponentRecord>& record)
{
    clearPictures();
    // Without a record an empty one is shown, which clears what the previous component left in the
    // controls.
    const ComponentRecord r = record.value_or(ComponentRecord {});
    const WorkOrderRecordTexts texts = workOrderRecordTexts(r);
    for (const auto& [i, text] : texts.boxes)
        setBox(i, text);
    for (const auto& [i, text] : texts.combos)
        combos_[i]->setCurrentText(text);
    lblYZ->setText(r.yzcc.trimmed());
    lblzy->setText(r.yzks.trimmed());
    Label1_3->setText(r.yzSize.trimmed());
    Label3_9->setText(r.yjSize.trimmed());
    // When the field holds no picture that can be read, the label stays empty as clearPictures
    // left it.
    if (FieldToPicture(frame_, QVariant(r.lbt), lbt_))
        Image1->setPixmap(QPixmap::fromImage(lbt_));
    if (FieldToPicture(frame_, QVariant(r.kzt), kzt_))
        Image2->setPixmap(QPixmap::fromImage(kzt_));
}

// The component list from wo_, the first component current with its record shown.
void FrmGongDan::showComponents()
{
    CzxsGridd->clear();
    for (const WorkOrderComponent& c : wo_.components)
        CzxsGridd->addItem(c.name);
    if (wo_.components.isEmpty())
        return;
    CzxsGridd->setCurrentRow(0);
    currentComponent_ = wo_.components.first().name;
    // The first record comes from wo_, already in memory; later switches read theirs from the
    // database in makeCurrent.
    showRecord(wo_.components.first().record);
}

void FrmGongDan::showLines()
{
    // Held during the filling so that the grids' componentEntered reports are not taken for
    // entries by the user.
    filling_ = true;
    QVector<GridLine> materials, steps;
    for (const MaterialLine& m : wo_.materials)
        materials.append(WorkOrderGrids::materialLine(m, frame_.login().AmountDecimals));
    for (const StepLine& s : wo_.steps)
        steps.append(WorkOrderGrids::stepLine(s));
    grids_->setMaterialLines(materials);
    grids_->setStepLines(steps);
    filling_ = false;
}

// ---- reading the controls -----------------------------------------------------------------

WorkOrderHeader FrmGongDan::headerFromControls() const
{
    WorkOrderHeader h = wo_.header;   // the columns the window does not write keep their values
    using H = WorkOrderHeader;
    // The header's texts and numbers by the box (LrText i) that holds them.
    static constexpr std::pair<int, QString H::*> texts[] = {
        {0, &H::scdh},  {1, &H::jbr},         {3, &H::khmc},  {4, &H::khry},   {6, &H::shdz},  {5, &H::lxdh},
        {37, &H::yjzl}, {7, &H::yjmc},        {9, &H::yjdw},  {53, &H::Model}, {13, &H::ddbh}, {14, &H::yjbh},
        {15, &H::yjsm}, {54, &H::whcodename}, {32, &H::zdrq}, {33, &H::zdr},   {2, &H::dyDH}};
    static constexpr std::pair<int, double H::*> numbers[] = {
        {8, &H::yjsl},  {10, &H::yjc},  {11, &H::yjk}, {12, &H::yjg}, {55, &H::ym},
        {35, &H::sjf},  {36, &H::fpbl}, {27, &H::clf}, {28, &H::jgf}, {29, &H::ysdj},
        {30, &H::qtfy}, {31, &H::yszj}, {38, &H::bf},  {39, &H::ysf}, {40, &H::yssf}};
    for (const auto& [box, field] : texts)
        h.*field = boxes_->text(box).trimmed();
    for (const auto& [box, field] : numbers)
        h.*field = Val(boxes_->text(box).trimmed());
    h.kdrq = DTPicker1->date();
    h.shfs = combos_[4]->currentText().trimmed();
    h.jhrq = DTPicker2->date();
    // The codes of product class and warehouse are not visible text; they travel in the tags of
    // boxes 37 and 54.
    h.by1 = boxes_->tag(37).trimmed();
    h.whcode = boxes_->tag(54).trimmed();
    h.bzyq = combos_[9]->currentText().trimmed();
    h.sfzdwf = Check5->isChecked();
    h.ifJJ = Check8->isChecked();
    h.ifCY = Check9->isChecked();
    h.ifBY = Check10->isChecked();
    h.jgfs = Option1->isChecked() ? 1 : 2;
    return h;
}

ComponentRecord FrmGongDan::recordFromControls() const
{
    ComponentRecord r;
    r.bjgg = boxes_->text(19).trimmed();
    for (const auto& [box, field] : kRecordNumberBoxes)
        r.*field = Val(boxes_->text(box).trimmed());
    for (const auto& [combo, field] : kRecordNumberCombos)
        r.*field = Val(combos_[combo]->currentText().trimmed());
    r.zbfs = combos_[3]->currentText().trimmed();
    // These four labels are more than display: their texts are the stored values, so whatever
    // writes to the labels changes what is saved.
    r.yzcc = lblYZ->text().trimmed();
    r.yzks = lblzy->text().trimmed();
    r.yzSize = Label1_3->text().trimmed();
    r.yjSize = Label3_9->text().trimmed();
    QVariant v;
    // The field is set only when the conversion succeeds; otherwise it stays empty in the new
    // record.
    if (PictureToField(lbt_, v))
        r.lbt = v.toByteArray();
    if (PictureToField(kzt_, v))
        r.kzt = v.toByteArray();
    return r;
}

bool FrmGongDan::linesFromGrids(QVector<MaterialLine>& materials, QVector<StepLine>& steps, bool check)
{
    LineGrid& m = grids_->materials();
    LineGrid& s = grids_->steps();
    // The row checks run for a save. Renaming and deleting components pass false, so half-filled
    // rows do not stop them, though a cell that cannot be converted still does.
    if (check) {
        for (LineGrid* g : {&m, &s}) {
            if (const std::optional<LineRefusal> refusal = CheckLineRows(g->layout(), cellsOf(*g))) {
                frame_.ShowMsg(refusal->message, kMsgOk, kIconError, this);
                // The grid's parent is taken as the tab page, so the grid has to sit directly on
                // its page for the right tab to come forward.
                SSTab1->setCurrentWidget(g->parentWidget());
                g->select(refusal->row, refusal->col);
                return false;
            }
        }
    }
    if (const std::optional<QString> error = MaterialLinesFromGrid(m.layout(), cellsOf(m), materials)) {
        frame_.ShowMsg(*error, kMsgOk, kIconError, this);
        return false;
    }
    if (const std::optional<QString> error = StepLinesFromGrid(s.layout(), cellsOf(s), steps)) {
        frame_.ShowMsg(*error, kMsgOk, kIconError, this);
        return false;
    }
    return true;
}

void FrmGongDan::report(const std::exception& e)
{
    // A conflict brings its own wording for the user; every other error gets the general sentence
    // with the technical text behind it.
    if (const auto* conflict = dynamic_cast<const WorkOrderConflict*>(&e))
        frame_.ShowMsg(conflict->message(), kMsgOk, kIconError, this);
    else
        frame_.ShowMsg(QStringLiteral("出现错误,请检查录入的数据是否正确; ") + QString::fromUtf8(e.what()), kMsgOk,
                       kIconError, this);
}

bool FrmGongDan::right(const QString& key)
{
    return frame_.CheckFunctionRight(key, frame_.login().OperatorCode, 1, true, true);
}

// ---- components -----------------------------------------------------------------------------

// Stores the component list and the record of the current component from the controls.
bool FrmGongDan::storeCurrentRecord()
{
    try {
        // The number on screen is copied into wo_ first, because the record is stored under the
        // order that wo_ names.
        wo_.header.scdh = number();
        SaveComponentRecord(*conn_, wo_, currentComponent_, recordFromControls(), family_);
        return true;
    } catch (const std::exception& e) {
        report(e);
        // makeCurrent stops on false, so the user stays on the component whose data could not be
        // stored.
        return false;
    }
}

void FrmGongDan::makeCurrent(const QString& name, bool storeLeft)
{
    // A work order only shown (not unlocked with 修改) is not written: switching components
    // there only shows their records, so browsing never changes or un-audits a stored order.
    if (storeLeft && jcbutton3->isEnabled() && !storeCurrentRecord())
        return;
    const bool other = name != currentComponent_;
    // Changed after the storing above, which writes under the name still held here. Going from A
    // to B stores the controls as A, then makes B current and loads its record.
    currentComponent_ = name;
    // Choosing the component that is already current stores it but does not reload it, so the
    // controls stay as typed.
    if (other) {
        try {
            showRecord(LoadComponentRecord(*conn_, number(), name, family_));
        } catch (const std::exception& e) {
            report(e);
        }
    }
    Text1->setText(name);
    for (int r = 0; r < CzxsGridd->count(); ++r)
        if (CzxsGridd->item(r)->text().trimmed() == name) {
            CzxsGridd->setCurrentRow(r);
            break;
        }
}

void FrmGongDan::selectComponent(int row)
{
    // Also reached with row -1, which the list gives for an item it does not hold.
    if (row < 0 || row >= CzxsGridd->count()) {
        frame_.ShowMsg(QStringLiteral(" 请添加部件!"), kMsgOk, kIconError, this);
        return;
    }
    makeCurrent(CzxsGridd->item(row)->text().trimmed(), true);
}

void FrmGongDan::addComponent()
{
    // Adds to wo_ in memory without a database call. The present component stays current, and the
    // new one is listed when the result is Done; Ignored passes without a message.
    const ComponentChange c = AddComponent(wo_, Text1->text());
    if (c == ComponentChange::Done)
        CzxsGridd->addItem(Text1->text());
    else if (c != ComponentChange::Ignored)
        frame_.ShowMsg(componentChangeMessage(c), kMsgOk, kIconError, this);
}

void FrmGongDan::renameComponent()
{
    const QString to = Text1->text().trimmed();
    if (to.isEmpty())
        return;
    // The grids are read into wo_ first, so the new name is applied to the lines as they now stand
    // and showLines below does not bring back older ones.
    if (!linesFromGrids(wo_.materials, wo_.steps, false))
        return;
    ComponentChange c = ComponentChange::Ignored;
    try {
        c = RenameComponent(*conn_, wo_, currentComponent_, to, family_);
    } catch (const std::exception& e) {
        report(e);
        return;
    }
    if (c == ComponentChange::Ignored)
        return;
    if (c != ComponentChange::Done) {
        frame_.ShowMsg(componentChangeMessage(c), kMsgOk, kIconError, this);
        return;
    }
    for (int r = 0; r < CzxsGridd->count(); ++r)
        if (CzxsGridd->item(r)->text().trimmed() == currentComponent_)
            CzxsGridd->item(r)->setText(to);
    // Changed after the loop, which finds the list entry by the old name.
    currentComponent_ = to;
    showLines();
}

void FrmGongDan::deleteComponent()
{
    // An order keeps at least one component, and the refusal comes before the question is asked.
    if (CzxsGridd->count() == 1) {
        frame_.ShowMsg(componentChangeMessage(ComponentChange::LastComponent), kMsgOk, kIconError, this);
        return;
    }
    if (currentComponent_.isEmpty())
        return;
    if (frame_.ShowMsg(QStringLiteral("请确认是否删除? 注意:删除后, 该部件信息,所用加工材料，各工序将一并删除!"),
                       kMsgOkCancel, kIconQuestion, this)
        != kAnswerOk)
        return;
    // The lines of the other components may hold edits not yet saved. Reading them now keeps them
    // when showLines refills the grids from wo_.
    if (!linesFromGrids(wo_.materials, wo_.steps, false))
        return;
    try {
        if (DeleteComponent(*conn_, wo_, currentComponent_, family_) != ComponentChange::Done)
            return;
    } catch (const std::exception& e) {
        report(e);
        return;
    }
    for (int r = 0; r < CzxsGridd->count(); ++r)
        if (CzxsGridd->item(r)->text().trimmed() == currentComponent_) {
            delete CzxsGridd->takeItem(r);
            break;
        }
    showLines();
    // The list may have no current row after the removal, which gives -1; row 0 is used then. It
    // exists because the last component cannot be deleted.
    const int row = std::max(0, CzxsGridd->currentRow());
    const QString next = CzxsGridd->item(row)->text().trimmed();
    // With the name cleared, makeCurrent sees a different component and loads its record. It is
    // told not to store, since the controls still show the deleted one.
    currentComponent_.clear();
    makeCurrent(next, false);
}

// ---- commands -------------------------------------------------------------------------------

void FrmGongDan::emptyForNew(bool keepSource)
{
    // The warehouse (54), maker and date (33 and 32) and the number (0) are not in the list. With
    // keepSource box 2 stays as well, since it names the order about to be copied.
    QVector<int> boxes;
    for (int i = 1; i <= 31; ++i)
        if (!(keepSource && i == 2))
            boxes.append(i);
    for (int i : {34, 35, 36, 37, 38, 39, 40, 53, 55})
        boxes.append(i);
    emptyBoxes(boxes);
    DTPicker1->setDate(QDate::currentDate());
    DTPicker2->setDate(QDate::currentDate());
    clearPictures();
    for (QLabel* l : {lblYZ, lblzy, Label1_3, Label3_9})
        l->clear();
    grids_->clear();
}

void FrmGongDan::newWorkOrder()
{
    if (!right(options_.newRight))
        return;
    try {
        // A new order that was never saved is started again under its own number, so pressing the
        // key repeatedly does not take a new number each time.
        const QString kept = openMode_ == QLatin1String("1") ? number() : QString();
        // The warehouse goes over into the next order. It is noted here because wo_ is replaced
        // below and would lose it.
        const QString warehouse = boxes_->text(54), warehouseCode = boxes_->tag(54);
        emptyForNew(false);
        for (QCheckBox* c : {Check5, Check8, Check9, Check10})
            c->setChecked(false);
        for (int i = 3; i <= 9; ++i)
            combos_[i]->setCurrentText(QString());
        wo_ = kept.isEmpty() ? NewWorkOrder(*conn_, QDate::currentDate(), maker(), family_)
                             : RestartWorkOrder(*conn_, kept, QDate::currentDate(), maker(), family_);
        wo_.header.whcodename = warehouse;
        wo_.header.whcode = warehouseCode;
        boxes_->setText(0, wo_.header.scdh);
        // The mode changes once the new order exists; if creating it fails, openMode_ is still
        // what it was.
        openMode_ = QStringLiteral("1");
        billId_.clear();
        enableEditButtons(true);
        jcbutton8->setEnabled(false);
        boxes_->setText(33, wo_.header.zdr);
        boxes_->setText(32, wo_.header.zdrq);
        showComponents();
        Text1->setText(currentComponent_);
    } catch (const std::exception& e) {
        report(e);
    }
}

void FrmGongDan::copyFromWorkOrder()
{
    if (!right(QStringLiteral("ywgl_xzgd")))
        return;
    // Read before the boxes are emptied, and used for the loading below.
    const QString source = boxes_->text(2).trimmed();
    if (sourceRefused(frame_, this, source, QStringLiteral("被调工单录入为空 或 不存在!"), openMode_))
        return;
    emptyForNew(true);
    combos_[3]->setCurrentText(QString());
    combos_[4]->setCurrentText(QString());
    // The message for a missing source is the work order's own, whatever options the window has,
    // because the source is a work order. load is called before fillFrom returns, so capturing by
    // reference holds.
    fillFrom([&] { return CopyWorkOrderInto(*conn_, wo_, source); }, [](WorkOrderHeader&) {},
             WorkOrderFormOptions::workOrders().missingOrderText);
}

void FrmGongDan::importSalesOrder()
{
    const QString order = boxes_->text(13).trimmed();
    if (sourceRefused(frame_, this, order, QStringLiteral("订单号为空 或 不存在!"), openMode_))
        return;
    // Only an audited sales order is taken over: one not audited is refused before anything is
    // emptied (the save refuses it as well).
    if (const std::optional<QString> checker = WorkOrderAuditor(*conn_, order, salesOrderFamily());
        checker && checker->isEmpty()) {
        // An empty auditor means stored but not audited, and is refused here. No value at all
        // passes on, and fillFrom then reports the order as missing.
        frame_.ShowMsg(salesOrderNotAuditedMessage(), kMsgOk, kIconError, this);
        return;
    }
    QVector<int> boxes;
    // Differs from emptyForNew in the box it spares: the order number in 13 stays, and the copied
    // number in 2 is emptied.
    for (int i = 1; i <= 31; ++i)
        if (i != 13)
            boxes.append(i);
    for (int i : {34, 35, 36, 37, 38, 39, 40, 53, 55})
        boxes.append(i);
    emptyBoxes(boxes);
    combos_[3]->setCurrentText(QString());
    combos_[4]->setCurrentText(QString());
    DTPicker1->setDate(QDate::currentDate());
    DTPicker2->setDate(QDate::currentDate());
    clearPictures();
    grids_->clear();
    fillFrom([&] { return ImportSalesOrderInto(*conn_, wo_, order); },
             [&](WorkOrderHeader& h) {
                 // The work order keeps its number, its order date (today) and the typed order number.
                 h.kdrq = QDate();
                 h.ddbh = order;
             },
             QStringLiteral("可能原因：\r\n①该销售订单不存在。\r\n②该销售订单已被删除。"));
}

void FrmGongDan::fillFrom(const std::function<std::optional<WorkOrder>()>& load,
                          const std::function<void(WorkOrderHeader&)>& adjust, const QString& missing)
{
    // Set before showHeader runs, which reads it to decide about box 2.
    fillFromSource_ = true;
    try {
        // The loading function is handed wo_, so wo_ must already carry this window's number and
        // not an older one.
        wo_.header.scdh = number();
        if (std::optional<WorkOrder> from = load()) {
            WorkOrderHeader h = from->header;
            // The caller changes a copy of the header, so a field can be blanked or replaced
            // before it reaches the controls.
            adjust(h);
            showHeader(h, true);
            wo_.materials = from->materials;
            wo_.steps = from->steps;
            // Shows wo_.components, which load() had in hand; the lines are taken over from the
            // result just above.
            showComponents();
            showLines();
        } else {
            frame_.ShowMsg(missing, kMsgOk, kIconInformation, this);
        }
    } catch (const std::exception& e) {
        report(e);
    }
    enableEditButtons(true);
    jcbutton8->setEnabled(false);
    // Comes last because showHeader has written the source's maker and date into these boxes; the
    // new order gets the present user and time.
    setBox(33, maker());
    setBox(32, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
}

void FrmGongDan::modify()
{
    if (!right(options_.modifyRight))
        return;
    if (number().isEmpty())
        return;
    try {
        const std::optional<QString> auditor = WorkOrderAuditor(*conn_, number(), family_);
        // An auditor's name means the order is confirmed and stays locked; an empty name lets the
        // change go on.
        if (auditor && !auditor->isEmpty()) {
            frame_.ShowMsg(QStringLiteral("该工程单已审核确认,不允许修改!"), kMsgOk, kIconInformation, this);
            return;
        }
        // Continue from what is stored now, so another clerk's save is not overwritten unseen.
        if (std::optional<WorkOrder> stored = LoadWorkOrder(*conn_, number(), family_)) {
            wo_ = *stored;
            // showComponents goes back to the first component, so the one the user was on is noted
            // and chosen again afterwards.
            const QString keep = currentComponent_;
            showHeader(wo_.header, false);
            showComponents();
            showLines();
            if (!keep.isEmpty() && keep != currentComponent_)
                for (const WorkOrderComponent& c : wo_.components)
                    if (c.name == keep)
                        makeCurrent(keep, false);
        }
    } catch (const std::exception& e) {
        report(e);
        return;
    }
    enableEditButtons(true);
}

bool FrmGongDan::save()
{
    savePressed_ = true;
    const WorkOrderHeader header = headerFromControls();
    // The quantity is passed as typed text too, because the header holds it already converted and
    // an entry that is no number can no longer be told there.
    if (const std::optional<WorkOrderRefusal> refusal = CheckWorkOrderHeader(header, boxes_->text(8), family_)) {
        frame_.ShowMsg(refusal->message, kMsgOk, kIconError, this);
        // The refusal names the control. "LrText(37)" loses its first 7 characters and the closing
        // bracket, which leaves 37, the box that gets the focus.
        if (refusal->focus == QLatin1String("DTPicker2"))
            DTPicker2->setFocus();
        else if (refusal->focus.startsWith(QLatin1String("LrText(")))
            lr_[refusal->focus.mid(7).chopped(1).toInt()]->setFocus();
        return false;
    }
    // Has to come before the grids are read, so that a cell still being edited is included in the
    // lines.
    if (!grids_->finishEditAndSave())
        return false;
    QVector<MaterialLine> materials;
    QVector<StepLine> steps;
    if (!linesFromGrids(materials, steps, true))
        return false;
    // The new state is put together in a copy. When the save is refused or throws, wo_ and the
    // controls are as before and the user can correct and try again.
    WorkOrder next = wo_;
    next.header = header;
    next.materials = materials;
    next.steps = steps;
    bool found = false;
    // Only the current component's record is on screen, so only that one is read; the others were
    // stored when they were left.
    for (WorkOrderComponent& c : next.components)
        if (c.name == currentComponent_) {
            c.record = recordFromControls();
            found = true;
        }
    // A current component that the list lacks is added, so its record is not dropped from the
    // save.
    if (!found && !currentComponent_.isEmpty())
        next.components.append({currentComponent_, recordFromControls()});
    WorkOrderSaveResult r;
    try {
        r = SaveWorkOrder(*conn_, next, currentComponent_, family_);
    } catch (const std::exception& e) {
        report(e);
        return false;
    }
    // Failure comes in two ways, as an exception for errors and as a result that is not ok; both
    // leave the mode unchanged.
    if (!r.ok()) {
        frame_.ShowMsg(r.message, kMsgOk, kIconError, this);
        return false;
    }
    wo_ = next;
    billId_ = wo_.header.scdh;
    // From now on closing() does not discard the order. The editing keys stay enabled, so work can
    // go on after a save.
    openMode_ = QStringLiteral("2");
    frame_.ShowMsg(r.message, kMsgOk, kIconInformation, this);
    return true;
}

void FrmGongDan::openDeliveryNote()
{
    // Asks the database and not openMode_, so a number that was given out but never saved is
    // refused.
    if (!WorkOrderStored(*conn_, boxes_->text(0), family_)) {
        frame_.ShowMsg(options_.unsavedDeliveryText, kMsgOk, kIconError, this);
        return;
    }
    WorkOrderDeliveryNote note(frame_, family_.header, boxes_->text(0), this);
    execModal(note);
}

void FrmGongDan::print(int which)
{
    try {
        if (!WorkOrderStored(*conn_, boxes_->text(0), family_)) {
            frame_.ShowMsg(options_.unsavedPrintText, kMsgOk, kIconError, this);
            return;
        }
        // Families are compared by address, which works because salesOrderFamily() hands out the
        // same object that the options point to. For this family the argument `which` has no
        // effect.
        if (&family_ == &salesOrderFamily()) {
            // The sales order prints as its contract.
            StoredReport contract = StoredReport::load(*conn_, salesContractLayout);
            if (!FillSalesContract(*conn_, contract, boxes_->text(0))) {
                frame_.ShowMsg(QStringLiteral("没有要预览的内容!"), kMsgOk, kIconError, this);
                return;
            }
            contract.showPreview(frame_, this);
            return;
        }
    } catch (const std::exception& e) {
        report(e);
        return;
    }
    PrintWorkOrder(frame_, boxes_->text(0), which == 1 ? WorkOrderReport::Main : WorkOrderReport::Second, this);
}

// ---- lookups and quick-adds -------------------------------------------------------------------

void FrmGongDan::lookup(int box)
{
    // Five boxes share one lookup by code. Boxes 2, 13 and 7 have windows of their own in the
    // branches below, and any other number just gets the focus.
    static const QHash<int, QString> codes = {{3, QStringLiteral("Xs_CZ_CustomerSCD")},
                                              {1, QStringLiteral("gy_person")},
                                              {37, QStringLiteral("Gy_producthelp")},
                                              {9, QStringLiteral("Gy_Gy_Unit_helpN")},
                                              {54, QStringLiteral("Gy_wh_help_nonehq")}};
    try {
        if (codes.contains(box)) {
            // An empty list helps nobody: say what is missing and where it is made.
            if (const QStringList missing = MissingWorkOrderBaseData(*conn_, {box}); !missing.isEmpty()) {
                frame_.ShowMsg(missing.first(), kMsgOk, kIconInformation, this);
                if (lr_[box])
                    lr_[box]->setFocus();
                return;
            }
            const LookupResult r = lookups_->show(0, codes.value(box), QString());
            if (r.chosen()) {
                setBox(box, r.name.trimmed());
                // The name is shown and the code goes into the tag. The code of box 3 finds the
                // contact below, and those of 37 and 54 are saved with the header.
                boxes_->setTag(box, r.code.trimmed());
            }
            // Works from the code now in the tag, whether or not a row was chosen this time.
            if (box == 3) {
                // The customer's salesman, contact, telephone and address.
                if (const std::optional<OrderCustomerContact> c =
                        FindOrderCustomerContact(*conn_, boxes_->tag(3).trimmed())) {
                    setBox(1, c->salesman);
                    setBox(4, c->contact);
                    setBox(5, c->telephone);
                    setBox(6, c->address);
                }
            }
        } else if (box == 2 || box == 13) {
            // 被调用单号: the work order pick list; 订单号: the sales order picker. Either hands back
            // the chosen number whatever the library's lookups are set to.
            HandOver& h = frame_.handOver();
            // The hand-over record belongs to the frame and is shared between windows. Without the
            // clearing, a code left by an earlier window would be taken for the choice when the
            // picker is given up.
            h.code.clear();
            h.name.clear();
            const std::optional<OrderPick> p =
                box == 2 ? ShowWorkOrderPickList(frame_, this) : ShowSalesOrderPicker(frame_, this);
            if (p) {
                h.code = p->number;
                h.name = p->product;
            }
            if (!h.code.isEmpty())
                setBox(box, h.code);
        } else if (box == 7) {
            // The product lookup lists what one customer ordered, so it cannot start without a
            // customer.
            if (boxes_->text(3).isEmpty()) {
                frame_.ShowMsg(QStringLiteral("客户名称不能为空!"), kMsgOk, kIconError, this);
                return;
            }
            if (const std::optional<ProductNamePick> p = PickProductName(frame_, boxes_->text(3), QString(), this)) {
                // A pick without a name changes nothing, so the four product boxes are filled
                // together or not at all.
                if (!p->name.isEmpty()) {
                    setBox(7, p->name);
                    setBox(53, p->model);
                    setBox(9, p->unit);
                    setBox(37, p->kind);
                }
            }
        }
    } catch (const std::exception& e) {
        report(e);
    }
    if (lr_[box])
        lr_[box]->setFocus();
}

void FrmGongDan::newCustomer()
{
    if (!right(QStringLiteral("ywgl_Customer_Edit"))) {
        frame_.ShowMsg(QStringLiteral("没有使用此功能的权限!"), kMsgOk, kIconInformation, this);
        return;
    }
    Gy_Customer card(frame_, {QStringLiteral("1"), QString(), {}}, this);
    execModal(card);
}

// The window's buttons open what the house keeps in common/ (the customer card, the work order
// pick list, the sales order picker, the material card) for whichever library opened the window.
// 新增纸张 asks for no right: the card opens for a new material with the options of the frame's
// library, and nothing comes back into the window; the material grid finds a saved material by
// its number.
void FrmGongDan::newMaterial()
{
    Gy_MaterialSet card(frame_, QStringLiteral("1"), QString(), this);
    execModal(card);
}

void FrmGongDan::choosePrintSpec()
{
    // The specification fills the record of the current component, so there has to be one.
    if (currentComponent_.isEmpty()) {
        frame_.ShowMsg(QStringLiteral(" 请选择部件!"), kMsgOk, kIconError, this);
        return;
    }
    if (const std::optional<PrintSpecChoice> c = choosePrintSpecification(frame_, this)) {
        // When nothing is chosen, specCode_ keeps the earlier choice, and that specification is
        // read and filled in once more.
        if (!c->code.isEmpty()) {
            specName_ = c->name;
            specCode_ = c->code;
        }
    }
    try {
        const std::optional<PrintSpec> s = readPrintSpecification(*conn_, specCode_);
        // Leaves before the first box is written, so a specification that is not found changes
        // nothing.
        if (!s)
            return;
        setBox(19, s->formatText());
        setBox(16, s->itemX);
        setBox(17, s->itemY);
        setBox(24, s->cutX);
        setBox(25, s->cutY);
        setBox(26, s->cutCount);
        setBox(23, s->ups);
        // These captions are stored with the component by recordFromControls, so they are set
        // together with the boxes they describe.
        lblYZ->setText(s->paperSizeCaption());
        Label1_3->setText(s->cutSheetCaption());
        Label3_9->setText(s->printItemCaption());
        lblzy->setText(s->cutWayCaption());
        // Cleared first, so a specification without diagrams shows none and does not keep those of
        // the previous one.
        clearPictures();
        if (FieldToPicture(frame_, QVariant(s->cutDiagram), kzt_))
            Image2->setPixmap(QPixmap::fromImage(kzt_));
        if (FieldToPicture(frame_, QVariant(s->upsDiagram), lbt_))
            Image1->setPixmap(QPixmap::fromImage(lbt_));
    } catch (const std::exception& e) {
        report(e);
    }
}

// ---- the entry point ----------------------------------------------------------------------------

void OpenWorkOrderView(LibraryFrame& frame, const QString& number, QWidget* parent)
{
    try {
        ShowWorkOrderViewer(frame, number, WorkOrderViewerOptions::finance(), parent);
    } catch (const std::exception& e) {
        // A view that cannot be read (a lost connection, say) says why, not that it is unfinished.
        frame.ShowMsg(failureText(e), kMsgOk, kIconError, parent);
    }
}

void OpenWorkOrderForm(LibraryFrame& frame, const QString& number, QWidget* parent)
{
    // A number of blanks counts as none and opens a new order.
    const QString mode = number.trimmed().isEmpty() ? QStringLiteral("1") : QStringLiteral("2");
    try {
        // The constructor already connects and loads, so it can throw before the window is seen.
        // It stands inside the try together with the run of the window.
        FrmGongDan form(frame, mode, number, parent, WorkOrderFormOptions::workOrdersOf(frame));
        execModal(form);
    } catch (const std::exception&) {
        frame.ShowMsg(frame.profile().notFinishedText, kMsgOk, frame.profile().notFinishedIcon, parent);
    }
}

}   // namespace qorv
