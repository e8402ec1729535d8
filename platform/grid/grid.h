#pragma once

// qorv::Grid: the suite's one grid widget.
//
// Naming: Qt style camelCase after the properties the forms know from the
// layout tables and the old control: rows()/setRows(), cols()/setCols(),
// fixedRows(), textMatrix()/setTextMatrix(), colWidth()/setColWidth(),
// rowHeight(), colHidden(), colAlignment(), colFormat(), colDataType(),
// mergeCells(), getMergedRange(), explorerBar(), redraw() ... Events are Qt
// signals named after the old events (beforeEdit, validateEdit, afterEdit,
// cellChanged, enterCell, leaveCell, rowColChange, keyPress,
// beforeMoveColumn ...). Arguments a handler may change are passed by
// reference; connect such signals directly (the default for widgets living
// in the GUI thread), never queued.
//
// Indexes: rows and columns count from 0 and include the fixed (title) rows
// and columns, exactly as textMatrix addresses them: row 0 is the first
// title row, the first data row is fixedRows().
//
// A new grid has 1 row and 1 column, 1 fixed row and no fixed column, no
// merging, no explorer bar and is not editable (editable() EditNone).
//
// Units: colWidth, rowHeight and the cell geometry in twips are twips at
// 96 dpi (15 twips a pixel); cellRect() is in pixels of the widget.
//
// Texts: textMatrix holds the cell's text as stored (for example "1234.5");
// the column's display format only changes what is painted and what
// textDisplay() answers ("1,234.50" with "#,##0.00").
//
// Storage: one small record per row with its cell texts packed into one
// string; colours, fonts and alignment of single cells live in a sparse list
// on the row, so 100,000 rows of a dozen columns cost little more than their
// texts. Painting and hit tests only look at the visible rows (row offsets
// are kept as running sums). Turn redraw off around bulk loads, or append
// whole rows with appendRows (common/forms/list/list_loader.h fills a grid from a
// query that way while the window stays responsive).
//
// Editing (when editable() is not EditNone): a typed character opens the
// text editor over the current cell and is typed into it through
// keyPressEdit; F2 opens it with the cell's text, a double click too with
// EditByKeyboardMouse. Enter commits and stays, Esc drops the edit, Up/Down
// commit and move, Left/Right commit and move at the ends of the text, and
// leaving the editor commits. Committing runs validateEdit (which may change
// the text or keep the editor open), writes the cell (cellChanged when the
// text differs) and raises afterEdit. In a boolean column a click or Space
// toggles the check box (beforeEdit, cellChanged, afterEdit).
//
//   Grid grid;
//   grid.setCols(4);
//   grid.setFixedCols(1);
//   grid.setRows(2);
//   grid.setFixedRows(2);                       // two title rows
//   grid.setTextMatrix(0, 2, "数量");
//   grid.setTextMatrix(0, 3, "数量");
//   grid.setMergeCells(Grid::MergeFixedOnly);
//   grid.setMergeRow(0, true);                  // "数量" spans columns 2 and 3
//   grid.setColWidth(2, 1035);                  // twips
//   grid.setColFormat(3, "#,##0.00");
//   grid.setRedraw(false);
//   for (const Line& l : lines)
//       grid.addItem("\t" + l.code + "\t" + l.qty + "\t" + l.amount);
//   grid.setRedraw(true);
//   connect(&grid, &Grid::validateEdit, this, [](int r, int c, QString& text, bool& cancel) {
//       cancel = text.trimmed().isEmpty();
//   });
//
// Why own painting over QAbstractScrollArea rather than QTableView: the title
// rows are ordinary rows of the cell matrix (textMatrix(0, c) is a title, and
// they merge with each other and scroll sideways with the data), fixed
// columns scroll vertically with the data, merged ranges are computed from
// equal texts on the fly, and the editor floats over the cell with the old
// control's event sequence. model() offers the cells to other Qt views.

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class QAbstractItemModel;

