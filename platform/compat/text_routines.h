#pragma once
// Text routines every library carries: the pinyin initials a lookup compares
// typed text with, the operator's name taken from the login label (the
// maker of a document, the maker line of a print), amounts in words and the
// number texts of the order forms and their prints. One copy for the
// lookups, the prints and the forms.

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
QString PinyinInitials(const QString& text);

// The part of the trimmed text after its last "."; the whole trimmed text
// without a point; "" for an empty or blank text. The result is not trimmed
// again ("管理员. 张三" gives " 张三").
QString TextAfterLastDot(const QString& text);

// An amount in the capital form of financial documents: 1010.5 gives
// "壹仟零壹拾元伍角整", 100.05 "壹佰元零伍分". The amount is first written with
// two decimals ("###.00", rounded); below 0.01 (zero and negative amounts
// included) or beyond 13 whole digits the result is "". Zeros between digits
// give one "零"; the units 元, 万 and 亿 stand even when their digit is 0 (万
// not when four zeros of a run lie between 亿 and 元); an amount without fen
// ends in "整". A 13th whole digit is written with 万 before the 亿 (万亿).
QString AmountInWords(double amount);

// A number as text, as the runtime writes a double (numberText), always with
// a "0" before a bare point: 0.25 gives "0.25", 12.5 "12.5", 3 "3".
QString NumberText(double value);
// NumberText, except that a negative value between -1 and 0 keeps the bare point after its
// sign: -0.5 gives "-.5" (0.5 still "0.5"). The finance library's own number text.
QString NumberTextBareSign(double value);

// The text matched as it stands in a LIKE pattern with the escape character
// '!': "!", "%" and "_" lose their pattern meaning.
QString likeLiteral(const QString& text);

// A number with a fraction raised to the next whole number: 2.3 gives 3,
// 7.0001 gives 8, -2.3 gives -2; a whole number (also one whose fraction is
// lost in 15 significant digits) stays as it is.
double RoundUp(double value);

// Takes a text and does nothing with it (the lookup window's edit key).
inline void IgnoreText(const QString&) { }

}   // namespace qorv
