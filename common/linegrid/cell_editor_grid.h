#pragma once

// CellEditorGrid: the line-editing engine of a laid-out grid.
//
// A document's line grid, and every grid whose lines are typed in place (the
// auxiliary units of a material, the lines of a customer's records, the
// numbering rules ...), is a LayoutGrid driven by this engine. The layout
// (xt_grid) tells per column whether it is edited, with a lookup or a combo,
// summed, zero shown empty, its data type and digit limits; the form tells,
// through hooks, whether it is editing at all and what a cell or a line must
// satisfy.
//
//   LayoutGrid lines(frame, "KF_FrmPDD", this);
//   CellEditorGrid engine(frame, lines, {.sumGrid = &sums},
//                         {.isEditMode = [this] { return state != Browse; },
//                          .checkCell = [this](int r, int c) { return CheckCell(r, c); },
//                          .checkLine = [this](int r) { return CheckLine(r); }});
//   engine.ensureRows();                    // after the lines are shown
//   if (!engine.finishEditing()) return;    // before save, print, preview
//
// What the engine does:
// - Column 0 holds "*" on a used line; the used lines are one block from the
//   first data row and the cursor never rests below the first free row.
// - The grid keeps AssistantRows rows more than fit above the sum strip and
//   grows one row when the last of them is used.
// - A typed character opens the editor on an editable cell and replaces the
//   old value (through the column's key filter and digit limits); Enter,
//   double click, F2, Space and Backspace open it too. Enter and Right (at the
//   text's end) commit and go to the next editable cell, wrapping to the next
//   row; Left (at position 0) commits and goes back; Up/Down commit and move;
//   Escape closes the editor and keeps the cell. F2 or the cell's button opens
//   the column's lookup; the chosen value goes into the editor (the code, or
//   the name when the column's HelpReturnValue is set).
// - A committed text is trimmed; a changed cell is checked (checkCell) when
//   it is left, a changed line (checkLine) when its row is left; a refusal
//   keeps the cursor where it was. With `saveLineOnLeave` the line hook is the
//   line's save, run even when only the row was entered and left.
// - Insert adds an empty line at the cursor (inside the block the grid grows,
//   in the free rows it keeps its length); Delete removes a used line, asking
//   first with DeleteRowAsk_Flag while the row is painted red; Alt+C (copyLine)
//   copies a line into the first free row.
// - The sum strip (a second Grid, shown with ShowSumGrid_Flag) follows the
//   line grid's columns and shows "合  计" and the sums of the ColSum_Flag
//   columns over the used lines (empty for 0 with Zero_Empty_Flag).

#include "common/layout/grid_layout.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QLineEdit;

namespace qorv {

class LibraryFrame;

struct CellEditorHooks
{
    // False: browsing; no editor opens and Enter, F2, Delete, Insert and
    // typed characters do nothing. Empty: always editing.
    std::function<bool()> isEditMode;
    // The check of an edited cell (it shows its own message); empty: passes.
    std::function<bool(int row, int col)> checkCell;
    // The check (or the save) of a line; empty: passes.
    std::function<bool(int row)> checkLine;
    // A lookup for the cell: returns the code and name chosen (empty code:
    // nothing chosen). Empty hook: the column's button does nothing.
    std::function<bool(int row, int col, const QString &typed, QString &code, QString &name)> lookup;
    // Before a used line leaves the grid (a stored line is deleted here); false
    // keeps the line. Empty: the line only leaves the grid.
    std::function<bool(int row)> removeLine;
    // After lines were added, removed or copied, or a cell committed: the form's
    // own totals and labels.
    std::function<void()> linesChanged;
    // Numeric cells: digits before and after the point for data types 8..12
    // (amounts, quantities, prices); other types use the layout's lengths.
    std::function<void(int dataType, int &wholeDigits, int &decimals)> digitLimits;
};

struct CellEditorOptions
{
    Grid *sumGrid = nullptr;           // the sum strip; shown when the layout asks for it
    bool saveLineOnLeave = false;      // the line hook runs whenever a used row is left
    bool lineMarker = true;            // "*" in column 0 marks the used lines
    QString sumCaption = QStringLiteral("合  计");
    QString deleteQuestion = QStringLiteral("请确认是否删除当前记录?");
    QString copyRefused = QStringLiteral("不能复制数据,请重新选择!");
};

class CellEditorGrid : public QObject
{
    Q_OBJECT
public:
    CellEditorGrid(LibraryFrame &frame, LayoutGrid &grid, CellEditorOptions options = {},
                   CellEditorHooks hooks = {});
    // Without a library: messages under `messageTitle`, combo lists read on `conn`.
    CellEditorGrid(LayoutGrid &grid, std::shared_ptr<Connection> conn, QString messageTitle,
                   CellEditorOptions options = {}, CellEditorHooks hooks = {});
    ~CellEditorGrid() override;

