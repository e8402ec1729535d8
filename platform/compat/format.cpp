/*
 * Formats numbers, dates and texts by a pattern. The pattern is split into sections of items, and
 * kindOf judges its kind from the first section alone; the value is then turned into what that
 * kind needs, so a number under a date pattern becomes a date and a date under a number pattern
 * its serial. Those two paths call each other, and end because both judge the kind by the same
 * first section. Number digits come from one decimal rounding in decimalDigits, which
 * roundByFormat relies on as well.
 */
#include "platform/compat/format.h"

#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace qorv {

namespace {

// One item of a pattern: a placeholder or format letter (literal == false)
// or a literal character.
struct Item
{
    QChar ch;
    bool literal = false;
};

// Splits a pattern into items, resolving "\x" and "..." into literals, and
// into sections at unquoted ";".
QList<QList<Item>> sections(const QString& pattern)
{
    QList<QList<Item>> result(1);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            result.back().append({pattern[++i], true});
        } else if (c == u'"') {
            while (++i < pattern.size() && pattern[i] != u'"')
                result.back().append({pattern[i], true});
        } else if (c == u';') {
            result.append(QList<Item>());
        } else {
            result.back().append({c, false});
        }
    }
    return result;
}

enum class Kind { Number, Date, Text, Plain };

bool isDateLetter(QChar c)
{
    const QChar l = c.toLower();
    return l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u'n' || l == u's';
}

Kind kindOf(const QList<Item>& items)
{
    bool date = false;
    bool text = false;
    for (const Item& it : items) {
        if (it.literal)
            continue;
        // A digit place decides at once, whatever letters stand around it: "d0" is a number
        // pattern. Otherwise a date letter outranks the text signs.
        if (it.ch == u'0' || it.ch == u'#')
            return Kind::Number;
        if (isDateLetter(it.ch))
            date = true;
        if (it.ch == u'@' || it.ch == u'&' || it.ch == u'<' || it.ch == u'>' || it.ch == u'!')
            text = true;
    }
    if (date)
        return Kind::Date;
    return text ? Kind::Text : Kind::Plain;
}

Kind kindOf(const QString& pattern) { return kindOf(sections(pattern).front()); }

// ---- numbers --------------------------------------------------------------

// |x| rounded half away from zero to `decimals` places, working on its
// 15-significant-digit decimal form. Returns whole-number digits (no leading
// zeros, empty for zero) and exactly `decimals` fraction digits.
void decimalDigits(double x, int decimals, std::string* whole, std::string* fraction)
{
    whole->clear();
    fraction->assign(static_cast<size_t>(decimals), '0');
    x = std::fabs(x);
    // Zero leaves whole empty and fraction all "0"; infinity and NaN are written the same way,
    // since they have no digits to take.
    if (x == 0.0 || !std::isfinite(x))
        return;
    char buf[64];
    // Fourteen decimals after the leading digit make 15 significant digits, which hides binary
    // noise: 1.005 is stored slightly below its text but prints as 1.00500000000000, so two
    // decimals give 1.01.
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    const std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    const std::string mant = sci.substr(0, 1) + sci.substr(2, ePos - 2);
    const int exponent = std::stoi(sci.substr(ePos + 1));

    // All digits with the point after `pointAt` of them.
    std::string digits;
    int pointAt = exponent + 1;
    if (pointAt <= 0) {
        // 0.005 has exponent -3, so two zeros go in front and the digits start 005; at two
        // decimals the 5 is the first digit cut and rounds the result to 0.01.
        digits = std::string(static_cast<size_t>(-pointAt), '0') + mant;
        pointAt = 0;
    } else {
        digits = mant;
        if (static_cast<int>(digits.size()) < pointAt)
            digits.append(static_cast<size_t>(pointAt) - digits.size(), '0');
    }
    const size_t keep = static_cast<size_t>(pointAt + decimals);
    if (digits.size() < keep)
        digits.append(keep - digits.size(), '0');
    const bool roundUp = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        int k = static_cast<int>(keep) - 1;
        while (k >= 0 && digits[static_cast<size_t>(k)] == '9') {
            digits[static_cast<size_t>(k)] = '0';
            --k;
        }
        if (k >= 0) {
            ++digits[static_cast<size_t>(k)];
        } else {
            // All kept digits were 9, so the number grows by one place: 9.995 at two decimals goes
            // from 999 to 000 to 1000, with the point now after two digits. With nothing kept, as
            // for 0.5 at no decimals, the 1 is the whole result.
            digits.insert(digits.begin(), '1');
            ++pointAt;
        }
    }
    *whole = digits.substr(0, static_cast<size_t>(pointAt));
    *fraction = digits.substr(static_cast<size_t>(pointAt));
    const auto first = whole->find_first_not_of('0');
    whole->erase(0, first == std::string::npos ? whole->size() : first);
}

