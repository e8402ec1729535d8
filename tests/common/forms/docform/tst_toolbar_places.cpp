// The document form's toolbar keeps every key where it stands: a key a state hides leaves its
// place empty and the keys beside it stay, through the state changes that follow, whichever
// key it is (the first, one among others, the last, a form's own); shown again it is back in
// its place. A hidden key acts neither by its shortcut nor by a click on its empty place; a key
// the form does not have is not on the bar and leaves no place. The rows are the rules of the
// windows whose states hide keys, on a fresh account set and the purchase order's bill design.
// The window keeps its border at the size its bill design stores: fixed there, as wide as the
// toolbar where the design is narrower, at the size it opened at where the design stores none;
// sizable by default, only resized to the design's size.

#include <QApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "common/forms/docform/own_document_form.h"
#include "common/forms/frame/library_frame.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/library_fixture.h"
#include "tests/support/toolbar_places.h"

#include <algorithm>

using namespace qorv;
using test::keyPlaces;
using test::KeyPlaces;
using test::movedKeys;
using test::placeEmpty;
using test::settleBar;

Q_DECLARE_METATYPE(qorv::WindowBorder)

namespace {

const QString kDate = QStringLiteral("2026-05-20");

DocumentFormOptions placesOptions()
{
    DocumentFormOptions o = ownDocumentOptions(QStringLiteral("1102"), {6, 7, 0, 1});
    o.formKeys = {{QStringLiteral("own"), QStringLiteral("参照"), {}}};
    o.hiddenKeys = {QStringLiteral("sz")};
    return o;
}

// A document form whose states hide the keys `hides` once told to, as the windows' states do.
class PlacesForm : public DocumentEntryForm
{
public:
    explicit PlacesForm(LibraryFrame& frame) : DocumentEntryForm(frame, placesOptions()) { }

    QStringList hides;
    int ownRuns = 0;

    void hideNow()
    {
        for (const QString& k : hides)
            action(k)->setVisible(false);
    }
    void showAgain()
    {
        for (const QString& k : hides)
            action(k)->setVisible(true);
        hides.clear();
    }

protected:
    bool showDocument(qint64) override { return false; }
    DocumentResult saveDocument() override { return DocumentResult::refused({}); }
    DocumentResult deleteDocument(qint64) override { return DocumentResult::refused({}); }
    void runFormKey(const QString&) override { ++ownRuns; }
    void toolbarStateSet(const QString&) override
    {
        action(QStringLiteral("own"))->setEnabled(true);
        hideNow();
    }
};

WindowBorder borderOfNextForm = WindowBorder::Sizable;

DocumentFormOptions borderOptions()
{
    DocumentFormOptions o = ownDocumentOptions(QStringLiteral("1102"), {6, 7, 0, 1});
    o.border = borderOfNextForm;
    return o;
}

// A document form in the border borderOfNextForm names.
class BorderForm : public DocumentEntryForm
{
public:
    explicit BorderForm(LibraryFrame& frame) : DocumentEntryForm(frame, borderOptions()) { }

protected:
    bool showDocument(qint64) override { return false; }
    DocumentResult saveDocument() override { return DocumentResult::refused({}); }
    DocumentResult deleteDocument(qint64) override { return DocumentResult::refused({}); }
};

}   // namespace

