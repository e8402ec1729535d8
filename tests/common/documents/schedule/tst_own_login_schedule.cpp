// The production schedule's writes as the operator's own server login (PostgreSQL). The work
// order's process steps (YW_printGDsubGX) are the work order windows' table; of it the plan
// (生产计划) writes a step's state and its production sequence (排序), the workshop (生产车间) the
// state, the start and the finish, and clears the sequence as its 恢复 takes a step back to not
// released. Each key's login gets UPDATE of those columns alone: his own windows' writes pass
// through the schedule's routines, every other change of the steps is refused (42501), and a
// column grant takes nothing from the table's whole grant another function gives. On SQLite
// there is no login of his own: nothing here runs.
#include "common/documents/schedule/production_schedule.h"
#include "database/account/operator_roles.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/held_login.h"
#include "tests/support/library_fixture.h"

#include <QtTest>

#include <functional>

using namespace qorv;

namespace {

const QString kPassword = QStringLiteral("own-login-pw");
const qint64 kStep = 91;
const StepKey kKey {QStringLiteral("GD91"), QStringLiteral("封面"), 1};

// The SQLSTATE of the server's refusal of `write`; empty when it passed.
QString refusalOf(const std::function<void()>& write)
{
    try {
        write();
    } catch (const DbError& e) {
        return e.nativeCode().isEmpty() ? e.text() : e.nativeCode();
    }
    return {};
}

// What one of the schedule's routines answered: empty when done, else "refused" or the refusal.
QString answerOf(const std::function<ScheduleResult()>& change)
{
    QString refused;
    const QString state = refusalOf([&] {
        if (!change().ok())
            refused = QStringLiteral("refused");
    });
    return state.isEmpty() ? refused : state;
}

}   // namespace

class TstOwnLoginSchedule : public QObject, public test::LibraryFixture
{
    Q_OBJECT

    Connection ownLogin()
    {
        return Connection::open(inst->connectionText(db), account::operatorRoleName(db, QStringLiteral("001")),
                                ownLoginPassword(kPassword), inst->settings());
    }

    double stored(const char* column)
    {
        return conn
            ->scalar(QStringLiteral("SELECT %1 FROM YW_printGDsubGX WHERE gdid = ?").arg(QLatin1String(column)),
                     {kStep})
            .toDouble();
    }

private slots:
    void initTestCase()
    {
        openAccountSetAs(QStringLiteral("DBSCHEDOWN"), QStringLiteral("张三"), QStringLiteral("计划"));
        if (!inst->isPostgres())
            QSKIP("the operator's own login: PostgreSQL");
        saveOwnLogin(QStringLiteral("001"), QStringLiteral("01"), kPassword);
    }
    void cleanupTestCase() { closeAccountSet(); }

