// What an operator's own server login costs beside today's one suite login (PostgreSQL; on
// SQLite there is nothing to measure and the bench says so).
//
// An account set from the template, operator 001 with role 000 (every function of the tree)
// and a login role of his own, made by hand and dropped at the end. Printed, the best of three
// runs each, the two sides taking turns:
//   - the grants: applyOperatorGrants() for the operator, beside a plain program that gives a
//     role CONNECT and every table in three statements (what a careful engineer writes when he
//     only separates the login);
//   - 20 logins: a connection opened, the session opened, read back and closed by the suite's
//     functions, once as the operator's own role and once as the suite's login, beside a plain
//     program that opens the suite's login and writes, reads and deletes the session row with
//     plain statements;
//   - 2,000 statements: a department read by its code and written back, each on its own, as the
//     operator's own role and as the suite's login (the server's privilege checks are the
//     difference).
#include "database/account/login_session.h"
#include "database/server/operator_grants.h"
#include "platform/db/connection.h"
#include "platform/security/random_secret.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"
#include "tests/support/test_server.h"
#include "bench/common/timing.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

using namespace qorv;

namespace {

constexpr int kLogins = 20;
constexpr int kStatements = 2000;

void statements(Connection& c)
{
    for (int i = 0; i < kStatements; ++i) {
        const QString code = QStringLiteral("B%1").arg(i % 50);
        const QString name =
            c.scalar(QStringLiteral("SELECT DeptName FROM Gy_Department WHERE DeptCode = ?"), {code}).toString();
        c.exec(QStringLiteral("UPDATE Gy_Department SET DeptName = ? WHERE DeptCode = ?"), {name, code});
    }
}

bool run(const char* engine)
{
    if (qstrcmp(engine, "postgresql") != 0) {
        std::printf("engine %s: no server logins to measure\n", engine);
        return true;
    }
    test::useEngine(engine);
    auto inst = std::make_unique<test::Installation>();
    inst->createSystemDatabase();
    const QString db = inst->createAccountSet(QStringLiteral("DBBENCH"));
    const QString role = inst->settings().databasePrefix.toLower() + QStringLiteral("clerk_001");
    const QString plainRole = inst->settings().databasePrefix.toLower() + QStringLiteral("plain_001");
    const QString password = QStringLiteral("Bench-pw-1");
    Connection su = Connection::openPostgres(test::superuserParams());
    su.exec(QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD '%2'").arg(role, password));
    su.exec(QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD '%2'").arg(plainRole, password));
    QString physical;
    {
        Connection c = inst->openAsSuite(db);
        physical = c.physicalName();
        test::Installation::addOperator(c, QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("pw"),
                                        QStringLiteral("000"));
        for (int i = 0; i < 50; ++i)
            c.exec(QStringLiteral("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES (?, ?)"),
                   {QStringLiteral("B%1").arg(i), QStringLiteral("部门%1").arg(i)});
    }
    Connection admin = inst->openAsAdmin(db);

    const auto [grants, plainGrants] = bench::bestOfThreeInTurns(
        [&] { server::applyOperatorGrants(admin, role, QStringLiteral("001")); },
        [&] {
            admin.exec(
                QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE \"%1\" TO \"%2\"").arg(physical, plainRole));
            admin.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO \"%1\"")
                           .arg(plainRole));
            admin.exec(QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO \"%1\"")
                           .arg(plainRole));
        });
    std::printf("engine postgresql: grants of one operator %.1f ms, plain grants %.1f ms (x%.1f)\n", grants,
                plainGrants, grants / plainGrants);

    PgParams asOperator = test::superuserParams(physical);
    asOperator.user = role;
    asOperator.password = password;
    PgParams asSuite = test::superuserParams(physical);
    asSuite.user = inst->settings().physicalRoleName(InstallSettings::suiteUser());
    asSuite.password = inst->settings().suitePassword;
    const auto suiteLogins = [&](const PgParams& p) {
        for (int i = 0; i < kLogins; ++i) {
            Connection c = Connection::openPostgres(p);
            const QString token = account::openLoginSession(c, QStringLiteral("001"), QStringLiteral("bench"));
            if (!account::findLoginSession(c, token))
                throw DbError(DbError::Other, QStringLiteral("no session read back"));
            account::closeLoginSession(c, token);
        }
    };
    const auto [operatorLogins, suiteLogin] =
        bench::bestOfThreeInTurns([&] { suiteLogins(asOperator); }, [&] { suiteLogins(asSuite); });
    const auto [ignored, plainLogins] = bench::bestOfThreeInTurns(
        [] {},
        [&] {
            for (int i = 0; i < kLogins; ++i) {
                Connection c = Connection::openPostgres(asSuite);
                const QString hash = secretDigest(randomSecret(32));
                c.exec(QStringLiteral("INSERT INTO Xt_LoginSession (TokenHash, czybm, RoleCode, Xtczy, HostName) "
                                      "SELECT ?, c.czybm, c.RoleCode, r.RoleName || '.' || c.czymc, ? FROM Gy_Czygl c "
                                      "JOIN Sys_Role r ON r.RoleCode = c.RoleCode WHERE c.czybm = ?"),
                       {hash, QStringLiteral("bench"), QStringLiteral("001")});
                c.scalar(QStringLiteral("SELECT czybm FROM Xt_LoginSession WHERE TokenHash = ?"), {hash});
                c.exec(QStringLiteral("DELETE FROM Xt_LoginSession WHERE TokenHash = ?"), {hash});
            }
        });
    (void)ignored;
    std::printf("engine postgresql: %d logins as the operator's role %.1f ms, as the suite's login %.1f ms, "
                "plain %.1f ms (operator / suite x%.2f, operator / plain x%.2f)\n",
                kLogins, operatorLogins, suiteLogin, plainLogins, operatorLogins / suiteLogin,
                operatorLogins / plainLogins);

    Connection clerk = Connection::openPostgres(asOperator);
    Connection suite = Connection::openPostgres(asSuite);
    const auto [asRole, asSuiteLogin] =
        bench::bestOfThreeInTurns([&] { statements(clerk); }, [&] { statements(suite); });
    std::printf("engine postgresql: %d statements as the operator's role %.1f ms, as the suite's login %.1f ms "
                "(x%.3f, %.1f us a statement more)\n",
                2 * kStatements, asRole, asSuiteLogin, asRole / asSuiteLogin,
                (asRole - asSuiteLogin) * 1000.0 / (2 * kStatements));

    clerk.close();
    suite.close();
    admin.close();
    inst.reset();   // the databases, every grant on them and the logins of its prefix
    su.exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\", \"%2\"").arg(role, plainRole));
    return true;
}

}   // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rc = test::runOnEngines(app, run);
    return rc;
}
