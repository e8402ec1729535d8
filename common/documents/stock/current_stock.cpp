#include "common/documents/stock/current_stock.h"
#include "database/procedures/audit_mark.h"

#include "database/server/procedure_functions.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/procedure_text.h"
#include "platform/db/retry.h"

namespace qorv {

namespace {

// A refusal of the correction's procedure as the correction's answer: every one writes nothing.
CorrectionResult refused(const ProcedureRefusal& r)
{
    const QString why = r.refusal();
    if (why == QLatin1String("notmanager"))
        return CorrectionResult::NotManager;
    if (why == QLatin1String("missing"))
        return CorrectionResult::Missing;
    if (why == QLatin1String("changed"))
        return CorrectionResult::Changed;
    if (why == QLatin1String("unchanged"))
        return CorrectionResult::Unchanged;
    if (why == QLatin1String("unfit"))
        throw SumOutOfRangeError();
    throw;
}

}   // namespace

CorrectionResult correctCurrentStock(Connection& conn, const StockCorrection& c)
{
    // The rules, the locks and the trail are the procedure's (sql/procedures/stock_correction.sql):
    // on a server the owner's function, which checks the operator's login itself.
    static const ProcedureText& correction = server::procedureText(QStringLiteral("stock_correction"));
    return withRetry(conn, [&] {
        try {
            Transaction tx(conn);
            runProcedure(conn, correction,
                         {{"id", c.nowQuanId},
                          {"shown", c.shown},
                          {"quantity", c.quantity},
                          {"operatorcode", c.operatorCode.trimmed()},
                          {"operatorname", c.operatorName.trimmed()}});
            tx.commit();
            return CorrectionResult::Written;
        } catch (const ProcedureRefusal& r) {
            return refused(r);
        }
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
            "m.MNumber LEFT JOIN (SELECT s.MNumber, SUM(s.FactIssueQuan) AS quan FROM Gy_InOutSub s JOIN "
            "Gy_InOutMain h ON h.InOutMainID = s.InOutMainID WHERE h.BillDate >= ? AND h.BillDate <= ? AND ")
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
               "SELECT * FROM (SELECT k.*, CASE WHEN k.concircle > 0 THEN k.mcircle / k.concircle ELSE 0 END "
               "AS chacircle, CASE WHEN k.overstorage > 0 THEN '%1' WHEN k.nowstorage > 0 AND %2 THEN '%3' ELSE '' "
               "END AS state FROM (SELECT j.*, CASE WHEN j.%4 > 0 AND j.nowstorage > j.%4 THEN j.nowstorage - "
               "j.%4 ELSE 0 END AS overstorage, CASE WHEN j.nowstorage > 0 THEN CAST(j.issued AS DOUBLE PRECISION) / "
               "j.nowstorage ELSE 0 END AS concircle, mc.mcircle FROM (SELECT CAST(? AS DOUBLE PRECISION) AS mcircle) "
               "mc, (%5) j) k) s WHERE s.state <> ''")
        .arg(overState, slow, slowState, basis, stock);
}

}   // namespace qorv
