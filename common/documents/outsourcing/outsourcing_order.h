#pragma once

// The outsourcing order: process steps of one work order given out to an outside firm. The
// header (yw_wxgdMain) and its lines (yw_wxgdSub) are joined by the order number wxsgd, "WX",
// the month as yyyymm and a serial, taken inside the first save's transaction.
//
//   qorv::OutsourcingOrder o{.sgd = "SCD2031070001", .wxdw = "彩印装订厂", .jgzje = 800, ...};
//   o.lines = fromPickedSteps(...);
//   const qorv::OutsourcingSaveResult r = qorv::saveOutsourcingOrder(conn, o, today);
//   if (!r.ok()) showMsg(r.message);                    // nothing written
//   const qorv::OutsourcingStateResult a = qorv::auditOutsourcingOrder(conn, o.wxsgd, auditor);
//
// Every command reads the order as stored, in the transaction that writes it: the work order,
// the charge an audit adds to the work order's outsourcing cost (yw_lrtjHZ.wxcb) and the state
// an unaudit is refused by come from the stored row, never from what a list showed. A state
// change is one conditional update of the stored row (common/documents/docstate), so of two
// workstations changing one order at once the second is refused and changes nothing.
// Refusals are values with the window's text; database errors are DbError after a rollback.

#include "common/documents/docstate/outcome.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace qorv {

class Connection;

struct OutsourcingLine
{
    int xh = 0;           // line number; 0: numbered by its place (1, 2, 3 ...)
    QString bjmc;         // the work order's part
    QString xmbh, xmmc;   // process code and name
    double fcsl = 0;      // quantity sent out
    double shsl = 0;      // quantity sent back
    double slsh = 0;      // wastage
    QString dw, sjcc, gyyq, bz;
    QString gxxh;   // the step's processing order within its part
    // As stored; the save leaves them to the production follow-up.
    QString subfcr, subfcrq, subwcr, subwcrq;
};

struct OutsourcingOrder
{
    QString wxsgd;   // empty: a new order; the first save writes the number it took
    QString sgd;     // the work order
    QString yjmc, wxdw, wxdz, khdb, lxfs, jbr, sm, zdr;
    QDate ksrq, jsrq;   // invalid: not given (a later save keeps what is stored)
    QDate zdrq;
    double jgzje = 0;   // the order's processing charge
    QVector<OutsourcingLine> lines;
    // Read back by the load only.
    QString Checker, wcr, wcrq, fcr, fcrq, jzr;
    double jieqing = 0, bfjq = 0;
    bool ifJZ = false;
    // The stored state the window showed (outsourcingOrderVersion); a save over an order changed
    // since by another workstation is refused. Empty: not compared.
    QByteArray storedVersion;
};

// Texts of the outsourcing order's refusals.
namespace outsourcing {
inline const QString noFirmText = QStringLiteral("外协单位不能为空");
inline const QString endBeforeStartText = QStringLiteral("结束日期 不能小于 开始日期");
inline const QString endAfterDeliveryText = QStringLiteral("结束日期 不能大于 工单交货日期");
inline const QString notEditableText = QStringLiteral("该外协单已完成确认,不允许修改!");
inline const QString goneText = QStringLiteral("该外协单可能被其他用户删除!");
inline const QString missingText = QStringLiteral("该外协单不存在!");
// An order asked for by its number or id that is no longer stored, when a window opens it.
inline const QString notFoundText =
    QStringLiteral("可能原因：\r\n①没有记录存在。\r\n②记录已被删除。\r\n请刷新当前数据!");
inline const QString alreadyAuditedText = QStringLiteral("该外协单已审核,不能再审核!");
inline const QString notAuditedText = QStringLiteral("该外协单没审核,不能弃审!");
inline const QString finishedText = QStringLiteral("该外协单已执行[ 完成 ],[ 恢复 ] 后才能弃审!");
inline const QString settledText = QStringLiteral("该外协单已执行[ 结账 ],不允许能弃审!");
inline const QString paidText = QStringLiteral("该外协单已付款,不能弃审!");
inline const QString deleteAuditedText = QStringLiteral("该外协单已完成确认,不能删除!");
inline const QString finishNotAuditedText = QStringLiteral("该外协单没有审核,不能再完成!");
inline const QString alreadyFinishedText = QStringLiteral("该外协单已完成确认,不能再完成!");
inline const QString notFinishedText = QStringLiteral("该外协单没完成，不能恢复!");
inline const QString alreadySettledText = QStringLiteral("该单已结帐,不需要再结帐!");
inline const QString settleNotAuditedText = QStringLiteral("该单没有审核,不能结帐!");
inline const QString notSettledText = QStringLiteral("该单没有结帐,不需要反结帐!");
}   // namespace outsourcing

