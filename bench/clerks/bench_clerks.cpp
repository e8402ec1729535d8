// Clerks posting at once: 8 and 32 workstations audit documents of ten lines each, every one
// of four kinds in its own run: purchase receipts made from a notice (the notice's received
// quantities, batches, the amount), material issues (stock read under lock and taken out),
// finished-goods issues against an audited delivery note (the note's issued quantities) and
// transfers from W1 to W2 (their other issue and other receipt generated and linked). Each
// workstation audits its share of the documents through the kind's own audit, as its window
// calls it.
//
// The bare baseline sends exactly the statements the suite sent: every document is audited
// once beforehand, one after the other, with the connection handing each statement, its bound
// values and the transaction's begin and commit to a recorder (Connection::setStatementObserver);
// the audits are then taken back. The bare workers replay each document's statements
// (bench/common/replay.h) through plain prepared queries (each text prepared once a connection,
// as the suite keeps its statements prepared), read every row a statement
// returns, and run each transaction under the same retry policy as the suite's audit. The
// account set holds the audited documents of earlier months, so that both are planned for
// books in use rather than for a table of a few documents. So the two send the same statements with the same
// values, rows, locks and transaction sizes, and the ratio shows what the suite spends on the
// client between its statements.
//
// Each figure is the median of three rounds (or of "--rounds N"), the suite's run and the bare's
// taking turns to go first; between runs the audits are taken back through the suite's unaudit
// and, on PostgreSQL, the tables the audits write are vacuumed and a checkpoint is made, so that
// every run starts from the same state of the pages and the counters' rows.
// Printed per kind and number of workstations: documents per second of both, the suite's time ÷
// the bare's and the p99 ratio (the median of each round's ratio of its two runs, and every
// round's ratios on a line of their own), the 99th percentile of one audit's time of both (the
// median of the rounds', and that of all the rounds' audits taken together), the client's
// processor time an audit, and on PostgreSQL the transactions rolled back during a run (a
// conflict that was run again counts one each time), which says how much of a run's time went
// on waiting and running again. On PostgreSQL the runs are made with the server's fsync off (as
// the test server starts) and, when the login may change it, once more with fsync on (durable).
//
// Arguments: documents per kind (256, a multiple of 32), then optionally the kinds to run
// ("receipt", "issue", "delivery", "transfer"); "--profile" runs the suite's audits and the bare
// replays in turn in the one process, for a profiler, and prints each statement's time on both;
// "--postgres" measures the server only; "--rounds N" measures each case in N rounds (3 at least).
#include "bench/common/account_set.h"
#include "bench/common/replay.h"
#include "bench/common/timing.h"
#include "bench/common/workers.h"
#include "common/documents/delivery/delivery_note.h"
#include "common/documents/shipping/finished_goods_issue.h"
#include "common/documents/stock/material_issue.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/stock_transfer.h"
#include "database/procedures/template_procedures.h"
#include "platform/db/connection.h"
#include "platform/db/retry.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"
#include "tests/support/test_server.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace qorv;

