#include "sysadmin/accounts/keepdesk.h"

#include "database/account/account_upgrade.h"
#include "database/server/login_lists.h"
#include "database/server/operator_grants.h"
#include "database/server/session_functions.h"
#include "database/account/operator_roles.h"
#include "database/system/system_database.h"
#include "platform/compat/codepage.h"
#include "platform/db/engine_sql.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "platform/db/server_address.h"
#include "platform/host/host.h"
#include "platform/secrets/secrets.h"
#include "platform/security/password_hash.h"
#include "platform/settings/settings.h"

#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace qorv::keepdesk {

namespace {

struct State
{
    ServerLoginValues login;
    QString databaseType;
    std::unique_ptr<Connection> system;
    QPointer<QWidget> mainWindow;
    std::function<void(const QString&)> statusHandler;
    std::function<void()> reloader;
    QString statusText = kReady;
    SecretStore secrets;
};

State& state()
{
    static State s;
    return s;
}

const QString kSettingServer = QStringLiteral("ServerName");
const QString kSettingUser = QStringLiteral("UserId");
const QString kSettingPassword = QStringLiteral("Password");
// The engine the remembered login logged in to: a login of another engine is not proposed.
const QString kSettingEngine = QStringLiteral("Engine");

// Room for a salted hash in KeepSystem_Password.Password.
constexpr int kPasswordColumnWidth = 200;

// The columns of the system database that windows fill, with the captions
// the windows give them.
struct SystemField
{
    QString table;
    QString column;
    QString caption;
};

const SystemField* systemField(const QString& column)
{
    static const QString sets = QStringLiteral("KeepSystem_DataBases");
    static const QString baks = QStringLiteral("KeepSystem_BakDataBases");
    static const SystemField fields[] = {
        {sets, QStringLiteral("Number"), QStringLiteral("帐套编号")},
        {sets, QStringLiteral("CountingRoomName"), QStringLiteral("帐套名称")},
        {sets, QStringLiteral("DataBasesName"), QStringLiteral("数据库名")},
        {sets, QStringLiteral("filepath"), QStringLiteral("帐套保存路径")},
        {sets, QStringLiteral("ServerName"), QStringLiteral("数据服务器")},
        {sets, QStringLiteral("CoName"), QStringLiteral("单位名称")},
        {sets, QStringLiteral("Address"), QStringLiteral("单位地址")},
        {sets, QStringLiteral("Phone"), QStringLiteral("联系电话")},
        {sets, QStringLiteral("Fax"), QStringLiteral("传真")},
        {sets, QStringLiteral("PostCode"), QStringLiteral("邮政编码")},
        {sets, QStringLiteral("Http"), QStringLiteral("单位网址")},
        {sets, QStringLiteral("Email"), QStringLiteral("电子邮件")},
        {sets, QStringLiteral("Remark"), QStringLiteral("备注")},
        {sets, QStringLiteral("TaxCode"), QStringLiteral("税号")},
        {sets, QStringLiteral("Frdb"), QStringLiteral("法人代表")},
        {baks, QStringLiteral("DatabaseName"), QStringLiteral("数据库名")},
        {baks, QStringLiteral("BakName"), QStringLiteral("备份文件名")},
        {baks, QStringLiteral("BakPath"), QStringLiteral("备份文件路径")},
    };
    for (const SystemField& f : fields) {
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

SecretStore realSecretStore()
{
    return SecretStore {[](const QString& k, const QString& v) { return rememberSecret(k, v); },
                        [](const QString& k) { return recallSecret(k); },
                        [](const QString& k) { return forgetSecret(k); }};
}

SecretStore& secrets()
{
    SecretStore& s = state().secrets;
    if (!s.remember || !s.recall || !s.forget)
        s = realSecretStore();
    return s;
}

}   // namespace

// ---------------------------------------------------------------- message boxes

int ShowMsg(const QString& prompt, int kind, int iconKind, QWidget* parent)
{
    return qorv::ShowMsg(kMsgTitle, prompt, kind, iconKind, parent ? parent : mainWindow());
}

void Box(const QString& text, int iconKind, QWidget* parent)
{
    qorv::ShowMsg(kProgramTitle, text, kMsgOk, iconKind, parent);
}

bool AskYesNo(const QString& text, QWidget* parent)
{
    return qorv::ShowMsg(kProgramTitle, text, kMsgYesNo, kIconQuestion, parent) == kAnswerYes;
}

// ---------------------------------------------------------------- errors

ErrorTexts loginErrorTexts(const QString& server)
{
    return {QStringLiteral("数据服务器有误！"), QStringLiteral("数据库用户名或口令无效！"), server};
}

ErrorTexts accountErrorTexts()
{
    return {QStringLiteral("数据服务器错误！"), QStringLiteral("用户名或口令错误！"), ServerLogin().server};
}

QString errorMessage(const DbError& error, const ErrorTexts& texts)
{
    if (error.adoNumber() == DbError::ServerUnreachableNumber) {
        // A database missing on a server that answers is no matter of the server.
        if (texts.server.isEmpty() || error.kind() == DbError::DatabaseMissing)
            return texts.unreachable;
        return texts.unreachable + QLatin1Char('\n') + ServerAddress::of(texts.server).notAnsweringText();
    }
    if (error.adoNumber() == DbError::LoginRefusedNumber)
        return texts.loginRefused;
    if (error.kind() == DbError::ValueTooLong) {
        if (error.column().isEmpty())
            return error.text();
        const SystemField* field = systemField(error.column());
        return DbError::valueTooLongText(fieldCaption(error.column()),
                                         field ? systemColumnLength(field->table, field->column) : 0);
    }
    return error.text() + QLatin1Char('(') + QString::number(error.adoNumber()) + QLatin1Char(')');
}

QString errorMessage(const std::exception& error, const ErrorTexts& texts)
{
    if (const auto* db = dynamic_cast<const DbError*>(&error))
        return errorMessage(*db, texts);
    return QString::fromUtf8(error.what());
}

// ---------------------------------------------------------------- field lengths

void limitToColumn(QLineEdit* box, const QString& table, const QString& column, int atMost)
{
    const int length = systemColumnLength(table, column);
    if (length > 0 && atMost > 0)
        box->setMaxLength(qMin(length, atMost));
    else if (length > 0 || atMost > 0)
        box->setMaxLength(qMax(length, atMost));
}

QString fieldCaption(const QString& column)
{
    const SystemField* field = systemField(column);
    return field ? field->caption : column;
}

std::optional<QString> fieldTooLong(const QString& table, const QString& column, const QString& value)
{
    const int length = systemColumnLength(table, column);
    if (length <= 0 || value.size() <= length)
        return std::nullopt;
    return DbError::valueTooLongText(fieldCaption(column), length);
}

// ---------------------------------------------------------------- session

const ServerLoginValues& ServerLogin() { return state().login; }

void setServerLogin(const ServerLoginValues& login) { state().login = login; }

QString databaseType()
{
    return state().databaseType.isEmpty() ? engineDisplayName(InstallSettings::current().engine) : state().databaseType;
}

void setDatabaseType(const QString& type) { state().databaseType = type; }

std::unique_ptr<ServerAdmin> connectServer()
{
    const ServerLoginValues& login = ServerLogin();
    return ServerAdmin::connect(login.server, login.user, login.password);
}

bool hasSystemConnection() { return state().system && state().system->isOpen(); }

Connection& SystemConnection()
{
    if (!hasSystemConnection())
        throw DbError(DbError::ServerUnreachable, QStringLiteral("the system database is not connected"));
    return *state().system;
}

void setSystemConnection(Connection connection)
{
    state().system = std::make_unique<Connection>(std::move(connection));
}

void closeSystemConnection() { state().system.reset(); }

// ---------------------------------------------------------------- main window

void setMainWindow(QWidget* window) { state().mainWindow = window; }

QWidget* mainWindow() { return state().mainWindow.data(); }

void takeMainWindowIcon(QWidget* dialog)
{
    if (QWidget* main = mainWindow(); main && dialog)
        dialog->setWindowIcon(main->windowIcon());
}

namespace {

// Fixes a dialog at the size it first shows at (the size it was given, or what its layout asks
// for), so that a fixed border cannot be dragged on any platform: the border hint alone holds
// only on Windows.
class FixedWhenShown : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(watched);
            w->setFixedSize(w->size().expandedTo(w->minimumSizeHint()));
            w->removeEventFilter(this);
        }
        return false;
    }
};

}   // namespace

