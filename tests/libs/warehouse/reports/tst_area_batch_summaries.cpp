// The area and batch summaries on a fresh account set: one fixture of posted documents in
// storage areas and batches whose figures agree in all four summaries, the monthly report and
// current stock; a subtotal after every group in full precision; the project choosing the groups
// listed; the period drop-downs and their order check; the dialogs' material and grade lookups;
// the window, its shot and its print.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QTest>

#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/documents/stock/stock_audit.h"
#include "libs/warehouse/reports/area_batch_summaries.h"
#include "libs/warehouse/ledgers/stock_ledgers.h"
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

#include <cmath>
#include <type_traits>

using namespace qorv;
using namespace qorv::stockvale;

namespace {

struct Line
{
    qint64 id;
    const char *wh, *area, *batch, *material, *grade, *project;
    QDate date;
    double quantity;   // > 0 received, < 0 issued
};

// Posted documents of one line each, in areas and batches of two warehouses.
const Line lines[] = {
    {1, "01", "A1", "L1", "M1", "", "", {2026, 4, 8}, 100},
    {2, "01", "A1", "L1", "M1", "", "", {2026, 4, 20}, -30},
    {3, "02", "B1", "L2", "M1", "", "", {2026, 4, 21}, 5},
    {4, "01", "A1", "L1", "M1", "", "P1", {2026, 5, 6}, 40},
    {5, "01", "A2", "L2", "M2", "A", "", {2026, 5, 10}, 12},
    {6, "01", "A2", "L2", "M2", "B", "", {2026, 5, 10}, 3},
    {7, "01", "A2", "L3", "M3", "", "", {2026, 5, 11}, 1234567.125},
    {8, "01", "A1", "L1", "M1", "", "", {2026, 5, 12}, -25},
    {9, "02", "B1", "L2", "M1", "", "", {2026, 6, 2}, -5},
};

void post(Connection& c, const Line& l)
{
    {
        Transaction tx(c);
        c.exec("INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, InOutFlag, BillDate, kjYear, Period, "
               "PrjCode, KFChecker) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '')",
               {l.id, l.quantity > 0 ? QStringLiteral("1203") : QStringLiteral("1206"), QStringLiteral("D%1").arg(l.id),
                QString::fromLatin1(l.wh), l.quantity > 0 ? 1 : 0, l.date, l.date.year(), l.date.month(),
                QString::fromLatin1(l.project)});
        c.exec("INSERT INTO Gy_InOutSub (InOutMainID, InOutSubID, MNumber, MArea, BatchNum, GradeCode, "
               "FactReceiptQuan, FactIssueQuan) VALUES (?, 1, ?, ?, ?, ?, ?, ?)",
               {l.id, QString::fromLatin1(l.material), QString::fromLatin1(l.area), QString::fromLatin1(l.batch),
                QString::fromLatin1(l.grade), l.quantity > 0 ? QVariant(l.quantity) : QVariant(),
                l.quantity < 0 ? QVariant(-l.quantity) : QVariant()});
        tx.commit();
    }
    StockAudit a;
    a.documentId = l.id;
    a.auditor = QStringLiteral("主管.李四");
    QCOMPARE(postStockAudit(c, a), StockAuditResult::Done);
}

struct Figures
{
    double opening = 0, receipts = 0, issues = 0, closing = 0;
    void add(const Figures& o)
    {
        opening += o.opening;
        receipts += o.receipts;
        issues += o.issues;
        closing += o.closing;
    }
};

bool same(double a, double b) { return std::fabs(a - b) < 1e-6; }
bool same(const Figures& a, const Figures& b)
{
    return same(a.opening, b.opening) && same(a.receipts, b.receipts) && same(a.issues, b.issues)
        && same(a.closing, b.closing);
}

// A quantity cell as the windows show it ("1,234,567.13", empty for nothing).
double shown(const QString& text)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    return t.toDouble();
}

