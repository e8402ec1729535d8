// The transfer between warehouses on a fresh account set: saved (number, lines), audited (the
// generated issue and receipt written once, linked and posted: stock leaves one warehouse and
// enters the other), unaudited and deleted (the generated documents and the stock go back);
// the save's refusals and the guards; several processes auditing one transfer, one killed in
// the middle of an audit.
#include "common/stock/stock_store.h"
#include "common/stock/stock_transfer.h"
#include "platform/db/connection.h"
#include "tests/common/stock/stock_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace qorv;
using test::openSuite;

namespace {

// Differs from the login date in context(), so a test can tell which of the two dates a generated
// document carries.
const QDate billDate(2026, 3, 5);

// Options and operator shared by the tests and the worker processes. The login date lies in period
// 3 of 2026, which has to be open for an audit to pass.
TransferContext context(int area = 0, int allow = 0)
{
    TransferContext ctx;
    ctx.options.KF_Check = 1;
    ctx.options.KF_Batch = 1;
    ctx.options.KF_Area = area;
    ctx.options.KF_Allow = allow;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    ctx.loginDate = QDate(2026, 3, 9);
    return ctx;
}

// The batch flag follows from the batch text, so a batch-managed line without a batch has to have
// its flag set by hand. The amount agrees with the price: quantity 4 at price 2 gives 8.
TransferLine line(const QString &material, double quantity, const QString &batch = QString())
{
    TransferLine l;
    l.material = material;
    l.quantity = quantity;
    l.batch = batch;
    l.batchManaged = !batch.isEmpty();
    l.price = 2;
    l.amount = 2 * quantity;
    return l;
}

// Warehouses and departments differ on the two sides, so the refusal of identical sides stays out
// of the way unless a test overrides them.
Transfer transfer(const QVector<TransferLine> &lines)
{
    Transfer t;
    t.header.date = billDate;
    t.header.whOut = QStringLiteral("W1");
    t.header.whIn = QStringLiteral("W2");
    t.header.deptOut = QStringLiteral("D1");
    t.header.deptIn = QStringLiteral("D2");
    t.header.remark = QStringLiteral("移库");
    t.lines = lines;
    return t;
}

// "--audit <database> <id>": audits the transfer once and prints its outcome.
int auditor(const QStringList &args)
{
    Connection c = openSuite(args.at(0));
    // The parent process parses this output as one number, so nothing else may be printed to
    // standard output here.
    std::printf("%d\n", int(auditTransfer(c, args.at(1).toLongLong(), context()).status));
    return 0;
}

// "--hold <database> <id>": audits the transfer and stops inside the transaction, after the
// generated documents were written and posted, until it is killed.
int holder(const QStringList &args)
{
    Connection c = openSuite(args.at(0));
    TransferContext ctx = context();
    // The hook runs while the audit's transaction is still open, so killing the process here
    // leaves the generated rows uncommitted.
    ctx.alsoInAudit = [](Connection &) { test::holdUntilKilled(); };
    auditTransfer(c, args.at(1).toLongLong(), ctx);
    // Reached when the audit returns instead of being killed, for example because it was refused
    // before it came to the hook.
    return 3;
}

} // namespace

