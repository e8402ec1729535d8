/*
 * Draws a table of texts straight onto a scroll area's viewport and handles its selection,
 * editing, sorting, merging, totals and folding. Cell data lies in the row and column vectors of
 * GridPrivate; the public setters check their index, change those vectors and then ask for a
 * repaint or mark pixel positions and scroll bars as out of date. Positions are summed up again
 * when painting, hit testing or scrolling next needs them, so code that reads them must first go
 * through the matching ensure function. Mouse and keys arrive in viewportEvent and keyPressEvent,
 * lead through select to moveTo, and open an editor widget whose events pass through eventFilter
 * until finishEditing stores or drops the text. An item model over the same cells is made when
 * first asked for and from then on has to be told of every change of shape or text.
 */
#include "platform/grid/grid.h"

#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/grid/grid_cells.h"
#include "platform/grid/grid_text.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QSaveFile>
#include <QSharedData>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <span>

namespace qorv {

namespace {

// The order of these values matters: groupings are compared as numbers, a smaller one being
// coarser. The grand total (-1) is coarser than a total on column 0, which is coarser than one on
// column 1. An ordinary row's -2 would pass as the coarsest of all, so code comparing with <=
// tests for it first.
constexpr int kNoTotal = -2;
constexpr int kGrandTotal = -1;

// Settings of one cell that differ from its row's and column's.
struct CellStyle
{
    // Column this style belongs to. A row's styles are in no particular order and are found by
    // this number, so it must be rewritten when columns move and the entry dropped when its column
    // goes.
    int col = 0;
    // An invalid colour means the cell has none of its own and takes the grid's normal or fixed
    // colour; the same holds for the text colour.
    QColor back;
    QColor fore;
    QString fontName;
    // In points; 0 leaves the size of the grid's font.
    float fontSize = 0;
    // Three states: -1 follows the grid's font, 0 forces normal weight, 1 forces bold.
    qint8 bold = -1;
    // Alignment code 0 to 8; -1 leaves the choice to the column.
    qint8 align = -1;

    // Lets shareStyles compare whole style lists. The comparison also sees the order of the
    // entries, so two rows coloured alike but in a different order of columns do not share.
    bool operator==(const CellStyle&) const = default;
};

// The styles of a row's cells. Rows styled alike share one (a list colours thousands of rows
// with a handful of colourings); a row's own change copies a shared one first.
struct RowStyles : QSharedData
{
    std::vector<CellStyle> cells;
};

// Colourings the grid keeps for rows styled alike to share, the oldest replaced first.
constexpr size_t kSharedStyles = 16;

// Rows dropped at once beyond which setRows frees them only after the next paint, so that a
// list loaded again shows its first screen before tens of thousands of rows are let go.
constexpr int kRowsFreedLater = 2000;
// How long dropped rows wait for that paint at most.
constexpr int kDroppedRowsLatestMs = 250;

// Holding a unique_ptr, a row can be moved but not copied. Code that rebuilds the row vector
// therefore moves rows across and must not read the places they came from until those are filled
// again.
struct GridRow
{
    // A list of many rows holds one of these a row: what few rows have (their styles, a
    // program's value) lies apart, and the flags lie together.
    gridcells::PackedCells cells;                     // may be shorter than the column count
    // This pointer type does not copy on write by itself. Changing the list through it directly
    // would change every row that shares it, so all writing goes through ownStyles().
    QExplicitlySharedDataPointer<RowStyles> styles;   // none, or shared with rows styled alike
    std::unique_ptr<QVariant> data;                   // setRowData's; none until it is set
    int height = -1;                                  // twips; -1 default
    // Total rows: the column they group on, or kGrandTotal; a grid's columns stay far below
    // 32,768, and the narrow type with the flags' bits keeps a row of a long list at 32 bytes.
    qint16 totalOf = kNoTotal;
    // Kept apart from `folded` so that opening a group does not bring back a row the program hid
    // itself; shown() needs both to be off.
    bool hidden : 1 = false;
    bool totalAbove : 1 = false;   // total row placed before its group
    bool collapsed : 1 = false;    // total row whose group is folded away
    bool folded : 1 = false;       // inside a collapsed group
    // Counts as the selection in list-box mode alone; the other modes work it out from the current
    // cell and the far corner.
    bool selected : 1 = false;
    // Allows merging sideways along this row. Merging downwards is allowed by the flag of the same
    // name in GridCol.
    bool merge : 1 = false;

    bool shown() const { return !hidden && !folded; }

    QStringView text(int c) const { return cells.text(c); }
    // Searches linearly, as a row has few styled cells or shares its list. Null means nothing is
    // set for the cell. The pointer is good until the row's styles are next changed.
    const CellStyle* style(int c) const
    {
        if (!styles)
            return nullptr;
        for (const CellStyle& s : styles->cells)
            if (s.col == c)
                return &s;
        return nullptr;
    }
    // The row's styles to change: its own, a shared one copied first.
    std::vector<CellStyle>& ownStyles()
    {
        if (!styles)
            styles = new RowStyles;
        else
            styles.detach();
        // The list of kept colourings holds a reference too, so a row whose colouring is kept
        // there gets a copy on its first change even when no other row uses it.
        return styles->cells;
    }
    // Finds or adds the entry for a column. The reference points into a vector, so a later call
    // for another column of the row may invalidate it: use it up before asking for the next one.
    CellStyle& styleFor(int c)
    {
        std::vector<CellStyle>& own = ownStyles();
        for (CellStyle& s : own)
            if (s.col == c)
                return s;
        // A new entry has every setting unset, so adding it changes nothing on the screen until
        // the caller assigns a field.
        own.push_back(CellStyle {});
        own.back().col = c;
        return own.back();
    }
};

// Checked on 64-bit builds; elsewhere the first operand makes it pass. A field added to GridRow
// that does not fit into the existing padding or flag bits stops the build here.
static_assert(sizeof(void*) != 8 || sizeof(GridRow) == 32, "a row of a long list takes 32 bytes");

struct GridCol
{
    int width = -1;   // twips; -1 default
    bool hidden = false;
    int align = Grid::AlignGeneral;
    // Alignment for the title rows; -1 lets them use the column's normal alignment.
    int fixedAlign = -1;
    QString format;
    int dataType = 0;
    // Decides the editor of the column: empty gives a plain text field, "..." a text field with a
    // button, and anything else a drop-down of the entries between the "|" signs, which also
    // accepts free text when the list starts with "|".
    QString comboList;
    QHash<QString, QString> names;   // shown for the codes the cells hold
    // Longest text the editor accepts; 0 sets no limit. Texts set by the program are not cut.
    int maxLength = 0;
    // Order used by sortByColSort and by a click on the column's title. Setting it sorts nothing
    // by itself.
    int sort = Grid::SortNone;
    bool merge = false;
};

// What the pressed left button is doing. Pending is a press in a title row that is still
// undecided: released in place it sorts, dragged far enough it becomes MoveColumn.
enum class Drag { None, Pending, MoveColumn, ResizeColumn, ResizeRow, Select };

// A twip is 1/1440 inch, so this is 64 pixels at 96 dpi.
constexpr int kDefaultColWidthTwips = 960;
// Pixels on either side of a border, both ends included, within which a press grabs it: an edge at
// x = 100 is caught from 97 to 103.
constexpr int kResizeMargin = 3;

// Codes run down each column of the nine positions: code / 3 picks left, centre or right and code
// % 3 picks top, centre or bottom. Code 5 gives 5 / 3 = 1 and 5 % 3 = 2, which is centred at the
// bottom. A code outside 0 to 8 means general: numbers to the right, texts to the left.
Qt::Alignment qtAlignment(int code, bool number)
{
    if (code < 0 || code > 8)   // general
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    static const Qt::Alignment h[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment v[3] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return h[code / 3] | v[code % 3];
}

// Scrolls the bar the least that shows the span [start, end) of the
// scrolled area in a view `view` pixels long; a span longer than the view
// shows its start.
void scrollSpanIntoView(QScrollBar* bar, int start, int end, int view)
{
    // With the bar at 100 and a view of 200, the span 280 to 340 ends beyond 300, so the bar goes
    // to min(280, 140) = 140. The span 280 to 600 does not fit, and min(280, 400) = 280 puts its
    // start at the top.
    if (start < bar->value())
        bar->setValue(start);
    else if (end > bar->value() + view)
        bar->setValue(std::min(start, end - view));
}

}   // namespace

// Item-model face of the grid for code that wants a QAbstractItemModel. It stores no cells and
// reads the grid on each request, so its one duty is to pass on changes. GridPrivate holds it as a
// null pointer until Grid::model() is called, and callers test for that.
class GridModel : public QAbstractTableModel
{
public:
    explicit GridModel(Grid* grid) : QAbstractTableModel(grid), g(grid) { }
    // A table has no child items, so any valid parent has no rows; columnCount answers the same
    // way.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : g->rows(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : g->cols(); }
    QVariant data(const QModelIndex& index, int role) const override;
    void cellChanged(int r, int c)
    {
        const QModelIndex i = index(r, c);
        emit dataChanged(i, i);
    }
    // Used where rows were reordered, rebuilt or changed in number in a way the single insert and
    // remove calls cannot describe. Views forget their indexes and read everything again.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    // The begin and end calls come in pairs around the change of the row vector: rowCount() reads
    // the grid live and has to return the old count at the begin call and the new one at the end
    // call.
    void insertingRow(int r) { beginInsertRows({}, r, r); }
    void insertingRows(int first, int last) { beginInsertRows({}, first, last); }
    // With no columns the last index would be column -1, so nothing is reported then.
    void rowChanged(int r)
    {
        if (g->cols() > 0)
            emit dataChanged(index(r, 0), index(r, g->cols() - 1));
    }
    void insertedRow() { endInsertRows(); }
    void removingRow(int r) { beginRemoveRows({}, r, r); }
    void removedRow() { endRemoveRows(); }
    Grid* g;
};

// State and working parts of the grid. Grids that follow each other's columns reach into one
// another's instance. The current cell and the far corner of the selection are either all -1, when
// there is no cell outside the fixed rows and columns, or lie inside the grid; each change of
// shape calls normalizeCurrent() to restore that.
class GridPrivate
{
public:
    explicit GridPrivate(Grid* q) : q(q) { }

    Grid* q;
    std::vector<GridRow> rows;
    // The colourings rows styled alike share (shareStyles()).
    std::vector<QExplicitlySharedDataPointer<RowStyles>> sharedStyles;
    // Slot of sharedStyles replaced next. It runs round the list, 15 being followed by 0.
    size_t nextShared = 0;
    // The row takes a kept colouring equal to its own, or its own is kept for the next rows.
    void shareStyles(GridRow& gr)
    {
        if (!gr.styles)
            return;
        // Comparing the pointers first makes this cheap for a row that already shares; otherwise
        // contents are compared. Call it once the row's changes are complete, since a later write
        // would copy the list again.
        for (const QExplicitlySharedDataPointer<RowStyles>& s : sharedStyles) {
            if (s == gr.styles)
                return;
            if (s->cells == gr.styles->cells) {
                gr.styles = s;
                return;
            }
        }
        if (sharedStyles.size() < kSharedStyles) {
            sharedStyles.push_back(gr.styles);
            return;
        }
        // Only this list's reference is let go. Rows using the replaced colouring keep it alive
        // through their own.
        sharedStyles[nextShared] = gr.styles;
        nextShared = (nextShared + 1) % kSharedStyles;
    }
    // Rows a long list let go (setRows), freed once the rows that replace them were painted.
    std::vector<std::vector<GridRow>> dropped;
    // Harmless to call more than once: a timer and a queued call from paintEvent may both arrive
    // for the same rows.
    void freeDropped() { dropped.clear(); }
    std::vector<GridCol> cols;
    int fixedRows = 1;
    int fixedCols = 0;

    // Row and column of the current cell; together with rowSel and colSel, the opposite corner,
    // they span the selection. The far corner may lie above or to the left of it, so users take
    // the minimum and maximum.
    int row = -1;
    int col = -1;
    int rowSel = -1;
    int colSel = -1;
    // Row from which Shift+click selects in list-box mode. Plain and Ctrl clicks set it; Shift
    // clicks leave it, so the range can be redrawn from the same start.
    int anchorRow = -1;   // list-box selection
    // Cell under the mouse at the last mouse event, -1 outside the cells. It is set before that
    // event's signals go out, so their handlers can ask for it.
    int mouseRow = -1;
    int mouseCol = -1;

    QColor backColor = Qt::white;
    QColor foreColor = Qt::black;
    QColor backColorFixed = QColor(212, 208, 200);
    QColor foreColorFixed = Qt::black;
    QColor backColorSel = QColor(0, 120, 215);
    QColor foreColorSel = Qt::white;
    QColor gridColor = QColor(192, 192, 192);

    // While false, changes only mark the layout as out of date and schedule no painting. It is a
    // switch and not a counter: one call turning it on ends any number of calls that turned it
    // off.
    bool redraw = true;
    bool wordWrap = false;
    int selectionMode = Grid::SelectionFree;
    int focusRect = Grid::FocusLight;
    int allowUserResizing = Grid::ResizeNone;
    int explorerBar = 0;
    bool scrollTips = false;
    int editable = Grid::EditNone;
    int mergeCells = Grid::MergeNever;
    int outlineBar = 0;
    int outlineCol = 0;
    // Column and order of the last sort(), for the mark in the title and for reversing on the next
    // click. Sorting by several columns leaves them as they were.
    int sortCol = -1;
    int sortOrder = Grid::SortNone;

    // Pixel offsets: colPos[c] is the left of column c from the widget's
    // left edge before scrolling; rowPos likewise. rowPos is valid up to
    // index rowPosValid (rows appended at the end extend it cheaply).
    mutable std::vector<int> colPos;
    mutable bool colPosDirty = true;
    mutable std::vector<int> rowPos;
    mutable size_t rowPosValid = 0;
    int defaultRowPx = 18;
    bool scrollBarsDirty = true;
    QTimer* scrollBarTimer = nullptr;

    // Editor.
    QWidget* editor = nullptr;
    QLineEdit* editLine = nullptr;
    QComboBox* editCombo = nullptr;
    // Cell the editor belongs to. Inserting or removing rows above shifts it along, so that the
    // text is stored in the right row.
    int editRow = -1;
    int editCol = -1;
    // Makes finishEditing() do nothing. It is set while the editor is taken down and while
    // validateEdit handlers run, as both can cause focus changes that would otherwise commit a
    // second time.
    bool closingEditor = false;
    bool inButtonClick = false;   // a lookup opened by the editor's button takes the focus for a while

    // Mouse.
    Drag drag = Drag::None;
    QPoint pressPos;
    // The release that ends a double click: its click was told with the first release.
    bool releaseEndsDoubleClick = false;
    // Column whose title was pressed; dropCol is the column it would land on, -1 while none is
    // marked.
    int dragCol = -1;
    int dropCol = -1;
    // A column or a row number, depending on `drag`. resizeStart is the mouse coordinate at the
    // press and resizeSize the pixel size at that moment; the new size is worked out from these
    // two.
    int resizeIndex = -1;
    int resizeStart = 0;
    int resizeSize = 0;

    mutable GridModel* model = nullptr;

    // ---- helpers ------------------------------------------------------------
    int rowCount() const { return int(rows.size()); }
    int colCount() const { return int(cols.size()); }
    bool validCell(int r, int c) const { return r >= 0 && r < rowCount() && c >= 0 && c < colCount(); }
    bool isFixed(int r, int c) const { return r < fixedRows || c < fixedCols; }

