// `Keepdesk --restore-sample` run as a process on a fresh installation, as a newcomer runs it
// (scripts/run --sample): the administrator's login as the login window proposes it, 恢复 of the
// program folder's sampleData.bak as 01 示例, 启用. What it leaves is what the three windows
// leave: the system row enabled with the company the backup holds, the installation file
// settled, the login remembered, and on PostgreSQL the operators' logins that 恢复 gives. A run
// that is refused (the set is there, the server password is wrong, Keepdesk is open) says the
// window's message and changes nothing.

#include "database/account/operator_roles.h"
#include "database/system/system_database.h"
#include "platform/db/connection.h"
#include "platform/host/host.h"
#include "platform/security/password_hash.h"
#include "platform/settings/settings.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/app/admin_login.h"
#include "tests/support/installation.h"
#include "tests/support/sample_restore_run.h"
#include "tests/support/test_files.h"

#include <QFile>
#include <QTest>

#include <optional>

using namespace qorv;

namespace {

QByteArray fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString remembered(const char* key) { return readSetting(kLoginApplication, kLoginSection, QString::fromLatin1(key)); }

// The ten company columns and the start month of a company row, as texts.
QStringList companyOf(const Row& row)
{
    QStringList held;
    for (const QString& column : keepdesk::companyColumns())
        held << row.string(column).trimmed();
    held << QString::number(row.toInt(QStringLiteral("qsqj")));
    return held;
}

// The company columns and start month of `table`, after the columns `before` (", " at its end).
QString companySelect(const QString& table, const QString& before = {})
{
    return QStringLiteral("SELECT ") + before + keepdesk::companyColumns().join(QStringLiteral(", "))
        + QStringLiteral(", qsqj FROM ") + table;
}

}   // namespace

class TstKeepdeskSampleRestore : public QObject
{
    Q_OBJECT

    test::SampleRestoreRun command;

    // The input a run gets: on PostgreSQL the server password it asks for.
    static QByteArray passwordLine(const test::Installation& inst, const QString& password)
    {
        return inst.isPostgres() ? (password + QLatin1Char('\n')).toUtf8() : QByteArray();
    }

private slots:
    // The first run restores and enables 01 示例 and leaves what the windows leave; a second
    // run is refused as 恢复 refuses a number recorded already, with nothing changed.
    void restoresAndEnablesTheSample()
    {
        QORV_REQUIRE_FILE(program, test::programFile(QStringLiteral("Keepdesk")));
        QORV_REQUIRE_FILE(sample, test::programFile(QStringLiteral("sampleData.bak")));
        test::Installation inst;
        if (inst.isPostgres() && inst.adminUser() != QStringLiteral("postgres"))
            QSKIP("the command logs in as the login window proposes: the server's superuser postgres");
        // The file as an installation starts: on SQLite with the published suite password the
        // first administrator login replaces; on PostgreSQL naming the suite's login, which that
        // login withholds.
        if (!inst.isPostgres())
            QVERIFY(InstallSettings::writeSuitePassword(inst.settingsFile(), InstallSettings::defaultSuitePassword()));
        QVERIFY(!inst.admin().databaseExists(systemDatabaseName()));

        const auto first = command.start(program, passwordLine(inst, inst.adminPassword()));
        QVERIFY2(first.status == 0, qPrintable(first.report()));
        QCOMPARE(first.out, QStringLiteral("帐套恢复成功！\n帐套启用成功!\n"));
        // The installation file's message, as the login window tells it.
        QVERIFY2(first.err.contains(inst.isPostgres() ? QStringLiteral("已建立登录窗口的查询登录 qorvlookup$")
                                                      : QStringLiteral("已为套件数据库登录 QorvDB 生成新密码")),
                 qPrintable(first.report()));

        const InstallSettings settled = InstallSettings::current();
        if (inst.isPostgres())
            QVERIFY(settled.suiteLoginWithheld());
        else
            QVERIFY(!settled.hasDefaultSuitePassword());
        // Remembered as the login window remembers it (no secret store: no password kept).
        QCOMPARE(remembered("ServerName"), inst.server());
        QCOMPARE(remembered("UserID"), inst.adminUser());
        QVERIFY(!fileText(settingsFile(kLoginApplication)).contains(inst.adminPassword().toUtf8()));

        Connection sys = inst.admin().open(systemDatabaseName());
        const RecordSet rows =
            sys.query(companySelect(QStringLiteral("KeepSystem_DataBases"),
                                    QStringLiteral("DataBasesName, Number, CountingRoomName, YNuse, ")));
        QCOMPARE(rows.count(), 1);
        const Row row = rows.first();
        const QString db = row.string(QStringLiteral("DataBasesName")).trimmed();
        QVERIFY2(db.startsWith(QStringLiteral("DB")), qPrintable(db));   // the name the window proposes
        QCOMPARE(row.string(QStringLiteral("Number")).trimmed(), QStringLiteral("01"));
        QCOMPARE(row.string(QStringLiteral("CountingRoomName")).trimmed(), QStringLiteral("示例"));
        QCOMPARE(row.string(QStringLiteral("YNuse")).trimmed(), QStringLiteral("1"));
        {
            Connection backup = Connection::openSqliteFile(sample, false, true);
            const RecordSet held = backup.query(companySelect(QStringLiteral("GY_CompanyInfo")), {}, 1);
            QCOMPARE(held.count(), 1);
            QCOMPARE(companyOf(row), companyOf(held.first()));
        }
        QVERIFY(inst.admin().databaseExists(db));

        if (inst.isPostgres()) {
            // Each operator who still has the template's first password logs in with it as
            // himself; the login window's lookup login reads the set's operators.
            Connection acc = inst.openAsAdmin(db);
            int given = 0;
            for (const Row& op : acc.query(QStringLiteral("SELECT czybm, czmm FROM Gy_Czygl"))) {
                const QString code = op.string(0).trimmed();
                const bool first = verifyPassword(op.string(1).trimmed(), keepdesk::templateOperatorPassword());
                QCOMPARE(inst.operatorLogsIn(db, code, keepdesk::templateOperatorPassword()), first);
                given += first ? 1 : 0;
            }
            QVERIFY(given > 0);
            Connection lists =
                Connection::open(inst.connectionText(db), settled.lookupLoginName(), settled.lookupPassword, settled);
            QVERIFY(lists.scalar(QStringLiteral("SELECT COUNT(*) FROM xt_login_operators")).toInt() > 0);
        }

        // Once more: 编号 01 is recorded, so 恢复 refuses it, and nothing more is made.
        const QStringList databases = inst.admin().databases();
        const QByteArray file = fileText(inst.settingsFile());
        const auto second = command.start(program, passwordLine(inst, inst.adminPassword()));
        QVERIFY2(second.status != 0, qPrintable(second.report()));
        QVERIFY2(second.err.contains(QStringLiteral("帐套编号不能重复！")), qPrintable(second.report()));
        QVERIFY2(second.out.isEmpty(), qPrintable(second.report()));
        QCOMPARE(sys.scalar(QStringLiteral("SELECT COUNT(*) FROM KeepSystem_DataBases")).toInt(), 1);
        QCOMPARE(inst.admin().databases(), databases);
        QCOMPARE(fileText(inst.settingsFile()), file);
    }

