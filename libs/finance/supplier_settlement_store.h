#pragma once

// The reads of the supplier settlement list's keys: what paying, settling and unsettling a
// purchase receipt check of its header in Gy_InOutMain. The settlement itself is the payment
// ledger's (SettlePurchaseReceipt, UnsettlePurchaseReceipt).
//
//   const RecordSet rs = purchaseReceiptPayState(conn, id);   // no row: no such receipt

#include "platform/db/connection.h"
#include "platform/db/record_set.h"

#include <QtGlobal>

namespace qorv::ledgervale {

// What a payment checks of purchase receipt `id`: BillNum, KFChecker, ifJZ, allMoney.
RecordSet purchaseReceiptPayState(Connection& conn, qint64 id);
// The settler (jzr) of purchase receipt `id`.
RecordSet purchaseReceiptSettler(Connection& conn, qint64 id);

}   // namespace qorv::ledgervale