void startDialog(QDialog* dialog, const QString& name, const QString& caption, DialogFrame frame)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    if (frame == DialogFrame::Fixed) {
        dialog->setWindowFlags((dialog->windowFlags() | Qt::MSWindowsFixedSizeDialogHint)
                               & ~Qt::WindowContextHelpButtonHint);
        dialog->installEventFilter(new FixedWhenShown(dialog));
    } else if (frame == DialogFrame::WithoutHelp)
        dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    takeMainWindowIcon(dialog);
}

QPushButton* dialogKey(QWidget* dialog, const QString& caption, const QString& name)
{
    auto* key = new QPushButton(caption, dialog);
    key->setObjectName(name);
    return key;
}

QHBoxLayout* keysAtRight(std::initializer_list<QPushButton*> keys)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* key : keys)
        row->addWidget(key);
    return row;
}

void SetStatusText(const QString& text, bool done)
{
    state().statusText = done ? kReady : text;
    if (state().statusHandler)
        state().statusHandler(state().statusText);
}

void setStatusTextHandler(std::function<void(const QString&)> handler) { state().statusHandler = std::move(handler); }

QString currentStatusText() { return state().statusText; }

void reloadAccountList()
{
    if (state().reloader)
        state().reloader();
}

void setAccountListReloader(std::function<void()> reloader) { state().reloader = std::move(reloader); }

