#include "platform/db/bound_values.h"

namespace qorv {

QVariant orNull(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QString placeholders(int n) { return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")); }

}   // namespace qorv
