#pragma once

// The template's procedures of the warehouse initialisation, inside the caller's transaction:
//
//   KF_SP_StartIntoQuan()                        carries the opening stock into current stock
//   KF_SP_StartCheck(whcode, operatorName, 1|0)  closes (1) or reopens (0) a warehouse's opening
//                                                period
//   KF_SP_InitWareHouse(operatorCode, 1|0)       the operator's warehouses whose opening period is
//                                                open (1) or closed (0)
//   KF_SP_JudgeStart(whcode)                     refuses when opening stock may not be entered for
//                                                the warehouse
//
//   conn.callProcedure("KF_SP_StartIntoQuan");
//   const int positions = qorv::carryOpeningStock(conn);          // the same, called directly
//   qorv::endInitialisation(conn, true);                           // the end, which calls the carry
//
// The carry adds every opening stock line (Kf_StartSub with its KF_StartMain header) to current
// stock (Kf_NowQuan), summed by stock position, in one statement (current stock held still
// meanwhile; into an empty table as plain new rows), and runs once in the life of
// an account set: it marks Gy_AccInformation "KF"/"KFStartIntoQuan" as done by one conditional
// update first, so a second run (another workstation's, a run after a crash) finds the mark and
// carries nothing; a transaction that dies before its commit leaves neither mark nor stock. It
// carries only once the initialisation is finished (KFInit set), so in the end's transaction.
//
// The opening close is the warehouse's EndDealFlagWh, which serves the month-end closing once the
// initialisation is finished: KF_SP_StartCheck and KF_SP_JudgeStart read KFInit under a share
// lock and refuse once it is set (DbError with the text the windows show), so a close cannot
// slip in after the end of the initialisation.
#include "database/procedures/procedure_function.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace qorv {

inline const QString initialisationFinishedText = QStringLiteral("系统初始化已经完成!");
inline const QString openingEntryRefusedText = QStringLiteral("系统初始化已经完成,不允许进行期初数据录入操作!");
inline const QString openingCloseRefusedText = QStringLiteral("系统初始化已经完成,不允许进行期初结帐操作!");
inline const QString warehouseOpeningClosedText = QStringLiteral("此仓库已经期初结帐,不能再录入期初数据!");

// The number of stock positions written; 0 when the opening stock was carried before or the
// initialisation is still open.
int carryOpeningStock(Connection& conn);

// The refusals of the end of the initialisation (ProcedureRefusal::refusal()).
inline const QString initialisationEndedRefusal = QStringLiteral("finished");
inline const QString openingPeriodOpenRefusal = QStringLiteral("open");

// The end of the initialisation in the caller's open transaction, at its top level (the procedure
// stock_finish_initialisation, on PostgreSQL the owner's function, which asks the window's right:
// Kf_StartFinish where `openingClosed`, else Kf_SysDefine): KFInit set to 1, every warehouse's
// closing flag back to 0 and the opening stock carried. Answers the stock positions the carry
// wrote; throws ProcedureRefusal initialisationEndedRefusal where it is finished already, and,
// where `openingClosed`, openingPeriodOpenRefusal while a warehouse's opening period is open.
int endInitialisation(Connection& conn, bool openingClosed);

// Whether the warehouse initialisation is finished, read under a share lock of the KFInit row
// (PostgreSQL), so that the end of the initialisation waits for the transaction that read it.
bool initialisationFinishedLocked(Connection& conn);

// Closes or reopens the opening period of `whcode`; DbError once the initialisation is finished
// or for an unknown warehouse.
void setOpeningPeriodClosed(Connection& conn, const QString& whcode, bool closed);

// The operator's warehouses (code, name, trimmed, in code order) whose opening period is open
// (`open`) or closed.
QVector<QPair<QString, QString>> openingWarehouses(Connection& conn, const QString& operatorCode, bool open);

// Empty when opening stock may be entered for `whcode`: the initialisation is not finished and
// the warehouse's opening period is open; else the refusal.
QString openingEntryRefusal(Connection& conn, const QString& whcode);

ProcedureFunction startIntoQuanProcedure;
ProcedureFunction startCheckProcedure;
// Rows as QVariantLists {whcode, whname}.
ProcedureFunction initWareHouseProcedure;
ProcedureFunction judgeStartProcedure;

}   // namespace qorv
