/*
 * Builds the material card, a tabbed dialog that creates or changes one material, and moves its
 * data between the controls and the material functions of the database layer. The constructor
 * makes and binds the controls and then calls OpenCard, which empties the card or shows a stored
 * material. Saving runs checkCommon and then saveNew or saveChange, which collect the controls
 * into one write. MaterialEditMode, "1" for a new material, chooses between these ways, so it has
 * to be set before ShowMaterial or SaveMaterial runs. The unit rows and a chosen picture wait in
 * the dialog until they are saved.
 */
#include "common/windows/materialcard/gy_material_set.h"

#include "common/forms/controls/tool_keys.h"

#include "common/documents/material/material_card_row.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/controls/key_filters.h"
#include "common/forms/controls/look_picture.h"
#include "common/forms/controls/window_shape.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/combo_list.h"
#include "common/forms/lookup/picture_field.h"
#include "common/forms/picture/picture_routines.h"
#include "common/forms/masterdata/record_steps.h"
#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace qorv {

namespace {

// The three constants are tab positions and have to follow the order of the addTab calls in
// buildWindow. The picture page also carries the unit grid, so refusals about units turn to
// kPagePicture.
constexpr int kPageGeneral = 0;
constexpr int kPageAuxiliary = 1;
constexpr int kPagePicture = 2;

// The boxes, lookup buttons and check boxes a material in use may not change:
// the units with their rates, the plan price and the kind and control flags
// that stored documents and stock depend on.
constexpr int kLockableBoxes[] = {3, 4, 5, 6, 7, 8, 9, 17};
// These are the lookup buttons of the three units among the lockable boxes; the others in that
// list have no button to lock.
constexpr int kLockableButtons[] = {3, 4, 7};

// Boxes that hold numbers: a stored zero shows as an empty box.
bool isNumberBox(int i)
{
    // The set is built once, on the first call. The shelf-life boxes 62 to 64 are not in it;
    // FillMaterialCard adds them by its own test when it empties the zeros.
    static const QSet<int> boxes = {5,  6,  8,  9,  13, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                    29, 30, 31, 32, 33, 34, 35, 38, 39, 48, 49, 50, 51, 52, 53, 54};
    return boxes.contains(i);
}

// A stored number as plain text in its shortest form; NULL as empty.
QString numberShown(const QVariant& v)
{
    // NULL gives an empty text, while a stored zero still gives a number here and is emptied only
    // at the end of FillMaterialCard.
    if (v.isNull() || !v.isValid())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A value that is no number is shown as its trimmed text, so the user sees what is stored
    // instead of a zero.
    if (!ok)
        return v.toString().trimmed();
    return numberText(d);
}

// A stored value read as a number the way a numeric prefix is read.
double numberOf(const QVariant& v)
{
    // NULL counts as 0, so a flag column without a value reads as not ticked in tests of the form
    // numberOf(v) != 0.
    if (v.isNull() || !v.isValid())
        return 0;
    return Val(v.toString());
}

}   // namespace

MaterialCardOptions MaterialCardOptions::forLibrary(Library library)
{
    MaterialCardOptions o;
    // Both libraries get the reduced card: it only adds materials and keeps no unit rows and no
    // work order. Millvale then replaces the edit right and makes the customer compulsory for
    // materials for sale. A library not named here keeps the defaults of the struct.
    if (library == Library::Ordervale || library == Library::Millvale) {
        o.changesMaterials = false;
        o.keepsUnits = false;
        o.linksWorkOrder = false;
        o.refuseDatedNumbers = false;
        o.planMaterialAnyClass = false;
        o.unitNameInDuplicate = false;
        o.strictSaleRates = false;
        o.windowKeys = false;
        o.cancelTakesEarlierPicture = false;
        if (library == Library::Millvale) {
            o.editRight = QStringLiteral("scgl_material_Edit");
            o.saleNeedsCustomer = true;
        }
    }
    return o;
}

// Takes the options from the frame's library and passes everything on; the constructor below does
// the work.
Gy_MaterialSet::Gy_MaterialSet(LibraryFrame& frame, const QString& mode, const QString& number, QWidget* parent)
    : Gy_MaterialSet(frame, MaterialCardOptions::forLibrary(frame.profile().library), mode, number, parent)
{ }

// The order of the steps matters. The controls must exist before they are bound, the combo lists
// must be filled before a stored material can select an entry in them, and canEdit_ must be known
// before OpenCard, because SetToolbarState decides about Save with it.
Gy_MaterialSet::Gy_MaterialSet(LibraryFrame& frame, const MaterialCardOptions& options, const QString& mode,
                               const QString& number, QWidget* parent)
    : QDialog(parent), lookups(frame, this), card(frame, this, {.placeBoxes = false, .enterLimit = 0}), frame_(frame),
      options_(options), conn_(frame.sharedConnection())
{
    setObjectName(QStringLiteral("Gy_MaterialSet"));
    setWindowTitle(QStringLiteral("物料档案"));
    // A card that may not change materials always opens as a new one, whatever mode the caller
    // asked for.
    MaterialEditMode = options_.changesMaterials ? mode : QStringLiteral("1");
    MaterialEditKey = number;
    buildWindow();

    // The boxes' behaviour from the text group; the coded boxes look up and
    // check through the library's lookups. Enter stays in its box: the card
    // moves on with Enter only while no box has the focus.
    for (int i = 0; i < 65; ++i)
        card.bindBox(i, LrText[i], TsLabel[i], Kvcommand1[i]);
    card.load(QStringLiteral("Gy_material"));
    lookups.serve(card);
    // isHidden asks about the box itself. isVisible would be false for all boxes at this point,
    // since the window has not been shown yet, and would hide each lookup button.
    for (int i = 0; i < 65; ++i)
        if (Kvcommand1[i])
            Kvcommand1[i]->setVisible(card.layout().box(i).HelpFlag && !LrText[i]->isHidden());
    connect(&card, &HeaderBoxPanel::boxChanged, this, &Gy_MaterialSet::boxChanged);
    // Box 3 is the main unit, the only box that others follow. The hook and the signal above lead
    // to the same method, so boxes 4 and 7 take over the unit by either way.
    card.applyValue = [this](int i) {
        if (i == 3)
            boxChanged(3);
    };

    // Without this option the grid exists but has neither layout nor hooks. That is why the
    // callers ask for keepsUnits before they load, check or collect unit rows.
    if (options_.keepsUnits) {
        WglrGrid->load(QStringLiteral("gy_UnitConverWL"));
        wireUnitGrid();
    }

    Connection& conn = *conn_;
    fillComboList(conn, Lrcomb[0], QStringLiteral("Gy_Batchmeas"), QString());
    fillComboList(conn, Lrcomb[1], QStringLiteral("Gy_abcsort"), QString());
    fillComboList(conn, Lrcomb[2], QStringLiteral("Gy_propertyid"), QString());
    fillComboList(conn, Lrcomb[3], QStringLiteral("Gy_TestMode"), QStringLiteral("弱检验"));
    fillComboList(conn, CboOrderType, QStringLiteral("Gy_OrderType"), QString());
    // An index of -1 is Qt's state of nothing selected, the only one an empty list can have.
    // Lrcomb[3] is not in this loop; its entry is set when a stored material is shown.
    for (QComboBox* c : {Lrcomb[0], Lrcomb[1], Lrcomb[2], CboOrderType})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);

    // Changing a stored material needs the edit right; without it the card
    // shows the material with Save disabled.
    canEdit_ = frame_.HasRoleRight(options_.editRight) == 1;
    OpenCard(MaterialEditMode);
    SSTab1->setCurrentIndex(kPageGeneral);
}

Gy_MaterialSet::~Gy_MaterialSet() = default;

// ---------------------------------------------------------------- the window

FTextBox* Gy_MaterialSet::makeBox(int i, QWidget* parent, bool lookupButton)
{
    // Makes the box, its label and, if asked, its lookup button under one index, and records them
    // in LrText, TsLabel and Kvcommand1. The caller places them. Without a button Kvcommand1[i]
    // stays null, hence the null tests wherever the buttons are used.
    auto* box = new FTextBox(parent);
    box->setObjectName(QStringLiteral("LrText_%1").arg(i));
    box->setMinimumWidth(110);
    LrText[i] = box;
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("TsLabel_%1").arg(i));
    TsLabel[i] = label;
    if (lookupButton) {
        auto* b = new QPushButton(QStringLiteral("..."), parent);
        b->setObjectName(QStringLiteral("Kvcommand1_%1").arg(i));
        // The button takes no focus, so the cursor stays in the box when the button is clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(22);
        Kvcommand1[i] = b;
    }
    return box;
}

namespace {

// A captioned box (with its lookup button) on a grid layout.
void place(QGridLayout* g, int row, int col, QLabel* label, const QString& caption, QWidget* box,
           QPushButton* button = nullptr, QWidget* after = nullptr)
{
    // One logical column takes two grid columns, the caption and the field: col 1 puts the caption
    // in grid column 2 and the box in column 3. Widgets added straight to the grid have to count
    // in the same way.
    label->setText(caption);
    g->addWidget(label, row, col * 2, Qt::AlignRight);
    auto* h = new QHBoxLayout;
    h->setSpacing(0);
    h->addWidget(box, 1);
    if (button)
        h->addWidget(button);
    if (after)
        h->addWidget(after);
    g->addLayout(h, row, col * 2 + 1);
}

}   // namespace

