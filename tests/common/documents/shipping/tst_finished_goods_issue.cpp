// The finished-goods issue on a fresh account set: filled from an audited delivery note (the
// cells of a line as a table of cases), saved, audited (stock out, the note's issued quantity
// up in its sales unit), unaudited (both back); the refusals of save and audit; two processes
// issuing the same remaining quantity of one note, and one killed in the middle of an audit;
// the note's unaudit raced against issues saved from it; a red issue from a sales return note.
// The finished-product receipt made from an audited issue (stock back in, the issue's received
// quantity up, capped by what it issued; two processes receiving one issue line) and a
// receipt's lines from a delivery note.
#include "common/documents/delivery/delivery_note.h"
#include "common/documents/delivery/sales_return.h"
#include "common/documents/shipping/finished_goods_issue.h"
#include "common/documents/values/failure_texts.h"
#include "common/documents/stock/product_receipt.h"
#include "common/documents/stock/other_stock.h"
#include "platform/db/connection.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/store_workers.h"
#include "tests/support/finished_goods_rows.h"
#include "tests/support/installation.h"
#include "tests/support/sales_return_rows.h"
#include "tests/support/worker_main.h"

#include <QDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace qorv;
using test::openSuite;

namespace {

const QDate billDate(2026, 3, 5);

StockContext context(int check = 1)
{
    StockContext ctx;
    ctx.options.KF_Check = check;
    ctx.options.KF_Batch = 1;
    ctx.operatorName = QStringLiteral("主管.张三");
    ctx.accYear = 2026;
    ctx.accPeriod = 3;
    return ctx;
}

using IssueLines = QVector<QPair<QString, double>>;

// The issue of `quantity` of each material of `lines` against note `note` (0: none).
FinishedGoodsIssue issueOf(qint64 note, const QString& number, const IssueLines& lines, bool red = false)
{
    FinishedGoodsIssue issue;
    issue.noteId = note;
    issue.noteNumber = number;
    issue.customer = QStringLiteral("C1");
    issue.doc.header.warehouse = QStringLiteral("W1");
    issue.doc.header.date = billDate;
    issue.doc.header.red = red;
    for (const auto& l : lines) {
        FinishedGoodsLine f;
        f.stock.material = l.first;
        f.stock.quantity = l.second;
        f.due = l.second;
        f.stock.batchManaged = l.first == QLatin1String("P1");
        f.stock.batch = f.stock.batchManaged ? QStringLiteral("WO1") : QString();
        f.stock.price = 3;
        f.stock.amount = 3 * l.second;
        issue.lines << f;
    }
    return issue;
}

// "--audit": audits the issue once; "--hold": stops inside the audit's transaction, after the
// posting and the note's quantities, until it is killed.
int auditor(const QStringList& args) { return test::auditOnce(finishedGoodsIssuePolicy(), context(), args); }
int holder(const QStringList& args) { return test::auditAndHold(finishedGoodsIssuePolicy(), context(), args); }
int receiptAuditor(const QStringList& args) { return test::auditOnce(productReceiptPolicy(), context(), args); }

// Waits for the file `go` the test writes once every workstation has started.
void waitFor(const QString& go) { test::waitForGo(go); }

// "--save-issue <db> <note> <number> <go>": saves an issue of one P2 against the note once the
// go file is there; prints the save's status.
int issueSaver(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    FinishedGoodsIssue issue = issueOf(args.at(1).toLongLong(), args.at(2), {{"P2", 1}});
    waitFor(args.at(3));
    std::printf("%d\n", int(test::saveAsTheIssueWindow(c, issue, context()).kind));
    return 0;
}

// "--unaudit-note <db> <note> <go>": unaudits the delivery note once the go file is there;
// prints the outcome's kind.
int noteUnauditor(const QStringList& args)
{
    Connection c = openSuite(args.at(0));
    waitFor(args.at(2));
    std::printf("%d\n", int(UnauditDeliveryNote(c, args.at(1).toLongLong(), 2).kind));
    return 0;
}

}   // namespace

