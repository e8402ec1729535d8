#pragma once

// Keys pressed as the keyboard presses them: each key goes to the widget that holds the focus
// (QApplication::focusWidget()) and the control that holds it after is noted by its name. For
// the tests that walk a window's Tab order and Enter rules by pressing the keys, rather than by
// reading the focus chain.
//
//   dialog.activateWindow();
//   const KeyRound r = keyRound();          // Tab once round, then Shift+Tab once round
//   QCOMPARE(r.tab, expectedNames);         // from the control that had the focus
//   const EnterStep e = enterStep(*box);    // Enter in a box, beside Tab from it

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QRadioButton>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>

namespace qorv::test {

// Lets a moved focus and what it posted take effect.
inline void settleFocus()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The object name of a control that takes the focus (a box whose field takes it for its whole by
// the box's name); where it has none, its class with its caption, or with its place among the
// window's controls of its class.
inline QString controlName(QWidget* w)
{
    if (!w)
        return QStringLiteral("none");
    QWidget* owner = w->parentWidget();
    const QString name = owner && owner->focusProxy() == w ? owner->objectName() : w->objectName();
    if (!name.isEmpty())
        return name;
    QString kind = QString::fromLatin1(w->metaObject()->className());
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty())
        kind += QLatin1Char('(') + b->text() + QLatin1Char(')');
    QList<QWidget*> same;
    for (QWidget* c : w->window()->findChildren<QWidget*>())
        if (c->metaObject() == w->metaObject())
            same << c;
    return kind + QLatin1Char('#') + QString::number(same.indexOf(w));
}

// The name of the control that holds the focus ("none").
inline QString focusName() { return controlName(QApplication::focusWidget()); }

// Presses `key` on the control that holds the focus; the name of the control that holds it after.
inline QString press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* f = QApplication::focusWidget())
        QTest::keyClick(f, key, modifiers);
    settleFocus();
    return focusName();
}

// The controls that hold the focus while Tab (`back`: Shift+Tab) is pressed again and again: the
// focused one first, then each one the focus moves to, until it comes back to the first, is
// lost, `stop` says so of a control, stays where it is for eight presses (a date box takes a few
// to move through its day, month and year), or after `limit` presses.
inline QStringList tabRun(bool back, const std::function<bool(const QString&)>& stop = {}, int limit = 150)
{
    QStringList held {focusName()};
    for (int pressed = 0, still = 0; pressed < limit && still < 8; ++pressed) {
        const QString now = press(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        if (now == held.last() && now != held.first()) {
            ++still;
            continue;
        }
        still = 0;
        held << now;
        if (now == held.first() || now == QLatin1String("none") || (stop && stop(now)))
            break;
    }
    return held;
}

// The controls that hold the focus after each of `presses` presses of `key` on the control that
// holds it, by the widgets themselves (a window whose controls bear no names).
inline QList<QWidget*> focusSteps(Qt::Key key, int presses, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QList<QWidget*> held;
    for (int k = 0; k < presses; ++k) {
        if (QWidget* f = QApplication::focusWidget())
            QTest::keyClick(f, key, modifiers);
        settleFocus();
        held << QApplication::focusWidget();
    }
    return held;
}

// Tab's round and Shift+Tab's round from the control that holds the focus, each starting and,
// where it closes, ending there.
struct KeyRound
{
    QStringList tab, back;
    // The round closes and Shift+Tab runs it backwards.
    bool closes() const
    {
        return tab.size() > 1 && tab.last() == tab.first() && back == QStringList(tab.crbegin(), tab.crend());
    }
};

inline KeyRound keyRound()
{
    KeyRound r;
    r.tab = tabRun(false);
    r.back = tabRun(true);
    return r;
}

// The first control that appears twice in `stops` before the last of them (empty: none).
inline QString visitedTwice(const QStringList& stops)
{
    QSet<QString> seen;
    for (qsizetype i = 0; i + 1 < stops.size(); ++i) {
        if (seen.contains(stops.at(i)))
            return stops.at(i);
        seen.insert(stops.at(i));
    }
    return {};
}

// The round `tab` (its last the first again) begun at `first` instead, still closing there; as
// it stands where `first` is not in it.
inline QStringList roundFrom(const QStringList& tab, const QString& first)
{
    const QStringList round = tab.mid(0, tab.size() - 1);
    const qsizetype at = round.indexOf(first);
    if (at < 0 || tab.size() < 2 || tab.last() != tab.first())
        return tab;
    QStringList from = round.mid(at) + round.mid(0, at);
    from << first;
    return from;
}

// The controls of `names` that Tab stops at: of an exclusive group of option buttons only the
// chosen one, as the keyboard reaches the group by it (the arrow keys move within).
inline QStringList tabStops(QWidget& window, const QStringList& names)
{
    QStringList stops;
    for (const QString& name : names) {
        auto* option = window.findChild<QRadioButton*>(name);
        if (!option || option->isChecked() || !option->autoExclusive())
            stops << name;
    }
    return stops;
}

// Enter pressed in `control`, beside Tab pressed in it: where each took the focus.
struct EnterStep
{
    QString from, byEnter, byTab;
    bool moves() const { return byEnter == byTab && byEnter != from; }
    bool stays() const { return byEnter == from; }
};

inline EnterStep enterStep(QWidget& control)
{
    EnterStep s;
    control.setFocus();
    settleFocus();
    s.from = focusName();
    s.byTab = press(Qt::Key_Tab);
    control.setFocus();
    settleFocus();
    s.byEnter = press(Qt::Key_Return);
    return s;
}

}   // namespace qorv::test
