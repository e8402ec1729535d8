// The end of the warehouse initialisation with 50,000 opening stock lines (500 documents of
// 100 lines in five warehouses, each line its own stock position): finishStockInitialisation
// (the option locked and tested, every warehouse's opening close tested, the option and the
// flags written, the carry's mark set and the lines summed into current stock) beside a plain
// program doing the same work with statements of its own, in one write transaction run again
// whole after a conflict: the option's row locked and read, one look for a warehouse whose
// opening is open, the option and every warehouse's flag written, the carry's mark set only
// while it is not, current stock locked against writers and the opening lines summed into it
// by stock position in one INSERT ... SELECT (added to the positions it holds when it is not
// empty). Each figure is the best of five rounds, the suite and the plain program taking turns,
// current stock emptied and the option and flags put back between them; after every run what it
// wrote (current stock, the option and the mark, the warehouses' flags) is compared with what
// the suite's first run wrote (WRONG when they differ). On SQLite and, when the environment
// names the test server (QORV_TEST_ENGINE=postgresql with QORV_TEST_PG_HOST/PORT/USER/PASSWORD),
// on PostgreSQL. The account set is restored from the template of the program folder
// (QORV_PROGRAM_DIR, else ../bin beside this program).
#include "bench/common/account_set.h"
#include "bench/common/rows_digest.h"
#include "common/documents/stock/opening_documents.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/engine_sql.h"
#include "platform/db/record_set.h"
#include "platform/db/retry.h"
#include "platform/db/transaction.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>

using namespace qorv;

namespace {

constexpr int documents = 500;
constexpr int linesPerDocument = 100;
constexpr int materials = 1000;

void setUp(Connection& c)
{
    Transaction tx(c);
    for (int w = 1; w <= 5; ++w)
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, EndDealFlagWh) VALUES (?, ?, 1)",
               {QStringLiteral("W%1").arg(w), QStringLiteral("W%1").arg(w)});
    for (int m = 0; m < materials; m += 100) {
        QStringList rows;
        QVariantList v;
        for (int i = m; i < m + 100; ++i) {
            rows << QStringLiteral("(?, 'x')");
            v << QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0'));
        }
        c.exec(QStringLiteral("INSERT INTO Gy_Material (MNumber, MName) VALUES ") + rows.join(QStringLiteral(", ")), v);
    }
    for (int d = 1; d <= documents; ++d) {
        c.exec("INSERT INTO KF_StartMain (StartMainId, BillNum, BillCode, WhCode, Maker) VALUES (?, ?, '1213', ?, 'x')",
               {d, QStringLiteral("QC%1").arg(d), QStringLiteral("W%1").arg(d % 5 + 1)});
        QStringList rows;
        QVariantList v;
        for (int l = 1; l <= linesPerDocument; ++l) {
            rows << QStringLiteral("(?, ?, ?, ?, ?, 2, ?)");
            v << d << l << QStringLiteral("M%1").arg((d * 7 + l) % materials, 4, 10, QLatin1Char('0'))
              << QStringLiteral("B%1").arg(d) << double(l) << 2.0 * l;
        }
        c.exec(
            QStringLiteral("INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, BatchNum, Quan, Price, EMoney) "
                           "VALUES ")
                + rows.join(QStringLiteral(", ")),
            v);
    }
    tx.commit();
}

