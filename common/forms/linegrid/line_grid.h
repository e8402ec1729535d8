#pragma once

// LineGrid: the document line model on a CellEditorGrid.
//
// A document's line grid, and every grid whose lines are typed in place (the
// auxiliary units of a material, the lines of a customer's records, the steps
// and materials of a work order ...), is a CellEditorGrid with this model on
// top. The editing itself (editors from the layout, key filters and digit
// limits, the moves of Enter, the arrows and F2, lookups, the cell check when
// a cell is left and the line check when its row is left) is CellEditorGrid's;
// LineGrid adds, as options:
// - the line marker: column 0 holds "*" on a used line; the used lines are one
//   block from the first data row and the cursor never rests below the first
//   free row (the columns left of BeginCol are hidden);
// - spare rows: the grid keeps AssistantRows rows more than fit above the sum
//   strip and grows one row when the last of them is used;
// - the sum strip (a second Grid, shown with ShowSumGrid_Flag): it follows the
//   line grid's columns and shows "合  计" and the sums of the ColSum_Flag
//   columns over the used lines (empty for 0 with Zero_Empty_Flag);
// - insert (Insert), delete (Delete, asking first with DeleteRowAsk_Flag
//   while the row is painted red) and copy (Alt+C) of lines;
// - the edit-mode gate: while browsing no editor opens and Enter, F2, Delete,
//   Insert, Alt+C and typed characters do nothing;
// - focus on the grid puts the cursor on a data cell (first data row, BeginCol); the clerk
//   taking the focus from the grid (no editor open) to another control of the window puts it
//   on the fixed corner (0, 0), and that move checks the line left (CellEditorGrid);
// - the warehouse-first rule: no line is typed before the form names its
//   warehouse ("请先输入仓库!"), or only some gestures ask for it first.
//
//   LineGrid lines(frame, {.sumGrid = &sums},
//                  {.isEditMode = [this] { return state != Browse; },
//                   .checkCell = [this](int r, int c) { return checkCell(r, c); },
//                   .checkLine = [this](int r) { return checkLine(r); }}, this);
//   lines.load("KF_FrmPDD");
//   lines.ensureRows();                      // after the lines are shown
//   if (!lines.finishEditAndSave()) return;  // before save, print, insert: the cell and line checks
//
// A committed text is trimmed; a changed cell is checked (checkCell) when it
// is left, a changed line (checkLine) when its row is left, and both when the
// clerk takes the focus from the open editor to another control of the window
// (a header box, Tab); a refusal keeps the cursor where it was, or brings the
// clerk back to the cell (a lookup of the form's own goes into
// CellEditorGrid's hooks.lookup). With `saveLineOnLeave` the line hook is the line's
// save, run whenever a used row is left, changed or not.

#include "common/forms/celledit/cell_editor_grid.h"

#include <QString>

#include <functional>

namespace qorv {

struct LineGridHooks
{
    // False: browsing. Empty: always editing.
    std::function<bool()> isEditMode;
    // The check of a changed cell when it is left (it shows its own message
    // and may fill other cells of the line); empty: passes.
    std::function<bool(int row, int col)> checkCell;
    // The check (or the save) of a line when its row is left; empty: passes.
    std::function<bool(int row)> checkLine;
    // True while no line may be inserted or deleted (a document whose lines are fixed from
    // outside, such as weighed quantities); empty: never.
    std::function<bool()> linesFixed;
    // Whether the keyboard's Insert (`insert`) or Delete may add or remove a line now, beside the
    // edit mode: false while the window's key for it is hidden. Empty: always.
    std::function<bool(bool insert)> lineKeyActs;
    // The warehouse-first rule: the form's warehouse code (empty: none chosen yet).
    std::function<QString()> warehouse;
    // The warehouse rule (warehouseFirst or warehouseAsk) holds now (empty: always); after its
    // message, warehouseAsked (the focus to the form's warehouse box).
    std::function<bool()> warehouseNeeded;
    std::function<void()> warehouseAsked;
    // The grid receives the focus; false: the form sent the focus elsewhere
    // and the cursor stays where it was. Empty: always entered.
    std::function<bool()> entering;
};

struct LineGridOptions
{
    Grid* sumGrid = nullptr;        // the sum strip; shown when the layout asks for it
    bool saveLineOnLeave = false;   // the line hook runs whenever a used row is left
    bool spareRows = true;          // the grid is kept as high as it is shown, plus AssistantRows
    bool lineKeys = true;           // Insert, Delete and Alt+C work on the lines
    bool warehouseFirst = false;    // no line before the warehouse hook names one
    // Without warehouseFirst, the gestures that ask for the warehouse: a character typed on the
    // grid or a double click on a cell, or the double click alone. F2 and the editor's own keys
    // open the editor unasked, as does a typed character under DoubleClick.
    enum class WarehouseAsk { Never, TypingOrDoubleClick, DoubleClick };
    WarehouseAsk warehouseAsk = WarehouseAsk::Never;
    QString deleteQuestion = QStringLiteral("请确认是否删除当前记录?");
    QString warehouseMissing = QStringLiteral("请先输入仓库!");
    // The icon kind of that message (ShowMsg's: 1 error, 4 information).
    int warehouseMissingIcon = 1;
};

class LineGrid : public CellEditorGrid
{
    Q_OBJECT
public:
    LineGrid(LibraryFrame& frame, LineGridOptions options = {}, LineGridHooks hooks = {}, QWidget* parent = nullptr);
    ~LineGrid() override;

