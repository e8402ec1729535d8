// Pinyin initials, the text after the last point, amounts in words and the
// number texts of the order forms.
#include "platform/compat/text_routines.h"

#include <QtTest>

using namespace qorv;

// Each test pairs a _data table with a slot that runs once per row and compares one result, or two
// for the number texts. None of the rows expects an error: input that cannot be expressed gives
// empty text.
class TstTextRoutines : public QObject
{
    Q_OBJECT
private slots:
    // Each Chinese character gives one capital letter and ASCII letters are upper-cased, while
    // digits and punctuation pass through.
    void pinyinInitials_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("initials");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks") << "   "
                                << "";
        QTest::newRow("hanzi") << "铜版纸"
                               << "TBZ";
        QTest::newRow("digits and hanzi") << "80克铜版纸"
                                          << "80KTBZ";
        QTest::newRow("letters upper-cased") << "ab纸"
                                             << "ABZ";
        QTest::newRow("ascii kept") << "ABC123"
                                    << "ABC123";
        QTest::newRow("punctuation kept") << "a-b"
                                          << "A-B";
        // Trimming touches the ends alone; the blank between the two characters stays in the
        // result.
        QTest::newRow("trimmed") << "  铜 版 "
                                 << "T B";
        QTest::newRow("full-width letter passes") << "Ａ纸"
                                                  << "ＡZ";
        // Range edges: first character of a range and the one before it.
        QTest::newRow("first of A") << "啊"
                                    << "A";
        // This character and the next row's lie on either side of the A/B boundary, so a limit
        // shifted by one character breaks one of the two rows.
        QTest::newRow("last of A") << "澳"
                                   << "A";
        QTest::newRow("first of B") << "芭"
                                    << "B";
        QTest::newRow("last of N, no I/U/V") << "诺"
                                             << "N";
        QTest::newRow("last of O") << "沤"
                                   << "O";
        QTest::newRow("last of T") << "唾"
                                   << "T";
        QTest::newRow("last of Y") << "孕"
                                   << "Y";
        QTest::newRow("first of Z") << "匝"
                                    << "Z";
        // Characters after the last range also give Z, whatever their reading.
        QTest::newRow("second level gives Z") << "亍"
                                              << "Z";
    }
    void pinyinInitials()
    {
        QFETCH(QString, text);
        QFETCH(QString, initials);
        QCOMPARE(PinyinInitials(text), initials);
    }

    void textAfterLastDot_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rest");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "  "
                               << "";
        QTest::newRow("several points") << "a.b.c"
                                        << "c";
        QTest::newRow("no point") << "abc"
                                  << "abc";
        // A closing point leaves nothing after it, so the result is empty, not "b" and not the
        // whole text.
        QTest::newRow("ends in a point") << "a.b."
                                         << "";
        QTest::newRow("trimmed first") << "  x.y  "
                                       << "y";
        // The text is trimmed before the cut, not after it, so the blank behind the point stays.
        QTest::newRow("not trimmed again") << "管理员. 张三"
                                           << " 张三";
    }
    void textAfterLastDot()
    {
        QFETCH(QString, text);
        QFETCH(QString, rest);
        QCOMPARE(TextAfterLastDot(text), rest);
    }

    // Amounts are rounded to the fen first. 整 closes the words when no fen follows, and a result
    // of zero or less gives empty text.
    void amountInWords_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("1") << 1.0 << "壹元整";
        QTest::newRow("10") << 10.0 << "壹拾元整";
        QTest::newRow("0.5") << 0.5 << "伍角整";
        QTest::newRow("0.05") << 0.05 << "伍分";
        // The jiao digit is 0 but a fen follows, so 零 marks the gap; with fen present there is no
        // 整.
        QTest::newRow("100.05") << 100.05 << "壹佰元零伍分";
        QTest::newRow("100.5") << 100.5 << "壹佰元伍角整";
        QTest::newRow("1010.5") << 1010.5 << "壹仟零壹拾元伍角整";
        QTest::newRow("100000") << 100000.0 << "壹拾万元整";
        QTest::newRow("100000000") << 100000000.0 << "壹亿元整";
        QTest::newRow("120000000") << 120000000.0 << "壹亿贰仟万元整";
        // The whole 万 group is zero, so its unit is left out and the run of zeros shrinks to a
        // single 零.
        QTest::newRow("100001000") << 100001000.0 << "壹亿零壹仟元整";
        // The 万 group is 0030: its leading zeros give one 零 before 叁拾万, while 120000000 above
        // fills the group with 2000 and needs none.
        QTest::newRow("200300000") << 200300000.0 << "贰亿零叁拾万元整";
        QTest::newRow("50000.3") << 50000.3 << "伍万元叁角整";
        QTest::newRow("0.999 rounds to 1.00") << 0.999 << "壹元整";
        QTest::newRow("fen after jiao") << 12.34 << "壹拾贰元叁角肆分";
        QTest::newRow("zero before fen") << 10.05 << "壹拾元零伍分";
        // 0.004 rounds to 0.00, so there is nothing to write, the same as for zero.
        QTest::newRow("below a fen") << 0.004 << "";
        QTest::newRow("zero") << 0.0 << "";
        QTest::newRow("negative") << -5.0 << "";
        QTest::newRow("12 whole digits") << 999999999999.0 << "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元整";
        // The digit above the 亿 group's four takes 万 once more, giving 万亿. One digit further the
        // result is empty.
        QTest::newRow("13th whole digit: wan yi") << 1000000000000.0 << "壹万亿元整";
        QTest::newRow("14 whole digits: too long") << 10000000000000.0 << "";
    }
    void amountInWords()
    {
        QFETCH(double, amount);
        QFETCH(QString, words);
        QCOMPARE(AmountInWords(amount), words);
    }

    // The two forms differ just for negative values between -1 and 0, where the second drops the
    // zero: "-.5". Positive fractions keep it in both.
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bareSign");
        QTest::newRow("bare point") << 0.25 << "0.25"
                                    << "0.25";
        QTest::newRow("fraction") << 12.5 << "12.5"
                                  << "12.5";
        QTest::newRow("whole") << 3.0 << "3"
                               << "3";
        QTest::newRow("zero") << 0.0 << "0"
                              << "0";
        QTest::newRow("negative fraction") << -0.5 << "-0.5"
                                           << "-.5";
        QTest::newRow("negative") << -12.5 << "-12.5"
                                  << "-12.5";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(QString, bareSign);
        QCOMPARE(NumberText(value), text);
        QCOMPARE(NumberTextBareSign(value), bareSign);
    }

    void roundUp_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("result");
        QTest::newRow("fraction") << 2.3 << 3.0;
        QTest::newRow("whole") << 2.0 << 2.0;
        QTest::newRow("below one") << 0.4 << 1.0;
        QTest::newRow("small fraction") << 7.0001 << 8.0;
        // Up means towards plus infinity, not away from zero: -2.3 becomes -2.
        QTest::newRow("negative goes up") << -2.3 << -2.0;
        // At 15 digits this value is written 1E-05, so code that looks for a point in the text
        // would take it for whole. It must still go up to 1.
        QTest::newRow("tiny, exponent form") << 0.00001 << 1.0;
        QTest::newRow("large whole, exponent form") << 1.5e20 << 1.5e20;
        // The input is the next double above 2. At 15 digits it reads as 2, so it counts as whole;
        // a plain ceil() would give 3.
        QTest::newRow("fraction beyond 15 digits is whole") << 2.0000000000000004 << 2.0;
    }
    void roundUp()
    {
        QFETCH(double, value);
        QFETCH(double, result);
        QCOMPARE(RoundUp(value), result);
    }
};

// Runs without any application object, so nothing tested here may need an event loop.
QTEST_APPLESS_MAIN(TstTextRoutines)
#include "tst_text_routines.moc"
