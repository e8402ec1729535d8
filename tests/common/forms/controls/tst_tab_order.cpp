// The keyboard's order of a window's controls, each ordered whole: Tab and Shift+Tab run through
// the controls as given, an editable combo made after the others among them.

#include "common/forms/controls/tab_order.h"
#include "tests/support/key_presses.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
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

    // Controls ordered as they stand: area by area, each row by row (tops within the span make a
    // row), left to right; a control placed on the window over a frame goes with that frame.
    void screenOrderGoesAreaByAreaRowByRow()
    {
        QDialog window;
        window.resize(500, 400);
        auto* top = new QGroupBox(&window);
        top->setGeometry(0, 0, 400, 100);
        auto* below = new QGroupBox(&window);
        below->setGeometry(0, 120, 400, 100);
        const auto edit = [](QWidget* parent, const char* name, int x, int y) {
            auto* e = new QLineEdit(parent);
            e->setObjectName(name);
            e->setGeometry(x, y, 80, 20);
            return e;
        };
        QLineEdit* x = edit(top, "x", 200, 10);
        QLineEdit* y = edit(top, "y", 10, 12);
        QLineEdit* z = edit(top, "z", 10, 50);
        QLineEdit* over = edit(&window, "over", 300, 60);
        QLineEdit* w = edit(below, "w", 10, 10);
        QLineEdit* alone = edit(&window, "alone", 10, 300);
        QStringList names;
        for (QWidget* c : screenTabOrder(&window, {alone, w, over, z, x, y}, 10))
            names << c->objectName();
        QCOMPARE(names, (QStringList {"y", "x", "z", "over", "w", "alone"}));
    }
};

QTEST_MAIN(TstTabOrder)
#include "tst_tab_order.moc"
