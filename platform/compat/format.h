#pragma once

// The runtime's Format for the patterns the suite uses.
//
// Number patterns: "0" digit or zero, "#" digit or nothing, "." decimal point
// (kept at the end when no decimal places follow: 12 with "##0." is "12."),
// "," thousands grouping when it stands among the whole-number placeholders,
// "%" percent (value times 100), other characters, "\x" and "..." as literal
// text; up to three sections "positive;negative;zero". Rounding is half away
// from zero on the value's 15-digit decimal form, so 1.005 with "0.00" is
// "1.01". An integer part of only "#" writes no digit for zero: 0 with "###"
// is "", 0.5 with "###.00" is ".50". A negative value that rounds to zero
// is written without its sign (-0.001 with "0.00" is "0.00"). Scaling by
// trailing commas and exponent patterns ("0.00E+00") are not supported.
//
// Date patterns (letters in any case): "yyyy", "yy", "m", "mm" (minutes when
// they follow "h"/"hh" or come before "s"/"ss"), "d", "dd", "h", "hh", "n",
// "nn", "s", "ss"; any other character is written as it is ("yyyy年mm月dd日").
// Month and day names ("mmm", "ddd" and longer) and AM/PM are not supported:
// "mmm"/"mmmm" write the month number, "ddd"/"dddd" the day number.
//
// Text patterns: "@" a character or a blank, "&" a character or nothing,
// filled from the right; "!" fills from the left; "<" lower case, ">" upper
// case.
//
// An empty pattern writes the value as the runtime wrote it (numberText,
// dates as "yyyy-mm-dd" with " hh:mm:ss" when there is a time of day).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace qorv {

QString Format(double value, const QString& pattern);
QString Format(const QDate& date, const QString& pattern);
QString Format(const QDateTime& value, const QString& pattern);

// A text is formatted as the runtime did it: a numeric text (CDbl) as a
// number, a date text (IsDate) as a date, anything else by the text
// placeholders, or unchanged when the pattern has none.
QString Format(const QString& text, const QString& pattern);

// The numeric pattern made of a head and a count of decimal zeros, as the
// layout tables build it: ("#,##0.", 2) gives "#,##0.00", ("##0.", 0) "##0.".
QString patternWithDecimals(const QString& head, int decimals);

// x rounded to `decimals` places the way the programs rounded money and
// quantities: formatted with "###0." and that many zeros (half away from zero
// on the 15-digit decimal form) and read back with Val.
double roundByFormat(double x, int decimals);

}   // namespace qorv
