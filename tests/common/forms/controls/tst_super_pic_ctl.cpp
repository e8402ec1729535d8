#include <QtTest>

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include "common/forms/controls/look_picture.h"
#include "common/forms/controls/super_pic_ctl.h"
#include "platform/dialogs/dialog_test.h"

using namespace qorv;

namespace {

// A picture with a known layout: four coloured quarters and a cross.
QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height / 2, Qt::red);
    p.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    p.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

int barExtent() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }
int roundEven(double v) { return int(std::nearbyint(v)); }

// A view whose picture area is 400 x 300 pixels (inside a 2-pixel frame).
struct Fixture
{
    SuperPicCtl view;
    QWidget* area;
    Fixture()
    {
        view.resize(404, 304);
        view.show();
        area = view.view()->parentWidget();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(area->size(), QSize(400, 300));
    }
};

}   // namespace

class TestSuperPicCtl : public QObject
{
    Q_OBJECT
private slots:
    void loadShowsAtHundredCentred()
    {
        Fixture f;
        QSignalSpy zoom(&f.view, &SuperPicCtl::ZoomChanged);
        QVERIFY(f.view.LoadImage(pngBytes(500, 300)));
        QCOMPARE(f.view.Zoom(), 100.0);
        QCOMPARE(zoom.size(), 1);
        QCOMPARE(zoom.at(0).at(0).toInt(), 100);
        QCOMPARE(f.view.BaseWidth(), 500);
        QCOMPARE(f.view.BaseHeight(), 300);

        const int t = barExtent();
        const int hRange = 500 - (400 - t) + 4;
        QVERIFY(f.view.HScrollVisible());
        QCOMPARE(f.view.HScrollMax(), -hRange);
        QCOMPARE(f.view.HScrollValue(), -roundEven(hRange / 2.0));
        // 300 high in an area of 300 less a bar: the vertical bar shows too.
        QVERIFY(f.view.VScrollVisible());
        QVERIFY(f.view.CornerVisible());
        const QRect shown = f.view.visiblePictureRect();
        QCOMPARE(shown.width(), 400 - t);
        QCOMPARE(shown.x(), roundEven(hRange / 2.0));

        // Bytes that are no picture change nothing.
        QVERIFY(!f.view.LoadImage(QByteArray("not a picture")));
        QCOMPARE(f.view.BaseWidth(), 500);

        // Every load starts again at 100, whatever the zoom was.
        f.view.setZoom(250);
        QVERIFY(f.view.LoadImage(pngBytes(40, 40)));
        QCOMPARE(f.view.Zoom(), 100.0);
        QCOMPARE(zoom.last().at(0).toInt(), 100);
    }

