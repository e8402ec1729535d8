// The stock count's data layer on a fresh account set: lines filled from current stock, the
// states saved → activated → posted → saved with the warehouse frozen in between (every posting
// into or out of it refused), the surplus and shortage documents that bring stock to the counted
// quantities, the undo, and the blank count sheet.
#include "common/forms/print/preview_window.h"
#include "common/windows/stockforms/count_sheet.h"
#include "common/documents/stock/material_issue.h"
#include "common/documents/stock/month_close.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/stock/stock_count.h"
#include "common/documents/stock/other_stock.h"
#include "database/account/account_template.h"
#include "database/procedures/stock_posting.h"
#include "database/procedures/template_procedures.h"
#include "platform/db/connection.h"
#include "platform/grid/grid.h"
#include "platform/print/page_setup.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/hostile_values.h"
#include "tests/support/installation.h"
#include "tests/common/documents/stock/generated_rows.h"
#include "tests/support/lock_waits.h"
#include "tests/support/worker_main.h"
#include "common/documents/docstate/document_state.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <tuple>
#include <utility>

using namespace qorv;
using test::auditOf;
using test::DocLine;
using test::openSuite;

namespace {

CountContext context(int forbid = 1)
{
    CountContext ctx;
    ctx.options.KF_Check = 1;
    ctx.options.KF_Forbid = forbid;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.loginDate = QDate(2026, 3, 20);
    return ctx;
}

CountFill fillOf(const QString& warehouse, const QString& project = QString())
{
    CountFill f;
    f.warehouse = warehouse;
    f.project = project;
    f.date = QDate(2026, 3, 20);
    return f;
}

// "--auditor <database> <first id> <count>": audits the documents one after the other, each in
// its own transaction; prints how many were posted and how many the freeze refused.
int auditor(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const qint64 first = args.at(1).toLongLong();
    int posted = 0, refused = 0;
    for (int i = 0; i < args.at(2).toInt(); ++i) {
        try {
            if (postStockAudit(c, auditOf(first + i)) == StockAuditResult::Done)
                ++posted;
        } catch (const DbError& e) {
            if (!QString::fromUtf8(e.what()).contains(frozenWarehouseText))
                throw;
            ++refused;
        }
    }
    std::printf("%d %d\n", posted, refused);
    return 0;
}

// "--poster <database> <count ids, comma-separated>": posts each count once, in the order given;
// prints how many postings it made and how many found the count posted already.
int poster(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    int posted = 0, refused = 0;
    for (const QString& id : args.at(1).split(QLatin1Char(',')))
        ++(postStockCount(c, id.toLongLong(), context()).ok() ? posted : refused);
    std::printf("%d %d\n", posted, refused);
    return 0;
}

// "--receipts <database> <count>": saves that many other receipts into W2, their numbers drawn
// from the counter the counts' surplus receipts draw from.
int receiver(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    StockContext ctx;
    ctx.operatorName = QStringLiteral("主管.李四");
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    ctx.areaColumnShown = false;
    int saved = 0;
    for (int i = 0; i < args.at(1).toInt(); ++i) {
        StockDocument d;
        d.header.warehouse = QStringLiteral("W2");
        d.header.date = QDate(2026, 3, 20);
        d.lines = {StockLine {}};
        d.lines[0].material = QStringLiteral("M3");
        d.lines[0].quantity = 1;
        saved += saveStockDocument(c, otherReceiptPolicy(), d, ctx).ok() ? 1 : 0;
    }
    std::printf("%d\n", saved);
    return 0;
}

// "--count-race <database> <go> <steps>": once the start line's `go` is there, runs the steps
// one after the other, each "post:<count id>", "activate:<count id>", "undo:<count id>",
// "delete:<count id>" or "pause:<milliseconds>", comma-separated; prints how many of them went.
int countRacer(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const QStringList steps = args.at(2).split(QLatin1Char(','));
    test::waitForGo(args.at(1));
    int done = 0;
    for (const QString& step : steps) {
        const qint64 id = step.section(QLatin1Char(':'), 1).toLongLong();
        if (step.startsWith(QLatin1String("pause:")))
            QThread::msleep(id);
        else if (step.startsWith(QLatin1String("post:")))
            done += postStockCount(c, id, context()).ok() ? 1 : 0;
        else if (step.startsWith(QLatin1String("undo:")))
            done += undoStockCountPosting(c, id, context()).ok() ? 1 : 0;
        else if (step.startsWith(QLatin1String("delete:")))
            done += deleteStockCount(c, id).ok() ? 1 : 0;
        else
            done += activateStockCount(c, id, context()).ok() ? 1 : 0;
    }
    std::printf("%d\n", done);
    return 0;
}

// "--hold <database> <count id>": posts the count and stops inside the posting's transaction once
// every line of its documents is written, until it is killed.
int holder(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    postStockCount(c, args.at(1).toLongLong(), context(), nullptr, [](int done, int total) {
        if (done == total)
            test::holdUntilKilled();
    });
    return 3;
}

}   // namespace

Q_DECLARE_METATYPE(qorv::StockRefusalReason)

