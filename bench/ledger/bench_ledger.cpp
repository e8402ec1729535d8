// The finance library's lists over an account set of 10,000 audited work orders (two receipts
// on two of every three, a material issue on every fourth, profit rows on every fifth) and
// 2,000 paid purchase receipts: the work-order receipt statement, the business summary, the
// supplier summary and the profit analysis, each its window's load after the dialog's OK (the
// date boxes emptied, so every row is asked for), beside the fair bare of the statements a load
// of it sent, recorded (bench/common/recorded_list.h): any lookups before the list's statement
// replayed, then the list's own statement, as the engine got it and with the values the data
// layer bound, read by a forward-only query whose cells' texts are made as they are read, in a
// QTableView of the same size; a bare QSqlQueryModel's figures follow for comparison. The
// profit analysis (the view yw_v_cbfx) takes three times the rounds, and prints as an extra line,
// not a baseline, a plainer query written by hand that joins the tables directly (no view, fewer
// COALESCE and TRIM terms), read the same way. Figures only; nothing asserted.
//
// SQLite in a temporary folder, then PostgreSQL when the environment names the test server.
// Optional arguments: work orders (10000), runs of each (5; the best run counts).

#include "bench/common/account_set.h"
#include "bench/common/bench_frame.h"
#include "bench/common/timing.h"
#include "bench/common/bulk_insert.h"
#include "bench/common/document_list_bench.h"
#include "bench/common/recorded_list.h"
#include "bench/common/window_bench.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "libs/finance/commission/commission.h"
#include "libs/finance/statements/statements.h"
#include "platform/db/connection.h"
#include "platform/db/statistics.h"
#include "platform/db/transaction.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <optional>

using namespace qorv;

namespace {

using bench::BulkInsert;

QString no(int i) { return QStringLiteral("GD%1").arg(i, 8, 10, QLatin1Char('0')); }

void fill(Connection& c, int orders)
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_Material (MNumber, MName) VALUES ('M1', ?)", {QStringLiteral("铜版纸")});
    bench::addPaperSuppliers(c, 40);
    {
        BulkInsert w(c,
                     QStringLiteral("INSERT INTO YW_printGD (scdh, kdrq, khmc, yjmc, yjsl, yjdw, jhrq, yszj, sjf, "
                                    "ysf, jbr, Checker, ifJZ, jzje, ifCY, ifBY)"),
                     16);
        for (int i = 1; i <= orders; ++i) {
            const QDate day = QDate(2031, 1, 1).addDays(i % 180);
            const double receivable = 500 + i % 300;
            w.add({no(i), QDateTime(day, QTime(0, 0)), QStringLiteral("客户%1").arg(i % 400),
                   QStringLiteral("画册%1").arg(i), 100 + i % 50, QStringLiteral("本"),
                   QDateTime(day.addDays(10), QTime(0, 0)), receivable, 100, receivable - 100,
                   QStringLiteral("业务员%1").arg(i % 20), QStringLiteral("审核人"), i % 7 == 0 ? 1 : 0,
                   i % 7 == 0 ? 50.0 : 0.0, i % 11 == 0 ? 1 : 0, i % 13 == 0 ? 1 : 0});
        }
    }
    {
        BulkInsert r(c,
                     QStringLiteral("INSERT INTO YW_receiveMeony (receiveID, gdh, zje, Dmoney, Fdate, Sman, skbz, "
                                    "hkzq, tcbl, tc)"),
                     10);
        int serial = 0;
        for (int i = 1; i <= orders; ++i) {
            if (i % 3 == 0)
                continue;
            for (int k = 0; k < 2; ++k)
                r.add({QStringLiteral("SK203107%1").arg(++serial, 6, 10, QLatin1Char('0')), no(i), 500.0, 100.0 + k,
                       QDate(2031, 7, 1).addDays(i % 30).toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("出纳"),
                       QStringLiteral("scd"), 12, 0.03, 3.0});
        }
    }
    {
        BulkInsert h(c,
                     QStringLiteral("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, IssueNum, "
                                    "KFChecker, SupplierCode, RedBlueFlag, allMoney, jieqing, bfjq, ifJZ)"),
                     12);
        for (int i = 4; i <= orders; i += 4)
            h.add({i, QStringLiteral("1204"), QStringLiteral("CK%1").arg(i), QDateTime(QDate(2031, 6, 1), QTime(0, 0)),
                   no(i), QStringLiteral("库管.审核人"), QVariant(), 0, 0.0, 0.0, 0.0, 0});
        for (int i = 1; i <= 2000; ++i)
            h.add({orders + i, QStringLiteral("1201"), QStringLiteral("RK%1").arg(i),
                   QDateTime(QDate(2031, 6, 1).addDays(i % 60), QTime(0, 0)), QVariant(), QStringLiteral("库管.审核人"),
                   QStringLiteral("S%1").arg(i % 40, 3, 10, QLatin1Char('0')), i % 25 == 0 ? 1 : 0, 1000.0,
                   i % 2 ? 1000.0 : 400.0, i % 2 ? 0.0 : 600.0, i % 5 == 0 ? 1 : 0});
    }
    {
        BulkInsert s(c, QStringLiteral("INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, IssueMoney)"), 4);
        for (int i = 4; i <= orders; i += 4)
            s.add({i, i, QStringLiteral("M1"), 120.0});
    }
    {
        BulkInsert p(c, QStringLiteral("INSERT INTO yw_lrtjHZ (scdh, wxcb, rgcb)"), 3);
        for (int i = 5; i <= orders; i += 5)
            p.add({no(i), 40.0, 6.0});
    }
    tx.commit();
    refreshStatistics(c,
                      {QStringLiteral("YW_printGD"), QStringLiteral("YW_receiveMeony"), QStringLiteral("Gy_InOutMain"),
                       QStringLiteral("Gy_InOutSub"), QStringLiteral("yw_lrtjHZ")});
}

