/*
 * Fills a check-box tree with the material classes and turns the checked classes into a list of
 * materials to pick from. A changed check box leads to itemChanged, which spreads the state over
 * the branch and then rebuilds the list from the whole tree. The busy_ flag keeps check states set
 * by the code itself from starting that path again. Confirming copies the material numbers of the
 * selected rows into chosen_ and closes the dialog as accepted.
 */
#include "common/windows/stockforms/kf_frm_mate_choice.h"

#include "common/documents/stock/stock_count.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/grid_layout.h"
#include "platform/compat/twips.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QPushButton>
#include <QTreeWidget>

namespace qorv {

namespace {

const QString kNoClasses = QStringLiteral("未找到物料分类,请设置物料分类!");

// The class code of a node: its key without the leading "T".
QString classOf(const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toString().mid(1); }

}   // namespace

// The frame is kept by reference, so it must outlive the dialog. The widgets belong to the dialog
// through Qt's parent link and are not deleted by hand.
KF_FrmMateChoice::KF_FrmMateChoice(LibraryFrame& frame, const QString& warehouse, QWidget* parent)
    : QDialog(parent), frame_(frame), warehouse_(warehouse.trimmed())
{
    setObjectName(QStringLiteral("KF_FrmMateChoice"));
    setWindowTitle(QStringLiteral("物料选择"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixels(10320), twipsToPixels(6915));

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("TreeView"));
    tree_->setHeaderHidden(true);
    tree_->setGeometry(twipsToPixels(60), twipsToPixels(90), twipsToPixels(4305), twipsToPixels(6315));

    list_ = new LayoutGrid(this);
    list_->setObjectName(QStringLiteral("vs"));
    list_->loadLayout(frame_, QStringLiteral("KF_MateChoice"));
    // Right of the tree, as high as it.
    list_->setGeometry(tree_->geometry().right() + twipsToPixels(200), tree_->y(),
                       width() - tree_->width() - twipsToPixels(300), tree_->height());
    list_->setExplorerBar(0);
    list_->setSelectionMode(Grid::SelectionListBox);
    list_->setRows(list_->fixedRows());

    choose_ = new QPushButton(QStringLiteral("选定"), this);
    choose_->setObjectName(QStringLiteral("CmdChoice"));
    choose_->setGeometry(twipsToPixels(7680), twipsToPixels(6480), twipsToPixels(1095), twipsToPixels(375));
    exit_ = new QPushButton(QStringLiteral("退出"), this);
    exit_->setObjectName(QStringLiteral("CmdExit"));
    exit_->setGeometry(twipsToPixels(9120), twipsToPixels(6480), twipsToPixels(975), twipsToPixels(375));
    setTabOrder(tree_, list_);
    setTabOrder(list_, choose_);
    setTabOrder(choose_, exit_);
    connect(choose_, &QPushButton::clicked, this, &KF_FrmMateChoice::choose);
    connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before the tree is loaded, so loadClassTree has to hold busy_ while it sets check
    // states.
    connect(tree_, &QTreeWidget::itemChanged, this, &KF_FrmMateChoice::itemChanged);

    loadClassTree();
}

KF_FrmMateChoice::~KF_FrmMateChoice() = default;

void KF_FrmMateChoice::loadClassTree()
{
    busy_ = true;
    tree_->clear();
    auto* root = new QTreeWidgetItem(tree_, {QStringLiteral("物料选择")});
    // The bare "T" makes classOf return an empty string, which is how the other methods recognise
    // the root; a class 0102 is kept as "T0102" and read back as "0102".
    root->setData(0, Qt::UserRole, QStringLiteral("T"));
    root->setCheckState(0, Qt::Unchecked);
    const RecordSet rs = countMaterialClasses(frame_.connection());
    if (rs.isEmpty()) {
        frame_.ShowMsg(kNoClasses, kMsgOk, kIconError, this);
    } else {
        QHash<QString, QTreeWidgetItem*> nodes {{QString(), root}};
        for (const Row& r : rs) {
            const QString code = r.string("InvSortCode").trimmed();
            // A parent is found only if its row came earlier in the record set. An empty or not
            // yet seen ParentCode puts the class directly under the root.
            QTreeWidgetItem* parent = nodes.value(r.string("ParentCode").trimmed(), root);
            auto* node = new QTreeWidgetItem(
                parent, {QStringLiteral("(") + code + QStringLiteral(")") + r.string("InvSortName").trimmed()});
            node->setData(0, Qt::UserRole, QStringLiteral("T") + code);
            // Qt draws a check box only for an item that has a check state, so even the unchecked
            // state must be set.
            node->setCheckState(0, Qt::Unchecked);
            nodes.insert(code, node);
        }
    }
    tree_->expandAll();
    busy_ = false;
}

void KF_FrmMateChoice::checkClass(const QString& code, bool on)
{
    QTreeWidgetItemIterator it(tree_);
    for (; *it; ++it)
        if (classOf(*it) == code.trimmed()) {
            (*it)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);   // runs itemChanged
            // Only the first match is set; itemChanged has by then handled the classes below it.
            // Setting a state the item already has emits no signal, so nothing is reloaded.
            return;
        }
}

