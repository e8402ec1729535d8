#pragma once

// GridWindow: a window of one grid edited in place from its layout, a row
// saved at a time, under a toolbar of text keys (the numbering rules, the
// coding schemes, the material formulas). It holds the grid, the toolbar, the
// connection and the grid's printer; the window builds its face, lays out the
// grid and adds its own keys and rules.
//
//   class Gy_CodeScheme : public GridWindow { ... };
//   Gy_CodeScheme::Gy_CodeScheme(LibraryFrame& frame, QWidget* parent)
//       : GridWindow(frame, QStringLiteral("Gy_CodeScheme"), parent)
//   { ... WglrGrid.load(QStringLiteral("Gy_CodeScheme")); }
//   void Gy_CodeScheme::runKey(const QString& k) { runGridKey(k, [this](bool preview) { ... }); }
//
// Closing commits the open editor and saves the current row first: a refused
// row keeps the window open on its cell; otherwise the column widths are
// stored.

#include "common/forms/celledit/cell_editor_grid.h"
#include "common/forms/print/list_print.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QCloseEvent;
class QHBoxLayout;
class QLabel;
class QToolBar;
class QVBoxLayout;

namespace qorv {

class Connection;
class LibraryFrame;

class GridWindow : public QDialog
{
    Q_OBJECT
public:
    // The toolbar key with that name; nullptr when the bar has none.
    QAction* key(const QString& name) const;
    // The text of the row's cell in the column of the layout key `colIndex`;
    // empty when the layout has no such column.
    QString cell(int row, const char* colIndex) const;

    QToolBar* Tlb_Action = nullptr;
    QLabel* tsLabel = nullptr;   // the window's title over the grid
    CellEditorGrid WglrGrid;

protected:
    // `printKey` names the page setup and the printed report of the grid.
    GridWindow(LibraryFrame& frame, const QString& printKey, QWidget* parent);

    // Adds to `top` the title strip "Pic_Title": the title "tsLabel" in
    // `style` on its left, then a stretch; the window adds what follows it.
    QHBoxLayout* addTitleStrip(QVBoxLayout* top, const QString& title, const QString& style);

    // The grid window's keys "ymsz", "dy", "yl", "bz" and "fh"
    // (runGridWindowKey): printing and previewing save the current row first.
    // False for any other key.
    bool runGridKey(const QString& key, const std::function<void(bool preview)>& print);

    void closeEvent(QCloseEvent* e) override;
    // With editorKeysOnly, Esc and the apostrophe are left to the editor
    // (isEditorOnlyKey): Esc never closes the window past the save.
    void keyPressEvent(QKeyEvent* e) override;

    bool editorKeysOnly = true;
    LibraryFrame& frame_;
    std::shared_ptr<Connection> conn_;
    ListPrinter printer_;
};

// What other windows of one grid do alike with it, the grid window's own
// keys and closing among them.
//
//   void closeEvent(QCloseEvent* e) override
//   {
//       if (closesAfterSave(e, FinishEditing(), WglrGrid))
//           QDialog::closeEvent(e);
//   }

// Stores the grid's column widths; a database failure is passed over, the
// widths being a convenience.
void storeColumnWidths(const LayoutGrid& grid);

// The closing of a window whose grid saves its lines: with `saved` false the
// close is refused (the window stays open on the offending cell); otherwise
// the column widths are stored. True when the window closes.
bool closesAfterSave(QCloseEvent* e, bool saved, const LayoutGrid& grid);

// The keys of a grid window that saves its lines before printing: "ymsz"
// the page setup, "dy" and "yl" print or preview (print(true) previews) once
// `save` has stored the lines, "bz" the help, "fh" closes the window. False
// for any other key.
bool runGridWindowKey(const QString& key, QWidget* window, LibraryFrame& frame, ListPrinter& printer,
                      const std::function<bool()>& save, const std::function<void(bool preview)>& print);

}   // namespace qorv
