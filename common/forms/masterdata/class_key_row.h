#pragma once

// The row of a function key that opens the class-tree editor: its page
// setup and print title, its layouts, the coding scheme its codes follow,
// the right checked before a change, the class table with its code and name
// columns, the subject word of its labels and its caption. Each library that
// opens the editor keeps a table of these rows; keyRowSettings (class tree
// form) turns one into the editor's settings, findKeyRow() finds a key's row.

#include <QString>
#include <QVector>

namespace qorv {

struct BaseSortSetSettings
{
    QString key;
    QString ReportCode;
    QString ReportTitle;
    QString TextGroupCode;
    QString GridCode;
    QString CodSchemeIndex;   // coding scheme (Gy_CodeScheme item) the class codes follow
    QString Str_RightEdit;
    QString str_TableName;
    QString str_SortCode;   // class code column
    QString str_SortName;   // class name column
    QString str_Label;
    QString caption;
};

// The row of function key `key` in a library's table of key rows (any row type with a `key`
// member); null when the table has none.
template <class KeyRow> const KeyRow* findKeyRow(const QVector<KeyRow>& rows, const QString& key)
{
    for (const KeyRow& r : rows)
        if (r.key == key)
            return &r;
    return nullptr;
}

}   // namespace qorv