    // A hidden column takes 0 pixels instead of being left out, so position lists can be indexed
    // by the plain column number.
    int colPx(int c) const
    {
        const GridCol& gc = cols[size_t(c)];
        if (gc.hidden)
            return 0;
        return twipsToPixels(gc.width < 0 ? kDefaultColWidthTwips : gc.width);
    }
    // Rows hidden by the program and rows in a folded group both take 0 pixels. A row without a
    // height of its own follows the font through defaultRowPx.
    int rowPx(int r) const
    {
        const GridRow& gr = rows[size_t(r)];
        if (!gr.shown())
            return 0;
        return gr.height < 0 ? defaultRowPx : twipsToPixels(gr.height);
    }
    // Builds running sums with one entry more than there are columns. Widths 64, 0 (hidden) and 40
    // give 0, 64, 64, 104: column c spans entry c to entry c + 1, and the last entry is the total
    // width. The size test catches a column vector that was resized without the flag being set.
    void ensureColPos() const
    {
        if (!colPosDirty && colPos.size() == cols.size() + 1)
            return;
        colPos.resize(cols.size() + 1);
        colPos[0] = 0;
        for (size_t c = 0; c < cols.size(); ++c)
            colPos[c + 1] = colPos[c] + colPx(int(c));
        colPosDirty = false;
    }
    // The same running sums for rows, but continued from rowPosValid. After 50 rows are appended
    // to 100,000 whose positions are known, just 50 additions are made. Entry rowPosValid itself
    // is right; those after it are not to be read before this has run.
    void ensureRowPos() const
    {
        if (rowPos.size() != rows.size() + 1) {
            rowPos.resize(rows.size() + 1);
            // Fewer rows than before: positions past the new end no longer count as known.
            rowPosValid = std::min(rowPosValid, rows.size());
        }
        if (rowPosValid >= rows.size() && !rowPos.empty())
            return;
        if (rowPosValid == 0)
            rowPos[0] = 0;
        for (size_t r = rowPosValid; r < rows.size(); ++r)
            rowPos[r + 1] = rowPos[r] + rowPx(int(r));
        rowPosValid = rows.size();
    }
    // `r` is the first row whose height, visibility or place changed. Its own start stays valid
    // and everything below is summed up again later, so passing too high a number would leave
    // wrong positions behind.
    void rowsChangedFrom(int r)
    {
        rowPosValid = std::min(rowPosValid, size_t(std::max(0, r)));
        layoutChanged();
    }
    void colsChanged()
    {
        colPosDirty = true;
        layoutChanged();
        // Followers are held by guarded pointers, which turn null when a grid is destroyed; those
        // are passed over here and removed when a grid next joins or leaves.
        for (const QPointer<Grid>& f : followers)
            if (f)
                f->d->syncColumns();
    }

    // A grid that follows another's columns (a sum strip under a list).
    QPointer<Grid> master;
    std::vector<QPointer<Grid>> followers;
    void syncColumns()
    {
        if (!master)
            return;
        // Takes over the number of columns, the fixed columns, widths and hidden flags of the
        // master; texts, formats and alignments stay this grid's own.
        GridPrivate* m = master->d.get();
        if (m->colCount() != colCount())
            resizeCols(m->colCount());
        fixedCols = m->fixedCols;
        for (int c = 0; c < colCount(); ++c) {
            cols[size_t(c)].width = m->cols[size_t(c)].width;
            cols[size_t(c)].hidden = m->cols[size_t(c)].hidden;
        }
        // The order counts from here on: the current cell may have been in a column that is gone,
        // and the scroll range has to be renewed before the offset is set, as a scroll bar cuts a
        // value to the range it has.
        normalizeCurrent();
        colPosDirty = true;
        notifyModelReset();
        updateScrollBars();
        q->horizontalScrollBar()->setValue(m->hOffset());
        placeEditor();
        q->viewport()->update();
    }
    void followScroll()
    {
        for (const QPointer<Grid>& f : followers)
            if (f) {
                // The follower's scroll range must be up to date first, or setValue would be cut
                // to an old maximum and the columns would stand out of line.
                f->d->ensureLayout();
                f->horizontalScrollBar()->setValue(hOffset());
            }
    }
    // Rows appended from `first` on: only the scroll bars change unless the
    // new rows reach into the view, and a list growing below the view moves
    // them a few times a second rather than after every batch of rows.
    void rowsAppended(int first)
    {
        rowPosValid = std::min(rowPosValid, size_t(std::max(0, first)));
        // With redraw off the test stops at once, so no positions are summed up between the
        // batches of a long load.
        const bool inView = redraw && rowY(first) < q->viewport()->height();
        layoutChanged(inView, inView ? 0 : kGrowingScrollBarsMs);
    }
    static constexpr int kGrowingScrollBarsMs = 100;
    void layoutChanged(bool paint = true, int scrollBarsInMs = 0)
    {
        // Set even with redraw off. setRedraw(true) or the next ensureLayout() then does the work
        // that was put off.
        scrollBarsDirty = true;
        if (!redraw)
            return;
        if (paint)
            q->viewport()->update();
        // A sooner update replaces a later one; painting brings them up to date anyway.
        if (!scrollBarTimer) {
            scrollBarTimer = new QTimer(q);
            scrollBarTimer->setSingleShot(true);
            QObject::connect(scrollBarTimer, &QTimer::timeout, q, [this] { ensureLayout(); });
        }
        // Restarts the timer only to make it fire sooner. With 80 ms left a request for 0 restarts
        // it; with 40 ms left a request for 100 leaves it alone, so a steady stream of appended
        // batches cannot keep pushing the update away.
        if (!scrollBarTimer->isActive() || scrollBarTimer->remainingTime() > scrollBarsInMs)
            scrollBarTimer->start(scrollBarsInMs);
    }
    void repaint()
    {
        // Only schedules a paint, so many changes in a row end in one. For changes that leave
        // sizes and positions alone; others need rowsChangedFrom() or colsChanged().
        if (redraw)
            q->viewport()->update();
    }

    // Moves the far corner of the selection to (r, c), the current cell staying.
    void extendSelection(int r, int c)
    {
        // The current cell does not change, so none of the enter, leave or row-change signals is
        // raised, and an open editor is left alone.
        rowSel = r;
        colSel = c;
        repaint();
        emit q->selChange();
    }

    // A cell's own back or fore colour; invalid when it has none.
    QColor cellColor(int r, int c, QColor CellStyle::*which) const
    {
        // `which` names the field to read, back or fore, so one function serves both colours.
        if (!validCell(r, c))
            return QColor();
        const CellStyle* s = rows[size_t(r)].style(c);
        return s ? s->*which : QColor();
    }

    // Gives every cell of a range, clipped to the grid, its own back or fore colour.
    void setRangeColor(int row1, int col1, int row2, int col2, QColor CellStyle::*which, const QColor& colour)
    {
        // The corners may come in either order and reach outside. Rows 9 to 2 in a grid of 5 rows
        // become 2 to 4. A range wholly outside leaves bottom below top, and the loop does not
        // run.
        const int top = std::max(0, std::min(row1, row2));
        const int bottom = std::min(rowCount() - 1, std::max(row1, row2));
        const int first = std::max(0, std::min(col1, col2));
        const int last = std::min(colCount() - 1, std::max(col1, col2));
        for (int r = top; r <= bottom; ++r) {
            GridRow& gr = rows[size_t(r)];
            // A row coloured whole (a list's coloured rows) takes its styles in one allocation.
            if (!gr.styles && last >= first)
                gr.ownStyles().reserve(size_t(last - first + 1));
            // An invalid colour stored here takes the cell back to the grid's own colour.
            for (int k = first; k <= last; ++k)
                gr.styleFor(k).*which = colour;
            // The first row of a uniformly coloured range puts its list among the kept ones; the
            // next rows find it equal, take it and let their own copy go.
            shareStyles(gr);
        }
        // Rows out of sight need no paint: a list colours every batch of rows it appends
        // below the view, and a full paint after each batch would cost more than the rows.
        if (top <= bottom && rowsInView(top, bottom))
            repaint();
    }
    // Whether any of the rows top..bottom shows in the viewport as it is scrolled now.
    bool rowsInView(int top, int bottom) const
    {
        // Fixed rows do not scroll and are simply counted as in view.
        if (top < fixedRows)
            return true;
        ensureRowPos();
        const int y1 = rowPos[size_t(top)] - vOffset();
        const int y2 = rowPos[size_t(bottom) + 1] - vOffset();
        // The scrolling part of the view starts below the fixed rows, so a row scrolled up behind
        // them counts as out of sight even though its y may still be positive.
        return y2 > rowPos[size_t(fixedRows)] && y1 < q->viewport()->height();
    }

    int fixedWidth() const
    {
        ensureColPos();
        return colPos[size_t(fixedCols)];
    }
    int fixedHeight() const
    {
        ensureRowPos();
        return rowPos[size_t(fixedRows)];
    }
    int hOffset() const { return q->horizontalScrollBar()->value(); }
    int vOffset() const { return q->verticalScrollBar()->value(); }

    void updateScrollBars()
    {
        // Positions come first for two reasons: the ranges are computed from them, and setRange
        // may cut the current value, which scrolls the grid at once and makes scrollContentsBy
        // look up rows in these lists.
        ensureColPos();
        ensureRowPos();
        const QSize vp = q->viewport()->size();
        // The fixed part is taken off both sides because it does not scroll. With 1000 pixels of
        // scrolling columns and 300 pixels left for them, the range is 0 to 700.
        const int dataW = colPos.back() - fixedWidth();
        const int dataH = rowPos.back() - fixedHeight();
        const int viewW = std::max(0, vp.width() - fixedWidth());
        const int viewH = std::max(0, vp.height() - fixedHeight());
        QScrollBar* h = q->horizontalScrollBar();
        QScrollBar* v = q->verticalScrollBar();
        int hMax = std::max(0, dataW - viewW);
        if (master)   // the master may be narrower (its vertical scroll bar): reach its offsets too
            hMax = std::max(hMax, master->horizontalScrollBar()->maximum());
        h->setRange(0, hMax);
        h->setPageStep(std::max(1, viewW));
        h->setSingleStep(20);
        v->setRange(0, std::max(0, dataH - viewH));
        v->setPageStep(std::max(1, viewH));
        v->setSingleStep(std::max(1, defaultRowPx));
        scrollBarsDirty = false;
    }
    void ensureLayout() const
    {
        if (scrollBarsDirty)
            const_cast<GridPrivate*>(this)->updateScrollBars();
    }

    // x of a column's left edge in viewport pixels.
    int colX(int c) const
    {
        ensureColPos();
        // Fixed columns stand still, the others are shifted by the scroll offset; an x smaller
        // than the fixed width therefore means partly or wholly covered. rowY works the same way.
        return c < fixedCols ? colPos[size_t(c)] : colPos[size_t(c)] - hOffset();
    }
    int rowY(int r) const
    {
        ensureRowPos();
        return r < fixedRows ? rowPos[size_t(r)] : rowPos[size_t(r)] - vOffset();
    }
    QRect cellViewRect(int r, int c) const
    {
        ensureColPos();
        ensureRowPos();
        const int x = colX(c);
        const int y = rowY(r);
        return QRect(x, y, colPos[size_t(c) + 1] - colPos[size_t(c)], rowPos[size_t(r) + 1] - rowPos[size_t(r)]);
    }
    QRect rangeViewRect(const MergedRange& m) const
    {
        const QRect a = cellViewRect(m.row1, m.col1);
        const QRect b = cellViewRect(m.row2, m.col2);
        // This QRect constructor takes the last pixel that belongs to the rectangle, hence the -
        // 1: a cell starting at 64 and 40 wide ends at 103.
        return QRect(a.topLeft(), QPoint(b.left() + b.width() - 1, b.top() + b.height() - 1));
    }

    // First data row fully in view at a vertical scroll offset.
    int topRowAt(int offset) const
    {
        // Takes the offset as a parameter so that scrollContentsBy can also ask for the top row
        // before the scroll. Without data rows it returns fixedRows, which is no existing row.
        if (rowCount() <= fixedRows)
            return fixedRows;
        ensureRowPos();
        const int abs = fixedHeight() + offset;
        // Finds the last row starting at or above the offset. With rows of 18 pixels, one of them
        // fixed, offset 18 gives 36 and row 2, which starts there. Offset 20 gives 38: row 2
        // starts at 36 and is partly gone, so the answer is row 3. The last row is the answer at
        // the end of the list even when cut.
        auto it = std::upper_bound(rowPos.begin() + fixedRows, rowPos.end() - 1, abs);
        int r = std::clamp(int(it - rowPos.begin()) - 1, fixedRows, rowCount() - 1);
        if (rowPos[size_t(r)] < abs && r + 1 < rowCount())   // partly scrolled away
            ++r;
        while (r + 1 < rowCount() && !rows[size_t(r)].shown())
            ++r;
        return r;
    }
    int leftColAt(int offset) const
    {
        if (colCount() <= fixedCols)
            return fixedCols;
        ensureColPos();
        const int abs = fixedWidth() + offset;
        auto it = std::upper_bound(colPos.begin() + fixedCols, colPos.end() - 1, abs);
        int c = std::clamp(int(it - colPos.begin()) - 1, fixedCols, colCount() - 1);
        if (colPos[size_t(c)] < abs && c + 1 < colCount())
            ++c;
        while (c + 1 < colCount() && cols[size_t(c)].hidden)
            ++c;
        return c;
    }

    // Index of the line (row or column) under a viewport position along one axis: fixed lines
    // stand still, the others move with the scroll offset. `starts` holds each line's start
    // and, last, the end of the last line. -1 outside.
    static int lineAt(int pos, int fixedExtent, int offset, int fixedCount, int count, const std::vector<int>& starts)
    {
        // Takes the starts 0, 64, 64, 104 with one fixed column and offset 10. Position 60 is
        // below 64, so it is fixed and gives column 0. Position 70 becomes 80 and the last start
        // not above it is entry 2; the hidden column 1 has no width and can never be hit.
        if (pos < 0)
            return -1;
        const bool inFixed = pos < fixedExtent;
        const int abs = inFixed ? pos : pos + offset;
        const int lo = inFixed ? 0 : fixedCount;
        const int hi = inFixed ? fixedCount : count;
        auto it = std::upper_bound(starts.begin() + lo, starts.begin() + hi + 1, abs);
        const int i = int(it - starts.begin()) - 1;
        // A position past the last line finds the closing entry, whose index equals hi, and so
        // becomes -1.
        return i >= lo && i < hi ? i : -1;
    }

    // Column under a viewport x; -1 outside.
    int colAtX(int x) const
    {
        ensureColPos();
        return lineAt(x, fixedWidth(), hOffset(), fixedCols, colCount(), colPos);
    }
    int rowAtY(int y) const
    {
        ensureRowPos();
        return lineAt(y, fixedHeight(), vOffset(), fixedRows, rowCount(), rowPos);
    }

    // ---- merging ------------------------------------------------------------
    bool mergeAllowed(int r, int c) const
    {
        // In the fixed-only mode a cell counts when it lies in a title row or a fixed column.
        // Modes outside the known numbers merge nothing.
        if (mergeCells == Grid::MergeNever)
            return false;
        if (mergeCells == Grid::MergeFixedOnly)
            return r < fixedRows || c < fixedCols;
        return mergeCells >= Grid::MergeFree && mergeCells <= 4;
    }
    // Whether (r, c) merges with (r, c + 1).
    bool linksRight(int r, int c) const
    {
        // Never links across the edge of the fixed columns: the two sides scroll differently and
        // are painted in separate zones. Empty cells do not merge, and the stored texts are
        // compared, not the formatted ones.
        if (c + 1 >= colCount() || (c < fixedCols) != (c + 1 < fixedCols))
            return false;
        const GridRow& gr = rows[size_t(r)];
        if (!gr.merge || !mergeAllowed(r, c) || !mergeAllowed(r, c + 1))
            return false;
        const QStringView t = gr.text(c);
        return !t.isEmpty() && t == gr.text(c + 1);
    }
    // Whether (r, c) merges with (r + 1, c).
    bool linksDown(int r, int c) const
    {
        if (r + 1 >= rowCount() || (r < fixedRows) != (r + 1 < fixedRows))
            return false;
        if (!cols[size_t(c)].merge || !mergeAllowed(r, c) || !mergeAllowed(r + 1, c))
            return false;
        const QStringView t = rows[size_t(r)].text(c);
        return !t.isEmpty() && t == rows[size_t(r) + 1].text(c);
    }
    // Widest stretch of linked columns around c within the one row; c alone when it has no equal
    // neighbour.
    std::pair<int, int> runOf(int r, int c) const
    {
        int c1 = c;
        int c2 = c;
        while (c1 > 0 && linksRight(r, c1 - 1))
            --c1;
        while (linksRight(r, c2))
            ++c2;
        return {c1, c2};
    }
    // The row r2 (next to r) continues the run c1..c2 of row r.
    bool continuesRun(int upper, int c1, int c2) const
    {
        // `upper` is the higher of the two rows. Every column of the run has to link downwards, or
        // the merged area would have a ragged edge.
        for (int k = c1; k <= c2; ++k)
            if (!linksDown(upper, k))
                return false;
        return true;
    }
    MergedRange mergedRange(int r, int c) const
    {
        MergedRange m {r, c, r, c};
        if (mergeCells == Grid::MergeNever || !validCell(r, c))
            return m;
        // The row's own run is fixed first, then rows join as long as they have exactly the same
        // run, so the result is a rectangle. If rows 2 and 3 hold A in columns 1 and 2 but row 4
        // holds A in column 1 alone, the area is rows 2 to 3, and row 4 stays by itself. Each cell
        // of an area leads to the same area, which painting relies on.
        const auto [c1, c2] = runOf(r, c);
        int r1 = r;
        int r2 = r;
        while (r1 > 0 && continuesRun(r1 - 1, c1, c2) && runOf(r1 - 1, c1) == std::pair(c1, c2))
            --r1;
        while (r2 + 1 < rowCount() && continuesRun(r2, c1, c2) && runOf(r2 + 1, c1) == std::pair(c1, c2))
            ++r2;
        return MergedRange {r1, c1, r2, c2};
    }

