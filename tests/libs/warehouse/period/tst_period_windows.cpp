// The warehouse's period windows on a fresh account set: the month-end close window closing
// and reopening the operator's warehouses (select-all toggle, the unaudited documents' refusal,
// the lists after each run), the current-stock tidy-up by warehouse, the calendar, the stock
// alerts against the storage limits, and the stock journal:
// its kinds and audit state, its totals row, and the drill into each stock document kind's
// window read-only.

#include <QApplication>
#include <QTest>

#include "common/forms/docform/document_entry_form.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/print/preview_window.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "libs/warehouse/period/period_windows.h"
#include "libs/warehouse/analyses/stock_alerts.h"
#include "libs/warehouse/ledgers/stock_journal.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/key_rows.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/tab_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTableWidget>

#include <functional>

using namespace qorv;
using namespace qorv::stockvale;

namespace {

// A stored stock document of May with one line: a receipt (quantity received) or an issue.
void addDocument(Connection& c, qint64 id, const char* bill, const QString& wh, bool receipt, bool audited = true)
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, kjYear, Period, "
           "Maker, KFChecker) VALUES (?, ?, ?, ?, ?, ?, 2026, 5, ?, ?)",
           {id, QString::fromLatin1(bill), QStringLiteral("D%1").arg(id), wh, receipt ? 1 : 0, QDate(2026, 5, int(id)),
            QStringLiteral("仓管.张三"), audited ? QStringLiteral("主管.李四") : QString()});
    c.exec(receipt ? "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, Price, EMoney) "
                     "VALUES (?, 1, 'M1', 10, 2, 20)"
                   : "INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactIssueQuan, Price, IssueMoney) "
                     "VALUES (?, 1, 'M1', 4, 3, 12)",
           {id});
    tx.commit();
}

const QString kSupplier = QStringLiteral("华纸纸业有限公司");
const QString kCustomer = QStringLiteral("东方出版社有限公司");

QStringList entries(const QListWidget& l)
{
    QStringList e;
    for (int i = 0; i < l.count(); ++i)
        e << l.item(i)->text();
    return e;
}

// Calls `painted` each time the watched widget paints.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(std::function<void()> painted) : painted_(std::move(painted)) { }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted_();
        return false;
    }

private:
    std::function<void()> painted_;
};

}   // namespace

