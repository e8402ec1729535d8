// The material issue's data layer on a fresh account set: lines from a work order, save checks,
// audit and unaudit (stock, batches, the work order's mark, the issue request's figures), the
// over-issue refused against stored stock, purchase receipts of directly bought materials,
// delete, and two processes issuing the last units of one material at once.
#include "common/forms/docform/line_amounts.h"
#include "common/documents/stock/material_issue.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/numbering/numbering.h"
#include "database/procedures/stock_posting.h"
#include "database/procedures/template_procedures.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "tests/common/documents/stock/generated_rows.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/lock_waits.h"
#include "tests/support/worker_main.h"
#include "common/documents/docstate/document_state.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <optional>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace qorv;
using test::DocLine;
using test::openSuite;

namespace {

StockContext context(int allow = 0, int batch = 1)
{
    StockContext ctx;
    ctx.options.KF_Check = 1;
    ctx.options.KF_Allow = allow;
    ctx.options.KF_Batch = batch;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    return ctx;
}

StockLine line(const QString& material, double quantity, const QString& batch = QString(), bool batchManaged = false)
{
    StockLine l;
    l.material = material;
    l.quantity = quantity;
    l.quantityDue = quantity;
    l.batch = batch;
    l.batchManaged = batchManaged;
    l.price = 2;
    l.amount = 2 * quantity;
    return l;
}

StockDocument issue(const QVector<StockLine>& lines, const QString& workOrder = QString(), bool red = false)
{
    StockDocument d;
    d.header.warehouse = QStringLiteral("W1");
    d.header.date = QDate(2026, 3, 5);
    d.header.extra = issueHeaderColumns({.workOrder = workOrder});
    d.header.dept = workOrder.isEmpty() ? QStringLiteral("D1") : QString();
    d.header.red = red;
    d.lines = lines;
    return d;
}

// Makes the worker's change wait, once inside its transaction (`hook`, the audit's or the
// unaudit's further steps), until the file `go` exists, saying "holding" when it gets there.
void pauseUntil(std::function<void(Connection&)>& hook, const QString& go)
{
    hook = [go](Connection&) {
        std::printf("holding\n");
        std::fflush(stdout);
        while (!QFile::exists(go))
            QThread::msleep(5);
    };
}

// The workers' context; "unchecked" among their arguments audits and unaudits as the account
// set's KF_Check off has it (the mark alone, no stock checked first).
StockContext workerContext(const QStringList& args)
{
    StockContext ctx = context();
    if (args.contains(QLatin1String("unchecked")))
        ctx.options.KF_Check = 0;
    return ctx;
}

// "--issue <database> <document id> [hold | pause <file>] [unchecked]": audits the issue once and
// prints its outcome; with "hold" it stops inside the audit's transaction, after the receipts of
// its directly bought lines are written and posted, until it is killed; with "pause" it says
// "holding" there and goes on to commit once the file exists.
int issuer(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    StockContext ctx = workerContext(args);
    if (args.value(2) == QLatin1String("hold"))
        ctx.alsoInAudit = [](Connection&) { test::holdUntilKilled(); };
    if (args.value(2) == QLatin1String("pause"))
        pauseUntil(ctx.alsoInAudit, args.value(3));
    const StockOutcome r = auditStockDocument(c, materialIssuePolicy(), args.at(1).toLongLong(), ctx);
    std::printf("%d\n", int(r.kind));
    return 0;
}

// "--unaudit <database> <document id> [pause <file>] [unchecked]": unaudits the issue once;
// prints "done" or "refused"; with "pause" it says "holding" inside its transaction, after the
// issue's mark and its receipts are taken back, and goes on to commit once the file exists.
int unauditor(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    StockContext ctx = workerContext(args);
    if (args.value(2) == QLatin1String("pause"))
        pauseUntil(ctx.alsoInUnaudit, args.value(3));
    const StockOutcome r = unauditStockDocument(c, materialIssuePolicy(), args.at(1).toLongLong(), ctx);
    std::printf("%s\n", r.ok() ? "done" : "refused");
    return 0;
}

QList<qint64> idsOf(const QString& list)
{
    QList<qint64> ids;
    for (const QString& id : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << id.toLongLong();
    return ids;
}

// "--cycle <database> <seed> <rounds> <issues>": each round audits or unaudits one of the issues
// (ids separated by commas), as the seed draws them. Prints how many changes went through, how
// many were refused (in the asked state already) and how many failed.
int cycler(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    QRandomGenerator random(args.at(1).toUInt());
    const int rounds = args.at(2).toInt();
    const QList<qint64> issues = idsOf(args.at(3));
    int done = 0, refused = 0, failed = 0;
    test::sayRacing();
    for (int round = 0; round < rounds; ++round) {
        const qint64 id = issues.at(int(random.bounded(int(issues.size()))));
        const StockOutcome o = random.bounded(2) == 0 ? auditStockDocument(c, materialIssuePolicy(), id, context())
                                                      : unauditStockDocument(c, materialIssuePolicy(), id, context());
        if (o.ok())
            ++done;
        else if (o.why == StockRefusalReason::Failed)
            ++failed;
        else
            ++refused;
        test::sayRound();
    }
    std::printf("%d %d %d\n", done, refused, failed);
    return 0;
}

}   // namespace

class TstMaterialIssue : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    double stock(const QString& material, const QString& batch = QString())
    {
        return conn_
            ->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = 'W1' "
                     "AND BatchNum = ?",
                     {material, batch})
            .toDouble();
    }
    // Stock received through an audited receipt, its batch recorded as the receipt's audit does.
    void receive(qint64 id, const QVector<DocLine>& lines)
    {
        test::addDocument(*conn_, id, "1201", "W1", lines);
        test::postAsAudited(*conn_, id);
        for (int i = 0; i < lines.size(); ++i)
            if (!lines.at(i).batch.isEmpty())
                conn_->exec("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, inprice) "
                            "VALUES (?, ?, 'W1', ?, ?, 7)",
                            {id, i + 1, lines.at(i).material, lines.at(i).batch});
    }
    QString mark(const QString& workOrder)
    {
        return conn_->scalar("SELECT clckddy FROM YW_printGD WHERE scdh = ?", {workOrder}).toString();
    }

    // Runs the worker `first` (its arguments but the pause's) until it holds inside its
    // transaction, then `second`, until it waits for a lock the first holds (PostgreSQL: seen
    // waiting; SQLite's second waits at its begin, unseen), then lets the first commit; `flags`
    // go to both. Their outputs, trimmed, the first's first; empty, with the test failed, where
    // either did not run to its end.
    QStringList interleaved(const QStringList& first, const QStringList& second, const QStringList& flags = {})
    {
        QTemporaryDir folder;
        const QString go = folder.filePath(QStringLiteral("go"));
        QProcess held;
        held.start(QCoreApplication::applicationFilePath(), first + QStringList {"pause", go} + flags);
        if (!held.waitForStarted())
            return {};
        QByteArray said;
        while (!said.contains("holding")) {
            if (!held.waitForReadyRead(60000)) {
                QTest::qVerify(false, "interleaved", held.readAllStandardError().constData(), __FILE__, __LINE__);
                return {};
            }
            said += held.readAllStandardOutput();
        }
        QProcess waiting;
        waiting.start(QCoreApplication::applicationFilePath(), second + flags);
        if (!waiting.waitForStarted() || !test::waitUntilWaitingOrDone(*conn_, waiting))
            return {};
        QFile goFile(go);
        if (!goFile.open(QIODevice::WriteOnly))
            return {};
        goFile.close();
        if (!test::waitUntilEnded(held) || !test::waitUntilEnded(waiting))
            return {};
        said += held.readAllStandardOutput();
        return {QString::fromUtf8(said).remove(QStringLiteral("holding")).trimmed(),
                QString::fromUtf8(waiting.readAllStandardOutput()).trimmed()};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBISSUE"), inst_, db_, conn_);
        test::addWarehouse(*conn_, "W1");
        for (int i = 1; i <= 9; ++i)
            test::addMaterial(*conn_, QStringLiteral("M%1").arg(i));
        conn_->exec("UPDATE Gy_Material SET ispcgl = 1 WHERE MNumber = 'M3'");
        conn_->exec("UPDATE Gy_Material SET avgpurprice = 1.5 WHERE MNumber = 'M1'");
        conn_->exec("UPDATE Gy_Material SET IsDgtMnumber = 1, DgtSupplierCode = 'S1' WHERE MNumber IN ('M5', 'M7')");
        conn_->exec("UPDATE Gy_Material SET IsDgtMnumber = 1, DgtSupplierCode = 'S2' WHERE MNumber = 'M6'");
        conn_->exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', '印刷车间')");
        test::addPeriods(*conn_, 2026);
        conn_->exec("INSERT INTO YW_printGD (scdh) VALUES ('GD1')");
        conn_->exec("INSERT INTO YW_printGDsubWL (scdh, sx, wlbm, zs, jfs, batchnum) VALUES "
                    "('GD1', 1, 'M1', 3, 1, NULL), ('GD1', 2, 'M2', 0, 0, NULL), ('GD1', 3, 'M3', 2, 0, 'B1')");
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        for (const char* t :
             {"KF_MateToStockINInfo", "kf_batch", "Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn_->exec("UPDATE Gy_Warehouse SET FreezeFlag = 0");
        conn_->exec("UPDATE YW_printGD SET clckddy = '否'");
    }

    // A work order's materials become the lines (the one without quantity left out, a batch
    // priced from its receipt); the audit takes them out of stock, charges the batch's receipt
    // line and marks the work order; the unaudit takes all of it back.
    void workOrderIssueAuditAndUnaudit()
    {
        receive(9001, {{"M1", 10}, {"M3", 10, 0, QString(), "B1"}});
        StockDocument d = issue(issueFromWorkOrder(*conn_, "GD1").value().lines, "GD1");
        QCOMPARE(d.lines.size(), 2);
        QCOMPARE(d.lines.at(0).quantity, 4.0);
        QCOMPARE(d.lines.at(0).price, 1.5);
        QCOMPARE(d.lines.at(1).price, 7.0);
        QCOMPARE(d.lines.at(1).amount, 14.0);
        QVERIFY(d.lines.at(1).batchManaged);
        QVERIFY(issueFromWorkOrder(*conn_, "GD1", true).value().lines.isEmpty());

        QVERIFY2(saveStockDocument(*conn_, materialIssuePolicy(), d, context()).ok(), "save");
        QVERIFY(d.header.id > 0);
        QVERIFY(!d.header.billNum.isEmpty());
        QCOMPARE(conn_->scalar("SELECT OperType FROM Gy_InOutMain WHERE InOutMainID = ?", {d.header.id}).toString(),
                 QStringLiteral("材料出库"));
        QCOMPARE(stock("M1"), 10.0);   // the save posts nothing

        QVERIFY(auditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context()).ok());
        QCOMPARE(stock("M1"), 6.0);
        QCOMPARE(stock("M3", "B1"), 8.0);
        QCOMPARE(mark("GD1"), QStringLiteral("是"));
        QCOMPARE(conn_->scalar("SELECT AddupIssueQuan FROM Gy_InOutSub WHERE InOutMainID = 9001 AND InOutSubID = 2")
                     .toDouble(),
                 2.0);
        QCOMPARE(auditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context()).why,
                 StockRefusalReason::AlreadyAudited);
        QCOMPARE(deleteStockDocument(*conn_, materialIssuePolicy(), d.header.id).message,
                 QStringLiteral("该单据已审核确认,不能修改或删除!"));

        QVERIFY(unauditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context()).ok());
        QCOMPARE(stock("M1"), 10.0);
        QCOMPARE(stock("M3", "B1"), 10.0);
        QCOMPARE(mark("GD1"), QStringLiteral("否"));
        QCOMPARE(conn_->scalar("SELECT AddupIssueQuan FROM Gy_InOutSub WHERE InOutMainID = 9001 AND InOutSubID = 2")
                     .toDouble(),
                 0.0);
        QCOMPARE(unauditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context()).why,
                 StockRefusalReason::NotAudited);
        QVERIFY(deleteStockDocument(*conn_, materialIssuePolicy(), d.header.id).ok());
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?", {d.header.id}).toInt(), 0);
    }

    // What the audit and the unaudit write beside the stock: the work order's issued mark (set by
    // the audit, cleared by the unaudit only where the issue is the last material issue carrying
    // the order) and the issue request's figures (its line's issued quantity and the material's
    // reservation), with KF_Exceed (the account set's option) refusing more than the request
    // asks for and charging nothing.
    void markAndRequestAfterAuditAndUnaudit_data()
    {
        QTest::addColumn<QString>("workOrder");
        QTest::addColumn<bool>("otherCarrier");
        QTest::addColumn<double>("issued");
        QTest::addColumn<int>("exceed");
        QTest::addColumn<QString>("audited");     // mark, request's issued, reservation after the audit
        QTest::addColumn<QString>("unaudited");   // the same after the unaudit; empty: the audit refused
        QTest::newRow("no work order, within the request") << "" << false << 3.0 << 0 << "否 3 2"
                                                           << "否 0 5";
        QTest::newRow("work order, the last carrier") << "GD1" << false << 3.0 << 0 << "是 3 2"
                                                      << "否 0 5";
        QTest::newRow("work order, another issue carries it") << "GD1" << true << 3.0 << 0 << "是 3 2"
                                                              << "是 0 5";
        QTest::newRow("beyond the request, KF_Exceed on") << "" << false << 7.0 << 1 << "否 7 0"
                                                          << "否 0 5";
        QTest::newRow("beyond the request, KF_Exceed off") << "GD1" << false << 7.0 << 0 << "否 0 5"
                                                           << "";
    }
    void markAndRequestAfterAuditAndUnaudit()
    {
        QFETCH(QString, workOrder);
        QFETCH(bool, otherCarrier);
        QFETCH(double, issued);
        QFETCH(int, exceed);
        QFETCH(QString, audited);
        QFETCH(QString, unaudited);
        receive(9001, {{"M1", 10}});
        conn_->exec("DELETE FROM Kf_IssueSub");
        conn_->exec("DELETE FROM Kf_IssueMain");
        conn_->exec("INSERT INTO Kf_IssueMain (IssueMainId, BillNum, Whcode, Checker) VALUES (71, 'R71', 'W1', ?)",
                    {QStringLiteral("主管.张三")});
        conn_->exec("INSERT INTO Kf_IssueSub (IssueMainId, IssueSubId, MNumber, IssueQuan, factIssueQuan) "
                    "VALUES (71, 1, 'M1', 5, 0)");
        conn_->exec("UPDATE Gy_Material SET allocatestorage = 5 WHERE MNumber = 'M1'");
        conn_->exec("UPDATE Gy_AccInformation SET ItemValue = ? WHERE SystemCode = 'KF' AND ItemCode = 'KF_Exceed'",
                    {QString::number(exceed)});
        const auto figures = [&] {
            return QStringLiteral("%1 %2 %3")
                .arg(mark("GD1"))
                .arg(conn_->scalar("SELECT factIssueQuan FROM Kf_IssueSub WHERE IssueMainId = 71").toDouble())
                .arg(conn_->scalar("SELECT allocatestorage FROM Gy_Material WHERE MNumber = 'M1'").toDouble());
        };
        StockDocument d = issue({line("M1", issued)}, workOrder);
        d.header.extra = issueHeaderColumns({.workOrder = workOrder, .requestId = 71});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), d, context()).ok());
        if (otherCarrier) {
            StockDocument other = issue({line("M1", 1)}, workOrder);
            QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), other, context()).ok());
        }
        const StockOutcome a = auditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context());
        QCOMPARE(figures(), audited);
        if (unaudited.isEmpty()) {
            QCOMPARE(a.why, StockRefusalReason::OverSource);
            QCOMPARE(a.message, issueOverRequestText);
            QCOMPARE(stock("M1"), 10.0);
            QCOMPARE(conn_->scalar("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {d.header.id})
                         .toString()
                         .trimmed(),
                     QString());
        } else {
            QVERIFY2(a.ok(), qPrintable(a.message));
            QCOMPARE(stock("M1"), 10.0 - issued);
            const StockOutcome u = unauditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context());
            QVERIFY2(u.ok(), qPrintable(u.message));
            QCOMPARE(figures(), unaudited);
            QCOMPARE(stock("M1"), 10.0);
        }
        conn_->exec("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode = 'KF_Exceed'");
    }

    // Mended: the request's line took what the issue gave it whatever it came to, so a line that
    // held 1.7e308 already stored an infinity (SQLite) where the audit should refuse. Now the
    // audit is refused as a failed audit and nothing moves: not the stock, not the request, not
    // the mark.
    void mendedRequestLineBeyondItsColumnRefused()
    {
        receive(9001, {{"M1", 1e308}});
        conn_->exec("DELETE FROM Kf_IssueSub");
        conn_->exec("DELETE FROM Kf_IssueMain");
        conn_->exec("INSERT INTO Kf_IssueMain (IssueMainId, BillNum, Whcode, Checker) VALUES (72, 'R72', 'W1', ?)",
                    {QStringLiteral("主管.张三")});
        conn_->exec("INSERT INTO Kf_IssueSub (IssueMainId, IssueSubId, MNumber, IssueQuan, factIssueQuan) "
                    "VALUES (72, 1, 'M1', 1, 1.7e308)");
        conn_->exec("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' AND ItemCode = 'KF_Exceed'");
        StockLine l = line("M1", 1e308);
        l.price = 0;
        l.amount = 0;
        StockDocument d = issue({l});
        d.header.extra = issueHeaderColumns({.requestId = 72});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), d, context()).ok());
        const StockOutcome a = auditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context());
        conn_->exec("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode = 'KF_Exceed'");
        QVERIFY(!a.ok());
        QCOMPARE(a.why, StockRefusalReason::Failed);
        QCOMPARE(conn_->scalar("SELECT factIssueQuan FROM Kf_IssueSub WHERE IssueMainId = 72").toDouble(), 1.7e308);
        QCOMPARE(stock("M1"), 1e308);
        QCOMPARE(conn_->scalar("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {d.header.id})
                     .toString()
                     .trimmed(),
                 QString());
    }

    // An issue made from an application, where the account set holds the applications' lines:
    // its unaudit takes what each line issued off the application's line of its material, of that
    // application alone; its audit leaves the application as it is.
    void applicationTakenOffAtTheUnaudit()
    {
        receive(9001, {{"M1", 10}, {"M2", 10}});
        conn_->exec("CREATE TABLE IF NOT EXISTS WS_ApplyIOmain (ApplyIOMainID INTEGER, ApplyIOMainCode citext)");
        conn_->exec("CREATE TABLE IF NOT EXISTS WS_ApplyIOSub (ApplyIOMainID INTEGER, mnumber citext, quantity REAL)");
        conn_->exec("DELETE FROM WS_ApplyIOSub");
        conn_->exec("DELETE FROM WS_ApplyIOmain");
        conn_->exec("INSERT INTO WS_ApplyIOmain (ApplyIOMainID, ApplyIOMainCode) VALUES (5, 'SQ5'), (6, 'SQ6')");
        conn_->exec("INSERT INTO WS_ApplyIOSub (ApplyIOMainID, mnumber, quantity) VALUES (5, 'M1', 9), (5, 'M2', 9), "
                    "(5, 'M3', 9), (6, 'M1', 9)");
        const auto quantities = [&] {
            QStringList q;
            for (const Row& r : conn_->query("SELECT quantity FROM WS_ApplyIOSub ORDER BY ApplyIOMainID, mnumber"))
                q << QString::number(r.toDouble(0));
            return q.join(QLatin1Char(' '));
        };
        StockDocument d = issue({line("M1", 2), line("M2", 1)});
        d.header.extra = issueHeaderColumns({.applyCode = QStringLiteral("SQ5")});
        const StockOutcome saved = saveStockDocument(*conn_, materialIssuePolicy(), d, context());
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        QVERIFY(auditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context()).ok());
        QCOMPARE(quantities(), QStringLiteral("9 9 9 9"));
        const StockOutcome u = unauditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context());
        QVERIFY2(u.ok(), qPrintable(u.message));
        QCOMPARE(quantities(), QStringLiteral("7 8 9 9"));
    }

    // The unaudit of a work order's audited issue while another workstation deletes the work
    // order's other issue, or saves a further one, held until the unaudit waits for it: the
    // work order's issued mark ends as it would with that change first, cleared only when the
    // unaudited issue is the one left to carry the work order.
    void unauditWhileAnotherIssueChanges_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("marked");
        QTest::newRow("the other issue deleted") << true << QStringLiteral("否");
        QTest::newRow("a further issue saved") << false << QStringLiteral("是");
    }
    void unauditWhileAnotherIssueChanges()
    {
        QFETCH(bool, deleted);
        QFETCH(QString, marked);
        receive(9001, {{"M1", 10}});
        StockDocument audited = issue({line("M1", 1)}, "GD1"), other = issue({line("M1", 1)}, "GD1");
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), audited, context()).ok());
        if (deleted)
            QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), other, context()).ok());
        QVERIFY(auditStockDocument(*conn_, materialIssuePolicy(), audited.header.id, context()).ok());
        QCOMPARE(mark("GD1"), QStringLiteral("是"));
        Connection second = openSuite(db_);
        {
            Transaction held(second);
            if (deleted)
                QVERIFY(deleteStockDocument(second, materialIssuePolicy(), other.header.id).ok());
            else
                QVERIFY(saveStockDocument(second, materialIssuePolicy(), other, context()).ok());
            QProcess worker;
            worker.start(QCoreApplication::applicationFilePath(),
                         {"--unaudit", db_, QString::number(audited.header.id)});
            QVERIFY(worker.waitForStarted());
            QVERIFY(test::waitUntilWaitingOrDone(*conn_, worker));
            held.commit();
            QVERIFY(test::waitUntilEnded(worker));
            QCOMPARE(worker.readAllStandardOutput().trimmed(), QByteArray("done"));
        }
        QCOMPARE(mark("GD1"), marked);
    }

    // Another workstation was first: the audit, unaudit, delete or save of an issue it audited,
    // unaudited or deleted says what happened and asks for the issue to be shown again.
    void overtaken_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("gone");
        QTest::newRow("audit after audit") << "audit"
                                           << "audit" << alreadyAuditedText << false;
        QTest::newRow("unaudit after unaudit") << "unaudit"
                                               << "unaudit" << noLongerAuditedText << false;
        QTest::newRow("delete after delete") << "delete"
                                             << "delete" << documentDeletedText << true;
        QTest::newRow("audit after delete") << "delete"
                                            << "audit" << documentDeletedText << true;
        QTest::newRow("save after delete") << "delete"
                                           << "save" << documentDeletedText << true;
        QTest::newRow("save after audit") << "audit"
                                          << "save"
                                          << "该单据已审核确认,不能修改或删除!" << false;
        QTest::newRow("delete after audit") << "audit"
                                            << "delete"
                                            << "该单据已审核确认,不能修改或删除!" << false;
        QTest::newRow("save after a change") << "save"
                                             << "save" << documentChangedText << false;
    }
    void overtaken()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        QFETCH(bool, gone);
        receive(9001, {{"M1", 10}});
        StockDocument d = issue({line("M1", 2)});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), d, context()).ok());
        d.header.storedVersion = storedDocumentVersion(*conn_, d.header.id);   // as a window shows it
        if (first == "unaudit")
            QVERIFY(auditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context()).ok());
        const auto act = [&](const QString& what) {
            if (what == "audit")
                return auditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context());
            if (what == "unaudit")
                return unauditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context());
            if (what == "delete")
                return deleteStockDocument(*conn_, materialIssuePolicy(), d.header.id);
            StockDocument changed = d;
            changed.lines[0].quantity = 3;
            return saveStockDocument(*conn_, materialIssuePolicy(), changed, context());
        };
        test::checkOvertaken(act, first, second, message, gone);
    }

    // An issue to a department, modified and audited; a red issue returning material raises
    // stock, stored negative.
    void departmentIssueAndRedReturn()
    {
        receive(9001, {{"M1", 10}, {"M2", 4}});
        StockDocument d = issue({line("M1", 3)});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), d, context()).ok());
        const QString number = d.header.billNum;
        d.lines = {line("M2", 4), line("M1", 5)};
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), d, context()).ok());
        QCOMPARE(d.header.billNum, number);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = ?", {d.header.id}).toInt(), 2);
        QVERIFY(auditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context()).ok());
        QCOMPARE(stock("M1"), 5.0);
        QCOMPARE(stock("M2"), 0.0);
        QCOMPARE(saveStockDocument(*conn_, materialIssuePolicy(), d, context()).message,
                 QStringLiteral("该单据已审核确认,不能修改或删除!"));

        StockDocument red = issue({line("M1", 2)}, QString(), true);
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), red, context()).ok());
        QCOMPARE(
            conn_->scalar("SELECT FactIssueQuan FROM Gy_InOutSub WHERE InOutMainID = ?", {red.header.id}).toDouble(),
            -2.0);
        QVERIFY(auditStockDocument(*conn_, materialIssuePolicy(), red.header.id, context()).ok());
        QCOMPARE(stock("M1"), 7.0);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QVector<StockLine>>("lines");
        QTest::addColumn<int>("allow");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("column");
        const QString none;
        QTest::newRow("same material twice") << QVector<StockLine> {line("M1", 1), line("M2", 1), line("M1", 1, "X")}
                                             << 0 << none << "(第 1 行分录)-物料编码重复!"
                                             << "001";
        QTest::newRow("two lines without material")
            << QVector<StockLine> {line("", 1), line("", 1)} << 0 << none << "(第 1 行分录)-物料编码重复!"
            << "001";
        QTest::newRow("batch missing") << QVector<StockLine> {line("M3", 1, QString(), true)} << 0 << none
                                       << "(第 1 行分录)-物料设置为批次管理,批号不能为空!"
                                       << "006";
        QTest::newRow("more than stock") << QVector<StockLine> {line("M3", 1, "B1", true), line("M1", 11)} << 0 << none
                                         << "(第 2 行分录)-您要出库的数量大于现存量,现存量为:10"
                                         << "011";
        QTest::newRow("more than stock, allowed") << QVector<StockLine> {line("M1", 11)} << 1 << none << ""
                                                  << "";
        QTest::newRow("more than the batch, allowed") << QVector<StockLine> {line("M3", 4, "B1", true)} << 1 << none
                                                      << "(第 1 行分录)-您要出库的数量大于现存量,现存量为:3"
                                                      << "011";
        QTest::newRow("no line") << QVector<StockLine> {} << 0 << none << "单据分录行数不能为零!"
                                 << "";
        QTest::newRow("warehouse frozen")
            << QVector<StockLine> {line("M1", 1)} << 0 << "UPDATE Gy_Warehouse SET FreezeFlag = 1"
            << "此仓库处理盘点状态，不能录入单据！"
            << "";
        QTest::newRow("period closed") << QVector<StockLine> {line("M1", 1)} << 0
                                       << "UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE Period = 3"
                                       << "所选会计期间已经结帐,不能再填制单据!"
                                       << "";
    }
    void saveRefusals()
    {
        QFETCH(QVector<StockLine>, lines);
        QFETCH(int, allow);
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(QString, column);
        receive(9001, {{"M1", 10}, {"M3", 3, 0, QString(), "B1"}});
        if (!setup.isEmpty())
            conn_->exec(setup);
        StockDocument d = issue(lines);
        const StockOutcome r = saveStockDocument(*conn_, materialIssuePolicy(), d, context(allow));
        conn_->exec("UPDATE Gy_kjrlb SET Kfjzbz = 0");
        // A save that went through says its confirmation: only a refusal has a message to compare.
        QCOMPARE(r.ok() ? QString() : r.message, message);
        QCOMPARE(r.column, column);
        QCOMPARE(r.ok(), message.isEmpty());
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1204'").toInt(), r.ok() ? 1 : 0);
    }

    // Two issues saved while stock covered each; the second audit finds the stock the first
    // left and is refused, its mark rolled back; with KF_Allow stock may go below zero.
    void auditRefusesOverIssue()
    {
        receive(9001, {{"M1", 5}});
        StockDocument a = issue({line("M1", 4)}), b = issue({line("M1", 4)});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), a, context()).ok());
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), b, context()).ok());
        QVERIFY(auditStockDocument(*conn_, materialIssuePolicy(), a.header.id, context()).ok());
        const StockOutcome r = auditStockDocument(*conn_, materialIssuePolicy(), b.header.id, context());
        QCOMPARE(r.kind, StockOutcome::Refused);
        QCOMPARE(r.message, QStringLiteral("您要出库的数量大于现存量,现存量为:1"));
        QCOMPARE(conn_->scalar("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {b.header.id}).toString(),
                 QString());
        QCOMPARE(stock("M1"), 1.0);
        QVERIFY(auditStockDocument(*conn_, materialIssuePolicy(), b.header.id, context(1)).ok());
        QCOMPARE(stock("M1"), -3.0);
    }

    // Codes compare without regard to letter case, as their columns do, on both engines: a
    // line naming its material in other letters finds the material and the stock it covers.
    void auditFindsStockWhateverTheLetterCase()
    {
        receive(9001, {{"M1", 5}});
        StockDocument a = issue({line("m1", 4)});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), a, context()).ok());
        const StockOutcome r = auditStockDocument(*conn_, materialIssuePolicy(), a.header.id, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(stock("M1"), 1.0);
    }

    // Directly bought lines become audited, generated purchase receipts, one per supplier, linked
    // to the issue, under the issue's colour, each line the issue's with its figures negated on a
    // red issue (so positive on both colours) and written as the receipt's table says. They are
    // not posted: the issue alone moves stock, a blue one takes what it issues out, a red one
    // brings it back, and the unaudit takes exactly that back and deletes the receipts.
    void directPurchaseReceipts_data()
    {
        QTest::addColumn<bool>("red");
        QTest::newRow("blue") << false;
        QTest::newRow("red") << true;
    }
    void directPurchaseReceipts()
    {
        QFETCH(bool, red);
        const double out = red ? -1 : 1;   // what the issue's posting takes out of a line's quantity
        receive(9001, {{"M1", 5}, {"M5", 10}});
        StockDocument d = issue({line("M5", 2), line("M1", 1), line("M6", 3), line("M7", 4)}, QString(), red);
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), d, context()).ok());
        const StockOutcome r = auditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        const RecordSet receipts = conn_->query(
            "SELECT h.SupplierCode, h.DcFlag, h.KFChecker, h.RedBlueFlag, COUNT(*) AS n, SUM(s.FactReceiptQuan) AS q "
            "FROM Gy_InOutMain h JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID WHERE h.BillCode = '1201' "
            "AND h.InOutMainID <> 9001 GROUP BY h.SupplierCode, h.DcFlag, h.KFChecker, h.RedBlueFlag "
            "ORDER BY h.SupplierCode");
        QCOMPARE(receipts.count(), 2);
        QCOMPARE(receipts.row(0).string("SupplierCode"), QStringLiteral("S1"));
        QCOMPARE(receipts.row(0).toInt("n"), 2);
        QCOMPARE(receipts.row(0).toDouble("q"), 6.0);
        QCOMPARE(receipts.row(1).toDouble("q"), 3.0);
        for (const Row& row : receipts) {
            QCOMPARE(row.string("DcFlag"), QStringLiteral("1"));
            QCOMPARE(row.string("KFChecker"), QStringLiteral("主管.张三"));
            QCOMPARE(row.toInt("RedBlueFlag"), red ? 1 : 0);
        }
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM KF_MateToStockINInfo WHERE MateOutID = ?", {d.header.id}).toInt(),
                 3);
        // The first receipt's first line, M5's, and its header, column by column.
        const QString empty = QStringLiteral("");
        const QString why = test::onlyRowDifference(
            *conn_,
            QStringLiteral(
                "SELECT h.BillCode, h.OperType, h.InOutFlag, h.OperbillNum, h.WhCode, h.SupplierCode, "
                "h.InOutClassCode, h.DeptCode, h.PersonCode, h.PrjCode, h.Maker, h.KFChecker, h.RedBlueFlag, "
                "h.DcFlag, s.InOutSubID, s.MNumber, s.MArea, s.BatchNum, s.QuanReceipt, s.FactReceiptQuan, "
                "s.Price, s.EMoney, s.PlanMoney, s.PlanPrice, s.AssiUnitCode, s.ConverRate1, s.ConverRate2, "
                "s.AssiReceiptQuan, s.InvalidDate, s.GradeCode FROM Gy_InOutMain h JOIN Gy_InOutSub s "
                "ON s.InOutMainID = h.InOutMainID WHERE h.BillCode = '1201' AND h.InOutMainID <> 9001 "
                "AND s.MNumber = 'M5'"),
            {},
            {{"BillCode", QStringLiteral("1201")},
             {"OperType", QStringLiteral("采购入库")},
             {"InOutFlag", 1},
             {"OperbillNum", d.header.billNum},
             {"WhCode", QStringLiteral("W1")},
             {"SupplierCode", QStringLiteral("S1")},
             {"InOutClassCode", QStringLiteral("01")},
             {"DeptCode", QStringLiteral("D1")},
             {"PersonCode", QVariant()},
             {"PrjCode", QVariant()},
             {"Maker", QStringLiteral("主管.张三")},
             {"KFChecker", QStringLiteral("主管.张三")},
             {"RedBlueFlag", red ? 1 : 0},
             {"DcFlag", QStringLiteral("1")},
             {"InOutSubID", 1},
             {"MNumber", QStringLiteral("M5")},
             {"MArea", QVariant()},
             {"BatchNum", empty},
             {"QuanReceipt", 2.0},
             {"FactReceiptQuan", 2.0},
             {"Price", 2.0},
             {"EMoney", 4.0},
             {"PlanMoney", QVariant()},
             {"PlanPrice", QVariant()},
             {"AssiUnitCode", empty},
             {"ConverRate1", 0.0},
             {"ConverRate2", 0.0},
             {"AssiReceiptQuan", 0.0},
             {"InvalidDate", QVariant()},
             {"GradeCode", QVariant()}});
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(conn_
                     ->scalar("SELECT COUNT(*) FROM Kf_NowQuanMove m JOIN Gy_InOutMain h ON h.InOutMainID = "
                              "m.InOutMainID WHERE h.BillCode = '1201' AND h.InOutMainID <> 9001")
                     .toInt(),
                 0);
        QCOMPARE(stock("M5"), 10 - out * 2);
        QCOMPARE(stock("M6"), -out * 3);
        QCOMPARE(stock("M1"), 5 - out * 1);

        QVERIFY(unauditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context()).ok());
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1201'").toInt(), 1);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM KF_MateToStockINInfo").toInt(), 0);
        QCOMPARE(stock("M5"), 10.0);
        QCOMPARE(stock("M6"), 0.0);
        QCOMPARE(stock("M1"), 5.0);
    }

    // The receipt's codes are the issue's trimmed of every blank the programs trim a code of (a
    // tab, the ideographic space), not of spaces alone.
    void directPurchaseCodesTrimmedOfEveryBlank()
    {
        receive(9001, {{"M5", 10}});
        StockDocument d = issue({line("M5", 2)});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), d, context()).ok());
        conn_->exec("UPDATE Gy_InOutMain SET DeptCode = ? WHERE InOutMainID = ?",
                    {QStringLiteral("D1\t"), d.header.id});
        conn_->exec("UPDATE Gy_InOutSub SET GradeCode = ?, AssiUnitCode = ? WHERE InOutMainID = ?",
                    {QStringLiteral("G1\u3000"), QStringLiteral("\tU1"), d.header.id});
        const StockOutcome r = auditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        const RecordSet receipt =
            conn_->query("SELECT h.DeptCode, s.GradeCode, s.AssiUnitCode FROM Gy_InOutMain h JOIN Gy_InOutSub s "
                         "ON s.InOutMainID = h.InOutMainID WHERE h.BillCode = '1201' AND h.InOutMainID <> 9001");
        QCOMPARE(receipt.count(), 1);
        QCOMPARE(receipt.row(0).string("DeptCode"), QStringLiteral("D1"));
        QCOMPARE(receipt.row(0).string("GradeCode"), QStringLiteral("G1"));
        QCOMPARE(receipt.row(0).string("AssiUnitCode"), QStringLiteral("U1"));
    }

    // A receipt line keeps the issue line's plan amount where the issue's window shows the plan
    // figures, as the account set's layout of its grid stores them, whatever the auditing
    // workstation's own window held: the procedure reads the layout itself.
    void directPurchasePlanAmountAsTheLayoutShowsIt_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("plan amount shown") << true;
        QTest::newRow("plan amount hidden") << false;
    }
    void directPurchasePlanAmountAsTheLayoutShowsIt()
    {
        QFETCH(bool, shown);
        // The issue's grid's plan amount column, as its window's layout finds it.
        const QString column = QStringLiteral("WHERE ColIndex = '013' AND Grid_Code = (SELECT TRIM(Grid_Code) "
                                              "FROM xt_BillDesign WHERE BillCode = '1204')");
        const QVariant stored = conn_->scalar(QStringLiteral("SELECT ColHidden FROM xt_grid ") + column);
        QVERIFY(stored.isValid());
        const QString hide = QStringLiteral("UPDATE xt_grid SET ColHidden = ? ") + column;
        const auto putBack = qScopeGuard([&] { conn_->exec(hide, {stored}); });
        conn_->exec(hide, {shown ? 0 : 1});
        StockDocument d = issue({line("M5", 2)});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), d, context()).ok());
        conn_->exec("UPDATE Gy_InOutSub SET PlanMoney = 6 WHERE InOutMainID = ?", {d.header.id});
        StockContext ctx = context();
        ctx.planColumnsShown = !shown;
        const StockOutcome r = auditStockDocument(*conn_, materialIssuePolicy(), d.header.id, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        const QVariant plan = conn_->scalar("SELECT s.PlanMoney FROM Gy_InOutSub s JOIN Gy_InOutMain h "
                                            "ON h.InOutMainID = s.InOutMainID WHERE h.BillCode = '1201'");
        QCOMPARE(plan.isNull() ? QVariant() : QVariant(plan.toDouble()), shown ? QVariant(6.0) : QVariant());
    }

    // A receipt's number another document holds already is passed over: each receipt takes a
    // free one of the rule's, and the other document stays as it was.
    void directPurchaseNumberHeldPassedOver()
    {
        receive(9001, {{"M1", 5}});
        StockDocument d = issue({line("M5", 2), line("M6", 3)});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), d, context()).ok());
        const QString held = NextBillNumber(*conn_, QStringLiteral("1280"), false, 2026, 3, QStringLiteral("W1"));
        QVERIFY(!held.isEmpty());
        conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker) "
                    "VALUES (9002, '1201', ?, 'W1', '')",
                    {held});
        const StockOutcome r = auditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        const RecordSet numbers = conn_->query("SELECT BillNum FROM Gy_InOutMain WHERE BillCode = '1201' "
                                               "AND DcFlag = '1' ORDER BY SupplierCode");
        QCOMPARE(numbers.count(), 2);
        QVERIFY(numbers.row(0).string(0) != held && numbers.row(1).string(0) != held);
        QVERIFY(numbers.row(0).string(0) != numbers.row(1).string(0));
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM KF_MateToStockINInfo WHERE MateOutID = ?", {d.header.id}).toInt(),
                 2);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = 9002").toInt(), 0);
    }

    // An issue audited while its receipts were posted with it (an account set audited so before)
    // is unaudited back to the stock it found: what the receipts posted is taken back too.
    void directPurchasesPostedBeforeTakenBack()
    {
        receive(9001, {{"M5", 10}});
        StockDocument d = issue({line("M5", 2)});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), d, context()).ok());
        QVERIFY(auditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context()).ok());
        const qint64 receipt =
            conn_->scalar("SELECT StockINID FROM KF_MateToStockINInfo WHERE MateOutID = ?", {d.header.id}).toLongLong();
        postStockDocument(*conn_, receipt, StockPosting::Audit);
        QCOMPARE(stock("M5"), 10.0);
        QVERIFY(unauditStockDocument(*conn_, materialIssuePolicy(), d.header.id, context()).ok());
        QCOMPARE(stock("M5"), 10.0);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Kf_NowQuanMove WHERE InOutMainID = ?", {receipt}).toInt(), 0);
    }

    // The audit checks the period of the issue's date for the receipts of directly bought lines
    // whether or not a line is bought so: a closed period is said as a warning, no receipt made.
    // Posted, the audit reads that period with its closed-month check of the header's period:
    // a header whose period is open still finds its date's closed one.
    void directPurchasesPeriodClosed_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<bool>("posted");
        QTest::newRow("bought directly") << "M5" << false;
        QTest::newRow("from stock") << "M1" << false;
        QTest::newRow("bought directly, posted") << "M5" << true;
        QTest::newRow("from stock, posted") << "M1" << true;
    }
    void directPurchasesPeriodClosed()
    {
        QFETCH(QString, material);
        QFETCH(bool, posted);
        receive(9001, {{"M1", 5}});
        StockDocument d = issue({line(material, 1)});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), d, context()).ok());
        conn_->exec("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE Period = 3");
        StockContext ctx = context();
        std::optional<test::PostingOff> off;
        if (posted) {   // the header's period open, its date's closed
            conn_->exec("UPDATE Gy_InOutMain SET Period = 4 WHERE InOutMainID = ?", {d.header.id});
        } else {
            // Not posted: the closed month does not refuse the audit.
            ctx.options.KF_Check = 0;
            off.emplace(*conn_);
        }
        const StockOutcome r = auditStockDocument(*conn_, materialIssuePolicy(), d.header.id, ctx);
        off.reset();
        conn_->exec("UPDATE Gy_kjrlb SET Kfjzbz = 0");
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.warnings, QStringList {QStringLiteral("所选会计期间已经结帐,不能再填制单据!")});
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1201'").toInt(), 1);
    }

    // Several workstations audit one issue with directly bought lines at once: one audits it and
    // makes its receipts, the others find it audited; an audit killed after the receipts were
    // written leaves none of them, and the issue unaudited.
    void directPurchasesOnceUnderRaceAndKill()
    {
        const int processes = 4, rounds = test::raceRounds(10);
        for (int round = 0; round < rounds; ++round) {
            init();
            receive(9001, {{"M1", 5}});
            StockDocument d = issue({line("M5", 2), line("M1", 1), line("M6", 3)});
            QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), d, context()).ok());
            QVERIFY(test::killWhenHolding({"--issue", db_, QString::number(d.header.id), "hold"}));
            QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1201'").toInt(), 1);
            QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM KF_MateToStockINInfo").toInt(), 0);
            QCOMPARE(
                conn_->scalar("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {d.header.id}).toString(),
                QString());
            QCOMPARE(stock("M1"), 5.0);
            QList<QStringList> workers;
            for (int w = 0; w < processes; ++w)
                workers << QStringList {"--issue", db_, QString::number(d.header.id)};
            QList<QByteArray> outputs;
            if (!test::runWorkers(workers, 120000, outputs))
                return;
            QList<int> outcomes;
            for (const QByteArray& o : outputs)
                outcomes << o.trimmed().toInt();
            std::sort(outcomes.begin(), outcomes.end());
            QCOMPARE(outcomes.count(int(StockOutcome::Done)), 1);
            QCOMPARE(outcomes.count(int(StockOutcome::Already)), processes - 1);
            QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1201'").toInt(), 3);
            QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM KF_MateToStockINInfo").toInt(), 2);
            QCOMPARE(stock("M5"), -2.0);
            QCOMPARE(stock("M1"), 4.0);
        }
    }

    // An unaudit started while another workstation's audit of the issue is writing its direct
    // purchase receipts waits for that audit and then takes the receipts back with the issue: it
    // chooses how to unaudit only once it holds the issue's row, not by what it read before the
    // audit committed (then its plain unaudit was refused, the issue keeping its receipts).
    void unauditWaitingForTheAuditTakesItsReceiptsBack()
    {
        receive(9001, {{"M1", 5}});
        StockDocument d = issue({line("M5", 2), line("M1", 1), line("M6", 3)});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), d, context()).ok());
        const QString id = QString::number(d.header.id);
        const QStringList outputs = interleaved({"--issue", db_, id}, {"--unaudit", db_, id});
        QCOMPARE(outputs, (QStringList {QString::number(int(StockOutcome::Done)), QStringLiteral("done")}));
        QCOMPARE(conn_->scalar("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {d.header.id}).toString(),
                 QString());
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1201'").toInt(), 1);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM KF_MateToStockINInfo").toInt(), 0);
        QCOMPARE(stock("M1"), 5.0);
        QCOMPARE(stock("M5"), 0.0);
    }

    // The mirror: an audit that marks without checking stock first (KF_Check off) started while
    // another workstation's unaudit of the issue is taking its direct purchase receipts back waits
    // for that unaudit and then audits the issue as the unaudit left it, making its receipts once
    // more, one a supplier, under its own mark: it chooses how to audit only once it holds the
    // issue's row, not by what it read before the unaudit committed (then, the issue still
    // audited, it took the plain audit, which refuses an issue without its receipts).
    void auditWaitingForTheUnauditMakesItsReceiptsAgain()
    {
        receive(9001, {{"M1", 5}});
        test::PostingOff off(*conn_);
        StockContext unchecked = context();
        unchecked.options.KF_Check = 0;
        StockDocument d = issue({line("M5", 2), line("M1", 1), line("M6", 3), line("M7", 1)});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), d, unchecked).ok());
        const StockOutcome audited = auditStockDocument(*conn_, materialIssuePolicy(), d.header.id, unchecked);
        QVERIFY2(audited.ok(), qPrintable(audited.message));
        const qint64 first =
            conn_->scalar("SELECT MIN(StockINID) FROM KF_MateToStockINInfo WHERE MateOutID = ?", {d.header.id})
                .toLongLong();
        QVERIFY(first != 0);
        const QString id = QString::number(d.header.id);
        const QStringList outputs =
            interleaved({"--unaudit", db_, id}, {"--issue", db_, id}, {QStringLiteral("unchecked")});
        QCOMPARE(outputs, (QStringList {QStringLiteral("done"), QString::number(int(StockOutcome::Done))}));
        QCOMPARE(conn_->scalar("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {d.header.id}).toString(),
                 QStringLiteral("主管.张三"));
        // Its receipts: two, one a supplier, each line linked once, audited by the issue's
        // auditor; none of the unaudit's left, none but these.
        QCOMPARE(conn_
                     ->scalar("SELECT COUNT(DISTINCT h.InOutMainID) || ' ' || COUNT(*) || ' ' || "
                              "MIN(h.SupplierCode) || ' ' || MAX(h.SupplierCode) FROM KF_MateToStockINInfo l "
                              "JOIN Gy_InOutMain h ON h.InOutMainID = l.StockINID WHERE l.MateOutID = ? "
                              "AND h.BillCode = '1201' AND h.DcFlag = '1' AND h.KFChecker = '主管.张三'",
                              {d.header.id})
                     .toString(),
                 QStringLiteral("2 3 S1 S2"));
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM KF_MateToStockINInfo").toInt(), 3);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1201'").toInt(), 3);
        QCOMPARE(conn_
                     ->scalar("SELECT COUNT(*) FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = "
                              "s.InOutMainID WHERE h.BillCode = '1201' AND h.InOutMainID <> 9001")
                     .toInt(),
                 3);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?", {first}).toInt(), 0);
        // Marked alone, as the option has it: nothing posted.
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Kf_NowQuanMove WHERE InOutMainID <> 9001").toInt(), 0);
        QCOMPARE(stock("M1"), 5.0);
    }

    // Clerks audit and unaudit issues of directly bought materials at random, some of them killed
    // wherever they are (a killed one started again): no change fails, and afterwards each audited
    // issue has its two receipts (one per supplier) with their lines and links, marked and
    // unposted, an unaudited one none, no receipt is left without its issue, and stock is what the
    // audited issues took out.
    void directPurchasesAuditedAndUnauditedUnderRaceAndKill()
    {
        const int clerks = 4, rounds = test::raceRounds(60);
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("the race's seed: %u", seed);
        QRandomGenerator random(seed);
        receive(9001, {{"M1", 100}});
        QStringList issues;
        QHash<qint64, double> m1, m5;
        for (int i = 0; i < 4; ++i) {
            const double a = 1 + random.bounded(3), b = 1 + random.bounded(3);
            StockDocument d = issue({line("M5", b), line("M1", a), line("M6", 3), line("M7", 1)});
            QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), d, context()).ok());
            issues << QString::number(d.header.id);
            m1[d.header.id] = a;
            m5[d.header.id] = b;
        }
        const auto cyclerArgs = [&](quint32 s) {
            return QStringList {"--cycle", db_, QString::number(s), QString::number(rounds), issues.join(',')};
        };
        QList<QStringList> workers;
        QVector<int> killAfter;
        for (int i = 0; i < clerks; ++i) {
            workers << cyclerArgs(seed + quint32(i));
            killAfter << (i % 2 == 0 ? int(random.bounded(std::max(1, rounds * 3 / 4))) : -1);
        }
        QList<QByteArray> outputs;
        int kills = 0;
        QVERIFY(test::runWorkersKilling(
            workers, killAfter, [&](int i) { return cyclerArgs(seed + quint32(clerks + i)); }, 600000, outputs, kills));
        const QVector<int> counts = test::summedCounts(outputs, 3);
        QVERIFY(!counts.isEmpty());
        qInfo("%d killed; done %d, refused %d, failed %d", kills, counts.at(0), counts.at(1), counts.at(2));
        QCOMPARE(counts.at(2), 0);
        double outM1 = 0, outM5 = 0;
        int audited = 0;
        for (const QString& i : issues) {
            const qint64 id = i.toLongLong();
            const bool on =
                !conn_->scalar("SELECT TRIM(COALESCE(KFChecker, '')) FROM Gy_InOutMain WHERE InOutMainID = ?", {id})
                     .toString()
                     .isEmpty();
            const QString receipts =
                conn_
                    ->scalar("SELECT COUNT(DISTINCT h.InOutMainID) || ' ' || COUNT(*) || ' ' || "
                             "COALESCE(MIN(h.SupplierCode), '') || ' ' || COALESCE(MAX(h.SupplierCode), '') "
                             "FROM KF_MateToStockINInfo l JOIN Gy_InOutMain h ON h.InOutMainID = l.StockINID "
                             "WHERE l.MateOutID = ? AND h.BillCode = '1201' AND h.DcFlag = '1' "
                             "AND h.KFChecker = '主管.张三'",
                             {id})
                    .toString();
            QCOMPARE(receipts, on ? QStringLiteral("2 3 S1 S2") : QStringLiteral("0 0  "));
            if (on) {
                ++audited;
                outM1 += m1.value(id);
                outM5 += m5.value(id);
            }
        }
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM KF_MateToStockINInfo").toInt(), 3 * audited);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1201'").toInt(), 1 + 2 * audited);
        QCOMPARE(conn_
                     ->scalar("SELECT COUNT(*) FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = "
                              "s.InOutMainID WHERE h.BillCode = '1201' AND h.InOutMainID <> 9001")
                     .toInt(),
                 3 * audited);
        QCOMPARE(conn_
                     ->scalar("SELECT COUNT(*) FROM Kf_NowQuanMove m JOIN Gy_InOutMain h ON h.InOutMainID = "
                              "m.InOutMainID WHERE h.BillCode = '1201' AND h.InOutMainID <> 9001")
                     .toInt(),
                 0);
        QCOMPARE(stock("M1"), 100 - outM1);
        QCOMPARE(stock("M5"), -outM5);
        QCOMPARE(stock("M6"), -3.0 * audited);
    }

    // What an entered cell recomputes: quantity 4, price 3, amount 12, plan price 2, 1 base unit
    // makes 10 auxiliary units.
    // Whether a material of work order GD1 (M1 needs 3 + 1, M3 2) is issued in full by the
    // material issues naming the order, each line "number|material|quantity" one issue; the
    // number and the lines' codes as they may be stored, with trailing blanks.
    void issuedInFull_data()
    {
        QTest::addColumn<QStringList>("issues");
        QTest::addColumn<bool>("full");
        QTest::newRow("nothing issued") << QStringList {} << false;
        QTest::newRow("short of the need") << QStringList {"GD1|M1|3", "GD1|M3|1"} << false;
        QTest::newRow("two issues add up") << QStringList {"GD1|M1|1", "GD1|M1|3"} << true;
        QTest::newRow("another material in full") << QStringList {"GD1|M1|1", "GD1|M3|2"} << true;
        QTest::newRow("number stored with blanks") << QStringList {"GD1  |M1|4"} << true;
        QTest::newRow("code stored with a blank") << QStringList {"GD1|M1 |4"} << true;
        QTest::newRow("another order's issues") << QStringList {"GD2|M1|4", "GD11|M3|2"} << false;
    }
    void issuedInFull()
    {
        QFETCH(QStringList, issues);
        QFETCH(bool, full);
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName) VALUES ('M1 ', 'M1')");
        qint64 id = 7100;
        for (const QString& issue : issues) {
            const QStringList f = issue.split(QLatin1Char('|'));
            ++id;
            conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, IssueNum, KFChecker) "
                        "VALUES (?, '1204', ?, 'W1', ?, '')",
                        {id, QStringLiteral("LC%1").arg(id), f.at(0)});
            conn_->exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactIssueQuan) VALUES (?, 1, ?, ?)",
                        {id, f.at(1), f.at(2).toDouble()});
        }
        const bool answer = workOrderIssuedInFull(*conn_, QStringLiteral("GD1"));
        init();
        conn_->exec("DELETE FROM Gy_Material WHERE MNumber = 'M1 '");
        QCOMPARE(answer, full);
    }

    // A work order counts the sheets of its materials: a paper kept in reams is issued in reams
    // (500 sheets a ream), one kept in sheets or any other unit as counted, and priced by its
    // unit; the order's paper counts as issued in full once its issues reach that quantity.
    void sheetsInTheStockUnit_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("quantity");
        QTest::newRow("reams") << QStringLiteral("令") << 4.2;
        QTest::newRow("reams, the unit with blanks") << QStringLiteral(" 令 ") << 4.2;
        QTest::newRow("sheets") << QStringLiteral("张") << 2100.0;
        QTest::newRow("another unit") << QStringLiteral("本") << 2100.0;
    }
    void sheetsInTheStockUnit()
    {
        QFETCH(QString, unit);
        QFETCH(double, quantity);
        conn_->exec("UPDATE Gy_Material SET primaryunitname = ?, avgpurprice = 300 WHERE MNumber = 'M9'", {unit});
        conn_->exec("INSERT INTO YW_printGD (scdh) VALUES ('GD9')");
        conn_->exec("INSERT INTO YW_printGDsubWL (scdh, sx, wlbm, wldw, zs, jfs) VALUES ('GD9', 1, 'M9', ?, 2000, 100)",
                    {unit});
        const auto dropOrder = qScopeGuard([&] {
            init();
            conn_->exec("DELETE FROM YW_printGDsubWL WHERE scdh = 'GD9'");
            conn_->exec("DELETE FROM YW_printGD WHERE scdh = 'GD9'");
            conn_->exec("UPDATE Gy_Material SET primaryunitname = NULL, avgpurprice = NULL WHERE MNumber = 'M9'");
        });
        const StockDocument d = issueFromWorkOrder(*conn_, QStringLiteral("GD9")).value();
        QCOMPARE(d.lines.size(), 1);
        QCOMPARE(d.lines.at(0).quantity, quantity);
        QCOMPARE(d.lines.at(0).quantityDue, quantity);
        QCOMPARE(d.lines.at(0).amount, 300 * quantity);
        const auto issued = [&](qint64 id, double q) {
            conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, IssueNum, KFChecker) "
                        "VALUES (?, '1204', ?, 'W1', 'GD9', '')",
                        {id, QStringLiteral("LC%1").arg(id)});
            conn_->exec(
                "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactIssueQuan) VALUES (?, 1, 'M9', ?)",
                {id, q});
            return workOrderIssuedInFull(*conn_, QStringLiteral("GD9"));
        };
        QVERIFY(!issued(7201, quantity - 0.01));
        QVERIFY(issued(7202, 0.01));
    }

    void recomputeLine_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("assi");
        QTest::addColumn<QList<double>>("expected");   // quantity, price, amount, plan amount, auxiliary
        QTest::newRow("price") << "008" << 4.0 << 5.0 << 12.0 << 0.0 << QList<double> {4, 5, 20, 0, 0};
        QTest::newRow("quantity") << "011" << 6.0 << 3.0 << 12.0 << 0.0 << QList<double> {6, 3, 18, 12, 60};
        QTest::newRow("quantity, no price") << "011" << 6.0 << 0.0 << 12.0 << 0.0 << QList<double> {6, 2, 12, 12, 60};
        QTest::newRow("amount") << "009" << 4.0 << 3.0 << 10.0 << 0.0 << QList<double> {4, 2.5, 10, 0, 0};
        QTest::newRow("amount, no quantity") << "009" << 0.0 << 3.0 << 10.0 << 0.0 << QList<double> {0, 3, 10, 0, 0};
        QTest::newRow("auxiliary unit") << "014" << 4.0 << 3.0 << 12.0 << 0.0 << QList<double> {4, 3, 12, 0, 40};
        QTest::newRow("rate") << "015" << 4.0 << 3.0 << 12.0 << 50.0 << QList<double> {5, 3, 12, 0, 50};
        QTest::newRow("auxiliary quantity") << "016" << 4.0 << 3.0 << 12.0 << 30.0 << QList<double> {3, 3, 12, 6, 30};
        QTest::newRow("other") << "020" << 4.0 << 3.0 << 12.0 << 0.0 << QList<double> {4, 3, 12, 0, 0};
    }
    void recomputeLine()
    {
        QFETCH(QString, code);
        QFETCH(QList<double>, expected);
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, amount);
        QFETCH(double, assi);
        // The line's cells as the issue window holds them, recomputed by the issue's amount rules.
        const LineAmountKeys k;
        QHash<QString, QString> cells {{k.quantity, numberText(quantity)}, {k.price, numberText(price)},
                                       {k.amount, numberText(amount)},     {k.assiQuantity, numberText(assi)},
                                       {k.planPrice, QStringLiteral("2")}, {k.rate1, QStringLiteral("1")},
                                       {k.rate2, QStringLiteral("10")}};
        RecalcLineAmounts(code,
                          {[&](const QString& key) { return cells.value(key); },
                           [&](const QString& key, const QString& text) { cells[key] = text; }},
                          NumberFormats {}, k, {.priceDroppedWithoutQuantity = false, .rateRewritesPlanAmount = false});
        auto value = [&](const QString& key) { return Val(cells.value(key)); };
        QCOMPARE((QList<double> {value(k.quantity), value(k.price), value(k.amount), value(k.planAmount),
                                 value(k.assiQuantity)}),
                 expected);
    }

    // Two workstations audit issues of the last units of one material at the same moment: one
    // gets them, the other is refused, and stock never goes below zero.
    void twoProcessesIssueTheLastUnits()
    {
        for (int round = 0; round < 4; ++round) {
            init();
            receive(9001, {{"M1", 5}});
            StockDocument a = issue({line("M1", 5)}), b = issue({line("M1", 3)});
            QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), a, context()).ok());
            QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), b, context()).ok());
            std::vector<std::unique_ptr<QProcess>> workers;
            for (qint64 id : {a.header.id, b.header.id}) {
                auto p = std::make_unique<QProcess>();
                p->start(QCoreApplication::applicationFilePath(), {"--issue", db_, QString::number(id)});
                QVERIFY(p->waitForStarted());
                workers.push_back(std::move(p));
            }
            QList<int> outcomes;
            for (auto& p : workers) {
                QVERIFY(p->waitForFinished(120000));
                QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
                outcomes << p->readAllStandardOutput().trimmed().toInt();
            }
            std::sort(outcomes.begin(), outcomes.end());
            QCOMPARE(outcomes, (QList<int> {int(StockOutcome::Done), int(StockOutcome::Refused)}));
            QVERIFY(stock("M1") >= 0);
            QCOMPARE(
                conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1204' AND KFChecker <> ''").toInt(),
                1);
        }
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--issue", issuer))
        return *code;
    if (const auto code = test::runAsWorker(app, "--unaudit", unauditor))
        return *code;
    if (const auto code = test::runAsWorker(app, "--cycle", cycler))
        return *code;
    TstMaterialIssue tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_material_issue.moc"
