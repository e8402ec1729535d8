#include "common/forms/linegrid/line_grid.h"
#include "platform/grid/grid_text.h"

#include "common/forms/frame/library_frame.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/dialogs/dialogs.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

namespace qorv {

namespace {

const QString kMarker = QStringLiteral("*");

// The modifiers that make a key another key (the keypad's flag does not).
constexpr Qt::KeyboardModifiers kShortcutModifiers {Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier
                                                    | Qt::MetaModifier};

// A sum as text: the shortest general form, up to 15 significant digits.
QString sumText(double v) { return QString::number(v, 'g', 15); }

// A scroll bar the grid shows: always, or when its range has room to move.
bool needsBar(const QScrollBar* bar, Qt::ScrollBarPolicy policy)
{
    return policy == Qt::ScrollBarAlwaysOn || (policy == Qt::ScrollBarAsNeeded && bar->maximum() > bar->minimum());
}

}   // namespace

LineGrid::LineGrid(LibraryFrame& frame, LineGridOptions options, LineGridHooks hooks, QWidget* parent)
    : CellEditorGrid(frame, parent), lineHooks(std::move(hooks)), lineOptions_(std::move(options))
{
    // Lines are checked as a whole when their row is left, not after each cell.
    CellEditorGrid::options.saveAfterCommit = false;
    CellEditorGrid::options.cleanEditorText = true;
    // The clerk leaving the grid (no editor open) for another control of the window: the cursor
    // goes to the fixed corner, and the move checks the line left, unless the form keeps it.
    // The clerk leaving the open editor for a header box or another control: the cell and its
    // line are checked then, not only when the cursor later leaves them or at the save.
    CellEditorGrid::options.saveWhenEditorLeft = true;
    CellEditorGrid::hooks.checkLeftCell = [this](int row, int col) {
        return !lineHooks.checkCell || lineHooks.checkCell(row, col);
    };
    CellEditorGrid::hooks.saveRow = [this](int row) { return !lineHooks.checkLine || lineHooks.checkLine(row); };
    connectLines();
}

LineGrid::~LineGrid() = default;

bool LineGrid::focusMayEnter() { return !lineHooks.entering || lineHooks.entering(); }

void LineGrid::load(const QString& gridCode)
{
    CellEditorGrid::load(gridCode);
    // Columns left of BeginCol (the line marker among them) are never shown.
    for (int c = 0; c < beginCol() && c < cols(); ++c)
        setColHidden(c, true);
    setupSumGrid();
}

// ---- lines ------------------------------------------------------------------

bool LineGrid::isLineUsed(int row) const
{
    if (row < fixedRows() || row >= rows())
        return false;
    return textMatrix(row, 0) == kMarker;
}

int LineGrid::appendEmptyRow()
{
    setRows(rows() + 1);
    const double h = layout().settings.DataRowHeight;
    if (h > 0)
        setRowHeight(rows() - 1, int(std::lround(h)));
    return rows() - 1;
}

void LineGrid::markLineUsed(int row)
{
    if (row < fixedRows() || row >= rows() || isLineUsed(row))
        return;
    setTextMatrix(row, 0, kMarker);
    const int assistant = layout().settings.AssistantRows.toInt();
    if (lineOptions_.spareRows && row >= rows() - assistant - 1)
        appendEmptyRow();
}

bool LineGrid::isLineEmpty(int row) const
{
    for (int c = beginCol(); c < cols(); ++c)
        if (layout().column(c).Edit && !textMatrix(row, c).trimmed().isEmpty())
            return false;
    return true;
}

int LineGrid::firstFreeRow() const
{
    for (int r = fixedRows(); r < rows(); ++r)
        if (!isLineUsed(r))
            return r;
    return rows();
}

int LineGrid::usedLines() const
{
    int n = 0;
    for (int r = fixedRows(); r < rows(); ++r)
        n += isLineUsed(r) ? 1 : 0;
    return n;
}

int LineGrid::visibleDataRows() const
{
    const double rowTwips =
        layout().settings.DataRowHeight > 0 ? layout().settings.DataRowHeight : rowHeight(fixedRows() > 0 ? 0 : -1);
    if (rowTwips <= 0)
        return 1;
    const double heightTwips = double(viewport()->height()) * kTwipsPerPixel96;
    const double headTwips = fixedRows() > 0 ? double(rowHeight(0)) * fixedRows() : 0.0;
    const int assistant = layout().settings.AssistantRows.toInt();
    return std::max(1, int((heightTwips - headTwips) / rowTwips) - assistant - 1);
}

void LineGrid::ensureRows()
{
    if (!lineOptions_.spareRows)
        return;
    const int assistant = layout().settings.AssistantRows.toInt();
    const int needed = fixedRows() + visibleDataRows() + assistant + 1;
    const double h = layout().settings.DataRowHeight;
    if (rows() < needed) {
        const int from = rows();
        setRows(needed);
        for (int r = std::max(from, fixedRows()); h > 0 && r < rows(); ++r)
            setRowHeight(r, int(std::lround(h)));
        return;
    }
    while (rows() - assistant - 1 >= fixedRows() && isLineUsed(rows() - assistant - 1))
        appendEmptyRow();
}

void LineGrid::clearLines()
{
    hideEditor();
    setRows(fixedRows());
    ensureRows();
    updateSums();
    setCellChecked(true);
    setRowSaved(true);
}

// ---- sums -------------------------------------------------------------------

void LineGrid::setupSumGrid()
{
    Grid* sum = lineOptions_.sumGrid;
    if (!sum)
        return;
    if (!layout().settings.ShowSumGrid) {
        sum->hide();
        return;
    }
    // Flat, without border and scroll bars: its one row is as high as the strip.
    sum->setEnabled(false);
    sum->setFrameShape(QFrame::NoFrame);
    sum->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sum->setFixedRows(0);
    sum->setRows(1);
    sum->followColumns(this);
    const int begin = beginCol();
    if (begin < sum->cols()) {
        sum->setTextMatrix(0, begin, QStringLiteral("合  计"));
        sum->setColAlignment(begin, 3);
    }
    for (int c = 0; c < cols(); ++c) {
        sum->setColAlignment(c, c == begin ? 3 : colAlignment(c));
        sum->setColFormat(c, colFormat(c));
    }
    sum->show();
    placeSumGrid();
    updateSums();
}

// The strip lies over the bottom of the line grid: AssistantRows data rows
// high plus the partial row below them, as wide as the grid. A scroll bar the
// grid shows stays free: the strip ends above the horizontal bar and left of
// the vertical one, so the columns and rows beyond the view stay in reach.
void LineGrid::placeSumGrid()
{
    Grid* sum = lineOptions_.sumGrid;
    if (!sum || sum->isHidden() || sum->parentWidget() != parentWidget())
        return;
    const int rowTwips = int(std::lround(layout().settings.DataRowHeight));
    if (rowTwips <= 0)
        return;
    // The strip's bottom and right edges: the grid's, or the top and left of a
    // bar the grid shows. Whether a bar shows follows from its range at once;
    // the scroll area shows or hides the bar itself only later.
    const int bottom = needsBar(horizontalScrollBar(), horizontalScrollBarPolicy())
        ? height() - frameWidth() - horizontalScrollBar()->sizeHint().height()
        : height();
    const int right = needsBar(verticalScrollBar(), verticalScrollBarPolicy())
        ? width() - frameWidth() - verticalScrollBar()->sizeHint().width()
        : width();
    const int heightTwips = int(std::lround(double(bottom) * kTwipsPerPixel96 - double(rowHeight(0)) * fixedRows()));
    const int assistant = layout().settings.AssistantRows.toInt();
    const int stripTwips = assistant * rowTwips + std::max(heightTwips, 0) % rowTwips;
    const int strip = std::max(1, int(std::lround(stripTwips / kTwipsPerPixel96)));
    sum->setGeometry(x(), y() + bottom - strip, right, strip);
    sum->setRowHeight(0, stripTwips);
    sum->raise();
}

void LineGrid::resizeEvent(QResizeEvent* event)
{
    CellEditorGrid::resizeEvent(event);
    placeSumGrid();
}

// The cells shrink or grow when a scroll bar comes or goes: the strip follows.
bool LineGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && !warehouseNamedFor(false))
        return true;
    const bool handled = CellEditorGrid::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        placeSumGrid();
    return handled;
}