    // A refused start writes nothing: no system database, no remembered login, the
    // installation file as it was. On PostgreSQL a wrong server password (asked once, refused
    // as the login window refuses it); on both engines a Keepdesk open already.
    void refusedRunWritesNothing_data()
    {
        QTest::addColumn<bool>("keepdeskOpen");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong server password") << false << QStringLiteral("数据库用户名或口令无效！");
        QTest::newRow("Keepdesk open") << true << keepdesk::alreadyRunningText();
    }
    void refusedRunWritesNothing()
    {
        QFETCH(bool, keepdeskOpen);
        QFETCH(QString, message);
        QORV_REQUIRE_FILE(program, test::programFile(QStringLiteral("Keepdesk")));
        test::Installation inst;
        if (!keepdeskOpen && !inst.isPostgres())
            QSKIP("the server password is asked on PostgreSQL");
        if (inst.isPostgres() && inst.adminUser() != QStringLiteral("postgres"))
            QSKIP("the command logs in as the login window proposes: the server's superuser postgres");
        // This process holds Keepdesk's mark as an open Keepdesk does.
        std::optional<SingleInstance> open;
        if (keepdeskOpen) {
            qputenv("XDG_RUNTIME_DIR", command.lockFolder().toUtf8());
            open.emplace(keepdesk::kProgramName);
            QVERIFY(open->isFirst());
        }
        const QByteArray file = fileText(inst.settingsFile());
        const QString password = keepdeskOpen ? inst.adminPassword() : inst.adminPassword() + QStringLiteral("x");
        const auto run = command.start(program, passwordLine(inst, password));
        QVERIFY2(run.status > 0, qPrintable(run.report()));
        QVERIFY2(run.err.contains(message), qPrintable(run.report()));
        QVERIFY2(run.out.isEmpty(), qPrintable(run.report()));
        QVERIFY(!inst.admin().databaseExists(systemDatabaseName()));
        QCOMPARE(fileText(inst.settingsFile()), file);
        QVERIFY(remembered("ServerName").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstKeepdeskSampleRestore)
#include "tst_keepdesk_sample_restore.moc"
