// The outsourcing order on a fresh account set: the walk from a work order's steps through
// save, audit, send-out, completion and restore of its lines, payments from the business and
// the finance desk, settlement, the statement and the summary; the refusals of save, unaudit,
// send-out and payment; and several workstations paying one order from both desks and sending
// out one line at once.
#include "common/documents/outsourcing/outsourcing_order.h"
#include "common/documents/outsourcing/outsourcing_steps.h"
#include "common/documents/payment/outsourcing_payments.h"
#include "common/documents/schedule/outsourced_lines.h"
#include "database/account/account_template.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/hostile_values.h"
#include "tests/support/installation.h"
#include "tests/support/lock_waits.h"
#include "tests/support/worker_main.h"
#include "common/documents/docstate/document_state.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <memory>

using namespace qorv;

namespace {

const QDate kToday(2031, 7, 20);

OutsourcingLine line(const char* part, const char* step, double sent)
{
    OutsourcingLine l;
    l.bjmc = QString::fromUtf8(part);
    l.xmmc = QString::fromUtf8(step);
    l.xmbh = QStringLiteral("G") + QString::number(qHash(l.xmmc) % 100);
    l.fcsl = sent;
    l.dw = QStringLiteral("张");
    l.gxxh = QStringLiteral("1");
    return l;
}

OutsourcingOrder order(const QString& workOrder, double charge, const char* firm = "彩印装订厂")
{
    OutsourcingOrder o;
    o.sgd = workOrder;
    o.wxdw = QString::fromUtf8(firm);
    o.yjmc = QStringLiteral("画册");
    o.ksrq = QDate(2031, 7, 1);
    o.jsrq = QDate(2031, 7, 25);
    o.zdr = QStringLiteral("制单员");
    o.zdrq = kToday;
    o.jgzje = charge;
    o.lines = {line("封面", "覆膜", 1000), line("内页", "装订", 1000)};
    return o;
}

// The stored order as the window gives it to the save: its lines without the follow-up's marks.
OutsourcingOrder asTheWindowSavesIt(Connection& c, const QString& number)
{
    OutsourcingOrder o = *loadOutsourcingOrder(c, number);
    for (OutsourcingLine& l : o.lines)
        l.subfcr = l.subfcrq = l.subwcr = l.subwcrq = QString();
    return o;
}

// Workers, each a workstation of its own:
//  "pay <db> <order> <desk> <count>": `count` payments of 3 from desk "b" or "f", each number
//   or "refused" printed;
//  "orders <db> <work order> <month> <count>": new orders saved with a clock of that month;
//  "send <db> <order> <line>": one send-out of the line, "sent" or "refused" printed;
//  "resave <db> <order> <count>": the stored order saved again `count` times as the window
//   saves it (its lines without the follow-up's marks), "saved" or "refused" printed each time;
//  "resave-held <db> <order>": one such save inside a transaction that holds until killed;
//  "complete <db> <order> <line> [<go>]": one completion of the line, "completed" or "refused".
int worker(const QStringList& args)
{
    QTextStream out(stdout);
    if (args.size() == 4 && args.at(0) == QLatin1String("resave")) {
        Connection c = test::openSuiteConnection(args.at(1));
        for (int i = 0, n = args.at(3).toInt(); i < n; ++i) {
            OutsourcingOrder o = asTheWindowSavesIt(c, args.at(2));
            out << (saveOutsourcingOrder(c, o, kToday).ok() ? "saved" : "refused") << '\n';
        }
        return 0;
    }
    if (args.size() == 3 && args.at(0) == QLatin1String("resave-held")) {
        Connection c = test::openSuiteConnection(args.at(1));
        Transaction tx(c);
        OutsourcingOrder o = asTheWindowSavesIt(c, args.at(2));
        if (!saveOutsourcingOrder(c, o, kToday).ok())
            return 3;
        test::holdUntilKilled();
        return 0;
    }
    if (args.size() == 5 && args.at(0) == QLatin1String("pay")) {
        Connection c = test::openSuiteConnection(args.at(1));
        const OutsourcingDesk desk =
            args.at(3) == QLatin1String("f") ? OutsourcingDesk::Finance : OutsourcingDesk::Business;
        for (int i = 0, n = args.at(4).toInt(); i < n; ++i) {
            const SupplierPaymentResult r = SaveOutsourcingPayment(
                c, {args.at(2), kToday, QStringLiteral("出纳"), QStringLiteral("3"), {}}, desk, 2);
            out << (r.ok() ? r.paymentId : QStringLiteral("refused")) << '\n';
        }
        return 0;
    }
    if (args.size() == 5 && args.at(0) == QLatin1String("orders")) {
        // "orders <db> <work order> <month> <count>": a workstation whose clock says month
        // <month> of 2031 saving `count` new orders, each number printed.
        Connection c = test::openSuiteConnection(args.at(1));
        const QDate today(2031, args.at(3).toInt(), 9);
        for (int i = 0, n = args.at(4).toInt(); i < n; ++i) {
            OutsourcingOrder o = order(args.at(2), 10);
            o.zdrq = today;
            if (!saveOutsourcingOrder(c, o, today).ok())
                return 3;
            out << o.wxsgd << '\n';
        }
        return 0;
    }
    if (args.size() == 4 && args.at(0) == QLatin1String("send")) {
        Connection c = test::openSuiteConnection(args.at(1));
        const OutsourcedLineResult r = sendOutLine(c, args.at(2), args.at(3).toInt(), kToday,
                                                   QStringLiteral("发料员%1").arg(QCoreApplication::applicationPid()));
        out << (r.ok() ? "sent" : "refused") << '\n';
        return 0;
    }
    if ((args.size() == 4 || args.size() == 5) && args.at(0) == QLatin1String("complete")) {
        // "complete <db> <order> <line> [<go>]": the line completed, once the start line's `go`
        // is there when one is given.
        Connection c = test::openSuiteConnection(args.at(1));
        if (args.size() == 5)
            test::waitForGo(args.at(4));
        const OutsourcedLineResult r = completeLine(c, args.at(2), args.at(3).toInt(), 5,
                                                    QDateTime(kToday, QTime(9, 0)), QStringLiteral("完成人"), kToday);
        out << (r.ok() ? "completed" : "refused") << '\n';
        return 0;
    }
    return 2;
}

}   // namespace

