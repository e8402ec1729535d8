// The themed push button: its colour routines, access keys, property store,
// the looks of its styles checked on the rendered face, the caption's place,
// and how mouse, keys and focus move its state and raise its events.

#include "tools/paper/lumo_button.h"
#include "tools/paper/lumo_surface.h"

#include "platform/dialogs/dialog_test.h"

#include <QFontMetrics>
#include <QShortcutEvent>
#include <QSignalSpy>
#include <QTest>

using namespace qorv::lumo;

namespace {

Colour at(const LumoButton& b, int x, int y) { return fromQColor(QColor(b.face().pixel(x, y))); }

QString hex(Colour c) { return QStringLiteral("RGB(%1, %2, %3)").arg(red(c)).arg(green(c)).arg(blue(c)); }

#define COMPARE_COLOUR(actual, expected) QCOMPARE(hex(actual), hex(expected))

// A shown host window, so that pointer movements reach its buttons.
struct Host : QWidget
{
    Host() { open(); }
    void open()
    {
        resize(300, 200);
        show();
        QVERIFY(QTest::qWaitForWindowExposed(this));
    }
};

// A pointer movement over (or away from) the button, as the window system
// delivers it.
void moveTo(QWidget* w, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The pointer leaving the button.
void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

}   // namespace

class TstLumoButton : public QObject
{
    Q_OBJECT

private slots:
    void shiftColor_data()
    {
        QTest::addColumn<uint>("colour");
        QTest::addColumn<float>("fraction");
        QTest::addColumn<uint>("result");
        // Single precision puts 0.1 × 255 just above 25.5: 129 rounds up to 155.
        QTest::newRow("above the half") << 0x818181u << 0.1f << 0x9B9B9Bu;
        QTest::newRow("half to even") << 0x808080u << 0.1f << 0x9A9A9Au;
        QTest::newRow("clamped high") << 0xFFFFFFu << 0.2f << 0xFFFFFFu;
        QTest::newRow("clamped low") << 0x101010u << -0.1f << 0u;
        QTest::newRow("per channel") << rgb(100, 200, 250) << 0.3f << rgb(177, 255, 255);
        QTest::newRow("minus a half") << rgb(200, 201, 100) << -0.5f << rgb(72, 74, 0);
    }

    void shiftColor()
    {
        QFETCH(uint, colour);
        QFETCH(float, fraction);
        QFETCH(uint, result);
        COMPARE_COLOUR(ShiftColor(colour, fraction), result);
    }

    // What each fraction the painters use adds to a middle channel.
    void shiftFractions()
    {
        const std::pair<float, int> table[] = {
            {0.01f, 3},    {0.02f, 5},    {0.03f, 8},    {0.04f, 10},   {0.05f, 13},   {0.06f, 15},   {0.07f, 18},
            {0.08f, 20},   {0.09f, 23},   {0.10f, 26},   {0.15f, 38},   {0.20f, 51},   {0.25f, 64},   {0.26f, 66},
            {0.30f, 77},   {-0.01f, -3},  {-0.02f, -5},  {-0.03f, -8},  {-0.05f, -13}, {-0.08f, -20}, {-0.09f, -23},
            {-0.10f, -26}, {-0.13f, -33}, {-0.15f, -38}, {-0.16f, -41}, {-0.20f, -51}, {-0.23f, -59}, {-0.25f, -64},
            {-0.28f, -71}, {-0.33f, -84}, {-0.34f, -87}, {-0.36f, -92}, {-0.40f, -102}};
        for (const auto& [f, added] : table)
            QVERIFY2(red(ShiftColor(rgb(120, 120, 120), f)) == 120 + added, qPrintable(QString::number(f)));
    }

    void blendAndRamps()
    {
        COMPARE_COLOUR(BlendColors(rgb(255, 255, 255), rgb(100, 101, 0)), rgb(178, 178, 128));
        COMPARE_COLOUR(BlendColors(rgb(17, 99, 201), rgb(17, 99, 201)), rgb(17, 99, 201));
        Surface s(3, 5, rgb(1, 2, 3));
        s.fillGradient(0, 0, 3, 5, rgb(0, 0, 0), rgb(255, 255, 255), 1);
        const int rows[] = {0, 63, 127, 191, 255};
        for (int y = 0; y < 5; ++y)
            QCOMPARE(green(s.pixel(2, y)), rows[y]);
        s.fillGradient(1, 0, 1, 5, rgb(255, 255, 255), rgb(0, 0, 0), 0);
        COMPARE_COLOUR(s.pixel(1, 3), rgb(127, 127, 127));
        // Nothing for an empty size.
        s.fillGradient(0, 0, 0, 5, rgb(9, 9, 9), rgb(9, 9, 9), 1);
        QCOMPARE(green(s.pixel(0, 0)), 0);
        QCOMPARE(TranslateColor(0x80000063u), kNoColour);
    }

