#pragma once

// Per-user settings by application, section and key (where the old platform
// used the registry's per-user program settings). Each application is one INI
// file in the settings folder; keys and sections are found without regard to
// case, so a stored "UserId" is read as "UserID".
//
// The settings folder is the environment variable QORV_SETTINGS_DIR when it is
// set (tests point it at a temporary folder, so they never touch a user's own
// settings), otherwise the folder "qorv" in the user's configuration folder
// (~/.config/qorv on Linux).
//
//   const QString server = qorv::readSetting("qorvERP", "qorvERPR8", "ServerName");
//   qorv::writeSetting("qorvERP", "qorvERPR8", "UserId", "sa");

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace qorv {

QString settingsFolder();
// The file that holds one application's settings.
QString settingsFile(const QString& application);

// The stored text, or `defaultValue` when the key is not stored.
QString readSetting(const QString& application, const QString& section, const QString& key,
                    const QString& defaultValue = {});
bool hasSetting(const QString& application, const QString& section, const QString& key);

// Stores a value under the key as written here, replacing the key however its
// case was stored before. Returns false when the file cannot be written.
bool writeSetting(const QString& application, const QString& section, const QString& key, const QString& value);

// Stores several values, in the order given. Returns false when the file
// cannot be written.
bool writeSettings(const QString& application, const QString& section,
                   const QList<std::pair<QString, QString>>& values);

// Removes the key (in whatever case it is stored). Returns false when the file
// cannot be written.
bool removeSetting(const QString& application, const QString& section, const QString& key);

// Points the per-user settings at a fresh temporary folder for its lifetime
// (sets QORV_SETTINGS_DIR and puts back the former value): for tests.
class ScopedSettingsFolder
{
public:
    ScopedSettingsFolder();
    ~ScopedSettingsFolder();
    ScopedSettingsFolder(const ScopedSettingsFolder&) = delete;
    ScopedSettingsFolder& operator=(const ScopedSettingsFolder&) = delete;
    QString path() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Where the login of the shell is handed to the section libraries.
inline const QString kLoginApplication = QStringLiteral("qorvERP");
inline const QString kLoginSection = QStringLiteral("qorvERPR8");

// The login values of application "qorvERP", section "qorvERPR8". A key that is
// not stored reads as empty text, except `Xtztbm`, which reads as "001".
struct LoginValues
{
    QString Xtsjljc;                          // connection text of the account-set database, no credentials
    QString Xt_RoleCode;                      // role code
    QString Xtczy;                            // operator label: role name + "." + operator name
    QString Xtczybm;                          // operator code
    QString Xtztbm = QStringLiteral("001");   // account-set number
    QString Xtdwm;                            // account-set name
    QString Xtrq;                             // operation date as text, "yyyy-MM-dd"
    QString XtYear;                           // accounting year as decimal text
    QString ServerName;                       // database server
    QString login_mode;                       // "0", "10" or "20"; read by nobody
    // The token of the login's session row in the account set. The libraries
    // take the operator and role from that row, not from Xt_RoleCode, Xtczy
    // and Xtczybm, which stay for what else reads them (the login window's
    // proposals).
    QString XtSession;

    static LoginValues load();

    // Writes all values in this order: Xtsjljc, Xt_RoleCode, Xtczy, Xtczybm,
    // Xtztbm, Xtdwm, Xtrq, XtYear, ServerName, login_mode, XtSession. Returns
    // false when the file cannot be written.
    bool save() const;

    // The operation date when `Xtrq` holds one ("yyyy-MM-dd"; "yyyy/M/d" and
    // "yyyy.M.d" are read as well); nothing otherwise.
    std::optional<QDate> loginDate() const;
    // The accounting year when `XtYear` holds a whole number; nothing otherwise.
    std::optional<int> accountingYear() const;

    bool operator==(const LoginValues&) const = default;
};

}   // namespace qorv
