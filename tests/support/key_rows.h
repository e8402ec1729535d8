#pragma once

// The row that holds a window's keys (a dialog's or another window's), read from the window's
// layouts as the user meets it: its items in order, a button as "caption objectName" (the name
// left out when it has none) with " plain" when Enter never presses it, another widget by its
// class and text, the stretch as "~"; the last entry is "foot" when the row is the last item of
// the layout that holds it, else "inside". Keys made in a frame of the window are looked for in
// the frame's layouts.

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace qorv::test {

namespace detail {

inline QBoxLayout* rowHolding(QLayout* layout, const QWidget* key)
{
    if (layout == nullptr)
        return nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box != nullptr && box->indexOf(key) >= 0)
        return box;
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout* found = rowHolding(layout->itemAt(i)->layout(), key))
            return found;
    return nullptr;
}

}   // namespace detail

inline QStringList keyRow(const QWidget& dialog, const QWidget* key)
{
    QBoxLayout* row = detail::rowHolding(dialog.layout(), key);
    if (row == nullptr && key->parentWidget() != nullptr)   // keys made in a frame of the window
        row = detail::rowHolding(key->parentWidget()->layout(), key);
    if (row == nullptr)
        return {QStringLiteral("no row holds the key")};
    QStringList out;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* item = row->itemAt(i);
        if (auto* b = qobject_cast<QPushButton*>(item->widget()))
            out << b->text() + (b->objectName().isEmpty() ? QString() : QLatin1Char(' ') + b->objectName())
                    + (b->autoDefault() ? QString() : QStringLiteral(" plain"));
        else if (auto* a = qobject_cast<QAbstractButton*>(item->widget()))
            out << QString::fromLatin1(a->metaObject()->className()) + QLatin1Char(' ') + a->text();
        else if (item->widget() != nullptr)
            out << QString::fromLatin1(item->widget()->metaObject()->className());
        else if (item->spacerItem() != nullptr)
            out << QStringLiteral("~");
    }
    auto* holder = qobject_cast<QLayout*>(row->parent());
    out << ((holder != nullptr && holder->indexOf(row) == holder->count() - 1) ? QStringLiteral("foot")
                                                                               : QStringLiteral("inside"));
    return out;
}

}   // namespace qorv::test
