#pragma once

// The purchase receipt (bill code 1201) as data: a header and its lines as the receipt window
// shows them, and the operations the window runs on them. Each operation runs in one
// transaction of its own on the given connection, reads again inside it what it changes (the
// stored document, the notice lines it adds to, the stock) and either does all of its work or
// nothing; a refusal comes back as the message the window shows.
//
//   qorv::ReceiptContext ctx = qorv::receiptContext(frame);          // login and warehouse options
//   qorv::PurchaseReceipt doc = qorv::receiptFromNotice(conn, noticeId, red, ctx, billDate);
//   doc.lines[0].batch = "B1";                                       // edited in the grid
//   qorv::ReceiptOutcome r = qorv::savePurchaseReceipt(conn, doc, ctx);
//   frame.ShowMsg(r.message, kMsgOk, r.information ? kIconInformation : kIconError);
//   if (r.line) selectCell(r.line, r.column);                        // the refused line's cell
//   r = qorv::auditPurchaseReceipt(conn, doc.header.id, ctx);
//
// Quantities and amounts of a line are those the grid shows: without sign on a red (returning)
// receipt, which stores them negative. Rights are the window's to check before it calls.
#include "common/frame/stock_options.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace qorv {

class Connection;
class LibraryFrame;
struct LinkKind;

struct PurchaseReceiptLine {
    QString material;            // "001"
    QString materialName;        // "002"
    QString model;               // "003"
    QString unitName;            // "004" stock unit
    QString areaCode;            // goods-area code (hidden column 1)
    QString areaName;            // "005"
    QString batch;               // "006"
    double quantityDue = 0;      // "007" what the notice still had open, stock unit
    double price = 0;            // "008"
    double amount = 0;           // "009"
    QString expiry;              // "010" as shown (yyyy-mm-dd); empty for none
    double quantity = 0;         // "011" received, stock unit
    double planPrice = 0;        // "012"
    double planAmount = 0;       // "013"
    QString assiUnitCode;        // hidden column 4
    QString assiUnitName;        // "014"
    double converRate1 = 0;      // "015" numerator
    double assiQuantity = 0;     // "016"
    double converRate2 = 0;      // "017" denominator
    QString gradeCode;           // hidden column 9
    QString gradeName;           // "018"
    double outGasQuan = 0;       // "019"
    bool batchManaged = false;   // hidden column 2
    bool shelfLife = false;      // hidden column 3
    bool hasAssiUnit = false;    // hidden column 6
};

struct PurchaseReceiptHeader {
    qint64 id = 0;               // InOutMainID; 0 until the first save
    QString noticeNumber;        // box 0 text: number of the source notice
    QString noticeId;            // box 0 tag: its PurReciptMainID; empty without a notice
    QDate billDate;              // box 1
    QString billNum;             // box 2
    QString whCode, whName;      // box 3
    QString supplierCode, supplierName;          // box 4
    QString classCode, className;                // box 5
    QString deptCode, deptName;                  // box 6
    QString personCode, personName;              // box 7
    QString transferWayCode, transferWayName;    // box 8
    QString tranCompanyCode, tranCompanyName;    // box 9
    QString remark;              // box 10
    QString maker;               // box 11 (the stored operator label)
    QString checker;             // box 12 KFChecker
    QString poster;              // box 13 ChalkitupMan
    QString prjCode, prjName;    // box 14
    QString operBillNum;         // box 15
    QString oldBillNum;          // box 16
    bool red = false;            // OptRed
    // The stored state when the window showed it (storedDocumentVersion); the save of a change
    // refuses when it differs now. Empty: not compared.
    QByteArray storedVersion;
    QString priceMode;           // of the warehouse; "计划价法" shows plan prices
    bool areaShown = false;      // goods-area column "005" shown
    bool planShown = false;      // plan price and amount columns "012", "013" shown
};

struct PurchaseReceipt {
    PurchaseReceiptHeader header;
    QVector<PurchaseReceiptLine> lines;
};

struct ReceiptOutcome {
    bool done = false;
    QString message;             // to show; empty when there is nothing to say
    bool information = false;    // information icon; else the error icon
    int line = 0;                // the refused line (1 for the first), 0 for none
    QString column;              // layout key of the refused cell ("001" ...), empty for none
    // Refused because another workstation was first: the document shown is out of date and
    // is to be shown again as stored (`gone`: it was deleted).
    bool stale = false;
    bool gone = false;
};

// What the operations need of the login and the warehouse library.
struct ReceiptContext {
    QString operatorName;        // the operator label written as maker and auditor
    QString operatorCode;
    int accYear = 0;             // the login's period: the counter a new number is drawn from
    int period = 0;
    int quantityDecimals = 2;
    int amountDecimals = 2;
    StockOptions options;
    // The window's layout rules of one line (required columns), run between the duplicate
    // check and the price check of the save; returns the refusal or nothing.
    std::function<std::optional<ReceiptOutcome>(const PurchaseReceiptLine &, int line)> layoutRules;
    // Further steps of the caller inside the audit's transaction, after the receipt's own
    // (the window's log, say); may run more than once; throws to refuse, which undoes all.
    std::function<void(Connection &)> alsoInAudit;
};

