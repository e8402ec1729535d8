// The windows of the warehouse initialisation on a fresh account set: the opening close with its
// two lists, the end of the initialisation refused and done, the warehouse parameters with
// their dependency rule, disabled once the initialisation is finished; the key rows of the
// warehouse dialogs.
#include "common/forms/frame/library_frame.h"
#include "common/documents/stock/opening_documents.h"
#include "libs/warehouse/lookups.h"
#include "libs/warehouse/opening/opening_windows.h"
#include "libs/warehouse/settlement/manual_settlement_window.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/key_rows.h"
#include "tests/support/entry_form.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/tab_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace qorv;
using namespace qorv::stockvale;

class TstOpeningWindows : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    QStringList entries(QListWidget* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    void tick(QListWidget* l, int row) { l->item(row)->setCheckState(Qt::Checked); }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBOPENWIN"), {}, false));
        addWarehouses({"01", "02", "09"}, {"01", "02"});
        conn->exec("INSERT INTO Gy_Material (MNumber, MName) VALUES ('M1', '铜版纸')");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-01-10"));
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        startStockFrame();
        conn->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 0");
        conn->exec("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' "
                   "AND ItemCode IN ('KFInit', 'KFStartIntoQuan')");
        conn->exec("DELETE FROM Kf_NowQuan");
    }

    // The closing list holds the operator's open warehouses; closing one moves it to the
    // reopening list at the next tab change; nothing ticked is refused; reopening leaves the
    // entries not ticked alone.
    void openingClose()
    {
        KF_FrmStartEnd w(*frame);
        QCOMPARE(entries(w.list(1)), (QStringList {"01-仓库01", "02-仓库02"}));
        {
            TestDialogScript script;
            script.message(QStringLiteral("您没有选仓库,请先选择!"));
            w.run(1);
        }
        tick(w.list(1), 0);
        tick(w.list(1), 1);
        w.show();
        test::keepShot(w, QStringLiteral("opening_close"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("结帐成功!"));
            w.run(1);
        }
        QCOMPARE(entries(w.list(1)), QStringList {});
        w.FillHouse(0);
        QCOMPARE(entries(w.list(0)), (QStringList {"01-仓库01", "02-仓库02"}));
        tick(w.list(0), 1);
        {
            TestDialogScript script;
            script.message(QStringLiteral("恢复结帐成功!"));
            w.run(0);
        }
        QCOMPARE(entries(w.list(0)), QStringList {"01-仓库01"});
        QCOMPARE(conn->scalar("SELECT EndDealFlagWh FROM Gy_Warehouse WHERE WhCode = '01'").toInt(), 1);
    }

    // The closing tab's "全选", clicked, ticks every warehouse and offers "全消", which clears
    // them all again; a run after "全选" closes every warehouse.
    void selectAllTicksEveryWarehouse()
    {
        KF_FrmStartEnd w(*frame);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QPushButton* all = nullptr;
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == QStringLiteral("全选"))
                all = b;
        QVERIFY(all);
        auto ticked = [&] {
            int n = 0;
            for (int i = 0; i < w.list(1)->count(); ++i)
                n += w.list(1)->item(i)->checkState() == Qt::Checked;
            return n;
        };
        QTest::mouseClick(all, Qt::LeftButton);
        QCOMPARE(ticked(), 2);
        QCOMPARE(all->text(), QStringLiteral("全消"));
        QTest::mouseClick(all, Qt::LeftButton);
        QCOMPARE(ticked(), 0);
        QCOMPARE(all->text(), QStringLiteral("全选"));
        QTest::mouseClick(all, Qt::LeftButton);
        {
            TestDialogScript script;
            script.message(QStringLiteral("结帐成功!"));
            w.run(1);
        }
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_Warehouse WHERE WhCode IN ('01', '02') AND EndDealFlagWh = 1")
                     .toInt(),
                 2);
    }

    // While a run lasts the window stands 500 twips taller and its bar runs over every entry of
    // the list, the entries not ticked included; done, the bar and its words go and the window
    // is as high as before.
    void openingCloseShowsItsProgress()
    {
        KF_FrmStartEnd w(*frame);
        w.show();
        tick(w.list(1), 0);
        tick(w.list(1), 1);
        const int rest = w.height();
        QVERIFY(!w.progressBar()->isVisible());
        QStringList seen;
        connect(&w, &KF_FrmStartEnd::progressShown, this, [&](int done, int entries) {
            seen << QStringLiteral("%1/%2 %3 %4 %5")
                        .arg(w.progressBar()->value())
                        .arg(w.progressBar()->maximum())
                        .arg(w.progressLabel()->text())
                        .arg(w.progressBar()->isVisible())
                        .arg(w.height() - rest);
            QCOMPARE(done, w.progressBar()->value());
            QCOMPARE(entries, 2);
        });
        {
            TestDialogScript script;
            script.message(QStringLiteral("结帐成功!"));
            w.run(1);
        }
        QCOMPARE(seen, (QStringList {"1/2 已完成50% 1 33", "2/2 已完成100% 1 33"}));
        QVERIFY(!w.progressBar()->isVisible());
        QCOMPARE(w.progressLabel()->text(), QString());
        QCOMPARE(w.height(), rest);
    }

    // Each tab: its caption, the list at the left taking the width, at the right the keys 结帐 (恢复结帐),
    // 全选 and 退出 one under the other above a stretch, reached by Tab in that order after the
    // list; 全选 ticks every warehouse of its own tab and becomes 全消, the run key runs that tab's
    // action over them, 退出 closes the window.
    void tabKeys_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("flagBefore");
        QTest::addColumn<QString>("done");
        QTest::newRow("close") << 0 << "期初结帐  "
                               << "Lst_Check" << QStringList {"结帐", "全选", "退出", "~", "foot"} << 0 << "结帐成功!";
        QTest::newRow("reopen") << 1 << "恢复期初结帐  "
                                << "Lst_Uncheck" << QStringList {"恢复结帐", "全选", "退出", "~", "foot"} << 1
                                << "恢复结帐成功!";
    }
    void tabKeys()
    {
        QFETCH(int, tab);
        QFETCH(QString, caption);
        QFETCH(QString, listName);
        QFETCH(QStringList, keys);
        QFETCH(int, flagBefore);
        QFETCH(QString, done);
        conn->exec(QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagWh = %1").arg(flagBefore));
        QPointer<KF_FrmStartEnd> w = new KF_FrmStartEnd(*frame);
        auto* tabs = w->findChild<QTabWidget*>();
        QVERIFY(tabs != nullptr);
        tabs->setCurrentIndex(tab);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(tab), caption);
        QWidget* page = tabs->widget(tab);
        const test::TabPage seen = test::tabPage(*page);
        QListWidget* list = w->list(tab == 0 ? 1 : 0);
        QCOMPARE(list->objectName(), listName);
        QCOMPARE(seen.left, list);
        QCOMPARE(seen.leftStretch, 1);
        QCOMPARE(seen.keys.size(), 3);
        const QList<QPushButton*> key = seen.keys;
        QCOMPARE(test::keyRow(*w, key[0]), keys);
        QCOMPARE(test::tabOrder(*page, list), (QList<QWidget*> {list, key[0], key[1], key[2]}));

        const auto ticked = [&] {
            int n = 0;
            for (int i = 0; i < list->count(); ++i)
                n += list->item(i)->checkState() == Qt::Checked;
            return n;
        };
        QCOMPARE(list->count(), 2);
        QCOMPARE(test::pressedTimes(*key[1], 3, ticked), (QStringList {"2 全消", "0 全选", "2 全消"}));
        QCOMPARE(test::pressedAnswered(*key[0], done), QString());
        QCOMPARE(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_Warehouse WHERE WhCode IN ('01', '02') "
                                             "AND EndDealFlagWh = %1")
                                  .arg(1 - flagBefore))
                     .toInt(),
                 2);
        QCOMPARE(list->count(), 0);
        QTest::mouseClick(key[2], Qt::LeftButton);
        QTRY_VERIFY(w.isNull());   // closed, the window is deleted
    }

    // The end refused while a warehouse's opening period is open, then done; the opening stock
    // is in current stock and the frame's options follow.
    void finishing()
    {
        StockDocument d;
        d.header.warehouse = QStringLiteral("01");
        StockLine l;
        l.material = QStringLiteral("M1");
        l.quantity = 8;
        d.lines = {l};
        StockContext ctx;
        ctx.operatorName = QStringLiteral("仓管.张三");
        QVERIFY(saveOpeningStock(*conn, d, ctx, QDate(2026, 1, 10)).ok());
        KF_FrmStartFinish w(*frame);
        w.show();
        test::keepShot(w, QStringLiteral("opening_finish"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("未完成期初结帐,不能进行初始化完成操作!"));
            w.FinishInitialisation();
        }
        conn->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 1");
        {
            TestDialogScript script;
            script.message(QStringLiteral("初始化完成设置成功!"));
            w.FinishInitialisation();
        }
        QCOMPARE(conn->scalar("SELECT SUM(EndQuan) FROM Kf_NowQuan WHERE WhCode = '01'").toDouble(), 8.0);
        QCOMPARE(conn->scalar("SELECT COUNT(*) FROM Gy_Warehouse WHERE EndDealFlagWh <> 0").toInt(), 0);
        conn->exec("DELETE FROM kf_batch");
        conn->exec("DELETE FROM Kf_StartSub");
        conn->exec("DELETE FROM KF_StartMain");
    }

    // "确定(&O)" hides the dialog once its message is answered, refused or done.
    void confirmedFinishHidesTheDialog()
    {
        KF_FrmStartFinish w(*frame);
        auto pressOk = [&](const QString& message) {
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            TestDialogScript script;
            script.message(message);
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("QdCommand0")), Qt::LeftButton);
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QVERIFY(!w.isVisible());
        };
        pressOk(QStringLiteral("未完成期初结帐,不能进行初始化完成操作!"));
        conn->exec("UPDATE Gy_Warehouse SET EndDealFlagWh = 1");
        pressOk(QStringLiteral("初始化完成设置成功!"));
        conn->exec("DELETE FROM Kf_StartSub");
        conn->exec("DELETE FROM KF_StartMain");
    }

    // The parameters by the keyboard before the initialisation is finished: Tab from the first
    // switch runs through the shown switches that can change, 确定 and 取消, and back to the first.
    void parametersByTab()
    {
        conn->exec("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode = 'KFInit'");
        KF_FrmAccInfo w(*frame);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.okButton()->isEnabled());
        w.box(0)->setFocus();
        QCoreApplication::processEvents();
        QList<QWidget*> reached {QApplication::focusWidget()};
        for (int k = 0; k < 20 && (reached.size() < 2 || reached.last() != reached.first()); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            reached << QApplication::focusWidget();
        }
        QVERIFY2(reached.contains(w.okButton()), "Tab never reaches 确定");
        QCOMPARE(reached.last(), reached.first());
    }

    // Unticking batches clears and disables shelf life; the alarms likewise the per-warehouse
    // check; the hidden posting switch keeps its value; confirmed, the switches are stored by
    // item code and the window, opened again, is read-only.
    void parameters()
    {
        auto* w = new KF_FrmAccInfo(*frame);
        QVERIFY(!w->box(8)->isVisibleTo(w));
        QVERIFY(w->box(8)->isChecked());
        w->box(1)->setChecked(true);
        w->box(2)->setChecked(true);
        QVERIFY(w->box(2)->isEnabled());
        w->box(1)->setChecked(false);
        QVERIFY(!w->box(2)->isChecked());
        QVERIFY(!w->box(2)->isEnabled());
        w->box(5)->setChecked(true);
        w->box(7)->setChecked(true);
        w->box(0)->setChecked(true);
        w->show();
        test::keepShot(*w, QStringLiteral("warehouse_parameters"));
        {
            TestDialogScript script;
            script.message(QStringLiteral("参数信息保存完毕!"));
            w->confirm();
        }
        QCOMPARE(loadWarehouseParameters(*conn), (QVector<int> {1, 0, 0, 0, 0, 1, 0, 1, 1}));
        QCOMPARE(frame->stockOptions().KF_Area, 1);
        QCOMPARE(conn->scalar("SELECT ItemValue FROM Gy_AccInformation WHERE ItemCode = 'KFInit'").toString(), "1");
        KF_FrmAccInfo again(*frame);
        QVERIFY(!again.okButton()->isEnabled());
        QVERIFY(!again.box(0)->isEnabled());
        conn->exec("UPDATE Gy_AccInformation SET ItemValue = '0' WHERE SystemCode = 'KF' AND ItemCode <> 'KF_Check'");
    }

    // 确定 and 取消 at the right end of a row at each dialog's foot, by their captions and object
    // names; Enter presses neither where the dialog keeps Enter for its search box; the
    // chooser's tick boxes stand at the row's left.
    void dialogKeyRows()
    {
        Balance_KF_HandBalance hand(*frame);
        const auto captioned = [](QDialog& d, const QString& caption) {
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->text() == caption)
                    return b;
            return static_cast<QPushButton*>(nullptr);
        };
        const struct
        {
            const char* name;
            std::function<std::unique_ptr<QDialog>()> make;
            QStringList row;
        } cases[] = {
            {"KF_FrmStartFinish",
             [&] { return std::make_unique<KF_FrmStartFinish>(*frame); },
             {"~", "确定(&O) QdCommand0", "取消(&C) QdCommand1", "foot"}},
            {"KF_FrmAccInfo",
             [&] { return std::make_unique<KF_FrmAccInfo>(*frame); },
             {"~", "确定(&O)", "取消(&C)", "foot"}},
            {"XT_ItemHelp",
             [&] { return std::make_unique<XT_ItemHelp>(*frame); },
             {"~", "确定(&O) QdCommand plain", "取消(&C) QxCommand plain", "foot"}},
            {"Balance_KF_InOut",
             [&] { return std::make_unique<Balance_KF_InOut>(*frame, hand); },
             {"QCheckBox 全选", "QCheckBox 全消", "~", "确定(&O)", "取消(&C)", "foot"}},
        };
        for (const auto& c : cases) {
            const std::unique_ptr<QDialog> d = c.make();
            QCOMPARE(d->objectName(), QString::fromLatin1(c.name));
            QPushButton* ok = captioned(*d, QStringLiteral("确定(&O)"));
            QVERIFY2(ok != nullptr, c.name);
            QCOMPARE(test::keyRow(*d, ok), c.row);
        }
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TstOpeningWindows tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_opening_windows.moc"
