#pragma once

// The operator password digest stored in the operators table. Every login,
// password change and operator maintenance computes and compares it; the
// digests already stored must keep matching, so each step is fixed:
//   1. each character's code page 936 code (ansiCode) in decimal, joined;
//   2. the joined text read as a leading number x (Val: a "-" after the
//      first code ends the number);
//   3. y = Int(x * x / 3) + x in double precision;
//   4. y written with at most 15 significant digits, exponent form from
//      1E+15 up ("3.20067416373502E+17"); empty when y is 0.

#include <QString>

#include <optional>

namespace qorv {

// The digest of a password text as typed. "abc" gives "320068329966", the
// empty text the empty text. nullopt when x * x leaves the double range (a
// joined run of more than about 154 digits): the old program stopped there
// with an overflow error; callers report it instead of crashing.
std::optional<QString> PasswordCode(const QString& text);

}   // namespace qorv
