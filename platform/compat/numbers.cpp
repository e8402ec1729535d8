#include "platform/compat/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace qorv {

namespace {

// Blanks the runtime's Val skipped wherever they stood.
bool isValBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Parses a cleaned decimal text "[-]digits[.digits][e[+-]digits]" made only of
// ASCII characters; the value is nearest the decimal text. Values beyond the
// double range give +/-infinity, values below it 0.
double parseCleanDecimal(const std::string& s)
{
    if (s.empty() || s == "-")
        return 0.0;
    double value = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc())
        return value;
    // Out of range: find the decimal magnitude to tell overflow from underflow.
    const bool negative = s.front() == '-';
    const auto ePos = s.find('e');
    const std::string mant =
        s.substr(negative ? 1 : 0, ePos == std::string::npos ? std::string::npos : ePos - (negative ? 1 : 0));
    long long exponent = 0;
    if (ePos != std::string::npos) {
        std::string ex = s.substr(ePos + 1);
        const bool exNeg = !ex.empty() && ex.front() == '-';
        if (!ex.empty() && (ex.front() == '-' || ex.front() == '+'))
            ex.erase(0, 1);
        for (char c : ex) {
            exponent = exponent * 10 + (c - '0');
            if (exponent > 100000000)
                break;
        }
        if (exNeg)
            exponent = -exponent;
    }
    // Position of the first significant digit relative to the point.
    long long magnitude = 0;
    const auto point = mant.find('.');
    const std::string whole = mant.substr(0, point);
    const auto firstWhole = whole.find_first_not_of('0');
    if (firstWhole != std::string::npos) {
        magnitude = static_cast<long long>(whole.size() - firstWhole);
    } else if (point != std::string::npos) {
        const std::string frac = mant.substr(point + 1);
        const auto firstFrac = frac.find_first_not_of('0');
        if (firstFrac == std::string::npos)
            return negative ? -0.0 : 0.0;
        magnitude = -static_cast<long long>(firstFrac);
    } else {
        return negative ? -0.0 : 0.0;
    }
    if (magnitude + exponent > 0)
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return negative ? -0.0 : 0.0;
}

// Hex or octal digits after "&H"/"&O": up to 16 bits read as a signed 16-bit
// value, up to 32 bits as a signed 32-bit value, more is an overflow.
double radixValue(unsigned long long value, bool overflow)
{
    if (overflow || value > 0xFFFFFFFFull)
        return std::numeric_limits<double>::infinity();
    if (value <= 0xFFFFu)
        return static_cast<qint16>(static_cast<quint16>(value));
    return static_cast<qint32>(static_cast<quint32>(value));
}

// Reads "&H..."/"&O..." from position i (at the "&"); blanks inside skipped
// when skipBlanks. Returns the position after the last digit read.
qsizetype readRadix(QStringView text, qsizetype i, bool skipBlanks, double* out, bool* anyDigit)
{
    const auto n = text.size();
    ++i;   // "&"
    while (skipBlanks && i < n && isValBlank(text[i]))
        ++i;
    *anyDigit = false;
    *out = 0;
    if (i >= n)
        return i;
    const QChar kind = text[i].toUpper();
    int radix = 0;
    if (kind == u'H')
        radix = 16;
    else if (kind == u'O')
        radix = 8;
    else
        return i;
    ++i;
    unsigned long long value = 0;
    bool overflow = false;
    while (i < n) {
        const QChar c = text[i];
        if (skipBlanks && isValBlank(c)) {
            ++i;
            continue;
        }
        const int d = c.isDigit() && c.unicode() < 128                    ? c.unicode() - '0'
            : (radix == 16 && c.toUpper() >= u'A' && c.toUpper() <= u'F') ? c.toUpper().unicode() - 'A' + 10
                                                                          : -1;
        if (d < 0 || d >= radix)
            break;
        value = value * radix + d;
        if (value > 0xFFFFFFFFull)
            overflow = true;
        *anyDigit = true;
        ++i;
    }
    *out = radixValue(value, overflow);
    return i;
}

// Appends the digits of `t` from `i` on to `out` and leaves `i` after them; true when there was
// one.
bool takeDigits(QStringView t, qsizetype& i, std::string& out)
{
    bool any = false;
    while (i < t.size() && isDigit(t[i])) {
        out += static_cast<char>(t[i].unicode());
        any = true;
        ++i;
    }
    return any;
}

