// The other receipt and the other issue windows driven as a clerk drives them, on a fresh
// account set: a receipt typed into the boxes and cells, saved and audited (stock in, its batch
// recorded); an issue of that stock, a quantity beyond it refused at its cell, saved, audited
// (stock out), refused to change while audited, unaudited and deleted.

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "common/windows/stockforms/kf_frm_other_stock.h"
#include "common/forms/frame/library_frame.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/stored_lines.h"

using namespace qorv;
using test::cell;
using test::typeBox;
using test::typeCell;

namespace {

// The login is saved with this date, and a newly opened receipt must show it in its first header
// box.
const QString kDate = QStringLiteral("2026-05-20");

// Presses F6 and requires the scripted message to have come up. The script has to stand before the
// key, because the dialog opens while the key click is still running. A failed check here leaves
// only this helper, so the calling test goes on with its next line.
template <typename Form> void save(Form& f, const QString& message)
{
    TestDialogScript script;
    script.message(message);
    QTest::keyClick(&f, Qt::Key_F6);
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

}   // namespace

class TstOtherStockForm : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    double stock(const char* material, const char* batch = "")
    {
        // A material without a row gives 0 rather than Null. The batch is matched exactly, so
        // stock of M2 received under B1 is not found with the default empty batch.
        return conn
            ->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ? AND WhCode = '01' "
                     "AND BatchNum = ?",
                     {QString::fromLatin1(material), QString::fromLatin1(batch)})
            .toDouble();
    }

