#include "common/forms/celledit/cell_editor_grid.h"

#include "common/forms/controls/key_filters.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/lookup/combo_list.h"
#include "common/forms/lookup/lookup_service.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace qorv {

namespace {

constexpr int kLongestText = 3000;

QLineEdit* lineOf(QWidget* editor)
{
    if (!editor)
        return nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line;
    if (qobject_cast<QComboBox*>(editor))
        return nullptr;
    return editor->findChild<QLineEdit*>();
}

}   // namespace

void filterCellKey(LayoutGrid& grid, int col, int& key, bool baseDataBuild)
{
    if (key == '\'') {
        key = 0;
        return;
    }
    if (key == 13 || key == 27 || grid.layout().column(col).Combo)
        return;
    QLineEdit* line = lineOf(grid.editWindow());
    // A character beyond 16 bits (𝟏) is one the code page lacks: the key "?", which only the
    // columns that take any character let through (as the character itself).
    qint16 k = key > 0xFFFF ? qint16(u'?') : KeyCodeOf(QChar(key));
    if (key == 8)
        k = 8;
    const qint16 offered = k;
    FilterKeyByType(line ? line->text() : QString(), line ? line->cursorPosition() : 0,
                    grid.layout().column(col).DataType, k, baseDataBuild);
    if (k == 0)
        key = 0;
    else if (k != offered)
        key = CharOfKeyCode(k).unicode();   // a number cell types "１" as the "1" it read
}

CellEditorGrid::CellEditorGrid(LibraryFrame& frame, QWidget* parent) : LayoutGrid(parent), frame_(frame)
{
    setEditable(EditByKeyboardMouse);

    connect(this, &Grid::beforeEdit, this, [this](int row, int col, bool& cancel) {
        if (!isEditableCell(row, col)) {
            cancel = true;
            return;
        }
        editRow_ = row;
        editCol_ = col;
        textBeforeEdit_ = textMatrix(row, col).trimmed();
    });

    // Characters typed into the text editor pass the column's key filter.
    connect(this, &Grid::keyPressEdit, this,
            [this](int, int col, int& key) { filterCellKey(*this, col, key, baseDataBuild()); });

    connect(this, &Grid::validateEdit, this, [this](int row, int col, QString& text, bool& cancel) {
        text = text.trimmed();
        if (hooks.checkCell && !hooks.checkCell(row, col, text)) {
            cancel = true;
            return;
        }
        // A grid that checks a cell when it is left shows the zero as its layout says only once
        // that check has accepted it (checkChangedCell): the check sees the 0 typed.
        if (!hooks.checkLeftCell && zeroShownEmpty(col, text))
            text.clear();
    });

    connect(this, &Grid::afterEdit, this, [this](int row, int col) {
        const bool toggled = layout().column(col).Boolean;
        if (!toggled && textMatrix(row, col).trimmed() == textBeforeEdit_)
            return;
        markRowUnsaved(row);
        cellChecked_ = false;
        checkRow_ = row;
        checkCol_ = col;
        ++commits_;
        // A check box leaves no editor open: its cell is checked at once.
        if (toggled)
            checkChangedCell();
        if (options.saveAfterCommit)
            scheduleSave();
    });

    // Leaving a changed cell checks it, leaving a changed row writes it; a
    // refusal keeps the cursor where it was.
    connect(this, &Grid::beforeRowColChange, this, [this](int oldRow, int, int newRow, int, bool& cancel) {
        if (selecting_)
            return;
        if (!checkChangedCell()) {
            cancel = true;
            return;
        }
        if (newRow == oldRow || !rowNeedsSave(oldRow))
            return;
        savedAtCommit_ = commits_;
        if (hooks.saveRow && !hooks.saveRow(rowSaved_ ? oldRow : dirtyRow_)) {
            cancel = true;
            return;
        }
        rowSaved_ = true;
    });

    connect(this, &Grid::keyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F2)
            return;
        key = 0;
        if (!rowAllowsEdit(row()))
            return;
        editCell();
        openCellLookup();
    });

    connect(this, &Grid::keyPress, this, [this](int& key) {
        if (!rowAllowsEdit(row()) || key == '\'') {
            key = 0;
            return;
        }
        if (key == 13) {
            key = 0;
            nextEditableCell();
            return;
        }
        if (!isEditableCell(row(), col())) {
            key = 0;
            return;
        }
        const LayoutColumn& lc = layout().column(col());
        if (key <= 32 || lc.Combo) {
            // Control keys and the blank open the editor on the cell's text;
            // a list does not use the character.
            key = 0;
            editCell();
            return;
        }
        qint16 k = key > 0xFFFF ? qint16(u'?') : KeyCodeOf(QChar(key));
        FilterKeyByType(QString(), 0, lc.DataType, k, baseDataBuild());
        if (k == 0)
            key = 0;
    });

    connect(this, &Grid::cellButtonClick, this, [this](int, int) { openCellLookup(); });

    connect(this, &Grid::afterScroll, this, [this](int oldTop, int oldLeft, int, int) {
        if (scrollingBack_ || !isEditing())
            return;
        scrollingBack_ = true;
        setTopRow(oldTop);
        setLeftCol(oldLeft);
        scrollingBack_ = false;
    });

    // A column or row resized by the user ends the edit: the value is written
    // back, tested, and a changed row is saved.
    connect(this, &Grid::afterUserResize, this, [this](int, int) { finishEditAndSave(); });
}

