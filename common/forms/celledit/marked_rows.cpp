/*
 * Keeps a grid's used rows in one unbroken block under the title rows, with free rows below it.
 * The state lives in the grid itself: the text of two columns gives a row's mark and key, so a
 * row's use is read back from its cells. Two grid signals drive the block: a finished edit marks
 * its row, and a cursor move onto a free row is redirected to the first free one. Code that moves
 * the cursor or changes rows itself sets moving_ to silence that redirect. A load runs startLoad,
 * appendMarked for each record, then endLoad, which releases the flag and the redraw.
 */
#include "common/forms/celledit/marked_rows.h"

#include "common/forms/celledit/cell_editor_grid.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace qorv {

namespace {

const QString kMark = QStringLiteral("*");

}   // namespace

MarkedRowBlock::MarkedRowBlock(CellEditorGrid& grid, Hooks hooks) : grid_(grid), hooks_(std::move(hooks))
{
    // A cell that receives text makes its row a used one.
    QObject::connect(&grid_, &Grid::afterEdit, &grid_, [this](int row, int col) {
        // Emptying a cell does not take the mark away; a used row stays used until it is removed.
        if (!grid_.textMatrix(row, col).trimmed().isEmpty())
            mark(row);
    });
    QObject::connect(&grid_, &Grid::rowColChange, &grid_, [this] {
        if (!moving_)
            goToFirstFreeRow();
    });
}

bool MarkedRowBlock::isUsed(int row) const
{
    // The range test lets callers pass a row outside the data rows, which counts as not used.
    return row >= grid_.fixedRows() && row < grid_.rows() && grid_.textMatrix(row, markCol) == kMark;
}

// An empty key cell reads as 0, the value that stands for a row not yet stored.
qint64 MarkedRowBlock::key(int row) const { return qint64(Val(grid_.textMatrix(row, keyCol).trimmed())); }

void MarkedRowBlock::setKey(int row, qint64 key)
{
    grid_.setTextMatrix(row, keyCol, key == 0 ? QString() : QString::number(key));
}

// With 1 title row, 10 kept rows and 2 assistant rows this gives 14.
int MarkedRowBlock::minimumRows() const { return grid_.fixedRows() + keepRows_ + assistantRows_ + 1; }

void MarkedRowBlock::appendFreeRow()
{
    grid_.addItem();
    if (rowHeight_ > 0)
        grid_.setRowHeight(grid_.rows() - 1, rowHeight_);
}

void MarkedRowBlock::mark(int row)
{
    if (row < grid_.fixedRows() || isUsed(row))
        return;
    grid_.setTextMatrix(row, markCol, kMark);
    // With 14 rows and 2 assistant rows, marking row 11 leaves only rows 12 and 13 free, so one
    // row is appended to get back to three.
    if (row >= grid_.rows() - assistantRows_ - 1)
        appendFreeRow();
}

void MarkedRowBlock::keepSpareRows()
{
    while (grid_.rows() < minimumRows())
        appendFreeRow();
    // Looks at the topmost row that must be free; each appended row moves that position down by
    // one, until it lies below the used block.
    while (isUsed(grid_.rows() - assistantRows_ - 1))
        appendFreeRow();
}

// A row can only be started right below the used ones.
void MarkedRowBlock::goToFirstFreeRow()
{
    const int row = grid_.row();
    if (row < grid_.fixedRows() || isUsed(row))
        return;
    int first = grid_.fixedRows();
    while (first < grid_.rows() && isUsed(first))
        ++first;
    // Without a free row the cursor goes to the last row.
    if (first >= grid_.rows())
        first = grid_.rows() - 1;
    if (first == row)
        return;
    // select changes the cell and would call this method again through rowColChange.
    moving_ = true;
    grid_.select(first, grid_.col());
    grid_.showCell(first, grid_.col());
    moving_ = false;
}

bool MarkedRowBlock::isBlank(int row) const
{
    for (int c = grid_.beginCol(); c <= grid_.layout().lastCol() && c < grid_.cols(); ++c)
        if (grid_.layout().column(c).Edit && !grid_.textMatrix(row, c).trimmed().isEmpty())
            return false;
    return true;
}

