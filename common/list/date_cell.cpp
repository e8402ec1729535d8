#include "common/list/date_cell.h"

#include "platform/db/record_set.h"

#include <QDateTime>

namespace qorv {

namespace {

// The day of a stored "yyyy-MM-dd 00:00:00" (as SQLite keeps a date), or an invalid date for
// any other text. A list shows two dates a row over thousands of rows: this spares them the
// local date-time and the formatted text.
QDate midnightOf(QStringView t)
{
    if (t.size() != 19 || !t.endsWith(u" 00:00:00") || t[4] != u'-' || t[7] != u'-')
        return QDate();
    auto digits = [&](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            if (t[i] < u'0' || t[i] > u'9')
                return -1;
            n = n * 10 + (t[i].unicode() - u'0');
        }
        return n;
    };
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    return y > 0 && m >= 0 && d >= 0 ? QDate(y, m, d) : QDate();
}

} // namespace

QString listDateText(const Row &r, const char *field)
{
    return listDateText(r.value(field));
}

QString listDateText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QString) {
        const QString &t = *static_cast<const QString *>(v.constData());
        if (midnightOf(t).isValid())
            return t.left(10);
    }
    const QDateTime d = variantToDateTime(v);
    if (!d.isValid())
        return variantToText(v).trimmed();
    if (d.time() == QTime(0, 0))
        return d.date().year() > 0 && d.date().year() <= 9999 ? d.date().toString(Qt::ISODate)
                                                               : d.toString(QStringLiteral("yyyy-MM-dd"));
    return d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace qorv
