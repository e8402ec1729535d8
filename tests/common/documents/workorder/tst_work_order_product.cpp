// An audited work order's product entered into the material file, and the money received
// against a work order, on a fresh account set: reuse of a matching material, new numbers by
// month, failures that leave nothing behind, receipt numbers, commission bands, the refusals of
// a save, deleting, and several workstations generating products or taking receipts at once.
#include "common/windows/workorder/work_order_entry_points.h"
#include "common/documents/payment/payment_ledger.h"
#include "common/documents/workorder/work_order_product.h"
#include "common/documents/workorder/work_order_receipts.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <QtTest>

#include <memory>

using namespace qorv;

namespace {

const QDate kJuly(2031, 7, 9);

// Workers, each a workstation of its own:
//  "generate <db> <number>...": generates the product of each work order, prints its material;
//  "receive <db> <number> <count>": takes `count` receipts of 3 against the work order, prints
//  each receipt number or "refused".
int worker(const QStringList& args)
{
    QTextStream out(stdout);
    if (args.size() >= 3 && args.at(0) == QLatin1String("generate")) {
        Connection c = test::openSuiteConnection(args.at(1));
        for (const QString& no : args.mid(2))
            out << no << ' ' << GenerateWorkOrderProduct(c, no, {.today = kJuly}) << '\n';
        return 0;
    }
    if (args.size() == 4 && args.at(0) == QLatin1String("receive")) {
        Connection c = test::openSuiteConnection(args.at(1));
        for (int i = 0, n = args.at(3).toInt(); i < n; ++i) {
            const ReceiptSaveResult r = SaveReceipt(c,
                                                    {args.at(2), kJuly, QStringLiteral("收款员"), QStringLiteral("3"),
                                                     QStringLiteral("100"), QStringLiteral("0")},
                                                    2);
            out << (r.ok() ? r.receiptId : QStringLiteral("refused")) << '\n';
        }
        return 0;
    }
    return 2;
}

struct Product
{
    QString name, kind, unit, model, customer;
    double price = 0;
};

}   // namespace

Q_DECLARE_METATYPE(Product)

