// The keyboard's order of a window's controls, each ordered whole: Tab and Shift+Tab run through
// the controls as given, an editable combo made after the others among them.

#include "common/forms/controls/tab_order.h"
#include "tests/support/key_presses.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

using namespace qorv;

class TstTabOrder : public QObject
{
    Q_OBJECT

private slots:
    void tabAndShiftTabRunTheGivenOrder()
    {
        QDialog window;
        auto* a = new QLineEdit(&window);
        auto* b = new QLineEdit(&window);
        auto* combo = new QComboBox(&window);
        auto* c = new QLineEdit(&window);
        a->setObjectName("a");
        b->setObjectName("b");
        combo->setObjectName("combo");
        c->setObjectName("c");
        // The combo's field is made last, at the end of the focus chain.
        combo->setEditable(true);
        setTabOrderWhole({c, combo, a, b});
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto run = [&](Qt::KeyboardModifiers mods) {
            c->setFocus();
            QStringList seen;
            for (QWidget* w : test::focusSteps(Qt::Key_Tab, 4, mods))
                seen << w->objectName();
            return seen;
        };
        QCOMPARE(run(Qt::NoModifier), (QStringList {"combo", "a", "b", "c"}));
        QCOMPARE(run(Qt::ShiftModifier), (QStringList {"b", "a", "combo", "c"}));
    }
};

QTEST_MAIN(TstTabOrder)
#include "tst_tab_order.moc"
