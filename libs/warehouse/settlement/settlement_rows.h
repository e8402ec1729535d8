#pragma once

// What the settlement bill's window reads of a stored bill: its lines as the
// settlement view shows them, and its checker.
//
//   const RecordSet lines = settlementBillLines(conn, id);   // by BalanceSubId
//   if (!settlementBillChecker(conn, id).toString().trimmed().isEmpty()) ...   // audited

#include "platform/db/connection.h"

#include <QVariant>

namespace qorv::stockvale {

// The rows of KF_V_Banlance of the bill `id`, every column, by BalanceSubId.
RecordSet settlementBillLines(Connection& conn, qint64 id);
// The bill's Checker (Kf_BalanceMain), as stored; an invalid value when the bill is gone.
QVariant settlementBillChecker(Connection& conn, qint64 id);

}   // namespace qorv::stockvale
