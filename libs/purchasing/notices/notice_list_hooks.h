#pragma once

// What the receipt and return notice lists ask of the notice entry forms, kept to two calls so
// the lists do not depend on the forms: opening a notice (new, browsing or handling) and
// deleting one in the list's transaction.
//
// The entry form of a kind registers its opener once, when its library sets up:
//
//   registerNoticeForm(QStringLiteral("1104"), [](LibraryFrame &f, const ListOpening &at, QWidget *p) {
//       Cg_GoodsInput form(f, p);
//       form.open(at);                 // mode "1" new, "2" at.id paging through at.condition
//       execModal(form);
//       return form.documentChanged();
//   });
//
// Until a form is registered, opening tells the clerk the function is not there yet and
// changes nothing.

#include "common/doclist/document_list_window.h"

#include <functional>

namespace qorv::buyvale {

inline const QString receiptNoticeBill = QStringLiteral("1104");
inline const QString returnNoticeBill = QStringLiteral("1105");

// Shows the entry form of a notice kind modally on the list's opening; true when the form
// changed stored notices (saved, deleted, audited or unaudited one).
using NoticeFormOpener = std::function<bool(LibraryFrame &frame, const ListOpening &opening, QWidget *parent)>;

// The entry form of bill code `billCode` (receipt or return notice); an empty opener removes it.
void registerNoticeForm(const QString &billCode, NoticeFormOpener opener);

// Opens the registered form of `billCode`; without one the message "此功能有待完善!" and false.
bool openNoticeForm(LibraryFrame &frame, const QString &billCode, const ListOpening &opening, QWidget *parent);

// Deletes notice `id` (lines, then header) in one transaction, its header locked: refused while
// it is audited ("该单据已审核确认,不能删除!") or posted ("该单据已记帐,不能删除!") and, with
// `weighedGuard`, while a line came from the weighing system ("该单据由计量系统生成,不能删除!").
// A notice already gone is deleted quietly. A database failure is Failed (the list's own text).
ListDeleteOutcome deleteNoticeFromList(Connection &conn, qint64 id, bool weighedGuard);

} // namespace qorv::buyvale
