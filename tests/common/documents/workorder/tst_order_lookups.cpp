// The order forms' lookups and the business library's customer-goods lookup against an
// account set made from the template.
#include "common/documents/workorder/order_lookups.h"
#include "common/documents/stock/batch_sources.h"
#include "libs/business/customer_goods_lookup.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/key_presses.h"
#include "platform/compat/twips.h"
#include "platform/grid/grid.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace qorv;

namespace {

// Fills an account set with a few orders, classes, customers, units, goods and batch lines, and
// checks the order lookups against them. initTestCase makes the set, opens the one connection and
// calls addFixture once; the tests all work on that connection, so a row added here can change the
// codes, counts and row numbers they expect. Two tests call the lookup functions directly. The
// last opens the real product dialog several times, each time with a script prepared beforehand to
// act as the user, and one HandOver object carries the customer, seed and results between caller
// and dialog.
void addFixture(Connection& c)
{
    // The warehouse code is stored with blanks around it and expected back as "01". The second
    // order has neither price nor warehouse, for the null cases.
    c.exec("INSERT INTO YW_printGD (scdh, ysdj, whcode) VALUES ('SCD2024050001', 12.5, ' 01 ')");
    c.exec("INSERT INTO YW_printGD (scdh, ysdj, whcode) VALUES ('SCD2024050002', NULL, NULL)");
    // The last two classes differ in name only by a blank at the end, and only 0202 lies under 02,
    // the branch FindMaterialSortCode is expected to search.
    c.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('0101', '纸张'), ('0201', '画册'), "
           "('0301', '纸盒'), ('0202', '纸盒 ')");
    c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C1', '华文印务'), ('C2', '东方纸业')");
    c.exec("INSERT INTO Gy_UnitSet (UnitCode, UnitName) VALUES ('01', '本'), ('02', '张')");
    // The values are number, name, customer, stop flag, unit and model. P005 comes first so that a
    // list in number order cannot come from the order of insertion; P003 is stopped, P004 belongs
    // to another customer, and P006 and P007 have no customer, once as NULL and once as an empty
    // text.
    const QList<QVariantList> goods = {{"P005", "Envelope", "C1", 0, "个", QVariant()},
                                       {"P001", "Apple box", "C1", 0, "个", "A4"},
                                       {"P002", "Bag", "C1", 0, "只", "30x40"},
                                       {"P003", "Card", "C1", 1, "张", ""},
                                       {"P004", "Disc", "C2", 0, "张", ""},
                                       {"P006", "Free", QVariant(), 0, QVariant(), ""},
                                       {"P007", "Gift", "", 0, "个", ""}};
    for (const QVariantList& g : goods)
        c.exec("INSERT INTO Gy_Material (MNumber, MName, Customer, StopFlag, PrimaryUnitName, Model) "
               "VALUES (?, ?, ?, ?, ?, ?)",
               g);
    // The batch view gathers receipt and opening-stock lines of the warehouse; a table of its
    // columns stands in for it here, so the lookup's rules are tested on rows written directly.
    c.exec("DROP VIEW kf_V_Batch");
    createTable(c,
                Table("kf_V_Batch")
                    .varchar("WhCode", 20)
                    .varchar("MNumber", 30)
                    .varchar("BatchNum", 30)
                    .integer("FatherTableNum")
                    .integer("SubTableNum")
                    .integer("IsQc")
                    .integer("IsCk"));
    c.exec("DELETE FROM kf_V_Batch");
    // Batch B1 has two lines with IsCk 0, one of them with IsQc 0 (the opening line), and a third
    // with IsCk 1 in warehouse 02. B2 has a single line with IsCk 1. Bill 70000 does not fit into
    // 16 bits.
    const QList<QVariantList> batches = {{"01", "M1", "B1", 70000, 3, 1, 0},
                                         {"01", "M1", "B1", 12, 1, 0, 0},
                                         {"02", "M1", "B1", 40, 2, 1, 1},
                                         {"01", "M1", "B2", 41, 1, 1, 1}};
    for (const QVariantList& b : batches)
        c.exec("INSERT INTO kf_V_Batch (WhCode, MNumber, BatchNum, FatherTableNum, SubTableNum, IsQc, IsCk) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)",
               b);
}

