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

struct InstallSettings;

// The installation's own owner of its roles: a role that cannot log in, holds CREATEROLE and
// has no member. It owns, in each database of the installation and in the server's own, a
// schema of its name with the functions that make, give a password to, grant and drop the
// installation's logins: SECURITY DEFINER with a fixed search path, for names of the
// installation only (its prefix; never a predefined pg_ role, the superuser or the owner),
// granting no role but the suite's login (to an administrator), each refusing (42501) a
// caller that is no administrator: the superuser, or a login the owner made one (CREATEDB and
// the owner's note). So no login the installation makes holds CREATEROLE, which on this
// server would let it grant itself the server's predefined roles (its programs and files).
QString roleOwnerName(const InstallSettings& settings);
// Makes the owner and its functions in the connection's database, or brings them up to this
// build (their version, the digest of their statements, is the schema's comment), where the
// login may (the superuser, or a login of an older build that still holds CREATEROLE, which
// works as the owner for that transaction only). Answers whether the database holds them.
bool ensureRoleFunctions(Connection& conn, const InstallSettings& settings);

// The functions of the owner's schema that earlier builds made and this build no longer makes
// (their signatures without the schema, as a DROP names them): dropped where this build's
// functions are made. None so far: every function an earlier build made there is made still.
const QStringList& retiredRoleFunctions();
// Whether the database holds this build's functions of the owner of `settings`' installation.
bool roleFunctionsReadyFor(Connection& conn, const InstallSettings& settings);

bool serverHoldsLogins(const Connection& conn);
// Whether the login the connection opened with may make and drop roles (itself, or through the
// owner's functions of the connection's database).
// `settings`: the installation (the process's own when none).
bool mayManageLogins(Connection& conn, const InstallSettings* settings = nullptr);
bool loginRoleExists(Connection& conn, const QString& role);
// Whether the role exists and may log in (it has been given a password).
bool loginRoleMayLogIn(Connection& conn, const QString& role);
// A login role without any attribute beyond LOGIN. An empty password leaves
// the role without one and unable to log in (NOLOGIN) until a password is
// set, which lets it log in.
void createLoginRole(Connection& admin, const QString& role, const QString& password, const QString& note);
// An administrator's login: CREATEDB, a member of the suite's login when it exists, noted as
// an administrator; no other attribute.
void createAdministratorLogin(Connection& admin, const QString& role, const QString& password,
                              const InstallSettings* settings = nullptr);
// A login with a password and `note`, no attribute beyond LOGIN.
void createPlainLogin(Connection& admin, const QString& role, const QString& password, const QString& note,
                      const InstallSettings* settings = nullptr);
void setLoginRolePassword(Connection& admin, const QString& role, const QString& password,
                          const InstallSettings* settings = nullptr);
// The role's password given as its SCRAM-SHA-256 verifier (one made elsewhere, kept until a
// login that may manage roles gives it); the role may log in afterwards. Throws DbError for a
// text that is no such verifier.
void setLoginRoleVerifier(Connection& admin, const QString& role, const QString& verifier);
// The role's own password, set by the role itself (an ordinary role may
// change only its own password).
void setOwnLoginPassword(Connection& conn, const QString& password);
// Drops the role, which must hold no privilege any more (the server refuses
// otherwise). A missing role is no error.
void dropLoginRole(Connection& admin, const QString& role, const InstallSettings* settings = nullptr);
// The suite's login `suiteRole` granted to the administrator's login `member`.
void grantSuiteLogin(Connection& admin, const QString& suiteRole, const QString& member,
                     const InstallSettings* settings = nullptr);
// Takes from every login of the installation its membership in a predefined role of the server
// (pg_*) and CREATEROLE (an older build's administrators); answers "login(what)" for each.
QStringList secureSuiteLogins(Connection& admin, const InstallSettings* settings = nullptr);
// The lookup logins (the shared one of older installation files and the workstations' own)
// put back by the owner's functions as the installation made them, whatever one of them
// changed for itself: their group made where missing; no setting of their own, no attribute but
// LOGIN and INHERIT, no member; the group's members the lookup logins only. Throws DbError.
void secureLookupLogins(Connection& admin, const InstallSettings* settings = nullptr);
// A workstation's own lookup login `role` (the prefix, then InstallSettings::isOwnLookupLogin())
// made, or given `password` again, with `note` ("qorv-lookup:" and the workstation), a member of
// the group; the others put back as secureLookupLogins() does. Throws DbError.
void keepLookupLogin(Connection& admin, const QString& role, const QString& password, const QString& note,
                     const InstallSettings* settings = nullptr);
// The logins the installation made, as its owner recorded them (the owner's functions' ours(): by
// name the suite's and the shared lookup login, by membership or note the others), by their
// server names: never another installation's login whose prefix begins with this one's, nor
// another program's. Throws DbError where the database lacks this build's owner's functions
// and the login may not make them.
QStringList installationLogins(Connection& admin, const InstallSettings* settings = nullptr);
// The note (the server's comment) of `role`; empty for none or no such role.
QString roleNote(Connection& conn, const QString& role);
// The roles made with `note`, by name.
QStringList loginRolesNoted(Connection& conn, const QString& note);
// The name of the login the connection opened with.
QString sessionLogin(Connection& conn);

}   // namespace qorv
