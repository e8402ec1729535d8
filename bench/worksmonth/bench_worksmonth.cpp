// A month of a works at two sizes ten times apart, and what the books are asked most at its end.
// The first size: 300 work orders of 30 customers with their money receipts, 2,000 stock documents
// of 5-20 lines (purchase receipts, other receipts, material issues to the work orders, product
// receipts) posted in May and June, 200 deliveries (sales issues of 5-20 lines) and 100 purchase
// invoices of 1-3 lines, each line matching one purchase receipt line; 200 materials; 30 suppliers
// with ten purchase receipts of April each (heads alone, what they came to and what was paid on
// them, a payment on each one paid anything). The second size is ten times each (customers,
// suppliers and materials too, so that one customer's, one supplier's and one material's rows stay
// as many). At each size, on SQLite and, when the environment names the test server
// (QORV_TEST_ENGINE=postgresql with QORV_TEST_PG_HOST/PORT/ USER/PASSWORD), on PostgreSQL, five
// rounds of the suite and a fair bare taking turns, the medians printed with their ratio (the
// ledger and the statement, well under a millisecond, run over in each round, a hundred times and
// twenty). The ledger's and the statement's bares are plain programs (bench/common/plain_books.h):
// statements of their own on the same tables, prepared once, reading the same rows; each prints its
// figures beside the suite's. The month close's bare is a plain close of statements of its own
// (PlainClose): the same locks, checks, flags and ledger rows in one transaction, the books
// compared after every close. The settlement's bare is the plain settlement
// (bench/common/plain_settlement.h): statements of its own, the same rows written under the same
// locks in one transaction, its books compared with those of the suite's run after every run. The
// parts:
//   - the stock ledger of one material in June (stockLedger) beside the plain ledger, which reads
//     what each of the ledger's lines shows (its period, in/out class, operation, assistant
//     quantities), the moves compared line by line ("same moves" or WRONG); and the ledger's
//     statement on a plain prepared query (a figure alone; QORV_BENCH_PLAN set prints the plans);
//   - one customer's statement (the business summary's for the customer, as its dialog asks for it)
//     beside a plain statement of its own reading the customer's work orders and their receipts
//     alone, with each side's rounds and their spread, the row and its four sums compared ("same"
//     or WRONG); and the view of every work order's money narrowed to the customer (a figure
//     alone: what the statement read before it added up the customer's receipts alone), and the
//     suite's statement on a plain prepared query (a figure alone: its cost without the suite's
//     connection layer; QORV_BENCH_PLAN set prints both statements' plans);
//   - one supplier's statement (the supplier summary's for the supplier, as its dialog asks for
//     it) beside a plain statement of its own reading the supplier's audited purchase receipts,
//     the row and its four sums compared (supplierStatement());
//   - the work-order receipt statement of one customer and of one work order, the supplier
//     payment statement of one supplier and the commission list of one customer (each list's
//     statement under its dialog's "contains" box, from the list's party source where the box
//     names its party) beside a plain statement of its own reading the party's rows by their
//     indexes, the rows compared (partyList()), and the list's statement on a plain prepared
//     query (a figure alone), and on SQLite the text index's match of the box's text alone (a
//     figure alone); the books' rows all in their text indexes at either size;
//   - one customer's profit analysis (the list's statement under the dialog's customer term)
//     beside a plain statement of its own under the same term (profit(); QORV_BENCH_PLAN set
//     prints both statements' plans);
//   - the automatic settlement run (runAutoSettlement) beside the plain settlement; after each
//     run every settlement is removed and the settlement's counters (its bill type's ids, its
//     numbers' counter row) put back, so that every run finds the same books and draws the same
//     ids and numbers, and the books each run left are compared with the suite's first run's
//     ("same books" or WRONG);
//   - the month-end close of June (closeMonth over both warehouses: locks, checks, flags, each
//     warehouse's ledger rows written again under its savepoints) beside the plain close,
//     reopened (reopenMonth) after each;
//   - the monthly report's figures (stockBalance, June per material and grade) beside the plain
//     report.
// Then, at the larger size, on PostgreSQL, the settlement run after twenty fresh samples of the
// planner's statistics and once on statistics taken when every invoice line was settled, each run's
// plan of the receipt lines' statement and time, beside a plain settlement of statements of its own
// (settlementSamples); and a clerk storing purchase receipts on a connection of its own while the
// settlement run is under way, then while the plain settlement is: the clerk's longest wait and the
// run's time beside the plain one's. The account sets are restored from the template of the program
// folder (QORV_PROGRAM_DIR, else ../bin). Optional arguments: the sizes (1x, 10x) and the parts
// (ledger, statement, profit, supplier, receipts, payments, commission, settlement, samples, close,
// report, clerk) to run; all of either when none is named. Named only: `calls` (or `calls:N` for N
// calls a round instead of 20) times each call of the customer's statement alone, beside the plain
// statement's and (on SQLite) a plain program's own connection's, with SQLite's and the kernel's
// counters around it, under a few conditions (statementCalls()).
#include "bench/common/account_set.h"
#include "bench/common/bare_settlement.h"
#include "bench/common/bulk_insert.h"
#include "bench/common/plain_books.h"
#include "bench/common/plain_settlement.h"
#include "bench/common/replay.h"
#include "bench/common/timing.h"
#include "bench/common/workers.h"
#include "common/documents/list/list_statements.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/documents/numbering/numbering.h"
#include "common/documents/settle/settlement.h"
#include "common/documents/stock/month_close.h"
#include "common/documents/stock/stock_balance.h"
#include "database/procedures/template_procedures.h"
#include "libs/finance/commission/commission.h"
#include "libs/finance/statements/statements.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/engine_text.h"
#include "platform/db/retry.h"
#include "platform/db/statistics.h"
#include "platform/db/text_index.h"
#include "platform/db/transaction.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlDriver>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/resource.h>
#include <sqlite3.h>

using namespace qorv;
using bench::timed;

namespace {

// A customer's statement: the business summary's statement for the one customer, with the
// conditions its dialog hands over when only the customer's box is filled; its rows and sums.
struct CustomerStatement
{
    int rows = 0;
    QString name;
    double due = 0, settled = 0, open = 0, discount = 0;
};
CustomerStatement customerStatement(Connection& c, const QString& customer)
{
    QVariantList params;
    const QString sql = ledgervale::businessSummaryStatement({.where = QStringLiteral("khmc = ?"),
                                                              .params = {customer},
                                                              .party = QStringLiteral("khmc = ?"),
                                                              .partyParams = {customer}},
                                                             false, params);
    CustomerStatement s;
    const RecordSet rs = c.query(sql, params);
    s.rows = rs.count();
    if (!rs.isEmpty()) {
        const Row r = rs.first();
        s.name = r.string("khmc").trimmed();
        s.due = r.toDouble("ysk");
        s.settled = r.toDouble("yjsk");
        s.open = r.toDouble("wsk");
        s.discount = r.toDouble("jzje");
    }
    return s;
}

struct Size
{
    const char* name;
    int workOrders, documents, deliveries, invoices;
    int customers() const { return workOrders / 10; }
    int materials() const { return documents / 10; }
};

const QDate june(2026, 6, 1), juneEnd(2026, 6, 30);

SettlementLogin login() { return {QStringLiteral("主管.张三"), juneEnd, 2026, 6, 2}; }

// Document d: purchase receipt (d % 4 == 0, supplier S(d % 20)), other receipt, material issue
// to a work order (the issues dealt out to the work orders in turn, so that a work order, and a
// customer, has as many at either size; twelve lines each) or product receipt (W2); every sixth
// in May. Purchase receipt lines take
// quantities 1, 2, 3 ... in turn, so that each is one invoice line's only match.
struct Filler
{
    Connection& c;
    const Size& size;
    int purchaseQuantity = 0;
    struct ReceiptLine
    {
        int document;
        QString material;
        int quantity;
    };
    std::vector<ReceiptLine> receiptLines;

    void documents()
    {
        static const char* const kinds[] = {"1201", "1203", "1204", "1202"};
        const int all = size.documents + size.deliveries;
        const auto purchase = [&](int d) { return d < size.documents && d % 4 == 0; };
        const auto receipt = [&](int d) { return d < size.documents && d % 4 != 2; };
        {
            bench::BulkInsert heads(c,
                                    "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, "
                                    "InOutFlag, SupplierCode, IssueNum, KFChecker, kjYear, Period)",
                                    11);
            for (int d = 0; d < all; ++d) {
                const bool delivery = d >= size.documents;
                const QDate day = d % 6 == 0 ? QDate(2026, 5, d % 28 + 1) : QDate(2026, 6, d % 30 + 1);
                heads.add({d + 1, QString::fromLatin1(delivery ? "1205" : kinds[d % 4]), QStringLiteral("B%1").arg(d),
                           day, delivery || d % 4 == 3 ? QStringLiteral("W2") : QStringLiteral("W1"),
                           receipt(d) ? 1 : 0, purchase(d) ? QVariant(QStringLiteral("S%1").arg(d % 20)) : QVariant(),
                           !delivery && d % 4 == 2 ? QVariant(QStringLiteral("SCD%1").arg(d / 4 % size.workOrders))
                                                   : QVariant(),
                           QStringLiteral("a"), 2026, day.month()});
            }
        }
        bench::BulkInsert lines(
            c,
            "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, GradeCode, FactReceiptQuan, "
            "FactIssueQuan, Price, EMoney)",
            8);
        // 5 to 20 lines a document; a material issue twelve, so that a work order's issued lines
        // (and a customer's) are as many at either size.
        const auto lineCount = [&](int d) { return d < size.documents && d % 4 == 2 ? 12 : 5 + d % 16; };
        for (int d = 0; d < all; ++d)
            for (int j = 0, n = lineCount(d); j < n; ++j) {
                const QString m = QStringLiteral("M%1").arg((d * 7 + j * 13) % size.materials());
                const int q = purchase(d) ? ++purchaseQuantity : (d + j) % 9 + 1;
                if (purchase(d))
                    receiptLines.push_back({d + 1, m, q});
                lines.add({d + 1, j + 1, m, j % 2 == 0 ? QStringLiteral("G1") : QString(),
                           receipt(d) ? QVariant(q) : QVariant(), receipt(d) ? QVariant() : QVariant(q), 2, 2 * q});
            }
    }

    // Invoice i settles the first lines (one to three) of the i-th purchase receipt.
    void invoices()
    {
        std::vector<std::size_t> first;   // each invoice's first receipt line
        for (std::size_t k = 0; k < receiptLines.size() && int(first.size()) < size.invoices; ++k)
            if (k == 0 || receiptLines.at(k).document != receiptLines.at(k - 1).document)
                first.push_back(k);
        {
            bench::BulkInsert heads(
                c, "INSERT INTO Cg_InvoiceMain (InvoiceMainID, InvoiceNum, InvoiceDate, SupplierCode)", 4);
            for (std::size_t i = 0; i < first.size(); ++i)
                heads.add({int(i + 1), QStringLiteral("FP%1").arg(i + 1), QDate(2026, 6, 20),
                           QStringLiteral("S%1").arg((receiptLines.at(first.at(i)).document - 1) % 20)});
        }
        bench::BulkInsert lines(c,
                                "INSERT INTO Cg_InvoiceSub (InvoiceMainID, InvoiceSubID, MNumber, Quantity, MoneyBb, "
                                "TaxMoneyBb, TotalMoneyBb)",
                                7);
        for (std::size_t i = 0; i < first.size(); ++i)
            for (int l = 1; l <= 1 + int(i % 3); ++l) {
                const ReceiptLine& r = receiptLines.at(first.at(i) + l - 1);
                lines.add(
                    {int(i + 1), l, r.material, r.quantity, 3 * r.quantity, 0.39 * r.quantity, 3.39 * r.quantity});
            }
    }