namespace qorv {

// A merged area: first and last row and column (inclusive). A cell that is
// not merged is its own range.
struct MergedRange
{
    int row1 = -1;
    int col1 = -1;
    int row2 = -1;
    int col2 = -1;
    bool operator==(const MergedRange&) const = default;
};

// Sums of columns added as rows by Grid::subtotal.
struct SubtotalOptions
{
    // A group runs while the texts of columns 0 to groupOn stay the same (so
    // grouping on a deeper column nests inside the groups of the columns
    // before it); -1: one grand total over every data row.
    int groupOn = -1;
    QList<int> totalOn;    // columns summed
    QString caption;       // text in captionCol ("合计"); "%s" stands for the group's text; empty: the group's text
    int captionCol = -1;   // -1: groupOn, or the first visible data column for a grand total
    QString format;        // display format of the sums; empty: the column's format
    QColor backColor;      // row colours; invalid: the grid's
    QColor foreColor;
    bool fontBold = false;
    bool above = false;           // total row before its group instead of after it
    bool emptyWhenZero = false;   // a sum of 0 is written as an empty text
    bool copyKeys = false;        // the total row carries its group's texts of columns 0 to groupOn
};

class GridPrivate;

class Grid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // Alignment codes of columns, fixed cells and single cells.
    enum Alignment {
        AlignLeftTop = 0,
        AlignLeftCenter = 1,
        AlignLeftBottom = 2,
        AlignCenterTop = 3,
        AlignCenterCenter = 4,
        AlignCenterBottom = 5,
        AlignRightTop = 6,
        AlignRightCenter = 7,
        AlignRightBottom = 8,
        AlignGeneral = 9   // numbers right, other texts left, vertically centred
    };
    // Which cells merge when their neighbouring texts are equal (and the row
    // or column is marked with setMergeRow/setMergeCol).
    enum MergeMode {
        MergeNever = 0,
        MergeFree = 1,       // any cell of a marked row/column (2 to 4 behave the same)
        MergeFixedOnly = 5   // only fixed cells (title rows, fixed columns)
    };
    enum SelectionMode { SelectionFree = 0, SelectionByRow = 1, SelectionByColumn = 2, SelectionListBox = 3 };
    enum FocusRect { FocusNone = 0, FocusLight = 1, FocusHeavy = 2 };
    enum AllowUserResizing { ResizeNone = 0, ResizeColumns = 1, ResizeRows = 2, ResizeBoth = 3 };
    // ExplorerBar bits: sort by clicking a title, drag columns by their title,
    // show the sort arrow.
    enum ExplorerBarFlag { ExplorerSort = 1, ExplorerMove = 2, ExplorerSortShow = 4 };
    enum Editable { EditNone = 0, EditByKeyboard = 1, EditByKeyboardMouse = 2 };
    // Sort orders for sort() and setColSort().
    enum SortOrder {
        SortNone = 0,
        SortGenericAscending = 1,
        SortGenericDescending = 2,   // numbers as numbers, then texts
        SortNumericAscending = 3,
        SortNumericDescending = 4,
        SortStringNoCaseAscending = 5,
        SortStringNoCaseDescending = 6,
        SortStringAscending = 7,
        SortStringDescending = 8
    };
    // Column data types; only the boolean type changes the cell's look.
    static constexpr int DataTypeBoolean = 11;

    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // ---- shape -------------------------------------------------------------
    int rows() const;
    void setRows(int rows);   // new rows are empty; fewer rows drop the last ones
    int cols() const;
    void setCols(int cols);
    int fixedRows() const;
    void setFixedRows(int n);   // raises rows() when needed
    int fixedCols() const;
    void setFixedCols(int n);
    // Appends (row < 0) or inserts a row; the text fills its cells from column
    // 0, cells separated by tabs.
    void addItem(const QString& tabText = QString(), int row = -1);
    void removeItem(int row);
    // Appends whole rows at once, each packed once: texts[i] holds the cells of
    // one row from column 0 (missing cells stay empty, cells past the last
    // column are dropped); rowHeight in twips, -1 the default. The rows are
    // the ones addItem and setTextMatrix would make (same formats, alignments,
    // check boxes, totals, sorting and finding), but the model hears of one
    // insertion and the layout changes once, and rows that land below the
    // view cause no paint. Like addItem, no cellChanged. Returns the index of
    // the first new row.
    int appendRows(const QList<QStringList>& texts, int rowHeight = -1);
    // The same, one row at a time and without a copy of each text: nextRow
    // points the cells of the next row (cols() views, empty when it is
    // called) at their texts and returns true, or returns false when there is
    // none. Each row is packed as soon as nextRow returns, so the texts only
    // need to live until nextRow is called again. When nextRow throws, no row
    // of the call is added.
    int appendRows(const std::function<bool(std::span<QStringView> cells)>& nextRow, int rowHeight = -1);
    // Replaces every cell text of one row at once, packed once (cells past
    // `texts` become empty); cellChanged for each cell whose text changed, as
    // setTextMatrix raises it.
    void setRowTexts(int row, const QStringList& texts);

