// The stock document store with its first two kinds, the other receipt and the other issue, on
// a fresh account set: save (numbers, signs, the line checks), audit (stock, batch rows, batch
// counters, the stock cover under lock), unaudit and its guards, delete; several processes
// issuing the last stock of one position, auditing one document twice, and one killed in the
// middle of an issue's audit.
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/other_stock.h"
#include "database/account/account_template.h"
#include "database/procedures/stock_posting.h"
#include "platform/db/connection.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/store_workers.h"
#include "tests/support/hostile_values.h"
#include "tests/support/installation.h"
#include "tests/support/worker_main.h"

#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace qorv;
using test::openSuite;

namespace {

const QDate billDate(2026, 3, 5);

StockContext context(int allow = 0, int batch = 1)
{
    StockContext ctx;
    ctx.options.KF_Check = 1;
    ctx.options.KF_Allow = allow;
    ctx.options.KF_Batch = batch;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    return ctx;
}

StockLine line(const QString& material, double quantity, const QString& batch = QString(), bool batchManaged = false)
{
    StockLine l;
    l.material = material;
    l.quantity = quantity;
    l.batch = batch;
    l.batchManaged = batchManaged;
    l.price = 2;
    l.amount = 2 * quantity;
    return l;
}

StockDocument document(const QVector<StockLine>& lines, bool red = false)
{
    StockDocument d;
    d.header.warehouse = QStringLiteral("W1");
    d.header.date = billDate;
    d.header.dept = QStringLiteral("D1");
    d.header.operType = QStringLiteral("其它出库");
    d.header.red = red;
    d.lines = lines;
    return d;
}

// "--audit": audits the other issue once; "--hold": stops inside the audit's transaction, after
// the posting and the batch counters, until it is killed.
int auditor(const QStringList& args) { return test::auditOnce(otherIssuePolicy(), context(), args); }
int holder(const QStringList& args) { return test::auditAndHold(otherIssuePolicy(), context(), args); }
// "--red <database> <id> <KF_Allow>": audits the red other receipt once; "--red-hold <database>
// <id>": stops inside its audit's transaction, after the posting, until it is killed.
int redAuditor(const QStringList& args)
{
    return test::auditOnce(otherReceiptPolicy(), context(args.at(2).toInt()), args);
}
int redHolder(const QStringList& args) { return test::auditAndHold(otherReceiptPolicy(), context(), args); }

}   // namespace

class TstStockStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    double stock(const QString& material, const QString& batch = QString())
    {
        return value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = 'W1' "
                     "AND BatchNum = ?",
                     {material, batch})
            .toDouble();
    }
    double issuedOn(qint64 receipt, int line)
    {
        return value("SELECT COALESCE(AddupIssueQuan, 0) FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = ?",
                     {receipt, line})
            .toDouble();
    }
    // An audited other receipt of `lines`.
    qint64 received(const QVector<StockLine>& lines)
    {
        StockDocument d = document(lines);
        d.header.operType = QStringLiteral("其它入库");
        if (!saveStockDocument(*conn_, otherReceiptPolicy(), d, context()).ok())
            return 0;
        return auditStockDocument(*conn_, otherReceiptPolicy(), d.header.id, context()).ok() ? d.header.id : 0;
    }
    qint64 savedIssue(const QVector<StockLine>& lines, bool red = false)
    {
        StockDocument d = document(lines, red);
        return saveStockDocument(*conn_, otherIssuePolicy(), d, context()).ok() ? d.header.id : 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBSTORE"), inst_, db_, conn_);
        test::addWarehouse(*conn_, "W1");
        for (int i = 1; i <= 6; ++i)
            test::addMaterial(*conn_, QStringLiteral("M%1").arg(i));
        test::addMaterial(*conn_, QStringLiteral("M7"), 1);   // keeps grades
        conn_->exec("UPDATE Gy_Material SET ispcgl = 1 WHERE MNumber = 'M3'");
        conn_->exec("UPDATE Gy_Material SET Isbzqgl = 1 WHERE MNumber = 'M4'");
        conn_->exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', '印刷车间')");
        test::addPeriods(*conn_, 2026);
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    void init()
    {
        test::emptyStockDocuments(*conn_);
        conn_->exec("UPDATE Gy_Warehouse SET FreezeFlag = 0");
    }

    // The other receipt saved: number and id drawn, header and signed lines as stored; audited:
    // stock in and one batch row per line with a batch, at the line's position; unaudited: both
    // taken back.
    void otherReceiptSavedAuditedUnaudited_data()
    {
        QTest::addColumn<bool>("red");
        QTest::newRow("blue") << false;
        QTest::newRow("red") << true;
    }
    void otherReceiptSavedAuditedUnaudited()
    {
        QFETCH(bool, red);
        if (red)   // a red receipt takes back what a blue one brought
            QVERIFY(received({line("M1", 10, "B1"), line("M2", 10), line("M3", 10, "B3", true)}) != 0);
        const double before = stock("M1", "B1");
        StockDocument d = document({line("M1", 5, "B1"), line("M2", 4), line("M3", 3, "B3", true)}, red);
        d.header.operType = QStringLiteral("其它入库");
        const StockOutcome saved = saveStockDocument(*conn_, otherReceiptPolicy(), d, context());
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        QCOMPARE(saved.message, QStringLiteral("单据保存完毕! 单据号:") + d.header.billNum);
        QVERIFY(d.header.billNum.startsWith("QR"));
        const qint64 id = d.header.id;
        QCOMPARE(value("SELECT InOutFlag FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), 1);
        QCOMPARE(value("SELECT RedBlueFlag FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), red ? 1 : 0);
        QCOMPARE(value("SELECT Maker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                 QStringLiteral("主管.张三"));
        const double sign = red ? -1 : 1;
        QCOMPARE(
            value("SELECT FactReceiptQuan FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 1", {id}).toDouble(),
            sign * 5);
        QCOMPARE(value("SELECT EMoney FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 1", {id}).toDouble(),
                 sign * 10);
        QCOMPARE(value("SELECT Price FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 1", {id}).toDouble(), 2.0);

        const int batchesBefore = value("SELECT COUNT(*) FROM kf_batch").toInt();
        QVERIFY(auditStockDocument(*conn_, otherReceiptPolicy(), id, context()).ok());
        QCOMPARE(stock("M1", "B1"), before + sign * 5);
        QCOMPARE(value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                 QStringLiteral("主管.张三"));
        QCOMPARE(value("SELECT COUNT(*) FROM kf_batch WHERE FatherTableNum = ?", {id}).toInt(), 2);
        QCOMPARE(value("SELECT SubTableNum FROM kf_batch WHERE FatherTableNum = ? AND MNumber = 'M3'", {id}).toInt(),
                 3);

        const StockOutcome back = unauditStockDocument(*conn_, otherReceiptPolicy(), id, context());
        QVERIFY2(back.ok(), qPrintable(back.message));
        QCOMPARE(stock("M1", "B1"), before);
        QCOMPARE(value("SELECT COUNT(*) FROM kf_batch").toInt(), batchesBefore);
        QCOMPARE(value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(), QString());
    }

    // A clerk's save writes a line's plan price and amount while the window shows the plan
    // columns, and those of a line it shows from the stored document whether they show or not;
    // a line the clerk added in hidden plan columns has none.
    void planFiguresWritten_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("written");
        QTest::newRow("shown, a line added") << true << false << true;
        QTest::newRow("hidden, a line added") << false << false << false;
        QTest::newRow("hidden, a stored line") << false << true << true;
    }
    void planFiguresWritten()
    {
        QFETCH(bool, shown);
        QFETCH(bool, stored);
        QFETCH(bool, written);
        StockLine l = line("M1", 4);
        l.planPrice = 2.5;
        l.planAmount = 10;
        l.shownStored = stored;
        StockDocument d = document({l});
        d.header.operType = QStringLiteral("其它入库");
        StockContext ctx = context();
        ctx.planColumnsShown = shown;
        const StockOutcome saved = saveStockDocument(*conn_, otherReceiptPolicy(), d, ctx);
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        const RecordSet r =
            conn_->query("SELECT PlanPrice, PlanMoney FROM Gy_InOutSub WHERE InOutMainID = ?", {d.header.id});
        QCOMPARE(r.first().isNull(0), !written);
        QCOMPARE(r.first().isNull(1), !written);
        if (written) {
            QCOMPARE(r.first().toDouble(0), 2.5);
            QCOMPARE(r.first().toDouble(1), 10.0);
        }
    }

    // The line checks of the save, in their order, each at its cell; nothing is written.
    void saveRefusals_data()
    {
        QTest::addColumn<bool>("issue");
        QTest::addColumn<QVector<StockLine>>("lines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("column");
        StockLine noBatch = line("M3", 1, QString(), true);
        StockLine noExpiry = line("M4", 1);
        noExpiry.shelfLife = true;
        StockLine expired = noExpiry;
        expired.expiry = billDate.addDays(-1);
        StockLine assi = line("M2", 1);
        assi.hasAssiUnit = true;
        StockLine noNumerator = assi;
        noNumerator.assiUnit = "U1";
        QTest::newRow("duplicate") << false << QVector<StockLine> {line("M1", 1), line("M2", 1), line("M1", 2)}
                                   << "(第 1 行分录)-物料编码重复!"
                                   << "001";
        QTest::newRow("batch") << true << QVector<StockLine> {line("M1", 1), noBatch}
                               << "(第 2 行分录)-物料设置为批次管理,批号不能为空!"
                               << "006";
        QTest::newRow("expiry") << false << QVector<StockLine> {noExpiry}
                                << "(第 1 行分录)-物料设置为保质期管理,失效日期不能为空!"
                                << "010";
        QTest::newRow("expired") << false << QVector<StockLine> {expired} << "(第 1 行分录)-失效日期不能小于单据日期!"
                                 << "010";
        QTest::newRow("receipt unit") << false << QVector<StockLine> {assi} << "(第 1 行分录)-辅助计量单位不能为空!"
                                      << "013";
        QTest::newRow("issue unit") << true << QVector<StockLine> {assi} << "(第 1 行分录)-辅助计量单位不能为空!"
                                    << "014";
        QTest::newRow("issue numerator") << true << QVector<StockLine> {noNumerator}
                                         << "(第 1 行分录)-换算率分子不能为零!"
                                         << "015";
        QTest::newRow("no lines") << true << QVector<StockLine> {} << "单据分录行数不能为零!"
                                  << "";
    }
    void saveRefusals()
    {
        QFETCH(bool, issue);
        QFETCH(QVector<StockLine>, lines);
        QFETCH(QString, message);
        QFETCH(QString, column);
        StockContext ctx = context();
        ctx.options.KF_Quan = 1;
        ctx.options.AssiUnit = 1;
        StockDocument d = document(lines);
        const StockOutcome r = saveStockDocument(*conn_, issue ? otherIssuePolicy() : otherReceiptPolicy(), d, ctx);
        QCOMPARE(r.kind, StockOutcome::Refused);
        QCOMPARE(r.message, message);
        QCOMPARE(r.column, column);
        QCOMPARE(d.header.id, qint64(0));
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), 0);
    }

    // A number no column takes or a text with NUL or too long for its column, in a receipt and
    // an issue: refused at the data layer with the box named, the cell pointed at, nothing stored.
    void hostileValues_data()
    {
        test::hostileRows(account::templateColumnLength("Gy_InOutMain", "Remark"), "数量", "备注");
    }
    void hostileValues()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QFETCH(QString, box);
        for (const StockPolicy* kind : {&otherReceiptPolicy(), &otherIssuePolicy()}) {
            StockDocument d = document({line("M1", 1), line("M2", number)});
            d.header.remark = text;
            const StockOutcome r = saveStockDocument(*conn_, *kind, d, context());
            // A line's number that fits no column is the line's overflow, a text the box's.
            const bool inLine = box == "“数量”";
            QCOMPARE(r.kind, StockOutcome::Refused);
            if (inLine)
                QCOMPARE(r.message, QStringLiteral("单据中第  2 行分录录入数据超出允许范围!"));
            else
                QVERIFY2(r.message.startsWith(box), qPrintable(r.message));
            QCOMPARE(r.line, inLine ? 2 : 0);
            QCOMPARE(r.column, QString());
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), 0);
        }
    }

    // A modified document keeps its id and number and has its lines replaced; an emptied
    // business number stays on the receipt and goes on the issue.
    void modifiedDocumentRewritten()
    {
        for (const StockPolicy* kind : {&otherReceiptPolicy(), &otherIssuePolicy()}) {
            StockDocument d = document({line("M1", 1), line("M2", 2), line("M5", 3)});
            d.header.operBillNum = "OB1";
            QVERIFY(saveStockDocument(*conn_, *kind, d, context()).ok());
            const qint64 id = d.header.id;
            const QString number = d.header.billNum;
            // The document as its window goes on showing it, changed there.
            StockDocument shown = d;
            shown.lines.removeAt(1);
            shown.header.operBillNum.clear();
            shown.header.dept.clear();
            QVERIFY(saveStockDocument(*conn_, *kind, shown, context()).ok());
            QCOMPARE(shown.header.id, id);
            QCOMPARE(shown.header.billNum, number);
            const RecordSet lines = conn_->query(
                QStringLiteral("SELECT InOutSubID, MNumber, %1 AS Quantity FROM Gy_InOutSub WHERE InOutMainID = ? "
                               "ORDER BY InOutSubID")
                    .arg(QLatin1String(kind->family == StockFamily::Receipt ? "FactReceiptQuan" : "FactIssueQuan")),
                {id});
            QCOMPARE(lines.count(), 2);
            QCOMPARE(lines.row(1).toInt("InOutSubID"), 2);
            QCOMPARE(lines.row(1).string("MNumber").trimmed(), QStringLiteral("M5"));
            QCOMPARE(lines.row(1).toDouble("Quantity"), 3.0);
            QCOMPARE(value("SELECT COALESCE(OperbillNum, '') FROM Gy_InOutMain WHERE InOutMainID = ?", {id})
                         .toString()
                         .trimmed(),
                     kind == &otherReceiptPolicy() ? QStringLiteral("OB1") : QString());
            QVERIFY(value("SELECT DeptCode FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).isNull());
            // A window that showed the document before that change may not write over it.
            StockDocument old = shown;
            old.header.storedVersion = QByteArray("before");
            const StockOutcome r = saveStockDocument(*conn_, *kind, old, context());
            QVERIFY(r.showsStored());
        }
    }

    // An other issue against received stock: audited, it takes the stock out and charges the
    // batch's receipt line; unaudited, it gives both back.
    void otherIssueAgainstStock()
    {
        const qint64 receipt = received({line("M1", 10), line("M3", 6, "B3", true)});
        QVERIFY(receipt != 0);
        const qint64 id = savedIssue({line("M1", 4), line("M3", 5, "B3", true)});
        QVERIFY(id != 0);
        QCOMPARE(value("SELECT InOutFlag FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), 0);
        QCOMPARE(
            value("SELECT FactIssueQuan FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 2", {id}).toDouble(),
            5.0);
        const StockOutcome audited = auditStockDocument(*conn_, otherIssuePolicy(), id, context());
        QVERIFY2(audited.ok(), qPrintable(audited.message));
        QCOMPARE(stock("M1"), 6.0);
        QCOMPARE(stock("M3", "B3"), 1.0);
        QCOMPARE(issuedOn(receipt, 2), 5.0);
        // Audited already: a second audit changes nothing.
        QCOMPARE(auditStockDocument(*conn_, otherIssuePolicy(), id, context()).why, StockRefusalReason::AlreadyAudited);
        QCOMPARE(stock("M1"), 6.0);
        // The receipt's goods have left: its unaudit would take stock below zero.
        const StockOutcome gone = unauditStockDocument(*conn_, otherReceiptPolicy(), receipt, context());
        QCOMPARE(gone.kind, StockOutcome::Refused);
        QVERIFY2(gone.message.contains("弃审后现存量将小于零"), qPrintable(gone.message));
        QVERIFY(unauditStockDocument(*conn_, otherIssuePolicy(), id, context()).ok());
        QCOMPARE(stock("M1"), 10.0);
        QCOMPARE(stock("M3", "B3"), 6.0);
        QCOMPARE(issuedOn(receipt, 2), 0.0);
        QCOMPARE(unauditStockDocument(*conn_, otherIssuePolicy(), id, context()).why, StockRefusalReason::NotAudited);
    }

    // The stock cover of the audit on stored stock: beyond it a blue issue is refused and
    // nothing is posted, unless KF_Allow lets a material not kept by batch go below zero.
    void stockCoverOfTheAudit_data()
    {
        QTest::addColumn<int>("allow");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("batch");
        QTest::addColumn<bool>("posts");
        QTest::addColumn<int>("refusedLine");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << 0 << "M1"
                                 << "" << false << 1 << "您要出库的数量大于现存量,现存量为:0";
        QTest::newRow("allowed below zero") << 1 << "M1"
                                            << "" << true << 0 << "";
        QTest::newRow("batch never below zero") << 1 << "M3"
                                                << "B3" << false << 2 << "您要出库的数量大于现存量,现存量为:2";
    }
    void stockCoverOfTheAudit()
    {
        QFETCH(int, allow);
        QFETCH(QString, material);
        QFETCH(QString, batch);
        QFETCH(bool, posts);
        QFETCH(int, refusedLine);
        QFETCH(QString, message);
        QVERIFY(received({line(material, 2, batch, !batch.isEmpty())}) != 0);
        const qint64 id = savedIssue({line("M2", 0.5), line(material, 3, batch, !batch.isEmpty())});
        const StockOutcome r = auditStockDocument(*conn_, otherIssuePolicy(), id, context(allow));
        QCOMPARE(r.ok(), posts);
        QCOMPARE(stock(material, batch), posts ? -1.0 : 2.0);
        if (!posts) {
            QCOMPARE(r.message, message);
            QCOMPARE(r.line, refusedLine);
            QCOMPARE(r.column, QStringLiteral("007"));
            QCOMPARE(value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(), QString());
        }
    }

    // The stock the audit finds for a line is its position's: the line's grade where the
    // material keeps grades, its area when it names one, the header's project; codes compare
    // without regard to letter case. The refusal says what the position holds, summed over
    // its rows, at its line.
    void stockCoverOfAPosition_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("stock");
        QTest::newRow("graded, no area: its grade in every area") << "M7"
                                                                  << ""
                                                                  << "G1"
                                                                  << ""
                                                                  << "5";
        QTest::newRow("graded, its area") << "M7"
                                          << "A2"
                                          << "G1"
                                          << ""
                                          << "1";
        QTest::newRow("graded, another grade") << "M7"
                                               << "A1"
                                               << "G3"
                                               << ""
                                               << "0";
        QTest::newRow("ungraded: every grade") << "M2"
                                               << ""
                                               << "G1"
                                               << ""
                                               << "9";
        QTest::newRow("ungraded, its area") << "M2"
                                            << "A1"
                                            << ""
                                            << ""
                                            << "8";
        QTest::newRow("the header's project") << "M7"
                                              << ""
                                              << "G1"
                                              << "P1"
                                              << "50";
        QTest::newRow("other letters") << "m7"
                                       << "a2"
                                       << "g1"
                                       << ""
                                       << "1";
    }
    void stockCoverOfAPosition()
    {
        QFETCH(QString, material);
        QFETCH(QString, area);
        QFETCH(QString, grade);
        QFETCH(QString, project);
        QFETCH(QString, stock);
        for (const QString& m : {QStringLiteral("M1"), QStringLiteral("M7"), QStringLiteral("M2")}) {
            const QVariantList rows[] = {
                {"A1", "G1", "", 4}, {"A2", "G1", "", 1}, {"A1", "G2", "", 4}, {"A1", "G1", "P1", 50}};
            for (const QVariantList& r : rows)
                conn_->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
                            "AssiUnitCode, EndQuan) VALUES (?, 'W1', ?, '', ?, ?, '', ?)",
                            {m, r.at(0), r.at(2), r.at(1), r.at(3)});
        }
        StockLine l = line(material, 100);
        l.area = l.areaName = area;
        l.grade = l.gradeName = grade;
        StockDocument d = document({line("M1", 0.5), l});
        d.header.project = project;
        const StockOutcome saved = saveStockDocument(*conn_, otherIssuePolicy(), d, context());
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        const StockOutcome r = auditStockDocument(*conn_, otherIssuePolicy(), d.header.id, context());
        QCOMPARE(r.message, QStringLiteral("您要出库的数量大于现存量,现存量为:") + stock);
        QCOMPARE(r.line, 2);
    }

    // A receipt is checked where it takes goods out (a red one, or a line of negative quantity),
    // at that line; one bringing goods in posts whatever stock holds.
    void stockCoverOfAReceipt_data()
    {
        QTest::addColumn<bool>("red");
        QTest::addColumn<double>("second");   // the second line's quantity as the grid shows it
        QTest::addColumn<int>("refusedLine");
        QTest::newRow("bringing in") << false << 3.0 << 0;
        QTest::newRow("a line taking out") << false << -3.0 << 2;
        QTest::newRow("red") << true << 3.0 << 2;
    }
    void stockCoverOfAReceipt()
    {
        QFETCH(bool, red);
        QFETCH(double, second);
        QFETCH(int, refusedLine);
        QVERIFY(received({line("M1", 2), line("M2", 1)}) != 0);
        StockDocument d = document({line("M2", 0.5), line("M1", second)}, red);
        d.header.operType = QStringLiteral("其它入库");
        QVERIFY(saveStockDocument(*conn_, otherReceiptPolicy(), d, context()).ok());
        const StockOutcome r = auditStockDocument(*conn_, otherReceiptPolicy(), d.header.id, context());
        QCOMPARE(r.ok(), refusedLine == 0);
        QCOMPARE(stock("M1"), refusedLine == 0 ? 5.0 : 2.0);
        if (refusedLine != 0) {
            QCOMPARE(r.message, QStringLiteral("您要出库的数量大于现存量,现存量为:2"));
            QCOMPARE(r.line, refusedLine);
        }
    }

    // A value too long on a line beyond the first statement's lines names that line, and the
    // save writes nothing; the same lines fitting are all written.
    void lineTooLongInALongDocument_data()
    {
        QTest::addColumn<int>("tooLong");   // the line (from 1) with a batch too long; 0 none
        QTest::newRow("none") << 0;
        QTest::newRow("first line") << 1;
        QTest::newRow("in the second statement") << 57;
        QTest::newRow("last line") << 120;
    }
    void lineTooLongInALongDocument()
    {
        QFETCH(int, tooLong);
        QVector<StockLine> lines;
        for (int i = 1; i <= 120; ++i)
            lines << line(QStringLiteral("M%1").arg(1 + i % 6), 1, i == tooLong ? QString(40, u'x') : QString());
        StockDocument d = document(lines);
        d.header.operType = QStringLiteral("其它入库");
        StockPolicy kind = otherReceiptPolicy();
        kind.takes.oneLinePerMaterial = false;
        const StockOutcome r = saveStockDocument(*conn_, kind, d, context());
        QCOMPARE(r.ok(), tooLong == 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub").toInt(), tooLong == 0 ? 120 : 0);
        if (tooLong != 0) {
            QCOMPARE(r.message, QStringLiteral("单据中第  %1 行分录录入数据超出允许范围!").arg(tooLong));
            QCOMPARE(r.line, tooLong);
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), 0);
        }
    }

    // With KF_Check off the audit and the unaudit only set and clear the mark.
    void withoutPosting()
    {
        StockContext ctx = context();
        ctx.options.KF_Check = 0;
        const qint64 id = savedIssue({line("M1", 3, "B1")});
        QVERIFY(auditStockDocument(*conn_, otherIssuePolicy(), id, ctx).ok());
        QCOMPARE(value("SELECT COUNT(*) FROM Kf_NowQuan").toInt(), 0);
        QVERIFY(unauditStockDocument(*conn_, otherIssuePolicy(), id, ctx).ok());
        QCOMPARE(value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(), QString());
    }

    // The unaudit's guards in their order (the settlement only on the receipt), and the change
    // guards of modify and delete; a refused unaudit changes nothing.
    void guards_data()
    {
        QTest::addColumn<bool>("issue");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("unaudit");
        QTest::addColumn<QString>("change");
        QTest::newRow("settled") << false << "INSERT INTO KF_BalanceRelation (BalanceMainID, InOutMainID) VALUES (1, ?)"
                                 << "该单据已结算,不能修改或删除!"
                                 << "该单据已审核确认,不能修改或删除!";
        QTest::newRow("settled issue") << true
                                       << "INSERT INTO KF_BalanceRelation (BalanceMainID, InOutMainID) VALUES (1, ?)"
                                       << ""
                                       << "该单据已审核确认,不能修改或删除!";
        QTest::newRow("closed and costed")
            << true << "UPDATE Gy_InOutMain SET CheckFlag = 1, ChhsChecker = 'x' WHERE InOutMainID = ?"
            << "该单据已结帐,不能弃审!"
            << "该单据已审核确认,不能修改或删除!";
        QTest::newRow("costed") << false << "UPDATE Gy_InOutMain SET ChhsChecker = 'x' WHERE InOutMainID = ?"
                                << "该单据在物料核算系统已经审核,不能修改或删除!"
                                << "该单据已审核确认,不能修改或删除!";
        QTest::newRow("posted") << true << "UPDATE Gy_InOutMain SET ChalkitupMan = 'x' WHERE InOutMainID = ?"
                                << "该单据在物料核算系统已经记帐,不能修改或删除!"
                                << "该单据已审核确认,不能修改或删除!";
    }
    void guards()
    {
        QFETCH(bool, issue);
        QFETCH(QString, mark);
        QFETCH(QString, unaudit);
        QFETCH(QString, change);
        const StockPolicy& kind = issue ? otherIssuePolicy() : otherReceiptPolicy();
        QVERIFY(received({line("M1", 5)}) != 0);
        StockDocument d = document({line("M1", 1)});
        QVERIFY(saveStockDocument(*conn_, kind, d, context()).ok());
        QVERIFY(auditStockDocument(*conn_, kind, d.header.id, context()).ok());
        conn_->exec(mark, {d.header.id});
        const double held = stock("M1");
        QCOMPARE(stockChangeRefusal(*conn_, kind, d.header.id), change);
        const StockOutcome r = unauditStockDocument(*conn_, kind, d.header.id, context());
        QCOMPARE(r.ok(), unaudit.isEmpty());
        if (!unaudit.isEmpty()) {
            QCOMPARE(r.message, unaudit);
            QCOMPARE(stock("M1"), held);
        }
        // Unaudited, it may go; still audited, it stays.
        QCOMPARE(deleteStockDocument(*conn_, kind, d.header.id).ok(), unaudit.isEmpty());
    }

    // Documents another function made, by their kind: not changed or deleted here; a kind only
    // the system makes refuses by its name; a missing document passes every guard.
    void generatedDocuments()
    {
        const qint64 id = savedIssue({line("M1", 1)});
        conn_->exec("UPDATE Gy_InOutMain SET OperType = '盘亏出库' WHERE InOutMainID = ?", {id});
        QCOMPARE(stockChangeRefusal(*conn_, otherIssuePolicy(), id),
                 QStringLiteral("该单据由其它业务生成,不能修改或删除!"));
        QCOMPARE(deleteStockDocument(*conn_, otherIssuePolicy(), id).message,
                 QStringLiteral("该单据由其它业务生成,不能修改或删除!"));
        QCOMPARE(systemOperationRefusal(*conn_, "调拨出库"), QStringLiteral("该单据由系统生成,不允许修改或删除!"));
        QCOMPARE(systemOperationRefusal(*conn_, "其它出库"), QString());
        QCOMPARE(systemOperationRefusal(*conn_, "unknown"), QString());
        QCOMPARE(stockChangeRefusal(*conn_, otherIssuePolicy(), 987654), QString());
        conn_->exec("UPDATE Gy_InOutMain SET OperType = '其它出库' WHERE InOutMainID = ?", {id});
        QVERIFY(deleteStockDocument(*conn_, otherIssuePolicy(), id).ok());
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toInt(), 0);
        QCOMPARE(deleteStockDocument(*conn_, otherIssuePolicy(), id).kind, StockOutcome::Missing);
        // A document of another kind is not this kind's to delete.
        const qint64 receipt = received({line("M1", 1)});
        QCOMPARE(deleteStockDocument(*conn_, otherIssuePolicy(), receipt).kind, StockOutcome::Missing);
    }

    // Two workstations audit two other issues of the last stock of one position at the same
    // moment (negative stock not allowed): one posts, the other is refused, and stock never goes
    // below zero.
    void twoIssuesOfTheLastStock()
    {
        for (int round = 0; round < 4; ++round) {
            init();
            QVERIFY(received({line("M1", 5)}) != 0);
            const qint64 a = savedIssue({line("M1", 5)}), b = savedIssue({line("M1", 3)});
            QList<QByteArray> outputs;
            QVERIFY(test::runWorkers({{"--audit", db_, QString::number(a)}, {"--audit", db_, QString::number(b)}},
                                     120000, outputs));
            QList<int> outcomes;
            for (const QByteArray& o : outputs)
                outcomes << o.trimmed().toInt();
            std::sort(outcomes.begin(), outcomes.end());
            QCOMPARE(outcomes, (QList<int> {int(StockOutcome::Done), int(StockOutcome::Refused)}));
            QVERIFY(stock("M1") >= 0);
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1206' AND KFChecker <> ''").toInt(), 1);
        }
    }

    // Eight workstations audit red other receipts of the last stock of one position at once:
    // stock never goes below zero unless KF_Allow lets it, and every audit that went through
    // took its quantity. One killed inside its audit first took nothing.
    void redReceiptsOfTheLastStock_data()
    {
        QTest::addColumn<int>("allow");
        QTest::addColumn<int>("audited");
        QTest::newRow("not below zero") << 0 << 2;
        QTest::newRow("allowed below zero") << 1 << 8;
    }
    void redReceiptsOfTheLastStock()
    {
        QFETCH(int, allow);
        QFETCH(int, audited);
        QVERIFY(received({line("M1", 5)}) != 0);
        const auto redReceipt = [&] {
            StockDocument d = document({line("M1", 2)}, true);
            d.header.operType = QStringLiteral("其它入库");
            return saveStockDocument(*conn_, otherReceiptPolicy(), d, context()).ok() ? d.header.id : 0;
        };
        const qint64 killed = redReceipt();
        QVERIFY(test::killWhenHolding({"--red-hold", db_, QString::number(killed)}));
        QCOMPARE(stock("M1"), 5.0);
        QList<QStringList> workers;
        for (int i = 0; i < 8; ++i)
            workers << QStringList {"--red", db_, QString::number(redReceipt()), QString::number(allow)};
        QList<QByteArray> outputs;
        QVERIFY(test::runWorkers(workers, 120000, outputs));
        int done = 0;
        for (const QByteArray& o : outputs)
            done += o.trimmed().toInt() == int(StockOutcome::Done);
        QCOMPARE(done, audited);
        QCOMPARE(stock("M1"), 5.0 - 2 * done);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE RedBlueFlag = 1 AND KFChecker <> ''").toInt(), done);
    }

    // Two workstations audit one other issue at once: it is posted once, its batch charged once.
    void oneIssueAuditedTwice()
    {
        const qint64 receipt = received({line("M3", 10, "B3", true)});
        const qint64 id = savedIssue({line("M3", 4, "B3", true)});
        QList<QByteArray> outputs;
        QVERIFY(test::runWorkers({{"--audit", db_, QString::number(id)}, {"--audit", db_, QString::number(id)}}, 120000,
                                 outputs));
        QList<int> outcomes {outputs.at(0).trimmed().toInt(), outputs.at(1).trimmed().toInt()};
        std::sort(outcomes.begin(), outcomes.end());
        QCOMPARE(outcomes, (QList<int> {int(StockOutcome::Done), int(StockOutcome::Already)}));
        QCOMPARE(stock("M3", "B3"), 6.0);
        QCOMPARE(issuedOn(receipt, 1), 4.0);
    }

    // Two workstations audit two issues of one batch at once: both post, and the batch's source
    // line is charged with both, neither charge written over the other.
    void twoIssuesOfOneBatchAtOnce()
    {
        for (int round = 0; round < 3; ++round) {
            init();
            const qint64 receipt = received({line("M3", 10, "B3", true)});
            const qint64 a = savedIssue({line("M3", 4, "B3", true)}), b = savedIssue({line("M3", 3, "B3", true)});
            QList<QByteArray> outputs;
            QVERIFY(test::runWorkers({{"--audit", db_, QString::number(a)}, {"--audit", db_, QString::number(b)}},
                                     120000, outputs));
            for (const QByteArray& o : outputs)
                QCOMPARE(o.trimmed().toInt(), int(StockOutcome::Done));
            QCOMPARE(stock("M3", "B3"), 3.0);
            QCOMPARE(issuedOn(receipt, 1), 7.0);
        }
    }

    // A workstation killed while its issue's audit is open leaves the issue unaudited, stock and
    // batch counters as they were; the issue can then be audited.
    void killedInTheMiddleOfAnAudit()
    {
        const qint64 receipt = received({line("M3", 10, "B3", true)});
        const qint64 id = savedIssue({line("M3", 4, "B3", true)});
        QVERIFY(test::killWhenHolding({"--hold", db_, QString::number(id)}));
        QCOMPARE(value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(), QString());
        QCOMPARE(stock("M3", "B3"), 10.0);
        QCOMPARE(issuedOn(receipt, 1), 0.0);
        QVERIFY(auditStockDocument(*conn_, otherIssuePolicy(), id, context()).ok());
        QCOMPARE(stock("M3", "B3"), 6.0);
        QCOMPARE(issuedOn(receipt, 1), 4.0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--audit", auditor))
        return *code;
    if (const auto code = test::runAsWorker(app, "--hold", holder))
        return *code;
    if (const auto code = test::runAsWorker(app, "--red", redAuditor))
        return *code;
    if (const auto code = test::runAsWorker(app, "--red-hold", redHolder))
        return *code;
    TstStockStore tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_stock_store.moc"