    void workOrders()
    {
        {
            bench::BulkInsert orders(c, "INSERT INTO YW_printGD (scdh, khmc, yjmc, kdrq, yszj, Checker, ifJZ, jzje)",
                                     8);
            for (int w = 0; w < size.workOrders; ++w)
                orders.add({QStringLiteral("SCD%1").arg(w), QStringLiteral("客户%1").arg(w % size.customers()),
                            QStringLiteral("画册"), QDateTime(QDate(2026, 6, w % 30 + 1), QTime(9, 0)), 1000 + w % 500,
                            QStringLiteral("审核人"), w % 17 == 0 ? 1 : 0, w % 17 == 0 ? 10.0 : 0.0});
        }
        {
            bench::BulkInsert money(c, "INSERT INTO YW_receiveMeony (receiveID, gdh, Dmoney, Fdate, skbz)", 5);
            for (int w = 0; w < size.workOrders; ++w)
                if (w % 3 != 2)
                    money.add({QStringLiteral("SK%1").arg(w), QStringLiteral("SCD%1").arg(w), (1000 + w % 500) / 2.0,
                               QStringLiteral("2026-06-20"), QStringLiteral("scd")});
        }
        // Profit rows (outsourcing and labour) on every fifth work order, for the profit analysis.
        bench::BulkInsert profit(c, "INSERT INTO yw_lrtjHZ (scdh, wxcb, rgcb)", 3);
        for (int w = 0; w < size.workOrders; w += 5)
            profit.add({QStringLiteral("SCD%1").arg(w), 20 + w % 7, w % 11});
    }

    // Suppliers P0, P1 ... (one for every ten work orders, so that one supplier's rows stay as
    // many at either size), each with ten purchase receipts of April (a closed month) as the
    // supplier summary reads them: heads without lines, what each came to and what was paid on
    // it; the fifth of them red, the seventh settled, the tenth not audited. Ids after the
    // month's documents.
    void suppliers()
    {
        {
            bench::BulkInsert rows(c, "INSERT INTO Gy_Supplier (suppliercode, suppliername)", 2);
            for (int p = 0; p < size.customers(); ++p)
                rows.add({QStringLiteral("P%1").arg(p), QStringLiteral("供应商%1").arg(p)});
        }
        bench::BulkInsert heads(c,
                                "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, "
                                "InOutFlag, SupplierCode, KFChecker, RedBlueFlag, allMoney, jieqing, ifJZ, kjYear, "
                                "Period)",
                                14);
        for (int p = 0, id = size.documents + size.deliveries; p < size.customers(); ++p)
            for (int k = 0; k < 10; ++k) {
                const double due = 100 * (k + 1) + p % 7;
                heads.add({++id, QStringLiteral("1201"), QStringLiteral("PR%1-%2").arg(p).arg(k), QDate(2026, 4, k + 1),
                           QStringLiteral("W1"), 1, QStringLiteral("P%1").arg(p),
                           k == 9 ? QString() : QStringLiteral("a"), k == 4 ? 1 : 0, due,
                           k % 3 == 0       ? due
                               : k % 3 == 1 ? due / 2
                                            : 0.0,
                           k == 6 ? 1 : 0, 2026, 4});
            }
        // What was paid on each receipt that was paid anything, one payment each.
        bench::BulkInsert payments(c, "INSERT INTO YW_supReceiveMeony (receiveID, gdh, Dmoney, Fdate, Sman)", 5);
        for (int p = 0; p < size.customers(); ++p)
            for (int k = 0; k < 10; ++k)
                if (k % 3 != 2)
                    payments.add({QStringLiteral("FK%1-%2").arg(p).arg(k), QStringLiteral("PR%1-%2").arg(p).arg(k),
                                  (100 * (k + 1) + p % 7) / (k % 3 == 0 ? 1.0 : 2.0),
                                  QStringLiteral("2026-04-%1").arg(k + 11), QStringLiteral("出纳")});
    }
    int supplierReceipts() const { return size.customers() * 10; }

    void all()
    {
        Transaction tx(c);
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, pricemode, EndDealFlagChhs, EndDealFlagWh) VALUES "
               "('W1', '原料库', '全月平均法', 0, 0), ('W2', '成品库', '全月平均法', 0, 0)");
        c.exec("DELETE FROM Gy_kjrlb WHERE KjYear = 2026");
        for (int m = 1; m <= 12; ++m)
            c.exec("INSERT INTO Gy_kjrlb (KjYear, Period, qsrq, zzrq, Kfjzbz) VALUES (2026, ?, ?, ?, ?)",
                   {m, QDate(2026, m, 1), QDate(2026, m, 1).addMonths(1).addDays(-1), m < 6 ? 1 : 0});
        c.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
               "INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, purinvcon1, purinvcon2) "
               "SELECT 'M' || CAST(i AS VARCHAR(10)), '物料', '规格', '张', 1, 1 FROM n",
               {size.materials()});
        documents();
        invoices();
        workOrders();
        suppliers();
        // The stock documents' ids drawn as their saves would have drawn them.
        c.exec("UPDATE Gy_BillNumber SET IDNow = ? WHERE BillType = '12'",
               {size.documents + size.deliveries + supplierReceipts() + 1});
        // What the audits posted.
        c.exec("INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
               "AssiUnitCode, Quan, AssiQuan) SELECT s.InOutMainID, s.MNumber, h.WhCode, '', '', '', s.GradeCode, '', "
               "SUM(COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.FactIssueQuan, 0)), 0 FROM Gy_InOutSub s "
               "JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID GROUP BY s.InOutMainID, s.MNumber, "
               "h.WhCode, s.GradeCode");
        tx.commit();
        // Every row in its text index at either size (SQLite): the rows the batches left waiting
        // in the pending lists (up to the limit, as many as the last batch left: 43 of the work
        // orders at one size, 173 at the other) are read by every search beside the index's.
        if (c.isSqlite())
            rebuildTextIndexes(c);
        bench::settleOnServer(c,
                              {"Gy_Material", "Gy_Supplier", "Kf_NowQuanMove", "Gy_InOutMain", "Gy_InOutSub",
                               "Cg_InvoiceMain", "Cg_InvoiceSub", "YW_printGD", "YW_receiveMeony", "yw_lrtjHZ",
                               "YW_supReceiveMeony"});
    }
};

// A statement of no suite call (the summary's view) on plain QSqlQuery objects of the
// connection, each prepared once, as the suite's connection keeps its statements prepared; each
// row handed to `row`.
class Bare
{
public:
    explicit Bare(Connection& c) : c_(c) { }
    void rows(const QString& sql, const QVariantList& params, const std::function<void(QSqlQuery&)>& row)
    {
        auto q = prepared_.find(sql);
        if (q == prepared_.end()) {
            q = prepared_.insert(sql, QSqlQuery(c_.qtDatabase()));
            q->setForwardOnly(true);
            if (!q->prepare(sql))
                throw DbError(DbError::Other, sql);
        }
        for (int i = 0; i < params.size(); ++i)
            q->bindValue(i, params.at(i));
        if (!q->exec())
            throw DbError(DbError::Other, sql);
        while (q->next())
            row(*q);
        q->finish();
    }
    void exec(const QString& sql, const QVariantList& params = {})
    {
        rows(sql, params, [](QSqlQuery&) {});
    }
    Connection& connection() { return c_; }

private:
    Connection& c_;
    QHash<QString, QSqlQuery> prepared_;
};

struct Pair
{
    double suite, bare;
};

// Five rounds of the suite and the bare taking turns (the bare first every other round), with
// `between` after each of either (untimed); the medians.
Pair interleaved(const std::function<void()>& suite, const std::function<void()>& bare,
                 const std::function<void()>& between = {})
{
    std::vector<double> s, b;
    for (int round = 0; round < 5; ++round) {
        const auto one = [&](const std::function<void()>& body, std::vector<double>& into) {
            into.push_back(timed(body));
            if (between)
                between();
        };
        if (round % 2) {
            one(bare, b);
            one(suite, s);
        } else {
            one(suite, s);
            one(bare, b);
        }
    }
    return {bench::medianOf(s), bench::medianOf(b)};
}

void print(const char* engine, const Size& size, const char* what, const Pair& p, const QString& check)
{
    std::printf("%-10s %-4s %-34s suite %9.2f ms  bare %9.2f ms  ratio %5.2f  %s\n", engine, size.name, what, p.suite,
                p.bare, p.suite / p.bare, qPrintable(check));
}

// The statements `work` sends on `c`, recorded; throws when the work says it failed.
bench::Recording recorded(Connection& c, const char* what, const std::function<bool()>& work)
{
    bench::Recording r;
    if (!bench::recordStatements(c, r, work))
        throw DbError(DbError::Other, QStringLiteral("the recorded %1 failed").arg(QLatin1String(what)));
    return r;
}

// Each round's time of a call (the round's `times` calls divided), the suite's and the bare's,
// the two taking turns as in interleaved().
struct Rounds
{
    std::vector<double> suite, bare;
};
Rounds roundsRepeated(int times, const std::function<void()>& suite, const std::function<void()>& bare)
{
    Rounds r;
    const auto one = [times](const std::function<void()>& body, std::vector<double>& into) {
        into.push_back(timed([&] {
                           for (int i = 0; i < times; ++i)
                               body();
                       })
                       / times);
    };
    for (int round = 0; round < 5; ++round) {
        if (round % 2) {
            one(bare, r.bare);
            one(suite, r.suite);
        } else {
            one(suite, r.suite);
            one(bare, r.bare);
        }
    }
    return r;
}

// The spread of a side's rounds: slowest less fastest, in hundredths of the median.
double spread(const std::vector<double>& v)
{
    const auto [low, high] = std::minmax_element(v.begin(), v.end());
    return 100 * (*high - *low) / bench::medianOf(v);
}

void printPlans(Connection& c, const std::vector<std::pair<QString, QVariantList>>& statements);

void ledger(Connection& c, Bare& plainQuery, bench::PlainBooks& plain, const char* engine, const Size& size)
{
    const QString material = QStringLiteral("M7");
    LedgerQuery q;
    q.span = BalanceSpan::days(june, juneEnd);
    q.filter.warehouses = {QStringLiteral("W1")};
    q.filter.material = material;
    int lines = 0;
    double closing = 0;
    QVector<LedgerPage> pages;
    const auto suite = [&] {
        pages = stockLedger(c, q);
        lines = pages.isEmpty() ? 0 : int(pages.first().lines.size());
        closing = pages.isEmpty() ? 0 : pages.first().closing();
    };
    bench::PlainBooks::Ledger bare;
    // A hundred ledgers a round: a round of twenty took a few milliseconds, and one moment of
    // the loaded machine's made its median.
    const Rounds r =
        roundsRepeated(100, suite, [&] { bare = plain.ledger(QStringLiteral("W1"), material, june, juneEnd); });
    const Pair p {bench::medianOf(r.suite), bench::medianOf(r.bare)};
    // The moves of either side as texts, compared.
    QStringList suiteMoves;
    if (!pages.isEmpty())
        for (const LedgerLine& l : pages.first().lines)
            if (l.kind == LedgerLine::Movement)
                suiteMoves << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                                  .arg(l.year * 100 + l.period)
                                  .arg(l.lineId)
                                  .arg(l.billCode, l.billNum, l.inOutClass, l.operType)
                                  .arg(l.receipt - l.issue)
                                  .arg(l.assiReceipt - l.assiIssue)
                                  .arg(l.balance);
    QStringList plainMoves;
    for (const bench::PlainBooks::LedgerLine& l : bare.lines)
        plainMoves << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                          .arg(l.period)
                          .arg(l.line)
                          .arg(l.billCode, l.billNum, l.inOutClass, l.operType)
                          .arg(l.receipt - l.issue)
                          .arg(l.assiReceipt - l.assiIssue)
                          .arg(l.balance);
    print(engine, size, "ledger of one material, June", p,
          QStringLiteral("rounds %6 spread %7% / %8%; %1 lines closing %2; the plain program's %3 moves closing "
                         "%4: %5")
              .arg(lines)
              .arg(closing)
              .arg(bare.lines.size())
              .arg(bare.closing())
              .arg(suiteMoves == plainMoves ? QStringLiteral("same moves") : QStringLiteral("WRONG moves"))
              .arg(r.suite.size())
              .arg(spread(r.suite), 0, 'f', 0)
              .arg(spread(r.bare), 0, 'f', 0));
    // The suite's statement on a plain prepared query of the connection (a figure alone): its
    // cost without the suite's connection layer and the pages' making.
    const bench::Recording sent = recorded(c, "ledger", [&] {
        stockLedger(c, q);
        return true;
    });
    for (const bench::Statement& st : sent) {
        int rows = 0;
        const double ms = bench::medianOf(roundsRepeated(
                                              100,
                                              [&] {
                                                  rows = 0;
                                                  int n = -1;
                                                  plainQuery.rows(st.text, st.values, [&](QSqlQuery& r) {
                                                      if (n < 0)
                                                          n = r.record().count();
                                                      for (int i = 0; i < n; ++i)
                                                          (void)r.value(i);
                                                      ++rows;
                                                  });
                                              },
                                              [] {})
                                              .suite);
        std::printf("%-10s %-4s   (the ledger's statement on a plain prepared query: %.3f ms, %d rows)\n", engine,
                    size.name, ms, rows);
    }
    if (qEnvironmentVariableIsSet("QORV_BENCH_PLAN")) {
        std::vector<std::pair<QString, QVariantList>> plans;
        for (const bench::Statement& st : sent)
            plans.push_back({st.text, st.values});
        plans.push_back(
            {QString::fromLatin1(bench::PlainBooks::ledgerMovesStatement()),
             {QStringLiteral("W1"), material, juneEnd.addDays(1), QStringLiteral("W1"), material, juneEnd.addDays(1)}});
        printPlans(c, plans);
    }
}

