#pragma once

// CellEditorGrid: a grid laid out from xt_grid whose cells are edited in
// place, one row saved at a time.
//
// The layout decides what may be edited and how: a column with Edit_Flag
// opens the grid's floating editor; Combo_Flag makes it a list of the
// xt_combolist items of Combo_Code (a text that is none of them opens on the
// first item); Help_Flag adds the lookup button (Help_Type, Help_Code, the
// code or, with HelpReturnValue, the name goes into the editor); Text_Length
// caps the text (0: 3000 characters); Text_Data_Type filters the keys, and
// numbers are cut to their digits (amounts, quantities and unit prices by the
// login's number formats, the other types by Text_Int_Length and
// Text_Deci_Length); Zero_Empty_Flag shows a committed 0 as an empty cell, once the
// form's checks have seen the 0 (with checkLeftCell: after that check accepted the cell).
//
// Keys: a character typed on an editable cell opens the editor with it
// (a character the column's type refuses opens nothing; a list ignores it);
// Space, Backspace and Esc open the editor on the cell's text; Enter moves to
// the next editable cell (wrapping to BeginCol of the next row), so do Enter
// and Right at the end of the text inside the editor; Left at the start of
// the text (always in a list) goes back to the previous editable cell of the
// row; Up and Down commit and move; Esc drops the edit; F2 opens the editor
// and its lookup (in the editor: the lookup). The grid does not scroll away
// under an open editor. A row the form locks (rowEditable) opens nothing and Enter
// does not even move on it.
//
// Focus: the grid taking the focus puts the cursor on a data cell (the first
// data row, BeginCol); the grid losing it to another control of its window
// with no editor open puts the cursor on the fixed corner (0, 0), so that no
// data cell stays marked and the changed row left is saved (option
// focusEntersData for the first). The user taking the focus from an
// open editor to another control of the window checks the cell and saves a
// changed row, as leaving the row would (option saveWhenEditorLeft).
//
// Saving: a commit whose trimmed text differs from the cell's text before the
// edit marks the row unsaved. The form's saveRow runs when the cursor leaves
// that row (a refusal keeps the cursor in the row), right after the commit
// once the event that committed has ended, after the user resized a column
// or row, and in finishEditAndSave (the form's print, preview and close). The form's checkCell sees every commit
// first: a refusal (after its message) keeps the editor open on the text.
// A form that keeps lines of its own (spare lines, inserted lines) marks a
// row to be saved on leaving with markRowUnsaved and wraps its own cursor
// moves and row removals in setMovingByCode.
//
//   CellEditorGrid grid(frame, this);
//   grid.hooks.rowEditable = [&](int row) { return grid.valueMatrix(row, grid.findColumn("009")) <= 1; };
//   grid.hooks.checkCell = [&](int row, int col, QString& text) { ... return true; };
//   grid.hooks.saveRow = [&](int row) { if (!grid.checkRequiredCells(row)) return false; ... };
//   grid.load("Gy_BillNumber");
//   ...
//   if (!grid.finishEditAndSave()) event->ignore();   // closing

#include "common/forms/layout/grid_layout.h"

#include <QPointer>

#include <functional>
#include <memory>

class QFocusEvent;
class QLineEdit;

namespace qorv {

class LibraryFrame;
class LookupService;
struct LookupResult;

// The filter of a character typed into the open editor of `grid`'s column `col` by the column's
// Text_Data_Type (an apostrophe never passes; Enter, Esc and a list's keys always do): `key`
// becomes 0 when it is dropped, or the character the filter read it as (a full-width digit in a
// number column its digit, as in every number box). `baseDataBuild`: the base-data library's rules.
void filterCellKey(LayoutGrid& grid, int col, int& key, bool baseDataBuild);

class CellEditorGrid : public LayoutGrid
{
    Q_OBJECT
public:
    struct Hooks
    {
        // May the row be edited? (default: every data row)
        std::function<bool(int row)> rowEditable;
        // May the cell be edited (typed into, F2, double click)? (default: every editable cell)
        std::function<bool(int row, int col)> cellEditable;
        // The test of a committed text (which it may rewrite); false after
        // its message keeps the editor open.
        std::function<bool(int row, int col, QString& text)> checkCell;
        // Writes (or checks) a changed row; false after its message (the row stays unsaved).
        std::function<bool(int row)> saveRow;
        // The check of a changed cell when the cursor leaves it; false after
        // its message keeps the cursor on the cell.
        std::function<bool(int row, int col)> checkLeftCell;
        // The form's own lookup in place of the column's: the code and name
        // chosen (an empty code: nothing chosen).
        std::function<bool(int row, int col, const QString& typed, QString& code, QString& name)> lookup;
        // After the column's own lookup chose a row (its extra value included),
        // before the code or name goes into the editor.
        std::function<void(int row, int col, const LookupResult& chosen)> lookedUp;
    };

    struct Options
    {
        // A changed row is saved as soon as the commit's event has ended;
        // false: only when the row is left and in finishEditAndSave.
        bool saveAfterCommit = true;
        // The editor's text is cleaned by the column's data type as it
        // changes (pasted and looked-up text as typed text).
        bool cleanEditorText = false;
        // The grid taking the focus puts the cursor on a data cell: the first
        // data row instead of a title row, then BeginCol instead of a column
        // left of it (moves that neither check nor save).
        bool focusEntersData = true;
        // The user taking the focus from the open editor to another control of
        // the grid's window (a click, Tab) ends the edit as leaving the row
        // would, also without saveAfterCommit: once the commit is made, the
        // changed cell is checked (checkLeftCell; not after a list, whose cell
        // waits for the cursor to leave it) and, when it passes, a row holding
        // a change is saved (saveRow). A refusal says its message and reopens
        // the cell as it does when the cursor leaves it. A click into another
        // cell of the grid is the cursor's move, checked as a move is.
        bool saveWhenEditorLeft = false;
    };

