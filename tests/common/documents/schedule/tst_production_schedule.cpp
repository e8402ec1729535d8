// The production schedule on a fresh account set: a step walked from not released to finished
// and back, each transition and each refusal checked against the stored rows; a start over
// several steps that one step refuses writes nothing; two workstations finishing one step at
// once, one wins; a workstation killed while its start over several steps is open leaves every
// step as it was; steps released while their work order is unaudited on another workstation.
#include "common/documents/schedule/production_schedule.h"
#include "common/documents/workorder/work_order_audit.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/hostile_values.h"
#include "tests/support/lock_waits.h"
#include "tests/support/worker_main.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <memory>

using namespace qorv;
using test::openSuite;

namespace {

const QDateTime kStart(QDate(2026, 12, 16), QTime(8, 30));
const QDateTime kEnd(QDate(2026, 12, 17), QTime(17, 5));

StepKey key(const char* workOrder, const char* component, double step)
{
    return {QString::fromUtf8(workOrder), QString::fromUtf8(component), step};
}

const StepKey kCover1 = key("W1", "封面", 1);
const StepKey kCover2 = key("W1", "封面", 2);
const StepKey kInside1 = key("W1", "内页", 1);
const StepKey kOther1 = key("W2", "封面", 1);

qint64 stepId(Connection& c, const StepKey& k)
{
    return c
        .scalar("SELECT gdid FROM YW_printGDsubGX WHERE scdh = ? AND bjname = ? AND TRIM(jgsx) = ?",
                {k.workOrder, k.component, QString::number(k.stepNumber)})
        .toLongLong();
}

StepRelease release(Connection& c, const StepKey& k)
{
    StepRelease r;
    r.stepId = stepId(c, k);
    r.key = k;
    r.department = QStringLiteral("印刷车间");
    r.process = QStringLiteral("印刷");
    r.machine = QStringLiteral("J01");
    r.unit = QStringLiteral("张");
    r.quantity = 1000;
    r.allowance = 50;
    r.plannedStart = kStart;
    return r;
}

// "--finish <database> <quantity> <go>": finishes the first cover step once the go file exists.
int finishWorker(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(2));
    const ScheduleResult r = finishStep(c, kCover1, args.at(1).toDouble(), kEnd, QStringLiteral("王五"));
    std::printf("%s\n", r.ok() ? "done" : qPrintable(QStringLiteral("refused %1").arg(r.storedState)));
    return 0;
}

// "--hold-start <database>": starts the three steps of W1 inside an open transaction and waits to
// be killed before its commit.
int holdStart(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    Transaction tx(c);
    if (!startSteps(c, {kCover1, kCover2, kInside1}, kStart, QStringLiteral("王五")).ok())
        return 2;
    test::holdUntilKilled();
    return 3;
}

// "--release <database> <step: 0 first cover, 1 second cover, 2 inside> [<go>]": releases the step
// of W1, once the go file exists when one is given; prints "done" or "refused".
int releaseWorker(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const StepKey steps[] = {kCover1, kCover2, kInside1};
    const StepRelease r = release(c, steps[args.at(1).toInt() % 3]);
    if (args.size() > 2)
        test::waitForGo(args.at(2));
    std::printf("%s\n", releaseSteps(c, {r}).ok() ? "done" : "refused");
    return 0;
}

// "--unaudit <database> <go>": unaudits W1 once the go file exists; prints "done" or "refused".
int unauditWorker(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(1));
    std::printf("%s\n", UnauditWorkOrder(c, QStringLiteral("W1"), QStringLiteral("李四")).ok() ? "done" : "refused");
    return 0;
}

}   // namespace

