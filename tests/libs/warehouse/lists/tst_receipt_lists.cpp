// The finished-product, consignment and other receipt lists, the other issue list and the
// finished-goods issue list on a fresh account set: each list
// finds the lines of its own kind in the operator's warehouses through its dialog's own boxes,
// red documents red; the other receipt list deletes through the store (a receipt a transfer
// made refused) and opens the other receipt window; the two lists without a window yet say so,
// open the window plugged in later and delete through the store's guards; how the lists word the
// store's answer to a delete.

#include <QApplication>
#include <QTest>

#include "common/windows/stockforms/kf_frm_other_stock.h"
#include "common/windows/stockforms/kf_frm_sell_out.h"
#include "common/documents/stock/stock_store.h"
#include "common/forms/frame/library_frame.h"
#include "libs/warehouse/lists/receipt_list_hooks.h"
#include "libs/warehouse/lists/receipt_lists.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/document_list_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/stock_fixture.h"

#include <QGroupBox>
#include <QRadioButton>

using namespace qorv;
using namespace qorv::stockvale;

namespace {

// A stored receipt with one line per material; the header's own columns as given.
struct Receipt
{
    // Written to InOutMainID of the header and of each line, and also gives the bill number: id 22
    // is stored as "D22". The tests name receipts by this number.
    qint64 id;
    // The kind code that decides which list finds the receipt: 1202 for products, 1220
    // consignment, 1203 other receipts, 1206 other issues and 1205 finished-goods issues.
    const char* bill;
    const char* warehouse;
    // One line is stored per entry, numbered from 1 in this order. An empty list stores a header
    // alone, which linesInTheirOrder uses to add its lines itself.
    QStringList materials;
    bool red = false;
    // Goes into KFChecker. A name makes the receipt audited, while the empty default leaves it
    // open to deletion.
    QString checker {};
    // Extra header columns as name and value. The name becomes part of the SQL text and the value
    // is bound, so the name has to be a real column that is not already in addReceipt's fixed
    // list.
    QVector<QPair<QString, QVariant>> header = {};
    // Extra line columns, built in the same way as the header's. The same values go on each line
    // of the receipt.
    QVector<QPair<QString, QVariant>> line = {};
};

// Builds both INSERT statements from a fixed column list plus the receipt's own extras. Names and
// values grow side by side, and the number of placeholders is taken from the values, so a name
// added without its value would break the statement.
void addReceipt(Connection& c, const Receipt& r)
{
    // Header and lines are written under one transaction, which is committed only after the last
    // line.
    Transaction tx(c);
    QString columns = QStringLiteral("InOutMainID, BillCode, BillNum, WhCode, InOutFlag, RedBlueFlag, BillDate, Maker, "
                                     "KFChecker");
    // The values stand in the order of the column names above. InOutFlag is 1 for the issue kinds
    // 1205 and 1206 too, so in this data the bill code tells issues from receipts.
    QVariantList v {r.id,
                    QString::fromLatin1(r.bill),
                    QStringLiteral("D%1").arg(r.id),
                    QString::fromLatin1(r.warehouse),
                    1,
                    r.red ? 1 : 0,
                    QDate(2026, 5, 20),
                    QStringLiteral("仓管.张三"),
                    r.checker};
    // Each pass adds one name and one value. Receipt 11 with its SupplierCode ends with ten names,
    // ten values and ten question marks.
    for (const auto& h : r.header) {
        columns += QStringLiteral(", ") + h.first;
        v << h.second;
    }
    c.exec(QStringLiteral("INSERT INTO Gy_InOutMain (%1) VALUES (%2)")
               .arg(columns, QStringList(int(v.size()), QStringLiteral("?")).join(QStringLiteral(", "))),
           v);
    int n = 0;
    for (const QString& m : r.materials) {
        QString lineColumns = QStringLiteral("InOutMainID, InOutSubID, MNumber, FactReceiptQuan, Price, EMoney");
        QVariantList lv {r.id, ++n, m, 10, 2, 20};
        for (const auto& l : r.line) {
            lineColumns += QStringLiteral(", ") + l.first;
            lv << l.second;
        }
        c.exec(QStringLiteral("INSERT INTO Gy_InOutSub (%1) VALUES (%2)")
                   .arg(lineColumns, QStringList(int(lv.size()), QStringLiteral("?")).join(QStringLiteral(", "))),
               lv);
    }
    tx.commit();
}

using P = QPair<QString, QVariant>;

}   // namespace

