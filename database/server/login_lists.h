#pragma once
// The lists the shell's login window shows before an operator is known: the
// enabled account sets (system database), an account set's operators and
// their roles, and its calendar years.
//
// On a server (PostgreSQL) a workstation's installation file names no login
// that writes: the window reads these lists as the workstation's own lookup
// login (its file's LookupUser; older files name the shared
// InstallSettings::lookupUser()), which may read them and nothing else. A login
// may always change its own password, so each workstation has its own: a clerk
// who changes it takes the lists from his workstation alone. Each list is a
// view owned by the database's owner and granted, SELECT only, to the lookup
// logins' group (InstallSettings::lookupGroup(), which cannot log in) alone;
// the group has CONNECT on the system database and on every account set given
// to it, and no privilege on any table. The views are made by the
// administrator's first login in Keepdesk for the system database and every
// account set, and for each account set made or restored afterwards.
//
//   const QString from = qorv::server::loginListSource(conn, qorv::server::LoginList::Operators);
//   conn.query("SELECT czybm, czymc FROM " + from + " ORDER BY czybm");
//   qorv::server::keepOwnLookupLogin(adminSys, login, password, workstation);   // Keepdesk
//   qorv::server::grantAccountSetLists(adminAccountSet);      // each account set
//
// SQLite has no logins: the lists are the tables themselves there, as for
// every server login but the lookup logins (the suite's, an administrator's).

#include <QString>

namespace qorv {
class Connection;
}

namespace qorv::server {

enum class LoginList {
    AccountSets,   // KeepSystem_DataBases: Number, CountingRoomName, YNuse, DataBasesName
    Operators,     // Gy_Czygl: czybm, czymc, RoleCode
    Roles,         // Sys_Role: RoleCode, RoleName
    Calendar       // Gy_kjrlb: KjYear, Period, cwzzjzbz
};

// What a statement reads the list from on `conn`: the lookup view as a lookup
// login, which may read nothing else, else the table.
QString loginListSource(Connection& conn, LoginList list);

// The shared lookup login's name on the server (with the installation's prefix).
QString lookupRole();
// The lookup logins' group on the server (with the prefix).
QString lookupGroupRole();
// The note of a workstation's own lookup login: which workstation it is for.
QString workstationNote(const QString& workstation);
// Whether the server has the lookup logins' group.
bool lookupLoginExists(Connection& admin);
// Whether `conn` was opened with a lookup login (it reads the lists only).
bool isLookupLogin(Connection& conn);
// `opened` has just been opened as `login` (its name on the server): it is known to be that
// login, unasked.
void knowOpenedLogin(Connection& opened, const QString& login);

// The workstation's own lookup login `login` (as the file names it, without
// the prefix) made, or given `password` again, noted for `workstation`, a
// member of the group; every lookup login put back as the installation made
// it (login_roles.h secureLookupLogins()); the group given the account-set
// list of the system database `adminSys` is open on where it lacks it.
// Throws DbError.
void keepOwnLookupLogin(Connection& adminSys, const QString& login, const QString& password,
                        const QString& workstation);

// Makes the account set's lists and grants them, with CONNECT on the account
// set, to the lookup logins' group, when the server has it (nothing on SQLite
// or before the group is made). `admin` works as the account set's owner.
// Throws DbError.
void grantAccountSetLists(Connection& admin);
// Whether the database `admin` is open on grants `list` to the group.
bool listGranted(Connection& admin, LoginList list);

}   // namespace qorv::server
