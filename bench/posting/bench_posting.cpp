// Stock posting with several workstations auditing at once: 1, 8 and 32 processes audit
// one-line receipts through the suite's audit path (postStockAudit: the header marked, the
// document posted into Kf_NowQuan by KF_SP_EndQuanNew, run again on a conflict), with every
// line on one material and spread over 1,000 materials; beside it a bare loop of plain
// prepared statements doing the same work in the same kind of transaction, begun and committed
// by the connection as the suite's are (SQLite BEGIN IMMEDIATE, PostgreSQL BEGIN): the header
// marked audited by the audit's own conditional update, which returns its warehouse, project and
// period with the warehouse's posting lock (PostgreSQL) or freeze flag (SQLite), the period's
// calendar row and the warehouse's flags (its month-end one and its freeze) read as the
// closed-month check reads them, the lines summed into the movement rows and the stock rows
// upserted from them by the posting's own two statements (the stock rows locked last, in a fixed
// order), run again after a conflict under the same retry policy as the suite. The processes
// connect first and start together; each figure is the median of six rounds, the suite's run
// and the bare's taking turns to go first, and the line prints the suite's time divided by the
// bare loop's, and the processor time the workers used an audit on the client's side. On SQLite
// and, when the environment names the test server (QORV_TEST_ENGINE=postgresql with
// QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on PostgreSQL.
// Afterwards current stock is checked to equal the posted lines; on PostgreSQL the 8-process
// line also tells how many of the audit's header updates the server did in place. The account
// set is restored from the template of the program folder (QORV_PROGRAM_DIR, else ../bin beside
// this program).
// Then the audit of purchase receipts of 200 lines, each line with a batch and made from a
// notice line, through the receipt's audit (the store's audit of its kind: mark, posting, batch rows,
// the notice's received quantities, the amount) beside bare set-based statements doing the same
// writes (eight statements a receipt, the transaction's begin and commit counted), one
// workstation, the best of three rounds.
// Last the unaudit of one receipt of 1,000 and of 5,000 lines made from a notice, each line its
// own stock position, through the receipt's unaudit beside the same statements written plainly
// (the stock taken back in one statement, the notice's lines written 300 a statement), the best
// of three rounds: the receipt's unaudit grows with the lines as the bare statements do.
// Then the audit and the unaudit of one other issue of 1,000 lines kept by batch through the
// stock document store beside the same statements written plainly, the best of three rounds;
// and the same document as a material issue through the material issue's audit and unaudit.
// Last the audit of a transfer of 200 lines from W1 to W2 (its generated other issue and other
// receipt written unaudited and linked in the audit's transaction, each under its store's
// checks; their own audits move the stock) beside bare statements doing the same reads and
// writes in one transaction, the two taking turns: three warm-up rounds, then fifteen timed to
// the microsecond, the best and the median of each printed; the transfer's unaudit takes each
// round back.
// Optional argument: one-line audits per run (4000), shared out among the processes; 0 skips
// them and measures the receipts only; "transfer" measures the transfer only. A second argument
// "audits" measures the one-line audits only.
#include "bench/common/account_set.h"
#include "bench/common/workers.h"
#include "common/documents/stock/material_issue.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/stock_transfer.h"
#include "database/procedures/stock_posting.h"
#include "platform/db/connection.h"
#include "platform/db/retry.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <cstdio>
#include <memory>
#include <vector>

using namespace qorv;

namespace {

using bench::bareTransaction;
using bench::cpuUs;
using bench::execBound;
using bench::execBoundList;
using bench::failure;
using bench::mustExec;
using bench::nowUs;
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

// The bare statements of an audit: the header marked audited where it is not, returning its
// warehouse and project, the warehouse's posting lock (PostgreSQL: a shared lock on the
// warehouse's key in the returned columns; SQLite: its freeze flag) and the document's period;
// the closed-month check then reads the period's calendar row (under a share lock on
// PostgreSQL) and the warehouse's flags; the lines summed by position into the movement rows;
// current stock upserted from them in the order of the stock key (its rows locked last), each sum
// kept to the quantity columns' range as the posting keeps it. The
// mark and the two posting statements are the audit's own texts (stockAuditMark,
// stockPostingStatements), sent here through bare prepared queries.
QString bareCalendar(bool postgres)
{
    return QStringLiteral("SELECT kfjzbz FROM Gy_kjrlb WHERE KjYear = ? AND Period = ?")
        + (postgres ? QStringLiteral(" FOR SHARE") : QString());
}
const QString bareWarehouseFlag = QStringLiteral("SELECT EndDealFlagWh, FreezeFlag FROM Gy_Warehouse WHERE WhCode = ?");
const QString bareMove = QStringLiteral(
    "INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
    "Quan, AssiQuan) "
    "SELECT InOutMainID, MNumber, CAST(? AS VARCHAR(20)), COALESCE(MArea, ''), COALESCE(BatchNum, ''), "
    "CAST(? AS VARCHAR(20)), COALESCE(GradeCode, ''), COALESCE(AssiUnitCode, ''), "
    "CASE WHEN ABS(SUM(COALESCE(FactReceiptQuan, 0) - COALESCE(FactIssueQuan, 0))) <= 1.7976931348623157e308 "
    "THEN SUM(COALESCE(FactReceiptQuan, 0) - COALESCE(FactIssueQuan, 0)) END, "
    "CASE WHEN ABS(SUM(COALESCE(AssiReceiptQuan, 0) - COALESCE(AssiIssueQuan, 0))) <= 1.7976931348623157e308 "
    "THEN SUM(COALESCE(AssiReceiptQuan, 0) - COALESCE(AssiIssueQuan, 0)) END "
    "FROM Gy_InOutSub WHERE InOutMainID = ? GROUP BY InOutMainID, MNumber, MArea, BatchNum, GradeCode, AssiUnitCode");
const QString bareStock = QStringLiteral(
    "INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, AssiQuan) "
    "SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, Quan, AssiQuan "
    "FROM Kf_NowQuanMove WHERE InOutMainID = ? "
    "ORDER BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode "
    "ON CONFLICT (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode) "
    "DO UPDATE SET EndQuan = CASE WHEN ABS(Kf_NowQuan.EndQuan + excluded.EndQuan) <= 1.7976931348623157e308 "
    "THEN Kf_NowQuan.EndQuan + excluded.EndQuan END, "
    "AssiQuan = CASE WHEN ABS(Kf_NowQuan.AssiQuan + excluded.AssiQuan) <= 1.7976931348623157e308 "
    "THEN Kf_NowQuan.AssiQuan + excluded.AssiQuan END");

// The posting's two statements as bare prepared queries: the document's lines summed into its
// movement rows under the warehouse and project, then current stock upserted from them. The
// document's id fills `documentParameters` places of the first statement.
class BarePosting
{
public:
    BarePosting(QSqlDatabase& db, const QString& lines, const QString& addToStock, int documentParameters = 1)
        : move_(db), stock_(db), documentParameters_(documentParameters)
    {
        move_.prepare(lines);
        stock_.prepare(addToStock);
    }

