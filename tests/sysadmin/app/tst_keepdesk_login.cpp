// Keepdesk's server login window: first login on an empty server, refused and
// unreachable logins, and what the window remembers between starts.

#include "database/account/account_template.h"
#include "database/server/session_functions.h"
#include "database/server/login_lists.h"
#include "database/account/login_session.h"
#include "database/account/operator_roles.h"
#include "database/system/system_database.h"
#include "platform/admin/login_roles.h"
#include "platform/db/connection.h"
#include "platform/db/quoting.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/settings/settings.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/app/form_user.h"
#include "sysadmin/app/suite_password.h"
#include "tests/support/older_lookup_login.h"
#include "tests/support/installation.h"
#include "tests/support/older_account_set.h"
#include "tests/support/silent_port.h"
#include "tests/support/test_server.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace qorv;
using namespace qorv::keepdesk;

namespace {

QMap<QString, QString> secretStore;
bool storeWorks = true;

void useMemorySecretStore()
{
    setSecretStore({[](const QString& k, const QString& v) {
                        if (storeWorks)
                            secretStore[k] = v;
                        return storeWorks;
                    },
                    [](const QString& k) -> std::optional<QString> {
                        if (!storeWorks || !secretStore.contains(k))
                            return std::nullopt;
                        return secretStore.value(k);
                    },
                    [](const QString& k) {
                        secretStore.remove(k);
                        return true;
                    }});
}

QString setting(const QString& key) { return readSetting(kLoginApplication, kLoginSection, key); }

QByteArray settingsFileText()
{
    QFile f(settingsFile(kLoginApplication));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts the paint events of a window.
struct PaintCounter : QObject
{
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Ends the session before the installation it runs on goes away.
struct Logout
{
    ~Logout()
    {
        closeSystemConnection();
        setServerLogin({});
    }
};

}   // namespace

class TstKeepdeskLogin : public QObject
{
    Q_OBJECT

    int mainWindows = 0;

    // On PostgreSQL the file as the first administrator login leaves it (it names this
    // workstation's own lookup login), for the tests that are not about that login: the login
    // then says nothing of it (it makes the login with the file's password where it is missing).
    static void settledFile(const test::Installation& inst)
    {
        if (inst.isPostgres())
            QVERIFY(InstallSettings::writeLookupLogin(inst.settingsFile(), QStringLiteral("qorvlookup$settled00000"),
                                                      QStringLiteral("settled-lookup")));
    }

    void fill(Form_user& form, const test::Installation& inst, const QString& adminPassword = {})
    {
        form.cboServer->setEditText(QStringLiteral("  ") + inst.server() + QStringLiteral(" "));
        form.txtSqlUser->setText(inst.adminUser() + QStringLiteral(" "));
        form.txtSqlPassword->setText(inst.adminPassword());
        form.txtPassword->setText(adminPassword);
    }

    // The administrator's login through the window: the installation's server, login and
    // password typed, the empty administrator password, OK clicked.
    void logIn(const test::Installation& inst)
    {
        Form_user form;
        fill(form, inst);
        click(form);
    }

    // A later login after the first: it finds the file as the first left it and says nothing.
    void laterLoginSaysNothing(const test::Installation& inst)
    {
        closeSystemConnection();
        TestDialogScript script;
        logIn(inst);
    }

    // The permission bits of file `path`.
    static int fileMode(const QString& path)
    {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }

private slots:
    void initTestCase()
    {
        useMemorySecretStore();
        Form_user::setMainWindowFactory([this]() -> QWidget* {
            ++mainWindows;
            return nullptr;
        });
    }

    void init()
    {
        secretStore.clear();
        storeWorks = true;
        mainWindows = 0;
    }

    // The first login on a server without the system database creates it and
    // the suite's login; the empty administrator password is the only one.
    void firstLoginCreatesSystemDatabase()
    {
        test::Installation inst;
        Logout logout;
        QVERIFY(!inst.admin().databaseExists(systemDatabaseName()));
        Form_user form;
        // Empty settings: this machine and what logs in on the engine: on
        // SQLite "sa" with the installation's default password, on PostgreSQL
        // the server's superuser "postgres" with the password left to type.
        QCOMPARE(form.cboServer->currentText(), QStringLiteral("127.0.0.1"));
        QCOMPARE(form.txtSqlUser->text(), inst.isPostgres() ? QStringLiteral("postgres") : QStringLiteral("sa"));
        QCOMPARE(form.txtSqlPassword->text(), inst.isPostgres() ? QString() : InstallSettings::current().adminPassword);

        fill(form, inst, QStringLiteral("not-empty"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("用户口令错误！     "));
            click(form);
        }
        QCOMPARE(mainWindows, 0);
        QVERIFY(!hasSystemConnection());
        QVERIFY(inst.admin().databaseExists(systemDatabaseName()));

        form.txtPassword->setText(QStringLiteral("   "));
        {
            // On PostgreSQL the installation file gets the lookup login in place of the suite's.
            TestDialogScript script;
            if (inst.isPostgres())
                script.message(QStringLiteral("已建立登录窗口的查询登录 qorvlookup$"));
            click(form);
        }
        QCOMPARE(mainWindows, 1);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(hasSystemConnection());
        for (const Table& table : systemTables())
            QVERIFY2(SystemConnection().tableExists(table.name()), qPrintable(table.name()));
        QCOMPARE(SystemConnection().scalar("SELECT COUNT(*) FROM KeepSystem_Password").toInt(), 0);
        if (inst.isPostgres()) {
            const InstallSettings after = InstallSettings::current();
            QVERIFY(after.suiteLoginWithheld());
            QVERIFY(inst.admin().loginExists(InstallSettings::suiteUser()));
            QVERIFY(!inst.admin().checkLogin(InstallSettings::suiteUser(), inst.settings().suitePassword));
            QVERIFY(!inst.admin().checkLogin(InstallSettings::suiteUser(), InstallSettings::defaultSuitePassword()));
            QVERIFY(after.namesOwnLookupLogin());
            Connection lists = Connection::open(inst.connectionText(systemDatabaseName()), after.lookupLoginName(),
                                                after.lookupPassword, after);
            QVERIFY(server::isLookupLogin(lists));
        } else {
            QVERIFY(inst.admin().checkLogin(InstallSettings::suiteUser(), inst.settings().suitePassword));
        }
        QCOMPARE(ServerLogin().server, inst.server());
        QCOMPARE(ServerLogin().user, inst.adminUser());

        // Remembered: server and user in the settings, the password only in the secret store.
        QCOMPARE(setting("ServerName"), inst.server());
        QCOMPARE(setting("UserID"), inst.adminUser());
        QVERIFY(!hasSetting(kLoginApplication, kLoginSection, "Password"));
        QVERIFY(!settingsFileText().contains(inst.adminPassword().toUtf8()));
        QCOMPARE(secretStore.value(serverPasswordSecretKey()), inst.adminPassword());
        Form_user next;
        QCOMPARE(next.cboServer->currentText(), inst.server());
        QCOMPARE(next.txtSqlPassword->text(), inst.adminPassword());
    }

    // A second login keeps the rows, and an existing QorvDB login keeps its password.
    void secondLoginKeepsEverything()
    {
        test::Installation inst;
        Logout logout;
        settledFile(inst);
        inst.admin().createLogin(InstallSettings::suiteUser(), "kept-password", true);
        logIn(inst);
        QCOMPARE(mainWindows, 1);
        QVERIFY(inst.admin().checkLogin(InstallSettings::suiteUser(), "kept-password"));
        SystemConnection().exec("INSERT INTO KeepSystem_DataBases (DataBasesName, Number) VALUES ('DBX', '01')");
        closeSystemConnection();
        logIn(inst);
        QCOMPARE(mainWindows, 2);
        QCOMPARE(SystemConnection().scalar("SELECT COUNT(*) FROM KeepSystem_DataBases").toInt(), 1);
    }

    // A login of the installation that a superuser made a member of a predefined role of the
    // server loses it at the next administrator's login, and Keepdesk names it.
    void loginTakesPredefinedRoles()
    {
        test::Installation inst;
        if (!inst.isPostgres())
            QSKIP("the logins are roles of the PostgreSQL server");
        Logout logout;
        settledFile(inst);
        logIn(inst);
        const QString lookup = inst.settings().physicalRoleName(InstallSettings::suiteUser());
        Connection su = Connection::openPostgres(test::superuserParams());
        su.exec(QStringLiteral("GRANT pg_read_server_files, pg_execute_server_program TO \"%1\"").arg(lookup));
        closeSystemConnection();
        {
            TestDialogScript script;
            script.message(QStringLiteral("以下数据库登录的服务器权限已收回:\n%1(pg_execute_server_program)\n"
                                          "%1(pg_read_server_files)")
                               .arg(lookup));
            logIn(inst);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(mainWindows, 2);
        QVERIFY(!su.scalar(QStringLiteral("SELECT pg_has_role(?, 'pg_read_server_files', 'MEMBER') "
                                          "OR pg_has_role(?, 'pg_execute_server_program', 'MEMBER')"),
                           {lookup, lookup})
                     .toBool());
        laterLoginSaysNothing(inst);
    }

    void refusedLogins_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("wrongPassword");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank server") << "   " << false << "数据服务器名不能为空!  ";
        QTest::newRow("wrong password") << "127.0.0.1" << true << "数据库用户名或口令无效！";
        // The server is named in a second line (with its port on a server engine).
        QTest::newRow("unreachable") << "no-such-host.invalid" << false
                                     << "数据服务器有误！\n数据服务器 no-such-host.invalid ";
    }
    void refusedLogins()
    {
        QFETCH(QString, server);
        QFETCH(bool, wrongPassword);
        QFETCH(QString, message);
        test::Installation inst;
        Logout logout;
        settledFile(inst);
        Form_user form;
        fill(form, inst);
        form.cboServer->setEditText(server);
        if (wrongPassword)
            form.txtSqlPassword->setText(inst.adminPassword() + "x");
        {
            TestDialogScript script;
            script.message(message);
            click(form);
            QCOMPARE(script.messages().size(), 1);
            QVERIFY2(script.messages().first().startsWith(message), qPrintable(script.messages().first()));
        }
        QCOMPARE(mainWindows, 0);
        QVERIFY(!hasSystemConnection());
        QVERIFY(!hasSetting(kLoginApplication, kLoginSection, "ServerName"));
        QCOMPARE(form.result(), int(QDialog::Rejected));
        // The window stays usable: the right login goes through.
        fill(form, inst);
        click(form);
        QCOMPARE(mainWindows, 1);
    }

    // A server that takes no connection is waited for with the window painted
    // and the button held; then the message names the server and its port.
    void serverNotAnswering()
    {
        test::Installation inst;
        Logout logout;
        test::SilentPort silent;
        InstallSettings settings = InstallSettings::current();
        settings.engine = Engine::PostgreSql;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = silent.port();
        settings.connectTimeout = 1;
        QVERIFY(settings.write());

        Form_user form;
        fill(form, inst);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        PaintCounter paints;
        form.installEventFilter(&paints);
        bool buttonHeld = false;
        QTimer::singleShot(300, &form, [&] {
            buttonHeld = !form.cmdOK->isEnabled();
            paints.count = 0;
            form.update();
        });
        TestDialogScript script;
        script.message(QStringLiteral("数据服务器有误！"));
        click(form);
        QCOMPARE(script.messages(),
                 QStringList {
                     QStringLiteral("数据服务器有误！\n数据服务器 127.0.0.1 的端口 %1 没有应答。").arg(silent.port())});
        QVERIFY(buttonHeld);
        QVERIFY2(paints.count > 0, "the window was not painted while the server was waited for");
        QVERIFY(form.cmdOK->isEnabled());
        QCOMPARE(mainWindows, 0);
        QVERIFY(!hasSystemConnection());
    }

    // Started from the shell, the login window comes in front of the window
    // that was active (the shell's own login window).
    void loginWindowComesToFront()
    {
        test::Installation inst;
        QWidget shellWindow;
        shellWindow.show();
        Form_user form;
        form.show();
        shellWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shellWindow));
        bringToFront(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(!shellWindow.isActiveWindow());
    }

    // A password an older version kept in the settings is moved into the
    // secret store, or dropped when there is none; the key goes either way.
    void oldRememberedPasswordMovedOut_data()
    {
        QTest::addColumn<bool>("store");
        QTest::newRow("secret store") << true;
        QTest::newRow("no secret store") << false;
    }
    void oldRememberedPasswordMovedOut()
    {
        QFETCH(bool, store);
        test::Installation inst;
        Logout logout;
        storeWorks = store;
        writeSettings(kLoginApplication, kLoginSection,
                      {{"ServerName", " 127.0.0.1 "},
                       {"UserId", "admin2"},
                       {"Password", QString::fromLatin1(QByteArray("old-secret").toBase64())}});
        Form_user form;
        QCOMPARE(form.txtSqlUser->text(), QStringLiteral("admin2"));
        QVERIFY(!hasSetting(kLoginApplication, kLoginSection, "Password"));
        QVERIFY(!settingsFileText().contains(QByteArray("old-secret").toBase64()));
        if (store) {
            QCOMPARE(form.txtSqlPassword->text(), QStringLiteral("old-secret"));
            QCOMPARE(secretStore.value(serverPasswordSecretKey()), QStringLiteral("old-secret"));
        } else {
            QCOMPARE(form.txtSqlPassword->text(), inst.isPostgres() ? QString() : defaultServerPassword());
            QVERIFY(secretStore.isEmpty());
        }
    }

    // A login remembered on the other engine is not proposed: the engine's own proposal
    // stands (after a change of engine the window did propose SQLite's "sa" to a server).
    void loginOfTheOtherEngineNotProposed()
    {
        test::Installation inst;
        Logout logout;
        storeWorks = true;
        secretStore.insert(serverPasswordSecretKey(), QStringLiteral("other-engine-secret"));
        writeSettings(kLoginApplication, kLoginSection,
                      {{"ServerName", "otherhost"},
                       {"UserId", inst.isPostgres() ? "sa" : "postgres"},
                       {"Engine", inst.isPostgres() ? "sqlite" : "postgresql"}});
        Form_user form;
        QCOMPARE(form.txtSqlUser->text(), inst.isPostgres() ? QStringLiteral("postgres") : QStringLiteral("sa"));
        QCOMPARE(form.txtSqlPassword->text(), inst.isPostgres() ? QString() : defaultServerPassword());
        QVERIFY(form.cboServer->currentText() != QStringLiteral("otherhost"));
        // Remembered on this engine, it is proposed.
        writeSettings(kLoginApplication, kLoginSection,
                      {{"Engine", inst.isPostgres() ? "postgresql" : "sqlite"}, {"UserId", "admin2"}});
        Form_user again;
        QCOMPARE(again.txtSqlUser->text(), QStringLiteral("admin2"));
        QCOMPARE(again.txtSqlPassword->text(), QStringLiteral("other-engine-secret"));
    }

    // The login proposes what works on the engine in use and names the
    // server as it is: SQLite's own "sa" logs in with what is proposed; on
    // PostgreSQL the server's superuser is proposed and the version of the
    // server is named once it is known.
    void proposalsFitTheEngine()
    {
        test::Installation inst;
        Logout logout;
        settledFile(inst);
        Form_user form;
        QCOMPARE(form.cboDbType->count(), 1);
        QCOMPARE(form.cboDbType->currentText(),
                 inst.isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
        if (inst.isPostgres()) {
            QCOMPARE(form.txtSqlUser->text(), QStringLiteral("postgres"));
            QVERIFY(form.txtSqlPassword->text().isEmpty());
            form.txtSqlUser->setText(inst.adminUser());
            form.txtSqlPassword->setText(inst.adminPassword());
        } else {
            QCOMPARE(form.txtSqlUser->text(), QStringLiteral("sa"));
            QCOMPARE(form.txtSqlPassword->text(), inst.adminPassword());
        }
        click(form);
        QCOMPARE(mainWindows, 1);
        if (inst.isPostgres())
            QVERIFY2(QRegularExpression(QStringLiteral("^PostgreSQL \\d+(\\.\\d+)*$")).match(databaseType()).hasMatch(),
                     qPrintable(databaseType()));
        else
            QCOMPARE(databaseType(), QStringLiteral("SQLite"));
        setDatabaseType({});
    }

    // The first administrator login replaces the published suite password:
    // a random one on the server and in the installation file, which only its
    // owner may read; the other keys of the file stay; a later login keeps it.
    void firstLoginReplacesTheSuitePassword_data()
    {
        QTest::addColumn<bool>("keyInFile");
        QTest::newRow("default password in the file") << true;
        QTest::newRow("no password in the file") << false;
    }
    void firstLoginReplacesTheSuitePassword()
    {
        QFETCH(bool, keyInFile);
        test::Installation inst;
        if (inst.isPostgres())
            QSKIP("SQLite keeps the suite password; a server's file gets the lookup login");
        Logout logout;
        const QString ini = inst.settingsFile();
        {
            QSettings file(ini, QSettings::IniFormat);
            if (keyInFile)
                file.setValue("Database/SuitePassword", InstallSettings::defaultSuitePassword());
            else
                file.remove("Database/SuitePassword");
        }
        QVERIFY(InstallSettings::current().hasDefaultSuitePassword());
        const InstallSettings before = InstallSettings::current();
        {
            TestDialogScript script;
            script.message(
                QStringLiteral("已为套件数据库登录 QorvDB 生成新密码,写入了安装设置文件 %1(只有所有者可读写)。"
                               "其他工作站请复制这个文件,并保持权限 600(例如 install -m 600)。")
                    .arg(ini));
            logIn(inst);
            QVERIFY(script.finished());
            QCOMPARE(script.log().last().icon, int(kIconInformation));
        }
        QCOMPARE(mainWindows, 1);
        const InstallSettings after = InstallSettings::current();
        QVERIFY(!after.hasDefaultSuitePassword());
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{24}$")).match(after.suitePassword).hasMatch());
        QCOMPARE(fileMode(ini), 0600);
        QCOMPARE(after.engine, before.engine);
        QCOMPARE(after.databasePrefix, before.databasePrefix);
        QCOMPARE(after.port, before.port);
        QCOMPARE(after.adminPassword, before.adminPassword);
        const QString suite = InstallSettings::suiteUser();
        QVERIFY(inst.admin().checkLogin(suite, after.suitePassword));
        QVERIFY(!inst.admin().checkLogin(suite, InstallSettings::defaultSuitePassword()));
        Connection c = Connection::open(inst.connectionText(systemDatabaseName()), suite, after.suitePassword, after);
        QVERIFY(c.isOpen());

        // A later login finds the file's own password and says nothing.
        laterLoginSaysNothing(inst);
        QCOMPARE(mainWindows, 2);
        QCOMPARE(InstallSettings::current().suitePassword, after.suitePassword);
    }

    // A workstation whose file still holds the default password while the server's suite login
    // has its own is told to copy the file; nothing changes (SQLite). On PostgreSQL, while the
    // server has the lookup login another workstation's first login made, it gets a lookup login
    // of its own instead, and the suite's login keeps the password that workstation may hold.
    void workstationWithoutTheFileIsTold()
    {
        test::Installation inst;
        Logout logout;
        // The system database, and the suite login with the installation's own password.
        inst.createSystemDatabase([](Connection& c) { createSystemDatabaseSchema(c); });
        const QString own = inst.settings().suitePassword;
        if (inst.isPostgres()) {
            Connection sys = inst.openAsAdmin(systemDatabaseName());
            test::makeSharedLookupLogin(sys, QStringLiteral("elsewhere"));
        }
        QSettings(inst.settingsFile(), QSettings::IniFormat)
            .setValue("Database/SuitePassword", InstallSettings::defaultSuitePassword());
        {
            TestDialogScript script;
            script.message(inst.isPostgres() ? QStringLiteral("已建立登录窗口的查询登录 qorvlookup$")
                                             : QStringLiteral("数据库服务器上的套件登录 QorvDB 已有自己的密码"));
            logIn(inst);
            QCOMPARE(script.messages().size(), 1);
            QVERIFY(script.messages().last().contains(inst.isPostgres() ? QStringLiteral("不必复制这个文件")
                                                                        : QStringLiteral("install -m 600")));
            QCOMPARE(script.log().last().icon, int(inst.isPostgres() ? kIconInformation : kIconWarning));
        }
        QCOMPARE(mainWindows, 1);
        QVERIFY(inst.admin().checkLogin(InstallSettings::suiteUser(), own));
        if (inst.isPostgres()) {
            QVERIFY(InstallSettings::current().namesOwnLookupLogin());
            QVERIFY(!QSettings(inst.settingsFile(), QSettings::IniFormat).contains("Database/SuitePassword"));
            // The other workstation's shared login still reads.
            QVERIFY(inst.admin().checkLogin(InstallSettings::lookupUser(), QStringLiteral("elsewhere")));
        } else {
            QVERIFY(InstallSettings::current().hasDefaultSuitePassword());
            QVERIFY(!InstallSettings::current().suiteLoginWithheld());
        }
    }

    // On PostgreSQL the first administrator login gives an installation file
    // that still names the suite's login (published or its own password) the
    // lookup login instead: the file keeps no SuitePassword and stays 0600,
    // the lookup login reads the lists of the system database and of every
    // account set recorded, and the suite's old password opens nothing; a
    // later login leaves the file as it is.
    void firstLoginWithholdsTheSuiteLogin_data()
    {
        QTest::addColumn<bool>("published");
        QTest::newRow("published suite password") << true;
        QTest::newRow("its own suite password") << false;
    }
    void firstLoginWithholdsTheSuiteLogin()
    {
        QFETCH(bool, published);
        test::Installation inst;
        if (!inst.isPostgres())
            QSKIP("the lookup login: PostgreSQL");
        Logout logout;
        inst.createSystemDatabase([](Connection& c) { createSystemDatabaseSchema(c); });
        const QString db = inst.createAccountSet(QStringLiteral("OLDSET"));
        inst.openAsAdmin(systemDatabaseName())
            .exec(QStringLiteral("INSERT INTO KeepSystem_DataBases (DataBasesName, Number, CountingRoomName, YNuse) "
                                 "VALUES (?, '01', '老帐套', '1')"),
                  {db});
        const QString ini = inst.settingsFile();
        QString old = inst.settings().suitePassword;
        if (published) {
            old = InstallSettings::defaultSuitePassword();
            inst.admin().changePassword(InstallSettings::suiteUser(), old);
            QVERIFY(InstallSettings::writeSuitePassword(ini, old));
        }
        // The old file still starts: the window reads as the suite's login until the file changes.
        QCOMPARE(InstallSettings::current().listLogin().user, InstallSettings::suiteUser());
        {
            TestDialogScript script;
            script.message(QStringLiteral("已建立登录窗口的查询登录 qorvlookup$"));
            logIn(inst);
            QVERIFY(script.finished());
            QCOMPARE(script.log().last().icon, int(kIconInformation));
        }
        QCOMPARE(mainWindows, 1);
        QSettings file(ini, QSettings::IniFormat);
        QVERIFY(!file.contains(QStringLiteral("Database/SuitePassword")));
        const InstallSettings after = InstallSettings::current();
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{24}$")).match(after.lookupPassword).hasMatch());
        QVERIFY(after.namesOwnLookupLogin());
        QCOMPARE(after.listLogin().user, after.lookupLogin);
        QCOMPARE(after.databasePrefix, inst.settings().databasePrefix);
        QCOMPARE(fileMode(ini), 0600);
        QVERIFY(!InstallSettings::warnings().contains(QStringLiteral("默认密码")));
        QVERIFY(!inst.admin().checkLogin(InstallSettings::suiteUser(), old));
        Connection lists =
            Connection::open(inst.connectionText(db), after.lookupLoginName(), after.lookupPassword, after);
        QVERIFY(lists.scalar(QStringLiteral("SELECT COUNT(*) FROM xt_login_operators")).toInt() > 0);
        // The template's operator, who still has its first password, logs in as himself.
        QVERIFY(inst.operatorLogsIn(db, QStringLiteral("000"), QStringLiteral("admin")));

        laterLoginSaysNothing(inst);
        QCOMPARE(mainWindows, 2);
        QCOMPARE(InstallSettings::current().lookupPassword, after.lookupPassword);
    }

    // Whether the login window of a workstation whose file is `s` reads its lists: the account
    // sets of the system database and the operators of `db`.
    static bool readsTheLists(const test::Installation& inst, const InstallSettings& s, const QString& db)
    {
        try {
            const InstallSettings::Login login = s.listLogin();
            Connection sys = Connection::open(inst.connectionText(systemDatabaseName()), login.user, login.password, s);
            Connection set = Connection::open(inst.connectionText(db), login.user, login.password, s);
            return sys.scalar(QStringLiteral("SELECT COUNT(*) FROM ")
                              + server::loginListSource(sys, server::LoginList::AccountSets))
                       .toInt()
                > 0
                && set.scalar(QStringLiteral("SELECT COUNT(*) FROM ")
                              + server::loginListSource(set, server::LoginList::Operators))
                       .toInt()
                > 0;
        } catch (const DbError&) {
            return false;
        }
    }

    static QString recordedAccountSet(test::Installation& inst)
    {
        inst.createSystemDatabase([](Connection& c) { createSystemDatabaseSchema(c); });
        const QString db = inst.createAccountSet(QStringLiteral("OWNSET"));
        inst.openAsAdmin(systemDatabaseName())
            .exec(QStringLiteral("INSERT INTO KeepSystem_DataBases (DataBasesName, Number, CountingRoomName, YNuse) "
                                 "VALUES (?, '01', '本帐套', '1')"),
                  {db});
        return db;
    }

    // Each workstation gets a lookup login of its own at its first Keepdesk administrator login.
    // A clerk with workstation A's file and psql changes A's login's password and gives it a bad
    // default: workstation B's login window still reads its lists, and A's next administrator
    // login gives A's login its file's password again and takes the defaults, saying nothing. A
    // file copied from A reads as A's login until its own workstation's login gives it its own.
    void eachWorkstationItsOwnLookupLogin()
    {
        test::Installation inst;
        if (!inst.isPostgres())
            QSKIP("the lookup logins: PostgreSQL");
        Logout logout;
        const QString db = recordedAccountSet(inst);
        QTemporaryDir others;
        const QString fileB = others.filePath(QStringLiteral("b.ini"));
        const QString fileC = others.filePath(QStringLiteral("c.ini"));
        QVERIFY(QFile::copy(inst.settingsFile(), fileB));
        {
            TestDialogScript script;
            script.message(QStringLiteral("已建立登录窗口的查询登录 qorvlookup$"));
            logIn(inst);
            QVERIFY(script.finished());
            QVERIFY(script.messages().first().contains(QStringLiteral("以管理员身份登录一次系统管理程序(Keepdesk)")));
        }
        const InstallSettings a = InstallSettings::current();
        QVERIFY(a.namesOwnLookupLogin());
        const SuitePasswordOutcome second =
            withholdSuiteLogin(inst.admin(), SystemConnection(), fileB, QStringLiteral("wks-b"));
        QCOMPARE(second.kind, SuitePasswordOutcome::Replaced);
        const InstallSettings b = InstallSettings::read(fileB);
        QVERIFY(b.namesOwnLookupLogin());
        QVERIFY(b.lookupLogin != a.lookupLogin);
        QCOMPARE(fileMode(fileB), 0600);
        QVERIFY(!QSettings(fileB, QSettings::IniFormat).contains(QStringLiteral("Database/SuitePassword")));
        QVERIFY(readsTheLists(inst, a, db));
        QVERIFY(readsTheLists(inst, b, db));

        {
            Connection clerk =
                Connection::open(inst.connectionText(systemDatabaseName()), a.lookupLogin, a.lookupPassword, a);
            clerk.exec(QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD 'the-clerks-own'"));
            clerk.exec(QStringLiteral("ALTER ROLE CURRENT_USER SET statement_timeout = 1"));
            clerk.exec(QStringLiteral("ALTER ROLE CURRENT_USER SET default_transaction_read_only = on"));
        }
        QVERIFY(!readsTheLists(inst, a, db));
        QVERIFY(readsTheLists(inst, b, db));

        laterLoginSaysNothing(inst);
        QCOMPARE(InstallSettings::current().lookupLogin, a.lookupLogin);
        QCOMPARE(InstallSettings::current().lookupPassword, a.lookupPassword);
        QVERIFY(readsTheLists(inst, a, db));
        QCOMPARE(inst.openAsAdmin(systemDatabaseName())
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_db_role_setting s JOIN pg_roles r "
                                            "ON r.oid = s.setrole WHERE r.rolname = ?"),
                             {a.physicalRoleName(a.lookupLogin)})
                     .toInt(),
                 0);
        QVERIFY(readsTheLists(inst, b, db));

        // A copy of A's file, on workstation C.
        QVERIFY(QFile::copy(inst.settingsFile(), fileC));
        QVERIFY(readsTheLists(inst, InstallSettings::read(fileC), db));
        const SuitePasswordOutcome third =
            withholdSuiteLogin(inst.admin(), SystemConnection(), fileC, QStringLiteral("wks-c"));
        QCOMPARE(third.kind, SuitePasswordOutcome::Replaced);
        const InstallSettings c = InstallSettings::read(fileC);
        QVERIFY(c.namesOwnLookupLogin());
        QVERIFY(c.lookupLogin != a.lookupLogin && c.lookupLogin != b.lookupLogin);
        QVERIFY(readsTheLists(inst, c, db));
        QVERIFY(readsTheLists(inst, a, db));
        // Its own login's file stays as it is at the next login there.
        QCOMPARE(withholdSuiteLogin(inst.admin(), SystemConnection(), fileC, QStringLiteral("wks-c")).kind,
                 SuitePasswordOutcome::Unchanged);
        QCOMPARE(InstallSettings::read(fileC).lookupLogin, c.lookupLogin);
    }

    // A file that cannot take the workstation's lookup login leaves the server without it, and
    // says so.
    void unwritableFileMakesNoLookupLogin()
    {
        test::Installation inst;
        if (!inst.isPostgres())
            QSKIP("the lookup logins: PostgreSQL");
        recordedAccountSet(inst);
        QTemporaryDir dir;
        const QString folderInPlaceOfTheFile = dir.filePath(QStringLiteral("ini"));
        QVERIFY(QDir().mkpath(folderInPlaceOfTheFile));
        Connection sys = inst.openAsAdmin(systemDatabaseName());
        const SuitePasswordOutcome o =
            withholdSuiteLogin(inst.admin(), sys, folderInPlaceOfTheFile, QStringLiteral("wks-x"));
        QCOMPARE(o.kind, SuitePasswordOutcome::Failed);
        QVERIFY2(o.message.contains(QStringLiteral("无法写入")), qPrintable(o.message));
        const QString stem = inst.settings().physicalRoleName(InstallSettings::ownLookupStem());
        QCOMPARE(sys.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE substr(rolname, 1, ?) = ?"),
                            {int(stem.size()), stem})
                     .toInt(),
                 0);
    }

