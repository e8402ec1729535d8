#pragma once

// Rows of long texts, for the tests that look at every window: one row in
// each of the main master and document tables, every text column holding as
// many characters as the column takes, up to the longest a clerk types into
// it: in a column that holds Chinese a works' full name of 12 characters, or
// its address of 14 where the column holds an address; in the others
// kLongestCode digits, a code three levels deep. Every figure is a whole
// number of five places, so that the decimals a list shows are its format's,
// not the figure's. What refers to another table takes the longest key
// stored there, so that a list joining them shows the long names too.

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <cmath>

#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/schema.h"

namespace qorv::test {

inline constexpr int kLongestCode = 10;   // 0101001001, a material code three levels deep

// The tables, in an order where what a row refers to is filled before it.
inline const char* const kLongRowTables[] = {
    "Gy_Person",        "Gy_UnitSet",      "Gy_Warehouse",       "KF_MArea",           "Gy_Customer", "Gy_Supplier",
    "Gy_Material",      "Gy_Linkman",      "Gy_TransferCompany", "Gy_printProcessSet", "YW_xsdd",     "YW_printGD",
    "Cg_OrderFormMain", "Cg_OrderFormSub", "Kf_NowQuan",         "System_Log",
};

// The longest Chinese text a column of n characters is given: an address
// where the column holds one, else a works' full name.
inline QString longChinese(const QString& column, int n)
{
    static const QRegularExpression address(QStringLiteral("addr|dz$"), QRegularExpression::CaseInsensitiveOption);
    const QString text = address.match(column).hasMatch() ? QStringLiteral("北京市朝阳区东三环中路88号")
                                                          : QStringLiteral("华光印刷包装股份有限公司");
    return text.left(n);
}

inline QString longDigits(int n)
{
    QString text;
    for (int i = 0; i < n; ++i)
        text += QLatin1Char(char('1' + i % 9));
    return text;
}

// The longest key of a referred table's column (empty when it holds none).
inline QVariant longestKey(Connection& c, const QString& table, const QString& column)
{
    const RecordSet rows = c.query(
        QStringLiteral("SELECT %1 AS k FROM %2 ORDER BY LENGTH(CAST(%1 AS VARCHAR(100))) DESC").arg(column, table));
    return rows.isEmpty() ? QVariant() : rows.first().value("k");
}

inline QVariant longValue(Connection& c, const Table& table, const ColumnDef& col)
{
    QString refTable = col.refTable, refColumn = col.refColumn;
    for (const ForeignKeyDef& fk : table.foreignKeys())
        if (fk.columns.size() == 1 && fk.columns.first().compare(col.name, Qt::CaseInsensitive) == 0) {
            refTable = fk.refTable;
            refColumn = fk.refColumns.value(0);
        }
    if (!refTable.isEmpty())
        return longestKey(c, refTable, refColumn);
    switch (col.type) {
    case ColumnType::NVarchar: return longChinese(col.name, col.length);
    case ColumnType::Char:
    case ColumnType::Varchar: return longDigits(std::min(col.length, kLongestCode));
    case ColumnType::Text: return longChinese(col.name, 100);
    case ColumnType::Decimal: return std::pow(10.0, std::min(col.length - col.scale, 5)) - 1;
    case ColumnType::Float: return 99999.0;
    case ColumnType::Int:
    case ColumnType::BigInt: return col.defaultValue.isValid() ? col.defaultValue : QVariant(98765);
    case ColumnType::SmallInt:
    case ColumnType::Bit: return col.defaultValue.isValid() ? col.defaultValue : QVariant(0);
    case ColumnType::Date:
    case ColumnType::DateTime:
        // What the database stamps with the time of writing (a log's start) is written now.
        return col.defaultNow ? QVariant(QDateTime::currentDateTime()) : QVariant(QDate(2026, 5, 20));
    case ColumnType::Identity:
    case ColumnType::Binary: break;
    }
    return {};
}

// One row of long texts in each table of kLongRowTables.
inline void addLongRows(Connection& c)
{
    QHash<QString, Table> tables;
    for (const CatalogueEntry& e : catalogue(c))
        if (e.kind == QLatin1String("table"))
            tables.insert(e.name.toLower(), Table::fromJson(e.definition));
    for (const char* name : kLongRowTables) {
        const auto it = tables.constFind(QString::fromLatin1(name).toLower());
        if (it == tables.constEnd())
            continue;
        QStringList columns, marks;
        QVariantList values;
        for (const ColumnDef& col : it->columns()) {
            const QVariant v = longValue(c, *it, col);
            if (!v.isValid())
                continue;
            columns << col.name;
            marks << QStringLiteral("?");
            values << v;
        }
        c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(QLatin1String(name), columns.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
               values);
    }
}

}   // namespace qorv::test