// The figures of a list row from its opening, receipt, issue and closing cells.
Figures rowFigures(const DocumentListWindow& l, int row, const QStringList& codes)
{
    return {shown(l.cellText(row, codes.at(0))), shown(l.cellText(row, codes.at(1))),
            shown(l.cellText(row, codes.at(2))), shown(l.cellText(row, codes.at(3)))};
}

// Within the rounding of a window's display (two decimals).
bool near(double a, double b) { return std::fabs(a - b) < 0.006; }
bool near(const Figures& a, const Figures& b)
{
    return near(a.opening, b.opening) && near(a.receipts, b.receipts) && near(a.issues, b.issues)
        && near(a.closing, b.closing);
}

QueryConditions periods(const char* from, const char* to)
{
    QueryConditions c;
    c.choices = {QString::fromLatin1(from), QString::fromLatin1(to)};
    return c;
}

}   // namespace

class TstAreaBatchSummaries : public QObject, public test::StockWindowFixture
{
    Q_OBJECT

    // The statement's rows checked as a summary: every row closes on its figures, every group
    // is followed by its "小计" with its rows' sums, the total adds the subtotals. Returns the
    // total, and per material the closing of its rows.
    Figures checkedTotal(AreaBatchSummary kind, const QueryConditions& c, QMap<QString, double>* byMaterial = nullptr)
    {
        QVariantList params;
        const QString sql = summaryStatement(kind, c, params);
        const bool materialFirst = kind == AreaBatchSummary::MaterialArea || kind == AreaBatchSummary::MaterialBatch;
        Figures group, subtotals, total;
        QString groupKey;
        bool open = false;
        int totals = 0;
        conn->eachRow(sql, params, [&](const Row& r) {
            const Figures f {r.toDouble("Opening"), r.toDouble("Receipts"), r.toDouble("Issues"),
                             r.toDouble("Closing")};
            QVERIFY(same(f.closing, f.opening + f.receipts - f.issues));
            switch (r.toInt("Line")) {
            case 0:
                if (!open)
                    groupKey = r.string("k0").trimmed();
                QCOMPARE(r.string("k0").trimmed(), groupKey);   // no group runs into the next
                open = true;
                group.add(f);
                if (byMaterial)
                    (*byMaterial)[r.string(materialFirst ? "k0" : "k1").trimmed()] += f.closing;
                break;
            case 1:
                QVERIFY(open);
                QCOMPARE(r.string("k0").trimmed(), groupKey);
                QVERIFY2(same(f, group), qPrintable(groupKey));
                subtotals.add(f);
                group = {};
                open = false;
                break;
            default: ++totals; total = f;
            }
        });
        [&] {
            QVERIFY(!open);
            QCOMPARE(totals, 1);
            QVERIFY(same(total, subtotals));
        }();
        return total;
    }

