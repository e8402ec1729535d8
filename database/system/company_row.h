#pragma once
// The company data an account set's row of KeepSystem_DataBases holds (name,
// address, telephone, fax, post code, web address, e-mail, remark, tax number,
// legal representative), read and saved by the shell's company window.
//
// On a server an operator logs in as his own login, which may read no table
// of the system database: he reaches his own account set's row only through
// two functions the server runs as the system database's owner
// (SECURITY DEFINER), each taking him from the login (`session_user`, whose
// role the rights console marked as an operator of one account set):
//   - xt_company_account_set(number): the row of that number, with its
//     DataBasesName, for an operator of that account set;
//   - xt_save_company_account_set(database, ten values): writes the ten
//     columns of that account set's row, for an operator of it.
// Any other caller is refused (SQLSTATE 42501), but the owner's logins (the
// suite's and the administrator's), which may work on every row. The
// administrator's first login in Keepdesk makes them (with the lookup login)
// and gives every operator's login CONNECT on the system database; each
// operator's login made afterwards gets it with his grants.
//
//   const RecordSet r = qorv::readCompanyRow(sys, accountSetCode);
//   qorv::saveCompanyRow(sys, databaseName, values);   // inside the caller's Transaction
//
// SQLite has no logins: the window reads and writes the table there, as on a
// server whose system database has no such functions yet.

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

namespace qorv {

// CoName, Address, Phone, Fax, PostCode, Http, Email, Remark, TaxCode, Frdb.
const QStringList& companyRowColumns();

// The row of KeepSystem_DataBases whose Number is `number` (trimmed): the
// company columns and DataBasesName. Throws DbError.
RecordSet readCompanyRow(Connection& sys, const QString& number);

// Writes `values` (one per companyRowColumns(), in that order) to the row
// whose DataBasesName is `database`. Throws DbError.
void saveCompanyRow(Connection& sys, const QString& database, const QStringList& values);

}   // namespace qorv
