// The finance library's receivables and supplier settlement windows on a fresh account set,
// driven as a clerk would: the receivables list ticks work orders and takes one receipt over
// them, refuses an unaudited one, settles a discount and takes it back, deletes a receipt in the
// receipt query; the settlement list pays a purchase receipt, settles and unsettles it and opens
// it. With QORV_SCREENSHOT_DIR set, each window is also saved there as a picture.
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/grid_layout.h"
#include "common/documents/stock/purchase_receipt.h"
#include "common/windows/workorder/work_order_form.h"
#include "common/windows/workorder/work_order_viewer.h"
#include "common/forms/controls/ftextbox.h"
#include "libs/finance/receivables.h"
#include "libs/finance/supplier_settlement.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/grid/grid.h"
#include "tests/libs/finance/finance_clerk.h"
#include "tests/support/account_set_fixture.h"
#include "tests/support/installation.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"
#include "tests/support/key_rows.h"
#include "tests/support/typing.h"
#include "tests/support/shown_decimals.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace qorv;
using namespace qorv::ledgervale;

// One connection and one frame serve the whole class, and Qt Test runs the slots in the order they
// are declared. That order matters: the expected totals count just the work orders stored up to
// then, and the expected first numbers of the month need that no receipt or payment was stored
// before.
class TstReceivablesWindows : public QObject, public test::AccountSetFixture
{
    Q_OBJECT

    std::shared_ptr<Connection> conn_;
    // Works on the shared connection, so a test that swaps the connection or the role must put the
    // old one back.
    std::unique_ptr<LibraryFrame> frame_;
    // Counts on across both digit tests at the end, so that each data row gets a work order or
    // purchase receipt number of its own.
    int digitOrders_ = 0;

    // Gives the window a minimum size for the picture before handing it to keepShot.
    static void shot(QWidget& w, const char* name)
    {
        // Enlarges to at least 900 by 420 and leaves a larger window as it is.
        w.resize(std::max(w.width(), 900), std::max(w.height(), 420));
        test::keepShot(w, QString::fromLatin1(name));
    }
    // The reload a list asked for, taken in whole: its timer has fired (however busy the
    // machine), then the load runs to its end.
    template <class List> static void settle(List& list)
    {
        // Waits on the timer's state, not for a fixed time, and fails after ten seconds. Calling
        // finishLoad() earlier could take in the rows of the load before.
        QTRY_VERIFY_WITH_TIMEOUT(!list.Timer1->isActive(), 10000);
        list.finishLoad();
    }
    // The stored text of a cell, as opposed to the painted one. A column of -1, as findColumn
    // gives for an unknown key, reads as empty.
    static QString text(const Grid& g, int row, int col) { return col >= 0 ? g.textMatrix(row, col) : QString(); }
    // Finds a data row by a column's key and the trimmed cell text. It starts behind the heading
    // rows and returns -1 when no row matches, which the tests also use to prove that something is
    // not listed.
    static int rowOf(const LayoutGrid& g, const char* key, const QString& value)
    {
        const int c = g.findColumn(QString::fromLatin1(key));
        for (int r = g.fixedRows(); r < g.rows(); ++r)
            if (g.textMatrix(r, c).trimmed() == value)
                return r;
        return -1;
    }
    // The receipt query's keys two by two in the last two columns of its condition frame, in their
    // Tab order, Enter pressing none of them.
    static void queryKeysTwoByTwo(frmGDJSCX& w)
    {
        // The frame is looked up by object name and its layout must be a grid, since positions are
        // read from it below.
        auto* frame = w.findChild<QGroupBox*>(QStringLiteral("Frame1"));
        QVERIFY(frame != nullptr);
        auto* grid = qobject_cast<QGridLayout*>(frame->layout());
        QVERIFY(grid != nullptr);
        // The expected places, listed in Tab order: row by row, left to right, in columns 4 and 5.
        const struct
        {
            QPushButton* key;
            const char *caption, *name;
            int row, column;
        } keys[] = {{w.Command4, "查询", "Command4", 0, 4},
                    {w.Command1, "全清", "Command1", 0, 5},
                    {w.Command2, "删行", "Command2", 1, 4},
                    {w.Command3, "退出", "Command3", 1, 5}};
        // Null for the first key, which has no predecessor to check; from the second on, the key
        // before must lead directly to this one.
        const QPushButton* before = nullptr;
        for (const auto& k : keys) {
            QCOMPARE(k.key->text(), QString::fromUtf8(k.caption));
            QCOMPARE(k.key->objectName(), QString::fromLatin1(k.name));
            QCOMPARE(k.key->parentWidget(), frame);
            QVERIFY(!k.key->autoDefault());
            int row = -1, column = -1, rows = 0, columns = 0;
            // The position comes from the layout and not from pixels, so the check does not depend
            // on fonts or window size.
            grid->getItemPosition(grid->indexOf(k.key), &row, &column, &rows, &columns);
            QCOMPARE(row, k.row);
            QCOMPARE(column, k.column);
            if (before != nullptr)
                QCOMPARE(before->nextInFocusChain(), k.key);
            before = k.key;
        }
    }

    // Stores a work order with 100 pieces ordered and none delivered. An order counts as audited
    // when its Checker is filled, so an unaudited one gets an empty string there.
    void addWorkOrder(const char* no, double receivable, bool audited, const char* ifkp)
    {
        // The receivable goes into yszj alone; what was received or is still open is not set here.
        // The invoice mark is converted from UTF-8 because it can be "是", while the number is
        // plain ASCII.
        conn_->exec("INSERT INTO YW_printGD (scdh, kdrq, khmc, yjzl, yjmc, yjsl, fhsl, jhrq, yszj, jbr, Checker, ifkp) "
                    "VALUES (?, ?, '华光出版社', '画册', '产品手册', 100, 0, ?, ?, '张三', ?, ?)",
                    {QString::fromLatin1(no), QDateTime(QDate(2031, 6, 1), QTime(0, 0)),
                     QDateTime(QDate(2031, 6, 20), QTime(0, 0)), receivable,
                     audited ? QStringLiteral("审核人") : QString(), QString::fromUtf8(ifkp)});
    }

private slots:
    void initTestCase()
    {
        // Checked first, so that a missing template is reported as such and not as a failure to
        // open the account set.
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        makeAccountSet(QStringLiteral("DBRECVWIN"));
        conn_ = std::make_shared<Connection>(open());
        // The clerk gets the rights for receivables, receipts, supplier settlement and the work
        // order view together; the tests do not grant anything further.
        frame_ = test::financeClerk(conn_, {"CWGL_gdjsqx", "CWGL_skfkscqx", "CWGL_gysjsycxqx", "ywgl_gdcx"});
        // Three orders with one trait each: a plain one of 1000, an invoiced one of 500 and an
        // unaudited one of 100. Their sum of 1600 is expected in the sum rows below.
        addWorkOrder("SCD2031060001", 1000, true, "");
        addWorkOrder("SCD2031060002", 500, true, "是");
        addWorkOrder("SCD2031060003", 100, false, "");
    }
    void cleanupTestCase()
    {
        // Released from the user to the used: the frame works on the connection, and the
        // connection belongs to a database of the installation.
        frame_.reset();
        conn_.reset();
        inst_.reset();
    }

