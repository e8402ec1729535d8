#pragma once

// The coding scheme editor: every row of Gy_CodeScheme in one grid; the
// scheme column is edited in place, tested against its row's most levels and
// most characters when the edit is committed, and a changed row is written
// when the user leaves the row (the grid losing the focus leaves it too),
// when the editor loses the focus, prints, previews or closes the window. Rows
// are neither added nor deleted, and only codescheme is written. The grid's
// layout decides which columns are edited and which must be filled; Enter
// moves on to the next editable cell, and a newly current row is shown with
// the layout's assistant rows below it. The grid is the suite's in-place
// editing grid (CellEditorGrid): its editors, keys, moves and focus rules;
// the window adds the scheme test, the must-fill test and the row's write.

#include "common/forms/masterdata/grid_window.h"

namespace qorv::rootvale {

class Gy_CodeScheme : public GridWindow
{
    Q_OBJECT
public:
    explicit Gy_CodeScheme(LibraryFrame& frame, QWidget* parent = nullptr);

    void LoadSchemes();
    // The scheme test of a committed cell; false after the limit's message.
    bool CheckCell(int row, int col, QString& text);
    // The must-fill test and the write of a changed row; false after the
    // column's or the error message.
    bool SaveRow(int row);
    // Commits an open edit (with its test) and saves the current row.
    bool CommitAndSaveCurrent();
    // Scrolls the current row into view with the layout's assistant rows below it.
    void ScrollRowIntoView();

private:
    void runKey(const QString& key);
};

}   // namespace qorv::rootvale
