/*
 * Builds one installation with an account set and keeps a connection open as the suite's login,
 * through which operators, rights, calendar and log rows are written and read. An account set must
 * be opened before the other members are used, since they go through the shared `conn`, `inst` and
 * `db`. Logging in makes sure the role and operator rows exist, opens a session row and saves its
 * token with the login values. On PostgreSQL a login can then be repeated over the operator's own
 * server login.
 */
#include "tests/support/library_fixture.h"

#include <QDate>
#include <QTest>

#include "database/account/login_session.h"
#include "database/server/operator_grants.h"
#include "database/account/operator_roles.h"
#include "platform/db/held_login.h"
#include "platform/host/host.h"
#include "platform/settings/settings.h"

namespace qorv::test {

void LibraryFixture::openAccountSet(const QString& name, const DatabaseBuilder& extra)
{
    // The system database comes first because creating it also makes the login that openAsSuite()
    // connects with.
    inst = std::make_unique<Installation>();
    inst->createSystemDatabase();
    db = inst->createAccountSet(name, extra);
    conn = std::make_unique<Connection>(inst->openAsSuite(db));
}

void LibraryFixture::openAccountSetAs(const QString& name, const QString& operatorName, const QString& roleName)
{
    loginName = roleName + QLatin1Char('.') + operatorName;
    openAccountSet(name);
    addOperator(QStringLiteral("001"), operatorName, QStringLiteral("01"), roleName);
}

void LibraryFixture::closeAccountSet()
{
    // The connection closes before the installation goes, because PostgreSQL refuses to drop a
    // database that is still in use.
    dropHeldLogin();
    conn.reset();
    inst.reset();
}

void LibraryFixture::addOperator(const QString& code, const QString& name, const QString& roleCode,
                                 const QString& roleName)
{
    if (!roleName.isEmpty())
        Installation::addRole(*conn, roleCode, roleName);
    Installation::addOperator(*conn, code, name, QStringLiteral("pw"), roleCode);
}

void LibraryFixture::addCalendar(Connection& c, int year)
{
    for (int m = 1; m <= 12; ++m) {
        const QDate start(year, m, 1);
        // The last day is found from the next month's first: for February 2026, 1 March less one
        // day gives 28 February, and leap years come out right too.
        c.exec(QStringLiteral("INSERT INTO Gy_kjrlb (KjYear, Period, qsrq, zzrq) VALUES (?, ?, ?, ?)"),
               {year, m, start, start.addMonths(1).addDays(-1)});
    }
}

bool storeLoginValues(Connection& conn, LoginValues values)
{
    // The token saved by the previous login is loaded here, before save() overwrites it, so that
    // its session can be ended. `values` is a copy, so the caller never sees the new token.
    values.XtSession = account::openLoginSession(conn, values.Xtczybm, localHostName(), LoginValues::load().XtSession);
    return values.save();
}

void LibraryFixture::saveLogin(const QString& operatorCode, const QString& role, const QString& date)
{
    // Only an operator with a row in a role with a row can log in: a test
    // that made neither gets them as an administrator would make them, named
    // after loginName ("role name.operator name").
    if (conn->query(QStringLiteral("SELECT 1 FROM Sys_Role WHERE RoleCode = ?"), {role}).isEmpty()) {
        // "会计.赵六" has its dot at 2, giving role 会计 and operator 赵六. Without a dot the role is
        // named 角色 and the operator takes the whole text, as -1 + 1 starts at 0.
        const int dot = loginName.indexOf(QLatin1Char('.'));
        Installation::addRole(*conn, role, dot < 0 ? QStringLiteral("角色") : loginName.left(dot));
    }
    if (conn->query(QStringLiteral("SELECT 1 FROM Gy_Czygl WHERE czybm = ?"), {operatorCode}).isEmpty())
        Installation::addOperator(*conn, operatorCode, loginName.mid(loginName.indexOf(QLatin1Char('.')) + 1),
                                  QStringLiteral("pw"), role);
    // Moves an operator who already existed in another role.
    conn->exec(QStringLiteral("UPDATE Gy_Czygl SET RoleCode = ? WHERE czybm = ?"), {role, operatorCode});
    QVERIFY(storeLoginValues(*conn, loginValues(operatorCode, role, date)));
}

LoginValues LibraryFixture::loginValues(const QString& operatorCode, const QString& role, const QString& date) const
{
    LoginValues v;
    v.Xtsjljc = inst->connectionText(db);
    v.Xt_RoleCode = role;
    v.Xtczy = loginName;
    v.Xtczybm = operatorCode;
    v.Xtdwm = loginCompany;
    v.Xtrq = date;
    // The login's year is its date's, as the login window takes it.
    v.XtYear = date.left(4);
    v.ServerName = inst->server();
    return v;
}

void LibraryFixture::saveOwnLogin(const QString& operatorCode, const QString& role, const QString& password)
{
    saveLogin(operatorCode, role);
    // A failed QVERIFY in saveLogin() returns only from that function, so the failure has to be
    // checked here.
    if (!inst->isPostgres() || QTest::currentTestFailed())
        return;
    {
        Connection admin = inst->openAsAdmin(db);
        account::makeOperatorRole(admin, operatorCode, password);
    }
    const HeldLogin login {inst->connectionText(db), account::operatorRoleName(db, operatorCode), password};
    holdLogin(login);
    Connection own =
        Connection::open(login.connectionText, login.user, ownLoginPassword(login.password), inst->settings());
    // Replaces the session saveLogin() opened over the suite's connection; the date repeats
    // saveLogin()'s default.
    QVERIFY(storeLoginValues(own, loginValues(operatorCode, role, QStringLiteral("2026-05-20"))));
}

void LibraryFixture::clearLog() { conn->exec(QStringLiteral("DELETE FROM System_Log")); }

void LibraryFixture::grantOnly(const QStringList& keys, const QString& role)
{
    // Without a role condition this clears every role's rights, not just those of `role`.
    conn->exec(QStringLiteral("DELETE FROM Sys_RoleFunction"));
    for (const QString& k : keys)
        Installation::grantRight(*conn, role, k);
}

void LibraryFixture::roleHolds(const QStringList& keys, const QString& role)
{
    // The rights rows must be stored first, as the regrant works from them as they stand.
    grantOnly(keys, role);
    Connection admin = inst->openAsAdmin(db);
    test::Installation::regrantRole(admin, role);
}

QStringList LibraryFixture::logRows() const
{
    QStringList rows;
    for (const Row& r :
         conn->query(QStringLiteral("SELECT userid, WorkList, SystemName, State FROM System_Log ORDER BY ID")))
        rows << QStringList {r.string("userid"), r.string("WorkList"), r.string("SystemName"), r.string("State")}.join(
            QLatin1Char('|'));
    return rows;
}

}   // namespace qorv::test
