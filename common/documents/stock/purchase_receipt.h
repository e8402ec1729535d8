#pragma once

// The purchase receipt (bill code 1201) as a kind of the stock document store: its policy
// (the notice's saved and received quantities, the payable amount, its guards, all inside the
// store's transactions), the fill of a new receipt from its notice and the look-ups of its
// source notice. The store saves, deletes, audits and unaudits it.
//
//   qorv::StockContext ctx = ...;                                    // login and warehouse options
//   qorv::StockDocument doc = qorv::receiptFromNotice(conn, noticeId, red, ctx, billDate);
//   doc.lines[0].batch = "B1";                                       // edited in the grid
//   qorv::StockOutcome r = qorv::saveStockDocument(conn, qorv::purchaseReceiptPolicy(), doc, ctx);
//   r = qorv::auditStockDocument(conn, qorv::purchaseReceiptPolicy(), doc.header.id, ctx);
//
// Quantities and amounts of a line are those the grid shows: without sign on a red (returning)
// receipt, which stores them negative. A line's quantityDue ("007") is what the notice still
// had open; its auxiliary cells are stored while it keeps a unit (Null otherwise). Rights are
// the window's to check before it calls.
#include "common/documents/stock/stock_store.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>
#include <utility>

namespace qorv {

class Connection;
struct LinkKind;

// The link of a receipt to its notice (red: a return notice): the notice lines' announced
// quantity, SaveQuan and FactReceiptQuan; only an audited notice gives quantities.
const LinkKind& receiptSourceLink(bool red);

// The receipt's own header columns as its save writes them: its source notice (ReceiptNum and
// ReceiptID, both Null without a number), SupplierCode, TransferWayCode, TranCompanyCode and
// OldBillNum.
struct ReceiptHeaderCodes
{
    QString noticeNumber = {}, noticeId = {}, supplier = {}, transferWay = {}, carrier = {}, oldBillNum = {};
};
QVector<QPair<QString, QVariant>> receiptHeaderColumns(const ReceiptHeaderCodes& codes);

// What the fill of a receipt kind takes from each notice line. `blueDue` and `redDue`: the
// quantity a line announces, as the line stores it (SQL over Cg_PurReciptSub; a return notice
// stores it negative, so a red receipt takes its negation), empty for the link's (a weighed blue
// line's net weight, else the regular quantity; a return line's regular quantity).
// `ownAssiQuantity`: the auxiliary quantity is the notice line's own, whole (neither reduced by
// what was received nor converted), instead of converted from the open quantity.
struct NoticeLineRule
{
    QString blueDue, redDue;
    bool ownAssiQuantity = false;
};

// The statement receiptFromNotice reads a notice's header with: its number, codes, their names
// and the warehouse's area flag and price mode, bound to the notice's id; no row for a notice
// without lines.
const QString& receiptNoticeHeaderSql();

// A new document filled from notice `noticeId` (kf_V_PurRecipt): the notice's warehouse,
// supplier, department, staff member, transfer way, carrier and project (codes, and their
// names in StockHeader::names), the number the next save would draw, the warehouse's price
// method and goods areas, and one line per notice line with quantity left to receive, in the
// stock unit (also its quantityDue). `red` reads a return notice (its quantities negative).
// Writes nothing. `numberBillCode`: the bill code whose next number the preview shows (empty:
// the purchase receipt's), for the other receipts made from a notice.
StockDocument receiptFromNotice(Connection& conn, qint64 noticeId, bool red, const StockContext& ctx,
                                const QDate& billDate, const QString& numberBillCode = {},
                                const NoticeLineRule& rule = {});

// The source check of a typed notice number: the notice's PurReciptMainID and PurReciptNum, or
// none. Red: a return notice as the lookup offers it, whose quantities differ; blue: an audited
// receipt notice (1104) that is not frozen. `newDocument` also asks ReceiptFlag 0.
std::optional<std::pair<QString, QString>> findSourceNotice(Connection& conn, const QString& number, bool red,
                                                            bool newDocument, const QString& operatorCode);

// The kind on the store (declared with the store's kinds in stock_store.h):
// - save: the store's checks, a line without a price refused, a red receipt's lines no more
//   than stock; the lines' quantities go onto the notice lines' SaveQuan (a saved document
//   written over gives its stored ones back first), refused beyond what the notice still
//   lacks ("实收数量不能大于应收数量!") or when the notice is no longer audited;
// - delete: gives the stored quantities back to the notice;
// - audit: while KF_Check is on the received quantities go onto the notice (refused beyond
//   what it announced), and the document amount is stored in allMoney; the unaudit takes both
//   back;
// - unaudit refused while closed, costed or posted, made by another function ("系统生成单据,
//   不能修改或删除!"), settled or paid in the supplier settlement.

}   // namespace qorv
