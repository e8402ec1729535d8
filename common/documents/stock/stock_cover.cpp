#include "common/documents/stock/stock_cover.h"

#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/statement_cache.h"

#include <QHash>
#include <QVarLengthArray>
#include <QSet>
#include <QStringList>

namespace qorv {

QString lineMaterialJoin(const Connection& conn)
{
    return keyedLeftJoin(conn, QStringLiteral("Gy_Material"), QStringLiteral("m"),
                         QStringLiteral("m.MNumber, m.ispcgl, m.IsDgtMnumber, m.IsGrade, m.purinvcon1, m.purinvcon2, "
                                        "m.SaleInvCon1, m.SaleInvCon2"),
                         QStringLiteral("m.MNumber = s.MNumber"));
}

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

namespace {

bool sameCode(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

}   // namespace

std::optional<StockShortfall> lockAndFindUncoveredLine(Connection& conn, const QString& warehouse,
                                                       const QString& project, const QVector<CoverLine>& lines,
                                                       const StockOptions& o)
{
    QVariantList params {warehouse};
    QSet<QString> seen;
    for (const CoverLine& l : lines) {
        if (l.quantity <= 0)
            continue;
        const QString m = l.material.toLower();
        if (seen.contains(m))
            continue;
        seen.insert(m);
        params << m;
    }
    const int materials = int(params.size()) - 1;
    if (materials == 0)
        return std::nullopt;
    // The codes compare without regard to case (SQLite NOCASE, PostgreSQL citext), so the
    // columns as stored find the rows through the warehouse's index, and their own order is
    // the order of their lower-case forms, in which every posting locks. The rows come back
    // with their position and stock as locked: what they hold cannot change before the posting.
    const auto text = [](int count) {
        return QStringLiteral("SELECT MNumber, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan "
                              "FROM Kf_NowQuan WHERE WhCode = ? AND MNumber IN (%1) "
                              "ORDER BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode")
            .arg(QStringList(count, QStringLiteral("?")).join(QStringLiteral(", ")));
    };
    // A thread's documents lock a few numbers of materials over and over: each text made once.
    static const StatementCache<StatementShape, QString> texts;
    const RecordSet rows = conn.lockForUpdate(
        texts.of(conn, {QStringLiteral("Kf_NowQuan"), materials}, [&] { return text(materials); }), params);
    QHash<QString, QVarLengthArray<int, 8>> rowsOf;   // by the material's lower-case code
    for (int i = 0; i < rows.count(); ++i)
        rowsOf[rows.row(i).string(0).toLower()].append(i);
    // The stock of a line's position as GetLineStock reads it: material, warehouse and project
    // always; the grade for a graded material; the area when the line has one; the auxiliary
    // unit and the batch by the options. A material the master does not know has none, nor has
    // a line without stock rows. The lines' codes are stored trimmed (empty for none).
    const QString prj = project.trimmed();
    const bool byAssiUnit = o.AssiUnit == 1, byBatch = o.KF_Batch == 1;
    const auto stockOf = [&](const CoverLine& l) {
        double sum = 0;
        if (!l.known)
            return sum;
        for (const int i : rowsOf.value(l.material.toLower())) {
            const Row r = rows.row(i);
            if (!sameCode(r.string(3), prj) || (l.graded && !sameCode(r.string(4), l.grade))
                || (!l.area.isEmpty() && !sameCode(r.string(1), l.area))
                || (byAssiUnit && !sameCode(r.string(5), l.assiUnit)) || (byBatch && !sameCode(r.string(2), l.batch)))
                continue;
            sum += r.toDouble(6);
        }
        return sum;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const CoverLine& l = lines.at(i);
        if (l.quantity <= 0 || l.exempt)
            continue;
        if (o.KF_Batch == 1 && l.batchManaged && l.batch.isEmpty())
            continue;
        const double stock = stockOf(l);
        if (overIssueRefused(o, l.batchManaged, stock, l.quantity))
            return StockShortfall {i, stock};
    }
    return std::nullopt;
}

}   // namespace qorv
