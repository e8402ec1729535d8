// The unaudit's refusals written once (procedures/stock_unaudit_refusal.sql): for every bill code
// and state the client's statements of either engine and, on PostgreSQL, the owner's function
// made from them find the same refusal or none, in the same order; the closed month through the
// audit's and the unaudit's one check (stock_closed_month.sql).
#include "database/server/procedure_functions.h"
#include "database/server/session_functions.h"
#include "platform/db/connection.h"
#include "platform/db/procedure_text.h"
#include "platform/db/transaction.h"
#include "tests/support/installation.h"
#include "tests/support/stock_fixture.h"

#include <QtTest>

#include <memory>

using namespace qorv;

namespace {

// What the procedure is asked with beside the document: the server's guards ask the month and
// let a settlement's red copy pass, the programs' unaudit inside its transaction locks the
// transfer's receipt.
enum Ask { Window = 0, LockPartner = 1, Month = 2, RedCopies = 4, Server = Month | RedCopies };

}   // namespace

class TstUnauditRefusal : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    const ProcedureText& refusals() { return server::procedureText(QStringLiteral("stock_unaudit_refusal")); }

    // The refusal of document 1 as `run` finds it inside a transaction of its own (rolled back),
    // empty where it may be unaudited.
    template <typename Run> QString refusalOf(int ask, Run run)
    {
        try {
            Transaction tx(*conn_);
            run(*conn_, refusals(),
                {{"id", 1},
                 {"lockpartner", (ask & LockPartner) != 0},
                 {"month", (ask & Month) != 0},
                 {"redcopies", (ask & RedCopies) != 0}});
        } catch (const ProcedureRefusal& r) {
            return r.refusal();
        } catch (const DbError& e) {
            return QStringLiteral("failed: ") + e.text();
        }
        return QString();
    }

    void setPosting(bool on)
    {
        conn_->exec(QStringLiteral("DELETE FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KF_Check'"));
        if (on)
            conn_->exec(QStringLiteral("INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) "
                                       "VALUES ('KF', 'KF_Check', '1', 9)"));
    }

