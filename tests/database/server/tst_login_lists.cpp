// The lists of the shell's login window on PostgreSQL: the lookup logins (the
// shared one of older installation files and each workstation's own) read
// them, through the views granted to their group, and nothing else; an account
// set not given to the group stays closed; what a clerk may change of his
// workstation's login leaves every other workstation's as it was, and the
// administrator's next login puts it back. On SQLite the lists are the tables.
#include <QtTest>

#include "database/server/login_lists.h"
#include "database/server/session_functions.h"
#include "database/account/login_session.h"
#include "database/system/system_database.h"
#include "platform/admin/login_roles.h"
#include "platform/admin/server_admin.h"
#include "platform/db/connection.h"
#include "tests/support/older_lookup_login.h"
#include "tests/support/installation.h"

#include <memory>

using namespace qorv;

namespace {

const QString kLookupPassword = QStringLiteral("lookup-pw-1");
// Two workstations' own lookup logins (as their files name them) and passwords.
const QString kLoginA = QStringLiteral("qorvlookup$aaaaaaaaaaaa");
const QString kLoginB = QStringLiteral("qorvlookup$bbbbbbbbbbbb");
const QString kPasswordA = QStringLiteral("lookup-a-pw");
const QString kPasswordB = QStringLiteral("lookup-b-pw");

}   // namespace

class TstLoginLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;

    // As the lookup login `login`: "shared", "A" or "B".
    Connection asLookup(const QString& database, const QString& login = QStringLiteral("shared"))
    {
        if (login == QLatin1String("A"))
            return Connection::open(inst_->connectionText(database), kLoginA, kPasswordA, inst_->settings());
        if (login == QLatin1String("B"))
            return Connection::open(inst_->connectionText(database), kLoginB, kPasswordB, inst_->settings());
        return Connection::open(inst_->connectionText(database), InstallSettings::lookupUser(), kLookupPassword,
                                inst_->settings());
    }
    QString physical(const QString& login) const { return inst_->settings().physicalRoleName(login); }
    void keepWorkstations()
    {
        Connection sys = inst_->openAsAdmin(test::Installation::systemDatabaseName());
        server::keepOwnLookupLogin(sys, kLoginA, kPasswordA, QStringLiteral("wks-a"));
        server::keepOwnLookupLogin(sys, kLoginB, kPasswordB, QStringLiteral("wks-b"));
    }
    // Reads what the login window shows on `database`'s system database and account set.
    bool readsTheLists(const QString& login)
    {
        Connection sys = asLookup(test::Installation::systemDatabaseName(), login);
        Connection c = asLookup(db_, login);
        return sys.scalar(QStringLiteral("SELECT COUNT(*) FROM ")
                          + server::loginListSource(sys, server::LoginList::AccountSets))
                   .toInt()
            > 0
            && c.scalar(QStringLiteral("SELECT COUNT(*) FROM ")
                        + server::loginListSource(c, server::LoginList::Operators))
                   .toInt()
            > 0;
    }

