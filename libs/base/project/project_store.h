#pragma once

// The reads and writes of the project window beside the family's own: the
// class a project belongs to, its sub-projects, the unique name within a
// class, and the finance item (cwzz_item, item class "001") and leaf flags
// that follow a project. The writes run inside the family's save or delete
// transaction on the connection given.
//
//   if (projectNameTaken(conn, "01", "新厂房", std::nullopt)) ...     // a new project's name
//   writeProjectItem(conn, true, {"0101", "新厂房", 0, "01", 2});      // after the project's row

#include "platform/db/connection.h"

#include <QPair>
#include <QString>

#include <optional>

namespace qorv::rootvale {

// The item class of the finance items that mirror the projects.
QString projectItemClass();

// A project class (code, name; trimmed) by its code.
std::optional<QPair<QString, QString>> projectClass(Connection& conn, const QString& code);
// Another project's code begins with `code`.
bool projectHasLongerCodes(Connection& conn, const QString& code);
// A project names `code` as its parent.
bool projectHasChildren(Connection& conn, const QString& code);
// The parent a project names (trimmed; empty when it has none or is gone).
QString projectParent(Connection& conn, const QString& code);
// Another project of the class (`sortCode`, empty for none) has the name;
// `exceptCode`: the project being changed.
bool projectNameTaken(Connection& conn, const QString& sortCode, const QString& name,
                      const std::optional<QString>& exceptCode);

// What the finance item of a saved project is made of.
struct ProjectItem
{
    QString code;
    QString name;
    int stop = 0;
    QString parentCode;   // a new project's parent (empty: first level)
    int level = 0;        // a new project's code level
};
// A change: the finance item takes the name and stop flag (a missing one is
// not made again). A new project: its parent, locked first, is no longer a
// leaf, and the finance item is made below the parent's, which is no longer a
// leaf either. A parent deleted meanwhile throws DbError.
void writeProjectItem(Connection& conn, bool adding, const ProjectItem& item);
// After a project was deleted: its parent, locked first, is a leaf again when
// no project and no finance item names it as parent any longer.
void restoreParentLeaf(Connection& conn, const QString& parent);

}   // namespace qorv::rootvale
