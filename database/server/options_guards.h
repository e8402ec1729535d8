#pragma once
// The account set's options, its company data and the opening stock's lines on a server
// (PostgreSQL; SQLite has no logins of its own), written by an operator's own login only as the
// windows that write them do:
//
//   the options            a row trigger lets an item's value change, or its row be added, only
//   (Gy_AccInformation)    for an operator whose role holds the right of a window that sets that
//                          item (optionRights()); nothing else of a row changes, no row is
//                          deleted, and an item no window sets is the owner's logins' alone; the
//                          initialisation's flags (ownedOptions()) are written only by the owner's
//                          functions (the end of the initialisation and the opening stock's
//                          carry), never by an operator's login itself;
//   the company data       read only; the shell's company window (单位信息), which every operator
//   (GY_CompanyInfo)       of the account set may use, saves through xt_save_company_info(name,
//                          values, logo), which writes the window's columns and keeps the others;
//   the opening stock's    a statement trigger lets the issued quantity (IssueQuan) move only in
//   lines (Kf_StartSub)    a transaction an audit or unaudit marked (stock_guards.h); row
//                          triggers let a line be added, deleted or written in another column
//                          only with a right of the opening stock's documents (the rights whose
//                          row of the map names KF_StartMain), and, as an opening document's
//                          header (KF_StartMain), only while the initialisation is open.
//
// The owner's logins (the suite's, the administrator's) pass every guard. The statements are
// made with the session functions (session_functions.h), after the stock guards, and versioned
// with them.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace qorv::server {

// Every statement that makes the guards, in order.
const QStringList& optionsGuardStatements();

// An option item, "system code/item code" in lower case, and the function rights of the windows
// that set it; an item not listed is set only by the owner's logins.
const std::vector<std::pair<QString, QStringList>>& optionRights();

// The options only the owner's functions write, "system code/item code" in lower case: the
// initialisation's flags KFInit and KFStartIntoQuan.
const QStringList& ownedOptions();

// The rights that write the opening stock's lines beside their issued quantity: those whose row
// of the map of rights (operator_grants.h) names the opening stock's header, in lower case as
// the guard compares them.
QStringList openingLineRights();

// The company window's save on a server, as an operator's login may call it.
QString companyInfoFunction();

}   // namespace qorv::server
