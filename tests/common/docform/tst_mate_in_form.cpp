// The material receipt windows driven as a clerk drives them, on a fresh account set: an
// invoice typed into the invoice box fills the supplier and the lines, the receipt is saved
// (the invoice marked settled), audited (nothing posted), refused to change while audited,
// unaudited and deleted (the invoice's marks off again); a second receipt of the same invoice
// is refused at the invoice box. The settlement's window shows the same receipt.

#include <QApplication>
#include <QDir>
#include <QTest>

#include "common/docform/kf_frm_mate_in.h"
#include "common/frame/library_frame.h"
#include "common/print/preview_window.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_output.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/invoice_rows.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"

using namespace qorv;
using test::cell;
using test::typeBox;

namespace {

const QString kDate = QStringLiteral("2026-05-20");

// Runs an action that must bring up exactly the given message. The script is set up first, since
// the message appears while act() is still running. A failed check returns from this helper only:
// the failure is recorded, but the calling case goes on to its next line.
void answered(const std::function<void()> &act, const QString &message)
{
    TestDialogScript script;
    script.message(message);
    act();
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

} // namespace

// The cases share one account set and keep apart by their data: invoice 501 for the full round,
// 502 for the refused save, and receipt 7301, inserted by hand, for the prices. Each case must
// leave no receipt behind, because lineRefusedAtSave counts all receipts of bill code 1212 and
// expects none.
class TstMateInForm : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    QVariant settledOn(qint64 invoice)
    {
        // Returned as a QVariant so that the callers can tell an open invoice, whose date is null,
        // from a settled one.
        return conn->scalar("SELECT BanlanceDate FROM Cg_InvoiceMain WHERE InvoiceMainID = ?", {invoice});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBMATEINFORM"),
                                 {"Kf_MaterialIn", "Kf_MaterialIn_edit", "Kf_MaterialIn_check"}));
        Connection &c = *conn;
        // The warehouse values stock by planned price (计划价法), which is why the receipt's planned
        // amount is checked further down.
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl, pricemode) VALUES ('01', ?, 0, ?)",
               {QStringLiteral("原料库"), QStringLiteral("计划价法")});
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '01')");
        c.exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', ?)", {QStringLiteral("纸业公司")});
        // The planned price of 3 differs on purpose from the figures on the invoice lines. M1's
        // planned amount must come out as 10 × 5 = 50 from the invoice; taken from the material it
        // would be 30.
        for (const char *m : {"M1", "M2"})
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice) VALUES (?, ?, 'A4', ?, 1, 0, 0, 0, 0, 0, 3)",
                   {QString::fromLatin1(m), QStringLiteral("铜版纸") + QString::fromLatin1(m), QStringLiteral("张")});
        // The first line's 10 and 55 give the unit price 5.5, and its 10 and 5 give the planned
        // amount 50. The last line, flagged true, is a charge: it names M1 again but must not
        // become a receipt line.
        test::addInvoice(c, 501, "FP501", "S1", {{"M1", 10, 55, 5}, {"M2", 4, 20, 4.5}, {"M1", 1, 9, 0, true}});
        test::addInvoice(c, 502, "FP502", "S1", {{"M1", 2, 8}, {"M2", 3, 9}});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init() { startStockFrame(); }

    void invoiceToReceiptAndBack()
    {
        // Declared outside the blocks because the settlement's window and the deletion reopen this
        // same receipt. Each block closes its form before the next one opens.
        qint64 id = 0;
        {
            auto f = test::openEntryForm<KF_FrmMateIn>(*frame, 1000, 560);
            QCOMPARE(f->operStatus(), QStringLiteral("2"));
            QCOMPARE(f->header().text(1), kDate);
            QCOMPARE(f->header().text(9), QStringLiteral("张三"));
            typeBox(*f, 3, QStringLiteral("01"));
            typeBox(*f, 0, QStringLiteral("FP501"));
            // The box shows the invoice number while its tag holds the invoice's key, here 501.
            QCOMPARE(f->header().tag(0), QStringLiteral("501"));
            QCOMPARE(f->header().text(4), QStringLiteral("纸业公司"));
            const int row = f->lines().fixedRows();
            QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));
            QCOMPARE(cell(*f, row, "002"), QStringLiteral("铜版纸M1"));
            QCOMPARE(cell(*f, row, "005"), QStringLiteral("10"));
            // Unit price from the invoice line: 55 / 10 = 5.5.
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
            // The planned amount has to reach the stored line as well as the grid: 10 × 5 = 50.
            QCOMPARE(conn->scalar("SELECT PlanMoney FROM Gy_InOutSub WHERE InOutMainID = ? AND InOutSubID = 1", {id})
                         .toDouble(),
                     50.0);
            // Saving alone settles the invoice; the receipt has not been audited yet at this
            // point.
            QCOMPARE(settledOn(501).toDate(), QDate(2026, 5, 20));

            QVERIFY(f->press(QStringLiteral("shsh")));
            QCOMPARE(f->header().text(10), QStringLiteral("张三"));
            // The count covers the whole stock table, which works because no case of this class
            // puts stock on hand.
            QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Kf_NowQuan").toInt(), 0);
            answered([&] { QTest::keyClick(f.get(), Qt::Key_F3); }, QStringLiteral("该单据已审核或记帐,不能修改或删除!"));
            // The refusal must leave the window as it was. Status 1 belongs to the stored receipt
            // here, against 2 for a new one.
            QCOMPARE(f->operStatus(), QStringLiteral("1"));
            test::keepShot(*f, QStringLiteral("material_receipt_audited"));
            const QString dir = test::screenshotDir();
            // The print preview is exercised only when a screenshot directory is set, because the
            // PDF is written there.
            if (!dir.isEmpty()) {
                TestDialogScript script;
                // The handler is registered before yl is pressed and is run on the preview that
                // the button opens. It writes the pages to the PDF and then triggers the preview's
                // own fh action.
                script.form<DY_Tybbyldy>([&](DY_Tybbyldy &p) {
                    QString why;
                    QVERIFY2(writePdf(p.Tydy(), QDir(dir).filePath("material_receipt.pdf"), {}, &why), qPrintable(why));
                    p.key(QStringLiteral("fh"))->trigger();
                });
                QVERIFY(f->press(QStringLiteral("yl")));
                QVERIFY2(script.finished(), qPrintable(script.report()));
            }
            // Unaudited before closing, since the deletion at the end would be refused on an
            // audited receipt. The receipt itself stays stored, so the invoice is still settled
            // for the next block.
            QVERIFY(f->press(QStringLiteral("shqs")));
            QVERIFY(f->close());
        }
        {
            // A second receipt of the invoice: the invoice box refuses it.
            auto f = test::openEntryForm<KF_FrmMateIn>(*frame, 1000, 560);
            answered([&] { typeBox(*f, 0, QStringLiteral("FP501")); }, QStringLiteral("此发票不存在或已生成材料入库单!"));
            // An empty tag and an empty first line show that the refused invoice filled nothing.
            QVERIFY(f->header().tag(0).isEmpty());
            QCOMPARE(cell(*f, f->lines().fixedRows(), "001"), QString());
            test::emptyBox(*f, 0);
            // The new document is given up unsaved before the window is closed, and close() must
            // then succeed.
            f->GiveUpDocument();
            QVERIFY(f->close());
        }
        {
            // The settlement's window shows the same receipt, without an invoice box.
            auto f = test::openEntryForm<Balance_KF_MateIn>(
                *frame, 1000, 560, {.mode = QStringLiteral("2"), .id = id, .condition = QStringLiteral("1 = 1"), .values = {}});
            // Without the invoice box the numbering moves down by one: the date is box 0 here and
            // box 1 in KF_FrmMateIn, the supplier 3 here and 4 there.
            QCOMPARE(f->header().text(0), kDate);
            QCOMPARE(f->header().text(3), QStringLiteral("纸业公司"));
            QCOMPARE(cell(*f, f->lines().fixedRows(), "005"), QStringLiteral("10"));
            test::keepShot(*f, QStringLiteral("settlement_material_receipt"));
            QVERIFY(f->close());
        }
        // The receipt is opened by its id; the condition 1 = 1 is true for every row, so it
        // narrows nothing.
        auto f = test::openEntryForm<KF_FrmMateIn>(
            *frame, 1000, 560, {.mode = QStringLiteral("2"), .id = id, .condition = QStringLiteral("1 = 1"), .values = {}});
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerOk);
            QTest::keyClick(f.get(), Qt::Key_D, Qt::ControlModifier);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toInt(), 0);
        // Deleting the receipt clears the settlement date, so the invoice counts as open again.
        QVERIFY(settledOn(501).isNull());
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
        f->setCell(row + 1, QStringLiteral("005"), QString());
        answered([&] { QTest::keyClick(f.get(), Qt::Key_F6); }, QStringLiteral("(第 2 条单据分录)-数量不能为零!"));
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        // Zero is right only because invoiceToReceiptAndBack has deleted its own receipt of this
        // bill code.
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1212'").toInt(), 0);
        QVERIFY(settledOn(502).isNull());
        f->GiveUpDocument();
        QVERIFY(f->close());
    }

    // A stored receipt shows each line's unit price as its amount over its quantity, unrounded,
    // whatever price was stored; a line of no quantity shows none. Both windows show it so.
    void shownPriceIsAmountOverQuantity()
    {
        // The receipt is inserted directly because its stored prices have to disagree with its
        // amounts and quantities.
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, WhCode, SupplierCode, InOutFlag, "
                   "Maker) VALUES (7301, '1212', 'CL7301', ?, '01', 'S1', 1, '仓管.张三')",
                   {QDate(2026, 5, 20)});
        conn->exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, Price, EMoney) VALUES "
                   "(7301, 1, 'M1', 3, 3, 10), (7301, 2, 'M2', 4, 2, 10), (7301, 3, 'M2', 0, 5, 10)");
        const DocumentOpening opening{.mode = QStringLiteral("2"), .id = 7301, .condition = QStringLiteral("1 = 1"),
                                         .values = {}};
        // Taking the base class DocumentEntryForm lets the same checks run on both window classes.
        const auto check = [](DocumentEntryForm &f) {
            const int row = f.lines().fixedRows();
            // 10 / 3 has no finite decimal form, so the cell is compared as a number.
            // qFuzzyCompare allows a relative difference of about one in 10^12, so a price rounded
            // to a few decimals, such as 3.3333, would fail.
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
        // Removes the hand-made receipt, lines first, so that the shared account set is left
        // without it.
        conn->exec("DELETE FROM Gy_InOutSub WHERE InOutMainID = 7301");
        conn->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = 7301");
    }
};

QTEST_MAIN(TstMateInForm)
#include "tst_mate_in_form.moc"
