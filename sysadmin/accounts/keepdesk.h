#pragma once

// What every window of Keepdesk shares: the program's titles and message boxes,
// the server login of the session, the connection to the system database, the
// status text and list reload of the main window, the remembered server login
// and the administrator password.
//
//   using namespace qorv::keepdesk;
//   if (!hasSystemConnection()) return;
//   Connection& sys = SystemConnection();                // open since the login
//   const ServerLoginValues& login = ServerLogin();      // server, user, password of the login
//   std::unique_ptr<ServerAdmin> admin = connectServer(); // a fresh administration session
//   ShowMsg("请选中一个帐套！  ", kMsgOk, kIconError);    // title "【ERP/R8】-系统管理"
//   Box("帐套恢复成功！ ", kIconInformation);             // title "系统管理", OK button
//   SetStatusText("帐套正在备份...", false); ...; SetStatusText({}, true);
//
// The main window registers itself once it is shown:
//   setMainWindow(this);                                  // icon of the dialogs, parent of boxes
//   setStatusTextHandler([this](const QString& t) { statusBar()->... ; repaint(); });
//   setAccountListReloader([this] { Form_Load(); });
// and the account-set dialogs call reloadAccountList() after a creation, restore or backup.

#include "common/forms/frame/library_profile.h"
#include "platform/admin/server_admin.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QDialog;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qorv::keepdesk {

// Caption of the program's windows and of its plain message boxes, and the title of its
// ShowMsg boxes: those of Keepdesk's library profile, which the frame's routines show.
inline const QString& kProgramTitle = LibraryProfile::of(Library::Keepdesk).programTitle;
inline const QString& kMsgTitle = LibraryProfile::of(Library::Keepdesk).messageTitle;
// The program file in the program folder (single-instance mark, start from the shell).
inline const QString kProgramName = QStringLiteral("Keepdesk");
// Text of the status panel when nothing is running.
inline const QString kReady = QStringLiteral("就绪");

// ---------------------------------------------------------------- message boxes

// Keepdesk's message box: title "【ERP/R8】-系统管理"; kind 0 OK, 1 Yes/No,
// 2 OK/Cancel; icon 1 error, 2 question, 3 warning, 4 information. Returns the
// button code (1 OK, 2 Cancel, 6 Yes, 7 No), 9 for another kind (nothing shown).
int ShowMsg(const QString& prompt, int kind, int iconKind, QWidget* parent = nullptr);

// A box titled with the program title "系统管理" and an OK button, as the
// account-set dialogs show their messages.
void Box(const QString& text, int iconKind = kIconNone, QWidget* parent = nullptr);
// A Yes/No question titled "系统管理" with the question icon; true for Yes.
bool AskYesNo(const QString& text, QWidget* parent = nullptr);

// ---------------------------------------------------------------- errors

// The texts a database error is reported with.
struct ErrorTexts
{
    QString unreachable;    // generic failure, 0x80004005
    QString loginRefused;   // 0x80040E4D
    QString server;         // the server connected to; named (with its port) when it does not answer
};
// The login window's texts: "数据服务器有误！" / "数据库用户名或口令无效！", for `server`.
ErrorTexts loginErrorTexts(const QString& server = {});
// The account-set dialogs' texts: "数据服务器错误！" / "用户名或口令错误！", for the
// server of the session's login.
ErrorTexts accountErrorTexts();
// The message for an error: the text for an unreachable server (followed by a
// line naming the server and its port) or a refused login; for a value too
// long for its column the field's caption and length ("“帐套名称”的内容太长,
// 最多20个字符!"); otherwise the description, "(", the signed error number, ")".
QString errorMessage(const DbError& error, const ErrorTexts& texts);
// The same for any exception (a non-database failure reports its text).
QString errorMessage(const std::exception& error, const ErrorTexts& texts);

// ---------------------------------------------------------------- field lengths

// Makes `box` take no more characters than the system database's column
// holds, and no more than `atMost` when that is given (a limit of the window
// itself). Boxes that a program fills with paths are not limited this way:
// a path is checked with fieldTooLong before it is used.
void limitToColumn(QLineEdit* box, const QString& table, const QString& column, int atMost = 0);
// The caption a window gives a column of the system database ("帐套名称" for
// CountingRoomName); the column's own name when no window names it.
QString fieldCaption(const QString& column);
// When `value` does not fit the column: the message naming the field
// ("“备份文件路径”的内容太长,最多100个字符!"); otherwise nothing.
std::optional<QString> fieldTooLong(const QString& table, const QString& column, const QString& value);

