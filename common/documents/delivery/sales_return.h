#pragma once

// The sales return (销售退货单, bill code "1403"): goods a customer sends back, mostly against
// a delivery note. Kept in the delivery note tables with BillType 1, quantities and amounts
// stored negative (the auxiliary quantity positive); returnsource names the delivery note.
//
//   qorv::SalesReturn r;  r.ConsignDate = today;  r.cuscode = "C01";
//   r.sourceNote = noteId;  r.sourceNoteCode = "FH00000001";
//   r.lines = {{.wareCode = "P001", .quantity = 3, .taxUnitPrice = 10, .sourceLine = 1}};
//   const qorv::OwnSaveResult s = qorv::SaveSalesReturn(conn, r, login);
//   qorv::StateResult a = qorv::AuditSalesReturn(conn, r.id, operatorName);
//
// Against a delivery note the save takes its quantities from the note's lines inside its own
// transaction (the note locked, the returned quantity backquantity of its lines raised, never
// above what was delivered: of two workstations returning the last pieces of a line at once one
// is refused), and writes, per return line, the sales order lines the quantity goes back to
// (Xs_OrderConsign, taken from the links of the delivery line the return line names, each up
// to what it still holds after the returns saved against the note before). A delete
// or a save over the return gives the quantities back and removes its links with it. The audit
// is one conditional update of Checker together with the posting of the linked quantities and
// amounts to the sales order lines (Xs_OrderBillsub); the unaudit reverses exactly that and is
// refused while an invoice, a write-off, an executed quantity, the settlement or money returned
// depends on the return.

#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/own_document.h"
#include "common/documents/doclink/source_link.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace qorv {

class Connection;

inline const QString salesReturnBillCode = QStringLiteral("1403");

// Texts of the sales return's writes.
inline const QString salesReturnSavedText = QStringLiteral("单据存盘完毕! 退货单号:");
inline const QString salesReturnNoLinesText = QStringLiteral("单据分录行数不能为零!");
inline const QString salesReturnUnknownGoodsText = QStringLiteral("此货物编码不存在!");
inline const QString salesReturnNotOnNoteText = QStringLiteral("当前发货单中不存在此货物!");
inline const QString salesReturnTooMuchText = QStringLiteral("退货数量必须小于等于可退数量!");
inline const QString salesReturnQuantityText = QStringLiteral("退货数量必须大于0!");
inline const QString salesReturnLockedText = QStringLiteral("该单据已审核,不能修改或删除!");
inline const QString salesReturnGoneText = QStringLiteral("该单据可能被其他用户删除!");
inline const QString salesReturnAuditedText = QStringLiteral("该单据已审核,不能再审核!");
inline const QString salesReturnUnauditedText = QStringLiteral("该单据已经弃审,不能再弃审!");
inline const QString salesReturnAuditDoneText = QStringLiteral("审核完毕!");
inline const QString salesReturnUnauditDoneText = QStringLiteral("弃审完毕!");
inline const QString salesReturnInvoicedText = QStringLiteral("该发货单已开票,不允许弃审!");
inline const QString salesReturnWrittenOffText = QStringLiteral("该退货单已核销,不允许弃审!");
inline const QString salesReturnExecutedText = QStringLiteral("该退货单已退货,不允许弃审!");
inline const QString salesReturnSettledText = QStringLiteral("该退货单已结帐,不允许弃审!");
inline const QString salesReturnPaidText = QStringLiteral("该退货单已回款,不允许弃审!");
inline const QString salesReturnAuditFailedText = QStringLiteral("审核时出错,数据被恢复!");
inline const QString salesReturnUnauditFailedText = QStringLiteral("弃审时出错,数据被恢复!");
inline const QString salesReturnDeleteFailedText = QStringLiteral("单据删除过程中出现异常,程序自动恢复保存前状态!");
// The source delivery note's refusals.
inline const QString returnNoteMissingText = QStringLiteral("此发货单号不存在!");
inline const QString returnNoteNotAuditedText = QStringLiteral("此发货单未被审核!");
inline const QString returnNoteUnreceiptedText = QStringLiteral("此发货单赊销且未回执!");

