/*
 * Builds and runs the SQL for one small table that a NamedRowTable describes. Table and column
 * names are put into the statement text, while row names and values are bound as parameters. The
 * two writes that carry values pass them through columnValues, paired with their columns by
 * position. Each write opens its own Transaction and commits last, so an exception on the way
 * leaves it uncommitted.
 */
#include "common/documents/masterdata/named_rows.h"

#include "common/documents/values/written_values.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

namespace qorv {

namespace {

// The values as the columns take them: a text for a column of numbers becomes the number it
// stands for; one that stands for none fails the write, as the engine fails to convert it.
QVariantList columnValues(const NamedRowTable& t, const QStringList& columns, const QVariantList& values)
{
    QVariantList taken;
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        // Only texts are converted, and only while a column stands at the same position; other
        // types go through as they came.
        if (v.typeId() != QMetaType::QString || i >= columns.size()) {
            taken << v;
            continue;
        }
        const std::optional<QVariant> value = columnValueOfText(v.toString(), WrittenColumn(t.table, columns.at(i)));
        if (!value)
            throw DbError(DbError::Other, QStringLiteral("“%1”不能转换为%2的数值").arg(v.toString(), columns.at(i)));
        taken << *value;
    }
    return taken;
}

}   // namespace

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
    // systemFlagColumn must be set here, since it is the whole select list; changeNamedRow tests
    // for an empty one itself.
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
    // The marks are counted from the columns, so `values` must be as long as `columns`: for A and
    // B the text is INSERT INTO t (A, B) VALUES (?, ?).
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(t.table, columns.join(QStringLiteral(", ")),
                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
              columnValues(t, columns, values));
    tx.commit();
}

NamedRowChange changeNamedRow(Connection& conn, const NamedRowTable& t, const QString& loadedName,
                              const QStringList& columns, const QVariantList& values)
{
    Transaction tx(conn);
    // The loaded row, locked until the change is written.
    const RecordSet rs =
        conn.lockForUpdate(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t.table, t.nameColumn), {loadedName});
    // With no flag column the test ends before the row is asked for one. Only the value 1 refuses
    // the change.
    if (!rs.isEmpty() && !t.systemFlagColumn.isEmpty() && rs.first().toInt(t.systemFlagColumn) == 1) {
        tx.rollback();
        return NamedRowChange::SystemRow;
    }
    // A row that is gone skips the update, and the answer is Written all the same.
    if (!rs.isEmpty()) {
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral(" = ?");
        QVariantList params = columnValues(t, columns, values);
        // The loaded name goes last, to the mark of the WHERE. The columns may carry a new name,
        // so the row has to be found under the old one.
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
    // A name without a row deletes nothing and is no failure: the count of rows is not looked at.
    conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.table, t.nameColumn), {name});
    tx.commit();
}

}   // namespace qorv
