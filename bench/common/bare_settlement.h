#pragma once

// What a settlement benchmark does between its runs: every settlement taken back, every receipt
// line open again and the counters the run draws from put back where they stood, so that each
// run of the suite's settlement, and each run of the plain settlement beside it
// (bench/common/plain_settlement.h), finds the same books and draws the same ids and numbers.
//
//   const bench::SettlementCounters counters = bench::settlementCounters(c);
//   ... a run ...
//   bench::resetSettlements(c, counters);
//
// Header-only.

#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <utility>

namespace qorv::bench {

// The settlement's counters: the next ids of the rules of its bill type (every rule of a bill
// type moves together), and its numbers' counter row (none before the first settlement).
struct SettlementCounters
{
    QVector<std::pair<QString, QVariant>> ids;   // BillCode, IDNow
    QVariant number;                             // NowNumber; invalid when the row is missing
};

inline SettlementCounters settlementCounters(Connection& c)
{
    SettlementCounters out;
    c.eachRow("SELECT BillCode, IDNow FROM Gy_BillNumber WHERE TRIM(COALESCE(BillType, '')) = "
              "(SELECT TRIM(COALESCE(BillType, '')) FROM Gy_BillNumber WHERE BillCode = '1210')",
              {}, [&out](const Row& r) {
                  out.ids.push_back({r.string(0), r.value(1)});
              });
    const RecordSet n = c.query("SELECT NowNumber FROM Gy_Maxnum WHERE BillCode = '1210'");
    if (!n.isEmpty())
        out.number = n.first().value(0);
    return out;
}

// Every settlement gone and every receipt line open again, for the next round; with `counters`,
// the settlement's counters put back as they were read.
inline void resetSettlements(Connection& c, const SettlementCounters* counters = nullptr)
{
    Transaction tx(c);
    for (const char* t : {"Kf_BalanceInvoiceLine", "Kf_BalanceRelation", "Kf_BalanceSub", "Kf_BalanceMain"})
        c.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    c.exec("UPDATE Gy_InOutSub SET BalanceQuan = NULL, NowBalanceQuan = NULL WHERE BalanceQuan IS NOT NULL");
    if (counters) {
        for (const auto& [code, id] : counters->ids)
            c.exec("UPDATE Gy_BillNumber SET IDNow = ? WHERE BillCode = ?", {id, code});
        if (counters->number.isValid())
            c.exec("UPDATE Gy_Maxnum SET NowNumber = ? WHERE BillCode = '1210'", {counters->number});
        else
            c.exec("DELETE FROM Gy_Maxnum WHERE BillCode = '1210'");
    }
    tx.commit();
}

}   // namespace qorv::bench
