// The warehouse's period end on a large account set. First the rebuild of current stock of one
// warehouse of 200,000 stock positions from 400,000 posting rows (two documents a position)
// through the suite's rebuild (rebuildCurrentStock) beside a plain program with statements of
// its own for the same work (PlainRebuild): one transaction, the warehouse row locked (FOR
// UPDATE on PostgreSQL) with the posting lock (PostgreSQL), the warehouse's stock deleted and
// written again from the postings, the corrections and the opening stock where the account set
// carried it in, one row a position whose sums are not nothing; the best of three rounds each,
// taking turns, the warehouse's stock compared after every run (WRONG when a run left other
// rows). Then the safe-stock alert over every warehouse on 100,000 materials with stock and
// issues, the alert list window after its dialog's OK
// timed from RefreshList, beside the fair bare list on the statement the list sends (the same
// rows made into texts in a plain model in a view of the same size), with a bare
// QSqlQueryModel's figures for comparison: first screen and full load; the same for the
// slow-moving goods window. On SQLite and, when the environment names the test server
// (QORV_TEST_ENGINE=postgresql with QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on PostgreSQL. Each
// line prints the suite's time divided by the bare's. The account set is restored from the
// template of the program folder (QORV_PROGRAM_DIR, else ../bin). Optional argument: the
// materials (100000; twice as many positions).
#include "bench/common/account_set.h"
#include "bench/common/bench_frame.h"
#include "bench/common/document_list_bench.h"
#include "bench/common/timing.h"
#include "bench/common/workers.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "libs/warehouse/analyses/stock_alerts.h"
#include "libs/warehouse/analyses/stock_analyses.h"
#include "database/procedures/template_procedures.h"
#include "database/procedures/warehouse_period.h"
#include "platform/db/connection.h"
#include "platform/db/retry.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

using namespace qorv;

namespace {

// The materials, from the command line's first argument (100,000); two positions each.
int materials = 100000;

// 200,000 positions of W1 (materials M0 ... M99999, two batches each), each posted by two
// documents; 100,000 materials with limits; issues of every tenth material in March.
void fill(Connection& c)
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', '原料库'), ('W2', '成品库')");
    c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
           "INSERT INTO Gy_Material (MNumber, MName, highstorage, safequan) "
           "SELECT 'M' || CAST(i AS VARCHAR(10)), '物料', 150, 20 FROM n",
           {materials});
    c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
           "INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
           "AssiUnitCode, Quan, AssiQuan) "
           "SELECT d, 'M' || CAST(i / 2 AS VARCHAR(10)), 'W1', '', 'B' || CAST(i % 2 AS VARCHAR(2)), '', '', '', "
           "CAST(i % 97 + 1 AS FLOAT), 0 FROM n CROSS JOIN (SELECT 1 AS d UNION ALL SELECT 2) docs",
           {2 * materials});
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, InOutFlag, KFChecker, kjYear, "
           "Period) VALUES (3, '1206', 'X1', ?, 'W1', 0, 'a', 2026, 3)",
           {QDate(2026, 3, 5)});
    c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 10 FROM n WHERE i + 10 < ?) "
           "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactIssueQuan) "
           "SELECT 3, i + 1, 'M' || CAST(i AS VARCHAR(10)), 50 FROM n",
           {materials});
    tx.commit();
    c.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, "
           "AssiQuan) SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, SUM(Quan), 0 "
           "FROM Kf_NowQuanMove GROUP BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode");
    if (c.isPostgres())
        for (const char* t : {"Gy_Material", "Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutMain", "Gy_InOutSub"})
            c.exec(QStringLiteral("ANALYZE %1").arg(QLatin1String(t)));
}

// A query prepared once on `db` and kept for the next run.
QSqlQuery& prepared(std::unique_ptr<QSqlQuery>& q, const QSqlDatabase& db, const QString& sql)
{
    if (!q) {
        q = std::make_unique<QSqlQuery>(db);
        q->setForwardOnly(true);
        if (!q->prepare(sql))
            throw bench::failure(*q);
    }
    return *q;
}

void execWith(QSqlQuery& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    bench::mustExec(q);
}

// The plain rebuild of one warehouse's current stock, in one write transaction: the warehouse's
// row locked and, on PostgreSQL, the posting lock every audit takes shared taken exclusive, so
// that no posting comes between; whether the account set carried its opening stock into
// current stock asked; the warehouse's stock deleted and written again in one statement from
// its postings, its corrections and (carried in) its opening stock's lines, a position whose
// sums come to nothing (within a millionth, the residue of sums that cancel out) left out.
class PlainRebuild
{
public:
    explicit PlainRebuild(Connection& c) : c_(c), db_(c.qtDatabase()) { }

