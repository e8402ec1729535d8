#pragma once

// The tooltip each key of a toolbar shows when the mouse rests on it, by caption ("" for none),
// as the clerk meets it: the help event sent to the key's button, the tip read back from the
// screen. A key whose tip does not hide reads as the entry "a tip" "that never hides".

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMap>
#include <QString>
#include <QTest>
#include <QToolBar>
#include <QToolTip>

namespace qorv::test {

inline QMap<QString, QString> shownTips(QToolBar& bar)
{
    QMap<QString, QString> tips;
    for (QAction* a : bar.actions()) {
        QWidget* button = bar.widgetForAction(a);
        if (a->isSeparator() || a->objectName().isEmpty() || !a->isVisible() || !button)
            continue;
        // The tip of the key before gone first (it hides on a timer).
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return {{QStringLiteral("a tip"), QStringLiteral("that never hides")}};
        const QPoint at = button->rect().center();
        QHelpEvent e(QEvent::ToolTip, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &e);
        tips.insert(a->text(), QToolTip::isVisible() ? QToolTip::text() : QString());
        QToolTip::hideText();
    }
    return tips;
}

}   // namespace qorv::test