// The engine's plan of each statement with its values (QORV_BENCH_PLAN set), in the text the
// engine gets (engineStatementText): on PostgreSQL EXPLAIN ANALYZE with the values written in as
// texts, and then of the statement prepared with numbered places and planned for any values (the
// generic plan a prepared statement may settle on); EXPLAIN QUERY PLAN with them bound on SQLite.
void printPlans(Connection& c, const std::vector<std::pair<QString, QVariantList>>& statements)
{
    for (const auto& [written, values] : statements) {
        const QString sql = engineStatementText(c.engine(), written);
        std::printf("---- %s\n", qPrintable(sql));
        QSqlQuery q(c.qtDatabase());
        if (c.isPostgres()) {
            const auto literal = [](const QVariant& v) {
                return QStringLiteral("'%1'").arg(v.toString().replace(u'\'', QStringLiteral("''")));
            };
            QString text = QStringLiteral("EXPLAIN ANALYZE ");
            QString generic = QStringLiteral("PREPARE qorv_bench_plan AS ");
            qsizetype next = 0;
            for (const QChar ch : sql) {
                text += ch == u'?' && next < values.size() ? literal(values.at(next)) : QString(ch);
                generic += ch == u'?' && next < values.size() ? QStringLiteral("$%1").arg(next + 1) : QString(ch);
                next += ch == u'?' ? 1 : 0;
            }
            q.exec(text);
            while (q.next())
                std::printf("  %s\n", qPrintable(q.value(0).toString()));
            if (values.isEmpty() || !q.exec(generic))
                continue;
            QStringList texts;
            for (const QVariant& v : values)
                texts << literal(v);
            q.exec(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
            q.exec(
                QStringLiteral("EXPLAIN ANALYZE EXECUTE qorv_bench_plan (%1)").arg(texts.join(QStringLiteral(", "))));
            std::printf("  generic plan:\n");
            while (q.next())
                std::printf("  %s\n", qPrintable(q.value(0).toString()));
            q.exec(QStringLiteral("RESET plan_cache_mode"));
            q.exec(QStringLiteral("DEALLOCATE qorv_bench_plan"));
            continue;
        }
        q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        for (qsizetype i = 0; i < values.size(); ++i)
            q.bindValue(int(i), values.at(i));
        q.exec();
        while (q.next())
            std::printf("  %s\n", qPrintable(q.value(3).toString()));
    }
}

void statement(Connection& c, Bare& bare, bench::PlainBooks& plain, const char* engine, const Size& size)
{
    const QString customer = QStringLiteral("客户3");
    CustomerStatement b;
    bench::PlainBooks::CustomerSummary own;
    const auto suite = [&] { b = customerStatement(c, customer); };
    // Four hundred calls a round: a statement of some hundredths of a millisecond run twenty
    // times a round spread its rounds by their whole median on the loaded machine.
    const Rounds r = roundsRepeated(400, suite, [&] { own = plain.customerSummary(customer); });
    const auto same = [](double x, double y) { return std::abs(x - y) < 0.005; };
    const auto agrees = [&](const bench::PlainBooks::CustomerSummary& p) {
        return b.rows == p.rows && b.name == p.name && same(b.due, p.due) && same(b.settled, p.received)
            && same(b.open, p.open) && same(b.discount, p.discount);
    };
    const auto plainSaid = [&](const bench::PlainBooks::CustomerSummary& p) {
        return agrees(p) ? QStringLiteral("same as the plain program's")
                         : QStringLiteral("WRONG, the plain program's %1 row due %2 received %3 open %4 discount %5")
                               .arg(p.rows)
                               .arg(p.due)
                               .arg(p.received)
                               .arg(p.open)
                               .arg(p.discount);
    };
    // Three decimals: the statement takes some hundredths of a millisecond.
    const Pair p {bench::medianOf(r.suite), bench::medianOf(r.bare)};
    std::printf(
        "%-10s %-4s %-34s suite %9.3f ms  bare %9.3f ms  ratio %5.2f  %s\n", engine, size.name,
        "one customer's statement", p.suite, p.bare, p.suite / p.bare,
        qPrintable(QStringLiteral("rounds %1 spread %2% / %3%; %4 row due %5 received %6 open %7 discount %8: %9")
                       .arg(r.suite.size())
                       .arg(spread(r.suite), 0, 'f', 0)
                       .arg(spread(r.bare), 0, 'f', 0)
                       .arg(b.rows)
                       .arg(b.due)
                       .arg(b.settled)
                       .arg(b.open)
                       .arg(b.discount)
                       .arg(plainSaid(own))));
    // The same row from a plain join of the customer's work orders and their receipts grouped
    // (a figure alone): the engine may scan every receipt for it.
    bench::PlainBooks::CustomerSummary joined;
    const double joinedMs = bench::medianOf(roundsRepeated(
                                                20, [&] { joined = plain.joinedCustomerSummary(customer); }, [] {})
                                                .suite);
    std::printf("%-10s %-4s   (a plain join of the customer's work orders and their receipts: %.3f ms, %s)\n", engine,
                size.name, joinedMs, qPrintable(plainSaid(joined)));
    // The template's view of the work orders' money narrowed to the customer, the statement's
    // three sums: what the statement read before it added up the customer's receipts alone.
    double viewDue = 0;
    const auto view = [&] {
        bare.rows(QStringLiteral("SELECT COALESCE(SUM(ysk), 0), COALESCE(SUM(yjsk), 0), COALESCE(SUM(jzje), 0) "
                                 "FROM CWGL_V_WorkOrderMoney WHERE khmc = ?"),
                  {customer}, [&](QSqlQuery& q) { viewDue = q.value(0).toDouble(); });
    };
    const double viewMs = bench::medianOf({timed(view), timed(view), timed(view)});
    std::printf("%-10s %-4s   (the view of every work order's money narrowed to the customer: %.2f ms, due %.0f)\n",
                engine, size.name, viewMs, viewDue);
    // The suite's statement on a plain prepared query of the connection: its cost without the
    // suite's connection layer.
    QVariantList params;
    const QString suiteSql = ledgervale::businessSummaryStatement({.where = QStringLiteral("khmc = ?"),
                                                                   .params = {customer},
                                                                   .party = QStringLiteral("khmc = ?"),
                                                                   .partyParams = {customer}},
                                                                  false, params);
    double onPlainDue = 0;
    const double onPlainMs = bench::medianOf(roundsRepeated(
                                                 20,
                                                 [&] {
                                                     bare.rows(suiteSql, params, [&](QSqlQuery& q) {
                                                         for (int i = 0; i < 5; ++i)
                                                             (void)q.value(i);
                                                         onPlainDue = q.value(1).toDouble();
                                                     });
                                                 },
                                                 [] {})
                                                 .suite);
    std::printf("%-10s %-4s   (the statement on a plain prepared query: %.3f ms, due %.0f)\n", engine, size.name,
                onPlainMs, onPlainDue);
    if (qEnvironmentVariableIsSet("QORV_BENCH_PLAN"))
        printPlans(
            c, {{suiteSql, params}, {QString::fromLatin1(bench::PlainBooks::customerSummaryStatement()), {customer}}});
}

// One supplier's statement: the supplier summary's statement for the one supplier, with the
// conditions its dialog hands over when only the supplier's box is filled, beside a plain
// statement of its own reading the supplier by its name's index and then the supplier's audited
// purchase receipts by the receipts' index on their kind and supplier (in that order: SQLite
// keeps no statistics to choose it by); the row and its four sums compared ("same" or WRONG).
void supplierStatement(Connection& c, Bare& bare, const char* engine, const Size& size)
{
    const QString supplier = QStringLiteral("供应商3");
    const auto sums = [](double a, double b, double c, double d) {
        return QStringLiteral("due %1 paid %2 open %3 left %4").arg(a).arg(b).arg(c).arg(d);
    };
    QVariantList params;
    const QString suiteSql = ledgervale::supplierSummaryStatement({.where = QStringLiteral("suppliername = ?"),
                                                                   .params = {supplier},
                                                                   .party = QStringLiteral("suppliername = ?"),
                                                                   .partyParams = {supplier}},
                                                                  params);
    QStringList suiteRows, plainRows;
    const auto suite = [&] {
        QVariantList values;
        const QString sql = ledgervale::supplierSummaryStatement({.where = QStringLiteral("suppliername = ?"),
                                                                  .params = {supplier},
                                                                  .party = QStringLiteral("suppliername = ?"),
                                                                  .partyParams = {supplier}},
                                                                 values);
        suiteRows.clear();
        for (const Row& r : c.query(sql, values))
            suiteRows << r.string("khmc").trimmed() + QLatin1Char(' ')
                    + sums(r.toDouble("ysk"), r.toDouble("yjsk"), r.toDouble("wsk"), r.toDouble("jzje"));
    };
    // The receipt's sign: a red one negative, one neither red nor blue none.
    const QString sign = QStringLiteral("CASE COALESCE(h.RedBlueFlag, 0) WHEN 0 THEN 1 WHEN 1 THEN -1 END");
    const QString plainSql =
        QStringLiteral(
            "SELECT sp.suppliername, SUM(%1 * COALESCE(h.allMoney, 0)), SUM(%1 * COALESCE(h.jieqing, 0)), "
            "SUM(CASE WHEN COALESCE(h.ifJZ, 0) = 0 THEN %1 * (COALESCE(h.allMoney, 0) - "
            "COALESCE(h.jieqing, 0)) END), SUM(CASE WHEN COALESCE(h.ifJZ, 0) <> 0 THEN %1 * "
            "(COALESCE(h.allMoney, 0) - COALESCE(h.jieqing, 0)) END) FROM Gy_Supplier sp CROSS JOIN Gy_InOutMain h "
            "WHERE sp.suppliername = ? AND h.BillCode = '1201' AND h.SupplierCode = sp.suppliercode "
            "AND h.KFChecker <> '' GROUP BY sp.suppliername")
            .arg(sign);
    const auto plain = [&] {
        plainRows.clear();
        bare.rows(plainSql, {supplier}, [&](QSqlQuery& q) {
            plainRows << q.value(0).toString().trimmed() + QLatin1Char(' ')
                    + sums(q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble());
        });
    };
    const Rounds r = roundsRepeated(400, suite, plain);   // as the customer's statement's rounds
    const Pair p {bench::medianOf(r.suite), bench::medianOf(r.bare)};
    std::printf("%-10s %-4s %-34s suite %9.3f ms  bare %9.3f ms  ratio %5.2f  %s\n", engine, size.name,
                "one supplier's statement", p.suite, p.bare, p.suite / p.bare,
                qPrintable(QStringLiteral("rounds %1 spread %2% / %3%; %4: %5")
                               .arg(r.suite.size())
                               .arg(spread(r.suite), 0, 'f', 0)
                               .arg(spread(r.bare), 0, 'f', 0)
                               .arg(suiteRows.join(QLatin1Char('|')))
                               .arg(suiteRows == plainRows ? QStringLiteral("same as the plain program's")
                                                           : QStringLiteral("WRONG, the plain program's %1")
                                                                 .arg(plainRows.join(QLatin1Char('|'))))));
    // The suite's statement on a plain prepared query of the connection: its cost without the
    // suite's connection layer.
    QStringList onPlainRows;
    const double onPlainMs = bench::medianOf(roundsRepeated(
                                                 20,
                                                 [&] {
                                                     onPlainRows.clear();
                                                     bare.rows(suiteSql, params, [&](QSqlQuery& q) {
                                                         onPlainRows << q.value(0).toString().trimmed()
                                                                 + QLatin1Char(' ')
                                                                 + sums(q.value(1).toDouble(), q.value(2).toDouble(),
                                                                        q.value(3).toDouble(), q.value(4).toDouble());
                                                     });
                                                 },
                                                 [] {})
                                                 .suite);
    std::printf("%-10s %-4s   (the statement on a plain prepared query: %.3f ms, %s)\n", engine, size.name, onPlainMs,
                onPlainRows == suiteRows ? "same rows" : "WRONG rows");
    if (qEnvironmentVariableIsSet("QORV_BENCH_PLAN"))
        printPlans(c, {{suiteSql, params}, {plainSql, {supplier}}});
}

// One party's rows of a list under its dialog's "contains" box (the list's statement as the
// window sends it for that box alone: its view, its base term and the box's term, its order and
// cap, its cells' columns), beside a plain statement of its own reading the party's rows by the
// indexes a careful engineer would use; each side reads every column of every row, and the rows
// (the key and amount columns named) are compared.
struct PartyList
{
    const char* what;
    QString columns, view, base;
    ConditionRow box;   // the dialog's row of the box, as the dialog makes its term
    QString order;
    QString plain;   // "%1" takes the party's test (plainContains)
    int key = 0, amount = 0;
    QString partySource = {};   // the list's source for its party's box, when it has one
    QString plainColumn = {};   // the plain statement's column of the party's test
    // The table whose search index holds the plain test's column when the box has no `foundIn`
    // (PostgreSQL's serves the LIKE of the lower-case forms alike).
    QString searched = {};
};

// The list's term of a "contains" box holding `value` as its dialog makes it
// (QueryDialog::conditions): the box's row, with the text indexes the dialog finds for it.
QString dialogContainsTerm(Connection& c, const ConditionRow& box, const QString& value, QVariantList& params)
{
    const QStringList indexed = box.foundIn ? textIndexedTables(c, {box.foundIn->table}) : QStringList();
    QStringList terms;
    addConditionRow(box, value, QString(), terms, params, indexed);
    return terms.join(QStringLiteral(") AND ("));
}

// A plain program's test that `column` (of a row of `table` aliased as the column says, "g.khmc")
// contains `value`, as a careful engineer writes it with the schema's indexes: on PostgreSQL the
// LIKE of the lower-case forms with the whole pattern bound, which the column's trigram index
// serves; on SQLite, with `trigrams`, the rows of the table's trigram index (with its pending
// rows) that the LIKE then decides on, a text of three characters or more. Without a table, or
// a shorter text, the LIKE alone. SQLite's pattern is made in the statement ('%' || ? || '%'),
// as SQLite prepares a LIKE of a whole pattern bound again at every run.
QString plainContains(Connection& c, const QString& column, const QString& table, const QString& value,
                      QVariantList& params, bool trigrams)
{
    const QString escaped = containsValue(value);
    if (c.isPostgres() && !table.isEmpty()) {
        params << QLatin1Char('%') + escaped + QLatin1Char('%');
        return QStringLiteral("lower(%1::text) LIKE lower(?) ESCAPE '!'").arg(column);
    }
    const QString like = column + QStringLiteral(" LIKE '%' || ? || '%' ESCAPE '!'");
    if (trigrams && !table.isEmpty() && trigramLength(value) > kGramLength && ensureTextIndex(c, table)) {
        const QString index = textIndexName(table), alias = column.section(QLatin1Char('.'), 0, 0),
                      name = column.section(QLatin1Char('.'), 1);
        params << trigramMatch({name}, {value}) << escaped;
        return QStringLiteral("%1.rowid IN (SELECT rowid FROM %2 WHERE %2 MATCH ? UNION ALL SELECT rowid FROM %3) "
                              "AND %4")
            .arg(alias, index, pendingListName(index), like);
    }
    params << escaped;
    return like;
}

void partyList(Connection& c, Bare& bare, const char* engine, const Size& size, const PartyList& l,
               const QString& value)
{
    QVariantList suiteParams, plainParams;
    const QString term = dialogContainsTerm(c, l.box, value, suiteParams);
    const QString where = l.base.isEmpty() ? term : l.base + QStringLiteral(") AND (") + term;
    const QString suiteSql = l.partySource.isEmpty()
        ? documentListSelect(l.columns, l.view, where, l.order, 10000)
        : conditionedListSelect(l.columns, l.partySource, where, l.order, 10000);
    const QString plainSql =
        l.plain.arg(plainContains(c, l.plainColumn, l.box.foundIn ? l.box.foundIn->table : l.searched, value,
                                  plainParams, l.box.foundIn.has_value()));
    QStringList suiteRows, plainRows;
    const auto suite = [&] {
        suiteRows.clear();
        c.eachRow(suiteSql, suiteParams, [&](const Row& r) {
            for (int i = 0; i < r.columnCount(); ++i)
                (void)r.value(i);
            suiteRows << r.string(l.key).trimmed() + QLatin1Char(' ') + QString::number(r.toDouble(l.amount));
        });
    };
    const auto plain = [&] {
        plainRows.clear();
        int n = -1;
        bare.rows(plainSql, plainParams, [&](QSqlQuery& q) {
            if (n < 0)
                n = q.record().count();
            for (int i = 0; i < n; ++i)
                (void)q.value(i);
            plainRows << q.value(l.key).toString().trimmed() + QLatin1Char(' ')
                    + QString::number(q.value(l.amount).toDouble());
        });
    };
    const Rounds r = roundsRepeated(50, suite, plain);
    const Pair p {bench::medianOf(r.suite), bench::medianOf(r.bare)};
    std::printf("%-10s %-4s %-34s suite %9.3f ms  bare %9.3f ms  ratio %5.2f  %s\n", engine, size.name, l.what, p.suite,
                p.bare, p.suite / p.bare,
                qPrintable(QStringLiteral("rounds %1 spread %2% / %3%; %4 rows: %5")
                               .arg(r.suite.size())
                               .arg(spread(r.suite), 0, 'f', 0)
                               .arg(spread(r.bare), 0, 'f', 0)
                               .arg(suiteRows.size())
                               .arg(suiteRows == plainRows && !suiteRows.isEmpty()
                                        ? QStringLiteral("same as the plain program's")
                                        : QStringLiteral("WRONG, the plain program's %1 rows").arg(plainRows.size()))));
    // SQLite: the text index's match alone (a figure alone), what grows with the rows that share
    // the text's trigrams.
    if (c.isSqlite() && l.box.foundIn && trigramLength(value) > kGramLength
        && ensureTextIndex(c, l.box.foundIn->table)) {
        const QString index = textIndexName(l.box.foundIn->table);
        const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH ?").arg(index);
        const QVariantList match {trigramMatch({l.box.foundIn->column}, {value})};
        int found = 0;
        const double matchMs = bench::medianOf(roundsRepeated(
                                                   50,
                                                   [&] {
                                                       found = 0;
                                                       c.eachRow(sql, match, [&](const Row&) { ++found; });
                                                   },
                                                   [] {})
                                                   .suite);
        std::printf("%-10s %-4s   (the text index's match of \"%s\" alone: %.3f ms, %d rows)\n", engine, size.name,
                    qPrintable(value), matchMs, found);
    }
    // The list's statement on a plain prepared query of the connection (a figure alone): its
    // cost without the suite's connection layer, in the text the engine gets from it.
    int read = 0;
    const double onPlainMs =
        bench::medianOf(roundsRepeated(
                            50,
                            [&] {
                                read = 0;
                                int n = -1;
                                bare.rows(engineStatementText(c.engine(), suiteSql), suiteParams, [&](QSqlQuery& q) {
                                    if (n < 0)
                                        n = q.record().count();
                                    for (int i = 0; i < n; ++i)
                                        (void)q.value(i);
                                    ++read;
                                });
                            },
                            [] {})
                            .suite);
    std::printf("%-10s %-4s   (the list's statement on a plain prepared query: %.3f ms, %d rows)\n", engine, size.name,
                onPlainMs, read);
    if (qEnvironmentVariableIsSet("QORV_BENCH_PLAN"))
        printPlans(c, {{suiteSql, suiteParams}, {plainSql, plainParams}});
    // On PostgreSQL, how the server planned the runs of the list's statement, on the suite's
    // connection and on the plain prepared query each: for each run's values (custom) or once
    // for any (generic).
    if (qEnvironmentVariableIsSet("QORV_BENCH_PLAN") && c.isPostgres()) {
        const QString from = engineStatementText(c.engine(), suiteSql).section(QLatin1Char('?'), 0, 0);
        for (const Row& r : c.query(QStringLiteral("SELECT generic_plans, custom_plans FROM pg_prepared_statements "
                                                   "WHERE strpos(statement, ?) > 0"),
                                    {from}))
            std::printf("%-10s %-4s   (the list's statement as prepared: %d generic plans, %d custom plans)\n", engine,
                        size.name, r.toInt("generic_plans"), r.toInt("custom_plans"));
    }
}

// The longest value of `column` of `table` that `having` keeps (the least of them): a name or
// number no other contains, so that its "contains" box names one party at either size.
QString onlyParty(Connection& c, const char* table, const char* column, const char* having)
{
    return c
        .scalar(
            QStringLiteral("SELECT MIN(t.%2) FROM %1 t WHERE LENGTH(t.%2) = (SELECT MAX(LENGTH(%2)) FROM %1) AND %3")
                .arg(QLatin1String(table), QLatin1String(column), QLatin1String(having)))
        .toString();
}

// The work-order receipt statement of one customer and of one work order (its customer's and
// its work order's boxes): the plain program reads the customer's work orders (found by their
// customer's text index) and then their receipts by the receipts' index on the work order, and a
// work order's receipts by their number with each one's work order by its key.
void receiptStatement(Connection& c, Bare& bare, const char* engine, const Size& size)
{
    const QString columns = QStringLiteral("scdh, Fdate, khmc, yjmc, yjsl, yjdw, yszj, Dmoney, Sman");
    const char* received = "EXISTS (SELECT 1 FROM YW_receiveMeony m WHERE m.gdh = t.scdh AND m.skbz = 'scd')";
    const QueryDialogOptions dialog = ledgervale::receiptStatementQueryOptions();
    PartyList l {"one customer's receipt statement",
                 columns,
                 QStringLiteral("yw_receiveMenyCX"),
                 QStringLiteral("skbz = 'scd'"),
                 dialog.conditions.at(4),
                 QStringLiteral("scdh, ID"),
                 QStringLiteral("SELECT g.scdh, m.Fdate, g.khmc, g.yjmc, g.yjsl, g.yjdw, g.yszj, m.Dmoney, m.Sman "
                                "FROM YW_printGD g CROSS JOIN YW_receiveMeony m WHERE %1 AND m.gdh = g.scdh "
                                "AND m.skbz = 'scd' ORDER BY m.gdh, m.ID"),
                 0,
                 7,
                 ledgervale::receiptStatementPartySource(),
                 QStringLiteral("g.khmc")};
    partyList(c, bare, engine, size, l, onlyParty(c, "YW_printGD", "khmc", received));
    // The work order's box is no party's: the view under its term.
    l.partySource.clear();
    l.what = "one work order's receipt statement";
    l.box = dialog.conditions.at(2);
    l.plain = QStringLiteral("SELECT m.gdh, m.Fdate, g.khmc, g.yjmc, g.yjsl, g.yjdw, g.yszj, m.Dmoney, m.Sman "
                             "FROM YW_receiveMeony m LEFT JOIN YW_printGD g ON g.scdh = m.gdh WHERE %1 "
                             "AND m.skbz = 'scd' ORDER BY m.gdh, m.ID");
    l.plainColumn = QStringLiteral("m.gdh");
    partyList(c, bare, engine, size, l, onlyParty(c, "YW_printGD", "scdh", received));
}

// The supplier payment statement of one supplier (its supplier's box): the plain program reads
// the suppliers of the name, their purchase receipts by the receipts' index on their kind and
// supplier, and each receipt's payments by their index on the receipt's number.
void paymentStatement(Connection& c, Bare& bare, const char* engine, const Size& size)
{
    const PartyList l {
        "one supplier's payment statement",
        QStringLiteral("gdh, Fdate, suppliername, allMoney, shownMoney, Sman, RedBlueFlag"),
        QStringLiteral("CWGL_V_SupplierPayment"),
        QString(),
        ledgervale::supplierStatementQueryOptions().conditions.at(4),
        QStringLiteral("gdh, ID"),
        QStringLiteral("SELECT m.gdh, m.Fdate, sp.suppliername, COALESCE(h.allMoney, 0), CASE WHEN h.RedBlueFlag = 1 "
                       "THEN -COALESCE(m.Dmoney, 0) ELSE COALESCE(m.Dmoney, 0) END, m.Sman, "
                       "COALESCE(h.RedBlueFlag, 0) FROM Gy_Supplier sp CROSS JOIN Gy_InOutMain h "
                       "CROSS JOIN YW_supReceiveMeony m WHERE %1 AND h.BillCode = '1201' AND h.SupplierCode = "
                       "sp.suppliercode AND m.gdh = h.BillNum ORDER BY m.gdh, m.ID"),
        0,
        4,
        ledgervale::supplierStatementOptions().partySource,
        QStringLiteral("sp.suppliername"),
        QStringLiteral("Gy_Supplier")};
    partyList(c, bare, engine, size, l,
              onlyParty(c, "Gy_Supplier", "suppliername",
                        "EXISTS (SELECT 1 FROM Gy_InOutMain h JOIN YW_supReceiveMeony m ON m.gdh = h.BillNum "
                        "WHERE h.BillCode = '1201' AND h.SupplierCode = t.suppliercode)"));
}

// The commission list of one customer (its customer's box): the plain program reads the
// customer's work orders (found by their customer's text index) and then their receipts by the
// receipts' index on the work order.
void commissionList(Connection& c, Bare& bare, const char* engine, const Size& size)
{
    const PartyList l {
        "one customer's commission list",
        QStringLiteral("jbr, gdh, khmc, yjmc, jhrq, yjslhj, yjdw, yszj, Fdate, Dmoney, hkzq, tcbl, tc, kdrq"),
        QStringLiteral("yw_PeronAndReceMony"),
        QString(),
        ledgervale::commissionListQueryOptions().conditions.at(4),
        QStringLiteral("jbr, ID"),
        QStringLiteral("SELECT g.jbr, m.gdh, g.khmc, g.yjmc, g.jhrq, COALESCE(g.yjsl, 0) + COALESCE(g.yjsla, 0) "
                       "+ COALESCE(g.yjslb, 0), g.yjdw, g.yszj, m.Fdate, m.Dmoney, m.hkzq, m.tcbl, m.tc, g.kdrq "
                       "FROM YW_printGD g CROSS JOIN YW_receiveMeony m WHERE %1 AND m.gdh = g.scdh "
                       "AND m.skbz = 'scd' ORDER BY g.jbr, m.ID"),
        1,
        9,
        ledgervale::commissionListOptions().partySource,
        QStringLiteral("g.khmc")};
    partyList(c, bare, engine, size, l,
              onlyParty(c, "YW_printGD", "khmc",
                        "EXISTS (SELECT 1 FROM YW_receiveMeony m WHERE m.gdh = t.scdh AND m.skbz = 'scd')"));
}

// One customer's profit analysis: the statement the analysis's list sends when only the dialog's
// customer box is filled (its "contains" term on the customer), beside a plain statement of its own
// under the same term, reading each of the customer's work orders' receipts, issues and profit rows
// by their index on the work order; their rows (work order, received, costs) compared. The customer
// is one whose name no other's contains, with receipts, issued material and profit rows, so that
// the customer's rows are about as many at either size. Figures alone: the plain statement with the
// customer's name equal instead (what the "contains" term costs over the work orders), and the
// template's view of every work order's costs narrowed by the same term (what the list read before
// it selected the work orders first).
void profit(Connection& c, Bare& bare, const char* engine, const Size& size)
{
    // A customer with receipts, issued material and profit rows whose name no other's contains
    // (one of the longest names).
    const QString customer =
        c.scalar("SELECT MIN(g.khmc) FROM YW_printGD g WHERE LENGTH(g.khmc) = (SELECT MAX(LENGTH(khmc)) FROM "
                 "YW_printGD) AND EXISTS (SELECT 1 FROM YW_receiveMeony m WHERE m.gdh = g.scdh) AND EXISTS (SELECT 1 "
                 "FROM Gy_InOutMain h WHERE h.BillCode = '1204' AND h.IssueNum = g.scdh) AND EXISTS (SELECT 1 FROM "
                 "yw_lrtjHZ p WHERE p.scdh = g.scdh)")
            .toString();
    // The dialog's customer box as the dialog makes its term.
    QVariantList suiteParams;
    const QString term =
        dialogContainsTerm(c, ledgervale::profitAnalysisQueryOptions().conditions.at(3), customer, suiteParams);
    const QString columns =
        QStringLiteral("scdh, yjmc, khmc, sjf, bf, ysf, clf, jgf, yssf, qtfy, yszj, clcb, wxcb, rgcb, zcb, lrsk, "
                       "jieqing, wsk, lrys, jbr, yhje, ifCY, ifBY");
    const QString suiteSql =
        conditionedListSelect(columns, ledgervale::profitAnalysisSource(), term, QStringLiteral("scdh"), 10000);
    QVariantList plainParams;
    const QString plainTerm =
        plainContains(c, QStringLiteral("g.khmc"), QStringLiteral("YW_printGD"), customer, plainParams, true);
    const auto plainSql = [](const QString& condition) {
        return QStringLiteral(
                   "SELECT g.scdh, g.yszj, g.ifJZ, g.jzje, g.yjmc, g.khmc, g.sjf, g.bf, g.ysf, g.clf, g.jgf, g.yssf, "
                   "g.qtfy, g.jbr, g.ifCY, g.ifBY, "
                   "(SELECT SUM(Dmoney) FROM YW_receiveMeony m WHERE m.gdh = g.scdh AND m.skbz = 'scd'), "
                   "(SELECT SUM(s.IssueMoney) FROM Gy_InOutMain h JOIN Gy_InOutSub s ON s.InOutMainID = "
                   "h.InOutMainID WHERE h.BillCode = '1204' AND h.IssueNum = g.scdh AND TRIM(h.KFChecker) <> ''), "
                   "(SELECT SUM(wxcb) FROM yw_lrtjHZ p WHERE p.scdh = g.scdh), "
                   "(SELECT SUM(rgcb) FROM yw_lrtjHZ p WHERE p.scdh = g.scdh) "
                   "FROM YW_printGD g WHERE %1 AND TRIM(g.Checker) <> '' ORDER BY g.scdh")
            .arg(condition);
    };
    // Each row as work order, received, total cost.
    QStringList suiteRows, plainRows;
    const auto suite = [&] {
        suiteRows.clear();
        c.eachRow(suiteSql, suiteParams, [&](const Row& r) {
            // Every figure the list shows read, as the list's loader reads them.
            for (int i = 0; i < r.columnCount(); ++i)
                (void)r.value(i);
            suiteRows
                << QStringLiteral("%1 %2 %3").arg(r.string("scdh")).arg(r.toDouble("jieqing")).arg(r.toDouble("zcb"));
        });
    };
    const auto plainOf = [&](const QString& sql, const QVariantList& params) {
        return [&bare, &plainRows, params, sql] {
            plainRows.clear();
            bare.rows(sql, params, [&](QSqlQuery& q) {
                // Every figure the list shows, as its columns hold them.
                QVariantList shown;
                for (int i = 0; i < 20; ++i)
                    shown << q.value(i);
                const double received = shown.at(16).toDouble(),
                             cost = shown.at(17).toDouble() + shown.at(18).toDouble() + shown.at(19).toDouble();
                plainRows << QStringLiteral("%1 %2 %3").arg(shown.at(0).toString()).arg(received).arg(cost);
            });
        };
    };
    const Rounds r = roundsRepeated(20, suite, plainOf(plainSql(plainTerm), plainParams));
    const Pair p {bench::medianOf(r.suite), bench::medianOf(r.bare)};
    // The customer's issued lines, which the analysis adds up: as many at either size.
    const int issued = c.scalar("SELECT COUNT(*) FROM YW_printGD g JOIN Gy_InOutMain h ON h.BillCode = '1204' AND "
                                "h.IssueNum = g.scdh JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID "
                                "WHERE g.khmc = ?",
                                {customer})
                           .toInt();
    std::printf("%-10s %-4s %-34s suite %9.3f ms  bare %9.3f ms  ratio %5.2f  %s\n", engine, size.name,
                "one customer's profit analysis", p.suite, p.bare, p.suite / p.bare,
                qPrintable(QStringLiteral("rounds %1 spread %2% / %3%; %4 rows of %6 issued lines: %5")
                               .arg(r.suite.size())
                               .arg(spread(r.suite), 0, 'f', 0)
                               .arg(spread(r.bare), 0, 'f', 0)
                               .arg(suiteRows.size())
                               .arg(suiteRows == plainRows
                                        ? QStringLiteral("same as the plain program's")
                                        : QStringLiteral("WRONG, the plain program's %1 rows").arg(plainRows.size()))
                               .arg(issued)));
    const double equalMs =
        bench::medianOf(roundsRepeated(20, plainOf(plainSql(QStringLiteral("g.khmc = ?")), {customer}), [] {}).suite);
    std::printf(
        "%-10s %-4s   (the plain statement with the customer's name equal: %.3f ms, %s)\n", engine, size.name, equalMs,
        suiteRows == plainRows ? "same rows" : qPrintable(QStringLiteral("WRONG, %1 rows").arg(plainRows.size())));
    // The list's statement on a plain prepared query of the connection: its cost without the
    // suite's connection layer, in the text the engine gets from it.
    int plainRead = 0;
    const double listOnPlainMs =
        bench::medianOf(roundsRepeated(
                            20,
                            [&] {
                                plainRead = 0;
                                bare.rows(engineStatementText(c.engine(), suiteSql), suiteParams, [&](QSqlQuery& q) {
                                    for (int i = 0; i < 23; ++i)
                                        (void)q.value(i);
                                    ++plainRead;
                                });
                            },
                            [] {})
                            .suite);
    std::printf("%-10s %-4s   (the list's statement on a plain prepared query: %.3f ms, %d rows)\n", engine, size.name,
                listOnPlainMs, plainRead);
    // QORV_BENCH_PLAN set prints the engine's plans of the list's statement and the plain one.
    if (qEnvironmentVariableIsSet("QORV_BENCH_PLAN"))
        printPlans(c, {{suiteSql, suiteParams}, {plainSql(plainTerm), plainParams}});
    int viewRows = 0;
    const auto view = [&] {
        viewRows = 0;
        bare.rows(QStringLiteral("SELECT %1 FROM yw_v_cbfx WHERE %2 ORDER BY scdh").arg(columns, term), suiteParams,
                  [&](QSqlQuery&) { ++viewRows; });
    };
    const double viewMs = bench::medianOf({timed(view), timed(view), timed(view)});
    std::printf("%-10s %-4s   (the view of every work order's costs narrowed by the same term: %.2f ms, %d rows)\n",
                engine, size.name, viewMs, viewRows);
}

// The processors this process may run on.
int processors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

// SQLite's own handle of a suite's connection (null on another engine).
sqlite3* sqliteHandle(Connection& c)
{
    const QVariant h = c.qtDatabase().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

// SQLite's own counters of a connection, read around one call: its page cache (hits, misses,
// pages written, bytes held), the steps, preparations again and full scans of all its
// statements, and what it holds after the call (statements not reset, its transaction).
struct EngineCounters
{
    int hits = 0, misses = 0, writes = 0, cacheBytes = 0;
    int steps = 0, reprepares = 0, fullScans = 0, statements = 0, busy = 0, transaction = 0;

    static EngineCounters of(Connection& c) { return of(sqliteHandle(c)); }
    static EngineCounters of(sqlite3* db)
    {
        EngineCounters n;
        if (!db)
            return n;
        int high = 0;
        sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_HIT, &n.hits, &high, 0);
        sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &n.misses, &high, 0);
        sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_WRITE, &n.writes, &high, 0);
        sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &n.cacheBytes, &high, 0);
        for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st)) {
            n.steps += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 0);
            n.reprepares += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
            n.fullScans += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0);
            n.busy += sqlite3_stmt_busy(st) ? 1 : 0;
            ++n.statements;
        }
        n.transaction = sqlite3_txn_state(db, "main");
        return n;
    }
};

