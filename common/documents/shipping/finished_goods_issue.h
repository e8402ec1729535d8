#pragma once

// The finished-goods issue (销售出库单, bill code "1205"): products leave the warehouse, most
// of them against a delivery note. It is a kind of the stock document store: its batch is the
// work order a product was made under (kept as the batch and as the line's work order, gdh),
// and its lines keep the quantity the note
// asked for (QuanIssue) beside the one issued (FactIssueQuan), the net weight and the chroma.
//
//   qorv::FinishedGoodsIssue issue = qorv::issueFromDeliveryNote(conn, noteId, login.QuantityDecimals);
//   // the window shows it; the clerk completes it; its boxes and cells make the store's document
//   qorv::StockDocument doc = qorv::finishedGoodsDocument(issue);
//   qorv::StockOutcome r = qorv::saveStockDocument(conn, qorv::finishedGoodsIssuePolicy(), doc, ctx);
//   r = qorv::auditStockDocument(conn, qorv::finishedGoodsIssuePolicy(), doc.header.id, ctx);
//
// The save runs the checks of the store, then, for a blue issue against a delivery note,
// whether the stock of the warehouse covers every line (its work order as its batch), with the
// stock-level warning of each line covered while KF_Alart is on (handed to ctx.warn before the
// save's transaction). Saving writes the issue only. Its audit, while it posts stock, also raises the issued
// quantity (emergequantity) of the note's lines of each material by the line's quantity in
// the material's sales unit, in the audit's transaction with the note's lines locked: what a
// note line still lacks caps what the issues audited against it may take, so two issues of
// the same remaining quantity never take it twice. The unaudit gives it back.

#include "common/documents/stock/stock_store.h"

#include <QString>
#include <QVector>

namespace qorv {

class Connection;
struct LinkKind;

inline const QString finishedGoodsIssueBillCode = QStringLiteral("1205");

// Refusals of the audit against a delivery note.
inline const QString noteLacksGoodsText = QStringLiteral("当前发货单中不存在此货物!");
inline const QString noteOverIssuedText = QStringLiteral("出库数量大于发货单未出库数量,不能审核!");
// The unaudit of an issue that finished products were received back against.
inline const QString issueReceivedBackText = QStringLiteral("此销售出库单已有产品入库,不能弃审!");
// A red issue's return note no longer audited or closed.
inline const QString returnNoteClosedText = QStringLiteral("该退货单未审核 或 已结帐,不能出库!");

const StockPolicy& finishedGoodsIssuePolicy();

// One line: the store's line (quantity: the issued quantity, batch: the work order) and the
// line's own cells.
struct FinishedGoodsLine
{
    StockLine stock;
    double due = 0;         // the quantity to issue the note asked for (0: none stored)
    double netWeight = 0;   // 0: none stored
    double chroma = 0;
    QString assiUnitName;   // what the window shows of the auxiliary unit (not stored)
};

struct FinishedGoodsIssue
{
    StockDocument doc;    // the store's header (its lines are made from `lines` on saving)
    qint64 noteId = 0;    // the source delivery note (ConsignBillMainID), 0 for none
    QString noteNumber;   // its ConsignCode
    QString customer, transferWay, carrier, busNum, oldBillNum;
    QVector<FinishedGoodsLine> lines;
};

// The store's document of `issue` as the issue's window saves it: `doc`'s header with the kind's
// own header columns (the note's number, and its id while there is a number and an id; the
// customer's, transfer way's and carrier's codes, the bus number and the old bill number; each
// Null when empty), and a line for each of `lines`: its store's line with the line's own cells
// (its work order, Null when none; the due quantity, signed as the issue is red or blue; the net
// weight and the chroma).
StockDocument finishedGoodsDocument(const FinishedGoodsIssue& issue);

// A new blue issue filled from delivery note `noteId`: its warehouse, customer, transfer way
// and carrier, and a line for each note line with a quantity still open, that quantity
// converted into the stock unit (rounded to `quantityDecimals`) as due and issued quantity (no
// issued quantity on a line to be weighed at issue), its net weight, its auxiliary unit and
// rates and the auxiliary quantity of the open quantity. No line takes a work order (its batch),
// a price or an amount from the note: the clerk types the work order, which brings them. A sales
// return note gives a red issue of what it still brings back. A note that does not exist gives
// an issue without lines and noteId 0.
FinishedGoodsIssue issueFromDeliveryNote(Connection& conn, qint64 noteId, int quantityDecimals);

// The id of the audited, not closed delivery note numbered `number` (with `red` the sales
// return note), or 0.
qint64 findIssuableDeliveryNote(Connection& conn, const QString& number, bool red = false);

// The notes issues are made from: delivery notes for a blue issue, sales return notes (the
// delivery note tables under BillType 1, quantities stored negative) for a red one.
const LinkKind& issueNoteSource(bool red);

// The names the issue shows of its delivery note `noteId`: WhName, CusName, trancompanyname and
// TransferwayName, one row (none when the note is not stored).
RecordSet deliveryNoteNames(Connection& conn, qint64 noteId);

}   // namespace qorv
