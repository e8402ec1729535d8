// The login's road without its window: the password check's and the password change's refusals
// are kinds, in the order the windows tell them, and a login writes his session and ends the one
// handed over before. On SQLite and, with a test server named, PostgreSQL.

#include "database/account/login_session.h"
#include "database/server/session_functions.h"
#include "database/account/operator_roles.h"
#include "platform/compat/password_code.h"
#include "platform/db/held_login.h"
#include "platform/host/host.h"
#include "shell/data/login_road.h"
#include "tests/support/account_set_fixture.h"

#include <QTest>

using namespace qorv;
using qorv::shell::Refusal;

Q_DECLARE_METATYPE(qorv::shell::Refusal)

class TstLoginRoad : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        makeAccountSet(QStringLiteral("DBROAD"));
        {
            Connection c = open();
            test::Installation::addOperator(c, QStringLiteral("003"), QStringLiteral("王五"), QStringLiteral("w5"),
                                            QStringLiteral("000"));
            // An operator whose stored password is still the older digest.
            c.exec(QStringLiteral("INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode) VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("002"), QStringLiteral("李四"), *PasswordCode(QStringLiteral("abc")),
                    QStringLiteral("000")});
        }
        inst_->keep();
    }
    void init() { inst_->rewind(); }

    void cleanupTestCase() { inst_.reset(); }

    void passwordCheck_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<bool>("upgrade");
        QTest::newRow("no such operator") << "999"
                                          << "w5" << Refusal::UnknownOperator << false;
        QTest::newRow("wrong password") << "003"
                                        << "w6" << Refusal::WrongPassword << false;
        QTest::newRow("his password") << "003"
                                      << "w5" << Refusal::None << false;
        QTest::newRow("blanks are typed") << "003"
                                          << " w5" << Refusal::WrongPassword << false;
        QTest::newRow("older digest") << "002"
                                      << "abc" << Refusal::None << true;
        QTest::newRow("older digest, wrong") << "002"
                                             << "abd" << Refusal::WrongPassword << false;
    }
    void passwordCheck()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(Refusal, refusal);
        QFETCH(bool, upgrade);
        Connection c = open();
        const shell::PasswordCheck check = shell::checkLoginPassword(c, code, password);
        QCOMPARE(check.why, refusal);
        QCOMPARE(check.upgrade, upgrade);
    }

    // On a server the check reads, beside his hash, whether his own login may log in, and brings
    // the session functions up where the account set holds another build's or lacks the call;
    // asked again on the same connection it answers the same.
    void passwordCheckOnTheSetsFunctions_data()
    {
        QTest::addColumn<QStringList>("older");   // what the owner's statements make of the set
        QTest::addColumn<QString>("login");       // 003's own login: none, with or without a password
        const QString older = QStringLiteral("COMMENT ON TABLE Xt_OperatorLogin IS 'qorv-functions:older'");
        const QString missing = QStringLiteral("DROP FUNCTION xt_operator_password(text)");
        QTest::newRow("this build's") << QStringList {} << "none";
        QTest::newRow("this build's, his own login") << QStringList {} << "password";
        QTest::newRow("this build's, his login without a password") << QStringList {} << "no password";
        QTest::newRow("an older build's, his own login") << QStringList {older} << "password";
        QTest::newRow("the password call missing") << QStringList {missing} << "none";
        QTest::newRow("the password call missing, his own login") << QStringList {missing} << "password";
    }
    void passwordCheckOnTheSetsFunctions()
    {
        if (!inst_->isPostgres())
            QSKIP("the session functions and the operators' own logins: PostgreSQL");
        QFETCH(QStringList, older);
        QFETCH(QString, login);
        {
            Connection admin = inst_->openAsAdmin(db_);
            server::ensureLoginSessionTable(admin);
            if (login != QLatin1String("none"))
                account::makeOperatorRole(
                    admin, QStringLiteral("003"),
                    login == QLatin1String("password") ? std::optional<QString>(QStringLiteral("w5")) : std::nullopt);
            for (const QString& sql : std::as_const(older))
                admin.exec(sql);
            QCOMPARE(server::serverSessionsInstalled(admin), older.isEmpty());
        }
        const bool mayLogIn = login == QLatin1String("password");
        Connection c = open();
        for (const char* password : {"w5", "w6"}) {
            const shell::PasswordCheck check =
                shell::checkLoginPassword(c, QStringLiteral("003"), QString::fromLatin1(password));
            QCOMPARE(check.why, qstrcmp(password, "w5") == 0 ? Refusal::None : Refusal::WrongPassword);
            QCOMPARE(check.ownLoginMayLogIn, std::optional<bool>(mayLogIn));
            QVERIFY(server::serverSessionsInstalled(c));
        }
        QCOMPARE(shell::checkLoginPassword(c, QStringLiteral("999"), QStringLiteral("w5")).why,
                 Refusal::UnknownOperator);
    }

    // The password check's steps beside its thread: a first step that fails comes back as
    // thrown, the thread's work unrun and nothing left waiting; one that finds nothing to go on
    // with leaves the questions after it unasked, the work done.
    void serverStepsBesideTheHash()
    {
        Connection c = open();
        bool worked = false, asked = false;
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 server::ensureServerSessionsWhile(
                                     c,
                                     [&]() -> bool {
                                         c.query(QStringLiteral("SELECT * FROM no_such_table"));
                                         return true;
                                     },
                                     [&] { worked = true; }, [&] { asked = true; }));
        QVERIFY(!worked);
        QVERIFY(!asked);
        server::ensureServerSessionsWhile(
            c, [] { return false; }, [&] { worked = true; }, [&] { asked = true; });
        QVERIFY(worked);
        QVERIFY(!asked);
    }

    // Each refusal leaves the stored password as it was; the first that applies is told.
    void passwordChangeRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<Refusal>("refusal");
        QTest::newRow("operator gone") << "999"
                                       << "w5"
                                       << "n1"
                                       << "n1" << Refusal::OperatorDeleted;
        QTest::newRow("wrong old, nothing new") << "003"
                                                << "w6"
                                                << ""
                                                << "" << Refusal::WrongOldPassword;
        QTest::newRow("nothing new") << "003"
                                     << "w5"
                                     << ""
                                     << "" << Refusal::EmptyNewPassword;
        QTest::newRow("the old one") << "003"
                                     << "w5"
                                     << "w5"
                                     << "w5" << Refusal::UnchangedPassword;
        QTest::newRow("confirmation differs") << "003"
                                              << "w5"
                                              << "n1"
                                              << "n2" << Refusal::ConfirmationDiffers;
    }
    void passwordChangeRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(Refusal, refusal);
        Connection c = open();
        const shell::Outcome done =
            shell::changeOwnPassword(c, {inst_->connectionText(db_), code, oldPassword, newPassword, confirmation});
        QCOMPARE(done.why, refusal);
        QCOMPARE(shell::checkLoginPassword(c, QStringLiteral("003"), QStringLiteral("w5")).why, Refusal::None);
    }

    // A change goes through once: the same boxes again find the old password gone.
    void passwordChangeThenAgain()
    {
        Connection c = open();
        const shell::PasswordChange change {inst_->connectionText(db_), QStringLiteral("003"), QStringLiteral("w5"),
                                            QStringLiteral("Neu"), QStringLiteral("Neu")};
        QCOMPARE(shell::changeOwnPassword(c, change).why, Refusal::None);
        QCOMPARE(shell::checkLoginPassword(c, QStringLiteral("003"), QStringLiteral("Neu")).why, Refusal::None);
        QCOMPARE(shell::checkLoginPassword(c, QStringLiteral("003"), QStringLiteral("w5")).why, Refusal::WrongPassword);
        QCOMPARE(shell::changeOwnPassword(c, change).why, Refusal::WrongOldPassword);
    }

    // The login writes his session, ends the one handed over before, and stores a hash where his
    // password was the older digest.
    void loginWritesHisSession()
    {
        Connection c = open();
        shell::LoginRequest request = loginOf(QStringLiteral("002"), QStringLiteral("abc"));
        request.upgradePassword = true;
        shell::LoginOutcome first = shell::logIn(c, request);
        QCOMPARE(first.why, Refusal::None);
        Connection& working = first.own ? *first.own : c;
        const std::optional<account::LoginSession> session = account::findLoginSession(working, first.token);
        QVERIFY(session);
        QCOMPARE(session->operatorCode, QStringLiteral("002"));
        QCOMPARE(session->operatorLabel, QStringLiteral("系统管理员.李四"));
        // What the login answers of the row it wrote is the row as it is read back.
        QVERIFY(first.session);
        QCOMPARE(first.session->operatorCode, session->operatorCode);
        QCOMPARE(first.session->roleCode, session->roleCode);
        QCOMPARE(first.session->roleCode, QStringLiteral("000"));
        QCOMPARE(first.session->operatorLabel, session->operatorLabel);
        QCOMPARE(first.session->hostName, session->hostName);
        QCOMPARE(first.session->hostName, localHostName().trimmed());
        QCOMPARE(shell::checkLoginPassword(c, QStringLiteral("002"), QStringLiteral("abc")).upgrade, false);

        request.upgradePassword = false;
        request.previousToken = first.token;
        const shell::LoginOutcome second = shell::logIn(c, request);
        QCOMPARE(second.why, Refusal::None);
        QVERIFY(!account::findLoginSession(working, first.token));
        QVERIFY(account::findLoginSession(working, second.token));
        shell::endLogin(working, second.token);
        QVERIFY(!account::findLoginSession(working, second.token));
    }

    // An operator deleted after the window listed him is refused in the suite's own words on
    // both engines: the login window shows the refusal's text as it is.
    void operatorGoneRefusedInTheSuitesWords()
    {
        Connection c = open();
        c.exec(QStringLiteral("DELETE FROM Gy_Czygl WHERE czybm = '003'"));
        shell::LoginRequest request = loginOf(QStringLiteral("003"), QStringLiteral("w5"));
        QString refusal;
        try {
            shell::logIn(c, request);
        } catch (const DbError& e) {
            refusal = e.text();
        }
        QCOMPARE(refusal, QStringLiteral("操作员\"003\"不存在或其角色不存在!"));
    }

    // His own login calls the session functions the account set holds without asking their
    // version first: on a set holding an older build's he logs in and the owner's next login
    // brings them up; where the call is missing his login fails as one that asks first does.
    void ownLoginTakesTheFunctionsTheSetHolds_data()
    {
        QTest::addColumn<QStringList>("older");   // what the owner's statements make of the set
        QTest::addColumn<bool>("logsIn");
        QTest::addColumn<bool>("told");   // the login answers with the session row it wrote
        QTest::newRow("an older build's")
            << QStringList {QStringLiteral("COMMENT ON TABLE Xt_OperatorLogin IS 'qorv-functions:older'")} << true
            << true;
        // An older build's session call answered nothing: the login still goes through, and the
        // row is read back where it is needed.
        QTest::newRow("an older session call")
            << QStringList {QStringLiteral("COMMENT ON TABLE Xt_OperatorLogin IS 'qorv-functions:older'"),
                            QStringLiteral("DROP FUNCTION xt_open_login_session(text, text, text, text)"),
                            QStringLiteral(
                                "CREATE FUNCTION xt_open_login_session(p_hash text, p_czybm text, p_host text, "
                                "p_previous text) RETURNS void LANGUAGE sql SECURITY DEFINER "
                                "SET search_path = public, pg_temp AS $$ "
                                "INSERT INTO Xt_LoginSession (TokenHash, czybm, RoleCode, Xtczy, HostName, LoginTime, "
                                "LoginRole) SELECT p_hash, trim(c.czybm), trim(c.RoleCode), "
                                "trim(r.RoleName) || '.' || trim(c.czymc), trim(p_host), LOCALTIMESTAMP(0), "
                                "session_user::varchar FROM Gy_Czygl c JOIN Sys_Role r ON r.RoleCode = c.RoleCode "
                                "WHERE c.czybm = p_czybm::citext $$")}
            << true << false;
        QTest::newRow("the session call missing")
            << QStringList {QStringLiteral("DROP FUNCTION xt_open_login_session(text, text, text, text)")} << false
            << false;
    }
    void ownLoginTakesTheFunctionsTheSetHolds()
    {
        if (!inst_->isPostgres())
            QSKIP("the operators' own logins: PostgreSQL");
        QFETCH(QStringList, older);
        QFETCH(bool, logsIn);
        QFETCH(bool, told);
        {
            Connection admin = inst_->openAsAdmin(db_);
            server::ensureLoginSessionTable(admin);
            account::makeOperatorRole(admin, QStringLiteral("003"), QStringLiteral("w5"));
            for (const QString& sql : std::as_const(older))
                admin.exec(sql);
            QVERIFY(!server::serverSessionsInstalled(admin));
        }
        Connection c = open();
        shell::LoginRequest request = loginOf(QStringLiteral("003"), QStringLiteral("w5"));
        if (logsIn) {
            shell::LoginOutcome out = shell::logIn(c, request);
            QCOMPARE(out.why, Refusal::None);
            QVERIFY(out.own);
            const std::optional<account::LoginSession> session = account::findLoginSession(*out.own, out.token);
            QVERIFY(session);
            QCOMPARE(session->roleCode, QStringLiteral("000"));
            QCOMPARE(bool(out.session), told);
            if (told)
                QCOMPARE(out.session->operatorLabel, session->operatorLabel);
            Connection admin = inst_->openAsAdmin(db_);
            QVERIFY(!server::serverSessionsInstalled(admin));
            server::ensureLoginSessionTable(admin);
            QVERIFY(server::serverSessionsInstalled(admin));
            return;
        }
        QString asked;
        try {
            Connection own =
                Connection::open(request.connectionText, account::operatorRoleName(db_, request.operatorCode),
                                 ownLoginPassword(request.password), inst_->settings());
            account::openLoginSession(own, request.operatorCode, request.hostName);
        } catch (const DbError& e) {
            asked = e.text().section(QLatin1Char('\n'), 0, 0);   // the statement's name aside
        }
        QVERIFY(!asked.isEmpty());
        try {
            shell::logIn(c, request);
            QFAIL("logged in without the session call");
        } catch (const DbError& e) {
            QCOMPARE(e.text().section(QLatin1Char('\n'), 0, 0), asked);
        }
    }

private:
    // The login of an operator with a password, on this workstation, as the window asks it.
    shell::LoginRequest loginOf(const QString& code, const QString& password) const
    {
        shell::LoginRequest request;
        request.connectionText = inst_->connectionText(db_);
        request.database = db_;
        request.operatorCode = code;
        request.password = password;
        request.hostName = localHostName();
        return request;
    }
};

QTEST_GUILESS_MAIN(TstLoginRoad)
#include "tst_login_road.moc"
