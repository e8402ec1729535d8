// The stock planning reports on a fresh account set: the safe quantity calculated from the daily
// quantities (the worked example and its edges), the safe stock analysis with its conditions,
// the new safe quantities saved from the grid in one transaction; the stock forecast's month
// rules, terms and arithmetic; the product sales statistics by customer and day with its
// periods and day columns; the monthly material plan trace with its checks and formats.

#include <QApplication>
#include <QTest>

#include "common/forms/celledit/cell_editor_grid.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/stock/stock_audit.h"
#include "libs/warehouse/reports/stock_planning_reports.h"
#include "libs/warehouse/reports/stock_planning_store.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/document_list_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"
#include "tests/support/shown_decimals.h"
#include "tests/support/stock_window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

using namespace qorv;
using namespace qorv::stockvale;

namespace {

// A stock document of one line, stored as it stands (not posted) unless `audited`.
void addLine(Connection& c, qint64 id, const char* billCode, const QDate& date, const QString& material, double in,
             double out, const QString& customer = QString(), const QString& wh = QStringLiteral("01"),
             bool audited = false)
{
    {
        Transaction tx(c);
        c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, kjYear, Period, "
               "CusCode, DeptCode, KFChecker) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'D1', '')",
               {id, QString::fromLatin1(billCode), QStringLiteral("N%1").arg(id), wh, in > 0 ? 1 : 0, date, date.year(),
                date.month(), customer.isEmpty() ? QVariant() : QVariant(customer)});
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, FactReceiptQuan, FactIssueQuan, QuanIssue) "
               "VALUES (?, 1, ?, ?, ?, ?)",
               {id, material, in ? QVariant(in) : QVariant(), out ? QVariant(out) : QVariant(),
                out ? QVariant(out) : QVariant()});
        tx.commit();
    }
    if (audited) {
        StockAudit a;
        a.documentId = id;
        a.auditor = QStringLiteral("主管.李四");
        QCOMPARE(postStockAudit(c, a), StockAuditResult::Done);
    }
}

// The rows of the grid, each its cells of `codes` joined by blanks; `painted`: the texts as the
// grid shows them, its column formats applied.
QStringList rows(const DocumentListWindow& list, const QStringList& codes, bool painted = false)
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

}   // namespace

