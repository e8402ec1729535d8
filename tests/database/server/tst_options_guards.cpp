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
#include "database/procedures/opening_stock_procedures.h"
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

private slots:
    void initTestCase()
    {
        if (!test::testOnPostgres())
            return;   // the rest is the server's
        openGuardedSet(QStringLiteral("DBOPTIONS"));
        Connection& c = *suite_;
        // 001 (role 01) holds the windows that set the options, the opening stock's and the
        // issue's audit; 002 (role 02) none of them.
        test::addTwoOperators(c);
        for (const char* key : {"Kf_SysDefine", "Kf_StartFinish", "Kf_StartChalk", "Kf_StartInput", "CWGL_kpglqx",
                                "Kf_MaterialOut_check"})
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
            "INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) VALUES ('KF', 'KF_New', '1', 0)");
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

    // The issue's batches move the opening line's issued quantity in the audit's marked
    // transaction, and back in the unaudit's; the same charge outside a mark is refused.
    void issueMovesTheOpeningLineInItsAudit()
    {
        if (!inst_)
            QSKIP("the server's grants: PostgreSQL only");
        Connection clerk = asClerk(QStringLiteral("001"));
        const QList<BatchCharge> charge {{QStringLiteral("M1"), QStringLiteral("B1"), 3}};
        {
            Transaction tx(clerk);
            QVERIFY_THROWS_EXCEPTION(DbError, ChargeBatchSources(clerk, QStringLiteral("W1"), charge, 0));
        }
        QCOMPARE(issued(), 0.0);
        for (const int direction : {0, 1}) {
            Transaction tx(clerk);
            // The audit and the unaudit through their functions, which write the mark.
            clerk.exec(direction == 0 ? QStringLiteral("SELECT xt_audit_stock(7, '库管.张三', 1)")
                                      : QStringLiteral("SELECT xt_unaudit_stock(7, 1, 0)"));
            ChargeBatchSources(clerk, QStringLiteral("W1"), charge, direction);
            tx.commit();
            QCOMPARE(issued(), direction == 0 ? 3.0 : 0.0);
        }
        // The opening stock's own window writes its lines with its right.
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

        // 系统帐套参数设置's confirmation, as its statements write the switches and end the
        // initialisation, and the opening stock's carry, which marks it carried (the server
        // holds current stock to the carried lines in the transaction that marks them).
        {
            Transaction tx(keeper);
            for (const QString& code : warehouseParameterCodes())
                keeper.exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = ? WHERE SystemCode = 'KF' "
                                           "AND ItemCode = ?"),
                            {code == QLatin1String("KF_Area") ? QStringLiteral("1") : QStringLiteral("0"), code});
            keeper.exec(QStringLiteral("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' "
                                       "AND ItemCode = 'KFInit'"));
            QCOMPARE(carryOpeningStock(keeper), 1);
            tx.commit();
        }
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