// Back to an initialisation with every opening period closed and nothing carried.
void reset(Connection& c)
{
    Transaction tx(c);
    c.exec("DELETE FROM Kf_NowQuan");
    c.exec("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode IN ('KFInit', "
           "'KFStartIntoQuan')");
    c.exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 1");
    tx.commit();
    bench::settleOnServer(c, {"Kf_NowQuan"});
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

double suite(Connection& c, int& positions)
{
    QElapsedTimer t;
    t.start();
    const InitialisationOutcome r = finishStockInitialisation(c);
    const double spent = ms(t);
    positions = r.ok() ? r.positions : -1;
    return spent;
}

// The stock positions the opening lines make, keyed as current stock keys them (codes trimmed,
// the empty text for none), with their summed quantities.
const char* const openingPositions =
    "SELECT m, w, a, b, p, g, u, SUM(q), SUM(aq) FROM (SELECT TRIM(l.MNumber) AS m, TRIM(d.WhCode) AS w, "
    "TRIM(COALESCE(l.MArea, '')) AS a, TRIM(COALESCE(l.BatchNum, '')) AS b, TRIM(COALESCE(d.PrjCode, '')) AS p, "
    "TRIM(COALESCE(l.gradecode, '')) AS g, TRIM(COALESCE(l.AssiMeterage, '')) AS u, COALESCE(l.Quan, 0) AS q, "
    "COALESCE(l.AssiQuan, 0) AS aq FROM KF_StartMain d JOIN Kf_StartSub l ON l.StartMainId = d.StartMainId "
    "WHERE d.WhCode IS NOT NULL) x GROUP BY m, w, a, b, p, g, u";

// The plain end of the initialisation; the positions it carried, -1 when it was refused.
int plainFinish(Connection& c)
{
    return withRetry(c, [&] {
        Transaction tx(c);
        const RecordSet option =
            c.lockForUpdate("SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'");
        const QString value = option.isEmpty() ? QString() : option.first().string(0).trimmed();
        if (!value.isEmpty() && value != QLatin1String("0"))
            return -1;
        if (c.scalar("SELECT 1 FROM Gy_Warehouse WHERE EndDealFlagWh = 0 LIMIT 1").isValid())
            return -1;
        if (option.isEmpty())
            c.exec("INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) "
                   "VALUES ('KF', 'KFInit', '1', 0)");
        else
            c.exec("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'");
        c.exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0");
        // The carry happens once: its mark is set only while it is not.
        if (c.exec("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' "
                   "AND ItemCode = 'KFStartIntoQuan' AND COALESCE(ItemValue, '') <> '1'")
            == 0) {
            if (c.scalar("SELECT 1 FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFStartIntoQuan'")
                    .isValid()) {
                tx.commit();
                return 0;
            }
            c.exec("INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) "
                   "VALUES ('KF', 'KFStartIntoQuan', '1', 0)");
        }
        lockTableAgainstWriters(c, QStringLiteral("Kf_NowQuan"));
        const QString into = QStringLiteral("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, "
                                            "GradeCode, AssiUnitCode, EndQuan, AssiQuan) ")
            + QLatin1String(openingPositions);
        const bool empty = !c.scalar("SELECT 1 FROM Kf_NowQuan LIMIT 1").isValid();
        const int positions =
            c.exec(empty ? into
                         : into
                           + QStringLiteral(" ON CONFLICT (MNumber, WhCode, MArea, BatchNum, PrjCode, "
                                            "GradeCode, AssiUnitCode) DO UPDATE SET EndQuan = "
                                            "Kf_NowQuan.EndQuan + excluded.EndQuan, AssiQuan = "
                                            "Kf_NowQuan.AssiQuan + excluded.AssiQuan"));
        tx.commit();
        return positions;
    });
}

double plain(Connection& c, int& positions)
{
    QElapsedTimer t;
    t.start();
    positions = plainFinish(c);
    return ms(t);
}

// What an end of the initialisation wrote: current stock, the option and the carry's mark, the
// warehouses' flags, as one digest.
QByteArray written(Connection& c)
{
    bench::RowsDigest d(c);
    d.add(
        "SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, AssiQuan FROM Kf_NowQuan "
        "ORDER BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode",
        9);
    d.add("SELECT ItemCode, ItemValue FROM Gy_AccInformation WHERE SystemCode = 'KF' "
          "AND ItemCode IN ('KFInit', 'KFStartIntoQuan') ORDER BY ItemCode",
          2);
    d.add("SELECT WhCode, EndDealFlagWh FROM Gy_Warehouse ORDER BY WhCode", 2);
    return d.result();
}

bool carried(Connection& c)
{
    const double expected = double(documents) * linesPerDocument * (linesPerDocument + 1) / 2;
    return c.scalar("SELECT SUM(EndQuan) FROM Kf_NowQuan").toDouble() == expected;
}

bool run(const char* engine)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHOPEN"));
    Connection c = set.open();
    setUp(c);
    bench::settleOnServer(c, {"KF_StartMain", "Kf_StartSub", "Gy_Material", "Gy_Warehouse"});
    const int lines = documents * linesPerDocument;
    // A first run readies what the suite keeps between calls; what it wrote is what every
    // later run must write.
    reset(c);
    bool ok = finishStockInitialisation(c).positions == lines && carried(c);
    const QByteArray books = written(c);
    bool same = true;
    double s = 1e18, p = 1e18;
    for (int round = 0; round < 5 && ok; ++round)
        for (int k = 0; k < 2 && ok; ++k) {
            const bool isSuite = (k == 0) == (round % 2 == 0);
            int positions = 0;
            reset(c);
            if (isSuite)
                s = std::min(s, suite(c, positions));
            else
                p = std::min(p, plain(c, positions));
            ok = ok && positions == lines && carried(c);
            same = same && written(c) == books;
        }
    std::printf("engine: %s, the end of the initialisation with %d opening lines (best of 5)\n", engine, lines);
    std::printf("  suite %8.2f ms  plain %8.2f ms  suite ÷ plain %.2f  %s\n", s, p, s / p,
                ok && same ? "same books" : "WRONG");
    return ok && same;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return test::runOnEngines(app, run);
}