// QObject has to come first among the bases, as moc requires. The frame and the connection used
// throughout come from the fixture base.
class TstReceiptLists : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    template <class List, class Query> test::OpenedList<List, Query> openList()
    {
        // List and dialog come back as one object, so a test can fill in the dialog's boxes before
        // it runs the query and then read the list.
        return test::openDocumentList<List, Query>(*frame);
    }

    // OK on the dialog with its dates emptied, then the whole list in.
    template <class Opened> void runQuery(Opened& o)
    {
        // Boxes 0 and 1 hold the dates. They are emptied before the query runs, so a test's result
        // rests on the boxes and options it set itself and not on the day the dialog starts with.
        o.query->setText(0, QString());
        o.query->setText(1, QString());
        test::runListQuery(o);
    }

    static QSet<qint64> listedIds(const DocumentListWindow& l)
    {
        // Turned into a set because the order of the rows does not matter to the callers. A
        // receipt with two lines, such as 22, counts once.
        const QList<qint64> ids = test::listedDocumentIds(l);
        return QSet<qint64>(ids.begin(), ids.end());
    }

    // The receipts of every kind in the three warehouses (09 is not the operator's).
    void addReceipts()
    {
        Connection& c = *conn;
        // The inspection request BJ7 is also the beginning of receipt 2's BJ70. A search for BJ7
        // that returns only receipt 1 therefore proves that the box compares the whole number.
        addReceipt(c,
                   {1,
                    "1202",
                    "01",
                    {"M1"},
                    false,
                    {},
                    {P("DeptCode", "D1"), P("ApplyCheckCode", "BJ7")},
                    {P("gdh", "GD2026001")}});
        // Red, in the second warehouse, and with two lines. Its work order GD2027001 differs from
        // receipt 1's in the year part, so the beginning "GD2026" separates the two.
        addReceipt(c,
                   {2, "1202", "02", {"M1", "M2"}, true, {}, {P("ApplyCheckCode", "BJ70")}, {P("gdh", "GD2027001")}});
        // Warehouse 09 exists but is not among the operator's, so this receipt must stay out of
        // the product list. Receipts 13, 23 and 53 play the same part for their kinds.
        addReceipt(c, {3, "1202", "09", {"M1"}});
        addReceipt(c, {11, "1220", "01", {"M1"}, false, {}, {P("SupplierCode", "S1")}});
        // The one receipt stored here with an auditor. It serves both the audited option and the
        // refused delete in the consignment list.
        addReceipt(c, {12, "1220", "02", {"M2"}, true, QStringLiteral("主管.李四")});
        addReceipt(c, {13, "1220", "09", {"M2"}});
        addReceipt(c, {21, "1203", "01", {"M1"}, false, {}, {P("InOutClassCode", "C1"), P("OperbillNum", "YW1")}});
        addReceipt(c, {22, "1203", "02", {"M2", "M1"}, true, {}, {P("InOutClassCode", "C2")}});
        addReceipt(c, {23, "1203", "09", {"M1"}});
        addReceipt(c, {31, "1201", "01", {"M1"}});   // a purchase receipt: in none of these lists
        // The line carries a receipt quantity of 10 from addReceipt and an issue quantity of 4.
        // The two differ on purpose for the "quantity from" rows: a lower bound of 5 finds nothing
        // only if the issue quantity is the one compared.
        addReceipt(c, {41, "1206", "01", {"M1"}, false, {}, {P("OperbillNum", "YW1")}, {P("FactIssueQuan", 4)}});
        addReceipt(c, {42, "1206", "02", {"M2"}, true, {}, {}, {P("FactIssueQuan", 4)}});
        // Two lines, so the list must show two rows for one issue. Consignbillid 7 is the delivery
        // note stored in initTestCase, and the IssueMoney of 0 is there for the check that a zero
        // amount shows empty.
        addReceipt(c,
                   {51,
                    "1205",
                    "01",
                    {"M1", "M2"},
                    false,
                    {},
                    {P("ConsignbillNum", "FH7"), P("Consignbillid", "7"), P("CusCode", "CU1"), P("OldBillNum", "XC0")},
                    {P("FactIssueQuan", 4), P("gdh", "GD2026001"), P("IssueMoney", 0)}});
        addReceipt(c,
                   {52,
                    "1205",
                    "02",
                    {"M2"},
                    true,
                    {},
                    {P("CusCode", "CU2")},
                    {P("FactIssueQuan", 3), P("gdh", "GD2027001")}});
        addReceipt(c, {53, "1205", "09", {"M2"}});
    }

    // Opens a new list, sets at most one box and one option, runs the query and compares the ids
    // found. A box or option of -1 means it is left as the dialog opened it. A failing check
    // returns from this helper only, so a caller with two calls still makes the second.
    template <class List, class Query>
    void checkFound(int box, const QString& text, const QString& tag, int option, const QSet<qint64>& ids)
    {
        auto o = openList<List, Query>();
        // The start date is the login date saved in initTestCase. It is read before runQuery
        // empties the box.
        QCOMPARE(o.query->text(0), QStringLiteral("2026-05-20"));
        if (box >= 0) {
            // Text and tag are set separately because some boxes show a name but search by a code:
            // box 4 shows 仓库02 and carries the tag 02. An empty tag in the data means the text
            // alone is the condition.
            o.query->setText(box, text);
            if (!tag.isEmpty())
                o.query->setTag(box, tag);
        }
        if (option >= 0)
            o.query->option(option)->setChecked(true);
        runQuery(o);
        QCOMPARE(listedIds(*o.list), ids);
        // Pictures are taken only when nothing narrows the list, which in receiptsFound is one row
        // per list. The resize comes first so that the picture has a fixed size.
        if (box < 0 && option < 0) {
            o.list->resize(1100, 420);
            test::keepShot(*o.list, o.list->options().gridCode);
            test::keepShot(*o.query, o.query->options().textGroup);
        }
        // Red documents in red text from the first layout column on.
        for (int r = o.list->CxbbGrid.fixedRows(); r < o.list->CxbbGrid.rows(); ++r)
            if (const qint64 id = o.list->rowId(r))
                QCOMPARE(o.list->CxbbGrid.cellForeColor(r, o.list->CxbbGrid.beginCol()) == QColor(255, 0, 0),
                         id == 2 || id == 12 || id == 22 || id == 42 || id == 52);
    }

