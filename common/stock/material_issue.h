#pragma once

// The material issue (bill code 1204) without its window: save, audit, unaudit and delete of a
// document of Gy_InOutMain / Gy_InOutSub, the purchase receipts its audit makes for directly
// bought materials, and its lines taken from a work order. The window fills a MaterialIssue
// from its header boxes and line grid and shows what comes back.
//
//   qorv::MaterialIssue doc;                       // header boxes and grid lines
//   doc.header.warehouse = "01"; doc.header.date = QDate(2026, 3, 5); ...
//   doc.lines = qorv::issueLinesFromWorkOrder(conn, "GD2026030001");
//   qorv::IssueContext ctx{frame.stockOptions(), login.operatorName, login.AccYear, login.Period};
//   qorv::IssueOutcome r = qorv::saveMaterialIssue(conn, doc, ctx);   // doc.header.id and billNum set
//   if (!r.ok()) frame.ShowMsg(r.message, kMsgOk, kIconError);        // r.line / r.column: the cell
//   r = qorv::auditMaterialIssue(conn, doc.header.id, ctx);
//
// Every write is one transaction, run again when another workstation's transaction got in its
// way. The audit reads stored stock inside its transaction with the stock rows of its materials
// locked, so two workstations issuing the last units of a material never both get them: the
// second is refused ("您要出库的数量大于现存量,现存量为:...") unless the options let stock go below
// zero. A database failure rolls the whole operation back and reaches the caller as DbError; the
// window then shows its "程序自动恢复保存前状态!" message.
#include "common/frame/stock_options.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace qorv {

class Connection;

inline const QString issueBillCode = QStringLiteral("1204");

// Header boxes of the issue (codes are the boxes' tags, trimmed by the caller or here).
struct IssueHeader {
    qint64 id = 0;          // InOutMainID; 0 while the document is new
    QString workOrder;      // box 0: IssueNum (a work order's scdh, or an issue request's number)
    QString warehouse;      // box 1
    QString billNum;        // box 2; a new document gets a freshly taken number
    QString dept;           // box 3
    QDate date;             // box 4
    QString inOutClass;     // box 5
    QString issueUse;       // box 6
    QString person;         // box 7
    QString remark;         // box 8
    QString applyCode;      // box 12: ApplyIOMainCode
    QString project;        // box 13's code while the box shows a project, else empty
    QString oldBillNum;     // box 14
    bool red = false;       // a red issue returns material: quantities and amounts stored negative
    // The stored state when the window showed it (storedDocumentVersion); the save of a change
    // refuses when it differs now. Empty: not compared.
    QByteArray storedVersion;
};

// One line as the grid shows it: quantities and amounts positive also on a red issue.
struct IssueLine {
    QString material;       // "001"
    QString area;           // column 1: storage area code
    QString areaName;       // "005"
    bool batchManaged = false;   // column 2
    QString assiUnit;       // column 4
    QString projectCode;    // column 5
    QString costObject;     // column 6
    QString grade;          // column 9
    QString gradeName;      // "020"
    QString batch;          // "006"
    double requested = 0;   // "007"
    double price = 0;       // "008"
    double amount = 0;      // "009"
    QDate expiry;           // "010"
    double quantity = 0;    // "011": issued quantity
    double planMoney = 0;   // "013"
    double outGas = 0;      // "021"
    double planPrice = 0;   // "012"
    double rate1 = 0;       // "015": base units ...
    double rate2 = 0;       // "017": ... make this many auxiliary units
    double assiQuantity = 0;   // "016"
    // What the window shows of the material (filled from a work order; the save reads none).
    QString materialName;   // "002"
    QString model;          // "003"
    QString unitName;       // "004"
    bool shelfLife = false;      // column 3
    bool hasAssiUnit = false;    // column 7
    bool areaManaged = false;    // the goods areas of the material's warehouse apply
};

// What follows on a line from the cell just entered (by its column code): the price "008" gives
// the amount; the quantity "011" gives the amount (or, without a price, the price from the
// amount), the plan amount and the auxiliary quantity; the amount "009" gives the price; the
// auxiliary unit "014", the rates "015"/"017" and the auxiliary quantity "016" convert between
// the two quantities (the last also gives the plan amount). Other codes change nothing; a value
// that comes out 0 empties its cell. The grid formats the numbers.
void RecomputeIssueLine(IssueLine &line, const QString &code);

