#pragma once

// What every settlement writer (the automatic run, the manual and the charge settlement, a bill's
// rows) writes from the login: one struct, so that the writers they share need nothing else of
// the settlement.

#include <QDate>
#include <QString>

namespace qorv {

// What a settlement writes from the login.
struct SettlementLogin
{
    QString operatorName;   // the whole operator label: Maker, KfChecker, chalkitupman
    QDate date;             // BillDate of everything written
    int accYear = 0;
    int period = 0;
    int priceDecimals = 2;    // unit prices of the costing entries
    int amountDecimals = 2;   // the price differences of the manual settlement's entries
};

}   // namespace qorv
