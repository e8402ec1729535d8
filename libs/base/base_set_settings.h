#pragma once

// What the two generic base-data windows edit for each function that opens
// them: the code list Gy_BaseSet (the product kinds window GY_printStyle
// takes its properties from a row of the same list) and the classification
// tree Gy_BaseSortSet. The dispatch hands the row of its key to the window
// it makes; every opening gets a window of its own configured from its row.

#include "common/forms/masterdata/class_key_row.h"

#include <QString>
#include <QVector>

namespace qorv {
struct MasterDataSettings;
}

namespace qorv::rootvale {

struct BaseSetSettings
{
    QString key;             // function key
    QString ReportCode;      // page-setup code of the window
    QString ReportTitle;     // title of its print
    QString TextGroupCode;   // layout group of its header boxes
    QString GridCode;        // layout code of its grid
    QString Str_RightEdit;   // right checked before a change
    QString str_TableName;   // table listed and edited
    QString str_FieldCode;   // code column, also the sort order
    QString str_FieldName;   // name column
    QString str_Label;       // subject word before "编码:" and "名称:"
    QString caption;
};

// In the order of the dispatch table. The key "Gy_yjzlsz" is served by
// GY_printStyle, the others of the first list by Gy_BaseSet.
const QVector<BaseSetSettings>& baseSetSettings();
const QVector<BaseSortSetSettings>& baseSortSetSettings();
const BaseSetSettings* findBaseSet(const QString& key);
const BaseSortSetSettings* findBaseSortSet(const QString& key);

// What a window of the code list takes of its row: the layout, report and
// right codes, the print title, the table with its code and name columns,
// and the duplicate, in-use and delete-failed texts about str_Label. The
// form key, the statements and the columns are the window's.
void takeBaseSet(MasterDataSettings& s, const BaseSetSettings& b);

}   // namespace qorv::rootvale
