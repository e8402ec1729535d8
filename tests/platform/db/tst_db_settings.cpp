// Installation settings, connection texts, the SQLite master file and the stored-query check.
#include "platform/db/connection.h"
#include "platform/db/install_settings.h"
#include "platform/db/login_check.h"
#include "platform/db/server_address.h"
#include "platform/db/sqlite_master.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <sys/stat.h>
#include <unistd.h>

using namespace qorv;

namespace {

// A folder of the temporary folder whose whole path is lower case: database names are
// lower-cased into file names, so a planted file is found only under such a path.
class LowerCaseFolder
{
public:
    // The process id and a random number keep two runs apart. Only the temporary path needs
    // lower-casing, as the rest of the name is lower case already. mkpath() also makes missing
    // parents, which matters when the lower-cased path differs from the real temporary folder.
    LowerCaseFolder()
        : m_path(QDir::tempPath().toLower()
                 + QStringLiteral("/qorv-names-%1-%2").arg(::getpid()).arg(QRandomGenerator::global()->generate()))
    {
        QDir().mkpath(m_path);
    }
    // Runs as well when a failed QVERIFY leaves the test early, so planted files do not outlive
    // it.
    ~LowerCaseFolder() { QDir(m_path).removeRecursively(); }
    QString path() const { return m_path; }

private:
    QString m_path;
};

// A database file holding one table, so that opening it succeeds when a name reaches it.
void plantDatabase(const QString& file)
{
    // SQLite creates a missing file but not a missing folder, and some planted files lie in
    // folders that nothing else makes, such as "sub".
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The second argument allows the file to be created; without it a missing file is an error, as
    // sqliteFiles() checks.
    Connection c = Connection::openSqliteFile(file, true);
    c.exec("CREATE TABLE planted (a INT)");
}

// Gives the permission bits with set-id and sticky bits included, so a comparison with 0600 fails
// on any extra bit. A file that cannot be examined gives -1, which equals no mode.
int fileMode(const QString& path)
{
    struct stat st
    { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// This program started again with "--zone keep|unset" and no TZ: prints TZ as start-up left it
// ("unset" takes it away again first) and local times around the year and its clock changes,
// from instants and back (a round trip of local wall-clock times).
int zoneReport(const char* how)
{
    // The C library keeps the zone it has read, so tzset() must follow unsetenv() for the change
    // to take effect. Any word other than "unset" leaves TZ as it is.
    if (std::strcmp(how, "unset") == 0) {
        ::unsetenv("TZ");
        ::tzset();
    }
    // TZ goes on the first line, by itself, because localZoneReadOnce() expects it to differ
    // between the two runs and compares just the lines after it.
    const char* tz = std::getenv("TZ");
    std::printf("TZ=%s\n", tz ? tz : "(unset)");
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // Four years of twelve months with three days each give 144 lines, 145 with the TZ line.
    for (int year : {1970, 1995, 2024, 2037}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day : {1, 15, 28}) {
                // The start is an instant in UTC, which has exactly one local time even around a
                // clock change.
                const QDateTime utc(QDate(year, month, day), QTime(1, 30), Qt::UTC);
                const QDateTime local = utc.toLocalTime();
                // Built from date and time alone, without the offset, so that the zone rules are
                // also applied in the other direction, from local time to instant.
                const QDateTime wall(local.date(), local.time());
                // Local time, offset in seconds, then the instant found again. In a zone eight
                // hours ahead of UTC the first line is "1970-01-01 09:30:00 28800 5400".
                std::printf("%s %d %lld\n", qPrintable(local.toString(format)), local.offsetFromUtc(),
                            wall.toSecsSinceEpoch());
            }
        }
    }
    return 0;
}

}   // namespace

// An SQLite installation in `dir` whose master file holds the suite's login.
static InstallSettings sqliteInstallation(const QTemporaryDir& dir, const QString& suitePassword)
{
    // The settings hold just the path, while `dir` deletes the folder when it goes, so the caller
    // must keep `dir` alive as long as it uses the result.
    InstallSettings s;
    s.dataFolder = dir.filePath("data");
    // The data folder has to be set before this, as the master file's place comes from the
    // settings. The login stays in the file after `m` is gone.
    SqliteMaster m(s);
    m.createIfMissing();
    m.addLogin("QorvDB", suitePassword);
    return s;
}

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. Tests that need files make their own temporary
// folder, so none relies on files left by another. A failed check returns from the slot at once.
class TstDbSettings : public QObject
{
    Q_OBJECT

private slots:
    void settingsDefaultsAndRoundTrip()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("qorv-install.ini");
        // Both variables point into the temporary folder before the first current(), so that
        // neither reading nor writing touches an installation file of this machine.
        qputenv("QORV_PROGRAM_DIR", dir.path().toUtf8());
        qputenv("QORV_INSTALL_INI", ini.toUtf8());

        // With no file to read, the values compared below are the built-in defaults.
        const InstallSettings d = InstallSettings::current();   // no file yet
        QCOMPARE(d.engine, Engine::Sqlite);
        QCOMPARE(d.dataFolder, dir.path() + "/data");
        QCOMPARE(d.host, QStringLiteral("127.0.0.1"));
        QCOMPARE(d.port, 5432);
        QCOMPARE(d.suitePassword, QStringLiteral("QorvDB@2000"));
        QCOMPARE(d.adminPassword, QStringLiteral("80796"));   // the installation's default server password
        QCOMPARE(d.connectTimeout, 3);
        // The database name is lower-cased in the file name and the folder is left as it is.
        QCOMPARE(d.sqliteDatabasePath("qorvsysDataBase"), dir.path() + "/data/qorvsysdatabase.db");

