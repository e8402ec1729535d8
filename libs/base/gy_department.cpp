/*
 * Edits the departments in a window with a tree beside the list and card, and allots them to
 * sections in a second dialog. In Gy_Department a click on a tree node filters the list by that
 * node's code, and a click in the list selects the node; adding, changing and deleting run in
 * MasterDataForm, whose overridden steps add the code's parent and level and keep the tree in
 * step. Gy_DeptAllot ticks departments for one section at a time and stores the ticks in that
 * section's flag column. Both trees carry the department code in the node's user data behind one
 * leading letter.
 */
#include "libs/base/gy_department.h"

#include "common/documents/basedata/base_card_columns.h"
#include "common/forms/controls/splitter_limits.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/plain_save_answer.h"
#include "common/forms/lookup/combo_list.h"
#include "common/documents/accountset/hierarchical_code.h"
#include "common/forms/masterdata/base_data_settings.h"
#include "libs/base/code_schemes.h"
#include "libs/base/department/department_store.h"
#include "common/forms/controls/tool_keys.h"
#include "platform/compat/twips.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "platform/db/record_set.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qorv::rootvale {

namespace {

// The tree's width when the window opens, in pixels.
constexpr int kTreeWidth = 220;

// Flag columns by the position of the section in the allotment dialog's combo, so the order here
// must match that list: index 2 reads and writes CgFlag. Entries beyond the sixth have no column,
// and Add_Tree() and save() return without doing anything for them.
const char* const kSectionFlags[] = {"CwzzFlag", "RsPmFlag", "CgFlag", "XsFlag", "KfFlag", "DevFlag"};

MasterDataSettings departmentSettings()
{
    MasterDataSettings s = baseDataSettings(
        {"Gy_Department", "部 门 设 置", "Gy_Department_Edit"},
        {"部门编码重复!", "部门名称重复!", "此部门已被使用,不能删除!", "系统出现异常,此部门不能被删除!"});
    s.lastTabIndex = 12;
    // The list shows the departments under the tree's chosen node (listRecords).
    s.useTable(QStringLiteral("Gy_Department"), QStringLiteral("DeptCode"), QStringLiteral("DeptName"));
    s.listColumns = {{"001", "DeptCode"},  {"002", "DeptName"},  {"003", "CodeLevel"}, {"004", "DeptProp"},
                     {"005", "Principal"}, {"006", "Telephone"}, {"007", "CwzzFlag"},  {"008", "RsPmFlag"},
                     {"009", "CgFlag"},    {"010", "XsFlag"},    {"011", "KfFlag"},    {"012", "DevFlag"}};
    s.cardFields = {{0, "DeptCode"}, {1, "DeptName"}, {2, "Principal"}, {3, "Telephone"}};
    // The tables of the template that name a department.
    s.inUseQueries = {QStringLiteral("SELECT 1 FROM Gy_Person WHERE DeptCode = ?"),
                      QStringLiteral("SELECT 1 FROM Gy_Customer WHERE DeptCode = ?")};
    return s;
}

}   // namespace

// ------------------------------------------------------------------ window

