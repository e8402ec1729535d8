/*
 * Converts quantities between a material's stock unit and its purchase or sale unit, and works out
 * expiry dates, from rates kept in Gy_Material and Gy_UnitConver. The purchase and sale calls
 * differ only in the column pair they read; both go through convert() and
 * ConvertByMaterialRates(), which turn a missing material or a zero rate into a DbError, while
 * ConvertByRates() does the arithmetic.
 */
#include "common/documents/stock/unit_conversions.h"

#include "platform/compat/numbers.h"
#include "platform/db/connection.h"

namespace qorv {

namespace {

// The statement reading a material's two unit counts of `stockColumn` and `otherColumn`.
QString ratesQuery(const char* stockColumn, const char* otherColumn)
{
    // The column names become part of the SQL text, so pass only names fixed in the code; the
    // material number stays a bound parameter.
    return QStringLiteral("SELECT %1 AS stock, %2 AS other FROM Gy_Material WHERE MNumber = ?")
        .arg(QLatin1String(stockColumn), QLatin1String(otherColumn));
}

// `ratesSql` is a ratesQuery(), made once: a document converts each of its lines.
double convert(Connection& conn, double quantity, const QString& material, int direction, const QString& ratesSql)
{
    const RecordSet rs = conn.query(ratesSql, {material.trimmed()}, 1);
    return ConvertByMaterialRates(
        quantity,
        rs.isEmpty() ? std::nullopt
                     : std::optional<UnitRates>(UnitRates {rs.first().toDouble(0), rs.first().toDouble(1)}),
        material, direction);
}

}   // namespace

double ConvertByMaterialRates(double quantity, const std::optional<UnitRates>& rates, const QString& material,
                              int direction)
{
    if (!rates)
        throw DbError(DbError::Other, QStringLiteral("物料%1不存在,不能换算数量!").arg(material.trimmed()));
    const std::optional<double> q = ConvertByRates(quantity, rates->baseUnits, rates->otherUnits, direction);
    if (!q)
        throw DbError(DbError::Other, QStringLiteral("物料%1的换算率为0,不能换算数量!").arg(material.trimmed()));
    return *q;
}

std::optional<double> ConvertByRates(double quantity, double baseUnits, double otherUnits, int direction)
{
    // Either zero would end in a division by zero: otherUnits in the ratio, baseUnits when
    // direction 1 divides by that ratio.
    if (baseUnits == 0 || otherUnits == 0)
        return std::nullopt;
    // With 12 base units to 1 other unit the ratio is 12: direction 1 turns 24 into 2, any other
    // direction turns 2 into 24.
    const double ratio = baseUnits / otherUnits;   // base units in one other unit
    return direction == 1 ? quantity / ratio : quantity * ratio;
}

std::optional<UnitRates> auxiliaryUnitRates(Connection& conn, const QString& material, const QString& unitCode)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT ConverRate1, ConverRate2 FROM Gy_UnitConver "
                                                   "WHERE mnumber = ? AND AssiUnitCode = ?"),
                                    {material.trimmed(), unitCode.trimmed()}, 1);
    if (rs.isEmpty())
        return std::nullopt;
    return UnitRates {rs.first().toDouble("ConverRate1"), rs.first().toDouble("ConverRate2")};
}

double ConvertPurchaseUnit(Connection& conn, double quantity, const QString& material, int direction)
{
    static const QString sql = ratesQuery("PurInvCon1", "PurInvCon2");
    return convert(conn, quantity, material, direction, sql);
}

double ConvertSaleUnit(Connection& conn, double quantity, const QString& material, int direction)
{
    static const QString sql = ratesQuery("SaleInvCon1", "SaleInvCon2");
    return convert(conn, quantity, material, direction, sql);
}

QDate GetExpiryDate(Connection& conn, const QString& material, QDate& start)
{
    // A number match sorts before a name match, and among equal names the lowest number wins. The
    // text is not trimmed here, unlike in the conversions.
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT Isbzqgl, ExpireYear, ExpireMonth, ExpireDay FROM Gy_Material "
                       "WHERE MNumber = ? OR MName = ? ORDER BY CASE WHEN MNumber = ? THEN 0 ELSE 1 END, MNumber"),
        {material, material, material}, 1);
    if (rs.isEmpty())
        return start;
    const Row r = rs.first();
    if (r.isNull("Isbzqgl") || !r.toBool("Isbzqgl"))
        return start;
    const double years = r.isNull("ExpireYear") ? 0 : r.toDouble("ExpireYear");
    const double days = r.isNull("ExpireDay") ? 0 : r.toDouble("ExpireDay");
    const double months = r.isNull("ExpireMonth") ? 0 : r.toDouble("ExpireMonth");
    // A year counts as 365 days, so leap days are not made up for. Both values are checked before
    // `start` changes, so a throw leaves it as it was.
    const std::optional<qint32> d = CLng(years * 365 + days);
    const std::optional<qint32> m = CLng(months);
    if (!d || !m)
        throw DbError(DbError::Other, QStringLiteral("物料%1的保质期超出范围!").arg(material));
    // Days go first, and the order matters: 30 January plus 1 day and 1 month gives the last day
    // of February, while months first would give 1 March.
    start = start.addDays(*d).addMonths(*m);
    return start;
}

}   // namespace qorv
