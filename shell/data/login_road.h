#pragma once

// The shell's login without its window: what the login window lists, the operator it names,
// his password checked, his own server login opened, the account set brought up to the
// template, his session written and his login held for the libraries; and the password change
// of the login window's "密码(&M)". Each step answers with an Outcome whose refusal is a kind
// (a value): the window shows the kind's message and moves the focus, nothing more.
//
//   const std::optional<qorv::shell::OperatorEntry> op = qorv::shell::findOperator(lists, typed, true);
//   const qorv::shell::PasswordCheck check = qorv::shell::checkLoginPassword(lists, op->code, typed);
//   qorv::shell::LoginOutcome done = qorv::shell::logIn(conn, request);
//   if (done.why == qorv::shell::Refusal::WrongPassword) ...   // "用户密码错误!"
//
// On a server each operator logs in as a login role of his own (database/account/
// operator_roles.h); read as the lookup login the lists hold no password hash, and the server
// checks his password when his own login connects. SQLite has no logins: the stored hash is the
// check there. Every function throws DbError where a statement fails.

#include "common/documents/docstate/outcome.h"
#include "database/account/login_session.h"
#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace qorv::shell {

// What stopped a step; None: it went through.
enum class Refusal {
    None,
    UnknownName,           // no operator of the code, name or "code-name" typed
    UnknownOperator,       // no operator of the code (the login's check)
    WrongPassword,         // the password opens neither his login nor matches his hash
    OperatorDeleted,       // the password change: his row is gone
    WrongOldPassword,      // the password change: the old password is not his
    EmptyNewPassword,      // the password change: no new password
    UnchangedPassword,     // the password change: the new one is the old one
    ConfirmationDiffers,   // the password change: the confirmation is another text
};

// A step's answer: done, or refused with what stopped it (`why`).
using Outcome = qorv::Outcome<Refusal>;

// The login window's lists.
struct AccountSetEntry
{
    QString number;   // as stored
    QString name;     // CountingRoomName, trimmed
};
// The enabled account sets of the system database, by number.
QVector<AccountSetEntry> enabledAccountSets(Connection& system);
// The database of the account set `number`; nothing when the system database has no row of it.
std::optional<QString> accountSetDatabase(Connection& system, const QString& number);

struct OperatorListEntry
{
    QString code;   // trimmed
    QString name;   // trimmed
};
// Every operator of the account set, by code.
QVector<OperatorListEntry> operatorList(Connection& account);
// The distinct years of the account set's calendar, ascending.
QVector<int> calendarYears(Connection& account);
// The year of the first period whose ledger is still open; nothing when every period is closed.
std::optional<int> firstOpenYear(Connection& account);
// The server's date, which the login window proposes as the operation date.
QDate serverToday(Connection& account);

// An operator as the login finds him.
struct OperatorEntry
{
    QString code;       // czybm, trimmed
    QString name;       // czymc, trimmed
    QString roleCode;   // trimmed
    QString roleName;   // trimmed; empty without `withRole`
};

// The operator whose code, name or "code-name" entry is `typed`; with `withRole` only one whose
// role has a row.
std::optional<OperatorEntry> findOperator(Connection& lists, const QString& typed, bool withRole);

// The login's password check on the connection the window reads through: as the lookup login
// only that the operator is there (the server checks the password when his login connects;
// `found`: the caller has just found him there, and nothing is asked again), otherwise his
// stored hash (UnknownOperator, WrongPassword). `upgrade`: the hash matched is the older
// digest, which the login replaces by a hash. `ownLoginMayLogIn`: on a server, read beside his
// hash, whether his own login may log in, for a logIn() on the same connection.
struct PasswordCheck : Outcome
{
    bool upgrade = false;
    std::optional<bool> ownLoginMayLogIn;
};
PasswordCheck checkLoginPassword(Connection& lists, const QString& operatorCode, const QString& password,
                                 bool found = false);

// What the login needs once every check of the window has passed and the account set is open.
struct LoginRequest
{
    QString connectionText;         // the account set's
    QString database;               // its database name
    QString operatorCode;           // trimmed
    QString password;               // as typed
    bool upgradePassword = false;   // checkLoginPassword() matched the older digest
    QString previousToken;          // the session this workstation handed over before
    QString hostName;
    // What checkLoginPassword() found on the connection given to logIn(); none: logIn() asks.
    std::optional<bool> ownLoginMayLogIn;
};

// The login's answer: refused (WrongPassword) with nothing written, or his session's token and
// the connection he works through from here on (his own login, or none: the one given to logIn);
// `session`: the session row as the account set wrote it (none where an older build's server
// function does not tell it), for the load of the login values that follows on that connection.
struct LoginOutcome : Outcome
{
    std::optional<Connection> own;
    QString token;
    std::optional<account::LoginSession> session;
};

// The login on `conn`, the account set opened as the window reads it: his own login opened
// where the account set keeps one that may log in (a refusal, or none on the lookup login,
// is WrongPassword); the older digest replaced; the account set brought up to the template
// (as his own login only the rows); his session written, the session `previousToken` ended;
// his login held for the libraries (dropped where he has none).
LoginOutcome logIn(Connection& conn, const LoginRequest& request);

// Ends a session the login wrote but could not hand over.
void endLogin(Connection& conn, const QString& token);

// The password change of an operator of the account set `connectionText` opened as `shown`
// (the login window's connection). The boxes' texts are taken trimmed. Refusals in this order:
// OperatorDeleted, WrongOldPassword, EmptyNewPassword, UnchangedPassword, ConfirmationDiffers.
// The hash and his login's password change in one transaction; the login held for the account
// set takes the new password.
struct PasswordChange
{
    QString connectionText;
    QString operatorCode;
    QString oldPassword;
    QString newPassword;
    QString confirmation;
};
Outcome changeOwnPassword(Connection& shown, const PasswordChange& change);

}   // namespace qorv::shell
