#include "common/documents/masterdata/named_rows.h"

#include "platform/db/transaction.h"

namespace qorv {

QStringList readRowNames(Connection& conn, const NamedRowTable& t)
{
    const QString order = t.orderColumn.isEmpty() ? t.nameColumn : t.orderColumn;
    QStringList names;
    for (const Row r : conn.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(t.nameColumn, t.table, order)))
        names << r.value(0).toString().trimmed();
    return names;
}

RecordSet readNamedRow(Connection& conn, const NamedRowTable& t, const QString& name)
{
    return conn.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t.table, t.nameColumn), {name}, 1);
}

RecordSet readSystemFlag(Connection& conn, const NamedRowTable& t, const QString& name)
{
    return conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.systemFlagColumn, t.table, t.nameColumn),
                      {name}, 1);
}

bool rowNameStored(Connection& conn, const NamedRowTable& t, const QString& name)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(t.table, t.nameColumn), {name})
               .toInt()
        > 0;
}

void addNamedRow(Connection& conn, const NamedRowTable& t, const QStringList& columns, const QVariantList& values)
{
    Transaction tx(conn);
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(t.table, columns.join(QStringLiteral(", ")),
                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
              values);
    tx.commit();
}

NamedRowChange changeNamedRow(Connection& conn, const NamedRowTable& t, const QString& loadedName,
                              const QStringList& columns, const QVariantList& values)
{
    Transaction tx(conn);
    // The loaded row, locked until the change is written.
    const RecordSet rs =
        conn.lockForUpdate(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t.table, t.nameColumn), {loadedName});
    if (!rs.isEmpty() && !t.systemFlagColumn.isEmpty() && rs.first().toInt(t.systemFlagColumn) == 1) {
        tx.rollback();
        return NamedRowChange::SystemRow;
    }
    if (!rs.isEmpty()) {
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral(" = ?");
        QVariantList params = values;
        params << loadedName;
        conn.exec(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(t.table, sets.join(QStringLiteral(", ")), t.nameColumn),
            params);
    }
    tx.commit();
    return NamedRowChange::Written;
}

void deleteNamedRow(Connection& conn, const NamedRowTable& t, const QString& name)
{
    Transaction tx(conn);
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.table, t.nameColumn), {name});
    tx.commit();
}

}   // namespace qorv
