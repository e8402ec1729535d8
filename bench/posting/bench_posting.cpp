// Stock posting with several workstations auditing at once: 8 processes audit 1,000 one-line
// receipts each through the suite's audit path (auditStockDocument: the header marked, the
// document posted into Kf_NowQuan by KF_SP_EndQuanNew, run again on a conflict), with every
// line on one material and spread over 1,000 materials; beside it, the same row work as a bare
// QSqlQuery loop (lock the stock row, update it, insert the movement, commit), and the posting
// alone (KF_SP_EndQuanNew's statements in a transaction, without marking the document audited); each
// the best of three rounds. On SQLite and,
// when the environment names the test server (QORV_TEST_ENGINE=postgresql with
// QORV_TEST_PG_HOST/PORT/USER/PASSWORD), on PostgreSQL. Afterwards current stock is checked to
// equal the posted lines; on PostgreSQL the line also tells how many of the audit's header updates
// the server did in place. The account set is restored from the template of the program folder
// (QORV_PROGRAM_DIR, else ../bin beside this program).
// Then the audit of purchase receipts of 200 lines, each line with a batch and made from a
// notice line, through the receipt's audit (auditPurchaseReceipt: mark, posting, batch rows,
// the notice's received quantities, the amount) beside the bare statements that work needs
// (one prepared statement per row), one workstation, the best of three rounds.
// Last the unaudit of one receipt of 1,000 and of 5,000 lines made from a notice, each line its
// own stock position, through the receipt's unaudit beside the bare statements of the same work (one update per
// stock row), the best of three rounds: the receipt's unaudit grows with the lines as the bare
// statements do.
// Optional arguments: processes (8), audits per process (1000).
#include "common/stock/purchase_receipt.h"
#include "common/stock/stock_audit.h"
#include "database/procedures/stock_posting.h"
#include "platform/db/connection.h"
#include "platform/db/retry.h"
#include "tests/support/bench_setup.h"
#include "tests/support/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace qorv;

namespace {

Connection openSuite(const QString &db)
{
    const InstallSettings settings = InstallSettings::current();
    return Connection::open(ConnectionText::build(QStringLiteral("127.0.0.1"), db), InstallSettings::suiteUser(),
                            settings.suitePassword, settings);
}

QString material(qint64 id, int materials) { return QStringLiteral("M%1").arg(id % materials, 4, 10, QLatin1Char('0')); }

// "--suite <database> <first id> <count>": audits the documents through the audit path.
// "--post ...": only posts them (KF_SP_EndQuanNew's work in a transaction, no header mark).
int suiteWorker(const QStringList &args, bool postOnly)
{
    Connection c = openSuite(args.at(0));
    const qint64 first = args.at(1).toLongLong();
    const int count = args.at(2).toInt();
    StockAudit a;
    a.auditor = QStringLiteral("主管.张三");
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i) {
        a.documentId = first + i;
        if (postOnly) {
            withRetry(c, [&] {
                Transaction tx(c);
                postStockDocument(c, a.documentId, StockPosting::Audit);
                tx.commit();
            });
        } else if (auditStockDocument(c, a) != StockAuditResult::Done) {
            return 2;
        }
    }
    std::printf("ms %lld\n", static_cast<long long>(t.elapsed()));
    return 0;
}

void mustExec(QSqlQuery &q)
{
    if (!q.exec())
        throw DbError(DbError::Other, q.lastError().text());
}

