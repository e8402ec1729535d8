// The stock posting's functions on the server (PostgreSQL), called as an operator's own login
// calls them by hand: they post only a document marked audited and take back only one whose
// mark is empty, and they read the document's warehouse, project and the warehouse's count flag
// themselves, whatever their caller hands them.
#include "common/documents/stock/stock_audit.h"
#include "database/account/operator_roles.h"
#include "database/server/procedure_functions.h"
#include "database/server/session_functions.h"
#include "platform/db/connection.h"
#include "platform/db/held_login.h"
#include "platform/db/procedure_text.h"
#include "platform/db/transaction.h"
#include "tests/support/installation.h"
#include "tests/support/stock_fixture.h"

#include <QtTest>

#include <memory>

using namespace qorv;

namespace {

const char kPassword[] = "clerk-pw";

// The kind's header a caller that read it hands the posting (SQLite's audit): none.
const QString noHead = QStringLiteral(", false, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL");

}   // namespace

class TstPostingFunctions : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    Connection clerk()
    {
        return Connection::open(ConnectionText::build(QStringLiteral("127.0.0.1"), db_),
                                account::operatorRoleName(db_, QStringLiteral("K01")),
                                ownLoginPassword(QLatin1String(kPassword)), InstallSettings::current());
    }

    // The positions the document posted, "warehouse|project|quantity", and current stock of M1.
    QString posted(qint64 id)
    {
        QStringList rows;
        for (const Row& r : conn_->query(
                 "SELECT WhCode, PrjCode, Quan FROM Kf_NowQuanMove WHERE InOutMainID = ? ORDER BY MNumber", {id}))
            rows << r.string(0) + QLatin1Char('|') + r.string(1) + QLatin1Char('|') + QString::number(r.toDouble(2));
        return rows.join(QLatin1Char(' ')) + QStringLiteral(" / ")
            + QString::number(
                   conn_->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = 'M1'").toDouble());
    }

    // Runs `sql` in a transaction of its own on `c`: "ok", or the error's SQLSTATE and, for a
    // refusal of the procedure, its name.
    static QString run(Connection& c, const QString& sql)
    {
        try {
            Transaction tx(c);
            c.scalar(sql);
            tx.commit();
            return QStringLiteral("ok");
        } catch (const DbError& e) {
            const QString refusal =
                e.text().section(QStringLiteral("qorv-refusal "), 1).section(QLatin1Char(' '), 0, 0);
            return (e.nativeCode() + QLatin1Char(' ') + refusal).trimmed();
        }
    }

private slots:
    void initTestCase()
    {
        test::openStockAccountSet(QStringLiteral("DBPOSTFN"), inst_, db_, conn_);
        if (!inst_->isPostgres())
            QSKIP("the server's functions: PostgreSQL");
        test::addWarehouse(*conn_, "W1");
        test::addMaterial(*conn_, QStringLiteral("M1"));
        test::Installation::addRole(*conn_, QStringLiteral("CK"), QStringLiteral("库管"));
        test::Installation::grantRight(*conn_, QStringLiteral("CK"), QStringLiteral("Kf_StockIn_check"));
        Connection admin = inst_->openAsAdmin(db_);
        server::ensureLoginSessionTable(admin);
        test::Installation::addOperator(*conn_, QStringLiteral("K01"), QStringLiteral("K01"), QLatin1String(kPassword),
                                        QStringLiteral("CK"));
        account::makeOperatorRole(admin, QStringLiteral("K01"), QLatin1String(kPassword));
        test::Installation::regrantRole(admin, QStringLiteral("CK"));
        // The applications' tables an account set holds only where it was brought over with them,
        // which a material issue's unposting writes where they exist.
        conn_->exec("CREATE TABLE WS_ApplyIOmain (ApplyIOMainID bigint, ApplyIOMainCode citext)");
        conn_->exec("CREATE TABLE WS_ApplyIOSub (ApplyIOMainID bigint, mnumber citext, quantity double precision)");
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }

    // Where an account set holds no function of this build (an earlier build's set until its
    // owner's next login) the client sends each procedure's PostgreSQL statements itself, every
    // value an untyped parameter: each statement of every procedure file is one the server
    // prepares so, its parameters' types found from the statement.
    void everyStatementPreparesAsTheClientSendsIt()
    {
        int prepared = 0;
        for (const QString& file : server::procedureFiles()) {
            const ProcedureText& p = server::procedureText(file);
            for (const ProcedureStatement& st : p.statements) {
                if (st.role == ProcedureStatement::Role::Call || st.engine == ProcedureEngine::Sqlite
                    || st.engine == ProcedureEngine::Function)
                    continue;
                // A block (DO) is sent as it is, never prepared.
                if (st.text.trimmed().startsWith(QLatin1String("DO "), Qt::CaseInsensitive))
                    continue;
                int n = 0;
                const QString text =
                    withProcedureNames(st.text, [&](const QString&) { return QStringLiteral("$%1").arg(++n); });
                try {
                    Transaction tx(*conn_);
                    conn_->exec(QStringLiteral("PREPARE qorv_client_statement AS ") + text);
                    conn_->exec(QStringLiteral("DEALLOCATE qorv_client_statement"));
                    tx.commit();
                } catch (const DbError& e) {
                    QFAIL(qPrintable(QStringLiteral("%1, statement %2: %3").arg(file, st.name, e.text())));
                }
                ++prepared;
            }
        }
        QVERIFY(prepared > 50);
    }

    // A clerk's own login, by hand: an unaudited document is not posted, an audited one not taken
    // back, and a second posting fails; the books stay as they were.
    void clerkPostsNothingWithoutAnAudit()
    {
        test::addDocument(*conn_, 1, "1201", "W1", {{"M1", 5}});
        test::addDocument(*conn_, 2, "1201", "W1", {{"M1", 7}});
        QVERIFY(postStockAudit(*conn_, test::auditOf(2)) == StockAuditResult::Done);
        Connection c = clerk();
        QCOMPARE(run(c, "SELECT xt_post_stock(1, true, 'W1', '', true, false" + noHead + ")"),
                 QStringLiteral("QV001 unmarked"));
        QCOMPARE(posted(1), QStringLiteral(" / 7"));
        QCOMPARE(run(c, "SELECT xt_unpost_stock(2, 0, true, false)"), QStringLiteral("QV001 marked"));
        QVERIFY(run(c, "SELECT xt_post_stock(2, false, '', '', false, false" + noHead + ")") != QLatin1String("ok"));
        QCOMPARE(posted(2), QStringLiteral("W1||7 / 7"));
    }

    // What the caller says of the document is no word of the function's: it posts into the
    // header's warehouse and project and reads the warehouse's count flag itself.
    void functionReadsTheDocumentItself()
    {
        test::addDocument(*conn_, 3, "1201", "W1", {{"M1", 2}});
        conn_->exec("UPDATE Gy_InOutMain SET KFChecker = 'K01' WHERE InOutMainID = 3");
        conn_->exec("UPDATE Gy_Warehouse SET FreezeFlag = 1 WHERE WhCode = 'W1'");
        QCOMPARE(run(*conn_, "SELECT xt_post_stock(3, true, 'WX', 'PX', true, false" + noHead + ")"),
                 QStringLiteral("QV001 frozen"));
        conn_->exec("UPDATE Gy_Warehouse SET FreezeFlag = 0 WHERE WhCode = 'W1'");
        // Nor is the kind's header it hands: a delivery note found and closed, which the
        // client's run would refuse (noteclosed).
        QCOMPARE(run(*conn_,
                     "SELECT xt_post_stock(3, true, 'WX', 'PX', true, true, true, 7, '', 0, 0, 0, 0, 0, 0, 1, 1, 0)"),
                 QStringLiteral("ok"));
        QCOMPARE(posted(3), QStringLiteral("W1||2 / 9"));
    }

    // The audit's and the unaudit's functions called by the clerk's own login: the mark alone is
    // refused at once, emptied with the stock left at the commit; the audit posts the document once and
    // a second is refused as audited, as is a second posting; the unaudit takes it back. No
    // refusal changes the books.
    void auditAndUnauditThroughTheFunctions()
    {
        test::addDocument(*conn_, 4, "1201", "W1", {{"M1", 3}});
        Connection c = clerk();
        const QString unposted = posted(4);
        const double held = unposted.section(QStringLiteral(" / "), 1).toDouble();
        const QString audited = QStringLiteral("W1||3 / ") + QString::number(held + 3);
        const auto mark = [&] {
            return conn_->scalar("SELECT TRIM(COALESCE(KFChecker, '')) FROM Gy_InOutMain WHERE InOutMainID = 4")
                .toString();
        };
        QCOMPARE(run(c, "SELECT xt_audit_stock(4, 'K01', 0)"), QStringLiteral("QV001 unposted"));
        QCOMPARE(posted(4), unposted);
        QCOMPARE(mark(), QString());
        QCOMPARE(run(c, "SELECT xt_audit_stock(4, 'K01', 1)"), QStringLiteral("ok"));
        QCOMPARE(posted(4), audited);
        QCOMPARE(mark(), QStringLiteral("K01"));
        QCOMPARE(run(c, "SELECT xt_audit_stock(4, 'K01', 1)"), QStringLiteral("QV001 audited"));
        QCOMPARE(run(c, "SELECT xt_post_stock(4, false, '', '', false, false" + noHead + ")"), QStringLiteral("23505"));
        QCOMPARE(posted(4), audited);
        QCOMPARE(run(c, "SELECT xt_unaudit_stock(4, 0, 0)"), QStringLiteral("42501"));
        QCOMPARE(posted(4), audited);
        QCOMPARE(mark(), QStringLiteral("K01"));
        QCOMPARE(run(c, "SELECT xt_unaudit_stock(4, 1, 0)"), QStringLiteral("ok"));
        QCOMPARE(posted(4), unposted);
        QCOMPARE(mark(), QString());
        QCOMPARE(run(c, "SELECT xt_unaudit_stock(4, 1, 0)"), QStringLiteral("QV001 notaudited"));
        QCOMPARE(run(c, "SELECT xt_audit_stock(40, 'K01', 1)"), QStringLiteral("QV001 nodocument"));
    }

    // The mark written by hand, as psql sends it, by the clerk's own login with the audit right:
    // refused for want of the column's privilege, set or emptied, and the books unchanged; the
    // header's other columns stay his to write.
    void markNotWrittenByHand()
    {
        test::addDocument(*conn_, 5, "1201", "W1", {{"M1", 1}});
        test::addDocument(*conn_, 6, "1201", "W1", {{"M1", 1}});
        QVERIFY(postStockAudit(*conn_, test::auditOf(6)) == StockAuditResult::Done);
        Connection c = clerk();
        QVERIFY(!c.scalar("SELECT has_column_privilege('gy_inoutmain', 'kfchecker', 'UPDATE')").toBool());
        QVERIFY(c.scalar("SELECT has_column_privilege('gy_inoutmain', 'remark', 'UPDATE')").toBool());
        const auto books = [&] {
            return posted(5) + QLatin1Char(' ') + posted(6) + QLatin1Char(' ')
                + conn_
                      ->scalar("SELECT string_agg(COALESCE(KFChecker, 'NULL'), ',' ORDER BY InOutMainID) "
                               "FROM Gy_InOutMain WHERE InOutMainID IN (5, 6)")
                      .toString();
        };
        const QString before = books();
        for (const char* sql : {"UPDATE Gy_InOutMain SET KFChecker = 'K01' WHERE InOutMainID = 5",
                                "UPDATE Gy_InOutMain SET KFChecker = '' WHERE InOutMainID = 6",
                                "UPDATE Gy_InOutMain SET KFChecker = NULL WHERE InOutMainID = 6",
                                "UPDATE Gy_InOutMain SET KFChecker = KFChecker, Remark = 'r' WHERE InOutMainID = 5"}) {
            QCOMPARE(run(c, QString::fromLatin1(sql)), QStringLiteral("42501"));
            QCOMPARE(books(), before);
        }
    }
};

QTEST_GUILESS_MAIN(TstPostingFunctions)
#include "tst_posting_functions.moc"
