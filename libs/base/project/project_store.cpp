/*
 * Keeps the finance items in cwzz_item and the leaf flags of both tables in step with the
 * projects. The project's own row is written elsewhere: writeProjectItem follows its save and
 * restoreParentLeaf its deletion, on the caller's connection, so that all of it shares one
 * transaction. Both lock the parent project's row before they touch its flag, which makes clerks
 * working under the same parent take turns. The remaining functions just read.
 */
#include "libs/base/project/project_store.h"

#include "platform/db/db_error.h"

namespace qorv::rootvale {

namespace {

// The finance items that mirror the projects.
const QString kItemClass = QStringLiteral("001");

}   // namespace

QString projectItemClass() { return kItemClass; }

std::optional<QPair<QString, QString>> projectClass(Connection& conn, const QString& code)
{
    const RecordSet cls =
        conn.query(QStringLiteral("SELECT PrjSortCode, PrjSortName FROM Gy_ProjectSort WHERE PrjSortCode = ?"), {code});
    if (cls.isEmpty())
        return std::nullopt;
    return QPair<QString, QString>(cls.first().string("PrjSortCode").trimmed(),
                                   cls.first().string("PrjSortName").trimmed());
}

bool projectHasLongerCodes(Connection& conn, const QString& code)
{
    // For code "01" the first two characters of "0101" match, while "01" itself is excluded.
    // Comparing a prefix instead of using LIKE keeps "%" and "_" in a code literal.
    return !conn.query(QStringLiteral("SELECT 1 FROM Gy_Project WHERE SUBSTR(PrjCode, 1, ?) = ? AND PrjCode <> ?"),
                       {int(code.size()), code, code}, 1)
                .isEmpty();
}

bool projectHasChildren(Connection& conn, const QString& code)
{
    return !conn.query(QStringLiteral("SELECT 1 FROM Gy_Project WHERE ParentCode = ?"), {code}, 1).isEmpty();
}

QString projectParent(Connection& conn, const QString& code)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT ParentCode FROM Gy_Project WHERE PrjCode = ?"), {code});
    return rs.isEmpty() ? QString() : rs.first().string("ParentCode").trimmed();
}

bool projectNameTaken(Connection& conn, const QString& sortCode, const QString& name,
                      const std::optional<QString>& exceptCode)
{
    // COALESCE lets projects whose class is null match an empty sortCode; a plain comparison with
    // null would find none of them.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM Gy_Project WHERE COALESCE(PrjSortCode, '') = ? AND PrjName = ?");
    QVariantList params = {sortCode, name};
    // Without this a change that keeps the name would collide with the project's own row.
    if (exceptCode) {
        sql += QStringLiteral(" AND PrjCode <> ?");
        params << *exceptCode;
    }
    return conn.scalar(sql, params).toInt() != 0;
}

void writeProjectItem(Connection& conn, bool adding, const ProjectItem& item)
{
    if (!adding) {
        // The finance item takes the new name and stop flag; a missing one
        // is not made again.
        conn.exec(
            QStringLiteral("UPDATE cwzz_item SET ItemName = ?, stopflag = ? WHERE ItemClassCode = ? AND ItemCode = ?"),
            {item.name, item.stop, kItemClass, item.code});
        return;
    }
    if (!item.parentCode.isEmpty()) {
        // The parent's row is locked before its flag is written: a clerk
        // deleting its last child meanwhile waits, then sees this child.
        const RecordSet parent =
            conn.lockForUpdate(QStringLiteral("SELECT PrjCode FROM Gy_Project WHERE PrjCode = ?"), {item.parentCode});
        // Thrown before the finance item is inserted, so no item is made below a parent that is
        // gone.
        if (parent.isEmpty())
            throw DbError(DbError::Other,
                          QStringLiteral("the parent project %1 was deleted meanwhile").arg(item.parentCode));
        conn.exec(QStringLiteral("UPDATE Gy_Project SET EndFlag = 0 WHERE PrjCode = ?"), {item.parentCode});
    }
    // A new item starts as a leaf. The flag is the text '1' or '0' in this table but a number in
    // Gy_Project.
    conn.exec(QStringLiteral("INSERT INTO cwzz_item (ItemClassCode, ParentCode, ItemCode, ItemName, Cgrade, EndFlag, "
                             "stopflag) VALUES (?, ?, ?, ?, ?, '1', ?)"),
              {kItemClass, item.parentCode, item.code, item.name, item.level, item.stop});
    if (!item.parentCode.isEmpty())
        conn.exec(QStringLiteral("UPDATE cwzz_item SET EndFlag = '0' WHERE ItemClassCode = ? AND ItemCode = ?"),
                  {kItemClass, item.parentCode});
}

// Has to run after the child's project row and finance item are deleted, since a row still present
// would count as a child and keep the flag at 0.
void restoreParentLeaf(Connection& conn, const QString& parent)
{
    // Locked first, so that a child another clerk adds or deletes at the
    // same time is counted once its transaction ends.
    conn.lockForUpdate(QStringLiteral("SELECT PrjCode FROM Gy_Project WHERE PrjCode = ?"), {parent});
    if (conn.query(QStringLiteral("SELECT 1 FROM Gy_Project WHERE ParentCode = ?"), {parent}, 1).isEmpty())
        conn.exec(QStringLiteral("UPDATE Gy_Project SET EndFlag = 1 WHERE PrjCode = ?"), {parent});
    // Judged apart from the projects: the finance item may still have children of its own when the
    // project has none, and then it stays a branch.
    if (conn.query(QStringLiteral("SELECT 1 FROM cwzz_item WHERE ItemClassCode = ? AND ParentCode = ?"),
                   {kItemClass, parent}, 1)
            .isEmpty())
        conn.exec(QStringLiteral("UPDATE cwzz_item SET EndFlag = '1' WHERE ItemClassCode = ? AND ItemCode = ?"),
                  {kItemClass, parent});
}

}   // namespace qorv::rootvale