class TstOutsourcing : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;
    // The server's month, which document numbers carry.
    QString month() { return conn_->serverNow().date().toString(QStringLiteral("yyyyMM")); }
    int serial_ = 0;

    QString workOrder()
    {
        const QString no = QStringLiteral("SCD2031%1").arg(++serial_, 6, 10, QLatin1Char('0'));
        conn_->exec("INSERT INTO YW_printGD (scdh, khmc, yjmc, jbr, Checker) VALUES (?, '外协客户', '画册', '经办人', "
                    "'审核人')",
                    {no});
        return no;
    }

    // A saved and audited order of `charge` for a new work order.
    QString auditedOrder(double charge, const char* firm = "彩印装订厂")
    {
        OutsourcingOrder o = order(workOrder(), charge, firm);
        if (!saveOutsourcingOrder(*conn_, o, kToday).ok() || !auditOutsourcingOrder(*conn_, o.wxsgd, "审核人").ok())
            return {};
        return o.wxsgd;
    }

    QVariant head(const QString& no, const char* column)
    {
        return conn_->scalar(QStringLiteral("SELECT %1 FROM yw_wxgdMain WHERE wxsgd = ?").arg(QLatin1String(column)),
                             {no});
    }
    QVariant lineValue(const QString& no, int xh, const char* column)
    {
        return conn_->scalar(
            QStringLiteral("SELECT %1 FROM yw_wxgdSub WHERE wxsgd = ? AND xh = ?").arg(QLatin1String(column)),
            {no, xh});
    }
    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }

    // The outsourcing charges of the work order's audited orders as its profit summary keeps them.
    double outsourcingCost(const QString& workOrder)
    {
        return conn_->scalar("SELECT COALESCE(SUM(wxcb), 0) FROM yw_lrtjHZ WHERE scdh = ?", {workOrder}).toDouble();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBOUTSOURCE"));
        conn_ = std::make_unique<Connection>(open());
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }

    // The whole way of one order, each step read back from the tables.
    void walk()
    {
        const QString wo = workOrder();
        OutsourcingOrder o = order(wo, 800);
        QVERIFY(saveOutsourcingOrder(*conn_, o, kToday).ok());
        QCOMPARE(o.wxsgd, (QStringLiteral("WX") + month() + QStringLiteral("0001")));
        // Saved again while not audited: the lines are replaced, the number kept.
        o.lines.append(line("内页", "烫金", 500));
        QVERIFY(saveOutsourcingOrder(*conn_, o, kToday).ok());
        QCOMPARE(o.wxsgd, (QStringLiteral("WX") + month() + QStringLiteral("0001")));
        const std::optional<OutsourcingOrder> back = loadOutsourcingOrder(*conn_, o.wxsgd);
        QVERIFY(back);
        QCOMPARE(back->lines.size(), 3);
        QCOMPARE(back->lines.at(2).xmmc, QStringLiteral("烫金"));
        QCOMPARE(back->jieqing, 0.0);
        QCOMPARE(back->ifJZ, false);
        QCOMPARE(back->ksrq, QDate(2031, 7, 1));
        // The header and the lines read back as typed, each by its column.
        QCOMPARE(back->sgd, wo);
        QCOMPARE(back->wxdw, QStringLiteral("彩印装订厂"));
        QCOMPARE(back->yjmc, QStringLiteral("画册"));
        QCOMPARE(back->zdr, QStringLiteral("制单员"));
        QCOMPARE(back->jgzje, 800.0);
        QCOMPARE(back->jsrq, QDate(2031, 7, 25));
        for (int i = 0; i < back->lines.size(); ++i) {
            const OutsourcingLine& l = back->lines.at(i);
            const OutsourcingLine& typed = o.lines.at(i);
            QCOMPARE(l.xh, i + 1);
            QCOMPARE(l.bjmc, typed.bjmc);
            QCOMPARE(l.xmbh, typed.xmbh);
            QCOMPARE(l.xmmc, typed.xmmc);
            QCOMPARE(l.fcsl, typed.fcsl);
            QCOMPARE(l.dw, typed.dw);
            QCOMPARE(l.gxxh, typed.gxxh);
        }

        // Audit: the stored charge goes to the work order's outsourcing cost, once.
        QVERIFY(auditOutsourcingOrder(*conn_, o.wxsgd, "审核人").ok());
        QCOMPARE(outsourcingCost(wo), 800.0);
        QCOMPARE(auditOutsourcingOrder(*conn_, o.wxsgd, "别人").message, outsourcing::alreadyAuditedText);
        QCOMPARE(outsourcingCost(wo), 800.0);
        QCOMPARE(saveOutsourcingOrder(*conn_, o, kToday).message, outsourcing::notEditableText);
        QCOMPARE(deleteOutsourcingOrder(*conn_, o.wxsgd).message, outsourcing::deleteAuditedText);

        // Send-out: the first line stamps the header, the second leaves it.
        QVERIFY(sendOutLine(*conn_, o.wxsgd, 1, QDate(2031, 7, 10), "发料员").ok());
        QCOMPARE(head(o.wxsgd, "fcr").toString(), QStringLiteral("发料员"));
        QCOMPARE(head(o.wxsgd, "fcrq").toString(), QStringLiteral("2031-07-10"));
        const OutsourcedLineResult twice = sendOutLine(*conn_, o.wxsgd, 1, QDate(2031, 7, 11), "又一个");
        QCOMPARE(twice.message, outsourcing::lineSentText);
        QCOMPARE(twice.kind, OutsourcedLineResult::Already);   // told with the information icon
        QVERIFY(sendOutLine(*conn_, o.wxsgd, 2, QDate(2031, 7, 12), "第二人").ok());
        QCOMPARE(head(o.wxsgd, "fcrq").toString(), QStringLiteral("2031-07-10"));

        // Completion: the header is complete with its last open line only.
        const QDateTime when(QDate(2031, 7, 18), QTime(9, 30));
        QVERIFY(completeLine(*conn_, o.wxsgd, 1, 990, when, "完成人", kToday).ok());
        QVERIFY(completeLine(*conn_, o.wxsgd, 3, 500, when, "完成人", kToday).ok());   // never sent
        QCOMPARE(head(o.wxsgd, "wcr").toString(), QString());
        const OutsourcedLineResult again = completeLine(*conn_, o.wxsgd, 1, 1, when, "完成人", kToday);
        QCOMPARE(again.message,
                 QStringLiteral("[外协单号：") + o.wxsgd
                     + QStringLiteral("| 部件：封面| 工序：覆膜] 加工完成,不需要再完成!"));
        QCOMPARE(lineValue(o.wxsgd, 1, "shsl").toDouble(), 990.0);
        QVERIFY(completeLine(*conn_, o.wxsgd, 2, 1000, when, "完成人", kToday).ok());
        QCOMPARE(head(o.wxsgd, "wcr").toString(), QStringLiteral("完成人"));
        QCOMPARE(head(o.wxsgd, "wcrq").toString(), QStringLiteral("2031-07-20"));

        // Restore: completed -> sent clears the header's completion; a stale window is refused.
        OutsourcedLineResult r = restoreLine(*conn_, o.wxsgd, 2, OutsourcedLineState::Completed);
        QCOMPARE(r.message, outsourcing::restoredFromCompletedText);
        QCOMPARE(head(o.wxsgd, "wcr").toString(), QString());
        QCOMPARE(lineValue(o.wxsgd, 2, "shsl").toDouble(), 0.0);
        QCOMPARE(restoreLine(*conn_, o.wxsgd, 2, OutsourcedLineState::Completed).message, outsourcing::lineChangedText);
        // sent -> waiting: line 2 is then not sent, but line 1 still is; the header's send-out
        // goes because a line of the order is not sent.
        QCOMPARE(restoreLine(*conn_, o.wxsgd, 2, OutsourcedLineState::Sent).message, outsourcing::restoredFromSentText);
        QCOMPARE(head(o.wxsgd, "fcr").toString(), QString());
        QCOMPARE(restoreLine(*conn_, o.wxsgd, 2, OutsourcedLineState::Sent).message, outsourcing::nothingToRestoreText);
        QVERIFY(completeLine(*conn_, o.wxsgd, 2, 1000, when, "完成人", kToday).ok());
        QCOMPARE(head(o.wxsgd, "wcr").toString(), QStringLiteral("完成人"));

        // Payments from both desks: one ledger, each with its own numbers.
        SupplierPaymentResult p = SaveOutsourcingPayment(*conn_, {o.wxsgd, QDate(2031, 7, 19), "出纳", "300", "首付"},
                                                         OutsourcingDesk::Business, 2);
        QVERIFY(p.ok());
        QCOMPARE(p.paymentId, (QStringLiteral("FK") + month() + QStringLiteral("0001")));
        p = SaveOutsourcingPayment(*conn_, {o.wxsgd, QDate(2031, 7, 20), "会计", "200", {}}, OutsourcingDesk::Finance,
                                   2);
        QCOMPARE(p.paymentId, (QStringLiteral("WXFK") + month() + QStringLiteral("0001")));
        QCOMPARE(p.paidBefore, 300.0);
        QCOMPARE(head(o.wxsgd, "jieqing").toDouble(), 500.0);
        QCOMPARE(head(o.wxsgd, "bfjq").toDouble(), 300.0);
        QCOMPARE(LoadOutsourcingPayments(*conn_, o.wxsgd).size(), 2);
        QCOMPARE(
            SaveOutsourcingPayment(*conn_, {o.wxsgd, kToday, "出纳", "300.01", {}}, OutsourcingDesk::Business, 2).why,
            PaymentRefusal::OverPayable);

        // Unaudit is refused by the first of finished, settled, paid that holds.
        QCOMPARE(unauditOutsourcingOrder(*conn_, o.wxsgd).message, outsourcing::finishedText);
        QVERIFY(restoreOutsourcingOrder(*conn_, o.wxsgd).ok());
        QCOMPARE(unauditOutsourcingOrder(*conn_, o.wxsgd).message, outsourcing::paidText);

        // Settlement closes the order for payment; the rest is left unpaid.
        QVERIFY(settleOutsourcingOrder(*conn_, o.wxsgd, "结帐人").ok());
        QCOMPARE(head(o.wxsgd, "ifJZ").toInt(), 1);
        QCOMPARE(settleOutsourcingOrder(*conn_, o.wxsgd, "结帐人").message, outsourcing::alreadySettledText);
        QCOMPARE(unauditOutsourcingOrder(*conn_, o.wxsgd).message, outsourcing::settledText);
        QCOMPARE(SaveOutsourcingPayment(*conn_, {o.wxsgd, kToday, "出纳", "1", {}}, OutsourcingDesk::Finance, 2).why,
                 PaymentRefusal::Settled);
        QCOMPARE(outsourcingCost(wo), 800.0);

        // The statement lists both payments with the order's firm and charge, from the view its
        // list reads, under its dialog's conditions (number contained, payment days from).
        const auto statement = [&](const QString& from) {
            QString sql = QStringLiteral("SELECT wxdw, jgzje, Dmoney FROM yw_receiveMenyWX WHERE gdh LIKE ?");
            QVariantList values {QStringLiteral("%") + o.wxsgd + QStringLiteral("%")};
            if (!from.isEmpty()) {
                sql += QStringLiteral(" AND Fdate >= ?");
                values << from;
            }
            return conn_->query(sql + QStringLiteral(" ORDER BY gdh, receiveID"), values);
        };
        const RecordSet st = statement(QString());
        QCOMPARE(st.count(), 2);
        QCOMPARE(st.row(0).string("wxdw").trimmed(), QStringLiteral("彩印装订厂"));
        QCOMPARE(st.row(0).toDouble("jgzje"), 800.0);
        QCOMPARE(st.row(0).toDouble("Dmoney") + st.row(1).toDouble("Dmoney"), 500.0);
        QCOMPARE(statement(QStringLiteral("2031-07-20")).count(), 1);

        // The summary of the firm, by the statement its list runs: payable, paid, left by
        // settlement, nothing open.
        const RecordSet sum =
            conn_->query(OutsourcingSummaryStatement(QStringLiteral("m.wxdw = ? AND ")
                                                     + outsourcingSettledTerm(OutsourcingSettledState::Settled)),
                         {QStringLiteral("彩印装订厂")});
        QCOMPARE(sum.count(), 1);
        QCOMPARE(sum.row(0).toDouble("ysk"), 800.0);
        QCOMPARE(sum.row(0).toDouble("yjsk"), 500.0);
        QCOMPARE(sum.row(0).toDouble("jzje"), 300.0);
        QCOMPARE(sum.row(0).toDouble("wsk"), 0.0);

        // Back: unsettled, the payments deleted, then the unaudit takes the charge off again.
        QVERIFY(unsettleOutsourcingOrder(*conn_, o.wxsgd).ok());
        for (const SupplierPayment& pay : LoadOutsourcingPayments(*conn_, o.wxsgd))
            QVERIFY(DeleteOutsourcingPayment(*conn_, o.wxsgd, pay.receiveID, 2) != 0);
        QCOMPARE(head(o.wxsgd, "jieqing").toDouble(), 0.0);
        QCOMPARE(head(o.wxsgd, "bfjq").toDouble(), 800.0);
        QVERIFY(unauditOutsourcingOrder(*conn_, o.wxsgd).ok());
        QCOMPARE(outsourcingCost(wo), 0.0);
        QVERIFY(deleteOutsourcingOrder(*conn_, o.wxsgd).ok());
        QCOMPARE(count("SELECT COUNT(*) FROM yw_wxgdSub WHERE wxsgd = ?", {o.wxsgd}), 0);
    }

    // Work order steps to an order: the ticked steps numbered in list order with the work
    // order's header values; a step once given out is marked.
    void stepsFromWorkOrder()
    {
        const QString wo = workOrder();
        conn_->exec("UPDATE YW_printGD SET jbr = '王经办', kdrq = ?, jhrq = ? WHERE scdh = ?",
                    {QDateTime(QDate(2031, 7, 2), QTime(0, 0)), QDateTime(QDate(2031, 7, 28), QTime(0, 0)), wo});
        const char* steps[][5] = {
            {"封面", "1", "G01", "印刷", "否"}, {"封面", "2", "G02", "覆膜", "是"}, {"内页", "1", "G03", "装订", "是"}};
        for (const auto& st : steps)
            conn_->exec(
                "INSERT INTO YW_printGDsubGX (scdh, bjname, jgsx, gxbm, gxmc, sfwf, jgsl, fhs, dw) "
                "VALUES (?, ?, ?, ?, ?, ?, 1000, 20, '张')",
                {wo, QString::fromUtf8(st[0]), st[1], st[2], QString::fromUtf8(st[3]), QString::fromUtf8(st[4])});
        QVector<OutsourcingStep> listed = outsourcingStepsOf(*conn_, wo);
        QCOMPARE(listed.size(), 3);
        QCOMPARE(listed.at(1).outsourced, true);
        QCOMPARE(listed.at(0).outsourced, false);
        QVERIFY(outsourcingStepsOf(*conn_, "  ").isEmpty());

        const OutsourcingStepPick pick = pickOutsourcingSteps(*conn_, wo, listed, {1, 2});
        QVERIFY(pick.workOrderFound);
        QCOMPARE(pick.jbr, QStringLiteral("王经办"));
        QCOMPARE(pick.jhrq, QDate(2031, 7, 28));
        QCOMPARE(pick.lines.size(), 2);
        QCOMPARE(pick.lines.at(0).xh, 1);
        QCOMPARE(pick.lines.at(1).xh, 2);
        QCOMPARE(pick.lines.at(1).xmmc, QStringLiteral("装订"));
        QCOMPARE(pick.lines.at(1).gxxh, QStringLiteral("1"));
        QCOMPARE(pick.lines.at(1).fcsl, 1000.0);
        QCOMPARE(pick.lines.at(1).slsh, 20.0);

        OutsourcingOrder o = order(wo, 50);
        o.lines = pick.lines;
        o.jsrq = QDate(2031, 7, 29);
        QCOMPARE(saveOutsourcingOrder(*conn_, o, kToday, pick.jhrq).message, outsourcing::endAfterDeliveryText);
        o.jsrq = pick.jhrq;
        QVERIFY(saveOutsourcingOrder(*conn_, o, kToday, pick.jhrq).ok());
        listed = outsourcingStepsOf(*conn_, wo);
        QCOMPARE(listed.at(0).givenOut, false);
        QCOMPARE(listed.at(1).givenOut, true);
        QCOMPARE(listed.at(2).givenOut, true);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QDate>("delivery");
        QTest::addColumn<QString>("message");
        const QDate a(2031, 7, 1), b(2031, 7, 9);
        QTest::newRow("no firm") << QStringLiteral("  ") << a << b << QDate() << outsourcing::noFirmText;
        QTest::newRow("end before start")
            << QStringLiteral("厂") << b << a << QDate() << outsourcing::endBeforeStartText;
        QTest::newRow("end after delivery")
            << QStringLiteral("厂") << a << b << QDate(2031, 7, 8) << outsourcing::endAfterDeliveryText;
        QTest::newRow("end on delivery") << QStringLiteral("厂") << a << b << b << QString();
        QTest::newRow("same day") << QStringLiteral("厂") << a << a << QDate() << QString();
    }
    void saveRefusals()
    {
        QFETCH(QString, firm);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QDate, delivery);
        QFETCH(QString, message);
        const int before = count("SELECT COUNT(*) FROM yw_wxgdMain");
        OutsourcingOrder o = order(workOrder(), 10);
        o.wxdw = firm;
        o.ksrq = start;
        o.jsrq = end;
        const OutsourcingSaveResult r = saveOutsourcingOrder(*conn_, o, kToday, delivery);
        QCOMPARE(r.message, message);
        QCOMPARE(count("SELECT COUNT(*) FROM yw_wxgdMain"), before + (message.isEmpty() ? 1 : 0));
    }

    // A number no column takes or a text with NUL or too long for its column, in the order and
    // in a payment of it: refused with the box named, nothing stored.
    void hostileValues_data()
    {
        test::hostileRows(account::templateColumnLength("yw_wxgdMain", "sm"), "发出数量", "说明");
    }
    void hostileValues()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QFETCH(QString, box);
        const int before = count("SELECT COUNT(*) FROM yw_wxgdMain");
        OutsourcingOrder o = order(workOrder(), 10);
        o.lines[1].fcsl = number;
        o.sm = text;
        const OutsourcingSaveResult r = saveOutsourcingOrder(*conn_, o, kToday);
        QVERIFY(!r.ok());
        QVERIFY2(r.message.contains(box), qPrintable(r.message));
        QCOMPARE(count("SELECT COUNT(*) FROM yw_wxgdMain"), before);
        QCOMPARE(o.wxsgd, QString());
    }
    void hostilePayments_data()
    {
        test::hostileTypedRows(account::templateColumnLength("YW_receiveMeony", "by1"), "本次付款", "备注");
    }
    void hostilePayments()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, box);
        OutsourcingOrder o = order(workOrder(), 100);
        QVERIFY(saveOutsourcingOrder(*conn_, o, kToday).ok());
        QVERIFY(auditOutsourcingOrder(*conn_, o.wxsgd, "审核人").ok());
        for (OutsourcingDesk desk : {OutsourcingDesk::Business, OutsourcingDesk::Finance}) {
            const SupplierPaymentResult p =
                SaveOutsourcingPayment(*conn_, {o.wxsgd, kToday, "出纳", typed, text}, desk, 2);
            QCOMPARE(p.why, PaymentRefusal::Unwritable);
            QVERIFY2(p.message.contains(box), qPrintable(p.message));
        }
        QCOMPARE(count("SELECT COUNT(*) FROM YW_receiveMeony WHERE gdh = ?", {o.wxsgd}), 0);
        QCOMPARE(head(o.wxsgd, "jieqing").toDouble(), 0.0);
    }

    // A sum beyond its float column is refused in the order's words and writes nothing, on both
    // engines: the audit adding the order's charge to the work order's outsourcing cost, and a
    // payment whose open amount (the charge less what was paid) would not fit.
    void sumsBeyondTheColumn_data() { test::hostileSumRows({QStringLiteral("audit"), QStringLiteral("payment")}); }
    void sumsBeyondTheColumn()
    {
        QFETCH(QString, writer);
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(bool, refused);
        const QString wo = workOrder();
        const QString overflow = QStringLiteral("“加工总金额”录入数据超出允许范围!");
        if (writer == QLatin1String("audit")) {
            conn_->exec("INSERT INTO yw_lrtjHZ (scdh, wxcb) VALUES (?, ?)", {wo, first});
            OutsourcingOrder o = order(wo, second);
            QVERIFY(saveOutsourcingOrder(*conn_, o, kToday).ok());
            const OutsourcingStateResult r = auditOutsourcingOrder(*conn_, o.wxsgd, "审核人");
            QCOMPARE(r.message, refused ? overflow : QString());
            QCOMPARE(outsourcingCost(wo), refused ? first : first + second);
            QCOMPARE(head(o.wxsgd, "Checker").toString().isEmpty(), refused);
            return;
        }
        if (first < 0)
            QSKIP("a payment beyond a negative charge is refused as over the payable first");
        // Paid before: -second; a payment of 0 leaves first + second open.
        OutsourcingOrder o = order(wo, first);
        QVERIFY(saveOutsourcingOrder(*conn_, o, kToday).ok());
        QVERIFY(auditOutsourcingOrder(*conn_, o.wxsgd, "审核人").ok());
        conn_->exec("INSERT INTO YW_receiveMeony (receiveID, gdh, Dmoney, skbz) VALUES ('WXFK-STAGED', ?, ?, 'wxd')",
                    {o.wxsgd, -second});
        const SupplierPaymentResult p = SaveOutsourcingPayment(
            *conn_, {o.wxsgd, kToday, "出纳", QStringLiteral("0"), {}}, OutsourcingDesk::Business, 2);
        QCOMPARE(p.why, refused ? PaymentRefusal::Unwritable : PaymentRefusal::None);
        if (refused)
            QCOMPARE(p.message, QStringLiteral("“本次付款”录入数据超出允许范围!"));
        QCOMPARE(count("SELECT COUNT(*) FROM YW_receiveMeony WHERE gdh = ?", {o.wxsgd}), refused ? 1 : 2);
    }

    // Eight workstations whose clocks say other months saving new orders at once: every number
    // apart, each of the server's month.
    void orderNumbersOfTheServersMonthFromEightProcesses()
    {
        const QString wo = workOrder();
        QList<QByteArray> outputs;
        QList<QStringList> args;
        for (int w = 0; w < 8; ++w)
            args << QStringList {"--worker", "orders", db_, wo, QString::number(w + 1), "5"};
        QVERIFY(test::runWorkers(args, 600000, outputs));
        const QStringList numbers = test::printedLines(outputs);
        QCOMPARE(numbers.size(), 40);
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), 40);
        QCOMPARE(numbers.filter(QRegularExpression(QStringLiteral("^WX%1\\d{4}$").arg(month()))).size(), 40);
    }

    // A save over an order deleted meanwhile writes nothing; a date not given keeps the stored one.
    void saveOverStoredOrder()
    {
        OutsourcingOrder o = order(workOrder(), 10);
        QVERIFY(saveOutsourcingOrder(*conn_, o, kToday).ok());
        o.ksrq = QDate();
        o.lines.clear();
        QVERIFY(saveOutsourcingOrder(*conn_, o, kToday).ok());
        QCOMPARE(head(o.wxsgd, "ksrq").toString(), QStringLiteral("2031-07-01"));
        QCOMPARE(count("SELECT COUNT(*) FROM yw_wxgdSub WHERE wxsgd = ?", {o.wxsgd}), 0);
        QVERIFY(deleteOutsourcingOrder(*conn_, o.wxsgd).ok());
        const OutsourcingSaveResult gone = saveOutsourcingOrder(*conn_, o, kToday);
        QCOMPARE(gone.message, outsourcing::goneText);
        QCOMPARE(gone.kind, OutsourcingSaveResult::Missing);   // the form moves on from it
        QCOMPARE(count("SELECT COUNT(*) FROM yw_wxgdMain WHERE wxsgd = ?", {o.wxsgd}), 0);
        QCOMPARE(auditOutsourcingOrder(*conn_, o.wxsgd, "审核人").message, outsourcing::goneText);
        QCOMPARE(unauditOutsourcingOrder(*conn_, o.wxsgd).message, outsourcing::missingText);
    }

    // The stored order opened again, changed after its unaudit and saved: its charge and its
    // work order are what the next audit books, the unaudit takes off what that audit booked,
    // saving books nothing, and the delete leaves nothing on either work order.
    void chargeFollowsTheChangedOrder()
    {
        const QString first = workOrder(), second = workOrder();
        OutsourcingOrder o = order(first, 800);
        QVERIFY(saveOutsourcingOrder(*conn_, o, kToday).ok());
        const auto costs = [&] { return std::pair {outsourcingCost(first), outsourcingCost(second)}; };
        const auto savedAs = [&](const QString& workOrder, double charge) {
            OutsourcingOrder shown = asTheWindowSavesIt(*conn_, o.wxsgd);
            shown.sgd = workOrder;
            shown.jgzje = charge;
            return saveOutsourcingOrder(*conn_, shown, kToday).ok();
        };
        QVERIFY(savedAs(first, 800));
        QCOMPARE(costs(), std::pair(0.0, 0.0));
        QVERIFY(auditOutsourcingOrder(*conn_, o.wxsgd, "审核人").ok());
        QCOMPARE(costs(), std::pair(800.0, 0.0));
        QVERIFY(unauditOutsourcingOrder(*conn_, o.wxsgd).ok());
        QCOMPARE(costs(), std::pair(0.0, 0.0));
        QVERIFY(savedAs(first, 500));
        QVERIFY(auditOutsourcingOrder(*conn_, o.wxsgd, "审核人").ok());
        QCOMPARE(costs(), std::pair(500.0, 0.0));
        QVERIFY(unauditOutsourcingOrder(*conn_, o.wxsgd).ok());
        QVERIFY(savedAs(second, 300));
        QCOMPARE(costs(), std::pair(0.0, 0.0));
        QVERIFY(auditOutsourcingOrder(*conn_, o.wxsgd, "审核人").ok());
        QCOMPARE(costs(), std::pair(0.0, 300.0));
        QVERIFY(unauditOutsourcingOrder(*conn_, o.wxsgd).ok());
        QVERIFY(deleteOutsourcingOrder(*conn_, o.wxsgd).ok());
        QCOMPARE(costs(), std::pair(0.0, 0.0));
    }

    // The first audit of a work order makes its cost row, a second order adds to it.
    void costOfSeveralOrders()
    {
        const QString wo = workOrder();
        for (double charge : {120.0, 30.5}) {
            OutsourcingOrder o = order(wo, charge);
            QVERIFY(saveOutsourcingOrder(*conn_, o, kToday).ok());
            QVERIFY(auditOutsourcingOrder(*conn_, o.wxsgd, "审核人").ok());
        }
        QCOMPARE(count("SELECT COUNT(*) FROM yw_lrtjHZ WHERE scdh = ?", {wo}), 1);
        QCOMPARE(outsourcingCost(wo), 150.5);
    }

    void sendOutRefusals_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QDate>("send");
        QTest::addColumn<QString>("message");
        QTest::newRow("on the end date") << "2031-07-01"
                                         << "2031-07-25" << QDate(2031, 7, 25) << outsourcing::sentOkText;
        QTest::newRow("before the start") << "2031-07-01"
                                          << "2031-07-25" << QDate(2031, 6, 1) << outsourcing::sentOkText;
        QTest::newRow("after the end") << "2031-07-01"
                                       << "2031-07-25" << QDate(2031, 7, 26) << outsourcing::sendAfterEndText;
        QTest::newRow("end before start") << "2031-07-09"
                                          << "2031-07-01" << QDate(2031, 7, 1) << outsourcing::endBeforeStartSendText;
        QTest::newRow("no end, a start") << "2031-07-01"
                                         << "" << QDate(2031, 7, 1) << outsourcing::endBeforeStartSendText;
        QTest::newRow("no dates") << ""
                                  << "" << QDate(2031, 7, 1) << outsourcing::sendAfterEndText;
    }
    void sendOutRefusals()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QDate, send);
        QFETCH(QString, message);
        const QString no = auditedOrder(10);
        QVERIFY(!no.isEmpty());
        conn_->exec("UPDATE yw_wxgdMain SET ksrq = ?, jsrq = ? WHERE wxsgd = ?", {start, end, no});
        QCOMPARE(sendOutLine(*conn_, no, 1, send, "发料员").message, message);
        QCOMPARE(lineValue(no, 1, "subfcr").toString().isEmpty(), message != outsourcing::sentOkText);
        QCOMPARE(sendOutLine(*conn_, no, 9, QDate(2031, 7, 1), "发料员").kind, OutsourcedLineResult::Missing);
    }

    // A completed line is not sent out again; a date after the end asks before completion.
    void completedLineAndLateCompletion()
    {
        const QString no = auditedOrder(10);
        QVERIFY(completeLine(*conn_, no, 1, 5, QDateTime(kToday, QTime(8, 0)), "完成人", kToday).ok());
        QCOMPARE(sendOutLine(*conn_, no, 1, QDate(2031, 7, 2), "发料员").message, outsourcing::lineCompletedText);
        QVERIFY(!completionAfterEnd("2031-07-25", QDate(2031, 7, 25)));
        QVERIFY(completionAfterEnd("2031-07-25", QDate(2031, 7, 26)));
        QVERIFY(!completionAfterEnd("", QDate(2031, 7, 26)));
    }

    // What a list tells before its question, from the order as stored.
    void commandRefusals_data()
    {
        QTest::addColumn<QString>("state");   // set on an audited order
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("message");
        using C = OutsourcingCommand;
        QTest::newRow("unaudit, open") << "" << int(C::Unaudit) << QString();
        QTest::newRow("unaudit, not audited") << "Checker = ''" << int(C::Unaudit) << outsourcing::notAuditedText;
        QTest::newRow("unaudit, finished and settled")
            << "wcr = 'w', ifJZ = 1, jzr = 'j'" << int(C::Unaudit) << outsourcing::finishedText;
        QTest::newRow("unaudit, settled") << "ifJZ = 1, jzr = 'j'" << int(C::Unaudit) << outsourcing::settledText;
        QTest::newRow("restore, not finished") << "" << int(C::Restore) << outsourcing::notFinishedText;
        QTest::newRow("settle, settled") << "ifJZ = 1, jzr = 'j'" << int(C::Settle) << outsourcing::alreadySettledText;
        QTest::newRow("settle, not audited") << "Checker = ''" << int(C::Settle) << outsourcing::settleNotAuditedText;
        QTest::newRow("unsettle, open") << "" << int(C::Unsettle) << outsourcing::notSettledText;
    }
    void commandRefusals()
    {
        QFETCH(QString, state);
        QFETCH(int, command);
        QFETCH(QString, message);
        const QString no = auditedOrder(10);
        if (!state.isEmpty())
            conn_->exec(QStringLiteral("UPDATE yw_wxgdMain SET %1 WHERE wxsgd = ?").arg(state), {no});
        QCOMPARE(outsourcingCommandCheck(*conn_, no, OutsourcingCommand(command)).message, message);
        QCOMPARE(outsourcingCommandCheck(*conn_, "WX-NONE", OutsourcingCommand(command)).message,
                 outsourcing::missingText);
    }

    void paymentRefusals()
    {
        OutsourcingOrder o = order(workOrder(), 100);
        QVERIFY(saveOutsourcingOrder(*conn_, o, kToday).ok());
        const auto pay = [&](const QString& no, const char* amount) {
            return SaveOutsourcingPayment(*conn_, {no, kToday, "出纳", QString::fromUtf8(amount), {}},
                                          OutsourcingDesk::Business, 2)
                .why;
        };
        QCOMPARE(pay(o.wxsgd, "10"), PaymentRefusal::NotAudited);
        QCOMPARE(pay(QStringLiteral("WX-NONE"), "10"), PaymentRefusal::Missing);
        QVERIFY(auditOutsourcingOrder(*conn_, o.wxsgd, "审核人").ok());
        QCOMPARE(pay(o.wxsgd, " "), PaymentRefusal::EmptyAmount);
        QCOMPARE(pay(o.wxsgd, "100"), PaymentRefusal::None);   // equal to the charge passes
        QCOMPARE(head(o.wxsgd, "bfjq").toDouble(), 0.0);
        QCOMPARE(pay(o.wxsgd, "-20"), PaymentRefusal::None);   // a refund
        QCOMPARE(head(o.wxsgd, "jieqing").toDouble(), 80.0);
        QCOMPARE(DeleteOutsourcingPayment(*conn_, o.wxsgd, "FK-NONE", 2), 0.0);
        // A payment of 0 still counts as paid for the unaudit.
        OutsourcingOrder z = order(workOrder(), 0);
        QVERIFY(saveOutsourcingOrder(*conn_, z, kToday).ok());
        QVERIFY(auditOutsourcingOrder(*conn_, z.wxsgd, "审核人").ok());
        QCOMPARE(pay(z.wxsgd, "0"), PaymentRefusal::None);
        QCOMPARE(unauditOutsourcingOrder(*conn_, z.wxsgd).message, outsourcing::paidText);
    }

    // Clerks of both desks paying one order at once: distinct numbers, never above the charge,
    // the order's paid and unpaid amounts equal to the payments stored.
    void paymentsFromBothDesksAtOnce()
    {
        const QString no = auditedOrder(100);
        QVERIFY(!no.isEmpty());
        QList<QByteArray> outputs;
        QList<QStringList> args;
        for (const char* desk : {"b", "f", "b", "f"})
            args << QStringList {"--worker", "pay", db_, no, QString::fromLatin1(desk), "10"};
        QVERIFY(test::runWorkers(args, 600000, outputs));
        QStringList numbers;
        for (const QByteArray& out : outputs)
            for (const QByteArray& l : out.split('\n'))
                if (!l.trimmed().isEmpty() && l.trimmed() != "refused")
                    numbers << QString::fromLatin1(l.trimmed());
        QCOMPARE(numbers.size(), 33);   // 33 × 3 = 99 fits into 100, a 34th does not
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), 33);
        const double stored =
            conn_->scalar("SELECT SUM(Dmoney) FROM YW_receiveMeony WHERE gdh = ? AND skbz = 'wxd'", {no}).toDouble();
        QCOMPARE(stored, 99.0);
        QCOMPARE(head(no, "jieqing").toDouble(), stored);
        QCOMPARE(head(no, "bfjq").toDouble(), 1.0);
    }

    // Lines sent out while other workstations save the order again as its window saves it
    // (without the follow-up's marks): a send-out reported done is never lost by a save, before
    // or after it, and the order keeps its two lines.
    void sendOutWhileTheOrderIsSavedAgain()
    {
        OutsourcingOrder o = order(workOrder(), 10);
        QVERIFY(saveOutsourcingOrder(*conn_, o, kToday).ok());
        QList<QByteArray> outputs;
        const QList<QStringList> args {{"--worker", "resave", db_, o.wxsgd, "15"},
                                       {"--worker", "send", db_, o.wxsgd, "1"},
                                       {"--worker", "resave", db_, o.wxsgd, "15"},
                                       {"--worker", "send", db_, o.wxsgd, "2"}};
        QVERIFY(test::runWorkers(args, 600000, outputs));
        QCOMPARE(count("SELECT COUNT(*) FROM yw_wxgdSub WHERE wxsgd = ?", {o.wxsgd}), 2);
        for (const int line : {1, 2}) {
            const bool sent = outputs.at(line == 1 ? 1 : 3).trimmed() == "sent";
            QCOMPARE(!lineValue(o.wxsgd, line, "subfcr").toString().trimmed().isEmpty(), sent);
        }
        // Two workstations' saves, 30 in all, each done or refused by the retry's end.
        QCOMPARE(outputs.at(0).count('\n') + outputs.at(2).count('\n'), 30);
    }

    // A save killed inside its transaction leaves the order as it was: its lines and the
    // line sent out; the next save goes through and keeps the mark too.
    void killedSaveLeavesTheMarks()
    {
        OutsourcingOrder o = order(workOrder(), 10);
        QVERIFY(saveOutsourcingOrder(*conn_, o, kToday).ok());
        QVERIFY(sendOutLine(*conn_, o.wxsgd, 1, kToday, QStringLiteral("发料员")).ok());
        QVERIFY(test::killWhenHolding({"--worker", "resave-held", db_, o.wxsgd}));
        QCOMPARE(count("SELECT COUNT(*) FROM yw_wxgdSub WHERE wxsgd = ?", {o.wxsgd}), 2);
        QCOMPARE(lineValue(o.wxsgd, 1, "subfcr").toString(), QStringLiteral("发料员"));
        OutsourcingOrder again = asTheWindowSavesIt(*conn_, o.wxsgd);
        QVERIFY(saveOutsourcingOrder(*conn_, again, kToday).ok());
        QCOMPARE(lineValue(o.wxsgd, 1, "subfcr").toString(), QStringLiteral("发料员"));
        QVERIFY(lineValue(o.wxsgd, 2, "subfcr").toString().trimmed().isEmpty());
    }

    // The last open line of an order completed by another workstation while this one's change of
    // the other line is held until that workstation waits for it: completing line 1 leaves the
    // order complete with line 2 completed after it; restoring line 1 from completed leaves it
    // open, the order with it.
    void lineCompletedWhileAnotherChangeIsHeld_data()
    {
        QTest::addColumn<bool>("restoreFirst");
        QTest::addColumn<bool>("completed");
        QTest::newRow("line 1 completed") << false << true;
        QTest::newRow("line 1 restored from completed") << true << false;
    }
    void lineCompletedWhileAnotherChangeIsHeld()
    {
        QFETCH(bool, restoreFirst);
        QFETCH(bool, completed);
        const QString no = auditedOrder(10);
        QVERIFY(!no.isEmpty());
        const QDateTime when(kToday, QTime(8, 0));
        if (restoreFirst)
            QVERIFY(completeLine(*conn_, no, 1, 5, when, "完成人", kToday).ok());
        Connection other = test::openSuiteConnection(db_);
        {
            Transaction held(other);
            if (restoreFirst)
                QVERIFY(restoreLine(other, no, 1, OutsourcedLineState::Completed).ok());
            else
                QVERIFY(completeLine(other, no, 1, 5, when, "完成人", kToday).ok());
            QProcess worker;
            worker.start(QCoreApplication::applicationFilePath(), {"--worker", "complete", db_, no, "2"});
            QVERIFY(worker.waitForStarted());
            QVERIFY(test::waitUntilWaitingOrDone(*conn_, worker));
            held.commit();
            QVERIFY(test::waitUntilEnded(worker));
            QVERIFY(worker.readAllStandardOutput().contains("completed"));
        }
        QCOMPARE(lineValue(no, 1, "subwcr").toString().trimmed().isEmpty(), restoreFirst);
        QCOMPARE(lineValue(no, 2, "subwcr").toString().trimmed(), QStringLiteral("完成人"));
        QCOMPARE(head(no, "wcr").toString().trimmed().isEmpty(), !completed);
        QCOMPARE(head(no, "wcrq").toString().trimmed().isEmpty(), !completed);
    }

    // Workstations in pairs complete the two lines of an order of their own at once: every order
    // ends complete, with both its lines.
    void lastLinesCompletedAtOnce_data()
    {
        QTest::addColumn<int>("processes");
        QTest::newRow("8") << 8;
        if (const int more = test::moreRaceProcesses(8))
            QTest::newRow("QORV_RACE_PROCESSES") << more;
    }
    void lastLinesCompletedAtOnce()
    {
        QFETCH(int, processes);
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        for (int round = 0, rounds = test::raceRounds(30); round < rounds; ++round) {
            QList<QStringList> workers;
            QStringList orders;
            for (int p = 0; p < processes / 2; ++p) {
                const QString no = auditedOrder(10);
                QVERIFY(!no.isEmpty());
                orders << no;
                for (const char* line : {"1", "2"})
                    workers << QStringList {"--worker", "complete", db_, no, QString::fromLatin1(line), go};
            }
            QStringList outcomes;
            if (!test::raceWorkers(workers, go, outcomes))
                return;
            QCOMPARE(outcomes, QStringList(processes, QStringLiteral("completed")));
            QFile::remove(go);
            for (const QString& no : orders) {
                QCOMPARE(
                    count("SELECT COUNT(*) FROM yw_wxgdSub WHERE wxsgd = ? AND TRIM(COALESCE(subwcr, '')) <> ''", {no}),
                    2);
                QVERIFY2(!head(no, "wcr").toString().trimmed().isEmpty(), qPrintable(no));
            }
        }
    }

    // One line sent out from several workstations at once: sent once, by one of them.
    void oneLineSentFromSeveralStations()
    {
        const QString no = auditedOrder(10);
        QVERIFY(!no.isEmpty());
        QList<QByteArray> outputs;
        QList<QStringList> args;
        for (int w = 0; w < 4; ++w)
            args << QStringList {"--worker", "send", db_, no, "1"};
        QVERIFY(test::runWorkers(args, 600000, outputs));
        int sent = 0;
        for (const QByteArray& out : outputs)
            sent += out.trimmed() == "sent" ? 1 : 0;
        QCOMPARE(sent, 1);
        QCOMPARE(head(no, "fcr").toString(), lineValue(no, 1, "subfcr").toString());
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstOutsourcing tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_outsourcing.moc"