class TstStockTransfer : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    // Handed to the worker processes on their command line, so that they open the same database as
    // conn_.
    QString db_;
    std::unique_ptr<Connection> conn_;

    QVariant value(const QString &sql, const QVariantList &params = {}) { return conn_->scalar(sql, params); }
    // Adds up all stock rows of the material in the warehouse, whatever their batch. COALESCE
    // turns the NULL sum of no rows into 0, so a warehouse that never held the material compares
    // equal to 0.0.
    double stock(const QString &warehouse, const QString &material)
    {
        return value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = ?",
                     {material, warehouse})
            .toDouble();
    }
    // Counts headers by operation type, which leaves out the receipt that init() writes. Each
    // audited transfer adds two: one issue and one receipt.
    int generated() { return value("SELECT COUNT(*) FROM Gy_InOutMain WHERE OperType IN ('调拨出库', '调拨入库')").toInt(); }
    // Stock brought into W1 by an audited other receipt.
    void receive(const QVector<StockLine> &lines)
    {
        StockDocument d;
        d.header.warehouse = QStringLiteral("W1");
        d.header.date = billDate;
        d.header.operType = QStringLiteral("其它入库");
        d.lines = lines;
        StockContext sc;
        sc.options.KF_Check = 1;
        sc.options.KF_Batch = 1;
        sc.operatorName = QStringLiteral("主管.张三");
        sc.accYear = 2026;
        sc.accPeriod = 3;
        // The save has to come first because it puts the new id into d.header.id, which the audit
        // below reads. A failed QVERIFY leaves this helper only, not the function that called it.
        QVERIFY(saveStockDocument(*conn_, otherReceiptPolicy(), d, sc).ok());
        QVERIFY(auditStockDocument(*conn_, otherReceiptPolicy(), d.header.id, sc).ok());
    }
    StockLine stockLine(const QString &material, double quantity, const QString &batch = QString())
    {
        StockLine l;
        l.material = material;
        l.quantity = quantity;
        l.batch = batch;
        l.batchManaged = !batch.isEmpty();
        return l;
    }
    // Saves a transfer and gives its id, or 0 when the save was refused. Callers don't test for 0;
    // their next audit check is what would fail.
    qint64 saved(const QVector<TransferLine> &lines)
    {
        Transfer t = transfer(lines);
        const TransferOutcome r = saveTransfer(*conn_, t, context());
        return r.ok() ? t.header.id : 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBTRANSFER"), inst_, db_, conn_);
        test::addWarehouse(*conn_, "W1");
        test::addWarehouse(*conn_, "W2");
        for (int i = 1; i <= 3; ++i)
            test::addMaterial(*conn_, QStringLiteral("M%1").arg(i));
        // M3 is the batch-managed material, which is why its stock and its transfer lines carry
        // batch B3.
        conn_->exec("UPDATE Gy_Material SET ispcgl = 1 WHERE MNumber = 'M3'");
        conn_->exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', '仓储部'), ('D2', '印刷车间')");
        test::addPeriods(*conn_, 2026);
    }
    void cleanupTestCase()
    {
        // The connection is closed before the installation that holds its database goes.
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        // Runs before every test function. Lines are deleted before their headers, and whatever
        // the previous test left is gone before new stock is received.
        for (const char *t : {"KF_MoveSub", "KF_MoveMain", "KF_BalanceRelation", "kf_batch", "Kf_NowQuanMove",
                              "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Reopens all periods, since auditRefusals closes one and could stop halfway with it still
        // closed.
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 0");
        // Every test starts with 10 of each material in W1 and none in W2. This also leaves one
        // receipt with three lines in the document tables, which counts over those tables have to
        // allow for.
        receive({stockLine("M1", 10), stockLine("M2", 10), stockLine("M3", 10, "B3")});
    }

    // The whole road: saved (no stock moves), audited (generated issue and receipt exist once,
    // linked to header and lines, audited; stock moves from W1 to W2), unaudited (both gone,
    // stock back), deleted.
    void savedAuditedUnauditedDeleted()
    {
        // M1 stands on two lines so that the posting has to add them up: 4 + 1 = 5 leave W1, while
        // both lines stay separate in the generated documents.
        Transfer t = transfer({line("M1", 4), line("M3", 3, "B3"), line("M1", 1)});
        TransferOutcome r = saveTransfer(*conn_, t, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.message, QStringLiteral("单据保存完毕! 单据号:") + t.header.billNum);
        QVERIFY(t.header.billNum.startsWith(QStringLiteral("DB")));
        QCOMPARE(value("SELECT COUNT(*) FROM KF_MoveSub WHERE MoveMainID = ?", {t.header.id}).toInt(), 3);
        QCOMPARE(generated(), 0);
        QCOMPARE(stock("W1", "M1"), 10.0);

        r = auditTransfer(*conn_, t.header.id, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        // Read back from the database, because t still holds the state from before the audit.
        const auto audited = loadTransfer(*conn_, t.header.id);
        QVERIFY(audited);
        QCOMPARE(audited->header.checker, QStringLiteral("主管.张三"));
        QVERIFY(audited->header.issueId != 0 && audited->header.receiptId != 0);
        QCOMPARE(generated(), 2);
        // The issue is written against the outgoing warehouse and department, the receipt against
        // the incoming ones. Both name the transfer's number in OperbillNum.
        for (const auto &[doc, billCode, whCode, dept] :
             {std::tuple{audited->header.issueId, "1206", "W1", "D1"}, std::tuple{audited->header.receiptId, "1203", "W2", "D2"}}) {
            const RecordSet h = conn_->query("SELECT * FROM Gy_InOutMain WHERE InOutMainID = ?", {doc});
            QCOMPARE(h.first().string("BillCode"), QLatin1String(billCode));
            QCOMPARE(h.first().string("WhCode"), QLatin1String(whCode));
            QCOMPARE(h.first().string("DeptCode"), QLatin1String(dept));
            QCOMPARE(h.first().string("OperbillNum"), t.header.billNum);
            // The generated documents take the login date, not the transfer's own date of 5 March.
            QCOMPARE(h.first().date("BillDate"), QDate(2026, 3, 9));
            QCOMPARE(h.first().string("KFChecker"), QStringLiteral("主管.张三"));
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = ?", {doc}).toInt(), 3);
        }
        // Generated lines carry the same numbers as the transfer lines they come from, so both
        // link columns equal MoveSubID on all three rows.
        QCOMPARE(value("SELECT COUNT(*) FROM KF_MoveSub WHERE MoveMainID = ? AND InOutSubId1 = MoveSubID "
                       "AND InOutSubId2 = MoveSubID",
                       {t.header.id})
                     .toInt(),
                 3);
        QCOMPARE(stock("W1", "M1"), 5.0);
        QCOMPARE(stock("W2", "M1"), 5.0);
        QCOMPARE(stock("W1", "M3"), 7.0);
        QCOMPARE(stock("W2", "M3"), 3.0);
        // The receipt must also record the batch in W2, where B3 was not known before.
        QCOMPARE(value("SELECT COUNT(*) FROM kf_batch WHERE WhCode = 'W2' AND BatchNum = 'B3'").toInt(), 1);

        // Audited, the transfer neither changes nor goes.
        QCOMPARE(transferChangeRefusal(*conn_, t.header.id), QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
        QCOMPARE(deleteTransfer(*conn_, t.header.id).message, QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
        // A copy, because the loaded transfer is const and the save takes one it can write to.
        Transfer changed = *audited;
        QCOMPARE(saveTransfer(*conn_, changed, context()).message, QStringLiteral("该单据已审核或记帐,不能修改或删除!"));

        r = unauditTransfer(*conn_, t.header.id, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(generated(), 0);
        // generated() looks at headers alone, so lines left behind without a header are looked for
        // separately.
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub s WHERE NOT EXISTS "
                       "(SELECT 1 FROM Gy_InOutMain h WHERE h.InOutMainID = s.InOutMainID)")
                     .toInt(),
                 0);
        QCOMPARE(stock("W1", "M1"), 10.0);
        QCOMPARE(stock("W2", "M1"), 0.0);
        QCOMPARE(stock("W1", "M3"), 10.0);
        QCOMPARE(loadTransfer(*conn_, t.header.id)->header.checker, QString());
        QCOMPARE(loadTransfer(*conn_, t.header.id)->header.issueId, 0);

        // Audited again: a new pair.
        QVERIFY(auditTransfer(*conn_, t.header.id, context()).ok());
        // Two and not four: the first pair was really removed by the unaudit.
        QCOMPARE(generated(), 2);
        QVERIFY(unauditTransfer(*conn_, t.header.id, context()).ok());

        QVERIFY(deleteTransfer(*conn_, t.header.id).ok());
        QCOMPARE(value("SELECT COUNT(*) FROM KF_MoveMain").toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM KF_MoveSub").toInt(), 0);
        QCOMPARE(generated(), 0);
    }

    // A saved transfer changed: fewer lines, numbered from 1, the number kept.
    void changedTransferRewritten()
    {
        Transfer t = transfer({line("M1", 1), line("M2", 2), line("M1", 3)});
        QVERIFY(saveTransfer(*conn_, t, context()).ok());
        const QString number = t.header.billNum;
        // The lines for M2 and the second M1 remain and move up to numbers 1 and 2.
        t.lines.removeFirst();
        t.header.remark = QStringLiteral("改");
        QVERIFY(saveTransfer(*conn_, t, context()).ok());
        const auto stored = loadTransfer(*conn_, t.header.id);
        QCOMPARE(stored->header.billNum, number);
        QCOMPARE(stored->header.remark, QStringLiteral("改"));
        QCOMPARE(stored->lines.size(), 2);
        QCOMPARE(stored->lines.at(0).material, QStringLiteral("M2"));
        // A highest number of 2 shows both that numbering restarted and that the old third row is
        // gone. The header count below shows that the second save reused the stored header instead
        // of adding one.
        QCOMPARE(value("SELECT MAX(MoveSubID) FROM KF_MoveSub WHERE MoveMainID = ?", {t.header.id}).toInt(), 2);
        QCOMPARE(value("SELECT COUNT(*) FROM KF_MoveMain").toInt(), 1);
    }

    void saveRefusals_data()
    {
        // whIn and deptIn replace the incoming side; the outgoing side stays W1 and D1. A
        // refusedLine of 0 means the refusal concerns the document as a whole, otherwise it is the
        // line's number counted from 1.
        QTest::addColumn<QString>("whIn");
        QTest::addColumn<QString>("deptIn");
        QTest::addColumn<int>("area");
        QTest::addColumn<QVector<TransferLine>>("lines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("refusedLine");
        const QVector<TransferLine> one{line("M1", 1)};
        QTest::newRow("same sides") << "W1" << "D1" << 0 << one
                                    << "相同部门、相同仓库的调拨单无效,不允许保存!" << 0;
        TransferLine sameArea = line("M1", 1);
        QTest::newRow("same sides and areas") << "W1" << "D1" << 2 << QVector<TransferLine>{sameArea}
                                              << "(第 1 条单据分录)-相同部门、相同仓库、相同货区的调拨单无效,不允许保存!" << 1;
        QTest::newRow("no line") << "W2" << "D2" << 0 << QVector<TransferLine>{} << "单据分录行数不能为零!" << 0;
        // The first line passes with 1 of 10 in stock, so the refusal must name the second, where
        // 11 exceeds the 10 on hand.
        QTest::newRow("more than the stock") << "W2" << "D2" << 0 << QVector<TransferLine>{line("M2", 1), line("M1", 11)}
                                             << "(第 2 条单据分录)-您要出库的数量大于现存量,现存量为:10" << 2;
        TransferLine noBatch = line("M3", 1);
        // Set by hand because line() clears the flag when no batch is given.
        noBatch.batchManaged = true;
        QTest::newRow("batch missing") << "W2" << "D2" << 0 << QVector<TransferLine>{noBatch}
                                       << "(第 1 条单据分录)-此物料是批次管理，批号不能为空!" << 1;
        QTest::newRow("incoming area missing") << "W2" << "D2" << 1 << one << "(第 1 条单据分录)-请先输入转入货区!" << 1;
    }
    void saveRefusals()
    {
        QFETCH(QString, whIn);
        QFETCH(QString, deptIn);
        QFETCH(int, area);
        QFETCH(QVector<TransferLine>, lines);
        QFETCH(QString, message);
        QFETCH(int, refusedLine);
        Transfer t = transfer(lines);
        t.header.whIn = whIn;
        t.header.deptIn = deptIn;
        const TransferOutcome r = saveTransfer(*conn_, t, context(area));
        QCOMPARE(r.message, message);
        QCOMPARE(r.line, refusedLine);
        // A refused save must leave the id at 0, or the caller would take the transfer for a
        // stored one.
        QCOMPARE(t.header.id, 0);
        QCOMPARE(value("SELECT COUNT(*) FROM KF_MoveMain").toInt(), 0);
    }

    // The audit refused leaves the transfer unaudited and no generated document: a login date
    // outside an open warehouse period; stock taken by another issue since the save.
    void auditRefusals()
    {
        // Saving reserves no stock, so two transfers of 6 can both be saved against the 10 on
        // hand. The audit is where they collide.
        const qint64 id = saved({line("M1", 6)});
        // Closes the period that holds the login date of 9 March; the update below opens it again
        // for the rest of the test.
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 1 WHERE KjYear = 2026 AND Period = 3");
        QCOMPARE(auditTransfer(*conn_, id, context()).message, QStringLiteral("系统登陆日期应在当前会计期间内!"));
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 0");
        const qint64 other = saved({line("M1", 6)});
        QVERIFY(auditTransfer(*conn_, other, context()).ok());
        const TransferOutcome r = auditTransfer(*conn_, id, context());
        // The other transfer took 6 of the 10, leaving 4, which is less than the 6 needed here.
        // Unlike the save's message this one has no line prefix; the number comes in r.line.
        QCOMPARE(r.message, QStringLiteral("您要出库的数量大于现存量,现存量为:4"));
        QCOMPARE(r.line, 1);
        QCOMPARE(loadTransfer(*conn_, id)->header.checker, QString());
        // Both documents belong to the other transfer; the refused audit added none.
        QCOMPARE(generated(), 2);
        QCOMPARE(stock("W1", "M1"), 4.0);
    }

    // The unaudit refused when the goods received were issued on from the incoming warehouse;
    // a posted transfer is neither unaudited nor changed.
    void unauditRefusals()
    {
        const qint64 id = saved({line("M1", 5)});
        QVERIFY(auditTransfer(*conn_, id, context()).ok());
        // Sends the same 5 back from W2 to W1, so W2 holds 0. Undoing the first transfer would
        // take its 5 out of W2 again and leave -5.
        Transfer onward = transfer({line("M1", 5)});
        onward.header.whOut = QStringLiteral("W2");
        onward.header.whIn = QStringLiteral("W1");
        QVERIFY(saveTransfer(*conn_, onward, context()).ok());
        QVERIFY(auditTransfer(*conn_, onward.header.id, context()).ok());
        const TransferOutcome r = unauditTransfer(*conn_, id, context());
        QCOMPARE(r.message, QStringLiteral("物料M1已经出库,弃审后现存量将小于零(现存量为:0),不能弃审!"));
        // Two audited transfers with a pair each; the refused unaudit removed neither of the first
        // one's documents.
        QCOMPARE(generated(), 4);
        QVERIFY(!loadTransfer(*conn_, id)->header.checker.isEmpty());
        QCOMPARE(stock("W2", "M1"), 0.0);

        // Marks the transfer as posted directly in the table. W2 is still short of stock, so
        // getting the posting message shows that this check comes before the stock check.
        conn_->exec("UPDATE KF_MoveMain SET ChalkitupMan = '会计.李四' WHERE MoveMainID = ?", {id});
        QCOMPARE(unauditTransfer(*conn_, id, context()).message, QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
        QCOMPARE(transferChangeRefusal(*conn_, id), QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
    }

    // Two workstations audit one transfer at once: its documents are written and posted once.
    void oneTransferAuditedTwice()
    {
        const qint64 id = saved({line("M1", 4), line("M3", 2, "B3")});
        QList<QByteArray> outputs;
        QVERIFY(test::runWorkers({{"--audit", db_, QString::number(id)}, {"--audit", db_, QString::number(id)}}, 120000,
                                 outputs));
        // Either process may win, so the two outcomes are sorted before comparing. The expected
        // list relies on Done having the lower numeric value.
        QList<int> outcomes{outputs.at(0).trimmed().toInt(), outputs.at(1).trimmed().toInt()};
        std::sort(outcomes.begin(), outcomes.end());
        QCOMPARE(outcomes, (QList<int>{int(TransferStatus::Done), int(TransferStatus::AlreadyAudited)}));
        QCOMPARE(generated(), 2);
        // Two transfer lines in each of two documents make 4. The join on the operation type keeps
        // out the three lines of the receipt from init().
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
                       "WHERE h.OperType IN ('调拨出库', '调拨入库')")
                     .toInt(),
                 4);
        // A single posting takes 4 from 10 and leaves 6; a second one would have left 2 in W1 and
        // put 8 in W2.
        QCOMPARE(stock("W1", "M1"), 6.0);
        QCOMPARE(stock("W2", "M1"), 4.0);
    }

    // A workstation killed inside a transfer's audit leaves no generated document, the transfer
    // unaudited and stock as it was; the transfer can then be audited.
    void killedInTheMiddleOfAnAudit()
    {
        const qint64 id = saved({line("M1", 4)});
        // The worker must have reached the hook inside the audit when it is killed; a kill before
        // that would prove nothing about half-written documents.
        QVERIFY(test::killWhenHolding({"--hold", db_, QString::number(id)}));
        QCOMPARE(generated(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub").toInt(), 3);   // the receipt that brought the stock
        QCOMPARE(loadTransfer(*conn_, id)->header.checker, QString());
        QCOMPARE(stock("W1", "M1"), 10.0);
        QCOMPARE(stock("W2", "M1"), 0.0);
        // Auditing again shows that the killed process left neither a lock nor a half-finished
        // state that blocks the transfer.
        QVERIFY(auditTransfer(*conn_, id, context()).ok());
        QCOMPARE(stock("W2", "M1"), 4.0);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The tests start this same program as their workers, so the worker switches are handled
    // before the test object exists. Otherwise a worker would run the whole suite instead of its
    // one audit.
    if (const auto code = test::runAsWorker(app, "--audit", auditor))
        return *code;
    if (const auto code = test::runAsWorker(app, "--hold", holder))
        return *code;
    TstStockTransfer tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_stock_transfer.moc"