void LineGrid::updateColumnSum(int col)
{
    Grid* sum = lineOptions_.sumGrid;
    const LayoutColumn& lc = layout().column(col);
    if (!sum || !lc.Sum || col >= sum->cols())
        return;
    double total = 0;
    // A cell the form wrote with group separators ("1,200.0000") counts as the number shown.
    for (int r = fixedRows(); r < rows(); ++r)
        if (isLineUsed(r)) {
            const QString t = textMatrix(r, col);
            total += gridtext::cellNumber(t).value_or(Val(t));
        }
    sum->setTextMatrix(0, col, total == 0 && lc.ZeroEmpty ? QString() : sumText(total));
}

void LineGrid::updateSums()
{
    for (int c = beginCol(); c < cols(); ++c)
        updateColumnSum(c);
}

void LineGrid::changed() { updateSums(); }

// ---- editing ----------------------------------------------------------------

bool LineGrid::isEditMode() const { return !lineHooks.isEditMode || lineHooks.isEditMode(); }

bool LineGrid::rowAllowsEdit(int row) const { return isEditMode() && CellEditorGrid::rowAllowsEdit(row); }

bool LineGrid::rowNeedsSave(int row) const { return !rowSaved() || (lineOptions_.saveLineOnLeave && isLineUsed(row)); }

