// The installation README's first start finds, for the roads that begin with Keepdesk's first
// login: a folder of the test's own holding the installation file with README's keys only (the
// engine, and on PostgreSQL the server's host and port; the data folder on SQLite), readable by
// its owner only, the settings and a secret store in memory. On PostgreSQL these roads make the
// installation without a prefix on the test server (the system database, the suite's login
// QorvDB), so no two of them run at once (their tests share a RESOURCE_LOCK, tests/road/
// CMakeLists.txt), and each removes at its start and end what a road made, known by the mark it
// leaves on the server's objects.
//
// The steps README's roads share are its own too: Keepdesk's first login, "设置" and "启用" of
// the selected account set, and Deskhall's login as 000 with "admin"; each counts the clerk's
// steps through the `step` it is given.
//
//   test::FirstStart start;
//   void initTestCase() { QVERIFY(start.prepare()); ... }   // skipped when the server is another's
//   start.keepdeskFirstLogin(step);  ...  start.setUpAndEnable("某某印刷有限公司", day, step);
//   start.deskhallLogin("01-一厂", step);
//   void cleanupTestCase() { ...; start.finish(accountSet); }
#pragma once

#include "common/forms/controls/fcombo.h"
#include "common/forms/controls/ftextbox.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "shell/forms/frm_login.h"
#include "shell/forms/shell_common.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/app/form_user.h"
#include "sysadmin/console/form_main.h"
#include "sysadmin/console/frm_date_co_info.h"
#include "tests/support/test_server.h"
#include "tests/support/typing.h"

#include <QComboBox>
#include <QDate>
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

#include <functional>
#include <optional>

namespace qorv::test {

// Typing over what the box held.
inline void retype(QLineEdit* box, const QString& text)
{
    box->clear();
    type(box, text);
}

class FirstStart
{
public:
    // What the roads make on a PostgreSQL server, and the mark they leave on it.
    static inline const QString kSystemDatabase = QStringLiteral("qorvsysdatabase");
    static inline const QString kRole = QStringLiteral("qorvdb");
    static inline const QString kLookupRole = QStringLiteral("qorvlookup");
    static inline const QString kMark = QStringLiteral("made by a first-start road");

    QTemporaryDir dir;
    bool postgres = false;
    QPointer<keepdesk::Form_main> main;   // Keepdesk's main window, once its login opened it

