#include "common/list/list_loader.h"

#include "common/layout/grid_layout.h"
#include "common/list/number_text.h"
#include "platform/db/connection.h"
#include "platform/db/record_set.h"
#include "platform/grid/grid.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>
#include <vector>

namespace qorv {

namespace {

// Rows read into one record set for a row fill.
constexpr int kChunkRows = 256;

// A parameter as the data layer binds it: dates and times as the texts both
// engines compare alike, booleans as 0/1, NULL for an empty QVariant.
QVariant bindable(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QChar:
        return QString(v.toChar());
    default:
        return v;
    }
}

// A value as the data layer hands it over: PostgreSQL's timestamps as the
// wall-clock time stored and its dates as midnight, as SQLite stores them.
QVariant asRead(bool postgres, const QVariant& v)
{
    if (v.isNull())
        return QVariant();
    if (postgres && v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return QDateTime(dt.date(), dt.time());
    }
    if (postgres && v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v;
}

DbError readError(const QSqlError& e)
{
    const QString text = e.databaseText().trimmed().isEmpty() ? e.driverText().trimmed() : e.databaseText().trimmed();
    return DbError(DbError::Other, text, e.nativeErrorCode());
}

// The text Row::string gives for a value as read (asRead), made straight
// from the driver's value.
QString cellText(bool postgres, const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QString:
        return *static_cast<const QString*>(v.constData());
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return postgres ? v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"))
                        : v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double:
        return shortestNumberText(v.toDouble());
    default:
        return v.toString();
    }
}

// Whether Row::toBool reads a value as true.
bool cellChecked(const QVariant& v)
{
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("true"))
            return true;
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok && d != 0.0;
    }
    default:
        return v.toDouble() != 0.0;
    }
}

// The text of column `c` for the value `v`, as a view: numbers are written
// into `digits` (kShortestNumberTextMax characters), other texts kept in
// `keep`; both stay as they are until the column's next value.
QStringView cellView(const ListColumn& c, bool postgres, const QVariant& v, QString& keep, char16_t* digits)
{
    if (c.check)
        return cellChecked(v) ? QStringView(u"True") : QStringView();
    if (v.isNull())
        return QStringView();
    auto whole = [&](auto number) {
        char buf[24];
        const char* end = std::to_chars(buf, buf + sizeof buf, number).ptr;
        std::copy(static_cast<const char*>(buf), end, digits);
        return QStringView(digits, end - buf);
    };
    switch (v.typeId()) {
    case QMetaType::Double:
        return QStringView(digits, shortestNumberText(v.toDouble(), digits));
    case QMetaType::Int:
    case QMetaType::LongLong:
        return whole(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return whole(v.toULongLong());
    case QMetaType::QString:
        keep = *static_cast<const QString*>(v.constData());
        break;
    default:
        keep = cellText(postgres, v);
        break;
    }
    return c.trim ? QStringView(keep).trimmed() : QStringView(keep);
}

} // namespace

struct ListLoader::Load
{
    explicit Load(const QSqlDatabase& db) : query(db) {}
    QSqlQuery query;
    bool postgres = false;
    QStringList names;           // the result's columns
    QList<int> fields;           // per ListColumn: its result column
    ListLoadOptions options;
    int total = -1;              // rows to come when the engine tells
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
        out.append(ListColumn{target < 0 ? c : target, lc.FieldsName, lc.Boolean, true});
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

