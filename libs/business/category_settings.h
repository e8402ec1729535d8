#pragma once

// What the customer category editor Gy_BaseSortSet edits for each of the
// three business keys that open it: the page-setup code, its print title,
// its layouts, its coding scheme, the right checked before a change, the
// table and its columns, the noun of its labels and its caption. The
// dispatch hands the settings of the key to the editor it opens, so an
// opening never shows the settings of another key.

#include <QString>
#include <QVector>

namespace qorv::ordervale {

struct CategorySettings
{
    QString key;             // function key
    QString PrintReportCode; // page-setup code of the window
    QString ReportTitle;     // title of its print
    QString TextGroupCode;   // layout group of its input boxes
    QString GridCode;        // layout code of its grid
    QString CodSchemeIndex;  // Gy_CodeScheme item the category codes follow
    QString Str_RightEdit;   // right checked before a change
    QString str_TableName;   // table edited
    QString str_SortCode;    // code column
    QString str_SortName;    // name column
    QString str_Label;       // noun in its labels and messages
    QString caption;
};

// In the order of the dispatch table.
const QVector<CategorySettings>& categorySettings();
const CategorySettings* findCategorySettings(const QString& key);

} // namespace qorv::ordervale
