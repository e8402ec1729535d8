/*
 * Corrects a stored stock quantity by hand and lists materials that are overstocked or hardly
 * move. The correction compares the quantity the user was shown with the locked row before it
 * writes, and logs the change in the same transaction. The listing writes nothing: one statement
 * collects stock and issues per material, and the judging is done row by row in the callback.
 */
#include "common/stock/current_stock.h"

#include "common/frame/operator_tests.h"
#include "platform/db/connection.h"
#include "platform/db/retry.h"

#include <cmath>

namespace qorv {

namespace {

// The tolerance grows with the larger value but is at least 1e-9. Around 1,000,000 it is 0.001, so
// rounding in large sums does not count as a change.
bool sameQuantity(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

} // namespace

// The tests run in a fixed order: rights, existence, change by others, then whether there is
// anything to write. Each early return leaves before the commit with nothing written.
CorrectionResult correctCurrentStock(Connection &conn, const StockCorrection &c)
{
    // The body may run more than once, so it reads the row and decides afresh in each run and
    // keeps nothing from an earlier one.
    return withRetry(conn, [&] {
        Transaction tx(conn);
        if (IsManager(conn, c.operatorCode) != 1)
            return CorrectionResult::NotManager;
        // The lock keeps EndQuan from changing between the comparison below and the update.
        const RecordSet row = conn.lockForUpdate(
            QStringLiteral("SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan "
                           "FROM Kf_NowQuan WHERE NowQuanID = ?"),
            {c.nowQuanId});
        if (row.isEmpty())
            return CorrectionResult::Missing;
        const Row &r = row.first();
        const double held = r.toDouble("EndQuan");
        // If the user saw 10 and the row now holds 8, the correction was based on an outdated
        // figure and is turned down.
        if (!sameQuantity(held, c.shown))
            return CorrectionResult::Changed;
        if (sameQuantity(held, c.quantity))
            return CorrectionResult::Unchanged;
        conn.exec(QStringLiteral("UPDATE Kf_NowQuan SET EndQuan = ? WHERE NowQuanID = ?"), {c.quantity, c.nowQuanId});
        // Quan is the signed difference: from 10 to 7 it is -3. The key columns are copied from
        // the locked row, so the log entry names the position by itself.
        conn.exec(QStringLiteral("INSERT INTO Kf_NowQuanAdjust (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
                                 "AssiUnitCode, OldQuan, NewQuan, Quan, Operator) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {r.string("MNumber"), r.string("WhCode"), r.string("MArea"), r.string("BatchNum"), r.string("PrjCode"),
                   r.string("GradeCode"), r.string("AssiUnitCode"), held, c.quantity, c.quantity - held,
                   c.operatorName.trimmed()});
        tx.commit();
        return CorrectionResult::Written;
    });
}

QVector<SlowMover> judgeSlowMovers(Connection &conn, const SlowMoverQuery &q)
{
    // Any basis text other than safeStockBasis means the comparison is with highstorage.
    const bool bySafeStock = q.basis.trimmed() == safeStockBasis;
    // Stock and the period's issues per material, in one grouped read.
    QString sql = QStringLiteral(
        "SELECT m.MNumber, m.MName, m.model, m.primaryunitname, COALESCE(m.highstorage, 0) AS highstorage, "
        "COALESCE(m.safequan, 0) AS safequan, "
        "COALESCE((SELECT SUM(q.EndQuan) FROM Kf_NowQuan q WHERE q.MNumber = m.MNumber), 0) AS nowstorage, "
        "COALESCE((SELECT SUM(s.FactIssueQuan) FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
        "WHERE s.MNumber = m.MNumber AND h.BillDate >= ? AND h.BillDate <= ? AND h.KFChecker <> ''), 0) AS issued "
        "FROM Gy_Material m WHERE 1 = 1");
    // The dates come first because their placeholders stand in the select list, ahead of the
    // filters appended below.
    QVariantList params{q.from, q.to};
    if (!q.material.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND m.MNumber = ?");
        params << q.material.trimmed();
    }
    // The class code matches as a prefix, so "01" also takes in "0102".
    if (!q.classCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND m.invsortcode LIKE ?");
        params << q.classCode.trimmed() + QLatin1Char('%');
    }
    sql += QStringLiteral(" ORDER BY m.MNumber");
    // Both end days count: 1 March to 31 March gives 31. With an invalid date the result is 0.
    const double days = q.from.isValid() && q.to.isValid() ? double(q.from.daysTo(q.to) + 1) : 0;
    QVector<SlowMover> out;
    conn.eachRow(sql, params, [&](const Row &r) {
        SlowMover s;
        s.nowStorage = r.toDouble("nowstorage");
        s.highStorage = r.toDouble("highstorage");
        s.safetyStorage = r.toDouble("safequan");
        const double basis = bySafeStock ? s.safetyStorage : s.highStorage;
        // A basis of 0 means no limit is set, so such a material is never overstocked.
        s.overStorage = basis > 0 && s.nowStorage > basis ? s.nowStorage - basis : 0;
        const double issued = r.toDouble("issued");
        // With 50 issued and 100 in stock, turnover is 0.5; over 30 days that gives 60 turnover
        // days. The guards avoid dividing by zero.
        s.turnover = s.nowStorage > 0 ? issued / s.nowStorage : 0;
        s.days = days;
        s.turnoverDays = s.turnover > 0 ? days / s.turnover : 0;
        // Overstock is tested first, so a material that is both over and slow is listed as over.
        // Without a minimum turnover, slow means that nothing was issued on balance; a material
        // without positive stock is never slow.
        if (s.overStorage > 0)
            s.state = overState;
        else if (s.nowStorage > 0 && (q.minTurnover > 0 ? s.turnover < q.minTurnover : issued <= 0))
            s.state = slowState;
        else
            return;
        s.material = r.string("MNumber").trimmed();
        s.name = r.string("MName").trimmed();
        s.model = r.string("model").trimmed();
        s.unit = r.string("primaryunitname").trimmed();
        out.append(s);
    });
    return out;
}

} // namespace qorv
