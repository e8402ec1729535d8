// The finance library's lists over an account set of 10,000 audited work orders (two receipts
// on two of every three, a material issue on every fourth, profit rows on every fifth) and
// 2,000 paid purchase receipts: the work-order receipt statement, the business summary, the
// supplier summary and the profit analysis, each its window's load after the dialog's OK (the
// date boxes emptied, so every row is asked for), beside a plain program reading the same rows
// with a statement of its own from the tables themselves (no view of the suite's, no statement
// of its data layer), read by a forward-only query whose cells' texts are made as they are read
// into the list's grid columns, in a QTableView of the same size; a bare QSqlQueryModel's
// figures on the plain statement follow for comparison. After every round the texts of every
// row's cells are compared with the list's ("same", or WRONG with the first difference). The
// profit analysis takes three times the rounds. Figures only; nothing asserted.
//
// SQLite in a temporary folder, then PostgreSQL when the environment names the test server.
// Optional arguments: work orders (10000), runs of each (5; the best run counts).

#include "bench/common/account_set.h"
#include "bench/common/bench_frame.h"
#include "bench/common/timing.h"
#include "bench/common/bulk_insert.h"
#include "bench/common/document_list_bench.h"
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

// The plain programs' statements: each its list's rows from the tables themselves, in the same
// order up to the list's cap of 10,000, the columns named as the list's fields.

// The receipts against work orders with their work order's customer, product and amount.
QString plainReceipts(bool invoicedOnly)
{
    return QStringLiteral("SELECT m.gdh AS scdh, m.Fdate, g.khmc, g.yjmc, g.yjsl, g.yjdw, g.yszj, m.Dmoney, m.Sman "
                          "FROM YW_receiveMeony m LEFT JOIN YW_printGD g ON g.scdh = m.gdh WHERE m.skbz = 'scd'%1 "
                          "ORDER BY m.gdh, m.ID LIMIT 10000")
        .arg(invoicedOnly ? QStringLiteral(" AND g.ifkp = '是'") : QString());
}

// Per customer, over the audited work orders: receivable, received, still owed, written off by
// discount.
QString plainBusinessSummary(bool invoicedOnly)
{
    return QStringLiteral(
               "SELECT ROW_NUMBER() OVER (ORDER BY g.khmc) AS xh, g.khmc, SUM(COALESCE(g.yszj, 0)) AS ysk, "
               "SUM(COALESCE(r.received, 0)) AS yjsk, "
               "SUM(COALESCE(g.yszj, 0) - COALESCE(r.received, 0) - CASE WHEN g.ifJZ <> 0 THEN COALESCE(g.jzje, 0) "
               "ELSE 0 END) AS wsk, SUM(CASE WHEN g.ifJZ <> 0 THEN COALESCE(g.jzje, 0) ELSE 0 END) AS jzje "
               "FROM YW_printGD g LEFT JOIN (SELECT gdh, SUM(COALESCE(Dmoney, 0)) AS received FROM YW_receiveMeony "
               "WHERE skbz = 'scd' GROUP BY gdh) r ON r.gdh = g.scdh WHERE TRIM(g.Checker) <> ''%1 "
               "GROUP BY g.khmc ORDER BY g.khmc LIMIT 10000")
        .arg(invoicedOnly ? QStringLiteral(" AND g.ifkp = '是'") : QString());
}

// Per supplier, over the audited purchase receipts (a red one negative): due, paid, the rest of
// an open receipt, the rest left of a settled one.
const QString kPlainSupplierSummary = QStringLiteral(
    "SELECT ROW_NUMBER() OVER (ORDER BY sp.suppliername) AS xh, sp.suppliername AS khmc, "
    "SUM(x.sign * COALESCE(x.allMoney, 0)) AS ysk, SUM(x.sign * COALESCE(x.jieqing, 0)) AS yjsk, "
    "SUM(CASE WHEN x.ifJZ = 0 THEN x.sign * (COALESCE(x.allMoney, 0) - COALESCE(x.jieqing, 0)) ELSE 0 END) AS wsk, "
    "SUM(CASE WHEN x.ifJZ <> 0 THEN x.sign * (COALESCE(x.allMoney, 0) - COALESCE(x.jieqing, 0)) ELSE 0 END) AS jzje "
    "FROM (SELECT SupplierCode, allMoney, jieqing, COALESCE(ifJZ, 0) AS ifJZ, "
    "CASE COALESCE(RedBlueFlag, 0) WHEN 0 THEN 1 WHEN 1 THEN -1 ELSE 0 END AS sign "
    "FROM Gy_InOutMain WHERE BillCode = '1201' AND KFChecker <> '') x "
    "LEFT JOIN Gy_Supplier sp ON sp.suppliercode = x.SupplierCode "
    "GROUP BY sp.suppliername ORDER BY sp.suppliername LIMIT 10000");

