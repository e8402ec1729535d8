/*
 * Checks, with tables of rows, how typed keys and pasted text are judged for numbered data types
 * and for a numeric text box. Keys travel as signed 16-bit codes of code page 936, so the
 * conversion between character and code is tested first and the later key tests build on it. The
 * filters change the key, text or caret they are given, which is why the test bodies pass local
 * variables and compare those afterwards. The numeric box check differs: it only answers yes or
 * no. No state is shared between the slots, so they can run in any order.
 */
#include <QtTest>

#include "common/forms/controls/key_filters.h"

#include <QValidator>

#include <memory>

using namespace qorv;

namespace {
// The two-byte code is 0xD6D0, which is 54992. It does not fit a signed 16-bit key, so it wraps to
// 54992 - 65536 = -10544.
constexpr qint16 kZhong = -10544;   // 中 in code page 936
}

// QtTest pairs the slots by name: X_data fills the table, then X runs once for each row. Rename
// both or neither, because QFETCH in X finds no data without its partner.
class TestKeyFilters : public QObject
{
    Q_OBJECT
private slots:
    // The codes are written out as numbers and not computed with KeyCodeOf, so that a wrong
    // conversion cannot confirm itself.
    void codePage936_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("code");
        QTest::newRow("ascii letter") << "a" << 97;
        QTest::newRow("digit") << "7" << 55;
        // The cast to int is needed: QtTest asserts that a streamed value has exactly the column's
        // type, and a qint16 or a char does not match an int column.
        QTest::newRow("double-byte is negative") << "中" << int(kZhong);
        // 0xA3AC is 41900, and 41900 - 65536 gives -23636. The sign is what tells double-byte
        // characters from single-byte ones in these rows.
        QTest::newRow("full-width comma") << "，" << int(qint16(0xA3AC - 65536));
        // 128 is above ASCII yet stays positive, so a test for "negative" does not count the euro
        // sign as double-byte.
        QTest::newRow("euro sign, single byte of the code page") << "€" << 128;
        QTest::newRow("not in the code page") << "😀" << 63;
    }
    // Goes from character to code and back again, so both directions have to agree on the same
    // number.
    void codePage936()
    {
        QFETCH(QString, character);
        QFETCH(int, code);
        // Only the first UTF-16 unit is converted. For the emoji that is half of a surrogate pair,
        // which has no code of its own and yields 63, the question mark.
        QCOMPARE(int(KeyCodeOf(character[0])), code);
        // The replacement code 63 no longer tells which character it came from, so the way back is
        // left out for it.
        if (code != 63)
            QCOMPARE(QString(CharOfKeyCode(qint16(code))), character);
    }

    // One table for every filter: which keys each data type keeps.
    void filterKeyByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("kept");

        // 7: digits, dash and Backspace (the login window's date box).
        QTest::newRow("7 digit") << 7 << "" << 0 << int('5') << true;
        QTest::newRow("7 dash") << 7 << "2005" << 4 << int('-') << true;
        QTest::newRow("7 point") << 7 << "2005" << 4 << int('.') << false;
        QTest::newRow("7 letter") << 7 << "" << 0 << int('a') << false;
        QTest::newRow("7 backspace") << 7 << "2005" << 4 << 8 << true;
        // Enter is swallowed for type 7 and for type 11 below, while type 1 lets it through.
        QTest::newRow("7 enter") << 7 << "2005" << 4 << 13 << false;
        QTest::newRow("7 double-byte") << 7 << "" << 0 << int(kZhong) << false;
        // 4: digits and Backspace.
        QTest::newRow("4 digit") << 4 << "" << 0 << int('0') << true;
        QTest::newRow("4 dash") << 4 << "" << 0 << int('-') << false;
        QTest::newRow("4 point") << 4 << "1" << 1 << int('.') << false;
        // 3: minus only at position 0.
        QTest::newRow("3 minus in front of 5") << 3 << "5" << 0 << int('-') << true;
        QTest::newRow("3 minus after 5") << 3 << "5" << 1 << int('-') << false;
        // The caret position decides, not the text: a minus at 0 is kept although "-5" already
        // starts with one.
        QTest::newRow("3 second minus at 0") << 3 << "-5" << 0 << int('-') << true;
        QTest::newRow("3 point") << 3 << "5" << 1 << int('.') << false;
        // 5, 8, 9: signed decimals.
        QTest::newRow("5 first point") << 5 << "12" << 2 << int('.') << true;
        QTest::newRow("5 second point") << 5 << "1.2" << 3 << int('.') << false;
        QTest::newRow("8 minus at 0") << 8 << "12" << 0 << int('-') << true;
        QTest::newRow("9 minus inside") << 9 << "12" << 1 << int('-') << false;
        // 6, 10-12: unsigned decimals.
        QTest::newRow("6 point") << 6 << "12" << 2 << int('.') << true;
        QTest::newRow("6 minus") << 6 << "" << 0 << int('-') << false;
        // The caret stands before the existing point here. The point is therefore searched for in
        // the whole text and not just left of the caret.
        QTest::newRow("10 second point") << 10 << "1.2" << 1 << int('.') << false;
        QTest::newRow("12 backspace") << 12 << "1.2" << 3 << 8 << true;
        QTest::newRow("11 enter") << 11 << "1.2" << 3 << 13 << false;
        // 1: single-byte characters only.
        QTest::newRow("1 letter") << 1 << "" << 0 << int('x') << true;
        QTest::newRow("1 double-byte") << 1 << "" << 0 << int(kZhong) << false;
        QTest::newRow("1 enter") << 1 << "" << 0 << 13 << true;
        // 2 in the libraries other than base data: letters, digits, Backspace.
        QTest::newRow("2 letter") << 2 << "" << 0 << int('Q') << true;
        // The blank separates the two builds: FilterAlnumKey keeps it with true and drops it with
        // false, as alnumBuilds shows.
        QTest::newRow("2 blank") << 2 << "" << 0 << int(' ') << false;
        QTest::newRow("2 double-byte") << 2 << "" << 0 << int(kZhong) << false;
        // Types without a filter.
        QTest::newRow("0 anything") << 0 << "" << 0 << int(kZhong) << true;
        QTest::newRow("13 anything") << 13 << "" << 0 << int('\'') << true;
    }
    // The filter reports through its last argument: a refused key is set to 0, a kept ASCII or
    // double-byte key must come back unchanged.
    void filterKeyByType()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(bool, kept);
        qint16 code = qint16(key);
        FilterKeyByType(text, caret, type, code);
        QCOMPARE(int(code), kept ? key : 0);
    }

    // A full-width digit, point, sign or comma is read as the key of its ASCII character by every
    // number type, which then judges that key by its own rule as it judges the ASCII one; the
    // key comes back as the character the box types. The text types keep their rules of
    // double-byte characters, and a type without a filter leaves the key as it is.
    void fullWidthKeys_data()
    {
        // Unlike the table above, the key is given as a character, because here a kept key may
        // come back as a different one.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");   // empty: swallowed
        QTest::newRow("4 digit") << 4 << "" << 0 << "７"
                                 << "7";
        QTest::newRow("4 letter") << 4 << "" << 0 << "Ａ"
                                  << "";
        QTest::newRow("3 minus at 0") << 3 << "5" << 0 << "－"
                                      << "-";
        QTest::newRow("3 minus after 5") << 3 << "5" << 1 << "－"
                                         << "";
        QTest::newRow("5 first point") << 5 << "12" << 2 << "．"
                                       << ".";
        // Shows the order of the two steps. The full-width point first becomes ".", and then "1.2"
        // refuses it as a second point.
        QTest::newRow("5 point after an ASCII one") << 5 << "1.2" << 3 << "．"
                                                    << "";
        QTest::newRow("6 minus") << 6 << "" << 0 << "－"
                                 << "";
        QTest::newRow("7 digit") << 7 << "2005" << 4 << "０"
                                 << "0";
        QTest::newRow("7 dash") << 7 << "2005" << 4 << "－"
                                << "-";
        // Reading a key as ASCII does not mean keeping it: the comma, like the plus below, is
        // converted and then refused by the type's own rule.
        QTest::newRow("8 comma, no number takes it") << 8 << "1" << 1 << "，"
                                                     << "";
        QTest::newRow("9 plus") << 9 << "" << 0 << "＋"
                                << "";
        QTest::newRow("10 point") << 10 << "3" << 1 << "．"
                                  << ".";
        QTest::newRow("11 digit") << 11 << "" << 0 << "９"
                                  << "9";
        QTest::newRow("12 digit") << 12 << "1.2" << 3 << "５"
                                  << "5";
        QTest::newRow("1 digit, a double-byte character") << 1 << "" << 0 << "１"
                                                          << "";
        QTest::newRow("2 digit, a double-byte character") << 2 << "" << 0 << "１"
                                                          << "";
        QTest::newRow("0 digit left alone") << 0 << "" << 0 << "１"
                                            << "１";
    }
    void fullWidthKeys()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        qint16 code = KeyCodeOf(key.at(0));
        FilterKeyByType(text, caret, type, code);
        // Code 0 means swallowed and is compared as an empty string, not converted to a character.
        // A null QString equals the empty text of the column.
        QCOMPARE(code == 0 ? QString() : QString(CharOfKeyCode(code)), typed);
    }

    // The validator of a number box reads every edit as a number entry does before it matches
    // the box's pattern: a full-width digit or point is taken as its ASCII one, anything else
    // the pattern refuses is refused whole.
    void numberEntryValidator_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("text");
        QTest::newRow("digits, full-width") << "[0-9]*"
                                            << "１２" << true << "12";
        QTest::newRow("digits, mixed") << "[0-9]*"
                                       << "1０0０" << true << "1000";
        // The text is rewritten even when the answer is a refusal: "１．５" has become "1.5" by the
        // time the pattern turns the point down.
        QTest::newRow("digits, a full-width point refused") << "[0-9]*"
                                                            << "１．５" << false << "1.5";
        QTest::newRow("digits and points, full-width point") << "[0-9.]*"
                                                             << "２０．５" << true << "20.5";
        // The full-width letter is not converted, so the refused text still holds it in its old
        // form.
        QTest::newRow("digits and points, a letter refused") << "[0-9.]*"
                                                             << "2ａ" << false << "2ａ";
        // Four digits against a limit of three are refused as a whole; the text is not cut to
        // "123".
        QTest::newRow("three digits at most") << "[0-9]{0,3}"
                                              << "１２３４" << false << "1234";
    }
    void numberEntryValidator()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, edited);
        QFETCH(bool, taken);
        QFETCH(QString, text);
        // The prefix is required, since inside this class the plain name means the test slot. With
        // no parent given, the unique_ptr is the only owner and deletes the validator.
        std::unique_ptr<QValidator> v(qorv::numberEntryValidator(pattern, nullptr));
        int pos = int(edited.size());
        // Intermediate counts as taken too, because a box lets such text stand while the user goes
        // on typing.
        QCOMPARE(v->validate(edited, pos) != QValidator::Invalid, taken);
        QCOMPARE(edited, text);
    }

    // The flag of FilterAlnumKey selects between two rule sets. Underscore and colon fail in both:
    // they lie just outside the ranges of letters and digits, the colon being 58 right after "9"
    // at 57.
    void alnumBuilds_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("baseData");
        QTest::addColumn<bool>("other");
        QTest::newRow("blank") << int(' ') << true << false;
        QTest::newRow("enter") << 13 << true << false;
        QTest::newRow("minus") << int('-') << true << false;
        QTest::newRow("double-byte") << int(kZhong) << true << false;
        QTest::newRow("underscore") << int('_') << false << false;
        QTest::newRow("colon") << int(':') << false << false;
        QTest::newRow("backspace") << 8 << true << true;
        QTest::newRow("z") << int('z') << true << true;
    }
    void alnumBuilds()
    {
        QFETCH(int, key);
        QFETCH(bool, baseData);
        QFETCH(bool, other);
        // Two copies are needed, as the first call may set its key to 0 and the second must start
        // from the original.
        qint16 a = qint16(key), b = qint16(key);
        FilterAlnumKey(a, true);
        FilterAlnumKey(b, false);
        QCOMPARE(a != 0, baseData);
        QCOMPARE(b != 0, other);
    }

    void cleanTextByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("clearNonNumbers");
        QTest::addColumn<QString>("expected");
        QTest::newRow("4 drops the dash") << 4 << "12-3" << true << "123";
        QTest::newRow("6 clears 1.2.3") << 6 << "1.2.3" << true << "";
        QTest::newRow("6 clears a lone point") << 6 << "." << true << "";
        QTest::newRow("6 keeps 1.2.3 without the clear step") << 6 << "1.2.3" << false << "1.2.3";
        // Only some decimal types clear a text that is no number: type 6 empties "1.2.3", type 5
        // leaves it.
        QTest::newRow("5 leaves 1.2.3") << 5 << "1.2.3" << true << "1.2.3";
        QTest::newRow("1 drops apostrophe") << 1 << "O'Neil" << true << "ONeil";
        QTest::newRow("1 drops double-byte") << 1 << "ab中c" << true << "abc";
        QTest::newRow("2 drops punctuation") << 2 << "A_1:b" << true << "A1b";
        QTest::newRow("7 drops apostrophe") << 7 << "2005-'03" << true << "2005-03";
        QTest::newRow("blanks stay when nothing else changes") << 3 << " 12 " << true << " 12 ";
        QTest::newRow("12 keeps a number") << 12 << "3.5" << true << "3.5";
        // A pasted full-width number reads as its ASCII one in the number types, then the type's
        // own rule goes on.
        QTest::newRow("11 reads full-width digits and point") << 11 << "１２．５" << true << "12.5";
        QTest::newRow("4 reads, then drops the dash") << 4 << "１２－３" << true << "123";
        QTest::newRow("6 reads, then clears 1.2.3") << 6 << "１．２．３" << true << "";
        QTest::newRow("5 keeps the sign it reads") << 5 << "－１．５" << true << "-1.5";
        // The counterpart of the " 12 " row: there nothing is converted and the blanks stay, here
        // the digits change and the result has no blank.
        QTest::newRow("3 full-width blank and digits") << 3 << "\u3000１２" << true << "12";
        QTest::newRow("9 mixed forms") << 9 << "1０0０" << true << "1000";
        QTest::newRow("1 full-width digits are double-byte") << 1 << "a１" << true << "a";
        QTest::newRow("0 keeps full-width digits") << 0 << "１２" << true << "１２";
    }
    void cleanTextByType()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(bool, clearNonNumbers);
        QFETCH(QString, expected);
        // Starts at 0 so that the later check means something: after a change the caret must have
        // been moved to the end of the new text.
        int caret = 0;
        CleanOptions options;
        options.clearNonNumbers = clearNonNumbers;
        const bool changed = CleanTextByType(text, caret, type, options);
        QCOMPARE(text, expected);
        if (changed)
            QCOMPARE(caret, int(expected.size()));
    }

    // In these rows the caret starts at the end of the text and must end there again, whether the
    // text shrinks (5 to 3 for "12345") or grows (2 to 3 for ".5").
    void limitNumberDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("whole");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedCaret");
        QTest::newRow("five digits keep three") << "12345" << 5 << 3 << "123" << 3;
        QTest::newRow("third decimal cut") << "98.765" << 6 << 3 << "98.76" << 5;
        QTest::newRow("leading zeros go") << "009.5" << 5 << 3 << "9.5" << 3;
        QTest::newRow("lone point gets a zero") << ".5" << 2 << 3 << "0.5" << 3;
        // A trailing point must survive, otherwise the user could never get as far as typing the
        // decimals.
        QTest::newRow("typed point stays") << "98." << 3 << 3 << "98." << 3;
        // With three whole places the sign uses one, so "-987" becomes "-98" and the decimal
        // behind it is kept.
        QTest::newRow("sign takes a place") << "-987.6" << 6 << 3 << "-98.6" << 5;
        QTest::newRow("text before a dash dropped") << "98-3" << 4 << 3 << "-3" << 2;
        QTest::newRow("missing options cut nothing") << "123456" << 6 << -1 << "123456" << 6;
    }
    void limitNumberDigits()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, whole);
        QFETCH(QString, expected);
        QFETCH(int, expectedCaret);
        LimitNumberDigits(text, caret, whole, 2);
        QCOMPARE(text, expected);
        QCOMPARE(caret, expectedCaret);
    }

    // The text box's numeric mode with MaxLength 10 and two decimal places.
    void numericBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<int>("places");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0 selected, 5") << "0" << 0 << 1 << 10 << 2 << int('5') << true;
        QTest::newRow("123, point at end") << "123" << 3 << 0 << 10 << 2 << int('.') << true;
        // Ten characters less two decimals and the point leave seven whole digits. An eighth digit
        // is refused, while the point in the next row is still welcome.
        QTest::newRow("seven digits, digit") << "1234567" << 7 << 0 << 10 << 2 << int('8') << false;
        QTest::newRow("seven digits, point") << "1234567" << 7 << 0 << 10 << 2 << int('.') << true;
        QTest::newRow("third decimal") << "12.34" << 5 << 0 << 10 << 2 << int('5') << false;
        QTest::newRow("second decimal") << "12.3" << 4 << 0 << 10 << 2 << int('4') << true;
        QTest::newRow("behind the point, full") << "12.34" << 3 << 0 << 10 << 2 << int('9') << false;
        QTest::newRow("integer part grows") << "12.34" << 1 << 0 << 10 << 2 << int('9') << true;
        // A point typed into existing digits turns those behind it into decimals: "1.234" has
        // three and is refused, "12.34" in the next row has two and passes.
        QTest::newRow("point leaving three decimals") << "1234" << 1 << 0 << 10 << 2 << int('.') << false;
        QTest::newRow("point leaving two decimals") << "1234" << 2 << 0 << 10 << 2 << int('.') << true;
        QTest::newRow("second point") << "12.3" << 4 << 0 << 10 << 2 << int('.') << false;
        QTest::newRow("minus") << "12" << 0 << 0 << 10 << 2 << int('-') << false;
        QTest::newRow("letter") << "12" << 2 << 0 << 10 << 2 << int('a') << false;
        QTest::newRow("slash") << "12" << 2 << 0 << 10 << 2 << int('/') << false;
        QTest::newRow("blank") << "12" << 2 << 0 << 10 << 2 << int(' ') << false;
        QTest::newRow("double-byte") << "12" << 2 << 0 << 10 << 2 << int(kZhong) << false;
        // The text already has ten characters. Backspace and Enter add none, so the length does
        // not hold them back.
        QTest::newRow("backspace at full length") << "1234567.12" << 10 << 0 << 10 << 2 << 8 << true;
        QTest::newRow("enter at full length") << "1234567.12" << 10 << 0 << 10 << 2 << 13 << true;
        QTest::newRow("whole text replaced") << "123" << 0 << 3 << 10 << 2 << int('9') << true;
        QTest::newRow("nine digits, digit") << "123456789" << 9 << 0 << 10 << 2 << int('1') << false;
        // The result would have just ten characters, yet the point is refused, since nine whole
        // digits exceed the seven.
        QTest::newRow("nine digits, point") << "123456789" << 9 << 0 << 10 << 2 << int('.') << false;
        QTest::newRow("no places, point") << "12" << 2 << 0 << 10 << 0 << int('.') << false;
        // With a maximum of 0 a digit is refused behind existing text, but taken when it replaces
        // the selection or the box is empty.
        QTest::newRow("no limit, caret") << "12" << 2 << 0 << 0 << 2 << int('3') << false;
        QTest::newRow("no limit, selected") << "0" << 0 << 1 << 0 << 2 << int('3') << true;
        QTest::newRow("no limit, empty") << "" << 0 << 0 << 0 << 2 << int('3') << true;
    }
    void numericBox()
    {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(int, maxLength);
        QFETCH(int, places);
        QFETCH(int, key);
        QFETCH(bool, accepted);
        // The key is passed as a temporary, so the verdict can only come from the return value and
        // not from a zeroed key.
        QCOMPARE(NumericBoxAccepts(qint16(key), text, selStart, selLength, maxLength, places), accepted);
    }
};

// Runs with a QCoreApplication and so without a display. Tests that create widgets cannot be added
// here without changing this macro.
QTEST_GUILESS_MAIN(TestKeyFilters)
#include "tst_key_filters.moc"
