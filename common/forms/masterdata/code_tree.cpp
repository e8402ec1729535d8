/*
 * Fills a tree widget from a table of codes and keeps a map from node key to item, so that a
 * parent or a class can be found without walking the tree. load() starts from a fresh root and
 * hangs each row under a node made earlier, which is why the rows must come with parents first.
 * Each item also carries its key and picture name as data, and the picture follows expanding and
 * collapsing once followExpansion() is connected.
 */
#include "common/forms/masterdata/code_tree.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

namespace qorv {

namespace {

QIcon pictureIcon(const QString& picture)
{
    QStyle* st = QApplication::style();
    if (picture == QLatin1String("T"))
        return st->standardIcon(QStyle::SP_ComputerIcon);
    if (picture == QLatin1String("O") || picture == QLatin1String("p"))
        return st->standardIcon(QStyle::SP_DirOpenIcon);
    if (picture == QLatin1String("Cl"))
        return st->standardIcon(QStyle::SP_DirClosedIcon);
    // Names not matched above, such as the "C" that load() gives to leaves, get the file icon.
    return st->standardIcon(QStyle::SP_FileIcon);
}

}   // namespace

QTreeWidgetItem* CodeTree::root() const { return nodes_.value(QStringLiteral("T")); }

void CodeTree::clear()
{
    // Clearing the view deletes its items, so the map must be emptied with it or it would hold
    // dangling pointers. The root is registered at once, because root() finds it through the map.
    view_->clear();
    nodes_.clear();
    auto* r = new QTreeWidgetItem(view_, {rootText_});
    r->setData(0, KeyRole, QStringLiteral("T"));
    setPicture(r, QStringLiteral("T"));
    nodes_.insert(QStringLiteral("T"), r);
}

QString CodeTree::nodeText(const QString& code, const QString& name)
{
    return QLatin1Char('(') + code.trimmed() + QLatin1Char(')') + name.trimmed();
}

QString CodeTree::key(QTreeWidgetItem* item) { return item ? item->data(0, KeyRole).toString() : QString(); }

QTreeWidgetItem* CodeTree::addNode(QTreeWidgetItem* parent, const QString& code, const QString& name,
                                   const QString& picture)
{
    // The "T" prefix is part of the key: code "01" is stored as "T01" and shown as "(01)name".
    return addKeyedNode(parent, QLatin1Char('T') + code.trimmed(), nodeText(code, name), picture);
}

QTreeWidgetItem* CodeTree::addKeyedNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                                        const QString& picture)
{
    auto* n = new QTreeWidgetItem(parent, {text});
    n->setData(0, KeyRole, key);
    setPicture(n, picture);
    // A second node with the same key stays in the view, but the map then finds only the later
    // one.
    nodes_.insert(key, n);
    return n;
}

void CodeTree::load(Connection& conn, const CodeTreeTable& source,
                    const std::function<void(QTreeWidgetItem*, const Row&)>& each)
{
    clear();
    // Each row with the number of its children, parents before children.
    const RecordSet rs = readCodeTreeRows(conn, source);
    for (const Row r : rs) {
        const QString code = r.string("NodeCode").trimmed();
        const QString parentCode = r.string("ParentCode").trimmed();
        // Only rows already added can be found: "0101" under "01" works if "01" came first. An
        // empty parent code means the top level.
        QTreeWidgetItem* parent = parentCode.isEmpty() ? root() : codeNode(parentCode);
        if (!parent && source.orphansUnderRoot)
            parent = root();
        if (!parent)
            throw DbError(
                DbError::Other,
                QStringLiteral("%1 %2: the parent %3 is not an earlier row").arg(source.table, code, parentCode));
        // The closed folder needs both childPictures and at least one child; otherwise even a
        // class with children gets the leaf picture.
        const bool branch = source.childPictures && r.toInt("Children") > 0;
        QTreeWidgetItem* n =
            addNode(parent, code, r.string("NodeName"), branch ? QStringLiteral("Cl") : QStringLiteral("C"));
        if (each)
            each(n, r);
    }
    root()->setExpanded(true);
    setPicture(root(), QStringLiteral("T"));
}

void CodeTree::setPicture(QTreeWidgetItem* item, const QString& picture)
{
    // The name is stored beside the icon so that picture() can read it back.
    item->setData(0, PictureRole, picture);
    item->setIcon(0, pictureIcon(picture));
}

QString CodeTree::picture(QTreeWidgetItem* item) { return item ? item->data(0, PictureRole).toString() : QString(); }

void CodeTree::followExpansion(QTreeWidget* view, const QString& opened)
{
    // The view is also the context object, so the connection ends with it. The root is looked up
    // when the signal arrives, which keeps the test valid after clear() has made a new one, and it
    // keeps its own picture. Call this once per view, as a second call would add a second pair of
    // handlers.
    QObject::connect(view, &QTreeWidget::itemExpanded, view, [view, opened](QTreeWidgetItem* i) {
        if (i != view->topLevelItem(0))
            setPicture(i, opened);
    });
    QObject::connect(view, &QTreeWidget::itemCollapsed, view, [view](QTreeWidgetItem* i) {
        if (i != view->topLevelItem(0))
            setPicture(i, QStringLiteral("Cl"));
    });
}

}   // namespace qorv
