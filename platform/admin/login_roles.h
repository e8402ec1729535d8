#pragma once
// Login roles of the database server that belong to the rows of one database,
// such as the operators of an account set: made, given a password and dropped through a connection of an administrator,
// inside the caller's transaction (the server makes and drops roles
// transactionally, so a role and the row it belongs to commit together).
//
//   if (qorv::serverHoldsLogins(conn) && qorv::mayManageLogins(conn))
//       qorv::createLoginRole(conn, role, password, note);   // throws qorv::DbError
//
// Only an engine that is a server of its own (PostgreSQL) has such roles:
// SQLite's account sets are files of one desk's data folder, so
// serverHoldsLogins() is false there and the other functions must not be called.
// Role names are quoted as identifiers by the server itself; a password
// reaches the server only as its SCRAM-SHA-256 verifier, never in the clear.
// `note` marks the role as belonging to something (the server keeps it as the
// role's comment), so that everything belonging to it can be found again.
//
// A connection that works in the name of another role (SET ROLE, as the
// administration works in the suite's login's name) manages roles as the
// login it opened with, for this transaction's statements only.

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

namespace qorv {

bool serverHoldsLogins(const Connection& conn);
// Whether the login the connection opened with may make and drop roles.
bool mayManageLogins(Connection& conn);
bool loginRoleExists(Connection& conn, const QString& role);
// Whether the role exists and may log in (it has been given a password).
bool loginRoleMayLogIn(Connection& conn, const QString& role);
// A login role without any attribute beyond LOGIN. An empty password leaves
// the role without one and unable to log in (NOLOGIN) until a password is
// set, which lets it log in.
void createLoginRole(Connection& admin, const QString& role, const QString& password, const QString& note);
void setLoginRolePassword(Connection& admin, const QString& role, const QString& password);
// The role's password given as its SCRAM-SHA-256 verifier (one made elsewhere, kept until a
// login that may manage roles gives it); the role may log in afterwards. Throws DbError for a
// text that is no such verifier.
void setLoginRoleVerifier(Connection& admin, const QString& role, const QString& verifier);
// The role's own password, set by the role itself (an ordinary role may
// change only its own password).
void setOwnLoginPassword(Connection& conn, const QString& password);
// Drops the role, which must hold no privilege any more (the server refuses
// otherwise). A missing role is no error.
void dropLoginRole(Connection& admin, const QString& role);
// The roles made with `note`, by name.
QStringList loginRolesNoted(Connection& conn, const QString& note);
// The name of the login the connection opened with.
QString sessionLogin(Connection& conn);

}   // namespace qorv