        // The values set here differ from the defaults, so a key lost in writing or reading shows
        // up as a default in the comparison.
        InstallSettings s = d;
        s.engine = Engine::PostgreSql;
        s.host = "db.example";
        s.port = 6543;
        // Semicolon, equals sign and double quotes have a meaning of their own in an INI file, so
        // this value comes back whole only if it is quoted and escaped properly.
        s.suitePassword = "p;w=\"x\"";
        s.databasePrefix = "T1_";
        s.connectTimeout = 7;
        // Without an argument write() goes to the file that current() reads, here the one named by
        // QORV_INSTALL_INI.
        QVERIFY(s.write());
        const InstallSettings r = InstallSettings::current();
        QCOMPARE(r.engine, Engine::PostgreSql);
        QCOMPARE(r.host, s.host);
        QCOMPARE(r.port, 6543);
        QCOMPARE(r.suitePassword, s.suitePassword);
        QCOMPARE(r.connectTimeout, 7);
        // The prefix goes in front and the whole is lower-cased, prefix included: "T1_" and
        // "qorvsysDataBase" give "t1_qorvsysdatabase". Role names follow the same rule.
        QCOMPARE(r.physicalDatabaseName("qorvsysDataBase"), QStringLiteral("t1_qorvsysdatabase"));
        QCOMPARE(r.physicalRoleName("QorvDB"), QStringLiteral("t1_qorvdb"));

