#include "database/procedures/stock_posting.h"
#include "database/procedures/stock_deletes.h"

#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/key_locks.h"
#include "platform/db/engine_sql.h"

#include <QHash>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qorv {

namespace {

// `statement` with its %1 and %2 given the moved quantity and the moved auxiliary quantity of
// the lines summed (receipt less issue), each beyond the column's range a Null; `lines` is the
// lines' alias with its dot, or empty where the statement reads the table by its name.
QString withMovedSums(const QString& statement, const QString& lines)
{
    return statement.arg(
        fittingSum(QStringLiteral("SUM(COALESCE(%1FactReceiptQuan, 0) - COALESCE(%1FactIssueQuan, 0))").arg(lines)),
        fittingSum(QStringLiteral("SUM(COALESCE(%1AssiReceiptQuan, 0) - COALESCE(%1AssiIssueQuan, 0))").arg(lines)));
}

// The lines of one document summed by stock position, with the header's warehouse and
// project. Letter case does not tell codes apart, so positions are grouped by their lower-case
// codes, as the stock key compares them.
const QString movedLines = withMovedSums(
    QStringLiteral(
        "INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
        "Quan, AssiQuan) "
        "SELECT s.InOutMainID, MIN(TRIM(s.MNumber)), CAST(? AS VARCHAR(20)), MIN(TRIM(COALESCE(s.MArea, ''))), "
        "MIN(TRIM(COALESCE(s.BatchNum, ''))), CAST(? AS VARCHAR(20)), MIN(TRIM(COALESCE(s.GradeCode, ''))), "
        "MIN(TRIM(COALESCE(s.AssiUnitCode, ''))), "
        "%1, %2 FROM Gy_InOutSub s WHERE s.InOutMainID = ?"),
    QStringLiteral("s."));
const QString movedGrouping =
    QStringLiteral(" GROUP BY s.InOutMainID, LOWER(TRIM(s.MNumber)), LOWER(TRIM(COALESCE(s.MArea, ''))), "
                   "LOWER(TRIM(COALESCE(s.BatchNum, ''))), LOWER(TRIM(COALESCE(s.GradeCode, ''))), "
                   "LOWER(TRIM(COALESCE(s.AssiUnitCode, '')))");
// SQLite: the same, the lines' codes trimmed once and grouped by the NOCASE comparison, which
// folds letter case as LOWER() does (both only the ASCII letters) without a lower-case copy
// of each code to sort: a fifth of the statement's time on a document of hundreds of lines.
// Its parameters are the document, the warehouse, the project.
const QString postLinesSqlite =
    QStringLiteral(
        "WITH l AS MATERIALIZED (SELECT InOutMainID, TRIM(MNumber) COLLATE NOCASE AS MNumber, "
        "TRIM(COALESCE(MArea, '')) COLLATE NOCASE AS MArea, TRIM(COALESCE(BatchNum, '')) COLLATE NOCASE AS BatchNum, "
        "TRIM(COALESCE(GradeCode, '')) COLLATE NOCASE AS GradeCode, "
        "TRIM(COALESCE(AssiUnitCode, '')) COLLATE NOCASE AS AssiUnitCode, "
        "COALESCE(FactReceiptQuan, 0) - COALESCE(FactIssueQuan, 0) AS Quan, "
        "COALESCE(AssiReceiptQuan, 0) - COALESCE(AssiIssueQuan, 0) AS AssiQuan "
        "FROM Gy_InOutSub WHERE InOutMainID = ?) "
        "INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
        "Quan, AssiQuan) "
        "SELECT InOutMainID, MIN(MNumber), CAST(? AS VARCHAR(20)), MIN(MArea), MIN(BatchNum), CAST(? AS VARCHAR(20)), "
        "MIN(GradeCode), MIN(AssiUnitCode), %1, %2 "
        "FROM l GROUP BY InOutMainID, MNumber, MArea, BatchNum, GradeCode, AssiUnitCode")
        .arg(fittingSum(QStringLiteral("SUM(Quan)")), fittingSum(QStringLiteral("SUM(AssiQuan)")));

// SQLite, the common case: a document none of whose lines has a blank in a code (TRIM takes
// off blanks only) has nothing to trim, and its lines are grouped by their codes as stored,
// without a trimmed copy of each code written aside and read again: two fifths of the
// statement's time. Each position takes its codes from its first line (the lowest InOutSubID:
// with MIN() as the only min/max aggregate, SQLite takes the bare columns from the row that
// holds the minimum), as postLinesSqlite's MIN() of codes equal but for letter case does (the
// first of equals, the lines read in their order). A document with a blank in a code moves
// nothing here, and postLinesSqlite posts it. Its parameters are the warehouse, the project,
// the document twice.
const QString postPlainLinesSqlite = withMovedSums(
    QStringLiteral(
        "INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
        "Quan, AssiQuan) "
        "SELECT InOutMainID, MNumber, CAST(? AS VARCHAR(20)), MArea, BatchNum, CAST(? AS VARCHAR(20)), GradeCode, "
        "AssiUnitCode, Quan, AssiQuan FROM ("
        "SELECT InOutMainID, MNumber, COALESCE(MArea, '') AS MArea, COALESCE(BatchNum, '') AS BatchNum, "
        "COALESCE(GradeCode, '') AS GradeCode, COALESCE(AssiUnitCode, '') AS AssiUnitCode, "
        "%1 AS Quan, %2 AS AssiQuan, MIN(InOutSubID) AS FirstLine "
        "FROM Gy_InOutSub WHERE InOutMainID = ? AND NOT EXISTS (SELECT 1 FROM Gy_InOutSub WHERE InOutMainID = ? "
        "AND (instr(MNumber, ' ') OR instr(MArea, ' ') OR instr(BatchNum, ' ') OR instr(GradeCode, ' ') "
        "OR instr(AssiUnitCode, ' '))) "
        "GROUP BY InOutMainID, MNumber, COALESCE(MArea, '') COLLATE NOCASE, COALESCE(BatchNum, '') COLLATE NOCASE, "
        "COALESCE(GradeCode, '') COLLATE NOCASE, COALESCE(AssiUnitCode, '') COLLATE NOCASE)"),
    QString());

// The order in which stock positions are locked, the same for every audit and unaudit: the
// server's order of the lower-case codes. The movement rows hold trimmed codes in columns that
// compare without regard to case (SQLite NOCASE, PostgreSQL citext), so their own order is that
// order, and the movement table's key gives a document's rows in it without a sort.
const QString positionOrder =
    QStringLiteral(" ORDER BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode");

// Current stock takes a position's quantities in, adding to the row it has; a sum beyond the
// column's range is refused.
const QString addToStock =
    QStringLiteral(" ON CONFLICT (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode) "
                   "DO UPDATE SET EndQuan = %1, AssiQuan = %2")
        .arg(fittingSum(QStringLiteral("Kf_NowQuan.EndQuan + excluded.EndQuan")),
             fittingSum(QStringLiteral("Kf_NowQuan.AssiQuan + excluded.AssiQuan")));

// Whether `e` is the engine refusing a quantity out of range: PostgreSQL's numeric overflow, or
// the Null a sum beyond the range became (fittingSum()) meeting the NOT NULL column.
bool overflowed(const DbError& e) { return isOutOfRange(e) || isNullRefused(e); }

// Adds what the document posted to current stock, position by position in that order.
const QString addPosted =
    QStringLiteral(
        "INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, "
        "AssiQuan) "
        "SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, Quan, AssiQuan "
        "FROM Kf_NowQuanMove WHERE InOutMainID = ?")
    + positionOrder + addToStock;

// The warehouse's code compares without regard to case as it is stored, so its key finds the row.
const QString warehouseFlag = QStringLiteral("SELECT FreezeFlag FROM Gy_Warehouse WHERE WhCode = ?");

// PostgreSQL: the lines summed into Kf_NowQuanMove unless the warehouse is frozen. Its
// parameters are the warehouse, the project, the document and the warehouse again. The
// warehouse's code is a citext column, whose equality ignores letter case as LOWER() on both
// sides does: compared as it is, the warehouse's key finds its row, where LOWER() read every
// warehouse on every audit. Current
// stock then takes the rows in a statement of its own (addPosted): folded into this one as a
// further step of a WITH, the posting held the stock rows' locks longer, and audits of the
// same materials from several workstations waited on each other a third longer.
const QString postLinesUnlessFrozen = movedLines
    + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Gy_Warehouse w WHERE w.WhCode = ? AND w.FreezeFlag <> 0)")
    + movedGrouping;
