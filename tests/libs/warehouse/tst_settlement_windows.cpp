// The automatic settlement dialog on a fresh account set: its condition checks, a run with its
// progress ending at the bar's maximum and the dialog back on its conditions, and a cancel in
// the middle of a run that leaves nothing settled.
#include "common/frame/library_frame.h"
#include "libs/warehouse/settlement_windows.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/common/settle/settlement_rows.h"
#include "tests/support/entry_form.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace qorv;
using namespace qorv::stockvale;

class TstSettlementWindows : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    int settlements() { return conn->scalar("SELECT COUNT(*) FROM Kf_BalanceMain").toInt(); }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBSETTLEWIN")));
        conn->exec("INSERT INTO Gy_Warehouse (WhCode, WhName, pricemode) VALUES ('W1', '原料库', '全月平均法')");
        for (const char *m : {"M1", "M2"})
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

    // A run shows its progress frame with the conditions hidden, ends with its message, the bar
    // at its maximum and the conditions shown again.
    void runWithProgress()
    {
        Balance_KF_Autobalance w(*frame);
        w.resize(420, 260);
        w.show();
        w.box(Balance_KF_Autobalance::Supplier)->setText(QStringLiteral(" S1 "));
        bool sawRunning = false;
        w.onProgress = [&](qint64 done, qint64) {
            if (done == 2) {
                sawRunning = w.progressFrame()->isVisible() && !w.conditionFrame()->isVisible();
                test::keepShot(w, QStringLiteral("auto_settlement_running"));
            }
        };
        TestDialogScript script;
        script.message(autoSettleDoneText);
        const AutoSettleOutcome r = w.runSettlement();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY(r.ok());
        QVERIFY(sawRunning);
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
        w.onProgress = [&](qint64 done, qint64) {
            if (done == 3)
                w.exitCommand->click();
        };
        TestDialogScript script;
        script.message(autoSettleCancelledText);
        const AutoSettleOutcome r = w.runSettlement();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(r.status, AutoSettleStatus::Cancelled);
        QCOMPARE(settlements(), 0);
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_InOutSub WHERE BalanceQuan IS NOT NULL").toInt(), 0);
        QVERIFY(w.isVisible());   // the cancel ended the run, not the dialog
    }
};

QTEST_MAIN(TstSettlementWindows)
#include "tst_settlement_windows.moc"
