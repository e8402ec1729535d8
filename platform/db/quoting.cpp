/*
 * Builds statement text by doubling the characters that would end a quoted name or literal.
 * quotedStatement() walks its format once and appends each quoted value straight to the result, so
 * a "%" inside a value is not read as a marker.
 */
#include "platform/db/quoting.h"

#include "platform/db/db_error.h"

namespace qorv {

QString quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString quoteLiteral(const QString& text)
{
    QString q = text;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    // Single quotes are doubled by now in either form: it's becomes 'it''s', and it's\x becomes
    // E'it''s\\x'.
    if (!q.contains(QLatin1Char('\\')))
        return QLatin1Char('\'') + q + QLatin1Char('\'');
    q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QStringLiteral("E'") + q + QLatin1Char('\'');
}

QString quotedStatement(const QString& formatText, const QStringList& values)
{
    const auto refuse = [&] {
        throw DbError(DbError::Other, QStringLiteral("cannot build the statement \"%1\"").arg(formatText));
    };
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < formatText.size(); ++i) {
        const QChar c = formatText.at(i);
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        // A "%" that ends the format gives a null character here, which matches no marker and so
        // is refused.
        const QChar kind = i + 1 < formatText.size() ? formatText.at(++i) : QChar();
        if (kind == QLatin1Char('%'))
            out += kind;
        else if ((kind == QLatin1Char('I') || kind == QLatin1Char('L')) && next < values.size())
            out += kind == QLatin1Char('I') ? quoteIdentifier(values.at(next++)) : quoteLiteral(values.at(next++));
        else
            refuse();
    }
    if (next != values.size())
        refuse();
    return out;
}

}   // namespace qorv
