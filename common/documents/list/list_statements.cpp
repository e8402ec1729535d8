/*
 * Builds the SQL texts of the document list and its conditions, and runs the short reads that fill
 * its dialog. The text builders mostly leave binding to the caller, who must supply values in the
 * order of the "?" marks; the indexed contains term appends its own values instead. Names and
 * conditions are pasted in as they stand, so they must come from the program, with typed text
 * passed only as bound values.
 */
#include "common/documents/list/list_statements.h"

#include "platform/db/connection.h"
#include "platform/db/text_index.h"

namespace qorv {

QString operatorWarehouseTerm(const QString& column)
{
    return column + QStringLiteral(" IN (SELECT WhCode FROM KF_V_WhLimit WHERE Czybm = ?)");
}

// The parentheses keep an OR inside the condition together, and they also mean that an empty
// condition is not valid SQL. The cap goes in by a second arg, which fills the lowest-numbered
// marker left, so the texts put in before must not contain one such as "%1".
QString documentListSelect(const QString& columns, const QString& source, const QString& where, const QString& order,
                           int cap)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE (%3) ORDER BY %4 LIMIT %5")
        .arg(columns, source, where, order)
        .arg(cap);
}

QString conditionedListSelect(const QString& columns, const QString& conditionedSource, const QString& where,
                              const QString& order, int cap)
{
    // The replacement works on a copy and fills every "%1" in the source. A source that holds it
    // twice repeats the condition's "?" marks, and the values must then be bound twice.
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT %4")
        .arg(columns, QString(conditionedSource).replace(QStringLiteral("%1"), where), order)
        .arg(cap);
}

QVector<QPair<QString, QString>> readListPages(Connection& conn, const QString& sql, const QVariantList& params)
{
    QVector<QPair<QString, QString>> pages;
    conn.eachRow(sql, params, [&pages](const Row& r) { pages.append({r.string(0).trimmed(), r.string(1).trimmed()}); });
    return pages;
}

bool documentStillThere(Connection& conn, const QString& existsSql, qint64 id)
{
    return !conn.query(existsSql, {id}).isEmpty();
}

// With column Cust, test " = ?", table T, code C and name N this gives (Cust = ? OR Cust IN
// (SELECT C FROM T WHERE N = ?) OR Cust IN (SELECT N FROM T WHERE C = ?). The first parenthesis
// stays open, so the caller can add further alternatives. The test follows the column name
// directly and must bring its own leading space.
QString codeOrNameTermOpening(const QString& column, const QString& test, const QString& code, const QString& table,
                              const QString& name)
{
    return QStringLiteral("(%1%2 OR %1 IN (SELECT %3 FROM %4 WHERE %5%2) OR %1 IN (SELECT %5 FROM %4 WHERE %3%2)")
        .arg(column, test, code, table, name);
}

QString containsTest() { return QStringLiteral(" LIKE '%' || ? || '%' ESCAPE '!'"); }

QString containsValue(const QString& text)
{
    QString escaped = text;
    // The "!" must be doubled first, or the escapes added for "%" and "_" would be doubled as
    // well. "5%_!" becomes "5!%!_!!".
    return escaped.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
}

QString containsTermFoundIn(const QString& column, const SearchColumn& in, const QString& text, QVariantList& params)
{
    // On this early return params is untouched, so the caller can fall back to the plain test and
    // bind its value itself.
    if (trigramLength(text) <= kGramLength)
        return {};
    const QString value = containsValue(text);
    QStringList narrowing;
    QVariantList narrowingParams;
    for (const IndexedRows& rows : textIndexRows(in.table, {in.column}, {text})) {
        narrowing << rows.condition();
        narrowingParams << rows.params;
    }
    // The values the LIKE finds in `in.column`: a value of `column` equal to one of them is that
    // value (in its case, or in another of ASCII letters, which the LIKE does not tell apart
    // either), so the LIKE is not tested on `column` again.
    params << narrowingParams << value;
    return QStringLiteral("%1 IN (SELECT %2 FROM %3 WHERE %4 AND %2%5)")
        .arg(column, in.column, in.table, narrowing.join(QStringLiteral(" AND ")), containsTest());
}

QStringList textIndexedTables(Connection& conn, const QStringList& tables)
{
    QStringList indexed;
    // The duplicate test comes first, so a table already accepted under another letter case is not
    // checked again; its first spelling is kept.
    for (const QString& t : tables)
        if (!indexed.contains(t, Qt::CaseInsensitive) && ensureTextIndex(conn, t))
            indexed << t;
    return indexed;
}

QStringList closedWarehousePeriods(Connection& conn, int year)
{
    const auto item = [year](int period) {
        return QStringLiteral("%1.%2").arg(year, 4, 10, QLatin1Char('0')).arg(period, 2, 10, QLatin1Char('0'));
    };
    QStringList items;
    int last = 0;
    // The ascending order matters: after the loop, last holds the greatest closed period. With 1
    // and 3 closed in 2024 the items are "2024.01", "2024.03" and "2024.04"; a gap is not filled.
    for (const Row& row : conn.query(
             QStringLiteral("SELECT Period FROM Gy_kjrlb WHERE kfjzbz = 1 AND KjYear = ? ORDER BY Period"), {year})) {
        last = row.toInt(0);
        items << item(last);
    }
    if (items.isEmpty())
        items << item(1);
    else if (last != 12)
        items << item(last + 1);
    return items;
}

QStringList readCodeNameItems(Connection& conn, const QString& itemsSql)
{
    QStringList items;
    for (const Row& row : conn.query(itemsSql))
        items << row.string(0).trimmed() + QLatin1Char('-') + row.string(1).trimmed();
    return items;
}

// Reads the same view as operatorWarehouseTerm, so the warehouses offered match those the list's
// condition lets through.
QVector<QPair<QString, QString>> operatorWarehouses(Connection& conn, const QString& operatorCode)
{
    QVector<QPair<QString, QString>> warehouses;
    for (const Row& row :
         conn.query(QStringLiteral("SELECT WhCode, WhName FROM KF_V_WhLimit WHERE Czybm = ? ORDER BY WhCode"),
                    {operatorCode.trimmed()}))
        warehouses.append({row.string(0).trimmed(), row.string(1).trimmed()});
    return warehouses;
}

QString productKindItemsStatement()
{
    // The pattern also matches the class "02" itself, not just the classes below it.
    return QStringLiteral(
        "SELECT InvSortCode, InvSortName FROM Kf_InvSort WHERE InvSortCode LIKE '02%' ORDER BY InvSortCode");
}

}   // namespace qorv