    // The audited work order GD91 with its step 封面 1 (印刷), not released.
    void init()
    {
        for (const char* t : {"scgl_bmgdb", "YW_printGDsubGX", "YW_printGD"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn->exec(QStringLiteral("INSERT INTO YW_printGD (scdh, yjmc, Checker) VALUES ('GD91', '画册', '张三')"));
        conn->exec(QStringLiteral("INSERT INTO YW_printGDsubGX (gdid, scdh, jgsx, bjname, gxmc, jgsl, wcFlag) "
                                  "VALUES (?, 'GD91', '1', '封面', '印刷', 100, 0)"),
                   {kStep});
    }

    // The plan's release and sequence as a login holding 生产计划 alone, then the workshop's
    // start, finish and every stage back as one holding 生产车间 alone; the last, back to not
    // released, clears the sequence the plan gave.
    void eachKeysWindowsWriteAsHisLogin()
    {
        StepRelease release;
        release.stepId = kStep;
        release.key = kKey;
        release.department = QStringLiteral("D01");
        release.process = QStringLiteral("印刷");
        release.quantity = 100;
        roleHolds({QStringLiteral("scgl_scdd")});
        {
            Connection own = ownLogin();
            QCOMPARE(answerOf([&] { return releaseSteps(own, {release}); }), QString());
            QCOMPARE(answerOf([&] { return setStepSequence(own, {kStep}, 5); }), QString());
        }
        QCOMPARE(stored("wcFlag"), double(StepReleased));
        QCOMPARE(stored("scjhsx"), 5.0);
        roleHolds({QStringLiteral("scgl_scpd")});
        Connection own = ownLogin();
        const QDateTime when(QDate(2026, 5, 21), QTime(8, 0));
        const QString name = QStringLiteral("张三");
        const std::function<ScheduleResult()> keys[] = {
            [&] { return startSteps(own, {kKey}, when, name); },
            [&] { return finishStep(own, kKey, 100, when.addSecs(3600), name); },
            [&] { return undoSteps(own, {kKey}, {DeptFinished}); },
            [&] { return undoSteps(own, {kKey}, {DeptStarted}); },
            [&] { return undoSteps(own, {kKey}, {DeptNotStarted}); },
        };
        for (const auto& key : keys)
            QCOMPARE(answerOf(key), QString());
        QCOMPARE(stored("wcFlag"), double(StepNotReleased));
        QCOMPARE(stored("scjhsx"), 0.0);
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM scgl_bmgdb")).toInt(), 0);
    }

    // A statement of psql as his login, his role holding `keys` (after both keys' column grants,
    // which the regrant must take back): refused with 42501, or passing.
    void otherWritesOfTheStepsRefused_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("refused");
        const QStringList workshop {QStringLiteral("scgl_scpd")};
        const QStringList plan {QStringLiteral("scgl_scdd")};
        const QStringList neither {QStringLiteral("Gy_Department")};
        const QStringList planAndWorkOrder {QStringLiteral("scgl_scdd"), QStringLiteral("ywgl_printGD")};
        const auto update = [](const char* set) {
            return QStringLiteral("UPDATE YW_printGDsubGX SET %1 WHERE gdid = 91").arg(QLatin1String(set));
        };
        const QString insert = QStringLiteral("INSERT INTO YW_printGDsubGX (scdh, jgsx, bjname, gxmc, wcFlag) "
                                              "VALUES ('GD91', '2', '封面', '覆膜', 0)");
        const QString remove = QStringLiteral("DELETE FROM YW_printGDsubGX WHERE gdid = 91");
        QTest::newRow("workshop: the quantity to make") << workshop << update("jgsl = 1") << true;
        QTest::newRow("workshop: the process") << workshop << update("gxmc = '裱糊'") << true;
        QTest::newRow("workshop: a step added") << workshop << insert << true;
        QTest::newRow("workshop: a step deleted") << workshop << remove << true;
        QTest::newRow("plan: the finished quantity") << plan << update("wcsl = 1") << true;
        QTest::newRow("plan: who started it") << plan << update("kgr = '李四'") << true;
        QTest::newRow("plan: a step deleted") << plan << remove << true;
        QTest::newRow("neither: the sequence") << neither << update("scjhsx = 7") << true;
        QTest::newRow("neither: the state") << neither << update("wcFlag = 3") << true;
        QTest::newRow("plan: the step locked as it is read")
            << plan << QStringLiteral("SELECT gdid FROM YW_printGDsubGX WHERE gdid = 91 FOR UPDATE") << false;
        // The work order's own windows write its steps whole, but only while it is not audited:
        // an audited work order's steps change only by its unaudit, whoever asks.
        const QString unaudited = QStringLiteral("UPDATE YW_printGD SET Checker = '' WHERE scdh = 'GD91';");
        QTest::newRow("plan and the work order: the quantity")
            << planAndWorkOrder << unaudited + update("jgsl = 1") << false;
        QTest::newRow("plan and the work order: a step added") << planAndWorkOrder << unaudited + insert << false;
        QTest::newRow("plan and the work order: a step deleted") << planAndWorkOrder << unaudited + remove << false;
        QTest::newRow("plan and the work order, audited: the quantity")
            << planAndWorkOrder << update("jgsl = 1") << true;
        QTest::newRow("plan and the work order, audited: a step added") << planAndWorkOrder << insert << true;
        QTest::newRow("plan and the work order, audited: a step deleted") << planAndWorkOrder << remove << true;
    }
    void otherWritesOfTheStepsRefused()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, sql);
        QFETCH(bool, refused);
        // A statement before the probe's ";" is the owner's, putting the work order into its state.
        if (sql.contains(QLatin1Char(';'))) {
            conn->exec(sql.section(QLatin1Char(';'), 0, 0));
            sql = sql.section(QLatin1Char(';'), 1);
        }
        roleHolds({QStringLiteral("scgl_scdd"), QStringLiteral("scgl_scpd")});
        roleHolds(keys);
        Connection own = ownLogin();
        QCOMPARE(refusalOf([&] { own.exec(sql); }), refused ? QStringLiteral("42501") : QString());
    }
};

QTEST_MAIN(TstOwnLoginSchedule)
#include "tst_own_login_schedule.moc"
