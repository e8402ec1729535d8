// The automatic settlement dialog on a fresh account set: its boxes from their text group (the
// login date to start with, checks at OK that resolve typed names to codes, lookups), a run
// limited to the operator's warehouses, a run with its progress ending at the bar's maximum and
// the dialog back on its conditions, and a cancel in the middle of a run that leaves nothing
// settled.
#include "common/forms/controls/ftextbox.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/lookup/lookup_service.h"
#include "libs/warehouse/settlement/settlement_windows.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/settlement_rows.h"
#include "tests/support/entry_form.h"
#include "tests/support/key_rows.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace qorv;
using namespace qorv::stockvale;

class TstSettlementWindows : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    int settlements() { return conn->scalar("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(); }
    // The receipts and invoices of the fixture are of early March: the run is opened on them.
    static void fromMarch(Balance_KF_Autobalance& w)
    {
        w.box(Balance_KF_Autobalance::DateFrom)->setText(QStringLiteral("2026-03-01"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBSETTLEWIN")));
        // W1 is the operator's, W2 another storekeeper's.
        conn->exec("INSERT INTO Gy_Warehouse (WhCode, WhName, pricemode) VALUES ('W1', '原料库', '全月平均法'), "
                   "('W2', '辅料库', '全月平均法')");
        conn->exec("INSERT INTO Gy_Whlimit (czybm, whcode) VALUES ('001', 'W1')");
        conn->exec(
            "INSERT INTO Gy_Supplier (suppliercode, suppliername) VALUES ('S1', '纸业公司'), ('S2', '油墨公司')");
        for (const char* m : {"M1", "M2"})
            conn->exec("INSERT INTO Gy_Material (MNumber, MName, purinvcon1, purinvcon2) VALUES (?, ?, 1, 1)",
                       {QString::fromLatin1(m), QString::fromLatin1(m)});
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-03-20"));
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        startStockFrame();
        test::clearSettlements(*conn);
        test::addReceipts(*conn, {{1, "M1", 5}, {1, "M2", 6}, {2, "M1", 7}});
        test::addInvoices(*conn, {{1, "M1", 5}, {1, "M2", 6}, {2, "M1", 7}});
    }

    // A date that is none and a reversed range are refused with their messages; nothing runs.
    void conditionChecks()
    {
        Balance_KF_Autobalance w(*frame);
        w.show();
        w.box(Balance_KF_Autobalance::DateFrom)->setText(QStringLiteral("2026-13-01"));
        TestDialogScript script;
        script.message(QStringLiteral("日期格式不正确!(格式:"));
        w.QdCommand->click();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        w.box(Balance_KF_Autobalance::DateFrom)->setText(QStringLiteral("2026-03-31"));
        w.box(Balance_KF_Autobalance::DateTo)->setText(QStringLiteral("2026-03-01"));
        TestDialogScript reversed;
        reversed.message(dateOrderText);
        w.QdCommand->click();
        QVERIFY2(reversed.finished(), qPrintable(reversed.report()));
        QCOMPARE(settlements(), 0);
    }

    // Titled "自动结算": the dates in the first row, one row for each other condition in its order,
    // and every box with its lookup button (the calendar's for the dates) at its right.
    void conditionRows()
    {
        Balance_KF_Autobalance w(*frame);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("自动结算"));
        QMap<int, QString> rows;
        for (const QLabel* l : w.findChildren<QLabel*>())
            if (l->text().endsWith(QLatin1Char(':')) && l->isVisible())
                rows.insert(l->mapTo(&w, QPoint()).y(), l->text());
        QCOMPARE(rows.values(), (QStringList {"日期:", "供应商:", "物料分类:", "物料编码:", "项目类型:", "项目名称:"}));
        const FTextBox* from = w.box(Balance_KF_Autobalance::DateFrom);
        const FTextBox* to = w.box(Balance_KF_Autobalance::DateTo);
        QCOMPARE(to->mapTo(&w, QPoint()).y(), from->mapTo(&w, QPoint()).y());
        QVERIFY(to->mapTo(&w, QPoint()).x() > from->mapTo(&w, QPoint()).x());
        for (int i = 0; i < Balance_KF_Autobalance::BoxCount; ++i) {
            const FTextBox* box = w.box(Balance_KF_Autobalance::Box(i));
            auto* button = w.findChild<QPushButton*>(QStringLiteral("Kvcommand1_%1").arg(i));
            QVERIFY2(button && button->isVisible(), qPrintable(QStringLiteral("box %1 shows no button").arg(i)));
            // In the box's row, at its right.
            const QRect at(box->mapTo(&w, QPoint()), box->size());
            const QPoint middle = button->mapTo(&w, button->rect().center());
            QVERIFY(middle.y() >= at.top() && middle.y() <= at.bottom());
            QVERIFY(button->mapTo(&w, QPoint()).x() >= at.right());
        }
    }

    // The keys stand as in every conditions dialog: 全清 at the left, then 确定 and 取消.
    void keysInTheirOrder()
    {
        Balance_KF_Autobalance w(*frame);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.clearCommand->x() + w.clearCommand->width() <= w.QdCommand->x());
        QVERIFY(w.QdCommand->x() + w.QdCommand->width() <= w.exitCommand->x());
        QCOMPARE(w.clearCommand->y(), w.QdCommand->y());
    }

    // The row as the clerk meets it: 全清 at the left, 确定 and 取消 at the right, Enter pressing
    // none of them; Tab goes from 确定 to 全清 and on to 取消; 全清 leaves the window open, 取消
    // outside a run closes it, neither settles.
    void keyRowAndWhatItsKeysDo()
    {
        Balance_KF_Autobalance w(*frame);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(test::keyRow(w, w.QdCommand),
                 (QStringList {"全清(&X) plain", "~", "确定(&O) plain", "取消(&C) plain", "foot"}));
        QCOMPARE(w.QdCommand->nextInFocusChain(), w.clearCommand);
        QCOMPARE(w.clearCommand->nextInFocusChain(), w.exitCommand);
        w.clearCommand->click();
        QVERIFY(w.isVisible());
        w.exitCommand->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(settlements(), 0);
    }

    // Opened, both dates are the login date, and OK at once settles what is dated that day only.
    void opensOnTheLoginDate()
    {
        test::addReceipts(*conn, {{3, "M2", 4}});
        test::addInvoices(*conn, {{3, "M2", 4}});
        conn->exec("UPDATE Gy_InOutMain SET BillDate = ? WHERE InOutMainID = 3", {test::loginDate});
        conn->exec("UPDATE Cg_InvoiceMain SET InvoiceDate = ? WHERE InvoiceMainID = 3", {test::loginDate});
        Balance_KF_Autobalance w(*frame);
        w.show();
        QCOMPARE(w.box(Balance_KF_Autobalance::DateFrom)->Text(), QStringLiteral("2026-03-20"));
        QCOMPARE(w.box(Balance_KF_Autobalance::DateTo)->Text(), QStringLiteral("2026-03-20"));
        TestDialogScript script;
        script.message(autoSettleDoneText);
        w.QdCommand->click();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(settlements(), 1);
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Kf_BalanceInvoiceLine WHERE InvoiceMainID = 3").toInt(), 1);
        // Cleared, no date limits the run: the rest is settled.
        w.clearCommand->click();
        QVERIFY(w.box(Balance_KF_Autobalance::DateFrom)->Text().isEmpty());
        TestDialogScript rest;
        rest.message(autoSettleDoneText);
        w.QdCommand->click();
        QVERIFY2(rest.finished(), qPrintable(rest.report()));
        QCOMPARE(settlements(), 3);
    }

    // What OK makes of a typed text: a name or code resolved to the code kept in the tag (the
    // box showing the name), a short date written out, or a refusal with the layout's message.
    void boxChecks_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("kept");
        using B = Balance_KF_Autobalance;
        QTest::newRow("supplier by code") << int(B::Supplier) << "S1"
                                          << ""
                                          << "纸业公司"
                                          << "S1";
        QTest::newRow("supplier by name") << int(B::Supplier) << "油墨公司"
                                          << ""
                                          << "油墨公司"
                                          << "S2";
        QTest::newRow("no such supplier") << int(B::Supplier) << "S9"
                                          << "此供应商不存在!"
                                          << ""
                                          << "";
        QTest::newRow("material by code") << int(B::Material) << "M1"
                                          << ""
                                          << "M1"
                                          << "M1";
        QTest::newRow("no such material") << int(B::Material) << "M9"
                                          << "此物料不存在!"
                                          << ""
                                          << "";
        QTest::newRow("a short date") << int(B::DateTo) << "2026-3-5"
                                      << ""
                                      << "2026-03-05"
                                      << "";
        QTest::newRow("no date") << int(B::DateFrom) << "2026-13-01"
                                 << "日期格式不正确!(格式:"
                                 << ""
                                 << "";
    }
    void boxChecks()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        Balance_KF_Autobalance w(*frame);
        w.show();
        w.box(Balance_KF_Autobalance::DateFrom)->setText(QString());
        w.box(Balance_KF_Autobalance::Box(box))->setText(typed);
        TestDialogScript script;
        if (!refusal.isEmpty())
            script.message(refusal);
        const std::optional<AutoSettleConditions> c = w.conditions();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(c.has_value(), refusal.isEmpty());
        if (!c)
            return;
        QTEST(w.panel().text(box), "shown");
        QTEST(w.panel().tag(box), "kept");
        if (box == Balance_KF_Autobalance::Supplier)
            QTEST(c->supplier, "kept");
        QCOMPARE(c->operatorCode, QStringLiteral("001"));
    }

    // The supplier chosen by its lookup shows its name and keeps its code for the run.
    void supplierLookup()
    {
        Balance_KF_Autobalance w(*frame);
        w.show();
        TestDialogScript script;
        script.form<XT_TybmczFrm>([&](XT_TybmczFrm& f) {
            Grid* g = f.CzxsGrid();
            const int col = f.layout().findColumn(QStringLiteral("001"));
            g->select(g->fixedRows() + 1, col);
            f.ChooseRow();
        });
        w.panel().openLookup(Balance_KF_Autobalance::Supplier);
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(w.box(Balance_KF_Autobalance::Supplier)->Text(), QStringLiteral("油墨公司"));
        const std::optional<AutoSettleConditions> c = w.conditions();
        QVERIFY(c);
        QCOMPARE(c->supplier, QStringLiteral("S2"));
    }

    // A run settles the receipts of the operator's warehouses only: a receipt of another's
    // warehouse alone gives the no-receipts message, and beside the operator's it is left.
    void operatorsWarehousesOnly()
    {
        test::clearSettlements(*conn);
        test::addReceipts(*conn,
                          {{3, "M2", 4, {}, QStringLiteral("S1"), {}, QStringLiteral("1201"), QStringLiteral("W2")}});
        test::addInvoices(*conn, {{3, "M2", 4}});
        Balance_KF_Autobalance w(*frame);
        w.show();
        fromMarch(w);
        TestDialogScript none;
        none.message(noReceiptsToSettleText);
        w.QdCommand->click();
        QVERIFY2(none.finished(), qPrintable(none.report()));

        test::addReceipts(*conn, {{1, "M1", 5}, {1, "M2", 6}, {2, "M1", 7}});
        test::addInvoices(*conn, {{1, "M1", 5}, {1, "M2", 6}, {2, "M1", 7}});
        TestDialogScript script;
        script.message(autoSettleDoneText);
        w.QdCommand->click();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(settlements(), 2);
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Kf_BalanceRelation WHERE InOutMainID = 3").toInt(), 0);
        QVERIFY(conn->scalar("SELECT BalanceQuan FROM Gy_InOutSub WHERE InOutMainID = 3").isNull());
    }

    // A run shows its progress frame with the conditions hidden, ends with its message, the bar
    // at its maximum and the conditions shown again.
    void runWithProgress()
    {
        Balance_KF_Autobalance w(*frame);
        w.resize(420, 260);
        w.show();
        fromMarch(w);
        w.box(Balance_KF_Autobalance::Supplier)->setText(QStringLiteral(" S1 "));
        bool sawRunning = false;
        int runningHeight = 0;
        // The bar as the clerk watches it, after the second invoice line.
        QObject::connect(w.progressBar(), &QProgressBar::valueChanged, &w, [&](int done) {
            if (done == 2) {
                sawRunning = w.progressFrame()->isVisible() && !w.conditionFrame()->isVisible();
                runningHeight = w.height();
                test::keepShot(w, QStringLiteral("auto_settlement_running"));
            }
        });
        TestDialogScript script;
        script.message(autoSettleDoneText);
        const AutoSettleOutcome r = w.runSettlement();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY(r.ok());
        QVERIFY(sawRunning);
        // 1785 twips high while it runs, as high as before once it is done.
        QCOMPARE(runningHeight, twipsToPixels(1785));
        QCOMPARE(w.height(), 260);
        QCOMPARE(w.progressBar()->value(), w.progressBar()->maximum());
        QCOMPARE(w.progressBar()->maximum(), 4);
        QCOMPARE(w.statusLabel()->text(), autoSettleFinishedText);
        QVERIFY(w.conditionFrame()->isVisible());
        QVERIFY(!w.progressFrame()->isVisible());
        QCOMPARE(settlements(), 2);
        test::keepShot(w, QStringLiteral("auto_settlement_done"));
    }

    // 取消(&C) pressed during a run: the run stops and everything it wrote is rolled back.
    void cancelDuringARun()
    {
        Balance_KF_Autobalance w(*frame);
        w.show();
        fromMarch(w);
        // 取消 pressed once the bar shows the third invoice line done.
        QObject::connect(w.progressBar(), &QProgressBar::valueChanged, &w, [&](int done) {
            if (done == 3)
                w.exitCommand->click();
        });
        TestDialogScript script;
        script.message(autoSettleCancelledText);
        const AutoSettleOutcome r = w.runSettlement();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY(r.kind == AutoSettleOutcome::Refused && r.why == AutoSettleRefusal::Cancelled);
        QCOMPARE(settlements(), 0);
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE BalanceQuan IS NOT NULL").toInt(), 0);
        QVERIFY(w.isVisible());   // the cancel ended the run, not the dialog
    }
};

QTEST_MAIN(TstSettlementWindows)
#include "tst_settlement_windows.moc"
