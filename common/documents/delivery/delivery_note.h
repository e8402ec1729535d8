#pragma once

// The delivery note (发货单, bill code "1402"): goods shipped to a customer, mostly the products
// of work orders. Header Xs_ConsignBillMain (BillType 0; sales returns share the tables under
// BillType 1), lines Xs_ConsignBillSub.
//
//   qorv::DeliveryNote note;  note.ConsignDate = today;  note.cuscode = "C01";
//   note.lines = {{"P001", 30, "SCD2024050001", 1.5, 45, {}}};
//   const qorv::OwnSaveResult r = qorv::SaveDeliveryNote(conn, note, login);
//   qorv::StateResult a = qorv::AuditDeliveryNote(conn, note.id, operatorLabel, login.AmountDecimals);
//
// The save is the store of documents with their own tables (OwnDocument): number and id drawn
// inside its transaction, a stored note rewritten only while unaudited. The audit is one
// conditional update of Checker together with the shipped quantities (fhsl) of the lines' work
// orders, each raised by its line's quantity rounded to the amount decimals; the unaudit lowers
// them again and is refused while the note is invoiced, returned, issued from stock or closed.
// Of two workstations auditing one note at once one moves the quantities, the other is told.

#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/own_document.h"
#include "common/documents/doclink/source_link.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>

#include <optional>

namespace qorv {

class Connection;

inline const QString deliveryNoteBillCode = QStringLiteral("1402");

// Texts of the delivery note's writes.
inline const QString deliveryNoteSavedText = QStringLiteral("单据存盘完毕! 发货单号:");
inline const QString deliveryNoteLockedText = QStringLiteral("该单据已审核确认,不能修改或删除!");
inline const QString deliveryNoteGoneText = QStringLiteral("该单据可能被其他用户删除!");
inline const QString deliveryNoteAuditedText = QStringLiteral("该单据已审核确认,不能再审核!");
inline const QString deliveryNoteUnauditedText = QStringLiteral("该单据已经弃审,不能再弃审!");
inline const QString deliveryNoteInvoicedText = QStringLiteral("该发货单已开票,不允许弃审!");
inline const QString deliveryNoteReturnedText = QStringLiteral("该发货单有退货,不允许弃审!");
inline const QString deliveryNoteIssuedText = QStringLiteral("该发货单已出库,不允许弃审!");
inline const QString deliveryNoteClosedText = QStringLiteral("该发货单已结帐,不允许弃审!");
inline const QString deliveryNoteAuditFailedText = QStringLiteral("审核时出错,数据被恢复!");
inline const QString deliveryNoteUnauditFailedText = QStringLiteral("弃审时出错,数据被恢复!");

struct DeliveryLine
{
    QString wareCode;      // goods (xs_v_Material)
    double quantity = 0;   // stored as typed
    QString scdh;          // the work order shipped, may be empty
    double taxUnitPrice = 0;
    double wholeMoney = 0;
    QString remark {};
};

struct DeliveryNote
{
    qint64 id = 0;    // ConsignBillMainID; 0 for a note never saved
    QString number;   // ConsignCode, given by the first save
    QDate ConsignDate;
    bool credit = false;   // ConsignFlag: 0 cash sale (现销), 1 credit sale (赊销)
    QString cuscode, DeptCode, PersonCode, ConsignAddress, storagecode;
    QString lxPerson, lxTyope, SendPerson, TranCompanyCode, VehicleNum, Remark;
    QVector<DeliveryLine> lines;
    // The stored state the window showed (ownDocumentVersion); a save over a note changed since
    // by another workstation is refused. Empty: not compared.
    QByteArray storedVersion;
};

// What the save takes from the login.
struct DeliveryLogin
{
    QString operatorLabel;    // maker and auditor: the login's operator label
    QDate loginDate;          // makedate of a new note
    int priceDecimals = 4;    // taxUnitPrice rounded to these
    int amountDecimals = 2;   // wholeMoney and the shipped quantities rounded to these
};

const OwnDocumentTables& deliveryNoteTables();
// The captions of the boxes and grid columns of the delivery note and the sales return by their
// columns, which a refused value's message names (OwnDocument::captions).
const QHash<QString, QString>& consignCaptions();
const DocumentStateTable& deliveryNoteStateTable();

// The delivery note as the source of the documents made from it (the finished-goods issue):
// audited notes (not closed) announce their lines' quantities; emergequantity keeps what
// saved issues took.
const LinkKind& deliveryNoteSource();

// Saves `note` (new when its id is 0: then id and number are set on success). Refused with
// deliveryNoteLockedText when the stored note is audited. kjyear and Period are the year and
// month of the note's date. Throws DbError after a rollback for other failures.
OwnSaveResult SaveDeliveryNote(Connection& conn, DeliveryNote& note, const DeliveryLogin& login);

// Deletes note `id` with its lines and its link rows (Xs_OrderConsign), unless audited; the
// counters of "1402" start again at 1 once no row is left in Xs_ConsignBillMain.
OwnDeleteResult DeleteDeliveryNote(Connection& conn, qint64 id);

// Audits note `id` under `operatorLabel` and raises the shipped quantities of its work orders.
StateResult AuditDeliveryNote(Connection& conn, qint64 id, const QString& operatorLabel, int amountDecimals);

// Takes the audit back and lowers the shipped quantities again; refused, in this order, while
// the note is invoiced, returned or issued from stock, when it is gone, not audited or closed.
StateResult UnauditDeliveryNote(Connection& conn, qint64 id, int amountDecimals);

// Adds the quantities of the stored lines of note `id` that name a work order, rounded to
// `amountDecimals` and times `sign`, to the work orders' shipped quantity (fhsl), in the caller's
// transaction. A work order number that matches no work order changes nothing.
void moveShippedQuantities(Connection& conn, qint64 id, int sign, int amountDecimals);

// The standing remark new notes start with (GY_bzxx): the first row's text, trimmed; empty when
// none is stored.
QString standingRemark(Connection& conn);
// Replaces the standing remark by `text` (trimmed) in one transaction: the table then holds this
// one row. Throws DbError after a rollback.
void saveStandingRemark(Connection& conn, const QString& text);

}   // namespace qorv
