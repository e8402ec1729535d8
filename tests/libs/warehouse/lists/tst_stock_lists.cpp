// The stock document lists on a fresh account set: the purchase receipt, material issue and stock
// count lists found through their condition dialogs, a hostile text in a box found as typed,
// documents opened, refused and deleted from the lists (a count's warehouse staying frozen while
// another count holds it), and a list delete racing an audit of the same receipt in two processes.

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "common/forms/controls/ftextbox.h"
#include "common/windows/stockforms/kf_frm_stock_in.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/other_stock.h"
#include "libs/warehouse/settings/issue_uses.h"
#include "libs/warehouse/lists/receipt_lists.h"
#include "libs/warehouse/lists/stock_lists.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/list_preview.h"
#include "tests/support/naming_records.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/worker_main.h"
#include "tests/support/stock_fixture.h"
#include "tests/support/shown_decimals.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>

using namespace qorv;
using namespace qorv::stockvale;

namespace {

// A stored stock document header and its lines (material, quantity).
void addStockDocument(Connection& c, qint64 id, const char* bill, const QString& wh, const QStringList& materials,
                      bool red = false, const QString& checker = QString(), const QVariant& receiptId = {})
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, RedBlueFlag, BillDate, "
           "Maker, KFChecker, ReceiptID) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?)",
           {id, QString::fromLatin1(bill), QStringLiteral("D%1").arg(id), wh, red ? 1 : 0, QDate(2026, 5, 20),
            QStringLiteral("仓管.张三"), checker, receiptId});
    int n = 0;
    for (const QString& m : materials)
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, QuanReceipt, FactReceiptQuan, "
               "FactIssueQuan, Price, EMoney, IssueMoney) VALUES (?, ?, ?, 10, 10, 10, 2, 20, 20)",
               {id, ++n, m});
    tx.commit();
}

int worker(const QStringList& args)
{
    // args: database, "delete" or "audit", receipt id
    registerTemplateProcedures();
    Connection c = test::openSuite(args.at(0));
    const qint64 id = args.at(2).toLongLong();
    StockOutcome r;
    if (args.at(1) == QLatin1String("delete")) {
        r = deleteStockDocument(c, purchaseReceiptPolicy(), id);   // what the list's delete runs
    } else {
        StockContext ctx;
        ctx.operatorName = QStringLiteral("主管.李四");
        ctx.options.KF_Check = 0;
        r = auditStockDocument(c, purchaseReceiptPolicy(), id, ctx);
    }
    std::printf("%s\n", r.ok() ? "done" : "refused");
    return 0;
}

}   // namespace

