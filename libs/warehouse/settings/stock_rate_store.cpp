/*
 * Reads and writes rate bands in two tables that differ only in the names of the table and its two
 * range columns. A RateKind supplies those names, so the same statements serve both kinds: names
 * are spliced into the SQL text, values are bound. Save and delete run inside withRetry, each
 * attempt with a transaction of its own.
 */
#include "libs/warehouse/settings/stock_rate_store.h"

#include "platform/compat/numbers.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

namespace qorv::stockvale {

const RateKind& rateKind(const QString& pcode)
{
    // The statics live until the program ends, so a window can hold the returned reference as a
    // member.
    static const RateKind stock {QStringLiteral("KF_StockRate"), QStringLiteral("物资库存率设置"),
                                 QStringLiteral("KF_StockRate"), QStringLiteral("StockRate1"),
                                 QStringLiteral("StockRate2")};
    static const RateKind supply {QStringLiteral("Kf_SuppIssueRate"), QStringLiteral("物资供耗率设置"),
                                  QStringLiteral("Kf_SuppIssueRate"), QStringLiteral("SuppIssueRate1"),
                                  QStringLiteral("SuppIssueRate2")};
    return Val(pcode.trimmed()) != 0 ? supply : stock;
}

QVector<RateBand> loadRateBands(Connection& conn, const RateKind& k)
{
    QVector<RateBand> bands;
    // A NULL range value is read as 0, which for the end means no end. The row positions below
    // follow the order of this select list.
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT nID, COALESCE(%1, 0) AS RateFrom, COALESCE(%2, 0) AS RateTo, "
                                  "Property, Appraise FROM %3 ORDER BY nID")
                       .arg(k.fromColumn, k.toColumn, k.table));
    for (const Row& r : rs)
        bands.append({r.toInt64(0), r.toDouble(1), r.toDouble(2), r.string(3).trimmed(), r.string(4)});
    return bands;
}

bool saveRateBand(Connection& conn, const RateKind& k, RateBand& band)
{
    return withRetry(conn, [&] {
        Transaction tx(conn);
        const QVariantList values {band.from, band.to, band.property.trimmed(), band.appraise.trimmed()};
        if (band.id != 0) {
            const RecordSet stored =
                conn.lockForUpdate(QStringLiteral("SELECT nID FROM %1 WHERE nID = ?").arg(k.table), {band.id});
            // Nothing has been written yet, so leaving without a commit loses nothing.
            if (stored.isEmpty())
                return false;
            conn.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, Property = ?, Appraise = ? WHERE nID = ?")
                          .arg(k.table, k.fromColumn, k.toColumn),
                      values + QVariantList {band.id});
            tx.commit();
            return true;
        }
        conn.exec(QStringLiteral("INSERT INTO %1 (%2, %3, Property, Appraise) VALUES (?, ?, ?, ?)")
                      .arg(k.table, k.fromColumn, k.toColumn),
                  values);
        const qint64 id = conn.lastInsertId();
        tx.commit();
        // The id is handed out only after the commit: a failed insert leaves band.id at 0, and the
        // next save inserts again instead of updating a missing row.
        band.id = id;
        return true;
    });
}

void deleteRateBand(Connection& conn, const RateKind& k, qint64 id)
{
    withRetry(conn, [&] {
        Transaction tx(conn);
        conn.exec(QStringLiteral("DELETE FROM %1 WHERE nID = ?").arg(k.table), {id});
        tx.commit();
    });
}

}   // namespace qorv::stockvale