    // ---- cells --------------------------------------------------------------
    void setText(int r, int c, const QString& text)
    {
        GridRow& gr = rows[size_t(r)];
        // An unchanged text raises no signal, so a handler of cellChanged that writes the same
        // value back does not loop. For a changed one the text is stored before model and signal
        // are told, so handlers read the new value.
        if (gr.text(c) == text)
            return;
        gr.cells.set(c, text);
        if (model)
            model->cellChanged(r, c);
        repaint();
        emit q->cellChanged(r, c);
    }
    QString displayText(int r, int c) const
    {
        // From the stored text to the shown one: title rows show it as it is, check columns show a
        // mark, a code with a display name shows the name, and everything else goes through the
        // column's format. A code without a name also ends at the format.
        const QString t = rows[size_t(r)].text(c).toString();
        if (r < fixedRows)
            return t;
        const GridCol& gc = cols[size_t(c)];
        if (gc.dataType == Grid::DataTypeBoolean)
            return gridtext::isCheckedText(t) ? QStringLiteral("√") : QString();
        if (!gc.names.isEmpty()) {
            if (const auto name = gc.names.constFind(t.trimmed()); name != gc.names.cend())
                return *name;
        }
        return gridtext::formatCell(t, gc.format);
    }
    bool isCheckCell(int r, int c) const { return r >= fixedRows && cols[size_t(c)].dataType == Grid::DataTypeBoolean; }
    int alignmentOf(int r, int c) const
    {
        // The most particular setting wins: the cell's own, then the column's title alignment in
        // title rows, then the column's.
        if (const CellStyle* s = rows[size_t(r)].style(c); s && s->align >= 0)
            return s->align;
        const GridCol& gc = cols[size_t(c)];
        if (r < fixedRows && gc.fixedAlign >= 0)
            return gc.fixedAlign;
        return gc.align;
    }
    QFont fontOf(int r, int c) const
    {
        // Starts from the grid's font and replaces only what the cell sets, so a cell that is
        // merely bold still follows later changes of the grid's family and size.
        QFont f = q->font();
        if (const CellStyle* s = rows[size_t(r)].style(c)) {
            if (!s->fontName.isEmpty())
                f.setFamily(s->fontName);
            if (s->fontSize > 0)
                f.setPointSizeF(s->fontSize);
            if (s->bold >= 0)
                f.setBold(s->bold != 0);
        }
        return f;
    }

    void normalizeCurrent()
    {
        // Repairs the current cell after a change of shape without raising any signal. It has to
        // run after fixedRows and fixedCols have their new values, since those are the lower
        // limits here.
        if (rowCount() <= fixedRows || colCount() <= fixedCols) {
            row = col = rowSel = colSel = -1;
            return;
        }
        // The first time there are data cells, the first of them becomes the current one.
        if (row < 0 || col < 0) {
            row = rowSel = fixedRows;
            col = colSel = fixedCols;
        }
        row = std::clamp(row, fixedRows, rowCount() - 1);
        col = std::clamp(col, fixedCols, colCount() - 1);
        rowSel = std::clamp(rowSel, fixedRows, rowCount() - 1);
        colSel = std::clamp(colSel, fixedCols, colCount() - 1);
    }

    // Moves the current cell with the events; false when refused.
    bool moveTo(int r, int c)
    {
        // Moving to the cell that is already current succeeds silently, and also leaves an open
        // editor open. Otherwise the order is fixed: commit the editor, ask beforeRowColChange,
        // leaveCell, change the position, enterCell, rowColChange. A refusal in the first two
        // steps leaves everything in place.
        if (r == row && c == col)
            return true;
        if (editor && !q->finishEditing(false))
            return false;
        // Without a current cell there is nothing to leave and nothing to ask about.
        if (row >= 0) {
            bool cancel = false;
            emit q->beforeRowColChange(row, col, r, c, cancel);
            if (cancel)
                return false;
            emit q->leaveCell();
        }
        row = r;
        col = c;
        // A move always collapses the selection to the new cell; callers that want a range set the
        // far corner afterwards.
        rowSel = r;
        colSel = c;
        repaint();
        emit q->enterCell();
        emit q->rowColChange();
        return true;
    }

    int nextVisibleRow(int r, int step) const
    {
        // `r` itself is not tested, so a search may start just outside: fixedRows - 1 with step 1
        // finds the first shown row, rowCount() with step -1 the last. When no shown row lies that
        // way, r comes back unchanged.
        int n = r + step;
        while (n >= fixedRows && n < rowCount()) {
            if (rows[size_t(n)].shown())
                return n;
            n += step;
        }
        return r;
    }
    int nextVisibleCol(int c, int step) const
    {
        int n = c + step;
        while (n >= fixedCols && n < colCount()) {
            if (!cols[size_t(n)].hidden)
                return n;
            n += step;
        }
        return c;
    }

    // ---- painting -----------------------------------------------------------
    bool inSelection(int r, int c) const
    {
        if (r < fixedRows || c < fixedCols || row < 0)
            return false;
        switch (selectionMode) {
        case Grid::SelectionListBox: return rows[size_t(r)].selected;
        case Grid::SelectionByRow: return r >= std::min(row, rowSel) && r <= std::max(row, rowSel);
        case Grid::SelectionByColumn: return c >= std::min(col, colSel) && c <= std::max(col, colSel);
        default:
            // In free selection the current cell keeps its normal colours inside a coloured range
            // and is marked by the focus rectangle instead.
            if (r == row && c == col)
                return false;
            return r >= std::min(row, rowSel) && r <= std::max(row, rowSel) && c >= std::min(col, colSel)
                && c <= std::max(col, colSel);
        }
    }

    void paintCell(QPainter& p, const QRect& rect, int r, int c)
    {
        const bool fixed = isFixed(r, c);
        const CellStyle* s = rows[size_t(r)].style(c);
        // Later choices override earlier ones: the grid's colour, the cell's own, then the
        // selection. Without the keyboard focus the selection is a paler shade and the text keeps
        // its colour.
        QColor back = fixed ? backColorFixed : backColor;
        QColor fore = fixed ? foreColorFixed : foreColor;
        if (s && s->back.isValid())
            back = s->back;
        if (s && s->fore.isValid())
            fore = s->fore;
        if (inSelection(r, c) && q->hasFocus()) {
            back = backColorSel;
            fore = foreColorSel;
        } else if (inSelection(r, c)) {
            back = backColorSel.lighter(160);
        }
        p.fillRect(rect, back);
        p.setPen(fixed ? gridColor.darker(130) : gridColor);
        // Each cell draws just its right and bottom line; the left and top ones belong to its
        // neighbours, so lines are one pixel wide everywhere.
        p.drawLine(rect.topRight(), rect.bottomRight());
        p.drawLine(rect.bottomLeft(), rect.bottomRight());

        const QRect inner = rect.adjusted(2, 1, -3, -2);
        if (isCheckCell(r, c)) {
            QStyleOptionButton opt;
            const int w = q->style()->pixelMetric(QStyle::PM_IndicatorWidth);
            const int h = q->style()->pixelMetric(QStyle::PM_IndicatorHeight);
            int code = alignmentOf(r, c);
            // A check box without an alignment of its own is centred, where general alignment
            // would put it to the left.
            if (code == Grid::AlignGeneral)
                code = Grid::AlignCenterCenter;
            const QRect box = QStyle::alignedRect(Qt::LeftToRight, qtAlignment(code, false), QSize(w, h), inner);
            opt.rect = box;
            opt.state = QStyle::State_Enabled
                | (gridtext::isCheckedText(rows[size_t(r)].text(c).toString()) ? QStyle::State_On : QStyle::State_Off);
            q->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, q);
            return;
        }
        QRect textRect = inner;
        if (hasOutlineButton(r, c)) {
            const QRect box = outlineButton(rect, r);
            p.setPen(fore);
            p.setBrush(back);
            p.drawRect(box);
            // The horizontal stroke alone is a minus, for an open group; the vertical one added
            // when collapsed makes it a plus.
            p.drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
            if (rows[size_t(r)].collapsed)
                p.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
            textRect.setLeft(box.right() + 4);
        }
        const QString text = displayText(r, c);
        if (text.isEmpty())
            return;
        const int code = alignmentOf(r, c);
        // The text is parsed as a number only when the alignment is left open, and the shown text
        // decides, not the stored one.
        const bool number = (code < 0 || code > 8) && gridtext::cellNumber(text).has_value();
        int flags = int(qtAlignment(code, number));
        if (wordWrap)
            flags |= Qt::TextWordWrap;
        p.setPen(fore);
        // Most cells use the grid's font, set once per zone.
        const bool ownFont = s && (!s->fontName.isEmpty() || s->fontSize > 0 || s->bold >= 0);
        // The zone sets the painter's font once and relies on each cell putting it back.
        if (ownFont)
            p.setFont(fontOf(r, c));
        p.drawText(textRect, flags, text);
        if (ownFont)
            p.setFont(q->font());
    }

    void paintZone(QPainter& p, int r0, int r1, int c0, int c1, const QRect& clip)
    {
        if (r0 > r1 || c0 > c1 || clip.isEmpty())
            return;
        p.save();
        p.setClipRect(clip);
        p.setFont(q->font());
        // Merged areas already painted in this zone. One list per zone is enough because merging
        // never crosses the edge of the fixed rows or columns.
        std::vector<MergedRange> done;
        const bool merging = mergeCells != Grid::MergeNever;
        for (int r = r0; r <= r1; ++r) {
            if (!rows[size_t(r)].shown())
                continue;
            for (int c = c0; c <= c1; ++c) {
                if (cols[size_t(c)].hidden)
                    continue;
                if (merging) {
                    bool covered = false;
                    for (const MergedRange& m : done)
                        if (r >= m.row1 && r <= m.row2 && c >= m.col1 && c <= m.col2) {
                            covered = true;
                            break;
                        }
                    if (covered)
                        continue;
                    const MergedRange m = mergedRange(r, c);
                    if (m.row1 != m.row2 || m.col1 != m.col2) {
                        done.push_back(m);
                        // Painted from the first cell of the area met in the view, which need not
                        // be its top left one. The text is the same in all its cells; the
                        // rectangle covers the whole area and the clip cuts what lies outside the
                        // zone.
                        paintCell(p, rangeViewRect(m), r, c);
                        continue;
                    }
                }
                paintCell(p, cellViewRect(r, c), r, c);
            }
        }
        p.restore();
    }

