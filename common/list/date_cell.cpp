#include "common/list/date_cell.h"

#include "platform/db/record_set.h"

#include <QDateTime>

namespace qorv {

QString listDateText(const Row &r, const char *field)
{
    if (r.isNull(field))
        return QString();
    const QDateTime d = r.dateTime(field);
    if (!d.isValid())
        return r.string(field).trimmed();
    return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("yyyy-MM-dd"))
                                   : d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace qorv
