/*
 * Builds the bracketed prefix from the line number as given, without checking its range.
 */
#include "common/documents/values/line_prefix.h"

namespace qorv {

QString refusedLinePrefix(int line, LinePrefix kind)
{
    const QString n = QString::number(line);
    switch (kind) {
    case LinePrefix::Entry: return QStringLiteral("(第 ") + n + QStringLiteral(" 条单据分录)-");
    case LinePrefix::SpacedEntry: return QStringLiteral("( 第 ") + n + QStringLiteral(" 条单据分录)-");
    case LinePrefix::Row: return QStringLiteral("(第 ") + n + QStringLiteral(" 行分录)-");
    case LinePrefix::OutsourcingEntry: return QStringLiteral("( 该外协单 第 ") + n + QStringLiteral(" 条单据分录)-");
    }
    // Reached only by a value outside the enumerators; the message then carries no prefix.
    return QString();
}

}   // namespace qorv