// Creates the toolbar, the three pages and the window shape, in that order. The check boxes come
// with the first page but the unit buttons only with the third, and checkRules uses both, so no
// check box may be ticked before all pages are built.
void Gy_MaterialSet::buildWindow()
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(3, 0, 3, 3);
    WLTbar = new QToolBar(this);
    WLTbar->setObjectName(QStringLiteral("WLTbar"));
    WLTbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolKeys(WLTbar,
                {{},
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
                 kHelpKey,
                 kCloseKey},
                this, [this](const QString& name) { toolbarClick(name); });
    // Files each key under its object name, such as "bc" or "xz", so that the toolbar state and
    // the window's own keys can find it. Separators have no name to file.
    for (QAction* a : WLTbar->actions())
        if (!a->isSeparator())
            keys_.insert(a->objectName(), a);
    v->addWidget(WLTbar);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The pages are made without a parent; addTab hands them to the tab widget, which then owns
    // them.
    auto* general = new QWidget;
    auto* auxiliary = new QWidget;
    auto* picture = new QWidget;
    SSTab1->addTab(general, QStringLiteral("基本信息  "));
    SSTab1->addTab(auxiliary, QStringLiteral("辅助信息  "));
    SSTab1->addTab(picture, QStringLiteral("物料图片  "));
    v->addWidget(SSTab1);
    buildGeneralPage(general);
    buildAuxiliaryPage(auxiliary);
    buildPicturePage(picture);
    // Every box has its control, on a page or in a part the user never sees.
    auto* hidden = new QWidget(this);
    hidden->hide();
    // Later code uses LrText[i] for indexes 0 to 64 without a null test, so an index that no page
    // has given a box gets one here.
    for (int i = 0; i < 65; ++i)
        if (!LrText[i])
            makeBox(i, hidden, i == 36 || i == 60);
    applyWindowShape(*this, {.width = 8355, .height = 5865, .border = WindowBorder::Fixed});
}

void Gy_MaterialSet::buildGeneralPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    auto* g = new QGridLayout;
    // Makes box i and places it with its caption. The button argument is handed on as it stands in
    // Kvcommand1, and place leaves out a null one.
    auto box = [&](int i, int row, int col, const char* caption, bool button = false, QWidget* after = nullptr) {
        makeBox(i, page, button);
        place(g, row, col, TsLabel[i], QString::fromUtf8(caption), LrText[i], Kvcommand1[i], after);
    };
    // Made before box 0 because that call already passes it on as the widget that follows the
    // lookup button.
    KvcommMax = new QPushButton(QStringLiteral("..."), page);
    KvcommMax->setObjectName(QStringLiteral("KvcommMax"));
    KvcommMax->setFixedWidth(22);
    KvcommMax->setFocusPolicy(Qt::NoFocus);
    KvcommMax->hide();
    connect(KvcommMax, &QPushButton::clicked, this, &Gy_MaterialSet::KvcommMax_Click);
    box(0, 0, 0, "物料编码:", true, KvcommMax);
    box(1, 0, 1, "物料名称:");
    box(2, 1, 0, "规格型号:");
    box(3, 1, 1, "主计量单位:", true);
    box(11, 2, 0, "物料分类:", true);
    box(12, 2, 1, "默认仓库:", true);
    box(13, 3, 0, "税率(%):");
    box(14, 3, 1, "材质:");
    box(55, 4, 0, "代储物料供应商:", true);
    // The shelf life: years, months and days.
    auto* shelf = new QWidget(page);
    auto* sh = new QHBoxLayout(shelf);
    sh->setContentsMargins(0, 0, 0, 0);
    // The indexes 62, 63 and 64 stand for years, months and days in this order; FillMaterialCard
    // reaches them as 62 + k.
    for (int i : {62, 63, 64}) {
        makeBox(i, shelf);
        LrText[i]->setMinimumWidth(40);
        TsLabel[i]->setText(i == 62 ? QStringLiteral("年") : i == 63 ? QStringLiteral("月") : QStringLiteral("日"));
        sh->addWidget(LrText[i]);
        sh->addWidget(TsLabel[i]);
    }
    auto* shelfLabel = new QLabel(QStringLiteral("保质期限:"), page);
    // Row 4, grid columns 2 and 3 are the place of logical column 1, beside the supplier of box
    // 55.
    g->addWidget(shelfLabel, 4, 2, Qt::AlignRight);
    g->addWidget(shelf, 4, 3);
    v->addLayout(g);

    // The customer of a product and its work order: kept, not shown here.
    auto* hiddenRow = new QWidget(page);
    auto* hg = new QGridLayout(hiddenRow);
    // Box 56 is made in both cases, because it is filled and saved whether or not it is shown.
    // Only the option decides if it stands on the page or in the row that stays hidden.
    if (options_.saleNeedsCustomer) {
        makeBox(56, page, true);
        place(g, 5, 0, TsLabel[56], QStringLiteral("客户名称:"), LrText[56], Kvcommand1[56]);
    } else {
        makeBox(56, hiddenRow, true);
        place(hg, 0, 0, TsLabel[56], QStringLiteral("客户名称:"), LrText[56], Kvcommand1[56]);
    }
    // This box is not one of the 65 bound to the card panel. It is therefore emptied, filled and
    // saved by lines of its own in NewMaterial, FillMaterialCard and materialValues.
    LrTexta = new FTextBox(hiddenRow);
    LrTexta->setObjectName(QStringLiteral("LrTexta"));
    hg->addWidget(new QLabel(QStringLiteral("工 单 号:"), hiddenRow), 0, 2);
    hg->addWidget(LrTexta, 0, 3);
    // The work order whose product the material is: chosen in the work-order
    // lookup, emptied by "清空".
    Kvgd = new QPushButton(QStringLiteral("..."), hiddenRow);
    Kvgd->setObjectName(QStringLiteral("Kvgd"));
    Kvgd->setFixedWidth(22);
    Kvgd->setFocusPolicy(Qt::NoFocus);
    connect(Kvgd, &QPushButton::clicked, this, &Gy_MaterialSet::Kvgd_Click);
    hg->addWidget(Kvgd, 0, 4);
    Cmd = new QPushButton(QStringLiteral("清空"), hiddenRow);
    Cmd->setObjectName(QStringLiteral("Cmd"));
    connect(Cmd, &QPushButton::clicked, LrTexta, [this] { LrTexta->setText(QString()); });
    hg->addWidget(Cmd, 0, 5);
    for (int i : {57, 58, 59}) {
        makeBox(i, hiddenRow);
        hg->addWidget(LrText[i], 1, i - 57);
    }
    hiddenRow->hide();

    auto* frames = new QHBoxLayout;
    auto* frame2 = new QGroupBox(QStringLiteral("物料属性"), page);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* f2 = new QGridLayout(frame2);
    f2->setHorizontalSpacing(2);
    auto* frame3 = new QGroupBox(QStringLiteral("控制信息"), page);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto* f3 = new QGridLayout(frame3);
    // Three columns of captions beside the attributes, so that both
    // frames stand whole across the card's designed width.
    f3->setHorizontalSpacing(2);
    // The position of a caption is the index in Lrcheck. The flags array in FillMaterialCard lists
    // the columns in the same order, so a caption moved here alone would show another column's
    // flag.
    const char* captions[21] = {"销售",           "外购",        "自制",       "生产耗用", "劳务费用",       "委托加工",
                                "保质期管理",     "批次管理",    "过磅属性",   "检验",     "备品备件",       "停用标志",
                                "启用辅计量单位", "参与MRP运算", "计划类物料", "等级管理", "按差异分类计算", "设备检验",
                                "劳保用品",       "代储物料",    "润滑油类"};
    for (int i = 0; i < 21; ++i) {
        // The page is only the first parent; adding a check box to the layout of a frame moves it
        // into that frame.
        auto* c = new QCheckBox(QString::fromUtf8(captions[i]), page);
        c->setObjectName(QStringLiteral("Lrcheck_%1").arg(i));
        Lrcheck[i] = c;
        // The handler gets the index and not the new state, because checkRules reads the boxes
        // itself.
        connect(c, &QCheckBox::stateChanged, this, [this, i] { checkRules(i); });
    }
    // k counts the places and not the check boxes, three to a row: check box 5 is the fifth, with
    // k = 4, and lands in row 1, column 1.
    int k = 0;
    for (int i : {0, 1, 2, 3, 5})
        f2->addWidget(Lrcheck[i], k / 3, k % 3), ++k;
    f2->addWidget(Lrcheck[4], 2, 0);
    Lrcheck[4]->hide();
    // The count starts anew for the second frame: check box 20 is the eighth, with k = 7, and
    // stands in row 2, column 1, so row 3 is free for the hidden ones.
    k = 0;
    for (int i : {6, 19, 10, 17, 15, 7, 18, 20}) {
        f3->addWidget(Lrcheck[i], k / 3, k % 3);
        ++k;
    }
    // "启用辅计量单位" is held and saved but never shown, as the unit rows it guards lie
    // below the page; "润滑油类" shows where the card keeps the lubrication record.
    for (int i : {8, 12, 13, 14, 16}) {
        f3->addWidget(Lrcheck[i], 3, 0);
        Lrcheck[i]->hide();
    }
    Lrcheck[20]->setVisible(options_.linksWorkOrder);
    frames->addWidget(frame2, 2);
    frames->addWidget(frame3, 3);
    v->addLayout(frames);
    auto* bottom = new QHBoxLayout;
    // The stop flag stands outside both frames. It is not among the check boxes 0 to 7 that are
    // locked, so a material in use can still be stopped.
    bottom->addWidget(Lrcheck[11]);
    lblMsg = new QLabel(QStringLiteral("说明：此物料已被使用，只能修改部分属性！"), page);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    QFont bold = lblMsg->font();
    bold.setBold(true);
    lblMsg->setFont(bold);
    // Hidden at first; ShowMaterial shows it when the material is in use and part of the card is
    // locked.
    lblMsg->hide();
    bottom->addWidget(lblMsg, 1, Qt::AlignRight);
    v->addLayout(bottom);
    v->addStretch(1);

    // "废字段1": purchase and sales units with their rates, order policy and
    // the rest that earlier cards showed here; filled and saved, not shown.
    auto* frame4 = new QWidget(page);
    frame4->setObjectName(QStringLiteral("Frame4"));
    auto* f4 = new QGridLayout(frame4);
    int r = 0;
    for (int i : {4, 5, 6, 7, 8, 9, 10, 46, 47, 53, 54, 60}) {
        makeBox(i, frame4, i == 4 || i == 7 || i == 10 || i == 46 || i == 60);
        f4->addWidget(LrText[i], r++, 0);
    }
    // This check box was made in the common loop, so it has its signal and its index like the
    // others; only its place is moved to the hidden frame.
    Lrcheck[9]->setParent(frame4);
    f4->addWidget(Lrcheck[9], r++, 0);
    CboOrderType = new QComboBox(frame4);
    CboOrderType->setObjectName(QStringLiteral("CboOrderType"));
    f4->addWidget(CboOrderType, r++, 0);
    frame4->hide();
}

