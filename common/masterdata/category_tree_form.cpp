/*
 * Runs a master data window for classes with hierarchical codes, shown as a tree beside the list
 * and card of MasterDataForm. The tree is built from the database and finds its nodes by the key
 * "T" plus code, which links tree clicks to list rows and back. Checking a typed code leaves its
 * parent and level in members that the write hooks and afterAdd then use, so the check has to come
 * before saving. Adding and deleting also maintain the parent's EndFlag, 1 for a class without
 * children and 0 for one with them.
 */
#include "common/masterdata/category_tree_form.h"

#include "common/controls/ftextbox.h"
#include "common/frame/library_frame.h"
#include "common/masterdata/hierarchical_code.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>

namespace qorv {

namespace {

// Both texts are stored as they stand in ifWX, and fillCardFromRecord compares against the first,
// so changing one would misread existing records.
const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

// Any key other than the three tested here, such as the "C" given to classes without children,
// gets the file icon.
QIcon pictureIcon(const QString& picture)
{
    QStyle* st = QApplication::style();
    if (picture == QLatin1String("T"))
        return st->standardIcon(QStyle::SP_ComputerIcon);
    if (picture == QLatin1String("O"))
        return st->standardIcon(QStyle::SP_DirOpenIcon);
    if (picture == QLatin1String("Cl"))
        return st->standardIcon(QStyle::SP_DirClosedIcon);
    return st->standardIcon(QStyle::SP_FileIcon);
}

// Table and column names reach the statements as identifiers: only plain
// names from the dispatcher's table are taken.
const QString& identifier(const QString& name)
{
    // The pattern needs at least one character, so an empty setting is refused as well.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw DbError(DbError::Other, QStringLiteral("not a table or column name: \"%1\"").arg(name));
    return name;
}

} // namespace

// ------------------------------------------------------------------ tree

void CategoryTree::clear(const QString& rootText)
{
    // Clearing the view deletes its items, so the node map has to be emptied with it or it would
    // keep dangling pointers.
    view_->clear();
    nodes_.clear();
    auto* r = new QTreeWidgetItem(view_, {rootText});
    r->setData(0, Qt::UserRole, QStringLiteral("T"));
    setPicture(r, QStringLiteral("T"));
    nodes_.insert(QStringLiteral("T"), r);
}

// Both parts are trimmed: code "01 " and name " Steel" give "(01)Steel".
QString CategoryTree::nodeText(const QString& code, const QString& name)
{
    return QLatin1Char('(') + code.trimmed() + QLatin1Char(')') + name.trimmed();
}

QTreeWidgetItem* CategoryTree::addNode(QTreeWidgetItem* parent, const QString& code, const QString& name,
                                       const QString& picture)
{
    auto* n = new QTreeWidgetItem(parent, {nodeText(code, name)});
    // The key uses the trimmed code, so lookups have to trim theirs too. The leading "T" alone is
    // the root's key, which no class with a code can collide with.
    const QString key = QLatin1Char('T') + code.trimmed();
    n->setData(0, Qt::UserRole, key);
    setPicture(n, picture);
    nodes_.insert(key, n);
    return n;
}

void CategoryTree::setPicture(QTreeWidgetItem* item, const QString& picture)
{
    // The key is kept next to the icon because picture() could not tell from an icon which one was
    // set.
    item->setData(0, PictureRole, picture);
    item->setIcon(0, pictureIcon(picture));
}

QString CategoryTree::picture(QTreeWidgetItem* item)
{
    return item ? item->data(0, PictureRole).toString() : QString();
}

// The handlers capture just the view and use it as their context, so they do not depend on a
// CategoryTree object and end with the view. The root is left out and keeps its own picture when
// opened or closed.
void CategoryTree::keepPictures(QTreeWidget* view)
{
    QObject::connect(view, &QTreeWidget::itemExpanded, view, [view](QTreeWidgetItem* i) {
        if (i != view->topLevelItem(0))
            setPicture(i, QStringLiteral("O"));
    });
    QObject::connect(view, &QTreeWidget::itemCollapsed, view, [view](QTreeWidgetItem* i) {
        if (i != view->topLevelItem(0))
            setPicture(i, QStringLiteral("Cl"));
    });
}

// ------------------------------------------------------------------ window

MasterDataSettings CategoryTreeForm::masterSettings(const CategoryTreeSettings& c)
{
    // The three names are checked before any SQL is put together from them; a bad one throws while
    // the base class is still waiting for its settings, so no window comes up.
    const QString table = identifier(c.str_TableName);
    const QString code = identifier(c.str_SortCode);
    const QString name = identifier(c.str_SortName);
    MasterDataSettings s;
    s.formKey = c.GridCode;
    s.gridCode = c.GridCode;
    s.textGroupCode = c.TextGroupCode;
    s.reportCode = c.reportCode.isEmpty() ? c.GridCode : c.reportCode;
    s.reportTitle = c.ReportTitle;
    s.editRightKey = c.Str_RightEdit;
    s.lastTabIndex = 2;
    s.table = table;
    s.codeColumn = code;
    s.nameColumn = name;
    s.listSql = QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, code);
    s.recordSql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, code);
    s.listColumns = {{"001", code}, {"002", name}, {"003", "CodeLevel"}, {"004", "EndFlag"}};
    if (c.outsourcingFlag)
        s.listColumns.append({QStringLiteral("005"), QStringLiteral("ifWX")});
    // Box 0 is the code and box 1 the name. The code check, the node texts and CancelEdit rely on
    // these numbers.
    s.cardFields = {{0, code}, {1, name}};
    s.codeMessage = c.str_Label + QStringLiteral("编码重复!");
    s.nameMessage = c.str_Label + QStringLiteral("名称重复!");
    s.inUseMessage = QStringLiteral("该") + c.str_Label + QStringLiteral("已被使用,不能删除!");
    s.deleteErrorMessage = QStringLiteral("系统出现异常,该") + c.str_Label + QStringLiteral("不能被删除!");
    s.inUseQueries = c.inUseQueries;
    return s;
}

