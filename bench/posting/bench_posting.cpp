// Stock posting with several workstations auditing at once: 1, 8 and 32 processes audit
// one-line receipts through the suite's audit path (postStockAudit: the header marked, the
// document posted into Kf_NowQuan by KF_SP_EndQuanNew, run again on a conflict), with every
// line on one material and spread over 1,000 materials. The processes connect first and start
// together; each figure is the median of six rounds, the suite's run and the bare's taking turns
// to go first, and the line prints the suite's time divided by the bare's, and the processor
// time the workers used an audit on the client's side. On SQLite and, when the environment names
// the test server (QORV_TEST_ENGINE=postgresql with QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on
// PostgreSQL. Afterwards current stock is checked to equal the posted lines; on PostgreSQL the
// 8-process line also tells how many of the audit's header updates the server did in place. The
// account set is restored from the template of the program folder (QORV_PROGRAM_DIR, else ../bin
// beside this program).
// Then the audit of purchase receipts of 200 lines, each line with a batch and made from a
// notice line, through the receipt's audit (the store's audit of its kind: mark, posting, batch
// rows, the notice's received quantities, the amount), one workstation, the best of three rounds.
// Then the unaudit of one receipt of 1,000 and of 5,000 lines made from a notice, each line its
// own stock position, through the receipt's unaudit, nine rounds taking turns to go first, the
// median and the best printed: the receipt's unaudit grows with the lines as its bare does.
// Then the audit and the unaudit of one other issue of 1,000 lines kept by batch through the
// stock document store, the best of three rounds; and the same document as a material issue
// through the material issue's audit and unaudit.
// Last the audit of a transfer of 200 lines from W1 to W2 (its generated other issue and other
// receipt written unaudited and linked in the audit's transaction, each under its store's
// checks; their own audits move the stock), the suite and its bare taking turns: three warm-up
// rounds, then fifteen timed to the microsecond, the best and the median of each printed; the
// transfer's unaudit takes each round back.
//
// Every bare is a plain program with statements of its own (bench/clerks/plain_clerk.h, the
// clerks bench's): the same rows read and written, the same locks, checks and transactions as
// the suite's audit or unaudit of the same document, each transaction under the audit's retry
// policy, its statements prepared once a connection. After every run the books the two sides
// left are compared row by row (WRONG when they differ).
//
// Optional argument: one-line audits per run (4000), shared out among the processes; 0 skips
// them and measures the receipts only; "transfer" measures the transfer only. A second argument
// "audits" measures the one-line audits only.
#include "bench/clerks/plain_clerk.h"
#include "bench/common/account_set.h"
#include "bench/common/timing.h"
#include "bench/common/workers.h"
#include "common/documents/stock/material_issue.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/stock_transfer.h"
#include "common/documents/stock/other_stock.h"
#include "database/procedures/stock_posting.h"
#include "platform/db/connection.h"
#include "platform/db/retry.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace qorv;

namespace {

using bench::cpuUs;
using bench::medianOf;
using bench::nowUs;
using bench::PlainClerk;
using bench::PlainKind;
using bench::printSpan;
using bench::waitForStart;
using bench::WorkerRun;

// The suite's audit policy, which the bare transactions retry under too.
const RetryPolicy auditRetry = StockAudit().retry;

QString material(qint64 id, int materials)
{
    return QStringLiteral("M%1").arg(id % materials, 4, 10, QLatin1Char('0'));
}

const QString auditor = QStringLiteral("主管.张三");

// The plain program's login: the auditor, the transfer's login date and its period.
bench::PlainLogin plainLogin() { return {auditor, QDate(2026, 3, 9), 2026, 3}; }

// Every row the `selects` return, in their order, as one digest (a Null told from an empty
// text): two runs that wrote the same books give the same.
QByteArray booksOf(Connection& c, std::initializer_list<const char*> selects)
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    for (const char* sql : selects) {
        c.eachRow(QString::fromUtf8(sql), {}, [&](const Row& r) {
            for (int i = 0; i < r.columnCount(); ++i)
                digest.addData((r.isNull(i) ? QByteArray("\x01") : r.value(i).toString().toUtf8()) + '\x1f');
            digest.addData("\n");
        });
        digest.addData("\f");
    }
    return digest.result();
}

// Current stock and the moves, every column the posting writes.
const char* const stockRows = "SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, "
                              "AssiQuan FROM Kf_NowQuan ORDER BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
                              "AssiUnitCode";
const char* const moveRows = "SELECT InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
                             "Quan, AssiQuan FROM Kf_NowQuanMove ORDER BY InOutMainID, MNumber, WhCode, MArea, "
                             "BatchNum, PrjCode, GradeCode, AssiUnitCode";
const char* const headerRows = "SELECT InOutMainID, KFChecker, allMoney FROM Gy_InOutMain ORDER BY InOutMainID";

