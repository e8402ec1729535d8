#pragma once

// Batch source lines and the issued quantities on them. A batch of a material in a warehouse
// came from opening-stock lines (Kf_StartSub) and receipt lines (Gy_InOutSub), listed by the
// view kf_V_Batch. PickBatches reads them into a BatchSourceList; UpdateIssuedQuantity spreads
// an issue line's quantity over them on audit, and takes it back on unaudit, inside the
// caller's transaction.
//
//   qorv::BatchSourceList sources;                        // the entry form keeps it
//   if (qorv::PickBatches(conn, wh, mnumber, batch, sources, 0) == 1)
//       showMsg("此批号不存在!");
//   qorv::UpdateIssuedQuantity(conn, sources, quantity, 0);   // audit: add
//
// Failed statements reach the caller (DbError) so that its audit rolls back.
#include <QString>
#include <QVector>

namespace qorv {

class Connection;

// Element i of the three lists describes one source line, in the order PickBatches chose.
struct BatchSourceList {
    int count = 0;
    QVector<qint64> documentIds;       // FatherTableNum: InOutMainID or StartMainId
    QVector<qint64> lineIds;           // SubTableNum: InOutSubID or StartSubId
    QVector<bool> isDocumentLine;      // true: a Gy_InOutSub line; false: a Kf_StartSub line
};

// allRows -1: every source line, stock-document lines first (the unaudits); any other value:
// only lines still open for issue (IsCk 0), opening-stock lines first, then by document id
// (the audits and the existence tests). Returns 1 when no line matches, leaving `list` as it
// was, and 0 when lines were found.
int PickBatches(Connection &conn, const QString &warehouse, const QString &material, const QString &batch,
                BatchSourceList &list, int allRows);

// direction 0 adds `quantity` to the issued quantities of the listed lines, each up to what
// it has left, in list order; any other direction takes it back, each down to 0. What does
// not fit is recorded nowhere.
void UpdateIssuedQuantity(Connection &conn, const BatchSourceList &list, double quantity, int direction);

} // namespace qorv
