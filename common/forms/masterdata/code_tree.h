#pragma once

// CodeTree: the tree of a hierarchical code table beside its list.
//
// The root has the key "T" and the table's subject word as its text; every
// record has the node "T" + code, text "(" + code + ")" + name, under the
// node of its parent code (the root for a first-level code). Each node's
// picture key is kept in PictureRole: "T" the root, "C" a record without
// children, "Cl" one with children while closed, "O" while opened.
//
//   CodeTree tree(view, "部门");
//   tree.load(conn, CodeTreeTable("Gy_Department", "DeptCode", "DeptName"));
//   tree.addNode(tree.root(), "01", "生产部", "Cl");
//   CodeTree::followExpansion(view);      // "O" when opened, "Cl" when closed
//
// A tree of other nodes besides the codes (the storage areas under their
// warehouses) adds them with keys of its own (addKeyedNode).

#include <QHash>
#include "common/documents/masterdata/code_tree_rows.h"

#include <QString>
#include <Qt>

#include <functional>
#include <utility>

class QTreeWidget;
class QTreeWidgetItem;

namespace qorv {

class Connection;
class Row;

class CodeTree
{
public:
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int PictureRole = Qt::UserRole + 1;

    CodeTree(QTreeWidget* view, QString rootText) : view_(view), rootText_(std::move(rootText)) { }

    QTreeWidgetItem* root() const;
    QTreeWidgetItem* node(const QString& key) const { return nodes_.value(key); }
    // The node of a code ("T" + code), or null.
    QTreeWidgetItem* codeNode(const QString& code) const { return node(QLatin1Char('T') + code.trimmed()); }
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& code, const QString& name, const QString& picture);
    // A node under a key of the caller's choosing (a node that is no code).
    QTreeWidgetItem* addKeyedNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                                  const QString& picture);
    // Removes every node and adds the root.
    void clear();
    // Clears the tree and adds every row of the table in code order, each
    // under the node of its ParentCode (the root for none); `each` sees
    // every node with its row. The root is opened. Throws DbError.
    void load(Connection& conn, const CodeTreeTable& source,
              const std::function<void(QTreeWidgetItem* node, const Row& row)>& each = {});
    QTreeWidget* view() const { return view_; }

    static void setPicture(QTreeWidgetItem* item, const QString& picture);
    static QString picture(QTreeWidgetItem* item);
    static QString nodeText(const QString& code, const QString& name);
    // The node's key ("T" + code; "T" for the root).
    static QString key(QTreeWidgetItem* item);
    // Opening a node (not the root) shows `opened`, closing it "Cl".
    static void followExpansion(QTreeWidget* view, const QString& opened = QStringLiteral("O"));

private:
    QTreeWidget* view_;
    QString rootText_;
    QHash<QString, QTreeWidgetItem*> nodes_;
};

}   // namespace qorv
