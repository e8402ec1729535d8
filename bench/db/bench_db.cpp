// Rows per second written and read back through the data layer, and the reading paths against
// bare QSqlQuery on the same connection and the same statement as the engine gets it, kept
// prepared as the data layer keeps it (on PostgreSQL from its second run), taking
// turns (ratio = data layer time / bare time), on SQLite in a
// temporary folder and, when the environment names the test server (QORV_TEST_PG_HOST/PORT/USER/
// PASSWORD, or QORV_TEST_ENGINE=postgresql), on PostgreSQL in a scratch database created and
// dropped with that superuser; the ratios of both engines are printed side by side at the end.
// Optional arguments: rows for the one-transaction run (100000), rows for one-per-transaction and
// for the lookups by code (2000).
#include "bench/common/scratch_database.h"
#include "platform/db/connection.h"
#include "platform/db/like_text.h"
#include "platform/db/schema.h"
#include "tests/support/test_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace qorv;

namespace {

void report(const char* what, int rows, qint64 ns)
{
    const double seconds = double(ns) / 1e9;
    std::printf("  %-44s %8d rows %9.3f s %12.0f rows/s\n", what, rows, seconds, seconds > 0 ? rows / seconds : 0.0);
}

// The fastest of a few runs, so that a stray pause of the machine does not decide a ratio.
qint64 fastest(int runs, const std::function<void()>& body)
{
    qint64 best = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        body();
        const qint64 ns = t.nsecsElapsed();
        best = best < 0 ? ns : std::min(best, ns);
    }
    return best;
}

struct Comparison
{
    const char* what;
    int rows;
    qint64 ours;
    qint64 bare;
    double ratio() const { return bare > 0 ? double(ours) / double(bare) : 0.0; }
};

void compare(QVector<Comparison>& out, const char* what, int rows, qint64 ours, qint64 bare)
{
    out.push_back({what, rows, ours, bare});
    std::printf("  %-44s %8d rows  data layer %8.3f s  bare QSqlQuery %8.3f s  ratio %5.2fx\n", what, rows,
                double(ours) / 1e9, double(bare) / 1e9, out.last().ratio());
}

// Keeps the compiler from dropping reads whose results are otherwise unused.
volatile double g_sink = 0;

