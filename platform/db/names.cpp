/*
 * Tests a name by pattern and length, and turns a failed test into a DbError for callers that
 * cannot go on.
 */
#include "platform/db/names.h"

#include "platform/db/db_error.h"

#include <QRegularExpression>

namespace qorv {

bool isValidObjectName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // An empty name fails too: the pattern needs a first character.
    return name.size() <= 63 && pattern.match(name).hasMatch();
}

void checkObjectName(const QString& name, const QString& what)
{
    if (!isValidObjectName(name))
        throw DbError(DbError::Other,
                      QStringLiteral("invalid %1 name \"%2\": use letters, digits and \"_\", not starting with a digit")
                          .arg(what, name));
}

}   // namespace qorv
