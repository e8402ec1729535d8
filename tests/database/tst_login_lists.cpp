// The lists of the shell's login window on PostgreSQL: the lookup login reads
// them, through the views granted to it, and nothing else; an account set not
// given to it stays closed. On SQLite the lists are the tables.
#include <QtTest>

#include "database/account/login_lists.h"
#include "database/account/login_session.h"
#include "database/system/system_database.h"
#include "platform/admin/server_admin.h"
#include "platform/db/connection.h"
#include "tests/support/installation.h"

#include <memory>

using namespace qorv;

namespace {

// initTestCase() gives the lookup login this password and asLookup() connects with it. Both must
// use the same one, or the PostgreSQL tests could not connect.
const QString kLookupPassword = QStringLiteral("lookup-pw-1");

}   // namespace

// All tests share one installation, made once in initTestCase(). Each test skips itself on the
// engine it is not about, so what initTestCase() leaves out on SQLite is never asked for there.
class TstLoginLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;

    // Opens a new connection as the lookup login. A refusal by the server comes out as DbError,
    // which otherAccountSetStaysClosed() counts on.
    Connection asLookup(const QString& database)
    {
        return Connection::open(inst_->connectionText(database), InstallSettings::lookupUser(), kLookupPassword,
                                inst_->settings());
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
        // lookupReadsTheLists() looks for this row by Number '01' and YNuse '1' and expects db_
        // back, so the values here and there must change together.
        sys.exec(QStringLiteral("INSERT INTO KeepSystem_DataBases (DataBasesName, Number, CountingRoomName, YNuse) "
                                "VALUES (?, '01', '列表公司', '1')"),
                 {db_});
        // A PostgreSQL role belongs to the whole server, so making it over the system database
        // serves db_ too. It comes before the lists are granted, as a grant needs its role to
        // exist.
        account::makeLookupLogin(sys, kLookupPassword);
        Connection admin = inst_->openAsAdmin(db_);
        account::ensureLoginSessionTable(admin);   // the session functions, which the lookup login must not use
        account::grantAccountSetLists(admin);
    }
    void cleanupTestCase() { inst_.reset(); }

    void sqliteReadsTheTables()
    {
        if (inst_->isPostgres())
            QSKIP("SQLite's lists");
        Connection c = inst_->openAsSuite(db_);
        QCOMPARE(account::loginListSource(c, account::LoginList::Operators), QStringLiteral("Gy_Czygl"));
        QVERIFY(!account::isLookupLogin(c));
    }

    // Everything the login window shows before an operator is known.
    void lookupReadsTheLists()
    {
        if (!inst_->isPostgres())
            QSKIP("the lookup login: PostgreSQL");
        Connection sys = asLookup(test::Installation::systemDatabaseName());
        // A table or view name cannot be a bound parameter, so the source's name is joined into
        // the SQL text.
        const QString sets = account::loginListSource(sys, account::LoginList::AccountSets);
        QCOMPARE(sys.scalar(QStringLiteral("SELECT DataBasesName FROM ") + sets
                            + QStringLiteral(" WHERE Number = '01' AND YNuse = '1'"))
                     .toString()
                     .trimmed(),
                 db_);
        Connection c = asLookup(db_);
        QVERIFY(account::isLookupLogin(c));
        const QString operators = account::loginListSource(c, account::LoginList::Operators);
        const QString roles = account::loginListSource(c, account::LoginList::Roles);
        const QString calendar = account::loginListSource(c, account::LoginList::Calendar);
        // The suite's login counts the same rows straight from the tables, so a view that left out
        // or doubled rows would give another number.
        Connection owner = inst_->openAsSuite(db_);
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + operators + QStringLiteral(" o JOIN ") + roles
                     + QStringLiteral(" r ON r.RoleCode = o.RoleCode"))
                .toInt(),
            owner.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_Czygl c JOIN Sys_Role r ON r.RoleCode = c.RoleCode"))
                .toInt());
        // Equal counts would also pass with nothing on either side, so the operators' view must
        // hold at least one row.
        QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + operators).toInt() > 0);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT KjYear) FROM ") + calendar).toInt(),
                 owner.scalar(QStringLiteral("SELECT COUNT(DISTINCT KjYear) FROM Gy_kjrlb")).toInt());
    }

    // What the installation file's lookup login must never do: write, read a
    // table, see a password hash, or act through the session functions.
    void lookupDoesNothingElse_data()
    {
        // True runs the statement in the system database, false in the account set db_.
        QTest::addColumn<bool>("system");
        QTest::addColumn<QString>("sql");
        const auto row = [](const char* name, bool system, const char* sql) {
            QTest::newRow(name) << system << QString::fromUtf8(sql);
        };
        row("operators' table", false, "SELECT czybm FROM Gy_Czygl");
        row("password hashes", false, "SELECT czmm FROM Gy_Czygl");
        row("rights", false, "SELECT * FROM Sys_RoleFunction");
        row("sessions", false, "SELECT * FROM Xt_LoginSession");
        row("a document table", false, "SELECT * FROM Gy_kjrlb");
        row("insert an operator", false, "INSERT INTO Gy_Czygl (czybm, czymc, RoleCode) VALUES ('X9', 'x', '000')");
        // PostgreSQL lets a simple view be written through to its table, so being able to read a
        // view must not bring the right to change it.
        row("insert through the view", false, "INSERT INTO xt_login_operators (czybm, czymc) VALUES ('X9', 'x')");
        row("update through the view", false, "UPDATE xt_login_calendar SET cwzzjzbz = 1");
        row("delete through the view", false, "DELETE FROM xt_login_roles");
        row("make a table", false, "CREATE TABLE lookup_made (a integer)");
        // A new PostgreSQL database gives TEMPORARY to PUBLIC by default, so this is refused only
        // where that right was taken away.
        row("a session table", false, "CREATE TEMPORARY TABLE lookup_made (a integer)");
        // New functions may be run by PUBLIC by default too, so a refusal needs that right
        // revoked.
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
        QFETCH(bool, system);
        QFETCH(QString, sql);
        // Connecting stays outside the check below: a login that cannot get in fails the test and
        // does not pass as a refused statement.
        Connection c = asLookup(system ? test::Installation::systemDatabaseName() : db_);
        // Any DbError passes, so a row added to the data must name tables, columns and functions
        // that exist, or it shows nothing about rights.
        QVERIFY_THROWS_EXCEPTION(DbError, c.exec(sql));
    }

    // An account set made without its lists granted (no Keepdesk step yet) refuses the lookup login.
    void otherAccountSetStaysClosed()
    {
        if (!inst_->isPostgres())
            QSKIP("the lookup login: PostgreSQL");
        // A second account set is needed, as initTestCase() has already granted the lists of db_.
        const QString other = inst_->createAccountSet(QStringLiteral("CLOSEDSET"));
        // As every restore leaves an account set: no CONNECT for PUBLIC.
        Connection admin = inst_->openAsAdmin(other);
        admin.exec(admin
                       .scalar(QStringLiteral("SELECT format('REVOKE CONNECT, TEMPORARY ON DATABASE %I FROM PUBLIC', "
                                              "current_database())"))
                       .toString());
        QVERIFY_THROWS_EXCEPTION(DbError, asLookup(other));
        // Given to it, its lists open.
        account::grantAccountSetLists(admin);
        // The same login and password now get in, so the grant has to bring CONNECT as well as the
        // views.
        Connection c = asLookup(other);
        QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM xt_login_operators")).toInt() > 0);
    }
};

// No GUI application is made, so the test needs no display. The .moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstLoginLists)
#include "tst_login_lists.moc"
