/*
 * Checks the rows and columns of keys that addOkCancelRow, okCancelKeys, addKeyRow and namedKeys
 * make for a window. A test builds a window with its layout, lets the helper make the keys, then
 * shows the window and waits until it is exposed, because the geometry it compares is set by the
 * layout. After that it reads captions, order and places, or clicks a key and looks at the result
 * and the visibility. A function ending in _data fills the table whose columns its namesake
 * fetches by name.
 */
#include <QtTest>

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/controls/dialog_keys.h"
#include "tests/support/key_rows.h"

#include <memory>

using namespace qorv;

// The data tables hold their values by metatype, so the two option types are declared here,
// outside the class and ahead of their use in addColumn and QFETCH.
Q_DECLARE_METATYPE(qorv::KeysAt)
Q_DECLARE_METATYPE(qorv::KeyRowOptions)

class TestDialogKeys : public QObject
{
    Q_OBJECT

    // A box of `window` in `layout`, for the keys to stand under or beside.
    static QLineEdit* boxIn(QWidget& window, QBoxLayout& layout)
    {
        auto* box = new QLineEdit(&window);
        layout.addWidget(box);
        return box;
    }

private slots:
    // Each key ends the dialog with its own result; the dialog had none before.
    void eachKeyEndsTheDialog_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("result");
        QTest::newRow("确定 accepts") << true << int(QDialog::Accepted);
        QTest::newRow("取消 rejects") << false << int(QDialog::Rejected);
    }
    void eachKeyEndsTheDialog()
    {
        QFETCH(bool, ok);
        QFETCH(int, result);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        const OkCancelKeys keys = addOkCancelRow(dialog, *layout);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A new QDialog already has the result 0, which equals Rejected. Without the -1 the result
        // check for 取消 would pass even if the click had set nothing.
        dialog.setResult(-1);
        (ok ? keys.ok : keys.cancel)->click();
        QCOMPARE(dialog.result(), result);
        QVERIFY(!dialog.isVisible());
    }

    // The keys stand under what the dialog placed before, 确定 left of 取消 at the row's right end,
    // with the system's captions and mnemonics.
    void keysSitAtTheFootOnTheRight()
    {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        QLineEdit* box = boxIn(dialog, *layout);
        const OkCancelKeys keys = addOkCancelRow(dialog, *layout);
        // At 400 pixels the row is wider than the two keys need, so the stretch before them shows:
        // the middle is 200, and 确定 must begin to the right of it.
        dialog.resize(400, 120);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(keys.ok->text(), QStringLiteral("确定(&O)"));
        QCOMPARE(keys.cancel->text(), QStringLiteral("取消(&C)"));
        // The keys are children of the dialog, as the box is, so the geometries compared below
        // share one origin.
        QCOMPARE(keys.ok->parentWidget(), &dialog);
        QVERIFY(keys.ok->geometry().top() > box->geometry().bottom());
        QVERIFY(keys.ok->geometry().right() < keys.cancel->geometry().left());
        QVERIFY(keys.ok->geometry().left() > dialog.width() / 2);
    }

    // A dialog's own row: keys Enter never presses, a key the dialog connects itself, which then
    // leaves the dialog open; the keys stay in their row at its right end.
    void optionsChangeOnlyWhatTheySay_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("okAccepts");
        QTest::addColumn<bool>("cancelRejects");
        QTest::newRow("plain keys") << true << true << true;
        QTest::newRow("确定 connected by the dialog") << true << false << true;
        QTest::newRow("取消 connected by the dialog") << false << true << false;
        QTest::newRow("both connected by the dialog") << true << false << false;
    }
    void optionsChangeOnlyWhatTheySay()
    {
        QFETCH(bool, plain);
        QFETCH(bool, okAccepts);
        QFETCH(bool, cancelRejects);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        const OkCancelKeys keys = addOkCancelRow(
            dialog, *layout, {.plainKeys = plain, .okAccepts = okAccepts, .cancelRejects = cancelRejects});
        dialog.resize(400, 120);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(keys.ok->text(), QStringLiteral("确定(&O)"));
        QCOMPARE(keys.cancel->text(), QStringLiteral("取消(&C)"));
        // In a QDialog a push button is autoDefault unless told otherwise, and Enter presses such
        // a button while it has the focus. Plain keys have this turned off.
        QCOMPARE(keys.ok->autoDefault(), !plain);
        QCOMPARE(keys.cancel->autoDefault(), !plain);
        QCOMPARE(layout->indexOf(keys.row), 0);
        QVERIFY(keys.ok->geometry().right() < keys.cancel->geometry().left());
        QVERIFY(keys.ok->geometry().left() > dialog.width() / 2);

        for (const bool ok : {true, false}) {
            // The -1 is set anew for each key, so that one key's result cannot pass for the
            // other's. Where the dialog connects 确定 itself, that click must leave -1 and an open
            // dialog, while 取消 still gives 0 and hides it.
            dialog.setResult(-1);
            (ok ? keys.ok : keys.cancel)->click();
            const bool ends = ok ? okAccepts : cancelRejects;
            QCOMPARE(dialog.result(), ends ? int(ok ? QDialog::Accepted : QDialog::Rejected) : -1);
            QCOMPARE(dialog.isVisible(), !ends);
            // An ended dialog is hidden, so it is shown again before the next key's visibility is
            // checked.
            if (ends) {
                dialog.show();
                QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            }
        }
    }

    // Where the keys stand: the stretch before them (the row's right end), after them (its left
    // end) or none (the keys share the row's width); in a dialog, and in a window that is no
    // dialog, where Enter presses no key of its own accord.
    void keysStandWhereTheRowSays_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<KeysAt>("at");
        // The expected row is written as test::keyRow reports it: the captions in their order, "~"
        // where the stretch stands, and "plain" after a key that is not autoDefault. Push buttons
        // outside a dialog are not autoDefault from the start, hence "plain" in the window rows
        // though no option asks for it.
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<bool>("okInTheRightHalf");
        QTest::addColumn<bool>("cancelInTheRightHalf");
        QTest::newRow("dialog, right") << true << KeysAt::End << QStringList {"~", "确定(&O)", "取消(&C)", "foot"}
                                       << true << true;
        QTest::newRow("dialog, left") << true << KeysAt::Start << QStringList {"确定(&O)", "取消(&C)", "~", "foot"}
                                      << false << false;
        // Without a stretch the keys split the 400 pixels between them: 确定 begins left of the
        // middle and 取消 ends right of it.
        QTest::newRow("dialog, across") << true << KeysAt::Across << QStringList {"确定(&O)", "取消(&C)", "foot"}
                                        << false << true;
        QTest::newRow("window, right") << false << KeysAt::End
                                       << QStringList {"~", "确定(&O) plain", "取消(&C) plain", "foot"} << true << true;
        QTest::newRow("window, left") << false << KeysAt::Start
                                      << QStringList {"确定(&O) plain", "取消(&C) plain", "~", "foot"} << false
                                      << false;
        QTest::newRow("window, across") << false << KeysAt::Across
                                        << QStringList {"确定(&O) plain", "取消(&C) plain", "foot"} << false << true;
    }
    void keysStandWhereTheRowSays()
    {
        QFETCH(bool, dialog);
        QFETCH(KeysAt, at);
        QFETCH(QStringList, row);
        QFETCH(bool, okInTheRightHalf);
        QFETCH(bool, cancelInTheRightHalf);
        // Both branches become a unique_ptr to QWidget. Deleting a QDialog through it works
        // because QWidget's destructor is virtual, and the layout, the box and the keys go with
        // the window as its children.
        const std::unique_ptr<QWidget> window = dialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        QLineEdit* box = boxIn(*window, *layout);
        const OkCancelKeys keys = addOkCancelRow(*window, *layout, {.at = at});
        window->resize(400, 120);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(test::keyRow(*window, keys.ok), row);
        QCOMPARE(keys.ok->parentWidget(), window.get());
        QVERIFY(keys.ok->geometry().top() > box->geometry().bottom());
        QVERIFY(keys.ok->geometry().right() < keys.cancel->geometry().left());
        const int half = window->width() / 2;
        // The outer edges are measured, 确定's left and 取消's right, against 200. Keys at the left
        // end must give false twice, keys at the right end true twice, and keys across the row one
        // of each.
        QCOMPARE(keys.ok->geometry().left() > half, okInTheRightHalf);
        QCOMPARE(keys.cancel->geometry().right() > half, cancelInTheRightHalf);
    }

    // Keys in a column beside the dialog's box, 确定 over 取消: at the column's head (the stretch
    // after them) or its foot (the stretch before); they still end the dialog.
    void keysInAColumn_data()
    {
        QTest::addColumn<KeysAt>("at");
        QTest::addColumn<QStringList>("column");
        QTest::addColumn<bool>("inTheLowerHalf");
        QTest::newRow("head") << KeysAt::Start << QStringList {"确定(&O)", "取消(&C)", "~", "foot"} << false;
        QTest::newRow("foot") << KeysAt::End << QStringList {"~", "确定(&O)", "取消(&C)", "foot"} << true;
    }
    void keysInAColumn()
    {
        QFETCH(KeysAt, at);
        QFETCH(QStringList, column);
        QFETCH(bool, inTheLowerHalf);
        QDialog dialog;
        auto* layout = new QHBoxLayout(&dialog);
        QLineEdit* box = boxIn(dialog, *layout);
        const OkCancelKeys keys = addOkCancelRow(dialog, *layout, {.at = at, .column = true});
        dialog.resize(300, 300);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(test::keyRow(dialog, keys.ok), column);
        QVERIFY(keys.ok->geometry().left() > box->geometry().right());
        QCOMPARE(keys.ok->geometry().left(), keys.cancel->geometry().left());
        QVERIFY(keys.ok->geometry().bottom() < keys.cancel->geometry().top());
        // The middle is 150. Checking the top of the upper key and the bottom of the lower one
        // covers the pair: at the foot even 确定's top lies below the middle, at the head even 取消's
        // bottom does not.
        const int half = dialog.height() / 2;
        QCOMPARE(keys.ok->geometry().top() > half, inTheLowerHalf);
        QCOMPARE(keys.cancel->geometry().bottom() > half, inTheLowerHalf);
        dialog.setResult(-1);
        keys.cancel->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // In a window that is no dialog a key that would end a dialog closes the window; a key the
    // window connects itself leaves it open.
    void aWindowsKeysCloseIt_data()
    {
        QTest::addColumn<bool>("okAccepts");
        QTest::addColumn<bool>("cancelRejects");
        QTest::newRow("both end it") << true << true;
        QTest::newRow("确定 connected by the window") << false << true;
        QTest::newRow("both connected by the window") << false << false;
    }
    void aWindowsKeysCloseIt()
    {
        QFETCH(bool, okAccepts);
        QFETCH(bool, cancelRejects);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        const OkCancelKeys keys =
            addOkCancelRow(window, *layout, {.okAccepts = okAccepts, .cancelRejects = cancelRejects});
        for (const bool ok : {true, false}) {
            // A closed window is only hidden, as it is not set to delete itself on closing, so it
            // can be shown again for the second key. With 确定 connected by the window, the first
            // click leaves it visible and the second, on 取消, closes it.
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            (ok ? keys.ok : keys.cancel)->click();
            QCOMPARE(window.isVisible(), !(ok ? okAccepts : cancelRejects));
        }
    }

    // A row of other keys: their captions, object names and order (the Tab order too), where the
    // row puts them, keys Enter never presses, keys that never take the focus and their fixed width;
    // no key ends the window, the window connects each.
    void aRowOfOtherKeys_data()
    {
        QTest::addColumn<KeyRowOptions>("options");
        QTest::addColumn<QStringList>("row");
        // The captions hold Chinese and are decoded as UTF-8; the object names are ASCII, for
        // which Latin-1 is enough.
        const auto key = [](const char* caption, const char* name = "") {
            return NamedKey {QString::fromUtf8(caption), QString::fromLatin1(name)};
        };
        QTest::newRow("plain keys at the left")
            << KeyRowOptions {.keys = {key("保存", "Command1"), key("删行", "Command2")},
                              .plainKeys = true,
                              .at = KeysAt::Start}
            << QStringList {"保存 Command1 plain", "删行 Command2 plain", "~", "foot"};
        // No place is given here, and the stretch is still expected before the key: the right end
        // is the default.
        QTest::newRow("one key at the right")
            << KeyRowOptions {.keys = {key("次序保存", "Command1")}} << QStringList {"~", "次序保存 Command1", "foot"};
        QTest::newRow("three keys across")
            << KeyRowOptions {.keys = {key("查询"), key("全清"), key("删行")}, .at = KeysAt::Across}
            << QStringList {"查询", "全清", "删行", "foot"};
        // Designated initializers must follow the order in which the members are declared, so a
        // new option in such a list has to go in its declared place. These keys are not plain:
        // taking no focus is a separate option.
        QTest::newRow("a column that takes no focus") << KeyRowOptions {.keys = {key("增行"), key("删行")},
                                                                        .noFocus = true,
                                                                        .width = 57,
                                                                        .at = KeysAt::Start,
                                                                        .column = true}
                                                      << QStringList {"增行", "删行", "~", "foot"};
    }
    void aRowOfOtherKeys()
    {
        QFETCH(KeyRowOptions, options);
        QFETCH(QStringList, row);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        QLineEdit* box = boxIn(dialog, *layout);
        const KeyRow keys = addKeyRow(dialog, *layout, options);
        QCOMPARE(keys.keys.size(), options.keys.size());
        dialog.resize(400, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(test::keyRow(dialog, keys.keys.first()), row);
        // The box is item 0 of the layout, so the row added after it is item 1.
        QCOMPARE(layout->indexOf(keys.row), 1);
        for (int i = 0; i < keys.keys.size(); ++i) {
            QPushButton* b = keys.keys.at(i);
            QCOMPARE(b->parentWidget(), &dialog);
            QCOMPARE(b->focusPolicy(), options.noFocus ? Qt::NoFocus : Qt::StrongFocus);
            // An equal minimum and maximum make a fixed width. It is checked just for the data row
            // that asks for one, 57.
            if (options.width > 0) {
                QCOMPARE(b->minimumWidth(), options.width);
                QCOMPARE(b->maximumWidth(), options.width);
            }
            // The focus chain links widgets whatever their focus policy, so the order is checked
            // even for keys that take no focus.
            if (i > 0)
                QCOMPARE(keys.keys.at(i - 1)->nextInFocusChain(), b);
            dialog.setResult(-1);
            b->click();
            QCOMPARE(dialog.result(), -1);
            QVERIFY(dialog.isVisible());
        }
        if (!options.noFocus) {
            keys.keys.first()->setFocus();
            QTest::keyClick(keys.keys.first(), Qt::Key_Tab);
            // With two or more keys Tab goes from the first to the second. With one key it goes
            // round to the box, the dialog's other widget that takes the focus. The cast is needed
            // because neither QPushButton* nor QLineEdit* converts to the other.
            QWidget* next = keys.keys.size() > 1 ? static_cast<QWidget*>(keys.keys.at(1)) : box;
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // Keys the window lays out itself come in the options' order, in no row, and Enter presses
    // none of them where the options say so.
    void keysMadeForTheWindowsOwnLayout()
    {
        QDialog dialog;
        auto* grid = new QGridLayout(&dialog);
        // namedKeys makes the keys as children of the dialog, so findChild finds them by object
        // name, but puts them in no layout. Until the grid takes them, keyRow has no row to report
        // and answers with a text saying so.
        const QList<QPushButton*> keys = namedKeys(dialog,
                                                   {.keys = {{QStringLiteral("查询"), QStringLiteral("Command4")},
                                                             {QStringLiteral("退出"), QStringLiteral("Command3")}},
                                                    .plainKeys = true});
        QCOMPARE(keys.size(), 2);
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("Command4")), keys.at(0));
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("Command3")), keys.at(1));
        QCOMPARE(keys.at(0)->text(), QStringLiteral("查询"));
        QCOMPARE(test::keyRow(dialog, keys.at(0)), QStringList {QStringLiteral("no row holds the key")});
        for (QPushButton* b : keys)
            QVERIFY(!b->autoDefault());
        // The cells are the reverse of the options' order: the first key goes to column 1, the
        // second to column 0. The last check thus shows that the window's grid decides the places,
        // not the order of making.
        grid->addWidget(keys.at(0), 0, 1);
        grid->addWidget(keys.at(1), 0, 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(keys.at(1)->geometry().right() < keys.at(0)->geometry().left());
    }

    // A row made apart, with its own captions and object names, holds both keys and stands where
    // the dialog puts it, a grid's cell.
    void rowMadeApartStandsInAGridCell()
    {
        QDialog dialog;
        auto* grid = new QGridLayout(&dialog);
        auto* box = new QLineEdit(&dialog);
        grid->addWidget(box, 0, 0);
        // Unlike addOkCancelRow, okCancelKeys is given no layout: the row comes back on its own,
        // already holding both keys, and the caller has to place it.
        const OkCancelKeys keys = okCancelKeys(dialog,
                                               {.okCaption = QStringLiteral("确定"),
                                                .cancelCaption = QStringLiteral("取消"),
                                                .okName = QStringLiteral("Command1"),
                                                .cancelName = QStringLiteral("Command2")});
        QCOMPARE(keys.ok->text(), QStringLiteral("确定"));
        QCOMPARE(keys.cancel->text(), QStringLiteral("取消"));
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("Command1")), keys.ok);
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("Command2")), keys.cancel);
        QVERIFY(keys.row->indexOf(keys.ok) >= 0);
        QVERIFY(keys.row->indexOf(keys.cancel) >= 0);
        // The grid takes the row over as a child layout here, and from then on sets the keys'
        // geometry in the cell below the box.
        grid->addLayout(keys.row, 1, 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(keys.ok->geometry().top() > box->geometry().bottom());
        dialog.setResult(-1);
        keys.ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

// The macro supplies main() with a QApplication. The test class is declared in a .cpp file, so the
// moc output has to be included after it for its Q_OBJECT code to be built.
QTEST_MAIN(TestDialogKeys)
#include "tst_dialog_keys.moc"
