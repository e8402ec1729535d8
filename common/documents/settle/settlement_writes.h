#pragma once

// What every settlement writer writes the same way: the settlement header, the material receipt
// (1212) header copied from a settled receipt document, the red back-flush costing entry of a
// costed receipt line with its price layer, and the receipt line as the costing reads it. Used by
// the automatic settlement and the manual settlement, inside their transactions.

#include "common/documents/settle/settlement_login.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace qorv {

class BillIdReservation;
class BillNumberBlock;
class Connection;
class Row;

namespace settle {

// Quantities equal to six decimals are one quantity.
inline constexpr double sameQuantity = 0.0000005;

// Taken first in its transaction by every writer of settlement marks (the automatic run, a
// manual settlement, a write-off and its cancellation, a bill's delete); they then lock invoice
// headers in id order and write receipt lines last. One order, so none of them waits for
// another in a circle.
void lockSettlementWriters(Connection& conn);

// Every writer of a settlement relation or a write-off locks the headers (Gy_InOutMain) of the
// receipts it marks, in id order, after the invoice headers and before it writes: the receipt's
// change, delete and unaudit read the relations and write-offs on that header under the same
// lock, so a receipt is never changed, deleted or unaudited under a settlement being written.
// False when one of them no longer exists (the locks taken stay until the transaction ends).
bool lockReceiptHeaders(Connection& conn, QVector<qint64> documents);
// Locks the receipt headers as lockReceiptHeaders does and answers which of them are of bill
// code `billCode`, as read under the lock.
QSet<qint64> lockReceiptHeadersOfBill(Connection& conn, QVector<qint64> documents, const QString& billCode);

// Locks the purchase invoice headers (Cg_InvoiceMain) in id order, as every writer of settlement
// marks takes them after the writers' lock and before the receipt headers. False when one of them
// no longer exists (the locks taken stay until the transaction ends).
bool lockInvoiceHeadersInOrder(Connection& conn, QVector<qint64> headers);

// A receipt line with the columns its settlement and costing read (KF_V_BalanceDull).
struct ReceiptLine
{
    qint64 document = 0, line = 0;
    double open = 0;   // FactReceiptQuan - BalanceQuan as read
    double factQuan = 0, nowBalance = 0, evaluation = 0, emoney = 0, price = 0, planPrice = 0, planMoney = 0;
    QString costed, warehouse, material, billNum, billCode, maker, remark, dept, supplier, inOutClass, person, purType,
        sortCode, priceMode, project;
    QDate billDate;
    bool used = false;   // settled by the automatic run under way
};

// A row that selected receiptLineColumns as a ReceiptLine; its columns are read by name.
inline const QString receiptLineColumns = QStringLiteral(
    "v.InOutMainId, v.InOutSubId, v.factreceiptquan, v.BalanceQuan, v.NowBalanceQuan, v.evaluationmoney, v.emoney, "
    "v.price, v.planprice, v.planmoney, v.Chhsbz, v.whcode, v.mnumber, v.billnum, v.billcode, v.billdate, v.maker, "
    "v.remark, v.deptcode, v.suppliercode, v.inoutclasscode, v.personcode, v.purtypecode, v.invsortcode, v.pricemode, "
    "v.prjcode");
ReceiptLine receiptLineFrom(const Row& r);

// Receipt line (`document`, `line`) as the costing reads it while it is a purchase receipt line
// (bill code 1201 or 1211); none when it is no longer one.
std::optional<ReceiptLine> purchaseReceiptLine(Connection& conn, qint64 document, qint64 line);

// The settlement header (bill code 1210) under the next free number; its id.
struct SettlementHeader
{
    QString project, supplier, dept, person;   // written trimmed, Null when empty
    bool receiptsOnly = false;                 // RkdFlag 1
};
// Its id comes from `ids` when given and not spent, its number from `numbers` when given (a block
// of bill code 1210, year and period 0, no warehouse).
qint64 insertSettlementHeader(Connection& conn, const SettlementHeader& header, const SettlementLogin& login,
                              BillIdReservation* ids = nullptr, BillNumberBlock* numbers = nullptr);

// A line of a settlement's material receipt (1212).
struct MaterialReceiptLine
{
    qint64 line = 0;
    QString material;
    double quantity = 0, price = 0, money = 0, evaluation = 0, planPrice = 0, planMoney = 0;
};
// A value of the line beyond its column's range is refused (SumOutOfRangeError, column_range.h).
void requireFittingLine(const MaterialReceiptLine& l);

// A material receipt (1212) whose header is copied from receipt document `source`, audited by
// the operator and naming settlement `settlement`, with `lines` (each fitting, requireFittingLine);
// the supplier and the project as given when set, else the source's. Its id (from `ids` when
// given and not spent). Written by its procedure (settlement_receipt): an operator's login inserts
// no document audited itself.
qint64 insertMaterialReceipt(Connection& conn, qint64 source, const QString& warehouse, qint64 settlement,
                             const SettlementLogin& login, const QVector<MaterialReceiptLine>& lines,
                             const std::optional<QString>& supplier = {}, const std::optional<QString>& project = {},
                             BillIdReservation* ids = nullptr);

// A material receipt (1212) in `warehouse` of a charge settled by itself: its header from the
// charge's invoice `invoice` (supplier, department, buyer, project), audited by the operator and
// naming settlement `settlement`, with its one line `line`. Its id.
qint64 insertChargeReceipt(Connection& conn, qint64 invoice, const QString& warehouse, qint64 settlement,
                           const SettlementLogin& login, const MaterialReceiptLine& line);

// The red copy of receipt line (`source`, `line`) a charge-only settlement writes (its document
// copied red under a new id and a number drawn in `warehouse`'s counter, the line negated and
// settled to its end), by its procedure (settlement_red_copy), under settlement `settlement`'s
// relation row of the line, written before and naming no copy yet, which the copy names. Its id;
// none when the line is no longer a purchase or opening receipt's.
std::optional<qint64> insertRedCopy(Connection& conn, qint64 source, qint64 line, const QString& warehouse,
                                    qint64 settlement, const SettlementLogin& login);

// How a red back-flush entry is valued.
struct RedEntryRule
{
    bool periodEndDifference = false;   // Chhs_Qmclcy: plan-price lines carry their difference
    // The automatic settlement's entry: the line's whole open quantity reversed, never treated as
    // fully settled, the plan-price line (difference carried at period end off) at the average
    // price with its plan amount. The manual settlement's: the quantity settled now, the last
    // entry of a fully settled line clearing what the line's entries left.
    bool automatic = false;
};

// The red back-flush entry (Chhs_List, 1305) of costed receipt line `r` for `quantity` reversed,
// with its price layer (Chhs_AssiPrice) under first-in-first-out and last-in-first-out costing.
// Methods other than the five write nothing. `fullySettled`: the line is settled to its received
// quantity now (read only by the manual rule). A quantity, price or amount beyond its column's
// range (the price an amount over a small quantity, the sums of the line's entries) is refused
// with SumOutOfRangeError before anything is written.
void writeRedEntry(Connection& conn, const ReceiptLine& r, double quantity, bool fullySettled, qint64 settlement,
                   const SettlementLogin& login, const RedEntryRule& rule);

}   // namespace settle
}   // namespace qorv