namespace {

constexpr int linesPerDocument = 10;
constexpr int materials = 1000;
constexpr int earlierDocuments = 5000;
const QString auditor = QStringLiteral("主管.张三");
const QDate billDate(2026, 3, 5);

QString material(int m) { return QStringLiteral("M%1").arg(m, 4, 10, QLatin1Char('0')); }

// The clerks' login as a data layer's context takes it: posting and batches on, the auditor,
// period 3 of 2026.
template <typename Context> Context clerkContext()
{
    Context ctx;
    ctx.options.KF_Check = 1;
    ctx.options.KF_Batch = 1;
    ctx.operatorName = auditor;
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    return ctx;
}

StockContext stockContext() { return clerkContext<StockContext>(); }

TransferContext transferContext()
{
    TransferContext ctx = clerkContext<TransferContext>();
    ctx.loginDate = billDate;
    return ctx;
}

// ----- the kinds ---------------------------------------------------------------------------

enum class Kind { Receipt, Issue, Delivery, Transfer };
const Kind allKinds[] = {Kind::Receipt, Kind::Issue, Kind::Delivery, Kind::Transfer};

const char* nameOf(Kind k)
{
    switch (k) {
    case Kind::Receipt: return "receipt";
    case Kind::Issue: return "issue";
    case Kind::Delivery: return "delivery";
    case Kind::Transfer: return "transfer";
    }
    return "";
}

Kind kindNamed(const QString& name)
{
    for (const Kind k : allKinds)
        if (name == QLatin1String(nameOf(k)))
            return k;
    throw DbError(DbError::Other, QStringLiteral("unknown kind %1").arg(name));
}

// The stock kind of a document audited through the stock store (none for a transfer).
const StockPolicy* storeKind(Kind k)
{
    switch (k) {
    case Kind::Receipt: return &purchaseReceiptPolicy();
    case Kind::Issue: return &materialIssuePolicy();
    case Kind::Delivery: return &finishedGoodsIssuePolicy();
    case Kind::Transfer: return nullptr;
    }
    return nullptr;
}

// The document's audit and unaudit as its window calls them.
bool audit(Connection& c, Kind k, qint64 id)
{
    if (const StockPolicy* kind = storeKind(k))
        return auditStockDocument(c, *kind, id, stockContext()).ok();
    return auditTransfer(c, id, transferContext()).ok();
}

bool unaudit(Connection& c, Kind k, qint64 id)
{
    if (const StockPolicy* kind = storeKind(k))
        return unauditStockDocument(c, *kind, id, stockContext()).ok();
    return unauditTransfer(c, id, transferContext()).ok();
}

// ----- the account set ---------------------------------------------------------------------

// The materials of document `n`'s line `l`: ten neighbours, the documents spread over all
// materials, so that workstations meet on a material now and then, as clerks do.
QString lineMaterial(int n, int l) { return material((n * 7 + l) % materials); }

void addBaseData(Connection& c)
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', '成品库'), ('W2', '材料库')");
    c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', '仓储部'), ('D2', '印刷车间')");
    c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C1', '华光印业')");
    for (int m = 0; m < materials; ++m)
        c.exec("INSERT INTO Gy_Material (MNumber, MName, purinvcon1, purinvcon2, saleinvcon1, saleinvcon2, issale) "
               "VALUES (?, ?, 1, 1, 1, 1, 1)",
               {material(m), QStringLiteral("物料%1").arg(m)});
    bench::addCalendar2026(c);
    // The audited documents of the months before, as the books of a works in use hold them: the
    // server plans what looks a document up (a number taken, the key check of a document's line
    // on its header) for a table of thousands, not for the few documents the runs write.
    c.exec(QStringLiteral("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, kjyear, period, WhCode, "
                          "InOutFlag, KFChecker, RedBlueFlag, Maker) "
                          "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "
                          "SELECT 900000 + k, '1201', 'LS' || k, '2026-01-15 00:00:00', 2026, 1, 'W1', 1, ?, 0, ? "
                          "FROM n")
               .arg(earlierDocuments),
           {auditor, auditor});
    tx.commit();
}

// Stock enough for every issue, delivery and transfer of every round: an audited other receipt.
bool addOpeningStock(Connection& c)
{
    StockDocument in;
    in.header.warehouse = QStringLiteral("W1");
    in.header.date = billDate;
    in.header.operType = QStringLiteral("其它入库");
    for (int m = 0; m < materials; ++m) {
        StockLine l;
        l.material = material(m);
        l.quantity = 1e6;
        l.price = 2;
        l.amount = 2e6;
        in.lines << l;
    }
    return saveStockDocument(c, otherReceiptPolicy(), in, stockContext()).ok()
        && auditStockDocument(c, otherReceiptPolicy(), in.header.id, stockContext()).ok();
}

// Receipt n (ids from 100001) made from its own notice (the same id), whose lines it receives in
// full, each line with a batch of its own.
qint64 addReceipt(Connection& c, int n)
{
    const qint64 id = 100001 + n;
    Transaction tx(c);
    c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, Checker) "
           "VALUES (?, '1104', ?, 'W1', ?)",
           {id, QStringLiteral("SL%1").arg(id), auditor});
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, kjyear, period, WhCode, InOutFlag, "
           "KFChecker, ReceiptID, RedBlueFlag, Maker) VALUES (?, '1201', ?, ?, 2026, 3, 'W1', 1, '', ?, 0, ?)",
           {id, QStringLiteral("RK%1").arg(id), billDate, QString::number(id), auditor});
    for (int l = 1; l <= linesPerDocument; ++l) {
        const QString m = lineMaterial(n, l);
        c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, SaveQuan) "
               "VALUES (?, ?, ?, 5, 5)",
               {id, l, m});
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, BatchNum, FactReceiptQuan, Price, EMoney) "
               "VALUES (?, ?, ?, ?, 5, 2.5, 12.5)",
               {id, l, m, QStringLiteral("B%1-%2").arg(id).arg(l)});
    }
    tx.commit();
    return id;
}

