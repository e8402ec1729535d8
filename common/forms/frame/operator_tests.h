#pragma once

// Operator tests of the common module block, shared by the business,
// production and purchasing libraries (the manager flag itself is IsManager,
// common/documents/accountset/operator_rights.h).
//
//   if (qorv::IsManager(frame.connection(), frame.login().OperatorCode) != 1) {
//       frame.ShowMsg("你没有使用此功能的权限!", qorv::kMsgOk, qorv::kIconInformation);
//       return;
//   }
//
//   // Only documents whose maker's role lies below the operator's roles:
//   const qorv::QueryConditions c = qorv::RoleDataCondition(frame, "a.maker", {});
//   // c.where goes after the WHERE of the list's statement, c.params after its own values.

#include "common/forms/frame/query_conditions.h"

#include <QString>

namespace qorv {

class Connection;
class LibraryFrame;

// The condition (no leading keyword) that holds for a document whose maker,
// written in `makerColumn` (blank: "maker"), is an operator whose role is
// listed below one of the given operator's roles in Sys_RoleRole. The
// operator's own role counts only when the hierarchy lists it below itself.
//
// `operatorLabel` names the operator as the login label does ("role.name",
// or the name alone); the name is the part after its last ".". A blank
// label means the current operator of the frame, found by its operator code
// (names need not be unique). The condition carries the operator twice,
// bound as its parameters. The maker column holds the operator's name
// (Gy_Czygl czymc) or his login label "role.name", as documents store
// them; the role of a maker is the role of the operator of that name.
// Reads nothing itself; the condition's text is RoleMakerCondition
// (common/documents/frame/frame_services.h).
QueryConditions RoleDataCondition(const LibraryFrame& frame, const QString& makerColumn, const QString& operatorLabel);

}   // namespace qorv
