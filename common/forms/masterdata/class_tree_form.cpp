/*
 * Edits one hierarchical class table by adding a code tree and a coding scheme to the
 * list-and-card form of MasterDataForm. Clicks in the tree and the list select the same class in
 * the other. During an add, checkCode() remembers the parent and level it found, and the hooks for
 * writing values, marking the parent and placing the new node then use them. Because these hooks
 * share that pending state, it is cleared only at the end of afterAdd(). Deletes pass mayDelete()
 * first, and deleteMore() then repeats the child test before it updates the parent.
 */
#include "common/forms/masterdata/class_tree_form.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/controls/tab_order.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/accountset/hierarchical_code.h"
#include "common/documents/masterdata/class_tree_statements.h"
#include "common/documents/masterdata/master_data_store.h"
#include "platform/compat/twips.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTreeWidget>

namespace qorv {

namespace {

// The two texts stored in ifWX. fillCardFromRecord() compares stored rows with the first, so a
// changed text would no longer match existing data.
const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

}   // namespace

bool isPlainIdentifier(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// The row's key and caption are not carried over: the window title comes from reportTitle. Fixed
// codes, delete guards and the other options keep their defaults until the library sets them.
ClassTreeSettings keyRowSettings(const BaseSortSetSettings& b)
{
    ClassTreeSettings c;
    c.reportCode = b.ReportCode;
    c.reportTitle = b.ReportTitle;
    c.textGroupCode = b.TextGroupCode;
    c.gridCode = b.GridCode;
    c.codeSchemeIndex = b.CodSchemeIndex;
    c.editRightKey = b.Str_RightEdit;
    c.table = b.str_TableName;
    c.codeColumn = b.str_SortCode;
    c.nameColumn = b.str_SortName;
    c.label = b.str_Label;
    return c;
}

MasterDataSettings ClassTreeForm::formSettings(const ClassTreeSettings& c)
{
    // Table and column names reach the statements as identifiers: only plain
    // names from the library's table are taken.
    for (const QString& name : {c.table, c.codeColumn, c.nameColumn})
        if (!isPlainIdentifier(name))
            throw DbError(DbError::Other, QStringLiteral("not a table or column name: \"%1\"").arg(name));
    MasterDataSettings s;
    // Without a report code the grid code serves as both form key and report code.
    s.formKey = c.reportCode.isEmpty() ? c.gridCode : c.reportCode;
    s.reportCode = s.formKey;
    s.gridCode = c.gridCode;
    s.textGroupCode = c.textGroupCode;
    s.reportTitle = c.reportTitle;
    s.editRightKey = c.editRightKey;
    s.table = c.table;
    s.codeColumn = c.codeColumn;
    s.nameColumn = c.nameColumn;
    s.listSql = classListStatement(c.table, c.codeColumn);
    s.recordSql = classRecordStatement(c.table, c.codeColumn);
    s.listColumns = {{QStringLiteral("001"), c.codeColumn},
                     {QStringLiteral("002"), c.nameColumn},
                     {QStringLiteral("003"), QStringLiteral("CodeLevel")},
                     {QStringLiteral("004"), QStringLiteral("EndFlag")}};
    if (c.outsourcingFlag)
        s.listColumns.append({QStringLiteral("005"), QStringLiteral("ifWX")});
    // Box 0 is the code and box 1 the name; the captions, the scheme check, the node texts and the
    // tab order all count on these two numbers.
    s.cardFields = {{0, c.codeColumn}, {1, c.nameColumn}};
    s.codeMessage = c.label + QStringLiteral("编码重复!");
    s.nameMessage = c.label + QStringLiteral("名称重复!");
    s.inUseMessage = QStringLiteral("该") + c.label + QStringLiteral("已被使用,不能删除!");
    s.deleteErrorMessage = QStringLiteral("系统出现异常,该") + c.label + QStringLiteral("不能被删除!");
    s.inUseQueries = c.inUseQueries;
    s.lastTabIndex = c.lastTabIndex;
    s.uniqueNames = c.uniqueNames;
    s.showSaveErrorText = true;
    s.clearCardOnCancel = true;
    s.recordTips = false;
    s.shape = c.shape;
    return s;
}

// The base class is built first, so formSettings() reads `settings` before it is moved into c_.
// tree_ is declared after c_ and can therefore take its label from there; it has no view until the
// constructor body creates one.
ClassTreeForm::ClassTreeForm(LibraryFrame& frame, ClassTreeSettings settings, QWidget* parent)
    : MasterDataForm(frame, formSettings(settings), parent), c_(std::move(settings)), tree_(nullptr, c_.label)
{
    setWindowTitle(c_.reportTitle);
    listFrame->setTitle(c_.label);

    TreeView = new QTreeWidget(body);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    body->insertWidget(0, TreeView);
    // Width gained by resizing goes to the list-and-card side, while the tree keeps its own.
    body->setStretchFactor(0, 0);
    body->setStretchFactor(1, 1);
    body->setSizes({twipsToPixels(2535), twipsToPixels(7695)});
    // The tree keeps at least 1900 twips and the window 10000 x 7000.
    body->setChildrenCollapsible(false);
    TreeView->setMinimumWidth(twipsToPixels(1900));
    setMinimumSize(twipsToPixels(10000), twipsToPixels(7000));
    // Replaces the placeholder made in the initializer list, now that the view exists. The
    // expansion handlers belong to the view, not to the CodeTree object, so later reloads do not
    // need to connect them again.
    tree_ = CodeTree(TreeView, c_.label);
    CodeTree::followExpansion(TreeView);

    auto* schemeCaption = new QLabel(QStringLiteral("编码方案:"), cardArea);
    schemeCaption->setObjectName(QStringLiteral("Label1"));
    Lbl_codescheme = new QLabel(cardArea);
    Lbl_codescheme->setObjectName(QStringLiteral("Lbl_codescheme"));
    Option1 = new QRadioButton(QStringLiteral("是否外协分类"), cardArea);
    Option1->setObjectName(QStringLiteral("Option1"));
    // Radio buttons under one parent normally exclude each other, and the checked one of a group
    // cannot be cleared. With that off, the option works as an independent yes/no switch.
    Option1->setAutoExclusive(false);
    Option1->setVisible(c_.outsourcingFlag);

    // Boxes other than the code box pass unchecked. For box 0 this is more than a test: a
    // successful check also sets the pending parent and level.
    card.codingSchemeCheck = [this](int box, const QString& text) { return box != 0 || checkCode(text); };
    connect(TreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { nodeClicked(item); });
    connect(&CzxsGrid, &Grid::click, this, [this] { listClicked(); });
}

void ClassTreeForm::open()
{
    // The tree and the scheme are read before the list, so a class without its parent or a missing
    // scheme row throws before any box is captioned or placed.
    LoadTree();
    LoadCodeScheme();
    load();
    setBoxCaption(0, c_.label + QStringLiteral("编码:"));
    setBoxCaption(1, c_.label + QStringLiteral("名称:"));
    // The scheme line below the name box, at the boxes' left edge.
    if (card.hasBox(1)) {
        const QRect name = card.box(1)->geometry();
        auto* caption = cardArea->findChild<QLabel*>(QStringLiteral("Label1"));
        caption->adjustSize();
        const int top = name.bottom() + 10;
        caption->move(name.left() - caption->width() - 4, top);
        Lbl_codescheme->setGeometry(name.left(), top, std::max(name.width(), 180), caption->height());
        // The card area only ever grows here. With the name box ending at 100 and a caption 20
        // high, the line starts at 110 and the area needs at least 138.
        cardArea->setMinimumHeight(std::max(cardArea->minimumHeight(), top + caption->height() + 8));
    }
    // The outsourcing option beside the code box.
    if (card.hasBox(0)) {
        const QRect code = card.box(0)->geometry();
        Option1->adjustSize();
        // Centred on the code box: a box 24 high and an option 18 high put the option 3 pixels
        // below the box's top.
        Option1->move(code.right() + twipsToPixels(300), code.top() + (code.height() - Option1->height()) / 2);
    }
    // The design's Tab order: the name box (4), the code box (5) with the option beside it, the
    // list (9), the tree (11), 保存 (13) and 取消 (14).
    if (card.hasBox(0) && card.hasBox(1))
        setTabOrderWhole({card.box(1), card.box(0), Option1, &CzxsGrid, TreeView, BcCommand, QxCommand});
}

// ------------------------------------------------------------------ tree and scheme

void ClassTreeForm::LoadTree()
{
    CodeTreeTable classes(c_.table, c_.codeColumn, c_.nameColumn);
    classes.orphansUnderRoot = c_.orphansUnderRoot;
    tree_.load(db(), classes);
}

void ClassTreeForm::LoadCodeScheme()
{
    const std::optional<QString> s = ReadCodeScheme(db(), c_.codeSchemeIndex.trimmed());
    // Without the scheme no new code could be checked, so opening stops here instead of going on
    // with an empty one.
    if (!s)
        throw DbError(DbError::Other, QStringLiteral("Gy_CodeScheme has no row \"%1\"").arg(c_.codeSchemeIndex));
    scheme_ = *s;
    Lbl_codescheme->setText(schemeStars(scheme_));
}

void ClassTreeForm::nodeClicked(QTreeWidgetItem* item)
{
    // Node keys are "T" plus the code, so "T0101" gives "0101". The root's key is just "T" and
    // leaves nothing, which makes a click on it do nothing.
    const QString code = CodeTree::key(item).mid(1).trimmed();
    if (code.isEmpty())
        return;
    const int row = findCodeRow(code);
    if (row < 0)
        return;
    CzxsGrid.select(row, 0);
    CzxsGrid.setTopRow(row);
}

void ClassTreeForm::listClicked()
{
    const QString code = currentCode();
    if (code.isEmpty())
        return;
    // Setting the current item does not emit itemClicked, so this does not come back through
    // nodeClicked(). A class with no node yet leaves the tree's selection alone.
    if (QTreeWidgetItem* n = tree_.codeNode(code))
        TreeView->setCurrentItem(n);
    TreeView->setFocus();
}

void ClassTreeForm::runKey(const QString& key)
{
    // This key reloads the list and the tree together, so that both show the same state of the
    // table; the other keys go to the base form.
    if (key == QLatin1String("sx")) {
        LoadList();
        LoadTree();
    } else {
        MasterDataForm::runKey(key);
    }
}

void ClassTreeForm::CancelEdit()
{
    MasterDataForm::CancelEdit();
    // Undoes the lock that fillCardFromRecord() may have put on the option for an outsourcing
    // class.
    if (c_.outsourcingFlag) {
        Option1->setEnabled(true);
        Option1->setChecked(false);
    }
}

void ClassTreeForm::prepareCard(int mode)
{
    // Only an add starts with a cleared, enabled option; for other modes the state set from the
    // record must stay.
    if (mode == Add && c_.outsourcingFlag) {
        Option1->setChecked(false);
        Option1->setEnabled(true);
    }
}

void ClassTreeForm::fillCardFromRecord(const Row& record)
{
    MasterDataForm::fillCardFromRecord(record);
    if (!c_.outsourcingFlag)
        return;
    // An outsourcing class stays one.
    const bool outsourcing = !record.isNull("ifWX") && record.string("ifWX").trimmed() == kYes;
    Option1->setChecked(outsourcing);
    // A stored "是" shows the option checked and locked; "否" or null shows it unchecked and free to
    // be set.
    Option1->setEnabled(!outsourcing);
}

// ------------------------------------------------------------------ save

bool ClassTreeForm::checkCode(const QString& text)
{
    const CodeCheck c = checkListedCode(text, scheme_, true);
    if (!c.ok) {
        if (c.noParent)
            pendingParent_.clear();
        return false;
    }
    // Kept for the rest of the save. With two digits per level, "0102" gives parent "01" and level
    // 2, while "01" gives an empty parent and level 1.
    pendingParent_ = c.parent;
    pendingLevel_ = c.level;
    return true;
}

bool ClassTreeForm::fixedCode(const QString& code) const { return c_.fixedCodes.contains(code.trimmed()); }

bool ClassTreeForm::checkOwnControls()
{
    const QString code = card.text(0).trimmed();
    // A fixed class is refused by the code in the card, before anything is written.
    if (editMode() == Modify) {
        if (fixedCode(code)) {
            message(c_.fixedModifyMessage, 1);
            return false;
        }
        return true;
    }
    // The code is checked only where the layout gives box 0 check rule 3; without it an
    // added class keeps the level and parent of the last check (level 0, no parent).
    return true;
}

void ClassTreeForm::writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values)
{
    MasterDataForm::writtenValues(adding, values);
    // Parent and level are written only for a new class; a change leaves the class where it stands
    // in the hierarchy.
    if (adding)
        values += newClassColumns(pendingParent_, pendingLevel_);
    if (c_.outsourcingFlag)
        values.append({QStringLiteral("ifWX"), Option1->isChecked() ? kYes : kNo});
}

void ClassTreeForm::writeMore(bool adding, const QString& code)
{
    if (adding) {
        // A top-level class has no parent whose end flag would need clearing.
        if (pendingParent_.isEmpty())
            return;
        // The parent has a child now; a parent that another user deleted
        // meanwhile is not there to take it.
        const int changed = markClassBranch(db(), c_.table, c_.codeColumn, pendingParent_);
        // No row changed means the parent is gone. Throwing makes the add fail instead of leaving
        // a class under a parent that does not exist.
        if (changed == 0)
            throw DbError(DbError::Other, noParentText());
        return;
    }
    // The node takes the new name. A class another user added after the tree
    // was built has no node yet: the tree is read again (with this change).
    if (QTreeWidgetItem* n = tree_.codeNode(code))
        n->setText(0, CodeTree::nodeText(code, card.text(1)));
    else
        LoadTree();
}

void ClassTreeForm::afterAdd(const QString& code)
{
    // Level 1 or no parent means the root. Otherwise the lookup may return null, which is handled
    // below by reading the tree again.
    QTreeWidgetItem* parent =
        pendingLevel_ <= 1 || pendingParent_.isEmpty() ? tree_.root() : tree_.codeNode(pendingParent_);
    QTreeWidgetItem* n = nullptr;
    if (parent) {
        n = tree_.addNode(parent, code, card.text(1), QStringLiteral("C"));
    } else {
        // The parent came from another user after the tree was built: the
        // tree is read again and holds both.
        LoadTree();
        n = tree_.codeNode(code);
    }
    if (n) {
        // Opens every ancestor up to the root, so the new node is visible before it is selected
        // and scrolled to.
        for (QTreeWidgetItem* p = n->parent(); p; p = p->parent())
            p->setExpanded(true);
        TreeView->setCurrentItem(n);
        TreeView->scrollToItem(n);
    }
    // Reset only now, because the choice of the parent node above still needed both values.
    pendingParent_.clear();
    pendingLevel_ = 0;
    LoadList();
    showSaved(code);
}

// ------------------------------------------------------------------ delete

bool ClassTreeForm::mayDelete(const QString& code)
{
    // The tests run from children to fixed codes to the library's guards, and the first that
    // applies shows its message and ends the check.
    if (classHasChildren(db(), c_.table, code)) {
        message(QStringLiteral("该项有下级,不能删除!"), 1);
        return false;
    }
    if (fixedCode(code)) {
        message(c_.fixedDeleteMessage, 1);
        return false;
    }
    // The name comes from the list's current row, not from the card, so guards that search by name
    // rely on that row being the class to delete.
    const QString name = CzxsGrid.textMatrix(CzxsGrid.row(), CzxsGrid.findColumn(QStringLiteral("002"))).trimmed();
    for (const ClassTreeSettings::DeleteGuard& g : c_.deleteGuards)
        if (probesFind(db(), {g.sql}, g.byName ? name : code)) {
            message(g.message, 1);
            return false;
        }
    return true;
}

void ClassTreeForm::deleteMore(const QString& code)
{
    // A child added meanwhile by another user keeps its parent.
    if (classHasChildren(db(), c_.table, code))
        throw DbError(DbError::ForeignKeyViolation, QStringLiteral("the class has children"));
    // The parent by the scheme becomes a leaf again with its last child.
    const CodeCheck level = PlaceOfCode(code, scheme_);
    // The parent is worked out from the code, not read from ParentCode. After "0102" goes, "01"
    // becomes a leaf if no other child remains; deleting "01" itself touches no parent. The test
    // relies on the deleted row being gone already, or it would still count as a child.
    if (level.ok && level.level > 1 && !classHasChildren(db(), c_.table, level.parent))
        markClassLeaf(db(), c_.table, c_.codeColumn, level.parent);
    LoadTree();
}

// Only the list is left to refresh, since deleteMore() has already rebuilt the tree.
void ClassTreeForm::afterDelete(const QString&) { LoadList(); }

}   // namespace qorv
