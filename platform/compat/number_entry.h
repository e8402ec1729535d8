#pragma once

// How every number entry of the suite reads the characters it is given, typed, composed by an
// input method or pasted, in a box or a grid's cell alike: a full-width digit (U+FF10..U+FF19)
// is its digit, the full-width point, minus, plus and comma are ".", "-", "+" and ",", the
// ideographic full stop "。" (what a Chinese input method types for the point key) is "." too,
// and the ideographic blank is a blank; every other character stays what it is. A clerk whose input
// method is in full-width mode types "１２．５" and means 12.5. What an entry then takes of
// what it reads (digits only, a sign, one point, its decimals) is that entry's own rule, the
// same for a full-width key as for its ASCII one.
//
//   numberEntryText("１，０００．５")   "1,000.5"
//   numberEntryChar(u'Ａ')             u'Ａ' (a letter stays a letter)

#include <QChar>
#include <QString>

namespace qorv {

QChar numberEntryChar(QChar c);
QString numberEntryText(const QString& text);

}   // namespace qorv