        // Without its own variable the file is looked for in the program folder, which is still
        // set at this point. Both variables are gone at the end, so later tests do not inherit
        // them.
        qunsetenv("QORV_INSTALL_INI");
        QCOMPARE(InstallSettings::filePath(), dir.path() + "/qorv-install.ini");
        qunsetenv("QORV_PROGRAM_DIR");
    }

    void connectionText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        // Whatever build() writes, parse() has to read back unchanged.
        QTest::newRow("as written") << ConnectionText::build("SRV01", "qorvsysDataBase") << "SRV01"
                                    << "qorvsysDataBase";
        // Keys match whatever their case and inner spacing, and blanks around keys and values are
        // dropped, but a value keeps its own case: "Acc_001" is not folded here.
        QTest::newRow("spaces and case") << " provider = SQLOLEDB.1 ; DATA   SOURCE =  srv ;initial catalog= Acc_001 ;"
                                         << "srv"
                                         << "Acc_001";
        // A missing catalogue is no error but an empty database name. "(local)" is passed on as
        // written; turning it into a host is the work of ServerAddress.
        QTest::newRow("no catalogue") << "Provider=SQLOLEDB.1;Data Source=(local);"
                                      << "(local)"
                                      << "";
        // "Server" and "Database" stand for "Data Source" and "Initial Catalog". The port after
        // the comma remains part of the server text.
        QTest::newRow("server key") << "Server=10.0.0.5,1433;Database=db"
                                    << "10.0.0.5,1433"
                                    << "db";
    }

    void connectionText()
    {
        QFETCH(QString, text);
        QFETCH(QString, server);
        QFETCH(QString, database);
        const ConnectionText t = ConnectionText::parse(text);
        QCOMPARE(t.server, server);
        QCOMPARE(t.database, database);
    }

    // Where a server name leads: a name for this machine means the installation's Host, a
    // port may follow a comma; the embedded engine has no port.
    void serverAddress_data()
    {
        QTest::addColumn<bool>("postgres");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << true << ""
                               << "10.1.1.1:5433";
        QTest::newRow("(local)") << true << " (local) "
                                 << "10.1.1.1:5433";
        // Host and port are decided separately: the name leads to the installation's Host, while
        // the port written after the comma wins over the installation's 5433.
        QTest::newRow("this machine, own port") << true << "localhost,5499"
                                                << "10.1.1.1:5499";
        QTest::newRow("other host") << true << "db.example"
                                    << "db.example:5433";
        // The blank after the comma must not spoil the port number.
        QTest::newRow("other host and port") << true << "db.example, 6000"
                                             << "db.example:6000";
        QTest::newRow("sqlite") << false << "SRV01"
                                << "SRV01";
    }
    void serverAddress()
    {
        QFETCH(bool, postgres);
        QFETCH(QString, server);
        QFETCH(QString, address);
        InstallSettings settings;
        settings.engine = postgres ? Engine::PostgreSql : Engine::Sqlite;
        settings.host = QStringLiteral("10.1.1.1");
        settings.port = 5433;
        const ServerAddress at = ServerAddress::of(server, settings);
        QCOMPARE(at.text(), address);
        // The PostgreSQL message is compared whole and names the resolved host and port, not the
        // text as typed: "db.example, 6000" gives db.example and 6000. For SQLite the message just
        // has to mention the server name.
        if (postgres)
            QCOMPARE(at.notAnsweringText(),
                     QStringLiteral("数据服务器 %1 的端口 %2 没有应答。").arg(at.host).arg(at.port));
        else
            QVERIFY(at.notAnsweringText().contains(server));
    }

    void thisMachine()
    {
        // Blanks around the name and letter case do not count; an empty name and a single dot also
        // mean this machine.
        for (const char* name : {"", " . ", "(LOCAL)", "localhost", "127.0.0.1"})
            QVERIFY2(isThisMachine(QString::fromLatin1(name)), name);
        QVERIFY(isThisMachine(QSysInfo::machineHostName().toUpper()));
        // The list comes from the machine running the test and includes loopback and IPv6
        // addresses, which may carry a scope such as "%eth0"; each must be recognised in the form
        // Qt prints it.
        for (const QHostAddress& own : QNetworkInterface::allAddresses())
            QVERIFY2(isThisMachine(own.toString()), qPrintable(own.toString()));
        QVERIFY(!isThisMachine("192.0.2.77"));   // an address kept for documentation, never a host
        QVERIFY(!isThisMachine("OTHERHOST"));
    }

    void masterFile()
    {
        QTemporaryDir dir;
        InstallSettings s;
        s.dataFolder = dir.filePath("data");
        SqliteMaster m(s);
        QVERIFY(!m.exists());
        m.createIfMissing();
        // The second call meets an existing file and must pass without an error.
        m.createIfMissing();
        QVERIFY(m.exists());

        // The third argument makes a superuser; left out, as for the next login, it does not.
        m.addLogin("sa", "Secret-1", true);
        m.addLogin("QorvDB", "other");
        // Login names are compared without regard to case, passwords with it. An unknown login is
        // a plain false, not an exception.
        QVERIFY(m.loginExists("SA"));
        QVERIFY(m.verifyLogin("Sa", "Secret-1"));
        QVERIFY(!m.verifyLogin("sa", "secret-1"));
        QVERIFY(!m.verifyLogin("nobody", "Secret-1"));
        QVERIFY(m.isSuperuser("sa"));
        QVERIFY(!m.isSuperuser("qorvdb"));
        // "SA" and "sa" are one login, so this has to be refused as a duplicate. QFAIL returns
        // from the test and throws nothing, so the catch below cannot swallow it.
        try {
            m.addLogin("SA", "x");
            QFAIL("duplicate login added");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::UniqueViolation);
        }
        // The new password replaces the old one, which must stop working. An unknown login is an
        // error here and is not created on the way.
        m.setPassword("sa", "New-2");
        QVERIFY(m.verifyLogin("sa", "New-2"));
        QVERIFY(!m.verifyLogin("sa", "Secret-1"));
        QVERIFY_THROWS_EXCEPTION(DbError, m.setPassword("ghost", "x"));

        // Unlike a login, a database added twice is no error: the second spelling is ignored and
        // the first is kept. The list comes back sorted, with Acc_001 ahead although it was added
        // last.
        m.addDatabase("qorvsysDataBase");
        m.addDatabase("QORVSYSDATABASE");
        m.addDatabase("Acc_001");
        QCOMPARE(m.databases(), QStringList({"Acc_001", "qorvsysDataBase"}));
        QVERIFY(m.hasDatabase("acc_001"));
        m.removeDatabase("ACC_001");
        QCOMPARE(m.databases(), QStringList({"qorvsysDataBase"}));
        // Added as "QorvDB", so removal ignores case as well.
        m.removeLogin("qorvdb");
        QCOMPARE(m.logins(), QStringList({"sa"}));

        // Never the password itself in the file.
        QFile f(m.path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("New-2"));
    }

    // The login's check beside a window (SQLite): until it has finished, an opening of its
    // login leaves the password to it, any other is checked in full; its word comes once, by
    // passed() and by the signal; afterwards an opening is the ordinary one.
    void loginCheck_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("passes");
        QTest::newRow("right") << "Pw-1" << true;
        // Differs from the stored password in the case of one letter, which must be enough to
        // fail.
        QTest::newRow("wrong") << "pw-1" << false;
    }

    void loginCheck()
    {
        QFETCH(QString, password);
        QFETCH(bool, passes);
        QTemporaryDir dir;
        const InstallSettings s = sqliteInstallation(dir, "Pw-1");
        // Created as Acc_001 and opened below as ACC_001; both lead to the same lower-case file
        // name. The temporary connection closes at the end of this line.
        Connection::openSqliteFile(s.sqliteDatabasePath("Acc_001"), true).exec("CREATE TABLE t (a INT)");
        const QString text = ConnectionText::build("", "ACC_001");
        LoginCheck check("qorvdb", password, s);
        // The spy must be attached before start(), or a quick check could send its signal unheard.
        QSignalSpy told(&check, &LoginCheck::finished);
        // The check counts as running from its construction, before start(), so openings made in
        // between already leave the password to it.
        QVERIFY(check.isRunning());
        // Succeeds in the "wrong" row too, since the pending check will judge that password.
        // Reading the table proves that the database itself was opened.
        QCOMPARE(check.open(text, "QorvDB", password, s).scalar("SELECT COUNT(*) FROM t").toInt(), 0);
        // This password is not the one being checked, so nothing is left to the check and the
        // opening is refused at once.
        QVERIFY_THROWS_EXCEPTION(DbError, check.open(text, "QorvDB", password + "-other", s));
        // Login and password match the check, but the database does not exist; leaving the
        // password to the check must not hide that.
        QVERIFY_THROWS_EXCEPTION(DbError, check.open(ConnectionText::build("", "ACC_002"), "QorvDB", password, s));
        check.start();
        // Asked right after start(), passed() has to give the final word, so it must wait for the
        // check; afterwards the check no longer counts as running.
        QCOMPARE(check.passed(), passes);
        QVERIFY(!check.isRunning());
        // The signal may arrive later than the result of passed(), so this keeps the event loop
        // turning until it is there.
        QTRY_COMPARE(told.size(), 1);
        QCOMPARE(told.first().first().toBool(), passes);
        // Each branch checks `passes`, so an opening that succeeds with the wrong password fails
        // the test just as a refusal of the right one does.
        try {
            QVERIFY(check.open(text, "QorvDB", password, s).isOpen());
            QVERIFY(passes);
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::LoginRefused);
            QVERIFY(!passes);
        }
    }

    void sqliteFiles()
    {
        QTemporaryDir dir;
        const InstallSettings s = sqliteInstallation(dir, "pw");
        const QString file = s.sqliteDatabasePath("Acc_001");
        {
            // The braces close each connection before the next block opens the file, so that every
            // block sees what the one before left on disk.
            Connection c = Connection::openSqliteFile(file, true);
            c.exec("CREATE TABLE t (a INT)");
            // A file made directly is one file (it can be copied as it is) ...
            QCOMPARE(c.scalar("PRAGMA journal_mode").toString(), QStringLiteral("delete"));
        }
        {
            // ... the installation's databases log ahead so that readers do not wait for a writer.
            Connection c = Connection::open(ConnectionText::build("", "ACC_001"), "qorvdb", "pw", s);
            // SQLite records this mode in the file itself, so the file stays "wal" for later
            // openings.
            QCOMPARE(c.scalar("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
            c.exec("INSERT INTO t VALUES (1)");
        }
        {
            // The third argument opens for reading only: the row written by the previous block is
            // visible, and a write throws.
            Connection c = Connection::openSqliteFile(file, false, true);
            QCOMPARE(c.scalar("SELECT COUNT(*) FROM t").toInt(), 1);
            QVERIFY_THROWS_EXCEPTION(DbError, c.exec("INSERT INTO t VALUES (2)"));
        }
        // SQLite by itself would create an empty database here. The opening must fail with its own
        // kind of error and leave no file behind.
        try {
            Connection::openSqliteFile(dir.filePath("missing.db"));
            QFAIL("missing file opened");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::DatabaseMissing);
            QVERIFY(!QFile::exists(dir.filePath("missing.db")));
        }
        QFile junk(dir.filePath("junk.db"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // These bytes lack the header with which an SQLite file starts. SQLite notices that at the
        // first read and not when opening, so openSqliteFile() has to read something before it
        // returns.
        junk.write(QByteArray(4096, 'x'));
        // Closing writes out the buffered bytes; before that the file could still look empty, and
        // SQLite takes an empty file for a new database.
        junk.close();
        try {
            Connection::openSqliteFile(junk.fileName());
            QFAIL("a file that is no database opened");
        } catch (const DbError& e) {
            // Distinct from DatabaseMissing: the file is there but cannot be used.
            QCOMPARE(e.kind(), DbError::Other);
        }
    }

    // An SQLite catalogue is a database name, never a path, and only an administrator opens
    // the login file. `catalogue` may hold "<base>", the folder that holds the data folder's
    // parents.
    void sqliteCatalogueStaysInTheDataFolder_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<int>("refusal");   // -1: opens
        const int other = int(DbError::Other);
        const int refused = int(DbError::LoginRefused);
        // With the data folder at <base>/one/two/data, "../x" would reach <base>/one/two/x.db and
        // "../../x" would reach <base>/one/x.db.
        QTest::newRow("folder above") << "../x" << false << other;
        QTest::newRow("two folders above") << "../../x" << false << other;
        // Being an administrator does not loosen the rule for names.
        QTest::newRow("two folders above, administrator") << "../../x" << true << other;
        // The folder does not exist yet while the table is filled, so the test puts its path in
        // place of "<base>".
        QTest::newRow("absolute path") << "<base>/abs" << true << other;
        QTest::newRow("slash") << "sub/x" << false << other;
        // On Linux a backslash is an ordinary character of a file name, so this would be one file
        // inside the data folder; the name is refused all the same.
        QTest::newRow("backslash") << "sub\\x" << false << other;
        // A well-formed name, so the refusal concerns the login's rights and has another kind than
        // the rows above.
        QTest::newRow("login file by name") << "master" << false << refused;
        // An empty catalogue means the login file, so it must meet the same refusal as "master".
        QTest::newRow("login file by empty catalogue") << "" << false << refused;
        QTest::newRow("login file as administrator") << "MASTER" << true << -1;
        QTest::newRow("empty catalogue as administrator") << "" << true << -1;
        QTest::newRow("account set") << "Acc_001" << false << -1;
    }

    void sqliteCatalogueStaysInTheDataFolder()
    {
        QFETCH(QString, catalogue);
        QFETCH(bool, administrator);
        QFETCH(int, refusal);
        LowerCaseFolder base;
        // QFETCH made a local copy, so the change does not reach the table.
        catalogue.replace("<base>", base.path());
        InstallSettings s;
        // Two folders lie between the base and the data folder, so that even "../../x" ends inside
        // the base and is removed with it.
        s.dataFolder = base.path() + "/one/two/data";
        SqliteMaster m(s);
        m.createIfMissing();
        m.addLogin("sa", "sa-pw", true);
        m.addLogin("clerk", "clerk-pw", false);
        // With a real database behind each name, an opening that reaches it succeeds. A refusal
        // then comes from the check of the name and not from an absent file.
        plantDatabase(s.sqliteDatabasePath("Acc_001"));
        // Every file a name of the table would reach if it were taken as a path.
        for (const QString& file : {base.path() + "/one/two/x.db", base.path() + "/one/x.db", base.path() + "/abs.db",
                                    s.dataFolder + "/sub/x.db", s.dataFolder + "/sub\\x.db"})
            plantDatabase(file);

        const QString user = administrator ? "sa" : "clerk";
        const QString password = administrator ? "sa-pw" : "clerk-pw";
        try {
            Connection c = Connection::open(ConnectionText::build("(local)", catalogue), user, password, s);
            // Getting this far means the database opened, which is right only in rows with -1.
            QVERIFY2(refusal < 0, "opened");
            // Whatever was opened must lie directly in the data folder. Both sides are made
            // absolute so that the comparison does not depend on how the path was written.
            QCOMPARE(QFileInfo(c.physicalName()).absolutePath(), QFileInfo(s.dataFolder).absoluteFilePath());
            // The login file has no such table, so finding it in the "MASTER" or empty row would
            // mean that a planted file was opened instead.
            QVERIFY(!c.tableExists("planted") || catalogue == "Acc_001");
        } catch (const DbError& e) {
            QVERIFY2(refusal >= 0, e.what());
            QCOMPARE(int(e.kind()), refusal);
            // Other is a broad kind, so the text is checked too: the name itself must be the
            // reason and not some failure further on.
            if (refusal == int(DbError::Other))
                QVERIFY2(e.text().contains("invalid database name"), e.what());
        }
        // The administrator's own login is untouched by whatever was tried.
        QVERIFY(m.isSuperuser("sa"));
        QVERIFY(!m.isSuperuser("clerk"));
    }

    // The installation file holds passwords: only its owner may read it, also when an
    // earlier file was readable by all.
    void settingsFileIsOwnerOnly()
    {
        QTemporaryDir dir;
        // The folder "new" does not exist, so write() has to make it as well as the file.
        const QString fresh = dir.filePath("new/qorv-install.ini");
        InstallSettings s;
        s.suitePassword = "secret-1";
        QVERIFY(s.write(fresh));
        QCOMPARE(fileMode(fresh), 0600);

        const QString old = dir.filePath("qorv-install.ini");
        QFile f(old);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Database]\nEngine=sqlite\n");
        f.close();
        // The mode is set outright because the one a new file gets depends on the umask of whoever
        // runs the test.
        QVERIFY(::chmod(QFile::encodeName(old).constData(), 0644) == 0);
        QVERIFY(s.write(old));
        QCOMPARE(fileMode(old), 0600);
        QCOMPARE(InstallSettings::read(old).suitePassword, QStringLiteral("secret-1"));
    }

    // Writing the suite password alone keeps every other key as written (an empty data
    // folder stays empty, a relative one relative) and leaves the file owner-only; a
    // missing file is made owner-only.
    void suitePasswordAloneKeepsTheOtherKeys()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("qorv-install.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written by hand and not through write(), so that the file really holds an empty
        // DataFolder and no Host at all.
        f.write("[Database]\nEngine=postgresql\nDataFolder=\nPort=6543\nDatabasePrefix=t1_\n"
                "SuitePassword=QorvDB@2000\n");
        f.close();
        QVERIFY(::chmod(QFile::encodeName(ini).constData(), 0644) == 0);
        QVERIFY(InstallSettings::read(ini).hasDefaultSuitePassword());

        QVERIFY(InstallSettings::writeSuitePassword(ini, "Xy7random"));
        QCOMPARE(fileMode(ini), 0600);
        const InstallSettings r = InstallSettings::read(ini);
        QCOMPARE(r.suitePassword, QStringLiteral("Xy7random"));
        QVERIFY(!r.hasDefaultSuitePassword());
        QCOMPARE(r.engine, Engine::PostgreSql);
        QCOMPARE(r.port, 6543);
        QCOMPARE(r.databasePrefix, QStringLiteral("t1_"));
        // Read through QSettings because InstallSettings fills in defaults, which would hide
        // whether a key is empty or absent in the file.
        QSettings raw(ini, QSettings::IniFormat);
        QCOMPARE(raw.value("Database/DataFolder").toString(), QString());
        // Writing out all settings would have added this key; its absence shows that one key alone
        // was changed.
        QVERIFY(!raw.contains("Database/Host"));

        const QString fresh = dir.filePath("sub/qorv-install.ini");
        QVERIFY(InstallSettings::writeSuitePassword(fresh, "other"));
        QCOMPARE(fileMode(fresh), 0600);
        QCOMPARE(InstallSettings::read(fresh).suitePassword, QStringLiteral("other"));
        // A file made for the password alone names no engine, so reading it gives the default one.
        QCOMPARE(InstallSettings::read(fresh).engine, Engine::Sqlite);
    }

    // The lookup login a file names: LookupUser with LookupPassword (a workstation's own),
    // LookupPassword alone (the shared login of an older file), or none (the suite's login).
    // A LookupUser not of an own login's shape names no own login. Writing a workstation's
    // own takes SuitePassword out; writing the shared one takes LookupUser out.
    void lookupLoginOfTheFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("own");
        // A name of an own login has lower-case letters or digits after the "$". The name of z's
        // written below counts as well, so the tail is not limited to hexadecimal digits.
        QTest::newRow("own") << QByteArray("LookupUser=qorvlookup$a1b2c3d4e5f6\nLookupPassword=pw\n")
                             << QStringLiteral("qorvlookup$a1b2c3d4e5f6") << true;
        QTest::newRow("older file") << QByteArray("LookupPassword=pw\n") << QStringLiteral("QorvLookup") << false;
        QTest::newRow("shared named") << QByteArray("LookupUser=QorvLookup\nLookupPassword=pw\n")
                                      << QStringLiteral("QorvLookup") << false;
        // Capitals after the "$" break the shape. The name is still the one used for logging in;
        // it just does not count as an own login.
        QTest::newRow("another shape") << QByteArray("LookupUser=qorvlookup$A1B2C3D4E5F6\nLookupPassword=pw\n")
                                       << QStringLiteral("qorvlookup$A1B2C3D4E5F6") << false;
        QTest::newRow("no lookup login") << QByteArray("SuitePassword=own\n") << QStringLiteral("QorvDB") << false;
    }
    void lookupLoginOfTheFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, user);
        QFETCH(bool, own);
        QTemporaryDir dir;
        const QString ini = dir.filePath("qorv-install.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The rows hold keys alone, so the section line has to come first for them to be found.
        f.write("[Database]\nEngine=postgresql\n" + content);
        f.close();
        const InstallSettings r = InstallSettings::read(ini);
        QCOMPARE(r.listLogin().user, user);
        QCOMPARE(r.namesOwnLookupLogin(), own);

        // Replaces whatever lookup login the row had, so from here on the results are the same for
        // every row.
        QVERIFY(InstallSettings::writeLookupLogin(ini, "qorvlookup$zzzzzzzzzzzz", "own-pw"));
        QCOMPARE(fileMode(ini), 0600);
        const InstallSettings w = InstallSettings::read(ini);
        QVERIFY(w.namesOwnLookupLogin());
        QCOMPARE(w.listLogin().user, QStringLiteral("qorvlookup$zzzzzzzzzzzz"));
        QCOMPARE(w.listLogin().password, QStringLiteral("own-pw"));
        // The row "no lookup login" starts with this key in its file and so shows that it is
        // really taken out.
        QVERIFY(!QSettings(ini, QSettings::IniFormat).contains("Database/SuitePassword"));
        // A full write of settings that were read must carry the own lookup login through
        // unchanged.
        QVERIFY(w.write(ini));
        QCOMPARE(InstallSettings::read(ini).lookupLogin, w.lookupLogin);
        // An empty user name means the shared login: LookupUser leaves the file, and the password
        // alone then leads to lookupUser().
        QVERIFY(InstallSettings::writeLookupLogin(ini, QString(), "shared-pw"));
        QCOMPARE(InstallSettings::read(ini).listLogin().user, InstallSettings::lookupUser());
    }

    // What a program says about its installation file: others may read it (any engine),
    // the published suite password on PostgreSQL only (unless left out); nothing for a
    // sound file.
    void installFileWarnings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("exposed");
        QTest::addColumn<bool>("defaultPassword");
        // No SuitePassword key, so the default password applies without being written anywhere in
        // the file.
        const QByteArray pgDefault = "[Database]\nEngine=postgresql\n";
        const QByteArray pgOwn = "[Database]\nEngine=postgresql\nSuitePassword=abcDEF123\n";
        const QByteArray sqliteDefault = "[Database]\nEngine=sqlite\n";
        QTest::newRow("sound postgresql file") << pgOwn << 0600 << false << false;
        QTest::newRow("postgresql, default password") << pgDefault << 0600 << false << true;
        QTest::newRow("postgresql, readable by others") << pgOwn << 0644 << true << false;
        // Reading by the group alone is enough to count as exposed; the row with 0604 covers
        // others without the group.
        QTest::newRow("postgresql, readable by the group") << pgOwn << 0640 << true << false;
        QTest::newRow("postgresql, both") << pgDefault << 0604 << true << true;
        // The same default password gives no warning on SQLite.
        QTest::newRow("sqlite, default password") << sqliteDefault << 0600 << false << false;
        QTest::newRow("sqlite, readable by others") << sqliteDefault << 0644 << true << false;
    }
    void installFileWarnings()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        QFETCH(bool, exposed);
        QFETCH(bool, defaultPassword);
        QTemporaryDir dir;
        const QString ini = dir.filePath("qorv-install.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        QVERIFY(::chmod(QFile::encodeName(ini).constData(), mode_t(mode)) == 0);
        QCOMPARE(InstallSettings::isExposed(ini), exposed);
        const QString text = InstallSettings::warnings(ini);
        // Comparing contains() with the flag works both ways: the sentence must be there when due
        // and missing when not.
        QCOMPARE(text.contains(QStringLiteral("其他用户也能读取")), exposed);
        // The warning carries the command to run, with the full path of this file.
        QCOMPARE(text.contains(QStringLiteral("chmod 600 ") + ini), exposed);
        QCOMPARE(text.contains(QStringLiteral("仍是公开的默认密码")), defaultPassword);
        // No other text may appear, so a sound file gives an empty string.
        QCOMPARE(text.isEmpty(), !exposed && !defaultPassword);
        // Keepdesk's start: the exposure alone.
        const QString keepdesk = InstallSettings::warnings(ini, InstallSettings::Published::Left);
        // Looks for the shorter phrase, so any mention of a default password fails and not just
        // the sentence tested above.
        QVERIFY(!keepdesk.contains(QStringLiteral("默认密码")));
        QCOMPARE(keepdesk.isEmpty(), !exposed);
        // A file that is not there is neither exposed nor worth a warning.
        QVERIFY(!InstallSettings::isExposed(dir.filePath("missing.ini")));
        QVERIFY(InstallSettings::warnings(dir.filePath("missing.ini")).isEmpty());
    }

    // The check reads a text as the engine that will run it does. Columns: accepted on SQLite,
    // accepted on PostgreSQL (accepted = may reach the engine; it may still fail there).
    // A program started without TZ reads the zone file once (TZ=":/etc/localtime"), and its local
    // times are those of a program without TZ.
    void localZoneReadOnce()
    {
        if (!QFile::exists(QStringLiteral("/etc/localtime")))
            QSKIP("this machine has no /etc/localtime");
        // Start-up sets TZ before main() gets control, so it can be observed only in a fresh
        // process whose environment has no TZ. "keep" shows what start-up left, "unset" the
        // behaviour of a program without TZ.
        auto report = [](const char* how) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("TZ"));
            p.setProcessEnvironment(env);
            p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--zone"), QLatin1String(how)});
            // A child that hangs, crashes or returns an error gives an empty list, so its partial
            // output is never compared.
            const bool done = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
            return done ? QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')) : QStringList();
        };
        const QStringList set = report("keep");
        const QStringList unset = report("unset");
        // A complete report splits into 146 entries: 145 lines and the empty piece after the last
        // line break. This also has to come before first(), which needs a list that is not empty.
        QVERIFY(set.size() > 100);
        QCOMPARE(set.first(), QStringLiteral("TZ=:/etc/localtime"));
        QCOMPARE(unset.first(), QStringLiteral("TZ=(unset)"));
        // The first lines differ by design; all local times and instants after them must agree.
        QCOMPARE(set.mid(1), unset.mid(1));
    }

    void storedSelectCheck_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("sqlite");
        QTest::addColumn<bool>("postgres");
        // The two flags are the expected answers for SQLite and then PostgreSQL. In rows where
        // they differ, the same characters end a text, a name or a comment at different places in
        // the two engines.
        auto row = [](const char* name, const QString& sql, bool sqlite, bool postgres) {
            QTest::newRow(name) << sql << sqlite << postgres;
        };
        row("select", "SELECT wlbm, wlmc FROM Gy_Material WHERE wlbm LIKE ?", true, true);
        row("with select", "with t as (select 1 as a) select a from t", true, true);
        row("comments and one trailing semicolon", "/* list */ SELECT 1 -- one\n;", true, true);
        row("trailing semicolon and comment", "SELECT 1; -- done", true, true);
        row("words inside texts", "SELECT 'DELETE; DROP' AS \"update\" FROM t WHERE x = 'it''s'", true, true);
        // An apostrophe in a comment opens no text; if it did, the "?" would be taken for part of
        // one.
        row("quote inside a comment", "SELECT 1 AS x -- it's\n, ? AS y /* it's */", true, true);
        row("comment marks inside a text", "SELECT '--', '/*' AS x", true, true);
        // Besides nested calls this holds words that stand before a parenthesis without being
        // functions, such as IN, EXISTS, AND, decimal and the alias x with its column list. None
        // of them may be refused as an unlisted function.
        row("functions of lookups and checks",
            "SELECT COALESCE(NULLIF(TRIM(a), ''), UPPER(SUBSTR(b, 1, 2))) AS c, ROUND(SUM(q), 2), COUNT(*), "
            "MAX(LENGTH(REPLACE(n, ' ', ''))), CAST(d AS decimal(18, 2)) FROM t AS x(a, b) "
            "WHERE x.a IN (SELECT y FROM u WHERE EXISTS (SELECT 1)) AND (q > 0 OR q < -1) GROUP BY a",
            true, true);
        // REPLACE also begins a statement in SQLite, so the word cannot be refused wherever it
        // stands.
        row("replace function", "SELECT replace(name, 'a', 'b') FROM t", true, true);
        row("own limit", "SELECT a FROM t ORDER BY a LIMIT 10", true, true);
        // Only the listed functions run, however they are written.
        row("function not listed", "SELECT pg_sleep(1)", false, false);
        // Blanks, comments and line breaks between a name and its parenthesis do not stop it from
        // being a call.
        row("function spaced from its parenthesis", "SELECT pg_sleep /* x */\n(1)", false, false);
        row("quoted function name", "SELECT \"pg_sleep\"(1)", false, false);
        // Brackets quote a name in SQLite, which makes this a call there. In PostgreSQL they do
        // not, so the text is no call and would merely fail as a syntax error.
        row("bracketed function name", "SELECT [load_extension]('x')", false, true);
        row("backquoted function name", "SELECT `load_extension`('x')", false, true);
        // Plain UPPER is accepted above; with a schema in front even a listed name is refused.
        row("function with its schema", "SELECT pg_catalog.upper('a')", false, false);
        row("function in a sub-query", "SELECT a FROM t WHERE a IN (SELECT lo_create(0))", false, false);
        row("sequence call", "SELECT nextval('s')", false, false);
        row("operator call", "SELECT 1 OPERATOR(pg_catalog.+) 1", false, false);
        // One statement only.
        row("two statements", "SELECT 1; SELECT 2", false, false);
        // After the closing semicolon blanks and comments may follow, but not another semicolon.
        row("empty second statement after a comment", "SELECT 1; /* x */ ;", false, false);
        row("two semicolons", "SELECT 1;;", false, false);
        row("delete", "DELETE FROM t", false, false);
        // Starts like a query but creates a table in PostgreSQL.
        row("select into", "SELECT * INTO t2 FROM t", false, false);
        // The first word is not enough to judge by: the WITH part itself deletes rows.
        row("data-changing with", "WITH d AS (DELETE FROM t RETURNING *) SELECT * FROM d", false, false);
        row("row lock", "SELECT * FROM t FOR UPDATE", false, false);
        row("shared row lock", "SELECT * FROM t FOR KEY SHARE", false, false);
        row("pragma", "PRAGMA writable_schema = 1", false, false);
        row("unbalanced parentheses", "SELECT (1", false, false);
        // Opening and closing parentheses are not merely counted at the end; the depth may never
        // fall below zero.
        row("closing parenthesis first", "SELECT 1) AS x", false, false);
        // An engine that takes a C string stops at the NUL, so the check and the engine could see
        // different texts. The character is added as a QChar because a plain literal would end
        // there.
        row("NUL character", QStringLiteral("SELECT 1") + QChar(0) + QStringLiteral("; DELETE FROM t"), false, false);
        row("unterminated text", "SELECT 'abc", false, false);
        row("unterminated comment", "SELECT 1 /* x", false, false);
        row("empty", " -- nothing\n", false, false);
        // Each engine's own quoting.
        row("E'' text", "SELECT rybm, e'\\' FROM Gy_Person; DELETE FROM Gy_Person; --'", false, true);
        // The reverse case: PostgreSQL ends the text at the third apostrophe and then sees DROP,
        // while SQLite reads the second and third as one doubled quote and stays inside the text
        // to the end.
        row("escaped quote hides a statement", "SELECT E'\\''; DROP TABLE t; --'", true, false);
        row("backslash in a plain text", "SELECT 'a\\'; DELETE FROM t; --'", false, false);
        // PostgreSQL ends a "--" comment at a carriage return too, which exposes the DELETE.
        // SQLite goes on to a line feed, so for it the rest is comment.
        row("carriage return ends a comment", "SELECT 1 -- x\r; DELETE FROM t", true, false);
        row("nested comments", "SELECT 1 /* /* */ ; DELETE FROM t; /* */ */", false, true);
        row("dollar quoting", "SELECT $q$it's; DELETE$q$ AS x", false, true);
        // In PostgreSQL the quoted text is the single apostrophe, so it opens nothing and the
        // DELETE after it is a real second statement.
        row("dollar quote hides a quote", "SELECT $$'$$ AS a; DELETE FROM t; --'", false, false);
        // Only the same tag closes a dollar quote, so in PostgreSQL "$b$" and the DELETE belong to
        // the text up to the final "$a$".
        row("another tag does not close", "SELECT $a$ x $b$; DELETE FROM t; --$a$", false, true);
        // A "$" inside a name belongs to the name in PostgreSQL and opens no quote, so the
        // semicolons are real.
        row("dollar signs inside names", "SELECT 1 AS x$q$, 2 AS y; DELETE FROM t; SELECT 1 AS z$q$", false, false);
        row("unterminated dollar quote", "SELECT $a$ x", false, false);
        row("numbered parameter", "SELECT $1", false, false);
        // SQLite reads ":a" and "@b" as parameters, which are refused like "$1" above. For
        // PostgreSQL they are not parameters and the engine may judge them.
        row("named parameters", "SELECT :a, @b", false, true);
        row("brackets quote names", "SELECT 1 AS [x;y]", true, false);
        // In SQLite the apostrophes belong to the bracketed names and the DELETE stands free.
        // PostgreSQL takes everything from the first apostrophe to the second as one text.
        row("apostrophe in a bracketed name", "SELECT 1 AS [a'b]; DELETE FROM t; SELECT [c'd]", false, true);
        row("apostrophe in a backquoted name", "SELECT 1 AS `a'b`; DELETE FROM t; SELECT `c'd`", false, true);
        // Both engines quote names with double quotes, so both see the DELETE.
        row("apostrophe in a quoted name", "SELECT 1 AS \"a'b\"; DELETE FROM t; SELECT \"c'd\"", false, false);
        // Qt's PostgreSQL driver numbers every "?" outside '', "" and ``: it must meet only real ones.
        row("placeholder in a dollar quote", "SELECT $$?$$, ?", false, false);
        // To PostgreSQL the text ends before the comma and the "?" is real. The driver reads the
        // last two quotes as a doubled one and would take the "?" for part of the text, so the two
        // would disagree on the parameters.
        row("placeholder after an E'' text", "SELECT E'\\'', ?", false, false);
    }

    void storedSelectCheck()
    {
        QFETCH(QString, sql);
        QFETCH(bool, sqlite);
        QFETCH(bool, postgres);
        QString why;
        QCOMPARE(Connection::isReadOnlySelect(sql, Engine::Sqlite, &why), sqlite);
        // A reason is given exactly when the text is refused. `why` is used again for the next
        // call, so an accepted text must also clear the reason left by an earlier refusal.
        QCOMPARE(why.isEmpty(), sqlite);
        QCOMPARE(Connection::isReadOnlySelect(sql, Engine::PostgreSql, &why), postgres);
        QCOMPARE(why.isEmpty(), postgres);
        // Stored SQL of the template runs on both engines.
        QCOMPARE(Connection::isReadOnlySelect(sql, &why), sqlite && postgres);
    }
};

int main(int argc, char** argv)
{
    // Handled before the application object and Qt Test start, so that the child's output holds
    // nothing but the report.
    if (argc == 3 && std::strcmp(argv[1], "--zone") == 0)
        return zoneReport(argv[2]);
    // Needed by the tests that wait for a signal and by applicationFilePath(), with which
    // localZoneReadOnce() starts this program again.
    QCoreApplication app(argc, argv);
    TstDbSettings tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_db_settings.moc"