// The books of the first run, which every later run of either side must leave again.
struct SameBooks
{
    QByteArray first;
    bool same = true;
    void check(const QByteArray& now)
    {
        if (first.isEmpty())
            first = now;
        same = same && now == first;
    }
};

// "--suite <database> <first id> <count>": audits the documents through the audit path.
int suiteWorker(const QStringList& args)
{
    Connection c = bench::openWorkerConnection(args.at(0));
    const qint64 first = args.at(1).toLongLong();
    const int count = args.at(2).toInt();
    StockAudit a;
    a.auditor = auditor;
    waitForStart();
    const qint64 began = nowUs();
    const qint64 cpuBefore = cpuUs();
    for (int i = 0; i < count; ++i) {
        a.documentId = first + i;
        if (postStockAudit(c, a) != StockAuditResult::Done)
            return 2;
    }
    printSpan(began, cpuBefore);
    return 0;
}

// "--bare <database> <first id> <count>": the same audits through the plain program.
int bareWorker(const QStringList& args)
{
    Connection c = bench::openWorkerConnection(args.at(0));
    const qint64 first = args.at(1).toLongLong();
    const int count = args.at(2).toInt();
    PlainClerk clerk(c, auditRetry, plainLogin());
    waitForStart();
    const qint64 began = nowUs();
    const qint64 cpuBefore = cpuUs();
    for (int i = 0; i < count; ++i)
        clerk.audit(PlainKind::Stock, first + i);
    printSpan(began, cpuBefore);
    clerk.clear();
    return 0;
}

void resetStock(Connection& c, int materials)
{
    Transaction tx(c);
    c.exec("DELETE FROM Kf_NowQuanMove");
    c.exec("DELETE FROM Kf_NowQuan");
    // Only the audited headers: the next audit then finds them as a form leaves them.
    c.exec("UPDATE Gy_InOutMain SET KFChecker = '' WHERE KFChecker <> ''");
    for (int m = 0; m < materials; ++m)
        c.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, EndQuan) VALUES (?, 'W1', 0)", {material(m, materials)});
    tx.commit();
}

// PostgreSQL: how many updates of Gy_InOutMain the server made so far, and how many of them in
// place (a new row version on the same page, no new index entries).
struct HeaderUpdates
{
    qint64 all = 0;
    qint64 inPlace = 0;
};

HeaderUpdates headerUpdateCounts(Connection& c)
{
    if (!c.isPostgres())
        return {};
    const RecordSet r =
        c.query("SELECT n_tup_upd, n_tup_hot_upd FROM pg_stat_user_tables WHERE relname = 'gy_inoutmain'");
    return r.isEmpty()
        ? HeaderUpdates {}
        : HeaderUpdates {r.first().value("n_tup_upd").toLongLong(), r.first().value("n_tup_hot_upd").toLongLong()};
}

// The header updates since `before` and their share done in place; the workers' counts reach
// the server's statistics shortly after they end.
QString headerUpdatesInPlace(Connection& c, const HeaderUpdates& before)
{
    QThread::msleep(1500);
    const HeaderUpdates now = headerUpdateCounts(c);
    const qint64 all = now.all - before.all;
    return QStringLiteral("   header updates in place: %1 of %2").arg(now.inPlace - before.inPlace).arg(all);
}

bool stockIsRight(Connection& c, int expected)
{
    return c.scalar("SELECT SUM(EndQuan) FROM Kf_NowQuan").toInt() == expected
        && c.scalar("SELECT COUNT(*) FROM Kf_NowQuanMove").toInt() == expected;
}

// ----- purchase receipts of 200 lines --------------------------------------------------------

constexpr int receiptLines = 200;

// Receipts 100001 on, each from its own notice (same id) whose lines it receives in full.
void addReceipts(Connection& c, int receipts)
{
    Transaction tx(c);
    c.exec("UPDATE Gy_Material SET purinvcon1 = 1, purinvcon2 = 1, ispcgl = 1");
    for (int r = 0; r < receipts; ++r) {
        const qint64 id = 100001 + r;
        c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, Checker) "
               "VALUES (?, '1104', ?, 'W1', '主管')",
               {id, QStringLiteral("SL%1").arg(id)});
        c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, WhCode, KFChecker, ReceiptID, RedBlueFlag) "
               "VALUES (?, '1201', 'W1', '', ?, 0)",
               {id, QString::number(id)});
        for (int l = 1; l <= receiptLines; ++l) {
            const QString m = material(l - 1, 1000);
            c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, SaveQuan) "
                   "VALUES (?, ?, ?, 5, 5)",
                   {id, l, m});
            c.exec(
                "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, BatchNum, FactReceiptQuan, Price, EMoney) "
                "VALUES (?, ?, ?, ?, 5, 2.5, 12.5)",
                {id, l, m, QStringLiteral("B%1").arg(l)});
        }
    }
    tx.commit();
}