// ---------------------------------------------------------------- remembered login

QString serverPasswordSecretKey() { return QStringLiteral("Keepdesk/ServerPassword"); }

void setSecretStore(const SecretStore& store) { state().secrets = store; }

QString defaultServerPassword() { return InstallSettings::current().adminPassword; }

RememberedLogin loadRememberedLogin()
{
    RememberedLogin r;
    // A login remembered on the other engine (SQLite's "sa", a server's superuser) does not log
    // in to this one: the engine's own proposal stands. A login remembered without its engine
    // (an older build's) is proposed as before.
    const QString engine = readSetting(kLoginApplication, kLoginSection, kSettingEngine).trimmed();
    if (!engine.isEmpty() && engine.compare(engineName(InstallSettings::current().engine), Qt::CaseInsensitive) != 0)
        return r;
    r.server = readSetting(kLoginApplication, kLoginSection, kSettingServer).trimmed();
    r.user = readSetting(kLoginApplication, kLoginSection, kSettingUser).trimmed();

    // An older version kept the password itself in the settings. Take it out:
    // into the secret store when there is one, otherwise it is forgotten.
    if (hasSetting(kLoginApplication, kLoginSection, kSettingPassword)) {
        const QByteArray stored = readSetting(kLoginApplication, kLoginSection, kSettingPassword).trimmed().toLatin1();
        removeSetting(kLoginApplication, kLoginSection, kSettingPassword);
        const auto decoded = QByteArray::fromBase64Encoding(stored, QByteArray::AbortOnBase64DecodingErrors);
        if (!stored.isEmpty() && decoded) {
            const QString password = QString::fromUtf8(*decoded);
            if (secrets().remember(serverPasswordSecretKey(), password))
                r.password = password;
        }
    }
    if (!r.password)
        r.password = secrets().recall(serverPasswordSecretKey());
    return r;
}

bool saveRememberedLogin(const QString& server, const QString& user, const QString& password)
{
    writeSettings(kLoginApplication, kLoginSection,
                  {{kSettingServer, server},
                   {kSettingUser, user},
                   {kSettingEngine, engineName(InstallSettings::current().engine)}});
    removeSetting(kLoginApplication, kLoginSection, kSettingPassword);
    return secrets().remember(serverPasswordSecretKey(), password);
}

// ---------------------------------------------------------------- administrator password

