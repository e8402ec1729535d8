#include "common/forms/list/list_loader.h"

#include "common/forms/list/date_cell.h"
#include "common/documents/list/list_rows.h"

#include "common/forms/layout/grid_layout.h"
#include "common/forms/list/number_text.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/grid/grid.h"
#include "platform/host/host.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>
#include <vector>

namespace qorv {

namespace {

// Rows from which a finished load gives the memory it freed back to the system.
constexpr int kRowsWorthReturningMemory = 1000;

// Whether `v` is a number 0: the engines' number types read where they lie, other values
// (a number stored as text) through their conversion.
bool isZero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double: return *static_cast<const double*>(v.constData()) == 0;
    case QMetaType::Int: return *static_cast<const int*>(v.constData()) == 0;
    case QMetaType::LongLong: return *static_cast<const qlonglong*>(v.constData()) == 0;
    default: {
        bool number = false;
        const double d = v.toDouble(&number);
        return number && d == 0;
    }
    }
}

// The text of column `c` for the value `v`, as a view: numbers are written
// into `digits` (kShortestNumberTextMax characters), texts made of other
// values kept in `keep`; both stay as they are until the column's next value,
// and a text value is viewed where it is, in the row read.
QStringView cellView(const ListColumn& c, const QVariant& v, QString& keep, char16_t* digits)
{
    if (c.check)
        return variantToBool(v) ? QStringView(u"True") : QStringView();
    if (v.isNull())
        return QStringView();
    if (c.date) {
        keep = listDateText(v);
        return keep;
    }
    if (c.zeroEmpty && isZero(v))
        return QStringView();
    auto whole = [&](auto number) {
        char buf[24];
        const char* end = std::to_chars(buf, buf + sizeof buf, number).ptr;
        std::copy(static_cast<const char*>(buf), end, digits);
        return QStringView(digits, end - buf);
    };
    QStringView text;
    switch (v.typeId()) {
    case QMetaType::Double: return QStringView(digits, shortestNumberText(v.toDouble(), digits));
    case QMetaType::Int:
    case QMetaType::LongLong: return whole(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong: return whole(v.toULongLong());
    case QMetaType::QString:
        // The value's own text: it stays as it is until the next row is read.
        text = *static_cast<const QString*>(v.constData());
        break;
    default:
        keep = variantToText(v);
        text = keep;
        break;
    }
    if (c.trim || c.afterDot)
        text = text.trimmed();
    if (c.afterDot)
        text = text.sliced(text.lastIndexOf(u'.') + 1);
    return text;
}

}   // namespace

struct ListLoader::Load
{
    Cursor rows;
    QList<int> fields;   // per ListColumn: its result column
    ListLoadOptions options;
    int read = 0;
    bool atEnd = false;
};

ListLoader::ListLoader(Connection& conn, Grid& grid, QObject* parent)
    : QObject(parent), m_conn(conn), m_grid(&grid), m_batch(new QTimer(this)), m_progressDelay(new QTimer(this))
{
    m_batch->setSingleShot(true);
    m_batch->setInterval(0);
    connect(m_batch, &QTimer::timeout, this, &ListLoader::onBatch);
    m_progressDelay->setSingleShot(true);
    connect(m_progressDelay, &QTimer::timeout, this, &ListLoader::showProgress);
}

ListLoader::~ListLoader()
{
    // The grid may be half destroyed already (the loader as its child): touch
    // nothing of it. The rowsWanted connection goes with this object.
    delete m_strip.data();
}

void ListLoader::setColumns(QList<ListColumn> columns) { m_columns = std::move(columns); }

QList<ListColumn> ListLoader::columnsOf(const GridLayout& layout)
{
    QList<ListColumn> out;
    for (int c = layout.beginCol(); c < layout.columns.size(); ++c) {
        const LayoutColumn& lc = layout.columns.at(c);
        if (lc.FieldsName.isEmpty())
            continue;
        const int target = lc.ColIndex.isEmpty() ? c : layout.findColumn(lc.ColIndex);
        out.append(ListColumn {target < 0 ? c : target, lc.FieldsName, lc.Boolean, true});
    }
    return out;
}

bool ListLoader::isLoading() const { return m_load != nullptr; }

