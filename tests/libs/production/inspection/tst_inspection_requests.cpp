// The inspection request's data layer on a fresh account set: an audited work order whose steps
// the workshop finished offers its product to a request, which is saved under its number,
// audited, approved and completed; each state step and its refusals by the stored state; a save
// over a stored request and the values that do not fit; the request as the source of the
// finished-product receipt; two workstations approving (auditing) one request at once, once; a
// workstation killed in the middle of a save.
#include "common/documents/doclink/source_link.h"
#include "common/documents/stock/product_receipt.h"
#include "common/documents/schedule/production_schedule.h"
#include "libs/production/inspection/inspection_request.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/worker_main.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <memory>

using namespace qorv;
using namespace qorv::millvale;
using test::openSuite;

namespace {

const QString kOperator = QStringLiteral("生产部.张三");
const QDate kDay(2026, 5, 20);

InspectionRequest request(const QVector<QPair<QString, double>>& lines)
{
    InspectionRequest r;
    r.date = kDay;
    r.deptCode = QStringLiteral("D1");
    r.remark = QStringLiteral("首批");
    for (const auto& [product, quantity] : lines)
        r.lines.append({product, QStringLiteral("W1"), QString(), 0, quantity, QString(), QString()});
    return r;
}

using Step = std::function<StateResult(Connection&, qint64)>;

Step stepOf(const QString& action)
{
    if (action == QLatin1String("audit"))
        return [](Connection& c, qint64 id) { return auditInspection(c, id, kOperator); };
    if (action == QLatin1String("unaudit"))
        return unauditInspection;
    if (action == QLatin1String("approve"))
        return [](Connection& c, qint64 id) { return approveInspection(c, id, kOperator); };
    if (action == QLatin1String("unapprove"))
        return unapproveInspection;
    if (action == QLatin1String("complete"))
        return completeInspection;
    return reopenInspection;
}

// "--step <database> <action> <id> <go>": one state step once the go file exists.
int stepWorker(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(3));
    const StateResult r = stepOf(args.at(1))(c, args.at(2).toLongLong());
    std::printf("%s\n", r.ok() ? "done" : r.message.toUtf8().constData());
    return 0;
}

// "--hold-save <database>": saves a new request inside a transaction and stops before its
// commit, until it is killed.
int holdSave(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    Transaction tx(c);
    InspectionRequest r = request({{QStringLiteral("P1"), 500}, {QStringLiteral("P2"), 300}});
    saveInspectionRequest(c, r, kOperator);
    test::holdUntilKilled();
    return 3;
}

}   // namespace

