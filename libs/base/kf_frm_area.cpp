#include "libs/base/kf_frm_area.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/accountset/hierarchical_code.h"
#include "common/forms/masterdata/base_data_settings.h"
#include "libs/base/warehouse/area_store.h"
#include "platform/compat/twips.h"
#include "platform/db/db_error.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>

namespace qorv::rootvale {

namespace {

const QString kNoWarehouseRight = QStringLiteral("没有仓库管理权限,请在仓库档案中设置权限!");
const QString kNoWarehouse = QStringLiteral("此仓库不存在或没有此功能的操作权限!");
const QString kHasChildren = QStringLiteral("该项有下级,不能删除!");

// Where the border between tree and list lies when the window opens (twips).
constexpr int kDesignedSplitter = 3600;

// The operator's warehouses, as a condition on a warehouse code column.
MasterDataSettings areaSettings()
{
    MasterDataSettings s = baseDataSettings({"Gy_MArea", "货区设置", "Gy_Area_Edit"},
                                            {"货区编码重复!", "货区名称重复!", "该货区已被使用,不能删除!"});
    // The list shows the areas of the operator's warehouses (listRecords).
    s.useTable(QStringLiteral("KF_MArea"), QStringLiteral("MArea"), QStringLiteral("MAreaName"),
               QStringLiteral("KF_V_Area"));
    s.listColumns = {{"001", "MArea"},     {"002", "MAreaName"}, {"003", "WhName"},
                     {"004", "CodeLevel"}, {"005", "EndFlag"},   {"006", "WhCode"}};
    // Box 2 shows the warehouse's name and keeps (and writes) its code.
    s.cardFields = {{0, "MArea"}, {1, "MAreaName"}, {2, "WhName", "WhCode", "WhCode", true}};
    // Stock, opening stock and document lines that name an area.
    s.inUseQueries = {QStringLiteral("SELECT 1 FROM Kf_NowQuan WHERE MArea = ?"),
                      QStringLiteral("SELECT 1 FROM Kf_StartSub WHERE MArea = ?"),
                      QStringLiteral("SELECT 1 FROM Gy_InOutSub WHERE MArea = ?")};
    s.modifyNeedsRight = true;
    // An area deleted meanwhile fails a change as any error of its transaction does.
    s.modifyGoneAsSaveError = true;
    return s;
}

}   // namespace

// ------------------------------------------------------------------ tree

bool KF_FrmArea::isWarehouse(const QTreeWidgetItem* item)
{
    return item && item->parent() && !item->parent()->parent();
}

// ------------------------------------------------------------------ window

KF_FrmArea::KF_FrmArea(LibraryFrame& frame, QWidget* parent) : MasterDataForm(frame, areaSettings(), parent)
{
    setWindowTitle(QStringLiteral("货区设置"));
    setObjectName(QStringLiteral("KF_FrmArea"));
    listFrame->setTitle(QStringLiteral("货区列表"));
    key(QStringLiteral("zj"))->setToolTip(QStringLiteral("点击或按F5增加"));
    key(QStringLiteral("xg"))->setToolTip(QStringLiteral("点击或按F3修改"));
    key(QStringLiteral("sc"))->setToolTip(QStringLiteral("点击或按Ctrl+D删除"));
    // The window is never smaller than 10000 by 7000 twips.
    setMinimumSize(twipsToPixels(10000), twipsToPixels(7000));

    TreeView = new QTreeWidget(body);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    body->insertWidget(0, TreeView);
    // The border follows the mouse as a bar and moves when it is let go.
    body->setOpaqueResize(false);
    body->setChildrenCollapsible(false);
    // A wider window widens the list; the tree keeps its width.
    body->setStretchFactor(0, 0);
    body->setStretchFactor(1, 1);
    tree_ = AreaTree(TreeView, QStringLiteral("货区设置"));

    onCard(new QLabel(QStringLiteral("编码方案:"), cardArea), "Label1", 120, 1140, 900);
    Lbl_codescheme = onCard(new QLabel(cardArea), "Lbl_codescheme", 1080, 1140, 2400);
    Kvcommand1_2 = new QPushButton(QStringLiteral("..."), cardArea);
    Kvcommand1_2->setObjectName(QStringLiteral("Kvcommand1_2"));
    Kvcommand1_2->setFocusPolicy(Qt::NoFocus);

    card.codingSchemeCheck = [this](int box, const QString& text) { return box != 0 || checkCode(text); };
    connect(TreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { nodeClicked(item); });
    CodeTree::followExpansion(TreeView, QStringLiteral("p"));
    connect(&CzxsGrid, &Grid::click, this, [this] { listClicked(); });
    connect(&CzxsGrid, &Grid::enterCell, this, [this] {
        if (CzxsGrid.hasFocus())   // moved by the user's keys
            rowPicked_ = true;
    });
    connect(body, &QSplitter::splitterMoved, this,
            [this](int pos, int) { SizeControls(int(pixelsToTwips(pos + body->x()))); });

    BuildAreaTree();
    ShowCodeScheme();
    load();

    // The warehouse box's own lookup button at its right edge; the lookup
    // lists only what KF_SP_Xthelp gives for the operator.
    if (card.hasBox(2)) {
        FTextBox* b = card.box(2);
        Kvcommand1_2->setGeometry(b->x() + b->width(), b->y(), std::max(b->height(), 16), b->height());
    }
    connect(Kvcommand1_2, &QPushButton::pressed, this, [this] { guarded([this] { card.openLookup(2); }); });
    auto stored = card.lookup;
    card.lookup = [this, stored](int box, const HeaderLookup& ask, QString& code, QString& name) {
        if (ask.helpType != 1) {
            try {
                const XtHelpQuery q = this->frame().QueryXtHelp(ask.helpCode, QStringLiteral("czybm"),
                                                                this->frame().login().OperatorCode);
                if (!q.isEmpty())
                    q.applyTo(this->frame().handOver());
            } catch (const DbError&) {
                // the lookup keeps its stored query
            }
        }
        return stored ? stored(box, ask, code, name) : false;
    };
    TreeView->setCurrentItem(tree_.root());
}

void KF_FrmArea::showEvent(QShowEvent* e)
{
    MasterDataForm::showEvent(e);
    if (!sized_) {
        sized_ = true;
        SizeControls(kDesignedSplitter);
    }
}

void KF_FrmArea::ShowCodeScheme()
{
    // A kind without its row has an empty scheme, which takes no code.
    AreaScheme = ReadCodeScheme(db(), QStringLiteral("KF_MArea")).value_or(QString());
    Lbl_codescheme->setText(schemeStars(AreaScheme));
}

void KF_FrmArea::SizeControls(int x)
{
    const int width = int(pixelsToTwips(this->width()));
    if (x < 2000)
        x = 2000;
    if (x > width - 5000)
        x = width - 5000;
    const int treeWidth = twipsToPixels(x - 100);
    body->setSizes({treeWidth, std::max(1, body->width() - treeWidth - body->handleWidth())});
}

// ------------------------------------------------------------------ tree

void KF_FrmArea::BuildAreaTree()
{
    tree_.clear();
    LastAreaNode = nullptr;
    const RecordSet rs = areaWarehouses(db(), frame().login().OperatorCode.trimmed());
    for (const Row r : rs) {
        tree_.addKeyedNode(tree_.root(), QLatin1Char('T') + r.string("WhCode").trimmed() + QLatin1Char('*'),
                           CodeTree::nodeText(r.string("WhCode"), r.string("WhName")), QStringLiteral("Cl"));
        AddWarehouseAreas(r.string("WhCode").trimmed());
    }
    tree_.root()->setExpanded(true);
    TreeView->setCurrentItem(tree_.root());
}

void KF_FrmArea::AddWarehouseAreas(const QString& warehouseCode)
{
    QTreeWidgetItem* warehouse = tree_.node(QLatin1Char('T') + warehouseCode + QLatin1Char('*'));
    const RecordSet rs = warehouseAreas(db(), warehouseCode);
    QTreeWidgetItem* last = nullptr;
    for (const Row r : rs) {
        const QString parentCode = r.string("ParentCode").trimmed();
        QTreeWidgetItem* parent = parentCode.isEmpty() ? warehouse : tree_.node(QLatin1Char('T') + parentCode);
        // A parent in another warehouse that has no node (yet): the area
        // hangs under its own warehouse.
        if (!parent)
            parent = warehouse;
        last = tree_.addNode(parent, r.string("MArea"), r.string("MAreaName"), QStringLiteral("C"));
    }
    if (last) {
        LastAreaNode = last;
        for (QTreeWidgetItem* p = last->parent(); p; p = p->parent())
            p->setExpanded(true);
        TreeView->scrollToItem(last);
    }
}

void KF_FrmArea::nodeClicked(QTreeWidgetItem* item)
{
    const QString code = AreaTree::key(item).mid(1).trimmed();
    if (code.isEmpty())
        return;
    const int row = findCodeRow(code);
    if (row < 0)
        return;
    CzxsGrid.select(row, CzxsGrid.findColumn(QStringLiteral("001")));
    CzxsGrid.setTopRow(row);
    rowPicked_ = true;
}

void KF_FrmArea::listClicked()
{
    if (!isDataRow(CzxsGrid.mouseRow()))
        return;
    rowPicked_ = true;
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    if (QTreeWidgetItem* n = tree_.node(QLatin1Char('T') + code)) {
        TreeView->setCurrentItem(n);
        TreeView->setFocus();
    }
}

// ------------------------------------------------------------------ list

RecordSet KF_FrmArea::listRecords() { return operatorAreas(db(), frame().login().OperatorCode.trimmed()); }

void KF_FrmArea::LoadList()
{
    MasterDataForm::LoadList();
    const int row = LastSavedCode.isEmpty() ? -1 : findCodeRow(LastSavedCode);
    rowPicked_ = row >= 0;
    if (row >= 0)
        CzxsGrid.select(row, CzxsGrid.findColumn(QStringLiteral("001")));
}

// ------------------------------------------------------------------ keys and modes

void KF_FrmArea::runKey(const QString& k)
{
    const QString right = settings().editRightKey;
    const QString op = frame().login().OperatorCode;
    if (k == QLatin1String("zj")) {
        if (!frame().CheckFunctionRight(right, op, 1, true, true))
            return;
        if (!operatorHasWarehouse(db(), op.trimmed())) {
            message(kNoWarehouseRight, 4);
            return;
        }
        BeginAdd();
        return;
    }
    // No row picked yet: the right is checked, and nothing is changed.
    if ((k == QLatin1String("xg") || k == QLatin1String("sc")) && !rowPicked_) {
        frame().CheckFunctionRight(right, op, 1, true, true);
        return;
    }
    MasterDataForm::runKey(k);
}

void KF_FrmArea::prepareCard(int mode)
{
    if (mode == Add) {
        keptWarehouseText_ = card.text(2);
        keptWarehouseTag_ = card.tag(2);
    } else {
        enableWarehouseBox(false);
    }
}

void KF_FrmArea::enableWarehouseBox(bool on)
{
    if (card.hasBox(2))
        card.box(2)->setEnabled(on);
    Kvcommand1_2->setEnabled(on);
    Kvcommand1_2->setVisible(on);
}

void KF_FrmArea::prepareNewCard()
{
    // The warehouse box keeps the warehouse of the previous entry ...
    card.setText(2, keptWarehouseText_);
    card.setTag(2, keptWarehouseTag_);
    // ... unless the tree's node names one.
    QTreeWidgetItem* n = TreeView->currentItem();
    if (n && n != tree_.root() && isWarehouse(n)) {
        const QString k = AreaTree::key(n);
        card.setText(2, n->text(0).mid(k.size()));
        card.setTag(2, k.mid(1, k.size() - 2));
        enableWarehouseBox(false);
    } else if (n && n != tree_.root()) {
        // An area: the new code begins with its code, in its warehouse.
        enableWarehouseBox(false);
        if (rowPicked_ && isDataRow(CzxsGrid.row())) {
            const int row = CzxsGrid.row();
            card.setText(0, CzxsGrid.textMatrix(row, CzxsGrid.findColumn(QStringLiteral("001"))).trimmed());
            card.setText(2, CzxsGrid.textMatrix(row, CzxsGrid.findColumn(QStringLiteral("003"))).trimmed());
            card.setTag(2, CzxsGrid.textMatrix(row, CzxsGrid.findColumn(QStringLiteral("006"))).trimmed());
        }
    } else {
        enableWarehouseBox(true);
    }
    TreeView->setCurrentItem(tree_.root());
}

void KF_FrmArea::CancelEdit()
{
    for (int i = 0; i <= card.boxCount(); ++i)
        if (card.hasBox(i)) {
            card.setText(i, QString());
            card.setChecked(i, true);
        }
    if (card.hasBox(2))
        card.box(2)->setEnabled(true);
    Kvcommand1_2->setEnabled(true);
    SetBrowseMode();
}

// ------------------------------------------------------------------ save

bool KF_FrmArea::checkCode(const QString& text)
{
    const CodeCheck c = checkListedCode(text, AreaScheme);
    NewParentCode = c.parent;
    if (!c.ok) {
        NewParentCode.clear();
        return false;
    }
    NewCodeLevel = c.level;
    return true;
}

bool KF_FrmArea::checkBeforeWrite(bool adding)
{
    if (!adding)
        return true;
    // One of the operator's warehouses that manage areas, by name or code.
    const QString typed = card.text(2).trimmed();
    const auto rs = areaWarehouseNamed(db(), frame().login().OperatorCode.trimmed(), typed);
    if (!rs) {
        message(kNoWarehouse, 1);
        if (card.hasBox(2) && card.box(2)->Enabled())
            card.box(2)->textField()->setFocus();
        return false;
    }
    card.setText(2, rs->second);
    card.setTag(2, rs->first);
    return true;
}

void KF_FrmArea::writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values)
{
    MasterDataForm::writtenValues(adding, values);   // WhCode from box 2's tag
    if (!adding)
        return;
    values.append({QStringLiteral("ParentCode"), NewParentCode.isEmpty() ? QStringLiteral("") : NewParentCode});
    values.append({QStringLiteral("CodeLevel"), NewCodeLevel});
    values.append({QStringLiteral("EndFlag"), 1});
}