    void run(const QString& warehouse)
    {
        const bool server = c_.isPostgres();
        bench::bareTransaction(c_, RetryPolicy {1, 0, 0}, [&] {
            QSqlQuery& lock = prepared(lock_, db_,
                                       QStringLiteral("SELECT WhCode FROM Gy_Warehouse WHERE WhCode = ?")
                                           + (server ? QStringLiteral(" FOR UPDATE") : QString()));
            execWith(lock, {warehouse});
            if (!lock.next())
                throw DbError(DbError::Other, QStringLiteral("no warehouse %1").arg(warehouse));
            lock.finish();
            if (server) {
                QSqlQuery& posting = prepared(posting_, db_,
                                              QStringLiteral("SELECT 1 FROM pg_advisory_xact_lock(hashtextextended("
                                                             "'stock posting ' || LOWER(?), 0))"));
                execWith(posting, {warehouse});
                posting.finish();
            }
            QSqlQuery& option =
                prepared(option_, db_,
                         QStringLiteral("SELECT COUNT(*) FROM Gy_AccInformation WHERE SystemCode = 'KF' "
                                        "AND ItemCode = 'KFStartIntoQuan' AND ItemValue = '1'"));
            execWith(option, {});
            const bool opening = option.next() && option.value(0).toInt() > 0;
            option.finish();
            QSqlQuery& drop = prepared(drop_, db_, QStringLiteral("DELETE FROM Kf_NowQuan WHERE WhCode = ?"));
            execWith(drop, {warehouse});
            const QString positions =
                QStringLiteral("MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode");
            QSqlQuery& write = prepared(
                opening ? withOpening_ : withoutOpening_, db_,
                QStringLiteral("INSERT INTO Kf_NowQuan (%1, EndQuan, AssiQuan) SELECT %1, SUM(q), SUM(a) FROM ("
                               "SELECT %1, Quan AS q, AssiQuan AS a FROM Kf_NowQuanMove WHERE WhCode = ? "
                               "UNION ALL SELECT %1, Quan, AssiQuan FROM Kf_NowQuanAdjust WHERE WhCode = ?%2) x "
                               "GROUP BY %1 HAVING ABS(SUM(q)) > 0.000001 OR ABS(SUM(a)) > 0.000001")
                    .arg(positions,
                         opening ? QStringLiteral(
                             " UNION ALL SELECT TRIM(l.MNumber), TRIM(o.WhCode), TRIM(COALESCE(l.MArea, '')), "
                             "TRIM(COALESCE(l.BatchNum, '')), TRIM(COALESCE(o.PrjCode, '')), "
                             "TRIM(COALESCE(l.gradecode, '')), TRIM(COALESCE(l.AssiMeterage, '')), "
                             "COALESCE(l.Quan, 0), COALESCE(l.AssiQuan, 0) FROM Kf_StartSub l "
                             "JOIN KF_StartMain o ON o.StartMainId = l.StartMainId WHERE TRIM(o.WhCode) = ?")
                                 : QString()));
            execWith(write,
                     opening ? QVariantList {warehouse, warehouse, warehouse} : QVariantList {warehouse, warehouse});
        });
    }

    // The prepared queries given back, before the connection closes.
    void clear()
    {
        for (auto* q : {&lock_, &posting_, &option_, &drop_, &withOpening_, &withoutOpening_})
            q->reset();
    }

private:
    Connection& c_;
    QSqlDatabase db_;
    std::unique_ptr<QSqlQuery> lock_, posting_, option_, drop_, withOpening_, withoutOpening_;
};

// Every position of the warehouse's current stock, as one digest.
QByteArray stockOf(Connection& c, const QString& warehouse)
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    c.eachRow(QStringLiteral("SELECT MNumber, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, AssiQuan "
                             "FROM Kf_NowQuan WHERE WhCode = ? ORDER BY MNumber, MArea, BatchNum, PrjCode, GradeCode, "
                             "AssiUnitCode"),
              {warehouse}, [&](const Row& r) {
                  for (int i = 0; i < r.columnCount(); ++i)
                      digest.addData(r.value(i).toString().toUtf8() + '\x1f');
                  digest.addData("\n");
              });
    return digest.result();
}

