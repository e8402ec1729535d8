// The rule every unit rate of a material converts by (purchase, sale and
// auxiliary units), and the rounding the documents apply to its results.

#include <QTest>

#include "common/documents/stock/unit_conversions.h"
#include "platform/compat/numbers.h"

using namespace qorv;

class TstUnitRates : public QObject
{
    Q_OBJECT

private slots:
    void convert_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("baseUnits");
        QTest::addColumn<double>("otherUnits");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        // 500 sheets make a ream: 1200 sheets are 2.4 reams, 3 reams 1500 sheets.
        QTest::newRow("sheets to reams") << 1200.0 << 500.0 << 1.0 << 1 << 4 << 2.4;
        QTest::newRow("reams to sheets") << 3.0 << 500.0 << 1.0 << 0 << 4 << 1500.0;
        // 12 pieces are one box; 2 boxes hold 24.
        QTest::newRow("pieces to boxes") << 30.0 << 12.0 << 1.0 << 1 << 2 << 2.5;
        // A rate given as numerator and denominator: 3 kg make 2 bags.
        QTest::newRow("kg to bags") << 10.0 << 3.0 << 2.0 << 1 << 4 << 6.6667;
        QTest::newRow("bags to kg") << 5.0 << 3.0 << 2.0 << 0 << 4 << 7.5;
        // Rounding halves to the even digit, as the documents round.
        QTest::newRow("half to even down") << 0.125 << 1.0 << 1.0 << 1 << 2 << 0.12;
        QTest::newRow("half to even up") << 0.375 << 1.0 << 1.0 << 1 << 2 << 0.38;
        QTest::newRow("thirds") << 1.0 << 3.0 << 1.0 << 1 << 3 << 0.333;
        QTest::newRow("negative (a return)") << -1200.0 << 500.0 << 1.0 << 1 << 4 << -2.4;
        QTest::newRow("zero quantity") << 0.0 << 500.0 << 1.0 << 1 << 4 << 0.0;
    }
    void convert()
    {
        QFETCH(double, quantity);
        QFETCH(double, baseUnits);
        QFETCH(double, otherUnits);
        QFETCH(int, direction);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        const std::optional<double> q = ConvertByRates(quantity, baseUnits, otherUnits, direction);
        QVERIFY(q.has_value());
        QCOMPARE(Round(*q, decimals), expected);
    }

    // Converting there and back gives the quantity again.
    void roundTrip()
    {
        for (const double rate : {500.0, 12.0, 0.25, 7.0}) {
            const double there = *ConvertByRates(1234.5, rate, 1, 1);
            QCOMPARE(Round(*ConvertByRates(there, rate, 1, 0), 6), 1234.5);
        }
    }

    // A rate of 0 converts nothing.
    void zeroRate()
    {
        QVERIFY(!ConvertByRates(10, 0, 1, 1));
        QVERIFY(!ConvertByRates(10, 1, 0, 0));
    }
};

QTEST_GUILESS_MAIN(TstUnitRates)
#include "tst_unit_rates.moc"