class TstInspectionRequests : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    QString header(qint64 id, const char* column)
    {
        return value(QStringLiteral("SELECT %1 FROM PP_ApplyIOMain WHERE ApplyIOMainID = ?").arg(QLatin1String(column)),
                     {id})
            .toString()
            .trimmed();
    }
    qint64 saved(const QVector<QPair<QString, double>>& lines)
    {
        InspectionRequest r = request(lines);
        const OwnSaveResult s = saveInspectionRequest(*conn_, r, kOperator);
        if (s.kind != OwnSaveResult::Done)
            qWarning("save refused: %s", qPrintable(s.message));
        return r.id;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBINSPECT"));
        conn_ = std::make_unique<Connection>(open());
        Connection& c = *conn_;
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, isproduce, stopflag) VALUES "
               "('P1', '画册', 'A4', '本', 1, 0), ('P2', '台历', '16K', '本', 1, 0), ('P3', '海报', '', '张', 1, 1), "
               "('M1', '铜版纸', '', '张', 0, 0)");
        c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2) VALUES "
               "('P1', 'X', '箱', 5, 2), ('P1', 'Z', '包', 0, 1)");
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        for (const char* t : {"PP_ApplyIOSub", "PP_ApplyIOMain", "scgl_bmgdb", "YW_printGDsubGX", "YW_printGD"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn_->exec("UPDATE Gy_BillNumber SET IDNow = 1");
        conn_->exec("DELETE FROM Gy_Maxnum");
        // W1: audited, its product P1; W2 names no product; W3 a material that is missing.
        conn_->exec("INSERT INTO YW_printGD (scdh, yjmc, Checker, wlbh) VALUES ('W1', '画册', '主管.王五', 'P1'), "
                    "('W2', '台历', '', ''), ('W3', '海报', '', 'NOPE')");
    }

    // The work order's product for a line: found, none named, missing; and the producible
    // products by code or name, a stopped or not producible one refused.
    void productsForLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("workOrder");   // looked up as a work order number, else as a product
        QTest::addColumn<bool>("answered");    // an answer at all
        QTest::addColumn<QString>("product");
        QTest::newRow("work order") << "W1" << true << true << "P1";
        QTest::newRow("work order without product") << "W2" << true << true << "";
        QTest::newRow("work order of a missing material") << " W3 " << true << true << "";
        QTest::newRow("no work order") << "W9" << true << false << "";
        QTest::newRow("hostile number") << "W1' OR '1'='1" << true << false << "";
        QTest::newRow("product by code") << "P2" << false << true << "P2";
        QTest::newRow("product by name") << "画册" << false << true << "P1";
        QTest::newRow("stopped product") << "P3" << false << false << "";
        QTest::newRow("not producible") << "M1" << false << false << "";
    }
    void productsForLines()
    {
        QFETCH(QString, text);
        QFETCH(bool, workOrder);
        QFETCH(bool, answered);
        QFETCH(QString, product);
        const std::optional<WorkOrderProduct> p =
            workOrder ? productOfWorkOrder(*conn_, text) : producibleProduct(*conn_, text);
        QCOMPARE(p.has_value(), answered);
        if (p)
            QCOMPARE(p->mnumber, product);
        QCOMPARE(auxiliaryRate(*conn_, QStringLiteral("P1"), QStringLiteral("X")).value_or(-1), 2.5);
        QVERIFY(!auxiliaryRate(*conn_, QStringLiteral("P1"), QStringLiteral("Z")));   // a rate of 0
    }

    // The road: the workshop finishes the audited work order's steps, its product is offered for
    // inspection; the request is saved, audited, approved, completed once generated, and each
    // state taken back again.
    void workOrderToCompletedRequest()
    {
        Connection& c = *conn_;
        c.exec("INSERT INTO YW_printGDsubGX (scdh, bjname, jgsx, gxmc, jgbm, jgsl, fhs, sfwf, sfzd) "
               "VALUES ('W1', ?, '1', ?, ?, 1000, 50, ?, ?)",
               {QStringLiteral("封面"), QStringLiteral("印刷"), QStringLiteral("印刷车间"), QStringLiteral("否"),
                QStringLiteral("否")});
        const StepKey cover {QStringLiteral("W1"), QStringLiteral("封面"), 1};
        StepRelease rel;
        rel.stepId = c.scalar("SELECT gdid FROM YW_printGDsubGX WHERE scdh = 'W1'").toLongLong();
        rel.key = cover;
        rel.department = QStringLiteral("印刷车间");
        rel.quantity = 1000;
        const QDateTime when(kDay, QTime(8, 0));
        QVERIFY(releaseSteps(c, {rel}).ok());
        QVERIFY(startSteps(c, {cover}, when, QStringLiteral("李四")).ok());
        QVERIFY(finishStep(c, cover, 1000, when.addSecs(3600), QStringLiteral("李四")).ok());
        QCOMPARE(c.scalar("SELECT wcFlag FROM YW_printGDsubGX WHERE scdh = 'W1'").toInt(), int(StepFinished));

        const std::optional<WorkOrderProduct> p = productOfWorkOrder(c, QStringLiteral("W1"));
        QVERIFY(p && p->found());
        InspectionRequest r;
        r.date = kDay;
        r.deptCode = QStringLiteral("D1");
        r.lines = {
            {p->mnumber, QStringLiteral("W1"), QStringLiteral("X"), 400, 1000, QStringLiteral("首批"), QString()}};
        QCOMPARE(saveInspectionRequest(c, r, kOperator).kind, OwnSaveResult::Done);
        QCOMPARE(r.number, QStringLiteral("BJ00000001"));
        QCOMPARE(r.id, qint64(1));
        // The id comes from the rule 2412; both rules of the bill type moved on.
        QCOMPARE(value("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = '2412'").toInt(), 2);
        QCOMPARE(header(r.id, "billcode"), QStringLiteral("2414"));
        QCOMPARE(header(r.id, "Maker"), QStringLiteral("张三"));
        QCOMPARE(value("SELECT BatchNum FROM PP_V_SolidList WHERE ApplyIOMainID = ?", {r.id}).toString(),
                 QStringLiteral("W1"));
        QCOMPARE(value("SELECT assiunitname FROM PP_V_SolidList WHERE ApplyIOMainID = ?", {r.id}).toString(),
                 QStringLiteral("箱"));
        QCOMPARE(value("SELECT PlanQuantity FROM PP_V_SolidList WHERE ApplyIOMainID = ?", {r.id}).toDouble(), 1000.0);

        QVERIFY(auditInspection(c, r.id, kOperator).ok());
        QVERIFY(approveInspection(c, r.id, kOperator).ok());
        QCOMPARE(header(r.id, "ExecuteChecker"), QStringLiteral("张三"));
        QCOMPARE(completeInspection(c, r.id).message, inspectionNotGeneratedText);
        // Generated by what turns requests into demand (no window of the suite writes it).
        c.exec("UPDATE PP_ApplyIOMain SET IfBuildDemand = 1");
        QVERIFY(completeInspection(c, r.id).ok());
        QVERIFY(completeInspection(c, r.id).ok());   // complete again: no refusal
        QCOMPARE(value("SELECT IFComplete FROM PP_ApplyIOMain").toInt(), 1);
        // An audited request is neither rewritten nor deleted.
        InspectionRequest again = r;
        QCOMPARE(saveInspectionRequest(c, again, kOperator).message, inspectionAuditedText);
        QCOMPARE(deleteInspectionRequest(c, r.id).message, inspectionAuditedText);
        QVERIFY(reopenInspection(c, r.id).ok());
        QVERIFY(unapproveInspection(c, r.id).ok());
        QVERIFY(unauditInspection(c, r.id).ok());
        QVERIFY(deleteInspectionRequest(c, r.id).kind != OwnDeleteResult::Refused);
        QCOMPARE(value("SELECT COUNT(*) FROM PP_ApplyIOSub").toInt(), 0);
    }

    // Each step against the stored state it needs: done, or refused with the request's word
    // and nothing written.
    void stateSteps_data()
    {
        QTest::addColumn<QString>("setup");   // what the stored request is first
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("outcome");   // "done" or the refusal
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");   // the column afterwards
        const QString audited = QStringLiteral("UPDATE PP_ApplyIOMain SET Checker = '王五'");
        const QString approved = QStringLiteral("UPDATE PP_ApplyIOMain SET ExecuteChecker = '王五'");
        QTest::newRow("audit") << ""
                               << "audit"
                               << "done"
                               << "Checker"
                               << "张三";
        QTest::newRow("audit twice") << audited << "audit" << inspectionAlreadyAuditedText << "Checker"
                                     << "王五";
        QTest::newRow("unaudit") << audited << "unaudit"
                                 << "done"
                                 << "Checker"
                                 << "";
        QTest::newRow("unaudit not audited") << ""
                                             << "unaudit" << inspectionNotAuditedText << "Checker"
                                             << "";
        QTest::newRow("unaudit a taken line")
            << audited + QStringLiteral("; UPDATE PP_ApplyIOSub SET checkflag = 1 WHERE ApplyIOSubID = 2") << "unaudit"
            << inspectionTakenText << "Checker"
            << "王五";
        QTest::newRow("approve unaudited") << ""
                                           << "approve"
                                           << "done"
                                           << "ExecuteChecker"
                                           << "张三";
        QTest::newRow("approve twice") << approved << "approve" << inspectionAlreadyApprovedText << "ExecuteChecker"
                                       << "王五";
        QTest::newRow("unapprove") << approved << "unapprove"
                                   << "done"
                                   << "ExecuteChecker"
                                   << "";
        QTest::newRow("unapprove NULL") << "UPDATE PP_ApplyIOMain SET ExecuteChecker = NULL"
                                        << "unapprove" << inspectionNotApprovedText << "ExecuteChecker"
                                        << "";
        QTest::newRow("complete not generated") << ""
                                                << "complete" << inspectionNotGeneratedText << "IFComplete"
                                                << "0";
        QTest::newRow("complete generated") << "UPDATE PP_ApplyIOMain SET IfBuildDemand = 1"
                                            << "complete"
                                            << "done"
                                            << "IFComplete"
                                            << "1";
        QTest::newRow("reopen not complete") << ""
                                             << "reopen" << inspectionNotCompleteText << "IFComplete"
                                             << "0";
        QTest::newRow("reopen") << "UPDATE PP_ApplyIOMain SET IFComplete = 1"
                                << "reopen"
                                << "done"
                                << "IFComplete"
                                << "0";
        QTest::newRow("approve gone") << "DELETE FROM PP_ApplyIOSub; DELETE FROM PP_ApplyIOMain"
                                      << "approve" << inspectionGoneText << ""
                                      << "";
        QTest::newRow("complete gone") << "DELETE FROM PP_ApplyIOSub; DELETE FROM PP_ApplyIOMain"
                                       << "complete" << inspectionGoneText << ""
                                       << "";
    }
    void stateSteps()
    {
        QFETCH(QString, setup);
        QFETCH(QString, action);
        QFETCH(QString, outcome);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        const qint64 id = saved({{"P1", 10}, {"P2", 20}});
        for (const QString& sql : setup.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            conn_->exec(sql.trimmed());
        const StateResult r = stepOf(action)(*conn_, id);
        QCOMPARE(r.ok() ? QStringLiteral("done") : r.message, outcome);
        if (!column.isEmpty())
            QCOMPARE(header(id, column.toLatin1().constData()), stored);
    }

    // A save over a stored request rewrites its header and lines, numbered 1 to n in their new
    // order, keeping its number and kind; the last saver becomes its maker. A value that does not
    // fit names its line and writes nothing.
    void saveOverStored()
    {
        const qint64 id = saved({{"P1", 10}, {"P2", 20}});
        InspectionRequest r = request({{"P2", 2500}, {"P1", 5}});
        r.id = id;
        QCOMPARE(saveInspectionRequest(*conn_, r, QStringLiteral("李四")).kind, OwnSaveResult::Done);
        QCOMPARE(r.number, QStringLiteral("BJ00000001"));
        QCOMPARE(header(id, "Maker"), QStringLiteral("李四"));
        QCOMPARE(header(id, "billcode"), QStringLiteral("2414"));
        QCOMPARE(value("SELECT MNumber FROM PP_ApplyIOSub WHERE ApplyIOSubID = 1").toString(), QStringLiteral("P2"));
        QCOMPARE(value("SELECT planquantity FROM PP_ApplyIOSub WHERE ApplyIOSubID = 1").toDouble(), 2500.0);

        InspectionRequest big = request({{"P1", 1}, {"P2", 1}});
        big.lines[1].remark = QString(201, QLatin1Char('x'));
        const OwnSaveResult s = saveInspectionRequest(*conn_, big, kOperator);
        QCOMPARE(s.kind, OwnSaveResult::Failed);
        QCOMPARE(s.line, 2);
        QCOMPARE(value("SELECT COUNT(*) FROM PP_ApplyIOMain").toInt(), 1);
        QCOMPARE(saved({{"P1", 1}}), qint64(2));
        QCOMPARE(value("SELECT BillNum FROM PP_ApplyIOMain WHERE ApplyIOMainID = 2").toString(),
                 QStringLiteral("BJ00000002"));
    }

    // An audited request is the finished-product receipt's source: its lines give what they
    // still lack, up to the inspected quantity; an unaudited one gives nothing.
    void sourceOfTheReceipt()
    {
        const qint64 id = saved({{"P1", 10}, {"P2", 20}});
        {
            Transaction tx(*conn_);
            SourceLines src(*conn_, inspectionReceiptLink(), id);
            QVERIFY(!src.open());
        }
        QVERIFY(auditInspection(*conn_, id, kOperator).ok());
        Transaction tx(*conn_);
        SourceLines src(*conn_, inspectionReceiptLink(), id);
        QVERIFY(src.open());
        QCOMPARE(src.lacking(QStringLiteral("P2"), SourceLines::Received), 20.0);
        QVERIFY(src.spread(QStringLiteral("P2"), SourceLines::Received, 15, true));
        QVERIFY(!src.spread(QStringLiteral("P2"), SourceLines::Received, 6, true));
        src.flush();
        tx.commit();
        QCOMPARE(value("SELECT FactReceiptQuan FROM PP_ApplyIOSub WHERE MNumber = 'P2'").toDouble(), 15.0);
    }

    // Two workstations change one request's state at once: one does it, the other is told.
    void twoWorkstationsAtOnce_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("column");
        QTest::newRow("approve") << "approve" << inspectionAlreadyApprovedText << "ExecuteChecker";
        QTest::newRow("audit") << "audit" << inspectionAlreadyAuditedText << "Checker";
    }
    void twoWorkstationsAtOnce()
    {
        QFETCH(QString, action);
        QFETCH(QString, refusal);
        QFETCH(QString, column);
        const qint64 id = saved({{"P1", 10}});
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QList<QStringList> workers;
        for (int i = 0; i < 2; ++i)
            workers << QStringList {"--step", db_, action, QString::number(id), go};
        QStringList outcomes;
        if (!test::raceWorkers(workers, go, outcomes))
            return;
        outcomes.sort();
        QStringList expected {QStringLiteral("done"), refusal};
        expected.sort();
        QCOMPARE(outcomes, expected);
        QCOMPARE(header(id, column.toLatin1().constData()), QStringLiteral("张三"));
    }

    // A workstation killed while its save is open leaves no header, no line and the counters as
    // they were: the next save takes the first id and number.
    void killedDuringASave()
    {
        QVERIFY(test::killWhenHolding({"--hold-save", db_}));
        QCOMPARE(value("SELECT COUNT(*) FROM PP_ApplyIOMain").toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM PP_ApplyIOSub").toInt(), 0);
        QCOMPARE(value("SELECT IDNow FROM Gy_BillNumber WHERE BillCode = '2412'").toInt(), 1);
        QCOMPARE(saved({{"P1", 1}}), qint64(1));
        QCOMPARE(value("SELECT BillNum FROM PP_ApplyIOMain").toString(), QStringLiteral("BJ00000001"));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--step", stepWorker))
        return *code;
    if (const auto code = test::runAsWorker(app, "--hold-save", holdSave))
        return *code;
    TstInspectionRequests tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_inspection_requests.moc"
