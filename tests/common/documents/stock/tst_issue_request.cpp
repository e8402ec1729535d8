// The issue request on a fresh account set: saved and changed, audited (the requested
// quantities reserved on the materials) and unaudited, the guards (audited, system-made,
// used); a material issue made from it takes its open lines, consumes the reservation and makes
// it used; two processes auditing one request reserve once; several processes auditing issues
// of one request release no more than it reserved.
#include "common/documents/stock/issue_request.h"
#include "common/documents/stock/material_issue.h"
#include "database/procedures/stock_posting.h"
#include "platform/db/connection.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/hostile_values.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QtTest>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace qorv;
using test::openSuite;

namespace {

const QString auditor = QStringLiteral("主管.张三");

StockLine line(const QString& material, double quantity)
{
    StockLine l;
    l.material = material;
    l.quantity = quantity;
    l.price = 2;
    l.amount = 2 * quantity;
    return l;
}

IssueRequest request(const QVector<StockLine>& lines)
{
    IssueRequest r;
    r.header.warehouse = QStringLiteral("W1");
    r.header.date = QDate(2026, 3, 5);
    r.header.dept = QStringLiteral("D1");
    r.header.issueUse = QStringLiteral("01");
    r.lines = lines;
    return r;
}

StockContext issueContext()
{
    StockContext ctx;
    ctx.options.KF_Check = 1;
    ctx.operatorName = auditor;
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    return ctx;
}

// "--issue <database> <issue id> <go file>": once the go file exists, audits the saved material
// issue once and prints its outcome's status.
int issuing(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(2));
    std::printf("%d\n",
                int(auditStockDocument(c, materialIssuePolicy(), args.at(1).toLongLong(), issueContext()).kind));
    return 0;
}

// "--audit <database> <id>": audits the request once and prints whether it was done.
int auditing(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    std::printf("%d\n", auditIssueRequest(c, args.at(1).toLongLong(), auditor).ok() ? 1 : 0);
    return 0;
}

}   // namespace

