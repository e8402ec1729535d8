/*
 * Reads date texts and converts between QDateTime and day serials. CDate is the single reader: it
 * tries the whole text as a time, then as a date with an optional time behind it. IsDate and
 * parseDateText answer from its result, so a change there reaches all three. The two serial
 * functions share one base day and must keep the same sign rule for days before it.
 */
#include "platform/compat/dates.h"

#include <QTime>

#include <cmath>

namespace qorv {

namespace {

const QDate kSerialBase(1899, 12, 30);

// Reads 1..maxDigits ASCII digits at i; -1 when none.
int readNumber(const QString& t, qsizetype& i, int maxDigits, int* count = nullptr)
{
    int value = 0;
    int n = 0;
    // Digits beyond maxDigits stay unread and fail the caller's next check: in "20245-1-1" the
    // year reads as 2024 and the 5 left over is no separator.
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9' && n < maxDigits) {
        value = value * 10 + (t[i].unicode() - '0');
        ++i;
        ++n;
    }
    if (count)
        *count = n;
    return n == 0 ? -1 : value;
}

bool isDateSeparator(QChar c) { return c == u'-' || c == u'/' || c == u'.'; }

// A year below 100 falls in the window 1930..2029.
int windowYear(int year)
{
    if (year < 30)
        return 2000 + year;
    if (year < 100)
        return 1900 + year;
    return year;
}

// "h:mm" or "h:mm:ss" from i to the end of the text.
std::optional<QTime> readTime(const QString& t, qsizetype i)
{
    const int h = readNumber(t, i, 2);
    if (h < 0 || i >= t.size() || t[i] != u':')
        return std::nullopt;
    ++i;
    int mDigits = 0;
    const int m = readNumber(t, i, 2, &mDigits);
    if (m < 0)
        return std::nullopt;
    int s = 0;
    int ms = 0;
    if (i < t.size() && t[i] == u':') {
        ++i;
        s = readNumber(t, i, 2);
        if (s < 0)
            return std::nullopt;
        // Fraction of a second, as databases write it.
        if (i < t.size() && t[i] == u'.') {
            ++i;
            int digits = 0;
            const int fraction = readNumber(t, i, 3, &digits);
            if (fraction < 0)
                return std::nullopt;
            // ".25" reads as 25 with two digits and becomes 250 ms; digits after the third are
            // skipped, not rounded.
            ms = fraction * (digits == 1 ? 100 : digits == 2 ? 10 : 1);
            while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
                ++i;
        }
    }
    if (i != t.size())
        return std::nullopt;
    QTime time(h, m, s, ms);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// The date part: year-month-day with "-", "/" or "." or with 年月日, or
// month-day with "-" or "/" in the current year. Leaves i after it.
std::optional<QDate> readDate(const QString& t, qsizetype& i)
{
    int firstDigits = 0;
    const int first = readNumber(t, i, 4, &firstDigits);
    if (first < 0 || i >= t.size())
        return std::nullopt;
    if (t[i] == u'年') {
        ++i;
        const int month = readNumber(t, i, 2);
        if (month < 0 || i >= t.size() || t[i] != u'月')
            return std::nullopt;
        ++i;
        const int day = readNumber(t, i, 2);
        if (day < 0)
            return std::nullopt;
        if (i < t.size() && t[i] == u'日')
            ++i;
        const QDate d(windowYear(first), month, day);
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    if (!isDateSeparator(t[i]))
        return std::nullopt;
    const QChar sep1 = t[i];
    ++i;
    const int second = readNumber(t, i, 2);
    if (second < 0)
        return std::nullopt;
    if (i < t.size() && isDateSeparator(t[i])) {
        ++i;
        const int third = readNumber(t, i, 2);
        if (third < 0)
            return std::nullopt;
        const QDate d(windowYear(first), second, third);
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    // Month and day alone fall in the current year.
    if (sep1 == u'.' || firstDigits > 2)
        return std::nullopt;
    // "3-5" is 5 March of the running year, so the result depends on the day of the call and
    // "2-29" passes in leap years only.
    const QDate d(QDate::currentDate().year(), first, second);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

}   // namespace

QString dateText(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

QString dateTimeText(const QDateTime& value)
{
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

std::optional<QDateTime> CDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A time needs ":" after its first number and a date never has one there, so trying the time
    // first cannot misread a date.
    if (auto time = readTime(t, 0))
        return QDateTime(kSerialBase, *time);
    qsizetype i = 0;
    const auto date = readDate(t, i);
    if (!date || date->year() < 100 || date->year() > 9999)
        return std::nullopt;
    if (i == t.size())
        return QDateTime(*date, QTime(0, 0));
    if (t[i] == u'T') {
        ++i;
    } else {
        // Also refuses a day with too many digits: "2024-3-123" leaves the 3 here.
        if (!t[i].isSpace())
            return std::nullopt;
        while (i < t.size() && t[i].isSpace())
            ++i;
    }
    const auto time = readTime(t, i);
    if (!time)
        return std::nullopt;
    return QDateTime(*date, *time);
}

bool IsDate(const QString& text) { return CDate(text).has_value(); }

std::optional<QDate> parseDateText(const QString& text)
{
    const auto value = CDate(text);
    if (!value)
        return std::nullopt;
    return value->date();
}

QDateTime fromDateSerial(double serial)
{
    // Far beyond the last day a QDate holds; also keeps the day count inside qint64.
    if (!std::isfinite(serial) || std::fabs(serial) > 1e15)
        return QDateTime();
    // Truncating toward zero lets the fraction count forward from midnight on negative serials
    // too: -1.25 is 1899-12-29 at 06:00.
    const double days = std::trunc(serial);
    const double fraction = std::fabs(serial - days);
    auto ms = static_cast<qint64>(std::llround(fraction * 86400000.0));
    const QDate date = kSerialBase.addDays(static_cast<qint64>(days));
    // A fraction such as 0.9999999999 rounds up to a full day, which is no time of day; it stays
    // on its date at 23:59:59.999.
    if (ms >= 86400000)
        ms = 86399999;
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

double toDateSerial(const QDateTime& value)
{
    // The same number as midnight on the base day, so a caller that must tell them apart checks
    // validity first.
    if (!value.isValid())
        return 0.0;
    const double days = static_cast<double>(kSerialBase.daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Undoes fromDateSerial: 1899-12-29 at 06:00 is -1 - 0.25 = -1.25, where adding would give
    // -0.75.
    return days < 0 ? days - fraction : days + fraction;
}

}   // namespace qorv
