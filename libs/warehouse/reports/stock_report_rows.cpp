/*
 * Runs one small query per function for the stock reports, whose date check asks for the opening
 * starts only after dayInSomePeriod finds no period.
 */
#include "libs/warehouse/reports/stock_report_rows.h"

namespace qorv::stockvale {

QVariant deepestClassLevel(Connection& conn)
{
    // MAX over an empty table yields NULL, which classLevelLengths raises to 1.
    return conn.scalar(QStringLiteral("SELECT MAX(CodeLevel) FROM Kf_InvSort"));
}

QVariant deepestClassLevelChoice(Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT MAX(CodeLevel) AS MaxLevel FROM Kf_InvSort"));
}

bool dayInSomePeriod(Connection& conn, const QDate& day)
{
    return !conn.query(QStringLiteral("SELECT KjYear FROM Gy_kjrlb WHERE qsrq <= ? AND zzrq >= ?"), {day, day})
                .isEmpty();
}

RecordSet openingPeriodStarts(Connection& conn)
{
    return conn.query(QStringLiteral("SELECT qsrq FROM Gy_kjrlb WHERE beginflag = 1"));
}

}   // namespace qorv::stockvale
