/*
 * Checks how a CRect takes its edges from a line or a child widget and gives them back.
 * SetRectToCtrl loads the rectangle and SetCtrlToRect writes it out again, so the tests look at
 * the edges between the two. Widget positions are pixels while the rectangle holds twips, 15 to
 * the pixel.
 */
#include <QtTest>

#include <QWidget>

#include "common/forms/controls/crect.h"

using namespace qorv;

class TestCRect : public QObject
{
    Q_OBJECT
private slots:
    void lineKeepsItsDirection()
    {
        CRect r;
        // The line runs from (1000, 500) to (200, 100), backwards on both axes. The edges come out
        // ordered, and the two flags keep what the ordering loses, so that SetCtrlToRect can
        // restore the end points.
        LineControl line {1000, 500, 200, 100};
        r.SetRectToCtrl(line);
        QCOMPARE(r.Left(), 200);
        QCOMPARE(r.Top(), 100);
        QCOMPARE(r.Right(), 1000);
        QCOMPARE(r.Bottom(), 500);
        QCOMPARE(r.directionFlags(), CRect::kRightToLeft | CRect::kBottomToTop);
        LineControl back;
        r.SetCtrlToRect(back);
        QCOMPARE(back.X1, 1000.0);
        QCOMPARE(back.X2, 200.0);
        QCOMPARE(back.Y1, 500.0);
        QCOMPARE(back.Y2, 100.0);

        r.SetRectToCtrl(LineControl {200, 100, 1000, 500});
        QCOMPARE(r.directionFlags(), 0);
        QCOMPARE(r.Left(), 200);
    }

    void pointInRect_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("inside");
        QTest::newRow("top-left corner") << 0.0 << 0.0 << true;
        QTest::newRow("just short of the right edge") << 99.5 << 50.0 << true;
        QTest::newRow("right edge") << 100.0 << 50.0 << false;
        QTest::newRow("bottom edge") << 50.0 << 100.0 << false;
        QTest::newRow("left of it") << -0.5 << 50.0 << false;
    }
    void pointInRect()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(bool, inside);
        CRect r;
        // Left and top are not set and count as 0. The left and top edges belong to the rectangle,
        // the right and bottom ones do not: 99.5 is inside, 100.0 is not.
        r.setRight(100);
        r.setBottom(100);
        QCOMPARE(r.PtInRect(x, y), inside);
    }

    void edges()
    {
        CRect r;
        r.setLeft(50);
        r.setRight(10);
        r.NormalizeRect();
        QCOMPARE(r.Left(), 10);
        QCOMPARE(r.Right(), 50);
        r.setLeft(100);
        QVERIFY(r.setWidth(300));
        QCOMPARE(r.Right(), 400);
        QCOMPARE(r.Left(), 100);
        // A width that leaves the 32-bit range is refused.
        r.setLeft(2'000'000'000);
        // The right edge would be 4,000,000,000, above the int limit of 2,147,483,647, so it keeps
        // its 400.
        QVERIFY(!r.setWidth(2'000'000'000));
        QCOMPARE(r.Right(), 400);
    }

    void controlsInTwips()
    {
        QWidget parent;
        parent.resize(400, 300);
        auto* child = new QWidget(&parent);
        child->setGeometry(10, 20, 100, 40);
        CRect r;
        r.SetRectToCtrl(child);
        QCOMPARE(r.Left(), 150);
        QCOMPARE(r.Top(), 300);
        QCOMPARE(r.Width(), 1500);
        QCOMPARE(r.Height(), 600);
        // Inverted edges are ordered before the control is moved.
        r.setLeft(3000);
        r.setRight(1500);
        r.SetCtrlToRect(child);
        QCOMPARE(child->geometry(), QRect(100, 20, 100, 40));

        // Screen pixels to the parent's twips and back.
        parent.move(50, 60);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // The window system may place the window elsewhere than asked, so the origin is read once
        // the window is exposed. A point 10 pixels right of it becomes 10 * 15 = 150 twips.
        const QPoint origin = parent.mapToGlobal(QPoint(0, 0));
        r.setLeft(origin.x() + 10);
        r.setTop(origin.y() + 20);
        r.setRight(origin.x() + 110);
        r.setBottom(origin.y() + 60);
        r.ScreenToTwips(child);
        QCOMPARE(QRect(QPoint(r.Left(), r.Top()), QPoint(r.Right(), r.Bottom())),
                 QRect(QPoint(150, 300), QPoint(1650, 900)));
        r.TwipsToScreen(child);
        QCOMPARE(r.Left(), origin.x() + 10);
        QCOMPARE(r.Bottom(), origin.y() + 60);
    }
};

QTEST_MAIN(TestCRect)
#include "tst_crect.moc"
