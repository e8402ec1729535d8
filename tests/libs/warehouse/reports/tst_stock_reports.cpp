// The daily and monthly stock reports on a fresh account set: per material and grade of the
// operator's warehouses the opening, receipts, issues and closing of the span, posted documents
// only, the conditions of the dialog, the total row, and the preview of the monthly report.

#include <QApplication>
#include <QTest>

#include "common/forms/frame/library_frame.h"
#include "common/documents/stock/stock_audit.h"
#include "libs/warehouse/reports/stock_reports.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_test.h"
#include "tests/support/document_list_test.h"
#include "tests/support/entry_form.h"
#include "tests/support/list_preview.h"
#include "tests/support/screenshots.h"
#include "tests/support/stock_window_fixture.h"
#include "tests/support/shown_decimals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using namespace qorv;
using namespace qorv::stockvale;

namespace {

// A stock document of `date` with one line of `material` (grade `grade`), received when
// `quantity` is positive, else issued; posted by its audit unless `audited` is false.
void addDocument(Connection& c, qint64 id, const QString& wh, const QDate& date, const QString& material,
                 double quantity, const QString& grade = QString(), bool audited = true)
{
    {
        Transaction tx(c);
        c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, kjYear, Period, "
               "KFChecker) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '')",
               {id, quantity > 0 ? QStringLiteral("1203") : QStringLiteral("1206"), QStringLiteral("D%1").arg(id), wh,
                quantity > 0 ? 1 : 0, date, date.year(), date.month()});
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, GradeCode, FactReceiptQuan, FactIssueQuan) "
               "VALUES (?, 1, ?, ?, ?, ?)",
               {id, material, grade.isEmpty() ? QVariant() : QVariant(grade),
                quantity > 0 ? QVariant(quantity) : QVariant(), quantity < 0 ? QVariant(-quantity) : QVariant()});
        tx.commit();
    }
    if (audited) {
        StockAudit a;
        a.documentId = id;
        a.auditor = QStringLiteral("主管.李四");
        QCOMPARE(postStockAudit(c, a), StockAuditResult::Done);
    }
}

}   // namespace

