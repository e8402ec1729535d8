// The code-tag combo control: items with tags, choosing by tag, the item
// file and the layout of its face.

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "common/forms/controls/xp_combo.h"
#include "platform/compat/codepage.h"
#include "platform/compat/twips.h"

using namespace qorv;

class TstXpCombo : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    static void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton)
    {
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseMove ? Qt::MouseButtons() : Qt::MouseButtons(button), Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }

    struct MouseCall
    {
        qint16 button = -1;
        float x = -1, y = -1;
    };

    static QStringList items(const XPCombo& c)
    {
        QStringList out;
        for (int i = 0; i < c.ListCount(); ++i)
            out << c.GetItem(i);
        return out;
    }

private slots:
    void splitTagText_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("tagged");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("tagged") << "P01=Paper" << true << "P01"
                                << "Paper"
                                << "P01=Paper";
        QTest::newRow("leading =") << "=abc" << false << "abc"
                                   << "abc"
                                   << "abc";
        QTest::newRow("trailing =") << "abc=" << false << "abc"
                                    << "abc"
                                    << "abc";
        QTest::newRow("blanks") << "  a = b  " << true << "a"
                                << "b"
                                << "a = b";
        QTest::newRow("two =") << "a=b=c" << true << "a"
                               << "b=c"
                               << "a=b=c";
        QTest::newRow("= dropped once") << "=a=b" << false << "a=b"
                                        << "a=b"
                                        << "a=b";
        QTest::newRow("only =") << "=" << false << ""
                                << ""
                                << "";
    }
    void splitTagText()
    {
        QFETCH(QString, item);
        QFETCH(bool, tagged);
        QFETCH(QString, tag);
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QString t, x;
        QCOMPARE(XPCombo::SplitTagText(item, t, x), tagged);
        QCOMPARE(t, tag);
        QCOMPARE(x, text);
        QCOMPARE(item, cleaned);
    }

    void taggedItems()
    {
        XPCombo c;
        c.setTagCode(true);
        QSignalSpy change(&c, &XPCombo::Change);
        QString item = "P01=Paper";
        c.AddItem(item);
        QCOMPARE(c.JCombo()->itemText(0), QStringLiteral("Paper"));
        QCOMPARE(c.Text(), QStringLiteral("Paper"));
        QCOMPARE(c.ListIndex(), 0);
        QCOMPARE(c.GetTagCode(), QStringLiteral("P01"));
        QCOMPARE(c.GetItem(0), QStringLiteral("P01=Paper"));
        QVERIFY(change.count() >= 1);
        for (QString empty : {QStringLiteral("="), QStringLiteral("   ")}) {
            c.AddItem(empty);
            QCOMPARE(c.ListCount(), 1);
        }
        QString plain = "abc";
        c.AddItem(plain);
        QCOMPARE(c.GetItem(1), QStringLiteral("abc=abc"));
        // Inserted at the front: the tags move with their items.
        QString front = "B=b";
        c.AddItem(front, 0);
        QCOMPARE(items(c), (QStringList {"B=b", "P01=Paper", "abc=abc"}));
        QCOMPARE(c.ListIndex(), 0);
        c.RemoveItem(0);
        QCOMPARE(items(c), (QStringList {"P01=Paper", "abc=abc"}));
        QCOMPARE(c.Text(), QStringLiteral("b"));   // the removed item's text stays shown
        c.Clear();
        QCOMPARE(c.ListCount(), 0);
        QCOMPARE(c.Text(), QStringLiteral("b"));
    }

    void untaggedItems()
    {
        XPCombo c;
        QString item = "a=b";
        c.AddItem(item);
        QCOMPARE(c.GetItem(0), QStringLiteral("a=b"));
        QCOMPARE(c.GetTagCode(), QString());
        c.setListIndex(-1);
        QString other = "c";
        c.UpdateItem(other, 0);
        QCOMPARE(c.GetItem(0), QStringLiteral("c"));
        QCOMPARE(c.Text(), QString());   // nothing selected: the shown text is emptied
    }

    // Successive searches with one start variable walk the items of a tag.
    void setTagCode_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("found");   // -1: nothing
        QTest::newRow("six items") << 6 << QList<int> {2, 5, 2};
        QTest::newRow("seven items") << 7 << QList<int> {2, 5, -1};
    }
    void setTagCode()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, found);
        XPCombo c;
        c.setTagCode(true);
        for (int i = 0; i < count; ++i) {
            QString item = (i == 2 || i == 5 ? QStringLiteral("P01=") : QStringLiteral("X%1=").arg(i))
                + QStringLiteral("纸%1").arg(i);
            c.AddItem(item);
        }
        int from = 0;
        for (int expected : found) {
            const int before = from;
            QSignalSpy change(&c, &XPCombo::Change);
            QCOMPARE(c.SelectByTagCode(QStringLiteral(" p01 "), from), expected >= 0);
            QCOMPARE(c.ListIndex(), expected);
            QVERIFY(change.count() >= 1);
            if (expected < 0) {
                QCOMPARE(c.Text(), QString());
                QCOMPARE(from, before);
            } else {
                QCOMPARE(c.Text(), QStringLiteral("纸%1").arg(expected));
            }
        }
        int start = 0;
        QVERIFY(!c.SelectByTagCode(QStringLiteral("none"), start));
        QCOMPARE(start, 0);
    }

    void hundredTags()
    {
        XPCombo c;
        c.setTagCode(true);
        for (int i = 0; i <= 100; ++i) {
            QString item = QStringLiteral("T%1=item%1").arg(i);
            c.AddItem(item);
        }
        QCOMPARE(c.ListCount(), 101);
        QCOMPARE(c.GetItem(99), QStringLiteral("T99=item99"));
        QCOMPARE(c.GetItem(100), QStringLiteral("item100"));
        QCOMPARE(c.GetTagCode(), QString());
    }

    void itemFile()
    {
        XPCombo c;
        c.setTagCode(true);
        c.setFileName(dir.filePath("paper.txt"));
        for (QString item : {QStringLiteral("P01=铜版纸"), QStringLiteral("胶版纸")})
            c.AddItem(item);
        c.SaveToFile();
        QFile f(c.itemFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(fromAnsi(f.readAll()), QStringLiteral("P01=铜版纸\r\n胶版纸=胶版纸\r\n"));
        f.close();

        XPCombo back;
        back.setFileName(c.itemFilePath());
        QVERIFY(back.LoadedFromFile());
        QVERIFY(back.TagCode());
        QCOMPARE(items(back), items(c));
        QCOMPARE(back.ListIndex(), -1);

        // Comments, blank and one-character lines before the first item,
        // long lines cut; LF-only line ends make one line.
        QFile raw(dir.filePath("raw.txt"));
        QVERIFY(raw.open(QIODevice::WriteOnly));
        raw.write(toAnsi(";注释\r\nx\r\n\r\nab\r\n;c\r\n" + QString(90, QLatin1Char('y')) + "\r\n"));
        raw.close();
        XPCombo r;
        r.setFileName(raw.fileName());
        QVERIFY(r.LoadedFromFile());
        QVERIFY(!r.TagCode());
        QCOMPARE(items(r), (QStringList {"ab", QString(80, QLatin1Char('y'))}));
        QVERIFY(raw.open(QIODevice::WriteOnly));
        raw.write("a1\nb1\n");
        raw.close();
        QVERIFY(r.LoadedFromFile());
        QCOMPARE(items(r), QStringList {"a1b1"});

        XPCombo missing;
        missing.setFileName(dir.filePath("none.txt"));
        QString keep = "k";
        missing.AddItem(keep);
        QVERIFY(!missing.LoadedFromFile());
        QCOMPARE(missing.ListCount(), 1);
    }

    void faceAndState()
    {
        XPCombo c;
        c.show();
        c.resize(twipsToPixels(300), 100);
        QCOMPARE(c.width(), twipsToPixels(400));
        QCOMPARE(c.height(), twipsToPixels(315));
        QFont f = c.JTexto()->font();
        f.setPointSizeF(12);
        c.JTexto()->setFont(f);
        QCOMPARE(c.textTopTwips(), 0);
        f.setPointSizeF(10.5);
        c.JTexto()->setFont(f);
        QCOMPARE(c.textTopTwips(), 30);
        c.setEnabled(false);
        QCOMPARE(c.borderColor(), QColor(192, 192, 192));
        QVERIFY(!c.JTexto()->isEnabled());
        c.setEnabled(true);
        QCOMPARE(c.borderColor(), QColor(127, 157, 185));
    }

    void buttonPicture_data()
    {
        QTest::addColumn<int>("picture");
        QTest::addColumn<QColor>("face");
        QTest::addColumn<QColor>("chevron");
        QTest::addColumn<bool>("edged");
        const QColor slate(0x50, 0x68, 0x80);
        QTest::newRow("normal") << int(XPCombo::Normal) << QColor(0xB9, 0xD0, 0xFB) << slate << false;
        QTest::newRow("hover") << int(XPCombo::Hover) << QColor(0xD4, 0xE9, 0xFE) << slate << false;
        QTest::newRow("pressed") << int(XPCombo::Pressed) << QColor(0x98, 0xAC, 0xF1) << slate << true;
        QTest::newRow("disabled") << int(XPCombo::Disabled) << QColor(0xEB, 0xEB, 0xE3) << QColor(0xC0, 0xA8, 0x88)
                                  << false;
    }
    // A 17-pixel square face with a centred chevron, 9 wide and 6 high.
    void buttonPicture()
    {
        QFETCH(int, picture);
        QFETCH(QColor, face);
        QFETCH(QColor, chevron);
        QFETCH(bool, edged);
        const QImage img = XPCombo::buttonPicture(XPCombo::Picture(picture)).toImage();
        QCOMPARE(img.size(), QSize(17, 17));
        QCOMPARE(img.pixelColor(8, 3), face);
        QCOMPARE(img.pixelColor(4, 5), chevron);    // top of the left arm
        QCOMPARE(img.pixelColor(12, 5), chevron);   // top of the right arm
        QCOMPARE(img.pixelColor(8, 10), chevron);   // the point, six rows down
        QCOMPARE(img.pixelColor(8, 11), face);
        QCOMPARE(img.pixelColor(8, 6), face);   // inside the V
        QCOMPARE(img.pixelColor(0, 8) != face, edged);
        QCOMPARE(img.pixelColor(8, 0) != face, edged);
        QCOMPARE(img.pixelColor(16, 8), face);
    }

    // Hover sets the hover picture (and raises MouseMove); it stays until a
    // press, ResetPic or Enabled on. A press opens the list and puts the
    // normal picture back; it raises no MouseDown.
    void dropButton()
    {
        XPCombo c;
        QString item = "a";
        c.AddItem(item);
        c.show();
        QCOMPARE(c.shownPicture(), XPCombo::Normal);
        QCOMPARE(c.JImgCbo()->pixmap().toImage(), XPCombo::buttonPicture(XPCombo::Normal).toImage());
        MouseCall moved, down;
        connect(&c, &XPCombo::MouseMove, &c, [&](qint16& b, qint16&, float& x, float& y) { moved = {b, x, y}; });
        connect(&c, &XPCombo::MouseDown, &c, [&](qint16& b, qint16&, float& x, float& y) { down = {b, x, y}; });
        mouse(c.JImgCbo(), QEvent::MouseMove, {3, 4});
        QCOMPARE(c.shownPicture(), XPCombo::Hover);
        QCOMPARE(c.JImgCbo()->pixmap().toImage(), XPCombo::buttonPicture(XPCombo::Hover).toImage());
        QCOMPARE(moved.x, 45.f);
        QCOMPARE(moved.y, 60.f);
        mouse(c.JTexto(), QEvent::MouseMove, {10, 2});
        QCOMPARE(moved.x, 150.f);
        QCOMPARE(c.shownPicture(), XPCombo::Hover);   // leaving the button keeps it
        c.ResetPic();
        QCOMPARE(c.shownPicture(), XPCombo::Normal);

        mouse(c.JImgCbo(), QEvent::MouseButtonPress, {3, 4}, Qt::LeftButton);
        QVERIFY(c.JCombo()->view()->isVisible());
        QCOMPARE(c.shownPicture(), XPCombo::Normal);
        QCOMPARE(down.button, qint16(-1));
        c.ToggleDropDown();
        QVERIFY(!c.JCombo()->view()->isVisible());
        mouse(c.JTexto(), QEvent::MouseButtonPress, {2, 1}, Qt::RightButton);
        QCOMPARE(down.button, qint16(2));
        QCOMPARE(down.x, 30.f);

        c.setEnabled(false);
        QCOMPARE(c.shownPicture(), XPCombo::Disabled);
        mouse(c.JImgCbo(), QEvent::MouseMove, {3, 4});
        c.setEnabled(true);
        QCOMPARE(c.shownPicture(), XPCombo::Normal);
    }

    // KeyDown and KeyUp reach the host with the key code and shift state; a
    // key without a character cleared in KeyDown stays out of the text box.
    void keyDownAndUp()
    {
        XPCombo c;
        c.setText(QStringLiteral("abc"));
        c.show();
        QList<QPair<qint16, qint16>> downs, ups;
        bool swallowHome = true;
        connect(&c, &XPCombo::KeyDown, &c, [&](qint16& code, qint16& shift) {
            downs << qMakePair(code, shift);
            if (code == 36 && swallowHome)
                code = 0;
        });
        connect(&c, &XPCombo::KeyUp, &c, [&](qint16& code, qint16& shift) { ups << qMakePair(code, shift); });
        c.JTexto()->end(false);
        QTest::keyClick(c.JTexto(), Qt::Key_Home);
        QCOMPARE(c.JTexto()->cursorPosition(), 3);
        swallowHome = false;
        QTest::keyClick(c.JTexto(), Qt::Key_Home);
        QCOMPARE(c.JTexto()->cursorPosition(), 0);
        QCOMPARE(downs, (QList<QPair<qint16, qint16>> {{36, 0}, {36, 0}}));
        QTest::keyClick(c.JTexto(), Qt::Key_F2, Qt::ControlModifier);
        QVERIFY(downs.contains(qMakePair(qint16(113), qint16(2))));
        QVERIFY(ups.contains(qMakePair(qint16(113), qint16(2))));
    }

    // The text box's properties through the control.
    void textBoxProperties()
    {
        XPCombo c;
        c.show();
        c.setBackColor(QColor(255, 255, 192));
        QCOMPARE(c.BackColor(), QColor(255, 255, 192));
        QCOMPARE(c.grab().toImage().pixelColor(2, 2), QColor(255, 255, 192));   // the face too
        c.setForeColor(Qt::blue);
        QCOMPARE(c.ForeColor(), QColor(Qt::blue));
        QCOMPARE(c.MaxLength(), 0);
        c.setMaxLength(3);
        c.setText(QString());
        QTest::keyClicks(c.JTexto(), "abcdef");
        QCOMPARE(c.Text(), QStringLiteral("abc"));
        QCOMPARE(c.MaxLength(), 3);
        c.setMaxLength(0);
        QCOMPARE(c.MaxLength(), 0);
        c.setToolTipText(QStringLiteral("纸张"));
        QCOMPARE(c.JTexto()->toolTip(), QStringLiteral("纸张"));
        QCOMPARE(c.ToolTipText(), QStringLiteral("纸张"));
        c.setFieldName(QStringLiteral("PaperSize"));
        QCOMPARE(c.FieldName(), QStringLiteral("PaperSize"));
        c.JTexto()->setSelection(1, 2);
        QCOMPARE(c.SelStart(), 1);
        QCOMPARE(c.SelLength(), 2);
        QCOMPARE(c.SelText(), QStringLiteral("bc"));
        QFont f = c.Font();
        f.setPointSizeF(12);
        c.setFont(f);
        QCOMPARE(c.Font().pointSizeF(), 12.0);
        QCOMPARE(c.JTexto()->y(), 0);   // the layout ran
    }

    // The host's key filter: 0 keeps a key out, another code types that.
    void keyPress()
    {
        XPCombo c;
        c.setText(QString());
        connect(&c, &XPCombo::KeyPress, &c, [](int& key) {
            if (key == 'x')
                key = 0;
            else if (key == 'a')
                key = 'b';
        });
        c.show();
        QTest::keyClicks(c.JTexto(), "1xa");
        QCOMPARE(c.Text(), QStringLiteral("1b"));
    }
};

QTEST_MAIN(TstXpCombo)
#include "tst_xp_combo.moc"
