#include "common/forms/masterdata/grid_window.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/masterdata/window_keys.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace qorv {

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

bool GridWindow::runGridKey(const QString& key, const std::function<void(bool preview)>& print)
{
    return runGridWindowKey(
        key, this, frame_, printer_, [this] { return WglrGrid.finishEditAndSave(); }, print);
}

void GridWindow::closeEvent(QCloseEvent* e)
{
    if (closesAfterSave(e, WglrGrid.finishEditAndSave(), WglrGrid))
        QDialog::closeEvent(e);
}

void GridWindow::keyPressEvent(QKeyEvent* e)
{
    if (editorKeysOnly && isEditorOnlyKey(e))
        return;
    QDialog::keyPressEvent(e);
}

}   // namespace qorv
