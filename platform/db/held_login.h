#pragma once
// The server login an operator proved at the shell's login, held in the
// process's memory for the section libraries the shell loads, so that each
// opens its connection as the operator and not as a shared login. It is never
// written anywhere: no file, no argument, no environment; it ends with the
// process, or when the shell's next login replaces or drops it.
//
//   qorv::holdLogin({connectionText, "acc_001$001", typedPassword});
//   qorv::Connection c = qorv::openHeldOrSuite(connectionText);   // as the operator
//
// The libraries are plugins with their own copy of this code, so the login
// lives with the application object, which every plugin of the process shares.

#include "platform/db/connection.h"

#include <QString>

#include <optional>

namespace qorv {

struct HeldLogin
{
    QString connectionText;   // the account set it opens
    QString user;             // as a connection names it (without the installation's prefix)
    QString password;         // as he typed it (ownLoginPassword() opens it)
};

// The text an operator's own login keeps on the server as its password, for
// the password he typed: the typed text itself, and for an empty password
// one fixed spelling of it (a server login cannot keep an empty password).
// The spelling begins with a control character, which no key types into a
// password box, so it opens no more than the empty password does. Every verifier
// of an operator's login is made from this text and every connection as his
// own login opens with it.
QString ownLoginPassword(const QString& typed);

void holdLogin(const HeldLogin& login);
void dropHeldLogin();
// The login held for `connectionText`, if any.
std::optional<HeldLogin> heldLogin(const QString& connectionText);

// Opens `connectionText` with the login held for it, else with the suite's
// database login of the installation settings; an installation file that
// withholds the suite's login (it names the lookup login instead) opens
// nothing without a held login (DbError::LoginRefused). Throws DbError.
Connection openHeldOrSuite(const QString& connectionText);

// Opens `connectionText`, another database of the same server (the system
// database), as the login held for `heldFor` where the installation file
// withholds the suite's login; else as openHeldOrSuite(connectionText) does.
// The server decides what that login may do there. Throws DbError.
Connection openHeldElsewhere(const QString& heldFor, const QString& connectionText);

}   // namespace qorv