// Lays one section out around the rounded digits: counts the places, gets the digits, trims or
// pads them to the forced places, then writes the items. withSign is false for a section that
// shows the sign itself, such as "(0.00)".
QString formatNumberSection(double value, const QList<Item>& items, bool withSign)
{
    // Where the point is, how many decimals, and which placeholders force digits.
    qsizetype pointAt = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items[i].literal && items[i].ch == u'.') {
            pointAt = i;
            break;
        }
    }
    const qsizetype intEnd = pointAt < 0 ? items.size() : pointAt;
    bool percent = false;
    int decimals = 0;
    int forcedDecimals = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.literal)
            continue;
        if (it.ch == u'%')
            percent = true;
        if (i > pointAt && pointAt >= 0 && (it.ch == u'0' || it.ch == u'#')) {
            ++decimals;
            // Remembers the last "0", so "0.0#" allows two decimals but forces one: 1.5 gives
            // "1.5" and 1.25 gives "1.25".
            if (it.ch == u'0')
                forcedDecimals = decimals;
        }
    }
    // Whole-number placeholders: from the first "0" on every place is written.
    int intPlaces = 0;
    int firstZero = -1;
    bool grouping = false;
    bool pendingComma = false;
    for (qsizetype i = 0; i < intEnd; ++i) {
        const Item& it = items[i];
        if (it.literal)
            continue;
        if (it.ch == u'0' || it.ch == u'#') {
            if (it.ch == u'0' && firstZero < 0)
                firstZero = intPlaces;
            // A comma groups only between two places; the one in "0," is passed over and not
            // written.
            if (pendingComma)
                grouping = true;
            ++intPlaces;
        } else if (it.ch == u',' && intPlaces > 0) {
            pendingComma = true;
        }
    }
    const int forcedWhole = firstZero < 0 ? 0 : intPlaces - firstZero;

    // Scaled before rounding, so 0.125 under "0%" is 12.5 and gives "13%".
    if (percent)
        value *= 100.0;
    std::string whole;
    std::string fraction;
    decimalDigits(value, decimals, &whole, &fraction);
    const bool allZero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
    while (static_cast<int>(fraction.size()) > forcedDecimals && fraction.back() == '0')
        fraction.pop_back();
    if (static_cast<int>(whole.size()) < forcedWhole)
        whole.insert(0, static_cast<size_t>(forcedWhole) - whole.size(), '0');

    QString out;
    // A value that rounds to nothing loses its sign: -0.004 under "0.00" is "0.00".
    if (withSign && value < 0 && !allZero)
        out += u'-';

    // Whole part.
    QString wholeText = QString::fromLatin1(whole.data(), static_cast<qsizetype>(whole.size()));
    if (grouping) {
        // Counts threes from the right, forced zeros included: 5 under "0,000" is padded to 0005
        // and gives "0,005".
        for (qsizetype k = wholeText.size() - 3; k > 0; k -= 3)
            wholeText.insert(k, u',');
        bool digitsWritten = false;
        for (qsizetype i = 0; i < intEnd; ++i) {
            const Item& it = items[i];
            if (it.literal || (it.ch != u'0' && it.ch != u'#' && it.ch != u',')) {
                out += it.ch;
            } else if ((it.ch == u'0' || it.ch == u'#') && !digitsWritten) {
                // The first place writes the whole number at once, so a literal standing between
                // places comes after all its digits.
                out += wholeText;
                digitsWritten = true;
            }
        }
    } else {
        // Fill the places from the right; the leftmost one takes what is left.
        QString part;
        qsizetype remaining = wholeText.size();
        int placesLeft = intPlaces;
        for (qsizetype i = intEnd - 1; i >= 0; --i) {
            const Item& it = items[i];
            if (!it.literal && (it.ch == u'0' || it.ch == u'#')) {
                --placesLeft;
                if (placesLeft == 0) {
                    // 12345 under "00-00" gives 5 and 4 to the right-hand places, 3 to the next
                    // and 12 to the leftmost, so the result is "123-45" and no digit is lost.
                    part.prepend(wholeText.left(remaining));
                    remaining = 0;
                } else if (remaining > 0) {
                    part.prepend(wholeText[--remaining]);
                }
            } else if (it.literal || it.ch != u',') {
                part.prepend(it.ch);
            }
        }
        // ".00" has no place for whole digits; 12.5 still gives "12.50", while 0.5 has none and
        // gives ".50".
        if (intPlaces == 0)
            part.prepend(wholeText);
        out += part;
    }

    // Point and fraction part.
    if (pointAt >= 0) {
        // The point is written even when the fraction was trimmed away: 5 under "0.##" gives "5.".
        out += u'.';
        qsizetype next = 0;
        for (qsizetype i = pointAt + 1; i < items.size(); ++i) {
            const Item& it = items[i];
            if (!it.literal && (it.ch == u'0' || it.ch == u'#')) {
                if (next < static_cast<qsizetype>(fraction.size()))
                    out += QChar::fromLatin1(fraction[static_cast<size_t>(next++)]);
            } else if (it.literal || (it.ch != u',' && it.ch != u'.')) {
                out += it.ch;
            }
        }
    }
    return out;
}

