/*
 * Calculates safe quantities, stores them and finds the first month open to a forecast, through
 * the caller's connection and with no state kept between calls. The calculation only reads, so its
 * result reaches Gy_Material only when a caller passes it to saveSafeQuantities.
 */
#include "libs/warehouse/reports/stock_planning_store.h"

#include "platform/db/transaction.h"

#include <cmath>

namespace qorv::stockvale {

double calcSafeQuan(Connection& conn, const QString& material, double safety, int advcourse, const QDate& day)
{
    // Returning here keeps a zero or negative advcourse from sizing the daily slots and from
    // dividing the total and the variance.
    if (advcourse <= 0)
        return 0;
    const QDate from = day.addDays(-qint64(std::nearbyint(safety)));
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT h.BillDate, SUM(s.FactReceiptQuan) AS UseQuan FROM Gy_InOutSub s "
                                  "JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
                                  "WHERE s.MNumber = ? AND h.BillDate >= ? AND h.BillDate <= ? GROUP BY h.BillDate"),
                   {material, from, day});
    // advcourse + 1 daily values; a window with more dates with lines than that keeps them all
    // (they count in the mean, as the last slot does, not in the deviation).
    QVector<double> daily(advcourse + 1, 0.0);
    double total = 0;
    // Dates without lines bring no row, so slots left unfilled stay 0 and still count in the
    // deviation.
    int at = 0;
    for (const Row& r : rs) {
        const double v = r.toDouble("UseQuan");
        total += v;
        if (at < daily.size())
            daily[at] = v;
        ++at;
    }
    // With advcourse 2, safety 3 and daily sums 4 and 8, the mean is 6, the variance (4 + 4) / 2 =
    // 4 and the result 2 * 3 = 6.
    const double mean = total / advcourse;
    double variance = 0;
    for (int i = 0; i < advcourse; ++i)
        variance += (daily.at(i) - mean) * (daily.at(i) - mean);
    variance /= advcourse;
    return std::sqrt(variance) * safety;
}

void saveSafeQuantities(Connection& conn, const QVector<SafeQuantity>& quantities)
{
    Transaction tx(conn);
    for (const SafeQuantity& q : quantities)
        conn.exec(QStringLiteral("UPDATE Gy_Material SET SafeQuan = ? WHERE MNumber = ?"), {q.quantity, q.material});
    tx.commit();
}

QDate earliestForecastMonth(Connection& conn, const QDate& loginDate)
{
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT Kjyear, Period FROM Gy_kjrlb WHERE Kfjzbz = 0 ORDER BY Kjyear, Period"), {}, 1);
    if (rs.isEmpty())
        return QDate(loginDate.year(), loginDate.month(), 1);
    const Row r = rs.first();
    // An unclosed period 2009-12 gives 2010-01-01.
    return QDate(r.toInt("Kjyear"), r.toInt("Period"), 1).addMonths(1);
}

}   // namespace qorv::stockvale