    // The grid's rows as "001 002 006 011 | 007 008 009 010"; `painted`: the figures as the grid
    // shows them, its column formats applied.
    static QStringList gridRows(DocumentListWindow& l, bool painted = false)
    {
        QStringList out;
        for (int i = l.CxbbGrid.fixedRows(); i < l.CxbbGrid.rows(); ++i) {
            QStringList key, figures;
            for (const char* c : {"001", "002", "006", "011"})
                key << l.cellText(i, c);
            for (const char* c : {"007", "008", "009", "010"})
                figures << (painted ? l.CxbbGrid.textDisplay(i, l.column(QString::fromLatin1(c))) : l.cellText(i, c));
            out << key.join(QLatin1Char(' ')) + QStringLiteral(" | ") + figures.join(QLatin1Char(' '));
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(openStockWindows(QStringLiteral("DBAREABATCH")));
        Connection& c = *conn;
        addWarehouses({"01", "02"}, {"01", "02"});
        c.exec("INSERT INTO KF_MArea (MArea, MAreaName, WhCode) VALUES ('A1', '一号货区', '01'), "
               "('A2', '二号货区', '01'), ('B1', '三号货区', '02')");
        c.exec("INSERT INTO qc_grade (gradecode, gradename) VALUES ('A', '一等品'), ('B', '二等品')");
        c.exec("INSERT INTO Gy_Material (MNumber, MName, model, primaryunitname, InvSortCode) VALUES "
               "('M1', '铜版纸', '787*1092', '张', '0101'), ('M2', '胶版纸', '889*1194', '张', '0102'), "
               "('M3', '油墨', '', '千克', '02')");
        c.exec("INSERT INTO Gy_ProjectSort (PrjSortCode, PrjSortName) VALUES ('S1', '出版物')");
        c.exec("INSERT INTO Gy_Project (PrjCode, PrjName, PrjSortCode) VALUES ('P1', '年鉴', 'S1')");
        saveLogin(QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026-05-20"));
        startStockFrame();
        frame->stockOptions().KF_Check = 1;
        for (const Line& l : lines)
            post(c, l);
        // The warehouse closing is done for January to April.
        c.exec("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE KjYear = 2026 AND Period <= 4");
    }
    void cleanupTestCase() { closeStockWindows(); }

    // The four summaries, the monthly report and current stock tell one story: May's figures
    // agree in total, and a span to the year's end closes on current stock, material by material.
    void figuresAgree()
    {
        const AreaBatchSummary kinds[] = {AreaBatchSummary::AreaMaterial, AreaBatchSummary::MaterialArea,
                                          AreaBatchSummary::BatchMaterial, AreaBatchSummary::MaterialBatch};
        QueryConditions month;
        month.texts = {{1, QStringLiteral("2026-05-01")}, {4, QStringLiteral("2026-05-31")}};
        QVariantList params;
        Figures monthly;
        conn->eachRow(stockReportStatement(monthReportSpan(month), month, params), params, [&](const Row& r) {
            monthly.add({r.toDouble("Opening"), r.toDouble("Receipts"), r.toDouble("Issues"), r.toDouble("Closing")});
        });
        QVERIFY(same(monthly, Figures {75, 1234622.125, 25, 1234672.125}));

        QMap<QString, double> stock;
        conn->eachRow("SELECT MNumber, SUM(EndQuan) AS q FROM Kf_NowQuan GROUP BY MNumber", {},
                      [&](const Row& r) { stock[r.string("MNumber").trimmed()] = r.toDouble("q"); });
        for (const AreaBatchSummary kind : kinds) {
            QVERIFY(same(checkedTotal(kind, periods("2026.05", "2026.05")), monthly));
            QMap<QString, double> closing;
            checkedTotal(kind, periods("2026.01", "2026.12"), &closing);
            QCOMPARE(closing.keys(), stock.keys());
            for (auto it = stock.cbegin(); it != stock.cend(); ++it)
                QVERIFY2(same(closing.value(it.key()), it.value()), qPrintable(it.key()));
        }
        // No end period: nothing but the total row.
        QVERIFY(same(checkedTotal(AreaBatchSummary::AreaMaterial, periods("2026.05", "")), Figures {}));
    }

    // Every report window on the one fixture: the daily report day by day, the monthly report,
    // the material ledger and the four summaries show May with opening + receipts - issues =
    // closing on every row, agree with each other material by material, and the ledger to the
    // year's end closes on current stock.
    void everyWindowAgrees()
    {
        const QStringList reportCodes {"005", "006", "007", "008"};
        // The monthly report: per material (its grades summed) and the total.
        QMap<QString, Figures> monthly;
        Figures monthTotal;
        {
            auto r = test::openDocumentList<KF_FrmMonthReport, KF_FrmMonthReportCxtj>(*frame);
            r.query->Chk(1)->setChecked(false);   // one total row
            r.query->setText(1, QStringLiteral("2026-05-01"));
            r.query->setText(4, QStringLiteral("2026-05-31"));
            test::runListQuery(r);
            DocumentListWindow& l = *r.list;
            for (int i = l.CxbbGrid.fixedRows(); i < l.CxbbGrid.rows(); ++i) {
                const Figures f = rowFigures(l, i, reportCodes);
                QVERIFY(near(f.closing, f.opening + f.receipts - f.issues));
                if (l.cellText(i, "002").startsWith(QStringLiteral("合计")))
                    monthTotal = f;
                else
                    monthly[l.cellText(i, "001")].add(f);
            }
        }
        QVERIFY(near(monthTotal, Figures {75, 1234622.125, 25, 1234672.125}));

        // The daily report: each day opens on the day before's closing; the month's days add up
        // to the month.
        {
            auto r = test::openDocumentList<KF_FrmDayReport, KF_FrmDayReportCxtj>(*frame);
            r.query->Chk(1)->setChecked(false);   // the total row last
            Figures days;
            double before = monthTotal.opening;
            for (QDate d(2026, 5, 1); d.month() == 5; d = d.addDays(1)) {
                r.query->setText(1, d.toString(QStringLiteral("yyyy-MM-dd")));
                test::runListQuery(r);
                DocumentListWindow& l = *r.list;
                QVERIFY(l.CxbbGrid.rows() > l.CxbbGrid.fixedRows());
                const Figures f = rowFigures(l, l.CxbbGrid.rows() - 1, reportCodes);
                QVERIFY2(near(f.opening, before), qPrintable(d.toString()));
                QVERIFY(near(f.closing, f.opening + f.receipts - f.issues));
                days.receipts += f.receipts;
                days.issues += f.issues;
                before = f.closing;
            }
            QVERIFY(near(days.receipts, monthTotal.receipts));
            QVERIFY(near(days.issues, monthTotal.issues));
            QVERIFY(near(before, monthTotal.closing));
        }

        // The stock ledger of May: each page's month total and closing are its material's
        // figures in the monthly report; to December it closes on current stock. (The material
        // ledger is a book of its own: it leaves the other receipts out.)
        QStringList wrong;   // rows whose balance is not the running balance
        const auto ledger = [&](const char* to) {
            auto o = test::openDocumentList<KF_FrmStockAcc, KF_FrmStockAccCxtj>(*frame);
            o.query->Combo(1)->setCurrentIndex(o.query->Combo(1)->findText(QStringLiteral("2026.05")));
            o.query->Combo(2)->setCurrentIndex(o.query->Combo(2)->findText(QString::fromLatin1(to)));
            o.query->QdCommand->click();
            [&] { QTRY_VERIFY(!o.list->Timer1->isActive()); }();
            QMap<QString, Figures> out;
            LedgerWindow& w = *o.list;
            for (int page = 0; page < w.pages().size(); ++page) {
                if (page > 0)
                    w.ShowNextPage();
                Figures f;
                double running = 0;
                for (int i = w.CxbbGrid.fixedRows(); i < w.CxbbGrid.rows(); ++i) {
                    const QString what = w.cellText(i, "003");
                    if (what == openingText) {
                        f.opening = running = shown(w.cellText(i, "007"));
                    } else if (what == monthTotalText) {
                        if (!near(shown(w.cellText(i, "005")) + shown(w.cellText(i, "006")), 0)
                            && !near(shown(w.cellText(i, "007")), running))
                            wrong << w.pages().at(page).key.value(0) + QStringLiteral(" month total");
                    } else if (what != yearTotalText) {
                        f.receipts += shown(w.cellText(i, "005"));
                        f.issues += shown(w.cellText(i, "006"));
                        running += shown(w.cellText(i, "005")) - shown(w.cellText(i, "006"));
                        if (!near(shown(w.cellText(i, "007")), running))
                            wrong << w.pages().at(page).key.value(0) + QStringLiteral(" row %1").arg(i);
                    }
                }
                f.closing = running;
                out[w.pages().at(page).key.value(0)] = f;
            }
            return out;
        };
        const QMap<QString, Figures> may = ledger("2026.05");
        QCOMPARE(wrong, QStringList());
        QCOMPARE(may.keys(), monthly.keys());
        for (auto it = monthly.cbegin(); it != monthly.cend(); ++it)
            QVERIFY2(near(may.value(it.key()), it.value()), qPrintable(it.key()));
        QMap<QString, double> stock;
        conn->eachRow("SELECT MNumber, SUM(EndQuan) AS q FROM Kf_NowQuan GROUP BY MNumber", {},
                      [&](const Row& r) { stock[r.string("MNumber").trimmed()] = r.toDouble("q"); });
        const QMap<QString, Figures> year = ledger("2026.12");
        QCOMPARE(wrong, QStringList());
        QCOMPARE(year.keys(), stock.keys());
        for (auto it = stock.cbegin(); it != stock.cend(); ++it)
            QVERIFY2(near(year.value(it.key()).closing, it.value()), qPrintable(it.key()));

        // The four summaries' windows: their total rows are the month's.
        const QStringList summaryCodes {"007", "008", "009", "010"};
        const auto total = [&](auto r) {
            r.query->Combo(1)->setCurrentIndex(r.query->Combo(1)->findText(QStringLiteral("2026.05")));
            r.query->Combo(2)->setCurrentIndex(r.query->Combo(2)->findText(QStringLiteral("2026.05")));
            test::runListQuery(r);
            DocumentListWindow& l = *r.list;
            for (int i = l.CxbbGrid.fixedRows(); i < l.CxbbGrid.rows(); ++i) {
                const Figures f = rowFigures(l, i, summaryCodes);
                if (!near(f.closing, f.opening + f.receipts - f.issues))
                    wrong << l.windowTitle() + QStringLiteral(" row %1").arg(i);
            }
            return rowFigures(l, l.CxbbGrid.rows() - 1, summaryCodes);
        };
        QVERIFY(near(total(test::openDocumentList<KF_FrmMareaMate, KF_FrmMareaMateQuerry>(*frame)), monthTotal));
        QVERIFY(near(total(test::openDocumentList<KF_FrmMateMarea, KF_FrmMateMareaQuerry>(*frame)), monthTotal));
        QVERIFY(near(total(test::openDocumentList<KF_FrmBatchMate, KF_FrmBatchMateQuery>(*frame)), monthTotal));
        QVERIFY(near(total(test::openDocumentList<KF_FrmMateBatch, KF_FrmMateBatchQuery>(*frame)), monthTotal));
        QCOMPARE(wrong, QStringList());
    }

    // The summaries as the clerk sees them: a "小计" after every group (the figures of a
    // seven-digit closing in full), the areas by their names (三 before 二 as the codes run:
    // B1 after A2), the total; the project choosing which groups are listed.
    void summaryWindows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QStringList>("rows");
        const QString total = QStringLiteral("合计    | 75 1234622.125 25 1234672.125");
        QTest::newRow("area by material") << int(AreaBatchSummary::AreaMaterial) << QString()
                                          << QStringList {"一号货区 M1 仓库01  | 70 40 25 85",
                                                          "小计    | 70 40 25 85",
                                                          "三号货区 M1 仓库02  | 5   5",
                                                          "小计    | 5   5",
                                                          "二号货区 M2 仓库01 一等品 |  12  12",
                                                          "二号货区 M2 仓库01 二等品 |  3  3",
                                                          "二号货区 M3 仓库01  |  1234567.125  1234567.125",
                                                          "小计    |  1234582.125  1234582.125",
                                                          total};
        QTest::newRow("material by batch") << int(AreaBatchSummary::MaterialBatch) << QString()
                                           << QStringList {"M1 铜版纸 仓库01  | 70 40 25 85",
                                                           "M1 铜版纸 仓库02  | 5   5",
                                                           "小计    | 75 40 25 90",
                                                           "M2 胶版纸 仓库01 一等品 |  12  12",
                                                           "M2 胶版纸 仓库01 二等品 |  3  3",
                                                           "小计    |  15  15",
                                                           "M3 油墨 仓库01  |  1234567.125  1234567.125",
                                                           "小计    |  1234567.125  1234567.125",
                                                           total};
        // Only M1 in A1 moved for the project, and its figures are all its stock's.
        QTest::newRow("project") << int(AreaBatchSummary::AreaMaterial) << QStringLiteral("P1")
                                 << QStringList {"一号货区 M1 仓库01  | 70 40 25 85", "小计    | 70 40 25 85",
                                                 "合计    | 70 40 25 85"};
    }
    void summaryWindows()
    {
        QFETCH(int, kind);
        QFETCH(QString, project);
        QFETCH(QStringList, rows);
        // Shown at the login's quantity decimals, three here so that a fixed two would show:
        // each figure of a row grouped at them, the cells keeping the figures as the statement
        // gives them.
        const test::ShownDecimals decimals(frame->login(), {.quantities = 3});
        QStringList painted;
        for (const QString& row : rows) {
            const qsizetype bar = row.indexOf(QLatin1String(" | "));
            QStringList figures = row.mid(bar + 3).split(QLatin1Char(' '));
            for (QString& f : figures)
                if (!f.isEmpty())
                    f = QLocale(QLocale::English, QLocale::UnitedStates).toString(f.toDouble(), 'f', 3);
            painted << row.left(bar + 3) + figures.join(QLatin1Char(' '));
        }
        const auto check = [&](auto r) {
            QCOMPARE(r.query->Combo(2)->currentText(), QStringLiteral("2026.05"));
            r.query->Combo(1)->setCurrentIndex(r.query->Combo(1)->findText(QStringLiteral("2026.05")));
            r.query->setText(5, project);
            r.query->setTag(5, project);
            test::runListQuery(r);
            QCOMPARE(gridRows(*r.list), rows);
            QCOMPARE(gridRows(*r.list, true), painted);
            // The total row coloured; the "小计" rows too in the batch summaries only.
            const QColor coloured(0xEC, 0xF3, 0xF7);
            const bool batch = AreaBatchSummary(kind) == AreaBatchSummary::MaterialBatch;
            const Grid& g = r.list->CxbbGrid;
            for (int i = g.fixedRows(); i < g.rows(); ++i) {
                const QString first = r.list->cellText(i, "001");
                const bool want = first == totalText || (batch && first == subtotalText);
                QCOMPARE(g.cellBackColor(i, g.cols() - 1) == coloured, want);
            }
            QCOMPARE(r.list->Lab_Conditions->text(), QStringLiteral("会计期间:   2026.05----2026.05"));
            if (batch)
                test::keepShot(*r.list, "material_batch_summary");
            if (project.isEmpty() && AreaBatchSummary(kind) == AreaBatchSummary::AreaMaterial) {
                test::keepShot(*r.list, "area_material_summary");
                // Its names whole, the summary prints over two sheets across.
                QCOMPARE(test::previewPages(*r.list, QStringLiteral("area_material_summary")), 2);
            }
        };
        if (AreaBatchSummary(kind) == AreaBatchSummary::AreaMaterial)
            check(test::openDocumentList<KF_FrmMareaMate, KF_FrmMareaMateQuerry>(*frame));
        else
            check(test::openDocumentList<KF_FrmMateBatch, KF_FrmMateBatchQuery>(*frame));
    }

    // The material box of every summary's and ledger's dialog: its lookup lists every material
    // (no warehouse named) and puts the code in the box and the name beside it; a name typed is
    // checked into its code; an unknown one is refused; a blank code empties the name. The stock
    // ledger's grade box: its lookup and check keep the code and show the name, and the ledger
    // asks for the code.
    void dialogLookups_data()
    {
        QTest::addColumn<int>("dialog");
        QTest::addColumn<int>("materialBox");
        QTest::addColumn<int>("gradeBox");
        QTest::newRow("area by material") << 0 << 2 << -1;
        QTest::newRow("material by area") << 1 << 2 << -1;
        QTest::newRow("batch by material") << 2 << 2 << -1;
        QTest::newRow("material by batch") << 3 << 2 << -1;
        QTest::newRow("material ledger") << 4 << 3 << -1;
        QTest::newRow("stock ledger") << 5 << 3 << 6;
        QTest::newRow("batch ledger") << 6 << 3 << -1;
    }
    void dialogLookups()
    {
        QFETCH(int, dialog);
        QFETCH(int, materialBox);
        QFETCH(int, gradeBox);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        const auto choose = [&](QueryDialog& d, int box, const QStringList& listed, int row, const char* shot) {
            TestDialogScript script;
            script.form<XT_TybmczFrm>([&](XT_TybmczFrm& f) {
                QCOMPARE(test::lookupListed(f), listed);
                test::keepShot(f, QString::fromLatin1(shot) + tag);
                Grid* g = f.CzxsGrid();
                g->select(g->fixedRows() + row, f.layout().findColumn(QStringLiteral("001")));
                f.ChooseRow();
            });
            d.boxes().openLookup(box);
            QVERIFY2(script.finished(), qPrintable(script.report()));
        };
        const auto check = [&](auto r) {
            QueryDialog& d = *r.query;
            d.show();
            QVERIFY(d.Label2);
            choose(d, materialBox, {"M1", "M2", "M3"}, 1, "material_lookup_");
            QCOMPARE(d.text(materialBox), QStringLiteral("M2"));
            QCOMPARE(d.tag(materialBox), QStringLiteral("胶版纸"));
            QCOMPARE(d.Label2->text(), QStringLiteral("胶版纸"));
            test::keepShot(d, QStringLiteral("dialog_") + tag);
            // A name typed: the check on OK puts its code in the box and its name beside it.
            d.setText(materialBox, QStringLiteral("铜版纸"));
            QVERIFY(d.boxes().checkAll());
            QCOMPARE(d.text(materialBox), QStringLiteral("M1"));
            QCOMPARE(d.Label2->text(), QStringLiteral("铜版纸"));
            {
                TestDialogScript script;
                script.message(QStringLiteral("此物料不存在!"));
                d.setText(materialBox, QStringLiteral("MX"));
                QVERIFY(!d.boxes().checkAll());
                QVERIFY2(script.finished(), qPrintable(script.report()));
            }
            d.setText(materialBox, QString());
            QVERIFY(d.Label2->text().isEmpty());
            {
                // A lookup closed without a choice: the label shows the tag the box holds.
                d.setTag(materialBox, QStringLiteral("胶版纸"));
                TestDialogScript script;
                script.form<XT_TybmczFrm>([](XT_TybmczFrm& f) { f.close(); });
                d.boxes().openLookup(materialBox);
                QVERIFY2(script.finished(), qPrintable(script.report()));
                QCOMPARE(d.Label2->text(), QStringLiteral("胶版纸"));
                d.setTag(materialBox, QString());
            }
            if (dialog <= 1) {
                // The area dialogs: the area's lookup button asks for a warehouse first.
                QAbstractButton* areaButton = d.boxes().lookupButton(3);
                QVERIFY(areaButton);
                TestDialogScript script;
                script.message(QStringLiteral("请先选择仓库!"));
                d.setText(0, QString());
                emit areaButton->pressed();
                QVERIFY2(script.finished(), qPrintable(script.report()));
            }
            if (gradeBox >= 0) {
                choose(d, gradeBox, {"A", "B"}, 1, "grade_lookup_");
                QCOMPARE(d.text(gradeBox), QStringLiteral("二等品"));
                QCOMPARE(d.tag(gradeBox), QStringLiteral("B"));
                d.setText(gradeBox, QStringLiteral("A"));
                QVERIFY(d.boxes().checkAll());
                QCOMPARE(d.text(gradeBox), QStringLiteral("一等品"));
                QCOMPARE(d.tag(gradeBox), QStringLiteral("A"));
                QCOMPARE(ledgerRequest(*conn, LedgerKind::Stock, d.conditions()).ledger.filter.grade,
                         QStringLiteral("A"));
            }
            // "全清(&X)" empties the name too.
            d.setText(materialBox, QStringLiteral("M3"));
            QVERIFY(d.boxes().checkAll());
            QCOMPARE(d.Label2->text(), QStringLiteral("油墨"));
            if constexpr (std::is_base_of_v<LedgerWindow, std::decay_t<decltype(*r.list)>>) {
                // No page (M3 neither holds nor moves anything in January): the header still
                // names the material asked for, with the name the dialog shows.
                d.Combo(1)->setCurrentIndex(d.Combo(1)->findText(QStringLiteral("2026.01")));
                d.Combo(2)->setCurrentIndex(d.Combo(2)->findText(QStringLiteral("2026.01")));
                d.QdCommand->click();
                QTRY_VERIFY(!r.list->Timer1->isActive());
                QVERIFY(r.list->pages().isEmpty());
                QCOMPARE(r.list->labels.at(1)->text(), QStringLiteral("物料编码:   M3"));
                QCOMPARE(r.list->labels.at(2)->text(), QStringLiteral("物料名称:   油墨"));
            }
            d.Cmd_Clear->click();
            QVERIFY(d.Label2->text().isEmpty());
            d.hide();
        };
        switch (dialog) {
        case 0: check(test::openDocumentList<KF_FrmMareaMate, KF_FrmMareaMateQuerry>(*frame)); break;
        case 1: check(test::openDocumentList<KF_FrmMateMarea, KF_FrmMateMareaQuerry>(*frame)); break;
        case 2: check(test::openDocumentList<KF_FrmBatchMate, KF_FrmBatchMateQuery>(*frame)); break;
        case 3: check(test::openDocumentList<KF_FrmMateBatch, KF_FrmMateBatchQuery>(*frame)); break;
        case 4: check(test::openDocumentList<KF_FrmMateAcc, KF_FrmMateAccCxtj>(*frame)); break;
        case 5: check(test::openDocumentList<KF_FrmStockAcc, KF_FrmStockAccCxtj>(*frame)); break;
        case 6: check(test::openDocumentList<KF_FrmBatchAcc, KF_FrmBatchAccCxtj>(*frame)); break;
        }
    }

    // The start drop-down offers the closed periods and the first open one; a start after the
    // end is refused with the message and starts nothing.
    void periodDropDowns()
    {
        auto r = test::openDocumentList<KF_FrmBatchMate, KF_FrmBatchMateQuery>(*frame);
        QStringList items;
        for (int i = 0; i < r.query->Combo(1)->count(); ++i)
            items << r.query->Combo(1)->itemText(i);
        QCOMPARE(items, (QStringList {"2026.01", "2026.02", "2026.03", "2026.04", "2026.05"}));
        QCOMPARE(r.query->Combo(1)->currentText(), QStringLiteral("2026.01"));
        QCOMPARE(r.query->Combo(2)->count(), 12);
        QVERIFY(!r.list->key(QStringLiteral("sx")));   // this one has no refresh key

        r.query->Combo(1)->setCurrentIndex(4);
        r.query->Combo(2)->setCurrentIndex(3);
        TestDialogScript script;
        script.message(QStringLiteral("日期范围应由小到大!"));
        r.query->QdCommand->click();
        QVERIFY2(script.finished(), qPrintable(script.report()));
        QVERIFY(!r.list->Timer1->isActive());
        QCOMPARE(r.list->dataRows(), 0);
    }
};

QTEST_MAIN(TstAreaBatchSummaries)

#include "tst_area_batch_summaries.moc"
