// The purchase receipt list on an account set of 50,000 purchase receipts (three or four lines
// each, a tenth of them in a warehouse the operator may not see): the list window with its
// condition dialog's OK (the date boxes emptied, so every receipt of the operator's warehouses
// is asked for), then its load timed from RefreshList; beside it the fair bare in a QTableView
// of the same size on the statement the list sends (the same text, value and row cap: a
// forward-only query whose cells' texts are made as they are read, fairBareList), and the
// figures of a bare QSqlQueryModel (first paint after setQuery, full load by fetchMore).
// QORV_BENCH_PLAN set prints the statement and the engine's plan of it first (on PostgreSQL the
// plan as run, with the time of its first row and of its last).

#include "bench/common/account_set.h"
#include "bench/common/bench_frame.h"
#include "bench/common/timing.h"
#include "bench/list/receipt_list.h"

#include "bench/common/bulk_insert.h"
#include "bench/common/document_list_bench.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/list/list_loader.h"
#include "libs/warehouse/lists/stock_lists.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/statistics.h"
#include "platform/db/transaction.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace qorv::bench {

namespace {

constexpr int kWarehouses = 5;   // W1..W4 the operator's, W5 another storekeeper's
constexpr int kMaterials = 2000;
const QString kOperator = QStringLiteral("101");

// Every 25th receipt is a red one.
bool isRed(int receipt) { return receipt % 25 == 0; }

int fill(Connection& c, int receipts)
{
    // The storekeeper whose list it is (not the template's first operator).
    test::Installation::addRole(c, QStringLiteral("31"), QStringLiteral("仓管"));
    test::Installation::addOperator(c, kOperator, QStringLiteral("张三"), QStringLiteral("pw"), QStringLiteral("31"));
    Transaction tx(c);
    for (int w = 1; w <= kWarehouses; ++w) {
        const QString code = QStringLiteral("W%1").arg(w);
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES (?, ?)", {code, QStringLiteral("原料仓%1").arg(w)});
        if (w < kWarehouses)
            c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES (?, ?)", {kOperator, code});
    }
    bench::addPaperSuppliers(c, 50);
    {
        BulkInsert m(c,
                     QStringLiteral("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, invsortcode, "
                                    "planprice)"),
                     6);
        for (int i = 0; i < kMaterials; ++i)
            m.add({QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("铜版纸%1").arg(i),
                   QStringLiteral("%1g 787×1092").arg(80 + i % 8 * 25), QStringLiteral("令"),
                   QStringLiteral("01%1").arg(i % 9), 1.5 + i % 40});
        m.flush();
    }
    {
        BulkInsert h(c,
                     QStringLiteral("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, "
                                    "InOutFlag, RedBlueFlag, SupplierCode, Maker, KFChecker, kjYear, Period)"),
                     12);
        for (int i = 1; i <= receipts; ++i) {
            const QDate day = QDate(2026, 1, 1).addDays(i % 140);
            h.add({i, QStringLiteral("1201"), QStringLiteral("RK%1").arg(i, 8, 10, QLatin1Char('0')), day,
                   QStringLiteral("W%1").arg(i % 10 == 0 ? kWarehouses : 1 + i % (kWarehouses - 1)), 1,
                   isRed(i) ? 1 : 0, QStringLiteral("S%1").arg(i % 50, 3, 10, QLatin1Char('0')),
                   QStringLiteral("仓管.张三"), i % 3 == 0 ? QStringLiteral("主管.李四") : QString(), 2026,
                   day.month()});
        }
        h.flush();
    }
    tx.commit();
    // The lines in a transaction of their own, after the statistics of what they refer to: on
    // PostgreSQL the session's foreign-key checks are planned at the first line, and planned on
    // tables that look empty they read the whole header table for every line.
    refreshStatistics(c,
                      {QStringLiteral("Gy_InOutMain"), QStringLiteral("Gy_Material"), QStringLiteral("Gy_Warehouse"),
                       QStringLiteral("Gy_Whlimit"), QStringLiteral("Gy_Supplier")});
    int lines = 0;
    Transaction lineTx(c);
    {
        BulkInsert s(c,
                     QStringLiteral("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, QuanReceipt, "
                                    "FactReceiptQuan, Price, EMoney, BatchNum)"),
                     8);
        for (int i = 1; i <= receipts; ++i) {
            const int n = 3 + i % 2;
            for (int l = 1; l <= n; ++l) {
                const double q = (isRed(i) ? -1 : 1) * (10 + (i * 7 + l) % 90);
                const double price = 2.5 + (i + l) % 13;
                s.add({i, l, QStringLiteral("M%1").arg((i * 3 + l) % kMaterials, 5, 10, QLatin1Char('0')), q, q, price,
                       q * price, QStringLiteral("B%1").arg(i % 17)});
            }
            lines += n;
        }
        s.flush();
    }
    lineTx.commit();
    refreshStatistics(c, {QStringLiteral("Gy_InOutSub")});
    return lines;
}

const QDate kLoginDate(2026, 5, 20);

std::unique_ptr<BenchFrame> receiptFrame(std::shared_ptr<Connection> conn)
{
    return std::make_unique<BenchFrame>(Library::Stockvale, std::move(conn), kLoginDate, kOperator);
}

// The dialog's OK on emptied date boxes: every receipt of the operator's warehouses.
OpenedList<stockvale::KF_FrmStockInList, stockvale::KF_FrmStockInQuery> openReceiptList(LibraryFrame& frame,
                                                                                        bool windowLoads)
{
    return openDocumentList<stockvale::KF_FrmStockInList, stockvale::KF_FrmStockInQuery>(
        frame,
        [](stockvale::KF_FrmStockInQuery& q) {
            q.setText(0, QString());
            q.setText(1, QString());
        },
        windowLoads);
}

void run(const char* engine, int receipts, int runs)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHRECEIPTS"));
    auto conn = set.openShared();
    int lines = 0;
    const double filling = bench::timed([&] { lines = fill(*conn, receipts); });
    std::printf("engine: %s, %d purchase receipts (%d lines) written in %.1f s\n", engine, receipts, lines,
                filling / 1000.0);
    const std::unique_ptr<BenchFrame> frame = receiptFrame(conn);
    auto o = openReceiptList(*frame, false);
    QVariantList params;
    const QString sql = o.list->listStatement(params);
    if (qEnvironmentVariableIsSet("QORV_BENCH_PLAN")) {
        // The plan of the statement, with the bench's own operator code written into it (EXPLAIN
        // takes no bound values on PostgreSQL).
        QString text = sql;
        text.replace(QLatin1Char('?'), QLatin1Char('\'') + kOperator + QLatin1Char('\''));
        printPlan(*conn, text);
    }
    compareWithBareList(*conn, *o.list, runs, "   (goal <= 1.00x)", "   (goal <= 1.50x)");
}

}   // namespace

void receiptListBench(const char* engine, int receipts, int runs) { run(engine, receipts, runs); }

int receiptListResidentSide()
{
    return runResidentSide(receiptFrame, [](LibraryFrame& frame) -> std::unique_ptr<DocumentListWindow> {
        return openReceiptList(frame, true).list;
    });
}

}   // namespace qorv::bench
