// Values as a statement binds them.
#pragma once

#include <QString>
#include <QVariant>

namespace qorv {

// `text` trimmed, or NULL when nothing is left: a code or text a column keeps as NULL for none.
QVariant orNull(const QString& text);

// The marks of `n` bound values in a list, "?, ?, ?", for an IN (…) or a VALUES (…).
QString placeholders(int n);

}   // namespace qorv
