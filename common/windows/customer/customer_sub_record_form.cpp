/*
 * Shows the records of one customer as an editable grid, where column 0 marks a data line and
 * column 1 holds the record's key. openFor loads the layout once and has LoadLines fill the grid.
 * Typing then marks a line through MarkLine, and the grid's saveRow hook hands a line to SaveLine,
 * which inserts or updates it. Derived windows supply the statement, the cell fill, the cell test
 * and the values to store. Code that moves the cursor or changes rows sets internalMove_ and the
 * grid's movingByCode first, so that the window's own cursor handler stays out of it.
 */
#include "common/windows/customer/customer_sub_record_form.h"

#include "common/forms/celledit/saving_hint.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/controls/tool_keys.h"
#include "common/forms/controls/window_shape.h"
#include "common/forms/print/grid_print.h"
#include "common/forms/print/page_setup_dialog.h"
#include "common/forms/print/preview_window.h"
#include "common/documents/values/failure_texts.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace qorv {

namespace {

// Text of column 0 that tells a data line from a spare one; isDataLine compares the cell with
// exactly this.
const QString kMark = QStringLiteral("*");
const QString kDeleteFailed = QStringLiteral("删除过程中出现错误!");
const QString kAskDelete = QStringLiteral("请确认是否删除当前记录?");

}   // namespace

// printer reads settings.table while s_ takes settings by move. Members are initialised in the
// order the class declares them, so printer has to stay declared before s_, or it would get an
// emptied name.
CustomerSubRecordForm::CustomerSubRecordForm(LibraryFrame& frame, SubRecordSettings settings, QWidget* parent)
    : QDialog(parent), WglrGrid(frame, this), printer(frame, settings.table, this), frame_(frame),
      s_(std::move(settings)), conn_(frame.sharedConnection())
{
    setObjectName(s_.windowName);
    setWindowTitle(s_.title);
    // Without an order column of their own, the records are ordered by their key.
    if (s_.orderColumn.isEmpty())
        s_.orderColumn = s_.keyColumn;
    buildWindow();
    wireGrid();
}

CustomerSubRecordForm::~CustomerSubRecordForm() = default;

// A missing connection is raised as a DbError, so that the handlers that report failed statements
// report it too.
Connection& CustomerSubRecordForm::db()
{
    if (!conn_)
        throw DbError(DbError::Other, QStringLiteral("no connection"));
    return *conn_;
}

void CustomerSubRecordForm::buildWindow()
{
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    Tlb_Action = textToolBar(this, QStringLiteral("Tlb_Action"));
    top->addWidget(Tlb_Action);
    const ToolKey setup {"ymsz", "设置", s_.pageSetupTip ? "打印页面设置" : ""};
    addToolKeys(Tlb_Action, {setup, kPrintKey, kPreviewKey, kDeleteLineKey, kHelpKey, kCloseKey}, this,
                [this](const QString& k) { runKey(k); });

    // The title band: the member's title large, the customer below it.
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("Pic_Title"));
    band->setStyleSheet(QStringLiteral("#Pic_Title { background: #EAF4FC; }"));
    auto* bandLayout = new QVBoxLayout(band);
    tsLabel = new QLabel(s_.title, band);
    tsLabel->setObjectName(QStringLiteral("tsLabel"));
    QFont f = tsLabel->font();
    f.setPointSizeF(f.pointSizeF() * 1.8);
    f.setBold(true);
    tsLabel->setFont(f);
    tsLabel->setAlignment(Qt::AlignCenter);
    bandLayout->addWidget(tsLabel);
    Lab_Title = new QLabel(QStringLiteral("客户编码"), band);
    Lab_Title->setObjectName(QStringLiteral("Lab_Title"));
    bandLayout->addWidget(Lab_Title);
    top->addWidget(band);
    WglrGrid.setObjectName(QStringLiteral("WglrGrid"));
    top->addWidget(&WglrGrid, 1);
    top->addWidget(savingHint(this));
    applyWindowShape(*this, {.width = 11400, .height = 7725, .border = WindowBorder::Fixed});

    // The first function looks the tool key up by name at the time of use, the second runs it.
    auto shortcut = [this](QKeySequence seq, const char* k) {
        const QString name = QString::fromLatin1(k);
        addKeyShortcut(
            this, seq, [this, name] { return key(name); },
            [this, name] {
                if (name == QLatin1String("dy"))
                    PrintLines(false);   // Ctrl+P prints without ending an open edit
                else
                    runKey(name);
            });
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), "dy");
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_X), "fh");
    shortcut(QKeySequence(Qt::Key_F1), "bz");
}

