#pragma once

// The warehouse's period procedures of the account-set template: the month-end close and
// reopening of one warehouse, and the rebuild of current stock from what was posted. Each runs
// inside the caller's transaction (callProcedure opens one when the caller has none).
//
//   KF_SP_Check(operatorName, year, period, whCode)      the warehouse is closed in the period
//                                                         (EndDealFlagWh 1); the last one to
//                                                         close closes the period (Kfjzbz 1) and
//                                                         clears every flag
//   KF_SP_MateCheck(operatorName, year, period, whCode)  the warehouse's material ledger of the
//                                                         period (KF_MateLedger) from what makes
//                                                         its current stock: the postings, the
//                                                         opening stock, the corrections
//   KF_SP_UnCheck(...), KF_SP_UnMateCheck(...)            the reverse: flag 0, the period open,
//                                                         the ledger rows gone
//   KF_SP_ModiWhNowQuan(whCode)                           current stock of the warehouse (all
//                                                         when empty) rebuilt
//   KF_SP_ModiNowQuan()                                   current stock of every warehouse rebuilt
//
// Current stock is what the audited documents posted (Kf_NowQuanMove) plus the managers'
// corrections (Kf_NowQuanAdjust), summed by stock position; positions that hold nothing go.
// The rebuild locks the warehouses against postings first (the posting lock and the
// warehouse rows), so a document audited meanwhile waits and then posts onto the rebuilt rows.
// It is the procedure database/server/sql/procedures/stock_rebuild.sql: on a server the owner's
// function, which asks the operator's right (整理现存量's or the month-end close's) itself.
#include "database/procedures/procedure_function.h"

#include <QString>
#include <QVariantList>

namespace qorv {

class Connection;

void closeWarehouseMonth(Connection& conn, int year, int period, const QString& whCode);
void writeWarehouseLedger(Connection& conn, int year, int period, const QString& whCode);
void reopenWarehouseMonth(Connection& conn, int year, int period, const QString& whCode);
void dropWarehouseLedger(Connection& conn, int year, int period, const QString& whCode);

// The number of positions current stock holds afterwards in the rebuilt warehouses.
int rebuildCurrentStock(Connection& conn, const QString& whCode = QString());

ProcedureFunction checkProcedure;
ProcedureFunction mateCheckProcedure;
ProcedureFunction unCheckProcedure;
ProcedureFunction unMateCheckProcedure;
ProcedureFunction modiWhNowQuanProcedure;
ProcedureFunction modiNowQuanProcedure;

}   // namespace qorv
