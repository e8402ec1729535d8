// Receipt and return notices on a fresh account set: the road from a purchase order through a
// receipt notice to a purchase receipt and back (the order lines' noticed and arrived
// quantities, the quantities on order, the notice's saved and received quantities), each
// unaudit refused while a later document depends; a return notice from a receipt notice
// through a red receipt; the guards of delete and unaudit; several workstations at once and a
// workstation killed in the middle of an audit.
#include "common/documents/stock/purchase_receipt.h"
#include "libs/purchasing/notices/notice_store.h"
#include "libs/purchasing/orders/purchase_order.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/stored_lines.h"
#include "tests/support/worker_main.h"
#include "common/documents/docstate/document_state.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <memory>

using namespace qorv;
using namespace qorv::buyvale;
using test::openSuite;

namespace {

const QString kOperator = QStringLiteral("采购.王五");
const QDate kDate(2026, 5, 20);

StockContext receiptCtx()
{
    StockContext c;
    c.operatorName = QStringLiteral("仓管.张三");
    c.accYear = 2026;
    c.accPeriod = 5;
    c.options.KF_Check = 1;
    return c;
}

const NoticeKind& kindOf(const QString& name)
{
    return name == QLatin1String("return") ? returnNoticeKind() : receiptNoticeKind();
}

// A purchase order of (material, quantity), saved and audited; its id.
qint64 auditedOrder(Connection& c, const QVector<QPair<QString, double>>& lines)
{
    OwnDocument d;
    d.header = {{QStringLiteral("OrderFormDate"), kDate},
                {QStringLiteral("SupplierCode"), QStringLiteral("S1")},
                {QStringLiteral("Maker"), kOperator}};
    for (const auto& [m, q] : lines)
        d.lines.append(
            {{QStringLiteral("MNumber"), m}, {QStringLiteral("Quantity"), q}, {QStringLiteral("PriceYb"), 2.0}});
    if (saveOwnDocument(c, orderTables(), d).kind != OwnSaveResult::Done
        || !auditPurchaseOrder(c, d.id, kOperator).ok())
        return 0;
    return d.id;
}

// A notice typed by hand: (material, quantity) at price 2.
Notice typed(const QVector<QPair<QString, double>>& lines)
{
    Notice n;
    n.date = kDate;
    n.supplierCode = QStringLiteral("S1");
    n.whCode = QStringLiteral("W1");
    for (const auto& [m, q] : lines) {
        NoticeLine l;
        l.material = m;
        l.quantity = q;
        l.price = 2;
        l.amount = 2 * q;
        n.lines.append(l);
    }
    return n;
}

// "--order-notice <database> <order> <quantity> <go>": saves a notice of `quantity` of M1 from
// the order once the go file exists; prints "done" or the refusal.
int orderNoticeWorker(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    Notice n = noticeFromOrder(c, args.at(1).toLongLong());
    n.date = kDate;
    n.whCode = QStringLiteral("W1");
    n.lines.resize(1);
    n.lines[0].quantity = args.at(2).toDouble();
    test::waitForGo(args.at(3));
    const NoticeOutcome r = saveNotice(c, receiptNoticeKind(), n, kOperator, 2026);
    std::printf("%s\n", r.ok() ? "done" : r.message.toUtf8().constData());
    return 0;
}

// "--return-notice <database> <notice> <quantity> <go>": saves a return notice of `quantity` of
// the receipt notice's first line once the go file exists; prints "done" or the refusal.
int returnNoticeWorker(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    Notice n = returnFromNotice(c, args.at(1).toLongLong());
    n.date = kDate;
    n.lines.resize(1);
    n.lines[0].quantity = args.at(2).toDouble();
    test::waitForGo(args.at(3));
    const NoticeOutcome r = saveNotice(c, returnNoticeKind(), n, kOperator, 2026);
    std::printf("%s\n", r.ok() ? "done" : r.message.toUtf8().constData());
    return 0;
}

// "--audit <database> <kind> <id> <go>": audits the notice once the go file exists.
int auditWorker(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(3));
    const StateResult r = auditNotice(c, kindOf(args.at(1)), args.at(2).toLongLong(), kOperator);
    std::printf("%s\n", r.ok() ? "done" : r.message.toUtf8().constData());
    return 0;
}

// "--receive <database> <notice> <go>": saves a purchase receipt of all the notice lacks once
// the go file exists; "--unaudit <database> <notice> <go>": unaudits the receipt notice then.
// Each prints "done" or the refusal.
int receiveWorker(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    StockDocument doc = receiptFromNotice(c, args.at(1).toLongLong(), false, receiptCtx(), kDate);
    test::waitForGo(args.at(2));
    const StockOutcome r = saveStockDocument(c, purchaseReceiptPolicy(), doc, receiptCtx());
    std::printf("%s\n", r.ok() ? "done" : r.message.toUtf8().constData());
    return 0;
}