class TstPeriodWindows : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    int flag(const char* wh)
    {
        return conn->scalar("SELECT EndDealFlagWh FROM Gy_Warehouse WHERE WhCode = ?", {QString::fromLatin1(wh)})
            .toInt();
    }

    struct Journal
    {
        std::unique_ptr<KF_FrmGliad> list;
        KF_FrmGliadCxtj* query = nullptr;
    };
    Journal openJournal()
    {
        Journal j;
        j.list = std::make_unique<KF_FrmGliad>(*frame);
        j.list->setAttribute(Qt::WA_DeleteOnClose, false);
        j.query = new KF_FrmGliadCxtj(*frame, j.list.get());
        j.list->setQueryDialog(j.query);
        j.list->show();
        j.query->setText(3, QStringLiteral("2026-05-01"));
        return j;
    }
    void load(Journal& j)
    {
        j.query->QdCommand->click();
        QTRY_VERIFY(!j.list->Timer1->isActive());
        j.list->RefreshList(true);
        j.list->finishLoad();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBPERIODWIN")));
        Connection& c = *conn;
        c.exec("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE KjYear = 2026 AND Period < 5");
        c.exec("UPDATE Gy_AccInformation SET ItemValue = '1' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'");
        addWarehouses({"01", "02", "09"}, {"01", "02"});   // not "09": another storekeeper's
        c.exec("INSERT INTO Gy_Material (MNumber, MName, stopflag, safequan, highstorage, lowstorage) "
               "VALUES ('M1', '铜版纸', 0, 10, 20, 5), ('M2', '胶版纸', 0, 0, 0, 4), ('M3', '油墨', 0, 0, 0, 0)");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        startStockFrame();
        frame->stockOptions().KF_Check = 1;
        for (const char* t : {"Kf_NowQuanMove", "Kf_NowQuan", "Gy_InOutSub", "Gy_InOutMain"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0");
        conn->exec("UPDATE Gy_kjrlb SET Kfjzbz = 0 WHERE KjYear = 2026 AND Period >= 5");
    }

    // Close: the operator's open warehouses of May; all selected by the toggle; refused while a
    // document is unaudited; then closed, and the list shows what is left. Reopen: the closed
    // ones, one reopened.
    void closeAndReopen()
    {
        addDocument(*conn, 3, "1203", "01", true, false);
        KF_FrmCheck w(*frame);
        w.show();
        QCOMPARE(w.periodLabel(0)->text(), QStringLiteral("2026.5"));
        QCOMPARE(entries(*w.list(0)), (QStringList {"01-仓库01", "02-仓库02"}));
        {
            TestDialogScript script;
            script.message(QStringLiteral("您没有选仓库,请先选择!"));
            w.runClose();
        }
        w.allButton(0)->click();
        QCOMPARE(w.allButton(0)->text(), QStringLiteral("全消"));
        QCOMPARE(w.list(0)->selectedItems().size(), 2);
        {
            TestDialogScript script;
            script.message(QStringLiteral("以下单据尚未进行审核,不能进行月末结帐!"));
            w.runClose();
        }
        QCOMPARE(flag("01") + flag("02"), 0);
        test::keepShot(w, "month_close");
        conn->exec("UPDATE Gy_InOutMain SET KFChecker = '主管.李四'");
        {
            TestDialogScript script;
            script.message(QStringLiteral("月末结帐成功!"));
            w.runClose();
        }
        QCOMPARE(flag("01") + flag("02"), 2);
        QVERIFY(entries(*w.list(0)).isEmpty());   // 09, not the operator's, keeps May open
        QCOMPARE(w.progressLabel()->text(), QString());

        w.tabs()->setCurrentIndex(1);
        QCOMPARE(w.periodLabel(1)->text(), QStringLiteral("2026.5"));
        QCOMPARE(entries(*w.list(1)), (QStringList {"01-仓库01", "02-仓库02"}));
        w.list(1)->item(0)->setSelected(true);
        {
            TestDialogScript script;
            script.message(QStringLiteral("恢复月末结帐成功!"));
            w.runClose();
        }
        QCOMPARE(flag("01"), 0);
        QCOMPARE(entries(*w.list(1)), QStringList {"02-仓库02"});
    }

    // Each tab: its caption, the period and the list in a group box at the left taking the width,
    // at the right the keys 结帐 (恢复结帐), 全选 and 退出 one under the other above a stretch,
    // reached by Tab in that order after the list; 全选 selects every warehouse of its own tab and
    // becomes 全消, the run key runs that tab's action over them and the tab shows what is left
    // (reopening May offers April, closed before), 退出 closes the window. The reopening tab is
    // met after the close tab has closed the month.
    void tabKeys_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("done");
        QTest::addColumn<QString>("periodAfter");
        QTest::addColumn<QStringList>("leftAfter");
        QTest::newRow("close") << 0 << "月末结帐  "
                               << QStringList {"结帐 plain", "全选 plain", "退出 plain", "~", "foot"} << "月末结帐成功!"
                               << "2026.5" << QStringList {};
        QTest::newRow("reopen") << 1 << "恢复结帐    "
                                << QStringList {"恢复结帐 plain", "全选 plain", "退出 plain", "~", "foot"}
                                << "恢复月末结帐成功!"
                                << "2026.4" << QStringList {"01-仓库01", "02-仓库02"};
    }
    void tabKeys()
    {
        QFETCH(int, tab);
        QFETCH(QString, caption);
        QFETCH(QStringList, keys);
        QFETCH(QString, done);
        QFETCH(QString, periodAfter);
        QFETCH(QStringList, leftAfter);
        QPointer<KF_FrmCheck> w = new KF_FrmCheck(*frame);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        if (tab == 1) {
            w->allButton(0)->click();
            TestDialogScript script;
            script.message(QStringLiteral("月末结帐成功!"));
            w->runClose();
        }
        w->tabs()->setCurrentIndex(tab);
        QCOMPARE(w->tabs()->count(), 2);
        QCOMPARE(w->tabs()->tabText(tab), caption);
        QWidget* page = w->tabs()->widget(tab);
        const test::TabPage seen = test::tabPage(*page);
        QListWidget* list = w->list(tab);
        auto* box = qobject_cast<QGroupBox*>(seen.left);
        QVERIFY(box != nullptr);
        QCOMPARE(box->title(), QStringLiteral("会计期间"));
        QVERIFY(box->isAncestorOf(list) && box->isAncestorOf(w->periodLabel(tab)));
        QCOMPARE(seen.leftStretch, 1);
        QCOMPARE(seen.keys.size(), 3);
        const QList<QPushButton*> key = seen.keys;
        QCOMPARE(key[1], w->allButton(tab));
        QCOMPARE(test::keyRow(*w, key[0]), keys);
        QCOMPARE(test::tabOrder(*page, list), (QList<QWidget*> {list, key[0], key[1], key[2]}));

        QCOMPARE(entries(*list), (QStringList {"01-仓库01", "02-仓库02"}));
        const auto selected = [&] { return int(list->selectedItems().size()); };
        QCOMPARE(test::pressedTimes(*key[1], 3, selected), (QStringList {"2 全消", "0 全选", "2 全消"}));
        QCOMPARE(test::pressedAnswered(*key[0], done), QString());
        QCOMPARE(flag("01") + flag("02"), tab == 0 ? 2 : 0);
        QCOMPARE(w->periodLabel(tab)->text(), periodAfter);
        QCOMPARE(entries(*list), leftAfter);
        QTest::mouseClick(key[2], Qt::LeftButton);
        QTRY_VERIFY(w.isNull());   // closed, the window is deleted
    }

    // While a close runs, the bar and its words move over every warehouse of the list, the ones
    // not chosen included, painted as they move; done, the words are cleared and the bar hidden.
    void closeShowsItsProgress()
    {
        KF_FrmCheck w(*frame);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* bar = w.findChild<QProgressBar*>();
        QVERIFY(bar != nullptr);
        QVERIFY(!bar->isVisible());
        QStringList seen;
        PaintWatch watch([&] {
            if (!w.progressLabel()->text().isEmpty())
                seen << QStringLiteral("%1/%2 %3 %4")
                            .arg(bar->value())
                            .arg(bar->maximum())
                            .arg(w.progressLabel()->text())
                            .arg(bar->isVisible());
        });
        w.progressLabel()->installEventFilter(&watch);
        w.list(0)->item(1)->setSelected(true);
        {
            TestDialogScript script;
            script.message(QStringLiteral("月末结帐成功!"));
            w.runClose();
        }
        QCOMPARE(seen, (QStringList {"1/2 已完成50% 1", "2/2 已完成100% 1"}));
        QCOMPARE(flag("01") + flag("02"), 1);
        QVERIFY(!bar->isVisible());
        QCOMPARE(w.progressLabel()->text(), QString());
    }

    // The tidy-up: by warehouse without one refused; with one, its stock rebuilt from what was
    // posted, the other warehouse left as it is.
    void tidyByWarehouse()
    {
        conn->exec("INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
                   "AssiUnitCode, Quan, AssiQuan) VALUES (1, 'M1', '01', '', '', '', '', '', 6, 0)");
        conn->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, EndQuan) VALUES ('M1', '01', 99), ('M1', '02', 5)");
        KF_ModifyNowQuan w(*frame);
        w.byWarehouse()->setChecked(true);
        QCOMPARE(w.warehouses()->count(), 3);
        {
            TestDialogScript script;
            script.message(QStringLiteral("按仓库整理现存量,仓库不能为空!"));
            QVERIFY(!w.runTidy());
        }
        w.warehouses()->setCurrentIndex(1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("现存量整理完毕!"));
            QVERIFY(w.runTidy());
        }
        QCOMPARE(conn->scalar("SELECT EndQuan FROM Kf_NowQuan WHERE WhCode = '01'").toDouble(), 6.0);
        QCOMPARE(conn->scalar("SELECT EndQuan FROM Kf_NowQuan WHERE WhCode = '02'").toDouble(), 5.0);
    }

    // The calendar of the login year marks the closed periods only; the bare confirmation
    // rebuilds every warehouse.
    void calendarAndConfirmation()
    {
        KF_FrmKjrlb calendar(*frame);
        QCOMPARE(calendar.yearText(), QStringLiteral("2026年"));
        // The grid is laid out from its layout rows: headings above, columns found by key.
        LayoutGrid& g = calendar.grid();
        const int fixed = g.fixedRows();
        QVERIFY(fixed > 0);
        QCOMPARE(g.textMatrix(0, g.findColumn(QStringLiteral("004"))), QStringLiteral("结帐"));
        QCOMPARE(g.rows() - fixed, 12);
        const auto at = [&](int period, const char* key) {
            return g.textMatrix(fixed + period - 1, g.findColumn(QString::fromLatin1(key)));
        };
        QCOMPARE(at(4, "001"), QStringLiteral("4  "));
        QCOMPARE(at(4, "004"), QStringLiteral("√"));
        QCOMPARE(at(5, "004"), QString());
        QCOMPARE(at(5, "002"), QStringLiteral("2026-05-01"));
        QCOMPARE(at(5, "003"), QStringLiteral("2026-05-31"));
        conn->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, EndQuan) VALUES ('M1', '01', 99), ('M1', '09', 5)");
        KF_FrmModiNowQuan confirm(*frame);
        TestDialogScript script;
        script.message(QStringLiteral("现存量整理完毕!"));
        QVERIFY(confirm.runTidy());
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Kf_NowQuan").toInt(), 0);
    }

    // The tidy windows' keys at the right of a row at their foot: 确定(&O) tidies every warehouse
    // (the bare confirmation then closes), the window's other key closes it; neither window
    // is a dialog, so Enter presses neither key.
    void tidyKeys_data()
    {
        QTest::addColumn<bool>("confirmation");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<bool>("okCloses");
        QTest::newRow("by warehouse") << false << "KF_ModifyNowQuan"
                                      << QStringList {"~", "确定(&O) plain", "退出(&Q) plain", "foot"} << false;
        QTest::newRow("confirmation") << true << "KF_FrmModiNowQuan"
                                      << QStringList {"~", "确定(&O) plain", "取消(&C) plain", "foot"} << true;
    }
    void tidyKeys()
    {
        QFETCH(bool, confirmation);
        QFETCH(QString, name);
        QFETCH(QStringList, row);
        QFETCH(bool, okCloses);
        const auto open = [&]() -> QPointer<QWidget> {
            QWidget* w = confirmation ? static_cast<QWidget*>(new KF_FrmModiNowQuan(*frame))
                                      : static_cast<QWidget*>(new KF_ModifyNowQuan(*frame));
            w->show();
            return w;
        };
        const auto key = [](QWidget& w, const QString& caption) {
            for (QPushButton* b : w.findChildren<QPushButton*>())
                if (b->text() == caption)
                    return b;
            return static_cast<QPushButton*>(nullptr);
        };
        QPointer<QWidget> w = open();
        QCOMPARE(w->objectName(), name);
        QPushButton* ok = key(*w, QStringLiteral("确定(&O)"));
        QVERIFY(ok != nullptr);
        QCOMPARE(test::keyRow(*w, ok), row);
        conn->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, EndQuan) VALUES ('M1', '01', 99)");
        {
            TestDialogScript script;
            script.message(QStringLiteral("现存量整理完毕!"));
            ok->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Kf_NowQuan").toInt(), 0);
        QTRY_COMPARE(w.isNull(), okCloses);   // closed, the window is deleted
        if (!okCloses) {
            QVERIFY(w->isVisible());
            key(*w, row.at(2).section(QLatin1Char(' '), 0, 0))->click();
            QTRY_VERIFY(w.isNull());
        }
        w = open();
        key(*w, row.at(2).section(QLatin1Char(' '), 0, 0))->click();
        QTRY_VERIFY(w.isNull());
    }

    // The alerts: every warehouse together or one, each against its limit; the safe-stock
    // alert by how the stock stands to the safe stock. Rows as "material limit stock difference".
    void alerts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("rows");
        const int safe = int(StockAlert::Safe), over = int(StockAlert::Over), low = int(StockAlert::Low);
        QTest::newRow("safe, every warehouse") << safe << "" << 0 << QStringList {"M1 10 23 13"};
        QTest::newRow("safe, 01") << safe << "仓库01" << 0 << QStringList {"M1 10 8 -2", "M2  3 3"};
        QTest::newRow("safe, 01, below") << safe << "仓库01" << 3 << QStringList {"M1 10 8 -2"};
        QTest::newRow("safe, 01, above") << safe << "仓库01" << 2 << QStringList {"M2  3 3"};
        // 7 + 8 in two storage areas of 02: the warehouse holds 15, above 10.
        QTest::newRow("safe, 02, areas summed") << safe << "仓库02" << 0 << QStringList {"M1 10 15 5"};
        QTest::newRow("safe, 02, below") << safe << "仓库02" << 3 << QStringList {};
        QTest::newRow("over, every warehouse") << over << "" << -1 << QStringList {"M1 20 23 3"};
        QTest::newRow("over, 02") << over << "仓库02" << -1 << QStringList {};
        // M3 has no minimum and 3 short in 09: below its minimum of 0.
        QTest::newRow("low, every warehouse") << low << "" << -1 << QStringList {"M2 4 3 1", "M3  -3 3"};
        QTest::newRow("low, 01") << low << "仓库01" << -1 << QStringList {"M2 4 3 1"};
    }
    void alerts()
    {
        QFETCH(int, kind);
        QFETCH(QString, warehouse);
        QFETCH(int, option);
        QFETCH(QStringList, rows);
        conn->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, EndQuan) VALUES ('M1', '01', '', 8), "
                   "('M1', '02', 'A1', 7), ('M1', '02', 'A2', 8), ('M2', '01', '', 3), ('M3', '09', '', -3)");
        const auto k = StockAlert(kind);
        DocumentListWindow list(*frame, stockAlertOptions(k));
        list.setAttribute(Qt::WA_DeleteOnClose, false);
        auto* query = new QueryDialog(*frame, &list, stockAlertQueryOptions(k));
        list.setQueryDialog(query);
        list.show();
        query->setText(0, warehouse);
        if (option >= 0)
            query->Combo(1)->setCurrentIndex(option);   // the safe-stock alert's query type
        query->QdCommand->click();
        QTRY_VERIFY(!list.Timer1->isActive());
        list.RefreshList(true);
        list.finishLoad();
        QStringList got;
        for (int r = list.CxbbGrid.fixedRows(); r < list.CxbbGrid.rows(); ++r)
            got << QStringList {list.cellText(r, "001"), list.cellText(r, "005"), list.cellText(r, "006"),
                                list.cellText(r, "007")}
                       .join(QLatin1Char(' '));
        QCOMPARE(got, rows);
        if (kind != int(StockAlert::Safe))   // the storage area is shown with a warehouse only
            QCOMPARE(list.CxbbGrid.colHidden(list.column(QStringLiteral("008"))), warehouse.isEmpty());
        if (kind == int(StockAlert::Safe) && !warehouse.isEmpty() && option == 0) {
            QCOMPARE(list.Lbl_Xslabel(0)->text(), warehouse);
            if (warehouse == QStringLiteral("仓库01"))
                test::keepShot(list, "safe_stock_alert");
        }
    }

    // The journal: the lines of the ticked kinds in date order, receipt and issue columns by the
    // line's direction, the totals row; the audit state and no kind ticked.
    void journalLines_data()
    {
        QTest::addColumn<int>("option");            // 0 all, 1 unaudited, 2 audited
        QTest::addColumn<QList<int>>("unticked");   // Check1 members
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("all") << 0 << QList<int> {} << QList<qint64> {2, 3, 4, 5, 6};
        QTest::newRow("no issues") << 0 << QList<int> {1, 3, 5} << QList<qint64> {2, 3};
        QTest::newRow("unaudited") << 1 << QList<int> {} << QList<qint64> {6};
        QTest::newRow("no kind") << 0 << QList<int> {0, 1, 2, 3, 4, 5, 6} << QList<qint64> {};
    }
    void journalLines()
    {
        QFETCH(int, option);
        QFETCH(QList<int>, unticked);
        QFETCH(QList<qint64>, ids);
        addDocument(*conn, 2, "1201", "01", true);
        addDocument(*conn, 3, "1203", "01", true);
        addDocument(*conn, 4, "1204", "01", false);
        addDocument(*conn, 5, "1206", "02", false);
        addDocument(*conn, 6, "1206", "01", false, false);
        addDocument(*conn, 7, "1206", "09", false);   // another storekeeper's warehouse
        // A receipt's supplier and an issue's customer with long company names.
        conn->exec("DELETE FROM Gy_Supplier WHERE SupplierCode = 'G1'");
        conn->exec("DELETE FROM Gy_Customer WHERE CusCode = 'K1'");
        conn->exec("INSERT INTO Gy_Supplier (SupplierCode, SupplierName) VALUES ('G1', ?)", {kSupplier});
        conn->exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('K1', ?)", {kCustomer});
        conn->exec("UPDATE Gy_InOutMain SET SupplierCode = 'G1' WHERE InOutMainID = 2");
        conn->exec("UPDATE Gy_InOutMain SET CusCode = 'K1' WHERE InOutMainID = 4");
        Journal j = openJournal();
        j.query->option(option)->setChecked(true);
        for (int m : unticked)
            j.query->Check1(m)->setChecked(false);
        load(j);
        QList<qint64> got;
        for (int r = j.list->CxbbGrid.fixedRows(); r < j.list->CxbbGrid.rows(); ++r)
            if (const qint64 id = j.list->rowId(r))
                got << id;
        QCOMPARE(got, ids);
        QVERIFY(j.list->hasTotalRow());
        const int total = j.list->CxbbGrid.rows() - 1;
        int receipts = 0, issues = 0;
        for (qint64 id : ids)
            (id <= 3 ? receipts : issues) += 1;
        QCOMPARE(j.list->cellText(total, "011"), receipts ? QString::number(10 * receipts) : QString());
        QCOMPARE(j.list->cellText(total, "019"), issues ? QString::number(12 * issues) : QString());
        if (!ids.isEmpty()) {
            // A receipt line's price in the receipt column, an issue line's in the issue column.
            const int first = j.list->CxbbGrid.fixedRows();
            const bool receipt = ids.first() <= 3;
            QCOMPARE(j.list->cellText(first, "012"), receipt ? QStringLiteral("2") : QString());
            QCOMPARE(j.list->cellText(first, "018"), receipt ? QString() : QStringLiteral("3"));
            QCOMPARE(j.list->cellText(first, "014"), QStringLiteral("张三"));
        }
        if (option == 0 && unticked.isEmpty()) {
            test::keepShot(*j.list, "stock_journal");
            // The preview prints the grid as it stands under the journal's title (its 27
            // columns, the document numbers and names whole, over four page widths), and the company
            // names whole in their cells.
            QStringList cut, names;
            TestDialogScript script;
            script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
                QCOMPARE(p.Tydy().pageCount(), 4);
                for (int n = 0; n < p.Tydy().pageCount(); ++n)
                    for (const PrintOp& op : p.Tydy().page(n).ops) {
                        if (op.kind != PrintOpKind::TableCell || (op.text != kSupplier && op.text != kCustomer))
                            continue;
                        PrintDocument measure;
                        measure.setFont(op.font);
                        names << op.text;
                        if (measure.textWidth(op.text) > op.rect.width())
                            cut << op.text;
                    }
                test::keepPreview(p, QStringLiteral("stock_journal"));
                p.key(QStringLiteral("fh"))->trigger();
            });
            j.list->runKey(QStringLiteral("yl"));
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QVERIFY(names.contains(kSupplier) && names.contains(kCustomer));
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char(','))));
        }
    }

    // The drill: each kind with a window opens it read-only on the document; a kind without one
    // opens nothing; a document deleted since says so.
    // "全    选" is ticked with the kinds; unticked it unticks them all (nothing listed), ticked
    // again it ticks them all.
    void journalSelectAll()
    {
        addDocument(*conn, 2, "1201", "01", true);
        Journal j = openJournal();
        QVERIFY(j.query->ChkItem);
        QCOMPARE(j.query->ChkItem->text(), QStringLiteral("全    选"));
        QVERIFY(j.query->ChkItem->isChecked());
        j.query->ChkItem->click();
        for (int m = 0; m < 7; ++m)
            QVERIFY(!j.query->Check1(m)->isChecked());
        load(j);
        for (int r = j.list->CxbbGrid.fixedRows(); r < j.list->CxbbGrid.rows(); ++r)
            QCOMPARE(j.list->rowId(r), 0);
        j.query->ChkItem->click();
        for (int m = 0; m < 7; ++m)
            QVERIFY(j.query->Check1(m)->isChecked());
    }

    // The toolbar's "单据" opens the current row's document as a double click does.
    void journalBillKey()
    {
        addDocument(*conn, 2, "1201", "01", true);
        Journal j = openJournal();
        load(j);
        QVERIFY(j.list->selectId(2));
        TestDialogScript script;
        script.form(QStringLiteral("KF_FrmStockIn"), [](QWidget& w) {
            QCOMPARE(static_cast<DocumentEntryForm&>(w).documentId(), 2);
            static_cast<DocumentEntryForm&>(w).reject();
        });
        j.list->runKey(QStringLiteral("Bill"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

    void journalDrillsIntoEachKind_data()
    {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("window");
        QTest::newRow("purchase receipt") << "1201"
                                          << "KF_FrmStockIn";
        QTest::newRow("product receipt") << "1202"
                                         << "KF_FrmProductIn";
        QTest::newRow("other receipt") << "1203"
                                       << "KF_FrmOtherIn";
        QTest::newRow("material issue") << "1204"
                                        << "KF_FrmMateOut";
        QTest::newRow("finished-goods issue") << "1205"
                                              << "KF_FrmSellOut";
        QTest::newRow("other issue") << "1206"
                                     << "KF_FrmOtherOut";
        QTest::newRow("opening purchase receipt") << "1211"
                                                  << "KF_FrmStartStockIn";
        QTest::newRow("material receipt") << "1212"
                                          << "KF_FrmMateIn";
        QTest::newRow("consignment receipt") << "1220"
                                             << "Kf_Consignment";
        QTest::newRow("no window") << "1299"
                                   << "";
    }
    void journalDrillsIntoEachKind()
    {
        QFETCH(QString, bill);
        QFETCH(QString, window);
        const bool receipt = QStringList {"1201", "1202", "1203", "1211", "1212", "1220"}.contains(bill);
        addDocument(*conn, 8, bill.toLatin1().constData(), "01", receipt);
        bool opened = false;
        {
            TestDialogScript script;
            if (!window.isEmpty())
                script.form(window, [](QWidget& w) {
                    auto& form = static_cast<DocumentEntryForm&>(w);
                    for (const char* key : {"xz", "xg", "sc", "bc", "shsh"}) {
                        const QAction* a = form.action(QString::fromLatin1(key));
                        QVERIFY(!a || !a->isEnabled());
                    }
                    form.reject();
                });
            QVERIFY(!openStockDocumentReadOnly(*frame, 8, {}, nullptr, &opened));
        }
        QCOMPARE(opened, !window.isEmpty());
        conn->exec("DELETE FROM Gy_InOutSub");
        conn->exec("DELETE FROM Gy_InOutMain");
        TestDialogScript script;
        script.message(QStringLiteral("此单据已被其他用户删除!"));
        QVERIFY(!openStockDocumentReadOnly(*frame, 8, {}, nullptr, &opened));
        QVERIFY(!opened);
    }
};

QTEST_MAIN(TstPeriodWindows)
#include "tst_period_windows.moc"