class TstWorkOrderProduct : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;
    // The server's month, which document numbers carry.
    QString month() { return conn_->serverNow().date().toString(QStringLiteral("yyyyMM")); }
    int serial_ = 0;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // A work order audited with this product; returns its number.
    QString workOrder(const Product& p, const QDate& due = QDate(2031, 7, 1), double receivable = 1000)
    {
        const QString no = QStringLiteral("SCD2031%1").arg(++serial_, 6, 10, QLatin1Char('0'));
        conn_->exec(
            "INSERT INTO YW_printGD (scdh, khmc, yjzl, yjmc, yjdw, Model, ysdj, whcode, jhrq, yszj, Checker) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, '01', ?, ?, '审核人')",
            {no, p.customer, p.kind, p.name, p.unit, p.model, p.price, QDateTime(due, QTime(0, 0)), receivable});
        return no;
    }

    // The work order's receipts summed as the receipts window sums its rows.
    double received(const QString& no)
    {
        double sum = 0;
        for (const WorkOrderReceipt& r : LoadReceipts(*conn_, no))
            sum += r.Dmoney;
        return sum;
    }

    QString wlbh(const QString& no)
    {
        return conn_->scalar("SELECT wlbh FROM YW_printGD WHERE scdh = ?", {no}).toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBWOPRODUCT"));
        conn_ = std::make_unique<Connection>(open());
        conn_->exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('0291', '测试画册')");
        conn_->exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('0391', '非产品类')");
        conn_->exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('U91', '测试本')");
        conn_->exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C91', '测试客户')");
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }

    // A new material of each kind of product: what is found and what is left empty or null.
    void newMaterial_data()
    {
        QTest::addColumn<Product>("product");
        QTest::addColumn<bool>("linkPrice");
        QTest::addColumn<QString>("sort");   // "<null>" for null
        QTest::addColumn<QString>("unitCode");
        QTest::addColumn<QString>("customer");   // "<null>" for null
        QTest::addColumn<double>("linkedPrice");
        QTest::newRow("all known") << Product {"画册甲", "测试画册", "测试本", "A4", "测试客户", 2.5} << true << "0291"
                                   << "U91"
                                   << "C91" << 2.5;
        QTest::newRow("class outside 02")
            << Product {"画册乙", "非产品类", "测试本", "A4", "测试客户", 0} << true << "<null>"
            << "U91"
            << "C91" << 0.0;
        QTest::newRow("unknown unit and customer")
            << Product {"画册丙", "测试画册", "捆", "", "路人", 1} << true << "0291"
            << ""
            << "<null>" << 1.0;
        QTest::newRow("production list: no price")
            << Product {"画册丁", "测试画册", "测试本", "B5", "测试客户", 3} << false << "0291"
            << "U91"
            << "C91" << 0.0;
    }
    void newMaterial()
    {
        QFETCH(Product, product);
        QFETCH(bool, linkPrice);
        QFETCH(QString, sort);
        QFETCH(QString, unitCode);
        QFETCH(QString, customer);
        QFETCH(double, linkedPrice);
        const QString no = workOrder(product);
        const int before = count("SELECT COUNT(*) FROM Gy_Material");
        const QString m = GenerateWorkOrderProduct(*conn_, no, {.linkUnitPrice = linkPrice, .today = kJuly});
        QVERIFY(m.startsWith("203107"));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Material"), before + 1);
        const RecordSet rs = conn_->query("SELECT * FROM Gy_Material WHERE MNumber = ?", {m});
        const Row r = rs.first();
        QCOMPARE(r.string("MName"), product.name);
        QCOMPARE(r.string("model"), product.model);
        for (const char* f : {"primaryunit", "purunit", "saleunit"})
            QCOMPARE(r.string(f), unitCode);
        for (const char* f : {"primaryunitname", "purunitname", "saleunitname"})
            QCOMPARE(r.string(f), product.unit);
        for (const char* f : {"invsortcode", "pursortcode"})
            QCOMPARE(r.isNull(f) ? QStringLiteral("<null>") : r.string(f), sort);
        QCOMPARE(r.isNull("Customer") ? QStringLiteral("<null>") : r.string("Customer"), customer);
        QCOMPARE(r.string("whcode"), QStringLiteral("01"));
        QCOMPARE(r.toDouble("cess"), 17.0);
        QCOMPARE(r.string("abcsort"), QStringLiteral("A"));
        QCOMPARE(r.string("propertyid"), QStringLiteral("M"));
        QCOMPARE(r.toInt("checktype"), 1);
        QCOMPARE(r.toInt("issale"), 1);
        QCOMPARE(r.toInt("isproduce"), 1);
        QCOMPARE(r.toInt("ispcgl"), 0);
        // The rates a new card starts with: the product's quantities convert 1 : 1.
        for (const char* f : {"purinvcon1", "purinvcon2", "saleinvcon1", "saleinvcon2"})
            QCOMPARE(r.toDouble(f), 1.0);
        QVERIFY(r.isNull("SellAccCode") && r.isNull("DgtSupplierCode"));
        QCOMPARE(r.string("gdh"), no);
        const RecordSet link = conn_->query("SELECT MNumber, CKPrice FROM yw_WLtoGD WHERE gdh = ?", {no});
        QCOMPARE(link.count(), 1);
        QCOMPARE(link.first().string("MNumber"), m);
        QCOMPARE(link.first().toDouble("CKPrice"), linkedPrice);
        QCOMPARE(wlbh(no), m);
    }

    // The same product again (another work order, or the same one audited again) finds its
    // material; numbers run on by month.
    void reuseAndNumbers()
    {
        const Product p {"画册戊", "测试画册", "测试本", "A5", "测试客户", 1};
        const Product noClass {"画册己", "没有的种类", "测试本", "", "测试客户", 1};
        const QString first = workOrder(p), second = workOrder(p), third = workOrder(noClass);
        const QDate august(2031, 8, 2);
        const QString m = GenerateWorkOrderProduct(*conn_, first, {.today = august});
        QCOMPARE(m, QStringLiteral("2031080001"));
        const int materials = count("SELECT COUNT(*) FROM Gy_Material");
        QCOMPARE(GenerateWorkOrderProduct(*conn_, second, {.today = august}), m);
        QCOMPARE(GenerateWorkOrderProduct(*conn_, first, {.today = august}), m);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Material"), materials);
        QCOMPARE(count("SELECT COUNT(*) FROM yw_WLtoGD WHERE gdh IN (?, ?)", {first, second}), 2);
        QCOMPARE(wlbh(second), m);
        // A product without a class is found again too, rather than added at every audit.
        const QString n = GenerateWorkOrderProduct(*conn_, third, {.today = august});
        QCOMPARE(n, QStringLiteral("2031080002"));
        QCOMPARE(GenerateWorkOrderProduct(*conn_, third, {.today = august}), n);
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Material WHERE MName = ?", {noClass.name}), 1);
        // Another model is another material.
        conn_->exec("UPDATE YW_printGD SET Model = 'A3' WHERE scdh = ?", {first});
        QCOMPARE(GenerateWorkOrderProduct(*conn_, first, {.today = august}), QStringLiteral("2031080003"));
        QCOMPARE(count("SELECT COUNT(*) FROM yw_WLtoGD WHERE gdh = ?", {first}), 1);
        QCOMPARE(wlbh(first), QStringLiteral("2031080003"));
    }

    // A failure leaves no material, link or wlbh behind and reports the database's reason.
    void failureLeavesNothing()
    {
        const QString no = workOrder({"画册庚", "测试画册", "测试本", "A4", "测试客户", 1});
        // A material outside the work-order products already holds the next number.
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName) VALUES ('2031090001', '手工物料')");
        const int materials = count("SELECT COUNT(*) FROM Gy_Material");
        try {
            GenerateWorkOrderProduct(*conn_, no, {.today = QDate(2031, 9, 1)});
            QFAIL("a duplicate number was stored");
        } catch (const DbError& e) {
            const QString message = productGenerationFailedMessage(e.text());
            QVERIFY(message.startsWith(
                QStringLiteral("向 [ 物料档案 ]中添加产品信息失败，请根据该工单手动添加该工单对应的产品信息! ")));
            QVERIFY(message.size() > 45);
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Material"), materials);
        QCOMPARE(count("SELECT COUNT(*) FROM yw_WLtoGD WHERE gdh = ?", {no}), 0);
        QVERIFY(wlbh(no).isEmpty());
        QVERIFY_THROWS_EXCEPTION(DbError, GenerateWorkOrderProduct(*conn_, QStringLiteral("SCD-NONE")));
    }

    // Workstations generating at once: one material per product, distinct numbers.
    void generateFromSeveralProcesses()
    {
        const Product shared {"共同画册", "测试画册", "测试本", "A4", "测试客户", 1};
        QList<QStringList> perWorker;
        QStringList sharedOrders;
        for (int w = 0; w < 4; ++w) {
            QStringList mine;
            for (int i = 0; i < 3; ++i) {
                const QString own =
                    workOrder({QStringLiteral("独有画册%1-%2").arg(w).arg(i), "测试画册", "测试本", "", "", 0});
                const QString common = workOrder(shared);
                mine << own << common;
                sharedOrders << common;
            }
            perWorker << mine;
        }
        std::vector<std::unique_ptr<QProcess>> workers;
        for (const QStringList& orders : perWorker) {
            auto p = std::make_unique<QProcess>();
            p->start(QCoreApplication::applicationFilePath(), QStringList {"--worker", "generate", db_} + orders);
            QVERIFY(p->waitForStarted());
            workers.push_back(std::move(p));
        }
        QHash<QString, QString> materialOf;
        for (auto& p : workers) {
            QVERIFY(p->waitForFinished(600000));
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     p->readAllStandardError().constData());
            for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
                if (!line.trimmed().isEmpty())
                    materialOf.insert(QString::fromUtf8(line.split(' ').at(0)),
                                      QString::fromUtf8(line.split(' ').at(1)));
        }
        QCOMPARE(materialOf.size(), 24);
        QSet<QString> sharedMaterials, ownMaterials;
        for (auto it = materialOf.cbegin(); it != materialOf.cend(); ++it) {
            (sharedOrders.contains(it.key()) ? sharedMaterials : ownMaterials).insert(it.value());
            QCOMPARE(wlbh(it.key()), it.value());
        }
        QCOMPARE(sharedMaterials.size(), 1);
        QCOMPARE(ownMaterials.size(), 12);
        QVERIFY(!ownMaterials.contains(*sharedMaterials.begin()));
        QCOMPARE(count("SELECT COUNT(*) FROM Gy_Material WHERE MName = ?", {shared.name}), 1);
    }

    void receiptNumbers()
    {
        // The month is the server's.
        const QDate today = conn_->serverNow().date();
        const QString month = QStringLiteral("SK") + today.toString("yyyyMM");
        const QString before = QStringLiteral("SK") + today.addMonths(-1).toString("yyyyMM");
        QCOMPARE(NextReceiptNumber(*conn_), month + "0001");
        // A higher number of an earlier month does not count.
        conn_->exec("INSERT INTO YW_receiveMeony (receiveID, gdh, skbz) VALUES (?, 'X', 'scd')", {before + "0999"});
        QCOMPARE(NextReceiptNumber(*conn_), month + "0001");
        conn_->exec("INSERT INTO YW_receiveMeony (receiveID, gdh, skbz) VALUES (?, 'X', 'scd')", {month + "0999"});
        QCOMPARE(NextReceiptNumber(*conn_), month + "1000");
        conn_->exec("INSERT INTO YW_receiveMeony (receiveID, gdh, skbz) VALUES (?, 'X', 'scd')", {month + "1000"});
        QCOMPARE(NextReceiptNumber(*conn_), month + "1001");
        conn_->exec("DELETE FROM YW_receiveMeony WHERE gdh = 'X'");
    }

    void commissionBands_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<double>("rate");
        QTest::newRow("inside the first band") << 5 << 0.05;
        QTest::newRow("upper bound") << 10 << 0.05;
        QTest::newRow("overlap: lowest ID") << 12 << 0.04;
        QTest::newRow("negative days") << -3 << 0.07;
        QTest::newRow("no band") << 500 << 0.0;
    }
    void commissionBands()
    {
        conn_->exec("DELETE FROM yw_yjkhbz");
        conn_->exec("INSERT INTO yw_yjkhbz (downNum, topNum, tcbl) VALUES (0, 10, 0.05)");
        conn_->exec("INSERT INTO yw_yjkhbz (downNum, topNum, tcbl) VALUES (11, 30, 0.04)");
        conn_->exec("INSERT INTO yw_yjkhbz (downNum, topNum, tcbl) VALUES (12, 40, 0.01)");
        conn_->exec("INSERT INTO yw_yjkhbz (downNum, topNum, tcbl) VALUES (-10, -1, 0.07)");
        QFETCH(int, days);
        QFETCH(double, rate);
        QCOMPARE(CommissionRateFor(*conn_, days, CommissionRule::Band), rate);
    }

    // Receipts against one work order: refusals, exact totals, commission, negative amounts.
    void saveReceipts()
    {
        const QString no = workOrder({"收款画册", "测试画册", "测试本", "", "测试客户", 1}, QDate(2031, 7, 1), 1000);
        const struct
        {
            const char* amount;
            int day;               // of July 2031 (due on the 1st)
            const char* refusal;   // empty: saved
            double received;       // after the step
            int days;
            double commission;
        } steps[] = {
            {"", 5, "本次收款不能为空", 0, 0, 0},
            {"  ", 5, "本次收款不能为空", 0, 0, 0},
            {"1000.01", 5, "已收金额 与 本次实收金额 之和不能大于应收金额!", 0, 0, 0},
            {"600", 6, "", 600, 5, 30},   // 5 days: 0.05
            {"0", 20, "", 600, 19, 0},
            {"-100", 20, "", 500, 19, -4},       // 19 days: 0.04
            {"400.4", 1, "", 900.4, 0, 20.02},   // on the day: 0 days, 0.05
            {"100", 1, "已收金额 与 本次实收金额 之和不能大于应收金额!", 900.4, 0, 0},
            {"99.6", 1, "", 1000, 0, 4.98},   // exactly up to the receivable
        };
        int saved = 0;
        for (const auto& s : steps) {
            const double shown = received(no);
            const ReceiptSaveResult r =
                SaveReceipt(*conn_,
                            {no, QDate(2031, 7, s.day), QStringLiteral(" 李会计 "), QString::fromUtf8(s.amount),
                             QStringLiteral("1000"), numberText(shown)},
                            2);
            QCOMPARE(r.message, QString::fromUtf8(s.refusal));
            if (r.ok()) {
                ++saved;
                QCOMPARE(r.receiptId,
                         (QStringLiteral("SK") + month() + QStringLiteral("%1")).arg(saved, 4, 10, QLatin1Char('0')));
                const RecordSet rows = conn_->query("SELECT * FROM YW_receiveMeony WHERE receiveID = ?", {r.receiptId});
                const Row row = rows.first();
                QCOMPARE(row.string("gdh"), no);
                QCOMPARE(row.string("Sman"), QStringLiteral("李会计"));
                QCOMPARE(row.string("skbz"), QStringLiteral("scd"));
                QCOMPARE(row.string("Fdate"), QDate(2031, 7, s.day).toString("yyyy-MM-dd"));
                QCOMPARE(row.toInt("hkzq"), s.days);
                QCOMPARE(row.toDouble("tc"), s.commission);
                QCOMPARE(row.toDouble("Ymoney"), shown);
            }
            QCOMPARE(received(no), s.received);
            if (saved > 0) {
                const RecordSet heads = conn_->query("SELECT jieqing, bfjq FROM YW_printGD WHERE scdh = ?", {no});
                const Row head = heads.first();
                QCOMPARE(Val(head.string("jieqing")), s.received);
                QCOMPARE(Val(head.string("bfjq")), 1000 - s.received);
            }
        }
        QCOMPARE(LoadReceipts(*conn_, no).size(), saved);

        // A window that still shows an old total cannot go over the receivable.
        const ReceiptSaveResult stale = SaveReceipt(*conn_, {no, QDate(2031, 7, 1), "", "50", "1000", "0"}, 2);
        QCOMPARE(stale.message, overReceivableMessage());

        // Deleting gives the amount back; a receipt already gone gives back nothing.
        QCOMPARE(DeleteReceipt(*conn_, no, (QStringLiteral("SK") + month() + QStringLiteral("0001"))), 600.0);
        QCOMPARE(DeleteReceipt(*conn_, no, (QStringLiteral("SK") + month() + QStringLiteral("0001"))), 0.0);
        const RecordSet heads = conn_->query("SELECT jieqing, bfjq FROM YW_printGD WHERE scdh = ?", {no});
        const Row head = heads.first();
        QCOMPARE(Val(head.string("jieqing")), 400.0);
        QCOMPARE(Val(head.string("bfjq")), 600.0);
        QCOMPARE(received(no), 400.0);
        // A work order without a delivery date counts no days.
        conn_->exec("UPDATE YW_printGD SET jhrq = NULL WHERE scdh = ?", {no});
        const ReceiptSaveResult undated = SaveReceipt(*conn_, {no, QDate(2031, 7, 9), "", "1", "1000", "400"}, 2);
        QVERIFY(undated.ok());
        QCOMPARE(undated.days, 0);
    }

    // The commission is rounded at the amount decimals with halves away from zero, on both sides
    // of zero.
    void commissionRounding_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("commission");
        QTest::newRow("12.50 at 1 %") << "12.50" << 0.01 << 2 << 0.13;
        QTest::newRow("-12.50 at 1 %") << "-12.50" << 0.01 << 2 << -0.13;
        QTest::newRow("2.5 at 5 %") << "2.5" << 0.05 << 2 << 0.13;
        QTest::newRow("50 at 5 %, no decimals") << "50" << 0.05 << 0 << 3.0;
        QTest::newRow("12.40 at 1 %") << "12.40" << 0.01 << 2 << 0.12;
    }
    void commissionRounding()
    {
        QFETCH(QString, amount);
        QFETCH(double, rate);
        QFETCH(int, decimals);
        QFETCH(double, commission);
        conn_->exec("DELETE FROM yw_yjkhbz");
        conn_->exec("INSERT INTO yw_yjkhbz (downNum, topNum, tcbl) VALUES (0, 100, ?)", {rate});
        const QString no = workOrder({"提成画册", "测试画册", "测试本", "", "测试客户", 1}, QDate(2031, 8, 1), 1000);
        const ReceiptSaveResult r = SaveReceipt(*conn_, {no, QDate(2031, 8, 3), "", amount, "1000", "0"}, decimals);
        QVERIFY(r.ok());
        QCOMPARE(r.commission, commission);
        QCOMPARE(conn_->scalar("SELECT tc FROM YW_receiveMeony WHERE receiveID = ?", {r.receiptId}).toDouble(),
                 commission);
    }

    // Clerks taking receipts at once: distinct numbers, never above the receivable, the header
    // in step with the receipts.
    void receiptsFromSeveralProcesses()
    {
        const QString no = workOrder({"并发收款", "测试画册", "测试本", "", "测试客户", 1}, QDate(2031, 7, 1), 100);
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int w = 0; w < 4; ++w) {
            auto p = std::make_unique<QProcess>();
            p->start(QCoreApplication::applicationFilePath(), {"--worker", "receive", db_, no, "10"});
            QVERIFY(p->waitForStarted());
            workers.push_back(std::move(p));
        }
        QStringList numbers;
        int refused = 0;
        for (auto& p : workers) {
            QVERIFY(p->waitForFinished(600000));
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     p->readAllStandardError().constData());
            for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
                if (line.trimmed() == "refused")
                    ++refused;
                else if (!line.trimmed().isEmpty())
                    numbers << QString::fromLatin1(line.trimmed());
            }
        }
        QCOMPARE(numbers.size(), 33);   // 33 × 3 = 99 fits into 100, a 34th does not
        QCOMPARE(refused, 7);
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), 33);
        QCOMPARE(received(no), 99.0);
        QCOMPARE(Val(conn_->scalar("SELECT jieqing FROM YW_printGD WHERE scdh = ?", {no}).toString()), 99.0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstWorkOrderProduct tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_work_order_product.moc"
