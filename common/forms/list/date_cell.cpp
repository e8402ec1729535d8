#include "common/forms/list/date_cell.h"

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

// "yyyy-MM-dd", and " hh:mm:ss" after it when `time` is valid, for a year of four digits:
// written straight, as a list writes a date or two each row over thousands of rows (the
// formatted text of QDate and QDateTime costs several times as much).
QString isoText(QDate date, QTime time = QTime())
{
    QString out(time.isValid() ? 19 : 10, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    auto put = [&](int n, int width) {
        for (int i = width - 1; i >= 0; --i, n /= 10)
            p[i] = char16_t(u'0' + n % 10);
        p += width;
    };
    put(date.year(), 4);
    *p++ = u'-';
    put(date.month(), 2);
    *p++ = u'-';
    put(date.day(), 2);
    if (time.isValid()) {
        *p++ = u' ';
        put(time.hour(), 2);
        *p++ = u':';
        put(time.minute(), 2);
        *p++ = u':';
        put(time.second(), 2);
    }
    return out;
}

}   // namespace

QString listDateText(const Row& r, const char* field) { return listDateText(r.value(field)); }

QString listDateText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QString) {
        const QString& t = *static_cast<const QString*>(v.constData());
        if (midnightOf(t).isValid())
            return t.left(10);
    }
    const QDateTime d = variantToDateTime(v);
    if (!d.isValid())
        return variantToText(v).trimmed();
    const QDate day = d.date();
    const QTime time = d.time();
    const bool midnight = time == QTime(0, 0);
    if (day.year() > 0 && day.year() <= 9999)
        return midnight ? isoText(day) : isoText(day, time);
    return d.toString(midnight ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

}   // namespace qorv
