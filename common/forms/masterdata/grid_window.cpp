/*
 * Carries out what windows with one editable grid share: the title strip, the common toolbar keys
 * and a close that saves first. A key goes through runGridKey to runGridWindowKey, with the grid's
 * finishEditAndSave as the save step; "fh" closes the window and so ends in closeEvent, which
 * saves through the same call. The free functions take the grid, the save result or the save call
 * as arguments, so a window of another class can use them too.
 */
#include "common/forms/masterdata/grid_window.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/controls/tool_keys.h"
#include "platform/db/db_error.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace qorv {

// WglrGrid is declared before frame_, so it is built from the parameter; frame_ is not yet bound
// at that point.
GridWindow::GridWindow(LibraryFrame& frame, const QString& printKey, QWidget* parent)
    : QDialog(parent), WglrGrid(frame, this), frame_(frame), conn_(frame.sharedConnection()),
      printer_(frame, printKey, this)
{ }

QAction* GridWindow::key(const QString& name) const { return toolKey(Tlb_Action, name); }

QString GridWindow::cell(int row, const char* colIndex) const
{
    const int col = WglrGrid.findColumn(QString::fromLatin1(colIndex));
    return col < 0 ? QString() : WglrGrid.textMatrix(row, col);
}

QHBoxLayout* GridWindow::addTitleStrip(QVBoxLayout* top, const QString& title, const QString& style)
{
    auto* picTitle = new QWidget(this);
    picTitle->setObjectName(QStringLiteral("Pic_Title"));
    auto* strip = new QHBoxLayout(picTitle);
    tsLabel = new QLabel(title, picTitle);
    tsLabel->setObjectName(QStringLiteral("tsLabel"));
    tsLabel->setStyleSheet(style);
    strip->addWidget(tsLabel);
    strip->addStretch(1);
    top->addWidget(picTitle);
    return strip;
}

bool GridWindow::runGridKey(const QString& key, const std::function<void(bool preview)>& print)
{
    return runGridWindowKey(
        key, this, frame_, printer_, [this] { return WglrGrid.finishEditAndSave(); }, print);
}

void GridWindow::closeEvent(QCloseEvent* e)
{
    // The save runs while the arguments are evaluated, so its result is known before any widths
    // are stored.
    if (closesAfterSave(e, WglrGrid.finishEditAndSave(), WglrGrid))
        QDialog::closeEvent(e);
}

void GridWindow::keyPressEvent(QKeyEvent* e)
{
    if (editorKeysOnly && isEditorOnlyKey(e))
        return;
    QDialog::keyPressEvent(e);
}

void storeColumnWidths(const LayoutGrid& grid)
{
    try {
        grid.saveColWidths();
    } catch (const DbError&) {
        // widths are a convenience; the window closes or moves on all the same
    }
}

bool closesAfterSave(QCloseEvent* e, bool saved, const LayoutGrid& grid)
{
    if (!saved) {
        e->ignore();   // stays open on the offending cell
        return false;
    }
    storeColumnWidths(grid);
    return true;
}

bool runGridWindowKey(const QString& key, QWidget* window, LibraryFrame& frame, ListPrinter& printer,
                      const std::function<bool()>& save, const std::function<void(bool preview)>& print)
{
    if (key == QLatin1String("ymsz")) {
        printer.showPageSetup();
    } else if (key == QLatin1String("dy") || key == QLatin1String("yl")) {
        // A refused save skips the print, yet the function still returns true: the key was
        // handled, and the caller must not try it again.
        if (save())
            print(key == QLatin1String("yl"));
    } else if (key == QLatin1String("bz")) {
        frame.PressF1();
    } else if (key == QLatin1String("fh")) {
        window->close();
    } else {
        return false;
    }
    return true;
}

}   // namespace qorv