// The base class is initialised first, so masterSettings reads the settings before c_ takes them
// over by move.
CategoryTreeForm::CategoryTreeForm(LibraryFrame& frame, CategoryTreeSettings settings, QWidget* parent)
    : MasterDataForm(frame, masterSettings(settings), parent), c_(std::move(settings))
{
    setWindowTitle(c_.ReportTitle);
    listFrame->setTitle(c_.str_Label);
    // The classes are listed whole; there is no stepping through a card.
    for (const char* k : {"first", "prev", "next", "last"})
        key(QString::fromLatin1(k))->setVisible(false);

    TreeView = new QTreeWidget(body);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    body->insertWidget(0, TreeView);
    body->setSizes({twipsToPixels(2535), twipsToPixels(7695)});
    tree_ = CategoryTree(TreeView);
    CategoryTree::keepPictures(TreeView);

    auto place = [](QWidget* w, int left, int top, int width) {
        w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(300));
    };
    auto* label1 = new QLabel(QStringLiteral("编码方案:"), cardArea);
    label1->setObjectName(QStringLiteral("Label1"));
    place(label1, 120, 1050, 900);
    label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Lbl_codescheme = new QLabel(cardArea);
    Lbl_codescheme->setObjectName(QStringLiteral("Lbl_codescheme"));
    place(Lbl_codescheme, 1080, 1050, 2730);
    Option1 = new QRadioButton(QStringLiteral("是否外协分类"), cardArea);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setAutoExclusive(false);
    place(Option1, 4700, 210, 1800);
    Option1->setVisible(c_.outsourcingFlag);

    // Boxes other than the code box pass unchecked.
    card.codingSchemeCheck = [this](int box, const QString& text) { return box != 0 || checkCode(text); };
    // Tree and list follow each other without a loop, since setCurrentItem in the list's handler
    // does not emit itemClicked.
    connect(TreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { selectRowOfNode(item); });
    connect(&CzxsGrid, &Grid::click, this, [this] {
        const QString code = currentCode();
        if (code.isEmpty())
            return;
        if (QTreeWidgetItem* n = tree_.node(QLatin1Char('T') + code))
            TreeView->setCurrentItem(n);
        TreeView->setFocus();
    });

    // ShowCodeScheme throws when the scheme row is missing, which ends construction before the
    // list is loaded.
    BuildCategoryTree();
    ShowCodeScheme();
    load();
    // The scheme lines up under the code box, the option beside it.
    if (card.hasBox(0)) {
        const QRect box = card.box(0)->geometry();
        Lbl_codescheme->move(box.left(), Lbl_codescheme->y());
        label1->move(box.left() - label1->width() - twipsToPixels(60), label1->y());
        Option1->move(box.right() + twipsToPixels(300), Option1->y());
    }
}

void CategoryTreeForm::ShowCodeScheme()
{
    const std::optional<QString> s = ReadCodeScheme(db(), c_.CodSchemeIndex.trimmed());
    if (!s)
        throw DbError(DbError::Other, QStringLiteral("Gy_CodeScheme has no row \"%1\"").arg(c_.CodSchemeIndex));
    // The raw scheme is kept for checkCode and deleteMore; the stars are for display.
    scheme_ = *s;
    Lbl_codescheme->setText(schemeStars(scheme_));
}

