#include "libs/purchasing/opening_close_store.h"

#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"

namespace qorv::buyvale {

int UnauditedOpeningInvoices(Connection& conn)
{
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Cg_InvoiceMain WHERE PeriodStarFlag = 1 "
                               "AND TRIM(COALESCE(Checker, '')) = ''"))
        .toInt();
}

bool FirstPeriodClosed(Connection& conn, int year)
{
    const RecordSet first = conn.query(QStringLiteral("SELECT CgJzbz FROM Gy_kjrlb WHERE beginflag = 1 AND KjYear = ? "
                                                      "AND Period = 1"),
                                       {year});
    return !first.isEmpty() && first.first().toBool(QStringLiteral("CgJzbz"));
}

std::optional<bool> OpeningCloseFlag(Connection& conn)
{
    const RecordSet flag =
        conn.query(QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE TRIM(SystemCode) = 'Cg' AND "
                                  "TRIM(ItemCode) = 'Cg_StartAccount'"));
    if (flag.isEmpty())
        return std::nullopt;
    return flag.first().string(QStringLiteral("ItemValue")).trimmed() == QLatin1String("1");
}

void RunOpeningClose(Connection& conn, int year, bool closing, const QString& operatorName)
{
    Transaction tx(conn);
    if (closing)
        conn.callProcedure(QStringLiteral("Cg_Sp_StartAccount"), {year, 1, operatorName});
    else
        conn.callProcedure(QStringLiteral("Cg_Sp_StartAccount"), {year});
    tx.commit();
}

}   // namespace qorv::buyvale
