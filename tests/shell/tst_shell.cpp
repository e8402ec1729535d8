// The shell on a fresh installation: login window, login values, main window
// with its section trees and library launching, the shell's rights check,
// password change, company information and the display option.

#include "common/forms/controls/fcombo.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/controls/xt_calendar.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/rights/rights_store.h"
#include "database/account/account_template.h"
#include "database/server/login_lists.h"
#include "database/account/operator_roles.h"
#include "database/system/system_database.h"
#include "platform/compat/password_code.h"
#include "platform/db/held_login.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/security/password_hash.h"
#include "platform/settings/settings.h"
#include "shell/forms/frm_kjqj.h"
#include "shell/forms/frm_login.h"
#include "shell/forms/frm_main.h"
#include "shell/forms/frm_reg.h"
#include "shell/forms/program_starter.h"
#include "shell/forms/shell_common.h"
#include "shell/forms/xt_edit_password.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/app/suite_password.h"
#include "platform/security/random_secret.h"
#include "platform/db/schema.h"
#include "platform/host/host.h"
#include "tests/support/older_lookup_login.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/older_account_set.h"
#include "tests/support/library_fixture.h"
#include "tests/support/silent_port.h"
#include "tests/support/worker_main.h"
#include "shell/data/shell_sections.h"

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

using namespace qorv;
using namespace qorv::shell;

namespace {

const QString kApp = QStringLiteral("qorvERP");
const QString kSection = QStringLiteral("qorvERPR8");

QString stored(const QString& key) { return readSetting(kApp, kSection, key, QStringLiteral("<none>")); }

// "--admin <database> <change>": the administrator's workstation changes operator 003 or his
// role 010: "grant" gives the role Kf_Test, "revoke" takes every right off it, "role" puts the
// operator into role 000, "password" gives him the password n3.
int adminWorker(const QStringList& args)
{
    Connection c = test::openSuiteConnection(args.at(0));
    const QString change = args.at(1);
    if (change == QLatin1String("grant"))
        rights::saveRoleRights(c, QStringLiteral("010"), {QStringLiteral("Kf_Test")}, std::nullopt);
    else if (change == QLatin1String("revoke"))
        rights::saveRoleRights(c, QStringLiteral("010"), {}, std::nullopt);
    else if (change == QLatin1String("role") || change == QLatin1String("password"))
        return rights::modifyOperator(
                   c, QStringLiteral("003"), QStringLiteral("王五"),
                   change == QLatin1String("password") ? std::optional<QString>(QStringLiteral("n3")) : std::nullopt,
                   change == QLatin1String("role") ? QStringLiteral("000") : QStringLiteral("010"), QString())
                == rights::Saved::Ok
            ? 0
            : 2;
    else
        return 3;
    return 0;
}

bool focusWithin(QWidget* w)
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

QByteArray pngBytes(QColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

frmMain* openMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<frmMain*>(w); m && m->isVisible())
            return m;
    }
    return nullptr;
}

}   // namespace

class TstShell : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::Installation> inst;
    QString db;
    QStringList started;
    int year = QDate::currentDate().year();

    Connection account() { return inst->openAsSuite(db); }
    Connection system() { return inst->openAsSuite(test::Installation::systemDatabaseName()); }

    // The workstation's own lookup login of a rewritten installation file, as Keepdesk's
    // administrator login leaves it for the account set.
    void useLookupLogin()
    {
        const QString own = QStringLiteral("qorvlookup$shell0000000");
        {
            Connection sys = inst->openAsAdmin(test::Installation::systemDatabaseName());
            server::keepOwnLookupLogin(sys, own, QStringLiteral("lookup-pw"), QStringLiteral("shell-wks"));
            Connection admin = inst->openAsAdmin(db);
            server::grantAccountSetLists(admin);
        }
        QVERIFY(InstallSettings::writeLookupLogin(inst->settingsFile(), own, QStringLiteral("lookup-pw")));
    }

    // The login window after its first server test has filled the lists.
    frmLogin* shownLogin()
    {
        auto* login = new frmLogin;
        login->setAttribute(Qt::WA_DeleteOnClose);
        login->show();
        if (!QTest::qWaitForWindowActive(login))
            login->activateWindow();
        return login;
    }

    // The manager logs in through the login window (the 5th of March) and
    // the main window the login leads to opens and closes.
    void logInAsManager() { logInAs(QStringLiteral("000-管理员"), QStringLiteral("admin")); }

    // An operator ("003-王五") logs in through the login window with `password`; a refused
    // password is told ("用户密码错误!") and `refused` is then expected.
    void logInAs(const QString& operatorEntry, const QString& password, bool refused = false)
    {
        QPointer<frmLogin> login = shownLogin();
        QTRY_COMPARE(login->CzyCombo->ListCount(), 3);
        login->CzyCombo->setText(operatorEntry);
        login->CzrqText->setText(QStringLiteral("%1-3-5").arg(year));
        login->MmText->setText(password);
        if (refused) {
            TestDialogScript script;
            script.message(QStringLiteral("用户密码错误!"));
            QVERIFY(!login->CheckLogin());
            QVERIFY(script.finished());
            delete login.data();
            return;
        }
        QTest::mouseClick(login->QdCommand, Qt::LeftButton);
        QTRY_VERIFY(login.isNull());
        delete openMainWindow();
    }

    // Logged in as the template's operator, as the login window leaves it.
    void storeLogin(const QString& operatorCode = QStringLiteral("000"))
    {
        LoginValues v;
        v.Xtsjljc = inst->connectionText(db);
        v.Xt_RoleCode = QStringLiteral("000");
        v.Xtczy = QStringLiteral("系统管理员.管理员");
        v.Xtczybm = operatorCode;
        v.Xtztbm = QStringLiteral("001");
        v.Xtdwm = QStringLiteral("测试公司");
        v.Xtrq = QStringLiteral("%1-03-15").arg(year);
        v.XtYear = QString::number(year);
        v.ServerName = inst->server();
        v.login_mode = QStringLiteral("0");
        Connection c = account();
        QVERIFY(test::storeLoginValues(c, v));
    }

