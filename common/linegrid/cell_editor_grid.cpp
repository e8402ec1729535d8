/*
 * Runs in-place line editing on a LayoutGrid by answering the grid's signals and filtering the
 * open editor's keys. A commit reaches the afterEdit handler, which clears cellChecked_ and
 * lineChecked_ when the text changed; leaving() or finishEditing() then asks the form's hooks and
 * sets the flags again. editRow_ and editCol_ remember the cell a pending check belongs to, and
 * quiet_ lets code move the cursor without checks. Insert, delete and copy move cell texts between
 * rows and end in changed(), which renews the sums before it tells the form.
 */
#include "common/linegrid/cell_editor_grid.h"

#include "common/controls/key_filters.h"
#include "common/frame/library_frame.h"
#include "common/lookup/combo_list.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>

namespace qorv {

namespace {

const QString kMarker = QStringLiteral("*");

// A sum as text: the shortest general form, up to 15 significant digits.
QString sumText(double v)
{
    // 0.1 + 0.2 shows as 0.3 this way; from 1e15 on the text turns to exponent form.
    return QString::number(v, 'g', 15);
}

} // namespace

// The base-data library's key filter keeps the control keys and "!".."/" in code columns.
bool CellEditorGrid::baseDataBuild() const
{
    // An engine built without a frame counts as not base-data.
    return frame_ && frame_->profile().library == Library::Rootvale;
}

CellEditorGrid::CellEditorGrid(LibraryFrame &frame, LayoutGrid &grid, CellEditorOptions options,
                               CellEditorHooks hooks)
    : CellEditorGrid(grid, frame.sharedConnection(), frame.messageTitle(), std::move(options), std::move(hooks))
{
    // Set only after the delegated constructor has run, so connectGrid() and setupSumGrid() run
    // while frame_ is still null. The frame is kept by address and must outlive the engine.
    frame_ = &frame;
}

// The grid becomes the QObject parent, so it deletes an engine that still exists when it goes
// itself.
CellEditorGrid::CellEditorGrid(LayoutGrid &grid, std::shared_ptr<Connection> conn, QString messageTitle,
                               CellEditorOptions options, CellEditorHooks hooks)
    : QObject(&grid), grid_(grid), conn_(std::move(conn)), messageTitle_(std::move(messageTitle)),
      options_(std::move(options)), hooks_(std::move(hooks))
{
    grid_.setEditable(Grid::EditByKeyboardMouse);
    // Columns left of BeginCol (the line marker among them) are never shown.
    for (int c = 0; c < grid_.beginCol() && c < grid_.cols(); ++c)
        grid_.setColHidden(c, true);
    connectGrid();
    setupSumGrid();
}

CellEditorGrid::~CellEditorGrid() = default;

int CellEditorGrid::showMessage(const QString &text, int kind, int icon) const
{
    if (frame_)
        return frame_->ShowMsg(text, kind, icon, grid_.window());
    return ShowMsg(messageTitle_, text, kind, icon, grid_.window());
}

// ---- lines ------------------------------------------------------------------

bool CellEditorGrid::isLineUsed(int row) const
{
    // Rows outside the data area count as not used, which lets copyLine() pass the cursor's row
    // without a test of its own.
    if (row < grid_.fixedRows() || row >= grid_.rows())
        return false;
    // Without the marker the state is read from the cells, so a line becomes free again once its
    // editable cells are blank.
    if (!options_.lineMarker)
        return !isLineEmpty(row);
    return grid_.textMatrix(row, 0) == kMarker;
}

void CellEditorGrid::appendEmptyRow()
{
    grid_.setRows(grid_.rows() + 1);
    const double h = grid_.layout().settings.DataRowHeight;
    if (h > 0)
        grid_.setRowHeight(grid_.rows() - 1, int(std::lround(h)));
}

void CellEditorGrid::markLineUsed(int row)
{
    // The isLineUsed() test makes a second commit in the same row harmless: no further spare row
    // is added.
    if (!options_.lineMarker || row < grid_.fixedRows() || row >= grid_.rows() || isLineUsed(row))
        return;
    grid_.setTextMatrix(row, 0, kMarker);
    const int assistant = grid_.layout().settings.AssistantRows.toInt();
    // With 10 rows and 2 assistant rows, marking row 7 or a later one adds a row.
    if (row >= grid_.rows() - assistant - 1)
        appendEmptyRow();
}

bool CellEditorGrid::isLineEmpty(int row) const
{
    // Text in columns that are not edited does not make a line used.
    for (int c = grid_.beginCol(); c < grid_.cols(); ++c)
        if (grid_.layout().column(c).Edit && !grid_.textMatrix(row, c).trimmed().isEmpty())
            return false;
    return true;
}

int CellEditorGrid::firstFreeRow() const
{
    for (int r = grid_.fixedRows(); r < grid_.rows(); ++r)
        if (!isLineUsed(r))
            return r;
    return grid_.rows();
}

int CellEditorGrid::usedLines() const
{
    int n = 0;
    for (int r = grid_.fixedRows(); r < grid_.rows(); ++r)
        n += isLineUsed(r) ? 1 : 0;
    return n;
}

int CellEditorGrid::visibleDataRows() const
{
    // Without a layout height, the height of row 0 stands in when there is a fixed row.
    const double rowTwips = grid_.layout().settings.DataRowHeight > 0 ? grid_.layout().settings.DataRowHeight
                                                                     : grid_.rowHeight(grid_.fixedRows() > 0 ? 0 : -1);
    if (rowTwips <= 0)
        return 1;
    const double heightTwips = double(grid_.viewport()->height()) * kTwipsPerPixel96;
    const double headTwips = grid_.fixedRows() > 0 ? double(grid_.rowHeight(0)) * grid_.fixedRows() : 0.0;
    const int assistant = grid_.layout().settings.AssistantRows.toInt();
    // Example in twips: height 6000, one header row of 300, data rows of 300 and 2 assistant rows
    // give 5700 / 300 = 19, less 3, so 16. The result is at least 1, however low the window is.
    return std::max(1, int((heightTwips - headTwips) / rowTwips) - assistant - 1);
}

void CellEditorGrid::ensureRows()
{
    const int assistant = grid_.layout().settings.AssistantRows.toInt();
    // Adds back the assistant rows and the one row that visibleDataRows() took off. With 1 fixed
    // row, 16 visible and 2 assistant rows this gives 20 rows, which fill the height.
    const int needed = grid_.fixedRows() + visibleDataRows() + assistant + 1;
    const double h = grid_.layout().settings.DataRowHeight;
    if (grid_.rows() < needed) {
        const int from = grid_.rows();
        grid_.setRows(needed);
        for (int r = std::max(from, grid_.fixedRows()); h > 0 && r < grid_.rows(); ++r)
            grid_.setRowHeight(r, int(std::lround(h)));
        return;
    }
    // Each added row moves the tested row down by one, until it is a free one. With 10 rows, all 9
    // data rows used and 2 assistant rows, rows 7, 8 and 9 are found used and the grid ends at 13
    // rows.
    while (options_.lineMarker && grid_.rows() - assistant - 1 >= grid_.fixedRows()
           && isLineUsed(grid_.rows() - assistant - 1))
        appendEmptyRow();
}

void CellEditorGrid::clearLines()
{
    // The editor is cancelled, not committed, because its row is about to go.
    hideEditor();
    grid_.setRows(grid_.fixedRows());
    ensureRows();
    updateSums();
    // No line is left that a pending check could refer to.
    cellChecked_ = lineChecked_ = true;
}

// ---- sums -------------------------------------------------------------------

void CellEditorGrid::setupSumGrid()
{
    Grid *sum = options_.sumGrid;
    if (!sum)
        return;
    if (!grid_.layout().settings.ShowSumGrid) {
        sum->hide();
        return;
    }
    sum->setEnabled(false);
    sum->setFixedRows(0);
    sum->setRows(1);
    sum->followColumns(&grid_);
    const int begin = grid_.beginCol();
    if (begin < sum->cols()) {
        sum->setTextMatrix(0, begin, options_.sumCaption);
        sum->setColAlignment(begin, 3);
    }
    // Alignment and format are copied so that a total looks like the cells it adds up; the
    // caption's column keeps its own alignment.
    for (int c = 0; c < grid_.cols(); ++c) {
        sum->setColAlignment(c, c == begin ? 3 : grid_.colAlignment(c));
        sum->setColFormat(c, grid_.colFormat(c));
    }
    sum->show();
    updateSums();
}

void CellEditorGrid::updateColumnSum(int col)
{
    Grid *sum = options_.sumGrid;
    const LayoutColumn &lc = grid_.layout().column(col);
    // updateSums() passes every column from beginCol on, so this test sorts out those without a
    // sum and those the strip does not have.
    if (!sum || !lc.Sum || col >= sum->cols())
        return;
    double total = 0;
    for (int r = grid_.fixedRows(); r < grid_.rows(); ++r)
        if (isLineUsed(r))
            total += Val(grid_.textMatrix(r, col));
    // Lines of 5 and -5 add up to 0: the cell is empty with ZeroEmpty and shows "0" without it.
    sum->setTextMatrix(0, col, total == 0 && lc.ZeroEmpty ? QString() : sumText(total));
}

void CellEditorGrid::updateSums()
{
    for (int c = grid_.beginCol(); c < grid_.cols(); ++c)
        updateColumnSum(c);
}

void CellEditorGrid::changed()
{
    // The sums come first, so the form's hook can read the new totals from the strip.
    updateSums();
    if (hooks_.linesChanged)
        hooks_.linesChanged();
}

// ---- editing ----------------------------------------------------------------

bool CellEditorGrid::isEditMode() const
{
    return !hooks_.isEditMode || hooks_.isEditMode();
}

bool CellEditorGrid::isTarget(int col) const
{
    // The range test stands first so that column() is not asked for an index outside the grid.
    return col >= grid_.beginCol() && col < grid_.cols() && grid_.layout().column(col).Edit && !grid_.colHidden(col);
}

void CellEditorGrid::openEditor()
{
    // An editor already open is left alone and keeps what was typed.
    if (!isEditMode() || grid_.isEditing())
        return;
    grid_.showCell(grid_.row(), grid_.col());
    grid_.editCell();
}

bool CellEditorGrid::commitEditor()
{
    if (!grid_.isEditing())
        return true;
    return grid_.finishEditing(false);
}

void CellEditorGrid::hideEditor()
{
    if (grid_.isEditing())
        grid_.finishEditing(true);
}

bool CellEditorGrid::finishEditing()
{
    // The commit has to come first: its afterEdit handler sets the flags and the cell tested
    // below.
    if (!commitEditor())
        return false;
    // A changed cell not yet accepted (its editor may have closed on a refusal) is checked again.
    if (!cellChecked_ && hooks_.checkCell && editRow_ >= grid_.fixedRows() && editRow_ < grid_.rows()) {
        if (!hooks_.checkCell(editRow_, editCol_))
            return false;
        cellChecked_ = true;
    }
    // The line check takes the cursor's row, whereas the cell check above took the remembered
    // cell.
    const int row = grid_.row();
    if (row < grid_.fixedRows())
        return true;
    // With saveLineOnLeave the hook runs for a used line on each call, even when nothing changed
    // since the last one.
    if ((!lineChecked_ || (options_.saveLineOnLeave && isLineUsed(row))) && hooks_.checkLine) {
        if (!hooks_.checkLine(row))
            return false;
    }
    lineChecked_ = true;
    return true;
}

void CellEditorGrid::moveTo(int row, int col)
{
    // The old value is put back rather than false, so a call made while quiet_ is already on does
    // not end it early.
    const bool was = quiet_;
    quiet_ = true;
    grid_.select(row, col);
    grid_.showCell(row, col);
    quiet_ = was;
}

void CellEditorGrid::nextEditableCell()
{
    if (!commitEditor())
        return;
    const int rows = grid_.rows();
    int r = grid_.row();
    int c = grid_.col() + 1;
    // From the last column the search goes on in the next row; in the last row it starts again at
    // that same row's first column.
    if (c > grid_.cols() - 1) {
        if (r < rows - 1)
            ++r;
        c = grid_.beginCol();
    }
    // When no editable cell follows, r ends equal to rows and the cursor stays, with the editor
    // already closed.
    while (r <= rows - 1) {
        if (isTarget(c))
            break;
        if (++c > grid_.cols() - 1) {
            ++r;
            c = grid_.beginCol();
        }
    }
    if (r <= rows - 1) {
        // The move is made without quiet_, so leaving() can refuse it and jumpToFirstFreeLine()
        // can redirect it. That is why the cell to show is read back from the grid.
        grid_.select(r, c);
        grid_.showCell(grid_.row(), grid_.col());
    }
}

void CellEditorGrid::previousEditableCell()
{
    const int begin = grid_.beginCol();
    const int col = grid_.col();
    // Tested before the commit: with nowhere to go, the editor stays open with its text.
    if (col <= begin || (col == begin + 1 && !isTarget(begin)))
        return;
    if (!commitEditor())
        return;
    int c = col - 1;
    while (c > begin) {
        if (c == begin + 1 && !isTarget(begin))
            return;   // the editor is closed; the cell stays
        if (isTarget(c))
            break;
        --c;
    }
    // The search stays within the row. c equals begin only when that column is itself editable,
    // since the tests above return otherwise.
    grid_.select(grid_.row(), c);
}

void CellEditorGrid::openLookup()
{
    const int row = grid_.row();
    const int col = grid_.col();
    if (!isEditMode() || !hooks_.lookup || !grid_.layout().column(col).Help || row < grid_.fixedRows())
        return;
    if (!grid_.isEditing())
        openEditor();
    // The beforeEdit handler may have cancelled the editor, for a column that is not edited or a
    // combo list that could not be read.
    if (!grid_.isEditing())
        return;
    QString code, name;
    if (!hooks_.lookup(row, col, grid_.editText().trimmed(), code, name) || code.isEmpty())
        return;
    // The choice goes into the editor and not into the cell, so it is committed, trimmed and
    // checked like typed text.
    grid_.setEditText(grid_.layout().column(col).HelpReturnValue != 0 ? name : code);
    if (QWidget *w = grid_.editWindow())
        w->setFocus();
}

void CellEditorGrid::limitsOf(int col, int &whole, int &decimals) const
{
    const LayoutColumn &lc = grid_.layout().column(col);
    whole = lc.IntLength;
    decimals = lc.DeciLength;
    if (lc.DataType >= 8 && lc.DataType <= 12 && hooks_.digitLimits) {
        // The hook goes before the login's figures. It gets the layout's lengths by reference, so
        // those hold when it changes nothing.
        hooks_.digitLimits(lc.DataType, whole, decimals);
        return;
    }
    if (lc.DataType >= 8 && lc.DataType <= 12 && frame_) {
        const LoginContext &l = frame_->login();
        const auto pick = [&](int digits, int decs) {
            // One digit more than the decimals is taken off: 16 digits with 2 decimals leave 13
            // whole digits.
            whole = digits - decs - 1;
            decimals = decs;
        };
        // The outer test admits only types 8 to 12, so the last branch is left with type 10.
        if (lc.DataType == 8 || lc.DataType == 11)
            pick(l.AmountDigits, l.AmountDecimals);
        else if (lc.DataType == 9 || lc.DataType == 12)
            pick(l.QuantityDigits, l.QuantityDecimals);
        else
            pick(l.PriceDigits, l.PriceDecimals);
    }
}

void CellEditorGrid::editorTextEdited(QLineEdit *line, int col)
{
    if (limiting_)
        return;
    // Rewriting the text emits textChanged again, which is connected to this method; the flag
    // stops the nested call.
    limiting_ = true;
    const LayoutColumn &lc = grid_.layout().column(col);
    CleanTextByType(line, lc.DataType);
    int whole = 0, decimals = 0;
    limitsOf(col, whole, decimals);
    const bool byLogin = lc.DataType >= 8 && lc.DataType <= 12;
    // For types 8 to 12 a whole length of 0 or less means no limit: login figures of 0 digits and
    // 0 decimals give -1. For other types, one length other than 0 is enough to limit the text.
    if ((byLogin && whole > 0) || (!byLogin && (whole != 0 || decimals != 0)))
        LimitNumberDigits(line, whole, decimals);
    limiting_ = false;
}

void CellEditorGrid::attachEditor(int row, int col, QWidget *editor)
{
    editor_ = editor;
    editRow_ = row;
    editCol_ = col;
    // The afterEdit handler compares against this text, so typing the same value again asks for no
    // new check.
    editOldText_ = grid_.textMatrix(row, col).trimmed();
    // Watch the editor's keys before the grid does (the last filter runs first).
    editor->installEventFilter(this);
    // Keys go to the child that has the focus, such as the text box beside a lookup button, so the
    // children are watched too.
    const auto children = editor->findChildren<QWidget *>();
    for (QWidget *w : children)
        w->installEventFilter(this);
    QLineEdit *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        line = editor->findChild<QLineEdit *>();
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        line = combo->lineEdit();
    // Combos get neither a length nor a digit limit. For the others the connection ends with the
    // line itself, so the captured pointer is not used after the line is gone.
    if (line && !qobject_cast<QComboBox *>(editor)) {
        const int length = grid_.layout().column(col).TextLength;
        line->setMaxLength(length > 0 ? length : 3000);
        connect(line, &QLineEdit::textChanged, this, [this, line, col] { editorTextEdited(line, col); });
    }
}

// True means the key is used up here and the editor does not get it.
bool CellEditorGrid::editorKey(QObject *, int key, Qt::KeyboardModifiers)
{
    QLineEdit *line = editor_ ? qobject_cast<QLineEdit *>(editor_.data()) : nullptr;
    if (!line && editor_)
        line = editor_->findChild<QLineEdit *>();
    const bool combo = editor_ && qobject_cast<QComboBox *>(editor_.data());
    switch (key) {
    case Qt::Key_F2:
        openLookup();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        nextEditableCell();
        return true;
    case Qt::Key_Right:
        // In "125" Right leaves the cell from position 3 or with the whole text selected; from
        // position 1 it moves within the text. In an empty text both Right and Left leave at once.
        if (combo || (line && (line->cursorPosition() == line->text().size()
                               || line->selectedText().size() == line->text().size()))) {
            nextEditableCell();
            return true;
        }
        return false;
    case Qt::Key_Left:
        if (combo || (line && line->cursorPosition() == 0 && !line->hasSelectedText())) {
            previousEditableCell();
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // A combo keeps Up and Down for walking through its list.
        if (combo)
            return false;
        const int r = grid_.row() + (key == Qt::Key_Up ? -1 : 1);
        // The key is used up even when the commit is refused or no row lies in that direction.
        if (!commitEditor())
            return true;
        if (r >= grid_.fixedRows() && r < grid_.rows())
            grid_.select(r, grid_.col());
        return true;
    }
    default:
        return false;
    }
}

bool CellEditorGrid::eventFilter(QObject *watched, QEvent *event)
{
    // editor_ is a QPointer and turns null when the editor is deleted; keys then take the normal
    // way.
    if (event->type() == QEvent::KeyPress && editor_) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (editorKey(watched, ke->key(), ke->modifiers()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void CellEditorGrid::jumpToFirstFreeLine()
{
    const int row = grid_.row();
    if (!options_.lineMarker || row < grid_.fixedRows() || isLineUsed(row))
        return;
    // With rows 1 to 3 used, a click in row 7 lands in row 4 of the same column, so typing cannot
    // leave a gap in the block. moveTo() keeps this move from calling the method again.
    const int free = std::min(firstFreeRow(), grid_.rows() - 1);
    if (free != row)
        moveTo(free, grid_.col());
}

bool CellEditorGrid::leaving(int oldRow, int oldCol, int newRow, int)
{
    if (quiet_)
        return true;
    if (oldRow < grid_.fixedRows())
        return true;
    // Only the cell whose change is still pending is checked; leaving another cell asks nothing.
    if (!cellChecked_ && hooks_.checkCell && editRow_ == oldRow && editCol_ == oldCol) {
        if (!hooks_.checkCell(oldRow, oldCol))
            return false;
        cellChecked_ = true;
    }
    // Moving within a row leaves lineChecked_ as it is, so the line is checked once, on the way
    // out of it.
    if (newRow != oldRow) {
        const bool save = options_.saveLineOnLeave && isLineUsed(oldRow);
        if ((save || !lineChecked_) && hooks_.checkLine && !hooks_.checkLine(oldRow))
            return false;
        lineChecked_ = true;
    }
    return true;
}

void CellEditorGrid::connectGrid()
{
    connect(&grid_, &Grid::beforeEdit, this, [this](int row, int col, bool &cancel) {
        const LayoutColumn &lc = grid_.layout().column(col);
        if (!isEditMode() || row < grid_.fixedRows() || !lc.Edit || lc.Boolean) {
            // An editable Boolean column is let through here without a list.
            cancel = !isEditMode() || row < grid_.fixedRows() || !lc.Edit;
            return;
        }
        // The editor's shape comes from the column: a list-only combo, a text
        // box with a lookup button, or a plain text box.
        QString list;
        if (lc.Combo && conn_) {
            try {
                list = readComboList(*conn_, lc.ComboCode, grid_.textMatrix(row, col).trimmed(), 0).items.join(u'|');
            } catch (const DbError &e) {
                // The exception is handled here because it must not pass through Qt's event
                // handling. The cell then stays closed.
                showMessage(e.text(), kMsgOk, kIconError);
                cancel = true;
                return;
            }
        } else if (lc.Help && hooks_.lookup) {
            list = QStringLiteral("...");
        }
        // Set even when empty, which takes away a list left from an earlier edit of the column.
        grid_.setColComboList(col, list);
    });
    connect(&grid_, &Grid::editorOpened, this, [this](int row, int col, QWidget *editor) { attachEditor(row, col, editor); });
    connect(&grid_, &Grid::keyPressEdit, this, [this](int, int col, int &key) {
        if (key == 13 || key == 27 || key == 0)
            return;
        const QLineEdit *line = editor_ ? editor_->findChild<QLineEdit *>() : nullptr;
        if (!line && editor_)
            line = qobject_cast<QLineEdit *>(editor_.data());
        qint16 code = key == 8 ? qint16(8) : KeyCodeOf(QChar(key));
        if (line)
            FilterKeyByType(line, grid_.layout().column(col).DataType, code, baseDataBuild());
        else
            FilterKeyByType(QString(), 0, grid_.layout().column(col).DataType, code);
        // Only a refusal is taken over from the filter; another change it makes to code does not
        // reach the key.
        if (code == 0)
            key = 0;
    });
    connect(&grid_, &Grid::validateEdit, this, [](int, int, QString &text, bool &) { text = text.trimmed(); });
    connect(&grid_, &Grid::afterEdit, this, [this](int row, int col) {
        const QString now = grid_.textMatrix(row, col).trimmed();
        // A Boolean cell counts as changed each time, without regard to editOldText_.
        if (grid_.layout().column(col).Boolean || now != editOldText_) {
            cellChecked_ = false;
            lineChecked_ = false;
        }
        // Only text marks the line. Clearing a cell does not take an existing mark away.
        if (!now.isEmpty())
            markLineUsed(row);
        editRow_ = row;
        editCol_ = col;
        // A Boolean cell is checked at once. After a refusal cellChecked_ stays false, so leaving
        // the cell asks again.
        if (grid_.layout().column(col).Boolean && hooks_.checkCell) {
            if (hooks_.checkCell(row, col))
                cellChecked_ = true;
        }
        // Comes after markLineUsed(), because the sums count used lines only.
        changed();
    });
    connect(&grid_, &Grid::beforeRowColChange, this, [this](int oldRow, int oldCol, int newRow, int newCol, bool &cancel) {
        if (!leaving(oldRow, oldCol, newRow, newCol))
            cancel = true;
    });
    connect(&grid_, &Grid::rowColChange, this, [this] {
        if (!quiet_)
            jumpToFirstFreeLine();
    });
    connect(&grid_, &Grid::keyDown, this, [this](int &key, Qt::KeyboardModifiers mods) {
        const bool edit = isEditMode();
        switch (key) {
        case Qt::Key_F2:
            if (edit) {
                // In a column without a lookup, F2 just opens the editor.
                openEditor();
                openLookup();
            }
            key = 0;
            break;
        case Qt::Key_Delete:
            if (edit)
                deleteLine();
            key = 0;
            break;
        case Qt::Key_Insert:
            if (edit)
                insertLine();
            key = 0;
            break;
        case Qt::Key_C:
            // C without Alt is left alone, so that it can be typed into a cell.
            if (mods & Qt::AltModifier) {
                if (edit)
                    copyLine();
                key = 0;
            }
            break;
        default:
            break;
        }
    });
    connect(&grid_, &Grid::keyPress, this, [this](int &key) {
        if (!isEditMode()) {
            key = 0;
            return;
        }
        if (key == 13) {
            key = 0;
            nextEditableCell();
        } else if (!isTarget(grid_.col()) || grid_.row() < grid_.fixedRows()) {
            // Space and Backspace, 32 and 8, match none of these branches on an editable cell and
            // go on to the grid unfiltered.
            key = 0;
        } else if (key > 32 && !grid_.layout().column(grid_.col()).Combo) {
            qint16 code = KeyCodeOf(QChar(key));
            FilterKeyByType(QString(), 0, grid_.layout().column(grid_.col()).DataType, code,
                            baseDataBuild());
            // A refused character is dropped before an editor opens for it.
            if (code == 0)
                key = 0;
        } else if (key > 32) {
            // A combo column opens its list; the character is not given to it.
            key = 0;
            openEditor();
        }
    });
    connect(&grid_, &Grid::cellButtonClick, this, [this](int, int) { openLookup(); });
}

// ---- line operations ------------------------------------------------------------

void CellEditorGrid::insertLine()
{
    if (grid_.isEditing() || !finishEditing() || grid_.row() < grid_.fixedRows())
        return;
    const int row = grid_.row();
    const int col = grid_.col();
    grid_.setRows(grid_.rows() + 1);
    // Runs from the bottom up, so each row is read before it is overwritten. Column 0 is included,
    // so the marks move with their lines.
    for (int r = grid_.rows() - 1; r > row; --r)
        for (int c = 0; c < grid_.cols(); ++c)
            grid_.setTextMatrix(r, c, grid_.textMatrix(r - 1, c));
    for (int c = 0; c < grid_.cols(); ++c)
        grid_.setTextMatrix(row, c, QString());
    const double h = grid_.layout().settings.DataRowHeight;
    if (h > 0)
        grid_.setRowHeight(row, int(std::lround(h)));
    // With rows 1 to 3 used, inserting at row 2 finds the old line in row 3 and keeps the longer
    // grid; the new line is marked although empty, so the block has no gap. At free row 5 the
    // added row is taken off again.
    if (!isLineUsed(row + 1))
        grid_.setRows(grid_.rows() - 1);   // in the free rows: the length stays
    else if (options_.lineMarker)
        grid_.setTextMatrix(row, 0, kMarker);
    moveTo(row, col);
    // The inserted line counts as unchecked, so leaving it runs checkLine even if nothing was
    // typed.
    lineChecked_ = false;
    changed();
}

bool CellEditorGrid::deleteLine()
{
    const int row = grid_.row();
    const int col = grid_.col();
    if (row < grid_.fixedRows() || !isLineUsed(row))
        return false;
    const bool wasEditing = grid_.isEditing();
    if (wasEditing)
        grid_.finishEditing(false);
    if (grid_.layout().settings.DeleteRowAsk) {
        const int last = grid_.cols() - 1;
        grid_.setRangeBackColor(row, grid_.beginCol(), row, last, QColor(255, 0, 0));
        const int answer = showMessage(options_.deleteQuestion, kMsgOkCancel, kIconQuestion);
        // The red is taken off before the answer is looked at, so Cancel leaves no painted row
        // behind.
        grid_.setRangeBackColor(row, grid_.beginCol(), row, last, QColor());
        if (answer != kAnswerOk) {
            moveTo(row, col);
            if (wasEditing)
                openEditor();
            return false;
        }
    }
    // Asked before the rows move up, while the row number still names the line to be removed.
    if (hooks_.removeLine && !hooks_.removeLine(row))
        return false;
    // Shortening the grid can move the cursor, and that must not start a check on a line that is
    // already gone.
    quiet_ = true;
    for (int r = row; r < grid_.rows() - 1; ++r)
        for (int c = 0; c < grid_.cols(); ++c)
            grid_.setTextMatrix(r, c, grid_.textMatrix(r + 1, c));
    grid_.setRows(grid_.rows() - 1);
    quiet_ = false;
    const int assistant = grid_.layout().settings.AssistantRows.toInt();
    // Makes up for the removed row when the grid would no longer fill its height.
    if (grid_.rows() < grid_.fixedRows() + visibleDataRows() + assistant + 1)
        appendEmptyRow();
    moveTo(std::min(row, grid_.rows() - 1), col);
    // A pending check would belong to the deleted line, and its row number now names the next one.
    cellChecked_ = lineChecked_ = true;
    changed();
    return true;
}

bool CellEditorGrid::copyLine()
{
    if (!isEditMode() || grid_.fixedRows() == grid_.rows())
        return false;
    const int source = grid_.row();
    if (!isLineUsed(source))
        return false;
    const int target = firstFreeRow();
    if (target >= grid_.rows()) {
        showMessage(options_.copyRefused, kMsgOk, kIconError);
        return false;
    }
    // Column 0 is copied as well, so the target is marked without markLineUsed(); ensureRows()
    // then restores the spare rows.
    for (int c = 0; c < grid_.cols(); ++c)
        grid_.setTextMatrix(target, c, grid_.textMatrix(source, c));
    ensureRows();
    changed();
    return true;
}

} // namespace qorv