    void paint(QPainter& p, const QRect& area)
    {
        ensureLayout();
        // The viewport is declared opaque, so Qt does not clear it; whatever no cell covers has to
        // be filled here. With redraw off this background is all that gets painted.
        p.fillRect(area, q->palette().color(QPalette::Window).darker(105));
        if (!redraw || rows.empty() || cols.empty())
            return;
        const QSize vp = q->viewport()->size();
        const int fw = std::min(fixedWidth(), vp.width());
        const int fh = std::min(fixedHeight(), vp.height());
        const int lastRow = rowCount() - 1;
        const int lastCol = colCount() - 1;
        // Scrolling rows and columns in view.
        int sr0 = rowAtY(fh);
        // -1 means that the rows end above the bottom of the view, so painting goes on to the last
        // row. Columns are treated alike.
        int sr1 = rowAtY(vp.height() - 1);
        if (sr0 < 0)
            sr0 = fixedRows;
        if (sr1 < 0)
            sr1 = lastRow;
        int sc0 = colAtX(fw);
        int sc1 = colAtX(vp.width() - 1);
        if (sc0 < 0)
            sc0 = fixedCols;
        if (sc1 < 0)
            sc1 = lastCol;
        sr1 = std::min(sr1, lastRow);
        sc1 = std::min(sc1, lastCol);
        // Merged areas that begin above or left of the view are found from
        // their first visible cell and clipped.
        paintZone(p, sr0, sr1, sc0, sc1, QRect(fw, fh, vp.width() - fw, vp.height() - fh));
        // Each zone is clipped to its own part: the scrolling cells, the fixed columns, the title
        // rows, and the corner where both meet.
        paintZone(p, sr0, sr1, 0, fixedCols - 1, QRect(0, fh, fw, vp.height() - fh));
        paintZone(p, 0, fixedRows - 1, sc0, sc1, QRect(fw, 0, vp.width() - fw, fh));
        paintZone(p, 0, fixedRows - 1, 0, fixedCols - 1, QRect(0, 0, fw, fh));
        paintFocus(p, QRect(fw, fh, vp.width() - fw, vp.height() - fh));
        paintSortMark(p, QRect(fw, 0, vp.width() - fw, fh));
        if (drag == Drag::MoveColumn && dropCol >= 0) {
            // Moving to the left the column lands before dropCol, so the mark is at that column's
            // left edge; moving to the right it lands after it, so the mark is at the right edge.
            const int x = dropCol <= dragCol ? colX(dropCol) : colX(dropCol) + colPx(dropCol) - 1;
            p.setPen(QPen(Qt::red, 2));
            p.drawLine(x, 0, x, fh);
        }
    }
    void paintFocus(QPainter& p, const QRect& clip)
    {
        // Row and list-box selection show whole coloured rows and need no frame, and an open
        // editor covers the cell.
        if (row < 0 || col < 0 || focusRect == Grid::FocusNone || selectionMode == Grid::SelectionByRow
            || selectionMode == Grid::SelectionListBox || editor)
            return;
        MergedRange m = mergeCells == Grid::MergeFree ? mergedRange(row, col) : MergedRange {row, col, row, col};
        const QRect rect = rangeViewRect(m).adjusted(0, 0, -1, -1);
        p.save();
        p.setClipRect(clip);
        if (focusRect == Grid::FocusHeavy)
            p.setPen(QPen(foreColor, 2));
        else
            p.setPen(QPen(foreColor, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(focusRect == Grid::FocusHeavy ? rect.adjusted(1, 1, 0, 0) : rect);
        p.restore();
    }
    void paintSortMark(QPainter& p, const QRect& clip)
    {
        if (!(explorerBar & Grid::ExplorerSortShow) || sortCol < fixedCols || sortCol >= colCount() || fixedRows == 0)
            return;
        const QRect cell = cellViewRect(fixedRows - 1, sortCol);
        // Even order codes are the descending ones; the comparison in sortRows relies on the same
        // rule.
        const bool descending = sortOrder % 2 == 0;
        const int x = cell.right() - 9;
        const int y = cell.center().y();
        QPolygon tri;
        if (descending)
            tri << QPoint(x, y - 2) << QPoint(x + 6, y - 2) << QPoint(x + 3, y + 2);
        else
            tri << QPoint(x, y + 2) << QPoint(x + 6, y + 2) << QPoint(x + 3, y - 2);
        p.save();
        p.setClipRect(clip);
        p.setBrush(foreColorFixed);
        p.setPen(Qt::NoPen);
        p.drawPolygon(tri);
        p.restore();
    }

    // ---- editor -------------------------------------------------------------
    void placeEditor()
    {
        if (!editor)
            return;
        MergedRange m = mergedRange(editRow, editCol);
        QRect r = rangeViewRect(m);
        // One pixel less on the right and at the bottom keeps the grid lines visible. Called after
        // each scroll or change of size, as the editor does not move with the cells by itself.
        editor->setGeometry(r.adjusted(0, 0, -1, -1));
    }
    QString editorText() const
    {
        if (editLine)
            return editLine->text();
        if (editCombo)
            return editCombo->currentText();
        return QString();
    }
    void closeEditor()
    {
        if (!editor)
            return;
        // Hiding the editor takes its focus away, and that loss must not be taken for the user
        // leaving the cell. For the same reason the members are cleared before the widget is
        // hidden.
        closingEditor = true;
        // Has to be read before hiding. The grid takes the focus back only if the editor had it,
        // so closing the editor from a program does not pull the focus out of another field.
        const bool hadFocus = editor->isAncestorOf(QApplication::focusWidget());
        QWidget* w = editor;
        editor = nullptr;
        editLine = nullptr;
        editCombo = nullptr;
        editRow = editCol = -1;
        w->hide();
        // Deleted later because this can run inside one of the editor's own events, such as the
        // Return key that commits the text.
        w->deleteLater();
        if (hadFocus)
            q->setFocus();
        closingEditor = false;
        repaint();
    }
    // Runs a typed character through keyPressEdit; returns the code to type, 0 to swallow.
    int filterEditKey(int key)
    {
        // Handlers can change the code: another number types another character, 0 swallows the
        // key.
        emit q->keyPressEdit(editRow, editCol, key);
        return key;
    }
    // The editor's text field (an editable list's too); null for a list.
    QLineEdit* editField() const { return editLine ? editLine : (editCombo ? editCombo->lineEdit() : nullptr); }
    // Types `code` (a character code, 8 Backspace) into the editor's text field.
    void typeCode(int code)
    {
        QLineEdit* line = editField();
        if (!line)
            return;
        // Codes below 32 other than Backspace type nothing, which also covers the 0 of a swallowed
        // key.
        if (code == 8) {
            line->backspace();
        } else if (code >= 32) {
            const char32_t c = char32_t(code);
            line->insert(QString::fromUcs4(&c, 1));
        }
    }
    // Offers each character of `text` (typed several at once, composed, pasted) to keyPressEdit
    // as a typed key, by whole characters (one beyond 16 bits as one code), and types what
    // passes: no way into the editor bypasses the filter of its column.
    void typeIntoEditor(const QString& text)
    {
        // Control characters are left out, so the tabs and line breaks of a pasted text disappear
        // instead of reaching the filter.
        for (const char32_t c : text.toUcs4())
            if (c >= 32)
                typeCode(filterEditKey(int(c)));
    }
    void pasteIntoEditor() { typeIntoEditor(QApplication::clipboard()->text()); }
    // `initialKey` is the typed character that opened the editor and replaces the old text; 0
    // opens with the old text selected, and -1 does the same without a character, for Backspace,
    // whose caller then clears the field. False means that nothing was opened or changed.
    bool openEditor(int initialKey)
    {
        if (editor || row < 0 || col < 0 || cols[size_t(col)].hidden || !rows[size_t(row)].shown())
            return false;
        bool cancel = false;
        emit q->beforeEdit(row, col, cancel);
        if (cancel)
            return false;
        // Check cells have no editor widget: the value is flipped on the spot and afterEdit
        // follows, while validateEdit is not raised. editRow stays -1 throughout.
        if (cols[size_t(col)].dataType == Grid::DataTypeBoolean) {
            const int r = row;
            const int c = col;
            setText(r, c, boolText(!gridtext::isCheckedText(rows[size_t(r)].text(c).toString())));
            emit q->afterEdit(r, c);
            return true;
        }
        editRow = row;
        editCol = col;
        const GridCol& gc = cols[size_t(col)];
        const QString current = rows[size_t(row)].text(col).toString();
        const QString list = gc.comboList;
        // An example of the list forms: "A|B" offers just these two, while "|A|B" loses its first
        // sign, becomes editable and offers the same two.
        if (!list.isEmpty() && list != QLatin1String("...")) {
            auto* combo = new QComboBox(q->viewport());
            QString items = list;
            if (items.startsWith(u'|')) {
                combo->setEditable(true);
                items.remove(0, 1);
            }
            combo->addItems(items.split(u'|'));
            int at = combo->findText(current);
            if (combo->isEditable()) {
                combo->setEditText(current);
                if (gc.maxLength > 0)
                    combo->lineEdit()->setMaxLength(gc.maxLength);
                // Both the drop-down and its inner field are watched: an editable list gets its
                // keys and focus changes through the field.
                combo->lineEdit()->installEventFilter(q);
                combo->lineEdit()->setAcceptDrops(false);   // a drop would bypass the key filter
            } else {
                // Without free text the drop-down has to stand on some entry, so a cell text that
                // is not in the list starts at the first one.
                combo->setCurrentIndex(at < 0 ? 0 : at);
            }
            combo->installEventFilter(q);
            editCombo = combo;
            editor = combo;
        } else {
            auto* line = new QLineEdit(q->viewport());
            line->setFrame(false);
            if (gc.maxLength > 0)
                line->setMaxLength(gc.maxLength);
            line->setText(current);
            line->selectAll();
            line->installEventFilter(q);
            line->setAcceptDrops(false);   // a drop would bypass the key filter
            editLine = line;
            if (list == QLatin1String("...")) {
                auto* box = new QWidget(q->viewport());
                auto* lay = new QHBoxLayout(box);
                lay->setContentsMargins(0, 0, 0, 0);
                lay->setSpacing(0);
                line->setParent(box);
                lay->addWidget(line);
                auto* button = new QToolButton(box);
                button->setText(QStringLiteral("..."));
                // Clicking the button must not take the focus from the field, or the click would
                // count as leaving the cell.
                button->setFocusPolicy(Qt::NoFocus);
                lay->addWidget(button);
                // Copied because the members go back to -1 when the editor closes, which may
                // happen while the button's handler runs.
                const int r = editRow;
                const int c = editCol;
                QObject::connect(button, &QToolButton::clicked, q, [this, r, c] {
                    // While set, a focus loss does not commit, so a lookup window opened by the
                    // handler can put its choice into the editor that is still open.
                    inButtonClick = true;
                    emit q->cellButtonClick(r, c);
                    inButtonClick = false;
                    // The handler may have closed the editor, in which case there is no field to
                    // return to.
                    if (editLine)
                        editLine->setFocus();
                });
                editor = box;
            } else {
                editor = line;
            }
        }
        editor->setFont(fontOf(row, col));
        placeEditor();
        editor->show();
        if (editLine)
            editLine->setFocus();
        else
            editCombo->setFocus();
        // Raised when the editor is in place, visible and focused, but before the first typed
        // character goes in.
        emit q->editorOpened(editRow, editCol, editor);
        if (initialKey > 0 && editLine) {
            editLine->clear();
            // The character that opened the editor is filtered like the ones typed later. If the
            // filter turns it into a control code nothing is typed and the field stays empty.
            const int k = filterEditKey(initialKey);
            typeCode(k >= 32 ? k : 0);
        }
        repaint();
        return true;
    }

    void sortRows(const std::vector<std::pair<int, int>>& keys);

    // ---- outline ------------------------------------------------------------
    // The rows a total row sums: after it up to the next total row of the
    // same or a coarser grouping when it stands above its group, before it
    // back to such a row otherwise. Returns [first, last], empty when none.
    std::pair<int, int> groupRange(int t) const
    {
        const GridRow& total = rows[size_t(t)];
        // Equal or coarser groupings have a smaller or equal number. For a total on column 0, the
        // totals on column 1 are passed over as part of the group, while the next total on column
        // 0 or a grand total ends it.
        auto ends = [&](int r) {
            const GridRow& gr = rows[size_t(r)];
            return gr.totalOf != kNoTotal && gr.totalOf <= total.totalOf;
        };
        if (total.totalAbove) {
            int last = t;
            while (last + 1 < rowCount() && !ends(last + 1))
                ++last;
            // An empty group gives first = t + 1 and last = t; callers loop from first to last and
            // so do nothing.
            return {t + 1, last};
        }
        int first = t;
        while (first - 1 >= fixedRows && !ends(first - 1))
            --first;
        return {first, t - 1};
    }
    // Folds the groups of every collapsed total row.
    void refold()
    {
        // Worked out from scratch each time, because groups nest: opening an outer group must
        // leave the rows of a collapsed inner one folded. The collapsed flags are kept on the
        // total rows and folding is derived from them.
        for (GridRow& gr : rows)
            gr.folded = false;
        for (int t = fixedRows; t < rowCount(); ++t) {
            if (rows[size_t(t)].totalOf == kNoTotal || !rows[size_t(t)].collapsed)
                continue;
            const auto [first, last] = groupRange(t);
            for (int r = first; r <= last; ++r)
                rows[size_t(r)].folded = true;
        }
        if (row >= 0 && !rows[size_t(row)].shown()) {
            // The current cell went into a folded group: its total row takes over.
            int r = row;
            // Goes up to the nearest shown row, stopping at the first data row. The position
            // changes without the signals of a normal move.
            while (r > fixedRows && !rows[size_t(r)].shown())
                --r;
            row = rowSel = r;
        }
        rowsChangedFrom(fixedRows);
    }
    // Depth of a total row in the outline: the grand total is 0.
    int outlineDepth(int r) const
    {
        // A total on column 0 has depth 1 and one on column 2 depth 3. Valid for total rows only,
        // which callers check.
        const int g = rows[size_t(r)].totalOf;
        return g == kGrandTotal ? 0 : g + 1;
    }
    bool hasOutlineButton(int r, int c) const
    {
        return outlineBar != 0 && c == outlineCol && r >= fixedRows && rows[size_t(r)].totalOf != kNoTotal;
    }
    static constexpr int kOutlineIndent = 10;
    static constexpr int kOutlineBox = 9;
    QRect outlineButton(const QRect& cell, int r) const
    {
        // Each level is indented by 10 pixels: at depth 2 the box starts 2 + 20 = 22 pixels from
        // the cell's left edge.
        const int x = cell.left() + 2 + outlineDepth(r) * kOutlineIndent;
        return QRect(x, cell.center().y() - kOutlineBox / 2, kOutlineBox, kOutlineBox);
    }

    void notifyModelReset()
    {
        if (model)
            model->reset();
    }

    // Keeps per-row and per-column data in step with a changed column count.
    void resizeCols(int n)
    {
        cols.resize(size_t(n));
        for (GridRow& gr : rows) {
            gr.cells.truncate(n);
            // Looks before it changes: ownStyles() would copy a shared list, and most changes of
            // the column count remove no styled cell from a row.
            if (gr.styles && std::any_of(gr.styles->cells.cbegin(), gr.styles->cells.cend(), [n](const CellStyle& s) {
                    return s.col >= n;
                })) {
                std::erase_if(gr.ownStyles(), [n](const CellStyle& s) { return s.col >= n; });
                shareStyles(gr);
            }
        }
        fixedCols = std::min(fixedCols, n);
    }
};

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    // An index kept from before a change may point outside the grid as it is now.
    if (!index.isValid() || index.row() >= g->rows() || index.column() >= g->cols())
        return {};
    const int r = index.row();
    const int c = index.column();
    switch (role) {
    // Display gives the formatted text or display name, edit the stored text or code.
    case Qt::DisplayRole: return g->textDisplay(r, c);
    case Qt::EditRole: return g->textMatrix(r, c);
    case Qt::CheckStateRole:
        if (r >= g->fixedRows() && g->colDataType(c) == Grid::DataTypeBoolean)
            return g->cellChecked(r, c) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole: {
        const QColor back = g->cellBackColor(r, c);
        return back.isValid() ? QVariant(back) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor fore = g->cellForeColor(r, c);
        return fore.isValid() ? QVariant(fore) : QVariant();
    }
    case Qt::FontRole: return g->cellFont(r, c);
    case Qt::TextAlignmentRole:
        // General alignment depends on whether the cell holds a number, so the text is parsed for
        // this role.
        return int(qtAlignment(g->cellAlignment(r, c), gridtext::cellNumber(g->textMatrix(r, c)).has_value()));
    default: return {};
    }
}

// ============================================================================

Grid::Grid(QWidget* parent) : QAbstractScrollArea(parent), d(std::make_unique<GridPrivate>(this))
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // paint() covers the whole area itself, so Qt need not clear it first; this avoids flicker.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    d->defaultRowPx = std::max(17, fontMetrics().height() + 4);
    // One row and one column to start with. The row is a title row by default, so there is no data
    // cell and the current cell stays at -1.
    d->rows.resize(1);
    d->cols.resize(1);
    QPalette pal = palette();
    // The colours of the user's desktop replace the defaults given in GridPrivate.
    d->backColorSel = pal.color(QPalette::Highlight);
    d->foreColorSel = pal.color(QPalette::HighlightedText);
    // Shows the number of the top row beside the mouse while the bar is dragged, if scroll tips
    // are on; the switch is read at each move, so it can be changed at any time.
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int) {
        if (d->scrollTips)
            QToolTip::showText(QCursor::pos(), QString::number(topRow()), this);
    });
}

Grid::~Grid()
{
    // The editor is a child of the viewport and goes with it; drop our pointer
    // first so its focus loss does not reach a half-destroyed grid.
    d->closingEditor = true;
    d->editor = nullptr;
    // Unhook from a master grid and from the grids that follow this one.
    if (d->master)
        std::erase_if(d->master->d->followers, [this](const QPointer<Grid>& f) { return f == this || !f; });
    for (const QPointer<Grid>& f : d->followers)
        if (f)
            f->d->master = nullptr;
}

// ---- shape ------------------------------------------------------------------

int Grid::rows() const { return d->rowCount(); }

void Grid::setRows(int n)
{
    n = std::max(0, n);
    if (n == rows())
        return;
    // An editor on a row that goes is closed without storing its text, and without asking
    // validateEdit.
    if (d->editor && d->editRow >= n)
        d->closeEditor();
    const int old = rows();
    // Going from 50,000 rows to 1 drops 49,999 and takes this way; dropping 2,000 or fewer simply
    // resizes. The old vector goes to `dropped` whole, including the emptied places of the rows
    // that were kept.
    if (old - n > kRowsFreedLater) {
        // Most of a long list goes (it is loaded again): the rows kept move to a vector of
        // their own, and the others are freed once the rows put next were painted (a grid not
        // on the screen frees them once the events now due are handled).
        std::vector<GridRow> kept;
        kept.reserve(size_t(n));
        std::move(d->rows.begin(), d->rows.begin() + n, std::back_inserter(kept));
        d->dropped.push_back(std::move(d->rows));
        d->rows = std::move(kept);
        if (isVisible() && d->redraw) {
            // After the next paint (paintEvent), or a little later should none come.
            QTimer::singleShot(kDroppedRowsLatestMs, this, [this] { d->freeDropped(); });
        } else {
            QMetaObject::invokeMethod(
                this, [this] { d->freeDropped(); }, Qt::QueuedConnection);
        }
    } else {
        d->rows.resize(size_t(n));
    }
    // The title rows are cut along. Growing again does not bring them back: after setRows(0),
    // fixedRows is 0 until it is set anew.
    d->fixedRows = std::min(d->fixedRows, n);
    d->normalizeCurrent();
    // Rows up to the smaller of the two counts did not move, so their positions stay known.
    d->rowsChangedFrom(std::min(old, n));
    d->notifyModelReset();
}

int Grid::cols() const { return d->colCount(); }

void Grid::setCols(int n)
{
    n = std::max(0, n);
    if (n == cols())
        return;
    if (d->editor && d->editCol >= n)
        d->closeEditor();
    // Takes the texts and styles of removed columns out of each row, so columns added later start
    // empty.
    d->resizeCols(n);
    d->normalizeCurrent();
    d->colsChanged();
    d->notifyModelReset();
}

int Grid::fixedRows() const { return d->fixedRows; }

void Grid::setFixedRows(int n)
{
    n = std::max(0, n);
    // The grid grows when it has too few rows, so that there are never more title rows than rows.
    // setFixedCols does the same for columns.
    if (n > rows())
        setRows(n);
    d->fixedRows = n;
    d->normalizeCurrent();
    d->rowsChangedFrom(0);
}

int Grid::fixedCols() const { return d->fixedCols; }

void Grid::setFixedCols(int n)
{
    n = std::max(0, n);
    if (n > cols())
        setCols(n);
    d->fixedCols = n;
    d->normalizeCurrent();
    d->colsChanged();
}

