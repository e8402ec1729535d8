#pragma once

// What the shell's windows share: its login record, its two database
// connections, its message box, the reading back of the stored login values
// and the shell's own rights check with its usage log (their rows are the
// data layer's, shell/data/shell_rows.h).
//
//   qorv::shell::LoadResult r = qorv::shell::LoadLoginValues();
//   if (r.status == qorv::shell::LoadResult::NotRegistered) ...   // "系统没有注册!" was shown
//   const qorv::shell::LoginContext& login = qorv::shell::loginContext();
//   if (qorv::shell::CheckFunctionRight("CWGL_kpglqx", login.OperatorCode, 1, true, true)) ...

#include "database/account/login_session.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <optional>

class QDialog;
class QLabel;

namespace qorv::shell {

// Caption of every message box of the shell and its edition text.
inline const QString kTitle = QStringLiteral("Pramblet");
// The program's title: the login window's caption and the single-instance text.
inline const QString kProgramTitle = QStringLiteral("Hallmere");
// The usage log of the shell is written under the production section's name.
inline const QString kLogSystemName = QStringLiteral("生产管理");

// The shell's login record, one per process.
struct LoginContext
{
    QString RoleCode;
    QString OperatorName;   // role name + "." + operator name
    QString OperatorCode;
    QString AccountSetCode;
    QString CompanyName;
    QDate LoginDate;
    qint16 AccYear = 0;
    QString ServerName;
    qint16 Period = 0;   // accounting period holding LoginDate; 0 until one is found
};

LoginContext& loginContext();

// The shell's connections: SystemConnection serves the login window only,
// AccountSetConnection every window after the login. AccountSetText is the
// connection text AccountSetConnection was opened on, so that reading the
// login values back keeps the connection the login has just opened instead of
// opening the account set once more.
struct DataEnvi
{
    Connection SystemConnection;
    Connection AccountSetConnection;
    QString AccountSetText;

    void useAccountSet(Connection conn, const QString& connectionText);
};

DataEnvi& dataEnvi();

// Opens a connection text as the operator whose own server login the shell's
// login holds for it (platform/db/held_login.h), else with the suite's
// database login (QorvDB and the installation's SuitePassword). Throws DbError.
Connection openSuiteConnection(const QString& connectionText);

// The shell's message box (caption "Pramblet").
int ShowMsg(const QString& prompt, int kind, int iconKind, QWidget* parent = nullptr);

// Reads the stored login values back into the login record and reopens AccountSetConnection on them
// (kept when it is open on their connection text). The operator, his label and his role come from
// the login's session row in the account set (token XtSession), never from the settings file; a
// missing or unknown session fails the load with its message.
struct LoadResult
{
    enum Status {
        Loaded,
        NotRegistered,   // no connection text stored: "系统没有注册!" has been shown
        Failed           // values or connection unusable; the record and connection are left as they were
    };
    Status status = Loaded;
    QString error;   // for Failed: what went wrong
};
// The session a login has just opened on the shell's connection, as the account set wrote it,
// and its token: the load that follows the login on that connection takes the operator and role
// from it instead of reading the row back.
struct OpenedSession
{
    QString token;
    account::LoginSession row;
};
LoadResult LoadLoginValues(QWidget* parent = nullptr, const std::optional<OpenedSession>& opened = {});

// The role of the login record holds the right `functionKey`: 1 granted, 2
// refused; refused too once the login's session is over (its operator or its
// role deleted). Throws DbError when the query fails.
int HasRoleRight(const QString& functionKey);

// The shell's rights check. Mode 1 tests and logs, 2 only logs (and returns
// false), 3 only tests. A failed test counts as a refusal. Nothing fails to
// the caller.
bool CheckFunctionRight(const QString& functionKey, const QString& operatorCode, int mode, bool logFlag,
                        bool messageFlag, QWidget* parent = nullptr);

// How the shell's dialogs of a fixed size begin: their object name, their caption, a title bar
// with only the close key.
void startFixedDialog(QDialog* dialog, const QString& name, const QString& caption);
// A heading's font: bold, `scale` times the label's size.
void setHeadingFont(QLabel* label, double scale);

}   // namespace qorv::shell