    void post(const QString& wh, const QString& prj, qint64 id)
    {
        move_.bindValue(0, wh);
        move_.bindValue(1, prj);
        for (int p = 0; p < documentParameters_; ++p)
            move_.bindValue(2 + p, id);
        mustExec(move_);
        execBound(stock_, id);
    }

private:
    QSqlQuery move_, stock_;
    int documentParameters_;
};

// Bare prepared statements of texts made at run time (a list of values, a row per line), each
// prepared once on its connection and used again whenever the same text comes back, as the
// data layer keeps the statements it prepared.
class PreparedTexts
{
public:
    QSqlQuery& of(QSqlDatabase& db, const QString& text)
    {
        const QString key = db.connectionName() + QChar(0x1f) + text;
        auto it = queries_.find(key);
        if (it == queries_.end()) {
            it = queries_.emplace(key, std::make_unique<QSqlQuery>(db)).first;
            if (!it->second->prepare(text))
                throw failure(*it->second);
        }
        return *it->second;
    }
    void clear() { queries_.clear(); }

private:
    std::map<QString, std::unique_ptr<QSqlQuery>> queries_;
};

PreparedTexts& preparedTexts()
{
    static PreparedTexts texts;
    return texts;
}

// An unaudit's taking back of a posting as bare prepared queries, in the store's texts: the posted
// rows locked in the order of the stock key (their warehouse returned), then current stock taken
// back from them in one statement, looked at for every position below zero, and the posted rows
// deleted. Each statement is prepared once a connection, as the store keeps its statements.
class BareTakeBack
{
public:
    explicit BareTakeBack(Connection& c)
        : posted_(preparedTexts().of(
            c.qtDatabase(),
            QStringLiteral("SELECT WhCode FROM Kf_NowQuanMove WHERE InOutMainID = ? "
                           "ORDER BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode")
                + (c.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()))),
          takeOff_(preparedTexts().of(c.qtDatabase(),
                                      QString(bareStock).replace(QStringLiteral("AssiUnitCode, Quan, AssiQuan "),
                                                                 QStringLiteral("AssiUnitCode, -Quan, -AssiQuan ")))),
          below_(preparedTexts().of(
              c.qtDatabase(),
              QStringLiteral("SELECT n.MNumber, n.BatchNum, n.EndQuan + m.Quan AS Held FROM Kf_NowQuanMove m "
                             "JOIN Kf_NowQuan n ON n.MNumber = m.MNumber AND n.WhCode = m.WhCode AND n.MArea = m.MArea "
                             "AND n.BatchNum = m.BatchNum AND n.PrjCode = m.PrjCode AND n.GradeCode = m.GradeCode "
                             "AND n.AssiUnitCode = m.AssiUnitCode WHERE m.InOutMainID = ? AND m.Quan > 0 "
                             "AND n.EndQuan < -0.000000001 ORDER BY LOWER(m.MNumber), LOWER(m.WhCode), "
                             "LOWER(m.MArea), LOWER(m.BatchNum), LOWER(m.PrjCode), LOWER(m.GradeCode), "
                             "LOWER(m.AssiUnitCode)"))),
          moves_(preparedTexts().of(c.qtDatabase(), QStringLiteral("DELETE FROM Kf_NowQuanMove WHERE InOutMainID = ?")))
    { }

    // The posted rows of `id` locked; the warehouse they were posted in.
    QString lockPosted(qint64 id)
    {
        execBound(posted_, id);
        posted_.next();
        const QString wh = posted_.value(0).toString();
        posted_.finish();
        return wh;
    }