    void accessKeys_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << "&Save"
                               << "s";
        QTest::newRow("at the end") << "Save&"
                                    << "";
        QTest::newRow("after a pair") << "A&&B&c"
                                      << "c";
        QTest::newRow("two pairs") << "A&&B&&C"
                                   << "";
        QTest::newRow("pair then end") << "A&&B&"
                                       << "";
        QTest::newRow("one character") << "&"
                                       << "";
        QTest::newRow("only a pair") << "A&&B"
                                     << "a";
        QTest::newRow("none") << "Save"
                              << "";
    }

    void accessKeys()
    {
        QFETCH(QString, caption);
        QFETCH(QString, key);
        QCOMPARE(LumoButton::accessKeyOf(caption), key);
    }

    // Defaults are left out of the store; the caption's default differs
    // between writing and reading; keys match in any case.
    void propertyStore()
    {
        Host host;
        LumoButton b(&host);
        b.setButtonStyle(1);
        b.setShowFocusRect(false);
        b.setCaption(QStringLiteral("lumobutton1"));
        PropertyBag bag;
        b.WriteProperties(bag);
        QCOMPARE(bag.size(), 0);
        LumoButton loaded(&host);
        loaded.ReadProperties(bag);
        QCOMPARE(loaded.Caption(), QStringLiteral("lumobutton"));
        QCOMPARE(loaded.ButtonStyle(), 1);

        b.setButtonStyle(6);
        b.setCaption(QStringLiteral("纸价吨令转换"));
        b.setBackColor(11169024);
        b.setCheckBoxMode(true);
        b.setValue(true);
        b.setPictureAlign(4);
        b.setUseMaskColor(true);
        PropertyBag full;
        b.WriteProperties(full);
        QVERIFY(full.contains(QStringLiteral("usemaskcolor")));
        QVERIFY(full.contains(QStringLiteral("PICTURESIZE")) == false);
        LumoButton back(&host);
        back.ReadProperties(full);
        QCOMPARE(back.ButtonStyle(), 6);
        QCOMPARE(back.Caption(), QStringLiteral("纸价吨令转换"));
        QCOMPARE(back.BackColor(), Colour(11169024));
        QVERIFY(back.CheckBoxMode() && back.Value());
        QCOMPARE(back.PictureAlign(), 4);
        QVERIFY(back.UseMaskColor());
        QCOMPARE(back.ShowFocusRect(), true);   // style 6 turned it on
    }

    void styleColours()
    {
        Host host;
        LumoButton b(&host);
        b.setBackColor(rgb(1, 2, 3));
        b.setButtonStyle(2);
        QCOMPARE(b.BackColor(), Colour(0xE7EBEC));
        QVERIFY(!b.ShowFocusRect());
        b.setButtonStyle(0);
        QCOMPARE(b.BackColor(), TranslateColor(kButtonFace));
        QVERIFY(!(b.BackColor() & kSystemBit));
        QVERIFY(b.ShowFocusRect());
        b.setButtonStyle(4);
        QCOMPARE(b.BackColor(), Colour(0xE3E3E3));
        b.setButtonStyle(5);
        QCOMPARE(b.ForeColor(), Colour(0xFFFFFF));

        b.setValue(true);   // not a toggle: stays off
        QVERIFY(!b.Value());
        Picture pic {Picture::Icon, QImage(16, 16, QImage::Format_ARGB32)};
        b.setPictureHover(pic);
        QVERIFY(b.picture().isSet() && b.pictureHover().isSet());

        b.resize(5, 5);   // 220 twips at least
        QVERIFY(b.width() >= 15 && b.height() >= 15);

        qorv::TestDialogScript script;
        script.message(QStringLiteral("A Multistyle Button Control"));
        b.About();
        QCOMPARE(script.log().at(0).title, QStringLiteral("About"));
    }