// PostgreSQL: the same when the warehouse's flag is known already (StockDocumentHeader::frozenKnown).
// Its parameters are the warehouse, the project, the document.
const QString postLines = movedLines + movedGrouping;

// The key of a warehouse's posting lock, computed by the server from the code in `operand` (a
// column or a parameter), so that every workstation locks the same key for the same warehouse
// whatever the letter case or blanks of the code.
QString postingLockKey(const QString& operand)
{
    return QStringLiteral("hashtextextended('stock posting ' || LOWER(TRIM(COALESCE(%1, ''))), 0)").arg(operand);
}

DbError postingError(const QString& text) { return DbError(DbError::Other, text); }

// A warehouse being counted takes no posting in or out until its count is posted, undone or
// deleted. The row is read under a share lock on PostgreSQL, so a count activation waits for the
// postings already under way and a posting that comes after it sees the flag; SQLite's write
// transaction holds the database's write lock already.
void refuseFrozenWarehouse(Connection& conn, const QString& whCode)
{
    const QString sql = warehouseFlag + readLockClause(conn);
    const RecordSet rs = conn.query(sql, {whCode.trimmed()});
    for (const Row& r : rs)
        if (r.value(0).toInt() != 0)
            throw PostingRefusedError(PostingRefusedError::FrozenWarehouse, frozenWarehouseText);
}

