#pragma once

// The finished-product receipt (产成品入库单, bill code "1202"): products made in the works come
// into the warehouse, most of them against a product inspection request (报检单) whose number
// the receipt keeps (ApplyCheckCode). It is a kind of the stock document store: the batch of a
// line is the work order the product was made under (kept as the batch and as the line's work
// order, gdh), and its lines keep the volume, PH and proportion measured, the PH also as the
// batch's chroma.
//
//   qorv::StockDocument doc = qorv::receiptFromInspection(conn, "BJ0001", false);   // open lines
//   doc.header.warehouse = "01";  doc.header.date = today;  ...                     // the clerk completes it
//   qorv::StockOutcome r = qorv::saveStockDocument(conn, qorv::productReceiptPolicy(), doc, ctx);
//   r = qorv::auditStockDocument(conn, qorv::productReceiptPolicy(), doc.header.id, ctx);
//
// A material stands on one line of a receipt only; a red receipt's save is refused beyond the
// stock its lines take back out. Saving writes the receipt only. Its audit, while it posts stock, raises the received
// quantity (FactReceiptQuan) of the request's lines of each material by the receipt's
// quantity of it, in the audit's transaction with the request's lines locked: what the lines
// still lack caps what the receipts audited against them may take, so two receipts of the same
// open quantity never take it twice; a red receipt gives back at most what was received. The
// request's lines taken are marked (checkflag; the request's unaudit is refused while one is),
// and the request as generated (IfBuildDemand, which its completion needs). The unaudit gives
// all of it back.

#include "common/documents/stock/stock_store.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

namespace qorv {

class Connection;
struct LinkKind;

inline const QString productReceiptBillCode = QStringLiteral("1202");

// Refusals of the audit against an inspection request.
inline const QString inspectionOverReceivedText = QStringLiteral("入库数量大于报检单未入库数量,不能审核!");
inline const QString inspectionOverReturnedText = QStringLiteral("红字入库数量大于报检单已入库数量,不能审核!");

// The inspection request as the source of the finished-product receipt: its lines announce
// their inspected quantity (planquantity); saved receipts take it into SaveQuan, audited ones
// into FactReceiptQuan; receipts are made only from audited requests.
const LinkKind& inspectionReceiptLink();

const StockPolicy& productReceiptPolicy();

// The receipt's own header columns (StockHeader::extra): the production date, the number of the
// source inspection request and the old document number; empty values are Null.
QVector<QPair<QString, QVariant>> productReceiptHeader(const QDate& produceDate, const QString& requestNumber,
                                                       const QString& oldBillNum);

// The values of the receipt's own line columns (StockLine::extra) in their order: the work
// order (gdh), volume, PH, proportion and the PH again as the batch's chroma (SellChroma); empty
// and zero values are Null.
QVariantList productLineExtra(const QString& workOrder, double volume, double ph, double proportion);

// A receipt made from a finished-goods issue keeps the issue's id and number (IssueId,
// IssueNum). Its audit, while it posts stock, raises what product receipts took of the issue's
// lines (ProductInQuan) by the receipt's quantity of each material, in the audit's transaction
// with the issue's lines locked: what the issue's lines issued caps it, so two receipts of one
// issue line never take more than it issued. The unaudit gives it back.
inline const QString issueOverReceivedText = QStringLiteral("入库数量大于销售出库单未入库数量,不能审核!");

// The finished-goods issue as the source of the finished-product receipt: its lines announce
// their issued quantity (without sign); audited receipts take it into ProductInQuan.
const LinkKind& issueReceiptLink();

// The header columns that name the source issue (StockHeader::extra) on `h`: IssueId and
// IssueNum set, the inspection request's number (ApplyCheckCode) left unwritten.
void setSourceIssue(StockHeader& h, qint64 issueId, const QString& issueNumber);

// A new receipt made from the stored finished-goods issue `issueId`, of the issue's colour: its
// date (also as the production date), warehouse, department, person, remark and maker, the
// class "02" (产品入库), and a line for each issue line with a quantity that receipts have not
// yet taken, with its storage area, units, grade, prices and amounts, rates, the work order as
// batch (batch-managed lines, while KF_Batch is on), the expiry date from the issue's date
// (shelf-life lines, while KF_Quan is on) and the chroma. An issue that does not exist gives a
// receipt without lines.
StockDocument receiptFromIssue(Connection& conn, qint64 issueId, const StockOptions& options);

// The lines of delivery note `noteId` for a receipt made from an issue: the note's department,
// warehouse, person and date (as the production date), and a line for each note line of the
// receipt's sign (blue: a positive delivered quantity, red: a negative one), its quantity and
// auxiliary quantity without sign, its units, the thickness as its PH, and the expiry date from
// `date` (shelf-life lines, while KF_Quan is on); the warehouse's price mode, and while it is the
// plan price's the material's plan price and its amount of the line's quantity (else none). A
// note that does not exist gives no lines and an empty header.
StockDocument receiptLinesFromDeliveryNote(Connection& conn, qint64 noteId, bool red, const QDate& date,
                                           const StockOptions& options);

// A new receipt filled from the audited inspection request numbered `number`: its department,
// person and remark, its date as the production date, its number as the source, and a line for
// each request line with a quantity still open (blue: inspected less received; red: received
// less inspected), the work order as batch, grade, auxiliary unit and rates, the measured
// values. A request that does not exist or is not audited gives a receipt without lines.
StockDocument receiptFromInspection(Connection& conn, const QString& number, bool red);

}   // namespace qorv