void resetReceipts(Connection& c)
{
    Transaction tx(c);
    c.exec("DELETE FROM Kf_NowQuanMove");
    c.exec("DELETE FROM Kf_NowQuan");
    c.exec("DELETE FROM kf_batch");
    c.exec("UPDATE Cg_PurReciptSub SET FactReceiptQuan = 0");
    c.exec("UPDATE Gy_InOutMain SET KFChecker = '', allMoney = 0 WHERE KFChecker <> ''");
    tx.commit();
}

bool receiptsAreRight(Connection& c, int receipts)
{
    const int lines = receipts * receiptLines;
    return c.scalar("SELECT SUM(EndQuan) FROM Kf_NowQuan").toDouble() == lines * 5.0
        && c.scalar("SELECT COUNT(*) FROM kf_batch").toInt() == lines
        && c.scalar("SELECT SUM(FactReceiptQuan) FROM Cg_PurReciptSub").toDouble() == lines * 5.0
        && c.scalar("SELECT SUM(allMoney) FROM Gy_InOutMain").toDouble() == lines * 12.5;
}

StockContext receiptContext()
{
    StockContext ctx;
    ctx.operatorName = auditor;
    ctx.options.KF_Check = 1;
    return ctx;
}

// Receipts per second through the receipt's audit.
double suiteReceipts(Connection& c, int receipts)
{
    const StockContext ctx = receiptContext();
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < receipts; ++r)
        if (!auditStockDocument(c, purchaseReceiptPolicy(), 100001 + r, ctx).ok())
            return -1;
    return receipts * 1000.0 / double(std::max<qint64>(1, t.elapsed()));
}

// Receipts per second of the same audits through the plain program.
double bareReceipts(PlainClerk& clerk, int receipts)
{
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < receipts; ++r)
        clerk.audit(PlainKind::Receipt, 100001 + r);
    return receipts * 1000.0 / double(std::max<qint64>(1, t.elapsed()));
}

// What a receipt's audit writes: stock, the moves, the batch rows, the notices' received
// quantities, the headers' mark and amount.
QByteArray receiptBooks(Connection& c)
{
    return booksOf(c,
                   {stockRows, moveRows,
                    "SELECT FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, OutGasQuan, inprice, isqc "
                    "FROM kf_batch ORDER BY FatherTableNum, SubTableNum",
                    "SELECT PurReciptMainID, PurReciptSubID, FactReceiptQuan FROM Cg_PurReciptSub "
                    "ORDER BY PurReciptMainID, PurReciptSubID",
                    headerRows});
}

bool runReceipts(Connection& c, int receipts)
{
    addReceipts(c, receipts);
    bench::settleOnServer(c, {"Gy_InOutMain", "Gy_InOutSub", "Cg_PurReciptMain", "Cg_PurReciptSub", "Kf_NowQuan"});
    PlainClerk clerk(c, auditRetry, plainLogin());
    SameBooks books;
    bool ok = true;
    double suite = 0, bare = 0;
    for (int round = 0; round < 3; ++round) {
        resetReceipts(c);
        suite = std::max(suite, suiteReceipts(c, receipts));
        ok = ok && receiptsAreRight(c, receipts);
        books.check(receiptBooks(c));
        resetReceipts(c);
        bare = std::max(bare, bareReceipts(clerk, receipts));
        ok = ok && receiptsAreRight(c, receipts);
        books.check(receiptBooks(c));
    }
    clerk.clear();
    ok = ok && books.same;
    // The goal: the receipt's audit takes at most 1.3 times the bare statements' time.
    std::printf("  purchase receipts of %d lines: receipt audit %6.1f/s  bare %6.1f/s  "
                "suite time ÷ bare time %.2f  %s\n",
                receiptLines, suite, bare, suite > 0 ? bare / suite : 0.0, ok ? "checked" : "WRONG");
    return ok && suite > 0 && bare > 0;
}

// ----- the unaudit of one large receipt -------------------------------------------------------

// Receipt 200001 of `lines` lines, each its own stock position (a batch of its own), made from
// notice 200001 whose lines (one a receipt line, the same materials) it receives in full.
void addLargeReceipt(Connection& c, int lines)
{
    Transaction tx(c);
    c.exec("UPDATE Gy_Material SET purinvcon1 = 1, purinvcon2 = 1");
    c.exec("DELETE FROM kf_batch WHERE FatherTableNum = 200001");
    c.exec("DELETE FROM Kf_NowQuanMove WHERE InOutMainID = 200001");
    c.exec("DELETE FROM Gy_InOutSub WHERE InOutMainID = 200001");
    c.exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = 200001");
    c.exec("DELETE FROM Cg_PurReciptSub WHERE PurReciptMainID = 200001");
    c.exec("DELETE FROM Cg_PurReciptMain WHERE PurReciptMainID = 200001");
    c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, Checker) "
           "VALUES (200001, '1104', 'SL200001', 'W1', '主管')");
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, WhCode, KFChecker, ReceiptID, RedBlueFlag) "
           "VALUES (200001, '1201', 'W1', '', '200001', 0)");
    for (int l = 1; l <= lines; ++l) {
        c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, SaveQuan) "
               "VALUES (200001, ?, ?, 5, 5)",
               {l, material(l - 1, 1000)});
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, BatchNum, FactReceiptQuan, Price, EMoney) "
               "VALUES (200001, ?, ?, ?, 5, 2.5, 12.5)",
               {l, material(l - 1, 1000), QStringLiteral("U%1").arg(l)});
    }
    tx.commit();
}