private slots:
    void initTestCase()
    {
        test::openStockAccountSet(QStringLiteral("DBREFUSAL"), inst_, db_, conn_);
        if (inst_->isPostgres()) {
            Connection admin = inst_->openAsAdmin(db_);
            server::ensureLoginSessionTable(admin);
        }
        test::addWarehouse(*conn_, QStringLiteral("W1"));
        test::addMaterial(*conn_, QStringLiteral("M1"));
        conn_->exec(QStringLiteral("DELETE FROM Gy_kjrlb WHERE KjYear = 2031"));
        test::addPeriods(*conn_, 2031);
        conn_->exec(QStringLiteral("DELETE FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'"));
        conn_->exec(QStringLiteral("INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) "
                                   "VALUES ('KF', 'KFInit', '0', 0)"));
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }

    // Document 1 of `bill` in warehouse W1, period 2031/3, audited, with one line of M1, put into
    // a state (statements split at ";"), asked as `ask` says: the refusal it finds.
    void sameOnEveryRoad_data()
    {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("ask");
        QTest::addColumn<bool>("posts");   // the option KF_Check
        QTest::addColumn<QString>("refusal");
        const auto row = [](const char* name, const char* bill, const QString& state, int ask, bool posts,
                            const char* refusal) {
            QTest::newRow(name) << QString::fromLatin1(bill) << state << ask << posts << QString::fromLatin1(refusal);
        };
        const QString closed = QStringLiteral("UPDATE Gy_InOutMain SET CheckFlag = 1");
        const QString relation =
            QStringLiteral("INSERT INTO Kf_BalanceRelation (BalanceMainID, InOutMainID, InOutSubID) VALUES (9, 1, 1)");
        const QString writtenOff =
            QStringLiteral("UPDATE Gy_InOutSub SET BalanceDate = '2031-03-20', BalanceQuan = NULL");
        const QString paid =
            QStringLiteral("UPDATE Gy_InOutMain SET allMoney = 1000, jieqing = 100, bfjq = 900, ifJZ = 0");
        row("other receipt in none of them", "1203", QString(), Window, true, "");
        row("purchase receipt, nothing paid", "1201",
            QStringLiteral("UPDATE Gy_InOutMain SET allMoney = 1000, jieqing = 0, bfjq = 0, ifJZ = 0"), Window, true,
            "");
        // Closed or costed: every kind but the opening and material receipts.
        row("closed with its period", "1204", closed, Window, true, "closed");
        row("audited by the costing", "1206", QStringLiteral("UPDATE Gy_InOutMain SET ChhsChecker = 'c'"), Window, true,
            "costed");
        row("posted by the costing", "1220", QStringLiteral("UPDATE Gy_InOutMain SET ChalkitupMan = 'c'"), Window, true,
            "posted");
        row("opening receipt closed", "1211", closed, Window, true, "");
        row("material receipt posted by the costing", "1212",
            QStringLiteral("UPDATE Gy_InOutMain SET ChalkitupMan = 'c'"), Window, true, "");
        // The purchase receipt's own.
        row("made by another function", "1201", QStringLiteral("UPDATE Gy_InOutMain SET DcFlag = '1'"), Window, true,
            "generated");
        row("paid in part", "1201", paid, Window, true, "paid");
        row("paid in full", "1201",
            QStringLiteral("UPDATE Gy_InOutMain SET allMoney = 1000, jieqing = 1000, bfjq = 0, ifJZ = 0"), Window, true,
            "paid");
        row("closed by hand in the supplier settlement", "1201", QStringLiteral("UPDATE Gy_InOutMain SET ifJZ = 1"),
            Window, true, "paid");
        row("paid amount unknown", "1201",
            QStringLiteral("UPDATE Gy_InOutMain SET allMoney = 1000, jieqing = 100, bfjq = NULL"), Window, true, "");
        // Settled: the receipts but the material receipt.
        row("purchase receipt settled", "1201", relation, Window, true, "settled");
        row("product receipt settled", "1202", relation, Window, true, "settled");
        row("other receipt written off", "1203", writtenOff, Window, true, "settled");
        row("opening receipt settled", "1211", relation, Window, false, "settled");
        row("consignment receipt settled", "1220", relation, Window, true, "settled");
        row("material issue named by a settlement", "1204", relation, Window, true, "");
        row("material receipt of a settlement", "1212", relation, Window, true, "");
        // The first that holds: the settlement, the payment, then the period and the costing,
        // then the function that made it; a kind's own guard of what a later document took first.
        row("purchase receipt settled and closed", "1201", relation + u';' + closed, Window, true, "settled");
        row("purchase receipt paid and closed", "1201", paid + u';' + closed, Window, true, "paid");
        row("purchase receipt closed and made elsewhere", "1201",
            closed + QStringLiteral(";UPDATE Gy_InOutMain SET DcFlag = '1'"), Window, true, "closed");
        row("other receipt settled and closed", "1203", relation + u';' + closed, Window, true, "settled");
        // What a later document took of it.
        const QString receivedBack = QStringLiteral("UPDATE Gy_InOutSub SET ProductInQuan = 2");
        row("issue received back", "1205", receivedBack, Window, true, "received_back");
        row("issue received back and closed", "1205", receivedBack + u';' + closed, Window, true, "received_back");
        const QString transfer = QStringLiteral("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, "
                                                "KFChecker) VALUES (2, '1203', 'N2', 'W1', '%1');"
                                                "INSERT INTO KF_MoveMain (MoveMainID, BillNum, WhCode1, WhCode2, "
                                                "InMainId, OutMainId) VALUES (1, 'T1', 'W1', 'W1', 2, 1)");
        row("transfer's receipt audited", "1206", transfer.arg(QLatin1Char('x')), Window, true, "transfer_received");
        row("transfer's receipt audited, read locked", "1206", transfer.arg(QLatin1Char('x')), LockPartner, true,
            "transfer_received");
        row("transfer's receipt audited and closed", "1206", transfer.arg(QLatin1Char('x')) + u';' + closed,
            LockPartner, true, "transfer_received");
        row("transfer's receipt unaudited", "1206", transfer.arg(QString()), LockPartner, true, "");
        // A red copy of a charge-only settlement holds its source's paid amount: the server lets
        // it go with its bill, a window refuses it.
        const QString redCopy =
            QStringLiteral("UPDATE Gy_InOutMain SET RedBlueFlag = 1, allMoney = 1000, jieqing = 1000, bfjq = 0, ifJZ = "
                           "0;INSERT INTO Kf_BalanceRelation (BalanceMainID, InOutMainID, InOutSubID, FYFPInOutMainID) "
                           "VALUES (9, 5, 1, 1)");
        row("red copy of a paid receipt, the server", "1201", redCopy, Server, true, "");
        row("red copy of a paid receipt, a window", "1201", redCopy, Window, true, "paid");
        row("red receipt of a paid receipt, the server", "1201",
            QStringLiteral("UPDATE Gy_InOutMain SET RedBlueFlag = 1, ifJZ = 1"), Server, true, "paid");
        // A closed month, asked where the audit posts.
        const QString periodClosed =
            QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE KjYear = 2031 AND Period = 3");
        const QString warehouseClosed =
            QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = CASE WHEN KjYear = 2031 AND Period < 3 THEN 1 ELSE 0 END;"
                           "UPDATE Gy_Warehouse SET EndDealFlagWh = 1 WHERE WhCode = 'W1'");
        const QString initialised =
            QStringLiteral(";UPDATE Gy_AccInformation SET ItemValue = '%1' WHERE SystemCode = 'KF' AND ItemCode = "
                           "'KFInit'");
        row("period closed", "1203", periodClosed, Server, true, "closedmonth");
        row("period closed, the month not asked", "1203", periodClosed, Window, true, "");
        row("period closed, the audit not posting", "1203", periodClosed, Server, false, "");
        row("period closed, an opening receipt", "1211", periodClosed, Server, true, "");
        row("period closed, closed with it too", "1203", periodClosed + u';' + closed, Server, true, "closed");
        row("warehouse closed in the open period", "1204", warehouseClosed + initialised.arg(QStringLiteral("True")),
            Server, true, "closedmonth");
        row("warehouse closed, initialisation 1", "1204", warehouseClosed + initialised.arg(QStringLiteral("1")),
            Server, true, "closedmonth");
        row("warehouse closed, the initialisation not finished", "1204", warehouseClosed, Server, true, "");
        row("warehouse closed in an earlier period", "1204",
            QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = CASE WHEN KjYear = 2031 AND Period < 2 THEN 1 ELSE 0 END;"
                           "UPDATE Gy_Warehouse SET EndDealFlagWh = 1 WHERE WhCode = 'W1'")
                + initialised.arg(QStringLiteral("True")),
            Server, true, "");
    }
    void sameOnEveryRoad()
    {
        QFETCH(QString, bill);
        QFETCH(QString, state);
        QFETCH(int, ask);
        QFETCH(bool, posts);
        QFETCH(QString, refusal);
        test::emptyTables(*conn_, {"KF_MoveSub", "KF_MoveMain", "Kf_BalanceRelation", "Gy_InOutSub", "Gy_InOutMain"});
        conn_->exec(QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = 0"));
        conn_->exec(QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagWh = 0"));
        conn_->exec(QStringLiteral(
            "UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'"));
        conn_->exec(QStringLiteral("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, KFChecker, "
                                   "kjYear, Period, allMoney) VALUES (1, ?, 'N1', 'W1', '主管.张三', 2031, 3, 0)"),
                    {bill});
        conn_->exec(QStringLiteral("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber) VALUES (1, 1, 'M1')"));
        for (const QString& sql : state.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            conn_->exec(sql);
        setPosting(posts);
        QCOMPARE(refusalOf(ask, runProcedureStatements), refusal);
        if (conn_->isPostgres()) {
            // The owner's function of this build is there: runProcedure() calls it.
            QVERIFY(
                conn_->scalar(QStringLiteral("SELECT to_regprocedure(?) IS NOT NULL"), {procedureSignature(refusals())})
                    .toBool());
            QCOMPARE(refusalOf(ask, runProcedure), refusal);
        }
    }
};

QTEST_GUILESS_MAIN(TstUnauditRefusal)
#include "tst_unaudit_refusal.moc"