void MarkedRowBlock::dropRow(int row)
{
    const int col = grid_.col();
    grid_.setRowSaved(true);
    moving_ = true;
    // Removing the row shifts the cursor, which must not check or save the row it leaves.
    grid_.runQuietly([&] {
        grid_.removeItem(row);
        keepSpareRows();
        grid_.select(std::min(row, grid_.rows() - 1), col);
    });
    moving_ = false;
}

void MarkedRowBlock::startLoad()
{
    const GridSettings& s = grid_.layout().settings;
    keepRows_ = s.KeepDataRows.toInt();
    assistantRows_ = s.AssistantRows.toInt();
    rowHeight_ = int(std::lround(s.DataRowHeight));
    moving_ = true;
    grid_.setRedraw(false);
    grid_.setRows(grid_.fixedRows());
}

int MarkedRowBlock::appendMarked(qint64 key)
{
    appendFreeRow();
    const int row = grid_.rows() - 1;
    // Written directly, since mark() could append a free row between two loaded records.
    grid_.setTextMatrix(row, markCol, kMark);
    setKey(row, key);
    return row;
}

void MarkedRowBlock::endLoad()
{
    grid_.setRedraw(true);
    keepSpareRows();
    grid_.setRowSaved(true);
    if (grid_.rows() > grid_.fixedRows())
        grid_.select(grid_.fixedRows(), grid_.beginCol());
    moving_ = false;
}

void MarkedRowBlock::insertRow(const std::function<bool()>& finish)
{
    // finish may move the cursor, so the position is read only after it.
    if (grid_.isEditing() || !finish())
        return;
    const int row = grid_.row();
    const int col = grid_.col();
    if (row < grid_.fixedRows() || row >= grid_.rows() - 1)
        return;
    moving_ = true;
    grid_.addItem(QString(), row);
    if (rowHeight_ > 0)
        grid_.setRowHeight(row, rowHeight_);
    // The row that was current is now at row + 1, and its mark tells whether the new row lies
    // inside the block.
    if (!isUsed(row + 1))
        grid_.removeItem(grid_.rows() - 1);   // among the free rows: the count stays
    else
        grid_.setTextMatrix(row, markCol, kMark);   // the used block stays unbroken
    grid_.select(row, col);
    grid_.showCell(row, col);
    moving_ = false;
    grid_.markRowUnsaved(row);
}

void MarkedRowBlock::removeAsked()
{
    const int row = grid_.row();
    const int col = grid_.col();
    if (!isUsed(row))
        return;
    // An open editor is closed for the question and comes back on Cancel with what was typed.
    const bool wasEditing = grid_.isEditing();
    const QString typed = wasEditing ? grid_.editText() : QString();
    if (wasEditing)
        grid_.finishEditing(true);
    grid_.showCell(row, col);
    const int last = grid_.cols() - 1;
    auto restore = [&] {
        grid_.setRangeBackColor(row, grid_.beginCol(), row, last, QColor());
        if (wasEditing) {
            grid_.openCellAt(row, col);
            if (grid_.isEditing())
                grid_.setEditText(typed);
        }
    };
    if (grid_.layout().settings.DeleteRowAsk) {
        grid_.setRangeBackColor(row, grid_.beginCol(), row, last, QColor(255, 0, 0));
        if (hooks_.ask(QStringLiteral("请确认是否删除当前记录?"), kMsgOkCancel, kIconQuestion) != 1) {
            restore();
            return;
        }
    }
    // A stored row is deleted first, so a failure leaves it in the grid; a row with key 0 has
    // nothing to delete.
    if (const qint64 k = key(row); k != 0) {
        try {
            hooks_.remove(k);
        } catch (const DbError&) {
            hooks_.ask(hooks_.removeFailed, kMsgOk, kIconError);
            restore();
            return;
        }
    }
    // The row is gone: nothing of it waits to be saved.
    dropRow(row);
    // The redirect was silenced while the row was dropped, so it is made up for here.
    goToFirstFreeRow();
}

}   // namespace qorv