// The header values a posting needs, read from the stored document with its warehouse guard.
StockDocumentHeader storedHeader(Connection& conn, qint64 id)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT ") + stockDocumentHeaderColumns(conn)
                                        + QStringLiteral(" FROM Gy_InOutMain WHERE InOutMainID = ?"),
                                    {id});
    if (rs.isEmpty())
        throw postingError(QStringLiteral("单据%1不存在!").arg(id));
    return stockDocumentHeader(rs.first());
}

int audit(Connection& conn, qint64 id, const StockDocumentHeader* given)
{
    const StockDocumentHeader header = given ? *given : storedHeader(conn, id);
    if (header.whCode.trimmed().isEmpty())
        throw postingError(QStringLiteral("单据%1没有仓库,不能记入现存量!").arg(id));
    try {
        const bool frozenKnown = header.guarded && header.frozenKnown;
        if (frozenKnown && header.frozen)
            throw PostingRefusedError(PostingRefusedError::FrozenWarehouse, frozenWarehouseText);
        // Without the warehouse's posting lock its row is read under a share lock first.
        if (!header.guarded)
            refuseFrozenWarehouse(conn, header.whCode);
        if (!writeLocksWholeDatabase(conn)) {
            const int positions = frozenKnown
                ? conn.exec(postLines, {header.whCode, header.prjCode, id})
                : conn.exec(postLinesUnlessFrozen, {header.whCode, header.prjCode, id, header.whCode.trimmed()});
            if (positions == 0) {   // no lines, or a frozen warehouse
                if (!frozenKnown)
                    refuseFrozenWarehouse(conn, header.whCode);
                return 0;
            }
            conn.exec(addPosted, {id});
            return positions;
        }
        int positions = conn.exec(postPlainLinesSqlite, {header.whCode, header.prjCode, id, id});
        if (positions == 0)   // a blank in a code, or no lines
            positions = conn.exec(postLinesSqlite, {id, header.whCode, header.prjCode});
        if (positions > 0)   // a document without lines moves nothing
            conn.exec(addPosted, {id});
        return positions;
    } catch (const PostingRefusedError&) {
        throw;
    } catch (const DbError& e) {
        if (e.kind() == DbError::UniqueViolation)
            throw postingError(QStringLiteral("单据%1已记入现存量,不能重复记帐!").arg(id));
        if (overflowed(e))
            throw PostingRefusedError(PostingRefusedError::Overflow, QString());
        throw;
    }
}