// A plain program's own connection to the same file, through SQLite's library alone, with
// SQLite's default settings (no busy timeout, no setting of the suite's): the statement prepared
// once and run with the values given, every row and column read.
class PlainSqlite
{
public:
    PlainSqlite(const QString& path, const QString& sql)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
            || sqlite3_prepare_v3(db_, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr)
                != SQLITE_OK)
            throw DbError(DbError::Other, QString::fromUtf8(sqlite3_errmsg(db_)));
    }
    ~PlainSqlite()
    {
        sqlite3_finalize(st_);
        sqlite3_close(db_);
    }
    PlainSqlite(const PlainSqlite&) = delete;
    PlainSqlite& operator=(const PlainSqlite&) = delete;

    sqlite3* handle() const { return db_; }

    // The rows the statement read with `values` bound (texts and numbers, as the statement takes).
    int run(const QVariantList& values)
    {
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values.at(i);
            if (v.typeId() == QMetaType::QString) {
                const QByteArray text = v.toString().toUtf8();
                sqlite3_bind_text(st_, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            } else if (v.typeId() == QMetaType::Double) {
                sqlite3_bind_double(st_, i + 1, v.toDouble());
            } else {
                sqlite3_bind_int64(st_, i + 1, v.toLongLong());
            }
        }
        int rows = 0;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
            for (int col = 0, n = sqlite3_column_count(st_); col < n; ++col)
                sum_ += sqlite3_column_double(st_, col);
            ++rows;
        }
        sqlite3_reset(st_);
        if (rc != SQLITE_DONE)
            throw DbError(DbError::Other, QString::fromUtf8(sqlite3_errmsg(db_)));
        return rows;
    }
    // The values read, added up, so that reading them is not left out.
    double sum() const { return sum_; }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
    double sum_ = 0;
};

