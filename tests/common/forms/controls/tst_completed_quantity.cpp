// The completed-quantity dialog as a clerk types into it: what passes its box, what 确定 hands
// back, where Enter takes the focus, and that 取消 and the close box hand back nothing.
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/forms/controls/completed_quantity.h"
#include "tests/support/key_rows.h"

using namespace qorv;

// Each test builds its own dialog, so no text or result carries over. The buttons are reached by
// object name: QdCommand accepts and QxCommand rejects.
class TestCompletedQuantity : public QObject
{
    Q_OBJECT

    static QPushButton* key(CompletedQuantityDialog& d, const char* name)
    {
        // The name is looked up rather than the caption, which also carries a shortcut mark such
        // as (&O).
        return d.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Each character as a key press of its own that brings it as its text, as a keyboard (or
    // an input method's commit of one character) brings it.
    static void type(QLineEdit* box, const QString& keys)
    {
        // The loop goes by UTF-16 units, which is one key per character for the digits, letters
        // and full-width forms used here.
        for (const QChar c : keys) {
            // asciiToKey knows ASCII only, so a character such as ．(U+FF0E) goes out as
            // Key_unknown and reaches the box through the event's text alone.
            QKeyEvent press(QEvent::KeyPress,
                            c.unicode() < 128 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key_unknown, Qt::NoModifier,
                            QString(c));
            // sendEvent delivers before it returns, so the event can live on the stack and the box
            // is up to date when the next key is built.
            QApplication::sendEvent(box, &press);
        }
    }

private slots:
    void captionsAndKeys()
    {
        // The first argument becomes the dialog's object name, while the window title stays 完成
        // whatever name is passed.
        CompletedQuantityDialog d(QStringLiteral("frmWXWCSL"), 0);
        QCOMPARE(d.objectName(), QStringLiteral("frmWXWCSL"));
        QCOMPARE(d.windowTitle(), QStringLiteral("完成"));
        QStringList labels;
        for (const QLabel* l : d.findChildren<QLabel*>())
            labels << l->text();
        // findChildren searches all levels, so this also proves that the dialog has no second
        // label.
        QCOMPARE(labels, QStringList {QStringLiteral("完成数量:")});
        QCOMPARE(d.LrText->objectName(), QStringLiteral("LrText"));
        QCOMPARE(test::keyRow(d, key(d, "QdCommand")),
                 (QStringList {"确定(&O) QdCommand", "取消(&C) QxCommand", "foot"}));
    }

    // The proposal is written as a plain number.
    void proposal_data()
    {
        QTest::addColumn<double>("proposed");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1050.0 << "1050";
        QTest::newRow("fraction") << 12.5 << "12.5";
        // Zero is written as "0" and does not leave the box empty.
        QTest::newRow("nothing to send") << 0.0 << "0";
    }
    void proposal()
    {
        QFETCH(double, proposed);
        QFETCH(QString, text);
        CompletedQuantityDialog d(QStringLiteral("frmWCSL"), proposed);
        QCOMPARE(d.LrText->text(), text);
    }

    // Keys typed into the emptied box, what stands in it, and what 确定 hands back.
    void typed_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<QString>("box");
        QTest::addColumn<double>("quantity");
        QTest::newRow("empty") << "" << 0 << "" << 0.0;
        QTest::newRow("decimal") << "12.5" << 0 << "12.5" << 12.5;
        // The box does not limit the number of points; the quantity is read up to the second one,
        // so "1.2.3" stays as typed and counts as 1.2.
        QTest::newRow("several points") << "1.2.3" << 0 << "1.2.3" << 1.2;
        // A refused key is dropped on its own and the keys around it still count, unlike a paste,
        // which is taken or refused as a whole.
        QTest::newRow("minus swallowed") << "-5" << 0 << "5" << 5.0;
        QTest::newRow("letters swallowed") << "12ab" << 0 << "12" << 12.0;
        QTest::newRow("blank, apostrophe, plus swallowed") << " 3'+4" << 0 << "34" << 34.0;
        // The full-width forms are already ASCII in the box, not merely in the quantity: ７5．２
        // stands there as 75.2.
        QTest::newRow("full-width digit and point read as theirs") << "７5．２" << 0 << "75.2" << 75.2;
        QTest::newRow("full-width minus swallowed") << "－5" << 0 << "5" << 5.0;
        QTest::newRow("backspace passes") << "123" << 1 << "12" << 12.0;
        // A point without digits can be accepted and gives 0, as the empty box does.
        QTest::newRow("only a point") << "." << 0 << "." << 0.0;
    }
    void typed()
    {
        QFETCH(QString, keys);
        QFETCH(int, backspaces);
        QFETCH(QString, box);
        QFETCH(double, quantity);
        CompletedQuantityDialog d(QStringLiteral("frmWCSL"), 1000);
        d.show();
        // The dialog opens with its proposal of 1000, which has to go first, or the typed keys
        // would join it. Backspace does this, so the case also relies on that key passing the
        // filter.
        d.LrText->selectAll();
        QTest::keyClick(d.LrText, Qt::Key_Backspace);
        type(d.LrText, keys);
        for (int i = 0; i < backspaces; ++i)
            QTest::keyClick(d.LrText, Qt::Key_Backspace);
        QCOMPARE(d.LrText->text(), box);
        d.setResult(-1);
        // click() runs the button's handler before it returns, so the result and the quantity can
        // be read at once.
        key(d, "QdCommand")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.quantity(), quantity);
    }

