#pragma once
// Charts of a list's figures: the chart window XT_TxfxFrm ("图形分析"), the
// item chooser XT_TxItem ("项目") and DrawGridChart, which charts the picked
// columns or rows of a grid.
//
//   // Fill the window yourself:
//   XT_TxfxFrm w(form);
//   int s = w.addSeries("销售额", ChartLine);
//   w.addPoint(s, 120.5, "一月");
//   execModal(w);
//
//   // Or chart a grid by its definition in XT_GridChart:
//   GridChart charts(conn, {"Buyvale", true});
//   charts.DrawGridChart(listGrid, "CG_Chart1", {0, 1});   // element 1: 1 bar, 2 line ...
//
// Drawn with Qt Charts, which has no three-dimensional view: the 3D key keeps
// its captions, panel texts and view settings, and the chart stays flat.

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

class QAction;
class QChart;
class QChartView;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;
class QToolBar;

namespace qorv {

class Connection;
class Grid;

// Series types, as the chart window's type keys give them.
enum ChartType {
    ChartLine = 0,
    ChartBar = 1,
    ChartHorzBar = 2,
    ChartArea = 3,
    ChartHiLo = 4,
    ChartPie = 5,
    ChartGantt = 6
};

// The type of a type key ("line" 0 ... "gantt" 6); -1 for the keys that
// change nothing ("step", "combination", "bubble", "contour", "xy", "polar",
// "radar") and unknown keys.
int chartTypeForKey(const QString& key);
// The series type DrawGridChart adds for options element 1 (1 bar, 2 line,
// 3 area, 4 horizontal bar, 5 hi-lo, 6 and 7 gantt); -1: no series. An
// options list with fewer than two elements gives bar.
int seriesTypeForOptions(const QVector<int>& options);
// Where pie series 0 to 4 are drawn in a drawing surface of w by h; a null
// rectangle for series 5 and later (the chart's own layout).
QRect pieRect(int series, int w, int h);

// The three-dimensional view settings kept for the view reset.
struct ChartView3D
{
    int zoom = 100, rotation = 345, elevation = 345, horizOffset = 0, vertOffset = 0, perspective = 15;
    bool orthogonal = true;
    int depth = 15;
    bool operator==(const ChartView3D&) const = default;
};

struct ChartPoint
{
    double value = 0;
    QString label;
};

struct ChartSeries
{
    QString title;
    int type = ChartBar;
    QVector<ChartPoint> points;
    bool marks = true;
    QString valueFormat;
};

class XT_TxfxFrm : public QDialog
{
    Q_OBJECT
public:
    // `resizes` false: the chart keeps its built size (the warehouse build).
    explicit XT_TxfxFrm(QWidget* parent = nullptr, bool resizes = true);
    ~XT_TxfxFrm() override;

    // ---- the chart's content
    void setTitle(const QString& title);
    QString title() const { return m_title; }
    void clearSeries();
    int addSeries(const QString& title, int type);   // returns the new series' number
    void addPoint(int series, double value, const QString& label);
    void setMarks(int series, bool on);
    void setValueFormat(int series, const QString& format);
    int seriesCount() const { return int(m_series.size()); }
    int seriesType(int series) const;
    const ChartSeries& series(int i) const { return m_series.at(i); }

    // ---- keys
    // Every series takes the type of the key; inert keys change nothing.
    void SetChartKind(const QString& key);
    void toggle3D();     // "lt"
    void resetView();    // Command1: the default view while 3D is on
    bool printChart();   // "dy": printer dialog, then print; false when cancelled or failed
    const ChartView3D& view3D() const { return m_view; }
    ChartView3D& view3D() { return m_view; }

    // The chart code and grid the window was drawn from ("item" draws again).
    QString Txcode;
    QPointer<Grid> bbGrid;
    // Called by the "item" key.
    std::function<void()> onItemKey;

