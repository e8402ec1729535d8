#pragma once

// The one gate for rights and the one writer of the usage log System_Log.
//
//   qorv::FunctionRights rights(profile, conn, login.RoleCode, {computerName, userName});
//   if (rights.check("Gy_Department", login.OperatorCode, qorv::FunctionRights::CheckAndLog, true, true)) {
//       ... show the window ...
//       rights.check("Gy_Department", login.OperatorCode, qorv::FunctionRights::LogOnly, false, true);
//   }
//
// The right itself is RoleRight (common/documents/accountset/operator_rights.h).
//
// Modes: CheckAndLog (1) tests the right and, when granted, logs the row;
// LogOnly (2) logs without testing and returns false; CheckOnly (3) tests
// without logging; any other mode does nothing and returns false. The entry
// flag logs "进入", otherwise "完成". Right keys compare without regard to
// letter case. A right test that fails with an error refuses with the
// library's error text. The log row carries the server's time, the operator
// code, the workstation, the trimmed description (gnms) of the key's function
// row, the library's system name, the user name in capitals and the state; a
// key without a function row (or a failing insert) logs nothing and leaves the
// result as it is. Never throws.

#include "common/forms/frame/library_profile.h"

#include <QString>

namespace qorv {

class Connection;

class FunctionRights
{
public:
    enum Mode { CheckAndLog = 1, LogOnly = 2, CheckOnly = 3 };

    // The workstation a log row names: its computer's name and the user's name in capitals.
    struct Workstation
    {
        QString computer, user;
    };

    // `connection` may be null: every right test then fails (error text) and
    // nothing is logged.
    FunctionRights(const LibraryProfile& profile, Connection* connection, QString loginRoleCode,
                   Workstation workstation);

    // True when the function or action is allowed. `messageFlag` false refuses
    // silently, except in the libraries that always show the refusal.
    bool check(const QString& functionKey, const QString& operatorCode, int mode, bool entryFlag,
               bool messageFlag = true) const;

    // Writes one usage-log row; false when it was not written (no function row
    // for the key, a failing insert).
    bool writeLog(const QString& functionKey, const QString& operatorCode, bool entryFlag) const;

private:
    const LibraryProfile& profile_;
    Connection* conn_;
    QString roleCode_;
    Workstation workstation_;
};

}   // namespace qorv
