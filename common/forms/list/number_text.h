#pragma once

// The text of a double exactly as QVariant(double).toString() and
// QString::number(d, 'g', QLocale::FloatingPointShortest) write it (the
// shortest digits that read back to the same number, in decimal form unless
// the exponent form is shorter), made in a fraction of the time: a list of
// 100,000 rows holds hundreds of thousands of them.

#include <QString>

namespace qorv {

QString shortestNumberText(double value);

// The same text written into `out`, which holds kShortestNumberTextMax
// characters; returns its length.
constexpr int kShortestNumberTextMax = 32;
int shortestNumberText(double value, char16_t* out);

}   // namespace qorv
