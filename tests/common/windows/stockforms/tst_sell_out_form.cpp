// The finished-goods issue window driven as a clerk drives it on a fresh account set: an issue
// made from an audited delivery note typed into box 0 (warehouse, customer and the note's open
// lines filled in, the work order as the batch), saved through the store, audited (stock out,
// the note's issued quantity up), refused to change while audited, unaudited (both back) and
// shown again as stored; a quantity beyond the stock refused by the save; a line to be weighed
// leaves its issued quantity empty; a note already issued in full leaves no line; the delete;
// "creat" hands the saved issue to the finished-product receipt. The rules of a typed line as a
// table: the work order's product, the quantity due, the quantity from a percentage, red lines;
// a red issue from a sales return note.

#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include "common/forms/controls/ftextbox.h"
#include "common/documents/delivery/delivery_note.h"
#include "common/documents/delivery/sales_return.h"
#include "common/windows/stockforms/kf_frm_sell_out.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/other_stock.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/list_preview.h"
#include "tests/support/sales_return_rows.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/stored_lines.h"

using namespace qorv;
using test::cell;
using test::typeBox;
using test::typeCell;

namespace {

const QString kDate = QStringLiteral("2026-05-20");

// The save key ("bc"), answered by its message.
void save(KF_FrmSellOut& f, const QString& message) { test::pressWith(f, "bc", {message}); }

}   // namespace

