#pragma once

// What the opening close of purchase invoices reads and runs: its checks' figures and the
// template procedure Cg_Sp_StartAccount that closes the opening period or cancels the close.
//
//   if (qorv::buyvale::UnauditedOpeningInvoices(conn) != 0) ...   // refuse the close
//   qorv::buyvale::RunOpeningClose(conn, year, true, operatorName);

#include <QString>

#include <optional>

namespace qorv {
class Connection;
}

namespace qorv::buyvale {

// Opening invoices (PeriodStarFlag 1) not audited: a Checker of blanks or null. Throws DbError.
int UnauditedOpeningInvoices(Connection& conn);

// Whether the purchasing month close of the first period of the opening year `year` is done;
// false when that period has no row. Throws DbError.
bool FirstPeriodClosed(Connection& conn, int year);

// The close flag of the purchase invoices' opening period (Gy_AccInformation, Cg_StartAccount,
// "1" closed); none when the row is missing. Throws DbError.
std::optional<bool> OpeningCloseFlag(Connection& conn);

// Runs the procedure in one transaction: the close (year, 1, operator) or its cancelling
// (year). The procedure locks the flag and checks again. Throws DbError.
void RunOpeningClose(Connection& conn, int year, bool closing, const QString& operatorName);

}   // namespace qorv::buyvale
