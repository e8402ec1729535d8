#include "libs/purchasing/opening_close.h"
#include "libs/purchasing/opening_close_store.h"

#include "common/forms/frame/library_frame.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QCursor>

namespace qorv::buyvale {

namespace {

// The hourglass while the procedure runs; the default pointer comes back on
// every way out.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

bool refuse(LibraryFrame& frame, const char* text)
{
    frame.ShowMsg(QString::fromUtf8(text), kMsgOk, kIconError);
    return false;
}

}   // namespace

bool CheckOpeningInvoices(LibraryFrame& frame, bool cancelling)
{
    Connection& conn = frame.connection();
    if (!cancelling) {
        if (UnauditedOpeningInvoices(conn) != 0)
            return refuse(frame, "期初发票未全部审核,不能结帐!");
        return true;
    }
    if (FirstPeriodClosed(conn, frame.login().AccYear))
        return refuse(frame, "已进行了月末结帐,不能取消期初结帐!");
    return true;
}

bool CheckOpeningCloseFlag(LibraryFrame& frame, bool cancelling)
{
    const std::optional<bool> closed = OpeningCloseFlag(frame.connection());
    if (!closed)
        return refuse(frame, "公用信息表中未有发票结帐标识!");
    if (!cancelling && *closed)
        return refuse(frame, "期初发票已经结帐!");
    if (cancelling && !*closed)
        return refuse(frame, "期初尚未结帐，不能取消期初结帐!");
    return true;
}

void OpeningInvoiceClose(LibraryFrame& frame, int action)
{
    const bool closing = action == 1;
    try {
        if (!CheckOpeningInvoices(frame, !closing) || !CheckOpeningCloseFlag(frame, !closing))
            return;
        const QString question = closing ? QStringLiteral("是否期初结帐?") : QStringLiteral("是否取消期初结帐?");
        if (frame.ShowMsg(question, kMsgYesNo, kIconQuestion) != kAnswerYes)
            return;
        {
            WaitCursor wait;
            RunOpeningClose(frame.connection(), frame.login().AccYear, closing, frame.login().OperatorName);
        }
        frame.ShowMsg(closing ? QStringLiteral("期初结帐完成!") : QStringLiteral("取消期初结帐完成!"), kMsgOk,
                      kIconInformation);
    } catch (const DbError& e) {
        frame.ShowMsg(e.text(), kMsgOk, kIconError);
    } catch (const std::exception& e) {
        frame.ShowMsg(QString::fromLocal8Bit(e.what()), kMsgOk, kIconError);
    }
}

}   // namespace qorv::buyvale
