// Rows per second written and read back through the data layer.
// Engine as for the tests: QORV_TEST_ENGINE=postgresql with QORV_TEST_PG_HOST/PORT/USER/PASSWORD
// (a scratch database is created and dropped with that superuser), else SQLite in a temporary folder.
// Optional arguments: rows for the one-transaction run (100000), rows for one-per-transaction (2000).
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "tests/support/test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

using namespace qorv;

namespace {

void report(const char *what, int rows, qint64 ns)
{
    const double seconds = double(ns) / 1e9;
    std::printf("  %-44s %8d rows %9.3f s %12.0f rows/s\n", what, rows, seconds, seconds > 0 ? rows / seconds : 0.0);
}

void run(Connection &conn, int bulkRows, int singleRows)
{
    createTable(conn, Table("Bench_Rows")
                          .identity("ID")
                          .varchar("Code", 20).notNull()
                          .nvarchar("Name", 40)
                          .decimal("Quan", 18, 4)
                          .datetime("Made")
                          .index({"Code"}));
    const QString insert = QStringLiteral("INSERT INTO Bench_Rows (Code, Name, Quan, Made) VALUES (?, ?, ?, ?)");
    const QDateTime made(QDate(2024, 5, 1), QTime(8, 30, 0));
    QElapsedTimer t;

    t.start();
    {
        Transaction tx(conn);
        for (int i = 0; i < bulkRows; ++i)
            conn.exec(insert, {QStringLiteral("M%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("材料 %1").arg(i),
                               i * 0.25, made});
        tx.commit();
    }
    report("write, one transaction", bulkRows, t.nsecsElapsed());

    t.restart();
    const RecordSet rs = conn.query(QStringLiteral("SELECT ID, Code, Name, Quan, Made FROM Bench_Rows ORDER BY ID"));
    double sum = 0;
    for (const Row &r : rs)
        sum += r.toDouble(QStringLiteral("quan"));
    report("read back into a record set", rs.count(), t.nsecsElapsed());

    t.restart();
    int streamed = 0;
    conn.forEachRow(QStringLiteral("SELECT ID, Code, Name, Quan, Made FROM Bench_Rows"), {}, [&](const Row &r) {
        sum += r.toDouble(QStringLiteral("quan"));
        ++streamed;
        return true;
    });
    report("read back row by row", streamed, t.nsecsElapsed());

    t.restart();
    for (int i = 0; i < singleRows; ++i) {
        Transaction tx(conn);
        conn.exec(insert, {QStringLiteral("S%1").arg(i), QStringLiteral("单行"), 1.0, made});
        tx.commit();
    }
    report("write, one row per transaction", singleRows, t.nsecsElapsed());

    t.restart();
    for (int i = 0; i < singleRows; ++i)
        conn.scalar(QStringLiteral("SELECT Name FROM Bench_Rows WHERE Code = ?"), {QStringLiteral("s%1").arg(i)});
    report("look up one row by code", singleRows, t.nsecsElapsed());

    // Stored queries over the whole table, as a lookup shows them: the server stops after the
    // rows shown (by the key), or sorts every matching row first (by a case-insensitive code).
    t.restart();
    const int byId = conn.runStoredSelect(QStringLiteral("SELECT Code, Name FROM Bench_Rows ORDER BY ID DESC"), {}, 100)
                         .count();
    report("stored query, first 100 by ID", byId, t.nsecsElapsed());
    t.restart();
    const int byCode = conn.runStoredSelect(QStringLiteral("SELECT Code, Name FROM Bench_Rows WHERE Code LIKE ? "
                                                           "ORDER BY Code DESC"),
                                            {QStringLiteral("M%")}, 100)
                           .count();
    report("stored query, first 100 by code LIKE ?", byCode, t.nsecsElapsed());
    if (sum < 0)
        std::printf("impossible\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int bulkRows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int singleRows = argc > 2 ? std::atoi(argv[2]) : 2000;
    const bool pg = test::testOnPostgres();
    try {
        if (!pg) {
            QTemporaryDir dir;
            Connection conn = Connection::openSqliteFile(dir.filePath(QStringLiteral("bench.db")), true);
            // As the installation's databases are opened.
            conn.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
            conn.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
            std::printf("engine: sqlite (WAL, synchronous=NORMAL)\n");
            run(conn, bulkRows, singleRows);
            return 0;
        }
        const QString name = QStringLiteral("qorv_bench_%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        {
            Connection admin = Connection::openPostgres(test::superuserParams(QStringLiteral("postgres")));
            admin.exec(QStringLiteral("CREATE DATABASE ") + name);   // a generated name, not user input
        }
        int rc = 0;
        try {
            Connection conn = Connection::openPostgres(test::superuserParams(name));
            prepareNewDatabase(conn);
            std::printf("engine: postgresql %s:%d\n", qPrintable(test::superuserParams(name).host), test::superuserParams(name).port);
            run(conn, bulkRows, singleRows);
        } catch (const DbError &e) {
            std::fprintf(stderr, "%s\n", e.what());
            rc = 1;
        }
        Connection admin = Connection::openPostgres(test::superuserParams(QStringLiteral("postgres")));
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
        return rc;
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