// Returns one column as the grid shows it, without the header: reading starts at the first row
// after the fixed ones, so an empty list gives an empty result.
QStringList column(const Grid& g, int col)
{
    QStringList out;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        out << g.textMatrix(r, col);
    return out;
}

}   // namespace

// QObject has to stand first among the bases, as moc requires.
class TstOrderLookups : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::unique_ptr<Connection> conn_;

private slots:
    void initTestCase()
    {
        // Without the template no account set can be made, so the run stops here with a clear
        // reason instead of failing in each test.
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBORDERLK"));
        conn_ = std::make_unique<Connection>(open());
        addFixture(*conn_);
    }
    void cleanupTestCase()
    {
        // The connection goes first, as it was opened on the account set that belongs to the
        // installation released next.
        conn_.reset();
        inst_.reset();
    }

    void namesToCodes_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("answer");
        // Blanks are dropped on both sides: from the number given and from the stored ' 01 '.
        QTest::newRow("order warehouse, trimmed") << "warehouse"
                                                  << " SCD2024050001"
                                                  << "01";
        QTest::newRow("order warehouse, none") << "warehouse"
                                               << "NOSUCH"
                                               << "";
        // A missing order and an order with a null warehouse both answer with an empty text, so a
        // caller cannot tell them apart by the result.
        QTest::newRow("order warehouse, null") << "warehouse"
                                               << "SCD2024050002"
                                               << "";
        QTest::newRow("product class under 02") << "class"
                                                << "画册"
                                                << "0201";
        // The class exists, but as 0101, so the lookup has to leave it out.
        QTest::newRow("class outside 02") << "class"
                                          << "纸张"
                                          << "";
        // The blank at the end belongs to the stored name. The code must be 0202 and not 0301, the
        // class of the same name without the blank.
        QTest::newRow("class name as typed") << "class"
                                             << "纸盒 "
                                             << "0202";
        QTest::newRow("customer with blanks") << "customer"
                                              << " 东方纸业 "
                                              << "C2";
        QTest::newRow("customer unknown") << "customer"
                                          << "西方"
                                          << "";
        QTest::newRow("unit with blanks") << "unit"
                                          << " 张"
                                          << "02";
    }
    void namesToCodes()
    {
        QFETCH(QString, routine);
        QFETCH(QString, given);
        QFETCH(QString, answer);
        // A routine name that matches none of the three falls through to the unit lookup, so a new
        // kind of row needs a branch of its own here.
        const QString got = routine == "warehouse" ? GetOrderWarehouse(*conn_, given)
            : routine == "class"                   ? FindMaterialSortCode(*conn_, given)
            : routine == "customer"                ? FindCustomerCode(*conn_, given)
                                                   : FindUnitCode(*conn_, given);
        QCOMPARE(got, answer);
    }

    void orderPriceAndBatches()
    {
        QCOMPARE(GetOrderUnitPrice(*conn_, "SCD2024050001 "), 12.5);
        QCOMPARE(GetOrderUnitPrice(*conn_, "SCD2024050002"), 0.0);   // no price yet
        QCOMPARE(GetOrderUnitPrice(*conn_, "NOSUCH"), 0.0);
        // Open lines only: the opening line first; ids beyond 16 bits come back whole.
        QList<BatchSource> open = PickBatches(*conn_, " M1", "B1 ", 0);
        // The state 0 asks for lines with IsCk 0, which are bills 12 and 70000 for this batch; -1,
        // used below, takes lines of either state. The blanks around "M1" and "B1" must not
        // matter.
        QCOMPARE(open.size(), 2);
        QCOMPARE(open.at(0).billId, 12);
        // Bill 12 is the line with IsQc 0 and comes back as no document line.
        QVERIFY(!open.at(0).documentLine);
        QCOMPARE(open.at(1).billId, 70000);
        QCOMPARE(open.at(1).lineId, 3);
        // Issued batch: none open, but there with all rows; a warehouse narrows.
        QVERIFY(PickBatches(*conn_, "M1", "B2", 0).isEmpty());
        QCOMPARE(PickBatches(*conn_, "M1", "B2", -1).size(), 1);
        const QList<BatchSource> all = PickBatches(*conn_, "M1", "B1", -1);
        QCOMPARE(all.size(), 3);
        // With all lines asked for, the order turns round: document lines come first and the
        // opening line is last of the three.
        QVERIFY(all.at(0).documentLine && !all.at(2).documentLine);
        // Of the three lines only bill 40 lies in warehouse 02.
        QCOMPARE(PickBatches(*conn_, "M1", "B1", -1, QString("02")).size(), 1);
        QVERIFY(PickBatches(*conn_, "M1", "NOSUCH", -1).isEmpty());
    }

    // The customer-feedback form's product box: the customer's goods in use, all of them, in
    // number order; typing places the cursor, keys and buttons choose, cancel hands back nothing.
    void customerGoodsChosenAsAUserWould()
    {
        // One object serves all openings below, so each block also shows what the one before left
        // in it. The extra field is set only to prove that the lookup leaves it alone.
        HandOver ho;
        ho.extra = "kept";
        LookupContext ctx;
        // The customer has three goods in use, so a limit of 2 that took effect would show in the
        // list.
        ctx.rowLimit = 2;   // plays no part here
        LookupService lookups(*conn_, ho, LookupProfile::forLibrary(Library::Ordervale), ctx);
        ho.customer = "C1";
        {
            // The script has to stand ready before the dialog opens, since the call that shows it
            // returns only after the script's steps have closed it.
            TestDialogScript script;
            script.form<frmKHGoodcx>([](frmKHGoodcx& f) {
                Grid* g = f.CzxsGrid();
                QCOMPARE(f.windowTitle(), QString("产品名称查询"));
                // P005 was inserted first but comes last, the stopped P003 is left out, and P004
                // belongs to C2.
                QCOMPARE(column(*g, 0), QStringList({"P001", "P002", "P005"}));
                QCOMPARE(column(*g, 2), QStringList({"个", "只", "个"}));
                // The model of P005 is NULL in the table and shows as an empty cell.
                QCOMPARE(column(*g, 3), QStringList({"A4", "30x40", ""}));
                // The seed may arrive only after the form is up, so the text is waited for. "bA"
                // finds "Bag" whatever the case, in row 2 below the header, and the list keeps its
                // other rows.
                QTRY_COMPARE(f.CodeText()->text(), QString("bA"));   // the seed places the cursor only
                QCOMPARE(g->row(), 2);
                // The seed has to go first, or the keys would add to it and search for "bAEnv".
                f.CodeText()->clear();
                QTest::keyClicks(f.CodeText(), "Env");
                QCOMPARE(g->row(), 3);
                QTest::keyClick(f.CodeText(), Qt::Key_Return);   // Enter does not choose
                QVERIFY(f.isVisible());
                QTest::keyClick(f.CodeText(), Qt::Key_Escape);   // nor does Escape cancel
                QVERIFY(f.isVisible());
                // A fixed dialog; Tab runs 模糊定位, the search box, the list and the three keys.
                QCOMPARE(f.size(), QSize(twipsToPixels(7695), twipsToPixels(7935)));
                // Equal minimum and maximum sizes are what keeps the user from resizing the form.
                QCOMPARE(f.minimumSize(), f.maximumSize());
                // Focus moves between widgets only in an active window, so the test waits for that
                // before it counts Tab steps.
                f.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&f));
                // Starting on the check box, five steps visit the other controls and the sixth
                // comes back to it, which proves that the chain is closed and leaves nothing out.
                f.Chk_Blur()->setFocus();
                QCOMPARE(test::focusSteps(Qt::Key_Tab, 6),
                         (QList<QWidget*> {f.CodeText(), g, f.Command5(), f.Command1(), f.Command2(), f.Chk_Blur()}));
                // The cursor was on row 3 after the search for "Env"; two steps up reach P001 in
                // row 1.
                g->setFocus();
                QTest::keyClick(g, Qt::Key_Up);
                QTest::keyClick(g, Qt::Key_Up);
                QCOMPARE(g->row(), 1);
                // A width set by hand, to be found in xt_grid after the form has closed and again
                // at the next opening.
                g->setColWidth(1, 3300);
                f.Command1()->setFocus();
                QTest::keyClick(f.Command1(), Qt::Key_Space);
            });
            // The grid's code is passed with blanks around it, yet the width is stored under the
            // bare code, as the query below shows.
            const LookupResult r = ShowCustomerGoodsHelp(lookups, 0, " ywgl_prouducthl ", "bA");
            // A failed check inside the script leaves only the lambda, so the script is asked
            // afterwards whether it ran to its end.
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(r.code, QString("P001"));
            QCOMPARE(ho.name, QString("Apple box"));
        }
        QCOMPARE(ho.customer, QString("C1"));   // kept for the next opening
        QCOMPARE(ho.extra, QString("kept"));
        QVERIFY(ho.helpCode.isEmpty());
        // The saved index counts from 1 and has three digits: grid column 1 is stored as '002'.
        QCOMPARE(conn_->scalar("SELECT ColWidth FROM xt_grid WHERE Grid_Code = 'ywgl_prouducthl' AND ColIndex = '002'")
                     .toInt(),
                 3300);
        {
            // The saved width comes back; cancelling hands back nothing.
            TestDialogScript script;
            script.form<frmKHGoodcx>([](frmKHGoodcx& f) {
                QCOMPARE(f.CzxsGrid()->colWidth(1), 3300);
                // A row is selected before cancelling, so an empty result comes from the button
                // and not from a missing selection.
                f.CzxsGrid()->setRow(2);
                QTest::mouseClick(f.Command2(), Qt::LeftButton);
            });
            QVERIFY(!ShowCustomerGoodsHelp(lookups, 0, "ywgl_prouducthl", "").chosen());
            QVERIFY2(script.finished(), qPrintable(script.report()));
            // The code and name chosen at the first opening have to be gone, or a caller would
            // take the old product for a new choice.
            QVERIFY(ho.code.isEmpty() && ho.name.isEmpty());
        }
        {
            // Materials of no customer, whether it is empty or missing; the close box chooses nothing.
            ho.customer.clear();
            TestDialogScript script;
            script.form<frmKHGoodcx>([](frmKHGoodcx& f) {
                // Both spellings of "no customer" are listed together: P006 has NULL and P007 an
                // empty text.
                QCOMPARE(column(*f.CzxsGrid(), 0), QStringList({"P006", "P007"}));
                f.CzxsGrid()->setRow(1);
                f.close();
            });
            QVERIFY(!ShowCustomerGoodsHelp(lookups, 0, "ywgl_prouducthl", "").chosen());
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        {
            // A customer without goods: header row only, choosing hands back nothing.
            ho.customer = "C9";
            TestDialogScript script;
            script.form<frmKHGoodcx>([](frmKHGoodcx& f) {
                // No empty line is added for the user to choose; the button pressed next therefore
                // finds no product under the cursor.
                QCOMPARE(f.CzxsGrid()->rows(), f.CzxsGrid()->fixedRows());
                QTest::mouseClick(f.Command1(), Qt::LeftButton);
            });
            QVERIFY(!ShowCustomerGoodsHelp(lookups, 0, "ywgl_prouducthl", "").chosen());
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // Kind 2 shows nothing and empties the results.
        ho.code = "old";
        // No script is set up because no form may open. The old code is cleared all the same,
        // while the seed is still taken over.
        QVERIFY(!ShowCustomerGoodsHelp(lookups, 2, "ywgl_prouducthl", "x").chosen());
        QVERIFY(ho.code.isEmpty());
        QCOMPARE(ho.seed, QString("x"));
        {
            // A definition that does not exist: the load error, nothing chosen.
            TestDialogScript script;
            // The script expects exactly this message and no form.
            script.message("此字段编码参照调入时出现错误!");
            // C1 has goods, so the empty result can come only from the unknown definition and not
            // from an empty list.
            ho.customer = "C1";
            QVERIFY(!ShowCustomerGoodsHelp(lookups, 0, "NOSUCH", "").chosen());
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
    }
};

// The dialogs are real widgets, so this program needs the full application object.
QTEST_MAIN(TstOrderLookups)
#include "tst_order_lookups.moc"