void Grid::addItem(const QString& tabText, int row)
{
    // Any place that does not exist, -1 included, means the end.
    if (row < 0 || row > rows())
        row = rows();
    GridRow gr;
    if (!tabText.isEmpty()) {
        QList<QStringView> parts = QStringView(tabText).split(u'\t');
        // Texts beyond the last column are dropped; missing ones leave their cells empty.
        if (parts.size() > cols())
            parts.resize(cols());
        gr.cells.assign(parts);
    }
    if (d->model)
        d->model->insertingRow(row);
    d->rows.insert(d->rows.begin() + row, std::move(gr));
    // The current cell stays on the row it was on, which has moved down by one. No signal is
    // raised, as the user's cell is still the same. The editor's row shifts in the same way.
    if (d->row >= row && d->row >= 0) {
        ++d->row;
        ++d->rowSel;
    }
    if (d->editor && d->editRow >= row)
        ++d->editRow;
    d->normalizeCurrent();
    d->rowsChangedFrom(row);
    if (d->model)
        d->model->insertedRow();
}

void Grid::removeItem(int row)
{
    if (row < 0 || row >= rows())
        return;
    if (d->editor && d->editRow == row)
        d->closeEditor();
    if (d->model)
        d->model->removingRow(row);
    // Remembered before the row goes: without its total row a folded group would have no button
    // left to open it, so the folding is worked out again.
    const bool wasTotal = d->rows[size_t(row)].totalOf != kNoTotal;
    d->rows.erase(d->rows.begin() + row);
    if (row < d->fixedRows)
        --d->fixedRows;
    // When the current row itself is removed, its number stays and the next row takes over; only
    // at the end does it step back. With 10 rows and row 9 removed, row 8 becomes the current one.
    if (d->row > row || d->row >= rows()) {
        --d->row;
        d->rowSel = d->row;
    }
    if (d->editor && d->editRow > row)
        --d->editRow;
    d->normalizeCurrent();
    if (wasTotal)
        d->refold();
    d->rowsChangedFrom(row);
    if (d->model)
        d->model->removedRow();
}

namespace {

// The first `n` texts of a list, as PackedCells::assign takes its parts.
std::span<const QString> firstTexts(const QStringList& texts, int n)
{
    // A view onto the list's own storage, so the list must live as long as the span is used.
    return std::span<const QString>(texts.constData(), size_t(std::clamp(int(texts.size()), 0, std::max(0, n))));
}

}   // namespace

int Grid::appendRows(const QList<QStringList>& texts, int rowHeight)
{
    qsizetype next = 0;
    return appendRows(
        [&](std::span<QStringView> cells) {
            if (next >= texts.size())
                return false;
            const QStringList& t = texts.at(next++);
            // Short rows leave the remaining cells empty, and texts beyond the last column are
            // ignored. The views point into `texts`, which outlives the whole call.
            for (size_t c = 0; c < cells.size() && c < size_t(t.size()); ++c)
                cells[c] = t.at(qsizetype(c));
            return true;
        },
        rowHeight);
}

int Grid::appendRows(const std::function<bool(std::span<QStringView> cells)>& nextRow, int rowHeight)
{
    // Returns the number of the first row added, or the old row count when none came. nextRow gets
    // one view for each column to fill and returns false at the end; what it wrote in that last
    // call is not used. The views it hands out must stay readable until the row has been packed,
    // right after it returns.
    const int first = rows();
    const size_t n = size_t(cols());
    // Rows are packed as they come and join the grid together.
    std::vector<GridRow> added;
    std::vector<QStringView> cells(n);
    for (;;) {
        // Otherwise a cell that nextRow leaves out would repeat the text of the row before.
        std::fill(cells.begin(), cells.end(), QStringView());
        if (!nextRow(std::span<QStringView>(cells)))
            break;
        GridRow& gr = added.emplace_back();
        gr.cells.assign(cells);
        gr.height = rowHeight < 0 ? -1 : rowHeight;
    }
    if (added.empty())
        return first;
    if (d->model)
        d->model->insertingRows(first, first + int(added.size()) - 1);
    // Grow by at least half again, so that appending in many small batches stays linear.
    const size_t need = d->rows.size() + added.size();
    // With 1000 rows filling the capacity and a batch of 10, the new capacity is 1500 and not
    // 1010. Reserving exactly what each batch needs would move all rows on every call.
    if (need > d->rows.capacity())
        d->rows.reserve(std::max(need, d->rows.capacity() + d->rows.capacity() / 2));
    std::move(added.begin(), added.end(), std::back_inserter(d->rows));
    // The first data rows of an empty list give the grid its current cell here.
    d->normalizeCurrent();
    d->rowsAppended(first);
    if (d->model)
        d->model->insertedRow();
    return first;
}

void Grid::setRowTexts(int row, const QStringList& texts)
{
    if (row < 0 || row >= rows())
        return;
    GridRow& gr = d->rows[size_t(row)];
    const std::span<const QString> parts = firstTexts(texts, cols());
    // Collected before the row is overwritten. The signals go out after all texts are stored, so a
    // handler sees the whole new row and not a mixture.
    std::vector<int> changed;
    for (int c = 0; c < cols(); ++c)
        if (gr.text(c) != (size_t(c) < parts.size() ? QStringView(parts[size_t(c)]) : QStringView()))
            changed.push_back(c);
    if (changed.empty())
        return;
    gr.cells.assign(parts);
    if (d->model)
        d->model->rowChanged(row);
    d->repaint();
    for (int c : changed)
        emit cellChanged(row, c);
}

// ---- cells ------------------------------------------------------------------

QString Grid::textMatrix(int row, int col) const
{
    if (!d->validCell(row, col))
        return QString();
    return d->rows[size_t(row)].text(col).toString();
}

void Grid::setTextMatrix(int row, int col, const QString& text)
{
    if (!d->validCell(row, col))
        return;
    d->setText(row, col, text);
}

QString Grid::textDisplay(int row, int col) const
{
    if (!d->validCell(row, col))
        return QString();
    return d->displayText(row, col);
}

double Grid::valueMatrix(int row, int col) const { return gridtext::cellNumber(textMatrix(row, col)).value_or(0.0); }

bool Grid::cellChecked(int row, int col) const { return gridtext::isCheckedText(textMatrix(row, col)); }

void Grid::setCellChecked(int row, int col, bool checked) { setTextMatrix(row, col, boolText(checked)); }

QVariant Grid::rowData(int row) const
{
    if (row < 0 || row >= rows())
        return QVariant();
    const std::unique_ptr<QVariant>& data = d->rows[size_t(row)].data;
    return data ? *data : QVariant();
}

void Grid::setRowData(int row, const QVariant& data)
{
    if (row < 0 || row >= rows())
        return;
    std::unique_ptr<QVariant>& kept = d->rows[size_t(row)].data;
    // An invalid value frees the storage, so rows without data cost no more than a null pointer.
    if (!data.isValid())
        kept.reset();
    else if (kept)
        *kept = data;
    else
        kept = std::make_unique<QVariant>(data);
}

int Grid::findRow(const QString& text, int col, int startRow, bool caseSensitive) const
{
    // Sent before the grid is searched, so that a program which loads its rows bit by bit can
    // append the rest first. The bounds are read afterwards for that reason. Sorting, subtotals
    // and export do the same.
    emit const_cast<Grid*>(this)->rowsWanted();
    if (col < 0 || col >= cols())
        return -1;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A negative start means the first data row; 0 also searches the title rows. The whole text
    // has to match, not just its beginning.
    for (int r = startRow < 0 ? d->fixedRows : startRow; r < rows(); ++r)
        if (d->rows[size_t(r)].text(col).compare(text, cs) == 0)
            return r;
    return -1;
}

// ---- current cell and selection -------------------------------------------

int Grid::row() const { return d->row; }
int Grid::col() const { return d->col; }

// Title rows and numbers outside the grid are ignored. The move keeps the column and, going
// through select(), raises the usual signals and can be refused.
void Grid::setRow(int row)
{
    if (row >= d->fixedRows && row < rows())
        select(row, d->col < 0 ? d->fixedCols : d->col);
}

void Grid::setCol(int col)
{
    if (col >= d->fixedCols && col < cols())
        select(d->row < 0 ? d->fixedRows : d->row, col);
}

void Grid::select(int row, int col, int rowSel, int colSel)
{
    // A target in the fixed part or outside is ignored without a signal.
    if (row < d->fixedRows || row >= rows() || col < d->fixedCols || col >= cols())
        return;
    if (!d->moveTo(row, col))
        return;
    // moveTo() has just collapsed the selection, so the far corner is set after it. Corners that
    // are not given or not valid fall back to the cell itself.
    d->rowSel = rowSel >= d->fixedRows && rowSel < rows() ? rowSel : row;
    d->colSel = colSel >= d->fixedCols && colSel < cols() ? colSel : col;
    d->repaint();
    emit selChange();
}

bool Grid::selectCorner()
{
    if (rows() == 0 || cols() == 0)
        return false;
    // Goes to cell (0, 0) even when it is a title cell, which select() would not accept. The next
    // change of shape moves the current cell back among the data cells.
    if (!d->moveTo(0, 0))
        return false;
    d->repaint();
    emit selChange();
    return true;
}

int Grid::rowSel() const { return d->rowSel; }
int Grid::colSel() const { return d->colSel; }

// Without a current cell both indexes are -1, which textMatrix answers with an empty text; setText
// then does nothing.
QString Grid::text() const { return textMatrix(d->row, d->col); }

void Grid::setText(const QString& text) { setTextMatrix(d->row, d->col, text); }

bool Grid::isSelected(int row) const { return row >= 0 && row < rows() && d->rows[size_t(row)].selected; }

void Grid::setIsSelected(int row, bool selected)
{
    if (row < 0 || row >= rows())
        return;
    // Sets the mark alone: the current cell stays and no signal is raised.
    d->rows[size_t(row)].selected = selected;
    d->repaint();
}

int Grid::selectedRows() const
{
    return int(std::count_if(d->rows.begin(), d->rows.end(), [](const GridRow& r) { return r.selected; }));
}

int Grid::mouseRow() const { return d->mouseRow; }
int Grid::mouseCol() const { return d->mouseCol; }

// ---- geometry ---------------------------------------------------------------

int Grid::colWidth(int col) const
{
    if (col < 0 || col >= cols())
        return 0;
    const int w = d->cols[size_t(col)].width;
    // A hidden column still reports its width, so it can be shown again with the same size.
    return w < 0 ? kDefaultColWidthTwips : w;
}

void Grid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= cols())
        return;
    d->cols[size_t(col)].width = twips < 0 ? -1 : twips;
    d->colsChanged();
    d->placeEditor();
}

int Grid::rowHeight(int row) const
{
    if (row < 0 || row >= rows())
        return 0;
    const int h = d->rows[size_t(row)].height;
    return h < 0 ? d->defaultRowPx * kTwipsPerPixel96 : h;
}

void Grid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= rows())
        return;
    d->rows[size_t(row)].height = twips < 0 ? -1 : twips;
    d->rowsChangedFrom(row);
    d->placeEditor();
}

bool Grid::colHidden(int col) const { return col >= 0 && col < cols() && d->cols[size_t(col)].hidden; }

void Grid::setColHidden(int col, bool hidden)
{
    // Returning early when nothing changes spares the new layout and the pass over all following
    // grids.
    if (col < 0 || col >= cols() || d->cols[size_t(col)].hidden == hidden)
        return;
    // The editor is closed without storing its text, as there is no place left to show it.
    if (hidden && d->editor && d->editCol == col)
        d->closeEditor();
    d->cols[size_t(col)].hidden = hidden;
    d->colsChanged();
}

bool Grid::rowHidden(int row) const { return row >= 0 && row < rows() && d->rows[size_t(row)].hidden; }

void Grid::setRowHidden(int row, bool hidden)
{
    if (row < 0 || row >= rows() || d->rows[size_t(row)].hidden == hidden)
        return;
    if (hidden && d->editor && d->editRow == row)
        d->closeEditor();
    d->rows[size_t(row)].hidden = hidden;
    d->rowsChangedFrom(row);
}

QRect Grid::cellRect(int row, int col) const
{
    if (!d->validCell(row, col) || !d->rows[size_t(row)].shown() || d->cols[size_t(col)].hidden)
        return QRect();
    d->ensureLayout();
    QRect r = d->cellViewRect(row, col);
    const QSize vp = viewport()->size();
    const int minX = col < d->fixedCols ? 0 : d->fixedWidth();
    const int minY = row < d->fixedRows ? 0 : d->fixedHeight();
    // Nothing is returned for a cell scrolled away or covered by the fixed part. A cell that is
    // partly visible is returned in full, not cut.
    if (r.right() < minX || r.bottom() < minY || r.left() >= vp.width() || r.top() >= vp.height())
        return QRect();
    // The internal rectangle is relative to the viewport; callers get it relative to the grid
    // widget, frame included.
    return r.translated(viewport()->geometry().topLeft());
}

int Grid::cellLeft() const { return int(pixelsToTwips(cellRect(d->row, d->col).left())); }
int Grid::cellTop() const { return int(pixelsToTwips(cellRect(d->row, d->col).top())); }
int Grid::cellWidth() const { return int(pixelsToTwips(cellRect(d->row, d->col).width())); }
int Grid::cellHeight() const { return int(pixelsToTwips(cellRect(d->row, d->col).height())); }

int Grid::topRow() const
{
    d->ensureLayout();
    return d->topRowAt(d->vOffset());
}

void Grid::setTopRow(int row)
{
    if (row < d->fixedRows || row >= rows())
        return;
    // Both the position list and the range must be current: the list is read directly on the next
    // line, and the bar cuts the value to its range. Near the end of the list the row therefore
    // shows below the top.
    d->updateScrollBars();
    verticalScrollBar()->setValue(d->rowPos[size_t(row)] - d->fixedHeight());
}

int Grid::leftCol() const
{
    d->ensureLayout();
    return d->leftColAt(d->hOffset());
}

void Grid::setLeftCol(int col)
{
    if (col < d->fixedCols || col >= cols())
        return;
    d->updateScrollBars();
    horizontalScrollBar()->setValue(d->colPos[size_t(col)] - d->fixedWidth());
}

int Grid::bottomRow() const
{
    d->ensureLayout();
    // The last row may be only partly visible. When the rows end above the bottom of the view, the
    // last row of the grid is returned.
    const int r = d->rowAtY(viewport()->height() - 1);
    return r < 0 ? rows() - 1 : r;
}

int Grid::rightCol() const
{
    d->ensureLayout();
    const int c = d->colAtX(viewport()->width() - 1);
    return c < 0 ? cols() - 1 : c;
}

void Grid::showCell(int row, int col)
{
    d->updateScrollBars();
    const QSize vp = viewport()->size();
    // The two directions are independent: a fixed or invalid row leaves the vertical position
    // alone while the column is still brought into view.
    if (row >= d->fixedRows && row < rows())
        scrollSpanIntoView(verticalScrollBar(), d->rowPos[size_t(row)] - d->fixedHeight(),
                           d->rowPos[size_t(row) + 1] - d->fixedHeight(), vp.height() - d->fixedHeight());
    if (col >= d->fixedCols && col < cols())
        scrollSpanIntoView(horizontalScrollBar(), d->colPos[size_t(col)] - d->fixedWidth(),
                           d->colPos[size_t(col) + 1] - d->fixedWidth(), vp.width() - d->fixedWidth());
}

int Grid::rowAt(const QPoint& pos) const
{
    d->ensureLayout();
    return d->rowAtY(pos.y() - viewport()->geometry().top());
}

int Grid::colAt(const QPoint& pos) const
{
    d->ensureLayout();
    return d->colAtX(pos.x() - viewport()->geometry().left());
}

// ---- alignment, formats, data types -----------------------------------------

int Grid::colAlignment(int col) const { return col >= 0 && col < cols() ? d->cols[size_t(col)].align : AlignGeneral; }

void Grid::setColAlignment(int col, int code)
{
    if (col < 0 || col >= cols())
        return;
    d->cols[size_t(col)].align = code;
    d->repaint();
}

int Grid::fixedAlignment(int col) const { return col >= 0 && col < cols() ? d->cols[size_t(col)].fixedAlign : -1; }

void Grid::setFixedAlignment(int col, int code)
{
    if (col < 0 || col >= cols())
        return;
    d->cols[size_t(col)].fixedAlign = code;
    d->repaint();
}

int Grid::cellAlignment(int row, int col) const
{
    return d->validCell(row, col) ? d->alignmentOf(row, col) : AlignGeneral;
}

