// A new user's first road, on an installation file that holds only the keys the
// README documents (on PostgreSQL: Engine, Host and Port; no DatabasePrefix):
// Keepdesk's first login, a new account set, the list, its parameters and
// enabling it, then Deskhall's login window offering the account set.
//
// Without a prefix the names on a PostgreSQL server are the suite's own
// (qorvsysdatabase, qorvdb, ...). The test marks what it makes, removes what an
// earlier run of it left, and leaves alone a server that holds such names of
// another installation.

#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "shell/forms/frm_login.h"
#include "shell/forms/shell_common.h"
#include "sysadmin/accounts/frm_newdatabase.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/app/form_user.h"
#include "sysadmin/console/form_main.h"
#include "sysadmin/console/frm_date_co_info.h"
#include "tests/support/test_server.h"
#include "tests/support/typing.h"

#include "common/forms/controls/fcombo.h"
#include "common/forms/controls/ftextbox.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace qorv;
using namespace qorv::keepdesk;

namespace {

const QString kMark = QStringLiteral("made by tst_new_user_road");
// What the road makes on a PostgreSQL server: the system database, the
// account set and the suite's login.
const QString kSystemDatabase = QStringLiteral("qorvsysdatabase");
const QString kRole = QStringLiteral("qorvdb");

// Typing over what the box held.
void type(QLineEdit* box, const QString& text)
{
    box->clear();
    test::type(box, text);
}

using test::click;

}   // namespace

