#include "platform/compat/password_code.h"

#include "platform/compat/codepage.h"
#include "platform/compat/numbers.h"

#include <cmath>

namespace qorv {

std::optional<QString> PasswordCode(const QString& text)
{
    QString joined;
    joined.reserve(text.size() * 6);
    for (QChar c : text)
        joined += QString::number(ansiCode(c));

    const double x = Val(joined);
    if (!std::isfinite(x))
        return std::nullopt;
    const double square = x * x;
    if (!std::isfinite(square))
        return std::nullopt;
    const double third = square / 3.0;
    const double y = std::floor(third) + x;
    if (y == 0.0)
        return QString();
    return numberText(y);
}

}   // namespace qorv
