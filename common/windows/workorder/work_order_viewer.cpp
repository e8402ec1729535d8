/*
 * Builds and fills a fixed-size dialog that shows one saved work order, with one layout code
 * serving several libraries through an options value. The constructor first builds all the
 * controls and then loads the order, because the show methods write straight into the boxes and
 * combos that the build methods registered by index. Header, lines and part names are filled once
 * per window. After that, choosing a part in the list reads that part's record and rewrites the
 * print tab alone. Boxes that the options leave out stay null in the index table, so code shared
 * by the layouts checks before it writes.
 */
#include "common/windows/workorder/work_order_viewer.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/linegrid/line_grid.h"
#include "common/forms/picture/picture_routines.h"
#include "common/windows/workorder/work_order_grids.h"
#include "common/windows/workorder/work_order_look.h"
#include "platform/compat/text_routines.h"
#include "platform/compat/twips.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace qorv {

namespace {

int px(double twips) { return workOrderPx(twips); }

// Where the tab control and the parts list start, and the height of the tab control.
constexpr int kLowerTop = 4980;
// The parts list runs from 120 to 120 + 1815 = 1935 twips, so the tabs start 105 to the right of
// it. Moving or widening the list means moving this too.
constexpr int kTabLeft = 2040;

// The label is resized after the font change, since larger bold text outgrows its old size.
// buildStrip centres the title by the width this leaves, so the resize has to happen here.
QLabel* bold(QLabel* l, double points)
{
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(points);
    l->setFont(f);
    l->adjustSize();
    return l;
}

// A date picker that shows nothing for a date the order lacks.
QDateEdit* datePicker(QWidget* parent, int left, int top, const QString& name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setGeometry(px(left), px(top), px(1900), px(285));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    // Qt shows the special text in place of the minimum date. It is one space because an empty
    // string would turn the feature off and the minimum date itself would appear.
    d->setSpecialValueText(QStringLiteral(" "));
    d->setDate(d->minimumDate());
    return d;
}

// An invalid date is turned into the minimum date, which the picker shows as blank. Passing the
// invalid date on would not do, as Qt ignores it and the former date would stay.
void showDate(QDateEdit* d, const QDate& date) { d->setDate(date.isValid() ? date : d->minimumDate()); }

}   // namespace

// The default member values are this layout, so changing a default in the options type changes the
// production window.
WorkOrderViewerOptions WorkOrderViewerOptions::production() { return WorkOrderViewerOptions {}; }

// wholeOrder reaches far beyond this function: it adds the product size row, the plate count box,
// the frames under the pictures and the price panel, and it makes showHeader fill them.
WorkOrderViewerOptions WorkOrderViewerOptions::warehouse()
{
    WorkOrderViewerOptions o;
    o.width = 12870;
    o.height = 9510;
    o.contactCaption = QStringLiteral("客户人员:");
    o.wholeOrder = true;
    o.emptyPictureClears = true;
    o.stepsByProcessingOrder = true;
    o.hideStepColumn11 = true;
    return o;
}

// feesStrip takes the place of the maker's row and raises the lower margin from 720 to 1620, which
// shortens the tabs and the parts list. It builds several of the same box numbers as the price
// panel of wholeOrder, so a preset sets one of the two, not both.
WorkOrderViewerOptions WorkOrderViewerOptions::finance()
{
    WorkOrderViewerOptions o;
    o.width = 13020;
    o.height = 10230;
    o.stepsByProcessingOrder = true;
    o.productCodeFirst = true;
    o.orderCaption = QStringLiteral("订 单 号:");
    o.pagesCaption = QStringLiteral("页    码:");
    o.feesStrip = true;
    o.priceBareSign = true;
    return o;
}