void Gy_MaterialSet::buildAuxiliaryPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    auto* g = new QGridLayout;
    // Each entry ties a box index to its caption, and the order is the order of the rows. Box 23
    // stands between 20 and 21 so that the lowest and the highest price are neighbours.
    const struct
    {
        int box;
        const char* caption;
    } left[] = {{17, "计划价:"},   {18, "参考成本:"},     {19, "参考售价:"},    {20, "最低售价:"},
                {23, "最高价格:"}, {21, "最新入库成本:"}, {22, "最新出库成本:"}},
      right[] = {{24, "最高库存:"}, {25, "最低库存:"}, {26, "安全库存:"}, {29, "现有库存:"}};
    int row = 0;
    for (const auto& b : left) {
        makeBox(b.box, page);
        place(g, row++, 0, TsLabel[b.box], QString::fromUtf8(b.caption), LrText[b.box]);
    }
    row = 0;
    for (const auto& b : right) {
        makeBox(b.box, page);
        place(g, row++, 1, TsLabel[b.box], QString::fromUtf8(b.caption), LrText[b.box]);
    }
    // The present stock is for display only. It is not in the list of lockable boxes, so unlocking
    // the card does not open it.
    LrText[29]->setEnabled(false);
    for (int i = 0; i < 4; ++i) {
        Lrcomb[i] = new QComboBox(page);
        Lrcomb[i]->setObjectName(QStringLiteral("Lrcomb_%1").arg(i));
    }
    // The row goes on from the right column: its four boxes end at row 3, the two lists take rows
    // 4 and 5, and the bar code lands in row 6 beside the last box on the left.
    g->addWidget(new QLabel(QStringLiteral("ABC分类:"), page), row, 2, Qt::AlignRight);
    g->addWidget(Lrcomb[1], row++, 3);
    g->addWidget(new QLabel(QStringLiteral("检验方式:"), page), row, 2, Qt::AlignRight);
    g->addWidget(Lrcomb[3], row++, 3);
    makeBox(40, page);
    place(g, row, 1, TsLabel[40], QStringLiteral("条行码:"), LrText[40]);
    v->addLayout(g);
    v->addStretch(1);

    // "废字段2" and the lead times ("作废"): filled and saved, not shown.
    auto* frame5 = new QWidget(page);
    frame5->setObjectName(QStringLiteral("Frame5"));
    auto* f5 = new QVBoxLayout(frame5);
    for (int i : {15, 16, 27, 28, 30, 31, 32, 33, 34, 35, 37, 38, 39, 41, 42, 43, 44, 45, 48, 49, 50, 51, 52, 61}) {
        makeBox(i, frame5);
        f5->addWidget(LrText[i]);
    }
    // Made apart from the loop above because this box has a lookup button.
    makeBox(36, frame5, true);
    f5->addWidget(LrText[36]);
    // These two lists are still filled, set and saved, though they stand in a frame that is never
    // shown.
    Lrcomb[0]->setParent(frame5);
    Lrcomb[2]->setParent(frame5);
    frame5->hide();
}

void Gy_MaterialSet::buildPicturePage(QWidget* page)
{
    // The page's controls stand where the card's design puts them (twips within the page): the
    // picture in its white frame, a dividing line, the three keys under it.
    const auto place = [](QWidget* w, int left, int top, int width, int height) {
        // The sizes are given in twips, 1440 to the inch, and turned into pixels one by one. The
        // page has no layout, so the controls keep these places; that fits a window whose border
        // is fixed.
        w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    };
    auto* frame7 = new QLabel(page);
    Image1 = frame7;
    Image1->setObjectName(QStringLiteral("Image1"));
    place(Image1, 2520, 720, 3375, 2895);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet(QStringLiteral("background: white; border: 1px solid gray;"));
    auto* divider = new QFrame(page);
    divider->setObjectName(QStringLiteral("Frame1"));
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    place(divider, 0, 4320, 8175, 135);
    cmdADDPHO = new QPushButton(QStringLiteral("添加照片"), page);
    cmdClear = new QPushButton(QStringLiteral("清除照片"), page);
    cmdLook = new QPushButton(QStringLiteral("图片预览"), page);
    cmdADDPHO->setObjectName(QStringLiteral("cmdADDPHO"));
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdLook->setObjectName(QStringLiteral("cmdLook"));
    place(cmdADDPHO, 2280, 4560, 1215, 375);
    place(cmdClear, 3720, 4560, 1215, 375);
    place(cmdLook, 5160, 4560, 1215, 375);
    connect(cmdADDPHO, &QPushButton::clicked, this, &Gy_MaterialSet::cmdADDPHO_Click);
    connect(cmdClear, &QPushButton::clicked, this, &Gy_MaterialSet::cmdClear_Click);
    connect(cmdLook, &QPushButton::clicked, this, &Gy_MaterialSet::cmdLook_Click);

    // The auxiliary units of the material.
    UnitPanel = new QGroupBox(QStringLiteral("辅助计量单位"), page);
    UnitPanel->setObjectName(QStringLiteral("Picture1"));
    auto* u = new QVBoxLayout(UnitPanel);
    WglrGrid = new CellEditorGrid(frame_, UnitPanel);
    WglrGrid->setObjectName(QStringLiteral("WglrGrid"));
    u->addWidget(WglrGrid, 1);
    auto* ub = new QHBoxLayout;
    const char* unitCaptions[3] = {"保存", "增行", "删行"};
    // The index is the button's role: 0 saves, 1 adds and 2 deletes a row. SetToolbarState
    // addresses button 0, checkRules the buttons 1 and 2.
    for (int i = 0; i < 3; ++i) {
        cmdUnitSave[i] = new QPushButton(QString::fromUtf8(unitCaptions[i]), UnitPanel);
        cmdUnitSave[i]->setObjectName(QStringLiteral("cmdUnitSave_%1").arg(i));
        ub->addWidget(cmdUnitSave[i]);
    }
    connect(cmdUnitSave[0], &QPushButton::clicked, this, &Gy_MaterialSet::SaveUnitRowsNow);
    connect(cmdUnitSave[1], &QPushButton::clicked, this, &Gy_MaterialSet::AddUnitRow);
    connect(cmdUnitSave[2], &QPushButton::clicked, this, &Gy_MaterialSet::DeleteUnitRow);
    u->addLayout(ub);
    // The auxiliary units lie at 120, 5520 of the page, below what the page shows.
    place(UnitPanel, 120, 5520, 7935, 2500);
    UnitPanel->setVisible(options_.keepsUnits);
}

// ---------------------------------------------------------------- modes

void Gy_MaterialSet::OpenCard(const QString& mode)
{
    // Any other mode, such as the "0" that stands for a closed card, leaves the card as it is.
    if (mode != QLatin1String("1") && mode != QLatin1String("2"))
        return;
    MaterialNumbers.clear();
    // The numbers are read at each opening, so after saveNew has stored a material and opened the
    // card again the list can contain the new number.
    MaterialNumbers = material::materialNumbers(*conn_);
    if (mode == QLatin1String("1") || !options_.changesMaterials) {
        // A position of -1 says that the card stands on none of the stored numbers.
        numberPos_ = -1;
        NewMaterial();
        SetToolbarState(QStringLiteral("1"));
        return;
    }
    // indexOf compares whole texts, so blanks around the number would keep it from being found in
    // the list.
    const QString number = MaterialEditKey.trimmed();
    ShowMaterial(number);
    SetToolbarState(QStringLiteral("2"));
    // This is -1 when the number is not in the list, the same value as for a new material.
    numberPos_ = int(MaterialNumbers.indexOf(number));
}

void Gy_MaterialSet::NewMaterial()
{
    // Brings each part of the card to the state of an empty new material: mode, locks, boxes,
    // flags, lists, unit rows and picture. It does not touch numberPos_, so after the key for a
    // new material a step still goes on from the material shown before.
    MaterialEditMode = QStringLiteral("1");
    MaterialEditKey.clear();
    lblMsg->hide();
    SSTab1->setCurrentIndex(kPageGeneral);
    // The material shown before may have been in use and have left these fields locked.
    EnableLockableFields(true);
    // The loop includes boxCount itself, and the text layout may have gaps, so hasBox is asked
    // before a text is emptied.
    for (int i = 0; i <= card.boxCount(); ++i) {
        if (card.layout().hasBox(i)) {
            card.setText(i, QString());
            card.setTag(i, QString());
        }
        card.setChecked(i, true);
    }
    LrTexta->setText(QString());
    // The order 0 to 20 clears check box 6 before 7. The other way round checkRules would tick 7
    // again, because 6 would still be on.
    for (QCheckBox* c : Lrcheck)
        c->setChecked(false);
    // setChecked sends no signal when the state does not change, as on the first opening. The
    // controls that hang on these three flags would then keep their old state, so the rules are
    // run here directly.
    for (int i : {0, 12, 19})
        checkRules(i);
    for (QComboBox* c : {Lrcomb[0], Lrcomb[1], Lrcomb[2], CboOrderType})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    // The two unit rates start as 1 to 1. This has to come after the loop that empties the boxes,
    // as does the tax rate below.
    for (int i : {5, 6, 8, 9})
        card.setText(i, QStringLiteral("1"));
    card.setText(13, QStringLiteral("17"));
    if (options_.keepsUnits) {
        // Removing the rows moves the grid's cursor. Marked as a move by code, it is not recorded
        // by the grid's handlers as a row the user left.
        WglrGrid->setMovingByCode(true);
        WglrGrid->setRows(WglrGrid->fixedRows());
        WglrGrid->setMovingByCode(false);
        // No unit row is waiting for its check any more, as the rows are gone.
        WglrGrid->setRowSaved(true);
    }
    // With no row remembered, the delete key for units finds nothing to delete.
    leftUnitRow_ = -1;
    afterDelete_ = false;
    Image1->clear();
    shownPicture_.clear();
    // Without this a picture chosen or cleared for the former material would be saved with the new
    // one.
    pendingChoice_ = PictureChoice::None;
    pendingFile_.clear();
    card.setText(0, QString());
    // Save may have been disabled for a stored material without the edit right; that limit does
    // not hold for a new one.
    key(QStringLiteral("bc"))->setEnabled(true);
}

