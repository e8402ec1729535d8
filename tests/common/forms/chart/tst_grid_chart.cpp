// The chart window, the item chooser and charts drawn from a grid.
#include "common/forms/chart/grid_chart.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_test.h"
#include "platform/grid/grid.h"
#include "tests/support/installation.h"

#include <QAction>
#include <QBarSeries>
#include <QChart>
#include <QCheckBox>
#include <QListWidget>
#include <QPieSeries>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

using namespace qorv;

namespace {

// Two heading rows, one heading column; columns 一月 and 二月, rows 纸 and 墨.
void fillGrid(Grid& g)
{
    // The size is set before the heading counts and the texts, so the cells written below already
    // exist: four rows of three columns, of which rows 0 and 1 and column 0 are headings.
    g.setCols(3);
    g.setRows(4);
    g.setFixedRows(2);
    g.setFixedCols(1);
    // The list is read row by row, with i / 3 as the row and i % 3 as the column. Entry 10, "abc",
    // lands at row 3, column 1, and gives the tests a data cell that is not a number.
    const QStringList cells = {"", "销售", "销售", "品名", "一月", "二月", "纸", "10", "20.5", "墨", "abc", "3"};
    for (int i = 0; i < cells.size(); ++i)
        g.setTextMatrix(i / 3, i % 3, cells.at(i));
}

}   // namespace

class TstGridChart : public QObject
{
    Q_OBJECT
private slots:
    void keysAndMappings()
    {
        // An unknown key gives -1. "radar" does so here although the window has an action of that
        // name.
        QCOMPARE(chartTypeForKey("line"), 0);
        QCOMPARE(chartTypeForKey("gantt"), 6);
        QCOMPARE(chartTypeForKey("radar"), -1);
        // An empty list means a bar chart. In the lists of two the second entry picks the type,
        // and one without a chart, such as 8, gives -1, which fillChartFromGrid later takes as
        // "add no series".
        QCOMPARE(seriesTypeForOptions({}), int(ChartBar));
        QCOMPARE(seriesTypeForOptions({0, 2}), int(ChartLine));
        QCOMPARE(seriesTypeForOptions({0, 4}), int(ChartHorzBar));
        QCOMPARE(seriesTypeForOptions({0, 7}), int(ChartGantt));
        QCOMPARE(seriesTypeForOptions({0, 8}), -1);
        // Pie places from the drawing surface; the first two overlap by W/16.
        QCOMPARE(pieRect(0, 1600, 800), QRect(QPoint(0, 0), QPoint(599, 399)));
        // The second corner of a QRect is inclusive, so a right edge at 1100 is written 1099.
        // Place 1 starts at 5/16 of the width (500) and place 0 ends at 6/16 (600), which leaves
        // the 100 pixels they share.
        QCOMPARE(pieRect(1, 1600, 800), QRect(QPoint(500, 0), QPoint(1099, 399)));
        QCOMPARE(pieRect(2, 1600, 800), QRect(QPoint(0, 400), QPoint(599, 799)));
        QCOMPARE(pieRect(3, 1600, 800), QRect(QPoint(500, 400), QPoint(1099, 799)));
        // The fifth place runs from 9/16 of the width to the right edge and from 1/5 to 4/5 of the
        // height: 900 to 1600 and 160 to 640, less one for the inclusive corner.
        QCOMPARE(pieRect(4, 1600, 800), QRect(QPoint(900, 160), QPoint(1599, 639)));
        // There are five places, 0 to 4; an index on either side of them gives a null rectangle
        // instead of the nearest place.
        QVERIFY(pieRect(5, 1600, 800).isNull());
        QVERIFY(pieRect(-1, 1600, 800).isNull());
        // Parts that fall between pixels round half to even: 562.5 to 562, 1.4 to 1, 5.6 to 6.
        QCOMPARE(pieRect(4, 1000, 7), QRect(QPoint(562, 1), QPoint(999, 5)));
    }