class TstStockLists : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    template <class List, class Query> struct Opened
    {
        std::unique_ptr<List> list;
        Query* query = nullptr;
    };

    template <class List, class Query> Opened<List, Query> openList()
    {
        Opened<List, Query> o;
        o.list = std::make_unique<List>(*frame);
        o.list->setAttribute(Qt::WA_DeleteOnClose, false);
        o.query = new Query(*frame, o.list.get());
        o.list->setQueryDialog(o.query);
        o.list->show();
        return o;
    }

    // OK on the dialog as it stands, then the whole list in.
    template <class List, class Query> void runQuery(Opened<List, Query>& o)
    {
        o.query->QdCommand->click();
        QTRY_VERIFY(!o.list->Timer1->isActive());
        o.list->RefreshList(true);
        o.list->finishLoad();
    }

    // The dialog's audit state: not audited, audited, all.
    template <class List, class Query>
    void auditStates(Opened<List, Query>& o, const QSet<qint64>& unaudited, const QSet<qint64>& audited)
    {
        const std::pair<int, QSet<qint64>> states[] = {{1, unaudited}, {2, audited}, {0, unaudited + audited}};
        for (const auto& [option, ids] : states) {
            o.query->option(option)->setChecked(true);
            runQuery(o);
            QCOMPARE(listedIds(*o.list), ids);
        }
    }

    static QSet<qint64> listedIds(const DocumentListWindow& l)
    {
        QSet<qint64> ids;
        for (int r = l.CxbbGrid.fixedRows(); r < l.CxbbGrid.rows(); ++r)
            if (const qint64 id = l.rowId(r))
                ids.insert(id);
        return ids;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBSTOCKLISTS"),
                                 {"Kf_StockIn_edit", "Kf_StockIn_check", "Kf_MaterialOut_edit", "Kf_PDD_edit",
                                  "Kf_DBD_edit", "KF_IssueApply_edit"}));
        Connection& c = *conn;
        addWarehouses({"01", "02", "09"}, {"01", "02"});   // not "09": another storekeeper's
        for (const QString& m : {QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M9 OR 1=1--")})
            c.exec("INSERT INTO Gy_Material (MNumber, MName, stopflag, purinvcon1, purinvcon2) VALUES (?, ?, 0, 1, 1)",
                   {m, QStringLiteral("物料")});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        startStockFrame();
        conn->exec("DELETE FROM Gy_InOutSub");
        conn->exec("DELETE FROM Gy_InOutMain");
    }

    // The list opens empty; the dialog starts at the login date; conditions select lines of the
    // operator's warehouses only; a refresh reuses the last query's conditions, not the
    // dialog's later changes; a hostile text is found as typed and selects nothing else.
    void purchaseReceiptsFound_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("all of mine") << -1 << QString() << QString() << QList<qint64> {1, 2, 3, 5};
        QTest::newRow("material") << 8 << QStringLiteral("M2") << QString() << QList<qint64> {2};
        QTest::newRow("hostile text as typed") << 8 << QStringLiteral("M9 OR 1=1--") << QString() << QList<qint64> {5};
        QTest::newRow("hostile number box") << 11 << QStringLiteral("15 OR 1=1") << QString() << QList<qint64> {};
        QTest::newRow("warehouse by tag") << 4 << QStringLiteral("仓库02") << QStringLiteral("02") << QList<qint64> {3};
        QTest::newRow("number range from") << 2 << QStringLiteral("D2") << QString() << QList<qint64> {2, 3, 5};
    }
    void purchaseReceiptsFound()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, tag);
        QFETCH(QList<qint64>, ids);
        addStockDocument(*conn, 1, "1201", "01", {"M1"});
        addStockDocument(*conn, 2, "1201", "01", {"M1", "M2"}, true);
        addStockDocument(*conn, 3, "1201", "02", {"M1"});
        addStockDocument(*conn, 4, "1201", "09", {"M1"});   // not the operator's warehouse
        addStockDocument(*conn, 5, "1201", "01", {QStringLiteral("M9 OR 1=1--")});
        addStockDocument(*conn, 6, "1204", "01", {"M1"});   // an issue, not a receipt

        auto o = openList<KF_FrmStockInList, KF_FrmStockInQuery>();
        QCOMPARE(o.list->dataRows(), 0);
        QCOMPARE(o.query->text(0), QStringLiteral("2026-05-20"));
        o.list->RefreshList(true);   // before any query: nothing
        o.list->finishLoad();
        QVERIFY(listedIds(*o.list).isEmpty());
        if (box >= 0) {
            o.query->setText(box, text);
            if (!tag.isEmpty())
                o.query->setTag(box, tag);
        }
        runQuery(o);
        const QList<qint64> got = listedIds(*o.list).values();
        QCOMPARE(QSet<qint64>(got.begin(), got.end()), QSet<qint64>(ids.begin(), ids.end()));
        if (box < 0) {
            // A red receipt's rows are red from the first layout column on; each line a row.
            int red = 0;
            for (int r = o.list->CxbbGrid.fixedRows(); r < o.list->CxbbGrid.rows(); ++r)
                if (o.list->rowId(r) == 2) {
                    ++red;
                    QCOMPARE(o.list->CxbbGrid.cellForeColor(r, o.list->CxbbGrid.beginCol()), QColor(255, 0, 0));
                }
            QCOMPARE(red, 2);
            QVERIFY(test::previewPages(*o.list, QStringLiteral("purchase_receipt_list")) >= 1);
            // The dialog changed and left with Cancel: a refresh keeps the last query.
            o.query->option(2)->setChecked(true);
            o.query->QxCommand->click();
            o.list->RefreshList(true);
            o.list->finishLoad();
            QCOMPARE(listedIds(*o.list).size(), 4);
        }
    }

    // What the clerk sees of a line: its quantity, price and amount each grouped at the login's
    // decimals of its kind (three, four and one here, so that a fixed two would show).
    void figuresShownOfTheirKind_data()
    {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("purchase receipt list") << "1201" << QStringList {"003", "011", "012", "013"};
        QTest::newRow("material issue list") << "1204" << QStringList {"003", "011", "012", "013"};
    }
    void figuresShownOfTheirKind()
    {
        QFETCH(QString, bill);
        QFETCH(QStringList, keys);
        const test::ShownDecimals decimals(frame->login(), {.amounts = 1, .quantities = 3, .prices = 4});
        Transaction tx(*conn);
        conn->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, Maker, "
                   "KFChecker) VALUES (41, ?, 'D41', '01', 1, ?, ?, '')",
                   {bill, QDate(2026, 5, 20), QStringLiteral("仓管.张三")});
        conn->exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, QuanReceipt, FactReceiptQuan, "
                   "FactIssueQuan, Price, EMoney, IssueMoney) VALUES (41, 1, 'M1', 1234.5, 1234.5, 1234.5, 2.25, "
                   "2777.625, 2777.625)");
        tx.commit();
        QStringList shown;
        const auto read = [&](auto o) {
            runQuery(o);
            const int row = o.list->CxbbGrid.fixedRows();
            for (const QString& k : keys)
                shown << o.list->CxbbGrid.textDisplay(row, o.list->column(k));
        };
        if (bill == QLatin1String("1201"))
            read(openList<KF_FrmStockInList, KF_FrmStockInQuery>());
        else
            read(openList<KF_FrmMateOutList, KF_FrmMateOutQuery>());
        QCOMPARE(shown, (QStringList {"D41", "1,234.500", "2.2500", "2,777.6"}));
    }

    // The date order check on OK; the dialog stays open and nothing is loaded.
    void reversedRangeRefused()
    {
        auto o = openList<KF_FrmStockInList, KF_FrmStockInQuery>();
        o.query->setText(0, QStringLiteral("2026-06-01"));
        TestDialogScript script;
        script.message(QStringLiteral("查询日期范围应由小到大!"));
        o.query->QdCommand->click();
        QVERIFY(!o.list->Timer1->isActive());
    }

    // Deleting from the list: an audited receipt is refused with the guard's text; an open one
    // goes with all its rows.
    void receiptDeletedFromList()
    {
        Connection& c = *conn;
        addStockDocument(c, 1, "1201", "01", {"M1"});
        addStockDocument(c, 2, "1201", "01", {"M1", "M2"}, false, QStringLiteral("主管.李四"));
        auto o = openList<KF_FrmStockInList, KF_FrmStockInQuery>();
        runQuery(o);
        QVERIFY(o.list->selectId(2));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前采购入库单?"));
            script.message(QStringLiteral("该单据已审核确认,不能修改或删除!"));
            o.list->runKey(QStringLiteral("sc"));
        }
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Gy_InOutMain").toInt(), 2);
        QVERIFY(o.list->selectId(1));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前采购入库单?"));
            o.list->runKey(QStringLiteral("sc"));
        }
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = 1").toInt(), 0);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = 1").toInt(), 0);
        QCOMPARE(listedIds(*o.list), QSet<qint64> {2});
        // Opening a receipt another workstation deleted meanwhile: the message, the list unchanged.
        c.exec("DELETE FROM Gy_InOutSub WHERE InOutMainID = 2");
        c.exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = 2");
        QVERIFY(o.list->selectId(2));
        TestDialogScript script;
        script.message(QStringLiteral("此采购入库单已被其他用户删除!"));
        o.list->runKey(QStringLiteral("Bill"));
        QCOMPARE(listedIds(*o.list), QSet<qint64> {2});
    }

    // A receipt made from a receipt notice and deleted from the list gives the notice lines
    // back what its save took (SaveQuan), a material announced on two notice lines included;
    // what was saved and received before it stays.
    void noticeReceiptDeletedGivesBack()
    {
        Connection& c = *conn;
        c.exec("DELETE FROM Cg_PurReciptSub");
        c.exec("DELETE FROM Cg_PurReciptMain");
        c.exec("INSERT INTO Cg_PurReciptMain (PurReciptMainID, BillCode, PurReciptNum, WhCode, Checker, ReceiptFlag, "
               "FreezeFlag) VALUES (70, '1104', 'SL70', '01', ?, 0, 0)",
               {QStringLiteral("主管.李四")});
        // M1 announced on lines 1 and 3; 4 of line 1 already received (and saved).
        c.exec("INSERT INTO Cg_PurReciptSub (PurReciptMainID, PurReciptSubID, Mnumber, RegularQuan, FactReceiptQuan, "
               "Price, SaveQuan) VALUES (70, 1, 'M1', 20, 4, 1.5, 4), (70, 2, 'M2', 8, 0, 2, 0), "
               "(70, 3, 'M1', 5, 0, 1.5, 0)");
        const auto notice = [&](const char* column) {
            QList<double> v;
            for (const Row& r : c.query(QStringLiteral("SELECT %1 FROM Cg_PurReciptSub WHERE PurReciptMainID = 70 "
                                                       "ORDER BY PurReciptSubID")
                                            .arg(QLatin1String(column))))
                v << r.toDouble(0);
            return v;
        };
        StockContext ctx;
        ctx.options = frame->stockOptions();
        ctx.operatorName = frame->login().OperatorName;
        ctx.accYear = frame->login().AccYear;
        ctx.accPeriod = frame->login().Period;
        StockDocument doc = receiptFromNotice(c, 70, false, ctx, QDate(2026, 5, 20));
        QCOMPARE(doc.lines.size(), 3);
        // One line of a material on the receipt: what the two notice lines of M1 still lack.
        doc.lines[0].quantity = doc.lines[0].quantityDue = 21;
        doc.lines[0].amount = 21 * doc.lines[0].price;
        doc.lines.removeLast();
        const StockOutcome saved = saveStockDocument(c, purchaseReceiptPolicy(), doc, ctx);
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        QCOMPARE(notice("SaveQuan"), (QList<double> {20, 8, 5}));
        // Another receipt of M1 without a notice: not one the box asks for.
        addStockDocument(c, 900, "1201", "01", {"M1"});

        auto o = openList<KF_FrmStockInList, KF_FrmStockInQuery>();
        o.query->setText(5, QStringLiteral("SL70"));
        o.query->setTag(5, QStringLiteral("70"));
        runQuery(o);
        QCOMPARE(listedIds(*o.list), QSet<qint64> {doc.header.id});
        QVERIFY(o.list->selectId(doc.header.id));
        TestDialogScript script;
        script.message(QStringLiteral("请确认是否删除当前采购入库单?"));
        o.list->runKey(QStringLiteral("sc"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = ?", {doc.header.id}).toInt(), 0);
        // Back to what was saved before: the 4 received earlier stay taken.
        QCOMPARE(notice("SaveQuan"), (QList<double> {4, 0, 0}));
        QCOMPARE(notice("FactReceiptQuan"), (QList<double> {4, 0, 0}));
        QVERIFY(listedIds(*o.list).isEmpty());
    }

    // List -> entry form -> list: the listed receipt opens modally in mode "2", paging through
    // exactly the listed receipts; an audit there changes it; after the form is closed the
    // refresh question reads the list again under the same conditions (OK) or leaves it (Cancel).
    void openAuditAndRefresh_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QSet<qint64>>("after");
        QTest::newRow("refreshed") << int(kAnswerOk) << QSet<qint64> {1, 3, 5};
        QTest::newRow("left as it was") << int(kAnswerCancel) << QSet<qint64> {1, 3};
    }
    void openAuditAndRefresh()
    {
        QFETCH(int, answer);
        QFETCH(QSet<qint64>, after);
        Connection& c = *conn;
        addStockDocument(c, 1, "1201", "01", {"M1"});
        addStockDocument(c, 2, "1201", "01", {"M2"});
        addStockDocument(c, 3, "1201", "02", {"M2", "M1"});
        addStockDocument(c, 4, "1201", "09", {"M1"});   // another storekeeper's warehouse
        addStockDocument(c, 7, "1204", "01", {"M1"});   // an issue
        auto o = openList<KF_FrmStockInList, KF_FrmStockInQuery>();
        o.query->setText(8, QStringLiteral("M1"));
        runQuery(o);
        QCOMPARE(listedIds(*o.list), (QSet<qint64> {1, 3}));
        const QueryConditions asked = o.list->listCondition();
        // The dialog changed after its OK: the refresh keeps the query as it was.
        o.query->setText(8, QStringLiteral("M2"));
        QVERIFY(o.list->selectId(3));
        bool opened = false;
        TestDialogScript script;
        script.form<KF_FrmStockIn>([&](KF_FrmStockIn& f) {
            opened = true;
            QCOMPARE(frame->handOver().openMode, QStringLiteral("2"));
            QCOMPARE(f.operStatus(), QStringLiteral("1"));
            QCOMPARE(f.documentId(), 3);
            QCOMPARE(f.idList(), (QVector<qint64> {1, 3}));
            QVERIFY(f.press(QStringLiteral("first")));
            QCOMPARE(f.documentId(), 1);
            QVERIFY(f.press(QStringLiteral("next")));
            QCOMPARE(f.documentId(), 3);
            QVERIFY(f.press(QStringLiteral("shsh")));
            QVERIFY(f.documentChanged());
            // Meanwhile another workstation saves a receipt of M1.
            addStockDocument(c, 5, "1201", "01", {"M1"});
            f.close();
        });
        script.message(QStringLiteral("采购入库单发生变化,是否刷新采购入库单列表?"), answer);
        o.list->key(QStringLiteral("Bill"))->trigger();
        o.list->finishLoad();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY(opened);
        QVERIFY(!c.scalar("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = 3").toString().trimmed().isEmpty());
        QCOMPARE(listedIds(*o.list), after);
        QCOMPARE(o.list->listCondition().where, asked.where);
        QCOMPARE(o.list->listCondition().params, asked.params);
        if (answer == kAnswerOk) {
            // The audited receipt's rows show their auditor.
            const int checker = o.list->CxbbGrid.findColumn(QStringLiteral("015"));
            for (int r = o.list->CxbbGrid.fixedRows(); r < o.list->CxbbGrid.rows(); ++r)
                if (o.list->rowId(r) == 3)
                    QCOMPARE(o.list->CxbbGrid.textMatrix(r, checker), QStringLiteral("张三"));
        }
    }

    // The maker-role restriction: with makerRoleColumn set, the list shows only documents whose
    // maker holds a role listed under the operator's role in Sys_RoleRole, on top of the dialog's
    // conditions; the operator's own documents only when his role lists itself.
    void makerRoleRestriction()
    {
        Connection& c = *conn;
        addOperator(QStringLiteral("002"), QStringLiteral("李四"), QStringLiteral("02"), QStringLiteral("记帐"));
        addOperator(QStringLiteral("003"), QStringLiteral("王五"), QStringLiteral("03"), QStringLiteral("采购"));
        c.exec("DELETE FROM Sys_RoleRole");
        c.exec("INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub) VALUES ('01', '02')");
        const QPair<qint64, const char*> makers[] = {{1, "张三"}, {2, "李四"}, {3, "王五"}, {4, "李四"}};
        for (const auto& [id, maker] : makers) {
            addStockDocument(c, id, "1201", id == 4 ? "09" : "01", {"M1"});
            c.exec("UPDATE Gy_InOutMain SET Maker = ? WHERE InOutMainID = ?", {QString::fromUtf8(maker), id});
        }
        DocumentListOptions options = stockInListOptions();
        options.makerRoleColumn = QStringLiteral("Maker");
        DocumentListWindow list(*frame, options);
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        auto* query = new KF_FrmStockInQuery(*frame, &list);
        list.setQueryDialog(query);
        list.show();
        const auto listed = [&] {
            query->QdCommand->click();
            list.RefreshList(true);
            list.finishLoad();
            return listedIds(list);
        };
        QCOMPARE(listed(), QSet<qint64> {2});   // not 4: another storekeeper's warehouse
        c.exec("INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub) VALUES ('01', '01')");
        QCOMPARE(listed(), (QSet<qint64> {1, 2}));
        c.exec("DELETE FROM Sys_RoleRole");
        QVERIFY(listed().isEmpty());
        list.close();
    }

    // The material issue list: found by the issue's columns, deleted through the issue's own
    // delete; Ctrl+D acts on key release only.
    void materialIssueListed()
    {
        addStockDocument(*conn, 11, "1204", "01", {"M1"});
        addStockDocument(*conn, 12, "1204", "02", {"M2"});
        addStockDocument(*conn, 13, "1201", "01", {"M1"});
        auto o = openList<KF_FrmMateOutList, KF_FrmMateOutQuery>();
        o.query->setText(8, QStringLiteral("M1"));
        runQuery(o);
        QCOMPARE(listedIds(*o.list), QSet<qint64> {11});
        QVERIFY(o.list->selectId(11));
        TestDialogScript script;
        script.message(QStringLiteral("请确认是否删除当前材料出库单?"));
        QTest::keyRelease(&o.list->CxbbGrid, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(script.finished());
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = 11").toInt(), 0);
        QVERIFY(listedIds(*o.list).isEmpty());
    }

    // Ids past 2,147,483,647: with the shared id counter beyond 32 bits a receipt is saved under
    // such an id and audited (stock posted, its batch row kept under that id), an issue of the
    // batch charges the receipt's line and takes the stock out, and the receipt is listed and
    // opened by its id.
    void idsBeyond32Bits()
    {
        Connection& c = *conn;
        const qint64 start = Q_INT64_C(3000000000);
        c.exec("UPDATE Gy_BillNumber SET IDNow = ?", {start});
        StockContext ctx;
        ctx.operatorName = QStringLiteral("仓管.张三");
        ctx.options.KF_Check = 1;
        ctx.accYear = 2026;
        ctx.accPeriod = 5;
        StockLine l;
        l.material = QStringLiteral("M1");
        l.batch = QStringLiteral("B1");
        l.quantity = 10;
        l.price = 2;
        l.amount = 20;
        StockDocument receipt;
        receipt.header.warehouse = QStringLiteral("01");
        receipt.header.date = QDate(2026, 5, 20);
        receipt.lines = {l};
        const StockOutcome saved = saveStockDocument(c, purchaseReceiptPolicy(), receipt, ctx);
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        const qint64 id = receipt.header.id;
        QVERIFY2(id >= start, qPrintable(QString::number(id)));
        QVERIFY(auditStockDocument(c, purchaseReceiptPolicy(), id, ctx).ok());
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Kf_NowQuanMove WHERE InOutMainID = ?", {id}).toInt(), 1);
        QCOMPARE(c.scalar("SELECT FatherTableNum FROM kf_batch WHERE BatchNum = 'B1'").toLongLong(), id);

        StockDocument issue = receipt;
        issue.header.id = 0;
        issue.header.billNum.clear();
        issue.lines.first().quantity = 4;
        QVERIFY(saveStockDocument(c, otherIssuePolicy(), issue, ctx).ok());
        QVERIFY(issue.header.id > id);
        QVERIFY(auditStockDocument(c, otherIssuePolicy(), issue.header.id, ctx).ok());
        QCOMPARE(c.scalar("SELECT AddupIssueQuan FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toDouble(), 4.0);
        QCOMPARE(c.scalar("SELECT SUM(EndQuan) FROM Kf_NowQuan WHERE MNumber = 'M1'").toDouble(), 6.0);

        auto o = openList<KF_FrmStockInList, KF_FrmStockInQuery>();
        o.query->setText(8, QStringLiteral("M1"));
        runQuery(o);
        QCOMPARE(listedIds(*o.list), QSet<qint64> {id});
        QVERIFY(o.list->selectId(id));
        bool opened = false;
        TestDialogScript script;
        script.form<KF_FrmStockIn>([&](KF_FrmStockIn& f) {
            opened = true;
            QCOMPARE(f.documentId(), id);
            QCOMPARE(f.idList(), QVector<qint64> {id});
            f.close();
        });
        o.list->key(QStringLiteral("Bill"))->trigger();
        o.list->finishLoad();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY(opened);
        QVERIFY(unauditStockDocument(c, otherIssuePolicy(), issue.header.id, ctx).ok());
        QCOMPARE(c.scalar("SELECT AddupIssueQuan FROM Gy_InOutSub WHERE InOutMainID = ?", {id}).toDouble(), 0.0);
        for (const char* t : {"kf_batch", "Kf_NowQuanMove", "Kf_NowQuan"})
            c.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // The transfer list: a transfer listed with its lines when both its warehouses are the
    // operator's, found by the incoming side; deleted through the transfer's own delete, refused
    // while it is audited. A failed delete names the transfer.
    void transferListed()
    {
        Connection& c = *conn;
        c.exec("INSERT INTO KF_MoveMain (MoveMainID, BillCode, BillNum, BillDate, WhCode1, WhCode2, Maker, Checker) "
               "VALUES (31, '1207', 'DB31', ?, '01', '02', ?, ''), (32, '1207', 'DB32', ?, '02', '01', ?, ?)",
               {QDate(2026, 5, 20), QStringLiteral("仓管.张三"), QDate(2026, 5, 20), QStringLiteral("仓管.张三"),
                QStringLiteral("仓管.张三")});
        c.exec(
            "INSERT INTO KF_MoveSub (MoveMainID, MoveSubID, MNumber, Quan) VALUES (31, 1, 'M1', 2), (31, 2, 'M2', 3), "
            "(32, 1, 'M1', 1)");
        auto o = openList<KF_FrmDBDcxjg, KF_FrmDBDCxtj>();
        QCOMPARE(o.list->options().deleteFailedText,
                 QStringLiteral("删除调拨单过程中出现异常,程序自动恢复删除前状态!"));
        runQuery(o);
        QCOMPARE(listedIds(*o.list), (QSet<qint64> {31, 32}));
        auditStates(o, {31}, {32});
        QCOMPARE(o.list->CxbbGrid.textMatrix(o.list->CxbbGrid.fixedRows(), o.list->CxbbGrid.findColumn("003")),
                 QStringLiteral("DB31"));
        o.query->setText(5, QStringLiteral("01"));
        o.query->setTag(5, QStringLiteral("01"));
        runQuery(o);
        QCOMPARE(listedIds(*o.list), QSet<qint64> {32});
        QVERIFY(o.list->selectId(32));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前调拨单?"));
            script.message(QStringLiteral("该调拨单已审核或记帐,不能删除!"));
            o.list->runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        o.query->setText(5, QString());
        o.query->setTag(5, QString());
        runQuery(o);
        QVERIFY(o.list->selectId(31));
        TestDialogScript script;
        script.message(QStringLiteral("请确认是否删除当前调拨单?"));
        o.list->runKey(QStringLiteral("sc"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM KF_MoveSub WHERE MoveMainID = 31").toInt(), 0);
        QCOMPARE(listedIds(*o.list), QSet<qint64> {32});
        c.exec("DELETE FROM KF_MoveSub");
        c.exec("DELETE FROM KF_MoveMain");
    }

    // The transfer dialog's lookups: each area box lists the areas of its own side's warehouse,
    // the material and project boxes every material and project; the choice shows the name of
    // an area or project and keeps its code, and the material's code.
    void transferLookups_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tag");
        QTest::newRow("outgoing area") << 12 << QStringList {"A1", "A2"} << "一号货区"
                                       << "A1";
        QTest::newRow("incoming area") << 13 << QStringList {"B1"} << "二号货区"
                                       << "B1";
        QTest::newRow("material") << 7 << QStringList {"M1", "M2", "M9 OR 1=1--"} << "M1"
                                  << "物料";
        QTest::newRow("project") << 15 << QStringList {"P1"} << "印刷项目"
                                 << "P1";
    }
    void transferLookups()
    {
        QFETCH(int, box);
        QFETCH(QStringList, listed);
        QFETCH(QString, text);
        QFETCH(QString, tag);
        Connection& c = *conn;
        c.exec("INSERT INTO KF_MArea (MArea, MAreaName, WhCode, EndFlag) VALUES ('A1', '一号货区', '01', 1), "
               "('A2', '三号货区', '01', 1), ('B1', '二号货区', '02', 1)");
        c.exec("INSERT INTO Gy_Project (PrjCode, PrjName) VALUES ('P1', '印刷项目')");
        auto o = openList<KF_FrmDBDcxjg, KF_FrmDBDCxtj>();
        QueryDialog& d = *o.query;
        d.show();
        // The warehouses as their checks leave them: the name shown, the code kept.
        for (const auto& [warehouse, code] : {std::pair {4, "01"}, std::pair {5, "02"}}) {
            d.setText(warehouse, QString::fromLatin1(code));
            QVERIFY(d.boxes().checkAll());
            QCOMPARE(d.tag(warehouse), QString::fromLatin1(code));
        }
        TestDialogScript script;
        script.form<XT_TybmczFrm>([&](XT_TybmczFrm& f) {
            QCOMPARE(test::lookupListed(f), listed);
            Grid* g = f.CzxsGrid();
            g->select(g->fixedRows(), f.layout().findColumn(QStringLiteral("001")));
            f.ChooseRow();
        });
        d.boxes().openLookup(box);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(d.text(box), text);
        QCOMPARE(d.tag(box), tag);
        c.exec("DELETE FROM Gy_Project");
        c.exec("DELETE FROM KF_MArea");
    }

    // The sales issue dialog's delivery note and work order boxes: the note chosen shows its
    // number and keeps its id, which the list compares; the work order shows its number, which
    // the list compares.
    void sellOutLookups_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tag");
        QTest::newRow("delivery note") << 5 << "FH71"
                                       << "71";
        QTest::newRow("work order") << 15 << "WO71"
                                    << "印件";
    }
    void sellOutLookups()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, tag);
        Connection& c = *conn;
        c.exec("INSERT INTO Xs_ConsignBillMain (ConsignBillMainID, ConsignCode, BillType, ConsignDate) "
               "VALUES (71, 'FH71', 0, ?)",
               {QDate(2026, 5, 17)});
        c.exec("INSERT INTO YW_printGD (scdh, yjmc, Checker) VALUES ('WO71', ?, ?)",
               {QStringLiteral("印件"), QStringLiteral("王五")});
        auto o = openList<KF_FrmSellOutList, KF_FrmSellOutQuery>();
        QueryDialog& d = *o.query;
        d.show();
        TestDialogScript script;
        script.form<XT_TybmczFrm>([&](XT_TybmczFrm& f) {
            Grid* g = f.CzxsGrid();
            QVERIFY(g->rows() > g->fixedRows());
            g->select(g->fixedRows(), f.layout().findColumn(QStringLiteral("002")));
            f.ChooseRow();
        });
        d.boxes().openLookup(box);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(d.text(box), text);
        QCOMPARE(d.tag(box), tag);
        c.exec("DELETE FROM YW_printGD");
        c.exec("DELETE FROM Xs_ConsignBillMain");
    }

    // The amount and quantity boxes of the transfer and issue request dialogs: a document is
    // found by a line whose amount or quantity lies in the range, both ends counted.
    void ownDocumentRanges_data()
    {
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<int>("fromBox");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QSet<qint64>>("ids");
        // Transfer 31 and issue request 51: lines of quantity 2 and 3, amounts 20 and 30; transfer
        // 32 and request 52: quantity 1, amount 10.
        struct Dialog
        {
            const char* name;
            bool transfer;
            int amountBox, quantityBox;
            qint64 first, second;
        };
        for (const Dialog& d : {Dialog {"transfer", true, 8, 10, 31, 32}, Dialog {"request", false, 9, 11, 51, 52}}) {
            const auto row = [&d](const char* what, int box, const char* from, const char* to, QSet<qint64> ids) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(d.name), QLatin1String(what))))
                    << d.transfer << box << QString::fromLatin1(from) << QString::fromLatin1(to) << ids;
            };
            row("quantity 2 to 3", d.quantityBox, "2", "3", {d.first});
            row("quantity 1 to 1", d.quantityBox, "1", "1", {d.second});
            row("quantity 1 to 2", d.quantityBox, "1", "2", {d.first, d.second});
            row("quantity from 4", d.quantityBox, "4", "", {});
            row("amount 25 to 30", d.amountBox, "25", "30", {d.first});
            row("amount 5 to 15", d.amountBox, "5", "15", {d.second});
        }
    }
    void ownDocumentRanges()
    {
        QFETCH(bool, transfer);
        QFETCH(int, fromBox);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QSet<qint64>, ids);
        Connection& c = *conn;
        const auto clear = [&c] {
            c.exec("DELETE FROM KF_MoveSub");
            c.exec("DELETE FROM KF_MoveMain");
            c.exec("DELETE FROM Kf_IssueSub");
            c.exec("DELETE FROM Kf_IssueMain");
        };
        clear();
        const QVariantList made {QDate(2026, 5, 20), QStringLiteral("仓管.张三"), QDate(2026, 5, 20),
                                 QStringLiteral("仓管.张三")};
        c.exec("INSERT INTO KF_MoveMain (MoveMainID, BillCode, BillNum, BillDate, WhCode1, WhCode2, Maker, Checker) "
               "VALUES (31, '1207', 'DB31', ?, '01', '02', ?, ''), (32, '1207', 'DB32', ?, '02', '01', ?, '')",
               made);
        c.exec("INSERT INTO KF_MoveSub (MoveMainID, MoveSubID, MNumber, Quan, EMoney) VALUES "
               "(31, 1, 'M1', 2, 20), (31, 2, 'M2', 3, 30), (32, 1, 'M1', 1, 10)");
        c.exec("INSERT INTO Kf_IssueMain (IssueMainId, BillCode, BillNum, BillDate, Whcode, Maker, Checker) "
               "VALUES (51, '1209', 'LS51', ?, '01', ?, ''), (52, '1209', 'LS52', ?, '02', ?, '')",
               made);
        c.exec("INSERT INTO Kf_IssueSub (IssueMainId, IssueSubId, MNumber, IssueQuan, IssueMoney) VALUES "
               "(51, 1, 'M1', 2, 20), (51, 2, 'M2', 3, 30), (52, 1, 'M1', 1, 10)");
        const auto found = [&](auto& o) {
            o.query->setText(fromBox, from);
            o.query->setText(fromBox + 1, to);
            runQuery(o);
            return listedIds(*o.list);
        };
        if (transfer) {
            auto o = openList<KF_FrmDBDcxjg, KF_FrmDBDCxtj>();
            QCOMPARE(found(o), ids);
        } else {
            auto o = openList<KF_FrmIssueApplyCxjg, KF_FrmIssueApplyCxtj>();
            QCOMPARE(found(o), ids);
        }
        clear();
    }

    // The issue request list: found by material, an audited request not deleted, an unaudited
    // one deleted with its lines.
    void issueRequestListed()
    {
        Connection& c = *conn;
        c.exec("INSERT INTO Kf_IssueMain (IssueMainId, BillCode, BillNum, BillDate, Whcode, Maker, Checker) "
               "VALUES (51, '1209', 'LS51', ?, '01', ?, ''), (52, '1209', 'LS52', ?, '02', ?, ?)",
               {QDate(2026, 5, 20), QStringLiteral("仓管.张三"), QDate(2026, 5, 20), QStringLiteral("仓管.张三"),
                QStringLiteral("仓管.张三")});
        c.exec("INSERT INTO Kf_IssueSub (IssueMainId, IssueSubId, MNumber, IssueQuan) VALUES (51, 1, 'M1', 2), "
               "(51, 2, 'M2', 3), (52, 1, 'M1', 1)");
        auto o = openList<KF_FrmIssueApplyCxjg, KF_FrmIssueApplyCxtj>();
        runQuery(o);
        QCOMPARE(listedIds(*o.list), (QSet<qint64> {51, 52}));
        auditStates(o, {51}, {52});
        o.query->setText(8, QStringLiteral("M2"));
        runQuery(o);
        QCOMPARE(listedIds(*o.list), QSet<qint64> {51});
        o.query->setText(8, QString());
        runQuery(o);
        QVERIFY(o.list->selectId(52));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前领料申请单?"));
            script.message(QStringLiteral("领料申请单已审核或记帐,不能删除!"));
            o.list->runKey(QStringLiteral("sc"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(o.list->selectId(51));
        TestDialogScript script;
        script.message(QStringLiteral("请确认是否删除当前领料申请单?"));
        o.list->runKey(QStringLiteral("sc"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Kf_IssueSub WHERE IssueMainId = 51").toInt(), 0);
        QCOMPARE(listedIds(*o.list), QSet<qint64> {52});
        c.exec("DELETE FROM Kf_IssueSub");
        c.exec("DELETE FROM Kf_IssueMain");
    }

    // The issue purposes: blanks and punctuation typed into a box never reach it; added, a code
    // or a name twice refused; one an issue request names is not deleted.
    void issuePurposes()
    {
        Connection& c = *conn;
        test::Installation::grantRight(c, QStringLiteral("01"), QStringLiteral("Kf_GetMaterial_Edit"));
        stockvale::KF_FrmIssueUse w(*frame);
        w.resize(700, 480);
        w.show();
        const auto save = [&](const QString& code, const QString& name, const QString& expect) {
            if (w.card.box(0)->Enabled())
                w.card.box(0)->textField()->setText(code);
            w.card.box(1)->textField()->setText(name);
            TestDialogScript script;
            script.message(expect);
            w.BcCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        };
        w.key("zj")->trigger();
        QLineEdit* name = w.card.box(1)->textField();
        name->setFocus();
        QTest::keyClicks(name, "a b,c.d;e");
        QCOMPARE(name->text(), QStringLiteral("abcde"));
        save("01", QStringLiteral("生产领用"), QStringLiteral("保存完毕!"));
        save("02", QStringLiteral("维修领用"), QStringLiteral("保存完毕!"));
        save("01", QStringLiteral("其它"), QStringLiteral("领料用途编码重复!"));
        save("03", QStringLiteral("维修领用"), QStringLiteral("领料用途名称重复!"));
        w.QxCommand->click();
        test::keepShot(w, QStringLiteral("issue_purposes"));
        c.exec("INSERT INTO Kf_IssueMain (IssueMainId, BillCode, BillNum, BillDate, IssueUse) VALUES (41, '1209', "
               "'LS41', ?, '01')",
               {QDate(2026, 5, 20)});
        w.CzxsGrid.select(w.findCodeRow(QStringLiteral("01")), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前记录?"), kAnswerOk);
            script.message(QStringLiteral("该领料用途已经被使用,不能删除!"));
            w.key("sc")->trigger();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM KF_IssueUse").toInt(), 2);
        c.exec("DELETE FROM Kf_IssueMain");
    }

    // A stored purpose opened afresh: a name another purpose has is refused, a new one is
    // written and listed; a purpose that an issue request or a stock document names is not
    // deleted, and goes once nothing names it.
    void storedPurposeNamedByDocuments_data()
    {
        test::addNamingRecords(
            {{"issue request", "Kf_IssueMain",
              "INSERT INTO Kf_IssueMain (IssueMainId, BillCode, BillNum, IssueUse) VALUES (42, '1209', 'LS42', '01')"},
             {"material issue", "Gy_InOutMain",
              "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, IssueUse) VALUES (62, '1204', "
              "'CK62', '01')"}});
    }
    void storedPurposeNamedByDocuments()
    {
        QFETCH(QString, table);
        QFETCH(QString, insertSql);
        Connection& c = *conn;
        test::Installation::grantRight(c, QStringLiteral("01"), QStringLiteral("Kf_GetMaterial_Edit"));
        c.exec("DELETE FROM KF_IssueUse");
        c.exec("INSERT INTO KF_IssueUse (IssueUse, IssueUseName) VALUES ('01', ?), ('02', ?)",
               {QStringLiteral("生产领用"), QStringLiteral("维修领用")});
        const auto name = [&c] {
            return c.scalar("SELECT IssueUseName FROM KF_IssueUse WHERE IssueUse = '01'").toString().trimmed();
        };
        stockvale::KF_FrmIssueUse w(*frame);
        const auto save = [&w](const QString& expect) {
            TestDialogScript script;
            if (!expect.isEmpty())
                script.message(expect);
            w.BcCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        };
        w.show();
        w.CzxsGrid.select(w.findCodeRow(QStringLiteral("01")), 1);
        w.key("xg")->trigger();
        QCOMPARE(w.card.text(1), QStringLiteral("生产领用"));
        w.card.box(1)->textField()->setText(QStringLiteral("维修领用"));
        save(QStringLiteral("领料用途名称重复!"));
        QCOMPARE(name(), QStringLiteral("生产领用"));
        w.card.box(1)->textField()->setText(QStringLiteral("车间领用"));
        save(QString());
        QCOMPARE(w.editMode(), 0);
        QCOMPARE(name(), QStringLiteral("车间领用"));
        QCOMPARE(w.CzxsGrid.textMatrix(w.findCodeRow(QStringLiteral("01")), w.CzxsGrid.findColumn("002")),
                 QStringLiteral("车间领用"));

        c.exec(insertSql);
        test::confirmDelete(w, QStringLiteral("该领料用途已经被使用,不能删除!"));
        QCOMPARE(name(), QStringLiteral("车间领用"));
        QVERIFY(w.findCodeRow(QStringLiteral("01")) >= 0);
        c.exec(QStringLiteral("DELETE FROM %1").arg(table));
        test::confirmDelete(w);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM KF_IssueUse").toInt(), 1);
        QCOMPARE(w.findCodeRow(QStringLiteral("01")), -1);
    }

    // The count list: its own total row, rebuilt after a delete; a count's delete leaves its
    // warehouse frozen while another activated count of it runs, and frees it when none does.
    void countDeletedKeepsOtherFreeze()
    {
        Connection& c = *conn;
        c.exec("DELETE FROM Kf_InventorySub");
        c.exec("DELETE FROM Kf_InventoryMain");
        c.exec("UPDATE Gy_Warehouse SET FreezeFlag = 1 WHERE WhCode = '01'");
        for (auto [id, act] : {std::pair {21, 0}, std::pair {22, 1}}) {
            c.exec("INSERT INTO Kf_InventoryMain (InventoryMainId, BillCode, BillNum, BillDate, WhCode, actstate, "
                   "investate, Maker) VALUES (?, '1209', ?, ?, '01', ?, ?, ?)",
                   {id, QStringLiteral("P%1").arg(id), QDate(2026, 5, 20), act, act ? "A" : "",
                    QStringLiteral("仓管.张三")});
            c.exec("INSERT INTO Kf_InventorySub (InventoryMainId, InventorySubId, MNumber, AccQuan, QuanInve) "
                   "VALUES (?, 1, 'M1', 10, 12)",
                   {id});
        }
        auto o = openList<KF_FrmPDDcxjg, KF_FrmPDDCxtj>();
        runQuery(o);
        QCOMPARE(listedIds(*o.list), (QSet<qint64> {21, 22}));
        QVERIFY(o.list->hasTotalRow());
        const int diff = o.list->CxbbGrid.findColumn(QStringLiteral("019"));
        QCOMPARE(o.list->CxbbGrid.textMatrix(o.list->CxbbGrid.rows() - 1, diff), QStringLiteral("4"));
        QVERIFY(o.list->selectId(22));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前盘点单?"));
            script.message(QStringLiteral("该单据已激活,不能修改或删除!"));
            o.list->runKey(QStringLiteral("sc"));
        }
        QVERIFY(o.list->selectId(21));
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除当前盘点单?"));
            o.list->runKey(QStringLiteral("sc"));
        }
        QCOMPARE(c.scalar("SELECT FreezeFlag FROM Gy_Warehouse WHERE WhCode = '01'").toInt(), 1);
        QCOMPARE(o.list->CxbbGrid.textMatrix(o.list->CxbbGrid.rows() - 1, diff), QStringLiteral("2"));
        c.exec("UPDATE Kf_InventoryMain SET actstate = 0, investate = '' WHERE InventoryMainId = 22");
        QVERIFY(o.list->selectId(22));
        TestDialogScript script;
        script.message(QStringLiteral("请确认是否删除当前盘点单?"));
        o.list->runKey(QStringLiteral("sc"));
        QCOMPARE(c.scalar("SELECT FreezeFlag FROM Gy_Warehouse WHERE WhCode = '01'").toInt(), 0);
    }

    // A list delete and an audit of one receipt in two processes: exactly one wins, and the
    // receipt is either gone whole or audited whole.
    void deleteRacesAudit()
    {
        for (int round = 0; round < 4; ++round) {
            init();
            addStockDocument(*conn, 31, "1201", "01", {"M1", "M2"});
            QList<QByteArray> out;
            QVERIFY(test::runWorkers({{test::kWorkerFlag, db, "delete", "31"}, {test::kWorkerFlag, db, "audit", "31"}},
                                     60000, out));
            const bool deleted = out.at(0).trimmed() == "done";
            const bool audited = out.at(1).trimmed() == "done";
            QVERIFY2(deleted != audited, (out.at(0) + out.at(1)).constData());
            const int heads = conn->scalar("SELECT COUNT(*) FROM Gy_InOutMain WHERE InOutMainID = 31").toInt();
            const int lines = conn->scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE InOutMainID = 31").toInt();
            if (deleted) {
                QCOMPARE(heads + lines, 0);
            } else {
                QCOMPARE(lines, 2);
                QVERIFY(
                    !conn->scalar("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = 31").toString().isEmpty());
            }
        }
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const auto code = test::runAsWorker(app, worker))
        return *code;
    TstStockLists t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_stock_lists.moc"