    // An installation of the build before: every file shares one lookup login (LookupPassword
    // only), which holds the lists itself, and there is no group. A workstation whose file still
    // names it reads on after another workstation's administrator login gave that one its own,
    // which reads the lists of every recorded account set.
    void olderSharedFileStillWorks()
    {
        test::Installation inst;
        if (!inst.isPostgres())
            QSKIP("the lookup logins: PostgreSQL");
        Logout logout;
        const QString db = recordedAccountSet(inst);
        const QString shared = inst.settings().physicalRoleName(InstallSettings::lookupUser());
        const QString group = inst.settings().physicalRoleName(InstallSettings::lookupGroup());
        {
            {
                Connection sys = inst.openAsAdmin(systemDatabaseName());
                test::makeSharedLookupLogin(sys, QStringLiteral("shared-pw"));
                Connection set = inst.openAsAdmin(db);
                server::grantAccountSetLists(set);
            }
            Connection sys = Connection::openPostgres(
                test::superuserParams(inst.settings().physicalDatabaseName(systemDatabaseName())));
            Connection set = Connection::openPostgres(test::superuserParams(inst.settings().physicalDatabaseName(db)));
            // As the build before left them: the lists granted to the shared login itself.
            const auto older = [&](Connection& c, const QStringList& views) {
                c.exec(c.scalar(QStringLiteral("SELECT format('GRANT CONNECT ON DATABASE %I TO %I', "
                                               "current_database(), ?::text)"),
                                {shared})
                           .toString());
                c.exec(QStringLiteral("GRANT USAGE ON SCHEMA public TO \"%1\"").arg(shared));
                for (const QString& view : views)
                    c.exec(QStringLiteral("GRANT SELECT ON %1 TO \"%2\"").arg(view, shared));
                c.exec(QStringLiteral("DROP OWNED BY \"%1\"").arg(group));
            };
            older(sys, {QStringLiteral("xt_login_account_sets")});
            older(set,
                  {QStringLiteral("xt_login_operators"), QStringLiteral("xt_login_roles"),
                   QStringLiteral("xt_login_calendar")});
            sys.exec(QStringLiteral("DROP ROLE \"%1\"").arg(group));
        }
        QVERIFY(InstallSettings::writeLookupLogin(inst.settingsFile(), QString(), QStringLiteral("shared-pw")));
        QTemporaryDir others;
        const QString fileB = others.filePath(QStringLiteral("b.ini"));
        QVERIFY(QFile::copy(inst.settingsFile(), fileB));
        const InstallSettings b = InstallSettings::read(fileB);
        QCOMPARE(b.listLogin().user, InstallSettings::lookupUser());
        QVERIFY(readsTheLists(inst, b, db));
        {
            TestDialogScript script;
            script.message(QStringLiteral("已建立登录窗口的查询登录 qorvlookup$"));
            logIn(inst);
            QVERIFY(script.finished());
            // The file held no password of the suite's login.
            QVERIFY(!script.messages().first().contains(InstallSettings::suiteUser()));
        }
        const InstallSettings a = InstallSettings::current();
        QVERIFY(a.namesOwnLookupLogin());
        QVERIFY(readsTheLists(inst, a, db));
        QVERIFY(readsTheLists(inst, b, db));
        // The shared login reads through the group now, as the workstations' own do.
        QVERIFY(inst.openAsAdmin(systemDatabaseName())
                    .scalar(QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"), {shared, group})
                    .toBool());
    }

    // On a server it shares with an installation whose prefix begins with its own ("pb_" beside
    // "p"), the administrator's login makes, puts back and gives its password again to this
    // workstation's lookup login alone: the other installation's lookup login, and a login of
    // this installation's lookup logins' shape that it did not make, keep their passwords,
    // settings and memberships.
    void lookupLoginsOfOthersUntouched()
    {
        test::Installation inst;
        if (!inst.isPostgres())
            QSKIP("the lookup logins: PostgreSQL");
        Logout logout;
        const QString db = recordedAccountSet(inst);
        InstallSettings pb = inst.settings();
        pb.databasePrefix += QStringLiteral("b_");
        const QString pbLookup = pb.physicalRoleName(InstallSettings::ownLookupStem() + QStringLiteral("otherwks0001"));
        const QString pbPeer = pb.physicalRoleName(QStringLiteral("peer"));
        const QString shaped =
            inst.settings().physicalRoleName(InstallSettings::ownLookupStem() + QStringLiteral("notours00001"));
        Connection su = Connection::openPostgres(test::superuserParams());
        const auto cleanUp = qScopeGuard([&] {
            su.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(quoteIdentifier(roleOwnerName(pb))));
            for (const QString& role :
                 {shaped, pbLookup, pbPeer, pb.physicalRoleName(InstallSettings::lookupGroup()), roleOwnerName(pb)})
                su.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(quoteIdentifier(role)));
        });
        keepLookupLogin(su, pbLookup, QStringLiteral("pb-look-1"), QStringLiteral("qorv-lookup:wks-pb"), &pb);
        su.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'shaped-pw-1'").arg(quoteIdentifier(shaped)));
        su.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(quoteIdentifier(pbPeer)));
        for (const QString& role : {pbLookup, shaped})
            su.exec(QStringLiteral("ALTER ROLE %1 SET statement_timeout = 4321").arg(quoteIdentifier(role)));
        su.exec(QStringLiteral("GRANT %1 TO %2, %3")
                    .arg(quoteIdentifier(pbPeer), quoteIdentifier(pbLookup), quoteIdentifier(shaped)));
        su.exec(QStringLiteral("GRANT %1 TO %2").arg(quoteIdentifier(shaped), quoteIdentifier(pbLookup)));
        const auto asItWas = [&] {
            for (const auto& [role, password] : {std::pair {pbLookup, QStringLiteral("pb-look-1")},
                                                 std::pair {shaped, QStringLiteral("shaped-pw-1")}}) {
                PgParams own = test::superuserParams();
                own.user = role;
                own.password = password;
                QCOMPARE(Connection::openPostgres(own).scalar(QStringLiteral("SELECT 1")).toInt(), 1);
                QCOMPARE(su.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_db_role_setting s JOIN pg_roles r "
                                                  "ON r.oid = s.setrole WHERE r.rolname = ?"),
                                   {role})
                             .toInt(),
                         1);
                QVERIFY2(su.scalar(QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"), {role, pbPeer}).toBool(),
                         qPrintable(role));
            }
            QVERIFY(su.scalar(QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"), {pbLookup, shaped}).toBool());
        };

        {
            TestDialogScript script;
            script.message(QStringLiteral("已建立登录窗口的查询登录 qorvlookup$"));
            logIn(inst);
            QVERIFY(script.finished());
        }
        const InstallSettings own = InstallSettings::current();
        QVERIFY(own.namesOwnLookupLogin());
        QVERIFY(readsTheLists(inst, own, db));
        asItWas();
        // A clerk changed this workstation's login's password: the next login gives it back.
        su.exec(QStringLiteral("ALTER ROLE %1 PASSWORD 'the-clerks-own'")
                    .arg(quoteIdentifier(own.physicalRoleName(own.lookupLogin))));
        QVERIFY(!readsTheLists(inst, own, db));
        laterLoginSaysNothing(inst);
        QVERIFY(readsTheLists(inst, own, db));
        asItWas();
    }

    // An older account set whose rows break a key this build adds (two warehouses named
    // alike): the administrator's login brings the rest up and tells him the key it left, the
    // rows as they are.
    void loginTellsTheKeysAnUpgradeLeft()
    {
        test::Installation inst;
        if (!inst.isPostgres())
            QSKIP("Keepdesk's login upgrades on a server (SQLite's login is the file's owner)");
        Logout logout;
        inst.createSystemDatabase([](Connection& c) { createSystemDatabaseSchema(c); });
        const QString db = inst.createAccountSet(QStringLiteral("OLDSET"));
        {
            Connection sys = inst.openAsAdmin(systemDatabaseName());
            sys.exec(QStringLiteral("INSERT INTO KeepSystem_DataBases (DataBasesName, Number, CountingRoomName, YNuse) "
                                    "VALUES (?, '01', '老帐套', '1')"),
                     {db});
            Connection owner = inst.openAsAdmin(db);
            owner.exec(QStringLiteral("ALTER TABLE Gy_Warehouse DROP CONSTRAINT gy_warehouse_whname_key"));
            owner.exec(
                QStringLiteral("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', '纸库'), ('W2', '纸库')"));
            owner.exec(QStringLiteral("DELETE FROM qorv_template"));
            owner.exec(QStringLiteral("INSERT INTO qorv_template (TemplateVersion) VALUES (?)"),
                       {account::kTemplateVersion - 1});
        }
        settledFile(inst);
        {
            TestDialogScript script;
            script.message(
                QStringLiteral(
                    "以下帐套的键因已有数据重复或为空未能建立，数据保持原样:\n%1: Gy_Warehouse (WhName) UNIQUE")
                    .arg(db));
            Form_user form;
            fill(form, inst);
            click(form);
            QVERIFY(script.finished());
        }
        QCOMPARE(mainWindows, 1);
        Connection owner = inst.openAsAdmin(db);
        QCOMPARE(account::storedTemplateVersion(owner), account::kTemplateVersion);
        QCOMPARE(owner.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_Warehouse WHERE WhName = '纸库'")).toInt(), 2);
    }

    // On a rewritten installation an operator's own login may not make the views and indexes an
    // account set of an older build lacks: every administrator login brings each recorded account
    // set up whole, and gives the operators' logins their grants on the views it made again. An
    // account set recorded but gone from the server is passed over.
    void loginBringsOlderAccountSetsUp()
    {
        test::Installation inst;
        if (!inst.isPostgres())
            QSKIP("the operators' own logins: PostgreSQL (SQLite's login is the file's owner)");
        Logout logout;
        inst.createSystemDatabase([](Connection& c) { createSystemDatabaseSchema(c); });
        const QString db = inst.createAccountSet(QStringLiteral("OLDSET"));
        {
            Connection sys = inst.openAsAdmin(systemDatabaseName());
            sys.exec(QStringLiteral("INSERT INTO KeepSystem_DataBases (DataBasesName, Number, CountingRoomName, YNuse) "
                                    "VALUES (?, '01', '老帐套', '1'), ('GONESET', '02', '已删除', '1')"),
                     {db});
            Connection owner = inst.openAsAdmin(db);
            test::OlderAccountSet::lower(owner);
            account::makeOperatorRole(owner, QStringLiteral("000"), QStringLiteral("pw"));
            // An older build's body of a function the operators' logins run, under its version.
            owner.exec(QStringLiteral("CREATE OR REPLACE FUNCTION xt_require_function_right(p_key text) RETURNS void "
                                      "LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp "
                                      "AS $$ BEGIN RETURN; END $$"));
            owner.exec(QStringLiteral("COMMENT ON TABLE Xt_OperatorLogin IS 'qorv-functions:older'"));
        }
        settledFile(inst);
        {
            TestDialogScript script;
            Form_user form;
            fill(form, inst);
            click(form);
            QVERIFY(script.finished());
        }
        QCOMPARE(mainWindows, 1);
        Connection owner = inst.openAsAdmin(db);
        QVERIFY(test::OlderAccountSet::hasGridColumn(owner));
        QVERIFY(test::OlderAccountSet::hasIndex(owner));
        QVERIFY(test::OlderAccountSet::viewIsCurrent(owner));
        QCOMPARE(account::storedTemplateVersion(owner), account::kTemplateVersion);
        Connection own = Connection::open(inst.connectionText(db), account::operatorRoleName(db, QStringLiteral("000")),
                                          QStringLiteral("pw"), inst.settings());
        QCOMPARE(own.scalar("SELECT COUNT(*) FROM " + test::OlderAccountSet::view()).toInt(), 0);
        // Its server functions are this build's again: every body as a new account set's.
        const QString bodies = QStringLiteral("SELECT string_agg(p.proname || ':' || p.prosrc, '|' ORDER BY p.proname) "
                                              "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                              "WHERE n.nspname = 'public' AND p.proname LIKE 'xt\\_%'");
        Connection fresh = inst.openAsAdmin(inst.createAccountSet(QStringLiteral("NEWSET")));
        server::ensureLoginSessionTable(fresh);
        QCOMPARE(owner.scalar(bodies).toString(), fresh.scalar(bodies).toString());
    }

    // At its start Keepdesk tells of an installation file that others may
    // read, not of the published suite password its own login replaces; it
    // runs on.
    void installationFileWarnings()
    {
        test::Installation inst;
        const QString ini = inst.settingsFile();
        QVERIFY(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        {
            TestDialogScript script;
            script.message(QStringLiteral("安装设置文件 %1 其他用户也能读取").arg(ini));
            Form_user form;
            QVERIFY(script.finished());
            QVERIFY(script.messages().first().contains(QStringLiteral("chmod 600 ") + ini));
            QVERIFY(!script.messages().first().contains(QStringLiteral("默认密码")));
            QCOMPARE(script.log().first().icon, int(kIconWarning));
            QCOMPARE(script.log().first().title, kProgramTitle);
        }
        QVERIFY(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(InstallSettings::writeSuitePassword(ini, InstallSettings::defaultSuitePassword()));
        // The published password is not told here: this window's login replaces it. The
        // shell's login window tells it (on PostgreSQL), and sends the user here.
        QVERIFY(!InstallSettings::warnings({}, InstallSettings::Published::Left).contains(QStringLiteral("默认密码")));
        QCOMPARE(InstallSettings::warnings().contains(QStringLiteral("仍是公开的默认密码")), inst.isPostgres());
        {
            TestDialogScript script;
            Form_user form;
            QCOMPARE(script.messages().size(), 0);
        }
    }

private:
    static void click(Form_user& form) { QTest::mouseClick(form.cmdOK, Qt::LeftButton); }
};

QTEST_MAIN(TstKeepdeskLogin)
#include "tst_keepdesk_login.moc"
