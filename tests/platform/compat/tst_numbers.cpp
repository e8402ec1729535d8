/*
 * Checks how texts become numbers, how numbers are rounded or narrowed, and how they are written
 * back as text. Val() reads as much of the start of a text as it can and falls back to 0, while
 * CDbl(), CInt(), CLng() and CBool() return an optional that is empty when the input is refused.
 * Most tests pair a _data table with a slot that runs once per row. Where a table must express a
 * refusal, it uses a marker value that the slot turns into an expected has_value().
 */
#include <QtTest>

#include "platform/compat/numbers.h"

#include <cmath>
#include <limits>

using namespace qorv;

class TestNumbers : public QObject
{
    Q_OBJECT
private slots:
    // Val never reports failure: text without a leading number gives 0.0, the same as a real zero.
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("two signs") << "--5" << 0.0;
        // Blanks are skipped even between digits, so 1615 and 198 join into 1615198. The t of
        // "198th" ends the number.
        QTest::newRow("blanks inside skipped") << "  1615 198th Street N.E." << 1615198.0;
        QTest::newRow("tab and line feed skipped") << "\t1\n2" << 12.0;
        QTest::newRow("blank after sign") << "- 12" << -12.0;
        QTest::newRow("plus sign") << "+7" << 7.0;
        QTest::newRow("stops at letter") << "123abc" << 123.0;
        QTest::newRow("stops at second point") << "1.2.3" << 1.2;
        // The comma ends the number here, while CDbl below accepts it as a group separator.
        QTest::newRow("stops at comma") << "1,000" << 1.0;
        QTest::newRow("stops at inner minus") << "97-10544" << 97.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("exponent") << "1.5e-2" << 0.015;
        QTest::newRow("exponent D") << "2D2" << 200.0;
        // An exponent letter without digits after it is dropped and the 1 before it stands. CDbl
        // refuses such text.
        QTest::newRow("exponent without digits ignored") << "1e+" << 1.0;
        QTest::newRow("hex") << "&HFF" << 255.0;
        // A hex value that fits 16 bits is read as signed 16-bit: 65535 - 65536 = -1. The next row
        // needs a 17th bit and so stays positive.
        QTest::newRow("hex 16-bit is signed") << "&HFFFF" << -1.0;
        QTest::newRow("hex beyond 16 bits") << "&H10000" << 65536.0;
        QTest::newRow("hex 32-bit is signed") << "&hFFFFFFFF" << -1.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        // 8 is no octal digit, so reading ends after the 1.
        QTest::newRow("octal stops at 8") << "&O18" << 1.0;
        QTest::newRow("ampersand alone") << "&X1" << 0.0;
        QTest::newRow("underflow") << "1e-400" << 0.0;
        QTest::newRow("long digit run") << "979899100" << 979899100.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(Val(text), value);
    }

    // Too large an exponent and too long a digit run must both end in infinity with the right
    // sign. Too small a number gives 0.0 in the table above.
    void valOverflowGivesInfinity()
    {
        QCOMPARE(Val("1e400"), std::numeric_limits<double>::infinity());
        QCOMPARE(Val("-" + QString(400, u'9')), -std::numeric_limits<double>::infinity());
    }

    // Unlike Val, the whole text must form one number. Refused rows carry 0.0 as a filler that is
    // never compared.
    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "12" << true << 12.0;
        QTest::newRow("blanks around") << " -12.5 " << true << -12.5;
        QTest::newRow("grouped") << "1,234.5" << true << 1234.5;
        QTest::newRow("exponent") << "1E3" << true << 1000.0;
        QTest::newRow("hex") << "&HFF" << true << 255.0;
        QTest::newRow("trailing point") << "5." << true << 5.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks") << "   " << false << 0.0;
        QTest::newRow("letters after") << "12abc" << false << 0.0;
        QTest::newRow("point alone") << "." << false << 0.0;
        QTest::newRow("exponent without digits") << "1e" << false << 0.0;
        QTest::newRow("overflow") << "1e400" << false << 0.0;
        QTest::newRow("blank inside") << "1 2" << false << 0.0;
    }
    // IsNumeric and CDbl must agree on every row, so a caller may test with the one and convert
    // with the other.
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(double, value);
        QCOMPARE(IsNumeric(text), numeric);
        const auto parsed = CDbl(text);
        QCOMPARE(parsed.has_value(), numeric);
        // A failed QCOMPARE leaves the slot, so when numeric is true here the optional holds a
        // value.
        if (numeric)
            QCOMPARE(*parsed, value);
        // Read where it lies, inside a longer text (a grid cell's packed row), alike.
        const QString around = QStringLiteral("9") + text + QStringLiteral("9");
        // The 9s on both sides catch a parser that reads beyond the view. "1e" lies in "91e9", and
        // reading one character too far would turn a refused text into 1e9. The view does not own
        // its characters, so around must outlive it.
        const auto viewed = CDbl(QStringView(around).mid(1, text.size()));
        QCOMPARE(viewed.has_value(), numeric);
        if (numeric)
            QCOMPARE(*viewed, value);
    }

    // Halves go to the even neighbour, and the range is checked after rounding. Both markers lie
    // outside the range of their target type, so they cannot clash with a real result. The qint64
    // casts match the column type, which Qt Test checks.
    void integerConversions_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("cint");      // 99999 marks an overflow
        QTest::addColumn<qint64>("clng");   // 9999999999 marks an overflow
        QTest::newRow("half down to even") << 2.5 << 2 << qint64(2);
        QTest::newRow("half up to even") << 3.5 << 4 << qint64(4);
        QTest::newRow("negative half") << -2.5 << -2 << qint64(-2);
        QTest::newRow("zero point five") << 0.5 << 0 << qint64(0);
        QTest::newRow("below half") << 1.49 << 1 << qint64(1);
        QTest::newRow("16-bit top") << 32767.4 << 32767 << qint64(32767);
        // 32767.5 lies between 32767 and 32768; the even one is 32768, too large for 16 bits. CLng
        // still takes it.
        QTest::newRow("16-bit overflow by rounding") << 32767.5 << 99999 << qint64(32768);
        // The tie goes to the even -32768, the lowest 16-bit value, so this is accepted although
        // the input lies below the range.
        QTest::newRow("16-bit bottom half to even") << -32768.5 << -32768 << qint64(-32768);
        QTest::newRow("16-bit underflow") << -32768.6 << 99999 << qint64(-32769);
        QTest::newRow("32-bit overflow by rounding") << 2147483647.5 << 99999 << qint64(9999999999);
        // Rounds to the even -2147483648, the lowest 32-bit value, so CLng accepts it and CInt
        // refuses.
        QTest::newRow("32-bit bottom") << -2147483648.5 << 99999 << qint64(-2147483648LL);
        QTest::newRow("NaN") << std::nan("") << 99999 << qint64(9999999999);
    }
    void integerConversions()
    {
        QFETCH(double, x);
        QFETCH(int, cint);
        QFETCH(qint64, clng);
        const auto i = CInt(x);
        QCOMPARE(i.has_value(), cint != 99999);
        if (i)
            QCOMPARE(int(*i), cint);
        const auto l = CLng(x);
        QCOMPARE(l.has_value(), clng != 9999999999);
        if (l)
            QCOMPARE(qint64(*l), clng);
    }

    // The two results are independent: "40000" is too large for CInt but true for CBool, and the
    // words true and false are no numbers.
    void textConversions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cint");    // 99999: refused
        QTest::addColumn<int>("cbool");   // -1: refused, else 0 or 1
        QTest::newRow("integer") << "12" << 12 << 1;
        QTest::newRow("half to even with blanks") << " 12.5 " << 12 << 1;
        QTest::newRow("zero") << "0" << 0 << 0;
        QTest::newRow("grouped") << "1,234" << 1234 << 1;
        QTest::newRow("too large") << "40000" << 99999 << 1;
        QTest::newRow("true any case") << " true " << 99999 << 1;
        QTest::newRow("false") << "False" << 99999 << 0;
        QTest::newRow("empty") << "" << 99999 << -1;
        QTest::newRow("word") << "yes" << 99999 << -1;
    }
    void textConversions()
    {
        QFETCH(QString, text);
        QFETCH(int, cint);
        QFETCH(int, cbool);
        const auto i = CInt(text);
        QCOMPARE(i.has_value(), cint != 99999);
        if (i)
            QCOMPARE(int(*i), cint);
        const auto b = CBool(text);
        QCOMPARE(b.has_value(), cbool >= 0);
        if (b)
            QCOMPARE(int(*b), cbool);
        // value_or(0) turns a refusal into a mismatch instead of reading an empty optional. These
        // last checks do not use the row and simply repeat with it.
        QCOMPARE(CLng(QStringLiteral("40000")).value_or(0), 40000);
        QCOMPARE(boolText(true), QString("True"));
        QCOMPARE(boolText(false), QString("False"));
    }

    // Round works on the binary value and sends exact halves to the even digit, unlike
    // roundByFormat in the format tests. 2.5 gives 2 here and 3 there.
    void rounding_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("rounded");
        QTest::newRow("half to even down") << 2.5 << 0 << 2.0;
        QTest::newRow("half to even up") << 3.5 << 0 << 4.0;
        QTest::newRow("negative half") << -1.5 << 0 << -2.0;
        // 0.125 is exact in binary, so it is a true tie between 0.12 and 0.13, and the even 2
        // wins.
        QTest::newRow("two places, exact half") << 0.125 << 2 << 0.12;
        QTest::newRow("two places, exact half up") << 0.375 << 2 << 0.38;
        // The stored double is slightly below 1.005, so this is no tie and goes down.
        // roundByFormat gives 1.01.
        QTest::newRow("binary value below the half") << 1.005 << 2 << 1.0;
        QTest::newRow("plain") << 1234.5678 << 2 << 1234.57;
        QTest::newRow("no fraction left") << 1e20 << 2 << 1e20;
        QTest::newRow("negative places count as none") << 12.5 << -1 << 12.0;
    }
    void rounding()
    {
        QFETCH(double, x);
        QFETCH(int, decimals);
        QFETCH(double, rounded);
        QCOMPARE(Round(x, decimals), rounded);
    }

    // Goes down, not towards zero: -1.5 gives -2, where cutting off the fraction would give -1.
    void intTowardsMinusInfinity()
    {
        QCOMPARE(Int(-1.5), -2.0);
        QCOMPARE(Int(1.5), 1.0);
        QCOMPARE(Int(-2.0), -2.0);
    }

    // Texts carry at most 15 significant digits. The exponent form starts at 1E+15 and below 1E-4,
    // with at least two exponent digits, as in 1E-05.
    void numberTexts_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("integer") << 42.0 << "42";
        QTest::newRow("negative") << -1.0 << "-1";
        QTest::newRow("fraction has leading zero") << 0.5 << "0.5";
        QTest::newRow("negative fraction") << -0.5 << "-0.5";
        QTest::newRow("binary noise hidden") << 0.1 + 0.2 << "0.3";
        QTest::newRow("third") << 1.0 / 3 << "0.333333333333333";
        QTest::newRow("two thirds rounds") << 2.0 / 3 << "0.666666666666667";
        QTest::newRow("15 digits plain") << 123456789012345.0 << "123456789012345";
        QTest::newRow("just below 1E+15") << 999999999999999.0 << "999999999999999";
        QTest::newRow("1E+15") << 1e15 << "1E+15";
        // Rounding to 15 digits gives 1000000000000000, so the choice between plain and exponent
        // form must follow the rounding.
        QTest::newRow("rounds up into exponent form") << 999999999999999.9 << "1E+15";
        QTest::newRow("16 digits") << 1234567890123456.0 << "1.23456789012346E+15";
        QTest::newRow("large") << 1.5e20 << "1.5E+20";
        QTest::newRow("three digit exponent") << 1e100 << "1E+100";
        QTest::newRow("1E-4 plain") << 0.0001 << "0.0001";
        QTest::newRow("small plain") << 0.00012345 << "0.00012345";
        QTest::newRow("below 1E-4") << 0.00001 << "1E-05";
        QTest::newRow("below 1E-4 with digits") << 0.000012345 << "1.2345E-05";
        QTest::newRow("negative small") << -1e-10 << "-1E-10";
    }
    // The round trip compares texts, not doubles: 15 digits of 1/3 read back as a slightly
    // different double that still writes the same text.
    void numberTexts()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(numberText(x), text);
        // Reading the text back gives a value that writes the same text.
        const auto back = parseNumberText(text);
        QVERIFY(back.has_value());
        QCOMPARE(numberText(*back), text);
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