// A list's load beside the fair bare of the statements a load of it sent (recorded): the list's
// statement read into texts in a plain model; `rounds` taking turns, the best of each.
template <class List, class Query>
void benchList(LibraryFrame& frame, Connection& conn, const char* title, int rounds, const QString& extra = {})
{
    auto o = bench::openDocumentList<List, Query>(frame, [](Query& q) {
        q.setText(0, QString());
        q.setText(1, QString());
    });
    const std::optional<bench::RecordedListLoad> load = bench::besideItsRecordedLoad(conn, *o.list, rounds);
    if (!load) {
        std::printf(" %s: its load sent no statement, no fair bare\n", title);
        return;
    }
    std::printf(" %s (the bare: its %d recorded statement%s)\n", title, int(load->sent.size()),
                load->sent.size() == 1 ? "" : "s");
    bench::printBesideBare(load->figures, "", "   (goal <= 1.30x)");
    std::printf("  rows: bare %d, list %d (best of %d runs)\n", load->figures.bare.rows, load->figures.list.rows,
                rounds);
    // QORV_BENCH_PLAN set prints the list's statement and the extra one with the engine's plans.
    if (qEnvironmentVariableIsSet("QORV_BENCH_PLAN")) {
        bench::printPlan(conn, load->sent.last().text);
        if (!extra.isEmpty())
            bench::printPlan(conn, extra);
    }
    if (extra.isEmpty())
        return;
    // Not a baseline: a plainer query written by hand, what of the list's time its view costs.
    const QSize size = o.list->CxbbGrid.viewport()->size();
    bench::Figures plain;
    bench::fairBareList(conn, extra, size);
    for (int i = 0; i < rounds; ++i)
        plain.keepBest(bench::fairBareList(conn, extra, size));
    std::printf("  extra, not a baseline: the profit rows joined from the tables by hand (no view), read as the fair "
                "bare reads: first screen %.1f ms, full load %.1f ms, %d rows; the list's full load %.2fx of it\n",
                plain.firstPaint, plain.allRows, plain.rows, load->figures.list.allRows / plain.allRows);
}

