#include "common/documents/stock/stock_cover.h"

#include "database/server/procedure_functions.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/procedure_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <algorithm>
#include <vector>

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

// `code` in lower case as QString::toLower() makes it; a code of plain letters and digits (as
// a works' codes are) without the general case tables.
QString lowerCode(const QString& code)
{
    for (const QChar c : code)
        if (c.unicode() >= 0x80)
            return code.toLower();
    QString out(code.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        *to++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
    }
    return out;
}

}   // namespace

std::optional<StockShortfall> lockAndFindUncoveredLine(Connection& conn, const QString& warehouse,
                                                       const QString& project, const QVector<CoverLine>& lines,
                                                       const StockOptions& o)
{
    // Each line's material in lower case, once (none for a line that takes nothing out); the
    // statement takes each material once.
    QVector<QString> lowered(lines.size());
    QVector<QString> materialsAsked;
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).quantity > 0)
            materialsAsked << (lowered[i] = lowerCode(lines.at(i).material));
    std::sort(materialsAsked.begin(), materialsAsked.end());
    materialsAsked.erase(std::unique(materialsAsked.begin(), materialsAsked.end()), materialsAsked.end());
    if (materialsAsked.isEmpty())
        return std::nullopt;
    // The codes compare without regard to case (SQLite NOCASE, PostgreSQL citext), and the rows'
    // own order is the order of their lower-case forms, in which every posting locks. The rows
    // come back with their position and stock as locked (on a server by the owner's function:
    // an operator's login only reads current stock): what they hold cannot change before the
    // posting.
    static const ProcedureText& locked = server::procedureText(QStringLiteral("stock_locked_positions"));
    const RecordSet rows = queryProcedure(
        conn, locked,
        {{"wh", warehouse},
         {"materials",
          QString::fromUtf8(
              QJsonDocument(QJsonArray::fromStringList(materialsAsked)).toJson(QJsonDocument::Compact))}});
    // The rows by their material's lower-case code, each material's in the order they came.
    struct RowOf
    {
        QString material;
        int row;
        bool operator<(const RowOf& o) const { return material < o.material; }
    };
    std::vector<RowOf> rowsOf;
    rowsOf.reserve(size_t(rows.count()));
    for (int i = 0; i < rows.count(); ++i)
        rowsOf.push_back({lowerCode(rows.row(i).string(0)), i});
    std::stable_sort(rowsOf.begin(), rowsOf.end());
    // The stock of a line's position as GetLineStock reads it: material, warehouse and project
    // always; the grade for a graded material; the area when the line has one; the auxiliary
    // unit and the batch by the options. A material the master does not know has none, nor has
    // a line without stock rows. The lines' codes are stored trimmed (empty for none).
    const QString prj = project.trimmed();
    const bool byAssiUnit = o.AssiUnit == 1, byBatch = o.KF_Batch == 1;
    const auto stockOf = [&](const CoverLine& l, const QString& material) {
        double sum = 0;
        if (!l.known)
            return sum;
        const auto [from, to] = std::equal_range(rowsOf.begin(), rowsOf.end(), RowOf {material, 0});
        for (auto it = from; it != to; ++it) {
            const Row r = rows.row(it->row);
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
        const double stock = stockOf(l, lowered.at(i));
        if (overIssueRefused(o, l.batchManaged, stock, l.quantity))
            return StockShortfall {i, stock};
    }
    return std::nullopt;
}

}   // namespace qorv
