/*
 * Shows twelve start dates in a grid and edits them through a single line edit that is moved over
 * the current row. A click or a row change leads through currentCellChanged to beginEdit; Enter or
 * loss of focus leads to commitEdit, which writes the date back and re-dates the later rows. The
 * cell texts are the store of the dates, and starts() parses them again on each call. editedRow_
 * holds the row under the editor, so a commit does not depend on the grid's current row.
 */
#include "sysadmin/console/period_grid.h"

#include "platform/compat/dates.h"
#include "platform/compat/twips.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qorv::keepdesk {

namespace {
constexpr int kDateCol = 1;
}

PeriodGrid::PeriodGrid(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new Grid(this);
    grid_->setObjectName(QStringLiteral("FlexGrid"));
    grid_->setCols(2);
    grid_->setRows(13);
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    grid_->setTextMatrix(0, 0, QStringLiteral("期间"));
    grid_->setTextMatrix(0, 1, QStringLiteral("开始日期"));
    grid_->setColWidth(0, 1035);
    grid_->setColWidth(1, 1950);
    for (int r = 0; r < 13; ++r)
        grid_->setRowHeight(r, 350);
    layout->addWidget(grid_);

    editor_ = new QLineEdit(grid_);
    editor_->setObjectName(QStringLiteral("Data_T"));
    editor_->setFrame(false);
    editor_->hide();
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::returnPressed, this, &PeriodGrid::commitEdit);
    connect(grid_, &Grid::rowColChange, this, &PeriodGrid::currentCellChanged);
    connect(grid_, &Grid::click, this, &PeriodGrid::currentCellChanged);
    // Both columns and all thirteen rows, with room for the frame and the scroll bar.
    setMinimumSize(twipsToPixels(1035 + 1950 + 400), twipsToPixels(13 * 350 + 100));
}

void PeriodGrid::setStarts(const QList<QDate>& starts)
{
    for (int i = 1; i <= 12; ++i) {
        // The list counts from 0 and the rows from 1, because row 0 is the title: starts.at(0)
        // goes to row 1.
        const QDate d = i <= starts.size() ? starts.at(i - 1) : QDate();
        grid_->setTextMatrix(i, 0, QString::number(i));
        grid_->setTextMatrix(i, kDateCol, dateText(d));
    }
    // An open editor holds its own copy of the text; left stale, it would write the old date back
    // on the next commit.
    if (editor_->isVisible() && editedRow_ >= 1)
        editor_->setText(grid_->textMatrix(editedRow_, kDateCol));
}

QList<QDate> PeriodGrid::starts() const
{
    QList<QDate> list;
    for (int i = 1; i <= 12; ++i) {
        const auto d = parseDateText(grid_->textMatrix(i, kDateCol));
        list.append(d ? *d : QDate());
    }
    return list;
}

QString PeriodGrid::startText(int period) const { return grid_->textMatrix(period, kDateCol); }

void PeriodGrid::setEditorReadOnly(bool readOnly) { editor_->setReadOnly(readOnly); }

void PeriodGrid::currentCellChanged()
{
    // The select() in beginEdit can raise a row change of its own; moving_ keeps that from
    // starting a second edit.
    if (moving_)
        return;
    const int row = grid_->row();
    if (row < 1 || row > 12)
        return;
    beginEdit(row);
}

void PeriodGrid::placeEditor()
{
    QRect r = grid_->cellRect(editedRow_, kDateCol);
    r.setHeight(qMax(1, r.height() - 1));   // a little lower than the cell, as the old box was
    editor_->setGeometry(r);
}

void PeriodGrid::beginEdit(int period)
{
    if (period < 1 || period > 12)
        return;
    moving_ = true;
    if (grid_->row() != period || grid_->col() != kDateCol)
        grid_->select(period, kDateCol);
    moving_ = false;
    editedRow_ = period;
    placeEditor();
    editor_->setText(grid_->textMatrix(period, kDateCol));
    editor_->show();
    editor_->setFocus();
    editor_->selectAll();
}

void PeriodGrid::commitEdit()
{
    if (editedRow_ < 1 || editedRow_ > 12)
        return;
    const QString typed = editor_->text();
    const QString former = grid_->textMatrix(editedRow_, kDateCol);
    const auto date = IsDate(typed) ? parseDateText(typed) : std::nullopt;
    if (!date || !date->isValid()) {
        editor_->setText(former);
        return;
    }
    grid_->setTextMatrix(editedRow_, kDateCol, dateText(*date));
    // An unchanged text leaves the later rows alone, so dates set by hand survive a walk through
    // the box. With 2012-03-26 typed in row 3, first is 2012-03-01, row 4 gets 2012-04-01 and row
    // 12 gets 2012-12-01.
    if (typed.trimmed() != former) {
        const QDate first(date->year(), date->month(), 1);
        for (int j = editedRow_ + 1; j <= 12; ++j)
            grid_->setTextMatrix(j, kDateCol, dateText(first.addMonths(j - editedRow_)));
    }
    // The box takes over the cell's form of the date, so the commit at the following loss of focus
    // finds no difference.
    editor_->setText(grid_->textMatrix(editedRow_, kDateCol));
}

bool PeriodGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && event->type() == QEvent::FocusOut && !editor_->isReadOnly())
        commitEdit();
    return QWidget::eventFilter(watched, event);
}

}   // namespace qorv::keepdesk
