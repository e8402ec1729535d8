#pragma once

// The twelve-period grid of the parameters and next-year dialogs: a title row
// and twelve rows with the period number and its start date, and the
// borderless box Data_T that floats over the start date of the current row.
//
//   PeriodGrid* grid = new PeriodGrid(this);
//   grid->setStarts(naturalYearStarts(2012));
//   grid->beginEdit(3);                      // as a click on period 3 does
//   grid->editor()->setText("2012-03-26");
//   grid->commitEdit();                      // as leaving the box does: periods 4..12 move to the 1st
//   QList<QDate> starts = grid->starts();
//
// Leaving the box with a text that is no date brings back the cell's text.
// A date that differs from what the cell held moves every later period to the
// first day of its month, counted on from the edited date.

#include "platform/grid/grid.h"

#include <QDate>
#include <QList>
#include <QWidget>

class QLineEdit;

namespace qorv::keepdesk {

class PeriodGrid : public QWidget
{
    Q_OBJECT

public:
    explicit PeriodGrid(QWidget* parent = nullptr);

    Grid* grid() const { return grid_; }
    QLineEdit* editor() const { return editor_; }

    // Fills the twelve rows (period numbers 1..12); an invalid date leaves
    // its cell empty. Fewer than twelve dates leave the later rows empty.
    void setStarts(const QList<QDate>& starts);
    // The start dates of the twelve rows (invalid where a cell is no date).
    QList<QDate> starts() const;
    QString startText(int period) const;

    // A read-only editor shows the dates without taking typing.
    void setEditorReadOnly(bool readOnly);

    // Places the editor over the start date of `period` (1..12), shows and
    // focuses it with the cell's text selected.
    void beginEdit(int period);
    // Takes the editor's text into the edited cell (see above).
    void commitEdit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void currentCellChanged();
    void placeEditor();

    Grid* grid_ = nullptr;
    QLineEdit* editor_ = nullptr;
    int editedRow_ = 0;
    bool moving_ = false;
};

}   // namespace qorv::keepdesk
