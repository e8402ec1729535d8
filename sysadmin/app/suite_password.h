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
//   const SuitePasswordOutcome o = replaceDefaultSuitePassword(*admin);
//   if (!o.message.isEmpty()) Box(o.message, o.iconKind, this);

#include <QString>

namespace qorv {
class ServerAdmin;
}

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
    QString message;   // what the administrator is told; empty for Unchanged
    int iconKind = 0;
};

// After a successful administrator login: replaces the default suite password
// of the installation file `path` (the one in use when empty) as above.
// Nothing fails to the caller; the outcome says what happened.
SuitePasswordOutcome replaceDefaultSuitePassword(ServerAdmin& admin, const QString& path = {});

}   // namespace qorv::keepdesk