void ListLoader::start(const QString& sql, const QVariantList& params, const ListLoadOptions& options)
{
    if (!m_grid)
        return;
    Grid& grid = *m_grid;
    if (m_load) {
        // The rows of the dropped load go at once, even when the new query fails.
        stop();
        grid.setRows(grid.fixedRows());
        emit cancelled();
    }
    m_rowsIn = 0;

    auto load = std::make_unique<Load>();
    load->options = options;
    const int firstScreen = std::max(1, options.firstScreen);
    openRows(*load, sql, params);

    grid.setRows(grid.fixedRows());
    m_load = std::move(load);
    try {
        step(-1, firstScreen);
    } catch (...) {
        stop();
        throw;
    }
    if (m_load->atEnd) {
        complete();
        return;
    }
    connect(&grid, &Grid::rowsWanted, this, &ListLoader::finish, Qt::UniqueConnection);
    m_window = grid.window();
    m_window->installEventFilter(this);
    if (options.progressDelayMs >= 0)
        m_progressDelay->start(options.progressDelayMs);
    m_batch->start();
}

void ListLoader::step(qint64 budgetMs, int rows)
{
    Load& load = *m_load;
    Grid& grid = *m_grid;
    m_stepping = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset {m_stepping};

    QElapsedTimer clock;
    clock.start();
    const int cols = grid.cols();
    const int maxRows = load.options.maxRows;
    int put = 0;
    // Rows of this call still allowed: by count, by the cap, and by the clock
    // (looked at every few rows).
    auto more = [&] {
        if (load.atEnd || (rows >= 0 && put >= rows))
            return false;
        if (maxRows >= 0 && load.read >= maxRows) {
            load.atEnd = true;
            return false;
        }
        return budgetMs < 0 || put % 32 != 0 || put == 0 || clock.elapsed() < budgetMs;
    };
    auto next = [&] {
        if (load.rows.next()) {
            ++load.read;
            return true;
        }
        load.atEnd = true;
        return false;
    };
    auto values = [&]() -> const QVector<QVariant>& { return load.rows.values(); };
    auto record = [&] { return load.rows.row(); };
    // Where the texts of one row live until it is packed.
    std::vector<QString> keep(size_t(m_columns.size()));
    std::vector<char16_t> digits(size_t(m_columns.size()) * kShortestNumberTextMax);
    // Points the grid's cells at the texts of the row just read; with a row
    // fill, first into `texts`, which it may change.
    QStringList texts;
    auto putRow = [&](std::span<QStringView> cells) {
        const QVector<QVariant>& row = values();
        for (int k = 0; k < m_columns.size(); ++k) {
            const int col = m_columns.at(k).col;
            if (col >= 0 && col < cols)
                cells[size_t(col)] = cellView(m_columns.at(k), row.at(load.fields.at(k)), keep[size_t(k)],
                                              digits.data() + size_t(k) * kShortestNumberTextMax);
        }
        if (!m_rowFill)
            return;
        texts = QStringList(cols);
        for (int c = 0; c < cols; ++c)
            texts[c] = cells[size_t(c)].toString();
        m_rowFill(record(), texts);
        for (size_t c = 0; c < cells.size() && c < size_t(texts.size()); ++c)
            cells[c] = texts.at(qsizetype(c));
    };

    // A failure while a batch of rows is being packed ends the batch; the
    // rows packed before it still go into the grid.
    std::optional<DbError> error;
    // Colours of the rows of one call, by their place in it; applied once the rows are in.
    std::vector<std::pair<int, RowColours>> colours;
    // Total rows of one call, by their place in it, with their group.
    std::vector<std::pair<int, int>> totals;
    while (!error && more()) {
        const int before = put;
        const int firstRow = grid.rows();
        colours.clear();
        totals.clear();
        grid.appendRows(
            [&](std::span<QStringView> cells) {
                try {
                    if (!more() || !next())
                        return false;
                    putRow(cells);
                    if (m_rowColours) {
                        RowColours c;
                        m_rowColours(record(), c);
                        if (!c.isEmpty())
                            colours.emplace_back(put - before, std::move(c));
                    }
                    if (m_rowOutline)
                        if (const int group = m_rowOutline(record()); group >= -1)
                            totals.emplace_back(put - before, group);
                    ++put;
                    return true;
                } catch (const DbError& e) {
                    error = e;
                    return false;
                }
            },
            m_rowHeight);
        for (const auto& [at, c] : colours) {
            const int row = firstRow + at;
            if (row >= grid.rows())
                break;
            const int first = std::clamp(c.firstCol, 0, std::max(cols - 1, 0));
            if (c.row.isValid())
                grid.setRangeBackColor(row, first, row, cols - 1, c.row);
            if (c.text.isValid())
                grid.setRangeForeColor(row, first, row, cols - 1, c.text);
            for (const auto& [col, colour] : c.cells)
                if (col >= 0 && col < cols)
                    grid.setCellBackColor(row, col, colour);
        }
        for (const auto& [at, group] : totals)
            if (firstRow + at < grid.rows())
                grid.setSubtotalRow(firstRow + at, group, m_outlineAbove);
        m_rowsIn += put - before;
        if (put == before)
            break;
    }
    if (error)
        throw *error;
    if (load.atEnd)
        load.rows.close();
}