qint64 addIssue(Connection& c, int n)
{
    StockDocument d;
    d.header.warehouse = QStringLiteral("W1");
    d.header.date = billDate;
    d.header.dept = QStringLiteral("D2");
    d.header.extra = issueHeaderColumns({});
    for (int l = 1; l <= linesPerDocument; ++l) {
        StockLine s;
        s.material = lineMaterial(n, l);
        s.quantity = s.quantityDue = 3;
        s.price = 2;
        s.amount = 6;
        d.lines << s;
    }
    return saveStockDocument(c, materialIssuePolicy(), d, stockContext()).ok() ? d.header.id : 0;
}

// An audited delivery note of ten lines, and the finished-goods issue made from it.
qint64 addDelivery(Connection& c, int n)
{
    DeliveryNote note;
    note.ConsignDate = billDate;
    note.cuscode = QStringLiteral("C1");
    note.storagecode = QStringLiteral("W1");
    for (int l = 1; l <= linesPerDocument; ++l)
        note.lines << DeliveryLine {lineMaterial(n, l), 4, QString(), 5, 20, {}};
    const DeliveryLogin login {auditor, billDate, 4, 2};
    if (SaveDeliveryNote(c, note, login).kind != OwnSaveResult::Done
        || !AuditDeliveryNote(c, note.id, login.operatorLabel, 2).ok())
        return 0;
    FinishedGoodsIssue issue = issueFromDeliveryNote(c, note.id, 2);
    issue.doc.header.date = billDate;
    return saveFinishedGoodsIssue(c, issue, stockContext()).ok() ? issue.doc.header.id : 0;
}

qint64 addTransfer(Connection& c)
{
    Transfer t;
    t.header.date = billDate;
    t.header.whOut = QStringLiteral("W1");
    t.header.whIn = QStringLiteral("W2");
    t.header.deptOut = QStringLiteral("D1");
    t.header.deptIn = QStringLiteral("D2");
    static int n = 0;
    for (int l = 1; l <= linesPerDocument; ++l) {
        StockLine s;
        s.material = lineMaterial(n, l);
        s.quantity = 2;
        s.price = 2;
        s.amount = 4;
        t.lines << s;
    }
    ++n;
    return saveTransfer(c, t, transferContext()).ok() ? t.header.id : 0;
}

// ----- recording and replaying -------------------------------------------------------------

using bench::medianOf;
using bench::Recording;
using bench::Replayer;

QString idsFile(const QString& dir, Kind k) { return dir + QStringLiteral("/ids-") + QLatin1String(nameOf(k)); }
QString recordingFile(const QString& dir, Kind k)
{
    return dir + QStringLiteral("/statements-") + QLatin1String(nameOf(k));
}

// Every document's audit once, its statements recorded; then every audit taken back.
bool record(Connection& c, Kind k, const QVector<qint64>& ids, QVector<Recording>& recordings)
{
    recordings.clear();
    for (const qint64 id : ids) {
        Recording r;
        if (!bench::recordStatements(c, r, [&] { return audit(c, k, id); }))
            return false;
        recordings.push_back(r);
    }
    for (const qint64 id : ids)
        if (!unaudit(c, k, id))
            return false;
    return true;
}

// "--suite <database> <dir> <kind> <first> <count>" and "--bare ...": the documents first to
// first + count - 1 of the kind (counting from 1), each timed.
int worker(bool bare, const QStringList& args)
{
    Connection c = bench::openWorkerConnection(args.at(0));
    const QString dir = args.at(1);
    const Kind k = kindNamed(args.at(2));
    const int first = args.at(3).toInt(), count = args.at(4).toInt();
    const QVector<qint64> ids = bench::readFile<QVector<qint64>>(idsFile(dir, k));
    QVector<Recording> recordings;
    if (bare)
        recordings = bench::readFile<QVector<Recording>>(recordingFile(dir, k));
    Replayer replayer(c, StockAudit().retry);
    std::vector<qint64> latencies;
    latencies.reserve(count);
    bench::waitForStart();
    const qint64 began = bench::nowUs(), cpuBefore = bench::cpuUs();
    for (int n = first - 1; n < first - 1 + count; ++n) {
        const qint64 start = bench::nowUs();
        if (bare)
            replayer.replay(recordings.at(n));
        else if (!audit(c, k, ids.at(n)))
            return 2;
        latencies.push_back(bench::nowUs() - start);
    }
    bench::printSpan(began, cpuBefore, latencies);
    return 0;
}

