#pragma once
// The statements of the class tree form (common/forms/masterdata/class_tree_form.h) over a
// class table with ParentCode and EndFlag: its list and record, whether a class has children,
// and a parent's leaf flag. The names are the window's own, never typed.

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

namespace qorv {

class Connection;

// Every class in code order; one class, "?" its code.
QString classListStatement(const QString& table, const QString& codeColumn);
QString classRecordStatement(const QString& table, const QString& codeColumn);

// Whether a class has `code` as its parent. Throws DbError.
bool classHasChildren(Connection& conn, const QString& table, const QString& code);

// The columns a new class is added with beside its code and name: its parent (empty at the
// first level), its level and the last-level flag.
QVector<QPair<QString, QVariant>> newClassColumns(const QString& parent, int level);

// The parent has a child now (EndFlag 0); the number of rows changed (0: the parent is gone).
// Throws DbError.
int markClassBranch(Connection& conn, const QString& table, const QString& codeColumn, const QString& parent);
// The parent is a leaf again (EndFlag 1). Throws DbError.
void markClassLeaf(Connection& conn, const QString& table, const QString& codeColumn, const QString& parent);

}   // namespace qorv
