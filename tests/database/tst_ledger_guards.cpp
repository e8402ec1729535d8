// The books' shared tables as an operator's own server login finds them (PostgreSQL): the
// periods, the usage log and the sequences are written only as the programs write them. Each
// direct attempt with an SQL client is refused by the server and changes nothing; the programs'
// own writes (the month-end close with its right, a stock document's locking read of its
// period, the usage log's rows and the log viewer's delete, an identity's next number) go on as
// his login. On SQLite there is no login of his own and nothing here applies.
#include <QtTest>

#include "common/documents/frame/frame_services.h"
#include "common/documents/stock/month_close.h"
#include "common/documents/stock/stock_document_checks.h"
#include "database/account/login_session.h"
#include "database/server/operator_grants.h"
#include "libs/permissions/permission_rows.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/test_server.h"

#include <memory>

using namespace qorv;

namespace {

// A connection to `physical` on the test server as `user`.
Connection openAs(const QString& physical, const QString& user, const QString& password)
{
    PgParams p = test::superuserParams(physical);
    p.user = user;
    p.password = password;
    return Connection::openPostgres(p);
}

}   // namespace

class TstLedgerGuards : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    std::unique_ptr<Connection> suite_;
    QString db_, physical_;
    QStringList roles_;   // the login roles this test made
    const QString password_ = QStringLiteral("Ledger-pw-3");

    QString clerkRole(const QString& code) const
    {
        return inst_->settings().databasePrefix.toLower() + QStringLiteral("ledger_") + code;
    }

    Connection asClerk(const QString& code) { return openAs(physical_, clerkRole(code), password_); }

    // What the guarded tables hold, as one text: a refused attempt leaves it as it was.
    QString guardedState()
    {
        QStringList parts;
        for (
            const char* sql :
            {"SELECT string_agg(concat_ws('|', KjYear, Period, qsrq, zzrq, Kfjzbz, beginflag), ';' "
             "ORDER BY KjYear, Period) FROM Gy_kjrlb",
             "SELECT string_agg(concat_ws('|', ID, GeginDate, userid, WorkList, State), ';' ORDER BY ID) "
             "FROM System_Log",
             "SELECT string_agg(concat_ws('|', sequencename, last_value), ';' ORDER BY sequencename) FROM pg_sequences "
             "WHERE sequencename IN ('system_log_id_seq', 'yw_xsdd_id_seq', 'kf_nowquan_nowquanid_seq')"})
            parts << suite_->scalar(QString::fromLatin1(sql)).toString();
        return parts.join(QLatin1Char('\n'));
    }

    void addLogRow(const QString& user, const QString& text)
    {
        suite_->exec(QStringLiteral("INSERT INTO System_Log (GeginDate, userid, WorkList, State) "
                                    "VALUES (LOCALTIMESTAMP(0), ?, ?, '进入')"),
                     {user, text});
    }

    ClosingPeriod january() const { return ClosingPeriod {2026, 1, true}; }

    MonthRun runW1() const
    {
        MonthRun r;
        r.operatorName = QStringLiteral("库管.张三");
        r.period = january();
        r.warehouses = {QStringLiteral("W1")};
        r.selected = {true};
        r.checkUnaudited = false;
        return r;
    }

