// The stock posting engine (KF_SP_EndQuanNew) and the audit path of stock documents: what a
// document adds to and takes off current stock, a document posted once however often it is
// audited, several processes auditing at once, a process killed in the middle of an audit, and
// many clerks auditing and unauditing on one stock position while some of them are killed.
#include "common/documents/stock/other_stock.h"
#include "common/documents/stock/stock_audit.h"
#include "common/documents/stock/stock_store.h"
#include "database/account/operator_roles.h"
#include "common/documents/stock/stock_document_checks.h"
#include "database/procedures/stock_posting.h"
#include "database/procedures/template_procedures.h"
#include "platform/db/connection.h"
#include "platform/db/held_login.h"
#include "platform/db/engine_sql.h"
#include "platform/db/transaction.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/hostile_values.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace qorv;
using test::auditOf;
using test::DocLine;
using test::openSuite;

namespace {

// A workstation: "--auditor <database> <seed> <rounds> <first id> <documents>" audits or
// unaudits documents picked at random; prints how often each outcome came. It never runs a
// transaction again: with the stock rows locked in one order no audit has to give way to
// another, so any deadlock or serialization failure fails the test.
int auditor(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::auditAtRandom(c, args.at(1).toUInt(), args.at(2).toInt(), args.at(3).toLongLong(), args.at(4).toInt());
    return 0;
}

// "--hold <database> <id> audit|unaudit": audits or unaudits the document and stops inside
// the transaction, after the posting, until it is killed.
int holder(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    StockAudit a = auditOf(args.at(1).toLongLong());
    a.alsoInTransaction = [](Connection&) { test::holdUntilKilled(); };
    if (args.value(2) == QLatin1String("unaudit"))
        postStockUnaudit(c, a);
    else
        postStockAudit(c, a);
    return 3;
}

// The clerks of the killed race: operators K01, K02 ... of role CK, which audits the other
// receipt and the other issue; on PostgreSQL each has his own server login with this password.
const char kClerkPassword[] = "clerk-pw";
QString clerkCode(int i) { return QStringLiteral("K%1").arg(i + 1, 2, 10, QLatin1Char('0')); }

// A clerk's workstation on the account set `db`: his own server login where there is one
// (PostgreSQL), else the suite's connection to the embedded file.
Connection clerkLogin(const QString& db, const QString& code)
{
    const InstallSettings settings = InstallSettings::current();
    if (settings.engine != Engine::PostgreSql)
        return openSuite(db);
    return Connection::open(ConnectionText::build(QStringLiteral("127.0.0.1"), db), account::operatorRoleName(db, code),
                            ownLoginPassword(QLatin1String(kClerkPassword)), settings);
}

// The documents of the killed race all move one position (M1 in W1, no area or batch): the odd
// ones are other receipts, the even ones other issues. Stock may not go below zero, so an
// issue's audit meets the stock cover's refusal and a receipt's unaudit the shortfall's.
StockContext raceContext()
{
    StockContext ctx;
    ctx.options.KF_Check = 1;
    ctx.options.KF_Allow = 0;
    ctx.operatorName = QStringLiteral("主管.张三");
    return ctx;
}
const StockPolicy& raceKind(qint64 id) { return id % 2 == 1 ? otherReceiptPolicy() : otherIssuePolicy(); }

// "--clerk <database> <code> <seed> <rounds> <documents>": audits or unaudits documents 1 to
// <documents> picked at random through the store, as the windows do, saying each round; then
// prints how many were done, found done already by another clerk, and refused for stock.
// Any other outcome is an error that ends the worker with 1.
int clerk(const QStringList& args)
{
    Connection c = clerkLogin(args.at(0), args.at(1));
    QRandomGenerator random(args.at(2).toUInt());
    const int rounds = args.at(3).toInt(), documents = args.at(4).toInt();
    const StockContext ctx = raceContext();
    int done = 0, already = 0, overStock = 0;
    test::sayRacing();
    for (int i = 0; i < rounds; ++i) {
        const qint64 id = 1 + random.bounded(documents);
        const bool audit = random.bounded(2) == 0;
        const StockOutcome r =
            audit ? auditStockDocument(c, raceKind(id), id, ctx) : unauditStockDocument(c, raceKind(id), id, ctx);
        if (r.ok())
            ++done;
        else if (r.kind == StockOutcome::Already)
            ++already;
        else if (r.kind == StockOutcome::Refused && r.why == StockRefusalReason::OverStock)
            ++overStock;
        else {
            std::fprintf(stderr, "%s of document %lld: %s (outcome %d, reason %d)\n", audit ? "audit" : "unaudit",
                         static_cast<long long>(id), qPrintable(r.message), int(r.kind), int(r.why));
            return 1;
        }
        test::sayRound();
    }
    std::printf("%d %d %d\n", done, already, overStock);
    return 0;
}

using Position = QString;   // the stock key in lower case, joined

Position positionOf(const QStringList& parts)
{
    QStringList lower;
    for (const QString& p : parts)
        lower << p.trimmed().toLower();
    return lower.join(QLatin1Char('|'));
}

// The audit's answer by its name, for a table of outcomes.
QString resultName(StockAuditResult r)
{
    switch (r) {
    case StockAuditResult::Done: return QStringLiteral("Done");
    case StockAuditResult::AlreadyAudited: return QStringLiteral("AlreadyAudited");
    case StockAuditResult::NotAudited: return QStringLiteral("NotAudited");
    case StockAuditResult::Missing: return QStringLiteral("Missing");
    }
    return {};
}

}   // namespace

