/*
 * Turns a daily record into rows of scgl_WorkRecord and moves the work order's rgcb by the pay of
 * those rows. saveDailyRecord() refuses bad input before it opens a transaction, then locks the
 * work order, looks for the saveId, prices the overtime, inserts the rows and books their pay;
 * deleteWorkRecord() undoes this for one row. Both measure pay with kPay and change the cost
 * through changeLabourCost() while they hold the work order's lock. The other functions work out
 * one figure or build a summary statement and take no lock.
 */
#include "common/documents/schedule/daily_record.h"

#include "common/documents/values/written_values.h"
#include "platform/compat/numbers.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"

#include <QUuid>

namespace qorv {

namespace {

// Saves and deletes of one work order wait for each other on its header row.
const RetryPolicy kRetry = {8, 5, 40};

// Null counts as 0 in each part, since a sum with one null would be null and lose the other part.
// Saving, deleting and the piecework summary share this expression, so a delete takes out what the
// save put in.
const QString kPay = QStringLiteral("COALESCE(jtgz, 0) + COALESCE(jbf, 0)");

// Locks the work order's header row; false when the work order is not stored as audited.
bool lockAuditedWorkOrder(Connection& conn, const QString& workOrder)
{
    // A work order that does not exist gives no row and ends as false like a blank Checker, so the
    // caller cannot tell the two apart. The lock is of use only inside the caller's transaction.
    const RecordSet rs =
        conn.lockForUpdate(QStringLiteral("SELECT Checker FROM YW_printGD WHERE scdh = ?"), {workOrder});
    return !rs.isEmpty() && !rs.first().string(QStringLiteral("Checker")).trimmed().isEmpty();
}

// Moves the work order's labour cost by `amount`; a work order without a summary row gets one when
// the cost grows. A cost beyond its column is refused (SumOutOfRangeError).
void changeLabourCost(Connection& conn, const QString& workOrder, double amount, bool insertMissing)
{
    // The amount is checked by itself first, because the INSERT below runs through plain exec()
    // and not through execFitting().
    requireFitting({amount});
    // No updated row means there is no summary row yet. A null rgcb counts as 0, so adding 150 to
    // it stores 150.
    if (execFitting(conn,
                    QStringLiteral("UPDATE yw_lrtjHZ SET rgcb = COALESCE(rgcb, 0) + ? WHERE scdh = ? RETURNING rgcb"),
                    {amount, workOrder})
            == 0
        && insertMissing)
        conn.exec(QStringLiteral("INSERT INTO yw_lrtjHZ (scdh, rgcb) VALUES (?, ?)"), {workOrder, amount});
}

// SUM over no rows is null, which counts as 0 here.
double sumOf(Connection& conn, const QString& sql, const QVariantList& values)
{
    const QVariant v = conn.scalar(sql, values);
    return v.isNull() ? 0 : v.toDouble();
}

// xh numbers the finished groups, because ROW_NUMBER() runs after GROUP BY. One arg() call fills
// all three marks in a single pass, so a "%1" inside `where`, as a LIKE pattern may hold, is left
// as it is.
QString grouped(const QString& select, const QString& groupBy, const QString& where)
{
    return QStringLiteral(
               "SELECT %1, ROW_NUMBER() OVER (ORDER BY %2) AS xh FROM scgl_WorkRecord%3 GROUP BY %2 ORDER BY %2")
        .arg(select, groupBy, where.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
}

const QString kRecordTable = QStringLiteral("scgl_WorkRecord");

// The first value of the record no column takes: the header's, each worker's, then the lines'
// by their grid captions.
std::optional<ValueRefusal> refusedRecordValue(const DailyRecord& r)
{
    // Texts are trimmed here just where the INSERT trims them, and the recorder and the workers go
    // in as entered in both places. Keep the two alike, or the check judges another text than the
    // one stored.
    QVector<WrittenValue> head {
        {QStringLiteral("工单号"), kRecordTable, QStringLiteral("gdh"), r.workOrder.trimmed()},
        {QStringLiteral("印件名称"), kRecordTable, QStringLiteral("yjmc"), r.item.trimmed()},
        {QStringLiteral("客户名称"), kRecordTable, QStringLiteral("khmc"), r.customer.trimmed()},
        {QStringLiteral("记 录 人"), kRecordTable, QStringLiteral("jlr"), r.recorder}};
    for (const QString& worker : r.workers)
        head << WrittenValue {QStringLiteral("生产人员"), kRecordTable, QStringLiteral("czy"), worker};
    if (auto refusal = firstRefusedValue(head))
        return refusal;
    return firstRefusedLine(int(r.lines.size()), [&](int i) -> QVector<WrittenValue> {
        const WorkLine& l = r.lines.at(i);
        // Rate 0 will do, because only the piecework is looked at here; the overtime rate is not
        // read until the save holds its lock.
        const WorkPay p = workPay(l, 0);
        return {{QStringLiteral("部件名称"), kRecordTable, QStringLiteral("bjmc"), l.part.trimmed()},
                {QStringLiteral("加工部门"), kRecordTable, QStringLiteral("bm"), l.department.trimmed()},
                {QStringLiteral("工序名称"), kRecordTable, QStringLiteral("gxmc"), l.step.trimmed()},
                {QStringLiteral("加工数量"), kRecordTable, QStringLiteral("jgsl"), l.quantity},
                {QStringLiteral("单位"), kRecordTable, QStringLiteral("dww"), l.unit.trimmed()},
                {QStringLiteral("折合工时"), kRecordTable, QStringLiteral("zhgs"), l.hours},
                {QStringLiteral("加班项目"), kRecordTable, QStringLiteral("jbmc"), l.overtimeItem.trimmed()},
                {QStringLiteral("加班时间"), kRecordTable, QStringLiteral("jbsj"), l.overtimeHours},
                {QStringLiteral("工序单价"), kRecordTable, QStringLiteral("gxdj"), l.price},
                {QStringLiteral("系数"), kRecordTable, QStringLiteral("xs"), l.coefficient},
                // Finite factors can still give a pay no column holds.
                {QStringLiteral("工序单价"), kRecordTable, QStringLiteral("jtgz"), p.piecework}};
    });
}

}   // namespace

QString newDailyRecordId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

WorkPay workPay(const WorkLine& line, double overtimeRate)
{
    // Price 0.5, quantity 200 and coefficient 1.2 give a piecework of 120; 2 overtime hours at a
    // rate of 15 give 30, so labour() is 150. Nothing is rounded here.
    WorkPay p;
    p.piecework = line.price * line.quantity * line.coefficient;
    p.overtimeRate = overtimeRate;
    p.overtime = line.overtimeHours * overtimeRate;
    return p;
}

QString processUnit(Connection& conn, const QString& process)
{
    const RecordSet rs = conn.query(QStringLiteral("SELECT ProcessMetering FROM GY_printProcess WHERE ProcessName = ?"),
                                    {process.trimmed()}, 1);
    return rs.isEmpty() ? QString() : rs.first().string(QStringLiteral("ProcessMetering")).trimmed();
}

double processPrice(Connection& conn, const QString& process)
{
    // A line without an overtime item is looked up by the empty name, so its rate is 0 as long as
    // no process is stored under that name.
    const RecordSet rs = conn.query(QStringLiteral("SELECT ProcessPrice FROM GY_printProcess WHERE ProcessName = ?"),
                                    {process.trimmed()}, 1);
    return rs.isEmpty() ? 0 : Val(rs.first().string(QStringLiteral("ProcessPrice")).trimmed());
}

DailySaveResult saveDailyRecord(Connection& conn, const DailyRecord& record)
{
    const QString workOrder = record.workOrder.trimmed();
    // Both refusals come before the transaction, so a record that can never be stored neither
    // locks the work order nor is tried again.
    if (record.workers.isEmpty() || record.lines.isEmpty())
        return {{DailySaveResult::Refused, {}, 0, {}, DailyRefusal::NothingToSave}};
    if (const auto refusal = refusedRecordValue(record))
        return {{DailySaveResult::Refused, refusal->message, 0, {}, DailyRefusal::Unwritable}};
    // The pay, the row count and the labour cost are all worked out inside the lambda, so a
    // repeated attempt starts afresh and carries nothing over from the one that failed.
    return withRetry(
        conn,
        [&]() -> DailySaveResult {
            Transaction tx(conn);
            if (!lockAuditedWorkOrder(conn, workOrder))
                return {{DailySaveResult::Refused, {}, 0, {}, DailyRefusal::NotAudited}};
            // Under the work order's lock: a save of the same record that came first is stored.
            if (!conn.query(QStringLiteral("SELECT xh FROM scgl_WorkRecord WHERE rbid = ?"), {record.saveId}, 1)
                     .isEmpty())
                return {{DailySaveResult::Already}};
            // The rates are read once per line, ahead of the workers' loop, so all workers get the
            // same rate for a line. pay[i] belongs to lines[i].
            QVector<WorkPay> pay;
            for (const WorkLine& l : record.lines)
                pay << workPay(l, processPrice(conn, l.overtimeItem));
            int rows = 0;
            // Each worker gets the full quantity and pay of each line; nothing is shared out.
            // Three workers and two lines make 6 rows, and a line of 100 pieces is booked as 300.
            for (const QString& worker : record.workers) {
                for (int i = 0; i < record.lines.size(); ++i) {
                    const WorkLine& l = record.lines.at(i);
                    const WorkPay& p = pay.at(i);
                    // The 21 values are bound by position, so a new column needs its name, its "?"
                    // and its value at the same place in all three lists.
                    conn.exec(QStringLiteral("INSERT INTO scgl_WorkRecord (gdh, bjmc, gxmc, yjmc, khmc, bm, jgsl, dww, "
                                             "xs, czy, zhgs, jtgz, jbmc, jbsj, jbf, jlr, scrq, tjsj, gxdj, jbdj, rbid) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {workOrder,
                               l.part.trimmed(),
                               l.step.trimmed(),
                               record.item.trimmed(),
                               record.customer.trimmed(),
                               l.department.trimmed(),
                               l.quantity,
                               l.unit.trimmed(),
                               l.coefficient,
                               worker,
                               l.hours,
                               p.piecework,
                               l.overtimeItem.trimmed(),
                               l.overtimeHours,
                               p.overtime,
                               record.recorder,
                               record.productionDate,
                               record.entryDate,
                               l.price,
                               p.overtimeRate,
                               record.saveId});
                    ++rows;
                }
            }
            // The labour cost grows by the pay of the rows as stored.
            const double labour = sumOf(
                conn, QStringLiteral("SELECT SUM(%1) FROM scgl_WorkRecord WHERE rbid = ?").arg(kPay), {record.saveId});
            changeLabourCost(conn, workOrder, labour, true);
            tx.commit();
            return {{DailySaveResult::Done}, rows, labour};
        },
        kRetry);
}

WorkRecordDeleteResult deleteWorkRecord(Connection& conn, qint64 xh)
{
    return withRetry(
        conn,
        [&]() -> WorkRecordDeleteResult {
            WorkRecordDeleteResult d;
            // Missing is the answer until the row is really deleted, so the early returns below
            // need not set it. Such a result may already carry a work order or a cost, so callers
            // look at the kind first.
            d.kind = d.Missing;
            Transaction tx(conn);
            // This read without a lock only finds out which work order to lock, as the caller
            // knows nothing but xh.
            const RecordSet found = conn.query(QStringLiteral("SELECT gdh FROM scgl_WorkRecord WHERE xh = ?"), {xh}, 1);
            if (found.isEmpty())
                return d;
            d.workOrder = found.first().string(QStringLiteral("gdh")).trimmed();
            // Only the lock is wanted: unlike a save, a delete does not ask whether the work order
            // is audited.
            conn.lockForUpdate(QStringLiteral("SELECT scdh FROM YW_printGD WHERE scdh = ?"), {d.workOrder});
            // Read again under the lock: another workstation may have deleted the row meanwhile.
            const RecordSet row =
                conn.query(QStringLiteral("SELECT %1 AS pay FROM scgl_WorkRecord WHERE xh = ?").arg(kPay), {xh}, 1);
            if (row.isEmpty())
                return d;
            d.labourCost = row.first().value(0).toDouble();
            if (conn.exec(QStringLiteral("DELETE FROM scgl_WorkRecord WHERE xh = ?"), {xh}) == 0)
                return d;
            // The negated pay lowers the cost. Without a summary row there is nothing to lower,
            // and inserting one would start the work order with a negative cost.
            changeLabourCost(conn, d.workOrder, -d.labourCost, false);
            d.kind = d.Done;
            tx.commit();
            return d;
        },
        kRetry);
}

double plannedStepQuantity(Connection& conn, const QString& workOrder, const QString& part, const QString& step)
{
    // When a part has the same step more than once, the row with the lowest gdid counts and the
    // others are not added.
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT jgsl FROM YW_printGDsubGX WHERE scdh = ? AND bjname = ? AND gxmc = ? ORDER BY gdid"),
        {workOrder.trimmed(), part.trimmed(), step.trimmed()}, 1);
    return rs.isEmpty() || rs.first().isNull(QStringLiteral("jgsl")) ? 0
                                                                     : Val(rs.first().string(QStringLiteral("jgsl")));
}

double recordedStepQuantity(Connection& conn, const QString& workOrder, const QString& part, const QString& step)
{
    // The names match because saveDailyRecord() stores them trimmed too. The sum runs over all
    // workers' rows: two workers with 100 each give 200.
    return sumOf(conn, QStringLiteral("SELECT SUM(jgsl) FROM scgl_WorkRecord WHERE gdh = ? AND bjmc = ? AND gxmc = ?"),
                 {workOrder.trimmed(), part.trimmed(), step.trimmed()});
}

QString quantitySummarySql(const QString& where)
{
    // Grouping by unit as well keeps quantities of different units apart: one step booked in two
    // units gives two rows.
    return grouped(QStringLiteral("gxmc, SUM(jgsl) AS jgsl, dww"), QStringLiteral("gxmc, dww"), where);
}

QString pieceworkSummarySql(const QString& where)
{
    // hj adds the two parts row by row through kPay, so a row with a jtgz of 100 and a null jbf
    // still brings in its 100.
    return grouped(QStringLiteral("czy, SUM(jtgz) AS jtgz, SUM(jbf) AS jbf, SUM(%1) AS hj").arg(kPay),
                   QStringLiteral("czy"), where);
}

}   // namespace qorv
