/*
 * Reads an account set's calendar and settings, each function sending one SELECT through the
 * caller's connection and copying what it needs out of the result. The single-row readers answer
 * nullopt when no row comes back, so a caller can tell a missing row from a stored empty value,
 * while FinanceOptions then returns an empty list. Nothing is kept between calls and no error is
 * caught here.
 */
#include "common/documents/accountset/account_options.h"

#include "platform/db/connection.h"

namespace qorv {

std::optional<int> PeriodOfDate(Connection& conn, const QDate& date)
{
    // Both ends count: a period from 1 to 31 March holds 31 March. The date is bound twice, once
    // for each bound, and only the first row is used.
    const RecordSet period =
        conn.query(QStringLiteral("SELECT Period FROM Gy_kjrlb WHERE qsrq <= ? AND zzrq >= ?"), {date, date}, 1);
    if (period.isEmpty())
        return std::nullopt;
    return period.first().toInt("Period");
}

std::optional<StandardCurrency> ReadStandardCurrency(Connection& conn)
{
    const RecordSet cur = conn.query(
        QStringLiteral("SELECT ForeignCurrCode, ForeignCurrName FROM Gy_ForeignCurrency WHERE StandardFlag = 1"), {},
        1);
    if (cur.isEmpty())
        return std::nullopt;
    return StandardCurrency {cur.first().string("ForeignCurrCode").trimmed(),
                             cur.first().string("ForeignCurrName").trimmed()};
}

std::optional<QString> CompanyName(Connection& conn)
{
    const RecordSet co = conn.query(QStringLiteral("SELECT CoName FROM GY_CompanyInfo"), {}, 1);
    if (co.isEmpty())
        return std::nullopt;
    return co.first().string("CoName").trimmed();
}

std::optional<CompanyContact> CompanyNameAndPhone(Connection& conn)
{
    const RecordSet co = conn.query(QStringLiteral("SELECT CoName, Phone FROM GY_CompanyInfo"), {}, 1);
    if (co.isEmpty())
        return std::nullopt;
    return CompanyContact {co.first().string("CoName").trimmed(), co.first().string("Phone").trimmed()};
}

std::optional<QString> AssiUnitOptionValue(Connection& conn, bool trimmedCode)
{
    // The trimming applies to the stored code inside the comparison; the value comes back
    // untrimmed either way.
    const RecordSet rs = trimmedCode
        ? conn.query(QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE TRIM(ItemCode) = 'AssiUnit'"), {}, 1)
        : conn.query(QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE ItemCode = 'AssiUnit'"), {}, 1);
    if (rs.isEmpty())
        return std::nullopt;
    return rs.first().string("ItemValue");
}

QVector<AccountOption> FinanceOptions(Connection& conn)
{
    QVector<AccountOption> options;
    // The statement gives no order, so look options up by code, not by position.
    const RecordSet items =
        conn.query(QStringLiteral("SELECT ItemCode, ItemValue FROM Gy_AccInformation WHERE SystemCode = 'Cwzz'"));
    for (const Row& r : items)
        options.append({r.string("ItemCode"), r.string("ItemValue")});
    return options;
}

}   // namespace qorv