bool LineGrid::warehouseChosen()
{
    if (!lineOptions_.warehouseFirst || !lineHooks.warehouse
        || (lineHooks.warehouseNeeded && !lineHooks.warehouseNeeded()) || !lineHooks.warehouse().trimmed().isEmpty()) {
        warehouseMissing_ = false;
        return true;
    }
    warehouseMissing_ = true;
    if (!askingWarehouse_) {
        askingWarehouse_ = true;
        frame().ShowMsg(lineOptions_.warehouseMissing, kMsgOk, lineOptions_.warehouseMissingIcon, window());
        askingWarehouse_ = false;
        if (lineHooks.warehouseAsked)
            lineHooks.warehouseAsked();
    }
    return false;
}

bool LineGrid::warehouseNamedFor(bool typed)
{
    using Ask = LineGridOptions::WarehouseAsk;
    const Ask ask = lineOptions_.warehouseAsk;
    if (ask == Ask::Never || (typed && ask != Ask::TypingOrDoubleClick) || !lineHooks.warehouse || askingWarehouse_
        || (lineHooks.warehouseNeeded && !lineHooks.warehouseNeeded()) || !lineHooks.warehouse().trimmed().isEmpty())
        return true;
    askingWarehouse_ = true;
    frame().ShowMsg(lineOptions_.warehouseMissing, kMsgOk, lineOptions_.warehouseMissingIcon, window());
    askingWarehouse_ = false;
    if (lineHooks.warehouseAsked)
        lineHooks.warehouseAsked();
    return false;
}

// A character typed on the grid (not in its editor) waits for the warehouse when warehouseAsk
// says so; the keys without one (F2, the arrows, Insert, Delete) go on.
void LineGrid::keyPressEvent(QKeyEvent* event)
{
    const bool character = !event->text().isEmpty() && event->key() != Qt::Key_Delete
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (character && !warehouseNamedFor(true)) {
        event->accept();
        return;
    }
    CellEditorGrid::keyPressEvent(event);
}

void LineGrid::openEditor()
{
    if (!isEditMode() || isEditing())
        return;
    showCell(row(), col());
    editCell();
}

void LineGrid::hideEditor()
{
    if (isEditing())
        Grid::finishEditing(true);
}

void LineGrid::openLookup()
{
    if (!isEditMode() || row() < fixedRows() || !layout().column(col()).Help)
        return;
    if (!isEditing())
        openEditor();
    openCellLookup();
}

void LineGrid::jumpToFirstFreeLine()
{
    const int r = row();
    if (r < fixedRows() || isLineUsed(r))
        return;
    const int free = std::min(firstFreeRow(), rows() - 1);
    if (free != r)
        moveTo(free, col());
}

