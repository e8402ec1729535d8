#pragma once
// Each operator of an account set has a login of his own on a database server
// (PostgreSQL): the server, not the programs, checks his password when he
// connects. This unit names those logins and makes, gives passwords to and
// drops them with the operators' rows, inside the caller's transaction.
//
//   const QString login = qorv::account::operatorRoleName("ACC_001", "001");   // "acc_001$001"
//   qorv::Connection c = qorv::Connection::open(text, login, typedPassword);   // as the operator
//   if (qorv::account::operatorLoginsKept(admin))
//       qorv::account::makeOperatorRole(admin, "001", password);             // throws qorv::DbError
//
// A login's name is the account set's database name in lower case, "$", and
// the operator's code with every character but a lower-case ASCII letter or a
// digit written as "_" and its UTF-8 bytes in hexadecimal ("A-1" ->
// "_41_2d1"): one name per operator, and a name only of letters, digits, "_"
// and "$", which the server is always given quoted. A name that would pass 48
// bytes keeps the start of both and ends in a digest of the whole, so that
// the installation's DatabasePrefix still fits in the server's 63 bytes. The
// name is the login as a connection names it; the server's role carries the
// installation's prefix before it (InstallSettings::physicalRoleName).
//
// SQLite's account sets are files of one desk's data folder, with no logins
// of their own: operatorLoginsKept() is false there and nothing is made.
// Every login made here is marked as belonging to its account set, so that
// dropping the account set drops its logins (dropAccountSetLogins).

#include "platform/db/connection.h"

#include <QDate>
#include <QString>

#include <optional>

namespace qorv::account {

QString operatorRoleName(const QString& accountSetDatabase, const QString& operatorCode);

// The server's name of the operator's login in the account set `conn` is open on.
QString operatorRoleOf(const Connection& conn, const QString& operatorCode);

// Whether the account set `conn` is open on keeps its operators' logins on the
// server and the login `conn` opened with may make them.
bool operatorLoginsKept(Connection& conn);

// Opens the account set of `connectionText` as the operator's own login with
// the password he typed, when the account set keeps one for him that may log
// in (`lookup`: any connection to that account set, which tells). Nothing
// (an empty optional) where it keeps none: SQLite, an operator whose login
// has no password yet (an account set made before operators had logins,
// until the administrator gives him his password in the console), or no
// login at all. Throws DbError, LoginRefused when the server refuses the
// password. `mayLogIn`: whether his login may log in, as the caller has just
// asked it of `lookup` (ownLoginMayLogIn()); none: asked here.
std::optional<Connection> openOwnLogin(Connection& lookup, const QString& connectionText, const QString& operatorCode,
                                       const QString& password, std::optional<bool> mayLogIn = std::nullopt);
// Whether the account set `conn` is open on keeps a login of the operator's
// own that may log in; nothing where it keeps no logins (SQLite).
std::optional<bool> ownLoginMayLogIn(Connection& conn, const QString& operatorCode);

// Makes the operator's login with `password` (none: he cannot log in until
// one is set) and grants it what an operator needs; an existing login gets
// the password (none: it keeps its own) and the grants again, as after a
// change of the operator's role. An empty password is a password: the
// server keeps it as ownLoginPassword() spells it (held_login.h), and so do
// the other functions here that give or check one.
void makeOperatorRole(Connection& admin, const QString& operatorCode, const std::optional<QString>& password);
// The operator's password becomes his login's, the login made when missing.
void setOperatorRolePassword(Connection& admin, const QString& operatorCode, const QString& password);
// The operator's new password becomes his login's, inside the caller's
// transaction: over his own connection he sets it himself, over an
// administrator's the administrator does. Over any other connection (the
// suite's shared login of an older installation) the login keeps its password.
void followOperatorPassword(Connection& conn, const QString& operatorCode, const QString& password);
// The operator's password changed to `password`: his stored hash (with the day it changed where
// `changedOn` is valid) and his login's password in one transaction, a conflict with another
// workstation run again. Over his own login (opened with his old password, which is how a
// server lets another operator's login change it) or an administrator's. Throws DbError.
void changeOperatorPassword(Connection& conn, const QString& operatorCode, const QString& password,
                            const QDate& changedOn = {});
void dropOperatorRole(Connection& admin, const QString& operatorCode);
// Every operator login of the account set, before the account set is dropped.
void dropAccountSetLogins(Connection& admin);
// Gives every operator whose password an operator's own login set when it added him (his
// login could not be made there) his login with that password, unless his login is bound to
// him and may log in already (the administrator gave him one meanwhile); forgets those
// passwords. Returns their
// codes. Nothing on SQLite or for a connection that may not manage logins.
QStringList givePendingLogins(Connection& admin);
// Drops the logins of the account set whose operator it no longer holds (its operators were
// replaced by another account set's); returns their names.
QStringList dropLoginsWithoutOperator(Connection& admin);
// Makes the logins the account set's operators lack, without a password (an
// account set made before operators had logins); returns their codes.
QStringList makeMissingOperatorRoles(Connection& admin);
// Gives every operator whose login may not log in yet (none, or one made
// without a password) and whose stored password is still `firstPassword` (the
// template's first operator password, a setting of the build) his login with
// that password, so he logs in with what he has always typed; returns their
// codes. Nothing on SQLite or for a connection that may not manage logins.
QStringList giveFirstLogins(Connection& admin, const QString& firstPassword);

}   // namespace qorv::account
