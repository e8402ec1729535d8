// The price panel of the work order: what the unit price and total boxes show after a sequence
// of typed changes, in both price modes.
#include "common/documents/workorder/work_order.h"
#include "common/documents/workorder/work_order_price.h"

#include <QtTest>

using namespace qorv;

// Replays typed changes against a PriceBoxes value with no window involved, calling
// RecalculatePrices after each one just as it would follow a user's edit. The table in
// recalculation_data feeds recalculation, which starts with fresh boxes per row and compares only
// the final total and unit price. Results are compared as texts, so the number of decimals, a
// trailing point and an empty box all count. The other slots cover overflow and the two formatting
// functions directly.
class TstWorkOrderPrice : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs this with recalculation() by the _data suffix, so the two must be renamed
    // together. The values of a row must follow the order and types of the columns.
    void recalculation_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("amountDecimals");
        QTest::addColumn<int>("priceDecimals");
        QTest::addColumn<QString>("typed");   // "box=text;box=text", each a change in this order
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("unitPrice");

        // The rate applies to the summed fees: (100 + 50) * 1.17 = 175.50, and 175.50 / 1000 gives
        // the unit price 0.1755.
        QTest::newRow("mode 1: fees, rate, then quantity") << 1 << 2 << 4 << "35=100;38=50;36=17;8=1000"
                                                           << "175.50"
                                                           << "0.1755";
        // 175.5 rounds to 176 and the unit price is taken from that, 176 / 1000 = 0.1760, not
        // 0.1755.
        QTest::newRow("mode 1: no decimals keeps the point") << 1 << 0 << 4 << "35=100;38=50;36=17;8=1000"
                                                             << "176."
                                                             << "0.1760";
        // Same inputs as the first row in another order; the end result must not depend on when
        // the quantity was typed.
        QTest::newRow("mode 1: quantity first, fees after") << 1 << 2 << 4 << "8=1000;35=100;38=50;36=17"
                                                            << "175.50"
                                                            << "0.1755";
        QTest::newRow("mode 1: all seven fees add") << 1 << 2 << 2 << "27=1;28=2;30=3;35=4;38=5;39=6;40=7"
                                                    << "28.00"
                                                    << "";
        // Without a quantity there is nothing to divide by, so the unit price keeps its typed text
        // "0.3" and is not reformatted to four decimals.
        QTest::newRow("mode 1: no quantity leaves the unit price") << 1 << 2 << 4 << "29=0.3;35=100"
                                                                   << "100.00"
                                                                   << "0.3";
        QTest::newRow("mode 1: negative quantity never divides") << 1 << 2 << 4 << "29=0.3;8=-5;35=100"
                                                                 << "100.00"
                                                                 << "0.3";
        // The typed "-5" stays in the total box, but a total that is not positive clears the unit
        // price, although the quantity 10 would allow a division.
        QTest::newRow("mode 1: total typed negative empties") << 1 << 2 << 4 << "29=1;8=10;31=-5"
                                                              << "-5"
                                                              << "";
        QTest::newRow("mode 1: total typed 0 empties") << 1 << 2 << 4 << "29=1;8=10;31=0"
                                                       << "0"
                                                       << "";
        QTest::newRow("mode 1: fees making the total 0 empty it") << 1 << 2 << 4 << "8=10;35=100;38=-100"
                                                                  << "0.00"
                                                                  << "";
        // An empty total is not the same as a typed 0: here the unit price stays, while in the
        // typed 0 row above it is cleared.
        QTest::newRow("mode 1: quantity without total keeps it") << 1 << 2 << 4 << "29=2;8=5"
                                                                 << ""
                                                                 << "2";
        // The second change sets the box to an empty text. The total is then written as 0.00 and
        // does not go back to empty.
        QTest::newRow("mode 1: emptied last fee gives 0") << 1 << 2 << 4 << "35=100;35="
                                                          << "0.00"
                                                          << "";
        QTest::newRow("mode 1: leading number of a fee") << 1 << 2 << 4 << "35=12abc"
                                                         << "12.00"
                                                         << "";
        QTest::newRow("mode 1: a fee of letters is 0") << 1 << 2 << 4 << "35=abc"
                                                       << "0.00"
                                                       << "";
        QTest::newRow("mode 1: negative fee lowers") << 1 << 2 << 4 << "35=100;38=-20"
                                                     << "80.00"
                                                     << "";
        // Reading stops at the comma, so there is no support for thousands separators.
        QTest::newRow("mode 1: 1,000 reads as 1") << 1 << 2 << 4 << "35=1,000"
                                                  << "1.00"
                                                  << "";
        // 10 / 4 = 2.5000. The typed total keeps its own text "10" and is not padded to two
        // decimals.
        QTest::newRow("mode 1: typed total derives, fee overwrites") << 1 << 2 << 4 << "8=4;31=10"
                                                                     << "10"
                                                                     << "2.5000";
        QTest::newRow("mode 1: ... and the next fee overwrites it") << 1 << 2 << 4 << "8=4;31=10;35=8"
                                                                    << "8.00"
                                                                    << "2.0000";
        // The total becomes 100 first, and 100 / 3 = 33.33; dividing the unrounded 100.4 would
        // give 33.47.
        QTest::newRow("mode 1: unit price follows the rounded total") << 1 << 0 << 2 << "8=3;35=100.4"
                                                                      << "100."
                                                                      << "33.33";
        // In mode 1 the unit price is a result, so typing it does not feed back: the total stays
        // 8.00 and does not become 4 * 7.
        QTest::newRow("mode 1: unit price typed is left") << 1 << 2 << 4 << "8=4;35=8;29=7"
                                                          << "8.00"
                                                          << "7";
        // 0.125 is exact in binary, so this is a true tie; rounding half to even would give 0.12.
        QTest::newRow("mode 1: half away from zero") << 1 << 2 << 4 << "35=0.125"
                                                     << "0.13"
                                                     << "";
        QTest::newRow("mode 1: negative half away from zero") << 1 << 2 << 4 << "35=-0.125"
                                                              << "-0.13"
                                                              << "";
        // The double nearest to 1.005 lies slightly below it, so rounding its exact binary value
        // would give 1.00. The expected text follows the decimal number as typed.
        QTest::newRow("mode 1: 1.005 rounds up") << 1 << 2 << 4 << "35=1.005"
                                                 << "1.01"
                                                 << "";
        // In mode 2 the rate covers only the product: 0.5 * 1000 * 1.10 + 100 = 650. Applying it
        // to the fee as well would give 660.
        QTest::newRow("mode 2: rate on price times quantity") << 2 << 2 << 4 << "29=0.5;8=1000;36=10;35=100"
                                                              << "650.00"
                                                              << "0.5";
        QTest::newRow("mode 2: no quantity, fees only") << 2 << 2 << 4 << "35=100;36=10"
                                                        << "100.00"
                                                        << "";
        QTest::newRow("mode 2: typed total is left") << 2 << 2 << 4 << "35=100;31=5"
                                                     << "5"
                                                     << "";
        // 2 * 3 * 1.50 = 9, plus the fees 1 to 7, which sum to 28, makes 37.
        QTest::newRow("mode 2: all fees after the product")
            << 2 << 2 << 4 << "29=2;8=3;36=50;27=1;28=2;30=3;35=4;38=5;39=6;40=7"
            << "37.00"
            << "2";
        // 3 * 0.25 = 0.75, shown with one decimal as 0.8; the typed unit price keeps its text.
        QTest::newRow("mode 2: unit price change writes the total") << 2 << 1 << 4 << "8=3;29=0.25"
                                                                    << "0.8"
                                                                    << "0.25";
        QTest::newRow("no mode: nothing") << 0 << 2 << 4 << "35=100;8=10"
                                          << ""
                                          << "";
    }

    void recalculation()
    {
        QFETCH(int, mode);
        QFETCH(int, amountDecimals);
        QFETCH(int, priceDecimals);
        QFETCH(QString, typed);
        QFETCH(QString, total);
        QFETCH(QString, unitPrice);
        PriceBoxes boxes;
        // Changes are split at semicolons, which leaves commas free for use inside a typed text
        // such as "1,000".
        for (const QString& change : typed.split(QLatin1Char(';'))) {
            const int eq = change.indexOf(QLatin1Char('='));
            const int box = change.left(eq).toInt();
            boxes.set(box, change.mid(eq + 1));
            // The changed box is passed along because the outcome depends on which one was edited.
            // Results stay in boxes, so the next change builds on them.
            RecalculatePrices(boxes, box, mode, amountDecimals, priceDecimals);
        }
        QCOMPARE(boxes.text(PriceBox::Total), total);
        QCOMPARE(boxes.text(PriceBox::UnitPrice), unitPrice);
    }

    // A sum beyond the range of numbers leaves the total as it was, and no text "inf" appears.
    void beyondTheRange()
    {
        PriceBoxes boxes;
        boxes.set(PriceBox::Quantity, QStringLiteral("10"));
        // 1e308 still fits in a double, whose largest value is about 1.8e308, but two of them
        // added together do not.
        boxes.set(PriceBox::DesignFee, QStringLiteral("1e308"));
        RecalculatePrices(boxes, PriceBox::DesignFee, 1, 2, 4);
        const QString total = boxes.text(PriceBox::Total);
        const QString unit = boxes.text(PriceBox::UnitPrice);
        // Proves that the first calculation wrote a real total, so the comparisons below are not
        // between two empty texts.
        QVERIFY(total.endsWith(QStringLiteral(".00")));
        boxes.set(PriceBox::PlateFee, QStringLiteral("1e308"));
        RecalculatePrices(boxes, PriceBox::PlateFee, 1, 2, 4);
        QCOMPARE(boxes.text(PriceBox::Total), total);
        QCOMPARE(boxes.text(PriceBox::UnitPrice), unit);
        // Now mode 2 runs on the same boxes: the product 1e308 * 10 overflows by itself, and the
        // total must again keep its earlier text.
        boxes.set(PriceBox::UnitPrice, QStringLiteral("1e308"));
        RecalculatePrices(boxes, PriceBox::UnitPrice, 2, 2, 4);
        QCOMPARE(boxes.text(PriceBox::Total), total);
    }

    void priceTexts()
    {
        QCOMPARE(priceText(175.5, 0), QStringLiteral("176."));
        QCOMPARE(priceText(0, 2), QStringLiteral("0.00"));
        // A negative value that rounds to zero loses its sign; "-0.00" must not appear.
        QCOMPARE(priceText(-0.001, 2), QStringLiteral("0.00"));
        QCOMPARE(priceText(1234567.891, 2), QStringLiteral("1234567.89"));
        // A negative number of decimals acts like 0, including the trailing point, and the tie 2.5
        // goes up to 3.
        QCOMPARE(priceText(2.5, -1), QStringLiteral("3."));
        // Values that are not finite give an empty text, so neither "inf" nor "nan" can reach a
        // box.
        QCOMPARE(priceText(std::numeric_limits<double>::infinity(), 2), QString());
        QCOMPARE(priceText(std::nan(""), 2), QString());
    }

    // Stored prices and quantities as their boxes show them: 0 as an empty box.
    void storedNumbersInBoxes()
    {
        QCOMPARE(numberBoxText(0), QString());
        // Unlike priceText, no fixed decimals are added: the text has just the digits the number
        // needs, and a whole number gets no trailing point.
        QCOMPARE(numberBoxText(0.5), QStringLiteral("0.5"));
        QCOMPARE(numberBoxText(0.25), QStringLiteral("0.25"));
        QCOMPARE(numberBoxText(1000), QStringLiteral("1000"));
        QCOMPARE(numberBoxText(-20), QStringLiteral("-20"));
    }
};

// Runs without creating an application object, which is enough as long as no test here needs an
// event loop.
QTEST_APPLESS_MAIN(TstWorkOrderPrice)
#include "tst_work_order_price.moc"