QString formatNumber(double value, const QString& pattern)
{
    if (pattern.isEmpty())
        return numberText(value);
    // The sign is judged before rounding: -0.001 under "0.00;(0.00)" takes the second section and
    // gives "(0.00)". An empty section falls back to the first.
    const auto secs = sections(pattern);
    if (kindOf(secs.front()) == Kind::Date)
        return Format(fromDateSerial(value), pattern);
    // Negative values take the second section without a sign, zero the third.
    if (value < 0 && secs.size() > 1 && !secs[1].isEmpty())
        return formatNumberSection(value, secs[1], false);
    if (value == 0 && secs.size() > 2 && !secs[2].isEmpty())
        return formatNumberSection(value, secs[2], false);
    return formatNumberSection(value, secs[0], true);
}

// ---- dates ------------------------------------------------------------------

QString padded(int value, int width) { return QString::number(value).rightJustified(width, u'0'); }

QString formatDateTime(const QDateTime& value, const QString& pattern)
{
    if (!value.isValid())
        return QString();
    if (pattern.isEmpty()) {
        // Day 0 of the serial stands for a time without a date, as CDate returns it. It is tested
        // before midnight, so 00:00:00 on that day is written as a time.
        if (value.date() == QDate(1899, 12, 30))
            return value.time().toString(QStringLiteral("HH:mm:ss"));
        if (value.time().msecsSinceStartOfDay() == 0)
            return dateText(value.date());
        return dateTimeText(value);
    }
    const auto items = sections(pattern).front();
    if (kindOf(items) == Kind::Number)
        return formatNumber(toDateSerial(value), pattern);

    // Runs of one format letter, with literals kept between them.
    struct Run
    {
        QChar letter;   // lower case; null for a literal
        int count = 0;
        QString literal;
    };
    QList<Run> runs;
    for (const Item& it : items) {
        const QChar l = it.ch.toLower();
        if (!it.literal && isDateLetter(it.ch)) {
            if (!runs.isEmpty() && runs.back().letter == l)
                ++runs.back().count;
            else
                runs.append({l, 1, QString()});
        } else {
            // Ordinary characters such as ":" join the literals in one run; its null letter keeps
            // it out of the search for neighbours below.
            if (runs.isEmpty() || !runs.back().letter.isNull())
                runs.append({QChar(), 0, QString()});
            runs.back().literal += it.ch;
        }
    }

    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const Run& r = runs[i];
        switch (r.letter.unicode()) {
        case 0: out += r.literal; break;
        case 'y':
            // A single "y" is the day of the year: 2024-03-05 gives 65. Two or three give the
            // year's last two digits, 24.
            if (r.count == 1)
                out += QString::number(d.dayOfYear());
            else if (r.count < 4)
                out += padded(d.year() % 100, 2);
            else
                out += padded(d.year(), 4);
            break;
        case 'm': {
            // Minutes when it follows an hour or comes before seconds.
            bool minutes = false;
            // Literals are passed over and the nearest letter on each side decides: "hh:mm" and
            // "mm:ss" are minutes, while the "mm" of "yyyy-mm-dd hh" lies between y and d and is
            // the month.
            for (qsizetype k = i - 1; k >= 0; --k) {
                if (!runs[k].letter.isNull()) {
                    minutes = runs[k].letter == u'h';
                    break;
                }
            }
            for (qsizetype k = i + 1; !minutes && k < runs.size(); ++k) {
                if (!runs[k].letter.isNull()) {
                    minutes = runs[k].letter == u's';
                    break;
                }
            }
            if (minutes)
                out += r.count == 1 ? QString::number(t.minute()) : padded(t.minute(), 2);
            else
                out += r.count == 1 ? QString::number(d.month()) : padded(d.month(), 2);
            break;
        }
        case 'd': out += r.count == 1 ? QString::number(d.day()) : padded(d.day(), 2); break;
        case 'h': out += r.count == 1 ? QString::number(t.hour()) : padded(t.hour(), 2); break;
        case 'n': out += r.count == 1 ? QString::number(t.minute()) : padded(t.minute(), 2); break;
        case 's': out += r.count == 1 ? QString::number(t.second()) : padded(t.second(), 2); break;
        default: break;
        }
    }
    return out;
}

