/*
 * Prepares values and placeholder lists for a statement.
 */
#include "platform/db/bound_values.h"

#include <algorithm>

namespace qorv {

QVariant orNull(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QString placeholders(int n) { return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")); }

int boundListLength(int n, int most)
{
    int length = 1;
    while (length < n && length < most)
        length *= 2;
    // For n 5 and most 6, length runs 1, 2, 4, 8 and is cut to 6.
    return std::min(length, most);
}

}   // namespace qorv
