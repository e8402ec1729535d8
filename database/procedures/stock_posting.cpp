/*
 * Runs the procedures that post a stock document into current stock or take it back, and turns
 * what they refuse into typed errors. Direct postings go through post(), which picks audit() or
 * unaudit(); changes of the audit mark go through marked(). Both roads meet in
 * runPostingProcedure(), whose refused() words the known refusals and lets others travel on, so
 * marked() can still read them as a result. Warehouse locks taken here share one key formula and
 * last as long as the caller's transaction. After an overflow has been rolled back,
 * stockOverflowLine() recomputes the sums to name the line.
 */
#include "database/procedures/stock_posting.h"
#include "database/procedures/audit_mark.h"
#include "database/server/procedure_functions.h"

#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/key_locks.h"
#include "platform/db/engine_sql.h"

#include <QHash>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>

namespace qorv {

namespace {

// Whether `e` is the engine refusing a quantity out of range: PostgreSQL's numeric overflow, or
// the Null a sum beyond the range became meeting the NOT NULL column.
bool overflowed(const DbError& e) { return isOutOfRange(e) || isNullRefused(e); }

// The key of a warehouse's posting lock, computed by the server from the code in `operand` (a
// column or a parameter), so that every workstation locks the same key for the same warehouse
// whatever the letter case or blanks of the code.
QString postingLockKey(const QString& operand)
{
    // The text before the code keeps these keys apart from other uses of the same hash, and a null
    // code hashes as the empty one: " A01 " and "a01" both hash "stock posting a01". The operand
    // becomes part of the SQL, so pass a column name or a placeholder here, not a code itself.
    return QStringLiteral("hashtextextended('stock posting ' || LOWER(TRIM(COALESCE(%1, ''))), 0)").arg(operand);
}

DbError postingError(const QString& text) { return DbError(DbError::Other, text); }

// A refusal of the posting's procedure in the words of its callers.
[[noreturn]] void refused(const ProcedureRefusal& r, qint64 id)
{
    // Call this from inside the handler that caught `r`: a refusal matching no name below ends in
    // the bare rethrow, which needs an exception being handled.
    const QString why = r.refusal();
    if (why == QLatin1String("frozen"))
        throw PostingRefusedError(PostingRefusedError::FrozenWarehouse, frozenWarehouseText);
    if (why == QLatin1String("shortfall"))
        throw StockShortfallError(r.value(QStringLiteral("material")).toString().trimmed(),
                                  r.value(QStringLiteral("batch")).toString().trimmed(),
                                  r.value(QStringLiteral("held")).toDouble());
    if (why == QLatin1String("missing"))
        throw postingError(QStringLiteral("单据%1不存在!").arg(id));
    if (why == QLatin1String("nowarehouse"))
        throw postingError(QStringLiteral("单据%1没有仓库,不能记入现存量!").arg(id));
    if (why == QLatin1String("unmarked"))
        throw postingError(QStringLiteral("单据%1未审核,不能记入现存量!").arg(id));
    if (why == QLatin1String("batchnull"))
        throw postingError(QStringLiteral("批次来源行的数量为空,无法分配出库数量!"));
    if (why == QLatin1String("overflow"))
        throw SumOutOfRangeError();
    if (why == QLatin1String("marked"))
        throw postingError(QStringLiteral("单据%1已审核,不能从现存量中取回!").arg(id));
    // Rethrows the ProcedureRefusal itself, so "nodocument" or "audited" reaches marked() with its
    // name intact.
    throw;
}

int audit(Connection& conn, qint64 id, const StockDocumentHeader* given)
{
    // A header read under the warehouse's guard is handed on; any other is read again there.
    const bool guarded = given && given->guarded;
    // A frozen flag counts as known only when it was read under the guard; otherwise a count could
    // have set it since, and the procedure has to read it itself.
    const bool known = guarded && given->frozenKnown;
    static const ProcedureText& post = server::procedureText(QStringLiteral("stock_post"));
    return runPostingProcedure(conn, post, id, StockPosting::Audit,
                               {{"id", id},
                                {"given", guarded},
                                {"wh", guarded ? given->whCode.trimmed() : QString()},
                                {"prj", guarded ? given->prjCode.trimmed() : QString()},
                                {"known", known},
                                {"frozen", known && given->frozen}});
}

int unaudit(Connection& conn, qint64 id, NegativeStock negative, const StockDocumentHeader* header)
{
    // Unlike the audit, the unaudit hands over no warehouse or project from the header, just the
    // flag and how to treat stock below zero.
    const bool known = header && header->guarded && header->frozenKnown;
    static const ProcedureText& unpost = server::procedureText(QStringLiteral("stock_unpost"));
    return runPostingProcedure(
        conn, unpost, id, StockPosting::Unaudit,
        {{"id", id}, {"negative", int(negative)}, {"known", known}, {"frozen", known && header->frozen}});
}

qint64 documentIdArgument(const QVariant& value)
{
    // Goes through text so that the number 15 and the text " 15 " give the same id; an empty value
    // or "15a" is refused.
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

int post(Connection& conn, qint64 documentId, StockPosting direction, const StockDocumentHeader* header)
{
    const auto body = [&] {
        // A direct unaudit lets stock go below zero. A caller that wants a shortfall refused
        // passes its NegativeStock to unauditStockMark() instead.
        return direction == StockPosting::Audit ? audit(conn, documentId, header)
                                                : unaudit(conn, documentId, NegativeStock::Allowed, header);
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

int runPostingProcedure(Connection& conn, const ProcedureText& procedure, qint64 id, StockPosting direction,
                        ProcedureArguments arguments)
{
    try {
        return runProcedure(conn, procedure, arguments);
    } catch (const ProcedureRefusal& r) {
        // What refused() throws leaves the function at once; the DbError handler beside this one
        // doesn't see it, so a worded error is not translated twice.
        refused(r, id);
    } catch (const DbError& e) {
        // The movement rows are keyed by document and position, so on an audit a duplicate key
        // means the document is posted already. On an unaudit it would have no such meaning and
        // passes on unchanged.
        if (direction == StockPosting::Audit && e.kind() == DbError::UniqueViolation)
            throw postingError(QStringLiteral("单据%1已记入现存量,不能重复记帐!").arg(id));
        // The text stays empty because the line at fault isn't known here; the caller finds it
        // with stockOverflowLine() after rolling back.
        if (overflowed(e))
            throw PostingRefusedError(PostingRefusedError::Overflow, QString());
        throw;
    }
}

namespace {

// A procedure that changes the mark, its own refusals read back as what it did.
StockMarked marked(const std::function<void()>& run)
{
    // Three refusals about the mark become return values, since nothing was changed. All others,
    // "closedmonth" among them, go on to the caller as exceptions, as do the errors
    // runPostingProcedure() has already worded.
    try {
        run();
    } catch (const ProcedureRefusal& r) {
        const QString why = r.refusal();
        if (why == QLatin1String("nodocument"))
            return StockMarked::NoDocument;
        if (why == QLatin1String("audited") || why == QLatin1String("notaudited"))
            return StockMarked::AlreadyDone;
        throw;
    }
    return StockMarked::Done;
}

}   // namespace

StockMarked auditStockMark(Connection& conn, qint64 id, const QString& auditor, bool postInside)
{
    static const ProcedureText& p = server::procedureText(QStringLiteral("stock_audit"));
    return marked([&] {
        runPostingProcedure(conn, p, id, StockPosting::Audit,
                            {{"id", id}, {"auditor", auditor.trimmed()}, {"posts", postInside ? 1 : 0}});
    });
}

StockMarked stockMarkBy(Connection& conn, const ProcedureText& procedure, qint64 id, StockPosting direction,
                        ProcedureArguments arguments, int& answer)
{
    // `answer` is assigned only when the procedure returns. On NoDocument or AlreadyDone it keeps
    // the value the caller gave it, so test the result before using it.
    return marked([&] { answer = runPostingProcedure(conn, procedure, id, direction, arguments); });
}

StockMarked unauditStockMark(Connection& conn, qint64 id, bool post, NegativeStock negative)
{
    static const ProcedureText& p = server::procedureText(QStringLiteral("stock_unaudit"));
    return marked([&] {
        runPostingProcedure(conn, p, id, StockPosting::Unaudit,
                            {{"id", id}, {"posts", post ? 1 : 0}, {"negative", int(negative)}});
    });
}

void unauditStockMarkWhereSet(Connection& conn, qint64 id, bool post, NegativeStock negative)
{
    const QString mark =
        conn.scalar(QStringLiteral("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?"), {id}).toString();
    if (!isBlankMark(mark))
        unauditStockMark(conn, id, post, negative);
}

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
                     // The zero character between the codes keeps "AB","C" apart from "A","BC",
                     // and lower case lets "a1" and "A1" meet in one position. The codes
                     // themselves stay as the position's first line spells them.
                     const QString key = codes.join(QChar(0)).toLower();
                     auto it = indexOf.find(key);
                     if (it == indexOf.end()) {
                         // The size before the append is the index the new position is about to
                         // get.
                         it = indexOf.insert(key, int(positions.size()));
                         positions.append(Position {line, 0, 0, codes});
                     }
                     // Taken after the append, which may move the vector's elements and leave an
                     // earlier reference dangling.
                     Position& p = positions[*it];
                     // Received 10 and issued 4 add 6. The cast comes before the subtraction so
                     // that the difference is formed in long double; two huge quantities of
                     // opposite sign could leave the range of double.
                     p.quantity += static_cast<long double>(r.toDouble(5)) - r.toDouble(6);
                     p.assiQuantity += static_cast<long double>(r.toDouble(7)) - r.toDouble(8);
                 });
    const long double largest = std::numeric_limits<double>::max();
    // Infinity and NaN fail the first test, and a finite sum too large for a double fails the
    // second.
    const auto fits = [&](long double x) { return std::isfinite(x) && std::fabs(x) <= largest; };
    // An unaudit takes the movement off. Only the range is tested: stock 5 less a movement of 8
    // gives -3, which fits, so a shortfall is not reported as an overflow.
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
            // A position without a stock row yet skips this loop and is judged by its own sum
            // alone.
            for (const Row& r : stock)
                over = over || !fits(r.toDouble(0) + sign * p.quantity) || !fits(r.toDouble(1) + sign * p.assiQuantity);
        }
        if (over && (first == 0 || p.firstLine < first))
            first = p.firstLine;
    }
    return first;
}