    // The receivables' work order conditions by the keyboard: Tab from the product number through
    // the audit state, the product kind, the customer, maker and salesman with their lookup
    // buttons, the two dates, the product name and the work order number; Enter moves on from
    // each as Tab does; the number's label reads "工单号:".
    void queryDialogKeys()
    {
        frmGDCXTJ d(*frame_, nullptr);
        d.show();
        d.activateWindow();
        // Key events and focusWidget() need the active window; without this wait the focus checks
        // could run before the dialog has the focus.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QLabel* numberLabel = nullptr;
        // Searched by the beginning of the text, so that the full text, including its colon, is
        // left to the comparison below.
        for (QLabel* l : d.findChildren<QLabel*>())
            if (l->text().startsWith(QStringLiteral("工单")))
                numberLabel = l;
        QVERIFY(numberLabel);
        QCOMPARE(numberLabel->text(), QStringLiteral("工单号:"));
        // Gives a focus stop a readable name: the object name if there is one, otherwise a radio
        // button's text, otherwise the class name. The lookup buttons without a name thus read
        // "QToolButton".
        const auto named = [](QWidget* w) -> QString {
            if (!w)
                return QStringLiteral("none");
            if (!w->objectName().isEmpty())
                return w->objectName();
            if (auto* b = qobject_cast<QRadioButton*>(w))
                return b->text();
            return QString::fromLatin1(w->metaObject()->className());
        };
        // The walk starts where the dialog itself puts the focus; the test does not set it.
        QCOMPARE(QApplication::focusWidget(), d.LrText[7]);
        // Thirteen stops, reached with twelve presses of Tab. "QToolButton" occurs three times,
        // once behind each field with a lookup.
        const QStringList expected {"LrText7", "全部",        "Combo1",  "LrText6",     "QToolButton",
                                    "LrText4", "QToolButton", "LrText3", "QToolButton", "LrText0",
                                    "LrText1", "LrText5",     "LrText2"};
        QStringList tab {named(QApplication::focusWidget())};
        // The widgets are kept beside their names, because the three lookup buttons share one name
        // and could not be told apart in the second pass.
        QList<QWidget*> stops {QApplication::focusWidget()};
        // Starts at 1, as the first stop is already in both lists before a key is pressed.
        for (qsizetype k = 1; k < expected.size(); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tab << named(QApplication::focusWidget());
            stops << QApplication::focusWidget();
        }
        QCOMPARE(tab, expected);
        // Enter from each leads where Tab does.
        for (qsizetype k = 0; k + 1 < stops.size(); ++k) {
            // The focus is set anew for each stop, so one wrong step does not shift the ones after
            // it. The last stop has no successor and is not tried.
            stops.at(k)->setFocus();
            QCoreApplication::processEvents();
            QTest::keyClick(stops.at(k), Qt::Key_Return);
            QVERIFY2(QApplication::focusWidget() == stops.at(k + 1), qPrintable(expected.at(k)));
            // Enter must move on without closing the dialog, which a default button would do.
            QVERIFY(d.isVisible());
        }
    }

