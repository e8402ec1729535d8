#pragma once

// Lists that open at once: ListLoader fills a Grid from a query, a whole row
// at a time. It runs the query, puts the first screen of rows into the grid
// and lets it paint, then brings in the rest in short batches from the event
// loop, so the window keeps answering while a long list comes in.
//
//   auto* loader = new qorv::ListLoader(conn, grid, form);
//   loader->setColumns(qorv::ListLoader::columnsOf(grid.layout()));
//   loader->setRowHeight(int(std::lround(grid.layout().settings.DataRowHeight)));
//   QObject::connect(loader, &qorv::ListLoader::loaded, form, [=](int rows) {
//       if (grid.layout().settings.ShowSumGrid)
//           addSumRow(grid);                         // totals once every row is in
//       lblNum->setText(QStringLiteral("共有记录: %1 条").arg(rows));
//   });
//   QObject::connect(loader, &qorv::ListLoader::failed, form, [=](const qorv::DbError& e) { ... });
//   loader->start(sql, params, {.maxRows = 10000});  // throws DbError when the query cannot run
//
// While rows are coming in:
//  - They are appended at the end; the user scrolls, selects and opens rows.
//  - Whatever needs the whole list waits for it: sorting (a title click or
//    sort()), totals (subtotal), findRow and the export make the grid raise
//    rowsWanted, on which the loader brings in the rest at once. A form's own
//    walk over the rows (a find over textMatrix) calls finish() first; totals
//    rows and the count belong in a handler of loaded().
//  - start() again drops the running load and the rows it put; cancel()
//    stops it and keeps them; hiding or closing the grid's window cancels it;
//    destroying the loader or the grid ends it safely.
//  - A load still running after progressDelayMs shows a strip at the foot of
//    the grid with the wait text and a busy bar.
//
// The grid's redraw switch is left as it is found: start a load with redraw
// on, or the first screen shows only when the form switches it on.
//
// Reading: the statement runs once, on a cursor of the data layer
// (Connection::openCursor) whose rows come as they are read, batch by batch;
// the first screen is the result's own first rows. The connection may run
// other statements between batches and in the row fill (on PostgreSQL the rest
// of the result is then taken into memory first). A statement with values
// sends its first row on PostgreSQL only once it has made every row, and the
// first screen waits for that: a statement of its own for the first rows would
// paint sooner only where its plan stops early, and make the statement's work
// twice wherever it sorts or groups its rows.
// The connection is used from its own thread only.
//
// Texts are those the data layer reads (Row::string), trimmed unless the
// column says otherwise; a check-box column gets "True" when the value reads
// as true (Row::toBool) and stays empty otherwise.

#include "platform/db/db_error.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class QTimer;

namespace qorv {

class Connection;
class Grid;
class Row;
struct GridLayout;

// One grid column filled from one result column.
struct ListColumn
{
    int col = -1;             // grid column
    QString field;            // result column, found without regard to case
    bool check = false;       // check-box column: "True" or empty
    bool trim = true;         // texts are trimmed
    bool zeroEmpty = false;   // a number 0 (or a NULL) shows as an empty cell
    bool date = false;        // a date as "yyyy-MM-dd" (listDateText), empty when there is none
    bool afterDot = false;    // an operator label: the name after its last "."
};

struct ListLoadOptions
{
    int maxRows = -1;            // the list's cap ("top N"); -1 none, 0 an empty list
    int firstScreen = 100;       // rows put before the first paint (a tall screen shows fewer)
    int batchMs = 16;            // time one batch may take between events
    int progressDelayMs = 500;   // the progress strip shows after this; -1 never
    QString progressText = QStringLiteral("数据正在处理中,请稍侯...");
};

class ListLoader : public QObject
{
    Q_OBJECT
public:
    ListLoader(Connection& conn, Grid& grid, QObject* parent = nullptr);
    ~ListLoader() override;

    // The grid columns filled straight from result columns.
    void setColumns(QList<ListColumn> columns);
    const QList<ListColumn>& columns() const { return m_columns; }
    // Every layout column from BeginCol that names a field (FieldsName) goes
    // to the first grid column of its key, a check-box column as a check box.
    // Columns without a field are left to the row fill.
    static QList<ListColumn> columnsOf(const GridLayout& layout);

    // The form's own part of each row, after the columns were filled: `cells`
    // holds one text per grid column and may be changed. May throw DbError.
    using RowFill = std::function<void(const Row& record, QStringList& cells)>;
    void setRowFill(RowFill fill) { m_rowFill = std::move(fill); }

    // Colours of a row as it is put: the row's back and text colours (from
    // column `firstCol` to the last; invalid for none), then single cells'
    // back colours on top of them.
    struct RowColours
    {
        QColor row;
        QColor text;
        int firstCol = 0;
        QList<QPair<int, QColor>> cells;   // grid column, colour
        bool isEmpty() const { return !row.isValid() && !text.isValid() && cells.isEmpty(); }
    };
    // The form's colouring of each row, after its texts. May throw DbError.
    using RowColourFill = std::function<void(const Row& record, RowColours& colours)>;
    void setRowColours(RowColourFill fill) { m_rowColours = std::move(fill); }

    // Rows the statement brings as total rows (a report's own subtotals): the
    // group of each row as Grid::setSubtotalRow takes it (-2 a plain row, -1
    // a grand total, g grouped on column g), the total rows placed `above`
    // their groups or below them. None: every row is plain. May throw DbError.
    using RowOutline = std::function<int(const Row& record)>;
    void setRowOutline(RowOutline outline, bool above = true)
    {
        m_rowOutline = std::move(outline);
        m_outlineAbove = above;
    }

    // Height of the rows put (twips); -1 the grid's default.
    void setRowHeight(int twips) { m_rowHeight = twips; }

    // Drops a running load (and the rows it put), runs the query (values as
    // bound parameters), cuts the grid back to its fixed rows and puts the
    // first screen; the rest follows from the event loop, then loaded().
    // Throws DbError when the query cannot run, its result lacks a column
    // named in columns(), or the row fill throws on the first screen.
    void start(const QString& sql, const QVariantList& params = {}, const ListLoadOptions& options = {});
    // Brings in every remaining row now (loaded() or failed() is raised).
    void finish();
    // Stops a running load; the rows already put stay. Raises cancelled().
    void cancel();

    bool isLoading() const;
    // Rows the current (or last) load has put into the grid.
    int rowsIn() const { return m_rowsIn; }

signals:
    // Rows put so far (after each batch).
    void progress(int rowsIn);
    // Every row is in.
    void loaded(int rows);
    // Reading failed part way; the rows already put stay.
    void failed(const qorv::DbError& error);
    void cancelled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Load;
    // Reads, converts and appends rows until `budgetMs` (< 0: no limit) is
    // spent, `rows` are put (< 0: no limit) or the result ends. Throws DbError.
    void step(qint64 budgetMs, int rows);
    // Runs the statement on the load's cursor and finds its columns. Throws DbError.
    void openRows(Load& load, const QString& sql, const QVariantList& params);
    void onBatch();
    void complete();
    void fail(const DbError& error);
    void stop();
    void showProgress();

    Connection& m_conn;
    QPointer<Grid> m_grid;
    QList<ListColumn> m_columns;
    RowFill m_rowFill;
    RowColourFill m_rowColours;
    RowOutline m_rowOutline;
    bool m_outlineAbove = true;
    int m_rowHeight = -1;
    int m_rowsIn = 0;
    std::unique_ptr<Load> m_load;
    QTimer* m_batch;
    QTimer* m_progressDelay;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_strip;
    bool m_stepping = false;
};

}   // namespace qorv