void Gy_MaterialSet::SetToolbarState(const QString& mode)
{
    if (mode != QLatin1String("1") && mode != QLatin1String("2"))
        return;
    // Both conditions are needed, so a card that only adds materials keeps its step keys disabled
    // in either mode.
    const bool stored = mode == QLatin1String("2") && options_.changesMaterials;
    for (const char* k : {"xz", "bc", "fq", "bz", "fh"})
        key(QString::fromLatin1(k))->setEnabled(true);
    // These two keys are disabled in both modes, and toolbarClick stops at a disabled key.
    for (const char* k : {"xg", "sc"})
        key(QString::fromLatin1(k))->setEnabled(false);
    for (const char* k : {"first", "prev", "next", "last"})
        key(QString::fromLatin1(k))->setEnabled(stored);
    // The units' own Save changes the stored material too.
    const bool writable = !stored || canEdit_;
    // This may take back the enabling a few lines above: a new material can be saved, a stored one
    // only with the edit right.
    key(QStringLiteral("bc"))->setEnabled(writable);
    cmdUnitSave[0]->setEnabled(writable);
}

void Gy_MaterialSet::EnableLockableFields(bool enabled)
{
    // Locks or unlocks what a material in use may not change. The lookup buttons go with their
    // boxes, otherwise a value could still be changed through the lookup.
    for (int i : kLockableBoxes)
        LrText[i]->setEnabled(enabled);
    for (int i : kLockableButtons)
        if (Kvcommand1[i])
            Kvcommand1[i]->setEnabled(enabled);
    // The flags 0 to 7 are the kinds of material together with shelf-life and batch management;
    // the flags from 8 on stay open.
    for (int i = 0; i <= 7; ++i)
        Lrcheck[i]->setEnabled(enabled);
}

// ---------------------------------------------------------------- showing a stored material

void Gy_MaterialSet::ShowMaterial(const QString& number)
{
    lblMsg->hide();
    // In the mode for new materials nothing is read. Callers that want a stored material must have
    // set another mode first.
    if (MaterialEditMode.trimmed() == QLatin1String("1")) {
        SSTab1->setCurrentIndex(kPageGeneral);
        EnableLockableFields(true);
        return;
    }
    const RecordSet rs = material::materialCard(*conn_, number.trimmed());
    // A number from the list may have been deleted by someone else since the list was read.
    if (rs.isEmpty()) {
        frame_.ShowMsg(QStringLiteral("可能原因：\n①没有记录存在。\n②记录已被删除。\n请刷新当前数据!"), kMsgOk,
                       kIconInformation, this);
        for (int i = 0; i <= card.boxCount(); ++i)
            card.setChecked(i, true);
        return;
    }
    // The pending choice belongs to the material shown before and would otherwise be saved into
    // this one.
    pendingChoice_ = PictureChoice::None;
    pendingFile_.clear();
    FillMaterialCard(rs.first());
    MaterialEditKey = number.trimmed();
    if (options_.keepsUnits)
        LoadUnitGrid(number.trimmed());
    bool unknown = false;
    // The function reports apart from its answer that it could not tell, so such a case is not
    // taken for a material that is free to change.
    const bool inUse = material::materialInUse(*conn_, number.trimmed(), unknown);
    if (unknown) {
        frame_.ShowMsg(QStringLiteral("出现未知情况,请重新进入系统再试!"), kMsgOk, kIconInformation, this);
        for (int i = 0; i <= card.boxCount(); ++i)
            card.setChecked(i, true);
        return;
    }
    // Decided only after the card is filled, since it depends on the stored documents and not on
    // the values in the boxes.
    EnableLockableFields(!inUse);
    lblMsg->setVisible(inUse);
}

void Gy_MaterialSet::FillMaterialCard(const Row& row)
{
    auto text = [&](int i, const char* column) { card.setText(i, row.string(column).trimmed()); };
    auto number = [&](int i, const char* column) { card.setText(i, numberShown(row.value(column))); };
    // A coded box keeps the code in its tag and shows the name as its text. The checks and the
    // save read the code from the tag.
    auto coded = [&](int i, const char* codeColumn, const char* nameColumn) {
        card.setTag(i, row.string(codeColumn).trimmed());
        card.setText(i, row.string(nameColumn).trimmed());
    };
    text(0, "MNumber");
    text(1, "MName");
    text(2, "model");
    // The boxes 4 and 7 are written after box 3, so they hold their own stored units even if
    // writing box 3 has copied the main unit into them.
    coded(3, "primaryunit", "primaryunitname");
    coded(4, "purunit", "purunitname");
    number(5, "purinvcon1");
    number(6, "purinvcon2");
    coded(7, "saleunit", "saleunitname");
    number(8, "saleinvcon1");
    number(9, "saleinvcon2");
    coded(10, "pursortcode", "pursortname");
    coded(11, "invsortcode", "invsortname");
    coded(12, "whcode", "whname");
    number(13, "cess");
    text(14, "caizhi");
    text(15, "sellaccname");
    text(16, "selltaxaccname");
    // The position gives the box as 18 + k: "lowprice" has k = 2 and goes to box 20, "highprice"
    // has k = 5 and goes to box 23.
    const char* prices[] = {"consultcost", "consultprice", "lowprice",   "newincost", "newoutcost",
                            "highprice",   "highstorage",  "lowstorage", "safequan",  "overpurstandard"};
    for (int k = 0; k < 10; ++k)
        number(18 + k, prices[k]);
    number(17, "planprice");
    // Here the first box is 28, so "NowStorage" with k = 1 goes to box 29, the disabled box for
    // the present stock.
    const char* stock[] = {"colligatestorage", "NowStorage", "allocatestorage",
                           "usestorage",       "speakquan",  "waitaccpetquan"};
    for (int k = 0; k < 6; ++k)
        number(28 + k, stock[k]);
    number(34, "advcourse");
    number(35, "batch");
    // Only the exact values 0, 1 and 2 are taken as positions; NULL, 1.5 or 3 selects the first
    // entry.
    const double checkType = numberOf(row.value("checktype"));
    Lrcomb[3]->setCurrentIndex(checkType == 0 || checkType == 1 || checkType == 2 ? int(checkType) : 0);
    number(38, "unitweight");
    number(39, "unitbulk");
    text(40, "barcode");
    text(41, "lowlevel");
    text(42, "partno");
    text(43, "drawingno");
    text(44, "puraccname");
    text(45, "purtaxaccname");
    // These five fill the boxes 48 to 52 in this order.
    const char* leads[] = {"AfterProduceLayTime", "FixedAheadTime", "CheckAheadTime", "AlterableAheadTime",
                           "SumAheadTime"};
    for (int k = 0; k < 5; ++k)
        number(48 + k, leads[k]);

    // Same order as the captions in buildGeneralPage.
    const char* flags[21] = {"issale",     "ispurchase",   "isproduce",  "isuse",   "ischarge", "issubmit",
                             "isbzqgl",    "ispcgl",       "isfew",      "ischeck", "isbpbj",   "stopflag",
                             "IsAssiUnit", "IsMRP",        "IsPlan",     "IsGrade", "IsDiff",   "IsDevChk",
                             "IsLabor",    "IsDgtMnumber", "Islubricate"};
    // Each change runs checkRules at once. With flag 6 stored as on and 7 as off, ticking 6 also
    // ticks 7, and the attempt to clear 7 in the next turn is undone, so the card shows both.
    for (int k = 0; k < 21; ++k)
        Lrcheck[k]->setChecked(numberOf(row.value(flags[k])) != 0);
    // As in NewMaterial, flags that did not change have sent no signal, and the controls that
    // depend on them are set here.
    for (int i : {0, 12, 19})
        checkRules(i);

    auto byPosition = [](QComboBox* c, const QVariant& v) {
        // The stored number is taken as a position without its sign: -2 selects entry 2. A
        // position past the end falls back to the first entry, and an empty list to no selection.
        const int n = int(Round(std::abs(numberOf(v))));
        c->setCurrentIndex(n < c->count() ? n : (c->count() > 0 ? 0 : -1));
    };
    byPosition(Lrcomb[0], row.value("batchmeas"));
    // This list is matched by its text and not by position. An empty value and a text the list
    // does not hold both select the first entry.
    const QString abc = row.string("abcsort").trimmed();
    const int abcIndex = abc.isEmpty() ? 0 : Lrcomb[1]->findText(abc);
    Lrcomb[1]->setCurrentIndex(abcIndex >= 0 ? abcIndex : 0);
    const QString property = row.string("propertyid").trimmed();
    // This relies on the order of the list, with P at position 1 and C at 2; any other value takes
    // the first entry.
    Lrcomb[2]->setCurrentIndex(property == QLatin1String("P") ? 1 : property == QLatin1String("C") ? 2 : 0);
    byPosition(CboOrderType, row.value("OrderType"));
    number(53, "BatchAdd");
    number(54, "LowNum");

    // The code decides: when it is blank the name is dropped too, so a box never shows a name
    // without a code behind it.
    auto codedOrEmpty = [&](int i, const char* codeColumn, const char* nameColumn) {
        if (row.string(codeColumn).trimmed().isEmpty()) {
            card.setTag(i, QString());
            card.setText(i, QString());
        } else {
            card.setTag(i, row.string(codeColumn));
            card.setText(i, row.string(nameColumn));
        }
    };
    codedOrEmpty(55, "DgtSupplierCode", "DgtSupplierName");
    codedOrEmpty(56, "Customer", "cusName");
    const double proportion = numberOf(row.value("Proportion"));
    // Shown with four decimals, so 1.5 becomes "1.5000"; zero and negative values leave the box
    // empty.
    card.setText(57, proportion > 0 ? Format(proportion, QStringLiteral("###0.0000")) : QString());
    const double chroma = numberOf(row.value("Chroma"));
    // Stored as a fraction and shown as a percentage: 0.25 becomes "25.0000".
    card.setText(58, chroma > 0 ? Format(chroma * 100, QStringLiteral("###0.0000")) : QString());
    const double safety = numberOf(row.value("Safety"));
    // Unlike the two values above, a negative one is shown as well; only zero leaves the box
    // empty.
    card.setText(59, safety != 0 ? Format(safety, QStringLiteral("###0.00")) : QString());
    // A missing year, month or day gives "0" here, which the last loop of this method turns into
    // an empty box.
    for (int k = 0; k < 3; ++k) {
        const char* col = k == 0 ? "ExpireYear" : k == 1 ? "ExpireMonth" : "ExpireDay";
        card.setText(62 + k, numberText(numberOf(row.value(col))));
    }
    LrTexta->setText(row.string("gdh").trimmed());
    showPicture(row.bytes("MPicture"));

    // A stored zero shows as an empty box.
    for (int i = 0; i < 65; ++i)
        if ((isNumberBox(i) || i >= 62) && card.text(i) == QLatin1String("0"))
            card.setText(i, QString());
}