// Milliseconds of the receipt's unaudit (the store's unaudit of its kind: the header, the posting taken
// back with its check that no position goes below zero, the batch rows, the notice's received
// quantities, the amount); the audit before it is not timed.
qint64 suiteUnaudit(Connection& c)
{
    const StockContext ctx = receiptContext();
    if (!auditStockDocument(c, purchaseReceiptPolicy(), 200001, ctx).ok())
        return -1;
    QElapsedTimer t;
    t.start();
    if (!unauditStockDocument(c, purchaseReceiptPolicy(), 200001, ctx).ok())
        return -1;
    return t.elapsed();
}

// Milliseconds of the same unaudit through the plain program, after the receipt's audit (not
// timed).
qint64 bareUnaudit(Connection& c, PlainClerk& clerk)
{
    if (!auditStockDocument(c, purchaseReceiptPolicy(), 200001, receiptContext()).ok())
        return -1;
    QElapsedTimer t;
    t.start();
    try {
        clerk.unaudit(PlainKind::Receipt, 200001);
    } catch (const DbError&) {
        return -1;
    }
    return t.elapsed();
}

bool unauditIsRight(Connection& c)
{
    return c.scalar("SELECT COUNT(*) FROM Kf_NowQuanMove WHERE InOutMainID = 200001").toInt() == 0
        && c.scalar("SELECT COUNT(*) FROM kf_batch WHERE FatherTableNum = 200001").toInt() == 0
        && c.scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE BatchNum LIKE 'U%'").toDouble() == 0
        && c.scalar("SELECT COALESCE(SUM(FactReceiptQuan), 0) FROM Cg_PurReciptSub WHERE PurReciptMainID = 200001")
               .toDouble()
        == 0;
}

bool runLargeUnaudits(Connection& c)
{
    bool ok = true;
    for (const int lines : {1000, 5000}) {
        addLargeReceipt(c, lines);
        bench::settleOnServer(c, {"Gy_InOutMain", "Gy_InOutSub", "Kf_NowQuan"});
        PlainClerk clerk(c, auditRetry, plainLogin());
        SameBooks books;
        bool right = true;
        // Nine rounds, the suite's first in every other one: the server's time for the same
        // statements varies from one unaudit to the next by more than a fifth.
        std::vector<double> suiteRounds, bareRounds;
        for (int round = 0; round < 9; ++round) {
            const auto suiteSide = [&] {
                const qint64 s = suiteUnaudit(c);
                right = right && s >= 0 && unauditIsRight(c);
                books.check(receiptBooks(c));
                suiteRounds.push_back(double(s));
            };
            const auto bareSide = [&] {
                const qint64 b = bareUnaudit(c, clerk);
                right = right && b >= 0 && unauditIsRight(c);
                books.check(receiptBooks(c));
                bareRounds.push_back(double(b));
            };
            if (round % 2 == 0) {
                suiteSide();
                bareSide();
            } else {
                bareSide();
                suiteSide();
            }
        }
        clerk.clear();
        right = right && books.same;
        const double suite = medianOf(suiteRounds), bare = medianOf(bareRounds);
        const double bestSuite = *std::min_element(suiteRounds.begin(), suiteRounds.end());
        const double bestBare = *std::min_element(bareRounds.begin(), bareRounds.end());
        std::printf("  unaudit of a receipt of %d lines (9 rounds): receipt unaudit median %4.0f ms, best %4.0f ms; "
                    "bare median %4.0f ms, best %4.0f ms; time x bare: median %.2f, best %.2f  %s\n",
                    lines, suite, bestSuite, bare, bestBare, bare > 0 ? suite / bare : 0.0,
                    bestBare > 0 ? bestSuite / bestBare : 0.0, right ? "checked" : "WRONG");
        ok = ok && right && suite >= 0 && bare >= 0;
    }
    return ok;
}

// ----- the audit and unaudit of one large other issue ---------------------------------------