class TstProductionSchedule : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

    int flag(const StepKey& k)
    {
        return conn_->scalar("SELECT wcFlag FROM YW_printGDsubGX WHERE gdid = ?", {stepId(*conn_, k)}).toInt();
    }
    // isEnd of the department row, -1 when there is none.
    int dept(const StepKey& k)
    {
        const RecordSet rs = conn_->query("SELECT isEnd FROM scgl_bmgdb WHERE gdh = ? AND bjmc = ? AND gxh = ?",
                                          {k.workOrder, k.component, k.stepNumber});
        return rs.isEmpty() ? -1 : rs.first().value(0).toInt();
    }
    QVariant column(const StepKey& k, const char* name)
    {
        return conn_->scalar(QStringLiteral("SELECT %1 FROM YW_printGDsubGX WHERE gdid = ?").arg(QLatin1String(name)),
                             {stepId(*conn_, k)});
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBSCHED"));
        conn_ = std::make_unique<Connection>(open());
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        for (const char* t : {"scgl_bmgdb", "YW_printGDsubGX", "YW_printGD"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn_->exec("INSERT INTO YW_printGD (scdh, yjmc, Checker) VALUES ('W1', '画册', '张三')");
        conn_->exec("INSERT INTO YW_printGD (scdh, yjmc, Checker) VALUES ('W2', '台历', '')");
        for (const StepKey& k : {kCover1, kCover2, kInside1, kOther1})
            conn_->exec("INSERT INTO YW_printGDsubGX (scdh, bjname, jgsx, gxmc, jgbm, jgsl, fhs, sfwf, sfzd) "
                        "VALUES (?, ?, ?, '印刷', '印刷车间', 1000, 50, '否', '否')",
                        {k.workOrder, k.component, QString::number(k.stepNumber)});
    }

    void wordsAndColours()
    {
        QCOMPARE(planStateWord(0), QStringLiteral("未下达"));
        QCOMPARE(planStateColour(3), QColor(255, 192, 192));
        QVERIFY(planStateWord(4).isEmpty());
        QVERIFY(!planStateColour(-1).isValid());
        QCOMPARE(workshopStateWord(0), QStringLiteral("未开工"));
        QCOMPARE(workshopStateColour(1), QColor(192, 255, 192));
        QCOMPARE(workshopStateOfWord(QStringLiteral("完成")), 2);
        QCOMPARE(workshopStateOfWord(QStringLiteral("已完工")), -1);
        QCOMPARE(stateNumber(QVariant()), 0);
        QCOMPARE(stateNumber(QStringLiteral(" 2 ")), 2);
        // Stamps as the lists show them, from the text SQLite keeps or a date-time; the day that
        // stands for a planned date not given shows empty.
        QCOMPARE(stepTimeText(QStringLiteral("2024-05-06 08:30:15")), QStringLiteral("2024-05-06 08:30"));
        QCOMPARE(stepTimeText(QDateTime(QDate(2024, 5, 6), QTime(8, 30, 15))), QStringLiteral("2024-05-06 08:30"));
        QCOMPARE(stepTimeText(QStringLiteral("1900-10-10 00:00:00")), QString());
        QCOMPARE(stepTimeText(noPlannedDate()), QString());
        QCOMPARE(stepTimeText(QVariant()), QString());
        QCOMPARE(stepDateTime(QStringLiteral("2024-05-06")), QDateTime(QDate(2024, 5, 6), QTime(0, 0)));
    }

    // One step from not released to finished and back; every refusal leaves the stored rows as
    // they were. `stored` is the state the refusal names (department state for the workshop's
    // actions, -1 when there is no department row).
    void walkOfOneStep()
    {
        enum Op { Release, Start, Finish, Undo, Sequence };
        struct Case
        {
            const char* what;
            Op op;
            int shown;   // Undo: the state the workshop showed
            bool done;
            int stored;   // refused: the stored state named
            int wcFlag, isEnd;
        };
        const Case cases[] = {
            {"start before the release", Start, 0, false, -1, 0, -1},
            {"undo before the release", Undo, 0, false, -1, 0, -1},
            {"release", Release, 0, true, 0, 1, 0},
            {"release twice", Release, 0, false, 1, 1, 0},
            {"undo a start shown but not made", Undo, 1, false, 0, 1, 0},
            {"start", Start, 0, true, 0, 2, 1},
            {"start twice", Start, 0, false, 1, 2, 1},
            {"sequence of a started step", Sequence, 0, true, 0, 2, 1},
            {"finish", Finish, 0, true, 0, 3, 2},
            {"finish twice", Finish, 0, false, 2, 3, 2},
            {"sequence of a finished step", Sequence, 0, false, 3, 3, 2},
            {"start a finished step", Start, 0, false, 2, 3, 2},
            {"undo the finish", Undo, 2, true, 0, 2, 1},
            {"undo the finish again (the workshop's old screen)", Undo, 2, false, 1, 2, 1},
            {"undo the start", Undo, 1, true, 0, 1, 0},
            {"undo the release", Undo, 0, true, 0, 0, -1},
            {"undo the release twice", Undo, 0, false, -1, 0, -1},
            {"release again", Release, 0, true, 0, 1, 0},
        };
        int sequence = 5;
        for (const Case& c : cases) {
            ScheduleResult r;
            switch (c.op) {
            case Release: r = releaseSteps(*conn_, {release(*conn_, kCover1)}); break;
            case Start: r = startSteps(*conn_, {kCover1}, kStart, QStringLiteral("王五")); break;
            case Finish: r = finishStep(*conn_, kCover1, 1050, kEnd, QStringLiteral("赵六")); break;
            case Undo: r = undoSteps(*conn_, {kCover1}, {c.shown}); break;
            case Sequence: r = setStepSequence(*conn_, {stepId(*conn_, kCover1)}, sequence); break;
            }
            QVERIFY2(r.ok() == c.done, c.what);
            if (!c.done) {
                QVERIFY2(r.line == 1, c.what);
                QVERIFY2(r.storedState == c.stored,
                         qPrintable(QStringLiteral("%1: %2").arg(c.what).arg(r.storedState)));
            }
            QVERIFY2(flag(kCover1) == c.wcFlag, c.what);
            QVERIFY2(dept(kCover1) == c.isEnd, c.what);
            if (c.op == Sequence && c.done)
                QCOMPARE(column(kCover1, "scjhsx").toInt(), sequence);
            if (c.op == Finish && c.done) {
                QCOMPARE(column(kCover1, "wcsl").toDouble(), 1050.0);
                QCOMPARE(column(kCover1, "wcr").toString(), QStringLiteral("赵六"));
                QCOMPARE(column(kCover1, "wcDate").toDateTime(), kEnd);
                QCOMPARE(column(kCover1, "scjhsx").toInt(), sequence);   // the finish keeps the sequence
            }
            if (c.op == Undo && c.done && c.shown == 2) {
                // Back in production: the finish is gone, the start stays.
                QCOMPARE(column(kCover1, "wcsl").toDouble(), 0.0);
                QVERIFY(column(kCover1, "wcDate").isNull());
                QCOMPARE(column(kCover1, "wcr").toString(), QString());
                QCOMPARE(column(kCover1, "kgr").toString(), QStringLiteral("王五"));
                QCOMPARE(column(kCover1, "kgDate").toDateTime(), kStart);
            }
            if (c.op == Undo && c.done && c.shown == 1) {
                QVERIFY(column(kCover1, "kgDate").isNull());
                QCOMPARE(column(kCover1, "kgr").toString(), QString());
            }
            if (c.op == Undo && c.done && c.shown == 0)
                QCOMPARE(column(kCover1, "scjhsx").toInt(), 0);   // the release taken back clears the sequence
        }
    }

    // The department work order as released: its columns from the step, the planned start at the
    // minute, a planned end not given as the day that stands for it.
    void releaseWritesTheDepartmentOrder()
    {
        StepRelease r = release(*conn_, kCover2);
        r.plannedStart = QDateTime(QDate(2026, 12, 16), QTime(8, 30, 45));
        QVERIFY(releaseSteps(*conn_, {r}).ok());
        const RecordSet rs =
            conn_->query("SELECT gdid, bm, gxmc, jgdev, dww, jgsl, fhs, ksrq, jsrq, isEnd FROM scgl_bmgdb");
        QCOMPARE(rs.count(), 1);
        const Row row = rs.first();
        QCOMPARE(row.value("gdid").toLongLong(), stepId(*conn_, kCover2));
        QCOMPARE(row.string("bm"), QStringLiteral("印刷车间"));
        QCOMPARE(row.string("jgdev"), QStringLiteral("J01"));
        QCOMPARE(row.value("jgsl").toDouble(), 1000.0);
        QCOMPARE(row.value("fhs").toDouble(), 50.0);
        QCOMPARE(row.value("ksrq").toDateTime(), kStart);
        QCOMPARE(row.value("jsrq").toDateTime(), noPlannedDate());
        QVERIFY(isNoPlannedDate(row.value("jsrq").toDateTime()));
        QCOMPARE(row.value("isEnd").toInt(), 0);
        // The view of the workshop lists it with its step's state.
        QCOMPARE(conn_->scalar("SELECT wcFlag FROM scgl_v_scbmdd WHERE scdh = 'W1'").toInt(), 1);
    }

    // A quantity no column holds or a machine with NUL or one character too many in the second
    // step: the release is refused at that step with the box named, and neither step is released.
    void hostileValuesAreRefused_data() { test::hostileRows(50, "加工数量", "加工机器", 1000, "J01"); }
    void hostileValuesAreRefused()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QFETCH(QString, box);
        StepRelease hostile = release(*conn_, kCover2);
        hostile.quantity = number;
        hostile.machine = text;
        const ScheduleResult r = releaseSteps(*conn_, {release(*conn_, kCover1), hostile});
        QVERIFY(!r.ok());
        QCOMPARE(r.line, 2);
        QVERIFY2(r.message.contains(box), qPrintable(r.message));
        QCOMPARE(flag(kCover1), 0);
        QCOMPARE(flag(kCover2), 0);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM scgl_bmgdb").toInt(), 0);
    }

    // A release, a start, an undo and a sequence over several steps are all or nothing.
    void severalStepsAllOrNothing()
    {
        // The second step of the release belongs to a work order that is not audited.
        ScheduleResult r = releaseSteps(*conn_, {release(*conn_, kCover1), release(*conn_, kOther1)});
        QVERIFY(!r.ok());
        QCOMPARE(r.line, 2);
        QCOMPARE(flag(kCover1), 0);
        QCOMPARE(dept(kCover1), -1);

        QVERIFY(
            releaseSteps(*conn_, {release(*conn_, kCover1), release(*conn_, kCover2), release(*conn_, kInside1)}).ok());
        QVERIFY(startSteps(*conn_, {kCover2}, kStart, QStringLiteral("王五")).ok());
        r = startSteps(*conn_, {kCover1, kCover2, kInside1}, kStart, QStringLiteral("王五"));
        QVERIFY(!r.ok());
        QCOMPARE(r.line, 2);
        QCOMPARE(r.storedState, 1);
        QCOMPARE(flag(kCover1), 1);
        QCOMPARE(dept(kCover1), 0);
        QCOMPARE(flag(kInside1), 1);

        // The workshop showed the second as not started: the undo of all three is refused.
        r = undoSteps(*conn_, {kCover1, kCover2, kInside1}, {0, 0, 0});
        QVERIFY(!r.ok());
        QCOMPARE(r.line, 2);
        QCOMPARE(dept(kCover1), 0);
        QCOMPARE(dept(kInside1), 0);
        // As stored now, each goes back by one.
        QVERIFY(undoSteps(*conn_, {kCover1, kCover2, kInside1}, {0, 1, 0}).ok());
        QCOMPARE(flag(kCover1), 0);
        QCOMPARE(flag(kCover2), 1);
        QCOMPARE(dept(kCover2), 0);
        QCOMPARE(flag(kInside1), 0);

        conn_->exec("UPDATE YW_printGDsubGX SET wcFlag = 3 WHERE gdid = ?", {stepId(*conn_, kInside1)});
        r = setStepSequence(*conn_, {stepId(*conn_, kCover1), stepId(*conn_, kInside1)}, 7);
        QVERIFY(!r.ok());
        QCOMPARE(r.line, 2);
        QCOMPARE(r.storedState, 3);
        QCOMPARE(column(kCover1, "scjhsx").toInt(), 0);
        r = setStepSequence(*conn_, {stepId(*conn_, kCover1), 999999}, 7);
        QCOMPARE(r.storedState, -1);
    }

    // A released step that was never started is finished directly; its start stays empty.
    void finishWithoutStart()
    {
        QVERIFY(releaseSteps(*conn_, {release(*conn_, kCover1)}).ok());
        QVERIFY(finishStep(*conn_, kCover1, 0, kEnd, QStringLiteral("赵六")).ok());
        QCOMPARE(flag(kCover1), 3);
        QCOMPARE(dept(kCover1), 2);
        QVERIFY(column(kCover1, "kgDate").isNull());
    }

    // Two workstations finish the same step at once: one finishes it, the other is refused and
    // its quantity is not written.
    void twoStationsFinishOneStep()
    {
        QVERIFY(releaseSteps(*conn_, {release(*conn_, kCover1)}).ok());
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QStringList outcomes;
        QVERIFY(test::raceWorkers({{"--finish", db_, "111", go}, {"--finish", db_, "222", go}}, go, outcomes));
        QCOMPARE(outcomes.count(QStringLiteral("done")), 1);
        QCOMPARE(outcomes.count(QStringLiteral("refused 2")), 1);
        const double won = outcomes.first() == QLatin1String("done") ? 111 : 222;
        QCOMPARE(column(kCover1, "wcsl").toDouble(), won);
        QCOMPARE(flag(kCover1), 3);
        QCOMPARE(dept(kCover1), 2);
    }

    // A step released while the unaudit of its work order on another workstation is held until
    // the release waits for it: the release is refused, and the step stays as the unaudit left it,
    // with no task of the department.
    void releaseWaitsForAnUnaudit()
    {
        Connection other = openSuite(db_);
        {
            Transaction held(other);
            QVERIFY(UnauditWorkOrder(other, QStringLiteral("W1"), QStringLiteral("李四")).ok());
            QProcess worker;
            worker.start(QCoreApplication::applicationFilePath(), {"--release", db_, "0"});
            QVERIFY(worker.waitForStarted());
            QVERIFY(test::waitUntilWaitingOrDone(*conn_, worker));
            held.commit();
            QVERIFY(test::waitUntilEnded(worker));
            QCOMPARE(worker.readAllStandardOutput().trimmed(), QByteArray("refused"));
        }
        QCOMPARE(flag(kCover1), 0);
        QCOMPARE(dept(kCover1), -1);
    }

    // Workstations release the steps of a work order while another unaudits it, all at once:
    // either the unaudit went first and no step is released, or it is refused and every released
    // step has its department's task; the work order is never unaudited with a task left.
    void releasesAgainstAnUnaudit_data()
    {
        QTest::addColumn<int>("processes");
        QTest::newRow("8") << 8;
        if (const int more = test::moreRaceProcesses(8))
            QTest::newRow("QORV_RACE_PROCESSES") << more;
    }
    void releasesAgainstAnUnaudit()
    {
        QFETCH(int, processes);
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        for (int round = 0, rounds = test::raceRounds(30); round < rounds; ++round) {
            init();
            QList<QStringList> workers {{"--unaudit", db_, go}};
            for (int i = 1; i < processes; ++i)
                workers << QStringList {"--release", db_, QString::number(i % 3), go};
            QStringList outcomes;
            QVERIFY(test::raceWorkers(workers, go, outcomes));
            QFile::remove(go);
            const bool unaudited = outcomes.first() == QLatin1String("done");
            const int released = int(outcomes.count(QStringLiteral("done"))) - (unaudited ? 1 : 0);
            const int tasks = conn_->scalar("SELECT COUNT(*) FROM scgl_bmgdb WHERE gdh = 'W1'").toInt();
            const QString checker = conn_->scalar("SELECT Checker FROM YW_printGD WHERE scdh = 'W1'").toString();
            QCOMPARE(checker.trimmed().isEmpty(), unaudited);
            if (unaudited) {
                QCOMPARE(tasks, 0);
                QCOMPARE(
                    conn_->scalar("SELECT COUNT(*) FROM YW_printGDsubGX WHERE scdh = 'W1' AND wcFlag <> 0").toInt(), 0);
            } else {
                QCOMPARE(tasks, released);
                QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM YW_printGDsubGX WHERE scdh = 'W1' AND wcFlag = 1").toInt(),
                         released);
            }
        }
    }

    // A workstation killed while its start over three steps is open: every step stays released.
    void killedDuringAStart()
    {
        QVERIFY(
            releaseSteps(*conn_, {release(*conn_, kCover1), release(*conn_, kCover2), release(*conn_, kInside1)}).ok());
        QVERIFY(test::killWhenHolding({"--hold-start", db_}));
        for (const StepKey& k : {kCover1, kCover2, kInside1}) {
            QCOMPARE(flag(k), 1);
            QCOMPARE(dept(k), 0);
            QVERIFY(column(k, "kgDate").isNull());
        }
        // The steps are free for the next workstation.
        QVERIFY(startSteps(*conn_, {kCover1, kCover2, kInside1}, kStart, QStringLiteral("王五")).ok());
        QCOMPARE(flag(kInside1), 2);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--finish", finishWorker))
        return *code;
    if (const auto code = test::runAsWorker(app, "--hold-start", holdStart))
        return *code;
    if (const auto code = test::runAsWorker(app, "--release", releaseWorker))
        return *code;
    if (const auto code = test::runAsWorker(app, "--unaudit", unauditWorker))
        return *code;
    TstProductionSchedule t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_production_schedule.moc"
