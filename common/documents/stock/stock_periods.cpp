/*
 * Finds accounting periods in the calendar table and answers with either a year and period or a
 * refusal carrying its message. One lookup starts from a document date, the other from the
 * earliest open period, and both judge closure by the flag column the caller names.
 */
#include "common/documents/stock/stock_periods.h"

#include "platform/compat/dates.h"
#include "platform/db/connection.h"

namespace qorv {

namespace {

PeriodAnswer refused(PeriodRefusal kind, const QString& message)
{
    PeriodAnswer a;
    a.refusal = kind;
    a.message = message;
    return a;
}

}   // namespace

PeriodAnswer billPeriod(Connection& conn, const QString& closingFlag, const QString& dateText)
{
    const std::optional<QDate> date = parseDateText(dateText);
    if (!date)
        return refused(PeriodRefusal::NoSuchPeriod, QStringLiteral("所选年度不正确!"));
    // A column name cannot be bound as a parameter, so it is put into the text. The year must
    // match too: 2024-12-28 inside a period belonging to 2025 finds nothing and is refused.
    const RecordSet rs =
        conn.query(QStringLiteral("SELECT KjYear, Period, %1 AS closed FROM Gy_kjrlb WHERE qsrq <= ? AND zzrq >= ? "
                                  "AND KjYear = ? ORDER BY KjYear, Period")
                       .arg(closingFlag),
                   {*date, *date, date->year()}, 1);
    if (rs.isEmpty())
        return refused(PeriodRefusal::NoSuchPeriod, QStringLiteral("所选年度不正确!"));
    const Row row = rs.first();
    // A NULL flag counts as open.
    if (!row.isNull("closed") && row.toBool("closed"))
        return refused(PeriodRefusal::PeriodClosed, QStringLiteral("所选会计期间已经结帐,不能再填制单据!"));
    PeriodAnswer a;
    a.year = row.toInt("KjYear");
    a.period = row.toInt("Period");
    return a;
}

PeriodAnswer loginPeriod(Connection& conn, const QString& closingFlag, int loginYear, int loginPeriodNo)
{
    const RecordSet rs = conn.query(
        QStringLiteral("SELECT KjYear, Period FROM Gy_kjrlb WHERE %1 = 0 ORDER BY KjYear, Period").arg(closingFlag), {},
        1);
    if (rs.isEmpty())
        return refused(PeriodRefusal::NoOpenPeriod, QStringLiteral("没有未结帐的会计期间!"));
    PeriodAnswer a;
    a.year = rs.first().toInt("KjYear");
    a.period = rs.first().toInt("Period");
    // Year and period are already filled in, so this refusal still names the open period: login
    // 2024-5 with 2024-4 open reports 2024-4.
    if (a.year != loginYear || a.period != loginPeriodNo) {
        a.refusal = PeriodRefusal::LoginOutsidePeriod;
        a.message = QStringLiteral("登录日期不在当前会计期间(%1-%2)!").arg(a.year).arg(a.period);
    }
    return a;
}

}   // namespace qorv