class TstToolbarPlaces : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    std::unique_ptr<LibraryFrame> frame;

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        openAccountSetAs(QStringLiteral("DBKEYPLACES"), QStringLiteral("张三"), QStringLiteral("采购"));
        addCalendar(*conn, 2026);
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase()
    {
        frame.reset();
        closeAccountSet();
    }
    void init() { test::startFrame(frame, Library::Buyvale); }

    void hiddenKeyKeepsItsPlace_data()
    {
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("states");
        // The sales return: lines taken from a delivery note hide the insert key while the
        // return is entered.
        QTest::newRow("insert key under a note's lines")
            << QStringList {"zh"} << QStringLiteral("20") << QStringList {"30", "20"};
        // The receipt notice handled from its list: adding, deleting, the line keys, audit and
        // unaudit hidden in every state.
        QTest::newRow("notice handled from its list")
            << QStringList {"xz", "sc", "zh", "sh", "shsh", "shqs"} << QStringLiteral("10") << QStringList {"30", "10"};
        QTest::newRow("first key of the bar") << QStringList {"dy"} << QStringLiteral("10") << QStringList {"20"};
        QTest::newRow("last key of the bar") << QStringList {"fh"} << QStringLiteral("10") << QStringList {"30"};
        QTest::newRow("a form's own key") << QStringList {"own"} << QStringLiteral("20") << QStringList {"10"};
        QTest::newRow("keys side by side")
            << QStringList {"bc", "fq"} << QStringLiteral("30") << QStringList {"10", "30"};
    }
    void hiddenKeyKeepsItsPlace()
    {
        QFETCH(QStringList, hidden);
        QFETCH(QString, start);
        QFETCH(QStringList, states);
        auto f = test::openEntryForm<PlacesForm>(*frame, 1200, 600);
        QToolBar& bar = *f->toolbar();
        f->SetToolbarState(start);
        settleBar(bar);
        const KeyPlaces before = keyPlaces(bar);
        for (const QString& k : hidden)
            QVERIFY2(before.contains(k), qPrintable(k));

        f->hides = hidden;
        f->hideNow();
        settleBar(bar);
        for (const QString& state : QStringList {start} + states) {
            f->SetToolbarState(state);
            settleBar(bar);
            const KeyPlaces now = keyPlaces(bar);
            QCOMPARE(movedKeys(before, now), QStringList());
            for (const QString& k : hidden) {
                QVERIFY2(!now.contains(k), qPrintable(k));
                QVERIFY2(placeEmpty(bar, before.value(k)), qPrintable(k));
                QVERIFY2(!f->press(k), qPrintable(k));
            }
            // Every other key is still there.
            QCOMPARE(now.size() + hidden.size(), before.size());
        }
        // A click on the empty place presses nothing.
        for (const QString& k : hidden) {
            f->action(k)->setEnabled(true);
            QWidget* at = bar.childAt(before.value(k).center());
            QVERIFY2(!qobject_cast<QToolButton*>(at), qPrintable(k));
            QTest::mouseClick(&bar, Qt::LeftButton, {}, before.value(k).center());
        }
        QCOMPARE(f->ownRuns, 0);

        f->SetToolbarState(start);
        f->showAgain();
        settleBar(bar);
        QCOMPARE(keyPlaces(bar), before);
    }

    // The shortcut of a hidden key does nothing: Ctrl+X closes the window only while "fh" is
    // shown (hidden, it asks nothing and the window stays).
    void hiddenKeyTakesNoShortcut()
    {
        auto f = test::openEntryForm<PlacesForm>(*frame, 1200, 600);
        f->SetToolbarState(QStringLiteral("10"));
        f->hides = {QStringLiteral("fh")};
        f->hideNow();
        settleBar(*f->toolbar());
        QTest::keyClick(f.get(), Qt::Key_X, Qt::ControlModifier);
        QApplication::processEvents();   // the exit key closes the window once the key is done
        QVERIFY(f->isVisible());
        QWidget* button = f->toolbar()->widgetForAction(f->action(QStringLiteral("fh")));
        QVERIFY(!button->isVisible());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        f->showAgain();
        settleBar(*f->toolbar());
        {
            // The new document asks before the window goes.
            TestDialogScript script;
            script.message(QStringLiteral("单据尚未保存,是否退出?"));
            QTest::keyClick(f.get(), Qt::Key_X, Qt::ControlModifier);
            QApplication::processEvents();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(!f->isVisible());
    }

    // A key the form does not have is not on the bar: the keys close up over it, and no state
    // shows it.
    void keyTheFormLacksLeavesNoPlace()
    {
        auto f = test::openEntryForm<PlacesForm>(*frame, 1200, 600);
        QToolBar& bar = *f->toolbar();
        QAction* setup = f->action(QStringLiteral("sz"));
        QVERIFY(setup);
        QVERIFY(!bar.actions().contains(setup));
        const KeyPlaces places = keyPlaces(bar);
        QVERIFY(!places.contains(QStringLiteral("sz")));
        // 打印 and 预览 stand side by side where 设置 would stand between them.
        const QRect print = places.value(QStringLiteral("dy")), preview = places.value(QStringLiteral("yl"));
        QVERIFY(preview.left() > print.right());
        QVERIFY(preview.left() - print.right() < print.width());
        for (const char* state : {"10", "20", "30"}) {
            f->SetToolbarState(QString::fromLatin1(state));
            QVERIFY(!setup->isVisible());
            QVERIFY(!f->press(QStringLiteral("sz")));
        }
    }

    void opensInItsBorder_data()
    {
        QTest::addColumn<int>("storedWidth");   // twips; 0: the design stores no size
        QTest::addColumn<int>("storedHeight");
        QTest::addColumn<WindowBorder>("border");
        QTest::addColumn<bool>("toolbarWide");   // the expected width is the toolbar's
        QTest::addColumn<QSize>("expected");     // pixels
        QTest::newRow("fixed at the stored size") << 13200 << 9000 << WindowBorder::Fixed << false << QSize(880, 600);
        QTest::newRow("fixed, the design narrower than the toolbar")
            << 3000 << 6000 << WindowBorder::Fixed << true << QSize(0, 400);
        QTest::newRow("fixed, no stored size") << 0 << 0 << WindowBorder::Fixed << false << QSize(1000, 560);
        QTest::newRow("sizable at the stored size")
            << 13200 << 9000 << WindowBorder::Sizable << false << QSize(880, 600);
    }
    // Opened at 1000 x 560 pixels, then asked for 1100 x 660: only a sizable window follows.
    void opensInItsBorder()
    {
        QFETCH(int, storedWidth);
        QFETCH(int, storedHeight);
        QFETCH(WindowBorder, border);
        QFETCH(bool, toolbarWide);
        QFETCH(QSize, expected);
        const auto restore = qScopeGuard([this] {
            conn->exec("UPDATE xt_BillDesign SET FormWidth = 13200, FormHeight = 9000 WHERE BillCode = '1102'");
        });
        conn->exec("UPDATE xt_BillDesign SET FormWidth = ?, FormHeight = ? WHERE BillCode = '1102'",
                   {storedWidth, storedHeight});
        borderOfNextForm = border;
        auto f = test::openEntryForm<BorderForm>(*frame, 1000, 560);
        if (toolbarWide) {
            const int needed = f->findChild<QToolBar*>()->sizeHint().width();
            expected.setWidth(std::min(needed, f->screen()->availableGeometry().width()));
        }
        QCOMPARE(f->size(), expected);
        const bool fixed = border == WindowBorder::Fixed;
        QCOMPARE(f->minimumSize() == f->maximumSize(), fixed);
        f->resize(1100, 660);
        QCOMPARE(f->size(), fixed ? expected : QSize(1100, 660));
    }
};

QTEST_MAIN(TstToolbarPlaces)
#include "tst_toolbar_places.moc"