// Finds a tool key by the object name it was added under, such as "dy"; an unknown name gives
// nullptr.
QAction* CustomerSubRecordForm::key(const QString& name) const
{
    for (QAction* a : Tlb_Action->actions())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// Common end point of tool keys and shortcuts. Preview and print first store the open line and do
// nothing when that is refused, so paper and table agree. A DbError from any branch ends here as a
// message.
void CustomerSubRecordForm::runKey(const QString& k)
{
    try {
        if (k == QLatin1String("ymsz"))
            printer.showPageSetup();
        else if (k == QLatin1String("yl")) {
            if (CommitPending())
                PrintLines(true);
        } else if (k == QLatin1String("dy")) {
            if (CommitPending())
                PrintLines(false);
        } else if (k == QLatin1String("sh"))
            DeleteLine();
        else if (k == QLatin1String("bz"))
            frame_.PressF1();
        else if (k == QLatin1String("fh"))
            close();
    } catch (const DbError& e) {
        frame_.ShowMsg(e.text(), kMsgOk, kIconError, this);
    }
}

// ------------------------------------------------------------------ opening and load

void CustomerSubRecordForm::loadLayout()
{
    // The grid's editors (lists, lookups, lengths, key filters) come with its layout.
    WglrGrid.load(s_.table);
    const GridSettings& g = WglrGrid.layout().settings;
    // Negative counts become 0; the spare line arithmetic relies on both numbers being at least 0.
    keepRows_ = std::max(0, int(Val(g.KeepDataRows.toString())));
    assistantRows_ = std::max(0, int(Val(g.AssistantRows.toString())));
    // Set last: if the load throws, the next openFor tries it again, and closeEvent does not store
    // widths of a layout that never arrived.
    layoutLoaded_ = true;
}

// Changing to another customer first stores the pending line; if that fails, the result is false
// and the old customer stays with caption and lines. For the same customer the lines are kept and
// just the caption is renewed.
bool CustomerSubRecordForm::openFor(const QString& customerCode, const QString& caption)
{
    if (!layoutLoaded_)
        loadLayout();
    else if (customerCode.trimmed() != customer_ && !CommitPending())
        return false;
    Lab_Title->setText(caption);
    // A grid with nothing below its header is loaded even for an unchanged customer, which covers
    // a first opening with an empty code.
    if (customerCode.trimmed() != customer_ || WglrGrid.rows() <= WglrGrid.fixedRows()) {
        // Has to come before LoadLines, which reads the records of customer_.
        customer_ = customerCode.trimmed();
        LoadLines();
    }
    return true;
}

CustomerRecordTable CustomerSubRecordForm::recordTable() const { return {s_.table, s_.keyColumn, s_.orderColumn}; }

QString CustomerSubRecordForm::loadStatement() const { return customerRecordsStatement(recordTable()); }

void CustomerSubRecordForm::LoadLines()
{
    // The records are read before the grid is touched, so a failed read leaves the lines on show
    // as they were.
    const RecordSet rs = customerRecords(db(), loadStatement(), customer_);
    internalMove_ = true;
    WglrGrid.setMovingByCode(true);
    WglrGrid.setRedraw(false);
    // Cutting back to the header rows drops the previous customer's lines and marks.
    WglrGrid.setRows(WglrGrid.fixedRows());
    const int height = int(std::lround(WglrGrid.layout().settings.DataRowHeight));
    for (const Row r : rs) {
        const int row = WglrGrid.rows();
        WglrGrid.setRows(row + 1);
        WglrGrid.setTextMatrix(row, 0, kMark);
        const QVariant key = r.value(s_.keyColumn);
        // A null key is written as "0", which SaveLine takes for a record not yet inserted.
        WglrGrid.setTextMatrix(row, 1, key.isNull() ? QStringLiteral("0") : QString::number(key.toLongLong()));
        fillLine(r, row);
        if (height > 0)
            WglrGrid.setRowHeight(row, height);
    }
    WglrGrid.setRedraw(true);
    EnsureSpareLines();
    // Filling the cells is no edit, so nothing is left waiting to be stored.
    WglrGrid.setRowSaved(true);
    // The column is held to the last one, in case the layout's first editable position lies beyond
    // it.
    if (WglrGrid.rows() > WglrGrid.fixedRows())
        WglrGrid.select(WglrGrid.fixedRows(), std::min(WglrGrid.cols() - 1, WglrGrid.beginCol()));
    WglrGrid.setMovingByCode(false);
    internalMove_ = false;
}

// A spare line is a row without the mark in column 0; it takes the layout's row height when one is
// set.
void CustomerSubRecordForm::appendSpareLine()
{
    const int row = WglrGrid.rows();
    WglrGrid.setRows(row + 1);
    const int height = int(std::lround(WglrGrid.layout().settings.DataRowHeight));
    if (height > 0)
        WglrGrid.setRowHeight(row, height);
}

// Keeps a minimum size and at least assistantRows_ + 1 spare lines below the data. With 1 header
// row, keepRows_ 10 and assistantRows_ 2 the least is 14 rows. Twelve records fill rows 1 to 12,
// so the first loop goes from 13 to 14 rows; the second finds rows 11 and 12 marked and stops at
// 16, leaving rows 13 to 15 spare.
void CustomerSubRecordForm::EnsureSpareLines()
{
    const int least = WglrGrid.fixedRows() + keepRows_ + assistantRows_ + 1;
    while (WglrGrid.rows() < least)
        appendSpareLine();
    while (isDataLine(WglrGrid.rows() - assistantRows_ - 1))
        appendSpareLine();
}

// Rows outside the grid answer false, so callers may ask about row + 1 or a computed row without a
// test of their own.
bool CustomerSubRecordForm::isDataLine(int row) const
{
    return row >= WglrGrid.fixedRows() && row < WglrGrid.rows() && WglrGrid.textMatrix(row, 0) == kMark;
}

// Turns a spare line into a data line; header rows and marked lines are left alone. The line is
// noted as unsaved unless a different line is still waiting, whose note must not be overwritten.
void CustomerSubRecordForm::MarkLine(int row)
{
    if (row < WglrGrid.fixedRows() || isDataLine(row))
        return;
    WglrGrid.setTextMatrix(row, 0, kMark);
    // A marked line is stored (or, left empty, taken away) when the cursor leaves it.
    if (WglrGrid.rowSaved() || WglrGrid.dirtyRow() == row)
        WglrGrid.markRowUnsaved(row);
    // Marking near the end adds a row. With 14 rows and assistantRows_ 2, marking row 11 or a
    // later one brings a fifteenth.
    if (row >= WglrGrid.rows() - assistantRows_ - 1)
        appendSpareLine();
}

// Looks at editable columns alone, so text in a read-only column does not keep a line from
// counting as empty.
bool CustomerSubRecordForm::IsLineEmpty(int row) const
{
    for (int c = WglrGrid.beginCol(); c < WglrGrid.cols(); ++c)
        if (WglrGrid.layout().column(c).Edit && !WglrGrid.textMatrix(row, c).trimmed().isEmpty())
            return false;
    return true;
}

// Returns the topmost unmarked row, or -1 when there is none; callers must test for -1.
int CustomerSubRecordForm::firstSpareLine() const
{
    for (int r = WglrGrid.fixedRows(); r < WglrGrid.rows(); ++r)
        if (!isDataLine(r))
            return r;
    return -1;
}

// A column id the layout lacks reads as empty text, and setCell ignores it, so derived windows
// need not test for it.
QString CustomerSubRecordForm::cell(int row, const QString& id) const
{
    const int c = column(id);
    return c < 0 ? QString() : WglrGrid.textMatrix(row, c).trimmed();
}

void CustomerSubRecordForm::setCell(int row, const QString& id, const QString& text)
{
    const int c = column(id);
    if (c >= 0)
        WglrGrid.setTextMatrix(row, c, text);
}

// 0 means the line has no record yet: SaveLine then inserts instead of updating.
qint64 CustomerSubRecordForm::lineKey(int row) const
{
    return qint64(std::llround(Val(WglrGrid.textMatrix(row, 1).trimmed())));
}

// ------------------------------------------------------------------ editing

QString CustomerSubRecordForm::checkCell(int, int, QString&) { return QString(); }

void CustomerSubRecordForm::editorOpened(int, int) { }

// Moves the cursor without waking the rowColChange handler. movingByCode gets its former value
// back, but internalMove_ simply ends false, so a caller that still needs it set must set it
// again.
void CustomerSubRecordForm::moveTo(int row, int col)
{
    const bool byCode = WglrGrid.movingByCode();
    internalMove_ = true;
    WglrGrid.setMovingByCode(true);
    WglrGrid.select(row, col);
    WglrGrid.setMovingByCode(byCode);
    internalMove_ = false;
}

void CustomerSubRecordForm::wireGrid()
{
    // The grid opens, filters, commits and stores; the window adds its member's
    // cell test, the line marks, the spare lines and its own keys.
    WglrGrid.hooks.checkCell = [this](int row, int col, QString& text) {
        // Unchanged text passes untested, so a stored value that breaks the present rule does not
        // hold the user in the cell.
        if (text == WglrGrid.textBeforeEdit())
            return true;
        // checkCell may rewrite text, for example into a normalised date; the changed text goes
        // back to the grid through the reference.
        const QString why = checkCell(row, col, text);
        if (why.isEmpty())
            return true;
        frame_.ShowMsg(why, kMsgOk, kIconError, this);
        return false;
    };
    WglrGrid.hooks.saveRow = [this](int row) { return SaveLine(row); };

    connect(&WglrGrid, &Grid::beforeEdit, this, [this](int row, int col, bool& cancel) {
        // Columns with a list do not report to editorOpened, nor does an edit that was already
        // cancelled.
        if (!cancel && !WglrGrid.layout().column(col).Combo)
            editorOpened(row, col);
    });
    // A character that passes the column's filter makes the line a data line.
    connect(&WglrGrid, &Grid::keyPressEdit, this, [this](int row, int, int& key) {
        // Codes up to 32 are control keys and the space, which do not make a line a data line.
        if (key > 32)
            MarkLine(row);
    });
    connect(&WglrGrid, &Grid::keyPress, this, [this](int& key) {
        // Covers a character typed on the selected cell while the editor is not the one receiving
        // it.
        if (key > 32 && WglrGrid.isEditableCell(WglrGrid.row(), WglrGrid.col()))
            MarkLine(WglrGrid.row());
    });
    connect(&WglrGrid, &Grid::afterEdit, this, [this](int row, int col) {
        // Catches values that arrive without typing, such as one picked from a list; clearing a
        // cell marks nothing.
        if (!WglrGrid.textMatrix(row, col).trimmed().isEmpty())
            MarkLine(row);
    });
    connect(&WglrGrid, &Grid::rowColChange, this, [this] {
        if (internalMove_)
            return;
        // A spare line is entered at the first one.
        const int row = WglrGrid.row();
        // Keeps data lines free of gaps: with rows 1 to 4 filled, a click on row 9 lands on row 5
        // in the same column. moveTo sets internalMove_, so this handler does not run again for
        // that move.
        const int spare = firstSpareLine();
        if (row > spare && spare >= 0 && !isDataLine(row))
            moveTo(spare, WglrGrid.col());
        WglrGrid.showCell(WglrGrid.row(), WglrGrid.col());
    });
    connect(&WglrGrid, &Grid::keyDown, this, [this](int& key, Qt::KeyboardModifiers mods) {
        if (mods & (Qt::ControlModifier | Qt::AltModifier))
            return;
        if (key == Qt::Key_Delete) {
            // The key is zeroed because it has been dealt with here.
            key = 0;
            DeleteLine();
        } else if (key == Qt::Key_Insert) {
            key = 0;
            InsertLine();
        }
    });
}

// QDialog answers Escape with reject(), which bypasses the closeEvent below, so the current line
// would go unstored.
void CustomerSubRecordForm::keyPressEvent(QKeyEvent* e)
{
    // The apostrophe never reaches a control; Escape does not close the window.
    if (e->text() == QStringLiteral("'") || e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

// ------------------------------------------------------------------ saving

bool CustomerSubRecordForm::SaveLine(int row)
{
    // A spare line has nothing to store; true lets the cursor leave it.
    if (!isDataLine(row))
        return true;
    // An emptied line before the spare lines goes away without a write.
    if (IsLineEmpty(row) && row < WglrGrid.rows() - 1 && !isDataLine(row + 1)) {
        // Reached when the next row is not a data line. An emptied line between data lines does
        // not come here and goes through the required-cell test like any other.
        internalMove_ = true;
        const bool byCode = WglrGrid.movingByCode();
        WglrGrid.setMovingByCode(true);
        WglrGrid.removeItem(row);
        WglrGrid.setMovingByCode(byCode);
        internalMove_ = false;
        if (WglrGrid.rows() < WglrGrid.fixedRows() + keepRows_ + assistantRows_ + 1)
            appendSpareLine();
        // The unsaved note belonged to the row just removed and would otherwise point at its
        // successor.
        WglrGrid.setRowSaved(true);
        return true;
    }
    if (WglrGrid.rowSaved())
        return true;
    // False keeps the line unsaved, and openFor and closeEvent then stop as well.
    if (!WglrGrid.checkRequiredCells(row))
        return false;
    const qint64 key = lineKey(row);
    try {
        // lineValues is called inside the try, so a DbError it raises while gathering values is
        // reported like a failed write.
        const qint64 newKey = saveCustomerRecord(db(), recordTable(), customer_, key, lineValues(row, key == 0));
        // The line keeps the new key, so that its next save updates this record.
        if (key == 0)
            WglrGrid.setTextMatrix(row, 1, QString::number(newKey));
    } catch (const DbError& e) {
        // A failed insert leaves the key cell empty, so the next attempt inserts again.
        if (key == 0)
            WglrGrid.setTextMatrix(row, 1, QString());
        QString why = saveFailedText;
        // The database names its own column; the loop looks for the grid column bound to it and
        // shows that header's text. Without a match or with an empty header the database name is
        // used.
        if (e.kind() == DbError::ValueTooLong) {
            QString caption;
            for (int c = WglrGrid.beginCol(); c < WglrGrid.cols(); ++c)
                if (WglrGrid.layout().column(c).FieldsName.compare(e.column(), Qt::CaseInsensitive) == 0)
                    caption = WglrGrid.textMatrix(0, c).trimmed();
            why += QLatin1Char('\n') + DbError::valueTooLongText(caption.isEmpty() ? e.column() : caption);
        } else {
            why += QLatin1Char('\n') + e.text();
        }
        frame_.ShowMsg(why, kMsgOk, kIconError, this);
        return false;
    }
    return true;
}

// Ends an open edit and stores the current line; the storing comes back through hooks.saveRow to
// SaveLine. False means something was refused and the caller should not go on.
bool CustomerSubRecordForm::CommitPending() { return WglrGrid.finishEditAndSave(); }

void CustomerSubRecordForm::InsertLine()
{
    if (WglrGrid.isEditing() || !CommitPending())
        return;
    // Read after the commit, since SaveLine may have removed a row.
    const int row = WglrGrid.row();
    if (row < WglrGrid.fixedRows() || row >= WglrGrid.rows() - 1)
        return;
    internalMove_ = true;
    WglrGrid.setMovingByCode(true);
    WglrGrid.addItem(QString(), row);
    const int height = int(std::lround(WglrGrid.layout().settings.DataRowHeight));
    if (height > 0)
        WglrGrid.setRowHeight(row, height);
    // The former line now sits at row + 1. If it is spare, the new row is just one more spare line
    // and the last row goes, keeping the count. If it holds data, the new row is marked at once,
    // because an unmarked row among data lines would be taken for the first spare one.
    if (!isDataLine(row + 1))
        WglrGrid.removeItem(WglrGrid.rows() - 1);
    else
        WglrGrid.setTextMatrix(row, 0, kMark);
    WglrGrid.select(row, std::max(WglrGrid.col(), WglrGrid.beginCol()));
    WglrGrid.setMovingByCode(false);
    internalMove_ = false;
    WglrGrid.showCell(WglrGrid.row(), WglrGrid.col());
    // A line inserted among data lines is stored when the cursor leaves it.
    if (isDataLine(row))
        WglrGrid.markRowUnsaved(row);
}

void CustomerSubRecordForm::DeleteLine()
{
    const int row = WglrGrid.row();
    const int col = WglrGrid.col();
    if (!isDataLine(row))
        return;
    const bool wasEditing = WglrGrid.isEditing();
    // An open edit is ended first; if its text is refused, nothing is deleted.
    if (wasEditing && !WglrGrid.commitEditor())
        return;
    WglrGrid.showCell(row, col);
    if (WglrGrid.layout().settings.DeleteRowAsk) {
        // The line is shown red while the question stands; the invalid QColor afterwards takes the
        // colour off again.
        WglrGrid.setRangeBackColor(row, WglrGrid.beginCol(), row, WglrGrid.cols() - 1, QColor(255, 0, 0));
        const int answer = frame_.ShowMsg(kAskDelete, kMsgOkCancel, kIconQuestion, this);
        WglrGrid.setRangeBackColor(row, WglrGrid.beginCol(), row, WglrGrid.cols() - 1, QColor());
        if (answer != 1) {
            // After a refusal the user returns to the cell that was being edited.
            if (wasEditing)
                WglrGrid.openCellAt(row, col);
            return;
        }
    }
    // The table comes first and the grid after it, so a failed delete leaves the line visible.
    const qint64 key = lineKey(row);
    try {
        deleteCustomerRecord(db(), recordTable(), key);
    } catch (const DbError& e) {
        frame_.ShowMsg(kDeleteFailed + QLatin1Char('\n') + e.text(), kMsgOk, kIconError, this);
        return;
    }
    internalMove_ = true;
    WglrGrid.setMovingByCode(true);
    WglrGrid.removeItem(row);
    if (WglrGrid.rows() < WglrGrid.fixedRows() + keepRows_ + assistantRows_ + 1)
        appendSpareLine();
    EnsureSpareLines();
    // The same row number now holds the following line; the limit matters when the removed row was
    // the last.
    WglrGrid.select(std::min(row, WglrGrid.rows() - 1), col);
    WglrGrid.setMovingByCode(false);
    internalMove_ = false;
    // Whatever was unsaved in the deleted line must not be stored later under the row that took
    // its place.
    WglrGrid.setRowSaved(true);
}

// ------------------------------------------------------------------ print and close

void CustomerSubRecordForm::PrintLines(bool preview)
{
    // Printing works on a copy in the preview window's grid, so the page layout cannot disturb the
    // grid being edited.
    CopyGridForPrint(WglrGrid, printer.previewWindow().DyylGrid());
    const QList<PrintLine> headers = {PrintLine {QString(), 0}, PrintLine {Lab_Title->text(), 0}};
    PrintGrid(printer.previewWindow(), printer.pageSetupForm().settings(), s_.title, headers, {}, preview, false);
    // A direct print has no further use for the preview window; a preview stays open for the user.
    if (!preview)
        printer.previewWindow().unload();
}

void CustomerSubRecordForm::closeEvent(QCloseEvent* e)
{
    // Stays false when CommitPending throws, so an error keeps the window open with the unstored
    // line just as a refusal does.
    bool ok = false;
    try {
        ok = CommitPending();
    } catch (const DbError& err) {
        frame_.ShowMsg(err.text(), kMsgOk, kIconError, this);
    }
    if (!ok) {
        e->ignore();
        return;
    }
    try {
        // Without a loaded layout there are no column widths worth keeping.
        if (layoutLoaded_)
            WglrGrid.saveColWidths();
    } catch (const DbError&) {
        // widths are a convenience; closing goes on
    }
    QDialog::closeEvent(e);
}

}   // namespace qorv
