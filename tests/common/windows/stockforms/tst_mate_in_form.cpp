// The material receipt windows driven as a clerk drives them, on a fresh account set: an
// invoice typed into the invoice box fills the supplier and the lines, the receipt is saved
// (the invoice marked settled), audited (nothing posted), refused to change while audited,
// unaudited and deleted (the invoice's marks off again); a second receipt of the same invoice
// is refused at the invoice box. The settlement's window shows the same receipt.

#include <QApplication>
#include <QDir>
#include <QTest>

#include "common/windows/stockforms/kf_frm_mate_in.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/print/preview_window.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_output.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/invoice_rows.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/stored_lines.h"

using namespace qorv;
using test::cell;
using test::typeBox;

namespace {

// The date saved with the login. New receipts show it, and an invoice settled by a receipt saved
// on that date is expected to carry it, written there as QDate(2026, 5, 20).
const QString kDate = QStringLiteral("2026-05-20");

// Runs act while a script waits for one message and fails if the message did not come. The answer
// is the script's default, which accepts: the delete question passed through here does delete.
// QVERIFY2 returns from this function only, so after a failure the calling test goes on to its
// next line.
void answered(const std::function<void()>& act, const QString& message)
{
    TestDialogScript script;
    script.message(message);
    act();
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

}   // namespace

// The tests share one account set, so what one stores the next one finds. An invoice can be
// received only once, which is why each invoice that gets saved into a receipt belongs to a single
// test. The order counts too: lineRefusedAtSave expects no material receipt at all in the table,
// and invoiceRepeatingAMaterial leaves an audited one behind and stands last.
class TstMateInForm : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    // The receipt's lines as stored and as the window shows them.
    static test::StoredLineColumns receiptLines()
    {
        // Names the stored columns and the grid keys of quantity and price for the comparison of
        // stored with shown lines. No grid key is set for the amount.
        test::StoredLineColumns c {"Gy_InOutSub", "InOutMainID", "InOutSubID", "FactReceiptQuan", "Price", "EMoney"};
        c.quantityKey = QStringLiteral("005");
        c.priceKey = QStringLiteral("007");
        return c;
    }