class TstNewUserRoad : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QPointer<Form_main> main;
    bool postgres = false;

    QString accountSet;   // the name Keepdesk proposed

    // PostgreSQL: true when none of the road's names belongs to something else;
    // what an earlier run left (marked) is removed.
    bool clearServer()
    {
        Connection su = Connection::openPostgres(test::superuserParams());
        const QVariant system = su.scalar(
            QStringLiteral(
                "SELECT COALESCE(shobj_description(oid, 'pg_database'), '') FROM pg_database WHERE datname = ?"),
            {kSystemDatabase});
        const QVariant role = su.scalar(
            QStringLiteral("SELECT COALESCE(shobj_description(oid, 'pg_authid'), '') FROM pg_roles WHERE rolname = ?"),
            {kRole});
        if ((system.isValid() && system.toString() != kMark) || (role.isValid() && role.toString() != kMark))
            return false;
        for (const Row& r : su.query(QStringLiteral("SELECT datname FROM pg_database "
                                                    "WHERE shobj_description(oid, 'pg_database') = ?"),
                                     {kMark}))
            su.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(r.string(0)));
        if (role.isValid())
            su.exec(QStringLiteral("DROP ROLE %1").arg(kRole));
        return true;
    }

    void markServer()
    {
        Connection su = Connection::openPostgres(test::superuserParams());
        for (const QString& db : {kSystemDatabase, accountSet.toLower()})
            if (!db.isEmpty()
                && su.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {db}).isValid())
                su.exec(QStringLiteral("COMMENT ON DATABASE %1 IS '%2'").arg(db, kMark));
        if (su.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {kRole}).isValid())
            su.exec(QStringLiteral("COMMENT ON ROLE %1 IS '%2'").arg(kRole, kMark));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        qputenv("QORV_INSTALL_INI", dir.filePath(QStringLiteral("qorv-install.ini")).toUtf8());
        qputenv("QORV_SETTINGS_DIR", dir.filePath(QStringLiteral("settings")).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        static QMap<QString, QString> secrets;
        setSecretStore({[](const QString& k, const QString& v) {
                            secrets[k] = v;
                            return true;
                        },
                        [](const QString& k) -> std::optional<QString> {
                            if (!secrets.contains(k))
                                return std::nullopt;
                            return secrets.value(k);
                        },
                        [](const QString& k) {
                            secrets.remove(k);
                            return true;
                        }});
        Form_user::setMainWindowFactory([this]() -> QWidget* {
            main = new Form_main;
            return main;
        });

        // The README's keys and nothing else.
        QSettings ini(dir.filePath(QStringLiteral("qorv-install.ini")), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Database"));
        postgres = test::testOnPostgres();
        if (postgres) {
            const PgParams server = test::superuserParams();
            ini.setValue(QStringLiteral("Engine"), QStringLiteral("postgresql"));
            ini.setValue(QStringLiteral("Host"), server.host);
            ini.setValue(QStringLiteral("Port"), server.port);
        } else {
            ini.setValue(QStringLiteral("DataFolder"), dir.filePath(QStringLiteral("data")));
        }
        ini.endGroup();
        ini.sync();
        // Made readable by its owner only, as the README says.
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("qorv-install.ini")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        if (postgres && !clearServer())
            QSKIP("the PostgreSQL server holds an installation without a prefix; the road leaves it alone");
    }

    void cleanupTestCase()
    {
        delete main.data();
        shell::dataEnvi().SystemConnection.close();
        shell::dataEnvi().AccountSetConnection.close();
        closeSystemConnection();
        setServerLogin({});
        if (postgres) {
            markServer();
            clearServer();
        }
    }

    void newAccountSetIsOfferedByTheShell()
    {
        // Keepdesk's first login: the server's own administrator (on PostgreSQL its
        // superuser with the server's password), the empty administrator password.
        // It replaces the published suite password and says so; on PostgreSQL the
        // window has told of that password at its start.
        {
            TestDialogScript script;
            if (postgres)
                script.message(QStringLiteral("仍是公开的默认密码"));
            Form_user login;
            login.cboServer->setEditText(QStringLiteral("127.0.0.1"));
            if (postgres) {
                QCOMPARE(login.txtSqlUser->text(), QStringLiteral("postgres"));   // the README's proposal
                QVERIFY(login.txtSqlPassword->text().isEmpty());
                type(login.txtSqlUser, test::superuserParams().user);
                type(login.txtSqlPassword, test::superuserParams().password);
            } else {
                QCOMPARE(login.txtSqlUser->text(), QStringLiteral("sa"));
                QCOMPARE(login.txtSqlPassword->text(), QStringLiteral("80796"));   // the README's first password
            }
            script.message(QStringLiteral("已为套件数据库登录 QorvDB 生成新密码"));
            click(login.cmdOK);
            QCOMPARE(login.result(), int(QDialog::Accepted));
            QVERIFY(script.finished());
        }
        QVERIFY(!InstallSettings::current().hasDefaultSuitePassword());
        QVERIFY(main);
        if (postgres)
            markServer();
        QCOMPARE(main->List_data()->topLevelItemCount(), 0);

        // "新建": the new account set from the template.
        {
            TestDialogScript script;
            script.form<Frm_Newdatabase>([this](Frm_Newdatabase& f) {
                accountSet = f.Text1[2]->text();   // the proposed name, not to be typed over
                type(f.Text1[0], QStringLiteral("01"));
                type(f.Text1[1], QStringLiteral("一厂"));
                click(f.Cmd_CreatNew);
            });
            main->toolButton(QStringLiteral("New"))->trigger();
            QVERIFY(script.finished());
        }
        if (postgres)
            markServer();

        // The list shows it.
        QCOMPARE(main->List_data()->topLevelItemCount(), 1);
        QVERIFY(main->selectDatabase(accountSet));
        AccountSetEntry entry;
        QVERIFY(main->currentEntry(&entry));
        QCOMPARE(entry.number, QStringLiteral("01"));
        QVERIFY(!entry.enabled);

        // "设置": company and the calendar of this year; then "启用".
        {
            TestDialogScript script;
            script.form<Frm_DateCoInfo>([](Frm_DateCoInfo& f) {
                type(f.companyBox(0), QStringLiteral("某某印刷有限公司"));
                f.yearSpin()->setValue(QDate::currentDate().year());
                f.monthSpin()->setValue(1);
                click(f.okButton());
            });
            main->toolButton(QStringLiteral("Setup"))->trigger();
            script.message(QStringLiteral("你是否要启用此帐套"), kAnswerYes).message(QStringLiteral("帐套启用成功"));
            main->toolButton(QStringLiteral("Start"))->trigger();
            QVERIFY(script.finished());
        }
        QVERIFY(main->currentEntry(&entry));
        QVERIFY(entry.enabled);

        // Deskhall's login window offers the account set and its operators,
        // read with the suite's own login.
        auto* login = new shell::frmLogin;
        login->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<shell::frmLogin> guard(login);
        login->show();
        QTRY_COMPARE(login->ZtCombo->ListCount(), 1);
        QCOMPARE(login->ZtCombo->List(0), QStringLiteral("01-一厂"));
        login->ZtCombo->setListIndex(0);
        QTRY_VERIFY(login->CzyCombo->ListCount() >= 1);
        QVERIFY(login->CzyCombo->List(0).startsWith(QStringLiteral("000-")));
        delete guard.data();

        if (postgres) {
            // The suite's login that did it is no administrator of the server.
            Connection su = Connection::openPostgres(test::superuserParams());
            QVERIFY(!su.scalar(QStringLiteral("SELECT rolsuper OR rolcreatedb OR rolcreaterole FROM pg_roles "
                                              "WHERE rolname = ?"),
                               {kRole})
                         .toBool());
        }
    }
};

QTEST_MAIN(TstNewUserRoad)
#include "tst_new_user_road.moc"