// Other receipt 300001 brings 10 of each of 1,000 materials kept by batch into W1, a batch of its
// own each (posted and its batch rows recorded as its audit does); other issue 300002 takes 4 of
// each out again.
void addOtherIssue(Connection& c, int lines)
{
    Transaction tx(c);
    c.exec("UPDATE Gy_Material SET ispcgl = 1, IsGrade = 0");
    for (const char* t : {"kf_batch", "Kf_NowQuanMove", "Kf_NowQuan"})
        c.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    c.exec("DELETE FROM Gy_InOutSub WHERE InOutMainID IN (300001, 300002)");
    c.exec("DELETE FROM Gy_InOutMain WHERE InOutMainID IN (300001, 300002)");
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, KFChecker, RedBlueFlag) "
           "VALUES (300001, '1203', 'QR300001', 'W1', 1, '主管.张三', 0), "
           "(300002, '1206', 'QC300002', 'W1', 0, '', 0)");
    for (int l = 1; l <= lines; ++l) {
        const QString m = material(l - 1, 1000), batch = QStringLiteral("V%1").arg(l);
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, BatchNum, FactReceiptQuan, Price, EMoney) "
               "VALUES (300001, ?, ?, ?, 10, 2, 20)",
               {l, m, batch});
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, BatchNum, FactIssueQuan, Price, IssueMoney) "
               "VALUES (300002, ?, ?, ?, 4, 2, 8)",
               {l, m, batch});
    }
    postStockDocument(c, 300001, StockPosting::Audit);
    c.exec("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum) "
           "SELECT InOutMainID, InOutSubID, 'W1', MNumber, BatchNum FROM Gy_InOutSub WHERE InOutMainID = 300001");
    tx.commit();
}

StockContext otherIssueContext()
{
    StockContext ctx;
    ctx.operatorName = auditor;
    ctx.options.KF_Check = 1;
    ctx.options.KF_Batch = 1;
    return ctx;
}

