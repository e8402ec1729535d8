#pragma once

// Settlement bills (bill code 1210): lines of purchase invoices settled against lines of purchase
// receipts. A settlement is a header (Kf_BalanceMain), its goods lines (Kf_BalanceSub) and its
// relation rows (Kf_BalanceRelation) naming the invoice and receipt lines; settling adds the
// settled quantity to the receipt lines (BalanceQuan, NowBalanceQuan), writes a material receipt
// (1212) per settled receipt document when the warehouse makes material receipts, and a red
// back-flush costing entry (Chhs_List, 1305) per receipt line already costed, with its price
// layer (Chhs_AssiPrice) under first-in-first-out and last-in-first-out costing.
//
// The automatic run matches open invoice lines with receipt lines of the same project, supplier,
// material and open quantity, and settles an invoice only when every one of its lines found a
// receipt line. The whole run is one transaction: it is committed at its end, or nothing of it
// stays (a failure, a cancel from the progress window, a workstation killed in the middle).
//
//   qorv::SettlementLogin login{op.OperatorName, op.LoginDate, op.AccYear, op.Period, op.PriceDecimals};
//   qorv::AutoSettleConditions cond;  cond.supplier = "S01";
//   const auto r = qorv::runAutoSettlement(conn, cond, login, [&](qint64 done, qint64 total) {
//       bar.setValue(done);  return !cancelled;                     // false: rolled back
//   });
//   frame.ShowMsg(r.message, kMsgOk, r.ok() ? kIconInformation : kIconError);
//
// Of two workstations settling one invoice line or one receipt line at the same moment one wins:
// the invoice header is locked while its lines are read and each invoice line is settled once
// (Kf_BalanceInvoiceLine), and a receipt line is credited only while its open quantity is what
// the settlement matched, so nothing is settled twice.

#include "common/documents/docstate/outcome.h"
#include "common/documents/settle/settlement_login.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace qorv {

class Connection;

// The run's conditions, each bound as a value; an empty one does not narrow.
struct AutoSettleConditions
{
    QDate from, to;           // invoice date and receipt date
    QString supplier;         // invoice supplier code
    QString materialClass;    // the material's class code, and its subclasses
    QString material;         // material code
    QString projectClass;     // the invoice project's class
    QString project;          // invoice project code
    QStringList warehouses;   // receipt warehouses; empty: all
    QString operatorCode;     // set: only receipts of this operator's warehouses
};

// The matching key of an invoice or receipt line: project!supplier#material$quantity, each code
// trimmed, the quantity in stock units with six decimals (120.5 gives "120.500000").
QString settlementKey(const QString& project, const QString& supplier, const QString& material, double quantity);

// A purchase invoice line's quantity in stock units: net of both wastes, times PurInvCon1 over
// PurInvCon2 (a factor missing or 0 counts as 1: purchase unit and stock unit are one).
double invoiceStockQuantity(double quantity, double reasonableWaste, double unreasonableWaste, const QVariant& con1,
                            const QVariant& con2);

// Why a run settled nothing (refused, everything rolled back).
enum class AutoSettleRefusal {
    Other,
    NoReceipts,   // no receipt line to settle: nothing ran
    NoInvoices,   // no invoice line to settle
    Changed,      // a settled document changed meanwhile
    Cancelled,    // cancelled from the progress window
};

// Done: committed (settlements may be 0); refused (why); failed: a database error, rolled back.
// The message as the dialog shows it.
struct AutoSettleOutcome : Outcome<AutoSettleRefusal>
{
    qint64 invoiceLines = 0;   // invoice lines the run walked
    qint64 settlements = 0;    // settlements written (invoices settled)
    QVector<qint64> settlementIds {};
};

inline const QString noReceiptsToSettleText = QStringLiteral("没有可以结算的入库单数据!");
inline const QString noInvoicesToSettleText = QStringLiteral("没有可以结算的发票数据!");
inline const QString settlementChangedText = QStringLiteral("结算过程中某单据发生变化,结算失败!");
inline const QString autoSettleDoneText = QStringLiteral("自动结算完成!");
inline const QString autoSettleWorkingText = QStringLiteral("正在进行数据处理...");
inline const QString autoSettleFinishedText = QStringLiteral("数据处理完成!");
inline const QString autoSettleCancelledText = QStringLiteral("自动结算已取消,未结算任何发票!");
// A settlement the database refused (after the tries a conflict is given): nothing is settled.
inline const QString settlementFailedText = QStringLiteral("结算过程中出现异常,程序自动恢复结算前状态!");
// A settlement (a run, a manual settlement, a bill's audit) whose sum, cost, price or quantity
// would not be finite or would not fit its column, at line `line` (from 1) of what it settled:
// the run's invoice, the manual settlement's receipts, the bill's lines. Nothing is written.
QString settlementOverflowText(int line);

// Called after each invoice line with the lines done and their total (the total is the number
// of lines + 1, reached when the run is committed); false cancels the run.
using AutoSettleProgress = std::function<bool(qint64 done, qint64 total)>;

AutoSettleOutcome runAutoSettlement(Connection& conn, const AutoSettleConditions& conditions,
                                    const SettlementLogin& login, const AutoSettleProgress& progress = {});

// Whether any audited, never settled purchase or opening purchase receipt line meets the
// conditions (the check before a run).
bool receiptsToSettle(Connection& conn, const AutoSettleConditions& conditions);

// --- the settlement bill: delete, audit, unaudit ---

using BillOutcome = Outcome<>;

inline const QString billAuditedText = QStringLiteral("该单据已审核确认,不能删除!");
inline const QString billInvoicePostedText = QStringLiteral("与该单据相关联的采购发票已过帐\r不能删除该结算单!");
inline const QString billEstimatedReceiptText = QStringLiteral("与该单据相关联的入库单已有暂估入库,不能删除该结算单!");
inline const QString billReceiptPostedText =
    QStringLiteral("与该单据相关联的材料入库单已审核\r或已记账确认,不能删除该结算单!");
inline const QString billAuditFailedText = QStringLiteral("审核过程中出现错误，请与有关方面联系!");
inline const QString billUnauditFailedText = QStringLiteral("弃审过程中出现错误，请与有关方面联系!");

// Deletes an unaudited settlement and everything it wrote, in one transaction: the receipt lines
// get their settled quantities back (and a line it marked fully costed its mark "1"; the quantity
// of the latest settlement is what the line's other settlements leave), the goods invoice lines a
// manual settlement settled get their losses and apportioned charge back to 0, its material
// receipts, costing entries and price layers go. Refused while it is audited, while one
// of its invoices is posted to payables, while one of its receipt lines has an estimated receipt
// entry, or while one of its material receipts is costed or posted. The headers it writes under
// (the invoices, the credited receipts, the documents the settlement made) are locked, each kind
// in id order, before any line is written, and the receipts' marks are read under those locks.
BillOutcome deleteSettlementBill(Connection& conn, qint64 id);

// Audits the settlement (Checker = the operator label) and takes its quantities off the
// materials' quantity on order, or the reverse: one conditional update, so of two workstations
// the second is refused and nothing is moved twice.
BillOutcome auditSettlementBill(Connection& conn, qint64 id, const QString& operatorName);
BillOutcome unauditSettlementBill(Connection& conn, qint64 id);

}   // namespace qorv