// Rows come in code order, so a parent such as "01" is in the tree before its child "0101" looks
// for it. A parent read after its child would not be found, and the child would land under the
// root.
void CategoryTreeForm::BuildCategoryTree()
{
    const QString& table = settings().table;
    const QString& code = settings().codeColumn;
    const QString& name = settings().nameColumn;
    tree_.clear(c_.str_Label);
    // Child counts come with the rows, counted by the database.
    const RecordSet rs = db().query(QStringLiteral("SELECT a.%2 AS Code, a.%3 AS Name, a.ParentCode, "
                                                   "(SELECT COUNT(*) FROM %1 c WHERE c.ParentCode = a.%2) AS mj "
                                                   "FROM %1 a ORDER BY a.%2")
                                        .arg(table, code, name));
    for (const Row r : rs) {
        const QString parentCode = r.isNull("ParentCode") ? QString() : r.string("ParentCode").trimmed();
        // A class whose parent names no class hangs under the root.
        QTreeWidgetItem* parent = parentCode.isEmpty() ? nullptr : tree_.node(QLatin1Char('T') + parentCode);
        if (!parent)
            parent = tree_.root();
        // A class with no children gets the leaf picture, one with children the closed folder.
        tree_.addNode(parent, r.string("Code"), r.isNull("Name") ? QString() : r.string("Name"),
                      r.toInt("mj") < 1 ? QStringLiteral("C") : QStringLiteral("Cl"));
    }
    tree_.root()->setExpanded(true);
    CategoryTree::setPicture(tree_.root(), QStringLiteral("T"));
}

void CategoryTreeForm::selectRowOfNode(QTreeWidgetItem* item)
{
    // Dropping the first character turns "T0102" into "0102". The root's key leaves nothing, so a
    // click on it selects no row.
    const QString code = item->data(0, Qt::UserRole).toString().mid(1).trimmed();
    if (code.isEmpty())
        return;
    const int row = findCodeRow(code);
    if (row < 0)
        return;
    // A negative result from findColumn falls back to column 0.
    CzxsGrid.select(row, std::max(0, CzxsGrid.findColumn(QStringLiteral("001"))));
    CzxsGrid.setTopRow(row);
}

RecordSet CategoryTreeForm::listRecords()
{
    return db().query(settings().listSql);
}

bool CategoryTreeForm::checkCode(const QString& text)
{
    // The parent is looked up among the rows of the list, not in the database.
    const CodeCheck c = CheckHierarchicalCode(text, scheme_, [this](const QString& p) { return findCodeRow(p) >= 0; });
    if (!c.ok) {
        if (c.message == noParentText())
            newParentCode_.clear();
        message(c.message, 1);
        if (card.hasBox(0) && card.box(0)->Enabled())
            card.box(0)->textField()->setFocus();
        return false;
    }
    // Kept for writtenValues, writeMore and afterAdd, which do not work out the parent or level
    // again.
    newParentCode_ = c.parent;
    newCodeLevel_ = c.level;
    return true;
}

void CategoryTreeForm::prepareCard(int mode)
{
    if (mode == Add && c_.outsourcingFlag) {
        Option1->setChecked(false);
        Option1->setEnabled(true);
    }
}

void CategoryTreeForm::fillCardFromRecord(const Row& record)
{
    MasterDataForm::fillCardFromRecord(record);
    if (!c_.outsourcingFlag)
        return;
    // An outsourcing class stays one.
    const bool outsourcing = !record.isNull("ifWX") && record.string("ifWX").trimmed() == kYes;
    // A stored yes locks the option, while a null or any other text leaves it free to be set.
    Option1->setChecked(outsourcing);
    Option1->setEnabled(!outsourcing);
}

void CategoryTreeForm::writtenValues(bool adding, QVector<QPair<QString, QVariant>>& values)
{
    if (adding) {
        values.append({QStringLiteral("ParentCode"), newParentCode_});
        values.append({QStringLiteral("CodeLevel"), newCodeLevel_});
        // A new class starts as a leaf; writeMore clears the flag of its parent.
        values.append({QStringLiteral("EndFlag"), 1});
    }
    if (c_.outsourcingFlag)
        values.append({QStringLiteral("ifWX"), Option1->isChecked() ? kYes : kNo});
}

