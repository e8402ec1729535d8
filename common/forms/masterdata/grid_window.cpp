#include "common/forms/masterdata/grid_window.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/masterdata/window_keys.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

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