void Gy_MaterialSet::showPicture(const QByteArray& bytes)
{
    // Both the image and the kept bytes go first, so bytes that cannot be shown leave an empty
    // frame and not the picture of another material.
    shownPicture_.clear();
    Image1->clear();
    QImage img;
    QString error;
    // A failure without an error text means that there is no picture, which is no reason for a
    // message.
    if (!FieldToPicture(QVariant(bytes), img, &error)) {
        if (!error.isEmpty())   // stored bytes that are no picture
            frame_.ShowMsg(error, kMsgOk, kIconError, this);
        return;
    }
    // The bytes are kept as they came, so the preview can show the full picture and not the one
    // scaled for the frame.
    shownPicture_ = bytes;
    // The picture is stretched to the frame and its proportions are not kept.
    Image1->setPixmap(QPixmap::fromImage(img.scaled(Image1->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

// ---------------------------------------------------------------- navigation

void Gy_MaterialSet::moveToNumber(int position)
{
    if (MaterialNumbers.isEmpty())
        return;
    // The position is forced into the list: with five numbers, 7 becomes 4 and -1 becomes 0.
    numberPos_ = qBound(0, position, int(MaterialNumbers.size()) - 1);
    // Set before ShowMaterial, which reads nothing while the mode is still "1", as after the key
    // for a new material.
    MaterialEditMode = QStringLiteral("2");
    MaterialEditKey = MaterialNumbers[numberPos_];
    ShowMaterial(MaterialEditKey);
    // Tells listeners which material the card now stands on, so that they can follow it.
    emit materialShown(MaterialEditKey);
}

// A step past either end of the numbers does nothing.
void Gy_MaterialSet::stepMaterial(RecordStepKey key)
{
    // Works out the new position from the current one and the length of the list; only a real move
    // reads a material.
    const RecordStep step = stepRecord(key, numberPos_, int(MaterialNumbers.size()));
    if (step.moved)
        moveToNumber(step.position);
}

void Gy_MaterialSet::GoFirstMaterial() { stepMaterial(RecordStepKey::First); }
void Gy_MaterialSet::GoPreviousMaterial() { stepMaterial(RecordStepKey::Previous); }
void Gy_MaterialSet::GoNextMaterial() { stepMaterial(RecordStepKey::Next); }
void Gy_MaterialSet::GoLastMaterial() { stepMaterial(RecordStepKey::Last); }

// ---------------------------------------------------------------- toolbar and keys

void Gy_MaterialSet::toolbarClick(const QString& name)
{
    // The window's own keys come here as well as the toolbar. A key press knows nothing of a
    // disabled toolbar key, so the state is tested here for both.
    QAction* a = key(name);
    if (!a || !a->isEnabled())
        return;
    if (name == QLatin1String("xz")) {
        // The right is asked at the press itself and not taken from canEdit_, which was read when
        // the card was made.
        if (frame_.CheckFunctionRight(options_.editRight, frame_.login().OperatorCode, 1, true, true))
            NewMaterial();
    } else if (name == QLatin1String("bc")) {
        SaveMaterial();
    } else if (name == QLatin1String("first")) {
        GoFirstMaterial();
    } else if (name == QLatin1String("prev")) {
        GoPreviousMaterial();
    } else if (name == QLatin1String("next")) {
        GoNextMaterial();
    } else if (name == QLatin1String("last")) {
        GoLastMaterial();
    } else if (name == QLatin1String("bz")) {
        frame_.PressF1();
    } else if (name == QLatin1String("fh")) {
        close();
    }
}

// The window's own keys act only while no control of the card holds the
// focus: a box keeps Enter, F5, F6 and Ctrl+X to itself.
void Gy_MaterialSet::keyPressEvent(QKeyEvent* event)
{
    // focusWidget gives the control inside this window that has or last had the focus, or null
    // when there is none.
    const bool own = options_.windowKeys && (!focusWidget() || focusWidget() == this);
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter moves to the next control and Escape does nothing, where the card has its own
        // keys.
        if (own && event->key() != Qt::Key_Escape)
            focusNextChild();
        event->accept();   // never closes the card nor presses a default button
        return;
    }
    QDialog::keyPressEvent(event);
}

void Gy_MaterialSet::keyReleaseEvent(QKeyEvent* event)
{
    const bool own = options_.windowKeys && (!focusWidget() || focusWidget() == this);
    if (own) {
        // The modifiers have to match exactly, so Shift+F5 does not start a new material. The
        // three keys go through toolbarClick and so respect the toolbar's state.
        if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_X)
            toolbarClick(QStringLiteral("fh"));
        else if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F5)
            toolbarClick(QStringLiteral("xz"));
        else if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F6)
            toolbarClick(QStringLiteral("bc"));
    }
    QDialog::keyReleaseEvent(event);
}

void Gy_MaterialSet::closeEvent(QCloseEvent* event)
{
    // Mode "0" is neither new nor stored, so a closed card does not keep pointing at the material
    // it showed.
    MaterialEditKey.clear();
    MaterialEditMode = QStringLiteral("0");
    QDialog::closeEvent(event);
}

// ---------------------------------------------------------------- field rules

void Gy_MaterialSet::boxChanged(int i)
{
    // The purchase and sales units follow the main unit.
    if (i == 3) {
        for (int j : {4, 7}) {
            // Both the name and the code are copied. A change of the main unit thus overwrites
            // purchase and sales units that differed from it; writing boxes 4 and 7 does not start
            // this method's rule again.
            card.setText(j, card.text(3));
            card.setTag(j, card.tag(3));
        }
    }
}

void Gy_MaterialSet::checkRules(int i)
{
    // Ticking a check box below sends its signal, which calls this method again. The flag ends
    // that inner call at once, and it has to be reset on the way out.
    if (fillingChecks_)
        return;
    fillingChecks_ = true;
    // Batch management goes with shelf-life management and stays while it is on.
    if (Lrcheck[6]->isChecked())
        Lrcheck[7]->setChecked(true);
    // Rows may be added or deleted by button only while auxiliary units are switched on. This
    // needs the unit buttons, so the picture page has to be built before.
    if (i == 12) {
        cmdUnitSave[1]->setEnabled(Lrcheck[12]->isChecked());
        cmdUnitSave[2]->setEnabled(Lrcheck[12]->isChecked());
    }
    // The supplier of a material held for others, and where the card asks
    // for it, the customer of a material for sale: usable only while their
    // flag is ticked, emptied when it is cleared.
    const auto partner = [this](int flag, int box) {
        const bool on = Lrcheck[flag]->isChecked();
        if (!on) {
            // The text and the tag go together; a code left in the tag would be saved though the
            // box looks empty.
            card.setText(box, QString());
            card.setTag(box, QString());
        }
        LrText[box]->setEnabled(on);
        if (Kvcommand1[box])
            Kvcommand1[box]->setEnabled(on);
    };
    if (i == 19)
        partner(19, 55);
    // In libraries without this rule box 56 stays usable and keeps its value, whatever the sale
    // flag says.
    if (i == 0 && options_.saleNeedsCustomer)
        partner(0, 56);
    fillingChecks_ = false;
}

// ---------------------------------------------------------------- saving

bool Gy_MaterialSet::refuse(const QString& message, int icon, int page, QWidget* focus)
{
    // Shows the message and always returns false, so a check can end with return refuse(...). A
    // page of -1 leaves the tab as it is, and a null focus leaves the cursor.
    frame_.ShowMsg(message, kMsgOk, icon, this);
    // The page is turned before the focus is set, because a control on a page that is not shown
    // cannot take the cursor.
    if (page >= 0)
        SSTab1->setCurrentIndex(page);
    if (focus) {
        // The card's text box is a frame around an inner field; the focus has to go to that field
        // for typing to work.
        if (auto* box = qobject_cast<FTextBox*>(focus))
            box->textField()->setFocus();
        else
            focus->setFocus();
    }
    return false;
}