    void zoomSteps_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QSize>("viewSize");
        QTest::addColumn<bool>("bars");
        QTest::newRow("10 percent") << 10.0 << QSize(50, 30) << false;
        QTest::newRow("60 percent") << 60.0 << QSize(300, 180) << false;
        QTest::newRow("1000 percent") << 1000.0 << QSize(5000, 3000) << true;
    }
    void zoomSteps()
    {
        QFETCH(double, zoom);
        QFETCH(QSize, viewSize);
        QFETCH(bool, bars);
        Fixture f;
        f.view.LoadImage(pngBytes(500, 300));
        f.view.setZoom(zoom);
        QCOMPARE(f.view.view()->size(), viewSize);
        QCOMPARE(f.view.HScrollVisible(), bars);
        QCOMPARE(f.view.VScrollVisible(), bars);
        QCOMPARE(f.view.CornerVisible(), bars);
        const QRect shown = f.view.visiblePictureRect();
        if (!bars) {
            // Whole picture in view, centred in the area.
            QCOMPARE(shown, QRect(QPoint(0, 0), viewSize));
            QCOMPARE(f.view.view()->pos(), QPoint((400 - viewSize.width()) / 2, (300 - viewSize.height()) / 2));
        } else {
            // The middle of the picture is in view.
            QVERIFY(qAbs(shown.center().x() - viewSize.width() / 2) <= 3);
            QVERIFY(qAbs(shown.center().y() - viewSize.height() / 2) <= 3);
        }
        // What is drawn is the zoomed picture: the middle of the view shows
        // where the four quarters meet, the corners their colours.
        const QImage drawn = f.view.Image();
        QCOMPARE(drawn.size(), viewSize);
        QCOMPARE(QColor(drawn.pixel(1, 1)), QColor(Qt::red));
        QCOMPARE(QColor(drawn.pixel(viewSize.width() - 2, viewSize.height() - 2)), QColor(Qt::yellow));
    }

    void edgeOfTheBarRule()
    {
        Fixture f;
        const int t = barExtent();
        // Exactly as wide as the area less one bar: the test is strict, so
        // the bar shows with the smallest range.
        f.view.LoadImage(pngBytes(400 - t, 100));
        QVERIFY(f.view.HScrollVisible());
        QCOMPARE(f.view.HScrollMax(), -4);
        QVERIFY(!f.view.VScrollVisible());
        QVERIFY(!f.view.CornerVisible());

        // Any zoom is taken; a negative one leaves the view as it is.
        QSignalSpy zoom(&f.view, &SuperPicCtl::ZoomChanged);
        const QSize before = f.view.view()->size();
        f.view.setZoom(-10);
        QCOMPARE(f.view.view()->size(), before);
        QCOMPARE(zoom.last().at(0).toInt(), -10);
    }

    void draggingTheThumbMovesOnRelease()
    {
        Fixture f;
        f.view.LoadImage(pngBytes(500, 300));
        f.view.setZoom(1000);
        QSignalSpy scroll(&f.view, &SuperPicCtl::Scroll);
        QScrollBar* bar = f.view.horizontalBar();
        const int x = f.view.view()->x();
        bar->setSliderDown(true);
        bar->setSliderPosition(bar->value() + 200);
        QVERIFY(scroll.size() >= 1);
        QCOMPARE(f.view.view()->x(), x);
        bar->setSliderDown(false);
        QCOMPARE(f.view.view()->x(), x - 200);
    }

    void panning()
    {
        Fixture f;
        f.view.LoadImage(pngBytes(500, 300));
        f.view.setZoom(1000);
        QWidget* pic = f.view.view();
        int downs = 0, moves = 0, ups = 0;
        connect(&f.view, &SuperPicCtl::MouseDown, [&](qint16&, qint16&, float&, float&) { ++downs; });
        connect(&f.view, &SuperPicCtl::MouseMove, [&](qint16&, qint16&, float&, float&) { ++moves; });
        connect(&f.view, &SuperPicCtl::MouseUp, [&](qint16&, qint16&, float&, float&) { ++ups; });
        auto drag = [&](Qt::MouseButton button, QPoint from, QPoint to) {
            QTest::mousePress(pic, button, {}, pic->mapFrom(f.area, from));
            QTest::mouseMove(pic, pic->mapFrom(f.area, to));
            QTest::mouseRelease(pic, button, {}, pic->mapFrom(f.area, to));
        };

        // Panning off: only the mouse events.
        int h = f.view.HScrollValue();
        drag(Qt::LeftButton, QPoint(200, 150), QPoint(170, 150));
        QCOMPARE(f.view.HScrollValue(), h);
        QCOMPARE(downs, 1);
        QVERIFY(moves >= 1);
        QCOMPARE(ups, 1);

        // Panning on: 30 pixels to the left raise the offset by 30, so the
        // picture moves 30 pixels to the right.
        f.view.setPanActive(true);
        const int v = f.view.VScrollValue();
        drag(Qt::LeftButton, QPoint(200, 150), QPoint(170, 150));
        QCOMPARE(f.view.HScrollValue(), h + 30);
        QCOMPARE(f.view.VScrollValue(), v);
        drag(Qt::LeftButton, QPoint(200, 150), QPoint(200, 170));
        QCOMPARE(f.view.VScrollValue(), v - 20);

        // The right button never drags.
        h = f.view.HScrollValue();
        drag(Qt::RightButton, QPoint(200, 150), QPoint(150, 150));
        QCOMPARE(f.view.HScrollValue(), h);

        // A step past the edge is refused whole: the picture stays.
        f.view.setHScrollValue(-10);
        drag(Qt::LeftButton, QPoint(200, 150), QPoint(170, 150));
        QCOMPARE(f.view.HScrollValue(), -10);

        // With the whole picture in view no drag starts.
        f.view.setZoom(10);
        const QPoint at = pic->pos();
        drag(Qt::LeftButton, at + QPoint(10, 10), at + QPoint(2, 2));
        QCOMPARE(pic->pos(), at);
    }

    void storeAndRecallPosition()
    {
        Fixture f;
        f.view.LoadImage(pngBytes(500, 300));
        f.view.setZoom(300);
        f.view.setHScrollValue(-100);
        f.view.setVScrollValue(-50);
        f.view.StorePosition();
        // A new size gives new ranges: the picture is centred again and the
        // stored position does not fit.
        f.view.resize(504, 404);
        QVERIFY(f.view.HScrollValue() != -100);
        f.view.RecallPosition();
        QVERIFY(f.view.HScrollValue() != -100);
        // Back at the old size the ranges match and the position comes back.
        f.view.resize(404, 304);
        QVERIFY(f.view.HScrollValue() != -100);
        f.view.RecallPosition();
        QCOMPARE(f.view.HScrollValue(), -100);
        QCOMPARE(f.view.VScrollValue(), -50);
    }

    void quickToolbarHiddenWhenSwitchedOffNotLeftOverThePicture()
    {
        Fixture f;
        f.view.setUseQuickBar(true);
        QWidget* bar = f.view.quickBar();
        // No picture: never shown.
        QTest::mouseMove(f.area, QPoint(200, 150));
        QVERIFY(!bar->isVisible());

        f.view.LoadImage(pngBytes(500, 300));
        QTest::mouseMove(f.view.view(), QPoint(100, 100));
        QTRY_VERIFY(bar->isVisible());
        // Over a scroll bar it hides.
        QTest::mouseMove(f.view.verticalBar(), QPoint(5, 20));
        QTRY_VERIFY(!bar->isVisible());
        QTest::mouseMove(f.view.view(), QPoint(120, 100));
        QTRY_VERIFY(bar->isVisible());

        QSignalSpy in(&f.view, &SuperPicCtl::ZoomInClick);
        QSignalSpy out(&f.view, &SuperPicCtl::ZoomOutClick);
        const auto buttons = bar->findChildren<QToolButton*>();
        QCOMPARE(buttons.size(), 2);
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        QCOMPARE(in.size(), 1);
        QCOMPARE(out.size(), 1);
        // The view itself never changes the zoom.
        QCOMPARE(f.view.Zoom(), 100.0);

        f.view.setUseQuickBar(false);
        QVERIFY(!bar->isVisible());
    }

    void arrowKeysHandOverToTheBars()
    {
        Fixture f;
        f.view.LoadImage(pngBytes(500, 300));
        f.view.setZoom(1000);
        QList<int> codes;
        connect(&f.view, &SuperPicCtl::KeyDown, [&](qint16& code, qint16&) { codes << code; });
        f.view.view()->setFocus();
        QTest::keyClick(f.view.view(), Qt::Key_Left);
        QVERIFY(f.view.horizontalBar()->hasFocus());
        f.view.view()->setFocus();
        QTest::keyClick(f.view.view(), Qt::Key_Down);
        QVERIFY(f.view.verticalBar()->hasFocus());
        QCOMPARE(codes, (QList<int> {37, 40}));

        // A bar at its start does not take the focus.
        f.view.setZoom(10);
        f.view.view()->setFocus();
        QTest::keyClick(f.view.view(), Qt::Key_Right);
        QVERIFY(f.view.view()->hasFocus());
    }

    void unloadKeepsTheFrame()
    {
        Fixture f;
        f.view.LoadImage(pngBytes(500, 300));
        f.view.setZoom(200);
        const QSize size = f.view.view()->size();
        f.view.UnloadImage();
        QCOMPARE(f.view.BaseWidth(), 0);
        QVERIFY(f.view.Picture().isNull());
        QCOMPARE(f.view.view()->size(), size);
        QCOMPARE(f.view.Zoom(), 200.0);
        // Zooming without a picture does nothing to the view.
        f.view.setZoom(50);
        QCOMPARE(f.view.view()->size(), size);
    }

    // The material picture window: zoom by 10 between 10 and 1000.
    void materialWindowZoomLimits()
    {
        LookPicture window;
        QCOMPARE(window.windowTitle(), QStringLiteral("物料图片"));
        window.LoadImage(pngBytes(120, 80));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SuperPicCtl* view = window.SuperPicCtl1();
        const auto buttons = view->quickBar()->findChildren<QToolButton*>();
        for (int i = 0; i < 90; ++i)
            buttons[0]->click();
        QCOMPARE(view->Zoom(), 1000.0);
        QVERIFY(!view->AllowZoomIn());
        buttons[0]->click();
        QCOMPARE(view->Zoom(), 1000.0);

        view->LoadImage(pngBytes(120, 80));
        for (int i = 0; i < 9; ++i)
            buttons[1]->click();
        QCOMPARE(view->Zoom(), 10.0);
        QVERIFY(!view->AllowZoomOut());
        buttons[1]->click();
        QCOMPARE(view->Zoom(), 10.0);
    }

    void materialWindowKeepsPositionAcrossMaximise()
    {
        LookPicture window;
        window.LoadImage(pngBytes(300, 200));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SuperPicCtl* view = window.SuperPicCtl1();
        view->setZoom(400);
        view->setHScrollValue(-37);
        view->setVScrollValue(-21);
        const QSize normal = window.size();
        window.showMaximized();
        QTRY_VERIFY(window.size() != normal);
        window.showNormal();
        QTRY_COMPARE(window.size(), normal);
        QCOMPARE(view->HScrollValue(), -37);
        QCOMPARE(view->VScrollValue(), -21);
    }

    void materialWindowThroughTheDoor()
    {
        TestDialogScript script;
        bool shown = false;
        script.form<LookPicture>([&](LookPicture& w) {
            shown = true;
            QCOMPARE(w.SuperPicCtl1()->Zoom(), 100.0);
            QCOMPARE(w.SuperPicCtl1()->BaseWidth(), 64);
            w.close();
        });
        int reads = 0;
        LookPicture::showMaterialPicture(nullptr, [&] {
            ++reads;
            return pngBytes(64, 48);
        });
        QVERIFY(shown);
        QCOMPARE(reads, 1);

        // Without a picture: an empty window, no bars, no quick toolbar.
        script.form<LookPicture>([](LookPicture& w) {
            QVERIFY(!w.SuperPicCtl1()->HScrollVisible());
            QVERIFY(!w.SuperPicCtl1()->quickBar()->isVisible());
            w.close();
        });
        LookPicture::showMaterialPicture(nullptr, [] { return QByteArray(); });
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }
};

QTEST_MAIN(TestSuperPicCtl)
#include "tst_super_pic_ctl.moc"