class TstStockPosting : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;
    // The killed race's account set, its clerks' logins and, on a server, the server's guards of
    // the books' stock tables as the operators' own logins meet them.
    QString clerksDb_;
    std::unique_ptr<Connection> clerks_;

    double stock(const QString& material, const QString& area = QString(), const QString& batch = QString(),
                 const QString& project = QString())
    {
        return conn_
            ->scalar("SELECT SUM(EndQuan) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = 'W1' AND MArea = ? "
                     "AND BatchNum = ? AND PrjCode = ?",
                     {material, area, batch, project})
            .toDouble();
    }
    QString checker(qint64 id)
    {
        return conn_->scalar("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString();
    }

    // Current stock equals the sum of the lines of the audited documents, position by
    // position, and a document has posting rows exactly while it is audited.
    void verifyStockMatchesAuditedDocuments(Connection& c)
    {
        QMap<Position, double> expected, found;
        const RecordSet lines =
            c.query("SELECT s.MNumber, h.WhCode, s.MArea, s.BatchNum, h.PrjCode, s.GradeCode, s.AssiUnitCode, "
                    "s.FactReceiptQuan, s.FactIssueQuan FROM Gy_InOutSub s JOIN Gy_InOutMain h ON h.InOutMainID = "
                    "s.InOutMainID WHERE h.KFChecker <> ''");
        for (const Row& r : lines)
            expected[positionOf({r.string(0), r.string(1), r.string(2), r.string(3), r.string(4), r.string(5),
                                 r.string(6)})] += r.toDouble("FactReceiptQuan") - r.toDouble("FactIssueQuan");
        const RecordSet rows = c.query("SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
                                       "EndQuan FROM Kf_NowQuan");
        for (const Row& r : rows) {
            const Position p =
                positionOf({r.string(0), r.string(1), r.string(2), r.string(3), r.string(4), r.string(5), r.string(6)});
            QVERIFY2(!found.contains(p), qPrintable("two stock rows for " + p));
            found[p] = r.toDouble("EndQuan");
        }
        for (auto it = found.begin(); it != found.end(); ++it)
            QVERIFY2(qFuzzyCompare(1.0 + it.value(), 1.0 + expected.value(it.key())),
                     qPrintable(QStringLiteral("%1: stock %2, audited lines %3")
                                    .arg(it.key())
                                    .arg(it.value())
                                    .arg(expected.value(it.key()))));
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(found.contains(it.key()) || it.value() == 0, qPrintable("no stock row for " + it.key()));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Gy_InOutMain h WHERE (h.KFChecker <> '') <> "
                          "(EXISTS (SELECT 1 FROM Kf_NowQuanMove m WHERE m.InOutMainID = h.InOutMainID))")
                     .toInt(),
                 0);
    }

    static int mostClerks() { return std::max(32, test::moreRaceProcesses(32)); }

    // The server's connections of the first `clerks` clerks' own logins (none on SQLite).
    int clerkBackends(int clerks)
    {
        if (!inst_->isPostgres())
            return 0;
        QStringList logins;
        for (int i = 0; i < clerks; ++i)
            logins << account::operatorRoleOf(*clerks_, clerkCode(i)).toLower();
        int found = 0;
        for (const Row& r : clerks_->query("SELECT usename FROM pg_stat_activity WHERE datname = current_database()"))
            found += logins.contains(r.string(0).toLower());
        return found;
    }

    // Each document's moves against its lines: an audited one has moves that sum to what its
    // lines receive less what they issue, an unaudited one has none. The documents that differ.
    QStringList documentsWithWrongMoves()
    {
        QStringList wrong;
        for (const Row& r : clerks_->query(
                 "SELECT h.InOutMainID, CASE WHEN h.KFChecker <> '' THEN 1 ELSE 0 END AS Audited, "
                 "(SELECT SUM(COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.FactIssueQuan, 0)) FROM Gy_InOutSub s "
                 "WHERE s.InOutMainID = h.InOutMainID) AS Lines, "
                 "(SELECT COUNT(*) FROM Kf_NowQuanMove m WHERE m.InOutMainID = h.InOutMainID) AS Moves, "
                 "(SELECT COALESCE(SUM(m.Quan), 0) FROM Kf_NowQuanMove m WHERE m.InOutMainID = h.InOutMainID) "
                 "AS Moved FROM Gy_InOutMain h ORDER BY 1")) {
            const bool audited = r.toInt("Audited") == 1;
            const double lines = r.toDouble("Lines"), moved = r.toDouble("Moved");
            const int moves = r.toInt("Moves");
            if (audited ? moves == 0 || moved != lines : moves != 0)
                wrong << QStringLiteral("document %1 (%2): lines %3, %4 moves of %5")
                             .arg(r.string(0), audited ? QStringLiteral("audited") : QStringLiteral("unaudited"))
                             .arg(lines)
                             .arg(moves)
                             .arg(moved);
        }
        const int orphans =
            clerks_
                ->scalar("SELECT COUNT(*) FROM Kf_NowQuanMove m WHERE NOT EXISTS (SELECT 1 FROM Gy_InOutMain h "
                         "WHERE h.InOutMainID = m.InOutMainID)")
                .toInt();
        if (orphans != 0)
            wrong << QStringLiteral("%1 moves of no document").arg(orphans);
        return wrong;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBPOSTING"), inst_, db_, conn_);
        test::addWarehouse(*conn_, "W1");
        test::addWarehouse(*conn_, "W2");
        for (int i = 1; i <= 20; ++i)
            test::addMaterial(*conn_, QStringLiteral("M%1").arg(i));
        // The killed race's account set, one warehouse and one material. Its clerks hold the other
        // receipt's and issue's windows, their entry and their audit, as the windows' clerks hold
        // them; on PostgreSQL each gets his own server login with the grants of his role.
        clerksDb_ = inst_->createAccountSet(QStringLiteral("DBCLERKS"));
        clerks_ = std::make_unique<Connection>(inst_->openAsSuite(clerksDb_));
        test::addWarehouse(*clerks_, "W1");
        test::addMaterial(*clerks_, "M1");
        test::Installation::addRole(*clerks_, QStringLiteral("CK"), QStringLiteral("库管"));
        for (const char* right : {"Kf_OtherIn", "Kf_OtherIn_edit", "Kf_OtherIn_check", "Kf_OtherOut",
                                  "Kf_OtherOut_edit", "Kf_OtherOut_check"})
            test::Installation::grantRight(*clerks_, QStringLiteral("CK"), QLatin1String(right));
        Connection admin = inst_->openAsAdmin(clerksDb_);
        for (int i = 0; i < mostClerks(); ++i) {
            test::Installation::addOperator(*clerks_, clerkCode(i), clerkCode(i), QLatin1String(kClerkPassword),
                                            QStringLiteral("CK"));
            if (inst_->isPostgres())
                account::makeOperatorRole(admin, clerkCode(i), QLatin1String(kClerkPassword));
        }
        test::Installation::regrantRole(admin, QStringLiteral("CK"));
    }
    void cleanupTestCase()
    {
        clerks_.reset();
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        conn_->exec("DELETE FROM Kf_NowQuanMove");
        conn_->exec("DELETE FROM Kf_NowQuan");
        conn_->exec("DELETE FROM Gy_InOutSub");
        conn_->exec("DELETE FROM Gy_InOutMain");
    }

    // Lines are summed by position (codes trimmed, letter case not counted); receipts add,
    // issues and red receipts take off; the project is the header's; the unaudit takes off
    // exactly what the audit added.
    void postsByPosition()
    {
        test::addDocument(*conn_, 1, "1201", "W1", {{"M1", 10, 0, "A1", "B1"}, {"m1", 5, 0, " a1", "b1 "}, {"M2", 3}},
                          "P1");
        test::addDocument(*conn_, 2, "1204", "W1", {{"M1", 0, 4, "A1", "B1"}}, "P1");
        test::addDocument(*conn_, 3, "1201", "W1", {{"M2", -2}});
        QCOMPARE(test::postAsAudited(*conn_, 1), 2);
        QCOMPARE(stock("M1", "A1", "B1", "P1"), 15.0);
        QCOMPARE(stock("M2", "", "", "P1"), 3.0);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Kf_NowQuan").toInt(), 2);
        QCOMPARE(test::postAsAudited(*conn_, 2), 1);
        QCOMPARE(test::postAsAudited(*conn_, 3), 1);
        QCOMPARE(stock("M1", "A1", "B1", "P1"), 11.0);
        QCOMPARE(stock("M2"), -2.0);
        QCOMPARE(test::postAsAudited(*conn_, 1, StockPosting::Unaudit), 2);
        QCOMPARE(stock("M1", "A1", "B1", "P1"), -4.0);
        QCOMPARE(stock("M2", "", "", "P1"), 0.0);
        // The procedure by name, with the document id as the receipts pass it, each document marked
        // as its audit or unaudit leaves it.
        conn_->exec("UPDATE Gy_InOutMain SET KFChecker = '主管.张三' WHERE InOutMainID = 1");
        conn_->exec("UPDATE Gy_InOutMain SET KFChecker = '' WHERE InOutMainID = 2");
        conn_->callProcedure("KF_SP_EndQuanNew", {QStringLiteral(" 1 "), 0, 0});
        conn_->callProcedure("kf_sp_endquannew", {qint64(2), 1, 1});
        QCOMPARE(stock("M1", "A1", "B1", "P1"), 15.0);
    }

    // A position takes its codes spelt the same way whether or not a code of the document has
    // blanks to trim (SQLite groups a document without blanks by its codes as stored), and a
    // line without an area or batch (NULL) joins one with the empty text.
    void postsCodesAsTheFirstLineSpellsThem()
    {
        const QVector<test::DocLine> lines = {{"m1", 1, 0, "a1", "b1"}, {"M1", 2, 0, "A1", "B1"}, {"M2", 4}, {"M2", 8},
                                              {"m2", 16, 0, "", "x"},   {"M2", 32, 0, "", "X"}};
        test::addDocument(*conn_, 1, "1201", "W1", lines);
        QVector<test::DocLine> blanks = lines;
        blanks[5].batch = QStringLiteral("X ");
        test::addDocument(*conn_, 2, "1201", "W1", blanks);
        for (const qint64 id : {1, 2})
            conn_->exec("UPDATE Gy_InOutSub SET MArea = '', BatchNum = '' WHERE InOutMainID = ? AND InOutSubID = 4",
                        {id});
        QCOMPARE(test::postAsAudited(*conn_, 1), 3);
        QCOMPARE(test::postAsAudited(*conn_, 2), 3);
        const auto moved = [&](qint64 id) {
            QStringList rows;
            for (const Row& r : conn_->query("SELECT MNumber, MArea, BatchNum, GradeCode, AssiUnitCode, Quan "
                                             "FROM Kf_NowQuanMove WHERE InOutMainID = ? ORDER BY Quan",
                                             {id}))
                rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                            .arg(r.string(0), r.string(1), r.string(2), r.string(3), r.string(4))
                            .arg(r.toDouble(5));
            return rows;
        };
        // SQLite spells a position as its first line; PostgreSQL as the least spelling.
        const QStringList expected = conn_->isSqlite()
            ? QStringList {QStringLiteral("m1|a1|b1|||3"), QStringLiteral("M2|||||12"), QStringLiteral("m2||x|||48")}
            : QStringList {QStringLiteral("M1|A1|B1|||3"), QStringLiteral("M2|||||12"), QStringLiteral("M2||X|||48")};
        QCOMPARE(moved(1), expected);
        QCOMPARE(moved(2), expected);
        QCOMPARE(stock("M1", "A1", "B1"), 6.0);
        QCOMPARE(stock("M2", "", "X"), 96.0);
    }

    // A document is posted once: a second audit raises and changes nothing; a second unaudit,
    // or the unaudit of a document never posted, takes nothing off.
    void postsOnce()
    {
        test::addDocument(*conn_, 1, "1201", "W1", {{"M1", 10}});
        test::postAsAudited(*conn_, 1);
        {
            Transaction tx(*conn_);
            QVERIFY_THROWS_EXCEPTION(DbError, postStockDocument(*conn_, 1, StockPosting::Audit));
        }
        QCOMPARE(stock("M1"), 10.0);
        QCOMPARE(test::postAsAudited(*conn_, 1, StockPosting::Unaudit), 1);
        QCOMPARE(test::postAsAudited(*conn_, 1, StockPosting::Unaudit), 0);
        QCOMPARE(stock("M1"), 0.0);
    }

    void refusals_data()
    {
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such document") << QVariantList {99, 0, 0} << "单据99不存在!";
        QTest::newRow("no warehouse") << QVariantList {5, 0, 0} << "单据5没有仓库,不能记入现存量!";
        QTest::newRow("posted already") << QVariantList {1, 0, 0} << "单据1已记入现存量,不能重复记帐!";
        QTest::newRow("id not a number") << QVariantList {"x1", 0, 0} << "单据号“x1”不正确!";
        QTest::newRow("direction 2") << QVariantList {1, 2, 0} << "the direction must be 0 or 1";
        QTest::newRow("family 3") << QVariantList {1, 0, 3} << "the document family must be 0 or 1";
        QTest::newRow("two arguments") << QVariantList {1, 0} << "takes 3 arguments";
    }
    void refusals()
    {
        QFETCH(QVariantList, args);
        QFETCH(QString, message);
        test::addDocument(*conn_, 1, "1201", "W1", {{"M1", 10}});
        // Marked, as an audit marks it before its posting: the posting refuses for the warehouse.
        conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, KFChecker) VALUES (5, '1201', '主管.张三')");
        conn_->exec(
            "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan) VALUES (5, 1, 'M1', 1)");
        const bool postedAlready = QByteArray(QTest::currentDataTag()) == "posted already";
        if (postedAlready)
            test::postAsAudited(*conn_, 1);
        try {
            conn_->callProcedure("KF_SP_EndQuanNew", args);
            QFAIL("the posting was not refused");
        } catch (const DbError& e) {
            QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        }
        QCOMPARE(conn_->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan").toDouble(),
                 postedAlready ? 10.0 : 0.0);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Kf_NowQuanMove").toInt(), postedAlready ? 1 : 0);
    }

    // A position whose sum would not be finite or would not fit the column refuses the posting
    // (PostgreSQL would raise its own overflow, SQLite store an infinity) and leaves stock as it
    // was; the refused line is the first of that position. Two receipts of the same material,
    // two lines of one receipt (with and without blanks in a code: SQLite's two roads), and an
    // issue's unaudit that gives back more than the column holds.
    void sumsBeyondTheColumn_data() { test::hostileSumRows(); }
    void sumsBeyondTheColumn()
    {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(bool, refused);
        const auto posting = [&](qint64 id, StockPosting direction) {
            Transaction tx(*conn_);
            try {
                test::postAsAudited(*conn_, id, direction);
            } catch (const PostingRefusedError& e) {
                if (e.reason() != PostingRefusedError::Overflow)
                    throw;
                return false;
            }
            tx.commit();
            return true;
        };
        const auto line = [&](qint64 id, StockPosting direction) { return stockOverflowLine(*conn_, id, direction); };
        // Two receipts.
        test::addDocument(*conn_, 1, "1201", "W1", {{"M1", first}});
        test::addDocument(*conn_, 2, "1201", "W1", {{"M2", 1}, {"m1", second}});
        QVERIFY(posting(1, StockPosting::Audit));
        QCOMPARE(line(2, StockPosting::Audit), refused ? 2 : 0);
        QCOMPARE(posting(2, StockPosting::Audit), !refused);
        QCOMPARE(stock("M1"), refused ? first : first + second);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Kf_NowQuanMove WHERE InOutMainID = 2").toInt(), refused ? 0 : 2);
        // Two lines of one position in one receipt, the codes plain or with a blank.
        for (const char* area : {"A1", "A1 "}) {
            const qint64 id = area[2] ? 4 : 3;
            test::addDocument(*conn_, id, "1201", "W1", {{"M4", 1}, {"M3", first, 0, "A1"}, {"M3", second, 0, area}});
            QCOMPARE(line(id, StockPosting::Audit), refused ? 2 : 0);
            QCOMPARE(posting(id, StockPosting::Audit), !refused);
            if (refused)
                QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Kf_NowQuan WHERE MNumber IN ('M3', 'M4')").toInt(), 0);
            else
                QVERIFY(posting(id, StockPosting::Unaudit));
        }
        // An issue of `first` out of nothing, receipts of `first` and `second` after it: the
        // issue's unaudit would give `first` back onto `first` + `second`.
        init();
        test::addDocument(*conn_, 5, "1204", "W1", {{"M5", 0, first}});
        test::addDocument(*conn_, 6, "1201", "W1", {{"M5", first}});
        test::addDocument(*conn_, 7, "1201", "W1", {{"M5", second}});
        for (const qint64 id : {5, 6, 7})
            QVERIFY(posting(id, StockPosting::Audit));
        QCOMPARE(stock("M5"), second);
        QCOMPARE(line(5, StockPosting::Unaudit), refused ? 1 : 0);
        QCOMPARE(posting(5, StockPosting::Unaudit), !refused);
        QCOMPARE(stock("M5"), refused ? second : first + second);
    }

    // The audit path: the stored state decides, the option KF_Check decides whether stock is
    // posted, and a failing step of the form rolls the whole audit back.
    void auditPath()
    {
        test::addDocument(*conn_, 1, "1201", "W1", {{"M1", 10}});
        QCOMPARE(postStockAudit(*conn_, auditOf(1)), StockAuditResult::Done);
        QCOMPARE(checker(1), QStringLiteral("主管.张三"));
        QCOMPARE(postStockAudit(*conn_, auditOf(1)), StockAuditResult::AlreadyAudited);
        QCOMPARE(stock("M1"), 10.0);
        QCOMPARE(postStockAudit(*conn_, auditOf(7)), StockAuditResult::Missing);

        StockAudit failing = auditOf(1);
        failing.alsoInTransaction = [](Connection&) { throw DbError(DbError::Other, "该单据已结算,不允许弃审!"); };
        QVERIFY_THROWS_EXCEPTION(DbError, postStockUnaudit(*conn_, failing));
        QCOMPARE(checker(1), QStringLiteral("主管.张三"));
        QCOMPARE(stock("M1"), 10.0);
        QCOMPARE(postStockUnaudit(*conn_, auditOf(1)), StockAuditResult::Done);
        QCOMPARE(postStockUnaudit(*conn_, auditOf(1)), StockAuditResult::NotAudited);
        QCOMPARE(checker(1), QString());
        QCOMPARE(stock("M1"), 0.0);

        StockAudit noPosting = auditOf(1);
        noPosting.postStock = false;
        QCOMPARE(postStockAudit(*conn_, noPosting), StockAuditResult::Done);
        QCOMPARE(conn_->scalar("SELECT SUM(EndQuan) FROM Kf_NowQuan").toDouble(), 0.0);
        // Unaudited with the option on, a document that was never posted takes nothing off.
        QCOMPARE(postStockUnaudit(*conn_, auditOf(1)), StockAuditResult::Done);
        QCOMPARE(conn_->scalar("SELECT SUM(EndQuan) FROM Kf_NowQuan").toDouble(), 0.0);
    }

    // The refusals of the audit's and the unaudit's procedure, on either engine the same: each
    // answered as the windows' store reads it, and the document's mark and current stock left as
    // they were.
    void refusalsAlike_data()
    {
        QTest::addColumn<QString>("setUp");   // what stands before: the document audited, a month closed ...
        QTest::addColumn<bool>("unaudit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no such document") << "gone" << false << "Missing";
        QTest::newRow("no such document to unaudit") << "gone" << true << "Missing";
        QTest::newRow("audited already") << "audited" << false << "AlreadyAudited";
        QTest::newRow("not audited") << "" << true << "NotAudited";
        QTest::newRow("closed month") << "closed" << false << "closed month: " + closedMonthText;
        QTest::newRow("closed month, unaudit") << "audited closed" << true << "closed month: " + closedMonthText;
        QTest::newRow("warehouse closed in the open month")
            << "warehouse" << false << "closed month: " + closedMonthText;
        QTest::newRow("frozen warehouse") << "frozen" << false << "frozen: " + frozenWarehouseText;
        QTest::newRow("frozen warehouse, unaudit") << "audited frozen" << true << "frozen: " + frozenWarehouseText;
        QTest::newRow("posted already") << "posted" << false << "failed: 单据8已记入现存量,不能重复记帐!";
        QTest::newRow("stock gone since") << "audited issued" << true << "short: " + stockShortfallText("M8", -4);
    }
    void refusalsAlike()
    {
        QFETCH(QString, setUp);
        QFETCH(bool, unaudit);
        QFETCH(QString, expected);
        const QStringList steps = setUp.split(u' ', Qt::SkipEmptyParts);
        conn_->exec("DELETE FROM Kf_NowQuanMove");
        conn_->exec("DELETE FROM Kf_NowQuan");
        conn_->exec("DELETE FROM Gy_InOutSub");
        conn_->exec("DELETE FROM Gy_InOutMain");
        if (!steps.contains(QStringLiteral("gone")))
            test::addDocument(*conn_, 8, "1203", "W1", {{"M8", 6}});
        // The document in the calendar's first open month (a calendar of one where the set has none).
        conn_->exec("INSERT INTO Gy_kjrlb (KjYear, Period, qsrq, zzrq) SELECT 2026, 3, ?, ? "
                    "WHERE NOT EXISTS (SELECT 1 FROM Gy_kjrlb)",
                    {QDate(2026, 3, 1), QDate(2026, 3, 31)});
        const RecordSet first =
            conn_->query("SELECT KjYear, Period FROM Gy_kjrlb WHERE kfjzbz = 0 ORDER BY KjYear, Period", {}, 1);
        QVERIFY(!first.isEmpty());
        const int year = first.first().toInt(0), period = first.first().toInt(1);
        conn_->exec("UPDATE Gy_InOutMain SET kjYear = ?, Period = ? WHERE InOutMainID = 8", {year, period});
        if (steps.contains(QStringLiteral("audited")))
            QCOMPARE(postStockAudit(*conn_, auditOf(8)), StockAuditResult::Done);
        if (steps.contains(QStringLiteral("issued"))) {
            test::addDocument(*conn_, 9, "1206", "W1", {{"M8", 0, 10}});
            QCOMPARE(postStockAudit(*conn_, auditOf(9)), StockAuditResult::Done);
        }
        if (steps.contains(QStringLiteral("posted"))) {
            // Moves an unaudited document cannot have but by hand: the check of the postings at
            // the commit, which the PostgreSQL suite asks of the owner's logins too, is off.
            Transaction tx(*conn_);
            if (isServerEngine(conn_->engine()))
                conn_->exec("SET LOCAL qorv.stock_check = ''");
            conn_->exec("INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, "
                        "GradeCode, AssiUnitCode, Quan, AssiQuan) VALUES (8, 'M8', 'W1', '', '', '', '', '', 6, 0)");
            tx.commit();
        }
        if (steps.contains(QStringLiteral("closed")))
            conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 1 WHERE KjYear = ? AND Period = ?", {year, period});
        const QVariant initDone = conn_->scalar("SELECT ItemValue FROM Gy_AccInformation WHERE ItemCode = 'KFInit'");
        if (steps.contains(QStringLiteral("warehouse"))) {
            conn_->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 1 WHERE WhCode = 'W1'");
            conn_->exec("UPDATE Gy_AccInformation SET ItemValue = 'True' WHERE ItemCode = 'KFInit'");
        }
        if (steps.contains(QStringLiteral("frozen")))
            conn_->exec("UPDATE Gy_Warehouse SET FreezeFlag = 1 WHERE WhCode = 'W1'");
        const QString markBefore = checker(8);
        const double before = stock("M8");
        StockAudit a = auditOf(8);
        a.negativeStock = NegativeStock::Refused;
        QString got;
        try {
            got = resultName(unaudit ? postStockUnaudit(*conn_, a) : postStockAudit(*conn_, a));
        } catch (const PostingRefusedError& e) {
            got = (e.reason() == PostingRefusedError::ClosedMonth ? QStringLiteral("closed month: ")
                                                                  : QStringLiteral("frozen: "))
                + e.text();
        } catch (const StockShortfallError& e) {
            got = QStringLiteral("short: ") + e.text();
        } catch (const DbError& e) {
            got = QStringLiteral("failed: ") + e.text();
        }
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 0 WHERE KjYear = ? AND Period = ?", {year, period});
        conn_->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0, FreezeFlag = 0 WHERE WhCode = 'W1'");
        conn_->exec("UPDATE Gy_AccInformation SET ItemValue = ? WHERE ItemCode = 'KFInit'", {initDone});
        if (steps.contains(QStringLiteral("posted"))) {
            Transaction tx(*conn_);
            if (isServerEngine(conn_->engine()))
                conn_->exec("SET LOCAL qorv.stock_check = ''");
            conn_->exec("DELETE FROM Kf_NowQuanMove WHERE InOutMainID = 8");
            tx.commit();
        }
        QCOMPARE(got, expected);
        QCOMPARE(checker(8), markBefore);
        QCOMPARE(stock("M8"), before);
    }

    // Document ids beyond 16 bits, up to the largest the id column holds: each audit and
    // unaudit marks and posts its own document only.
    void wideDocumentIds()
    {
        const qint64 wide = 2147483647, middle = 40000;
        test::addDocument(*conn_, middle, "1201", "W1", {{"M1", 10}});
        test::addDocument(*conn_, wide, "1201", "W1", {{"M1", 5}});
        QCOMPARE(postStockAudit(*conn_, auditOf(wide)), StockAuditResult::Done);
        QCOMPARE(checker(wide), QStringLiteral("主管.张三"));
        QCOMPARE(checker(middle), QString());
        QCOMPARE(stock("M1"), 5.0);
        QCOMPARE(postStockAudit(*conn_, auditOf(middle)), StockAuditResult::Done);
        QCOMPARE(stock("M1"), 15.0);
        QCOMPARE(postStockUnaudit(*conn_, auditOf(wide)), StockAuditResult::Done);
        QCOMPARE(checker(wide), QString());
        QCOMPARE(checker(middle), QStringLiteral("主管.张三"));
        QCOMPARE(stock("M1"), 10.0);
    }

    // Eight workstations audit and unaudit at once, all on one material (two areas, lines in
    // both orders) or spread over twenty: current stock ends equal to the audited lines, no
    // document is posted twice, and no error reaches a workstation.
    void severalProcessesAudit_data()
    {
        QTest::addColumn<int>("materials");
        QTest::newRow("one material") << 1;
        QTest::newRow("spread") << 20;
    }
    void severalProcessesAudit()
    {
        QFETCH(int, materials);
        const int documents = 40, processes = 8, rounds = test::raceRounds(120);
        test::addRaceDocuments(*conn_, documents, materials, quint32(materials));
        QList<QStringList> workers;
        for (int i = 0; i < processes; ++i)
            workers << QStringList {"--auditor",
                                    db_,
                                    QString::number(1000 * materials + i),
                                    QString::number(rounds),
                                    "1",
                                    QString::number(documents)};
        QList<QByteArray> outputs;
        if (!test::runWorkers(workers, 600000, outputs))
            return;
        const QVector<int> counts = test::summedCounts(outputs, 4);
        QVERIFY(!counts.isEmpty());
        QVERIFY(counts.at(0) > 0);
        QCOMPARE(counts.at(3), 0);
        verifyStockMatchesAuditedDocuments(*conn_);
    }

    // A workstation killed while its audit transaction is open leaves the document unaudited
    // and the stock as it was; the document can then be audited and is posted once.
    // A process killed inside an audit leaves the document unaudited and stock untouched; one
    // killed inside an unaudit leaves it audited with its stock.
    void killedInTheMiddle_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("audit") << "audit";
        QTest::newRow("unaudit") << "unaudit";
    }
    void killedInTheMiddle()
    {
        QFETCH(QString, action);
        test::addDocument(*conn_, 1, "1201", "W1", {{"M1", 7}, {"M2", 2}});
        const bool unaudit = action == QLatin1String("unaudit");
        if (unaudit)
            QCOMPARE(postStockAudit(*conn_, auditOf(1)), StockAuditResult::Done);
        QVERIFY(test::killWhenHolding({"--hold", db_, "1", action}));   // SIGKILL while it holds
        if (unaudit) {
            QVERIFY(!checker(1).isEmpty());
            QCOMPARE(stock("M1"), 7.0);
            QCOMPARE(stock("M2"), 2.0);
            QCOMPARE(postStockUnaudit(*conn_, auditOf(1)), StockAuditResult::Done);
        }
        QCOMPARE(checker(1), QString());
        QCOMPARE(conn_->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan").toDouble(), 0.0);

        QCOMPARE(postStockAudit(*conn_, auditOf(1)), StockAuditResult::Done);
        QCOMPARE(stock("M1"), 7.0);
        QCOMPARE(stock("M2"), 2.0);
        QCOMPARE(postStockUnaudit(*conn_, auditOf(1)), StockAuditResult::Done);
        QCOMPARE(checker(1), QString());
        verifyStockMatchesAuditedDocuments(*conn_);
    }

    // Clerks audit and unaudit, each in a loop, receipts and issues that all move one stock
    // position, stock not allowed below zero; on PostgreSQL each works as his own server login.
    // Every clerk is killed (SIGKILL) once, after a random number of his rounds, wherever he is
    // then (between two transactions, inside one, waiting for the position's lock, in the
    // commit), and starts again to run all his rounds. Once all have stopped: current stock is
    // what the audited documents' lines receive less what they issue and not below zero, each
    // audited document has its moves as its lines say and no other document has any, no clerk
    // met anything but the refusals of stock, and the server keeps no connection of theirs.
    void clerksKilledAtRandom_data()
    {
        QTest::addColumn<int>("clerks");
        QTest::newRow("8 clerks") << 8;
        QTest::newRow("32 clerks") << 32;
        if (const int more = test::moreRaceProcesses(32))
            QTest::newRow(qPrintable(QStringLiteral("%1 clerks").arg(more))) << more;
    }
    void clerksKilledAtRandom()
    {
        QFETCH(int, clerks);
        const int documents = 24, rounds = test::raceRounds(300);
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("the race's seed: %u", seed);
        QRandomGenerator random(seed);
        test::emptyStockDocuments(*clerks_);
        for (qint64 id = 1; id <= documents; ++id) {
            const double quantity = 1 + random.bounded(9);
            test::addDocument(*clerks_, id, raceKind(id).billCode, "W1",
                              {id % 2 == 1 ? DocLine("M1", quantity) : DocLine("M1", 0, quantity)});
        }
        const auto clerkArgs = [&](int i, quint32 clerkSeed) {
            return QStringList {"--clerk",
                                clerksDb_,
                                clerkCode(i),
                                QString::number(clerkSeed),
                                QString::number(rounds),
                                QString::number(documents)};
        };
        QList<QStringList> workers;
        QVector<int> killAfter;
        for (int i = 0; i < clerks; ++i) {
            workers << clerkArgs(i, seed + quint32(i));
            killAfter << int(random.bounded(rounds * 3 / 4));
        }
        QList<QByteArray> outputs;
        int kills = 0;
        if (!test::runWorkersKilling(
                workers, killAfter, [&](int i) { return clerkArgs(i, seed + quint32(clerks + i)); }, 600000, outputs,
                kills))
            return;
        QVERIFY2(kills > 0, "no clerk was killed before he ended");
        const QVector<int> counts = test::summedCounts(outputs, 3);
        QVERIFY(!counts.isEmpty());
        qInfo("%d killed; done %d, done already by another %d, refused for stock %d", kills, counts.at(0), counts.at(1),
              counts.at(2));
        QVERIFY(counts.at(0) > 0);

        verifyStockMatchesAuditedDocuments(*clerks_);
        const QStringList wrong = documentsWithWrongMoves();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        QVERIFY(clerks_->scalar("SELECT COALESCE(MIN(EndQuan), 0) FROM Kf_NowQuan").toDouble() >= 0);
        // A killed clerk's connection ends with him: the server reads the closed socket. (The
        // count sees a clerk's connection while it is open.)
        if (inst_->isPostgres()) {
            Connection first = clerkLogin(clerksDb_, clerkCode(0));
            QCOMPARE(clerkBackends(1), 1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(clerkBackends(clerks), 0, 60000);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--auditor", auditor))
        return *code;
    if (const auto code = test::runAsWorker(app, "--hold", holder))
        return *code;
    if (const auto code = test::runAsWorker(app, "--clerk", clerk))
        return *code;
    TstStockPosting tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_stock_posting.moc"
