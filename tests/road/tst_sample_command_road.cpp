// The road with the sample account set as scripts/run --sample starts it: on the installation
// README's first start finds, `Keepdesk --restore-sample` (the server's password typed on
// PostgreSQL) restores and enables 01 示例, and the clerk's road begins at Deskhall's login,
// which opens with the set and 000 proposed; "admin" and Return log in. The documents after
// the login are those of the road through Keepdesk's windows (tst_sample_road).

#include "database/system/system_database.h"
#include "platform/admin/server_admin.h"
#include "platform/settings/settings.h"
#include "sysadmin/accounts/keepdesk.h"
#include "tests/road/first_start.h"
#include "tests/support/sample_restore_run.h"
#include "tests/support/test_files.h"
#include "tests/support/test_server.h"

#include <QTest>

using namespace qorv;

class TstSampleCommandRoad : public QObject
{
    Q_OBJECT

    test::FirstStart start;
    QString accountSet;

private slots:
    void initTestCase()
    {
        QVERIFY(start.dir.isValid());
        if (!start.prepare())
            QSKIP("the PostgreSQL server holds an installation without a prefix; the road leaves it alone");
    }

    void cleanupTestCase() { start.finish(accountSet); }

    void deskhallOffersTheRestoredSample()
    {
        QORV_REQUIRE_FILE(program, test::programFile(QStringLiteral("Keepdesk")));
        const bool postgres = start.postgres;
        // The login the command takes as Keepdesk's window proposes it on README's file.
        const QString user = postgres ? test::superuserParams().user : QStringLiteral("sa");
        if (postgres && user != QStringLiteral("postgres"))
            QSKIP("the command logs in as the login window proposes: the server's superuser postgres");
        const QString password = postgres ? test::superuserParams().password : keepdesk::defaultServerPassword();

        const test::SampleRestoreRun command;
        const auto run = command.start(program, postgres ? (password + QLatin1Char('\n')).toUtf8() : QByteArray());
        {
            // What the command made is the road's, to be removed after it.
            std::unique_ptr<ServerAdmin> admin = ServerAdmin::connect(QStringLiteral("127.0.0.1"), user, password);
            if (admin->databaseExists(systemDatabaseName())) {
                Connection sys = admin->open(systemDatabaseName());
                accountSet = sys.scalar(QStringLiteral("SELECT DataBasesName FROM KeepSystem_DataBases")).toString();
            }
            if (postgres)
                start.markServer(accountSet.trimmed());
        }
        QVERIFY2(run.status == 0, qPrintable(run.report()));
        QCOMPARE(run.out, QStringLiteral("帐套恢复成功！\n帐套启用成功!\n"));

        QCOMPARE(LoginValues::load().Xtztbm, QStringLiteral("01"));
        start.deskhallProposedLogin(QStringLiteral("01-示例"), [](int) {});
    }
};

QTEST_MAIN(TstSampleCommandRoad)
#include "tst_sample_command_road.moc"
