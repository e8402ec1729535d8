/*
 * Closes or reopens a warehouse month for a chosen set of warehouses and reports the result as an
 * outcome with its message. The period comes first, then the warehouses the operator may pick for
 * it, and both go back in as a MonthRun to the close or the reopen. Each run is a single
 * transaction that takes its locks, tests the stored state again under them, and only then works
 * through the warehouses, so what was listed earlier is never relied on. A refusal found on the
 * way is thrown, which undoes the whole run and not just the warehouse at hand.
 */
#include "common/documents/stock/month_close.h"
#include "database/procedures/audit_mark.h"

#include "database/procedures/stock_posting.h"
#include "database/procedures/warehouse_period.h"
#include "platform/db/bound_values.h"
#include "platform/db/connection.h"
#include "platform/db/key_locks.h"
#include "platform/db/retry.h"

#include <cmath>

namespace qorv {

namespace {

// A refusal found under the run's locks: rolls the run back with its own message.
struct RunRefused
{
    // Holds the message and, when unaudited documents stop a close, the list of them, so the
    // caller gets both after the rollback.
    MonthOutcome outcome;
};

bool someWarehouseClosed(Connection& conn)
{
    return !conn.query(QStringLiteral("SELECT 1 FROM Gy_Warehouse WHERE EndDealFlagWh = 1"), {}, 1).isEmpty();
}

// A NULL flag counts as open, and so does a period without a calendar row, since the scalar is
// then null too.
bool periodClosed(Connection& conn, const ClosingPeriod& p)
{
    const QVariant flag =
        conn.scalar(QStringLiteral("SELECT Kfjzbz FROM Gy_kjrlb WHERE KjYear = ? AND Period = ?"), {p.year, p.period});
    return !flag.isNull() && flag.toInt() != 0;
}

// A bill code outside the table still gets a label, so its document stays in the list shown to the
// user.
QString documentKind(const QString& billCode)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("1201"), QStringLiteral("采购入库单")},
        {QStringLiteral("1202"), QStringLiteral("产成品入库单")},
        {QStringLiteral("1203"), QStringLiteral("其它入库单")},
        {QStringLiteral("1204"), QStringLiteral("材料出库单")},
        {QStringLiteral("1205"), QStringLiteral("销售出库单")},
        {QStringLiteral("1206"), QStringLiteral("其它出库单")},
    };
    return names.value(billCode.trimmed(), QStringLiteral("未知单据类型"));
}

// The run's locks, taken before anything it guards is read: the listed warehouses' posting
// locks (an audit holds its warehouse's from its mark on and reads the calendar unlocked; a
// stock count's activation and the rebuild of current stock take theirs first too), the
// period's calendar row, then the warehouses' rows in the one order of keys.
void lockPeriodAndWarehouses(Connection& conn, const MonthRun& run)
{
    lockWarehousesAgainstPostings(conn, run.warehouses);
    conn.lockForUpdate(QStringLiteral("SELECT KjYear FROM Gy_kjrlb WHERE KjYear = ? AND Period = ?"),
                       {run.period.year, run.period.period});
    lockRowsByKey(conn, QStringLiteral("Gy_Warehouse"), QStringLiteral("WhCode"), run.warehouses);
}

// The selection runs parallel to the warehouses by index, and a shorter one leaves the rest
// unchosen: warehouses 01, 02, 03 with selected {true, false} give only 01.
QStringList chosen(const MonthRun& run)
{
    QStringList codes;
    for (int i = 0; i < run.warehouses.size(); ++i)
        if (i < run.selected.size() && run.selected.at(i))
            codes << run.warehouses.at(i).trimmed();
    return codes;
}

// A NULL flag converts to 0 and so reads as not closed.
int warehouseFlag(Connection& conn, const QString& code)
{
    return conn.scalar(QStringLiteral("SELECT EndDealFlagWh FROM Gy_Warehouse WHERE WhCode = ?"), {code}).toInt();
}