// ----- the runs ----------------------------------------------------------------------------

bool unauditAll(Connection& c, Kind k, const QVector<qint64>& ids)
{
    for (const qint64 id : ids)
        if (!unaudit(c, k, id))
            return false;
    return true;
}

// The audited documents of the kind's ids, which every run must leave at all of them.
int auditedCount(Connection& c, Kind k, const QVector<qint64>& ids)
{
    int n = 0;
    for (const qint64 id : ids)
        n += k == Kind::Transfer
            ? c.scalar("SELECT COUNT(*) FROM KF_MoveMain WHERE MoveMainID = ? AND COALESCE(Checker, '') <> ''", {id})
                  .toInt()
            : c.scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ? AND COALESCE(KFChecker, '') <> ''",
                       {id})
                  .toInt();
    return n;
}

// PostgreSQL: the transactions of the database rolled back so far, by every session (a conflict
// run again, a deadlock, a refused audit), as the server's statistics have them once the workers'
// sessions have ended and reported; 0 on SQLite, which keeps no such count.
qint64 rolledBack(Connection& c)
{
    if (!c.isPostgres())
        return 0;
    c.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
    return c.scalar(QStringLiteral("SELECT xact_rollback FROM pg_stat_database WHERE datname = current_database()"))
        .toLongLong();
}

// On PostgreSQL the tables the audits write vacuumed and a checkpoint made (through the
// superuser login, when there is one), so that neither run of a round meets the dead row versions
// or the flush the other left behind.
void settleBeforeRun(Connection& c)
{
    bench::settleOnServer(c,
                          {"Gy_Maxnum", "Gy_BillNumber", "Gy_InOutMain", "Gy_InOutSub", "Kf_NowQuan", "kf_batch",
                           "KF_MoveMain", "KF_MoveSub", "Cg_PurReciptMain", "Cg_PurReciptSub", "Xs_ConsignBillMain",
                           "Xs_ConsignBillSub"});
    if (!c.isPostgres())
        return;
    try {
        Connection admin = Connection::openPostgres(test::superuserParams());
        admin.exec(QStringLiteral("CHECKPOINT"));
    } catch (const DbError&) {
        // Without the superuser the server's own checkpoints stay as they fall.
    }
}

// The rounds each case is measured in ("--rounds N", at least three).
int rounds = 3;

