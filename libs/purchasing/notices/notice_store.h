#pragma once

// The data layer of receipt notices (bill code 1104) and return notices (1105), one store for
// both kept in Cg_PurReciptMain / Cg_PurReciptSub; a NoticeKind holds what differs (bill code,
// the sign of stored quantities and amounts, messages, the later documents that keep a notice
// audited, its sources).
//
// Save: header and lines in one transaction with number and id taken inside it; a save over a
// stored notice is one conditional update that refuses an audited or posted one. A receipt
// notice made from a purchase order takes its line quantities from the order's lines
// (AddupNoticeQuan) in the same transaction, refused beyond what the order still lacks; a save
// over it, and a delete, give the stored quantities back first, to the order the stored notice
// named (a change may name another). A return notice only names the receipt notice it returns
// against (which must be audited when it is saved): it writes nothing back to its lines.
// Audit: one conditional update of Checker (refused when audited or posted meanwhile), the
// association with the order (the order lines' AddupArriveQuan take the stored quantities of a
// receipt notice), and the materials' quantity on order moved by the stored lines (receipt
// notice: down; return notice: up again), all in one transaction. Unaudit reverses it and is
// refused while a later document depends on the notice.
//
//   qorv::buyvale::Notice n;  n.date = ...; n.orderId = "7"; n.lines = {{"M1", 5, 2.0, 10.0}};
//   const NoticeOutcome r = saveNotice(conn, receiptNoticeKind(), n, operatorLabel);
//   const StateResult a = auditNotice(conn, receiptNoticeKind(), n.id, operatorLabel);

#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/own_document.h"
#include "common/documents/doclink/source_link.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace qorv::buyvale {

struct NoticeKind
{
    QString billCode;   // "1104" receipt, "1105" return
    double sign = 1;    // Quantity, PurReciptMoney and RegularQuan stored times this
    QString dateWord;   // "收料" / "退货": the period refusals name the date by it
    OwnDocumentTables tables;
    QString deleteAuditedText, deletePostedText, deleteWeighedText, modifyPostedText;
    QVector<LaterDocument> unauditRefusals;
    bool associatesOrder = true;              // the audit notes the quantities as arrived on the order lines
    const LinkKind* orderSource = nullptr;    // the order lines the notice's save takes from
    const LinkKind* noticeSource = nullptr;   // the receipt notice lines a return takes from
    // A save over a stored notice takes anew from a source whose header meets this (empty: the
    // link's own open condition): a receipt notice's order need only be audited still.
    QString storedSourceCondition;
};

const NoticeKind& receiptNoticeKind();
const NoticeKind& returnNoticeKind();
// A notice of a weighed kind (one with deleteWeighedText) some line of which the weighing
// system took over: PonderationOver other than '0' (NULL is not weighed).
bool noticeWeighed(Connection& conn, const NoticeKind& kind, qint64 id);
// The link kinds of the sources: notice <- purchase order, return notice <- receipt notice.
const LinkKind& noticeFromOrderLink();
const LinkKind& returnFromNoticeLink();

struct NoticeLine
{
    QString material;                          // "001"
    double quantity = 0;                       // "006" as shown: without sign
    double price = 0;                          // "007"
    double amount = 0;                         // "008" as shown: without sign
    QString batch {};                          // "005"
    QDate expiry {};                           // "009" (receipt notices)
    QString vehicle {};                        // "010"
    double conversion1 = 0, conversion2 = 0;   // "015", "017"
    double assiQuantity = 0;                   // "016"
    QString assiUnitCode {};                   // hidden column 5
    bool inspected = false;                    // hidden column 1 (isDevchk): RegularQuan then left unset
    bool weighed = false;                      // "018" (IsFew): IsPonderation
    QString checkType {};                      // "011": the inspection kind ("0" none, "1" light, other strict)
    // The first column the window's layout requires of the line that does not hold it: its
    // message and layout key; the save refuses the line with it before any other of its checks.
    QString missingMessage {}, missingKey {};
    // Written outside this system and only shown (receipt notices): the inspection's result and
    // the grade's name.
    QString checkResult {}, gradeName {};
};