// Stock and the batch counters as the issue's state says: taken out (audited) or not.
bool otherIssueIsRight(Connection& c, int lines, bool audited)
{
    const double left = audited ? 6 : 10;
    return c.scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan").toDouble() == lines * left
        && c.scalar("SELECT COALESCE(SUM(AddupIssueQuan), 0) FROM Gy_InOutSub WHERE InOutMainID = 300001").toDouble()
        == (audited ? lines * 4.0 : 0.0)
        && (c.scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = 300002 AND KFChecker <> ''").toInt() == 1)
        == audited;
}

// What the issue's audit writes: stock, the moves, the batches' issued quantities on the
// receipt's lines, the headers' mark.
QByteArray issueBooks(Connection& c)
{
    return booksOf(c,
                   {stockRows, moveRows,
                    "SELECT InOutMainID, InOutSubID, AddupIssueQuan FROM Gy_InOutSub ORDER BY InOutMainID, "
                    "InOutSubID",
                    headerRows});
}

// The books after the audit and after the unaudit, which every round of either side must leave.
struct IssueBooks
{
    SameBooks audited, unaudited;
};

// Milliseconds of `auditIt` and then of `unauditIt` (each true when done), the issue's state
// and books checked after each.
bool timeIssue(Connection& c, int lines, IssueBooks& books, qint64& audit, qint64& unaudit,
               const std::function<bool()>& auditIt, const std::function<bool()>& unauditIt)
{
    QElapsedTimer t;
    t.start();
    if (!auditIt())
        return false;
    audit = t.restart();
    if (!otherIssueIsRight(c, lines, true))
        return false;
    books.audited.check(issueBooks(c));
    t.restart();
    if (!unauditIt())
        return false;
    unaudit = t.elapsed();
    books.unaudited.check(issueBooks(c));
    return otherIssueIsRight(c, lines, false);
}

// The issue's audit and unaudit through `policy` (the header marked; the stored lines read;
// their stock rows locked and their stock read in one statement; posted; each line's quantity
// charged to its batch's source line; and back) beside the plain program's, the best of three
// rounds of each; printed as `what`.
bool measureOtherIssue(Connection& c, const StockPolicy& policy, const StockContext& ctx, int lines, const char* what)
{
    PlainClerk clerk(c, auditRetry, plainLogin());
    IssueBooks books;
    const auto plain = [&](bool audit) {
        try {
            if (audit)
                clerk.audit(PlainKind::Issue, 300002);
            else
                clerk.unaudit(PlainKind::Issue, 300002);
            return true;
        } catch (const DbError& e) {
            std::printf("  the plain %s: %s\n", audit ? "audit" : "unaudit", e.what());
            return false;
        }
    };
    qint64 a = 0, u = 0;
    qint64 suiteAudit = -1, suiteUnaudit = -1, bareAudit = -1, bareUnaudit = -1;
    const auto best = [](qint64& kept, qint64 now) { kept = kept < 0 ? now : std::min(kept, now); };
    bool right = true;
    for (int round = 0; round < 3 && right; ++round) {
        right = timeIssue(
            c, lines, books, a, u, [&] { return auditStockDocument(c, policy, 300002, ctx).ok(); },
            [&] { return unauditStockDocument(c, policy, 300002, ctx).ok(); });
        best(suiteAudit, a);
        best(suiteUnaudit, u);
        right = right
            && timeIssue(
                    c, lines, books, a, u, [&] { return plain(true); }, [&] { return plain(false); });
        best(bareAudit, a);
        best(bareUnaudit, u);
    }
    clerk.clear();
    right = right && books.audited.same && books.unaudited.same;
    const auto ratio = [](qint64 suite, qint64 bare) { return bare > 0 ? double(suite) / double(bare) : 0.0; };
    std::printf("  %s of %d lines kept by batch: audit %5lld ms (bare %5lld ms, time %.2f x bare)  "
                "unaudit %5lld ms (bare %5lld ms, time %.2f x bare)  %s\n",
                what, lines, static_cast<long long>(suiteAudit), static_cast<long long>(bareAudit),
                ratio(suiteAudit, bareAudit), static_cast<long long>(suiteUnaudit), static_cast<long long>(bareUnaudit),
                ratio(suiteUnaudit, bareUnaudit), right ? "checked" : "WRONG");
    return right;
}

bool runOtherIssue(Connection& c)
{
    const int lines = 1000;
    addOtherIssue(c, lines);
    bench::settleOnServer(c, {"Gy_InOutMain", "Gy_InOutSub", "Kf_NowQuan", "kf_batch", "Gy_Material"});
    bool right = measureOtherIssue(c, otherIssuePolicy(), otherIssueContext(), lines, "other issue");
    // The same document as a material issue, through the material issue's audit and unaudit
    // (which also mark its work order and charge its issue request: it has neither here).
    c.exec("UPDATE Gy_InOutMain SET BillCode = '1204' WHERE InOutMainID = 300002");
    right = measureOtherIssue(c, materialIssuePolicy(), otherIssueContext(), lines, "material issue") && right;
    c.exec("UPDATE Gy_Material SET ispcgl = 0");
    return right;
}

// ----- the transfer ------------------------------------------------------------------------

constexpr qint64 transferId = 400001;

TransferContext transferContext()
{
    TransferContext ctx;
    ctx.operatorName = auditor;
    ctx.options.KF_Check = 1;
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    ctx.loginDate = QDate(2026, 3, 9);
    return ctx;
}

// A saved transfer of `lines` lines, each its own material, with 10 of each in W1.
void addTransfer(Connection& c, int lines)
{
    Transaction tx(c);
    for (const char* t : {"kf_batch", "Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain"})
        c.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    if (c.scalar("SELECT COUNT(*) FROM Gy_kjrlb WHERE KjYear = 2026").toInt() == 0)
        bench::addCalendar2026(c);
    c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W2', 'W2')");
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, KFChecker, RedBlueFlag) "
           "VALUES (300001, '1203', 'QR300001', 'W1', 1, '主管.张三', 0)");
    c.exec("INSERT INTO KF_MoveMain (MoveMainID, BillCode, BillNum, BillDate, WhCode1, WhCode2, DeptCode1, DeptCode2, "
           "kjyear, period, Remark, Maker, Checker, ChalkitupMan, InMainId, OutMainId) "
           "VALUES (?, '1207', 'DB400001', ?, 'W1', 'W2', 'D1', 'D2', 2026, 3, '', ?, '', '', 0, 0)",
           {transferId, QDate(2026, 3, 5), auditor});
    for (int l = 1; l <= lines; ++l) {
        const QString m = material(l - 1, 1000);
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, Price, EMoney) "
               "VALUES (300001, ?, ?, 10, 2, 20)",
               {l, m});
        c.exec("INSERT INTO KF_MoveSub (MoveMainID, MoveSubID, MNumber, BatchNum, Quan, Price, EMoney, PlanPrice, "
               "PlanMoney, InOutSubId1, InOutSubId2) VALUES (?, ?, ?, '', 4, 2, 8, 0, 0, ?, ?)",
               {transferId, l, m, l, l});
    }
    postStockDocument(c, 300001, StockPosting::Audit);
    tx.commit();
}

// The transfer's state: audited with its generated documents there, unaudited (with as many
// lines each as the transfer), or unaudited without them; the stock all in W1 either way.
bool transferIsRight(Connection& c, int lines, bool audited)
{
    const auto in = [&](const char* wh) {
        return c.scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE WhCode = ?", {QLatin1String(wh)})
            .toDouble();
    };
    const int generated =
        c.scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE OperType IN ('调拨出库', '调拨入库') AND KFChecker = ''")
            .toInt();
    const int generatedLines = c.scalar("SELECT COUNT(*) FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = "
                                        "s.InOutMainID WHERE h.OperType IN ('调拨出库', '调拨入库')")
                                   .toInt();
    return in("W1") == lines * 10.0 && in("W2") == 0.0 && generated == (audited ? 2 : 0)
        && generatedLines == (audited ? 2 * lines : 0);
}

// Microseconds of the same audit through the plain program; -1 when it refused.
qint64 bareTransfer(PlainClerk& clerk)
{
    QElapsedTimer t;
    t.start();
    try {
        clerk.audit(PlainKind::Transfer, transferId);
    } catch (const DbError& e) {
        std::printf("  the plain transfer: %s\n", e.what());
        return -1;
    }
    return t.nsecsElapsed() / 1000;
}