bool runKind(Connection& c, const QString& db, const QString& dir, Kind k, const QVector<qint64>& ids,
             const char* durability)
{
    bool ok = true;
    for (const int processes : {8, 32}) {
        std::vector<double> suiteRate, bareRate, suiteP99, bareP99, suiteCpu, bareCpu, suiteUndone, bareUndone;
        // Each round's two runs follow one another, so the round's ratios compare runs made
        // under the same conditions of the machine (its disk's flush times drift over minutes).
        std::vector<double> timeRatio, p99Ratio;
        // Every audit of every round, of each side: the 99th percentile of a round's 256 audits is
        // the third slowest, which the order the audits meet at the rows they all lock decides.
        bench::WorkerRun suiteAll, bareAll;
        for (int round = 0; round < rounds; ++round) {
            const auto one = [&](bool bare) {
                // Every run starts from the same state of the tables the audits write: the
                // versions the last run and its unaudit left (the counters' rows above all,
                // which every audit updates) vacuumed away, the written pages flushed.
                settleBeforeRun(c);
                const qint64 undoneBefore = rolledBack(c);
                const bench::WorkerRun r =
                    bench::runWorkers({QLatin1String(bare ? "--bare" : "--suite"), db, dir, QLatin1String(nameOf(k))},
                                      processes, int(ids.size()));
                (bare ? bareUndone : suiteUndone).push_back(double(rolledBack(c) - undoneBefore));
                ok = ok && r.perSecond > 0 && auditedCount(c, k, ids) == ids.size() && unauditAll(c, k, ids);
                (bare ? bareRate : suiteRate).push_back(r.perSecond);
                (bare ? bareP99 : suiteP99).push_back(r.percentileMs(0.99));
                (bare ? bareCpu : suiteCpu).push_back(r.cpuUsPerAudit);
                std::vector<qint64>& all = (bare ? bareAll : suiteAll).latenciesUs;
                all.insert(all.end(), r.latenciesUs.begin(), r.latenciesUs.end());
            };
            one(round % 2 == 1);
            one(round % 2 == 0);
            timeRatio.push_back(suiteRate.back() > 0 ? bareRate.back() / suiteRate.back() : 0.0);
            p99Ratio.push_back(bareP99.back() > 0 ? suiteP99.back() / bareP99.back() : 0.0);
        }
        std::printf("  %-8s %-9s %2d processes  suite %7.1f/s  bare %7.1f/s  suite time ÷ bare time %.2f  "
                    "p99 of an audit %6.2f ms, bare %6.2f ms (÷ %.2f)  client CPU an audit %4.0f µs, bare %4.0f µs  "
                    "transactions rolled back %.0f, bare %.0f  %s\n",
                    nameOf(k), durability, processes, medianOf(suiteRate), medianOf(bareRate), medianOf(timeRatio),
                    medianOf(suiteP99), medianOf(bareP99), medianOf(p99Ratio), medianOf(suiteCpu), medianOf(bareCpu),
                    medianOf(suiteUndone), medianOf(bareUndone), ok ? "checked" : "WRONG");
        std::printf("    each round's suite time ÷ bare time:");
        for (std::size_t i = 0; i < timeRatio.size(); ++i)
            std::printf(" %.2f (p99 %.2f)", timeRatio[i], p99Ratio[i]);
        const double suitePooled = suiteAll.percentileMs(0.99), barePooled = bareAll.percentileMs(0.99);
        std::printf("\n    p99 of all %zu audits of the rounds: suite %.2f ms, bare %.2f ms (÷ %.2f)\n",
                    suiteAll.latenciesUs.size(), suitePooled, barePooled,
                    barePooled > 0 ? suitePooled / barePooled : 0.0);
        std::fflush(stdout);
    }
    return ok;
}

// PostgreSQL: the server's fsync set through its superuser login; false when it may not be.
bool setFsync(bool on)
{
    try {
        Connection admin = Connection::openPostgres(test::superuserParams());
        admin.exec(QStringLiteral("ALTER SYSTEM SET fsync = %1").arg(QLatin1String(on ? "on" : "off")));
        admin.scalar("SELECT pg_reload_conf()");
        QThread::msleep(500);   // the server reads its settings again in the background
        return true;
    } catch (const DbError& e) {
        std::printf("  fsync stays as the server has it: %s\n", qPrintable(e.text()));
        return false;
    }
}

// Without workers, for a profiler: the documents audited through the suite, taken back,
// replayed bare and taken back again, in this process (`profile` set). Then, for the documents
// that sent as many statements as the last one (the first audits of a kind also make their
// counters' rows), each statement's mean time of both sides from its send to the next one's:
// the statement's own time on the server and the client's work until the next is sent.
bool profileKind(Connection& c, Kind k, const QVector<qint64>& ids, const QVector<Recording>& recordings)
{
    Replayer replayer(c, StockAudit().retry);
    const Recording& shape = recordings.last();
    const qsizetype n = shape.size();
    std::vector<double> suite(n, 0), bare(n, 0);
    int suiteDocuments = 0, bareDocuments = 0;
    const auto add = [n](std::vector<double>& sums, const std::vector<qint64>& sent, int& documents) {
        if (qsizetype(sent.size()) != n)
            return;
        for (qsizetype i = 0; i + 1 < n; ++i)
            sums[i] += double(sent[i + 1] - sent[i]);
        ++documents;
    };
    std::vector<qint64> sent;
    for (int round = 0; round < 3; ++round) {
        c.setStatementObserver([&](const QString&, const QVariantList&) { sent.push_back(bench::nowUs()); });
        for (const qint64 id : ids) {
            sent.clear();
            if (!audit(c, k, id))
                return false;
            add(suite, sent, suiteDocuments);
        }
        c.setStatementObserver({});
        if (!unauditAll(c, k, ids))
            return false;
        replayer.stampStatements(&sent);
        for (const Recording& r : recordings) {
            sent.clear();
            replayer.replay(r);
            add(bare, sent, bareDocuments);
        }
        replayer.stampStatements(nullptr);
        if (!unauditAll(c, k, ids))
            return false;
    }
    if (suiteDocuments == 0 || bareDocuments == 0)
        return true;
    std::printf("  %s, %d and %d audits: each statement until the next is sent, µs (suite, bare, ratio)\n", nameOf(k),
                suiteDocuments, bareDocuments);
    double suiteAll = 0, bareAll = 0;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double a = suite[i] / suiteDocuments, b = bare[i] / bareDocuments;
        suiteAll += a;
        bareAll += b;
        std::printf("  %7.1f %7.1f %5.2f  %s\n", a, b, a / b, qPrintable(shape.at(i).text.simplified().left(72)));
    }
    std::printf("  %7.1f %7.1f %5.2f  from the BEGIN to the COMMIT sent\n", suiteAll, bareAll, suiteAll / bareAll);
    return true;
}