    // ---- cells -------------------------------------------------------------
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The text as painted: the column's format applied, "√" or "" for check boxes.
    QString textDisplay(int row, int col) const;
    // The cell's number (group separators allowed), 0 when it holds none.
    double valueMatrix(int row, int col) const;
    // Check boxes of boolean columns: a cell is checked when its text is
    // "True" (case ignored), "√" or a number other than 0; setting writes
    // "True"/"False".
    bool cellChecked(int row, int col) const;
    void setCellChecked(int row, int col, bool checked);
    QVariant rowData(int row) const;
    void setRowData(int row, const QVariant& data);
    // First row from startRow (default: the first data row) whose text in col
    // equals text; -1 when none.
    int findRow(const QString& text, int col, int startRow = -1, bool caseSensitive = true) const;

    // ---- current cell and selection ----------------------------------------
    // -1 when the grid has no data row or column.
    int row() const;
    int col() const;
    void setRow(int row);
    void setCol(int col);
    // Moves the current cell (raising leaveCell, enterCell, rowColChange) and
    // selects up to rowSel/colSel (-1: the cell alone).
    void select(int row, int col, int rowSel = -1, int colSel = -1);
    // Makes the fixed corner cell (0, 0) current through the same events as
    // select, so that no data cell stays marked; false when a handler refused.
    bool selectCorner();
    int rowSel() const;
    int colSel() const;
    QString text() const;   // text of the current cell
    void setText(const QString& text);
    // Rows picked in list-box selection mode (click, Ctrl-click, Shift-click).
    bool isSelected(int row) const;
    void setIsSelected(int row, bool selected);
    int selectedRows() const;
    int mouseRow() const;   // cell under the mouse at the last mouse event, -1 outside
    int mouseCol() const;

