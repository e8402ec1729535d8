#include "libs/purchasing/opening_close.h"

#include "common/forms/frame/library_frame.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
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
        const int unaudited = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Cg_InvoiceMain WHERE PeriodStarFlag = 1 "
                                                         "AND TRIM(COALESCE(Checker, '')) = ''"))
                                  .toInt();
        if (unaudited != 0)
            return refuse(frame, "期初发票未全部审核,不能结帐!");
        return true;
    }
    const RecordSet first = conn.query(QStringLiteral("SELECT CgJzbz FROM Gy_kjrlb WHERE beginflag = 1 AND KjYear = ? "
                                                      "AND Period = 1"),
                                       {frame.login().AccYear});
    if (!first.isEmpty() && first.first().toBool(QStringLiteral("CgJzbz")))
        return refuse(frame, "已进行了月末结帐,不能取消期初结帐!");
    return true;
}

bool CheckOpeningCloseFlag(LibraryFrame& frame, bool cancelling)
{
    const RecordSet flag = frame.connection().query(
        QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE TRIM(SystemCode) = 'Cg' AND "
                       "TRIM(ItemCode) = 'Cg_StartAccount'"));
    if (flag.isEmpty())
        return refuse(frame, "公用信息表中未有发票结帐标识!");
    const bool closed = flag.first().string(QStringLiteral("ItemValue")).trimmed() == QLatin1String("1");
    if (!cancelling && closed)
        return refuse(frame, "期初发票已经结帐!");
    if (cancelling && !closed)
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
            Connection& conn = frame.connection();
            Transaction tx(conn);
            if (closing)
                conn.callProcedure(QStringLiteral("Cg_Sp_StartAccount"),
                                   {frame.login().AccYear, 1, frame.login().OperatorName});
            else
                conn.callProcedure(QStringLiteral("Cg_Sp_StartAccount"), {frame.login().AccYear});
            tx.commit();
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
