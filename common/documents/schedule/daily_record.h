#pragma once

// The daily production records of the workshop: what workers produced on the steps of one audited
// work order, with their pay, and the labour cost they add to the work order.
//
// A save writes one work record (scgl_WorkRecord) per worker and line, each with its piecework
// pay (price × quantity × coefficient) and its overtime pay (overtime hours × the overtime item's
// process price, read from the stored process inside the save), and raises the work order's labour
// cost (rgcb of yw_lrtjHZ, the row made when missing) by the pay of the rows it stored, summed
// from the stored rows. A delete takes the stored pay of the stored row back out. Both run in one
// transaction under the lock of the work order's header row, so saves and deletes of several
// workstations on one work order follow one another and the labour cost stays the sum of the
// records (plus what other areas add to it, such as receipt commissions).
//
// Each record carries a save identity (saveId) that every stored row keeps: a save of a record
// whose identity is stored already writes nothing (a second "保存" of the same lines, a save sent
// again after a lost answer), so one record is written once.
//
//   DailyRecord r;  r.saveId = newDailyRecordId();  r.workOrder = "GD0001"; ...
//   const DailySaveResult s = saveDailyRecord(conn, r);
//   if (s.kind == DailySaveResult::Saved) showMsg("数据保存完毕!");

#include "common/documents/docstate/outcome.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace qorv {

class Connection;
class RecordSet;

// One worked line of a daily record.
struct WorkLine
{
    QString part;               // bjmc
    QString department;         // bm
    QString step;               // gxmc
    QString unit;               // dww
    QString overtimeItem;       // jbmc: a process whose price is the hourly overtime rate
    double quantity = 0;        // jgsl
    double hours = 0;           // zhgs: converted hours
    double overtimeHours = 0;   // jbsj
    double price = 0;           // gxdj: the step's unit price
    double coefficient = 0;     // xs
};

struct DailyRecord
{
    QString saveId;   // one per record as entered
    QString workOrder, item, customer, recorder;
    QDate productionDate;   // scrq
    QDate entryDate;        // tjsj: the day of the save
    QStringList workers;    // one set of rows per worker, in this order
    QVector<WorkLine> lines;
};

// A new save identity.
QString newDailyRecordId();

// The pay of a line: piecework = price × quantity × coefficient; overtime = hours × rate.
struct WorkPay
{
    double piecework = 0, overtimeRate = 0, overtime = 0;
    double labour() const { return piecework + overtime; }
};
WorkPay workPay(const WorkLine& line, double overtimeRate);

// The unit (ProcessMetering, trimmed) and unit price (ProcessPrice) of the stored process of that
// name; "" and 0 when there is none.
QString processUnit(Connection& conn, const QString& process);
double processPrice(Connection& conn, const QString& process);

// Why a record was not saved.
enum class DailyRefusal {
    Unwritable,      // a value no column takes: the message names its box
    NothingToSave,   // no worker or no line
    NotAudited,      // the work order is not stored as audited
};

// Done; Refused (why); Already: rows of the saveId are stored.
struct DailySaveResult : Outcome<DailyRefusal>
{
    int rows = 0;            // rows written
    double labourCost = 0;   // what the work order's labour cost grew by
};

// Writes the record (see the top of the file): refused without workers or lines, when a value
// does not fit its column (a number not finite or beyond its range, a text with NUL or too long;
// nothing written), or when the work order is not stored as audited; Already when rows of saveId
// are stored. Throws DbError (rolled back: nothing of the save stays).
DailySaveResult saveDailyRecord(Connection& conn, const DailyRecord& record);

// Done; Missing: the row was no longer stored, nothing changed.
struct WorkRecordDeleteResult : Outcome<>
{
    QString workOrder {};
    double labourCost = 0;   // the stored pay taken back
};

// Deletes the work record `xh` and lowers its work order's labour cost (when the work order has a
// summary row) by the row's stored pay. One transaction; throws DbError.
WorkRecordDeleteResult deleteWorkRecord(Connection& conn, qint64 xh);

// The planned quantity of a part's step (jgsl of its first step row) and the quantity the stored
// records booked on it already; the entry warns when a typed quantity goes over.
double plannedStepQuantity(Connection& conn, const QString& workOrder, const QString& part, const QString& step);
double recordedStepQuantity(Connection& conn, const QString& workOrder, const QString& part, const QString& step);

// The two summaries: the grouped statements over the records under `where` (a condition on
// scgl_WorkRecord with "?" for its values; empty: every record), one row per step and unit
// (gxmc, jgsl, dww, xh the row's serial) or per worker (czy, jtgz, jbf, hj their sum, xh).
QString quantitySummarySql(const QString& where);
QString pieceworkSummarySql(const QString& where);

}   // namespace qorv
