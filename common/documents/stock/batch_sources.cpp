#include "common/documents/stock/batch_sources.h"

#include "platform/db/connection.h"

namespace qorv {

BatchSourceList PickBatches(Connection& conn, const QString& material, const QString& batch, int allRows,
                            const std::optional<QString>& warehouse)
{
    QString sql =
        QStringLiteral("SELECT IsQc, FatherTableNum, SubTableNum FROM kf_V_Batch WHERE MNumber = ? AND BatchNum = ?");
    QVariantList params {material.trimmed(), batch.trimmed()};
    if (warehouse) {
        sql += QStringLiteral(" AND WhCode = ?");
        params << warehouse->trimmed();
    }
    // Within the all-rows order the stock-document lines come first; the ids after IsQc only
    // make the order the same on both engines.
    sql += allRows == -1 ? QStringLiteral(" ORDER BY IsQc DESC, FatherTableNum, SubTableNum")
                         : QStringLiteral(" AND IsCk = 0 ORDER BY IsQc, FatherTableNum, SubTableNum");
    BatchSourceList out;
    for (const Row& r : conn.query(sql, params)) {
        BatchSource s;
        s.billId = r.toInt64("FatherTableNum");
        s.lineId = r.toInt64("SubTableNum");
        s.documentLine = r.toDouble("IsQc") != 0;
        out << s;
    }
    return out;
}

}   // namespace qorv
