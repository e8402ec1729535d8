#pragma once

// The administrator's login to Keepdesk apart from its window: what the login window proposes,
// the single-instance mark of the program, and the login itself (the server waited for, the
// system database made when missing, the administrator password checked, the installation
// file settled, the recorded account sets brought up). The login window (Form_user) and the
// restore of the sample account set without windows (`Keepdesk --restore-sample`) both log in
// this way.
//
//   using namespace qorv::keepdesk;
//   if (!takeInstanceMark()) { tell(alreadyRunningText()); return; }
//   const ProposedLogin p = proposedLogin();
//   AdminLoginHooks hooks;
//   hooks.tell = [](const QString& text, int icon) { ... };   // each message on the way
//   if (logInAdministrator({p.server, p.user, p.password}, {}, hooks) == AdminLoginResult::LoggedIn)
//       saveRememberedLogin(p.server, p.user, p.password);

#include "sysadmin/accounts/keepdesk.h"

#include <QString>

#include <functional>

namespace qorv::keepdesk {

// What the login window proposes: the remembered server and login, else this machine and what
// logs in on the engine in use (on SQLite the installation's "sa" with its default password, on
// PostgreSQL the server's superuser "postgres" with no password, which the server keeps and the
// user types); the remembered password where there is one.
struct ProposedLogin
{
    QString server;
    QString user;
    QString password;
};
ProposedLogin proposedLogin();

// Takes the program's single-instance mark, held for the program's life: false when another
// Keepdesk runs for this user (then alreadyRunningText() is what the program says).
bool takeInstanceMark();
QString alreadyRunningText();

// How a login ended.
enum class AdminLoginResult {
    LoggedIn,
    NoServer,             // no server named
    ServerUnreachable,    // the server did not answer
    LoginRefused,         // the server refused the login or its password
    WrongAdminPassword,   // the administrator password is wrong
    Failed                // any other error
};

// What the caller does on the way: `waiting` is called with true before the server is waited
// for and with false when it answered or not; `tell` gets every message the login says (the
// refusal, the installation file's) with its icon kind, in the order said.
struct AdminLoginHooks
{
    std::function<void(bool)> waiting;
    std::function<void(const QString&, int)> tell;
};

// Logs the administrator in with the server login `typed` (server, user and password, trimmed
// here) and the administrator password `adminPassword`: on success the session's system
// connection, server login and database type are set. Remembering the login is the caller's
// (saveRememberedLogin), once it has done what follows the login.
AdminLoginResult logInAdministrator(const ServerLoginValues& typed, const QString& adminPassword,
                                    const AdminLoginHooks& hooks);

}   // namespace qorv::keepdesk
