/*
 * Finds the lines a batch came from and books issued quantities on them. The order PickBatches
 * returns decides which lines UpdateIssuedQuantity fills or empties first, so the list has to
 * reach it unsorted. The second function reads each line again under a lock instead of relying on
 * figures from the time of the pick. It opens no transaction of its own, so the locks and the
 * updates belong to the caller's.
 */
#include "common/stock/batch_sources.h"

#include "platform/db/connection.h"

namespace qorv {

BatchSourceList PickBatches(Connection &conn, const QString &material, const QString &batch, int allRows,
                            const std::optional<QString> &warehouse)
{
    QString sql = QStringLiteral("SELECT IsQc, FatherTableNum, SubTableNum FROM kf_V_Batch WHERE MNumber = ? AND BatchNum = ?");
    QVariantList params{material.trimmed(), batch.trimmed()};
    // Without a value the batch is looked up in all warehouses. A value that is present but blank
    // still filters, on the empty warehouse code.
    if (warehouse) {
        sql += QStringLiteral(" AND WhCode = ?");
        params << warehouse->trimmed();
    }
    // Within the all-rows order the stock-document lines come first; the ids after IsQc only
    // make the order the same on both engines.
    sql += allRows == -1 ? QStringLiteral(" ORDER BY IsQc DESC, FatherTableNum, SubTableNum")
                         : QStringLiteral(" AND IsCk = 0 ORDER BY IsQc, FatherTableNum, SubTableNum");
    BatchSourceList out;
    for (const Row &r : conn.query(sql, params)) {
        BatchSource s;
        s.billId = r.toInt64("FatherTableNum");
        s.lineId = r.toInt64("SubTableNum");
        // This flag later selects the table and the column names for the line, because ids from
        // the two tables mean different rows.
        s.documentLine = r.toDouble("IsQc") != 0;
        out << s;
    }
    return out;
}

void UpdateIssuedQuantity(Connection &conn, const BatchSourceList &list, double quantity, int direction)
{
    double toPlace = quantity;
    for (const BatchSource &source : list) {
        const bool doc = source.documentLine;
        const QVariantList key{source.billId, source.lineId};
        // The line is locked while it is read, so what another audit placed on it meanwhile
        // is counted.
        const RecordSet line = conn.lockForUpdate(
            doc ? QStringLiteral("SELECT FactReceiptQuan AS total, AddupIssueQuan AS issued FROM Gy_InOutSub "
                                 "WHERE InOutMainID = ? AND InOutSubID = ?")
                : QStringLiteral("SELECT Quan AS total, IssueQuan AS issued FROM Kf_StartSub "
                                 "WHERE StartMainId = ? AND StartSubId = ?"),
            key);
        if (line.isEmpty())
            continue;   // the line is gone: nothing placed on it
        const Row &r = line.first();
        // Lines earlier in the list may already be updated when this is thrown, so the caller has
        // to roll back.
        if (r.isNull("total") || r.isNull("issued"))
            throw DbError(DbError::Other, QStringLiteral("批次来源行的数量为空,无法分配出库数量!"));
        const double total = r.toDouble("total"), issued = r.toDouble("issued");
        double amount = 0;
        bool done = false;
        if (direction == 0) {
            // Issuing 10 with total 8 and issued 5: remaining is 3, so 3 goes here and 7 is
            // carried to the next line.
            const double remaining = total - issued;
            done = remaining >= toPlace;
            amount = done ? toPlace : remaining;
        } else {
            // Taking back 6 from a line with 4 issued: amount becomes -4 and 2 is left for the
            // next line.
            done = issued >= toPlace;
            amount = -(done ? toPlace : issued);
        }
        // The signed amount is added to the stored value, so one statement serves both directions.
        conn.exec(doc ? QStringLiteral("UPDATE Gy_InOutSub SET AddupIssueQuan = AddupIssueQuan + ? "
                                       "WHERE InOutMainID = ? AND InOutSubID = ?")
                      : QStringLiteral("UPDATE Kf_StartSub SET IssueQuan = IssueQuan + ? "
                                       "WHERE StartMainId = ? AND StartSubId = ?"),
                  {amount, key.at(0), key.at(1)});
        if (done)
            return;
        // On a take-back amount is negative; the sign is turned so that toPlace shrinks in both
        // directions.
        toPlace -= direction == 0 ? amount : -amount;
    }
}

} // namespace qorv