Gy_Department::Gy_Department(LibraryFrame& frame, QWidget* parent)
    : MasterDataForm(frame, departmentSettings(), parent), tree_(nullptr, QStringLiteral("部门"))
{
    setWindowTitle(QStringLiteral("部门设置"));
    listFrame->setTitle(QStringLiteral("部门列表"));
    addKey(QStringLiteral("fp"), QStringLiteral("分配"), QStringLiteral("分配部门"), QStringLiteral("bz"));
    ownKeys_ << QStringLiteral("fp");

    TreeView = new QTreeWidget(body);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    body->insertWidget(0, TreeView);
    // The window keeps at least 10000 by 7000 twips; the tree at least 2000 twips and the list
    // at least 5000 twips of the window's width.
    setMinimumSize(twipsToPixels(10000), twipsToPixels(7000));
    keepSplitterWithin(*body, twipsToPixels(2000), twipsToPixels(5000));
    // tree_ was constructed with a null widget, because TreeView is created only in this body;
    // from here on it works on the real one.
    tree_ = DepartmentTree(TreeView, QStringLiteral("部门"));
    CodeTree::followExpansion(TreeView);

    // The property combo and the scheme below the boxes.
    placeOnCard(new QLabel(QStringLiteral("部门属性:"), cardArea), 120, 1140, 900);
    Combo1 = onCard(new QComboBox(cardArea), "Combo1", 1080, 1140, 1800);
    placeOnCard(new QLabel(QStringLiteral("编码方案:"), cardArea), 3120, 1140, 900);
    Lbl_codescheme = new QLabel(cardArea);
    placeOnCard(Lbl_codescheme, 4080, 1140, 2400);

    card.codingSchemeCheck = [this](int box, const QString& text) { return box != 0 || checkCode(text); };
    connect(TreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Node keys are a letter and the code, so "T0102" gives the prefix "0102" for LoadList().
        guarded([this, item] { LoadList(item->data(0, Qt::UserRole).toString().mid(1).trimmed()); });
    });
    connect(&CzxsGrid, &Grid::click, this, [this] {
        const QString code = currentCode();
        if (code.isEmpty())
            return;
        // setCurrentItem() does not raise itemClicked, so marking the node leaves the list as it
        // is and does not filter it down to the chosen row.
        if (QTreeWidgetItem* n = tree_.node(QLatin1Char('T') + code))
            TreeView->setCurrentItem(n);
    });

    fillComboList(db(), Combo1, QStringLiteral("DeptProp"), QStringLiteral("0"), 0);
    Add_Tree();
    Text_CodScheme();
    load();
}

// Every opening starts the splitter at its first place, once the window has its width: sizes
// set before that are spread over the panes anew, and a tree taking half the window cut the
// card's right-hand boxes.
void Gy_Department::showEvent(QShowEvent* e)
{
    MasterDataForm::showEvent(e);
    // The tree gets 220 pixels where the limits permit, and the list the rest less the handle: a
    // body of 1000 with a handle of 5 gives 220 and 775.
    const int tree = splitterWithin(kTreeWidth, body->width(), twipsToPixels(2000), twipsToPixels(5000));
    body->setSizes({tree, body->width() - body->handleWidth() - tree});
}

void Gy_Department::Text_CodScheme()
{
    scheme_ = RequireCodeScheme(db(), QStringLiteral("Gy_Depar"));
    Lbl_codescheme->setText(schemeStars(scheme_));
}

void Gy_Department::Add_Tree()
{
    tree_.load(db(),
               CodeTreeTable(QStringLiteral("Gy_Department"), QStringLiteral("DeptCode"), QStringLiteral("DeptName")));
}

void Gy_Department::LoadList(const QString& prefix)
{
    // listRecords() takes no argument, so the chosen node's code reaches it through prefix_, which
    // must be set before the base reloads.
    prefix_ = prefix;
    MasterDataForm::LoadList();
}

RecordSet Gy_Department::listRecords() { return departmentsUnder(db(), prefix_); }

bool Gy_Department::checkCode(const QString& text)
{
    // Besides the answer, the check leaves the parent code and level that writtenValues() and
    // afterAdd() use later, so it has to run before a new department is written.
    const CodeCheck c = checkListedCode(text, scheme_);
    newParentCode_ = c.parent;
    if (!c.ok)
        return false;
    newCodeLevel_ = c.level;
    return true;
}

void Gy_Department::fillCardFromRecord(const Row& record)
{
    MasterDataForm::fillCardFromRecord(record);
    // DeptProp is not among the card fields, so the base does not fill it; the first combo entry
    // equal to the trimmed value is selected.
    const QString prop = record.string("DeptProp").trimmed();
    for (int i = 0; i < Combo1->count(); ++i)
        if (Combo1->itemText(i) == prop) {
            Combo1->setCurrentIndex(i);
            break;
        }
}

void Gy_Department::writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values)
{
    MasterDataForm::writtenValues(adding, values);
    values += basedata::departmentCardColumns(Combo1->currentText(), adding, newParentCode_, newCodeLevel_);
}