    // What the clerk sees of a row's money and of the sum row: every amount grouped at the
    // login's amount decimals (three here, so that a fixed two would show), the quantity as the
    // work order holds it.
    void amountsShownAtTheLoginDecimals_data()
    {
        // Chooses the window under test: true for the receivables list, false for the settlement
        // list.
        QTest::addColumn<bool>("receivables");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sums");
        // The three cells are joined with blanks. The sum row leaves the quantity empty, hence the
        // blank at the beginning of its expected text; 1000, 500 and 100 give 1,600.000.
        QTest::newRow("receivables list")
            << true << "SCD2031060001" << QStringList {"006", "008", "010"} << "100 1,000.000 1,000.000"
            << " 1,600.000 1,600.000";
        // The receipt is the single row of its list, so the sum row repeats its figures: 1234.5 in
        // total, 234.5 paid and 1000 open.
        QTest::newRow("settlement list") << false << "RK2031090001" << QStringList {"007", "008", "009"}
                                         << "1,234.500 234.500 1,000.000"
                                         << "1,234.500 234.500 1,000.000";
    }
    void amountsShownAtTheLoginDecimals()
    {
        QFETCH(bool, receivables);
        QFETCH(QString, number);
        QFETCH(QStringList, keys);
        QFETCH(QString, shown);
        QFETCH(QString, sums);
        // A named object, so it lasts until the end of the test; the lists are built and read
        // while three decimals are in force.
        const test::ShownDecimals decimals(frame_->login(), {.amounts = 3});
        // A guard and not a last statement, because a failed QCOMPARE leaves the function early.
        // For the receivables row there is nothing to delete and the statement has no effect. The
        // id 9201 is used again by a later test.
        const auto removed = qScopeGuard([this] { conn_->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = 9201"); });
        // Reads textDisplay, the text as it is painted with its grouping, where the helper text()
        // reads the stored one.
        const auto painted = [&keys](const LayoutGrid& g, int row) {
            QStringList cells;
            for (const QString& k : keys)
                cells << g.textDisplay(row, g.findColumn(k));
            return cells.join(QLatin1Char(' '));
        };
        if (receivables) {
            frmGDSelect list(*frame_);
            list.applyQuery({});
            settle(list);
            const LayoutGrid& g = list.CzxsGrid;
            QCOMPARE(painted(g, rowOf(g, "001", number)), shown);
            // The sum row is the last row of the grid.
            QCOMPARE(painted(g, g.rows() - 1), sums);
            return;
        }
        // The three amounts agree with each other, 234.5 paid and 1000 open out of 1234.5, and the
        // checker is filled, so the receipt is an audited one.
        conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, RedBlueFlag, KFChecker, "
                    "allMoney, jieqing, bfjq, ifJZ) VALUES (9201, '1201', ?, ?, 0, '仓库.审核人', 1234.5, 234.5, "
                    "1000, 0)",
                    {number, QDate(2031, 9, 2)});
        // Asked for by its number, so that other receipts in the account set cannot enter the
        // sums.
        KF_FrmStockInList list(*frame_);
        list.applyQuery({QStringLiteral("BillNum = ?"), {number}});
        settle(list);
        const LayoutGrid& g = list.CxbbGrid;
        QCOMPARE(painted(g, rowOf(g, "001", number)), shown);
        QCOMPARE(painted(g, g.rows() - 1), sums);
    }

    // One long story in which each step builds on the state stored before. The second work order
    // goes from 500 open to 200 received, to a discount of 300, back through the undo and the
    // deleted receipt to 500 open; moving a step changes the figures after it.
    void receivablesRoad()
    {
        frmGDSelect list(*frame_);
        // Empty conditions list all three work orders, the unaudited one included.
        list.applyQuery({});
        settle(list);
        // The grid is held by reference across later reloads. The row numbers found next are used
        // before the first reload; after it the orders are selected by their number.
        LayoutGrid& g = list.CzxsGrid;
        QCOMPARE(list.windowTitle(), QStringLiteral("工单收款"));
        const int a = rowOf(g, "001", "SCD2031060001"), b = rowOf(g, "001", "SCD2031060002"),
                  c = rowOf(g, "001", "SCD2031060003");
        QVERIFY(a > 0 && b > 0 && c > 0);
        // Nothing has been received yet, so the receivable in 008 and the open amount in 010 are
        // both 1000. Column 017 follows from the delivered quantity of 0.
        QCOMPARE(text(g, a, g.findColumn("008")), QStringLiteral("1000.00"));
        QCOMPARE(text(g, a, g.findColumn("010")), QStringLiteral("1000.00"));
        QCOMPARE(text(g, a, g.findColumn("017")), QStringLiteral("未发货"));
        // The quantity stands right as the money beside it, and the totals keep the decimals of
        // the amounts above them.
        for (const char* key : {"006", "008", "016"})
            QCOMPARE(g.colAlignment(g.findColumn(key)), int(Grid::AlignRightCenter));
        // 1000, 500 and 100 make 1600 in both columns: the unaudited order is part of the totals
        // although it cannot be paid.
        QCOMPARE(text(g, g.rows() - 1, g.findColumn("008")), QStringLiteral("1600.00"));
        QCOMPARE(text(g, g.rows() - 1, g.findColumn("010")), QStringLiteral("1600.00"));
        {
            // The same on paper: the quantities right-aligned, the total in its decimals
            // (a wide list prints its columns over more than one sheet).
            int quantities = 0, rightQuantities = 0;
            // Set once the printed total is met on some page, since the page on which the column
            // falls is not fixed.
            bool total = false;
            TestDialogScript script;
            script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                // Walks the drawing operations of the pages instead of comparing pictures,
                // skipping headings and whatever is not a table cell.
                for (int page = 0; page < p.Tydy().pageCount(); ++page)
                    for (const PrintOp& op : p.Tydy().page(page).ops) {
                        if (op.kind != PrintOpKind::TableCell || op.header)
                            continue;
                        // The text "100" picks out the quantities: the third order's amount of 100
                        // is printed with decimals and does not match. Three orders give the three
                        // hits expected below.
                        if (op.text == QStringLiteral("100")) {
                            ++quantities;
                            rightQuantities += (op.align & Qt::AlignRight) ? 1 : 0;
                        }
                        total = total || op.text == QStringLiteral("1,600.00");
                    }
                test::keepPreview(p, QStringLiteral("receivables_list"));
                // Leaves the preview, so that the runKey call which opened it can return.
                p.key(QStringLiteral("fh"))->trigger();
            });
            // The script above is complete before this call, as the preview holds it until "fh" is
            // triggered.
            list.runKey(QStringLiteral("yl"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QCOMPARE(quantities, 3);
            QCOMPARE(rightQuantities, 3);
            QVERIFY(total);
        }
        // The tick column is looked up by its key like the others; a missing one would be -1 and
        // is caught here before toggleTick uses it.
        const int tick = g.findColumn("025");
        QVERIFY(tick >= 0);
        // Nothing ticked, then an unaudited work order ticked.
        {
            // With no row ticked the key answers with a request to choose, and no entry window
            // opens.
            TestDialogScript script;
            script.message(QStringLiteral("请选择要收款的工单! "));
            list.runKey(QStringLiteral("jqjs"));
        }
        list.toggleTick(c, tick);
        QCOMPARE(text(g, c, tick), QStringLiteral("√"));
        // The list itself must name the same row as ticked, not just show the mark.
        QCOMPARE(list.tickedRows(), QList<int> {c});
        {
            TestDialogScript script;
            // The message names the work order, so the clerk can find it among several ticked
            // ones.
            script.message(QStringLiteral("工单号为：SCD2031060003 的工单没有审核,不允许收款!"));
            list.runKey(QStringLiteral("jqjs"));
        }
        // A second toggle takes the tick off. It has to go before the two audited orders are
        // ticked, or the refusal would come again.
        list.toggleTick(c, tick);
        QCOMPARE(text(g, c, tick), QString());
        list.toggleTick(a, tick);
        list.toggleTick(b, tick);
        // Receipt numbers carry the current month, so the expected number is built from today's
        // date and not from the dates of the work orders.
        const QString month = QDate::currentDate().toString("yyyyMM");
        // Filled inside the script and checked after the call, when the preview is gone.
        int receiptPages = 0;
        {
            TestDialogScript script;
            // The entries are listed in the order in which the windows appear. The messages and
            // the preview come up while the handler of the entry window is still running,
            // triggered by its runKey calls.
            script
                .form<frmGDJS>([&](frmGDJS& w) {
                    QCOMPARE(w.lineCount(), 2);
                    QCOMPARE(w.Text1[3]->text(), QStringLiteral("李会计"));
                    // The first receipt of the month. This holds because the tests that run before
                    // it store none.
                    QCOMPARE(w.Text1[2]->text(), QStringLiteral("SK") + month + QStringLiteral("0001"));
                    // The full open amount is proposed; the mark in 011 comes from the work
                    // order's stored invoice flag.
                    QCOMPARE(w.cell(0, "008"), QStringLiteral("1000"));
                    QCOMPARE(w.cell(1, "011"), QStringLiteral("√"));
                    w.setCell(0, "008", QStringLiteral("1000.01"));
                    w.runKey(QStringLiteral("jz"));   // above the receivable
                    // Partial amounts leave 400 of the first order and 300 of the second open; the
                    // steps below work with these rests.
                    w.setCell(0, "008", QStringLiteral("600"));
                    w.setCell(1, "008", QStringLiteral("200"));
                    w.setCell(1, "009", QStringLiteral("首付"));
                    shot(w, "frmGDJS");
                    // Previewed before saving, so the printed receipt is made from the entry as
                    // typed.
                    w.runKey(QStringLiteral("yl"));
                    w.runKey(QStringLiteral("jz"));
                    // After saving, the window shows the new state itself: 600 received and 1000
                    // less 600, that is 400, still open.
                    QCOMPARE(w.cell(0, "007"), QStringLiteral("600"));
                    QCOMPARE(w.cell(0, "010"), QStringLiteral("400"));
                    // The number of this window is now stored, so a second save is refused instead
                    // of doubling the receipt.
                    w.runKey(QStringLiteral("jz"));   // one receipt an opening
                    w.reject();
                })
                .message(QStringLiteral("第1已收款额 与 实收款额 之和不能大于总金额!"))
                .form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                    receiptPages = p.Tydy().pageCount();
                    test::keepPreview(p, QStringLiteral("receipt_entry"));
                    p.key(QStringLiteral("fh"))->trigger();
                })
                .message(QStringLiteral("保存完毕!"))
                .message(QStringLiteral("该收款单号已存在,不允许收款，请退出该窗口重选工单再收款!"));
            list.runKey(QStringLiteral("jqjs"));
        }
        QCOMPARE(receiptPages, 2);   // its columns over two widths
        const QString receipt = QStringLiteral("SK") + month + QStringLiteral("0001");
        // Two rows under one receipt number, one for each work order; the refused second save
        // added none.
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM YW_receiveMeony WHERE receiveID = ?", {receipt}).toInt(), 2);
        QCOMPARE(conn_->scalar("SELECT by1 FROM YW_receiveMeony WHERE gdh = 'SCD2031060002'").toString(),
                 QStringLiteral("首付"));
        // The invoice mark was left untouched in the window, so the stored flag must still be the
        // one set at the beginning.
        QCOMPARE(conn_->scalar("SELECT ifkp FROM YW_printGD WHERE scdh = 'SCD2031060002'").toString(),
                 QStringLiteral("是"));
        settle(list);   // the list read itself again after the entry closed
        shot(list, "frmGDSelect");