    // Looks checked on the rendered face.
    void twoToneLook()
    {
        Host host;
        LumoButton b(&host);
        b.resize(121, 33);
        b.setButtonStyle(LumoButton::TwoTone);
        b.Redraw();
        const Colour B = rgb(213, 214, 225);
        QCOMPARE(b.BackColor(), B);
        COMPARE_COLOUR(at(b, 0, 16), rgb(162, 163, 174));   // frame S(B, -0.2)
        COMPARE_COLOUR(at(b, 1, 1), rgb(226, 227, 238));    // corner dots S(B, +0.05)
        COMPARE_COLOUR(at(b, 1, 16), rgb(255, 255, 255));   // white inner line
        COMPARE_COLOUR(at(b, 60, 2), gradientRamp(rgb(255, 255, 255), B, 15)[2]);
        COMPARE_COLOUR(at(b, 60, 25), B);                       // flat lower half
        COMPARE_COLOUR(at(b, 60, 32), ShiftColor(B, -0.25f));   // the darker bottom line over the frame
        QVERIFY(!b.regionContains(0, 0));
        QVERIFY(b.regionContains(1, 0));
        // Pressed: darker frame.
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(50, 15));
        moveTo(&b, QPoint(51, 15));
        b.Redraw();
        QCOMPARE(b.DrawState(), int(LumoButton::Pressed));
        COMPARE_COLOUR(at(b, 0, 16), ShiftColor(B, -0.23f));
    }

    void blueFrameLooks()
    {
        Host host;
        LumoButton b(&host);
        b.resize(80, 26);
        b.setButtonStyle(LumoButton::BlueFrame);
        const Colour B = 15199212;
        b.Redraw();
        COMPARE_COLOUR(at(b, 0, 10), rgb(0, 60, 116));
        COMPARE_COLOUR(at(b, 1, 1), rgb(77, 137, 193));
        COMPARE_COLOUR(at(b, 40, 24), ShiftColor(B, -0.09f));
        // Disabled: no blue frame, whatever the focus.
        b.setEnabledState(false);
        b.Redraw();
        COMPARE_COLOUR(at(b, 0, 10), ShiftColor(B, -0.1f));
        COMPARE_COLOUR(at(b, 40, 12), ShiftColor(B, 0.03f));
        // Checked keeps the pressed state after the paint.
        b.setEnabledState(true);
        b.setCheckBoxMode(true);
        b.setValue(true);
        b.Redraw();
        QCOMPARE(b.DrawState(), int(LumoButton::Pressed));
        COMPARE_COLOUR(at(b, 40, 12), ShiftColor(B, -0.05f));
        for (int style : {0, 3, 9}) {
            b.setButtonStyle(style);
            b.setValue(false);
            b.setValue(true);
            b.Redraw();
            QCOMPARE(b.DrawState(), int(LumoButton::Normal));
        }
    }

    void edgeStyleLooks()
    {
        Host host;
        LumoButton b(&host);
        b.resize(60, 24);
        b.setButtonStyle(LumoButton::Classic);
        b.setShowFocusRect(false);
        b.setFocus();
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(10, 10));
        moveTo(&b, QPoint(70, 70));   // away: normal again
        b.Redraw();
        QVERIFY(b.HasFocus());
        // The default frame: black outside, the workspace colour just inside.
        COMPARE_COLOUR(at(b, 0, 10), rgb(0, 0, 0));
        COMPARE_COLOUR(at(b, 59, 10), rgb(0, 0, 0));
        COMPARE_COLOUR(at(b, 58, 10), TranslateColor(kAppWorkspace));

        // Style 12 checked: only the face, lightened.
        LumoButton flat(&host);
        flat.resize(60, 24);
        flat.setButtonStyle(LumoButton::FlatToolbar);
        flat.setCaption(QString());
        flat.setCheckBoxMode(true);
        flat.setValue(true);
        flat.Redraw();
        const Colour face = ShiftColor(flat.BackColor(), 0.02f);
        for (QPoint p : {QPoint(0, 0), QPoint(59, 23), QPoint(30, 12)})
            COMPARE_COLOUR(at(flat, p.x(), p.y()), face);
    }

    // Style 3 turns the caption white while pressed and back after; style 5
    // focused leaves the surface in invert mode; an unknown style shows only
    // the cleared surface.
    void sideEffectsOfLooks()
    {
        Host host;
        LumoButton b(&host);
        b.resize(60, 24);
        b.setButtonStyle(LumoButton::SoftLight);
        b.setForeColor(rgb(200, 0, 0));
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(10, 10));
        moveTo(&b, QPoint(11, 10));
        QCOMPARE(b.ForeColor(), Colour(0xFFFFFF));
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(11, 10));
        moveTo(&b, QPoint(90, 10));
        leave(&b);
        QCOMPARE(b.DrawState(), int(LumoButton::Normal));
        QCOMPARE(b.ForeColor(), TranslateColor(kButtonText));

        b.setButtonStyle(16);
        b.setCaption(QString());
        b.Redraw();
        const Colour back = at(b, 0, 0);
        for (QPoint p : {QPoint(30, 12), QPoint(59, 23)})
            COMPARE_COLOUR(at(b, p.x(), p.y()), back);
    }

    void skinnedRound()
    {
        Host host;
        LumoButton b(&host);
        b.resize(100, 30);
        b.setButtonStyle(LumoButton::SkinnedRound);
        b.setCaption(QString());
        b.Redraw();
        for (int x = 18; x <= 82; x += 8)
            for (int y = 12; y <= 18; ++y)
                COMPARE_COLOUR(at(b, x, y), rgb(232, 231, 234));
        for (int y = 11; y <= 19; ++y)
            COMPARE_COLOUR(at(b, 2, y), rgb(153, 153, 153));
        for (int x = 17; x <= 82; ++x)
            COMPARE_COLOUR(at(b, x, 28), rgb(84, 84, 84));
        COMPARE_COLOUR(at(b, 6, 0), rgb(254, 254, 254));
        QVERIFY(!b.regionContains(0, 0));
        QVERIFY(b.regionContains(50, 0));
        // Focused in an active window: the hot skin without the pointer;
        // not active: the normal skin.
        b.setFocus();
        b.hostActivated(true);
        moveTo(&b, QPoint(200, 200));
        b.setFocus();
        QApplication::sendEvent(&b, new QFocusEvent(QEvent::FocusIn));
        b.Redraw();
        COMPARE_COLOUR(at(b, 50, 15), rgb(106, 166, 226));
        b.hostActivated(false);
        COMPARE_COLOUR(at(b, 50, 15), rgb(232, 231, 234));
        // Checked: the pressed skin in every state.
        b.setCheckBoxMode(true);
        b.setValue(true);
        b.Redraw();
        COMPARE_COLOUR(at(b, 50, 15), rgb(106, 155, 204));
    }

    // The caption's place by the alignment rules, with the three pixels an
    // access key adds.
    void captionPlacement()
    {
        Host host;
        LumoButton b(&host);
        b.resize(101, 24);
        b.setButtonStyle(LumoButton::TwoTone);
        const QFontMetrics fm(b.Font());
        for (const QString& caption : {QStringLiteral("计算"), QStringLiteral("&Save")}) {
            b.setCaption(caption);
            b.Redraw();
            const int tw = fm.horizontalAdvance(caption), th = fm.height();
            const int cx = 101 / 2 - tw / 2 + (caption.contains('&') ? 3 : 0), cy = 24 / 2 - th / 2;
            QCOMPARE(b.CaptionRect(), QRect(QPoint(cx - 2, cy), QPoint(cx + tw, cy + th)));
        }
        b.setCaptionAlign(0);
        b.Redraw();
        QCOMPARE(b.CaptionRect().left(), 4 + 3 - 2);
        // The caption is drawn in the fore colour inside its rectangle.
        b.setCaption(QStringLiteral("███"));
        b.setForeColor(rgb(255, 0, 0));
        b.Redraw();
        int red = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 101; ++x)
                red += at(b, x, y) == rgb(255, 0, 0);
        QVERIFY(red > 20);
    }

    // A picture left of the caption; the greyed copy when disabled, never
    // the hover picture.
    void pictures()
    {
        Host host;
        LumoButton b(&host);
        b.resize(60, 24);
        b.setButtonStyle(LumoButton::HoverFrame);
        b.setCaption(QString());
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(QColor(200, 0, 0));
        QImage green(16, 16, QImage::Format_ARGB32);
        green.fill(QColor(0, 200, 0));
        b.setPicture({Picture::Icon, red});
        b.setPictureHover({Picture::Icon, green});
        b.setPictureAlign(0);
        b.Redraw();
        COMPARE_COLOUR(at(b, 4 + 8, 4 + 8), rgb(200, 0, 0));   // at (4, (24 - 16) / 2)
        moveTo(&b, QPoint(30, 10));
        moveTo(&b, QPoint(31, 10));
        QCOMPARE(b.DrawState(), int(LumoButton::Hot));
        COMPARE_COLOUR(at(b, 12, 12), rgb(0, 200, 0));
        b.setEnabledState(false);
        b.Redraw();
        COMPARE_COLOUR(at(b, 12, 12), rgb(66, 66, 66));   // (200 + 0 + 0) / 3
        // A bitmap with the mask colour left out shows the face through.
        b.setEnabledState(true);
        QImage masked(16, 16, QImage::Format_RGB32);
        masked.fill(QColor(0xE0, 0xE0, 0xE0));
        b.setPicture({Picture::Bitmap, masked});
        b.setPictureHover({});
        b.setUseMaskColor(true);
        moveTo(&b, QPoint(90, 90));
        leave(&b);
        COMPARE_COLOUR(at(b, 12, 12), b.BackColor());
    }

    // Mouse: a release on the leftmost column raises MouseUp but no Click; the
    // right button raises no MouseDown; check-box mode toggles on release.
    void mouseEvents()
    {
        Host host;
        LumoButton b(&host);
        b.resize(60, 24);
        QSignalSpy click(&b, &LumoButton::Click), down(&b, &LumoButton::MouseDown), up(&b, &LumoButton::MouseUp),
            enter(&b, &LumoButton::MouseEnter);
        moveTo(&b, QPoint(10, 10));
        QCOMPARE(enter.count(), 1);
        QCOMPARE(b.DrawState(), int(LumoButton::Hot));
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(0, 10));
        QCOMPARE(b.DrawState(), int(LumoButton::Pressed));
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(0, 10));
        QCOMPARE(click.count(), 0);
        QCOMPARE(up.count(), 1);
        QCOMPARE(b.DrawState(), int(LumoButton::Pressed));   // until the pointer moves again
        QTest::mousePress(&b, Qt::RightButton, {}, QPoint(10, 10));
        QTest::mouseRelease(&b, Qt::RightButton, {}, QPoint(10, 10));
        QCOMPARE(down.count(), 1);
        QCOMPARE(up.count(), 2);
        b.setCheckBoxMode(true);
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(click.count(), 1);
        QVERIFY(b.Value());
    }

    void keyEvents()
    {
        Host host;
        LumoButton b(&host);
        b.resize(60, 24);
        QList<QString> order;
        connect(&b, &LumoButton::Click, this, [&] { order << QStringLiteral("Click"); });
        connect(&b, &LumoButton::KeyDown, this,
                [&](int code, int) { order << QStringLiteral("KeyDown %1").arg(code); });
        connect(&b, &LumoButton::KeyUp, this, [&](int code, int) { order << QStringLiteral("KeyUp %1").arg(code); });
        QTest::keyPress(&b, Qt::Key_Return);
        QCOMPARE(order, (QList<QString> {"Click", "KeyDown 13"}));
        order.clear();
        QKeyEvent altSpace(QEvent::KeyPress, Qt::Key_Space, Qt::AltModifier, QStringLiteral(" "));
        QApplication::sendEvent(&b, &altSpace);
        QTest::keyRelease(&b, Qt::Key_A);
        QVERIFY(order.isEmpty());
        QTest::keyPress(&b, Qt::Key_Space);
        QCOMPARE(b.DrawState(), int(LumoButton::Pressed));
        QTest::keyRelease(&b, Qt::Key_Space);
        QCOMPARE(order, (QList<QString> {"KeyDown 32", "Click", "KeyUp 32"}));
        QCOMPARE(b.DrawState(), int(LumoButton::Normal));
        // Check-box mode: Space toggles on the press, Enter does not.
        b.setCheckBoxMode(true);
        QTest::keyPress(&b, Qt::Key_Space);
        QVERIFY(b.Value());
        QTest::keyRelease(&b, Qt::Key_Space);
        QTest::keyPress(&b, Qt::Key_Return);
        QVERIFY(b.Value());
    }

    // The access key clicks (and toggles in check-box mode); a disabled
    // button ignores it.
    void accessKeyClicks()
    {
        Host host;
        LumoButton b(&host);
        b.setCaption(QStringLiteral("&Save"));
        QCOMPARE(b.accessKey(), QStringLiteral("s"));
        QSignalSpy click(&b, &LumoButton::Click);
        QShortcutEvent press(b.shortcut(), 0);
        QApplication::sendEvent(&b, &press);
        QCOMPARE(click.count(), 1);
        b.setCheckBoxMode(true);
        QApplication::sendEvent(&b, &press);
        QVERIFY(b.Value());
        QCOMPARE(click.count(), 2);
        b.setEnabledState(false);
        QApplication::sendEvent(&b, &press);
        QCOMPARE(click.count(), 2);
        QVERIFY(b.Value());
    }

    // Deactivating the window clears a held button: a later movement shows
    // the hot look, not the pressed one.
    void deactivationClearsPress()
    {
        Host host;
        LumoButton b(&host);
        b.resize(60, 24);
        b.hostActivated(true);
        moveTo(&b, QPoint(10, 10));
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(b.LeftDown());
        b.hostActivated(false);
        QVERIFY(!b.LeftDown() && !b.ParentActive());
        moveTo(&b, QPoint(12, 10));
        QCOMPARE(b.DrawState(), int(LumoButton::Hot));
    }
};

QTEST_MAIN(TstLumoButton)
#include "tst_lumo_button.moc"
