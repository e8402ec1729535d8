#pragma once

// Number conversions as the old desktop runtime did them. Stored data and
// typed texts were made with these rules, so the suite keeps them exactly.

#include <QString>
#include <QStringView>

#include <optional>

namespace qorv {

// The leading number of a text (the runtime's Val): blanks, tabs and line
// feeds are skipped anywhere, then an optional sign, digits with one decimal
// point and an exponent "E"/"D" with optional sign; "&H" hex and "&O" octal
// prefixes read 16-bit (up to 4 hex digits) or 32-bit values as signed.
// Reading stops at the first character that cannot continue the number; no
// number gives 0. A value beyond the double range gives +/-infinity (the
// runtime raised an overflow there).
double Val(const QString& text);

// True when the whole text (blanks around it allowed) is a number the runtime
// accepted: sign, digits with "," group separators, one ".", exponent, or
// "&H"/"&O" forms. The empty text is not numeric.
bool IsNumeric(const QString& text);

// The whole text as a number by the rules of IsNumeric (the runtime's CDbl);
// nullopt when the text is not numeric.
std::optional<double> CDbl(const QString& text);
// The same read where the text lies (a grid cell's packed text), without a copy.
std::optional<double> CDbl(QStringView text);

// Round half to even to a 16-bit integer (the runtime's CInt); nullopt on
// overflow or a NaN, where the runtime raised an overflow error.
std::optional<qint16> CInt(double x);

// Round half to even to a 32-bit integer (the runtime's CLng); nullopt on
// overflow or a NaN.
std::optional<qint32> CLng(double x);

// A text to a 16-bit or 32-bit integer as CInt and CLng took one: the whole
// text must be numeric (CDbl), then it is rounded half to even; nullopt for
// a text that is not numeric (the runtime's type mismatch) or on overflow.
std::optional<qint16> CInt(const QString& text);
std::optional<qint32> CLng(const QString& text);

// A text read as a truth value (the runtime's CBool): "True"/"False" in any
// case with blanks around, or a numeric text (true when not 0); nullopt for
// anything else, the empty text included (the runtime's type mismatch).
std::optional<bool> CBool(const QString& text);

// A truth value written as the runtime wrote it: "True" or "False".
QString boolText(bool value);

// Round to the given decimal places, halves to the even digit (the runtime's
// Round: x scaled by 10^decimals, rounded half to even, scaled back).
// Negative decimals count as 0.
double Round(double x, int decimals = 0);

// The largest whole number not above x (the runtime's Int).
double Int(double x);

// A double written as the runtime wrote it (CStr): at most 15 significant
// digits, no trailing zeros, "." as point, "0." before a fraction; exponent
// form "1.5E+20" from 1E+15 up and "1E-05" below 1E-4; negative zero as "0".
QString numberText(double x);

// Inverse of numberText: the whole text read back as a number (same rules as
// CDbl).
std::optional<double> parseNumberText(const QString& text);

}   // namespace qorv
