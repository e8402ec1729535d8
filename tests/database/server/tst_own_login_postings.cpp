// The operators' own logins posting through the owner's functions (PostgreSQL): several clerks'
// processes audit and unaudit receipts and issues of a few materials at once, each as his own
// login, while another clerk's process is killed (SIGKILL) inside an audit. Every posting
// commits or rolls back whole, none of the programs' postings is refused, current stock ends as
// the audited documents post it, and no guard keeps anything of a transaction: neither the marks
// nor the notes of earlier builds are left.
#include "common/documents/stock/stock_audit.h"
#include "database/account/login_session.h"
#include "database/account/operator_roles.h"
#include "database/server/session_functions.h"
#include "platform/db/connection.h"
#include "platform/db/held_login.h"
#include "tests/support/installation.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/worker_main.h"

#include <QMap>
#include <QtTest>

#include <memory>

using namespace qorv;

namespace {

const char kPassword[] = "clerk-pw";

// A worker's connection to the account set `db` as the clerk `code`'s own login.
Connection ownLogin(const QString& db, const QString& code)
{
    const InstallSettings settings = InstallSettings::current();
    return Connection::open(ConnectionText::build(QStringLiteral("127.0.0.1"), db), account::operatorRoleName(db, code),
                            ownLoginPassword(QLatin1String(kPassword)), settings);
}

// "--clerk <database> <code> <seed> <rounds> <documents>": audits or unaudits documents picked
// at random as his own login, each audit tried once; prints how often each outcome came. A
// refusal of the server is an error that ends the worker with 1.
int clerk(const QStringList& args)
{
    Connection c = ownLogin(args.at(0), args.at(1));
    test::auditAtRandom(c, args.at(2).toUInt(), args.at(3).toInt(), 1, args.at(4).toInt());
    return 0;
}

// "--hold <database> <code> <id>": audits the document as his own login and stops inside the
// transaction, after the posting and before the commit, until he is killed.
int holder(const QStringList& args)
{
    Connection c = ownLogin(args.at(0), args.at(1));
    StockAudit a = test::auditOf(args.at(2).toLongLong());
    a.alsoInTransaction = [](Connection&) { test::holdUntilKilled(); };
    postStockAudit(c, a);
    return 3;
}

}   // namespace

class TstOwnLoginPostings : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    // Per stock position (its key in lower case), what the audited documents' lines post; a
    // position they net to nothing is left out, as the stock holds no row or a zero for it.
    QMap<QString, double> postedByTheDocuments()
    {
        QMap<QString, double> posted;
        for (const Row& r : conn_->query(
                 "SELECT lower(s.MNumber || '|' || h.WhCode || '|' || COALESCE(s.MArea, '')), "
                 "SUM(COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.FactIssueQuan, 0)) FROM Gy_InOutSub s "
                 "JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID WHERE TRIM(COALESCE(h.KFChecker, '')) <> '' "
                 "GROUP BY 1 HAVING SUM(COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.FactIssueQuan, 0)) <> 0"))
            posted[r.string(0)] = r.toDouble(1);
        return posted;
    }
    QMap<QString, double> currentStock()
    {
        QMap<QString, double> held;
        for (const Row& r :
             conn_->query("SELECT lower(MNumber || '|' || WhCode || '|' || MArea), SUM(EndQuan) FROM Kf_NowQuan "
                          "GROUP BY 1 HAVING SUM(EndQuan) <> 0"))
            held[r.string(0)] = r.toDouble(1);
        return held;
    }

private slots:
    void initTestCase()
    {
        test::openStockAccountSet(QStringLiteral("DBOWNPOSTS"), inst_, db_, conn_);
        if (!inst_->isPostgres())
            QSKIP("the operators' own server logins: PostgreSQL");
        test::addWarehouse(*conn_, "W1");
        for (int i = 1; i <= 3; ++i)
            test::addMaterial(*conn_, QStringLiteral("M%1").arg(i));
        // The clerks' role audits purchase receipts and material issues.
        test::Installation::addRole(*conn_, QStringLiteral("CK"), QStringLiteral("库管"));
        for (const char* right : {"Kf_StockIn_check", "Kf_MaterialOut_check"})
            test::Installation::grantRight(*conn_, QStringLiteral("CK"), QLatin1String(right));
        Connection admin = inst_->openAsAdmin(db_);
        server::ensureLoginSessionTable(admin);
        for (int k = 1; k <= 5; ++k) {
            const QString code = QStringLiteral("K%1").arg(k, 2, 10, QLatin1Char('0'));
            test::Installation::addOperator(*conn_, code, code, QLatin1String(kPassword), QStringLiteral("CK"));
            account::makeOperatorRole(admin, code, QLatin1String(kPassword));
        }
        test::Installation::regrantRole(admin, QStringLiteral("CK"));
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }

    // Four clerks at once over 30 documents of three materials in two areas (receipts and
    // issues, lines in both orders), a fifth killed holding his audit of one of them.
    void clerksPostAtOnceOneKilled()
    {
        const int documents = 30, clerks = 4, rounds = test::raceRounds(200);
        test::addRaceDocuments(*conn_, documents, 3, 7);
        QList<QStringList> workers;
        for (int i = 0; i < clerks; ++i)
            workers << QStringList {"--clerk",
                                    db_,
                                    QStringLiteral("K%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                    QString::number(100 + i),
                                    QString::number(rounds),
                                    QString::number(documents)};
        QList<QByteArray> outputs;
        if (!test::runWorkers(workers, 600000, outputs, [&] {
                QVERIFY(test::killWhenHolding({"--hold", db_, "K05", "2"}));
            }))
            return;
        const QVector<int> counts = test::summedCounts(outputs, 4);
        QVERIFY(!counts.isEmpty());
        QVERIFY(counts.at(int(StockAuditResult::Done)) > 0);
        QCOMPARE(counts.at(int(StockAuditResult::Missing)), 0);

        QCOMPARE(currentStock(), postedByTheDocuments());
        QCOMPARE(conn_
                     ->scalar("SELECT COUNT(*) FROM Gy_InOutMain h WHERE (TRIM(COALESCE(h.KFChecker, '')) <> '') <> "
                              "(EXISTS (SELECT 1 FROM Kf_NowQuanMove m WHERE m.InOutMainID = h.InOutMainID))")
                     .toInt(),
                 0);
        // No guard notes what a transaction wrote, nor marks it: the notes' tables, their key and
        // their functions are gone, and so are the marks'.
        QVERIFY(inst_->openAsAdmin(db_)
                    .scalar("SELECT to_regclass('xt_guard.stock_changes') IS NULL AND "
                            "to_regclass('xt_guard.mark_key') IS NULL AND "
                            "to_regprocedure('xt_guard.notes()') IS NULL AND "
                            "to_regprocedure('xt_guard.made_here()') IS NULL AND "
                            "to_regclass('xt_guard.stock_mark') IS NULL AND "
                            "to_regprocedure('xt_guard.stock_marked()') IS NULL")
                    .toBool());
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--clerk", clerk))
        return *code;
    if (const auto code = test::runAsWorker(app, "--hold", holder))
        return *code;
    TstOwnLoginPostings tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_own_login_postings.moc"
