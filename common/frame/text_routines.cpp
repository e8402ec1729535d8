/*
 * Builds a lookup key from a text by finding each character's code page 936 code in a table of
 * range starts, and cuts a text down to what follows its last dot. Neither routine keeps state.
 */
#include "common/frame/text_routines.h"

#include "platform/compat/codepage.h"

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
        // A range ends where the next one starts, so the table must stay in ascending order; the
        // last runs to 0xFFFF. 0xB0C4 still gives "A", 0xB0C5 gives "B".
        const int end = i + 1 < kRangeCount ? kRanges[i + 1].first : 0x10000;
        if (code >= kRanges[i].first && code < end)
            return QLatin1Char(kRanges[i].initial);
    }
    return {};
}

} // namespace

QString PinyinInitials(const QString &text)
{
    const QString t = text.trimmed();
    QString out;
    out.reserve(t.size());
    for (const QChar c : t) {
        int code = ansiCode(c);
        // A negative code is a 16-bit value with its top bit set: -20319 becomes 45217, which is
        // 0xB0A1.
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

QString TextAfterLastDot(const QString &text)
{
    const QString t = text.trimmed();
    const int dot = t.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? t : t.mid(dot + 1);
}

} // namespace qorv
