#pragma once

// The transfer between warehouses (bill code 1207, KF_MoveMain / KF_MoveSub) without its
// window. A transfer moves stock only through two stock documents generated from it: an other
// issue (1206, "调拨出库") out of the outgoing warehouse and an other receipt (1203, "调拨入库")
// into the incoming one, written unaudited through the stock document store and linked to the
// transfer (InMainId / OutMainId on the header, the line numbers on each line). Their own audits,
// in the other issue and other receipt windows, move the stock; the transfer posts none.
//
// Who writes them follows the warehouse option KF_Check: while it is off the save writes them
// (a changed transfer rewrites them under new numbers) and audit and unaudit only set and clear
// the auditor; while it is on the audit writes them and the unaudit deletes them. Once either of
// them is audited the transfer is neither unaudited, changed nor deleted, and the generated
// documents themselves are changed or deleted only through the transfer.
//
//   qorv::Transfer t;                                // header boxes and grid lines
//   t.header.whOut = "01"; t.header.whIn = "02"; t.header.date = QDate(2026, 3, 5); t.lines = ...;
//   qorv::TransferContext ctx{frame.stockOptions(), login.operatorName, login.AccYear, login.Period,
//                             login.LoginDate};
//   qorv::StockOutcome r = qorv::saveTransfer(conn, t, ctx);      // id and number set
//   r = qorv::auditTransfer(conn, t.header.id, ctx);                // Checker set
//
// Of two workstations auditing one transfer the second finds it audited and writes nothing; the
// unaudit reads the generated documents' audit state with their rows locked, so an audit of one
// of them at the same moment either comes first (the unaudit refused) or finds it deleted.
#include "common/documents/accountset/stock_options.h"
#include "common/documents/stock/stock_store.h"

#include <QByteArray>
#include <QDate>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace qorv {

class Connection;
struct OwnDocumentTables;

inline const QString transferBillCode = QStringLiteral("1207");

struct TransferHeader
{
    qint64 id = 0;     // MoveMainID; 0 while the transfer is new
    QString billNum;   // a new transfer gets a freshly taken number
    QDate date;
    QString deptOut, deptIn, whOut, whIn, classOut, classIn, person, project, remark;
    // As stored (load); the save writes the context's operator as Maker and empties Checker.
    QString maker, checker, chalkitupMan;
    qint64 receiptId = 0;   // InMainId: the generated other receipt, 0 for none
    qint64 issueId = 0;     // OutMainId: the generated other issue
    // The stored state the window showed (ownDocumentVersion); a save over a transfer changed
    // since by another workstation is refused. Empty: not compared.
    QByteArray storedVersion;
};

// The transfer's tables as the own-table store writes them: a stored transfer is rewritten and
// deleted only while neither audited nor posted; a new one takes the next free number.
const OwnDocumentTables& transferTables();

struct Transfer
{
    TransferHeader header;
    QVector<StockLine> lines;   // `area` the outgoing goods area, `areaIn` the incoming one
};

struct TransferContext
{
    StockOptions options;
    QString operatorName;   // the login's operator label
    int accYear = 0;        // the login's year and period: the generated documents' counters
    int accPeriod = 0;
    QDate loginDate;           // the generated documents' date
    bool inAreaShown = true;   // the incoming goods-area cell "006" is shown
    // The layout's rules of one line (required cells): the refused cell's code and message.
    std::function<std::optional<QPair<QString, QString>>(const StockLine&)> lineRules;
    // Further steps of the caller inside the audit's and the unaudit's transaction, after the
    // transfer's own; may run more than once; throw to refuse, which undoes all.
    std::function<void(Connection&)> alsoInAudit;
    std::function<void(Connection&)> alsoInUnaudit;
};

// The checks of the save that need no window: same departments and warehouses, the period of
// the date, both warehouses' closing, every line (layout rules, batch, auxiliary unit,
// incoming goods area, the outgoing stock) and at least one line. Empties the auxiliary cells
// of lines that keep none. Reads, writes nothing.
StockOutcome checkTransfer(Connection& conn, Transfer& t, const TransferContext& ctx);

// The checks, then one transaction: a new transfer draws its number and id; a stored one is
// written over with its lines replaced (refused when it was audited, posted or deleted
// meanwhile, or one of its generated documents audited). While KF_Check is off the generated
// documents are written too (rewritten under new numbers for a stored transfer). On success
// t.header.id, billNum, receiptId and issueId hold what was stored.
StockOutcome saveTransfer(Connection& conn, Transfer& t, const TransferContext& ctx);

// Deletes an unaudited, unposted transfer whose generated documents are unaudited, with its
// lines and those documents, in one transaction.
StockOutcome deleteTransfer(Connection& conn, qint64 id);

// The audit: Checker set; while KF_Check is on, in the same transaction, the generated issue and
// receipt written unaudited (dated the login date, with the transfer's project and its lines'
// grades, as the save writes them) and linked. A login date outside an open warehouse period
// (KF_Check on), or a frozen or closed warehouse of either side, leaves everything as it was.
StockOutcome auditTransfer(Connection& conn, qint64 id, const TransferContext& ctx);

// The unaudit: refused once a generated document is audited ("该单据的系统生成单据已审核,不能修改
// 或删除!"); otherwise Checker emptied and, while KF_Check is on, both generated documents
// deleted, in one transaction. The links keep naming the deleted documents until the next audit.
StockOutcome unauditTransfer(Connection& conn, qint64 id, const TransferContext& ctx);

// The change guard of modify and delete: the refusal (information icon), empty when the
// transfer may change; a missing transfer may.
QString transferChangeRefusal(Connection& conn, qint64 id);

// The kinds of the generated documents as the transfer writes them: the other issue and other
// receipt, here allowed to write and delete what the transfer made.
const StockPolicy& transferIssuePolicy();
const StockPolicy& transferReceiptPolicy();

// The stored transfer `id` as its window shows it: every column of KF_V_DBD, one row a line in
// line order; no row when it is not stored.
RecordSet transferViewRows(Connection& conn, qint64 id);
// The lines of the transfer request `requestId` (every column of Kf_V_MoveApplyBill) in line
// order, for a transfer made from it.
RecordSet transferRequestLines(Connection& conn, qint64 requestId);

}   // namespace qorv
