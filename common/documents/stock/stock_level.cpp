/*
 * Works out the stock a document line would leave and compares it with the storage limits. One
 * read sums what the document's own lines have issued, a second fetches limits and current stock,
 * and the answer is a warning text or an empty one. It only reads; nothing is stored or locked for
 * later.
 */
#include "common/documents/stock/stock_level.h"

#include "platform/db/connection.h"

namespace qorv {

QString stockLevelWarning(Connection& conn, const StockLevelQuery& q)
{
    const QString warehouse = q.warehouse.trimmed();
    const QString material = q.material.trimmed();
    const QString area = q.area.trimmed();

    // What the document's own lines of this material and area have issued so far.
    const QVariant issued = area.isEmpty()
        ? conn.scalar(QStringLiteral("SELECT SUM(AddupIssueQuan) FROM Gy_InOutSub "
                                     "WHERE InOutMainID = ? AND MNumber = ? AND MArea IS NULL"),
                      {q.documentId, material})
        : conn.scalar(QStringLiteral("SELECT SUM(AddupIssueQuan) FROM Gy_InOutSub "
                                     "WHERE InOutMainID = ? AND MNumber = ? AND MArea = ?"),
                      {q.documentId, material, area});

    double high = 0, low = 0, stock = 0;
    if (q.byWarehouse != 0) {
        const RecordSet r = conn.query(QStringLiteral("SELECT MAX(HighStorage) AS high, MIN(LowStorage) AS low, "
                                                      "SUM(EndQuan) AS stock FROM KF_V_NowQuannew "
                                                      "WHERE MNumber = ? AND WhCode = ? AND MArea = ?"),
                                       {material, warehouse, area});
        // An aggregate without GROUP BY yields one row even when nothing matches, so first() has a
        // row here; three NULLs then mean there is nothing to compare, and no warning is given.
        const Row& row = r.first();
        if (row.isNull("high") && row.isNull("low") && row.isNull("stock"))
            return {};
        high = row.toDouble("high");
        low = row.toDouble("low");
        stock = row.toDouble("stock");
    } else {
        // The material's stock over all warehouses is summed from current stock, which the
        // audits keep, rather than read from a figure on the material row.
        const RecordSet r =
            conn.query(QStringLiteral("SELECT HighStorage, LowStorage, "
                                      "(SELECT SUM(q.EndQuan) FROM Kf_NowQuan q WHERE q.MNumber = m.MNumber) "
                                      "AS NowStorage FROM Gy_Material m WHERE m.MNumber = ?"),
                       {material});
        if (r.isEmpty())
            return {};
        high = r.first().toDouble("HighStorage");
        low = r.first().toDouble("LowStorage");
        stock = r.first().toDouble("NowStorage");
    }

    // An issue adds back what the document has already issued: 5 issued, 30 in stock and a
    // quantity of 12 leave 23, below a low limit of 25.
    const double after = q.direction == 1 ? stock + q.quantity : issued.toDouble() + stock - q.quantity;
    // A limit of 0 switches its test off, and stock exactly at a limit passes.
    if (high != 0 && after > high)
        return overstockText;
    if (low != 0 && after < low)
        return understockText;
    return {};
}

}   // namespace qorv