    // ---- geometry (twips unless said otherwise) ----------------------------
    int colWidth(int col) const;
    void setColWidth(int col, int twips);   // -1: the default width
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);   // -1: the default height
    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    // Cell rectangle in widget pixels (for an editor floating over it); an
    // empty rectangle when the cell is hidden or scrolled out of view.
    QRect cellRect(int row, int col) const;
    // The current cell's place in the widget, in twips.
    int cellLeft() const;
    int cellTop() const;
    int cellWidth() const;
    int cellHeight() const;
    int topRow() const;   // first data row in view
    void setTopRow(int row);
    int leftCol() const;   // first non-fixed column in view
    void setLeftCol(int col);
    int bottomRow() const;   // last data row (partly) in view
    int rightCol() const;
    void showCell(int row, int col);   // scrolls until the cell is in view
    // Row and column under a widget point; -1 outside the cells.
    int rowAt(const QPoint& pos) const;
    int colAt(const QPoint& pos) const;

    // ---- alignment, formats, data types ------------------------------------
    int colAlignment(int col) const;   // default AlignGeneral
    void setColAlignment(int col, int code);
    int fixedAlignment(int col) const;   // alignment of the column's fixed cells; -1: as colAlignment
    void setFixedAlignment(int col, int code);
    int cellAlignment(int row, int col) const;           // the effective code of one cell
    void setCellAlignment(int row, int col, int code);   // -1: back to the column's
    QString colFormat(int col) const;
    void setColFormat(int col, const QString& format);
    int colDataType(int col) const;
    void setColDataType(int col, int type);
    // A column whose cells hold codes shows each code's name (cells without a
    // name show their text); the cell text, read and saved, stays the code.
    QHash<QString, QString> colDisplayNames(int col) const;
    void setColDisplayNames(int col, const QHash<QString, QString>& names);
    // Editor of a column: empty = text editor; "a|b|c" = list of items;
    // "..." = text editor with a lookup button (cellButtonClick).
    QString colComboList(int col) const;
    void setColComboList(int col, const QString& list);
    void setColEditMaxLength(int col, int length);   // 0: no limit
    // The order a title click sorts by; SortNone: generic, toggling.
    void setColSort(int col, int order);

    // ---- merging -----------------------------------------------------------
    int mergeCells() const;
    void setMergeCells(int mode);
    bool mergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    bool mergeCol(int col) const;
    void setMergeCol(int col, bool merge);
    // The merged area holding the cell. Equal, non-empty texts of neighbours
    // merge across a row (where mergeRow) and then down a column (where
    // mergeCol) into a rectangle; merges never cross from fixed into data
    // cells.
    MergedRange getMergedRange(int row, int col) const;
    void getMergedRange(int row, int col, int& row1, int& col1, int& row2, int& col2) const;

    // ---- colours and fonts -------------------------------------------------
    QColor backColor() const;
    void setBackColor(const QColor& c);
    QColor foreColor() const;
    void setForeColor(const QColor& c);
    QColor backColorFixed() const;
    void setBackColorFixed(const QColor& c);
    QColor foreColorFixed() const;
    void setForeColorFixed(const QColor& c);
    QColor backColorSel() const;
    void setBackColorSel(const QColor& c);
    QColor foreColorSel() const;
    void setForeColorSel(const QColor& c);
    QColor gridColor() const;
    void setGridColor(const QColor& c);
    // Per cell; an invalid colour goes back to the grid's.
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& c);
    QColor cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor& c);
    // A whole range at once (rows and columns inclusive).
    void setRangeBackColor(int row1, int col1, int row2, int col2, const QColor& c);
    void setRangeForeColor(int row1, int col1, int row2, int col2, const QColor& c);
    // The grid's font.
    QString fontName() const;
    void setFontName(const QString& name);
    double fontSize() const;
    void setFontSize(double points);
    bool fontBold() const;
    void setFontBold(bool bold);
    // Per cell; empty name / size 0 / -1 bold keep the grid's.
    QFont cellFont(int row, int col) const;

    // ---- behaviour ---------------------------------------------------------
    // Off: no painting and no scroll bar work while rows are loaded; on again
    // lays out and paints once.
    bool redraw() const;
    void setRedraw(bool on);
    bool wordWrap() const;
    void setWordWrap(bool on);
    int selectionMode() const;
    void setSelectionMode(int mode);
    int focusRect() const;
    void setFocusRect(int mode);
    int allowUserResizing() const;
    void setAllowUserResizing(int mode);
    int explorerBar() const;
    void setExplorerBar(int flags);
    bool scrollTips() const;   // shows the top row's number while dragging the scroll bar
    void setScrollTips(bool on);
    int editable() const;
    void setEditable(int mode);

    // ---- sorting and moving ------------------------------------------------
    // Sorts the data rows (subtotal rows keep their places) by one column;
    // stable, so equal keys keep their order.
    void sort(int col, int order);
    // Sorts on several columns at once: each column from col1 to col2 whose
    // sort order (setColSort) is not SortNone is a key, the leftmost the first.
    void sortByColSort(int col1, int col2);
    // Moves a column with its texts, widths and settings; no events.
    void moveColumn(int from, int to);

    // ---- the cell editor ---------------------------------------------------
    // Opens the editor over the current cell (beforeEdit may refuse).
    void editCell();
    // Commits (cancel = false, through validateEdit) or drops the open edit.
    // Returns false when validateEdit kept the editor open.
    bool finishEditing(bool cancel = false);
    bool isEditing() const;
    QString editText() const;
    void setEditText(const QString& text);
    QWidget* editWindow() const;   // the open editor, nullptr when none

    // ---- totals ------------------------------------------------------------
    // Adds total rows; sums read each cell's number (group separators
    // allowed; texts that are no number count 0). A later call with the same
    // groupOn writes its sums into the total rows already there (one sum row
    // for several columns). Returns the rows added.
    int subtotal(const SubtotalOptions& options);
    void subtotalClear();   // removes every total row
    bool isSubtotal(int row) const;
    // The groupOn a total row was made with (-1 for a grand total); -2 for a
    // row that is no total row.
    int subtotalGroupOn(int row) const;
    // Makes a row that holds sums of its own (a report's statement brought
    // them) a total row as subtotal() would have made it: grouped on groupOn
    // (-1 a grand total; -2 a plain row again), placed above its group or
    // below it. Its texts stay; the outline folds its group like any other.
    void setSubtotalRow(int row, int groupOn, bool above);
    // Outline of the total rows: with outlineBar() not 0 each total row shows
    // a button in outlineCol() that folds its group away (rows of a total
    // placed above its group follow it, of one placed below precede it).
    // Folded rows are not hidden rows: rowHidden() keeps the form's own marks.
    int outlineBar() const;
    void setOutlineBar(int mode);
    int outlineCol() const;
    void setOutlineCol(int col);
    bool isCollapsed(int row) const;
    void setCollapsed(int row, bool collapsed);
    // -1 opens every group; n >= 0 folds the groups of total rows at depth n
    // and deeper (the grand total is depth 0, a total grouped on column g depth g + 1).
    void outline(int level);
    // A row inside a folded group (not painted, though rowHidden() is false).
    bool isFolded(int row) const;

    // ---- a grid under another -----------------------------------------------
    // Makes this grid follow another's columns: count, fixed columns,
    // widths, hidden marks and the sideways scroll, now and after every
    // change (the sum strip under a document's line grid). nullptr stops it.
    // This grid's own horizontal scroll bar is hidden meanwhile.
    void followColumns(Grid* master);

    // ---- export ------------------------------------------------------------
    // Every row (title rows included), cells separated by tabs, rows by line
    // feeds. Hidden columns are left out unless includeHidden; displayed =
    // true writes the formatted texts.
    QString toTabText(bool displayed = false, bool includeHidden = true) const;
    // Writes toTabText to a file (UTF-8); false with a reason on failure.
    bool saveTabText(const QString& path, QString* error = nullptr, bool displayed = false,
                     bool includeHidden = true) const;

    // The cells as a Qt table model (read-only; rows and columns as above).
    QAbstractItemModel* model() const;

