#pragma once

// The suite's database password after an administrator login.
//
// The installation file's SuitePassword starts as the published default. The
// first administrator login in Keepdesk replaces it: a random password is set
// on the server for the suite's login QorvDB (postgresql: a SCRAM verifier;
// sqlite: the master file's hash) and written into the installation file,
// which is left readable by its owner only. Other workstations then take a
// copy of that file.
//
//   const SuitePasswordOutcome o = settleInstallationFile(*admin, SystemConnection());
//   if (!o.message.isEmpty()) Box(o.message, msgIcon(o.iconKind), this);

#include "common/documents/docstate/outcome.h"

#include <QString>

namespace qorv {
class Connection;
class ServerAdmin;
}   // namespace qorv

namespace qorv::keepdesk {

struct SuitePasswordOutcome
{
    enum Kind {
        Unchanged,    // the file holds a password of its own: nothing to do
        Replaced,     // a random password is on the server and in the file
        FileBehind,   // the server's login has another password than the file's default one:
                      // this workstation lacks the file the first login wrote
        Failed        // the password could not be replaced; the server keeps the old one
    };
    Kind kind = Unchanged;
    QString message;                                   // what the administrator is told; empty for Unchanged
    OutcomeIcon iconKind = OutcomeIcon::Information;   // the icon it is told with
};

// After a successful administrator login: replaces the default suite password
// of the installation file `path` (the one in use when empty) as above.
// Nothing fails to the caller; the outcome says what happened.
SuitePasswordOutcome replaceDefaultSuitePassword(ServerAdmin& admin, const QString& path = {});

// The workstation as its lookup login's note names it: the machine's host name.
QString thisWorkstation();

// On a server (PostgreSQL) a workstation's installation file keeps no login
// that writes, and no login another workstation reads its lists with: every
// administrator login first puts every lookup login back as the installation
// made it (login_roles.h secureLookupLogins()). A file that names this
// workstation's own lookup login gives that login the file's password again
// (made again when it is gone): Unchanged. A file that names none (the
// suite's login), the shared one of older files, or another workstation's
// (a copy) gets a login of this workstation's own (database/server/
// login_lists.h) with a random name and password, written as LookupUser and
// LookupPassword in place of SuitePassword (mode 0600): Replaced. The
// installation's first lookup login also grants the group the lists of the
// system database `sys` (the administrator's) and of every account set
// recorded there, and gives the suite's login QorvDB a random password that
// nothing keeps: it stays the owner of the suite's databases, and the
// administrator works as it through his own login. Nothing fails to the
// caller.
SuitePasswordOutcome withholdSuiteLogin(ServerAdmin& admin, Connection& sys, const QString& path = {},
                                        const QString& workstation = thisWorkstation());

// What the first administrator login does with the installation file: on a
// server withholdSuiteLogin(), on SQLite replaceDefaultSuitePassword().
SuitePasswordOutcome settleInstallationFile(ServerAdmin& admin, Connection& sys);

}   // namespace qorv::keepdesk
