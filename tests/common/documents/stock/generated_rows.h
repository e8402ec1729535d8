#pragma once
// What the tests of generated stock documents check of a stored row: each column as the function
// that makes the document writes it, NULL, a text or a number.
#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <utility>

namespace qorv::test {

// A column and what it holds: a null QVariant for NULL, a QString for a text (compared as
// stored, the empty text too), a QDate for a date, anything else for a number.
using ColumnValue = std::pair<const char*, QVariant>;

// The first column of `row` that does not hold what `expected` says, with what it holds; empty
// when every one does.
inline QString columnDifference(const Row& row, const QVector<ColumnValue>& expected)
{
    for (const auto& [column, value] : expected) {
        const QString name = QString::fromLatin1(column);
        const bool null = row.isNull(column);
        if (value.isNull() || null) {
            if (value.isNull() != null)
                return name
                    + (null ? QStringLiteral(": NULL, not ") + value.toString()
                            : QStringLiteral(": \"") + row.string(column) + QStringLiteral("\", not NULL"));
            continue;
        }
        const int type = value.typeId();
        const bool differs = type == QMetaType::QString ? row.string(column) != value.toString()
            : type == QMetaType::QDate                  ? row.date(column) != value.toDate()
                                                        : row.toDouble(column) != value.toDouble();
        if (differs)
            return name + QStringLiteral(": \"") + row.string(column) + QStringLiteral("\", not ") + value.toString();
    }
    return {};
}

// The difference of the one row `sql` reads with `params` from `expected`, as columnDifference
// tells it; another number of rows is told so.
inline QString onlyRowDifference(Connection& conn, const QString& sql, const QVariantList& params,
                                 const QVector<ColumnValue>& expected)
{
    const RecordSet rows = conn.query(sql, params);
    if (rows.count() != 1)
        return QStringLiteral("%1 rows, not one").arg(rows.count());
    return columnDifference(rows.first(), expected);
}

}   // namespace qorv::test