        // Discount settlement of the second work order's rest of 300, then its undo.
        QVERIFY(list.selectOrder(QStringLiteral("SCD2031060002")));
        {
            // The confirmation and the closing message appear while the handler's click is still
            // being carried out, so they follow the form in the script.
            TestDialogScript script;
            script
                .form<frmGDJZ>([&](frmGDJZ& w) {
                    // The window starts from 500 receivable and 200 received. The rest of 300
                    // shows as open and is also proposed as the discount.
                    QCOMPARE(w.Label5->text(), QStringLiteral("500"));
                    QCOMPARE(w.Text1[0]->text(), QStringLiteral("200"));
                    QCOMPARE(w.Text1[1]->text(), QStringLiteral("300.00"));
                    QCOMPARE(w.LrText1->text(), QStringLiteral("300.00"));
                    // The reason for the discount; it is read back below from jzyy.
                    w.LrText2->setPlainText(QStringLiteral("老客户"));
                    // 优惠确定 and 退出 share the foot's width, Enter pressing neither.
                    QCOMPARE(test::keyRow(w, w.Command1),
                             (QStringList {"优惠确定 Command1 plain", "退出 Command2 plain", "foot"}));
                    shot(w, "frmGDJZ");
                    // Settles first and closes afterwards: reject() alone would leave the work
                    // order as it was.
                    w.Command1->click();
                    w.reject();
                })
                .message(QStringLiteral("请确认是否对该工单结帐"))
                .message(QStringLiteral("结帐完毕!"));
            list.runKey(QStringLiteral("gdjz"));
        }
        // The record set is held in a variable because the row below is a reference to its first
        // record.
        const RecordSet hs = conn_->query("SELECT jzje, jzyy, jzr, ifJZ FROM YW_printGD WHERE scdh = 'SCD2031060002'");
        const Row& h = hs.first();
        // The whole rest was given as discount: 500 less the 200 received.
        QCOMPARE(h.toDouble("jzje"), 300.0);
        QCOMPARE(h.string("jzyy"), QStringLiteral("老客户"));
        QCOMPARE(h.string("jzr"), QStringLiteral("李会计"));
        settle(list);
        QVERIFY(list.selectOrder(QStringLiteral("SCD2031060002")));
        {
            // The same key on a settled order ends in a message; no window is opened, as the
            // script has no form for it.
            TestDialogScript script;
            script.message(QStringLiteral("该单已优惠结帐,不需要再优惠结帐!"));
            list.runKey(QStringLiteral("gdjz"));
        }
        // The receipt query refuses to delete a receipt of a settled work order.
        {
            TestDialogScript script;
            script
                .form<frmGDJSCX>([&](frmGDJSCX& w) {
                    // The receipts of the selected order alone are listed: one row, although the
                    // receipt was entered over two orders.
                    QCOMPARE(w.CzxsGrid.rows() - w.CzxsGrid.fixedRows(), 1);
                    queryKeysTwoByTwo(w);
                    // The delete key works on the selected row, so the first data row is selected
                    // before the click.
                    w.CzxsGrid.select(w.CzxsGrid.fixedRows(), 0);
                    shot(w, "frmGDJSCX");
                    // The refusal must leave the receipt in place; the undo and the second attempt
                    // further down depend on it.
                    w.Command2->click();
                    w.reject();
                })
                .message(QStringLiteral("该单已优惠结帐,不允许删行,请反结账再删除收款记录!"));
            list.runKey(QStringLiteral("skcx"));
        }
        settle(list);
        // The order is selected again after the reload, before the key that acts on the current
        // row.
        QVERIFY(list.selectOrder(QStringLiteral("SCD2031060002")));
        {
            TestDialogScript script;
            // Undone once, the work order has no discount settlement left to undo.
            script.message(QStringLiteral("请确认是否对该 优惠结帐工单 恢复"))
                .message(QStringLiteral("优惠恢复完毕!"))
                .message(QStringLiteral("该单没有优惠结帐,不需要优惠恢复!"));
            // The first call asks, then reports that the settlement is undone. The second finds no
            // settlement and says so without asking.
            list.runKey(QStringLiteral("fjz"));
            list.runKey(QStringLiteral("fjz"));
        }
        settle(list);
        QVERIFY(list.selectOrder(QStringLiteral("SCD2031060002")));
        {
            TestDialogScript script;
            script
                .form<frmGDJSCX>([&](frmGDJSCX& w) {
                    // The same steps as before the undo; now the question is asked and the row
                    // goes.
                    w.CzxsGrid.select(w.CzxsGrid.fixedRows(), 0);
                    w.Command2->click();
                    // Checked inside the window: the grid has to drop the row at once, without
                    // being opened again.
                    QCOMPARE(w.CzxsGrid.rows() - w.CzxsGrid.fixedRows(), 0);
                    w.reject();
                })
                .message(QStringLiteral("确定删除此行?"));
            list.runKey(QStringLiteral("skcx"));
        }
        // With the 200 deleted nothing is left as received, and the work order's open amount is
        // back at the full 500.
        QCOMPARE(ReceivedTotal(*conn_, QStringLiteral("SCD2031060002")), 0.0);
        QCOMPARE(conn_->scalar("SELECT bfjq FROM YW_printGD WHERE scdh = 'SCD2031060002'").toString(),
                 QStringLiteral("500.00"));

        // A double click shows the work order read-only: no key but "退出", the two price
        // methods' texts under the fees.
        settle(list);
        QVERIFY(list.selectOrder(QStringLiteral("SCD2031060001")));
        {
            TestDialogScript script;
            script.form<WorkOrderViewer>([&](WorkOrderViewer& w) {
                // Makes sure that the order was read before its fields are compared.
                QVERIFY(w.loaded());
                QCOMPARE(w.LrText(0)->Text(), QStringLiteral("SCD2031060001"));
                QStringList keys;
                // Radio buttons and check boxes are buttons to Qt as well, so they are taken out;
                // hidden keys do not count, since the clerk cannot reach them.
                for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
                    if (b->isVisible() && !qobject_cast<const QRadioButton*>(b) && !qobject_cast<const QCheckBox*>(b))
                        keys << b->text();
                QCOMPARE(keys, QStringList {QStringLiteral("退出")});
                QStringList texts;
                for (const QLabel* l : w.findChildren<QLabel*>())
                    texts << l->text();
                for (const QString& t :
                     {QStringLiteral(
                          "价格方式1：总价=（设计费+版费+印刷费+纸费+后加工费+装订费+其他费用）*（1+发票比率%）"),
                      QStringLiteral("价格方式2：总价=（单价*产品数量）*（1+发票比率%）+（设计费+版费+印刷费+纸费+"
                                     "后加工费+装订费+其他费用）")})
                    QVERIFY2(texts.contains(t), qPrintable(t));
                // The explanation of the unit price stands twice, once for each price method, so
                // it is counted and not merely looked for.
                QCOMPARE(texts.count(QStringLiteral("（单价=总价/产品数量）")), 2);
                shot(w, "frmGongDan");
                w.close();
            });
            list.OpenCurrentOrder();
            // Proves that the viewer did open; without it, the checks inside the handler might not
            // have run at all.
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
    }

