// The books' shared tables as an operator's own server login finds them (PostgreSQL): the
// periods, the usage log and the sequences are written only as the programs write them. Each
// direct attempt with an SQL client is refused by the server and changes nothing; the programs'
// own writes (the month-end close with its right, a stock document's locking read of its
// period, the usage log's rows and the log viewer's delete, an identity's next number) go on as
// his login. The warehouses' closing flags change only by the closes that write them, each
// with its window's right. On SQLite there is no login of his own and nothing here applies.
#include <QtTest>

#include "common/documents/frame/frame_services.h"
#include "database/server/session_functions.h"
#include "common/documents/stock/month_close.h"
#include "common/documents/stock/opening_documents.h"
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

    // What the server answers `sql` of clerk `code`, run in a transaction of its own.
    std::optional<DbError> attempt(const QString& code, const QString& sql)
    {
        Connection clerk = asClerk(code);
        Transaction tx(clerk);
        return clerk.tryExec(sql);
    }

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
        return parts.join(QLatin1Char('\n')) + QLatin1Char('\n') + warehouseFlags();
    }

    // Every warehouse with its two closing flags.
    QString warehouseFlags()
    {
        return suite_
            ->scalar(
                QStringLiteral("SELECT string_agg(concat_ws('|', TRIM(WhCode), EndDealFlagWh, EndDealFlagChhs), ';' "
                               "ORDER BY WhCode) FROM Gy_Warehouse"))
            .toString();
    }

    // The warehouses' flags as the owner sets them (W1 closed, W2 open) and the initialisation
    // finished or not.
    void setClosings(bool initialised, const QString& flags = QStringLiteral("CASE WhCode WHEN 'W1' THEN 1 ELSE 0 END"))
    {
        suite_->exec(QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagWh = %1, EndDealFlagChhs = 0").arg(flags));
        suite_->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = ? WHERE SystemCode = 'KF' "
                                    "AND ItemCode = 'KFInit'"),
                     {initialised ? QStringLiteral("1") : QStringLiteral("0")});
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
        // keeps the sales orders;
        // 003 may close the opening period, 004 finish the initialisation, 005 confirm the
        // warehouse parameters (which finishes it too).
        const std::pair<const char*, const char*> operators[] = {{"001", "Kf_MonthCheck"},
                                                                 {"002", nullptr},
                                                                 {"003", "Kf_StartChalk"},
                                                                 {"004", "Kf_StartFinish"},
                                                                 {"005", "Kf_SysDefine"}};
        for (const auto& [code, right] : operators) {
            const QString op = QString::fromLatin1(code);
            const QString roleCode = op.right(2);
            test::Installation::addRole(c, roleCode, QStringLiteral("库管") + roleCode);
            test::Installation::addOperator(c, op, QStringLiteral("员") + op, QStringLiteral("pw"), roleCode);
            if (right)
                test::Installation::grantRight(c, roleCode, QString::fromLatin1(right));
        }
        test::Installation::grantRight(c, QStringLiteral("01"), QStringLiteral("OPACC_RZXX"));
        test::Installation::grantRight(c, QStringLiteral("01"), QStringLiteral("OPACC_xjrz_edit"));
        test::Installation::grantRight(c, QStringLiteral("02"), QStringLiteral("ywgl_xxdd"));
        c.exec(QStringLiteral("DELETE FROM Gy_kjrlb"));
        test::addPeriods(c, 2026);
        test::addWarehouse(c, QStringLiteral("W1"));
        test::addWarehouse(c, QStringLiteral("W2"));
        c.exec(QStringLiteral("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W1')"));
        Connection su = Connection::openPostgres(test::superuserParams());
        Connection admin = inst_->openAsAdmin(db_);
        for (const auto& [code, right] : operators) {
            const QString role = clerkRole(QString::fromLatin1(code));
            su.exec(QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD '%2'").arg(role, password_));
            roles_ << role;
            server::applyOperatorGrants(admin, role, QString::fromLatin1(code));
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
        // The warehouses' material ledgers: only the month-end close's functions write them.
        row("write a month's ledger by hand with the close's right", "001",
            "INSERT INTO KF_MateLedger (KjYear, Period, WhCode, MNumber, StartQuan, ReceiptQuan, IssueQuan) "
            "VALUES (2026, 1, 'W1', 'M1', 0, 1000, 0)");
        row("delete a month's ledger by hand with the close's right", "001", "DELETE FROM KF_MateLedger");
        row("write a month's ledger through the function without the right", "002",
            "SELECT xt_write_month_ledger(2026, 1, 'W1')");
        row("close a month through the function without the right", "002",
            "SELECT xt_close_stock_month(2026, 1, 'W1')");
        row("reopen a month through the function without the right", "002",
            "SELECT xt_reopen_stock_month(2026, 1, 'W1')");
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
        setClosings(true);
        suite_->exec(QStringLiteral("DELETE FROM System_Log"));
        addLogRow(QStringLiteral("001"), QStringLiteral("his"));
        addLogRow(QStringLiteral("002"), QStringLiteral("another's"));
        const QString before = guardedState();
        const std::optional<DbError> refused = attempt(code, sql);
        QVERIFY2(refused, qPrintable(sql));
        QCOMPARE(refused->nativeCode(), QStringLiteral("42501"));
        QCOMPARE(guardedState(), before);
    }

    // A warehouse's closing flags written directly (W1 closed, W2 open, the initialisation
    // finished or not): refused (42501) without the right of the close that writes them, with
    // another close's right, outside the state that close writes in, or for a value no close
    // writes; the costing's flag, which no program writes, and a new warehouse that comes
    // closed, whatever the right. Nothing changes.
    void warehouseFlagsRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("initialised");
        QTest::addColumn<QString>("sql");
        const QString reopenW1 = QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagWh = 0 WHERE WhCode = 'W1'");
        const QString closeW2 = QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagWh = 1 WHERE WhCode = 'W2'");
        const QString clearAll = QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagWh = 0");
        QTest::newRow("reopen a closed month without the right") << "002" << true << reopenW1;
        QTest::newRow("close another warehouse's month without the right") << "002" << true << closeW2;
        QTest::newRow("close the opening period without the right") << "002" << false << closeW2;
        QTest::newRow("reopen the month with the opening close's right") << "003" << true << reopenW1;
        QTest::newRow("close the opening period with the month's right") << "001" << false << closeW2;
        QTest::newRow("reopen the opening period with the month's right") << "001" << false << reopenW1;
        QTest::newRow("clear every flag with the initialisation's right") << "004" << true << clearAll;
        QTest::newRow("clear every flag with the parameters' right") << "005" << true << clearAll;
        QTest::newRow("clear the opening closes with the initialisation's right") << "004" << false << clearAll;
        QTest::newRow("a flag no close writes")
            << "001" << true << "UPDATE Gy_Warehouse SET EndDealFlagWh = 2 WHERE WhCode = 'W2'";
        QTest::newRow("close the costing")
            << "001" << true << "UPDATE Gy_Warehouse SET EndDealFlagChhs = 1 WHERE WhCode = 'W1'";
        QTest::newRow("close the costing before the initialisation's end")
            << "003" << false << "UPDATE Gy_Warehouse SET EndDealFlagChhs = 1";
        QTest::newRow("a new warehouse closed")
            << "001" << true << "INSERT INTO Gy_Warehouse (WhCode, WhName, EndDealFlagWh) VALUES ('W9', 'W9', 1)";
        QTest::newRow("a new warehouse in the opening close")
            << "003" << false << "INSERT INTO Gy_Warehouse (WhCode, WhName, EndDealFlagWh) VALUES ('W9', 'W9', 1)";
        QTest::newRow("a new warehouse with its costing closed")
            << "001" << true << "INSERT INTO Gy_Warehouse (WhCode, WhName, EndDealFlagChhs) VALUES ('W9', 'W9', 1)";
        QTest::newRow("drop the flags' guard")
            << "001" << true << "ALTER TABLE Gy_Warehouse DISABLE TRIGGER xt_guard_warehouse_flags";
    }

    void warehouseFlagsRefused()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        QFETCH(QString, code);
        QFETCH(bool, initialised);
        QFETCH(QString, sql);
        setClosings(initialised);
        const QString before = warehouseFlags();
        const std::optional<DbError> refused = attempt(code, sql);
        QVERIFY2(refused, qPrintable(sql));
        QCOMPARE(refused->nativeCode(), QStringLiteral("42501"));
        QCOMPARE(warehouseFlags(), before);
    }

    // What writes the flags goes on as his own login with its right: the opening close and its
    // reopening while the initialisation is open, its end (the finishing dialog's, or the
    // parameters' confirmation) clearing every flag, a new warehouse with its flags at 0 (with
    // the warehouse file's function).
    void openingClosesWithTheirRights_data()
    {
        QTest::addColumn<QString>("finisher");
        QTest::newRow("the finishing dialog") << "004";
        QTest::newRow("the parameters' confirmation") << "005";
    }

    void openingClosesWithTheirRights()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        QFETCH(QString, finisher);
        setClosings(false, QStringLiteral("0"));
        // The opening stock carried already: the carry, which locks current stock whole (a lock
        // an operator's login does not hold), has nothing to do.
        suite_->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' "
                                    "AND ItemCode = 'KFStartIntoQuan'"));
        Connection closer = asClerk(QStringLiteral("003"));
        const QStringList both {QStringLiteral("W1"), QStringLiteral("W2")};
        QVERIFY(closeOpeningPeriods(closer, both, QStringLiteral("库管03.员003"), true).ok());
        QCOMPARE(warehouseFlags(), QStringLiteral("W1|1|0;W2|1|0"));
        QVERIFY(closeOpeningPeriods(closer, {QStringLiteral("W2")}, QStringLiteral("库管03.员003"), false).ok());
        QCOMPARE(warehouseFlags(), QStringLiteral("W1|1|0;W2|0|0"));
        QVERIFY(closeOpeningPeriods(closer, {QStringLiteral("W2")}, QStringLiteral("库管03.员003"), true).ok());
        Connection clerk = asClerk(finisher);
        const InitialisationOutcome done = finisher == QLatin1String("004")
            ? finishStockInitialisation(clerk)
            : confirmWarehouseParameters(clerk, loadWarehouseParameters(clerk));
        QVERIFY2(done.kind == InitialisationOutcome::Done, qPrintable(done.message));
        QCOMPARE(warehouseFlags(), QStringLiteral("W1|0|0;W2|0|0"));
        // Once it is finished the opening close no longer writes a flag.
        QVERIFY(!closeOpeningPeriods(closer, {QStringLiteral("W2")}, QStringLiteral("库管03.员003"), true).ok());
        // A new warehouse at 0 passes the flags' guard: the warehouse file's function adds it.
        const QString roleCode = finisher.right(2);
        test::Installation::grantRight(*suite_, roleCode, QStringLiteral("Gy_Warehouse"));
        clerk.exec(QStringLiteral("INSERT INTO Gy_Warehouse (WhCode, WhName) VALUES ('W9', 'W9')"));
        suite_->exec(
            QStringLiteral("DELETE FROM Sys_RoleFunction WHERE RoleCode = ? AND FunctionCode = 'Gy_Warehouse'"),
            {roleCode});
        suite_->exec(QStringLiteral("DELETE FROM Gy_Warehouse WHERE WhCode = 'W9'"));
        QCOMPARE(warehouseFlags(), QStringLiteral("W1|0|0;W2|0|0"));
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
    // the period's flag and the warehouses' as before.
    void monthCloseWithItsRight()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        setClosings(true, QStringLiteral("0"));
        Connection clerk = asClerk(QStringLiteral("001"));
        const auto closed = [this] {
            return suite_->scalar(QStringLiteral("SELECT Kfjzbz FROM Gy_kjrlb WHERE KjYear = 2026 AND Period = 1"))
                .toInt();
        };
        const MonthOutcome close = closeMonth(clerk, runW1());
        QVERIFY2(close.ok(), qPrintable(close.message));
        QCOMPARE(warehouseFlags(), QStringLiteral("W1|1|0;W2|0|0"));
        // The last warehouse closes the period, which opens every warehouse for the next one.
        MonthRun w2 = runW1();
        w2.warehouses = {QStringLiteral("W2")};
        const MonthOutcome last = closeMonth(clerk, w2);
        QVERIFY2(last.ok(), qPrintable(last.message));
        QCOMPARE(closed(), 1);
        QCOMPARE(warehouseFlags(), QStringLiteral("W1|0|0;W2|0|0"));
        // The reopening of one warehouse of the closed period counts the others closed.
        const MonthOutcome reopen = reopenMonth(clerk, runW1());
        QVERIFY2(reopen.ok(), qPrintable(reopen.message));
        QCOMPARE(closed(), 0);
        QCOMPARE(warehouseFlags(), QStringLiteral("W1|0|0;W2|1|0"));
        const MonthOutcome again = reopenMonth(clerk, w2);
        QVERIFY2(again.ok(), qPrintable(again.message));
        QCOMPARE(warehouseFlags(), QStringLiteral("W1|0|0;W2|0|0"));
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
        server::ensureLoginSessionTable(admin);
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
