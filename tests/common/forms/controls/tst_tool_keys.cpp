// The toolbar routines the library's windows share: the bar built from a
// table of keys, a key found by name, the shortcut that acts only while its
// key is shown and enabled, and the keys an editing window leaves alone.

#include "common/forms/controls/tool_keys.h"
#include "tests/support/shown_tips.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QShortcut>
#include <QTest>
#include <QToolBar>

using namespace qorv;

class TstToolKeys : public QObject
{
    Q_OBJECT

private slots:
    void barFollowsTheTable()
    {
        QDialog window;
        auto* bar = new QToolBar(&window);
        QStringList ran;
        addToolKeys(bar,
                    {{"dy", "打印", "点击或按Ctrl+P打印"}, {"yl", "预览"}, {}, {"fh", "退出", "点击或按Ctrl+X退出"}},
                    &window, [&ran](const QString& k) { ran << k; });
        const QList<QAction*> actions = bar->actions();
        QCOMPARE(actions.size(), 4);
        const struct
        {
            int at;
            const char* name;
            const char* caption;
            const char* toolTip;   // an action without a tip answers its caption (Qt's default)
            const char* shown;     // what the mouse resting on the key shows: a key without a tip none
        } cases[] = {{0, "dy", "打印", "点击或按Ctrl+P打印", "点击或按Ctrl+P打印"},
                     {1, "yl", "预览", "预览", ""},
                     {3, "fh", "退出", "点击或按Ctrl+X退出", "点击或按Ctrl+X退出"}};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QMap<QString, QString> shown = test::shownTips(*bar);
        for (const auto& c : cases) {
            QAction* a = actions.at(c.at);
            QCOMPARE(a->objectName(), QString::fromLatin1(c.name));
            QCOMPARE(a->text(), QString::fromUtf8(c.caption));
            QCOMPARE(a->toolTip(), QString::fromUtf8(c.toolTip));
            QCOMPARE(shown.value(a->text()), QString::fromUtf8(c.shown));
            QCOMPARE(toolKey(bar, QString::fromLatin1(c.name)), a);
        }
        // A tip a window gives the key later shows.
        toolKey(bar, QStringLiteral("yl"))->setToolTip(QStringLiteral("点击预览"));
        QCOMPARE(test::shownTips(*bar).value(QStringLiteral("预览")), QStringLiteral("点击预览"));
        QVERIFY(actions.at(2)->isSeparator());
        QCOMPARE(toolKey(bar, QStringLiteral("sh")), nullptr);
        toolKey(bar, QStringLiteral("fh"))->trigger();
        toolKey(bar, QStringLiteral("dy"))->trigger();
        QCOMPARE(ran, (QStringList {QStringLiteral("fh"), QStringLiteral("dy")}));

        // Without a routine the keys are only built.
        auto* plain = new QToolBar(&window);
        addToolKeys(plain, {{"bc", "保存"}});
        toolKey(plain, QStringLiteral("bc"))->trigger();
        QCOMPARE(ran.size(), 2);
    }

    void shortcutActsOnlyOnAShownEnabledKey()
    {
        const struct
        {
            bool visible;
            bool enabled;
            int runs;
        } cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}, {false, false, 0}};
        for (const auto& c : cases) {
            QDialog window;
            auto* bar = new QToolBar(&window);
            addToolKeys(bar, {{"fh", "退出"}});
            int runs = 0;
            addKeyShortcut(&window, QKeySequence(Qt::CTRL | Qt::Key_X), toolKey(bar, QStringLiteral("fh")),
                           [&runs] { ++runs; });
            toolKey(bar, QStringLiteral("fh"))->setVisible(c.visible);
            toolKey(bar, QStringLiteral("fh"))->setEnabled(c.enabled);
            const QList<QShortcut*> shortcuts = window.findChildren<QShortcut*>();
            QCOMPARE(shortcuts.size(), 1);
            QCOMPARE(shortcuts.first()->key(), QKeySequence(Qt::CTRL | Qt::Key_X));
            emit shortcuts.first()->activated();
            QCOMPARE(runs, c.runs);
        }
    }

    // A key hidden while the bar is shown leaves a blank of its width: the keys after it stay,
    // and so do they when it is hidden again; shown, it is back in its place. A key hidden
    // before the bar is first laid out keeps its place all the same.
    void hiddenKeyLeavesItsPlace()
    {
        for (const bool hiddenFirst : {false, true}) {
            QDialog window;
            auto* bar = new QToolBar(&window);
            addToolKeys(bar, {{"xz", "新增"}, {"zh", "增行"}, {}, {"bc", "保存"}, {"fq", "放弃"}});
            QAction* insert = toolKey(bar, QStringLiteral("zh"));
            if (hiddenFirst)
                insert->setVisible(false);
            keepPlaceWhenHidden(bar, insert);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const auto placeOf = [bar](const char* key) {
                QApplication::sendPostedEvents(bar, QEvent::LayoutRequest);
                return bar->widgetForAction(toolKey(bar, QString::fromLatin1(key)))->geometry();
            };
            const QRect save = placeOf("bc"), giveUp = placeOf("fq");
            for (const bool visible : {false, true, false, true}) {
                insert->setVisible(visible);
                QCOMPARE(placeOf("bc"), save);
                QCOMPARE(placeOf("fq"), giveUp);
                QCOMPARE(bar->widgetForAction(insert)->isVisible(), visible);
            }
            QVERIFY(placeOf("zh").right() < save.left());
        }
    }

    void editorOnlyKeys()
    {
        const struct
        {
            int key;
            const char* text;
            bool editorOnly;
        } cases[] = {{Qt::Key_Escape, "", true},
                     {Qt::Key_Apostrophe, "'", true},
                     {Qt::Key_A, "a", false},
                     {Qt::Key_Return, "\r", false}};
        for (const auto& c : cases) {
            const QKeyEvent e(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
            QCOMPARE(isEditorOnlyKey(&e), c.editorOnly);
        }
    }
};

QTEST_MAIN(TstToolKeys)
#include "tst_tool_keys.moc"
