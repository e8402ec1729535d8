#include "database/procedures/stock_posting.h"

#include "platform/db/connection.h"

#include <QStringList>


namespace qorv {

namespace {

const QStringList positionColumns = {
    QStringLiteral("MNumber"),  QStringLiteral("WhCode"),    QStringLiteral("MArea"),       QStringLiteral("BatchNum"),
    QStringLiteral("PrjCode"),  QStringLiteral("GradeCode"), QStringLiteral("AssiUnitCode"),
};

// The lines of one document summed by stock position. Letter case does not tell codes apart,
// so positions are grouped by their lower-case codes, as the stock key compares them.
const QString postLines = QStringLiteral(
    "INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
    "Quan, AssiQuan) "
    "SELECT h.InOutMainID, MIN(TRIM(s.MNumber)), MIN(TRIM(h.WhCode)), MIN(TRIM(COALESCE(s.MArea, ''))), "
    "MIN(TRIM(COALESCE(s.BatchNum, ''))), MIN(TRIM(COALESCE(h.PrjCode, ''))), MIN(TRIM(COALESCE(s.GradeCode, ''))), "
    "MIN(TRIM(COALESCE(s.AssiUnitCode, ''))), "
    "SUM(COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.FactIssueQuan, 0)), "
    "SUM(COALESCE(s.AssiReceiptQuan, 0) - COALESCE(s.AssiIssueQuan, 0)) "
    "FROM Gy_InOutMain h JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID "
    "WHERE h.InOutMainID = ? AND TRIM(COALESCE(h.WhCode, '')) <> '' "
    "GROUP BY h.InOutMainID, LOWER(TRIM(s.MNumber)), LOWER(TRIM(COALESCE(s.MArea, ''))), "
    "LOWER(TRIM(COALESCE(s.BatchNum, ''))), LOWER(TRIM(COALESCE(s.GradeCode, ''))), "
    "LOWER(TRIM(COALESCE(s.AssiUnitCode, '')))");

// The same from the lines alone, with the header's warehouse and project given.
const QString postLinesOfHeader = QStringLiteral(
    "INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
    "Quan, AssiQuan) "
    "SELECT s.InOutMainID, MIN(TRIM(s.MNumber)), CAST(? AS VARCHAR(20)), MIN(TRIM(COALESCE(s.MArea, ''))), "
    "MIN(TRIM(COALESCE(s.BatchNum, ''))), CAST(? AS VARCHAR(20)), MIN(TRIM(COALESCE(s.GradeCode, ''))), "
    "MIN(TRIM(COALESCE(s.AssiUnitCode, ''))), "
    "SUM(COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.FactIssueQuan, 0)), "
    "SUM(COALESCE(s.AssiReceiptQuan, 0) - COALESCE(s.AssiIssueQuan, 0)) "
    "FROM Gy_InOutSub s WHERE s.InOutMainID = ? "
    "GROUP BY s.InOutMainID, LOWER(TRIM(s.MNumber)), LOWER(TRIM(COALESCE(s.MArea, ''))), "
    "LOWER(TRIM(COALESCE(s.BatchNum, ''))), LOWER(TRIM(COALESCE(s.GradeCode, ''))), "
    "LOWER(TRIM(COALESCE(s.AssiUnitCode, '')))");

// The order in which stock positions are locked, the same for every audit and unaudit: the
// server's order of the lower-case codes.
const QString positionOrder = QStringLiteral(
    " ORDER BY LOWER(MNumber), LOWER(WhCode), LOWER(MArea), LOWER(BatchNum), LOWER(PrjCode), LOWER(GradeCode), "
    "LOWER(AssiUnitCode)");

// Adds what the document posted to current stock, position by position in that order.
const QString addPosted =
    QStringLiteral("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, "
                   "AssiQuan) "
                   "SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, Quan, AssiQuan "
                   "FROM Kf_NowQuanMove WHERE InOutMainID = ?")
    + positionOrder
    + QStringLiteral(" ON CONFLICT (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode) "
                     "DO UPDATE SET EndQuan = Kf_NowQuan.EndQuan + excluded.EndQuan, "
                     "AssiQuan = Kf_NowQuan.AssiQuan + excluded.AssiQuan");

const QString readPosted = QStringLiteral(
    "SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, Quan, AssiQuan "
    "FROM Kf_NowQuanMove WHERE InOutMainID = ?") + positionOrder;

DbError postingError(const QString &text)
{
    return DbError(DbError::Other, text);
}

// A warehouse being counted takes no posting in or out until its count is posted, undone or
// deleted. The row is read under a share lock on PostgreSQL, so a count activation waits for the
// postings already under way and a posting that comes after it sees the flag; SQLite's write
// transaction holds the database's write lock already.
void refuseFrozenWarehouse(Connection &conn, const QString &whCode)
{
    const QString sql = QStringLiteral("SELECT FreezeFlag FROM Gy_Warehouse WHERE LOWER(WhCode) = LOWER(?)")
        + (conn.isPostgres() ? QStringLiteral(" FOR SHARE") : QString());
    const RecordSet rs = conn.query(sql, {whCode.trimmed()});
    for (const Row &r : rs)
        if (r.value(0).toInt() != 0)
            throw DbError(DbError::Other, frozenWarehouseText);
}

int audit(Connection &conn, qint64 id, const StockDocumentHeader *header)
{
    if (header && header->whCode.isEmpty())
        throw postingError(QStringLiteral("单据%1没有仓库,不能记入现存量!").arg(id));
    if (header) {
        refuseFrozenWarehouse(conn, header->whCode);
    } else {
        const QVariant wh = conn.scalar(QStringLiteral("SELECT WhCode FROM Gy_InOutMain WHERE InOutMainID = ?"), {id});
        if (!wh.isNull())
            refuseFrozenWarehouse(conn, wh.toString());
    }
    int positions = 0;
    try {
        positions = header ? conn.exec(postLinesOfHeader, {header->whCode, header->prjCode, id})
                           : conn.exec(postLines, {id});
    } catch (const DbError &e) {
        if (e.kind() == DbError::UniqueViolation)
            throw postingError(QStringLiteral("单据%1已记入现存量,不能重复记帐!").arg(id));
        throw;
    }
    if (positions == 0 && header)
        return 0;   // a document without lines moves nothing
    if (positions == 0) {
        const RecordSet header = conn.query(QStringLiteral("SELECT WhCode FROM Gy_InOutMain WHERE InOutMainID = ?"), {id});
        if (header.isEmpty())
            throw postingError(QStringLiteral("单据%1不存在!").arg(id));
        if (header.first().string("WhCode").trimmed().isEmpty())
            throw postingError(QStringLiteral("单据%1没有仓库,不能记入现存量!").arg(id));
        return 0;   // a document without lines moves nothing
    }
    conn.exec(addPosted, {id});
    return positions;
}

int unaudit(Connection &conn, qint64 id)
{
    // The posted rows are locked first, so a second unaudit of the document waits here and then
    // finds them gone; they come in the order in which the stock rows are to be locked.
    const RecordSet posted = conn.lockForUpdate(readPosted, {id});
    if (posted.isEmpty())
        return 0;   // never posted, or already taken back by another transaction
    refuseFrozenWarehouse(conn, posted.first().string("WhCode"));
    conn.exec(QStringLiteral("DELETE FROM Kf_NowQuanMove WHERE InOutMainID = ?"), {id});

    QString sql = QStringLiteral(
        "INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, AssiQuan) "
        "VALUES ");
    QVariantList params;
    for (int i = 0; i < posted.count(); ++i) {
        const Row r = posted.row(i);
        sql += i == 0 ? QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const QString &c : positionColumns)
            params << r.string(c);
        params << -r.toDouble("Quan") << -r.toDouble("AssiQuan");
    }
    sql += QStringLiteral(
        " ON CONFLICT (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode) "
        "DO UPDATE SET EndQuan = Kf_NowQuan.EndQuan + excluded.EndQuan, "
        "AssiQuan = Kf_NowQuan.AssiQuan + excluded.AssiQuan");
    conn.exec(sql, params);
    return posted.count();
}

qint64 documentIdArgument(const QVariant &value)
{
    bool ok = false;
    const qint64 id = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw postingError(QStringLiteral("KF_SP_EndQuanNew: 单据号“%1”不正确!").arg(value.toString()));
    return id;
}

int flagArgument(const QVariant &value, const char *what)
{
    bool ok = false;
    const int flag = value.toString().trimmed().toInt(&ok);
    if (!ok || (flag != 0 && flag != 1))
        throw postingError(QStringLiteral("KF_SP_EndQuanNew: %1 must be 0 or 1, not “%2”.")
                               .arg(QLatin1String(what), value.toString()));
    return flag;
}

int post(Connection &conn, qint64 documentId, StockPosting direction, const StockDocumentHeader *header)
{
    const auto body = [&] {
        return direction == StockPosting::Audit ? audit(conn, documentId, header) : unaudit(conn, documentId);
    };
    // Inside the caller's transaction no savepoint of its own: a failure spoils that
    // transaction, and the caller's audit rolls back as a whole.
    if (conn.inTransaction())
        return body();
    Transaction tx(conn);
    const int n = body();
    tx.commit();
    return n;
}

} // namespace

int postStockDocument(Connection &conn, qint64 documentId, StockPosting direction)
{
    return post(conn, documentId, direction, nullptr);
}

int postStockDocument(Connection &conn, qint64 documentId, StockPosting direction, const StockDocumentHeader &header)
{
    return post(conn, documentId, direction, &header);
}

QVariantList endQuanNewProcedure(Connection &conn, const QVariantList &args)
{
    if (args.size() != 3)
        throw postingError(QStringLiteral("KF_SP_EndQuanNew takes 3 arguments, not %1.").arg(args.size()));
    const qint64 id = documentIdArgument(args.at(0));
    const int direction = flagArgument(args.at(1), "the direction");
    flagArgument(args.at(2), "the document family");   // the lines tell the direction of each line
    postStockDocument(conn, id, direction == 0 ? StockPosting::Audit : StockPosting::Unaudit);
    return {};
}

} // namespace qorv
