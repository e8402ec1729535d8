// The windows around the work order list, driven as a clerk would on a fresh account set: the
// receipts window (save, refusals, manager-only delete, the amount box's keys), the work order
// pick list (conditions, delivery states, pick modes, kept state), the sales order picker and
// the product name lookup (positioning by code, name and pinyin initials; the wider query).
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/grid_layout.h"
#include "common/documents/stock/material_issue.h"
#include "common/windows/workorder/order_picker.h"
#include "common/windows/workorder/product_name_lookup.h"
#include "common/windows/workorder/work_order_entry_points.h"
#include "common/windows/workorder/work_order_receipts_window.h"
#include "common/windows/workorder/work_order_viewer.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/grid/grid.h"
#include "tests/support/grid_columns.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/key_rows.h"
#include "tests/support/shown_tips.h"
#include "tests/support/typing.h"
#include "tests/support/key_presses.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace qorv;

namespace {

struct Order
{
    const char* number;
    const char* date;   // order date
    const char* customer;
    const char* product;
    double quantity;
    QVariant shipped;      // fhsl; null allowed
    const char* checker;   // null: not audited
    bool urgent;
    const char* salesman;
};

}   // namespace

Q_DECLARE_METATYPE(qorv::OrderPickerOptions)

class TstWorkOrderPickers : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::shared_ptr<Connection> conn_;
    std::unique_ptr<LibraryFrame> frame_;
    int typedOrders_ = 0;

    int count(const QString& sql, const QVariantList& params = {}) { return conn_->scalar(sql, params).toInt(); }
    // Opens the receipts window of a new audited work order of 1000 receivable (its number in
    // `no`), enters `typed` into the amount box `way` ("keys": a key per character, one beyond 16
    // bits in a key of its own; "one key"; "input method"; "pasted"), checks that the box shows
    // `shown`, and saves, answered by `message`.
    void receiptTyped(const QString& way, const QString& typed, const QString& shown, const QString& message,
                      QString& no)
    {
        no = QStringLiteral("SCD20310699%1").arg(++typedOrders_, 2, 10, QLatin1Char('0'));
        conn_->exec(
            "INSERT INTO YW_printGD (scdh, khmc, yjmc, yszj, Checker) VALUES (?, '客户', '画册', 1000, '审核人')",
            {no});
        TestDialogScript script;
        script
            .form<frmGDJS>([&](frmGDJS& w) {
                QLineEdit* box = w.Text1[1];
                box->setFocus();
                test::enterText(box, way, typed);
                QCOMPARE(box->text(), shown);
                w.Text1[3]->setText(QStringLiteral("李会计"));
                w.Command1->click();
                w.reject();
            })
            .message(message);
        OpenWorkOrderReceipts(*frame_, no, nullptr);
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    void addOrder(const char* table, const Order& o)
    {
        conn_->exec(
            QStringLiteral("INSERT INTO %1 (scdh, kdrq, khmc, yjmc, yjsl, fhsl, Checker, ifJJ, jbr, yjzl, yjdw, "
                           "Model, zdr, jhrq) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '画册', '本', 'A4', '制单员', ?)")
                .arg(QString::fromLatin1(table)),
            {QString::fromLatin1(o.number), QDateTime(QDate::fromString(o.date, "yyyy-MM-dd"), QTime(0, 0)),
             QString::fromUtf8(o.customer), QString::fromUtf8(o.product), o.quantity, o.shipped,
             o.checker ? QVariant(QString::fromUtf8(o.checker)) : QVariant(), o.urgent ? 1 : 0,
             QString::fromUtf8(o.salesman), QDateTime(QDate(2031, 6, 30), QTime(0, 0))});
    }

    template <typename Grid> static QStringList column(const Grid& g, const char* key)
    {
        return test::columnTexts(g, key);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBWOPICKERS"));
        conn_ = std::make_shared<Connection>(open());
        frame_ = std::make_unique<LibraryFrame>(LibraryProfile::of(Library::Ordervale));
        frame_->setConnection(conn_);
        frame_->login().AmountDecimals = 2;
        frame_->login().RecCountOption = 1000;
        frame_->login().LoginDate = QDate(2031, 6, 3);
        test::Installation::addRole(*conn_, QStringLiteral("91"), QStringLiteral("财务"));
        test::Installation::addOperator(*conn_, QStringLiteral("901"), QStringLiteral("会计"), QStringLiteral("x"),
                                        QStringLiteral("91"));
        test::Installation::addOperator(*conn_, QStringLiteral("902"), QStringLiteral("经理"), QStringLiteral("x"),
                                        QStringLiteral("91"), true);

        const Order orders[] = {
            {"SCD2031060003", "2031-06-03", "华光出版社", "企业画册", 100, 0, "审核人", true, "李四"},
            {"SCD2031060001", "2031-06-01", "华光出版社", "产品手册", 100, 40, "审核人", false, "张三"},
            {"SCD2031060002", "2031-06-02", "东方印务", "年历", 100, 100, "审核人", false, "李四"},
            {"SCD2031060004", "2031-06-04", "东方印务", "台历", 100, 120, "审核人", false, "王五"},
            {"SCD2031060005", "2031-06-05", "华光出版社", "便签", 0, 10, "审核人", false, "王五"},
            {"SCD2031060006", "2031-06-05", "华光出版社", "信封", 100, QVariant(), "审核人", false, "王五"},
            {"SCD2031060007", "2031-06-05", "华光出版社", "未审", 100, 0, "", false, "王五"},
            {"SCD2031060008", "2031-06-05", "华光出版社", "未审二", 100, 0, nullptr, false, "王五"},
        };
        for (const Order& o : orders)
            addOrder("YW_printGD", o);
    }
    void cleanupTestCase()
    {
        frame_.reset();
        conn_.reset();
        inst_.reset();
    }

    // Conditions of the pick list: only audited work orders, in number order.
    void pickListConditions_data()
    {
        QTest::addColumn<QStringList>("boxes");     // texts of boxes 0 to 5
        QTest::addColumn<QStringList>("numbers");   // the last four digits listed
        QTest::newRow("none") << QStringList {"", "", "", "", "", ""}
                              << QStringList {"0001", "0002", "0003", "0004", "0005", "0006"};
        QTest::newRow("blanks only") << QStringList {" ", "", "  ", "", "", " "}
                                     << QStringList {"0001", "0002", "0003", "0004", "0005", "0006"};
        QTest::newRow("date range") << QStringList {"2031-06-02", "2031-06-04", "", "", "", ""}
                                    << QStringList {"0002", "0003", "0004"};
        QTest::newRow("number contains") << QStringList {"", "", "0600", "", "", ""}
                                         << QStringList {"0001", "0002", "0003", "0004", "0005", "0006"};
        QTest::newRow("salesman") << QStringList {"", "", "", "李", "", ""} << QStringList {"0002", "0003"};
        QTest::newRow("customer and salesman") << QStringList {"", "", "", "王", "", "东方"} << QStringList {"0004"};
        QTest::newRow("quote in a value") << QStringList {"", "", "", "", "", "x' OR '1'='1"} << QStringList {};
    }
    void pickListConditions()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, numbers);
        OrderPicker p(*frame_, OrderPickerOptions::workOrders());
        QCOMPARE(p.CzxsGrid->rows(), p.CzxsGrid->fixedRows());   // nothing until the first query
        for (int i = 0; i < 6; ++i)
            p.LrText[i]->setText(boxes.at(i));
        p.runKey(QStringLiteral("cx"));
        QStringList got;
        for (const QString& n : column(*p.CzxsGrid, "001"))
            got << n.right(4);
        QCOMPARE(got, numbers);
    }

    void deliveryStates()
    {
        OrderPicker p(*frame_, OrderPickerOptions::workOrders());
        p.RunPickQuery();
        const LayoutGrid& g = *p.CzxsGrid;
        QCOMPARE(column(g, "017"), (QStringList {"部分发货", "全部发货", "未发货", "超量发货", "", "未发货"}));
        QCOMPARE(column(g, "018"), (QStringList {"", "", "√", "", "", ""}));
        const int state = g.findColumn("017");
        QCOMPARE(g.cellBackColor(1, state), QColor(255, 224, 192));
        QCOMPARE(g.cellBackColor(3, state), QColor(192, 255, 192));
    }

    // Where a pick goes by the mode its opener set, and what the next opening shows.
    void pickModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<bool>("auditorHidden");
        QTest::newRow("never set") << 0 << false << false;
        QTest::newRow("customer feedback") << 1 << false << true;
        QTest::newRow("delivery note") << 2 << true << false;
    }
    void pickModes()
    {
        QFETCH(int, mode);
        QFETCH(bool, handedOver);
        QFETCH(bool, auditorHidden);
        frame_->handOver().workOrderPickMode = mode;
        frame_->handOver().code.clear();
        frame_->handOver().name.clear();
        // The customer feedback opens the list itself with its customer as a condition.
        const bool feedback = mode == 1;
        {
            TestDialogScript script;
            script.form<OrderPicker>([&](OrderPicker& p) {
                QCOMPARE(p.CzxsGrid->colHidden(p.CzxsGrid->findColumn("014")), auditorHidden);
                if (feedback) {
                    QCOMPARE(p.LrText[5]->text(), QStringLiteral("东方"));
                } else {
                    p.LrText[5]->setText(QStringLiteral("东方"));
                    p.LrText[5]->setProperty("Tag", QStringLiteral("C1"));
                }
                p.runKey(QStringLiteral("cx"));
                p.CzxsGrid->setRow(p.CzxsGrid->fixedRows() + 1);
                p.runKey(QStringLiteral("zj"));
            });
            if (feedback) {
                const std::optional<OrderPick> pick =
                    ShowWorkOrderPickList(*frame_, nullptr, QStringLiteral("东方"), QStringLiteral("C1"));
                QVERIFY(pick);
                QCOMPARE(pick->number, QStringLiteral("SCD2031060004"));
                QCOMPARE(pick->product, QStringLiteral("台历"));
            } else {
                QVERIFY(WorkOrderPickLookup(*frame_, frame_->handOver()) == handedOver);
            }
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(frame_->handOver().code, handedOver ? QStringLiteral("SCD2031060004") : QString());
        QCOMPARE(frame_->handOver().name, handedOver ? QStringLiteral("台历") : QString());
        // The pick only hid the window: it comes back with its conditions and rows; "全清" empties
        // the texts, keeps the tags; "退出" unloads it.
        {
            TestDialogScript script;
            script.form<OrderPicker>([&](OrderPicker& p) {
                QCOMPARE(p.LrText[5]->text(), QStringLiteral("东方"));
                QCOMPARE(p.CzxsGrid->rows() - p.CzxsGrid->fixedRows(), 2);
                QCOMPARE(p.currentOrderNo(), QStringLiteral("SCD2031060004"));
                p.runKey(QStringLiteral("xg"));   // not shown: nothing
                p.Command1->click();
                QVERIFY(p.LrText[5]->text().isEmpty());
                QCOMPARE(p.LrText[5]->property("Tag").toString(), QStringLiteral("C1"));
                p.runKey(QStringLiteral("fh"));
            });
            QVERIFY(!ShowWorkOrderPickList(*frame_));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(!currentOrderPicker(*frame_, QStringLiteral("frmGDSLCX")));
    }

    // The pickers' toolbars as the clerk meets them: the finance library's work order lookup and
    // the outsourcing's work order choice show all their thirteen keys, each with its tip or none;
    // the work order pick list only the three that act. The finance lookup opens at its size.
    void pickerKeys_data()
    {
        QTest::addColumn<OrderPickerOptions>("options");
        QTest::addColumn<QStringList>("shown");   // "caption tip", in toolbar order
        QTest::addColumn<QSize>("size");
        const QStringList all {"设置 ",
                               "打印 点击或按Ctrl+P打印",
                               "预览 ",
                               "确定 点击或按F5增加",
                               "修改 点击或按F3修改",
                               "删除 点击或按Ctrl+D删除",
                               "审核 ",
                               "弃审 ",
                               "结算 ",
                               "查询 点击或按Ctrl+F查询",
                               "刷新 ",
                               "帮助 点击或按F1帮助",
                               "退出 点击或按Ctrl+X退出"};
        QTest::newRow("finance lookup") << OrderPickerOptions::financeWorkOrders() << all << QSize(721, 590);
        QTest::newRow("outsourcing choice") << OrderPickerOptions::outsourcingWorkOrders() << all << QSize(694, 589);
        QTest::newRow("pick list") << OrderPickerOptions::workOrders()
                                   << QStringList {"确定 点击或按F5增加", "查询 点击或按Ctrl+F查询",
                                                   "退出 点击或按Ctrl+X退出"}
                                   << QSize(900, 600);
    }
    void pickerKeys()
    {
        QFETCH(OrderPickerOptions, options);
        QFETCH(QStringList, shown);
        QFETCH(QSize, size);
        OrderPicker p(*frame_, options);
        QCOMPARE(p.size(), size);
        // A fixed border is a fixed size.
        QCOMPARE(p.minimumSize() == p.maximumSize(), options.shape.border == WindowBorder::Fixed);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        const QMap<QString, QString> tips = test::shownTips(*p.SzToolbar);
        QStringList keys;
        for (const QAction* a : p.SzToolbar->actions())
            if (a->isVisible())
                keys << a->text() + QLatin1Char(' ') + tips.value(a->text());
        QCOMPARE(keys, shown);
    }

    // The warehouse library's work order query: "确定" for the material issue asks first when a
    // material of the work order is issued in full (Cancel keeps the window, nothing handed
    // over); a double click shows the work order read-only, "请选择工单!" for one gone.
    void warehouseWorkOrderQuery()
    {
        const QString no = QStringLiteral("SCD2031060002");
        conn_->exec("INSERT INTO Gy_Material (MNumber, MName) VALUES ('P1', '铜版纸'), ('P2', '胶版纸')");
        conn_->exec(
            "INSERT INTO YW_printGDsubWL (scdh, sx, wlbm, zs, jfs) VALUES (?, 1, 'P1', 8, 2), (?, 2, 'P2', 5, 0)",
            {no, no});
        conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, IssueNum, KFChecker) "
                    "VALUES (7001, '1204', 'LC7001', ?, '')",
                    {no});
        conn_->exec(
            "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactIssueQuan) VALUES (7001, 1, 'P1', 6), "
            "(7001, 2, 'P1', 4)");
        QVERIFY(workOrderIssuedInFull(*conn_, no));
        QVERIFY(!workOrderIssuedInFull(*conn_, QStringLiteral("SCD2031060001")));
        const QString question = QStringLiteral("所选工单的物料已存在材料出库单,且出库数量已经达到工单要求数量!");
        HandOver& h = frame_->handOver();
        for (const bool fromIssue : {true, false}) {
            h.lookupCaller = fromIssue ? QStringLiteral("材料出库") : QString();
            h.code.clear();
            TestDialogScript script;
            script.form<OrderPicker>([&](OrderPicker& p) {
                p.LrText[2]->setText(QStringLiteral("06000"));
                p.runKey(QStringLiteral("cx"));
                QCOMPARE(p.CzxsGrid->rows() - p.CzxsGrid->fixedRows(), 6);
                p.CzxsGrid->setRow(p.CzxsGrid->fixedRows() + 1);
                QCOMPARE(p.CzxsGrid->textMatrix(p.CzxsGrid->row(), p.CzxsGrid->findColumn(QStringLiteral("001"))), no);
                if (fromIssue) {
                    QVERIFY(!p.pick());   // answered Cancel: stays
                    QVERIFY(p.isVisible());
                }
                QVERIFY(p.pick());
            });
            if (fromIssue)
                script.message(question, kAnswerCancel).message(question, kAnswerOk);
            QVERIFY(WarehouseWorkOrderLookup(*frame_, h));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(h.code, no);
            QCOMPARE(h.name, QStringLiteral("年历"));
        }
        h.lookupCaller.clear();
        TestDialogScript script;
        script.form<OrderPicker>([&](OrderPicker& p) {
            p.CzxsGrid->setRow(p.CzxsGrid->fixedRows() + 1);
            p.viewWorkOrder();
            // A row whose work order is no longer stored.
            p.CzxsGrid->setTextMatrix(p.CzxsGrid->row(), p.CzxsGrid->findColumn(QStringLiteral("001")),
                                      QStringLiteral("SCD2031069999"));
            p.viewWorkOrder();
            p.runKey(QStringLiteral("fh"));
        });
        script.form<WorkOrderViewer>([&](WorkOrderViewer& w) { w.close(); }).message(QStringLiteral("请选择工单!"));
        QVERIFY(!WarehouseWorkOrderLookup(*frame_, h));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        conn_->exec("DELETE FROM Gy_InOutSub WHERE InOutMainID = 7001");
        conn_->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = 7001");
        conn_->exec("DELETE FROM YW_printGDsubWL WHERE scdh = ?", {no});
        conn_->exec("DELETE FROM Gy_Material WHERE MNumber IN ('P1', 'P2')");
    }

    // The warehouse query's frame "材料出库状态": all work orders at load, those whose material is
    // not issued, or issued (a work order without the mark only under all). The unit price shows
    // where it is not 0; a title click does not sort.
    void warehouseIssueState_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("全部") << 0 << QStringList {"SCD2031060001", "SCD2031060002", "SCD2031060003"};
        QTest::newRow("未出库") << 1 << QStringList {"SCD2031060001"};
        QTest::newRow("已出库") << 2 << QStringList {"SCD2031060002"};
    }
    void warehouseIssueState()
    {
        QFETCH(int, option);
        QFETCH(QStringList, listed);
        const RecordSet kept = conn_->query("SELECT scdh, clckddy FROM YW_printGD");
        conn_->exec("UPDATE YW_printGD SET clckddy = NULL");
        conn_->exec("UPDATE YW_printGD SET clckddy = ? WHERE scdh = 'SCD2031060001'", {QStringLiteral("否")});
        conn_->exec("UPDATE YW_printGD SET clckddy = ? WHERE scdh = 'SCD2031060002'", {QStringLiteral("是")});
        conn_->exec("UPDATE YW_printGD SET ysdj = 0.35 WHERE scdh = 'SCD2031060001'");
        conn_->exec("UPDATE YW_printGD SET ysdj = 0 WHERE scdh = 'SCD2031060002'");
        HandOver& h = frame_->handOver();
        h.lookupCaller.clear();
        TestDialogScript script;
        script.form<OrderPicker>([&](OrderPicker& p) {
            QVERIFY(p.OptCheck[0] && p.OptCheck[0]->isChecked());
            QCOMPARE(p.CzxsGrid->explorerBar(), 0);
            QCOMPARE(p.findChild<QGroupBox*>(QStringLiteral("Frame2"))->title(), QStringLiteral("材料出库状态"));
            p.OptCheck[option]->setChecked(true);
            p.LrText[2]->setText(QStringLiteral("SCD203106000"));
            p.runKey(QStringLiteral("cx"));
            QStringList got;
            for (int r = p.CzxsGrid->fixedRows(); r < p.CzxsGrid->rows(); ++r)
                if (p.isDataRow(r))
                    got << p.CzxsGrid->textMatrix(r, p.CzxsGrid->findColumn(QStringLiteral("001")));
            QCOMPARE(got.mid(0, listed.size()), listed);
            if (option != 0)
                QCOMPARE(got.size(), listed.size());
            const int price = p.CzxsGrid->findColumn(QStringLiteral("016"));
            for (int r = p.CzxsGrid->fixedRows(); r < p.CzxsGrid->rows(); ++r)
                if (p.isDataRow(r))
                    QCOMPARE(p.CzxsGrid->textMatrix(r, price),
                             p.CzxsGrid->textMatrix(r, p.CzxsGrid->findColumn(QStringLiteral("001")))
                                     == QLatin1String("SCD2031060001")
                                 ? QStringLiteral("0.35")
                                 : QString());
            p.runKey(QStringLiteral("fh"));
        });
        QVERIFY(!WarehouseWorkOrderLookup(*frame_, h));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        conn_->exec("UPDATE YW_printGD SET ysdj = NULL");
        for (const Row& r : kept)
            conn_->exec("UPDATE YW_printGD SET clckddy = ? WHERE scdh = ?", {r.value("clckddy"), r.string("scdh")});
    }

    // The sales order picker by the keyboard: from its first showing on the customer's lookup
    // button, Tab runs through the boxes, their buttons, 全清 and the grid in the design's order;
    // Enter on a button moves on as Tab does.
    void salesOrderPickerKeys()
    {
        OrderPicker p(*frame_, OrderPickerOptions::salesOrders());
        p.show();
        p.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        const QList<QWidget*> order {p.Kvcommandf, p.LrText[5], p.Kvcommande, p.Kvcommandd, p.LrText[4],
                                     p.LrText[3],  p.LrText[0], p.LrText[1],  p.LrText[2],  p.Kvcommanda,
                                     p.Kvcommandb, p.Command1,  p.CzxsGrid,   p.Kvcommandf};
        QCOMPARE(QApplication::focusWidget(), order.first());
        QCOMPARE(test::focusSteps(Qt::Key_Tab, int(order.size()) - 1), order.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), order.at(1));
    }

    // Enter in a condition box of the sales order picker moves on as Tab does and goes no further:
    // no key of the dialog is pressed (a lookup would open). Each library's picker opens at the
    // size its design gives it.
    void salesOrderPickerEnter_data()
    {
        QTest::addColumn<int>("library");
        QTest::addColumn<QSize>("twips");
        QTest::newRow("Ordervale") << int(Library::Ordervale) << QSize(11145, 9195);
        QTest::newRow("Millvale") << int(Library::Millvale) << QSize(10845, 9465);
    }
    void salesOrderPickerEnter()
    {
        QFETCH(int, library);
        QFETCH(QSize, twips);
        const OrderPickerOptions options =
            OrderPickerOptions::salesOrdersOf(LibraryFrame(LibraryProfile::of(Library(library))));
        OrderPicker p(*frame_, options);
        p.show();
        p.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        QCOMPARE(p.size(), QSize(twipsToPixels(twips.width()), twipsToPixels(twips.height())));
        TestDialogScript script;   // nothing may open
        for (int box : {5, 4, 3, 0, 1, 2}) {
            p.LrText[box]->setFocus();
            QCoreApplication::processEvents();
            QTest::keyClick(p.LrText[box], Qt::Key_Tab);
            QWidget* byTab = QApplication::focusWidget();
            p.LrText[box]->setFocus();
            QCoreApplication::processEvents();
            QTest::keyClick(p.LrText[box], Qt::Key_Return);
            QVERIFY2(QApplication::focusWidget() == byTab, qPrintable(QStringLiteral("box %1").arg(box)));
            QVERIFY(p.isVisible());
        }
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    // The outsourcing work order choice: Enter on a focused 全清 moves on as Tab does, the boxes
    // keeping what was typed.
    void enterOnClearKey_data()
    {
        QTest::addColumn<OrderPickerOptions>("options");
        QTest::addColumn<bool>("movesOn");
        QTest::newRow("outsourcing choice") << OrderPickerOptions::outsourcingWorkOrders() << true;
    }
    void enterOnClearKey()
    {
        QFETCH(OrderPickerOptions, options);
        QFETCH(bool, movesOn);
        OrderPicker p(*frame_, options);
        p.show();
        p.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        p.LrText[2]->setText(QStringLiteral("SCD"));
        const test::EnterStep step = test::enterStep(*p.Command1);
        QCOMPARE(step.from, QStringLiteral("Command1"));
        QCOMPARE(step.moves(), movesOn);
        QCOMPARE(p.LrText[2]->text(), QStringLiteral("SCD"));
    }

    void salesOrderPicker()
    {
        const Order orders[] = {
            {"XSDD2031060002", "2031-06-03", "华光出版社", "宣传册", 500, 0, "审核人", false, "李四"},
            {"XSDD2031060001", "2031-06-03", "东方印务", "海报", 200, 0, "审核人", true, "张三"},
            {"XSDD2031060003", "2031-06-03", "东方印务", "未审订单", 200, 0, "", false, "张三"},
            {"XSDD2031060004", "2031-06-01", "东方印务", "早单", 200, 0, "审核人", false, "张三"},
        };
        for (const Order& o : orders)
            conn_->exec("INSERT INTO YW_xsdd (scdh, kdrq, khmc, yjmc, yjsl, Checker, ifJJ, jbr, khry, ifgddy) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '联系人', ?)",
                        {QString::fromLatin1(o.number), QDateTime(QDate::fromString(o.date, "yyyy-MM-dd"), QTime(0, 0)),
                         QString::fromUtf8(o.customer), QString::fromUtf8(o.product), o.quantity,
                         QString::fromUtf8(o.checker), o.urgent ? 1 : 0, QString::fromUtf8(o.salesman),
                         QString::fromLatin1(o.number).endsWith('1') ? 1 : 0});
        TestDialogScript script;
        script
            .form<OrderPicker>([&](OrderPicker& p) {
                QCOMPARE(p.windowTitle(), QStringLiteral("选择销售订单"));
                QCOMPARE(p.LrText[0]->text(), QStringLiteral("2031-06-03"));
                QCOMPARE(p.LrText[1]->text(), QStringLiteral("2031-06-03"));
                QCOMPARE(p.CzxsGrid->rows(), p.CzxsGrid->fixedRows());
                p.runKey(QStringLiteral("cx"));   // the audited orders of the login day
                QCOMPARE(column(*p.CzxsGrid, "001"), (QStringList {"XSDD2031060001", "XSDD2031060002"}));
                QCOMPARE(column(*p.CzxsGrid, "018"), (QStringList {"√", ""}));
                QCOMPARE(column(*p.CzxsGrid, "019"), (QStringList {"联系人", "联系人"}));
                const int fixed = p.CzxsGrid->fixedRows();
                QCOMPARE(p.CzxsGrid->cellBackColor(fixed, p.CzxsGrid->cols() - 1), QColor(255, 192, 255));
                QVERIFY(p.CzxsGrid->cellBackColor(fixed + 1, 1) != QColor(255, 192, 255));
                // A start after the end lists nothing; "全清" then lists every audited order.
                p.LrText[0]->setText("2031-06-04");
                p.runKey(QStringLiteral("cx"));
                QCOMPARE(p.CzxsGrid->rows(), fixed);
                QVERIFY(!p.pick());
                p.clearConditions();
                p.runKey(QStringLiteral("cx"));
                QCOMPARE(p.CzxsGrid->rows() - fixed, 3);
                // A date box that holds no date: told, the window stays usable.
                p.LrText[1]->setText("明天");
                p.runKey(QStringLiteral("cx"));
                QCOMPARE(p.CzxsGrid->rows() - fixed, 3);
                p.CzxsGrid->setRow(fixed);
                p.runKey(QStringLiteral("zj"));
            })
            .message(QStringLiteral("明天"));
        const std::optional<OrderPick> pick = ShowSalesOrderPicker(*frame_);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY(pick);
        QCOMPARE(pick->number, QStringLiteral("XSDD2031060001"));
        QCOMPARE(pick->product, QStringLiteral("海报"));
    }

    void receiptsWindow()
    {
        const QString no = QStringLiteral("SCD2031060001");
        conn_->exec("UPDATE YW_printGD SET yszj = 1000 WHERE scdh = ?", {no});
        const QString month = QDate::currentDate().toString("yyyyMM");
        frame_->login().OperatorCode = QStringLiteral("901");
        TestDialogScript script;
        script
            .form<frmGDJS>([&](frmGDJS& w) {
                QCOMPARE(w.windowTitle(), QStringLiteral("工单结算"));
                QCOMPARE(w.Label1->text(), QStringLiteral("工单号: ") + no);
                // A receipt's words throughout, the work order's column second.
                QCOMPARE(w.findChild<QGroupBox*>()->title(), QStringLiteral("收款信息"));
                QStringList labels;
                for (const QLabel* l : w.findChildren<QLabel*>())
                    labels << l->text();
                for (const char* caption :
                     {"收款单：", "收款日期：", "收款人：", "应收金额：", "已收金额：", "本次实收金额："})
                    QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);
                QVERIFY(!labels.contains(QStringLiteral("说明：")));
                QStringList headings;
                for (int c = 0; c < w.vsListView->columnCount(); ++c)
                    headings << w.vsListView->horizontalHeaderItem(c)->text();
                QCOMPARE(
                    headings,
                    (QStringList {QStringLiteral("收款单号"), QStringLiteral("工程单号"), QStringLiteral("本次收款"),
                                  QStringLiteral("收款日期"), QStringLiteral("收款人")}));
                QCOMPARE(w.Command1->text(), QStringLiteral("收款"));
                QCOMPARE(w.Label5->text(), QStringLiteral("1000"));
                QCOMPARE(w.Text1[2]->text(), QStringLiteral("SK") + month + QStringLiteral("0001"));
                QCOMPARE(w.dt1->date(), QDate::currentDate());
                w.Command2->click();   // an empty list: nothing happens
                // The amount box takes digits, ".", "-" and backspace only.
                w.Text1[1]->setFocus();
                QTest::keyClicks(w.Text1[1], "1a2.5x-");
                QCOMPARE(w.Text1[1]->text(), QStringLiteral("12.5-"));
                w.Text1[1]->clear();
                w.Command1->click();   // empty amount
                QTest::keyClicks(w.Text1[1], "1000.5");
                w.Command1->click();   // above the receivable
                w.Text1[1]->clear();
                QTest::keyClicks(w.Text1[1], QString(400, QLatin1Char('9')));
                w.Command1->click();   // no finite number: nothing stored
                QCOMPARE(w.vsListView->rowCount(), 0);
                w.Text1[1]->setText(QStringLiteral("300"));
                w.Text1[3]->setText(QStringLiteral("李会计"));
                w.Command1->click();   // saved
                QCOMPARE(w.vsListView->rowCount(), 1);
                QCOMPARE(w.Text1[0]->text(), QStringLiteral("300"));
                QVERIFY(w.Text1[1]->text().isEmpty());
                QCOMPARE(w.Text1[3]->text(), QStringLiteral("李会计"));
                QCOMPARE(w.Text1[2]->text(), QStringLiteral("SK") + month + QStringLiteral("0002"));
                w.Text1[1]->setText(QStringLiteral("700"));
                w.Command1->click();   // exactly the receivable
                QCOMPARE(w.Text1[0]->text(), QStringLiteral("1000"));
                // Deleting: refused for a clerk before any question; a manager is asked.
                w.vsListView->setCurrentCell(0, 0);
                w.Command2->click();
                frame_->login().OperatorCode = QStringLiteral("902");
                w.Command2->click();   // answered Cancel
                QCOMPARE(w.vsListView->rowCount(), 2);
                w.Command2->click();   // answered OK
                QCOMPARE(w.vsListView->rowCount(), 1);
                QCOMPARE(w.Text1[0]->text(), QStringLiteral("700"));
                QCOMPARE(w.Text1[2]->text(), QStringLiteral("SK") + month + QStringLiteral("0003"));
                w.reject();
            })
            .message(QStringLiteral("本次收款不能为空"))
            .message(QStringLiteral("已收金额 与 本次实收金额 之和不能大于应收金额!"))
            .message(QStringLiteral("“本次收款”录入数据超出允许范围!"))
            .message(QStringLiteral("保存完毕!"))
            .message(QStringLiteral("保存完毕!"))
            .message(QStringLiteral("你没有使用此功能的权限!"))
            .message(QStringLiteral("请确认是否删除单号 : SK") + month + QStringLiteral("0001 记录?"), kAnswerCancel)
            .message(QStringLiteral("请确认是否删除单号 : SK") + month + QStringLiteral("0001 记录?"), kAnswerOk);
        OpenWorkOrderReceipts(*frame_, no, nullptr);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(conn_->scalar("SELECT jieqing FROM YW_printGD WHERE scdh = ?", {no}).toString(),
                 QStringLiteral("700"));
        QCOMPARE(conn_->scalar("SELECT bfjq FROM YW_printGD WHERE scdh = ?", {no}).toString(), QStringLiteral("300"));
    }

    // Full-width digits reach the amount box from the keyboard, from an input method or pasted;
    // each way the box and the receipt stored hold the digits they are, never 0. What is not
    // part of a number stays out of the box, whichever way it comes.
    void amountBoxTakesFullWidthDigits_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("stored");
        QTest::newRow("keys") << "keys" << QStringLiteral("１２") << "12" << 12.0;
        QTest::newRow("keys, point and letters") << "keys" << QStringLiteral("１ａ２．５") << "12.5" << 12.5;
        QTest::newRow("keys, other digits left out") << "keys" << QStringLiteral("٣１") << "1" << 1.0;
        QTest::newRow("input method") << "input method" << QStringLiteral("１２") << "12" << 12.0;
        QTest::newRow("input method, with a word") << "input method" << QStringLiteral("１２元") << "12" << 12.0;
        QTest::newRow("pasted") << "pasted" << QStringLiteral("３４") << "34" << 34.0;
        QTest::newRow("pasted, point and a word") << "pasted" << QStringLiteral("３．５元") << "3.5" << 3.5;
    }
    void amountBoxTakesFullWidthDigits()
    {
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, stored);
        QString no;
        receiptTyped(way, typed, shown, QStringLiteral("保存完毕!"), no);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(conn_->scalar("SELECT Dmoney FROM YW_receiveMeony WHERE gdh = ?", {no}).toDouble(), stored);
    }

    // Digit forms typed into the amount box as a keyboard sends them (a key per character, one
    // beyond 16 bits in a key of its own), as one key of several characters, and pasted: each
    // way the box takes what typing takes, and each is saved as the digits it holds or refused
    // (the empty box); none is a receipt of 0.
    void amountBoxDigitForms_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("stored");   // NaN: nothing stored
        const QString saved = QStringLiteral("保存完毕!");
        const QString empty = QStringLiteral("本次收款不能为空");
        const QString bold = QStringLiteral("𝟏𝟐"), arabic = QStringLiteral("١٢"), minus = QStringLiteral("−5");
        for (const char* way : {"keys", "one key", "pasted"}) {
            const auto row = [&](const char* name, const QString& typed, const QString& shown, const QString& message,
                                 double stored) {
                QTest::addRow("%s, %s", way, name) << way << typed << shown << message << stored;
            };
            row("ASCII digits and point", "12.5", "12.5", saved, 12.5);
            row("mathematical bold digits", bold, "", empty, qQNaN());
            row("bold behind ASCII", QStringLiteral("1𝟐"), "1", saved, 1.0);
            row("full-width digits", QStringLiteral("１２"), "12", saved, 12.0);
            row("Arabic-Indic digits", arabic, "", empty, qQNaN());
            row("circled digit", QStringLiteral("①"), "", empty, qQNaN());
            row("minus", "-5", "-5", saved, -5.0);
            row("minus sign U+2212", minus, "5", saved, 5.0);
            row("full-width minus and point", QStringLiteral("－．５"), "-.5", saved, -0.5);
            row("full-width comma left out", QStringLiteral("１，０００"), "1000", saved, 1000.0);
        }
    }
    void amountBoxDigitForms()
    {
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(double, stored);
        QString no;
        receiptTyped(way, typed, shown, message, no);
        if (QTest::currentTestFailed())
            return;
        const RecordSet rows = conn_->query("SELECT Dmoney FROM YW_receiveMeony WHERE gdh = ?", {no});
        QCOMPARE(rows.count(), std::isnan(stored) ? 0 : 1);
        if (!std::isnan(stored))
            QCOMPARE(rows.first().toDouble(0), stored);
    }

    // The product name lookup lists one customer's products and positions while typing.
    void productNameSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");   // product code of the current row; empty: unchanged
        QTest::newRow("code, case ignored") << "p9-b"
                                            << "P9-B02";
        QTest::newRow("name") << "企业"
                              << "P9-A01";
        QTest::newRow("pinyin initials") << "nl"
                                         << "P9-C03";
        QTest::newRow("pinyin initials typed in lower case") << "qy"
                                                             << "P9-A01";
        QTest::newRow("nothing") << "zzz"
                                 << "";
        QTest::newRow("cleared: first row") << ""
                                            << "P9-A01";
    }
    void productNameSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        const struct
        {
            const char *code, *name, *model;
            const char* customer;
            int stop;
        } products[] = {{"P9-A01", "企业画册", "A4", "星河公司", 0},
                        {"P9-B02", "产品手册", "B5", "星河公司", 0},
                        {"P9-C03", "年历", "", "星河公司", 0},
                        {"P9-D04", "停用品", "", "星河公司", 1},
                        {"P9-E05", "别家画册", "", "他家公司", 0}};
        if (count("SELECT COUNT(*) FROM Gy_Material WHERE MNumber LIKE 'P9-%'") == 0) {
            int i = 0;
            for (const auto& p : products) {
                const QString wo = QStringLiteral("SCD20319900%1").arg(++i);
                conn_->exec(
                    "INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, issale, isproduce, stopflag) "
                    "VALUES (?, ?, ?, '本', 1, 0, ?)",
                    {QString::fromLatin1(p.code), QString::fromUtf8(p.name), QString::fromLatin1(p.model), p.stop});
                conn_->exec("INSERT INTO YW_printGD (scdh, khmc, yjzl, Checker) VALUES (?, ?, '画册', '审核人')",
                            {wo, QString::fromUtf8(p.customer)});
                conn_->exec("INSERT INTO yw_WLtoGD (MNumber, gdh, CKPrice) VALUES (?, ?, 0)",
                            {QString::fromLatin1(p.code), wo});
            }
        }
        frmGDYCPMCCX w(*frame_, QStringLiteral("星河公司"), QString());
        QVERIFY(w.load());
        Grid& g = *w.CzxsGrid;
        QCOMPARE(g.rows() - g.fixedRows(), 3);   // not stopped, this customer's only
        g.setRow(g.fixedRows() + 2);
        const int before = g.row();
        w.CodeText->setText(QStringLiteral("x"));   // a change, so that clearing is one too
        w.CodeText->setText(typed);
        const QString code = found.isEmpty() ? g.textMatrix(before, 0) : found;
        QCOMPARE(g.textMatrix(g.row(), 0), code);
    }

    // The keys at the right of a row at the foot, Enter pressing neither (it searches): 确定
    // hands back the chosen row's product (none chosen: nothing), 取消 rejects and hands back
    // nothing.
    void productNameKeys()
    {
        for (const bool ok : {true, false}) {
            frmGDYCPMCCX w(*frame_, QStringLiteral("星河公司"), QString());
            QCOMPARE(test::keyRow(w, w.Command1),
                     (QStringList {"~", "确定 Command1 plain", "取消 Command2 plain", "foot"}));
            w.show();
            w.setResult(-1);
            (ok ? w.Command1 : w.Command2)->click();
            QCOMPARE(static_cast<QDialog&>(w).result(), int(ok ? QDialog::Accepted : QDialog::Rejected));
            QVERIFY(!w.result());
        }
    }

    // The caption as designed, and with its blanks once the lookup's definition is read.
    void productNameCaption()
    {
        frmGDYCPMCCX w(*frame_, QStringLiteral("星河公司"), QString());
        QCOMPARE(w.windowTitle(), QStringLiteral("产品名称查询"));
        QVERIFY(w.load());
        QCOMPARE(w.windowTitle(), QStringLiteral(" 产品名称查询   "));
    }

    // The list taking the focus is pressed Left at once: the current cell moves one column
    // left, never into the fixed columns.
    void productNameListFocus()
    {
        frmGDYCPMCCX w(*frame_, QStringLiteral("星河公司"), QString());
        QVERIFY(w.load());
        Grid& g = *w.CzxsGrid;
        QVERIFY(g.rows() > g.fixedRows());
        QVERIFY(g.cols() - g.fixedCols() >= 2);
        const struct
        {
            int from, to;
        } cases[] = {{g.cols() - 1, g.cols() - 2}, {g.fixedCols(), g.fixedCols()}};
        for (const auto& c : cases) {
            g.setRow(g.fixedRows());
            g.setCol(c.from);
            QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(&g, &in);
            QCOMPARE(g.col(), c.to);
            QCOMPARE(g.row(), g.fixedRows());
        }
    }

    void productNameChoose()
    {
        // A start text narrows the list to names beginning with it.
        {
            frmGDYCPMCCX w(*frame_, QStringLiteral("星河公司"), QStringLiteral("产品"));
            QVERIFY(w.load());
            QCOMPARE(w.CzxsGrid->rows() - w.CzxsGrid->fixedRows(), 1);
        }
        frmGDYCPMCCX w(*frame_, QStringLiteral("星河公司"), QString());
        QVERIFY(w.load());
        Grid& g = *w.CzxsGrid;
        // 下一个 goes on after the current row and does not wrap round.
        w.CodeText->setText(QStringLiteral("P9"));
        QCOMPARE(g.row(), g.fixedRows());
        QVERIFY(w.searchNext());
        QVERIFY(w.searchNext());
        QCOMPARE(g.textMatrix(g.row(), 0), QStringLiteral("P9-C03"));
        QVERIFY(!w.searchNext());
        // 查询 with empty boxes: every customer's products, stopped ones included.
        w.BuildConditionQuery();
        QCOMPARE(g.rows() - g.fixedRows(), 5);
        w.LrText[2]->setText(QStringLiteral("画册"));
        w.BuildConditionQuery();
        QCOMPARE(g.rows() - g.fixedRows(), 2);
        g.setRow(g.findRow(QStringLiteral("P9-A01"), 0));
        w.ReturnChosenProduct();
        QVERIFY(w.result());
        QCOMPARE(w.result()->name, QStringLiteral("企业画册"));
        QCOMPARE(w.result()->model, QStringLiteral("A4"));
        QCOMPARE(w.result()->unit, QStringLiteral("本"));
        QCOMPARE(w.result()->kind, QStringLiteral("画册"));

        // Through the entry point: 取消 gives nothing; a missing definition gives the load message.
        {
            TestDialogScript script;
            script.form<frmGDYCPMCCX>([](frmGDYCPMCCX& f) { f.Command2->click(); });
            QVERIFY(!PickProductName(*frame_, QStringLiteral("星河公司"), QString(), nullptr));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        conn_->exec("UPDATE xt_tyhelp SET help_code = 'moved' WHERE help_code = 'ywgl_MateriaCZ'");
        {
            TestDialogScript script;
            script.message(QStringLiteral("此字段编码参照调入时出现错误!"));
            QVERIFY(!PickProductName(*frame_, QStringLiteral("星河公司"), QString(), nullptr));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        conn_->exec("UPDATE xt_tyhelp SET help_code = 'ywgl_MateriaCZ' WHERE help_code = 'moved'");
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstWorkOrderPickers tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_work_order_pickers.moc"