    // A text pasted with anything but digits and points is refused whole.
    void pasted_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("box");
        // An expected "1000" means the paste was refused and the proposal is still there, even
        // though it was selected to be replaced.
        QTest::newRow("negative") << "-5"
                                  << "1000";
        QTest::newRow("lettered") << "12ab"
                                  << "1000";
        QTest::newRow("digits") << "20.5"
                                << "20.5";
        QTest::newRow("full-width digits and point") << "２０．５"
                                                     << "20.5";
        QTest::newRow("full-width minus") << "－５"
                                          << "1000";
    }
    void pasted()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, box);
        CompletedQuantityDialog d(QStringLiteral("frmWCSL"), 1000);
        // insert() replaces the selection and validates the resulting text, so it stands in for a
        // paste without touching the clipboard. With "20.5" the whole 1000 is replaced.
        d.LrText->selectAll();
        d.LrText->insert(pasted);
        QCOMPARE(d.LrText->text(), box);
    }

    // Enter in the box moves the focus to 确定 and accepts nothing.
    void enterMovesOn_data()
    {
        QTest::addColumn<int>("enter");
        // The main and the keypad key have different key codes in Qt, so each needs a row.
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter);
    }
    void enterMovesOn()
    {
        QFETCH(int, enter);
        CompletedQuantityDialog d(QStringLiteral("frmWCSL"), 7);
        d.show();
        // Only the active window has a focus widget. Without the activation and the wait, the
        // focus checks below would depend on timing.
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.LrText->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.LrText));
        // -1 is neither Accepted (1) nor Rejected (0), so finding it unchanged after the key shows
        // that the dialog was not finished either way.
        d.setResult(-1);
        QTest::keyClick(d.LrText, Qt::Key(enter));
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), -1);
        QCOMPARE(d.LrText->text(), QStringLiteral("7"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(key(d, "QdCommand")));
    }

    void cancelAndCloseHandNothingBack_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("取消") << false;
        QTest::newRow("close box") << true;
    }
    void cancelAndCloseHandNothingBack()
    {
        QFETCH(bool, closeBox);
        CompletedQuantityDialog d(QStringLiteral("frmWCSL"), 7);
        d.show();
        // A QDialog's result starts at 0, which is also Rejected. Without the -1 the check below
        // would pass even if nothing had happened.
        d.setResult(-1);
        // The close box has to end like 取消: QDialog turns a close into a rejection, so both ways
        // lead to the same result.
        if (closeBox)
            d.close();
        else
            key(d, "QxCommand")->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!d.isVisible());
    }
};

QTEST_MAIN(TestCompletedQuantity)
#include "tst_completed_quantity.moc"