// "--bare <database> <first id> <count> <materials>": the same row work, statement by statement.
int bareWorker(const QStringList &args)
{
    Connection c = openSuite(args.at(0));
    const qint64 first = args.at(1).toLongLong();
    const int count = args.at(2).toInt();
    const int materials = args.at(3).toInt();
    QSqlDatabase &db = c.qtDatabase();
    // Transaction control runs as plain statements (PostgreSQL does not prepare it).
    QSqlQuery begin(db), commit(db), rollback(db), lock(db), update(db), insert(db);
    const QString beginSql = c.isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    const QString lockSql = QStringLiteral("SELECT NowQuanID, EndQuan FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = 'W1' "
                                           "AND MArea = '' AND BatchNum = '' AND PrjCode = '' AND GradeCode = '' "
                                           "AND AssiUnitCode = ''");
    lock.prepare(c.isSqlite() ? lockSql : lockSql + QStringLiteral(" FOR UPDATE"));
    update.prepare(QStringLiteral("UPDATE Kf_NowQuan SET EndQuan = ? WHERE NowQuanID = ?"));
    insert.prepare(QStringLiteral("INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, "
                                  "GradeCode, AssiUnitCode, Quan, AssiQuan) VALUES (?, ?, 'W1', '', '', '', '', '', ?, 0)"));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i) {
        const qint64 id = first + i;
        const QString m = material(id, materials);
        for (int attempt = 0;; ++attempt) {
            if (!begin.exec(beginSql)) {
                if (attempt < 20)
                    continue;
                throw DbError(DbError::Other, begin.lastError().text());
            }
            lock.bindValue(0, m);
            mustExec(lock);
            if (!lock.next())
                throw DbError(DbError::Other, QStringLiteral("no stock row for ") + m);
            const qint64 row = lock.value(0).toLongLong();
            const double quan = lock.value(1).toDouble();
            lock.finish();
            update.bindValue(0, quan + 1);
            update.bindValue(1, row);
            mustExec(update);
            insert.bindValue(0, id);
            insert.bindValue(1, m);
            insert.bindValue(2, 1.0);
            mustExec(insert);
            if (commit.exec(QStringLiteral("COMMIT")))
                break;
            rollback.exec(QStringLiteral("ROLLBACK"));
        }
    }
    std::printf("ms %lld\n", static_cast<long long>(t.elapsed()));
    return 0;
}

// Runs the workers of one kind at once; returns audits per second (slowest process).
double runWorkers(const char *kind, const QString &db, int processes, int each, int materials)
{
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < processes; ++i) {
        auto p = std::make_unique<QProcess>();
        QStringList args{QLatin1String(kind), db, QString::number(1 + i * each), QString::number(each)};
        if (qstrcmp(kind, "--bare") == 0)
            args << QString::number(materials);
        p->start(QCoreApplication::applicationFilePath(), args);
        workers.push_back(std::move(p));
    }
    qint64 slowest = 0;
    for (auto &p : workers) {
        if (!p->waitForFinished(-1) || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            std::printf("  a worker failed: %s\n", p->readAllStandardError().constData());
            return -1;
        }
        const QString out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        slowest = std::max(slowest, out.section(QLatin1Char(' '), 1, 1).toLongLong());
    }
    return slowest > 0 ? processes * each * 1000.0 / double(slowest) : 0;
}

void resetStock(Connection &c, int materials)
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
struct HeaderUpdates {
    qint64 all = 0;
    qint64 inPlace = 0;
};

HeaderUpdates headerUpdateCounts(Connection &c)
{
    if (!c.isPostgres())
        return {};
    const RecordSet r = c.query("SELECT n_tup_upd, n_tup_hot_upd FROM pg_stat_user_tables WHERE relname = 'gy_inoutmain'");
    return r.isEmpty() ? HeaderUpdates{} : HeaderUpdates{r.first().value("n_tup_upd").toLongLong(), r.first().value("n_tup_hot_upd").toLongLong()};
}

// The header updates since `before` and their share done in place; the workers' counts reach
// the server's statistics shortly after they end.
QString headerUpdatesInPlace(Connection &c, const HeaderUpdates &before)
{
    QThread::msleep(1500);
    const HeaderUpdates now = headerUpdateCounts(c);
    const qint64 all = now.all - before.all;
    return QStringLiteral("   header updates in place: %1 of %2").arg(now.inPlace - before.inPlace).arg(all);
}

bool stockIsRight(Connection &c, int expected)
{
    return c.scalar("SELECT SUM(EndQuan) FROM Kf_NowQuan").toInt() == expected
        && c.scalar("SELECT COUNT(*) FROM Kf_NowQuanMove").toInt() == expected;
}

