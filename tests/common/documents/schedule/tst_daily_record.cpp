// The daily production records on a fresh account set: the pay of a line, a save of two workers
// and three lines with the labour cost it adds, the saves refused, the delete taking the stored
// pay back, the two summaries over a date range; several workstations saving one record and
// saving and deleting on one work order at once; a workstation killed in the middle of a save.
#include "common/documents/schedule/daily_record.h"
#include "platform/db/column_range.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/db/transaction.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/hostile_values.h"
#include "tests/support/worker_main.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <memory>

using namespace qorv;
using test::openSuite;

namespace {

const QDate kDay(2026, 12, 18);

WorkLine line(const char* part, const char* step, double quantity, double price, double coefficient = 1,
              const char* overtime = "", double overtimeHours = 0)
{
    WorkLine l;
    l.part = QString::fromUtf8(part);
    l.department = QStringLiteral("印刷车间");
    l.step = QString::fromUtf8(step);
    l.unit = QStringLiteral("张");
    l.quantity = quantity;
    l.price = price;
    l.coefficient = coefficient;
    l.overtimeItem = QString::fromUtf8(overtime);
    l.overtimeHours = overtimeHours;
    return l;
}

DailyRecord record(const QString& saveId, const QStringList& workers, const QVector<WorkLine>& lines,
                   const QDate& entry = kDay, const char* workOrder = "W1")
{
    DailyRecord r;
    r.saveId = saveId;
    r.workOrder = QString::fromUtf8(workOrder);
    r.item = QStringLiteral("画册");
    r.customer = QStringLiteral("华联");
    r.recorder = QStringLiteral("李四");
    r.productionDate = entry;
    r.entryDate = entry;
    r.workers = workers;
    r.lines = lines;
    return r;
}

// "--save <database> <saveId> <go>": saves one record of two workers once the go file exists.
int saveWorker(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(2));
    const DailySaveResult r = saveDailyRecord(
        c, record(args.at(1), {QStringLiteral("张三"), QStringLiteral("王五")}, {line("封面", "印刷", 1000, 0.5)}));
    std::printf("%s\n",
                r.kind == DailySaveResult::Done          ? "saved"
                    : r.kind == DailySaveResult::Already ? "already"
                                                         : "other");
    return 0;
}

// "--churn <database> <rounds> <go>": saves a record and deletes the first row of the one before,
// round after round, on one work order.
int churnWorker(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(2));
    const int rounds = args.at(1).toInt();
    QString previous;
    for (int i = 0; i < rounds; ++i) {
        const QString id = newDailyRecordId();
        if (saveDailyRecord(c,
                            record(id, {QStringLiteral("张三"), QStringLiteral("王五")},
                                   {line("封面", "印刷", 100 + i, 0.37, 1.1, "加班", 1.5)}))
                .kind
            != DailySaveResult::Done)
            return 2;
        if (!previous.isEmpty()) {
            const QVariant xh = c.scalar("SELECT MIN(xh) FROM scgl_WorkRecord WHERE rbid = ?", {previous});
            deleteWorkRecord(c, xh.toLongLong());
        }
        // Every station also deletes a row another one may be deleting at the same time.
        const QVariant any = c.scalar("SELECT MIN(xh) FROM scgl_WorkRecord");
        if (!any.isNull())
            deleteWorkRecord(c, any.toLongLong());
        previous = id;
    }
    std::printf("done\n");
    return 0;
}

// "--hold-save <database>": a save of three workers and two lines inside an open transaction,
// killed before its commit.
int holdSave(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    Transaction tx(c);
    if (saveDailyRecord(c,
                        record(QStringLiteral("held"),
                               {QStringLiteral("张三"), QStringLiteral("王五"), QStringLiteral("赵六")},
                               {line("封面", "印刷", 1000, 0.5), line("内页", "装订", 500, 0.2)}))
            .kind
        != DailySaveResult::Done)
        return 2;
    test::holdUntilKilled();
    return 3;
}

}   // namespace

