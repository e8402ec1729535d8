// The month-end close on a fresh account set: the road of a month (documents, the close refused
// while one is unaudited, saves, audits and unaudits refused in the closed month, reopening),
// the period and warehouse lists, the rebuild of current stock from what was posted with the
// managers' corrections kept, the slow-mover judgement; a process killed in the middle of a
// close of several warehouses or of a correction, a document saved, audited or a correction
// made while a close runs, and an audit while current stock is rebuilt.
#include "common/documents/stock/current_stock.h"
#include "common/documents/stock/material_issue.h"
#include "common/documents/stock/material_receipt.h"
#include "common/documents/stock/month_close.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/documents/stock/stock_balance.h"
#include "common/documents/stock/stock_document_checks.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/other_stock.h"
#include "database/procedures/warehouse_period.h"
#include "platform/db/connection.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/lock_waits.h"
#include "tests/support/worker_main.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <cmath>
#include <cstdio>
#include <memory>
#include <tuple>
#include <utility>

using namespace qorv;
using test::openSuite;

namespace {

const QString kOperator = QStringLiteral("M01");
const QDate march(2026, 3, 5);
const ClosingPeriod marchPeriod {2026, 3, true};

StockContext context()
{
    StockContext ctx;
    ctx.options.KF_Check = 1;
    ctx.options.KF_Allow = 1;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    return ctx;
}

StockDocument receipt(const QString& warehouse, const QString& material, double quantity, const QDate& date = march)
{
    StockDocument d;
    d.header.warehouse = warehouse;
    d.header.date = date;
    d.header.dept = QStringLiteral("D1");
    d.header.operType = QStringLiteral("其它入库");
    StockLine l;
    l.material = material;
    l.quantity = quantity;
    l.price = 2;
    l.amount = 2 * quantity;
    d.lines = {l};
    return d;
}

MonthRun runOf(const QStringList& warehouses, const QVector<bool>& selected, const ClosingPeriod& p = marchPeriod)
{
    MonthRun r;
    r.operatorName = QStringLiteral("主管.张三");
    r.period = p;
    r.warehouses = warehouses;
    r.selected = selected;
    return r;
}

void say(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

// "--close <database> <hold> [<year> <period>]": closes March (or the period given) in W1, W2
// and W3. Hold "kill": stops after the first warehouse until killed; "wait": says "locked" once
// the locks are taken, waits 2 s, then goes on ("wait-unchecked": the same with unaudited
// documents let through); "ledger": says "ledgered" once W1's ledger is written and waits 2 s
// there; "now": goes straight on. It prints the outcome.
int closer(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const ClosingPeriod period =
        args.size() > 3 ? ClosingPeriod {args.at(2).toInt(), args.at(3).toInt(), true} : marchPeriod;
    // "wait-one": as "wait", closing W1 alone, so that the period stays open.
    const bool one = args.at(1) == QLatin1String("wait-one");
    MonthRun run = runOf({"W1", "W2", "W3"}, {true, !one, !one}, period);
    run.checkUnaudited = args.at(1) != QLatin1String("wait-unchecked");
    if (args.at(1) == QLatin1String("kill"))
        run.progress = [](int done, int) {
            if (done == 1)
                test::holdUntilKilled();
        };
    else if (args.at(1) == QLatin1String("ledger"))
        run.progress = [](int done, int) {
            if (done == 1) {
                say("ledgered");
                QThread::msleep(2000);
            }
        };
    else if (args.at(1).startsWith(QLatin1String("wait")))
        run.afterChecks = [](Connection&) {
            say("locked");
            QThread::msleep(2000);
        };
    const MonthOutcome r = closeMonth(c, run);
    std::printf("%s\n", r.ok() ? "closed" : qPrintable(r.message.section(QLatin1Char('\r'), 0, 0)));
    return 0;
}

// "--save <database> <hold>": saves an other receipt of M1 into W2 in March. Hold "wait": says
// "saving" inside the save's transaction and waits 2 s there before it commits.
int saver(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    StockPolicy kind = otherReceiptPolicy();
    if (args.at(1) == QLatin1String("wait"))
        kind.onSave = [](Connection&, qint64, const StockDocument&) {
            say("saving");
            QThread::msleep(2000);
        };
    StockDocument d = receipt("W2", "M1", 1);
    const StockOutcome r = saveStockDocument(c, kind, d, context());
    std::printf("%s\n", r.ok() ? "saved" : qPrintable(r.message));
    return 0;
}

// "--correct <database> <hold>": the manager sets W1's M1 from 10 to 15. Hold "kill": inside
// the correction's transaction, once it is written, until killed; "wait": says "corrected"
// there and waits 2 s before it commits; "now": corrects at once. It prints "written" (or the
// result's number) and then "after" when a close's ledger of W1 was in before the correction
// committed, else "before".
int corrector(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const qint64 row = c.scalar("SELECT NowQuanID FROM Kf_NowQuan WHERE WhCode = 'W1' AND MNumber = 'M1'").toLongLong();
    const StockCorrection correction {row, 10, 15, kOperator, QStringLiteral("主管.张三")};
    CorrectionResult r = CorrectionResult::Missing;
    if (args.at(1) == QLatin1String("now")) {
        r = correctCurrentStock(c, correction);
    } else {
        Transaction tx(c);
        r = correctCurrentStock(c, correction);
        if (args.at(1) == QLatin1String("kill"))
            test::holdUntilKilled();
        say("corrected");
        QThread::msleep(2000);
        tx.commit();
    }
    const bool closedBefore = c.scalar("SELECT COUNT(*) FROM KF_MateLedger WHERE WhCode = 'W1'").toInt() > 0;
    std::printf("%s %s\n", r == CorrectionResult::Written ? "written" : qPrintable(QString::number(int(r))),
                closedBefore ? "after" : "before");
    return 0;
}

// "--audit <database> <id> <hold>": audits other receipt <id>. Hold "wait": says "auditing" once
// its stock is posted, inside the audit's transaction, waits 2 s there and then reads March's
// calendar row under a share lock, as a document the audit generates checks its period; "kill":
// holds there until killed; "now": audits at once. It prints "audited" or the refusal.
int auditor(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    StockPolicy kind = otherReceiptPolicy();
    if (args.at(2) != QLatin1String("now"))
        kind.onPostedAudit = [hold = args.at(2)](Connection& c, const AuditedDocument&) {
            if (hold == QLatin1String("kill"))
                test::holdUntilKilled();
            say("auditing");
            QThread::msleep(2000);
            int year = 0, period = 0;
            documentPeriodRefusal(c, march, year, period);
        };
    const StockOutcome r = auditStockDocument(c, kind, args.at(1).toLongLong(), context());
    std::printf("%s\n", r.ok() ? "audited" : qPrintable(r.message));
    return 0;
}

// "--unaudit <database> <id> <hold>": unaudits other receipt <id>. Hold "wait": says
// "unauditing" once its stock is taken back, inside the unaudit's transaction, and waits 2 s
// there; "kill": holds there until killed; "now": unaudits at once. It prints "unaudited" or the refusal.
int unauditor(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    StockPolicy kind = otherReceiptPolicy();
    if (args.at(2) != QLatin1String("now"))
        kind.onPostedUnaudit = [hold = args.at(2)](Connection&, const AuditedDocument&) {
            if (hold == QLatin1String("kill"))
                test::holdUntilKilled();
            say("unauditing");
            QThread::msleep(2000);
        };
    const StockOutcome r = unauditStockDocument(c, kind, args.at(1).toLongLong(), context());
    std::printf("%s\n", r.ok() ? "unaudited" : qPrintable(r.message));
    return 0;
}

// "--churn <database> <go> <ids> <rounds>": once `go` is there, unaudits and audits again each of
// the other receipts <ids> (comma-separated), <rounds> times over, a clerk correcting his
// documents while the month closes. It prints how many unaudits and audits went through.
int churner(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    const QStringList ids = args.at(2).split(QLatin1Char(','));
    test::waitForGo(args.at(1));
    int unaudits = 0, audits = 0;
    for (int round = 0; round < args.at(3).toInt(); ++round)
        for (const QString& id : ids) {
            if (unauditStockDocument(c, otherReceiptPolicy(), id.toLongLong(), context()).ok())
                ++unaudits;
            if (auditStockDocument(c, otherReceiptPolicy(), id.toLongLong(), context()).ok())
                ++audits;
        }
    std::printf("%d %d\n", unaudits, audits);
    return 0;
}

// "--close-soon <database> <go> <pause>": once `go` is there and <pause> milliseconds later,
// closes March in W1 alone, again every few milliseconds while a document of it is unaudited;
// prints "closed" (or the last refusal).
int soonCloser(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    test::waitForGo(args.at(1));
    QThread::msleep(args.at(2).toULong());
    MonthRun run = runOf({"W1", "W2", "W3"}, {true, false, false});
    run.checkUnaudited = true;
    MonthOutcome r;
    for (int i = 0; i < 2000; ++i) {
        QThread::msleep(3);
        if ((r = closeMonth(c, run)).ok())
            break;
    }
    std::printf("%s\n", r.ok() ? "closed" : qPrintable(r.message.section(QLatin1Char('\r'), 0, 0)));
    return 0;
}

// "--rebuild <database> <hold>": rebuilds W2's current stock. Hold "wait": says "rebuilt" inside
// the rebuild's transaction and waits 2 s before it commits; "kill": holds there until killed;
// "now": rebuilds at once. It prints "rebuilt".
int rebuilder(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    if (args.at(1) == QLatin1String("now")) {
        rebuildCurrentStock(c, QStringLiteral("W2"));
    } else {
        Transaction tx(c);
        rebuildCurrentStock(c, QStringLiteral("W2"));
        if (args.at(1) == QLatin1String("kill"))
            test::holdUntilKilled();
        say("rebuilt");
        QThread::msleep(2000);
        tx.commit();
    }
    std::printf("rebuilt\n");
    return 0;
}

int worker(const QStringList& args)
{
    if (args.at(0) == QLatin1String("--rebuild"))
        return rebuilder(args.mid(1));
    if (args.at(0) == QLatin1String("--audit"))
        return auditor(args.mid(1));
    if (args.at(0) == QLatin1String("--unaudit"))
        return unauditor(args.mid(1));
    if (args.at(0) == QLatin1String("--churn"))
        return churner(args.mid(1));
    if (args.at(0) == QLatin1String("--close-soon"))
        return soonCloser(args.mid(1));
    if (args.at(0) == QLatin1String("--close"))
        return closer(args.mid(1));
    if (args.at(0) == QLatin1String("--correct"))
        return corrector(args.mid(1));
    return saver(args.mid(1));
}

// Starts a worker and waits until it prints `signal`.
std::unique_ptr<QProcess> startUntil(const QStringList& args, const QByteArray& signal, QByteArray& seen)
{
    auto p = std::make_unique<QProcess>();
    p->start(QCoreApplication::applicationFilePath(), args);
    if (!p->waitForStarted())
        return nullptr;
    while (!seen.contains(signal)) {
        if (!p->waitForReadyRead(60000))
            return nullptr;
        seen += p->readAllStandardOutput();
    }
    return p;
}

QString finish(QProcess& p, QByteArray seen)
{
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(p.readAllStandardError());
    seen += p.readAllStandardOutput();
    return QString::fromUtf8(seen).split(QLatin1Char('\n'), Qt::SkipEmptyParts).last().trimmed();
}

// Starts `first` and, once it prints `signal`, `second`: the last line each printed, `first`'s
// first; "failed: ..." for one that did not start or end.
std::pair<QString, QString> secondWhileFirstHolds(const QStringList& first, const QByteArray& signal,
                                                  const QStringList& second)
{
    QByteArray seen;
    auto held = startUntil(first, signal, seen);
    if (!held)
        return {QStringLiteral("failed: no ") + QString::fromLatin1(signal), QString()};
    QProcess late;
    late.start(QCoreApplication::applicationFilePath(), second);
    if (!late.waitForStarted())
        return {finish(*held, seen), QStringLiteral("failed: not started")};
    const QString firstDone = finish(*held, seen);
    return {firstDone, finish(late, {})};
}

}   // namespace

class TstMonthClose : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    // The period a correction made now counts in, as the close's ledger dates it (its year's
    // calendar added when the clock is past 2026).
    ClosingPeriod correctionPeriod()
    {
        const int year = QDate::currentDate().year();
        if (value("SELECT COUNT(*) FROM Gy_kjrlb WHERE KjYear = ?", {year}).toInt() == 0)
            test::addPeriods(*conn_, year);
        conn_->exec("INSERT INTO Kf_NowQuanAdjust (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
                    "OldQuan, NewQuan, Quan, Operator) VALUES ('M4', 'W3', '', '', '', '', '', 0, 0, 0, '')");
        const int key = value("SELECT MAX(k.KjYear * 100 + k.Period) FROM Gy_kjrlb k, Kf_NowQuanAdjust a "
                              "WHERE k.qsrq <= a.AdjustTime")
                            .toInt();
        conn_->exec("DELETE FROM Kf_NowQuanAdjust");
        return {key / 100, key % 100, key > 0};
    }
    // The period after `p`, its year's calendar added when it has none yet.
    ClosingPeriod nextPeriod(const ClosingPeriod& p)
    {
        const ClosingPeriod next =
            p.period == 12 ? ClosingPeriod {p.year + 1, 1, true} : ClosingPeriod {p.year, p.period + 1, true};
        if (value("SELECT COUNT(*) FROM Gy_kjrlb WHERE KjYear = ?", {next.year}).toInt() == 0)
            test::addPeriods(*conn_, next.year);
        return next;
    }
    // W1's M1 in the stock balance of `p`: "opening/received/issued".
    QString balanceOfM1(const ClosingPeriod& p)
    {
        BalanceQuery q;
        q.keys = {BalanceKey::Material};
        q.span = BalanceSpan::periods(p.year, p.period, p.period);
        q.filter.warehouses = {QStringLiteral("W1")};
        q.filter.material = QStringLiteral("M1");
        for (const BalanceRow& r : stockBalance(*conn_, q))
            return QStringLiteral("%1/%2/%3").arg(r.figures.opening).arg(r.figures.receipts).arg(r.figures.issues);
        return {};
    }
    // W1's M1 as the ledger of `p` closes it (opening + received - issued).
    double ledgerClosingOfM1(const ClosingPeriod& p)
    {
        return value("SELECT StartQuan + ReceiptQuan - IssueQuan FROM KF_MateLedger WHERE KjYear = ? AND Period = ? "
                     "AND WhCode = 'W1' AND MNumber = 'M1'",
                     {p.year, p.period})
            .toDouble();
    }
    int flag(const QString& wh)
    {
        return value("SELECT EndDealFlagWh FROM Gy_Warehouse WHERE WhCode = ?", {wh}).toInt();
    }
    bool marchClosed() { return value("SELECT Kfjzbz FROM Gy_kjrlb WHERE KjYear = 2026 AND Period = 3").toInt() != 0; }
    qint64 saved(const QString& wh, const QString& material, double quantity)
    {
        StockDocument d = receipt(wh, material, quantity);
        const StockOutcome r = saveStockDocument(*conn_, otherReceiptPolicy(), d, context());
        return r.ok() ? d.header.id : 0;
    }
    qint64 audited(const QString& wh, const QString& material, double quantity)
    {
        const qint64 id = saved(wh, material, quantity);
        return id && auditStockDocument(*conn_, otherReceiptPolicy(), id, context()).ok() ? id : 0;
    }
    // Current stock as the movements and corrections sum it, against Kf_NowQuan, position by
    // position: the number of positions that differ.
    int stockDifferences()
    {
        return value("SELECT COUNT(*) FROM (SELECT MNumber, WhCode, MArea, BatchNum, SUM(Quan) AS q FROM ("
                     "SELECT MNumber, WhCode, MArea, BatchNum, Quan FROM Kf_NowQuanMove UNION ALL "
                     "SELECT MNumber, WhCode, MArea, BatchNum, Quan FROM Kf_NowQuanAdjust) s "
                     "GROUP BY MNumber, WhCode, MArea, BatchNum) m "
                     "LEFT JOIN Kf_NowQuan n ON n.MNumber = m.MNumber AND n.WhCode = m.WhCode AND n.MArea = m.MArea "
                     "AND n.BatchNum = m.BatchNum WHERE ABS(COALESCE(n.EndQuan, 0) - m.q) > 0.000001")
                   .toInt()
            + value("SELECT COUNT(*) FROM Kf_NowQuan n WHERE NOT EXISTS (SELECT 1 FROM Kf_NowQuanMove m "
                    "WHERE m.MNumber = n.MNumber AND m.WhCode = n.WhCode AND m.MArea = n.MArea AND m.BatchNum "
                    "= n.BatchNum) AND NOT EXISTS (SELECT 1 FROM Kf_NowQuanAdjust a WHERE a.MNumber = n.MNumber AND "
                    "a.WhCode = n.WhCode AND a.MArea = n.MArea AND a.BatchNum = n.BatchNum)")
                  .toInt();
    }