private slots:
    // Runs once before the tests. It opens the account set with the edit rights of the five kinds
    // and stores the master data that the receipts refer to. The receipts themselves are left to
    // each test.
    void initTestCase()
    {
        QVERIFY(openStockWindows(
            QStringLiteral("DBRECEIPTLISTS"),
            {"Kf_ProductIn_edit", "Kf_Consignmentedit", "Kf_OtherIn_edit", "Kf_OtherOut_edit", "Kf_SellOut_edit"}));
        Connection& c = *conn;
        // The first set names the warehouses created and the second those given to the operator.
        // The difference, 09, is what the tests use to check the restriction.
        addWarehouses({"01", "02", "09"}, {"01", "02"});
        for (const char* m : {"M1", "M2"})
            c.exec(
                "INSERT INTO Gy_Material (MNumber, MName, stopflag, purinvcon1, purinvcon2) VALUES (?, '物料', 0, 1, 1)",
                {QString::fromLatin1(m)});
        c.exec("INSERT INTO Gy_InOutClass (InOutClassCode, InOutClassName) VALUES ('C1', '盘点'), ('C2', '赠送')");
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', '一车间')");
        c.exec("INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', '供应商一')");
        c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('CU1', '客户一'), ('CU2', '客户二')");
        // The delivery note behind receipt 51: id 7 matches its Consignbillid and FH7 its
        // ConsignbillNum.
        c.exec("INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, ConsignCode, BillType) VALUES (7, 'FH7', 0)");
        // The login date is the same day as the receipts' BillDate, and the dialogs take it as
        // their starting date.
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
    }
    void cleanupTestCase() { closeStockWindows(); }
    // Qt Test calls this before each test function and again before each data row. Emptying the
    // receipts here lets every test reuse the same ids, while the master data from initTestCase
    // stays.
    void init()
    {
        startStockFrame();
        // Lines go before headers, so no line is left pointing at a header already removed.
        conn->exec("DELETE FROM Gy_InOutSub");
        conn->exec("DELETE FROM Gy_InOutMain");
    }

    // Each list finds its own kind in the operator's warehouses, narrowed by its own boxes and
    // options; box 4 by its tag.
    void receiptsFound_data()
    {
        // The six columns are read by name in receiptsFound, but each row fills them in this
        // order. A box or option of -1 leaves the dialog's own setting.
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("option");
        QTest::addColumn<QSet<qint64>>("ids");
        QTest::newRow("products, all of mine") << "product" << -1 << ""
                                               << "" << -1 << QSet<qint64> {1, 2};
        QTest::newRow("products, work order begins with") << "product" << 16 << "GD2026"
                                                          << "" << -1 << QSet<qint64> {1};
        QTest::newRow("products, inspection request whole") << "product" << 14 << "BJ7"
                                                            << "" << -1 << QSet<qint64> {1};
        QTest::newRow("products, department") << "product" << 5 << "一车间"
                                              << "D1" << -1 << QSet<qint64> {1};
        // Option 4 picks red documents and option 3 blue ones. Options 1 and 2 pick the unaudited
        // and the audited, and 0 and 5 are the 全部 choices of the two frames.
        QTest::newRow("products, red only") << "product" << -1 << ""
                                            << "" << 4 << QSet<qint64> {2};
        QTest::newRow("products, warehouse") << "product" << 4 << "仓库02"
                                             << "02" << -1 << QSet<qint64> {2};
        QTest::newRow("consignment, all of mine") << "consignment" << -1 << ""
                                                  << "" << -1 << QSet<qint64> {11, 12};
        QTest::newRow("consignment, supplier") << "consignment" << 6 << "供应商一"
                                               << "S1" << -1 << QSet<qint64> {11};
        QTest::newRow("consignment, audited") << "consignment" << -1 << ""
                                              << "" << 2 << QSet<qint64> {12};
        // Receipt 13 has the material M2 as well but lies in warehouse 09, so this row also shows
        // that a filled box does not lift the warehouse restriction.
        QTest::newRow("consignment, material") << "consignment" << 8 << "M2"
                                               << "" << -1 << QSet<qint64> {12};
        QTest::newRow("other, all of mine") << "other" << -1 << ""
                                            << "" << -1 << QSet<qint64> {21, 22};
        QTest::newRow("other, class by its name") << "other" << 5 << "赠送"
                                                  << "C2" << -1 << QSet<qint64> {22};
        QTest::newRow("other, business number") << "other" << 6 << "YW1"
                                                << "" << -1 << QSet<qint64> {21};
        QTest::newRow("other, blue only") << "other" << -1 << ""
                                          << "" << 3 << QSet<qint64> {21};
        QTest::newRow("other issues, all of mine") << "issue" << -1 << ""
                                                   << "" << -1 << QSet<qint64> {41, 42};
        QTest::newRow("other issues, business number") << "issue" << 6 << "YW1"
                                                       << "" << -1 << QSet<qint64> {41};
        // Both issues have an issue quantity of exactly 4, so the lower bound includes its own
        // value. The next row raises it to 5 and expects an empty list.
        QTest::newRow("other issues, quantity from") << "issue" << 11 << "4"
                                                     << "" << -1 << QSet<qint64> {41, 42};
        QTest::newRow("other issues, quantity from above") << "issue" << 11 << "5"
                                                           << "" << -1 << QSet<qint64> {};
        QTest::newRow("finished goods, all of mine") << "sellout" << -1 << ""
                                                     << "" << -1 << QSet<qint64> {51, 52};
        // The box shows the note's number FH7 and carries its id 7 as the tag.
        QTest::newRow("finished goods, delivery note") << "sellout" << 5 << "FH7"
                                                       << "7" << -1 << QSet<qint64> {51};
        QTest::newRow("finished goods, customer") << "sellout" << 6 << "客户二"
                                                  << "CU2" << -1 << QSet<qint64> {52};
        QTest::newRow("finished goods, work order begins with") << "sellout" << 15 << "GD2027"
                                                                << "" << -1 << QSet<qint64> {52};
        QTest::newRow("finished goods, earlier issue") << "sellout" << 14 << "XC0"
                                                       << "" << -1 << QSet<qint64> {51};
        QTest::newRow("finished goods, red only") << "sellout" << -1 << ""
                                                  << "" << 4 << QSet<qint64> {52};
    }
    // The data can hold only a name, while the list and dialog types are template arguments fixed
    // at compile time, so the chain below maps one to the other. A name that matches none of the
    // first four runs the finished-goods list.
    void receiptsFound()
    {
        QFETCH(QString, list);
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, tag);
        QFETCH(int, option);
        QFETCH(QSet<qint64>, ids);
        addReceipts();
        if (list == "product")
            checkFound<KF_FrmProductInList, KF_FrmProductInQuery>(box, text, tag, option, ids);
        else if (list == "consignment")
            checkFound<Kf_ConsignmentList, Kf_ConsignmentQuery>(box, text, tag, option, ids);
        else if (list == "other")
            checkFound<KF_FrmOtherInList, KF_FrmOtherInQuery>(box, text, tag, option, ids);
        else if (list == "issue")
            checkFound<KF_FrmOtherOutList, KF_FrmOtherOutQuery>(box, text, tag, option, ids);
        else
            checkFound<KF_FrmSellOutList, KF_FrmSellOutQuery>(box, text, tag, option, ids);
    }

    // A receipt whose audit mark an older row holds blank (spaces, Null) is listed as not
    // audited and not as audited, beside one audited.
    void blankMarkListedUnaudited_data()
    {
        // Holds a piece of SQL, quotes included, because NULL and a text of two spaces have to be
        // written in different ways. That is why the UPDATE inserts it into the statement instead
        // of binding it.
        QTest::addColumn<QString>("stored");
        QTest::newRow("spaces") << "'  '";
        QTest::newRow("Null") << "NULL";
    }
    void blankMarkListedUnaudited()
    {
        QFETCH(QString, stored);
        addReceipts();
        conn->exec(QStringLiteral("UPDATE Gy_InOutMain SET KFChecker = %1 WHERE InOutMainID = 21").arg(stored));
        conn->exec("UPDATE Gy_InOutMain SET KFChecker = '主管.李四' WHERE InOutMainID = 22");
        // Receipts 21 and 22 are the only ones of kind 1203 in the operator's warehouses, so
        // together the two calls place each of them on exactly one side.
        checkFound<KF_FrmOtherInList, KF_FrmOtherInQuery>(-1, {}, {}, 1, {21});
        checkFound<KF_FrmOtherInList, KF_FrmOtherInQuery>(-1, {}, {}, 2, {22});
    }

    // One document's lines are listed in their line order, however they were stored.
    void linesInTheirOrder_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("bill");
        // The column key under which the quantity stands. It differs between lists: 012 for other
        // receipts and issues, 011 for consignment.
        QTest::addColumn<QString>("quantityKey");
        QTest::newRow("other receipts") << "other"
                                        << "1203"
                                        << "012";
        QTest::newRow("other issues") << "issue"
                                      << "1206"
                                      << "012";
        QTest::newRow("consignment receipts") << "consignment"
                                              << "1220"
                                              << "011";
    }
    void linesInTheirOrder()
    {
        QFETCH(QString, list);
        QFETCH(QString, bill);
        QFETCH(QString, quantityKey);
        // Kept in a variable because the receipt stores a bare pointer to the characters, which
        // must stay valid until addReceipt has read it.
        const QByteArray code = bill.toLatin1();
        addReceipt(*conn, {60, code.constData(), "01", {}, false, QString(), {}, {}});
        // The lines are stored as 3, 1, 2. Each has its own number as both receipt and issue
        // quantity, so whichever of the two a list shows, the text read back is the line number.
        for (const int line : {3, 1, 2})
            conn->exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, FactIssueQuan) "
                       "VALUES (60, ?, 'M1', ?, ?)",
                       {line, line, line});
        QStringList shown;
        // A generic lambda, since each branch below passes a different pair of list and dialog
        // types. It takes the opened pair by value and so keeps the list alive while its rows are
        // read.
        const auto read = [&](auto o) {
            runQuery(o);
            const Grid& g = o.list->CxbbGrid;
            const int quantity = o.list->column(quantityKey);
            for (int r = g.fixedRows(); r < g.rows(); ++r)
                if (o.list->rowId(r) == 60)
                    shown << g.textMatrix(r, quantity).trimmed();
        };
        if (list == "other")
            read(openList<KF_FrmOtherInList, KF_FrmOtherInQuery>());
        else if (list == "issue")
            read(openList<KF_FrmOtherOutList, KF_FrmOtherOutQuery>());
        else
            read(openList<Kf_ConsignmentList, Kf_ConsignmentQuery>());
        // A list, not a set, because here the order is the point: rows in stored order would read
        // 3, 1, 2.
        QCOMPARE(shown, QStringList({"1", "2", "3"}));
    }

    // The finished-goods issue list: one row per line with the note, customer and work order;
    // an amount of 0 shows empty; titled "成品出库单列表", printed as "销售出库单列表", its
    // conditions asked under "销售出库单列表查询条件".
    void sellOutColumns()
    {
        addReceipts();
        auto o = openList<KF_FrmSellOutList, KF_FrmSellOutQuery>();
        QCOMPARE(o.list->windowTitle(), QStringLiteral("成品出库单列表"));
        QCOMPARE(o.query->windowTitle(), QStringLiteral("销售出库单列表查询条件"));
        QCOMPARE(o.list->options().printTitle, QStringLiteral("销售出库单列表"));
        runQuery(o);
        // A reference to the live grid, so the row that selectId makes current further down can be
        // read through it.
        const Grid& g = o.list->CxbbGrid;
        int rows = 0;
        for (int r = g.fixedRows(); r < g.rows(); ++r)
            rows += o.list->rowId(r) == 51;
        // Issue 51 has the materials M1 and M2, which gives two rows under one id.
        QCOMPARE(rows, 2);
        QVERIFY(o.list->selectId(51));
        const int r = g.row();
        QCOMPARE(g.textMatrix(r, o.list->column(QStringLiteral("004"))), QStringLiteral("客户一"));
        QCOMPARE(g.textMatrix(r, o.list->column(QStringLiteral("005"))), QStringLiteral("FH7"));
        QCOMPARE(g.textMatrix(r, o.list->column(QStringLiteral("009"))), QStringLiteral("GD2026001"));
        // The issue quantity 4, not the receipt quantity 10 that addReceipt puts on the same line.
        QCOMPARE(g.textMatrix(r, o.list->column(QStringLiteral("011"))), QStringLiteral("4"));
        QCOMPARE(g.textMatrix(r, o.list->column(QStringLiteral("013"))), QString());
        QCOMPARE(g.textMatrix(r, o.list->column(QStringLiteral("027"))), QStringLiteral("XC0"));
    }

    // The finished-goods issue dialog's red or blue frame stands under its audit state frame,
    // each with 全部 chosen.
    void sellOutFramesStacked()
    {
        auto o = openList<KF_FrmSellOutList, KF_FrmSellOutQuery>();
        o.query->show();
        // The frames are compared by position, and a layout gives its final geometry only once the
        // window is shown, so the test waits for that first.
        QVERIFY(QTest::qWaitForWindowExposed(o.query));
        // The frame is reached through one of its own radio buttons: option 0 belongs to the audit
        // states and option 5 to red or blue.
        QWidget* audit = o.query->option(0)->parentWidget();
        QWidget* colour = o.query->option(5)->parentWidget();
        QCOMPARE(qobject_cast<QGroupBox*>(audit)->title(), QStringLiteral("审核状态"));
        QCOMPARE(qobject_cast<QGroupBox*>(colour)->title(), QStringLiteral("单据状态"));
        QVERIFY(o.query->option(0)->isChecked() && o.query->option(5)->isChecked());
        QCOMPARE(colour->x(), audit->x());
        // The upper edge of the colour frame must be at or below the lower edge of the audit
        // frame. With equal x, this means the frames are stacked and not side by side.
        QVERIFY(colour->y() >= audit->y() + audit->height());
    }

    // The finished-goods issue list deletes through the store (an audited issue refused, its
    // rows kept) and opens a listed issue in its window.
    void sellOutDeletedAndOpened()
    {
        addReceipts();
        conn->exec("UPDATE Gy_InOutMain SET KFChecker = '主管.李四' WHERE InOutMainID = 52");
        auto o = openList<KF_FrmSellOutList, KF_FrmSellOutQuery>();
        runQuery(o);
        // The audited issue comes first, so the second pass also shows that the list can still
        // delete after a refusal.
        for (const qint64 id : {52, 51}) {
            QVERIFY(o.list->selectId(id));
            // The script is prepared before the key runs, because the answers must be waiting when
            // the messages appear. A new one in each pass lets finished() speak for that delete
            // alone.
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前销售出库单?"));
            if (id == 52)
                script.message(QStringLiteral("该单据已审核确认,不能修改或删除!"));
            o.list->runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // No new query is run here, so the deleted issue has to leave the list through the delete
        // itself.
        QCOMPARE(listedIds(*o.list), QSet<qint64> {52});
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = 51").toInt(), 0);
        QVERIFY(o.list->selectId(52));
        // Set inside the handler and checked at the end, which proves that the window opened and
        // the checks within it were run.
        bool opened = false;
        TestDialogScript script;
        script.form<KF_FrmSellOut>([&](KF_FrmSellOut& f) {
            opened = true;
            QCOMPARE(f.documentId(), 52);
            QVERIFY(f.isRed());
            f.close();
        });
        o.list->key(QStringLiteral("Bill"))->trigger();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY(opened);
    }

    // The product list's column 1 holds the inspection request number; the other receipt
    // list's column "005" is headed "入库类别", the other issue list's "出库类别".
    void ownColumns()
    {
        addReceipts();
        auto p = openList<KF_FrmProductInList, KF_FrmProductInQuery>();
        runQuery(p);
        QVERIFY(p.list->selectId(1));
        QCOMPARE(p.list->CxbbGrid.textMatrix(p.list->CxbbGrid.row(), 1), QStringLiteral("BJ7"));
        auto o = openList<KF_FrmOtherInList, KF_FrmOtherInQuery>();
        // Row 0 is the heading row, so this check and the next need no query.
        QCOMPARE(o.list->CxbbGrid.textMatrix(0, o.list->column(QStringLiteral("005"))), QStringLiteral("入库类别"));
        auto i = openList<KF_FrmOtherOutList, KF_FrmOtherOutQuery>();
        QCOMPARE(i.list->CxbbGrid.textMatrix(0, i.list->column(QStringLiteral("005"))), QStringLiteral("出库类别"));
    }

    // The other receipt list deletes through the store: a receipt a transfer made and an
    // audited one are refused with the guard's text; an open one goes with all its rows.
    void otherReceiptDeleted_data()
    {
        // A statement that changes receipt 22 before the delete, or empty to leave it open. An
        // empty refusal means the delete has to succeed.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("open") << ""
                              << "";
        QTest::newRow("made by a transfer") << "UPDATE Gy_InOutMain SET OperType = '调拨入库' WHERE InOutMainID = 22"
                                            << "该单据由其它业务生成,不能修改或删除!";
        QTest::newRow("audited") << "UPDATE Gy_InOutMain SET KFChecker = '主管.李四' WHERE InOutMainID = 22"
                                 << "该单据已审核确认,不能修改或删除!";
        QTest::newRow("posted") << "UPDATE Gy_InOutMain SET ChalkitupMan = '会计.王五' WHERE InOutMainID = 22"
                                << "该单据在物料核算系统已经记帐,不能修改或删除!";
    }
    void otherReceiptDeleted()
    {
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        addReceipts();
        if (!change.isEmpty())
            conn->exec(change);
        auto o = openList<KF_FrmOtherInList, KF_FrmOtherInQuery>();
        runQuery(o);
        QVERIFY(o.list->selectId(22));
        TestDialogScript script;
        // The confirmation comes first in every case. The refusal follows only for the changed
        // receipts, so the store's guards are asked after the user has agreed.
        script.message(QStringLiteral("请确认是否删除当前其它入库单?"));
        if (!refusal.isEmpty())
            script.message(refusal);
        o.list->runKey(QStringLiteral("sc"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        const int left = conn->scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = 22").toInt();
        // Receipt 22 was stored with two lines: none may remain after a delete, and both must
        // remain after a refusal.
        QCOMPARE(left, refusal.isEmpty() ? 0 : 2);
        QCOMPARE(listedIds(*o.list), refusal.isEmpty() ? QSet<qint64> {21} : (QSet<qint64> {21, 22}));
    }

    // The other issue list deletes through the store too: an issue a stock count made is refused.
    void otherIssueDeleted()
    {
        addReceipts();
        conn->exec("UPDATE Gy_InOutMain SET OperType = '盘亏出库' WHERE InOutMainID = 42");
        auto o = openList<KF_FrmOtherOutList, KF_FrmOtherOutQuery>();
        runQuery(o);
        // The refused issue goes first and the open one second, so one opened list covers both
        // outcomes.
        for (const qint64 id : {42, 41}) {
            QVERIFY(o.list->selectId(id));
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前其它出库单?"));
            if (id == 42)
                script.message(QStringLiteral("该单据由其它业务生成,不能修改或删除!"));
            o.list->runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(listedIds(*o.list), QSet<qint64> {42});
        // Only 41 and 42 were stored under 1206, so the one left is the refused 42.
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1206'").toInt(), 1);
    }

    // The listed other receipt opens in its window, paging through the listed receipts.
    void otherReceiptOpened()
    {
        addReceipts();
        auto o = openList<KF_FrmOtherInList, KF_FrmOtherInQuery>();
        runQuery(o);
        QVERIFY(o.list->selectId(22));
        bool opened = false;
        TestDialogScript script;
        script.form<KF_FrmOtherIn>([&](KF_FrmOtherIn& f) {
            opened = true;
            QCOMPARE(f.documentId(), 22);
            // The ids come in list order and do not include 23, which lies in a warehouse that is
            // not the operator's and so was not listed.
            QCOMPARE(f.idList(), (QVector<qint64> {21, 22}));
            f.close();
        });
        o.list->key(QStringLiteral("Bill"))->trigger();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY(opened);
    }

    // Without a window of its kind the list says so; a window plugged in later opens on the
    // list's opening and its change asks for the refresh; the delete runs the store's guards.
    void kindsWithoutWindow()
    {
        addReceipts();
        auto o = openList<KF_FrmProductInList, KF_FrmProductInQuery>();
        runQuery(o);
        QVERIFY(o.list->selectId(2));
        {
            TestDialogScript script;
            script.message(QStringLiteral("此功能有待完善!"));
            o.list->key(QStringLiteral("Bill"))->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // Filled by the plugged-in opener and read after the trigger has returned. It is declared
        // outside the lambda so that it outlives the call.
        ListOpening seen;
        registerReceiptEntry(productReceiptBill, {[&](LibraryFrame&, const ListOpening& at, QWidget*) {
                                 seen = at;
                                 // The opener reports success without showing a window, and the
                                 // list then asks whether to refresh, as the next script expects.
                                 return true;
                             }});
        {
            TestDialogScript script;
            // Answered with Cancel, so the list keeps its rows and its condition for the checks
            // below.
            script.message(QStringLiteral("产成品入库单发生变化,是否刷新产成品入库单列表?"), kAnswerCancel);
            o.list->key(QStringLiteral("Bill"))->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The opener holds a reference to the local variable seen, so it has to be taken out
        // before this function ends.
        registerReceiptEntry(productReceiptBill, {});
        QCOMPARE(seen.mode, QStringLiteral("2"));
        QCOMPARE(seen.id, 2);
        // The opener receives the list's own condition along with the id, so a window can work on
        // the same set of documents as the list.
        QCOMPARE(seen.condition.where, o.list->listCondition().where);

        // The consignment list's delete: refused while audited, done while open.
        auto c = openList<Kf_ConsignmentList, Kf_ConsignmentQuery>();
        runQuery(c);
        // Receipt 12 was stored with an auditor and is refused, then 11 is deleted.
        for (const qint64 id : {12, 11}) {
            QVERIFY(c.list->selectId(id));
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前代储入库单?"));
            if (id == 12)
                script.message(QStringLiteral("该单据已审核确认,不能修改或删除!"));
            c.list->runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        // The two left are the refused 12 and 13. The latter is in warehouse 09, so it is counted
        // in the table but missing from the list.
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE BillCode = '1220'").toInt(), 2);
        QCOMPARE(listedIds(*c.list), QSet<qint64> {12});
    }

    // How a list words the store's answer to a delete: gone before any reason, the first reason
    // named, then the store's message where the list says it, else the list's failure text.
    void deleteWorded()
    {
        using R = StockRefusalReason;
        using L = ListDeleteOutcome;
        // Each outcome carries the same store message, 仓库的话. The expected text therefore shows at
        // once whether the answer came from the list's own words or from the store.
        const auto outcome = [](StockOutcome::Kind kind, R why, OutcomeIcon icon = OutcomeIcon::Error,
                                RefusalShows shows = RefusalShows::Typed) {
            return StockOutcome {{kind, QStringLiteral("仓库的话"), 0, {}, why, shows}, icon};
        };
        const StockDeleteWords byDefault;
        // AuditedOrPosted is entered twice to show that the first entry wins and 第二个 is never
        // given. For a reason not in the table, the store's message is used only with the
        // information icon.
        const StockDeleteWords twoReasons {{{R::AuditedOrPosted, QStringLiteral("已审核")},
                                            {R::Generated, QStringLiteral("系统传递")},
                                            {R::AuditedOrPosted, QStringLiteral("第二个")}},
                                           [](const StockOutcome& r) { return r.icon == OutcomeIcon::Information; }};
        const StockDeleteWords everyOther {{{R::Posted, QStringLiteral("已记帐")}}, &StockDeleteWords::always};
        // The table keeps references to the word sets above, so they are named variables that live
        // as long as the table does.
        const struct
        {
            const char* name;
            StockOutcome r;
            const StockDeleteWords& words;
            L::Kind kind;
            QString message;
        } cases[] = {
            {"done", StockOutcome {}, twoReasons, L::Done, {}},
            {"gone before its reason", outcome(StockOutcome::Missing, R::AuditedOrPosted), twoReasons, L::Missing, {}},
            {"first reason", outcome(StockOutcome::Refused, R::AuditedOrPosted), twoReasons, L::Refused,
             QStringLiteral("已审核")},
            {"second reason", outcome(StockOutcome::Refused, R::Generated, OutcomeIcon::Information), twoReasons,
             L::Refused, QStringLiteral("系统传递")},
            {"said by the store", outcome(StockOutcome::Refused, R::KindGuard, OutcomeIcon::Information), twoReasons,
             L::Refused, QStringLiteral("仓库的话")},
            {"not said: failed", outcome(StockOutcome::Refused, R::KindGuard), twoReasons, L::Failed, {}},
            {"shown again as stored",
             outcome(StockOutcome::Refused, R::Audited, OutcomeIcon::Error, RefusalShows::Stored), byDefault,
             L::Refused, QStringLiteral("仓库的话")},
            {"another workstation first", outcome(StockOutcome::Already, R::AlreadyAudited), byDefault, L::Refused,
             QStringLiteral("仓库的话")},
            {"typed refusal by default", outcome(StockOutcome::Refused, R::Posted), byDefault, L::Failed, {}},
            {"every other said", outcome(StockOutcome::Failed, R::Failed), everyOther, L::Refused,
             QStringLiteral("仓库的话")},
            {"every other, its reason", outcome(StockOutcome::Refused, R::Posted), everyOther, L::Refused,
             QStringLiteral("已记帐")},
        };
        for (const auto& c : cases) {
            // KindGuard is not in the twoReasons table. With the information icon it gives Refused
            // and the store's text, but with the error icon Failed and an empty message. Missing
            // is decided before the table is searched, so it stays Missing although
            // AuditedOrPosted has an entry.
            const ListDeleteOutcome a = stockDeleteAnswer(c.r, c.words);
            QVERIFY2(a.kind == c.kind, c.name);
            QVERIFY2(a.message == c.message, c.name);
        }
    }
};

// The application object is created first because widgets need one, and the test object after it,
// so the test object is destroyed before the application. The exit code is qExec's result, which
// is 0 only when no test failed.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstReceiptLists t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_receipt_lists.moc"
