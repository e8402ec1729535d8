#pragma once

// The coding scheme editor: every row of Gy_CodeScheme in one grid; the
// scheme column is edited in place, tested against its row's most levels and
// most characters when the edit is committed, and a changed row is written
// when the user leaves the row, prints, previews or closes the window. Rows
// are neither added nor deleted, and only codescheme is written.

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
    QAction* key(const QString& name) const;

    LayoutGrid WglrGrid;
    QToolBar* Tlb_Action = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void runKey(const QString& key);
    LibraryFrame& frame_;
    std::shared_ptr<Connection> conn_;
    ListPrinter printer_;
    int dirtyRow_ = -1;          // the row holding a change not yet written
    int rowLeft_ = -1;
};

} // namespace qorv::rootvale