    // Null while the invoice is open, otherwise the date on which a saved receipt settled it.
    QVariant settledOn(qint64 invoice)
    {
        return conn->scalar("SELECT BanlanceDate FROM Cg_InvoiceMain WHERE InvoiceMainID = ?", {invoice});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBMATEINFORM"),
                                 {"Kf_MaterialIn", "Kf_MaterialIn_edit", "Kf_MaterialIn_check"}));
        Connection& c = *conn;
        // The warehouse is kept at planned prices (计划价法), and the receipts' plan amounts are
        // checked along with their prices and amounts.
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl, pricemode) VALUES ('01', ?, 0, ?)",
               {QStringLiteral("原料库"), QStringLiteral("计划价法")});
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '01')");
        c.exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', ?)", {QStringLiteral("纸业公司")});
        // Both materials have a planned price of 3, the factor behind the plan amounts of lines
        // typed by hand: a quantity of 4 gives 12.00.
        for (const char* m : {"M1", "M2"})
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice) VALUES (?, ?, 'A4', ?, 1, 0, 0, 0, 0, 0, 3)",
                   {QString::fromLatin1(m), QStringLiteral("铜版纸") + QString::fromLatin1(m), QStringLiteral("张")});
        // An invoice line gives the material, the quantity and the amount, then where needed a
        // plan price. M1 with 10, 55 and 5 is received at 55 / 10 = 5.5 with a plan amount of 10 ×
        // 5 = 50. The line marked true is a charge and must not reach the receipt.
        test::addInvoice(c, 501, "FP501", "S1", {{"M1", 10, 55, 5}, {"M2", 4, 20, 4.5}, {"M1", 1, 9, 0, true}});
        // Two tests take this invoice, lineRefusedAtSave and copiedReceiptTakesNoNewLine. Neither
        // of them saves a receipt, so it stays open for both.
        test::addInvoice(c, 502, "FP502", "S1", {{"M1", 2, 8}, {"M2", 3, 9}});
        // M1 stands on both lines on purpose, for the test of an invoice that repeats a material.
        test::addInvoice(c, 503, "FP503", "S1", {{"M1", 10, 50}, {"M1", 4, 20}});
        test::addInvoice(c, 504, "FP504", "S1", {{"M1", 6, 30}, {"M2", 2, 10}});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init() { startStockFrame(); }

    void invoiceToReceiptAndBack()
    {
        // Declared outside the blocks because the receipt saved in the first one is opened again
        // by its id in the later ones. Each block closes its window before the next is opened.
        qint64 id = 0;
        {
            auto f = test::openEntryForm<KF_FrmMateIn>(*frame, 1000, 560);
            QCOMPARE(f->operStatus(), QStringLiteral("2"));
            QCOMPARE(f->header().text(1), kDate);
            QCOMPARE(f->header().text(9), QStringLiteral("张三"));
            typeBox(*f, 3, QStringLiteral("01"));
            typeBox(*f, 0, QStringLiteral("FP501"));
            // The box shows the invoice's number, while its tag holds the id of the invoice row.
            QCOMPARE(f->header().tag(0), QStringLiteral("501"));
            QCOMPARE(f->header().text(4), QStringLiteral("纸业公司"));
            const int row = f->lines().fixedRows();
            QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));
            QCOMPARE(cell(*f, row, "002"), QStringLiteral("铜版纸M1"));
            QCOMPARE(cell(*f, row, "005"), QStringLiteral("10"));
            // The price is the invoice's amount over its quantity, 55 / 10. The 50 in the next
            // check is the plan amount at the invoice's own plan price of 5, not at the material's
            // 3.
            QCOMPARE(cell(*f, row, "007"), QStringLiteral("5.5"));
            QCOMPARE(cell(*f, row, "008"), QStringLiteral("50"));
            QCOMPARE(cell(*f, row + 1, "001"), QStringLiteral("M2"));
            QCOMPARE(cell(*f, row + 2, "001"), QString());   // the charge line is no material
            test::keepShot(*f, QStringLiteral("material_receipt_from_invoice"));
            answered([&] { QTest::keyClick(f.get(), Qt::Key_F6); }, QStringLiteral("单据保存完毕! 单据号:"));
            id = f->documentId();
            QVERIFY(id != 0);
            QCOMPARE(conn->scalar("SELECT InvoiceNum FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                     QStringLiteral("FP501"));
            QCOMPARE(conn->scalar("SELECT SupplierCode FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                     QStringLiteral("S1"));
            QCOMPARE(conn->scalar("SELECT PlanMoney FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 1", {id})
                         .toDouble(),
                     50.0);
            // The save itself settles the invoice, before any audit.
            QCOMPARE(settledOn(501).toDate(), QDate(2026, 5, 20));

            QVERIFY(f->press(QStringLiteral("shsh")));
            QCOMPARE(f->header().text(10), QStringLiteral("张三"));
            // Kf_NowQuan must still be empty after the audit, which shows that it posts no
            // quantity to the stock.
            QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Kf_NowQuan").toInt(), 0);
            answered([&] { QTest::keyClick(f.get(), Qt::Key_F3); },
                     QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
            // Still "1", the state of a stored receipt that is only shown. A modification that had
            // started would read "3".
            QCOMPARE(f->operStatus(), QStringLiteral("1"));
            test::keepShot(*f, QStringLiteral("material_receipt_audited"));
            const QString dir = test::screenshotDir();
            // The preview is opened only where a folder for screenshots is set. Without one the
            // test goes straight on to the unaudit.
            if (!dir.isEmpty()) {
                TestDialogScript script;
                // The script works the preview while the press of "yl" below is still under way:
                // it writes the PDF and then triggers "fh", which closes the preview and lets the
                // press return.
                script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                    QString why;
                    QVERIFY2(writePdf(p.Tydy(), QDir(dir).filePath("material_receipt.pdf"), {}, &why), qPrintable(why));
                    p.key(QStringLiteral("fh"))->trigger();
                });
                QVERIFY(f->press(QStringLiteral("yl")));
                QVERIFY2(script.finished(), qPrintable(script.report()));
            }
            // Without the unaudit the delete at the end of this test would be refused, as the
            // modification just was.
            QVERIFY(f->press(QStringLiteral("shqs")));
            QVERIFY(f->close());
        }
        {
            // A second receipt of the invoice: the invoice box refuses it.
            auto f = test::openEntryForm<KF_FrmMateIn>(*frame, 1000, 560);
            answered([&] { typeBox(*f, 0, QStringLiteral("FP501")); },
                     QStringLiteral("此发票不存在或已生成材料入库单!"));
            // A refused invoice leaves nothing behind: neither its id in the tag nor its lines in
            // the grid.
            QVERIFY(f->header().tag(0).isEmpty());
            QCOMPARE(cell(*f, f->lines().fixedRows(), "001"), QString());
            // The refused number is taken out and the new receipt given up, so that the close
            // finds no unsaved document to ask about.
            test::emptyBox(*f, 0);
            f->GiveUpDocument();
            QVERIFY(f->close());
        }
        {
            // The settlement's window shows the same receipt, without an invoice box.
            auto f = test::openEntryForm<Balance_KF_MateIn>(
                *frame, 1000, 560,
                {.mode = QStringLiteral("2"), .id = id, .condition = QStringLiteral("1 = 1"), .values = {}});
            // Without an invoice box the header is numbered differently: the date is box 0 and the
            // supplier box 3, where the material receipt has them at 1 and 4.
            QCOMPARE(f->header().text(0), kDate);
            QCOMPARE(f->header().text(3), QStringLiteral("纸业公司"));
            QCOMPARE(cell(*f, f->lines().fixedRows(), "005"), QStringLiteral("10"));
            test::keepShot(*f, QStringLiteral("settlement_material_receipt"));
            QVERIFY(f->close());
        }
        // Mode "2" with an id opens the stored receipt. The condition 1 = 1 leaves the list of
        // receipts unrestricted.
        auto f = test::openEntryForm<KF_FrmMateIn>(
            *frame, 1000, 560,
            {.mode = QStringLiteral("2"), .id = id, .condition = QStringLiteral("1 = 1"), .values = {}});
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            QTest::keyClick(f.get(), Qt::Key_D, Qt::ControlModifier);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), 0);
        // Deleting the receipt clears the settlement date again, so the invoice is open as at the
        // start.
        QVERIFY(settledOn(501).isNull());
    }

    // A receipt taken from an invoice, then modified: the invoice box is locked, the date and a
    // quantity change; saved, audited, unaudited and deleted. After each step the invoice is
    // marked settled on the date of the saved receipt that names it, and unmarked when none
    // does; the window shows what is stored.
    void modifiedFromItsInvoice()
    {
        // The invoice's marks against the saved receipts that name it.
        const auto marksMatchReceipts = [&] {
            // '1212' is the bill code of the material receipts. The invoice id is compared as
            // trimmed text, so padding in the column does not hide a match.
            const RecordSet named =
                conn->query("SELECT h.BillDate, h.kjYear, h.Period FROM Gy_InOutMain h WHERE h.BillCode = '1212' "
                            "AND TRIM(h.InvoiceID) = '504'");
            const RecordSet marks = conn->query(
                "SELECT BanlanceDate, BanlanKjYear, BanlanPeriod FROM Cg_InvoiceMain WHERE InvoiceMainID = 504");
            // One receipt at most may name the invoice. With none all three marks must be null,
            // otherwise date, year and period must equal those of the receipt.
            QVERIFY(named.count() <= 1);
            if (named.isEmpty()) {
                QVERIFY(marks.first().isNull(0));
                QVERIFY(marks.first().isNull(1));
                QVERIFY(marks.first().isNull(2));
                return;
            }
            QCOMPARE(marks.first().date(0), named.first().date(0));
            QCOMPARE(marks.first().toInt(1), named.first().toInt(1));
            QCOMPARE(marks.first().toInt(2), named.first().toInt(2));
        };
        auto f = test::openEntryForm<KF_FrmMateIn>(*frame, 1000, 560);
        const int row = f->lines().fixedRows();
        // Reads the receipt's date and its first quantity back from the tables. The quantity is
        // compared as a number, so the way the cell writes it does not matter.
        const auto shownAsStored = [&] {
            QCOMPARE(f->header().text(1),
                     conn->scalar("SELECT BillDate FROM Gy_InOutMain WHERE InOutMainID = ?", {f->documentId()})
                         .toDate()
                         .toString(QStringLiteral("yyyy-MM-dd")));
            QCOMPARE(Val(cell(*f, row, "005")),
                     conn->scalar("SELECT FactReceiptQuan FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 1",
                                  {f->documentId()})
                         .toDouble());
        };
        typeBox(*f, 3, QStringLiteral("01"));
        typeBox(*f, 0, QStringLiteral("FP504"));
        QCOMPARE(cell(*f, row, "005"), QStringLiteral("6"));
        answered([&] { QTest::keyClick(f.get(), Qt::Key_F6); }, QStringLiteral("单据保存完毕! 单据号:"));
        const qint64 id = f->documentId();
        shownAsStored();
        marksMatchReceipts();

        QTest::keyClick(f.get(), Qt::Key_F3);
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        // While the receipt is modified its invoice cannot be exchanged for another, but its date
        // can still change.
        QVERIFY(!f->header().box(0)->Enabled());
        QVERIFY(f->header().box(1)->Enabled());
        typeBox(*f, 1, QStringLiteral("2026-05-21"));
        test::typeCell(*f, row, "005", QStringLiteral("5"));
        // The new date and quantity are only typed so far. The tables still hold the old ones, and
        // the marks must still agree with those.
        marksMatchReceipts();
        answered([&] { QTest::keyClick(f.get(), Qt::Key_F6); }, QStringLiteral("单据保存完毕! 单据号:"));
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QCOMPARE(f->documentId(), id);
        shownAsStored();
        marksMatchReceipts();
        // The mark follows the receipt's date: saved again on the 21st, the receipt moves the
        // settlement from the 20th to the 21st.
        QCOMPARE(settledOn(504).toDate(), QDate(2026, 5, 21));

        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(f->header().text(10), QStringLiteral("张三"));
        shownAsStored();
        marksMatchReceipts();
        // The unaudit empties the auditor box but leaves the receipt stored, so the invoice must
        // stay settled.
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(f->header().text(10), QString());
        marksMatchReceipts();
        answered([&] { QVERIFY(f->press(QStringLiteral("sc"))); }, QStringLiteral("请确认是否删除当前单据?"));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), 0);
        // No receipt names the invoice any more, so this call goes through the branch that expects
        // all three marks to be null.
        marksMatchReceipts();
        QVERIFY(settledOn(504).isNull());
        QVERIFY(f->close());
    }

    // A stored receipt of an invoice walked through by the clerk (test::walkStoredDocument), the
    // invoice's deleted line typed again as the new one: the invoice stays settled by it until its
    // delete opens it again.
    void storedReceiptModified()
    {
        Connection& c = *conn;
        // The invoice is added here and not in initTestCase, since no other test needs it.
        test::addInvoice(c, 505, "FP505", "S1", {{"M1", 6, 30}, {"M2", 2, 10}});
        test::StoredWalk w;
        w.open = test::openerOf<KF_FrmMateIn>(*frame, 1000, 560);
        // The lines come from the invoice, so the row handed in is not needed. The count of 2
        // makes sure that both lines have arrived before the walk changes them.
        w.fillNew = [](DocumentEntryForm& f, int) {
            typeBox(f, 3, QStringLiteral("01"));
            typeBox(f, 0, QStringLiteral("FP505"));
            QCOMPARE(test::shownLines(f), 2);
        };
        w.remark(8, QStringLiteral("SELECT Remark FROM Gy_InOutMain WHERE InOutMainID = ?"));
        // The first line becomes 5 at 7, which gives the 35.0 checked below. The second set of
        // steps is the new line that takes the place of the deleted one.
        w.edit({"005=5", "007=7"}, {"001=M2", "005=1", "007=4"});
        w.changeAgain = [](DocumentEntryForm& f, int row) { test::typeSteps(f, row + 1, {"005=2"}); };
        w.lines = receiptLines();
        // Called at each moment the walk reports. Apart from the delete the invoice must be
        // settled each time, and the date stays the 20th because these steps do not touch it.
        w.moved = [&](test::StoredWalk::Moment m, DocumentEntryForm* f, qint64) {
            if (m == test::StoredWalk::Changed)
                QCOMPARE(Val(cell(*f, f->lines().fixedRows(), "009")), 35.0);
            if (m == test::StoredWalk::Deleted)
                QVERIFY(settledOn(505).isNull());
            else
                QCOMPARE(settledOn(505).toDate(), QDate(2026, 5, 20));
        };
        test::walkStoredDocument(c, w);
    }

    // The same receipt changed in the settlement's window, which has no invoice box: its lines
    // are stored as shown and the receipt still names its invoice, which stays settled by it.
    void storedReceiptModifiedInTheSettlement()
    {
        Connection& c = *conn;
        test::addInvoice(c, 506, "FP506", "S1", {{"M1", 6, 30}, {"M2", 2, 10}});
        const test::StoredLineColumns cols = receiptLines();
        // Filled inside the block but used after it: the same opening serves the settlement's
        // window and later the material receipt window.
        DocumentOpening o;
        {
            auto f = test::openEntryForm<KF_FrmMateIn>(*frame, 1000, 560);
            typeBox(*f, 3, QStringLiteral("01"));
            typeBox(*f, 0, QStringLiteral("FP506"));
            answered([&] { QTest::keyClick(f.get(), Qt::Key_F6); }, QStringLiteral("单据保存完毕! 单据号:"));
            o = test::listOpening(f->documentId());
            QVERIFY(f->close());
        }
        const qint64 id = o.id;
        auto f = test::openEntryForm<Balance_KF_MateIn>(*frame, 1000, 560, o);
        const int row = f->lines().fixedRows();
        QVERIFY(f->press(QStringLiteral("xg")));
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        // The remark is box 7 here and box 8 in the material receipt, one lower for want of the
        // invoice box.
        typeBox(*f, 7, QStringLiteral("结算改过"));
        test::typeSteps(*f, row, {"005=5", "007=7"});
        QVERIFY(test::deleteShownLine(*f, row + 1));
        answered([&] { QTest::keyClick(f.get(), Qt::Key_F6); }, QStringLiteral("单据保存完毕!"));
        QCOMPARE(f->documentId(), id);
        QString why;
        // The window still shows what was typed, so this compares the typed lines with the stored
        // ones. The reopened window further down repeats it with lines read from the tables.
        QVERIFY2(test::storedLinesAsShown(c, *f, id, cols, &why), qPrintable(why));
        // The settlement's window shows no invoice, so its save must carry the invoice's id and
        // number over unchanged. A save that wrote only what the header shows would lose them.
        const RecordSet h =
            c.query("SELECT InvoiceID, InvoiceNum, Remark FROM Gy_InOutMain WHERE InOutMainID = ?", {id});
        QCOMPARE(h.first().string(0).trimmed(), QStringLiteral("506"));
        QCOMPARE(h.first().string(1).trimmed(), QStringLiteral("FP506"));
        QCOMPARE(h.first().string(2).trimmed(), QStringLiteral("结算改过"));
        QCOMPARE(settledOn(506).toDate(), QDate(2026, 5, 20));
        QVERIFY(f->close());
        auto again = test::openEntryForm<KF_FrmMateIn>(*frame, 1000, 560, o);
        QVERIFY2(test::storedLinesAsShown(c, *again, id, cols, &why), qPrintable(why));
        QCOMPARE(again->header().text(0), QStringLiteral("FP506"));
        // Deletes through the window rather than by SQL, since it is the window's delete that
        // opens the invoice again.
        test::deleteShownDocument(*again);
        QVERIFY(settledOn(506).isNull());
    }

    // A line without its required quantity is named by its number; nothing is stored and the
    // invoice stays open.
    void lineRefusedAtSave()
    {
        auto f = test::openEntryForm<KF_FrmMateIn>(*frame, 1000, 560);
        typeBox(*f, 3, QStringLiteral("01"));
        typeBox(*f, 0, QStringLiteral("FP502"));
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row + 1, "001"), QStringLiteral("M2"));
        // setCell writes the empty quantity directly, past the checks that typing goes through, so
        // that the save is what finds it.
        f->setCell(row + 1, QStringLiteral("005"), QString());
        // The message counts the lines from 1, so the one at row + 1 is named as the second.
        answered([&] { QTest::keyClick(f.get(), Qt::Key_F6); }, QStringLiteral("(第 2 条单据分录)-数量不能为零!"));
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        // Counts all material receipts, not only one of this invoice. The tests before this one
        // must therefore have deleted theirs.
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212'").toInt(), 0);
        QVERIFY(settledOn(502).isNull());
        f->GiveUpDocument();
        QVERIFY(f->close());
    }

    // A material typed into a line recomputes it as its window says: the receipt's quantity
    // derives the price of an amount typed and the price then gives the amount (10 over 3 at
    // two decimals: 3.33 and 9.99), without a quantity the amount goes; the settlement's
    // quantity gives only the amount of its price, in the amount's decimals. An amount of 0
    // leaves the receipt no price. ("*": the cell is not compared.)
    void materialRecomputesTheLine_data()
    {
        // The steps are written as in the walks: "!key=text" sets a cell without its check, so a
        // line can be prepared before the material's rule is set off.
        QTest::addColumn<bool>("settlement");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("planAmount");
        // The price is 10 / 3 = 3.33, and the amount is worked out again from it: 3 × 3.33 = 9.99.
        // The plan amount is 3 × 3 = 9.00 at the material's planned price.
        QTest::newRow("amount over quantity") << false << QStringList {"!005=3", "!009=10", "001=M1"} << "3.33"
                                              << "9.99"
                                              << "9.00";
        // With no quantity there is nothing to divide by or to multiply, so price, amount and plan
        // amount all end up empty.
        QTest::newRow("amount without quantity") << false << QStringList {"!009=10", "001=M1"} << ""
                                                 << ""
                                                 << "";
        // A price that is present stays as it was written, 2.5. The amount is 4 × 2.5 = 10.00 and
        // the plan amount 4 × 3 = 12.00.
        QTest::newRow("price and quantity") << false << QStringList {"!005=4", "!007=2.5", "001=M2"} << "2.5"
                                            << "10.00"
                                            << "12.00";
        // The line first stands at 5 × 2. The amount of 0 typed last takes the price away, while
        // the plan amount of 5 × 3 = 15.00 stays.
        QTest::newRow("amount of 0") << false << QStringList {"!005=5", "!007=2", "001=M1", "009=0"} << ""
                                     << "*"
                                     << "15.00";
        // The same steps as in the first row, but the settlement derives no price from an amount:
        // the 10 is dropped and only the plan amount of 9.00 is left.
        QTest::newRow("settlement: amount without price") << true << QStringList {"!005=3", "!009=10", "001=M1"} << ""
                                                          << ""
                                                          << "9.00";
        // Here the quantity is typed last. Price and planned price are both 3, so amount and plan
        // amount are each 2.5 × 3 = 7.50, written with two decimals.
        QTest::newRow("settlement: quantity at its price") << true << QStringList {"001=M1", "!007=3", "005=2.5"} << "3"
                                                           << "7.50"
                                                           << "7.50";
    }
    void materialRecomputesTheLine()
    {
        QFETCH(bool, settlement);
        QFETCH(QStringList, steps);
        // Held as the common base class, since the row decides which of the two windows is opened
        // and the steps after that are the same for both.
        std::unique_ptr<DocumentEntryForm> f;
        if (settlement)
            f = test::openEntryForm<Balance_KF_MateIn>(*frame, 1000, 560);
        else
            f = test::openEntryForm<KF_FrmMateIn>(*frame, 1000, 560);
        // The warehouse is box 2 in the settlement's window and box 3 in the material receipt.
        typeBox(*f, settlement ? 2 : 3, QStringLiteral("01"));
        const int row = f->lines().fixedRows();
        test::typeSteps(*f, row, steps);
        // Makes sure that the material was accepted. Otherwise the empty cells some rows expect
        // could also come from a line that was never filled.
        QVERIFY(cell(*f, row, "001").startsWith(QLatin1Char('M')));
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(QString, planAmount);
        const std::pair<const char*, QString> expected[] = {{"007", price}, {"009", amount}, {"008", planAmount}};
        for (const auto& [key, text] : expected)
            if (text != QLatin1String("*"))
                QCOMPARE(cell(*f, row, key), text);
        f->GiveUpDocument();
        QVERIFY(f->close());
    }

    // A receipt filled from an invoice takes no line of its own: a double click on a line
    // without material says so and opens no editor; on an invoice line, or on any line of a
    // receipt without invoice, it opens the cell.
    void copiedReceiptTakesNoNewLine()
    {
        auto f = test::openEntryForm<KF_FrmMateIn>(*frame, 1000, 560);
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        const int col = g.findColumn(QStringLiteral("005"));
        // The cell is selected first and the click is sent to the viewport, because cellRect gives
        // its place in the viewport's coordinates.
        const auto doubleClick = [&](int r) {
            g.setFocus();
            g.select(r, col);
            QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(r, col).center());
        };
        typeBox(*f, 3, QStringLiteral("01"));
        // The receipt has no invoice yet, so even an empty line opens its editor.
        doubleClick(row);
        QVERIFY(test::cellEditor(g));
        // The editor must be gone before the next part, or the later check that no editor is open
        // would find this one.
        g.hideEditor();
        QCoreApplication::processEvents();
        typeBox(*f, 0, QStringLiteral("FP502"));
        // The invoice fills two lines, so row + 2 is the first line without a material.
        answered([&] { doubleClick(row + 2); }, QStringLiteral("此单据为复制单据，不能再增加分录!"));
        QVERIFY(!test::cellEditor(g));
        // Column 0 is still empty, so the refused click has not begun a new line either.
        QCOMPARE(g.textMatrix(row + 2, 0), QString());
        QCoreApplication::processEvents();   // the double click handled
        doubleClick(row);
        QVERIFY(test::cellEditor(g));
        g.hideEditor();
        test::emptyBox(*f, 0);
        f->GiveUpDocument();
        QVERIFY(f->close());
    }

    // The settlement's window asks no right of its own: a clerk without the material receipt's
    // rights starts a new receipt, audits, unaudits and deletes a stored one there, where the
    // material receipt window refuses him.
    void settlementFormAsksNoRight()
    {
        // The receipt is written straight into the tables, with an id of its own and no invoice,
        // so the test needs no right to create it.
        conn->exec(
            "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, SupplierCode, InOutFlag, "
            "Maker) VALUES (7401, '1212', 'CL7401', ?, '01', 'S1', 1, '仓管.张三')",
            {QDate(2026, 5, 20)});
        conn->exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, Price, EMoney) VALUES "
                   "(7401, 1, 'M1', 3, 3, 9)");
        // Takes the two rights from the role in the shared account set. They are granted again at
        // the end, because later tests start and audit receipts in the material receipt window.
        conn->exec("DELETE FROM Sys_RoleFunction WHERE RoleCode = '01' AND FunctionCode IN "
                   "('Kf_MaterialIn_edit', 'Kf_MaterialIn_check')");
        const DocumentOpening opening {
            .mode = QStringLiteral("2"), .id = 7401, .condition = QStringLiteral("1 = 1"), .values = {}};
        const QString refused = frame->profile().refusalText;
        {
            auto f = test::openEntryForm<KF_FrmMateIn>(*frame, 1000, 560, opening);
            // The press still returns true when the right is refused; the refusal shows in the
            // message and in the state, which stays "1".
            answered([&] { QVERIFY(f->press(QStringLiteral("xg"))); }, refused);
            QCOMPARE(f->operStatus(), QStringLiteral("1"));
            QVERIFY(f->close());
        }
        auto f = test::openEntryForm<Balance_KF_MateIn>(*frame, 1000, 560, opening);
        QVERIFY(f->press(QStringLiteral("shsh")));
        QVERIFY(!conn->scalar("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = 7401").toString().isEmpty());
        QVERIFY(f->press(QStringLiteral("shqs")));
        QVERIFY(conn->scalar("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = 7401").toString().isEmpty());
        QVERIFY(f->press(QStringLiteral("xg")));
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        // The modification is given up first, so that the delete meets the stored receipt and not
        // one being changed.
        QVERIFY(f->press(QStringLiteral("fq")));
        answered([&] { QVERIFY(f->press(QStringLiteral("sc"))); }, QStringLiteral("请确认是否删除当前单据?"));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = 7401").toInt(), 0);
        // With the only receipt of this test deleted, a new one can still be started here without
        // the edit right.
        QVERIFY(f->press(QStringLiteral("xz")));
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        f->GiveUpDocument();
        QVERIFY(f->close());
        for (const char* right : {"Kf_MaterialIn_edit", "Kf_MaterialIn_check"})
            test::Installation::grantRight(*conn, QStringLiteral("01"), QString::fromLatin1(right));
    }

    // A new receipt closed by Ctrl+X or 退出: the warehouse's receipt asks first
    // (Cancel keeps it open), the settlement's closes without a question in every state.
    void closingAnUnsavedReceipt_data()
    {
        QTest::addColumn<bool>("settlement");
        QTest::addColumn<bool>("byCtrlX");
        QTest::newRow("warehouse's, Ctrl+X") << false << true;
        QTest::newRow("warehouse's, 退出") << false << false;
        QTest::newRow("settlement's, Ctrl+X") << true << true;
        QTest::newRow("settlement's, 退出") << true << false;
    }
    void closingAnUnsavedReceipt()
    {
        QFETCH(bool, settlement);
        QFETCH(bool, byCtrlX);
        std::unique_ptr<DocumentEntryForm> f;
        if (settlement)
            f = test::openEntryForm<Balance_KF_MateIn>(*frame, 1000, 560);
        else
            f = test::openEntryForm<KF_FrmMateIn>(*frame, 1000, 560);
        // Both windows must start from a new receipt. If the window did not open in that state,
        // the test starts one itself.
        if (f->operStatus() != QLatin1String("2"))
            QVERIFY(f->press(QStringLiteral("xz")));
        {
            TestDialogScript script;   // a question not scripted here fails the test
            if (!settlement)
                script.message(QStringLiteral("单据尚未保存,是否退出?"), kAnswerCancel);
            // The key goes to the widget that has the focus, as it does for a clerk in the middle
            // of typing, and not to the form directly.
            if (byCtrlX)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier);
            else
                QVERIFY(f->press(QStringLiteral("fh")));
            QCoreApplication::processEvents();   // the close runs once the key's click is over
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The answer Cancel keeps the warehouse's receipt open, whereas the settlement's window
        // has already gone.
        QCOMPARE(f->isVisible(), !settlement);
        // The receipt that stayed open is given up before the close, which would otherwise ask the
        // same question again, this time without a script.
        if (!settlement) {
            f->GiveUpDocument();
            QVERIFY(f->close());
        }
    }

    // A receipt saved outside the list's condition it was opened with does not join the list:
    // 新增 then 放弃 shows the empty form, and "prev" the list's receipt.
    void savedOutsideTheListStaysOut()
    {
        conn->exec(
            "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, SupplierCode, InOutFlag, "
            "Maker) VALUES (7501, '1212', 'CL7501', ?, '01', 'S1', 1, '仓管.张三')",
            {QDate(2026, 5, 20)});
        conn->exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, Price, EMoney) VALUES "
                   "(7501, 1, 'M1', 3, 3, 9)");
        test::addInvoice(*conn, 507, "FP507", "S1", {{"M1", 6, 30}});
        // The condition lets only receipt 7501 into the list; its id is bound to the question mark
        // through values.
        auto f = test::openEntryForm<KF_FrmMateIn>(*frame, 1000, 560,
                                                   {.mode = QStringLiteral("2"),
                                                    .id = 7501,
                                                    .condition = QStringLiteral("a.InOutMainID = ?"),
                                                    .values = {7501}});
        QCOMPARE(f->idList(), (QVector<qint64> {7501}));
        QVERIFY(f->press(QStringLiteral("xz")));
        typeBox(*f, 3, QStringLiteral("01"));
        typeBox(*f, 0, QStringLiteral("FP507"));
        answered([&] { QTest::keyClick(f.get(), Qt::Key_F6); }, QStringLiteral("单据保存完毕! 单据号:"));
        const qint64 saved = f->documentId();
        QVERIFY(saved != 7501);
        // The save makes the new receipt the current document, but it does not meet the list's
        // condition, so the list still holds 7501 alone.
        QCOMPARE(f->idList(), (QVector<qint64> {7501}));
        QVERIFY(f->press(QStringLiteral("xz")));
        QVERIFY(f->press(QStringLiteral("fq")));
        // Giving up the second new receipt does not go back to the one just saved: the document id
        // is 0 and the invoice box is empty.
        QCOMPARE(f->documentId(), qint64(0));
        QCOMPARE(f->header().text(0), QString());
        QVERIFY(f->press(QStringLiteral("prev")));
        QCOMPARE(f->documentId(), qint64(7501));
        QVERIFY(f->close());
        // Both receipts are taken out of the shared tables, the lines before the header they
        // belong to.
        for (const qint64 id : {saved, qint64(7501)}) {
            conn->exec("DELETE FROM Gy_InOutSub WHERE InOutMainID = ?", {id});
            conn->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = ?", {id});
        }
    }

    // The settlement's receipt words its toolbar's tooltips as its own.
    void settlementFormTooltips_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tip");
        // Pairs of a toolbar key and its tooltip. The key also names the data row, so a failure
        // tells which button it concerns.
        const char* rows[][2] = {{"dy", "点击或按Ctrl+P打印"}, {"xz", "点击或按F5新增"},
                                 {"xg", "点击或按F3修改"},     {"sc", "点击或按Ctrl+D删除"},
                                 {"zh", "点击或按INSERT增行"}, {"sh", "点击或按DELETE删行"},
                                 {"bc", "点击或按F6保存"},     {"fq", "点击或按Ctrl+Q放弃"},
                                 {"bz", "点击或按F1帮助"},     {"fh", "点击或按Ctrl+X退出"}};
        for (const auto& r : rows)
            QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromUtf8(r[1]);
    }

    void settlementFormTooltips()
    {
        QFETCH(QString, key);
        QFETCH(QString, tip);
        auto f = test::openEntryForm<Balance_KF_MateIn>(*frame, 1000, 560);
        QAction* a = f->action(key);
        // Checked before the tooltip is read, since an unknown key would give no action to read it
        // from.
        QVERIFY(a);
        QCOMPARE(a->toolTip(), tip);
        f->GiveUpDocument();
        QVERIFY(f->close());
    }

    // A stored receipt shows each line's unit price as its amount over its quantity, unrounded,
    // whatever price was stored; a line of no quantity shows none. Both windows show it so.
    void shownPriceIsAmountOverQuantity()
    {
        conn->exec(
            "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, SupplierCode, InOutFlag, "
            "Maker) VALUES (7301, '1212', 'CL7301', ?, '01', 'S1', 1, '仓管.张三')",
            {QDate(2026, 5, 20)});
        // The stored prices 3, 2 and 5 are wrong on purpose. Shown must be 10 / 3, then 10 / 4 =
        // 2.5, and nothing for the line with a quantity of 0, where the division is not possible.
        conn->exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, Price, EMoney) VALUES "
                   "(7301, 1, 'M1', 3, 3, 10), (7301, 2, 'M2', 4, 2, 10), (7301, 3, 'M2', 0, 5, 10)");
        const DocumentOpening opening {
            .mode = QStringLiteral("2"), .id = 7301, .condition = QStringLiteral("1 = 1"), .values = {}};
        // Takes the common base class, so that one check serves both windows.
        const auto check = [](DocumentEntryForm& f) {
            const int row = f.lines().fixedRows();
            // 10 / 3 has no exact decimal form, so the cell's number is compared with a tolerance.
            // A price rounded to 3.33 would still fail.
            QVERIFY(qFuzzyCompare(Val(cell(f, row, "007")), 10.0 / 3));
            QCOMPARE(cell(f, row + 1, "007"), QStringLiteral("2.5"));
            QCOMPARE(cell(f, row + 2, "007"), QString());
        };
        {
            auto f = test::openEntryForm<KF_FrmMateIn>(*frame, 1000, 560, opening);
            check(*f);
            QVERIFY(f->close());
        }
        auto f = test::openEntryForm<Balance_KF_MateIn>(*frame, 1000, 560, opening);
        check(*f);
        QVERIFY(f->close());
        // Removes the lines and then their header, so that the receipt does not show up in the
        // lists of later tests.
        conn->exec("DELETE FROM Gy_InOutSub WHERE InOutMainID = 7301");
        conn->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = 7301");
    }

    // An invoice with one material on two lines: both lines are received, the receipt audited.
    void invoiceRepeatingAMaterial()
    {
        auto f = test::openEntryForm<KF_FrmMateIn>(*frame, 1000, 560);
        typeBox(*f, 3, QStringLiteral("01"));
        typeBox(*f, 0, QStringLiteral("FP503"));
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));
        // The two lines of M1 must stay apart; they are not merged into one.
        QCOMPARE(cell(*f, row + 1, "001"), QStringLiteral("M1"));
        answered([&] { QTest::keyClick(f.get(), Qt::Key_F6); }, QStringLiteral("单据保存完毕! 单据号:"));
        const qint64 id = f->documentId();
        QVERIFY(id != 0);
        // The sum over the stored lines is 10 + 4 = 14, so neither of the two was dropped or
        // overwritten by the other.
        QCOMPARE(conn->scalar("SELECT SUM(FactReceiptQuan) FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toDouble(),
                 14.0);
        QCOMPARE(settledOn(503).toDate(), QDate(2026, 5, 20));
        QVERIFY(f->press(QStringLiteral("shsh")));
        // The audit must also go through with the material on two lines, which the checker's name
        // in the header proves.
        QCOMPARE(conn->scalar("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString().isEmpty(),
                 false);
        QVERIFY(f->close());
    }
};

// QTEST_MAIN defines main, so this test class is built as a program of its own, separate from the
// other tests.
QTEST_MAIN(TstMateInForm)
#include "tst_mate_in_form.moc"
