#include <QtTest>

#include "platform/compat/twips.h"

class TestCompat : public QObject
{
    Q_OBJECT
private slots:
    void twipsAndPixels_data()
    {
        QTest::addColumn<double>("twips");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("pixels");
        QTest::newRow("one pixel at 96 dpi") << 15.0 << 96.0 << 1;
        QTest::newRow("an inch at 96 dpi") << 1440.0 << 96.0 << 96;
        QTest::newRow("an inch at 120 dpi") << 1440.0 << 120.0 << 120;
        QTest::newRow("half a pixel rounds up") << 7.5 << 96.0 << 1;
        QTest::newRow("zero") << 0.0 << 96.0 << 0;
    }
    void twipsAndPixels()
    {
        QFETCH(double, twips);
        QFETCH(double, dpi);
        QFETCH(int, pixels);
        QCOMPARE(qorv::twipsToPixels(twips, dpi), pixels);
        QCOMPARE(qorv::twipsToPixels(qorv::pixelsToTwips(pixels, dpi), dpi), pixels);
    }
};

QTEST_GUILESS_MAIN(TestCompat)
#include "tst_compat.moc"
