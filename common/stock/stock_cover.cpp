/*
 * Decides whether the stock of a warehouse covers the lines of an issue. A caller that must keep
 * the answer true until its commit calls lockStockRows first and firstUncoveredLine after it, in
 * the same transaction; the latter reads each line's stock and leaves the verdict to
 * overIssueRefused.
 */
#include "common/stock/stock_cover.h"

#include "common/stock/line_stock.h"
#include "platform/db/connection.h"

#include <QSet>
#include <QStringList>

namespace qorv {

QString stockRefusalText(double stock)
{
    // Fifteen significant digits print 1234567 in full, where the default six would give
    // 1.23457e+06.
    return QStringLiteral("您要出库的数量大于现存量,现存量为:") + QString::number(stock, 'g', 15);
}

bool overIssueRefused(const StockOptions &o, bool batchManaged, double stock, double quantity)
{
    if (stock >= quantity)
        return false;
    // Tested before KF_Allow: with 5 in stock and 8 wanted, a batch-managed line is refused even
    // when KF_Allow is 1.
    if (o.KF_Batch == 1 && batchManaged)
        return true;
    return o.KF_Allow != 1;
}

void lockStockRows(Connection &conn, const QString &warehouse, const QVector<CoverLine> &lines)
{
    QStringList marks;
    QVariantList params{warehouse};
    QSet<QString> seen;
    for (const CoverLine &l : lines) {
        const QString m = l.material.toLower();
        if (seen.contains(m))
            continue;
        seen.insert(m);
        marks << QStringLiteral("?");
        params << m;
    }
    // Without materials the statement would end in an empty IN list, which is not valid SQL.
    if (marks.isEmpty())
        return;
    // The fixed order makes two workstations lock shared rows in the same sequence, so that they
    // wait for each other instead of deadlocking.
    conn.lockForUpdate(QStringLiteral("SELECT NowQuanID FROM Kf_NowQuan WHERE WhCode = ? AND LOWER(MNumber) IN (%1) "
                                      "ORDER BY LOWER(MNumber), LOWER(WhCode), LOWER(MArea), LOWER(BatchNum), "
                                      "LOWER(PrjCode), LOWER(GradeCode), LOWER(AssiUnitCode)")
                           .arg(marks.join(QStringLiteral(", "))),
                       params);
}

std::optional<StockShortfall> firstUncoveredLine(Connection &conn, const QString &warehouse, const QString &project,
                                                 const QVector<CoverLine> &lines, const StockOptions &o)
{
    LineStockOptions so;
    so.byBatch = o.KF_Batch == 1;
    so.assiUnits = o.AssiUnit == 1;
    so.throwOnError = true;
    for (int i = 0; i < lines.size(); ++i) {
        const CoverLine &l = lines.at(i);
        if (l.quantity <= 0 || l.exempt)
            continue;
        // Passed over, not reported: an empty result does not say that such a line is covered.
        if (o.KF_Batch == 1 && l.batchManaged && l.batch.isEmpty())
            continue;
        LineStockKey k;
        k.warehouse = warehouse.trimmed();
        k.material = l.material.trimmed();
        k.area = l.area.trimmed();
        k.batch = l.batch.trimmed();
        k.assiUnit = l.assiUnit.trimmed();
        k.grade = l.grade.trimmed();
        k.project = project.trimmed();
        double stock = 0;
        GetLineStock(conn, so, k, l.quantity, 0, stock);
        if (overIssueRefused(o, l.batchManaged, stock, l.quantity))
            return StockShortfall{i, stock};
    }
    return std::nullopt;
}

} // namespace qorv