private slots:
    void initTestCase()
    {
        if (!test::testOnPostgres())
            return;   // the rest is the server's
        test::openStockAccountSet(QStringLiteral("DBLEDGER"), inst_, db_, suite_);
        Connection& c = *suite_;
        physical_ = c.physicalName();
        // 001 (role 01) may close the month and delete the usage log; 002 (role 02) neither, and
        // keeps the sales orders.
        test::Installation::addRole(c, QStringLiteral("01"), QStringLiteral("库管"));
        test::Installation::addRole(c, QStringLiteral("02"), QStringLiteral("会计"));
        test::Installation::addOperator(c, QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("pw1"),
                                        QStringLiteral("01"));
        test::Installation::addOperator(c, QStringLiteral("002"), QStringLiteral("李四"), QStringLiteral("pw2"),
                                        QStringLiteral("02"));
        test::Installation::grantRight(c, QStringLiteral("01"), QStringLiteral("Kf_MonthCheck"));
        test::Installation::grantRight(c, QStringLiteral("01"), QStringLiteral("OPACC_xjrz_edit"));
        test::Installation::grantRight(c, QStringLiteral("02"), QStringLiteral("ywgl_xxdd"));
        c.exec(QStringLiteral("DELETE FROM Gy_kjrlb"));
        test::addPeriods(c, 2026);
        test::addWarehouse(c, QStringLiteral("W1"));
        c.exec(QStringLiteral("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W1')"));
        Connection su = Connection::openPostgres(test::superuserParams());
        Connection admin = inst_->openAsAdmin(db_);
        for (const char* code : {"001", "002"}) {
            const QString role = clerkRole(QString::fromLatin1(code));
            su.exec(QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD '%2'").arg(role, password_));
            roles_ << role;
            account::applyOperatorGrants(admin, physical_, role, QString::fromLatin1(code));
        }
    }

    void cleanupTestCase()
    {
        suite_.reset();
        inst_.reset();   // the databases, and with them every grant on them
        if (roles_.isEmpty())
            return;
        Connection su = Connection::openPostgres(test::superuserParams());
        for (const QString& role : roles_)
            su.exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
    }

    // Each direct attempt, in a transaction of its own, is refused as a missing privilege
    // (42501) and leaves the periods, the log and its numbering as they were.
    void directAttemptsRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("sql");
        const auto row = [](const char* name, const char* code, const char* sql) {
            QTest::newRow(name) << QString::fromLatin1(code) << QString::fromUtf8(sql);
        };
        // The periods.
        row("close a period without the right", "002",
            "UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE KjYear = 2026 AND Period = 1");
        row("move a period's dates", "001", "UPDATE Gy_kjrlb SET zzrq = qsrq WHERE KjYear = 2026 AND Period = 1");
        row("set the opening flag", "001", "UPDATE Gy_kjrlb SET beginflag = 1 WHERE KjYear = 2026 AND Period = 2");
        row("add a period", "001",
            "INSERT INTO Gy_kjrlb (KjYear, Period, qsrq, zzrq) VALUES (2031, 1, '2031-01-01', "
            "'2031-01-31')");
        row("delete the periods", "001", "DELETE FROM Gy_kjrlb WHERE KjYear = 2026");
        row("empty the periods", "001", "TRUNCATE Gy_kjrlb");
        row("lock the periods", "001", "LOCK TABLE Gy_kjrlb IN SHARE MODE");
        row("lock the periods exclusively", "002", "LOCK TABLE Gy_kjrlb IN ACCESS EXCLUSIVE MODE");
        row("drop the periods' guard", "001", "ALTER TABLE Gy_kjrlb DISABLE TRIGGER xt_guard_periods");
        // The usage log.
        row("rewrite his own log row", "001", "UPDATE System_Log SET WorkList = 'rewritten' WHERE userid = '001'");
        row("rewrite another's log row", "001", "UPDATE System_Log SET userid = '001' WHERE userid = '002'");
        row("delete another's log row", "001", "DELETE FROM System_Log WHERE userid = '002'");
        row("delete his own log row", "002", "DELETE FROM System_Log WHERE userid = '002'");
        row("delete through the viewer's function without its right", "002",
            "SELECT xt_delete_usage_log((SELECT json_agg(ID)::text FROM System_Log))");
        row("empty the log", "001", "TRUNCATE System_Log");
        row("number a log row himself", "001",
            "INSERT INTO System_Log (ID, userid, WorkList) VALUES (90001, '001', 'x')");
        row("lock the log", "001", "LOCK TABLE System_Log IN EXCLUSIVE MODE");
        row("lock the log against writers", "001", "LOCK TABLE System_Log IN ROW EXCLUSIVE MODE");
        // The sequences.
        row("move the log's sequence", "001", "SELECT setval(pg_get_serial_sequence('system_log', 'id'), 1)");
        row("move a sales order's sequence", "001", "SELECT setval(pg_get_serial_sequence('yw_xsdd', 'id'), 100000)");
        row("move current stock's sequence", "002",
            "SELECT setval(pg_get_serial_sequence('kf_nowquan', 'nowquanid'), 100000)");
        row("restart a sequence", "002", "ALTER SEQUENCE system_log_id_seq RESTART WITH 1");
        // Beyond the guarded tables: no table is emptied, and one he only reads is not locked.
        row("empty the documents", "001", "TRUNCATE Gy_InOutMain");
        row("lock the operators", "001", "LOCK TABLE Gy_Czygl IN EXCLUSIVE MODE");
        row("lock the sessions", "002", "LOCK TABLE Xt_LoginSession IN ACCESS SHARE MODE");
        // The grants behind the guards.
        row("grant himself the periods", "001", "SELECT xt_grant_ledger_guards('nobody')");
    }

    void directAttemptsRefused()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        QFETCH(QString, code);
        QFETCH(QString, sql);
        suite_->exec(QStringLiteral("DELETE FROM System_Log"));
        addLogRow(QStringLiteral("001"), QStringLiteral("his"));
        addLogRow(QStringLiteral("002"), QStringLiteral("another's"));
        const QString before = guardedState();
        Connection clerk = asClerk(code);
        std::optional<DbError> refused;
        {
            Transaction tx(clerk);
            refused = clerk.tryExec(sql);
        }
        QVERIFY2(refused, qPrintable(sql));
        QCOMPARE(refused->nativeCode(), QStringLiteral("42501"));
        QCOMPARE(guardedState(), before);
    }

    // No operator's login may empty, refer to or put a trigger on any table, nor move any
    // sequence, whatever his role holds.
    void noTableEmptiedNorSequenceMoved()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        for (const QString& role : roles_) {
            const QString held =
                suite_
                    ->scalar(QStringLiteral("SELECT string_agg(c.relname || ' ' || p.priv, ', ' ORDER BY c.relname) "
                                            "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                            "CROSS JOIN (VALUES ('TRUNCATE'), ('REFERENCES'), ('TRIGGER'), "
                                            "('UPDATE')) p (priv) WHERE n.nspname = 'public' "
                                            "AND ((c.relkind IN ('r', 'p') AND p.priv <> 'UPDATE') "
                                            "OR (c.relkind = 'S' AND p.priv = 'UPDATE')) "
                                            "AND has_table_privilege(?, c.oid, p.priv)"),
                             {role})
                    .toString();
            QVERIFY2(held.isEmpty(), qPrintable(role + QStringLiteral(": ") + held));
        }
    }

    // The month-end close and its reopening, as his own login with the close's right, write
    // the period's flag as before.
    void monthCloseWithItsRight()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        Connection clerk = asClerk(QStringLiteral("001"));
        const auto closed = [this] {
            return suite_->scalar(QStringLiteral("SELECT Kfjzbz FROM Gy_kjrlb WHERE KjYear = 2026 AND Period = 1"))
                .toInt();
        };
        const MonthOutcome close = closeMonth(clerk, runW1());
        QVERIFY2(close.ok(), qPrintable(close.message));
        QCOMPARE(closed(), 1);
        const MonthOutcome reopen = reopenMonth(clerk, runW1());
        QVERIFY2(reopen.ok(), qPrintable(reopen.message));
        QCOMPARE(closed(), 0);
    }

    // What every operator's programs do with these tables goes on as his login: a stock
    // document's save reads its period under a share lock, the usage log gets his rows (his
    // operator, the server's time, whatever the row says), the log viewer deletes the listed
    // rows with its right, and an identity numbers a row he adds.
    void programsWritesPass()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        suite_->exec(QStringLiteral("DELETE FROM System_Log"));
        Connection clerk = asClerk(QStringLiteral("002"));
        {
            Transaction tx(clerk);
            int year = 0, period = 0;
            QCOMPARE(documentPeriodRefusal(clerk, QDate(2026, 3, 10), year, period), std::nullopt);
            QCOMPARE(year, 2026);
            QCOMPARE(period, 3);
            tx.commit();
        }
        QVERIFY(WriteUsageLog(clerk,
                              {QStringLiteral("Kf_MonthCheck"), QStringLiteral("002"), QStringLiteral("desk"),
                               QStringLiteral("仓库管理"), QStringLiteral("user"), true}));
        clerk.exec(QStringLiteral("INSERT INTO System_Log (GeginDate, userid, WorkList, State) "
                                  "VALUES ('2001-01-01', '001', 'forged', '进入')"));
        const RecordSet rows = suite_->query(QStringLiteral(
            "SELECT ID, userid, GeginDate >= LOCALTIMESTAMP(0) - interval '1 day' FROM System_Log ORDER BY ID"));
        QCOMPARE(rows.count(), 2);
        QList<qint64> ids;
        for (const Row& r : rows) {
            QCOMPARE(r.string(1).trimmed(), QStringLiteral("002"));
            QVERIFY(r.toBool(2));
            ids << r.toInt64(0);
        }
        QVERIFY(ids.last() > ids.first());
        QVERIFY_THROWS_EXCEPTION(DbError, gatevale::deleteLogRows(clerk, ids));
        QCOMPARE(suite_->scalar(QStringLiteral("SELECT COUNT(*) FROM System_Log")).toInt(), 2);
        Connection viewer = asClerk(QStringLiteral("001"));
        gatevale::deleteLogRows(viewer, {ids.first()});
        QCOMPARE(suite_->scalar(QStringLiteral("SELECT COUNT(*) FROM System_Log")).toInt(), 1);
        // A sales order's identity and the number it drew, with the sales order's function.
        Transaction tx(clerk);
        clerk.exec(QStringLiteral("INSERT INTO yw_xsdd (scdh) VALUES ('LEDGER-1')"));
        const qint64 id = clerk.lastInsertId();
        QCOMPARE(clerk.scalar(QStringLiteral("SELECT id FROM yw_xsdd WHERE scdh = 'LEDGER-1'")).toLongLong(), id);
        QVERIFY(clerk.scalar(QStringLiteral("SELECT nextval(pg_get_serial_sequence('yw_xsdd', 'id'))")).toLongLong()
                > id);
    }

    // An account set whose operators hold what an older build granted (the periods, the
    // log and the sequences whole) loses it when the owner's next login brings its functions up.
    void olderGrantsTakenAtTheOwnersLogin()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        const QString role = clerkRole(QStringLiteral("001"));
        {
            Connection admin = inst_->openAsAdmin(db_);
            admin.exec(QStringLiteral("GRANT INSERT, UPDATE, DELETE ON Gy_kjrlb, System_Log TO \"%1\"").arg(role));
            admin.exec(QStringLiteral("GRANT UPDATE ON ALL SEQUENCES IN SCHEMA public TO \"%1\"").arg(role));
            admin.exec(QStringLiteral("COMMENT ON TABLE Xt_OperatorLogin IS 'qorv-functions:older'"));
        }
        {
            Connection clerk = asClerk(QStringLiteral("001"));
            Transaction tx(clerk);
            QCOMPARE(clerk.tryExec(QStringLiteral("LOCK TABLE Gy_kjrlb IN EXCLUSIVE MODE")), std::nullopt);
        }
        Connection admin = inst_->openAsAdmin(db_);
        account::ensureLoginSessionTable(admin);
        Connection clerk = asClerk(QStringLiteral("001"));
        for (const char* sql : {"LOCK TABLE Gy_kjrlb IN EXCLUSIVE MODE", "LOCK TABLE System_Log IN EXCLUSIVE MODE",
                                "SELECT setval(pg_get_serial_sequence('system_log', 'id'), 1)"}) {
            Transaction tx(clerk);
            const std::optional<DbError> refused = clerk.tryExec(QString::fromLatin1(sql));
            QVERIFY2(refused && refused->nativeCode() == QLatin1String("42501"), sql);
        }
    }
};

QTEST_GUILESS_MAIN(TstLedgerGuards)
#include "tst_ledger_guards.moc"