private slots:
    void initTestCase()
    {
        // Opens the books before anything else, as the inserts below go through the connection it
        // sets up.
        QVERIFY(openStockWindows(QStringLiteral("DBOTHERSTOCK"),
                                 {"Kf_OtherIn", "Kf_OtherIn_edit", "Kf_OtherIn_check", "Kf_OtherOut",
                                  "Kf_OtherOut_edit", "Kf_OtherOut_check"}));
        Connection& c = *conn;
        addWarehouse(QStringLiteral("01"), QStringLiteral("原料库"));
        // Both tests type the code Q9 into header box 5, so the class has to exist first.
        c.exec("INSERT INTO Gy_InOutClass (InOutClassCode, InOutClassName) VALUES ('Q9', ?)",
               {QStringLiteral("其它收发")});
        // M2 alone gets ispcgl 1, and its line is the one a batch is typed for; the other three
        // are entered without a batch.
        for (const char* m : {"M1", "M2", "M3", "M4"})
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice) VALUES (?, ?, 'A4', ?, 1, 0, ?, 0, 0, 0, 0)",
                   {QString::fromLatin1(m), QStringLiteral("物料") + QString::fromLatin1(m), QStringLiteral("张"),
                    QString::fromLatin1(m) == QLatin1String("M2") ? 1 : 0});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        // The options are set on the frame, so they follow its start and are set again for every
        // test and data row.
        startStockFrame();
        frame->stockOptions().KF_Check = 1;
        frame->stockOptions().KF_Batch = 1;
    }

    // The issue depends on the receipt's posting. M1 goes to 10 with the receipt's audit, to 6
    // with the audit of an issue of 4, and back to 10 with the unaudit.
    void receiptThenIssue()
    {
        {
            // The inner block ends the receipt window's life before the issue window opens.
            auto f = test::openEntryForm<KF_FrmOtherIn>(*frame, 1000, 560);
            QCOMPARE(f->operStatus(), QStringLiteral("2"));
            QCOMPARE(f->header().text(0), kDate);
            typeBox(*f, 1, QStringLiteral("01"));
            QCOMPARE(f->header().text(1), QStringLiteral("原料库"));
            typeBox(*f, 3, QStringLiteral("其它入库"));
            typeBox(*f, 5, QStringLiteral("Q9"));
            // Document lines start below the grid's heading rows, so the first line's row is the
            // count of fixed rows.
            const int row = f->lines().fixedRows();
            typeCell(*f, row, "001", QStringLiteral("M1"));
            QCOMPARE(cell(*f, row, "002"), QStringLiteral("物料M1"));
            typeCell(*f, row, "007", QStringLiteral("10"));
            typeCell(*f, row, "008", QStringLiteral("2"));
            // The window works out the amount itself: 10 at a price of 2 gives 20.00.
            QCOMPARE(cell(*f, row, "009"), QStringLiteral("20.00"));
            typeCell(*f, row + 1, "001", QStringLiteral("M2"));
            typeCell(*f, row + 1, "006", QStringLiteral("B1"));
            typeCell(*f, row + 1, "007", QStringLiteral("5"));
            save(*f, QStringLiteral("单据保存完毕! 单据号:"));
            const qint64 id = f->documentId();
            // Stops the test here if the save stored nothing, before the id is used in the queries
            // below.
            QVERIFY(id != 0);
            QCOMPARE(conn->scalar("SELECT BillCode FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                     QStringLiteral("1203"));
            QVERIFY(f->press(QStringLiteral("shsh")));
            QCOMPARE(f->header().text(10), QStringLiteral("张三"));
            QCOMPARE(stock("M1"), 10.0);
            QCOMPARE(stock("M2", "B1"), 5.0);
            // Two lines were audited but one batch row is expected: only the M2 line names a
            // batch.
            QCOMPARE(conn->scalar("SELECT COUNT(*) FROM kf_batch WHERE FatherTableNum = ?", {id}).toInt(), 1);
            QVERIFY(f->close());
        }
        auto f = test::openEntryForm<KF_FrmOtherOut>(*frame, 1000, 560);
        typeBox(*f, 1, QStringLiteral("01"));
        typeBox(*f, 5, QStringLiteral("Q9"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        {
            // The refusal appears while the quantity is being typed, so its script is set up
            // first; 12 is more than the 10 the receipt brought in.
            TestDialogScript script;
            script.message(QStringLiteral("您要出库的数量大于现存量,现存量为:10"));
            typeCell(*f, row, "007", QStringLiteral("12"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The editor stays on the quantity to correct it.
        QLineEdit* editor = test::cellEditor(f->lines());
        QVERIFY(editor);
        editor->setText(QStringLiteral("4"));
        // Return commits the corrected 4, which is within the stock of 10.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(cell(*f, row, "007"), QStringLiteral("4"));
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        const qint64 id = f->documentId();
        QCOMPARE(conn->scalar("SELECT FactIssueQuan FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toDouble(), 4.0);
        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(stock("M1"), 6.0);
        {
            TestDialogScript script;
            script.message(QStringLiteral("该单据已审核确认,不能修改或删除!"));
            QTest::keyClick(f.get(), Qt::Key_F3);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The unaudit gives the 4 back and has to come before the delete, as an audited document
        // refuses it.
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(stock("M1"), 10.0);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), 0);
        QVERIFY(f->close());
    }

    // A stored receipt or issue walked through by the clerk (test::walkStoredDocument): its audit
    // moves the stock of the lines it holds then only; unaudited, changed once more (a line
    // inserted above the first) and deleted, the stock is back.
    void storedDocumentModified_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::addColumn<bool>("red");
        // Gives four rows: an ordinary and a red receipt, and an ordinary and a red issue.
        for (const bool red : {false, true})
            for (const bool receipt : {true, false})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1other %2").arg(red ? "red " : "", receipt ? "receipt" : "issue")))
                    << receipt << red;
    }
    void storedDocumentModified()
    {
        QFETCH(bool, receipt);
        QFETCH(bool, red);
        Connection& c = *conn;
        // Clears what earlier tests or rows left, so that the stock checked below is exactly the
        // starting figure plus or minus the document's lines.
        c.exec("DELETE FROM Kf_NowQuan");
        // What leaves the warehouse is there to leave.
        const bool takesOut = receipt == red;
        // The two flags are equal for an ordinary issue and for a red receipt, the two that take
        // stock out. The 20 of each material covers the largest quantity audited, 12 of M1.
        const double before = takesOut ? 20 : 0;
        if (takesOut)
            c.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
                   "EndQuan) VALUES ('M1', '01', '', '', '', '', '', 20), ('M3', '01', '', '', '', '', '', 20), "
                   "('M4', '01', '', '', '', '', '', 20)");
        // The steps below capture this function's locals by reference, which holds because the
        // walk runs before the function returns.
        test::StoredWalk w;
        w.open = receipt ? test::openerOf<KF_FrmOtherIn>(*frame, 1000, 560)
                         : test::openerOf<KF_FrmOtherOut>(*frame, 1000, 560);
        // Red is chosen before any box is filled. Quantities are typed as positive numbers for red
        // documents too.
        w.fillNew = [&](DocumentEntryForm& f, int row) {
            if (red)
                QTest::mouseClick(f.redOption(), Qt::LeftButton);
            typeBox(f, 1, QStringLiteral("01"));
            typeBox(f, 5, QStringLiteral("Q9"));
            test::typeSteps(f, row, {"001=M1", "007=10", "008=2"});
            test::typeSteps(f, row + 1, {"001=M3", "007=4", "008=1"});
        };
        w.remark(8, QStringLiteral("SELECT Remark FROM Gy_InOutMain WHERE InOutMainID = ?"));
        // The first line becomes 12 at 3, so its amount in column 009 must read 36.00; the line of
        // M4 is 5 at 2.
        w.edit({"007=12", "008=3"}, {"001=M4", "007=5", "008=2"}, QStringLiteral("009"), QStringLiteral("36.00"));
        // The second line is changed to 6 before the insertion, which pushes the lines below it
        // down one row. The new line of 2 of M3 then makes three.
        w.changeAgain = [](DocumentEntryForm& f, int row) {
            test::typeSteps(f, row + 1, {"007=6"});
            // A line inserted above the first one comes first.
            f.lines().select(row, f.lines().findColumn("001"));
            QVERIFY(f.press(QStringLiteral("zh")));
            test::typeSteps(f, row, {"001=M3", "007=2", "008=1"});
            QCOMPARE(test::shownLines(f), 3);
        };
        // Receipts and issues share the line table but keep quantity and money in different
        // columns.
        w.lines = {"Gy_InOutSub", "InOutMainID",
                   "InOutSubID",  receipt ? "FactReceiptQuan" : "FactIssueQuan",
                   "Price",       receipt ? "EMoney" : "IssueMoney"};
        // A red document's lines are expected in the table with a minus sign.
        w.lines.sign = red ? -1 : 1;
        // The quantities come in the order M1, M3, M4, whatever the order of the lines. An
        // ordinary issue audited with 12 of M1 must leave 20 - 12 = 8; a red issue starts from 0
        // and must reach 12.
        w.check = [&](const QList<double>& q) {
            const double s = takesOut ? -1 : 1;
            QCOMPARE(stock("M1"), before + s * q[0]);
            QCOMPARE(stock("M3"), before + s * q[1]);
            QCOMPARE(stock("M4"), before + s * q[2]);
        };
        // M3 counts 0 at the first audit, its line of 4 being gone by then; at the second it
        // counts the 2 of the inserted line, and M4 has risen from 5 to 6.
        w.audited = {12, 0, 5};
        w.auditedAgain = {12, 2, 6};
        w.savedNew = [&](qint64 id) {
            QCOMPARE(c.scalar("SELECT RedBlueFlag FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), red ? 1 : 0);
        };
        test::walkStoredDocument(c, w);
    }
};

QTEST_MAIN(TstOtherStockForm)
#include "tst_other_stock_form.moc"