// The one refusal of the order's save the form tells apart: no outside firm (it opens the box).
enum class OutsourcingRefusal { Other, NoFirm };

// Missing: the stored order is gone by now (goneText).
using OutsourcingSaveResult = Outcome<OutsourcingRefusal>;

// The number the next new order would take on `today` ("WX", yyyymm, serial); reserves nothing.
QString previewOutsourcingOrderNumber(Connection& conn);

// What refuses the order before anything is written: no outside firm, an end date before the
// start, or past the work order's delivery date (invalid: none). Done when the order may go on.
OutsourcingSaveResult outsourcingOrderRefusal(const OutsourcingOrder& order, const QDate& deliveryDate);

// Saves `order` (new when its number is empty) in one transaction: the header, then its lines
// in place of the stored ones, Checker left empty. A line given without follow-up marks that has
// the number, part and step of a stored line keeps that line's send-out and completion marks.
// Refused, with nothing written, without an outside firm, with an end date before the start
// date or after `deliveryDate` (when valid), and over a stored order that is audited or gone by
// now.
OutsourcingSaveResult saveOutsourcingOrder(Connection& conn, OutsourcingOrder& order, const QDate& today,
                                           const QDate& deliveryDate = QDate());

// The number of the stored order of `id` (empty when none has it), and the id of the stored order
// `number` (0 when none has it). Throw DbError.
QString outsourcingOrderNumber(Connection& conn, qint64 id);
// The stored state of order `number` (its header and its lines, every column as stored) as its
// save compares it (OutsourcingOrder::storedVersion); empty when it is gone.
QByteArray outsourcingOrderVersion(Connection& conn, const QString& number);
qint64 outsourcingOrderId(Connection& conn, const QString& number);
// True when the order `number` has its line `line` stored (in yw_v_wxgl). Throws DbError.
bool outsourcingLineStored(Connection& conn, const QString& number, int line);
// The model (trimmed) of the work order `workOrder` an order serves, for its print; empty when
// the work order is not stored. Throws DbError.
QString workOrderModel(Connection& conn, const QString& workOrder);

// The stored order with its lines in line-number order; none when it is not stored.
std::optional<OutsourcingOrder> loadOutsourcingOrder(Connection& conn, const QString& number);

// The modify guard: empty when the order may be changed (or is not stored), else the refusal.
QString outsourcingOrderChangeRefusal(Connection& conn, const QString& number);

using OutsourcingStateResult = Outcome<>;

// Deletes an order that is not audited with its lines and its payments; a missing order counts
// as deleted.
OutsourcingStateResult deleteOutsourcingOrder(Connection& conn, const QString& number);

// Audit: Checker = `auditor`, and the stored charge added to the work order's outsourcing cost
// (its yw_lrtjHZ row made when missing). Unaudit: refused when finished, settled or paid (in
// that order); else Checker emptied and the charge taken off again.
OutsourcingStateResult auditOutsourcingOrder(Connection& conn, const QString& number, const QString& auditor);
OutsourcingStateResult unauditOutsourcingOrder(Connection& conn, const QString& number);

// Finish an audited order (wcr, wcrq = `today`) and take it back (both emptied).
OutsourcingStateResult finishOutsourcingOrder(Connection& conn, const QString& number, const QString& name,
                                              const QDate& today);
OutsourcingStateResult restoreOutsourcingOrder(Connection& conn, const QString& number);

// Settle an audited order for payment (jzr = `name`, ifJZ 1) and take the settlement back.
OutsourcingStateResult settleOutsourcingOrder(Connection& conn, const QString& number, const QString& name);
OutsourcingStateResult unsettleOutsourcingOrder(Connection& conn, const QString& number);

// The commands a list asks about before it changes anything.
enum class OutsourcingCommand { Unaudit, Restore, Settle, Unsettle };

// What the order as stored now refuses `command` with, in the order the list tells it: Refused
// with the text, Missing when the order is not stored, else done (the list asks its question);
// the change itself tests the stored state again.
OutsourcingStateResult outsourcingCommandCheck(Connection& conn, const QString& number, OutsourcingCommand command);

}   // namespace qorv