class TstStockCount : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;
    int warehouses_ = 0;   // the warehouses the races added

    double stock(const QString& material, const QString& warehouse = QStringLiteral("W1"))
    {
        return conn_
            ->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = ?",
                     {material, warehouse})
            .toDouble();
    }
    int frozen(const QString& warehouse = QStringLiteral("W1"))
    {
        return conn_->scalar("SELECT FreezeFlag FROM Gy_Warehouse WHERE WhCode = ?", {warehouse}).toInt();
    }
    void receive(qint64 id, const QString& warehouse, const QVector<DocLine>& lines, const QString& project = QString())
    {
        test::addDocument(*conn_, id, "1201", warehouse, lines, project);
        QCOMPARE(postStockAudit(*conn_, auditOf(id)), StockAuditResult::Done);
    }
    // A count of the warehouse filled from its stock and saved with the counted quantities.
    StockCount savedCount(const QString& warehouse, const QMap<QString, double>& counted)
    {
        StockCount c;
        c.header.warehouse = warehouse;
        c.header.date = QDate(2026, 3, 20);
        c.header.inClass = QStringLiteral("01");
        fillCountFromStock(*conn_, fillOf(warehouse), c.lines);
        for (StockLine& l : c.lines)
            l.countedQuantity = counted.value(l.material, l.bookQuantity);
        const StockOutcome r = saveStockCount(*conn_, c, context());
        if (!r.ok())
            qWarning() << r.message;
        return c;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBCOUNT"), inst_, db_, conn_);
        test::addWarehouse(*conn_, "W1");
        test::addWarehouse(*conn_, "W2");
        for (int i = 1; i <= 6; ++i)
            test::addMaterial(*conn_, QStringLiteral("M%1").arg(i));
        conn_->exec("UPDATE Gy_Material SET ispcgl = 1 WHERE MNumber = 'M4'");
        conn_->exec("UPDATE Gy_Material SET planprice = 2.5 WHERE MNumber = 'M1'");
        conn_->exec("INSERT INTO KF_MArea (MArea, MAreaName, WhCode) VALUES ('A1', '一号货架', 'W2')");
        test::addPeriods(*conn_, 2026);
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        test::emptyTables(
            *conn_,
            {"Kf_InventorySub", "Kf_InventoryMain", "Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain"});
        conn_->exec("UPDATE Gy_Warehouse SET FreezeFlag = 0");
    }

    // Another workstation was first: the save or delete of a count it activated, changed or
    // deleted says what happened and asks for the count to be shown again.
    void overtaken_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<StockRefusalReason>("why");
        using W = StockRefusalReason;
        QTest::newRow("delete after delete") << "delete"
                                             << "delete" << documentDeletedText << true << W::Gone;
        QTest::newRow("save after delete") << "delete"
                                           << "save" << documentDeletedText << true << W::Gone;
        QTest::newRow("activate after delete") << "delete"
                                               << "activate" << documentDeletedText << true << W::Gone;
        QTest::newRow("save after activation") << "activate"
                                               << "save"
                                               << "该单据已激活,不能修改或删除!" << false << W::Activated;
        QTest::newRow("save after a change") << "save"
                                             << "save" << documentChangedText << false << W::Changed;
        // A posting changes the stored count too: the count says it is posted, not changed.
        QTest::newRow("save after posting") << "post"
                                            << "save"
                                            << "该单据已记帐,不能修改或删除!" << false << W::Posted;
        QTest::newRow("delete after posting") << "post"
                                              << "delete"
                                              << "该单据已记帐,不能修改或删除!" << false << W::Posted;
    }
    void overtaken()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        QFETCH(bool, gone);
        QFETCH(StockRefusalReason, why);
        receive(9001, "W1", {{"M1", 10}});
        StockCount c = savedCount("W1", {{"M1", 12}});
        QVERIFY(c.header.id > 0);
        c.header.storedVersion =
            storedDocumentVersion(*conn_, c.header.id, StoredDocumentKind::StockCount);   // as shown
        QVERIFY(!c.header.storedVersion.isEmpty());
        StockOutcome last;
        const auto act = [&](const QString& what) {
            if (what == "delete")
                return last = deleteStockCount(*conn_, c.header.id);
            if (what == "activate")
                return last = activateStockCount(*conn_, c.header.id, context());
            if (what == "post") {
                const StockOutcome activated = activateStockCount(*conn_, c.header.id, context());
                return last = activated.ok() ? postStockCount(*conn_, c.header.id, context()) : activated;
            }
            StockCount changed = c;   // each save changes the counted quantity of the count shown
            changed.lines[0].countedQuantity += 1;
            return last = saveStockCount(*conn_, changed, context());
        };
        test::checkOvertaken(act, first, second, message, gone);
        QCOMPARE(last.why, why);   // the refusal's kind, as a caller tells it apart
    }

    // A counted quantity no column takes, or a remark with NUL or too long for its column:
    // refused before anything is written (the line's overflow, or the box named).
    void hostileValues_data()
    {
        test::hostileRows(account::templateColumnLength("Kf_InventoryMain", "Remark"), "盘点数量", "备注");
    }
    void hostileValues()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QFETCH(QString, box);
        receive(9001, "W1", {{"M1", 10}, {"M2", 5}});
        StockCount c;
        c.header.warehouse = QStringLiteral("W1");
        c.header.date = QDate(2026, 3, 20);
        c.header.inClass = QStringLiteral("01");
        c.header.remark = text;
        fillCountFromStock(*conn_, fillOf("W1"), c.lines);
        QCOMPARE(c.lines.size(), 2);
        c.lines[1].countedQuantity = number;
        const StockOutcome r = saveStockCount(*conn_, c, context());
        QVERIFY(!r.ok());
        if (box == "“盘点数量”")
            QCOMPARE(r.message, QStringLiteral("单据中第2条分录录入数据超出允许范围!"));
        else
            QVERIFY2(r.message.startsWith(box), qPrintable(r.message));
        QCOMPARE(r.line, box == "“盘点数量”" ? 2 : 0);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Kf_InventoryMain").toInt(), 0);
    }

    // A count dated in the month after the last closed period of a warehouse that closed it (or
    // whose costing did) is refused with the information icon and nothing is stored, also once
    // next year's periods are made; another month is saved.
    void warehouseClosed_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<int>("lastClosed");   // of 2026
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("nextYear");     // 2027's periods made, none closed
        QTest::addColumn<QString>("message");   // empty: saved
        const QString stock = QStringLiteral("本仓库在所选会计期间已经结帐,不能再填制单据!");
        const QString costing = QStringLiteral("本仓库在所选会计期间核算系统已经期末处理,不能再填制单据!");
        const QDate march(2026, 3, 20), december(2026, 12, 10);
        QTest::newRow("stock") << "EndDealFlagWh" << 2 << march << false << stock;
        QTest::newRow("costing") << "EndDealFlagChhs" << 2 << march << false << costing;
        QTest::newRow("another month") << "EndDealFlagWh" << 1 << march << false << QString();
        QTest::newRow("December") << "EndDealFlagWh" << 11 << december << false << stock;
        QTest::newRow("December, next year made") << "EndDealFlagWh" << 11 << december << true << stock;
        QTest::newRow("December's costing, next year made") << "EndDealFlagChhs" << 11 << december << true << costing;
    }
    void warehouseClosed()
    {
        QFETCH(QString, flag);
        QFETCH(int, lastClosed);
        QFETCH(QDate, date);
        QFETCH(bool, nextYear);
        QFETCH(QString, message);
        const auto reset = qScopeGuard([this] {
            conn_->exec("DELETE FROM Gy_kjrlb WHERE KjYear = 2027");
            conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 0");
            conn_->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0, EndDealFlagChhs = 0");
        });
        if (nextYear)
            test::addPeriods(*conn_, 2027);
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 1 WHERE KjYear = 2026 AND Period <= ?", {lastClosed});
        conn_->exec(QStringLiteral("UPDATE Gy_Warehouse SET %1 = 1 WHERE WhCode = 'W1'").arg(flag));
        receive(9001, "W1", {{"M1", 10}});
        StockCount c;
        c.header.warehouse = QStringLiteral("W1");
        c.header.date = date;
        c.header.inClass = QStringLiteral("01");
        fillCountFromStock(*conn_, fillOf("W1"), c.lines);
        CountContext ctx = context();
        ctx.loginDate = date;
        const StockOutcome r = saveStockCount(*conn_, c, ctx);
        QCOMPARE(r.ok() ? QString() : r.message, message);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Kf_InventoryMain").toInt(), message.isEmpty() ? 1 : 0);
        if (!message.isEmpty()) {
            QCOMPARE(r.icon, OutcomeIcon::Information);
            QCOMPARE(r.why, StockRefusalReason::ClosedMonth);
        }
    }

    // Counted, frozen, posted, audited: stock equals the counted quantities; undone.
    void countFrozenPostedAndUndone()
    {
        receive(9001, "W1", {{"M1", 10}, {"M2", 5}, {"M3", 7}});
        receive(9002, "W2", {{"M1", 4}});
        StockCount c = savedCount("W1", {{"M1", 12}, {"M2", 3}});
        QVERIFY(c.header.id > 0);
        QCOMPARE(c.lines.size(), 3);
        QCOMPARE(stockCountState(*conn_, c.header.id), CountState::Saved);

        QVERIFY(activateStockCount(*conn_, c.header.id, context()).ok());
        QCOMPARE(frozen(), 1);
        QCOMPARE(stockCountState(*conn_, c.header.id), CountState::Activated);
        QCOMPARE(countChangeRefusal(*conn_, c.header.id), QStringLiteral("该单据已激活,不能修改或删除!"));
        QCOMPARE(saveStockCount(*conn_, c, context()).message, QStringLiteral("该单据已激活,不能修改或删除!"));
        QCOMPARE(deleteStockCount(*conn_, c.header.id).kind, StockOutcome::Refused);

        // Nothing moves in or out of the frozen warehouse; the other warehouse works on.
        // The warehouse's code in other letter case names the same frozen warehouse.
        test::addDocument(*conn_, 9003, "1201", "W1", {{"M1", 1}});
        test::addDocument(*conn_, 9004, "1201", "W2", {{"M1", 1}});
        test::addDocument(*conn_, 9005, "1201", "w1", {{"M1", 1}});
        for (const qint64 id : {9003, 9005}) {
            try {
                postStockAudit(*conn_, auditOf(id));
                QFAIL("a receipt into a frozen warehouse was posted");
            } catch (const DbError& e) {
                QCOMPARE(QString::fromUtf8(e.what()).contains(frozenWarehouseText), true);
            }
        }
        QVERIFY_THROWS_EXCEPTION(DbError, postStockUnaudit(*conn_, auditOf(9001)));
        QCOMPARE(postStockAudit(*conn_, auditOf(9004)), StockAuditResult::Done);
        QCOMPARE(stock("M1"), 10.0);
        QCOMPARE(conn_->scalar("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = 9003").toString(), QString());
        StockContext ic;
        ic.options.KF_Check = 1;
        ic.operatorName = QStringLiteral("主管.张三");
        StockDocument issue;
        issue.header.warehouse = "W1";
        issue.header.date = QDate(2026, 3, 20);
        issue.lines = {StockLine {}};
        issue.lines[0].material = "M1";
        issue.lines[0].quantity = 1;
        QCOMPARE(saveStockDocument(*conn_, materialIssuePolicy(), issue, ic).message, frozenWarehouseText);

        CountPosting made;
        const StockOutcome posted = postStockCount(*conn_, c.header.id, context(), &made);
        QVERIFY2(posted.ok(), qPrintable(posted.message));
        QCOMPARE(frozen(), 0);
        QCOMPARE(stockCountState(*conn_, c.header.id), CountState::Posted);
        // Posted again (another workstation was first): already so, the count shown again as stored.
        const StockOutcome again = postStockCount(*conn_, c.header.id, context());
        QCOMPARE(again.kind, StockOutcome::Already);
        QVERIFY(again.showsStored());
        const RecordSet docs = conn_->query(
            "SELECT h.BillCode, h.OperType, s.MNumber, s.FactReceiptQuan, s.FactIssueQuan FROM Gy_InOutMain h "
            "JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID WHERE h.InOutMainID IN (?, ?) ORDER BY h.BillCode",
            {made.surplusId, made.shortageId});
        QCOMPARE(docs.count(), 2);
        QCOMPARE(docs.row(0).string("OperType"), QStringLiteral("盘盈入库"));
        QCOMPARE(docs.row(0).toDouble("FactReceiptQuan"), 2.0);
        QCOMPARE(docs.row(1).string("OperType"), QStringLiteral("盘亏出库"));
        QCOMPARE(docs.row(1).string("MNumber"), QStringLiteral("M2"));
        QCOMPARE(docs.row(1).toDouble("FactIssueQuan"), 2.0);

        QCOMPARE(postStockAudit(*conn_, auditOf(made.surplusId)), StockAuditResult::Done);
        QCOMPARE(postStockAudit(*conn_, auditOf(made.shortageId)), StockAuditResult::Done);
        QCOMPARE(stock("M1"), 12.0);
        QCOMPARE(stock("M2"), 3.0);
        QCOMPARE(stock("M3"), 7.0);

        QCOMPARE(undoStockCountPosting(*conn_, c.header.id, context()).message,
                 QStringLiteral("盈亏单据已经审核确认,不能再恢复盘点记帐!"));
        QCOMPARE(postStockUnaudit(*conn_, auditOf(made.surplusId)), StockAuditResult::Done);
        QCOMPARE(postStockUnaudit(*conn_, auditOf(made.shortageId)), StockAuditResult::Done);
        QVERIFY(undoStockCountPosting(*conn_, c.header.id, context()).ok());
        QCOMPARE(stockCountState(*conn_, c.header.id), CountState::Saved);
        QCOMPARE(conn_
                     ->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID IN (?, ?)",
                              {made.surplusId, made.shortageId})
                     .toInt(),
                 0);
        QCOMPARE(stock("M1"), 10.0);
        QVERIFY(deleteStockCount(*conn_, c.header.id).ok());
    }

    // The undo of a count's posting with the option KF_Check off, its differences audited while
    // it was on: what they posted is taken out of stock again and they go, as the server's
    // posting takes back a document whose mark the undo emptied.
    void undoneWithTheOptionOff()
    {
        receive(9001, "W1", {{"M1", 10}, {"M2", 5}});
        StockCount c = savedCount("W1", {{"M1", 12}, {"M2", 3}});
        QVERIFY(activateStockCount(*conn_, c.header.id, context()).ok());
        CountPosting made;
        const StockOutcome posted = postStockCount(*conn_, c.header.id, context(), &made);
        QVERIFY2(posted.ok(), qPrintable(posted.message));
        QCOMPARE(postStockAudit(*conn_, auditOf(made.surplusId)), StockAuditResult::Done);
        QCOMPARE(postStockAudit(*conn_, auditOf(made.shortageId)), StockAuditResult::Done);
        QCOMPARE(stock("M1"), 12.0);
        QCOMPARE(stock("M2"), 3.0);
        CountContext off = context();
        off.options.KF_Check = 0;
        const StockOutcome undone = undoStockCountPosting(*conn_, c.header.id, off);
        QVERIFY2(undone.ok(), qPrintable(undone.message));
        QCOMPARE(stockCountState(*conn_, c.header.id), CountState::Saved);
        QCOMPARE(conn_
                     ->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID IN (?, ?)",
                              {made.surplusId, made.shortageId})
                     .toInt(),
                 0);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Kf_NowQuanMove WHERE InOutMainID <> 9001").toInt(), 0);
        QCOMPARE(stock("M1"), 10.0);
        QCOMPARE(stock("M2"), 5.0);
    }

    // Workstations audit receipts into the warehouse while the count is activated: every
    // receipt posted before the activation is committed stays posted, none is posted after it.
    // Several workstations hold the warehouse's posting guard at once, which the activation
    // must wait for as a whole.
    void activationStopsPostingsUnderWay_data()
    {
        QTest::addColumn<int>("workstations");
        QTest::newRow("one workstation") << 1;
        QTest::newRow("four workstations") << 4;
    }
    void activationStopsPostingsUnderWay()
    {
        QFETCH(int, workstations);
        const int each = 300 / workstations, documents = each * workstations;
        for (int i = 0; i < documents; ++i)
            test::addDocument(*conn_, 10000 + i, "1201", "W1", {{"M1", 1}});
        StockCount c;
        c.header.warehouse = "W1";
        c.header.date = QDate(2026, 3, 20);
        c.lines = {StockLine {}};
        c.lines[0].material = "M1";
        QVERIFY(saveStockCount(*conn_, c, context()).ok());
        QList<QStringList> workers;
        for (int w = 0; w < workstations; ++w)
            workers << QStringList {"--auditor", db_, QString::number(10000 + w * each), QString::number(each)};
        int atActivation = -1;
        QList<QByteArray> outputs;
        const bool ran = test::runWorkers(workers, 120000, outputs, [&] {
            // Activate once the workstations are under way.
            while (conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE KFChecker <> ''").toInt() < 20)
                QThread::msleep(5);
            QVERIFY(activateStockCount(*conn_, c.header.id, context()).ok());
            atActivation = conn_->scalar("SELECT COUNT(DISTINCT InOutMainID) FROM Kf_NowQuanMove").toInt();
        });
        if (!ran)
            return;
        int posted = 0, refused = 0;
        for (const QByteArray& output : outputs) {
            const QList<QByteArray> counts = output.trimmed().split(' ');
            QCOMPARE(counts.size(), 2);
            posted += counts.at(0).toInt();
            refused += counts.at(1).toInt();
        }
        QCOMPARE(posted, atActivation);
        QCOMPARE(posted + refused, documents);
        // On a busy machine SQLite's writers may finish every audit before the activation gets
        // the write lock; then nothing is left to refuse, and the rest still holds.
        if (conn_->isPostgres())
            QVERIFY(refused > 0);
        QCOMPARE(stock("M1"), double(atActivation));
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE KFChecker <> ''").toInt(), atActivation);
    }

    // A count without differences posts no document; with KF_Forbid off nothing freezes.
    void postingWithoutDifferences()
    {
        receive(9001, "W1", {{"M1", 10}});
        StockCount c = savedCount("W1", {});
        QVERIFY(activateStockCount(*conn_, c.header.id, context(0)).ok());
        QCOMPARE(frozen(), 0);
        CountPosting made;
        const StockOutcome posted = postStockCount(*conn_, c.header.id, context(0), &made);
        QVERIFY(posted.ok());
        QCOMPARE(made.surplusId, qint64(0));
        QCOMPARE(made.shortageId, qint64(0));
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode IN ('1203', '1206')").toInt(), 0);
        QVERIFY(undoStockCountPosting(*conn_, c.header.id, context(0)).ok());
    }

    // The differences as their documents store them, column by column: every figure a number (0
    // too), the grade and the auxiliary unit the trimmed text (empty, not NULL), no expiry; a
    // surplus line leaves an empty area and batch NULL, a shortage line writes them as the empty
    // text. Both documents blue and unaudited, listed as such by the month end.
    void differencesStoredAsStockDocuments()
    {
        receive(9001, "W1", {{"M1", 10}, {"M2", 5}});
        StockCount c = savedCount("W1", {{"M1", 12}, {"M2", 3}});
        QVERIFY(activateStockCount(*conn_, c.header.id, context()).ok());
        CountPosting made;
        QVERIFY(postStockCount(*conn_, c.header.id, context(), &made).ok());
        const auto counted = [&](const char* material, double side) {
            const Row r = conn_
                              ->query("SELECT COALESCE(PlanPrice, 0) AS pp, COALESCE(Price, 0) AS p, "
                                      "COALESCE(PlanMoney, 0) AS pm, COALESCE(EMoney, 0) AS m FROM Kf_InventorySub "
                                      "WHERE InventoryMainId = ? AND MNumber = ?",
                                      {c.header.id, QString::fromLatin1(material)})
                              .first();
            return std::tuple {r.toDouble("pp"), r.toDouble("p"), side * r.toDouble("pm"), side * r.toDouble("m")};
        };
        const auto [pp1, p1, pm1, m1] = counted("M1", 1);
        const auto [pp2, p2, pm2, m2] = counted("M2", -1);
        const QString empty = QStringLiteral("");
        // Both lines: the number 1, no auxiliary unit, no grade, no expiry, in a blue unaudited document.
        const QVector<test::ColumnValue> both {{"InOutSubID", 1},     {"ConverRate1", 0.0},
                                               {"ConverRate2", 0.0},  {"AssiUnitCode", empty},
                                               {"GradeCode", empty},  {"InvalidDate", QVariant()},
                                               {"RedBlueFlag", 0},    {"KFChecker", empty},
                                               {"AssiQuantity", 0.0}, {"Quantity", 2.0}};
        const struct
        {
            qint64 id;
            const char *quantity, *assiQuantity, *money;
            QVector<test::ColumnValue> columns;
        } documents[] = {
            {made.surplusId,
             "FactReceiptQuan",
             "AssiReceiptQuan",
             "EMoney",
             {{"MNumber", QStringLiteral("M1")},
              {"MArea", QVariant()},
              {"BatchNum", QVariant()},
              {"PlanPrice", pp1},
              {"Price", p1},
              {"PlanMoney", pm1},
              {"Money", m1}}},
            {made.shortageId,
             "FactIssueQuan",
             "AssiIssueQuan",
             "IssueMoney",
             {{"MNumber", QStringLiteral("M2")},
              {"MArea", empty},
              {"BatchNum", empty},
              {"PlanPrice", pp2},
              {"Price", p2},
              {"PlanMoney", pm2},
              {"Money", m2}}},
        };
        for (const auto& d : documents) {
            const QString why = test::onlyRowDifference(
                *conn_,
                QStringLiteral("SELECT s.InOutSubID, s.MNumber, s.MArea, s.BatchNum, s.%1 AS Quantity, "
                               "s.%2 AS AssiQuantity, s.PlanPrice, s.Price, s.PlanMoney, s.%3 AS Money, s.ConverRate1, "
                               "s.ConverRate2, s.AssiUnitCode, s.GradeCode, s.InvalidDate, h.RedBlueFlag, h.KFChecker "
                               "FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
                               "WHERE h.InOutMainID = ?")
                    .arg(QLatin1String(d.quantity), QLatin1String(d.assiQuantity), QLatin1String(d.money)),
                {d.id}, both + d.columns);
            QVERIFY2(why.isEmpty(), qPrintable(d.quantity + QStringLiteral(": ") + why));
        }
        ClosingPeriod march;
        march.year = 2026;
        march.period = 3;
        QStringList unaudited;
        for (const UnauditedDocument& d : unauditedDocuments(*conn_, march, {"W1"}, false))
            unaudited << d.kind;
        QCOMPARE(unaudited, (QStringList {"其它入库单", "其它出库单"}));
    }

    // Workstations post the same counts at once while another saves other receipts: each count is
    // posted once, with one surplus and one shortage document of its own lines, and every
    // document keeps a number of its own.
    void severalProcessesPost()
    {
        const int counts = 3, processes = 4, rounds = test::raceRounds(10);
        for (int round = 0; round < rounds; ++round) {
            init();
            receive(9001, "W1", {{"M1", 10}, {"M2", 5}});
            QStringList ids;
            for (int i = 0; i < counts; ++i) {
                const StockCount c = savedCount("W1", {{"M1", 11 + i}, {"M2", 4 - i}});
                QVERIFY(activateStockCount(*conn_, c.header.id, context()).ok());
                ids << QString::number(c.header.id);
            }
            QList<QStringList> workers;
            for (int w = 0; w < processes; ++w) {
                QStringList order = ids;
                std::rotate(order.begin(), order.begin() + w % counts, order.end());
                workers << QStringList {"--poster", db_, order.join(QLatin1Char(','))};
            }
            workers << QStringList {"--receipts", db_, QStringLiteral("10")};
            QList<QByteArray> outputs;
            if (!test::runWorkers(workers, 120000, outputs))
                return;
            const QByteArray receipts = outputs.takeLast();
            QCOMPARE(receipts.trimmed().toInt(), 10);
            const QVector<int> sums = test::summedCounts(outputs, 2);
            QCOMPARE(sums, (QVector<int> {counts, counts * (processes - 1)}));
            QCOMPARE(frozen(), 0);
            for (const char* code : {"1203", "1206"})
                QCOMPARE(
                    conn_
                        ->scalar("SELECT COUNT(DISTINCT h.InOutMainID) FROM Gy_InOutMain h JOIN Kf_InventoryMain c "
                                 "ON h.InOutMainID IN (c.InMainId, c.OutMainId) AND h.OperbillNum = c.BillNum "
                                 "WHERE h.BillCode = ?",
                                 {QString::fromLatin1(code)})
                        .toInt(),
                    counts);
            QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1203'").toInt(), counts + 10);
            QCOMPARE(conn_->scalar("SELECT COUNT(DISTINCT BillNum) FROM Gy_InOutMain WHERE BillCode = '1203'").toInt(),
                     counts + 10);
            QCOMPARE(conn_
                         ->scalar("SELECT COUNT(*) FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = "
                                  "s.InOutMainID WHERE h.OperType IN ('盘盈入库', '盘亏出库')")
                         .toInt(),
                     2 * counts);
        }
    }

    // A posting killed once its documents are written leaves none of them: the count stays
    // activated and its warehouse frozen, and a posting after it writes them.
    void postingKilledInTheMiddle()
    {
        receive(9001, "W1", {{"M1", 10}, {"M2", 5}});
        StockCount c = savedCount("W1", {{"M1", 12}, {"M2", 3}});
        QVERIFY(activateStockCount(*conn_, c.header.id, context()).ok());
        QVERIFY(test::killWhenHolding({"--hold", db_, QString::number(c.header.id)}));
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode IN ('1203', '1206')").toInt(), 0);
        QCOMPARE(stockCountState(*conn_, c.header.id), CountState::Activated);
        QCOMPARE(frozen(), 1);
        CountPosting made;
        QVERIFY(postStockCount(*conn_, c.header.id, context(), &made).ok());
        QCOMPARE(conn_
                     ->scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID IN (?, ?)",
                              {made.surplusId, made.shortageId})
                     .toInt(),
                 2);
    }

    // A count of a warehouse is posted while another count of it is activated, the activation
    // held until the posting waits for it: the posting's release of the warehouse sees the
    // other count activated and leaves the warehouse frozen, so a receipt into it is refused.
    void releaseWaitsForAnActivation()
    {
        receive(9001, "W1", {{"M1", 10}});
        const StockCount posted = savedCount("W1", {{"M1", 9}}), activated = savedCount("W1", {});
        QVERIFY(activateStockCount(*conn_, posted.header.id, context()).ok());
        Connection other = openSuite(db_);
        {
            Transaction held(other);
            QVERIFY(activateStockCount(other, activated.header.id, context()).ok());
            QProcess poster;
            poster.start(QCoreApplication::applicationFilePath(), {"--poster", db_, QString::number(posted.header.id)});
            QVERIFY(poster.waitForStarted());
            QVERIFY(test::waitUntilWaitingOrDone(*conn_, poster));
            held.commit();
            QVERIFY(test::waitUntilEnded(poster));
            QCOMPARE(poster.readAllStandardOutput().trimmed(), QByteArray("1 0"));
        }
        QCOMPARE(stockCountState(*conn_, posted.header.id), CountState::Posted);
        QCOMPARE(stockCountState(*conn_, activated.header.id), CountState::Activated);
        QCOMPARE(frozen(), 1);
        test::addDocument(*conn_, 9002, "1201", "W1", {{"M1", 5}});
        QVERIFY_THROWS_EXCEPTION(DbError, postStockAudit(*conn_, auditOf(9002)));
        QCOMPARE(stock("M1"), 10.0);
    }

    // Workstations in pairs, each pair on a warehouse of its own: one posts a running count of
    // the warehouse while the other activates a second count of it, at the same time (each pair
    // a few milliseconds later than the one before, so that some activation meets the posting's
    // end). Every warehouse ends frozen: its second count runs.
    void postingAndActivationAtOnce_data()
    {
        QTest::addColumn<int>("processes");
        QTest::newRow("8") << 8;
        if (const int more = test::moreRaceProcesses(8))
            QTest::newRow("QORV_RACE_PROCESSES") << more;
    }
    void postingAndActivationAtOnce()
    {
        QFETCH(int, processes);
        const int pairs = processes / 2;
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        qint64 receipt = 20000;
        for (int round = 0, rounds = test::raceRounds(30); round < rounds; ++round) {
            QList<QStringList> workers;
            QStringList codes;
            for (int p = 0; p < pairs; ++p) {
                const QString wh = QStringLiteral("R%1").arg(++warehouses_);
                codes << QStringLiteral("'") + wh + QStringLiteral("'");
                test::addWarehouse(*conn_, wh);
                receive(++receipt, wh, {{"M1", 10}, {"M2", 10}, {"M3", 10}, {"M5", 10}, {"M6", 10}});
                const StockCount posted = savedCount(wh, {{"M1", 9}, {"M2", 11}, {"M3", 8}, {"M5", 12}, {"M6", 7}});
                QVERIFY(activateStockCount(*conn_, posted.header.id, context()).ok());
                const StockCount second = savedCount(wh, {});
                workers << QStringList {"--count-race", db_, go, QStringLiteral("post:%1").arg(posted.header.id)}
                        << QStringList {"--count-race", db_, go,
                                        QStringLiteral("pause:%1,activate:%2").arg(p % 10 * 3).arg(second.header.id)};
            }
            QStringList outcomes;
            if (!test::raceWorkers(workers, go, outcomes))
                return;
            QCOMPARE(outcomes, QStringList(processes, QStringLiteral("1")));
            QFile::remove(go);
            QCOMPARE(conn_
                         ->scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_Warehouse WHERE WhCode IN (%1) "
                                                 "AND FreezeFlag = 1")
                                      .arg(codes.join(QLatin1Char(','))))
                         .toInt(),
                     pairs);
        }
    }

    // Counts of one warehouse posted, undone, activated and deleted by workstations at once:
    // each goes through once, none of them meets a deadlock (the server counts none), and the
    // warehouse stays frozen exactly while a count of it runs.
    void postUndoActivateDeleteAtOnce_data()
    {
        QTest::addColumn<int>("processes");
        QTest::newRow("8") << 8;
        if (const int more = test::moreRaceProcesses(8))
            QTest::newRow("QORV_RACE_PROCESSES") << more;
    }
    void postUndoActivateDeleteAtOnce()
    {
        QFETCH(int, processes);
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        const int deadlocksBefore = test::serverDeadlocks(*conn_);
        for (int round = 0, rounds = test::raceRounds(20); round < rounds; ++round) {
            init();
            receive(9001, "W1", {{"M1", 10}, {"M2", 10}, {"M3", 10}});
            QList<QStringList> workers;
            for (int w = 0; w < processes; ++w) {
                const StockCount c = savedCount("W1", {{"M1", 9 + w % 3}, {"M2", 11}, {"M3", 10 - w % 2}});
                const QString id = QString::number(c.header.id);
                QString step;
                switch (w % 4) {
                case 0:   // an activated count, posted
                    QVERIFY(activateStockCount(*conn_, c.header.id, context()).ok());
                    step = QStringLiteral("post:") + id;
                    break;
                case 1:   // a posted count, undone
                    QVERIFY(activateStockCount(*conn_, c.header.id, context()).ok());
                    QVERIFY(postStockCount(*conn_, c.header.id, context()).ok());
                    step = QStringLiteral("undo:") + id;
                    break;
                case 2: step = QStringLiteral("activate:") + id; break;
                default: step = QStringLiteral("delete:") + id; break;
                }
                workers << QStringList {"--count-race", db_, go, step};
            }
            QStringList outcomes;
            if (!test::raceWorkers(workers, go, outcomes))
                return;
            QFile::remove(go);
            QCOMPARE(outcomes, QStringList(processes, QStringLiteral("1")));
            // Activated by the race (or left activated and unposted by it): the warehouse runs a count.
            const int running = conn_
                                    ->scalar("SELECT COUNT(*) FROM Kf_InventoryMain WHERE actstate <> 0 "
                                             "AND investate = 'A' AND TRIM(COALESCE(ChalkitupMan, '')) = ''")
                                    .toInt();
            QVERIFY(running > 0 || processes < 3);
            QCOMPARE(frozen(), running > 0 ? 1 : 0);
            QCOMPARE(
                conn_->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE OperType IN ('盘盈入库', '盘亏出库')").toInt(),
                conn_
                    ->scalar("SELECT COUNT(*) FROM Gy_InOutMain h JOIN Kf_InventoryMain c "
                             "ON h.InOutMainID IN (c.InMainId, c.OutMainId)")
                    .toInt());
        }
        QCOMPARE(test::serverDeadlocks(*conn_), deadlocksBefore);
    }

    // Every pair of a count's changes on one warehouse, the second started while the first is
    // held inside its transaction and let go once the second waits for it: both go through,
    // with no deadlock, and the second decides on what the first committed.
    void pairsOnOneWarehouse_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        const char* changes[] = {"post", "undo", "activate", "delete"};
        for (const char* a : changes)
            for (const char* b : changes)
                QTest::addRow("%s, then %s", a, b) << QString::fromLatin1(a) << QString::fromLatin1(b);
    }
    void pairsOnOneWarehouse()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        init();
        receive(9001, "W1", {{"M1", 10}, {"M2", 5}});
        // A count of W1 in the state the change takes it from.
        const auto countFor = [&](const QString& change) -> qint64 {
            const StockCount c = savedCount("W1", {{"M1", 12}, {"M2", 4}});
            if (change == QLatin1String("post") || change == QLatin1String("undo"))
                activateStockCount(*conn_, c.header.id, context());
            if (change == QLatin1String("undo"))
                postStockCount(*conn_, c.header.id, context());
            return c.header.id;
        };
        const qint64 a = countFor(first), b = countFor(second);
        const auto run = [&](Connection& c, const QString& change, qint64 id) {
            if (change == QLatin1String("post"))
                return postStockCount(c, id, context());
            if (change == QLatin1String("undo"))
                return undoStockCountPosting(c, id, context());
            if (change == QLatin1String("activate"))
                return activateStockCount(c, id, context());
            return deleteStockCount(c, id);
        };
        const int deadlocksBefore = test::serverDeadlocks(*conn_);
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QFile goFile(go);
        QVERIFY(goFile.open(QIODevice::WriteOnly));
        goFile.close();
        Connection other = openSuite(db_);
        {
            Transaction held(other);
            const StockOutcome r = run(other, first, a);
            QVERIFY2(r.ok(), qPrintable(r.message));
            QProcess worker;
            worker.start(QCoreApplication::applicationFilePath(),
                         {"--count-race", db_, go, second + QLatin1Char(':') + QString::number(b)});
            QVERIFY(worker.waitForStarted());
            QVERIFY(test::waitUntilWaitingOrDone(*conn_, worker));
            held.commit();
            QVERIFY(test::waitUntilEnded(worker));
            QCOMPARE(worker.readAllStandardOutput().trimmed(), QByteArray("1"));
        }
        QCOMPARE(test::serverDeadlocks(*conn_), deadlocksBefore);
        // The warehouse is frozen exactly while a count of it runs, as the two left it.
        const int running = conn_
                                ->scalar("SELECT COUNT(*) FROM Kf_InventoryMain WHERE actstate <> 0 "
                                         "AND investate = 'A' AND TRIM(COALESCE(ChalkitupMan, '')) = ''")
                                .toInt();
        QCOMPARE(frozen(), running > 0 ? 1 : 0);
    }

    // Two counts of one warehouse: the warehouse stays frozen while either runs.
    void secondRunningCountKeepsTheFreeze()
    {
        receive(9001, "W1", {{"M1", 10}});
        StockCount a = savedCount("W1", {{"M1", 9}}), b = savedCount("W1", {});
        StockCount saved = savedCount("W1", {});
        QVERIFY(activateStockCount(*conn_, a.header.id, context()).ok());
        QVERIFY(activateStockCount(*conn_, b.header.id, context()).ok());
        QVERIFY(deleteStockCount(*conn_, saved.header.id).ok());
        QCOMPARE(frozen(), 1);
        QVERIFY(postStockCount(*conn_, a.header.id, context()).ok());
        QCOMPARE(frozen(), 1);
        QVERIFY(postStockCount(*conn_, b.header.id, context()).ok());
        QCOMPARE(frozen(), 0);
    }

    void fillFromStock_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<bool>("plan");
        QTest::addColumn<QString>("project");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("areaName");
        QTest::addColumn<double>("planMoney");
        QTest::newRow("every project") << 0 << false << "" << 5 << "" << 0.0;
        QTest::newRow("one project") << 0 << false << "P1" << 1 << "" << 0.0;
        QTest::newRow("areas and plan prices") << 1 << true << "" << 5 << "一号货架" << -15.0;
    }
    void fillFromStock()
    {
        QFETCH(int, area);
        QFETCH(bool, plan);
        QFETCH(QString, project);
        QFETCH(int, lines);
        QFETCH(QString, areaName);
        QFETCH(double, planMoney);
        receive(9001, "W2", {{"M1", 6, 0, "A1"}, {"M4", 3, 0, QString(), "B7"}, {"M5", 2}});
        receive(9002, "W2", {{"M5", 1}}, "P1");
        receive(9003, "W2", {{"M6", 2}, {"M6", -2}});   // a position that holds nothing
        CountFill f = fillOf("W2", project);
        f.options.KF_Area = area;
        f.planColumnsShown = plan;
        QVector<StockLine> out;
        int reported = 0;
        QCOMPARE(fillCountFromStock(*conn_, f, out,
                                    [&](int done) {
                                        reported = done;
                                        return true;
                                    }),
                 lines);
        QCOMPARE(reported, lines);
        if (!project.isEmpty())
            return;
        QCOMPARE(out.at(0).material, QStringLiteral("M1"));
        QCOMPARE(out.at(0).area, QStringLiteral("A1"));
        QCOMPARE(out.at(0).areaName, areaName);
        QCOMPARE(out.at(0).bookQuantity, 6.0);
        QCOMPARE(out.at(0).planAmount, planMoney);
        QCOMPARE(out.at(1).batch, QStringLiteral("B7"));   // batch-managed material
        QCOMPARE(out.at(4).material, QStringLiteral("M6"));
        QCOMPARE(out.at(4).bookQuantity, 0.0);

        double assi = -1;
        QCOMPARE(GetLineBookQuantity(*conn_, "W2", "A1", "", "M1", "", assi), 6.0);
        QCOMPARE(assi, 0.0);
        assi = -1;
        QCOMPARE(GetLineBookQuantity(*conn_, "W2", "", "", "M9", "", assi), 0.0);
        QCOMPARE(assi, -1.0);
        QVector<StockLine> chosen = out;
        QCOMPARE(fillCountFromChoice(*conn_, f, {}, chosen), 5);
        QCOMPARE(fillCountFromChoice(*conn_, f, {"M5"}, chosen), 2);
        conn_->exec("UPDATE Kf_NowQuan SET EndQuan = 9 WHERE MNumber = 'M1'");
        refreshBookQuantities(*conn_, "W2", out);
        QCOMPARE(out.at(0).bookQuantity, 9.0);
    }

    // The blank sheet: header and the lines' materials, no book quantities; kept as PDF (and
    // left for looking at when QORV_KEEP_PRINT names a folder).
    void blankCountSheet()
    {
        receive(9001, "W1", {{"M1", 10}, {"M2", 5}, {"M3", 7}});
        StockCount c = savedCount("W1", {});
        DY_Tybbyldy preview;
        PageSetup setup;
        setup.reportName = QStringLiteral("盘点单");
        setup.titleFontName = QStringLiteral("宋体");
        setup.titleFontSize = QStringLiteral("16");
        setup.bodyFontName = QStringLiteral("宋体");
        setup.bodyFontSize = QStringLiteral("10.5");
        CountSheetHeader h;
        h.billNum = c.header.billNum;
        h.warehouse = QStringLiteral("原料仓");
        h.date = QStringLiteral("2026-03-20");
        h.dept = QStringLiteral("仓储部");
        h.person = QStringLiteral("李四");
        QCOMPARE(buildCountSheet(preview, c.lines, h, setup), GridPrintResult::Done);
        const Grid& g = preview.DyylGrid();
        QCOMPARE(g.rows(), 1 + 3);
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("M1"));
        QCOMPARE(g.textMatrix(1, 7), QString());   // counted quantity left for the pen
        QTemporaryDir dir;
        const QString pdf = dir.filePath("count_sheet.pdf");
        QString error;
        QVERIFY2(writePdf(preview.Tydy(), pdf, {}, &error), qPrintable(error));
        QVERIFY(QFileInfo(pdf).size() > 0);
        if (!qEnvironmentVariableIsEmpty("QORV_KEEP_PRINT"))
            QFile::copy(pdf, QDir(qEnvironmentVariable("QORV_KEEP_PRINT")).filePath("count_sheet.pdf"));
    }
};

int main(int argc, char** argv)
{
    const std::pair<const char*, int (*)(const QStringList&)> workers[] = {{"--auditor", auditor},
                                                                           {"--poster", poster},
                                                                           {"--receipts", receiver},
                                                                           {"--count-race", countRacer},
                                                                           {"--hold", holder}};
    for (const auto& [flag, worker] : workers)
        if (argc > 1 && qstrcmp(argv[1], flag) == 0) {
            QCoreApplication app(argc, argv);
            return *test::runAsWorker(app, flag, worker);
        }
    QApplication app(argc, argv);
    TstStockCount tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_stock_count.moc"
