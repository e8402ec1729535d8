/*
 * Routes the lists' open and delete requests by bill code: "1105" takes the return side, and any
 * other code falls to the receipt side.
 */
#include "libs/purchasing/notices/notice_list_hooks.h"

#include "libs/purchasing/notices/notice_forms.h"
#include "libs/purchasing/notices/notice_store.h"
#include "common/forms/doclist/entry_opening.h"
#include "common/forms/frame/library_frame.h"

namespace qorv::buyvale {

bool openNoticeFromList(LibraryFrame& frame, const QString& billCode, const ListOpening& opening, QWidget* parent)
{
    DocumentOpening o = documentOpening(opening);
    o.handling = opening.handling;
    return openNoticeForm(frame, billCode == returnNoticeBill ? NoticeWindow::Return : NoticeWindow::Receipt, o,
                          parent);
}

ListDeleteOutcome deleteNoticeFromList(Connection& conn, const QString& billCode, qint64 id)
{
    // The list's own refusal texts; the rest of the kind (guards, give-back) as the window's.
    NoticeKind kind = billCode == returnNoticeBill ? returnNoticeKind() : receiptNoticeKind();
    // The kind is a local copy, so these texts hold for this deletion alone.
    kind.deleteAuditedText = QStringLiteral("该单据已审核确认,不能删除!");
    kind.deletePostedText = QStringLiteral("该单据已记帐,不能删除!");
    return deleteOrFailed([&]() -> ListDeleteOutcome {
        const NoticeOutcome r = deleteNotice(conn, kind, id);
        if (r.ok())
            return {};
        // A failure drops the store's message, leaving the list to show its own text, while a
        // refusal passes it on: an audited notice comes back as Refused with the deleteAuditedText
        // set above.
        if (r.kind == NoticeOutcome::Failed)
            return {ListDeleteOutcome::Failed, {}};
        return {ListDeleteOutcome::Refused, r.message};
    });
}

}   // namespace qorv::buyvale
