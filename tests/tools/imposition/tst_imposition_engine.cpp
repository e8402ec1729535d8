// The imposition engine: its counts against the exhaustive guillotine search,
// the invariants of its layouts on large random cases, and the handling of
// margins, trims, layout modes and bad input.

#include "tests/tools/imposition/guillotine_oracle.h"
#include "tools/imposition/imposition.h"

#include <QTest>

#include <cmath>
#include <random>

using namespace qorv::impose;

namespace {

// No two parts overlap and every part lies inside the area.
bool layoutSound(const std::vector<PlacedPart>& parts, const QRectF& area)
{
    const QRectF room = area.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!room.contains(parts[i].box))
            return false;
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            const QRectF overlap = parts[i].box.intersected(parts[j].box);
            if (overlap.width() > 1e-6 && overlap.height() > 1e-6)
                return false;
        }
    }
    return true;
}

// The press-sheet question with the gripper on the long edge and no margins yet.
CutOutArgs pressSheet(double sheetL, double sheetW, double partL, double partW)
{
    CutOutArgs args;
    args.gripperSide = 1;
    args.sheetLength = sheetL;
    args.sheetWidth = sheetW;
    args.partLength = partL;
    args.partWidth = partW;
    return args;
}

}   // namespace

class TstImpositionEngine : public QObject
{
    Q_OBJECT

private slots:
    // Every part up to 40 × 40 on every sheet up to 40 × 40 (sheets as
    // x ≥ y; the symmetric half is checked by the invariants): the engine's
    // mixed count equals the best guillotine layout, and the layout it hands
    // back has that many sound parts.
    void matchesExhaustiveSearch()
    {
        constexpr int kMax = 40;
        int cases = 0;
        for (int a = 1; a <= kMax; ++a)
            for (int b = a; b <= kMax; ++b) {
                const GuillotineOracle oracle(kMax, kMax, a, b);
                for (int x = 1; x <= kMax; ++x)
                    for (int y = 1; y <= x; ++y) {
                        const int expected = oracle.count(x, y);
                        const int got = engineCount(x, y, a, b, true);
                        if (got != expected)
                            QFAIL(qPrintable(QStringLiteral("sheet %1x%2 part %3x%4: %5, best %6")
                                                 .arg(x)
                                                 .arg(y)
                                                 .arg(a)
                                                 .arg(b)
                                                 .arg(got)
                                                 .arg(expected)));
                        ++cases;
                    }
                // The layouts themselves, on a few sheets per part.
                for (int x : {kMax, 37, 23})
                    for (int y : {kMax, 29, 17}) {
                        int count = 0;
                        const auto parts = bestLayout(x, y, a, b, true, count);
                        QCOMPARE(count, oracle.count(x, y));
                        QCOMPARE(int(parts.size()), count);
                        QVERIFY(layoutSound(parts, QRectF(0, 0, x, y)));
                    }
            }
        QVERIFY(cases > 600000);
    }

