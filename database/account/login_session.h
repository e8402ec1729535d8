#pragma once

// Login sessions: the bond between a login that proved its password and the
// programs and libraries that act on it afterwards.
//
// The shell's login, once the operator's password matched, writes one row of
// Xt_LoginSession into the account set: the digest of a fresh random token,
// the operator code, the role code and operator label read from the operator
// and role tables, the workstation's name and the server's time. The token
// itself travels only in the per-user login values (key XtSession); every
// library at start looks its digest up and takes the operator and role from
// the row, never from the settings file the operator can edit.
//
//   const QString token = qorv::account::openLoginSession(conn, "001", localHostName(), previousToken);
//   const qorv::account::LoginSession s = qorv::account::requireLoginSession(conn, token, localHostName());
//   s.operatorCode; s.roleCode; s.operatorLabel;        // "会计.张三"
//
// An account set made by an older build has no session table: the login
// creates it (ensureLoginSessionTable(), session_functions.h, which on a server installs the
// functions below); until then a library finds no session.
//
// On a server (PostgreSQL) the session rows are written and read only through
// functions the server runs as the account set's owner: the row names the
// login role that opened it (session_user), a login role bound to an operator
// (operator_grants.h) opens, reads and closes only sessions of its own
// operator, and the owner's logins act for any. The operators' password
// hashes are read and written through them too.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace qorv {
class Connection;
}

namespace qorv::account {

// What a session row says about its login.
struct LoginSession
{
    QString operatorCode;    // czybm, trimmed
    QString roleCode;        // the operator's RoleCode at the login, trimmed
    QString operatorLabel;   // RoleName + "." + czymc, both trimmed, as the login showed it
    QString hostName;        // the workstation that logged in
};

// Writes the session of an operator who has just proved his password, in one
// transaction that reads his operator and role rows and writes the session
// from them; returns the new token. The session of `previousToken` (the one
// this workstation handed over before), when there is one in this account
// set, is ended in the same transaction. Creates the table first when it is
// missing. Throws DbError; an operator without a row, or whose role has no
// row, is refused (DbError::Other). `written`, where given, gets the session
// row as the account set wrote it; it is left empty where a server's function
// of an older build does not tell it.
QString openLoginSession(Connection& conn, const QString& operatorCode, const QString& hostName,
                         const QString& previousToken = {}, std::optional<LoginSession>* written = nullptr);

// The session of a token, read with the current operator row: nothing when the
// token is empty, unknown, its operator no longer exists, or the account set
// has no session table. Throws DbError when the query itself fails.
std::optional<LoginSession> findLoginSession(Connection& conn, const QString& token);

// findLoginSession for a start-up: the session, or DbError (Other) with the
// message a user is shown when the token is missing or unknown, or when the
// session belongs to another workstation than `hostName`.
LoginSession requireLoginSession(Connection& conn, const QString& token, const QString& hostName);

// Ends the session of a token (nothing when there is none). Throws DbError.
void closeLoginSession(Connection& conn, const QString& token);

// The stored password hash of an operator; nothing when he has no row. A
// server answers only the operator's own login (or the account set owner's).
// Throws DbError.
std::optional<QString> operatorPasswordHash(Connection& conn, const QString& operatorCode);

// The stored password hash as the login's check reads it: as
// operatorPasswordHash(), but on a server the call is made as the account set
// holds it, without asking first whether the functions are this build's (the
// caller asks, ensureLoginSessionTable()); only where it fails are they
// brought up and the call made again. Throws DbError.
std::optional<QString> loginPasswordHash(Connection& conn, const QString& operatorCode);

// Writes an operator's password hash, with the day it changed where
// `changedOn` is valid; a server writes only the caller's own operator row
// (any for the account set owner's logins). Throws DbError.
void writeOperatorPassword(Connection& conn, const QString& operatorCode, const QString& passwordHash,
                           const QDate& changedOn = {});

// Ends, inside the caller's transaction, every session of an operator, or
// every session opened with a role (nothing when the account set has no
// session table): the operator or role is being deleted, and a session must
// not come back to life for whatever gets its code later. Throws DbError.
enum class SessionsOf { Operator, Role };
void endSessions(Connection& conn, SessionsOf owner, const QString& code);

}   // namespace qorv::account
