/*
 * Answers a stock question with two statements: the first reads the material's grade flag, the
 * second sums the Kf_NowQuan rows that match the key. The second is built up piece by piece, and
 * its values are bound by position, so each condition and its parameter must be added in the same
 * order. The outer function turns a DbError into a false result or passes it on.
 */
#include "common/documents/stock/line_stock.h"

#include "platform/db/connection.h"

namespace qorv {

namespace {

bool lineStock(Connection& conn, const LineStockOptions& options, const LineStockKey& key, double quantity,
               double& stock)
{
    const QString material = key.material.trimmed();
    const RecordSet found =
        conn.query(QStringLiteral("SELECT IsGrade FROM Gy_Material WHERE MNumber = ?"), {material}, 1);
    if (found.isEmpty())
        return false;
    // An empty IsGrade counts as graded: only an explicit 0 leaves the grade out.
    const bool graded = found.first().isNull("IsGrade") || found.first().toDouble("IsGrade") != 0;

    // With nullAsEmpty a missing part may be stored as NULL or blanks; otherwise the key
    // columns hold the empty text and are compared as stored.
    const auto column = [&](const char* name, bool trim) {
        const QString c = QString::fromLatin1(name);
        if (!options.nullAsEmpty)
            return c;
        // BatchNum with trim becomes TRIM(COALESCE(BatchNum, '')). Only the fixed column names
        // below are pasted into the text; key values are bound.
        const QString coalesced = QStringLiteral("COALESCE(%1, '')").arg(c);
        return trim ? QStringLiteral("TRIM(%1)").arg(coalesced) : coalesced;
    };
    QString sql =
        QStringLiteral("SELECT SUM(EndQuan) AS Quan FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = ? AND %1 = ?")
            .arg(column("PrjCode", false));
    QVariantList params {material, key.warehouse.trimmed(), key.project.trimmed()};
    if (graded) {
        sql += QStringLiteral(" AND %1 = ?").arg(column("GradeCode", false));
        params << key.grade.trimmed();
    }
    if (!key.area.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND MArea = ?");
        params << key.area.trimmed();
    }
    if (options.assiUnits) {
        sql += QStringLiteral(" AND %1 = ?").arg(column("AssiUnitCode", true));
        params << key.assiUnit;
    }
    // The batch is bound as given, so callers trim it first, as coverRefusal() does.
    if (options.byBatch) {
        sql += QStringLiteral(" AND %1 = ?").arg(column("BatchNum", true));
        params << key.batch;
    }
    const RecordSet sum = conn.query(sql, params, 1);
    // SUM over no rows still yields one row, holding NULL.
    if (sum.isEmpty() || sum.first().isNull("Quan"))
        return false;
    stock = sum.first().toDouble("Quan");
    // Stock 5 covers quantity 5 but not 6.
    return stock - quantity >= 0;
}

}   // namespace

bool GetLineStock(Connection& conn, const LineStockOptions& options, const LineStockKey& key, double quantity,
                  qint64 documentId, double& stock)
{
    Q_UNUSED(documentId);
    // The early returns in lineStock() leave this 0 standing.
    stock = 0;
    try {
        return lineStock(conn, options, key, quantity, stock);
    } catch (const DbError&) {
        stock = 0;
        if (options.throwOnError)
            throw;
        return false;
    }
}

}   // namespace qorv