// Per audited work order its charges, costs (material issued to it, outsourcing and labour from
// its profit rows) and what follows from them: total cost, profit on what was received,
// received, still owed, profit on what is owed, the discount, and the reprint flags the list
// colours its rows by.
QString plainProfit(bool invoicedOnly)
{
    return QStringLiteral(
               "SELECT g.scdh, g.yjmc, g.khmc, g.sjf, g.bf, g.ysf, g.clf, g.jgf, g.yssf, g.qtfy, "
               "COALESCE(g.yszj, 0) AS yszj, COALESCE(i.clcb, 0) AS clcb, COALESCE(p.wxcb, 0) AS wxcb, "
               "COALESCE(p.rgcb, 0) AS rgcb, "
               "COALESCE(i.clcb, 0) + COALESCE(p.wxcb, 0) + COALESCE(p.rgcb, 0) AS zcb, "
               "COALESCE(r.received, 0) - (COALESCE(i.clcb, 0) + COALESCE(p.wxcb, 0) + COALESCE(p.rgcb, 0)) AS lrsk, "
               "COALESCE(r.received, 0) AS jieqing, "
               "CASE WHEN g.ifJZ = 0 THEN COALESCE(g.yszj, 0) - COALESCE(r.received, 0) END AS wsk, "
               "COALESCE(g.yszj, 0) - (COALESCE(i.clcb, 0) + COALESCE(p.wxcb, 0) + COALESCE(p.rgcb, 0)) AS lrys, "
               "g.jbr, CASE WHEN COALESCE(g.ifJZ, 1) <> 0 THEN COALESCE(g.jzje, 0) END AS yhje, g.ifCY, g.ifBY "
               "FROM YW_printGD g "
               "LEFT JOIN (SELECT gdh, SUM(COALESCE(Dmoney, 0)) AS received FROM YW_receiveMeony WHERE skbz = 'scd' "
               "GROUP BY gdh) r ON r.gdh = g.scdh "
               "LEFT JOIN (SELECT h.IssueNum, SUM(COALESCE(s.IssueMoney, 0)) AS clcb FROM Gy_InOutMain h "
               "JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID WHERE h.BillCode = '1204' "
               "AND TRIM(h.KFChecker) <> '' GROUP BY h.IssueNum) i ON i.IssueNum = g.scdh "
               "LEFT JOIN (SELECT scdh, SUM(COALESCE(wxcb, 0)) AS wxcb, SUM(COALESCE(rgcb, 0)) AS rgcb FROM yw_lrtjHZ "
               "GROUP BY scdh) p ON p.scdh = g.scdh "
               "WHERE TRIM(g.Checker) <> ''%1 ORDER BY g.scdh LIMIT 10000")
        .arg(invoicedOnly ? QStringLiteral(" AND g.ifkp = '是'") : QString());
}

// A list's load beside the plain program's statement `plain`, `rounds` taking turns, the best
// of each; the texts of every row compared after each round.
template <class List, class Query>
void benchList(LibraryFrame& frame, Connection& conn, const char* title, int rounds, const QString& plain)
{
    auto o = bench::openDocumentList<List, Query>(frame, [](Query& q) {
        q.setText(0, QString());
        q.setText(1, QString());
    });
    const bench::PlainListLoad load = bench::besidePlainList(conn, *o.list, plain, {}, rounds);
    std::printf(" %s (the bare: a plain statement of its own)\n", title);
    bench::printBesideBare(load.figures, "", "   (goal <= 1.30x)");
    std::printf("  rows: plain %d, list %d (best of %d runs); %d cells a row compared: %s\n", load.figures.bare.rows,
                load.figures.list.rows, rounds, load.cells,
                load.difference.isEmpty() ? "same" : qPrintable(QStringLiteral("WRONG, ") + load.difference));
    // QORV_BENCH_PLAN set prints the list's statement and the plain one with the engine's plans.
    if (qEnvironmentVariableIsSet("QORV_BENCH_PLAN")) {
        QVariantList params;
        bench::printPlan(conn, o.list->listStatement(params));
        bench::printPlan(conn, plain);
    }
}

void run(const char* engine, int orders, int runs)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHLEDGER"));
    auto conn = set.openShared();
    bench::timedFill(engine, QStringLiteral("%1 work orders").arg(orders), [&] { fill(*conn, orders); });
    bench::BenchFrame frame(Library::Ledgervale, conn, QDate(2031, 7, 3));
    const bool invoicedOnly = frame.login().InvoicedOrdersOnly != 0;
    benchList<ledgervale::frmGDskSelect, ledgervale::frmGDskCXTJ>(frame, *conn, "receipt statement", runs,
                                                                  plainReceipts(invoicedOnly));
    benchList<ledgervale::frmGDskhzSelect, ledgervale::frmGDskhzCXTJ>(frame, *conn, "business summary", runs,
                                                                      plainBusinessSummary(invoicedOnly));
    benchList<ledgervale::frmGYSskhzSelect, ledgervale::frmGYSskhzCXTJ>(frame, *conn, "supplier summary", runs,
                                                                        kPlainSupplierSummary);
    // A load of some 50 ms on a busy machine: three times the rounds, taking turns, so that the
    // best of each is one the machine left alone.
    benchList<ledgervale::frmLRFXB, ledgervale::frmLRFXBCXTJ>(frame, *conn, "profit analysis", 3 * runs,
                                                              plainProfit(invoicedOnly));
}

}   // namespace

int main(int argc, char** argv)
{
    bench::WindowBenchApplication app(argc, argv);
    return bench::runCounted(app, argc, argv, {"ledger benchmark", "work orders", 10000, 5}, run);
}