// Takes what the document posted off current stock, position by position in the locking
// order, in one statement: the work grows with the number of positions, whatever their count.
const QString takeOffPosted =
    QStringLiteral(
        "INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, "
        "AssiQuan) "
        "SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, -Quan, -AssiQuan "
        "FROM Kf_NowQuanMove WHERE InOutMainID = ?")
    + positionOrder + addToStock;

// The first position (in the locking order) that the unaudit just lowered below zero, with
// what it held before; `onlyBatches` looks at positions with a batch number only. The
// positions are still locked by the unaudit's update.
const QString belowZero =
    QStringLiteral("SELECT n.MNumber, n.BatchNum, n.EndQuan + m.Quan AS Held FROM Kf_NowQuanMove m "
                   "JOIN Kf_NowQuan n ON n.MNumber = m.MNumber AND n.WhCode = m.WhCode AND n.MArea = m.MArea "
                   "AND n.BatchNum = m.BatchNum AND n.PrjCode = m.PrjCode AND n.GradeCode = m.GradeCode "
                   "AND n.AssiUnitCode = m.AssiUnitCode "
                   "WHERE m.InOutMainID = ? AND m.Quan > 0 AND n.EndQuan < -0.000000001");

int unaudit(Connection& conn, qint64 id, NegativeStock negative, const StockDocumentHeader* header)
{
    // The posted rows are locked first, so a second unaudit of the document waits here and then
    // finds them gone.
    const RecordSet posted = conn.lockForUpdate(
        QStringLiteral("SELECT WhCode FROM Kf_NowQuanMove WHERE InOutMainID = ?") + positionOrder, {id});
    if (posted.isEmpty())
        return 0;   // never posted, or already taken back by another transaction
    if (header && header->guarded && header->frozenKnown) {
        if (header->frozen)
            throw PostingRefusedError(PostingRefusedError::FrozenWarehouse, frozenWarehouseText);
    } else {
        refuseFrozenWarehouse(conn, posted.first().string("WhCode"));
    }
    try {
        conn.exec(takeOffPosted, {id});
    } catch (const DbError& e) {
        if (overflowed(e))
            throw PostingRefusedError(PostingRefusedError::Overflow, QString());
        throw;
    }
    if (negative != NegativeStock::Allowed) {
        QString sql = belowZero;
        if (negative == NegativeStock::RefusedForBatches)
            sql += QStringLiteral(" AND m.BatchNum <> ''");
        sql += QStringLiteral(" ORDER BY LOWER(m.MNumber), LOWER(m.WhCode), LOWER(m.MArea), LOWER(m.BatchNum), "
                              "LOWER(m.PrjCode), LOWER(m.GradeCode), LOWER(m.AssiUnitCode)");
        const RecordSet short_ = conn.query(sql, {id}, 1);
        if (!short_.isEmpty())
            throw StockShortfallError(short_.first().string("MNumber").trimmed(),
                                      short_.first().string("BatchNum").trimmed(), short_.first().toDouble("Held"));
    }
    deleteStockRows(conn, StockRows::DocumentMoves, id);
    return int(posted.count());
}

qint64 documentIdArgument(const QVariant& value)
{
    bool ok = false;
    const qint64 id = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw postingError(QStringLiteral("KF_SP_EndQuanNew: 单据号“%1”不正确!").arg(value.toString()));
    return id;
}