// Runs `body` in one transaction (again, whole, when another workstation's transaction got in
// the way): the outcome, or `failed` when the database refused.
template <typename Body>
MonthOutcome runMonth(Connection& conn, const QString& done, const QString& failed, Body&& body)
{
    try {
        // The body can run more than once, so it must carry nothing over from an abandoned
        // attempt; the caller's afterChecks and progress are called again as well.
        withRetry(conn, [&] {
            Transaction tx(conn);
            body();
            tx.commit();
        });
    } catch (const RunRefused& r) {
        return r.outcome;
    } catch (const DbError&) {
        // Only database errors become `failed`; any other exception, for instance one thrown by
        // afterChecks, goes on to the caller.
        return {{MonthOutcome::Failed, failed}};
    }
    return {{MonthOutcome::Done, done}};
}

}   // namespace

ClosingPeriod monthClosingPeriod(Connection& conn, MonthAction action)
{
    // Closing takes the earliest open period. Reopening takes that same period while some
    // warehouse is already closed in it, otherwise the latest closed one. With months 1 and 2
    // closed and 3 open, a reopen gets 3 if a warehouse carries the flag, and 2 if none does.
    const bool forward = action == MonthAction::Close || someWarehouseClosed(conn);
    const RecordSet rs = conn.query(
        forward ? QStringLiteral("SELECT KjYear, Period FROM Gy_kjrlb WHERE Kfjzbz = 0 ORDER BY KjYear, Period")
                : QStringLiteral("SELECT KjYear, Period FROM Gy_kjrlb WHERE Kfjzbz = 1 "
                                 "ORDER BY KjYear DESC, Period DESC"),
        {}, 1);
    if (rs.isEmpty())
        return {};
    return {rs.first().toInt("KjYear"), rs.first().toInt("Period"), true};
}

QVector<ClosingWarehouse> monthClosingWarehouses(Connection& conn, const QString& operatorCode,
                                                 const ClosingPeriod& period, MonthAction action)
{
    const bool closed = periodClosed(conn, period);
    if (closed && action == MonthAction::Close)
        return {};
    // Closing lists the warehouses still open; reopening those closed in the open period, or
    // every one (flag 0 again) when the period itself is closed.
    const int flag = action == MonthAction::Close || closed ? 0 : 1;
    QVector<ClosingWarehouse> list;
    for (const Row& r : conn.query(QStringLiteral("SELECT WhCode, WhName FROM KF_V_WhLimit WHERE Czybm = ? "
                                                  "AND EndDealFlagWh = ? ORDER BY WhCode"),
                                   {operatorCode.trimmed(), flag}))
        list.append({r.string("WhCode").trimmed(), r.string("WhName").trimmed()});
    return list;
}

QVector<UnauditedDocument> unauditedDocuments(Connection& conn, const ClosingPeriod& period,
                                              const QStringList& warehouses, bool withMaterialReceipts)
{
    if (warehouses.isEmpty())
        return {};
    // The values must follow the order of the question marks in the statement: year, period, then
    // one per warehouse code.
    QVariantList params {period.year, period.period};
    for (const QString& c : warehouses)
        params << c.trimmed();
    QVector<UnauditedDocument> list;
    // The multi-argument arg() fills %1 to %3 in one pass, so the inserted pieces are not searched
    // for place markers again.
    for (const Row& r : conn.query(
             QStringLiteral("SELECT BillCode, BillNum, BillDate FROM Gy_InOutMain WHERE kjYear = ? AND Period = ? "
                            "AND %1 AND WhCode IN (%2)%3 ORDER BY BillDate, InOutMainID")
                 .arg(blankMarkTerm(QStringLiteral("KFChecker")), placeholders(int(warehouses.size())),
                      withMaterialReceipts ? QString() : QStringLiteral(" AND BillCode <> '1212'")),
             params))
        list.append({documentKind(r.string("BillCode")), r.string("BillNum").trimmed(), r.date("BillDate")});
    return list;
}

QString unauditedDocumentsText(const QVector<UnauditedDocument>& documents)
{
    const QString eol = QStringLiteral("\r\n");
    QString text = QStringLiteral("以下单据尚未进行审核,不能进行月末结帐!") + eol + QStringLiteral("单据类型")
        + QString(10, QLatin1Char(' ')) + QStringLiteral("单据号") + QString(25, QLatin1Char(' '))
        + QStringLiteral("单据日期");
    const QString gap(5, QLatin1Char(' '));
    for (const UnauditedDocument& d : documents)
        text += eol + d.kind + gap + d.number + gap + d.date.toString(QStringLiteral("yyyy-MM-dd"));
    return text;
}