// Not a baseline (the list reads the view yw_v_cbfx): the profit rows joined from the tables
// themselves, the figures the list shows written out: costs, total cost, profit on what was
// received, received, still owed, profit on what is owed, the discount, and the reprint flags
// the list colours its rows by.
const QString kPlainProfit = QStringLiteral(
    "SELECT g.scdh, g.yjmc, g.khmc, g.sjf, g.bf, g.ysf, g.clf, g.jgf, g.yssf, g.qtfy, g.yszj, i.clcb, p.wxcb, p.rgcb, "
    "COALESCE(i.clcb, 0) + COALESCE(p.wxcb, 0) + COALESCE(p.rgcb, 0) AS zcb, "
    "COALESCE(r.received, 0) - (COALESCE(i.clcb, 0) + COALESCE(p.wxcb, 0) + COALESCE(p.rgcb, 0)) AS lrsk, "
    "COALESCE(r.received, 0) AS jieqing, "
    "CASE WHEN g.ifJZ = 0 THEN g.yszj - COALESCE(r.received, 0) END AS wsk, "
    "g.yszj - (COALESCE(i.clcb, 0) + COALESCE(p.wxcb, 0) + COALESCE(p.rgcb, 0)) AS lrys, "
    "g.jbr, CASE WHEN g.ifJZ <> 0 THEN g.jzje END AS yhje, g.ifCY, g.ifBY "
    "FROM YW_printGD g "
    "LEFT JOIN (SELECT gdh, SUM(Dmoney) AS received FROM YW_receiveMeony WHERE skbz = 'scd' GROUP BY gdh) r "
    "ON r.gdh = g.scdh "
    "LEFT JOIN (SELECT h.IssueNum, SUM(s.IssueMoney) AS clcb FROM Gy_InOutMain h JOIN Gy_InOutSub s "
    "ON s.InOutMainID = h.InOutMainID WHERE h.BillCode = '1204' AND h.KFChecker <> '' GROUP BY h.IssueNum) i "
    "ON i.IssueNum = g.scdh "
    "LEFT JOIN (SELECT scdh, SUM(wxcb) AS wxcb, SUM(rgcb) AS rgcb FROM yw_lrtjHZ GROUP BY scdh) p ON p.scdh = g.scdh "
    "WHERE g.Checker <> '' ORDER BY g.scdh LIMIT 10000");

void run(const char* engine, int orders, int runs)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHLEDGER"));
    auto conn = set.openShared();
    bench::timedFill(engine, QStringLiteral("%1 work orders").arg(orders), [&] { fill(*conn, orders); });
    bench::BenchFrame frame(Library::Ledgervale, conn, QDate(2031, 7, 3));
    benchList<ledgervale::frmGDskSelect, ledgervale::frmGDskCXTJ>(frame, *conn, "receipt statement", runs);
    benchList<ledgervale::frmGDskhzSelect, ledgervale::frmGDskhzCXTJ>(frame, *conn, "business summary", runs);
    benchList<ledgervale::frmGYSskhzSelect, ledgervale::frmGYSskhzCXTJ>(frame, *conn, "supplier summary", runs);
    // A load of some 50 ms on a busy machine: three times the rounds, taking turns, so that the
    // best of each is one the machine left alone.
    benchList<ledgervale::frmLRFXB, ledgervale::frmLRFXBCXTJ>(frame, *conn, "profit analysis", 3 * runs, kPlainProfit);
}

}   // namespace

int main(int argc, char** argv)
{
    bench::WindowBenchApplication app(argc, argv);
    return bench::runCounted(app, argc, argv, {"ledger benchmark", "work orders", 10000, 5}, run);
}
