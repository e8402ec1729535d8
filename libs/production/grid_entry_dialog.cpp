#include "libs/production/grid_entry_dialog.h"

#include "common/forms/celledit/cell_editor_grid.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace qorv::millvale {

void GridEntryDialog::closeEvent(QCloseEvent* e)
{
    if (!WglrGrid->finishForClose(saveEditOnClose())) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void GridEntryDialog::keyPressEvent(QKeyEvent* e)
{
    if (e->text() == QLatin1String("'"))
        return;
    QDialog::keyPressEvent(e);
}

}   // namespace qorv::millvale