    auto load = std::make_unique<Load>(m_conn.qtDatabase());
    load->options = options;
    load->postgres = m_conn.isPostgres();
    QSqlQuery& q = load->query;
    // PostgreSQL: the whole result comes with the query (not row by row), so
    // other statements may use the connection between batches.
    q.setForwardOnly(!load->postgres);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (params.isEmpty()) {
        if (!q.exec(sql))
            throw readError(q.lastError());
    } else {
        if (!q.prepare(sql))
            throw readError(q.lastError());
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, bindable(params.at(i)));
        if (!q.exec())
            throw readError(q.lastError());
    }
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        load->names << rec.fieldName(i);
    const RecordSet names(load->names, {});
    for (const ListColumn& c : m_columns) {
        const int f = names.requireColumn(c.field);   // throws for a column the result lacks
        load->fields << f;
    }
    if (load->postgres && q.size() >= 0)
        load->total = options.maxRows >= 0 ? std::min(q.size(), options.maxRows) : q.size();

    grid.setRows(grid.fixedRows());
    m_load = std::move(load);
    try {
        step(-1, std::max(1, options.firstScreen));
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
    } reset{m_stepping};

    QElapsedTimer clock;
    clock.start();
    const int cols = grid.cols();
    const int maxRows = load.options.maxRows;
    const int width = int(load.names.size());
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
        if (load.query.next()) {
            ++load.read;
            return true;
        }
        if (load.query.lastError().type() != QSqlError::NoError)
            throw readError(load.query.lastError());
        load.atEnd = true;
        return false;
    };
    // Where the texts of one row live until it is packed.
    std::vector<QString> keep(size_t(m_columns.size()));
    std::vector<char16_t> digits(size_t(m_columns.size()) * kShortestNumberTextMax);
    auto viewOf = [&](int k, const QVariant& v) {
        return cellView(m_columns.at(k), load.postgres, v, keep[size_t(k)], digits.data() + size_t(k) * kShortestNumberTextMax);
    };

    // A failure while a batch of rows is being packed ends the batch; the
    // rows packed before it still go into the grid.
    std::optional<DbError> error;
    auto guarded = [&](auto&& f) {
        try {
            return f();
        } catch (const DbError& e) {
            error = e;
            return false;
        }
    };

    if (!m_rowFill) {
        // Straight from the driver's values into packed rows.
        while (!error && more()) {
            const int before = put;
            grid.appendRows(
                [&](std::span<QStringView> cells) {
                    return guarded([&] {
                        if (!more() || !next())
                            return false;
                        for (int k = 0; k < m_columns.size(); ++k) {
                            const int col = m_columns.at(k).col;
                            if (col >= 0 && col < cols)
                                cells[size_t(col)] = viewOf(k, load.query.value(load.fields.at(k)));
                        }
                        ++put;
                        return true;
                    });
                },
                m_rowHeight);
            m_rowsIn += put - before;
            if (put == before)
                break;
        }
    } else {
        // The row fill reads records: a chunk of rows at a time as a record set.
        QStringList texts;
        while (!error && more()) {
            QVector<QVector<QVariant>> values;
            while (int(values.size()) < kChunkRows && more() && guarded(next)) {
                QVector<QVariant> v(width);
                for (int i = 0; i < width; ++i)
                    v[i] = asRead(load.postgres, load.query.value(i));
                values.push_back(std::move(v));
                ++put;
            }
            if (values.isEmpty())
                break;
            const RecordSet chunk(load.names, std::move(values));
            int i = 0;
            grid.appendRows(
                [&](std::span<QStringView> cells) {
                    return guarded([&] {
                        if (i >= chunk.count())
                            return false;
                        const QVector<QVariant>& raw = chunk.rawRow(i);
                        texts = QStringList(cols);
                        for (int k = 0; k < m_columns.size(); ++k) {
                            const int col = m_columns.at(k).col;
                            if (col >= 0 && col < cols)
                                texts[col] = viewOf(k, raw.at(load.fields.at(k))).toString();
                        }
                        m_rowFill(chunk.row(i), texts);
                        for (size_t c = 0; c < cells.size() && c < size_t(texts.size()); ++c)
                            cells[c] = texts.at(qsizetype(c));
                        ++i;
                        return true;
                    });
                },
                m_rowHeight);
            m_rowsIn += i;
        }
    }
    if (error)
        throw *error;
    if (load.atEnd)
        load.query.finish();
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
    emit loaded(m_rowsIn);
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
    if (m_load->total > 0) {
        bar->setRange(0, m_load->total);
        bar->setValue(std::min(m_rowsIn, m_load->total));
    } else {
        bar->setRange(0, 0); // rows to come unknown: a busy bar
    }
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

} // namespace qorv