// ---------------------------------------------------------------- session

// The server login of the session, trimmed as typed; set by a successful login.
struct ServerLoginValues
{
    QString server;
    QString user;
    QString password;
    bool isSet() const { return !server.isEmpty(); }
};
const ServerLoginValues& ServerLogin();
void setServerLogin(const ServerLoginValues& login);

// The database server as the windows name it and record it with each account
// set: what the login found ("PostgreSQL 15.5"), else the engine of the
// installation ("SQLite", "PostgreSQL").
QString databaseType();
void setDatabaseType(const QString& type);

// The template's first operator password, a setting of the build.
QString templateOperatorPassword();

// A fresh administration session with the session's login (the connection the
// account-set dialogs open for a creation, restore or backup). Throws DbError.
std::unique_ptr<ServerAdmin> connectServer();

// The connection to the system database, open from the login to the end of the
// program. SystemConnection() throws DbError (ServerUnreachable) when none is open.
bool hasSystemConnection();
Connection& SystemConnection();
void setSystemConnection(Connection connection);
void closeSystemConnection();

// ---------------------------------------------------------------- main window

// The main window, once shown: its icon goes to the dialogs, and it owns the
// status panel and the account-set list.
void setMainWindow(QWidget* window);
QWidget* mainWindow();
// Gives `dialog` the main window's icon (when there is one).
void takeMainWindowIcon(QWidget* dialog);
// The title bar of a dialog: as the platform gives it, without the help key, or also of a fixed
// size.
enum class DialogFrame { Plain, WithoutHelp, Fixed };
// How a dialog of Keepdesk begins: its object name, its caption, its title bar, the main window's
// icon.
void startDialog(QDialog* dialog, const QString& name, const QString& caption, DialogFrame frame);
// A key of a dialog: `caption` on it, named `name`.
QPushButton* dialogKey(QWidget* dialog, const QString& caption, const QString& name);
// The dialog's keys in a row at its right, in their order.
QHBoxLayout* keysAtRight(std::initializer_list<QPushButton*> keys);

// The status text: `done` shows "就绪", otherwise `text`. Goes to the handler
// the main window registered (nothing happens without one).
void SetStatusText(const QString& text, bool done);
void setStatusTextHandler(std::function<void(const QString&)> handler);
// The last text SetStatusText gave (for tests and a main window shown late).
QString currentStatusText();

// Reloads the main window's account-set list (nothing without a reloader).
void reloadAccountList();
void setAccountListReloader(std::function<void()> reloader);

// ---------------------------------------------------------------- remembered login

// The server login remembered for the current user: the server and user in the
// per-user settings ("qorvERP"/"qorvERPR8": ServerName, UserId, and the Engine it
// logged in to), the password in the desktop's secret store only. Without a
// secret store the password is not remembered; a login remembered on another
// engine than the installation's is not read.
struct RememberedLogin
{
    QString server;                    // trimmed ServerName, may be empty
    QString user;                      // trimmed UserID, may be empty
    std::optional<QString> password;   // nothing when none is remembered
};

// Reads the remembered login. A password left in the settings by an older
// version (the "Password" key, Base64 text) is moved into the secret store, or
// dropped when there is none, and the key is removed either way.
RememberedLogin loadRememberedLogin();
// Writes ServerName and UserId and puts the password into the secret store
// (nothing is written anywhere else; false when the store did not take it).
bool saveRememberedLogin(const QString& server, const QString& user, const QString& password);

// Where secrets go: the desktop's secret store (platform/secrets) unless a test
// puts another in place. Passing an empty store puts the real one back.
struct SecretStore
{
    std::function<bool(const QString&, const QString&)> remember;
    std::function<std::optional<QString>(const QString&)> recall;
    std::function<bool(const QString&)> forget;
};
void setSecretStore(const SecretStore& store);
// The key under which the server password is remembered.
QString serverPasswordSecretKey();

// The default password of the server login: the installation's AdminPassword.
QString defaultServerPassword();

// ---------------------------------------------------------------- administrator password

// The old encoding of the administrator password: three digits per character
// (code page 936 code + length + position + 1000 in 16-bit arithmetic, the
// three characters after the first of its decimal text). "abc" -> "101103105".
QString EncodeAdminPassword(const QString& password);