CellEditorGrid::~CellEditorGrid() = default;

void CellEditorGrid::load(const QString& gridCode)
{
    loadLayout(frame_, gridCode);
    for (int c = beginCol(); c <= layout().lastCol(); ++c) {
        const LayoutColumn& lc = layout().column(c);
        if (!lc.Edit)
            continue;
        if (lc.Combo) {
            const QStringList items = readComboList(frame_.connection(), lc.ComboCode, QString(), 0).items;
            setColComboList(c, items.join(QLatin1Char('|')));
        } else {
            setColComboList(c, lc.Help ? QStringLiteral("...") : QString());
            setColEditMaxLength(c, lc.TextLength > 0 ? lc.TextLength : kLongestText);
        }
    }
    rowSaved_ = true;
    dirtyRow_ = -1;
}

bool CellEditorGrid::usable(int col) const
{
    return col >= 0 && col < cols() && layout().column(col).Edit && !colHidden(col);
}

bool CellEditorGrid::rowNeedsSave(int) const { return !rowSaved_; }

bool CellEditorGrid::rowAllowsEdit(int row) const
{
    if (row < fixedRows() || row >= rows())
        return false;
    return !hooks.rowEditable || hooks.rowEditable(row);
}

bool CellEditorGrid::isEditableCell(int row, int col) const
{
    if (col < beginCol() || !usable(col) || !rowAllowsEdit(row))
        return false;
    if (hooks.cellEditable && !hooks.cellEditable(row, col))
        return false;
    // A list without items has nothing to choose.
    return !layout().column(col).Combo || !colComboList(col).isEmpty();
}

// The base-data library's letters-and-digits filter also lets the control keys through.
bool CellEditorGrid::baseDataBuild() const { return frame_.profile().library == Library::Rootvale; }

int CellEditorGrid::message(const QString& text) { return frame_.ShowMsg(text, 0, 1, window()); }

void CellEditorGrid::moveQuietly(int row, int col)
{
    const bool was = selecting_;
    selecting_ = true;
    select(row, col);
    showCell(row, col);
    selecting_ = was;
}

void CellEditorGrid::runQuietly(const std::function<void()>& work)
{
    const bool was = selecting_;
    selecting_ = true;
    work();
    selecting_ = was;
}

void CellEditorGrid::openCellAt(int row, int col)
{
    moveQuietly(row, col);
    if (this->row() == row && this->col() == col)
        editCell();
}

bool CellEditorGrid::commitEditor() { return !isEditing() || finishEditing(false); }

bool CellEditorGrid::saveChangedRow()
{
    const int r = rowSaved_ ? row() : dirtyRow_;
    if (r < 0 || r >= rows() || !rowNeedsSave(r))
        return true;
    savedAtCommit_ = commits_;
    if (hooks.saveRow && !hooks.saveRow(r))
        return false;
    rowSaved_ = true;
    return true;
}

void CellEditorGrid::markRowUnsaved(int row)
{
    rowSaved_ = false;
    dirtyRow_ = row;
}

bool CellEditorGrid::checkChangedCell()
{
    if (cellChecked_ || !hooks.checkLeftCell || checkRow_ < fixedRows() || checkRow_ >= rows() || checkCol_ >= cols()) {
        cellChecked_ = true;
        return true;
    }
    if (!hooks.checkLeftCell(checkRow_, checkCol_))
        return false;
    cellChecked_ = true;
    if (zeroShownEmpty(checkCol_, textMatrix(checkRow_, checkCol_)))
        setTextMatrix(checkRow_, checkCol_, QString());
    return true;
}