void Gy_Department::writeMore(bool adding, const QString& code)
{
    if (adding)
        return;
    // The node of the list's row takes the new name, inside the transaction.
    QTreeWidgetItem* n = tree_.node(QLatin1Char('T') + currentCode());
    // Throwing here, within the save, keeps a change from being completed while the tree still
    // shows the old name.
    if (!n)
        throw DbError(DbError::Other, QStringLiteral("no tree node for department %1").arg(code));
    n->setText(0, DepartmentTree::nodeText(card.text(0), card.text(1)));
}

void Gy_Department::afterAdd(const QString& code)
{
    // A level 1 code hangs under the root, a deeper one under its parent: parent 01 at level 2
    // looks for node T01. If that node is not in the tree, no node is added and the list is still
    // reloaded.
    QTreeWidgetItem* parent =
        newCodeLevel_ == 1 || newParentCode_.isEmpty() ? tree_.root() : tree_.node(QLatin1Char('T') + newParentCode_);
    if (parent) {
        QTreeWidgetItem* n = tree_.addNode(parent, code, card.text(1), QStringLiteral("C"));
        TreeView->scrollToItem(n);
        for (QTreeWidgetItem* p = parent; p; p = p->parent())
            p->setExpanded(true);
    }
    newParentCode_.clear();
    newCodeLevel_ = 0;
    // The empty prefix lifts the filter first, because the node chosen before may lie outside the
    // new code's branch, and the new record must not be filtered out when showSaved() runs.
    LoadList(QString());
    showSaved(code);
}

void Gy_Department::CancelEdit()
{
    emptyCardAsTyped();
    SetBrowseMode();
}

bool Gy_Department::mayDelete(const QString& code)
{
    if (!departmentHasChildren(db(), code))
        return true;
    message(QStringLiteral("该项有下级,不能删除!"), 1);
    return false;
}

void Gy_Department::deleteMore(const QString& code)
{
    // A child added meanwhile by another user keeps its parent.
    if (departmentHasChildren(db(), code))
        throw DbError(DbError::ForeignKeyViolation, QStringLiteral("the department has sub-departments"));
    Add_Tree();
}

void Gy_Department::runKey(const QString& key)
{
    if (key == QLatin1String("fp"))
        allot();
    else
        MasterDataForm::runKey(key);
}

void Gy_Department::allot()
{
    if (!frame().CheckFunctionRight(QStringLiteral("Gy_Department_Allot"), frame().login().OperatorCode, 1, true, true))
        return;
    // Created on first use and kept as a child of this window; the dialog's showEvent() sets it
    // back to the first section at each opening.
    if (!allot_)
        allot_ = new Gy_DeptAllot(frame(), this);
    execModal(*allot_);
    // The list shows the flag columns that the dialog may have saved, so it is read again however
    // the dialog was closed.
    LoadList(QString());
}

// ------------------------------------------------------------------ allocation

Gy_DeptAllot::Gy_DeptAllot(LibraryFrame& frame, QWidget* parent)
    : QDialog(parent), frame_(frame), conn_(frame.sharedConnection()), tree_(nullptr, QStringLiteral("部门"))
{
    setWindowTitle(QStringLiteral("部门分配"));
    auto* top = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    addToolKeys(bar, {kSaveKey.tipped("点击或按F6保存记录"), kRefreshKey, kHelpKey, kCloseKey.named("tc")});
    keys_ = bar->actions();
    top->addWidget(bar);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("系统名称:"), this));
    Combo1 = new QComboBox(this);
    row->addWidget(Combo1, 1);
    top->addLayout(row);
    TreeView = new QTreeWidget(this);
    TreeView->setHeaderHidden(true);
    top->addWidget(TreeView, 1);
    tree_ = DepartmentTree(TreeView, QStringLiteral("部门"));
    CodeTree::followExpansion(TreeView);
    resize(420, 520);

    fillComboList(*conn_, Combo1, QStringLiteral("Gy_DeptAllot"), QString(), 0);
    Combo1->setCurrentIndex(-1);
    // activated comes only from a choice by the user, not from setCurrentIndex(), so showEvent()
    // has to call Add_Tree() itself.
    connect(Combo1, &QComboBox::activated, this, [this](int) { Add_Tree(); });
    connect(key(QStringLiteral("bc")), &QAction::triggered, this, [this] { save(); });
    connect(key(QStringLiteral("sx")), &QAction::triggered, this, [this] { Add_Tree(); });
    connect(key(QStringLiteral("bz")), &QAction::triggered, this, [this] { frame_.PressF1(); });
    connect(key(QStringLiteral("tc")), &QAction::triggered, this, [this] { close(); });
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(f6, &QShortcut::activated, this, [this] { save(); });
    addKeyShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_X), key(QStringLiteral("tc")), [this] { close(); });
    connect(TreeView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int) { checkChanged(i); });
}