// ---- text -------------------------------------------------------------------

QString formatText(const QString& text, const QList<Item>& items)
{
    // The signs act wherever they stand in the pattern, so "@@>" works as ">@@"; of "<" and ">"
    // the later one wins.
    bool leftToRight = false;
    int caseMode = 0;   // 1 lower, 2 upper
    int places = 0;
    for (const Item& it : items) {
        if (it.literal)
            continue;
        if (it.ch == u'!')
            leftToRight = true;
        else if (it.ch == u'<')
            caseMode = 1;
        else if (it.ch == u'>')
            caseMode = 2;
        else if (it.ch == u'@' || it.ch == u'&')
            ++places;
    }
    QString source = caseMode == 1 ? text.toLower() : caseMode == 2 ? text.toUpper() : text;
    if (places == 0)
        return source;

    QString out;
    if (leftToRight) {
        qsizetype next = 0;
        for (const Item& it : items) {
            if (!it.literal && (it.ch == u'@' || it.ch == u'&')) {
                // Here "@" pads on the right and "&" writes nothing: "abc" under "!@@@@@" gets two
                // spaces behind it.
                if (next < source.size())
                    out += source[next++];
                else if (it.ch == u'@')
                    out += u' ';
            } else if (it.literal || (it.ch != u'!' && it.ch != u'<' && it.ch != u'>')) {
                out += it.ch;
            }
        }
        // Text beyond the places is kept at the end: "12345" under "!@@-@@" gives "12-345".
        out += source.mid(next);
        return out;
    }
    // Filled from the right, so short text is padded on the left: "abc" under "@@@@@" gets two
    // spaces in front, and "12345" under "@@-@@" gives "123-45".
    qsizetype remaining = source.size();
    int placesLeft = places;
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        const Item& it = items[i];
        if (!it.literal && (it.ch == u'@' || it.ch == u'&')) {
            --placesLeft;
            if (remaining > 0) {
                // The leftmost place takes every character still left.
                const qsizetype take = placesLeft == 0 ? remaining : 1;
                out.prepend(source.mid(remaining - take, take));
                remaining -= take;
            } else if (it.ch == u'@') {
                out.prepend(u' ');
            }
        } else if (it.literal || (it.ch != u'<' && it.ch != u'>')) {
            out.prepend(it.ch);
        }
    }
    return out;
}

}   // namespace

