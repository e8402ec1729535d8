// Each operator's own server login: its name, and its life beside his row on
// PostgreSQL, where the server checks the password at connect. On SQLite an
// account set has no logins of its own and nothing is made.
#include <QtTest>

#include "database/account/operator_roles.h"
#include "platform/admin/login_roles.h"
#include "platform/admin/server_admin.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/support/installation.h"

#include <memory>

using namespace qorv;

namespace {

// The opening of every test: an installation with the account set ROLESET,
// on the server with its system database too. Empty when the tests run on the
// other engine than `server` asks for.
struct RoleSet
{
    std::unique_ptr<test::Installation> inst;
    QString db;
    explicit operator bool() const { return inst != nullptr; }
};

RoleSet roleSet(bool server = true)
{
    RoleSet f;
    f.inst = std::make_unique<test::Installation>();
    if (f.inst->isPostgres() != server) {
        f.inst.reset();
        return f;
    }
    if (server)
        f.inst->createSystemDatabase();
    f.db = f.inst->createAccountSet(QStringLiteral("ROLESET"));
    return f;
}

}   // namespace

class TstOperatorRoles : public QObject
{
    Q_OBJECT

private slots:
    void namesAreSafeAndOnePerOperator_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("digits") << "ACC_001"
                                << "001"
                                << "acc_001$001";
        QTest::newRow("upper case apart from lower") << "db1"
                                                     << "A1"
                                                     << "db1$_411";
        QTest::newRow("lower case as it is") << "db1"
                                             << "a1"
                                             << "db1$a1";
        QTest::newRow("underscore escaped") << "db1"
                                            << "a_b"
                                            << "db1$a_5fb";
        QTest::newRow("quote and space") << "db1"
                                         << "x\" y"
                                         << "db1$x_22_20y";
        QTest::newRow("chinese") << "db1" << QStringLiteral("张") << "db1$_e5_bc_a0";
        QTest::newRow("trimmed") << "DB1 "
                                 << " 7 "
                                 << "db1$7";
    }
    void namesAreSafeAndOnePerOperator()
    {
        QFETCH(QString, database);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(account::operatorRoleName(database, code), name);
    }

    void longNamesFitAndStayApart()
    {
        const QString db = QStringLiteral("account_set_with_a_rather_long_name_2026");
        const QString a = account::operatorRoleName(db, QStringLiteral("operator-code-0000001"));
        const QString b = account::operatorRoleName(db, QStringLiteral("operator-code-0000002"));
        const QString c = account::operatorRoleName(db.left(db.size() - 1) + QLatin1Char('7'),
                                                    QStringLiteral("operator-code-0000001"));
        for (const QString& name : {a, b, c}) {
            QVERIFY2(name.toUtf8().size() <= 48, qPrintable(name));
            QVERIFY2(QRegularExpression(QStringLiteral("^[a-z0-9_$]+$")).match(name).hasMatch(), qPrintable(name));
        }
        QVERIFY(a != b);
        QVERIFY(a != c);
    }

    void sqliteKeepsNoLogins()
    {
        const RoleSet f = roleSet(false);
        if (!f)
            QSKIP("an SQLite account set");
        test::Installation& inst = *f.inst;
        const QString& db = f.db;
        Connection admin = inst.openAsAdmin(db);
        QVERIFY(!account::operatorLoginsKept(admin));
        QVERIFY(!account::openOwnLogin(admin, inst.connectionText(db), QStringLiteral("000"), QStringLiteral("admin")));
    }

    // The server checks the operator's password: the one set last opens, any
    // other is refused, and a dropped operator's login is gone.
    void passwordIsTheServersToCheck()
    {
        const RoleSet f = roleSet();
        if (!f)
            QSKIP("the server's logins: PostgreSQL");
        test::Installation& inst = *f.inst;
        const QString& db = f.db;
        Connection admin = inst.openAsAdmin(db);
        QVERIFY(account::operatorLoginsKept(admin));
        test::Installation::addOperator(admin, QStringLiteral("001"), QStringLiteral("张三"), QString(),
                                        QStringLiteral("000"));
        account::makeOperatorRole(admin, QStringLiteral("001"), QStringLiteral("first-pw"));
        QVERIFY(inst.operatorLogsIn(db, QStringLiteral("001"), QStringLiteral("first-pw")));
        QVERIFY(!inst.operatorLogsIn(db, QStringLiteral("001"), QStringLiteral("first-pw-")));

        account::setOperatorRolePassword(admin, QStringLiteral("001"), QStringLiteral("second-pw"));
        QVERIFY(!inst.operatorLogsIn(db, QStringLiteral("001"), QStringLiteral("first-pw")));
        QVERIFY(inst.operatorLogsIn(db, QStringLiteral("001"), QStringLiteral("second-pw")));

        // His own password, changed over his own connection.
        {
            Connection own =
                Connection::open(inst.connectionText(db), account::operatorRoleName(db, QStringLiteral("001")),
                                 QStringLiteral("second-pw"), inst.settings());
            account::followOperatorPassword(own, QStringLiteral("001"), QStringLiteral("third-pw"));
        }
        QVERIFY(inst.operatorLogsIn(db, QStringLiteral("001"), QStringLiteral("third-pw")));
        // Over the suite's shared login, which may not set it, the login keeps its password.
        {
            Connection suite = inst.openAsSuite(db);
            account::followOperatorPassword(suite, QStringLiteral("001"), QStringLiteral("fourth-pw"));
        }
        QVERIFY(inst.operatorLogsIn(db, QStringLiteral("001"), QStringLiteral("third-pw")));

        // The administration works as the owner of the tables: that stays.
        const QString acting = admin.scalar(QStringLiteral("SELECT current_user")).toString();
        account::dropOperatorRole(admin, QStringLiteral("001"));
        QCOMPARE(admin.scalar(QStringLiteral("SELECT current_user")).toString(), acting);
        QVERIFY(!inst.operatorLogsIn(db, QStringLiteral("001"), QStringLiteral("third-pw")));
        QVERIFY(!loginRoleExists(admin, account::operatorRoleOf(admin, QStringLiteral("001"))));
    }

    // An administrator the console made (no superuser of the server) makes,
    // gives a password to and drops an operator's login as well.
    void anAdministratorWithoutSuperuserManagesLogins()
    {
        const RoleSet f = roleSet();
        if (!f)
            QSKIP("the server's logins: PostgreSQL");
        test::Installation& inst = *f.inst;
        const QString& db = f.db;
        inst.admin().createLogin(QStringLiteral("Chief"), QStringLiteral("chief-pw"), true);
        auto chief =
            ServerAdmin::connect(inst.server(), QStringLiteral("Chief"), QStringLiteral("chief-pw"), inst.settings());
        {
            Connection admin = chief->open(db);
            QVERIFY(account::operatorLoginsKept(admin));
            test::Installation::addOperator(admin, QStringLiteral("003"), QStringLiteral("张三"), QString(),
                                            QStringLiteral("000"));
            account::makeOperatorRole(admin, QStringLiteral("003"), QStringLiteral("pw-3"));
            QVERIFY(inst.operatorLogsIn(db, QStringLiteral("003"), QStringLiteral("pw-3")));
            account::dropOperatorRole(admin, QStringLiteral("003"));
            QVERIFY(!loginRoleExists(admin, account::operatorRoleOf(admin, QStringLiteral("003"))));
        }
        chief.reset();
    }

    // A login made inside a transaction that rolls back is not made.
    void loginGoesWithItsTransaction()
    {
        const RoleSet f = roleSet();
        if (!f)
            QSKIP("the server's logins: PostgreSQL");
        test::Installation& inst = *f.inst;
        const QString& db = f.db;
        Connection admin = inst.openAsAdmin(db);
        {
            Transaction tx(admin);
            test::Installation::addOperator(admin, QStringLiteral("002"), QStringLiteral("张三"), QString(),
                                            QStringLiteral("000"));
            account::makeOperatorRole(admin, QStringLiteral("002"), QStringLiteral("pw-2"));
        }
        QVERIFY(!loginRoleExists(admin, account::operatorRoleOf(admin, QStringLiteral("002"))));
        QVERIFY(!inst.operatorLogsIn(db, QStringLiteral("002"), QStringLiteral("pw-2")));
    }

    // Dropping an account set's logins drops its operators' and no other's;
    // an older account set's operators get logins without a password.
    void accountSetLoginsGoTogether()
    {
        const RoleSet f = roleSet();
        if (!f)
            QSKIP("the server's logins: PostgreSQL");
        test::Installation& inst = *f.inst;
        const QString& one = f.db;
        const QString other = inst.createAccountSet(QStringLiteral("ROLESET_1"));
        Connection a = inst.openAsAdmin(one);
        Connection b = inst.openAsAdmin(other);
        test::Installation::addRole(a, QStringLiteral("r1"), QStringLiteral("角色"));
        for (const QString& code : {QStringLiteral("101"), QStringLiteral("102")})
            test::Installation::addOperator(a, code, QStringLiteral("名") + code, QStringLiteral("pw"),
                                            QStringLiteral("r1"));
        account::makeOperatorRole(a, QStringLiteral("101"), QStringLiteral("pw-101"));
        test::Installation::addOperator(b, QStringLiteral("101"), QStringLiteral("张三"), QString(),
                                        QStringLiteral("000"));
        account::makeOperatorRole(b, QStringLiteral("101"), QStringLiteral("pw-b"));

        const QStringList made = account::makeMissingOperatorRoles(a);
        QVERIFY2(made.contains(QStringLiteral("102")) && !made.contains(QStringLiteral("101")),
                 qPrintable(made.join(QLatin1Char(','))));
        // Without a password it may not log in at all, and the shell finds no login of his to open.
        QVERIFY(loginRoleExists(a, account::operatorRoleOf(a, QStringLiteral("102"))));
        QVERIFY(!loginRoleMayLogIn(a, account::operatorRoleOf(a, QStringLiteral("102"))));
        QVERIFY(!account::openOwnLogin(a, inst.connectionText(one), QStringLiteral("102"), QStringLiteral("pw")));
        QVERIFY(!inst.operatorLogsIn(one, QStringLiteral("102"), QStringLiteral("pw")));
        QVERIFY(inst.operatorLogsIn(one, QStringLiteral("101"), QStringLiteral("pw-101")));

        account::dropAccountSetLogins(a);
        for (const QString& code : {QStringLiteral("101"), QStringLiteral("102")})
            QVERIFY(!loginRoleExists(a, account::operatorRoleOf(a, code)));
        QVERIFY(inst.operatorLogsIn(other, QStringLiteral("101"), QStringLiteral("pw-b")));
    }
};

QTEST_GUILESS_MAIN(TstOperatorRoles)
#include "tst_operator_roles.moc"