    // What W1 holds for March, each material's "opening/received/issued" as the close's ledger
    // (KF_MateLedger), the stock balance report of the month and current stock (its closing only)
    // give it, in material order.
    QStringList ledgerOfW1()
    {
        QStringList l;
        for (const Row& r : conn_->query("SELECT MNumber, StartQuan, ReceiptQuan, IssueQuan FROM KF_MateLedger "
                                         "WHERE KjYear = 2026 AND Period = 3 AND WhCode = 'W1' ORDER BY MNumber"))
            l << QStringLiteral("%1 %2/%3/%4")
                     .arg(r.string("MNumber").trimmed())
                     .arg(r.toDouble("StartQuan"))
                     .arg(r.toDouble("ReceiptQuan"))
                     .arg(r.toDouble("IssueQuan"));
        return l;
    }
    // The materials of warehouse `wh` whose closing of March in the close's ledger is not 0, each
    // "material closing", in material order.
    QStringList ledgerClosings(const char* wh)
    {
        QStringList l;
        for (const Row& r : conn_->query("SELECT MNumber, StartQuan + ReceiptQuan - IssueQuan AS EndQuan "
                                         "FROM KF_MateLedger WHERE KjYear = 2026 AND Period = 3 AND WhCode = ? "
                                         "ORDER BY MNumber",
                                         {QString::fromLatin1(wh)}))
            if (std::abs(r.toDouble("EndQuan")) > 0.000001)
                l << QStringLiteral("%1 %2").arg(r.string("MNumber").trimmed()).arg(r.toDouble("EndQuan"));
        return l;
    }
    QStringList balanceOfW1()
    {
        BalanceQuery q;
        q.keys = {BalanceKey::Material};
        q.span = BalanceSpan::periods(2026, 3, 3);
        q.filter.warehouses = {QStringLiteral("W1")};
        QStringList l;
        for (const BalanceRow& r : stockBalance(*conn_, q))
            l << QStringLiteral("%1 %2/%3/%4")
                     .arg(r.key.first(), QString::number(r.figures.opening), QString::number(r.figures.receipts),
                          QString::number(r.figures.issues));
        return l;
    }
    // M1's page of W1's stock ledger over March: its document lines as "bill code received/issued
    // balance", in the ledger's order.
    QStringList stockLedgerOfM1()
    {
        LedgerQuery q;
        q.span = BalanceSpan::periods(2026, 3, 3);
        q.filter.warehouses = {QStringLiteral("W1")};
        q.filter.material = QStringLiteral("M1");
        QStringList l;
        for (const LedgerPage& page : stockLedger(*conn_, q))
            for (const LedgerLine& line : page.lines)
                if (line.kind == LedgerLine::Movement)
                    l << QStringLiteral("%1 %2/%3 %4")
                             .arg(line.billCode.trimmed(), QString::number(line.receipt), QString::number(line.issue),
                                  QString::number(line.balance));
        return l;
    }
    QStringList stockOfW1()
    {
        QStringList l;
        for (const Row& r :
             conn_->query("SELECT MNumber, EndQuan FROM Kf_NowQuan WHERE WhCode = 'W1' ORDER BY MNumber"))
            l << QStringLiteral("%1 %2").arg(r.string("MNumber").trimmed()).arg(r.toDouble("EndQuan"));
        return l;
    }
    // The stored lines of document `id` as "line material quantity price amount".
    QStringList storedLines(qint64 id)
    {
        QStringList l;
        for (const Row& r : conn_->query(
                 "SELECT InOutSubID, MNumber, COALESCE(FactReceiptQuan, 0) + "
                 "COALESCE(FactIssueQuan, 0) AS q, Price, COALESCE(EMoney, 0) + COALESCE(IssueMoney, 0) AS Amount "
                 "FROM Gy_InOutSub WHERE InOutMainID = ? ORDER BY InOutSubID",
                 {id}))
            l << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(r.toInt("InOutSubID"))
                     .arg(r.string("MNumber").trimmed())
                     .arg(r.toDouble("q"))
                     .arg(r.toDouble("Price"))
                     .arg(r.toDouble("Amount"));
        return l;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBMONTH"), inst_, db_, conn_);
        conn_->exec("INSERT INTO Gy_Czygl (czybm, czymc, czmm, RoleCode, ManagerFlag, Remark) "
                    "SELECT ?, '仓管员', czmm, RoleCode, 0, '' FROM Gy_Czygl ORDER BY czybm LIMIT 1",
                    {kOperator});
        for (const char* wh : {"W1", "W2", "W3"}) {
            test::addWarehouse(*conn_, wh);
            conn_->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES (?, ?)", {kOperator, QString::fromLatin1(wh)});
        }
        for (int i = 1; i <= 4; ++i)
            test::addMaterial(*conn_, QStringLiteral("M%1").arg(i));
        conn_->exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', '印刷车间')");
        conn_->exec("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'");
        test::addPeriods(*conn_, 2026);
        conn_->exec("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE KjYear = 2026 AND Period < 3");
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        for (const char* t : {"KF_MateLedger", "Chhs_Mate", "Kf_NowQuanAdjust", "kf_batch", "Kf_NowQuanMove",
                              "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain", "Kf_StartSub", "KF_StartMain"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn_->exec(
            "UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode = 'KFStartIntoQuan'");
        conn_->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0");
        conn_->exec(
            "UPDATE Gy_kjrlb SET Kfjzbz = 0, chhsjzbz = 0 WHERE (KjYear = 2026 AND Period >= 3) OR KjYear > 2026");
        conn_->exec("UPDATE Gy_Czygl SET ManagerFlag = 0 WHERE czybm = ?", {kOperator});
    }

    // A month: the close refused while a document is unaudited (listed in the message), then
    // warehouse by warehouse: a warehouse closed takes no save, audit or unaudit of the month;
    // the last one closes the period and clears the flags; a closed month takes no save, audit
    // or unaudit; reopening opens it again.
    void monthRoad()
    {
        const qint64 first = audited("W1", "M1", 10);
        const qint64 open = saved("W2", "M2", 5);
        QVERIFY(first && open);
        const QString number = value("SELECT BillNum FROM Gy_InOutMain WHERE InOutMainID = ?", {open}).toString();

        MonthRun all = runOf({"W1", "W2", "W3"}, {true, true, true});
        MonthOutcome r = closeMonth(*conn_, all);
        QVERIFY(!r.ok());
        QCOMPARE(r.unaudited.size(), 1);
        QCOMPARE(r.message,
                 QStringLiteral("以下单据尚未进行审核,不能进行月末结帐!\r\n单据类型          单据号"
                                "                         单据日期\r\n其它入库单     ")
                     + number + QStringLiteral("     2026-03-05"));
        QCOMPARE(flag("W1") + flag("W2") + flag("W3"), 0);
        all.checkUnaudited = false;   // stock posting off: unaudited documents do not stop it
        QVERIFY(unauditedDocuments(*conn_, marchPeriod, {"W1"}, false).isEmpty());

        // W1 alone: the period stays open; W1 takes nothing more in March, W2 still does.
        r = closeMonth(*conn_, runOf({"W1", "W2", "W3"}, {true, false, false}));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.message, monthClosedText);
        QCOMPARE(flag("W1"), 1);
        QVERIFY(!marchClosed());
        StockDocument late = receipt("W1", "M1", 1);
        QCOMPARE(saveStockDocument(*conn_, otherReceiptPolicy(), late, context()).message,
                 QStringLiteral("本仓库在所选会计期间已经结帐,不能再填制单据!"));
        const StockOutcome monthClosed = unauditStockDocument(*conn_, otherReceiptPolicy(), first, context());
        QCOMPARE(monthClosed.message, closedMonthText);
        // The posting's refusal is known by its kind, not by its text.
        QCOMPARE(monthClosed.why, StockRefusalReason::ClosedMonth);
        QVERIFY(auditStockDocument(*conn_, otherReceiptPolicy(), open, context()).ok());
        QCOMPARE(value("SELECT ReceiptQuan FROM KF_MateLedger WHERE WhCode = 'W1' AND MNumber = 'M1'").toDouble(),
                 10.0);
        // The closing the reconciliation with costing reads: M1 of W1 closes March at 10.
        QCOMPARE(ledgerClosings("W1"), QStringList {"M1 10"});

        // The others: the period closes and every flag is 0 again.
        r = closeMonth(*conn_, runOf({"W2", "W3"}, {true, true}));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QVERIFY(marchClosed());
        QCOMPARE(flag("W1") + flag("W2") + flag("W3"), 0);
        StockDocument closed = receipt("W2", "M2", 1);
        QCOMPARE(saveStockDocument(*conn_, otherReceiptPolicy(), closed, context()).message,
                 QStringLiteral("所选会计期间已经结帐,不能再填制单据!"));
        QCOMPARE(unauditStockDocument(*conn_, otherReceiptPolicy(), open, context()).message, closedMonthText);
        QCOMPARE(value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {open}).toString(),
                 QStringLiteral("主管.张三"));
        QCOMPARE(monthClosingPeriod(*conn_, MonthAction::Close).period, 4);
        QCOMPARE(closeMonth(*conn_, runOf({"W1"}, {true})).message, monthCloseFailedText);   // closed already

        // Reopening the closed month, W1 only: W2 and W3 stay closed in it.
        QCOMPARE(monthClosingPeriod(*conn_, MonthAction::Reopen).period, 3);
        r = reopenMonth(*conn_, runOf({"W1", "W2", "W3"}, {true, false, false}));
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(r.message, monthReopenedText);
        QVERIFY(!marchClosed());
        QCOMPARE(flag("W1"), 0);
        QCOMPARE(flag("W2") + flag("W3"), 2);
        QVERIFY(unauditStockDocument(*conn_, otherReceiptPolicy(), first, context()).ok());
        QCOMPARE(unauditStockDocument(*conn_, otherReceiptPolicy(), open, context()).message, closedMonthText);
        QCOMPARE(value("SELECT COUNT(*) FROM KF_MateLedger WHERE WhCode = 'W1'").toInt(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM KF_MateLedger WHERE WhCode = 'W2'").toInt(), 1);

        // Costing closed the month: no reopening.
        conn_->exec("UPDATE Gy_kjrlb SET chhsjzbz = 1 WHERE KjYear = 2026 AND Period = 3");
        QCOMPARE(reopenMonth(*conn_, runOf({"W2"}, {true})).message, costingClosedText);
        QCOMPARE(flag("W2"), 1);
        QCOMPARE(closeMonth(*conn_, runOf({"W1"}, {false})).message, nothingChosenText);
    }

    // A document whose audit mark an older row holds blank (spaces, Null) is unaudited to the
    // close, as to its audit: the close is refused naming it, its audit goes through, and then
    // the close.
    void blankMarkRefusesTheClose_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("a space") << "' '";
        QTest::newRow("spaces") << "'   '";
        QTest::newRow("Null") << "NULL";
    }
    void blankMarkRefusesTheClose()
    {
        QFETCH(QString, stored);
        const qint64 id = saved("W1", "M1", 3);
        QVERIFY(id);
        conn_->exec(QStringLiteral("UPDATE Gy_InOutMain SET KFChecker = %1 WHERE InOutMainID = ?").arg(stored), {id});
        const MonthOutcome r = closeMonth(*conn_, runOf({"W1"}, {true}));
        QVERIFY(!r.ok());
        QCOMPARE(r.unaudited.size(), 1);
        QCOMPARE(flag("W1"), 0);
        QVERIFY(auditStockDocument(*conn_, otherReceiptPolicy(), id, context()).ok());
        QCOMPARE(value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                 QStringLiteral("主管.张三"));
        const MonthOutcome closed = closeMonth(*conn_, runOf({"W1"}, {true}));
        QVERIFY2(closed.ok(), qPrintable(closed.message));
    }

    // A stored document changed around the month's close. An other receipt of W1 saved, opened
    // again and changed (its remark, a line's quantity and price, a line added, one deleted),
    // audited beside an issue; the close's ledger of W1 then holds what the documents moved, as
    // the month's stock balance and current stock do. In the closed month the receipt is neither
    // changed, deleted nor unaudited and nothing it moved changes; reopened, it is changed once
    // more and the issue deleted, and the second close's ledger follows them.
    void storedDocumentThroughTheClose()
    {
        StockContext ctx = context();
        StockDocument d = receipt("W1", "M1", 10);
        StockLine second = d.lines.first();
        second.material = QStringLiteral("M2");
        second.quantity = 5;
        second.amount = 10;
        d.lines << second;
        QVERIFY(saveStockDocument(*conn_, otherReceiptPolicy(), d, ctx).ok());
        const qint64 id = d.header.id;

        // The receipt as its window goes on showing it after the save, changed there.
        StockDocument shown = d;
        shown.header.remark = QStringLiteral("改过");
        shown.lines[0].quantity = 12;
        shown.lines[0].price = 3;
        shown.lines[0].amount = 36;
        StockLine added = shown.lines[1];
        added.material = QStringLiteral("M3");
        added.quantity = 4;
        added.price = 1.5;
        added.amount = 6;
        shown.lines.removeAt(1);
        shown.lines << added;
        StockOutcome r = saveStockDocument(*conn_, otherReceiptPolicy(), shown, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(shown.header.id, id);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), 1);
        QCOMPARE(value("SELECT Remark FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString().trimmed(),
                 QStringLiteral("改过"));
        const QStringList changed {"1 M1 12 3 36", "2 M3 4 1.5 6"};
        QCOMPARE(storedLines(id), changed);
        QVERIFY(auditStockDocument(*conn_, otherReceiptPolicy(), id, ctx).ok());

        StockDocument issue = receipt("W1", "M1", 3);
        issue.header.operType.clear();
        QVERIFY(saveStockDocument(*conn_, otherIssuePolicy(), issue, ctx).ok());
        QVERIFY(auditStockDocument(*conn_, otherIssuePolicy(), issue.header.id, ctx).ok());

        MonthOutcome m = closeMonth(*conn_, runOf({"W1", "W2", "W3"}, {true, true, true}));
        QVERIFY2(m.ok(), qPrintable(m.message));
        QVERIFY(marchClosed());
        QStringList moved {"M1 0/12/3", "M3 0/4/0"};
        QCOMPARE(ledgerOfW1(), moved);
        QCOMPARE(balanceOfW1(), moved);
        QCOMPARE(stockOfW1(), (QStringList {"M1 9", "M3 4"}));
        QCOMPARE(stockLedgerOfM1(), (QStringList {"1203 12/0 12", "1206 0/3 9"}));

        // The closed month: the stored receipt is refused each way, and stays as it was.
        r = unauditStockDocument(*conn_, otherReceiptPolicy(), id, ctx);
        QCOMPARE(r.why, StockRefusalReason::ClosedMonth);
        StockDocument refused = shown;
        refused.lines[0].quantity = 1;
        QVERIFY(!saveStockDocument(*conn_, otherReceiptPolicy(), refused, ctx).ok());
        QVERIFY(!deleteStockDocument(*conn_, otherReceiptPolicy(), id).ok());
        QVERIFY(!stockChangeRefusal(*conn_, otherReceiptPolicy(), id).isEmpty());
        QCOMPARE(storedLines(id), changed);
        QCOMPARE(ledgerOfW1(), moved);
        QCOMPARE(stockOfW1(), (QStringList {"M1 9", "M3 4"}));

        // Reopened: the ledger of the month goes; the receipt is unaudited, changed and audited
        // again, the issue unaudited and deleted; the second close counts what is left.
        QCOMPARE(monthClosingPeriod(*conn_, MonthAction::Reopen).period, 3);
        m = reopenMonth(*conn_, runOf({"W1", "W2", "W3"}, {true, true, true}));
        QVERIFY2(m.ok(), qPrintable(m.message));
        QVERIFY(!marchClosed());
        QVERIFY(ledgerOfW1().isEmpty());
        r = unauditStockDocument(*conn_, otherReceiptPolicy(), id, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        shown.lines[0].quantity = 8;
        shown.lines[0].amount = 24;
        r = saveStockDocument(*conn_, otherReceiptPolicy(), shown, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(storedLines(id), (QStringList {"1 M1 8 3 24", "2 M3 4 1.5 6"}));
        QVERIFY(auditStockDocument(*conn_, otherReceiptPolicy(), id, ctx).ok());
        QVERIFY(unauditStockDocument(*conn_, otherIssuePolicy(), issue.header.id, ctx).ok());
        QVERIFY(deleteStockDocument(*conn_, otherIssuePolicy(), issue.header.id).ok());
        QCOMPARE(stockOfW1(), (QStringList {"M1 8", "M3 4"}));

        m = closeMonth(*conn_, runOf({"W1", "W2", "W3"}, {true, true, true}));
        QVERIFY2(m.ok(), qPrintable(m.message));
        moved = QStringList {"M1 0/8/0", "M3 0/4/0"};
        QCOMPARE(ledgerOfW1(), moved);
        QCOMPARE(balanceOfW1(), moved);
        QCOMPARE(stockLedgerOfM1(), QStringList {"1203 8/0 8"});
        QVERIFY(ledgerClosings("W2").isEmpty());
        // April, with nothing in it, opens on March's closing.
        m = closeMonth(*conn_, runOf({"W1", "W2", "W3"}, {true, true, true}, {2026, 4, true}));
        QVERIFY2(m.ok(), qPrintable(m.message));
        QCOMPARE(value("SELECT StartQuan FROM KF_MateLedger WHERE KjYear = 2026 AND Period = 4 AND WhCode = 'W1' "
                       "AND MNumber = 'M1'")
                     .toDouble(),
                 8.0);
    }

    // The close's ledger opens on what the warehouse held before the month: the opening stock the
    // initialisation carried in and a manager's correction of February; a correction made in
    // March is one of its receipts or issues. It closes on current stock, as the month's stock
    // balance does.
    void ledgerOpensOnWhatWasHeld()
    {
        conn_->exec("INSERT INTO KF_StartMain (StartMainId, BillNum, BillCode, WhCode) VALUES (1, 'Q1', '1299', 'W1')");
        conn_->exec("INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, Quan) VALUES (1, 1, 'M1', 50), "
                    "(1, 2, 'M2', 7)");
        conn_->exec(
            "UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' AND ItemCode = 'KFStartIntoQuan'");
        QVERIFY(audited("W1", "M1", 10));
        const auto correct = [&](const char* material, double quantity, const QDate& day) {
            conn_->exec("INSERT INTO Kf_NowQuanAdjust (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
                        "AssiUnitCode, OldQuan, NewQuan, Quan, Operator, AdjustTime) VALUES (?, 'W1', '', '', '', '', "
                        "'', 0, 0, ?, '主管.张三', ?)",
                        {QString::fromLatin1(material), quantity, QDateTime(day, QTime(12, 0))});
        };
        correct("M2", 3, QDate(2026, 2, 10));
        correct("M1", -4, QDate(2026, 3, 10));
        correct("M2", 2, QDate(2026, 3, 11));
        rebuildCurrentStock(*conn_, QStringLiteral("W1"));
        QCOMPARE(stockOfW1(), (QStringList {"M1 56", "M2 12"}));

        const MonthOutcome m = closeMonth(*conn_, runOf({"W1", "W2", "W3"}, {true, true, true}));
        QVERIFY2(m.ok(), qPrintable(m.message));
        const QStringList held {"M1 50/10/4", "M2 10/2/0"};
        QCOMPARE(balanceOfW1(), held);
        QCOMPARE(ledgerOfW1(), held);
    }

    // Which period each tab works on and which warehouses it lists, by the closing state.
    // The documents a close lets stay unaudited (material receipts not counted by warehouse;
    // any document while the stock posting is off) are audited and unaudited after it as their
    // kind is: a material receipt whatever the period; a purchase receipt or a material issue
    // while the posting is off, and refused once it is on.
    void unauditedThroughTheClose_data()
    {
        QTest::addColumn<int>("kind");   // 0 material receipt, 1 settlement's receipt, 2 purchase receipt, 3 issue
        QTest::addColumn<int>("posting");
        QTest::newRow("material receipt") << 0 << 1;
        QTest::newRow("settlement's receipt") << 1 << 1;
        QTest::newRow("purchase receipt, posting off") << 2 << 0;
        QTest::newRow("material issue, posting off") << 3 << 0;
    }
    void unauditedThroughTheClose()
    {
        QFETCH(int, kind);
        QFETCH(int, posting);
        const StockPolicy* kinds[] = {&materialReceiptPolicy(), &settlementReceiptPolicy(), &purchaseReceiptPolicy(),
                                      &materialIssuePolicy()};
        const StockPolicy& policy = *kinds[kind];
        StockContext ctx = context();
        ctx.options.KF_Check = posting;
        const auto savedOf = [&](const QString& material) -> qint64 {
            StockDocument d = receipt("W1", material, 4);
            d.header.operType.clear();
            const StockOutcome r = saveStockDocument(*conn_, policy, d, ctx);
            return r.ok() ? d.header.id : 0;
        };
        const qint64 audited = savedOf("M1");
        const qint64 open = savedOf("M2");
        QVERIFY(audited && open);
        QVERIFY(auditStockDocument(*conn_, policy, audited, ctx).ok());

        MonthRun run = runOf({"W1", "W2", "W3"}, {true, true, true});
        run.checkUnaudited = posting == 1;
        run.withMaterialReceipts = false;
        const MonthOutcome closed = closeMonth(*conn_, run);
        QVERIFY2(closed.ok(), qPrintable(closed.message));
        QVERIFY(marchClosed());

        const auto checker = [&](qint64 id) {
            return value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString();
        };
        // The option as the context holds it: the audit's procedure reads it itself.
        std::optional<test::PostingOff> off;
        if (posting == 0)
            off.emplace(*conn_);
        StockOutcome r = auditStockDocument(*conn_, policy, open, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        QCOMPARE(checker(open), QStringLiteral("主管.张三"));
        r = unauditStockDocument(*conn_, policy, open, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        r = unauditStockDocument(*conn_, policy, audited, ctx);
        QVERIFY2(r.ok(), qPrintable(r.message));
        off.reset();
        QCOMPARE(checker(audited), QString());
        if (posting == 0) {
            // Posting the closed month is the posting's to refuse.
            ctx.options.KF_Check = 1;
            r = auditStockDocument(*conn_, policy, open, ctx);
            QCOMPARE(r.message, closedMonthText);
            QCOMPARE(r.why, StockRefusalReason::ClosedMonth);
            QCOMPARE(checker(open), QString());
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuan").toInt(), 0);
    }

    void periodsAndLists_data()
    {
        QTest::addColumn<QString>("closedWarehouses");   // flagged in March before
        QTest::addColumn<bool>("marchClosed");
        QTest::addColumn<int>("closePeriod");
        QTest::addColumn<QStringList>("toClose");
        QTest::addColumn<int>("reopenPeriod");
        QTest::addColumn<QStringList>("toReopen");
        QTest::newRow("none closed") << "" << false << 3 << QStringList {"W1-仓库W1", "W2-仓库W2", "W3-仓库W3"} << 2
                                     << QStringList {"W1-仓库W1", "W2-仓库W2", "W3-仓库W3"};
        QTest::newRow("two of three") << "W1,W3" << false << 3 << QStringList {"W2-仓库W2"} << 3
                                      << QStringList {"W1-仓库W1", "W3-仓库W3"};
        QTest::newRow("month closed") << "" << true << 4 << QStringList {"W1-仓库W1", "W2-仓库W2", "W3-仓库W3"} << 3
                                      << QStringList {"W1-仓库W1", "W2-仓库W2", "W3-仓库W3"};
    }
    void periodsAndLists()
    {
        QFETCH(QString, closedWarehouses);
        QFETCH(bool, marchClosed);
        for (const QString& w : closedWarehouses.split(QLatin1Char(','), Qt::SkipEmptyParts))
            conn_->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 1 WHERE WhCode = ?", {w});
        conn_->exec("UPDATE Gy_kjrlb SET Kfjzbz = ? WHERE KjYear = 2026 AND Period = 3", {marchClosed ? 1 : 0});
        const auto entries = [&](MonthAction a, const ClosingPeriod& p) {
            QStringList l;
            for (const ClosingWarehouse& w : monthClosingWarehouses(*conn_, kOperator, p, a))
                l << w.entry();
            return l;
        };
        QFETCH(int, closePeriod);
        QFETCH(int, reopenPeriod);
        const ClosingPeriod toClose = monthClosingPeriod(*conn_, MonthAction::Close);
        QCOMPARE(toClose.period, closePeriod);
        const ClosingPeriod toReopen = monthClosingPeriod(*conn_, MonthAction::Reopen);
        QCOMPARE(toReopen.period, reopenPeriod);
        QTEST(entries(MonthAction::Close, toClose), "toClose");
        QTEST(entries(MonthAction::Reopen, toReopen), "toReopen");
        QCOMPARE(monthClosingWarehouses(*conn_, QStringLiteral("nobody"), toClose, MonthAction::Close).size(), 0);
    }

    // The rebuild puts back what the postings and the corrections sum to, whatever current
    // stock held; by warehouse it leaves the others as they are. A manager's correction writes
    // its trail and survives the rebuild; it is refused to others and on a row changed since.
    void rebuildFromPostings()
    {
        QVERIFY(audited("W1", "M1", 10) && audited("W1", "M2", 4) && audited("W2", "M1", 7));
        StockDocument issue = receipt("W1", "M1", 3);   // a red receipt takes 3 off
        issue.header.red = true;
        QVERIFY(saveStockDocument(*conn_, otherReceiptPolicy(), issue, context()).ok());
        QVERIFY(auditStockDocument(*conn_, otherReceiptPolicy(), issue.header.id, context()).ok());
        QCOMPARE(stockDifferences(), 0);

        const qint64 row =
            value("SELECT NowQuanID FROM Kf_NowQuan WHERE WhCode = 'W1' AND MNumber = 'M2'").toLongLong();
        StockCorrection c {row, 4, 6, kOperator, QStringLiteral("仓管员")};
        QCOMPARE(correctCurrentStock(*conn_, c), CorrectionResult::NotManager);
        conn_->exec("UPDATE Gy_Czygl SET ManagerFlag = 1 WHERE czybm = ?", {kOperator});
        c.shown = 5;
        QCOMPARE(correctCurrentStock(*conn_, c), CorrectionResult::Changed);
        c.shown = 4;
        QCOMPARE(correctCurrentStock(*conn_, c), CorrectionResult::Written);
        QCOMPARE(correctCurrentStock(*conn_, {-1, 0, 1, kOperator, {}}), CorrectionResult::Missing);
        conn_->exec("UPDATE Gy_Czygl SET ManagerFlag = 0 WHERE czybm = ?", {kOperator});
        QCOMPARE(value("SELECT Quan FROM Kf_NowQuanAdjust WHERE OldQuan = 4 AND NewQuan = 6").toDouble(), 2.0);

        conn_->exec("UPDATE Kf_NowQuan SET EndQuan = 999");
        conn_->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, EndQuan) VALUES ('M4', 'W1', 5), ('M4', 'W2', 5)");
        QCOMPARE(rebuildCurrentStock(*conn_, QStringLiteral("W1")), 2);
        QCOMPARE(value("SELECT EndQuan FROM Kf_NowQuan WHERE WhCode = 'W1' AND MNumber = 'M1'").toDouble(), 7.0);
        QCOMPARE(value("SELECT EndQuan FROM Kf_NowQuan WHERE WhCode = 'W1' AND MNumber = 'M2'").toDouble(), 6.0);
        QCOMPARE(value("SELECT EndQuan FROM Kf_NowQuan WHERE WhCode = 'W2' AND MNumber = 'M1'").toDouble(), 999.0);
        conn_->callProcedure(QStringLiteral("KF_SP_ModiNowQuan"));
        QCOMPARE(stockDifferences(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuan").toInt(), 3);

        // Everything issued again: the positions that hold nothing go.
        StockDocument back = receipt("W2", "M1", 7);
        back.header.red = true;
        QVERIFY(saveStockDocument(*conn_, otherReceiptPolicy(), back, context()).ok());
        QVERIFY(auditStockDocument(*conn_, otherReceiptPolicy(), back.header.id, context()).ok());
        conn_->callProcedure(QStringLiteral("KF_SP_ModiWhNowQuan"), {QStringLiteral("W2")});
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuan WHERE WhCode = 'W2'").toInt(), 0);
    }

    // Slow movers: stock above the basis is overstocked; stock that did not turn enough is
    // slow-moving; a material that turned well is not listed.
    void slowMovers()
    {
        QVERIFY(audited("W1", "M1", 10) && audited("W1", "M2", 10) && audited("W1", "M3", 50));
        conn_->exec("UPDATE Gy_Material SET highstorage = 20, safequan = 5");
        conn_->exec(
            "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, InOutFlag, KFChecker, kjYear, "
            "Period) VALUES (900, '1206', 'X1', ?, 'W1', 0, 'a', 2026, 3)",
            {march});
        conn_->exec(
            "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactIssueQuan) VALUES (900, 1, 'M2', 30)");
        SlowMoverQuery q;
        q.from = QDate(2026, 3, 1);
        q.to = QDate(2026, 3, 31);
        q.minTurnover = 1;
        // The judgement as the slow-moving goods window reads it, in material order.
        const auto judged = [&] {
            QVariantList params;
            const QString sql = slowMoverStatement(q, params) + QStringLiteral(" ORDER BY s.mnumber");
            return conn_->query(sql, params);
        };
        const RecordSet rows = judged();
        QCOMPARE(rows.count(), 2);
        QCOMPARE(rows.row(0).string("mnumber").trimmed(), QStringLiteral("M1"));
        QCOMPARE(rows.row(0).string("state"), slowState);
        QCOMPARE(rows.row(1).string("mnumber").trimmed(), QStringLiteral("M3"));
        QCOMPARE(rows.row(1).string("state"), overState);
        QCOMPARE(rows.row(1).toDouble("overstorage"), 30.0);
        q.basis = safeStockBasis;
        QCOMPARE(judged().row(0).toDouble("overstorage"), 5.0);   // M1: 10 above a safe stock of 5
    }

    // Killed after the first of three warehouses: none of them is closed.
    void killedCloseLeavesNoneClosed()
    {
        QVERIFY(audited("W1", "M1", 1));
        QVERIFY(test::killWhenHolding({test::kWorkerFlag, "--close", db_, "kill"}));
        QCOMPARE(flag("W1") + flag("W2") + flag("W3"), 0);
        QVERIFY(!marchClosed());
        QCOMPARE(value("SELECT COUNT(*) FROM KF_MateLedger").toInt(), 0);
        QVERIFY(closeMonth(*conn_, runOf({"W1", "W2", "W3"}, {true, true, true})).ok());
        QVERIFY(marchClosed());
    }

    // A manager's correction of W1 while the current period closes: the one that holds the
    // warehouse first goes first. A correction under way when the close starts is in the close's
    // ledger; one that comes once the close has written its ledger waits until the close is
    // committed. Either way current stock holds the correction.
    void correctionWhileClosing_data()
    {
        QTest::addColumn<bool>("correctionFirst");
        QTest::addColumn<QString>("corrected");   // what the correction worker printed
        QTest::addColumn<double>("ledgerClosing");
        QTest::addColumn<QString>("inNow");    // W1's M1 in the balance of the closed month
        QTest::addColumn<QString>("inNext");   // and of the month after
        QTest::newRow("correction under way")
            << true << QStringLiteral("written before") << 15.0 << QStringLiteral("10/5/0") << QStringLiteral("15/0/0");
        QTest::newRow("close under way") << false << QStringLiteral("written after") << 10.0 << QStringLiteral("10/0/0")
                                         << QStringLiteral("10/5/0");
    }
    void correctionWhileClosing()
    {
        QFETCH(bool, correctionFirst);
        const ClosingPeriod now = correctionPeriod();
        QVERIFY(now.found);
        const ClosingPeriod next = nextPeriod(now);
        QVERIFY(audited("W1", "M1", 10));
        conn_->exec("UPDATE Gy_Czygl SET ManagerFlag = 1 WHERE czybm = ?", {kOperator});
        const QStringList close {
            test::kWorkerFlag,          "--close", db_, correctionFirst ? "now" : "ledger", QString::number(now.year),
            QString::number(now.period)};
        const QStringList correct {test::kWorkerFlag, "--correct", db_, correctionFirst ? "wait" : "now"};
        const auto [firstDone, secondDone] =
            secondWhileFirstHolds(correctionFirst ? correct : close, correctionFirst ? "corrected" : "ledgered",
                                  correctionFirst ? close : correct);
        QCOMPARE(correctionFirst ? secondDone : firstDone, QStringLiteral("closed"));
        QTEST(correctionFirst ? firstDone : secondDone, "corrected");
        QTEST(ledgerClosingOfM1(now), "ledgerClosing");
        QCOMPARE(stockOfW1(), QStringList {"M1 15"});
        QCOMPARE(value("SELECT Quan FROM Kf_NowQuanAdjust WHERE WhCode = 'W1' AND MNumber = 'M1'").toDouble(), 5.0);
        // The closed month reads as its ledger closed it; a correction that came after the
        // close counts in the month after.
        QTEST(balanceOfM1(now), "inNow");
        QTEST(balanceOfM1(next), "inNext");
    }

    // A correction after its warehouse closed the month of now counts in the month after, as a
    // document after the close must be dated there: the closed month's balance stays as its
    // ledger closed it, and the next month opens on it. Each row closes the month (every
    // month before it closed already) for the warehouses marked, then sets W1's M1 from 10 to 15.
    void correctionAfterTheClose_data()
    {
        QTest::addColumn<QVector<bool>>("closed");   // W1, W2, W3 closed in the month of now
        QTest::addColumn<QString>("inNow");          // W1's M1 in the balance of now
        QTest::addColumn<QString>("inNext");         // and of the month after
        QTest::newRow("nothing closed") << QVector<bool> {false, false, false} << "0/15/0"
                                        << "15/0/0";
        QTest::newRow("W1 closed, the month open") << QVector<bool> {true, false, false} << "0/10/0"
                                                   << "10/5/0";
        QTest::newRow("W2 closed, the month open") << QVector<bool> {false, true, false} << "0/15/0"
                                                   << "15/0/0";
        QTest::newRow("the month closed") << QVector<bool> {true, true, true} << "0/10/0"
                                          << "10/5/0";
    }
    void correctionAfterTheClose()
    {
        QFETCH(QVector<bool>, closed);
        const ClosingPeriod now = correctionPeriod();
        QVERIFY(now.found);
        const ClosingPeriod next = nextPeriod(now);
        const qint64 id = saved("W1", "M1", 10);
        QVERIFY(id);
        conn_->exec("UPDATE Gy_InOutMain SET BillDate = ?, kjYear = ?, Period = ? WHERE InOutMainID = ?",
                    {QDate(now.year, now.period, 1), now.year, now.period, id});
        QVERIFY(auditStockDocument(*conn_, otherReceiptPolicy(), id, context()).ok());
        conn_->exec("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE KjYear * 100 + Period < ?", {now.year * 100 + now.period});
        if (closed.contains(true)) {
            const MonthOutcome m = closeMonth(*conn_, runOf({"W1", "W2", "W3"}, closed, now));
            QVERIFY2(m.ok(), qPrintable(m.message));
        }
        conn_->exec("UPDATE Gy_Czygl SET ManagerFlag = 1 WHERE czybm = ?", {kOperator});
        const qint64 row =
            value("SELECT NowQuanID FROM Kf_NowQuan WHERE WhCode = 'W1' AND MNumber = 'M1'").toLongLong();
        QCOMPARE(correctCurrentStock(*conn_, {row, 10, 15, kOperator, QStringLiteral("主管.张三")}),
                 CorrectionResult::Written);
        QCOMPARE(stockOfW1(), QStringList {"M1 15"});
        QTEST(balanceOfM1(now), "inNow");
        QTEST(balanceOfM1(next), "inNext");
        if (closed.at(0))
            QCOMPARE(ledgerClosingOfM1(now), 10.0);
        // The month after, closed in its turn, opens on the closed month and counts the correction.
        conn_->exec("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE KjYear = ? AND Period = ?", {now.year, now.period});
        conn_->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0");
        const MonthOutcome m = closeMonth(*conn_, runOf({"W1", "W2", "W3"}, {true, true, true}, next));
        QVERIFY2(m.ok(), qPrintable(m.message));
        QCOMPARE(ledgerClosingOfM1(next), 15.0);
    }

    // A correction killed inside its transaction leaves nothing, and holds up no close: the
    // close that follows counts the stock as it was.
    void killedCorrectionLeavesNothing()
    {
        const ClosingPeriod now = correctionPeriod();
        QVERIFY(now.found);
        QVERIFY(audited("W1", "M1", 10));
        conn_->exec("UPDATE Gy_Czygl SET ManagerFlag = 1 WHERE czybm = ?", {kOperator});
        QVERIFY(test::killWhenHolding({test::kWorkerFlag, "--correct", db_, "kill"}));
        QCOMPARE(stockOfW1(), QStringList {"M1 10"});
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuanAdjust").toInt(), 0);
        const MonthOutcome m = closeMonth(*conn_, runOf({"W1", "W2", "W3"}, {true, true, true}, now));
        QVERIFY2(m.ok(), qPrintable(m.message));
        QCOMPARE(ledgerClosingOfM1(now), 10.0);
    }

    // A save while a close runs: a save that comes once the close holds its locks waits and is
    // refused; a save under way when the close starts is in first, and its unaudited document
    // refuses the close.
    void saveWhileClosing()
    {
        auto [closed, saved] = secondWhileFirstHolds({test::kWorkerFlag, "--close", db_, "wait"}, "locked",
                                                     {test::kWorkerFlag, "--save", db_, "now"});
        QCOMPARE(closed, QStringLiteral("closed"));
        QCOMPARE(saved, QStringLiteral("所选会计期间已经结帐,不能再填制单据!"));
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), 0);

        conn_->exec("UPDATE Gy_kjrlb SET Kfjzbz = 0 WHERE KjYear = 2026 AND Period = 3");
        std::tie(saved, closed) = secondWhileFirstHolds({test::kWorkerFlag, "--save", db_, "wait"}, "saving",
                                                        {test::kWorkerFlag, "--close", db_, "wait"});
        QCOMPARE(saved, QStringLiteral("saved"));
        QCOMPARE(closed, QStringLiteral("以下单据尚未进行审核,不能进行月末结帐!"));
        QVERIFY(!marchClosed());
        QCOMPARE(flag("W1") + flag("W2") + flag("W3"), 0);
    }

    // An audit while a close runs: one that comes once the close holds its locks waits and is
    // refused as closed, posting nothing; one under way when the close starts is in first, so
    // the close finds nothing unaudited, and its read of the calendar meanwhile makes no
    // deadlock of the two; one killed inside its transaction leaves its document unaudited,
    // which refuses the close.
    void auditWhileClosing()
    {
        StockDocument d = receipt("W2", "M1", 3);
        QVERIFY(saveStockDocument(*conn_, otherReceiptPolicy(), d, context()).ok());
        const QString id = QString::number(d.header.id);
        const auto audited = [&] {
            return !value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {d.header.id})
                        .toString()
                        .trimmed()
                        .isEmpty();
        };

        auto [closed, audit] = secondWhileFirstHolds({test::kWorkerFlag, "--close", db_, "wait-unchecked"}, "locked",
                                                     {test::kWorkerFlag, "--audit", db_, id, "now"});
        QCOMPARE(closed, QStringLiteral("closed"));
        QCOMPARE(audit, closedMonthText);
        QVERIFY(!audited());
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuanMove WHERE InOutMainID = ?", {d.header.id}).toInt(), 0);

        conn_->exec("UPDATE Gy_kjrlb SET Kfjzbz = 0 WHERE KjYear = 2026 AND Period = 3");
        QVERIFY(test::killWhenHolding({test::kWorkerFlag, "--audit", db_, id, "kill"}));
        QVERIFY(!audited());
        MonthRun checked = runOf({"W1", "W2", "W3"}, {true, true, true});
        checked.checkUnaudited = true;
        QCOMPARE(closeMonth(*conn_, checked).message.section(QLatin1Char('\r'), 0, 0),
                 QStringLiteral("以下单据尚未进行审核,不能进行月末结帐!"));

        const int deadlocksBefore = test::serverDeadlocks(*conn_);
        std::tie(audit, closed) = secondWhileFirstHolds({test::kWorkerFlag, "--audit", db_, id, "wait"}, "auditing",
                                                        {test::kWorkerFlag, "--close", db_, "now"});
        QCOMPARE(audit, QStringLiteral("audited"));
        QCOMPARE(closed, QStringLiteral("closed"));
        QVERIFY(audited());
        QVERIFY(marchClosed());
        QCOMPARE(test::serverDeadlocks(*conn_), deadlocksBefore);
    }

    // An unaudit while a close of its warehouse runs, the period staying open (W1 alone closes):
    // one that comes once the close holds its locks waits and is refused as closed, so the
    // closed ledger, the audited documents and current stock agree; one under way when the
    // close starts is in first, and the close finds its document unaudited.
    void unauditWhileClosing()
    {
        const qint64 id = audited("W1", "M1", 3);
        QVERIFY(id);
        const QString doc = QString::number(id);
        const auto checker = [&] {
            return value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString().trimmed();
        };

        auto [closed, unaudit] = secondWhileFirstHolds({test::kWorkerFlag, "--close", db_, "wait-one"}, "locked",
                                                       {test::kWorkerFlag, "--unaudit", db_, doc, "now"});
        QCOMPARE(closed, QStringLiteral("closed"));
        QCOMPARE(unaudit, closedMonthText);
        QCOMPARE(flag("W1"), 1);
        QVERIFY(!marchClosed());
        QCOMPARE(checker(), QStringLiteral("主管.张三"));
        QCOMPARE(ledgerClosings("W1"), QStringList {"M1 3"});
        QCOMPARE(stockOfW1(), QStringList {"M1 3"});
        QCOMPARE(stockDifferences(), 0);

        init();
        const qint64 again = audited("W1", "M1", 3);
        QVERIFY(again);
        std::tie(unaudit, closed) =
            secondWhileFirstHolds({test::kWorkerFlag, "--unaudit", db_, QString::number(again), "wait"}, "unauditing",
                                  {test::kWorkerFlag, "--close", db_, "now"});
        QCOMPARE(unaudit, QStringLiteral("unaudited"));
        QCOMPARE(closed, QStringLiteral("以下单据尚未进行审核,不能进行月末结帐!"));
        QCOMPARE(flag("W1") + flag("W2") + flag("W3"), 0);
        QCOMPARE(value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE WhCode = 'W1'").toDouble(), 0.0);
    }

    // Clerks unaudit and audit again their documents of W1 while the month closes there: the
    // close goes through once none is unaudited, and after it the closed ledger, the audited
    // documents and current stock agree, every document audited.
    void clerksAtWorkThroughTheClose_data()
    {
        QTest::addColumn<int>("clerks");
        QTest::newRow("8") << 8;
        if (const int more = test::moreRaceProcesses(8))
            QTest::newRow("QORV_RACE_PROCESSES") << more;
    }
    void clerksAtWorkThroughTheClose()
    {
        QFETCH(int, clerks);
        QTemporaryDir dir;
        const QString go = dir.filePath(QStringLiteral("go"));
        int unaudits = 0;   // that went through, before the close
        for (int round = 0, rounds = test::raceRounds(10); round < rounds; ++round) {
            init();
            QList<QStringList> workers;
            double held[4] = {0, 0, 0, 0};
            for (int w = 0; w < clerks; ++w) {
                QStringList ids;
                for (int k = 0; k < 3; ++k) {
                    const int m = (w + k) % 4;
                    const qint64 id = audited("W1", QStringLiteral("M%1").arg(m + 1), 1 + w + k);
                    QVERIFY(id);
                    held[m] += 1 + w + k;
                    ids << QString::number(id);
                }
                workers << QStringList {test::kWorkerFlag, "--churn", db_, go, ids.join(QLatin1Char(',')), "6"};
            }
            workers << QStringList {test::kWorkerFlag, "--close-soon", db_, go, QString::number(round % 5 * 15)};
            QStringList outcomes;
            if (!test::raceWorkers(workers, go, outcomes))
                return;
            QFile::remove(go);
            QCOMPARE(outcomes.takeLast(), QStringLiteral("closed"));
            for (const QString& o : outcomes)
                unaudits += o.section(QLatin1Char(' '), 0, 0).toInt();
            QCOMPARE(flag("W1"), 1);
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE TRIM(COALESCE(KFChecker, '')) = ''").toInt(), 0);
            QStringList expected;
            for (int m = 0; m < 4; ++m)
                expected << QStringLiteral("M%1 %2").arg(m + 1).arg(held[m]);
            QCOMPARE(ledgerClosings("W1"), expected);
            QCOMPARE(stockOfW1(), expected);
            QCOMPARE(stockDifferences(), 0);
        }
        // The close met the clerks at work: some of them unaudited before it went through.
        QVERIFY(unaudits > 0);
    }

    // An unaudit killed inside its transaction leaves its document audited and its stock in:
    // the close that follows finds nothing unaudited.
    void killedUnauditLeavesItAudited()
    {
        const qint64 id = audited("W1", "M1", 3);
        QVERIFY(id);
        QVERIFY(test::killWhenHolding({test::kWorkerFlag, "--unaudit", db_, QString::number(id), "kill"}));
        QCOMPARE(value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString().trimmed(),
                 QStringLiteral("主管.张三"));
        QCOMPARE(stockOfW1(), QStringList {"M1 3"});
        MonthRun run = runOf({"W1", "W2", "W3"}, {true, false, false});
        run.checkUnaudited = true;
        const MonthOutcome m = closeMonth(*conn_, run);
        QVERIFY2(m.ok(), qPrintable(m.message));
        QCOMPARE(ledgerClosings("W1"), QStringList {"M1 3"});
    }

    // A rebuild of current stock while an audit posts into the warehouse: whichever comes first,
    // the other waits for it, and the stock is what the postings sum to; a rebuild killed inside
    // its transaction changes nothing.
    void auditWhileRebuilding()
    {
        StockDocument d = receipt("W2", "M1", 3);
        QVERIFY(saveStockDocument(*conn_, otherReceiptPolicy(), d, context()).ok());
        const QString id = QString::number(d.header.id);
        const auto stockOfW2 = [&] {
            return value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE WhCode = 'W2'").toDouble();
        };

        auto [audit, rebuilt] = secondWhileFirstHolds({test::kWorkerFlag, "--audit", db_, id, "wait"}, "auditing",
                                                      {test::kWorkerFlag, "--rebuild", db_, "now"});
        QCOMPARE(audit, QStringLiteral("audited"));
        QCOMPARE(rebuilt, QStringLiteral("rebuilt"));
        QCOMPARE(stockOfW2(), 3.0);

        QVERIFY(unauditStockDocument(*conn_, otherReceiptPolicy(), d.header.id, context()).ok());
        QCOMPARE(stockOfW2(), 0.0);
        std::tie(rebuilt, audit) = secondWhileFirstHolds({test::kWorkerFlag, "--rebuild", db_, "wait"}, "rebuilt",
                                                         {test::kWorkerFlag, "--audit", db_, id, "now"});
        QCOMPARE(rebuilt, QStringLiteral("rebuilt"));
        QCOMPARE(audit, QStringLiteral("audited"));
        QCOMPARE(stockOfW2(), 3.0);

        conn_->exec("UPDATE Kf_NowQuan SET EndQuan = 7 WHERE WhCode = 'W2'");
        QVERIFY(test::killWhenHolding({test::kWorkerFlag, "--rebuild", db_, "kill"}));
        QCOMPARE(stockOfW2(), 7.0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstMonthClose t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_month_close.moc"
