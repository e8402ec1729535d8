// The issue request on a fresh account set: saved and changed, audited (the requested
// quantities reserved on the materials) and unaudited, the guards (audited, system-made,
// used); a material issue made from it takes its open lines, consumes the reservation and makes
// it used; two processes auditing one request reserve once; several processes auditing issues
// of one request release no more than it reserved; with KF_Exceed off the audits of issues
// filled from one request's open quantity at once issue no more than it asks for, and a
// workstation killed inside such an audit leaves nothing of it; clerks auditing and unauditing
// requests and their issues at random, some killed, leave the reservation as the documents hold it.
#include "common/documents/stock/issue_request.h"
#include "common/documents/stock/material_issue.h"
#include "database/procedures/stock_posting.h"
#include "platform/db/connection.h"
#include "tests/support/store_workers.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/hostile_values.h"
#include "tests/support/installation.h"
#include "tests/support/lock_waits.h"
#include "tests/support/worker_main.h"
#include "common/documents/docstate/document_state.h"

#include <QtTest>
#include <QRandomGenerator>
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

// KF_Exceed on unless a test says otherwise: the issues of the tests that show what an issue
// beyond its request releases go beyond it.
StockContext issueContext(int exceed = 1)
{
    StockContext ctx;
    ctx.options.KF_Check = 1;
    ctx.options.KF_Exceed = exceed;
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

// "--unaudit-request <database> <request id>": unaudits the request once and prints its message
// ("done" when it went through).
int unauditingRequest(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const StockOutcome r = unauditIssueRequest(c, args.at(1).toLongLong());
    std::printf("%s\n", r.ok() ? "done" : qPrintable(r.message));
    return 0;
}

// A new material issue from W1 answering request `requestId` with `lines`.
StockDocument issueOf(qint64 requestId, const QVector<StockLine>& lines)
{
    StockDocument d;
    d.header.warehouse = QStringLiteral("W1");
    d.header.date = QDate(2026, 3, 5);
    d.header.dept = QStringLiteral("D1");
    d.header.extra = issueHeaderColumns({.requestId = requestId});
    d.lines = lines;
    return d;
}

// "--clerk <database> <request id> <go file> <audit go file> <most> <spelling>": as a clerk with
// KF_Exceed off, once the go file exists, fills an issue from the request's open lines, takes no
// more than `most` of each (0: all of it; the line's quantity to issue stays what the fill
// showed), codes each line as the fill did (spelling 0), in small letters (1) or between blanks
// (2), and saves it; once the audit go file exists, audits it. Prints the save's status, the audit's
// (-1 when there was none) and whether a refused audit said the over-request text (1 or 0).
int clerk(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const qint64 request = args.at(1).toLongLong();
    const double most = args.at(4).toDouble();
    const int spelling = args.at(5).toInt();
    test::waitForGo(args.at(2));
    StockDocument d = issueOf(request, issueFromIssueRequest(c, request).lines);
    for (StockLine& l : d.lines) {
        if (most > 0 && l.quantity > most)
            l.quantity = most;
        if (spelling == 1)
            l.material = l.material.toLower();
        else if (spelling == 2)
            l.material = QStringLiteral(" %1 ").arg(l.material);
    }
    const StockOutcome saved = saveStockDocument(c, materialIssuePolicy(), d, issueContext(0));
    test::waitForGo(args.at(3));
    StockOutcome audited;
    if (saved.ok())
        audited = auditStockDocument(c, materialIssuePolicy(), d.header.id, issueContext(0));
    std::printf("%d %d %d\n", int(saved.kind), saved.ok() ? int(audited.kind) : -1,
                audited.message == issueOverRequestText ? 1 : 0);
    return 0;
}

// "--hold <database> <issue id>": audits the issue with KF_Exceed off and stops inside the
// transaction, the request's lines charged and held, until it is killed.
int holder(const QStringList& args) { return test::auditAndHold(materialIssuePolicy(), issueContext(0), args); }

// "--audit <database> <id>": audits the request once and prints whether it was done.
int auditing(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    std::printf("%d\n", auditIssueRequest(c, args.at(1).toLongLong(), auditor).ok() ? 1 : 0);
    return 0;
}

// The ids of a comma-separated list.
QList<qint64> idsOf(const QString& list)
{
    QList<qint64> ids;
    for (const QString& id : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << id.toLongLong();
    return ids;
}

// "--racer <database> <seed> <rounds> <requests> <issues>": each round audits or unaudits one of
// the requests or one of the material issues (ids separated by commas), as the seed draws them.
// Prints how many changes went through, how many were refused as the rules refuse them (in the
// asked state already, a used request's unaudit) and how many failed.
int racer(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    QRandomGenerator random(args.at(1).toUInt());
    const int rounds = args.at(2).toInt();
    const QList<qint64> requests = idsOf(args.at(3)), issues = idsOf(args.at(4));
    int done = 0, refused = 0, failed = 0;
    test::sayRacing();
    for (int round = 0; round < rounds; ++round) {
        const bool audits = random.bounded(2) == 0;
        StockOutcome o;
        if (random.bounded(2) == 0) {
            const qint64 id = requests.at(int(random.bounded(int(requests.size()))));
            o = audits ? auditIssueRequest(c, id, auditor) : unauditIssueRequest(c, id);
        } else {
            const qint64 id = issues.at(int(random.bounded(int(issues.size()))));
            o = audits ? auditStockDocument(c, materialIssuePolicy(), id, issueContext())
                       : unauditStockDocument(c, materialIssuePolicy(), id, issueContext());
        }
        if (o.ok())
            ++done;
        else if (o.why == StockRefusalReason::Failed)
            ++failed;
        else
            ++refused;
        test::sayRound();
    }
    std::printf("%d %d %d\n", done, refused, failed);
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
    // A column of the stored request's header, trimmed.
    QString headerOf(qint64 id, const char* column)
    {
        return conn_
            ->scalar(QStringLiteral("SELECT %1 FROM Kf_IssueMain WHERE IssueMainId = ?").arg(QLatin1String(column)),
                     {id})
            .toString()
            .trimmed();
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

    // The account set's KF_Exceed, which the issue's posting reads itself (the contexts' option is
    // the window's); on (1) unless a test says otherwise, as issueContext() has it.
    void exceedOption(int exceed)
    {
        conn_->exec("UPDATE Gy_AccInformation SET ItemValue = ? WHERE SystemCode = 'KF' AND ItemCode = 'KF_Exceed'",
                    {QString::number(exceed)});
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
        test::postAsAudited(*conn_, 900);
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
        // The stock the receipt brought in, whatever the issues of the test before took.
        conn_->exec("DELETE FROM Kf_NowQuanMove");
        conn_->exec("DELETE FROM Kf_NowQuan");
        test::postAsAudited(*conn_, 900);
        conn_->exec("DELETE FROM Gy_kjrlb WHERE KjYear <> 2026");
        conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 0");
        conn_->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0, EndDealFlagChhs = 0");
        exceedOption(1);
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
        // As the window shows it again: the request's rows of its line view.
        const RecordSet stored = issueRequestViewRows(*conn_, r.header.id);
        QCOMPARE(stored.count(), 3);
        QCOMPARE(stored.first().string("IssueUse").trimmed(), QStringLiteral("01"));
        QCOMPARE(stored.first().string("Checker").trimmed(), QString());
        QCOMPARE(reserved("A"), 0.0);

        QVERIFY(auditIssueRequest(*conn_, r.header.id, auditor).ok());
        QCOMPARE(reserved("A"), 8.0);
        QCOMPARE(reserved("B"), -2.0);
        QCOMPARE(reserved("C"), 0.0);
        QCOMPARE(headerOf(r.header.id, "Checker"), auditor);
        QCOMPARE(auditIssueRequest(*conn_, r.header.id, auditor).message, alreadyAuditedText);
        QCOMPARE(reserved("A"), 8.0);

        QCOMPARE(deleteIssueRequest(*conn_, r.header.id).message, QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
        QCOMPARE(saveIssueRequest(*conn_, r, {auditor}).message, QStringLiteral("该单据已审核或记帐,不能修改或删除!"));

        QVERIFY(unauditIssueRequest(*conn_, r.header.id).ok());
        QCOMPARE(reserved("A"), 0.0);
        QCOMPARE(reserved("B"), 0.0);
        QVERIFY(deleteIssueRequest(*conn_, r.header.id).ok());
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Kf_IssueMain WHERE IssueMainId = ?", {r.header.id}).toInt(), 0);
    }

    // A line naming its material in other letters reserves on that material, on both engines
    // (codes compare without regard to case), and its unaudit takes the reservation back.
    void reservedWhateverTheLetterCase()
    {
        const qint64 id = saved({line("a", 4)});
        QVERIFY(id != 0);
        QVERIFY(auditIssueRequest(*conn_, id, auditor).ok());
        QCOMPARE(reserved("A"), 4.0);
        QVERIFY(unauditIssueRequest(*conn_, id).ok());
        QCOMPARE(reserved("A"), 0.0);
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
        QCOMPARE(headerOf(id, "Checker"), refused ? QString() : auditor);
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
        QCOMPARE(openIssueRequest(*conn_, headerOf(id, "BillNum")), id);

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
        // A change as the window makes it of the request it shows: the stored id and number.
        IssueRequest r = request({line("A", 5)});
        r.header.id = id;
        r.header.billNum = headerOf(id, "BillNum");
        QCOMPARE(saveIssueRequest(*conn_, r, {auditor}).message,
                 QStringLiteral("该单据是系统传递单据,不能修改或删除!"));
        conn_->exec("UPDATE Kf_IssueMain SET Checker = ? WHERE IssueMainId = ?", {auditor, id});
        QCOMPARE(unauditIssueRequest(*conn_, id).message, QStringLiteral("该单据是系统传递单据,不能弃审!"));
        QCOMPARE(reserved("A"), 0.0);
    }

    // A remark its column cannot take (5 MB pasted, one character too many, a NUL) is refused as
    // the header's, named by its box's caption, on a new request and on a change of a stored
    // one, and nothing is stored.
    void remarkRefused_data()
    {
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("message");   // what the refusal begins with
        const QString tooLong = QStringLiteral("“备注”的内容太长");
        QTest::newRow("5 MB") << QString(5 * 1024 * 1024, QLatin1Char('x')) << tooLong;
        QTest::newRow("one character too many") << QString(201, QChar(0x5b57)) << tooLong;
        QTest::newRow("NUL") << QStringLiteral("前") + QChar(0) + QStringLiteral("后")
                             << QStringLiteral("“备注”中含有不能保存的空字符!");
    }
    void remarkRefused()
    {
        QFETCH(QString, remark);
        QFETCH(QString, message);
        for (const bool stored : {false, true}) {
            init();
            IssueRequest r = request({line("A", 5)});
            if (stored)
                QVERIFY(saveIssueRequest(*conn_, r, {auditor}).ok());
            r.header.remark = remark;
            const StockOutcome o = saveIssueRequest(*conn_, r, {auditor});
            QVERIFY2(o.message.startsWith(message), qPrintable(o.message.left(60)));
            QCOMPARE(o.why, StockRefusalReason::HeaderRule);
            QCOMPARE(o.line, 0);
            QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Kf_IssueMain").toInt(), stored ? 1 : 0);
            QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Kf_IssueMain WHERE Remark <> ''").toInt(), 0);
        }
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

    // The warehouse's period end refuses a request dated in the month after the last closed
    // period (none closed: January; after December: January), by the warehouse's own closing
    // first, then by its costing's; any other month passes. Next year's periods made, none of
    // them closed, change nothing: a December the warehouse closed stays closed.
    void warehouseClosing_data()
    {
        QTest::addColumn<QStringList>("closed");   // "year.period", a whole year, or "+year": made, none closed
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("message");   // empty: saved
        const QString stock = QStringLiteral("本仓库在所选会计期间已经结帐,不能再填制单据!");
        const QString costing = QStringLiteral("本仓库在所选会计期间核算系统已经期末处理,不能再填制单据!");
        const QDate march(2026, 3, 5), january(2026, 1, 12);
        QTest::newRow("stock closed") << QStringList {"2026.1", "2026.2"} << "EndDealFlagWh" << march << stock;
        QTest::newRow("costing closed") << QStringList {"2026.1", "2026.2"} << "EndDealFlagChhs" << march << costing;
        QTest::newRow("both closed") << QStringList {"2026.2"} << "EndDealFlagWh, EndDealFlagChhs" << march << stock;
        QTest::newRow("another month") << QStringList {"2026.1"} << "EndDealFlagWh" << march << QString();
        QTest::newRow("not closed") << QStringList {"2026.2"} << "" << march << QString();
        QTest::newRow("none closed: January") << QStringList {} << "EndDealFlagWh" << january << stock;
        QTest::newRow("none closed: March") << QStringList {} << "EndDealFlagWh" << march << QString();
        QTest::newRow("after December: January") << QStringList {"2025"} << "EndDealFlagChhs" << january << costing;
        QTest::newRow("a year later") << QStringList {"2025", "2026.1", "2026.2"} << "EndDealFlagWh" << march << stock;
        QStringList toNovember;
        for (int p = 1; p <= 11; ++p)
            toNovember << QStringLiteral("2026.%1").arg(p);
        const QDate december(2026, 12, 10);
        QTest::newRow("December") << toNovember << "EndDealFlagWh" << december << stock;
        QTest::newRow("December, next year made")
            << toNovember + QStringList {"+2027"} << "EndDealFlagWh" << december << stock;
        QTest::newRow("December's costing, next year made")
            << toNovember + QStringList {"+2027"} << "EndDealFlagChhs" << december << costing;
        QTest::newRow("after December, next year made: January")
            << QStringList {"2026", "+2027"} << "EndDealFlagWh" << QDate(2027, 1, 12) << stock;
        QTest::newRow("next year made, another month")
            << toNovember + QStringList {"+2027"} << "EndDealFlagWh" << QDate(2027, 3, 5) << QString();
    }
    void warehouseClosing()
    {
        QFETCH(QStringList, closed);
        QFETCH(QString, flag);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        for (const QString& c : closed) {
            const int year = c.section(QLatin1Char('.'), 0, 0).toInt();
            if (c.startsWith(QLatin1Char('+'))) {
                test::addPeriods(*conn_, year);
                continue;
            }
            if (year != 2026 && conn_->scalar("SELECT COUNT(*) FROM Gy_kjrlb WHERE KjYear = ?", {year}).toInt() == 0)
                test::addPeriods(*conn_, year);
            if (c.contains(QLatin1Char('.')))
                conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 1 WHERE KjYear = ? AND Period = ?",
                            {year, c.section(QLatin1Char('.'), 1).toInt()});
            else
                conn_->exec("UPDATE Gy_kjrlb SET kfjzbz = 1 WHERE KjYear = ?", {year});
        }
        for (const QString& column : flag.split(QStringLiteral(", "), Qt::SkipEmptyParts))
            conn_->exec(QStringLiteral("UPDATE Gy_Warehouse SET %1 = 1 WHERE WhCode = 'W1'").arg(column));
        IssueRequest r = request({line("A", 1)});
        r.header.date = date;
        const StockOutcome o = saveIssueRequest(*conn_, r, {auditor});
        QCOMPARE(o.message, message.isEmpty() ? QStringLiteral("单据保存完毕! 单据号:") + r.header.billNum : message);
        QCOMPARE(o.icon, OutcomeIcon::Information);
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Kf_IssueMain").toInt(), message.isEmpty() ? 1 : 0);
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
        // Each line shows its material as the material's record holds it.
        conn_->exec(
            "UPDATE Gy_Material SET MName = 'Paper B', model = '70g', primaryunitname = 'ream', IsAssiUnit = 1, "
            "ispcgl = 1 WHERE MNumber = 'B'");
        const StockLine b = issueFromIssueRequest(*conn_, id).lines.at(1);
        QCOMPARE(QStringList({b.materialName, b.model, b.unitName}), QStringList({"Paper B", "70g", "ream"}));
        QVERIFY(b.hasAssiUnit && b.batchManaged && !d.lines.at(0).hasAssiUnit);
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
        const int deadlocksBefore = test::serverDeadlocks(*conn_);
        QVERIFY(test::raceWorkers(workers, go, outcomes));
        QCOMPARE(outcomes, QStringList(4, QString::number(int(StockOutcome::Done))));
        // The issues lock the request after their own rows, each in one order: none waits for another in a circle.
        QCOMPARE(test::serverDeadlocks(*conn_), deadlocksBefore);
        QCOMPARE(
            conn_->scalar("SELECT SUM(factIssueQuan) FROM Kf_IssueSub WHERE IssueMainId = ? AND MNumber = 'A'", {id})
                .toDouble(),
            12.0);
        QCOMPARE(issuedOn(id, 2), 4.0);
        QCOMPARE(reserved("A"), 10.0);
        QCOMPARE(reserved("B"), 0.0);
    }

    // With KF_Exceed off an issue's audit takes no more of the request than its lines of the
    // material still lack after the issues audited before it (both lines of A together), whatever
    // the fill showed; a refusal says the quantity cell's words and charges nothing. With the
    // option on, or for a line without a quantity to issue, the audit takes what it issues.
    void auditWithinTheRequest_data()
    {
        QTest::addColumn<double>("second");
        QTest::addColumn<double>("due");
        QTest::addColumn<int>("exceed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("what is left") << 10.0 << 10.0 << 0 << false;
        QTest::newRow("beyond what is left") << 15.0 << 30.0 << 0 << true;
        QTest::newRow("beyond, a hair") << 10.001 << 30.0 << 0 << true;
        QTest::newRow("beyond, the option on") << 15.0 << 30.0 << 1 << false;
        QTest::newRow("beyond, nothing to issue") << 15.0 << 0.0 << 0 << false;
    }
    void auditWithinTheRequest()
    {
        QFETCH(double, second);
        QFETCH(double, due);
        QFETCH(int, exceed);
        QFETCH(bool, refused);
        exceedOption(exceed);
        const qint64 id = saved({line("A", 12), line("B", 4), line("A", 18)});
        QVERIFY(auditIssueRequest(*conn_, id, auditor).ok());
        StockLine a = line("A", 20);
        a.quantityDue = 30;
        StockDocument first = issueOf(id, {a});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), first, issueContext(0)).ok());
        QVERIFY(auditStockDocument(*conn_, materialIssuePolicy(), first.header.id, issueContext(0)).ok());
        a = line("A", second);
        a.quantityDue = due;
        StockLine b = line("B", 4);
        b.quantityDue = 4;
        StockDocument next = issueOf(id, {b, a});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), next, issueContext(exceed)).ok());
        const StockOutcome r = auditStockDocument(*conn_, materialIssuePolicy(), next.header.id, issueContext(exceed));
        QCOMPARE(r.ok(), !refused);
        QCOMPARE(r.message, refused ? issueOverRequestText : QString());
        QCOMPARE(r.why, refused ? StockRefusalReason::OverSource : StockRefusalReason::None);
        const double issuedA = refused ? 20 : 20 + second;
        QCOMPARE(issuedOn(id, 1) + issuedOn(id, 3), issuedA);
        QCOMPARE(issuedOn(id, 2), refused ? 0.0 : 4.0);
        QCOMPARE(reserved("A"), std::max(0.0, 30 - issuedA));
        QCOMPARE(reserved("B"), refused ? 4.0 : 0.0);
        QCOMPARE(
            conn_->scalar("SELECT COALESCE(KFChecker, '') FROM Gy_InOutMain WHERE InOutMainID = ?", {next.header.id})
                .toString()
                .isEmpty(),
            refused);
        QCOMPARE(conn_->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = 'A'").toDouble(),
                 100 - issuedA);
    }

    // An issue line coding the request's material in other letters or with blanks is stored in
    // the material's own code and charges the request as a line coded as the request codes it:
    // with KF_Exceed off more than the request asks for is refused and charges nothing, what it
    // asks for is issued, recorded on the request's line and taken off the reservation.
    void issuedWhateverTheSpelling_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("as the request") << "A";
        QTest::newRow("other letters") << "a";
        QTest::newRow("blanks") << " A ";
    }
    void issuedWhateverTheSpelling()
    {
        QFETCH(QString, code);
        exceedOption(0);
        const qint64 id = saved({line("A", 30)});
        QVERIFY(auditIssueRequest(*conn_, id, auditor).ok());
        StockLine l = line(code, 40);
        l.quantityDue = 30;
        StockDocument over = issueOf(id, {l});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), over, issueContext(0)).ok());
        QCOMPARE(over.lines.at(0).material, QStringLiteral("A"));
        QCOMPARE(conn_->scalar("SELECT MNumber FROM Gy_InOutSub WHERE InOutMainID = ?", {over.header.id}).toString(),
                 QStringLiteral("A"));
        StockOutcome r = auditStockDocument(*conn_, materialIssuePolicy(), over.header.id, issueContext(0));
        QCOMPARE(r.message, issueOverRequestText);
        QCOMPARE(issuedOn(id, 1), 0.0);
        QCOMPARE(reserved("A"), 30.0);
        QCOMPARE(conn_->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = 'A'").toDouble(),
                 100.0);

        l.quantity = 20;
        StockDocument within = issueOf(id, {l});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), within, issueContext(0)).ok());
        r = auditStockDocument(*conn_, materialIssuePolicy(), within.header.id, issueContext(0));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(issuedOn(id, 1), 20.0);
        QCOMPARE(reserved("A"), 10.0);
        QCOMPARE(conn_->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = 'A'").toDouble(),
                 80.0);
        QVERIFY(unauditStockDocument(*conn_, materialIssuePolicy(), within.header.id, issueContext(0)).ok());
        QCOMPARE(issuedOn(id, 1), 0.0);
        QCOMPARE(reserved("A"), 30.0);
    }

    // Clerks fill issues from one audited request at once (each sees all of it open), save them,
    // then audit them at once, with KF_Exceed off: the audited issues take no more than the
    // request asks for, the request's lines hold exactly what they took, and every refused
    // audit says why in the quantity cell's words. Some clerks code the lines in small letters
    // or between blanks: their issues are stored in the materials' own codes and count alike.
    void clerksFillFromOneRequest_data()
    {
        QTest::addColumn<int>("clerks");
        QTest::newRow("8") << 8;
        if (const int more = test::moreRaceProcesses(8))
            QTest::newRow("QORV_RACE_PROCESSES") << more;
    }
    void clerksFillFromOneRequest()
    {
        QFETCH(int, clerks);
        for (int round = 0, rounds = test::raceRounds(20); round < rounds; ++round) {
            init();
            exceedOption(0);
            const qint64 id = saved({line("A", 30), line("B", 12)});
            QVERIFY(auditIssueRequest(*conn_, id, auditor).ok());
            QTemporaryDir dir;
            const QString go = dir.filePath(QStringLiteral("go")), audit = dir.filePath(QStringLiteral("audit"));
            QList<QStringList> workers;
            for (int i = 0; i < clerks; ++i)
                workers << QStringList {"--clerk",
                                        db_,
                                        QString::number(id),
                                        go,
                                        audit,
                                        QString::number((i % 3) * 4),
                                        QString::number((i / 3) % 3)};
            test::clearReadyMarks(go);
            test::clearReadyMarks(audit);
            QList<QByteArray> outputs;
            const auto start = [&](const QString& file) {
                if (!test::waitUntilReady(file, clerks))
                    return;
                QFile f(file);
                QVERIFY(f.open(QIODevice::WriteOnly));
            };
            QVERIFY(test::runWorkers(workers, 600000, outputs, [&] {
                start(go);
                if (!QTest::currentTestFailed())
                    start(audit);
            }));
            int done = 0, refused = 0;
            for (const QString& o : test::printedLines(outputs)) {
                const QStringList parts = o.split(QLatin1Char(' '));
                QCOMPARE(parts.value(0).toInt(), int(StockOutcome::Done));   // every fill saw the request open
                if (parts.value(1).toInt() == int(StockOutcome::Done))
                    ++done;
                else {
                    QCOMPARE(parts.value(1).toInt(), int(StockOutcome::Refused));
                    QCOMPARE(parts.value(2), QStringLiteral("1"));
                    ++refused;
                }
            }
            QCOMPARE(done + refused, clerks);
            QVERIFY(done >= 1);
            QVERIFY(refused >= 2);   // of the three or more issues of all of A, one at most
            for (const char* m : {"A", "B"}) {
                const QString material = QString::fromLatin1(m);
                const double asked = conn_
                                         ->scalar("SELECT SUM(IssueQuan) FROM Kf_IssueSub WHERE IssueMainId = ? "
                                                  "AND MNumber = ?",
                                                  {id, material})
                                         .toDouble();
                const double onRequest = conn_
                                             ->scalar("SELECT SUM(factIssueQuan) FROM Kf_IssueSub WHERE "
                                                      "IssueMainId = ? AND MNumber = ?",
                                                      {id, material})
                                             .toDouble();
                const double took = conn_
                                        ->scalar("SELECT COALESCE(SUM(s.FactIssueQuan), 0) FROM Gy_InOutSub s "
                                                 "JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
                                                 "WHERE h.BillCode = '1204' AND COALESCE(h.KFChecker, '') <> '' "
                                                 "AND s.MNumber = ?",
                                                 {material})
                                        .toDouble();
                QVERIFY2(took <= asked + 1e-9,
                         qPrintable(QStringLiteral("%1: %2 of %3").arg(material).arg(took).arg(asked)));
                QCOMPARE(onRequest, took);
                QCOMPARE(reserved(material), asked - took);
            }
            QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM Kf_IssueSub WHERE factIssueQuan > IssueQuan").toInt(), 0);
            for (const Row& r : conn_->query("SELECT MNumber FROM Gy_InOutSub WHERE InOutMainID <> 900"))
                QVERIFY2(QStringList({"A", "B"}).contains(r.string(0)), qPrintable(r.string(0)));
        }
    }

    // A workstation killed inside the audit of an issue of the whole request, the request's lines
    // held: the issue stays unaudited, the request and the reservation as they were; another
    // issue of the whole request is then audited, and the first is refused.
    void killedInTheMiddleOfAnAudit()
    {
        exceedOption(0);
        const qint64 id = saved({line("A", 30)});
        QVERIFY(auditIssueRequest(*conn_, id, auditor).ok());
        StockDocument one = issueOf(id, issueFromIssueRequest(*conn_, id).lines);
        StockDocument two = issueOf(id, issueFromIssueRequest(*conn_, id).lines);
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), one, issueContext(0)).ok());
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), two, issueContext(0)).ok());
        const auto stock = [&] {
            return conn_->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = 'A'").toDouble();
        };
        const double before = stock();
        QVERIFY(test::killWhenHolding({"--hold", db_, QString::number(one.header.id)}));
        QCOMPARE(issuedOn(id, 1), 0.0);
        QCOMPARE(reserved("A"), 30.0);
        QCOMPARE(stock(), before);
        QCOMPARE(conn_
                     ->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1204' "
                              "AND COALESCE(KFChecker, '') <> ''")
                     .toInt(),
                 0);
        QVERIFY(auditStockDocument(*conn_, materialIssuePolicy(), two.header.id, issueContext(0)).ok());
        QCOMPARE(auditStockDocument(*conn_, materialIssuePolicy(), one.header.id, issueContext(0)).message,
                 issueOverRequestText);
        QCOMPARE(issuedOn(id, 1), 30.0);
        QCOMPARE(reserved("A"), 0.0);
        QCOMPARE(stock(), before - 30);
    }

    // The request unaudited while an issue of it is being audited, the issue's audit held inside
    // its transaction until the unaudit waits for it: the unaudit is refused as the request is
    // used, the issue's charge of the request stands, and no deadlock comes of it.
    void requestUnauditedWhileItsIssueIsAudited()
    {
        exceedOption(0);
        const qint64 id = saved({line("A", 5)});
        QVERIFY(auditIssueRequest(*conn_, id, auditor).ok());
        StockDocument issue = issueOf(id, {line("A", 3)});
        QVERIFY(saveStockDocument(*conn_, materialIssuePolicy(), issue, issueContext(0)).ok());
        const int deadlocksBefore = test::serverDeadlocks(*conn_);
        Connection other = openSuite(db_);
        {
            Transaction held(other);
            const StockOutcome audited =
                auditStockDocument(other, materialIssuePolicy(), issue.header.id, issueContext(0));
            QVERIFY2(audited.ok(), qPrintable(audited.message));
            QProcess worker;
            worker.start(QCoreApplication::applicationFilePath(), {"--unaudit-request", db_, QString::number(id)});
            QVERIFY(worker.waitForStarted());
            QVERIFY(test::waitUntilWaitingOrDone(*conn_, worker));
            held.commit();
            QVERIFY(test::waitUntilEnded(worker));
            QCOMPARE(QString::fromUtf8(worker.readAllStandardOutput()).trimmed(),
                     QStringLiteral("该单据已被使用,不能弃审!"));
        }
        QCOMPARE(test::serverDeadlocks(*conn_), deadlocksBefore);
        QCOMPARE(issuedOn(id, 1), 3.0);
        QCOMPARE(reserved("A"), 2.0);
    }

    // Clerks audit and unaudit requests of one material and the issues three of them answer, at
    // random, some of them killed wherever they are (a killed one started again): no change
    // fails, and afterwards the material's reservation is what the audited requests' lines still
    // lack of what they ask for, and each request's lines hold what its audited issues issued. (On
    // PostgreSQL an issue's posting wrote the reservation it had read before the row's lock, and
    // lost what a request's audit or another issue wrote meanwhile.)
    void requestsAndIssuesRacedLoseNoReservation_data()
    {
        QTest::addColumn<int>("clerks");
        QTest::newRow("8") << 8;
        if (const int more = test::moreRaceProcesses(8))
            QTest::newRow("QORV_RACE_PROCESSES") << more;
    }
    void requestsAndIssuesRacedLoseNoReservation()
    {
        QFETCH(int, clerks);
        const int rounds = test::raceRounds(200);
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("the race's seed: %u", seed);
        QRandomGenerator random(seed);
        QStringList requests, issues;
        QList<qint64> used;
        for (int i = 0; i < 6; ++i) {
            const qint64 id = saved({line("A", 1 + random.bounded(6)), line("A", 1 + random.bounded(6))});
            QVERIFY(id != 0);
            requests << QString::number(id);
            // The first three answered by an issue each, saved while the request is audited.
            if (i < 3) {
                QVERIFY(auditIssueRequest(*conn_, id, auditor).ok());
                const qint64 issue = savedIssue(id, {{"A", double(1 + random.bounded(4))}});
                QVERIFY(issue != 0);
                issues << QString::number(issue);
                used << id;
            }
        }
        const auto racerArgs = [&](quint32 racerSeed) {
            return QStringList {"--racer",
                                db_,
                                QString::number(racerSeed),
                                QString::number(rounds),
                                requests.join(QLatin1Char(',')),
                                issues.join(QLatin1Char(','))};
        };
        QList<QStringList> workers;
        QVector<int> killAfter;
        for (int i = 0; i < clerks; ++i) {
            workers << racerArgs(seed + quint32(i));
            killAfter << (i % 2 == 0 ? int(random.bounded(rounds * 3 / 4)) : -1);
        }
        QList<QByteArray> outputs;
        int kills = 0;
        QVERIFY(test::runWorkersKilling(
            workers, killAfter, [&](int i) { return racerArgs(seed + quint32(clerks + i)); }, 600000, outputs, kills));
        const QVector<int> counts = test::summedCounts(outputs, 3);
        QVERIFY(!counts.isEmpty());
        qInfo("%d killed; done %d, refused %d, failed %d", kills, counts.at(0), counts.at(1), counts.at(2));
        QVERIFY(counts.at(0) > 0);
        QCOMPARE(counts.at(2), 0);
        const double lacking =
            conn_
                ->scalar("SELECT COALESCE(SUM(CASE WHEN s.IssueQuan > s.factIssueQuan THEN s.IssueQuan - "
                         "s.factIssueQuan ELSE 0 END), 0) FROM Kf_IssueSub s JOIN Kf_IssueMain h ON h.IssueMainId = "
                         "s.IssueMainId WHERE TRIM(COALESCE(h.Checker, '')) <> '' AND s.MNumber = 'A'")
                .toDouble();
        QCOMPARE(reserved("A"), lacking);
        for (const qint64 id : used) {
            QCOMPARE(headerOf(id, "Checker"), auditor);   // used: never unaudited
            const double issuedByAudited =
                conn_
                    ->scalar("SELECT COALESCE(SUM(s.FactIssueQuan), 0) FROM Gy_InOutSub s JOIN Gy_InOutMain h ON "
                             "h.InOutMainID = s.InOutMainID WHERE h.IssueId = ? AND TRIM(COALESCE(h.KFChecker, '')) "
                             "<> ''",
                             {QString::number(id)})
                    .toDouble();
            QCOMPARE(conn_->scalar("SELECT SUM(factIssueQuan) FROM Kf_IssueSub WHERE IssueMainId = ?", {id}).toDouble(),
                     issuedByAudited);
        }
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
    if (const auto code = test::runAsWorker(app, "--clerk", clerk))
        return *code;
    if (const auto code = test::runAsWorker(app, "--hold", holder))
        return *code;
    if (const auto code = test::runAsWorker(app, "--unaudit-request", unauditingRequest))
        return *code;
    if (const auto code = test::runAsWorker(app, "--racer", racer))
        return *code;
    TstIssueRequest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_issue_request.moc"