namespace {

void lockWarehouse(Connection& conn, const QString& whCode, bool shared)
{
    // Outside a transaction the lock would end with its own statement and guard nothing.
    if (!conn.inTransaction())
        throw postingError(QStringLiteral("Locking a warehouse against postings needs an open transaction."));
    // An engine whose write transaction holds the whole database needs no further lock. The check
    // for an open transaction stands before this, so a call outside one fails on every engine
    // alike.
    if (!writeLocksWholeDatabase(conn))
        conn.exec(QStringLiteral("SELECT %1(")
                          .arg(QLatin1String(shared ? "pg_advisory_xact_lock_shared" : "pg_advisory_xact_lock"))
                      + postingLockKey(QStringLiteral("?")) + QLatin1Char(')'),
                  {whCode});
}

}   // namespace

void lockWarehouseAgainstPostings(Connection& conn, const QString& whCode) { lockWarehouse(conn, whCode, false); }

void lockWarehouseForPosting(Connection& conn, const QString& whCode) { lockWarehouse(conn, whCode, true); }

void lockWarehousesAgainstPostings(Connection& conn, const QStringList& whCodes)
{
    // Sorting matters here: two transactions locking A and B in opposite orders would each wait
    // for the other.
    for (const QString& c : keyLockOrder(whCodes))
        lockWarehouseAgainstPostings(conn, c);
}

