// The purchase receipt window driven as a clerk drives it, on a fresh account
// set: a new receipt typed into the header boxes and the line cells, the
// amounts the lines compute, the messages of the line checks, stored receipts
// shown and paged through, changed, given up and deleted, the questions of
// closing and deleting, and the printed receipt.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/forms/controls/ftextbox.h"
#include "common/windows/stockforms/kf_frm_stock_in.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/stock/stock_audit.h"
#include "common/forms/lookup/lookup_service.h"
#include "platform/compat/numbers.h"
#include "common/forms/print/preview_window.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_output.h"
#include "tests/support/print_test_util.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/stored_lines.h"
#include "common/documents/docstate/document_state.h"

using namespace qorv;
using test::cell;
using test::typeBox;
using test::typeCell;

namespace {

// The login date, expected in the date box of a new receipt. addReceipt() writes the same day as
// QDate(2026, 5, 20) and lineChecks_data() uses the day before as a refused expiry date, so the
// three change together.
const QString kDate = QStringLiteral("2026-05-20");

// A stored receipt line: material, due and received quantity, price, amount.
struct StoredLine
{
    // Read with fromLatin1(), so a code has to be plain ASCII. It must name a material of
    // addFixture() when the window is to show or check it.
    const char* material;
    // Given as positive figures for red receipts too: addReceipt() puts the minus on the
    // quantities and the amount and leaves the price as it is.
    double due, received, price, amount;
};

}   // namespace

// The tests share one database, filled once in initTestCase(), and the stock options of the frame.
// Lines are addressed by column key: 001 material, 006 batch, 007 due, 011 received, 008 price,
// 009 amount, 012 and 013 plan price and plan amount, 014 to 017 the auxiliary unit with its rate
// and quantity, 018 grade. Header boxes go by number: 0 notice, 1 date, 2 receipt number, 3
// warehouse, 4 supplier, 5 class, 10 remark, 11 maker, 12 checker.
class TstStockInForm : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    // ------------------------------------------------------------ the data

    void addFixture()
    {
        // Base data for the whole run, inserted once. A test that changes any of it has to put it
        // back, as missingBaseData() and shortNoticeNumber() do, because init() clears receipts
        // and leaves these tables alone.
        Connection& c = *conn;
        // Warehouse 01 is the plain case: no goods areas, no plan price, no counting. The other
        // three each differ from it in one property, so a test can tell which property caused a
        // column to show or a message to appear.
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('01', ?, 0)", {QStringLiteral("原料库")});
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl, pricemode) VALUES ('02', ?, 0, ?)",
               {QStringLiteral("计划库"), QStringLiteral("计划价法")});
        // FreezeFlag 1 marks the warehouse as being counted; the window refuses it when its code
        // is typed.
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl, FreezeFlag) VALUES ('03', ?, 0, 1)",
               {QStringLiteral("盘点库")});
        // The one warehouse with ishqgl 1. Its goods-area column shows when the KF_Area option is
        // on as well.
        c.exec("INSERT INTO Gy_Warehouse (WhCode, WhName, ishqgl) VALUES ('04', ?, 1)", {QStringLiteral("货区库")});
        // The login user 001 gets a right to each of the four warehouses, here and in the two
        // statements below. The undo statement in missingBaseData_data() inserts the same four
        // rows again, so a warehouse added here belongs there too.
        for (const char* wh : {"03", "04"})
            c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', ?)", {QString::fromLatin1(wh)});
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '01')");
        c.exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '02')");
        c.exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', ?)", {QStringLiteral("纸业供应商")});
        struct M
        {
            // The code and the name are narrow literals; the name holds Chinese text and therefore
            // goes through fromUtf8() below.
            const char* code;
            const char* name;
            // Flags of 0 or 1 bound to ispurchase, ispcgl, isbzqgl, IsGrade and IsAssiUnit in that
            // order. The stop flag is a fixed 0 in the statement between the first two.
            int purchase, batch, shelf, grade, assi;
            double plan;
        };
        // Each material carries one trait the line checks need: M1 an auxiliary unit and plan
        // price 2, M2 batches, M3 a shelf life, M4 no purchase right, M5 a grade. Four of the five
        // can be purchased, which is the row count materialLookup() expects, so a sixth
        // purchasable material here changes that figure.
        const M materials[] = {{"M1", "铜版纸", 1, 0, 0, 0, 1, 2},
                               {"M2", "油墨", 1, 1, 0, 0, 0, 0},
                               {"M3", "胶水", 1, 0, 1, 0, 0, 0},
                               {"M4", "废纸", 0, 0, 0, 0, 0, 0},
                               {"M5", "白卡纸", 1, 0, 0, 1, 0, 0}};
        for (const M& m : materials)
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice, ExpireDay, purinvcon1, purinvcon2) "
                   "VALUES (?, ?, 'A4', ?, ?, 0, ?, ?, ?, ?, ?, 30, 1, 1)",
                   {m.code, QString::fromUtf8(m.name), QStringLiteral("张"), m.purchase, m.batch, m.shelf, m.grade,
                    m.assi, m.plan});
        // M1's default auxiliary unit: 500 primary units to 1 box. A received quantity of 1000
        // therefore shows as 1000 * 1 / 500 = 2.00 boxes.
        c.exec("INSERT INTO Gy_UnitConver (mnumber, AssiUnitCode, AssiUnitName, ConverRate1, ConverRate2, DefaultFlag) "
               "VALUES ('M1', 'X', ?, 500, 1, 1)",
               {QStringLiteral("箱")});
        // The single grade inserted here. Typing Z in the grade cell is refused because no row has
        // that code.
        c.exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('A', ?)", {QStringLiteral("一等品")});
    }

    // A stored receipt of warehouse `wh` dated kDate.
    void addReceipt(qint64 id, const QString& wh, const QVector<StoredLine>& lines, bool red = false,
                    const QString& checker = QString())
    {
        // Writes the header and the lines straight into the tables. Neither a notice nor the
        // current stock is updated, so a test that needs those to agree with the receipt sets them
        // up itself.
        Connection& c = *conn;
        Transaction tx(c);
        // A red receipt is stored with negative quantities and amounts and a positive price: 5 at
        // 3 becomes -5, 3 and -15, which keeps amount = quantity * price.
        const double sign = red ? -1 : 1;
        // The number is built from the id, so receipt 11 is CR11. The maker is stored with a role
        // before the dot, and the window is expected to show the part after it. An empty checker
        // makes the receipt unaudited, a name makes it audited.
        c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, RedBlueFlag, BillDate, "
               "SupplierCode, InOutClassCode, Maker, KFChecker) VALUES (?, '1201', ?, ?, 1, ?, ?, 'S1', '01', ?, ?)",
               {id, QStringLiteral("CR%1").arg(id), wh, red ? 1 : 0, QDate(2026, 5, 20), QStringLiteral("仓管.张三"),
                checker});
        // Lines are numbered from 1 in the order given; ++n stands once in the argument list of
        // each insert.
        int n = 0;
        // The plan amount is the received quantity times 2, the plan price of M1: 8 received gives
        // 16, or -16 on a red receipt.
        for (const StoredLine& l : lines)
            c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, QuanReceipt, FactReceiptQuan, Price, "
                   "EMoney, PlanMoney) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                   {id, ++n, QString::fromLatin1(l.material), sign * l.due, sign * l.received, l.price, sign * l.amount,
                    sign * l.received * 2});
        // Header and lines become visible to the windows together, so no window can read the
        // header without its lines.
        tx.commit();
    }

    // Lines go before headers, so at no point does a line stand without its header.
    void clearReceipts()
    {
        conn->exec("DELETE FROM Gy_InOutSub");
        conn->exec("DELETE FROM Gy_InOutMain");
    }

    // Called by the tests that insert notices under fixed ids such as 70 or 80. init() does not do
    // it, so a notice stays in the tables until the next call.
    void clearNotices()
    {
        conn->exec("DELETE FROM Cg_PurReciptSub");
        conn->exec("DELETE FROM Cg_PurReciptMain");
    }

    // ------------------------------------------------------------ driving the form

    // A new receipt in warehouse 01 of two lines: 3 of M1 at 2, 1 of M3 at 1.
    std::unique_ptr<KF_FrmStockIn> twoLineReceipt()
    {
        // With auxiliary units off, M1 brings no box and no rate into the line, and the save has
        // just the quantity, price and amount to deal with. The option is set before the window
        // opens.
        frame->stockOptions().AssiUnit = 0;
        auto f = openForm({});
        typeBox(*f, 3, QStringLiteral("01"));
        // The rows above fixedRows() hold the titles, so this is the first line a clerk can type
        // in.
        const int row = f->lines().fixedRows();
        // The order matters. A quantity typed before the material is refused, and a price typed
        // before the quantity is emptied again, so each line is typed as material, quantity,
        // price.
        typeCell(*f, row, "001", QStringLiteral("M1"));
        typeCell(*f, row, "011", QStringLiteral("3"));
        typeCell(*f, row, "008", QStringLiteral("2"));
        typeCell(*f, row + 1, "001", QStringLiteral("M3"));
        typeCell(*f, row + 1, "011", QStringLiteral("1"));
        typeCell(*f, row + 1, "008", QStringLiteral("1"));
        // The receipt is still unsaved in the new state. The caller owns the window and has to
        // expect the question about leaving it unsaved when closing.
        return f;
    }

    // An empty opening starts a new receipt. Mode "2" shows the stored receipt of the given id
    // with the condition's receipts to page through, and mode "3" shows it for viewing. The caller
    // owns the returned window.
    std::unique_ptr<KF_FrmStockIn> openForm(const DocumentOpening& opening)
    {
        return test::openEntryForm<KF_FrmStockIn>(*frame, 900, 560, opening);
    }

    // Sets a cell without the cell editor, so a line can reach a state that typing would stop at
    // once, such as a material whose quantity is gone. That lets a test see what the save itself
    // says about it.
    static void setCellQuietly(KF_FrmStockIn& f, int row, const char* key, const QString& text)
    {
        f.setCell(row, QString::fromLatin1(key), text);
    }