struct Notice
{
    // Names a source brings with its codes (shown in the boxes of the codes).
    QString supplierName, transferWayName, projectName;
    qint64 id = 0;    // 0: a new notice
    QString number;   // box 1; a new notice draws its own
    QDate date;       // box 0
    QString planId, planNum;
    QString orderId, orderNum;
    QString returnSourceId, returnSourceNum;   // return notices: the receipt notice
    QString supplierCode, purTypeCode, deptCode, personCode, whCode, inOutClassCode, transferWayCode, tranCompanyCode,
        compactId, compactNum, projectCode;
    QDate consignDate;
    QString unloadPlace, carNumber, remark, returnReason;
    bool notCheck = false;
    QString maker;             // the stored operator label
    QString checker, poster;   // as stored (shown only)
    QVector<NoticeLine> lines;
    // The stored state the window showed (ownDocumentVersion); a save over a notice changed
    // since by another workstation is refused. Empty: not compared.
    QByteArray storedVersion;
};

// Done with the save's message; Refused with the line (from 1, 0 for none) and its layout key;
// Failed: the database failed, rolled back, the message the failure's.
using NoticeOutcome = Outcome<>;

// The checks of a save that read the database: the period of the date (closed for purchasing,
// before the login's accounting year, in no period), the lines' materials (purchasable) and
// duplicates, at least one line. On success `year` and `period` hold the date's period.
NoticeOutcome checkNotice(Connection& conn, const NoticeKind& kind, const Notice& n, int accYear, int& year,
                          int& period);

// The checks, then the one transaction; on success n.id and n.number hold what was stored and
// the message is the save's confirmation. An amendment (`amending`, a list's handling of a
// stored notice) keeps the notice's audit and may change what its audit did not take from it:
// inside the transaction it is refused while a receipt made from the notice is settled, and
// when its lines' materials, batches, quantities or auxiliary units differ from the stored ones.
NoticeOutcome saveNotice(Connection& conn, const NoticeKind& kind, Notice& n, const QString& operatorName, int accYear,
                         bool amending = false);

// The stored notice, none when there is no such notice of the kind.
std::optional<Notice> loadNotice(Connection& conn, const NoticeKind& kind, qint64 id);

// The refusal of a modify (deleting false) or delete of stored notice `id`, empty when allowed.
// An amendment (`amending`, a list's handling) may change an audited notice.
QString noticeChangeRefusal(Connection& conn, const NoticeKind& kind, qint64 id, bool deleting, bool amending = false);

// The handling refusal of receipt notice `id`: "该收料单已被结算,不能处理!" while a receipt
// line made from it has a settled quantity above 0; empty otherwise.
QString noticeHandleRefusal(Connection& conn, qint64 id);

// Deletes an unaudited notice and gives back what it took from its source.
NoticeOutcome deleteNotice(Connection& conn, const NoticeKind& kind, qint64 id);

// Audit and unaudit, each one transaction; a DbError (a material without factors, a second
// factor of 0) rolls back and comes back Failed with the kind's failure message. A later
// document's refusal leaves the notice as shown; a notice posted meanwhile is shown as stored.
StateResult auditNotice(Connection& conn, const NoticeKind& kind, qint64 id, const QString& operatorName);
StateResult unauditNotice(Connection& conn, const NoticeKind& kind, qint64 id);

inline const QString auditFailedText = QStringLiteral("审核过程出现错误，恢复到审核前状态!");
inline const QString unauditFailedText = QStringLiteral("弃审过程出现错误，恢复到弃审前状态!");
inline const QString noticeDeleteFailedText = QStringLiteral("单据删除过程中出现异常,程序自动恢复保存前状态!");
inline const QString overOrderText = QStringLiteral("收料数量超过订单尚未收料的数量!");

// A receipt notice filled from an order: the order's header codes and one line per order line
// with what it still lacks (purchase unit). `ownNotice`, a stored notice being modified: when it
// names this order, what it holds itself counts as not yet taken, since its save gives that
// back. Writes nothing.
Notice noticeFromOrder(Connection& conn, qint64 orderId, qint64 ownNotice = 0);
// A return notice filled from a receipt notice: its header codes and one line per line with
// the quantity the receipt notice holds; what other returns hold of it is not subtracted.
// Writes nothing.
Notice returnFromNotice(Connection& conn, qint64 receiptNoticeId);
// A notice (either kind) filled from a purchase plan: the plan's supplier and one line per plan
// line with the quantity the plan names; nothing is taken from the plan.
Notice noticeFromPlan(Connection& conn, qint64 planId);
// A return notice filled from a purchase order: the order's header codes and one line per order
// line not yet fully arrived, with the quantity the order line names; nothing is taken from the
// order (the audit moves the quantity on order, as for any return naming one).
Notice returnFromOrder(Connection& conn, qint64 orderId);

}   // namespace qorv::buyvale
