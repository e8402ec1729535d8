#pragma once
// The items of the drop-down lists kept in xt_combolist.

#include <QString>
#include <QStringList>

namespace qorv {

class Connection;

// The items of list `comboCode` (trimmed) in item_index order, trimmed; with `withIndex` each as
// its item_index, "-" and its item_content. Throws DbError.
QStringList readComboItems(Connection& conn, const QString& comboCode, bool withIndex);

}   // namespace qorv
