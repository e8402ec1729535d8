#pragma once

// What the Millvale dialogs whose lines are typed into one grid (the daily record entry, the
// release form of a work order's steps) do alike: closing first finishes the grid's open edit (a
// cell that fails its check keeps the dialog open) and stores the grid's column widths; an
// apostrophe typed outside the grid is dropped.

#include <QDialog>

namespace qorv {
class CellEditorGrid;
}

namespace qorv::millvale {

class GridEntryDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

    CellEditorGrid* WglrGrid = nullptr;   // made by the dialog's constructor

protected:
    // Whether a close finishes and saves the open edit; false: the edit is dropped.
    virtual bool saveEditOnClose() const { return true; }

    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

}   // namespace qorv::millvale
