// Data layer against a real engine: SQLite always, PostgreSQL when the environment names a server.
#include "scratch_db.h"

#include "platform/db/connection.h"
#include "platform/db/cursor.h"
#include "platform/db/engine_sql.h"
#include "platform/db/engine_text.h"
#include "platform/db/procedures.h"
#include "platform/db/retry.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "tests/support/test_server.h"
#include "tests/support/worker_main.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <limits>

using namespace qorv;

namespace {

// A workstation of its own: this test program started again with "--worker <installation file>
// <database> <how> <count>". "lock" adds 1 to Ks_Counter's row 'c' `count` times by reading the
// value under lockForUpdate and writing it back; "next" takes `count` values of the counter
// row 'n' with nextValue() (the row does not exist at first) and prints them, one a line.
int worker(const QStringList& args)
{
    if (args.size() != 4)
        return 2;
    const InstallSettings settings = InstallSettings::read(args.at(0));
    Connection c = Connection::open(ConnectionText::build(QStringLiteral("127.0.0.1"), args.at(1)),
                                    InstallSettings::suiteUser(), settings.suitePassword, settings);
    const QString how = args.at(2);
    const int count = args.at(3).toInt();
    QTextStream out(stdout);
    for (int i = 0; i < count; ++i) {
        if (how == QLatin1String("lock")) {
            withRetry(c, [&] {
                Transaction tx(c);
                const int v = c.lockForUpdate("SELECT v FROM Ks_Counter WHERE k = ?", {"c"}).first().toInt("v");
                c.exec("UPDATE Ks_Counter SET v = ? WHERE k = ?", {v + 1, "c"});
                tx.commit();
            });
        } else {
            out << withRetry(c, [&] {
                Transaction tx(c);
                const qint64 v = c.nextValue("Ks_Counter", {"k"}, {"n"}, "v");
                tx.commit();
                return v;
            }) << '\n';
        }
    }
    return 0;
}

}   // namespace