    LayoutGrid &grid() const { return grid_; }
    const CellEditorOptions &options() const { return options_; }
    CellEditorHooks &hooks() { return hooks_; }

    // ---- lines ---------------------------------------------------------------
    bool isLineUsed(int row) const;
    // Marks a line used, and adds a row when the assistant rows are reached.
    void markLineUsed(int row);
    // True unless an editable column of the row holds text.
    bool isLineEmpty(int row) const;
    int firstFreeRow() const;          // rows() when every row is used
    int usedLines() const;
    // Rows enough for the visible height plus the assistant rows; one more
    // while the last row above the assistant rows is used.
    void ensureRows();
    // Empties the grid to its fixed rows and fills it again to its height.
    void clearLines();
    int visibleDataRows() const;

    // ---- sums ---------------------------------------------------------------
    void setupSumGrid();
    void updateColumnSum(int col);
    void updateSums();

    // ---- editing --------------------------------------------------------------
    bool isEditMode() const;
    // Opens the editor on the current cell when it is editable.
    void openEditor();
    // Commits an open editor; false when its text was refused.
    bool commitEditor();
    // Closes an open editor; the cell keeps its value.
    void hideEditor();
    // Before a toolbar action (save, print, insert ...): commits the editor and
    // runs the cell and line checks of the current cell; false when refused.
    bool finishEditing();
    // Moves to the next (previous) editable, visible cell; see the header.
    void nextEditableCell();
    void previousEditableCell();
    // Opens the lookup of the current cell (the editor first).
    void openLookup();
    // Moves (row, col) without the checks of leaving a cell.
    void moveTo(int row, int col);

    // ---- line operations ------------------------------------------------------
    void insertLine();
    // False when nothing was deleted (a free row, Cancel, the hook refused).
    bool deleteLine();
    bool copyLine();

    // The cell and line checks passed since the last change.
    bool cellChecked() const { return cellChecked_; }
    bool lineChecked() const { return lineChecked_; }
    void setLineChecked(bool on) { lineChecked_ = on; }

private:
    void connectGrid();
    bool isTarget(int col) const;
    void attachEditor(int row, int col, QWidget *editor);
    bool editorKey(QObject *watched, int key, Qt::KeyboardModifiers mods);
    void editorTextEdited(QLineEdit *line, int col);
    void limitsOf(int col, int &whole, int &decimals) const;
    bool leaving(int oldRow, int oldCol, int newRow, int newCol);
    void jumpToFirstFreeLine();
    void appendEmptyRow();
    void changed();
    int showMessage(const QString &text, int kind, int icon) const;
    bool baseDataBuild() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    LibraryFrame *frame_ = nullptr;
    LayoutGrid &grid_;
    std::shared_ptr<Connection> conn_;
    QString messageTitle_;
    CellEditorOptions options_;
    CellEditorHooks hooks_;
    QPointer<QWidget> editor_;
    QString editOldText_;
    int editRow_ = -1;
    int editCol_ = -1;
    bool cellChecked_ = true;
    bool lineChecked_ = true;
    bool quiet_ = false;          // code-driven moves: no checks
    bool limiting_ = false;       // the digit limits are rewriting the editor's text
};

} // namespace qorv