// What the kernel counts of the calling thread: the times it was taken off its processor for
// another (involuntary switches), the times it waited of itself (voluntary ones: a lock, a
// sleep, a read of the disk), and the pages it first touched (minor faults).
struct ThreadCounters
{
    long involuntary = 0, voluntary = 0, faults = 0;

    static ThreadCounters now()
    {
        rusage u {};
        getrusage(RUSAGE_THREAD, &u);
        return {u.ru_nivcsw, u.ru_nvcsw, u.ru_minflt};
    }
};

// The settings of a connection that decide what a read costs, as one line.
QString engineSettings(Connection& c)
{
    QStringList said;
    for (const char* name : {"cache_size", "mmap_size", "journal_mode", "synchronous", "wal_autocheckpoint",
                             "busy_timeout", "locking_mode", "temp_store", "page_size"}) {
        QSqlQuery q(c.qtDatabase());
        said << QStringLiteral("%1=%2").arg(QLatin1String(name),
                                            q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))) && q.next()
                                                ? q.value(0).toString()
                                                : QStringLiteral("?"));
    }
    return said.join(QLatin1Char(' '));
}

// Every call of the customer's statement timed alone, the suite's, the bare's and (on SQLite) a
// plain program's on a connection of its own taking turns, three rounds of `callsPerRound` calls
// each side, each call printed with what SQLite's counters
// and the kernel's counters of the thread moved by during it: where a round's median hides a
// slow call, this shows which call it was, what the engine did in it and whether the thread was
// taken off its processor or waited. The rounds run under each condition in turn, its work done
// untimed before every call: nothing else; another connection's commit of a row; a checkpoint of
// the write-ahead log by another connection; another statement on the same connection; and busy
// threads on the process's processors. Each condition ends with each side's median, slowest
// call and the calls a millisecond or more over that median.
void statementCalls(Connection& c, const std::function<Connection()>& openOther, bench::PlainBooks& books,
                    const char* engine, const Size& size, int callsPerRound)
{
    const QString customer = QStringLiteral("客户3");
    CustomerStatement b;
    bench::PlainBooks::Balance own;
    const auto suite = [&] { b = customerStatement(c, customer); };
    // On SQLite a third side: a plain program's own connection (PlainSqlite), the customer's
    // due, discount and received in one statement of its own.
    static const char* const sides[] = {"suite", "bare", "plain"};
    std::unique_ptr<PlainSqlite> plain;
    int plainRows = 0;
    if (sqliteHandle(c)) {
        std::printf("%-10s %-4s the connection: %s\n", engine, size.name, qPrintable(engineSettings(c)));
        plain = std::make_unique<PlainSqlite>(
            c.physicalName(),
            QStringLiteral("SELECT COALESCE(SUM(yszj), 0), COALESCE(SUM(CASE WHEN ifJZ <> 0 THEN COALESCE(jzje, 0) "
                           "ELSE 0 END), 0), (SELECT COALESCE(SUM(m.Dmoney), 0) FROM YW_receiveMeony m "
                           "JOIN YW_printGD g ON g.scdh = m.gdh WHERE m.skbz = 'scd' AND g.khmc = ?1 "
                           "AND COALESCE(TRIM(g.Checker), '') <> '') "
                           "FROM YW_printGD WHERE khmc = ?1 AND COALESCE(TRIM(Checker), '') <> ''"));
    }
    const int sideCount = plain ? 3 : 2;
    Connection other = openOther();
    // The other connection's commit changes a row for real (a write of the same value leaves
    // the file as it was, and SQLite then keeps the page cache): a warehouse's name with a blank
    // after it and without in turn, put back after the rounds.
    const QString name = other.scalar("SELECT WhName FROM Gy_Warehouse WHERE WhCode = 'W2'").toString();
    int commits = 0;
    const std::pair<const char*, std::function<void()>> conditions[] = {
        {"quiet", {}},
        {"commit",
         [&] {
             other.exec("UPDATE Gy_Warehouse SET WhName = ? WHERE WhCode = 'W2'",
                        {++commits % 2 ? name + QLatin1Char(' ') : name});
         }},
        {"checkpoint",
         [&] {
             if (sqliteHandle(other))
                 other.exec("PRAGMA wal_checkpoint(TRUNCATE)");
         }},
        {"other", [&] { c.scalar("SELECT COUNT(*) FROM Gy_Warehouse WHERE WhCode = ?", {QStringLiteral("W1")}); }},
        // Twice as many busy threads as the process has processors, from before the first call
        // to after the last: a machine whose processors other work wants too.
        {"loaded", {}},
    };
    int turn = 0;
    for (const auto& entry : conditions) {
        // Named copies, not structured bindings: the lambdas below take them, which clang before
        // version 16 refuses for bindings.
        const char* const condition = entry.first;
        const std::function<void()>& before = entry.second;
        std::atomic<bool> loadEnds {false};
        std::vector<std::thread> load;
        if (qstrcmp(condition, "loaded") == 0)
            for (int i = 0, n = 2 * processors(); i < n; ++i)
                load.emplace_back([&loadEnds] {
                    volatile unsigned spin = 0;
                    while (!loadEnds.load(std::memory_order_relaxed))
                        spin = spin + 1;
                });
        std::vector<double> times[3];
        std::vector<bool> switched[3];   // whether the call's thread was taken off its processor
        const auto one = [&](int who, int round, int call, const std::function<void()>& body) {
            if (before)
                before();
            sqlite3* db = who == 2 ? plain->handle() : sqliteHandle(c);
            const EngineCounters was = EngineCounters::of(db);
            const ThreadCounters from = ThreadCounters::now();
            const double ms = timed(body);
            const ThreadCounters to = ThreadCounters::now();
            const EngineCounters is = EngineCounters::of(db);
            times[who].push_back(ms);
            switched[who].push_back(to.involuntary > from.involuntary);
            std::printf(
                "%-10s %-4s %-10s round %d %-5s call %2d %8.3f ms  cache hit %4d miss %4d write %3d held %7d B  "
                "steps %5d reprepared %d full scans %d  statements %d not reset %d transaction %d  "
                "switched %ld waited %ld faults %ld\n",
                engine, size.name, condition, round, sides[who], call, ms, is.hits - was.hits, is.misses - was.misses,
                is.writes - was.writes, is.cacheBytes, is.steps - was.steps, is.reprepares - was.reprepares,
                is.fullScans - was.fullScans, is.statements, is.busy, is.transaction, to.involuntary - from.involuntary,
                to.voluntary - from.voluntary, to.faults - from.faults);
        };
        const std::function<void()> bodies[] = {suite, [&] { own = books.customer(customer); },
                                                [&] { plainRows = plain->run({customer}); }};
        for (int round = 0; round < 3; ++round) {
            // Which side goes first turns with each round and each condition, so that the first
            // call after a condition begins falls on each side in turn.
            for (int k = 0; k < sideCount; ++k) {
                const int who = (k + round + turn) % sideCount;
                for (int i = 0; i < callsPerRound; ++i)
                    one(who, round, i, bodies[who]);
            }
        }
        ++turn;
        loadEnds = true;
        for (std::thread& t : load)
            t.join();
        // A slow call: a millisecond or more over its side's median.
        for (int who = 0; who < sideCount; ++who) {
            const double median = bench::medianOf(times[who]);
            int slow = 0, slowSwitched = 0;
            double slowMs = 0;
            for (size_t i = 0; i < times[who].size(); ++i)
                if (times[who][i] >= median + 1) {
                    ++slow;
                    slowMs += times[who][i];
                    slowSwitched += switched[who][i] ? 1 : 0;
                }
            std::printf("%-10s %-4s %-10s %-5s median %.3f max %.3f ms over %zu calls; %d a millisecond over the "
                        "median (%.1f ms in all), %d of them switched off their processor\n",
                        engine, size.name, condition, sides[who], median,
                        *std::max_element(times[who].begin(), times[who].end()), times[who].size(), slow, slowMs,
                        slowSwitched);
        }
    }
    other.exec("UPDATE Gy_Warehouse SET WhName = ? WHERE WhCode = 'W2'", {name});
    std::printf("%-10s %-4s the calls read due %.0f received %.0f; the bare's due %.0f received %.0f%s  %s\n", engine,
                size.name, b.due, b.settled, own.due, own.received,
                plain ? qPrintable(QStringLiteral(", the plain program's %1 row(s)").arg(plainRows)) : "",
                b.due == own.due && b.settled == own.received ? "same" : "WRONG");
    std::fflush(stdout);
}