    // The view a double click opens cannot read its work order (the library's connection is
    // lost meanwhile): the clerk reads why, the failure's own message, not that the function is
    // unfinished.
    void viewFailureSaysWhy()
    {
        // The list is loaded and the order selected while the connection is still good, so the
        // failure falls on the view alone.
        frmGDSelect list(*frame_);
        list.applyQuery({});
        settle(list);
        QVERIFY(list.selectOrder(QStringLiteral("SCD2031060001")));
        // A second connection is opened and closed, so the shared one stays usable for the tests
        // after this.
        auto lost = std::make_shared<Connection>(open());
        lost->close();
        frame_->setConnection(lost);
        QString why;
        // The same failure is provoked here to learn its text. The expected message thus comes
        // from the database layer and not from a wording written into the test.
        try {
            frame_->connection();
        } catch (const DbError& e) {
            why = e.text();
        }
        // If connection() did not throw, the text would be empty and the comparison below would
        // prove nothing.
        QVERIFY(!why.isEmpty());
        {
            TestDialogScript script;
            script.message(why);
            list.OpenCurrentOrder();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QVERIFY(!script.messages().join(QString()).contains(frame_->profile().notFinishedText));
        }
        // The frame is shared by the tests that follow, so it gets the working connection back.
        frame_->setConnection(conn_);
    }