void CategoryTreeForm::writeMore(bool adding, const QString& code)
{
    if (adding) {
        // The parent has a child now.
        if (!newParentCode_.isEmpty())
            db().exec(QStringLiteral("UPDATE %1 SET EndFlag = 0 WHERE %2 = ?").arg(settings().table, settings().codeColumn),
                      {newParentCode_});
        return;
    }
    // The node of the list's row takes the new name, inside the transaction.
    QTreeWidgetItem* n = tree_.node(QLatin1Char('T') + currentCode());
    // Throwing here comes before the node's text is touched, so the tree still shows the old name.
    if (!n)
        throw DbError(DbError::Other, QStringLiteral("no tree node for %1").arg(code));
    n->setText(0, CategoryTree::nodeText(code, card.text(1)));
}

void CategoryTreeForm::afterAdd(const QString& code)
{
    QTreeWidgetItem* parent = newCodeLevel_ == 1 || newParentCode_.isEmpty()
                                  ? tree_.root()
                                  : tree_.node(QLatin1Char('T') + newParentCode_);
    // A parent another user added after the tree was built: the tree is built anew.
    if (!parent) {
        // The rebuild deletes the old items, so the parent is looked up afresh afterwards.
        BuildCategoryTree();
        parent = tree_.node(QLatin1Char('T') + newParentCode_);
    }
    // A rebuilt tree may already hold the new class, and this test keeps it from being added
    // twice.
    if (parent && !tree_.node(QLatin1Char('T') + code)) {
        QTreeWidgetItem* n = tree_.addNode(parent, code, card.text(1), QStringLiteral("C"));
        for (QTreeWidgetItem* p = parent; p; p = p->parent())
            p->setExpanded(true);
        TreeView->scrollToItem(n);
    }
    // Reset so that the next class does not inherit this one's parent and level.
    newParentCode_.clear();
    newCodeLevel_ = 0;
    LoadList();
    showSaved(code);
}

void CategoryTreeForm::CancelEdit()
{
    // hasBox guards each index, so gaps in the numbering and the one extra step of the loop do no
    // harm.
    for (int i = 0; i <= card.boxCount(); ++i)
        if (card.hasBox(i))
            card.box(i)->setText(QString());
    SetBrowseMode();
    if (card.hasBox(0))
        card.box(0)->setEnabled(true);
    if (c_.outsourcingFlag) {
        // Undoes the lock that fillCardFromRecord puts on an outsourcing class.
        Option1->setEnabled(true);
        Option1->setChecked(false);
    }
}

// Asks the database rather than the tree, so children added by other users since it was built
// count too.
bool CategoryTreeForm::mayDelete(const QString& code)
{
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE ParentCode = ?").arg(settings().table);
    if (db().query(sql, {code}, 1).isEmpty())
        return true;
    message(QStringLiteral("该项有下级,不能删除!"), 1);
    return false;
}

void CategoryTreeForm::deleteMore(const QString& code)
{
    const QString& table = settings().table;
    // A child added meanwhile by another user keeps its parent.
    if (!db().query(QStringLiteral("SELECT 1 FROM %1 WHERE ParentCode = ?").arg(table), {code}, 1).isEmpty())
        throw DbError(DbError::ForeignKeyViolation, QStringLiteral("the class has children"));
    // The parent is a leaf again without its last child.
    const QVector<int> levels = schemeLevels(scheme_);
    // Finds the level at which the code ends. With levels 2, 2, 3 the code "0102003" has 7
    // characters and matches at the third, so its parent is the first 7 - 3 = 4, "0102". A length
    // that fits no level leaves the flags alone.
    int total = 0;
    for (int i = 0; i < levels.size(); ++i) {
        total += levels[i];
        if (total != code.size())
            continue;
        // A first-level code has no parent to update.
        if (i > 0) {
            const QString parent = code.left(total - levels[i]);
            // The test sees no children only if the deleted row is already gone, so this has to
            // run after the delete.
            if (db().query(QStringLiteral("SELECT 1 FROM %1 WHERE ParentCode = ?").arg(table), {parent}, 1).isEmpty())
                db().exec(QStringLiteral("UPDATE %1 SET EndFlag = 1 WHERE %2 = ?").arg(table, settings().codeColumn),
                          {parent});
        }
        break;
    }
    // The new tree has just its root open; branches the user had expanded are closed again.
    BuildCategoryTree();
}

void CategoryTreeForm::runKey(const QString& k)
{
    // Reloads list and tree together, since clicks in one look up codes in the other.
    if (k == QLatin1String("sx")) {
        LoadList();
        BuildCategoryTree();
        return;
    }
    MasterDataForm::runKey(k);
}

} // namespace qorv