int unauditWorker(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(2));
    const StateResult r = unauditNotice(c, receiptNoticeKind(), args.at(1).toLongLong());
    std::printf("%s\n", r.ok() ? "done" : r.message.toUtf8().constData());
    return 0;
}

// "--amend <database> <notice> <go>": amends the notice's remark and its lines' price as the
// list's handling does, once the go file exists; prints "done" or the refusal.
int amendWorker(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    std::optional<Notice> n = loadNotice(c, receiptNoticeKind(), args.at(1).toLongLong());
    if (!n)
        return 2;
    n->remark = QStringLiteral("amended");
    for (NoticeLine& l : n->lines) {
        l.price = 3;
        l.amount = 3 * l.quantity;
    }
    test::waitForGo(args.at(2));
    const NoticeOutcome r = saveNotice(c, receiptNoticeKind(), *n, kOperator, 2026, true);
    std::printf("%s\n", r.ok() ? "done" : r.message.toUtf8().constData());
    return 0;
}

// "--hold-audit <database> <id>": audits the receipt notice inside a transaction and stops
// before its commit, until it is killed.
int holdAudit(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    Transaction tx(c);
    auditNotice(c, receiptNoticeKind(), args.at(1).toLongLong(), kOperator);
    test::holdUntilKilled();
    return 3;
}

}   // namespace

class TstNoticeStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }

    // The rounds of a race test.
    static void threeRounds()
    {
        QTest::addColumn<int>("round");
        for (int i = 1; i <= 3; ++i)
            QTest::newRow(qPrintable(QStringLiteral("round %1").arg(i))) << i;
    }
    // A purchase receipt of notice `notice` saved by one worker while `worker` acts on the
    // notice in another; false (the test failed) when the workers did not run.
    bool raceWithAReceipt(qint64 notice, const char* worker, QStringList& outcomes)
    {
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        return test::raceWorkers({{"--receive", db_, QString::number(notice), go},
                                  {QString::fromLatin1(worker), db_, QString::number(notice), go}},
                                 go, outcomes);
    }
    double onOrder(const char* material)
    {
        return value("SELECT speakquan FROM Gy_Material WHERE MNumber = ?", {QLatin1String(material)}).toDouble();
    }
    double orderLine(qint64 order, const char* material, const char* column)
    {
        return value(QStringLiteral("SELECT %1 FROM Cg_OrderFormSub WHERE OrderFormMainID = ? AND MNumber = ?")
                         .arg(QLatin1String(column)),
                     {order, QLatin1String(material)})
            .toDouble();
    }
    // Every column of a notice's lines: what a return must leave as it was on its receipt notice.
    QStringList lineRows(qint64 notice)
    {
        return test::storedRows(
            *conn_, QStringLiteral("SELECT * FROM Cg_PurReciptSub WHERE PurReciptMainID = ? ORDER BY PurReciptSubID"),
            notice);
    }
    double noticeLine(qint64 notice, const char* material, const char* column)
    {
        return value(QStringLiteral("SELECT %1 FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND Mnumber = ?")
                         .arg(QLatin1String(column)),
                     {notice, QLatin1String(material)})
            .toDouble();
    }
    QString checker(qint64 notice)
    {
        return value("SELECT Checker FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {notice}).toString();
    }
    qint64 saved(const NoticeKind& kind, Notice n)
    {
        const NoticeOutcome r = saveNotice(*conn_, kind, n, kOperator, 2026);
        if (!r.ok())
            qWarning("save refused: %s", qPrintable(r.message));
        return r.ok() ? n.id : 0;
    }
    // A purchase receipt of all that notice `id` still lacks, saved (and audited).
    qint64 receipt(qint64 notice, bool red, bool audit)
    {
        StockDocument doc = receiptFromNotice(*conn_, notice, red, receiptCtx(), kDate);
        for (StockLine& l : doc.lines)
            l.amount = l.quantity * l.price;
        const StockOutcome r = saveStockDocument(*conn_, purchaseReceiptPolicy(), doc, receiptCtx());
        if (!r.ok()) {
            qWarning("receipt refused: %s", qPrintable(r.message));
            return 0;
        }
        if (audit && !auditStockDocument(*conn_, purchaseReceiptPolicy(), doc.header.id, receiptCtx()).ok())
            return 0;
        return doc.header.id;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBNOTICE"), inst_, db_, conn_);
        test::addWarehouse(*conn_, "W1");
        test::addPeriods(*conn_, 2026);
        conn_->exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', '供应商一')");
        conn_->exec("INSERT INTO Gy_Czygl (czybm) VALUES ('001')");
        conn_->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W1')");
        // M1 bought by the pair (one purchase unit is two stock units), M2 one to one.
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, ispurchase, purinvcon1, purinvcon2, speakquan) "
                    "VALUES ('M1', '铜版纸', 1, 2, 1, 0)");
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, ispurchase, purinvcon1, purinvcon2, speakquan) "
                    "VALUES ('M2', '胶版纸', 1, 1, 1, 0)");
        // M3 kept by batch.
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName, ispurchase, purinvcon1, purinvcon2, speakquan, ispcgl) "
                    "VALUES ('M3', '卡纸', 1, 1, 1, 0, 1)");
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        for (const char* t : {"kf_batch", "Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain",
                              "Cg_PurReciptSub", "Cg_PurReciptMain", "Cg_OrderFormSub", "Cg_OrderFormMain"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn_->exec("UPDATE Gy_Material SET speakquan = 0, purinvcon1 = CASE WHEN MNumber = 'M1' THEN 2 ELSE 1 END, "
                    "purinvcon2 = 1");
    }

    // Order -> receipt notice -> purchase receipt and back, step by step: what each step
    // answers and where the quantities stand after it (M1: the order line's noticed and
    // arrived quantity, the quantity on order in stock units, the notice line's saved and
    // received quantity).
    void orderNoticeReceiptRoad()
    {
        const qint64 order = auditedOrder(*conn_, {{"M1", 10}, {"M2", 4}});
        QVERIFY(order);
        QCOMPARE(onOrder("M1"), 20.0);
        Notice n = noticeFromOrder(*conn_, order);
        QCOMPARE(n.lines.size(), 2);
        QCOMPARE(n.lines[0].quantity, 10.0);
        QCOMPARE(n.supplierCode, QStringLiteral("S1"));
        n.date = kDate;
        n.whCode = QStringLiteral("W1");
        n.lines[0].quantity = 6;
        const qint64 notice = saved(receiptNoticeKind(), n);
        QVERIFY(notice);
        qint64 second = 0, stock = 0;
        const QString used = QStringLiteral("此收料通知单已被库存系统使用,不能弃审!");
        const struct Step
        {
            const char* what;
            std::function<QString()> run;   // empty: done
            QString answer;
            double noticed, arrived, m1OnOrder, saveQuan, received;
        } steps[] = {
            {"another notice beyond the order",
             [&] {
                 Notice o = noticeFromOrder(*conn_, order);
                 o.date = kDate;
                 o.lines.resize(1);
                 o.lines[0].quantity = 5;   // 4 are open
                 return saveNotice(*conn_, receiptNoticeKind(), o, kOperator, 2026).message;
             },
             QStringLiteral("(第 1 条单据分录)-") + overOrderText, 6, 0, 20, 0, 0},
            {"another notice of the rest",
             [&] {
                 Notice o = noticeFromOrder(*conn_, order);
                 o.date = kDate;
                 o.lines.resize(1);
                 if (o.lines[0].quantity != 4.0)
                     return QStringLiteral("open %1").arg(o.lines[0].quantity);
                 second = saved(receiptNoticeKind(), o);
                 return second ? QString() : QStringLiteral("refused");
             },
             {},
             10,
             0,
             20,
             0,
             0},
            {"the other notice deleted",
             [&] { return deleteNotice(*conn_, receiptNoticeKind(), second).message; },
             {},
             6,
             0,
             20,
             0,
             0},
            // Refused: the notice is not audited yet.
            {"a receipt before the audit",
             [&] { return receipt(notice, false, false) ? QStringLiteral("saved") : QString(); },
             {},
             6,
             0,
             20,
             0,
             0},
            {"audit",
             [&] { return auditNotice(*conn_, receiptNoticeKind(), notice, kOperator).message; },
             {},
             6,
             6,
             8,
             0,
             0},
            {"audit again", [&] { return auditNotice(*conn_, receiptNoticeKind(), notice, kOperator).message; },
             alreadyAuditedText, 6, 6, 8, 0, 0},
            {"delete audited", [&] { return deleteNotice(*conn_, receiptNoticeKind(), notice).message; },
             QStringLiteral("该单据已审核确认,不能删除!"), 6, 6, 8, 0, 0},
            {"receipt saved",
             [&] {
                 stock = receipt(notice, false, false);
                 return stock ? QString() : QStringLiteral("refused");
             },
             {},
             6,
             6,
             8,
             6,
             0},
            {"unaudit while saved into a receipt",
             [&] { return unauditNotice(*conn_, receiptNoticeKind(), notice).message; }, used, 6, 6, 8, 6, 0},
            {"receipt audited",
             [&] { return auditStockDocument(*conn_, purchaseReceiptPolicy(), stock, receiptCtx()).message; },
             {},
             6,
             6,
             8,
             6,
             6},
            {"unaudit while received", [&] { return unauditNotice(*conn_, receiptNoticeKind(), notice).message; }, used,
             6, 6, 8, 6, 6},
            {"receipt unaudited and deleted",
             [&] {
                 unauditStockDocument(*conn_, purchaseReceiptPolicy(), stock, receiptCtx());
                 return deleteStockDocument(*conn_, purchaseReceiptPolicy(), stock).message;
             },
             {},
             6,
             6,
             8,
             0,
             0},
            {"unaudit", [&] { return unauditNotice(*conn_, receiptNoticeKind(), notice).message; }, {}, 6, 0, 20, 0, 0},
            {"unaudit again", [&] { return unauditNotice(*conn_, receiptNoticeKind(), notice).message; },
             noLongerAuditedText, 6, 0, 20, 0, 0},
            {"deleted", [&] { return deleteNotice(*conn_, receiptNoticeKind(), notice).message; }, {}, 0, 0, 20, 0, 0},
        };
        for (const Step& s : steps) {
            const QString answer = s.run();
            QVERIFY2(answer == s.answer, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(s.what), answer)));
            QVERIFY2(orderLine(order, "M1", "AddupNoticeQuan") == s.noticed, s.what);
            QVERIFY2(orderLine(order, "M1", "AddupArriveQuan") == s.arrived, s.what);
            QVERIFY2(onOrder("M1") == s.m1OnOrder, s.what);
            QVERIFY2(noticeLine(notice, "M1", "SaveQuan") == s.saveQuan, s.what);
            QVERIFY2(noticeLine(notice, "M1", "FactReceiptQuan") == s.received, s.what);
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), 0);
    }

    // A return notice from an audited receipt notice: stored negative, filled with the receipt
    // notice line's quantity, audited, then a red receipt from it; each unaudit refused while
    // the later document stands. Nothing goes back to the receipt notice: a second return is
    // offered the whole quantity again and saved beyond what the first left, and no save or
    // delete of a return changes the receipt notice's lines.
    void returnNoticeRoad()
    {
        const qint64 notice = saved(receiptNoticeKind(), typed({{"M2", 10}}));
        QVERIFY(auditNotice(*conn_, receiptNoticeKind(), notice, kOperator).ok());
        QVERIFY(receipt(notice, false, true));   // 10 in stock
        const QStringList receiptLines = lineRows(notice);
        Notice r = returnFromNotice(*conn_, notice);
        QCOMPARE(r.lines.size(), 1);
        QCOMPARE(r.lines[0].quantity, 10.0);
        QCOMPARE(r.returnSourceId, QString::number(notice));
        r.date = kDate;
        r.lines[0].quantity = 3;
        r.lines[0].amount = 6;
        const qint64 ret = saved(returnNoticeKind(), r);
        QVERIFY(ret);
        QCOMPARE(noticeLine(ret, "M2", "Quantity"), -3.0);
        QCOMPARE(noticeLine(ret, "M2", "PurReciptMoney"), -6.0);
        QCOMPARE(noticeLine(ret, "M2", "RegularQuan"), -3.0);
        QCOMPARE(lineRows(notice), receiptLines);
        QCOMPARE(loadNotice(*conn_, returnNoticeKind(), ret)->lines[0].quantity, 3.0);

        Notice more = returnFromNotice(*conn_, notice);
        QCOMPARE(more.lines[0].quantity, 10.0);
        more.date = kDate;
        more.lines[0].quantity = 8;
        const qint64 second = saved(returnNoticeKind(), more);
        QVERIFY(second);
        QCOMPARE(lineRows(notice), receiptLines);
        QVERIFY(deleteNotice(*conn_, returnNoticeKind(), second).ok());
        QCOMPARE(lineRows(notice), receiptLines);
        // Received into stock first: that refusal comes before the return's.
        QCOMPARE(unauditNotice(*conn_, receiptNoticeKind(), notice).message,
                 QStringLiteral("此收料通知单已被库存系统使用,不能弃审!"));

        QVERIFY(auditNotice(*conn_, returnNoticeKind(), ret, kOperator).ok());
        QCOMPARE(onOrder("M2"), 0.0);   // names no order
        const qint64 red = receipt(ret, true, true);
        QVERIFY(red);
        QCOMPARE(noticeLine(ret, "M2", "FactReceiptQuan"), -3.0);
        QCOMPARE(unauditNotice(*conn_, returnNoticeKind(), ret).message,
                 QStringLiteral("此退货通知单已被库存系统使用，不能弃审!"));
        QVERIFY(unauditStockDocument(*conn_, purchaseReceiptPolicy(), red, receiptCtx()).ok());
        QVERIFY(deleteStockDocument(*conn_, purchaseReceiptPolicy(), red).ok());
        QVERIFY(unauditNotice(*conn_, returnNoticeKind(), ret).ok());
        QCOMPARE(noticeLine(ret, "M2", "FactReceiptQuan"), 0.0);
        // The receipt notice's own receipt gone, the return is what keeps it audited.
        conn_->exec("UPDATE Cg_PurReciptSub SET SaveQuan = 0, FactReceiptQuan = 0 WHERE PurReciptMainID = ?", {notice});
        conn_->exec("UPDATE Gy_InOutMain SET ReceiptID = NULL");
        QCOMPARE(unauditNotice(*conn_, receiptNoticeKind(), notice).message,
                 QStringLiteral("此收料通知单已被退货通知单调用,不能弃审!"));
        const QStringList unreceived = lineRows(notice);
        QVERIFY(deleteNotice(*conn_, returnNoticeKind(), ret).ok());
        QCOMPARE(lineRows(notice), unreceived);
    }

    // A return notice naming an order gives its quantities back to the quantity on order on
    // audit and takes them off again on unaudit.
    void returnNoticeMovesQuantityOnOrder()
    {
        Notice r = typed({{"M1", 12}});
        r.orderId = QStringLiteral("99");
        r.orderNum = QStringLiteral("CD1");
        const qint64 ret = saved(returnNoticeKind(), r);
        QVERIFY(auditNotice(*conn_, returnNoticeKind(), ret, kOperator).ok());
        QCOMPARE(onOrder("M1"), 24.0);
        QVERIFY(unauditNotice(*conn_, returnNoticeKind(), ret).ok());
        QCOMPARE(onOrder("M1"), 0.0);
    }

    // The guards of delete and unaudit, each with its own message, nothing changed.
    void guards_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<bool>("auditFirst");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("weighed delete") << "UPDATE Cg_PurReciptSub SET PonderationOver = '1'" << false << "delete"
                                        << "该单据由计量系统生成,不能删除!";
        QTest::newRow("posted delete") << "UPDATE Cg_PurReciptMain SET ChalkitupMan = 'x'" << false << "delete"
                                       << "该单据已记帐,不能删除!";
        QTest::newRow("weighed unaudit") << "UPDATE Cg_PurReciptSub SET PonderationOver = '1'" << true << "unaudit"
                                         << "此收料通知单已经被过磅,不能弃审!";
        QTest::newRow("inspected unaudit") << "UPDATE Cg_PurReciptSub SET CheckFlag = '1'" << true << "unaudit"
                                           << "此收料通知单已经被检验,不能弃审!";
        QTest::newRow("device inspection unaudit")
            << "UPDATE Cg_PurReciptMain SET CheckFinishFlag = 1" << true << "unaudit"
            << "此收料通知单已被设备检验调用,不能弃审!";
        QTest::newRow("null marks do not count")
            << "UPDATE Cg_PurReciptSub SET PonderationOver = NULL, CheckFlag = NULL" << true << "unaudit"
            << "";
    }
    void guards()
    {
        QFETCH(QString, spoil);
        QFETCH(bool, auditFirst);
        QFETCH(QString, action);
        QFETCH(QString, message);
        const qint64 notice = saved(receiptNoticeKind(), typed({{"M2", 5}}));
        if (auditFirst)
            QVERIFY(auditNotice(*conn_, receiptNoticeKind(), notice, kOperator).ok());
        conn_->exec(spoil);
        const QString got = action == QLatin1String("delete")
            ? deleteNotice(*conn_, receiptNoticeKind(), notice).message
            : unauditNotice(*conn_, receiptNoticeKind(), notice).message;
        QCOMPARE(got, message);
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_PurReciptMain").toInt(), 1);
        QCOMPARE(checker(notice).isEmpty(), !auditFirst || message.isEmpty());
    }

    // A notice saved again keeps on its lines what weighing and inspection wrote into them
    // (a line of the same number and material); its quantities are the new ones.
    void changeKeepsWhatOthersWrote()
    {
        Notice n = typed({{"M1", 5}, {"M2", 3}});
        const qint64 id = saved(receiptNoticeKind(), n);
        conn_->exec("UPDATE Cg_PurReciptSub SET PonderationOver = '1', HshNetW = 4.8, CheckFlag = '1' "
                    "WHERE PurReciptMainID = ? AND Mnumber = 'M1'",
                    {id});
        n.id = id;
        n.lines[0].quantity = 6;
        QVERIFY(saveNotice(*conn_, receiptNoticeKind(), n, kOperator, 2026).ok());
        QCOMPARE(noticeLine(id, "M1", "Quantity"), 6.0);
        QCOMPARE(noticeLine(id, "M1", "HshNetW"), 4.8);
        QCOMPARE(value("SELECT PonderationOver FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND Mnumber = 'M1'", {id})
                     .toString(),
                 QStringLiteral("1"));
        QCOMPARE(value("SELECT CheckFlag FROM Cg_PurReciptSub WHERE PurReciptMainID = ? AND Mnumber = 'M2'", {id})
                     .toString(),
                 QStringLiteral("0"));
        QCOMPARE(deleteNotice(*conn_, receiptNoticeKind(), id).message,
                 QStringLiteral("该单据由计量系统生成,不能删除!"));
    }

    // A line whose material cannot be converted (second factor 0) fails the audit as a whole.
    void auditFailsOnZeroFactor()
    {
        const qint64 order = auditedOrder(*conn_, {{"M1", 10}});
        Notice n = noticeFromOrder(*conn_, order);
        n.date = kDate;
        const qint64 notice = saved(receiptNoticeKind(), n);
        conn_->exec("UPDATE Gy_Material SET purinvcon2 = 0 WHERE MNumber = 'M1'");
        const StateResult r = auditNotice(*conn_, receiptNoticeKind(), notice, kOperator);
        QCOMPARE(r.kind, StateResult::Failed);
        QCOMPARE(r.message, auditFailedText);
        QCOMPARE(checker(notice), QString());
        QCOMPARE(orderLine(order, "M1", "AddupArriveQuan"), 0.0);
    }

    // The period checks and the line checks of a save, each with its message; the period
    // checks name the notice's date by its kind.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("closed");      // the date's purchasing period closed
        QTest::addColumn<QString>("second");   // the second line's material
        QTest::addColumn<QString>("message");
        QTest::newRow("year before") << "receipt" << QDate(2025, 5, 1) << false << "M2"
                                     << "收料日期中的年份不能小于当前会计年!";
        QTest::newRow("return, year before") << "return" << QDate(2025, 5, 1) << false << "M2"
                                             << "退货日期中的年份不能小于当前会计年!";
        QTest::newRow("no period") << "receipt" << QDate(2027, 5, 1) << false << "M2"
                                   << "收料日期不在会计年月内!";
        QTest::newRow("return, no period") << "return" << QDate(2027, 5, 1) << false << "M2"
                                           << "退货日期不在会计年月内!";
        QTest::newRow("closed") << "receipt" << kDate << true << "M2"
                                << "收料日期所在的会计期间已经结帐!";
        QTest::newRow("return, closed") << "return" << kDate << true << "M2"
                                        << "退货日期所在的会计期间已经结帐!";
        QTest::newRow("unknown material") << "receipt" << kDate << false << "M9"
                                          << "(第 2 条单据分录)-此物料编码不存在!";
        QTest::newRow("duplicate") << "receipt" << kDate << false << "M1"
                                   << "(第 1 条单据分录)-物料编码与第2行分录物料编码重复!";
        QTest::newRow("return, batch-managed without batch") << "return" << kDate << false << "M3"
                                                             << "(第 2 条单据分录)-物料设置为批次管理，批号不能为空!";
    }
    void saveChecks()
    {
        QFETCH(QString, kind);
        QFETCH(QDate, date);
        QFETCH(bool, closed);
        QFETCH(QString, second);
        QFETCH(QString, message);
        const QString closing = QStringLiteral("UPDATE Gy_kjrlb SET CgJzbz = ? WHERE Qsrq <= ? AND Zzrq >= ?");
        if (closed)
            conn_->exec(closing, {1, date, date});
        Notice n = typed({{"M1", 1}, {second, 2}});
        n.date = date;
        const QString said = saveNotice(*conn_, kindOf(kind), n, kOperator, 2026).message;
        if (closed)
            conn_->exec(closing, {0, date, date});
        QCOMPARE(said, message);
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_PurReciptMain").toInt(), 0);
    }

    // Two workstations save a notice of the order line's whole open quantity at once: one is
    // saved, the other refused; the line is never noticed beyond its quantity.
    // An order closed after a notice was saved from it stops a new notice, not a change of the
    // stored one: its quantities are given back and taken anew from the audited order.
    void closedOrderKeepsItsNoticesChangeable()
    {
        const qint64 order = auditedOrder(*conn_, {{"M1", 10}});
        Notice n = typed({{"M1", 4}});
        n.orderId = QString::number(order);
        QVERIFY(saveNotice(*conn_, receiptNoticeKind(), n, kOperator, 2026).ok());
        conn_->exec("UPDATE Cg_OrderFormMain SET CloseMan = ? WHERE OrderFormMainID = ?", {kOperator, order});
        n.lines[0].quantity = 6;
        const NoticeOutcome changed = saveNotice(*conn_, receiptNoticeKind(), n, kOperator, 2026);
        QVERIFY2(changed.ok(), qPrintable(changed.message));
        QCOMPARE(orderLine(order, "M1", "AddupNoticeQuan"), 6.0);
        Notice another = typed({{"M1", 1}});
        another.orderId = QString::number(order);
        QCOMPARE(saveNotice(*conn_, receiptNoticeKind(), another, kOperator, 2026).message,
                 QStringLiteral("该订单尚未审核或已完成,不能收料!"));
        conn_->exec("UPDATE Cg_OrderFormMain SET CloseMan = '' WHERE OrderFormMainID = ?", {order});
        QVERIFY(deleteNotice(*conn_, receiptNoticeKind(), n.id).ok());
    }

    // A stored notice saved over itself with another source gives back what its lines took to
    // the source it named before and takes from the one it names now: a receipt notice's
    // orders. A return notice's receipt notices keep their lines as they were through it all.
    void sourceChangedInAChange_data()
    {
        QTest::addColumn<bool>("returned");
        QTest::newRow("receipt notice, another order") << false;
        QTest::newRow("return notice, another receipt notice") << true;
    }
    void sourceChangedInAChange()
    {
        QFETCH(bool, returned);
        qint64 sources[2] = {};
        QStringList before[2];
        for (int i = 0; i < 2; ++i) {
            if (returned) {
                sources[i] = saved(receiptNoticeKind(), typed({{"M2", 10}}));
                QVERIFY(auditNotice(*conn_, receiptNoticeKind(), sources[i], kOperator).ok());
                before[i] = lineRows(sources[i]);
            } else {
                sources[i] = auditedOrder(*conn_, {{"M2", 10}});
            }
            QVERIFY(sources[i]);
        }
        // What the source notes as taken: an order's lines, or how the receipt notice's lines
        // differ from what they were (0: not at all).
        const auto taken = [&](int i) {
            return returned ? (lineRows(sources[i]) == before[i] ? 0.0 : -1.0)
                            : orderLine(sources[i], "M2", "AddupNoticeQuan");
        };
        const NoticeKind& kind = returned ? returnNoticeKind() : receiptNoticeKind();
        Notice n = typed({{"M2", 4}});
        (returned ? n.returnSourceId : n.orderId) = QString::number(sources[0]);
        QVERIFY(saveNotice(*conn_, kind, n, kOperator, 2026).ok());
        QCOMPARE(taken(0), returned ? 0.0 : 4.0);
        (returned ? n.returnSourceId : n.orderId) = QString::number(sources[1]);
        n.lines[0].quantity = 3;
        const NoticeOutcome r = saveNotice(*conn_, kind, n, kOperator, 2026);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(taken(0), 0.0);
        QCOMPARE(taken(1), returned ? 0.0 : 3.0);
        QVERIFY(deleteNotice(*conn_, kind, n.id).ok());
        QCOMPARE(taken(1), 0.0);
    }

    void twoNoticesForTheLastQuantity()
    {
        const qint64 order = auditedOrder(*conn_, {{"M1", 10}});
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QList<QStringList> workers;
        for (int i = 0; i < 2; ++i)
            workers << QStringList {"--order-notice", db_, QString::number(order), "10", go};
        QStringList outcomes;
        if (!test::raceWorkers(workers, go, outcomes))
            return;
        outcomes.sort();
        QStringList expected {QStringLiteral("(第 1 条单据分录)-") + overOrderText, QStringLiteral("done")};
        expected.sort();
        QCOMPARE(outcomes, expected);
        QCOMPARE(orderLine(order, "M1", "AddupNoticeQuan"), 10.0);
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_PurReciptMain").toInt(), 1);
    }

    // Two workstations save a return notice of the receipt notice line's whole quantity at
    // once: both are saved (a return takes nothing from the receipt notice), and the receipt
    // notice's lines stay as they were.
    void twoReturnsOfTheWholeQuantity()
    {
        const qint64 notice = saved(receiptNoticeKind(), typed({{"M2", 10}}));
        QVERIFY(auditNotice(*conn_, receiptNoticeKind(), notice, kOperator).ok());
        const QStringList receiptLines = lineRows(notice);
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QList<QStringList> workers;
        for (int i = 0; i < 2; ++i)
            workers << QStringList {"--return-notice", db_, QString::number(notice), "10", go};
        QStringList outcomes;
        if (!test::raceWorkers(workers, go, outcomes))
            return;
        outcomes.sort();
        QCOMPARE(outcomes, (QStringList {"done", "done"}));
        QCOMPARE(lineRows(notice), receiptLines);
        QCOMPARE(value("SELECT COUNT(*) FROM Cg_PurReciptMain WHERE BillCode = '1105'").toInt(), 2);
    }

    // Two workstations audit one return notice at once: one audits, the other is told; the
    // quantity on order moves once.
    void twoAuditorsOfAReturnNotice()
    {
        Notice r = typed({{"M1", 5}});
        r.orderId = QStringLiteral("99");
        r.orderNum = QStringLiteral("CD1");
        const qint64 ret = saved(returnNoticeKind(), r);
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QList<QStringList> workers;
        for (int i = 0; i < 2; ++i)
            workers << QStringList {"--audit", db_, "return", QString::number(ret), go};
        QStringList outcomes;
        if (!test::raceWorkers(workers, go, outcomes))
            return;
        outcomes.sort();
        QStringList expected {QStringLiteral("done"), alreadyAuditedText};
        expected.sort();
        QCOMPARE(outcomes, expected);
        QCOMPARE(onOrder("M1"), 10.0);
    }

    // A purchase receipt saved from a notice while another workstation unaudits it: one of
    // the two is refused, never a receipt from a notice that is no longer audited.
    void receiptRacesTheNoticeUnaudit_data() { threeRounds(); }
    void receiptRacesTheNoticeUnaudit()
    {
        const qint64 notice = saved(receiptNoticeKind(), typed({{"M2", 10}}));
        QVERIFY(auditNotice(*conn_, receiptNoticeKind(), notice, kOperator).ok());
        QStringList outcomes;
        if (!raceWithAReceipt(notice, "--unaudit", outcomes))
            return;
        QCOMPARE(outcomes.count(QStringLiteral("done")), 1);
        const bool received = value("SELECT COUNT(*) FROM Gy_InOutMain").toInt() == 1;
        QCOMPARE(checker(notice).isEmpty(), !received);
        QCOMPARE(noticeLine(notice, "M2", "SaveQuan"), received ? 10.0 : 0.0);
        QVERIFY(outcomes.contains(received ? QStringLiteral("此收料通知单已被库存系统使用,不能弃审!")
                                           : QStringLiteral("此收料通知单尚未审核,不能入库!")));
    }

    // An audited notice amended from its list while another workstation saves a purchase
    // receipt from it: both go through, the receipt's saved quantity stays on the notice's
    // line and the amendment's price and remark are stored, the audit kept.
    void amendmentRacesAReceipt_data() { threeRounds(); }
    void amendmentRacesAReceipt()
    {
        const qint64 notice = saved(receiptNoticeKind(), typed({{"M2", 10}}));
        QVERIFY(auditNotice(*conn_, receiptNoticeKind(), notice, kOperator).ok());
        QStringList outcomes;
        if (!raceWithAReceipt(notice, "--amend", outcomes))
            return;
        QCOMPARE(outcomes, QStringList({QStringLiteral("done"), QStringLiteral("done")}));
        QCOMPARE(noticeLine(notice, "M2", "SaveQuan"), 10.0);
        QCOMPARE(noticeLine(notice, "M2", "Price"), 3.0);
        QCOMPARE(noticeLine(notice, "M2", "Quantity"), 10.0);
        QCOMPARE(value("SELECT Remark FROM Cg_PurReciptMain WHERE PurReciptMainID = ?", {notice}).toString(),
                 QStringLiteral("amended"));
        QVERIFY(!checker(notice).isEmpty());
    }

    // A workstation killed in the middle of a notice's audit leaves neither the mark nor the
    // association nor the quantity on order; the next audit does all of it.
    void killedDuringAnAudit()
    {
        const qint64 order = auditedOrder(*conn_, {{"M1", 10}});
        Notice n = noticeFromOrder(*conn_, order);
        n.date = kDate;
        const qint64 notice = saved(receiptNoticeKind(), n);
        QVERIFY(test::killWhenHolding({"--hold-audit", db_, QString::number(notice)}));
        QCOMPARE(checker(notice), QString());
        QCOMPARE(orderLine(order, "M1", "AddupArriveQuan"), 0.0);
        QCOMPARE(onOrder("M1"), 20.0);
        QVERIFY(auditNotice(*conn_, receiptNoticeKind(), notice, kOperator).ok());
        QCOMPARE(orderLine(order, "M1", "AddupArriveQuan"), 10.0);
        QCOMPARE(onOrder("M1"), 0.0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--order-notice", orderNoticeWorker))
        return *code;
    if (const auto code = test::runAsWorker(app, "--return-notice", returnNoticeWorker))
        return *code;
    if (const auto code = test::runAsWorker(app, "--audit", auditWorker))
        return *code;
    if (const auto code = test::runAsWorker(app, "--receive", receiveWorker))
        return *code;
    if (const auto code = test::runAsWorker(app, "--unaudit", unauditWorker))
        return *code;
    if (const auto code = test::runAsWorker(app, "--amend", amendWorker))
        return *code;
    if (const auto code = test::runAsWorker(app, "--hold-audit", holdAudit))
        return *code;
    TstNoticeStore tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_notice_store.moc"