    // The folder, the installation file and the secret store; on PostgreSQL what an earlier road
    // left is removed. False when the server holds an installation that is no road's.
    bool prepare()
    {
        if (!dir.isValid())
            return false;
        keepdesk::Form_user::setMainWindowFactory([this]() -> QWidget* {
            main = new keepdesk::Form_main;
            return main;
        });
        const QString ini = dir.filePath(QStringLiteral("qorv-install.ini"));
        qputenv("QORV_INSTALL_INI", ini.toUtf8());
        qputenv("QORV_SETTINGS_DIR", dir.filePath(QStringLiteral("settings")).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        static QMap<QString, QString> secrets;
        keepdesk::setSecretStore({[](const QString& k, const QString& v) {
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
        // README's keys and nothing else.
        {
            QSettings settings(ini, QSettings::IniFormat);
            settings.beginGroup(QStringLiteral("Database"));
            postgres = testOnPostgres();
            if (postgres) {
                const PgParams server = superuserParams();
                settings.setValue(QStringLiteral("Engine"), QStringLiteral("postgresql"));
                settings.setValue(QStringLiteral("Host"), server.host);
                settings.setValue(QStringLiteral("Port"), server.port);
            } else {
                settings.setValue(QStringLiteral("DataFolder"), dir.filePath(QStringLiteral("data")));
            }
            settings.endGroup();
            settings.sync();
        }
        // Readable by its owner only, as README says.
        if (!QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
        return !postgres || clearServer();
    }

    // The clerk's steps a road counts: each box typed, key pressed or row chosen counts one.
    using Steps = std::function<void(int)>;

    // Keepdesk's first login as README has it: the server's own administrator as the window
    // proposes it (on PostgreSQL its superuser, whose password is typed), "确定", and the
    // message that the suite's published password was replaced; Keepdesk's main window opens
    // with no account set.
    void keepdeskFirstLogin(const Steps& step)
    {
        TestDialogScript script;
        keepdesk::Form_user login;
        login.cboServer->setEditText(QStringLiteral("127.0.0.1"));
        if (postgres) {
            QCOMPARE(login.txtSqlUser->text(), QStringLiteral("postgres"));   // the README's proposal
            QVERIFY(login.txtSqlPassword->text().isEmpty());
            retype(login.txtSqlUser, superuserParams().user);
            retype(login.txtSqlPassword, superuserParams().password);
        } else {
            QCOMPARE(login.txtSqlUser->text(), QStringLiteral("sa"));
            QCOMPARE(login.txtSqlPassword->text(), QStringLiteral("80796"));   // the README's first password
        }
        // On PostgreSQL the installation file gets the lookup login in place of the suite's.
        script.message(postgres ? QStringLiteral("已建立登录窗口的查询登录 qorvlookup$")
                                : QStringLiteral("已为套件数据库登录 QorvDB 生成新密码"));
        click(login.cmdOK);
        step(2);   // and its message
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QVERIFY(script.finished());
        QVERIFY(main);
        if (postgres)
            markServer(QString());
        QCOMPARE(main->List_data()->topLevelItemCount(), 0);
    }

    // "设置" of the selected account set: the company's name on 单位信息, the start year and
    // "启用月份" of `start` by their arrows, "确定(&O)"; then "启用" with "是" to its question.
    void setUpAndEnable(const QString& company, const QDate& start, const Steps& step)
    {
        TestDialogScript script;
        script.form<keepdesk::Frm_DateCoInfo>([&](keepdesk::Frm_DateCoInfo& f) {
            retype(f.companyBox(0), company);
            while (f.yearSpin()->value() != start.year())
                QTest::keyClick(f.yearSpin(), f.yearSpin()->value() < start.year() ? Qt::Key_Up : Qt::Key_Down);
            // The month the work begins, by its arrow (held, one step).
            while (f.monthSpin()->value() != start.month())
                QTest::keyClick(f.monthSpin(), f.monthSpin()->value() < start.month() ? Qt::Key_Up : Qt::Key_Down);
            click(f.okButton());
            step(4);   // 设置, the company, the month, 确定
        });
        main->toolButton(QStringLiteral("Setup"))->trigger();
        script.message(QStringLiteral("你是否要启用此帐套"), kAnswerYes).message(QStringLiteral("帐套启用成功"));
        main->toolButton(QStringLiteral("Start"))->trigger();
        QVERIFY(script.finished());
        step(4);   // 启用, its two messages, 退出
        keepdesk::AccountSetEntry entry;
        QVERIFY(main->currentEntry(&entry));
        QVERIFY(entry.enabled);
    }

    // Deskhall's login: "测试连接" ("连接测试成功!"), the only account set `listed`, user 000
    // with "admin", "确定(&O)". `beforeOk` sees the filled window.
    void deskhallLogin(const QString& listed, const Steps& step, const std::function<void(QWidget&)>& beforeOk = {})
    {
        shell::frmLogin login(nullptr, true);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        // The window's own connection test at its start lists the account set already;
        // README has the clerk press the test button all the same.
        QTRY_COMPARE(login.ZtCombo->ListCount(), 1);
        QCOMPARE(login.ZtCombo->List(0), listed);
        TestDialogScript script;
        script.message(QStringLiteral("连接测试成功!"));
        click(login.LjqdCommand);
        step(1);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QTRY_VERIFY(login.ZtCombo->ListCount() == 1);
        QTRY_VERIFY(login.CzyCombo->ListCount() >= 1);
        login.CzyCombo->setListIndex(0);
        step(1);
        QVERIFY(login.CzyCombo->Text().startsWith(QStringLiteral("000")));
        // Today, in the year of the calendar's first open period.
        QCOMPARE(login.KjyearCombo->Text(), QString::number(QDate::currentDate().year()));
        login.MmText->textField()->setFocus();
        type(login.MmText->textField(), QStringLiteral("admin"));
        step(1);
        if (beforeOk)
            beforeOk(login);
        click(login.QdCommand);
        step(1);
        QTRY_VERIFY(!login.isVisible());
    }

    // Deskhall's login after `Keepdesk --restore-sample`: the window opens with `listed` chosen,
    // user 000 and the focus in 密码; "admin" and Return log in.
    void deskhallProposedLogin(const QString& listed, const Steps& step)
    {
        shell::frmLogin login(nullptr, true);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        QTRY_COMPARE(login.ZtCombo->Text(), listed);
        QTRY_VERIFY(login.CzyCombo->Text().startsWith(QStringLiteral("000")));
        QCOMPARE(login.KjyearCombo->Text(), QString::number(QDate::currentDate().year()));
        QCOMPARE(login.focusWidget(), static_cast<QWidget*>(login.MmText->textField()));
        type(login.MmText->textField(), QStringLiteral("admin"));
        step(1);
        QTest::keyClick(login.MmText->textField(), Qt::Key_Return);
        step(1);
        QTRY_VERIFY(!login.isVisible());
    }

    // Keepdesk's window and the connections closed and, on PostgreSQL, what the road made removed.
    void finish(const QString& accountSet)
    {
        delete main.data();
        shell::dataEnvi().SystemConnection.close();
        shell::dataEnvi().AccountSetConnection.close();
        keepdesk::closeSystemConnection();
        keepdesk::setServerLogin({});
        if (postgres) {
            markServer(accountSet);
            clearServer();
        }
    }

    // PostgreSQL: true when none of the roads' names belongs to something else; what a road
    // left (marked) is removed.
    bool clearServer()
    {
        Connection su = Connection::openPostgres(superuserParams());
        const QVariant system = su.scalar(
            QStringLiteral(
                "SELECT COALESCE(shobj_description(oid, 'pg_database'), '') FROM pg_database WHERE datname = ?"),
            {kSystemDatabase});
        const QVariant role = su.scalar(
            QStringLiteral("SELECT COALESCE(shobj_description(oid, 'pg_authid'), '') FROM pg_roles WHERE rolname = ?"),
            {kRole});
        if ((system.isValid() && system.toString() != kMark) || (role.isValid() && role.toString() != kMark))
            return false;
        // The logins of the marked account sets' operators, and the lookup login when marked.
        const RecordSet logins =
            su.query(QStringLiteral("SELECT r.rolname FROM pg_roles r WHERE shobj_description(r.oid, 'pg_authid') IN "
                                    "(SELECT 'qorv-operator:' || datname FROM pg_database "
                                    "WHERE shobj_description(oid, 'pg_database') = ?) "
                                    "OR (r.rolname = ? AND shobj_description(r.oid, 'pg_authid') = ?)"),
                     {kMark, kLookupRole, kMark});
        for (const Row& r : su.query(QStringLiteral("SELECT datname FROM pg_database "
                                                    "WHERE shobj_description(oid, 'pg_database') = ?"),
                                     {kMark}))
            su.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(r.string(0)));
        for (const Row& r : logins)
            su.exec(su.scalar(QStringLiteral("SELECT format('DROP ROLE %I', ?::text)"), {r.string(0)}).toString());
        if (role.isValid())
            su.exec(QStringLiteral("DROP ROLE %1").arg(kRole));
        return true;
    }

    // Marks the system database, the account set (its database name) and the suite's login as
    // the road's, so that a road after it may remove them.
    void markServer(const QString& accountSet)
    {
        Connection su = Connection::openPostgres(superuserParams());
        for (const QString& db : {kSystemDatabase, accountSet.toLower()})
            if (!db.isEmpty()
                && su.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {db}).isValid())
                su.exec(QStringLiteral("COMMENT ON DATABASE %1 IS '%2'").arg(db, kMark));
        for (const QString& login : {kRole, kLookupRole})
            if (su.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {login}).isValid())
                su.exec(QStringLiteral("COMMENT ON ROLE %1 IS '%2'").arg(login, kMark));
    }
};

}   // namespace qorv::test