void LineGrid::connectLines()
{
    // The warehouse-first rule: no editor opens before the warehouse is named.
    connect(this, &Grid::beforeEdit, this, [this](int, int, bool& cancel) {
        if (!cancel && !warehouseChosen())
            cancel = true;
    });
    // A character the editor's filter lets through marks the line used.
    connect(this, &Grid::keyPressEdit, this, [this](int row, int, int& key) {
        if (key != 0 && key != 13 && key != 27)
            markLineUsed(row);
    });
    connect(this, &Grid::afterEdit, this, [this](int row, int col) {
        if (!textMatrix(row, col).trimmed().isEmpty())
            markLineUsed(row);
        changed();
    });
    connect(this, &Grid::rowColChange, this, [this] {
        if (!movingQuietly())
            jumpToFirstFreeLine();
    });
    connect(this, &Grid::keyDown, this, [this](int& key, Qt::KeyboardModifiers mods) {
        if (!lineOptions_.lineKeys)
            return;
        const bool edit = isEditMode();
        switch (key) {
        case Qt::Key_Delete:
            if (edit && (!lineHooks.lineKeyActs || lineHooks.lineKeyActs(false)))
                deleteLine();
            key = 0;
            break;
        case Qt::Key_Insert:
            if (edit && (!lineHooks.lineKeyActs || lineHooks.lineKeyActs(true)))
                insertLine();
            key = 0;
            break;
        case Qt::Key_C:
            // Alt alone copies; with Ctrl or Shift beside it the key copies nothing (and, as
            // any Alt key, types nothing).
            if (mods & Qt::AltModifier) {
                if (edit && (mods & kShortcutModifiers) == Qt::AltModifier)
                    copyLine();
                key = 0;
            }
            break;
        default: break;
        }
    });
}

// ---- line operations ------------------------------------------------------------

void LineGrid::insertLine()
{
    if ((lineHooks.linesFixed && lineHooks.linesFixed()) || isEditing() || !finishEditAndSave() || row() < fixedRows())
        return;
    const int at = row();
    const int c0 = col();
    setRows(rows() + 1);
    for (int r = rows() - 1; r > at; --r)
        for (int c = 0; c < cols(); ++c)
            setTextMatrix(r, c, textMatrix(r - 1, c));
    for (int c = 0; c < cols(); ++c)
        setTextMatrix(at, c, QString());
    const double h = layout().settings.DataRowHeight;
    if (h > 0)
        setRowHeight(at, int(std::lround(h)));
    if (!isLineUsed(at + 1))
        setRows(rows() - 1);   // in the free rows: the length stays
    else
        setTextMatrix(at, 0, kMarker);
    moveTo(at, c0);
    markRowUnsaved(at);
    changed();
}

bool LineGrid::deleteLine()
{
    const int at = row();
    const int c0 = col();
    if ((lineHooks.linesFixed && lineHooks.linesFixed()) || at < fixedRows() || !isLineUsed(at))
        return false;
    const bool wasEditing = isEditing();
    if (wasEditing)
        Grid::finishEditing(false);
    if (layout().settings.DeleteRowAsk) {
        const int last = cols() - 1;
        setRangeBackColor(at, beginCol(), at, last, QColor(255, 0, 0));
        const int answer = frame().ShowMsg(lineOptions_.deleteQuestion, kMsgOkCancel, kIconQuestion, window());
        setRangeBackColor(at, beginCol(), at, last, QColor());
        if (answer != kAnswerOk) {
            moveTo(at, c0);
            if (wasEditing)
                openEditor();
            return false;
        }
    }
    const bool spare = lineOptions_.spareRows;
    runQuietly([&] {
        for (int r = at; r < rows() - 1; ++r)
            for (int c = 0; c < cols(); ++c)
                setTextMatrix(r, c, textMatrix(r + 1, c));
        setRows(rows() - 1);
    });
    const int assistant = layout().settings.AssistantRows.toInt();
    if (rows() <= fixedRows() || (spare && rows() < fixedRows() + visibleDataRows() + assistant + 1))
        appendEmptyRow();
    moveTo(std::min(at, rows() - 1), c0);
    setCellChecked(true);
    setRowSaved(true);
    changed();
    return true;
}

bool LineGrid::copyLine()
{
    if (!isEditMode() || fixedRows() == rows())
        return false;
    const int source = row();
    if (!isLineUsed(source))
        return false;
    const int target = firstFreeRow();
    if (target >= rows()) {
        frame().ShowMsg(QStringLiteral("不能复制数据,请重新选择!"), kMsgOk, kIconError, window());
        return false;
    }
    for (int c = 0; c < cols(); ++c)
        setTextMatrix(target, c, textMatrix(source, c));
    ensureRows();
    changed();
    return true;
}

}   // namespace qorv