const QDate kLoginDate(2026, 5, 20);

std::unique_ptr<bench::BenchFrame> alertFrame(std::shared_ptr<Connection> conn)
{
    return std::make_unique<bench::BenchFrame>(Library::Stockvale, std::move(conn), kLoginDate, QStringLiteral("001"));
}

bench::OpenedList<stockvale::KF_AlertSafe, stockvale::KF_AlertSafeQuery> openAlert(LibraryFrame& frame,
                                                                                   bool windowLoads)
{
    return bench::openDocumentList<stockvale::KF_AlertSafe, stockvale::KF_AlertSafeQuery>(
        frame, [](stockvale::KF_AlertSafeQuery&) {}, windowLoads);
}

// The slow-moving goods window on March.
bench::OpenedList<stockvale::KF_AlertDzjy, stockvale::KF_AlertDzjyQuery> openSlowMovers(LibraryFrame& frame,
                                                                                        bool windowLoads)
{
    return bench::openDocumentList<stockvale::KF_AlertDzjy, stockvale::KF_AlertDzjyQuery>(
        frame,
        [](stockvale::KF_AlertDzjyQuery& d) {
            d.setText(0, QStringLiteral("2026-03-01"));
            d.setText(1, QStringLiteral("2026-03-31"));
        },
        windowLoads);
}

void run(const char* engine)
{
    registerTemplateProcedures();
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHMONTH"));
    auto shared = set.openShared();
    Connection& c = *shared;
    fill(c);

    const QString w1 = QStringLiteral("W1");
    // A rebuild leaves what it found: every run, of either side, must leave the stock the
    // suite's first rebuild (its warm-up) left.
    rebuildCurrentStock(c, w1);
    const QByteArray before = stockOf(c, w1);
    bool sameStock = true;
    PlainRebuild plain(c);
    // Each run on a table cleaned of the rows the run before it left dead (PostgreSQL), so that
    // neither inherits the other's bloat; the stock the run before left compared first.
    const auto clean = [&] {
        sameStock = sameStock && stockOf(c, w1) == before;
        if (c.isPostgres())
            c.exec("VACUUM Kf_NowQuan");
    };
    const auto [suite, bare] =
        bench::bestOfThreeInTurns([&] { rebuildCurrentStock(c, w1); }, [&] { plain.run(w1); }, clean);
    sameStock = sameStock && stockOf(c, w1) == before;
    plain.clear();
    const int rows = c.scalar("SELECT COUNT(*) FROM Kf_NowQuan").toInt();
    std::printf("%-10s rebuild of %d positions: suite %8.1f ms, plain rebuild %8.1f ms, ratio %.2f  %s\n", engine, rows,
                suite, bare, suite / bare, sameStock ? "checked" : "WRONG (the stock differs)");

    const std::unique_ptr<bench::BenchFrame> frame = alertFrame(shared);
    auto alert = openAlert(*frame, false);
    std::printf("%-10s safe-stock alert over every warehouse, %d materials:\n", engine, materials);
    bench::compareWithBareList(c, *alert.list, 5, "   (goal <= 1.00x)");
    // The slow-moving goods window on March: its own judgement read with the window's conditions.
    auto slow = openSlowMovers(*frame, false);
    std::printf("%-10s slow-moving goods analysis, %d materials:\n", engine, materials);
    bench::compareWithBareList(c, *slow.list, 5, "   (goal <= 1.00x)");
}

}   // namespace

int main(int argc, char** argv)
{
    test::defaultPlatform();
    QApplication app(argc, argv);
    test::defaultProgramDir(app);
    // A side of a window's resident-set measure (QORV_BENCH_ONLY=resident), by the window's grid code.
    if (bench::isResidentSide())
        return bench::runResidentSide(alertFrame, [](LibraryFrame& frame) -> std::unique_ptr<DocumentListWindow> {
            if (bench::residentWindow().compare(QLatin1String("KF_AlertDzjy"), Qt::CaseInsensitive) == 0)
                return openSlowMovers(frame, true).list;
            return openAlert(frame, true).list;
        });
    materials = std::max(10, std::atoi(argc > 1 ? argv[1] : "100000"));
    // QORV_BENCH_SERVER_ONLY set (with the server named) skips SQLite.
    if (!test::postgresAskedFor() || !qEnvironmentVariableIsSet("QORV_BENCH_SERVER_ONLY"))
        run("sqlite");
    if (test::postgresAskedFor())
        run("postgresql");
    return 0;
}
