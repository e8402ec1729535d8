// The account set's options, its company data and the opening stock's lines as an operator's own
// server login finds them (PostgreSQL): each is written only as the windows that write it do. A
// direct attempt with an SQL client is refused by the server and changes nothing; the windows'
// own writes (系统帐套参数设置 and the display option with their rights, the company window for
// every operator, an issue's batches in its audit) go on as his login. On SQLite there is no
// login of his own and nothing here applies.
#include <QtTest>

#include "common/documents/stock/batch_sources.h"
#include "database/server/session_functions.h"
#include "common/documents/stock/opening_documents.h"
#include "database/account/login_session.h"
#include "database/procedures/warehouse_period.h"
#include "database/server/operator_grants.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "shell/data/shell_rows.h"
#include "tests/database/server/guarded_account_set.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/test_server.h"

#include <memory>

using namespace qorv;

class TstOptionsGuards : public QObject, public test::GuardedAccountSet
{
    Q_OBJECT

    // What the guarded tables hold, as one text: a refused attempt leaves it as it was.
    QString guardedState()
    {
        QStringList parts;
        for (const char* sql :
             {"SELECT string_agg(concat_ws('|', SystemCode, ItemCode, ItemValue, DataType), ';' "
              "ORDER BY SystemCode, ItemCode) FROM Gy_AccInformation",
              "SELECT string_agg(concat_ws('|', CoName, Address, dwxtxs, qsqj, md5(comlog)), ';' ORDER BY CoName) "
              "FROM GY_CompanyInfo",
              "SELECT string_agg(concat_ws('|', StartMainId, StartSubId, MNumber, BatchNum, Quan, IssueQuan), ';' "
              "ORDER BY StartMainId, StartSubId) FROM Kf_StartSub"})
            parts << suite_->scalar(QString::fromLatin1(sql)).toString();
        return parts.join(QLatin1Char('\n'));
    }

    QString option(const char* system, const char* item)
    {
        return suite_
            ->scalar(QStringLiteral("SELECT ItemValue FROM Gy_AccInformation WHERE SystemCode = ? AND ItemCode = ?"),
                     {QString::fromLatin1(system), QString::fromLatin1(item)})
            .toString()
            .trimmed();
    }

    double issued()
    {
        return suite_->scalar(QStringLiteral("SELECT IssueQuan FROM Kf_StartSub WHERE StartMainId = 1")).toDouble();
    }

    double stockOfM1()
    {
        return suite_
            ->scalar(QStringLiteral("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE WhCode = 'W1' "
                                    "AND MNumber = 'M1'"))
            .toDouble();
    }

    // What the end of the initialisation and its carry decide besides the guarded tables: the
    // opening documents, the warehouses' closing flags and current stock.
    QString initialisedBooks()
    {
        QStringList parts {guardedState()};
        for (const char* sql :
             {"SELECT string_agg(concat_ws('|', StartMainId, BillCode, WhCode), ';' ORDER BY StartMainId) "
              "FROM KF_StartMain",
              "SELECT string_agg(concat_ws('|', WhCode, EndDealFlagWh), ';' ORDER BY WhCode) FROM Gy_Warehouse",
              "SELECT string_agg(concat_ws('|', WhCode, MNumber, BatchNum, EndQuan), ';' "
              "ORDER BY WhCode, MNumber, BatchNum) FROM Kf_NowQuan"})
            parts << suite_->scalar(QString::fromLatin1(sql)).toString();
        return parts.join(QLatin1Char('\n'));
    }