class TstStockPlanning : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    template <PlanningReport Kind> test::OpenedList<StockReportList<Kind>, StockReportQuery<Kind>> open()
    {
        return test::openDocumentList<StockReportList<Kind>, StockReportQuery<Kind>>(*frame);
    }

    // "保存" on the list, with the one message it is to show.
    template <class Opened> static void save(Opened& o, const QString& message)
    {
        TestDialogScript script;
        script.message(message);
        o.list->runKey(QStringLiteral("bc"));
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBPLANNING")));
        Connection& c = *conn;
        addWarehouses({"01", "02"}, {"01", "02"});
        c.exec("INSERT INTO Gy_Department (DeptCode, DeptName) VALUES ('D1', '印刷车间')");
        c.exec("INSERT INTO Gy_Customer (CusCode, CusName) VALUES ('C1', '出版社'), ('C2', '印务公司')");
        c.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName) VALUES ('01', '纸张'), ('0101', '铜版纸类')");
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, InvSortCode, Safety, advcourse, "
               "SafeQuan, isproduce, issale) VALUES "
               "('M1', '铜版纸', '787*1092', '张', '0101', 2, 3, 10, 0, 0), "
               "('M2', '胶版纸', '', '张', '0101', 0, 3, 5, 0, 0), "
               "('M3', '白卡纸', NULL, '张', '01', 1, 0, 0, 0, 0), "
               "('M4', '油墨', '', '千克', '02', NULL, 1, 0, 0, 0), "
               "('P1', '画册', '', '册', '03', 0, 0, 0, 1, 1)");
        c.exec("INSERT INTO Kf_NowQuan (MNumber, WhCode, EndQuan) VALUES ('M1', '01', 4), ('M1', '02', 6)");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
        startStockFrame();
        // M1's received quantities: 4 on the 19th, 5 + 3 on the 20th; the 17th lies outside a
        // window of 2 days.
        addLine(c, 1, "1203", {2026, 5, 19}, "M1", 4, 0);
        addLine(c, 2, "1203", {2026, 5, 20}, "M1", 5, 0);
        addLine(c, 3, "1206", {2026, 5, 20}, "M1", 3, 0);
        addLine(c, 4, "1203", {2026, 5, 17}, "M1", 100, 0);
    }
    void cleanupTestCase() { closeStockWindows(); }

    // N values averaged and S days back, S the factor of the deviation.
    void safeQuantity_data()
    {
        QTest::addColumn<double>("safety");
        QTest::addColumn<int>("advcourse");
        QTest::addColumn<QString>("expected");
        // Sums 4 and 8 in slots 0 and 1 of 4: m = 12 / 3, V = (0 + 16 + 16) / 3.
        QTest::newRow("worked example") << 2.0 << 3 << "6.53197264742181";
        QTest::newRow("no days averaged") << 2.0 << 0 << "0";
        QTest::newRow("negative safety: no window") << -1.0 << 3 << "0";
        // Two dates, N + 1 = 2 slots: both in the mean (12), the last not in the deviation.
        QTest::newRow("N + 1 dates") << 2.0 << 1 << "16";
        // Three days back the 17th counts too: more dates than slots (100, 4, 8), all in the mean
        // (112), the first two in the deviation (12).
        QTest::newRow("more dates than slots") << 3.0 << 1 << "36";
    }
    void safeQuantity()
    {
        QFETCH(double, safety);
        QFETCH(int, advcourse);
        QFETCH(QString, expected);
        const double got = calcSafeQuan(*conn, QStringLiteral("M1"), safety, advcourse, QDate(2026, 5, 20));
        QCOMPARE(QString::number(got, 'g', 15), expected);
    }

    // The materials with a safety setting; the class exactly, the calculation on request. The
    // quantities are shown at the login's decimals of quantities (three here, so that the
    // stored text or a fixed two would show).
    void safeStockList()
    {
        const test::ShownDecimals decimals(frame->login(), {.amounts = 1, .quantities = 3, .prices = 4});
        auto o = open<PlanningReport::SafeStock>();
        const QStringList codes {"001", "002", "003", "004", "005", "006", "007", "008"};
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, codes), QStringList({"M1 铜版纸 787*1092 张 10 10  10", "M3 白卡纸  张    "}));
        o.query->Chk(1)->setChecked(true);
        test::runListQuery(o);
        QCOMPARE(o.list->cellText(o.list->CxbbGrid.fixedRows(), "007"), QStringLiteral("6.53197264742181"));
        QCOMPARE(o.list->cellText(o.list->CxbbGrid.fixedRows() + 1, "007"), QString());   // advcourse 0
        QCOMPARE(rows(*o.list, {"005", "006", "007"}, true).value(0), QStringLiteral("10.000 10.000 6.532"));
        test::keepShot(*o.list, "safe_stock_analysis");
        // Class 01 itself: not its sub-class 0101.
        o.query->setText(0, QStringLiteral("纸张"));
        o.query->setTag(0, QStringLiteral("01"));
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"001"}), QStringList {"M3"});
        o.query->clearBoxes();
        o.query->setText(1, QStringLiteral("M2"));   // safety 0: nothing
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"001"}), QStringList {});
        o.query->clearBoxes();
    }

    // The new safe quantity is edited with the grid's cell editor as the layout says: only its
    // column opens; emptied and left, the row is refused with the column's message and the
    // editor opens on it again, and the save then writes nothing; a value typed is saved. A
    // lookup the layout gives the column puts its button on the editor.
    void safeStockEditor()
    {
        auto o = open<PlanningReport::SafeStock>();
        test::runListQuery(o);
        CellEditorGrid* g = o.list->cellEditor();
        QVERIFY(g);
        const int first = g->fixedRows(), col = o.list->column(QStringLiteral("008"));
        QVERIFY(g->isEditableCell(first, col));
        QVERIFY(!g->isEditableCell(first, o.list->column(QStringLiteral("006"))));
        g->select(first, col);
        g->editCell();
        QVERIFY(g->isEditing());
        g->setEditText(QString());
        const QString required = QStringLiteral("新安全库存不能为空!");
        {
            TestDialogScript script;
            script.message(required);
            QVERIFY(!g->finishEditAndSave());
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(g->isEditing());
        QCOMPARE(g->row(), first);
        QCOMPARE(g->col(), col);
        test::keepShot(*o.list, "safe_stock_editor");
        save(o, required);
        QCOMPARE(conn->scalar("SELECT SafeQuan FROM Gy_Material WHERE MNumber = 'M1'").toDouble(), 10.0);
        g->setEditText(QStringLiteral("15"));
        save(o, safeStockSavedText);
        QTRY_VERIFY(!o.list->Timer1->isActive());
        o.list->finishLoad();
        QCOMPARE(conn->scalar("SELECT SafeQuan FROM Gy_Material WHERE MNumber = 'M1'").toDouble(), 15.0);
        conn->exec("UPDATE Gy_Material SET SafeQuan = 10 WHERE MNumber = 'M1'");

        conn->exec("UPDATE xt_grid SET Help_Flag = 1, Help_Code = 'KF_StockMaterialHelp' "
                   "WHERE Grid_Code = 'Kf_frmSafeStock' AND ColIndex = '008'");
        auto looked = open<PlanningReport::SafeStock>();
        conn->exec("UPDATE xt_grid SET Help_Flag = 0, Help_Code = NULL WHERE Grid_Code = 'Kf_frmSafeStock' "
                   "AND ColIndex = '008'");
        CellEditorGrid* h = looked.list->cellEditor();
        QCOMPARE(h->colComboList(h->findColumn(QStringLiteral("008"))), QStringLiteral("..."));
        QVERIFY(g->colComboList(col).isEmpty());
    }

    // The save writes every row's new quantity (its leading number, 0 for none) in one
    // transaction, with the edit still open; then the list shows the saved values.
    void saveSafeStock()
    {
        auto o = open<PlanningReport::SafeStock>();
        test::runListQuery(o);
        Grid& g = o.list->CxbbGrid;
        const int first = g.fixedRows(), col = o.list->column(QStringLiteral("008"));
        g.setTextMatrix(first + 1, col, QStringLiteral("abc"));
        g.select(first, col);
        g.editCell();
        QVERIFY(g.isEditing());
        // Typed into the quantity column only digits pass; a text set in the editor is saved by
        // its leading number.
        g.setEditText(QString());
        QTest::keyClicks(g.editWindow()->focusProxy() ? g.editWindow()->focusProxy() : g.editWindow(),
                         QStringLiteral("1x2"));
        QCOMPARE(g.editText(), QStringLiteral("12"));
        g.setEditText(QStringLiteral("12kg"));
        save(o, safeStockSavedText);
        QTRY_VERIFY(!o.list->Timer1->isActive());
        o.list->finishLoad();
        QCOMPARE(conn->scalar("SELECT SafeQuan FROM Gy_Material WHERE MNumber = 'M1'").toDouble(), 12.0);
        QCOMPARE(conn->scalar("SELECT SafeQuan FROM Gy_Material WHERE MNumber = 'M3'").toDouble(), 0.0);
        QCOMPARE(rows(*o.list, {"001", "006", "008"}), QStringList({"M1 12 12", "M3  "}));
        conn->exec("UPDATE Gy_Material SET SafeQuan = 10 WHERE MNumber = 'M1'");
        // An empty grid saves nothing and says nothing.
        o.query->setText(1, QStringLiteral("M2"));
        test::runListQuery(o);
        o.list->runKey(QStringLiteral("bc"));
        o.query->clearBoxes();
    }

    // (the four receipt columns - the four issue columns) / 4 + safe stock.
    void forecastArithmetic_data()
    {
        QTest::addColumn<QList<double>>("terms");   // cur, fir, sec, thr in; the same out; safe
        QTest::addColumn<double>("forecast");
        QTest::newRow("receipts only") << QList<double> {40, 10, 20, 30, 0, 0, 0, 0, 5} << 40.0;
        QTest::newRow("safe stock only") << QList<double> {0, 0, 0, 0, 0, 0, 0, 0, 150} << 150.0;
        QTest::newRow("negative") << QList<double> {0, 0, 0, 0, 8, 0, 0, 0, 0} << -2.0;
    }
    void forecastArithmetic()
    {
        QFETCH(QList<double>, terms);
        QFETCH(double, forecast);
        const ForecastTerms t {terms[0], terms[1], terms[2], terms[3], terms[4],
                               terms[5], terms[6], terms[7], terms[8]};
        QCOMPARE(stockForecast(t), forecast);
    }

    // The earliest month follows the first period whose warehouse is open; month texts.
    void forecastMonths()
    {
        QCOMPARE(earliestForecastMonth(*conn, {2026, 5, 20}), QDate(2026, 2, 1));
        conn->exec("UPDATE Gy_kjrlb SET Kfjzbz = 1");
        QCOMPARE(earliestForecastMonth(*conn, {2026, 5, 20}), QDate(2026, 5, 1));
        conn->exec("UPDATE Gy_kjrlb SET Kfjzbz = CASE WHEN Period < 12 THEN 1 ELSE 0 END");
        QCOMPARE(earliestForecastMonth(*conn, {2026, 5, 20}), QDate(2027, 1, 1));
        conn->exec("UPDATE Gy_kjrlb SET Kfjzbz = 0");
        QCOMPARE(forecastMonth(QStringLiteral("2009-1")), QDate(2009, 1, 1));
        QCOMPARE(forecastMonth(QStringLiteral("2009-01-15")), QDate(2009, 1, 1));
        QVERIFY(!forecastMonth(QStringLiteral("2009")).isValid());
        QVERIFY(!forecastMonth(QStringLiteral("abc-de")).isValid());
    }

    // The forecast window: its month checks, then the terms of the base month and the three
    // months before it from posted stock, current and safe stock.
    void forecastWindow()
    {
        Connection& c = *conn;
        addLine(c, 20, "1203", {2026, 4, 3}, "M4", 40, 0, {}, QStringLiteral("01"), true);   // base month
        addLine(c, 21, "1203", {2026, 3, 3}, "M4", 10, 0, {}, QStringLiteral("01"), true);   // first before
        addLine(c, 22, "1203", {2026, 2, 3}, "M4", 20, 0, {}, QStringLiteral("01"), true);   // second
        addLine(c, 23, "1203", {2026, 1, 3}, "M4", 30, 0, {}, QStringLiteral("01"), true);   // third
        addLine(c, 24, "1206", {2026, 4, 9}, "M4", 0, 8, {}, QStringLiteral("02"), false);   // not posted
        c.exec("UPDATE Gy_Material SET SafeQuan = 5 WHERE MNumber = 'M4'");
        const test::ShownDecimals decimals(frame->login(), {.amounts = 1, .quantities = 3, .prices = 4});
        auto o = open<PlanningReport::Forecast>();
        QCOMPARE(o.query->text(0), QStringLiteral("2026-02"));   // the month after open period 1
        for (const auto& [text, message] : QList<QPair<QString, QString>> {
                 {"", forecastEmptyText}, {"2026-01", forecastEarlyText}, {"2026-13", forecastNoDateText}}) {
            o.query->setText(0, text);
            TestDialogScript script;
            script.message(message);
            o.query->QdCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
            QVERIFY(!o.list->Timer1->isActive());
        }
        o.query->setText(0, QStringLiteral("2026-05"));
        test::runListQuery(o);
        const QStringList codes {"001", "005", "006", "007", "008", "009", "012", "013", "014", "015"};
        const auto row = [](QStringList cells) { return cells.join(QLatin1Char(' ')); };
        QCOMPARE(rows(*o.list, codes),
                 QStringList({row({"M1", "", "", "", "", "", "", "10", "10", "10"}),
                              row({"M4", "40", "10", "30", "60", "", "", "100", "5", "40"})}));
        // Shown at the login's decimals of quantities.
        QCOMPARE(rows(*o.list, {"005", "006", "013", "014", "015"}, true).value(1),
                 QStringLiteral("40.000 10.000 100.000 5.000 40.000"));
        // A material code with an apostrophe is a value: nothing matches.
        o.query->setText(3, QStringLiteral("M'4"));
        o.query->setTag(3, QStringLiteral("M'4"));
        test::runListQuery(o);
        QCOMPARE(rows(*o.list, {"001"}), QStringList {});
    }

    // Closed periods of the login year and the next; finished goods for sale by customer and
    // day, the total column and the total row.
    void salesStatistics()
    {
        Connection& c = *conn;
        QCOMPARE(closedWarehousePeriods(c, 2026), QStringList {"2026.01"});
        c.exec("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE Kjyear = 2026 AND Period <= 3");
        QCOMPARE(closedWarehousePeriods(c, 2026), QStringList({"2026.01", "2026.02", "2026.03", "2026.04"}));
        c.exec("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE Kjyear = 2026");
        QCOMPARE(closedWarehousePeriods(c, 2026).size(), 12);
        c.exec("UPDATE Gy_kjrlb SET Kfjzbz = CASE WHEN Period <= 1 THEN 1 ELSE 0 END WHERE Kjyear = 2026");
        // The statistics count posted issues only (an unaudited one moved no goods).
        addLine(c, 30, "1205", {2026, 2, 1}, "P1", 0, 3, QStringLiteral("C2"), QStringLiteral("01"), true);
        addLine(c, 31, "1205", {2026, 2, 1}, "P1", 0, 2, QStringLiteral("C2"), QStringLiteral("01"), true);
        addLine(c, 32, "1205", {2026, 2, 28}, "P1", 0, 4, QStringLiteral("C2"), QStringLiteral("01"), true);
        addLine(c, 33, "1205", {2026, 2, 10}, "P1", 0, 7, QStringLiteral("C1"), QStringLiteral("01"), true);
        addLine(c, 34, "1205", {2026, 2, 11}, "M1", 0, 9, QStringLiteral("C1"), QStringLiteral("01"),
                true);   // not a finished good
        addLine(c, 35, "1204", {2026, 2, 11}, "P1", 0, 9, QStringLiteral("C1"), QStringLiteral("01"),
                true);                                                              // not a sale issue
        addLine(c, 36, "1205", {2026, 2, 12}, "P1", 0, 50, QStringLiteral("C1"));   // not audited
        auto o = open<PlanningReport::Sales>();
        QCOMPARE(o.query->Combo(1)->count(), 2);
        o.query->Combo(1)->setCurrentIndex(1);   // 2026.02: 28 days
        test::runListQuery(o);
        Grid& g = o.list->CxbbGrid;
        QCOMPARE(g.cols(), 3 + 28 + 1);
        QCOMPARE(g.textMatrix(0, 3), QStringLiteral("1号"));
        QCOMPARE(g.textMatrix(0, 30), QStringLiteral("28号"));
        QCOMPARE(g.textMatrix(0, 31), QStringLiteral("合计"));
        QStringList got;
        for (int r = g.fixedRows(); r < g.rows(); ++r)
            got << QStringList {g.textMatrix(r, 1), g.textMatrix(r, 3), g.textMatrix(r, 12), g.textMatrix(r, 30),
                                g.textMatrix(r, 31)}
                       .join(QLatin1Char(' '));
        QCOMPARE(got, QStringList({"C1  7  7", "C2 5  4 9", "合计 5 7 4 16"}));
        {
            // Shown with four decimals and groups whatever the login's decimals.
            const test::ShownDecimals decimals(frame->login(), {.amounts = 1, .quantities = 2, .prices = 3});
            QStringList shown;
            for (int col : {3, 12, 30, 31})
                shown << g.textDisplay(g.rows() - 1, col);
            QCOMPARE(shown.join(QLatin1Char(' ')), QStringLiteral("5.0000 7.0000 4.0000 16.0000"));
        }
        QVERIFY(o.list->Lab_Conditions->text().contains(QStringLiteral("会计期间: 2026.02")));
        test::keepShot(*o.list, "product_sales_statistics");
        // A 31-day month: the total in column 34.
        c.exec("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE Kjyear = 2026 AND Period <= 2");
        o.query->Combo(1)->addItem(QStringLiteral("2026.03"));
        o.query->Combo(1)->setCurrentText(QStringLiteral("2026.03"));
        test::runListQuery(o);
        QCOMPARE(g.cols(), 35);
        QCOMPARE(g.textMatrix(0, 33), QStringLiteral("31号"));
        QCOMPARE(o.list->dataRows(), 0);
        c.exec("UPDATE Gy_kjrlb SET Kfjzbz = 0");
    }

    // The plan lines beside their issues; the dialog's required year; the formats; a print.
    void planTrace()
    {
        Connection& c = *conn;
        c.exec("INSERT INTO PP_OtherPlan (PlanID, kjYear, period, deptcode, MNumber, DemandNumber) VALUES "
               "(1, 2026, 3, 'D1', 'M1', 8), (2, 2026, 3, 'D1', 'M3', 1234.5), (3, 2026, 4, 'D1', 'M1', 0), "
               "(4, 2025, 3, 'D1', 'M1', 2)");
        addLine(c, 40, "1204", {2026, 3, 5}, "M1", 0, 2);
        auto o = open<PlanningReport::PlanTrace>();
        {
            TestDialogScript script;
            script.message(QStringLiteral("计划年度不能为空!"));
            o.query->QdCommand->click();
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        o.query->setText(0, QStringLiteral("2026"));
        const QStringList codes {"001", "002", "003", "004", "008", "009", "010", "011"};
        const QStringList formatted {"2026 3 印刷车间 M1 8.0000 2.00 2.00 25.00", "2026 3 印刷车间 M3 1,234.5000   ",
                                     "2026 4 印刷车间 M1 0.0000   "};
        {
            // Its own formats, whatever the login's decimals, as the clerk sees them too.
            const test::ShownDecimals decimals(frame->login(), {.amounts = 1, .quantities = 3, .prices = 4});
            test::runListQuery(o);
            QCOMPARE(rows(*o.list, codes), formatted);
            QCOMPARE(rows(*o.list, codes, true), formatted);
        }
        o.query->setText(1, QStringLiteral("4"));
        o.query->setText(2, QStringLiteral("3"));   // from after to: nothing
        test::runListQuery(o);
        QCOMPARE(o.list->dataRows(), 0);
        o.query->setText(1, QString());
        o.query->setText(2, QString());
        test::runListQuery(o);
        // Its names and texts whole, the columns take two sheets across.
        QCOMPARE(test::previewPages(*o.list, QStringLiteral("material_plan_trace")), 2);
        test::keepShot(*o.list, "material_plan_trace");
        // Closed, it logs "完成" under the plan list's function too.
        c.exec("INSERT INTO Xt_xtgnb (gnbm, sjgnbm, gnmc, gnsy, gnms) VALUES ('129901', '12', '计划执行', "
               "'Mrp_OtherPlanExecuteList', '计划执行情况')");
        c.exec("DELETE FROM System_Log");
        o.list->close();
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM System_Log WHERE WorkList = '计划执行情况' AND State = '完成'").toInt(),
                 1);
        c.exec("DELETE FROM Xt_xtgnb WHERE gnsy = 'Mrp_OtherPlanExecuteList'");
    }
};

QTEST_MAIN(TstStockPlanning)
#include "tst_stock_planning.moc"