ReceiptContext receiptContext(LibraryFrame &frame);

// The link of a receipt to its notice (red: a return notice): the notice lines' announced
// quantity, SaveQuan and FactReceiptQuan; only an audited notice gives quantities.
const LinkKind &receiptSourceLink(bool red);

// The stored document with its lines in line order; none when there is no such receipt.
std::optional<PurchaseReceipt> loadPurchaseReceipt(Connection &conn, qint64 id, const StockOptions &options);

// A new document filled from notice `noticeId` (kf_V_PurRecipt): the notice's warehouse,
// supplier, department, staff member, transfer way, carrier and project, the number the next
// save would draw, and one line per notice line with quantity left to receive, in the stock
// unit. `red` reads a return notice (its quantities negative). Writes nothing.
// `numberBillCode`: the bill code whose next number the preview shows (empty: the purchase
// receipt's), for the other receipts made from a notice.
// What the fill of a receipt kind takes from each notice line. `blueDue` and `redDue`: the
// quantity a line announces, as the line stores it (SQL over Cg_PurReciptSub; a return notice
// stores it negative, so a red receipt takes its negation), empty for the link's (a weighed blue
// line's net weight, else the regular quantity; a return line's regular quantity).
// `ownAssiQuantity`: the auxiliary quantity is the notice line's own, whole (neither reduced by
// what was received nor converted), instead of converted from the open quantity.
struct NoticeLineRule {
    QString blueDue, redDue;
    bool ownAssiQuantity = false;
};

PurchaseReceipt receiptFromNotice(Connection &conn, qint64 noticeId, bool red, const ReceiptContext &ctx,
                                  const QDate &billDate, const QString &numberBillCode = {},
                                  const NoticeLineRule &rule = {});

// The query of the source lookup of a red receipt: return notices (1105) audited, open,
// not frozen, with quantity left, in a warehouse of the operator (bound first), distinct
// PurReciptMainID, PurReciptNum, SupplierName, WhCode, Czybm.
QString returnNoticeLookupSql();
// The source check of a typed notice number: the notice's PurReciptMainID and PurReciptNum, or
// none. Red: a return notice as the lookup offers it, whose quantities differ; blue: an audited
// receipt notice (1104) that is not frozen. `newDocument` also asks ReceiptFlag 0.
std::optional<std::pair<QString, QString>> findSourceNotice(Connection &conn, const QString &number, bool red,
                                                            bool newDocument, const QString &operatorCode);

// The checks of the save that need no window: the period of the date, the warehouse's closing
// of the open month, the lines (same material twice, layout rules, price, goods area, batch,
// expiry, auxiliary unit, stock of a red receipt) and at least one line. Empties the
// auxiliary unit cells of lines that keep none. Reads, writes nothing.
ReceiptOutcome checkPurchaseReceipt(Connection &conn, PurchaseReceipt &doc, const ReceiptContext &ctx);

// The checks, then one transaction: a new document draws its id and number, a saved one is
// written over (refused when it was audited, closed or posted, or deleted meanwhile); the
// lines are written anew and their quantities added to the notice lines' SaveQuan, refused
// when that is more than the notice still lacks. On success doc.header.id and billNum hold
// what was stored and the message is the save's confirmation.
ReceiptOutcome savePurchaseReceipt(Connection &conn, PurchaseReceipt &doc, const ReceiptContext &ctx);

// Deletes an unaudited receipt and gives its quantities back to the notice lines.
ReceiptOutcome deletePurchaseReceipt(Connection &conn, qint64 id);

// Audit: marks the stored document audited, and while KF_Check is on posts it into current
// stock, records the batches of its lines and adds the received quantities to the notice
// (refused beyond what the notice announced); stores the document amount in allMoney.
ReceiptOutcome auditPurchaseReceipt(Connection &conn, qint64 id, const ReceiptContext &ctx);
// Unaudit: refused while settled, paid, closed, costed or generated; otherwise takes all of the
// audit back.
ReceiptOutcome unauditPurchaseReceipt(Connection &conn, qint64 id, const ReceiptContext &ctx);

// May the stored document be changed or deleted (not audited, closed or posted)? May it be
// unaudited (not closed, costed, posted or generated)? A missing document may. The refusal is
// the message (information icon).
ReceiptOutcome checkChangeAllowed(Connection &conn, qint64 id);
ReceiptOutcome checkUnauditAllowed(Connection &conn, qint64 id);

} // namespace qorv
