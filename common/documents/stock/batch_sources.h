#pragma once

// Batch source lines and the issued quantities on them. A batch of a material in a warehouse
// came from opening-stock lines (Kf_StartSub) and receipt lines (Gy_InOutSub), listed by the
// view kf_V_Batch. PickBatches reads them; an issue's posting charges its lines' quantities to
// them and its taking back gives them back (database/server/sql/procedures/stock_post.sql,
// stock_unpost.sql), so that no operator's login writes what a batch issued.
// The warehouse documents pick in one warehouse; the business library's order forms ask across
// every warehouse whether a batch is still open.
//
//   qorv::BatchSourceList sources;                        // the entry form keeps it
//   const qorv::BatchSourceList found = qorv::PickBatches(conn, mnumber, batch, 0, wh);
//   if (found.isEmpty()) showMsg("此批号不存在!");         // the kept list stays as it was
//   else sources = found;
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

}   // namespace qorv