    void takeBack(qint64 id)
    {
        execBound(takeOff_, id);
        execBound(below_, id);
        if (below_.next())
            throw DbError(DbError::Other, QStringLiteral("below zero"));
        below_.finish();
        execBound(moves_, id);
    }

private:
    QSqlQuery &posted_, &takeOff_, &below_, &moves_;
};

// "--bare <database> <first id> <count>": the same work as bare prepared statements.
int bareWorker(const QStringList& args)
{
    Connection c = bench::openWorkerConnection(args.at(0));
    const qint64 first = args.at(1).toLongLong();
    const int count = args.at(2).toInt();
    QSqlDatabase& db = c.qtDatabase();
    waitForStart();
    const qint64 began = nowUs();
    const qint64 cpuBefore = cpuUs();
    // Prepared once, as the suite's connection keeps its statements prepared.
    const StockPostingStatements statements = stockPostingStatements(c);
    QSqlQuery mark(db), calendar(db), flag(db);
    mark.prepare(stockAuditMark(c, StockAudit {}));
    calendar.prepare(bareCalendar(c.isPostgres()));
    flag.prepare(bareWarehouseFlag);
    BarePosting posting(db, statements.lines, statements.addToStock, statements.documentParameters);
    for (int i = 0; i < count; ++i) {
        const qint64 id = first + i;
        bareTransaction(c, auditRetry, [&] {
            execBound(mark, auditor, id);
            if (!mark.next())
                throw DbError(DbError::Other, QStringLiteral("document %1 is audited already").arg(id));
            const QString wh = mark.value(0).toString();
            execBound(calendar, mark.value(3), mark.value(4));
            calendar.next();
            calendar.finish();
            execBound(flag, wh);
            flag.next();
            flag.finish();
            const QString prj = mark.value(1).toString();
            mark.finish();
            posting.post(wh, prj, id);
        });
    }
    printSpan(began, cpuBefore);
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

// Receipts per second through the receipt's audit.
double suiteReceipts(Connection& c, int receipts)
{
    StockContext ctx;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.options.KF_Check = 1;
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < receipts; ++r)
        if (!auditStockDocument(c, purchaseReceiptPolicy(), 100001 + r, ctx).ok())
            return -1;
    return receipts * 1000.0 / double(std::max<qint64>(1, t.elapsed()));
}

// The same writes as bare set-based statements, eight a receipt with the transaction's begin and
// commit: the header marked (its warehouse, project and notice returned), the movement rows and
// current stock as in the one-line audits, the batch rows of the lines, the notice lines'
// received quantities in the purchase unit, the amount.
double bareReceipts(Connection& c, int receipts)
{
    QSqlDatabase& db = c.qtDatabase();
    QSqlQuery mark(db), batch(db), notice(db), amount(db);
    mark.prepare("UPDATE Gy_InOutMain SET KFChecker = ? WHERE InOutMainID = ? AND COALESCE(KFChecker, '') = '' "
                 "RETURNING WhCode, COALESCE(PrjCode, ''), ReceiptID");
    BarePosting posting(db, bareMove, bareStock);
    batch.prepare("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, OutGasQuan, inprice) "
                  "SELECT InOutMainID, InOutSubID, ?, MNumber, BatchNum, COALESCE(OutGasQuan, 0), ROUND(Price) "
                  "FROM Gy_InOutSub WHERE InOutMainID = ? AND COALESCE(BatchNum, '') <> ''");
    notice.prepare("UPDATE Cg_PurReciptSub SET FactReceiptQuan = COALESCE(Cg_PurReciptSub.FactReceiptQuan, 0) + r.q "
                   "FROM (SELECT s.MNumber AS MNumber, SUM(s.FactReceiptQuan * m.purinvcon2 / m.purinvcon1) AS q "
                   "FROM Gy_InOutSub s JOIN Gy_Material m ON m.MNumber = s.MNumber WHERE s.InOutMainID = ? "
                   "GROUP BY s.MNumber) r "
                   "WHERE Cg_PurReciptSub.PurReciptMainID = ? AND Cg_PurReciptSub.Mnumber = r.MNumber");
    amount.prepare("UPDATE Gy_InOutMain SET allMoney = (SELECT SUM(EMoney) FROM Gy_InOutSub WHERE InOutMainID = ?) "
                   "WHERE InOutMainID = ?");
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < receipts; ++r) {
        const qint64 id = 100001 + r;
        bareTransaction(c, auditRetry, [&] {
            execBound(mark, auditor, id);
            if (!mark.next())
                throw DbError(DbError::Other, QStringLiteral("receipt %1 is audited already").arg(id));
            const QString wh = mark.value(0).toString();
            const QString prj = mark.value(1).toString();
            const qint64 noticeId = mark.value(2).toLongLong();
            mark.finish();
            posting.post(wh, prj, id);
            execBound(batch, wh, id);
            execBound(notice, id, noticeId);
            execBound(amount, id, id);
        });
    }
    return receipts * 1000.0 / double(std::max<qint64>(1, t.elapsed()));
}