QByteArray settledBooks(Connection& c);

// The plain settlement (bench/common/plain_settlement.h) as the bench runs it, on the login's
// operator and period.
bench::PlainSettlement::Result plainSettlement(Connection& c)
{
    bench::PlainSettlement plain(c, {login().operatorName, login().date, login().accYear, login().period});
    return plain.run();
}

void settlement(Connection& c, const char* engine, const Size& size)
{
    // Every run, the suite's and the plain program's, on the same books and counters.
    const bench::SettlementCounters counters = bench::settlementCounters(c);
    qint64 suiteSettled = 0, plainSettled = 0;
    QByteArray suiteBooks;
    bool plainRan = false, same = true;
    const auto suite = [&] {
        const AutoSettleOutcome r = runAutoSettlement(c, {}, login());
        suiteSettled = r.ok() ? r.settlements : -1;
    };
    // The books one untimed run of the suite leaves, which every run is compared with.
    suite();
    suiteBooks = settledBooks(c);
    bench::resetSettlements(c, &counters);
    const Pair p = interleaved(
        suite,
        [&] {
            const bench::PlainSettlement::Result r = plainSettlement(c);
            plainSettled = r.ok ? r.settlements : -1;
            plainRan = true;
        },
        [&] {
            same = same && settledBooks(c) == suiteBooks;
            if (plainRan)
                same = same && plainSettled == suiteSettled;
            plainRan = false;
            bench::resetSettlements(c, &counters);
        });
    print(
        engine, size, "the automatic settlement run", p,
        QStringLiteral("%1 invoices settled; plain %2 (of %3); %4")
            .arg(suiteSettled)
            .arg(plainSettled)
            .arg(size.invoices)
            .arg(same && suiteSettled == size.invoices ? QStringLiteral("same books") : QStringLiteral("WRONG books")));
}