// ----- purchase receipts of 200 lines --------------------------------------------------------

constexpr int receiptLines = 200;

// Receipts 100001 on, each from its own notice (same id) whose lines it receives in full.
void addReceipts(Connection &c, int receipts)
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
            c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, BatchNum, FactReceiptQuan, Price, EMoney) "
                   "VALUES (?, ?, ?, ?, 5, 2.5, 12.5)",
                   {id, l, m, QStringLiteral("B%1").arg(l)});
        }
    }
    tx.commit();
}

void resetReceipts(Connection &c)
{
    Transaction tx(c);
    c.exec("DELETE FROM Kf_NowQuanMove");
    c.exec("DELETE FROM Kf_NowQuan");
    c.exec("DELETE FROM kf_batch");
    c.exec("UPDATE Cg_PurReciptSub SET FactReceiptQuan = 0");
    c.exec("UPDATE Gy_InOutMain SET KFChecker = '', allMoney = 0 WHERE KFChecker <> ''");
    tx.commit();
}

bool receiptsAreRight(Connection &c, int receipts)
{
    const int lines = receipts * receiptLines;
    return c.scalar("SELECT SUM(EndQuan) FROM Kf_NowQuan").toDouble() == lines * 5.0
        && c.scalar("SELECT COUNT(*) FROM kf_batch").toInt() == lines
        && c.scalar("SELECT SUM(FactReceiptQuan) FROM Cg_PurReciptSub").toDouble() == lines * 5.0
        && c.scalar("SELECT SUM(allMoney) FROM Gy_InOutMain").toDouble() == lines * 12.5;
}

// Receipts per second through the receipt's audit.
double suiteReceipts(Connection &c, int receipts)
{
    ReceiptContext ctx;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.options.KF_Check = 1;
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < receipts; ++r)
        if (!auditPurchaseReceipt(c, 100001 + r, ctx).done)
            return -1;
    return receipts * 1000.0 / double(std::max<qint64>(1, t.elapsed()));
}

// The same work as bare prepared statements: mark the header, read the lines with their unit
// factors, and per line the movement row, the stock row, the batch row and the notice line;
// then the amount.
double bareReceipts(Connection &c, int receipts)
{
    QSqlDatabase &db = c.qtDatabase();
    QSqlQuery begin(db), commit(db), mark(db), lines(db), move(db), stock(db), batch(db), notice(db), amount(db);
    const QString beginSql = c.isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    mark.prepare("UPDATE Gy_InOutMain SET KFChecker = ? WHERE InOutMainID = ? AND KFChecker = ''");
    lines.prepare("SELECT s.InOutSubID, s.MNumber, s.BatchNum, s.FactReceiptQuan, s.Price, s.EMoney, m.purinvcon1, "
                  "m.purinvcon2 FROM Gy_InOutSub s JOIN Gy_Material m ON m.MNumber = s.MNumber "
                  "WHERE s.InOutMainID = ? ORDER BY s.InOutSubID");
    move.prepare("INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
                 "AssiUnitCode, Quan, AssiQuan) VALUES (?, ?, 'W1', '', ?, '', '', '', ?, 0)");
    stock.prepare("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, "
                  "AssiQuan) VALUES (?, 'W1', '', ?, '', '', '', ?, 0) "
                  "ON CONFLICT (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode) "
                  "DO UPDATE SET EndQuan = Kf_NowQuan.EndQuan + excluded.EndQuan");
    batch.prepare("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, OutGasQuan, inprice) "
                  "VALUES (?, ?, 'W1', ?, ?, 0, ?)");
    notice.prepare("UPDATE Cg_PurReciptSub SET FactReceiptQuan = FactReceiptQuan + ? "
                   "WHERE PurReciptMainID = ? AND Mnumber = ?");
    amount.prepare("UPDATE Gy_InOutMain SET allMoney = ? WHERE InOutMainID = ?");
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < receipts; ++r) {
        const qint64 id = 100001 + r;
        if (!begin.exec(beginSql))
            return -1;
        mark.bindValue(0, QStringLiteral("主管.张三"));
        mark.bindValue(1, id);
        mustExec(mark);
        lines.bindValue(0, id);
        mustExec(lines);
        double money = 0;
        while (lines.next()) {
            const QString m = lines.value(1).toString();
            const QString b = lines.value(2).toString();
            const double q = lines.value(3).toDouble();
            money += lines.value(5).toDouble();
            move.bindValue(0, id);
            move.bindValue(1, m);
            move.bindValue(2, b);
            move.bindValue(3, q);
            mustExec(move);
            stock.bindValue(0, m);
            stock.bindValue(1, b);
            stock.bindValue(2, q);
            mustExec(stock);
            batch.bindValue(0, id);
            batch.bindValue(1, lines.value(0).toInt());
            batch.bindValue(2, m);
            batch.bindValue(3, b);
            batch.bindValue(4, qRound(lines.value(4).toDouble()));
            mustExec(batch);
            notice.bindValue(0, q * lines.value(7).toDouble() / lines.value(6).toDouble());
            notice.bindValue(1, id);
            notice.bindValue(2, m);
            mustExec(notice);
        }
        lines.finish();
        amount.bindValue(0, money);
        amount.bindValue(1, id);
        mustExec(amount);
        if (!commit.exec(QStringLiteral("COMMIT")))
            return -1;
    }
    return receipts * 1000.0 / double(std::max<qint64>(1, t.elapsed()));
}

