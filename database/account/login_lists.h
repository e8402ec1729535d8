#pragma once
// The lists the shell's login window shows before an operator is known: the
// enabled account sets (system database), an account set's operators and
// their roles, and its calendar years.
//
// On a server (PostgreSQL) a workstation's installation file names no login
// that writes: the window reads these lists as the lookup login
// (InstallSettings::lookupUser()), which may read them and nothing else. Each
// list is a view owned by the database's owner and granted, SELECT only, to
// the lookup login alone; the lookup login has CONNECT on the system database
// and on every account set given to it, and no privilege on any table. The
// views are made by the administrator's first login in Keepdesk for the
// system database and every account set, and for each account set made or
// restored afterwards.
//
//   const QString from = qorv::account::loginListSource(conn, qorv::account::LoginList::Operators);
//   conn.query("SELECT czybm, czymc FROM " + from + " ORDER BY czybm");
//   qorv::account::makeLookupLogin(adminSys, password);        // Keepdesk, as the administrator
//   qorv::account::grantAccountSetLists(adminAccountSet);      // each account set
//
// SQLite has no logins: the lists are the tables themselves there, as on a
// server whose account set has no views yet (read with the suite's login).

#include <QString>

namespace qorv {
class Connection;
}

namespace qorv::account {

enum class LoginList {
    AccountSets,   // KeepSystem_DataBases: Number, CountingRoomName, YNuse, DataBasesName
    Operators,     // Gy_Czygl: czybm, czymc, RoleCode
    Roles,         // Sys_Role: RoleCode, RoleName
    Calendar       // Gy_kjrlb: KjYear, Period, cwzzjzbz
};

// What a statement reads the list from on `conn`: the lookup view where the
// database holds it, else the table.
QString loginListSource(Connection& conn, LoginList list);

// The lookup login's name on the server (with the installation's prefix).
QString lookupRole();
bool lookupLoginExists(Connection& admin);
// Whether `conn` was opened with the lookup login (it reads the lists only).
bool isLookupLogin(Connection& conn);

// Makes the lookup login with `password` (or gives an existing one that
// password), gives it CONNECT on the system database `adminSys` is open on
// and the account-set list there. Throws DbError.
void makeLookupLogin(Connection& adminSys, const QString& password);

// Makes the account set's lists and grants them, with CONNECT on the account
// set, to the lookup login, when the server has one (nothing on SQLite or
// before the lookup login is made). `admin` works as the account set's owner.
// Throws DbError.
void grantAccountSetLists(Connection& admin);

}   // namespace qorv::account
