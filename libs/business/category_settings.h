#pragma once

// What the customer category editor Gy_BaseSortSet edits for each of the
// three business keys that open it: the page-setup code, its print title,
// its layouts, its coding scheme, the right checked before a change, the
// table and its columns, the noun of its labels and its caption. The rows
// have the shape of the base data's class-tree rows. The dispatch hands the
// settings of the key to the editor it opens, so an opening never shows the
// settings of another key.

#include "common/forms/masterdata/class_key_row.h"

#include <QVector>

namespace qorv::ordervale {

using CategorySettings = BaseSortSetSettings;

// In the order of the dispatch table.
const QVector<CategorySettings>& categorySettings();
const CategorySettings* findCategorySettings(const QString& key);

}   // namespace qorv::ordervale
