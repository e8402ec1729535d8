#pragma once

// The row of a function key that opens the class-tree editor: its page
// setup and print title, its layouts, the coding scheme its codes follow,
// the right checked before a change, the class table with its code and name
// columns, the subject word of its labels and its caption. Each library that
// opens the editor keeps a table of these rows; keyRowSettings (class tree
// form) turns one into the editor's settings.

#include <QString>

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

}   // namespace qorv