QString EncodeAdminPassword(const QString& password)
{
    const int n = password.size();
    QString out;
    for (int i = 1; i <= n; ++i) {
        const int c = ansiCode(password.at(i - 1));
        const auto v = static_cast<qint16>(static_cast<quint16>(c + n + i + 1000));
        out += QString::number(v).mid(1, 3);
    }
    return out;
}

void ensureAdminPasswordTable(Connection& sys)
{
    for (const CatalogueEntry& e : catalogue(sys)) {
        if (e.kind != QLatin1String("table")
            || e.name.compare(QLatin1String("KeepSystem_Password"), Qt::CaseInsensitive) != 0)
            continue;
        const Table def = Table::fromJson(e.definition);
        const ColumnDef* col = def.findColumn(QStringLiteral("Password"));
        if (col && col->length >= kPasswordColumnWidth)
            return;
        break;
    }
    // Re-create the table with room for a hash and keep its row.
    Transaction tx(sys);
    const RecordSet rows = sys.query(QStringLiteral("SELECT id, Password FROM KeepSystem_Password"));
    dropObject(sys, QStringLiteral("KeepSystem_Password"));
    createTable(sys,
                Table(QStringLiteral("KeepSystem_Password"))
                    .smallint(QStringLiteral("id"))
                    .notNull()
                    .varchar(QStringLiteral("Password"), kPasswordColumnWidth)
                    .primaryKey({QStringLiteral("id")}));
    for (const Row& row : rows)
        sys.exec(QStringLiteral("INSERT INTO KeepSystem_Password (id, Password) VALUES (?, ?)"),
                 {row.value(QStringLiteral("id")), row.value(QStringLiteral("Password"))});
    tx.commit();
}

void storeAdminPassword(Connection& sys, const QString& password)
{
    ensureAdminPasswordTable(sys);
    const QString hash = hashPassword(password.trimmed());
    Transaction tx(sys);
    const int n = sys.exec(QStringLiteral("UPDATE KeepSystem_Password SET Password = ? WHERE id = 1"), {hash});
    if (n <= 0 && !sys.scalar(QStringLiteral("SELECT COUNT(*) FROM KeepSystem_Password WHERE id = 1")).toInt())
        sys.exec(QStringLiteral("INSERT INTO KeepSystem_Password (id, Password) VALUES (1, ?)"), {hash});
    tx.commit();
}

bool checkAdminPassword(Connection& sys, const QString& typed)
{
    const QString password = typed.trimmed();
    const RecordSet rows = sys.query(QStringLiteral("SELECT id, Password FROM KeepSystem_Password ORDER BY id"));
    if (rows.isEmpty())
        return password.isEmpty();
    const QString stored = rows.first().string(QStringLiteral("Password")).trimmed();
    if (isPasswordHash(stored))
        return verifyPassword(stored, password);
    // The old encoding is reversible: accept it this once and replace it.
    if (stored != EncodeAdminPassword(password))
        return false;
    storeAdminPassword(sys, password);
    return true;
}

// ---------------------------------------------------------------- account sets

QString generatedDatabaseName(const QDateTime& at)
{
    const QTime t = at.time();
    return QStringLiteral("DB") + at.date().toString(QStringLiteral("yyyyMMdd")) + QString::number(t.hour())
        + QString::number(t.minute()) + QString::number(t.second());
}

QString freeDatabaseName(const QDateTime& at, const std::function<bool(const QString&)>& inUse)
{
    QDateTime when = at;
    QString name = generatedDatabaseName(when);
    // A day has fewer seconds than this; the bound only keeps a broken check from looping.
    for (int tries = 0; inUse && inUse(name) && tries < 86400; ++tries) {
        when = when.addSecs(1);
        name = generatedDatabaseName(when);
    }
    return name;
}

bool databaseNameInUse(Connection& sys, ServerAdmin* admin, const QString& name)
{
    const QVariant n = sys.scalar(QStringLiteral("SELECT COUNT(*) FROM KeepSystem_DataBases WHERE DataBasesName = ?"),
                                  {name.trimmed()});
    if (n.toInt() > 0)
        return true;
    return admin && ServerAdmin::isValidName(name.trimmed()) && admin->databaseExists(name.trimmed());
}