private slots:
    void initTestCase()
    {
        // QVERIFY leaves this function on failure, so addFixture() runs with an open connection or
        // not at all. The login is saved last, as user 001, whose warehouse rights addFixture()
        // has just inserted.
        QVERIFY(openStockWindows(QStringLiteral("DBSTOCKIN"), {"Kf_StockIn", "Kf_StockIn_edit", "Kf_StockIn_check"}));
        addFixture();
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase() { closeStockWindows(); }

    void init()
    {
        // Qt Test runs init() before each test and again before each data row, so rows do not see
        // each other's receipts. Auxiliary units start switched on; a test that wants them off
        // sets the option to 0 after this and before it opens its window.
        startStockFrame();
        frame->stockOptions().AssiUnit = 1;
        clearReceipts();
    }

    // The entry opening: a new blue receipt with the maker, the date and the
    // receipt class filled, the toolbar of the new state; a warehouse typed
    // by its code shows its name; lines typed cell by cell fill from the
    // material and compute their amounts.
    void newReceiptTyped()
    {
        // Walks one new receipt through its whole unsaved life, so the later blocks depend on the
        // lines and the cursor position the earlier ones leave.
        auto f = openForm({});
        // The state is a text: "1" browsing, "2" new, "3" changing. The tests below lean on these
        // three values to tell whether a save, a give-up or a refusal took effect.
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(f->header().text(11), QStringLiteral("张三"));
        QCOMPARE(f->header().text(1), kDate);
        QCOMPARE(f->header().text(5), QStringLiteral("采购入库"));
        // A box that stands for a code shows the name as its text and keeps the code as its tag.
        // Checks on what was chosen therefore look at the tag, checks on what the clerk sees at
        // the text.
        QCOMPARE(f->header().tag(5), QStringLiteral("01"));
        QVERIFY(f->blueOption()->isChecked());
        for (const char* on : {"zh", "sh", "bc", "fq", "bz", "fh"})
            QVERIFY2(f->action(QString::fromLatin1(on))->isEnabled(), on);
        // Audit, unaudit, delete, print and paging need a stored receipt, which a new one is not
        // yet, so they stay off until the save.
        for (const char* off : {"dy", "yl", "xz", "xg", "sc", "shsh", "shqs", "first", "last"})
            QVERIFY2(!f->action(QString::fromLatin1(off))->isEnabled(), off);

        {
            // The expected message is queued before the key that raises it, and finished()
            // afterwards tells whether it came. Each block has its own script, so a message left
            // over in one cannot satisfy the next.
            TestDialogScript script;   // no line before the warehouse
            script.message(QStringLiteral("请先输入仓库!"));
            f->lines().setFocus();
            f->lines().select(f->lines().fixedRows(), f->lines().findColumn("001"));
            QTest::keyClick(&f->lines(), 'M');
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        typeBox(*f, 3, QStringLiteral("01"));
        QCOMPARE(f->header().text(3), QStringLiteral("原料库"));
        QCOMPARE(f->header().tag(3), QStringLiteral("01"));
        typeBox(*f, 4, QStringLiteral("S1"));
        QCOMPARE(f->header().text(4), QStringLiteral("纸业供应商"));
        typeBox(*f, 10, QStringLiteral("a'b"));   // no field takes an apostrophe
        QCOMPARE(f->header().text(10), QStringLiteral("ab"));

        // Still the first line: the refused key press above left nothing in it.
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "002"), QStringLiteral("铜版纸"));
        QCOMPARE(cell(*f, row, "004"), QStringLiteral("张"));
        QCOMPARE(cell(*f, row, "014"), QStringLiteral("箱"));   // the default auxiliary unit
        QCOMPARE(cell(*f, row, "015"), QStringLiteral("500"));
        // The cell shows the unit's name while its code is kept in a separate column, reached by
        // index and not by key. Both have to follow the material, because the code is what gets
        // stored.
        QCOMPARE(f->lines().textMatrix(row, KF_FrmStockIn::AssiUnitCode), QStringLiteral("X"));
        // Column 0 carries an asterisk on a line that is in use; browseAndPage() checks that it is
        // empty on the first unused one.
        QCOMPARE(f->lines().textMatrix(0 + row, 0), QStringLiteral("*"));
        // Enter after the material goes on to the quantity received, not past it to the price.
        QCOMPARE(f->lines().col(), f->lines().findColumn("011"));
        typeCell(*f, row, "011", QStringLiteral("1000"));
        typeCell(*f, row, "008", QStringLiteral("2.5"));
        // 1000 at 2.5 makes 2500.00, 1000 / 500 makes 2.00 boxes, and 1000 at the plan price of 2
        // makes 2000.00. The price typed last does not disturb the two figures that depend on the
        // quantity alone.
        QCOMPARE(cell(*f, row, "009"), QStringLiteral("2500.00"));
        QCOMPARE(cell(*f, row, "016"), QStringLiteral("2.00"));
        QCOMPARE(cell(*f, row, "013"), QStringLiteral("2000.00"));   // plan price 2

        // Alt+C copies the line under the cursor to the first free row.
        f->lines().select(row, f->lines().findColumn("002"));
        // The copy takes the computed amount along with the material, so the new line does not
        // have to be typed again to get it.
        QTest::keyClick(&f->lines(), Qt::Key_C, Qt::AltModifier);
        QCOMPARE(cell(*f, row + 1, "001"), QStringLiteral("M1"));
        QCOMPARE(cell(*f, row + 1, "009"), QStringLiteral("2500.00"));
        QCOMPARE(f->lines().usedLines(), 2);
        // Deleting works on the line under the cursor. The cursor is put on the copy first, so
        // that the original line is the one left for the checks below.
        f->lines().select(row + 1, f->lines().findColumn("002"));
        {
            // No answer is given here, so the question gets the script's default one, which
            // confirms: the line count drops from 2 to 1.
            TestDialogScript script;   // delete asks while the row is red
            script.message(QStringLiteral("请确认是否删除当前记录?"));
            QVERIFY(f->press(QStringLiteral("sh")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->lines().usedLines(), 1);

        // Closing in the new state asks; Cancel keeps the typed line.
        {
            // close() returns false when the question is cancelled, and the window stays open with
            // its contents.
            TestDialogScript script;
            script.message(QStringLiteral("单据尚未保存,是否退出?"), kAnswerCancel);
            QVERIFY(!f->close());
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));

        // Taken before giving up, while the typed line is still on the form.
        test::keepShot(*f, QStringLiteral("purchase_receipt_new"));

        // Giving up on a day without receipts empties the form.
        QVERIFY(f->press(QStringLiteral("fq")));
        // Giving up looks for the receipts of the day, and init() has deleted them, so there is
        // nothing to show: the id becomes 0 and the boxes and lines are empty. deleteReceipts()
        // covers the case where the day has receipts.
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QCOMPARE(f->documentId(), 0);
        QCOMPARE(f->header().text(3), QString());
        QCOMPARE(cell(*f, row, "001"), QString());
        QVERIFY(f->close());   // browsing: no question
    }

    // F2 on the material cell opens the purchasable materials; the chosen
    // code fills the line as if typed.
    void materialLookup()
    {
        // The warehouse comes first, because the grid takes no line before one is entered.
        auto f = openForm({});
        typeBox(*f, 3, QStringLiteral("01"));
        LineGrid& g = f->lines();
        const int row = g.fixedRows();
        // F2 acts on the current cell, so the grid needs the focus and the cursor on the material
        // column before the key is sent.
        g.setFocus();
        g.select(row, g.findColumn("001"));
        {
            TestDialogScript script;
            // The handler runs while the lookup is open and closes it with the button. M4 is
            // absent from the list because its purchase flag is 0, which leaves M1, M2, M3 and M5
            // under the title row.
            script.form<XT_TybmczFrm>([](XT_TybmczFrm& l) {
                QCOMPARE(l.CzxsGrid()->rows(), 5);   // the title row and the four purchasable materials
                l.CodeText()->setText(QStringLiteral("M5"));
                QTest::mouseClick(l.Command1(), Qt::LeftButton);
            });
            QTest::keyClick(&g, Qt::Key_F2);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The chosen code comes back into the open cell editor and is not yet accepted. The Return
        // below is what makes the line fill, just as after typing, and the material name proves
        // that it did.
        QLineEdit* line = test::cellEditor(g);
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("M5"));
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(cell(*f, row, "002"), QStringLiteral("白卡纸"));
        // The receipt is still new, so closing asks. Here the question goes to the script's
        // default answer, which lets the window close. The tests that leave an unsaved receipt
        // behind end in the same way.
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存"));
        f->close();
    }

    // "红字" in the new state restarts the receipt in red; the current-stock
    // query names what the line holds.
    void redSwitchAndStockQuery()
    {
        // Starts with a warehouse and no line, the state in which the stock query lacks its
        // material.
        auto f = openForm({});
        typeBox(*f, 3, QStringLiteral("01"));
        const int row = f->lines().fixedRows();
        {
            TestDialogScript script;
            // Without a material in the line there is nothing to look up, and the query says so
            // instead of reporting a stock of 0.
            script.message(QStringLiteral("输入信息不全,无法统计现存量!"));
            f->stockMenu()->actions().first()->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        typeCell(*f, row, "001", QStringLiteral("M1"));
        {
            TestDialogScript script;
            // The message uses the names, not the codes. The stock is 0 because the fixture
            // inserts no stock row for M1.
            script.message(QStringLiteral("仓库:原料库,物料:铜版纸,现存量为:0"));
            f->lines().select(row, f->lines().findColumn("002"));
            f->stockMenu()->actions().first()->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        {
            // The click takes the focus from the grid: its cursor goes to the corner, and the line
            // left, a material without its quantity, is checked on the way.
            TestDialogScript script;
            script.message(QStringLiteral("实收数量不能为零!"));
            QTest::mouseClick(f->redOption(), Qt::LeftButton);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The message about the missing quantity does not hold the switch back: the receipt turns
        // red and is started afresh, which also empties the warehouse box.
        QVERIFY(f->redOption()->isChecked());
        QCOMPARE(f->titleLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QCOMPARE(cell(*f, row, "001"), QString());   // the typed line is gone
        QCOMPARE(f->header().text(3), QString());
        // The colour can still be switched in the new state. On a stored receipt the option is
        // disabled, as browseAndPage() checks.
        QVERIFY(f->redOption()->isEnabled());
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存"));
        f->close();
    }

    // Amounts of a typed line: quantity and price (and the amount typed
    // instead of the price) in the order the clerk types them.
    void amounts_data()
    {
        // The order is part of the test, because the cell typed last decides which of price and
        // amount is computed from the other.
        QTest::addColumn<QStringList>("typed");   // "key=text" in typing order
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("planAmount");
        // 4 at 2.5 is 10.00, and 4 at M1's plan price of 2 is 8.00. The price keeps the form it
        // was typed in.
        QTest::newRow("quantity then price") << QStringList {"011=4", "008=2.5"} << "2.5"
                                             << "10.00"
                                             << "8.00";
        // Typing the price writes the amount with two decimals, but a later change of the quantity
        // writes the bare product: 3 * 1.1 shows as 3.3, not 3.30. The plan amount keeps its two
        // decimals, 3 * 2 = 6.00.
        QTest::newRow("quantity changed after the price, unrounded")
            << QStringList {"011=2", "008=1.1", "011=3"} << "1.1"
            << "3.3"
            << "6.00";
        // An amount may stand alone until the quantity arrives; then the price follows as 10 / 4 =
        // 2.50 and the amount stays as typed.
        QTest::newRow("amount then quantity gives the price") << QStringList {"009=10", "011=4"} << "2.50"
                                                              << "10"
                                                              << "8.00";
        // 10 / 3 is rounded to 3.33 for the price. The amount is not computed back from it, so it
        // remains 10 and does not become 9.99.
        QTest::newRow("quantity then amount gives the price") << QStringList {"011=3", "009=10"} << "3.33"
                                                              << "10"
                                                              << "6.00";
        // Without a quantity there is no amount to compute, so the typed price is dropped and the
        // three cells end up empty.
        QTest::newRow("price without quantity is emptied") << QStringList {"008=3"} << ""
                                                           << ""
                                                           << "";
        // 1.5 * 0.35 is 0.525. Half away from zero gives 0.53, where rounding half to even would
        // give 0.52.
        QTest::newRow("price rounds half away from zero") << QStringList {"011=1.5", "008=0.35"} << "0.35"
                                                          << "0.53"
                                                          << "3.00";
    }
    void amounts()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(QString, planAmount);
        // The auxiliary units are on here, as init() leaves them, so the amounts are checked on a
        // line that carries a unit and a rate too.
        auto f = openForm({});
        typeBox(*f, 3, QStringLiteral("01"));
        const int row = f->lines().fixedRows();
        // The material is typed before the listed cells, and M1 is used because its plan price of
        // 2 makes the plan amount visible.
        typeCell(*f, row, "001", QStringLiteral("M1"));
        // Each step goes through the cell editor, so the recalculation runs after each cell and
        // not once at the end. An entry is cut at the equals sign into key and text.
        for (const QString& t : typed) {
            const QStringList kv = t.split(QLatin1Char('='));
            typeCell(*f, row, kv[0].toLatin1().constData(), kv[1]);
        }
        QCOMPARE(cell(*f, row, "008"), price);
        QCOMPARE(cell(*f, row, "009"), amount);
        QCOMPARE(cell(*f, row, "013"), planAmount);
        TestDialogScript script;
        script.message(QStringLiteral("单据尚未保存"));
        f->close();
    }

    // The checks of a typed cell: the message, and the cell the editor
    // opens on to correct.
    void lineChecks_data()
    {
        // The entry "down" is no cell: it sends the Down key, which leaves the line and so starts
        // the checks that wait until then.
        QTest::addColumn<QStringList>("typed");   // "key=text"; the last one fails
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fixAt");
        // Set to 1 in a single row, the missing batch number. The other rows leave it at 0, so
        // that M2 can be typed without a batch number.
        QTest::addColumn<int>("batch");   // KF_Batch
        QTest::addColumn<bool>("red");
        // M4 exists but has purchase flag 0, and it gets the same message as the unknown code in
        // the next row.
        QTest::newRow("material not purchasable") << QStringList {"001=M4"} << "此物料编码不存在或不具有采购属性!"
                                                  << "001" << 0 << false;
        QTest::newRow("unknown material") << QStringList {"001=ZZ"} << "此物料编码不存在或不具有采购属性!"
                                          << "001" << 0 << false;
        // The editor opens on the cell that is missing, not on the one that was typed: the
        // quantity was entered, the material is what has to be corrected.
        QTest::newRow("quantity before material") << QStringList {"011=5"} << "请先输入物料!"
                                                  << "001" << 0 << false;
        // One day before the receipt's date of 2026-05-20, the nearest date that is too early.
        QTest::newRow("expiry before the bill date")
            << QStringList {"001=M3", "010=2026-05-19"} << "失效日期不能小于单据日期!"
            << "010" << 0 << false;
        // M3 is the material with a shelf life, so its expiry date cannot be emptied. "010="
        // splits into the key and an empty text, which is typed as an empty cell.
        QTest::newRow("expiry emptied") << QStringList {"001=M3", "010="}
                                        << "此物料为保质期管理的物料,失效日期不能为空!"
                                        << "010" << 0 << false;
        QTest::newRow("unknown grade") << QStringList {"001=M1", "018=Z"} << "此质量等级不存在!"
                                       << "018" << 0 << false;
        QTest::newRow("unknown auxiliary unit") << QStringList {"001=M1", "014=Q"} << "此辅助计量单位不存在!"
                                                << "014" << 0 << false;
        // M2 has no auxiliary unit, so no rate was filled in and a quantity of 3 units cannot be
        // converted. The clerk is sent to the unit cell, not to the quantity.
        QTest::newRow("auxiliary quantity without rate") << QStringList {"001=M2", "016=3"} << "请输入辅助计量单位!"
                                                         << "014" << 0 << false;
        // M1 brings the rate 500 to 1 with it, so its numerator is emptied first. The row below
        // does the same with the denominator.
        QTest::newRow("auxiliary quantity without numerator")
            << QStringList {"001=M1", "015=", "016=3"} << "请输入换算率分子!"
            << "015" << 0 << false;
        QTest::newRow("auxiliary quantity without denominator")
            << QStringList {"001=M1", "017=", "016=3"} << "请输入换算率分母!"
            << "017" << 0 << false;
        // Emptying the unit passes when it is typed and is refused on leaving the line. The
        // quantity is typed first because a line without one stops at that message instead.
        QTest::newRow("auxiliary unit missing when the line is left")
            << QStringList {"001=M1", "011=5", "014=", "down"} << "辅助计量单位不能为空!"
            << "014" << 0 << false;
        // A zero in the rate is accepted in the cell and caught on leaving the line, unlike an
        // empty one followed by a quantity in units.
        QTest::newRow("numerator zero when the line is left")
            << QStringList {"001=M1", "011=5", "015=0", "down"} << "换算率分子不能为零!"
            << "015" << 0 << false;
        QTest::newRow("denominator zero when the line is left")
            << QStringList {"001=M1", "011=5", "017=0", "down"} << "换算率分母不能为零!"
            << "017" << 0 << false;
        // The check needs both sides: the option KF_Batch at 1 and a material kept by batches.
        QTest::newRow("batch missing when the line is left")
            << QStringList {"001=M2", "011=5", "down"} << "物料设置为批次管理,批号不能为空!"
            << "006" << 1 << false;
        // The expected text has a full-width comma where most of its neighbours have an ASCII one.
        // Keep it as it stands, since it is compared with what the window says.
        QTest::newRow("grade missing when the line is left")
            << QStringList {"001=M5", "011=5", "down"} << "此物料需要等级管理，质量等级不能为空!"
            << "018" << 0 << false;
        // Five are to go back and none are in stock, so the quantity is refused as soon as it is
        // typed. The row relies on M1 having no stock at this point of the run.
        QTest::newRow("red receipt beyond the stock")
            << QStringList {"001=M1", "011=5"} << "红字入库的数量大于现存量,现存量为:0"
            << "011" << 0 << true;
        // The same Down key with a material and nothing else: the quantity is the first thing
        // found missing.
        QTest::newRow("quantity missing when the line is left") << QStringList {"001=M1", "down"} << "实收数量不能为零!"
                                                                << "011" << 0 << false;
    }
    void lineChecks()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, fixAt);
        QFETCH(int, batch);
        QFETCH(bool, red);
        // Both options are set before the window opens. KF_Quan is 1 for each row, though the
        // stock comparison shows up just in the red one.
        frame->stockOptions().KF_Quan = 1;
        frame->stockOptions().KF_Batch = batch;
        auto f = openForm({});
        // The colour is chosen before the warehouse, because switching restarts the receipt and
        // would empty the box again.
        if (red)
            QTest::mouseClick(f->redOption(), Qt::LeftButton);
        typeBox(*f, 3, QStringLiteral("01"));
        const int row = f->lines().fixedRows();
        // One script spans the whole typing and holds one message, so the cells before the last
        // are expected to pass without a word.
        TestDialogScript script;
        script.message(message);
        for (const QString& t : typed) {
            if (t == QLatin1String("down")) {
                // Sent to the grid and not to a cell editor, since the last cell has been accepted
                // by then and the key has to move the line cursor.
                QTest::keyClick(&f->lines(), Qt::Key_Down);
                continue;
            }
            const QStringList kv = t.split(QLatin1Char('='));
            typeCell(*f, row, kv[0].toLatin1().constData(), kv[1]);
        }
        QVERIFY2(script.finished(), qPrintable(script.report()));
        // After a refusal the cursor is back on the same line, even when the Down key had started
        // to leave it, and the editor is open on the cell to correct.
        QCOMPARE(f->lines().row(), row);
        QCOMPARE(f->lines().col(), f->lines().findColumn(fixAt));
        QVERIFY(f->lines().editWindow() && f->lines().editWindow()->isVisible());
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存"));
        f->close();
    }

    // The warehouse taken over: a warehouse being counted is refused, the
    // goods-area and plan-price columns follow the warehouse, the lines take
    // their plan prices, and the number the save would take is shown.
    void warehouseAccepted_data()
    {
        // The columns pair a warehouse with the option KF_Area, as the goods-area column depends
        // on both.
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<int>("areaOption");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("areaShown");
        QTest::addColumn<bool>("planShown");
        QTest::addColumn<QString>("planAmount");
        // A refused warehouse leaves the line alone: both columns stay hidden and the plan amount
        // stays as empty as the test made it. The text has a full-width comma and exclamation
        // mark, unlike most messages here.
        QTest::newRow("counted") << "03" << 1 << "此仓库处理盘点状态，不能录入单据！" << false << false << "";
        QTest::newRow("goods areas") << "04" << 1 << "" << true << false << "";
        // The same warehouse as above with the option at 0: having goods areas is not enough to
        // show the column.
        QTest::newRow("goods areas, option off") << "04" << 0 << "" << false << false << "";
        // The 3 of M1 at its plan price of 2 make 6.00. In the other rows the amount stays empty,
        // because their warehouses do not use plan prices.
        QTest::newRow("plan prices") << "02" << 1 << "" << false << true << "6.00";
    }
    void warehouseAccepted()
    {
        QFETCH(QString, warehouse);
        QFETCH(int, areaOption);
        QFETCH(QString, message);
        QFETCH(bool, areaShown);
        QFETCH(bool, planShown);
        QFETCH(QString, planAmount);
        frame->stockOptions().KF_Area = areaOption;
        auto f = openForm({});
        // Warehouse 01 is taken first so that a line can be typed. The second entry below is then
        // a change of warehouse under an existing line, which is the case being tested.
        typeBox(*f, 3, QStringLiteral("01"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        typeCell(*f, row, "011", QStringLiteral("3"));
        // Empties the plan amount that typing the quantity has filled. A figure found there
        // afterwards must come from the change of warehouse.
        setCellQuietly(*f, row, "013", QString());
        {
            TestDialogScript script;
            // When the row has no message the script stays empty, so the warehouse is expected to
            // be taken over without a word.
            if (!message.isEmpty())
                script.message(message);
            typeBox(*f, 3, warehouse);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        LineGrid& g = f->lines();
        // colHidden() says the opposite of what the data columns say, hence the negation here and
        // in the next line.
        QCOMPARE(!g.colHidden(g.findColumn("005")), areaShown);
        QCOMPARE(!g.colHidden(g.findColumn("012")), planShown);
        QCOMPARE(cell(*f, row, "013"), planAmount);
        // An accepted warehouse is recognised by its code in the tag. A refused one leaves the box
        // empty; the earlier warehouse does not come back.
        if (message.isEmpty())
            QCOMPARE(f->header().tag(3), warehouse);
        else
            QCOMPARE(f->header().text(3), QString());
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存"));
        f->close();
    }

    // A new receipt says which base data it lacks when it opens, all in one
    // message; with everything there it says nothing.
    void missingBaseData_data()
    {
        // Each row takes something out of the shared base data with one statement and puts it back
        // with the other. The pair must cancel out exactly, because the later tests use the same
        // rows.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("nothing missing") << ""
                                         << "" << QStringList {};
        // The undo names all four warehouses, the same rights that addFixture() gives.
        QTest::newRow("no warehouse right") << "DELETE FROM Gy_Whlimit WHERE czybm = '001'"
                                            << "INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', '01'), "
                                               "('001', '02'), ('001', '03'), ('001', '04')"
                                            << QStringList {"仓库:没有您有权限的仓库"};
        // The classes are parked under flag 7 and fetched back by it. The number must not be in
        // use by other classes, or the undo would turn those into receipt classes too.
        QTest::newRow("no receipt class") << "UPDATE Gy_InOutClass SET inoutflag = 7 WHERE inoutflag = 1"
                                          << "UPDATE Gy_InOutClass SET inoutflag = 1 WHERE inoutflag = 7"
                                          << QStringList {"入库类别:没有入库的收发类别"};
        // The undo clears the stop flag of each material, which is right as long as the fixture
        // has no stopped one.
        QTest::newRow("no material in use") << "UPDATE Gy_Material SET stopflag = 1"
                                            << "UPDATE Gy_Material SET stopflag = 0" << QStringList {"物料:还没有物料"};
    }
    void missingBaseData()
    {
        QFETCH(QString, change);
        QFETCH(QString, undo);
        QFETCH(QStringList, missing);
        // Changed before the window opens, since the check runs once, at the opening.
        if (!change.isEmpty())
            conn->exec(change);
        // Declared outside the block because the text is examined after the window is closed and
        // the base data is back.
        QString said;
        {
            TestDialogScript script;
            // Just the heading is expected here. The lines under it are taken from the script's
            // log and compared one by one below.
            if (!missing.isEmpty())
                script.message(QStringLiteral("录入采购入库单前,请先设置以下基础资料:"));
            auto f = openForm({});
            QVERIFY2(script.finished(), qPrintable(script.report()));
            if (!missing.isEmpty())
                said = script.log().first().text;
            TestDialogScript closing;
            closing.message(QStringLiteral("单据尚未保存"));
            f->close();
        }
        // Runs after the window is gone, and before the comparisons, so a wrong text does not
        // leave the base data changed.
        if (!undo.isEmpty())
            conn->exec(undo);
        // The first line is the heading. With nothing missing the text is empty: split() gives one
        // empty entry, mid(1) drops it, and 0 lines match 0 expected ones.
        const QStringList lines = said.split(QLatin1Char('\n')).mid(1);
        QCOMPARE(lines.size(), missing.size());
        // Compared by the beginning, so a line may go on after the words given in the data row.
        for (int i = 0; i < missing.size(); ++i)
            QVERIFY2(lines.at(i).startsWith(missing.at(i)), qPrintable(said));
    }

    // A cell the layout requires, refused by the save, is said with its line.
    void requiredCellSaidWithItsLine()
    {
        auto f = twoLineReceipt();
        const int row = f->lines().fixedRows();
        // Taken out behind the editor's back, because in the editor the line check would ask for
        // the quantity before the save could.
        setCellQuietly(*f, row, "011", QString());
        {
            TestDialogScript script;
            // The line is counted from 1 over the entry lines, not by its row in the grid, which
            // also counts the title rows.
            script.message(QStringLiteral("(第 1 行分录)-实收数量不能为零!"));
            QTest::keyClick(f.get(), Qt::Key_F6);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // init() has emptied the table, so a count of 0 means that this save wrote no header.
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), 0);
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存"));
        f->close();
    }

    // A value too long for its column names the line it stands on; nothing
    // is stored and the line is selected for correcting.
    void valueTooLongNamesTheLine()
    {
        auto f = twoLineReceipt();
        const int row = f->lines().fixedRows();
        setCellQuietly(*f, row + 1, "006", QString(40, QLatin1Char('x')));
        {
            TestDialogScript script;
            // Two blanks stand before the number in the window's own text and have to be kept
            // here.
            script.message(QStringLiteral("单据中第  2 行分录录入数据超出允许范围!"));
            QTest::keyClick(f.get(), Qt::Key_F6);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The helper does its own checks, and a failure in there returns from the helper alone.
        // The question after it is what ends this test.
        test::lineSelectedForCorrecting(*f, row + 1);
        if (QTest::currentTestFailed())
            return;
        // The valid first line is not kept either: the receipt is stored whole or not at all.
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), 0);
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存"));
        f->close();
    }

    // The receipt date emptied says so when the box is left and keeps the focus.
    void emptyDateLeft()
    {
        auto f = openForm({});
        // Box 1 is the date. The helper gets the message to expect and the date the box opened
        // with.
        test::emptyDateRefused(*f, 1, QStringLiteral("入库日期不能为空!"), kDate);
        if (QTest::currentTestFailed())
            return;
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存"));
        f->close();
    }

    // A box the layout requires stops the save with its caption, before the
    // boxes' own checks and the lines, and takes the focus.
    void requiredHeaderBoxes_data()
    {
        QTest::addColumn<QString>("warehouse");
        // The number of the box to empty, or -1 for none. In that case the warehouse, box 3, is
        // the one that was never filled.
        QTest::addColumn<int>("emptied");
        QTest::addColumn<QString>("message");
        QTest::newRow("no warehouse") << QString() << -1 << QStringLiteral("仓库不能为空!");
        QTest::newRow("class emptied") << QStringLiteral("01") << 5 << QStringLiteral("入库类别不能为空!");
    }
    void requiredHeaderBoxes()
    {
        QFETCH(QString, warehouse);
        QFETCH(int, emptied);
        QFETCH(QString, message);
        // No line is typed in either row. If the lines were checked first, the save would complain
        // about their number and the expected message would not come.
        auto f = openForm({});
        if (!warehouse.isEmpty())
            typeBox(*f, 3, warehouse);
        if (emptied >= 0) {
            // Text and tag are both cleared, since the class is held by its code in the tag and
            // its name in the text.
            f->header().setText(emptied, QString());
            f->header().setTag(emptied, QString());
        }
        {
            TestDialogScript script;
            script.message(message);
            QTest::keyClick(f.get(), Qt::Key_F6);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        // The focus is on the text field inside the box, not on the box itself.
        QCOMPARE(QApplication::focusWidget(), f->header().box(emptied >= 0 ? emptied : 3)->textField());
        TestDialogScript closing;
        closing.message(QStringLiteral("单据尚未保存"));
        f->close();
    }

    // The road of a receipt through the window: typed, saved (F6), audited
    // (stock up), refused to change while audited, unaudited (stock back),
    // changed and saved again. A receipt without lines is refused. With
    // auxiliary units on, M1's box goes with the stored line and its stock.
    void saveAuditUnaudit_data()
    {
        QTest::addColumn<bool>("assiOn");
        QTest::newRow("auxiliary units on") << true;
        QTest::newRow("auxiliary units off") << false;
    }
    void saveAuditUnaudit()
    {
        QFETCH(bool, assiOn);
        // Set to 1 in each test of this class that audits a receipt.
        frame->stockOptions().KF_Check = 1;
        frame->stockOptions().AssiUnit = assiOn ? 1 : 0;
        // What the stored line and the stock are expected to carry: M1's unit X, or an empty code
        // when the units are off.
        const QString assiCode = assiOn ? QStringLiteral("X") : QString();
        auto f = openForm({});
        typeBox(*f, 3, QStringLiteral("01"));
        typeBox(*f, 4, QStringLiteral("S1"));
        {
            // The header is complete here, so the missing lines are all that can stop the save.
            TestDialogScript script;
            script.message(QStringLiteral("单据分录行数不能为零!"));
            QTest::keyClick(f.get(), Qt::Key_F6);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        typeCell(*f, row, "011", QStringLiteral("10"));
        typeCell(*f, row, "008", QStringLiteral("2.5"));
        {
            TestDialogScript script;
            // The first save also tells the number the receipt was given, so the expected text
            // runs on to the words before it. The later saves keep their number and are matched by
            // the shorter text.
            script.message(QStringLiteral("单据保存完毕! 单据号:"));
            QTest::keyClick(f.get(), Qt::Key_F6);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        const qint64 id = f->documentId();
        QVERIFY(id != 0);
        // The new receipt is the one receipt to page through after its save.
        QCOMPARE(f->idList(), QVector<qint64> {id});
        QVERIFY(!f->header().text(2).isEmpty());
        // The box shows the name alone, but the maker is stored with the role in front.
        QCOMPARE(conn->scalar("SELECT Maker FROM Gy_InOutMain WHERE InOutMainID = ?", {id}).toString(),
                 QStringLiteral("仓管.张三"));
        QCOMPARE(conn->scalar("SELECT FactReceiptQuan FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toDouble(), 10.0);
        QCOMPARE(conn->scalar("SELECT EMoney FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toDouble(), 25.0);
        // Shown anew from the stored receipt: 10 at 2.5 reads 25 now, where typing would have
        // shown it with two decimals.
        QCOMPARE(cell(*f, row, "009"), QStringLiteral("25"));
        // A missing code and a blank one both count as no unit, hence the COALESCE and the
        // trimming.
        QCOMPARE(conn->scalar("SELECT COALESCE(AssiUnitCode, '') FROM Gy_InOutSub WHERE InOutMainID = ?", {id})
                     .toString()
                     .trimmed(),
                 assiCode);
        QCOMPARE(
            conn->scalar("SELECT COALESCE(ConverRate1, 0) FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toDouble(),
            assiOn ? 500.0 : 0.0);
        QVERIFY(f->action("shsh")->isEnabled());
        QVERIFY(!f->action("shqs")->isEnabled());

        // Asks the database on each call and adds up the rows of all unit codes, so it can be
        // compared before and after each step. No stock row at all counts as 0.
        auto stock = [&] {
            return conn
                ->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = 'M1' AND WhCode = '01'")
                .toDouble();
        };
        // The audit writes the checker into box 12 and brings the 10 into stock. The two buttons
        // then change places: an audited receipt can be unaudited, not audited again.
        QVERIFY(f->press(QStringLiteral("shsh")));
        QCOMPARE(f->header().text(12), QStringLiteral("张三"));
        QCOMPARE(stock(), 10.0);
        // The same stock asked for by unit code. It must lie under the code the line was stored
        // with, X or empty, or a later issue by unit would look in the wrong place.
        QCOMPARE(conn->scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = 'M1' AND WhCode = '01' "
                              "AND AssiUnitCode = ?",
                              {assiCode})
                     .toDouble(),
                 10.0);
        QVERIFY(!f->action("shsh")->isEnabled());
        QVERIFY(f->action("shqs")->isEnabled());
        {
            // The refusal comes with F3 already, before anything can be typed, so the audited
            // figures cannot get out of step with the stock.
            TestDialogScript script;
            script.message(QStringLiteral("该单据已审核确认,不能修改或删除!"));
            QTest::keyClick(f.get(), Qt::Key_F3);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(f->press(QStringLiteral("shqs")));
        QCOMPARE(f->header().text(12), QString());
        // The unaudit takes back exactly what the audit brought: 10 - 10 = 0.
        QCOMPARE(stock(), 0.0);

        QTest::keyClick(f.get(), Qt::Key_F3);
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        typeCell(*f, row, "011", QStringLiteral("8"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("单据保存完毕!"));
            QTest::keyClick(f.get(), Qt::Key_F6);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The same id as before: the change is written to the stored receipt and does not make a
        // second one.
        QCOMPARE(f->documentId(), id);
        QCOMPARE(conn->scalar("SELECT FactReceiptQuan FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toDouble(), 8.0);
        // The new quantity has carried the amount along, 8 * 2.5 = 20.
        QCOMPARE(conn->scalar("SELECT EMoney FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toDouble(), 20.0);
        QVERIFY(f->close());
        // Tells the frame that something was stored, so that the list behind the window can be
        // read again.
        QVERIFY(frame->handOver().changed);

        // Opened again from the list, the stored line shows its unit and
        // saves again after a change.
        auto again = openForm({.mode = QStringLiteral("2"), .id = id, .condition = {}, .values = {}});
        // The unit's name and its code are both read back. Were the code lost here, the next save
        // would store the line without its unit.
        QCOMPARE(cell(*again, row, "014"), assiOn ? QStringLiteral("箱") : QString());
        QCOMPARE(again->lines().textMatrix(row, KF_FrmStockIn::AssiUnitCode), assiCode);
        QTest::keyClick(again.get(), Qt::Key_F3);
        QCOMPARE(again->operStatus(), QStringLiteral("3"));
        typeCell(*again, row, "011", QStringLiteral("6"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("单据保存完毕!"));
            QTest::keyClick(again.get(), Qt::Key_F6);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(conn->scalar("SELECT FactReceiptQuan FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toDouble(), 6.0);
        QVERIFY(again->close());
    }

    // A notice typed into box 0 fills the receipt with what it still lacks;
    // receiving more than is due is refused on the cell; the save adds the
    // received quantity to the notice.
    // 实收数量 reads a full-width number as the number it is, typed key by key, as one key,
    // through an input method or pasted: the cell shows it in ASCII digits and the saved line
    // holds that quantity, with the amount it makes.
    void receivedQuantityDigitForms_data() { test::numberEntryRows(); }
    void receivedQuantityDigitForms()
    {
        // The rows come from a shared helper: the way of entering, the text entered and the number
        // it stands for.
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        frame->stockOptions().AssiUnit = 0;
        auto f = openForm({});
        typeBox(*f, 3, QStringLiteral("01"));
        typeBox(*f, 4, QStringLiteral("S1"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        // Enters the text in the way the row names, which typeCell() could not do for a pasted
        // text or an input method.
        test::enterIntoCell(f->lines(), row, f->lines().findColumn("011"), way, typed);
        // Compared as a number, so the form in which the cell writes it does not matter.
        QCOMPARE(Val(cell(*f, row, "011")), stored);
        typeCell(*f, row, "008", QStringLiteral("2"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("单据保存完毕! 单据号:"));
            QTest::keyClick(f.get(), Qt::Key_F6);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        const qint64 id = f->documentId();
        QVERIFY(id != 0);
        QCOMPARE(conn->scalar("SELECT FactReceiptQuan FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toDouble(),
                 stored);
        // The price of 2 makes the amount twice the quantity, so a digit misread on the way to
        // either column would show.
        QCOMPARE(conn->scalar("SELECT EMoney FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toDouble(), 2 * stored);
    }

    void fromNotice()
    {
        // The tables are emptied first because the notice is inserted under a fixed id and no
        // other notice may mix in.
        clearNotices();
        conn->exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, "
                   "Checker, ReceiptFlag, FreezeFlag) VALUES (70, '1104', 'SL70', '01', 'S1', ?, 0, 0)",
                   {QStringLiteral("主管.李四")});
        // Of the 20 announced, 4 are noted both as received and as taken by saved receipts, which
        // leaves 16 for a new one.
        conn->exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, "
                   "FactReceiptQuan, Price, SaveQuan) VALUES (70, 1, 'M1', 20, 4, 1.5, 4)");
        frame->stockOptions().AssiUnit = 0;
        auto f = openForm({});
        // The number goes into the box and the notice's id, 70, into its tag. The id is what links
        // the receipt to the notice later.
        typeBox(*f, 0, QStringLiteral("SL70"));
        QCOMPARE(f->header().tag(0), QStringLiteral("70"));
        QCOMPARE(f->header().text(3), QStringLiteral("原料库"));
        QCOMPARE(f->header().text(4), QStringLiteral("纸业供应商"));
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));
        // 20 announced, 4 already received: in the quantity decimals.
        QCOMPARE(cell(*f, row, "007"), QStringLiteral("16.00"));
        QCOMPARE(cell(*f, row, "011"), QStringLiteral("16.00"));
        {
            TestDialogScript script;
            // 17 is one more than the 16 left, the smallest whole quantity that is refused.
            script.message(QStringLiteral("实收数量不能大于应收数量!"));
            typeCell(*f, row, "011", QStringLiteral("17"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->lines().col(), f->lines().findColumn("011"));
        // The refused cell is still open in the editor, so the correction is typed there as a
        // clerk would do it and replaces the selected text.
        if (QLineEdit* line = test::cellEditor(f->lines())) {
            line->selectAll();
            QTest::keyClicks(line, "16");
            QTest::keyClick(line, Qt::Key_Return);
        }
        QCOMPARE(cell(*f, row, "011"), QStringLiteral("16"));
        // A due quantity of 0 still limits what is received.
        const int due = f->lines().findColumn("007");
        // Written straight into the grid, as the due quantity comes from the notice and is not
        // typed. It is set back below, before the correction, because 16 would otherwise be
        // refused again.
        f->lines().setTextMatrix(row, due, QStringLiteral("0"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("实收数量不能大于应收数量!"));
            typeCell(*f, row, "011", QStringLiteral("1"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        f->lines().setTextMatrix(row, due, QStringLiteral("16.00"));
        if (QLineEdit* line = test::cellEditor(f->lines())) {
            line->selectAll();
            QTest::keyClicks(line, "16");
            QTest::keyClick(line, Qt::Key_Return);
        }
        QCOMPARE(cell(*f, row, "011"), QStringLiteral("16"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("单据保存完毕!"));
            QTest::keyClick(f.get(), Qt::Key_F6);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The save adds its 16 to the 4 taken before, which makes the notice complete at 20.
        QCOMPARE(conn->scalar("SELECT SaveQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = 70").toDouble(), 20.0);
        QCOMPARE(f->header().text(0), QStringLiteral("SL70"));
        QVERIFY(f->close());
    }

    // A receipt taken from a notice (a red one from a return notice), then modified: the
    // notice, number, warehouse and supplier stay; the quantity may rise to what the notice
    // still lacks plus what the receipt holds itself (another receipt, audited, took 5 of 20),
    // one more is refused on the cell; then saved, audited, unaudited and deleted. After each
    // step what the notice notes as taken by saved receipts and as received by audited ones
    // (negative on a return notice) equals the sum over those receipts, and the window shows
    // what is stored.
    void modifiedFromItsNotice_data()
    {
        QTest::addColumn<bool>("red");
        QTest::newRow("blue, from a receipt notice") << false;
        QTest::newRow("red, from a return notice") << true;
    }
    void modifiedFromItsNotice()
    {
        QFETCH(bool, red);
        // A return notice and its receipts are stored with negative quantities; the same figures
        // serve both rows with this factor.
        const double sign = red ? -1 : 1;
        clearNotices();
        // init() leaves the stock tables alone, so what earlier tests audited is removed here.
        for (const char* t : {"Kf_NowQuanMove", "Kf_NowQuan", "kf_batch"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Stock for a red receipt to send back.
        conn->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, "
                   "EndQuan) VALUES ('M1', '01', '', '', '', '', '', 100)");
        const QString noticeNumber = red ? QStringLiteral("TH80") : QStringLiteral("SL80");
        // Bill code 1104 is a receipt notice, 1105 a return notice.
        conn->exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, "
                   "Checker, ReceiptFlag, FreezeFlag) VALUES (80, ?, ?, '01', 'S1', ?, 0, 0)",
                   {red ? QStringLiteral("1105") : QStringLiteral("1104"), noticeNumber, QStringLiteral("主管.李四")});
        // SaveQuan is positive in both rows while the announced and the received quantity carry
        // the sign. The comparisons below take absolute values for the first and signed ones for
        // the other.
        conn->exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, Quantity, RegularQuan, "
                   "FactReceiptQuan, Price, SaveQuan) VALUES (80, 1, 'M1', ?, ?, ?, 1.5, 5)",
                   {sign * 20, sign * 20, sign * 5});
        // The other receipt, already audited, accounts for the 5 the notice starts with. The
        // statement after it ties the receipt to the notice by id and number.
        addReceipt(41, QStringLiteral("01"), {{"M1", 20, 5, 1.5, 7.5}}, red, QStringLiteral("仓管.李四"));
        conn->exec("UPDATE Gy_InOutMain SET ReceiptID = '80', ReceiptNum = ? WHERE InOutMainID = 41", {noticeNumber});
        frame->stockOptions().KF_Check = 1;
        frame->stockOptions().AssiUnit = 0;
        // The notice's taken and received quantities against the receipts that name it (M1 counts
        // one to one in the purchase unit).
        const auto noticeMatchesReceipts = [&] {
            // Adds the given expression over the receipts naming notice 80, either all of them or
            // those with a checker. Term and column are put into the statement as text, so they
            // have to be literals from this test.
            const auto sum = [&](const char* term, bool audited) {
                return conn
                    ->scalar(
                        QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM Gy_InOutSub s "
                                       "JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID "
                                       "WHERE TRIM(h.ReceiptID) = '80' AND h.BillCode = '1201'%2")
                            .arg(QString::fromLatin1(term),
                                 audited ? QStringLiteral(" AND TRIM(COALESCE(h.KFChecker, '')) <> ''") : QString()))
                    .toDouble();
            };
            QCOMPARE(conn->scalar("SELECT SaveQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = 80").toDouble(),
                     sum("ABS(s.FactReceiptQuan)", false));
            QCOMPARE(conn->scalar("SELECT FactReceiptQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = 80").toDouble(),
                     sum("s.FactReceiptQuan", true));
        };
        const auto save = [&](KF_FrmStockIn& f) {
            TestDialogScript script;
            script.message(QStringLiteral("单据保存完毕!"));
            QTest::keyClick(&f, Qt::Key_F6);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        };

        auto f = openForm({});
        // Switched before the notice number is typed, since the switch starts the receipt afresh.
        // No line is there yet, so no line check speaks up.
        if (red)
            QTest::mouseClick(f->redOption(), Qt::LeftButton);
        const int row = f->lines().fixedRows();
        // What the window shows of the line is what is stored (without the red sign).
        const auto shownAsStored = [&] {
            // The window shows a red receipt with positive figures, so the sign is taken off the
            // stored value before comparing.
            const auto stored = [&](const char* column) {
                return std::fabs(conn->scalar(QStringLiteral("SELECT %1 FROM Gy_InOutSub WHERE InOutMainID = ?")
                                                  .arg(QString::fromLatin1(column)),
                                              {f->documentId()})
                                     .toDouble());
            };
            QCOMPARE(Val(cell(*f, row, "011")), stored("FactReceiptQuan"));
            QCOMPARE(Val(cell(*f, row, "007")), stored("QuanReceipt"));
        };
        typeBox(*f, 0, noticeNumber);
        QCOMPARE(f->header().tag(0), QStringLiteral("80"));
        // 20 announced less the 5 of receipt 41.
        QCOMPARE(Val(cell(*f, row, "007")), 15.0);
        // Less than what is due, so that something is left to raise the quantity by later. After
        // this save the notice has 5 + 8 = 13 taken.
        typeCell(*f, row, "011", QStringLiteral("8"));
        save(*f);
        shownAsStored();
        noticeMatchesReceipts();

        QTest::keyClick(f.get(), Qt::Key_F3);
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        // Notice, number, warehouse and supplier are locked, as a change in one of them would part
        // the receipt from its notice.
        for (int box : {0, 2, 3, 4})
            QVERIFY2(!f->header().box(box)->Enabled(), qPrintable(QString::number(box)));
        // 20 - 13 taken + 8 of its own.
        QCOMPARE(Val(cell(*f, row, "007")), 15.0);
        {
            TestDialogScript script;
            script.message(QStringLiteral("实收数量不能大于应收数量!"));
            // One above the limit of 15. Had the receipt's own 8 not been added back, the limit
            // would be 7 and the 15 typed below would be refused too.
            typeCell(*f, row, "011", QStringLiteral("16"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QLineEdit* line = test::cellEditor(f->lines());
        QVERIFY(line);
        line->selectAll();
        QTest::keyClicks(line, "15");
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(cell(*f, row, "011"), QStringLiteral("15"));
        // Before the save: the cell already says 15, but the notice still has to match the stored
        // 8.
        noticeMatchesReceipts();
        save(*f);
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        shownAsStored();
        noticeMatchesReceipts();
        // The other receipt's 5 and this one's 15 use up the notice.
        QCOMPARE(conn->scalar("SELECT SaveQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = 80").toDouble(), 20.0);

        // The audit changes what the notice notes as received from 5 to 20, with a minus on a
        // return notice. What it notes as taken stays at 20.
        QVERIFY(f->press(QStringLiteral("shsh")));
        QVERIFY(!f->header().text(12).isEmpty());
        shownAsStored();
        noticeMatchesReceipts();
        QVERIFY(f->press(QStringLiteral("shqs")));
        QVERIFY(f->header().text(12).isEmpty());
        noticeMatchesReceipts();
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"));
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        noticeMatchesReceipts();
        // The 15 are given back, and the 5 of receipt 41 remain.
        QCOMPARE(conn->scalar("SELECT SaveQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = 80").toDouble(), 5.0);
        QVERIFY(f->close());
        clearReceipts();
    }

    // A stored receipt of a notice walked through by the clerk (test::walkStoredDocument), the
    // notice's other line deleted and a material the notice lacks added: after each save the
    // notice notes as taken what the receipt holds; its audit receives onto the notice and brings
    // in the stock of the lines it holds then only; the unaudit and the delete give both back.
    void storedReceiptModified()
    {
        Connection& c = *conn;
        clearNotices();
        for (const char* t : {"Kf_NowQuanMove", "Kf_NowQuan", "kf_batch"})
            c.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Inserted only where absent, and without batch, shelf life, grade or auxiliary unit, so
        // their lines need no more than a quantity and a price. They come in here and not in
        // addFixture(), whose purchasable materials materialLookup() counts.
        for (const char* m : {"M6", "M7"})
            if (c.scalar("SELECT COUNT(*) FROM Gy_Material WHERE MNumber = ?", {QString::fromLatin1(m)}).toInt() == 0)
                c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                       "isbzqgl, IsGrade, IsAssiUnit, planprice, purinvcon1, purinvcon2) "
                       "VALUES (?, ?, 'A4', ?, 1, 0, 0, 0, 0, 0, 0, 1, 1)",
                       {QString::fromLatin1(m), QStringLiteral("物料") + QString::fromLatin1(m), QStringLiteral("张")});
        c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, "
               "Checker, ReceiptFlag, FreezeFlag) VALUES (90, '1104', 'SL90', '01', 'S1', ?, 0, 0)",
               {QStringLiteral("主管.李四")});
        // Two lines, M1 and M6. The walk deletes the second one and adds M7, which the notice does
        // not know.
        c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, Quantity, RegularQuan, "
               "FactReceiptQuan, Price, SaveQuan) VALUES (90, 1, 'M1', 20, 20, 0, 1.5, 0), "
               "(90, 2, 'M6', 10, 10, 0, 1, 0)");
        frame->stockOptions().KF_Check = 1;
        frame->stockOptions().AssiUnit = 0;
        // Reads one column of the notice line of a material. The column name is put into the
        // statement as text and therefore has to be a literal.
        const auto notice = [&](const char* m, const char* column) {
            return c
                .scalar(QStringLiteral("SELECT COALESCE(%1, 0) FROM Cg_PurReciptSub WHERE PurReciptMainID = 90 "
                                       "AND Mnumber = ?")
                            .arg(QLatin1String(column)),
                        {QString::fromLatin1(m)})
                .toDouble();
        };
        // Adds up over the warehouses and unit codes; a material without a stock row counts as 0.
        const auto stock = [&](const char* m) {
            return c
                .scalar("SELECT COALESCE(SUM(EndQuan), 0) FROM Kf_NowQuan WHERE MNumber = ?", {QString::fromLatin1(m)})
                .toDouble();
        };
        // What the notice notes as taken (m1, m6) and as received and what stock holds (audited).
        const auto noted = [&](double m1, double m6, bool audited, double m7) {
            // The taken quantity follows each save, while the received quantity and the stock
            // follow the audit. M7 is checked in the stock alone, because the notice has no line
            // to note it on.
            QCOMPARE(notice("M1", "SaveQuan"), m1);
            QCOMPARE(notice("M6", "SaveQuan"), m6);
            QCOMPARE(notice("M1", "FactReceiptQuan"), audited ? m1 : 0.0);
            QCOMPARE(notice("M6", "FactReceiptQuan"), audited ? m6 : 0.0);
            QCOMPARE(stock("M1"), audited ? m1 : 0.0);
            QCOMPARE(stock("M6"), audited ? m6 : 0.0);
            QCOMPARE(stock("M7"), audited ? m7 : 0.0);
        };
        test::StoredWalk w;
        // The walk helper steers the window through these functions and knows nothing of receipts
        // itself. They capture the local variables by reference, so the walk has to end within
        // this test.
        w.open = [&](qint64 id) -> std::unique_ptr<DocumentEntryForm> { return openForm(test::listOpening(id)); };
        // The notice fills both lines. Just the first is changed, to 8 at 1.5, so that the later
        // change to 12 is a real one.
        w.fillNew = [&](DocumentEntryForm& f, int row) {
            typeBox(f, 0, QStringLiteral("SL90"));
            QCOMPARE(test::shownLines(f), 2);
            test::typeSteps(f, row, {"011=8", "008=1.5"});
        };
        w.remark(10, QStringLiteral("SELECT Remark FROM Gy_InOutMain WHERE InOutMainID = ?"));
        // The first list changes the M1 line, the second types the added M7 line. The amount
        // expected in column 009 is 12 * 2 = 24.00.
        w.edit({"011=12", "008=2"}, {"001=M7", "011=3", "008=1"}, QStringLiteral("009"), QStringLiteral("24.00"));
        w.changeAgain = [](DocumentEntryForm& f, int row) { test::typeSteps(f, row, {"011=14"}); };
        // Tells the helper where the lines are stored: table, key to the header, line number, then
        // the columns for quantity, price and amount.
        w.lines = {"Gy_InOutSub", "InOutMainID", "InOutSubID", "FactReceiptQuan", "Price", "EMoney"};
        w.lines.quantityKey = QStringLiteral("011");
        // Called after each stage of the walk with the figures that must hold then. M6 is 0
        // throughout since its line was deleted before the first of these stages.
        w.moved = [&](test::StoredWalk::Moment m, DocumentEntryForm*, qint64) {
            using W = test::StoredWalk;
            switch (m) {
            // After an unaudit the same figures hold as after the change itself: still taken by
            // the saved receipt, no longer received or in stock.
            case W::Changed:
            case W::Unaudited: noted(12, 0, false, 3); break;
            case W::Audited: noted(12, 0, true, 3); break;
            case W::ChangedAgain: noted(14, 0, false, 3); break;
            case W::AuditedAgain: noted(14, 0, true, 3); break;
            case W::Deleted: noted(0, 0, false, 0); break;
            }
        };
        test::walkStoredDocument(c, w);
        clearNotices();
    }

    // A notice of a plan-price warehouse: the plan price and the plan amount in the amount
    // decimals, no digit forced before the point.
    void planAmountFromNotice_data()
    {
        QTest::addColumn<double>("announced");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("planAmount");
        // 20 announced less 4 taken leaves 16, and 16 at the plan price of 2 is 32.00.
        QTest::newRow("16 at 2") << 20.0 << "16.00"
                                 << "32.00";
        // 4.25 less 4 leaves 0.25, and twice that is written as .50. The quantity keeps its
        // leading zero and the amount has none, which is the difference this row is for.
        QTest::newRow("0.25 at 2") << 4.25 << "0.25"
                                   << ".50";
    }
    void planAmountFromNotice()
    {
        QFETCH(double, announced);
        QFETCH(QString, quantity);
        QFETCH(QString, planAmount);
        clearNotices();
        // Warehouse 02 uses the plan price method. It is taken from the notice here and not typed.
        conn->exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, "
                   "Checker, ReceiptFlag, FreezeFlag) VALUES (72, '1104', 'SL72', '02', 'S1', ?, 0, 0)",
                   {QStringLiteral("主管.李四")});
        conn->exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, "
                   "FactReceiptQuan, Price, SaveQuan) VALUES (72, 1, 'M1', ?, 4, 1.5, 4)",
                   {announced});
        frame->stockOptions().AssiUnit = 0;
        // Fixed at 2 before the window opens, because the expected texts have two decimals.
        frame->login().AmountDecimals = 2;
        auto f = openForm({});
        typeBox(*f, 0, QStringLiteral("SL72"));
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "011"), quantity);
        QCOMPARE(cell(*f, row, "012"), QStringLiteral("2"));
        QCOMPARE(cell(*f, row, "013"), planAmount);
        QVERIFY(!f->lines().colHidden(f->lines().findColumn("013")));
        test::keepShot(*f, QStringLiteral("purchase_receipt_plan_amount"));
        // Given up first, so the window is browsing and closes without a question.
        QVERIFY(f->press(QStringLiteral("fq")));
        QVERIFY(f->close());
    }

    // A notice number typed short is completed by the receipt notices' rule when box 0 is
    // left; the filled receipt keeps the notice's warehouse (its box disabled).
    void shortNoticeNumber()
    {
        clearNotices();
        // Read before it is changed, to be put back at the end: the numbering rule is shared base
        // data that init() does not restore.
        const RecordSet rule = conn->query("SELECT Profix, CodeLen, BillCodeMode, Glida FROM Gy_BillNumber "
                                           "WHERE BillCode = '1104'");
        QCOMPARE(rule.count(), 1);
        // Prefix SL and a length of 4: 71 is filled up to 0071 and becomes SL0071.
        conn->exec("UPDATE Gy_BillNumber SET Profix = 'SL', CodeLen = 4, BillCodeMode = 0, Glida = 0 "
                   "WHERE BillCode = '1104'");
        conn->exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, "
                   "Checker, ReceiptFlag, FreezeFlag) VALUES (71, '1104', 'SL0071', '01', 'S1', ?, 0, 0)",
                   {QStringLiteral("主管.李四")});
        conn->exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, "
                   "FactReceiptQuan, Price, SaveQuan) VALUES (71, 1, 'M1', 20, 4, 1.5, 4)");
        auto f = openForm({});
        typeBox(*f, 0, QStringLiteral("71"));
        QCOMPARE(f->header().text(0), QStringLiteral("SL0071"));
        // This 71 is the id of the notice and not the text that was typed; the two happen to be
        // equal here.
        QCOMPARE(f->header().tag(0), QStringLiteral("71"));
        QCOMPARE(cell(*f, f->lines().fixedRows(), "001"), QStringLiteral("M1"));
        QCOMPARE(f->header().tag(3), QStringLiteral("01"));
        QVERIFY(!f->header().box(3)->Enabled());
        QVERIFY(f->press(QStringLiteral("fq")));
        QVERIFY(f->close());
        // Written back column by column from the record read at the start, so that later notices
        // are numbered as before.
        const Row r = rule.first();
        conn->exec(
            "UPDATE Gy_BillNumber SET Profix = ?, CodeLen = ?, BillCodeMode = ?, Glida = ? WHERE BillCode = '1104'",
            {r.value("Profix"), r.value("CodeLen"), r.value("BillCodeMode"), r.value("Glida")});
    }

    // The list opening shows the chosen receipt; the paging keys move through
    // the list's receipts; a red receipt shows positive quantities.
    void browseAndPage()
    {
        // The three receipts differ on purpose: 11 is blue with a line that has no due quantity,
        // 12 is red and in the plan price warehouse, 13 is blue again. Paging has to undo what the
        // receipt before it left on the form.
        addReceipt(11, QStringLiteral("01"), {{"M1", 10, 8, 2.5, 20}, {"M2", 0, 3, 0, 0}});
        addReceipt(12, QStringLiteral("02"), {{"M1", 0, 5, 3, 15}}, true);
        addReceipt(13, QStringLiteral("01"), {{"M3", 0, 1, 1, 1}});
        // The condition selects the receipts to page through, its question mark filled from the
        // values. The three receipts share supplier S1, so each of them is in the list.
        auto f = openForm({.mode = QStringLiteral("2"),
                           .id = 11,
                           .condition = QStringLiteral("a.SupplierCode = ?"),
                           .values = {QStringLiteral("S1")}});
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QCOMPARE(f->idList(), (QVector<qint64> {11, 12, 13}));
        const int row = f->lines().fixedRows();
        QCOMPARE(f->header().text(2), QStringLiteral("CR11"));
        QCOMPARE(f->header().text(3), QStringLiteral("原料库"));
        QCOMPARE(f->header().text(11), QStringLiteral("张三"));   // without the role
        // Stored figures are shown without padding, 10 and not 10.00.
        QCOMPARE(cell(*f, row, "007"), QStringLiteral("10"));
        QCOMPARE(cell(*f, row, "011"), QStringLiteral("8"));
        QCOMPARE(cell(*f, row + 1, "007"), QString());   // a due quantity of 0 stays empty
        QCOMPARE(f->lines().textMatrix(row + 1, 0), QStringLiteral("*"));
        QVERIFY(f->lines().textMatrix(row + 2, 0).isEmpty());
        QVERIFY(f->lines().colHidden(f->lines().findColumn("012")));   // not the plan price method
        // No checker, so it can be audited and not unaudited. Saving is off because nothing is
        // being changed.
        QVERIFY(f->action("shsh")->isEnabled());
        QVERIFY(!f->action("shqs")->isEnabled());
        QVERIFY(!f->action("bc")->isEnabled());

        QVERIFY(f->press(QStringLiteral("next")));
        QCOMPARE(f->documentId(), 12);
        QVERIFY(f->redOption()->isChecked());
        // The option shows the colour of the stored receipt and cannot be switched, as that would
        // contradict the signs of the stored lines.
        QVERIFY(!f->redOption()->isEnabled());
        QCOMPARE(f->titleLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // The colour handed over to the frame follows the receipt on show; it goes back to "0"
        // with the next blue one below.
        QCOMPARE(frame->handOver().redFlag, QStringLiteral("1"));
        QCOMPARE(cell(*f, row, "011"), QStringLiteral("5"));   // stored -5
        // Stored as -15. The price was never negative and is shown as it is.
        QCOMPARE(cell(*f, row, "009"), QStringLiteral("15"));
        QCOMPARE(cell(*f, row, "008"), QStringLiteral("3"));
        QVERIFY(!f->lines().colHidden(f->lines().findColumn("012")));   // plan price warehouse
        QCOMPARE(f->priceMode(), QStringLiteral("计划价法"));

        QVERIFY(f->press(QStringLiteral("last")));
        QCOMPARE(f->documentId(), 13);
        QVERIFY(f->blueOption()->isChecked());
        QCOMPARE(f->titleLabel()->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        QCOMPARE(frame->handOver().redFlag, QStringLiteral("0"));
        // At either end the press is accepted and nothing moves: no message, no wrap to the other
        // end.
        QVERIFY(f->press(QStringLiteral("next")));   // past the last: stays
        QCOMPARE(f->documentId(), 13);
        QVERIFY(f->press(QStringLiteral("first")));
        QCOMPARE(f->documentId(), 11);
        QVERIFY(f->press(QStringLiteral("prev")));   // before the first: stays
        QCOMPARE(f->documentId(), 11);
        QCOMPARE(f->header().text(2), QStringLiteral("CR11"));
        QVERIFY(f->close());
    }

    // Modify locks the boxes the stored receipt keeps; give up shows it again
    // as stored; an audited receipt refuses to change or go.
    void modifyGiveUpAndRefusals()
    {
        // 21 is free to change and 22 is audited, so both outcomes can be reached by paging in one
        // window.
        addReceipt(21, QStringLiteral("01"), {{"M1", 0, 8, 2.5, 20}});
        addReceipt(22, QStringLiteral("01"), {{"M1", 0, 1, 1, 1}}, false, QStringLiteral("仓管.李四"));
        auto f = openForm({.mode = QStringLiteral("2"), .id = 21, .condition = {}, .values = {}});
        QTest::keyClick(f.get(), Qt::Key_F3);
        QCOMPARE(f->operStatus(), QStringLiteral("3"));
        QVERIFY(!f->header().box(3)->Enabled());
        QVERIFY(!f->header().box(2)->Enabled());
        QVERIFY(f->header().box(4)->Enabled());   // no source notice: the supplier may change
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "011", QStringLiteral("4"));
        // 4 at the stored price of 2.5. The 10 is on the screen alone and has to vanish with the
        // give-up below.
        QCOMPARE(cell(*f, row, "009"), QStringLiteral("10"));
        QTest::keyClick(f.get(), Qt::Key_Q, Qt::ControlModifier);   // give up
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        // Both the quantity and the amount computed from it come back, so the receipt is read
        // again and not just the typed cell reset.
        QCOMPARE(cell(*f, row, "011"), QStringLiteral("8"));
        QCOMPARE(cell(*f, row, "009"), QStringLiteral("20"));

        QVERIFY(f->press(QStringLiteral("next")));
        QCOMPARE(f->header().text(12), QStringLiteral("李四"));
        QVERIFY(!f->action("shsh")->isEnabled());
        QVERIFY(f->action("shqs")->isEnabled());
        {
            TestDialogScript script;
            script.message(QStringLiteral("该单据已审核确认,不能修改或删除!"));
            QVERIFY(f->press(QStringLiteral("xg")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        {
            // Two dialogs in this order: the question comes first, and the refusal follows once it
            // is confirmed.
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"));
            script.message(QStringLiteral("该单据已审核确认,不能修改或删除!"));
            QVERIFY(f->press(QStringLiteral("sc")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = 22").toInt(), 1);
        QVERIFY(f->close());
    }

    // Delete: Cancel keeps the receipt; OK deletes it with its lines, gives
    // the received quantities back to its notice and shows the next receipt,
    // the one before after the last, and an empty form after the only one.
    void deleteReceipts()
    {
        addReceipt(31, QStringLiteral("01"), {{"M1", 0, 8, 2.5, 20}});
        // Two lines of the same material, 3 and 2, which together make the 5 noted on the notice
        // below.
        addReceipt(32, QStringLiteral("01"), {{"M1", 0, 3, 1, 3}, {"M1", 0, 2, 1, 2}});
        addReceipt(33, QStringLiteral("01"), {{"M2", 0, 1, 1, 1}});
        // Receipt 32 was taken from notice 900, whose M1 line had 5 received.
        conn->exec(
            "INSERT INTO Cg_PurReciptMain (PurReciptMainID, PurReciptNum, BillCode) VALUES (900, 'RN900', '1104')");
        conn->exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, SaveQuan) "
                   "VALUES (900, 1, 'M1', 10, 5)");
        // Without this link the receipt would not count as taken from the notice, and the delete
        // would have nothing to give back.
        conn->exec("UPDATE Gy_InOutMain SET ReceiptID = '900', ReceiptNum = 'RN900' WHERE InOutMainID = 32");

        // Opened without an id. The give-up then leads to the receipts of the login date, to which
        // addReceipt() dates its own, and shows the first of them, 31.
        auto f = openForm({.mode = QStringLiteral("1"), .id = 0, .condition = {}, .values = {}});
        QTest::keyClick(f.get(), Qt::Key_Q, Qt::ControlModifier);   // give up: the day's first receipt
        QCOMPARE(f->documentId(), 31);
        QVERIFY(f->press(QStringLiteral("next")));
        QCOMPARE(f->documentId(), 32);
        QCOMPARE(f->header().text(0), QStringLiteral("RN900"));
        {
            TestDialogScript script;
            // Cancelled: the receipt stays on show.
            script.message(QStringLiteral("请确认是否删除当前单据?"), kAnswerCancel);
            QTest::keyClick(f.get(), Qt::Key_D, Qt::ControlModifier);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->documentId(), 32);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前单据?"));
            QTest::keyClick(f.get(), Qt::Key_D, Qt::ControlModifier);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(f->documentId(), 33);   // the next one
        QVERIFY(f->documentChanged());
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = 32").toInt(), 0);
        // Both M1 lines are given back to the one notice line: 5 - 3 - 2 = 0.
        QCOMPARE(conn->scalar("SELECT SaveQuan FROM Cg_PurReciptSub WHERE PurReciptMainID = 900").toDouble(), 0.0);
        QCOMPARE(f->idList(), (QVector<qint64> {31, 33}));

        // One script serves both remaining deletes. The question is queued again before the second
        // press, as each entry answers one dialog.
        TestDialogScript script;
        script.message(QStringLiteral("请确认是否删除当前单据?"));
        f->press(QStringLiteral("sc"));
        QCOMPARE(f->documentId(), 31);   // the last gone: the one before
        script.message(QStringLiteral("请确认是否删除当前单据?"));
        f->press(QStringLiteral("sc"));
        QCOMPARE(f->documentId(), 0);   // the only one gone: empty
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QCOMPARE(f->header().text(2), QString());
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), 0);
        QVERIFY(f->close());
        // The window is empty now, but the frame still has to learn that receipts are gone.
        QVERIFY(frame->handOver().changed);
    }

    // Two windows on one receipt: after the first window audited, unaudited
    // or deleted it, the second window's audit, unaudit, delete or save says
    // what happened instead of the rollback message, and shows the receipt as
    // stored now (the next one when it was deleted).
    void secondWindowOvertaken_data()
    {
        // The action pressed in each window, whether the receipt starts audited, the message the
        // second window must show, and then the receipt and checker it ends on.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("audited");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint64>("shown");
        QTest::addColumn<QString>("checker");
        // Starts audited, since there must be something to unaudit. The first window removes the
        // checker, so the second one ends with an empty box.
        QTest::newRow("unaudit after unaudit") << "shqs"
                                               << "shqs" << true << noLongerAuditedText << qint64(41) << "";
        QTest::newRow("audit after audit")
            << "shsh"
            << "shsh" << false << alreadyAuditedText << qint64(41) << QStringLiteral("张三");
        // Receipt 41 is gone, so the second window moves on to 42, which nobody has audited.
        QTest::newRow("delete after delete") << "sc"
                                             << "sc" << false << documentDeletedText << qint64(42) << "";
        QTest::newRow("audit after delete") << "sc"
                                            << "shsh" << false << documentDeletedText << qint64(42) << "";
        // The second window already holds a typed change. It is dropped, and the receipt is shown
        // with the checker the first window entered.
        QTest::newRow("save after audit") << "shsh"
                                          << "bc" << false << QStringLiteral("该单据已审核确认,不能修改或删除!")
                                          << qint64(41) << QStringLiteral("张三");
        QTest::newRow("save after delete") << "sc"
                                           << "bc" << false << documentDeletedText << qint64(42) << "";
        // Neither audited nor deleted, just saved with other figures. The second save must not
        // write over them.
        QTest::newRow("save after a change") << "bc"
                                             << "bc" << false << documentChangedText << qint64(41) << "";
    }
    void secondWindowOvertaken()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, audited);
        QFETCH(QString, message);
        QFETCH(qint64, shown);
        QFETCH(QString, checker);
        // Set before both windows open, as some rows audit.
        frame->stockOptions().KF_Check = 1;
        // The audits of the rows post to the stock, so each row starts from empty stock tables.
        for (const char* t : {"Kf_NowQuanMove", "Kf_NowQuan", "kf_batch"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        addReceipt(41, QStringLiteral("01"), {{"M2", 0, 8, 2.5, 20}}, false,
                   audited ? QStringLiteral("仓管.李四") : "");
        addReceipt(42, QStringLiteral("01"), {{"M2", 0, 1, 1, 1}});
        // Both windows read the receipt before either acts, so the second one works from a state
        // that the first has made out of date.
        auto a = openForm({.mode = QStringLiteral("2"), .id = 41, .condition = {}, .values = {}});
        auto b = openForm({.mode = QStringLiteral("2"), .id = 41, .condition = {}, .values = {}});
        const int row = b->lines().fixedRows();
        // The second window enters the changing state before the first one acts. Later, F3 would
        // already meet the audited or deleted receipt and the save would never be tried.
        if (second == "bc") {
            QTest::keyClick(b.get(), Qt::Key_F3);
            QCOMPARE(b->operStatus(), QStringLiteral("3"));
            typeCell(*b, row, "011", QStringLiteral("4"));
        }
        if (first == "bc") {   // the first window changes the quantity to 6 and saves
            QTest::keyClick(a.get(), Qt::Key_F3);
            typeCell(*a, row, "011", QStringLiteral("6"));
        }
        {
            TestDialogScript script;
            // Just deleting and saving show a dialog when they succeed. An audit or unaudit in the
            // first window is expected to pass without one.
            if (first == "sc")
                script.message(QStringLiteral("请确认是否删除当前单据?"));
            if (first == "bc")
                script.message(QStringLiteral("单据保存完毕!"));
            QVERIFY(a->press(first));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        {
            TestDialogScript script;
            // Deleting asks before it finds out that the receipt has changed, so the question
            // precedes the message here too.
            if (second == "sc")
                script.message(QStringLiteral("请确认是否删除当前单据?"));
            script.message(message);
            QVERIFY(b->press(second));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(b->operStatus(), QStringLiteral("1"));
        QCOMPARE(b->documentId(), shown);
        QCOMPARE(b->header().text(12), checker);
        // The buttons follow the checker now stored and not the one the window had read: with a
        // checker unaudit is on, without one audit is.
        QCOMPARE(b->action("shsh")->isEnabled(), checker.isEmpty());
        QCOMPARE(b->action("shqs")->isEnabled(), !checker.isEmpty());
        // 6 when the first window saved its change, otherwise the stored 8. The 4 typed in the
        // second window is gone in each case.
        if (shown == 41)   // as stored, not as typed
            QCOMPARE(cell(*b, row, "011"), first == "bc" ? QStringLiteral("6") : QStringLiteral("8"));
        // Its own action failed, yet what the window shows differs from what it opened with, so it
        // reports a change.
        QVERIFY(b->documentChanged());
        QVERIFY(a->close());
        QVERIFY(b->close());
    }

    // The view opening: print, preview, page setup, help and exit only; the
    // printed receipt through the preview, written to PDF.
    void viewAndPrint()
    {
        // Two lines with different materials, so that the print has more than one row to set.
        addReceipt(41, QStringLiteral("01"), {{"M1", 10, 8, 2.5, 20}, {"M3", 0, 2, 1.5, 3}});
        auto f = openForm({.mode = QStringLiteral("3"), .id = 41, .condition = {}, .values = {}});
        for (const char* on : {"dy", "yl", "sz", "bz", "fh"})
            QVERIFY2(f->action(QString::fromLatin1(on))->isEnabled(), on);
        // Whatever would alter the receipt or leave it for another one is off in this opening.
        for (const char* off : {"xz", "xg", "sc", "bc", "fq", "shsh", "shqs", "first", "next"})
            QVERIFY2(!f->action(QString::fromLatin1(off))->isEnabled(), off);
        QTest::keyClick(f.get(), Qt::Key_F5);   // disabled: nothing
        QCOMPARE(f->operStatus(), QStringLiteral("1"));
        QVERIFY(!f->header().box(4)->Enabled());
        test::keepShot(*f, QStringLiteral("purchase_receipt_shown"));

        // Ctrl+P asks first; Cancel prints nothing.
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否打印当前单据?"), kAnswerCancel);
            QTest::keyClick(f.get(), Qt::Key_P, Qt::ControlModifier);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The directory is deleted with its contents when this variable goes out of scope, so the
        // PDF has to be kept before the test ends.
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("purchase_receipt.pdf"));
        {
            TestDialogScript script;
            // Runs while the preview is open: it writes the PDF, looks for the material's and the
            // warehouse's name among the texts of the first page, and closes the preview with its
            // exit key so that the press below can finish.
            script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                QString why;
                QVERIFY2(writePdf(p.Tydy(), pdf, {}, &why), qPrintable(why));
                QStringList texts = printtest::pageTexts(p.Tydy(), 0);
                QVERIFY2(texts.join('|').contains(QStringLiteral("铜版纸")), qPrintable(texts.join('|')));
                QVERIFY2(texts.join('|').contains(QStringLiteral("原料库")), qPrintable(texts.join('|')));
                p.key(QStringLiteral("fh"))->trigger();
            });
            QVERIFY(f->press(QStringLiteral("yl")));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(QFile::exists(pdf));
        test::keepPdf(pdf, QStringLiteral("purchase_receipt"));
        // Checked by waiting, because the window need not be hidden yet when the key press
        // returns.
        QTest::keyClick(f.get(), Qt::Key_X, Qt::ControlModifier);   // exit
        QTRY_VERIFY(!f->isVisible());
    }
};

// Supplies main() with the application object the widgets need. The moc file below is included
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstStockInForm)
#include "tst_stock_in_form.moc"
