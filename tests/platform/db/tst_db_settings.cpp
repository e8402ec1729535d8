// Installation settings, connection texts, the SQLite master file and the stored-query check.
#include "platform/db/connection.h"
#include "platform/db/install_settings.h"
#include "platform/db/server_address.h"
#include "platform/db/sqlite_master.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTemporaryDir>
#include <QtTest>

using namespace qorv;

class TstDbSettings : public QObject
{
    Q_OBJECT

private slots:
    void settingsDefaultsAndRoundTrip()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("qorv-install.ini");
        qputenv("QORV_PROGRAM_DIR", dir.path().toUtf8());
        qputenv("QORV_INSTALL_INI", ini.toUtf8());

        const InstallSettings d = InstallSettings::current();   // no file yet
        QCOMPARE(d.engine, Engine::Sqlite);
        QCOMPARE(d.dataFolder, dir.path() + "/data");
        QCOMPARE(d.host, QStringLiteral("127.0.0.1"));
        QCOMPARE(d.port, 5432);
        QCOMPARE(d.suitePassword, QStringLiteral("QorvDB@2000"));
        QCOMPARE(d.adminPassword, QStringLiteral("80796"));   // the installation's default server password
        QCOMPARE(d.connectTimeout, 3);
        QCOMPARE(d.sqliteDatabasePath("qorvsysDataBase"), dir.path() + "/data/qorvsysdatabase.db");

        InstallSettings s = d;
        s.engine = Engine::PostgreSql;
        s.host = "db.example";
        s.port = 6543;
        s.suitePassword = "p;w=\"x\"";
        s.databasePrefix = "T1_";
        s.connectTimeout = 7;
        QVERIFY(s.write());
        const InstallSettings r = InstallSettings::current();
        QCOMPARE(r.engine, Engine::PostgreSql);
        QCOMPARE(r.host, s.host);
        QCOMPARE(r.port, 6543);
        QCOMPARE(r.suitePassword, s.suitePassword);
        QCOMPARE(r.connectTimeout, 7);
        QCOMPARE(r.physicalDatabaseName("qorvsysDataBase"), QStringLiteral("t1_qorvsysdatabase"));
        QCOMPARE(r.physicalRoleName("QorvDB"), QStringLiteral("t1_qorvdb"));