class TstFinishedGoodsIssue : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::Installation> inst_;
    QString db_;
    std::unique_ptr<Connection> conn_;
    qint64 note_ = 0;
    QString noteNumber_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params); }
    double stock(const QString& material)
    {
        return value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = 'W1'", {material})
            .toDouble();
    }
    double issuedOnNote(const QString& material)
    {
        return value("SELECT COALESCE(SUM(emergequantity), 0) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? "
                     "AND wareCode = ?",
                     {note_, material})
            .toDouble();
    }
    QString auditor(qint64 id)
    {
        return value("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString().trimmed();
    }
    // A saved delivery note of `lines` (material, sales quantity, work order), audited unless not.
    qint64 deliveryNote(const QVector<DeliveryLine>& lines, bool audited = true)
    {
        DeliveryNote n;
        n.ConsignDate = billDate;
        n.cuscode = QStringLiteral("C1");
        n.storagecode = QStringLiteral("W1");
        n.lines = lines;
        DeliveryLogin login {QStringLiteral("主管.张三"), billDate, 4, 2};
        if (SaveDeliveryNote(*conn_, n, login).kind != OwnSaveResult::Done)
            return 0;
        if (audited && !AuditDeliveryNote(*conn_, n.id, login.operatorLabel, 2).ok())
            return 0;
        noteNumber_ = n.number;
        return n.id;
    }
    double receivedOfIssue(qint64 issue)
    {
        return value("SELECT COALESCE(SUM(ProductInQuan), 0) FROM Gy_InOutSub WHERE InOutMainID = ?", {issue})
            .toDouble();
    }
    // A saved finished-product receipt made from issue `issue`; 0 when refused.
    qint64 receiptOf(qint64 issue)
    {
        StockDocument d = receiptFromIssue(*conn_, issue, context().options);
        const StockOutcome r = saveStockDocument(*conn_, productReceiptPolicy(), d, context());
        if (!r.ok())
            qWarning("%s", qPrintable(r.message));
        return r.ok() ? d.header.id : 0;
    }
    // The note's open lines with the work order the clerk types on a batch-kept product's line
    // (the fill names none).
    FinishedGoodsIssue issueOfTheNote()
    {
        FinishedGoodsIssue issue = issueFromDeliveryNote(*conn_, note_, 2);
        for (FinishedGoodsLine& l : issue.lines)
            if (l.stock.batchManaged)
                l.stock.batch = QStringLiteral("WO1");
        return issue;
    }
    // An audited issue of the note's open lines.
    qint64 auditedIssue()
    {
        FinishedGoodsIssue issue = issueOfTheNote();
        issue.doc.header.date = billDate;
        issue.doc.header.remark = QStringLiteral("首批");
        const qint64 id = saved(issue);
        return id != 0 && auditStockDocument(*conn_, finishedGoodsIssuePolicy(), id, context()).ok() ? id : 0;
    }
    qint64 saved(FinishedGoodsIssue issue)
    {
        const StockOutcome r = test::saveAsTheIssueWindow(*conn_, issue, context());
        return r.ok() ? issue.doc.header.id : 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::openStockAccountSet(QStringLiteral("DBFGISSUE"), inst_, db_, conn_);
        test::addWarehouse(*conn_, "W1");
        test::addMaterial(*conn_, "P1");
        test::addMaterial(*conn_, "P2");
        test::addMaterial(*conn_, "P3", 1);
        conn_->exec("UPDATE Gy_Material SET saleinvcon1 = 1, saleinvcon2 = 1, issale = 1");
        conn_->exec("UPDATE Gy_Material SET ispcgl = 1 WHERE MNumber = 'P1'");
        // P2 is sold by the pair: two stock units make one sales unit.
        conn_->exec("UPDATE Gy_Material SET saleinvcon1 = 2 WHERE MNumber = 'P2'");
        conn_->exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C1', '华光印业')");
        test::addPeriods(*conn_, 2026);
    }
    void cleanupTestCase()
    {
        conn_.reset();
        inst_.reset();
    }
    // Stock of 20 P1 (work order WO1), 20 P2 and 20 P3 in W1, and an audited note asking for 10
    // P1 and 5 pairs of P2.
    void init()
    {
        for (const char* t : {"KF_BalanceRelation", "kf_batch", "Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutSub",
                              "Gy_InOutMain", "Xs_ConsignBillSub", "Xs_ConsignBillMain"})
            conn_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        StockDocument in;
        in.header.warehouse = QStringLiteral("W1");
        in.header.date = billDate;
        in.header.operType = QStringLiteral("其它入库");
        for (const char* m : {"P1", "P2", "P3"}) {
            StockLine l;
            l.material = QString::fromLatin1(m);
            l.quantity = 20;
            l.batchManaged = l.material == QLatin1String("P1");
            l.batch = l.batchManaged ? QStringLiteral("WO1") : QString();
            l.grade = l.gradeName = l.material == QLatin1String("P3") ? QStringLiteral("A") : QString();
            in.lines << l;
        }
        QVERIFY(saveStockDocument(*conn_, otherReceiptPolicy(), in, context()).ok());
        QVERIFY(auditStockDocument(*conn_, otherReceiptPolicy(), in.header.id, context()).ok());
        note_ = deliveryNote({{"P1", 10, "WO1", 5, 50, {}}, {"P2", 5, QString(), 8, 40, {}}});
        QVERIFY(note_ != 0);
    }

    // A new issue from the note: warehouse, customer, one line a note line with its open
    // quantity in the stock unit and no work order, even of a batch-kept product; a note fully
    // issued fills no line.
    void filledFromTheNote()
    {
        const FinishedGoodsIssue issue = issueFromDeliveryNote(*conn_, note_, 2);
        QCOMPARE(issue.noteId, note_);
        QCOMPARE(issue.noteNumber, noteNumber_);
        QCOMPARE(issue.doc.header.warehouse, QStringLiteral("W1"));
        QCOMPARE(issue.customer, QStringLiteral("C1"));
        QCOMPARE(issue.lines.size(), 2);
        QCOMPARE(issue.lines.at(0).stock.material, QStringLiteral("P1"));
        QVERIFY(issue.lines.at(0).stock.batchManaged);
        QCOMPARE(issue.lines.at(0).stock.batch, QString());   // the clerk types the work order
        QCOMPARE(issue.lines.at(0).due, 10.0);
        QCOMPARE(issue.lines.at(1).stock.quantity, 10.0);   // five pairs
        conn_->exec("UPDATE Xs_ConsignBillSub SET emergequantity = 4 WHERE wareCode = 'P1'");
        conn_->exec("UPDATE Xs_ConsignBillSub SET emergequantity = 5 WHERE wareCode = 'P2'");
        const FinishedGoodsIssue rest = issueFromDeliveryNote(*conn_, note_, 2);
        QCOMPARE(rest.lines.size(), 1);
        QCOMPARE(rest.lines.at(0).stock.quantity, 6.0);
        QCOMPARE(issueFromDeliveryNote(*conn_, 987654, 2).lines.size(), 0);
        QCOMPARE(findIssuableDeliveryNote(*conn_, noteNumber_), note_);
        QCOMPARE(findIssuableDeliveryNote(*conn_, "NOPE"), qint64(0));
    }

    // Saved: header with its note, lines with work order and due quantity, no stock or note
    // change. Audited: stock out, the note's issued quantity up in sales units, the note can no
    // longer be unaudited. Unaudited: both back.
    // The store's document of an issue, as its window saves it: each own header column Null
    // while its text is blank, the note's id only beside its number; of each line the work order
    // (Null without one), the due quantity signed as the issue, the net weight and the chroma.
    void documentOfTheIssue_data()
    {
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");   // customer, bus number and old bill number
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QVariant>("noteId");
        QTest::addColumn<QVariant>("shown");   // what the texts store
        QTest::addColumn<QVariant>("workOrder");
        QTest::addColumn<double>("due");
        const QVariant none;
        QTest::newRow("blue from a note") << false << "FH01"
                                          << " C1 "
                                          << "WO1" << QVariant(QStringLiteral("7")) << QVariant(QStringLiteral("C1"))
                                          << QVariant(QStringLiteral("WO1")) << 4.0;
        QTest::newRow("red, blanks") << true << "FH01"
                                     << "  "
                                     << " " << QVariant(QStringLiteral("7")) << none << none << -4.0;
        QTest::newRow("an id without its number")
            << false << " "
            << "C1"
            << "WO1" << none << QVariant(QStringLiteral("C1")) << QVariant(QStringLiteral("WO1")) << 4.0;
    }
    void documentOfTheIssue()
    {
        QFETCH(bool, red);
        QFETCH(QString, number);
        QFETCH(QString, text);
        QFETCH(QString, batch);
        QFETCH(QVariant, noteId);
        QFETCH(QVariant, shown);
        QFETCH(QVariant, workOrder);
        QFETCH(double, due);
        FinishedGoodsIssue issue;
        issue.doc.header.red = red;
        issue.noteNumber = number;
        issue.noteId = 7;
        issue.customer = issue.transferWay = issue.carrier = issue.busNum = issue.oldBillNum = text;
        FinishedGoodsLine l;
        l.stock.material = QStringLiteral("P1");
        l.stock.batch = batch;
        l.due = 4;
        l.netWeight = 2.5;
        l.chroma = 3;
        issue.lines = {l, l};
        const StockDocument d = finishedGoodsDocument(issue);
        QCOMPARE(d.header.red, red);
        QCOMPARE(extraValue(d.header, QStringLiteral("ConsignbillNum")),
                 number.trimmed().isEmpty() ? QVariant() : QVariant(number));
        QCOMPARE(extraValue(d.header, QStringLiteral("Consignbillid")), noteId);
        for (const char* column : {"CusCode", "TransferWayCode", "TranCompanyCode", "BusNum", "OldBillNum"})
            QCOMPARE(extraValue(d.header, QString::fromLatin1(column)), shown);
        QCOMPARE(d.lines.size(), 2);
        for (const StockLine& s : d.lines) {
            QCOMPARE(s.material, QStringLiteral("P1"));
            QCOMPARE(s.extra, QVariantList({workOrder, due, 2.5, 3.0}));
        }
    }

    void savedAuditedUnaudited()
    {
        FinishedGoodsIssue issue = issueOfTheNote();
        issue.doc.header.date = billDate;
        const StockOutcome r = test::saveAsTheIssueWindow(*conn_, issue, context());
        QVERIFY2(r.ok(), qPrintable(r.message));
        const qint64 id = issue.doc.header.id;
        QVERIFY(issue.doc.header.billNum.startsWith("XC"));
        QCOMPARE(value("SELECT BillCode FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                 QStringLiteral("1205"));
        QCOMPARE(value("SELECT OperType FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                 QStringLiteral("销售出库"));
        QCOMPARE(value("SELECT Consignbillid FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                 QString::number(note_));
        QCOMPARE(value("SELECT gdh FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 1", {id}).toString(),
                 QStringLiteral("WO1"));
        QCOMPARE(value("SELECT QuanIssue FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 2", {id}).toDouble(),
                 10.0);
        QCOMPARE(stock("P1"), 20.0);
        QCOMPARE(issuedOnNote("P1"), 0.0);
        const StockOutcome a = auditStockDocument(*conn_, finishedGoodsIssuePolicy(), id, context());
        QVERIFY2(a.ok(), qPrintable(a.message));
        QCOMPARE(auditor(id), QStringLiteral("主管.张三"));
        QCOMPARE(stock("P1"), 10.0);
        QCOMPARE(stock("P2"), 10.0);
        QCOMPARE(issuedOnNote("P1"), 10.0);
        QCOMPARE(issuedOnNote("P2"), 5.0);   // ten pieces are five pairs
        QCOMPARE(UnauditDeliveryNote(*conn_, note_, 2).message, deliveryNoteIssuedText);
        QCOMPARE(issueFromDeliveryNote(*conn_, note_, 2).lines.size(), 0);

        const StockOutcome u = unauditStockDocument(*conn_, finishedGoodsIssuePolicy(), id, context());
        QVERIFY2(u.ok(), qPrintable(u.message));
        QCOMPARE(auditor(id), QString());
        QCOMPARE(stock("P1"), 20.0);
        QCOMPARE(issuedOnNote("P1"), 0.0);
        QCOMPARE(issuedOnNote("P2"), 0.0);
        QVERIFY(deleteStockDocument(*conn_, finishedGoodsIssuePolicy(), id).ok());
    }

    // An issue line coding the note's product in other letters or with blanks is stored in the
    // product's own code and issues against the note as a line coded as the note codes it: its
    // audit counts the note's line issued, more than the note's line still asks for is refused,
    // and the unaudit gives it back.
    void issuedWhateverTheSpelling_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("as the note") << "P1";
        QTest::newRow("other letters") << "p1";
        QTest::newRow("blanks") << " P1 ";
    }
    void issuedWhateverTheSpelling()
    {
        QFETCH(QString, code);
        FinishedGoodsIssue issue = issueOf(note_, noteNumber_, {{"P1", 2}});
        issue.lines[0].stock.material = code;
        const qint64 id = saved(issue);
        QVERIFY(id != 0);
        QCOMPARE(value("SELECT MNumber FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toString(), QStringLiteral("P1"));
        const StockOutcome a = auditStockDocument(*conn_, finishedGoodsIssuePolicy(), id, context());
        QVERIFY2(a.ok(), qPrintable(a.message));
        QCOMPARE(stock("P1"), 18.0);
        QCOMPARE(issuedOnNote("P1"), 2.0);
        FinishedGoodsIssue more = issueOf(note_, noteNumber_, {{"P1", 9}});
        more.lines[0].stock.material = code;
        const qint64 over = saved(more);
        QVERIFY(over != 0);
        QVERIFY(!auditStockDocument(*conn_, finishedGoodsIssuePolicy(), over, context()).ok());
        QCOMPARE(issuedOnNote("P1"), 2.0);
        QCOMPARE(stock("P1"), 18.0);
        QVERIFY(unauditStockDocument(*conn_, finishedGoodsIssuePolicy(), id, context()).ok());
        QCOMPARE(issuedOnNote("P1"), 0.0);
        QCOMPARE(stock("P1"), 20.0);
    }

    // A red issue against the note gives back what a blue one took.
    void redIssueGivesBack()
    {
        const qint64 blue = saved(issueOf(note_, noteNumber_, {{"P1", 10}}));
        QVERIFY(auditStockDocument(*conn_, finishedGoodsIssuePolicy(), blue, context()).ok());
        const qint64 red = saved(issueOf(note_, noteNumber_, {{"P1", 4}}, true));
        QVERIFY(red != 0);
        QCOMPARE(value("SELECT FactIssueQuan FROM Gy_InOutSub WHERE InOutMainID = ?", {red}).toDouble(), -4.0);
        QVERIFY(auditStockDocument(*conn_, finishedGoodsIssuePolicy(), red, context()).ok());
        QCOMPARE(issuedOnNote("P1"), 6.0);
        QCOMPARE(stock("P1"), 14.0);
    }

    // Posting off: the audit only marks the issue; the note keeps its quantities.
    void auditWithoutPosting()
    {
        const qint64 id = saved(issueOf(note_, noteNumber_, {{"P1", 10}}));
        QVERIFY(auditStockDocument(*conn_, finishedGoodsIssuePolicy(), id, context(0)).ok());
        QCOMPARE(auditor(id), QStringLiteral("主管.张三"));
        QCOMPARE(issuedOnNote("P1"), 0.0);
        QCOMPARE(stock("P1"), 20.0);
        QVERIFY(unauditStockDocument(*conn_, finishedGoodsIssuePolicy(), id, context(0)).ok());
        QCOMPARE(issuedOnNote("P1"), 0.0);
    }

    // The save's refusals, each at its line and cell; nothing is written.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("workOrder");
        QTest::addColumn<bool>("sourced");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("column");
        QTest::newRow("more than stock against a note")
            << "P2" << 21.0 << "" << true << "(第 1 行分录)-您要出库的数量大于现存量,现存量为:20"
            << "011";
        QTest::newRow("work order missing")
            << "P1" << 1.0 << "-" << false << "(第 1 行分录)-物料设置为批次管理对应工单,工单号不能为空!"
            << "006";
        QTest::newRow("grade missing") << "P3" << 1.0 << "" << false
                                       << "(第 1 行分录)-此物料需要等级管理，质量等级不能为空!"
                                       << "018";
    }
    void saveRefusals()
    {
        QFETCH(QString, material);
        QFETCH(double, quantity);
        QFETCH(QString, workOrder);
        QFETCH(bool, sourced);
        QFETCH(QString, message);
        QFETCH(QString, column);
        FinishedGoodsIssue issue = sourced ? issueOf(note_, noteNumber_, {{material, quantity}})
                                           : issueOf(0, QString(), {{material, quantity}});
        if (workOrder == QLatin1String("-"))
            issue.lines[0].stock.batch.clear();
        const StockOutcome r = test::saveAsTheIssueWindow(*conn_, issue, context());
        QCOMPARE(r.kind, StockOutcome::Refused);
        QCOMPARE(r.message, message);
        QCOMPARE(r.column, column);
        QCOMPARE(r.line, 1);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1205'").toInt(), 0);
        // Without a note the stock is the audit's to check.
        if (sourced) {
            issue.noteId = 0;
            issue.noteNumber.clear();
            QVERIFY(test::saveAsTheIssueWindow(*conn_, issue, context()).ok());
        }
    }

    // The stock-level warnings of the save (KF_Alart), line by line after every other check of
    // the lines, each handed over before the save's transaction opens (none open, nothing
    // stored yet); a line short of stock ends them with its refusal, the warnings of the lines
    // above it given. Stock: 20 of each material; P2 kept between 15 and 30.
    void saveWarnings_data()
    {
        const QString under = QStringLiteral("库存低储,请检查库存量!");
        QTest::addColumn<IssueLines>("lines");
        QTest::addColumn<bool>("red");
        QTest::addColumn<bool>("sourced");
        QTest::addColumn<int>("alart");
        QTest::addColumn<QStringList>("warned");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("below the low limit")
            << IssueLines {{"P1", 1}, {"P2", 10}} << false << true << 1 << QStringList {under} << QString();
        QTest::newRow("at the low limit")
            << IssueLines {{"P2", 5}} << false << true << 1 << QStringList {} << QString();
        QTest::newRow("warnings off") << IssueLines {{"P2", 10}} << false << true << 0 << QStringList {} << QString();
        QTest::newRow("without a note") << IssueLines {{"P2", 10}} << false << false << 1 << QStringList {}
                                        << QString();
        QTest::newRow("red") << IssueLines {{"P2", 10}} << true << true << 1 << QStringList {} << QString();
        QTest::newRow("warned, then a line short of stock")
            << IssueLines {{"P2", 10}, {"P1", 21}} << false << true << 1 << QStringList {under}
            << QStringLiteral("(第 2 行分录)-您要出库的数量大于现存量,现存量为:20");
        QTest::newRow("a line check refuses before any warning")
            << IssueLines {{"P2", 10}, {"P3", 1}} << false << true << 1 << QStringList {}
            << QStringLiteral("(第 2 行分录)-此物料需要等级管理，质量等级不能为空!");
    }
    void saveWarnings()
    {
        QFETCH(IssueLines, lines);
        QFETCH(bool, red);
        QFETCH(bool, sourced);
        QFETCH(int, alart);
        QFETCH(QStringList, warned);
        QFETCH(QString, refusal);
        conn_->exec("UPDATE Gy_Material SET LowStorage = 0, HighStorage = 0");
        conn_->exec("UPDATE Gy_Material SET LowStorage = 15, HighStorage = 30 WHERE MNumber = 'P2'");
        if (red) {   // something to give back first
            const qint64 blue = saved(issueOf(note_, noteNumber_, {{"P2", 10}}));
            QVERIFY(auditStockDocument(*conn_, finishedGoodsIssuePolicy(), blue, context()).ok());
        }
        const int before = value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1205'").toInt();
        FinishedGoodsIssue issue =
            sourced ? issueOf(note_, noteNumber_, lines, red) : issueOf(0, QString(), lines, red);
        StockContext ctx = context();
        ctx.options.KF_Alart = alart;
        QStringList shown;
        ctx.warn = [&](const QString& w) {
            QVERIFY(!conn_->inTransaction());
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1205'").toInt(), before);
            shown << w;
        };
        const StockOutcome r = test::saveAsTheIssueWindow(*conn_, issue, ctx);
        QCOMPARE(shown, warned);
        QCOMPARE(r.warnings, QStringList());   // shown already, not again after the save
        QCOMPARE(r.ok(), refusal.isEmpty());
        if (!refusal.isEmpty())
            QCOMPARE(r.message, refusal);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1205'").toInt(),
                 before + (refusal.isEmpty() ? 1 : 0));
        // Without anyone to show them to, the warnings come back with the save's answer.
        if (refusal.isEmpty()) {
            FinishedGoodsIssue again =
                sourced ? issueOf(note_, noteNumber_, lines, red) : issueOf(0, QString(), lines, red);
            ctx.warn = {};
            QCOMPARE(test::saveAsTheIssueWindow(*conn_, again, ctx).warnings, warned);
        }
        conn_->exec("UPDATE Gy_Material SET LowStorage = 0, HighStorage = 0");
    }

    // The audit's refusals against the note; stock, note and issue stay as they were.
    void auditRefusals_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("noteAudited");
        QTest::addColumn<bool>("saleRate");
        QTest::addColumn<QString>("message");
        QTest::newRow("more than the note still lacks")
            << "P1" << 11.0 << true << true << "(第 1 行分录)-" + noteOverIssuedText;
        QTest::newRow("goods not on the note") << "P3" << 1.0 << true << true << "(第 1 行分录)-" + noteLacksGoodsText;
        QTest::newRow("note closed after the save")
            << "P1" << 1.0 << false << true << deliveryNoteSource().closedMessage;
        // The quantity cannot be put into the note's unit: nothing is written rather than 0.
        QTest::newRow("no sale unit count") << "P1" << 1.0 << true << false << documentAuditFailedText;
    }
    void auditRefusals()
    {
        QFETCH(QString, material);
        QFETCH(double, quantity);
        QFETCH(bool, noteAudited);
        QFETCH(bool, saleRate);
        QFETCH(QString, message);
        FinishedGoodsIssue issue = issueOf(note_, noteNumber_, {{material, quantity}});
        issue.lines[0].stock.grade = issue.lines[0].stock.gradeName = material == QLatin1String("P3") ? "A" : "";
        const qint64 id = saved(issue);
        QVERIFY(id != 0);
        // A note settled at the month's end while the issue waits for its audit.
        if (!noteAudited)
            conn_->exec("UPDATE Xs_ConsignBillMain SET AccountOpt = 'X' WHERE ConsignBillMainID = ?", {note_});
        const QVariant count = value("SELECT SaleInvCon2 FROM Gy_Material WHERE MNumber = ?", {material});
        if (!saleRate)
            conn_->exec("UPDATE Gy_Material SET SaleInvCon2 = NULL WHERE MNumber = ?", {material});
        const auto restore = qScopeGuard([&] {
            conn_->exec("UPDATE Gy_Material SET SaleInvCon2 = ? WHERE MNumber = ?", {count, material});
        });
        const StockOutcome r = auditStockDocument(*conn_, finishedGoodsIssuePolicy(), id, context());
        QCOMPARE(r.kind, StockOutcome::Refused);
        QCOMPARE(r.message, message);
        QCOMPARE(auditor(id), QString());
        QCOMPARE(stock(material), 20.0);
        QCOMPARE(issuedOnNote("P1"), 0.0);
    }

    // No issue is saved against a note that is no longer audited: the save finds it so under
    // the lock the note's unaudit takes (and a changed issue is refused the same way).
    void saveAgainstAnUnauditedNote()
    {
        const qint64 id = saved(issueOf(note_, noteNumber_, {{"P2", 2}}));
        QVERIFY(id != 0);
        QCOMPARE(UnauditDeliveryNote(*conn_, note_, 2).message, deliveryNoteIssuedText);
        QVERIFY(deleteStockDocument(*conn_, finishedGoodsIssuePolicy(), id).ok());
        QVERIFY(UnauditDeliveryNote(*conn_, note_, 2).ok());
        FinishedGoodsIssue issue = issueOf(note_, noteNumber_, {{"P2", 2}});
        const StockOutcome r = test::saveAsTheIssueWindow(*conn_, issue, context());
        QCOMPARE(r.kind, StockOutcome::Refused);
        QCOMPARE(r.message, deliveryNoteSource().closedMessage);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1205'").toInt(), 0);
    }

    // The note's unaudit raced against seven workstations saving issues from it, round after
    // round (forty with the full rounds):
    // either the unaudit is refused (issues were saved first) or no issue is saved on the
    // unaudited note.
    void noteUnauditAgainstIssueSaves()
    {
        const QString go =
            QDir::temp().filePath(QStringLiteral("qorv-fgissue-go-%1").arg(QCoreApplication::applicationPid()));
        for (int round = 0, rounds = test::raceRounds(40); round < rounds; ++round) {
            init();
            QFile::remove(go);
            QList<QStringList> workers {{"--unaudit-note", db_, QString::number(note_), go}};
            for (int i = 0; i < 7; ++i)
                workers << QStringList {"--save-issue", db_, QString::number(note_), noteNumber_, go};
            QStringList outcomes;
            QVERIFY(test::raceWorkers(workers, go, outcomes));
            const bool unaudited = outcomes.at(0).toInt() == int(StateResult::Done);
            const int saves =
                int(std::count(outcomes.begin() + 1, outcomes.end(), QString::number(int(StockOutcome::Done))));
            const int stored = value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1205' AND Consignbillid = ?",
                                     {QString::number(note_)})
                                   .toInt();
            QCOMPARE(stored, saves);
            const bool noteAudited =
                !value("SELECT Checker FROM Xs_ConsignBillMain WHERE ConsignBillMainID = ?", {note_})
                     .toString()
                     .trimmed()
                     .isEmpty();
            QCOMPARE(noteAudited, !unaudited);
            QVERIFY2(!(unaudited && stored > 0),
                     qPrintable(QStringLiteral("round %1: %2 issues on an unaudited note").arg(round).arg(stored)));
        }
        QFile::remove(go);
    }

    // A red issue made from an audited sales return note: the return's open lines (stored
    // negative) as due and issued quantity; audited, the goods come back into stock and the
    // return counts them issued (stored negative), capped by what it brings back; unaudited,
    // both go back.
    void redIssueFromAReturnNote()
    {
        const SalesReturn back = test::auditedSalesReturn(*conn_, note_, noteNumber_, QStringLiteral("C1"),
                                                          QStringLiteral("W1"), QStringLiteral("P2"), 3, billDate);
        QVERIFY(back.id != 0);
        QVERIFY(UnauditSalesReturn(*conn_, back.id).ok());
        QCOMPARE(findIssuableDeliveryNote(*conn_, back.number, true), qint64(0));   // not audited
        QVERIFY(AuditSalesReturn(*conn_, back.id, QStringLiteral("李四")).ok());
        QCOMPARE(findIssuableDeliveryNote(*conn_, back.number, true), back.id);
        QCOMPARE(findIssuableDeliveryNote(*conn_, back.number, false), qint64(0));
        QCOMPARE(findIssuableDeliveryNote(*conn_, noteNumber_, true), qint64(0));

        FinishedGoodsIssue issue = issueFromDeliveryNote(*conn_, back.id, 2);
        QVERIFY(issue.doc.header.red);
        QCOMPARE(issue.noteId, back.id);
        QCOMPARE(issue.lines.size(), 1);
        QCOMPARE(issue.lines.at(0).stock.material, QStringLiteral("P2"));
        QCOMPARE(issue.lines.at(0).due, 6.0);   // three pairs
        QCOMPARE(issue.lines.at(0).stock.quantity, 6.0);
        issue.doc.header.date = billDate;
        const qint64 id = saved(issue);
        QVERIFY(id != 0);
        QCOMPARE(value("SELECT FactIssueQuan FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toDouble(), -6.0);
        const auto returned = [&] {
            return value("SELECT COALESCE(SUM(emergequantity), 0) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?",
                         {back.id})
                .toDouble();
        };
        const StockOutcome a = auditStockDocument(*conn_, finishedGoodsIssuePolicy(), id, context());
        QVERIFY2(a.ok(), qPrintable(a.message));
        QCOMPARE(stock("P2"), 26.0);
        QCOMPARE(returned(), -3.0);
        QCOMPARE(issuedOnNote("P2"), 0.0);   // the delivery note keeps its own
        QCOMPARE(issueFromDeliveryNote(*conn_, back.id, 2).lines.size(), 0);
        // More than the return brings back is refused at the audit.
        const qint64 more = saved(issueOf(back.id, back.number, {{"P2", 2}}, true));
        QVERIFY(more != 0);
        const StockOutcome over = auditStockDocument(*conn_, finishedGoodsIssuePolicy(), more, context());
        QCOMPARE(over.kind, StockOutcome::Refused);
        QCOMPARE(over.message, "(第 1 行分录)-" + noteOverIssuedText);
        QVERIFY(unauditStockDocument(*conn_, finishedGoodsIssuePolicy(), id, context()).ok());
        QCOMPARE(stock("P2"), 20.0);
        QCOMPARE(returned(), 0.0);
        // A return settled meanwhile is closed by its own condition: the audit is refused.
        conn_->exec("UPDATE Xs_ConsignBillMain SET AccountOpt = 'X' WHERE ConsignBillMainID = ?", {back.id});
        const StockOutcome closed = auditStockDocument(*conn_, finishedGoodsIssuePolicy(), id, context());
        QCOMPARE(closed.message, returnNoteClosedText);
        QCOMPARE(stock("P2"), 20.0);
    }

    // Two workstations audit two issues of the note's whole remaining quantity at once: one
    // issues it, the other is refused; the note never counts more than it asked for, however
    // each issue codes the product ("P1", "p1", " P1 " by rounds).
    void twoIssuesOfOneNote()
    {
        const QStringList codes {"P1", "p1", " P1 "};
        for (int round = 0; round < 3; ++round) {
            init();
            FinishedGoodsIssue first = issueOf(note_, noteNumber_, {{"P1", 10}});
            FinishedGoodsIssue second = issueOf(note_, noteNumber_, {{"P1", 7}});
            first.lines[0].stock.material = codes.at(round);
            second.lines[0].stock.material = codes.at((round + 1) % 3);
            const qint64 a = saved(first);
            const qint64 b = saved(second);
            QVERIFY(a != 0 && b != 0);
            QList<QByteArray> outputs;
            QVERIFY(test::runWorkers({{"--audit", db_, QString::number(a)}, {"--audit", db_, QString::number(b)}},
                                     120000, outputs));
            QList<int> outcomes {outputs.at(0).trimmed().toInt(), outputs.at(1).trimmed().toInt()};
            std::sort(outcomes.begin(), outcomes.end());
            QCOMPARE(outcomes, (QList<int> {int(StockOutcome::Done), int(StockOutcome::Refused)}));
            const double issued = issuedOnNote("P1");
            QVERIFY(issued == 10.0 || issued == 7.0);
            QCOMPARE(stock("P1"), 20.0 - issued);
            QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1205' AND KFChecker <> ''").toInt(), 1);
            // The one refused issues the note's line once the other gives it back.
            const bool firstDone = !auditor(a).isEmpty();
            QVERIFY(unauditStockDocument(*conn_, finishedGoodsIssuePolicy(), firstDone ? a : b, context()).ok());
            const StockOutcome other =
                auditStockDocument(*conn_, finishedGoodsIssuePolicy(), firstDone ? b : a, context());
            QVERIFY2(other.ok(), qPrintable(other.message));
            QCOMPARE(issuedOnNote("P1"), firstDone ? 7.0 : 10.0);
        }
    }

    // A workstation killed inside its audit leaves stock, note and issue as they were.
    void killedInTheMiddleOfAnAudit()
    {
        const qint64 id = saved(issueOf(note_, noteNumber_, {{"P1", 10}, {"P2", 4}}));
        QVERIFY(test::killWhenHolding({"--hold", db_, QString::number(id)}));
        QCOMPARE(auditor(id), QString());
        QCOMPARE(stock("P1"), 20.0);
        QCOMPARE(stock("P2"), 20.0);
        QCOMPARE(issuedOnNote("P1"), 0.0);
        QCOMPARE(issuedOnNote("P2"), 0.0);
        QVERIFY(auditStockDocument(*conn_, finishedGoodsIssuePolicy(), id, context()).ok());
        QCOMPARE(issuedOnNote("P1"), 10.0);
        QCOMPARE(issuedOnNote("P2"), 2.0);
    }

    // The cells a note line gives an issue line: its open quantity as due and (unless it is to
    // be weighed) issued quantity, its net weight, its auxiliary unit, rates and the auxiliary
    // quantity of the open quantity; the note's transfer way.
    void filledCells_data()
    {
        QTest::addColumn<QString>("update");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("netWeight");
        QTest::addColumn<QString>("assiUnit");
        QTest::addColumn<double>("assiQuantity");
        QTest::newRow("plain") << "" << 6.0 << 0.0 << "" << 0.0;
        QTest::newRow("to be weighed") << "isMustMetage = 1" << 0.0 << 0.0 << "" << 0.0;
        QTest::newRow("net weight") << "HshNetW = 12.5" << 6.0 << 12.5 << "" << 0.0;
        QTest::newRow("auxiliary unit") << "Assiunitcode = 'BX', ConverRate1 = 2, ConverRate2 = 1" << 6.0 << 0.0 << "BX"
                                        << 3.0;
    }
    void filledCells()
    {
        QFETCH(QString, update);
        QFETCH(double, quantity);
        QFETCH(double, netWeight);
        QFETCH(QString, assiUnit);
        QFETCH(double, assiQuantity);
        conn_->exec("INSERT INTO Gy_TransferWay (TransferWayCode, TransferWayName) VALUES ('T1', '汽运')");
        conn_->exec("UPDATE Xs_ConsignBillMain SET TransferWayCode = 'T1'");
        conn_->exec("UPDATE Xs_ConsignBillSub SET emergequantity = 4 WHERE wareCode = 'P1'");
        if (!update.isEmpty())
            conn_->exec(QStringLiteral("UPDATE Xs_ConsignBillSub SET %1 WHERE wareCode = 'P1'").arg(update));
        const FinishedGoodsIssue issue = issueFromDeliveryNote(*conn_, note_, 2);
        conn_->exec("DELETE FROM Gy_TransferWay");
        QCOMPARE(issue.transferWay, QStringLiteral("T1"));
        const FinishedGoodsLine& l = issue.lines.at(0);
        QCOMPARE(l.due, 6.0);
        QCOMPARE(l.stock.quantity, quantity);
        QCOMPARE(l.netWeight, netWeight);
        QCOMPARE(l.stock.assiUnit, assiUnit);
        QCOMPARE(l.stock.assiQuantity, assiQuantity);
    }

    // A receipt made from an audited issue: its header and the issue's lines; audited, the
    // products come back into stock and the issue counts them received; a second receipt of the
    // same lines is refused; the unaudit gives it back; the issue cannot be unaudited while a
    // receipt counts against it.
    void receiptFromAnIssue()
    {
        const qint64 issue = auditedIssue();
        QVERIFY(issue != 0);
        QCOMPARE(stock("P1"), 10.0);
        const StockDocument d = receiptFromIssue(*conn_, issue, context().options);
        QCOMPARE(d.header.warehouse, QStringLiteral("W1"));
        QCOMPARE(d.header.date, billDate);
        QCOMPARE(d.header.remark, QStringLiteral("首批"));
        QCOMPARE(d.header.inOutClass, QStringLiteral("02"));
        QCOMPARE(extraValue(d.header, "IssueId").toString(), QString::number(issue));
        QVERIFY(!extraValue(d.header, "ApplyCheckCode").isValid());
        QCOMPARE(d.lines.size(), 2);
        QCOMPARE(d.lines.at(0).material, QStringLiteral("P1"));
        QCOMPARE(d.lines.at(0).batch, QStringLiteral("WO1"));
        QCOMPARE(d.lines.at(0).quantity, 10.0);
        QCOMPARE(d.lines.at(1).quantity, 10.0);
        QCOMPARE(receiptFromIssue(*conn_, 987654, context().options).lines.size(), 0);

        const qint64 first = receiptOf(issue);
        const qint64 second = receiptOf(issue);
        QVERIFY(first != 0 && second != 0);
        QCOMPARE(receivedOfIssue(issue), 0.0);   // saving takes nothing
        QVERIFY(auditStockDocument(*conn_, productReceiptPolicy(), first, context()).ok());
        QCOMPARE(stock("P1"), 20.0);
        QCOMPARE(stock("P2"), 20.0);
        QCOMPARE(receivedOfIssue(issue), 20.0);
        QCOMPARE(receiptFromIssue(*conn_, issue, context().options).lines.size(), 0);
        const StockOutcome over = auditStockDocument(*conn_, productReceiptPolicy(), second, context());
        QCOMPARE(over.kind, StockOutcome::Refused);
        QCOMPARE(over.message, QStringLiteral("(第 1 行分录)-") + issueOverReceivedText);
        QCOMPARE(stock("P1"), 20.0);
        QVERIFY(unauditStockDocument(*conn_, productReceiptPolicy(), first, context()).ok());
        QCOMPARE(receivedOfIssue(issue), 0.0);
        QCOMPARE(stock("P1"), 10.0);
        QVERIFY(auditStockDocument(*conn_, productReceiptPolicy(), second, context()).ok());
        QCOMPARE(receivedOfIssue(issue), 20.0);
        // The issue stays audited while products are received back against it.
        const StockOutcome held = unauditStockDocument(*conn_, finishedGoodsIssuePolicy(), issue, context());
        QCOMPARE(held.kind, StockOutcome::Refused);
        QCOMPARE(held.message, issueReceivedBackText);
        QVERIFY(unauditStockDocument(*conn_, productReceiptPolicy(), second, context()).ok());
        QVERIFY(unauditStockDocument(*conn_, finishedGoodsIssuePolicy(), issue, context()).ok());
    }

    // Two workstations audit two receipts of one issue line at once: one receives it, the
    // other is refused; the issue never counts more received than it issued.
    void twoReceiptsOfOneIssue()
    {
        for (int round = 0; round < 3; ++round) {
            init();
            const qint64 issue = auditedIssue();
            QVERIFY(issue != 0);
            const qint64 a = receiptOf(issue);
            const qint64 b = receiptOf(issue);
            QVERIFY(a != 0 && b != 0);
            QList<QByteArray> outputs;
            QVERIFY(test::runWorkers(
                {{"--audit-receipt", db_, QString::number(a)}, {"--audit-receipt", db_, QString::number(b)}}, 120000,
                outputs));
            QList<int> outcomes {outputs.at(0).trimmed().toInt(), outputs.at(1).trimmed().toInt()};
            std::sort(outcomes.begin(), outcomes.end());
            QCOMPARE(outcomes, (QList<int> {int(StockOutcome::Done), int(StockOutcome::Refused)}));
            QCOMPARE(receivedOfIssue(issue), 20.0);
            QCOMPARE(stock("P1"), 20.0);
        }
    }

    // A receipt's lines from a delivery note: the note's lines of the receipt's sign, with the
    // note's warehouse, department and date; a red receipt takes the negative lines.
    void receiptLinesFromANote()
    {
        conn_->exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', '印刷车间')");
        conn_->exec("UPDATE Xs_ConsignBillMain SET DeptCode = 'D1' WHERE ConsignBillMainID = ?", {note_});
        conn_->exec("UPDATE Xs_ConsignBillSub SET quantity = -2, AssiQuan = -3, Thickness = 0.5 WHERE wareCode = 'P2'");
        const StockDocument blue = receiptLinesFromDeliveryNote(*conn_, note_, false, billDate, context().options);
        QCOMPARE(blue.header.warehouse, QStringLiteral("W1"));
        QCOMPARE(blue.header.dept, QStringLiteral("D1"));
        QCOMPARE(extraValue(blue.header, "ProduceDate").toDate(), billDate);
        QCOMPARE(blue.lines.size(), 1);
        QCOMPARE(blue.lines.at(0).material, QStringLiteral("P1"));
        QCOMPARE(blue.lines.at(0).quantity, 10.0);
        const StockDocument red = receiptLinesFromDeliveryNote(*conn_, note_, true, billDate, context().options);
        QCOMPARE(red.lines.size(), 1);
        QCOMPARE(red.lines.at(0).material, QStringLiteral("P2"));
        QCOMPARE(red.lines.at(0).quantity, 2.0);
        QCOMPARE(red.lines.at(0).assiQuantity, 3.0);
        QCOMPARE(red.lines.at(0).extra.value(2).toString(), QStringLiteral("0.5"));
        QVERIFY(receiptLinesFromDeliveryNote(*conn_, 987654, false, billDate, context().options).lines.isEmpty());
        conn_->exec("DELETE FROM Gy_Department");
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, "--audit", auditor))
        return *code;
    if (const auto code = test::runAsWorker(app, "--hold", holder))
        return *code;
    if (const auto code = test::runAsWorker(app, "--audit-receipt", receiptAuditor))
        return *code;
    if (const auto code = test::runAsWorker(app, "--save-issue", issueSaver))
        return *code;
    if (const auto code = test::runAsWorker(app, "--unaudit-note", noteUnauditor))
        return *code;
    TstFinishedGoodsIssue tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_finished_goods_issue.moc"
