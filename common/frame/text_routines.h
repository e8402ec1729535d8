#pragma once
// Text routines every library carries: the pinyin initials a lookup compares
// typed text with, and the operator's name taken from the login label (the
// maker of a document, the maker line of a print). One copy for the lookups,
// the prints and the forms.

#include <QString>

namespace qorv {

// The run of pinyin initials of a text: 铜版纸 gives "TBZ", "80克铜版纸"
// gives "80KTBZ". The text is trimmed first; an empty or blank text gives "".
// Single-byte characters pass through, letters upper-cased. Double-byte
// characters (code page 936) below 啊 (B0A1: full-width letters and signs)
// pass through unchanged; from 啊 on, a character gives the initial of the
// range of GB2312 that holds its code. The ranges are the 23 first-level
// starts; there is none for I, U or V, and everything from 匝 (D4D1) to the
// end of the code space gives "Z", the second-level characters and the
// upper GBK areas included, as the workstations always did.
QString PinyinInitials(const QString &text);

// The part of the trimmed text after its last "."; the whole trimmed text
// without a point; "" for an empty or blank text. The result is not trimmed
// again ("管理员. 张三" gives " 张三").
QString TextAfterLastDot(const QString &text);

// Takes a text and does nothing with it (the lookup window's edit key).
inline void IgnoreText(const QString &) {}

} // namespace qorv
