#include "platform/grid/grid_text.h"

#include "platform/compat/numbers.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace qorv::gridtext {

namespace {

bool isDateFormat(const QString& format)
{
    const QString f = format.toLower();
    return f.contains(u'y') || f.contains(u'd');
}

// Number patterns of the layouts: "#,##0.00", "######", "###,###", "##0.",
// "###0.0000". Half away from zero, on the value's 15-digit decimal form.
QString formatNumber(double value, const QString& format)
{
    const qsizetype point = format.indexOf(u'.');
    const QString whole = point < 0 ? format : format.left(point);
    const QString fraction = point < 0 ? QString() : format.mid(point + 1);
    int required = 0;
    int optional = 0;
    for (QChar c : fraction) {
        if (c == u'0')
            ++required;
        else if (c == u'#')
            ++optional;
    }
    const int decimals = required + optional;
    const bool group = whole.contains(u',');
    const int minWhole = int(whole.count(u'0'));

    const bool negative = value < 0;
    // Round on the decimal text so 1.005 goes up as the runtime did.
    const QString exact = QString::number(std::fabs(value), 'g', 15);
    const long double scaled = exact.toDouble() * std::pow(10.0L, decimals);
    const long double rounded = std::floor(scaled + 0.5L);
    QString digits = QString::number(double(rounded), 'f', 0);
    while (digits.size() <= decimals)
        digits.prepend(u'0');
    QString intPart = digits.left(digits.size() - decimals);
    QString fracPart = digits.right(decimals);
    // Optional decimal places drop their trailing zeros.
    while (fracPart.size() > required && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    // Whole part: "#" writes no digit for zero.
    intPart.remove(QRegularExpression(QStringLiteral("^0+")));
    while (intPart.size() < minWhole)
        intPart.prepend(u'0');
    if (group && intPart.size() > 3) {
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, u',');
    }
    QString out = intPart;
    if (point >= 0)
        out += u'.' + fracPart;
    const bool allZero = rounded == 0;
    if (negative && !allZero)
        out.prepend(u'-');
    return out;
}

QString formatDate(const QDate& date, const QString& format)
{
    QString out;
    const QString f = format.toLower();
    for (qsizetype i = 0; i < f.size();) {
        auto run = [&](QChar c) {
            qsizetype n = 0;
            while (i + n < f.size() && f[i + n] == c)
                ++n;
            return n;
        };
        const QChar c = f[i];
        if (c == u'y') {
            const qsizetype n = run(c);
            out += n >= 4 ? QString::number(date.year()).rightJustified(4, u'0')
                          : QString::number(date.year() % 100).rightJustified(2, u'0');
            i += n;
        } else if (c == u'm') {
            const qsizetype n = run(c);
            out += n >= 2 ? QString::number(date.month()).rightJustified(2, u'0') : QString::number(date.month());
            i += n;
        } else if (c == u'd') {
            const qsizetype n = run(c);
            out += n >= 2 ? QString::number(date.day()).rightJustified(2, u'0') : QString::number(date.day());
            i += n;
        } else {
            out += format[i];
            ++i;
        }
    }
    return out;
}

std::optional<QDate> cellDate(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* pattern : {"yyyy-MM-dd", "yyyy/M/d", "yyyy-M-d", "yyyy.M.d"}) {
        const QDate d = QDate::fromString(t.left(10).trimmed(), QLatin1String(pattern));
        if (d.isValid())
            return d;
    }
    const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (dt.isValid())
        return dt.date();
    return std::nullopt;
}

} // namespace

QString formatCell(const QString& text, const QString& format)
{
    if (format.isEmpty() || text.isEmpty())
        return text;
    if (isDateFormat(format)) {
        if (const auto d = cellDate(text))
            return formatDate(*d, format);
        return text;
    }
    if (const auto v = cellNumber(text))
        return formatNumber(*v, format);
    return text;
}

std::optional<double> cellNumber(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return CDbl(text);
}

QString numberCellText(double value)
{
    return numberText(value);
}

bool isCheckedText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QStringLiteral("√"))
        return true;
    if (const auto v = CDbl(t))
        return *v != 0;
    return false;
}

} // namespace qorv::gridtext
