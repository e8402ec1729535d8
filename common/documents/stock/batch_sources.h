#pragma once

// Batch source lines and the issued quantities on them. A batch of a material in a warehouse
// came from opening-stock lines (Kf_StartSub) and receipt lines (Gy_InOutSub), listed by the
// view kf_V_Batch. PickBatches reads them; ChargeBatchSources spreads a document's issue lines'
// quantities over them on audit, and takes them back on unaudit, inside the caller's transaction.
// The warehouse documents pick in one warehouse; the business library's order forms ask across
// every warehouse whether a batch is still open.
//
//   qorv::BatchSourceList sources;                        // the entry form keeps it
//   const qorv::BatchSourceList found = qorv::PickBatches(conn, mnumber, batch, 0, wh);
//   if (found.isEmpty()) showMsg("此批号不存在!");         // the kept list stays as it was
//   else sources = found;
//   qorv::ChargeBatchSources(conn, wh, {{mnumber, batch, quantity}}, 0);   // audit: add
//
// Failed statements reach the caller (DbError) so that its audit rolls back.
#include <QList>
#include <QString>

#include <optional>

namespace qorv {

class Connection;

// One source line of a batch: the stock document line (or opening-stock line) it came from.
struct BatchSource
{
    qint64 billId = 0;           // FatherTableNum: InOutMainID or StartMainId
    qint64 lineId = 0;           // SubTableNum: InOutSubID or StartSubId
    bool documentLine = false;   // IsQc: a Gy_InOutSub line; false: a Kf_StartSub line
};
// The source lines in the order PickBatches chose.
using BatchSourceList = QList<BatchSource>;

// The source lines of batch `batch` of material `material` (both trimmed). allRows -1: every
// source line, stock-document lines first (the unaudits); any other value: only lines still
// open for issue (IsCk 0), opening-stock lines first, then by document id (the audits and the
// existence tests). `warehouse` (trimmed) narrows to one warehouse; without it every warehouse
// counts. Empty when no line matches.
BatchSourceList PickBatches(Connection& conn, const QString& material, const QString& batch, int allRows,
                            const std::optional<QString>& warehouse = std::nullopt);

// One line of an issue document whose quantity goes onto (or comes off) its batch's sources.
struct BatchCharge
{
    QString material;   // trimmed
    QString batch;      // trimmed, not empty
    double quantity = 0;
};

// The charges of a document's lines in `warehouse`, line after line, each placed as PickBatches
// (every source line for an unaudit, direction not 0; only open ones otherwise), direction 0
// adding its quantity to the issued quantities of the source lines, each up to what it has
// left, in list order, any other direction taking it back, each down to 0 (what does not fit
// is recorded nowhere); what an earlier line placed counted by the next. The
// source lines of all the charges are read and locked in one statement per source table, and
// their new issued quantities written in one statement per table (per few hundred lines).
void ChargeBatchSources(Connection& conn, const QString& warehouse, const QList<BatchCharge>& charges, int direction);

}   // namespace qorv
