#include "database/procedures/lookup_query.h"

#include "platform/db/connection.h"

#include <QRegularExpression>

namespace qorv {

QVariantList lookupQueryProcedure(Connection& conn, const QVariantList& args)
{
    const QString code = args.value(0).toString().trimmed();
    const QString column = args.value(1).toString().trimmed();
    const QString value = args.value(2).toString().trimmed();

    const RecordSet rs = conn.query(QStringLiteral("SELECT sql_string FROM xt_tyhelp WHERE help_code = ?"), {code}, 1);
    if (rs.isEmpty())
        return {};
    QString stored = rs.first().string("sql_string").trimmed();
    while (stored.endsWith(QLatin1Char(';')))
        stored = stored.chopped(1).trimmed();
    if (stored.isEmpty())
        return {};
    if (column.isEmpty())
        return {stored};

    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plainName.match(column).hasMatch())
        throw DbError(DbError::Other, QStringLiteral("KF_SP_Xthelp: invalid column name \"%1\"").arg(column));
    return {QStringLiteral("SELECT * FROM (%1) xthelp WHERE xthelp.%2 = !#").arg(stored, column), value};
}

}   // namespace qorv
