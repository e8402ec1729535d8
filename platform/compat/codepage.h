#pragma once

// Character codes of the simplified-Chinese ANSI code page 936 (GBK), as the
// old runtime's Asc and Chr gave them. The password digest, the pinyin
// initials and print-width counts depend on them.

#include <QByteArray>
#include <QChar>
#include <QString>

namespace qorv {

// Asc of one character: ASCII and other single-byte characters 0..255; a
// double-byte character its two bytes as a signed 16-bit number (lead byte
// high, so always negative: 中 gives -10544); a character the code page lacks
// (a lone surrogate half and the invisible formatting characters included)
// gives 63, the code of "?". Private-use characters take the code page's
// user-defined area, as the workstations did.
int ansiCode(QChar c);

// Chr: the character of a code as ansiCode gives it: 0..255 a single byte,
// -32768..-1 (or the same pair unsigned, 256..65535) a lead and a trail
// byte. Empty text for a code that names no character of the code page
// (a lead byte alone, an unassigned pair, a code outside -32768..65535).
QString Chr(int code);

// The text in code page 936 (unmapped characters become "?").
QByteArray toAnsi(const QString& text);

// Code page 936 bytes back to text.
QString fromAnsi(const QByteArray& bytes);

}   // namespace qorv