QAction* Gy_DeptAllot::key(const QString& name) const
{
    for (QAction* a : keys_)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void Gy_DeptAllot::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (Combo1->count() > 0) {
        Combo1->setCurrentIndex(0);
        Add_Tree();
    }
}

void Gy_DeptAllot::Add_Tree()
{
    const int section = Combo1->currentIndex();
    if (section < 0 || section >= int(std::size(kSectionFlags)))
        return;
    // Setting check states raises itemChanged; without this flag checkChanged() would take the
    // loading for clicks and spread ticks through the tree.
    applying_ = true;
    // Every department ticked as the section's flag says, under the ticked root.
    CodeTreeTable departments(QStringLiteral("Gy_Department"), QStringLiteral("DeptCode"), QStringLiteral("DeptName"));
    // The section's flag column is read along with code and name and comes back as Extra, which
    // sets each node's tick.
    departments.extraColumn = QString::fromLatin1(kSectionFlags[section]);
    departments.orphansUnderRoot = true;
    departments.childPictures = false;
    tree_.load(*conn_, departments, [](QTreeWidgetItem* n, const Row& r) {
        n->setCheckState(0, r.toInt("Extra") != 0 ? Qt::Checked : Qt::Unchecked);
    });
    tree_.root()->setCheckState(0, Qt::Checked);
    TreeView->expandAll();
    applying_ = false;
}

void Gy_DeptAllot::checkChanged(QTreeWidgetItem* item)
{
    if (applying_)
        return;
    applying_ = true;
    // Ticking works upwards: with 01 and 0102 unticked, ticking 010203 ticks both and stops at the
    // ticked root. Departments below the ticked one stay as they are.
    if (item->checkState(0) == Qt::Checked) {
        // Every unchecked ancestor up to the first checked one.
        for (QTreeWidgetItem* p = item->parent(); p && p->checkState(0) != Qt::Checked; p = p->parent())
            p->setCheckState(0, Qt::Checked);
    } else {
        // Unticking works downwards by code prefix: key T01 also clears T0102 and T010203, while
        // the ancestors keep their ticks.
        const QString key = item->data(0, Qt::UserRole).toString();
        QTreeWidgetItemIterator it(TreeView);
        ++it;   // the root stays
        for (; *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString().startsWith(key))
                (*it)->setCheckState(0, Qt::Unchecked);
    }
    applying_ = false;
}

bool Gy_DeptAllot::save()
{
    const int section = Combo1->currentIndex();
    if (section < 0 || section >= int(std::size(kSectionFlags)))
        return false;
    const QString flag = QString::fromLatin1(kSectionFlags[section]);
    return plainSaveAnswer(frame_, this, [&] {
        QVector<QPair<QString, bool>> departments;
        QTreeWidgetItemIterator it(TreeView);
        // Skips the root, which stands for no department. Each other node is passed on, ticked or
        // not, so a removed tick reaches the store as false; a ticked T0102 becomes the pair 0102
        // and true.
        ++it;
        for (; *it; ++it)
            departments.append({(*it)->data(0, Qt::UserRole).toString().mid(1), (*it)->checkState(0) == Qt::Checked});
        saveSectionFlags(*conn_, flag, departments);
    });
}

}   // namespace qorv::rootvale