bool runReceipts(Connection &c, int receipts)
{
    addReceipts(c, receipts);
    if (c.isPostgres()) {
        for (const char *t : {"Gy_InOutMain", "Gy_InOutSub", "Cg_PurReciptMain", "Cg_PurReciptSub", "Kf_NowQuan"})
            c.exec(QStringLiteral("VACUUM ANALYZE %1").arg(QLatin1String(t)));
    }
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
    // The goal: the receipt's audit takes at most 1.5 times the bare statements' time (ratio >= 0.67).
    std::printf("  purchase receipts of %d lines: receipt audit %6.1f/s  bare statements %6.1f/s  ratio %.2f  "
                "(time %.2f x bare)  %s\n",
                receiptLines, suite, bare, bare > 0 ? suite / bare : 0.0, suite > 0 ? bare / suite : 0.0,
                ok ? "checked" : "WRONG");
    return ok && suite > 0 && bare > 0;
}

// ----- the unaudit of one large receipt -------------------------------------------------------

// Receipt 200001 of `lines` lines, each its own stock position (a batch of its own), made from
// notice 200001 whose lines (one a receipt line, the same materials) it receives in full.
void addLargeReceipt(Connection &c, int lines)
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

ReceiptContext largeReceiptContext()
{
    ReceiptContext ctx;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.options.KF_Check = 1;
    return ctx;
}

// Milliseconds of the receipt's unaudit (unauditPurchaseReceipt: the header, the posting taken
// back with its check that no position goes below zero, the batch rows, the notice's received
// quantities, the amount); the audit before it is not timed.
qint64 suiteUnaudit(Connection &c)
{
    const ReceiptContext ctx = largeReceiptContext();
    if (!auditPurchaseReceipt(c, 200001, ctx).done)
        return -1;
    QElapsedTimer t;
    t.start();
    if (!unauditPurchaseReceipt(c, 200001, ctx).done)
        return -1;
    return t.elapsed();
}