bool CellEditorGrid::zeroShownEmpty(int col, const QString& text) const
{
    const QString t = text.trimmed();
    return col >= 0 && col < cols() && layout().column(col).ZeroEmpty && IsNumeric(t) && Val(t) == 0;
}

bool CellEditorGrid::finishForClose(bool finishEdit)
{
    if (finishEdit && !finishEditAndSave())
        return false;
    try {
        saveColWidths();
    } catch (const DbError&) {
        // The widths are a convenience.
    }
    return true;
}

bool CellEditorGrid::finishEditAndSave() { return commitEditor() && checkChangedCell() && saveChangedRow(); }

void CellEditorGrid::scheduleSave()
{
    if (saveScheduled_)
        return;
    saveScheduled_ = true;
    // Once the event that committed has ended (a key move has moved the cursor).
    QTimer::singleShot(0, this, [this] {
        saveScheduled_ = false;
        if (!rowSaved_ && savedAtCommit_ != commits_ && !isEditing() && options.saveAfterCommit)
            saveChangedRow();
    });
}

bool CellEditorGrid::editorLeftByUser(const QFocusEvent& event) const
{
    // A click, Tab or a label's shortcut; the focus the form's code moves (a toolbar key, a
    // refusal pointing at a box), a popup and another window (a lookup, a message box) are
    // none of the user's leaving.
    QWidget* now = QApplication::focusWidget();
    if (!now || now->window() != window())
        return false;
    switch (event.reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        // The window's tab order may lead back to the grid itself: no cursor moves then.
        return now == this || !isAncestorOf(now);
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        // A click into the grid moves the cursor, and the move checks what it leaves.
        return !isAncestorOf(now);
    default: return false;
    }
}

void CellEditorGrid::finishLeftEditor(bool list)
{
    // An editor open again: its text was refused (the commit's own check) or the focus came back.
    if (isEditing() || !isVisible())
        return;
    if (!list && !checkChangedCell())
        return;
    if (!rowSaved_)
        saveChangedRow();
}

bool CellEditorGrid::checkRequiredCells(int row)
{
    for (int c = beginCol(); c <= layout().lastCol() && c < cols(); ++c) {
        const LayoutColumn& lc = layout().column(c);
        const QString t = textMatrix(row, c).trimmed();
        if ((lc.NotAllowEmpty == 1 && t.isEmpty()) || (lc.NotAllowEmpty == 2 && Val(t) == 0)) {
            message(lc.EmptyMessage);
            openCellAt(row, c);
            return false;
        }
    }
    return true;
}

void CellEditorGrid::nextEditableCell()
{
    const int lastCol = cols() - 1;
    const int lastRow = rows() - 1;
    int r = row();
    int c = col() + 1;
    if (r < 0)
        return;
    if (c > lastCol) {
        if (r != lastRow)
            ++r;
        c = beginCol();
    }
    while (r <= lastRow && !usable(c)) {
        if (++c > lastCol) {
            ++r;
            c = beginCol();
        }
    }
    if (r <= lastRow) {
        select(r, c);
        showCell(r, c);
    }
}

bool CellEditorGrid::previousEditableCell()
{
    const int first = beginCol();
    const int current = col();
    if (current <= first || (current == first + 1 && !usable(first)))
        return false;
    if (!commitEditor())
        return true;
    int c = current - 1;
    while (c > first) {
        if (c == first + 1 && !usable(first))
            return true;   // nowhere to go: the value is written back, the cursor stays
        if (usable(c))
            break;
        --c;
    }
    select(row(), c);
    showCell(row(), c);
    return true;
}

void CellEditorGrid::openCellLookup()
{
    if (!isEditing())
        return;
    const LayoutColumn& lc = layout().column(editCol_);
    if (!lc.Help || lc.Combo)
        return;
    if (hooks.lookup) {
        QString code, name;
        if (hooks.lookup(editRow_, editCol_, editText().trimmed(), code, name) && !code.isEmpty())
            setEditText(lc.HelpReturnValue != 0 ? name : code);
        if (QWidget* w = editWindow())
            if (QLineEdit* line = lineOf(w))
                line->setFocus();
        return;
    }
    if (!lookups_)
        lookups_ = std::make_unique<LookupService>(frame_, window());
    const LookupResult r = lookups_->show(lc.HelpType, lc.HelpCode, editText().trimmed());
    if (r.chosen() && hooks.lookedUp)
        hooks.lookedUp(editRow_, editCol_, r);
    if (r.chosen() && isEditing())
        setEditText(lc.HelpReturnValue != 0 ? r.name : r.code);
    if (QWidget* w = editWindow())
        if (QLineEdit* line = lineOf(w))
            line->setFocus();
}