// A class and every class coded below it take the check state.
void KF_FrmMateChoice::checkClassBranch(const QString& code, bool on)
{
    // With no rows the other boxes keep their states, the clicked one keeps its new state, and
    // itemChanged still rebuilds the list.
    const RecordSet rs = countClassesUnder(frame_.connection(), code);
    if (rs.isEmpty()) {
        frame_.ShowMsg(kNoClasses, kMsgOk, kIconError, this);
        return;
    }
    QSet<QString> codes;
    for (const Row& r : rs)
        codes.insert(r.string("InvSortCode").trimmed());
    if (code.trimmed().isEmpty())
        codes.insert(QString());   // the root
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if (codes.contains(classOf(*it)))
            (*it)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// The list is loaded once, after the whole branch has its new state, not once for each class
// changed.
void KF_FrmMateChoice::itemChanged(QTreeWidgetItem* item)
{
    if (busy_)
        return;
    busy_ = true;
    checkClassBranch(classOf(item), item->checkState(0) == Qt::Checked);
    busy_ = false;
    loadChoiceList();
}

void KF_FrmMateChoice::loadChoiceList()
{
    list_->setSelectionMode(Grid::SelectionListBox);
    // Cutting back to the fixed rows drops the former materials, and with them any deselection
    // made by hand: each change in the tree starts the list afresh.
    list_->setRows(list_->fixedRows());
    QStringList classes;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked && !classOf(*it).isEmpty())
            classes << classOf(*it);
    if (classes.isEmpty())
        return;
    const RecordSet rs = countableMaterials(frame_.connection(), classes, warehouse_);
    const int c1 = list_->findColumn(QStringLiteral("001")), c2 = list_->findColumn(QStringLiteral("002")),
              c3 = list_->findColumn(QStringLiteral("003")), c4 = list_->findColumn(QStringLiteral("004"));
    for (const Row& r : rs) {
        // The row count before growing is the index of the new row: with one fixed row, the first
        // material goes to row 1 and the count becomes 2.
        const int row = list_->rows();
        list_->setRows(row + 1);
        list_->setTextMatrix(row, c1, r.string("mnumber").trimmed());
        list_->setTextMatrix(row, c2, r.string("mname").trimmed());
        list_->setTextMatrix(row, c3, r.string("model").trimmed());
        list_->setTextMatrix(row, c4, r.string("PrimaryUnitName").trimmed());
        list_->setIsSelected(row, true);
    }
}

void KF_FrmMateChoice::choose()
{
    // Cleared first, so that confirming again does not add to an earlier choice. With no row
    // selected the dialog is still accepted, with an empty choice.
    chosen_.clear();
    const int c1 = list_->findColumn(QStringLiteral("001"));
    for (int row = list_->fixedRows(); row < list_->rows(); ++row)
        if (list_->isSelected(row))
            chosen_ << list_->textMatrix(row, c1).trimmed();
    accept();
}

}   // namespace qorv
