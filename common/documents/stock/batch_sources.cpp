#include "common/documents/stock/batch_sources.h"

#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace qorv {

namespace {

// What a source line of `total` with `issued` on it takes of `toPlace` (direction 0) or gives
// back (any other): the change of its issued quantity; `done` when it placed all of it.
double placedOn(double total, double issued, double toPlace, int direction, bool& done)
{
    if (direction == 0) {
        const double remaining = total - issued;
        done = remaining >= toPlace;
        return done ? toPlace : remaining;
    }
    done = issued >= toPlace;
    return -(done ? toPlace : issued);
}

// A source line as ChargeBatchSources reads it, with what the charges placed on it so far.
struct SourceState
{
    BatchSource source;
    QVariant total, issued;
    bool changed = false;
};

}   // namespace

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

void ChargeBatchSources(Connection& conn, const QString& warehouse, const QList<BatchCharge>& charges, int direction)
{
    // Few hundred lines a round: the statements' parameters stay well within both engines' limits.
    constexpr int chargesPerRound = 300;
    for (int from = 0; from < charges.size(); from += chargesPerRound) {
        const QList<BatchCharge> round = charges.mid(from, chargesPerRound);
        // Every source line of the batches charged, locked in the order of its key. Each batch is
        // its own term with the warehouse, so that both engines find it through the index on
        // warehouse, material and batch; the codes compare as the view's do.
        const auto pair = [](const QString& material, const QString& batch) {
            return material.trimmed().toLower() + QChar(0x1f) + batch.trimmed().toLower();
        };
        QStringList terms;
        QVariantList params;
        QSet<QString> named;
        for (const BatchCharge& c : round) {
            if (named.contains(pair(c.material, c.batch)))
                continue;
            named.insert(pair(c.material, c.batch));
            terms << QStringLiteral("(b.WhCode = ? AND b.MNumber = ? AND b.BatchNum = ?)");
            params << warehouse.trimmed() << c.material.trimmed() << c.batch.trimmed();
        }
        const QString where = QStringLiteral(" WHERE (") + terms.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        const QString lock = updateLockOfClause(conn, QStringLiteral("s"));
        // The source lines of one table (`total` and `issued` its quantity columns, `main` and
        // `sub` its key), those of stock documents (isqc not 0) or of opening stock.
        const auto sourceLines = [&](const char* table, const char* total, const char* issued, const char* main,
                                     const char* sub, bool documentLines) {
            return conn.query(
                QStringLiteral("SELECT b.MNumber, b.BatchNum, b.FatherTableNum, b.SubTableNum, "
                               "s.%2 AS total, s.%3 AS issued FROM kf_batch b JOIN %1 s "
                               "ON s.%4 = b.FatherTableNum AND s.%5 = b.SubTableNum")
                        .arg(QLatin1String(table), QLatin1String(total), QLatin1String(issued), QLatin1String(main),
                             QLatin1String(sub))
                    + where + (documentLines ? QStringLiteral(" AND b.isqc <> 0") : QStringLiteral(" AND b.isqc = 0"))
                    + QStringLiteral(" ORDER BY b.FatherTableNum, b.SubTableNum") + lock,
                params);
        };
        const RecordSet documentLines =
            sourceLines("Gy_InOutSub", "FactReceiptQuan", "AddupIssueQuan", "InOutMainID", "InOutSubID", true);
        const RecordSet openingLines =
            sourceLines("Kf_StartSub", "Quan", "IssueQuan", "StartMainId", "StartSubId", false);
        // The sources in PickBatches' order: opening-stock lines first for an audit, document
        // lines first for an unaudit. The rows of each (material, batch) are kept in that order
        // as indexes of their source line's state: two rows naming one source line share it.
        QList<SourceState> states;
        QHash<QString, QList<int>> sourcesOf;
        QHash<QString, int> known;
        const auto read = [&](const RecordSet& rs, bool documentLine) {
            for (const Row& r : rs) {
                const qint64 bill = r.toInt64("FatherTableNum"), line = r.toInt64("SubTableNum");
                const QString key = QStringLiteral("%1/%2/%3").arg(int(documentLine)).arg(bill).arg(line);
                auto it = known.find(key);
                if (it == known.end()) {
                    SourceState s;
                    s.source = {bill, line, documentLine};
                    s.total = r.value("total");
                    s.issued = r.value("issued");
                    it = known.insert(key, int(states.size()));
                    states << s;
                }
                sourcesOf[pair(r.string("MNumber"), r.string("BatchNum"))] << *it;
            }
        };
        if (direction == 0) {
            read(openingLines, false);
            read(documentLines, true);
        } else {
            read(documentLines, true);
            read(openingLines, false);
        }
        for (const BatchCharge& c : round) {
            double toPlace = c.quantity;
            for (const int state : sourcesOf.value(pair(c.material, c.batch))) {
                SourceState& s = states[state];
                // An audit picks the lines still open for issue when it comes to this line.
                if (direction == 0 && s.total.toDouble() - s.issued.toDouble() <= 0)
                    continue;
                if (s.total.isNull() || s.issued.isNull())
                    throw DbError(DbError::Other, QStringLiteral("批次来源行的数量为空,无法分配出库数量!"));
                bool done = false;
                const double amount = placedOn(s.total.toDouble(), s.issued.toDouble(), toPlace, direction, done);
                s.issued = s.issued.toDouble() + amount;
                s.changed = true;
                if (done)
                    break;
                toPlace -= direction == 0 ? amount : -amount;
            }
        }
        // The new issued quantities, one statement per table; the first row carries the types.
        for (const bool documentLine : {true, false}) {
            QString rows;
            QVariantList values;
            for (const SourceState& s : states) {
                if (!s.changed || s.source.documentLine != documentLine)
                    continue;
                rows += rows.isEmpty()
                    ? QStringLiteral("(CAST(? AS BIGINT), CAST(? AS BIGINT), CAST(? AS DOUBLE PRECISION))")
                    : QStringLiteral(", (?, ?, ?)");
                values << s.source.billId << s.source.lineId << s.issued;
            }
            if (rows.isEmpty())
                continue;
            conn.exec(
                documentLine
                    ? QStringLiteral("UPDATE Gy_InOutSub SET AddupIssueQuan = v.column3 FROM (VALUES %1) AS v "
                                     "WHERE Gy_InOutSub.InOutMainID = v.column1 AND Gy_InOutSub.InOutSubID = v.column2")
                          .arg(rows)
                    : QStringLiteral("UPDATE Kf_StartSub SET IssueQuan = v.column3 FROM (VALUES %1) AS v "
                                     "WHERE Kf_StartSub.StartMainId = v.column1 AND Kf_StartSub.StartSubId = v.column2")
                          .arg(rows),
                values);
        }
    }
}

}   // namespace qorv