    // Lays the grid out from `gridCode` (CellEditorGrid::load), hides the
    // columns left of BeginCol and sets up the sum strip.
    void load(const QString& gridCode);

    const LineGridOptions& lineOptions() const { return lineOptions_; }
    LineGridHooks lineHooks;

    // ---- lines ---------------------------------------------------------------
    bool isLineUsed(int row) const;
    // Marks a line used, and adds a row when the assistant rows are reached.
    void markLineUsed(int row);
    // True unless an editable column of the row holds text.
    bool isLineEmpty(int row) const;
    int firstFreeRow() const;   // rows() when every row is used
    int usedLines() const;
    // Rows enough for the visible height plus the assistant rows; one more
    // while the last row above the assistant rows is used.
    void ensureRows();
    // Empties the grid to its fixed rows and fills it again to its height.
    void clearLines();
    int visibleDataRows() const;
    // Appends an empty row of the layout's data row height; its index.
    int appendEmptyRow();

    // ---- sums ---------------------------------------------------------------
    void setupSumGrid();
    // Lays the strip over the grid's bottom edge (when both share a parent).
    void placeSumGrid();
    void updateColumnSum(int col);
    void updateSums();

    // ---- editing --------------------------------------------------------------
    bool isEditMode() const;
    // Opens the editor on the current cell when it is editable.
    void openEditor();
    // Closes an open editor; the cell keeps its value.
    void hideEditor();
    // The grid's own, without the checks: commits (through validateEdit) or with `cancel`
    // drops the open edit. The argument is always written.
    bool finishEditing(bool cancel) { return Grid::finishEditing(cancel); }
    // Opens the lookup of the current cell (the editor first).
    void openLookup();
    // Moves (row, col) without the checks of leaving a cell.
    void moveTo(int row, int col) { moveQuietly(row, col); }

    // ---- line operations ------------------------------------------------------
    void insertLine();
    // False when nothing was deleted (a free row, Cancel, the hook refused).
    bool deleteLine();
    bool copyLine();

    // The line checks passed since the last change.
    bool lineChecked() const { return rowSaved(); }
    void setLineChecked(bool on) { setRowSaved(on); }

    // Set when the warehouse-first rule last refused an editor, cleared when
    // it found a warehouse; the form's line check reads it and clears it.
    bool warehouseMissing() const { return warehouseMissing_; }
    void clearWarehouseMissing() { warehouseMissing_ = false; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool rowAllowsEdit(int row) const override;
    bool rowNeedsSave(int row) const override;
    bool focusMayEnter() override;

private:
    void connectLines();
    bool warehouseChosen();
    // warehouseAsk: false (the message said, the hook run) while no warehouse is named and
    // the gesture (a typed character, or else a double click) asks for one.
    bool warehouseNamedFor(bool typed);
    void jumpToFirstFreeLine();
    void changed();

    LineGridOptions lineOptions_;
    bool askingWarehouse_ = false;
    bool warehouseMissing_ = false;
};

}   // namespace qorv