void Grid::setCellAlignment(int row, int col, int code)
{
    if (!d->validCell(row, col))
        return;
    // -1 takes the cell back to the column's alignment. The row gets its own style list for this.
    d->rows[size_t(row)].styleFor(col).align = qint8(code);
    d->repaint();
}

QString Grid::colFormat(int col) const { return col >= 0 && col < cols() ? d->cols[size_t(col)].format : QString(); }

void Grid::setColFormat(int col, const QString& format)
{
    if (col < 0 || col >= cols())
        return;
    d->cols[size_t(col)].format = format;
    d->repaint();
}

int Grid::colDataType(int col) const { return col >= 0 && col < cols() ? d->cols[size_t(col)].dataType : 0; }

void Grid::setColDataType(int col, int type)
{
    if (col < 0 || col >= cols())
        return;
    // Changes how the stored texts are shown and edited; the texts themselves stay as they are.
    d->cols[size_t(col)].dataType = type;
    d->repaint();
}

QHash<QString, QString> Grid::colDisplayNames(int col) const
{
    return col >= 0 && col < cols() ? d->cols[size_t(col)].names : QHash<QString, QString>();
}

void Grid::setColDisplayNames(int col, const QHash<QString, QString>& names)
{
    if (col < 0 || col >= cols())
        return;
    // Names affect the display only: textMatrix, searching, sorting and the editor keep working
    // with the codes.
    d->cols[size_t(col)].names = names;
    d->repaint();
}

QString Grid::colComboList(int col) const
{
    return col >= 0 && col < cols() ? d->cols[size_t(col)].comboList : QString();
}

void Grid::setColComboList(int col, const QString& list)
{
    if (col >= 0 && col < cols())
        d->cols[size_t(col)].comboList = list;
}

void Grid::setColEditMaxLength(int col, int length)
{
    if (col >= 0 && col < cols())
        d->cols[size_t(col)].maxLength = std::max(0, length);
}

void Grid::setColSort(int col, int order)
{
    if (col >= 0 && col < cols())
        d->cols[size_t(col)].sort = order;
}

// ---- merging ----------------------------------------------------------------

int Grid::mergeCells() const { return d->mergeCells; }

void Grid::setMergeCells(int mode)
{
    d->mergeCells = mode;
    d->repaint();
}

bool Grid::mergeRow(int row) const { return row >= 0 && row < rows() && d->rows[size_t(row)].merge; }

void Grid::setMergeRow(int row, bool merge)
{
    if (row < 0 || row >= rows())
        return;
    d->rows[size_t(row)].merge = merge;
    d->repaint();
}

bool Grid::mergeCol(int col) const { return col >= 0 && col < cols() && d->cols[size_t(col)].merge; }

void Grid::setMergeCol(int col, bool merge)
{
    if (col < 0 || col >= cols())
        return;
    d->cols[size_t(col)].merge = merge;
    d->repaint();
}

MergedRange Grid::getMergedRange(int row, int col) const { return d->mergedRange(row, col); }

void Grid::getMergedRange(int row, int col, int& row1, int& col1, int& row2, int& col2) const
{
    const MergedRange m = d->mergedRange(row, col);
    row1 = m.row1;
    col1 = m.col1;
    row2 = m.row2;
    col2 = m.col2;
}

// ---- colours and fonts ------------------------------------------------------

#define QORV_GRID_COLOR(getter, setter, member)                                                                        \
    QColor Grid::getter() const { return d->member; }                                                                  \
    void Grid::setter(const QColor& c)                                                                                 \
    {                                                                                                                  \
        d->member = c;                                                                                                 \
        d->repaint();                                                                                                  \
    }
// Each line makes a getter and a setter for a colour kept in GridPrivate, the setter asking for a
// repaint.
QORV_GRID_COLOR(backColor, setBackColor, backColor)
QORV_GRID_COLOR(foreColor, setForeColor, foreColor)
QORV_GRID_COLOR(backColorFixed, setBackColorFixed, backColorFixed)
QORV_GRID_COLOR(foreColorFixed, setForeColorFixed, foreColorFixed)
QORV_GRID_COLOR(backColorSel, setBackColorSel, backColorSel)
QORV_GRID_COLOR(foreColorSel, setForeColorSel, foreColorSel)
QORV_GRID_COLOR(gridColor, setGridColor, gridColor)
#undef QORV_GRID_COLOR

QColor Grid::cellBackColor(int row, int col) const { return d->cellColor(row, col, &CellStyle::back); }

// A single cell goes through the range function, so it too shares style lists and skips the
// repaint when out of sight.
void Grid::setCellBackColor(int row, int col, const QColor& c) { setRangeBackColor(row, col, row, col, c); }

QColor Grid::cellForeColor(int row, int col) const { return d->cellColor(row, col, &CellStyle::fore); }

void Grid::setCellForeColor(int row, int col, const QColor& c) { setRangeForeColor(row, col, row, col, c); }

void Grid::setRangeBackColor(int row1, int col1, int row2, int col2, const QColor& c)
{
    d->setRangeColor(row1, col1, row2, col2, &CellStyle::back, c);
}

void Grid::setRangeForeColor(int row1, int col1, int row2, int col2, const QColor& c)
{
    d->setRangeColor(row1, col1, row2, col2, &CellStyle::fore, c);
}

QString Grid::fontName() const { return font().family(); }

void Grid::setFontName(const QString& name)
{
    QFont f = font();
    f.setFamily(name);
    // Setting the font leads to changeEvent, which adapts the default row height.
    setFont(f);
}

double Grid::fontSize() const { return font().pointSizeF(); }

void Grid::setFontSize(double points)
{
    // Qt font sizes must be above zero, so other values are ignored.
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

bool Grid::fontBold() const { return font().bold(); }

void Grid::setFontBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
    d->repaint();
}

QFont Grid::cellFont(int row, int col) const { return d->validCell(row, col) ? d->fontOf(row, col) : font(); }

// ---- behaviour --------------------------------------------------------------

bool Grid::redraw() const { return d->redraw; }

void Grid::setRedraw(bool on)
{
    if (d->redraw == on)
        return;
    d->redraw = on;
    if (on) {
        // Catches up with what was put off while redraw was off: scroll ranges first, then the
        // editor's place, which depends on them, then the paint.
        d->updateScrollBars();
        d->placeEditor();
        viewport()->update();
    }
}

bool Grid::wordWrap() const { return d->wordWrap; }
void Grid::setWordWrap(bool on)
{
    d->wordWrap = on;
    d->repaint();
}
int Grid::selectionMode() const { return d->selectionMode; }
void Grid::setSelectionMode(int mode)
{
    d->selectionMode = mode;
    d->repaint();
}
int Grid::focusRect() const { return d->focusRect; }
void Grid::setFocusRect(int mode)
{
    d->focusRect = mode;
    d->repaint();
}
int Grid::allowUserResizing() const { return d->allowUserResizing; }
void Grid::setAllowUserResizing(int mode) { d->allowUserResizing = mode; }
int Grid::explorerBar() const { return d->explorerBar; }
void Grid::setExplorerBar(int flags)
{
    d->explorerBar = flags;
    d->repaint();
}
bool Grid::scrollTips() const { return d->scrollTips; }
void Grid::setScrollTips(bool on) { d->scrollTips = on; }
int Grid::editable() const { return d->editable; }
void Grid::setEditable(int mode) { d->editable = mode; }

// ---- sorting and moving -----------------------------------------------------

void Grid::sort(int col, int order)
{
    emit rowsWanted();
    if (col < 0 || col >= cols() || order == SortNone || rows() <= d->fixedRows)
        return;
    d->sortRows({{col, order}});
    // Remembered after sorting, for the title mark and so that the next click on the same title
    // can reverse the order.
    d->sortCol = col;
    d->sortOrder = order;
}

void Grid::sortByColSort(int col1, int col2)
{
    emit rowsWanted();
    std::vector<std::pair<int, int>> keys;
    // The leftmost column with an order counts most, and each further one decides among rows equal
    // so far. The two column numbers may come in either order.
    for (int c = std::max(0, std::min(col1, col2)); c <= std::min(cols() - 1, std::max(col1, col2)); ++c)
        if (d->cols[size_t(c)].sort != SortNone)
            keys.emplace_back(c, d->cols[size_t(c)].sort);
    if (keys.empty() || rows() <= d->fixedRows)
        return;
    d->sortRows(keys);
}

// Sorts the data rows by several (column, order) pairs, the first pair counting most. Total rows
// keep their places and the sorted rows fill the remaining ones, across all groups: 3, 1, total, 2
// becomes 1, 2, total, 3. Subtotals are thus normally made after sorting.
void GridPrivate::sortRows(const std::vector<std::pair<int, int>>& keys)
{
    // The edit is dropped, since the row being edited is about to move to another place.
    if (editor)
        q->finishEditing(true);
    // Places of the rows that move; total rows stay where they are.
    std::vector<size_t> places;
    for (size_t r = size_t(fixedRows); r < rows.size(); ++r)
        if (rows[r].totalOf == kNoTotal)
            places.push_back(r);
    const size_t nk = keys.size();
    // Numbers of the cells, read once: numbers[i * nk + k].
    std::vector<std::optional<double>> numbers(places.size() * nk);
    for (size_t k = 0; k < nk; ++k) {
        const int order = keys[k].second;
        // Text orders have the higher codes and never look at the numbers.
        if (order > Grid::SortNumericDescending)
            continue;
        for (size_t i = 0; i < places.size(); ++i)
            numbers[i * nk + k] = gridtext::cellNumber(rows[places[i]].text(keys[k].first));
    }
    // compare(a, b) < 0 when row a comes first for one key.
    auto compareKey = [&](size_t a, size_t b, size_t k) -> int {
        const int col = keys[k].first;
        const int order = keys[k].second;
        const auto& na = numbers[a * nk + k];
        const auto& nb = numbers[b * nk + k];
        const QStringView ta = rows[places[a]].text(col);
        const QStringView tb = rows[places[b]].text(col);
        int cmp = 0;
        switch (order) {
        case Grid::SortNumericAscending:
        case Grid::SortNumericDescending: {
            // In numeric orders a text that is no number counts as 0 and lands among the zeros.
            const double x = na.value_or(0.0);
            const double y = nb.value_or(0.0);
            cmp = x < y ? -1 : (y < x ? 1 : 0);
            break;
        }
        case Grid::SortGenericAscending:
        case Grid::SortGenericDescending:
            if (na && nb)
                cmp = *na < *nb ? -1 : (*nb < *na ? 1 : 0);
            else if (na.has_value() != nb.has_value())
                cmp = na ? -1 : 1;   // numbers before texts
            else
                cmp = ta.compare(tb, Qt::CaseInsensitive);
            break;
        case Grid::SortStringNoCaseAscending:
        case Grid::SortStringNoCaseDescending: cmp = ta.compare(tb, Qt::CaseInsensitive); break;
        default: cmp = ta.compare(tb, Qt::CaseSensitive); break;
        }
        // Descending is the ascending result turned round, so in the descending generic order
        // texts come before numbers. Equal rows stay at 0 and keep their earlier order either way.
        return order % 2 == 0 ? -cmp : cmp;
    };
    // Only numbers are sorted; the rows themselves are moved once at the end.
    std::vector<size_t> index(places.size());
    std::iota(index.begin(), index.end(), size_t(0));
    std::stable_sort(index.begin(), index.end(), [&](size_t a, size_t b) {
        for (size_t k = 0; k < nk; ++k)
            if (const int cmp = compareKey(a, b, k); cmp != 0)
                return cmp < 0;
        return false;
    });
    // All rows are taken out before any is put back, because the places are the same ones and
    // would otherwise overwrite each other.
    std::vector<GridRow> moved;
    moved.reserve(index.size());
    for (size_t i : index)
        moved.push_back(std::move(rows[places[i]]));
    for (size_t i = 0; i < places.size(); ++i)
        rows[places[i]] = std::move(moved[i]);
    // Different rows may now lie inside a collapsed group. This also marks all row positions as
    // out of date.
    refold();
    notifyModelReset();
}

void Grid::moveColumn(int from, int to)
{
    if (from < 0 || from >= cols() || to < 0 || to >= cols() || from == to)
        return;
    // Any edit is dropped, as its column number would no longer fit.
    if (d->editor)
        finishEditing(true);
    // New number of a column after the move. From 1 to 3: column 1 becomes 3, 2 becomes 1, 3
    // becomes 2, and 0 and 4 stay. The rotation below does the same to the column settings, and
    // the two must agree.
    auto remap = [&](int c) {
        if (c == from)
            return to;
        if (from < to && c > from && c <= to)
            return c - 1;
        if (from > to && c >= to && c < from)
            return c + 1;
        return c;
    };
    auto rotateRange = [&](auto& v) {
        if (from < to)
            std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
        else
            std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
    };
    rotateRange(d->cols);
    for (GridRow& gr : d->rows) {
        gr.cells.move(from, to);
        if (gr.styles) {
            // Shared lists are copied for the change and then shared again, since rows that were
            // styled alike still are.
            for (CellStyle& s : gr.ownStyles())
                s.col = remap(s.col);
            d->shareStyles(gr);
        }
    }
    if (d->col >= 0) {
        d->col = remap(d->col);
        d->colSel = remap(d->colSel);
    }
    if (d->sortCol >= 0)
        d->sortCol = remap(d->sortCol);
    d->colsChanged();
    d->notifyModelReset();
}

// ---- the cell editor --------------------------------------------------------

void Grid::editCell()
{
    if (d->row < 0 || d->col < 0)
        return;
    // The editor is laid over the cell's place in the view, so the cell has to be scrolled into
    // view first.
    showCell(d->row, d->col);
    d->openEditor(0);
}

bool Grid::finishEditing(bool cancel)
{
    // Nothing to finish counts as success, so callers can always ask before they move on. False
    // comes back only when validateEdit refuses the text.
    if (!d->editor || d->closingEditor)
        return true;
    const int r = d->editRow;
    const int c = d->editCol;
    if (cancel) {
        d->closeEditor();
        return true;
    }
    QString text = d->editorText();
    bool refuse = false;
    d->closingEditor = true;   // a message box in the handler must not commit again
    emit validateEdit(r, c, text, refuse);
    d->closingEditor = false;
    if (refuse) {
        // On refusal the editor stays open with its text selected for another try. It is checked
        // again because the handler may have closed it, for instance by removing the row.
        if (d->editor) {
            d->editor->setFocus();
            if (d->editLine)
                d->editLine->selectAll();
        }
        return false;
    }
    // Closed before the text is stored, so handlers of cellChanged and afterEdit find no open
    // editor and can move the current cell or open the next one.
    d->closeEditor();
    // The handler may also have removed rows or columns, leaving no cell to write to.
    if (d->validCell(r, c)) {
        d->setText(r, c, text);
        emit afterEdit(r, c);
    }
    return true;
}

bool Grid::isEditing() const { return d->editor != nullptr; }

QString Grid::editText() const { return d->editorText(); }

void Grid::setEditText(const QString& text)
{
    // Text set by the program does not pass the key filter. A drop-down without free text ignores
    // a text that is not among its entries.
    if (d->editLine)
        d->editLine->setText(text);
    else if (d->editCombo) {
        const int at = d->editCombo->findText(text);
        if (at >= 0)
            d->editCombo->setCurrentIndex(at);
        else if (d->editCombo->isEditable())
            d->editCombo->setEditText(text);
    }
}

QWidget* Grid::editWindow() const { return d->editor; }

// ---- totals -----------------------------------------------------------------

