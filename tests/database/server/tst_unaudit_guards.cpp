// The unaudit of a stock document as an operator's own server login finds it (PostgreSQL): with
// the right that audits its kind, the audit mark is emptied only where the programs' unaudit
// would empty it. A document closed with its period, audited or posted by the material costing,
// settled, paid in the supplier settlement, made by another function, received back by a
// product receipt, whose transfer's receipt is audited, or of a closed month while the audit
// posts keeps its mark against psql's statement, and the programs' own unaudit of it says the
// window's own message; in none of these states both pass. On SQLite there is no login of his
// own and nothing here applies.
#include <QtTest>

#include "common/documents/stock/other_stock.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/stock/stock_document_checks.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/stock_transfer.h"
#include "common/documents/values/failure_texts.h"
#include "database/server/stock_delete_guards.h"
#include "database/server/stock_guards.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "tests/database/server/guarded_account_set.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/test_server.h"

using namespace qorv;

class TstUnauditGuards : public QObject, public test::GuardedAccountSet
{
    Q_OBJECT

    const QString auditor_ = QStringLiteral("会计.赵六");

    QString mark(qint64 id)
    {
        return suite_->scalar(QStringLiteral("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?"), {id})
            .toString();
    }

    // Document `id` of `bill` in warehouse W1, period 2031/3, audited as the owner writes it
    // (his login passes the guards), with one line of M1 and nothing posted.
    void addAudited(qint64 id, const QString& bill)
    {
        suite_->exec(QStringLiteral("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, "
                                    "kjYear, Period, allMoney) VALUES (?, ?, ?, 'W1', ?, 2031, 3, 0)"),
                     {id, bill, QStringLiteral("N%1").arg(id), auditor_});
        suite_->exec(QStringLiteral("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber) VALUES (?, 1, 'M1')"),
                     {id});
    }

    // Whether the audit's posting is on (the option KF_Check is there, whatever its value).
    void setPosting(bool on)
    {
        suite_->exec(QStringLiteral("DELETE FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KF_Check'"));
        if (on)
            suite_->exec(QStringLiteral("INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) "
                                        "VALUES ('KF', 'KF_Check', '1', 9)"));
    }

    // Transfer 1, audited, whose generated receipt (2) and issue (3) are unaudited.
    void addAuditedTransfer()
    {
        for (const auto& [id, bill] : {std::pair {2, "1203"}, std::pair {3, "1204"}})
            suite_->exec(QStringLiteral("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker) "
                                        "VALUES (?, ?, ?, 'W1', '')"),
                         {id, QLatin1String(bill), QStringLiteral("N%1").arg(id)});
        suite_->exec(
            QStringLiteral("INSERT INTO KF_MoveMain (MoveMainID, BillNum, WhCode1, WhCode2, Checker, InMainId, "
                           "OutMainId) VALUES (1, 'T1', 'W1', 'W1', ?, 2, 3)"),
            {auditor_});
    }

    // `sql` as psql sends it by his own login (001), in a transaction of its own, committed
    // unless refused: the refusal.
    std::optional<DbError> byHisLogin(const QString& sql)
    {
        Connection clerk = asClerk(QStringLiteral("001"));
        Transaction tx(clerk);
        std::optional<DbError> refused = clerk.tryExec(sql);
        if (!refused)
            tx.commit();
        return refused;
    }

private slots:
    void initTestCase()
    {
        if (!test::testOnPostgres())
            return;   // the rest is the server's
        openGuardedSet(QStringLiteral("DBUNAUDIT"));
        Connection& c = *suite_;
        test::addTwoOperators(c);
        // 001 (role 01) holds every right that audits a kind of stock document, and the delete
        // rights of the kinds' own windows.
        for (const auto* list : {&server::stockAuditRights(), &server::stockDeleteRights()})
            for (const auto& [bill, rights] : *list)
                for (const QString& right : rights)
                    c.exec(QStringLiteral("INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) SELECT '01', ? "
                                          "WHERE NOT EXISTS (SELECT 1 FROM Sys_RoleFunction WHERE RoleCode = '01' "
                                          "AND FunctionCode = ?)"),
                           {right, right});
        test::addWarehouse(c, QStringLiteral("W1"));
        test::addMaterial(c, QStringLiteral("M1"));
        c.exec(QStringLiteral("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W1')"));
        c.exec(QStringLiteral("DELETE FROM Gy_kjrlb WHERE KjYear = 2031"));
        test::addPeriods(c, 2031);
        makeClerks(QStringLiteral("unaudit_"), QStringLiteral("Unaudit-pw-7"), {QStringLiteral("001")});
    }