class TstDailyRecord : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

    int count(const char* sql, const QVariantList& values = {}) { return conn_->scalar(sql, values).toInt(); }
    double labour(const char* workOrder = "W1")
    {
        return conn_
            ->scalar("SELECT COALESCE(SUM(rgcb), 0) FROM yw_lrtjHZ WHERE scdh = ?", {QString::fromUtf8(workOrder)})
            .toDouble();
    }
    // The pay of the stored records of a work order (jtgz + jbf summed).
    double storedPay(const QString& workOrder)
    {
        return conn_
            ->scalar("SELECT COALESCE(SUM(COALESCE(jtgz, 0) + COALESCE(jbf, 0)), 0) FROM scgl_WorkRecord WHERE gdh = ?",
                     {workOrder})
            .toDouble();
    }
    // A summary by step and unit (`quantity`) or by worker as its list runs it, on the conditions
    // of its query dialog: the records saved from `from` to `to` (both included) and, when given,
    // of the step or worker `name` (trimmed).
    RecordSet summary(bool quantity, const QString& from, const QString& to, const QString& name)
    {
        const auto day = [](const QString& t) { return QDate::fromString(t, QStringLiteral("yyyy-MM-dd")); };
        QString where = QStringLiteral("tjsj >= ? AND tjsj <= ?");
        QVariantList values {day(from), day(to)};
        if (!name.trimmed().isEmpty()) {
            where += quantity ? QStringLiteral(" AND gxmc = ?") : QStringLiteral(" AND czy = ?");
            values << name.trimmed();
        }
        return conn_->query(quantity ? quantitySummarySql(where) : pieceworkSummarySql(where), values);
    }
    // The labour cost equals the stored records' pay.
    void verifyLabourIsStoredPay(const char* workOrder = "W1")
    {
        QVERIFY2(
            qAbs(labour(workOrder) - storedPay(QString::fromUtf8(workOrder))) < 1e-6,
            qPrintable(
                QStringLiteral("%1 against %2").arg(labour(workOrder)).arg(storedPay(QString::fromUtf8(workOrder)))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBDAILY"));
        conn_ = std::make_unique<Connection>(open());
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        for (const char* t : {"scgl_WorkRecord", "yw_lrtjHZ", "YW_printGDsubGX", "YW_printGD", "GY_printProcess"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn_->exec("INSERT INTO YW_printGD (scdh, yjmc, Checker) VALUES ('W1', '画册', '张三')");
        conn_->exec("INSERT INTO YW_printGD (scdh, yjmc, Checker) VALUES ('W2', '台历', '')");
        conn_->exec("INSERT INTO GY_printProcess (ProcessNo, ProcessName, ProcessPrice, ProcessMetering) "
                    "VALUES ('01', '加班', 15, '小时')");
        conn_->exec("INSERT INTO GY_printProcess (ProcessNo, ProcessName, ProcessPrice, ProcessMetering) "
                    "VALUES ('02', '印刷', 0.5, '张')");
        conn_->exec("INSERT INTO YW_printGDsubGX (scdh, bjname, jgsx, gxmc, jgsl, sfwf, sfzd) "
                    "VALUES ('W1', '封面', '1', '印刷', 3000, '否', '否')");
    }

    void payOfALine_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("coefficient");
        QTest::addColumn<double>("hours");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("piecework");
        QTest::addColumn<double>("overtime");
        QTest::newRow("piecework and overtime") << 0.5 << 1000.0 << 1.2 << 2.0 << 15.0 << 600.0 << 30.0;
        QTest::newRow("no coefficient, no pay") << 0.5 << 1000.0 << 0.0 << 0.0 << 15.0 << 0.0 << 0.0;
        QTest::newRow("overtime only") << 0.0 << 0.0 << 1.0 << 3.5 << 12.0 << 0.0 << 42.0;
    }
    void payOfALine()
    {
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(double, coefficient);
        QFETCH(double, hours);
        QFETCH(double, rate);
        QFETCH(double, piecework);
        QFETCH(double, overtime);
        WorkLine l;
        l.price = price;
        l.quantity = quantity;
        l.coefficient = coefficient;
        l.overtimeHours = hours;
        const WorkPay p = workPay(l, rate);
        QVERIFY(qAbs(p.piecework - piecework) < 1e-9);
        QVERIFY(qAbs(p.overtime - overtime) < 1e-9);
        QCOMPARE(p.labour(), p.piecework + p.overtime);
    }

    void processUnitAndPrice()
    {
        QCOMPARE(processUnit(*conn_, QStringLiteral(" 印刷 ")), QStringLiteral("张"));
        QCOMPARE(processPrice(*conn_, QStringLiteral("加班")), 15.0);
        QCOMPARE(processUnit(*conn_, QStringLiteral("烫金")), QString());
        QCOMPARE(processPrice(*conn_, QStringLiteral("烫金")), 0.0);
    }

    // Two workers and three lines write six rows, the first worker's lines first; every worker
    // gets the full pay of every line; the overtime rate is the stored process price; the labour
    // cost row is made once and holds the sum.
    void saveWritesARowPerWorkerAndLine()
    {
        const QVector<WorkLine> lines = {line("封面", "印刷", 1000, 0.5, 1.2, "加班", 2),
                                         line("内页", "印刷", 200, 0.1), line("封面", "覆膜", 10, 1, 1, "烫金", 4)};
        const DailySaveResult r = saveDailyRecord(
            *conn_, record(QStringLiteral("A"), {QStringLiteral("张三"), QStringLiteral("王五")}, lines));
        QCOMPARE(r.kind, DailySaveResult::Done);
        QCOMPARE(r.rows, 6);
        const double perWorker = 630 + 20 + 10;   // the unknown overtime item pays 0
        QVERIFY(qAbs(r.labourCost - 2 * perWorker) < 1e-9);
        QCOMPARE(count("SELECT COUNT(*) FROM yw_lrtjHZ WHERE scdh = 'W1'"), 1);
        QVERIFY(qAbs(labour() - 2 * perWorker) < 1e-9);
        const RecordSet rs =
            conn_->query("SELECT czy, bjmc, gxmc, jtgz, jbf, jbdj, jlr, tjsj, rbid FROM scgl_WorkRecord ORDER BY xh");
        QCOMPARE(rs.count(), 6);
        const char* order[][2] = {{"张三", "印刷"}, {"张三", "印刷"}, {"张三", "覆膜"},
                                  {"王五", "印刷"}, {"王五", "印刷"}, {"王五", "覆膜"}};
        int i = 0;
        for (const Row& row : rs) {
            QCOMPARE(row.string("czy"), QString::fromUtf8(order[i][0]));
            QCOMPARE(row.string("gxmc"), QString::fromUtf8(order[i][1]));
            QCOMPARE(row.string("rbid"), QStringLiteral("A"));
            QCOMPARE(row.value("tjsj").toDate(), kDay);
            ++i;
        }
        QCOMPARE(rs.first().value("jtgz").toDouble(), 600.0);
        QCOMPARE(rs.first().value("jbf").toDouble(), 30.0);
        QCOMPARE(rs.first().value("jbdj").toDouble(), 15.0);
        // A second record adds to the same summary row.
        QCOMPARE(saveDailyRecord(*conn_,
                                 record(QStringLiteral("B"), {QStringLiteral("张三")}, {line("封面", "印刷", 10, 0.5)}))
                     .kind,
                 DailySaveResult::Done);
        QCOMPARE(count("SELECT COUNT(*) FROM yw_lrtjHZ WHERE scdh = 'W1'"), 1);
        verifyLabourIsStoredPay();
    }

    // Saves that write nothing: the same record a second time, no worker, no line, a work order
    // not audited or not stored.
    void savesThatWriteNothing()
    {
        const DailyRecord first =
            record(QStringLiteral("A"), {QStringLiteral("张三")}, {line("封面", "印刷", 1000, 0.5)});
        QCOMPARE(saveDailyRecord(*conn_, first).kind, DailySaveResult::Done);
        const struct
        {
            const char* what;
            DailyRecord record;
            DailySaveResult::Kind kind;
            DailyRefusal why = DailyRefusal::Unwritable;   // when refused
        } cases[] = {
            {"the same record again", first, DailySaveResult::Already},
            {"no worker", record(QStringLiteral("C"), {}, {line("封面", "印刷", 1, 1)}), DailySaveResult::Refused,
             DailyRefusal::NothingToSave},
            {"no line", record(QStringLiteral("D"), {QStringLiteral("张三")}, {}), DailySaveResult::Refused,
             DailyRefusal::NothingToSave},
            {"not audited",
             record(QStringLiteral("E"), {QStringLiteral("张三")}, {line("封面", "印刷", 1, 1)}, kDay, "W2"),
             DailySaveResult::Refused, DailyRefusal::NotAudited},
            {"not stored",
             record(QStringLiteral("F"), {QStringLiteral("张三")}, {line("封面", "印刷", 1, 1)}, kDay, "W9"),
             DailySaveResult::Refused, DailyRefusal::NotAudited},
        };
        for (const auto& c : cases) {
            const DailySaveResult r = saveDailyRecord(*conn_, c.record);
            QVERIFY2(r.kind == c.kind, c.what);
            QVERIFY2(r.kind != DailySaveResult::Refused || r.why == c.why, c.what);
            QVERIFY2(r.rows == 0, c.what);
            QVERIFY2(count("SELECT COUNT(*) FROM scgl_WorkRecord") == 1, c.what);
            QVERIFY2(qAbs(labour() - 500) < 1e-9, c.what);
        }
        QCOMPARE(count("SELECT COUNT(*) FROM yw_lrtjHZ"), 1);
    }

    // A quantity no column holds or a part name with NUL or one character too many: refused with
    // the box named, before anything is written; the labour cost stays.
    void hostileValuesAreRefused_data() { test::hostileRows(50, "加工数量", "部件名称", 1000, "封面"); }
    void hostileValuesAreRefused()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QFETCH(QString, box);
        WorkLine l = line("封面", "印刷", number, 0.5);
        l.part = text;
        const DailySaveResult r = saveDailyRecord(*conn_, record(QStringLiteral("H"), {QStringLiteral("张三")}, {l}));
        QCOMPARE(r.kind, DailySaveResult::Refused);
        QVERIFY2(r.message.contains(box), qPrintable(r.message));
        QCOMPARE(count("SELECT COUNT(*) FROM scgl_WorkRecord"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM yw_lrtjHZ"), 0);
    }

    // A save whose pay would take the work order's labour cost beyond its float column is
    // refused as a value out of range (the window says so in its words) and writes nothing, on
    // both engines.
    void sumsBeyondTheColumn_data() { test::hostileSumRows(); }
    void sumsBeyondTheColumn()
    {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(bool, refused);
        conn_->exec("INSERT INTO yw_lrtjHZ (scdh, rgcb) VALUES ('W1', ?)", {first});
        const DailyRecord r = record(QStringLiteral("S"), {QStringLiteral("张三")}, {line("封面", "印刷", second, 1)});
        bool outOfRange = false;
        try {
            QCOMPARE(saveDailyRecord(*conn_, r).kind, DailySaveResult::Done);
        } catch (const DbError& e) {
            outOfRange = isOutOfRange(e);
        }
        QCOMPARE(outOfRange, refused);
        QCOMPARE(count("SELECT COUNT(*) FROM scgl_WorkRecord"), refused ? 0 : 1);
        QCOMPARE(labour(), refused ? first : first + second);
    }

    // A delete takes the row's stored pay back; a row deleted already changes nothing; a work
    // order without a summary row keeps none.
    void deleteTakesTheStoredPayBack()
    {
        QCOMPARE(saveDailyRecord(*conn_,
                                 record(QStringLiteral("A"), {QStringLiteral("张三"), QStringLiteral("王五")},
                                        {line("封面", "印刷", 25, 0.5, 1, "加班", 0.2)}))
                     .kind,
                 DailySaveResult::Done);
        const qint64 first = conn_->scalar("SELECT MIN(xh) FROM scgl_WorkRecord").toLongLong();
        WorkRecordDeleteResult d = deleteWorkRecord(*conn_, first);
        QVERIFY(d.ok());
        QCOMPARE(d.workOrder, QStringLiteral("W1"));
        QVERIFY(qAbs(d.labourCost - 15.5) < 1e-9);
        QVERIFY(qAbs(labour() - 15.5) < 1e-9);
        QCOMPARE(count("SELECT COUNT(*) FROM scgl_WorkRecord"), 1);
        d = deleteWorkRecord(*conn_, first);
        QVERIFY(!d.ok());
        QVERIFY(qAbs(labour() - 15.5) < 1e-9);
        verifyLabourIsStoredPay();
        // Without a summary row the delete changes no labour cost and makes no row.
        conn_->exec("DELETE FROM yw_lrtjHZ");
        QVERIFY(deleteWorkRecord(*conn_, conn_->scalar("SELECT MIN(xh) FROM scgl_WorkRecord").toLongLong()).ok());
        QCOMPARE(count("SELECT COUNT(*) FROM yw_lrtjHZ"), 0);
    }

    // Planned and recorded quantities of a part's step: every stored record of that step counts.
    void plannedAndRecorded()
    {
        QCOMPARE(plannedStepQuantity(*conn_, QStringLiteral("W1"), QStringLiteral("封面"), QStringLiteral("印刷")),
                 3000.0);
        QCOMPARE(plannedStepQuantity(*conn_, QStringLiteral("W1"), QStringLiteral("内页"), QStringLiteral("印刷")),
                 0.0);
        QCOMPARE(recordedStepQuantity(*conn_, QStringLiteral("W1"), QStringLiteral("封面"), QStringLiteral("印刷")),
                 0.0);
        saveDailyRecord(*conn_,
                        record(QStringLiteral("A"), {QStringLiteral("张三"), QStringLiteral("王五")},
                               {line("封面", "印刷", 1000, 0.5)}));
        saveDailyRecord(
            *conn_,
            record(QStringLiteral("B"), {QStringLiteral("张三")}, {line("封面", "印刷", 400, 0.5)}, kDay.addDays(-3)));
        QCOMPARE(recordedStepQuantity(*conn_, QStringLiteral("W1"), QStringLiteral("封面"), QStringLiteral("印刷")),
                 2400.0);
    }

    // The summaries: both ends of the range count, a name narrows to exactly that name.
    void summaries()
    {
        saveDailyRecord(*conn_,
                        record(QStringLiteral("A"), {QStringLiteral("张三"), QStringLiteral("王五")},
                               {line("封面", "印刷", 100, 0.125), line("内页", "装订", 7, 1, 1, "加班", 0.25)},
                               QDate(2026, 12, 1)));
        WorkLine other = line("封面", "印刷", 5, 1);
        other.unit = QStringLiteral("令");
        saveDailyRecord(*conn_, record(QStringLiteral("B"), {QStringLiteral("张三")}, {other}, QDate(2026, 12, 31)));
        saveDailyRecord(
            *conn_,
            record(QStringLiteral("C"), {QStringLiteral("张三")}, {line("封面", "印刷", 9, 1)}, QDate(2027, 1, 1)));

        RecordSet q = summary(true, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), QString());
        QStringList got;
        for (const Row& r : q)
            got << QStringLiteral("%1 %2 %3")
                       .arg(r.string("gxmc"), QString::number(r.value("jgsl").toDouble()), r.string("dww"));
        got.sort();   // the engines' collations order Chinese names differently
        QCOMPARE(
            got,
            (QStringList {QStringLiteral("印刷 200 张"), QStringLiteral("印刷 5 令"), QStringLiteral("装订 14 张")}));
        QCOMPARE(
            summary(true, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), QStringLiteral(" 装订 ")).count(),
            1);
        QCOMPARE(
            summary(true, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), QStringLiteral("装")).count(), 0);
        QCOMPARE(summary(true, QStringLiteral("2026-12-31"), QStringLiteral("2026-12-01"), QString()).count(), 0);

        RecordSet p = summary(false, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), QString());
        QCOMPARE(p.count(), 2);
        for (const Row& r : p) {
            const bool zhang = r.string("czy") == QStringLiteral("张三");
            QCOMPARE(r.value("jtgz").toDouble(), zhang ? 12.5 + 7 + 5 : 12.5 + 7);
            QCOMPARE(r.value("jbf").toDouble(), 3.75);
        }
        QCOMPARE(summary(false, QStringLiteral("2026-12-01"), QStringLiteral("2027-01-01"), QStringLiteral("张三"))
                     .first()
                     .value("jtgz")
                     .toDouble(),
                 33.5);
    }

    // Two workstations save the same record at once: it is written once.
    void oneRecordSavedByTwoStations()
    {
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QStringList outcomes;
        QVERIFY(test::raceWorkers({{"--save", db_, "same", go}, {"--save", db_, "same", go}}, go, outcomes));
        QCOMPARE(outcomes.count(QStringLiteral("saved")), 1);
        QCOMPARE(outcomes.count(QStringLiteral("already")), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM scgl_WorkRecord"), 2);
        QVERIFY(qAbs(labour() - 1000) < 1e-9);
    }

    // Three workstations save and delete on one work order, some deleting the same rows: the
    // labour cost stays the pay of the stored records.
    void savesAndDeletesOfSeveralStations()
    {
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QStringList outcomes;
        QVERIFY(test::raceWorkers({{"--churn", db_, "12", go}, {"--churn", db_, "12", go}, {"--churn", db_, "12", go}},
                                  go, outcomes));
        QCOMPARE(outcomes.count(QStringLiteral("done")), 3);
        QVERIFY(count("SELECT COUNT(*) FROM scgl_WorkRecord") > 0);
        verifyLabourIsStoredPay();
    }

    // A workstation killed while its save is open: no record row and no labour cost stays.
    void killedDuringASave()
    {
        QVERIFY(test::killWhenHolding({"--hold-save", db_}));
        QCOMPARE(count("SELECT COUNT(*) FROM scgl_WorkRecord"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM yw_lrtjHZ"), 0);
        // The work order is free for the next save.
        QCOMPARE(saveDailyRecord(
                     *conn_, record(QStringLiteral("held"), {QStringLiteral("张三")}, {line("封面", "印刷", 2, 0.5)}))
                     .kind,
                 DailySaveResult::Done);
        verifyLabourIsStoredPay();
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--save", saveWorker))
        return *code;
    if (const auto code = test::runAsWorker(app, "--churn", churnWorker))
        return *code;
    if (const auto code = test::runAsWorker(app, "--hold-save", holdSave))
        return *code;
    TstDailyRecord t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_daily_record.moc"