private slots:
    void initTestCase()
    {
        inst_ = std::make_unique<test::Installation>();
        inst_->createSystemDatabase([](Connection& c) { createSystemDatabaseSchema(c); });
        db_ = inst_->createAccountSet(QStringLiteral("LISTSET"));
        if (!inst_->isPostgres())
            return;
        Connection sys = inst_->openAsAdmin(test::Installation::systemDatabaseName());
        sys.exec(QStringLiteral("INSERT INTO KeepSystem_DataBases (DataBasesName, Number, CountingRoomName, YNuse) "
                                "VALUES (?, '01', '列表公司', '1')"),
                 {db_});
        test::makeSharedLookupLogin(sys, kLookupPassword);
        Connection admin = inst_->openAsAdmin(db_);
        keepWorkstations();
        server::ensureLoginSessionTable(admin);   // the session functions, which the lookup login must not use
        server::grantAccountSetLists(admin);
    }
    void cleanupTestCase() { inst_.reset(); }

    void sqliteReadsTheTables()
    {
        if (inst_->isPostgres())
            QSKIP("SQLite's lists");
        Connection c = inst_->openAsSuite(db_);
        QCOMPARE(server::loginListSource(c, server::LoginList::Operators), QStringLiteral("Gy_Czygl"));
        QVERIFY(!server::isLookupLogin(c));
    }

    // Everything the login window shows before an operator is known: as the shared login of
    // older files and as a workstation's own.
    void lookupReadsTheLists_data()
    {
        QTest::addColumn<QString>("login");
        QTest::newRow("shared") << QStringLiteral("shared");
        QTest::newRow("own") << QStringLiteral("A");
    }
    void lookupReadsTheLists()
    {
        if (!inst_->isPostgres())
            QSKIP("the lookup login: PostgreSQL");
        QFETCH(QString, login);
        Connection sys = asLookup(test::Installation::systemDatabaseName(), login);
        const QString sets = server::loginListSource(sys, server::LoginList::AccountSets);
        QCOMPARE(sys.scalar(QStringLiteral("SELECT DataBasesName FROM ") + sets
                            + QStringLiteral(" WHERE Number = '01' AND YNuse = '1'"))
                     .toString()
                     .trimmed(),
                 db_);
        Connection c = asLookup(db_, login);
        // Which login the connection is, and so what it reads the lists from, the connection
        // knows without asking the server.
        int sent = 0;
        c.setStatementObserver([&sent](const QString&, const QVariantList&) { ++sent; });
        QVERIFY(server::isLookupLogin(c));
        const QString operators = server::loginListSource(c, server::LoginList::Operators);
        const QString roles = server::loginListSource(c, server::LoginList::Roles);
        const QString calendar = server::loginListSource(c, server::LoginList::Calendar);
        QCOMPARE(sent, 0);
        c.setStatementObserver({});
        QCOMPARE(operators, QStringLiteral("xt_login_operators"));
        // Every other login reads the tables, where the views are there too.
        Connection owner = inst_->openAsSuite(db_);
        QVERIFY(!server::isLookupLogin(owner));
        QCOMPARE(server::loginListSource(owner, server::LoginList::Operators), QStringLiteral("Gy_Czygl"));
        Connection admin = inst_->openAsAdmin(db_);
        QVERIFY(server::listGranted(admin, server::LoginList::Calendar));
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + operators + QStringLiteral(" o JOIN ") + roles
                     + QStringLiteral(" r ON r.RoleCode = o.RoleCode"))
                .toInt(),
            owner.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_Czygl c JOIN Sys_Role r ON r.RoleCode = c.RoleCode"))
                .toInt());
        QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + operators).toInt() > 0);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT KjYear) FROM ") + calendar).toInt(),
                 owner.scalar(QStringLiteral("SELECT COUNT(DISTINCT KjYear) FROM Gy_kjrlb")).toInt());
    }

    // What the installation file's lookup login must never do: write, read a
    // table, see a password hash, or act through the session functions.
    void lookupDoesNothingElse_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("system");
        QTest::addColumn<QString>("sql");
        const auto row = [](const char* name, bool system, const char* sql) {
            for (const char* login : {"shared", "A"})
                QTest::addRow("%s: %s", login, name) << QString::fromLatin1(login) << system << QString::fromUtf8(sql);
        };
        row("operators' table", false, "SELECT czybm FROM Gy_Czygl");
        row("password hashes", false, "SELECT czmm FROM Gy_Czygl");
        row("rights", false, "SELECT * FROM Sys_RoleFunction");
        row("sessions", false, "SELECT * FROM Xt_LoginSession");
        row("a document table", false, "SELECT * FROM Gy_kjrlb");
        row("insert an operator", false, "INSERT INTO Gy_Czygl (czybm, czymc, RoleCode) VALUES ('X9', 'x', '000')");
        row("insert through the view", false, "INSERT INTO xt_login_operators (czybm, czymc) VALUES ('X9', 'x')");
        row("update through the view", false, "UPDATE xt_login_calendar SET cwzzjzbz = 1");
        row("delete through the view", false, "DELETE FROM xt_login_roles");
        row("make a table", false, "CREATE TABLE lookup_made (a integer)");
        row("a session table", false, "CREATE TEMPORARY TABLE lookup_made (a integer)");
        row("open a session", false, "SELECT xt_open_login_session('h', '000', 'host', '')");
        row("read a password", false, "SELECT * FROM xt_operator_password('000')");
        row("set a password", false, "SELECT xt_set_operator_password('000', 'x', NULL)");
        row("system table", true, "SELECT * FROM KeepSystem_DataBases");
        row("administrator password", true, "SELECT * FROM KeepSystem_Password");
        row("enable an account set", true, "UPDATE KeepSystem_DataBases SET YNuse = '1'");
        row("insert through the system view", true, "INSERT INTO xt_login_account_sets (Number) VALUES ('99')");
    }
    void lookupDoesNothingElse()
    {
        if (!inst_->isPostgres())
            QSKIP("the lookup login: PostgreSQL");
        QFETCH(QString, login);
        QFETCH(bool, system);
        QFETCH(QString, sql);
        Connection c = asLookup(system ? test::Installation::systemDatabaseName() : db_, login);
        QVERIFY_THROWS_EXCEPTION(DbError, c.exec(sql));
    }

    // What a clerk with his workstation's file and psql may not change for the others: another
    // workstation's login, the group, his own login's attributes and name. %A, %B: the two
    // workstations' logins, %G: the group, %D: the account set; as workstation A's login, or
    // as the shared login of older files (a login may grant or revoke membership in itself on
    // this server: the shared login is no group).
    void clerkReachesNoOtherLookupLogin_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("sql");
        const auto row = [](const char* name, const char* login, const char* sql) {
            QTest::newRow(name) << QString::fromLatin1(login) << QString::fromUtf8(sql);
        };
        row("B's password", "A", "ALTER ROLE %B PASSWORD 'x'");
        row("B's settings", "A", "ALTER ROLE %B SET statement_timeout = 1");
        row("B's settings in a database", "A", "ALTER ROLE %B IN DATABASE %D SET statement_timeout = 1");
        row("B out of the group", "A", "REVOKE %G FROM %B");
        row("B out of the group, as the shared login", "shared", "REVOKE %G FROM %B");
        row("the shared login out of the group", "shared", "REVOKE %G FROM CURRENT_USER");
        row("the group's password", "A", "ALTER ROLE %G PASSWORD 'x'");
        row("the group's settings", "A", "ALTER ROLE %G SET statement_timeout = 1");
        row("the group to another", "A", "GRANT %G TO %B WITH ADMIN OPTION");
        row("B's note", "A", "COMMENT ON ROLE %B IS 'x'");
        row("drop B", "A", "DROP ROLE %B");
        row("rename B", "A", "ALTER ROLE %B RENAME TO lookup_renamed");
        row("an attribute", "A", "ALTER ROLE CURRENT_USER CREATEDB");
        row("a connection limit", "A", "ALTER ROLE CURRENT_USER CONNECTION LIMIT 0");
        row("an expiry", "A", "ALTER ROLE CURRENT_USER VALID UNTIL '2000-01-01'");
        row("make a lookup login", "A",
            "SELECT %O.keep_lookup_login(current_user, 'SCRAM-SHA-256$4096:x', 'qorv-lookup:x')");
    }
    void clerkReachesNoOtherLookupLogin()
    {
        if (!inst_->isPostgres())
            QSKIP("the lookup logins: PostgreSQL");
        QFETCH(QString, login);
        QFETCH(QString, sql);
        sql.replace(QStringLiteral("%A"), physical(kLoginA))
            .replace(QStringLiteral("%B"), QLatin1Char('"') + physical(kLoginB) + QLatin1Char('"'))
            .replace(QStringLiteral("%G"),
                     QLatin1Char('"') + physical(InstallSettings::lookupGroup()) + QLatin1Char('"'))
            .replace(QStringLiteral("%D"),
                     QLatin1Char('"') + inst_->settings().physicalDatabaseName(db_) + QLatin1Char('"'))
            .replace(QStringLiteral("%O"), QLatin1Char('"') + roleOwnerName(inst_->settings()) + QLatin1Char('"'));
        Connection c = asLookup(test::Installation::systemDatabaseName(), login);
        QString refusal;
        try {
            c.exec(sql);
        } catch (const DbError& e) {
            refusal = e.nativeCode();
        }
        QCOMPARE(refusal, QStringLiteral("42501"));
        QVERIFY(readsTheLists(QStringLiteral("B")));
    }

    // What a clerk may change of his workstation's own login (its password, its settings, whom
    // it grants itself to) takes the lists from that workstation alone; the administrator's next
    // login gives it the file's password again and takes the rest back.
    void clerkBreaksOnlyHisWorkstation()
    {
        if (!inst_->isPostgres())
            QSKIP("the lookup logins: PostgreSQL");
        const QString a = physical(kLoginA);
        const QString b = physical(kLoginB);
        {
            Connection c = asLookup(test::Installation::systemDatabaseName(), QStringLiteral("A"));
            c.exec(QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD 'taken-by-the-clerk'"));
            c.exec(QStringLiteral("ALTER ROLE CURRENT_USER SET statement_timeout = 1"));
            c.exec(QStringLiteral("ALTER ROLE CURRENT_USER SET search_path = pg_catalog"));
            c.exec(QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE \"%1\" SET default_transaction_read_only = on")
                       .arg(inst_->settings().physicalDatabaseName(db_)));
            // An older server let a login grant membership in itself: the others get
            // nothing by it, and it goes again.
            try {
                c.exec(QStringLiteral("GRANT \"%1\" TO \"%2\"").arg(a, b));
            } catch (const DbError&) {
            }
        }
        QVERIFY_THROWS_EXCEPTION(DbError, asLookup(db_, QStringLiteral("A")));
        QVERIFY(readsTheLists(QStringLiteral("B")));
        QVERIFY(readsTheLists(QStringLiteral("shared")));
        Connection su = inst_->openAsAdmin(test::Installation::systemDatabaseName());
        const QString settings = QStringLiteral("SELECT COUNT(*) FROM pg_db_role_setting s JOIN pg_roles r "
                                                "ON r.oid = s.setrole WHERE r.rolname = ?");
        const QString members = QStringLiteral("SELECT COUNT(*) FROM pg_auth_members m JOIN pg_roles r "
                                               "ON r.oid = m.roleid WHERE r.rolname = ?");
        QCOMPARE(su.scalar(settings, {a}).toInt(), 2);

        // The administrator's login on workstation A.
        server::keepOwnLookupLogin(su, kLoginA, kPasswordA, QStringLiteral("wks-a"));
        QVERIFY(readsTheLists(QStringLiteral("A")));
        QCOMPARE(su.scalar(settings, {a}).toInt(), 0);
        QCOMPARE(su.scalar(members, {a}).toInt(), 0);
        QVERIFY(su.scalar(QStringLiteral("SELECT rolcanlogin AND rolinherit AND NOT rolcreatedb AND NOT rolcreaterole "
                                         "AND rolconnlimit = -1 FROM pg_roles WHERE rolname = ?"),
                          {a})
                    .toBool());
        QVERIFY(readsTheLists(QStringLiteral("B")));
    }

    // An account set made without its lists granted (no Keepdesk step yet) refuses the lookup login.
    void otherAccountSetStaysClosed()
    {
        if (!inst_->isPostgres())
            QSKIP("the lookup login: PostgreSQL");
        const QString other = inst_->createAccountSet(QStringLiteral("CLOSEDSET"));
        // As every restore leaves an account set: no CONNECT for PUBLIC.
        Connection admin = inst_->openAsAdmin(other);
        admin.exec(admin
                       .scalar(QStringLiteral("SELECT format('REVOKE CONNECT, TEMPORARY ON DATABASE %I FROM PUBLIC', "
                                              "current_database())"))
                       .toString());
        QVERIFY_THROWS_EXCEPTION(DbError, asLookup(other));
        QVERIFY(!server::listGranted(admin, server::LoginList::Operators));   // no view yet
        // Given to it, its lists open.
        server::grantAccountSetLists(admin);
        QVERIFY(server::listGranted(admin, server::LoginList::Operators));
        Connection c = asLookup(other);
        QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM xt_login_operators")).toInt() > 0);
    }
};

QTEST_GUILESS_MAIN(TstLoginLists)
#include "tst_login_lists.moc"
