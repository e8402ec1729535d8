/*
 * Checks the FCombo control in its two modes: with the edit box hidden, where a value can only be
 * chosen, and with it shown, where it can also be typed. A test makes a Fixture, acts on the
 * control by mouse, keys or calls, and compares the text, the index and the events raised. The
 * order of the events counts, as a choice in the editable mode raises Change before Click.
 */
#include <QtTest>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/forms/controls/fcombo.h"

using namespace qorv;

// A shown window with one filled combo, and a log of its events. The window owns the widgets; the
// handlers write to this very object through `this`, so a Fixture has to stay where it was made.
struct Fixture
{
    QWidget window;
    FCombo* combo;
    QStringList events;   // "Change", "Click", "Expand" in the order raised
    explicit Fixture(bool enabledText = true)
    {
        auto* layout = new QVBoxLayout(&window);
        combo = new FCombo(&window);
        combo->setEnabledText(enabledText);
        layout->addWidget(combo);
        // A second place for the focus, which lets a test leave the combo and come back by
        // Shift+Tab.
        layout->addWidget(new QLineEdit(&window));
        window.resize(260, 90);
        for (const char* item : {"001-总部", "002-印刷厂", "003-仓库"})
            combo->AddItem(QString::fromUtf8(item));
        // The handlers are connected after the items are added, so filling the list leaves nothing
        // in the log.
        QObject::connect(combo, &FCombo::Change, [this] { events << "Change"; });
        QObject::connect(combo, &FCombo::Click, [this] { events << "Click"; });
        QObject::connect(combo, &FCombo::Expand, [this] { events << "Expand"; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QWidget* face() const { return combo->face(); }
    // Picks item `row` in the dropped list with the mouse.
    void pickInList(int row)
    {
        // The list has to be dropped before this is called; the first wait only gives it time to
        // appear. visualRect is in the viewport's coordinates, so the click goes to the viewport
        // and not to the view.
        QAbstractItemView* view = combo->listControl()->view();
        QTRY_VERIFY(view->isVisible());
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(!view->isVisible());
    }
};

class TestFCombo : public QObject
{
    Q_OBJECT
private slots:
    void startsEmptyAndUnchosen()
    {
        Fixture f(false);
        QCOMPARE(f.combo->ListCount(), 3);
        QCOMPARE(f.combo->ListIndex(), -1);
        QCOMPARE(f.combo->Text(), QString());
        QCOMPARE(f.combo->List(1), QString::fromUtf8("002-印刷厂"));
        QCOMPARE(f.combo->List(7), QString());
        QVERIFY(f.events.isEmpty());
    }

    // With the edit box hidden the value can only be chosen: a click anywhere
    // on the face drops the list, and a choice raises Click alone.
    void chooseOnlyList()
    {
        Fixture f(false);
        QVERIFY(!f.combo->editBox()->isVisible());
        QTest::mouseClick(f.face(), Qt::LeftButton, {}, QPoint(10, f.face()->height() / 2));
        QCOMPARE(f.events, QStringList {"Expand"});
        f.pickInList(2);
        QCOMPARE(f.events, (QStringList {"Expand", "Click"}));
        QCOMPARE(f.combo->Text(), QString::fromUtf8("003-仓库"));
        QCOMPARE(f.combo->label()->text(), QString::fromUtf8("003-仓库"));
        QCOMPARE(f.combo->ListIndex(), 2);
        // Keys typed on the face do not reach any text.
        QTest::keyClicks(f.face(), "x");
        QCOMPARE(f.combo->Text(), QString::fromUtf8("003-仓库"));
    }

    // With the edit box hidden the keys choose: Shift+Tab brings the focus onto the face, which
    // then draws it; the arrows, Home and End and a typed code step through the entries, each
    // step a choice raising Click; keys with Ctrl choose nothing.
    void chooseOnlyListByKeys()
    {
        Fixture f(false);
        // Only direct children are searched, so the line edit found is the window's own and not
        // one inside the combo.
        auto* after = f.window.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        after->setFocus();
        QTRY_VERIFY(after->hasFocus());
        const QImage unfocused = f.face()->grab().toImage();
        QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_VERIFY(f.face()->hasFocus());
        QVERIFY(f.face()->grab().toImage() != unfocused);
        const struct
        {
            Qt::Key key;
            const char* text;
        } steps[] = {{Qt::Key_Down, "001-总部"},
                     {Qt::Key_Down, "002-印刷厂"},
                     {Qt::Key_Up, "001-总部"},
                     {Qt::Key_End, "003-仓库"},
                     {Qt::Key_Home, "001-总部"}};
        // Nothing is chosen at first, so the first Down goes from -1 to row 0. The rows then run
        // 1, 0, 2, 0: each key changes the choice, which is why five Clicks are expected.
        for (const auto& step : steps) {
            QTest::keyClick(QApplication::focusWidget(), step.key);
            QCOMPARE(f.combo->Text(), QString::fromUtf8(step.text));
        }
        QCOMPARE(f.events, QStringList(std::size(steps), QStringLiteral("Click")));
        QTest::keyClicks(QApplication::focusWidget(), "003");
        QCOMPARE(f.combo->Text(), QString::fromUtf8("003-仓库"));
        QCOMPARE(f.combo->ListIndex(), 2);
        // A plain Up would go from row 2 to row 1; with Ctrl the index has to stay 2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(f.combo->ListIndex(), 2);
        QVERIFY(f.face()->hasFocus());
        QVERIFY(!f.combo->listControl()->view()->isVisible());
    }

    // With the edit box shown, the text part takes the focus and only the
    // button part drops the list; a choice raises Change, then Click.
    void editableList()
    {
        Fixture f(true);
        const int w = f.face()->width();
        const int y = f.face()->height() / 2;
        // The button part is at the right end of the face: 25 pixels from the edge is still text,
        // 8 pixels from it is the button.
        QTest::mouseClick(f.face(), Qt::LeftButton, {}, QPoint(w - 25, y));
        QVERIFY(f.events.isEmpty());
        QTRY_VERIFY(f.combo->editBox()->hasFocus());
        QTest::mouseClick(f.face(), Qt::LeftButton, {}, QPoint(w - 8, y));
        QCOMPARE(f.events, QStringList {"Expand"});
        f.pickInList(0);
        QCOMPARE(f.events, (QStringList {"Expand", "Change", "Click"}));
        QCOMPARE(f.combo->Text(), QString::fromUtf8("001-总部"));
        QTRY_VERIFY(f.combo->editBox()->hasFocus());

        f.events.clear();
        QTest::keyClicks(f.combo->editBox(), "9");
        QCOMPARE(f.events, QStringList {"Change"});
    }

    void listIndexChooses()
    {
        Fixture f(false);
        f.combo->setListIndex(1);
        QCOMPARE(f.events, QStringList {"Click"});
        QCOMPARE(f.combo->Text(), QString::fromUtf8("002-印刷厂"));
        QTRY_VERIFY(f.combo->face()->hasFocus());
        // An index the list does not have is ignored.
        f.combo->setListIndex(5);
        f.combo->setListIndex(-2);
        QCOMPARE(f.combo->ListIndex(), 1);
        QCOMPARE(f.events.size(), 1);

        Fixture g(true);
        g.combo->setListIndex(2);
        QCOMPARE(g.events, (QStringList {"Change", "Click"}));
        QCOMPARE(g.combo->editBox()->text(), QString::fromUtf8("003-仓库"));
    }

    void textAndClear()
    {
        Fixture f(true);
        f.combo->setText(QStringLiteral("手工输入"));
        QCOMPARE(f.combo->Text(), QStringLiteral("手工输入"));
        QCOMPARE(f.combo->label()->text(), QStringLiteral("手工输入"));
        QCOMPARE(f.combo->ListIndex(), -1);
        QCOMPARE(f.events, QStringList {"Change"});
        // A text equal to an entry selects that entry, here row 1, while the text before it
        // matched none and gave -1.
        f.combo->setText(QString::fromUtf8("002-印刷厂"));
        QCOMPARE(f.combo->ListIndex(), 1);

        f.events.clear();
        f.combo->Clear();
        QCOMPARE(f.events, QStringList {"Change"});
        QCOMPARE(f.combo->ListCount(), 0);
        QCOMPARE(f.combo->Text(), QString());
        QCOMPARE(f.combo->label()->text(), QString());

        // The login window's lists: Clear raises nothing.
        Fixture g(false);
        g.combo->setListIndex(0);
        g.events.clear();
        g.combo->Clear();
        QVERIFY(g.events.isEmpty());
        QCOMPARE(g.combo->Text(), QString());
    }

    void codeTags()
    {
        Fixture f(false);
        f.combo->Clear();
        // An index of -1 appends and 0 inserts at the head, so the list ends as 2024, 2025, 2026.
        // The tag goes with its item: 2026 is found at row 2, and 2025 at row 1.
        f.combo->AddItem(QStringLiteral("2025年"), -1, QStringLiteral("2025"));
        f.combo->AddItem(QStringLiteral("2026年"), -1, QStringLiteral("2026"));
        f.combo->AddItem(QStringLiteral("2024年"), 0, QStringLiteral("2024"));
        QCOMPARE(f.combo->List(0), QStringLiteral("2024年"));
        QCOMPARE(f.combo->FindTag(QStringLiteral("2026")), 2);
        f.combo->setListIndex(f.combo->FindTag(QStringLiteral("2025")));
        QCOMPARE(f.combo->Text(), QStringLiteral("2025年"));
        QCOMPARE(f.combo->ItemTag(f.combo->ListIndex()), QStringLiteral("2025"));
        // Row 1 is the chosen one, so removing it leaves nothing chosen. Row 9 does not exist and
        // the call returns false.
        QVERIFY(f.combo->RemoveItem(1));
        QCOMPARE(f.combo->ListIndex(), -1);
        QVERIFY(!f.combo->RemoveItem(9));
    }

    void geometry()
    {
        Fixture f;
        // The minimum is lifted first, so that the narrow width reaches the combo's own limit. 200
        // / 15 is 13 in whole pixels, and the combo widens it to 390 / 15 = 26. The height follows
        // the inner list control, whether 50 or 10 is asked for.
        f.combo->setMinimumWidth(0);
        f.combo->resize(200 / 15, 50);
        QCOMPARE(f.combo->width(), 26);   // 390 twips at least
        QCOMPARE(f.combo->height(), f.combo->listControl()->sizeHint().height());
        f.combo->resize(150, 10);
        QCOMPARE(f.combo->height(), f.combo->listControl()->sizeHint().height());
        // A wider dropped list lasts until the next resize.
        f.combo->SetCboWidth(4500);
        // 4500 twips / 15 = 300 pixels.
        QCOMPARE(f.combo->listControl()->view()->minimumWidth(), 300);
        f.combo->resize(160, 10);
        QCOMPARE(f.combo->listControl()->view()->minimumWidth(), 0);
    }
};

QTEST_MAIN(TestFCombo)
#include "tst_fcombo.moc"
