#include "platform/compat/text_routines.h"

#include "platform/compat/codepage.h"
#include "platform/compat/format.h"
#include "platform/compat/numbers.h"

#include <cmath>

namespace qorv {

namespace {

struct InitialRange
{
    char initial;
    int first;   // code of the range's first character
};

// First characters of the first-level GB2312 ranges, by their code page 936 codes.
constexpr InitialRange kRanges[] = {
    {'A', 0xB0A1}, {'B', 0xB0C5}, {'C', 0xB2C1}, {'D', 0xB4EE}, {'E', 0xB6EA}, {'F', 0xB7A2},
    {'G', 0xB8C1}, {'H', 0xB9FE}, {'J', 0xBBF7}, {'K', 0xBFA6}, {'L', 0xC0AC}, {'M', 0xC2E8},
    {'N', 0xC4C3}, {'O', 0xC5B6}, {'P', 0xC5BE}, {'Q', 0xC6DA}, {'R', 0xC8BB}, {'S', 0xC8F6},
    {'T', 0xCBFA}, {'W', 0xCDDA}, {'X', 0xCEF4}, {'Y', 0xD1B9}, {'Z', 0xD4D1},
};
constexpr int kRangeCount = int(sizeof(kRanges) / sizeof(kRanges[0]));

QChar initialOf(int code)
{
    for (int i = 0; i < kRangeCount; ++i) {
        const int end = i + 1 < kRangeCount ? kRanges[i + 1].first : 0x10000;
        if (code >= kRanges[i].first && code < end)
            return QLatin1Char(kRanges[i].initial);
    }
    return {};
}

}   // namespace

QString PinyinInitials(const QString& text)
{
    const QString t = text.trimmed();
    QString out;
    out.reserve(t.size());
    for (const QChar c : t) {
        int code = ansiCode(c);
        if (code < 0)
            code += 0x10000;   // the two bytes, lead byte high
        if (code < 0x8000) {
            const QChar up = c.toUpper();
            out += (up >= QLatin1Char('A') && up <= QLatin1Char('Z')) ? up : c;
        } else if (code < kRanges[0].first) {
            out += c;
        } else {
            out += initialOf(code);
        }
    }
    return out;
}

QString TextAfterLastDot(const QString& text)
{
    const QString t = text.trimmed();
    const int dot = t.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? t : t.mid(dot + 1);
}

QString AmountInWords(double amount)
{
    static const QString digits = QStringLiteral("壹贰叁肆伍陆柒捌玖");
    // Units by position from the right end of the digit string; the 15th
    // (a 13th whole digit) is 万 of 万亿.
    static const QString units = QStringLiteral("分角元拾佰仟万拾佰仟亿拾佰仟万");

    const QString formatted = Format(amount, QStringLiteral("###.00")).trimmed();
    if (amount < 0.01 || formatted.size() > 16)
        return {};
    const QString d = QString(formatted).remove(QLatin1Char('.'));
    const int n = int(d.size());
    auto digitAt = [&](int i) { return d.at(i).digitValue(); };
    auto unitOf = [&](int position) { return units.at(position - 1); };

    QString out;
    if (digitAt(0) != 0)
        out += digits.at(digitAt(0) - 1) + QString(unitOf(n));

    bool inRun = false;
    int zeros = 0;
    for (int i = 1; i < n; ++i) {
        const int k = n - i;   // position of this digit
        const int v = digitAt(i);
        if (v != 0) {
            if (inRun)
                out += QStringLiteral("零");
            inRun = false;
            out += digits.at(v - 1) + QString(unitOf(k));
            continue;
        }
        if (!inRun) {
            inRun = true;
            zeros = 0;
        }
        if (n > 10 && k <= 10)
            ++zeros;
        if (k == 3 || k == 11 || k == 15)
            out += unitOf(k);
        else if (k == 7 && zeros <= 3)
            out += unitOf(k);
        if (k == 1) {
            out += QStringLiteral("整");
            break;
        }
    }

    const int yuan = int(out.indexOf(QStringLiteral("元")));
    if (yuan >= 0 && out.contains(QStringLiteral("角"))) {
        const int zero = int(out.indexOf(QStringLiteral("零"), yuan + 1));
        if (zero >= 0)
            out.remove(zero, 1);
    }
    return out;
}

QString NumberText(double value)
{
    QString text = numberText(value);
    if (text.indexOf(QLatin1Char('.')) == 0)
        text.prepend(QLatin1Char('0'));
    return text;
}

QString NumberTextBareSign(double value)
{
    QString text = NumberText(value);
    // numberText writes "-0." before a negative fraction; the sign goes straight before the point.
    if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

double RoundUp(double value)
{
    // Whole as far as the written number goes: the runtime compared the
    // text, so a fraction beyond 15 significant digits does not count.
    const double written = parseNumberText(numberText(value)).value_or(value);
    if (std::isnan(written) || std::isinf(written) || Int(written) == written)
        return written;
    return std::ceil(written);
}

QString likeLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == QLatin1Char('!') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            out += QLatin1Char('!');
        out += ch;
    }
    return out;
}

}   // namespace qorv
