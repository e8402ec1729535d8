// The stock analyses on a fresh account set: the shelf-life alert (states against the operation
// date, the operator's warehouses, the date order), the stock age (days since the bill date, the
// kept current date), the slow-moving goods (the judgement read with the turnover range and the
// state, the basis column shown) and the reconciliation of the material ledger with costing,
// paged through the warehouses that differ; the stock alerts' figures as shown.

#include <QApplication>
#include <QTest>

#include "common/forms/frame/library_frame.h"
#include "common/forms/print/preview_window.h"
#include "libs/warehouse/analyses/stock_alerts.h"
#include "libs/warehouse/analyses/stock_analyses.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/print/print_document.h"
#include "platform/print/print_output.h"
#include "tests/support/document_list_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/typing.h"
#include "tests/support/shown_decimals.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace qorv;
using namespace qorv::stockvale;

namespace {

// A stored, audited receipt of one batch line (its expiry date, when any) and the batch's stock.
void addBatch(Connection& c, qint64 id, const QString& wh, const char* material, const char* batch, const QDate& billed,
              const QDate& expiry, double quantity)
{
    Transaction tx(c);
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, kjYear, Period, "
           "SupplierCode, Maker, KFChecker) VALUES (?, '1201', ?, ?, 1, ?, 2026, 5, 'S1', '仓管.张三', '主管.李四')",
           {id, QStringLiteral("R%1").arg(id, 3, 10, QLatin1Char('0')), wh, billed});
    c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, BatchNum, FactReceiptQuan, InvalidDate) "
           "VALUES (?, 1, ?, ?, ?, ?)",
           {id, QString::fromLatin1(material), QString::fromLatin1(batch), quantity,
            expiry.isValid() ? QVariant(expiry) : QVariant(QMetaType(QMetaType::QDate))});
    c.exec("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum) VALUES (?, 1, ?, ?, ?)",
           {id, wh, QString::fromLatin1(material), QString::fromLatin1(batch)});
    c.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, BatchNum, EndQuan) VALUES (?, ?, ?, ?)",
           {QString::fromLatin1(material), wh, QString::fromLatin1(batch), quantity});
    tx.commit();
}

// A stored stock document of warehouse `wh` whose audit posted, without batch, quantities of
// `material` (an issue's negative) into storage areas: `moves` by area.
void addPosted(Connection& c, qint64 id, const QString& wh, const char* material, const QDate& billed,
               const QList<std::pair<const char*, double>>& moves)
{
    const bool receipt = moves.first().second > 0;
    Transaction tx(c);
    c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, kjYear, Period, "
           "SupplierCode, Maker, KFChecker) VALUES (?, ?, ?, ?, ?, ?, 2026, 5, 'S1', '仓管.张三', '主管.李四')",
           {id, QString::fromLatin1(receipt ? "1201" : "1204"), QStringLiteral("R%1").arg(id, 3, 10, QLatin1Char('0')),
            wh, receipt ? 1 : 0, billed});
    for (const auto& [area, quantity] : moves)
        c.exec("INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, "
               "AssiUnitCode, Quan, AssiQuan) VALUES (?, ?, ?, ?, '', '', '', '', ?, 0)",
               {id, QString::fromLatin1(material), wh, QString::fromLatin1(area), quantity});
    tx.commit();
}

}   // namespace