bool Gy_MaterialSet::checkCommon()
{
    // Holds the checks that new and changed materials share. They stop at the first failure, so
    // the user gets one message at a time, and those that need the database come after the
    // required boxes.
    SSTab1->setCurrentIndex(kPageGeneral);
    const TextLayout& layout = card.layout();
    for (int i = 0; i <= layout.boxCount; ++i) {
        const HeaderBoxLayout& l = layout.box(i);
        const QString t = card.text(i).trimmed();
        if (l.NotAllowEmpty == 1 && t.isEmpty())
            return refuse(l.Name + QStringLiteral("不能为空!"), kIconError, -1, LrText[i]);
        // Val gives 0 for an empty text and for one that does not begin with a number, so both are
        // refused along with a plain 0.
        if (l.NotAllowEmpty == 2 && Val(t) == 0)
            return refuse(l.Name + QStringLiteral("不能为零!"), kIconError, -1, LrText[i]);
    }
    if (!card.checkAll())
        return false;
    // checkRules keeps these two flags together already; this is the last test before they are
    // stored.
    if (Lrcheck[6]->isChecked() && !Lrcheck[7]->isChecked())
        return refuse(QStringLiteral("设置【保质期管理】的物料必须进行【批次管理】!"), kIconError, kPageGeneral,
                      Lrcheck[7]);
    // Empty boxes count as 0: a lowest stock of 5 without a highest stock is refused, while two
    // empty boxes pass.
    if (Val(card.text(25)) > Val(card.text(24)))
        return refuse(QStringLiteral("最高库存不可小于最低库存!"), kIconError, kPageAuxiliary, LrText[24]);
    // A planning material may stand in a class of any level, where the library allows it;
    // otherwise the class must have no classes below it.
    if (!(options_.planMaterialAnyClass && Lrcheck[14]->isChecked())) {
        const QString sort = card.tag(11).trimmed();
        if (material::sortNotLast(*conn_, sort))
            return refuse(QStringLiteral("物料分类必须是末级分类编码!"), kIconError, kPageGeneral, LrText[11]);
    }
    // The text and the code are both needed. A typed name that never found its code is refused in
    // the same way as an empty box.
    if (Lrcheck[19]->isChecked() && (card.text(55).trimmed().isEmpty() || card.tag(55).trimmed().isEmpty()))
        return refuse(QStringLiteral("选择【代储物料】属性,必须同时选择【代储物料供应商】!"), kIconError, kPageGeneral,
                      LrText[55]);
    if (options_.saleNeedsCustomer && Lrcheck[0]->isChecked()
        && (card.text(56).trimmed().isEmpty() || card.tag(56).trimmed().isEmpty()))
        return refuse(QStringLiteral("选择【销售】属性,必须同时选择【客户名称】!"), kIconError, kPageGeneral,
                      LrText[56]);
    if (options_.refuseDatedNumbers) {
        // Numbers made of a year, a month and a serial are kept for the
        // suite's own numbering (the product materials of audited work
        // orders): a stored material keeps the number it has.
        const QString n = card.text(0).trimmed();
        // In the mode for new materials no number counts as the material's own, even if an old key
        // were still set.
        const bool ownNumber = MaterialEditMode.trimmed() != QLatin1String("1") && n == MaterialEditKey.trimmed();
        if (n.size() == 10 && !ownNumber) {
            // Reads four digits, two and four: "2030070015" gives 2030, 7 and 15 and is refused,
            // while "2030130015" passes because 13 is no month.
            const double year = Val(n.mid(0, 4)), month = Val(n.mid(4, 2)), serial = Val(n.mid(6, 4));
            // The bounds for the year are exclusive, so 2009 to 2049 are caught.
            if (year > 2008 && year < 2050 && month >= 1 && month <= 12 && serial >= 1 && serial <= 9999)
                return refuse(QStringLiteral("该物料编码格式不允许，请重新编码!"), kIconError, -1, LrText[0]);
        }
    }
    return true;
}

bool Gy_MaterialSet::SaveMaterial()
{
    // The result tells whether the whole save succeeded.
    if (!checkCommon())
        return false;
    // Every mode other than "1" counts as a change, including the "0" that saveChange leaves
    // behind after refusing unit rows.
    return MaterialEditMode.trimmed() == QLatin1String("1") ? saveNew() : saveChange();
}

// The auxiliary-unit flag and the grid agree: rows with the flag, none without.
bool Gy_MaterialSet::unitGridAgreesWithFlag(bool newMaterial)
{
    // Cards without unit rows have nothing to compare.
    if (!options_.keepsUnits)
        return true;
    const bool on = Lrcheck[12]->isChecked();
    cmdUnitSave[1]->setEnabled(on);
    cmdUnitSave[2]->setEnabled(on);
    const bool rows = unitRowCount() > 0;
    QString message;
    // The parameter newMaterial changes only the wording of this message, not the rule.
    if (on && !rows)
        message = newMaterial ? QStringLiteral("此物料选择了【启用辅计量单位】属性，却没有设置辅计量单位!")
                              : QStringLiteral("此物料选择了【启用辅计量单位】属性，请设置辅计量单位后保存!");
    else if (!on && rows)
        message = QStringLiteral("此物料没有设置【启用辅计量单位】属性, 不能设置辅计量单位! ");
    if (message.isEmpty())
        return true;
    refuse(message, kIconInformation, kPagePicture, nullptr);
    // Both buttons are opened again after a refusal, so that rows can be deleted even while the
    // flag is off; checkRules would have locked them.
    cmdUnitSave[1]->setEnabled(true);
    cmdUnitSave[2]->setEnabled(true);
    return false;
}

bool Gy_MaterialSet::saveNew()
{
    // The order is: number and name still free, units in agreement with their flag, picture read,
    // then one insert. Each step before the insert can stop the save without anything having been
    // written.
    const QString number = card.text(0).trimmed();
    if (material::numberTaken(*conn_, number))
        return refuse(QStringLiteral("物料编码重复!"), kIconError, -1, LrText[0]);
    // The text of the main unit takes part in the comparison only where the option asks for it,
    // and the message names the same fields.
    if (material::nameTaken(
            *conn_, std::nullopt, card.text(1).trimmed(), card.text(2).trimmed(), card.tag(11).trimmed(),
            options_.unitNameInDuplicate ? std::optional<QString>(card.text(3).trimmed()) : std::nullopt))
        return refuse(options_.unitNameInDuplicate ? QStringLiteral("存在 物料名称、物料分类、计量单位 重复的物料!")
                                                   : QStringLiteral("存在 物料名称、物料分类 重复的物料!"),
                      kIconError, -1, LrText[1]);
    if (!unitGridAgreesWithFlag(true))
        return false;
    // Here a failing unit row stops the save. In saveChange the material is stored all the same
    // and only the rows are held back.
    if (options_.keepsUnits && !CheckUnitRows()) {
        SSTab1->setCurrentIndex(kPagePicture);
        return false;
    }
    UnitRowsAccepted = true;

    const SavedPicture picture = pictureToSave();
    try {
        material::insertMaterial(*conn_, materialWrite(true, options_.keepsUnits, picture));
    } catch (const DbError& e) {
        // Another user can take the number between the check above and this insert. The database
        // refuses it then, and the user gets the same message as from the check.
        if (e.kind() == DbError::UniqueViolation)
            return refuse(QStringLiteral("物料编码重复!"), kIconError, -1, LrText[0]);
        // DbError has to be caught before std::exception, which it is too; the order of the
        // handlers decides which one runs.
        reportSaveError(e, e.kind() == DbError::ValueTooLong);
        return false;
    } catch (const std::exception& e) {
        reportSaveError(e, true);   // a value its column cannot take
        return false;
    }
    // The signal uses the copy made at the start, because OpenCard empties the box.
    emit materialSaved(number);
    frame_.ShowMsg(QStringLiteral("保存成功!"), kMsgOk, kIconInformation, this);
    // The card opens empty for the next material, with the list of numbers read again.
    OpenCard(QStringLiteral("1"));
    return true;
}

bool Gy_MaterialSet::saveChange()
{
    const QString number = card.text(0).trimmed();
    // Unlike saveNew, this passes the material's own number along, because its own name and class
    // are already stored.
    if (material::nameTaken(*conn_, number, card.text(1).trimmed(), card.text(2).trimmed(), card.tag(11).trimmed(),
                            std::nullopt))
        return refuse(QStringLiteral("存在 物料名称、物料分类 重复的物料!"), kIconError, -1, LrText[1]);
    if (!unitGridAgreesWithFlag(false))
        return false;
    // Unit rows that fail their checks are not written; the material is.
    UnitRowsAccepted = !options_.keepsUnits || CheckUnitRows();

    const SavedPicture picture = pictureToSave();
    try {
        // The order is unit code, unit name, batch management, shelf-life management. The update
        // checks these four against the stock that exists.
        const material::StockFields stock {card.tag(3).trimmed(), card.text(3).trimmed(), Lrcheck[7]->isChecked(),
                                           Lrcheck[6]->isChecked()};
        // With rejected unit rows the write goes out without units, so the stored ones are not
        // replaced by incomplete rows.
        const material::StockRefused r = material::updateMaterial(
            *conn_, materialWrite(false, options_.keepsUnits && UnitRowsAccepted, picture), stock);
        // Each kind of refusal leads to the control that caused it, with the text that came from
        // the update.
        switch (r.kind) {
        case material::StockRefusal::None: break;
        case material::StockRefusal::MainUnit: return refuse(r.message, kIconError, kPageGeneral, LrText[3]);
        case material::StockRefusal::Batches: return refuse(r.message, kIconError, kPageGeneral, Lrcheck[7]);
        case material::StockRefusal::ShelfLife: return refuse(r.message, kIconError, kPageGeneral, Lrcheck[6]);
        case material::StockRefusal::AuxiliaryUnit: return refuse(r.message, kIconError, kPagePicture, WglrGrid);
        }
    } catch (const DbError& e) {
        reportSaveError(e, e.kind() == DbError::ValueTooLong);
        return false;
    } catch (const std::exception& e) {
        reportSaveError(e, true);
        return false;
    }
    // Sent even when the unit rows were held back, because the material itself has been stored.
    emit materialSaved(number);
    if (!UnitRowsAccepted) {
        // The material is stored but its unit rows are not. The result is false, and the page with
        // the rows comes to the front.
        SSTab1->setCurrentIndex(kPagePicture);
        MaterialEditMode = QStringLiteral("0");
        return false;
    }
    frame_.ShowMsg(QStringLiteral("修改成功!"), kMsgOk, kIconInformation, this);
    return true;
}

// The exception itself is not shown to the user; the flag only chooses between a value that does
// not fit and any other failure.
void Gy_MaterialSet::reportSaveError(const std::exception&, bool valueOutOfRange)
{
    frame_.ShowMsg(valueOutOfRange ? QStringLiteral("录入数据超出允许范围!")
                                   : QStringLiteral("保存过程中出现错误,系统自动恢复保存前状态!"),
                   kMsgOk, kIconError, this);
}

