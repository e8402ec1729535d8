#include "common/stock/line_stock.h"

#include "platform/db/connection.h"

namespace qorv {

bool GetLineStock(Connection &conn, const LineStockOptions &options, const LineStockKey &key, double quantity,
                  qint64 documentId, double &stock)
{
    Q_UNUSED(documentId);
    stock = 0;
    try {
        const RecordSet material = conn.query(QStringLiteral("SELECT IsGrade FROM Gy_Material WHERE MNumber = ?"),
                                              {key.material});
        if (material.isEmpty())
            return false;
        // An empty IsGrade counts as graded: only an explicit 0 leaves the grade out.
        const bool graded = material.first().isNull("IsGrade") || material.first().toDouble("IsGrade") != 0;

        // The stock key columns hold the empty text, never NULL, for a missing part, and are
        // compared as stored so that letter case does not count on either engine.
        QString sql = QStringLiteral("SELECT SUM(EndQuan) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = ? "
                                     "AND PrjCode = ?");
        QVariantList params{key.material.trimmed(), key.warehouse.trimmed(), key.project.trimmed()};
        if (graded) {
            sql += QStringLiteral(" AND GradeCode = ?");
            params << key.grade.trimmed();
        }
        if (!key.area.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND MArea = ?");
            params << key.area.trimmed();
        }
        if (options.assiUnits) {
            sql += QStringLiteral(" AND AssiUnitCode = ?");
            params << key.assiUnit;
        }
        if (options.byBatch) {
            sql += QStringLiteral(" AND BatchNum = ?");
            params << key.batch;
        }
        const QVariant sum = conn.scalar(sql, params);
        if (!sum.isValid() || sum.isNull())
            return false;
        stock = sum.toDouble();
        return stock - quantity >= 0;
    } catch (const DbError &) {
        stock = 0;
        return false;
    }
}

} // namespace qorv