MonthOutcome closeMonth(Connection& conn, const MonthRun& run)
{
    // Settled before the transaction starts, so an empty choice is refused without taking a lock.
    const QStringList codes = chosen(run);
    if (codes.isEmpty())
        return {{MonthOutcome::Refused, nothingChosenText}};
    return runMonth(conn, monthClosedText, monthCloseFailedText, [&] {
        lockPeriodAndWarehouses(conn, run);
        // Under the locks: a period or warehouse another workstation closed meanwhile is not
        // closed twice, and no document of the period can come in any more.
        if (periodClosed(conn, run.period))
            throw RunRefused {{{MonthOutcome::Refused, monthCloseFailedText}}};
        for (const QString& c : codes)
            if (warehouseFlag(conn, c) != 0)
                throw RunRefused {{{MonthOutcome::Refused, monthCloseFailedText}}};
        // Only the chosen warehouses are searched; an unaudited document in a listed but unchosen
        // one does not stop the close.
        if (run.checkUnaudited) {
            const auto open = unauditedDocuments(conn, run.period, codes, run.withMaterialReceipts);
            if (!open.isEmpty())
                throw RunRefused {{{MonthOutcome::Refused, unauditedDocumentsText(open)}, open}};
        }
        // Runs inside the transaction, so whatever it writes through this connection is undone if
        // a later warehouse fails.
        if (run.afterChecks)
            run.afterChecks(conn);
        // Walks the whole list and not just the chosen codes, so that progress counts up to the
        // list's full size.
        for (int i = 0; i < run.warehouses.size(); ++i) {
            if (i < run.selected.size() && run.selected.at(i)) {
                const QString wh = run.warehouses.at(i).trimmed();
                closeWarehouseMonth(conn, run.period.year, run.period.period, wh);
                writeWarehouseLedger(conn, run.period.year, run.period.period, wh);
            }
            // Reported before the commit: reaching the last step does not yet mean that the month
            // is closed.
            if (run.progress)
                run.progress(i + 1, int(run.warehouses.size()));
        }
    });
}

MonthOutcome reopenMonth(Connection& conn, const MonthRun& run)
{
    const QStringList codes = chosen(run);
    if (codes.isEmpty())
        return {{MonthOutcome::Refused, nothingChosenText}};
    return runMonth(conn, monthReopenedText, monthReopenFailedText, [&] {
        lockPeriodAndWarehouses(conn, run);
        // The period's costing flag is read after the calendar row is locked; once it is set, no
        // warehouse of the period can be reopened.
        const QVariant costing =
            conn.scalar(QStringLiteral("SELECT chhsjzbz FROM Gy_kjrlb WHERE KjYear = ? AND Period = ?"),
                        {run.period.year, run.period.period});
        if (!costing.isNull() && costing.toInt() != 0)
            throw RunRefused {{{MonthOutcome::Refused, costingClosedText}}};
        if (run.afterChecks)
            run.afterChecks(conn);
        // A closed period counts every warehouse as closed again before single ones reopen.
        if (periodClosed(conn, run.period))
            conn.exec(QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagWh = 1 WHERE EndDealFlagWh = 0"));
        for (int i = 0; i < run.warehouses.size(); ++i) {
            const QString wh = run.warehouses.at(i).trimmed();
            if (i < run.selected.size() && run.selected.at(i)) {
                reopenWarehouseMonth(conn, run.period.year, run.period.period, wh);
                dropWarehouseLedger(conn, run.period.year, run.period.period, wh);
            } else {
                // Listed warehouses left unselected are kept closed. Reopening a closed period
                // with 01 selected and 02 not, the update above sets both flags to 1, 01 is then
                // reopened, and 02 stays at 1.
                conn.exec(QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagWh = 1 WHERE WhCode = ?"), {wh});
            }
            if (run.progress)
                run.progress(i + 1, int(run.warehouses.size()));
        }
    });
}

}   // namespace qorv