class TstIssueRequest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    double reserved(const QString& material)
    {
        return conn_->scalar("SELECT COALESCE(allocatestorage, 0) FROM Gy_Material WHERE MNumber = ?", {material})
            .toDouble();
    }
    double issuedOn(qint64 id, int line)
    {
        return conn_
            ->scalar("SELECT factIssueQuan FROM Kf_IssueSub WHERE IssueMainId = ? AND IssueSubId = ?", {id, line})
            .toDouble();
    }
    qint64 saved(const QVector<StockLine>& lines)
    {
        IssueRequest r = request(lines);
        return saveIssueRequest(*conn_, r, {auditor}).ok() ? r.header.id : 0;
    }
    // A saved material issue of `quantities` from W1 answering request `requestId`.
    qint64 savedIssue(qint64 requestId, const QVector<QPair<QString, double>>& quantities)
    {
        StockDocument d;
        d.header.warehouse = QStringLiteral("W1");
        d.header.date = QDate(2026, 3, 5);
        d.header.dept = QStringLiteral("D1");
        d.header.extra = issueHeaderColumns({.requestId = requestId});
        for (const auto& [material, quantity] : quantities) {
            StockLine l;
            l.material = material;
            l.quantity = l.quantityDue = quantity;
            d.lines << l;
        }
        return saveStockDocument(*conn_, materialIssuePolicy(), d, issueContext()).ok() ? d.header.id : 0;
    }
    // The same, audited.
    qint64 issued(qint64 requestId, const QVector<QPair<QString, double>>& quantities)
    {
        const qint64 id = savedIssue(requestId, quantities);
        // The audit reads the request from the stored issue, not from the window.
        return id != 0 && auditStockDocument(*conn_, materialIssuePolicy(), id, issueContext()).ok() ? id : 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBREQUEST"), inst_, db_, conn_);
        test::addWarehouse(*conn_, "W1");
        for (const char* m : {"A", "B", "C"})
            test::addMaterial(*conn_, QString::fromLatin1(m));
        conn_->exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', '印刷车间')");
        conn_->exec("INSERT INTO KF_IssueUse (IssueUse, IssueUseName) VALUES ('01', '生产领用'), ('02', '维修领用')");
        test::addPeriods(*conn_, 2026);
        test::addDocument(*conn_, 900, "1201", "W1", {{"A", 100}, {"B", 100}, {"C", 100}});
        postStockDocument(*conn_, 900, StockPosting::Audit);
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        conn_->exec("DELETE FROM Gy_InOutSub WHERE InOutMainID <> 900");
        conn_->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID <> 900");
        conn_->exec("DELETE FROM Kf_IssueSub");
        conn_->exec("DELETE FROM Kf_IssueMain");
        conn_->exec("UPDATE Gy_Material SET allocatestorage = 0");
    }

    // Saved with its number; changed: lines numbered again, the purpose kept; audited: each
    // line's quantity reserved on its material (two lines of one material both); unaudited:
    // taken back; a second audit of an audited request is refused and reserves nothing.
    void savedAuditedUnaudited()
    {
        IssueRequest r = request({line("A", 5), line("A", 3), line("B", -2), line("C", 1)});
        StockOutcome o = saveIssueRequest(*conn_, r, {auditor});
        QVERIFY2(o.ok(), qPrintable(o.message));
        QVERIFY(r.header.billNum.startsWith(QStringLiteral("LS")));
        QCOMPARE(o.message, QStringLiteral("单据保存完毕! 单据号:") + r.header.billNum);
        r.lines.removeLast();
        r.header.issueUse = QStringLiteral("02");
        QVERIFY(saveIssueRequest(*conn_, r, {auditor}).ok());
        const auto stored = loadIssueRequest(*conn_, r.header.id);
        QCOMPARE(stored->lines.size(), 3);
        QCOMPARE(stored->header.issueUse, QStringLiteral("01"));
        QCOMPARE(stored->header.checker, QString());
        QCOMPARE(reserved("A"), 0.0);

        QVERIFY(auditIssueRequest(*conn_, r.header.id, auditor).ok());
        QCOMPARE(reserved("A"), 8.0);
        QCOMPARE(reserved("B"), -2.0);
        QCOMPARE(reserved("C"), 0.0);
        QCOMPARE(loadIssueRequest(*conn_, r.header.id)->header.checker, auditor);
        QCOMPARE(auditIssueRequest(*conn_, r.header.id, auditor).message, alreadyAuditedText);
        QCOMPARE(reserved("A"), 8.0);

        QCOMPARE(deleteIssueRequest(*conn_, r.header.id).message, QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
        QCOMPARE(saveIssueRequest(*conn_, r, {auditor}).message, QStringLiteral("该单据已审核或记帐,不能修改或删除!"));

        QVERIFY(unauditIssueRequest(*conn_, r.header.id).ok());
        QCOMPARE(reserved("A"), 0.0);
        QCOMPARE(reserved("B"), 0.0);
        QVERIFY(deleteIssueRequest(*conn_, r.header.id).ok());
        QVERIFY(!loadIssueRequest(*conn_, r.header.id));
    }

    // An audit whose reservation would take a material's reserved quantity beyond its float
    // column is refused at the request's first line of that material and reserves nothing, on
    // both engines.
    void sumsBeyondTheColumn_data() { test::hostileSumRows(); }
    void sumsBeyondTheColumn()
    {
        QFETCH(double, first);
        QFETCH(double, second);
        QFETCH(bool, refused);
        const qint64 id = saved({line("C", 1), line("A", 1)});
        QVERIFY(id != 0);
        // Stored as another program may have left them: the request's own save keeps its
        // amounts to their columns.
        conn_->exec("UPDATE Kf_IssueSub SET IssueQuan = ? WHERE IssueMainId = ? AND IssueSubId = 2", {second, id});
        conn_->exec("UPDATE Gy_Material SET allocatestorage = ? WHERE MNumber = 'A'", {first});
        const StockOutcome r = auditIssueRequest(*conn_, id, auditor);
        QCOMPARE(r.message, refused ? QStringLiteral("单据中第  2 条分录录入数据超出允许范围!") : QString());
        QCOMPARE(reserved("A"), refused ? first : first + second);
        QCOMPARE(reserved("C"), refused ? 0.0 : 1.0);
        QCOMPARE(loadIssueRequest(*conn_, id)->header.checker, refused ? QString() : auditor);
    }

    // Issued against: the issue's audit records the quantities on the request's lines and
    // releases the reservation, no more than the request held; the request is used: no
    // unaudit, change or delete; the issue's unaudit gives both back.
    void issuedAgainst()
    {
        const qint64 id = saved({line("A", 5), line("B", 4)});
        QVERIFY(auditIssueRequest(*conn_, id, auditor).ok());
        conn_->exec(
            "UPDATE Gy_Material SET allocatestorage = allocatestorage + 10 WHERE MNumber = 'B'");   // another request's
        QCOMPARE(openIssueRequest(*conn_, loadIssueRequest(*conn_, id)->header.billNum), id);

        const qint64 issue = issued(id, {{"A", 3}, {"B", 6}});
        QVERIFY(issue != 0);
        QCOMPARE(issuedOn(id, 1), 3.0);
        QCOMPARE(issuedOn(id, 2), 6.0);
        QCOMPARE(reserved("A"), 2.0);
        QCOMPARE(reserved("B"), 10.0);   // only the request's 4 released

        QCOMPARE(unauditIssueRequest(*conn_, id).message, QStringLiteral("该单据已被使用,不能弃审!"));
        QCOMPARE(issueRequestChangeRefusal(*conn_, id), QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
        conn_->exec("UPDATE Kf_IssueMain SET Checker = '' WHERE IssueMainId = ?", {id});
        QCOMPARE(issueRequestChangeRefusal(*conn_, id), QStringLiteral("该单据已被使用,不能修改或删除!"));
        QCOMPARE(deleteIssueRequest(*conn_, id).message, QStringLiteral("该单据已被使用,不能修改或删除!"));
        conn_->exec("UPDATE Kf_IssueMain SET Checker = ? WHERE IssueMainId = ?", {auditor, id});

        QVERIFY(unauditStockDocument(*conn_, materialIssuePolicy(), issue, issueContext()).ok());
        QCOMPARE(issuedOn(id, 1), 0.0);
        QCOMPARE(issuedOn(id, 2), 0.0);
        QCOMPARE(reserved("A"), 5.0);
        QCOMPARE(reserved("B"), 14.0);
    }

    // A request the system passed in is neither audited, unaudited, changed nor deleted here.
    void systemMadeRequest()
    {
        const qint64 id = saved({line("A", 5)});
        conn_->exec("UPDATE Kf_IssueMain SET mrpflag = 1 WHERE IssueMainId = ?", {id});
        QCOMPARE(auditIssueRequest(*conn_, id, auditor).message, QStringLiteral("该单据是系统传递单据,不能审核!"));
        QCOMPARE(issueRequestChangeRefusal(*conn_, id), QStringLiteral("该单据是系统传递单据,不能修改或删除!"));
        QCOMPARE(deleteIssueRequest(*conn_, id).message, QStringLiteral("该单据是系统传递单据,不能修改或删除!"));
        IssueRequest r = *loadIssueRequest(*conn_, id);
        QCOMPARE(saveIssueRequest(*conn_, r, {auditor}).message,
                 QStringLiteral("该单据是系统传递单据,不能修改或删除!"));
        conn_->exec("UPDATE Kf_IssueMain SET Checker = ? WHERE IssueMainId = ?", {auditor, id});
        QCOMPARE(unauditIssueRequest(*conn_, id).message, QStringLiteral("该单据是系统传递单据,不能弃审!"));
        QCOMPARE(reserved("A"), 0.0);
    }

    void saveRefusals()
    {
        IssueRequest r = request({});
        QCOMPARE(saveIssueRequest(*conn_, r, {auditor}).message, QStringLiteral("单据分录行数不能为零!"));
        r = request({line("A", 1)});
        r.header.date = QDate(2025, 3, 5);
        QCOMPARE(saveIssueRequest(*conn_, r, {auditor}).message, QStringLiteral("所选年度不正确!"));
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Kf_IssueMain").toInt(), 0);
    }

    // The lines a material issue made from a request takes: what each request line has not yet
    // been issued; a line issued in full gives none, a red issue none.
    void issueLinesFromRequest()
    {
        StockLine a = line("A", 5);
        a.costObject = QStringLiteral("C1");
        const qint64 id = saved({a, line("B", 4), line("C", 2)});
        QVERIFY(auditIssueRequest(*conn_, id, auditor).ok());
        conn_->exec("UPDATE Kf_IssueSub SET factIssueQuan = CASE IssueSubId WHEN 1 THEN 2 WHEN 3 THEN 2 ELSE 0 END "
                    "WHERE IssueMainId = ?",
                    {id});
        const StockDocument d = issueFromIssueRequest(*conn_, id);
        QCOMPARE(d.lines.size(), 2);
        QCOMPARE(d.lines.at(0).material, QStringLiteral("A"));
        QCOMPARE(d.lines.at(0).quantityDue, 3.0);
        QCOMPARE(d.lines.at(0).quantity, 3.0);
        QCOMPARE(d.lines.at(0).amount, 6.0);
        QCOMPARE(d.lines.at(0).extra.value(0).toString(), QStringLiteral("C1"));
        QCOMPARE(d.lines.at(1).material, QStringLiteral("B"));
        QCOMPARE(d.lines.at(1).quantity, 4.0);
        QCOMPARE(issueFromIssueRequest(*conn_, id, true).lines.size(), 0);
    }

    // Several workstations audit issues of one request at once: each issue is audited, the
    // request's lines record all they issued, and the reservation gives up no more than the
    // request held (another request's reservation of A stays).
    void issuesOfOneRequestAtOnce()
    {
        const qint64 id = saved({line("A", 5), line("B", 2)});
        QVERIFY(auditIssueRequest(*conn_, id, auditor).ok());
        conn_->exec("UPDATE Gy_Material SET allocatestorage = allocatestorage + 10 WHERE MNumber = 'A'");
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        QList<QStringList> workers;
        for (int i = 0; i < 4; ++i) {
            const qint64 issue = savedIssue(id, {{"A", 3}, {"B", 1}});
            QVERIFY(issue != 0);
            workers << QStringList {"--issue", db_, QString::number(issue), go};
        }
        QStringList outcomes;
        QVERIFY(test::raceWorkers(workers, go, outcomes));
        QCOMPARE(outcomes, QStringList(4, QString::number(int(StockOutcome::Done))));
        QCOMPARE(
            conn_->scalar("SELECT SUM(factIssueQuan) FROM Kf_IssueSub WHERE IssueMainId = ? AND MNumber = 'A'", {id})
                .toDouble(),
            12.0);
        QCOMPARE(issuedOn(id, 2), 4.0);
        QCOMPARE(reserved("A"), 10.0);
        QCOMPARE(reserved("B"), 0.0);
    }

    // Two workstations audit one request at once: it is reserved once.
    void oneRequestAuditedTwice()
    {
        const qint64 id = saved({line("A", 5), line("B", 2)});
        QList<QByteArray> outputs;
        QVERIFY(test::runWorkers({{"--audit", db_, QString::number(id)}, {"--audit", db_, QString::number(id)}}, 120000,
                                 outputs));
        QList<int> outcomes {outputs.at(0).trimmed().toInt(), outputs.at(1).trimmed().toInt()};
        std::sort(outcomes.begin(), outcomes.end());
        QCOMPARE(outcomes, (QList<int> {0, 1}));
        QCOMPARE(reserved("A"), 5.0);
        QCOMPARE(reserved("B"), 2.0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--audit", auditing))
        return *code;
    if (const auto code = test::runAsWorker(app, "--issue", issuing))
        return *code;
    TstIssueRequest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_issue_request.moc"