bool runReceipts(Connection& c, int receipts)
{
    addReceipts(c, receipts);
    bench::settleOnServer(c, {"Gy_InOutMain", "Gy_InOutSub", "Cg_PurReciptMain", "Cg_PurReciptSub", "Kf_NowQuan"});
    double suite = 0, bare = 0;
    bool ok = true;
    for (int round = 0; round < 3; ++round) {
        resetReceipts(c);
        suite = std::max(suite, suiteReceipts(c, receipts));
        ok = ok && receiptsAreRight(c, receipts);
        resetReceipts(c);
        bare = std::max(bare, bareReceipts(c, receipts));
        ok = ok && receiptsAreRight(c, receipts);
    }
    // The goal: the receipt's audit takes at most 1.3 times the bare statements' time.
    std::printf("  purchase receipts of %d lines: receipt audit %6.1f/s  bare set-based statements %6.1f/s  "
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

StockContext largeReceiptContext()
{
    StockContext ctx;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.options.KF_Check = 1;
    return ctx;
}

// Milliseconds of the receipt's unaudit (the store's unaudit of its kind: the header, the posting taken
// back with its check that no position goes below zero, the batch rows, the notice's received
// quantities, the amount); the audit before it is not timed.
qint64 suiteUnaudit(Connection& c)
{
    const StockContext ctx = largeReceiptContext();
    if (!auditStockDocument(c, purchaseReceiptPolicy(), 200001, ctx).ok())
        return -1;
    QElapsedTimer t;
    t.start();
    if (!unauditStockDocument(c, purchaseReceiptPolicy(), 200001, ctx).ok())
        return -1;
    return t.elapsed();
}

// The statements of the unaudit of `id` as the suite sends them, written plainly as bare prepared
// statements: the unaudit's guards read before the transaction (the header's state, its
// settlement columns, whether a settlement or a write-off took it); in one transaction the mark
// cleared by a conditional update returning the warehouse and period, the period's closing and
// the warehouse's flags read (under a share lock on PostgreSQL), the posted rows locked, the
// warehouse's freeze flag read, current stock taken back in one statement from the posted rows
// and looked at for a position below zero, the posted rows deleted, the guards read again, the
// batch rows deleted; the notice's header and lines read under lock, the receipt's lines read,
// each line's quantity taken off its notice line in memory and the notice lines written by one
// statement per 300 of them; the amount.
qint64 bareUnaudit(Connection& c)
{
    if (!auditStockDocument(c, purchaseReceiptPolicy(), 200001, largeReceiptContext()).ok())
        return -1;
    QSqlDatabase& db = c.qtDatabase();
    const QString forUpdate = c.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
    const QString forShare = c.isPostgres() ? QStringLiteral(" FOR SHARE") : QString();
    // Each prepared once a connection, as the store keeps the statements it sends.
    const auto kept = [&](const QString& text) -> QSqlQuery& { return preparedTexts().of(db, text); };
    QSqlQuery& state = kept(QStringLiteral("SELECT BillCode, KFChecker, CheckFlag, ChhsChecker, ChalkitupMan, "
                                           "OperType, RedBlueFlag, WhCode FROM Gy_InOutMain WHERE InOutMainID = ?"));
    QSqlQuery& settlement =
        kept(QStringLiteral("SELECT DcFlag, jieqing, bfjq, ifJZ, allMoney FROM Gy_InOutMain WHERE InOutMainID = ?"));
    QSqlQuery& settled = kept(
        QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM Kf_BalanceRelation WHERE InOutMainID = ?) OR EXISTS "
                       "(SELECT 1 FROM Gy_InOutSub s WHERE s.InOutMainID = ? AND (s.BalanceDate IS NOT NULL AND "
                       "s.BalanceQuan IS NULL)) THEN 1 ELSE 0 END"));
    QSqlQuery& mark = kept(QStringLiteral("UPDATE Gy_InOutMain SET KFChecker = '' WHERE InOutMainID = ? AND "
                                          "TRIM(COALESCE(KFChecker, '')) <> '' RETURNING WhCode, kjYear AS MarkYear, "
                                          "Period AS MarkPeriod"));
    QSqlQuery& period = kept(QStringLiteral("SELECT kfjzbz FROM Gy_kjrlb WHERE KjYear = ? AND Period = ?") + forShare);
    QSqlQuery& warehouse = kept(QStringLiteral("SELECT EndDealFlagWh, FreezeFlag FROM Gy_Warehouse WHERE WhCode = ?"));
    BareTakeBack takeBack(c);
    QSqlQuery& frozen =
        kept(QStringLiteral("SELECT FreezeFlag FROM Gy_Warehouse WHERE LOWER(WhCode) = LOWER(?)") + forShare);
    QSqlQuery& batches = kept(QStringLiteral("DELETE FROM kf_batch WHERE FatherTableNum = ? AND isqc <> 0"));
    QSqlQuery& head = kept(QStringLiteral("SELECT ReceiptID, RedBlueFlag FROM Gy_InOutMain WHERE InOutMainID = ?"));
    QSqlQuery& noticeHead = kept(QStringLiteral("SELECT PurReciptMainID, CASE WHEN TRIM(COALESCE(Checker, '')) <> '' "
                                                "THEN 1 ELSE 0 END AS LinkOpen FROM Cg_PurReciptMain WHERE "
                                                "PurReciptMainID = ?")
                                 + forUpdate);
    QSqlQuery& noticeLines =
        kept(QStringLiteral("SELECT PurReciptSubID, Mnumber, CASE WHEN IsPonderation <> 0 THEN COALESCE(HshNetW, 0) "
                            "ELSE COALESCE(RegularQuan, 0) END, COALESCE(SaveQuan, 0), COALESCE(FactReceiptQuan, 0) "
                            "FROM Cg_PurReciptSub WHERE PurReciptMainID = ? ORDER BY PurReciptSubID")
             + forUpdate);
    QSqlQuery& lines = kept(QStringLiteral(
        "SELECT s.InOutSubID, s.MNumber, s.FactReceiptQuan, s.EMoney, CASE WHEN m.MNumber IS NULL THEN 0 ELSE 1 END "
        "AS Known, m.purinvcon1, m.purinvcon2 FROM Gy_InOutSub s LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
        "WHERE s.InOutMainID = ? ORDER BY s.InOutSubID"));
    QSqlQuery& amount = kept(QStringLiteral("UPDATE Gy_InOutMain SET allMoney = 0 WHERE InOutMainID = ?"));
    const qint64 id = 200001;
    const auto guards = [&] {
        for (QSqlQuery* q : {&state, &settlement}) {
            execBound(*q, id);
            q->next();
            q->finish();
        }
        execBoundList(settled, {id, id});
        settled.next();
        settled.finish();
    };
    QElapsedTimer t;
    t.start();
    try {
        guards();
        bareTransaction(c, auditRetry, [&] {
            execBound(mark, id);
            mark.next();
            const QVariant markWarehouse = mark.value(0), year = mark.value(1), markPeriod = mark.value(2);
            mark.finish();
            execBoundList(period, {year, markPeriod});
            period.finish();
            execBound(warehouse, markWarehouse);
            warehouse.finish();
            const QString wh = takeBack.lockPosted(id);
            execBound(frozen, wh);
            frozen.finish();
            takeBack.takeBack(id);
            guards();
            execBound(batches, id);
            execBound(head, id);
            head.next();
            const qint64 notice = head.value(0).toLongLong();
            head.finish();
            execBound(noticeHead, notice);
            noticeHead.finish();
            execBound(noticeLines, notice);
            QHash<QString, std::pair<qint64, double>> received;   // material -> notice line, received
            std::vector<QString> order;
            while (noticeLines.next()) {
                const QString m = noticeLines.value(1).toString().trimmed();
                if (!received.contains(m))
                    order.push_back(m);
                received.insert(m, {noticeLines.value(0).toLongLong(), noticeLines.value(4).toDouble()});
            }
            noticeLines.finish();
            execBound(lines, id);
            while (lines.next()) {
                const auto r = received.find(lines.value(1).toString().trimmed());
                if (r != received.end())
                    r->second -= lines.value(2).toDouble() * lines.value(6).toDouble() / lines.value(5).toDouble();
            }
            lines.finish();
            for (std::size_t from = 0; from < order.size(); from += 300) {
                QString rows;
                QVariantList values;
                for (std::size_t i = from; i < std::min(order.size(), from + 300); ++i) {
                    rows += rows.isEmpty() ? QStringLiteral("(CAST(? AS INTEGER), CAST(? AS DOUBLE PRECISION))")
                                           : QStringLiteral(", (?, ?)");
                    values << received.value(order.at(i)).first << received.value(order.at(i)).second;
                }
                QSqlQuery& write = preparedTexts().of(
                    db,
                    QStringLiteral("UPDATE Cg_PurReciptSub SET FactReceiptQuan = v.column2 FROM (VALUES %1) "
                                   "AS v WHERE Cg_PurReciptSub.PurReciptSubID = v.column1 "
                                   "AND Cg_PurReciptSub.PurReciptMainID = ?")
                        .arg(rows));
                values << notice;
                execBoundList(write, values);
            }
            execBound(amount, id);
        });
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
        qint64 suite = -1, bare = -1;
        bool right = true;
        for (int round = 0; round < 3; ++round) {
            const qint64 s = suiteUnaudit(c);
            right = right && s >= 0 && unauditIsRight(c);
            const qint64 b = bareUnaudit(c);
            right = right && b >= 0 && unauditIsRight(c);
            suite = suite < 0 ? s : std::min(suite, s);
            bare = bare < 0 ? b : std::min(bare, b);
        }
        std::printf("  unaudit of a receipt of %d lines: receipt unaudit %6lld ms  bare statements %6lld ms  "
                    "(time %.2f x bare)  %s\n",
                    lines, static_cast<long long>(suite), static_cast<long long>(bare),
                    bare > 0 ? double(suite) / double(bare) : 0.0, right ? "checked" : "WRONG");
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

// Milliseconds of the store's audit and unaudit of the issue (the header marked; the stored
// lines read; their stock rows locked and their stock read in one statement; posted; each
// line's quantity charged to its batch's source line; and back).
bool suiteOtherIssue(Connection& c, int lines, qint64& audit, qint64& unaudit)
{
    const StockContext ctx = otherIssueContext();
    QElapsedTimer t;
    t.start();
    if (!auditStockDocument(c, otherIssuePolicy(), 300002, ctx).ok())
        return false;
    audit = t.restart();
    if (!otherIssueIsRight(c, lines, true))
        return false;
    t.restart();
    if (!unauditStockDocument(c, otherIssuePolicy(), 300002, ctx).ok())
        return false;
    unaudit = t.elapsed();
    return otherIssueIsRight(c, lines, false);
}

// The same statements written plainly as prepared statements, in the same transactions.
bool bareOtherIssue(Connection& c, int lines, qint64& auditMs, qint64& unauditMs)
{
    QSqlDatabase& db = c.qtDatabase();
    const QString forUpdate = c.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
    QSqlQuery mark(db), head(db), lineRows(db), lock(db), cover(db), clear(db), guard(db);
    mark.prepare("UPDATE Gy_InOutMain SET KFChecker = ? WHERE InOutMainID = ? AND COALESCE(KFChecker, '') = '' "
                 "RETURNING WhCode, COALESCE(PrjCode, '')");
    head.prepare("SELECT BillCode, WhCode, PrjCode, RedBlueFlag FROM Gy_InOutMain WHERE InOutMainID = ?");
    lineRows.prepare(
        "SELECT s.InOutSubID, s.MNumber, s.MArea, s.BatchNum, s.AssiUnitCode, s.GradeCode, s.FactIssueQuan, "
        "m.ispcgl FROM Gy_InOutSub s LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
        "WHERE s.InOutMainID = ? ORDER BY s.InOutSubID");
    QStringList marks;
    for (int m = 0; m < std::min(lines, 1000); ++m)
        marks << QStringLiteral("?");
    lock.prepare(QStringLiteral("SELECT NowQuanID FROM Kf_NowQuan WHERE WhCode = ? AND MNumber IN (%1) "
                                "ORDER BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode")
                     .arg(marks.join(QStringLiteral(", ")))
                 + forUpdate);
    cover.prepare("SELECT s.InOutSubID, SUM(q.EndQuan) FROM Gy_InOutSub s JOIN Gy_Material m ON m.MNumber = s.MNumber "
                  "LEFT JOIN Kf_NowQuan q ON q.MNumber = s.MNumber AND q.WhCode = ? AND q.PrjCode = ? "
                  "AND q.BatchNum = COALESCE(s.BatchNum, '') WHERE s.InOutMainID = ? GROUP BY s.InOutSubID");
    BarePosting posting(db, bareMove, bareStock);
    clear.prepare("UPDATE Gy_InOutMain SET KFChecker = '' WHERE InOutMainID = ? AND COALESCE(KFChecker, '') <> ''");
    guard.prepare("SELECT BillCode, KFChecker, CheckFlag, ChhsChecker, ChalkitupMan, OperType FROM Gy_InOutMain "
                  "WHERE InOutMainID = ?");
    BareTakeBack takeBack(c);
    const qint64 id = 300002;
    struct Line
    {
        QString material, batch;
        double quantity;
    };
    // Reads the lines and charges each one's quantity to its batch's source lines (or takes it
    // back), as the store does it: 300 lines a round, the source lines of their batches (those of
    // stock documents, then those of opening stock) read under lock in one statement each, the
    // quantities placed in memory in the order the store places them, and the changed source
    // lines written by one statement.
    const auto chargeBatches = [&](const QString& wh, std::vector<Line>& read, int sign) {
        execBound(lineRows, id);
        read.clear();
        while (lineRows.next())
            read.push_back({lineRows.value(1).toString(), lineRows.value(3).toString(), lineRows.value(6).toDouble()});
        lineRows.finish();
        const QString lockOf = c.isPostgres() ? QStringLiteral(" FOR UPDATE OF s") : QString();
        for (std::size_t from = 0; from < read.size(); from += 300) {
            const std::size_t to = std::min(read.size(), from + 300);
            QStringList terms;
            QVariantList params;
            for (std::size_t i = from; i < to; ++i) {
                terms << QStringLiteral("(b.WhCode = ? AND b.MNumber = ? AND b.BatchNum = ?)");
                params << wh << read.at(i).material << read.at(i).batch;
            }
            const QString where = QStringLiteral(" WHERE (") + terms.join(QStringLiteral(" OR ")) + QStringLiteral(")");
            struct Source
            {
                qint64 bill, line;
                double total, issued;
                bool changed;
            };
            std::vector<Source> sources;
            QHash<QString, std::vector<std::size_t>> of;   // material and batch -> sources
            for (const bool documentLines : {true, false}) {
                QSqlQuery& q = preparedTexts().of(
                    db,
                    (documentLines
                         ? QStringLiteral("SELECT b.MNumber, b.BatchNum, b.FatherTableNum, b.SubTableNum, "
                                          "s.FactReceiptQuan AS total, s.AddupIssueQuan AS issued FROM kf_batch b "
                                          "JOIN Gy_InOutSub s ON s.InOutMainID = b.FatherTableNum "
                                          "AND s.InOutSubID = b.SubTableNum")
                         : QStringLiteral("SELECT b.MNumber, b.BatchNum, b.FatherTableNum, b.SubTableNum, "
                                          "s.Quan AS total, s.IssueQuan AS issued FROM kf_batch b "
                                          "JOIN Kf_StartSub s ON s.StartMainId = b.FatherTableNum "
                                          "AND s.StartSubId = b.SubTableNum"))
                        + where
                        + (documentLines ? QStringLiteral(" AND b.isqc <> 0") : QStringLiteral(" AND b.isqc = 0"))
                        + QStringLiteral(" ORDER BY b.FatherTableNum, b.SubTableNum") + lockOf);
                execBoundList(q, params);
                while (q.next()) {
                    if (documentLines)
                        of[q.value(0).toString() + QLatin1Char('/') + q.value(1).toString()].push_back(sources.size());
                    sources.push_back({q.value(2).toLongLong(), q.value(3).toLongLong(), q.value(4).toDouble(),
                                       q.value(5).toDouble(), false});
                }
                q.finish();
            }
            for (std::size_t i = from; i < to; ++i) {
                double left = read.at(i).quantity;
                for (const std::size_t k : of.value(read.at(i).material + QLatin1Char('/') + read.at(i).batch)) {
                    Source& src = sources[k];
                    const double room = sign > 0 ? src.total - src.issued : src.issued;
                    if (room <= 0)
                        continue;
                    const double step = std::min(left, room);
                    src.issued += sign * step;
                    src.changed = true;
                    left -= step;
                    if (left <= 0)
                        break;
                }
            }
            QString rows;
            QVariantList values;
            for (const Source& src : sources)
                if (src.changed) {
                    rows += rows.isEmpty() ? QStringLiteral("(CAST(? AS BIGINT), CAST(? AS BIGINT), CAST(? AS DOUBLE "
                                                            "PRECISION))")
                                           : QStringLiteral(", (?, ?, ?)");
                    values << src.bill << src.line << src.issued;
                }
            if (rows.isEmpty())
                continue;
            QSqlQuery& write =
                preparedTexts().of(db,
                                   QStringLiteral("UPDATE Gy_InOutSub SET AddupIssueQuan = v.column3 FROM (VALUES "
                                                  "%1) AS v WHERE Gy_InOutSub.InOutMainID = v.column1 "
                                                  "AND Gy_InOutSub.InOutSubID = v.column2")
                                       .arg(rows));
            execBoundList(write, values);
        }
    };
    std::vector<Line> read;
    QElapsedTimer t;
    t.start();
    bareTransaction(c, auditRetry, [&] {
        execBound(mark, auditor, id);
        if (!mark.next())
            throw DbError(DbError::Other, QStringLiteral("issue audited already"));
        const QString wh = mark.value(0).toString(), prj = mark.value(1).toString();
        mark.finish();
        execBound(head, id);
        head.finish();
        execBound(lineRows, id);
        QStringList materials;
        while (lineRows.next())
            materials << lineRows.value(1).toString();
        lineRows.finish();
        lock.bindValue(0, wh);
        for (int i = 0; i < materials.size() && i < 1000; ++i)
            lock.bindValue(1 + i, materials.at(i));
        mustExec(lock);
        lock.finish();
        execBound(cover, wh, prj, id);
        while (cover.next())
            if (cover.value(1).toDouble() < 4)
                throw DbError(DbError::Other, QStringLiteral("not covered"));
        cover.finish();
        posting.post(wh, prj, id);
        chargeBatches(wh, read, 1);
    });
    auditMs = t.restart();
    if (!otherIssueIsRight(c, lines, true))
        return false;
    t.restart();
    bareTransaction(c, auditRetry, [&] {
        execBound(guard, id);
        guard.finish();
        execBound(clear, id);
        const QString wh = takeBack.lockPosted(id);
        takeBack.takeBack(id);
        execBound(guard, id);
        guard.finish();
        execBound(head, id);
        head.finish();
        chargeBatches(wh, read, -1);
    });
    unauditMs = t.elapsed();
    return otherIssueIsRight(c, lines, false);
}

bool runOtherIssue(Connection& c)
{
    const int lines = 1000;
    addOtherIssue(c, lines);
    bench::settleOnServer(c, {"Gy_InOutMain", "Gy_InOutSub", "Kf_NowQuan", "kf_batch", "Gy_Material"});
    qint64 suiteAudit = -1, suiteUnaudit = -1, bareAudit = -1, bareUnaudit = -1;
    bool right = true;
    const auto best = [](qint64& kept, qint64 now) { kept = kept < 0 ? now : std::min(kept, now); };
    for (int round = 0; round < 3; ++round) {
        qint64 a = 0, u = 0;
        right = suiteOtherIssue(c, lines, a, u) && right;
        best(suiteAudit, a);
        best(suiteUnaudit, u);
        right = bareOtherIssue(c, lines, a, u) && right;
        best(bareAudit, a);
        best(bareUnaudit, u);
    }
    const auto ratio = [](qint64 suite, qint64 bare) { return bare > 0 ? double(suite) / double(bare) : 0.0; };
    std::printf("  other issue of %d lines kept by batch: audit %5lld ms (bare %5lld ms, time %.2f x bare)  "
                "unaudit %5lld ms (bare %5lld ms, time %.2f x bare)  %s\n",
                lines, static_cast<long long>(suiteAudit), static_cast<long long>(bareAudit),
                ratio(suiteAudit, bareAudit), static_cast<long long>(suiteUnaudit), static_cast<long long>(bareUnaudit),
                ratio(suiteUnaudit, bareUnaudit), right ? "checked" : "WRONG");
    // The same document as a material issue, through the material issue's audit and unaudit
    // (which also mark its work order and charge its issue request: it has neither here).
    c.exec("UPDATE Gy_InOutMain SET BillCode = '1204' WHERE InOutMainID = 300002");
    StockContext mi;
    mi.operatorName = auditor;
    mi.options = otherIssueContext().options;
    qint64 issueAudit = -1, issueUnaudit = -1;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        right = auditStockDocument(c, materialIssuePolicy(), 300002, mi).ok() && right;
        best(issueAudit, t.restart());
        right = otherIssueIsRight(c, lines, true) && right;
        t.restart();
        right = unauditStockDocument(c, materialIssuePolicy(), 300002, mi).ok() && right;
        best(issueUnaudit, t.elapsed());
        right = otherIssueIsRight(c, lines, false) && right;
    }
    std::printf("  material issue of %d lines kept by batch: audit %5lld ms (time %.2f x the bare other issue)  "
                "unaudit %5lld ms (time %.2f x the bare other issue)  %s\n",
                lines, static_cast<long long>(issueAudit), ratio(issueAudit, bareAudit),
                static_cast<long long>(issueUnaudit), ratio(issueUnaudit, bareUnaudit), right ? "checked" : "WRONG");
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

// The audit's writes as plain prepared statements in one transaction: the transfer marked,
// the login date's period read, its header and lines read; for the receipt and then the issue
// a number and an id drawn, the header and its lines written (50 lines a statement); the links
// written.
qint64 bareTransfer(Connection& c)
{
    QSqlDatabase& db = c.qtDatabase();
    QSqlQuery mark(db), period(db), read(db), rule(db), counter(db), taken(db), id(db), head(db), links(db),
        subLinks(db), docPeriod(db), closing(db), warehouse(db);
    // The checks of a stock document's save: its date's period and the warehouse's closing and
    // freeze, read under a share lock as the store reads them.
    const QString shared = c.isPostgres() ? QStringLiteral(" FOR SHARE") : QString();
    docPeriod.prepare(QStringLiteral("SELECT KjYear, Period, kfjzbz FROM Gy_kjrlb WHERE qsrq <= ? AND zzrq >= ? "
                                     "AND KjYear = ? ORDER BY KjYear, Period LIMIT 1")
                      + shared);
    closing.prepare(
        "SELECT MAX(Period) FROM Gy_kjrlb WHERE kfjzbz = 1 AND KjYear = (SELECT MAX(KjYear) FROM Gy_kjrlb)");
    warehouse.prepare(
        QStringLiteral("SELECT EndDealFlagWh, EndDealFlagChhs, FreezeFlag FROM Gy_Warehouse WHERE WhCode = ?")
        + shared);
    rule.prepare("SELECT BillCodeMode, Profix, Glida, CodeLen FROM Gy_BillNumber WHERE BillCode = ?");
    counter.prepare("UPDATE Gy_Maxnum SET NowNumber = NowNumber + 1 WHERE BillCode = ? RETURNING NowNumber");
    taken.prepare("SELECT 1 FROM Gy_InOutMain WHERE BillCode = ? AND BillNum = ?");
    mark.prepare("UPDATE KF_MoveMain SET Checker = ? WHERE MoveMainID = ? AND COALESCE(Checker, '') = '' "
                 "AND COALESCE(ChalkitupMan, '') = '' RETURNING BillNum, WhCode1, WhCode2, DeptCode1, DeptCode2, "
                 "Outclass, Inclass, PersonCode, Remark");
    period.prepare("SELECT MIN(Period) FROM Gy_kjrlb WHERE KjYear = ? AND qsrq <= ? AND zzrq >= ? AND Period IN "
                   "(SELECT Period FROM Gy_kjrlb WHERE COALESCE(kfjzbz, 0) = 0 AND KjYear = ?)");
    read.prepare("SELECT MoveSubID, MNumber, MArea1, MArea2, BatchNum, Quan, Price, EMoney, PlanPrice, PlanMoney, "
                 "InvalidDate, AssiUnitCode, ConverRate1, ConverRate2, AssiQuan FROM KF_MoveSub WHERE MoveMainID = ? "
                 "ORDER BY MoveSubID");
    // The id counter is the bill type's, shared by every stock document kind.
    id.prepare("UPDATE Gy_BillNumber SET IDNow = IDNow + 1 WHERE BillType = "
               "(SELECT BillType FROM Gy_BillNumber WHERE BillCode = ?) RETURNING IDNow");
    head.prepare(
        "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, KFChecker, kjYear, Period, OperType, InOutFlag, "
        "BillDate, BillNum, WhCode, InOutClassCode, DeptCode, OperbillNum, PersonCode, Remark, PrjCode, Maker, "
        "RedBlueFlag) VALUES (?, ?, '', 2026, 3, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?, 0)");
    links.prepare("UPDATE KF_MoveMain SET InMainId = ?, OutMainId = ? WHERE MoveMainID = ?");
    subLinks.prepare("UPDATE KF_MoveSub SET InOutSubId1 = MoveSubID, InOutSubId2 = MoveSubID WHERE MoveMainID = ?");
    constexpr int perStatement = 50;
    const auto linesSql = [&](bool issue, int rows) {
        QStringList values;
        for (int r = 0; r < rows; ++r)
            values << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        return QStringLiteral(
                   "INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, MArea, BatchNum, Price, %1, "
                   "PlanMoney, %2, InvalidDate, PlanPrice, GradeCode, AssiUnitCode, ConverRate1, ConverRate2, "
                   "%3) VALUES ")
                   .arg(issue ? QStringLiteral("IssueMoney") : QStringLiteral("EMoney"),
                        issue ? QStringLiteral("FactIssueQuan") : QStringLiteral("FactReceiptQuan"),
                        issue ? QStringLiteral("AssiIssueQuan") : QStringLiteral("AssiReceiptQuan"))
            + values.join(QStringLiteral(", "));
    };
    QSqlQuery issueLines(db), receiptLines(db);
    issueLines.prepare(linesSql(true, perStatement));
    receiptLines.prepare(linesSql(false, perStatement));
    QElapsedTimer t;
    t.start();
    bareTransaction(c, auditRetry, [&] {
        execBound(mark, auditor, transferId);
        if (!mark.next())
            throw DbError(DbError::Other, QStringLiteral("transfer audited already"));
        QVariantList h;
        for (int i = 0; i < 9; ++i)
            h << mark.value(i);
        mark.finish();
        const QDate login(2026, 3, 9);
        for (const QVariant& v : QVariantList {2026, login, login, 2026})
            period.addBindValue(v);
        mustExec(period);
        period.finish();
        execBound(read, transferId);
        std::vector<QVariantList> rows;
        while (read.next()) {
            QVariantList v;
            for (int i = 0; i < 15; ++i)
                v << read.value(i);
            rows.push_back(v);
        }
        read.finish();
        qint64 ids[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            const bool issue = side == 1;
            const QString billCode = issue ? QStringLiteral("1206") : QStringLiteral("1203");
            for (const QVariant& v : QVariantList {login, login, login.year()})
                docPeriod.addBindValue(v);
            mustExec(docPeriod);
            docPeriod.finish();
            mustExec(closing);
            closing.finish();
            execBound(warehouse, issue ? h.at(1) : h.at(2));
            warehouse.finish();
            // The number: the rule read, its counter advanced, the number looked for among the
            // kind's documents.
            execBound(rule, billCode);
            const QString prefix = rule.next() ? rule.value(1).toString() : QString();
            rule.finish();
            execBound(counter, billCode);
            const QString number = prefix
                + QStringLiteral("B%1").arg(counter.next() ? counter.value(0).toLongLong() : 0, 8, 10,
                                            QLatin1Char('0'));
            counter.finish();
            execBound(taken, billCode, number);
            taken.finish();
            execBound(id, billCode);
            qint64 docId = 0;
            while (id.next())
                docId = std::max(docId, id.value(0).toLongLong());
            id.finish();
            ids[side] = docId;
            const QVariantList values {docId,
                                       billCode,
                                       issue ? QStringLiteral("调拨出库") : QStringLiteral("调拨入库"),
                                       issue ? 0 : 1,
                                       login,
                                       number,
                                       issue ? h.at(1) : h.at(2),
                                       issue ? h.at(5) : h.at(6),
                                       issue ? h.at(3) : h.at(4),
                                       h.at(0),
                                       h.at(7),
                                       h.at(8),
                                       auditor};
            for (const QVariant& v : values)
                head.addBindValue(v);
            mustExec(head);
            QSqlQuery& ins = issue ? issueLines : receiptLines;
            for (size_t first = 0; first < rows.size(); first += perStatement) {
                for (size_t r = first; r < first + perStatement; ++r) {
                    const QVariantList& l = rows.at(r);
                    for (const QVariant& v :
                         QVariantList {l.at(0), docId, l.at(1), issue ? l.at(2) : l.at(3), QVariant(), l.at(6), l.at(7),
                                       QVariant(), l.at(5), l.at(10), QVariant(), QVariant(), l.at(11), l.at(12),
                                       l.at(13), l.at(14)})
                        ins.addBindValue(v);
                }
                mustExec(ins);
            }
        }
        execBound(links, ids[0], ids[1], transferId);
        execBound(subLinks, transferId);
    });
    return t.nsecsElapsed() / 1000;   // microseconds
}

bool runTransfer(Connection& c)
{
    const int lines = 200;
    addTransfer(c, lines);
    bench::settleOnServer(c, {"Gy_InOutMain", "Gy_InOutSub", "Kf_NowQuan", "KF_MoveMain", "KF_MoveSub", "Gy_Material"});
    const TransferContext ctx = transferContext();
    bool right = transferIsRight(c, lines, false);
    // One round: the audit, its unaudit, the bare writes, the unaudit again; the two take turns,
    // so that a machine busy with other work slows both alike.
    std::vector<double> suite, bare;
    const auto round = [&](bool kept) {
        QElapsedTimer t;
        t.start();
        right = auditTransfer(c, transferId, ctx).ok() && right;
        const double s = t.nsecsElapsed() / 1e6;
        right = transferIsRight(c, lines, true) && right;
        right = unauditTransfer(c, transferId, ctx).ok() && right;
        right = transferIsRight(c, lines, false) && right;
        const double b = bareTransfer(c) / 1000.0;
        right = transferIsRight(c, lines, true) && right;
        // The bare writes are the audit's: the transfer's unaudit takes them back as well.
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
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    const double bestSuite = *std::min_element(suite.begin(), suite.end());
    const double bestBare = *std::min_element(bare.begin(), bare.end());
    const double medSuite = median(suite), medBare = median(bare);
    std::printf("  transfer of %d lines W1 -> W2 (3 warm-up rounds, %d rounds): audit best %7.2f ms, median %7.2f ms; "
                "bare best %7.2f ms, median %7.2f ms; time x bare: best %.2f, median %.2f (goal <= 1.50)  %s\n",
                lines, rounds, bestSuite, medSuite, bestBare, medBare, bestSuite / bestBare, medSuite / medBare,
                right ? "checked" : "WRONG");
    return right;
}

double medianOf(std::vector<double> rounds)
{
    std::sort(rounds.begin(), rounds.end());
    if (rounds.empty())
        return 0;
    const size_t half = rounds.size() / 2;
    return rounds.size() % 2 ? rounds[half] : (rounds[half - 1] + rounds[half]) / 2;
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
            ok = ok && suite > 0 && bare > 0 && suiteOk && bareOk;
            std::printf("  %2d process%s  %4d material%s  audit path %7.0f/s  bare loop %7.0f/s  "
                        "suite time ÷ bare time %.2f  client CPU an audit %.0f µs, bare %.0f µs  %s%s\n",
                        processes, processes == 1 ? "  " : "es", materials, materials == 1 ? " " : "s", suite, bare,
                        suite > 0 ? bare / suite : 0.0, medianOf(suiteCpu), medianOf(bareCpu),
                        suiteOk && bareOk ? "stock checked"
                            : !suiteOk    ? "STOCK WRONG (audit path)"
                                          : "STOCK WRONG (bare loop)",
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
    preparedTexts().clear();   // before the connection closes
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