    void windowKeysAnd3D()
    {
        XT_TxfxFrm w;
        QCOMPARE(w.windowTitle(), QString("图形分析"));
        QCOMPARE(w.panelText(0), QString("图形类型：bar"));
        QCOMPARE(w.panelText(1), QString("二维效果"));
        QCOMPARE(w.seriesCount(), 1);   // the empty "Series0"
        w.clearSeries();
        w.action("pie")->trigger();   // no series: nothing happens
        QCOMPARE(w.seriesCount(), 0);

        // The key's caption names the mode the next press leads to, while panel 1 names the
        // current one, so the two texts are opposites after each toggle.
        w.action("lt")->trigger();
        QCOMPARE(w.action("lt")->text(), QString("2D效果"));
        QCOMPARE(w.panelText(1), QString("三维效果"));
        QVERIFY(!w.action("polar")->isEnabled() && !w.action("bubble")->isEnabled());
        // The rotation is changed first so that the reset by Command1 can be seen. The same steps
        // are repeated below in the flat mode, where the value has to survive the click.
        w.view3D().rotation = 10;
        QTest::mouseClick(w.Command1(), Qt::LeftButton);
        QCOMPARE(w.view3D(), ChartView3D {});
        w.action("lt")->trigger();
        QCOMPARE(w.action("lt")->text(), QString("3D效果"));
        QCOMPARE(w.panelText(1), QString("二维效果"));
        for (const char* k : {"bubble", "contour", "xy", "polar", "radar"})
            QVERIFY(w.action(k)->isEnabled());
        w.view3D().rotation = 10;
        QTest::mouseClick(w.Command1(), Qt::LeftButton);   // flat: no reset
        QCOMPARE(w.view3D().rotation, 10);
    }

    void chartFromGridAndTypeChange()
    {
        Grid g;
        fillGrid(g);
        XT_TxfxFrm w;
        // A new window already holds one empty series, so it is cleared before the series made
        // from the grid are counted.
        w.clearSeries();
        // The 2 and 1 repeat the heading rows and columns set in fillGrid, and the labels are read
        // from those headings.
        const GridChartDefinition def {2, 1, "销售图"};
        // The two lists hold grid columns and grid rows, counted from 0 with the headings
        // included. Columns 1 and 2 become the series, rows 2 and 3 their points, so 一月 gets 纸 =
        // 10 and 墨 = 0.
        fillChartFromGrid(w, g, def, {1, 2}, {2, 3}, false, false, ChartBar);
        QCOMPARE(w.seriesCount(), 2);
        // The title is the lower heading alone. The item chooser, by contrast, joins both heading
        // rows, as drawGridChartFromDefinition checks.
        QCOMPARE(w.series(0).title, QString("一月"));
        QCOMPARE(w.series(0).points.size(), 2);
        QCOMPARE(w.series(0).points.at(0).label, QString("纸"));
        QCOMPARE(w.series(0).points.at(1).value, 0.0);   // "abc" charts as 0
        QCOMPARE(w.series(1).points.at(0).value, 20.5);
        QVERIFY(!w.series(0).marks);
        QCOMPARE(w.chart()->series().size(), 1);   // two bar sets side by side
        QCOMPARE(static_cast<QBarSeries*>(w.chart()->series().at(0))->count(), 2);

        // A type key changes every series at once. Bars share one QBarSeries with a set for each
        // data series, but pies need a QPieSeries each, so the chart is rebuilt from one Qt series
        // to two.
        w.action("pie")->trigger();
        QCOMPARE(w.seriesType(0), int(ChartPie));
        QCOMPARE(w.seriesType(1), int(ChartPie));
        QCOMPARE(w.chart()->series().size(), 2);
        QVERIFY(qobject_cast<QPieSeries*>(w.chart()->series().at(1)));
        w.action("step")->trigger();   // inert key
        QCOMPARE(w.seriesType(0), int(ChartPie));
        w.action("line")->trigger();
        QCOMPARE(w.seriesType(1), int(ChartLine));

        // One series per row, and an options value that adds no series.
        w.clearSeries();
        // Only row 3 is chosen, so the single series is 墨 and the column headings become its point
        // labels: 一月 with 0 and 二月 with 3.
        fillChartFromGrid(w, g, def, {1, 2}, {3}, true, true, ChartLine);
        QCOMPARE(w.seriesCount(), 1);
        QCOMPARE(w.series(0).title, QString("墨"));
        QCOMPARE(w.series(0).points.at(1).label, QString("二月"));
        w.clearSeries();
        fillChartFromGrid(w, g, def, {1, 2}, {2, 3}, false, true, -1);
        QCOMPARE(w.seriesCount(), 0);
    }

