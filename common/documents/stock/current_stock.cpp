#include "common/documents/stock/current_stock.h"
#include "database/procedures/audit_mark.h"

#include "common/documents/accountset/operator_rights.h"
#include "database/procedures/stock_writer.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/retry.h"

#include <QDateTime>

#include <cmath>
#include <optional>

namespace qorv {

namespace {

bool sameQuantity(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

// The time a correction made now counts at. A correction counts in the calendar period its
// time falls in, as the close's ledger and the balance reports read it. When the warehouse has
// closed that period (the period closed, or the warehouse closed inside the open period, its
// EndDealFlagWh set), the close's ledger of it is written already: counted there, the
// correction would change a closed month and part the next month's opening from it. It then
// counts at the start of the first later period the warehouse has open, as a document after a
// close must be dated there. Nothing (the server's time) when the period of now is open for the
// warehouse, no later period is, or the calendar begins after now. Run under the warehouse's
// share lock, so that a close of the warehouse is either committed or not begun.
std::optional<QVariant> countingTime(Connection& conn, bool warehouseClosed)
{
    const int now = conn.scalar(QStringLiteral("SELECT COALESCE(MAX(KjYear * 100 + Period), 0) FROM Gy_kjrlb "
                                               "WHERE qsrq <= ")
                                + conn.sqlNow())
                        .toInt();
    if (now == 0)
        return std::nullopt;
    const int firstOpen =
        conn.scalar(QStringLiteral("SELECT MIN(KjYear * 100 + Period) FROM Gy_kjrlb WHERE Kfjzbz = 0")).toInt();
    const RecordSet periods =
        conn.query(QStringLiteral("SELECT KjYear * 100 + Period AS k, Kfjzbz, qsrq "
                                  "FROM Gy_kjrlb WHERE KjYear * 100 + Period >= ? ORDER BY KjYear, Period"),
                   {now});
    for (const Row& p : periods) {
        const int key = p.toInt("k");
        const bool closed = p.toBool("Kfjzbz") || (warehouseClosed && key == firstOpen);
        if (!closed)
            return key == now ? std::nullopt : std::optional<QVariant>(QDateTime(p.date("qsrq"), QTime(0, 0)));
    }
    return std::nullopt;
}

}   // namespace

CorrectionResult correctCurrentStock(Connection& conn, const StockCorrection& c)
{
    return withRetry(conn, [&] {
        Transaction tx(conn);
        if (IsManager(conn, c.operatorCode) != 1)
            return CorrectionResult::NotManager;
        // The warehouse's row first, under the share lock a document save takes: a month-end
        // close or a rebuild of current stock (which lock it for update) and the correction run
        // one after the other, so a close's ledger counts the correction or comes before it.
        const RecordSet position =
            conn.query(QStringLiteral("SELECT WhCode FROM Kf_NowQuan WHERE NowQuanID = ?"), {c.nowQuanId});
        if (position.isEmpty())
            return CorrectionResult::Missing;
        const QString whCode = position.first().string("WhCode").trimmed();
        const RecordSet warehouse = conn.query(
            QStringLiteral("SELECT EndDealFlagWh FROM Gy_Warehouse WHERE WhCode = ?") + readLockClause(conn), {whCode});
        const RecordSet row = conn.lockForUpdate(
            QStringLiteral("SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan "
                           "FROM Kf_NowQuan WHERE NowQuanID = ?"),
            {c.nowQuanId});
        if (row.isEmpty())
            return CorrectionResult::Missing;
        const Row& r = row.first();
        if (r.string("WhCode").trimmed() != whCode)
            return CorrectionResult::Changed;
        const double held = r.toDouble("EndQuan");
        if (!sameQuantity(held, c.shown))
            return CorrectionResult::Changed;
        if (sameQuantity(held, c.quantity))
            return CorrectionResult::Unchanged;
        claimStockWrite(conn, StockWriter::Correction);
        conn.exec(QStringLiteral("UPDATE Kf_NowQuan SET EndQuan = ? WHERE NowQuanID = ?"), {c.quantity, c.nowQuanId});
        const std::optional<QVariant> counts =
            countingTime(conn, !warehouse.isEmpty() && warehouse.first().toInt("EndDealFlagWh") != 0);
        conn.exec(QStringLiteral("INSERT INTO Kf_NowQuanAdjust (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
                                 "AssiUnitCode, OldQuan, NewQuan, Quan, Operator, AdjustTime) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ")
                      + (counts ? QStringLiteral("?") : conn.sqlNow()) + QStringLiteral(")"),
                  QVariantList {r.string("MNumber"), r.string("WhCode"), r.string("MArea"), r.string("BatchNum"),
                                r.string("PrjCode"), r.string("GradeCode"), r.string("AssiUnitCode"), held, c.quantity,
                                c.quantity - held, c.operatorName.trimmed()}
                      + (counts ? QVariantList {*counts} : QVariantList()));
        tx.commit();
        return CorrectionResult::Written;
    });
}

QString slowMoverStatement(const SlowMoverQuery& q, QVariantList& params)
{
    const QString basis =
        q.basis.trimmed() == safeStockBasis ? QStringLiteral("safetystorage") : QStringLiteral("highstorage");
    // Stock and the period's issues per material, joined as grouped tables: the judgement below
    // names them several times, and an engine that merges the layers repeats what it names (a
    // per-material subquery here would run once for every mention).
    QString stock =
        QStringLiteral(
            "SELECT m.MNumber AS mnumber, m.MName AS mname, m.model, m.primaryunitname AS primaryunit, "
            "COALESCE(m.highstorage, 0) AS highstorage, COALESCE(m.safequan, 0) AS safetystorage, "
            "COALESCE(q.quan, 0) AS nowstorage, COALESCE(i.quan, 0) AS issued FROM Gy_Material m "
            "LEFT JOIN (SELECT MNumber, SUM(EndQuan) AS quan FROM Kf_NowQuan GROUP BY MNumber) q ON q.MNumber = "
            "m.MNumber LEFT JOIN (SELECT s.MNumber, SUM(s.FactIssueQuan) AS quan FROM Gy_InOutSub s JOIN Gy_InOutMain h "
            "ON h.InOutMainID = s.InOutMainID WHERE h.BillDate >= ? AND h.BillDate <= ? AND ")
        + setMarkTerm(QStringLiteral("h.KFChecker"))
        + QStringLiteral(" GROUP BY s.MNumber) i ON i.MNumber = m.MNumber WHERE 1 = 1");
    // The values in the order of their marks: the judgement's bound, the days, then the stock's.
    const double days = q.from.isValid() && q.to.isValid() ? double(q.from.daysTo(q.to) + 1) : 0;
    QString slow = QStringLiteral("k.issued <= 0");
    params.clear();
    if (q.minTurnover > 0) {
        slow = QStringLiteral("k.concircle < ?");
        params << q.minTurnover;
    }
    params << days << q.from << q.to;
    if (!q.material.trimmed().isEmpty()) {
        stock += QStringLiteral(" AND m.MNumber = ?");
        params << q.material.trimmed();
    }
    if (!q.classCode.trimmed().isEmpty()) {
        stock += QStringLiteral(" AND m.invsortcode LIKE ?");
        params << q.classCode.trimmed() + QLatin1Char('%');
    }
    // Over-stock above the basis, turnover (issued / stock), days per turn, then the judgement.
    return QStringLiteral(
               "SELECT * FROM (SELECT k.*, CASE WHEN k.concircle > 0 THEN k.mcircle / k.concircle ELSE 0 END AS chacircle, "
               "CASE WHEN k.overstorage > 0 THEN '%1' WHEN k.nowstorage > 0 AND %2 THEN '%3' ELSE '' END AS state "
               "FROM (SELECT j.*, CASE WHEN j.%4 > 0 AND j.nowstorage > j.%4 THEN j.nowstorage - j.%4 ELSE 0 END "
               "AS overstorage, CASE WHEN j.nowstorage > 0 THEN CAST(j.issued AS DOUBLE PRECISION) / j.nowstorage ELSE 0 END AS concircle, "
               "mc.mcircle FROM (SELECT CAST(? AS DOUBLE PRECISION) AS mcircle) mc, (%5) j) k) s WHERE s.state <> ''")
        .arg(overState, slow, slowState, basis, stock);
}

}   // namespace qorv
