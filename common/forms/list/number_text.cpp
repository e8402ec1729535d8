#include "common/forms/list/number_text.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qorv {

QString shortestNumberText(double value)
{
    char16_t text[kShortestNumberTextMax];
    return QString(reinterpret_cast<const QChar*>(text), shortestNumberText(value, text));
}

int shortestNumberText(double value, char16_t* text)
{
    // Zero (with its sign), infinities and NaN: Qt's own texts.
    auto qtText = [&] {
        const QString t = QString::number(value, 'g', QLocale::FloatingPointShortest);
        const int n = int(std::min<qsizetype>(t.size(), kShortestNumberTextMax));
        std::copy_n(t.utf16(), n, text);
        return n;
    };
    if (!std::isfinite(value) || value == 0)
        return qtText();
    // A whole number of at most four digits is written as it is (its exponent form is never
    // shorter): most quantities and many amounts of a list.
    if (std::abs(value) < 10000 && value == std::trunc(value)) {
        char whole[8];
        const char* end = std::to_chars(whole, whole + sizeof whole, int(value)).ptr;
        std::copy(static_cast<const char*>(whole), end, text);
        return int(end - whole);
    }
    // A value of one to four decimals from 0.001 to a billion (quantities, prices and amounts):
    // its decimal digits are the shortest that read back to it, since two decimals of no more
    // than fifteen digits never read as one double, and for such a value in that range the
    // decimal form is the shorter. It is that decimal when the division of its digits by the power of ten, exactly
    // rounded, gives the value back.
    if (const double a = std::abs(value); a >= 0.001 && a < 1e9 && a != std::trunc(a)) {
        double scale = 1;
        for (int decimals = 1; decimals <= 4; ++decimals) {
            scale *= 10;
            const double scaled = std::round(a * scale);
            if (scaled / scale != a)
                continue;
            char digits[24];
            const char* end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(scaled)).ptr;
            const int n = int(end - digits);
            int k = 0;
            if (value < 0)
                text[k++] = u'-';
            if (n <= decimals) {
                text[k++] = u'0';
                text[k++] = u'.';
                for (int i = n; i < decimals; ++i)
                    text[k++] = u'0';
                for (int i = 0; i < n; ++i)
                    text[k++] = char16_t(digits[i]);
            } else {
                for (int i = 0; i < n; ++i) {
                    if (i == n - decimals)
                        text[k++] = u'.';
                    text[k++] = char16_t(digits[i]);
                }
            }
            return k;
        }
    }
    // The shortest digits that read back to `value`, as d.ddde±XX.
    char sci[48];
    const auto [sciEnd, ec] = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    if (ec != std::errc())
        return qtText();
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[24];
    int n = 0;
    for (; p < sciEnd && *p != 'e'; ++p)
        if (*p != '.' && n < int(sizeof digits))
            digits[n++] = *p;
    int exponent = 0;
    if (p < sciEnd)
        std::from_chars(p + 1 + (p + 1 < sciEnd && p[1] == '+'), sciEnd, exponent);
    // The decimal point's place after the first `decpt` digits. Qt writes
    // whichever form is shorter, the decimal form when both are as long;
    // the exponent has at least two digits.
    const int decpt = exponent + 1;
    const int exponentLength = n + (n > 1 ? 1 : 0) + 2 + (std::abs(exponent) >= 100 ? 3 : 2);
    const int decimalLength = decpt <= 0 ? 2 - decpt + n : (n > decpt ? n + 1 : decpt);

    // At most a sign and 23 characters: the decimal form is used only while
    // it is no longer than the exponent form.
    char out[kShortestNumberTextMax];
    int k = 0;
    if (negative)
        out[k++] = '-';
    if (decimalLength <= exponentLength) {
        if (decpt <= 0) {
            out[k++] = '0';
            out[k++] = '.';
            for (int i = 0; i < -decpt; ++i)
                out[k++] = '0';
            for (int i = 0; i < n; ++i)
                out[k++] = digits[i];
        } else {
            for (int i = 0; i < n || i < decpt; ++i) {
                if (i == decpt)
                    out[k++] = '.';
                out[k++] = i < n ? digits[i] : '0';
            }
        }
    } else {
        out[k++] = digits[0];
        if (n > 1) {
            out[k++] = '.';
            for (int i = 1; i < n; ++i)
                out[k++] = digits[i];
        }
        out[k++] = 'e';
        out[k++] = exponent < 0 ? '-' : '+';
        const int e = std::abs(exponent);
        if (e < 10)
            out[k++] = '0';
        k = int(std::to_chars(out + k, out + sizeof out, e).ptr - out);
    }
    std::copy_n(out, k, text);
    return k;
}

}   // namespace qorv
