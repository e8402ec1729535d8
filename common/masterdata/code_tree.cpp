/*
 * Keeps a tree widget and a hash of its nodes in step, so that a node can be found by key: "T" for
 * the root, "T" + code for the others. clear() has to run first, as it makes the root; addNode()
 * then adds nodes, parents before children. Each node carries its key and picture name as item
 * data.
 */
#include "common/masterdata/code_tree.h"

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
    if (picture == QLatin1String("O"))
        return st->standardIcon(QStyle::SP_DirOpenIcon);
    if (picture == QLatin1String("Cl"))
        return st->standardIcon(QStyle::SP_DirClosedIcon);
    // Any other name, "C" included, falls to the plain file icon.
    return st->standardIcon(QStyle::SP_FileIcon);
}

} // namespace

QTreeWidgetItem* CodeTree::root() const
{
    return nodes_.value(QStringLiteral("T"));
}

void CodeTree::clear()
{
    view_->clear();
    // The view has just deleted its items, so the pointers left in nodes_ must go too.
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

QString CodeTree::key(QTreeWidgetItem* item)
{
    return item ? item->data(0, KeyRole).toString() : QString();
}

QTreeWidgetItem* CodeTree::addNode(QTreeWidgetItem* parent, const QString& code, const QString& name,
                                   const QString& picture)
{
    auto* n = new QTreeWidgetItem(parent, {nodeText(code, name)});
    const QString key = QLatin1Char('T') + code.trimmed();
    n->setData(0, KeyRole, key);
    setPicture(n, picture);
    // A code added twice shows two nodes, but nodes_ finds the later one; a blank code would take
    // the root's key.
    nodes_.insert(key, n);
    return n;
}

void CodeTree::setPicture(QTreeWidgetItem* item, const QString& picture)
{
    item->setData(0, PictureRole, picture);
    item->setIcon(0, pictureIcon(picture));
}

QString CodeTree::picture(QTreeWidgetItem* item)
{
    return item ? item->data(0, PictureRole).toString() : QString();
}

void CodeTree::followExpansion(QTreeWidget* view)
{
    QObject::connect(view, &QTreeWidget::itemExpanded, view, [view](QTreeWidgetItem* i) {
        // The first top-level item is the root, which keeps "T" open or closed.
        if (i != view->topLevelItem(0))
            setPicture(i, QStringLiteral("O"));
    });
    QObject::connect(view, &QTreeWidget::itemCollapsed, view, [view](QTreeWidgetItem* i) {
        if (i != view->topLevelItem(0))
            setPicture(i, QStringLiteral("Cl"));
    });
}

} // namespace qorv