class TstStockReports : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    // The rows as "material/grade opening in out closing", the total row last; `painted`: the
    // texts as the grid shows them, its column formats applied.
    template <class R> QStringList rows(R& r, bool painted = false)
    {
        const auto text = [&](int i, const char* key) {
            return painted ? r.list->CxbbGrid.textDisplay(i, r.list->column(QString::fromLatin1(key)))
                           : r.list->cellText(i, key);
        };
        QStringList out;
        for (int i = r.list->CxbbGrid.fixedRows(); i < r.list->CxbbGrid.rows(); ++i) {
            QStringList cells {text(i, "001") + QLatin1Char('/') + text(i, "009")};
            for (const char* c : {"002", "005", "006", "007", "008"})
                if (QByteArray(c) != "002" || r.list->cellText(i, "001").isEmpty())
                    cells << text(i, c);
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }

    // The title band as it reads: each condition's caption followed by its value.
    template <class R> QString band(R& r)
    {
        QString text;
        for (int i = 0;; ++i) {
            const auto* caption = r.list->template findChild<QLabel*>(QStringLiteral("Lbl_Tslabel%1").arg(i));
            const auto* value = r.list->template findChild<QLabel*>(QStringLiteral("Lbl_Xslabel%1").arg(i));
            if (!caption || !value)
                return text;
            text += caption->text() + value->text();
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBSTOCKREP")));
        Connection& c = *conn;
        addWarehouses({"01", "02", "09"}, {"01", "02"});   // not "09": another storekeeper's
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, InvSortCode) VALUES "
               "('M1', '铜版纸', '787*1092', '张', '0101'), ('M2', '胶版纸', '889*1194', '张', '0102'), "
               "('M3', '油墨', '', '千克', '02')");
        c.exec("INSERT INTO Kf_InvSort (InvSortCode, InvSortName, CodeLevel) VALUES ('01', '纸张', 1), "
               "('0101', '铜版纸类', 2), ('0102', '胶版纸类', 2), ('02', '油墨', 1), ('03', '辅料', 1)");
        // The rows show a grade by its name.
        c.exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('A', 'GRADE-NAME-A'), ('B', '二等品')");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
        startStockFrame();
        frame->stockOptions().KF_Check = 1;
        addDocument(c, 1, "01", {2026, 4, 8}, "M1", 100);
        addDocument(c, 2, "01", {2026, 4, 20}, "M1", -30);
        addDocument(c, 3, "02", {2026, 4, 21}, "M1", 5);
        addDocument(c, 4, "01", {2026, 5, 6}, "M1", 40);
        addDocument(c, 5, "01", {2026, 5, 10}, "M1", -25);
        addDocument(c, 6, "01", {2026, 5, 10}, "M2", 12, "A");
        addDocument(c, 7, "01", {2026, 5, 10}, "M2", 3, "B");
        addDocument(c, 8, "01", {2026, 5, 12}, "M3", 500, QString(), false);   // not audited: nowhere
        addDocument(c, 9, "09", {2026, 5, 12}, "M3", 7);                       // not the operator's warehouse
        addDocument(c, 10, "02", {2026, 6, 2}, "M1", -5);                      // after the span
    }
    void cleanupTestCase() { closeStockWindows(); }

    // May: M1's opening is April's 100 - 30 + 5, its receipts 40 and issues 25; M2 by grade.
    void monthReport()
    {
        auto r = test::openDocumentList<KF_FrmMonthReport, KF_FrmMonthReportCxtj>(*frame);
        r.query->Chk(1)->setChecked(false);   // one total row
        r.query->setText(1, QStringLiteral("2026-05-01"));
        r.query->setText(4, QStringLiteral("2026-05-31"));
        test::runListQuery(r);
        QCOMPARE(rows(r),
                 QStringList({"M1/ 75 40 25 90", "M2/GRADE-NAME-A  12  12", "M2/二等品  3  3", "/ 合计 75 55 25 105"}));
        QCOMPARE(band(r), QStringLiteral("日期范围: 2026-05-01   至   2026-05-31"));
        QCOMPARE(r.list->cellText(r.list->CxbbGrid.fixedRows(), "002"), QStringLiteral("铜版纸"));
        // Beside each row, before the layout's columns (hidden): its class code cut to each of
        // the two class levels; nothing on the total row.
        const Grid& g = r.list->CxbbGrid;
        QStringList levels;
        for (int i = g.fixedRows(); i < g.rows(); ++i)
            levels << g.textMatrix(i, 0) + QLatin1Char('|') + g.textMatrix(i, 1) + QLatin1Char('|') + g.textMatrix(i, 2)
                    + QLatin1Char('|') + g.textMatrix(i, 3);
        QCOMPARE(levels, QStringList({"|01|0101|", "|01|0102|", "|01|0102|", "|||"}));
        QVERIFY(g.colHidden(1) && g.colHidden(2) && r.list->CxbbGrid.beginCol() > 3);
        test::keepShot(*r.list, "stock_month_report");
        // Its names whole, the report prints over two sheets across.
        QCOMPARE(test::previewPages(*r.list, QStringLiteral("stock_month_report")), 2);

        // The material class 0102 and the code range.
        r.query->setText(2, QStringLiteral("胶版纸类"));
        r.query->setTag(2, QStringLiteral("0102"));
        test::runListQuery(r);
        QCOMPARE(rows(r), QStringList({"M2/GRADE-NAME-A  12  12", "M2/二等品  3  3", "/ 合计  15  15"}));
        r.query->setText(2, QString());
        r.query->setTag(2, QString());
        r.query->setText(0, QStringLiteral("M2"));
        r.query->setText(3, QStringLiteral("M9"));
        test::runListQuery(r);
        QCOMPARE(rows(r).size(), 3);
    }

    // One day: the 10th of May, its opening the stock at the start of the day.
    void dayReport()
    {
        auto r = test::openDocumentList<KF_FrmDayReport, KF_FrmDayReportCxtj>(*frame);
        r.query->Chk(1)->setChecked(false);   // one total row
        r.query->setText(1, QStringLiteral("2026-05-10"));
        test::runListQuery(r);
        QCOMPARE(rows(r),
                 QStringList({"M1/ 115  25 90", "M2/GRADE-NAME-A  12  12", "M2/二等品  3  3", "/ 合计 115 15 25 105"}));
        QCOMPARE(band(r), QStringLiteral("日期:   2026-05-10"));
        test::keepShot(*r.list, "stock_day_report");
    }

    // What the clerk sees: each quantity, the total's too, grouped at the login's quantity
    // decimals (three here, so that a fixed two would show), the codes and grades as stored.
    void figuresShownAtTheQuantityDecimals_data()
    {
        QTest::addColumn<bool>("monthly");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("daily") << false
                               << QStringList {"M1/ 115.000  25.000 90.000", "M2/GRADE-NAME-A  12.000  12.000",
                                               "M2/二等品  3.000  3.000", "/ 合计  115.000 15.000 25.000 105.000"};
        QTest::newRow("monthly") << true
                                 << QStringList {"M1/ 75.000 40.000 25.000 90.000", "M2/GRADE-NAME-A  12.000  12.000",
                                                 "M2/二等品  3.000  3.000", "/ 合计  75.000 55.000 25.000 105.000"};
    }
    void figuresShownAtTheQuantityDecimals()
    {
        QFETCH(bool, monthly);
        QFETCH(QStringList, shown);
        const test::ShownDecimals decimals(frame->login(), {.quantities = 3});
        if (monthly) {
            auto r = test::openDocumentList<KF_FrmMonthReport, KF_FrmMonthReportCxtj>(*frame);
            r.query->Chk(1)->setChecked(false);
            r.query->setText(1, QStringLiteral("2026-05-01"));
            r.query->setText(4, QStringLiteral("2026-05-31"));
            test::runListQuery(r);
            QCOMPARE(rows(r, true), shown);
        } else {
            auto r = test::openDocumentList<KF_FrmDayReport, KF_FrmDayReportCxtj>(*frame);
            r.query->Chk(1)->setChecked(false);
            r.query->setText(1, QStringLiteral("2026-05-10"));
            test::runListQuery(r);
            QCOMPARE(rows(r, true), shown);
        }
    }

    // Summed by material class (ticked at load, level 0 chosen): the total "总计" first, then a
    // subtotal above the rows of each class of each level, with the class's code and name;
    // a level alone; classes 02 and 03 moved nothing in these warehouses and have no row. Each
    // subtotal and the total: opening + receipts - issues = closing. Without the grade tick one
    // row per material.
    void classSubtotals_data()
    {
        QTest::addColumn<bool>("month");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("shape");
        QTest::newRow("month, every level")
            << true << 0
            << QStringList {"/ 总计 75 55 25 105", "01/ 75 55 25 105",        "0101/ 75 40 25 90", "M1/ 75 40 25 90",
                            "0102/  15  15",       "M2/GRADE-NAME-A  12  12", "M2/二等品  3  3"};
        QTest::newRow("month, level 1") << true << 1
                                        << QStringList {"01/ 75 55 25 105", "M1/ 75 40 25 90",
                                                        "M2/GRADE-NAME-A  12  12", "M2/二等品  3  3"};
        QTest::newRow("month, level 2") << true << 2
                                        << QStringList {"0101/ 75 40 25 90", "M1/ 75 40 25 90", "0102/  15  15",
                                                        "M2/GRADE-NAME-A  12  12", "M2/二等品  3  3"};
        QTest::newRow("day, every level")
            << false << 0
            << QStringList {"/ 总计 115 15 25 105", "01/ 115 15 25 105",       "0101/ 115  25 90", "M1/ 115  25 90",
                            "0102/  15  15",        "M2/GRADE-NAME-A  12  12", "M2/二等品  3  3"};
    }
    void classSubtotals()
    {
        QFETCH(bool, month);
        QFETCH(int, level);
        QFETCH(QStringList, shape);
        const auto check = [&](auto& r) {
            QVERIFY(r.query->Chk(1)->isChecked());
            QCOMPARE(r.query->Combo(1)->count(), 3);
            QCOMPARE(r.query->Combo(1)->itemText(2), QStringLiteral("2  级"));
            r.query->Combo(1)->setCurrentIndex(level);
            test::runListQuery(r);
            const QStringList got = rows(r);
            QCOMPARE(got, shape);
            const int at = got.indexOf(QRegularExpression(QStringLiteral("^01/.*")));
            if (at >= 0)
                QCOMPARE(r.list->cellText(r.list->CxbbGrid.fixedRows() + at, "002"), QStringLiteral("纸张"));
            if (level == 0)
                test::keepShot(*r.list, month ? "stock_month_report_classes" : "stock_day_report_classes");
            // Unticked and ticked again: level 0 once more.
            r.query->Chk(1)->setChecked(false);
            QVERIFY(!r.query->Combo(1)->isEnabled());
            r.query->Chk(1)->setChecked(true);
            QCOMPARE(r.query->Combo(1)->currentIndex(), 0);
        };
        if (month) {
            auto r = test::openDocumentList<KF_FrmMonthReport, KF_FrmMonthReportCxtj>(*frame);
            QVERIFY(r.query->Chk(2)->isChecked());
            r.query->setText(1, QStringLiteral("2026-05-01"));
            r.query->setText(4, QStringLiteral("2026-05-31"));
            check(r);
            if (level == 0) {
                r.query->Chk(1)->setChecked(false);
                r.query->Chk(2)->setChecked(false);
                test::runListQuery(r);
                QCOMPARE(rows(r), QStringList({"M1/ 75 40 25 90", "M2/  15  15", "/ 合计 75 55 25 105"}));
                // Nothing found: no total row.
                r.query->setText(0, QStringLiteral("X9"));
                test::runListQuery(r);
                QCOMPARE(rows(r), QStringList());
                r.query->setText(0, QString());
            }
        } else {
            auto r = test::openDocumentList<KF_FrmDayReport, KF_FrmDayReportCxtj>(*frame);
            QVERIFY(!r.query->Chk(2));
            r.query->setText(1, QStringLiteral("2026-05-10"));
            check(r);
        }
    }

    // The frame "仓库列表": the operator's warehouses in code order as "name (code) ", all
    // ticked at load; the ticked codes reach the statement as bound values; none ticked gives an
    // empty report without a refusal. Both reports' dialogs have it.
    void warehouseList_data()
    {
        QTest::addColumn<bool>("month");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("shape");
        QTest::newRow("month, all") << true << QList<int> {0, 1}
                                    << QStringList {"M1/ 75 40 25 90", "M2/GRADE-NAME-A  12  12", "M2/二等品  3  3",
                                                    "/ 合计 75 55 25 105"};
        QTest::newRow("month, 01") << true << QList<int> {0}
                                   << QStringList {"M1/ 70 40 25 85", "M2/GRADE-NAME-A  12  12", "M2/二等品  3  3",
                                                   "/ 合计 70 55 25 100"};
        QTest::newRow("month, 02") << true << QList<int> {1} << QStringList {"M1/ 5   5", "/ 合计 5   5"};
        QTest::newRow("month, none") << true << QList<int> {} << QStringList {};
        QTest::newRow("day, 02") << false << QList<int> {1} << QStringList {"M1/ 5   5", "/ 合计 5   5"};
        QTest::newRow("day, none") << false << QList<int> {} << QStringList {};
    }
    void warehouseList()
    {
        QFETCH(bool, month);
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, shape);
        const auto check = [&](auto& r) {
            QueryDialog& d = *r.query;
            QVERIFY(d.Frame3 && d.Lst_Check && d.QxuCommand && d.QxiCommand && !d.Command1);
            QCOMPARE(d.Frame3->title(), QStringLiteral("仓库列表"));
            QCOMPARE(d.Lst_Check->objectName(), QStringLiteral("Lst_WareHouse"));
            QCOMPARE(d.QxuCommand->text(), QStringLiteral("全选"));
            QCOMPARE(d.QxiCommand->text(), QStringLiteral("全消"));
            QCOMPARE(d.Lst_Check->count(), 2);   // not "09": another storekeeper's
            QCOMPARE(d.Lst_Check->item(0)->text(), QStringLiteral("仓库01 (01) "));
            QCOMPARE(d.Lst_Check->item(1)->text(), QStringLiteral("仓库02 (02) "));
            for (int i = 0; i < 2; ++i)
                QCOMPARE(d.Lst_Check->item(i)->checkState(), Qt::Checked);
            if (ticked.size() == 2) {
                d.show();
                test::keepShot(d, month ? "stock_month_report_query" : "stock_day_report_query");
            }
            d.Chk(1)->setChecked(false);   // one total row
            d.QxiCommand->click();
            for (int i : ticked)
                d.Lst_Check->item(i)->setCheckState(Qt::Checked);
            test::runListQuery(r);
            QVERIFY(!d.isVisible());   // no refusal with none ticked
            QCOMPARE(rows(r), shape);
            // The codes go to the statement as values (tested on each document), never into
            // its text; none ticked empties the report.
            const QueryConditions& c = r.list->listCondition();
            QVERIFY(!c.where.contains(QLatin1Char('\'')));
            QCOMPARE(c.where.contains(QStringLiteral("1 = 2")), ticked.isEmpty());
            QStringList codes;
            for (int i : ticked)
                codes << QStringLiteral("0%1").arg(i + 1);
            QCOMPARE(c.warehouses, codes);
            QVariantList params;
            const QString sql = stockReportStatement(monthReportSpan(c), c, params);
            for (const QString& code : codes) {
                QVERIFY(params.contains(QVariant(code)));
                QVERIFY(!sql.contains(QLatin1Char('\'') + code + QLatin1Char('\'')));
            }
            // The dialog keeps its ticks for the next query, "全清(&X)" too; "全选" ticks all.
            d.Cmd_Clear->click();
            for (int i = 0; i < 2; ++i)
                QCOMPARE(d.Lst_Check->item(i)->checkState(), ticked.contains(i) ? Qt::Checked : Qt::Unchecked);
            d.QxuCommand->click();
            for (int i = 0; i < 2; ++i)
                QCOMPARE(d.Lst_Check->item(i)->checkState(), Qt::Checked);
        };
        if (month) {
            auto r = test::openDocumentList<KF_FrmMonthReport, KF_FrmMonthReportCxtj>(*frame);
            r.query->setText(1, QStringLiteral("2026-05-01"));
            r.query->setText(4, QStringLiteral("2026-05-31"));
            check(r);
        } else {
            auto r = test::openDocumentList<KF_FrmDayReport, KF_FrmDayReportCxtj>(*frame);
            r.query->setText(1, QStringLiteral("2026-05-31"));
            check(r);
        }
    }

    // The class view's outline: the subtotal rows the statement brings are the grid's total
    // rows, the outline in the column before the first layout column (fixed), every level open
    // after the load. Folding level k hides every row below the subtotals of level k (their
    // deeper subtotals too); opening shows them again; the figures stay as they were.
    void outline_data()
    {
        QTest::addColumn<int>("fold");
        QTest::addColumn<QStringList>("shown");
        const QStringList all {"/ 总计 75 55 25 105", "01/ 75 55 25 105",        "0101/ 75 40 25 90", "M1/ 75 40 25 90",
                               "0102/  15  15",       "M2/GRADE-NAME-A  12  12", "M2/二等品  3  3"};
        QTest::newRow("open") << -1 << all;
        QTest::newRow("level 0") << 0 << QStringList {all.at(0)};
        QTest::newRow("level 1") << 1 << QStringList {all.at(0), all.at(1)};
        QTest::newRow("level 2") << 2 << QStringList {all.at(0), all.at(1), all.at(2), all.at(4)};
    }
    void outline()
    {
        QFETCH(int, fold);
        QFETCH(QStringList, shown);
        auto r = test::openDocumentList<KF_FrmMonthReport, KF_FrmMonthReportCxtj>(*frame);
        r.query->setText(1, QStringLiteral("2026-05-01"));
        r.query->setText(4, QStringLiteral("2026-05-31"));
        test::runListQuery(r);
        auto& g = r.list->CxbbGrid;
        const int first = g.fixedRows();
        const QStringList all = rows(r);
        QCOMPARE(all.size(), 7);
        QCOMPARE(g.outlineBar(), 1);
        QCOMPARE(g.outlineCol(), g.beginCol() - 1);
        QCOMPARE(g.fixedCols(), g.beginCol());
        QVERIFY(!g.colHidden(g.outlineCol()));
        // Depths: the total, the classes of level 1 and 2, the rows.
        const QList<int> groups {-1, 0, 1, -2, 1, -2, -2};
        for (int i = 0; i < groups.size(); ++i) {
            QCOMPARE(g.subtotalGroupOn(first + i), groups.at(i));
            QVERIFY(!g.isFolded(first + i));
        }
        g.outline(fold);
        QStringList visible;
        for (int i = first; i < g.rows(); ++i)
            if (!g.isFolded(i))
                visible << all.at(i - first);
        QCOMPARE(visible, shown);
        QCOMPARE(rows(r), all);   // folded rows keep their figures
        if (fold == 1) {
            test::keepShot(*r.list, "stock_month_report_folded");
            // Print and preview show what the outline shows.
            QCOMPARE(test::previewPages(*r.list, QStringLiteral("stock_month_report_folded")), 2);
        }
        g.outline(-1);
        for (int i = first; i < g.rows(); ++i)
            QVERIFY(!g.isFolded(i));
        // The button of one group: class 01 folds its subclasses and their rows.
        g.setCollapsed(first + 1, true);
        for (int i = 2; i < all.size(); ++i)
            QVERIFY(g.isFolded(first + i));
        g.setCollapsed(first + 1, false);
        QCOMPARE(rows(r), all);
        // Summed without classes: plain rows, the outline gone again.
        r.query->Chk(1)->setChecked(false);
        test::runListQuery(r);
        QCOMPARE(g.outlineBar(), 0);
        QVERIFY(g.colHidden(g.beginCol() - 1));
        for (int i = first; i < g.rows(); ++i)
            QCOMPARE(g.subtotalGroupOn(i), -2);
    }

    // The daily report shows its windows folded too (screenshot only).
    void dayOutline()
    {
        auto r = test::openDocumentList<KF_FrmDayReport, KF_FrmDayReportCxtj>(*frame);
        r.query->setText(1, QStringLiteral("2026-05-10"));
        test::runListQuery(r);
        auto& g = r.list->CxbbGrid;
        QCOMPARE(g.outlineBar(), 1);
        QCOMPARE(g.subtotalGroupOn(g.fixedRows()), -1);
        g.outline(2);
        test::keepShot(*r.list, "stock_day_report_folded");
        QCOMPARE(test::previewPages(*r.list, QStringLiteral("stock_day_report_folded")), 2);
    }

    // OK refuses an empty date box (the monthly report's start box first) and a start date in
    // no accounting period; the dialog stays open and nothing is queried.
    void dateRefusals_data()
    {
        QTest::addColumn<bool>("month");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("day, no date") << false << ""
                                      << "" << dateRequiredText;
        QTest::newRow("day, no period") << false << "2030-01-10"
                                        << "" << wrongYearText;
        QTest::newRow("month, no start") << true << ""
                                         << "2026-05-31" << dateRequiredText;
        QTest::newRow("month, no end") << true << "2026-05-01"
                                       << "" << dateRequiredText;
        QTest::newRow("month, no period") << true << "2030-01-01"
                                          << "2030-01-31" << wrongYearText;
    }
    void dateRefusals()
    {
        QFETCH(bool, month);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QCOMPARE(dateRequiredText, QStringLiteral("日期不能为空!"));
        QCOMPARE(wrongYearText, QStringLiteral("所选年度不正确!"));
        const auto check = [&](auto& r) {
            r.query->show();
            r.query->setText(1, from);
            if (month)
                r.query->setText(4, to);
            test::refusedListQuery(r, message);
            QCOMPARE(r.list->dataRows(), 0);
            r.query->hide();
        };
        if (month) {
            auto r = test::openDocumentList<KF_FrmMonthReport, KF_FrmMonthReportCxtj>(*frame);
            check(r);
        } else {
            auto r = test::openDocumentList<KF_FrmDayReport, KF_FrmDayReportCxtj>(*frame);
            check(r);
        }
    }

    // The grade column: the monthly report shows it only with "区分质量等级" ticked; the daily
    // report's rows are always by grade and always show it.
    void gradeColumn_data()
    {
        QTest::addColumn<bool>("month");
        QTest::addColumn<bool>("grades");
        QTest::addColumn<QStringList>("shape");
        QTest::newRow("month, grades") << true << true
                                       << QStringList {"M1/ 75 40 25 90", "M2/GRADE-NAME-A  12  12", "M2/二等品  3  3",
                                                       "/ 合计 75 55 25 105"};
        QTest::newRow("month, no grades")
            << true << false << QStringList {"M1/ 75 40 25 90", "M2/  15  15", "/ 合计 75 55 25 105"};
        QTest::newRow("day") << false << true
                             << QStringList {"M1/ 115  25 90", "M2/GRADE-NAME-A  12  12", "M2/二等品  3  3",
                                             "/ 合计 115 15 25 105"};
    }
    void gradeColumn()
    {
        QFETCH(bool, month);
        QFETCH(bool, grades);
        QFETCH(QStringList, shape);
        const auto check = [&](auto& r) {
            r.query->Chk(1)->setChecked(false);
            test::runListQuery(r);
            QCOMPARE(rows(r), shape);
            QCOMPARE(r.list->CxbbGrid.colHidden(r.list->column("009")), !grades);
        };
        if (month) {
            auto r = test::openDocumentList<KF_FrmMonthReport, KF_FrmMonthReportCxtj>(*frame);
            r.query->setText(1, QStringLiteral("2026-05-01"));
            r.query->setText(4, QStringLiteral("2026-05-31"));
            r.query->Chk(2)->setChecked(grades);
            check(r);
            // Ticked again: the column is back.
            r.query->Chk(2)->setChecked(true);
            test::runListQuery(r);
            QVERIFY(!r.list->CxbbGrid.colHidden(r.list->column("009")));
        } else {
            auto r = test::openDocumentList<KF_FrmDayReport, KF_FrmDayReportCxtj>(*frame);
            r.query->setText(1, QStringLiteral("2026-05-10"));
            check(r);
        }
    }
};

QTEST_MAIN(TstStockReports)

#include "tst_stock_reports.moc"