class TstDb : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::ScratchServer> server;
    std::unique_ptr<Connection> conn;
    std::unique_ptr<Connection> big;
    static constexpr int bigRows = 100000;

    int count(const QString& table) { return conn->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

private slots:
    // A login's own session defaults, which the login may set for itself, do not reach the
    // suite's connections: every parameter the statements rely on is the connection's, and
    // figures, dates and texts read back as written.
    void sessionParametersAreTheConnections()
    {
        if (server->settings.engine != Engine::PostgreSql)
            QSKIP("PostgreSQL's own session defaults of a login");
        const QString role = server->settings.physicalRoleName(InstallSettings::suiteUser());
        Connection admin = Connection::openPostgres(test::superuserParams());
        const char* settings[] = {
            "statement_timeout = 1",  "search_path = pg_catalog",           "extra_float_digits = -15",
            "DateStyle = 'SQL, DMY'", "default_transaction_read_only = on", "jit = on",
            "random_page_cost = 4",   "client_min_messages = debug5",       "lock_timeout = 1"};
        for (const char* setting : settings)
            admin.exec(QStringLiteral("ALTER ROLE %1 SET %2").arg(role, QLatin1String(setting)));
        const auto reset = qScopeGuard([&] { admin.exec(QStringLiteral("ALTER ROLE %1 RESET ALL").arg(role)); });
        Connection c = server->open(QStringLiteral("ScratchDb"));
        const QStringList expected {"0", "public", "1", "ISO, MDY", "off", "off", "1.1", "warning", "0"};
        const char* names[] = {"statement_timeout",
                               "search_path",
                               "extra_float_digits",
                               "DateStyle",
                               "default_transaction_read_only",
                               "jit",
                               "random_page_cost",
                               "client_min_messages",
                               "lock_timeout"};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(c.scalar(QStringLiteral("SHOW %1").arg(QLatin1String(names[i]))).toString(), expected.at(i));
        c.exec(QStringLiteral("SELECT pg_sleep(0.01)"));
        {
            Transaction tx(c);
            c.exec(QStringLiteral("INSERT INTO Gy_Department (bmbm, bmmc) VALUES ('SP', 'x')"));
            c.exec(QStringLiteral("INSERT INTO Gy_Person (rybm, rymc, bmbm, gz, csrq) VALUES ('SP1', 'y', 'SP', ?, ?)"),
                   {1234567.89, QDate(2026, 12, 31)});
            const RecordSet rs =
                c.query(QStringLiteral("SELECT gz, csrq, CAST(0.1 AS double precision) + 0.2 AS f FROM "
                                       "Gy_Person WHERE rybm = 'SP1'"));
            const Row r = rs.first();
            QCOMPARE(r.toDouble("gz"), 1234567.89);
            QCOMPARE(r.date("csrq"), QDate(2026, 12, 31));
            QCOMPARE(r.toDouble("f"), 0.1 + 0.2);
        }
    }

    void initTestCase()
    {
        server = std::make_unique<test::ScratchServer>();
        server->createDatabase(QStringLiteral("ScratchDb"));
        conn = std::make_unique<Connection>(server->open(QStringLiteral("ScratchDb")));
        QCOMPARE(conn->engine(), server->settings.engine);
        createTable(*conn,
                    Table("Gy_Department").varchar("bmbm", 10).notNull().nvarchar("bmmc", 20).primaryKey({"bmbm"}));
        createTable(*conn,
                    Table("Gy_Person")
                        .identity("ID")
                        .varchar("rybm", 10)
                        .notNull()
                        .unique()
                        .nvarchar("rymc", 8)
                        .varchar("bmbm", 10)
                        .references("Gy_Department", "bmbm")
                        .text("bz")
                        .decimal("gz", 18, 2)
                        .decimal("je", 5, 2)
                        .bit("tybz")
                        .notNull()
                        .defaultValue(0)
                        .datetime("lrrq")
                        .defaultNow()
                        .date("csrq")
                        .binary("zp"));
        // A big table for the row limit of stored queries, in a database of its own.
        server->createDatabase(QStringLiteral("BigDb"));
        big = std::make_unique<Connection>(server->open(QStringLiteral("BigDb")));
        createTable(*big, Table("Big").integer("n").notNull().primaryKey({"n"}));
        big->exec(QStringLiteral("INSERT INTO Big (n) WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s "
                                 "WHERE n < %1) SELECT n FROM s")
                      .arg(bigRows));
    }

    void cleanupTestCase()
    {
        big.reset();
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
        test::ScratchServer& s = *server;
        InstallSettings sqlite = s.settings;
        sqlite.engine = Engine::Sqlite;
        try {
            Connection::open(ConnectionText::build("FARAWAY-SERVER", "ScratchDb"), InstallSettings::suiteUser(),
                             s.settings.suitePassword, sqlite);
            QFAIL("a foreign server name opened");
        } catch (const DbError& e) {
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
        } catch (const DbError& e) {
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
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::LoginRefused);
            QCOMPARE(e.adoNumber(), int(0x80040E4Du));
        }
    }

    void missingDatabaseIsNotCreated()
    {
        try {
            server->open(QStringLiteral("NoSuchDb"));
            QFAIL("a missing database opened");
        } catch (const DbError& e) {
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
        QTest::newRow("delete referenced row") << "DELETE FROM Gy_Department WHERE bmbm = ?" << QVariantList {"01"}
                                               << int(DbError::ForeignKeyViolation) << integrity;
        QTest::newRow("refer to missing row")
            << "INSERT INTO Gy_Person (rybm, bmbm) VALUES (?, ?)" << QVariantList {"p9", "99"}
            << int(DbError::ForeignKeyViolation) << integrity;
        QTest::newRow("duplicate key, other case")
            << "INSERT INTO Gy_Department (bmbm, bmmc) VALUES (?, ?)" << QVariantList {"A1", "x"}
            << int(DbError::UniqueViolation) << integrity;
        QTest::newRow("duplicate unique column") << "INSERT INTO Gy_Person (rybm) VALUES (?)" << QVariantList {"P1"}
                                                 << int(DbError::UniqueViolation) << integrity;
        QTest::newRow("text too long") << "INSERT INTO Gy_Person (rybm) VALUES (?)" << QVariantList {"12345678901"}
                                       << int(DbError::ValueTooLong) << int(0x80040E57u);
        // Lengths count characters: eight Chinese characters fit nvarchar(8), nine do not.
        QTest::newRow("chinese text too long")
            << "INSERT INTO Gy_Person (rybm, rymc) VALUES (?, ?)" << QVariantList {"p2", "一二三四五六七八九"}
            << int(DbError::ValueTooLong) << int(0x80040E57u);
        QTest::newRow("number too large")
            << "INSERT INTO Gy_Person (rybm, je) VALUES (?, ?)" << QVariantList {"p3", 999.995}
            << int(DbError::ValueTooLong) << int(0x80040E57u);
        QTest::newRow("syntax error") << "SELEC 1" << QVariantList {} << int(DbError::Other) << int(0x80040E14u);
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
        } catch (const DbError& e) {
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
                                << QVariantList {"p2", "一二三四五六七八九"} << "rymc";
        QTest::newRow("update in other case")
            << "UPDATE GY_PERSON SET RYMC = ? WHERE rybm = 'p1'" << QVariantList {"一二三四五六七八九"} << "RYMC";
        QTest::newRow("second of two long texts") << "UPDATE Gy_Person SET rymc = ?, rybm = ? WHERE rybm = 'p1'"
                                                  << QVariantList {"张三", "12345678901"} << "rybm";
        QTest::newRow("shortened check name")
            << "INSERT INTO KeepSystem_ARatherLongTableNameOfTheTest (AnotherRatherLongColumnName) VALUES (?)"
            << QVariantList {"123456"} << "AnotherRatherLongColumnName";
    }
    void valueTooLongNamesColumn()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, column);
        createTable(*conn,
                    Table("KeepSystem_ARatherLongTableNameOfTheTest").nvarchar("AnotherRatherLongColumnName", 5));
        const auto dropLater = qScopeGuard([this] { dropObject(*conn, "KeepSystem_ARatherLongTableNameOfTheTest"); });
        conn->exec("INSERT INTO Gy_Person (rybm, rymc) VALUES ('p1', '李四')");
        try {
            conn->exec(sql, params);
            QFAIL("a value too long was stored");
        } catch (const DbError& e) {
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
        conn->exec(
            "INSERT INTO Gy_Person (rybm, rymc, bmbm, bz, gz, tybz, lrrq, csrq, zp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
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
        QVERIFY(!b.toBool("tybz"));   // default 0
        QVERIFY(!b.date("csrq").isValid());
        QCOMPARE(b.date("lrrq"), conn->serverNow().date());   // default: now
        QVERIFY_THROWS_EXCEPTION(DbError, b.value("no_such_column"));

        // Dates given as QDate compare with stored dates and date-times on the boundary day.
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_Person WHERE lrrq >= ? AND lrrq < ? AND csrq <= ? AND csrq >= ?",
                              {entered.date(), entered.date().addDays(1), born, born})
                     .toInt(),
                 1);

        // The hostile text also works as a search value, and the table is still there.
        QCOMPARE(conn->scalar("SELECT rybm FROM Gy_Person WHERE bz = ?", {hostile}).toString(), QStringLiteral("p1"));
        QCOMPARE(count("Gy_Person"), 2);
    }

    // A write transaction reads its rows as any other read does, whichever way the engine hands
    // them over (on PostgreSQL a few rows in one result, many a row at a time): the same values of
    // every kind and Null through query(), lockForUpdate() and eachLockedRow(), a capped read as
    // many rows as its cap, and a text that read many rows the same rows when it is read again.
    void writeTransactionReadsAsOutside()
    {
        conn->exec(
            "INSERT INTO Gy_Person (rybm, rymc, bmbm, bz, gz, tybz, lrrq, csrq, zp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {"p1", "张三", "01", "备注", 1234.56, true, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)),
             QDate(1999, 12, 31), QByteArray("\x00\x01", 2)});
        conn->exec("INSERT INTO Gy_Person (rybm) VALUES (?)", {"p2"});
        const QString people = QStringLiteral("SELECT * FROM Gy_Person ORDER BY rybm");
        const auto cells = [](const RecordSet& rs) {
            QStringList out;
            for (const Row& r : rs)
                for (int i = 0; i < r.columnCount(); ++i)
                    out << QStringLiteral("%1:%2").arg(r.value(i).typeId()).arg(r.value(i).toString());
            return out;
        };
        const QStringList outside = cells(conn->query(people));
        const QString numbers = QStringLiteral("SELECT n FROM Big WHERE n <= ? ORDER BY n");
        Transaction tx(*conn);
        Transaction bigTx(*big);
        for (int run = 0; run < 2; ++run) {
            QCOMPARE(cells(conn->query(people)), outside);
            QCOMPARE(cells(conn->lockForUpdate(people)), outside);
            QStringList each;
            conn->eachLockedRow(people, {}, [&](const Row& r) {
                for (int i = 0; i < r.columnCount(); ++i)
                    each << QStringLiteral("%1:%2").arg(r.value(i).typeId()).arg(r.value(i).toString());
            });
            QCOMPARE(each, outside);
            QCOMPARE(conn->query(people, {}, 1).count(), 1);
            const RecordSet many = big->query(numbers, {2500});
            QCOMPARE(many.count(), 2500);
            QCOMPARE(many.row(2499).toInt(0), 2500);
            qint64 sum = 0;
            big->eachLockedRow(numbers, {1500}, [&](const Row& r) { sum += r.toInt(0); });
            QCOMPARE(sum, qint64(1500) * 1501 / 2);
        }
        bigTx.commit();
        tx.commit();
    }

    // Whole-number columns keep on both engines what the server keeps: a fraction rounded a
    // half away from zero, on an insert and on an update; a number beyond the column's range
    // refused as too long.
    void wholeNumberColumns_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("kept");   // invalid: refused
        QTest::newRow("half up") << "i" << QVariant(2.5) << QVariant(3);
        QTest::newRow("half away from zero") << "i" << QVariant(-2.5) << QVariant(-3);
        QTest::newRow("below a half") << "i" << QVariant(1.4) << QVariant(1);
        QTest::newRow("largest int") << "i" << QVariant(2147483647) << QVariant(2147483647);
        QTest::newRow("smallest int") << "i" << QVariant(-2147483648.0) << QVariant(-2147483647 - 1);
        QTest::newRow("int rounded beyond") << "i" << QVariant(2147483647.5) << QVariant();
        QTest::newRow("int beyond") << "i" << QVariant(qint64(4000000000LL)) << QVariant();
        QTest::newRow("smallint rounded within") << "s" << QVariant(32767.4) << QVariant(32767);
        QTest::newRow("smallint beyond") << "s" << QVariant(32768) << QVariant();
        QTest::newRow("smallint below") << "s" << QVariant(-32768.6) << QVariant();
        QTest::newRow("bit of a fraction") << "b" << QVariant(0.6) << QVariant(1);
        QTest::newRow("bigint keeps 64 bits")
            << "g" << QVariant(qint64(9007199254740993LL)) << QVariant(qint64(9007199254740993LL));
        QTest::newRow("bigint of a fraction") << "g" << QVariant(7.5) << QVariant(8);
    }
    void wholeNumberColumns()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, written);
        QFETCH(QVariant, kept);
        createTable(*conn, Table("Gy_Counts").varchar("k", 5).integer("i").smallint("s").bit("b").bigint("g"));
        const auto dropLater = qScopeGuard([this] { dropObject(*conn, "Gy_Counts"); });
        const QString insert = QStringLiteral("INSERT INTO Gy_Counts (k, %1) VALUES ('n', ?)").arg(column);
        const QString update = QStringLiteral("UPDATE Gy_Counts SET %1 = ? WHERE k = 'u'").arg(column);
        conn->exec(QStringLiteral("INSERT INTO Gy_Counts (k) VALUES ('u')"));
        for (const QString& sql : {insert, update}) {
            try {
                conn->exec(sql, {written});
                QVERIFY2(kept.isValid(), qPrintable(sql));
            } catch (const DbError& e) {
                QVERIFY2(!kept.isValid(), qPrintable(e.text()));
                QCOMPARE(e.kind(), DbError::ValueTooLong);
                continue;
            }
            const QString key = sql == insert ? "n" : "u";
            QCOMPARE(
                conn->scalar(QStringLiteral("SELECT %1 FROM Gy_Counts WHERE k = ?").arg(column), {key}).toLongLong(),
                kept.toLongLong());
        }
    }

    // A text parameter is a text: an empty and a null QString both store and compare as the
    // empty text, so an empty prefix matches every name; NULL comes only from a null QVariant
    // (or an invalid date).
    void emptyTextIsNotNull()
    {
        conn->exec("INSERT INTO Gy_Person (rybm, bz, csrq) VALUES (?, ?, ?)", {"p1", QString(), QDate()});
        conn->exec("INSERT INTO Gy_Person (rybm, bz) VALUES (?, ?)", {"p2", QStringLiteral("")});
        conn->exec("INSERT INTO Gy_Person (rybm, bz) VALUES (?, ?)", {"p3", QVariant()});
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_Person WHERE bz = ?", {QString()}).toInt(), 2);
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_Person WHERE bz IS NULL").toInt(), 1);
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_Person WHERE csrq IS NULL").toInt(), 3);
        const QString prefix;
        QCOMPARE(
            conn->scalar("SELECT COUNT(*) FROM Gy_Person WHERE substr(rybm, 1, ?) = ?", {int(prefix.size()), prefix})
                .toInt(),
            3);
    }

    // A text holding a NUL character is refused on both engines before it reaches the engine;
    // the message names the parameter, not its value, and the transaction goes on.
    void nulCharacterRefused_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("inside a text") << QVariant(QStringLiteral("secret-") + QChar(0) + QStringLiteral("-tail"));
        QTest::newRow("a lone character") << QVariant(QChar(0));
    }
    void nulCharacterRefused()
    {
        QFETCH(QVariant, value);
        Transaction tx(*conn);
        try {
            conn->exec("INSERT INTO Gy_Person (rybm, bz) VALUES (?, ?)", {"p1", value});
            QFAIL("the text was stored");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Other);
            QVERIFY2(e.text().contains(QStringLiteral("NUL")) && e.text().contains(QStringLiteral("2")),
                     qPrintable(e.text()));
            QVERIFY(!QString::fromUtf8(e.what()).contains(QStringLiteral("secret")));
        }
        conn->exec("INSERT INTO Gy_Person (rybm, bz) VALUES (?, ?)", {"p2", "plain"});
        tx.commit();
        QCOMPARE(count("Gy_Person"), 1);
    }

    // A number that is not finite is refused on both engines before it reaches the engine, as
    // a NUL is: SQLite would keep infinity, PostgreSQL NaN.
    void nonFiniteNumberRefused_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity());
        QTest::newRow("minus infinity") << QVariant(-std::numeric_limits<double>::infinity());
        QTest::newRow("float NaN") << QVariant(std::numeric_limits<float>::quiet_NaN());
    }
    void nonFiniteNumberRefused()
    {
        QFETCH(QVariant, value);
        Transaction tx(*conn);
        QVERIFY_THROWS_EXCEPTION(DbError, conn->exec("INSERT INTO Gy_Person (rybm, gz) VALUES (?, ?)", {"p1", value}));
        conn->exec("INSERT INTO Gy_Person (rybm, gz) VALUES (?, ?)", {"p2", 2.5});
        tx.commit();
        QCOMPARE(count("Gy_Person"), 1);
    }

    // A result's column is found by its name without regard to case, however the name is
    // handed (a UTF-16, Latin-1 or UTF-8 text), also a name too long for the short way, one of
    // other characters than ASCII, and the first of two columns of one name.
    void columnsFoundByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("column");   // -1: none
        const QString longName(70, u'a');
        QTest::newRow("as written") << "khmc" << 1;
        QTest::newRow("upper case") << "KHMC" << 1;
        QTest::newRow("mixed case") << "Id" << 0;
        QTest::newRow("first of two") << "xH" << 4;
        QTest::newRow("blanks around") << " khmc " << 1;
        QTest::newRow("shorter") << "khm" << -1;
        QTest::newRow("longer") << "khmcx" << -1;
        QTest::newRow("other characters") << "名称" << 2;
        QTest::newRow("latin letters") << "STRASSE" << -1;
        QTest::newRow("latin letter case") << "STRAßE" << 3;
        QTest::newRow("long") << longName.toUpper() << 5;
        QTest::newRow("long less one") << longName.left(69) << -1;
    }
    void columnsFoundByName()
    {
        QFETCH(QString, name);
        QFETCH(int, column);
        const RecordSet rs({"ID", "khmc", "名称", "Straße", "xh", QString(70, u'a'), "XH"}, {});
        QCOMPARE(rs.columnIndex(name), column);
        QCOMPARE(rs.columnIndex(QUtf8StringView(name.toUtf8())), column);
        const QByteArray latin = name.toLatin1();
        if (QString::fromLatin1(latin) == name)
            QCOMPARE(rs.columnIndex(QLatin1StringView(latin)), column);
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
                              "WHERE d.bmmc = ?",
                              {"生产部"})
                     .toInt(),
                 1);
    }

    // A keyed left join gives each row of the tables before it the one row its key finds, with
    // the columns asked for, or NULLs where the key finds none; no row is lost or repeated.
    void keyedLeftJoinGivesEachRowItsKeysRow()
    {
        conn->exec("INSERT INTO Gy_Department (bmbm, bmmc) VALUES (?, ?)", {"02", "印刷部"});
        conn->exec("INSERT INTO Gy_Person (rybm, bmbm) VALUES (?, ?), (?, ?), (?, NULL), (?, ?)",
                   {"k1", "02", "k2", "01", "k3", "k4", "02"});
        const RecordSet rs =
            conn->query(QStringLiteral("SELECT p.rybm, d.bmbm, d.bmmc FROM Gy_Person p")
                        + keyedLeftJoin(*conn, QStringLiteral("Gy_Department"), QStringLiteral("d"),
                                        QStringLiteral("d.bmbm, d.bmmc"), QStringLiteral("d.bmbm = p.bmbm"))
                        + QStringLiteral(" ORDER BY p.rybm"));
        QCOMPARE(rs.count(), 4);
        const QStringList names {"印刷部", "生产部", QString(), "印刷部"};
        for (int i = 0; i < rs.count(); ++i) {
            QCOMPARE(rs.row(i).string(0), QStringLiteral("k%1").arg(i + 1));
            QCOMPARE(rs.row(i).isNull(1), names.at(i).isNull());
            QCOMPARE(rs.row(i).string(2), names.at(i).isNull() ? QString("") : names.at(i));
        }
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
            "CASE WHEN gz > 2 THEN 1 ELSE 0 END AS c FROM Gy_Person LIMIT ?",
            {1});
        const Row r = rs.first();
        QCOMPARE(r.toDouble("r"), 2.3);
        QCOMPARE(r.toDouble("f"), 0.321);
        QCOMPARE(r.string("t"), QStringLiteral("-Ab"));
        QCOMPARE(r.string("u"), QStringLiteral("AB"));
        QCOMPARE(r.toInt("n"), 2);
        QCOMPARE(r.string("s"), QStringLiteral("1"));
        QCOMPARE(r.toInt("c"), 1);
    }

    // Whole numbers read from a text field: what the integer reading refuses
    // is cut down from its double; null and non-numbers read as 0.
    void wholeNumbersFromText_data()
    {
        QTest::addColumn<QVariant>("stored");   // invalid: the field left null
        QTest::addColumn<bool>("fitsInt");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("whole") << QVariant("12") << true << qint64(12);
        QTest::newRow("fraction cut") << QVariant("3.9") << true << qint64(3);
        QTest::newRow("negative fraction cut toward zero") << QVariant("-2.5") << true << qint64(-2);
        QTest::newRow("beyond int") << QVariant("5000000000") << false << qint64(5000000000);
        QTest::newRow("not a number") << QVariant("abc") << true << qint64(0);
        QTest::newRow("null") << QVariant() << true << qint64(0);
    }

    void wholeNumbersFromText()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, fitsInt);
        QFETCH(qint64, whole);
        if (stored.isValid())
            conn->exec("INSERT INTO Gy_Person (rybm, bz) VALUES (?, ?)", {"w1", stored});
        else
            conn->exec("INSERT INTO Gy_Person (rybm) VALUES (?)", {"w1"});
        const Row r = conn->query("SELECT bz FROM Gy_Person WHERE rybm = ?", {"w1"}).first();
        QCOMPARE(r.toInt64("bz"), whole);
        if (fitsInt)
            QCOMPARE(r.toInt("bz"), int(whole));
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
        QThread* other = QThread::create([&] {
            try {
                Connection c = server->open(QStringLiteral("ScratchDb"));
                Transaction tx(c);
                c.exec("INSERT INTO Gy_Person (rybm) VALUES ('o1')");
                begun.release();
                QThread::msleep(300);
                tx.commit();
            } catch (const DbError& e) {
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
        } catch (const DbError& e) {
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

    // The observer sees what a replay needs to send the same: the begin with its mode, each
    // statement as the engine gets it with the values bound, a savepoint's statements, the commit;
    // and nothing once it is taken away.
    void statementObserverSeesWhatIsSent()
    {
        QStringList seen;
        QVector<QVariantList> values;
        conn->setStatementObserver([&](const QString& text, const QVariantList& v) {
            seen << text;
            values << v;
        });
        {
            Transaction tx(*conn);
            conn->exec("INSERT INTO Gy_Person (rybm) VALUES (?)", {QStringLiteral("o1")});
            QVERIFY(conn->tryExec("INSERT INTO Gy_Person (rybm) VALUES (?)", {QStringLiteral("o1")}).has_value());
            tx.commit();
        }
        conn->setStatementObserver({});
        conn->exec("DELETE FROM Gy_Person");
        QVERIFY(seen.size() >= 5);
        QCOMPARE(seen.first(), QStringLiteral("BEGIN"));
        QCOMPARE(values.first(), QVariantList {int(TransactionMode::Write)});
        QVERIFY(seen.at(1).startsWith(QLatin1String("INSERT INTO Gy_Person")));
        QCOMPARE(values.at(1), QVariantList {QStringLiteral("o1")});
        QVERIFY(seen.at(2).startsWith(QLatin1String("SAVEPOINT")));
        QVERIFY(seen.contains(
            QString(seen.at(2)).replace(QLatin1String("SAVEPOINT"), QLatin1String("ROLLBACK TO SAVEPOINT"))));
        QCOMPARE(seen.last(), QStringLiteral("COMMIT"));
        QVERIFY(!seen.contains(QStringLiteral("DELETE FROM Gy_Person")));
    }

    // A watch of new connections sees a connection opened under it from its opening to its close,
    // under one serial number, with each statement as the engine gets it and its values as bound
    // (the texts and values a plain baseline sends again); one opened after it stops sees nothing.
    void watchSeesNewConnections()
    {
        struct Event
        {
            quint64 serial;
            QString text;
            QVariantList values;
        };
        QVector<Event> seen;
        watchNewConnections([&](quint64 serial, const QString& text, const QVariantList& values) {
            seen.push_back({serial, text, values});
        });
        // A failed check leaves the test early: the watch must not outlive `seen`.
        const auto stopWatching = qScopeGuard([] { watchNewConnections({}); });
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM Gy_Person WHERE rybm LIKE ? AND csrq <= ?");
        {
            Connection watched = server->open(QStringLiteral("ScratchDb"));
            watched.scalar(sql, {QStringLiteral("p%"), QDate(2026, 3, 31)});
        }
        watchNewConnections({});
        {
            Connection later = server->open(QStringLiteral("ScratchDb"));
            later.scalar(sql, {QStringLiteral("p%"), QDate(2026, 3, 31)});
        }
        // Each connection opened (on SQLite the login's look into the master file opens one of
        // its own) from "OPEN" with its database to "CLOSE".
        QHash<quint64, QStringList> bySerial;
        for (const Event& e : std::as_const(seen)) {
            if (e.text == QLatin1String("OPEN"))
                QVERIFY(!e.values.value(0).toString().isEmpty());
            bySerial[e.serial] << e.text;
        }
        QVERIFY(!bySerial.isEmpty());
        for (const QStringList& texts : std::as_const(bySerial)) {
            QCOMPARE(texts.first(), QStringLiteral("OPEN"));
            QCOMPARE(texts.last(), QStringLiteral("CLOSE"));
        }
        QVector<Event> counts;
        for (const Event& e : std::as_const(seen))
            if (e.text.startsWith(QLatin1String("SELECT COUNT(*) FROM Gy_Person")))
                counts << e;
        QCOMPARE(counts.size(), 1);
        const Event* statement = &counts.first();
        QCOMPARE(statement->text, engineStatementText(conn->engine(), sql));
        QCOMPARE(conn->isPostgres(), statement->text.contains(QLatin1String("lower(")));
        QCOMPARE(statement->values, (QVariantList {QStringLiteral("p%"), QStringLiteral("2026-03-31 00:00:00")}));
        QCOMPARE(boundValue(QDate(2026, 3, 31), 0), QVariant(QStringLiteral("2026-03-31 00:00:00")));
    }

    // A statement without parameters run again and again does its work every run, whether the
    // connection keeps it prepared (PostgreSQL keeps a read or write run a second time) or sends
    // it as it is (on PostgreSQL several statements in one text, a SHOW); a kept read sees the
    // rows as they are at each run, inside a transaction too.
    void statementsWithoutParametersRunAgain()
    {
        for (int run = 1; run <= 3; ++run) {
            {
                Transaction tx(*conn);
                conn->exec("INSERT INTO Gy_Person (rybm, bmbm) SELECT 'p' || COUNT(*), '01' FROM Gy_Person");
                QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_Person").toInt(), run);
                tx.commit();
            }
            QCOMPARE(conn->query("SELECT rybm FROM Gy_Person ORDER BY rybm").count(), run);
            conn->exec("UPDATE Gy_Person SET bz = 'a'");
            if (conn->isPostgres()) {   // SQLite runs one statement a text
                conn->exec("UPDATE Gy_Person SET bz = 'x'; UPDATE Gy_Person SET bz = 'a'");
                QVERIFY(!conn->scalar("SHOW server_version").toString().isEmpty());
            }
            QCOMPARE(conn->scalar("SELECT MIN(bz) FROM Gy_Person").toString(), QStringLiteral("a"));
        }
        if (conn->isPostgres())   // planned once: the server holds the read run three times prepared
            QVERIFY(conn->scalar("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?",
                                 {QStringLiteral("%SELECT MIN(bz) FROM Gy_Person%")})
                        .toInt()
                    == 1);
    }

    // A kept statement runs with each run's own values, whatever the last run was given: a Null
    // where a value was, a value of another type, and after a run refused for a value that cannot
    // be bound (which binds none of its values) the next run's values.
    void keptStatementTakesEachRunsValues_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QString>("read");
        QTest::newRow("text and number") << QVariant(QStringLiteral("a")) << QVariant(1) << QStringLiteral("a/1");
        QTest::newRow("null text") << QVariant() << QVariant(2) << QStringLiteral("/2");
        QTest::newRow("null number") << QVariant(QStringLiteral("b")) << QVariant() << QStringLiteral("b/");
        QTest::newRow("number for text") << QVariant(7) << QVariant(3) << QStringLiteral("7/3");
        QTest::newRow("refused") << QVariant(QStringLiteral("c")) << QVariant(std::nan("")) << QString();
        QTest::newRow("after the refused") << QVariant(QStringLiteral("d")) << QVariant(4.0) << QStringLiteral("d/4");
    }

    void keptStatementTakesEachRunsValues()
    {
        QFETCH(QVariant, text);
        QFETCH(QVariant, number);
        QFETCH(QString, read);
        const QString sql = QStringLiteral("SELECT CAST(? AS VARCHAR(10)) AS t, CAST(? AS INTEGER) AS n");
        if (read.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(DbError, conn->query(sql, {text, number}));
            return;
        }
        const RecordSet rs = conn->query(sql, {text, number});
        const Row r = rs.first();
        QCOMPARE(r.string("t") + u'/' + (r.isNull("n") ? QString() : QString::number(r.toInt("n"))), read);
        QCOMPARE(r.isNull("t"), text.isNull());
    }

    // A kept statement is found by the very text it was run with: a text changed after its run
    // must run as changed, and one let go by a full cache must be prepared again, once.
    void keptStatementFollowsItsText()
    {
        QString sql = QStringLiteral("SELECT CAST(? AS INTEGER) + 1 AS v FROM Gy_Department");
        sql.detach();   // storage of its own, as a text put together at run time has
        QCOMPARE(conn->scalar(sql, {5}).toInt(), 6);
        QCOMPARE(conn->scalar(sql, {5}).toInt(), 6);
        sql.replace(QLatin1Char('+'), QLatin1Char('-'));
        QCOMPARE(conn->scalar(sql, {5}).toInt(), 4);
        const QString plus = QString(sql).replace(QLatin1Char('-'), QLatin1Char('+'));
        QCOMPARE(conn->scalar(plus, {5}).toInt(), 6);
        QCOMPARE(conn->scalar(sql, {5}).toInt(), 4);
        // More texts than the cache keeps: the first two are let go and come back.
        for (int i = 0; i < 300; ++i)
            QCOMPARE(
                conn->scalar(QStringLiteral("SELECT CAST(? AS INTEGER) + %1 FROM Gy_Department").arg(i), {1}).toInt(),
                i + 1);
        QCOMPARE(conn->scalar(sql, {5}).toInt(), 4);
        QCOMPARE(conn->scalar(plus, {5}).toInt(), 6);
        if (conn->isPostgres())   // the statement let go was given back to the server
            QCOMPARE(conn->scalar("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?",
                                  {QStringLiteral("%+ 1 AS v FROM Gy_Department%")})
                         .toInt(),
                     1);
    }

    // Closing a server connection ends its session, which frees what it prepared: no DEALLOCATE
    // goes for each kept statement, nor for one an open cursor still reads, and the driver warns
    // of nothing.
    void closingSendsNoDeallocate()
    {
        if (!conn->isPostgres())
            QSKIP("PostgreSQL's prepared statements");
        const QString log = qEnvironmentVariable("QORV_TEST_PG_LOG");
        if (log.isEmpty())
            QSKIP("the server's log is unknown (QORV_TEST_PG_LOG)");
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        Connection c = Connection::openPostgres(test::superuserParams());
        c.exec("SET log_statement = 'all'");
        const QString pid = c.scalar("SELECT pg_backend_pid()").toString();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(c.scalar(QStringLiteral("SELECT CAST(? AS INTEGER) + %1").arg(i), {1}).toInt(), i + 1);
        Cursor rows = c.openCursor("SELECT generate_series(1, CAST(? AS INTEGER))", {5});
        QVERIFY(rows.next());
        QVERIFY(c.scalar("SELECT COUNT(*) FROM pg_prepared_statements").toInt() >= 3);
        c.close();
        rows = Cursor();
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString mark = QStringLiteral("[%1]").arg(pid);
        int sent = 0, deallocated = 0;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString l = QString::fromUtf8(line);
            if (!l.contains(mark))
                continue;
            sent += l.contains(QLatin1String("pg_backend_pid")) ? 1 : 0;
            deallocated += l.contains(QLatin1String("DEALLOCATE")) ? 1 : 0;
        }
        QCOMPARE(sent, 1);   // the log names the session's statements
        QCOMPARE(deallocated, 0);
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
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::ForeignKeyViolation);
        }
        QVERIFY(!conn->inTransaction());
        QCOMPARE(count("Gy_Person"), 1);
    }

    void procedureJoinsCallersTransaction()
    {
        ProcedureRegistry::add("Test_AddPerson", [](Connection& c, const QVariantList& args) {
            c.exec("INSERT INTO Gy_Person (rybm, bmbm) VALUES (?, ?)", {args.value(0), args.value(1)});
            return QVariantList {c.scalar("SELECT COUNT(*) FROM Gy_Person")};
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
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Other);
        }
    }

    // A statement remembered by one connection runs on after another connection changed its
    // table: "*" reads the new columns, named columns read on unchanged.
    void tableChangedByAnotherConnection()
    {
        createTable(*conn, Table("Ks_Shape").varchar("Code", 6).integer("Line"));
        conn->exec("INSERT INTO Ks_Shape (Code, Line) VALUES ('a', 1)");
        const QString star = "SELECT * FROM Ks_Shape WHERE Line > ?";
        const QString named = "SELECT Code FROM Ks_Shape WHERE Line > ?";
        QCOMPARE(conn->query(star, {0}).columns().size(), 2);
        QCOMPARE(conn->query(named, {0}).first().string("code"), QStringLiteral("a"));
        {
            Connection other = server->open(QStringLiteral("ScratchDb"));
            for (int i = 0; i < 12; ++i)
                other.exec(QStringLiteral("ALTER TABLE Ks_Shape ADD COLUMN Extra%1 VARCHAR(40)").arg(i));
            other.exec("UPDATE Ks_Shape SET Extra11 = ?", {QStringLiteral("最后一列")});
        }
        for (int round = 0; round < 2; ++round) {
            int seen = 0;
            conn->forEachRow(star, {0}, [&](const Row& r) {
                seen += r.columnCount();
                return true;
            });
            QCOMPARE(seen, 14);
            const RecordSet rs = conn->query(star, {0});
            QCOMPARE(rs.columns().size(), 14);
            QCOMPARE(rs.first().string("EXTRA11"), QStringLiteral("最后一列"));
            QCOMPARE(conn->query(named, {0}).first().string("code"), QStringLiteral("a"));
        }
        // Every form of "*" follows the table, beside a product; a product alone reads on.
        const QStringList stars = {"SELECT DISTINCT * FROM Ks_Shape", "SELECT Line * 2 AS Twice, s.* FROM Ks_Shape s",
                                   "SELECT (Line + 1)*2 AS Twice, * FROM Ks_Shape"};
        const QString product = "SELECT Line * 2 AS Twice, Code FROM Ks_Shape";
        for (const QString& sql : stars)
            QCOMPARE(conn->query(sql).columns().size(), sql.contains(QLatin1String("Twice")) ? 15 : 14);
        QCOMPARE(conn->query(product).first().toInt("twice"), 2);
        {
            Connection other = server->open(QStringLiteral("ScratchDb"));
            other.exec("ALTER TABLE Ks_Shape ADD COLUMN Extra12 INT");
        }
        QCOMPARE(conn->query("SELECT s.* FROM Ks_Shape s").columns().size(), 15);
        for (const QString& sql : stars)
            QCOMPARE(conn->query(sql).columns().size(), sql.contains(QLatin1String("Twice")) ? 16 : 15);
        QCOMPARE(conn->query(product).columns().size(), 2);
        QCOMPARE(conn->query(product).first().toInt("twice"), 2);
        dropObject(*conn, "Ks_Shape");
    }

    // ---- read-then-write from several workstations

    // Two workstations add 1 to one stored value 300 times each by reading it and writing it
    // back, under lockForUpdate; two others take values of a counter that has no row yet.
    void readThenWriteFromSeveralProcesses()
    {
        createTable(*conn,
                    Table("Ks_Counter").varchar("k", 10).notNull().integer("v"));   // no key: nextValue needs none
        conn->exec("INSERT INTO Ks_Counter (k, v) VALUES ('c', 0)");
        const QString ini = server->dir.filePath(QStringLiteral("install.ini"));
        QVERIFY(server->settings.write(ini));
        const int each = 300;
        std::vector<std::unique_ptr<QProcess>> workers;
        for (const char* how : {"lock", "lock", "next", "next"}) {
            auto p = std::make_unique<QProcess>();
            p->start(QCoreApplication::applicationFilePath(),
                     {"--worker", ini, "ScratchDb", QString::fromLatin1(how), QString::number(each)});
            QVERIFY(p->waitForStarted());
            workers.push_back(std::move(p));
        }
        QList<qint64> taken;
        for (auto& p : workers) {
            QVERIFY(p->waitForFinished(300000));
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     p->readAllStandardError().constData());
            for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
                if (!line.trimmed().isEmpty())
                    taken << line.trimmed().toLongLong();
        }
        QCOMPARE(conn->scalar("SELECT v FROM Ks_Counter WHERE k = 'c'").toInt(), 2 * each);
        std::sort(taken.begin(), taken.end());
        QCOMPARE(taken.size(), 2 * each);
        for (int i = 0; i < taken.size(); ++i)
            QCOMPARE(taken.at(i), qint64(i + 1));   // distinct, none lost, no gap
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Ks_Counter WHERE k = 'n'").toInt(), 1);
        QCOMPARE(conn->scalar("SELECT v FROM Ks_Counter WHERE k = 'n'").toInt(), 2 * each + 1);
        dropObject(*conn, "Ks_Counter");
    }

    void nextValueCounters()
    {
        createTable(*conn, Table("Ks_Count").varchar("Code", 10).integer("Year").integer("Num"));
        // A missing row starts at `start`; the value taken is the one before the step.
        QCOMPARE(conn->nextValue("Ks_Count", {"Code"}, {"A"}, "Num"), qint64(1));
        QCOMPARE(conn->nextValue("Ks_Count", {"code"}, {"a"}, "num"), qint64(2));   // text keys ignore case
        QCOMPARE(conn->nextValue("Ks_Count", {"Code"}, {"A"}, "Num", 10), qint64(3));
        QCOMPARE(conn->scalar("SELECT Num FROM Ks_Count WHERE Code = 'A'").toInt(), 13);
        // Step 0 reads (and creates a missing row) without advancing.
        QCOMPARE(conn->nextValue("Ks_Count", {"Code", "Year"}, {"B", 2024}, "Num", 0, 100), qint64(100));
        QCOMPARE(conn->nextValue("Ks_Count", {"Code", "Year"}, {"B", 2024}, "Num", 0, 100), qint64(100));
        QCOMPARE(conn->nextValue("Ks_Count", {"Code", "Year"}, {"B", 2024}, "Num"), qint64(100));
        // A null key value is a row of its own; a counter keyed on fewer columns sees both rows,
        // advances both and takes the highest.
        QCOMPARE(conn->nextValue("Ks_Count", {"Code", "Year"}, {"B", QVariant()}, "Num"), qint64(1));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Ks_Count WHERE Code = 'B' AND Year IS NULL").toInt(), 1);
        QCOMPARE(conn->nextValue("Ks_Count", {"Code"}, {"B"}, "Num"), qint64(101));
        QCOMPARE(conn->scalar("SELECT SUM(Num) FROM Ks_Count WHERE Code = 'B'").toInt(), 102 + 3);
        // The caller's rollback gives the value back.
        {
            Transaction tx(*conn);
            QCOMPARE(conn->nextValue("Ks_Count", {"Code"}, {"A"}, "Num"), qint64(13));
            QCOMPARE(conn->nextValue("Ks_Count", {"Code"}, {"Z"}, "Num"), qint64(1));
        }
        QCOMPARE(conn->nextValue("Ks_Count", {"Code"}, {"A"}, "Num"), qint64(13));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Ks_Count WHERE Code = 'Z'").toInt(), 0);
        // Names are identifiers, never text put into the statement.
        QVERIFY_THROWS_EXCEPTION(DbError, conn->nextValue("Ks_Count; DROP TABLE Ks_Count", {"Code"}, {"A"}, "Num"));
        QVERIFY_THROWS_EXCEPTION(DbError, conn->nextValue("Ks_Count", {"Code"}, {"A", "B"}, "Num"));
        // Rows are locked only inside a transaction begun for writing.
        QVERIFY_THROWS_EXCEPTION(DbError, conn->lockForUpdate("SELECT Num FROM Ks_Count"));
        {
            Transaction tx(*conn, Transaction::Read);
            QVERIFY_THROWS_EXCEPTION(DbError, conn->lockForUpdate("SELECT Num FROM Ks_Count"));
            QVERIFY_THROWS_EXCEPTION(DbError, conn->lockName("x"));
        }
        {
            Transaction tx(*conn);
            QCOMPARE(conn->lockForUpdate("SELECT Num FROM Ks_Count WHERE Code = ? ORDER BY Num;", {"A"})
                         .first()
                         .toInt("num"),
                     14);
            conn->lockName("Ks_Count month 202405");
            tx.commit();
        }
        // More locking statements than a connection keeps the locking texts of, each locked twice
        // in turn from the same text: every one reads its own rows, its text made afresh or kept.
        {
            QStringList texts;
            for (int n = 0; n < 10; ++n)
                texts << QStringLiteral("SELECT Num + %1 AS v FROM Ks_Count WHERE Code = ?%2")
                             .arg(n)
                             .arg(n % 2 ? QStringLiteral(" ;") : QString());
            Transaction tx(*conn);
            for (int round = 0; round < 2; ++round)
                for (int n = 0; n < texts.size(); ++n)
                    QCOMPARE(conn->lockForUpdate(texts.at(n), {"A"}).first().toInt("v"), 14 + n);
            int rows = 0;
            conn->eachLockedRow(texts.at(3), {"A"}, [&](const Row& r) {
                QCOMPARE(r.toInt("v"), 17);
                ++rows;
            });
            QCOMPARE(rows, 1);
        }
        dropObject(*conn, "Ks_Count");
    }

    // Two transactions that meet: on PostgreSQL each locks a row and then wants the other's (a
    // deadlock the server ends by failing one); on SQLite both read the same state without the
    // write lock and then write from it (the second to write has a stale state). The failed one
    // runs again under withRetry and both changes are kept.
    void retryRunsAgainAfterAConflict()
    {
        createTable(*conn, Table("Ks_Pair").varchar("k", 10).integer("v"));
        conn->exec("INSERT INTO Ks_Pair (k, v) VALUES ('a', 0)");
        conn->exec("INSERT INTO Ks_Pair (k, v) VALUES ('b', 0)");
        const bool pg = conn->isPostgres();
        // PostgreSQL: first locks a then wants b, second locks b then wants a.
        // SQLite: both read a, then both write a from what they read.
        const auto bump = [pg](Connection& c, const char* own, const char* other, QSemaphore* ready, QSemaphore* wait) {
            Transaction tx(c, pg ? Transaction::Write : Transaction::Read);
            const int v = pg ? c.lockForUpdate("SELECT v FROM Ks_Pair WHERE k = ?", {own}).first().toInt("v")
                             : c.scalar("SELECT v FROM Ks_Pair WHERE k = ?", {own}).toInt();
            if (ready) {
                ready->release();
                wait->acquire();
            }
            if (pg)
                c.exec("UPDATE Ks_Pair SET v = v + 1 WHERE k = ?", {other});
            c.exec("UPDATE Ks_Pair SET v = ? WHERE k = ?", {v + 1, own});
            tx.commit();
        };
        Connection first = server->open(QStringLiteral("ScratchDb"));
        QSemaphore firstReady, secondReady;
        QAtomicInt firstTries = 0, secondTries = 0;
        std::optional<DbError> firstError, secondError;
        QThread* thread = QThread::create([&] {
            try {
                withRetry(first, [&] {
                    const bool once = firstTries.fetchAndAddRelaxed(1) == 0;
                    bump(first, "a", "b", once ? &firstReady : nullptr, &secondReady);
                });
            } catch (const DbError& e) {
                firstError = e;
            }
        });
        thread->start();
        try {
            withRetry(*conn, [&] {
                const bool once = secondTries.fetchAndAddRelaxed(1) == 0;
                bump(*conn, pg ? "b" : "a", "a", once ? &secondReady : nullptr, &firstReady);
            });
        } catch (const DbError& e) {
            secondError = e;
        }
        thread->wait();
        delete thread;
        QVERIFY2(!firstError, firstError ? firstError->what() : "");
        QVERIFY2(!secondError, secondError ? secondError->what() : "");
        QCOMPARE(firstTries.loadRelaxed() + secondTries.loadRelaxed(), 3);   // one of them ran again
        QCOMPARE(conn->scalar("SELECT v FROM Ks_Pair WHERE k = 'a'").toInt(), 2);
        QCOMPARE(conn->scalar("SELECT v FROM Ks_Pair WHERE k = 'b'").toInt(), pg ? 2 : 0);
        dropObject(*conn, "Ks_Pair");
    }

    void retryGivesUp()
    {
        createTable(*conn, Table("Ks_Pair").varchar("k", 10).integer("v"));
        conn->exec("INSERT INTO Ks_Pair (k, v) VALUES ('a', 0)");
        // Another workstation holds the lock longer than this one waits: every try fails as
        // busy, and after the last the error reaches the caller.
        Connection other = server->open(QStringLiteral("ScratchDb"));
        std::optional<Transaction> hold(std::in_place, other);
        other.lockForUpdate("SELECT v FROM Ks_Pair WHERE k = 'a'");
        conn->setLockTimeout(100);
        int tries = 0;
        try {
            withRetry(
                *conn,
                [&] {
                    ++tries;
                    Transaction tx(*conn);
                    conn->lockForUpdate("SELECT v FROM Ks_Pair WHERE k = 'a'");
                    conn->exec("UPDATE Ks_Pair SET v = v + 1 WHERE k = 'a'");
                    tx.commit();
                },
                RetryPolicy {3, 1, 5});
            QFAIL("the lock was granted");
        } catch (const DbError& e) {
            QCOMPARE(e.conflict(), DbError::Busy);
            QVERIFY(e.isRetryable());
        }
        QCOMPARE(tries, 3);
        hold.reset();
        conn->setLockTimeout(conn->isSqlite() ? 10000 : 0);
        QVERIFY(!conn->inTransaction());

        // A serialization failure runs again; success ends the tries and gives the result.
        tries = 0;
        const int result = withRetry(*conn, [&] {
            if (++tries < 3)
                throw DbError(DbError::Other, QStringLiteral("could not serialize access"), QStringLiteral("40001"));
            return 7;
        });
        QCOMPARE(result, 7);
        QCOMPARE(tries, 3);
        QCOMPARE(DbError(DbError::Other, "x", "40P01").conflict(), DbError::Deadlock);
        QCOMPARE(DbError(DbError::Other, "x", "517").conflict(), DbError::Busy);
        QCOMPARE(DbError(DbError::UniqueViolation, "x", "2067").conflict(), DbError::NoConflict);
        // A privilege another transaction changed meanwhile; any other internal error is none.
        QCOMPARE(DbError(DbError::Other, "ERROR:  tuple concurrently updated\n(XX000)", "XX000").conflict(),
                 DbError::SerializationFailure);
        QCOMPARE(DbError(DbError::Other, "ERROR:  cache lookup failed", "XX000").conflict(), DbError::NoConflict);
        // Other errors are not tried again; inside an open transaction the body runs once, for
        // only the whole transaction can run again.
        tries = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, withRetry(*conn, [&] {
                                     ++tries;
                                     conn->exec("SELEC 1");
                                 }));
        QCOMPARE(tries, 1);
        tries = 0;
        {
            Transaction tx(*conn);
            QVERIFY_THROWS_EXCEPTION(DbError, withRetry(*conn, [&] {
                                         ++tries;
                                         throw DbError(DbError::Other, QStringLiteral("deadlock detected"),
                                                       QStringLiteral("40P01"));
                                     }));
        }
        QCOMPARE(tries, 1);
        dropObject(*conn, "Ks_Pair");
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
        conn->forEachRow("SELECT rybm FROM Gy_Person", {}, [&](const Row&) { return ++seen < 4; });
        QCOMPARE(seen, 4);
        // Other statements may run on the connection while rows stream.
        seen = 0;
        conn->forEachRow("SELECT rybm FROM Gy_Person ORDER BY rybm", {}, [&](const Row& r) {
            conn->exec("UPDATE Gy_Person SET rymc = ? WHERE rybm = ?", {r.string("rybm").toUpper(), r.string("rybm")});
            return ++seen > 0;
        });
        QCOMPARE(seen, 10);
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_Person WHERE rymc = ?", {"r5"}).toInt(), 1);
        // A read inside a read, and a transaction begun while rows stream.
        seen = 0;
        QStringList pairs;
        conn->forEachRow("SELECT rybm FROM Gy_Person WHERE rybm < ? ORDER BY rybm", {"r3"}, [&](const Row& outer) {
            conn->forEachRow("SELECT rybm FROM Gy_Person WHERE rybm > ? ORDER BY rybm", {"r7"}, [&](const Row& inner) {
                pairs << outer.string("rybm") + inner.string("RYBM");
                return true;
            });
            Transaction tx(*conn);
            conn->exec("UPDATE Gy_Person SET bz = ? WHERE rybm = ?", {"seen", outer.string("rybm")});
            tx.commit();
            ++seen;
            return true;
        });
        QCOMPARE(pairs, QStringList({"r0r8", "r0r9", "r1r8", "r1r9", "r2r8", "r2r9"}));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_Person WHERE bz = 'seen'").toInt(), 3);
        QCOMPARE(conn->runStoredSelect("SELECT rybm FROM Gy_Person WHERE rybm LIKE ?", {"R%"}, 5).count(), 5);
        // Every row in turn, in one row the next replaces; the statement stays usable after a
        // read that the caller broke off by throwing.
        QStringList each;
        conn->eachRow("SELECT rybm FROM Gy_Person WHERE rybm > ? ORDER BY rybm", {"r6"},
                      [&](const Row& r) { each << r.string(0) + QString::number(r.index()); });
        QCOMPARE(each, QStringList({"r70", "r80", "r90"}));
        QVERIFY_THROWS_EXCEPTION(
            DbError, conn->eachRow("SELECT rybm FROM Gy_Person WHERE rybm > ? ORDER BY rybm", {"r6"}, [](const Row&) {
                throw DbError(DbError::Other, QStringLiteral("stop"));
            }));
        each.clear();
        conn->eachRow("SELECT rybm FROM Gy_Person WHERE rybm > ? ORDER BY rybm", {"r7"},
                      [&](const Row& r) { each << r.string("RYBM"); });
        QCOMPARE(each, QStringList({"r8", "r9"}));
        // Locked rows only in a write transaction.
        QVERIFY_THROWS_EXCEPTION(DbError, conn->eachLockedRow("SELECT rybm FROM Gy_Person", {}, [](const Row&) {}));
        {
            Transaction tx(*conn);
            int locked = 0;
            conn->eachLockedRow("SELECT rybm FROM Gy_Person WHERE rybm < ?", {"r2"}, [&](const Row&) { ++locked; });
            QCOMPARE(locked, 2);
            tx.commit();
        }
    }

    // A row that fails part way through a result is an error, not the end of the rows.
    void failedReadIsAnError()
    {
        for (int i = 0; i < 10; ++i)
            conn->exec("INSERT INTO Gy_Person (rybm, gz) VALUES (?, ?)", {QStringLiteral("r%1").arg(i), i});
        const QString sql = QStringLiteral(
            "SELECT CASE WHEN gz = 5 THEN ABS(-9223372036854775807 - 1) ELSE gz END AS v FROM Gy_Person ORDER BY rybm");
        QVERIFY_THROWS_EXCEPTION(DbError, conn->query(sql));
        QVERIFY_THROWS_EXCEPTION(DbError, conn->forEachRow(sql, {}, [](const Row&) { return true; }));
        int read = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, conn->eachRow(sql, {}, [&](const Row&) { ++read; }));
        QVERIFY(read <= 5);   // at most the rows before the failing one
        // Also when the rest of the rows was taken early because the loop ran a statement.
        int before = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, conn->forEachRow(sql, {}, [&](const Row&) {
            conn->scalar("SELECT COUNT(*) FROM Gy_Person");
            ++before;
            return true;
        }));
        QVERIFY(before < 10);
        QVERIFY_THROWS_EXCEPTION(DbError, conn->runStoredSelect(sql, {}, 100));
        QCOMPARE(conn->query("SELECT rybm FROM Gy_Person").count(), 10);   // the connection goes on
    }

    // A cursor reads a result in batches while the connection runs other statements between
    // them; its values are bound and read as every statement's.
    // The cursor tests run on both reads of a result: row by row, and whole.
    static void cursorFetches()
    {
        QTest::addColumn<bool>("whole");
        QTest::newRow("streamed") << false;
        QTest::newRow("whole") << true;
    }
    void cursorReadsInBatches_data() { cursorFetches(); }
    void cursorReadsInBatches()
    {
        QFETCH(bool, whole);
        const CursorFetch fetch = whole ? CursorFetch::Whole : CursorFetch::Streamed;
        for (int i = 0; i < 10; ++i)
            conn->exec("INSERT INTO Gy_Person (rybm, bz, lrrq) VALUES (?, ?, ?)",
                       {QStringLiteral("r%1").arg(i), i % 2 ? QString() : QStringLiteral("x"),
                        QDateTime(QDate(2024, 5, 1), QTime(8, i))});
        // A null QString binds as the empty text, a QDate as that day's midnight.
        Cursor rows = conn->openCursor("SELECT rybm, bz, lrrq FROM Gy_Person WHERE bz = ? AND lrrq >= ? ORDER BY rybm",
                                       {QString(), QDate(2024, 5, 1)}, fetch);
        QCOMPARE(rows.columnCount(), 3);
        QCOMPARE(rows.requireColumn("LRRQ"), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, rows.requireColumn("no_such_column"));
        QStringList seen;
        QCOMPARE(rows.fetch(2,
                            [&](const Row& r) {
                                seen << r.string("RYBM");
                                return true;
                            }),
                 2);
        QVERIFY(!rows.atEnd());

        // Between batches: a write in a transaction, a read, and a second cursor.
        {
            Transaction tx(*conn);
            conn->exec("UPDATE Gy_Person SET rymc = ? WHERE rybm = ?", {"changed", "r3"});
            tx.commit();
        }
        QCOMPARE(count("Gy_Person"), 10);
        Cursor other = conn->openCursor("SELECT rybm FROM Gy_Person ORDER BY rybm DESC", {}, fetch);
        QVERIFY(other.next());
        QCOMPARE(other.row().string("rybm"), QStringLiteral("r9"));

        // Moved, the cursor reads on from where it was.
        Cursor moved = std::move(rows);
        QVERIFY(rows.atEnd());
        QVERIFY(!rows.next());
        while (moved.next()) {
            seen << moved.values().at(0).toString();
            QCOMPARE(moved.row().dateTime("lrrq").date(), QDate(2024, 5, 1));
        }
        QVERIFY(moved.atEnd());
        QVERIFY(!moved.next());
        QCOMPARE(seen, QStringList({"r1", "r3", "r5", "r7", "r9"}));
        QCOMPARE(other.fetch(3, [](const Row&) { return true; }), 3);
        other.close();   // rows left unread
        QVERIFY(other.atEnd());
        QCOMPARE(conn->scalar("SELECT rymc FROM Gy_Person WHERE rybm = ?", {"r3"}).toString(),
                 QStringLiteral("changed"));

        // Refusals and errors as for every statement: a NUL in a text, a duplicate key.
        QVERIFY_THROWS_EXCEPTION(
            DbError,
            conn->openCursor("SELECT rybm FROM Gy_Person WHERE rybm = ?", {QStringLiteral("r") + QChar(0)}, fetch));
        try {
            Cursor inserted = conn->openCursor("INSERT INTO Gy_Person (rybm) VALUES (?) RETURNING rybm", {"r1"}, fetch);
            while (inserted.next()) {
            }
            QFAIL("a duplicate key was inserted");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::UniqueViolation);
        }
        QCOMPARE(count("Gy_Person"), 10);

        // Cursors that end in any order leave every other one whole (on PostgreSQL freeing a
        // prepared statement sends a statement of its own).
        QTest::failOnWarning(QRegularExpression(QStringLiteral("lost|discarded")));
        Cursor first = conn->openCursor("SELECT rybm FROM Gy_Person WHERE rybm > ? ORDER BY rybm", {"r"}, fetch);
        QVERIFY(first.next());
        Cursor second = conn->openCursor("SELECT rybm FROM Gy_Person WHERE rybm < ? ORDER BY rybm", {"s"}, fetch);
        QVERIFY(second.next());
        Cursor third = conn->openCursor("SELECT rybm FROM Gy_Person WHERE rybm <> ? ORDER BY rybm DESC", {"r4"}, fetch);
        QVERIFY(third.next());
        QCOMPARE(first.fetch(-1, [](const Row&) { return true; }), 9);   // ends while `third` streams
        QCOMPARE(third.row().string("rybm"), QStringLiteral("r9"));
        QVERIFY(third.next());
        QCOMPARE(third.row().string("rybm"), QStringLiteral("r8"));
        third.close();   // rows left unread
        QCOMPARE(second.fetch(-1, [](const Row&) { return true; }), 9);
        QCOMPARE(count("Gy_Person"), 10);
    }

    // PostgreSQL's results are read straight from the client library, whole and row by row: every
    // kind of value reads as the driver reads it, NULLs as invalid values and dates as midnight
    // date-times, and the same both ways (also on SQLite).
    void wholeResultValuesAsStreamed_data()
    {
        QTest::addColumn<QVariantList>("values");   // rybm, rymc, bz, gz, je, tybz, lrrq, csrq
        QTest::newRow("all null but the code")
            << QVariantList {"n1", QVariant(), QVariant(), QVariant(), QVariant(), 0, QVariant(), QVariant()};
        QTest::newRow("texts and numbers") << QVariantList {"t1",
                                                            QStringLiteral("张三 "),
                                                            QStringLiteral("备注\n第二行"),
                                                            1234567.89,
                                                            -0.5,
                                                            1,
                                                            QDateTime(QDate(2024, 2, 29), QTime(0, 0)),
                                                            QDate(1999, 12, 31)};
        QTest::newRow("time of day and whole numbers") << QVariantList {"t2",
                                                                        QString(),
                                                                        QStringLiteral("x"),
                                                                        12.0,
                                                                        0.0,
                                                                        0,
                                                                        QDateTime(QDate(2026, 1, 5), QTime(8, 30, 15)),
                                                                        QDate(2026, 1, 1)};
        QTest::newRow("empty texts") << QVariantList {
            "t3",      QString(""), QString(""), 0.01, 999.99, 1, QDateTime(QDate(1900, 1, 1), QTime(23, 59, 59)),
            QVariant()};
    }
    void wholeResultValuesAsStreamed()
    {
        QFETCH(QVariantList, values);
        conn->exec("INSERT INTO Gy_Person (rybm, rymc, bz, gz, je, tybz, lrrq, csrq) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   values);
        const QString sql = QStringLiteral("SELECT ID, rybm, rymc, bmbm, bz, gz, je, tybz, lrrq, csrq FROM Gy_Person "
                                           "WHERE rybm = ?");
        Cursor streamed = conn->openCursor(sql, {values.at(0)}, CursorFetch::Streamed);
        Cursor whole = conn->openCursor(sql, {values.at(0)}, CursorFetch::Whole);
        QVERIFY(streamed.next());
        QVERIFY(whole.next());
        const QVector<QVariant> a = streamed.values(), b = whole.values();
        QCOMPARE(b.size(), a.size());
        for (int i = 0; i < a.size(); ++i) {
            QCOMPARE(b.at(i).isValid(), a.at(i).isValid());
            QCOMPARE(b.at(i).typeId(), a.at(i).typeId());
            QCOMPARE(b.at(i), a.at(i));
        }
        // A statement kept prepared reads alike on every run, the first (its columns looked up)
        // and the later ones (what it found of its columns kept), also after rows of other values.
        for (int run = 0; run < 2; ++run) {
            const RecordSet kept = conn->query(sql, {values.at(0)});
            QCOMPARE(kept.count(), 1);
            QCOMPARE(kept.columnCount(), a.size());
            for (int i = 0; i < a.size(); ++i) {
                QCOMPARE(kept.first().value(i).typeId(), a.at(i).typeId());
                QCOMPARE(kept.first().value(i), a.at(i));
            }
        }
        // The first row of a result (on SQLite the one the driver stepped to and made) reads as
        // the rows after it (read from the engine's statement): the same row twice.
        const RecordSet twice = conn->query(sql + QStringLiteral(" UNION ALL ") + sql, {values.at(0), values.at(0)});
        QCOMPARE(twice.count(), 2);
        for (int r = 0; r < 2; ++r)
            for (int i = 0; i < a.size(); ++i) {
                QCOMPARE(twice.row(r).value(i).typeId(), a.at(i).typeId());
                QCOMPARE(twice.row(r).value(i), a.at(i));
            }
        if (conn->isPostgres()) {
            QSqlQuery bare(conn->qtDatabase());
            bare.setForwardOnly(true);
            bare.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
            QVERIFY(bare.prepare(sql));
            bare.addBindValue(values.at(0));
            QVERIFY(bare.exec());
            QVERIFY(bare.next());
            for (int i = 0; i < a.size(); ++i) {
                QVariant driver = bare.value(i);
                if (driver.isNull())
                    driver = QVariant();
                else if (driver.typeId() == QMetaType::QDate)
                    driver = QDateTime(driver.toDate(), QTime(0, 0));
                QCOMPARE(a.at(i).typeId(), driver.typeId());
                QCOMPARE(a.at(i), driver);
            }
        }
        QCOMPARE(whole.row().string("rybm"), values.at(0).toString());
        QCOMPARE(whole.row().value("gz").isValid(), values.at(3).isValid());
        if (values.at(3).isValid())
            QCOMPARE(whole.row().toDouble("gz"), values.at(3).toDouble());
        QCOMPARE(whole.row().dateTime("lrrq"), values.at(6).toDateTime());
        QVERIFY(!whole.next());
        QVERIFY(!streamed.next());
    }

    // A connection closed under a cursor with rows still to come: the next read fails instead of
    // passing for the end of the rows, also when the connection is gone.
    void cursorOutlivesItsConnection_data() { cursorFetches(); }
    void cursorOutlivesItsConnection()
    {
        QFETCH(bool, whole);
        const CursorFetch fetch = whole ? CursorFetch::Whole : CursorFetch::Streamed;
        for (int i = 0; i < 10; ++i)
            conn->exec("INSERT INTO Gy_Person (rybm) VALUES (?)", {QStringLiteral("r%1").arg(i)});
        Connection closed = server->open(QStringLiteral("ScratchDb"));
        Cursor rows = closed.openCursor("SELECT rybm FROM Gy_Person ORDER BY rybm", {}, fetch);
        QVERIFY(rows.next());
        closed.close();
        QVERIFY_THROWS_EXCEPTION(DbError, rows.next());
        QVERIFY(rows.atEnd());
        QVERIFY(!rows.next());

        Cursor orphan;
        {
            Connection gone = server->open(QStringLiteral("ScratchDb"));
            orphan = gone.openCursor("SELECT rybm FROM Gy_Person WHERE rybm > ?", {"r5"}, fetch);
        }
        QVERIFY_THROWS_EXCEPTION(DbError, orphan.next());
        orphan.close();
        QCOMPARE(count("Gy_Person"), 10);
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
        for (const QString& sql : refused) {
            try {
                conn->runStoredSelect(sql);
                QFAIL(qPrintable("ran: " + sql));
            } catch (const DbError& e) {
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

    // Every side effect a stored query could reach for is refused before the statement reaches
    // the engine, on both engines; none of them happened.
    void storedSelectSideEffects_data()
    {
        QTest::addColumn<QString>("sql");
        auto row = [](const char* name, const char* sql) { QTest::newRow(name) << QString::fromUtf8(sql); };
        row("sleep", "SELECT pg_sleep(0)");
        row("sleep, quoted name", "SELECT \"pg_sleep\"(0)");
        row("sleep, with its schema", "SELECT pg_catalog.pg_sleep(0)");
        row("sleep in a sub-query", "SELECT rybm FROM Gy_Person WHERE EXISTS (SELECT pg_sleep(0))");
        row("end another session", "SELECT pg_terminate_backend(VICTIM)");
        row("end another session, quoted name", "SELECT \"pg_terminate_backend\"(VICTIM)");
        row("cancel another session", "SELECT pg_cancel_backend(VICTIM)");
        row("read a server file", "SELECT pg_read_file('PG_VERSION')");
        row("list a server folder", "SELECT * FROM pg_ls_dir('.')");
        row("advisory lock", "SELECT pg_advisory_lock(4711)");
        row("advisory lock, quoted name", "SELECT \"pg_advisory_lock\"(4711)");
        row("advisory lock of the transaction", "SELECT pg_advisory_xact_lock_shared(4711)");
        row("try an advisory lock", "SELECT pg_try_advisory_lock(4711)");
        row("change a setting", "SELECT set_config('statement_timeout', '0', false)");
        row("large object", "SELECT lo_create(0)");
        row("import a large object", "SELECT lo_import('/etc/hostname')");
        row("other database", "SELECT dblink_exec('dbname=postgres', 'SELECT 1')");
        row("other database, rows", "SELECT * FROM dblink('dbname=postgres', 'SELECT 1') AS t(a int)");
        row("SQL as text", "SELECT query_to_xml('SELECT pg_advisory_lock(4711)', true, false, '')");
        row("SQL as text with schema", "SELECT query_to_xml_and_xmlschema('SELECT 1', true, false, '')");
        row("cursor as text", "SELECT cursor_to_xml('c', 1, true, false, '')");
        row("table as text", "SELECT table_to_xml('gy_person', true, false, '')");
        row("transaction id", "SELECT txid_current()");
        row("transaction id, new name", "SELECT pg_current_xact_id()");
        row("notify", "SELECT pg_notify('c', 'x')");
        row("sequence", "SELECT nextval('s')");
        row("load an extension", "SELECT load_extension('/tmp/x')");
        row("load an extension, quoted name", "SELECT \"load_extension\"('/tmp/x')");
        row("read a file", "SELECT readfile('/etc/hostname')");
        row("write a file", "SELECT writefile('/tmp/qorv-x', 'y')");
        row("edit", "SELECT edit('x')");
        row("row lock", "SELECT * FROM Gy_Person FOR UPDATE");
        row("shared row lock", "SELECT * FROM Gy_Person FOR SHARE");
        row("weak row lock", "SELECT * FROM Gy_Person FOR NO KEY UPDATE");
        row("key share lock", "SELECT * FROM Gy_Person FOR KEY SHARE");
        row("into a table", "SELECT * INTO Gy_Copy FROM Gy_Person");
        row("deleting with", "WITH d AS (DELETE FROM Gy_Person RETURNING *) SELECT * FROM d");
        row("inserting with", "WITH i AS (INSERT INTO Gy_Person (rybm) VALUES ('x') RETURNING *) SELECT * FROM i");
        row("updating with", "WITH u AS (UPDATE Gy_Person SET rymc = 'x' RETURNING *) SELECT * FROM u");
        row("second statement", "SELECT 1; DELETE FROM Gy_Person");
    }

    void storedSelectSideEffects()
    {
        QFETCH(QString, sql);
        conn->exec("INSERT INTO Gy_Person (rybm) VALUES ('k1')");
        // PostgreSQL: another session of the same login, as another workstation would hold.
        std::optional<Connection> victim;
        if (conn->isPostgres())
            victim.emplace(server->open(QStringLiteral("ScratchDb")));
        const qint64 victimPid = victim ? victim->scalar("SELECT pg_backend_pid()").toLongLong() : 0;
        sql.replace(QLatin1String("VICTIM"), QString::number(victimPid));
        try {
            conn->runStoredSelect(sql, {}, 10);
            QFAIL("the stored query ran");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Other);
            QVERIFY2(e.text().startsWith(QLatin1String("The stored query was refused")), qPrintable(e.text()));
        }
        QCOMPARE(count("Gy_Person"), 1);
        if (victim) {
            QCOMPARE(victim->scalar("SELECT 1").toInt(), 1);
            // Only this test's two sessions count: other tests on the server take advisory locks of their own.
            QCOMPARE(conn->scalar("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND pid IN (?, ?)",
                                  {conn->scalar("SELECT pg_backend_pid()"), victimPid})
                         .toInt(),
                     0);
            QVERIFY(victim->scalar("SELECT pg_try_advisory_lock(4711)").toBool());
            victim->exec("SELECT pg_advisory_unlock(4711)");
        }
    }

    // A text is read as the engine that runs it reads it. Expected: the first value of the
    // first row, or "refused" for the check's refusal.
    void storedSelectQuoting_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("onSqlite");
        QTest::addColumn<QString>("onPostgres");
        auto row = [](const char* name, const char* sql, const char* sqlite, const char* postgres) {
            QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromUtf8(sqlite) << QString::fromUtf8(postgres);
        };
        row("semicolon in a text", "SELECT ';' AS x", ";", ";");
        row("comment marks in a text", "SELECT '--/*' AS x", "--/*", "--/*");
        row("quote in a comment before a placeholder", "SELECT /* it's */ ? AS x", "v", "v");
        row("trailing semicolon and comment", "SELECT rybm FROM Gy_Person; -- done", "k1", "k1");
        row("second, empty statement after a comment", "SELECT rybm FROM Gy_Person; -- done\n;", "refused", "refused");
        row("second statement", "SELECT rybm FROM Gy_Person; DELETE FROM Gy_Person", "refused", "refused");
        row("E'' text", "SELECT rybm, e'\\' FROM Gy_Person; DELETE FROM Gy_Person; --' AS x FROM Gy_Person", "refused",
            "k1");
        row("carriage return ends a comment on PostgreSQL", "SELECT rybm FROM Gy_Person -- x\r; DELETE FROM Gy_Person",
            "k1", "refused");
        row("nested comments on PostgreSQL", "SELECT rybm FROM Gy_Person /* /* */ ; DELETE FROM Gy_Person; /* */ */",
            "refused", "k1");
        row("dollar quoting", "SELECT $q$it's; --$q$ AS x", "refused", "it's; --");
        row("dollar quote hides a quote", "SELECT $$'$$ AS a; DELETE FROM Gy_Person; --'", "refused", "refused");
        row("placeholder in a dollar quote", "SELECT $$?$$ AS a, ? AS b", "refused", "refused");
        row("bracketed name", "SELECT rybm AS [a;b] FROM Gy_Person", "k1", "refused");
        row("backquoted name", "SELECT rybm AS `a;b` FROM Gy_Person", "k1", "refused");
    }

    void storedSelectQuoting()
    {
        QFETCH(QString, sql);
        QFETCH(QString, onSqlite);
        QFETCH(QString, onPostgres);
        const QString expected = conn->isSqlite() ? onSqlite : onPostgres;
        conn->exec("INSERT INTO Gy_Person (rybm) VALUES ('k1')");
        const QVariantList params =
            sql.contains(QLatin1Char('?')) ? QVariantList {QStringLiteral("v")} : QVariantList {};
        QString got;
        try {
            const RecordSet rs = conn->runStoredSelect(sql, params, 10);
            QVERIFY(!rs.isEmpty());
            got = rs.first().value(0).toString();
        } catch (const DbError& e) {
            QVERIFY2(e.text().startsWith(QLatin1String("The stored query was refused")), qPrintable(e.text()));
            got = QStringLiteral("refused");
        }
        QCOMPARE(got, expected);
        QCOMPARE(count("Gy_Person"), 1);
    }

    // The row limit is part of the statement: the server stops after that many rows, which
    // come in the statement's own order.
    void storedSelectRowLimit_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("order by") << "SELECT n FROM Big ORDER BY n DESC";
        QTest::newRow("comment at the end") << "SELECT n FROM Big ORDER BY n DESC -- newest first";
        QTest::newRow("trailing semicolon") << "SELECT n FROM Big ORDER BY n DESC; -- newest first";
        QTest::newRow("with") << "WITH b AS (SELECT n FROM Big) SELECT n FROM b ORDER BY n DESC";
        QTest::newRow("own limit") << "SELECT n FROM Big ORDER BY n DESC LIMIT 5000";
    }

    void storedSelectRowLimit()
    {
        QFETCH(QString, sql);
        auto inOrder = [](const RecordSet& rs) {
            if (rs.count() != 100)
                return false;
            for (int i = 0; i < rs.count(); ++i)
                if (rs.row(i).value(0).toInt() != bigRows - i)
                    return false;
            return true;
        };
        QVERIFY(inOrder(big->runStoredSelect(sql, {}, 100)));
        if (!big->isPostgres())
            return;
        // Rows the server read for it, as this transaction's statistics count them.
        Transaction tx(*big);
        auto rowsRead = [&] {
            return big
                ->scalar("SELECT COALESCE(seq_tup_read, 0) + COALESCE(idx_tup_fetch, 0) "
                         "FROM pg_stat_xact_user_tables WHERE relname = 'big'")
                .toLongLong();
        };
        const qint64 before = rowsRead();
        QVERIFY(inOrder(big->runStoredSelect(sql, {}, 100)));
        const qint64 read = rowsRead() - before;
        QVERIFY2(read < 1000, qPrintable(QString::number(read)));
    }

    // PostgreSQL cancels a stored query that waits for a lock or runs too long.
    void storedSelectTimeouts()
    {
        if (!big->isPostgres())
            QSKIP("PostgreSQL only");
        Connection other = server->open(QStringLiteral("BigDb"));
        {
            Transaction lock(other);
            other.exec("LOCK TABLE Big IN ACCESS EXCLUSIVE MODE");
            try {
                big->runStoredSelect("SELECT n FROM Big", {}, 10);
                QFAIL("the query read a locked table");
            } catch (const DbError& e) {
                QVERIFY2(e.text().contains(QLatin1String("lock timeout")), qPrintable(e.text()));
            }
        }
        try {
            big->runStoredSelect("SELECT COUNT(*) FROM Big a, Big b");
            QFAIL("the query ran to its end");
        } catch (const DbError& e) {
            QVERIFY2(e.text().contains(QLatin1String("statement timeout")), qPrintable(e.text()));
        }
        QCOMPARE(big->scalar("SELECT COUNT(*) FROM Big").toInt(), bigRows);
    }

    // ---- schema and catalogue

    void catalogueRoundTrip()
    {
        createTable(*conn,
                    Table("Ks_Bak")
                        .identity("Number")
                        .varchar("Code", 6)
                        .notNull()
                        .integer("Line")
                        .notNull()
                        .nvarchar("Note", 50)
                        .defaultValue("无")
                        .date("Since")
                        .defaultValue(QDate(2000, 1, 31))
                        .primaryKey({"Code", "Line"})
                        .foreignKey({"Code"}, "Gy_Department", {"bmbm"})
                        .index({"Note"})
                        .fillFactor(80));
        createView(*conn, "Ks_V_Bak", "SELECT b.Code, d.bmmc FROM Ks_Bak b JOIN Gy_Department d ON d.bmbm = b.Code");

        const QVector<CatalogueEntry> entries = catalogue(*conn);
        QStringList names;
        for (const CatalogueEntry& e : entries)
            names << e.name;
        QCOMPARE(names, QStringList({"Gy_Department", "Gy_Person", "Ks_Bak", "Ks_V_Bak"}));
        QCOMPARE(entries.last().kind, QStringLiteral("view"));
        const Table back = Table::fromJson(entries.at(2).definition);
        QCOMPARE(back.toJson(), Table::fromJson(back.toJson()).toJson());
        QCOMPARE(back.identityColumn(), QStringLiteral("Number"));
        QCOMPARE(back.primaryKeyColumns(), QStringList({"Code", "Line"}));
        QCOMPARE(back.fillFactorPercent(), 80);
        QVERIFY_THROWS_EXCEPTION(DbError, Table("Ks_Bad").fillFactor(5));

        // Re-create everything from the catalogue in a second database, copy rows with their ids,
        // move the identity past them, and go on inserting.
        server->createDatabase("ScratchCopy");
        Connection copy = server->open("ScratchCopy");
        for (const CatalogueEntry& e : entries)
            createFromCatalogue(copy, e);
        QCOMPARE(catalogue(copy).size(), entries.size());
        // The fill factor reaches the server's table, on PostgreSQL only.
        if (copy.isPostgres())
            QCOMPARE(copy.scalar("SELECT array_to_string(reloptions, ',') FROM pg_class WHERE relname = 'ks_bak'")
                         .toString(),
                     QStringLiteral("fillfactor=80"));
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
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::ForeignKeyViolation);
        }
        // Statements that ran before a table changed its columns run on after the change.
        const QString read = "SELECT * FROM Ks_Bak WHERE Line > ?";
        QCOMPARE(copy.query(read, {0}).count(), 2);
        dropObject(copy, "Ks_V_Bak");
        copy.exec("ALTER TABLE Ks_Bak ADD COLUMN Extra INT");
        QCOMPARE(copy.query(read, {0}).columns().size(), 6);
        dropObject(copy, "Ks_Bak");
        // On PostgreSQL the length checks' domains went with the table.
        if (copy.isPostgres())
            QCOMPARE(
                copy.scalar("SELECT COUNT(*) FROM pg_type WHERE typtype = 'd' AND typname LIKE 'qorv_dom_ks_bak_%'")
                    .toInt(),
                0);
        // A table made again holds its new length, also after a drop that left its domains behind.
        for (int round = 0; round < 2; ++round) {
            createTable(copy, Table("Ks_Bak").varchar("Code", 3).integer("Line"));
            QCOMPARE(copy.query(read, {0}).columns().size(), 2);
            copy.exec("INSERT INTO Ks_Bak (Code, Line) VALUES ('abc', 1)");
            try {
                copy.exec("INSERT INTO Ks_Bak (Code, Line) VALUES (?, 2)", {"abcd"});
                QFAIL("a value too long was stored");
            } catch (const DbError& e) {
                QVERIFY2(e.kind() == DbError::ValueTooLong, qPrintable(e.text()));
                QCOMPARE(e.column(), QStringLiteral("Code"));
            }
            if (round == 0) {
                copy.exec("DROP TABLE Ks_Bak");
                copy.exec("DELETE FROM qorv_schema WHERE name = 'Ks_Bak'");
            }
        }
        QCOMPARE(catalogue(copy).size(), entries.size() - 1);   // the view is gone, Ks_Bak is back
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstDb tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_db.moc"
