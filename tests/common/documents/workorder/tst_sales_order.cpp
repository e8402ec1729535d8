// Sales orders and delivery notes on a fresh account set restored from the template: a sales
// order with components and prices saved, audited, taken over by a work order and printed as a
// contract; a delivery note of the work order audited and unaudited with its refusals; and
// several processes reserving numbers, auditing one note, unauditing an order while a work
// order takes it over, and a process killed in the middle of a sales order's save.
#include "common/documents/delivery/delivery_note.h"
#include "common/forms/print/stored_report.h"
#include "common/windows/workorder/sales_contract.h"
#include "common/documents/workorder/sales_order.h"
#include "common/documents/workorder/work_order.h"
#include "common/documents/workorder/work_order_price.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/common/documents/workorder/tagged_order.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/screenshots.h"
#include "tests/support/worker_main.h"

#include <QApplication>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace qorv;

namespace {

// Handed to the shared order functions, it turns them to the sales order tables and numbers; a
// call that leaves it out works on work orders. For May 2030 numbering() gets XSDD2030050001 with
// it and SCD2030050001 without it.
const OrderFamily& sales = salesOrderFamily();

// Leaves the order number, the pricing way and the warehouse alone. The missing warehouse matters:
// headerChecks expects a work order to be refused for it, so callers that save a work order set
// whcodename themselves.
void fillSalesHeader(WorkOrderHeader& h)
{
    h.kdrq = QDate(2026, 3, 2);
    h.jhrq = QDate(2026, 3, 20);
    h.jbr = QStringLiteral("李四");
    h.khmc = QStringLiteral("华光书局");
    h.khry = QStringLiteral("王五");
    h.lxdh = QStringLiteral("010-1234");
    h.shdz = QStringLiteral("北京路 1 号");
    h.shfs = QStringLiteral("送货");
    h.yjzl = QStringLiteral("画册");
    h.by1 = QStringLiteral("0201");
    h.yjmc = QStringLiteral("企业画册");
    h.yjsl = 1000;
    h.yjdw = QStringLiteral("本");
    h.Model = QStringLiteral("285*210");
    h.ym = 32;
    h.bzyq = QStringLiteral("纸箱");
    // The quote, semicolon and double dash would break any statement that pasted this text into
    // its SQL, so each save of this header also covers how texts are passed.
    h.yjsm = QStringLiteral("说明 ' ; --");
}

// The row number goes into the order, code and name of the line, so row 2 gives M02 and 铜版纸2. The
// contract check relies on that name, and `own` adds (自带) behind it there.
MaterialLine material(int row, const QString& component, bool own)
{
    MaterialLine m;
    m.sx = QString::number(row);
    m.bjname = component;
    m.wlbm = QStringLiteral("M0") + QString::number(row);
    m.wlmc = QStringLiteral("铜版纸") + QString::number(row);
    m.wlgg = QStringLiteral("787*1092");
    m.wldw = QStringLiteral("张");
    m.zs = 500;
    m.sfzdz = own;
    return m;
}

// The amount and the extra sheets stay apart here. The contract adds them in one place, 1000 and
// 50 printed as 1050 张, and lists them separately in another, 500 and 20.
StepLine step(const QString& component, const QString& kind, const QString& name, double amount, double extra)
{
    StepLine s;
    s.jgsx = QStringLiteral("1");
    s.bjname = component;
    s.gxmc = name;
    s.gxfl = kind;
    s.jgjx = QStringLiteral("海德堡");
    s.dw = QStringLiteral("张");
    s.jgsl = amount;
    s.fhs = extra;
    return s;
}

// A new sales order with the components 印件 and 封面 (each with a record), two materials and
// steps of each kind, saved.
WorkOrder savedSalesOrder(Connection& c, const QDate& day = QDate(2026, 3, 2))
{
    // A new order already has its number and one component, 印件, so the component added below gets
    // index 1. A change to what a new order starts with would break the index used for the cover.
    WorkOrder so = NewWorkOrder(c, day, QStringLiteral("张三"), sales);
    fillSalesHeader(so.header);
    AddComponent(so, QStringLiteral("封面"));
    ComponentRecord first;
    first.kzks = 2;
    first.pbsl = 4;
    first.kzccc = 787;
    first.kzcck = 546;
    first.zmys = 4;
    // The two records take different roads: this one goes through SaveComponentRecord on its own,
    // the cover's is only set in memory and reaches the database with the save of the whole order.
    // lifeOfASalesOrder counts both rows.
    SaveComponentRecord(c, so, QStringLiteral("印件"), first, sales);
    ComponentRecord cover;
    cover.bjgg = QStringLiteral("8开");
    so.components[1].record = cover;
    so.materials = {material(1, QStringLiteral("印件"), false), material(2, QStringLiteral("封面"), true)};
    // One step per kind. The last has neither amount nor extra sheets, so that the contract can be
    // checked to print just its component and name.
    so.steps = {step(QStringLiteral("印件"), QStringLiteral("印刷工序"), QStringLiteral("印刷"), 1000, 50),
                step(QStringLiteral("封面"), QStringLiteral("印前工序"), QStringLiteral("覆膜"), 500, 20),
                step(QStringLiteral("封面"), QStringLiteral("印后工序"), QStringLiteral("装订"), 0, 0)};
    // Shows up in the contract as 客户自带 at the end of this step's text.
    so.steps[1].sfzd = true;
    // Half a yuan is there for the amount in words: 1234.5 has to read 壹仟贰佰叁拾肆元伍角整, with 角 but no
    // 分.
    so.header.yszj = 1234.5;
    const WorkOrderSaveResult r = SaveWorkOrder(c, so, QStringLiteral("封面"), sales);
    // A refused save is only logged, because QVERIFY cannot be used in a free function that
    // returns a value. The order comes back either way and the caller's own checks have to notice.
    if (!r.ok())
        qWarning() << r.message;
    return so;
}

// A work order taking over the sales order `order`: its parts imported, then saved.
WorkOrderSaveResult takeOver(Connection& c, const QString& order, WorkOrder* made = nullptr)
{
    WorkOrder wo = NewWorkOrder(c, QDate(2026, 3, 3), QStringLiteral("张三"));
    // The result carries the header, materials and steps to copy. The components are not copied
    // below, yet lifeOfASalesOrder expects both of them in the finished work order.
    const std::optional<WorkOrder> from = ImportSalesOrderInto(c, wo, order);
    if (!from)
        return {WorkOrderSaveResult::Refused, QStringLiteral("no sales order")};
    // Copying the sales order's header overwrites scdh, so the number reserved for the new work
    // order is put aside first and restored right after. Without this the work order would be
    // saved under the XSDD number.
    const QString number = wo.header.scdh;
    wo.header = from->header;
    wo.header.scdh = number;
    // The link back to the sales order. unauditAgainstTakeOver finds the work order by this
    // column.
    wo.header.ddbh = order;
    // A sales order has no warehouse to bring along, while a work order is refused without one.
    wo.header.whcodename = QStringLiteral("成品库");
    wo.materials = from->materials;
    wo.steps = from->steps;
    // The refusal of an unaudited sales order comes from this save and not from the import: an
    // empty import would give the text "no sales order", but the test gets
    // salesOrderNotAuditedMessage().
    const WorkOrderSaveResult r = SaveWorkOrder(c, wo, wo.components.first().name);
    // Filled even when the save was refused, so a caller has to look at the result before using
    // it.
    if (made)
        *made = wo;
    return r;
}

// The decimals are those the note is saved with. shippedRounding varies them and hands the same
// number to the audit and the unaudit, so that all three steps round alike.
DeliveryLogin login(int amountDecimals = 2)
{
    return {QStringLiteral("管理员.张三"), QDate(2026, 3, 9), 2, amountDecimals};
}

// Id and number are still unset; SaveDeliveryNote writes them into the note it is given. C01 is
// the customer that initTestCase inserts.
DeliveryNote note(const QVector<DeliveryLine>& lines)
{
    DeliveryNote n;
    n.ConsignDate = QDate(2026, 3, 9);
    n.cuscode = QStringLiteral("C01");
    n.Remark = QStringLiteral("备注");
    n.lines = lines;
    return n;
}

// Workers, each a workstation of its own:
//  "number <db> <count>": reserves `count` sales order numbers of May 2031, prints each;
//  "audit <db> <id>": audits delivery note `id`, prints "done" or "refused";
//  "unaudit <db> <order>" / "takeover <db> <order>": unaudits the sales order, or saves a work
//  order taking it over; prints "done" or "refused";
//  "hold <db> <number>": saves the stored sales order again with more rows inside an open
//  transaction and holds it until killed;
//  "save <db> <number> <tag> <go>": opens the sales order, puts `tag` in the customer name and
//  in every line, one step more, waits at the start line `go`, saves; prints "done" or the
//  refusal's message.
int worker(const QStringList& args)
{
    // Exit codes besides 0: 2 for wrong arguments, 3 for an order that cannot be loaded, 4 for a
    // refused save in "hold", 5 when the hold ends without a kill. The stream is flushed when it
    // goes out of scope, on each return.
    QTextStream out(stdout);
    if (args.size() == 5 && args.at(0) == QLatin1String("save")) {
        Connection c = test::openSuiteConnection(args.at(1));
        // Loaded before the start line, so that both racing workers hold the same stored version.
        // Loading after it would let the slower one read the other's finished save and succeed
        // too.
        std::optional<WorkOrder> so = LoadWorkOrder(c, args.at(2), sales);
        if (!so)
            return 3;
        test::tagOrder(*so, args.at(3));
        test::waitForGo(args.at(4));
        const WorkOrderSaveResult r = SaveWorkOrder(c, *so, so->components.first().name, sales);
        // The message is printed in full, not just "refused", because the test compares it with
        // changedWorkOrderMessage() and so tells this refusal from others.
        out << (r.ok() ? QStringLiteral("done") : r.message) << '\n';
        return 0;
    }
    // "save" with its five arguments is dealt with above; the other operations all take a name, a
    // database and one value.
    if (args.size() != 3)
        return 2;
    Connection c = test::openSuiteConnection(args.at(1));
    const QString op = args.at(0);
    if (op == QLatin1String("number")) {
        // May 2031 is used by no other test here, so the numbers can be expected to start at 0001.
        for (int i = 0, n = args.at(2).toInt(); i < n; ++i)
            out << ReserveWorkOrderNumber(c, QDate(2031, 5, 5), sales) << '\n';
        return 0;
    }
    if (op == QLatin1String("audit")) {
        out << (AuditDeliveryNote(c, args.at(2).toLongLong(), QStringLiteral("甲"), 2).ok() ? "done" : "refused")
            << '\n';
        return 0;
    }
    if (op == QLatin1String("unaudit")) {
        out << (UnauditSalesOrder(c, args.at(2), QStringLiteral("甲")).ok() ? "done" : "refused") << '\n';
        return 0;
    }
    if (op == QLatin1String("takeover")) {
        out << (takeOver(c, args.at(2)).ok() ? "done" : "refused") << '\n';
        return 0;
    }
    if (op == QLatin1String("hold")) {
        std::optional<WorkOrder> so = LoadWorkOrder(c, args.at(2), sales);
        if (!so)
            return 3;
        // Never committed. When the process is killed its connection breaks and the server rolls
        // everything back, which is what killedDuringASave checks.
        Transaction tx(c);
        // Doubles the rows: 2 materials become 4 and 3 steps become 6, and a third component
        // follows. Anything of this save that survived the kill would show in the counts.
        so->materials.append(so->materials);
        so->steps.append(so->steps);
        AddComponent(*so, QStringLiteral("插页"));
        if (!SaveWorkOrder(c, *so, QStringLiteral("插页"), sales).ok())
            return 4;
        // Reached only after the whole save has been written inside the open transaction, so the
        // kill hits the widest possible state of half-done work.
        test::holdUntilKilled();
        return 5;
    }
    return 2;
}

}   // namespace