// What a settlement run left in the books: its settlements, their lines, relations and guard
// rows, the credited receipt lines and the counters, as one digest, so that two runs that wrote
// the same rows give the same.
QByteArray settledBooks(Connection& c)
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    const auto add = [&](const char* sql, int columns) {
        c.eachRow(QString::fromLatin1(sql), {}, [&](const Row& r) {
            for (int i = 0; i < columns; ++i)
                digest.addData(r.value(i).toString().toUtf8() + '\x1f');
            digest.addData("\n");
        });
    };
    add("SELECT BalanceMainId, BillNum, BillCode, PrjCode, SupplierCode, OperType, DeptCode, PersonCode, Maker, "
        "BillDate, KjYear, Period, BanlType, RkdFlag, Checker FROM Kf_BalanceMain ORDER BY BalanceMainId",
        15);
    add("SELECT BalanceMainId, BalanceSubId, MNumber, Quan, Price, EMoney, TaxMoney, TotalMoney FROM Kf_BalanceSub "
        "ORDER BY BalanceMainId, BalanceSubId",
        8);
    add("SELECT BalanceMainID, InvoiceMainID, InvoiceSubID, InOutMainID, InOutSubID, NowBalanceQuan, BalanceQuan, "
        "EvaluationMoney, EMoney FROM Kf_BalanceRelation ORDER BY BalanceMainID, InvoiceSubID",
        9);
    add("SELECT InvoiceMainID, InvoiceSubID, BalanceMainId FROM Kf_BalanceInvoiceLine "
        "ORDER BY InvoiceMainID, InvoiceSubID",
        3);
    add("SELECT InOutMainID, InOutSubID, BalanceQuan, NowBalanceQuan FROM Gy_InOutSub WHERE BalanceQuan IS NOT NULL "
        "ORDER BY InOutMainID, InOutSubID",
        4);
    add("SELECT BillCode, IDNow FROM Gy_BillNumber ORDER BY BillCode", 2);
    add("SELECT NowNumber FROM Gy_Maxnum WHERE BillCode = '1210'", 1);
    return digest.result();
}

// The plan the engine runs the receipt lines' statement of a recorded settlement with now: in
// a transaction taken back after, the recorded statements of the run's transaction that come
// before it and write (the table of the session it reads, filled and analysed) are run again,
// then the statement under EXPLAIN ANALYZE (without timings of its steps), given two minutes;
// past them the plan as EXPLAIN gives it. The plan's shape in a line: each step with the steps
// under it in parentheses, a step run more than once with its count; and the statement's time
// on the server (-1 past the two minutes).
struct ReceiptPlan
{
    QString shape;
    double ms = -1;
};

ReceiptPlan receiptLinesPlan(Connection& c, const bench::Recording& run, qsizetype statement)
{
    ReceiptPlan out;
    if (!run.at(statement).values.isEmpty()) {
        out.shape = QStringLiteral("(not explained: the statement has bound values)");
        return out;
    }
    const auto explain = [&](bool analyse) {
        QStringList lines;
        Transaction tx(c);
        qsizetype begin = statement;
        while (begin > 0 && run.at(begin - 1).text != QLatin1String("BEGIN"))
            --begin;
        static const QRegularExpression reads(
            QStringLiteral("^\\s*(SELECT|WITH|BEGIN|COMMIT|ROLLBACK|SAVEPOINT|RELEASE)"),
            QRegularExpression::CaseInsensitiveOption);
        for (qsizetype i = begin; i < statement; ++i)
            if (!reads.match(run.at(i).text).hasMatch())
                c.exec(run.at(i).text, run.at(i).values);
        QSqlQuery q(c.qtDatabase());
        if (analyse)
            q.exec(QStringLiteral("SET LOCAL statement_timeout = '120s'"));
        if (!q.exec((analyse ? QStringLiteral("EXPLAIN (ANALYZE, TIMING OFF) ") : QStringLiteral("EXPLAIN "))
                    + run.at(statement).text))
            return lines;
        while (q.next())
            lines << q.value(0).toString();
        return lines;
    };
    QStringList plan = explain(true);
    const bool analysed = !plan.isEmpty();
    if (!analysed)
        plan = explain(false);
    static const QRegularExpression node(
        QStringLiteral("^(\\s*)(?:->\\s+)?(.+?)\\s+\\(cost=[^)]*\\)(?:\\s+\\(actual rows=(\\d+) loops=(\\d+)\\))?"));
    static const QRegularExpression time(QStringLiteral("Execution Time: ([0-9.]+) ms"));
    struct Step
    {
        int depth;
        QString text;
    };
    std::vector<Step> steps;
    for (const QString& line : std::as_const(plan)) {
        if (const QRegularExpressionMatch m = node.match(line); m.hasMatch()) {
            QString text = m.captured(2).trimmed();
            if (m.captured(4).toLongLong() > 1)
                text += QStringLiteral(" ×%1").arg(m.captured(4));
            steps.push_back({int(m.captured(1).size()), text});
        } else if (const QRegularExpressionMatch t = time.match(line); t.hasMatch()) {
            out.ms = t.captured(1).toDouble();
        }
    }
    // Each step with those under it (deeper, until one as shallow comes) in parentheses.
    std::function<QString(std::size_t&)> shape = [&](std::size_t& at) {
        const Step& s = steps.at(at++);
        QStringList under;
        while (at < steps.size() && steps.at(at).depth > s.depth)
            under << shape(at);
        return under.isEmpty() ? s.text : s.text + QStringLiteral(" (") + under.join(QStringLiteral("; ")) + u')';
    };
    std::size_t at = 0;
    if (!steps.empty())
        out.shape = shape(at);
    if (!analysed)
        out.shape = QStringLiteral("(over two minutes; as planned) ") + out.shape;
    return out;
}

// The suite's settlement run after twenty fresh samples of the planner's statistics (on
// PostgreSQL only: SQLite keeps none), each run's plan of the receipt lines' statement and time,
// beside the plain program's (bench/common/plain_settlement.h) on fresh statistics. Before each
// run the run's tables are vacuumed and analysed (ANALYZE samples 30,000 rows of a larger table
// afresh each time), except before one run: there the statistics are those taken right after
// the run before it settled every invoice line, before its books were put back, so that they
// say no invoice line is open. The server's own vacuum is off for those tables meanwhile, so that
// only the bench samples them. The plain program runs five times, among the suite's runs; every
// run's books are compared with the first suite run's. Printed: each run's time and plan, the
// suite's median, its worst ÷ median and its worst ÷ the plain program's median.
void settlementSamples(Connection& c, const char* engine, const Size& size)
{
    if (!c.isPostgres()) {
        std::printf("%-10s %-4s the settlement over samples of the statistics: PostgreSQL only\n", engine, size.name);
        return;
    }
    const QStringList tables = {"Gy_InOutMain",       "Gy_InOutSub",           "Gy_Warehouse",   "Gy_Material",
                                "Cg_InvoiceMain",     "Cg_InvoiceSub",         "Kf_BalanceMain", "Kf_BalanceSub",
                                "Kf_BalanceRelation", "Kf_BalanceInvoiceLine", "Gy_BillNumber",  "Gy_Maxnum"};
    for (const QString& t : tables)
        c.exec(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(t));
    const auto freshSample = [&] { refreshStatistics(c, tables); };
    const auto settledSample = [&] { c.exec(QStringLiteral("ANALYZE ") + tables.join(QStringLiteral(", "))); };
    const bench::SettlementCounters counters = bench::settlementCounters(c);
    qint64 settled = 0;
    const auto suite = [&] {
        const AutoSettleOutcome r = runAutoSettlement(c, {}, login());
        settled = r.ok() ? r.settlements : -1;
    };
    freshSample();
    const bench::Recording run = recorded(c, "settlement", [&] {
        suite();
        return settled == size.invoices;
    });
    const QByteArray books = settledBooks(c);
    bench::resetSettlements(c, &counters);
    qsizetype receipts = -1;
    for (qsizetype i = 0; i < run.size() && receipts < 0; ++i)
        if (run.at(i).text.startsWith(QLatin1String("SELECT h.InOutMainID, s.InOutSubID")))
            receipts = i;
    if (receipts < 0)
        throw DbError(DbError::Other, QStringLiteral("the recorded settlement read no receipt lines"));
    constexpr int runs = 21, staleRun = 10;
    std::vector<double> suiteMs, plainMs;
    bool same = true;
    std::printf("%-10s %-4s the settlement over samples of the statistics, %d invoices:\n", engine, size.name,
                size.invoices);
    for (int n = 0; n < runs; ++n) {
        if (n != staleRun)
            freshSample();
        const ReceiptPlan plan = receiptLinesPlan(c, run, receipts);
        suiteMs.push_back(timed(suite));
        same = same && settled == size.invoices && settledBooks(c) == books;
        std::printf("  run %2d%s %9.1f ms (receipt lines %.1f ms): %s\n", n + 1,
                    n == staleRun ? " (statistics of settled books)" : "", suiteMs.back(), plan.ms,
                    qPrintable(plan.shape));
        std::fflush(stdout);
        if (n + 1 == staleRun)
            settledSample();
        bench::resetSettlements(c, &counters);
        if (n % 4 == 1) {
            freshSample();
            bench::PlainSettlement plain(c, {login().operatorName, login().date, login().accYear, login().period});
            bench::PlainSettlement::Result r;
            plainMs.push_back(timed([&] { r = plain.run(); }));
            const bool plainSame = r.ok && r.settlements == size.invoices && settledBooks(c) == books;
            same = same && plainSame;
            std::printf("  plain  %9.1f ms%s\n", plainMs.back(), plainSame ? "" : " WRONG books");
            bench::resetSettlements(c, &counters);
        }
    }
    for (const QString& t : tables)
        c.exec(QStringLiteral("ALTER TABLE %1 RESET (autovacuum_enabled)").arg(t));
    const double median = bench::medianOf(suiteMs), plain = bench::medianOf(plainMs);
    const double worst = *std::max_element(suiteMs.begin(), suiteMs.end());
    std::printf("%-10s %-4s settlement over %d samples: median %.1f ms, worst %.1f ms, worst ÷ median %.2f, plain "
                "median %.1f ms, worst ÷ plain %.2f, median ÷ plain %.2f  %s\n",
                engine, size.name, runs, median, worst, worst / median, plain, worst / plain, median / plain,
                same ? "same books" : "WRONG books");
}

MonthRun juneClose()
{
    MonthRun run;
    run.operatorName = login().operatorName;
    run.period = {2026, 6, true};
    run.warehouses = {QStringLiteral("W1"), QStringLiteral("W2")};
    run.selected = {true, true};
    run.checkUnaudited = false;
    return run;
}

bool juneClosed(Connection& c)
{
    return c.scalar("SELECT Kfjzbz FROM Gy_kjrlb WHERE KjYear = 2026 AND Period = 6").toInt() == 1;
}

// The plain month-end close of June over both warehouses, in one write transaction: the
// period's calendar row read locked and checked open, the warehouses' rows read locked in code
// order and checked open; when no other warehouse is still open the period closed and every
// warehouse's flag set back, else the warehouses flagged closed; then each warehouse's ledger of
// the month deleted and written again, a statement a warehouse: per material the opening
// (what counts in earlier periods), the month's receipts and issues, from the postings by
// their documents' period, the opening stock where the account set carried it into current
// stock (before every period) and the corrections by the calendar period their time falls in.
class PlainClose
{
public:
    explicit PlainClose(Connection& c) : c_(c), db_(c.qtDatabase()) { }