// What the transfer's audit writes: its generated receipt and issue with their lines (ids and
// numbers left out, which each audit draws anew), the transfer's mark and links, stock.
QByteArray transferBooks(Connection& c)
{
    return booksOf(
        c,
        {"SELECT h.OperType, h.BillCode, h.WhCode, h.InOutFlag, h.KFChecker, h.kjYear, h.Period, h.BillDate, "
         "h.OperbillNum, h.DeptCode, h.InOutClassCode, h.PersonCode, h.Remark, h.PrjCode, h.Maker, h.RedBlueFlag, "
         "s.InOutSubID, s.MNumber, s.MArea, s.BatchNum, s.Price, s.EMoney, s.IssueMoney, s.PlanMoney, "
         "s.FactReceiptQuan, s.FactIssueQuan, s.InvalidDate, s.PlanPrice, s.GradeCode, s.AssiUnitCode, "
         "s.ConverRate1, s.ConverRate2, s.AssiReceiptQuan, s.AssiIssueQuan FROM Gy_InOutMain h "
         "JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID WHERE h.OperType IN ('调拨出库', '调拨入库') "
         "ORDER BY h.OperType, s.InOutSubID",
         "SELECT m.MoveMainID, m.Checker, i.OperType, o.OperType FROM KF_MoveMain m "
         "LEFT JOIN Gy_InOutMain i ON i.InOutMainID = m.InMainId LEFT JOIN Gy_InOutMain o "
         "ON o.InOutMainID = m.OutMainId ORDER BY m.MoveMainID",
         "SELECT MoveSubID, InOutSubId1, InOutSubId2 FROM KF_MoveSub ORDER BY MoveMainID, MoveSubID", stockRows});
}

bool runTransfer(Connection& c)
{
    const int lines = 200;
    addTransfer(c, lines);
    bench::settleOnServer(c, {"Gy_InOutMain", "Gy_InOutSub", "Kf_NowQuan", "KF_MoveMain", "KF_MoveSub", "Gy_Material"});
    const TransferContext ctx = transferContext();
    bool right = transferIsRight(c, lines, false);
    PlainClerk clerk(c, auditRetry, plainLogin());
    SameBooks books;
    // One round: the audit, its unaudit, the bare writes, the unaudit again; the two take turns,
    // so that a machine busy with other work slows both alike.
    std::vector<double> suite, bare;
    const auto round = [&](bool kept) {
        QElapsedTimer t;
        t.start();
        right = auditTransfer(c, transferId, ctx).ok() && right;
        const double s = t.nsecsElapsed() / 1e6;
        right = transferIsRight(c, lines, true) && right;
        books.check(transferBooks(c));
        right = unauditTransfer(c, transferId, ctx).ok() && right;
        right = transferIsRight(c, lines, false) && right;
        const qint64 bareUs = bareTransfer(clerk);
        right = bareUs >= 0 && right;
        const double b = bareUs / 1000.0;
        right = transferIsRight(c, lines, true) && right;
        books.check(transferBooks(c));
        // The bare's writes are the audit's: the transfer's unaudit takes them back as well.
        right = unauditTransfer(c, transferId, ctx).ok() && right;
        right = transferIsRight(c, lines, false) && right;
        if (kept) {
            suite.push_back(s);
            bare.push_back(b);
        }
    };
    // Warm-up: the statements prepared and cached, the pages in memory.
    for (int i = 0; i < 3; ++i)
        round(false);
    constexpr int rounds = 15;
    for (int i = 0; i < rounds; ++i)
        round(true);
    clerk.clear();
    right = right && books.same;
    const double bestSuite = *std::min_element(suite.begin(), suite.end());
    const double bestBare = *std::min_element(bare.begin(), bare.end());
    const double medSuite = medianOf(suite), medBare = medianOf(bare);
    std::printf("  transfer of %d lines W1 -> W2 (3 warm-up rounds, %d rounds): audit best %7.2f ms, median %7.2f ms; "
                "bare best %7.2f ms, median %7.2f ms; time x bare: best %.2f, median %.2f (goal <= 1.50)  %s\n",
                lines, rounds, bestSuite, medSuite, bestBare, medBare, bestSuite / bestBare, medSuite / medBare,
                right ? "checked" : "WRONG");
    return right;
}

