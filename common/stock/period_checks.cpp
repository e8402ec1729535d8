/*
 * Tests dates against the accounting periods in Gy_kjrlb and tells the user why when one fails.
 * The two results have opposite senses: CheckBillPeriod returns true when the bill is refused,
 * CheckLoginPeriod returns true when the login may go on. Callers only need to stop, since the
 * message has been shown by then.
 */
#include "common/stock/period_checks.h"

#include "common/frame/library_frame.h"
#include "platform/compat/dates.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QWidget>

namespace qorv {

namespace {

// Returns true in every case, so that CheckBillPeriod can show the message and report the refusal
// in one statement.
bool refuse(LibraryFrame& frame, const QString& message, QWidget* dateBox)
{
    frame.ShowMsg(message, kMsgOk, kIconError);
    if (dateBox && frame.profile().periodRefocus)
        dateBox->setFocus();
    return true;
}

} // namespace

// year and period are written only when the date is accepted; after a refusal they keep the
// caller's values.
bool CheckBillPeriod(LibraryFrame& frame, const QString& dateText, int& year, int& period, QWidget* dateBox)
{
    const std::optional<QDate> date = parseDateText(dateText);
    if (!date)
        return refuse(frame, QStringLiteral("所选年度不正确!"), dateBox);
    // The closing flag is the library's column name, never a typed value.
    const QString flag = frame.profile().periodClosingFlag;
    // The period must contain the date and also belong to its calendar year. A date of 5 January
    // 2026 in a period booked under KjYear 2025 finds no row.
    const RecordSet rs = frame.connection().query(
        QStringLiteral("SELECT KjYear, Period, %1 AS closed FROM Gy_kjrlb WHERE qsrq <= ? AND zzrq >= ? "
                       "AND KjYear = ? ORDER BY KjYear, Period")
            .arg(flag),
        {*date, *date, date->year()}, 1);
    if (rs.isEmpty())
        return refuse(frame, QStringLiteral("所选年度不正确!"), dateBox);
    const Row row = rs.first();
    // A NULL flag counts as open.
    if (!row.isNull("closed") && row.toBool("closed"))
        return refuse(frame, QStringLiteral("所选会计期间已经结帐,不能再填制单据!"), dateBox);
    year = row.toInt("KjYear");
    period = row.toInt("Period");
    return false;
}

// The login must be in the earliest open period, not just in an open one: if 2026-3 is the first
// still open, a login in 2026-4 is turned down.
bool CheckLoginPeriod(LibraryFrame& frame)
{
    const QString flag = frame.profile().periodClosingFlag;
    const RecordSet rs = frame.connection().query(
        QStringLiteral("SELECT KjYear, Period FROM Gy_kjrlb WHERE %1 = 0 ORDER BY KjYear, Period").arg(flag), {}, 1);
    if (rs.isEmpty()) {
        frame.ShowMsg(QStringLiteral("没有未结帐的会计期间!"), kMsgOk, kIconInformation);
        return false;
    }
    const int year = rs.first().toInt("KjYear");
    const int period = rs.first().toInt("Period");
    if (year != frame.login().AccYear || period != frame.login().Period) {
        frame.ShowMsg(QStringLiteral("登录日期不在当前会计期间(%1-%2)!").arg(year).arg(period), kMsgOk,
                      kIconInformation);
        return false;
    }
    return true;
}

} // namespace qorv
