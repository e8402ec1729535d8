#pragma once

// A tab page of a row of two as the user meets it: what stands at the row's left with its
// stretch, and the keys of the column at its right, top down (none when the page's layout is no
// such row); the widgets of the page that Tab reaches, in order, from one of them; and its keys
// pressed as the user presses them.

#include "platform/dialogs/dialog_test.h"

#include <QBoxLayout>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>

namespace qorv::test {

struct TabPage
{
    QWidget* left = nullptr;
    int leftStretch = 0;
    QList<QPushButton*> keys;
};

inline TabPage tabPage(const QWidget& page)
{
    TabPage seen;
    auto* row = qobject_cast<QHBoxLayout*>(page.layout());
    if (row == nullptr || row->count() != 2 || row->itemAt(1)->layout() == nullptr)
        return seen;
    seen.left = row->itemAt(0)->widget();
    seen.leftStretch = row->stretch(0);
    QLayout* column = row->itemAt(1)->layout();
    if (qobject_cast<QVBoxLayout*>(column) == nullptr)
        return seen;
    for (int i = 0; i < column->count(); ++i)
        if (auto* b = qobject_cast<QPushButton*>(column->itemAt(i)->widget()))
            seen.keys << b;
    return seen;
}

inline QList<QWidget*> tabOrder(const QWidget& page, QWidget* from)
{
    QList<QWidget*> order {from};
    for (QWidget* f = from->nextInFocusChain(); f != from; f = f->nextInFocusChain())
        if (page.isAncestorOf(f) && (f->focusPolicy() & Qt::TabFocus))
            order << f;
    return order;
}

// `key` pressed `times` times: after each press, what `chosen` counts and the key's caption, as
// "2 全消".
inline QStringList pressedTimes(QPushButton& key, int times, const std::function<int()>& chosen)
{
    QStringList seen;
    for (int i = 0; i < times; ++i) {
        QTest::mouseClick(&key, Qt::LeftButton);
        seen << QString::number(chosen()) + QLatin1Char(' ') + key.text();
    }
    return seen;
}

// `key` pressed, the message box containing `message` expected: empty when it came, else what
// the script met instead.
inline QString pressedAnswered(QPushButton& key, const QString& message)
{
    TestDialogScript script;
    script.message(message);
    QTest::mouseClick(&key, Qt::LeftButton);
    return script.finished() ? QString() : script.report();
}

}   // namespace qorv::test