    void cleanupTestCase() { closeGuardedSet(); }

    void init()
    {
        if (!suite_)
            QSKIP("an operator's own server login: PostgreSQL");
        test::emptyTables(*suite_,
                          {"KF_MoveSub", "KF_MoveMain", "Kf_BalanceRelation", "kf_batch", "Kf_NowQuanMove",
                           "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain"});
        suite_->exec(QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = 0"));
        suite_->exec(QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagWh = 0"));
        suite_->exec(QStringLiteral(
            "UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'"));
        setPosting(true);
    }

    // Document 1 of `bill`, audited, put into a state by the owner (`state`, statements split at
    // ";"), then its mark emptied as psql empties it, by his own login with the kind's audit right
    // through the unaudit's function (his login may not write the mark itself): refused (42501,
    // the mark kept) or emptied, as the programs' unaudit refuses it or not.
    void markEmptiedByHand_data()
    {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<bool>("posts");   // the option KF_Check
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("emptied");
        const auto row = [](const char* name, const char* bill, bool posts, const QString& state, bool emptied) {
            QTest::newRow(name) << QString::fromLatin1(bill) << posts << state << emptied;
        };
        const char* const open = "";
        row("other receipt in none of them", "1203", true, open, true);
        row("purchase receipt in none of them, nothing paid", "1201", true,
            "UPDATE Gy_InOutMain SET allMoney = 1000, jieqing = 0, bfjq = 0, ifJZ = 0", true);
        // Closed or costed: every kind but the opening and material receipts.
        row("closed with its period", "1204", true, "UPDATE Gy_InOutMain SET CheckFlag = 1", false);
        row("audited by the costing", "1206", true, "UPDATE Gy_InOutMain SET ChhsChecker = 'c'", false);
        row("posted by the costing", "1220", true, "UPDATE Gy_InOutMain SET ChalkitupMan = 'c'", false);
        row("opening receipt closed with its period", "1211", true, "UPDATE Gy_InOutMain SET CheckFlag = 1", true);
        row("material receipt posted by the costing", "1212", true, "UPDATE Gy_InOutMain SET ChalkitupMan = 'c'", true);
        // The purchase receipt's own.
        row("made by another function", "1201", true, "UPDATE Gy_InOutMain SET DcFlag = '1'", false);
        row("paid in part", "1201", true,
            "UPDATE Gy_InOutMain SET allMoney = 1000, jieqing = 100, bfjq = 900, ifJZ = 0", false);
        row("paid in full", "1201", true, "UPDATE Gy_InOutMain SET allMoney = 1000, jieqing = 1000, bfjq = 0, ifJZ = 0",
            false);
        row("closed by hand in the supplier settlement", "1201", true, "UPDATE Gy_InOutMain SET ifJZ = 1", false);
        row("paid amount unknown", "1201", true, "UPDATE Gy_InOutMain SET allMoney = 1000, jieqing = 100, bfjq = NULL",
            true);
        // Settled: the receipts but the material receipt.
        const char* const relation = "INSERT INTO Kf_BalanceRelation (BalanceMainID, InOutMainID, InOutSubID) "
                                     "VALUES (9, 1, 1)";
        const char* const writtenOff = "UPDATE Gy_InOutSub SET BalanceDate = '2031-03-20', BalanceQuan = NULL";
        row("purchase receipt settled", "1201", true, relation, false);
        row("product receipt settled", "1202", true, relation, false);
        row("other receipt written off", "1203", true, writtenOff, false);
        row("opening receipt settled", "1211", false, relation, false);
        row("consignment receipt settled", "1220", true, relation, false);
        row("material issue named by a settlement", "1204", true, relation, true);
        row("material receipt of a settlement", "1212", true, relation, true);
        // A red copy of a charge-only settlement holds its source's paid amount: its bill takes
        // it back.
        row("red copy of a paid receipt", "1201", true,
            "UPDATE Gy_InOutMain SET RedBlueFlag = 1, allMoney = 1000, jieqing = 1000, bfjq = 0, ifJZ = 0;"
            "INSERT INTO Kf_BalanceRelation (BalanceMainID, InOutMainID, InOutSubID, FYFPInOutMainID) "
            "VALUES (9, 5, 1, 1)",
            true);
        // What a later document took of it.
        row("issue received back", "1205", true, "UPDATE Gy_InOutSub SET ProductInQuan = 2", false);
        row("transfer's receipt audited", "1206", true,
            "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker) "
            "VALUES (2, '1203', 'N2', 'W1', 'x');"
            "INSERT INTO KF_MoveMain (MoveMainID, BillNum, WhCode1, WhCode2, InMainId, OutMainId) "
            "VALUES (1, 'T1', 'W1', 'W1', 2, 1)",
            false);
        row("transfer's receipt unaudited", "1206", true,
            "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker) "
            "VALUES (2, '1203', 'N2', 'W1', '');"
            "INSERT INTO KF_MoveMain (MoveMainID, BillNum, WhCode1, WhCode2, InMainId, OutMainId) "
            "VALUES (1, 'T1', 'W1', 'W1', 2, 1)",
            true);
        // A closed month, while the audit posts.
        const char* const periodClosed = "UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE KjYear = 2031 AND Period = 3";
        const QString warehouseClosed =
            QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = CASE WHEN KjYear = 2031 AND Period < 3 THEN 1 ELSE 0 END;"
                           "UPDATE Gy_Warehouse SET EndDealFlagWh = 1 WHERE WhCode = 'W1'");
        row("period closed", "1203", true, periodClosed, false);
        row("period closed, the audit not posting", "1203", false, periodClosed, true);
        row("period closed, an opening receipt", "1211", true, periodClosed, true);
        row("warehouse closed in the open period", "1204", true,
            warehouseClosed
                + QStringLiteral(";UPDATE Gy_AccInformation SET ItemValue = 'True' WHERE SystemCode = 'KF' "
                                 "AND ItemCode = 'KFInit'"),
            false);
        row("warehouse closed, the initialisation not finished", "1204", true, warehouseClosed, true);
        row("warehouse closed in an earlier period", "1204", true,
            "UPDATE Gy_kjrlb SET Kfjzbz = CASE WHEN KjYear = 2031 AND Period < 2 THEN 1 ELSE 0 END;"
            "UPDATE Gy_Warehouse SET EndDealFlagWh = 1 WHERE WhCode = 'W1';"
            "UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'",
            true);
    }
    void markEmptiedByHand()
    {
        QFETCH(QString, bill);
        QFETCH(bool, posts);
        QFETCH(QString, state);
        QFETCH(bool, emptied);
        // The mark emptied, and the audited document deleted through the server's delete with
        // his kind's delete right: a document that goes takes its audit with it, so it goes only
        // where its unaudit would.
        for (const char* const how :
             {"SELECT xt_unaudit_stock(1, 1, 0)", "SELECT xt_delete_stock_rows('document', '1')"}) {
            init();
            addAudited(1, bill);
            for (const QString& sql : state.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                suite_->exec(sql);
            setPosting(posts);
            const std::optional<DbError> refused = byHisLogin(QString::fromLatin1(how));
            const bool gone =
                suite_->scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = 1")).toInt() == 0;
            if (emptied) {
                QVERIFY2(!refused,
                         refused ? qPrintable(QLatin1String(how) + QLatin1String(": ") + refused->text()) : "");
                QVERIFY2(gone || mark(1).isEmpty(), how);
            } else {
                QVERIFY2(refused, how);
                QCOMPARE(refused->nativeCode(), QStringLiteral("42501"));
                QCOMPARE(mark(1), auditor_);
            }
        }
    }

    // An audited transfer whose generated receipt (2) and issue (3) are unaudited, put into a
    // state by the owner, then its mark emptied by his own login with the transfer's audit right:
    // as psql empties it refused always (no UPDATE of the mark), through the unaudit's function
    // refused where the programs' unaudit refuses it.
    void transferMarkEmptiedByHand_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("in none of them") << QString() << true;
        QTest::newRow("posted by the costing") << QStringLiteral("UPDATE KF_MoveMain SET ChalkitupMan = 'c'") << false;
        QTest::newRow("its receipt audited")
            << QStringLiteral("UPDATE Gy_InOutMain SET KFChecker = 'x' WHERE InOutMainID = 2") << false;
        QTest::newRow("its issue audited")
            << QStringLiteral("UPDATE Gy_InOutMain SET KFChecker = 'x' WHERE InOutMainID = 3") << false;
    }
    void transferMarkEmptiedByHand()
    {
        QFETCH(QString, state);
        QFETCH(bool, emptied);
        addAuditedTransfer();
        if (!state.isEmpty())
            suite_->exec(state);
        const std::optional<DbError> byHand =
            byHisLogin(QStringLiteral("UPDATE KF_MoveMain SET Checker = '' WHERE MoveMainID = 1"));
        QVERIFY(byHand);
        QCOMPARE(byHand->nativeCode(), QStringLiteral("42501"));
        const std::optional<DbError> refused = byHisLogin(QStringLiteral("SELECT xt_unaudit_transfer(1, 0)"));
        const QString mark =
            suite_->scalar(QStringLiteral("SELECT TRIM(COALESCE(Checker, '')) FROM KF_MoveMain WHERE MoveMainID = 1"))
                .toString();
        if (emptied) {
            QVERIFY2(!refused, refused ? qPrintable(refused->text()) : "");
            QCOMPARE(mark, QString());
        } else {
            QVERIFY(refused);
            QCOMPARE(mark, auditor_);
        }
    }

    // The programs' unaudit of that transfer as his own login, its receipt audited: the server
    // refuses the mark first, and the window says its own message; nothing changes.
    void programsTransferUnaudit()
    {
        addAuditedTransfer();
        suite_->exec(QStringLiteral("UPDATE Gy_InOutMain SET KFChecker = 'x' WHERE InOutMainID = 2"));
        Connection clerk = asClerk(QStringLiteral("001"));
        TransferContext ctx;
        ctx.operatorName = auditor_;
        const StockOutcome r = unauditTransfer(clerk, 1, ctx);
        QCOMPARE(r.message, QStringLiteral("该单据的系统生成单据已审核,不能修改或删除!"));
        QCOMPARE(
            suite_->scalar(QStringLiteral("SELECT TRIM(Checker) FROM KF_MoveMain WHERE MoveMainID = 1")).toString(),
            auditor_);
    }

    // The programs' audit of an unaudited transfer from W1 to W2 as his own login, through the
    // audit's function: with the transfer's audit right it is marked and its receipt and issue
    // are written unaudited and linked; without it the server refuses, the window says the
    // failed audit, and nothing is marked or written.
    void programsTransferAudit()
    {
        Connection& c = *suite_;
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_Warehouse WHERE WhCode = 'W2'")).toInt() == 0)
            test::addWarehouse(c, QStringLiteral("W2"));
        c.exec(QStringLiteral("INSERT INTO KF_MoveMain (MoveMainID, BillNum, BillDate, WhCode1, WhCode2, Checker, "
                              "InMainId, OutMainId) VALUES (1, 'T1', ?, 'W1', 'W2', '', 0, 0)"),
               {QDate(2031, 3, 5)});
        c.exec(QStringLiteral("INSERT INTO KF_MoveSub (MoveMainID, MoveSubID, MNumber, BatchNum, Quan, Price, EMoney) "
                              "VALUES (1, 1, 'M1', '', 2, 3, 6)"));
        TransferContext ctx;
        ctx.options.KF_Check = 1;
        ctx.operatorName = auditor_;
        ctx.accYear = 2031;
        ctx.accPeriod = 3;
        ctx.loginDate = QDate(2031, 3, 9);
        const auto generated = [&] {
            return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode IN ('1203', '1206')"))
                .toInt();
        };
        const auto checker = [&] {
            return c.scalar(QStringLiteral("SELECT TRIM(COALESCE(Checker, '')) FROM KF_MoveMain WHERE MoveMainID = 1"))
                .toString();
        };
        const QString right = QStringLiteral("Kf_DBD_check");
        c.exec(QStringLiteral("DELETE FROM Sys_RoleFunction WHERE RoleCode = '01' AND FunctionCode = ?"), {right});
        {
            Connection clerk = asClerk(QStringLiteral("001"));
            const StockOutcome r = auditTransfer(clerk, 1, ctx);
            QCOMPARE(r.why, StockRefusalReason::Failed);
            QCOMPARE(r.message, documentAuditFailedText);
        }
        c.exec(QStringLiteral("INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) VALUES ('01', ?)"), {right});
        QCOMPARE(checker(), QString());
        QCOMPARE(generated(), 0);

        Connection clerk = asClerk(QStringLiteral("001"));
        const StockOutcome r = auditTransfer(clerk, 1, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(checker(), auditor_);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_InOutMain h JOIN KF_MoveMain t ON t.InMainId = "
                                         "h.InOutMainID OR t.OutMainId = h.InOutMainID WHERE TRIM(h.KFChecker) = '' "
                                         "AND h.BillDate = ?"),
                          {ctx.loginDate})
                     .toInt(),
                 2);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = "
                                         "s.InOutMainID WHERE h.BillCode IN ('1203', '1206') AND s.MNumber = 'M1'"))
                     .toInt(),
                 2);
    }

    // With KF_Check off, as his own login: the save's links go through their function, which
    // takes only unaudited documents of the transfer's kinds and only on an unaudited transfer;
    // the programs' audit and unaudit set and empty the mark alone through theirs, the documents
    // the save wrote staying as they are.
    void transferWithCheckOffAsOwnLogin()
    {
        setPosting(false);
        Connection& c = *suite_;
        // His role's rights of the transfer's saving windows, given back at the end: Kf_DBD alone
        // while the test runs.
        const QString saving = QStringLiteral("FROM Sys_RoleFunction WHERE RoleCode = '01' AND FunctionCode IN "
                                              "('Kf_DBD', 'Kf_DBD_edit', 'Kf_DbbList')");
        QStringList held;
        for (const Row& row : c.query(QStringLiteral("SELECT FunctionCode ") + saving))
            held << row.string(0);
        c.exec(QStringLiteral("DELETE ") + saving);
        c.exec(QStringLiteral("INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) VALUES ('01', 'Kf_DBD')"));
        for (const auto& [id, bill] : {std::pair {2, "1203"}, std::pair {3, "1206"}, std::pair {4, "1204"}})
            c.exec(QStringLiteral("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker) "
                                  "VALUES (?, ?, ?, 'W1', '')"),
                   {id, QLatin1String(bill), QStringLiteral("N%1").arg(id)});
        c.exec(QStringLiteral("INSERT INTO KF_MoveMain (MoveMainID, BillNum, WhCode1, WhCode2, Checker, InMainId, "
                              "OutMainId) VALUES (1, 'T1', 'W1', 'W1', '', 0, 0)"));
        const auto state = [&] {
            return c
                .scalar(QStringLiteral("SELECT '[' || TRIM(COALESCE(Checker, '')) || '] ' || InMainId || ' ' || "
                                       "OutMainId || ' ' || (SELECT COUNT(*) FROM Gy_InOutMain) FROM KF_MoveMain"))
                .toString();
        };
        QVERIFY(byHisLogin(QStringLiteral("SELECT xt_link_transfer(1, 2, 4)")));   // an issue of another kind
        QVERIFY(!byHisLogin(QStringLiteral("SELECT xt_link_transfer(1, 2, 3)")));
        QCOMPARE(state(), QStringLiteral("[] 2 3 3"));
        TransferContext ctx;
        ctx.options.KF_Check = 0;
        ctx.operatorName = auditor_;
        Connection clerk = asClerk(QStringLiteral("001"));
        StockOutcome r = auditTransfer(clerk, 1, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(state(), QStringLiteral("[%1] 2 3 3").arg(auditor_));
        QVERIFY(byHisLogin(QStringLiteral("SELECT xt_link_transfer(1, 2, 3)")));   // audited
        r = unauditTransfer(clerk, 1, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(state(), QStringLiteral("[] 2 3 3"));
        c.exec(QStringLiteral("DELETE ") + saving);
        const bool refused = bool(byHisLogin(QStringLiteral("SELECT xt_link_transfer(1, 2, 3)")));
        for (const QString& right : held)
            c.exec(QStringLiteral("INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) VALUES ('01', ?)"), {right});
        QVERIFY2(refused, "linked without a right of the transfer's saving windows");
    }

    // The programs' unaudit of a posted other receipt as his own login: in an open month it
    // takes the receipt out of stock; in a closed month or settled it says the window's own
    // message (the server refuses the mark first where the month closed), and nothing changes.
    void programsUnaudit_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");   // empty: unaudited
        QTest::newRow("open month") << QString() << QString();
        QTest::newRow("closed month") << QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE KjYear = 2031 AND "
                                                        "Period = 3")
                                      << closedMonthText;
        QTest::newRow("settled") << QStringLiteral("INSERT INTO Kf_BalanceRelation (BalanceMainID, InOutMainID, "
                                                   "InOutSubID) VALUES (9, 1, 1)")
                                 << QStringLiteral("该单据已结算,不能修改或删除!");
    }
    void programsUnaudit()
    {
        QFETCH(QString, state);
        QFETCH(QString, message);
        test::addPeriodDocument(*suite_, 1, QStringLiteral("1203"), QStringLiteral("W1"), QDate(2031, 3, 10), {}, {},
                                {test::PeriodLine(QStringLiteral("M1"), 5)});
        if (!state.isEmpty())
            suite_->exec(state);
        const char* const stock = "SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = 'M1'";
        QCOMPARE(suite_->scalar(QString::fromLatin1(stock)).toDouble(), 5.0);
        Connection clerk = asClerk(QStringLiteral("001"));
        StockContext ctx;
        ctx.options.KF_Check = 1;
        ctx.operatorName = auditor_;
        const StockOutcome r = unauditStockDocument(clerk, otherReceiptPolicy(), 1, ctx);
        QCOMPARE(r.message, message);
        QCOMPARE(r.ok(), message.isEmpty());
        QCOMPARE(mark(1).isEmpty(), message.isEmpty());
        QCOMPARE(suite_->scalar(QString::fromLatin1(stock)).toDouble(), message.isEmpty() ? 0.0 : 5.0);
    }
};

QTEST_GUILESS_MAIN(TstUnauditGuards)
#include "tst_unaudit_guards.moc"