void lockEveryWarehouseAgainstPostings(Connection& conn)
{
    // The codes are collected before any lock is taken, so that the locks follow the common key
    // order and not the order in which the query returns the rows.
    QStringList codes;
    for (const Row& r : conn.query(QStringLiteral("SELECT WhCode FROM Gy_Warehouse")))
        codes << r.string(0);
    lockWarehousesAgainstPostings(conn, codes);
}

int postStockDocument(Connection& conn, qint64 documentId, StockPosting direction)
{
    // With no header, the procedure reads the warehouse, project and frozen flag itself.
    return post(conn, documentId, direction, nullptr);
}

int postStockDocument(Connection& conn, qint64 documentId, StockPosting direction, const StockDocumentHeader& header)
{
    return post(conn, documentId, direction, &header);
}

StockShortfallError::StockShortfallError(const QString& material, const QString& batch, double held)
    : DbError(DbError::Other, stockShortfallText(material, held)), m_material(material), m_batch(batch), m_held(held)
{ }

QString stockShortfallText(const QString& material, double held)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3. Both values go
    // into one arg() call, so a material code containing "%2" is not taken for a placeholder.
    return QStringLiteral("物料%1已经出库,弃审后现存量将小于零(现存量为:%2),不能弃审!")
        .arg(material, QString::number(held, 'g', 15));
}

QVariantList endQuanNewProcedure(Connection& conn, const QVariantList& args)
{
    if (args.size() != 3)
        throw postingError(QStringLiteral("KF_SP_EndQuanNew takes 3 arguments, not %1.").arg(args.size()));
    const qint64 id = documentIdArgument(args.at(0));
    const int direction = flagArgument(args.at(1), "the direction");
    // Checked and then dropped: a value other than 0 or 1 is still refused, though either one
    // posts the same way.
    flagArgument(args.at(2), "the document family");   // the lines tell the direction of each line
    postStockDocument(conn, id, direction == 0 ? StockPosting::Audit : StockPosting::Unaudit);
    // The number of positions changed is not handed back through the registry; callers that need
    // it use postStockDocument().
    return {};
}

}   // namespace qorv