QString Format(double value, const QString& pattern)
{
    if (kindOf(pattern) == Kind::Text)
        return formatText(numberText(value), sections(pattern).front());
    return formatNumber(value, pattern);
}

QString Format(const QDate& date, const QString& pattern)
{
    if (!date.isValid())
        return QString();
    return Format(QDateTime(date, QTime(0, 0)), pattern);
}

QString Format(const QDateTime& value, const QString& pattern)
{
    if (kindOf(pattern) == Kind::Text)
        return formatText(Format(value, QString()), sections(pattern).front());
    return formatDateTime(value, pattern);
}

QString Format(const QString& text, const QString& pattern)
{
    if (pattern.isEmpty())
        return text;
    switch (kindOf(pattern)) {
    case Kind::Text: return formatText(text, sections(pattern).front());
    case Kind::Number:
    case Kind::Date:
        // A number is tried before a date, even for a date pattern: a text CDbl takes counts as a
        // day serial. Text that neither reader takes comes back unchanged.
        if (const auto number = CDbl(text))
            return Format(*number, pattern);
        if (const auto date = CDate(text))
            return Format(*date, pattern);
        return text;
    case Kind::Plain: break;
    }
    return text;
}

QString patternWithDecimals(const QString& head, int decimals) { return head + QString(qMax(0, decimals), u'0'); }

double roundByFormat(double x, int decimals)
{
    // A value that already has no more than `decimals` decimals (most quantities and prices) is
    // read back from its text as the nearest double to its digits over the power of ten, which
    // a division gives without the text: far from a half in the last place, neither the
    // rounding to 15 digits nor the one to `decimals` moves the digits.
    static constexpr double tens[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals >= 0 && decimals <= 9 && std::isfinite(x)) {
        // 12.34 at two decimals scales to about 1234 and returns from here. 2.675 scales to about
        // 267.5, too far from a whole number, and takes the text path, which gives 2.68.
        const double scaled = x * tens[decimals];
        const double digits = std::round(scaled);
        // Zero is left to the text path, which writes no minus sign for it, so -1e-9 does not come
        // back as -0. Below 1e12 the scaled value has at most 12 whole digits, so the 15-digit
        // form still holds three digits past the last place kept, and a distance under 1e-6 cannot
        // change the rounding.
        if (digits != 0 && std::fabs(scaled) < 1e12 && std::fabs(scaled - digits) < 1e-6)
            return digits / tens[decimals];
    }
    // A value next to the largest double, written out and read back, can round up beyond it:
    // such a value has no decimals to round and stays as it is, never infinite.
    const double rounded = Val(Format(x, patternWithDecimals(QStringLiteral("###0."), decimals)));
    return std::isfinite(rounded) || !std::isfinite(x) ? rounded : x;
}

}   // namespace qorv