void ListLoader::openRows(Load& load, const QString& sql, const QVariantList& params)
{
    // One read of the statement, its rows taken as they come: the first screen is the result's
    // own first rows, and the rows already put are not held a second time in a result of the
    // client library while the rest comes in.
    load.rows = openListRows(m_conn, sql, params);
    load.fields.clear();
    for (const ListColumn& c : m_columns)
        load.fields << load.rows.requireColumn(c.field);
}

void ListLoader::onBatch()
{
    if (!m_load || !m_grid) {
        stop();
        return;
    }
    try {
        step(std::max(1, m_load->options.batchMs), -1);
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    if (m_load->atEnd) {
        complete();
        return;
    }
    emit progress(m_rowsIn);
    if (m_strip && m_strip->isVisible())
        showProgress();
    m_batch->start();
}

void ListLoader::finish()
{
    // A row fill that asks for every row while a batch runs gets the rows so far.
    if (!m_load || !m_grid || m_stepping)
        return;
    try {
        step(-1, -1);
    } catch (const DbError& e) {
        fail(e);
        return;
    }
    complete();
}

void ListLoader::cancel()
{
    if (!m_load)
        return;
    stop();
    emit cancelled();
}

void ListLoader::complete()
{
    stop();
    const int rows = m_rowsIn;
    emit loaded(rows);
    // Reading a row at a time made and freed every row's result and texts on the way, and the
    // window's work once they are in (its totals) made and freed its own: after a long list
    // what the rows no longer need goes back to the system (a short one freed too little to be
    // worth the walk over the heap).
    if (rows >= kRowsWorthReturningMemory)
        returnFreedMemory();
}

void ListLoader::fail(const DbError& error)
{
    stop();
    emit failed(error);
}

void ListLoader::stop()
{
    m_batch->stop();
    m_progressDelay->stop();
    m_load.reset();
    if (m_grid)
        disconnect(m_grid, &Grid::rowsWanted, this, &ListLoader::finish);
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
    if (m_strip)
        m_strip->hide();
}

void ListLoader::showProgress()
{
    if (!m_load || !m_grid)
        return;
    Grid& grid = *m_grid;
    QProgressBar* bar = nullptr;
    if (!m_strip) {
        auto* strip = new QFrame(&grid);
        strip->setObjectName(QStringLiteral("ListLoadProgress"));
        strip->setFrameShape(QFrame::StyledPanel);
        strip->setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(strip);
        layout->setContentsMargins(6, 2, 6, 2);
        layout->addWidget(new QLabel(strip));
        bar = new QProgressBar(strip);
        bar->setTextVisible(false);
        bar->setMaximumHeight(12);
        layout->addWidget(bar, 1);
        m_strip = strip;
    } else {
        bar = m_strip->findChild<QProgressBar*>();
    }
    m_strip->findChild<QLabel*>()->setText(m_load->options.progressText);
    bar->setRange(0, 0);   // the rows to come are not known: a busy bar
    const QRect vp = grid.viewport()->geometry();
    const int h = m_strip->sizeHint().height();
    m_strip->setGeometry(vp.left(), vp.bottom() + 1 - h, vp.width(), h);
    m_strip->show();
    m_strip->raise();
}

bool ListLoader::eventFilter(QObject* watched, QEvent* event)
{
    // The window hidden by its program (closed, or a dialog done) ends the
    // load; a window minimised by the user keeps loading.
    if (watched == m_window && event->type() == QEvent::Hide && !event->spontaneous())
        cancel();
    return QObject::eventFilter(watched, event);
}

}   // namespace qorv
