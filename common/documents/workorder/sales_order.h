#pragma once

// The sales order: an order of the work order's shape (work_order.h with salesOrderFamily())
// that a customer places before production; audited, it is taken over by a work order (the
// work order's ddbh names it) (its contract print: sales_contract.h).
//
//   qorv::WorkOrder so = qorv::NewWorkOrder(conn, today, maker, qorv::salesOrderFamily());
//   qorv::SaveWorkOrder(conn, so, current, qorv::salesOrderFamily());
//   qorv::WorkOrderActionResult r = qorv::AuditSalesOrder(conn, so.header.scdh, operatorName);
//
// Audit and unaudit are one conditional update each (set only while empty, cleared only while
// set); the unaudit is refused while a work order names the order, and a work order's save that
// takes the order over locks it (work_order.cpp), so of an unaudit and a take-over at one time
// one wins. The delete locks the header and tests it inside its transaction.

#include "common/documents/workorder/work_order_audit.h"

#include <QString>

#include <optional>

namespace qorv {

class Connection;

// The rights of the sales order entry form, and those its list asks before its keys: the
// list's 新增, 删除, 审核 and 弃审 ask the work order window's rights, so whoever may handle
// the work orders handles the sales orders they are made from.
namespace SalesOrderRights {
inline const QString New = QStringLiteral("ywgl_xsddxzgd");
inline const QString Modify = QStringLiteral("ywgl_xsddedit");
inline const QString ListNew = QStringLiteral("ywgl_printGD");
inline const QString Delete = QStringLiteral("ywgl_gdsc");
inline const QString Audit = QStringLiteral("ywgl_gdsh");
inline const QString Unaudit = QStringLiteral("ywgl_gdqs");
}   // namespace SalesOrderRights

// Why the sales order `number` may not be deleted (audited); none when it may or is gone.
std::optional<QString> CanDeleteSalesOrder(Connection& conn, const QString& number);

// Deletes the sales order with its steps, materials, components, records and number.
WorkOrderActionResult DeleteSalesOrder(Connection& conn, const QString& number);

// Audits the sales order under `operatorName` (the name after the last "." of the login's
// operator label); the name of who unaudited it last is emptied.
WorkOrderActionResult AuditSalesOrder(Connection& conn, const QString& number, const QString& operatorName);

// Takes the audit back, keeping who did it, unless a work order names the order.
WorkOrderActionResult UnauditSalesOrder(Connection& conn, const QString& number, const QString& operatorName);

}   // namespace qorv