// All tests share one account set and one connection, opened in initTestCase, and run in the order
// of their declaration. Rows left by one are seen by the next, so tests that expect exact numbers
// use months of their own: 2030-05 to 2030-07 in numbering() and 2031-05 for the workers.
class TstSalesOrder : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    // A NULL reads as 0, as does a query without a row, so an expected 0 does not tell these cases
    // apart.
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }
    double shipped(const QString& workOrder)
    {
        // The quantity shipped so far on a work order, which audits of delivery notes raise and
        // unaudits lower. NULL reads as 0.0.
        return value("SELECT fhsl FROM YW_printGD WHERE scdh = ?", {workOrder}).toDouble();
    }
    // Two kinds of failure come back differently: a PDF that could not be written gives a text
    // with the reason, which then fails the caller's search and is shown there, while an empty
    // string means pdftotext gave nothing and lets the caller skip.
    QString pdfText(StoredReport& report)
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("contract.pdf"));
        QString error;
        if (!report.writePdf(path, &error))
            return QStringLiteral("PDF failed: ") + error;
        // Has to happen before the return, since the temporary directory is deleted with the PDF
        // in it.
        test::keepPdf(path, QStringLiteral("sales-contract"));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        // waitForFinished is also false when the program could not be started, so a machine
        // without pdftotext ends here as well.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // A saved work order for delivery notes.
    QString workOrder()
    {
        WorkOrder wo = NewWorkOrder(*conn_, QDate(2026, 3, 4), QStringLiteral("张三"));
        fillSalesHeader(wo.header);
        // fillSalesHeader leaves the warehouse empty and a work order needs one.
        wo.header.whcodename = QStringLiteral("成品库");
        // An empty string tells the caller that the save was refused; callers check for it where
        // the number matters.
        if (!SaveWorkOrder(*conn_, wo, wo.components.first().name).ok())
            return QString();
        return wo.header.scdh;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBSALES"));
        conn_ = std::make_unique<Connection>(open());
        // The company name opens the title of the contract, and the GY_httk text below becomes its
        // terms; lifeOfASalesOrder compares both word for word.
        conn_->exec(
            "INSERT INTO GY_CompanyInfo (CoName, Frdb, khh, zh, TaxCode) VALUES ('晨光印务', '赵六', '', '6222', 'T01')");
        conn_->exec("INSERT INTO Gy_Customer (CusCode, CusName, Address, ContactType) "
                    "VALUES ('C01', '华光书局', '南京路 2 号', '021-555')");
        conn_->exec("INSERT INTO GY_httk (tknr) VALUES ('一、交货期以双方确认为准。')");
    }
    void cleanupTestCase()
    {
        // The connection goes before the installation, so that this process no longer has the
        // database open when inst_ is released.
        conn_.reset();
        inst_.reset();
    }

    // The side captions of the contract's tables and of the work order's prints stand in a
    // narrow column of their own: no rule runs through their boxes.
    void sideCaptionsStandClearOfTheRules_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("contract") << "DReportxsddht" << QStringList {"Caption91", "Caption92", "Caption93"};
        QTest::newRow("work order") << "DReport" << QStringList {"Label16", "Label36", "Label21"};
        QTest::newRow("second work order") << "DReportYS" << QStringList {"Label16", "Label36", "Label21"};
    }
    void sideCaptionsStandClearOfTheRules()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, captions);
        const StoredReport report = StoredReport::load(*conn_, layout);
        for (const QString& name : captions) {
            const ReportControl& c = report.control(name);
            const QRectF box(c.left, c.top, c.width, c.height);
            for (const ReportControl& r : report.layout().controls) {
                if (r.kind != ReportControlKind::Line)
                    continue;
                // A line control stores a corner and an extent, so its far end is left plus width
                // and top plus height. A height of 0 makes it horizontal.
                const QLineF rule(r.left, r.top, r.left + r.width, r.top + r.height);
                // All comparisons are strict, so a rule along the edge of a box does not cross it.
                // For a box from x 100 to 200 and y 50 to 90, a horizontal rule at y 70 from x 0
                // to 150 crosses, the same rule at y 90 does not.
                const bool crosses = rule.dy() == 0 ? rule.y1() > box.top() && rule.y1() < box.bottom()
                        && std::min(rule.x1(), rule.x2()) < box.right() && std::max(rule.x1(), rule.x2()) > box.left()
                                                    : rule.x1() > box.left() && rule.x1() < box.right()
                        && std::min(rule.y1(), rule.y2()) < box.bottom() && std::max(rule.y1(), rule.y2()) > box.top();
                QVERIFY2(!crosses, qPrintable(QStringLiteral("%1 crosses %2").arg(r.name, name)));
            }
        }
    }

    void numbering()
    {
        const QDate may(2030, 5, 9);
        // A number is the prefix, the year and month, and four digits that start at 0001 in each
        // month; the day plays no part.
        QCOMPARE(ReserveWorkOrderNumber(*conn_, may, sales), QStringLiteral("XSDD2030050001"));
        QCOMPARE(ReserveWorkOrderNumber(*conn_, may, sales), QStringLiteral("XSDD2030050002"));
        // The work order's numbers run apart in their own register.
        QCOMPARE(ReserveWorkOrderNumber(*conn_, may), QStringLiteral("SCD2030050001"));
        // Each reservation leaves its row in the register at once, without an order being saved.
        // The work order's number above must not appear here.
        QCOMPARE(count("SELECT COUNT(*) FROM JL_OtherPonderInfoxsdd WHERE TheCode LIKE 'XSDD203005%'"), 2);
        // A month with numbers from before the counter goes on above them.
        conn_->exec("INSERT INTO JL_OtherPonderInfoxsdd (TheCode) VALUES ('XSDD2030060041')");
        // The row inserted above bypasses the counter: the reservation has to find 0041 in the
        // register and continue with 0042 instead of starting at 0001.
        QCOMPARE(ReserveWorkOrderNumber(*conn_, QDate(2030, 6, 1), sales), QStringLiteral("XSDD2030060042"));
        // A new order closed unsaved gives its number back.
        const WorkOrder dropped = NewWorkOrder(*conn_, QDate(2030, 7, 1), QStringLiteral("张三"), sales);
        QCOMPARE(dropped.header.scdh, QStringLiteral("XSDD2030070001"));
        // Discarding takes away the component row that a new order writes at once, and frees the
        // number.
        QVERIFY(DiscardUnsavedWorkOrder(*conn_, dropped.header.scdh, sales));
        QCOMPARE(count("SELECT COUNT(*) FROM YW_xsddBJ WHERE scdh = 'XSDD2030070001'"), 0);
        // The same number a second time proves that it was given back; had it been lost, this
        // would be XSDD2030070002.
        QCOMPARE(NewWorkOrder(*conn_, QDate(2030, 7, 1), QStringLiteral("张三"), sales).header.scdh,
                 QStringLiteral("XSDD2030070001"));
    }

    // The header checks of a sales order: the work order's without the warehouse and the
    // earlier order of a reprint.
    void headerChecks()
    {
        WorkOrderHeader h;
        fillSalesHeader(h);
        // Marks the order as a reprint while no earlier order is named, which the sales order
        // check has to let pass.
        h.ifCY = true;
        // An empty result means that nothing is wrong with the header.
        QVERIFY(!CheckWorkOrderHeader(h, QStringLiteral("1000"), sales));
        QCOMPARE(CheckWorkOrderHeader(h, QStringLiteral("1000"))->message, QStringLiteral("默认仓库不能为空"));
        // The quantity is judged by the text of its box and not by the header, where yjsl is still
        // 1000. 0.00 has to count as zero just like 0.
        QCOMPARE(CheckWorkOrderHeader(h, QStringLiteral("0.00"), sales)->message, QStringLiteral("印件数量不能为零"));
        // One day before the order date: 2026-03-01 against 2026-03-02.
        h.jhrq = h.kdrq.addDays(-1);
        QCOMPARE(CheckWorkOrderHeader(h, QStringLiteral("1000"), sales)->message,
                 QStringLiteral("交货日期 不能小于 开单日期"));
    }

    // The pricing examples: the boxes typed in order, then what the unit price and total boxes
    // show; the order saved with them keeps them.
    void pricing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("amountDecimals");
        QTest::addColumn<QStringList>("typed");   // box=text, in typing order
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("total");
        // The fees make 150, the 17 percent on top 175.50, and divided by 1000 pieces the unit
        // price is 0.1755. The quantity comes last, so the unit price can only appear with that
        // box.
        QTest::newRow("way 1: fees, rate, then the quantity")
            << 1 << 2 << QStringList {"27=100", "38=50", "36=17", "8=1000"} << "0.1755"
            << "175.50";
        // 100 and -100 leave nothing to divide, so the unit price is emptied rather than shown as
        // 0.0000.
        QTest::newRow("way 1: fees summing to 0 empty the unit price")
            << 1 << 2 << QStringList {"8=1000", "27=100", "38=-100"} << ""
            << "0.00";
        // Here the calculation runs backwards: 500 over 1000 pieces gives 0.5000, and the typed
        // total stays as it was typed, without decimals added.
        QTest::newRow("way 1: a total typed by hand") << 1 << 2 << QStringList {"8=1000", "31=500"} << "0.5000"
                                                      << "500";
        // 175.5 rounded to no decimals is 176, and the decimal point stays behind it. Without a
        // quantity there is no unit price.
        QTest::newRow("way 1: no decimals keep the point") << 1 << 0 << QStringList {"27=175.5"} << ""
                                                           << "176.";
        // 0.35 times 2000 is 700, with 6 percent 742, and the design fee of 80 is added after the
        // rate, giving 822.00. A rate on the fee too would give 826.80.
        QTest::newRow("way 2: unit price, quantity, rate and a design fee")
            << 2 << 2 << QStringList {"29=0.35", "8=2000", "36=6", "35=80"} << "0.35"
            << "822.00";
        // The empty text after the equals sign clears the box. The goods fall to 0, the fee of 80
        // remains, and the typed unit price is kept.
        QTest::newRow("way 2: the quantity emptied leaves the fees")
            << 2 << 2 << QStringList {"29=0.35", "8=2000", "36=6", "35=80", "8="} << "0.35"
            << "80.00";
        // With no goods the 17 percent has nothing to apply to, so the fee stays 100.00; in way 1
        // the rate covers the fees as well.
        QTest::newRow("way 2: the rate applies to the goods alone") << 2 << 2 << QStringList {"36=17", "38=100"} << ""
                                                                    << "100.00";
        // 12abc counts as 12, abc as 0 and "1 7" as 17, since blanks inside a number are passed
        // over: together 29.00.
        QTest::newRow("way 1: fee texts read by their leading number")
            << 1 << 2 << QStringList {"27=12abc", "28=abc", "30=1 7"} << ""
            << "29.00";
    }
    void pricing()
    {
        QFETCH(int, mode);
        QFETCH(int, amountDecimals);
        QFETCH(QStringList, typed);
        QFETCH(QString, unitPrice);
        QFETCH(QString, total);
        PriceBoxes boxes;
        for (const QString& t : typed) {
            const int box = t.section(QLatin1Char('='), 0, 0).toInt();
            boxes.set(box, t.section(QLatin1Char('='), 1));
            // Recalculated after each box and told which box changed, because the direction
            // depends on it: a typed total sets the unit price, a typed fee sets the total.
            // Filling all the boxes first and calculating once would give other results.
            RecalculatePrices(boxes, box, mode, amountDecimals, 4);
        }
        // Compared as texts, since the form is part of the rule: an empty box is not 0, and 176.
        // keeps its point.
        QCOMPARE(boxes.text(PriceBox::UnitPrice), unitPrice);
        QCOMPARE(boxes.text(PriceBox::Total), total);

        WorkOrder so = NewWorkOrder(*conn_, QDate(2026, 2, 1), QStringLiteral("张三"), sales);
        fillSalesHeader(so.header);
        so.header.jgfs = mode;
        so.header.yjsl = boxes.value(PriceBox::Quantity);
        so.header.clf = boxes.value(PriceBox::PaperFee);
        so.header.bf = boxes.value(PriceBox::PlateFee);
        so.header.sjf = boxes.value(PriceBox::DesignFee);
        so.header.fpbl = boxes.value(PriceBox::InvoiceRate);
        so.header.ysdj = boxes.value(PriceBox::UnitPrice);
        so.header.yszj = boxes.value(PriceBox::Total);
        // Some rows leave the quantity box empty and this save still has to pass. The refusal of a
        // zero quantity belongs to CheckWorkOrderHeader, which is not called here.
        QVERIFY(SaveWorkOrder(*conn_, so, so.components.first().name, sales).ok());
        const std::optional<WorkOrder> back = LoadWorkOrder(*conn_, so.header.scdh, sales);
        QVERIFY(back);
        QCOMPARE(back->header.jgfs, mode);
        QCOMPARE(back->header.ysdj, so.header.ysdj);
        QCOMPARE(back->header.yszj, so.header.yszj);
    }

    // The road of an order: saved with its components, audited, taken over by a work order,
    // printed as a contract; the work order's delivery note audited, shipping its quantities,
    // and unaudited only while nothing follows it.
    void lifeOfASalesOrder()
    {
        WorkOrder so = savedSalesOrder(*conn_);
        const QString no = so.header.scdh;
        QVERIFY(no.startsWith(QStringLiteral("XSDD202603")));
        // Saved in its own tables, none of the work order's touched.
        QCOMPARE(count("SELECT COUNT(*) FROM YW_xsddBJ WHERE scdh = ?", {no}), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_xsddsubBJ WHERE scdh = ?", {no}), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_xsddsubWL WHERE scdh = ?", {no}), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_xsddsubGX WHERE scdh = ?", {no}), 3);
        // YW_printGD is where work orders are stored, so a row here would mean that the sales
        // order was written with the wrong family.
        QCOMPARE(count("SELECT COUNT(*) FROM YW_printGD WHERE scdh = ?", {no}), 0);
        const std::optional<WorkOrder> back = LoadWorkOrder(*conn_, no, sales);
        QVERIFY(back);
        QCOMPARE(back->components, so.components);
        QCOMPARE(back->materials, so.materials);
        QCOMPARE(back->header.yszj, 1234.5);
        // A second save updates in place; a component renamed moves its rows.
        QCOMPARE(SaveWorkOrder(*conn_, so, QStringLiteral("封面"), sales).message,
                 QStringLiteral("销售单保存完毕! 单号:") + no);
        // From here on the component is called 封皮 in `so` as well as in the tables, and the later
        // saves and the contract texts use the new name.
        QCOMPARE(RenameComponent(*conn_, so, QStringLiteral("封面"), QStringLiteral("封皮"), sales),
                 ComponentChange::Done);
        // Both steps of the old 封面 move, 覆膜 and 装订; the 印刷 step belongs to 印件 and stays.
        QCOMPARE(count("SELECT COUNT(*) FROM YW_xsddsubGX WHERE scdh = ? AND bjname = '封皮'", {no}), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_xsddsubBJ WHERE scdh = ? AND bjmc = '封皮'", {no}), 1);

        // Not audited: no work order takes it over.
        QCOMPARE(takeOver(*conn_, no).message, salesOrderNotAuditedMessage());
        QCOMPARE(AuditSalesOrder(*conn_, no, QStringLiteral("审核员")).message, QStringLiteral("审核完毕!"));
        QCOMPARE(AuditSalesOrder(*conn_, no, QStringLiteral("审核员")).message,
                 QStringLiteral("该单已审核确认,不能再审核!"));
        // An audited order is closed to saving as well as to deletion, so the changes above had to
        // come before the audit.
        QCOMPARE(SaveWorkOrder(*conn_, so, QStringLiteral("封皮"), sales).message, auditedWorkOrderMessage());
        QCOMPARE(CanDeleteSalesOrder(*conn_, no).value_or(QString()), QStringLiteral("该销售订单已审核确认,不能删除!"));
        QVERIFY(!DeleteSalesOrder(*conn_, no).ok());
        // Unaudited and audited again: who unaudited is kept until the next audit.
        QVERIFY(UnauditSalesOrder(*conn_, no, QStringLiteral("弃审员")).ok());
        QCOMPARE(value("SELECT endCheck FROM YW_xsdd WHERE scdh = ?", {no}).toString(), QStringLiteral("弃审员"));
        QVERIFY(AuditSalesOrder(*conn_, no, QStringLiteral("审核员")).ok());
        QCOMPARE(value("SELECT endCheck FROM YW_xsdd WHERE scdh = ?", {no}).toString(), QString());

        WorkOrder wo;
        // The work order made here is kept in `wo`; the delivery note further down ships against
        // its number.
        const WorkOrderSaveResult taken = takeOver(*conn_, no, &wo);
        QVERIFY2(taken.ok(), qPrintable(taken.message));
        QCOMPARE(wo.components.size(), 2);
        QCOMPARE(UnauditSalesOrder(*conn_, no, QStringLiteral("弃审员")).message,
                 QStringLiteral("该单已被生产工单使用,不能弃审!"));
        // A filled Checker is what marks the order as audited, so the refused unaudit must not
        // have emptied it.
        QVERIFY(!value("SELECT Checker FROM YW_xsdd WHERE scdh = ?", {no}).toString().isEmpty());

        // The contract.
        StoredReport contract = StoredReport::load(*conn_, salesContractLayout);
        // An unknown order number gives false. The same report object is then filled with the real
        // order, so the failed attempt must not spoil it.
        QVERIFY(!FillSalesContract(*conn_, contract, QStringLiteral("XSDD0000000000")));
        QVERIFY(FillSalesContract(*conn_, contract, no));
        // Most texts trace back to savedSalesOrder: 787*546 is the cut sheet of the first record,
        // 1050 张 is 1000 sheets plus 50 extra, and zzmc3 is empty because there are only two
        // materials.
        const QVector<QPair<const char*, QString>> captions = {
            {"label70", no},
            {"label4", QStringLiteral("晨光印务销售订单(合同)")},
            {"label97", QStringLiteral("壹仟贰佰叁拾肆元伍角整")},
            {"label41", QStringLiteral("1234.5 元")},
            {"label74", QStringLiteral("1000 本")},
            {"label55", QStringLiteral("32 P")},
            {"zzmc2", QStringLiteral("铜版纸2(自带)")},
            {"ks1", QStringLiteral("2")},
            {"zzmc3", QString()},
            {"sjcc1", QStringLiteral("787*546")},
            {"yshj1", QStringLiteral("1050 张")},
            {"yszfs1", QStringLiteral("4+0")},
            {"lblyqgx", QStringLiteral("【封皮-覆膜】数量(不含放耗数):500张;放耗数:20张;客户自带;")},
            {"lblhjgxm", QStringLiteral("【封皮-装订】\r\n")},
            {"label90", QStringLiteral("华光书局")},
            {"label87", QString()},
            {"label68", QStringLiteral("一、交货期以双方确认为准。")},
        };
        for (const auto& [label, text] : captions)
            QCOMPARE(contract.caption(QString::fromLatin1(label)), text);
        // On A4 the contract's rules stand off both edges alike, at least a centimetre.
        {
            PrintDocument doc;
            contract.print(doc);
            const PrintPage& page = doc.page(0);
            // Starting values at the opposite edges, so that the first rule found replaces both.
            double from = page.size.width(), to = 0;
            for (const PrintOp& op : page.ops)
                if (op.kind == PrintOpKind::Line) {
                    from = std::min({from, op.line.x1(), op.line.x2()});
                    to = std::max({to, op.line.x1(), op.line.x2()});
                }
            const double left = from, right = page.size.width() - to;
            // A centimetre is 567 twips, as 1440 twips make an inch of 2.54 cm. The two margins
            // may differ by 150 twips, about 2.6 mm.
            QVERIFY2(left >= 567 && right >= 567 && std::abs(left - right) <= 150,
                     qPrintable(QStringLiteral("left %1, right %2 twips").arg(left).arg(right)));
            if (!test::screenshotDir().isEmpty())
                QVERIFY(contract.writePdf(QDir(test::screenshotDir()).filePath(QStringLiteral("sales_contract.pdf"))));
        }
        const QString pdf = pdfText(contract);
        if (pdf.isEmpty())
            QSKIP("pdftotext is not installed");
        QVERIFY2(pdf.contains(QStringLiteral("壹仟贰佰叁拾肆元伍角整")), qPrintable(pdf));
        QVERIFY(pdf.contains(no));

        // The work order's delivery note: lines of 30 and 20 on it, 5 on no work order.
        const QString order = wo.header.scdh;
        // Two lines name the same work order, so the audit has to add them up to 50 and not keep
        // just one. The third names none and must not stop the audit.
        DeliveryNote n =
            note({{"P001", 30, order, 12.3456, 45, {}}, {"P001", 20, order, 1, 20, {}}, {"P002", 5, {}, 1, 5, {}}});
        QCOMPARE(SaveDeliveryNote(*conn_, n, login()).kind, OwnSaveResult::Done);
        QVERIFY(n.id > 0);
        QVERIFY(n.number.startsWith(QStringLiteral("FH")));
        // A delivery refers to itself in returnsource, while a sales return carries the id of the
        // delivery it returns. That is how the returns of a note are told from the note.
        QCOMPARE(value("SELECT returnsource FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {n.id}).toLongLong(),
                 n.id);
        // The price of 12.3456 is stored rounded to the two amount decimals of the login.
        QCOMPARE(
            value("SELECT taxUnitPrice FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? AND ConsignBillSubID = 1",
                  {n.id})
                .toDouble(),
            12.35);
        QCOMPARE(AuditDeliveryNote(*conn_, n.id, QStringLiteral("管理员.张三"), 2).kind, StateResult::Done);
        QCOMPARE(shipped(order), 50.0);
        QCOMPARE(AuditDeliveryNote(*conn_, n.id, QStringLiteral("管理员.张三"), 2).message, deliveryNoteAuditedText);
        QCOMPARE(shipped(order), 50.0);
        QCOMPARE(SaveDeliveryNote(*conn_, n, login()).message, deliveryNoteLockedText);
        QCOMPARE(DeleteDeliveryNote(*conn_, n.id).message, deliveryNoteLockedText);

        // What follows a delivery refuses its unaudit, the invoice told first.
        const QString id = QString::number(n.id);
        // Each entry is what has to be written first and the refusal it must cause. The first also
        // sets AccountOpt, which alone would give another message, and so proves that the invoice
        // is looked at first.
        const QVector<QPair<QStringList, QString>> refusals = {
            {{"INSERT INTO Xs_Invoice_Consign (InvoiceID, ConsignBillMainID) VALUES (1, " + id + ")",
              "UPDATE Xs_ConsignBillMain SET AccountOpt = 'x' WHERE ConsignBillMainID = " + id},
             deliveryNoteInvoicedText},
            {{"INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, BillType, returnsource) VALUES (9999, 1, " + id
              + ")"},
             deliveryNoteReturnedText},
            {{"UPDATE Gy_InOutMain SET Consignbillid = '" + id + "' WHERE InOutMainID = 9999"}, deliveryNoteIssuedText},
            {{"UPDATE Xs_ConsignBillMain SET AccountOpt = '结帐' WHERE ConsignBillMainID = " + id},
             deliveryNoteClosedText},
        };
        conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum) VALUES (9999, '1203', 'CK1')");
        for (const auto& [setUp, message] : refusals) {
            // Each case is set up in a transaction and rolled back, so the next one starts from
            // the audited note with nothing following it. Without the rollback the invoice of the
            // first case would answer for all of them.
            Transaction tx(*conn_);
            for (const QString& sql : setUp)
                conn_->exec(sql);
            QCOMPARE(UnauditDeliveryNote(*conn_, n.id, 2).message, message);
            QCOMPARE(shipped(order), 50.0);
            tx.rollback();
        }
        conn_->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = 9999");
        // With every follower rolled back or deleted the same call goes through, and the 50
        // shipped are taken off again.
        QCOMPARE(UnauditDeliveryNote(*conn_, n.id, 2).kind, StateResult::Done);
        QCOMPARE(shipped(order), 0.0);
        QCOMPARE(UnauditDeliveryNote(*conn_, n.id, 2).message, deliveryNoteUnauditedText);
        // A sales return of it refuses the unaudit before its state is looked at.
        conn_->exec(QStringLiteral("INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, BillType, returnsource) "
                                   "VALUES (9998, 1, %1)")
                        .arg(n.id));
        // The note is already unaudited here, so the answer shows the order of the checks: the
        // return is found before the state is.
        QCOMPARE(UnauditDeliveryNote(*conn_, n.id, 2).message, deliveryNoteReturnedText);
        conn_->exec("DELETE FROM Xs_ConsignBillMain WHERE ConsignBillMainID = 9998");

        // Changed: id, number and own reference kept, two lines numbered 1 and 2.
        const qint64 keptId = n.id;
        const QString keptNumber = n.number;
        // Takes out the middle line, the one of 20 pieces, so that numbers kept from the first
        // save would be 1 and 3.
        n.lines.removeAt(1);
        QCOMPARE(SaveDeliveryNote(*conn_, n, login()).kind, OwnSaveResult::Done);
        QCOMPARE(n.id, keptId);
        QCOMPARE(n.number, keptNumber);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {n.id}), 2);
        // Two rows with 2 as the highest number mean that the lines were numbered afresh, without
        // a gap.
        QCOMPARE(count("SELECT MAX(ConsignBillSubID) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?", {n.id}), 2);
        QCOMPARE(value("SELECT ConsignCode FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? AND ConsignBillSubID = 2",
                       {n.id})
                     .toString(),
                 keptNumber);
    }

    // The shipped quantity of a line is rounded to the amount decimals, the line keeps its own.
    void shippedRounding_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("shipped");
        QTest::newRow("2 decimals") << 2 << 2.346 << 2.35;
        QTest::newRow("no decimals") << 0 << 2.6 << 3.0;
    }
    void shippedRounding()
    {
        QFETCH(int, decimals);
        QFETCH(double, quantity);
        QFETCH(double, shipped);
        const QString order = workOrder();
        QVERIFY(!order.isEmpty());
        // The second line names a work order that does not exist; the audit has to pass it over
        // and still ship the first line.
        DeliveryNote n =
            note({{"P001", quantity, order, 1, 1, {}}, {"P001", 1, QStringLiteral("NOSUCHORDER"), 1, 1, {}}});
        QCOMPARE(SaveDeliveryNote(*conn_, n, login(decimals)).kind, OwnSaveResult::Done);
        QVERIFY(AuditDeliveryNote(*conn_, n.id, QStringLiteral("甲"), decimals).ok());
        // The fetched variable `shipped` hides the method of that name, hence the explicit this.
        QCOMPARE(this->shipped(order), shipped);
        QCOMPARE(
            value("SELECT quantity FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? AND ConsignBillSubID = 1", {n.id})
                .toDouble(),
            quantity);
        // The unaudit has to take off the rounded quantity. With the line's own 2.346 taken from
        // 2.35, 0.004 would be left behind.
        QVERIFY(UnauditDeliveryNote(*conn_, n.id, decimals).ok());
        QCOMPARE(this->shipped(order), 0.0);
    }

    // Deleting: an unaudited order goes with all its rows; the last delivery note puts the
    // counters back, a sales return left keeps them.
    void deletes()
    {
        const WorkOrder so = savedSalesOrder(*conn_);
        QVERIFY(DeleteSalesOrder(*conn_, so.header.scdh).ok());
        // All five tables of the family, so a row forgotten by the deletion shows up whichever
        // table it is in.
        for (const QString& t : {sales.header, sales.components, sales.records, sales.materials, sales.steps})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE scdh = ?").arg(t), {so.header.scdh}), 0);
        // The number's row in the register goes too.
        QCOMPARE(count("SELECT COUNT(*) FROM JL_OtherPonderInfoxsdd WHERE TheCode = ?", {so.header.scdh}), 0);
        // A missing order passes.
        QVERIFY(DeleteSalesOrder(*conn_, so.header.scdh).ok());
        // The order is gone by now, which the audit has to report instead of passing like the
        // deletion.
        QCOMPARE(AuditSalesOrder(*conn_, so.header.scdh, QStringLiteral("甲")).message,
                 QStringLiteral("该单可能被其他用户删除!"));

        conn_->exec("DELETE FROM Xs_ConsignBillSub");
        conn_->exec("DELETE FROM Xs_ConsignBillMain");
        DeliveryNote n = note({{"P001", 1, {}, 1, 1, {}}});
        QCOMPARE(SaveDeliveryNote(*conn_, n, login()).kind, OwnSaveResult::Done);
        const QString first = n.number;
        // Emptying the tables by hand does not touch the counter, which has moved on with the
        // notes saved by the tests before this one.
        QVERIFY(first != QStringLiteral("FH00000001"));
        // A sales return that stays behind, so that deleting the note below does not leave the
        // table empty.
        conn_->exec(
            "INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, BillType, returnsource) VALUES (9997, 1, 9997)");
        conn_->exec("INSERT INTO Xs_OrderConsign (ConsignBillMainID, consignbillsubid) VALUES (?, 1)", {n.id});
        // Anything but a refusal will do here; the kinds of successful deletion are not told
        // apart.
        QVERIFY(DeleteDeliveryNote(*conn_, n.id).kind != OwnDeleteResult::Refused);
        QCOMPARE(count("SELECT COUNT(*) FROM Xs_OrderConsign"), 0);
        DeliveryNote next = note({{"P001", 1, {}, 1, 1, {}}});
        QCOMPARE(SaveDeliveryNote(*conn_, next, login()).kind, OwnSaveResult::Done);
        // The return is still there, so the counter was not put back and the number of the deleted
        // note is not given out again.
        QVERIFY(next.number != first);
        conn_->exec("DELETE FROM Xs_ConsignBillMain WHERE ConsignBillMainID = 9997");
        QVERIFY(DeleteDeliveryNote(*conn_, next.id).kind != OwnDeleteResult::Refused);
        DeliveryNote restarted = note({{"P001", 1, {}, 1, 1, {}}});
        QCOMPARE(SaveDeliveryNote(*conn_, restarted, login()).kind, OwnSaveResult::Done);
        // With the return gone `next` was the last row, so deleting it put the number back to its
        // start.
        QCOMPARE(restarted.number, QStringLiteral("FH00000001"));
        // Ids are not reused even then, unlike the numbers.
        QVERIFY(restarted.id > next.id);
    }

    // Sales order numbers reserved on six workstations at once are distinct and follow on.
    void numbersFromSixProcesses()
    {
        const int each = 15;
        QList<QStringList> args;
        for (int i = 0; i < 6; ++i)
            args << QStringList {"--worker", "number", db_, QString::number(each)};
        QList<QByteArray> outputs;
        QVERIFY(test::runWorkers(args, 600000, outputs));
        // Gathered in a set, so a number handed out twice would make it smaller than the 90
        // expected.
        QSet<QString> numbers;
        for (const QByteArray& o : outputs)
            for (const QByteArray& line : o.split('\n'))
                if (!line.trimmed().isEmpty())
                    numbers.insert(QString::fromLatin1(line.trimmed()));
        QCOMPARE(numbers.size(), 6 * each);
        // From 0001 to 0090 without a gap: processes that waited for one another must not have
        // skipped any number.
        for (int i = 1; i <= 6 * each; ++i)
            QVERIFY(numbers.contains(QStringLiteral("XSDD203105")
                                     + QString::number(i).rightJustified(4, QLatin1Char('0'))));
    }

    // Four auditors of one delivery note: one audits, the shipped quantity moves once.
    void fourAuditorsOfOneNote()
    {
        const QString order = workOrder();
        DeliveryNote n = note({{"P001", 7, order, 1, 7, {}}});
        QCOMPARE(SaveDeliveryNote(*conn_, n, login()).kind, OwnSaveResult::Done);
        QList<QStringList> args;
        for (int i = 0; i < 4; ++i)
            args << QStringList {"--worker", "audit", db_, QString::number(n.id)};
        QList<QByteArray> outputs;
        QVERIFY(test::runWorkers(args, 600000, outputs));
        QCOMPARE(outputs.join().count("done"), 1);
        QCOMPARE(outputs.join().count("refused"), 3);
        // Four audits that all went through would have made this 28.
        QCOMPARE(shipped(order), 7.0);
    }

    // An audited sales order unaudited while a work order takes it over: one of them wins.
    void unauditAgainstTakeOver()
    {
        // Which side wins depends on timing, so the race is run several times, each with a fresh
        // order.
        for (int round = 0; round < 4; ++round) {
            const WorkOrder so = savedSalesOrder(*conn_);
            QVERIFY(AuditSalesOrder(*conn_, so.header.scdh, QStringLiteral("审核员")).ok());
            QList<QByteArray> outputs;
            QVERIFY(test::runWorkers(
                {{"--worker", "unaudit", db_, so.header.scdh}, {"--worker", "takeover", db_, so.header.scdh}}, 600000,
                outputs));
            const bool unaudited = outputs.at(0).contains("done");
            const bool taken = outputs.at(1).contains("done");
            // Exactly one may succeed. Both done would leave a work order on an unaudited sales
            // order, and both refused would mean that they blocked each other.
            QVERIFY2(unaudited != taken, (outputs.at(0) + outputs.at(1)).constData());
            const bool audited =
                !value("SELECT Checker FROM YW_xsdd WHERE scdh = ?", {so.header.scdh}).toString().isEmpty();
            // The stored state has to match the winner: taken over, the order is still audited and
            // one work order refers to it; unaudited, there is none.
            QCOMPARE(audited, taken);
            QCOMPARE(count("SELECT COUNT(*) FROM YW_printGD WHERE ddbh = ?", {so.header.scdh}), taken ? 1 : 0);
        }
    }

    // Two workstations open one stored sales order and save their changes at once: one save is
    // written, the other is refused and leaves nothing of its own, header and lines alike.
    void twoWorkstationsSaveOneSalesOrder()
    {
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        for (int round = 0, rounds = test::raceRounds(30); round < rounds; ++round) {
            const WorkOrder so = savedSalesOrder(*conn_);
            const QString no = so.header.scdh;
            // The start file of the round before would let the new workers run as soon as they
            // look for it, and the saves would no longer meet.
            QFile::remove(go);
            const QList<QStringList> workers {{"--worker", "save", db_, no, QStringLiteral("甲方"), go},
                                              {"--worker", "save", db_, no, QStringLiteral("乙方"), go}};
            QStringList outcomes;
            if (!test::raceWorkers(workers, go, outcomes))
                return;
            // Either worker may win, so the outcomes are compared sorted; which one it was is read
            // from the unsorted list below.
            QStringList sorted = outcomes;
            sorted.sort();
            QStringList expected {QStringLiteral("done"), changedWorkOrderMessage()};
            expected.sort();
            QCOMPARE(sorted, expected);
            const QString winner =
                outcomes.at(0) == QLatin1String("done") ? QStringLiteral("甲方") : QStringLiteral("乙方");
            const WorkOrder stored = *LoadWorkOrder(*conn_, no, sales);
            QCOMPARE(stored.header.khmc, winner);
            // One step up from the version after the first save: the refused save must not have
            // counted.
            QCOMPARE(stored.version, so.version + 1);
            QCOMPARE(stored.materials.size(), so.materials.size());
            // The tagged order has one step more than the stored one, so two more would mean that
            // the loser's step was written too.
            QCOMPARE(stored.steps.size(), so.steps.size() + 1);
            // Each line carries the tag of its worker, so a mixture of both saves would show in a
            // single line even where the counts are right.
            for (const MaterialLine& m : stored.materials)
                QCOMPARE(m.wlmc, winner);
            for (const StepLine& s : stored.steps)
                QCOMPARE(s.gxmc, winner);
        }
    }

    // A workstation killed in the middle of a sales order's save leaves the order as it was:
    // no half components, materials or steps.
    void killedDuringASave()
    {
        const WorkOrder so = savedSalesOrder(*conn_);
        const QString no = so.header.scdh;
        // Runs the "hold" worker and kills it once it has saved inside its open transaction.
        QVERIFY(test::killWhenHolding({"--worker", "hold", db_, no}));
        const std::optional<WorkOrder> back = LoadWorkOrder(*conn_, no, sales);
        QVERIFY(back);
        QCOMPARE(back->components, so.components);
        QCOMPARE(back->materials.size(), 2);
        // The held save had six steps and four materials, so three and two mean that the old rows
        // are back and not merely part of the new ones gone.
        QCOMPARE(back->steps.size(), 3);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_xsddsubBJ WHERE scdh = ?", {no}), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM YW_xsddBJ WHERE scdh = ? AND bjname = '插页'", {no}), 0);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The test program also serves as its own worker: started with --worker it does that one job
    // and returns its exit code, without running any test.
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstSalesOrder tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_sales_order.moc"
