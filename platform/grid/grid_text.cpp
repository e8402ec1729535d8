#include "platform/grid/grid_text.h"

#include "platform/compat/format.h"
#include "platform/compat/numbers.h"

namespace qorv::gridtext {

QString formatCell(const QString& text, const QString& format)
{
    if (format.isEmpty() || text.isEmpty())
        return text;
    return Format(text, format);
}

std::optional<double> cellNumber(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    return CDbl(text);
}

QString numberCellText(double value) { return numberText(value); }

bool isCheckedText(const QString& text)
{
    if (text.trimmed() == QStringLiteral("√"))
        return true;
    return CBool(text).value_or(false);
}

}   // namespace qorv::gridtext
