/*
 * Both SQL terms wrap one shared expression, and the C++ test applies the same reading to text
 * already fetched.
 */
#include "database/procedures/audit_mark.h"

namespace qorv {

QString markText(const QString& column) { return QStringLiteral("TRIM(COALESCE(%1, ''))").arg(column); }

QString blankMarkTerm(const QString& column) { return markText(column) + QStringLiteral(" = ''"); }

QString setMarkTerm(const QString& column) { return markText(column) + QStringLiteral(" <> ''"); }

bool isBlankMark(const QString& stored)
{
    // An empty text skips the loop and is blank; a tab counts as set.
    for (const QChar c : stored)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

}   // namespace qorv