    // The issue's batches move the opening line's issued quantity in the audit's posting, and
    // back in the unaudit's; the login's own write of it is refused, inside the audit's
    // transaction too.
    void issueMovesTheOpeningLine()
    {
        Connection clerk = asClerk(QStringLiteral("001"));
        const QString charge = QStringLiteral("UPDATE Kf_StartSub SET IssueQuan = IssueQuan + 3 WHERE StartMainId = 1");
        {
            Transaction tx(clerk);
            QVERIFY_THROWS_EXCEPTION(DbError, clerk.exec(charge));
        }
        QCOMPARE(issued(), 0.0);
        for (const int direction : {0, 1}) {
            {
                Transaction tx(clerk);
                // The audit and the unaudit through their functions, which post and charge.
                clerk.exec(direction == 0 ? QStringLiteral("SELECT xt_audit_stock(7, '库管.张三', 1)")
                                          : QStringLiteral("SELECT xt_unaudit_stock(7, 1, 0)"));
                tx.commit();
            }
            QCOMPARE(issued(), direction == 0 ? 3.0 : 0.0);
            Transaction tx(clerk);
            clerk.exec(direction == 0 ? QStringLiteral("SELECT xt_unaudit_stock(7, 1, 0)")
                                      : QStringLiteral("SELECT xt_audit_stock(7, '库管.张三', 1)"));
            try {
                clerk.exec(charge);
                QFAIL("the issued quantity written by the login itself");
            } catch (const DbError& e) {
                QVERIFY2(e.privilegeRefused(), qPrintable(e.text()));
            }
        }
        QCOMPARE(issued(), 0.0);
    }

    bool ended_ = false;

    // The initialisation ended once, by the warehouse parameters' window as 001, over an opening
    // line of 17 and a current stock holding only what the documents posted (the owner's rebuild
    // without the carried mark): it holds 17 of M1 afterwards.
    void endTheInitialisationOnce()
    {
        if (ended_)
            return;
        ended_ = true;
        suite_->exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' "
                                    "AND ItemCode IN ('KFInit', 'KFStartIntoQuan')"));
        suite_->exec(QStringLiteral("UPDATE Kf_StartSub SET Quan = 17 WHERE StartMainId = 1"));
        {
            Transaction tx(*suite_);
            rebuildCurrentStock(*suite_, QStringLiteral("W1"));
            tx.commit();
        }
        QCOMPARE(stockOfM1(), 0.0);
        Connection keeper = asClerk(QStringLiteral("001"));
        const InitialisationOutcome r = confirmWarehouseParameters(keeper, loadWarehouseParameters(keeper));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.positions, 1);
        QCOMPARE(stockOfM1(), 17.0);
    }

