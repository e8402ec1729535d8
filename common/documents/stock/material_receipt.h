#pragma once

// The material receipt (bill code 1212): materials received against a purchase invoice, a kind
// of the stock document store. Its header names the invoice it was made from (InvoiceNum,
// InvoiceID) and its supplier; its save marks the invoice settled (Cg_InvoiceMain BanlanceDate,
// BanlanPeriod, BanlanKjYear: the receipt's date, period and year) in the save's transaction,
// its delete takes the marks off again. An invoice gives one material receipt: a second receipt
// naming it is refused, also when two workstations save at the same moment (the invoice header
// is locked while the save reads it). Its audit only marks the receipt: no stock is posted, no
// period is read, and its unaudit is refused by nothing (a closed month, costing's marks).
// One material may stand on several lines.
//
//   qorv::StockDocument doc;
//   qorv::setReceiptInvoice(doc.header, invoiceId, "FP001", "S01");
//   doc.lines = qorv::invoiceReceiptLines(conn, invoiceId);     // the invoice's lines
//   qorv::StockOutcome r = qorv::saveStockDocument(conn, qorv::materialReceiptPolicy(), doc, ctx);
//
// settlementReceiptPolicy() is the same document as the settlement's window keeps it: its save
// leaves the invoice columns and marks as they are; its delete, as every delete of the kind,
// takes the stored invoice's marks off.

#include "common/documents/stock/stock_store.h"

namespace qorv {

class Connection;
struct LinkKind;

// The purchase invoice as the receipt's source: its lines in Cg_InvoiceSub, open while the
// invoice is not settled (BanlanceDate empty).
const LinkKind& receiptFromInvoice();

const StockPolicy& materialReceiptPolicy();
const StockPolicy& settlementReceiptPolicy();

// The invoice columns of a receipt's header (written as given; an empty supplier is Null).
void setReceiptInvoice(StockHeader& header, qint64 invoiceId, const QString& invoiceNumber, const QString& supplier);

// The lines a receipt takes from invoice `invoiceId` (its material lines, not its charges, in
// line order): material, quantity, plan price, price and amount as the invoice has them. The
// invoice's supplier code in `supplier` when asked.
QVector<StockLine> invoiceReceiptLines(Connection& conn, qint64 invoiceId, QString* supplier = nullptr);

// The refusals of the invoice steps.
inline const QString invoiceTakenText = QStringLiteral("此发票已生成材料入库单,不能重复入库!");
// The invoice was settled by a settlement bill after the receipt named it (the invoice box offers
// none that is): it changed, and the receipt, its warehouse settlement, fails.
inline const QString invoiceSettledText = QStringLiteral("发票有变化，结算失败!");
inline const QString invoiceMissingText = QStringLiteral("此发票不存在!");
inline const QString& receiptChangeRefusedText = auditedOrPostedText;

}   // namespace qorv
