#include "common/documents/stock/stock_cover.h"

#include "platform/db/connection.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace qorv {

QString stockRefusalText(double stock)
{
    return QStringLiteral("您要出库的数量大于现存量,现存量为:") + QString::number(stock, 'g', 15);
}

bool shortageRefused(const StockOptions& o, bool batchManaged)
{
    if (o.KF_Batch == 1 && batchManaged)
        return true;
    return o.KF_Allow != 1;
}

bool overIssueRefused(const StockOptions& o, bool batchManaged, double stock, double quantity)
{
    return stock < quantity && shortageRefused(o, batchManaged);
}

void lockStockRows(Connection& conn, const QString& warehouse, const QVector<CoverLine>& lines)
{
    QVariantList params {warehouse};
    QSet<QString> seen;
    for (const CoverLine& l : lines) {
        const QString m = l.material.toLower();
        if (seen.contains(m))
            continue;
        seen.insert(m);
        params << m;
    }
    const int materials = int(params.size()) - 1;
    if (materials == 0)
        return;
    // The codes compare without regard to case (SQLite NOCASE, PostgreSQL citext), so the
    // columns as stored find the rows through the warehouse's index, and their own order is
    // the order of their lower-case forms, in which every posting locks.
    const auto text = [](int count) {
        return QStringLiteral("SELECT NowQuanID FROM Kf_NowQuan WHERE WhCode = ? AND MNumber IN (%1) "
                              "ORDER BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode")
            .arg(QStringList(count, QStringLiteral("?")).join(QStringLiteral(", ")));
    };
    // A thread's documents lock a few numbers of materials over and over: each text made once.
    thread_local QHash<int, QString> texts;
    auto known = texts.constFind(materials);
    if (known == texts.constEnd())
        known = texts.insert(materials, text(materials));
    conn.lockForUpdate(*known, params);
}

std::optional<StockShortfall> firstUncoveredLine(Connection& conn, qint64 documentId, const QString& warehouse,
                                                 const QString& project, const QVector<CoverLine>& lines,
                                                 const StockOptions& o)
{
    // The stock of each stored line's position as GetLineStock reads it: material, warehouse and
    // project always; the grade for a graded material (IsGrade empty or not 0); the area when the
    // line has one; the auxiliary unit and the batch by the options. A material the master does
    // not know has none, nor has a line without stock rows (no row here, none held).
    // The lines' codes are stored trimmed (NULL for none), so they meet current stock's key and
    // the materials' as stored: a trimmed copy of a code (a text, not the case-blind column) read
    // every material and every stock row of the warehouse. Each line's material is asked for by
    // its key in a subquery of its own rather than joined: for a join PostgreSQL's planner hashes
    // every material while they are a few thousand, which costs most of the statement.
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT s.InOutSubID, SUM(q.EndQuan) AS Quan FROM Gy_InOutSub s "
                       "JOIN Kf_NowQuan q ON q.MNumber = s.MNumber AND q.WhCode = ? AND q.PrjCode = ? "
                       "AND (q.GradeCode = COALESCE(s.GradeCode, '') "
                       "OR (SELECT COALESCE(m.IsGrade, 1) FROM Gy_Material m WHERE m.MNumber = s.MNumber) = 0) "
                       "AND (s.MArea IS NULL OR s.MArea = '' OR q.MArea = s.MArea) "
                       "AND (? = 0 OR q.AssiUnitCode = COALESCE(s.AssiUnitCode, '')) "
                       "AND (? = 0 OR q.BatchNum = COALESCE(s.BatchNum, '')) "
                       "WHERE s.InOutMainID = ? AND (SELECT 1 FROM Gy_Material m WHERE m.MNumber = s.MNumber) = 1 "
                       "GROUP BY s.InOutSubID"),
        {warehouse.trimmed(), project.trimmed(), o.AssiUnit == 1 ? 1 : 0, o.KF_Batch == 1 ? 1 : 0, documentId});
    QHash<qint64, double> held;
    held.reserve(rs.count());
    for (const Row& r : rs)
        held.insert(r.toInt64(0), r.isNull(1) ? 0.0 : r.toDouble(1));
    for (int i = 0; i < lines.size(); ++i) {
        const CoverLine& l = lines.at(i);
        if (l.quantity <= 0 || l.exempt)
            continue;
        if (o.KF_Batch == 1 && l.batchManaged && l.batch.isEmpty())
            continue;
        const double stock = held.value(l.sub, 0.0);
        if (overIssueRefused(o, l.batchManaged, stock, l.quantity))
            return StockShortfall {i, stock};
    }
    return std::nullopt;
}

}   // namespace qorv
