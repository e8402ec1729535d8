#pragma once

// Deleting, auditing and unauditing a stored work order, as both work order lists do it.
//
//   if (auto refusal = qorv::CanDeleteWorkOrder(conn, number)) ShowMsg(*refusal);   // after the question
//   qorv::WorkOrderActionResult r = qorv::AuditWorkOrder(conn, number, operatorName);
//   if (!r.productFailure.isEmpty()) ShowMsg(r.productFailure, error);
//   ShowMsg(r.message, r.icon);
//
// Each write is one transaction that first locks the stored header and checks the work order
// again there (a list row may be stale, and another clerk may act on the same work order at the
// same moment): of two clerks auditing, deleting or unauditing one work order, one acts and
// the other is told why not, with the same refusals the checks before the transaction give.
// A database error rolls the whole write back and comes back as the operation's failure
// message. The transactions run again when they meet another workstation's lock.

#include "common/documents/docstate/outcome.h"
#include "common/documents/workorder/work_order_product.h"

#include <QString>

#include <optional>

namespace qorv {

class Connection;

// The message box icons of an action's answer (information and error, as the dialogs number them).
constexpr int kActionIconInformation = 4;
constexpr int kActionIconError = 1;

// Done: the message "审核完毕!" / "弃审完毕!" (empty for a delete); refused, or failed (the
// database's failure, rolled back), with its message.
struct WorkOrderActionResult : Outcome<>
{
    // Audit only: the product material could not be made (the audit stays done).
    QString productFailure {};
    // The message box icon: the error's for a failure, else the information's.
    int icon() const { return kind == Failed ? kActionIconError : kActionIconInformation; }
};

// Why the work order `number` may not be deleted (audited, or named by a delivery note line);
// none when it may. A number without a header passes.
std::optional<QString> CanDeleteWorkOrder(Connection& conn, const QString& number);

// Deletes the work order `number` with its steps, materials, components, receipts, profit
// summary, number reservation and product link; its product material stays. Refused as
// CanDeleteWorkOrder refuses; a work order already gone deletes what is left and is done.
WorkOrderActionResult DeleteWorkOrder(Connection& conn, const QString& number);

// Audits the work order `number` under `operatorName`, marks its sales order, then makes its
// product material (GenerateWorkOrderProduct with `product`, the library's way) after the commit.
WorkOrderActionResult AuditWorkOrder(Connection& conn, const QString& number, const QString& operatorName,
                                     const ProductGenerationOptions& product = {});

// Takes the audit back when no later document depends on the work order, and resets the
// production progress of its steps.
WorkOrderActionResult UnauditWorkOrder(Connection& conn, const QString& number, const QString& operatorName);

}   // namespace qorv
