// Values as a statement binds them.
#pragma once

#include <QString>
#include <QVariant>

namespace qorv {

// `text` trimmed, or NULL when nothing is left: a code or text a column keeps as NULL for none.
QVariant orNull(const QString& text);

// The marks of `n` bound values in a list, "?, ?, ?", for an IN (…) or a VALUES (…).
QString placeholders(int n);

// How many values an IN list of `n` values (1 ≤ n ≤ `most`) is sent with: `n` rounded up to a
// power of two, at most `most`. The caller fills the list up by repeating one of its values,
// which changes nothing an IN tests, so that a statement sent for lists of every length comes
// in a few texts, each prepared once, rather than one text (and one prepared statement kept on
// the connection) for every length.
int boundListLength(int n, int most);

}   // namespace qorv