QVector<Comparison> run(Connection& conn, int bulkRows, int singleRows)
{
    QVector<Comparison> out;
    createTable(conn,
                Table("Bench_Rows")
                    .identity("ID")
                    .varchar("Code", 20)
                    .notNull()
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
            conn.exec(insert,
                      {QStringLiteral("M%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("材料 %1").arg(i),
                       i * 0.25, made.addSecs(i)});
        tx.commit();
    }
    report("write, one transaction", bulkRows, t.nsecsElapsed());

    t.restart();
    for (int i = 0; i < singleRows; ++i) {
        Transaction tx(conn);
        conn.exec(insert, {QStringLiteral("S%1").arg(i), QStringLiteral("单行"), 1.0, made});
        tx.commit();
    }
    report("write, one row per transaction", singleRows, t.nsecsElapsed());

    // Reading: every column of every row, by name through the data layer, by index on bare QSqlQuery
    // (column numbers looked up once, as a careful hand-written loop does).
    const QString select = QStringLiteral("SELECT ID, Code, Name, Quan, Made FROM Bench_Rows WHERE Code LIKE 'M%'");
    int rowsRead = 0;
    const auto readSet = [&] {
        const RecordSet rs = conn.query(select);
        double sum = 0;
        for (const Row& r : rs)
            sum += r.toInt64(QStringLiteral("id")) + r.string(QStringLiteral("code")).size()
                + r.string(QStringLiteral("name")).size() + r.toDouble(QStringLiteral("quan"))
                + r.dateTime(QStringLiteral("made")).time().minute();
        rowsRead = rs.count();
        g_sink = g_sink + sum;
    };
    const auto readStream = [&] {
        double sum = 0;
        int n = 0;
        conn.forEachRow(select, {}, [&](const Row& r) {
            sum += r.toInt64(QStringLiteral("id")) + r.string(QStringLiteral("code")).size()
                + r.string(QStringLiteral("name")).size() + r.toDouble(QStringLiteral("quan"))
                + r.dateTime(QStringLiteral("made")).time().minute();
            ++n;
            return true;
        });
        if (n != rowsRead)
            std::printf("row count differs: %d and %d\n", n, rowsRead);
        g_sink = g_sink + sum;
    };
    // The bare sends the statement as the engine gets it from the data layer: on PostgreSQL its
    // LIKE compares lower-case forms (like_text.h), which the server works out for every row. It
    // keeps it prepared as the data layer keeps it: on SQLite from the first run, on PostgreSQL
    // from the second (a text without values runs as it is the first time).
    const QString engineSelect = conn.isPostgres() ? likeForPostgres(select) : select;
    QSqlQuery keptRead(conn.qtDatabase());
    keptRead.setForwardOnly(true);
    keptRead.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    bool readPrepared = false;
    int bareRuns = 0;
    const auto readBare = [&] {
        QSqlQuery once(conn.qtDatabase());
        QSqlQuery& q = conn.isPostgres() && bareRuns++ == 0 ? once : keptRead;
        if (&q == &once) {
            once.setForwardOnly(true);
            once.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
            once.exec(engineSelect);
        } else {
            if (!readPrepared)
                readPrepared = keptRead.prepare(engineSelect);
            keptRead.exec();
        }
        const QSqlRecord rec = q.record();
        const int id = rec.indexOf(QStringLiteral("id")), code = rec.indexOf(QStringLiteral("code")),
                  name = rec.indexOf(QStringLiteral("name")), quan = rec.indexOf(QStringLiteral("quan")),
                  madeCol = rec.indexOf(QStringLiteral("made"));
        double sum = 0;
        int n = 0;
        while (q.next()) {
            sum += q.value(id).toLongLong() + q.value(code).toString().size() + q.value(name).toString().size()
                + q.value(quan).toDouble() + q.value(madeCol).toDateTime().time().minute();
            ++n;
        }
        q.finish();
        if (n != rowsRead)
            std::printf("bare row count differs: %d and %d\n", n, rowsRead);
        g_sink = g_sink + sum;
    };
    // The three take turns, five rounds, the fastest of each kept: a machine busy with other
    // work slows each of them alike.
    qint64 oursSet = -1, oursStream = -1, bareRead = -1;
    const auto keep = [](qint64& best, qint64 ns) { best = best < 0 ? ns : std::min(best, ns); };
    readSet();
    for (int round = 0; round < 5; ++round) {
        keep(oursStream, fastest(1, readStream));
        keep(oursSet, fastest(1, readSet));
        keep(bareRead, fastest(1, readBare));
    }
    compare(out, "read row by row (forEachRow)", rowsRead, oursStream, bareRead);
    compare(out, "read into a record set", rowsRead, oursSet, bareRead);

    // Lookups by code: one row each, through scalar() against one prepared bare query.
    const QString lookup = QStringLiteral("SELECT Name FROM Bench_Rows WHERE Code = ?");
    const qint64 oursLookup = fastest(3, [&] {
        qint64 n = 0;
        for (int i = 0; i < singleRows; ++i)
            n += conn.scalar(lookup, {QStringLiteral("s%1").arg(i)}).toString().size();
        g_sink = g_sink + n;
    });
    const qint64 bareLookup = fastest(3, [&] {
        QSqlQuery q(conn.qtDatabase());
        q.setForwardOnly(true);
        q.prepare(lookup);
        qint64 n = 0;
        for (int i = 0; i < singleRows; ++i) {
            q.bindValue(0, QStringLiteral("s%1").arg(i));
            q.exec();
            if (q.next())
                n += q.value(0).toString().size();
        }
        g_sink = g_sink + n;
    });
    compare(out, "look up one row by code (scalar)", singleRows, oursLookup, bareLookup);
    // Stored queries over the whole table, as a lookup shows them: the server stops after the
    // rows shown (by the key), or sorts every matching row first (by a case-insensitive code).
    QElapsedTimer st;
    st.start();
    const int byId =
        conn.runStoredSelect(QStringLiteral("SELECT Code, Name FROM Bench_Rows ORDER BY ID DESC"), {}, 100).count();
    report("stored query, first 100 by ID", byId, st.nsecsElapsed());
    st.restart();
    const int byCode = conn.runStoredSelect(QStringLiteral("SELECT Code, Name FROM Bench_Rows WHERE Code LIKE ? "
                                                           "ORDER BY Code DESC"),
                                            {QStringLiteral("M%")}, 100)
                           .count();
    report("stored query, first 100 by code LIKE ?", byCode, st.nsecsElapsed());
    return out;
}

bool postgresNamed()
{
    return test::testOnPostgres() || qEnvironmentVariableIsSet("QORV_TEST_PG_PORT")
        || qEnvironmentVariableIsSet("QORV_TEST_PG_HOST");
}

QVector<Comparison> runOn(const char* engine, int bulkRows, int singleRows)
{
    return bench::onScratchDatabase(engine, [&](Connection& conn) { return run(conn, bulkRows, singleRows); });
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int bulkRows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int singleRows = argc > 2 ? std::atoi(argv[2]) : 2000;
    try {
        const QVector<Comparison> sqlite = runOn("sqlite", bulkRows, singleRows);
        QVector<Comparison> pg;
        if (postgresNamed())
            pg = runOn("postgresql", bulkRows, singleRows);
        std::printf("\nratio data layer / bare QSqlQuery (goal: at most 1.3x)\n");
        std::printf("  %-44s %10s %12s\n", "", "sqlite", pg.isEmpty() ? "" : "postgresql");
        for (int i = 0; i < sqlite.size(); ++i) {
            if (pg.isEmpty())
                std::printf("  %-44s %9.2fx\n", sqlite.at(i).what, sqlite.at(i).ratio());
            else
                std::printf("  %-44s %9.2fx %11.2fx\n", sqlite.at(i).what, sqlite.at(i).ratio(), pg.at(i).ratio());
        }
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
