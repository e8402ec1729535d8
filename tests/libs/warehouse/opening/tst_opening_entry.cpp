// The opening stock entry window and the two opening lists on a fresh account set: opening
// stock typed and saved into its own tables, shown again from its list; the opening stock list
// numbers its documents, keeps the numbers' gaps after a delete and refuses a closed document;
// the opening purchase receipt list finds its kind in the operator's warehouses by audit state;
// an opening purchase receipt takes its lines from a receipt notice; once the initialisation has
// ended neither the lists nor the window make, change or delete opening documents.
#include <QApplication>
#include <QTest>

#include "common/forms/frame/library_frame.h"
#include "libs/warehouse/opening/opening_forms.h"
#include "libs/warehouse/opening/opening_lists.h"
#include "libs/warehouse/lists/receipt_lists.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/document_list_test.h"
#include "tests/support/shown_decimals.h"
#include "tests/support/entry_form.h"
#include "tests/support/installation.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/stored_lines.h"

#include <QAction>
#include <QRadioButton>

using namespace qorv;
using namespace qorv::stockvale;
using test::cell;
using test::typeBox;
using test::typeCell;

namespace {

const QString kDate = QStringLiteral("2026-05-20");

// An opening stock document with one line per material (quantity 10, price 2) in `warehouse`.
void addOpeningStock(Connection& c, qint64 id, const char* warehouse, const QStringList& materials,
                     const QString& closedBy = {})
{
    c.exec("INSERT INTO KF_StartMain (StartMainId, BillNum, BillCode, WhCode, Maker, ChalkitupMan) "
           "VALUES (?, ?, '1213', ?, ?, ?)",
           {id, QStringLiteral("QC%1").arg(id), QString::fromLatin1(warehouse), QStringLiteral("仓管.张三"), closedBy});
    int n = 0;
    for (const QString& m : materials)
        c.exec("INSERT INTO Kf_StartSub (StartMainId, StartSubId, MNumber, Quan, Price, EMoney) VALUES (?, ?, "
               "?, 10, 2, 20)",
               {id, ++n, m});
}

void addOpeningReceipt(Connection& c, qint64 id, const char* warehouse, const char* bill, const QString& checker)
{
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, RedBlueFlag, BillDate, Maker, "
           "KFChecker) VALUES (?, ?, ?, ?, 1, 0, ?, ?, ?)",
           {id, QString::fromLatin1(bill), QStringLiteral("QR%1").arg(id), QString::fromLatin1(warehouse),
            QDate(2026, 5, 20), QStringLiteral("仓管.张三"), checker});
    c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, Price, EMoney) "
           "VALUES (?, 1, 'M1', 5, 2, 10)",
           {id});
}

template <typename Form> void save(Form& f, const QString& message)
{
    TestDialogScript script;
    script.message(message);
    QTest::keyClick(&f, Qt::Key_F6);
    QVERIFY2(script.finished(), qPrintable(script.report()));
}

bool enabled(QAction* a) { return a && a->isEnabled(); }

}   // namespace

