/*
 * Checks Format(), patternWithDecimals() and roundByFormat() against fixed expected results. Qt
 * Test runs the private slots in the order they are declared. A slot ending in _data fills a table
 * first, then the slot with the bare name runs once per row, and QFETCH reads the columns by name.
 * Numbers, moments, dates and texts all go through Format with a pattern, so the tables together
 * describe one pattern language. dateOnly() and patternsWithDecimals() have no table and make
 * their calls directly. No row depends on another.
 */
#include <QtTest>

#include <limits>

#include "platform/compat/format.h"

using namespace qorv;

// Q_OBJECT in a .cpp file needs the generated .moc included at the end. Without it the meta-object
// is missing, and Qt Test finds the slots through that.
class TestFormat : public QObject
{
    Q_OBJECT
private slots:
    // Column types are checked at run time against what is streamed in, so whole values are
    // written 12.0 and not 12. Plain literals become QString from UTF-8.
    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("grouped amount") << 1234.5 << "#,##0.00"
                                        << "1,234.50";
        QTest::newRow("grouped zero") << 0.0 << "#,##0.00"
                                      << "0.00";
        QTest::newRow("grouped negative") << -1234567.891 << "#,##0.00"
                                          << "-1,234,567.89";
        // 17 digits, more than the 15 significant digits a double reliably holds. The text must
        // still be the full digit run with commas, not an exponent form.
        QTest::newRow("grouped large") << 1e16 << "#,##0"
                                       << "10,000,000,000,000,000";
        // A point in the pattern is written even when no digit place follows it.
        QTest::newRow("no decimals keeps the point") << 12.0 << "##0."
                                                     << "12.";
        QTest::newRow("no decimals rounds half up") << 175.5 << "##0."
                                                    << "176.";
        QTest::newRow("no decimals zero") << 0.0 << "##0."
                                          << "0.";
        QTest::newRow("grouped no decimals") << 1234.0 << "#,##0."
                                             << "1,234.";
        // With # before the point a zero whole part writes nothing, so 0.5 starts with the point.
        // The pattern "##0." above keeps its zero.
        QTest::newRow("no zero before point") << 0.5 << "###.00"
                                              << ".50";
        QTest::newRow("hash point two zeros") << 1234.5 << "###.00"
                                              << "1234.50";
        // Without a single 0 in the pattern, zero has no digit to show and the result is empty.
        QTest::newRow("all hashes zero is empty") << 0.0 << "######"
                                                  << "";
        QTest::newRow("all hashes") << 123.0 << "######"
                                    << "123";
        // Places are a minimum, not a limit: seven digits pass through six places uncut.
        QTest::newRow("more digits than places") << 1234567.0 << "######"
                                                 << "1234567";
        QTest::newRow("grouped hashes") << 1234567.0 << "###,###"
                                        << "1,234,567";
        QTest::newRow("grouped hashes zero") << 0.0 << "###,###"
                                             << "";
        QTest::newRow("grouped hashes rounds") << 2.5 << "###,###"
                                               << "3";
        QTest::newRow("half away from zero") << 2.5 << "0"
                                             << "3";
        QTest::newRow("negative half away from zero") << -2.5 << "0"
                                                      << "-3";
        // The double nearest 1.005 lies just below it, about 1.00499999999999989. Rounding the
        // binary value would give 1.00, so the expected 1.01 requires rounding the decimal digits.
        // 2.675 is the same case.
        QTest::newRow("decimal half of 1.005") << 1.005 << "0.00"
                                               << "1.01";
        QTest::newRow("decimal half of 2.675") << 2.675 << "0.00"
                                               << "2.68";
        // Rounding 9.999 to two places carries through all the nines and adds a whole digit, so
        // the whole part has to be laid out after rounding.
        QTest::newRow("carry into new digit") << 9.999 << "0.00"
                                              << "10.00";
        QTest::newRow("four decimals") << 3.14159 << "#,##0.0000"
                                       << "3.1416";
        QTest::newRow("hash zero point") << 0.1235 << "#0.000"
                                         << "0.124";
        QTest::newRow("optional decimals") << 1234.5 << "#,##0.####"
                                           << "1,234.5";
        // The # places after the point drop out when there is nothing to show, but the point
        // itself stays.
        QTest::newRow("optional decimals none left") << 1234.0 << "#,##0.####"
                                                     << "1,234.";
        // The sign is decided after rounding: -0.001 becomes 0.00 at two places, and "-0.00" would
        // be wrong.
        QTest::newRow("tiny negative rounds to unsigned zero") << -0.001 << "0.00"
                                                               << "0.00";
        // The percent sign multiplies by 100 before rounding: 0.256 becomes 25.6 and then takes
        // the one decimal.
        QTest::newRow("percent") << 0.256 << "0.0%"
                                 << "25.6%";
        QTest::newRow("leading zeros") << 5.0 << "000"
                                       << "005";
        QTest::newRow("quoted literal") << 5.0 << "\"No.\"000"
                                        << "No.005";
        // After C++ unescaping the pattern is 0\k\g. Each backslash makes the next character a
        // literal.
        QTest::newRow("escaped literal") << 5.0 << "0\\k\\g"
                                         << "5kg";
        // The second section takes negatives and receives the magnitude, so -5 prints as (5)
        // without a minus sign.
        QTest::newRow("negative section") << -5.0 << "0;(0)"
                                          << "(5)";
        // With a third section zero no longer uses the first one, which would have given "0".
        QTest::newRow("zero section") << 0.0 << "0;(0);\"none\""
                                      << "none";
        QTest::newRow("empty pattern") << 1234.5 << ""
                                       << "1234.5";
        // Serial days count from 1899-12-30, so 45296 is 2024-01-05 and .5 is noon. The first mm
        // means the month, the one after hh means minutes.
        QTest::newRow("number as a date") << 45296.5 << "yyyy-mm-dd hh:mm"
                                          << "2024-01-05 12:00";
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(Format(value, pattern), text);
    }

    // Every row formats the same moment, 2024-03-05 14:07:09, set in dates(). Month, day, hour,
    // minute and second all differ, so a mixed-up field shows in the text.
    void dates_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("date") << "yyyy-mm-dd"
                              << "2024-03-05";
        QTest::newRow("upper-case year") << "YYYY-mm-dd"
                                         << "2024-03-05";
        QTest::newRow("points") << "yyyy.mm.dd"
                                << "2024.03.05";
        QTest::newRow("chinese") << "yyyy年mm月dd日"
                                 << "2024年03月05日";
        QTest::newRow("time") << "hh:mm:ss"
                              << "14:07:09";
        QTest::newRow("date and minutes") << "yyyy-mm-dd hh:mm"
                                          << "2024-03-05 14:07";
        // Letter case does not separate month from minutes; position does. MM after yyyy gives 03,
        // MM after HH gives 07.
        QTest::newRow("mixed case") << "yyyy-MM-dd HH:mm:ss"
                                    << "2024-03-05 14:07:09";
        QTest::newRow("year month") << "yyyymm"
                                    << "202403";
        QTest::newRow("compact") << "yyyymmdd"
                                 << "20240305";
        QTest::newRow("year month dashed") << "yyyy-mm"
                                           << "2024-03";
        QTest::newRow("two-digit year") << "yy"
                                        << "24";
        // No hour precedes mm here, so the seconds that follow must make it minutes: 07, not the
        // month 03.
        QTest::newRow("minutes before seconds") << "mm:ss"
                                                << "07:09";
        // Single letters write no leading zero, and n is minutes wherever it stands.
        QTest::newRow("unpadded") << "m/d h:n"
                                  << "3/5 14:7";
        // A pattern with no date letters formats the serial number: day 45356 plus 50829 of 86400
        // seconds, about 0.5883, rounds to 45356.59.
        QTest::newRow("number pattern gives the serial") << "0.00"
                                                         << "45356.59";
        QTest::newRow("general") << ""
                                 << "2024-03-05 14:07:09";
    }
    void dates()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(Format(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), pattern), text);
    }

    // A date without a time shows no time under the empty pattern, but counts as midnight when the
    // pattern asks for hours. An invalid date gives empty text; QString's == treats null and empty
    // alike, so either passes.
    void dateOnly()
    {
        QCOMPARE(Format(QDate(2024, 3, 5), QString()), QString("2024-03-05"));
        QCOMPARE(Format(QDate(2024, 3, 5), QStringLiteral("yyyy-mm-dd hh:mm")), QString("2024-03-05 00:00"));
        QCOMPARE(Format(QDate(), QStringLiteral("yyyy-mm-dd")), QString());
    }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("result");
        QTest::newRow("at sign") << "abc"
                                 << "@"
                                 << "abc";
        // Each @ is a place, and missing characters become blanks. Places fill from the right, so
        // "ab" in four places gets two blanks in front.
        QTest::newRow("padded from the left") << "ab"
                                              << "@@@@"
                                              << "  ab";
        // A leading ! turns the filling round, so the blanks land behind the text. The ! itself is
        // not written.
        QTest::newRow("filled from the left") << "ab"
                                              << "!@@@@"
                                              << "ab  ";
        // & is a place like @, but writes nothing where a character is missing.
        QTest::newRow("ampersand adds nothing") << "ab"
                                                << "&&&&"
                                                << "ab";
        // Text longer than its places is kept whole, never cut to fit.
        QTest::newRow("longer than the places") << "abcdef"
                                                << "@@"
                                                << "abcdef";
        QTest::newRow("literal between") << "12345"
                                         << "@@-@@@"
                                         << "12-345";
        QTest::newRow("upper case") << "Abc"
                                    << ">"
                                    << "ABC";
        QTest::newRow("lower case") << "Abc"
                                    << "<"
                                    << "abc";
        QTest::newRow("numeric text as a number") << "1234.5"
                                                  << "#,##0.00"
                                                  << "1,234.50";
        // Blanks around the digits do not stop the text from being read as the number 12.
        QTest::newRow("numeric text with blanks") << " 12 "
                                                  << "0.00"
                                                  << "12.00";
        QTest::newRow("date text as a date") << "2024-3-5"
                                             << "yyyy-mm-dd"
                                             << "2024-03-05";
        QTest::newRow("date text with time") << "2024-3-5 8:05"
                                             << "yyyy-mm-dd hh:mm"
                                             << "2024-03-05 08:05";
        // Text that reads neither as a number nor as a date comes back as it is, with no error and
        // no zero in its place.
        QTest::newRow("other text unchanged by a number pattern") << "abc"
                                                                  << "#,##0.00"
                                                                  << "abc";
        QTest::newRow("other text unchanged by a date pattern") << "abc"
                                                                << "yyyy-mm-dd"
                                                                << "abc";
        // Empty text is not taken for zero: the result stays empty, not "0.00".
        QTest::newRow("empty text") << ""
                                    << "#,##0.00"
                                    << "";
        // With no pattern the text is not read as a number, which would turn "007" into "7".
        QTest::newRow("empty pattern keeps the text") << "007"
                                                      << ""
                                                      << "007";
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, result);
        QCOMPARE(Format(text, pattern), result);
    }

    // A positive count adds that many zeros after the point; 0 and -1 leave the pattern alone. The
    // last line feeds a built pattern to Format, so "###0." with 4 must act as "###0.0000".
    void patternsWithDecimals()
    {
        QCOMPARE(patternWithDecimals("#,##0.", 2), QString("#,##0.00"));
        QCOMPARE(patternWithDecimals("##0.", 0), QString("##0."));
        QCOMPARE(patternWithDecimals("###0.", -1), QString("###0."));
        QCOMPARE(Format(0.5, patternWithDecimals("###0.", 4)), QString("0.5000"));
    }

    void roundingByFormat_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("rounded");
        QTest::newRow("half away from zero") << 2.5 << 0 << 3.0;
        QTest::newRow("negative half away from zero") << -2.5 << 0 << -3.0;
        QTest::newRow("decimal half, binary below") << 1.005 << 2 << 1.01;
        QTest::newRow("price") << 12.34567 << 4 << 12.3457;
        // Twelve digits before the point leave room for three of the 15 kept, so .345678 becomes
        // .346 although six decimals were asked for.
        QTest::newRow("beyond 15 digits") << 123456789012.345678 << 6 << 123456789012.346;
        // Values with no more decimals than asked for keep their digits.
        QTest::newRow("whole") << 20.0 << 4 << 20.0;
        QTest::newRow("a tenth") << 0.1 << 4 << 0.1;
        QTest::newRow("negative, as many decimals") << -7.25 << 2 << -7.25;
        QTest::newRow("just above its digits") << 2.0000000001 << 4 << 2.0;
        QTest::newRow("sum off in the last place") << 0.1 + 0.2 << 4 << 0.3;
        QTest::newRow("below the last decimal") << 1e-9 << 4 << 0.0;
        QTest::newRow("large, already rounded") << 98765432.125 << 3 << 98765432.125;
        // Rounding never makes a finite value infinite.
        QTest::newRow("the largest double")
            << std::numeric_limits<double>::max() << 2 << std::numeric_limits<double>::max();
        // Scaling by 100 before rounding would overflow at this size, and the sign must survive as
        // well.
        QTest::newRow("the largest negative")
            << -std::numeric_limits<double>::max() << 2 << -std::numeric_limits<double>::max();
    }
    // QCOMPARE on doubles allows a relative difference of about 1e-12, so 2.0000000001 does not
    // pass for 2.0. An expected 0.0 is met by nothing but zero.
    void roundingByFormat()
    {
        QFETCH(double, x);
        QFETCH(int, decimals);
        QFETCH(double, rounded);
        QCOMPARE(roundByFormat(x, decimals), rounded);
    }
};

// Starts a QCoreApplication without a GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
