#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/forms/controls/ftextbox.h"
#include "common/forms/controls/key_filters.h"
#include "tests/support/typing.h"

using namespace qorv;

// A shown window with one box in it, focused, as a form has it.
struct Fixture
{
    QWidget window;
    FTextBox* box;
    QLineEdit* field;
    Fixture()
    {
        auto* layout = new QVBoxLayout(&window);
        box = new FTextBox(&window);
        layout->addWidget(box);
        layout->addWidget(new QLineEdit(&window));   // somewhere else to go
        window.resize(300, 80);
        window.show();
        window.activateWindow();
        field = box->textField();
        box->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // Types key by key, as a user does; a Chinese character comes as the one
    // key event an input method delivers for it.
    void type(const QString& keys)
    {
        for (const QChar c : keys) {
            if (c.unicode() < 0x80)
                QTest::keyClick(field, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // A text committed by an input method in one go.
    void commit(const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(field, &event);
    }
};

class TestFTextBox : public QObject
{
    Q_OBJECT
private slots:
    void numericTyping_data()
    {
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("letters, minus and a second point refused") << 10 << 2 << "a-1.2.3x4"
                                                                   << "1.23";
        QTest::newRow("digits stop short of the decimals") << 10 << 2 << "123456789"
                                                           << "1234567";
        QTest::newRow("point after the digits, two decimals") << 10 << 2 << "12345678.999"
                                                              << "1234567.99";
        QTest::newRow("no decimal places: no point") << 6 << 0 << "12.5"
                                                     << "125";
        QTest::newRow("double-byte refused") << 10 << 2 << "1中2"
                                             << "12";
    }
    void numericTyping()
    {
        QFETCH(int, maxLength);
        QFETCH(int, places);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        Fixture f;
        f.box->setisNumber(true);
        f.box->setMaxLength(maxLength);
        f.box->setafterdecimal(places);
        f.type(keys);
        QCOMPARE(f.box->Text(), expected);
    }

    // The limit binds typing only: the program's text stands whole, and once the user has
    // shortened it below the limit, typing stops at the limit again.
    // A text wider than the box shows from its start where the user is not in the box, and
    // the box he is in keeps the caret at the text's end, where typing goes on.
    void programTextShownFromItsStart()
    {
        Fixture f;
        f.box->setFixedWidth(60);
        const QString time = QStringLiteral("2027-01-02 16:07");
        f.box->setText(time);
        QCOMPARE(f.field->cursorPosition(), int(time.size()));
        auto* other = f.window.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(other && other != f.field);
        other->setFocus();
        QTRY_VERIFY(!f.field->hasFocus());
        f.box->setText(time);
        QCOMPARE(f.field->cursorPosition(), 0);
        QCOMPARE(f.box->Text(), time);
    }
    void limitBindsTypingNotTheProgram()
    {
        Fixture f;
        f.box->setMaxLength(10);
        f.box->setText(QStringLiteral("12345678.99"));
        QCOMPARE(f.box->Text(), QStringLiteral("12345678.99"));
        f.type("5");
        QCOMPARE(f.box->Text(), QStringLiteral("12345678.99"));
        f.box->setText(QStringLiteral("123"));
        f.box->setSelStart(3);
        f.type("45678901234");
        QCOMPARE(f.box->Text(), QStringLiteral("1234567890"));
        f.box->setText(QStringLiteral("abcdefghijkl"));
        f.box->setMaxLength(4);
        QCOMPARE(f.box->Text(), QStringLiteral("abcdefghijkl"));
    }

    void clearingLeavesZeroSelected()
    {
        Fixture f;
        f.box->setisNumber(true);
        f.box->setMaxLength(10);
        f.type("12");
        int changes = 0;
        connect(f.box, &FTextBox::Change, [&] { ++changes; });
        QTest::keyClick(f.field, Qt::Key_Backspace);
        QCOMPARE(changes, 1);
        QTest::keyClick(f.field, Qt::Key_Backspace);
        // The emptied text and the "0" put in its place: two changes.
        QCOMPARE(changes, 3);
        QCOMPARE(f.box->Text(), QStringLiteral("0"));
        QCOMPARE(f.box->SelStart(), 0);
        QCOMPARE(f.box->SelLength(), 1);
        // The selected "0" is replaced by the next digit.
        f.type("5");
        QCOMPARE(f.box->Text(), QStringLiteral("5"));
        // Backspace and Enter pass at full length.
        f.box->setText(QStringLiteral("1234567.12"));
        f.field->end(false);
        bool entered = false;
        connect(f.field, &QLineEdit::returnPressed, [&] { entered = true; });
        QTest::keyClick(f.field, Qt::Key_Return);
        QVERIFY(entered);
        QTest::keyClick(f.field, Qt::Key_Backspace);
        QCOMPARE(f.box->Text(), QStringLiteral("1234567.1"));
    }

    // The host sees each key first and may swallow or change it.
    void keyPressHandler()
    {
        for (const bool numeric : {false, true}) {
            Fixture f;
            f.box->setisNumber(numeric);
            f.box->setMaxLength(10);
            QList<int> seen;
            connect(f.box, &FTextBox::KeyPress, [&](qint16& key) {
                seen << key;
                if (key == '7' || key == '\'')
                    key = 0;
            });
            f.type("17'2");
            QCOMPARE(f.box->Text(), QStringLiteral("12"));
            QCOMPARE(seen, (QList<int> {'1', '7', '\'', '2'}));
        }
        Fixture f;
        connect(f.box, &FTextBox::KeyPress, [](qint16& key) {
            if (key >= 'a' && key <= 'z')
                key = qint16(key - 32);
        });
        QList<int> codes;
        connect(f.box, &FTextBox::KeyPress, [&](qint16& key) { codes << key; });
        f.type("ab中");
        QCOMPARE(f.box->Text(), QStringLiteral("AB中"));
        // Double-byte characters arrive as negative code-page codes.
        QCOMPARE(codes.last(), int(KeyCodeOf(QChar(u'中'))));
        QVERIFY(codes.last() < 0);
        // Composed text is offered character by character as well.
        f.commit(QStringLiteral("c仓库"));
        QCOMPARE(f.box->Text(), QStringLiteral("AB中C仓库"));
        QCOMPARE(codes.size(), 6);
    }

    void keyDownCodes()
    {
        Fixture f;
        QList<QPair<int, int>> downs;
        connect(f.box, &FTextBox::KeyDown, [&](qint16& code, qint16& shift) { downs.append({code, shift}); });
        QTest::keyClick(f.field, Qt::Key_F2);
        QTest::keyClick(f.field, Qt::Key_A, Qt::ShiftModifier);
        QCOMPARE(downs.value(0), qMakePair(113, 0));
        QVERIFY(downs.contains(qMakePair(65, 1)));   // Shift+A, after Shift itself
        // A key without character that the host clears in KeyDown is dropped.
        f.box->setText(QStringLiteral("abc"));
        f.field->setCursorPosition(0);
        connect(f.box, &FTextBox::KeyDown, [](qint16& code, qint16&) {
            if (code == 46)
                code = 0;
        });
        QTest::keyClick(f.field, Qt::Key_Delete);
        QCOMPARE(f.box->Text(), QStringLiteral("abc"));
    }

    // Pasting goes through the same filters as typing.
    void pasteIsFiltered()
    {
        Fixture f;
        f.box->setisNumber(true);
        f.box->setMaxLength(10);
        QApplication::clipboard()->setText(QStringLiteral("12a.3.45\n"));
        QTest::keyClick(f.field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.box->Text(), QStringLiteral("12.34"));

        Fixture g;
        connect(g.box, &FTextBox::KeyPress, [](qint16& key) { FilterDigitDashKey(key); });
        QApplication::clipboard()->setText(QStringLiteral("2005.03-08x"));
        QTest::keyClick(g.field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(g.box->Text(), QStringLiteral("200503-08"));
    }

    // Digit forms reach a numeric box as a keyboard sends them (a key per character, one beyond
    // 16 bits in a key of its own), as one key of several characters, through an input method
    // and pasted: the box lets in the ASCII digits and the point, a full-width one as its ASCII
    // one, never a digit it cannot read.
    void digitForms_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        for (const char* way : {"keys", "one key", "input method", "pasted"}) {
            const auto row = [&](const char* name, const QString& text, const QString& expected) {
                QTest::addRow("%s, %s", way, name) << way << text << expected;
            };
            row("ASCII digits and point", QStringLiteral("12.5"), QStringLiteral("12.5"));
            row("mathematical bold digits", QStringLiteral("𝟏𝟐"), QString());
            row("bold among ASCII", QStringLiteral("1𝟐3"), QStringLiteral("13"));
            row("full-width digits", QStringLiteral("１２"), QStringLiteral("12"));
            row("full-width point among ASCII digits", QStringLiteral("1２．5"), QStringLiteral("12.5"));
            row("Arabic-Indic digits", QStringLiteral("١٢"), QString());
            row("minus sign U+2212", QStringLiteral("−5"), QStringLiteral("5"));
        }
        // A box without the numeric mode takes a character beyond 16 bits as it is.
        QTest::newRow("plain box, pasted") << "pasted, plain" << QStringLiteral("𠀀纸") << QStringLiteral("𠀀纸");
        QTest::newRow("plain box, keys") << "keys, plain" << QStringLiteral("𠀀纸") << QStringLiteral("𠀀纸");
    }
    void digitForms()
    {
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Fixture f;
        const bool plain = way.endsWith(QLatin1String(", plain"));
        f.box->setisNumber(!plain);
        f.box->setMaxLength(10);
        f.box->setafterdecimal(2);
        test::enterText(f.field, way.section(u',', 0, 0), text);
        QCOMPARE(f.box->Text(), expected);
    }

    void propertiesReachTheField()
    {
        Fixture f;
        f.box->setPasswordChar(QStringLiteral("*"));
        f.type("pw1");
        QCOMPARE(f.box->Text(), QStringLiteral("pw1"));
        QCOMPARE(f.field->displayText(), QStringLiteral("***"));
        f.box->setPasswordChar(QString());
        QCOMPARE(f.field->displayText(), QStringLiteral("pw1"));

        f.box->setMaxLength(4);
        f.type("xyz");
        QCOMPARE(f.box->Text(), QStringLiteral("pw1x"));

        f.box->setLocked(true);
        f.type("q");
        QCOMPARE(f.box->Text(), QStringLiteral("pw1x"));
        f.box->setLocked(false);

        f.box->setSelStart(1);
        f.box->setSelLength(2);
        QCOMPARE(f.box->SelText(), QStringLiteral("w1"));
        f.box->setSelText(QStringLiteral("_"));
        QCOMPARE(f.box->Text(), QStringLiteral("p_x"));

        f.box->setEnabled(false);
        QVERIFY(!f.field->isEnabled());
        QVERIFY(f.box->isEnabled());

        f.box->setAlignment(1);
        QVERIFY(f.field->alignment() & Qt::AlignRight);

        // The box keeps its height of 300 twips whatever the host asks.
        f.box->resize(200, 40);
        QCOMPARE(f.box->height(), 20);
    }

    void autoSelectAllOnFocus()
    {
        Fixture f;
        f.box->setText(QStringLiteral("abc"));
        f.box->setAutoSelAll(true);
        QSignalSpy got(f.box, &FTextBox::GotFocus);
        QSignalSpy lost(f.box, &FTextBox::LostFocus);
        f.window.findChildren<QLineEdit*>().last()->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(lost.size(), 1);
        f.box->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(got.size(), 1);
        QCOMPARE(f.box->SelLength(), 3);
    }

    void hoverFrame()
    {
        Fixture f;
        QVERIFY(!f.box->frameShown());
        QList<float> xs;
        connect(f.box, &FTextBox::MouseMove, [&](qint16&, qint16&, float& x, float&) { xs << x; });
        QTest::mouseMove(f.field, QPoint(10, 5));
        QTRY_VERIFY(f.box->frameShown());
        QCOMPARE(xs.value(0), 10.0f * 15);   // twips
        // Losing the focus erases the frame; it comes back only after the
        // pointer has left and entered again.
        f.window.findChildren<QLineEdit*>().last()->setFocus();
        QTRY_VERIFY(!f.box->frameShown());
        QTest::mouseMove(f.field, QPoint(12, 5));
        QVERIFY(!f.box->frameShown());
        QTest::mouseMove(&f.window, QPoint(f.window.width() - 2, f.window.height() - 2));
        QTest::mouseMove(f.field, QPoint(14, 5));
        QTRY_VERIFY(f.box->frameShown());
    }

    void clickEvents()
    {
        Fixture f;
        QSignalSpy click(f.box, &FTextBox::Click);
        QSignalSpy dbl(f.box, &FTextBox::DblClick);
        QList<int> buttons;
        connect(f.box, &FTextBox::MouseDown, [&](qint16& b, qint16&, float&, float&) { buttons << b; });
        QTest::mouseClick(f.field, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(click.size(), 1);
        QTest::mouseClick(f.field, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(click.size(), 1);
        QTest::mouseDClick(f.field, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(dbl.size(), 1);
        QCOMPARE(buttons.mid(0, 2), (QList<int> {1, 2}));
    }

    // A form that closes while the box has the focus deletes the box with its
    // field still focused; handlers of the box's events must never see a box
    // that is half destroyed.
    void deletedWhileFocused()
    {
        Fixture f;
        QVERIFY(f.field->hasFocus());
        int fromHalfBox = 0;
        FTextBox* box = f.box;
        connect(box, &FTextBox::LostFocus, &f.window, [&] {
            if (!qobject_cast<FTextBox*>(box))
                ++fromHalfBox;
        });
        delete box;
        QCOMPARE(fromHalfBox, 0);
        QVERIFY(f.window.findChildren<FTextBox*>().isEmpty());
    }
};

QTEST_MAIN(TestFTextBox)
#include "tst_ftextbox.moc"