int Grid::subtotal(const SubtotalOptions& o)
{
    // Adds or refreshes the total rows of one grouping and returns how many rows were added, which
    // is 0 when the existing ones were reused. Calls can follow each other, each summing other
    // columns or a finer or coarser grouping.
    emit rowsWanted();
    if (rows() <= d->fixedRows || cols() == 0 || o.groupOn >= cols())
        return 0;
    if (d->editor)
        finishEditing(true);
    const int groupOn = o.groupOn < 0 ? kGrandTotal : o.groupOn;
    int captionCol = o.captionCol;
    if (captionCol < 0 && o.groupOn >= 0)
        captionCol = o.groupOn;
    // For a grand total without a given caption column, the first visible column that is not
    // itself summed takes the caption.
    if (captionCol < 0) {
        for (int c = d->fixedCols; c < cols(); ++c)
            if (!d->cols[size_t(c)].hidden && !o.totalOn.contains(c)) {
                captionCol = c;
                break;
            }
    }
    // Writes the sums into a total row; a row made earlier by a call with the
    // same grouping keeps its other sums and its caption. keyRow is the
    // group's first data row (none for the grand total).
    auto fill = [&](GridRow& gr, const std::vector<double>& sums, const GridRow* keyRow) {
        const bool fresh = gr.totalOf == kNoTotal;
        gr.totalOf = groupOn;
        gr.totalAbove = o.above;
        const QString groupText = keyRow ? keyRow->text(groupOn).toString() : QString();
        std::vector<QString> cells(static_cast<size_t>(cols()));
        for (int c = 0; c < cols(); ++c)
            cells[size_t(c)] = gr.text(c).toString();
        // Copies the texts of the grouping columns down into a new total row, so it can be
        // recognised without the rows of its group.
        if (fresh && o.copyKeys && keyRow)
            for (int c = 0; c <= groupOn; ++c)
                cells[size_t(c)] = keyRow->text(c).toString();
        // With the caption "Total %s" and the group text A the cell reads "Total A"; an empty
        // caption gives the group text alone. On a later call a caption cell that already has text
        // is left alone.
        if (captionCol >= 0 && captionCol < cols() && (fresh || cells[size_t(captionCol)].isEmpty()))
            cells[size_t(captionCol)] =
                o.caption.isEmpty() ? groupText : QString(o.caption).replace(QLatin1String("%s"), groupText);
        for (qsizetype i = 0; i < o.totalOn.size(); ++i) {
            const int c = o.totalOn[i];
            if (c < 0 || c >= cols())
                continue;
            const double v = sums[size_t(i)];
            QString t;
            // The sum is stored as already formatted text; a zero can be left blank.
            if (!(o.emptyWhenZero && v == 0))
                t = o.format.isEmpty() ? gridtext::numberCellText(v)
                                       : gridtext::formatCell(gridtext::numberCellText(v), o.format);
            cells[size_t(c)] = t;
        }
        gr.cells.assign(cells);
        if (o.backColor.isValid() || o.foreColor.isValid() || o.fontBold) {
            for (int c = 0; c < cols(); ++c) {
                CellStyle& s = gr.styleFor(c);
                if (o.backColor.isValid())
                    s.back = o.backColor;
                if (o.foreColor.isValid())
                    s.fore = o.foreColor;
                if (o.fontBold)
                    s.bold = 1;
            }
        }
    };
    auto addTo = [&](std::vector<double>& sums, const GridRow& gr) {
        // sums[i] belongs to the column o.totalOn[i]. Cells that are not numbers add nothing.
        for (qsizetype i = 0; i < o.totalOn.size(); ++i)
            sums[size_t(i)] += gridtext::cellNumber(gr.text(o.totalOn[i])).value_or(0.0);
    };
    std::vector<double> sums(size_t(o.totalOn.size()), 0.0);
    int added = 0;

    if (groupOn == kGrandTotal) {
        int existing = -1;
        for (int r = d->fixedRows; r < rows(); ++r) {
            // Only data rows are added up. Adding group totals as well would count their rows
            // twice.
            if (d->rows[size_t(r)].totalOf == kNoTotal)
                addTo(sums, d->rows[size_t(r)]);
            else if (d->rows[size_t(r)].totalOf == kGrandTotal && existing < 0)
                existing = r;
        }
        if (existing >= 0) {
            fill(d->rows[size_t(existing)], sums, nullptr);
        } else {
            GridRow total;
            fill(total, sums, nullptr);
            const int at = o.above ? d->fixedRows : rows();
            d->rows.insert(d->rows.begin() + at, std::move(total));
            // A total inserted at the top pushes the current row down by one, and the selection
            // goes with it.
            if (d->row >= at) {
                ++d->row;
                ++d->rowSel;
            }
            added = 1;
        }
    } else {
        // A group runs while the texts of columns 0 to groupOn stay the same.
        // Total rows of finer groupings stay inside the groups they belong to;
        // total rows of coarser groupings end a group.
        std::vector<GridRow> out;
        // The rows are moved one by one into a new vector with the totals put between them. For
        // column 0, the rows A 1, A 2, B 5 become A 1, A 2, total 3, B 5, total 5, and 2 is
        // returned. A second call for another column meets these totals, fills them and adds none.
        out.reserve(d->rows.size() + 16);
        for (int r = 0; r < d->fixedRows; ++r)
            out.push_back(std::move(d->rows[size_t(r)]));
        std::vector<GridRow> group;     // data rows and finer total rows of the current group
        qsizetype firstData = -1;       // index in group of its first data row
        std::vector<GridRow> pending;   // finer total rows placed above the data that follows
        qsizetype reuseAbove = -1;      // a total row of this grouping standing before the next group
        auto sameGroup = [&](const GridRow& a, const GridRow& b) {
            // All columns up to the grouping one are compared, so the same text in column 1 under
            // two different texts in column 0 makes two groups.
            for (int c = 0; c <= groupOn; ++c)
                if (a.text(c) != b.text(c))
                    return false;
            return true;
        };
        auto flush = [&](GridRow* reuseBelow) {
            // No data since the last total: there is nothing to sum up, and the rows gathered just
            // move on.
            if (firstData < 0) {
                for (GridRow& gr : group)
                    out.push_back(std::move(gr));
                group.clear();
                return;
            }
            GridRow total;
            // The total is filled before anything is added to `out`: the target may be an element
            // of it, and adding could move the elements elsewhere.
            GridRow* target = &total;
            if (o.above && reuseAbove >= 0)
                target = &out[size_t(reuseAbove)];
            else if (!o.above && reuseBelow)
                target = reuseBelow;
            fill(*target, sums, &group[size_t(firstData)]);
            if (o.above && target == &total) {
                out.push_back(std::move(total));
                ++added;
            }
            for (GridRow& gr : group)
                out.push_back(std::move(gr));
            if (!o.above && target == &total) {
                out.push_back(std::move(total));
                ++added;
            }
            // Everything about the finished group is reset, including the total row waiting above,
            // which serves one group only.
            reuseAbove = -1;
            group.clear();
            firstData = -1;
            std::fill(sums.begin(), sums.end(), 0.0);
        };
        for (size_t r = size_t(d->fixedRows); r < d->rows.size(); ++r) {
            GridRow& gr = d->rows[r];
            if (gr.totalOf != kNoTotal) {
                // A finer total above its rows belongs to the data that follows, which may open a
                // new group, so it waits in `pending` until the next data row settles that. One
                // below its rows belongs to the group being gathered.
                if (gr.totalOf > groupOn) {   // finer
                    if (gr.totalAbove)
                        pending.push_back(std::move(gr));
                    else if (!group.empty())
                        group.push_back(std::move(gr));
                    else
                        out.push_back(std::move(gr));
                    continue;
                }
                const bool same = gr.totalOf == groupOn;
                // This group already has its total from an earlier call: it is filled again and
                // put back after the rows of the group.
                if (same && !gr.totalAbove && firstData >= 0) {
                    flush(&gr);
                    out.push_back(std::move(gr));
                    continue;
                }
                const bool reuse = same && gr.totalAbove;
                flush(nullptr);
                for (GridRow& p : pending)
                    out.push_back(std::move(p));
                pending.clear();
                out.push_back(std::move(gr));
                // Kept as an index, since `out` goes on growing and a pointer into it could become
                // invalid. The total is filled when its group ends.
                if (reuse)
                    reuseAbove = qsizetype(out.size()) - 1;
                continue;
            }
            // The change of group is noticed at the first row of the next one, so the sums are
            // written before that row is added.
            if (firstData >= 0 && !sameGroup(gr, group[size_t(firstData)]))
                flush(nullptr);
            for (GridRow& p : pending)
                group.push_back(std::move(p));
            pending.clear();
            // Taken after the waiting totals were put into the group, so it points past them to
            // the first real data row, whose texts name the group.
            if (firstData < 0)
                firstData = qsizetype(group.size());
            addTo(sums, gr);
            group.push_back(std::move(gr));
        }
        // The last group has no following row that would end it.
        flush(nullptr);
        for (GridRow& p : pending)
            out.push_back(std::move(p));
        d->rows = std::move(out);
    }
    d->normalizeCurrent();
    d->refold();
    d->notifyModelReset();
    return added;
}

int Grid::subtotalGroupOn(int row) const
{
    // Returns -2 for an ordinary row, -1 for the grand total, otherwise the column the total
    // groups on.
    if (row < 0 || row >= rows() || d->rows[size_t(row)].totalOf == kNoTotal)
        return -2;
    return d->rows[size_t(row)].totalOf;
}

void Grid::setSubtotalRow(int row, int groupOn, bool above)
{
    if (row < d->fixedRows || row >= rows())
        return;
    GridRow& gr = d->rows[size_t(row)];
    // A number below -1 turns the row back into an ordinary one, and an ordinary row cannot be
    // collapsed.
    gr.totalOf = groupOn < kGrandTotal ? kNoTotal : groupOn;
    gr.totalAbove = above;
    if (gr.totalOf == kNoTotal)
        gr.collapsed = false;
    // Only a folded group can change with it (rows loaded as totals fold nothing yet).
    if (std::any_of(d->rows.begin(), d->rows.end(), [](const GridRow& r) { return r.collapsed || r.folded; }))
        d->refold();
    else
        d->repaint();
}

bool Grid::isFolded(int row) const { return row >= 0 && row < rows() && d->rows[size_t(row)].folded; }

int Grid::outlineBar() const { return d->outlineBar; }

void Grid::setOutlineBar(int mode)
{
    d->outlineBar = mode;
    d->repaint();
}

int Grid::outlineCol() const { return d->outlineCol; }

void Grid::setOutlineCol(int col)
{
    d->outlineCol = col;
    d->repaint();
}

bool Grid::isCollapsed(int row) const { return row >= 0 && row < rows() && d->rows[size_t(row)].collapsed; }

void Grid::setCollapsed(int row, bool collapsed)
{
    // Only total rows have a group to fold; a call for any other row, or one that changes nothing,
    // is ignored.
    if (row < d->fixedRows || row >= rows() || d->rows[size_t(row)].totalOf == kNoTotal
        || d->rows[size_t(row)].collapsed == collapsed)
        return;
    d->rows[size_t(row)].collapsed = collapsed;
    d->refold();
}

void Grid::outline(int level)
{
    bool changed = false;
    for (int r = d->fixedRows; r < rows(); ++r) {
        GridRow& gr = d->rows[size_t(r)];
        if (gr.totalOf == kNoTotal)
            continue;
        // Level 1 leaves the grand total (depth 0) open and folds the totals on column 0 (depth
        // 1), so that just the totals remain to be seen. Level 0 folds the grand total's group
        // too, and a negative level opens everything.
        const bool collapse = level >= 0 && d->outlineDepth(r) >= level;
        changed = changed || gr.collapsed != collapse;
        gr.collapsed = collapse;
    }
    if (changed)
        d->refold();
}

void Grid::subtotalClear()
{
    const size_t before = d->rows.size();
    std::erase_if(d->rows, [](const GridRow& r) { return r.totalOf != kNoTotal; });
    if (d->rows.size() == before)
        return;
    d->normalizeCurrent();
    // The collapsed marks went with the total rows, so this brings all folded rows back.
    d->refold();
    d->notifyModelReset();
}

bool Grid::isSubtotal(int row) const { return row >= 0 && row < rows() && d->rows[size_t(row)].totalOf != kNoTotal; }

// ---- export -----------------------------------------------------------------

QString Grid::toTabText(bool displayed, bool includeHidden) const
{
    emit const_cast<Grid*>(this)->rowsWanted();
    QString out;
    // Title rows are written too, as are hidden and folded rows; includeHidden concerns columns
    // alone. Each row ends with a line feed, the last one included.
    for (int r = 0; r < rows(); ++r) {
        bool first = true;
        for (int c = 0; c < cols(); ++c) {
            if (!includeHidden && d->cols[size_t(c)].hidden)
                continue;
            if (!first)
                out += u'\t';
            first = false;
            QString t = displayed ? d->displayText(r, c) : d->rows[size_t(r)].text(c).toString();
            // A tab or line break inside a cell would shift the file's cells.
            t.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
            out += t;
        }
        out += u'\n';
    }
    return out;
}

bool Grid::saveTabText(const QString& path, QString* error, bool displayed, bool includeHidden) const
{
    // QSaveFile writes to a temporary file that replaces the target in commit(), so a failed save
    // leaves an existing file as it was. Errors while writing are also reported by commit().
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(toTabText(displayed, includeHidden).toUtf8());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void Grid::followColumns(Grid* master)
{
    if (master == this)
        return;
    // A grid follows one master at a time, so it leaves the old one first. Null just ends the
    // following and gives the grid its own scroll bar back.
    if (d->master)
        std::erase_if(d->master->d->followers, [this](const QPointer<Grid>& f) { return f == this || !f; });
    d->master = master;
    if (!master) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return;
    }
    master->d->followers.push_back(this);
    // The master sets the horizontal offset, so a bar of its own is not wanted.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->syncColumns();
}

QAbstractItemModel* Grid::model() const
{
    // Made at the first request, so grids that nobody reads as a model skip all its notifications.
    // The grid is its parent and deletes it.
    if (!d->model)
        d->model = new GridModel(const_cast<Grid*>(this));
    return d->model;
}

// ---- events -----------------------------------------------------------------

void Grid::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends the painter before anything else happens. The dropped rows are
        // freed through the event queue, after this paint event has returned, so freeing them does
        // not hold up the screen.
        QPainter p(viewport());
        d->paint(p, event->rect());
    }
    if (!d->dropped.empty())
        QMetaObject::invokeMethod(
            this, [this] { d->freeDropped(); }, Qt::QueuedConnection);
}

void Grid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    d->updateScrollBars();
    d->placeEditor();
}

void Grid::scrollContentsBy(int dx, int dy)
{
    // The base class would shift the existing picture, but title rows and fixed columns have to
    // stand still, so the whole view is painted again.
    viewport()->update();
    d->placeEditor();
    if (dx != 0)
        d->followScroll();
    // dx and dy are the old offsets minus the new ones.
    const int oldTop = d->topRowAt(d->vOffset() + dy);
    const int oldLeft = d->leftColAt(d->hOffset() + dx);
    const int top = d->topRowAt(d->vOffset());
    const int left = d->leftColAt(d->hOffset());
    // Told when another row or column comes first, not for each pixel scrolled.
    if (top != oldTop || left != oldLeft)
        emit afterScroll(oldTop, oldLeft, top, left);
}

