#pragma once

// The purchase order's data layer (bill code 1102; header Cg_OrderFormMain, lines
// Cg_OrderFormSub): save, delete, and the four changes of its state, each one transaction.
// The audit adds the order's stored line quantities, in the materials' stock units
// (Quantity x purinvcon1 / purinvcon2), to their quantity on order (speakquan of Gy_Material);
// the unaudit takes them off again. A closed order is reopened before it is unaudited; an
// order a receipt notice refers to is not unaudited.
//
//   const qorv::StateResult r = qorv::buyvale::auditPurchaseOrder(conn, id, "张三");
//   if (!r.ok()) showMsg(r.message);
//   // DbError: rolled back (a line whose material lacks its factors among the causes).

#include "common/documents/docstate/document_state.h"
#include "common/documents/docstate/own_document.h"

namespace qorv::buyvale {

inline const QString orderChangeRefusal = QStringLiteral("该单据已审核确认,不能修改或删除!");
inline const QString orderUsedByNoticeText = QStringLiteral("此订单已经被收料通知单使用，不能放弃审核!");
inline const QString orderClosedText = QStringLiteral("该订单已完成,请先恢复再弃审!");
inline const QString orderNotAuditedText = QStringLiteral("该订单尚未审核,不能完成!");
inline const QString orderAlreadyClosedText = QStringLiteral("该订单已被完成,不能重复完成!");
inline const QString orderNotClosedText = QStringLiteral("该订单已被恢复,不再是完成状态!");

const OwnDocumentTables& orderTables();
const DocumentStateTable& orderStateTable();

// `operatorName` is the name written into Checker or CloseMan (the text after the last "." of
// the login's operator label).
StateResult auditPurchaseOrder(Connection& conn, qint64 id, const QString& operatorName);
StateResult unauditPurchaseOrder(Connection& conn, qint64 id);
StateResult closePurchaseOrder(Connection& conn, qint64 id, const QString& operatorName);
StateResult reopenPurchaseOrder(Connection& conn, qint64 id);

// The quantities of the stored lines of order `id`, times `sign` (1 or -1), added to the
// quantity on order of their materials; a line whose material is missing, or lacks its
// quantity on order or its factors, or has a second factor of 0, throws DbError. Runs in the
// caller's transaction.
void moveOrderedQuantities(Connection& conn, qint64 id, int sign);

// Where a document keeps the quantities of its lines (purchase units).
struct StoredQuantities
{
    QString table, idColumn, lineColumn, materialColumn, quantityColumn;
};
// The same for the stored lines of any document: each line's quantity, times `sign`, converted
// into the stock unit and added to its material's quantity on order, in the caller's transaction.
void moveQuantitiesOnOrder(Connection& conn, const StoredQuantities& lines, qint64 id, double sign);

// What the order's entry window reads while the clerk types and prints. Each throws DbError.
// The contact (contactperson, TEl, FAX) of the supplier `code` (as given) an order takes over; no
// row when the supplier is not stored.
RecordSet orderSupplierContact(Connection& conn, const QString& code);
// True when the material `code` (as given) is stored and may be purchased.
bool purchasableMaterialStored(Connection& conn, const QString& code);
// True when an order of the number `number` (as given) is stored.
bool orderNumberStored(Connection& conn, const QString& number);

}   // namespace qorv::buyvale