    void close(int year, int period, const QStringList& warehouses)
    {
        const bool server = c_.isPostgres();
        const QString forUpdate = server ? QStringLiteral(" FOR UPDATE") : QString();
        const QString places = QStringList(warehouses.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        QVariantList codes;
        for (const QString& w : warehouses)
            codes << w;
        bench::bareTransaction(c_, RetryPolicy {}, [&] {
            QSqlQuery& calendar =
                prepared(QStringLiteral("SELECT Kfjzbz FROM Gy_kjrlb WHERE KjYear = ? AND Period = ?") + forUpdate);
            run(calendar, {year, period});
            if (calendar.next() && calendar.value(0).toInt() != 0)
                throw DbError(DbError::Other, QStringLiteral("the period is closed"));
            calendar.finish();
            QSqlQuery& locked = prepared(
                QStringLiteral("SELECT WhCode, EndDealFlagWh FROM Gy_Warehouse WHERE WhCode IN (%1) ORDER BY WhCode")
                    .arg(places)
                + forUpdate);
            run(locked, codes);
            while (locked.next())
                if (locked.value(1).toInt() != 0)
                    throw DbError(DbError::Other, QStringLiteral("a warehouse is closed already"));
            locked.finish();
            QSqlQuery& others = prepared(
                QStringLiteral("SELECT COUNT(*) FROM Gy_Warehouse WHERE EndDealFlagWh = 0 AND WhCode NOT IN (%1)")
                    .arg(places));
            run(others, codes);
            const bool last = others.next() && others.value(0).toInt() == 0;
            others.finish();
            if (last) {
                QSqlQuery& closed =
                    prepared(QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE KjYear = ? AND Period = ?"));
                run(closed, {year, period});
                QSqlQuery& open =
                    prepared(QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagWh = 0 WHERE EndDealFlagWh <> 0"));
                run(open, {});
            } else {
                QSqlQuery& flagged = prepared(
                    QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagWh = 1 WHERE WhCode IN (%1)").arg(places));
                run(flagged, codes);
            }
            QSqlQuery& option = prepared(QStringLiteral("SELECT COUNT(*) FROM Gy_AccInformation WHERE SystemCode = "
                                                        "'KF' AND ItemCode = 'KFStartIntoQuan' AND ItemValue = '1'"));
            run(option, {});
            const bool opening = option.next() && option.value(0).toInt() > 0;
            option.finish();
            QSqlQuery& drop =
                prepared(QStringLiteral("DELETE FROM KF_MateLedger WHERE KjYear = ? AND Period = ? AND WhCode IN (%1)")
                             .arg(places));
            run(drop, QVariantList {year, period} + codes);
            const int key = year * 100 + period;
            QSqlQuery& ledger = prepared(
                QStringLiteral(
                    "INSERT INTO KF_MateLedger (KjYear, Period, WhCode, MNumber, StartQuan, ReceiptQuan, IssueQuan) "
                    "SELECT ?, ?, ?, x.MNumber, SUM(CASE WHEN x.k < ? THEN x.q ELSE 0 END), "
                    "SUM(CASE WHEN x.k = ? AND x.q > 0 THEN x.q ELSE 0 END), "
                    "SUM(CASE WHEN x.k = ? AND x.q < 0 THEN -x.q ELSE 0 END) FROM ("
                    "SELECT TRIM(p.MNumber) AS MNumber, d.kjYear * 100 + d.Period AS k, p.Quan AS q "
                    "FROM Kf_NowQuanMove p JOIN Gy_InOutMain d ON d.InOutMainID = p.InOutMainID WHERE p.WhCode = ? "
                    "UNION ALL SELECT TRIM(a.MNumber), COALESCE((SELECT MAX(c.KjYear * 100 + c.Period) "
                    "FROM Gy_kjrlb c WHERE c.qsrq <= a.AdjustTime), 0), a.Quan FROM Kf_NowQuanAdjust a "
                    "WHERE a.WhCode = ?%1) x WHERE x.k <= ? GROUP BY x.MNumber")
                    .arg(opening ? QStringLiteral(" UNION ALL SELECT TRIM(l.MNumber), 0, COALESCE(l.Quan, 0) FROM "
                                                  "Kf_StartSub l JOIN KF_StartMain o ON o.StartMainId = l.StartMainId "
                                                  "WHERE TRIM(o.WhCode) = ?")
                                 : QString()));
            // One warehouse a statement: each arm then finds the warehouse's rows through its index.
            for (const QString& w : warehouses)
                run(ledger,
                    QVariantList {year, period, w, key, key, key, w, w} + (opening ? QVariantList {w} : QVariantList())
                        + QVariantList {key});
        });
    }

    // The prepared queries given back, before the connection closes.
    void clear() { prepared_.clear(); }

private:
    QSqlQuery& prepared(const QString& text)
    {
        auto it = prepared_.find(text);
        if (it == prepared_.end()) {
            it = prepared_.insert(text, QSqlQuery(db_));
            it->setForwardOnly(true);
            if (!it->prepare(text))
                throw bench::failure(*it);
        }
        return *it;
    }
    static void run(QSqlQuery& q, const QVariantList& values)
    {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        bench::mustExec(q);
    }

    Connection& c_;
    QSqlDatabase db_;
    QHash<QString, QSqlQuery> prepared_;
};

// What a close writes: the period's flag, the warehouses' flags, every ledger row of June.
QByteArray closedBooks(Connection& c)
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    for (const char* sql :
         {"SELECT KjYear, Period, Kfjzbz FROM Gy_kjrlb ORDER BY KjYear, Period",
          "SELECT WhCode, EndDealFlagWh FROM Gy_Warehouse ORDER BY WhCode",
          "SELECT KjYear, Period, WhCode, MNumber, StartQuan, ReceiptQuan, IssueQuan FROM KF_MateLedger "
          "ORDER BY KjYear, Period, WhCode, MNumber"}) {
        c.eachRow(QString::fromLatin1(sql), {}, [&](const Row& r) {
            for (int i = 0; i < r.columnCount(); ++i)
                digest.addData(r.value(i).toString().toUtf8() + '\x1f');
            digest.addData("\n");
        });
        digest.addData("\f");
    }
    return digest.result();
}

void monthEnd(Connection& c, const char* engine, const Size& size)
{
    bool closed = true;
    // The books of the suite's first close, which every close of either side must leave.
    closed = closeMonth(c, juneClose()).ok();
    const QByteArray books = closedBooks(c);
    bool same = true;
    closed = reopenMonth(c, juneClose()).ok() && closed;
    PlainClose plain(c);
    const MonthRun june = juneClose();
    bool plainFailed = false;
    const Pair p = interleaved([&] { closed = closeMonth(c, juneClose()).ok() && closed; },
                               [&] {
                                   try {
                                       plain.close(june.period.year, june.period.period, june.warehouses);
                                   } catch (const DbError& e) {
                                       std::printf("  the plain close: %s\n", e.what());
                                       plainFailed = true;
                                   }
                               },
                               [&] {
                                   same = same && closedBooks(c) == books;
                                   closed = juneClosed(c) && reopenMonth(c, juneClose()).ok() && closed;
                               });
    plain.clear();
    const int ledgerRows = c.scalar("SELECT COUNT(*) FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = "
                                    "s.InOutMainID WHERE h.Period = 6")
                               .toInt();
    print(engine, size, "the month-end close of June", p,
          QStringLiteral("%1, over %2 lines of June; the plain close %3")
              .arg(closed ? "closed and reopened" : "FAILED")
              .arg(ledgerRows)
              .arg(plainFailed ? "FAILED"
                       : same  ? "wrote the same books"
                               : "WRONG (the books differ)"));
}

void monthlyReport(Connection& c, bench::PlainBooks& plain, const char* engine, const Size& size)
{
    BalanceQuery q;
    q.keys = {BalanceKey::Material, BalanceKey::Grade};
    q.span = BalanceSpan::days(june, juneEnd);
    q.filter.warehouses = {QStringLiteral("W1")};
    int rows = 0, plainRows = 0;
    double closing = 0, plainClosing = 0;
    const auto suite = [&] {
        const QVector<BalanceRow> r = stockBalance(c, q);
        rows = int(r.size());
        closing = 0;
        for (const BalanceRow& row : r)
            closing += row.figures.closing();
    };
    const auto bare = [&] {
        const std::vector<bench::PlainBooks::ReportRow> r = plain.report(QStringLiteral("W1"), june, juneEnd);
        plainRows = int(r.size());
        plainClosing = 0;
        for (const auto& row : r)
            plainClosing += row.opening + row.receipts - row.issues;
    };
    const Pair p = interleaved(suite, bare);
    print(engine, size, "the monthly report's figures", p,
          QStringLiteral("%1 rows closing %2; the plain program's %3 rows closing %4")
              .arg(rows)
              .arg(closing)
              .arg(plainRows)
              .arg(plainClosing));
}

// A clerk storing purchase receipts of three lines, one after another on a connection of its
// own, while `run` runs: the longest of the clerk's saves.
void clerkDuring(test::Installation& inst, const QString& db, const char* engine, const char* what,
                 const std::function<void()>& run)
{
    std::atomic<bool> done {false}, started {false};
    double longest = 0;
    int saves = 0, failed = 0;
    QString firstFailure;
    std::thread clerk([&] {
        Connection k = inst.openAsSuite(db);
        started = true;
        for (int n = 0; !done; ++n) {
            QElapsedTimer t;
            t.start();
            try {
                withRetry(k, [&] {
                    Transaction tx(k);
                    qint64 id = 0;
                    InsertUnderFreeBillNumber(
                        k, QStringLiteral("1201"), 2026, 6, QStringLiteral("W1"),
                        QStringLiteral("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, "
                                       "BillDate, WhCode, InOutFlag, SupplierCode, Maker) "
                                       "VALUES (?, '1201', ?, ?, 'W1', 1, 'S1', '仓管员')"),
                        [&](const QVariant& number) {
                            DrawBillIdOnce(k, QStringLiteral("1201"), id, QStringLiteral("none"));
                            return QVariantList {id, number, juneEnd};
                        });
                    for (int l = 1; l <= 3; ++l)
                        k.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan) "
                               "VALUES (?, ?, ?, 1)",
                               {id, l, QStringLiteral("M%1").arg(l)});
                    tx.commit();
                });
                ++saves;
            } catch (const DbError& e) {
                if (failed++ == 0)
                    firstFailure = e.text();
            }
            longest = std::max(longest, t.nsecsElapsed() / 1e6);
            QThread::msleep(5);
        }
    });
    while (!started)
        QThread::msleep(1);
    QThread::msleep(50);
    const double runMs = timed(run);
    done = true;
    clerk.join();
    std::printf("%-10s a clerk's saves during the %s (%.0f ms): %d saved, %d failed, longest %.1f ms%s\n", engine, what,
                runMs, saves, failed, longest,
                failed ? qPrintable(QStringLiteral(" (first failure: %1)").arg(firstFailure)) : "");
}

// The parts and sizes the arguments name (every one when none is named).
QStringList parts, sizeNames;

bool chosen(const QStringList& names, const char* name)
{
    return names.isEmpty() || names.contains(QLatin1String(name));
}

void run(const char* engine, const Size& size, bool larger)
{
    registerTemplateProcedures();
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHWORKS"));
    Connection c = set.open();
    Filler f {c, size, 0, {}};
    const double filling = timed([&] { f.all(); });
    std::printf("%-10s %-4s a month of %d work orders, %d stock documents and %d deliveries (%d lines), %d invoices, "
                "built in %.0f ms\n",
                engine, size.name, size.workOrders, size.documents, size.deliveries,
                c.scalar("SELECT COUNT(*) FROM Gy_InOutSub").toInt(), size.invoices, filling);
    Bare bare(c);
    // The ledger's and the statement's plain programs, on the same connection.
    bench::PlainBooks plain(c.qtDatabase());
    if (chosen(parts, "ledger"))
        ledger(c, bare, plain, engine, size);
    if (chosen(parts, "statement"))
        statement(c, bare, plain, engine, size);
    if (chosen(parts, "profit"))
        profit(c, bare, engine, size);
    if (chosen(parts, "supplier"))
        supplierStatement(c, bare, engine, size);
    if (chosen(parts, "receipts"))
        receiptStatement(c, bare, engine, size);
    if (chosen(parts, "payments"))
        paymentStatement(c, bare, engine, size);
    if (chosen(parts, "commission"))
        commissionList(c, bare, engine, size);
    for (const QString& part : std::as_const(parts))
        if (part == QLatin1String("calls") || part.startsWith(QLatin1String("calls:")))
            statementCalls(
                c, [&] { return set.open(); }, plain, engine, size,
                part.contains(u':') ? part.section(u':', 1).toInt() : 20);
    if (chosen(parts, "settlement"))
        settlement(c, engine, size);
    if (larger && chosen(parts, "samples"))
        settlementSamples(c, engine, size);
    if (chosen(parts, "close"))
        monthEnd(c, engine, size);
    if (chosen(parts, "report"))
        monthlyReport(c, plain, engine, size);
    if (larger && chosen(parts, "clerk")) {
        // The same clerk while the plain settlement runs: what a settlement that locks as the
        // suite's does costs the clerk anyway.
        clerkDuring(set.installation(), set.database(), engine, "settlement run",
                    [&] { runAutoSettlement(c, {}, login()); });
        bench::resetSettlements(c);
        clerkDuring(set.installation(), set.database(), engine, "plain settlement", [&] { plainSettlement(c); });
        bench::resetSettlements(c);
    }
}

bool runSizes(const char* engine)
{
    const Size sizes[] = {{"1x", 300, 2000, 200, 100}, {"10x", 3000, 20000, 2000, 1000}};
    for (const Size& s : sizes)
        if (chosen(sizeNames, s.name))
            run(engine, s, &s == &sizes[1]);
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        (a.endsWith(QLatin1Char('x')) ? sizeNames : parts) << a;
    }
    return test::runOnEngines(app, runSizes);
}
