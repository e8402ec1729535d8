/*
 * Builds and runs the SQL that keeps a class tree's parent links and leaf flags. EndFlag is stored
 * rather than worked out from the children, so adding a class goes with markClassBranch on its
 * parent, and deleting one goes with markClassLeaf once classHasChildren finds no other child.
 */
#include "common/documents/masterdata/class_tree_statements.h"

#include "platform/db/connection.h"

namespace qorv {

QString classListStatement(const QString& table, const QString& codeColumn)
{
    return QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, codeColumn);
}

QString classRecordStatement(const QString& table, const QString& codeColumn)
{
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, codeColumn);
}

bool classHasChildren(Connection& conn, const QString& table, const QString& code)
{
    return !conn.query(QStringLiteral("SELECT 1 FROM %1 WHERE ParentCode = ?").arg(table), {code}, 1).isEmpty();
}

// A new class starts as a leaf, so EndFlag is 1 until a child is added below it.
QVector<QPair<QString, QVariant>> newClassColumns(const QString& parent, int level)
{
    return {
        {QStringLiteral("ParentCode"), parent}, {QStringLiteral("CodeLevel"), level}, {QStringLiteral("EndFlag"), 1}};
}

int markClassBranch(Connection& conn, const QString& table, const QString& codeColumn, const QString& parent)
{
    return conn.exec(QStringLiteral("UPDATE %1 SET EndFlag = 0 WHERE %2 = ?").arg(table, codeColumn), {parent});
}

void markClassLeaf(Connection& conn, const QString& table, const QString& codeColumn, const QString& parent)
{
    conn.exec(QStringLiteral("UPDATE %1 SET EndFlag = 1 WHERE %2 = ?").arg(table, codeColumn), {parent});
}

}   // namespace qorv
