// Several programs administering one installation at once, on the engine the environment
// names (SQLite unless QORV_TEST_ENGINE=postgresql). The other programs are this test
// program started again with --create-database.
#include "platform/admin/server_admin.h"
#include "tests/support/installation.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

using namespace qorv;
using qorv::test::Installation;

namespace {

// Exit codes of a creating process (see main).
enum CreatorExit { Created = 0, RefusedAsExisting = 2, Failed = 3 };

// A second process of this program that creates one database at an agreed moment and
// marks it as its own. The installation comes from the environment the parent set.
int createDatabaseAt(const QString& name, qint64 startAt)
{
    try {
        auto admin = ServerAdmin::connect(QStringLiteral("127.0.0.1"), qEnvironmentVariable("QORV_TEST_ADMIN_USER"),
                                          qEnvironmentVariable("QORV_TEST_ADMIN_PASSWORD"), InstallSettings::current());
        const qint64 wait = startAt - QDateTime::currentMSecsSinceEpoch();
        if (wait > 0)
            QThread::msleep(static_cast<unsigned long>(wait));
        try {
            admin->createDatabase(name);
        } catch (const DbError& e) {
            if (e.kind() != DbError::UniqueViolation)
                throw;
            return RefusedAsExisting;
        }
        Connection c = admin->open(name);
        c.exec(QStringLiteral("CREATE TABLE made_by (pid INT)"));
        c.exec(QStringLiteral("INSERT INTO made_by (pid) VALUES (?)"), {qint64(::getpid())});
        return Created;
    } catch (const std::exception& e) {
        fprintf(stderr, "%s\n", e.what());
        return Failed;
    }
}

}   // namespace

class TestAdminRace : public QObject
{
    Q_OBJECT

private slots:
    void racingCreationsOneWins();
};

void TestAdminRace::racingCreationsOneWins()
{
    Installation inst;
    ServerAdmin& admin = inst.admin();
    admin.createDatabase(QStringLiteral("DBNeighbour"));
    {
        Connection c = admin.open(QStringLiteral("DBNeighbour"));
        c.exec(QStringLiteral("CREATE TABLE keepme (a INT)"));
        c.exec(QStringLiteral("INSERT INTO keepme VALUES (7)"));
    }
    // Several programs create one name at the same moment.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QORV_TEST_ADMIN_USER"), inst.adminUser());
    env.insert(QStringLiteral("QORV_TEST_ADMIN_PASSWORD"), inst.adminPassword());
    const qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 3000;
    std::vector<std::unique_ptr<QProcess>> creators;
    for (int i = 0; i < 6; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--create-database"), QStringLiteral("DBRace"), QString::number(startAt)});
        QVERIFY(p->waitForStarted());
        creators.push_back(std::move(p));
    }
    QMap<int, int> byExit;   // exit code -> processes
    qint64 winner = 0;
    for (const auto& p : creators) {
        const qint64 pid = p->processId();
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        ++byExit[p->exitCode()];
        if (p->exitCode() == Created)
            winner = pid;
    }
    QCOMPARE(byExit.value(Created), 1);
    QCOMPARE(byExit.value(RefusedAsExisting), 5);

    // The winner's database stands, listed once, with what its creator wrote.
    QStringList names = admin.databases();
    for (QString& n : names)
        n = n.toLower();
    QCOMPARE(names.count(QStringLiteral("dbrace")), 1);
    Connection race = admin.open(QStringLiteral("DBRace"));
    QCOMPARE(race.scalar(QStringLiteral("SELECT COUNT(*) FROM made_by")).toInt(), 1);
    QCOMPARE(race.scalar(QStringLiteral("SELECT pid FROM made_by")).toLongLong(), winner);
    // ...and so does the database beside it.
    Connection neighbour = admin.open(QStringLiteral("DBNeighbour"));
    QCOMPARE(neighbour.scalar(QStringLiteral("SELECT a FROM keepme")).toInt(), 7);
    if (!inst.isPostgres())
        QCOMPARE(QDir(inst.settings().dataFolder).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden),
                 QStringList());
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--create-database"))
        return createDatabaseAt(args.at(2), args.at(3).toLongLong());
    TestAdminRace test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_admin_race.moc"
