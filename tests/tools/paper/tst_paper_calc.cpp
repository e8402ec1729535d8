// Toolvane's calculators: the worked examples of price conversion and spine
// thickness, the checks of the button "计算" in their order, and bad input.

#include "tools/paper/paper_calc.h"

#include <QTest>

using namespace qorv::paper;

// Runs the paper calculators as pure text-in, text-out functions, one layer at a time: number
// parsing, input checks, price conversion, spine thickness and rounding. Most tests are pairs in
// which the function ending in _data fills a table and its namesake runs once per row. Accepted
// inputs must pass the check and then convert; refused inputs must both yield the expected message
// and produce no result. No state is shared between rows, so they may run in any order.
class TstPaperCalc : public QObject
{
    Q_OBJECT

private slots:
    // Pins the parsing rule: outer blanks are skipped, then digits with at most one point are read
    // up to the first character that doesn't fit. Text with no such number gives 0 rather than an
    // error, so an empty field and a typed zero look alike to callers.
    void leadingNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("size") << "787*1092" << 787.0;
        QTest::newRow("unit after") << "80g" << 80.0;
        QTest::newRow("blanks") << "  12.5  " << 12.5;
        QTest::newRow("fraction only") << ".5" << 0.5;
        QTest::newRow("point only") << "." << 0.0;
        // A minus sign is not part of a number here, so the text reads as 0 and not as -5.
        QTest::newRow("sign") << "-5" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        // The second point ends the number; the text before it still counts.
        QTest::newRow("two points") << "1.2.3" << 1.2;
    }

    void leadingNumbers()
    {
        // QFETCH finds a column by the variable's name and needs the same type, so a column and
        // its variable must be changed together.
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(leadingNumber(text), value);
    }

    void conversions_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("grammage");
        QTest::addColumn<QString>("perTon");
        QTest::addColumn<QString>("perReam");
        QTest::addColumn<QStringList>("shown");   // ream weight, reams per ton, per ton, per ream, per sheet
        QTest::addColumn<bool>("tonComputed");
        // The sheet is 0.787 × 1.092 = 0.859404 square metres; 500 sheets at 80 g weigh 34.37616
        // kg, shown as 34.376. The ream price follows the rounded weight: 6000 × 34.376 / 1000 =
        // 206.256, where the unrounded one would give 206.257. A sheet costs 206.256 / 500 =
        // 0.412512, shown as 0.413.
        QTest::newRow("by ton") << "787*1092"
                                << "80"
                                << "6000"
                                << ""
                                << QStringList {"34.376千克/令", "29.090令/吨", "6000元/吨", "206.256元/令",
                                                "0.413元/张"}
                                << false;
        // The reverse of the row above. Only the computed price is padded to three decimals, hence
        // 6000.000 here against the typed 6000 there.
        QTest::newRow("by ream") << "787*1092"
                                 << "80"
                                 << ""
                                 << "206.256"
                                 << QStringList {"34.376千克/令", "29.090令/吨", "6000.000元/吨", "206.256元/令",
                                                 "0.413元/张"}
                                 << true;
        // 1000 × 3.571429: the reams per ton rounded to six decimals.
        QTest::newRow("large sheet") << "1000*1400"
                                     << "400"
                                     << ""
                                     << "1000"
                                     << QStringList {"280.000千克/令", "3.571令/吨", "3571.429元/吨", "1000元/令",
                                                     "2.000元/张"}
                                     << true;
        // Blanks around the size are ignored; the price text is shown as typed.
        QTest::newRow("blanks") << " 787*1092 "
                                << "80"
                                << "6000"
                                << ""
                                << QStringList {"34.376千克/令", "29.090令/吨", "6000元/吨", "206.256元/令",
                                                "0.413元/张"}
                                << false;
    }

    void conversions()
    {
        QFETCH(QString, size);
        QFETCH(QString, grammage);
        QFETCH(QString, perTon);
        QFETCH(QString, perReam);
        QFETCH(QStringList, shown);
        QFETCH(bool, tonComputed);
        // The fields are filled by position: size, grammage, price per ton, price per ream.
        const PriceInputs in {size, grammage, perTon, perReam};
        QVERIFY(!checkPriceInputs(in));
        const auto r = convertPrices(in);
        QVERIFY(r);
        // Size and grammage come back exactly as typed, including outer blanks.
        QCOMPARE(r->size, size);
        QCOMPARE(r->grammage, grammage);
        QCOMPARE((QStringList {r->reamWeight, r->reamsPerTon, r->perTon, r->perReam, r->perSheet}), shown);
        QCOMPARE(r->perTonComputed, tonComputed);
        // Exactly one of the two prices is computed, the one left empty.
        QCOMPARE(r->perReamComputed, !tonComputed);
    }

    // The first failing check gives its message and no results; beyond the
    // window's own checks, inputs that would divide by zero or overflow.
    void refusals_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("grammage");
        QTest::addColumn<QString>("perTon");
        QTest::addColumn<QString>("message");
        QTest::newRow("no star") << "787"
                                 << "80"
                                 << "6000" << kBadSizeMessage;
        QTest::newRow("two stars") << "787*1092*2"
                                   << "80"
                                   << "6000" << kBadSizeMessage;
        QTest::newRow("empty size") << ""
                                    << "80"
                                    << "6000" << kBadSizeMessage;
        // One star is present, but neither side starts with a digit, so both dimensions read as 0.
        QTest::newRow("letters in size") << "ab*cd"
                                         << "80"
                                         << "6000" << kBadSizeMessage;
        QTest::newRow("empty grammage") << "787*1092"
                                        << ""
                                        << "6000" << kZeroGrammageMessage;
        QTest::newRow("zero grammage") << "787*1092"
                                       << "0"
                                       << "6000" << kZeroGrammageMessage;
        // A size without a leading number fails before the grammage; "787" without
        // a star would only fail after it (the checks run in their order).
        QTest::newRow("size before grammage") << "*1092"
                                              << ""
                                              << "6000" << kBadSizeMessage;
        QTest::newRow("no price") << "787*1092"
                                  << "80"
                                  << "" << kNoPriceMessage;
        // A typed 0 is treated like an empty price.
        QTest::newRow("zero price") << "787*1092"
                                    << "80"
                                    << "0" << kNoPriceMessage;
        // The missing height reads as 0, so a half-typed size is refused rather than computed
        // with.
        QTest::newRow("height being typed") << "787*"
                                            << "80"
                                            << "6000" << kBadSizeMessage;
        // One square millimetre at 1 g gives 0.0000005 kg per ream, which is 0.000 at three
        // decimals, and the reams per ton would be 1000 divided by that.
        QTest::newRow("tiny sheet") << "1*1"
                                    << "1"
                                    << "6000" << kNoReamWeightMessage;
        // Four hundred nines exceed the largest double, about 1.8e308.
        QTest::newRow("huge size") << QString(400, QLatin1Char('9')) + "*1092"
                                   << "80"
                                   << "6000" << kTooLargeMessage;
        // This value fits easily in a double, so the limit on size lies well below infinity.
        QTest::newRow("huge grammage") << "787*1092"
                                       << "9999999999999999999"
                                       << "6000" << kTooLargeMessage;
    }

    void refusals()
    {
        QFETCH(QString, size);
        QFETCH(QString, grammage);
        QFETCH(QString, perTon);
        QFETCH(QString, message);
        const PriceInputs in {size, grammage, perTon, {}};
        // An accepted input would turn into an empty string here and fail against the expected
        // message.
        QCOMPARE(checkPriceInputs(in).value_or(QString()), message);
        // The conversion must refuse by itself, even when a caller has not run the check first.
        QVERIFY(!convertPrices(in));
    }

    void spine_data()
    {
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("grammage");
        QTest::addColumn<QString>("shown");
        // 200 × 80 × 0.000673 = 10.768; the next row follows the same factor, 10 × 60 × 0.000673 =
        // 0.4038. The fourth decimal there shows that thickness is not cut to three places as
        // prices are.
        QTest::newRow("200 pages") << "200"
                                   << "80"
                                   << "10.768MM";
        QTest::newRow("leading zero") << "10"
                                      << "60"
                                      << "0.4038MM";
        // Empty pages count as 0 and still give a text, unlike the overflowing row below, which
        // gives none.
        QTest::newRow("no pages") << ""
                                  << "80"
                                  << "0MM";
        QTest::newRow("huge") << QString(400, QLatin1Char('9')) << "80" << QString();
    }

    void spine()
    {
        QFETCH(QString, pages);
        QFETCH(QString, grammage);
        QFETCH(QString, shown);
        // A refusal becomes an empty string, which is what the overflowing row expects.
        QCOMPARE(spineThicknessText(pages, grammage).value_or(QString()), shown);
    }

    void formats()
    {
        // The double nearest 0.4125 lies slightly below it, so plain rounding of the binary value
        // would give 0.412. Expecting 0.413 pins rounding of the decimal value with the half going
        // up.
        QCOMPARE(fixed3(0.4125), QStringLiteral("0.413"));
        QCOMPARE(fixed6(1000.0 / 280), QStringLiteral("3.571429"));
        QCOMPARE(addLeadingZero(0.5), QStringLiteral("0.5"));
        // Millimetres in, square metres out: 1 × 0.5. Without a star the area is 0, not an error.
        QCOMPARE(paperSheetArea(QStringLiteral("1000*500")), 0.5);
        QCOMPARE(paperSheetArea(QStringLiteral("1000")), 0.0);
    }
};

// The guiless main creates no GUI application, so these tests run without a display; code that
// needs widgets or fonts can't be tested here.
QTEST_GUILESS_MAIN(TstPaperCalc)
#include "tst_paper_calc.moc"