    // The receipt entry's cells are typed through the cell editors by their layout: the amount
    // received keeps only what makes a signed amount, the remark takes any text, the other
    // columns open no editor; the sum row follows a typed amount.
    void receiptEntryCells_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        // Besides the expected text, an empty value here decides that the column must refuse an
        // editor.
        QTest::addColumn<QString>("cell");   // empty: the column opens no editor
        QTest::newRow("amount, letters dropped") << "008"
                                                 << "1x2.5"
                                                 << "12.5";
        // The second point is dropped and the digits behind it stay, so "3.2.5" becomes 3.25.
        QTest::newRow("amount, one point") << "008"
                                           << "3.2.5"
                                           << "3.25";
        QTest::newRow("amount, sign first") << "008"
                                            << "-4"
                                            << "-4";
        QTest::newRow("remark") << "009"
                                << "首付款"
                                << "首付款";
        QTest::newRow("receivable") << "006"
                                    << "5"
                                    << "";
    }
    void receiptEntryCells()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, cell);
        // The entry is built straight from a line, without a stored work order: the test types
        // into cells and does not save.
        frmGDJS w(*frame_,
                  {ReceiptEntryLine {QStringLiteral("SCD2031069999"), QStringLiteral("2031-06-01"),
                                     QStringLiteral("华光出版社"), QStringLiteral("画册"), QStringLiteral("产品手册"),
                                     100, 0, false}});
        w.show();
        CellEditorGrid& g = w.WglrGrid;
        const int row = g.fixedRows(), col = g.findColumn(key);
        // Asked of the grid itself before typing, so a row for a closed column ends here without a
        // key press.
        QCOMPARE(g.isEditableCell(row, col), !cell.isEmpty());
        if (cell.isEmpty())
            return;
        test::typeIntoCell(g, row, col, typed);
        QCOMPARE(w.cell(0, key.toLatin1().constData()), cell);
        // With one line in the entry, the sum row lies directly below it and must equal the typed
        // amount. Both are compared as numbers because their texts may differ in decimals.
        if (key == QLatin1String("008"))
            QCOMPARE(Val(g.textMatrix(row + 1, col)), Val(cell));   // the sum row
    }

    // Two clerks' receipt entries show one invoiced work order. The first takes the mark off
    // and saves; the second saves with the mark it showed, and the flag stays as the first one
    // saved it. Both receipts are stored.
    void invoiceMarkOfTwoEntries()
    {
        // The flag starts as "是", so both windows open with the mark set.
        addWorkOrder("SCD2031060009", 100, true, "是");
        // Builds a window from the same line each time, as two clerks would have read the order
        // before either saved.
        const auto entry = [&] {
            return std::make_unique<frmGDJS>(
                *frame_,
                QVector<ReceiptEntryLine> {{QStringLiteral("SCD2031060009"), QStringLiteral("2031-06-01"),
                                            QStringLiteral("华光出版社"), QStringLiteral("画册"),
                                            QStringLiteral("产品手册"), 100, 0, true}});
        };
        // Both windows exist before the first save; opened later, the second would not hold the
        // old mark.
        auto first = entry(), second = entry();
        // Enters an amount and saves; the saved message is required, so a refused receipt fails
        // here and not in the sum at the end.
        const auto receive = [](frmGDJS& w, const char* amount) {
            w.setCell(0, "008", QString::fromLatin1(amount));
            TestDialogScript script;
            script.message(QStringLiteral("保存完毕!"));
            w.runKey(QStringLiteral("jz"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        };
        {
            TestDialogScript script;
            // Taking off a mark that the order was opened with asks first; the answer must be OK
            // for the mark to go.
            script.message(QStringLiteral("该工单已经标记为开过发票,如果取消'√'保存后将标记为未开过发票,确定吗?"),
                           kAnswerOk);
            first->toggleInvoice(first->WglrGrid.fixedRows());
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(first->cell(0, "011"), QString());
        receive(*first, "10");
        // The second window still shows what it read when it was opened. Its save must not write
        // this mark back, as it was not changed there.
        QCOMPARE(second->cell(0, "011"), QStringLiteral("√"));
        receive(*second, "20");
        // "否" was stored by the first window and outlives the second save; 10 and 20 received make
        // the 30 checked below.
        QCOMPARE(conn_->scalar("SELECT ifkp FROM YW_printGD WHERE scdh = 'SCD2031060009'").toString(),
                 QStringLiteral("否"));
        QCOMPARE(conn_->scalar("SELECT SUM(Dmoney) FROM YW_receiveMeony WHERE gdh = 'SCD2031060009'").toDouble(), 30.0);
    }

    // A settlement window open while another clerk settles the work order: its own settlement
    // is told the work order is settled, and the other clerk's stays.
    void settlementAfterAnotherClerks()
    {
        addWorkOrder("SCD2031060010", 100, true, "");
        // The window is opened while the order is unsettled, so it has no reason yet to refuse.
        frmGDJZ w(*frame_, QStringLiteral("SCD2031060010"), QStringLiteral("100"));
        w.LrText2->setPlainText(QStringLiteral("折让"));
        // The other clerk settles through the same stored procedure of the library, past the
        // window, which therefore does not learn of it.
        QVERIFY(SettleDiscount(*conn_, QStringLiteral("SCD2031060010"), 100, QStringLiteral("老客户"),
                               QStringLiteral("王五"), 2)
                    .ok());
        {
            TestDialogScript script;
            // The question still comes, because the window believes the order open; the refusal
            // comes after it, from the state stored by then.
            script.message(QStringLiteral("请确认是否对该工单结帐"))
                .message(QStringLiteral("该单已优惠结帐,不需要再优惠结帐!"));
            w.Command1->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        const RecordSet hs = conn_->query("SELECT jzyy, jzr FROM YW_printGD WHERE scdh = 'SCD2031060010'");
        // Reason and settler are those of the other clerk: the refused attempt with "折让" wrote
        // nothing over them.
        QCOMPARE(hs.first().string("jzyy"), QStringLiteral("老客户"));
        QCOMPARE(hs.first().string("jzr"), QStringLiteral("王五"));
    }

    // The settlement list shows purchase receipts only, whatever the query leaves open: no
    // product receipt or issue, which have no supplier.
    void settlementListsPurchaseReceiptsOnly()
    {
        // Three audited documents of the same day that differ in their document code, so the code
        // alone decides which one is listed.
        conn_->exec(
            "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, KFChecker) VALUES "
            "(9101, '1201', 'RK2031080001', ?, '仓库.审核人'), (9102, '1203', 'CP2031080001', ?, '仓库.审核人'), "
            "(9103, '1206', 'CK2031080001', ?, '仓库.审核人')",
            {QDate(2031, 8, 2), QDate(2031, 8, 2), QDate(2031, 8, 2)});
        KF_FrmStockInList list(*frame_);
        // No condition is given, so the restriction has to come from the list itself.
        list.applyQuery({});
        settle(list);
        const LayoutGrid& g = list.CxbbGrid;
        // The purchase receipt has to be found first; otherwise an empty list would satisfy the
        // two checks for -1.
        QVERIFY(rowOf(g, "001", "RK2031080001") > 0);
        QCOMPARE(rowOf(g, "001", "CP2031080001"), -1);
        QCOMPARE(rowOf(g, "001", "CK2031080001"), -1);
        conn_->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID IN (9101, 9102, 9103)");
    }

    // The settle and unsettle keys: the right comes first, even without a data row; a cancelled
    // question has the list read again; a receipt deleted since the list was read is passed over
    // in silence, the list kept.
    void settlementKeyEdges_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("settler");   // of the stored receipt; none: no receipt listed
        // When true, the receipt is deleted after the list has read and selected it, as another
        // clerk might do.
        QTest::addColumn<bool>("gone");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("answer");
        // Whether the key asks for a new load, seen from the list's timer right after the key.
        QTest::addColumn<bool>("reloaded");
        // The settler is a null string, which the test takes as "no receipt": the missing right
        // must be reported although no row could be settled.
        QTest::newRow("right before the row")
            << QStringLiteral("jz") << QString() << false << QStringLiteral("没有权限") << int(kAnswerOk) << false;
        // An empty but not null settler stores an unsettled receipt. The question is cancelled,
        // and the list reads itself again all the same.
        QTest::newRow("settle cancelled") << QStringLiteral("jz") << QStringLiteral("") << false
                                          << QStringLiteral("请确认是否对该采购单结帐") << int(kAnswerCancel) << true;
        // No text is expected, so the key has to end without a message and without a reload.
        QTest::newRow("unsettle gone") << QStringLiteral("fjz") << QStringLiteral("李会计") << true << QString()
                                       << int(kAnswerOk) << false;
    }
    void settlementKeyEdges()
    {
        QFETCH(QString, key);
        QFETCH(QString, settler);
        QFETCH(bool, gone);
        QFETCH(QString, said);
        QFETCH(int, answer);
        QFETCH(bool, reloaded);
        KF_FrmStockInList list(*frame_);
        // The role is changed on the login shared by all tests, so the old one is noted before the
        // guard that restores it.
        const QString role = frame_->login().RoleCode;
        const auto restored = qScopeGuard([&] {
            frame_->login().RoleCode = role;
            conn_->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = 9201");
        });
        // isNull() and isEmpty() are told apart here: null means no receipt at all, empty a
        // receipt without a settler.
        if (settler.isNull()) {
            frame_->login().RoleCode = QStringLiteral("99");   // a role without the settlement's right
        } else {
            conn_->exec(
                "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, RedBlueFlag, KFChecker, "
                "allMoney, jieqing, bfjq, ifJZ, jzr) VALUES (9201, '1201', 'RK2031070201', ?, 0, '仓库.审核人', "
                "100, 0, 100, ?, ?)",
                {QDate(2031, 7, 2), settler.isEmpty() ? 0 : 1, settler});
            list.applyQuery({});
            settle(list);
            // The receipt is selected before it may be deleted, so the list keeps a row for
            // something that no longer exists.
            QVERIFY(list.selectId(9201));
            if (gone)
                conn_->exec("DELETE FROM Gy_InOutMain WHERE InOutMainID = 9201");
        }
        {
            TestDialogScript script;
            // Without an expected text nothing is scripted for the silent case.
            if (!said.isEmpty())
                script.message(said, answer);
            list.runKey(key);
        }
        // Read directly after the key and before a settle() call, which would wait until the timer
        // had stopped.
        QCOMPARE(list.Timer1->isActive(), reloaded);
        if (!settler.isNull() && !gone)   // the receipt as it was
            QCOMPARE(conn_->scalar("SELECT jzr FROM Gy_InOutMain WHERE InOutMainID = 9201").toString().trimmed(),
                     settler);
    }

    // Follows one receipt of 1000 through a payment of 600, settlement of the remaining 400 and
    // its undo. Each step reads what the one before has stored, so the order of the blocks is part
    // of the test.
    void settlementRoad()
    {
        conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, RedBlueFlag, KFChecker, "
                    "Maker, allMoney, jieqing, bfjq, ifJZ) VALUES (9001, '1201', 'RK2031070001', ?, 0, '仓库.审核人', "
                    "'仓库.制单人', 1000, 0, 1000, 0)",
                    {QDate(2031, 7, 2)});
        // RedBlueFlag 1 makes this the red counterpart: stored with a positive 80, it is listed as
        // -80.
        conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, RedBlueFlag, KFChecker, "
                    "allMoney, jieqing, bfjq, ifJZ) VALUES (9002, '1201', 'RK2031070002', ?, 1, '仓库.审核人', 80, 0, "
                    "80, 0)",
                    {QDate(2031, 7, 2)});
        KF_FrmStockInList list(*frame_);
        // The placeholder and its value travel separately, as in the query dialogs.
        list.applyQuery({QStringLiteral("BillCode = ?"), {QStringLiteral("1201")}});
        settle(list);
        LayoutGrid& g = list.CxbbGrid;
        QCOMPARE(list.windowTitle(), QStringLiteral("供应商结算"));
        QCOMPARE(list.Lab_Title->text(), QStringLiteral("结算用采购入库单列表"));
        QVERIFY(list.Text1);
        QCOMPARE(list.Text1->text(),
                 QStringLiteral("注意: 结账 是指单据全部付款不用付 或 已\n           经付了一部分,剩余的不用付。"));
        // Not const, because each reload may move the receipt and the row is looked up again; the
        // red one is used before the first reload alone.
        int blue = rowOf(g, "001", "RK2031070001");
        const int red = rowOf(g, "001", "RK2031070002");
        QVERIFY(blue > 0 && red > 0);
        QCOMPARE(Val(text(g, red, g.findColumn("007"))), -80.0);
        QCOMPARE(Val(text(g, blue, g.findColumn("009"))), 1000.0);
        // Stored as "仓库.制单人", shown without the part up to the point.
        QCOMPARE(text(g, blue, g.findColumn("011")), QStringLiteral("制单人"));
        QVERIFY(list.selectId(9001));
        const QString month = QDate::currentDate().toString("yyyyMM");
        {
            TestDialogScript script;
            // The form comes first and the two messages after it, though both appear while the
            // form's handler is running.
            script
                .form<frmGYSJS>([&](frmGYSJS& w) {
                    QCOMPARE(w.Label1->text(), QStringLiteral("采购单号: RK2031070001"));
                    QCOMPARE(w.Label5->text(), QStringLiteral("1000"));
                    // Payments have a number series of their own, with the prefix GYFK and the
                    // current month; this is its first number.
                    QCOMPARE(w.Text1[2]->text(), QStringLiteral("GYFK") + month + QStringLiteral("0001"));
                    // The payment side's captions, and the remark as the list's sixth heading.
                    QStringList labels;
                    // The captions are searched among all labels of the window, so their places in
                    // the layout do not matter.
                    for (const QLabel* l : w.findChildren<QLabel*>())
                        labels << l->text();
                    for (const char* t :
                         {"付款单：", "付款日期：", "付款人：", "应付金额：", "已付金额：", "本次实付金额：", "说明："})
                        QVERIFY2(labels.contains(QString::fromUtf8(t)), t);
                    QStringList headings;
                    // The headings are compared as a whole list, which fixes their order as well;
                    // item(0, 5) below relies on the remark being the sixth.
                    for (int c = 0; c < w.vsListView->columnCount(); ++c)
                        headings << w.vsListView->horizontalHeaderItem(c)->text();
                    QCOMPARE(headings,
                             (QStringList {QStringLiteral("付款单号"), QStringLiteral("采购入库单号"),
                                           QStringLiteral("本次付款"), QStringLiteral("付款日期"),
                                           QStringLiteral("付款人"), QStringLiteral("说明")}));
                    // One cent more than the 1000 payable, which is refused; the amount is then
                    // replaced and the same key pressed again.
                    w.Text1[1]->setText(QStringLiteral("1000.01"));
                    w.Command1->click();
                    w.Text1[1]->setText(QStringLiteral("600"));
                    w.Text1[3]->setText(QStringLiteral("出纳"));
                    w.Text2->setPlainText(QStringLiteral("首付"));
                    w.Command1->click();
                    // The saved payment is counted into the paid amount and appears in the list
                    // while the window stays open.
                    QCOMPARE(w.Text1[0]->text(), QStringLiteral("600"));
                    QCOMPARE(w.vsListView->rowCount(), 1);
                    QCOMPARE(w.vsListView->item(0, 5)->text(), QStringLiteral("首付"));
                    // The payment's whole number shows in its column.
                    const QString number = w.vsListView->item(0, 0)->text();
                    // Measures the number in the table's own font and leaves 8 pixels for the
                    // cell's margins; a narrower column would cut it off.
                    QVERIFY2(w.vsListView->fontMetrics().horizontalAdvance(number) + 8 <= w.vsListView->columnWidth(0),
                             qPrintable(number));
                    shot(w, "frmGYSJS");
                    w.reject();
                })
                .message(QStringLiteral("已付金额 与 本次实付金额 之和不能大于应付金额!"))
                .message(QStringLiteral("保存完毕!"));
            list.runKey(QStringLiteral("xz"));
        }
        // A paid receipt cannot be unaudited: the receipt window's unaudit is refused.
        StockContext ctx;
        // The same options and operator that the frame works with, so the refusal does not come
        // from a differing setting.
        ctx.options = frame_->stockOptions();
        ctx.operatorName = frame_->login().OperatorName;
        // Called directly on the stock document's rules, without the receipt window. The 600 paid
        // are what makes it refuse.
        const StockOutcome unaudit = unauditStockDocument(*conn_, purchaseReceiptPolicy(), 9001, ctx);
        QVERIFY(!unaudit.ok());
        QCOMPARE(unaudit.message, QStringLiteral("该单据已经供应商结算,不允许弃审!"));
        // The audit mark is still in the database, so the refusal came before anything was
        // written.
        QCOMPARE(conn_->scalar("SELECT KFChecker FROM Gy_InOutMain WHERE InOutMainID = 9001").toString(),
                 QStringLiteral("仓库.审核人"));
        settle(list);
        // Looked up anew after the reload; 600 is now paid and 400 of the 1000 open.
        blue = rowOf(g, "001", "RK2031070001");
        QCOMPARE(Val(text(g, blue, g.findColumn("008"))), 600.0);
        QCOMPARE(Val(text(g, blue, g.findColumn("009"))), 400.0);
        QVERIFY(list.selectId(9001));
        {
            TestDialogScript script;
            // First the question, then the report of success, both from the one key.
            script.message(QStringLiteral("请确认是否对该采购单结帐")).message(QStringLiteral("结帐完毕!"));
            list.runKey(QStringLiteral("jz"));
        }
        settle(list);
        blue = rowOf(g, "001", "RK2031070001");
        // Settling empties the open amount and moves the 400 into column 016; the settler's name
        // is the clerk's login name.
        QCOMPARE(text(g, blue, g.findColumn("009")), QString());
        QCOMPARE(Val(text(g, blue, g.findColumn("016"))), 400.0);
        QCOMPARE(text(g, blue, g.findColumn("013")), QStringLiteral("李会计"));
        shot(list, "KF_FrmStockInList");
        // The selection made here serves the next three blocks, in which two refusals change
        // nothing and the undo ends the row of steps.
        QVERIFY(list.selectId(9001));
        {
            TestDialogScript script;
            // A settled receipt takes no further payment: the message comes instead of the payment
            // window.
            script.message(QStringLiteral("该采购入库单已经结帐,不允许付款!"));
            list.runKey(QStringLiteral("xz"));
        }
        {
            TestDialogScript script;
            script.message(QStringLiteral("该单已结帐,不需要再结帐!"));
            list.runKey(QStringLiteral("jz"));
        }
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否对该结帐采购单恢复")).message(QStringLiteral("反结帐完毕!"));
            list.runKey(QStringLiteral("fjz"));
        }
        // Read from the database and not from the list, which has only been asked to load again.
        QCOMPARE(conn_->scalar("SELECT ifJZ FROM Gy_InOutMain WHERE InOutMainID = 9001").toDouble(), 0.0);
        // The receipt window from the list: it shows the receipt and offers no entry.
        settle(list);
        QVERIFY(list.selectId(9001));
        {
            TestDialogScript script;
            // The window opened from this list is the finance library's own type of receipt
            // window, which the script recognises by its class.
            script.form<FinanceStockIn>([&](FinanceStockIn& w) {
                shot(w, "KF_FrmStockIn");
                w.reject();
            });
            list.runKey(QStringLiteral("Bill"));
        }
    }

    // Two payments of a purchase receipt, then the first deleted in the payment window: the
    // window and the receipt count what is left, paid and unpaid given back; paid again, the
    // window takes the new payment beside the other.
    void paymentDeletedGivesBack()
    {
        // A receipt of 500 with nothing paid. The figures below must add up to 500 at each stage.
        conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, RedBlueFlag, KFChecker, "
                    "Maker, allMoney, jieqing, bfjq, ifJZ) VALUES (9011, '1201', 'RK2031070011', ?, 0, '仓库.审核人', "
                    "'仓库.制单人', 500, 0, 500, 0)",
                    {QDate(2031, 7, 2)});
        // Reads the paid and the open amount from the database at every call, so the window's own
        // display is not taken as proof.
        const auto paid = [&] {
            const RecordSet rs = conn_->query("SELECT jieqing, bfjq FROM Gy_InOutMain WHERE InOutMainID = 9011");
            return QPair<double, double>(rs.first().toDouble("jieqing"), rs.first().toDouble("bfjq"));
        };
        frmGYSJS w(*frame_, QStringLiteral("RK2031070011"), QStringLiteral("500"));
        // Pays an amount through the window and insists on the saved message. The window stays
        // open between payments, as the same one is used throughout.
        const auto pay = [&](const char* amount) {
            w.Text1[1]->setText(QString::fromLatin1(amount));
            TestDialogScript script;
            script.message(QStringLiteral("保存完毕!"));
            w.Command1->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        };
        pay("200");
        pay("100");
        QCOMPARE(w.vsListView->rowCount(), 2);
        // 200 and 100 make 300 paid, which leaves 200 of the 500.
        QCOMPARE(paid(), (QPair<double, double>(300, 200)));
        // The number is noted before the deletion, as the question quotes it and the row is gone
        // afterwards.
        const QString first = w.vsListView->item(0, 0)->text();
        // The delete key acts on the current row, so the payment of 200 is made current.
        w.vsListView->setCurrentCell(0, 0);
        {
            TestDialogScript script;
            script.message(QStringLiteral("请确认是否删除单号 : ") + first + QStringLiteral(" 记录?"), kAnswerOk);
            w.Command2->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(w.vsListView->rowCount(), 1);
        // The row left must be the other payment: a count of one alone would not show which of
        // them was deleted.
        QVERIFY(w.vsListView->item(0, 0)->text() != first);
        QCOMPARE(Val(w.Text1[0]->text()), 100.0);
        // The 200 go back from paid to open: 300 becomes 100 and 200 becomes 400.
        QCOMPARE(paid(), (QPair<double, double>(100, 400)));
        QCOMPARE(conn_->scalar("SELECT COUNT(*) FROM YW_supReceiveMeony WHERE gdh = 'RK2031070011'").toInt(), 1);
        // Exactly the open amount: 100 and 400 reach the 500 without exceeding it, so the payment
        // is accepted and nothing stays open.
        pay("400");
        QCOMPARE(w.vsListView->rowCount(), 2);
        QCOMPARE(paid(), (QPair<double, double>(500, 0)));
    }

    // The paid total in the library's number text: payments that sum to -0.5 show "-.5", to
    // 0.5 "0.5".
    void paidTotalInTheLibrarysNumberText_data()
    {
        // The second of two payments; the first is fixed at 1.
        QTest::addColumn<double>("second");
        QTest::addColumn<QString>("shown");
        // 1 and -1.5 give -0.5, written without the zero before the point. The next row gives 1
        // and -0.5, and the positive half keeps its zero.
        QTest::newRow("-0.5") << -1.5 << "-.5";
        QTest::newRow("0.5") << -0.5 << "0.5";
    }
    void paidTotalInTheLibrarysNumberText()
    {
        QFETCH(double, second);
        QFETCH(QString, shown);
        // The payments are written straight into the table, since the negative amounts are wanted
        // as stored values and not as entries in the window.
        for (const auto& [id, amount] : {std::pair {"X1", 1.0}, std::pair {"X2", second}})
            conn_->exec("INSERT INTO YW_supReceiveMeony (receiveID, gdh, Dmoney, Fdate) VALUES (?, 'RK2031070031', ?, "
                        "'2031-07-02')",
                        {QString::fromLatin1(id), amount});
        {
            // The window reads the payments when it is built; the block ends it before the rows
            // are deleted.
            frmGYSJS w(*frame_, QStringLiteral("RK2031070031"), QStringLiteral("5"));
            QCOMPARE(w.vsListView->rowCount(), 2);
            QCOMPARE(w.Text1[0]->text(), shown);
        }
        // Both data rows use the same ids and the same receipt number, so what one leaves behind
        // would be summed into the next.
        conn_->exec("DELETE FROM YW_supReceiveMeony WHERE gdh = 'RK2031070031'");
    }

    // These two come last: the receipts and payments they store draw numbers of this month,
    // which the tests above expect from the first one on.
    //
    // 本次收款 of the receipt entry reads a full-width number as the number it is, typed or
    // pasted: the cell shows it in ASCII digits and the receipt stored is that amount, not the
    // 5000 proposed.
    void receiptCellDigitForms_data() { test::numberEntryRows(); }
    // Each data row gets a fresh work order, because a receipt stored by the row before would
    // lower the amount still open.
    void receiptCellDigitForms()
    {
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        // Padded to two digits: the first count gives SCD2031068001, apart from the numbers used
        // further up.
        const QString no = QStringLiteral("SCD20310680%1").arg(++digitOrders_, 2, 10, QLatin1Char('0'));
        addWorkOrder(no.toLatin1().constData(), 5000, true, "");
        frmGDJS w(*frame_,
                  {ReceiptEntryLine {no, QStringLiteral("2031-06-01"), QStringLiteral("华光出版社"),
                                     QStringLiteral("画册"), QStringLiteral("产品手册"), 5000, 0, false}});
        w.show();
        CellEditorGrid& g = w.WglrGrid;
        // The full 5000 stands in the cell before anything is entered, so an entry that was
        // ignored would show as 5000 and not pass unnoticed.
        QCOMPARE(w.cell(0, "008"), QStringLiteral("5000"));
        test::enterIntoCell(g, g.fixedRows(), g.findColumn("008"), way, typed);
        // Compared as a number here and once more from the database after saving, which separates
        // a wrong reading of the cell from a wrong store.
        QCOMPARE(Val(w.cell(0, "008")), stored);
        TestDialogScript script;
        script.message(QStringLiteral("保存完毕!"));
        w.runKey(QStringLiteral("jz"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
        // The work order number is unique to this row, so the query finds its single receipt.
        QCOMPARE(conn_->scalar("SELECT Dmoney FROM YW_receiveMeony WHERE gdh = ?", {no}).toDouble(), stored);
    }

    // The supplier payment's amount box reads the same inputs the same way, typed or pasted,
    // and the payment stored is that amount.
    void paymentAmountDigitForms_data() { test::numberEntryRows(); }
    void paymentAmountDigitForms()
    {
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        // The counter goes on from the test before, and the last two digits of the id also form
        // the receipt number: id 9108 would give RK2031079008.
        const int id = 9100 + ++digitOrders_;
        const QString no = QStringLiteral("RK20310790%1").arg(id % 100, 2, 10, QLatin1Char('0'));
        conn_->exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, BillDate, RedBlueFlag, KFChecker, "
                    "Maker, allMoney, jieqing, bfjq, ifJZ) VALUES (?, '1201', ?, ?, 0, '仓库.审核人', "
                    "'仓库.制单人', 5000, 0, 5000, 0)",
                    {id, no, QDate(2031, 7, 2)});
        // The receipt is stored before the window is built, so the saved payment has a document to
        // be booked on.
        frmGYSJS w(*frame_, no, QStringLiteral("5000"));
        w.show();
        // The box gets the focus first, as a clerk would have it when typing or pasting.
        w.Text1[1]->setFocus();
        test::enterText(w.Text1[1], way, typed);
        // The box itself must already hold the amount, before the click turns it into a payment.
        QCOMPARE(Val(w.Text1[1]->text()), stored);
        TestDialogScript script;
        script.message(QStringLiteral("保存完毕!"));
        w.Command1->click();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(conn_->scalar("SELECT Dmoney FROM YW_supReceiveMeony WHERE gdh = ?", {no}).toDouble(), stored);
    }
};

// Written out instead of using QTEST_MAIN. The result of qExec becomes the exit code, so a failed
// test makes the program end with a value other than 0.
int main(int argc, char** argv)
{
    // A QApplication, as widgets are shown. It is declared before the test object and therefore
    // outlives it, since locals are destroyed in reverse order.
    QApplication app(argc, argv);
    TstReceivablesWindows tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_receivables_windows.moc"