    QChartView* Txfxchart() const { return m_chartView; }
    QChart* chart() const;
    QToolBar* Toolbar1() const { return m_toolbar1; }
    QToolBar* Toolbar2() const { return m_toolbar2; }
    QAction* action(const QString& key) const;
    QStatusBar* StatusBar1() const { return m_status; }
    QString panelText(int panel) const;
    QPushButton* Command1() const { return m_command1; }

private:
    void onToolbar2(const QString& key);
    void rebuild();
    void placePies();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QVector<ChartSeries> m_series;
    QString m_title;
    bool m_3d = false;
    ChartView3D m_view;
    QChartView* m_chartView;
    QToolBar* m_toolbar1;
    QToolBar* m_toolbar2;
    QStatusBar* m_status;
    QLabel* m_panels[2];
    QPushButton* m_command1;
};

// The row of XT_GridChart for a chart code.
struct GridChartDefinition
{
    int fixedRows = 1;
    int fixedCols = 1;
    QString title;
};

// The item chooser: columns (list 0, "横表头:") and rows (list 1, "竖表头:")
// of a grid to chart.
class XT_TxItem : public QDialog
{
    Q_OBJECT
public:
    // `joinTwoHeadings`: with two heading rows a column is named by both
    // joined by "\" (the purchasing build); else by the last heading row.
    explicit XT_TxItem(bool joinTwoHeadings, QWidget* parent = nullptr);

    // Fills the lists that are empty from the grid; filled lists keep their ticks.
    void fill(const Grid& grid, const GridChartDefinition& def);
    void clearLists();

    QListWidget* Item(int index) const { return m_lists[index]; }
    QCheckBox* Check1() const { return m_check1; }   // ticked: one series per row
    QCheckBox* Check2() const { return m_check2; }   // value marks
    QPushButton* selectAll(int list) const { return m_all[list]; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The grid columns (list 0) or rows (list 1) ticked, in list order.
    QVector<int> ticked(int list) const;

private:
    bool m_join;
    QListWidget* m_lists[2];
    QPushButton* m_all[2];
    QPushButton* m_none[2];
    QCheckBox* m_check1;
    QCheckBox* m_check2;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// Fills a chart window from a grid as the chooser says: one series per
// ticked column (or per ticked row with Check1), a point per ticked row
// (column) with the cell's number and the heading's text as its label. A
// cell's number is its leading number with the group separators left out
// ("1,234.5" is 1234.5; a text without a number is 0). A series of a column
// is titled as the chooser names the column (`joinTwoHeadings`: both heading
// rows joined by "\" when there are two). Type -1 adds no series.
void fillChartFromGrid(XT_TxfxFrm& window, const Grid& grid, const GridChartDefinition& def,
                       const QVector<int>& columns, const QVector<int>& rows, bool byRow, bool marks, int type,
                       bool joinTwoHeadings = false);
// The chooser's name of a grid column (see XT_TxItem).
QString chartColumnName(const Grid& grid, const GridChartDefinition& def, int col, bool joinTwoHeadings);

struct GridChartProfile
{
    QString messageTitle;
    bool joinTwoHeadings = false;   // the purchasing library's chooser
    bool resizes = true;
};

// One per library: keeps the chooser (and its ticks) between drawings.
class GridChart
{
public:
    GridChart(Connection& conn, GridChartProfile profile, QWidget* parent = nullptr);
    ~GridChart();

    // Reads the definition ("图形基础设置错误！ " when there is none), asks for
    // the items, draws and shows the chart window modally. Returns false when
    // nothing was drawn.
    bool DrawGridChart(Grid& grid, const QString& chartCode, const QVector<int>& options);

    // The definition of a chart code; false when the code has none or the
    // table cannot be read.
    bool readDefinition(const QString& chartCode, GridChartDefinition& def);

    XT_TxItem* chooser();
    XT_TxfxFrm* window() const { return m_window; }

private:
    Connection& m_conn;
    GridChartProfile m_profile;
    QWidget* m_parent;
    XT_TxItem* m_chooser = nullptr;
    XT_TxfxFrm* m_window = nullptr;
};

}   // namespace qorv