// The columns of the material from the card, in the order they are written.
Gy_MaterialSet::SavedPicture Gy_MaterialSet::pictureToSave()
{
    SavedPicture p;
    // Clearing needs no file. With neither a choice nor a clearing, the result keeps its initial
    // kind.
    if (pendingChoice_ == PictureChoice::Clear) {
        p.kind = material::MaterialCard::Picture::Cleared;
    } else if (pendingChoice_ == PictureChoice::Chosen) {
        // Read before the save's transaction begins, so that no message waits inside it.
        QVariant field;
        // If the file cannot be read the result stays as it was made, and the save goes on without
        // the chosen picture.
        if (FileToField(field, pendingFile_, this)) {
            p.kind = material::MaterialCard::Picture::Chosen;
            p.bytes = field.toByteArray();
        }
    }
    return p;
}

QVector<QPair<QString, QVariant>> Gy_MaterialSet::materialValues(bool newMaterial, const SavedPicture& picture) const
{
    material::MaterialCard c;
    // Texts and tags are handed over untrimmed and as they are; materialColumns turns them into
    // columns and values.
    for (int i = 0; i < material::MaterialCard::kBoxes; ++i) {
        c.texts[i] = card.text(i);
        c.tags[i] = card.tag(i);
    }
    for (int i = 0; i < material::MaterialCard::kChecks; ++i)
        c.checks[i] = Lrcheck[i]->isChecked();
    // Three lists are stored as positions and two, the ABC class and the property, as text.
    // FillMaterialCard has to read each one back in the same way.
    c.batchMeasure = Lrcomb[0]->currentIndex();
    c.abcSort = Lrcomb[1]->currentText();
    c.property = Lrcomb[2]->currentText();
    c.checkType = Lrcomb[3]->currentIndex();
    c.orderType = CboOrderType->currentIndex();
    c.picture = picture.kind;
    c.pictureBytes = picture.bytes;
    c.strictSaleRates = options_.strictSaleRates;
    c.linksWorkOrder = options_.linksWorkOrder;
    c.workOrder = LrTexta->Text();
    return material::materialColumns(c, newMaterial);
}

// Collects all that one save writes, so that the material functions need nothing from the window.
material::MaterialWrite Gy_MaterialSet::materialWrite(bool newMaterial, bool units, const SavedPicture& picture) const
{
    material::MaterialWrite w;
    w.number = card.text(0).trimmed();
    w.columns = materialValues(newMaterial, picture);
    // Assigned only when asked for, which is how saveChange holds back rows that failed their
    // checks.
    if (units)
        w.units = unitRows();
    w.linksWorkOrder = options_.linksWorkOrder;
    // The work order and the lubrication record exist only in libraries that link them. Name and
    // model are copied for that record because it holds them itself.
    if (options_.linksWorkOrder) {
        w.workOrder = LrTexta->Text().trimmed();
        w.lubricant = Lrcheck[20]->isChecked();
        w.lubricantName = card.text(1).trimmed();
        w.lubricantModel = card.text(2).trimmed();
    }
    return w;
}

// ---------------------------------------------------------------- auxiliary units

QString Gy_MaterialSet::unitCell(int row, const QString& code) const
{
    // Columns are found by their layout code, so the user may arrange them freely. A code the
    // layout lacks reads as an empty text, and setUnitCell ignores it.
    const int col = unitColumn(code);
    return col < 0 ? QString() : WglrGrid->textMatrix(row, col).trimmed();
}

void Gy_MaterialSet::setUnitCell(int row, const QString& code, const QString& text)
{
    const int col = unitColumn(code);
    if (col >= 0)
        WglrGrid->setTextMatrix(row, col, text);
}

int Gy_MaterialSet::unitRowCount() const { return WglrGrid->rows() - WglrGrid->fixedRows(); }

// Replaces the unit rows with the stored ones of a material.
void Gy_MaterialSet::LoadUnitGrid(const QString& number)
{
    // Drawing is off while the rows are built and has to be switched on again at the end.
    WglrGrid->setRedraw(false);
    WglrGrid->setMovingByCode(true);
    WglrGrid->setRows(WglrGrid->fixedRows());
    WglrGrid->setMovingByCode(false);
    WglrGrid->setRowSaved(true);
    const RecordSet rs = material::materialUnits(*conn_, number);
    const int height = int(WglrGrid->layout().settings.DataRowHeight);
    for (const Row& r : rs) {
        // The old row count is the index of the new row, because rows count from 0. With one fixed
        // row the first unit lands in row 1 and gets the number 1.
        const int row = WglrGrid->rows();
        WglrGrid->setRows(row + 1);
        if (height > 0)
            WglrGrid->setRowHeight(row, height);
        const struct
        {
            const char* code;
            const char* column;
        } cells[] = {{"001", "mnumber"},         {"002", "mname"},        {"003", "model"},
                     {"004", "primaryunitname"}, {"005", "assiUnitcode"}, {"006", "assiUnitname"},
                     {"011", "PackageMNumber"},  {"012", "PackageMName"}};
        for (const auto& c : cells)
            setUnitCell(row, QString::fromLatin1(c.code), r.string(c.column).trimmed());
        setUnitCell(row, QStringLiteral("007"), numberShown(r.value("ConverRate1")));
        setUnitCell(row, QStringLiteral("008"), numberShown(r.value("ConverRate2")));
        // The flag is kept as text, and the checks compare it with "True".
        setUnitCell(row, QStringLiteral("009"), boolText(numberOf(r.value("DefaultFlag")) != 0));
        setUnitCell(row, QStringLiteral("010"), QString::number(row));
    }
    WglrGrid->setRedraw(true);
    // A row remembered from the former material must not be deleted in this one.
    leftUnitRow_ = -1;
    afterDelete_ = false;
}

bool Gy_MaterialSet::CheckUnitRows()
{
    // A value still open in the editor is not in the cell yet. It is committed first, and if it is
    // refused the whole check fails.
    if (WglrGrid->isEditing() && !WglrGrid->finishEditing())
        return false;
    // No rows are a valid state here; whether there should be some is judged by
    // unitGridAgreesWithFlag.
    if (unitRowCount() == 0)
        return true;
    int defaults = 0;
    for (int row = WglrGrid->fixedRows(); row < WglrGrid->rows(); ++row) {
        // Unit code, unit name and the two parts of the rate are required; the packaging material
        // in "011" may stay empty.
        for (const char* code : {"005", "006", "007", "008"}) {
            if (unitCell(row, QString::fromLatin1(code)).isEmpty()) {
                frame_.ShowMsg(QStringLiteral("第 %1 行数据不完整!").arg(row), kMsgOk, kIconWarning, this);
                WglrGrid->select(row, 0, row, WglrGrid->cols() - 1);
                return false;
            }
        }
        if (unitCell(row, QStringLiteral("009")) == QLatin1String("True"))
            ++defaults;
    }
    // Exactly one default is asked for, so two ticked rows are refused as well as none.
    if (defaults != 1) {
        frame_.ShowMsg(QStringLiteral("物料辅助计量单位中,必需有一个是默认值!"), kMsgOk, kIconWarning, this);
        const int col = unitColumn(QStringLiteral("009"));
        if (col >= 0)
            WglrGrid->select(WglrGrid->fixedRows(), col);
        return false;
    }
    return true;
}

QVector<material::UnitRow> Gy_MaterialSet::unitRows() const
{
    // Takes the rows as they stand and checks nothing, so CheckUnitRows has to run before. The
    // values follow the field order of UnitRow.
    QVector<material::UnitRow> rows;
    for (int row = WglrGrid->fixedRows(); row < WglrGrid->rows(); ++row)
        rows.append({unitCell(row, QStringLiteral("005")), unitCell(row, QStringLiteral("006")),
                     Val(unitCell(row, QStringLiteral("007"))), Val(unitCell(row, QStringLiteral("008"))),
                     unitCell(row, QStringLiteral("009")) == QLatin1String("True"),
                     unitCell(row, QStringLiteral("011"))});
    return rows;
}

void Gy_MaterialSet::AddUnitRow()
{
    if (WglrGrid->isEditing() && !WglrGrid->finishEditing())
        return;
    const int row = WglrGrid->rows();
    WglrGrid->setRows(row + 1);
    const int height = int(WglrGrid->layout().settings.DataRowHeight);
    if (height > 0)
        WglrGrid->setRowHeight(row, height);
    // Boxes 0 to 3 go into the columns "001" to "004", so box 3, the main unit, lands in "004".
    // They are copies; a later change of a box does not reach rows that exist.
    for (int k = 0; k < 4; ++k)
        setUnitCell(row, QStringLiteral("00%1").arg(k + 1), card.text(k).trimmed());
    // A new row never becomes the default by itself; the user sets it by double-clicking.
    setUnitCell(row, QStringLiteral("009"), QStringLiteral("False"));
    setUnitCell(row, QStringLiteral("010"), QString::number(row));
}

// "删行" deletes the row the user stands on; pressed again without moving,
// the row above.
void Gy_MaterialSet::DeleteUnitRow()
{
    // The row the cursor stands on; the row it left when the focus took it
    // to the corner cell (the button was clicked) or a row was deleted.
    const int current = WglrGrid->row();
    const int row = afterDelete_ || current < WglrGrid->fixedRows() ? leftUnitRow_ : current;
    // The remembered row may be -1 or lie past the end after rows were removed; nothing happens
    // then.
    if (row < WglrGrid->fixedRows() || row >= WglrGrid->rows())
        return;
    WglrGrid->finishEditing(true);
    // The row is coloured red while the question is open, so the user sees which one would go.
    WglrGrid->setRangeBackColor(row, 0, row, WglrGrid->cols() - 1, QColor(255, 0, 0));
    if (frame_.ShowMsg(QStringLiteral("确定删除此行?"), kMsgYesNo, kIconQuestion, this) == kAnswerYes) {
        // The row goes without its required cells being asked for.
        WglrGrid->setMovingByCode(true);
        WglrGrid->removeItem(row);
        WglrGrid->setMovingByCode(false);
        WglrGrid->setRowSaved(true);
    } else
        WglrGrid->setRangeBackColor(row, 0, row, WglrGrid->cols() - 1, QColor(255, 255, 255));
    // The running numbers are written again so that they have no gap after a deletion.
    for (int r = WglrGrid->fixedRows(); r < WglrGrid->rows(); ++r)
        setUnitCell(r, QStringLiteral("010"), QString::number(r));
    leftUnitRow_ = row - 1;
    // Set at the very end, because the handler for cursor moves clears this flag and removing a
    // row can move the cursor.
    afterDelete_ = true;
}