bool run(const char* engine, int documents, const QVector<Kind>& kinds, bool profile)
{
    registerTemplateProcedures();
    bench::BenchAccountSet set(engine, QStringLiteral("BENCHCLERKS"));
    Connection c = set.open();
    addBaseData(c);
    if (!addOpeningStock(c)) {
        std::printf("  the opening stock was refused\n");
        return false;
    }
    QTemporaryDir dir;
    std::printf("engine: %s, %d documents of %d lines a kind, shared out among the processes\n", engine, documents,
                linesPerDocument);
    bool ok = true;
    for (const Kind k : kinds) {
        QVector<qint64> ids;
        for (int n = 0; n < documents; ++n) {
            const qint64 id = k == Kind::Receipt ? addReceipt(c, n)
                : k == Kind::Issue               ? addIssue(c, n)
                : k == Kind::Delivery            ? addDelivery(c, n)
                                                 : addTransfer(c);
            if (id == 0) {
                std::printf("  %s %d could not be saved\n", nameOf(k), n);
                return false;
            }
            ids << id;
        }
        // Documents are saved long before they are audited: the server has settled the new rows
        // by then, as its background vacuum does.
        bench::settleOnServer(c,
                              {"Gy_InOutMain", "Gy_InOutSub", "Cg_PurReciptMain", "Cg_PurReciptSub", "Kf_NowQuan",
                               "kf_batch", "KF_MoveMain", "KF_MoveSub", "Xs_ConsignBillMain", "Xs_ConsignBillSub"});
        QVector<Recording> recordings;
        if (!record(c, k, ids, recordings)) {
            std::printf("  %s: an audit was refused while recording\n", nameOf(k));
            return false;
        }
        if (profile) {
            ok = profileKind(c, k, ids, recordings) && ok;
            continue;
        }
        bench::writeFile(idsFile(dir.path(), k), ids);
        bench::writeFile(recordingFile(dir.path(), k), recordings);
        ok = runKind(c, set.database(), dir.path(), k, ids, c.isPostgres() ? "fsync off" : "") && ok;
        if (c.isPostgres() && setFsync(true)) {
            ok = runKind(c, set.database(), dir.path(), k, ids, "durable") && ok;
            setFsync(false);
        }
    }
    return ok;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (!args.isEmpty() && (args.first() == QLatin1String("--suite") || args.first() == QLatin1String("--bare"))) {
            registerTemplateProcedures();
            return worker(args.first() == QLatin1String("--bare"), args.mid(1));
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    QStringList rest = args;
    // "--profile": no workers, every run in this process, for a profiler.
    const bool profile = rest.removeAll(QStringLiteral("--profile")) > 0;
    // "--postgres": the server only (named by the environment), without the SQLite run first.
    const bool postgresOnly = rest.removeAll(QStringLiteral("--postgres")) > 0;
    if (const qsizetype at = rest.indexOf(QStringLiteral("--rounds")); at >= 0 && at + 1 < rest.size()) {
        rounds = std::max(3, rest.at(at + 1).toInt());
        rest.remove(at, 2);
    }
    const int documents = rest.isEmpty() ? 256 : std::max(32, rest.first().toInt() / 32 * 32);
    QVector<Kind> kinds;
    for (const QString& a : rest.mid(1))
        kinds << kindNamed(a);
    if (kinds.isEmpty())
        kinds = {Kind::Receipt, Kind::Issue, Kind::Delivery, Kind::Transfer};
    if (postgresOnly) {
        test::defaultProgramDir(app);
        return run("postgresql", documents, kinds, profile) ? 0 : 1;
    }
    return test::runOnEngines(app, [&](const char* engine) { return run(engine, documents, kinds, profile); });
}
