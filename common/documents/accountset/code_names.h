#pragma once
// The names of the codes a grid column holds, for Grid::setColDisplayNames: a
// step grid keeps the department's code in its cells and shows its name.
//
//   grid.setColDisplayNames(col, qorv::departmentNames(conn));

#include <QHash>
#include <QString>

namespace qorv {

class Connection;

// Trimmed code (first column of the query) to trimmed name (second column).
QHash<QString, QString> codeNames(Connection& conn, const QString& sql);

// Every department of Gy_Department, code to name; a table that cannot be
// read gives no names, so the cells show their codes.
QHash<QString, QString> departmentNames(Connection& conn);

}   // namespace qorv