void Gy_MaterialSet::SaveUnitRowsNow()
{
    // The units of a stored material change only with the edit right.
    if (!canEdit_ && MaterialEditMode.trimmed() != QLatin1String("1"))
        return;
    if (WglrGrid->rows() == 1 || !CheckUnitRows())
        return;
    try {
        // Writes only the units under the number in box 0; the other fields of the card are not
        // saved by this button.
        material::saveUnits(*conn_, card.text(0).trimmed(), unitRows());
    } catch (const DbError&) {
        frame_.ShowMsg(QStringLiteral("保存辅助计量单位发生错误!"), kMsgOk, kIconError, this);
        return;
    }
    frame_.ShowMsg(QStringLiteral("保存完毕!"), kMsgOk, kIconInformation, this);
}

void Gy_MaterialSet::SetDefaultUnit(int row)
{
    // Writes all rows and not just the chosen one, so the former default is cleared in the same
    // pass.
    for (int r = WglrGrid->fixedRows(); r < WglrGrid->rows(); ++r)
        setUnitCell(r, QStringLiteral("009"), boolText(r == row));
}

bool Gy_MaterialSet::CheckUnitCell(int row, int col, QString& text)
{
    // Tests one typed cell and may rewrite its text. The result false keeps the value from being
    // accepted.
    if (row < WglrGrid->fixedRows())
        return true;
    // The rules go by the layout code of the column and not by its position.
    const QString code = WglrGrid->layout().column(col).ColIndex;
    const QString t = text.trimmed();
    QString failure;
    if (code == QLatin1String("005")) {
        if (t.isEmpty()) {
            // An emptied code takes its name along, so that no name stays without a code.
            setUnitCell(row, QStringLiteral("006"), QString());
        } else {
            const auto rs = material::unitOfMeasure(*conn_, t);
            if (!rs) {
                failure = QStringLiteral("此辅助计量单位编码不存在!");
            } else {
                const QString unit = rs->first;
                // The row's own code is passed over, otherwise committing it again would count as
                // a duplicate. The comparison ignores upper and lower case.
                for (int r = WglrGrid->fixedRows(); r < WglrGrid->rows() && failure.isEmpty(); ++r)
                    if (r != row && unitCell(r, QStringLiteral("005")).compare(unit, Qt::CaseInsensitive) == 0)
                        failure = QStringLiteral("此辅计量单位编码已存在!");
                if (failure.isEmpty()) {
                    // The cell takes the code as the lookup returned it, and the name is written
                    // beside it.
                    text = unit;
                    setUnitCell(row, QStringLiteral("006"), rs->second);
                }
            }
        }
    } else if (code == QLatin1String("007") || code == QLatin1String("008")) {
        // An empty rate passes here, since the row check asks for it later. A typed "0" is
        // refused, and so is a text that does not begin with a number.
        if (!t.isEmpty() && Val(t) == 0)
            failure = code == QLatin1String("007") ? QStringLiteral("换算率分子不能为0!")
                                                   : QStringLiteral("换算率分母不能为0!");
    } else if (code == QLatin1String("011")) {
        // The packaging material follows the same pattern as the unit: an empty code clears the
        // name, a known one fills it. The same material may stand in several rows.
        if (t.isEmpty()) {
            setUnitCell(row, QStringLiteral("012"), QString());
        } else {
            const auto rs = material::materialName(*conn_, t);
            if (!rs) {
                failure = QStringLiteral("此包装物编码不存在!");
            } else {
                text = rs->first;
                setUnitCell(row, QStringLiteral("012"), rs->second);
            }
        }
    }
    // The message is given in this one place, so each branch above only has to set its text.
    if (!failure.isEmpty()) {
        frame_.ShowMsg(failure, kMsgOk, kIconError, this);
        return false;
    }
    // A zero shows as an empty cell where the column says so.
    if (WglrGrid->layout().column(col).ZeroEmpty && !t.isEmpty() && Val(t) == 0)
        text.clear();
    return true;
}

bool Gy_MaterialSet::CheckRowRequired(int row)
{
    // A row outside the data, such as the header or one just removed, has nothing to require and
    // must not hold the cursor.
    if (row < WglrGrid->fixedRows() || row >= WglrGrid->rows())
        return true;
    return WglrGrid->checkRequiredCells(row);
}

// Runs once from the constructor, after the grid's layout has been loaded.
void Gy_MaterialSet::wireUnitGrid()
{
    // The grid's editor opens, filters, limits, looks up and moves on; the
    // card tests each committed cell, and the required cells of a row when
    // the cursor leaves it (the rows are stored with the material or by "保存").
    CellEditorGrid* g = WglrGrid;
    // A row's required cells are asked for when the cursor leaves the row or
    // the editor leaves the grid, not after each commit: Enter from the unit
    // code onto the still empty rate says nothing.
    g->options.saveAfterCommit = false;
    // With saving after each commit switched off, this makes sure that the last row is tested too
    // when the user leaves the grid without changing rows.
    g->options.saveWhenEditorLeft = true;
    g->hooks.checkCell = [this](int row, int col, QString& text) {
        // What reached the editor past the key filter (pasted text) is cleaned
        // and its digits limited as a box's text is.
        const LayoutColumn& c = WglrGrid->layout().column(col);
        int caret = int(text.size());
        // Characters are cleaned before the digits are counted, so that signs which do not belong
        // to the type take no part in the limit.
        CleanTextByType(text, caret, c.DataType);
        int whole = 0, decimals = 0;
        // The limits set for the data type come first and the column's own are used otherwise. A
        // column with both lengths 0 is not limited.
        if (frame_.numbers().limitsFor(c.DataType, whole, decimals))
            LimitNumberDigits(text, caret, whole, decimals);
        else if (c.IntLength != 0 || c.DeciLength != 0)
            LimitNumberDigits(text, caret, c.IntLength, c.DeciLength);
        return CheckUnitCell(row, col, text);
    };
    // Saving a row means only testing it here; a false result tells the grid that the row is not
    // complete.
    g->hooks.saveRow = [this](int row) { return CheckRowRequired(row); };
    connect(g, &Grid::leaveCell, this, [this] {
        // DeleteUnitRow needs this row when a click on its button has moved the cursor off the
        // data.
        if (!WglrGrid->movingByCode())
            leftUnitRow_ = WglrGrid->row();
    });
    connect(g, &Grid::rowColChange, this, [this] {
        // Once the cursor has moved, the next deletion goes by the cursor again and not by the row
        // above the last one.
        afterDelete_ = false;
        // Every data row the cursor stands on is tested when it leaves it, changed or not.
        if (!WglrGrid->movingByCode() && WglrGrid->row() >= WglrGrid->fixedRows() && WglrGrid->rowSaved())
            WglrGrid->markRowUnsaved(WglrGrid->row());
    });
    // Only a double click on the default column of a data row sets the default.
    connect(g, &Grid::dblClick, this, [this] {
        const int row = WglrGrid->row();
        if (row >= WglrGrid->fixedRows() && WglrGrid->col() == unitColumn(QStringLiteral("009")))
            SetDefaultUnit(row);
    });
}

// ---------------------------------------------------------------- picture

void Gy_MaterialSet::cmdADDPHO_Click()
{
    const QString chosen = getOpenFileName(this, QStringLiteral("添加照片"), QString(),
                                           QStringLiteral("图片文件(*.BMP;*.JPG;*.GIF)|*.BMP;*.JPG;*.GIF"));
    // Cancel takes the file chosen before in this opening of the card again, where the card
    // does so; else it leaves the picture and the choice as they stand.
    const QString path = chosen.isEmpty() && options_.cancelTakesEarlierPicture ? lastPictureFile_ : chosen;
    if (path.isEmpty())
        return;
    // Remembered before the file is tested, and kept apart from pendingFile_, which changes only
    // when the picture could be loaded.
    lastPictureFile_ = path;
    QFile file(path);
    QByteArray bytes;
    // A file that does not open leaves the bytes empty, and the test below reports it like a
    // damaged picture.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    QImage img;
    // Tested before anything is changed, so a failed attempt leaves both the picture shown and an
    // earlier choice as they were.
    if (!FieldToPicture(QVariant(bytes), img)) {
        ShowMsg(QStringLiteral("提示"), QStringLiteral("加载图片失败,请重新加载！"), kMsgOk, kIconWarning, this);
        return;
    }
    // The save reads the file again: what is stored is the file as it is then.
    pendingChoice_ = PictureChoice::Chosen;
    pendingFile_ = path;
    showPicture(bytes);
}

void Gy_MaterialSet::cmdClear_Click()
{
    Image1->clear();
    shownPicture_.clear();
    // The stored picture stays until the material is saved; only the choice is noted here.
    pendingChoice_ = PictureChoice::Clear;
    pendingFile_.clear();
}

void Gy_MaterialSet::cmdLook_Click()
{
    // The function reads the bytes when it is called, so the preview gets the picture that stands
    // in the card at that moment.
    LookPicture::showMaterialPicture(this, [this] { return shownPicture_; });
}

// ---------------------------------------------------------------- work order

void Gy_MaterialSet::Kvgd_Click()
{
    // Without a lookup set from outside, the button only puts the cursor into the box.
    if (workOrderLookup) {
        // The work order's product becomes the material's name.
        if (const std::optional<std::pair<QString, QString>> pick = workOrderLookup(this)) {
            // The pair holds the work order first and the product's name second. A lookup that
            // ends without a choice changes neither box.
            LrTexta->setText(pick->first);
            LrText[1]->setText(pick->second);
        }
    }
    LrTexta->setFocus();
}

// ---------------------------------------------------------------- greatest number

void Gy_MaterialSet::KvcommMax_Click()
{
    const QString prefix = card.text(0);
    const QString m = material::greatestNumber(*conn_, prefix);
    // When the number found has the numeric value 0, as an empty result does, the text typed into
    // box 0 is shown instead.
    frame_.ShowMsg(QStringLiteral("当前最大号为: ") + (Val(m) != 0 ? m : prefix.trimmed()), kMsgOk, kIconInformation,
                   this);
}

}   // namespace qorv