struct MaterialIssue {
    IssueHeader header;
    QVector<IssueLine> lines;
};

struct IssueContext {
    StockOptions options;
    QString operatorName;   // the login's operator label, written as Maker and KFChecker
    int accYear = 0;        // the login's year and period: the document number's counter
    int accPeriod = 0;
    bool areaColumnShown = true;    // "005" shown (goods areas apply to the warehouse)
    bool planColumnShown = false;   // "013" shown (plan price method)
    qint64 requestId = 0;   // box 0's tag: the issue request the document answers, 0 for none
};

enum class IssueStatus {
    Done,
    Refused,          // a check refused; message (and line, column) say why; nothing written
    AlreadyAudited,   // audit: audited meanwhile by another workstation; nothing changed
    NotAudited,       // unaudit: not audited (any more); nothing changed
    Missing,          // no such issue
};

struct IssueOutcome {
    IssueStatus status = IssueStatus::Done;
    QString message;        // the refusal as the window shows it
    int line = -1;          // index of the refused line, -1 for none
    QString column;         // the column code of the cell to select ("001", "005", "006", "011")
    double stock = 0;       // the stock found when an issue quantity was refused
    QStringList warnings;   // shown and gone past: stock-level warnings, a refused receipt period
    // Refused because another workstation was first (the message says what it did): the
    // document shown is to be shown again as stored (`gone`: it was deleted).
    bool stale = false;
    bool gone = false;
    bool ok() const { return status == IssueStatus::Done; }
};

// The save: the line checks (duplicate material, storage area, batch, stock of a blue issue),
// the period and the warehouse's period end and freeze, then one transaction that writes the
// header and its lines (a new document: new id and taken number, written back into doc; a
// modified one keeps both and has its lines replaced). A modified document that was audited or
// deleted meanwhile is refused.
IssueOutcome saveMaterialIssue(Connection &conn, MaterialIssue &doc, const IssueContext &ctx);

// The stored document (lines positive as the grid shows them); nothing when there is none.
std::optional<MaterialIssue> loadMaterialIssue(Connection &conn, qint64 id);

// The audit: marks the issue audited and its work order supplied ('是'); with KF_Check on
// posts it out of stock after the stock check (every blue line within the stock of its
// position, as KF_Allow and KF_Batch say), charges the batches' source lines and the issue
// request; makes and posts the purchase receipts of directly bought lines.
IssueOutcome auditMaterialIssue(Connection &conn, qint64 id, const IssueContext &ctx);

// The unaudit: refused while the period is closed or material costing audited or posted the
// issue; otherwise reverses everything the audit did.
IssueOutcome unauditMaterialIssue(Connection &conn, qint64 id, const IssueContext &ctx);

// Deletes an unaudited issue, header and lines; an audited, closed or costed one is refused
// with the change guard's message.
IssueOutcome deleteMaterialIssue(Connection &conn, qint64 id);

// The change guard of modify and delete: the refusal text, empty when the issue may change.
QString issueChangeRefusal(Connection &conn, qint64 id);

// Whether some material of work order `workOrder` (VIEW_gongdanWL: zs + jfs) has been issued
// at least in its required quantity by the material issues made for it (Kf_V_MateOut).
bool workOrderIssuedInFull(Connection &conn, const QString &workOrder);

// Whether a work order of that number exists (YW_printGD).
bool workOrderExists(Connection &conn, const QString &workOrder);

// The issue lines of a work order's materials (VIEW_gongdanWL, in the work order's order):
// quantity zs + jfs (lines without a positive quantity left out; a red issue takes it
// negative and so receives none), price from the batch or the material's average purchase
// price, amount = price × quantity. Areas, grades and auxiliary units are left to the user.
QVector<IssueLine> issueLinesFromWorkOrder(Connection &conn, const QString &workOrder, bool red = false);

// The receipt price of a batch (kf_batch.inprice of the first row of material and batch), 0
// without one.
double GetBatchPrice(Connection &conn, const QString &material, const QString &batch);

} // namespace qorv