void CellEditorGrid::wireEditor(QLineEdit* line)
{
    wired_ = line;
    line->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 255, 192); }"));
    // The caret after the cell's text, nothing selected.
    filling_ = true;
    line->deselect();
    line->end(false);
    filling_ = false;
    connect(line, &QLineEdit::textChanged, this, [this, line] {
        if (filling_ || !isEditing())
            return;
        const LayoutColumn& lc = layout().column(editCol_);
        if (options.cleanEditorText) {
            filling_ = true;
            CleanTextByType(line, lc.DataType);
            filling_ = false;
        }
        int whole = lc.IntLength;
        int decimals = lc.DeciLength;
        if (!frame_.numbers().limitsFor(lc.DataType, whole, decimals) && whole == 0 && decimals == 0)
            return;
        filling_ = true;
        LimitNumberDigits(line, whole, decimals);
        filling_ = false;
    });
}

bool CellEditorGrid::focusMayEnter() { return true; }

void CellEditorGrid::focusInEvent(QFocusEvent* event)
{
    LayoutGrid::focusInEvent(event);
    if (!options.focusEntersData || !focusMayEnter())
        return;
    // Both moves at once: a title row or a fixed column alone is no cell to stand on.
    int r = row();
    int c = col();
    if (r < fixedRows() && fixedRows() < rows())
        r = fixedRows();
    if (c < beginCol() && beginCol() < cols())
        c = beginCol();
    if (r != row() || c != col())
        moveQuietly(r, c);
}

void CellEditorGrid::focusOutEvent(QFocusEvent* event)
{
    LayoutGrid::focusOutEvent(event);
    // The grid losing the focus to another control of its window, with no editor open and no
    // move of the code under way, makes the fixed corner (0, 0) current: no data cell stays
    // marked, and the move checks the cell and saves the row left as any move does.
    if (selecting_ || isEditing())
        return;
    // Only a move of the focus inside the window: a message box or another
    // window taking it leaves the cursor where it is.
    QWidget* now = QApplication::focusWidget();
    if (!now || now == this || isAncestorOf(now) || now->window() != window())
        return;
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    // A grid whose leaving checks what was typed goes to the corner only when the user leaves it
    // (a click, Tab), as for its open editor: not when the form's code moves the focus.
    if (options.saveWhenEditorLeft && !editorLeftByUser(*event))
        return;
    if (row() != 0 || col() != 0)
        selectCorner();
}

bool CellEditorGrid::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* editor = editWindow();
    auto* w = qobject_cast<QWidget*>(watched);
    if (!editor || !w || !(w == editor || editor->isAncestorOf(w)))
        return LayoutGrid::eventFilter(watched, event);

    QLineEdit* line = lineOf(editor);
    if (line && line != wired_)
        wireEditor(line);
    auto* combo = qobject_cast<QComboBox*>(editor);
    const bool list = combo && !combo->isEditable();
    if (event->type() == QEvent::FocusOut) {
        // The grid commits once the event has ended; the checks come after that commit.
        const bool handled = LayoutGrid::eventFilter(watched, event);
        if (options.saveWhenEditorLeft && editorLeftByUser(*static_cast<QFocusEvent*>(event)))
            QTimer::singleShot(0, this, [this, list] { finishLeftEditor(list); });
        return handled;
    }
    if (event->type() != QEvent::KeyPress)
        return LayoutGrid::eventFilter(watched, event);

    auto* ke = static_cast<QKeyEvent*>(event);
    switch (ke->key()) {
    case Qt::Key_F2: openCellLookup(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (commitEditor())
            nextEditableCell();
        return true;
    case Qt::Key_Right:
        if (list || (line && (line->cursorPosition() == line->text().size() || line->selectedText() == line->text()))) {
            if (commitEditor())
                nextEditableCell();
            return true;
        }
        return false;
    case Qt::Key_Left:
        if (list || (line && line->cursorPosition() == 0 && !line->hasSelectedText()))
            return previousEditableCell();
        return false;
    default: return LayoutGrid::eventFilter(watched, event);
    }
}

}   // namespace qorv