class TstStockAnalyses : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    template <StockAnalysis Kind> test::OpenedList<StockReportList<Kind>, StockReportQuery<Kind>> open()
    {
        return test::openDocumentList<StockReportList<Kind>, StockReportQuery<Kind>>(*frame);
    }
    // The rows an alert lists for the dialog's conditions as they open, as the grid shows them.
    template <class List, class Query> QStringList alertRows(const QStringList& codes)
    {
        auto o = test::openDocumentList<List, Query>(*frame);
        test::runListQuery(o);
        return rows(*o.list, codes, true);
    }
    // The rows of the grid, each its cells of `codes` joined by blanks.
    // `painted`: the texts as the grid shows them, its column formats applied.
    static QStringList rows(const DocumentListWindow& list, const QStringList& codes, bool painted = false)
    {
        QStringList got;
        for (int r = list.CxbbGrid.fixedRows(); r < list.CxbbGrid.rows(); ++r) {
            QStringList cells;
            for (const QString& c : codes)
                cells << (painted ? list.CxbbGrid.textDisplay(r, list.column(c)) : list.cellText(r, c));
            got << cells.join(QLatin1Char(' '));
        }
        return got;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBANALYSES")));
        Connection& c = *conn;
        addWarehouses({"01", "02", "09"}, {"01", "02"});   // not "09": another storekeeper's
        c.exec("INSERT INTO Gy_Supplier (SupplierCode, SupplierName) VALUES ('S1', '纸业公司')");
        c.exec("INSERT INTO Gy_Material (MNumber, MName, stopflag, safequan, highstorage, lowstorage) "
               "VALUES ('M1', '铜版纸', 0, 5, 20, 2), ('M2', '胶版纸', 0, 0, 0, 0), ('M3', '白卡纸', 0, 0, 100, 0)");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
    }
    void cleanupTestCase() { closeStockWindows(); }
    void init()
    {
        startStockFrame();
        for (const char* t : {"kf_batch", "Kf_NowQuan", "Kf_NowQuanMove", "Kf_NowQuanAdjust", "Gy_InOutSub",
                              "Gy_InOutMain", "Chhs_Mate", "KF_MateLedger"})
            conn->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // The batches with an expiry date: due, one day off either way, of the operator's warehouses
    // (not 09) unless one is chosen; "state days" after material and batch.
    void shelfLife_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QStringList>("rows");
        const QStringList all {"M1 B1 仓库01 2026-05-20 到期 0 纸业公司 10",
                               "M1 B2 仓库01 2026-05-21 接近 1 纸业公司 5",
                               "M2 B3 仓库02 2026-05-19 过期 1 纸业公司 7"};
        QTest::newRow("operator's warehouses") << ""
                                               << ""
                                               << ""
                                               << "" << all;
        QTest::newRow("warehouse 09 chosen") << "仓库09"
                                             << ""
                                             << ""
                                             << "" << QStringList {"M3 B5 仓库09 2026-06-30 接近 41 纸业公司 3"};
        QTest::newRow("from the operation date") << ""
                                                 << "2026-05-20"
                                                 << ""
                                                 << "" << all.mid(0, 2);
        QTest::newRow("one day") << ""
                                 << "2026-05-21"
                                 << "2026-05-21"
                                 << "" << all.mid(1, 1);
        QTest::newRow("batch, blanks around") << ""
                                              << ""
                                              << ""
                                              << " B3 " << all.mid(2, 1);
    }
    void shelfLife()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, batch);
        QFETCH(QStringList, rows);
        addBatch(*conn, 1, "01", "M1", "B1", {2026, 5, 1}, {2026, 5, 20}, 10);
        addBatch(*conn, 2, "01", "M1", "B2", {2026, 5, 2}, {2026, 5, 21}, 5);
        addBatch(*conn, 3, "02", "M2", "B3", {2026, 5, 3}, {2026, 5, 19}, 7);
        addBatch(*conn, 4, "02", "M2", "B4", {2026, 5, 4}, {}, 7);   // no expiry date
        addBatch(*conn, 5, "09", "M3", "B5", {2026, 5, 5}, {2026, 6, 30}, 3);
        auto o = open<StockAnalysis::ShelfLife>();
        o.query->setText(0, from);
        o.query->setText(1, to);
        o.query->setText(2, warehouse);
        o.query->setText(5, batch);
        test::runListQuery(o);
        QStringList got = TstStockAnalyses::rows(*o.list, {"001", "006", "005", "007", "008", "009", "010", "011"});
        got.sort();
        QCOMPARE(got, rows);
        if (warehouse.isEmpty() && from.isEmpty() && batch.isEmpty())
            test::keepShot(*o.list, "shelf_life_alert");
    }

    // From after to: the message, the dialog stays, nothing listed.
    void shelfLifeDateOrder()
    {
        auto o = open<StockAnalysis::ShelfLife>();
        o.query->setText(0, QStringLiteral("2026-05-22"));
        o.query->setText(1, QStringLiteral("2026-05-21"));
        TestDialogScript script;
        script.message(QStringLiteral("日期范围应由小到大!"));
        o.query->show();
        o.query->QdCommand->click();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY(o.query->isVisible());
        QVERIFY(!o.list->Timer1->isActive());
    }

    // The age counts the bill date and the current date; bills in number order; Clear keeps the
    // current date; a blank one is refused.
    void stockAge()
    {
        addBatch(*conn, 2, "01", "M1", "B2", {2026, 5, 19}, {}, 5);
        addBatch(*conn, 1, "09", "M1", "B1", {2026, 5, 20}, {}, 10);   // every warehouse, the operator's or not
        addBatch(*conn, 3, "02", "M2", "B3", {2026, 5, 21}, {}, 7);
        auto o = open<StockAnalysis::Age>();
        QCOMPARE(o.query->text(0), QStringLiteral("2026-05-20"));
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"002", "001", "003", "004", "009", "010", "011"}),
                 (QStringList {"R001 2026-05-20 仓库09 M1 10 1 纸业公司", "R002 2026-05-19 仓库01 M1 5 2 纸业公司",
                               "R003 2026-05-21 仓库02 M2 7 0 纸业公司"}));
        test::keepShot(*o.list, "stock_age");
        o.query->setText(4, QStringLiteral("B3"));
        o.query->setText(0, QStringLiteral("2026-06-01"));
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"002", "010"}), QStringList {"R003 12"});
        o.query->Cmd_Clear->click();
        QCOMPARE(o.query->text(0), QStringLiteral("2026-06-01"));
        QCOMPARE(o.query->text(4), QString());
        o.query->setText(0, QString());
        TestDialogScript script;
        script.message(QStringLiteral("当前日期不能为空!"));
        o.query->show();
        o.query->QdCommand->click();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY(o.query->isVisible());
    }

    // Stock without a batch is aged by the receipts it is still made of, the newest first: of
    // 10 + 5 + 4 received into 01 and 12 issued, the 7 left are the 4 of May and 3 of April's 5;
    // in 02 one receipt into two areas (6 + 3) and a later one of 2, less 2 issued, leave 9 over
    // two areas: the 2 and 7 of the 9. Ages on 2026-05-20.
    void stockAgeWithoutBatch()
    {
        addPosted(*conn, 11, "01", "M3", {2026, 3, 1}, {{"", 10}});
        addPosted(*conn, 12, "01", "M3", {2026, 4, 1}, {{"", 5}});
        addPosted(*conn, 13, "01", "M3", {2026, 5, 1}, {{"", 4}});
        addPosted(*conn, 14, "01", "M3", {2026, 5, 10}, {{"", -12}});
        addPosted(*conn, 15, "02", "M3", {2026, 4, 15}, {{"A1", 6}, {"A2", 3}});
        addPosted(*conn, 16, "02", "M3", {2026, 5, 5}, {{"A1", 2}});
        addPosted(*conn, 17, "02", "M3", {2026, 5, 12}, {{"A2", -2}});
        conn->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, EndQuan) VALUES ('M3', '01', '', '', 7), "
                   "('M3', '02', 'A1', '', 8), ('M3', '02', 'A2', '', 1)");
        addBatch(*conn, 18, "01", "M1", "B1", {2026, 5, 19}, {}, 5);
        auto o = open<StockAnalysis::Age>();
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"002", "001", "003", "004", "009", "010"}),
                 (QStringList {"R012 2026-04-01 仓库01 M3 3 50", "R013 2026-05-01 仓库01 M3 4 20",
                               "R015 2026-04-15 仓库02 M3 7 36", "R016 2026-05-05 仓库02 M3 2 16",
                               "R018 2026-05-19 仓库01 M1 5 2"}));
        o.query->setText(4, QStringLiteral("B1"));
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"002", "008"}), QStringList {"R018 B1"});
    }

    // The judgement of May: M1 above its maximum (积压), M3 in stock and not issued (呆滞), M2 out of
    // stock; read with the state and the turnover range; the basis column shows.
    void slowMovers_data()
    {
        QTest::addColumn<int>("basis");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QStringList>("rows");
        // material, maximum, safe stock, stock, over-stock, days, turnover, days per turn, state
        const QString m1 = "M1 20 5 25 5 31 0.4 77.5 积压", m3 = "M3 100 0 30 0 31 0 0 呆滞";
        QTest::newRow("all") << 0 << 0 << ""
                             << "" << QStringList {m1, m3};
        QTest::newRow("slow only") << 0 << 1 << ""
                                   << "" << QStringList {m3};
        QTest::newRow("overstocked only") << 0 << 2 << ""
                                          << "" << QStringList {m1};
        QTest::newRow("turnover up to 0.1") << 0 << 0 << ""
                                            << "0.1" << QStringList {m3};
        QTest::newRow("turnover 0.4 to 0.4") << 0 << 0 << "0.4"
                                             << "0.4" << QStringList {m1};
        QTest::newRow("safe stock basis") << 1 << 0 << ""
                                          << "" << QStringList {"M1 20 5 25 20 31 0.4 77.5 积压", m3};
    }
    void slowMovers()
    {
        QFETCH(int, basis);
        QFETCH(int, type);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(QStringList, rows);
        addBatch(*conn, 1, "01", "M1", "", {2026, 4, 1}, {}, 25);
        addBatch(*conn, 2, "01", "M3", "", {2026, 4, 1}, {}, 30);
        conn->exec(
            "INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, kjYear, "
            "Period, Maker, KFChecker) VALUES (9, '1204', 'I009', '01', 0, ?, 2026, 5, '仓管.张三', '主管.李四')",
            {QDate(2026, 5, 10)});
        conn->exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactIssueQuan) VALUES (9, 1, 'M1', 10)");
        auto o = open<StockAnalysis::SlowMovers>();
        QCOMPARE(o.query->text(0), QStringLiteral("2026-04-20"));
        QCOMPARE(o.query->text(1), QStringLiteral("2026-05-20"));
        o.query->setText(0, QStringLiteral("2026-05-01"));
        o.query->setText(1, QStringLiteral("2026-05-31"));
        o.query->Combo(1)->setCurrentIndex(basis);
        o.query->Combo(2)->setCurrentIndex(type);
        o.query->setText(4, lower);
        o.query->setText(5, upper);
        test::runListQuery(o);
        QCOMPARE(TstStockAnalyses::rows(*o.list, {"001", "005", "006", "007", "008", "009", "010", "011", "012"}),
                 rows);
        const bool safe = basis == 1;
        QCOMPARE(o.list->CxbbGrid.colHidden(o.list->column("005")), safe);
        QCOMPARE(o.list->CxbbGrid.colHidden(o.list->column("006")), !safe);
        if (type == 0 && lower.isEmpty() && !safe)
            test::keepShot(*o.list, "slow_movers");
    }

    // The dialog's checks in their order; Clear keeps the dates and the lists.
    void slowMoverChecks_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("message");
        QTest::newRow("lower without upper") << ""
                                             << "2026-05-20"
                                             << "2"
                                             << ""
                                             << "周转率范围应由小到大!";
        QTest::newRow("no start") << ""
                                  << "2026-05-20"
                                  << ""
                                  << ""
                                  << "起始日期不能为空!";
        QTest::newRow("no end") << "2026-05-01"
                                << ""
                                << ""
                                << ""
                                << "终止日期不能为空!";
        QTest::newRow("reversed") << "2026-05-21"
                                  << "2026-05-20"
                                  << ""
                                  << ""
                                  << "日期范围应由小到大!";
        QTest::newRow("bounds equal") << "2026-05-01"
                                      << "2026-05-20"
                                      << "3"
                                      << "3"
                                      << "";
    }
    void slowMoverChecks()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(QString, message);
        auto o = open<StockAnalysis::SlowMovers>();
        o.query->setText(0, from);
        o.query->setText(1, to);
        o.query->setText(4, lower);
        o.query->setText(5, upper);
        o.query->show();
        TestDialogScript script;
        if (!message.isEmpty())
            script.message(message);
        o.query->QdCommand->click();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QCOMPARE(o.query->isVisible(), !message.isEmpty());
        o.query->Combo(1)->setCurrentIndex(1);
        o.query->Cmd_Clear->click();
        QCOMPARE(o.query->text(0), from);
        QCOMPARE(o.query->text(4), QString());
        QCOMPARE(o.query->Combo(1)->currentText(), QStringLiteral("安全库存量"));
    }

    // The reconciliation of May: the operator's warehouses that differ, page by page; equal
    // closings never listed; a material only the ledger has shows without its name; a chosen
    // warehouse is the one page.
    void reconciliation()
    {
        Connection& c = *conn;
        const auto costing = [&](const char* wh, const char* m, double s, double i, double o) {
            c.exec("INSERT INTO Chhs_Mate (KjYear, Period, WhCode, MNumber, StartQuan, InQuan, OutQuan) "
                   "VALUES (2026, 5, ?, ?, ?, ?, ?)",
                   {QString::fromLatin1(wh), QString::fromLatin1(m), s, i, o});
        };
        const auto ledger = [&](const char* wh, const char* m, double s, double i, double o) {
            c.exec("INSERT INTO KF_MateLedger (KjYear, Period, WhCode, MNumber, StartQuan, ReceiptQuan, IssueQuan) "
                   "VALUES (2026, 5, ?, ?, ?, ?, ?)",
                   {QString::fromLatin1(wh), QString::fromLatin1(m), s, i, o});
        };
        costing("01", "M1", 0, 10, 4);   // 6 against 5
        ledger("01", "M1", 1, 8, 4);
        costing("01", "M2", 0, 10, 10);   // 0 against 0: equal closings
        ledger("01", "M3", 0, 3, 0);      // the ledger's only: named all the same
        costing("02", "M1", 2, 0, 0);     // 2 against nothing
        costing("09", "M1", 9, 0, 0);     // not the operator's
        c.exec("INSERT INTO Chhs_Mate (KjYear, Period, WhCode, MNumber, StartQuan) VALUES (2026, 4, '02', 'M2', 3)");
        auto o = open<StockAnalysis::Reconciliation>();
        QCOMPARE(o.query->Combo(1)->count(), 12);
        QCOMPARE(o.query->Combo(1)->currentText(), QStringLiteral("2026.05"));
        test::runListQuery(o);
        const QStringList codes {"001", "002", "003", "004", "005", "007", "008", "009", "010"};
        QStringList first = rows(*o.list, codes);
        first.sort();
        QCOMPARE(first, (QStringList {"M1-铜版纸  10 4 6 1 8 4 5", "M3-白卡纸      3  3"}));
        QVERIFY(o.list->Lab_Conditions->text().contains(QStringLiteral("仓库:   01--仓库01")));
        QVERIFY(o.list->Lab_Conditions->text().contains(QStringLiteral("会计期间:2026.05")));
        test::keepShot(*o.list, "stock_reconciliation");
        const auto enabled = [&](const char* k) { return o.list->key(QString::fromLatin1(k))->isEnabled(); };
        QVERIFY(enabled("first") && enabled("prev") && enabled("next") && enabled("last"));
        // Back before the first: nothing new, that direction off; then next shows the second.
        o.list->runKey(QStringLiteral("prev"));
        QVERIFY(!enabled("first") && !enabled("prev"));
        QCOMPARE(rows(*o.list, {"001"}).size(), 2);
        o.list->runKey(QStringLiteral("next"));
        o.list->finishLoad();
        QCOMPARE(rows(*o.list, codes), QStringList {"M1-铜版纸 2   2    "});
        QVERIFY(o.list->Lab_Conditions->text().contains(QStringLiteral("02--仓库02")));
        o.list->runKey(QStringLiteral("next"));   // past the last: nothing new
        QVERIFY(!enabled("next") && !enabled("last") && enabled("prev"));
        QCOMPARE(rows(*o.list, codes), QStringList {"M1-铜版纸 2   2    "});
        o.list->runKey(QStringLiteral("prev"));   // back onto the last, then once more: the first
        o.list->finishLoad();
        QCOMPARE(rows(*o.list, codes).size(), 2);
        QVERIFY(enabled("next"));
        // The conditions shown again and cancelled: the page keys are off, the page stays.
        o.query->show();
        o.query->QxCommand->click();
        QVERIFY(!enabled("first") && !enabled("prev") && !enabled("next") && !enabled("last"));
        QCOMPARE(rows(*o.list, codes).size(), 2);
        // Printed under its title with the page line.
        TestDialogScript script;
        int pages = 0;
        script.form<DY_Tybbyldy>([&](DY_Tybbyldy& p) {
            pages = p.Tydy().pageCount();
            const QString dir = qEnvironmentVariable("QORV_SCREENSHOT_DIR");
            if (!dir.isEmpty()) {
                QString why;
                QVERIFY2(writePdf(p.Tydy(), dir + QStringLiteral("/stock_reconciliation.pdf"), {}, &why),
                         qPrintable(why));
            }
            p.key(QStringLiteral("fh"))->trigger();
        });
        o.list->runKey(QStringLiteral("yl"));
        QCOMPARE(pages, 1);
        // One warehouse chosen: its page only, no stepping; another period without differences
        // in any warehouse keeps what is shown.
        o.query->setText(0, QStringLiteral("仓库02"));
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, codes), QStringList {"M1-铜版纸 2   2    "});
        QVERIFY(!enabled("first") && !enabled("next"));
        o.query->setText(0, QString());
        o.query->Combo(1)->setCurrentIndex(5);
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, codes), QStringList {"M1-铜版纸 2   2    "});
        QVERIFY(enabled("first") && enabled("next"));
        // Closed by its frame, the conditions only hide: the page keys stay as they are.
        o.query->show();
        o.query->close();
        QVERIFY(!o.query->isVisible());
        QVERIFY(enabled("first") && enabled("next"));
        // So too when 查询 shows them.
        TestDialogScript byFrame;
        byFrame.form<KF_FrmCollateCxtj>([](KF_FrmCollateCxtj& q) { q.close(); });
        o.list->runKey(QStringLiteral("cx"));
        QVERIFY2(byFrame.finished(), qPrintable(byFrame.report()));
        QVERIFY(enabled("first") && enabled("next"));
    }

    // Current stock of the operator's warehouses: a batch priced by its receipt, a batch of a
    // work-order material and a position without batch by the average purchase price, a zero
    // quantity shown empty; one total row; the attribute option.
    void currentStock_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("operator's warehouses")
            << "" << 0 << QStringList {"M1  4 2.5 10", "M1 B1 10 3 30", "M2 B2  4 0", "合 计  14  40"};
        QTest::newRow("warehouse 02") << "仓库02" << 0 << QStringList {"M2 B2  4 0", "合 计    "};
        QTest::newRow("held for others") << "" << 2 << QStringList {"M2 B2  4 0", "合 计    "};
        QTest::newRow("not held for others")
            << "" << 1 << QStringList {"M1  4 2.5 10", "M1 B1 10 3 30", "合 计  14  40"};
    }
    void currentStock()
    {
        QFETCH(QString, warehouse);
        QFETCH(int, option);
        QFETCH(QStringList, rows);
        Connection& c = *conn;
        c.exec("UPDATE Gy_Material SET avgpurprice = 2.5, gdh = '', IsDgtMnumber = 0 WHERE MNumber = 'M1'");
        c.exec("UPDATE Gy_Material SET avgpurprice = 4, gdh = 'W1', IsDgtMnumber = 1 WHERE MNumber = 'M2'");
        c.exec("INSERT INTO kf_batch (FatherTableNum, SubTableNum, WhCode, MNumber, BatchNum, inprice) "
               "VALUES (1, 1, '01', 'M1', 'B1', 3), (2, 1, '02', 'M2', 'B2', 9)");
        c.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, BatchNum, EndQuan) VALUES ('M1', '01', 'B1', 10), "
               "('M1', '01', '', 4), ('M2', '02', 'B2', 0), ('M1', '09', '', 100)");
        auto o = open<StockAnalysis::CurrentStock>();
        o.query->setText(0, warehouse);
        o.query->option(option)->setChecked(true);
        test::runListQuery(o);
        QStringList got = TstStockAnalyses::rows(*o.list, {"003", "007", "008", "016", "017"});
        const QString total = got.takeLast();
        got.sort();
        QCOMPARE(got << total, rows);
        if (warehouse.isEmpty() && option == 0)
            test::keepShot(*o.list, "current_stock");
    }

    // A warehouse typed into the condition dialog's warehouse box, by its code or its name, is
    // known as the text matches, before any check: its code stands in the box's tag (so the area
    // box's lookup asks for its areas) and the area box is emptied; a text that matches none
    // leaves the tag as it was.
    void currentStockWarehouseKnownAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tag");
        QTest::newRow("code") << "02"
                              << "02";
        QTest::newRow("name") << "仓库02"
                              << "02";
        QTest::newRow("another storekeeper's") << "仓库09"
                                               << "09";
        QTest::newRow("no warehouse") << "仓库7"
                                      << "01";
    }
    void currentStockWarehouseKnownAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, tag);
        auto o = open<StockAnalysis::CurrentStock>();
        QueryDialog& d = *o.query;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.setTag(0, QStringLiteral("01"));
        d.setText(1, QStringLiteral("A1"));
        QLineEdit* box = d.LrText(0)->findChild<QLineEdit*>();
        QVERIFY(box);
        box->setFocus();
        test::enterText(box, QStringLiteral("keys"), typed);
        QCOMPARE(d.text(0), typed);
        QCOMPARE(d.tag(0), tag);
        QCOMPARE(d.text(1), QString());
        d.reject();
    }

    // What the clerk sees of the current stock: a row's quantity, price and amount each grouped
    // at the login's decimals of its kind (three, four and one here, so that a fixed two would
    // show), the total's too.
    void currentStockShownOfItsKinds()
    {
        Connection& c = *conn;
        c.exec("UPDATE Gy_Material SET avgpurprice = 2.5, gdh = '', IsDgtMnumber = 0 WHERE MNumber = 'M1'");
        c.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, BatchNum, EndQuan) VALUES ('M1', '01', '', 1234.5)");
        const test::ShownDecimals decimals(frame->login(), {.amounts = 1, .quantities = 3, .prices = 4});
        auto o = open<StockAnalysis::CurrentStock>();
        test::runListQuery(o);
        QCOMPARE(TstStockAnalyses::rows(*o.list, {"003", "008", "016", "017"}, true),
                 (QStringList {"M1 1,234.500 2.5000 3,086.3", "合 计 1,234.500  3,086.3"}));
    }

    // What the clerk sees of each stock alert: the material's limit, its stock and the
    // difference, quantities all, grouped at the login's decimals of quantities (three here, so
    // that a fixed two or the stored text would show).
    void alertsShowQuantitiesAtTheLoginsDecimals_data()
    {
        QTest::addColumn<QString>("alert");
        QTest::addColumn<double>("stock");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("safe stock") << "safe" << 1234.5 << QStringList {"M1 5.000 1,234.500 1,229.500"};
        QTest::newRow("over-stock") << "over" << 1234.5 << QStringList {"M1 20.000 1,234.500 1,214.500"};
        QTest::newRow("low stock") << "low" << 1.25 << QStringList {"M1 2.000 1.250 0.750"};
    }
    void alertsShowQuantitiesAtTheLoginsDecimals()
    {
        QFETCH(QString, alert);
        QFETCH(double, stock);
        QFETCH(QStringList, rows);
        conn->exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, BatchNum, EndQuan) VALUES ('M1', '01', '', ?)", {stock});
        const test::ShownDecimals decimals(frame->login(), {.amounts = 1, .quantities = 3, .prices = 4});
        const QStringList codes = {"001", "005", "006", "007"};
        QStringList got;
        if (alert == QLatin1String("safe"))
            got = alertRows<KF_AlertSafe, KF_AlertSafeQuery>(codes);
        else if (alert == QLatin1String("over"))
            got = alertRows<KF_AlertExceed, KF_AlertExceedQuery>(codes);
        else
            got = alertRows<KF_AlertMin, KF_AlertMinQuery>(codes);
        QCOMPARE(got, rows);
    }

    // A manager corrects a quantity in the grid: the amount and the total at once, the row with
    // its trail when it is left; a correction of a row a posting changed meanwhile is refused.
    // Another operator opens no editor.
    void currentStockCorrection()
    {
        Connection& c = *conn;
        c.exec("UPDATE Gy_Material SET avgpurprice = 2.5, gdh = '' WHERE MNumber = 'M1'");
        c.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, EndQuan) VALUES ('M1', '01', 4), ('M1', '02', 6)");
        c.exec("UPDATE Gy_Czygl SET ManagerFlag = 0 WHERE czybm = '001'");
        auto o = open<StockAnalysis::CurrentStock>();
        test::runListQuery(o);
        LayoutGrid& g = o.list->CxbbGrid;
        const int first = g.fixedRows(), qty = o.list->column("008");
        g.select(first, qty);
        g.editCell();
        QVERIFY(!g.isEditing());
        c.exec("UPDATE Gy_Czygl SET ManagerFlag = 1 WHERE czybm = '001'");
        g.editCell();
        QVERIFY(g.isEditing());
        g.setEditText(QStringLiteral("5"));
        QVERIFY(g.finishEditing());
        QCOMPARE(o.list->cellText(first, "017"), QStringLiteral("12.5"));
        QCOMPARE(o.list->cellText(first + 2, "008"), QStringLiteral("11"));
        QCOMPARE(o.list->cellText(first + 2, "017"), QStringLiteral("27.5"));
        const qint64 id = o.list->rowId(first);
        QCOMPARE(c.scalar("SELECT EndQuan FROM Kf_NowQuan WHERE NowQuanID = ?", {id}).toDouble(), 4.0);   // not yet
        QVERIFY(o.list->leaveChangedRow());
        QCOMPARE(c.scalar("SELECT EndQuan FROM Kf_NowQuan WHERE NowQuanID = ?", {id}).toDouble(), 5.0);
        QCOMPARE(c.scalar("SELECT OldQuan FROM Kf_NowQuanAdjust WHERE WhCode = '01' AND Quan = 1").toDouble(), 4.0);
        // The second row, changed by a posting since it was listed.
        const qint64 second = o.list->rowId(first + 1);
        c.exec("UPDATE Kf_NowQuan SET EndQuan = EndQuan + 1 WHERE NowQuanID = ?", {second});
        g.select(first + 1, qty);
        g.editCell();
        g.setEditText(QStringLiteral("9"));
        QVERIFY(g.finishEditing());
        {
            TestDialogScript script;
            script.message(QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!"));
            QVERIFY(!o.list->leaveChangedRow());
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(c.scalar("SELECT EndQuan FROM Kf_NowQuan WHERE NowQuanID = ?", {second}).toDouble() != 9.0);
        QCOMPARE(o.list->changedRow(), first + 1);
        c.exec("UPDATE Gy_Czygl SET ManagerFlag = 0 WHERE czybm = '001'");
    }

    // A correction whose row the tidy-up of current stock took away meanwhile (the rebuild
    // writes every position anew, under new ids): nothing is written, neither onto the rebuilt
    // position nor to the trail, no message is shown, and the row counts as saved.
    void correctionOfARowRebuiltAway()
    {
        Connection& c = *conn;
        addPosted(c, 1, QStringLiteral("01"), "M1", QDate(2026, 5, 4), {{"", 4}});
        c.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan) "
               "VALUES ('M1', '01', '', '', '', '', '', 4)");
        c.exec("UPDATE Gy_Czygl SET ManagerFlag = 1 WHERE czybm = '001'");
        auto o = open<StockAnalysis::CurrentStock>();
        test::runListQuery(o);
        LayoutGrid& g = o.list->CxbbGrid;
        const int first = g.fixedRows();
        const qint64 shown = o.list->rowId(first);
        g.select(first, o.list->column("008"));
        g.editCell();
        g.setEditText(QStringLiteral("9"));
        QVERIFY(g.finishEditing());
        c.callProcedure(QStringLiteral("KF_SP_ModiWhNowQuan"), {QStringLiteral("01")});
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Kf_NowQuan WHERE NowQuanID = ?", {shown}).toInt(), 0);
        {
            TestDialogScript script;
            QVERIFY(o.list->leaveChangedRow());
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QCOMPARE(o.list->changedRow(), -1);
        QCOMPARE(c.scalar("SELECT SUM(EndQuan) FROM Kf_NowQuan WHERE MNumber = 'M1'").toDouble(), 4.0);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Kf_NowQuanAdjust").toInt(), 0);
        c.exec("UPDATE Gy_Czygl SET ManagerFlag = 0 WHERE czybm = '001'");
    }
};

QTEST_MAIN(TstStockAnalyses)
#include "tst_stock_analyses.moc"