        qunsetenv("QORV_INSTALL_INI");
        QCOMPARE(InstallSettings::filePath(), dir.path() + "/qorv-install.ini");
        qunsetenv("QORV_PROGRAM_DIR");
    }

    void connectionText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        QTest::newRow("as written") << ConnectionText::build("SRV01", "qorvsysDataBase") << "SRV01" << "qorvsysDataBase";
        QTest::newRow("spaces and case") << " provider = SQLOLEDB.1 ; DATA   SOURCE =  srv ;initial catalog= Acc_001 ;"
                                         << "srv" << "Acc_001";
        QTest::newRow("no catalogue") << "Provider=SQLOLEDB.1;Data Source=(local);" << "(local)" << "";
        QTest::newRow("server key") << "Server=10.0.0.5,1433;Database=db" << "10.0.0.5,1433" << "db";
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
        QTest::newRow("empty") << true << "" << "10.1.1.1:5433";
        QTest::newRow("(local)") << true << " (local) " << "10.1.1.1:5433";
        QTest::newRow("this machine, own port") << true << "localhost,5499" << "10.1.1.1:5499";
        QTest::newRow("other host") << true << "db.example" << "db.example:5433";
        QTest::newRow("other host and port") << true << "db.example, 6000" << "db.example:6000";
        QTest::newRow("sqlite") << false << "SRV01" << "SRV01";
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
        if (postgres)
            QCOMPARE(at.notAnsweringText(),
                     QStringLiteral("数据服务器 %1 的端口 %2 没有应答。").arg(at.host).arg(at.port));
        else
            QVERIFY(at.notAnsweringText().contains(server));
    }

    void thisMachine()
    {
        for (const char *name : {"", " . ", "(LOCAL)", "localhost", "127.0.0.1"})
            QVERIFY2(isThisMachine(QString::fromLatin1(name)), name);
        QVERIFY(isThisMachine(QSysInfo::machineHostName().toUpper()));
        for (const QHostAddress &own : QNetworkInterface::allAddresses())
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
        m.createIfMissing();
        QVERIFY(m.exists());

        m.addLogin("sa", "Secret-1", true);
        m.addLogin("QorvDB", "other");
        QVERIFY(m.loginExists("SA"));
        QVERIFY(m.verifyLogin("Sa", "Secret-1"));
        QVERIFY(!m.verifyLogin("sa", "secret-1"));
        QVERIFY(!m.verifyLogin("nobody", "Secret-1"));
        QVERIFY(m.isSuperuser("sa"));
        QVERIFY(!m.isSuperuser("qorvdb"));
        try {
            m.addLogin("SA", "x");
            QFAIL("duplicate login added");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::UniqueViolation);
        }
        m.setPassword("sa", "New-2");
        QVERIFY(m.verifyLogin("sa", "New-2"));
        QVERIFY(!m.verifyLogin("sa", "Secret-1"));
        QVERIFY_THROWS_EXCEPTION(DbError, m.setPassword("ghost", "x"));

        m.addDatabase("qorvsysDataBase");
        m.addDatabase("QORVSYSDATABASE");
        m.addDatabase("Acc_001");
        QCOMPARE(m.databases(), QStringList({"Acc_001", "qorvsysDataBase"}));
        QVERIFY(m.hasDatabase("acc_001"));
        m.removeDatabase("ACC_001");
        QCOMPARE(m.databases(), QStringList({"qorvsysDataBase"}));
        m.removeLogin("qorvdb");
        QCOMPARE(m.logins(), QStringList({"sa"}));

        // Never the password itself in the file.
        QFile f(m.path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("New-2"));
    }

    void sqliteFiles()
    {
        QTemporaryDir dir;
        InstallSettings s;
        s.dataFolder = dir.filePath("data");
        SqliteMaster m(s);
        m.createIfMissing();
        m.addLogin("QorvDB", "pw");
        const QString file = s.sqliteDatabasePath("Acc_001");
        {
            Connection c = Connection::openSqliteFile(file, true);
            c.exec("CREATE TABLE t (a INT)");
            // A file made directly is one file (it can be copied as it is) ...
            QCOMPARE(c.scalar("PRAGMA journal_mode").toString(), QStringLiteral("delete"));
        }
        {
            // ... the installation's databases log ahead so that readers do not wait for a writer.
            Connection c = Connection::open(ConnectionText::build("", "ACC_001"), "qorvdb", "pw", s);
            QCOMPARE(c.scalar("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
            c.exec("INSERT INTO t VALUES (1)");
        }
        {
            Connection c = Connection::openSqliteFile(file, false, true);
            QCOMPARE(c.scalar("SELECT COUNT(*) FROM t").toInt(), 1);
            QVERIFY_THROWS_EXCEPTION(DbError, c.exec("INSERT INTO t VALUES (2)"));
        }
        try {
            Connection::openSqliteFile(dir.filePath("missing.db"));
            QFAIL("missing file opened");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::DatabaseMissing);
            QVERIFY(!QFile::exists(dir.filePath("missing.db")));
        }
        QFile junk(dir.filePath("junk.db"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        try {
            Connection::openSqliteFile(junk.fileName());
            QFAIL("a file that is no database opened");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::Other);
        }
    }

    void storedSelectCheck_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("select") << "SELECT wlbm, wlmc FROM Gy_Material WHERE wlbm LIKE ?" << true;
        QTest::newRow("with select") << "with t as (select 1 as a) select a from t" << true;
        QTest::newRow("comments and one trailing semicolon") << "/* list */ SELECT 1 -- one\n;" << true;
        QTest::newRow("words inside texts") << "SELECT 'DELETE; DROP' AS \"update\" FROM t WHERE x = 'it''s'" << true;
        QTest::newRow("replace function") << "SELECT replace(name, 'a', 'b') FROM t" << true;
        QTest::newRow("delete") << "DELETE FROM t" << false;
        QTest::newRow("two statements") << "SELECT 1; SELECT 2" << false;
        QTest::newRow("select into") << "SELECT * INTO t2 FROM t" << false;
        QTest::newRow("data-changing with") << "WITH d AS (DELETE FROM t RETURNING *) SELECT * FROM d" << false;
        QTest::newRow("escaped quote hides a statement") << "SELECT E'\\''; DROP TABLE t; --'" << false;
        QTest::newRow("dollar quoting") << "SELECT $$x$$" << false;
        QTest::newRow("sequence call") << "SELECT nextval('s')" << false;
        QTest::newRow("pragma") << "PRAGMA writable_schema = 1" << false;
        QTest::newRow("unterminated text") << "SELECT 'abc" << false;
        QTest::newRow("empty") << " -- nothing\n" << false;
    }

    void storedSelectCheck()
    {
        QFETCH(QString, sql);
        QFETCH(bool, accepted);
        QString why;
        QCOMPARE(Connection::isReadOnlySelect(sql, &why), accepted);
        QCOMPARE(why.isEmpty(), accepted);
    }
};

QTEST_GUILESS_MAIN(TstDbSettings)
#include "tst_db_settings.moc"
