#pragma once

// The coding scheme editor: every row of Gy_CodeScheme in one grid; the
// scheme column is edited in place, tested against its row's most levels and
// most characters when the edit is committed, and a changed row is written
// when the user leaves the row, prints, previews or closes the window. Rows
// are neither added nor deleted, and only codescheme is written. The grid's
// layout decides which columns are edited and which must be filled; Enter
// moves on to the next editable cell, and a newly current row is shown with
// the layout's assistant rows below it.

#include "common/layout/grid_layout.h"
#include "common/print/list_print.h"

#include <QDialog>

class QAction;
class QToolBar;

namespace qorv {
class Connection;
class LibraryFrame;
} // namespace qorv

namespace qorv::rootvale {

class Gy_CodeScheme : public QDialog
{
    Q_OBJECT
public:
    explicit Gy_CodeScheme(LibraryFrame& frame, QWidget* parent = nullptr);

    void LoadSchemes();
    // Writes the row when it holds a change; false after the error message.
    bool SaveRow(int row);
    // Commits an open edit (with its test) and saves the current row.
    bool CommitAndSaveCurrent();
    // Enter: the next cell of an editable, shown column, row by row from the
    // current one; on the last row it wraps to that row's first such cell.
    void MoveToNextCell();
    // Scrolls the current row into view with the layout's assistant rows below it.
    void ScrollRowIntoView();
    QAction* key(const QString& name) const;

    LayoutGrid WglrGrid;
    QToolBar* Tlb_Action = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void runKey(const QString& key);
    // The must-fill test of a row: true (after the column's message, with the
    // cell about to be opened for editing) when a column is left empty or zero.
    bool mustFillMissing(int row);
    LibraryFrame& frame_;
    std::shared_ptr<Connection> conn_;
    ListPrinter printer_;
    int dirtyRow_ = -1;          // the row holding a change not yet written
    int rowLeft_ = -1;
};

} // namespace qorv::rootvale