private slots:
    void initTestCase()
    {
        if (!test::testOnPostgres())
            return;   // the rest is the server's
        openGuardedSet(QStringLiteral("DBOPTIONS"));
        Connection& c = *suite_;
        // 001 (role 01) holds the windows that set the options, the opening stock's, the
        // issue's audit and the rebuild of current stock; 002 (role 02) none of them.
        test::addTwoOperators(c);
        for (const char* key : {"Kf_SysDefine", "Kf_StartFinish", "Kf_StartChalk", "Kf_StartInput", "CWGL_kpglqx",
                                "Kf_MaterialOut_check", "Kf_RepariNowQuan"})
            test::Installation::grantRight(c, QStringLiteral("01"), QString::fromLatin1(key));
        test::Installation::grantRight(c, QStringLiteral("02"), QStringLiteral("Gy_Material"));
        test::addWarehouse(c, QStringLiteral("W1"));
        test::addMaterial(c, QStringLiteral("M1"));
        c.exec(QStringLiteral("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W1')"));
        // One opening line of batch B1, and an issue of it to audit.
        c.exec(QStringLiteral("INSERT INTO KF_StartMain (StartMainId, BillCode, WhCode) VALUES (1, '1213', 'W1')"));
        c.exec(QStringLiteral("INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, BatchNum, Quan, IssueQuan) "
                              "VALUES (1, 1, 'M1', 'B1', 10, 0)"));
        c.exec(QStringLiteral("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, isqc) "
                              "VALUES (1, 1, 'W1', 'M1', 'B1', 0)"));
        test::addDocument(c, 7, QStringLiteral("1204"), QStringLiteral("W1"),
                          {test::DocLine(QStringLiteral("M1"), 0, 3, QString(), QStringLiteral("B1"))});
        c.exec(QStringLiteral("DELETE FROM GY_CompanyInfo"));
        c.exec(QStringLiteral("INSERT INTO GY_CompanyInfo (CoName, Address, qsqj, comlog) "
                              "VALUES ('甲厂', '旧址', 3, '\\x0102')"));
        makeClerks(QStringLiteral("options_"), QStringLiteral("Options-pw-5"),
                   {QStringLiteral("001"), QStringLiteral("002")});
    }

    void cleanupTestCase() { closeGuardedSet(); }

    // Each direct attempt, in a transaction of its own, is refused as a missing privilege
    // (42501) and leaves the options, the company and the opening lines as they were.
    void directAttemptsRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("sql");
        const auto row = [](const char* name, const char* code, const char* sql) {
            QTest::newRow(name) << QString::fromLatin1(code) << QString::fromUtf8(sql);
        };
        // The options.
        row("switch the audit's posting off without its right", "002",
            "UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode = 'KF_Check'");
        row("set the display option without its right", "002",
            "UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'Cwzz' AND ItemCode = 'cwglifkp'");
        row("end the initialisation without its right", "002",
            "UPDATE Gy_AccInformation SET ItemValue = '1' WHERE ItemCode = 'KFInit'");
        row("mark the opening stock carried without its right", "002",
            "UPDATE Gy_AccInformation SET ItemValue = '1' WHERE ItemCode = 'KFStartIntoQuan'");
        row("set the opening stock's carried mark back with its right", "001",
            "DO $$ BEGIN UPDATE Gy_AccInformation SET ItemValue = '1' WHERE ItemCode = 'KFStartIntoQuan'; "
            "UPDATE Gy_AccInformation SET ItemValue = '0' WHERE ItemCode = 'KFStartIntoQuan'; END $$");
        // The initialisation's flags are the owner's functions' alone, whatever the login holds.
        row("end the initialisation with its rights", "001",
            "UPDATE Gy_AccInformation SET ItemValue = '1' WHERE ItemCode = 'KFInit'");
        row("mark the opening stock carried with the carry's rights", "001",
            "UPDATE Gy_AccInformation SET ItemValue = '1' WHERE ItemCode = 'KFStartIntoQuan'");
        row("write the initialisation's flag as it stands", "001",
            "UPDATE Gy_AccInformation SET ItemValue = ItemValue WHERE ItemCode = 'KFInit'");
        row("add the initialisation's flag anew", "001",
            "INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) VALUES ('kf', 'kfinit ', '1', "
            "0)");
        row("set an item no window sets", "001",
            "UPDATE Gy_AccInformation SET ItemValue = '1' WHERE ItemCode = 'Cg_StartAccount'");
        row("set the number formats", "001", "UPDATE Gy_AccInformation SET ItemValue = '9' WHERE SystemCode = 'Cwzz'");
        row("set every option", "001", "UPDATE Gy_AccInformation SET ItemValue = '0'");
        row("rename an item", "001",
            "UPDATE Gy_AccInformation SET ItemCode = 'KF_Checked' WHERE ItemCode = 'KF_Check'");
        row("move an item to another system", "001",
            "UPDATE Gy_AccInformation SET SystemCode = 'Cwzz' WHERE ItemCode = 'cwjezws'");
        row("change an item's type", "001", "UPDATE Gy_AccInformation SET DataType = 0 WHERE ItemCode = 'KF_Check'");
        row("delete an option", "001", "DELETE FROM Gy_AccInformation WHERE ItemCode = 'KF_Check'");
        row("add an item no window sets", "001",
            "INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) VALUES ('KF', 'KF_New', '1', "
            "0)");
        row("empty the options", "001", "TRUNCATE Gy_AccInformation");
        row("drop the options' guard", "001", "ALTER TABLE Gy_AccInformation DISABLE TRIGGER xt_option_written");
        // The company data: every operator's window, through its function only.
        row("rename the company", "002", "UPDATE GY_CompanyInfo SET CoName = '乙厂'");
        row("delete the company", "001", "DELETE FROM GY_CompanyInfo");
        row("add a company", "002", "INSERT INTO GY_CompanyInfo (CoName) VALUES ('乙厂')");
        row("save a column the window does not write", "002",
            "SELECT xt_save_company_info('甲厂', '{\"qsqj\": 9}', NULL)");
        // The opening stock's lines.
        row("move an issued quantity outside an audit", "001", "UPDATE Kf_StartSub SET IssueQuan = 4");
        row("change an opening line without the opening's rights", "002", "UPDATE Kf_StartSub SET Quan = 99");
        row("add an opening line without the opening's rights", "002",
            "INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, Quan) VALUES (1, 2, 'M1', 5)");
        row("delete the opening lines without the opening's rights", "002", "DELETE FROM Kf_StartSub");
    }

    void directAttemptsRefused()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        QFETCH(QString, code);
        QFETCH(QString, sql);
        const QString before = guardedState();
        Connection clerk = asClerk(code);
        const std::optional<DbError> refused = test::triedAlone(clerk, sql);
        QVERIFY2(refused, qPrintable(sql));
        QCOMPARE(refused->nativeCode(), QStringLiteral("42501"));
        QCOMPARE(guardedState(), before);
    }

    // The issue's batches move the opening line's issued quantity in its audit (and back in its
    // unaudit), and only there; the opening stock's own window writes its lines with its right
    // while the initialisation is open.
    void issueMovesTheOpeningLineInItsAudit()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        issueMovesTheOpeningLine();
        Connection clerk = asClerk(QStringLiteral("001"));
        clerk.exec(QStringLiteral("UPDATE Kf_StartSub SET Quan = 12 WHERE StartMainId = 1"));
        QCOMPARE(suite_->scalar(QStringLiteral("SELECT Quan FROM Kf_StartSub WHERE StartMainId = 1")).toDouble(), 12.0);
    }

    // The windows' own writes as his login: the display option (refused, and changing nothing,
    // without its right) and 系统帐套参数设置 with their rights, the company window for any
    // operator, which keeps the columns it does not write.
    void windowsWriteWithTheirRights()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        Connection other = asClerk(QStringLiteral("002"));
        Connection keeper = asClerk(QStringLiteral("001"));
        QVERIFY_THROWS_EXCEPTION(DbError, shell::setLedgerCardOption(other, true));
        QCOMPARE(option("Cwzz", "cwglifkp"), QStringLiteral("0"));
        shell::setLedgerCardOption(keeper, true);
        QCOMPARE(option("Cwzz", "cwglifkp"), QStringLiteral("1"));

        // 系统帐套参数设置's confirmation: its statements write the switches, the owner's function
        // ends the initialisation and carries the opening stock, which marks it carried (the
        // server holds current stock to the carried lines in the transaction that marks them).
        QVector<int> switches(warehouseParameterCodes().size(), 0);
        switches[0] = 1;
        const InitialisationOutcome confirmed = confirmWarehouseParameters(keeper, switches);
        QVERIFY2(confirmed.ok(), qPrintable(confirmed.message));
        QCOMPARE(confirmed.positions, 1);
        QCOMPARE(option("KF", "KF_Check"), QStringLiteral("0"));
        QCOMPARE(option("KF", "KF_Area"), QStringLiteral("1"));
        QCOMPARE(option("KF", "KFInit"), QStringLiteral("1"));
        QCOMPARE(option("KF", "KFStartIntoQuan"), QStringLiteral("1"));

        {
            Transaction tx(other);
            shell::replaceCompanyInfo(other, QStringLiteral("甲厂"),
                                      {{QStringLiteral("CoName"), QStringLiteral("乙厂")},
                                       {QStringLiteral("Address"), QStringLiteral("新址")},
                                       {QStringLiteral("dwxtxs"), QStringLiteral("乙厂系统")},
                                       {QStringLiteral("comlog"), QByteArray("\x03\x04", 2)}});
            tx.commit();
        }
        const RecordSet company = suite_->query(
            QStringLiteral("SELECT CoName, Address, dwxtxs, qsqj, encode(comlog, 'hex') FROM GY_CompanyInfo"));
        QCOMPARE(company.count(), 1);
        const Row r = company.first();
        QCOMPARE(r.string(0).trimmed(), QStringLiteral("乙厂"));
        QCOMPARE(r.string(1).trimmed(), QStringLiteral("新址"));
        QCOMPARE(r.string(2).trimmed(), QStringLiteral("乙厂系统"));
        QCOMPARE(r.toInt(3), 3);
        QCOMPARE(r.string(4), QStringLiteral("0304"));
    }

    // Once the initialisation is ended, with 17 of M1 carried, each attempt of an operator whose
    // role holds every right of the initialisation's windows, as his own login with an SQL
    // client, changes nothing: the initialisation's flags do not go back (so 初始化完成 neither
    // runs nor carries a second time: 17, not 34), a second end is refused as finished (the
    // procedure's refusal, QV001), the carry carries nothing, the opening documents and lines
    // are neither added nor changed nor deleted, and the rebuild counts the opening line as it
    // was carried.
    void afterTheInitialisationNothingMoves_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("said");   // the SQLSTATE of the refusal, or the answer
        const auto row = [](const char* name, const char* sql, const char* said) {
            QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromLatin1(said);
        };
        row("open the initialisation again",
            "UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'", "42501");
        row("set the carried mark back",
            "UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode = 'KFStartIntoQuan'",
            "42501");
        row("both back, then 初始化完成 again",
            "DO $$ BEGIN UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'; "
            "UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode = 'KFStartIntoQuan'; "
            "PERFORM xt_finish_initialisation(true); END $$",
            "42501");
        row("the carried mark deleted, then the carry",
            "DO $$ BEGIN DELETE FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFStartIntoQuan'; "
            "PERFORM xt_carry_opening_stock(); END $$",
            "42501");
        row("the end a second time", "SELECT xt_finish_initialisation(false)", "QV001");
        row("初始化完成 a second time", "SELECT xt_finish_initialisation(true)", "QV001");
        row("the carry a second time", "SELECT xt_carry_opening_stock()", "0");
        row("the rebuild of the warehouse", "SELECT xt_rebuild_stock('W1')", "1");
        row("add an opening line",
            "INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, Quan) VALUES (1, 2, 'M1', 112)", "42501");
        row("add an opening document",
            "DO $$ BEGIN INSERT INTO KF_StartMain (StartMainId, BillCode, WhCode) VALUES (2, '1213', 'W1'); "
            "INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, Quan) VALUES (2, 1, 'M1', 112); END $$",
            "42501");
        row("raise an opening line", "UPDATE Kf_StartSub SET Quan = Quan + 112", "42501");
        row("delete the opening lines", "DELETE FROM Kf_StartSub", "42501");
        row("move the opening document to another warehouse", "UPDATE KF_StartMain SET WhCode = 'W2'", "42501");
        row("delete the opening document", "DELETE FROM KF_StartMain", "42501");
    }
    void afterTheInitialisationNothingMoves()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        QFETCH(QString, sql);
        QFETCH(QString, said);
        endTheInitialisationOnce();
        const QString before = initialisedBooks();
        Connection keeper = asClerk(QStringLiteral("001"));
        QString answer;
        try {
            Transaction tx(keeper);
            answer = keeper.scalar(sql).toString();
            tx.commit();
        } catch (const DbError& e) {
            answer = e.nativeCode();
        }
        QCOMPARE(answer, said);
        QCOMPARE(initialisedBooks(), before);
        QCOMPARE(stockOfM1(), 17.0);
    }

    // An issue's audit still moves the issued quantity of an opening line once the
    // initialisation is ended, as it did before.
    void issueMovesTheOpeningLineOnceEnded()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        endTheInitialisationOnce();
        issueMovesTheOpeningLine();
    }

    // An account set whose operators hold what an older build granted (the company data and the
    // options whole) loses it when the owner's next login brings its functions up.
    void olderGrantsTakenAtTheOwnersLogin()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        const QString role = clerks_->role(QStringLiteral("002"));
        {
            Connection admin = inst_->openAsAdmin(db_);
            admin.exec(QStringLiteral("GRANT INSERT, UPDATE, DELETE ON GY_CompanyInfo, Gy_AccInformation TO \"%1\"")
                           .arg(role));
            admin.exec(QStringLiteral("COMMENT ON TABLE Xt_OperatorLogin IS 'qorv-functions:older'"));
        }
        Connection admin = inst_->openAsAdmin(db_);
        server::ensureLoginSessionTable(admin);
        Connection clerk = asClerk(QStringLiteral("002"));
        for (const char* sql : {"DELETE FROM GY_CompanyInfo", "UPDATE GY_CompanyInfo SET qsqj = 9",
                                "DELETE FROM Gy_AccInformation WHERE ItemCode = 'Mrp_ProType'"}) {
            const std::optional<DbError> refused = test::triedAlone(clerk, QString::fromLatin1(sql));
            QVERIFY2(refused && refused->nativeCode() == QLatin1String("42501"), sql);
        }
    }
};

QTEST_GUILESS_MAIN(TstOptionsGuards)
#include "tst_options_guards.moc"