    void printCancelledAndToPdf()
    {
        XT_TxfxFrm w;
        // addSeries returns the index that addPoint needs. One point is enough to have something
        // to print.
        w.addPoint(w.addSeries("s", ChartBar), 5, "a");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("chart.pdf");
        {
            // Each script lives in a block of its own, so the one for the cancelled dialog is gone
            // before the next is set up.
            TestDialogScript script;
            script.printDialog(false);
            QVERIFY(!w.printChart());
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        {
            TestDialogScript script;
            // The callback sends the accepted print job to a file in the temporary directory, so
            // the test needs no real printer and leaves nothing behind.
            script.printDialog(true, [&](QPrinter& p) {
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(pdf);
            });
            QVERIFY(w.printChart());
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    void drawGridChartFromDefinition()
    {
        QVERIFY2(!test::Installation::templateFile().isEmpty(), "the account-set template was not built");
        test::Installation inst;
        inst.createSystemDatabase();
        const QString db = inst.createAccountSet(QStringLiteral("DBCHART"));
        Connection c = inst.openAsSuite(db);
        // The definition row supplies what GridChartDefinition holds in the test above: two
        // heading rows, one heading column and the chart's title.
        c.exec("INSERT INTO XT_GridChart (Chart_Code, grid_Fixedrows, grid_FixedCols, Chart_Titlete) "
               "VALUES ('C1', 2, 1, '销售分析')");
        Grid g;
        fillGrid(g);
        GridChart charts(c, {"Buyvale", true, true});
        {
            // A code without a definition row ends in a message and a false return, with no
            // chooser or chart window scripted.
            TestDialogScript script;
            script.message("图形基础设置错误！");
            QVERIFY(!charts.DrawGridChart(g, "NONE", {}));
            QVERIFY2(script.finished(), qPrintable(script.report()));
        }
        TestDialogScript script;
        // The steps are queued before DrawGridChart is called, because both windows open and are
        // answered inside that call, first the chooser and then the chart.
        script.form<XT_TxItem>([](XT_TxItem& f) {
            QCOMPARE(f.Item(0)->count(), 2);
            QCOMPARE(f.Item(0)->item(0)->text(), QString("销售\\一月"));   // two heading rows joined
            QCOMPARE(f.Item(1)->item(1)->text(), QString("墨"));
            // List 0 holds the columns and list 1 the rows. Both columns and one row are ticked,
            // which gives the two series of one point each that the chart window is checked for.
            QTest::mouseClick(f.selectAll(0), Qt::LeftButton);
            f.Item(1)->item(0)->setCheckState(Qt::Checked);
            QTest::mouseClick(f.okButton(), Qt::LeftButton);
        });
        script.form<XT_TxfxFrm>([](XT_TxfxFrm& w) {
            QCOMPARE(w.title(), QString("销售分析"));
            QCOMPARE(w.seriesCount(), 2);
            QCOMPARE(w.seriesType(0), int(ChartLine));
            QCOMPARE(w.series(1).points.size(), 1);
            w.close();
        });
        // The options {0, 2} are the pair that seriesTypeForOptions maps to a line chart, hence
        // ChartLine in the handler above.
        QVERIFY(charts.DrawGridChart(g, "C1", {0, 2}));
        QVERIFY2(script.finished(), qPrintable(script.report()));
    }
};

QTEST_MAIN(TstGridChart)
#include "tst_grid_chart.moc"