    // Sheets and parts too large for the exhaustive search: the mixed count is
    // never below the best layout of one straight cut into two single-
    // orientation blocks, found by trying every cut; a sheet a margin smaller
    // or parts with a trim around them never give more.
    void atLeastTwoBlocksAndMonotone_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("atLeast");
        // Cases where the search over few-mix positions once fell short of two blocks.
        QTest::newRow("389x524 parts 16x15") << 389 << 524 << 16 << 15 << 830;
        QTest::newRow("300x550 parts 15x7") << 300 << 550 << 15 << 7 << 1568;
        int n = 0;
        for (int x = 300; x <= 1200; x += 290)
            for (int y = 250; y <= 1100; y += 280)
                for (int a = 7; a <= 80; a += 14)
                    for (int b = 5; b <= a; b += 12)
                        QTest::addRow("grid %d", n++) << x << y << a << b << 0;
    }
    void atLeastTwoBlocksAndMonotone()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, atLeast);
        const int mixed = engineCount(x, y, a, b, true);
        QVERIFY(mixed >= atLeast);
        QVERIFY2(mixed >= bestTwoBlockCount(x, y, a, b),
                 qPrintable(QStringLiteral("%1, two blocks %2").arg(mixed).arg(bestTwoBlockCount(x, y, a, b))));
        QVERIFY(mixed * a * b <= x * y);
        QVERIFY(engineCount(x - 3, y, a, b, true) <= mixed);
        QVERIFY(engineCount(x, y - 1, a, b, true) <= mixed);
        // A trim of half a unit around every part.
        QVERIFY(engineCount(x, y, a + 1, b + 1, true) <= mixed);
    }

    // A margin or a trim never raises the count of the press-sheet question:
    // the gripper margin, the side lay, the paper trim and the product trim,
    // on small parts where the search cannot take every cut position.
    void marginsNeverRaiseTheCount_data()
    {
        QTest::addColumn<double>("sheetL");
        QTest::addColumn<double>("sheetW");
        QTest::addColumn<double>("partL");
        QTest::addColumn<double>("partW");
        // Once 11353 without a margin and 11379 with a 3 mm gripper margin.
        QTest::newRow("1024.5x1160.4 parts 11.4x9.1") << 1024.5 << 1160.4 << 11.4 << 9.1;
        QTest::newRow("889x1194 parts 12.5x8.3") << 889.0 << 1194.0 << 12.5 << 8.3;
        QTest::newRow("787x1092 parts 21.7x14.2") << 787.0 << 1092.0 << 21.7 << 14.2;
        QTest::newRow("640x900 parts 6.1x4.4") << 640.0 << 900.0 << 6.1 << 4.4;
    }
    void marginsNeverRaiseTheCount()
    {
        QFETCH(double, sheetL);
        QFETCH(double, sheetW);
        QFETCH(double, partL);
        QFETCH(double, partW);
        const CutOutArgs args = pressSheet(sheetL, sheetW, partL, partW);
        const int plain = cutOut(args).pieces;
        QVERIFY(plain > 0);
        const auto with = [&](auto set) {
            CutOutArgs m = args;
            set(m);
            return cutOut(m).pieces;
        };
        for (double v : {0.5, 3.0, 10.0}) {
            const QString c = QString::number(v);
            QVERIFY2(with([v](CutOutArgs& m) { m.gripperMargin = v; }) <= plain, qPrintable("gripper " + c));
            QVERIFY2(with([v](CutOutArgs& m) {
                         m.gripperSide = 2;
                         m.gripperMargin = v;
                     }) <= plain,
                     qPrintable("short-edge gripper " + c));
            QVERIFY2(with([v](CutOutArgs& m) { m.sideLayMargin = v; }) <= plain, qPrintable("side lay " + c));
            QVERIFY2(with([v](CutOutArgs& m) { m.paperTrim = v; }) <= plain, qPrintable("paper trim " + c));
            QVERIFY2(with([v](CutOutArgs& m) { m.productTrim = v / 10; }) <= plain, qPrintable("product trim " + c));
        }
    }

    // Large random cases in millimetres with tenths: the area bound, the mixed
    // layout never below the pure ones, symmetric inputs giving the same
    // counts, and sound layouts.
    void invariantsOnLargeCases()
    {
        std::mt19937 rng(20261219);
        std::uniform_int_distribution<int> sheet(3000, 20000), part(150, 6000);
        for (int n = 0; n < 300; ++n) {
            const double x = sheet(rng) / 10.0, y = sheet(rng) / 10.0;
            const double a = part(rng) / 10.0, b = part(rng) / 10.0;
            const int mixed = engineCount(x, y, a, b, true);
            const int pure = std::max(engineCount(x, y, a, b, false), engineCount(x, y, b, a, false));
            const QString c = QStringLiteral("%1x%2 part %3x%4").arg(x).arg(y).arg(a).arg(b);
            QVERIFY2(mixed >= pure, qPrintable(c));
            QVERIFY2(mixed * a * b <= x * y + 1e-6, qPrintable(c));
            QVERIFY2(engineCount(y, x, a, b, true) == mixed, qPrintable(c));
            QVERIFY2(engineCount(x, y, b, a, true) == mixed, qPrintable(c));
            if (n % 10 == 0) {
                int count = 0;
                const auto parts = bestLayout(x, y, a, b, true, count);
                QCOMPARE(count, mixed);
                if (count < kMaxPlacedParts) {
                    QCOMPARE(int(parts.size()), count);
                    QVERIFY2(layoutSound(parts, QRectF(0, 0, x, y)), qPrintable(c));
                }
            }
        }
    }

    // Margins and trims of the press-sheet question and the layout modes.
    void argumentsShapeTheLayout_data()
    {
        QTest::addColumn<int>("gripper");
        QTest::addColumn<bool>("single");
        QTest::addColumn<double>("sheetL");
        QTest::addColumn<double>("sheetW");
        QTest::addColumn<double>("partL");
        QTest::addColumn<double>("partW");
        QTest::addColumn<double>("productTrim");
        QTest::addColumn<double>("paperTrim");
        QTest::addColumn<double>("sideLay");
        QTest::addColumn<double>("grip");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<double>("utilisation");
        // 1000 × 700 with 100 × 70 parts: a 10 × 10 grid.
        QTest::newRow("plain grid") << 1 << true << 1000.0 << 700.0 << 100.0 << 70.0 << 0.0 << 0.0 << 0.0 << 0.0 << 1
                                    << 100 << 100.0;
        // Gripper on the long edge takes 10 from the 700 side: 9 rows left.
        QTest::newRow("gripper long edge")
            << 1 << true << 1000.0 << 700.0 << 100.0 << 70.0 << 0.0 << 0.0 << 0.0 << 10.0 << 2 << 90 << 90.0;
        // On the short edge it takes 10 from the 1000 side: 9 columns.
        QTest::newRow("gripper short edge")
            << 2 << true << 1000.0 << 700.0 << 100.0 << 70.0 << 0.0 << 0.0 << 0.0 << 10.0 << 2 << 90 << 90.0;
        // The side lay works across the gripper: long-edge gripper, side lay off the length.
        QTest::newRow("side lay") << 1 << true << 1000.0 << 700.0 << 100.0 << 70.0 << 0.0 << 0.0 << 5.0 << 0.0 << 2
                                  << 90 << 90.0;
        // Gripper side 0 (the paper question) ignores both margins.
        QTest::newRow("no gripper side") << 0 << true << 1000.0 << 700.0 << 100.0 << 70.0 << 0.0 << 0.0 << 5.0 << 10.0
                                         << 2 << 100 << 100.0;
        // Trim 1 around each part: 102 × 72 boxes, 9 × 9.
        QTest::newRow("product trim") << 1 << true << 1000.0 << 700.0 << 100.0 << 70.0 << 1.0 << 0.0 << 0.0 << 0.0 << 2
                                      << 81 << 81.0;
        // Paper trim 1 off every edge: 998 × 698 holds 9 × 9.
        QTest::newRow("paper trim") << 0 << true << 1000.0 << 700.0 << 100.0 << 70.0 << 0.0 << 1.0 << 0.0 << 0.0 << 2
                                    << 81 << 81.0;
        // 889 × 1194 with A4 297 × 210: pure 2 × 5 = 10 (or 4 × 4 = 16 turned).
        QTest::newRow("pure horizontal") << 0 << true << 889.0 << 1194.0 << 297.0 << 210.0 << 0.0 << 0.0 << 0.0 << 0.0
                                         << 2 << 10 << 58.76;
        QTest::newRow("pure vertical") << 0 << true << 889.0 << 1194.0 << 297.0 << 210.0 << 0.0 << 0.0 << 0.0 << 0.0
                                       << 3 << 16 << 94.01;
        QTest::newRow("best pure") << 0 << true << 889.0 << 1194.0 << 297.0 << 210.0 << 0.0 << 0.0 << 0.0 << 0.0 << 4
                                   << 16 << 94.01;
        // 10 × 7 on 31 × 24: pure grids give 9, mixing the orientations 10.
        QTest::newRow("mixed gains") << 0 << true << 31.0 << 24.0 << 10.0 << 7.0 << 0.0 << 0.0 << 0.0 << 0.0 << 1 << 10
                                     << 94.09;
        // Book work keeps one orientation: the mixed mode gives the best pure count.
        QTest::newRow("book work") << 0 << false << 31.0 << 24.0 << 10.0 << 7.0 << 0.0 << 0.0 << 0.0 << 0.0 << 1 << 9
                                   << 84.68;
    }

    void argumentsShapeTheLayout()
    {
        QFETCH(int, gripper);
        QFETCH(bool, single);
        QFETCH(double, sheetL);
        QFETCH(double, sheetW);
        QFETCH(double, partL);
        QFETCH(double, partW);
        QFETCH(double, productTrim);
        QFETCH(double, paperTrim);
        QFETCH(double, sideLay);
        QFETCH(double, grip);
        QFETCH(int, mode);
        QFETCH(int, pieces);
        QFETCH(double, utilisation);
        CutOutArgs args;
        args.gripperSide = gripper;
        args.singleSheet = single;
        args.sheetLength = sheetL;
        args.sheetWidth = sheetW;
        args.partLength = partL;
        args.partWidth = partW;
        args.productTrim = productTrim;
        args.paperTrim = paperTrim;
        args.sideLayMargin = sideLay;
        args.gripperMargin = grip;
        args.layout = LayoutMode(mode);
        const CutOutResult r = cutOut(args);
        QCOMPARE(r.pieces, pieces);
        QCOMPARE(r.utilisation, utilisation);
        QCOMPARE(int(r.parts.size()), pieces);
        QVERIFY(layoutSound(r.parts, r.usable));
        QVERIFY(r.problem.isEmpty());
        QCOMPARE(r.picture.size(), QSize(269, 254));
    }

    // Unusable input gives no parts and says why; never a crash or a NaN.
    void badInput_data()
    {
        QTest::addColumn<double>("sheetL");
        QTest::addColumn<double>("partL");
        QTest::addColumn<double>("grip");
        QTest::newRow("zero sheet") << 0.0 << 100.0 << 0.0;
        QTest::newRow("zero part") << 1000.0 << 0.0 << 0.0;
        QTest::newRow("negative part") << 1000.0 << -5.0 << 0.0;
        QTest::newRow("margin eats the sheet") << 1000.0 << 100.0 << 800.0;
        QTest::newRow("huge sheet") << 1e12 << 100.0 << 0.0;
        QTest::newRow("not a number") << std::nan("") << 100.0 << 0.0;
        QTest::newRow("infinite part") << 1000.0 << HUGE_VAL << 0.0;
    }

    void badInput()
    {
        QFETCH(double, sheetL);
        QFETCH(double, partL);
        QFETCH(double, grip);
        CutOutArgs args = pressSheet(sheetL, 700, partL, 70);
        args.gripperMargin = grip;
        const CutOutResult r = cutOut(args);
        QCOMPARE(r.pieces, 0);
        QCOMPARE(r.utilisation, 0.0);
        QVERIFY(!r.problem.isEmpty());
        QVERIFY(!r.picture.isNull());
    }

    // A tiny part on a large sheet is counted exactly by the fallback without
    // building a huge search, and a part larger than the sheet gives 0.
    void extremeProportions()
    {
        QCOMPARE(engineCount(2000, 1500, 1, 1, true), 3000000);
        QCOMPARE(engineCount(2000, 1500, 2001, 10, true), 0);
        QCOMPARE(engineCount(2000, 1500, 1499, 1999, true), 1);
    }

    // The picture shows the plain parts, the turned ones in their own colour
    // and the gripper margin shaded.
    void pictureShowsTheLayout()
    {
        CutOutArgs args;
        args.gripperSide = 1;
        args.sheetLength = 31;
        args.sheetWidth = 26;
        args.partLength = 10;
        args.partWidth = 7;
        args.gripperMargin = 2;
        const CutOutResult r = cutOut(args);
        QCOMPARE(r.pieces, 10);
        const QImage& img = r.picture;
        int plain = 0, turned = 0, margin = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y) & 0xFFFFFF;
                plain += c == 0x8EBAE5;
                turned += c == 0xF0B478;
                margin += c == 0xC8C8C8;
            }
        QVERIFY(plain > 1000);
        QVERIFY(turned > 1000);
        QVERIFY(margin > 200);
    }
};

QTEST_GUILESS_MAIN(TstImpositionEngine)
#include "tst_imposition_engine.moc"
