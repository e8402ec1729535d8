// What the tests of the tool programs' windows look at: a control by its object name (the test
// stops when the window has none of that name) and the text a label shows.
#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

namespace qorv::tooltest {

template <class T> T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

inline QString shown(QWidget& w, const char* name) { return child<QLabel>(w, name)->text(); }

}   // namespace qorv::tooltest
