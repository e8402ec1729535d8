#pragma once

// What the receipt and return notice lists ask of the notice store and window: opening a
// notice (new, browsing or handling) in the notice window of its kind, and deleting one in the
// list's transaction through the notice store (which gives back what the notice took from its
// source).

#include "common/forms/doclist/document_list_window.h"

#include <functional>

namespace qorv::buyvale {

inline const QString receiptNoticeBill = QStringLiteral("1104");
inline const QString returnNoticeBill = QStringLiteral("1105");

// Opens the notice window of `billCode` modally on the list's opening; true when it changed
// stored notices (saved, deleted, audited or unaudited one).
bool openNoticeFromList(LibraryFrame& frame, const QString& billCode, const ListOpening& opening, QWidget* parent);

// Deletes notice `id` through the notice store in one transaction, its header locked: refused
// while it is audited ("该单据已审核确认,不能删除!") or posted ("该单据已记帐,不能删除!") and, for
// a receipt notice, while a line came from the weighing system ("该单据由计量系统生成,不能删除!");
// what it took from its order or receipt notice is given back. A notice already gone is
// deleted quietly. A database failure is Failed (the list's own text).
ListDeleteOutcome deleteNoticeFromList(Connection& conn, const QString& billCode, qint64 id);

}   // namespace qorv::buyvale
