/*
 * Builds the common starting options of the dated condition dialogs, which a caller such as the
 * delivery note list extends with its own rows and conditions.
 */
#include "libs/business/dated_query.h"

namespace qorv::ordervale {

QueryDialogOptions datedQuery(const QString& caption, const QString& textGroup, const QString& rangeText,
                              const QString& orderText)
{
    QueryDialogOptions o;
    o.caption = caption;
    o.textGroup = textGroup;
    o.loginDateBoxes = {0, 1};
    o.ranges = {{QueryRange::Text, 0, 1, rangeText}};
    o.check = QueryDialogOptions::datesInOrder(orderText);
    o.warehouses = WarehouseRestriction::None;
    return o;
}

QueryOptionGroup checkerStateGroup(const QString& checker)
{
    // Turns a NULL or all-blank auditor into the same empty text.
    return auditStateGroup(QStringLiteral("TRIM(COALESCE(%1, ''))").arg(checker));
}

}   // namespace qorv::ordervale