    CellEditorGrid(LibraryFrame& frame, QWidget* parent = nullptr);
    ~CellEditorGrid() override;

    // Lays the grid out from `gridCode` and prepares the editors of its
    // columns. Throws LayoutError or DbError.
    void load(const QString& gridCode);

    Hooks hooks;
    Options options;

    // --- the edit state -------------------------------------------------------
    // No change waits to be written (true after load and after each save).
    bool rowSaved() const { return rowSaved_; }
    void setRowSaved(bool saved) { rowSaved_ = saved; }
    // The changed cell has passed checkLeftCell (true when none waits).
    bool cellChecked() const { return cellChecked_; }
    void setCellChecked(bool checked) { cellChecked_ = checked; }
    // The row of the last change.
    int dirtyRow() const { return dirtyRow_; }
    // The cell under the last editor, and its text when the editor opened.
    int editRow() const { return editRow_; }
    int editCol() const { return editCol_; }
    QString textBeforeEdit() const { return textBeforeEdit_; }

    // --- operations -------------------------------------------------------------
    bool isEditableCell(int row, int col) const;
    // Moves the cursor to the cell and opens its editor there (after a refused
    // check or a missing required value).
    void openCellAt(int row, int col);
    // Commits an open editor (its check included); false when the check refused.
    bool commitEditor();
    // Commits the open editor, checks a changed cell and saves a changed
    // row; false on a refusal.
    bool finishEditAndSave();
    // The close of the grid's window: with `finishEdit` the open edit is finished and saved
    // (false: the window stays open), then the column widths are stored (a failure to store them
    // is ignored: they are a convenience).
    bool finishForClose(bool finishEdit = true);
    // Saves the changed row now (nothing when the row holds no change).
    bool saveChangedRow();
    // Runs checkLeftCell on a changed cell not yet accepted; false on a refusal.
    bool checkChangedCell();
    // Moves the cursor without the checks and saves of leaving a cell.
    void moveQuietly(int row, int col);
    bool movingQuietly() const { return selecting_; }
    // Runs `work` (rows moved or removed by the code) without the checks and
    // saves of leaving a cell.
    void runQuietly(const std::function<void()>& work);
    // The required values of a row (NotAllowEmpty_Type 1: not empty, 2: not
    // 0) from BeginCol on: the first that fails shows the column's
    // EmptyMessage, gets the cursor and its editor, and gives false.
    bool checkRequiredCells(int row);
    // The next editable cell to the right (wrapping to BeginCol of the next
    // row; the last column of the last row leads back to that row's first
    // editable cell); the cursor stays when none is found.
    void nextEditableCell();
    // The previous editable cell of the row; false when the key should stay
    // an ordinary key of the editor (from BeginCol + 1 with BeginCol unusable).
    bool previousEditableCell();
    // Opens the lookup of the open editor's column; the result goes into the editor.
    void openCellLookup();

    // --- forms that add and remove rows themselves (spare and inserted lines) --
    // Marks `row` as holding a change to be written when the cursor leaves it
    // (a line inserted by the user, a spare line typed on).
    void markRowUnsaved(int row);
    // While on, cursor moves and row removals made by the form's code neither
    // save nor check the row left.
    void setMovingByCode(bool on) { selecting_ = on; }
    bool movingByCode() const { return selecting_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // May the focus rule put the cursor on a data cell now? (default: yes; a
    // line grid asks its form, which may have sent the focus elsewhere)
    virtual bool focusMayEnter();
    // May the row be edited now? (the hook; a line grid adds its edit mode)
    virtual bool rowAllowsEdit(int row) const;
    // Does leaving `row` run the row hook? (default: the row holds a change)
    virtual bool rowNeedsSave(int row) const;
    LibraryFrame& frame() const { return frame_; }
    int message(const QString& text);
    // An edited, visible column: a target of the moves.
    bool usable(int col) const;

private:
    bool baseDataBuild() const;
    // A number 0 in a column whose layout shows zeros as empty cells.
    bool zeroShownEmpty(int col, const QString& text) const;
    void wireEditor(QLineEdit* line);
    void scheduleSave();
    // The focus the editor lost went, by the user's hand, to another control of the window.
    bool editorLeftByUser(const QFocusEvent& event) const;
    // After the commit of an editor the user left: the checks of saveWhenEditorLeft.
    void finishLeftEditor(bool list);

    LibraryFrame& frame_;
    std::unique_ptr<LookupService> lookups_;
    bool rowSaved_ = true;
    int dirtyRow_ = -1;
    int editRow_ = -1;
    int editCol_ = -1;
    QString textBeforeEdit_;
    bool cellChecked_ = true;
    int checkRow_ = -1;   // the changed cell checkLeftCell has still to accept
    int checkCol_ = -1;
    bool selecting_ = false;      // the code is moving the cursor: no save on the move
    bool filling_ = false;        // the code is rewriting the editor's text
    QPointer<QLineEdit> wired_;   // the editor whose changes are limited
    int commits_ = 0;             // commits that changed a cell
    int savedAtCommit_ = 0;       // the commit count when a save was last tried
    bool saveScheduled_ = false;
    bool scrollingBack_ = false;   // the scroll of an open editor is being put back
};

}   // namespace qorv