bool run(const char* engine, int total, bool onlyTransfer, bool onlyAudits)
{
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHPOST"));
    Connection c = set.open();
    {
        Transaction tx(c);
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', 'W1')");
        for (int m = 0; m < 1000; ++m)
            c.exec("INSERT INTO Gy_Material (MNumber) VALUES (?)", {material(m, 1000)});
        tx.commit();
    }
    bool ok = true;
    if (onlyTransfer) {
        std::printf("engine: %s, the transfer only\n", engine);
        return runTransfer(c);
    }
    std::printf("engine: %s, %d audits of one-line documents a run, shared out among the processes\n", engine, total);
    for (const int materials : {1, 1000}) {
        if (total == 0)
            break;
        {
            Transaction tx(c);
            c.exec("DELETE FROM Gy_InOutSub");
            c.exec("DELETE FROM Gy_InOutMain");
            for (int id = 1; id <= total; ++id) {
                c.exec(
                    "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, WhCode, KFChecker) VALUES (?, '1201', 'W1', '')",
                    {id});
                c.exec(
                    "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan) VALUES (?, 1, ?, 1)",
                    {id, material(id, materials)});
            }
            tx.commit();
        }
        // Documents are saved long before they are audited: the server has settled the new rows
        // (statistics, visibility) by then, as its background vacuum does.
        bench::settleOnServer(c, {"Gy_InOutMain", "Gy_InOutSub"});
        for (const int processes : {1, 8, 32}) {
            // The two kinds run in turn, five rounds, and each keeps its median round: a machine
            // busy with other work then slows both alike instead of the one that ran at the time.
            std::vector<double> suiteRounds, bareRounds, suiteCpu, bareCpu;
            bool suiteOk = true, bareOk = true;
            SameBooks books;
            QString inPlace;
            // Six rounds, the suite's run first in every other one: with the same workers in
            // both places, the first run of a round took up to a twentieth longer than the
            // second.
            for (int round = 0; round < 6; ++round) {
                const auto suiteRound = [&] {
                    resetStock(c, materials);
                    const HeaderUpdates headerUpdates = headerUpdateCounts(c);
                    const WorkerRun suiteRun =
                        bench::runWorkers({QStringLiteral("--suite"), set.database()}, processes, total);
                    suiteRounds.push_back(suiteRun.perSecond);
                    suiteCpu.push_back(suiteRun.cpuUsPerAudit);
                    suiteOk = suiteOk && stockIsRight(c, total);
                    books.check(booksOf(c, {stockRows, moveRows, headerRows}));
                    if (round == 0 && processes == 8 && c.isPostgres())
                        inPlace = headerUpdatesInPlace(c, headerUpdates);
                };
                const auto bareRound = [&] {
                    resetStock(c, materials);
                    const WorkerRun bareRun =
                        bench::runWorkers({QStringLiteral("--bare"), set.database()}, processes, total);
                    bareRounds.push_back(bareRun.perSecond);
                    bareCpu.push_back(bareRun.cpuUsPerAudit);
                    bareOk = bareOk && stockIsRight(c, total);
                    books.check(booksOf(c, {stockRows, moveRows, headerRows}));
                };
                if (round % 2 == 0) {
                    suiteRound();
                    bareRound();
                } else {
                    bareRound();
                    suiteRound();
                }
            }
            const double suite = medianOf(suiteRounds), bare = medianOf(bareRounds);
            ok = ok && suite > 0 && bare > 0 && suiteOk && bareOk && books.same;
            std::printf("  %2d process%s  %4d material%s  audit path %7.0f/s  bare loop %7.0f/s  "
                        "suite time ÷ bare time %.2f  client CPU an audit %.0f µs, bare %.0f µs  %s%s\n",
                        processes, processes == 1 ? "  " : "es", materials, materials == 1 ? " " : "s", suite, bare,
                        suite > 0 ? bare / suite : 0.0, medianOf(suiteCpu), medianOf(bareCpu),
                        !suiteOk         ? "STOCK WRONG (audit path)"
                            : !bareOk    ? "STOCK WRONG (bare loop)"
                            : books.same ? "stock checked"
                                         : "WRONG (the books differ)",
                        qPrintable(inPlace));
            std::fflush(stdout);
        }
    }
    if (onlyAudits)
        return ok;
    ok = runReceipts(c, 20) && ok;
    std::fflush(stdout);
    ok = runLargeUnaudits(c) && ok;
    std::fflush(stdout);
    ok = runOtherIssue(c) && ok;
    std::fflush(stdout);
    return runTransfer(c) && ok;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && (qstrcmp(argv[1], "--suite") == 0 || qstrcmp(argv[1], "--bare") == 0)) {
        try {
            if (qstrcmp(argv[1], "--bare") == 0)
                return bareWorker(app.arguments().mid(2));
            return suiteWorker(app.arguments().mid(2));
        } catch (const DbError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    // A multiple of 32, so that every number of processes shares it out evenly; 0 measures only
    // the receipts.
    // "transfer" measures the transfer's audit only.
    const bool onlyTransfer = argc > 1 && qstrcmp(argv[1], "transfer") == 0;
    // A second argument "audits" measures the one-line audits only.
    const bool onlyAudits = argc > 2 && qstrcmp(argv[2], "audits") == 0;
    const int asked = argc > 1 ? std::atoi(argv[1]) : 4000;
    const int total = asked <= 0 ? 0 : std::max(32, asked / 32 * 32);
    return test::runOnEngines(app, [&](const char* engine) { return run(engine, total, onlyTransfer, onlyAudits); });
}
