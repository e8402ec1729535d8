/*
 * Charts the figures of a grid in a modal Qt window. DrawGridChart() reads the definition of a
 * chart code, lets the clerk tick columns and rows in the chooser, and passes the ticks to
 * fillChartFromGrid(), which loads them into the window as series and points. The window keeps its
 * own series list, and rebuild() makes the Qt series and axes anew from it. Pies have no axes;
 * placePies() positions them after a rebuild and on a resize. Chooser and window are kept between
 * drawings, so what they hold carries over until it is cleared.
 */
#include "common/forms/chart/grid_chart.h"

#include "common/documents/layout/layout_store.h"
#include "common/forms/controls/dialog_keys.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/grid.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPainter>
#include <QPieSeries>
#include <QPrinter>
#include <QPushButton>
#include <QScatterSeries>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>
#include <iterator>

namespace qorv {

namespace {

const QStringList kTypeKeys = {"area", "bar",   "line",   "step",    "combination", "pie",   "horzbar",
                               "hilo", "gantt", "bubble", "contour", "xy",          "polar", "radar"};
// By their use, these are the Toolbar1 keys that toggle3D() disables while 3D is on and enables
// again when the view is flat. Each must stand in kTypeKeys too, since toggle3D() expects action()
// to find it.
const QStringList k3DOnlyKeys = {"bubble", "contour", "xy", "polar", "radar"};

// A twip is 1/1440 inch, so 15 of them make one pixel at 96 dpi: 10875 by 7590 twips become 725 by
// 506 pixels.
int px(int twips) { return int(std::lround(twips / 15.0)); }

int nearest(double x) { return int(std::lrint(x)); }   // half to even, as the runtime rounds

// A part of the chart's width or height: numerator / denominator of it.
struct ChartPart
{
    int numerator;
    int denominator;
    double of(int extent) const { return double(numerator) * extent / denominator; }
};

// The box of each pie, left, top, right and bottom as parts of the chart: two rows of two, the
// fifth at the right in the middle.
struct PieBox
{
    ChartPart left, top, right, bottom;
};

// The index is the series number, and pieRect() takes its limit from the size of this table. Boxes
// overlap: the left column ends at 6/16 of the width, while the next begins at 5/16.
constexpr PieBox kPieBoxes[] = {
    {{0, 16}, {0, 2}, {6, 16}, {1, 2}},  {{5, 16}, {0, 2}, {11, 16}, {1, 2}}, {{0, 16}, {1, 2}, {6, 16}, {2, 2}},
    {{5, 16}, {1, 2}, {11, 16}, {2, 2}}, {{9, 16}, {1, 5}, {16, 16}, {4, 5}},
};

}   // namespace

int chartTypeForKey(const QString& key)
{
    static const QHash<QString, int> types = {{"line", ChartLine},  {"bar", ChartBar},   {"horzbar", ChartHorzBar},
                                              {"area", ChartArea},  {"hilo", ChartHiLo}, {"pie", ChartPie},
                                              {"gantt", ChartGantt}};
    return types.value(key, -1);
}

// The option numbers are not ChartType values and must not be cast: {0, 2} gives ChartLine, which
// is 0, and {0, 4} gives ChartHorzBar, which is 2. An element of 0 or above 7 gives -1.
int seriesTypeForOptions(const QVector<int>& options)
{
    // The item key passes an empty list, so a redraw from the chart window starts as bars,
    // whatever type was showing.
    if (options.size() < 2)
        return ChartBar;
    switch (options.at(1)) {
    case 1: return ChartBar;
    case 2: return ChartLine;
    case 3: return ChartArea;
    case 4: return ChartHorzBar;
    case 5: return ChartHiLo;
    case 6:
    case 7: return ChartGantt;
    default: return -1;
    }
}

QRect pieRect(int series, int w, int h)
{
    if (series < 0 || series >= int(std::size(kPieBoxes)))
        return {};
    const PieBox& p = kPieBoxes[series];
    // A QRect made from two corners includes the second one, hence the - 1. Series 4 in 320 by 200
    // runs from 180 to 319 across and from 40 to 159 down, which is 140 by 120.
    return QRect(QPoint(nearest(p.left.of(w)), nearest(p.top.of(h))),
                 QPoint(nearest(p.right.of(w)) - 1, nearest(p.bottom.of(h)) - 1));
}

// ------------------------------------------------------------------ XT_TxfxFrm

XT_TxfxFrm::XT_TxfxFrm(QWidget* parent, bool resizes) : QDialog(parent)
{
    setObjectName(QStringLiteral("XT_TxfxFrm"));
    setWindowTitle(QStringLiteral("图形分析"));
    setSizeGripEnabled(true);
    resize(px(10875), px(7590));

    m_toolbar1 = new QToolBar(this);
    m_toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar1->setOrientation(Qt::Vertical);
    for (const QString& key : kTypeKeys) {
        QAction* a = m_toolbar1->addAction(key);
        // action() finds a key by this object name, so the names have to differ across both
        // toolbars.
        a->setObjectName(key);
        connect(a, &QAction::triggered, this, [this, key] { SetChartKind(key); });
    }
    m_toolbar2 = new QToolBar(this);
    m_toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    const QList<QPair<QString, QString>> keys = {
        {"3D效果", "lt"}, {"打印", "dy"}, {"项目", "item"}, {"帮助", "bz"}, {"退出", "tc"}};
    for (const auto& k : keys) {
        QAction* a = m_toolbar2->addAction(k.first);
        a->setObjectName(k.second);
        connect(a, &QAction::triggered, this, [this, key = k.second] { onToolbar2(key); });
    }

    m_chartView = new QChartView(this);
    m_chartView->setObjectName(QStringLiteral("Txfxchart"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    QChart* c = m_chartView->chart();
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, QColor(255, 255, 255));
    gradient.setColorAt(1, QColor(220, 230, 245));
    c->setBackgroundBrush(gradient);
    // Both the chart and its view are watched, because a size change of either can move the plot
    // area from which the pies take their places.
    c->installEventFilter(this);
    m_chartView->installEventFilter(this);
    // The fixed size comes to 685 by 419 pixels.
    if (!resizes)
        m_chartView->setFixedSize(px(10875 - 600), px(7590 - 1300));

    m_command1 = new QPushButton(QStringLiteral("Command1"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    connect(m_command1, &QPushButton::clicked, this, [this] { resetView(); });

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(m_status);
        m_status->addWidget(m_panels[i], 1);
    }

    auto* middle = new QHBoxLayout;
    middle->addWidget(m_toolbar1);
    auto* chartColumn = new QVBoxLayout;
    chartColumn->addWidget(m_chartView, 1);
    chartColumn->addWidget(m_command1, 0, Qt::AlignLeft);
    middle->addLayout(chartColumn, 1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setMenuBar(m_toolbar2);
    main->addLayout(middle, 1);
    main->addWidget(m_status);

    // Load: flat view, type panel and view panel.
    m_panels[0]->setText(QStringLiteral("图形类型：") + QStringLiteral("bar"));
    m_panels[1]->setText(QStringLiteral("二维效果"));
    // The chart is built with one empty line series.
    m_series.append(ChartSeries {QStringLiteral("Series0"), ChartLine, {}, true, {}});
    // Has to come after the chart view is made, since it draws into it. The series just appended
    // has number 0, so addSeries() without a clearSeries() before it returns 1.
    rebuild();
}

XT_TxfxFrm::~XT_TxfxFrm() = default;

QChart* XT_TxfxFrm::chart() const { return m_chartView->chart(); }

// Searches Toolbar1 first, then Toolbar2; the result is null when neither has the key.
QAction* XT_TxfxFrm::action(const QString& key) const
{
    if (QAction* a = m_toolbar1->findChild<QAction*>(key))
        return a;
    return m_toolbar2->findChild<QAction*>(key);
}

QString XT_TxfxFrm::panelText(int panel) const { return m_panels[panel]->text(); }

void XT_TxfxFrm::setTitle(const QString& title)
{
    m_title = title;
    chart()->setTitle(title);
}

void XT_TxfxFrm::clearSeries()
{
    m_series.clear();
    rebuild();
}

// The number returned is the position in m_series. It stays valid until clearSeries(), the one
// place that takes series out.
int XT_TxfxFrm::addSeries(const QString& title, int type)
{
    m_series.append(ChartSeries {title, type, {}, true, {}});
    rebuild();
    return int(m_series.size()) - 1;
}

// An unknown series number is ignored. Each point added redraws the whole chart, so loading 50
// points means 50 rebuilds.
void XT_TxfxFrm::addPoint(int series, double value, const QString& label)
{
    if (series < 0 || series >= m_series.size())
        return;
    m_series[series].points.append({value, label});
    rebuild();
}

void XT_TxfxFrm::setMarks(int series, bool on)
{
    if (series < 0 || series >= m_series.size())
        return;
    m_series[series].marks = on;
    rebuild();
}

void XT_TxfxFrm::setValueFormat(int series, const QString& format)
{
    if (series >= 0 && series < m_series.size())
        m_series[series].valueFormat = format;
}

int XT_TxfxFrm::seriesType(int series) const
{
    return series >= 0 && series < m_series.size() ? m_series.at(series).type : -1;
}

// Only the type changes; titles, points and marks stay, so the clerk can go from bars to a pie and
// back without reading the grid again.
void XT_TxfxFrm::SetChartKind(const QString& key)
{
    const int type = chartTypeForKey(key);
    if (type < 0)
        return;
    for (ChartSeries& s : m_series)
        s.type = type;
    rebuild();
}

// The key's caption names the view that the next press gives, the panel the one now on: after the
// first press they read 2D效果 and 三维效果. The series are not rebuilt.
void XT_TxfxFrm::toggle3D()
{
    m_3d = !m_3d;
    action(QStringLiteral("lt"))->setText(m_3d ? QStringLiteral("2D效果") : QStringLiteral("3D效果"));
    m_panels[1]->setText(m_3d ? QStringLiteral("三维效果") : QStringLiteral("二维效果"));
    for (const QString& key : k3DOnlyKeys)
        action(key)->setEnabled(!m_3d);
}

// Does nothing while the view is flat, so settings changed through view3D() are kept then.
void XT_TxfxFrm::resetView()
{
    if (m_3d)
        m_view = ChartView3D {};
}

bool XT_TxfxFrm::printChart()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!execPrintDialog(printer, this))
        return false;
    // The orientation and the copies are the ones chosen in the dialog.
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the corner of the printable area, not of the paper, so the target
    // begins at 0, 0 and takes only the size from this rectangle.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    m_chartView->render(&painter, QRectF(0, 0, page.width(), page.height()));
    return painter.end();
}

void XT_TxfxFrm::onToolbar2(const QString& key)
{
    if (key == QLatin1String("lt"))
        toggle3D();
    else if (key == QLatin1String("dy"))
        printChart();
    else if (key == QLatin1String("item")) {
        if (onItemKey)
            onItemKey();
    } else if (key == QLatin1String("tc"))
        close();
}

// Throws away all Qt series and axes and makes new ones from m_series. Pointers to them taken from
// the chart are therefore dead after the next change and must not be kept.
void XT_TxfxFrm::rebuild()
{
    QChart* c = chart();
    c->removeAllSeries();
    // removeAxis hands the axis back to us: delete it, or every rebuild leaks it.
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }

    // The labels of all series, each once, in the order they are first met. Series with 一月, 二月 and
    // 二月, 三月 give three categories.
    QStringList categories;
    for (const ChartSeries& s : m_series)
        for (const ChartPoint& p : s.points)
            if (!categories.contains(p.label))
                categories.append(p.label);
    auto valueAt = [&](const ChartSeries& s, const QString& label) {
        // The first point with the label wins, so of two points with one label in a series only
        // the first is drawn on the axes. A label the series lacks counts as 0.
        for (const ChartPoint& p : s.points)
            if (p.label == label)
                return p.value;
        return 0.0;
    };

    // Series on axes share one category axis and one value axis; bars of one
    // kind are grouped side by side, as the chart component showed them.
    bool horizontal = false;
    bool anyAxis = false;
    for (const ChartSeries& s : m_series) {
        // For an empty list, or one of pies alone, anyAxis stays false and no axes are made.
        if (s.type != ChartPie)
            anyAxis = true;
        if (s.type == ChartHorzBar || s.type == ChartGantt)
            horizontal = true;
    }
    QList<QAbstractSeries*> onAxes;
    QBarSeries* bars = nullptr;
    QHorizontalBarSeries* hbars = nullptr;
    QHorizontalStackedBarSeries* gantt = nullptr;
    // Both start at 0, so the value axis takes in zero: 12 and 30 give 0 to 30, -5 and -2 give -5
    // to 0.
    double lo = 0, hi = 0;
    for (const ChartSeries& s : m_series) {
        for (const ChartPoint& p : s.points) {
            lo = qMin(lo, p.value);
            hi = qMax(hi, p.value);
        }
        switch (s.type) {
        case ChartBar:
        case ChartHorzBar:
        case ChartGantt: {
            auto* set = new QBarSet(s.title);
            // A bar set has no labels of its own and is matched to the categories by position, so
            // it needs one value for each. With 一月 and 二月 as categories, a series holding only 二月
            // = 80 appends 0 and 80.
            for (const QString& cat : categories)
                set->append(valueAt(s, cat));
            QAbstractBarSeries* target;
            if (s.type == ChartBar) {
                if (!bars)
                    onAxes.append(bars = new QBarSeries);
                target = bars;
            } else if (s.type == ChartHorzBar) {
                if (!hbars)
                    onAxes.append(hbars = new QHorizontalBarSeries);
                target = hbars;
            } else {
                if (!gantt)
                    onAxes.append(gantt = new QHorizontalStackedBarSeries);
                target = gantt;
            }
            target->append(set);
            target->setLabelsVisible(s.marks);
            break;
        }
        case ChartLine:
        case ChartArea:
        case ChartHiLo: {
            QXYSeries* xy = s.type == ChartHiLo ? static_cast<QXYSeries*>(new QScatterSeries)
                                                : static_cast<QXYSeries*>(new QLineSeries);
            // The category axis centres category number i on x = i, so the index serves as the x
            // value.
            for (int i = 0; i < categories.size(); ++i)
                xy->append(i, valueAt(s, categories.at(i)));
            xy->setPointLabelsVisible(s.marks && !s.points.isEmpty());
            xy->setPointLabelsFormat(QStringLiteral("@yPoint"));
            xy->setName(s.title);
            if (s.type == ChartArea) {
                auto* area = new QAreaSeries(static_cast<QLineSeries*>(xy));
                // The line only bounds the area and is not added to the chart, so the area has to
                // own it; removing the area then deletes both.
                xy->setParent(area);
                area->setName(s.title);
                onAxes.append(area);
            } else {
                onAxes.append(xy);
            }
            break;
        }
        case ChartPie: {
            auto* pie = new QPieSeries;
            pie->setName(s.title);
            for (const ChartPoint& p : s.points) {
                // A slice cannot have a negative share: -40 becomes a slice of 0. Unlike the axis
                // series, a pie draws each point, even when labels repeat.
                QPieSlice* slice = pie->append(p.label, qMax(0.0, p.value));
                slice->setLabelVisible(s.marks);
            }
            // Pies are added at once, in series order, and so come ahead of those held back in
            // onAxes. placePies() relies on that order among the pies.
            c->addSeries(pie);
            break;
        }
        default: break;
        }
    }
    for (QAbstractSeries* s : onAxes)
        c->addSeries(s);
    if (anyAxis) {
        auto* cat = new QBarCategoryAxis;
        cat->append(categories.isEmpty() ? QStringList {QString()} : categories);
        auto* val = new QValueAxis;
        // hi is above lo unless all values are 0; the range is then 0 to 1, as an axis needs some
        // length.
        val->setRange(lo, hi > lo ? hi : lo + 1);
        val->applyNiceNumbers();
        c->addAxis(cat, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
        c->addAxis(val, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
        for (QAbstractSeries* s : onAxes) {
            // An axis can be attached only when it and the series already belong to the same
            // chart, so this follows addSeries() and addAxis().
            s->attachAxis(cat);
            s->attachAxis(val);
        }
    }
    c->legend()->setVisible(m_series.size() > 0);
    placePies();
}

// Sets position and size of the pies as fractions of the plot area, leaving the series themselves
// alone, so it is cheap enough to run on a resize.
void XT_TxfxFrm::placePies()
{
    const QRectF area = chart()->plotArea();
    const int w = int(area.width());
    const int h = int(area.height());
    // An empty plot area gives no places and would lead to a division by zero below.
    if (w <= 0 || h <= 0)
        return;
    int index = 0;
    for (QAbstractSeries* s : chart()->series()) {
        // index walks m_series beside the chart's own list to recover each pie's number. With the
        // types line, pie, pie the pies get numbers 1 and 2, and box 0 stays empty.
        auto* pie = qobject_cast<QPieSeries*>(s);
        // The series' own number decides its place.
        while (index < m_series.size() && m_series.at(index).type != ChartPie)
            ++index;
        if (!pie)
            continue;
        const QRect r = pieRect(index, w, h);
        ++index;
        if (r.isNull())
            continue;
        // Qt wants the centre and the size as parts of the whole. In 320 by 200, series 0 has a
        // box of 120 by 100: its centre is at 0.1875 and 0.25, and its size is 100 / 200 = 0.5.
        pie->setHorizontalPosition((r.left() + r.width() / 2.0) / w);
        pie->setVerticalPosition((r.top() + r.height() / 2.0) / h);
        pie->setPieSize(qMin(double(r.width()), double(r.height())) / qMin(w, h));
    }
}

bool XT_TxfxFrm::eventFilter(QObject* watched, QEvent* event)
{
    // A widget reports its size change with the first type, the chart, being a graphics item, with
    // the second. The event is still passed on.
    if (event->type() == QEvent::Resize || event->type() == QEvent::GraphicsSceneResize)
        placePies();
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ XT_TxItem

XT_TxItem::XT_TxItem(bool joinTwoHeadings, QWidget* parent) : QDialog(parent), m_join(joinTwoHeadings)
{
    setObjectName(QStringLiteral("XT_TxItem"));
    setWindowTitle(QStringLiteral("项目"));
    auto* grid = new QGridLayout(this);
    const QStringList captions = {QStringLiteral("横表头:"), QStringLiteral("竖表头:")};
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(new QLabel(captions.at(i), this), 0, i);
        m_lists[i] = new QListWidget(this);
        m_lists[i]->setObjectName(QStringLiteral("Item%1").arg(i));
        grid->addWidget(m_lists[i], 1, i);
        auto* row = new QHBoxLayout;
        m_all[i] = new QPushButton(QStringLiteral("全选"), this);
        m_none[i] = new QPushButton(QStringLiteral("全消"), this);
        row->addWidget(m_all[i]);
        row->addWidget(m_none[i]);
        grid->addLayout(row, 2, i);
        // The lambda takes this pointer by value, because it runs long after the loop variable is
        // gone.
        QListWidget* list = m_lists[i];
        auto tickAll = [list](bool on) {
            for (int k = 0; k < list->count(); ++k)
                list->item(k)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        };
        connect(m_all[i], &QPushButton::clicked, this, [tickAll] { tickAll(true); });
        connect(m_none[i], &QPushButton::clicked, this, [tickAll] { tickAll(false); });
    }
    m_check1 = new QCheckBox(QStringLiteral("按横表头统计"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    connect(m_check1, &QCheckBox::toggled, this, [this](bool on) {
        m_check1->setText(on ? QStringLiteral("按竖表头统计") : QStringLiteral("按横表头统计"));
    });
    m_check2 = new QCheckBox(QStringLiteral("数值标记"), this);
    m_check2->setObjectName(QStringLiteral("Check2"));
    grid->addWidget(m_check1, 3, 0);
    grid->addWidget(m_check2, 3, 1);
    // 取消 forgets the choice first.
    const OkCancelKeys keys = okCancelKeys(
        *this, {.okCaption = QStringLiteral("确定"), .cancelCaption = QStringLiteral("取消"), .cancelRejects = false});
    m_ok = keys.ok;
    m_cancel = keys.cancel;
    grid->addLayout(keys.row, 4, 0, 1, 2);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        clearLists();   // "取消" forgets the choice: the next showing starts afresh
        reject();
    });
}

// Empty lists are what makes the next fill() read the grid again, so this is also the way to
// switch to other rows or columns.
void XT_TxItem::clearLists()
{
    m_lists[0]->clear();
    m_lists[1]->clear();
    m_check1->setChecked(false);
    m_check2->setChecked(false);
}

void XT_TxItem::fill(const Grid& grid, const GridChartDefinition& def)
{
    // With no fixed column this is -1, and the rows are then listed without a name.
    const int headCol = def.fixedCols - 1;
    auto add = [](QListWidget* list, const QString& text, int data) {
        auto* item = new QListWidgetItem(text, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The item remembers its grid index, not its place in the list: with two fixed columns the
        // first item stores 2. ticked() returns these numbers, ready for textMatrix().
        item->setData(Qt::UserRole, data);
    };
    if (m_lists[0]->count() == 0) {
        for (int c = qMax(0, def.fixedCols); c < grid.cols(); ++c)
            add(m_lists[0], chartColumnName(grid, def, c, m_join), c);
    }
    if (m_lists[1]->count() == 0)
        for (int r = qMax(0, def.fixedRows); r < grid.rows(); ++r)
            add(m_lists[1], headCol >= 0 ? grid.textMatrix(r, headCol) : QString(), r);
}

QVector<int> XT_TxItem::ticked(int list) const
{
    QVector<int> out;
    for (int k = 0; k < m_lists[list]->count(); ++k)
        if (m_lists[list]->item(k)->checkState() == Qt::Checked)
            out.append(m_lists[list]->item(k)->data(Qt::UserRole).toInt());
    return out;
}

// ------------------------------------------------------------------ drawing from a grid

QString chartColumnName(const Grid& grid, const GridChartDefinition& def, int col, bool joinTwoHeadings)
{
    // With 金额 above 本月 the name is 金额\本月. Without joining, or with a count of heading rows other
    // than two, only the last heading row is read.
    if (joinTwoHeadings && def.fixedRows == 2)
        return grid.textMatrix(0, col) + QLatin1Char('\\') + grid.textMatrix(1, col);
    const int headRow = def.fixedRows - 1;
    return headRow >= 0 && headRow < grid.rows() ? grid.textMatrix(headRow, col) : QString();
}

namespace {

// The number a cell shows: its leading number, group separators left out.
double chartValue(const QString& text)
{
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    return Val(plain);
}

}   // namespace

void fillChartFromGrid(XT_TxfxFrm& window, const Grid& grid, const GridChartDefinition& def,
                       const QVector<int>& columns, const QVector<int>& rows, bool byRow, bool marks, int type,
                       bool joinTwoHeadings)
{
    const int headRow = def.fixedRows - 1;
    const int headCol = def.fixedCols - 1;
    // An index outside the grid reads as an empty text, so a missing heading gives an empty label
    // instead of a failed access.
    auto cell = [&](int r, int c) {
        return r >= 0 && c >= 0 && r < grid.rows() && c < grid.cols() ? grid.textMatrix(r, c) : QString();
    };
    // For columns {2, 3} and rows {1, 4}, byRow false gives one series for column 2 with the cells
    // of rows 1 and 4, then one for column 3; byRow true gives one for row 1 with columns 2 and 3,
    // then one for row 4.
    const QVector<int>& outer = byRow ? rows : columns;
    const QVector<int>& inner = byRow ? columns : rows;
    for (int o : outer) {
        if (type < 0)
            continue;   // no series: its points are lost
        const QString title = byRow ? cell(o, headCol) : chartColumnName(grid, def, o, joinTwoHeadings);
        const int s = window.addSeries(title, type);
        window.setValueFormat(s, QStringLiteral("#,##0.####"));
        for (int i : inner) {
            const int r = byRow ? o : i;
            const int c = byRow ? i : o;
            // A column's label comes from the last heading row alone, even where series titles
            // join two rows.
            window.addPoint(s, chartValue(cell(r, c)), byRow ? cell(headRow, c) : cell(r, headCol));
        }
        // addSeries() turns the marks on, so an unticked box has to be passed on as well.
        window.setMarks(s, marks);
    }
}

// The connection is held by reference and must outlive this object.
GridChart::GridChart(Connection& conn, GridChartProfile profile, QWidget* parent)
    : m_conn(conn), m_profile(std::move(profile)), m_parent(parent)
{ }

// m_parent, when there is one, owns both windows as well, so this has to run before the parent is
// destroyed.
GridChart::~GridChart()
{
    delete m_window;
    delete m_chooser;
}

XT_TxItem* GridChart::chooser()
{
    if (!m_chooser)
        m_chooser = new XT_TxItem(m_profile.joinTwoHeadings, m_parent);
    return m_chooser;
}

// Only the first row counts. A failed read gives the same false as a missing row, and def is to be
// used only after true, since a failure midway can leave it partly filled.
bool GridChart::readDefinition(const QString& chartCode, GridChartDefinition& def)
{
    try {
        const RecordSet rs = GridChartRow(m_conn, chartCode);
        if (rs.isEmpty())
            return false;
        def.fixedRows = rs.first().toInt("grid_Fixedrows");
        def.fixedCols = rs.first().toInt("grid_FixedCols");
        def.title = rs.first().string("Chart_Titlete");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool GridChart::DrawGridChart(Grid& grid, const QString& chartCode, const QVector<int>& options)
{
    GridChartDefinition def;
    if (!readDefinition(chartCode, def)) {
        ShowMsg(m_profile.messageTitle, QStringLiteral("图形基础设置错误！ "), kMsgOk, kIconError, m_parent);
        return false;
    }
    // A grid with nothing below its heading rows ends here without a message: 1 row with 1 fixed
    // row leaves 0.
    if (grid.rows() - def.fixedRows < 1)
        return false;
    XT_TxItem* items = chooser();
    items->fill(grid, def);
    if (execModal(*items) != QDialog::Accepted)
        return false;

    // The item key calls this method again from inside the execModal() below. The window is then
    // visible and only gets new content; a second modal loop is not started, and the ticks stay
    // until the outer call ends.
    const bool reopened = m_window && m_window->isVisible();
    if (!m_window) {
        m_window = new XT_TxfxFrm(m_parent, m_profile.resizes);
        m_window->onItemKey = [this] {
            // bbGrid becomes null by itself when the grid is deleted, and the key then does
            // nothing.
            if (m_window->bbGrid)
                DrawGridChart(*m_window->bbGrid, m_window->Txcode, {});
        };
    }
    XT_TxfxFrm& w = *m_window;
    w.setTitle(def.title);
    // Drops the series of the last drawing, or the empty one of a new window, so numbers start at
    // 0 again and pies take the first boxes.
    w.clearSeries();
    // The drawing starts flat; the window's 3D key keeps its state.
    fillChartFromGrid(w, grid, def, items->ticked(0), items->ticked(1), items->Check1()->isChecked(),
                      items->Check2()->isChecked(), seriesTypeForOptions(options), m_profile.joinTwoHeadings);
    w.Txcode = chartCode;
    w.bbGrid = &grid;
    if (!reopened) {
        execModal(w);
        // Closing the chart window also closes the chooser's choice.
        if (m_chooser)
            m_chooser->clearLists();
    }
    return true;
}

}   // namespace qorv