bool Grid::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint pos = me->position().toPoint();
        d->ensureLayout();
        const int r = d->rowAtY(pos.y());
        const int c = d->colAtX(pos.x());
        // Kept at every mouse event, also outside the cells, where the value is -1.
        d->mouseRow = r;
        d->mouseCol = c;
        const bool resizeCols = d->allowUserResizing & ResizeColumns;
        const bool resizeRows = d->allowUserResizing & ResizeRows;
        // A column border in the title rows, a row border in the fixed columns.
        auto colBorder = [&]() -> int {
            if (!resizeCols || r < 0 || r >= d->fixedRows)
                return -1;
            // Looks at the column under the mouse and the one before it, because a border can be
            // grabbed from either side. Outside all columns c is -1 and the loop does not run.
            for (int k = std::max(0, c - 1); k <= c && k >= 0; ++k) {
                if (d->cols[size_t(k)].hidden)
                    continue;
                const int edge = d->colX(k) + d->colPx(k);
                if (std::abs(pos.x() - edge) <= kResizeMargin)
                    return k;
            }
            return -1;
        };
        auto rowBorder = [&]() -> int {
            if (!resizeRows || c < 0 || c >= d->fixedCols)
                return -1;
            for (int k = std::max(0, r - 1); k <= r && k >= 0; ++k) {
                if (!d->rows[size_t(k)].shown())
                    continue;
                const int edge = d->rowY(k) + d->rowPx(k);
                if (std::abs(pos.y() - edge) <= kResizeMargin)
                    return k;
            }
            return -1;
        };

        if (event->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
            setFocus(Qt::MouseFocusReason);
            d->pressPos = pos;
            d->releaseEndsDoubleClick = false;
            // A refused text keeps the editor open, and the press is used up without moving
            // anywhere.
            if (d->editor && !finishEditing(false))
                return true;
            // Borders are tested before the title itself, so grabbing one neither sorts nor moves
            // the column.
            if (const int k = colBorder(); k >= 0) {
                d->drag = Drag::ResizeColumn;
                d->resizeIndex = k;
                d->resizeStart = pos.x();
                d->resizeSize = d->colPx(k);
                return true;
            }
            if (const int k = rowBorder(); k >= 0) {
                d->drag = Drag::ResizeRow;
                d->resizeIndex = k;
                d->resizeStart = pos.y();
                d->resizeSize = d->rowPx(k);
                return true;
            }
            // Whether this is a sort or a move shows at the release or once the mouse has been
            // dragged far enough.
            if (r >= 0 && r < d->fixedRows && c >= d->fixedCols) {
                d->drag = Drag::Pending;
                d->dragCol = c;
                return true;
            }
            // The area that reacts is 2 pixels larger on each side than the box drawn. The click
            // folds or opens the group and leaves the current cell alone.
            if (r >= 0 && c >= 0 && d->hasOutlineButton(r, c)
                && d->outlineButton(d->cellViewRect(r, c), r).adjusted(-2, -2, 2, 2).contains(pos)) {
                setCollapsed(r, !d->rows[size_t(r)].collapsed);
                return true;
            }
            if (r >= d->fixedRows && c >= d->fixedCols) {
                const Qt::KeyboardModifiers mods = me->modifiers();
                if (d->selectionMode == SelectionListBox) {
                    // Ctrl flips one row, Shift selects the stretch from the anchor in place of
                    // the old selection, and a plain click selects just this row.
                    if (mods & Qt::ControlModifier) {
                        d->rows[size_t(r)].selected = !d->rows[size_t(r)].selected;
                        d->anchorRow = r;
                    } else if ((mods & Qt::ShiftModifier) && d->anchorRow >= 0) {
                        for (GridRow& gr : d->rows)
                            gr.selected = false;
                        for (int k = std::min(r, d->anchorRow); k <= std::max(r, d->anchorRow); ++k)
                            d->rows[size_t(k)].selected = true;
                    } else {
                        for (GridRow& gr : d->rows)
                            gr.selected = false;
                        d->rows[size_t(r)].selected = true;
                        d->anchorRow = r;
                    }
                }
                if ((mods & Qt::ShiftModifier) && d->row >= 0 && d->selectionMode != SelectionListBox) {
                    d->extendSelection(r, c);
                } else {
                    select(r, c);
                    d->repaint();
                    // select() can be refused, so the check box is flipped only if the pressed
                    // cell really became the current one.
                    if (d->row == r && d->col == c && d->isCheckCell(r, c) && d->editable != EditNone) {
                        const QRect cell = d->cellViewRect(r, c);
                        if (cell.contains(pos))
                            d->openEditor(0);
                    }
                }
                d->drag = Drag::Select;
            }
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            switch (d->drag) {
            case Drag::ResizeColumn: {
                // Worked out from the size and the mouse position at the press, not from the last
                // move, so rounding between pixels and twips does not add up. A column 64 wide
                // pressed at x = 100 and dragged to 130 becomes 94.
                const int px = std::max(0, d->resizeSize + pos.x() - d->resizeStart);
                d->cols[size_t(d->resizeIndex)].width = int(pixelsToTwips(px));
                d->colsChanged();
                d->updateScrollBars();
                break;
            }
            case Drag::ResizeRow: {
                const int px = std::max(0, d->resizeSize + pos.y() - d->resizeStart);
                d->rows[size_t(d->resizeIndex)].height = int(pixelsToTwips(px));
                d->rowsChangedFrom(d->resizeIndex);
                d->updateScrollBars();
                break;
            }
            case Drag::Pending:
                if ((d->explorerBar & ExplorerMove)
                    && (pos - d->pressPos).manhattanLength() >= QApplication::startDragDistance())
                    d->drag = Drag::MoveColumn;
                else
                    break;
                [[fallthrough]];
            case Drag::MoveColumn: {
                // Over the fixed columns the target is the first movable one, and to the right of
                // all columns it is the last.
                int target = c;
                if (pos.x() < d->fixedWidth())
                    target = d->fixedCols;
                if (target < 0)
                    target = cols() - 1;
                d->dropCol = std::max(target, d->fixedCols);
                viewport()->update();
                break;
            }
            case Drag::Select:
                // Compared with the far corner first, so moving about within one cell raises no
                // selChange.
                if ((me->buttons() & Qt::LeftButton) && r >= d->fixedRows && c >= d->fixedCols
                    && d->selectionMode != SelectionListBox && (r != d->rowSel || c != d->colSel))
                    d->extendSelection(r, c);
                break;
            case Drag::None:
                if (colBorder() >= 0)
                    viewport()->setCursor(Qt::SplitHCursor);
                else if (rowBorder() >= 0)
                    viewport()->setCursor(Qt::SplitVCursor);
                else
                    viewport()->unsetCursor();
                break;
            }
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
            // Cleared before any signal goes out: a handler that shows a message box lets further
            // mouse events in, which must not carry on this drag.
            const Drag drag = d->drag;
            d->drag = Drag::None;
            if (drag == Drag::ResizeColumn) {
                emit afterUserResize(-1, d->resizeIndex);
            } else if (drag == Drag::ResizeRow) {
                emit afterUserResize(d->resizeIndex, -1);
            } else if (drag == Drag::MoveColumn) {
                const int from = d->dragCol;
                int position = d->dropCol;
                d->dropCol = -1;
                viewport()->update();
                if (position >= 0 && position != from) {
                    emit beforeMoveColumn(from, position);
                    // Checked again because the handler of beforeMoveColumn can change the target,
                    // or set it to -1 to prevent the move.
                    if (position >= 0 && position < cols() && position != from) {
                        moveColumn(from, position);
                        emit afterMoveColumn(from, position);
                    }
                }
            } else if (drag == Drag::Pending && (d->explorerBar & ExplorerSort) && d->dragCol >= 0) {
                const int sc = d->dragCol;
                int order = d->cols[size_t(sc)].sort;
                // An order set for the column always wins. Without one, clicks alternate:
                // ascending first, descending after an ascending sort of the same column, then
                // ascending again.
                if (order == SortNone)
                    order = (d->sortCol == sc && d->sortOrder == SortGenericAscending) ? SortGenericDescending
                                                                                       : SortGenericAscending;
                emit beforeSort(sc, order);
                // The handler of beforeSort can choose another order or prevent the sort with
                // SortNone.
                if (order != SortNone) {
                    sort(sc, order);
                    emit afterSort(sc, order);
                }
            }
            d->dragCol = -1;
            // A double click tells one click (with its first release) and then the double click,
            // so a click that toggles a mark is not undone by the second release.
            if (d->releaseEndsDoubleClick)
                d->releaseEndsDoubleClick = false;
            else
                emit click();
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick && me->button() == Qt::LeftButton) {
            // Qt sends press, release, double click, release; this marks that second release.
            d->releaseEndsDoubleClick = true;
            emit dblClick();
            // The first click of the pair has already moved the current cell here, unless the move
            // was refused, which is why the position is compared. Check cells were already flipped
            // by the press.
            if (d->editable == EditByKeyboardMouse && r == d->row && c == d->col && r >= d->fixedRows
                && !d->isCheckCell(r, c))
                d->openEditor(0);
            return true;
        }
        break;
    }
    default: break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void Grid::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    emit keyDown(key, event->modifiers());
    // A handler of keyDown can replace the key or swallow it by setting 0.
    if (key == 0) {
        event->accept();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (d->row >= 0) {
        // With Shift the far corner moves and the current cell stays, so the step starts from that
        // corner.
        int r = shift ? d->rowSel : d->row;
        int c = shift ? d->colSel : d->col;
        bool nav = true;
        // One row less than is visible, so that a row stays in view as a guide; always at least 1.
        // Going row by row passes over hidden and folded rows.
        const int page = std::max(1, bottomRow() - topRow());
        switch (key) {
        case Qt::Key_Up: r = d->nextVisibleRow(r, -1); break;
        case Qt::Key_Down: r = d->nextVisibleRow(r, 1); break;
        case Qt::Key_Left: c = d->nextVisibleCol(c, -1); break;
        case Qt::Key_Right: c = d->nextVisibleCol(c, 1); break;
        case Qt::Key_PageUp:
            for (int i = 0; i < page; ++i)
                r = d->nextVisibleRow(r, -1);
            break;
        case Qt::Key_PageDown:
            for (int i = 0; i < page; ++i)
                r = d->nextVisibleRow(r, 1);
            break;
        case Qt::Key_Home:
            // Starts one place before the first data column, so that column itself is found if it
            // is visible. End starts one past the last in the same way.
            c = d->nextVisibleCol(d->fixedCols - 1, 1);
            if (ctrl)
                r = d->nextVisibleRow(d->fixedRows - 1, 1);
            break;
        case Qt::Key_End:
            c = d->nextVisibleCol(cols(), -1);
            if (ctrl)
                r = d->nextVisibleRow(rows(), -1);
            break;
        default: nav = false; break;
        }
        if (nav) {
            if (shift && d->selectionMode != SelectionListBox)
                d->extendSelection(r, c);
            else
                select(r, c);
            // Brings the end that moved into view, which with Shift is the far corner and not the
            // current cell.
            showCell(shift ? d->rowSel : d->row, shift ? d->colSel : d->col);
            event->accept();
            return;
        }
    }
    if (key == Qt::Key_F2 && d->editable != EditNone) {
        editCell();
        event->accept();
        return;
    }
    // Turns the key into a character code for keyPress. Ctrl combinations yield none and go to the
    // base class, as do keys without a text.
    int ascii = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ascii = 13;
    else if (key == Qt::Key_Escape)
        ascii = 27;
    else if (key == Qt::Key_Backspace)
        ascii = 8;
    else if (!event->text().isEmpty() && !ctrl)
        ascii = int(event->text().toUcs4().value(0));   // a whole character, never half of one
    if (ascii == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    emit keyPress(ascii);
    event->accept();
    // A handler of keyPress can swallow the character with 0. It still counts as handled.
    if (ascii == 0 || d->editable == EditNone || d->row < 0)
        return;
    if (d->isCheckCell(d->row, d->col)) {
        // Of the typed characters, only the space bar acts on a check cell.
        if (ascii == ' ')
            d->openEditor(0);
        return;
    }
    if (ascii >= 32 || ascii == 8) {
        showCell(d->row, d->col);
        // A character opens the editor and replaces the old text; Backspace opens it and empties
        // it.
        d->openEditor(ascii == 8 ? -1 : ascii);
        if (ascii == 8 && d->editLine)
            d->editLine->clear();
    }
}

void Grid::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Rows without a height of their own follow the font.
        d->defaultRowPx = std::max(17, fontMetrics().height() + 4);
        d->rowsChangedFrom(0);
        d->placeEditor();
    }
}

void Grid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The selection is painted in another shade without the focus, so both focus changes need a
    // repaint.
    d->repaint();
    emit gotFocus();
}

void Grid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    d->repaint();
    emit lostFocus();
}

bool Grid::eventFilter(QObject* watched, QEvent* event)
{
    // Events of objects that do not belong to the open editor pass through untouched, for instance
    // those of an editor already closed but not yet deleted.
    if (!d->editor || !(watched == d->editor || d->editor->isAncestorOf(qobject_cast<QWidget*>(watched))))
        return QAbstractScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        auto* fe = static_cast<QFocusEvent*>(event);
        QWidget* now = QApplication::focusWidget();
        const bool inside = now && (now == d->editor || d->editor->isAncestorOf(now));
        // Another window taking the focus (a lookup or message box opened from the cell, another
        // program) leaves the editor open with its text, as a popup does: the cell is still being
        // edited when the window comes back, and a lookup can hand its choice to it.
        const bool otherWindow = fe->reason() == Qt::ActiveWindowFocusReason;
        if (fe->reason() != Qt::PopupFocusReason && !otherWindow && !inside && !d->closingEditor && !d->inButtonClick)
            QTimer::singleShot(0, this, [this] {
                // Looked at again once the events at hand are done, when the focus has settled: it
                // may have come back to the editor by then. Waiting also avoids taking the editor
                // down in the middle of its own event.
                QWidget* focus = QApplication::focusWidget();
                if (d->editor && !d->inButtonClick
                    && !(focus && (focus == d->editor || d->editor->isAncestorOf(focus))))
                    finishEditing(false);
            });
        return false;
    }
    if (event->type() == QEvent::InputMethod) {
        // Committed characters are typed through the filter; the composition goes on as it is.
        auto* im = static_cast<QInputMethodEvent*>(event);
        if (im->commitString().isEmpty() || !d->editField())
            return false;
        // The composition goes to the field without the finished characters. This event passes the
        // filter again, but its commit string is empty, so it is let through.
        QInputMethodEvent rest(im->preeditString(), im->attributes());
        QApplication::sendEvent(watched, &rest);
        d->typeIntoEditor(im->commitString());
        return true;
    }
    if (event->type() == QEvent::ContextMenu && d->editField() && watched == d->editField()) {
        QLineEdit* line = d->editField();
        QMenu* menu = line->createStandardContextMenu();
        if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
            // The menu's own paste would put the text in unfiltered, so the entry is disconnected
            // and led through the filter. The menu can outlast the editor, hence the check when it
            // is chosen.
            disconnect(paste, &QAction::triggered, nullptr, nullptr);
            connect(paste, &QAction::triggered, this, [this] {
                if (d->editor)
                    d->pasteIntoEditor();
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    const int key = ke->key();
    if (ke->matches(QKeySequence::Paste) && d->editField()) {
        d->pasteIntoEditor();
        return true;
    }
    // Copied now, as finishing the edit sets the members to -1 and the move below starts from this
    // cell.
    const int r = d->editRow;
    const int c = d->editCol;
    auto commitAndMove = [&](int dr, int dc) {
        // Committed first: a refused text keeps both the editor and the current cell where they
        // are.
        if (!finishEditing(false))
            return;
        int nr = r;
        int nc = c;
        if (dr)
            nr = d->nextVisibleRow(r, dr);
        if (dc)
            nc = d->nextVisibleCol(c, dc);
        if (nr != r || nc != c) {
            select(nr, nc);
            showCell(nr, nc);
        }
    };
    switch (key) {
    case Qt::Key_Escape: {
        int k = 27;
        // keyPressEdit is asked about Escape and Return as well; setting 0 keeps the editor open.
        // The key is used up in either case.
        emit keyPressEdit(r, c, k);
        if (k != 0)
            finishEditing(true);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        int k = 13;
        emit keyPressEdit(r, c, k);
        if (k != 0)
            finishEditing(false);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        // In a pure list these keys choose the entry. In a text field they store the text and go
        // to the next shown row.
        if (d->editCombo && !d->editCombo->isEditable())
            return false;
        commitAndMove(key == Qt::Key_Up ? -1 : 1, 0);
        return true;
    case Qt::Key_Left:
        // Leaves the cell only from the very start of the text and without a selection. As the
        // editor opens with its text selected, the first press of the arrow key just removes the
        // selection.
        if (d->editLine && d->editLine->cursorPosition() == 0 && !d->editLine->hasSelectedText()) {
            commitAndMove(0, -1);
            return true;
        }
        return false;
    case Qt::Key_Right:
        if (d->editLine && d->editLine->cursorPosition() == d->editLine->text().size()
            && !d->editLine->hasSelectedText()) {
            commitAndMove(0, 1);
            return true;
        }
        return false;
    default: break;
    }
    const QString text = ke->text();
    int ascii = 0;
    if (key == Qt::Key_Backspace) {
        ascii = 8;
    } else if (!text.isEmpty() && !(ke->modifiers() & Qt::ControlModifier)
               && (text.at(0).isPrint() || text.at(0).isHighSurrogate())) {
        if (text.size() > 1) {
            // Several characters in one key, or one of two halves (𝟏): each through the filter.
            d->typeIntoEditor(text);
            return true;
        }
        ascii = text.at(0).unicode();
    }
    // Delete, Home, End and other keys without a character are left to the editor widget.
    if (ascii == 0)
        return false;
    const int k = d->filterEditKey(ascii);
    if (k == 0)
        return true;
    // A replaced character is typed here. An unchanged one goes on to the widget, which inserts it
    // by itself; typing it here as well would double it.
    if (k != ascii) {
        d->typeCode(k);
        return true;
    }
    return false;
}

}   // namespace qorv
