#pragma once

// The opening close of purchase invoices: closes the opening period of the
// purchase invoices, or cancels that close, through the template procedure
// Cg_Sp_StartAccount. Nothing in the suite calls it yet; CGPublic keeps it
// ready for a caller.
//
//   qorv::buyvale::OpeningInvoiceClose(frame, 1);   // close; any other value cancels
//
// Both checks run first and show their message (title "采购管理", error icon)
// when they refuse; then the user is asked ("是否期初结帐?" /
// "是否取消期初结帐?"); on Yes the procedure runs in one transaction of the
// library's connection, which locks the flag and checks again, so two
// workstations cannot both pass the checks; then "期初结帐完成!" or
// "取消期初结帐完成!". Any error rolls everything back and shows its text.

#include <QString>

namespace qorv {
class LibraryFrame;
}

namespace qorv::buyvale {

// True when the opening invoices allow the action: closing needs every
// opening invoice audited (a Checker of blanks or null is unaudited);
// cancelling needs the first period's purchasing month close not done.
bool CheckOpeningInvoices(LibraryFrame& frame, bool cancelling);
// True when the close flag allows the action: its row exists, and it does not
// already say what the action would make it say.
bool CheckOpeningCloseFlag(LibraryFrame& frame, bool cancelling);

void OpeningInvoiceClose(LibraryFrame& frame, int action);

}   // namespace qorv::buyvale