QString proposeDatabaseName()
{
    std::unique_ptr<ServerAdmin> admin;
    try {
        if (ServerLogin().isSet())
            admin = connectServer();
    } catch (const DbError&) {
        // Without the server the name is checked against the system database only.
    }
    return freeDatabaseName(QDateTime::currentDateTime(), [&](const QString& name) {
        try {
            return hasSystemConnection() && databaseNameInUse(SystemConnection(), admin.get(), name);
        } catch (const DbError&) {
            return false;
        }
    });
}

RecordedValue recordedValue(Connection& sys, const QString& number, const QString& name, const QString& database)
{
    const auto recorded = [&](const char* column, const QString& value) {
        return sys.scalar(QStringLiteral("SELECT COUNT(*) FROM KeepSystem_DataBases WHERE %1 = ?")
                              .arg(QLatin1String(column)),
                          {value})
                   .toInt()
            > 0;
    };
    if (recorded("Number", number))
        return RecordedValue::Number;
    if (recorded("CountingRoomName", name))
        return RecordedValue::Name;
    if (recorded("DataBasesName", database))
        return RecordedValue::Database;
    return RecordedValue::None;
}

QString joinPath(const QString& folder, const QString& fileName)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return folder + fileName;
    return folder + QDir::separator() + fileName;
}

void recordAccountSet(Connection& sys, const QString& database, const QString& number, const QString& name,
                      const QString& server, const QString& databaseType, const QString& folder)
{
    sys.exec(QStringLiteral("INSERT INTO KeepSystem_DataBases (DataBasesName, Number, CountingRoomName, NewDate, "
                            "ServerName, DatabaseType, YNuse, CoName, qsqj, filepath) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {database.trimmed(), number.trimmed(), name.trimmed(), sys.serverNow(), server.trimmed(),
              databaseType.trimmed(), QStringLiteral("0"), QStringLiteral("XXXXXX有限公司"), 1, folder.trimmed()});
}

QString defaultAccountSetFolder()
{
    const InstallSettings settings = InstallSettings::current();
    if (isServerEngine(settings.engine))
        return QDir::toNativeSeparators(programDir());
    return QDir::toNativeSeparators(QDir(settings.dataFolder).absolutePath());
}

const QStringList& companyColumns()
{
    static const QStringList columns {"CoName", "Address", "Phone",  "Fax",     "PostCode",
                                      "Http",   "Email",   "Remark", "TaxCode", "Frdb"};
    return columns;
}

namespace {

// The ten company columns and the start month (1 to 12, else 1) of the account set's company
// row; empty when it holds none.
QVariantList heldCompany(Connection& account)
{
    if (!account.tableExists(QStringLiteral("GY_CompanyInfo")))
        return {};
    const RecordSet rows = account.query(QStringLiteral("SELECT ") + companyColumns().join(QStringLiteral(", "))
                                             + QStringLiteral(", qsqj FROM GY_CompanyInfo"),
                                         {}, 1);
    if (rows.isEmpty())
        return {};
    const Row row = rows.first();
    QVariantList values;
    for (const QString& column : companyColumns())
        values.append(row.isNull(column) ? QVariant() : QVariant(row.string(column).trimmed()));
    const int month = row.isNull(QStringLiteral("qsqj")) ? 0 : row.toInt(QStringLiteral("qsqj"));
    values.append(month >= 1 && month <= 12 ? month : 1);
    return values;
}

// Takes away a database just restored and not recorded, with the operators' logins given for
// it (committed on the server, not in the database) before it. A failing drop is passed over:
// what the caller tells is why it was not recorded.
void dropUnrecordedSet(ServerAdmin& admin, const QString& database)
{
    try {
        Connection account = admin.open(database);
        if (account::operatorLoginsKept(account))
            account::dropAccountSetLogins(account);
    } catch (const DbError&) {
    }
    try {
        admin.dropDatabase(database);
    } catch (const DbError&) {
    }
}

}   // namespace

QString templateOperatorPassword() { return QStringLiteral(QORV_TEMPLATE_OPERATOR_PASSWORD); }

