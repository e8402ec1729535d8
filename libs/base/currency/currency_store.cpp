/*
 * Tells whether a currency code is marked as the base currency.
 */
#include "libs/base/currency/currency_store.h"

#include "platform/db/connection.h"

namespace qorv::rootvale {

bool isBaseCurrency(Connection& conn, const QString& code)
{
    // An unknown code counts zero rows and so gives false.
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_ForeignCurrency WHERE ForeignCurrCode = ? "
                                      "AND StandardFlag = 1"),
                       {code})
               .toInt()
        > 0;
}

}   // namespace qorv::rootvale
