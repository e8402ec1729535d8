// Keepdesk's main window opens the rights console of the chosen account set.

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#include "common/documents/rights/older_scheme_store.h"
#include "common/documents/rights/rights_store.h"
#include "common/forms/frame/library_frame.h"
#include "database/account/operator_roles.h"
#include "database/system/system_database.h"
#include "platform/compat/twips.h"
#include "platform/admin/login_roles.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/console/form_main.h"
#include "sysadmin/console/rights_console.h"
#include "sysadmin/console/xt_control.h"
#include "tests/support/installation.h"

using namespace qorv;
using namespace qorv::keepdesk;

class TstRightsConsole : public QObject
{
    Q_OBJECT

    // Each test's installation, dropped in cleanup() after the connections
    // Keepdesk's frame and the console hold on its databases are closed, so
    // that no open session is cut off by the database's drop.
    std::unique_ptr<test::Installation> inst_;

private slots:
    void init() { inst_ = std::make_unique<test::Installation>(); }
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<rights::Xt_Control*>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // the console, deleted on close
        LibraryFrame::of(Library::Keepdesk).setConnection({});
        closeSystemConnection();
        setServerLogin({});
        inst_.reset();
    }

    void userCommandOpensTheConsole()
    {
        test::Installation& inst = *inst_;
        inst.createSystemDatabase([](Connection& c) { createSystemDatabaseSchema(c); });
        setServerLogin({inst.server(), inst.adminUser(), inst.adminPassword()});
        setSystemConnection(inst.openAsAdmin(systemDatabaseName()));
        inst.createAccountSet("DBU1");
        recordAccountSet(SystemConnection(), "DBU1", "001", "印刷一厂", inst.server(), databaseType(), inst.folder());
        {
            Form_main main;
            QVERIFY(main.selectDatabase("DBU1"));
            main.toolButton("User")->trigger();
            QPointer<rights::Xt_Control> console;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* c = qobject_cast<rights::Xt_Control*>(w); c && c->isVisible())
                    console = c;
            QVERIFY(console);
            QCOMPARE(console->windowTitle(), QStringLiteral("用户"));
            // The tree of section 98: the root, the section, its three folders.
            QTreeWidgetItem* section = console->tvTreeView->topLevelItem(0)->child(0);
            QCOMPARE(section->text(0), QStringLiteral("系统管理"));
            QCOMPARE(section->childCount(), 3);
            QCOMPARE(section->child(0)->text(0), QStringLiteral("用户与权限"));
            // The console works on the chosen set: its operator window lists the set's operators.
            TestDialogScript script;
            script.form<rights::BS_Set_OperatorFrm>([](rights::BS_Set_OperatorFrm& f) {
                QVERIFY(f.selectCode("000"));
                f.close();
            });
            console->Zxxymk("OpAcc_BS_Operator");

            // The account set's number formats are the console's.
            LibraryFrame& frame = LibraryFrame::of(Library::Keepdesk);
            const QString amountDecimals =
                frame.connection()
                    .scalar(
                        "SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'Cwzz' AND ItemCode = 'cwjexsws'")
                    .toString()
                    .trimmed();
            QVERIFY(!amountDecimals.isEmpty());
            frame.login().AmountDecimals = -1;
            // Chosen again: the same console comes forward, its tree as it was built.
            QTreeWidgetItem* root = console->tvTreeView->topLevelItem(0);
            main.toolButton("User")->trigger();
            QVERIFY(console);
            QCOMPARE(console->tvTreeView->topLevelItem(0), root);
            QCOMPARE(QString::number(frame.login().AmountDecimals), amountDecimals);
            int consoles = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                consoles += qobject_cast<rights::Xt_Control*>(w) && w->isVisible();
            QCOMPARE(consoles, 1);

            // Closing it closes the program's other windows; the main window stays.
            main.show();
            QWidget other;
            other.setWindowTitle(QStringLiteral("另一个窗口"));
            other.show();
            console->resize(10, 300);
            QCOMPARE(console->width(), twipsToPixels(3000));
            console->close();
            QVERIFY(!other.isVisible());
            QVERIFY(main.isVisible());
            QTRY_VERIFY(!console);
        }
    }

    // On a server with logins of its own each operator the console makes,
    // changes or deletes has, changes or loses his login with his row; an
    // operator of an older account set gets one as the console opens.
    void operatorsLoginsFollowTheConsole()
    {
        test::Installation& inst = *inst_;
        if (!inst.isPostgres())
            QSKIP("the server's logins: PostgreSQL");
        inst.createSystemDatabase([](Connection& c) { createSystemDatabaseSchema(c); });
        setServerLogin({inst.server(), inst.adminUser(), inst.adminPassword()});
        setSystemConnection(inst.openAsAdmin(systemDatabaseName()));
        inst.createAccountSet("DBU2");
        QVERIFY(openRightsConsole(nullptr, "DBU2"));
        Connection& conn = LibraryFrame::of(Library::Keepdesk).connection();
        QVERIFY(loginRoleExists(conn, account::operatorRoleOf(conn, "000")));
        const QString role = conn.scalar("SELECT RoleCode FROM Gy_Czygl WHERE czybm = '000'").toString().trimmed();

        QCOMPARE(rights::addOperator(conn, "201", "制单员", "pw-201", role, ""), rights::Saved::Ok);
        QVERIFY(inst.operatorLogsIn("DBU2", "201", "pw-201"));
        QVERIFY(!inst.operatorLogsIn("DBU2", "201", "pw-202"));
        // A refused save makes no login.
        QCOMPARE(rights::addOperator(conn, "202", "制单员", "pw-202", role, ""), rights::Saved::DuplicateName);
        QVERIFY(!loginRoleExists(conn, account::operatorRoleOf(conn, "202")));

        QCOMPARE(rights::modifyOperator(conn, "201", "制单员", std::nullopt, role, "备注"), rights::Saved::Ok);
        QVERIFY(inst.operatorLogsIn("DBU2", "201", "pw-201"));
        QCOMPARE(rights::modifyOperator(conn, "201", "制单员", QString("pw-new"), role, ""), rights::Saved::Ok);
        QVERIFY(!inst.operatorLogsIn("DBU2", "201", "pw-201"));
        QVERIFY(inst.operatorLogsIn("DBU2", "201", "pw-new"));

        rights::deleteOperator(conn, "201");
        QVERIFY(!inst.operatorLogsIn("DBU2", "201", "pw-new"));
        QVERIFY(!loginRoleExists(conn, account::operatorRoleOf(conn, "201")));
    }

    // An empty password is a password like any other: the server lets the
    // operator in with it, and a change to or from it ends the one before,
    // through the operator window's saves and the older scheme's alike.
    void anEmptyPasswordIsTheOperatorsOwn_data()
    {
        QTest::addColumn<bool>("older");
        QTest::addColumn<QStringList>("passwords");   // as added, then each change
        for (const bool older : {false, true}) {
            const char* const scheme = older ? "older scheme: " : "operator window: ";
            QTest::addRow("%sadded empty", scheme) << older << QStringList {QString()};
            QTest::addRow("%spw -> empty", scheme) << older << QStringList {"pw", QString()};
            QTest::addRow("%sempty -> pw", scheme) << older << QStringList {QString(), "pw"};
            QTest::addRow("%sempty -> pw -> empty", scheme) << older << QStringList {QString(), "pw", QString()};
        }
    }
    void anEmptyPasswordIsTheOperatorsOwn()
    {
        QFETCH(bool, older);
        QFETCH(QStringList, passwords);
        test::Installation inst;
        if (!inst.isPostgres())
            QSKIP("the server's logins: PostgreSQL");
        inst.createSystemDatabase([](Connection& c) { createSystemDatabaseSchema(c); });
        setServerLogin({inst.server(), inst.adminUser(), inst.adminPassword()});
        setSystemConnection(inst.openAsAdmin(systemDatabaseName()));
        inst.createAccountSet("DBU3");
        QVERIFY(openRightsConsole(nullptr, "DBU3"));
        Connection& conn = LibraryFrame::of(Library::Keepdesk).connection();
        const QString role = conn.scalar("SELECT RoleCode FROM Gy_Czygl WHERE czybm = '000'").toString().trimmed();

        for (int i = 0; i < passwords.size(); ++i) {
            const QString& password = passwords.at(i);
            const rights::Saved saved = older ? rights::saveOlderUser(conn, i == 0, "301", "制单员", password, "", {})
                : i == 0                      ? rights::addOperator(conn, "301", "制单员", password, role, "")
                                              : rights::modifyOperator(conn, "301", "制单员", password, role, "");
            QCOMPARE(saved, rights::Saved::Ok);
            QVERIFY2(inst.operatorLogsIn("DBU3", "301", password), qPrintable(password));
            if (i > 0)
                QVERIFY2(!inst.operatorLogsIn("DBU3", "301", passwords.at(i - 1)), qPrintable(passwords.at(i - 1)));
            // Nor does any other password.
            QVERIFY(!inst.operatorLogsIn("DBU3", "301", password.isEmpty() ? "x" : QString()));
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<rights::Xt_Control*>(w))
                w->close();
        closeSystemConnection();
        setServerLogin({});
    }
};

QTEST_MAIN(TstRightsConsole)
#include "tst_rights_console.moc"