// Throws DbError when the frame has no connection, before anything is built. A failed or empty
// read inside load does not throw: it gives a message and leaves the window built but unfilled.
WorkOrderViewer::WorkOrderViewer(LibraryFrame& frame, const QString& number, const WorkOrderViewerOptions& options,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      frame_(frame), options_(options), conn_(frame.sharedConnection())
{
    if (!conn_)
        throw DbError(DbError::Other, QStringLiteral("no connection"));
    setObjectName(QStringLiteral("frmGongDan"));
    setWindowTitle(QStringLiteral("工单管理"));
    setFixedSize(px(options_.width), px(options_.height));
    paintWorkOrderBackground(this);
    build();
    load(number);
}

WorkOrderViewer::~WorkOrderViewer() = default;

// Gives null both for an index outside 0 to 55 and for a box this layout did not build, such as 10
// to 12 without wholeOrder, so callers have to check the result.
FTextBox* WorkOrderViewer::LrText(int i) const { return i >= 0 && i < 56 ? lr_[i] : nullptr; }

// Registers the box under its index, which is how the show methods find it later. Building the
// same index twice would leave the first box on screen but out of reach, because the table keeps
// the last one.
FTextBox* WorkOrderViewer::box(int i, QWidget* parent, int left, int top, int width, int height)
{
    lr_[i] = workOrderBox(parent, i, left, top, width, height);
    return lr_[i];
}

QComboBox* WorkOrderViewer::makeCombo(int i, QWidget* parent, int left, int top, int width)
{
    combos_[i] = new QComboBox(parent);
    combos_[i]->setObjectName(QStringLiteral("Combo%1").arg(i));
    combos_[i]->setGeometry(px(left), px(top), px(width), px(300));
    // Being editable matters even though nothing is saved here: setCurrentText can then show a
    // stored text that is not among the items, and clearPrint can blank the combo.
    combos_[i]->setEditable(true);
    return combos_[i];
}

// ---- building ---------------------------------------------------------------------------------

void WorkOrderViewer::boxRow(QWidget* parent, int top, std::initializer_list<ViewerBox> row)
{
    for (const ViewerBox& b : row) {
        const QLabel* caption = workOrderCaption(parent, QString::fromUtf8(b.caption), b.left, top);
        // A caption longer than the space before its box pushes the box on.
        const int after = int(pixelsToTwips(caption->geometry().right() + 6));
        // The box normally starts 980 twips after its caption, so a caption at 120 has its box at
        // 1100. If the caption's right edge plus 6 pixels lies further on, that position wins and
        // the two do not overlap.
        box(b.box, parent, std::max(b.left + 980, after), top, b.width);
    }
}

// The order of the steps counts. buildParts has to come before the grids, whose component callback
// reads List1, and the loop that locks boxes has to come after every builder that makes them.
void WorkOrderViewer::build()
{
    buildStrip();
    buildHeader();
    buildProduct();
    buildParts();

    // What is left between the upper frames and the lower margin: 9510 - 4980 - 720 = 3810 for the
    // warehouse layout, 10230 - 4980 - 1620 = 3630 for the finance one.
    const int tabHeight = options_.height - kLowerTop - lowerMargin();
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(px(kTabLeft), px(kLowerTop), px(options_.width - kTabLeft - 60), px(tabHeight));
    QWidget* pages[3];
    for (QWidget*& p : pages) {
        p = new QWidget;
        paintWorkOrderBackground(p);
    }
    SSTab1->addTab(pages[0], QStringLiteral("印件信息  "));
    SSTab1->addTab(pages[1], QStringLiteral("印刷用纸  "));
    SSTab1->addTab(pages[2], QStringLiteral("加工工序  "));
    buildPrintTab(pages[0]);

    grids_ = new WorkOrderGrids(frame_, this);
    // The callbacks are set before load so that the grids have them from the start. The viewer
    // answers "not editing" at all times, and with no part selected the component is an empty
    // text.
    grids_->context.isEditMode = [] { return false; };
    grids_->context.component = [this] { return List1->currentItem() ? List1->currentItem()->text() : QString(); };
    grids_->load();
    grids_->placeMaterialsOn(pages[1]);
    grids_->placeStepsOn(pages[2]);
    // The grids bring their own add and delete buttons, which have no place in a window that only
    // shows the order.
    for (QPushButton* b : {grids_->addMaterialButton(), grids_->deleteMaterialButton(), grids_->addStepButton(),
                           grids_->deleteStepButton()})
        b->hide();
    grids_->materials().setObjectName(QStringLiteral("WglrGrid"));
    grids_->steps().setObjectName(QStringLiteral("xmVSGrid"));
    // Column numbers start at 0, so column 11 exists only when the grid has at least 12 columns.
    if (options_.hideStepColumn11 && grids_->steps().cols() > 11)
        grids_->steps().setColHidden(11, true);

    if (options_.feesStrip) {
        buildFeesStrip();
    } else {
        // Without the fees strip the maker and the date sit in one row at the bottom. Both
        // branches build boxes 32 and 33, which the locking below relies on.
        const int makerTop = options_.height - 600;
        workOrderCaption(this, QStringLiteral("制单人:"), 7440, makerTop);
        box(33, this, 8240, makerTop, 1600);
        workOrderCaption(this, QStringLiteral("制单日期:"), 10000, makerTop);
        box(32, this, 10880, makerTop, options_.width - 10880 - 120);
    }
    if (options_.wholeOrder)
        buildPricePanel();

    // These seven boxes exist in every layout, so they are used without a null check. A box that
    // depends on an option must not be added to this list.
    for (int i : {32, 33, 19, 16, 17, 24, 25})
        lr_[i]->setLocked(true);
    // Total and unit price are locked only where the strip built them. A layout with neither the
    // strip nor the price panel has no boxes 31 and 29, and the pointers would be null.
    if (options_.feesStrip)
        for (int i : {31, 29})
            lr_[i]->setLocked(true);
    // selectPart reads the order number back from this box for each lookup, so the text must stay
    // the number that was loaded.
    lr_[0]->setEnabled(false);
}

void WorkOrderViewer::buildStrip()
{
    auto* strip = new QGroupBox(this);
    strip->setGeometry(0, 0, px(options_.width), px(615));
    Check5 = new QCheckBox(strip);
    Check5->setObjectName(QStringLiteral("Check5"));
    Check5->setGeometry(px(120), px(200), px(240), px(255));
    // The check box has no text of its own, its caption being a separate label. It is disabled so
    // that it only shows the saved state.
    Check5->setEnabled(false);
    bold(workOrderCaption(strip, QStringLiteral("整单外发"), 380, 200), 10.5);
    // Takes the member pointer by reference, so the call both creates the check box and stores it
    // in the member that showHeader sets later.
    const auto check = [strip](QCheckBox*& c, const char* name, const char* text, int left) {
        c = new QCheckBox(QString::fromUtf8(text), strip);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(px(left), px(200), px(800), px(255));
        QFont f = c->font();
        f.setBold(true);
        f.setPointSizeF(10.5);
        c->setFont(f);
    };
    check(Check8, "Check8", "加急", 1500);
    check(Check9, "Check9", "重印", 2400);
    check(Check10, "Check10", "补印", 3300);
    QLabel* title = bold(workOrderCaption(strip, QStringLiteral("工  程  单"), 0, 60), 21.75);
    // Only the horizontal position is worked out, from the width the label has after bold()
    // resized it. The vertical one is kept.
    title->move((px(options_.width) - title->width()) / 2, title->y());
    jcbutton5 = new QPushButton(QStringLiteral("退出"), strip);
    jcbutton5->setObjectName(QStringLiteral("jcbutton5"));
    jcbutton5->setGeometry(px(options_.width - 1200), px(140), px(1000), px(375));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in a box
    // could then close the window.
    jcbutton5->setAutoDefault(false);
    connect(jcbutton5, &QPushButton::clicked, this, &QDialog::close);
}

void WorkOrderViewer::buildHeader()
{
    QGroupBox* frame = workOrderFrame(this, QStringLiteral("生产单信息"), 60, 720, options_.width - 120, 1605);
    const int rows[] = {360, 720, 1080};
    boxRow(frame, rows[0], {{"工单编号:", 0, 120, 1900}, {"客户名称:", 3, 3150, 4500}, {"业务员:", 1, 8700, 2800}});
    boxRow(frame, rows[1], {{"送货地址:", 6, 3150, 4500}});
    workOrderCaption(frame, QStringLiteral("开单日期:"), 120, rows[1]);
    DTPicker1 = datePicker(frame, 1100, rows[1], QStringLiteral("DTPicker1"));
    workOrderCaption(frame, QStringLiteral("送货方式:"), 8700, rows[1]);
    // Combos and boxes are numbered separately: combo 4 is the delivery method, while box 4, built
    // a few lines down, is the customer's contact.
    makeCombo(4, frame, 9700, rows[1], 2800)
        ->addItems({QStringLiteral("送货"), QStringLiteral("发车"), QStringLiteral("自提")});

    workOrderCaption(frame, QStringLiteral("交货日期:"), 120, rows[2]);
    DTPicker2 = datePicker(frame, 1100, rows[2], QStringLiteral("DTPicker2"));
    workOrderCaption(frame, options_.contactCaption, 3150, rows[2]);
    box(4, frame, 4130, rows[2], 1600);
    boxRow(frame, rows[2], {{"联系电话:", 5, 5850, 1800}, {"被调用单号:", 2, 8700, 2800}});
}

void WorkOrderViewer::buildProduct()
{
    QGroupBox* frame = workOrderFrame(this, QStringLiteral("产品信息"), 60, 2520, options_.width - 120, 2355);
    const int rows[] = {300, 660, 1020, 1380};
    boxRow(frame, rows[0], {{"产品分类:", 37, 120, 3000}, {"产品数量:", 8, 4300, 1800}});
    boxRow(frame, rows[1], {{"产品名称:", 7, 120, 3000}, {"产品单位:", 9, 4300, 1800}});
    boxRow(frame, rows[2], {{"产品规格:", 53, 120, 3000}});
    // The order number and the product code trade places. With productCodeFirst the code is at 300
    // and the order number at 660, otherwise the other way round. The box numbers 13 and 14 stay
    // with their meaning, so loading is not affected.
    const int orderRow = options_.productCodeFirst ? rows[1] : rows[0];
    workOrderCaption(frame, options_.orderCaption, 7300, orderRow);
    box(13, frame, 8280, orderRow, 2400);
    boxRow(frame, options_.productCodeFirst ? rows[0] : rows[1], {{"产品编号:", 14, 7300, 2400}});
    workOrderCaption(frame, options_.pagesCaption, 7300, rows[2]);
    box(55, frame, 8280, rows[2], 1000);
    workOrderCaption(frame, QStringLiteral("包装要求:"), 4300, rows[2]);
    makeCombo(9, frame, 5280, rows[2], 1800);

    if (options_.wholeOrder) {
        const struct
        {
            int box;
            const char* caption;
        } sizes[] = {{10, "产品长:"}, {11, "产品宽:"}, {12, "产品高:"}};
        for (int k = 0; k < 3; ++k) {
            const int left = 120 + k * 3000;
            workOrderCaption(frame, QString::fromUtf8(sizes[k].caption), left, rows[3]);
            box(sizes[k].box, frame, left + 980, rows[3], 1300);
            workOrderCaption(frame, QStringLiteral("(mm)"), left + 2300, rows[3]);
        }
    }
    // The size row takes the fourth line in the whole order layout, so the note moves down from
    // 1380 to 1740 and its height shrinks from 2355 - 1380 - 150 = 825 to 465.
    const int note = options_.wholeOrder ? 1740 : rows[3];
    workOrderCaption(frame, QStringLiteral("说明:"), 120, note);
    box(15, frame, 1100, note, options_.width - 1460, 2355 - note - 150);
}

void WorkOrderViewer::buildParts()
{
    bold(workOrderCaption(this, QStringLiteral("产品组成部件"), 120, kLowerTop), 10.5);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // The 660 makes room for the two price method buttons. In the finance layout the list is 10230
    // - 4980 - 300 - 1620 - 660 = 2670 high, the buttons start at 8010 and end at 8595, and the
    // fees strip begins at 8700.
    const int listHeight = options_.height - kLowerTop - 300 - lowerMargin() - (options_.feesStrip ? 660 : 0);
    List1->setGeometry(px(120), px(kLowerTop + 300), px(1815), px(listHeight));
    connect(List1, &QListWidget::currentRowChanged, this, &WorkOrderViewer::selectPart);
    if (!options_.feesStrip)
        return;
    // The price method: shown, not chosen here.
    const int optionsTop = kLowerTop + 300 + listHeight + 60;
    Option1 = new QRadioButton(QStringLiteral("价格方式1"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setGeometry(px(120), px(optionsTop), px(1815), px(285));
    Option2 = new QRadioButton(QStringLiteral("价格方式2"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setGeometry(px(120), px(optionsTop + 300), px(1815), px(285));
    // Radio buttons with the same parent exclude each other, so showFees only has to check the
    // right one and this default goes out by itself.
    Option1->setChecked(true);
}

// What the window keeps below the part list and the tabs: the maker's row, or the fees strip.
int WorkOrderViewer::lowerMargin() const { return options_.feesStrip ? 1620 : 720; }

// The fees along the bottom in two rows (the amounts right-aligned), the maker and the date at
// their ends, and the two price methods' texts in blue under them.
void WorkOrderViewer::buildFeesStrip()
{
    // For a height of 10230 the rows fall at 8700 and 9030 and the two formula lines at 9390 and
    // 9660, which fits. A further row would need a larger lowerMargin.
    const int top = options_.height - lowerMargin() + 90;
    const struct
    {
        const char* caption;
        int box;
    } rows[2][6] = {
        {{"设计费:", 35}, {"版费:", 38}, {"纸费:", 27}, {"印刷费:", 39}, {"后加工费:", 28}, {"制单人:", 33}},
        {{"装订费:", 40}, {"其他费用:", 30}, {"发票比率:", 36}, {"总价:", 31}, {"单价:", 29}, {"制单日期:", 32}}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c) {
            const int left = 120 + c * 2140;
            workOrderCaption(this, QString::fromUtf8(rows[r][c].caption), left, top + r * 330);
            FTextBox* b = box(rows[r][c].box, this, left + 900, top + r * 330, 1150);
            // The last column holds the maker and the date, which are texts and not amounts, so it
            // keeps the default alignment.
            if (c < 5)
                b->setAlignment(1);
        }
    const auto blue = [this](const QString& text, int left, int lineTop) {
        QLabel* l = workOrderCaption(this, text, left, lineTop);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 255));
        l->setPalette(p);
    };
    const int texts = top + 2 * 330 + 30;
    blue(QStringLiteral("价格方式1：总价=（设计费+版费+印刷费+纸费+后加工费+装订费+其他费用）*（1+发票比率%）"), 120,
         texts);
    blue(QStringLiteral("（单价=总价/产品数量）"), 9600, texts);
    blue(QStringLiteral(
             "价格方式2：总价=（单价*产品数量）*（1+发票比率%）+（设计费+版费+印刷费+纸费+后加工费+装订费+其他费用）"),
         120, texts + 270);
    blue(QStringLiteral("（单价=总价/产品数量）"), 9600, texts + 270);
}

void WorkOrderViewer::buildPrintTab(QWidget* page)
{
    lblBJPD = new QLabel(page);
    lblBJPD->setObjectName(QStringLiteral("lblBJPD"));
    lblBJPD->setGeometry(px(120), px(40), px(4000), px(300));
    QFont title = lblBJPD->font();
    title.setBold(true);
    title.setPointSizeF(10.5);
    lblBJPD->setFont(title);
    // The whole order's tab keeps a row of frames under the boxes and the pictures.
    const bool frames = options_.wholeOrder;
    // In the whole order layout the last row starts at 360 + 6 * 330 = 2340, clear of the frames
    // that buildSources puts at 2660. The roomier spacing of the other layouts ends at 2500.
    int rows[7];
    for (int k = 0; k < 7; ++k)
        rows[k] = (frames ? 360 : 400) + k * (frames ? 330 : 350);
    const int second = 2900;   // the second column's caption
    // The index decides both column and control: the numbers listed here go to the left column and
    // the others to the right, and 3 to 8 become combos. In this tab 3 to 8 therefore mean combos,
    // not the header's boxes of the same numbers. A new left-column field has to be added to the
    // list.
    const auto pair = [&](int row, const char* caption, int i, bool mm) {
        const int left = i == 19 || i == 16 || i == 24 || i == 23 || i == 5 || i == 6 || i == 3 ? 120 : second;
        workOrderCaption(page, QString::fromUtf8(caption), left, rows[row]);
        if (i <= 8 && i >= 3)
            makeCombo(i, page, left + 900, rows[row], 1300);
        else
            box(i, page, left + 900, rows[row], 1300);
        if (mm)
            workOrderCaption(page, QStringLiteral("(mm)"), left + 2220, rows[row]);
    };
    // Row, caption, box and whether a "(mm)" follows, in the order the boxes are made.
    const struct
    {
        int row;
        const char* caption;
        int i;
        bool mm;
    } pairs[] = {{0, "部件规格:", 19, false}, {0, "P数:", 34, false},     {1, "印件长:", 16, true},
                 {1, "印件宽:", 17, true},    {2, "印张长:", 24, true},   {2, "印张宽:", 25, true},
                 {3, "正面颜色:", 5, false},  {3, "正面专色:", 7, false}, {4, "反面颜色:", 6, false},
                 {4, "反面专色:", 8, false},  {5, "装版方式:", 3, false}, {5, "开纸:", 26, false},
                 {6, "拼版数量:", 23, false}};
    for (const auto& p : pairs)
        pair(p.row, p.caption, p.i, p.mm);
    if (options_.wholeOrder)
        pair(6, "PS版数:", 20, false);
    for (int i = 5; i <= 8; ++i)
        combos_[i]->addItems({"0", "1", "2", "3", "4"});
    combos_[3]->addItems(
        {QStringLiteral("正反版"), QStringLiteral("自翻版"), QStringLiteral("单面版"), QStringLiteral("天地翻版")});
    // The header's record does not write box 34, so this value stays until a part is shown. An
    // order without parts keeps it.
    lr_[34]->setText(QStringLiteral("2"));

    const int pictureHeight = frames ? 2560 : 3000;
    // The two picture frames are placed from the right edge: for a width of 12870 they start at
    // 12870 - 2040 - 60 - 5500 = 5270 and at 7970.
    const int pictures = options_.width - kTabLeft - 60 - 5500;
    const WorkOrderPicture cut = workOrderPictureFrame(page, QStringLiteral("开纸图"), pictures, 60, pictureHeight);
    const WorkOrderPicture ups =
        workOrderPictureFrame(page, QStringLiteral("联版图"), pictures + 2700, 60, pictureHeight);
    Image2 = cut.image;
    lblYZ = cut.first;
    lblzy = cut.second;
    Image1 = ups.image;
    Label1_4 = ups.first;
    Label3_9 = ups.second;
    const std::pair<QLabel*, const char*> names[] = {{Image1, "Image1"},     {Image2, "Image2"},
                                                     {lblYZ, "lblYZ"},       {lblzy, "lblzy"},
                                                     {Label1_4, "Label1_4"}, {Label3_9, "Label3_9"}};
    for (const auto& [label, name] : names)
        label->setObjectName(QString::fromLatin1(name));
    if (frames)
        buildSources(page, 2660, pictures);
}

// The frame "书刊类" under the boxes and the frames "菲林", "CTP制版" and "设计/打样" under the
// pictures (from `left` on), at `top` of the print tab.
void WorkOrderViewer::buildSources(QWidget* page, int top, int left)
{
    QGroupBox* book = workOrderFrame(page, QStringLiteral("书刊类"), 60, top, 4200, 720);
    const struct
    {
        int box;
        const char* caption;
    } pages[] = {{21, "封面(P):"}, {22, "内文(P):"}, {18, "插页(P):"}};
    for (int k = 0; k < 3; ++k) {
        workOrderCaption(book, QString::fromUtf8(pages[k].caption), 90 + k * 1380, 300);
        box(pages[k].box, book, 90 + k * 1380 + 800, 300, 500);
    }
    // `boxes` must point to two free slots. Their order is a contract with showHeader, which ticks
    // slot 0 for a stored 1 and slot 1 for a stored 2.
    const auto pairFrame = [page, top](const QString& title, int frameLeft, const char* first, const char* second,
                                       QCheckBox** boxes) {
        QGroupBox* f = workOrderFrame(page, title, frameLeft, top, 1800, 720);
        boxes[0] = new QCheckBox(QString::fromUtf8(first), f);
        boxes[0]->setGeometry(px(90), px(200), px(1650), px(255));
        boxes[1] = new QCheckBox(QString::fromUtf8(second), f);
        boxes[1]->setGeometry(px(90), px(450), px(1650), px(255));
    };
    pairFrame(QStringLiteral("菲林"), left, "公司出片", "自带菲林", filmBoxes);
    pairFrame(QStringLiteral("CTP制版"), left + 1850, "公司制版", "自带版", plateBoxes);
    pairFrame(QStringLiteral("设计/打样"), left + 3700, "公司设计", "公司打样", designBoxes);
}

// The prices, in a panel whose top edge lies below the client area: filled, out of view.
void WorkOrderViewer::buildPricePanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Picture6"));
    // The only preset with wholeOrder is 9510 high, so a panel at 9840 is cut off by the window.
    // Raising that height past 9840 would bring the prices into view.
    panel->setGeometry(0, px(9840), px(options_.width), px(1200));
    paintWorkOrderBackground(panel);
    const struct
    {
        int box;
        const char* caption;
    } prices[] = {{35, "设计费:"},   {27, "材料费:"},   {28, "加工费:"},  {30, "其他费用:"},
                  {36, "发票比率:"}, {31, "印刷总价:"}, {29, "印刷单价:"}};
    for (int k = 0; k < 7; ++k) {
        // Four prices to a row: k = 5 gives column 1 and row 1, so left is 120 + 3100 = 3220 and
        // top is 75 + 400 = 475.
        const int left = 120 + k % 4 * 3100, top = 75 + k / 4 * 400;
        workOrderCaption(panel, QString::fromUtf8(prices[k].caption), left, top);
        box(prices[k].box, panel, left + 950, top, 1300);
    }
    workOrderCaption(panel, QStringLiteral("印刷总价=（设计费+材料费+加工费+其他费用）*（1+发票比率%）"), 120, 850);
    workOrderCaption(panel, QStringLiteral("（印刷单价=印刷总价/印件数量）"), 8000, 850);
}

// ---- loading ----------------------------------------------------------------------------------

void WorkOrderViewer::load(const QString& number)
{
    std::optional<WorkOrder> wo;
    try {
        // A database error and an order that is not found are told apart: the first throws, the
        // second gives an empty optional. Either way loaded_ is not set and the controls keep
        // their initial state.
        wo = LoadWorkOrder(*conn_, number);
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
        return;
    }
    if (!wo) {
        frame_.ShowMsg(missingWorkOrderText, kMsgOk, kIconInformation, this);
        return;
    }
    loaded_ = true;
    // The header goes first because it writes the order number that selectPart needs, and because
    // its print values are meant to be overwritten by those of the first part.
    showHeader(wo->header);
    showLines(*wo);
    // The list's signals are held back until load returns, so the first part is read once, by the
    // direct call below, and not a second time through setCurrentRow.
    const QSignalBlocker quiet(List1);
    for (const WorkOrderComponent& c : wo->components)
        List1->addItem(c.name);
    if (List1->count() > 0) {
        List1->setCurrentRow(0);
        selectPart(0);
    }
}

void WorkOrderViewer::showHeader(const WorkOrderHeader& h)
{
    // Skips boxes that this layout did not build, so one list of assignments serves every layout.
    const auto set = [this](int i, const QString& text) {
        if (lr_[i])
            lr_[i]->setText(text);
    };
    set(0, h.scdh);
    showDate(DTPicker1, h.kdrq);
    set(1, h.jbr);
    set(3, h.khmc);
    set(4, h.khry);
    set(6, h.shdz);
    combos_[4]->setCurrentText(h.shfs);
    showDate(DTPicker2, h.jhrq);
    set(5, h.lxdh);
    set(2, h.dyDH);
    set(37, h.yjzl);
    set(7, h.yjmc);
    set(8, numberBoxText(h.yjsl));
    set(9, h.yjdw);
    set(53, h.Model);
    set(55, numberBoxText(h.ym));
    set(13, h.ddbh);
    set(14, h.yjbh);
    set(15, h.yjsm);
    combos_[9]->setCurrentText(h.bzyq);
    set(32, h.zdrq);
    set(33, h.zdr);
    Check5->setChecked(h.sfzdwf);
    Check8->setChecked(h.ifJJ);
    Check9->setChecked(h.ifCY);
    Check10->setChecked(h.ifBY);
    // Fills the print tab from the order itself. This is what remains on show when the order has
    // no parts.
    showPrint(h.print, true);
    if (options_.feesStrip)
        showFees(h);
    // Everything below uses controls that only the whole order layout makes, and the check boxes
    // have no null check of their own.
    if (!options_.wholeOrder)
        return;
    const auto numbers = [&](std::initializer_list<std::pair<int, double>> boxes) {
        for (const auto& [i, v] : boxes)
            set(i, numberBoxText(v));
    };
    numbers({{10, h.yjc}, {11, h.yjk}, {12, h.yjg}, {21, h.skfm}, {22, h.sknw}, {18, h.skcy}});
    filmBoxes[0]->setChecked(h.fl == 1);
    filmBoxes[1]->setChecked(h.fl == 2);
    plateBoxes[0]->setChecked(h.ctpzb == 1);
    plateBoxes[1]->setChecked(h.ctpzb == 2);
    // Unlike film and plates, where one value ticks one box, a stored 3 here ticks both design and
    // proof.
    designBoxes[0]->setChecked(h.sheji == 1 || h.sheji == 3);
    designBoxes[1]->setChecked(h.sheji == 2 || h.sheji == 3);
    numbers({{35, h.sjf}, {36, h.fpbl}, {27, h.clf}, {28, h.jgf}, {29, h.ysdj}, {30, h.qtfy}, {31, h.yszj}});
}

// The fees strip's boxes and the price method.
void WorkOrderViewer::showFees(const WorkOrderHeader& h)
{
    // All ten boxes come from buildFeesStrip, so this runs only with feesStrip and needs no null
    // check.
    const std::pair<int, double> fees[] = {{35, h.sjf},  {38, h.bf},   {27, h.clf},  {39, h.ysf},  {28, h.jgf},
                                           {40, h.yssf}, {30, h.qtfy}, {36, h.fpbl}, {31, h.yszj}, {29, h.ysdj}};
    for (const auto& [i, v] : fees)
        lr_[i]->setText(numberBoxText(v));
    // Replaces the unit price the loop has just written. A price of zero is shown as an empty box.
    if (options_.priceBareSign)
        lr_[29]->setText(h.ysdj == 0 ? QString() : NumberTextBareSign(h.ysdj));
    (h.jgfs == 2 ? Option2 : Option1)->setChecked(true);
}

// The print tab from a record: the header's own format (`header`: it has no format name, pages or
// picture captions) or a component's.
void WorkOrderViewer::showPrint(const ComponentRecord& r, bool header)
{
    const WorkOrderRecordTexts texts = workOrderRecordTexts(r);
    // Boxes 19 and 34 are passed over for the header, which has no such values and would otherwise
    // blank them. The null check covers box 20, which exists only in the whole order layout.
    for (const auto& [i, text] : texts.boxes)
        if (lr_[i] && !(header && (i == 19 || i == 34)))
            lr_[i]->setText(text);
    for (const auto& [i, text] : texts.combos)
        combos_[i]->setCurrentText(text);
    if (!header) {
        lblYZ->setText(r.yzcc);
        lblzy->setText(r.yzks);
        Label1_4->setText(r.yzSize);
        Label3_9->setText(r.yjSize);
    }
    // Drops the previous part's pictures before the new ones are written, so a part without a
    // picture does not show its neighbour's. The header fill skips this, as nothing has been shown
    // before it.
    if (!header && options_.emptyPictureClears) {
        Image1->clear();
        Image2->clear();
    }
    FieldToPicture(frame_, QVariant(r.lbt), Image1);
    FieldToPicture(frame_, QVariant(r.kzt), Image2);
}

// Used when a listed part has no record, so that the values of the part shown before do not stand
// under the new part's name. A field added to showPrint for parts should be added here too.
void WorkOrderViewer::clearPrint()
{
    Image1->clear();
    Image2->clear();
    for (QLabel* l : {lblYZ, lblzy, Label1_4, Label3_9})
        l->clear();
    for (int i : {16, 17, 19, 20, 23, 24, 25, 26, 34})
        if (lr_[i])
            lr_[i]->setText(QString());
    for (int i : {3, 5, 6, 7, 8})
        combos_[i]->setCurrentText(QString());
}

void WorkOrderViewer::selectPart(int row)
{
    // Qt reports row -1 when the list has no current item, and there is no item to read then.
    if (row < 0 || row >= List1->count())
        return;
    // Only the lookup uses the trimmed name; the title below shows the name as it stands in the
    // list. The paper and step tabs are not touched here, since showLines filled them for the
    // order.
    const QString part = List1->item(row)->text().trimmed();
    try {
        if (const std::optional<ComponentRecord> r = LoadComponentRecord(*conn_, lr_[0]->Text(), part))
            showPrint(*r, false);
        else
            clearPrint();
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
    lblBJPD->setText(List1->item(row)->text());
}

void WorkOrderViewer::showLines(const WorkOrder& wo)
{
    QVector<GridLine> materials, steps;
    for (const MaterialLine& m : wo.materials) {
        GridLine line = WorkOrderGrids::materialLine(m, frame_.login().AmountDecimals);
        // Batch, price and amount are the entry window's: the viewer leaves them empty.
        for (const char* key : {"009", "010", "011"})
            line.remove(QString::fromLatin1(key));
        materials.append(line);
    }
    // Works on a copy because the order is const. The sort is stable, so steps with the same jgsx
    // keep their loaded order: 2, 1, 2 becomes 1, then the first 2, then the second.
    QVector<StepLine> ordered = wo.steps;
    if (options_.stepsByProcessingOrder)
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const StepLine& a, const StepLine& b) { return a.jgsx < b.jgsx; });
    for (const StepLine& s : ordered)
        steps.append(WorkOrderGrids::stepLine(s));
    grids_->setMaterialLines(materials);
    grids_->setStepLines(steps);
}

// The order is loaded while the viewer is constructed, so any message comes up before the window
// does, and the window then opens even if nothing was found. A DbError for a missing connection
// passes through to the caller. The position subtracts the window's own centre from the screen's:
// centre (959, 519) with a window of 858 by 634 gives (531, 203).
void ShowWorkOrderViewer(LibraryFrame& frame, const QString& number, const WorkOrderViewerOptions& options,
                         QWidget* parent)
{
    WorkOrderViewer viewer(frame, number, options, parent);
    // Centred on the screen, not on the list that opens it.
    if (const QScreen* screen = viewer.screen())
        viewer.move(screen->availableGeometry().center() - viewer.rect().center());
    // The viewer is a local object, so it and its controls are gone once this call returns.
    execModal(viewer);
}

}   // namespace qorv