class TstSellOutForm : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    qint64 note_ = 0;
    QString noteNumber_;
    // A second note, of 3 of P1 for another customer, made by the first test that needs it.
    qint64 otherNote_ = 0;
    QString otherNumber_;

    QVariant value(const QString& sql, const QVariantList& params = {}) { return conn->scalar(sql, params); }
    double stock(const char* material)
    {
        return value("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = '01'",
                     {QString::fromLatin1(material)})
            .toDouble();
    }
    double issuedOnNote(const char* material)
    {
        return value("SELECT COALESCE(SUM(emergequantity), 0) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? "
                     "AND wareCode = ?",
                     {note_, QString::fromLatin1(material)})
            .toDouble();
    }
    StockContext context()
    {
        StockContext ctx;
        ctx.options.KF_Check = 1;
        ctx.options.KF_Batch = 1;
        ctx.operatorName = QStringLiteral("仓管.张三");
        ctx.accYear = 2026;
        ctx.accPeriod = 5;
        return ctx;
    }
    // A new issue filled from the delivery note typed into box 0.
    std::unique_ptr<KF_FrmSellOut> filledFromNote()
    {
        auto f = test::openEntryForm<KF_FrmSellOut>(*frame, 1200, 640);
        typeBox(*f, KF_FrmSellOut::NoteBox, noteNumber_);
        typeBox(*f, KF_FrmSellOut::ClassBox, QStringLiteral("X1"));
        return f;
    }
    // The same with the work order typed on the line of P2, which is kept by batch: the fill
    // names no work order, the clerk types it.
    std::unique_ptr<KF_FrmSellOut> issueFromNote()
    {
        auto f = filledFromNote();
        const int row = f->lines().fixedRows() + 1;
        if (cell(*f, row, "001") == QLatin1String("P2"))
            typeCell(*f, row, "006", QStringLiteral("GD1"));
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(
            openStockWindows(QStringLiteral("DBSELLOUTFORM"), {"Kf_SellOut", "Kf_SellOut_edit", "Kf_SellOut_check"}));
        Connection& c = *conn;
        addWarehouse(QStringLiteral("01"), QStringLiteral("成品库"));
        c.exec("INSERT INTO Gy_InOutClass (InOutClassCode, InOutClassName) VALUES ('X1', ?)", {QStringLiteral("销售")});
        c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C1', ?)", {QStringLiteral("华光印业")});
        for (const char* m : {"P1", "P2"})
            c.exec(
                "INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, issale, stopflag, ispcgl, isbzqgl, "
                "IsGrade, IsAssiUnit, planprice, saleinvcon1, saleinvcon2) VALUES (?, ?, 'A4', ?, 1, 0, ?, 0, "
                "0, 0, 0, 1, 1)",
                {QString::fromLatin1(m), QStringLiteral("画册") + QString::fromLatin1(m), QStringLiteral("本"),
                 QString::fromLatin1(m) == QLatin1String("P2") ? 1 : 0});
        // P3 sold, not batch-managed, with a reference sales price; M9 only bought (no sales
        // issue takes it out). Work orders GD1 and GD2 both made P2, only GD1 was received.
        c.exec(
            "INSERT INTO Gy_Material (MNumber, MName, primaryunitname, issale, ispurchase, stopflag, ispcgl, isbzqgl, "
            "IsGrade, IsAssiUnit, saleinvcon1, saleinvcon2) VALUES ('P3', ?, ?, 1, 0, 0, 0, 0, 0, 0, 1, 1), "
            "('M9', ?, ?, 0, 1, 0, 0, 0, 0, 0, 1, 1)",
            {QStringLiteral("BOX3"), QStringLiteral("个"), QStringLiteral("胶水"), QStringLiteral("桶")});
        c.exec("UPDATE Gy_Material SET consultprice = 3.5 WHERE MNumber = 'P3'");
        c.exec("INSERT INTO YW_printGD (scdh, yjmc, ysdj) VALUES ('GD1', ?, 12.5), ('GD2', ?, 12.5)",
               {QStringLiteral("画册P2"), QStringLiteral("画册P2")});
        c.exec("INSERT INTO yw_WLtoGD (MNumber, gdh) VALUES ('P2', 'GD1'), ('P2', 'GD2')");
        c.exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('G1', ?)", {QStringLiteral("一等品")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);

        // Stock in: 10 of P1, 6 of P2 made under work order GD1, 150 of P3.
        StockDocument in;
        in.header.date = QDate(2026, 5, 20);
        in.header.warehouse = QStringLiteral("01");
        for (const auto& [m, q, batch] :
             {std::tuple {"P1", 10.0, ""}, std::tuple {"P2", 6.0, "GD1"}, std::tuple {"P3", 150.0, ""}}) {
            StockLine l;
            l.material = QString::fromLatin1(m);
            l.quantity = q;
            l.batch = QString::fromLatin1(batch);
            l.batchManaged = !l.batch.isEmpty();
            in.lines << l;
        }
        QVERIFY2(saveStockDocument(c, otherReceiptPolicy(), in, context()).ok(), "stock receipt");
        QVERIFY(auditStockDocument(c, otherReceiptPolicy(), in.header.id, context()).ok());

        // The delivery note: 8 of P1, 5 of P2 of work order GD1.
        DeliveryNote n;
        n.ConsignDate = QDate(2026, 5, 20);
        n.cuscode = QStringLiteral("C1");
        n.storagecode = QStringLiteral("01");
        n.lines = {{QStringLiteral("P1"), 8, QString(), 3, 24},
                   {QStringLiteral("P2"), 5, QStringLiteral("GD1"), 4, 20}};
        const DeliveryLogin login {QStringLiteral("主管.李四"), QDate(2026, 5, 20), 4, 2};
        QCOMPARE(SaveDeliveryNote(c, n, login).kind, OwnSaveResult::Done);
        QVERIFY(AuditDeliveryNote(c, n.id, login.operatorLabel, 2).ok());
        note_ = n.id;
        noteNumber_ = n.number;
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        startStockFrame();
        frame->stockOptions().KF_Check = 1;
        frame->stockOptions().KF_Batch = 1;
    }

    void issueFromDeliveryNote()
    {
        auto f = filledFromNote();
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(f->header().text(KF_FrmSellOut::WarehouseBox), QStringLiteral("成品库"));
        QCOMPARE(f->header().tag(KF_FrmSellOut::WarehouseBox), QStringLiteral("01"));
        QCOMPARE(f->header().text(KF_FrmSellOut::CustomerBox), QStringLiteral("华光印业"));
        QVERIFY(!f->header().box(KF_FrmSellOut::CustomerBox)->textField()->isEnabled());
        QCOMPARE(f->header().tag(KF_FrmSellOut::NoteBox), QString::number(note_));
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("P1"));
        QCOMPARE(cell(*f, row, "007").toDouble(), 8.0);
        QCOMPARE(cell(*f, row, "011").toDouble(), 8.0);
        QCOMPARE(cell(*f, row + 1, "001"), QStringLiteral("P2"));
        // The fill takes no work order, price or amount from the note, not even for a product
        // kept by batch: the work order the clerk types brings its product's price.
        for (const char* key : {"006", "008", "009"})
            QVERIFY2(cell(*f, row, key).isEmpty() && cell(*f, row + 1, key).isEmpty(), key);
        typeCell(*f, row + 1, "006", QStringLiteral("GD1"));
        QCOMPARE(cell(*f, row + 1, "001"), QStringLiteral("P2"));
        QCOMPARE(cell(*f, row + 1, "008").toDouble(), 12.5);
        QCOMPARE(cell(*f, row + 1, "009").toDouble(), 62.5);
        // Less than the note asks for this time.
        typeCell(*f, row, "011", QStringLiteral("6"));
        typeCell(*f, row, "008", QStringLiteral("3"));
        QCOMPARE(cell(*f, row, "009"), QStringLiteral("18.00"));
        typeBox(*f, KF_FrmSellOut::BusNumBox, QStringLiteral("粤A12345"));
        test::keepShot(*f, QStringLiteral("finished_goods_issue"));
        QVERIFY(!f->action(QStringLiteral("creat"))->isEnabled());
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        const qint64 id = f->documentId();
        QVERIFY(id != 0);
        // "creat" hands the saved issue to the finished-product receipt's window.
        qint64 handed = 0;
        registerReceiptFromIssue([&](LibraryFrame&, qint64 issue, bool red, QWidget*) { handed = red ? -1 : issue; });
        QVERIFY(f->press(QStringLiteral("creat")));
        QCOMPARE(handed, id);
        registerReceiptFromIssue({});
        const RecordSet h = conn->query("SELECT BillCode, OperType, ConsignbillNum, Consignbillid, CusCode, BusNum "
                                        "FROM Gy_InOutMain WHERE InOutMainID = ?",
                                        {id});
        QCOMPARE(h.first().string(0).trimmed(), QStringLiteral("1205"));
        QCOMPARE(h.first().string(1).trimmed(), QStringLiteral("销售出库"));
        QCOMPARE(h.first().string(2).trimmed(), noteNumber_);
        QCOMPARE(h.first().string(3).trimmed().toLongLong(), note_);
        QCOMPARE(h.first().string(4).trimmed(), QStringLiteral("C1"));
        QCOMPARE(h.first().string(5).trimmed(), QStringLiteral("粤A12345"));
        const RecordSet l = conn->query("SELECT MNumber, QuanIssue, FactIssueQuan, gdh, BatchNum FROM Gy_InOutSub "
                                        "WHERE InOutMainID = ? ORDER BY InOutSubID",
                                        {id});
        QCOMPARE(l.count(), 2);
        QCOMPARE(l.row(0).toDouble(1), 8.0);
        QCOMPARE(l.row(0).toDouble(2), 6.0);
        QCOMPARE(l.row(1).string(3).trimmed(), QStringLiteral("GD1"));
        QCOMPARE(l.row(1).string(4).trimmed(), QStringLiteral("GD1"));
        // Saving takes nothing out yet.
        QCOMPARE(stock("P1"), 10.0);
        QCOMPARE(issuedOnNote("P1"), 0.0);

        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(f->header().text(KF_FrmSellOut::AuditorBox), QStringLiteral("张三"));
        QCOMPARE(stock("P1"), 4.0);
        QCOMPARE(stock("P2"), 1.0);
        QCOMPARE(issuedOnNote("P1"), 6.0);
        QCOMPARE(issuedOnNote("P2"), 5.0);
        {
            TestDialogScript script;
            script.message(QStringLiteral("该单据已审核确认,不能修改或删除!"));
            QTest::keyClick(f.get(), Qt::Key_F3);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(stock("P1"), 10.0);
        QCOMPARE(stock("P2"), 6.0);
        QCOMPARE(issuedOnNote("P1"), 0.0);
        QCOMPARE(issuedOnNote("P2"), 0.0);
        QVERIFY(f->close());

        // Shown again as stored: the note, the customer, the quantities and the work order.
        DocumentOpening shown;
        shown.mode = QStringLiteral("2");
        shown.id = id;
        shown.condition = QStringLiteral("a.InOutMainID = ?");
        shown.values = {id};
        auto again = test::openEntryForm<KF_FrmSellOut>(*frame, 1200, 640, shown);
        QCOMPARE(again->header().text(KF_FrmSellOut::NoteBox), noteNumber_);
        QCOMPARE(again->header().text(KF_FrmSellOut::CustomerBox), QStringLiteral("华光印业"));
        QCOMPARE(again->header().text(KF_FrmSellOut::BusNumBox), QStringLiteral("粤A12345"));
        QCOMPARE(cell(*again, row, "007"), QStringLiteral("8"));
        QCOMPARE(cell(*again, row, "011"), QStringLiteral("6"));
        QCOMPARE(cell(*again, row + 1, "006"), QStringLiteral("GD1"));
        test::keepShot(*again, QStringLiteral("finished_goods_issue_stored"));
        // The printed issue: its customer, the work order and the issued quantity.
        const QString printed = test::previewedTexts(*again, QStringLiteral("sales_issue"));
        for (const QString& t : {QStringLiteral("华光印业"), QStringLiteral("GD1"), QStringLiteral("6")})
            QVERIFY2(printed.contains(t), qPrintable(t + QLatin1Char('\n') + printed));
        // Deleted while unaudited.
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            QVERIFY(again->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), 0);
        QVERIFY(again->close());
    }

    // An issue against a note takes no more than the warehouse holds: the save refuses the line.
    // A stored issue of a note modified: its warehouse, number and customer stay locked, its note
    // box stays open and another note typed there takes its customer and open lines. A line
    // takes up to what its note has not yet issued (the issue's own quantity reaches the note
    // only at its audit); one more is refused. The save names the note the window shows; the
    // audit charges that note alone, the unaudit and the delete give it back.
    void modifyFromNote_data()
    {
        QTest::addColumn<bool>("other");     // another note typed in modify
        QTest::addColumn<double>("limit");   // what P1's line may take
        QTest::newRow("kept") << false << 8.0;
        QTest::newRow("another note") << true << 3.0;
    }
    void modifyFromNote()
    {
        QFETCH(bool, other);
        QFETCH(double, limit);
        Connection& c = *conn;
        if (otherNote_ == 0) {
            c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C2', ?)", {QStringLiteral("东方印务")});
            DeliveryNote n;
            n.ConsignDate = QDate(2026, 5, 20);
            n.cuscode = QStringLiteral("C2");
            n.storagecode = QStringLiteral("01");
            n.lines = {{QStringLiteral("P1"), 3, QString(), 3, 9}};
            const DeliveryLogin login {QStringLiteral("主管.李四"), QDate(2026, 5, 20), 4, 2};
            QCOMPARE(SaveDeliveryNote(c, n, login).kind, OwnSaveResult::Done);
            QVERIFY(AuditDeliveryNote(c, n.id, login.operatorLabel, 2).ok());
            otherNote_ = n.id;
            otherNumber_ = n.number;
        }
        const auto issued = [&](qint64 note) {
            return value("SELECT COALESCE(SUM(emergequantity), 0) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ? "
                         "AND wareCode = 'P1'",
                         {note})
                .toDouble();
        };
        const auto written = [&](double first, double second) {
            QCOMPARE(issued(note_), first);
            QCOMPARE(issued(otherNote_), second);
        };
        auto f = issueFromNote();
        HeaderBoxPanel& h = f->header();
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "011", QStringLiteral("4"));
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        const qint64 id = f->documentId();
        const QString number = h.text(KF_FrmSellOut::NumberBox);
        written(0, 0);

        test::pressWith(*f, "xg", {});
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        for (int box :
             {int(KF_FrmSellOut::WarehouseBox), int(KF_FrmSellOut::NumberBox), int(KF_FrmSellOut::CustomerBox)})
            QVERIFY2(!h.box(box)->Enabled(), qPrintable(QString::number(box)));
        QVERIFY(h.box(KF_FrmSellOut::NoteBox)->Enabled());
        if (other) {
            typeBox(*f, KF_FrmSellOut::NoteBox, otherNumber_);
            QCOMPARE(h.text(KF_FrmSellOut::CustomerBox), QStringLiteral("东方印务"));
            QVERIFY(!f->lines().isLineUsed(row + 1));
        }
        QCOMPARE(h.text(KF_FrmSellOut::NumberBox), number);
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("P1"));
        QCOMPARE(cell(*f, row, "007").toDouble(), limit);
        QVERIFY(test::typeStepsSaying(*f, row, {QStringLiteral("011=%1").arg(limit + 1)},
                                      QStringLiteral("实发数量不能大于应发数量!")));
        QVERIFY(test::typeOverEditor(f->lines(), QString::number(limit)));
        save(*f, QStringLiteral("单据保存完毕!"));
        QCOMPARE(f->documentId(), id);
        const qint64 note = other ? otherNote_ : note_;
        const RecordSet stored = c.query(
            "SELECT ConsignbillNum, Consignbillid, CusCode, BillNum FROM Gy_InOutMain WHERE InOutMainID = ?", {id});
        QCOMPARE(stored.first().string(0).trimmed(), other ? otherNumber_ : noteNumber_);
        QCOMPARE(stored.first().string(1).trimmed().toLongLong(), note);
        QCOMPARE(stored.first().string(2).trimmed(), other ? QStringLiteral("C2") : QStringLiteral("C1"));
        QCOMPARE(stored.first().string(3).trimmed(), number);
        QCOMPARE(h.text(KF_FrmSellOut::NoteBox), stored.first().string(0).trimmed());
        QCOMPARE(h.tag(KF_FrmSellOut::NoteBox), QString::number(note));
        QCOMPARE(
            value("SELECT FactIssueQuan FROM Gy_InOutSub WHERE InOutMainID = ? AND MNumber = 'P1'", {id}).toDouble(),
            limit);
        QCOMPARE(cell(*f, row, "011").toDouble(), limit);
        written(0, 0);

        QVERIFY(f->press(QStringLiteral("shsh")));
        written(other ? 0 : limit, other ? limit : 0);
        QVERIFY(f->press(QStringLiteral("shqs")));
        written(0, 0);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), 0);
        written(0, 0);
        QVERIFY(f->close());
    }

    // A stored issue of the note walked through by the clerk (test::walkStoredDocument), its
    // vehicle for the remark, the deleted line typed again as the new one (a line takes only what
    // the note holds): its audit charges the note and takes the stock of the lines it holds then
    // only; the unaudit and the delete give both back.
    void storedIssueModified()
    {
        Connection& c = *conn;
        test::StoredWalk w;
        const test::StoredWalk::Opener stored = test::openerOf<KF_FrmSellOut>(*frame, 1200, 640);
        w.open = [&](qint64 id) -> std::unique_ptr<DocumentEntryForm> {
            if (id == 0)
                return issueFromNote();
            return stored(id);
        };
        w.fillNew = [](DocumentEntryForm& f, int row) { typeCell(f, row, "011", QStringLiteral("6")); };
        w.remark(KF_FrmSellOut::BusNumBox, QStringLiteral("SELECT BusNum FROM Gy_InOutMain WHERE InOutMainID = ?"));
        w.edit({"011=7", "008=3"}, {"001=P2", "006=GD1", "011=3"}, QStringLiteral("009"), QStringLiteral("21.00"));
        w.changeAgain = [](DocumentEntryForm& f, int row) { test::typeSteps(f, row + 1, {"011=4"}); };
        w.lines = {"Gy_InOutSub", "InOutMainID", "InOutSubID", "FactIssueQuan", "Price", "IssueMoney"};
        w.lines.quantityKey = QStringLiteral("011");
        // Issued of P1 and P2.
        w.check = [&](const QList<double>& q) {
            QCOMPARE(stock("P1"), 10 - q[0]);
            QCOMPARE(stock("P2"), 6 - q[1]);
            QCOMPARE(issuedOnNote("P1"), q[0]);
            QCOMPARE(issuedOnNote("P2"), q[1]);
        };
        w.audited = {7, 3};
        w.auditedAgain = {7, 4};
        w.moved = [&](test::StoredWalk::Moment m, DocumentEntryForm* f, qint64) {
            if (m == test::StoredWalk::Changed)   // the work order's price
                QCOMPARE(cell(*f, f->lines().fixedRows() + 1, "009").toDouble(), 37.5);
        };
        test::walkStoredDocument(c, w);
    }

    void beyondStockRefused()
    {
        conn->exec("UPDATE Xs_ConsignBillSub SET quantity = 12 WHERE ConsignBillMainID = ? AND wareCode = 'P1'",
                   {note_});
        auto f = issueFromNote();
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "011").toDouble(), 12.0);
        save(*f, QStringLiteral("(第 1 行分录)-您要出库的数量大于现存量,现存量为:10"));
        QCOMPARE(f->documentId(), 0);
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1205'").toInt(), 0);
        conn->exec("UPDATE Xs_ConsignBillSub SET quantity = 8 WHERE ConsignBillMainID = ? AND wareCode = 'P1'",
                   {note_});
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        QVERIFY(f->close());
    }

    // The save of an issue against a note warns, line by line after the other checks of the
    // lines, of a line that leaves the stock past a limit of its product, with the error icon
    // and before it writes; a later line short of stock still refuses the save. P1: 10 in stock,
    // 8 issued; P2: 6 of work order GD1, 5 issued, less in stock when another workstation took
    // some after the work order was typed.
    void saveWarnsOfStockLevels_data()
    {
        const QString under = QStringLiteral("库存低储,请检查库存量!");
        const QString saved = QStringLiteral("单据保存完毕! 单据号:");
        QTest::addColumn<int>("alart");
        QTest::addColumn<double>("low");     // of P1
        QTest::addColumn<double>("taken");   // of P2, by another workstation
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QList<int>>("icons");
        QTest::newRow("below the lower limit")
            << 1 << 5.0 << 0.0 << QStringList {under, saved} << QList<int> {kIconError, kIconInformation};
        QTest::newRow("at the lower limit") << 1 << 2.0 << 0.0 << QStringList {saved} << QList<int> {kIconInformation};
        QTest::newRow("warnings off") << 0 << 5.0 << 0.0 << QStringList {saved} << QList<int> {kIconInformation};
        QTest::newRow("warned, then a line short of stock")
            << 1 << 5.0 << 2.0
            << QStringList {under, QStringLiteral("(第 2 行分录)-您要出库的数量大于现存量,现存量为:4")}
            << QList<int> {kIconError, kIconError};
    }
    void saveWarnsOfStockLevels()
    {
        QFETCH(int, alart);
        QFETCH(double, low);
        QFETCH(double, taken);
        QFETCH(QStringList, said);
        QFETCH(QList<int>, icons);
        conn->exec("UPDATE Gy_Material SET LowStorage = ? WHERE MNumber = 'P1'", {low});
        frame->stockOptions().KF_Alart = alart;
        auto f = issueFromNote();
        const QString takeStock =
            QStringLiteral("UPDATE Kf_NowQuan SET EndQuan = EndQuan - ? WHERE MNumber = 'P2' AND WhCode = '01'");
        conn->exec(takeStock, {taken});
        {
            TestDialogScript script;
            for (const QString& t : said)
                script.message(t);
            QVERIFY(f->press(QStringLiteral("bc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QList<int> shown;
            for (const ShownPrompt& p : script.log())
                shown << p.icon;
            QCOMPARE(shown, icons);
        }
        const qint64 id = f->documentId();
        QCOMPARE(id != 0, said.last().startsWith(QStringLiteral("单据保存完毕")));
        conn->exec("UPDATE Gy_Material SET LowStorage = 0 WHERE MNumber = 'P1'");
        conn->exec(takeStock, {-taken});
        if (id == 0) {
            TestDialogScript closing;
            closing.message(QStringLiteral("单据尚未保存,是否退出?"));
            QVERIFY(f->close());
            return;
        }
        QVERIFY(f->close());
        conn->exec("DELETE FROM Gy_InOutSub WHERE InOutMainID = ?", {id});
        conn->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = ?", {id});
    }

    // A note line of a work order whose product is kept without batch (P1, in stock without one)
    // names no batch: its stock covers it and the issue is saved.
    void workOrderOfProductWithoutBatch()
    {
        conn->exec("UPDATE Xs_ConsignBillSub SET scdh = 'GD2' WHERE ConsignBillMainID = ? AND wareCode = 'P1'",
                   {note_});
        auto f = issueFromNote();
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("P1"));
        QCOMPARE(cell(*f, row, "006"), QString());
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        const qint64 id = f->documentId();
        QVERIFY(id != 0);
        QCOMPARE(value("SELECT COALESCE(BatchNum, '') FROM Gy_InOutSub WHERE InOutMainID = ? AND MNumber = 'P1'", {id})
                     .toString()
                     .trimmed(),
                 QString());
        conn->exec("UPDATE Xs_ConsignBillSub SET scdh = NULL WHERE ConsignBillMainID = ? AND wareCode = 'P1'", {note_});
        test::pressWith(*f, "sc", {QStringLiteral("请确认是否删除当前单据?")});
        QCOMPARE(value("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), 0);
        QVERIFY(f->close());
    }

    // A note line to be weighed at issue leaves the issued quantity to the clerk; the weighed
    // net weight shows in its cell.
    void weighedLine()
    {
        conn->exec("UPDATE Xs_ConsignBillSub SET isMustMetage = 1, HshNetW = 7.5 WHERE ConsignBillMainID = ? "
                   "AND wareCode = 'P1'",
                   {note_});
        auto f = issueFromNote();
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "007").toDouble(), 8.0);
        QCOMPARE(cell(*f, row, "011"), QString());
        QCOMPARE(cell(*f, row, "019"), QStringLiteral("7.5"));
        QCOMPARE(cell(*f, row + 1, "011").toDouble(), 5.0);
        QCOMPARE(cell(*f, row + 1, "019"), QString());
        conn->exec("UPDATE Xs_ConsignBillSub SET isMustMetage = 0, HshNetW = NULL WHERE ConsignBillMainID = ?",
                   {note_});
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        QVERIFY(f->close());
    }

    // A note whose lines were issued in full fills no line.
    void noteIssuedInFull()
    {
        conn->exec("UPDATE Xs_ConsignBillSub SET emergequantity = quantity WHERE ConsignBillMainID = ?", {note_});
        auto f = issueFromNote();
        QCOMPARE(f->lines().textMatrix(f->lines().fixedRows(), 0), QString());
        QCOMPARE(cell(*f, f->lines().fixedRows(), "001"), QString());
        conn->exec("UPDATE Xs_ConsignBillSub SET emergequantity = 0 WHERE ConsignBillMainID = ?", {note_});
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        QVERIFY(f->close());
    }

    // A red issue typed from an audited sales return note in box 0: the return's lines fill it
    // without sign; saved negative, audited the goods come back into stock and the return
    // counts them; a delivery note's number is no red issue's source.
    void redIssueFromReturnNote()
    {
        const SalesReturn back =
            test::auditedSalesReturn(*conn, note_, noteNumber_, QStringLiteral("C1"), QStringLiteral("01"),
                                     QStringLiteral("P1"), 3, QDate(2026, 5, 20));
        QVERIFY(back.id != 0);

        auto f = test::openEntryForm<KF_FrmSellOut>(*frame, 1200, 640);
        QTest::mouseClick(f->redOption(), Qt::LeftButton);
        QVERIFY(f->isRed());
        {
            TestDialogScript script;
            script.message(QStringLiteral("该退货单未审核 或 已结帐,不能出库!"));
            typeBox(*f, KF_FrmSellOut::NoteBox, noteNumber_);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        typeBox(*f, KF_FrmSellOut::NoteBox, back.number);
        typeBox(*f, KF_FrmSellOut::ClassBox, QStringLiteral("X1"));
        const int row = f->lines().fixedRows();
        QCOMPARE(f->header().tag(KF_FrmSellOut::NoteBox), QString::number(back.id));
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("P1"));
        QCOMPARE(cell(*f, row, "007").toDouble(), 3.0);
        QCOMPARE(cell(*f, row, "011").toDouble(), 3.0);
        QCOMPARE(f->lines().textMatrix(row + 1, 0), QString());
        test::keepShot(*f, QStringLiteral("finished_goods_issue_red"));
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        const qint64 id = f->documentId();
        QCOMPARE(value("SELECT RedBlueFlag FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), 1);
        QCOMPARE(value("SELECT FactIssueQuan FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toDouble(), -3.0);
        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(stock("P1"), 13.0);
        const auto returned = [&] {
            return value("SELECT COALESCE(SUM(emergequantity), 0) FROM Xs_ConsignBillSub WHERE ConsignBillMainID = ?",
                         {back.id})
                .toDouble();
        };
        QCOMPARE(returned(), -3.0);
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(stock("P1"), 10.0);
        QCOMPARE(returned(), 0.0);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(f->close());
        QVERIFY(UnauditSalesReturn(*conn, back.id).ok());
        QVERIFY(DeleteSalesReturn(*conn, back.id).kind != OwnDeleteResult::Refused);
    }

    // The rules of a line typed on a new issue: the message said (none: accepted), the cell the
    // editor then opens on, and cells read afterwards. "!key=text" is written without a check;
    // "down" leaves the line.
    void cellRules_data()
    {
        QTest::addColumn<bool>("red");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fixAt");
        QTest::addColumn<QStringList>("after");
        const QString overDue = QStringLiteral("出库数量不能大于应发数量!");
        const QString range = QStringLiteral("请输入零到一百的数值!");
        QTest::newRow("work order fills product and price")
            << false << QStringList {"!007=5", "006=GD1"} << ""
            << "" << QStringList {"001=P2", QStringLiteral("002=画册P2"), "008=12.5", "009=62.50"};
        QTest::newRow("work order without product")
            << false << QStringList {"006=ZZ"} << "物料档案没有该工单号对应的产品名称,建议您先去添加!"
            << "006" << QStringList {};
        QTest::newRow("work order never received")
            << false << QStringList {"006=GD2"} << "该产品没有成品入库,不允许出库!"
            << "006" << QStringList {"001=P2"};
        QTest::newRow("work order emptied") << false << QStringList {"!007=5", "006=GD1", "006="} << ""
                                            << "" << QStringList {"001=", "002=", "008=", "007=5"};
        QTest::newRow("material neither sold nor produced") << false << QStringList {"001=M9"} << "此物料编码不存在!"
                                                            << "001" << QStringList {};
        QTest::newRow("material by name: code and reference price") << false << QStringList {"001=BOX3"} << ""
                                                                    << "" << QStringList {"001=P3", "008=3.5"};
        QTest::newRow("quantity above the due")
            << false << QStringList {"001=P1", "!007=8", "011=9"} << "实发数量不能大于应发数量!"
            << "011" << QStringList {};
        QTest::newRow("red: the quantity is not held to the due")
            << true << QStringList {"001=P1", "!007=8", "011=9"} << ""
            << "" << QStringList {"011=9"};
        QTest::newRow("quantity before the work order") << false << QStringList {"001=P2", "011=1"} << "请先输入工单号!"
                                                        << "006" << QStringList {"011="};
        QTest::newRow("more than the work order brought in")
            << false << QStringList {"006=GD1", "011=7"} << "您要出库的数量大于现存量,现存量为:6"
            << "011" << QStringList {};
        QTest::newRow("200 at 50 per cent is 100")
            << false << QStringList {"001=P3", "!007=120", "019=200", "020=50"} << ""
            << "" << QStringList {"011=100"};
        QTest::newRow("percentage above the due")
            << false << QStringList {"001=P3", "!007=80", "019=200", "020=50"} << overDue << "020" << QStringList {};
        QTest::newRow("base quantity above the due")
            << false << QStringList {"001=P3", "!007=80", "!020=50", "019=200"} << overDue << "019" << QStringList {};
        QTest::newRow("percentage above 100")
            << false << QStringList {"001=P3", "!007=80", "019=10", "020=101"} << range << "020" << QStringList {};
        QTest::newRow("percentage of 100") << false << QStringList {"001=P3", "!007=80", "019=10", "020=100"} << ""
                                           << "" << QStringList {"011=10"};
        QTest::newRow("no due: any derived quantity is above it")
            << false << QStringList {"001=P3", "019=10", "020=50"} << overDue << "020" << QStringList {};
        QTest::newRow("red: the derived quantity is held to the due")
            << true << QStringList {"001=P3", "!007=4", "019=10", "020=50"} << overDue << "020" << QStringList {};
        QTest::newRow("derived quantity short of stock")
            << false << QStringList {"001=P1", "!007=80", "019=20", "020=100"} << "您要出库的数量大于现存量,现存量为:10"
            << "020" << QStringList {"011=20"};
        QTest::newRow("emptied quantity empties the amounts")
            << false << QStringList {"001=P1", "011=2", "008=3", "011="} << ""
            << "" << QStringList {"009=", "013="};
        QTest::newRow("unknown grade") << false << QStringList {"001=P1", "018=Z"} << "此质量等级不存在!"
                                       << "018" << QStringList {};
        QTest::newRow("work order missing when the line is left")
            << false << QStringList {"001=P2", "down"} << "物料设置为批次管理对应工单,工单号不能为空!"
            << "006" << QStringList {};
    }
    void cellRules()
    {
        QFETCH(bool, red);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, fixAt);
        QFETCH(QStringList, after);
        auto f = test::openEntryForm<KF_FrmSellOut>(*frame, 1200, 640);
        if (red)
            QTest::mouseClick(f->redOption(), Qt::LeftButton);
        QCOMPARE(f->isRed(), red);
        typeBox(*f, KF_FrmSellOut::WarehouseBox, QStringLiteral("01"));
        const int row = f->lines().fixedRows();
        QVERIFY(test::typeStepsSaying(*f, row, typed, message));
        if (!fixAt.isEmpty()) {
            QCOMPARE(f->lines().row(), row);
            QCOMPARE(f->lines().col(), f->lines().findColumn(fixAt));
        }
        for (const QString& a : after) {
            const int eq = int(a.indexOf(QLatin1Char('=')));
            QCOMPARE(f->cell(row, a.left(eq)), a.mid(eq + 1));
        }
        f->lines().hideEditor();
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存,是否退出?"));
        QVERIFY(f->close());
    }

    // "查询现存量" on the line under the cursor names the warehouse, the area and the product a
    // line each, two blanks after each colon, and counts the product's stock without a work
    // order, whatever work order the line names: P7 holds 4 without one and 3 under GD7.
    void currentStockQuery_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        const char* named = "仓库:  成品库\r\n物料:  画册P7\r\n现存量为:  4";
        const struct
        {
            const char* name;
            QStringList typed;
            const char* message;
        } rows[] = {{"blank line", {}, "输入信息不全,无法统计现存量!"},
                    {"product", {"!001=P7", "!002=画册P7"}, named},
                    {"product and its work order", {"!001=P7", "!002=画册P7", "!006=GD7"}, named},
                    {"product without its name", {"!001=P7"}, "仓库:  成品库\r\n现存量为:  4"}};
        for (const auto& r : rows)
            QTest::newRow(r.name) << r.typed << QString::fromUtf8(r.message);
    }
    void currentStockQuery()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        addBatchedProduct("P7", QStringLiteral("画册P7"), "issale", 4, QStringLiteral("GD7"), 3);
        checkCurrentStock<KF_FrmSellOut>(KF_FrmSellOut::WarehouseBox, typed, message);
    }
};

QTEST_MAIN(TstSellOutForm)
#include "tst_sell_out_form.moc"