int flagArgument(const QVariant& value, const char* what)
{
    bool ok = false;
    const int flag = value.toString().trimmed().toInt(&ok);
    if (!ok || (flag != 0 && flag != 1))
        throw postingError(QStringLiteral("KF_SP_EndQuanNew: %1 must be 0 or 1, not “%2”.")
                               .arg(QLatin1String(what), value.toString()));
    return flag;
}

int post(Connection& conn, qint64 documentId, StockPosting direction, const StockDocumentHeader* header,
         NegativeStock negative = NegativeStock::Allowed)
{
    const auto body = [&] {
        return direction == StockPosting::Audit ? audit(conn, documentId, header)
                                                : unaudit(conn, documentId, negative, header);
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

}   // namespace

int stockOverflowLine(Connection& conn, qint64 id, StockPosting direction)
{
    const RecordSet header =
        conn.query(QStringLiteral("SELECT TRIM(COALESCE(WhCode, '')), TRIM(COALESCE(PrjCode, '')) FROM Gy_InOutMain "
                                  "WHERE InOutMainID = ?"),
                   {id});
    if (header.isEmpty())
        return 0;
    // The positions in line order, summed in a wider type than the column's, which no sum of
    // stored quantities leaves.
    struct Position
    {
        int firstLine = 0;
        long double quantity = 0, assiQuantity = 0;
        QStringList codes;
    };
    QVector<Position> positions;
    QHash<QString, int> indexOf;
    int line = 0;
    conn.eachRow(QStringLiteral("SELECT TRIM(COALESCE(MNumber, '')), TRIM(COALESCE(MArea, '')), "
                                "TRIM(COALESCE(BatchNum, '')), TRIM(COALESCE(GradeCode, '')), "
                                "TRIM(COALESCE(AssiUnitCode, '')), COALESCE(FactReceiptQuan, 0), "
                                "COALESCE(FactIssueQuan, 0), COALESCE(AssiReceiptQuan, 0), COALESCE(AssiIssueQuan, 0) "
                                "FROM Gy_InOutSub WHERE InOutMainID = ? ORDER BY InOutSubID"),
                 {id}, [&](const Row& r) {
                     ++line;
                     const QStringList codes {r.string(0), r.string(1), r.string(2), r.string(3), r.string(4)};
                     const QString key = codes.join(QChar(0)).toLower();
                     auto it = indexOf.find(key);
                     if (it == indexOf.end()) {
                         it = indexOf.insert(key, int(positions.size()));
                         positions.append(Position {line, 0, 0, codes});
                     }
                     Position& p = positions[*it];
                     p.quantity += static_cast<long double>(r.toDouble(5)) - r.toDouble(6);
                     p.assiQuantity += static_cast<long double>(r.toDouble(7)) - r.toDouble(8);
                 });
    const long double largest = std::numeric_limits<double>::max();
    const auto fits = [&](long double x) { return std::isfinite(x) && std::fabs(x) <= largest; };
    const long double sign = direction == StockPosting::Audit ? 1 : -1;
    int first = 0;
    for (const Position& p : positions) {
        bool over = !fits(p.quantity) || !fits(p.assiQuantity);
        if (!over) {
            // The stock key's columns compare without regard to case (as LOWER() on both sides
            // would), so the position is found through the key.
            const RecordSet stock = conn.query(
                QStringLiteral("SELECT EndQuan, AssiQuan FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = ? "
                               "AND MArea = ? AND BatchNum = ? AND PrjCode = ? AND GradeCode = ? AND AssiUnitCode = ?"),
                {p.codes.at(0), header.first().string(0), p.codes.at(1), p.codes.at(2), header.first().string(1),
                 p.codes.at(3), p.codes.at(4)});
            for (const Row& r : stock)
                over = over || !fits(r.toDouble(0) + sign * p.quantity) || !fits(r.toDouble(1) + sign * p.assiQuantity);
        }
        if (over && (first == 0 || p.firstLine < first))
            first = p.firstLine;
    }
    return first;
}

QString stockDocumentHeaderColumns(const Connection& conn)
{
    static const QString columns =
        QStringLiteral("TRIM(COALESCE(WhCode, '')) AS WhCode, TRIM(COALESCE(PrjCode, '')) AS PrjCode, ");
    static const QString locked = columns + QStringLiteral("(SELECT 1 FROM pg_advisory_xact_lock_shared(")
        + postingLockKey(QStringLiteral("WhCode")) + QStringLiteral(")) AS WhLocked");
    // The warehouse's key compares without regard to case, as LOWER() on both sides would.
    static const QString flagged = columns
        + QStringLiteral("COALESCE((SELECT MAX(w.FreezeFlag) FROM Gy_Warehouse w "
                         "WHERE w.WhCode = Gy_InOutMain.WhCode), 0) AS WhFrozen");
    return writeLocksWholeDatabase(conn) ? flagged : locked;
}

bool postingLockHeld(const Row& row) { return row.hasColumn("WhLocked"); }

StockDocumentHeader stockDocumentHeader(const Row& row)
{
    StockDocumentHeader h {row.string("WhCode"), row.string("PrjCode")};
    h.guarded = true;
    h.frozenKnown = row.hasColumn("WhFrozen");
    h.frozen = h.frozenKnown && row.toInt("WhFrozen") != 0;
    return h;
}

void lockWarehouseAgainstPostings(Connection& conn, const QString& whCode)
{
    // Outside a transaction the lock would end with its own statement and guard nothing.
    if (!conn.inTransaction())
        throw postingError(QStringLiteral("Locking a warehouse against postings needs an open transaction."));
    if (!writeLocksWholeDatabase(conn))
        conn.exec(QStringLiteral("SELECT pg_advisory_xact_lock(") + postingLockKey(QStringLiteral("?"))
                      + QLatin1Char(')'),
                  {whCode});
}

void lockWarehousesAgainstPostings(Connection& conn, const QStringList& whCodes)
{
    for (const QString& c : keyLockOrder(whCodes))
        lockWarehouseAgainstPostings(conn, c);
}

void lockEveryWarehouseAgainstPostings(Connection& conn)
{
    QStringList codes;
    for (const Row& r : conn.query(QStringLiteral("SELECT WhCode FROM Gy_Warehouse")))
        codes << r.string(0);
    lockWarehousesAgainstPostings(conn, codes);
}

int postStockDocument(Connection& conn, qint64 documentId, StockPosting direction)
{
    return post(conn, documentId, direction, nullptr);
}

int postStockDocument(Connection& conn, qint64 documentId, StockPosting direction, const StockDocumentHeader& header)
{
    return post(conn, documentId, direction, &header);
}

int unpostStockDocument(Connection& conn, qint64 documentId, NegativeStock negative, const StockDocumentHeader* header)
{
    return post(conn, documentId, StockPosting::Unaudit, header, negative);
}

StockShortfallError::StockShortfallError(const QString& material, const QString& batch, double held)
    : DbError(DbError::Other, stockShortfallText(material, held)), m_material(material), m_batch(batch), m_held(held)
{ }

QString stockShortfallText(const QString& material, double held)
{
    return QStringLiteral("物料%1已经出库,弃审后现存量将小于零(现存量为:%2),不能弃审!")
        .arg(material, QString::number(held, 'g', 15));
}

QVariantList endQuanNewProcedure(Connection& conn, const QVariantList& args)
{
    if (args.size() != 3)
        throw postingError(QStringLiteral("KF_SP_EndQuanNew takes 3 arguments, not %1.").arg(args.size()));
    const qint64 id = documentIdArgument(args.at(0));
    const int direction = flagArgument(args.at(1), "the direction");
    flagArgument(args.at(2), "the document family");   // the lines tell the direction of each line
    postStockDocument(conn, id, direction == 0 ? StockPosting::Audit : StockPosting::Unaudit);
    return {};
}

}   // namespace qorv