class TstOpeningEntry : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    void setInitialised(bool done)
    {
        conn->exec("DELETE FROM Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'");
        conn->exec(
            "INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) VALUES ('KF', 'KFInit', ?, 0)",
            {done ? QStringLiteral("1") : QStringLiteral("0")});
    }

    template <class List, class Query>
    test::OpenedList<List, Query> listed(int box = -1, const QString& text = {}, const QString& tag = {})
    {
        auto o = test::openDocumentList<List, Query>(*frame);
        if (o.query->options().loginDateBoxes.size() == 2) {
            o.query->setText(0, QString());
            o.query->setText(1, QString());
        }
        if (box >= 0) {
            o.query->setText(box, text);
            o.query->setTag(box, tag);
        }
        test::runListQuery(o);
        return o;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBOPENENTRY"),
                                 {"Kf_StartInput", "Kf_StartInput_edit", "Kf_StartInputList", "Kf_StartStockIn",
                                  "Kf_StartStockIn_edit", "Kf_StartStockIn_check", "Kf_StartStockInList"}));
        Connection& c = *conn;
        c.exec("UPDATE Gy_kjrlb SET beginflag = CASE WHEN Period = 1 THEN 1 ELSE 0 END");
        addWarehouses({"01", "02", "09"}, {"01", "02"});
        c.exec("INSERT INTO Gy_Supplier (SupplierCode, SupplierName) VALUES ('S1', ?)", {QStringLiteral("华南纸业")});
        for (const char* m : {"M1", "M2"})
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice, purinvcon1, purinvcon2) "
                   "VALUES (?, ?, 'A4', ?, 1, 0, 0, 0, 0, 0, 0, 2, 1)",
                   {QString::fromLatin1(m), QStringLiteral("物料") + QString::fromLatin1(m), QStringLiteral("张")});
        // An audited receipt notice: M1 with 10 to receive, M2 received in full.
        c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, SupplierCode, Checker) "
               "VALUES (70, '1104', 'SL70', '01', 'S1', '主管.李四')");
        c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, Quantity, RegularQuan, "
               "FactReceiptQuan, IsPonderation) VALUES (70, 1, 'M1', 10, 10, 0, 0), (70, 2, 'M2', 5, 5, 5, 0)");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), kDate);
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        startStockFrame();
        for (const char* sql : {"DELETE FROM kf_batch", "DELETE FROM Kf_StartSub", "DELETE FROM KF_StartMain",
                                "DELETE FROM Gy_InOutSub", "DELETE FROM Gy_InOutMain"})
            conn->exec(QString::fromLatin1(sql));
        setInitialised(false);
    }

    // Typed, saved into KF_StartMain / Kf_StartSub with its number, and shown again from its list.
    void openingStockEntered()
    {
        auto f = test::openEntryForm<KF_StartInput>(*frame, 1100, 600);
        QCOMPARE(f->operStatus(), QStringLiteral("2"));
        QVERIFY(!f->action(QStringLiteral("shsh")) || !f->action(QStringLiteral("shsh"))->isVisible());
        typeBox(*f, 1, QStringLiteral("01"));
        QCOMPARE(f->header().text(1), QStringLiteral("仓库01"));
        typeBox(*f, 2, QStringLiteral("S1"));
        QCOMPARE(f->header().text(2), QStringLiteral("华南纸业"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "002"), QStringLiteral("物料M1"));
        // The shelf-life cell holds the flag's text, and the clerk sees no English word in it.
        const int shelfLife = f->lines().findColumn(QStringLiteral("018"));
        QCOMPARE(f->lines().textMatrix(row, shelfLife), QStringLiteral("False"));
        QCOMPARE(f->lines().textDisplay(row, shelfLife), QString());
        typeCell(*f, row, "007", QStringLiteral("5"));
        typeCell(*f, row, "008", QStringLiteral("2"));
        QCOMPARE(cell(*f, row, "009").toDouble(), 10.0);
        typeCell(*f, row + 1, "001", QStringLiteral("M2"));
        typeCell(*f, row + 1, "007", QStringLiteral("3"));
        test::keepShot(*f, QStringLiteral("opening_stock"));
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        const qint64 id = f->documentId();
        QVERIFY(id != 0);
        const RecordSet h =
            conn->query("SELECT BillCode, WhCode, SupplierCode, BillNum FROM KF_StartMain WHERE StartMainId = ?", {id});
        QCOMPARE(h.first().string(0).trimmed(), QStringLiteral("1213"));
        QCOMPARE(h.first().string(1).trimmed(), QStringLiteral("01"));
        QCOMPARE(h.first().string(2).trimmed(), QStringLiteral("S1"));
        QCOMPARE(f->header().text(0), h.first().string(3).trimmed());
        const RecordSet l = conn->query("SELECT MNumber, Quan, Price, EMoney FROM Kf_StartSub WHERE StartMainId = ? "
                                        "ORDER BY StartSubId",
                                        {id});
        QCOMPARE(l.count(), 2);
        QCOMPARE(l.first().toDouble(1), 5.0);
        QCOMPARE(l.first().toDouble(3), 10.0);
        QVERIFY(f->close());

        // From the list: the document in browse, its lines as stored.
        auto o = listed<KF_FrmStartcxjg, KF_FrmStartCxtj>();
        QCOMPARE(test::listedDocumentIds(*o.list), QList<qint64> {id});
        QCOMPARE(test::listedCell(*o.list, id, "006", 1), QStringLiteral("3"));
        QVERIFY(o.list->selectId(id));
        QString supplier, quantity, status;
        TestDialogScript script;
        script.form(QStringLiteral("KF_StartInput"), [&](QWidget& w) {
            auto& form = static_cast<KF_StartInput&>(w);
            supplier = form.header().text(2);
            quantity = cell(form, form.lines().fixedRows(), "007");
            status = form.operStatus();
            test::keepShot(form, QStringLiteral("opening_stock_stored"));
            w.close();
        });
        o.list->runKey(QStringLiteral("Bill"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(supplier, QStringLiteral("华南纸业"));
        QCOMPARE(quantity, QStringLiteral("5"));
        QCOMPARE(status, QStringLiteral("1"));
    }

    // A stored opening stock document walked through by the clerk (test::walkStoredDocument), the
    // line added of a batch: its batch rows are those of its lines, numbered as they are, and go
    // with the document's delete.
    void storedOpeningStockModified()
    {
        Connection& c = *conn;
        if (c.scalar("SELECT COUNT(*) FROM Gy_Material WHERE MNumber = 'M3'").toInt() == 0)
            c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, ispurchase, stopflag, ispcgl, "
                   "isbzqgl, IsGrade, IsAssiUnit, planprice, purinvcon1, purinvcon2) "
                   "VALUES ('M3', ?, 'A4', ?, 1, 0, 1, 0, 0, 0, 0, 2, 1)",
                   {QStringLiteral("物料M3"), QStringLiteral("张")});
        frame->stockOptions().KF_Batch = 1;
        test::StoredWalk w;
        w.open = test::openerOf<KF_StartInput>(*frame, 1100, 600);
        w.fillNew = [](DocumentEntryForm& f, int row) {
            typeBox(f, 1, QStringLiteral("01"));
            test::typeSteps(f, row, {"001=M1", "007=5", "008=2"});
            test::typeSteps(f, row + 1, {"001=M2", "007=3"});
        };
        w.remark(9, QStringLiteral("SELECT Remark FROM KF_StartMain WHERE StartMainId = ?"));
        w.edit({"007=6", "008=3"}, {"001=M3", "006=B3", "007=4", "008=1"});
        // The line above the batch's deleted: the batch row follows its line to number 1.
        w.changeAgain = [](DocumentEntryForm& f, int row) {
            QVERIFY(test::deleteShownLine(f, row));
            test::typeSteps(f, row, {"007=7"});
            test::typeSteps(f, row + 1, {"001=M1", "007=2"});
        };
        w.lines = {"Kf_StartSub", "StartMainId", "StartSubId", "Quan", "Price", "EMoney"};
        w.audit.clear();
        w.unaudit.clear();
        const QString batches = QStringLiteral(
            "SELECT SubTableNum, BatchNum FROM kf_batch WHERE FatherTableNum = ? AND isqc = 0 ORDER BY SubTableNum");
        w.moved = [&](test::StoredWalk::Moment m, DocumentEntryForm*, qint64 id) {
            using W = test::StoredWalk;
            const QStringList expected = m == W::Changed ? QStringList {"2|B3"}
                : m == W::ChangedAgain                   ? QStringList {"1|B3"}
                                                         : QStringList {};
            QCOMPARE(test::storedRows(c, batches, id), expected);
        };
        test::walkStoredDocument(c, w);
    }

    // A line whose quantity reads 0 is filled: the save takes it (the opening stock's lines ask
    // only that a required cell be filled).
    void zeroQuantityLineSaved()
    {
        auto f = test::openEntryForm<KF_StartInput>(*frame, 1100, 600);
        typeBox(*f, 1, QStringLiteral("01"));
        const int row = f->lines().fixedRows();
        typeCell(*f, row, "001", QStringLiteral("M1"));
        typeCell(*f, row, "007", QStringLiteral("5"));
        typeCell(*f, row + 1, "001", QStringLiteral("M2"));
        typeCell(*f, row + 1, "007", QStringLiteral("3"));
        // The first line, left already, reads 0 now.
        LineGrid& g = f->lines();
        g.setTextMatrix(row, g.findColumn(QStringLiteral("007")), QStringLiteral("0"));
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        QCOMPARE(
            conn->scalar("SELECT Quan FROM Kf_StartSub WHERE StartMainId = ? AND StartSubId = 1", {f->documentId()})
                .toDouble(),
            0.0);
        QVERIFY(f->close());
    }

    // The opening stock list: the operator's warehouses only, one running number per document,
    // its gaps kept after a delete; a closed document is not deleted.
    void openingStockList()
    {
        addOpeningStock(*conn, 1, "01", {"M1", "M2"});
        addOpeningStock(*conn, 2, "02", {"M1", "M2"});
        addOpeningStock(*conn, 3, "01", {"M2", "M1"}, QStringLiteral("主管.李四"));
        addOpeningStock(*conn, 4, "09", {"M1"});
        auto o = listed<KF_FrmStartcxjg, KF_FrmStartCxtj>();
        QCOMPARE(test::listedDocumentIds(*o.list), (QList<qint64> {1, 2, 3}));
        QCOMPARE(test::listedColumn(*o.list, "024").mid(0, 6), (QStringList {"1", "1", "2", "2", "3", "3"}));
        QCOMPARE(test::listedCell(*o.list, 3, "020"), QStringLiteral("仓管.张三"));
        o.list->resize(1100, 420);
        test::keepShot(*o.list, QStringLiteral("KF_StartCxjg"));
        test::keepShot(*o.query, QStringLiteral("KF_FrmStartCxtj"));
        for (const qint64 id : {2, 3}) {
            QVERIFY(o.list->selectId(id));
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前期初单据?"));
            if (id == 3)
                script.message(QStringLiteral("该期初单据已记帐,不能删除!"));
            o.list->runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(test::listedDocumentIds(*o.list), (QList<qint64> {1, 3}));
        QCOMPARE(test::listedColumn(*o.list, "024").mid(0, 4), (QStringList {"1", "1", "3", "3"}));
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Kf_StartSub WHERE StartMainId IN (2, 3)").toInt(), 2);
    }

    // What the clerk reads in both opening lists: a line's quantity, price and amount each at
    // the login's decimals of its kind (here other than the account set's two, so that a column
    // shown as stored or at a fixed format fails), the sum row's totals as their column's lines,
    // the receipt's date as a date.
    void openingListsShowFiguresAtTheLoginsDecimals()
    {
        addOpeningStock(*conn, 1, "01", {"M1", "M2"});
        addOpeningReceipt(*conn, 11, "01", "1211", QString());
        const test::ShownDecimals decimals(frame->login(), {.amounts = 3, .quantities = 1, .prices = 4});
        {
            auto o = listed<KF_FrmStartcxjg, KF_FrmStartCxtj>();
            QCOMPARE(test::shownListRow(*o.list, 1, {"006", "007", "008"}, 1), QStringLiteral("10.0 2.0000 20.000"));
            const LayoutGrid& g = o.list->CxbbGrid;
            const int last = g.rows() - 1;
            QCOMPARE(o.list->rowId(last), qint64(0));
            QCOMPARE(g.textDisplay(last, g.findColumn(QStringLiteral("006"))), QStringLiteral("20.0"));
            QCOMPARE(g.textDisplay(last, g.findColumn(QStringLiteral("008"))), QStringLiteral("40.000"));
        }
        auto o = listed<KF_FrmStartStockInList, KF_FrmStartStockInQuery>();
        QCOMPARE(test::shownListRow(*o.list, 11, {"001", "011", "012", "013"}),
                 QStringLiteral("2026-05-20 5.0 2.0000 10.000"));
    }

    // Refreshed before any query (an entry window changed something), the list shows every
    // opening stock document of the operator's warehouses.
    void openingStockListRefreshedBeforeAnyQuery()
    {
        addOpeningStock(*conn, 1, "01", {"M1", "M2"});
        addOpeningStock(*conn, 2, "02", {"M1"});
        addOpeningStock(*conn, 4, "09", {"M1"});
        auto o = test::openDocumentList<KF_FrmStartcxjg, KF_FrmStartCxtj>(*frame);
        o.list->RefreshList(true);
        o.list->finishLoad();
        QCOMPARE(test::listedDocumentIds(*o.list), (QList<qint64> {1, 2}));
    }

    // Each list asks and says in its document's own words.
    void listTexts_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QString>("deleteAsk");
        QTest::addColumn<QString>("deleteFailed");
        QTest::newRow("opening stock") << 0 << "期初单据发生变化,是否刷新期初单据列表?"
                                       << "请确认是否删除当前期初单据?"
                                       << "删除期初单据过程中出现异常,程序自动恢复删除前状态!";
        QTest::newRow("opening receipts") << 1 << "期初采购入库单发生变化,是否刷新期初采购入库单列表?"
                                          << "请确认是否删除当前期初采购入库单?"
                                          << "删除期初采购入库单过程中出现异常,程序自动恢复删除前状态!";
        QTest::newRow("consignment receipts") << 2 << "代储入库单发生变化,是否刷新代储入库单列表?"
                                              << "请确认是否删除当前代储入库单?"
                                              << "删除代储入库单过程中出现异常,程序自动恢复删除前状态!";
        QTest::newRow("other receipts") << 3 << "其它入库单发生变化,是否刷新其它入库单列表?"
                                        << "请确认是否删除当前其它入库单?"
                                        << "删除其它入库单过程中出现异常,程序自动恢复删除前状态!";
        QTest::newRow("other issues") << 4 << "其它出库单发生变化,是否刷新其它出库单列表?"
                                      << ""
                                      << "";
    }
    void listTexts()
    {
        QFETCH(int, list);
        QFETCH(QString, refresh);
        QFETCH(QString, deleteAsk);
        QFETCH(QString, deleteFailed);
        const DocumentListOptions lists[] = {openingStockListOptions(), openingReceiptListOptions(),
                                             consignmentListOptions(), otherInListOptions(), otherOutListOptions()};
        QCOMPARE(lists[list].refreshText, refresh);
        if (deleteAsk.isEmpty())
            return;
        QCOMPARE(lists[list].deleteAskText, deleteAsk);
        QCOMPARE(lists[list].deleteFailedText, deleteFailed);
    }

    // The dialog's boxes: the warehouse by its code, the material, the number.
    void openingStockConditions_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("warehouse") << 0 << "仓库02"
                                   << "02" << QList<qint64> {2};
        QTest::newRow("material") << 4 << "M2"
                                  << "" << QList<qint64> {1, 2};
        QTest::newRow("number from") << 1 << "QC2"
                                     << "" << QList<qint64> {2};
    }
    void openingStockConditions()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, tag);
        QFETCH(QList<qint64>, ids);
        addOpeningStock(*conn, 1, "01", {"M1", "M2"});
        addOpeningStock(*conn, 2, "02", {"M2"});
        auto o = listed<KF_FrmStartcxjg, KF_FrmStartCxtj>(box, text, tag);
        QCOMPARE(test::listedDocumentIds(*o.list), ids);
    }

    // The opening stock dialog compares a quantity or amount pair only while its to box reads
    // more than 0: 5 to 0 passes, 5 to 3 is refused.
    void openingStockBoundsCompared_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("quantity up to 0") << 7 << "0" << QString();
        QTest::newRow("amount up to 0") << 9 << "0" << QString();
        QTest::newRow("quantity reversed") << 7 << "3" << QStringLiteral("查询数量范围应由小到大!");
        QTest::newRow("amount reversed") << 9 << "3" << QStringLiteral("查询金额范围应由小到大!");
    }
    void openingStockBoundsCompared()
    {
        QFETCH(int, box);
        QFETCH(QString, to);
        QFETCH(QString, refusal);
        auto o = test::openDocumentList<KF_FrmStartcxjg, KF_FrmStartCxtj>(*frame);
        QCOMPARE(o.query->options().textGroup, QStringLiteral("KF_StartCxtj"));
        o.query->setText(box, QStringLiteral("5"));
        o.query->setText(box + 1, to);
        TestDialogScript script;
        if (refusal.isEmpty()) {
            test::runListQuery(o);   // the query runs, nothing said
        } else {
            script.message(refusal);
            o.query->QdCommand->click();
            QVERIFY(!o.list->Timer1->isActive());
        }
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // The opening purchase receipts of the operator's warehouses, by audit state; deleted
    // through the store (an audited one refused).
    void openingReceiptList_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("all") << 0 << QList<qint64> {11, 12};
        QTest::newRow("not audited") << 1 << QList<qint64> {12};
        QTest::newRow("audited") << 2 << QList<qint64> {11};
    }
    void openingReceiptList()
    {
        QFETCH(int, option);
        QFETCH(QList<qint64>, ids);
        addOpeningReceipt(*conn, 11, "01", "1211", QStringLiteral("主管.李四"));
        addOpeningReceipt(*conn, 12, "02", "1211", QString());
        addOpeningReceipt(*conn, 13, "09", "1211", QString());
        addOpeningReceipt(*conn, 14, "01", "1201", QString());
        auto o = test::openDocumentList<KF_FrmStartStockInList, KF_FrmStartStockInQuery>(*frame);
        o.query->setText(0, QString());
        o.query->setText(1, QString());
        o.query->option(option)->setChecked(true);
        test::runListQuery(o);
        QCOMPARE(test::listedDocumentIds(*o.list), ids);
        if (option != 0)
            return;
        o.list->resize(1100, 420);
        test::keepShot(*o.list, QStringLiteral("Kf_StartStockInList"));
        test::keepShot(*o.query, QStringLiteral("KF_FrmStartStockInQuery"));
        for (const qint64 id : {11, 12}) {
            QVERIFY(o.list->selectId(id));
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前期初采购入库单?"));
            if (id == 11)
                script.message(QStringLiteral("该单据已审核确认,不能修改或删除!"));
            o.list->runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(test::listedDocumentIds(*o.list), QList<qint64> {11});
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = 12").toInt(), 0);
    }

    // The notice typed into box 0: its warehouse (then fixed), supplier and number preview, and
    // its open line in the stock unit; the fully received line is passed over, and no price.
    void openingReceiptFromNotice()
    {
        auto f = test::openEntryForm<KF_FrmStartStockIn>(*frame, 1100, 600);
        typeBox(*f, 0, QStringLiteral("SL70"));
        QCOMPARE(f->header().tag(0), QStringLiteral("70"));
        QCOMPARE(f->header().text(3), QStringLiteral("仓库01"));
        QVERIFY(!f->header().box(3)->Enabled());
        QCOMPARE(f->header().text(4), QStringLiteral("华南纸业"));
        QVERIFY(!f->header().text(2).isEmpty());
        const int row = f->lines().fixedRows();
        QCOMPARE(cell(*f, row, "001"), QStringLiteral("M1"));
        QCOMPARE(cell(*f, row, "007").toDouble(), 20.0);
        QCOMPARE(cell(*f, row, "011").toDouble(), 20.0);
        QCOMPARE(cell(*f, row, "008"), QString());
        QCOMPARE(cell(*f, row + 1, "001"), QString());
        test::keepShot(*f, QStringLiteral("opening_receipt_from_notice"));
        save(*f, QStringLiteral("单据保存完毕! 单据号:"));
        const RecordSet h =
            conn->query("SELECT ReceiptID, WhCode FROM Gy_InOutMain WHERE InOutMainID = ?", {f->documentId()});
        QCOMPARE(h.first().toInt64(0), 70);
        QCOMPARE(h.first().string(1).trimmed(), QStringLiteral("01"));
        QVERIFY(f->close());
    }

    // Once the initialisation has ended: the lists keep opening documents but neither makes nor
    // deletes one, and the window shows a document without new, modify and delete.
    void refusedOnceInitialised()
    {
        addOpeningStock(*conn, 1, "01", {"M1"});
        addOpeningReceipt(*conn, 11, "01", "1211", QString());
        setInitialised(true);
        auto stock = listed<KF_FrmStartcxjg, KF_FrmStartCxtj>();
        auto receipts = listed<KF_FrmStartStockInList, KF_FrmStartStockInQuery>();
        for (DocumentListWindow* l : {static_cast<DocumentListWindow*>(stock.list.get()),
                                      static_cast<DocumentListWindow*>(receipts.list.get())}) {
            QVERIFY(!enabled(l->key(QStringLiteral("xz"))));
            QVERIFY(!enabled(l->key(QStringLiteral("sc"))));
            QVERIFY(enabled(l->key(QStringLiteral("Bill"))));
            // Ctrl+D does nothing: no question is asked.
            QVERIFY(l->selectId(l == stock.list.get() ? 1 : 11));
            TestDialogScript script;
            QTest::keyClick(l, Qt::Key_D, Qt::ControlModifier);
            QCOMPARE(script.log().size(), 0);
        }
        bool newOn = true, modifyOn = true, deleteOn = true;
        QString status;
        TestDialogScript script;
        script.form(QStringLiteral("KF_StartInput"), [&](QWidget& w) {
            auto& form = static_cast<KF_StartInput&>(w);
            newOn = enabled(form.action(QStringLiteral("xz")));
            modifyOn = enabled(form.action(QStringLiteral("xg")));
            deleteOn = enabled(form.action(QStringLiteral("sc")));
            status = form.operStatus();
            w.close();
        });
        QVERIFY(stock.list->selectId(1));
        stock.list->runKey(QStringLiteral("Bill"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(status, QStringLiteral("1"));
        QVERIFY(!newOn);
        QVERIFY(!modifyOn);
        QVERIFY(!deleteOn);
        // The data layer refuses too.
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM KF_StartMain").toInt(), 1);
    }
};

QTEST_MAIN(TstOpeningEntry)
#include "tst_opening_entry.moc"
