#include "common/documents/lookup/combo_items.h"

#include "platform/db/connection.h"

namespace qorv {

// The items of a list in item_index order, trimmed; with `withIndex` each as index "-" content.
QStringList readComboItems(Connection& conn, const QString& comboCode, bool withIndex)
{
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT item_index, item_content FROM xt_combolist WHERE combo_code = ? ORDER BY item_index"),
        {comboCode.trimmed()});
    QStringList items;
    for (const Row& r : rs)
        items.append(withIndex ? r.string(0).trimmed() + QLatin1Char('-') + r.string(1).trimmed()
                               : r.string(1).trimmed());
    return items;
}

}   // namespace qorv