// "(第 n 条单据分录)-" + message: a refusal of line n (from 1).
QString returnLineMessage(int line, const QString& message);

struct ReturnLine
{
    QString wareCode;
    double quantity = 0;       // the return quantity, positive as shown
    double taxUnitPrice = 0;   // the amounts positive as shown
    double taxMoney = 0;
    double wholeMoney = 0;
    double consignMoney = 0;
    QString remark;
    double taxrate = 0;   // a fraction
    double unitPrice = 0;
    double consultcost = 0;   // the goods' reference cost
    double AssiQuan = 0;
    double ConverRate1 = 0;
    double ConverRate2 = 0;
    QString Assiunitcode;
    int sourceLine = 0;   // the delivery note line (ConsignBillSubID) it is made from; 0 none
};

struct SalesReturn
{
    qint64 id = 0;    // ConsignBillMainID; 0 for a return never saved
    QString number;   // ConsignCode, given by the first save
    QDate ConsignDate;
    bool credit = false;   // ConsignFlag: 0 cash (现销), 1 credit (赊销)
    // The source delivery note and its sales order: written by the first save, kept after.
    qint64 sourceNote = 0;
    QString sourceNoteCode;
    qint64 orderId = 0;
    QString orderCode;
    QString SellTypeCode, cuscode, DeptCode, PersonCode, FinallyCusCode, TransferWayCode, TranCompanyCode, storagecode;
    // The currency (empty: none; then the currency columns are not written), its exchange rate
    // and conversion flag (base = value / rate when set, value x rate otherwise).
    QString currency;
    double exchrate = 1;
    bool convertDivides = false;
    QString fetchperson, Remark;
    QVector<ReturnLine> lines;
    // The stored state the window showed (ownDocumentVersion); a save over a return changed
    // since by another workstation is refused. Empty: not compared.
    QByteArray storedVersion;
};

struct ReturnLogin
{
    QString operatorName;   // maker: the text after the last point of the operator label
    QDate loginDate;        // makedate
    int priceDecimals = 4;
    int amountDecimals = 2;
};

const OwnDocumentTables& salesReturnTables();

// The delivery note as the source of sales returns: audited notes, not credit sales without
// receipt, announce their lines' delivered quantities; backquantity keeps what saved returns
// took.
const LinkKind& returnSourceNote();

// The refusal of note `noteId` as the source of a return (missing, not audited, credit sale not
// receipted); empty when it may be returned against.
QString returnSourceRefusal(Connection& conn, qint64 noteId);

// What may still be returned of goods `wareCode` against note `noteId`: delivered less what the
// saved returns took (0 for goods the note does not hold).
double returnableQuantity(Connection& conn, qint64 noteId, const QString& wareCode);

// The checks of a save that need no lock, in the order they are told: no line, a line without
// a positive quantity, goods unknown, a tax rate of -1, a currency with an exchange rate of 0.
// Empty when the return may be written; `line` the refused line (from 1), 0 for the header.
QString checkSalesReturn(Connection& conn, const SalesReturn& r, int* line = nullptr);

// Saves `r` (new when its id is 0: then id and number are set on success) after
// checkSalesReturn. Refused (nothing written) with salesReturnLockedText when the stored return
// is audited (shown again as stored), by the checks, by the source note's refusal, with
// returnLineMessage of salesReturnNotOnNoteText / salesReturnTooMuchText for a line the note
// cannot take back (these left as typed; a refused line names its return quantity "006").
// Throws DbError after a rollback for other failures.
OwnSaveResult SaveSalesReturn(Connection& conn, SalesReturn& r, const ReturnLogin& login);

// Deletes return `id` with its lines and its sales order links, giving the returned
// quantities back to its note, unless audited.
OwnDeleteResult DeleteSalesReturn(Connection& conn, qint64 id);

// Audits return `id` under `operatorName` and posts its linked lines to the sales order lines.
StateResult AuditSalesReturn(Connection& conn, qint64 id, const QString& operatorName);

// Takes the audit back and reverses the posting; refused, in this order, while invoiced,
// written off, when gone or not audited, while executed, settled or paid.
StateResult UnauditSalesReturn(Connection& conn, qint64 id);

}   // namespace qorv
