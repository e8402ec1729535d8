// Re-creating a database from an SQLite file's schema catalogue on another
// engine: the tables and views from their recorded definitions, then the rows.
#include "platform/admin/server_admin_p.h"

#include "platform/db/schema.h"
#include "platform/db/quoting.h"

#include <cmath>

namespace qorv {

namespace {

// Rows per INSERT statement are chosen so that one statement binds at most
// this many values.
constexpr int kValuesPerStatement = 1000;

// The stored value in the form the target column takes. The embedded engine
// keeps whatever it was given, so numbers may come as text and flags as
// "true"; dates go as text so that no time zone is applied on the way.
QVariant convertValue(const QVariant& v, const ColumnDef& column)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    bool ok = false;
    switch (column.type) {
    case ColumnType::Identity:
    case ColumnType::Int:
    case ColumnType::BigInt:
    case ColumnType::SmallInt: {
        const qint64 n = v.toLongLong(&ok);
        if (ok)
            return n;
        // A number written as "1.5e3" is cut to its whole part; one beyond any
        // whole-number column goes on as it is, for the target to refuse.
        const double d = v.toDouble(&ok);
        return ok && std::isfinite(d) && std::fabs(d) < 9.2e18 ? QVariant(qint64(d)) : v;
    }
    case ColumnType::Bit: {
        const qint64 n = v.toLongLong(&ok);
        if (ok)
            return n != 0 ? 1 : 0;
        const QString t = v.toString().trimmed().toLower();
        return (t == QLatin1String("true") || t == QLatin1String("-1") || t == QLatin1String("1")) ? 1 : 0;
    }
    case ColumnType::Decimal:
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    case ColumnType::Float: {
        const double d = v.toDouble(&ok);
        return ok ? QVariant(d) : v;
    }
    case ColumnType::DateTime: {
        const QDateTime dt = variantToDateTime(v);
        if (!dt.isValid())
            return v.toString();
        return dt.time().msec() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                                : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case ColumnType::Date: {
        const QDateTime dt = variantToDateTime(v);
        return dt.isValid() ? dt.date().toString(QStringLiteral("yyyy-MM-dd")) : v.toString();
    }
    case ColumnType::Binary: return v.toByteArray();
    case ColumnType::Char:
    case ColumnType::Varchar:
    case ColumnType::NVarchar:
    case ColumnType::Text: return v.toString();
    }
    return v;
}

void copyRows(Connection& source, Connection& target, const Table& table)
{
    QStringList sourceColumns;
    QStringList targetColumns;
    const auto& columns = table.columns();
    for (const ColumnDef& c : columns) {
        // The names come from a file; only plain names reach a statement.
        ServerAdmin::checkName(c.name, QStringLiteral("column"));
        sourceColumns << quoteIdentifier(c.name);
        targetColumns << (target.isPostgres() ? quoteIdentifier(c.name.toLower()) : quoteIdentifier(c.name));
    }
    ServerAdmin::checkName(table.name(), QStringLiteral("table"));
    if (columns.isEmpty())
        return;
    const QString targetTable =
        target.isPostgres() ? quoteIdentifier(table.name().toLower()) : quoteIdentifier(table.name());

    const int width = int(columns.size());
    const int rowsPerStatement = qMax(1, kValuesPerStatement / width);
    const QString oneRow =
        QLatin1Char('(') + QStringList(width, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString head =
        QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(targetTable, targetColumns.join(QStringLiteral(", ")));

    QVariantList values;
    int pending = 0;
    auto flush = [&] {
        if (pending == 0)
            return;
        target.exec(head + QStringList(pending, oneRow).join(QStringLiteral(", ")), values);
        values.clear();
        pending = 0;
    };
    source.forEachRow(QStringLiteral("SELECT %1 FROM %2")
                          .arg(sourceColumns.join(QStringLiteral(", ")), quoteIdentifier(table.name())),
                      {}, [&](const Row& row) {
                          for (int i = 0; i < width; ++i)
                              values << convertValue(row.value(i), columns.at(i));
                          if (++pending == rowsPerStatement)
                              flush();
                          return true;
                      });
    flush();
}

}   // namespace

void copyCatalogueDatabase(Connection& source, Connection& target)
{
    const QVector<CatalogueEntry> entries = catalogue(source);
    if (entries.isEmpty())
        throw DbError(
            DbError::Other,
            QStringLiteral("the backup file carries no schema catalogue and cannot be restored on this server"));
    Transaction tx(target);
    for (const CatalogueEntry& e : entries)
        createFromCatalogue(target, e);
    // Rows of a table may refer to rows copied later (to itself, or around a cycle).
    target.deferForeignKeys();
    for (const CatalogueEntry& e : entries) {
        if (e.kind != QLatin1String("table"))
            continue;
        const Table table = Table::fromJson(e.definition);
        copyRows(source, target, table);
        if (!table.identityColumn().isEmpty())
            resetIdentity(target, table.name());
    }
    tx.commit();
}

}   // namespace qorv