private slots:
    // One installation serves every function: built once, then rewound to
    // this state before each.
    void initTestCase()
    {
        inst = std::make_unique<test::Installation>();
        inst->createSystemDatabase([](Connection& c) { createSystemDatabaseSchema(c); });
        db = inst->createAccountSet(QStringLiteral("DBSHELL"), [this](Connection& c) {
            // A calendar of this year, a second operator still holding the older
            // digest, a role without rights and a function of the tests' library.
            for (int p = 1; p <= 12; ++p) {
                const QDate start(year, p, 1);
                c.exec(QStringLiteral("INSERT INTO Gy_kjrlb (KjYear, Period, qsrq, zzrq) VALUES (?, ?, ?, ?)"),
                       {year, p, start, start.addMonths(1).addDays(-1)});
            }
            c.exec(QStringLiteral("INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode) VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("002"), QStringLiteral("李四"), *PasswordCode(QStringLiteral("abc")),
                    QStringLiteral("000")});
            test::Installation::addRole(c, QStringLiteral("010"), QStringLiteral("仓管"));
            test::Installation::addOperator(c, QStringLiteral("003"), QStringLiteral("王五"), QStringLiteral("w5"),
                                            QStringLiteral("010"));
            c.exec(QStringLiteral("INSERT INTO Xt_xtgnb (gnbm, sjgnbm, gnmc, gnsy, gnms, mjbz, MenuList) VALUES (?, ?, "
                                  "?, ?, ?, ?, ?)"),
                   {QStringLiteral("1299"), QStringLiteral("12"), QStringLiteral("测试功能"),
                    QStringLiteral("  Kf_Test "), QStringLiteral("测试功能"), 1, 1});
            c.exec(QStringLiteral("INSERT INTO Xt_xtgnb (gnbm, sjgnbm, gnmc, gnsy, gnms, mjbz, MenuList) VALUES (?, ?, "
                                  "?, ?, ?, ?, ?)"),
                   {QStringLiteral("1298"), QStringLiteral("12"), QStringLiteral("隐藏功能"),
                    QStringLiteral("Kf_Hidden"), QStringLiteral("隐藏功能"), 1, 0});
        });
        Connection sys = system();
        sys.exec(
            QStringLiteral("INSERT INTO KeepSystem_DataBases (DataBasesName, Number, CountingRoomName, YNuse, CoName) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {db, QStringLiteral("001"), QStringLiteral("测试公司 "), QStringLiteral("1"), QStringLiteral("测试公司")});
        sys.exec(QStringLiteral("INSERT INTO KeepSystem_DataBases (DataBasesName, Number, CountingRoomName, YNuse) "
                                "VALUES (?, ?, ?, ?)"),
                 {QStringLiteral("DBOFF"), QStringLiteral("002"), QStringLiteral("未启用"), QStringLiteral("0")});
        sys.close();
        inst->keep();
    }

    void cleanupTestCase() { inst.reset(); }

    void init()
    {
        inst->rewind();
        started.clear();
        setProgramStarter([this](const QString& name) {
            started.append(name);
            return name == QLatin1String("Keepdesk.exe");
        });
        registerSectionClass(kStockvaleClassId, QStringLiteral("ShellTestSection"));
        registerSectionClass(kGatevaleClassId, QStringLiteral("QorvNotBuiltYet"));
    }

    void cleanup()
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<frmMain*>(w) || qobject_cast<frmLogin*>(w))
                windows.append(w);
        }
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        dataEnvi().SystemConnection.close();
        dataEnvi().AccountSetConnection.close();
        loginContext() = shell::LoginContext();
        dropHeldLogin();
        setProgramStarter({});
        qunsetenv("QORV_SHELL_SECTION_FAIL");
    }

    // The server test: a blank or wrong server is refused (and Keepdesk is
    // started at the test button), a good one lists the enabled account sets.
    void serverTest()
    {
        TestDialogScript script;
        QPointer<frmLogin> login = shownLogin();
        QTRY_COMPARE(login->ZtCombo->ListCount(), 1);
        QCOMPARE(login->ZtCombo->List(0), QStringLiteral("001-测试公司"));
        QCOMPARE(login->ServerText->Text(), QStringLiteral("127.0.0.1"));

        login->ServerText->setText(QStringLiteral("  "));
        script.message(QStringLiteral("数据服务器名不能为空!"));
        QTest::mouseClick(login->LjqdCommand, Qt::LeftButton);
        QVERIFY(focusWithin(login->ServerText));

        login->ServerText->setText(QStringLiteral("192.0.2.1"));
        script.message(QStringLiteral(
            "数据服务器连接测试失败!\r\n\r\n原因①:您第一次使用请先创建帐套!\r\n\r\n原因②:连接的数据服务器不正确!"));
        QTest::mouseClick(login->LjqdCommand, Qt::LeftButton);
        QCOMPARE(started, QStringList({QStringLiteral("Keepdesk.exe"), QStringLiteral("Keepdesk.exe")}));
        QCOMPARE(login->ZtCombo->ListCount(), 1);

        login->ServerText->setText(inst->server());
        script.message(QStringLiteral("连接测试成功!"));
        QTest::mouseClick(login->LjqdCommand, Qt::LeftButton);
        QCOMPARE(login->ZtCombo->Text(), QStringLiteral("001-测试公司"));
        QCOMPARE(login->CzyCombo->ListCount(), 3);

        QTest::mouseClick(login->jcbutton1, Qt::LeftButton);
        QCOMPARE(started.size(), 3);
        QVERIFY(script.finished());
    }

    // Another operator logs in by the keys alone: Shift+Tab from the password box to the user
    // list, End chooses its last operator, Tab back, his password, Enter.
    void operatorChosenByKeys()
    {
        storeLogin();
        QPointer<frmLogin> login = shownLogin();
        QTRY_COMPARE(login->CzyCombo->ListCount(), 3);
        QTRY_VERIFY(focusWithin(login->MmText));
        QCOMPARE(login->CzyCombo->Text(), QStringLiteral("000-管理员"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(focusWithin(login->CzyCombo));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(login->CzyCombo->Text(), QStringLiteral("003-王五"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(focusWithin(login->MmText));
        QTest::keyClicks(QApplication::focusWidget(), "w5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(login.isNull());
        QCOMPARE(loginContext().OperatorCode, QStringLiteral("003"));
        delete openMainWindow();
    }

    // Choosing an account set lists its operators and years; the stored
    // operator and year are preselected only for the set of the last login.
    void accountSetChoiceFillsOperatorsAndYears()
    {
        Connection c = account();
        c.exec(QStringLiteral("INSERT INTO Gy_kjrlb (KjYear, Period, qsrq, zzrq, cwzzjzbz) VALUES (?, 1, ?, ?, 1)"),
               {year - 1, QDate(year - 1, 1, 1), QDate(year - 1, 12, 31)});
        storeLogin(QStringLiteral("002"));
        writeSetting(kApp, kSection, QStringLiteral("XtYear"), QString::number(year - 1));

        QPointer<frmLogin> login = shownLogin();
        QTRY_COMPARE(login->CzyCombo->ListCount(), 3);
        QCOMPARE(login->CzyCombo->List(0), QStringLiteral("000-管理员"));
        QCOMPARE(login->CzyCombo->Text(), QStringLiteral("002-李四"));
        QCOMPARE(login->KjyearCombo->ListCount(), 2);
        QCOMPARE(login->KjyearCombo->Text(), QString::number(year - 1));
        QCOMPARE(login->CzrqText->Text(), c.serverNow().date().toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(focusWithin(login->MmText));

        // The date box takes digits and "-" only; F2 picks a day from the calendar.
        login->CzrqText->setText(QString());
        QTest::keyClicks(login->CzrqText->textField(), QStringLiteral("2026.a-0x3"));
        QCOMPARE(login->CzrqText->Text(), QStringLiteral("2026-03"));
        {
            TestDialogScript script;
            script.form<XT_calendar>([this](XT_calendar& c) {
                c.MonthView1()->setSelectedDate(QDate(year, 2, 3));
                QTest::mouseClick(c.QdCommand(), Qt::LeftButton);
            });
            QTest::keyClick(login->CzrqText->textField(), Qt::Key_F2);
            QTRY_COMPARE(login->CzrqText->Text(), QDate(year, 2, 3).toString(QStringLiteral("yyyy-MM-dd")));
        }

        // Another last set: first operator, first year with an open ledger period.
        writeSetting(kApp, kSection, QStringLiteral("Xtztbm"), QStringLiteral("009"));
        login->LoadSavedLogin();
        login->ZtCombo->setListIndex(0);
        QCOMPARE(login->CzyCombo->Text(), QStringLiteral("000-管理员"));
        QCOMPARE(login->KjyearCombo->Text(), QString::number(year));
    }

    void checkLoginRefusals_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("operatorEntry");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString d = QStringLiteral("%1-3-5").arg(year);
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QTest::newRow("no account set") << "" << d << "000-管理员"
                                        << "admin"
                                        << "帐套不能为空,请创建帐套!"
                                        << "ZtCombo";
        QTest::newRow("no date") << "001-测试公司" << QStringLiteral("%1-13-40").arg(year) << "000-管理员"
                                 << "admin" << QStringLiteral("日期格式不正确!(格式:") + today + ")"
                                 << "CzrqText";
        QTest::newRow("other year") << "001-测试公司"
                                    << "1999-03-05"
                                    << "000-管理员"
                                    << "admin"
                                    << "操作日期与会计年度不一致!"
                                    << "CzrqText";
        QTest::newRow("no operator") << "001-测试公司" << d << " "
                                     << "admin"
                                     << "用户名不能为空!"
                                     << "CzyCombo";
        QTest::newRow("unknown operator") << "001-测试公司" << d << "777-无名"
                                          << "admin"
                                          << "此用户不存在!"
                                          << "CzyCombo";
        QTest::newRow("wrong password") << "001-测试公司" << d << "000-管理员"
                                        << "Admin"
                                        << "用户密码错误!"
                                        << "MmText";
        QTest::newRow("password not trimmed") << "001-测试公司" << d << "000-管理员"
                                              << " admin"
                                              << "用户密码错误!"
                                              << "MmText";
        QTest::newRow("old digest, wrong") << "001-测试公司" << d << "002-李四"
                                           << "abd"
                                           << "用户密码错误!"
                                           << "MmText";
        // Too long for the older digest's arithmetic: refused, not a crash.
        QTest::newRow("old digest, overlong")
            << "001-测试公司" << d << "002-李四" << QString(80, QLatin1Char('a')) << "用户密码错误!"
            << "MmText";
    }

    void checkLoginRefusals()
    {
        QFETCH(QString, account);
        QFETCH(QString, date);
        QFETCH(QString, operatorEntry);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QPointer<frmLogin> login = shownLogin();
        QTRY_COMPARE(login->CzyCombo->ListCount(), 3);
        login->ZtCombo->setText(account);
        login->CzrqText->setText(date);
        login->CzyCombo->setText(operatorEntry);
        login->MmText->setText(password);
        TestDialogScript script;
        script.message(message);
        QVERIFY(!login->CheckLogin());
        QVERIFY(script.finished());
        QVERIFY2(focusWithin(login->findChild<QWidget*>(focus)), qPrintable(focus));
        if (focus != QLatin1String("CzrqText") && !account.isEmpty())
            QCOMPARE(login->CzrqText->Text(), QStringLiteral("%1-03-05").arg(year));
        QCOMPARE(stored(QStringLiteral("Xtsjljc")), QStringLiteral("<none>"));
    }

    // A good login writes the ten values in their order and opens the main window.
    void goodLoginWritesSettingsAndOpensMain()
    {
        writeSetting(kApp, kSection, QStringLiteral("login_mode"), QStringLiteral("20"));
        QPointer<frmLogin> login = shownLogin();
        QTRY_COMPARE(login->CzyCombo->ListCount(), 3);
        login->CzrqText->setText(QStringLiteral("%1-3-5").arg(year));
        login->MmText->setText(QStringLiteral("admin"));
        QTest::keyClick(login->MmText->textField(), Qt::Key_Return);
        QTRY_VERIFY(login.isNull());

        const QStringList keys = {"Xtsjljc", "Xt_RoleCode", "Xtczy",  "Xtczybm",    "Xtztbm",
                                  "Xtdwm",   "Xtrq",        "XtYear", "ServerName", "login_mode"};
        const QStringList values = {inst->connectionText(db),
                                    "000",
                                    "系统管理员.管理员",
                                    "000",
                                    "001",
                                    "测试公司",
                                    QStringLiteral("%1-03-05").arg(year),
                                    QString::number(year),
                                    inst->server(),
                                    "10"};
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(stored(keys[i]), values[i]);
        // The eleventh value is the token of the session row the login wrote:
        // stored there only as its digest, with the operator and role read
        // from the operator's rows.
        const QString token = stored(QStringLiteral("XtSession"));
        QCOMPARE(token.size(), 64);
        const RecordSet session = account().query(
            QStringLiteral("SELECT czybm, RoleCode, Xtczy, HostName FROM Xt_LoginSession WHERE TokenHash = ?"),
            {secretDigest(token)});
        QCOMPARE(session.count(), 1);
        QCOMPARE(session.first().string("czybm"), QStringLiteral("000"));
        QCOMPARE(session.first().string("RoleCode"), QStringLiteral("000"));
        QCOMPARE(session.first().string("Xtczy"), QStringLiteral("系统管理员.管理员"));
        QCOMPARE(session.first().string("HostName"), localHostName());

        frmMain* main = openMainWindow();
        QVERIFY(main);
        QCOMPARE(main->panelText("zt"), QStringLiteral("帐套: 测试公司"));
        QCOMPARE(main->panelText("czy"), QStringLiteral("操作员: 管理员"));
        QCOMPARE(main->panelText("rq"), QStringLiteral("操作日期:%1-03-05").arg(year));
        QCOMPARE(main->panelText("rjbb"), QStringLiteral("【Pramblet】"));
        QCOMPARE(loginContext().Period, qint16(3));
        QCOMPARE(main->Label2->text(), QStringLiteral("印 刷 管 理 系 统"));
    }

    // A password checked against the older digest is stored as a salted hash
    // from then on, and the hash logs in the next time.
    void oldDigestBecomesHash()
    {
        for (int round = 0; round < 2; ++round) {
            QPointer<frmLogin> login = shownLogin();
            QTRY_COMPARE(login->CzyCombo->ListCount(), 3);
            login->CzyCombo->setText(QStringLiteral("李四"));
            login->MmText->setText(QStringLiteral("abc"));
            QTest::mouseClick(login->QdCommand, Qt::LeftButton);
            QTRY_VERIFY(login.isNull());
            const QString czmm = account().scalar("SELECT czmm FROM Gy_Czygl WHERE czybm = '002'").toString();
            QVERIFY(isPasswordHash(czmm));
            QVERIFY(verifyPassword(czmm, QStringLiteral("abc")));
            QCOMPARE(stored("Xtczybm"), QStringLiteral("002"));
            delete openMainWindow();
            removeSetting(kApp, kSection, QStringLiteral("Xtczybm"));
        }
    }

    // An account set that fails to open at OK, or a database error there,
    // writes no login values and opens no main window.
    void failuresAtOkWriteNothing()
    {
        QPointer<frmLogin> login = shownLogin();
        QTRY_COMPARE(login->CzyCombo->ListCount(), 3);
        login->MmText->setText(QStringLiteral("admin"));
        system().exec(QStringLiteral("UPDATE KeepSystem_DataBases SET DataBasesName = 'DBGONE' WHERE Number = '001'"));
        // The window still holds the database chosen before; it goes when the set is looked up again.
        {
            TestDialogScript script;
            script.message(QStringLiteral("系统帐套连接失败!"));
            login->ZtCombo->setListIndex(0);
            QVERIFY(script.finished());
        }
        {
            TestDialogScript script;
            script.message(QStringLiteral("系统帐套连接失败!"));
            QTest::mouseClick(login->QdCommand, Qt::LeftButton);
        }
        QVERIFY(!login.isNull() && login->isVisible());
        QVERIFY(!openMainWindow());
        QCOMPARE(stored("Xtsjljc"), QStringLiteral("<none>"));

        system().exec(QStringLiteral("UPDATE KeepSystem_DataBases SET DataBasesName = ? WHERE Number = '001'"), {db});
        dataEnvi().AccountSetConnection.close();
        {
            TestDialogScript script;
            script.message(QString());   // the database's own error text
            QTest::mouseClick(login->QdCommand, Qt::LeftButton);
        }
        QVERIFY(!login.isNull() && login->isVisible());
        QVERIFY(!openMainWindow());
        QCOMPARE(stored("Xtsjljc"), QStringLiteral("<none>"));
    }

    // The server test paints its wait text before the connection attempt and
    // paints it away again before the login goes on, so neither the work after
    // the test nor a refusal's message box stands over "正在连接".
    void waitTextPaintedAway()
    {
        QPointer<frmLogin> login = shownLogin();
        QTRY_COMPARE(login->CzyCombo->ListCount(), 3);
        QVERIFY(QTest::qWaitForWindowExposed(login));
        auto onScreen = [&login] {
            const QRect r(login->DdtsLabel->mapToGlobal(QPoint(0, 0)), login->DdtsLabel->size());
            return login->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
        };
        QTest::qWait(50);
        const QImage blank = onScreen();
        QVERIFY(!blank.isNull());
        // The screen is read from what was painted, not from the label's text.
        login->DdtsLabel->setText(QStringLiteral("系统正在连接数据服务器,请稍等..."));
        login->DdtsLabel->repaint();
        QVERIFY(onScreen() != blank);
        login->DdtsLabel->clear();
        QTest::qWait(50);
        QCOMPARE(onScreen(), blank);

        QVERIFY(login->TestServer());
        QCOMPARE(onScreen(), blank);

        login->CzrqText->setText(QStringLiteral("%1-3-5").arg(year));
        login->MmText->setText(QStringLiteral("wrong"));
        TestDialogScript script;
        script.message(QStringLiteral("用户密码错误!"));
        login->QdCommand_Click();
        QVERIFY(script.finished());
        QVERIFY(login->DdtsLabel->text().isEmpty());
        QCOMPARE(onScreen(), blank);
    }

    // A server that takes no connection: the wait text stays on screen while
    // it is waited for (the window keeps painting), and the refusal names the
    // server and its port after the usual reasons.
    void serverNotAnswering()
    {
        QPointer<frmLogin> login = shownLogin();
        QTRY_COMPARE(login->ZtCombo->ListCount(), 1);
        QVERIFY(QTest::qWaitForWindowExposed(login));
        test::SilentPort silent;
        InstallSettings settings = InstallSettings::current();
        settings.engine = Engine::PostgreSql;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = silent.port();
        settings.connectTimeout = 1;
        QVERIFY(settings.write());
        auto onScreen = [&login] {
            const QRect r(login->DdtsLabel->mapToGlobal(QPoint(0, 0)), login->DdtsLabel->size());
            return login->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
        };
        QTest::qWait(50);
        const QImage blank = onScreen();
        QImage during;
        QTimer::singleShot(400, login, [&] { during = onScreen(); });
        TestDialogScript script;
        script.message(QStringLiteral("数据服务器连接测试失败!"));
        QVERIFY(!login->TestServer());
        QVERIFY2(!during.isNull(), "nothing ran while the server was waited for");
        QVERIFY(during != blank);
        QCOMPARE(script.messages(),
                 QStringList {
                     QStringLiteral("数据服务器连接测试失败!\r\n\r\n原因①:您第一次使用请先创建帐套!\r\n\r\n"
                                    "原因②:连接的数据服务器不正确!\r\n\r\n数据服务器 127.0.0.1 的端口 %1 没有应答。")
                         .arg(silent.port())});
        QCOMPARE(onScreen(), blank);
    }

    void cancelAndLoginMode()
    {
        writeSetting(kApp, kSection, QStringLiteral("login_mode"), QStringLiteral("10"));
        QPointer<frmLogin> login = shownLogin();
        QTRY_COMPARE(login->CzyCombo->ListCount(), 3);
        QTest::mouseClick(login->QxCommand, Qt::LeftButton);
        QTRY_VERIFY(login.isNull());
        QCOMPARE(stored("login_mode"), QStringLiteral("20"));
        QCOMPARE(stored("Xtsjljc"), QStringLiteral("<none>"));
    }

    // The main window: seven sections, the tree of the chosen one from
    // Xt_xtgnb (menu rows only), the library created afresh at each opening
    // with the trimmed key, and clear messages for libraries that fail.
    void mainWindowTreesAndLaunching()
    {
        storeLogin();
        frmMain main;
        QVERIFY(main.Form_Load());
        QStringList captions;
        for (QLabel* l : main.Labgnbq)
            captions << l->text();
        QCOMPARE(captions,
                 QStringList({"公共资料", "业务管理", "生产管理", "采购管理", "仓库管理", "财务管理", "系统管理"}));

        // Nothing chosen: opening does nothing.
        main.openSelectedFunction();
        QVERIFY(!main.sectionInstance(4));

        main.chooseSection(4);
        QCOMPARE(main.currentSectionCode(), QStringLiteral("12"));
        QCOMPARE(main.tvTreeView->topLevelItemCount(), 1);
        QTreeWidgetItem* root = main.tvTreeView->topLevelItem(0);
        QCOMPARE(root->data(0, Qt::UserRole).toString(), QStringLiteral("T12"));
        QCOMPARE(root->data(0, Qt::UserRole + 1).toString(), QStringLiteral("xttb"));
        QVERIFY(root->isExpanded());
        int nodes = 0;
        QTreeWidgetItem* leaf = nullptr;
        for (QTreeWidgetItemIterator it(main.tvTreeView); *it; ++it) {
            ++nodes;
            QVERIFY((*it)->text(0) != QStringLiteral("隐藏功能"));
            if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String("T1299"))
                leaf = *it;
        }
        const int menuRows =
            account().scalar("SELECT COUNT(*) FROM Xt_xtgnb WHERE gnbm LIKE '12%' AND MenuList = 1").toInt();
        QCOMPARE(nodes, menuRows);
        QVERIFY(leaf);
        QCOMPARE(leaf->data(0, Qt::UserRole + 1).toString(), QStringLiteral("gnqx"));

        // Each opening creates a new instance and hands it the trimmed key.
        main.tvTreeView->setCurrentItem(leaf);
        TestDialogScript script;
        script.message(QStringLiteral("Zxxymk Kf_Test #"));
        main.openSelectedFunction();
        SectionLibrary* first = main.sectionInstance(4);
        QVERIFY(first);
        script.message(QStringLiteral("Zxxymk Kf_Test #"));
        QTest::keyClick(main.tvTreeView, Qt::Key_Return);
        QVERIFY(script.finished());
        QVERIFY(main.sectionInstance(4) != first);
        const QStringList shown = script.messages();
        QVERIFY(shown[0].section('#', 1).section(' ', 0, 0).toInt()
                < shown[1].section('#', 1).section(' ', 0, 0).toInt());
        QVERIFY(shown[1].endsWith(QStringLiteral(" 000")));

        // A group opens nothing but still renews the instance.
        main.tvTreeView->setCurrentItem(root);
        SectionLibrary* before = main.sectionInstance(4);
        main.openSelectedFunction();
        QVERIFY(main.sectionInstance(4) != before);

        // A library that fails to start, and one not built yet: a message, the shell goes on.
        qputenv("QORV_SHELL_SECTION_FAIL", "数据库打不开");
        main.tvTreeView->setCurrentItem(leaf);
        script.message(QStringLiteral("仓库管理的功能模块ShellTestSection启动失败:数据库打不开"));
        main.openSelectedFunction();
        qunsetenv("QORV_SHELL_SECTION_FAIL");
        main.chooseSection(6);
        QVERIFY(main.tvTreeView->topLevelItemCount() == 1);
        main.tvTreeView->setCurrentItem(main.tvTreeView->topLevelItem(0));
        script.message(QStringLiteral("系统管理的功能模块QorvNotBuiltYet尚未安装,不能打开此功能!"));
        main.openSelectedFunction();
        QVERIFY(script.finished());
        QVERIFY(main.isEnabled());
    }

    // The tree the main window shows is the shell's data (sectionFunctionTree()), the tree the
    // walks of every function take: in every section the same rows, each once, and the same
    // leaves; a row whose parent is missing is in neither; a row's key is functionKeyOf()'s,
    // trimmed.
    void mainWindowShowsTheSectionTree()
    {
        Connection c = account();
        c.exec(
            QStringLiteral(
                "INSERT INTO Xt_xtgnb (gnbm, sjgnbm, gnmc, gnsy, gnms, mjbz, MenuList) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("129701"), QStringLiteral("1296"), QStringLiteral("无上级"), QStringLiteral("Kf_Orphan"),
             QStringLiteral("无上级"), 1, 1});
        const auto removed = qScopeGuard([&] { c.exec(QStringLiteral("DELETE FROM Xt_xtgnb WHERE gnbm = '129701'")); });
        storeLogin();
        frmMain main;
        QVERIFY(main.Form_Load());
        for (int i = 0; i < int(shellSections().size()); ++i) {
            const SectionEntry& s = shellSections()[size_t(i)];
            main.chooseSection(i);
            QMap<QString, bool> shown;   // key -> without rows below it
            for (QTreeWidgetItemIterator it(main.tvTreeView); *it; ++it)
                shown.insert((*it)->data(0, Qt::UserRole).toString(), (*it)->childCount() == 0);
            QMap<QString, bool> data;
            for (const FunctionNode& n : sectionFunctionTree(c, s.code)) {
                QVERIFY2(!data.contains(QStringLiteral("T") + n.code), qPrintable(n.code));
                data.insert(QStringLiteral("T") + n.code, n.leaf);
            }
            QVERIFY2(!data.isEmpty(), qPrintable(s.caption));
            QCOMPARE(shown, data);
        }
        const QVector<FunctionNode> stock = sectionFunctionTree(c, QStringLiteral("12"));
        QCOMPARE(stock.first().code, QStringLiteral("12"));
        QVERIFY(std::none_of(stock.begin(), stock.end(),
                             [](const FunctionNode& n) { return n.code == QLatin1String("129701"); }));
        QCOMPARE(functionKeyOf(c, QStringLiteral("1299")).value_or(QStringLiteral("<none>")),
                 QStringLiteral("Kf_Test"));
        QVERIFY(!functionKeyOf(c, QStringLiteral("1290")));
    }

    // A new login from the main window: the login window runs modally, then
    // the main window reads the values back and refreshes its title area.
    void reloginReloadsValues()
    {
        storeLogin();
        frmMain main;
        QVERIFY(main.Form_Load());
        QCOMPARE(main.panelText("czy"), QStringLiteral("操作员: 管理员"));
        account().exec("INSERT INTO GY_CompanyInfo (CoName, dwxtxs) VALUES ('新公司', '新系统')");
        TestDialogScript script;
        script.form<frmLogin>([](frmLogin& login) {
            QTRY_COMPARE(login.CzyCombo->ListCount(), 3);
            login.CzyCombo->setText(QStringLiteral("002-李四"));
            login.MmText->setText(QStringLiteral("abc"));
            QTest::mouseClick(login.QdCommand, Qt::LeftButton);
        });
        main.mnuRelogin_Click();
        QVERIFY(script.finished());
        QCOMPARE(main.panelText("czy"), QStringLiteral("操作员: 李四"));
        QCOMPARE(loginContext().OperatorCode, QStringLiteral("002"));
        QTRY_COMPARE(main.Label2->text(), QStringLiteral("新系统"));
        QVERIFY(!openMainWindow() || openMainWindow() == &main);

        // The next opening creates the library afresh, on the new login.
        main.chooseSection(4);
        QTreeWidgetItemIterator it(main.tvTreeView);
        while (*it && (*it)->data(0, Qt::UserRole).toString() != QLatin1String("T1299"))
            ++it;
        QVERIFY(*it);
        main.tvTreeView->setCurrentItem(*it);
        script.message(QStringLiteral(" 002"));
        main.openSelectedFunction();
        QVERIFY(script.finished());
    }

    void toolsAndExit()
    {
        storeLogin();
        frmMain main;
        QVERIFY(main.Form_Load());
        TestDialogScript script;
        script.message(QStringLiteral("文件Toolvane.exe不存在或该文件名被更改!"))
            .message(QStringLiteral("文件Sheetwright.exe不存在或该文件名被更改!"))
            .message(QStringLiteral("文件Datewell.exe不存在或该文件名被更改!"));
        main.startTool(QStringLiteral("Toolvane.exe"));
        main.startTool(QStringLiteral("Sheetwright.exe"));
        main.startTool(QStringLiteral("Datewell.exe"));
        QCOMPARE(started.size(), 3);
        main.show();
        script.message(QStringLiteral("请确认是否退出系统？"), kAnswerCancel);
        QVERIFY(!main.close());
        script.message(QStringLiteral("请确认是否退出系统？"), kAnswerOk);
        QVERIFY(main.close());
    }

    // Another workstation changes the operator of an open session, or his role's rights: the
    // rights reach the open library at its next check, the role stays the login's until he
    // logs in again, a new password leaves the open login as it is.
    void changedByAnotherWorkstation_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("heldBefore");   // role 010 holds Kf_Test before the change
        QTest::addColumn<bool>("held");         // the open library's check of Kf_Test afterwards
        QTest::newRow("right granted") << "grant" << false << true;
        QTest::newRow("right revoked") << "revoke" << true << false;
        QTest::newRow("another role") << "role" << true << true;
        QTest::newRow("another password") << "password" << true << true;
    }
    void changedByAnotherWorkstation()
    {
        QFETCH(QString, change);
        QFETCH(bool, heldBefore);
        QFETCH(bool, held);
        Connection acc = account();
        rights::saveRoleRights(acc, QStringLiteral("010"),
                               heldBefore ? QStringList {QStringLiteral("Kf_Test")} : QStringList {}, std::nullopt);
        storeLogin(QStringLiteral("003"));
        QCOMPARE(LoadLoginValues().status, LoadResult::Loaded);
        LibraryFrame open(LibraryProfile::of(Library::Stockvale));
        QVERIFY(open.InitLibrary());
        QCOMPARE(open.HasRoleRight(QStringLiteral("Kf_Test")), heldBefore ? 1 : 2);

        QProcess admin;
        admin.start(QCoreApplication::applicationFilePath(), {test::kWorkerFlag, "--admin", db, change});
        QVERIFY(admin.waitForFinished(60000));
        QCOMPARE(admin.exitCode(), 0);

        QCOMPARE(open.HasRoleRight(QStringLiteral("Kf_Test")), held ? 1 : 2);
        QCOMPARE(open.login().RoleCode, QStringLiteral("010"));
        LibraryFrame again(LibraryProfile::of(Library::Stockvale));
        QVERIFY(again.InitLibrary());
        QCOMPARE(again.login().RoleCode, QStringLiteral("010"));
        QCOMPARE(again.HasRoleRight(QStringLiteral("Kf_Test")), held ? 1 : 2);
        QCOMPARE(LoadLoginValues().status, LoadResult::Loaded);
        QCOMPARE(loginContext().RoleCode, QStringLiteral("010"));
    }

    // The login ends with the shell: closing the main window ends its session, so that neither
    // the shell's check nor a library started afterwards acts on it. A close the operator
    // cancels keeps it.
    void exitEndsTheLoginSession()
    {
        storeLogin(QStringLiteral("003"));
        const QString token = stored(QStringLiteral("XtSession"));
        auto sessions = [&] {
            return account()
                .scalar("SELECT COUNT(*) FROM Xt_LoginSession WHERE TokenHash = ?", {secretDigest(token)})
                .toInt();
        };
        auto main = std::make_unique<frmMain>();
        QVERIFY(main->Form_Load());
        main->show();
        TestDialogScript script;
        script.message(QStringLiteral("请确认是否退出系统？"), kAnswerCancel);
        QVERIFY(!main->close());
        QCOMPARE(sessions(), 1);
        LibraryFrame during(LibraryProfile::of(Library::Stockvale));
        QVERIFY(during.InitLibrary());
        script.message(QStringLiteral("请确认是否退出系统？"), kAnswerOk);
        QVERIFY(main->close());
        QVERIFY(script.finished());
        QCOMPARE(sessions(), 0);
        QCOMPARE(HasRoleRight(QStringLiteral("CWGL_kpglqx")), 2);
        LibraryFrame after(LibraryProfile::of(Library::Stockvale));
        QString error;
        QVERIFY(!after.InitLibrary(&error));
        QVERIFY2(error.contains(QStringLiteral("重新登录")), qPrintable(error));
    }

    // The main window's login record takes the operator and role from the
    // session row, whatever the settings file says; a re-login writes a new
    // session and ends the one before; without a session the load fails.
    void loginRecordFromTheSession()
    {
        // Operator 003 is in role 010, which holds no right; the file is
        // edited to the administrator's operator, role and label.
        storeLogin(QStringLiteral("003"));
        const QString first = stored(QStringLiteral("XtSession"));
        writeSetting(kApp, kSection, QStringLiteral("Xt_RoleCode"), QStringLiteral("000"));
        writeSetting(kApp, kSection, QStringLiteral("Xtczybm"), QStringLiteral("000"));
        writeSetting(kApp, kSection, QStringLiteral("Xtczy"), QStringLiteral("系统管理员.管理员"));
        QCOMPARE(LoadLoginValues().status, LoadResult::Loaded);
        QCOMPARE(loginContext().OperatorCode, QStringLiteral("003"));
        QCOMPARE(loginContext().RoleCode, QStringLiteral("010"));
        QCOMPARE(loginContext().OperatorName, QStringLiteral("仓管.王五"));
        QCOMPARE(HasRoleRight(QStringLiteral("CWGL_kpglqx")), 2);
        {
            TestDialogScript script;
            script.message(QStringLiteral("没有权限,请与管理员联系!   "));
            QVERIFY(!CheckFunctionRight(QStringLiteral("CWGL_kpglqx"), loginContext().OperatorCode, 1, true, true));
        }

        // The login window logs in again: a new session, the old one ended.
        logInAsManager();
        if (QTest::currentTestFailed())
            return;
        const QString second = stored(QStringLiteral("XtSession"));
        QVERIFY(second != first);
        auto sessions = [this](const QString& token) {
            return account()
                .scalar("SELECT COUNT(*) FROM Xt_LoginSession WHERE TokenHash = ?", {secretDigest(token)})
                .toInt();
        };
        QCOMPARE(sessions(first), 0);
        QCOMPARE(sessions(second), 1);
        QCOMPARE(loginContext().OperatorCode, QStringLiteral("000"));

        // The token of the ended session, or none, loads nothing.
        for (const QString& token : {first, QString()}) {
            writeSetting(kApp, kSection, QStringLiteral("XtSession"), token);
            const LoadResult r = LoadLoginValues();
            QCOMPARE(r.status, LoadResult::Failed);
            QVERIFY2(r.error.contains(QStringLiteral("重新登录")), qPrintable(r.error));
            QCOMPARE(loginContext().OperatorCode, QStringLiteral("000"));
        }
    }

    // The load that follows a login takes the session that login has just written on the shell's
    // connection, and no other: one handed for another token or another workstation, or where
    // the shell's connection is not open on the values, is read from the account set.
    void loadTakesOnlyTheSessionJustOpened_data()
    {
        QTest::addColumn<QString>("token");   // "stored": the token the values hold
        QTest::addColumn<QString>("host");    // "this": this workstation
        QTest::addColumn<bool>("open");       // the shell's connection open on the values
        QTest::addColumn<bool>("taken");      // the handed row is the one loaded
        QTest::newRow("the session just opened") << "stored"
                                                 << "this" << true << true;
        QTest::newRow("another token") << "another"
                                       << "this" << true << false;
        QTest::newRow("another workstation") << "stored"
                                             << "desk-9" << true << false;
        QTest::newRow("connection not open") << "stored"
                                             << "this" << false << false;
    }
    void loadTakesOnlyTheSessionJustOpened()
    {
        QFETCH(QString, token);
        QFETCH(QString, host);
        QFETCH(bool, open);
        QFETCH(bool, taken);
        storeLogin(QStringLiteral("003"));
        if (open)
            QCOMPARE(LoadLoginValues().status, LoadResult::Loaded);
        else
            dataEnvi().AccountSetConnection.close();
        OpenedSession handed;
        handed.token = token == QLatin1String("stored") ? stored(QStringLiteral("XtSession")) : randomSecret(32);
        handed.row = {QStringLiteral("000"), QStringLiteral("000"), QStringLiteral("系统管理员.管理员"),
                      host == QLatin1String("this") ? localHostName() : host};
        QCOMPARE(LoadLoginValues(nullptr, handed).status, LoadResult::Loaded);
        // The handed row differs from the stored session, so that which one was loaded shows.
        QCOMPARE(loginContext().OperatorCode, taken ? QStringLiteral("000") : QStringLiteral("003"));
        QCOMPARE(loginContext().RoleCode, taken ? QStringLiteral("000") : QStringLiteral("010"));
        QCOMPARE(loginContext().OperatorName,
                 taken ? QStringLiteral("系统管理员.管理员") : QStringLiteral("仓管.王五"));
    }

    // What the administrator changes reaches the operator as the rule says. A role's rights are
    // read at every check, so an open session has them at once: a library started again opens
    // the function its role gained, and one started before refuses at its next check the
    // function the role lost. The operator's own role is his login's: a new role comes with the
    // next login. A new password holds from the next login on, the old one is refused. A
    // deleted operator's session is over for the shell and every library, and stays over when
    // another operator is given his code afterwards.
    void administratorChangesReachTheOperator()
    {
        Connection acc = account();
        acc.exec("DELETE FROM Sys_RoleFunction WHERE RoleCode = '000' AND FunctionCode = 'Kf_Test'");
        auto started = [](LibraryFrame& frame) {
            QString error;
            const bool ok = frame.InitLibrary(&error);
            return ok ? QString() : error;
        };
        // The library's check of `key`, told as a refusal when it refuses.
        auto opens = [](LibraryFrame& frame, const char* key, bool granted) {
            TestDialogScript script;
            if (!granted)
                script.message(frame.profile().refusalText);
            QCOMPARE(frame.CheckFunctionRight(QString::fromLatin1(key), frame.login().OperatorCode, 1, true, true),
                     granted);
            QVERIFY(script.finished());
        };

        logInAs(QStringLiteral("003-王五"), QStringLiteral("w5"));
        if (QTest::currentTestFailed())
            return;
        LibraryFrame before(LibraryProfile::of(Library::Stockvale));
        QCOMPARE(started(before), QString());
        QCOMPARE(before.login().RoleCode, QStringLiteral("010"));
        opens(before, "Kf_Test", false);
        QCOMPARE(HasRoleRight(QStringLiteral("CWGL_kpglqx")), 2);

        // The role gains two rights: the open session has them without a new login.
        rights::saveRoleRights(acc, QStringLiteral("010"), {QStringLiteral("Kf_Test"), QStringLiteral("CWGL_kpglqx")},
                               std::nullopt);
        LibraryFrame again(LibraryProfile::of(Library::Stockvale));
        QCOMPARE(started(again), QString());
        opens(again, "Kf_Test", true);
        opens(before, "Kf_Test", true);
        QCOMPARE(HasRoleRight(QStringLiteral("CWGL_kpglqx")), 1);

        // It loses one while a library is open: its next check refuses.
        rights::saveRoleRights(acc, QStringLiteral("010"), {QStringLiteral("CWGL_kpglqx")}, std::nullopt);
        opens(before, "Kf_Test", false);
        QCOMPARE(HasRoleRight(QStringLiteral("CWGL_kpglqx")), 1);

        // The operator is put into role 000 with a new password: the open session keeps role
        // 010; the old password no longer logs in, the new one does, with role 000.
        rights::saveRoleRights(acc, QStringLiteral("010"), {QStringLiteral("Kf_Test")}, std::nullopt);
        QCOMPARE(rights::modifyOperator(acc, QStringLiteral("003"), QStringLiteral("王五"), QStringLiteral("n3"),
                                        QStringLiteral("000"), QString()),
                 rights::Saved::Ok);
        LibraryFrame sameLogin(LibraryProfile::of(Library::Stockvale));
        QCOMPARE(started(sameLogin), QString());
        QCOMPARE(sameLogin.login().RoleCode, QStringLiteral("010"));
        opens(sameLogin, "Kf_Test", true);
        logInAs(QStringLiteral("003-王五"), QStringLiteral("w5"), true);
        logInAs(QStringLiteral("003-王五"), QStringLiteral("n3"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(loginContext().RoleCode, QStringLiteral("000"));
        QCOMPARE(loginContext().OperatorName, QStringLiteral("系统管理员.王五"));
        LibraryFrame newLogin(LibraryProfile::of(Library::Stockvale));
        QCOMPARE(started(newLogin), QString());
        QCOMPARE(newLogin.login().RoleCode, QStringLiteral("000"));
        opens(newLogin, "Kf_Test", false);

        // The operator is deleted while logged in, then his code is given to someone else.
        rights::deleteOperator(acc, QStringLiteral("003"));
        for (bool recreated : {false, true}) {
            LibraryFrame after(LibraryProfile::of(Library::Stockvale));
            const QString error = started(after);
            QVERIFY2(error.contains(QStringLiteral("重新登录")),
                     qPrintable((recreated ? QStringLiteral("code given again: ") : QString()) + error));
            QVERIFY(after.login().OperatorCode.isEmpty());
            // The shell's own check holds nothing for the session either.
            QCOMPARE(HasRoleRight(QStringLiteral("CWGL_kpglqx")), 2);
            const LoadResult r = LoadLoginValues();
            QCOMPARE(r.status, LoadResult::Failed);
            QVERIFY2(r.error.contains(QStringLiteral("重新登录")), qPrintable(r.error));
            if (!recreated)
                QCOMPARE(rights::addOperator(acc, QStringLiteral("003"), QStringLiteral("赵七"), QStringLiteral("z7"),
                                             QStringLiteral("010"), QString()),
                         rights::Saved::Ok);
        }
        QCOMPARE(acc.scalar("SELECT COUNT(*) FROM Xt_LoginSession WHERE czybm = '003'").toInt(), 0);
    }

    // A session keeps the role its login had. When that role is deleted, the session is over:
    // a role made afterwards under the same code, with rights of its own, is not taken up by a
    // login that never had it.
    void deletedRoleEndsItsSessions()
    {
        storeLogin(QStringLiteral("003"));
        Connection acc = account();
        QCOMPARE(rights::modifyOperator(acc, QStringLiteral("003"), QStringLiteral("王五"), std::nullopt,
                                        QStringLiteral("000"), QString()),
                 rights::Saved::Ok);
        QCOMPARE(LoadLoginValues().status, LoadResult::Loaded);
        QCOMPARE(loginContext().RoleCode, QStringLiteral("010"));

        rights::deleteRole(acc, QStringLiteral("010"));
        QCOMPARE(rights::saveRole(acc, true, QStringLiteral("010"), QStringLiteral("新仓管"), QString(), QString(), {}),
                 rights::Saved::Ok);
        rights::saveRoleRights(acc, QStringLiteral("010"), {QStringLiteral("Kf_Test"), QStringLiteral("CWGL_kpglqx")},
                               std::nullopt);
        QCOMPARE(HasRoleRight(QStringLiteral("CWGL_kpglqx")), 2);
        LibraryFrame frame(LibraryProfile::of(Library::Stockvale));
        QString error;
        QVERIFY(!frame.InitLibrary(&error));
        QVERIFY2(error.contains(QStringLiteral("重新登录")), qPrintable(error));
        QVERIFY(frame.login().RoleCode.isEmpty());
        QCOMPARE(LoadLoginValues().status, LoadResult::Failed);

        // The operator's next login has his own role.
        storeLogin(QStringLiteral("003"));
        QCOMPARE(LoadLoginValues().status, LoadResult::Loaded);
        QCOMPARE(loginContext().RoleCode, QStringLiteral("000"));
    }

    // A suite password the database does not take: on SQLite the check that runs while the
    // clerk types finds it, on PostgreSQL the server at the first server test. Either way the
    // clerk is told as a failed server test tells him, the lists stay empty, and OK, pressed
    // after the telling or before the check has finished, is refused the same way and writes
    // nothing.
    void refusedSuiteLogin_data()
    {
        QTest::addColumn<bool>("okAtOnce");
        QTest::newRow("told while typing") << false;
        QTest::newRow("OK before the check ends") << true;
    }

    void refusedSuiteLogin()
    {
        QFETCH(bool, okAtOnce);
        const QString refusal = QStringLiteral(
            "数据服务器连接测试失败!\r\n\r\n原因①:您第一次使用请先创建帐套!\r\n\r\n原因②:连接的数据服务器不正确!");
        InstallSettings settings = InstallSettings::current();
        settings.suitePassword = QStringLiteral("not-the-suite-password");
        QVERIFY(settings.write());
        // Told before OK (at the start on PostgreSQL, while typing on SQLite), and at OK.
        TestDialogScript script;
        script.message(refusal);
        if (!okAtOnce || inst->isPostgres())
            script.message(refusal);
        QPointer<frmLogin> login = shownLogin();
        // The lists filled (SQLite), or the refusal told at the start (PostgreSQL).
        QTRY_VERIFY(login->CzyCombo->ListCount() == 3 || script.messages().size() == 1);
        login->CzrqText->setText(QStringLiteral("%1-3-5").arg(year));
        login->MmText->setText(QStringLiteral("admin"));
        if (!okAtOnce)
            QTRY_COMPARE(script.messages().size(), 1);
        QTest::mouseClick(login->QdCommand, Qt::LeftButton);
        QVERIFY(script.finished());
        QTest::qWait(50);   // a late word of the check would fail the script here
        QVERIFY(!login.isNull() && login->isVisible());
        QVERIFY(!openMainWindow());
        QCOMPARE(stored("Xtsjljc"), QStringLiteral("<none>"));
        QCOMPARE(started, QStringList({QStringLiteral("Keepdesk.exe")}));
        if (okAtOnce && !inst->isPostgres())
            QCOMPARE(login->CzyCombo->ListCount(), 3);   // a refusal at OK leaves the lists
        else
            QCOMPARE(login->ZtCombo->ListCount() + login->CzyCombo->ListCount() + login->KjyearCombo->ListCount(), 0);
    }

    // The first road: the login window is open while Keepdesk's first administrator login
    // replaces the published suite password and an account set is made and enabled; the
    // window's test button then proposes that account set.
    void accountSetMadeWhileTheWindowIsOpen()
    {
        const QString own = InstallSettings::current().suitePassword;
        const QString file = InstallSettings::filePath();
        const QString suite = InstallSettings::suiteUser();
        ServerAdmin& admin = inst->admin();
        const auto restore = qScopeGuard([&] {
            admin.changePassword(suite, own);
            InstallSettings::writeSuitePassword(file, own);
        });
        const auto enabledSets = [&](const QString& sql, const QVariantList& values) {
            Connection sys = inst->openAsAdmin(test::Installation::systemDatabaseName());
            sys.exec(sql, values);
        };
        // A fresh installation: the published password and no account set.
        admin.changePassword(suite, InstallSettings::defaultSuitePassword());
        QVERIFY(InstallSettings::writeSuitePassword(file, InstallSettings::defaultSuitePassword()));
        enabledSets(QStringLiteral("DELETE FROM KeepSystem_DataBases"), {});
        TestDialogScript script;
        // PostgreSQL tells the published password at the window's start.
        if (const QString warnings = InstallSettings::warnings(); !warnings.isEmpty())
            script.message(warnings);
        QPointer<frmLogin> login = shownLogin();
        QTest::qWait(50);   // the first server test
        QCOMPARE(login->ZtCombo->ListCount(), 0);

        // Keepdesk: the administrator's first login, then a new account set enabled.
        QCOMPARE(keepdesk::replaceDefaultSuitePassword(admin).kind, keepdesk::SuitePasswordOutcome::Replaced);
        QVERIFY(InstallSettings::current().suitePassword != InstallSettings::defaultSuitePassword());
        enabledSets(
            QStringLiteral("INSERT INTO KeepSystem_DataBases (DataBasesName, Number, CountingRoomName, YNuse, "
                           "CoName) VALUES (?, ?, ?, ?, ?)"),
            {db, QStringLiteral("001"), QStringLiteral("测试公司"), QStringLiteral("1"), QStringLiteral("测试公司")});

        script.message(QStringLiteral("连接测试成功!"));
        QTest::mouseClick(login->LjqdCommand, Qt::LeftButton);
        QVERIFY(script.finished());
        QCOMPARE(login->ZtCombo->Text(), QStringLiteral("001-测试公司"));
        QCOMPARE(login->CzyCombo->ListCount(), 3);
        QVERIFY(started.isEmpty());
    }

    // An account set made by an older build has no session table: the login
    // makes it and logs in.
    void loginIntoAnOlderAccountSet()
    {
        Connection c = account();
        dropObject(c, QStringLiteral("Xt_LoginSession"));
        QVERIFY(!c.tableExists(QStringLiteral("Xt_LoginSession")));
        logInAsManager();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(account().tableExists(QStringLiteral("Xt_LoginSession")));
        QCOMPARE(loginContext().OperatorCode, QStringLiteral("000"));
        QCOMPARE(LoadLoginValues().status, LoadResult::Loaded);
    }

    // At the program's start the login window tells of an installation file
    // that others may read; a re-login does not ask again.
    void exposedInstallationFileIsTold()
    {
        const QString ini = inst->settingsFile();
        QVERIFY(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        {
            TestDialogScript script;
            script.message(QStringLiteral("安装设置文件 %1 其他用户也能读取,其中的数据库密码因此不再保密!"
                                          "请只让它的所有者读写(chmod 600 %1)。")
                               .arg(ini));
            frmLogin login;
            QVERIFY(script.finished());
            QCOMPARE(script.log().first().icon, int(kIconWarning));
        }
        {
            TestDialogScript script;
            frmLogin again(nullptr, true);
        }
        QVERIFY(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    void loginValuesMissing()
    {
        TestDialogScript script;
        script.message(QStringLiteral("系统没有注册!"));
        QCOMPARE(LoadLoginValues().status, LoadResult::NotRegistered);
        writeSetting(kApp, kSection, QStringLiteral("Xtsjljc"), QStringLiteral("   "));
        script.message(QStringLiteral("系统没有注册!"));
        frmMain main;
        QVERIFY(!main.Form_Load());
    }

    // The shell's own rights check: modes, log rows and refusals.
    void checkFunctionRight_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("logFlag");
        QTest::addColumn<bool>("messageFlag");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("logState");
        QTest::addColumn<QString>("message");
        QTest::newRow("granted, test and log") << "000" << 1 << true << true << true << "进入"
                                               << "";
        QTest::newRow("log only, done") << "010" << 2 << false << true << false << "完成"
                                        << "";
        QTest::newRow("test only") << "000" << 3 << true << true << true << ""
                                   << "";
        QTest::newRow("refused") << "010" << 1 << true << true << false << ""
                                 << "没有权限,请与管理员联系!   ";
        QTest::newRow("refused quietly") << "010" << 3 << true << false << false << ""
                                         << "";
    }

    void checkFunctionRight()
    {
        QFETCH(QString, role);
        QFETCH(int, mode);
        QFETCH(bool, logFlag);
        QFETCH(bool, messageFlag);
        QFETCH(bool, result);
        QFETCH(QString, logState);
        QFETCH(QString, message);
        storeLogin();
        QCOMPARE(LoadLoginValues().status, LoadResult::Loaded);
        loginContext().RoleCode = role;
        TestDialogScript script;
        if (!message.isEmpty())
            script.message(message);
        QCOMPARE(CheckFunctionRight(QStringLiteral("CWGL_kpglqx"), QStringLiteral("000"), mode, logFlag, messageFlag),
                 result);
        QVERIFY(script.finished());
        const RecordSet log =
            account().query("SELECT userid, WorkList, SystemName, State, WorkstationName FROM System_Log");
        QCOMPARE(log.count(), logState.isEmpty() ? 0 : 1);
        if (!logState.isEmpty()) {
            const Row r = log.first();
            QCOMPARE(r.string("State"), logState);
            QCOMPARE(r.string("SystemName"), QStringLiteral("生产管理"));
            QCOMPARE(r.string("userid"), QStringLiteral("000"));
            QVERIFY(!r.string("WorkList").isEmpty());
        }
    }

    void rightCheckFailureRefuses()
    {
        storeLogin();
        QCOMPARE(LoadLoginValues().status, LoadResult::Loaded);
        dataEnvi().AccountSetConnection.close();
        TestDialogScript script;
        script.message(QStringLiteral("语法错误,没有权限,请与管理员联系!   "));
        QVERIFY(!CheckFunctionRight(QStringLiteral("CWGL_kpglqx"), QStringLiteral("000"), 1, true, true));
    }

    // The display option opens on "全部" whatever is stored; OK writes the choice, Cancel
    // writes nothing; the status bar needs the right first.
    void displayOption()
    {
        storeLogin();
        frmMain main;
        QVERIFY(main.Form_Load());
        auto option = [this] {
            return account()
                .scalar("SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'Cwzz' AND ItemCode = 'cwglifkp'")
                .toString();
        };
        // The dialog opens with "全部" chosen whatever is stored, and writes what it shows.
        const auto opensOnAll = [](frmREG& d) {
            QVERIFY(d.OptCheck[0]->isChecked());
            QVERIFY(!d.OptCheck[1]->isChecked());
        };
        account().exec(
            "UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'Cwzz' AND ItemCode = 'cwglifkp'");
        {
            // 1 stored, 确定 without a change: 0 written.
            TestDialogScript script;
            script.form<frmREG>([&](frmREG& d) {
                opensOnAll(d);
                QTest::mouseClick(d.Command1, Qt::LeftButton);
            });
            main.StatusBar1_PanelDblClick(QStringLiteral("OperStatus"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(option(), QStringLiteral("0"));
        {
            TestDialogScript script;
            script.form<frmREG>([&](frmREG& d) {
                opensOnAll(d);
                d.OptCheck[1]->setChecked(true);
                QTest::mouseClick(d.Command1, Qt::LeftButton);
            });
            main.StatusBar1_PanelDblClick(QStringLiteral("OperStatus"));
        }
        QCOMPARE(option(), QStringLiteral("1"));
        {
            // 取消 leaves the stored 1, though the dialog showed "全部".
            TestDialogScript script;
            script.form<frmREG>([&](frmREG& d) {
                opensOnAll(d);
                QTest::mouseClick(d.Command2, Qt::LeftButton);
            });
            main.StatusBar1_PanelDblClick(QStringLiteral("OperStatus"));
        }
        QCOMPARE(option(), QStringLiteral("1"));
        {
            // A failed write keeps the dialog open.
            TestDialogScript script;
            script
                .form<frmREG>([](frmREG& d) {
                    dataEnvi().AccountSetConnection.close();
                    QTest::mouseClick(d.Command1, Qt::LeftButton);
                    QVERIFY(d.isVisible());
                    QCOMPARE(LoadLoginValues().status, LoadResult::Loaded);
                    QTest::mouseClick(d.Command1, Qt::LeftButton);
                })
                .message(QString());
            main.StatusBar1_PanelDblClick(QStringLiteral("OperStatus"));
        }
        QCOMPARE(option(), QStringLiteral("0"));
        QCOMPARE(account().scalar("SELECT COUNT(*) FROM System_Log WHERE State = '进入'").toInt(), 4);

        loginContext().RoleCode = QStringLiteral("010");
        TestDialogScript script;
        script.message(QStringLiteral("没有权限,请与管理员联系!   "));
        main.StatusBar1_PanelDblClick(QStringLiteral("OperStatus"));
    }

    // The password change: each refusal, then the change stored as a hash;
    // a database error writes nothing and keeps the window open.
    void passwordChange()
    {
        QPointer<frmLogin> login = shownLogin();
        QTRY_COMPARE(login->CzyCombo->ListCount(), 3);
        login->CzyCombo->setText(QStringLiteral("002"));
        login->MmText->setText(QStringLiteral(" abc "));
        TestDialogScript script;
        script
            .form<XT_EditPassword>([](XT_EditPassword& f) {
                QCOMPARE(f.LrText[0]->Text(), QStringLiteral("abc"));
                auto attempt = [&f](const char* oldPw, const char* newPw, const char* confirm) {
                    f.LrText[0]->setText(QString::fromUtf8(oldPw));
                    f.LrText[1]->setText(QString::fromUtf8(newPw));
                    f.LrText[2]->setText(QString::fromUtf8(confirm));
                    QTest::mouseClick(f.MmqdCommand, Qt::LeftButton);
                };
                attempt("abd", "x", "x");
                attempt("abc", "  ", "");
                attempt("abc", "abc", "abc");
                attempt("abc", "new1", "new2");
                dataEnvi().AccountSetConnection.close();
                attempt("abc", "ABC", "ABC");
                QVERIFY(f.isVisible());
                dataEnvi().AccountSetConnection =
                    openSuiteConnection(ConnectionText::build(QStringLiteral("127.0.0.1"), QStringLiteral("DBSHELL")));
                attempt("abc", "ABC", "ABC");
                attempt("abc", "ABC", "ABC");
                f.reject();
            })
            .message(QStringLiteral("输入旧密码错误!"))
            .message(QStringLiteral("操作员密码不能为空!"))
            .message(QStringLiteral("密码没有发生改变!"))
            .message(QStringLiteral("输入密码与确认密码不一致!"))
            .message(QString())
            .message(QStringLiteral("用户密码修改成功!"))
            .message(QStringLiteral("输入旧密码错误!"));
        QTest::mouseClick(login->XgmaCommand, Qt::LeftButton);
        QVERIFY(script.finished());
        QCOMPARE(login->CzyCombo->Text(), QStringLiteral("002-李四"));
        QCOMPARE(login->MmText->Text(), QStringLiteral("ABC"));
        const RecordSet rows = account().query("SELECT czmm, xgrq FROM Gy_Czygl WHERE czybm = '002'");
        const Row r = rows.first();
        QVERIFY(verifyPassword(r.string("czmm"), QStringLiteral("ABC")));
        QCOMPARE(r.date("xgrq"), QDate::currentDate());
    }

    // On an installation file that names the lookup login the window reads its
    // lists as that login, and only an operator whose own login the server
    // takes gets in: one whose login may not log in yet (an older account set)
    // hears the window's text for a wrong password, whatever he types.
    void lookupLoginLetsOwnLoginsInOnly()
    {
        if (!inst->isPostgres())
            QSKIP("the lookup login: PostgreSQL");
        {
            Connection sys = inst->openAsAdmin(test::Installation::systemDatabaseName());
            test::makeSharedLookupLogin(sys, QStringLiteral("lookup-pw"));
            Connection admin = inst->openAsAdmin(db);
            server::grantAccountSetLists(admin);
            account::makeOperatorRole(admin, QStringLiteral("003"), QStringLiteral("w5"));
            account::makeMissingOperatorRoles(admin);   // 000 and 002: no password yet
        }
        QVERIFY(InstallSettings::writeLookupLogin(inst->settingsFile(), QString(), QStringLiteral("lookup-pw")));
        const QString lookup = inst->settings().physicalRoleName(InstallSettings::lookupUser());
        const std::pair<const char*, const char*> refused[] = {{"000-管理员", "admin"}, {"002-李四", "abc"}};
        for (const auto& [entry, password] : refused) {
            QPointer<frmLogin> login = shownLogin();
            QTRY_COMPARE(login->CzyCombo->ListCount(), 3);
            QCOMPARE(dataEnvi().SystemConnection.scalar("SELECT session_user").toString(), lookup);
            QCOMPARE(dataEnvi().AccountSetConnection.scalar("SELECT session_user").toString(), lookup);
            login->CzyCombo->setText(QString::fromUtf8(entry));
            login->CzrqText->setText(QStringLiteral("%1-3-5").arg(year));
            login->MmText->setText(QString::fromUtf8(password));
            TestDialogScript script;
            script.message(QStringLiteral("用户密码错误!"));
            QTest::mouseClick(login->QdCommand, Qt::LeftButton);
            QVERIFY2(script.finished(), entry);
            QVERIFY(login->isVisible());
            QVERIFY(!heldLogin(inst->connectionText(db)));
            delete login.data();
        }
        logInAs(QStringLiteral("003-王五"), QStringLiteral("w5"));
        const QString role = inst->settings().physicalRoleName(account::operatorRoleName(db, QStringLiteral("003")));
        QCOMPARE(dataEnvi().AccountSetConnection.scalar("SELECT session_user").toString(), role);
        QCOMPARE(loginContext().OperatorCode, QStringLiteral("003"));
    }

    // An account set of an older build on a rewritten installation: the operator's own login
    // may write its layout rows but not make its views or indexes. He logs in, the shell opens
    // and the grid column the set lacked is there; the view, the index and the version wait
    // for Keepdesk's administrator login, which makes them, and his next login reads the view
    // made again.
    void ownLoginOnAnOlderAccountSet()
    {
        if (!inst->isPostgres())
            QSKIP("the operators' own logins: PostgreSQL");
        {
            Connection sys = inst->openAsAdmin(test::Installation::systemDatabaseName());
            test::makeSharedLookupLogin(sys, QStringLiteral("lookup-pw"));
            Connection admin = inst->openAsAdmin(db);
            test::OlderAccountSet::lower(admin);
            server::grantAccountSetLists(admin);
            account::makeOperatorRole(admin, QStringLiteral("003"), QStringLiteral("w5"));
        }
        QVERIFY(InstallSettings::writeLookupLogin(inst->settingsFile(), QString(), QStringLiteral("lookup-pw")));
        const QString role = inst->settings().physicalRoleName(account::operatorRoleName(db, QStringLiteral("003")));
        logInAs(QStringLiteral("003-王五"), QStringLiteral("w5"));
        QCOMPARE(dataEnvi().AccountSetConnection.scalar("SELECT session_user").toString(), role);
        QCOMPARE(loginContext().OperatorCode, QStringLiteral("003"));
        {
            Connection admin = inst->openAsAdmin(db);
            QVERIFY(test::OlderAccountSet::hasGridColumn(admin));
            QVERIFY(!test::OlderAccountSet::hasIndex(admin));
            QVERIFY(!test::OlderAccountSet::viewIsCurrent(admin));
            QCOMPARE(account::storedTemplateVersion(admin), account::kTemplateVersion - 1);
            Connection sys = inst->openAsAdmin(test::Installation::systemDatabaseName());
            keepdesk::upgradeAccountSets(inst->admin(), sys);
            QVERIFY(test::OlderAccountSet::hasIndex(admin));
            QVERIFY(test::OlderAccountSet::viewIsCurrent(admin));
            QCOMPARE(account::storedTemplateVersion(admin), account::kTemplateVersion);
        }
        logInAs(QStringLiteral("003-王五"), QStringLiteral("w5"));
        QCOMPARE(dataEnvi().AccountSetConnection.scalar("SELECT session_user").toString(), role);
        QCOMPARE(
            dataEnvi().AccountSetConnection.scalar("SELECT COUNT(*) FROM " + test::OlderAccountSet::view()).toInt(), 0);
    }

    // An operator with his own server login: the server checks his password
    // at the login, and the shell and the libraries it loads work as him; his
    // password change reaches his login.
    void operatorWorksAsHisOwnLogin()
    {
        if (!inst->isPostgres())
            QSKIP("the server's logins: PostgreSQL");
        {
            Connection admin = inst->openAsAdmin(db);
            account::makeOperatorRole(admin, QStringLiteral("003"), QStringLiteral("not-w5"));
        }
        // The password the suite holds matches; the server's does not.
        {
            QPointer<frmLogin> login = shownLogin();
            QTRY_COMPARE(login->CzyCombo->ListCount(), 3);
            login->CzyCombo->setText(QStringLiteral("003-王五"));
            login->CzrqText->setText(QStringLiteral("%1-3-5").arg(year));
            login->MmText->setText(QStringLiteral("w5"));
            TestDialogScript script;
            script.message(QStringLiteral("用户密码错误!"));
            QTest::mouseClick(login->QdCommand, Qt::LeftButton);
            QVERIFY(script.finished());
            QVERIFY(login->isVisible());
            QVERIFY(!heldLogin(inst->connectionText(db)));
            delete login.data();
        }
        {
            Connection admin = inst->openAsAdmin(db);
            account::setOperatorRolePassword(admin, QStringLiteral("003"), QStringLiteral("w5"));
        }
        logInAs(QStringLiteral("003-王五"), QStringLiteral("w5"));
        const QString role = inst->settings().physicalRoleName(account::operatorRoleName(db, QStringLiteral("003")));
        QCOMPARE(dataEnvi().AccountSetConnection.scalar("SELECT session_user").toString(), role);
        QCOMPARE(openSuiteConnection(inst->connectionText(db)).scalar("SELECT session_user").toString(), role);

        QPointer<frmLogin> login = shownLogin();
        QTRY_COMPARE(login->CzyCombo->ListCount(), 3);
        login->CzyCombo->setText(QStringLiteral("003"));
        login->MmText->setText(QStringLiteral("w5"));
        dataEnvi().AccountSetConnection = openSuiteConnection(inst->connectionText(db));
        TestDialogScript script;
        script
            .form<XT_EditPassword>([](XT_EditPassword& f) {
                f.LrText[0]->setText(QStringLiteral("w5"));
                f.LrText[1]->setText(QStringLiteral("w6"));
                f.LrText[2]->setText(QStringLiteral("w6"));
                QTest::mouseClick(f.MmqdCommand, Qt::LeftButton);
                f.reject();
            })
            .message(QStringLiteral("用户密码修改成功!"));
        QTest::mouseClick(login->XgmaCommand, Qt::LeftButton);
        QVERIFY(script.finished());
        QVERIFY(!inst->operatorLogsIn(db, QStringLiteral("003"), QStringLiteral("w5")));
        QVERIFY(inst->operatorLogsIn(db, QStringLiteral("003"), QStringLiteral("w6")));
        QCOMPARE(heldLogin(inst->connectionText(db))->password, QStringLiteral("w6"));
    }

    // An operator whose password is empty logs in with it as his own login,
    // whether the installation file names the suite's login or the lookup
    // login; the password he had before no longer opens it.
    void emptyPasswordLogsInAsHisOwnLogin_data()
    {
        QTest::addColumn<bool>("lookup");
        QTest::newRow("suite login file") << false;
        QTest::newRow("lookup login file") << true;
    }
    void emptyPasswordLogsInAsHisOwnLogin()
    {
        QFETCH(bool, lookup);
        if (!inst->isPostgres())
            QSKIP("the server's logins: PostgreSQL");
        {
            Connection admin = inst->openAsAdmin(db);
            account::makeOperatorRole(admin, QStringLiteral("003"), QStringLiteral("w5"));
            QCOMPARE(rights::modifyOperator(admin, QStringLiteral("003"), QStringLiteral("王五"), QString(),
                                            QStringLiteral("010"), QString()),
                     rights::Saved::Ok);
        }
        if (lookup)
            useLookupLogin();
        QVERIFY(!inst->operatorLogsIn(db, QStringLiteral("003"), QStringLiteral("w5")));
        logInAs(QStringLiteral("003-王五"), QString());
        const QString role = inst->settings().physicalRoleName(account::operatorRoleName(db, QStringLiteral("003")));
        QCOMPARE(dataEnvi().AccountSetConnection.scalar("SELECT session_user").toString(), role);
        QCOMPARE(openSuiteConnection(inst->connectionText(db)).scalar("SELECT session_user").toString(), role);
    }

    // The password window of an operator who has his own login changes his
    // stored password and his login's together, as that login, whichever
    // login the installation file names; a refusal changes neither. The
    // operator is deleted, where the row says so, after the login window
    // listed him.
    void passwordChangeReachesHisLogin_data()
    {
        QTest::addColumn<bool>("lookup");
        QTest::addColumn<QString>("stored");   // the password his row's hash is of
        QTest::addColumn<QString>("server");   // his login's
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("old");   // typed as the old password; the new one is "w6"
        QTest::addColumn<QString>("message");
        const QString done = QStringLiteral("用户密码修改成功!");
        const QString wrong = QStringLiteral("输入旧密码错误!");
        QTest::newRow("suite login file") << false << "w5"
                                          << "w5" << false << "w5" << done;
        QTest::newRow("suite login file, from the empty password") << false << ""
                                                                   << "" << false << "" << done;
        QTest::newRow("suite login file, the server refuses the old password") << false << "w5"
                                                                               << "not-w5" << false << "w5" << wrong;
        QTest::newRow("lookup login file") << true << "w5"
                                           << "w5" << false << "w5" << done;
        QTest::newRow("lookup login file, from the empty password") << true << ""
                                                                    << "" << false << "" << done;
        QTest::newRow("lookup login file, wrong old password") << true << "w5"
                                                               << "w5" << false << "w4" << wrong;
        QTest::newRow("lookup login file, deleted operator")
            << true << "w5"
            << "w5" << true << "w5" << QStringLiteral("此操作员已删除!");
        QTest::newRow("suite login file, deleted operator")
            << false << "w5"
            << "w5" << true << "w5" << QStringLiteral("此操作员已删除!");
    }
    void passwordChangeReachesHisLogin()
    {
        QFETCH(bool, lookup);
        QFETCH(QString, stored);
        QFETCH(QString, server);
        QFETCH(bool, deleted);
        QFETCH(QString, old);
        QFETCH(QString, message);
        if (!inst->isPostgres())
            QSKIP("the server's logins: PostgreSQL");
        {
            Connection admin = inst->openAsAdmin(db);
            admin.exec("UPDATE Gy_Czygl SET czmm = ? WHERE czybm = '003'", {hashPassword(stored)});
            account::makeOperatorRole(admin, QStringLiteral("003"), server);
        }
        if (lookup)
            useLookupLogin();
        QPointer<frmLogin> login = shownLogin();
        QTRY_COMPARE(login->CzyCombo->ListCount(), 3);
        login->CzyCombo->setText(QStringLiteral("003"));
        login->MmText->setText(old);
        TestDialogScript script;
        script
            .form<XT_EditPassword>([&](XT_EditPassword& f) {
                if (deleted) {
                    Connection admin = inst->openAsAdmin(db);
                    admin.exec("DELETE FROM Gy_Czygl WHERE czybm = '003'");
                    account::dropOperatorRole(admin, QStringLiteral("003"));
                }
                f.LrText[0]->setText(old);
                f.LrText[1]->setText(QStringLiteral("w6"));
                f.LrText[2]->setText(QStringLiteral("w6"));
                QTest::mouseClick(f.MmqdCommand, Qt::LeftButton);
                f.reject();
            })
            .message(message);
        QTest::mouseClick(login->XgmaCommand, Qt::LeftButton);
        QVERIFY(script.finished());
        if (deleted)
            return;
        const bool changed = message == QStringLiteral("用户密码修改成功!");
        QCOMPARE(inst->operatorLogsIn(db, QStringLiteral("003"), QStringLiteral("w6")), changed);
        QCOMPARE(inst->operatorLogsIn(db, QStringLiteral("003"), server), !changed);
        const QString hash =
            inst->openAsAdmin(db).scalar("SELECT czmm FROM Gy_Czygl WHERE czybm = '003'").toString().trimmed();
        QVERIFY(verifyPassword(hash, changed ? QStringLiteral("w6") : stored));
    }

    // Company information: loaded from both databases, saved with the columns
    // the window does not show kept, the logo kept, replaced or cleared; a
    // failure in the account set leaves the system database unchanged too.
    void companyInformationSavedInBothDatabasesOrNeitherSoTheNamesAgree()
    {
        storeLogin();
        QCOMPARE(LoadLoginValues().status, LoadResult::Loaded);
        const QByteArray red = pngBytes(Qt::red);
        Connection c = account();
        c.exec("DELETE FROM GY_CompanyInfo");
        c.exec("INSERT INTO GY_CompanyInfo (CoName, dwxtxs, zh, khh, qsqj, comlog) VALUES (?, ?, ?, ?, ?, ?)",
               {QStringLiteral("测试公司"), QStringLiteral("测试系统"), QStringLiteral("123"), QStringLiteral("银行"),
                4, red});
        QTemporaryDir dir;
        const QString blueFile = dir.filePath("blue.png");
        {
            QFile f(blueFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(pngBytes(Qt::blue));
        }
        const QString notPicture = dir.filePath("note.png");
        {
            QFile f(notPicture);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("no picture");
        }

        auto run = [] {
            frmKJQJ form;
            execModal(form);
        };
        {
            TestDialogScript script;
            script
                .form<frmKJQJ>([](frmKJQJ& f) {
                    QCOMPARE(f.Text1[0]->text(), QStringLiteral("测试公司"));
                    QCOMPARE(f.Text1[10]->text(), QStringLiteral("测试系统"));
                    QCOMPARE(f.Text1[11]->text(), QStringLiteral("123"));
                    QVERIFY(!f.Image1->pixmap().isNull());
                    QCOMPARE(f.Text1[0]->maxLength(), 30);
                    f.Text1[1]->setText(QStringLiteral(" 北京路1号 "));
                    f.Text1[12]->setText(QStringLiteral("工商银行"));
                    QTest::mouseClick(f.cmdADDPHO, Qt::LeftButton);   // not a picture: never stored
                    QVERIFY(f.Command1_Click());
                    f.reject();
                })
                .openFile(notPicture)
                .message(QStringLiteral("图片格式不正确 或 加载图片失败,请重新加载！"));
            run();
        }
        QCOMPARE(system().scalar("SELECT Address FROM KeepSystem_DataBases WHERE Number = '001'").toString(),
                 QStringLiteral("北京路1号"));
        RecordSet rows = account().query("SELECT * FROM GY_CompanyInfo");
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.first().toInt("qsqj"), 4);
        QCOMPARE(rows.first().string("khh"), QStringLiteral("工商银行"));
        QCOMPARE(rows.first().bytes("comlog"), red);

        {
            TestDialogScript script;
            script
                .form<frmKJQJ>([](frmKJQJ& f) {
                    QTest::mouseClick(f.cmdADDPHO, Qt::LeftButton);
                    QVERIFY(f.Command1_Click());
                    f.reject();
                })
                .openFile(blueFile);
            run();
        }
        QCOMPARE(account().scalar("SELECT comlog FROM GY_CompanyInfo").toByteArray(), pngBytes(Qt::blue));
        {
            // A logo file gone by the save: said under the routine's own title; no logo kept.
            const QString gone = dir.filePath("gone.png");
            QVERIFY(QFile::copy(blueFile, gone));
            TestDialogScript script;
            script
                .form<frmKJQJ>([&](frmKJQJ& f) {
                    QTest::mouseClick(f.cmdADDPHO, Qt::LeftButton);
                    QVERIFY(QFile::remove(gone));
                    QVERIFY(f.Command1_Click());
                    f.reject();
                })
                .openFile(gone)
                .message(QString());
            run();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(script.log().last().title, QStringLiteral("写LOG图数据出错!"));
            QCOMPARE(script.log().last().icon, int(kIconError));
        }
        QVERIFY(account().scalar("SELECT comlog FROM GY_CompanyInfo").toByteArray().isEmpty());
        {
            TestDialogScript script;
            script.form<frmKJQJ>([](frmKJQJ& f) {
                QTest::mouseClick(f.cmdClear, Qt::LeftButton);
                QVERIFY(f.Command1_Click());
                f.reject();
            });
            run();
        }
        QVERIFY(account().scalar("SELECT comlog FROM GY_CompanyInfo").toByteArray().isEmpty());
        QCOMPARE(account().scalar("SELECT qsqj FROM GY_CompanyInfo").toInt(), 4);

        {
            TestDialogScript script;
            script
                .form<frmKJQJ>([this](frmKJQJ& f) {
                    f.Text1[1]->setText(QStringLiteral("上海路2号"));
                    // The account set's table is gone: nothing of the save stays.
                    account().exec("DROP TABLE GY_CompanyInfo");
                    QVERIFY(!f.Command1_Click());
                    f.reject();
                })
                .message(QString());
            run();
        }
        QCOMPARE(system().scalar("SELECT Address FROM KeepSystem_DataBases WHERE Number = '001'").toString(),
                 QStringLiteral("北京路1号"));
    }

    void companyInformationAsOwnLogin_data()
    {
        QTest::addColumn<bool>("roleBeforeLookup");
        QTest::newRow("operator's login made before the lookup login") << true;
        QTest::newRow("operator's login made after it") << false;
    }

    // On a rewritten installation file the window works as the operator's own
    // login: his account set's row of the system database is read and saved
    // through the server's functions, while his login writes no table there
    // and reaches no other account set's row.
    void companyInformationAsOwnLogin()
    {
        QFETCH(bool, roleBeforeLookup);
        if (!inst->isPostgres())
            QSKIP("the server's logins: PostgreSQL");
        {
            Connection admin = inst->openAsAdmin(db);
            if (roleBeforeLookup)
                account::makeOperatorRole(admin, QStringLiteral("003"), QStringLiteral("w5"));
            Connection sys = inst->openAsAdmin(test::Installation::systemDatabaseName());
            test::makeSharedLookupLogin(sys, QStringLiteral("lookup-pw"));
            server::grantAccountSetLists(admin);
            if (!roleBeforeLookup)
                account::makeOperatorRole(admin, QStringLiteral("003"), QStringLiteral("w5"));
        }
        QVERIFY(InstallSettings::writeLookupLogin(inst->settingsFile(), QString(), QStringLiteral("lookup-pw")));
        account().exec("DELETE FROM GY_CompanyInfo");
        account().exec("INSERT INTO GY_CompanyInfo (CoName, dwxtxs) VALUES (?, ?)",
                       {QStringLiteral("测试公司"), QStringLiteral("测试系统")});
        logInAs(QStringLiteral("003-王五"), QStringLiteral("w5"));
        const QString role = inst->settings().physicalRoleName(account::operatorRoleName(db, QStringLiteral("003")));

        TestDialogScript script;
        script.form<frmKJQJ>([this, &role](frmKJQJ& f) {
            // Both of the window's connections are his login's.
            const QString sysName = inst->settings().physicalDatabaseName(test::Installation::systemDatabaseName());
            Connection server = inst->openAsAdmin(db);
            QVERIFY(server.scalar("SELECT 1 FROM pg_stat_activity WHERE datname = ? AND usename = ?", {sysName, role})
                        .isValid());
            QCOMPARE(f.Text1[0]->text(), QStringLiteral("测试公司"));
            QCOMPARE(f.Text1[10]->text(), QStringLiteral("测试系统"));
            f.Text1[1]->setText(QStringLiteral("北京路1号"));
            f.Text1[8]->setText(QStringLiteral("T-9"));
            QVERIFY(f.Command1_Click());
            f.reject();
        });
        {
            frmKJQJ form;
            execModal(form);
        }
        QVERIFY(script.finished());
        const RecordSet saved =
            system().query("SELECT Address, TaxCode FROM KeepSystem_DataBases WHERE Number = '001'");
        QCOMPARE(saved.first().string("Address"), QStringLiteral("北京路1号"));
        QCOMPARE(saved.first().string("TaxCode"), QStringLiteral("T-9"));
        QCOMPARE(account().scalar("SELECT Address FROM GY_CompanyInfo").toString(), QStringLiteral("北京路1号"));

        // What his login cannot do on the system database by itself.
        Connection own = Connection::open(inst->connectionText(test::Installation::systemDatabaseName()),
                                          account::operatorRoleName(db, QStringLiteral("003")), QStringLiteral("w5"),
                                          inst->settings());
        const char* refused[] = {
            "UPDATE KeepSystem_DataBases SET CoName = 'x'",
            "SELECT CoName FROM KeepSystem_DataBases",
            "SELECT * FROM xt_company_account_set('002')",
            "SELECT xt_save_company_account_set('DBOFF', 'x', '', '', '', '', '', '', '', '', '')",
        };
        for (const char* statement : refused) {
            try {
                own.query(QString::fromLatin1(statement));
                QFAIL(statement);
            } catch (const DbError& e) {
                QVERIFY2(e.nativeCode() == QLatin1String("42501"), statement);
            }
        }
        QVERIFY(system().scalar("SELECT CoName FROM KeepSystem_DataBases WHERE Number = '002'").isNull());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, [](const QStringList& args) {
            return args.value(0) == QLatin1String("--admin") ? adminWorker(args.mid(1)) : 3;
        }))
        return *code;
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstShell t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_shell.moc"
