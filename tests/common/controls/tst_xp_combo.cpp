// The code-tag combo control: items with tags, choosing by tag, the item
// file and the layout of its face.

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "common/controls/xp_combo.h"
#include "platform/compat/codepage.h"
#include "platform/compat/twips.h"

using namespace qorv;

// Drives an XPCombo through its public calls and checks what its list, its shown text and its
// Change signal hold afterwards. Qt Test runs the private slots one by one; splitTagText and
// setTagCode run once per row of their _data tables. The slots that need a combo create their own,
// so no list or selection carries over. Only the temporary directory belongs to the whole object,
// and itemFile writes its files there.
class TstXpCombo : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Reads each entry back through GetItem, so one comparison covers order, tags and texts
    // together.
    static QStringList items(const XPCombo& c)
    {
        QStringList out;
        for (int i = 0; i < c.ListCount(); ++i)
            out << c.GetItem(i);
        return out;
    }

private slots:
    // An "=" splits only with something on both sides of it, and the first such "=" counts:
    // "a=b=c" gives tag "a" and text "b=c". Otherwise tag and text are both the item without its
    // outer "=".
    void splitTagText_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("tagged");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("tagged") << "P01=Paper" << true << "P01" << "Paper" << "P01=Paper";
        QTest::newRow("leading =") << "=abc" << false << "abc" << "abc" << "abc";
        QTest::newRow("trailing =") << "abc=" << false << "abc" << "abc" << "abc";
        QTest::newRow("blanks") << "  a = b  " << true << "a" << "b" << "a = b";
        QTest::newRow("two =") << "a=b=c" << true << "a" << "b=c" << "a=b=c";
        QTest::newRow("= dropped once") << "=a=b" << false << "a=b" << "a=b" << "a=b";
        QTest::newRow("only =") << "=" << false << "" << "" << "";
    }
    void splitTagText()
    {
        QFETCH(QString, item);
        QFETCH(bool, tagged);
        QFETCH(QString, tag);
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QString t, x;
        // SplitTagText also rewrites the item it is given, so the item is compared after the call
        // and has to be a variable.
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
        // Neither a lone "=" nor blanks make an entry; the count stays at 1.
        for (QString empty : {QStringLiteral("="), QStringLiteral("   ")}) {
            c.AddItem(empty);
            QCOMPARE(c.ListCount(), 1);
        }
        // In a tagged combo, an item without "=" serves as its own tag.
        QString plain = "abc";
        c.AddItem(plain);
        QCOMPARE(c.GetItem(1), QStringLiteral("abc=abc"));
        // Inserted at the front: the tags move with their items.
        QString front = "B=b";
        // The insertion also selects the new item: index 0 is now "b", where "abc" at index 1 was
        // added last.
        c.AddItem(front, 0);
        QCOMPARE(items(c), (QStringList{"B=b", "P01=Paper", "abc=abc"}));
        QCOMPARE(c.ListIndex(), 0);
        c.RemoveItem(0);
        QCOMPARE(items(c), (QStringList{"P01=Paper", "abc=abc"}));
        QCOMPARE(c.Text(), QStringLiteral("b"));   // the removed item's text stays shown
        c.Clear();
        QCOMPARE(c.ListCount(), 0);
        QCOMPARE(c.Text(), QStringLiteral("b"));
    }

    // With tag codes off, "a=b" is one plain text, and GetTagCode stays empty although an item is
    // there.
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
        QTest::newRow("six items") << 6 << QList<int>{2, 5, 2};
        QTest::newRow("seven items") << 7 << QList<int>{2, 5, -1};
    }
    void setTagCode()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, found);
        XPCombo c;
        c.setTagCode(true);
        // Items 2 and 5 share the tag P01. With six items, the search after the hit at 5 starts
        // over and finds 2; with a seventh item behind it, that search runs out at the end and
        // finds nothing.
        for (int i = 0; i < count; ++i) {
            QString item = (i == 2 || i == 5 ? QStringLiteral("P01=") : QStringLiteral("X%1=").arg(i))
                           + QStringLiteral("纸%1").arg(i);
            c.AddItem(item);
        }
        int from = 0;
        for (int expected : found) {
            const int before = from;
            // A new spy for each search, so that a miss too must emit Change by itself.
            QSignalSpy change(&c, &XPCombo::Change);
            // The search ignores case and outer blanks: " p01 " finds P01.
            QCOMPARE(c.SetTagCode(QStringLiteral(" p01 "), from), expected >= 0);
            QCOMPARE(c.ListIndex(), expected);
            QVERIFY(change.count() >= 1);
            // A miss clears the selection and the shown text but leaves the start variable as it
            // was.
            if (expected < 0) {
                QCOMPARE(c.Text(), QString());
                QCOMPARE(from, before);
            } else {
                QCOMPARE(c.Text(), QStringLiteral("纸%1").arg(expected));
            }
        }
        int start = 0;
        QVERIFY(!c.SetTagCode(QStringLiteral("none"), start));
        QCOMPARE(start, 0);
    }

    // Tags are kept for indexes 0 to 99. Item 100 still enters the list, but with its text alone,
    // and GetTagCode is empty after it is added.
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
        // The file is in the ANSI code page with CRLF line ends, and the untagged item is written
        // with its text as its tag.
        QCOMPARE(fromAnsi(f.readAll()), QStringLiteral("P01=铜版纸\r\n胶版纸=胶版纸\r\n"));
        f.close();

        // The second combo never has tag codes switched on; loading tagged lines does that.
        // Loading selects nothing.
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
        // Closing flushes the buffered text to disk, so that the combo reads the complete file.
        raw.close();
        XPCombo r;
        r.setFileName(raw.fileName());
        QVERIFY(r.LoadedFromFile());
        QVERIFY(!r.TagCode());
        // The ";c" line after the first item is skipped as well, and the 90 characters are cut to
        // 80.
        QCOMPARE(items(r), (QStringList{"ab", QString(80, QLatin1Char('y'))}));
        // Opening with WriteOnly truncates the file. The next LoadedFromFile reads it again and
        // replaces the old items, with no new setFileName.
        QVERIFY(raw.open(QIODevice::WriteOnly));
        raw.write("a1\nb1\n");
        raw.close();
        QVERIFY(r.LoadedFromFile());
        QCOMPARE(items(r), QStringList{"a1b1"});

        // A failed load returns false and leaves the present items alone.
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
        // The width has a minimum of 400 twips, and the height becomes 315 twips whatever is asked
        // for.
        c.resize(twipsToPixels(300), 100);
        QCOMPARE(c.width(), twipsToPixels(400));
        QCOMPARE(c.height(), twipsToPixels(315));
        // The text's top follows the font size: 0 twips at 12 points, 30 at 10.5.
        QFont f = c.JTexto()->font();
        f.setPointSizeF(12);
        c.JTexto()->setFont(f);
        QCOMPARE(c.textTopTwips(), 0);
        f.setPointSizeF(10.5);
        c.JTexto()->setFont(f);
        QCOMPARE(c.textTopTwips(), 30);
        // Enabling and disabling reach the inner line edit and change the border colour.
        c.setEnabled(false);
        QCOMPARE(c.borderColor(), QColor(192, 192, 192));
        QVERIFY(!c.JTexto()->isEnabled());
        c.setEnabled(true);
        QCOMPARE(c.borderColor(), QColor(127, 157, 185));
    }

    // The host's key filter: 0 keeps a key out, another code types that.
    void keyPress()
    {
        XPCombo c;
        c.setText(QString());
        // The key comes by reference, so the handler's change is read back once the signal
        // returns. Typing "1xa" leaves 1 alone, drops x and turns a into b.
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

// Supplies main with the application object that widgets need before they are created.
QTEST_MAIN(TstXpCombo)
#include "tst_xp_combo.moc"