signals:
    // Editing. keyPressEdit filters what is typed into the editor: key is the
    // character code (13 Enter, 27 Esc, 8 Backspace); set it to 0 to swallow
    // the key or to another code to type that character instead.
    void beforeEdit(int row, int col, bool& cancel);
    void keyPressEdit(int row, int col, int& key);
    void validateEdit(int row, int col, QString& text, bool& cancel);
    void afterEdit(int row, int col);
    // The editor was opened over (row, col); a form may watch its keys first.
    void editorOpened(int row, int col, QWidget* editor);
    void cellButtonClick(int row, int col);
    // A cell's text changed, by the user or by code.
    void cellChanged(int row, int col);

    // Current cell. Order of a move: beforeRowColChange (may refuse),
    // leaveCell, the move, enterCell, rowColChange, selChange.
    void beforeRowColChange(int oldRow, int oldCol, int newRow, int newCol, bool& cancel);
    void leaveCell();
    void enterCell();
    void rowColChange();
    void selChange();

    // Keys on the grid itself (not the editor). keyDown: a Qt::Key code, set to
    // 0 to swallow it. keyPress: the character code as for keyPressEdit.
    void keyDown(int& key, Qt::KeyboardModifiers modifiers);
    void keyPress(int& key);

    void click();
    void dblClick();
    void gotFocus();
    void lostFocus();

    // A title click sorts: order may be changed, SortNone refuses.
    void beforeSort(int col, int& order);
    void afterSort(int col, int order);
    // A title dragged to another place: position (the column's new index) may
    // be changed to redirect the move, or set to -1 to refuse it.
    void beforeMoveColumn(int col, int& position);
    void afterMoveColumn(int col, int position);
    // row -1 after a column was resized, col -1 after a row.
    void afterUserResize(int row, int col);
    void afterScroll(int oldTopRow, int oldLeftCol, int newTopRow, int newLeftCol);

    // Raised before every operation that needs all of the grid's rows: sort,
    // sortByColSort, subtotal, findRow and the tab-text export. A loader that
    // still brings rows in from the event loop answers (directly connected) by
    // bringing in the rest at once, so none of them works on half a list.
    void rowsWanted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class GridPrivate;
    friend class GridModel;
    std::unique_ptr<GridPrivate> d;
};

}   // namespace qorv
