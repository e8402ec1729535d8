#pragma once

// Key filters of the input boxes.
//
// A key code is the signed 16-bit character code a key press delivers:
// 8 Backspace, 13 Enter, 48..57 the digits, and a double-byte character of
// the Chinese code page (936) arrives as one negative code (lead byte * 256 +
// trail byte - 65536). A filter swallows a key by setting its code to 0.

#include <QString>
#include <QtGlobal>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QObject;
class QValidator;

namespace qorv {

// Code-page-936 key code of one character (negative for double-byte
// characters, 63 "?" for a character the code page lacks).
qint16 KeyCodeOf(QChar c);
// The character a key code stands for (the reverse of KeyCodeOf); a null
// QChar for 0 and for codes that are no character of the code page.
QChar CharOfKeyCode(qint16 code);

// Key-down codes as the forms test them (65..90 letters, 112.. F1.., 13 Enter,
// 37..40 arrows ...) and the shift state (1 Shift, 2 Ctrl, 4 Alt).
qint16 KeyDownCodeOf(const QKeyEvent* event);
qint16 ShiftStateOf(Qt::KeyboardModifiers modifiers);
// The button code of the mouse events (1 left, 2 right, 4 middle, added up).
qint16 MouseButtonCodeOf(Qt::MouseButtons buttons);

// A key as a number entry reads it (numberEntryChar, platform/compat/number_entry.h): the code
// of a full-width digit, point, sign or comma becomes that of its ASCII character, every other
// code stays. Each filter of a number entry below reads its key so first, and hands the
// character it read back in the key: a box types the key as the filter leaves it, so that
// "１" typed into a number box comes out as "1".
void ReadNumberKey(qint16& key);

// --- Filters deciding on the code alone -----------------------------------

// Keeps every code below 256 read as unsigned: swallows double-byte characters.
void FilterSingleByteKey(qint16& key);
// Letters and digits. The base-data library's build also keeps every code up
// to 52 (control keys, blank, "!".."/", double-byte characters); the other
// libraries keep only letters, digits and Backspace.
void FilterAlnumKey(qint16& key, bool baseDataBuild = false);
// Digits and Backspace.
void FilterDigitKey(qint16& key);
// Digits, "-" and Backspace (the operation-date box of the login window).
void FilterDigitDashKey(qint16& key);

// --- Filters that also look at the box's text and caret -------------------

// Digits, Backspace, "-" when the caret stands at position 0.
void FilterIntegerKey(int caret, qint16& key);
// Digits, Backspace, "." when the text holds none yet, "-" at position 0.
void FilterSignedDecimalKey(const QString& text, int caret, qint16& key);
// Digits, Backspace, "." when the text holds none yet.
void FilterDecimalKey(const QString& text, qint16& key);

// Data types 1..12 of the header-box layouts; other types leave the key alone.
void FilterKeyByType(const QString& text, int caret, int dataType, qint16& key, bool baseDataBuild = false);

// Rewrites a box's text after a change (typed or pasted): for the number
// types (3 to 12) reads it as a number entry does (numberEntryText, so a
// pasted "１２" is 12), drops apostrophes and what the type does not allow,
// and for the numeric types 4, 6, 10, 11 and 12 clears a text that does not read as a number (unless
// clearNonNumbers is off, as in the warehouse and purchasing builds).
// Returns true when the text was rewritten; the caret then stands at the end
// of the cleaned text (and at 0 after a clear).
struct CleanOptions
{
    bool baseDataBuild = false;
    bool clearNonNumbers = true;
};
bool CleanTextByType(QString& text, int& caret, int dataType, CleanOptions options = {});

// Cuts a number to `wholeDigits` digits before the point (the minus sign
// counts as one of them) and `decimals` after it, dropping whatever stands
// before a "-", and puts "0" in front of a leading point. The caret is kept
// (moved one place right when a "0" was put in front). A whole-part limit
// below zero means the number options are missing: nothing is cut.
void LimitNumberDigits(QString& text, int& caret, int wholeDigits, int decimals);

// The numeric mode of the text box: may a key with this code be typed into
// `text` with the given selection? Enter and Backspace always pass; then
// digits, and one point only when the box has decimal places, with digits
// behind it only up to them, within maxLength (0: no limit, the box then takes
// a key only over a whole selection).
bool NumericBoxAccepts(qint16 key, const QString& text, int selStart, int selLength, int maxLength, int afterDecimal);

// --- The same on a box (the suite's own box, FTextBox, in ftextbox.h) -------

void FilterKeyByType(const QLineEdit* box, int dataType, qint16& key, bool baseDataBuild = false);
// Rewrite the box's text and caret when they change.
void CleanTextByType(QLineEdit* box, int dataType, CleanOptions options = {});
void LimitNumberDigits(QLineEdit* box, int wholeDigits, int decimals);

// A key of a plain line box run through `filter` as the forms run a typed key: each character
// of the key's text (one beyond 16 bits as "?", a character the code page lacks) is offered as a
// key of its own and what passes is typed into `box`, as the filter leaves it (a full-width digit
// the filter read as its digit is typed as that digit). Returns false, doing nothing, when the
// key brings no character or one that the filter lets pass as it is: the caller then lets the
// key go on to the box.
//   if (typeKeyTextThrough(box, press->text(), [](qint16& k) { FilterDigitKey(k); })) return true;
bool typeKeyTextThrough(QLineEdit* box, const QString& text, const std::function<void(qint16& key)>& filter);

// Wires a plain line box so that every character reaching it passes `filter` as a typed key:
// the keys (one character or several at once, Enter as the key 13), what an input method
// commits, and a paste (Ctrl+V, the context menu's paste); a drop, which no key filter sees, is
// refused. What passes is typed as the filter leaves it. The number boxes that are plain line
// boxes use it with their own key rule, so that a paste takes what typing takes.
//   filterEveryCharacter(pages, [](qint16& k) { FilterDigitKey(k); });
void filterEveryCharacter(QLineEdit* box, std::function<void(qint16& key)> filter);

// The validator of a number box whose whole text must match `pattern` after every edit, typed,
// composed or pasted (an edit that would not is refused whole): the text is first read as a
// number entry reads it (numberEntryText), so a full-width digit stands in the box as its ASCII
// one and is judged as that one.
//   box->setValidator(numberEntryValidator(QStringLiteral("[0-9]*"), box));
QValidator* numberEntryValidator(const QString& pattern, QObject* parent);

// True when `text` reads as a number (optional blanks and sign, digits with
// at most one point, at least one digit).
bool IsNumericText(const QString& text);

}   // namespace qorv