// The same work as bare prepared statements in one transaction: the header's mark, the posted
// rows read, each stock row lowered by its own update, the posted rows and the batch rows
// deleted, each notice line's received quantity lowered by its own update, the amount.
qint64 bareUnaudit(Connection &c)
{
    if (!auditPurchaseReceipt(c, 200001, largeReceiptContext()).done)
        return -1;
    QSqlDatabase &db = c.qtDatabase();
    QSqlQuery begin(db), commit(db), mark(db), posted(db), stock(db), moves(db), batches(db), amount(db), notice(db);
    notice.prepare("UPDATE Cg_PurReciptSub SET FactReceiptQuan = FactReceiptQuan - ? "
                   "WHERE PurReciptMainID = ? AND PurReciptSubID = ?");
    mark.prepare("UPDATE Gy_InOutMain SET KFChecker = '' WHERE InOutMainID = ? AND KFChecker <> ''");
    posted.prepare("SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, Quan, AssiQuan "
                   "FROM Kf_NowQuanMove WHERE InOutMainID = ?");
    stock.prepare("UPDATE Kf_NowQuan SET EndQuan = EndQuan - ?, AssiQuan = AssiQuan - ? WHERE MNumber = ? AND WhCode = ? "
                  "AND MArea = ? AND BatchNum = ? AND PrjCode = ? AND GradeCode = ? AND AssiUnitCode = ?");
    moves.prepare("DELETE FROM Kf_NowQuanMove WHERE InOutMainID = ?");
    batches.prepare("DELETE FROM kf_batch WHERE FatherTableNum = ?");
    amount.prepare("UPDATE Gy_InOutMain SET allMoney = 0 WHERE InOutMainID = ?");
    QElapsedTimer t;
    t.start();
    if (!begin.exec(c.isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")))
        return -1;
    mark.bindValue(0, 200001);
    mustExec(mark);
    posted.bindValue(0, 200001);
    mustExec(posted);
    struct Position {
        QVariant key[7];
        double quan, assi;
    };
    std::vector<Position> positions;
    while (posted.next()) {
        Position p;
        for (int i = 0; i < 7; ++i)
            p.key[i] = posted.value(i);
        p.quan = posted.value(7).toDouble();
        p.assi = posted.value(8).toDouble();
        positions.push_back(p);
    }
    posted.finish();
    for (const Position &p : positions) {
        stock.bindValue(0, p.quan);
        stock.bindValue(1, p.assi);
        for (int i = 0; i < 7; ++i)
            stock.bindValue(2 + i, p.key[i]);
        mustExec(stock);
    }
    moves.bindValue(0, 200001);
    mustExec(moves);
    batches.bindValue(0, 200001);
    mustExec(batches);
    for (int l = 1; l <= int(positions.size()); ++l) {
        notice.bindValue(0, 5.0);
        notice.bindValue(1, 200001);
        notice.bindValue(2, l);
        mustExec(notice);
    }
    amount.bindValue(0, 200001);
    mustExec(amount);
    if (!commit.exec(QStringLiteral("COMMIT")))
        return -1;
    const qint64 ms = t.elapsed();
    c.exec("UPDATE Gy_InOutMain SET KFChecker = '' WHERE InOutMainID = 200001");   // as the suite's unaudit leaves it
    return ms;
}

bool unauditIsRight(Connection &c)
{
    return c.scalar("SELECT COUNT(*) FROM Kf_NowQuanMove WHERE InOutMainID = 200001").toInt() == 0
        && c.scalar("SELECT COUNT(*) FROM kf_batch WHERE FatherTableNum = 200001").toInt() == 0
        && c.scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE BatchNum LIKE 'U%'").toDouble() == 0
        && c.scalar("SELECT COALESCE(SUM(FactReceiptQuan), 0) FROM Cg_PurReciptSub WHERE PurReciptMainID = 200001")
               .toDouble() == 0;
}

bool runLargeUnaudits(Connection &c)
{
    bool ok = true;
    for (const int lines : {1000, 5000}) {
        addLargeReceipt(c, lines);
        if (c.isPostgres())
            for (const char *t : {"Gy_InOutMain", "Gy_InOutSub", "Kf_NowQuan"})
                c.exec(QStringLiteral("VACUUM ANALYZE %1").arg(QLatin1String(t)));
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

bool run(const char *engine, int processes, int each)
{
    test::useEngine(engine);
    test::Installation inst;
    inst.createSystemDatabase();
    const QString db = inst.createAccountSet(QStringLiteral("BENCHPOST"));
    Connection c = inst.openAsSuite(db);
    const int total = processes * each;
    {
        Transaction tx(c);
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W1', 'W1')");
        for (int m = 0; m < 1000; ++m)
            c.exec("INSERT INTO Gy_Material (MNumber) VALUES (?)", {material(m, 1000)});
        tx.commit();
    }
    bool ok = true;
    std::printf("engine: %s, %d processes x %d audits of one-line documents\n", engine, processes, each);
    for (const int materials : {1, 1000}) {
        {
            Transaction tx(c);
            c.exec("DELETE FROM Gy_InOutSub");
            c.exec("DELETE FROM Gy_InOutMain");
            for (int id = 1; id <= total; ++id) {
                c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, WhCode, KFChecker) VALUES (?, '1201', 'W1', '')",
                       {id});
                c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan) VALUES (?, 1, ?, 1)",
                       {id, material(id, materials)});
            }
            tx.commit();
        }
        // Documents are saved long before they are audited: the server has settled the new rows
        // (statistics, visibility) by then, as its background vacuum does.
        if (c.isPostgres()) {
            c.exec("VACUUM ANALYZE Gy_InOutMain");
            c.exec("VACUUM ANALYZE Gy_InOutSub");
        }
        // The three kinds run in turn, three rounds, and each keeps its best round: a machine
        // busy with other work then slows all three alike instead of the one that ran at the time.
        double suite = 0, bare = 0, post = 0;
        bool suiteOk = true, bareOk = true, postOk = true;
        QString inPlace;
        for (int round = 0; round < 3; ++round) {
            resetStock(c, materials);
            const HeaderUpdates headerUpdates = headerUpdateCounts(c);
            suite = std::max(suite, runWorkers("--suite", db, processes, each, materials));
            suiteOk = suiteOk && stockIsRight(c, total);
            if (round == 0 && c.isPostgres())
                inPlace = headerUpdatesInPlace(c, headerUpdates);
            resetStock(c, materials);
            bare = std::max(bare, runWorkers("--bare", db, processes, each, materials));
            bareOk = bareOk && stockIsRight(c, total);
            resetStock(c, materials);
            post = std::max(post, runWorkers("--post", db, processes, each, materials));
            postOk = postOk && stockIsRight(c, total);
        }
        ok = ok && suite > 0 && bare > 0 && post > 0 && suiteOk && bareOk && postOk;
        std::printf("  %4d material%s  audit path %7.0f/s  bare loop %7.0f/s  ratio %.2f   posting alone %7.0f/s  "
                    "ratio %.2f  %s%s\n",
                    materials, materials == 1 ? " " : "s", suite, bare, bare > 0 ? suite / bare : 0.0, post,
                    bare > 0 ? post / bare : 0.0,
                    suiteOk && bareOk && postOk ? "stock checked"
                    : !suiteOk                  ? "STOCK WRONG (audit path)"
                    : !bareOk                   ? "STOCK WRONG (bare loop)"
                                                : "STOCK WRONG (posting alone)",
                    qPrintable(inPlace));
    }
    ok = runReceipts(c, 20) && ok;
    return runLargeUnaudits(c) && ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && (qstrcmp(argv[1], "--suite") == 0 || qstrcmp(argv[1], "--post") == 0 || qstrcmp(argv[1], "--bare") == 0)) {
        try {
            if (qstrcmp(argv[1], "--bare") == 0)
                return bareWorker(app.arguments().mid(2));
            return suiteWorker(app.arguments().mid(2), qstrcmp(argv[1], "--post") == 0);
        } catch (const DbError &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    test::defaultProgramDir(app);
    const int processes = argc > 1 ? std::atoi(argv[1]) : 8;
    const int each = argc > 2 ? std::atoi(argv[2]) : 1000;
    const bool pg = test::postgresAskedFor();
    try {
        bool ok = run("sqlite", processes, each);
        if (pg)
            ok = run("postgresql", processes, each) && ok;
        return ok ? 0 : 1;
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
