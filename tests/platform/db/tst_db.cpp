// Data layer against a real engine: SQLite always, PostgreSQL when the environment names a server.
#include "scratch_db.h"

#include "platform/db/connection.h"
#include "platform/db/schema.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

using namespace qorv;

class TstDb : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::ScratchServer> server;
    std::unique_ptr<Connection> conn;

    int count(const QString &table)
    {
        return conn->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<test::ScratchServer>();
        server->createDatabase(QStringLiteral("ScratchDb"));
        conn = std::make_unique<Connection>(server->open(QStringLiteral("ScratchDb")));
        QCOMPARE(conn->engine(), server->settings.engine);
        createTable(*conn, Table("Gy_Department").varchar("bmbm", 10).notNull().nvarchar("bmmc", 20).primaryKey({"bmbm"}));
        createTable(*conn, Table("Gy_Person")
                               .identity("ID")
                               .varchar("rybm", 10).notNull().unique()
                               .nvarchar("rymc", 8)
                               .varchar("bmbm", 10).references("Gy_Department", "bmbm")
                               .text("bz")
                               .decimal("gz", 18, 2)
                               .decimal("je", 5, 2)
                               .bit("tybz").notNull().defaultValue(0)
                               .datetime("lrrq").defaultNow()
                               .date("csrq")
                               .binary("zp"));
    }

    void cleanupTestCase()
    {
        conn.reset();
        server.reset();
    }

    void init()
    {
        conn->exec(QStringLiteral("DELETE FROM Gy_Person"));
        conn->exec(QStringLiteral("DELETE FROM Gy_Department"));
        conn->exec(QStringLiteral("INSERT INTO Gy_Department (bmbm, bmmc) VALUES (?, ?)"), {"01", "生产部"});
    }

    // ---- opening

    void unreachableServer()
    {
        // SQLite plays the server of this machine only: another name fails at once.
        test::ScratchServer &s = *server;
        InstallSettings sqlite = s.settings;
        sqlite.engine = Engine::Sqlite;
        try {
            Connection::open(ConnectionText::build("FARAWAY-SERVER", "ScratchDb"), InstallSettings::suiteUser(),
                             s.settings.suitePassword, sqlite);
            QFAIL("a foreign server name opened");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::ServerUnreachable);
            QCOMPARE(e.adoNumber(), int(0x80004005u));
        }
        // PostgreSQL: a closed port on this machine.
        InstallSettings pg = s.settings;
        pg.engine = Engine::PostgreSql;
        pg.host = QStringLiteral("127.0.0.1");
        pg.port = 1;
        QElapsedTimer t;
        t.start();
        try {
            Connection::open(ConnectionText::build("127.0.0.1", "ScratchDb"), "QorvDB", "x", pg);
            QFAIL("a closed port opened");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::ServerUnreachable);
        }
        qInfo("closed port reported after %lld ms", t.elapsed());
    }

    void loginRefused_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("wrongPassword");
        QTest::newRow("wrong password") << "QorvDB" << true;
        QTest::newRow("unknown login") << "nobody_here" << false;
    }

    void loginRefused()
    {
        QFETCH(QString, user);
        QFETCH(bool, wrongPassword);
        const QString password = wrongPassword ? server->settings.suitePassword + "x" : server->settings.suitePassword;
        try {
            Connection::open(ConnectionText::build("(local)", "ScratchDb"), user, password, server->settings);
            QFAIL("login accepted");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::LoginRefused);
            QCOMPARE(e.adoNumber(), int(0x80040E4Du));
        }
    }

    void missingDatabaseIsNotCreated()
    {
        try {
            server->open(QStringLiteral("NoSuchDb"));
            QFAIL("a missing database opened");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::DatabaseMissing);
        }
        if (server->settings.engine == Engine::Sqlite)
            QVERIFY(!QFile::exists(server->settings.sqliteDatabasePath("NoSuchDb")));
    }

    // ---- error categories

    void constraintErrors_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("adoNumber");
        const int integrity = int(0x80040E2Fu);
        QTest::newRow("delete referenced row") << "DELETE FROM Gy_Department WHERE bmbm = ?" << QVariantList{"01"}
                                               << int(DbError::ForeignKeyViolation) << integrity;
        QTest::newRow("refer to missing row") << "INSERT INTO Gy_Person (rybm, bmbm) VALUES (?, ?)"
                                              << QVariantList{"p9", "99"} << int(DbError::ForeignKeyViolation)
                                              << integrity;
        QTest::newRow("duplicate key, other case") << "INSERT INTO Gy_Department (bmbm, bmmc) VALUES (?, ?)"
                                                   << QVariantList{"A1", "x"} << int(DbError::UniqueViolation)
                                                   << integrity;
        QTest::newRow("duplicate unique column") << "INSERT INTO Gy_Person (rybm) VALUES (?)" << QVariantList{"P1"}
                                                 << int(DbError::UniqueViolation) << integrity;
        QTest::newRow("text too long") << "INSERT INTO Gy_Person (rybm) VALUES (?)"
                                       << QVariantList{"12345678901"} << int(DbError::ValueTooLong)
                                       << int(0x80040E57u);
        // Lengths count characters: eight Chinese characters fit nvarchar(8), nine do not.
        QTest::newRow("chinese text too long") << "INSERT INTO Gy_Person (rybm, rymc) VALUES (?, ?)"
                                               << QVariantList{"p2", "一二三四五六七八九"}
                                               << int(DbError::ValueTooLong) << int(0x80040E57u);
        QTest::newRow("number too large") << "INSERT INTO Gy_Person (rybm, je) VALUES (?, ?)"
                                          << QVariantList{"p3", 999.995} << int(DbError::ValueTooLong)
                                          << int(0x80040E57u);
        QTest::newRow("syntax error") << "SELEC 1" << QVariantList{} << int(DbError::Other) << int(0x80040E14u);
    }

    void constraintErrors()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(int, kind);
        QFETCH(int, adoNumber);
        conn->exec("INSERT INTO Gy_Department (bmbm, bmmc) VALUES ('a1', 'x')");
        conn->exec("INSERT INTO Gy_Person (rybm, rymc, bmbm) VALUES ('p1', '一二三四五六七八', '01')");
        try {
            conn->exec(sql, params);
            QFAIL("statement succeeded");
        } catch (const DbError &e) {
            QCOMPARE(int(e.kind()), kind);
            QCOMPARE(e.adoNumber(), adoNumber);
            QVERIFY(!e.text().isEmpty());
        }
        QCOMPARE(count("Gy_Department"), 2);
        QCOMPARE(count("Gy_Person"), 1);
    }

    // A value too long for its column names the column in the suite's words, whatever the
    // statement and even where the engine's check had to be given a shortened name.
    void valueTooLongNamesColumn_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("column");
        QTest::newRow("insert") << "INSERT INTO Gy_Person (rybm, rymc) VALUES (?, ?)"
                                << QVariantList{"p2", "一二三四五六七八九"} << "rymc";
        QTest::newRow("update in other case") << "UPDATE GY_PERSON SET RYMC = ? WHERE rybm = 'p1'"
                                              << QVariantList{"一二三四五六七八九"} << "RYMC";
        QTest::newRow("second of two long texts") << "UPDATE Gy_Person SET rymc = ?, rybm = ? WHERE rybm = 'p1'"
                                                  << QVariantList{"张三", "12345678901"} << "rybm";
        QTest::newRow("shortened check name")
            << "INSERT INTO KeepSystem_ARatherLongTableNameOfTheTest (AnotherRatherLongColumnName) VALUES (?)"
            << QVariantList{"123456"} << "AnotherRatherLongColumnName";
    }
    void valueTooLongNamesColumn()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, column);
        createTable(*conn, Table("KeepSystem_ARatherLongTableNameOfTheTest").nvarchar("AnotherRatherLongColumnName", 5));
        const auto dropLater = qScopeGuard([this] { dropObject(*conn, "KeepSystem_ARatherLongTableNameOfTheTest"); });
        conn->exec("INSERT INTO Gy_Person (rybm, rymc) VALUES ('p1', '李四')");
        try {
            conn->exec(sql, params);
            QFAIL("a value too long was stored");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::ValueTooLong);
            QCOMPARE(e.column(), column);
            QCOMPARE(e.text(), QStringLiteral("“%1”的内容太长!").arg(column));
        }
    }

    // ---- values

    void valuesRoundTrip()
    {
        const QString hostile = QStringLiteral("O'Brien\"; DROP TABLE Gy_Person; -- 中文 ? :name \\ %_");
        static const char rawBlob[] = "\x00\x01\xff'\"\\ picture";
        const QByteArray blob(rawBlob, sizeof rawBlob - 1);
        const QDate born(1999, 12, 31);
        const QDateTime entered(QDate(2024, 2, 29), QTime(23, 59, 58));
        conn->exec("INSERT INTO Gy_Person (rybm, rymc, bmbm, bz, gz, tybz, lrrq, csrq, zp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {"p1", "张三", "01", hostile, 1234.56, true, entered, born, blob});
        conn->exec("INSERT INTO Gy_Person (rybm) VALUES (?)", {"p2"});

        const RecordSet rs = conn->query("SELECT * FROM Gy_Person ORDER BY rybm");
        QCOMPARE(rs.count(), 2);
        const Row a = rs.row(0);
        QCOMPARE(a.string("BZ"), hostile);
        QCOMPARE(a.string("rymc"), QStringLiteral("张三"));
        QCOMPARE(a.toDouble("gz"), 1234.56);
        // Decimals are kept to the column's scale, rounded half away from zero.
        conn->exec("UPDATE Gy_Person SET je = ? WHERE rybm = ?", {2.345, "p1"});
        QCOMPARE(conn->scalar("SELECT je FROM Gy_Person WHERE rybm = 'p1'").toDouble(), 2.35);
        conn->exec("UPDATE Gy_Person SET je = ? WHERE rybm = ?", {-1.005, "p1"});
        QCOMPARE(conn->scalar("SELECT je FROM Gy_Person WHERE rybm = 'p1'").toDouble(), -1.01);
        QVERIFY(a.toBool("tybz"));
        QCOMPARE(a.toInt("TYBZ"), 1);
        QCOMPARE(a.dateTime("lrrq"), entered);
        QCOMPARE(a.date("csrq"), born);
        QCOMPARE(a.string("csrq"), QStringLiteral("1999-12-31 00:00:00"));
        QCOMPARE(a.string("lrrq"), QStringLiteral("2024-02-29 23:59:58"));
        QCOMPARE(a.bytes("zp"), blob);
        QVERIFY(a.toInt64("id") > 0);

        const Row b = rs.row(1);
        QVERIFY(b.isNull("bz"));
        QCOMPARE(b.string("bz"), QString());
        QCOMPARE(b.toInt("gz"), 0);
        QVERIFY(!b.toBool("tybz"));                         // default 0
        QVERIFY(!b.date("csrq").isValid());
        QCOMPARE(b.date("lrrq"), conn->serverNow().date()); // default: now
        QVERIFY_THROWS_EXCEPTION(DbError, b.value("no_such_column"));

        // Dates given as QDate compare with stored dates and date-times on the boundary day.
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_Person WHERE lrrq >= ? AND lrrq < ? AND csrq <= ? AND csrq >= ?",
                              {entered.date(), entered.date().addDays(1), born, born}).toInt(), 1);

        // The hostile text also works as a search value, and the table is still there.
        QCOMPARE(conn->scalar("SELECT rybm FROM Gy_Person WHERE bz = ?", {hostile}).toString(), QStringLiteral("p1"));
        QCOMPARE(count("Gy_Person"), 2);
    }

    void caseInsensitiveNamesAndText()
    {
        conn->exec("INSERT INTO gy_person (RYBM, RyMc, BMBM) VALUES (?, ?, ?)", {"Abc", "Mixed", "01"});
        const RecordSet rs = conn->query("SELECT RyBm, rymc AS Name FROM GY_PERSON WHERE rybm = ?", {"aBC"});
        QCOMPARE(rs.count(), 1);
        QCOMPARE(rs.first().string("rybm"), QStringLiteral("Abc"));   // stored as written
        QCOMPARE(rs.first().string("NAME"), QStringLiteral("Mixed"));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_Person WHERE rymc LIKE ?", {"mix%"}).toInt(), 1);
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_Person WHERE rymc IN (?, ?)", {"MIXED", "z"}).toInt(), 1);
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_Person p JOIN Gy_Department d ON d.bmbm = p.bmbm "
                              "WHERE d.bmmc = ?", {"生产部"}).toInt(), 1);
    }

    void lastInsertIdAndServerNow()
    {
        conn->exec("INSERT INTO Gy_Person (rybm) VALUES (?)", {"x1"});
        const qint64 first = conn->lastInsertId();
        conn->exec("INSERT INTO Gy_Person (rybm, lrrq) VALUES (?, " + conn->sqlNow() + ")", {"x2"});
        const qint64 second = conn->lastInsertId();
        QVERIFY(second > first);
        QCOMPARE(conn->scalar("SELECT rybm FROM Gy_Person WHERE id = ?", {second}).toString(), QStringLiteral("x2"));
        const QDateTime now = conn->serverNow();
        QVERIFY(now.isValid());
        const QDateTime stamped = conn->query("SELECT lrrq FROM Gy_Person WHERE rybm = 'x2'").first().dateTime("lrrq");
        QVERIFY(qAbs(stamped.secsTo(now)) < 60);
        // The server's own clock and zone: near ours, give or take a time zone.
        QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 27 * 3600);
    }

    void portableFunctions()
    {
        conn->exec("INSERT INTO Gy_Person (rybm, rymc, gz) VALUES (?, ?, ?)", {"f1", "Ab", 2.25});
        const RecordSet rs = conn->query(
            "SELECT ROUND(gz, 1) AS r, ROUND(CAST(gz AS FLOAT) / 7, 3) AS f, COALESCE(bz, '-') || rymc AS t, "
            "UPPER(rymc) AS u, LENGTH(rymc) AS n, SUBSTR(rybm, 2, 1) AS s, "
            "CASE WHEN gz > 2 THEN 1 ELSE 0 END AS c FROM Gy_Person LIMIT ?", {1});
        const Row r = rs.first();
        QCOMPARE(r.toDouble("r"), 2.3);
        QCOMPARE(r.toDouble("f"), 0.321);
        QCOMPARE(r.string("t"), QStringLiteral("-Ab"));
        QCOMPARE(r.string("u"), QStringLiteral("AB"));
        QCOMPARE(r.toInt("n"), 2);
        QCOMPARE(r.string("s"), QStringLiteral("1"));
        QCOMPARE(r.toInt("c"), 1);
    }

    void readersDoNotWaitForAWriter()
    {
        // Two workstations: one writes in a transaction, the other reads the committed state meanwhile.
        Connection other = server->open(QStringLiteral("ScratchDb"));
        Transaction tx(*conn);
        conn->exec("INSERT INTO Gy_Person (rybm) VALUES ('w1')");
        QCOMPARE(other.scalar("SELECT COUNT(*) FROM Gy_Person").toInt(), 0);
        tx.commit();
        QCOMPARE(other.scalar("SELECT COUNT(*) FROM Gy_Person").toInt(), 1);
    }

    void secondWriterWaitsForTheFirst()
    {
        // Another workstation holds a write transaction for a moment; this one's write waits
        // for it instead of failing with a locked database.
        QSemaphore begun, done;
        std::optional<DbError> otherError;
        QThread *other = QThread::create([&] {
            try {
                Connection c = server->open(QStringLiteral("ScratchDb"));
                Transaction tx(c);
                c.exec("INSERT INTO Gy_Person (rybm) VALUES ('o1')");
                begun.release();
                QThread::msleep(300);
                tx.commit();
            } catch (const DbError &e) {
                otherError = e;
                begun.release();
            }
            done.release();
        });
        other->start();
        begun.acquire();
        const std::optional<DbError> ownError = conn->tryExec("INSERT INTO Gy_Person (rybm) VALUES ('m1')");
        done.acquire();
        other->wait();
        delete other;
        QVERIFY2(!otherError, otherError ? otherError->what() : "");
        QVERIFY2(!ownError, ownError ? ownError->what() : "");
        QCOMPARE(count("Gy_Person"), 2);
    }

    // ---- transactions

    void transactionRollsBackOnError()
    {
        try {
            Transaction tx(*conn);
            conn->exec("INSERT INTO Gy_Person (rybm) VALUES ('t1')");
            conn->exec("INSERT INTO Gy_Person (rybm) VALUES ('t1')");   // duplicate: throws
            tx.commit();
            QFAIL("no error");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::UniqueViolation);
        }
        QVERIFY(!conn->inTransaction());
        QCOMPARE(count("Gy_Person"), 0);
    }

    void failedStatementSpoilsCommit()
    {
        // A caught error without a savepoint must not let the rest be committed as if all went well.
        {
            Transaction tx(*conn);
            conn->exec("INSERT INTO Gy_Person (rybm) VALUES ('t1')");
            QVERIFY_THROWS_EXCEPTION(DbError, conn->exec("INSERT INTO Gy_Person (rybm) VALUES ('t1')"));
            QVERIFY_THROWS_EXCEPTION(DbError, conn->exec("INSERT INTO Gy_Person (rybm) VALUES ('t2')"));
            QVERIFY_THROWS_EXCEPTION(DbError, tx.commit());
        }
        QVERIFY(!conn->inTransaction());
        QCOMPARE(count("Gy_Person"), 0);
        conn->exec("INSERT INTO Gy_Person (rybm) VALUES ('t3')");   // the connection is usable again
        QCOMPARE(count("Gy_Person"), 1);
    }

    void savepointRecovery()
    {
        {
            Transaction tx(*conn);
            conn->exec("INSERT INTO Gy_Person (rybm, bmbm) VALUES ('s1', '01')");
            {
                Savepoint sp(*conn);
                conn->exec("INSERT INTO Gy_Person (rybm) VALUES ('s2')");
                QVERIFY_THROWS_EXCEPTION(DbError, conn->exec("INSERT INTO Gy_Person (rybm) VALUES ('s1')"));
                sp.rollback();   // undoes s2 as well
            }
            const std::optional<DbError> err = conn->tryExec("DELETE FROM Gy_Department WHERE bmbm = '01'");
            QVERIFY(err.has_value());
            conn->exec("DELETE FROM Gy_Person WHERE rybm = 's1'");
            QVERIFY(!conn->tryExec("DELETE FROM Gy_Department WHERE bmbm = '01'").has_value());
            {
                Transaction inner(*conn);   // nested: a savepoint, released on commit
                conn->exec("INSERT INTO Gy_Department (bmbm) VALUES ('02')");
                conn->exec("INSERT INTO Gy_Person (rybm, bmbm) VALUES ('s3', '02')");
                inner.commit();
            }
            tx.commit();
        }
        QCOMPARE(count("Gy_Person"), 1);
        QCOMPARE(conn->scalar("SELECT bmbm FROM Gy_Department").toString(), QStringLiteral("02"));
    }

    void deferredForeignKeys()
    {
        // Related tables copied in any order: the check waits for the commit ...
        {
            Transaction tx(*conn);
            conn->deferForeignKeys();
            conn->exec("INSERT INTO Gy_Person (rybm, bmbm) VALUES ('d1', '07')");
            conn->exec("INSERT INTO Gy_Department (bmbm) VALUES ('07')");
            tx.commit();
        }
        QCOMPARE(count("Gy_Person"), 1);
        // ... and a row left without its parent fails there, leaving nothing behind.
        try {
            Transaction tx(*conn);
            conn->deferForeignKeys();
            conn->exec("INSERT INTO Gy_Person (rybm, bmbm) VALUES ('d2', '08')");
            tx.commit();
            QFAIL("commit succeeded");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::ForeignKeyViolation);
        }
        QVERIFY(!conn->inTransaction());
        QCOMPARE(count("Gy_Person"), 1);
    }

    void procedureJoinsCallersTransaction()
    {
        ProcedureRegistry::add("Test_AddPerson", [](Connection &c, const QVariantList &args) {
            c.exec("INSERT INTO Gy_Person (rybm, bmbm) VALUES (?, ?)", {args.value(0), args.value(1)});
            return QVariantList{c.scalar("SELECT COUNT(*) FROM Gy_Person")};
        });
        {
            Transaction tx(*conn);
            const QVariantList out = conn->callProcedure("test_addperson", {"q1", "01"});
            QCOMPARE(out.value(0).toInt(), 1);
            tx.rollback();
        }
        QCOMPARE(count("Gy_Person"), 0);
        // A failing procedure leaves the caller's transaction usable.
        {
            Transaction tx(*conn);
            conn->callProcedure("Test_AddPerson", {"q1", "01"});
            QVERIFY_THROWS_EXCEPTION(DbError, conn->callProcedure("Test_AddPerson", {"q2", "missing"}));
            conn->callProcedure("Test_AddPerson", {"q3", "01"});
            tx.commit();
        }
        QCOMPARE(count("Gy_Person"), 2);
        try {
            conn->callProcedure("No_Such_Procedure");
            QFAIL("unknown procedure ran");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::Other);
        }
    }

    // ---- reading limits and stored SQL

    void rowLimit()
    {
        for (int i = 0; i < 10; ++i)
            conn->exec("INSERT INTO Gy_Person (rybm) VALUES (?)", {QStringLiteral("r%1").arg(i)});
        QCOMPARE(conn->query("SELECT rybm FROM Gy_Person ORDER BY rybm DESC", {}, 3).count(), 3);
        QCOMPARE(conn->query("SELECT rybm FROM Gy_Person ORDER BY rybm DESC", {}, 3).first().string("rybm"),
                 QStringLiteral("r9"));
        QCOMPARE(conn->query("SELECT rybm FROM Gy_Person", {}, 0).count(), 0);
        QCOMPARE(conn->query("SELECT rybm FROM Gy_Person").count(), 10);
        int seen = 0;
        conn->forEachRow("SELECT rybm FROM Gy_Person", {}, [&](const Row &) { return ++seen < 4; });
        QCOMPARE(seen, 4);
        // Other statements may run on the connection while rows stream.
        seen = 0;
        conn->forEachRow("SELECT rybm FROM Gy_Person ORDER BY rybm", {}, [&](const Row &r) {
            conn->exec("UPDATE Gy_Person SET rymc = ? WHERE rybm = ?", {r.string("rybm").toUpper(), r.string("rybm")});
            return ++seen > 0;
        });
        QCOMPARE(seen, 10);
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_Person WHERE rymc = ?", {"r5"}).toInt(), 1);
        QCOMPARE(conn->runStoredSelect("SELECT rybm FROM Gy_Person WHERE rybm LIKE ?", {"R%"}, 5).count(), 5);
    }

    // A row that fails part way through a result is an error, not the end of the rows.
    void failedReadIsAnError()
    {
        for (int i = 0; i < 10; ++i)
            conn->exec("INSERT INTO Gy_Person (rybm, gz) VALUES (?, ?)", {QStringLiteral("r%1").arg(i), i});
        const QString sql = QStringLiteral(
            "SELECT CASE WHEN gz = 5 THEN ABS(-9223372036854775807 - 1) ELSE gz END AS v FROM Gy_Person ORDER BY rybm");
        QVERIFY_THROWS_EXCEPTION(DbError, conn->query(sql));
        QVERIFY_THROWS_EXCEPTION(DbError, conn->forEachRow(sql, {}, [](const Row &) { return true; }));
        QVERIFY_THROWS_EXCEPTION(DbError, conn->runStoredSelect(sql, {}, 100));
        QCOMPARE(conn->query("SELECT rybm FROM Gy_Person").count(), 10);   // the connection goes on
    }

    void storedSelectRunsOnlyReads()
    {
        conn->exec("INSERT INTO Gy_Person (rybm) VALUES ('k1')");
        const QStringList refused = {
            "DELETE FROM Gy_Person",
            "SELECT 1; DELETE FROM Gy_Person",
            "WITH d AS (DELETE FROM Gy_Person RETURNING *) SELECT * FROM d",
            "SELECT E'\\''; DELETE FROM Gy_Person; --'",
        };
        for (const QString &sql : refused) {
            try {
                conn->runStoredSelect(sql);
                QFAIL(qPrintable("ran: " + sql));
            } catch (const DbError &e) {
                QCOMPARE(e.kind(), DbError::Other);
            }
        }
        QCOMPARE(count("Gy_Person"), 1);
        // Inside a transaction the read runs and the transaction goes on.
        Transaction tx(*conn);
        conn->exec("INSERT INTO Gy_Person (rybm) VALUES ('k2')");
        QCOMPARE(conn->runStoredSelect("SELECT rybm AS code FROM Gy_Person WHERE rybm = ?", {"K2"}).count(), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, conn->runStoredSelect("SELECT no_such_column FROM Gy_Person"));
        conn->exec("INSERT INTO Gy_Person (rybm) VALUES ('k3')");
        tx.commit();
        QCOMPARE(count("Gy_Person"), 3);
    }

    // ---- schema and catalogue

    void catalogueRoundTrip()
    {
        createTable(*conn, Table("Ks_Bak")
                               .identity("Number")
                               .varchar("Code", 6).notNull()
                               .integer("Line").notNull()
                               .nvarchar("Note", 50).defaultValue("无")
                               .date("Since").defaultValue(QDate(2000, 1, 31))
                               .primaryKey({"Code", "Line"})
                               .foreignKey({"Code"}, "Gy_Department", {"bmbm"})
                               .index({"Note"}));
        createView(*conn, "Ks_V_Bak", "SELECT b.Code, d.bmmc FROM Ks_Bak b JOIN Gy_Department d ON d.bmbm = b.Code");

        const QVector<CatalogueEntry> entries = catalogue(*conn);
        QStringList names;
        for (const CatalogueEntry &e : entries)
            names << e.name;
        QCOMPARE(names, QStringList({"Gy_Department", "Gy_Person", "Ks_Bak", "Ks_V_Bak"}));
        QCOMPARE(entries.last().kind, QStringLiteral("view"));
        const Table back = Table::fromJson(entries.at(2).definition);
        QCOMPARE(back.toJson(), Table::fromJson(back.toJson()).toJson());
        QCOMPARE(back.identityColumn(), QStringLiteral("Number"));
        QCOMPARE(back.primaryKeyColumns(), QStringList({"Code", "Line"}));

        // Re-create everything from the catalogue in a second database, copy rows with their ids,
        // move the identity past them, and go on inserting.
        server->createDatabase("ScratchCopy");
        Connection copy = server->open("ScratchCopy");
        for (const CatalogueEntry &e : entries)
            createFromCatalogue(copy, e);
        QCOMPARE(catalogue(copy).size(), entries.size());
        Transaction tx(copy);
        copy.exec("INSERT INTO Gy_Department (bmbm, bmmc) VALUES ('01', 'x')");
        copy.exec("INSERT INTO Ks_Bak (Number, Code, Line) VALUES (41, '01', 1)");
        resetIdentity(copy, "Ks_Bak");
        copy.exec("INSERT INTO Ks_Bak (Code, Line) VALUES ('01', 2)");
        QCOMPARE(copy.lastInsertId(), qint64(42));
        tx.commit();
        const RecordSet defaults = copy.query("SELECT Note, Since FROM Ks_Bak WHERE Line = 2");
        QCOMPARE(defaults.first().string("note"), QStringLiteral("无"));
        QCOMPARE(defaults.first().date("since"), QDate(2000, 1, 31));
        QCOMPARE(copy.query("SELECT * FROM Ks_V_Bak").count(), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, copy.exec("INSERT INTO Ks_Bak (Code, Line) VALUES ('01', 2)"));
        try {
            copy.exec("DELETE FROM Gy_Department");
            QFAIL("referenced row deleted");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::ForeignKeyViolation);
        }
        // Statements that ran before a table changed its columns run on after the change.
        const QString read = "SELECT * FROM Ks_Bak WHERE Line > ?";
        QCOMPARE(copy.query(read, {0}).count(), 2);
        dropObject(copy, "Ks_V_Bak");
        copy.exec("ALTER TABLE Ks_Bak ADD COLUMN Extra INT");
        QCOMPARE(copy.query(read, {0}).columns().size(), 6);
        dropObject(copy, "Ks_Bak");
        createTable(copy, Table("Ks_Bak").varchar("Code", 6).integer("Line"));
        QCOMPARE(copy.query(read, {0}).columns().size(), 2);
        QCOMPARE(catalogue(copy).size(), entries.size() - 1);   // the view is gone, Ks_Bak is back
    }
};

QTEST_GUILESS_MAIN(TstDb)
#include "tst_db.moc"
