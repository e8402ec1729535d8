#include "libs/purchasing/notices/notice_list_hooks.h"

#include "common/docstate/own_document.h"
#include "common/frame/library_frame.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QHash>

namespace qorv::buyvale {

namespace {

QHash<QString, NoticeFormOpener> &openers()
{
    static QHash<QString, NoticeFormOpener> registered;
    return registered;
}

} // namespace

void registerNoticeForm(const QString &billCode, NoticeFormOpener opener)
{
    if (opener)
        openers().insert(billCode, std::move(opener));
    else
        openers().remove(billCode);
}

bool openNoticeForm(LibraryFrame &frame, const QString &billCode, const ListOpening &opening, QWidget *parent)
{
    const NoticeFormOpener opener = openers().value(billCode);
    if (!opener) {
        frame.ShowMsg(QStringLiteral("此功能有待完善!"), kMsgOk, kIconInformation, parent);
        return false;
    }
    HandOver &h = frame.handOver();
    h.listCondition = opening.condition.where;
    h.changed = false;
    const bool changed = opener(frame, opening, parent);
    h.changed = changed;
    return changed;
}

ListDeleteOutcome deleteNoticeFromList(Connection &conn, qint64 id, bool weighedGuard)
{
    OwnDocumentTables t;
    t.header = QStringLiteral("Cg_PurReciptMain");
    t.lines = QStringLiteral("Cg_PurReciptSub");
    t.idColumn = QStringLiteral("PurReciptMainID");
    t.numberColumn = QStringLiteral("PurReciptNum");
    t.lineNumberColumn = QStringLiteral("PurReciptSubID");
    t.stateColumns = {QStringLiteral("Checker"), QStringLiteral("ChalkitupMan")};
    t.deleteRefusals = {QStringLiteral("该单据已审核确认,不能删除!"), QStringLiteral("该单据已记帐,不能删除!")};
    // A line the weighing system wrote carries a mark other than "0"; no mark does not count.
    if (weighedGuard)
        t.deleteGuards = {{QStringLiteral("SELECT PurReciptMainID FROM Cg_PurReciptSub WHERE PurReciptMainID = ? "
                                          "AND PonderationOver IS NOT NULL AND PonderationOver <> '0'"),
                           QStringLiteral("该单据由计量系统生成,不能删除!")}};
    try {
        const OwnDeleteResult r = deleteOwnDocument(conn, t, id);
        if (!r.deleted)
            return {ListDeleteOutcome::Refused, r.message};
        return {};
    } catch (const DbError &) {
        return {ListDeleteOutcome::Failed, {}};
    }
}

} // namespace qorv::buyvale
