#include "database/procedures/lookup_query.h"

#include "platform/db/connection.h"

#include <QRegularExpression>

#include <optional>

namespace qorv {

namespace {

// The columns the stored lookup query lists, read from a run that fetches no row, its markers
// bound as empty values ("@" the typed text, "!#" the condition, "$" the operator); none when
// it does not run so (under a savepoint: the caller's transaction goes on).
std::optional<QStringList> listedColumns(Connection& conn, const QString& stored)
{
    QString sql;
    QVariantList params;
    for (int i = 0; i < stored.size(); ++i) {
        if (QStringView(stored).mid(i).startsWith(QLatin1String("!#"))) {
            sql += QLatin1Char('?');
            params << QString();
            ++i;
        } else if (stored.at(i) == QLatin1Char('@')) {
            sql += QLatin1Char('?');
            params << QStringLiteral("%");
        } else if (stored.at(i) == QLatin1Char('$')) {
            sql += QLatin1Char('?');
            params << QString();
        } else {
            sql += stored.at(i);
        }
    }
    const QString savepoint = QStringLiteral("xthelp_columns");
    conn.savepoint(savepoint);
    try {
        const QStringList columns = conn.runStoredSelect(sql, params, 0).columns();
        conn.releaseSavepoint(savepoint);
        return columns;
    } catch (const DbError&) {
        conn.rollbackToSavepoint(savepoint);
        conn.releaseSavepoint(savepoint);
        return std::nullopt;
    }
}

}   // namespace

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
    const std::optional<QStringList> listed = listedColumns(conn, stored);
    // A query that does not run as it is gets the narrowing asked: the lookup tells what is wrong.
    if (!listed || listed->contains(column, Qt::CaseInsensitive))
        return {QStringLiteral("SELECT * FROM (%1) xthelp WHERE xthelp.%2 = !#").arg(stored, column), value};
    // The operator's share of a lookup of warehouses: those granted to the operator.
    if (column.compare(QLatin1String("czybm"), Qt::CaseInsensitive) == 0
        && listed->contains(QLatin1String("whcode"), Qt::CaseInsensitive))
        return {QStringLiteral("SELECT * FROM (%1) xthelp WHERE xthelp.whcode IN "
                               "(SELECT whcode FROM Gy_Whlimit WHERE czybm = !#)")
                    .arg(stored),
                value};
    // The lookup's rows do not carry what the caller narrows by: it lists its own query.
    return {};
}

}   // namespace qorv