// The strict number reading of CDbl and IsNumeric.
std::optional<double> wholeNumber(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.front() == u'&') {
        double value = 0;
        bool anyDigit = false;
        const auto end = readRadix(t, 0, false, &value, &anyDigit);
        if (!anyDigit || end != t.size() || std::isinf(value))
            return std::nullopt;
        return value;
    }
    std::string clean;
    qsizetype i = 0;
    const auto n = t.size();
    if (t[i] == u'+' || t[i] == u'-') {
        if (t[i] == u'-')
            clean += '-';
        ++i;
    }
    bool digits = false;
    while (i < n && (isDigit(t[i]) || t[i] == u',')) {
        if (t[i] != u',') {
            clean += static_cast<char>(t[i].unicode());
            digits = true;
        }
        ++i;
    }
    if (i < n && t[i] == u'.') {
        clean += '.';
        ++i;
        if (takeDigits(t, i, clean))
            digits = true;
    }
    if (!digits)
        return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        std::string ex = "e";
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) {
            ex += static_cast<char>(t[i].unicode());
            ++i;
        }
        if (!takeDigits(t, i, ex))
            return std::nullopt;
        clean += ex;
    }
    if (i != n)
        return std::nullopt;
    const double value = parseCleanDecimal(clean);
    if (std::isinf(value))
        return std::nullopt;
    return value;
}

}   // namespace

double Val(const QString& text)
{
    const auto n = text.size();
    qsizetype i = 0;
    while (i < n && isValBlank(text[i]))
        ++i;
    if (i < n && text[i] == u'&') {
        double value = 0;
        bool anyDigit = false;
        readRadix(text, i, true, &value, &anyDigit);
        return value;
    }
    std::string clean;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            clean += '-';
        ++i;
    }
    bool point = false;
    bool digits = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isValBlank(c))
            continue;
        if (isDigit(c)) {
            clean += static_cast<char>(c.unicode());
            digits = true;
        } else if (c == u'.' && !point) {
            clean += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    // An exponent counts only when at least one digit follows it.
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        std::string ex = "e";
        qsizetype j = i + 1;
        while (j < n && isValBlank(text[j]))
            ++j;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            ex += static_cast<char>(text[j].unicode());
            ++j;
        }
        bool exDigits = false;
        for (; j < n; ++j) {
            if (isValBlank(text[j]))
                continue;
            if (!isDigit(text[j]))
                break;
            ex += static_cast<char>(text[j].unicode());
            exDigits = true;
        }
        if (exDigits)
            clean += ex;
    }
    return parseCleanDecimal(clean);
}

bool IsNumeric(const QString& text) { return wholeNumber(text).has_value(); }

std::optional<double> CDbl(const QString& text) { return wholeNumber(text); }

std::optional<double> CDbl(QStringView text) { return wholeNumber(text); }

std::optional<qint16> CInt(double x)
{
    const double r = std::nearbyint(x);
    if (!(r >= -32768.0 && r <= 32767.0))
        return std::nullopt;
    return static_cast<qint16>(r);
}

std::optional<qint32> CLng(double x)
{
    const double r = std::nearbyint(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return std::nullopt;
    return static_cast<qint32>(r);
}

std::optional<qint16> CInt(const QString& text)
{
    const auto value = CDbl(text);
    return value ? CInt(*value) : std::nullopt;
}

std::optional<qint32> CLng(const QString& text)
{
    const auto value = CDbl(text);
    return value ? CLng(*value) : std::nullopt;
}

std::optional<bool> CBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto value = CDbl(t))
        return *value != 0.0;
    return std::nullopt;
}

QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

double Round(double x, int decimals)
{
    if (!std::isfinite(x))
        return x;
    if (decimals < 0)
        decimals = 0;
    if (decimals > 22)
        return x;
    const double scale = std::pow(10.0, decimals);
    const double scaled = x * scale;
    // Beyond 2^52 a double has no fraction left to round.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0)
        return x;
    return std::nearbyint(scaled) / scale;
}

double Int(double x) { return std::floor(x); }

QString numberText(double x)
{
    if (std::isnan(x))
        return QStringLiteral("-1.#IND");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("1.#INF") : QStringLiteral("-1.#INF");
    if (x == 0.0)
        return QStringLiteral("0");
    // 15 significant digits: d.dddddddddddddde[+-]x
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
    std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, ePos - 2);
    const int exponent = std::stoi(sci.substr(ePos + 1));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = x < 0 ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        const int a = std::abs(exponent);
        if (a < 10)
            out += '0';
        out += std::to_string(a);
    } else if (exponent >= 0) {
        const auto wholeLen = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= wholeLen) {
            out += digits + std::string(wholeLen - digits.size(), '0');
        } else {
            out += digits.substr(0, wholeLen) + "." + digits.substr(wholeLen);
        }
    } else {
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

std::optional<double> parseNumberText(const QString& text) { return wholeNumber(text); }

}   // namespace qorv