void KF_FrmArea::writeMore(bool adding, const QString& code)
{
    if (!adding || NewParentCode.isEmpty())
        return;
    // The parent, locked against a delete meanwhile, now has sub-areas.
    markAreaHasChildren(db(), NewParentCode, code);
}

void KF_FrmArea::afterAdd(const QString& code)
{
    QTreeWidgetItem* parent = NewCodeLevel == 1
        ? tree_.node(QLatin1Char('T') + card.tag(2).trimmed() + QLatin1Char('*'))
        : tree_.node(QLatin1Char('T') + NewParentCode);
    if (parent) {
        LastAreaNode = tree_.addNode(parent, code, card.text(1), QStringLiteral("C"));
        for (QTreeWidgetItem* p = parent; p; p = p->parent())
            p->setExpanded(true);
        TreeView->scrollToItem(LastAreaNode);
    }
    NewParentCode.clear();
    NewCodeLevel = 0;
    LastSavedCode = code;
    LoadList();
    showSaved(code);
}

// ------------------------------------------------------------------ delete

bool KF_FrmArea::hasChildren(const QString& code) { return areaHasChildren(db(), code); }

bool KF_FrmArea::mayDelete(const QString& code)
{
    if (hasChildren(code)) {
        message(kHasChildren, 1);
        return false;
    }
    return true;
}

void KF_FrmArea::deleteMore(const QString& code)
{
    // A sub-area added meanwhile by another user keeps its parent.
    if (hasChildren(code))
        throw DbError(DbError::ForeignKeyViolation, QStringLiteral("the area %1 has sub-areas").arg(code));
    // The parent whose last child this was has no sub-areas any more. The parent is the one the
    // coding scheme gives the code today; a code the scheme no longer places repairs nothing.
    const CodeCheck place = PlaceOfCode(code, AreaScheme);
    if (place.ok && !place.parent.isEmpty() && !hasChildren(place.parent))
        markAreaLeaf(db(), place.parent);
    BuildAreaTree();
}

void KF_FrmArea::afterDelete(const QString&)
{
    LoadList();
    TreeView->setCurrentItem(tree_.root());
}

}   // namespace qorv::rootvale
