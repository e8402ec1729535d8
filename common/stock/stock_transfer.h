#pragma once

// The transfer between warehouses (bill code 1207, KF_MoveMain / KF_MoveSub) without its
// window. A transfer moves stock only through two stock documents its audit generates, in the
// audit's one transaction: an other issue (1206, "调拨出库") out of the outgoing warehouse and an
// other receipt (1203, "调拨入库") into the incoming one, written, marked audited and posted
// through the stock document store and linked to the transfer (InMainId / OutMainId on the
// header, the line numbers on each line). The unaudit takes both postings back and deletes
// the two documents in one transaction; a transfer is changed or deleted only while it is
// unaudited.
//
//   qorv::Transfer t;                                // header boxes and grid lines
//   t.header.whOut = "01"; t.header.whIn = "02"; t.header.date = QDate(2026, 3, 5); t.lines = ...;
//   qorv::TransferContext ctx{frame.stockOptions(), login.operatorName, login.AccYear, login.Period,
//                             login.LoginDate};
//   qorv::TransferOutcome r = qorv::saveTransfer(conn, t, ctx);   // id and number set
//   r = qorv::auditTransfer(conn, t.header.id, ctx);                // stock moves
//
// Of two workstations auditing one transfer the second finds it audited and writes nothing;
// the issue's stock is checked on locked stock rows, so two transfers of the last units of a
// position never both get them.
#include "common/frame/stock_options.h"
#include "common/stock/stock_store.h"

#include <QDate>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace qorv {

class Connection;

inline const QString transferBillCode = QStringLiteral("1207");

struct TransferLine {
    QString material;            // "001"
    QString areaOut, areaIn;     // goods-area codes of both sides (hidden columns 1 and 4)
    QString grade;               // quality grade code (hidden column 9)
    QString batch;               // "007"
    double quantity = 0;         // "008"
    double planPrice = 0;        // "009"
    double price = 0;            // "010"
    double planAmount = 0;       // "011"
    double amount = 0;           // "012"
    QDate expiry;                // "013"
    QString assiUnit;            // hidden column 5
    double rate1 = 0;            // "015": rate numerator
    double assiQuantity = 0;     // "016"
    double rate2 = 0;            // "017": rate denominator
    bool batchManaged = false;   // the material's flags (hidden columns 2 and 6)
    bool hasAssiUnit = false;
    // What the window shows (the save reads none of it).
    QString materialName, model, unitName, areaOutName, areaInName;
};

struct TransferHeader {
    qint64 id = 0;               // MoveMainID; 0 while the transfer is new
    QString billNum;             // a new transfer gets a freshly taken number
    QDate date;
    QString deptOut, deptIn, whOut, whIn, classOut, classIn, person, project, remark;
    // As stored (load); the save writes the context's operator as Maker and empties Checker.
    QString maker, checker, chalkitupMan;
    qint64 receiptId = 0;        // InMainId: the generated other receipt, 0 for none
    qint64 issueId = 0;          // OutMainId: the generated other issue
};

struct Transfer {
    TransferHeader header;
    QVector<TransferLine> lines;
};

struct TransferContext {
    StockOptions options;
    QString operatorName;        // the login's operator label
    int accYear = 0;             // the login's year and period: the generated documents' counters
    int accPeriod = 0;
    QDate loginDate;             // the generated documents' date
    bool inAreaShown = true;     // the incoming goods-area cell "006" is shown
    // The layout's rules of one line (required cells): the refused cell's code and message.
    std::function<std::optional<QPair<QString, QString>>(const TransferLine &)> lineRules;
    // Further steps of the caller inside the audit's transaction, after the generated documents
    // were posted and linked; may run more than once; throws to refuse, which undoes all.
    std::function<void(Connection &)> alsoInAudit;
};

// The outcomes are the stock document store's: the same states, message, icon and refused
// cell, told the same way by the windows.
using TransferStatus = StockStatus;
using TransferOutcome = StockOutcome;

// The checks of the save that need no window: same departments and warehouses, the period of
// the date, both warehouses' closing, every line (layout rules, batch, auxiliary unit,
// incoming goods area, the outgoing stock) and at least one line. Empties the auxiliary cells
// of lines that keep none. Reads, writes nothing.
TransferOutcome checkTransfer(Connection &conn, Transfer &t, const TransferContext &ctx);

// The checks, then one transaction: a new transfer draws its number and id; a stored one is
// written over with its lines replaced (refused when it was audited, posted or deleted
// meanwhile). On success t.header.id and billNum hold what was stored.
TransferOutcome saveTransfer(Connection &conn, Transfer &t, const TransferContext &ctx);

std::optional<Transfer> loadTransfer(Connection &conn, qint64 id);

// The ids of the transfers of one date, in id order (the form's moves through a day).
QVector<qint64> transfersOfDate(Connection &conn, const QDate &date);

// Deletes an unaudited, unposted transfer with its lines (and any generated document left
// unaudited) in one transaction.
TransferOutcome deleteTransfer(Connection &conn, qint64 id);

// The audit: Checker set, and in the same transaction the generated issue and receipt written
// (dated the login date), marked audited and posted, and linked. A login date outside an open
// warehouse period, or a stock refusal of the issue, leaves everything as it was.
TransferOutcome auditTransfer(Connection &conn, qint64 id, const TransferContext &ctx);

// The unaudit: the postings of both generated documents taken back (refused as the store's
// unaudit refuses: the received goods issued on meanwhile, a period closed ...), both deleted,
// the links reset and Checker emptied, in one transaction.
TransferOutcome unauditTransfer(Connection &conn, qint64 id, const TransferContext &ctx);

// The change guard of modify and delete: the refusal (information icon), empty when the
// transfer may change; a missing transfer may.
QString transferChangeRefusal(Connection &conn, qint64 id);

// The kinds of the generated documents: the other issue and other receipt, written by the
// transfer only.
const StockPolicy &transferIssuePolicy();
const StockPolicy &transferReceiptPolicy();

} // namespace qorv