RecordedValue restoreAccountSet(ServerAdmin& admin, Connection& sys, const QString& backupFile, const QString& database,
                                const QString& number, const QString& name, const QString& server,
                                const QString& databaseType, const QString& folder, QStringList* keysLeft)
{
    {
        // A value recorded since the window's check, or one the table refuses (a folder too
        // long for it), stops the creation before anything is restored into that folder.
        Transaction probe(sys);
        if (const RecordedValue taken = recordedValue(sys, number.trimmed(), name.trimmed(), database.trimmed());
            taken != RecordedValue::None)
            return taken;
        recordAccountSet(sys, database, number, name, server, databaseType, folder);
    }   // not committed: rolled back
    admin.restoreDatabase(backupFile, database, ServerAdmin::KeepExisting, folder);
    try {
        QVariantList company;
        {
            // A restore brings no grants: the operators' logins get theirs again.
            Connection account = admin.open(database);
            company = heldCompany(account);
            // A backup of an older build gets the template's rows, views and indexes as the
            // administrator, before any operator logs in to it.
            const QStringList left = account::upgradeAccountSet(account).keysLeft;
            if (keysLeft)
                for (const QString& key : left)
                    *keysLeft << database.trimmed() + QStringLiteral(": ") + key;
            server::reapplyAccountSetGrants(account);
            // An operator who still has the template's first password logs in with it.
            account::giveFirstLogins(account, templateOperatorPassword());
            // The login window's lookup login reads its operators and years.
            server::grantAccountSetLists(account);
        }
        Transaction tx(sys);
        // The window checked the three values before the restore; another administrator may
        // have recorded one of them since. Held against other writers (SQLite: the write
        // transaction holds the whole file from its begin), the table is read again and
        // written in one go, so that of several restores at once one records a number.
        lockTableAgainstWriters(sys, QStringLiteral("KeepSystem_DataBases"));
        if (const RecordedValue taken = recordedValue(sys, number.trimmed(), name.trimmed(), database.trimmed());
            taken != RecordedValue::None) {
            tx.rollback();
            dropUnrecordedSet(admin, database);
            return taken;
        }
        recordAccountSet(sys, database, number, name, server, databaseType, folder);
        if (!company.isEmpty()) {
            company.append(database.trimmed());
            sys.exec(QStringLiteral("UPDATE KeepSystem_DataBases SET ")
                         + companyColumns().join(QStringLiteral(" = ?, "))
                         + QStringLiteral(" = ?, qsqj = ? WHERE DataBasesName = ?"),
                     company);
        }
        tx.commit();
    } catch (...) {
        // Nothing made for it stays behind.
        dropUnrecordedSet(admin, database);
        throw;
    }
    return RecordedValue::None;
}

QString upgradeKeysLeftMessage(const QStringList& keysLeft)
{
    if (keysLeft.isEmpty())
        return {};
    return QStringLiteral("以下帐套的键因已有数据重复或为空未能建立，数据保持原样:\n")
        + keysLeft.join(QLatin1Char('\n'));
}

QStringList upgradeAccountSets(ServerAdmin& admin, Connection& sys)
{
    QStringList keysLeft;
    if (!isServerEngine(admin.engine()))
        return keysLeft;
    const RecordSet sets = sys.query(QStringLiteral("SELECT DataBasesName FROM KeepSystem_DataBases"));
    for (const Row& r : sets) {
        const QString database = r.string(QStringLiteral("DataBasesName")).trimmed();
        try {
            if (!admin.databaseExists(database))
                continue;
            Connection account = admin.open(database);
            for (const QString& key : account::upgradeAccountSet(account).keysLeft)
                keysLeft << database + QStringLiteral(": ") + key;
            // The server's functions of an account set made by an older build are made again,
            // and the operators an operator's own login added get their logins.
            server::ensureLoginSessionTable(account);
            account::givePendingLogins(account);
        } catch (const DbError&) {
            // Its transaction rolled back: the operators' logins work with it as it is, and the
            // next administrator login tries again. The login itself goes on.
        }
    }
    return keysLeft;
}

}   // namespace qorv::keepdesk