// True when `typed` (trimmed here) is the administrator password. No row in
// KeepSystem_Password means the empty password. A stored value of the old
// encoding that matches is replaced at once by a salted hash. Throws DbError.
bool checkAdminPassword(Connection& sys, const QString& typed);
// Stores the administrator password (trimmed) as a salted hash, in row id 1.
// Throws DbError.
void storeAdminPassword(Connection& sys, const QString& password);
// Makes sure KeepSystem_Password can hold a salted hash (an older system
// database has room for the old encoding only). Throws DbError.
void ensureAdminPasswordTable(Connection& sys);

// ---------------------------------------------------------------- account sets

// The database name proposed for a new account set: "DB", the date as
// yyyyMMdd, then hour, minute and second without leading zeros.
QString generatedDatabaseName(const QDateTime& at);
// A proposed name that is not in use: the name of `at`, or of the following
// seconds while `inUse` says the name is taken.
QString freeDatabaseName(const QDateTime& at, const std::function<bool(const QString&)>& inUse);
// True when the name is recorded in KeepSystem_DataBases or exists on the server.
bool databaseNameInUse(Connection& sys, ServerAdmin* admin, const QString& name);
// The name a new account set is offered: free from now on, checked against
// the system database of the session and, while the session has a server
// login, against the server's databases. A check that fails (or no system
// connection) counts the name as free.
QString proposeDatabaseName();

// Which value of a new account set KeepSystem_DataBases holds already: the
// number, else the name, else the database name (None when it holds none).
// Throws DbError.
enum class RecordedValue { None, Number, Name, Database };
RecordedValue recordedValue(Connection& sys, const QString& number, const QString& name, const QString& database);

// Joins a folder and a file name with one separator (a folder that ends with a
// separator, such as a drive root, gets none added).
QString joinPath(const QString& folder, const QString& fileName);

// Names of the ten company columns that KeepSystem_DataBases and the account
// set's GY_CompanyInfo both hold, in the order of the parameters dialog's boxes.
const QStringList& companyColumns();

// Records a new account set in KeepSystem_DataBases, not enabled, as a creation
// and a restore do. Throws DbError.
void recordAccountSet(Connection& sys, const QString& database, const QString& number, const QString& name,
                      const QString& server, const QString& databaseType, const QString& folder);

// The folder a new account set's files go to unless the user picks another:
// the installation's data folder. On PostgreSQL the server keeps the files
// where it keeps them; the folder (the program's own) is recorded only.
QString defaultAccountSetFolder();

// Restores `backupFile` as the new database `database` (never over an existing
// one), its files in `folder` (the embedded engine; the PostgreSQL server keeps
// its files where it keeps them), and records it with recordAccountSet. The
// number, the name and the database name (trimmed) are looked up in
// KeepSystem_DataBases again before the restore and, the table held against
// other writers, in the transaction that records the row: one that another
// administrator recorded since the window's check is the answer
// (RecordedValue::None: restored and recorded), nothing is recorded, and a
// database restored already goes again with its logins as on a failure; nothing
// of the other account set is touched. When
// the backup holds its company (a row of GY_CompanyInfo, which the parameters
// dialog writes), the system row takes that row's ten company columns and start
// month, so that the parameters dialog and the login show the set as it was
// saved; the template holds none, and a new set keeps the recorded defaults. A
// database restored but not recorded would be lost to the program: it is
// dropped again with the operators' logins made for it (a failing drop is
// passed over) and the error goes on to the caller. A backup of an older build
// is brought up to the template as it is restored (account::upgradeAccountSet); the keys its
// rows do not allow are added to `keysLeft`, when given, as "<database>: <key>" lines for
// upgradeKeysLeftMessage().
[[nodiscard]] RecordedValue restoreAccountSet(ServerAdmin& admin, Connection& sys, const QString& backupFile,
                                              const QString& database, const QString& number, const QString& name,
                                              const QString& server, const QString& databaseType, const QString& folder,
                                              QStringList* keysLeft = nullptr);

// Brings every account set recorded in the system database `sys` that the server holds up to
// the template (account::upgradeAccountSet) as the administrator, whose login may make the
// views and indexes an operator's own login may not: run at every administrator login on a
// server (on SQLite the shell's login is the file's owner and does it whole). An account set
// whose upgrade fails stays as it was, for the next login; the others go on. Answers the keys
// the stored rows of a set did not allow (account::UpgradeCount::keysLeft), each as
// "<database>: <table (columns) kind>", for the administrator to be told
// (upgradeKeysLeftMessage()); the rows stay as they are.
QStringList upgradeAccountSets(ServerAdmin& admin, Connection& sys);

// What the administrator is told of the keys an upgrade left; empty when none was left.
QString upgradeKeysLeftMessage(const QStringList& keysLeft);

}   // namespace qorv::keepdesk
