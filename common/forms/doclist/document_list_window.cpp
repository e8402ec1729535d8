/*
 * Shows documents or report rows in a grid built from a stored layout, with toolbar, captions,
 * paging, totals, editing and document actions switched on by the options. A query enters through
 * applyQuery, which stores the conditions and starts a timer; the timer runs RefreshList, which
 * reads the pages of a paged list and calls load. load resets the state of the previous run,
 * builds the statement and starts the loader, and onLoaded then adds outline, captions and totals.
 * Toolbar and keyboard meet in runKey, which reports database errors. The column and field lists
 * run parallel to options_.cells, index for index.
 */
#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/list_window_parts.h"
#include "common/documents/list/list_statements.h"

#include "common/forms/celledit/cell_editor_grid.h"

#include "common/forms/doclist/query_dialog.h"

#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/operator_tests.h"
#include "platform/compat/text_routines.h"
#include "common/forms/frame/wait_notice.h"
#include "common/forms/layout/column_settings.h"
#include "common/forms/layout/sum_row.h"
#include "common/forms/list/date_cell.h"
#include "common/forms/list/list_loader.h"
#include "common/forms/list/number_text.h"
#include "common/documents/accountset/code_names.h"
#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace qorv {

namespace {

const QString kWaitText = QStringLiteral("数据正在处理中,请稍侯...");
// The mark a click writes into the tick column; tickedRows finds the rows by comparing with this
// exact text.
const QString kTick = QStringLiteral("√");

}   // namespace

namespace {

// The grid class chosen here has to stay in step with cellEditor(), which casts the grid back by
// the same option. The plain grid gets its layout in the constructor, the editing one through
// load().
std::unique_ptr<LayoutGrid> listGrid(LibraryFrame& frame, const DocumentListOptions& options)
{
    if (!options.cellEditor)
        return std::make_unique<LayoutGrid>(frame, options.gridCode);
    auto grid = std::make_unique<CellEditorGrid>(frame);
    grid->load(options.gridCode);
    return grid;
}

}   // namespace

// A shortcut without a key is stored as 0, the value eventFilter skips when it compares the
// pressed key with the list's own keys.
ListKey ListKey::of(const ToolKey& key, std::function<void(DocumentListWindow& list)> action)
{
    return {QString::fromLatin1(key.key),
            QString::fromUtf8(key.caption),
            QString::fromUtf8(key.tip),
            std::move(action),
            key.shortcut.key() == Qt::Key(0) ? 0 : int(key.shortcut.key()),
            key.shortcut.keyboardModifiers()};
}

// Builds the window from top to bottom and then wires it. The order counts: the keys must exist
// before the toolbar is reduced, the columns must be resolved before editing and loading use them,
// and the event filter comes last because it goes to the widgets present at that moment.
DocumentListWindow::DocumentListWindow(LibraryFrame& frame, const DocumentListOptions& options, QWidget* parent)
    : QWidget(parent), grid_(listGrid(frame, options)), CxbbGrid(*grid_),
      printer(frame, options.reportCode.isEmpty() ? options.gridCode : options.reportCode, this), frame_(frame),
      options_(options), conn_(frame.sharedConnection())
{
    setObjectName(QStringLiteral("DocumentListWindow"));
    setWindowTitle(options_.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    frame_.handOver().reportCode = options_.reportCode.isEmpty() ? options_.gridCode : options_.reportCode;
    auto* layout = new QVBoxLayout(this);
    SzToolbar = new QToolBar(this);
    SzToolbar->setObjectName(QStringLiteral("SzToolbar"));
    layout->addWidget(SzToolbar);
    addKey(kPageSetupKey);
    addKey(kPrintKey);
    addKey(kPreviewKey);
    // The column settings key is also made when only toolbarKeys asks for it; otherwise
    // keepToolbarKeys would find no key of that name and refuse it.
    if (options_.columnKey || options_.toolbarKeys.contains(QStringLiteral("bx")))
        addKey(QStringLiteral("bx"), QStringLiteral("表项"), QString());
    SzToolbar->addSeparator();
    addKey(kQueryKey);
    if (options_.refreshKey)
        addKey(kRefreshKey);
    if (options_.pages) {
        for (const ToolKey& k : {kFirstKey, kPrevKey, kNextKey, kLastKey})
            addKey(k);
        // No page has been read yet, so there is nowhere to step until readPages enables the keys.
        setPageKeys(false, false);
    }
    if (options_.documentActions) {
        addKey(QStringLiteral("Bill"), QStringLiteral("单据"), QString());
        SzToolbar->addSeparator();
        if (options_.newAndDelete) {
            addKey(kAddKey);
            addKey(kDeleteKey);
        }
    }
    // New and delete are added as a pair above, so finding one is enough to touch both. The keys
    // are looked up first, and entryClosed is asked only when they are there.
    if (options_.entryClosed && keys_.contains(QStringLiteral("xz")) && options_.entryClosed(frame_))
        for (const QString& k : {QStringLiteral("xz"), QStringLiteral("sc")})
            keys_.value(k)->setEnabled(false);
    // When a family key of that name is already there, addKey leaves it in place and runKey still
    // prefers the action given here. A key without an action stays visible but disabled.
    for (const ListKey& k : options_.extraKeys) {
        addKey(k.name, k.caption, k.tip);
        keys_.value(k.name)->setEnabled(bool(k.action));
    }
    SzToolbar->addSeparator();
    addKey(kHelpKey);
    addKey(kCloseKey);
    // Runs once all keys have been made, since it can only place or drop what is already in keys_.
    if (!options_.toolbarKeys.isEmpty())
        keepToolbarKeys();
    if (!options_.note.isEmpty())
        addNote();

    Pic_Title = new QWidget(this);
    Pic_Title->setObjectName(QStringLiteral("Pic_Title"));
    auto* bandLayout = new QVBoxLayout(Pic_Title);
    auto* titleLayout = new QHBoxLayout;
    bandLayout->addLayout(titleLayout);
    Lab_Title = new QLabel(options_.heading.isEmpty() ? options_.caption : options_.heading, Pic_Title);
    Lab_Title->setObjectName(QStringLiteral("Lab_Title"));
    QFont f(QStringLiteral("宋体"));
    f.setPointSize(12);
    f.setBold(true);
    Lab_Title->setFont(f);
    titleLayout->addWidget(Lab_Title);
    for (const auto& [colour, caption] : options_.legend) {
        auto* s = new QLabel(Pic_Title);
        s->setFixedSize(13, 13);
        s->setAutoFillBackground(true);
        QPalette p = s->palette();
        p.setColor(QPalette::Window, colour);
        s->setPalette(p);
        titleLayout->addWidget(s);
        titleLayout->addWidget(new QLabel(caption, Pic_Title));
    }
    titleLayout->addStretch();
    lblNum = new QLabel(Pic_Title);
    lblNum->setObjectName(QStringLiteral("lblNum"));
    lblNum->setVisible(options_.titleBand.isEmpty());   // a report shows its conditions, no count
    titleLayout->addWidget(lblNum);
    // The report's condition captions, a value label beside each, line by line.
    QHBoxLayout* bandLine = nullptr;
    int lineAt = -1;
    for (const TitleBandItem& item : options_.titleBand) {
        // A new line starts whenever the line number differs from the item before, so items of one
        // line must stand together: 1, 1, 2 gives two lines, but 1, 2, 1 gives three. printHeaders
        // breaks its lines by the same test.
        if (!bandLine || item.line != lineAt) {
            if (bandLine)
                bandLine->addStretch();
            bandLine = new QHBoxLayout;
            bandLayout->addLayout(bandLine);
            lineAt = item.line;
        }
        auto* caption = new QLabel(item.caption, Pic_Title);
        caption->setObjectName(QStringLiteral("Lbl_Tslabel%1").arg(bandValues_.size()));
        auto* value = new QLabel(Pic_Title);
        value->setObjectName(QStringLiteral("Lbl_Xslabel%1").arg(bandValues_.size()));
        value->setMinimumWidth(80);
        bandLine->addWidget(caption);
        bandLine->addWidget(value);
        bandLine->addSpacing(16);
        bandValues_ << value;
    }
    if (bandLine)
        bandLine->addStretch();
    if (!options_.pickerCaption.isEmpty()) {
        auto* pickerLine = new QHBoxLayout;
        bandLayout->insertLayout(1, pickerLine);   // under the heading's line
        pickerLine->addWidget(new QLabel(options_.pickerCaption, Pic_Title));
        DTPicker1 = new QDateTimeEdit(Pic_Title);
        DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
        DTPicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        DTPicker1->setCalendarPopup(true);
        const QDateTime now = QDateTime::currentDateTime();
        // The picker starts at the current minute with the seconds cut off: 14:35:48 becomes
        // 14:35:00.
        DTPicker1->setDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())));
        pickerLine->addWidget(DTPicker1);
        pickerLine->addStretch();
    }
    layout->addWidget(Pic_Title);
    Lab_Conditions = new QLabel(this);
    Lab_Conditions->setObjectName(QStringLiteral("Lab_Conditions"));
    Lab_Conditions->setVisible(options_.conditionCaption || options_.pageCaption);
    layout->addWidget(Lab_Conditions);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setForegroundRole(QPalette::Highlight);
    Label1->setVisible(bool(options_.rowStatus));
    layout->addWidget(Label1);

    // The grid gets this window as parent although grid_ owns it. Members are destroyed before the
    // QWidget base deletes its children, so the grid has already left the parent by then and is
    // not deleted twice.
    CxbbGrid.setParent(this);
    CxbbGrid.setObjectName(QStringLiteral("CxbbGrid"));
    layout->addWidget(&CxbbGrid, 1);
    for (const auto& [code, heading] : options_.headings) {
        const int c = CxbbGrid.findColumn(code);
        if (c >= 0)
            CxbbGrid.setTextMatrix(0, c, heading);
    }
    for (const QString& code : options_.hiddenCodes)
        if (const int c = CxbbGrid.findColumn(code); c >= 0)
            CxbbGrid.setColHidden(c, true);
    resolveColumns();
    // cellCols_ holds positions, not codes. After the user drags a column they would point at the
    // wrong cells, so they are looked up again.
    connect(&CxbbGrid, &Grid::afterMoveColumn, this, [this] { resolveColumns(); });
    connect(&CxbbGrid, &Grid::dblClick, this, [this] {
        if (options_.doubleClick) {
            if (dataRows() > 0)
                options_.doubleClick(*this);
        } else if (options_.documentActions) {
            runKey(QStringLiteral("Bill"));
        }
    });
    // Rows without an id, such as a total row, are passed over, and an empty status leaves the
    // text of the row clicked before.
    if (options_.rowStatus)
        connect(&CxbbGrid, &Grid::click, this, [this] {
            const int row = CxbbGrid.row();
            if (!isDataRow(row) || rowId(row) == 0)
                return;
            const QString text = options_.rowStatus(*this, row);
            if (!text.isEmpty())
                Label1->setText(text);
        });
    if (!options_.tickCode.isEmpty())
        connect(&CxbbGrid, &Grid::click, this, [this] {
            // A click acts only in the tick column itself and below the headings. A cell reading
            // 合计 there belongs to a total row and is not turned into a tick.
            const int row = CxbbGrid.row(), col = column(options_.tickCode);
            if (col < 0 || CxbbGrid.col() != col || row < CxbbGrid.fixedRows() || row >= CxbbGrid.rows())
                return;
            const QString text = CxbbGrid.textMatrix(row, col);
            if (text == QStringLiteral("合计"))
                return;
            CxbbGrid.setTextMatrix(row, col, text == kTick ? QString() : kTick);
        });

    setUpEditing();
    if (!options_.departmentCodes.isEmpty()) {
        const QHash<QString, QString> names = departmentNames(*conn_);
        for (const QString& code : options_.departmentCodes)
            CxbbGrid.setColDisplayNames(column(code), names);
    }
    // setOutline widens the fixed columns while the outline is shown and needs the layout's own
    // count to go back to.
    layoutFixedCols_ = CxbbGrid.fixedCols();
    loader_ = new ListLoader(*conn_, CxbbGrid, this);
    loader_->setRowHeight(int(std::lround(CxbbGrid.layout().settings.DataRowHeight)));
    // Colours are given by column code and turned into positions for each row as it arrives; codes
    // the grid lacks and invalid colours are dropped.
    if (options_.rowColours || options_.cellColours)
        loader_->setRowColours([this](const Row& r, ListLoader::RowColours& c) {
            c.firstCol = CxbbGrid.beginCol();
            if (options_.rowColours)
                options_.rowColours(r, c.firstCol, c.row, c.text);
            if (options_.cellColours) {
                QList<QPair<QString, QColor>> cells;
                options_.cellColours(r, cells);
                for (const auto& [code, colour] : cells)
                    if (const int col = column(code); col >= 0 && colour.isValid())
                        c.cells.append({col, colour});
            }
        });
    connect(loader_, &ListLoader::loaded, this, &DocumentListWindow::onLoaded);
    connect(loader_, &ListLoader::failed, this, [this](const DbError& e) { message(e.text(), kIconError); });

    // The timer's run passes false, so a paged list reads its pages again and starts at the first
    // one.
    Timer1 = queryTimer(this, [this] { RefreshList(false); });
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    resize(1000, 600);
    applyWindowShape(*this, options_.shape);
}

DocumentListWindow::~DocumentListWindow() = default;

// The cast relies on the constructor having given the window a QVBoxLayout. The conditions go into
// the slot directly below the heading band, found by position so that a note or a longer toolbar
// does not matter.
void DocumentListWindow::holdConditions(QueryDialog& dialog)
{
    auto* band = static_cast<QVBoxLayout*>(layout());
    dialog.placeOn(*this, *band, band->indexOf(Pic_Title) + 1);
}

void DocumentListWindow::addKey(const ToolKey& key)
{
    addKey(QString::fromLatin1(key.key), QString::fromUtf8(key.caption), QString::fromUtf8(key.tip));
}

// The tip comes from keyTips where the list names one and from the key itself otherwise; noKeyTips
// overrides both.
void DocumentListWindow::addKey(const QString& name, const QString& caption, const QString& tip)
{
    // A key of the list's own added before the family's key of that name takes its place.
    if (keys_.contains(name))
        return;
    addListKey(*SzToolbar, keys_, name, caption, options_.noKeyTips ? QString() : options_.keyTips.value(name, tip),
               [this](const QString& key) { runKey(key); });
}

// Rebuilds the toolbar in the order of toolbarKeys. take() removes each placed key from keys_, so
// what remains afterwards is exactly what has to be dropped, and a name listed twice finds nothing
// the second time. Once a key is dropped, runKey and the shortcuts no longer find it either.
void DocumentListWindow::keepToolbarKeys()
{
    // actions() returns its list by value, so removing actions inside the loop does not disturb
    // it. Separators belong to no key and are deleted; the others wait in keys_ to be placed
    // again.
    for (QAction* a : SzToolbar->actions()) {
        SzToolbar->removeAction(a);
        if (a->isSeparator())
            a->deleteLater();
    }
    QHash<QString, QAction*> kept;
    for (const QString& name : options_.toolbarKeys)
        if (name == QLatin1String("|"))
            SzToolbar->addSeparator();
        else if (QAction* a = keys_.take(name)) {
            SzToolbar->addAction(a);
            kept.insert(name, a);
        } else {
            // A name no option of the list made a key for (a slip of the list's table, or a key
            // named twice): refused, never a silent gap in the toolbar.
            refusedToolbarKeys_ << name;
        }
    if (!refusedToolbarKeys_.isEmpty())
        qWarning("%s: toolbar keys without a key: %s", qPrintable(options_.caption),
                 qPrintable(refusedToolbarKeys_.join(QLatin1Char(' '))));
    // A family key the list does not name has neither button nor shortcut.
    for (QAction* dropped : std::as_const(keys_))
        dropped->deleteLater();
    keys_ = kept;
}

// The note at the toolbar's right: red text on the button face, no border.
void DocumentListWindow::addNote()
{
    auto* spacer = new QWidget(SzToolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    SzToolbar->addWidget(spacer);
    Text1 =
        new QLabel(QString(options_.note).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(), SzToolbar);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setStyleSheet(QStringLiteral("QLabel { color: red; background: palette(button); }"));
    SzToolbar->addWidget(Text1);
}

int DocumentListWindow::message(const QString& text, int icon, int kind)
{
    return frame_.ShowMsg(text, kind, icon, this);
}

bool DocumentListWindow::right() { return right(options_.editRight); }

// An empty key means that the list asks for no right, and the answer is yes without consulting the
// frame.
bool DocumentListWindow::right(const QString& key)
{
    return key.isEmpty() || frame_.CheckFunctionRight(key, frame_.login().OperatorCode, 1, true, true);
}

// Turns each cell of the options into a grid column, with -1 for a cell that is not shown. Uncoded
// cells keep their fixed number: with such cells in columns 0, 1 and 2, firstFree is 3, and a
// coded cell the layout has in column 2 gets -1. Its value can still count in a total.
void DocumentListWindow::resolveColumns()
{
    // Columns 0 and the fixed ones hold the id and what open and delete read back: a coded
    // value whose key the layout lacks (or puts there) is dropped rather than written over them.
    int firstFree = 1;
    for (const ListCell& c : options_.cells)
        if (c.code.isEmpty() && !c.beforeLayout)
            firstFree = std::max(firstFree, c.col + 1);
    cellCols_.clear();
    for (const ListCell& c : options_.cells) {
        int col = c.code.isEmpty() ? c.col : CxbbGrid.findColumn(c.code);
        if (!c.code.isEmpty() && col < firstFree)
            col = -1;
        // A cell placed before the layout must also stay clear of the column just left of
        // beginCol(), which setOutline uses for the outline. With beginCol() 5, column 3 is the
        // last one allowed.
        if (c.beforeLayout && col >= CxbbGrid.beginCol() - 1)
            col = -1;
        cellCols_ << col;
    }
}

void DocumentListWindow::resolveFields(const Row& r)
{
    // The result's columns by name, once a load: every row of it has them in the same places.
    QHash<QString, int> at;
    // Counting down lets the first of several columns with the same name win, because each insert
    // replaces the one before.
    for (int i = r.columnCount() - 1; i >= 0; --i)
        at.insert(r.columnName(i).trimmed().toLower(), i);
    const auto index = [&](const QString& field) {
        if (field.isEmpty())
            return -1;
        const int i = at.value(field.toLower(), -1);
        // A field named in the options but absent from the result stops with its name in the
        // error, instead of an index of -1 reaching the row. An empty name is allowed and stays
        // -1.
        if (i < 0)
            throw DbError(DbError::Other, QStringLiteral("The result has no column \"%1\".").arg(field));
        return i;
    };
    idField_ = index(options_.idColumn);
    fieldAt_.clear();
    minusAt_.clear();
    ofAt_.clear();
    for (const ListCell& c : options_.cells) {
        fieldAt_ << index(c.field);
        minusAt_ << index(c.minus);
        ofAt_ << index(c.of);
    }
    fieldsResolved_ = true;
}

// Divides the cells between the loader, which copies plain texts, dates and numbers itself, and
// fillRow, which does the rest. A cell goes to fillRow when it is totalled, subtracts a second
// field or needs another conversion. A cell that is not shown but has a total still needs fillRow,
// as the sum is made there.
void DocumentListWindow::setLoaderColumns()
{
    QList<ListColumn> columns;
    // The id goes to column 0, where rowId reads it back for opening, deleting and selecting.
    if (!options_.idColumn.isEmpty()) {
        ListColumn id;
        id.col = 0;
        id.field = options_.idColumn;
        columns << id;
    }
    byLoader_.clear();
    bool fill = false;
    for (int i = 0; i < options_.cells.size(); ++i) {
        const ListCell& c = options_.cells.at(i);
        const bool plain = c.kind == CellKind::Text || c.kind == CellKind::Date || c.kind == CellKind::NameAfterDot
            || (c.kind == CellKind::NumberNotZero && c.minus.isEmpty());
        const bool own = plain && c.total < 0 && cellCols_.at(i) >= 0;
        byLoader_ << own;
        if (!own) {
            fill = fill || cellCols_.at(i) >= 0 || c.total >= 0;
            continue;
        }
        ListColumn l;
        l.col = cellCols_.at(i);
        l.field = c.field;
        l.date = c.kind == CellKind::Date;
        l.afterDot = c.kind == CellKind::NameAfterDot;
        l.zeroEmpty = c.kind == CellKind::NumberNotZero;
        columns << l;
    }
    loader_->setColumns(columns);
    // The else branch matters as well: it takes away a row filler left by an earlier load.
    if (fill)
        loader_->setRowFill([this](const Row& r, QStringList& cells) { fillRow(r, cells); });
    else
        loader_->setRowFill({});
}

// Called by the loader for each row. n carries the number for the totals apart from the text
// shown, so a zero shown as empty still counts, while a null leaves n unset and adds nothing.
void DocumentListWindow::fillRow(const Row& r, QStringList& cells)
{
    // The column names are known only once a row of the result is there, so the fields are
    // resolved on the first row and reused until load resets the flag.
    if (!fieldsResolved_)
        resolveFields(r);
    auto put = [&](int col, QString text) {
        if (col >= 0 && col < cells.size())
            cells[col] = std::move(text);
    };
    for (int i = 0; i < options_.cells.size(); ++i) {
        if (byLoader_.at(i))
            continue;
        const ListCell& c = options_.cells.at(i);
        const int field = fieldAt_.at(i);
        std::optional<double> n;
        QString text;
        switch (c.kind) {
        case CellKind::Text: text = r.string(field).trimmed(); break;
        case CellKind::Date: text = listDateText(r.value(field)); break;
        case CellKind::NameAfterDot: text = TextAfterLastDot(r.string(field).trimmed()); break;
        case CellKind::Custom:
            text = c.fromRow ? c.fromRow(r, frame_) : c.make ? c.make(r.value(field)) : QString();
            break;
        case CellKind::Pattern:
            n = storedNumber(r.value(field));
            if (n)
                text = Format(*n, c.pattern);
            break;
        case CellKind::Number:
            // Here a null reads as 0 and is shown, unlike the Pattern and NumberNotZero kinds,
            // which leave the cell empty.
            n = storedNumber(r.value(field)).value_or(0);
            text = shortestNumberText(*n);
            break;
        case CellKind::NegatedNotZero:
            n = storedNumber(r.value(field));
            if (n && *n != 0) {
                // The sign is turned before the total is added, so a stored -5 shows 5 and adds 5
                // to the sum.
                n = -*n;
                text = shortestNumberText(*n);
            }
            break;
        case CellKind::TrueFalse:
            if (const std::optional<double> flag = storedNumber(r.value(field)))
                text = *flag != 0 ? QStringLiteral("True") : QStringLiteral("False");
            break;
        case CellKind::Percent:
            text =
                percentText(storedNumber(r.value(field)).value_or(0), storedNumber(r.value(ofAt_.at(i))).value_or(0));
            break;
        case CellKind::DocumentNumber:
            // The number rises whenever the value differs from the row before, so rows of one
            // document must follow each other: 7, 7, 9 gives 1, 1, 2, but 7, 9, 7 gives 1, 2, 3.
            // The test for 0 makes the first row count even when its value equals the cleared
            // runningId_.
            if (runningNumber_ == 0 || r.value(field) != runningId_) {
                runningId_ = r.value(field);
                ++runningNumber_;
            }
            text = QString::number(runningNumber_);
            break;
        case CellKind::AsDelivered:
            n = storedNumber(r.value(field));
            if (n && *n != 0)
                text = numberText(*n);
            break;
        case CellKind::NumberNotZero:
            n = storedNumber(r.value(field));
            if (n && minusAt_.at(i) >= 0) {
                const std::optional<double> m = storedNumber(r.value(minusAt_.at(i)));
                // A null in the second field empties the result and does not count as 0: 10 less 4
                // gives 6, 10 less null gives nothing.
                n = m ? std::optional<double>(*n - *m) : std::nullopt;
            }
            if (n && *n != 0)
                text = shortestNumberText(*n);
            break;
        }
        // Totals are kept by slot number and grow when a slot is first used, so cells naming the
        // same slot add into one sum.
        if (c.total >= 0 && n) {
            if (totals_.size() <= c.total)
                totals_.resize(c.total + 1);
            totals_[c.total] += *n;
        }
        put(cellCols_.at(i), std::move(text));
    }
}

// Stores the conditions first, since the caption, the onQuery callback and the later load build on
// them. A database error while the caption is made is reported but does not stop the query.
void DocumentListWindow::applyQuery(const QueryConditions& conditions)
{
    condition_ = conditions;
    queried_ = true;
    Label1->clear();
    if (options_.conditionCaption && queryDialog()) {
        try {
            Lab_Conditions->setText(options_.conditionCaption(frame_, *queryDialog()));
        } catch (const DbError& e) {
            message(e.text(), kIconError);
        }
    }
    if (options_.onQuery)
        options_.onQuery(*this, condition_);
    requestReload();
    setFocus();
}

// The load waits for the timer, and starting a running timer begins its interval again, so
// requests close together end in one load.
void DocumentListWindow::requestReload() { Timer1->start(); }

// Collects the conditions as terms, each with its parameters appended in the same order, because
// the placeholders are matched by position. A statement callback replaces all of this, so the
// terms for the maker's role and the warehouses are not added to its text.
QString DocumentListWindow::listStatement(QVariantList& params) const
{
    if (options_.statement)
        return options_.statement(condition_, params);
    // Before any query the list selects nothing, or what its base term alone selects.
    QStringList terms;
    params = queried_ ? condition_.params : QVariantList();
    if (!options_.baseCondition.isEmpty())
        terms << options_.baseCondition;
    if (queried_ && !condition_.isEmpty()) {
        terms << condition_.where;
    } else if (!queried_ && !options_.listBeforeQuery) {
        // Selects no row but still gives a valid statement, so an unqueried list goes through the
        // same load as any other.
        terms << QStringLiteral("1 = 2");
    } else if (!queried_ && !options_.beforeQueryWarehouse.isEmpty()) {
        terms << operatorWarehouseTerm(options_.beforeQueryWarehouse);
        params << frame_.login().OperatorCode;
    }
    if (terms.isEmpty())
        terms << QStringLiteral("1 = 1");
    if (!options_.makerRoleColumn.isEmpty()) {
        const QueryConditions role = RoleDataCondition(frame_, options_.makerRoleColumn, QString());
        terms << role.where;
        params << role.params;
    }
    // The join writes only the inner parentheses: two terms a and b become a) AND (b, and the
    // function that builds the statement has to supply the outer pair.
    const QString where = terms.join(QStringLiteral(") AND ("));
    const QString order = options_.orderBy.isEmpty() ? options_.idColumn : options_.orderBy;
    // conditionedSource is used whenever it is set; partySource only once a query names a party.
    // Otherwise the list reads its plain view.
    if (!options_.conditionedSource.isEmpty())
        return conditionedListSelect(selectList(), options_.conditionedSource, where, order, rowCap());
    if (!options_.partySource.isEmpty() && queried_ && !condition_.party.isEmpty())
        return conditionedListSelect(selectList(), options_.partySource, where, order, rowCap());
    return documentListSelect(selectList(), options_.view, where, order, rowCap());
}

// With rowFields on, a field left out here is missing from every row. What a colour or fromRow
// callback reads beyond the cells' own fields must therefore stand in colourFields. Names are
// compared without case, so a field used by several cells is selected once.
QString DocumentListWindow::selectList() const
{
    if (!options_.rowFields)
        return QStringLiteral("*");
    // Only the columns the rows are made of: the id, the cells' fields and what the colours read.
    QStringList fields;
    if (!options_.idColumn.isEmpty())
        fields << options_.idColumn;
    const auto add = [&](const QString& f) {
        if (!f.isEmpty() && !fields.contains(f, Qt::CaseInsensitive))
            fields << f;
    };
    for (const ListCell& c : options_.cells) {
        add(c.field);
        add(c.minus);
        add(c.of);
    }
    for (const QString& f : options_.colourFields)
        add(f);
    add(options_.outlineField);
    return fields.join(QStringLiteral(", "));
}

int DocumentListWindow::rowCap() const
{
    return options_.rowCapFromLogin ? std::max(frame_.login().RecCountOption, 0) : options_.maxRows;
}

// With keep false the pages are read again and the first is shown; with keep true the current page
// is loaded again. The timer is stopped first, since a request still waiting is answered by this
// run. When the pages cannot be read, the grid keeps its rows.
void DocumentListWindow::RefreshList(bool keep)
{
    Timer1->stop();
    // The dialog's OK stored its conditions (applyQuery); a refresh reuses them as they were
    // (a paged report stays on its page).
    if (options_.pages && queried_) {
        try {
            if (!keep)
                readPages();
        } catch (const DbError& e) {
            message(e.text(), kIconError);
            return;
        }
        if (!onePage_ && (pageAt_ < 0 || pageAt_ >= pages_.size()))
            return;   // no page to show: the report keeps what it shows
    }
    load();
}

CellEditorGrid* DocumentListWindow::cellEditor() const
{
    return options_.cellEditor ? static_cast<CellEditorGrid*>(grid_.get()) : nullptr;
}

// Wires one of two ways of editing. The cell editor saves a row through its own hooks; the plain
// grid is watched here, with changedRow_ naming the row that still has to be saved. A list with
// neither a cell editor nor edit codes stays read-only.
void DocumentListWindow::setUpEditing()
{
    if (CellEditorGrid* cells = cellEditor()) {
        cells->hooks.rowEditable = [this](int row) {
            try {
                return isDataRow(row) && (!options_.editAllowed || options_.editAllowed(frame_));
            } catch (const DbError& e) {
                message(e.text(), kIconError);
            }
            // Reached only after a database error: when the permission cannot be read, the row is
            // treated as not editable.
            return false;
        };
        cells->hooks.saveRow = [this](int row) { return !options_.saveRow || options_.saveRow(*this, row); };
        connect(cells, &Grid::afterEdit, this, [this](int row, int col) {
            if (options_.cellCommitted)
                options_.cellCommitted(*this, row, CxbbGrid.layout().column(col).ColIndex);
            refreshTotalRow();
        });
        return;
    }
    if (options_.editCodes.isEmpty())
        return;
    CxbbGrid.setEditable(Grid::EditByKeyboardMouse);
    // What is typed passes the column's key filter (Text_Data_Type), as in every edited grid.
    connect(&CxbbGrid, &Grid::keyPressEdit, this, [this](int, int col, int& key) {
        filterCellKey(CxbbGrid, col, key, frame_.profile().library == Library::Rootvale);
    });
    connect(&CxbbGrid, &Grid::beforeEdit, this, [this](int row, int col, bool& cancel) {
        bool allowed = false;
        try {
            allowed = isDataRow(row) && (!options_.editAllowed || options_.editAllowed(frame_));
        } catch (const DbError& e) {
            message(e.text(), kIconError);
        }
        cancel = !allowed || !options_.editCodes.contains(CxbbGrid.layout().column(col).ColIndex);
    });
    connect(&CxbbGrid, &Grid::afterEdit, this, [this](int row, int col) {
        const QString code = CxbbGrid.layout().column(col).ColIndex;
        changedRow_ = row;
        if (options_.cellCommitted)
            options_.cellCommitted(*this, row, code);
        refreshTotalRow();
    });
    // Moving sideways within the changed row saves nothing; moving to another row saves it first,
    // and a save that fails cancels the move and keeps the cursor there.
    connect(&CxbbGrid, &Grid::beforeRowColChange, this, [this](int oldRow, int, int newRow, int, bool& cancel) {
        if (changedRow_ >= 0 && oldRow == changedRow_ && newRow != oldRow)
            cancel = !leaveChangedRow();
    });
}

// Sums the texts now in the grid, not totals_, which still holds the values as loaded. Column 0 is
// left out because it carries the id.
void DocumentListWindow::refreshTotalRow()
{
    if (options_.totalRow != TotalRow::Own || totalRowAt_ < 0)
        return;
    // The totals as the cells now read (an edited quantity, its amount).
    for (int i = 0; i < options_.cells.size(); ++i) {
        const int col = cellCols_.at(i);
        if (options_.cells.at(i).total < 0 || col <= 0)
            continue;
        double sum = 0;
        for (int r = CxbbGrid.fixedRows(); r < CxbbGrid.rows(); ++r)
            if (isDataRow(r))
                sum += Val(CxbbGrid.textMatrix(r, col));
        CxbbGrid.setTextMatrix(totalRowAt_, col, totalText(col, sum));
    }
}

// Answers whether the row may be left. changedRow_ is cleared only after a successful save, so a
// refused row is tried again at the next attempt.
bool DocumentListWindow::leaveChangedRow()
{
    if (CellEditorGrid* cells = cellEditor())
        return cells->finishEditAndSave();
    if (changedRow_ < 0 || !options_.saveRow)
        return true;
    if (!options_.saveRow(*this, changedRow_))
        return false;
    changedRow_ = -1;
    return true;
}

// An empty statement from the callback means the result is not divided: onePage_ is set, the keys
// go off and RefreshList loads without a page. Otherwise the first page read becomes the
// condition's page; if none was read, pageAt_ stays -1 and nothing is loaded.
void DocumentListWindow::readPages()
{
    QVariantList params;
    const QString sql = options_.pages(condition_, params);
    onePage_ = sql.isEmpty();
    pages_.clear();
    pageAt_ = -1;
    condition_.page.clear();
    if (onePage_) {
        setPageKeys(false, false);
        return;
    }
    pages_ = readListPages(*conn_, sql, params);
    setPageKeys(true, true);
    if (!pages_.isEmpty()) {
        pageAt_ = 0;
        condition_.page = pages_.first().first;
    }
}

void DocumentListWindow::setPageKeys(bool backward, bool forward)
{
    for (const char* k : {"first", "prev"})
        keys_.value(QString::fromLatin1(k))->setEnabled(backward);
    for (const char* k : {"next", "last"})
        keys_.value(QString::fromLatin1(k))->setEnabled(forward);
}

// Next and previous may step one place past the end, and only that press disables their keys. With
// three pages and the last shown, next moves pageAt_ from 2 to 3 and loads nothing; previous then
// brings it back to 2, steps to 1 and loads that page.
void DocumentListWindow::stepPage(const QString& key)
{
    const int n = int(pages_.size());
    if (n == 0)
        return;
    int to = -1;   // the page to show; -1 none
    if (key == QLatin1String("first")) {
        to = pageAt_ = 0;
        setPageKeys(false, true);
    } else if (key == QLatin1String("last")) {
        to = pageAt_ = n - 1;
        setPageKeys(true, false);
    } else if (key == QLatin1String("next")) {
        keys_.value(QStringLiteral("first"))->setEnabled(true);
        keys_.value(QStringLiteral("prev"))->setEnabled(true);
        pageAt_ = std::max(pageAt_, 0);
        if (pageAt_ < n && ++pageAt_ < n)
            to = pageAt_;
        if (pageAt_ >= n)
            for (const char* k : {"next", "last"})
                keys_.value(QString::fromLatin1(k))->setEnabled(false);
    } else {
        keys_.value(QStringLiteral("next"))->setEnabled(true);
        keys_.value(QStringLiteral("last"))->setEnabled(true);
        pageAt_ = std::min(pageAt_, n - 1);
        if (pageAt_ >= 0 && --pageAt_ >= 0)
            to = pageAt_;
        if (pageAt_ < 0)
            for (const char* k : {"first", "prev"})
                keys_.value(QString::fromLatin1(k))->setEnabled(false);
    }
    if (to < 0)
        return;
    condition_.page = pages_.at(to).first;
    load();
}

// Either the list's own fillPage fills the grid within this call, or the loader is started and
// onLoaded completes the work when the rows are in.
void DocumentListWindow::load()
{
    changedRow_ = -1;
    if (CellEditorGrid* cells = cellEditor())
        cells->setRowSaved(true);   // the rows read afresh hold no change
    if (options_.pageCaption) {
        const bool named = pageAt_ >= 0 && pageAt_ < pages_.size();
        Lab_Conditions->setText(options_.pageCaption(condition_, named ? pages_.at(pageAt_).first : QString(),
                                                     named ? pages_.at(pageAt_).second : QString()));
    }
    // This way ends without onLoaded, so captions, count and total row are left to the callback.
    // Redrawing is switched on again after an error too, or the grid would stay frozen.
    if (options_.fillPage) {
        totalRowAt_ = -1;
        try {
            WaitNotice wait(kWaitText, this);
            CxbbGrid.setRedraw(false);
            options_.fillPage(*this, condition_);
        } catch (const DbError& e) {
            message(e.text(), kIconError);
        }
        CxbbGrid.setRedraw(true);
        return;
    }
    try {
        WaitNotice wait(kWaitText, this);
        QVariantList params;
        const QString sql = listStatement(params);
        // Everything the previous load gathered is cleared before the first new row can arrive;
        // otherwise old sums would be added to, the running number would go on, and fields would
        // be read at the positions of another statement.
        totals_.clear();
        totalRowAt_ = -1;
        fieldsResolved_ = false;
        runningId_.clear();
        runningNumber_ = 0;
        setLoaderColumns();
        setOutline(!options_.outlineField.isEmpty() && (!options_.outlineWhen || options_.outlineWhen(condition_)));
        lblNum->clear();
        ListLoadOptions o;
        o.maxRows = rowCap();
        CxbbGrid.setRedraw(true);
        loader_->start(sql, params, o);
    } catch (const DbError& e) {
        message(e.text(), kIconError);
    }
}

// For steps that need the complete result in the grid, such as finding or removing a document's
// rows.
void DocumentListWindow::finishLoad() { loader_->finish(); }

// Shows or hides the column just before beginCol() as the outline, decided anew at each load
// because outlineWhen depends on the conditions. Switching off puts back the layout's fixed
// columns and hides the column, so its depth numbers do not show as data.
void DocumentListWindow::setOutline(bool on)
{
    const int col = CxbbGrid.beginCol() - 1;
    outlined_ = on && col >= 0;
    if (!outlined_) {
        loader_->setRowOutline({});
        CxbbGrid.setOutlineBar(0);
        CxbbGrid.setFixedCols(layoutFixedCols_);
        if (col >= 0 && !options_.outlineField.isEmpty())
            CxbbGrid.setColHidden(col, true);
        return;
    }
    // Depth n is a total grouped on the grid's column n - 1, the depth the outline gives it.
    loader_->setRowOutline([field = options_.outlineField](const Row& r) {
        const QVariant depth = r.value(field);
        // Depth 0 becomes -1 and depth 2 becomes 1. A null gives -2, which keeps an ordinary row
        // apart from a total of depth 0.
        return depth.isNull() ? -2 : depth.toInt() - 1;
    });
    CxbbGrid.setOutlineCol(col);
    CxbbGrid.setFixedCols(col + 1);
    CxbbGrid.setColHidden(col, false);
    CxbbGrid.setOutlineBar(1);
}

void DocumentListWindow::openOutline()
{
    if (!outlined_)
        return;
    CxbbGrid.outline(-1);
    // Room for the button of the deepest total row.
    int deepest = 0;
    for (int r = CxbbGrid.fixedRows(); r < CxbbGrid.rows(); ++r)
        deepest = std::max(deepest, CxbbGrid.subtotalGroupOn(r) + 1);
    // The width grows with the depth: for a deepest total of 2 it is (2 * 10 + 16) * 15 = 540.
    CxbbGrid.setColWidth(CxbbGrid.outlineCol(), (deepest * 10 + 16) * 15);
}

// The order matters: zeros are blanked after the total row has been added, so its zeros go too.
// The count comes from the loader and leaves the total row out.
void DocumentListWindow::onLoaded(int rows)
{
    openOutline();
    showBand();
    addTotalRow();
    blankZeroCells();
    if (options_.showCount && (rows > 0 || !options_.countOnlyRows))
        lblNum->setText(QStringLiteral("共有记录: %1 条").arg(rows));
}

// Value labels and band items share their index, since the constructor appended one label for each
// item in order.
void DocumentListWindow::showBand()
{
    for (int i = 0; i < bandValues_.size(); ++i)
        bandValues_.at(i)->setText(condition_.texts.value(options_.titleBand.at(i).box));
}

// Prints what the screen shows above the grid. The lines begin with an empty one, and a list
// without conditions gets a single line holding one blank. Band items are padded to their width so
// that captions on one line stay in columns.
QList<PrintLine> DocumentListWindow::printHeaders() const
{
    if (options_.titleBand.isEmpty()) {
        // A list whose caption says its conditions in words prints them, a header line a line.
        const QString conditions = options_.printedConditions && queryDialog()
            ? options_.printedConditions(frame_, *queryDialog())
            : Lab_Conditions->text();
        if (conditions.trimmed().isEmpty())
            return {PrintLine {QStringLiteral(" "), 0}};
        QList<PrintLine> lines {PrintLine {QString(), 0}};
        for (const QString& line : conditions.split(QLatin1Char('\n')))
            lines << PrintLine {line, 0};
        return lines;
    }
    // Each band line: four blanks, then every caption with its value padded to its width.
    QList<PrintLine> lines {PrintLine {QString(), 0}};
    int lineAt = -1;
    for (int i = 0; i < options_.titleBand.size(); ++i) {
        const TitleBandItem& item = options_.titleBand.at(i);
        if (item.line != lineAt) {
            lines << PrintLine {QStringLiteral("    "), 0};
            lineAt = item.line;
        }
        lines.last().text += PadToWidth(item.caption + bandValues_.at(i)->text(), item.width);
    }
    return lines;
}

// The Layout kind leaves the sums to AddSumRow and the layout; the Own kind appends a row and
// fills it from totals_. Nothing is written to column 0 of an Own row, so rowId gives 0 there and
// the row cannot be opened or deleted as a document.
void DocumentListWindow::addTotalRow()
{
    totalRowAt_ = -1;
    if (options_.totalRow == TotalRow::Layout) {
        if (dataRows() > 0 && CxbbGrid.layout().settings.ShowSumGrid) {
            AddSumRow(CxbbGrid, CxbbGrid.layout(), CxbbGrid.beginCol());
            totalRowAt_ = CxbbGrid.rows() - 1;
            totalsInTheirCellsPattern();
        }
    } else if (options_.totalRow == TotalRow::Own && !(options_.totalOnlyWithRows && dataRows() == 0)) {
        const int row = CxbbGrid.rows();
        CxbbGrid.setRows(row + 1);
        const int captionCol = CxbbGrid.findColumn(options_.totalCaptionCodeOf ? options_.totalCaptionCodeOf(condition_)
                                                                               : options_.totalCaptionCode);
        if (captionCol > 0)
            CxbbGrid.setTextMatrix(row, captionCol, options_.totalCaption);
        for (int i = 0; i < options_.cells.size(); ++i) {
            const ListCell& c = options_.cells.at(i);
            // A slot no row has added to may not exist yet, as in an empty result, and counts as
            // 0.
            const double v = c.total >= 0 && c.total < totals_.size() ? totals_.at(c.total) : 0;
            if (c.total >= 0 && cellCols_.at(i) > 0)
                CxbbGrid.setTextMatrix(row, cellCols_.at(i), totalText(cellCols_.at(i), v));
            // The percentage is made from the sums, not from the rows' percentages: 10 of 40 and
            // 30 of 60 give 40 of 100, so 40, where the average of 25 and 50 would be 37.5.
            if (c.kind == CellKind::Percent && cellCols_.at(i) > 0)
                CxbbGrid.setTextMatrix(row, cellCols_.at(i), percentText(totalOf(c.field), totalOf(c.of)));
        }
        if (options_.totalColour.isValid())
            CxbbGrid.setRangeBackColor(row, 0, row, CxbbGrid.cols() - 1, options_.totalColour);
        totalRowAt_ = row;
    }
}

void DocumentListWindow::totalsInTheirCellsPattern()
{
    // A total stands in the decimals of the figures above it (20000.0000 over 30000.0000).
    for (int i = 0; i < options_.cells.size(); ++i) {
        const ListCell& c = options_.cells.at(i);
        const int col = cellCols_.at(i);
        if (c.kind != CellKind::Pattern || c.pattern.isEmpty() || col <= 0)
            continue;
        const QString sum = CxbbGrid.textMatrix(totalRowAt_, col);
        if (!sum.trimmed().isEmpty())
            CxbbGrid.setTextMatrix(totalRowAt_, col, Format(Val(sum), c.pattern));
    }
}

void DocumentListWindow::blankZeroCells()
{
    if (!options_.blankZeroCells)
        return;
    // The grid can have more columns than the layout describes, and only the described ones have a
    // ZeroEmpty flag to ask for.
    const int cols = std::min(CxbbGrid.cols(), int(CxbbGrid.layout().columns.size()));
    for (int col = CxbbGrid.fixedCols(); col < cols; ++col) {
        if (!CxbbGrid.layout().column(col).ZeroEmpty)
            continue;
        for (int row = CxbbGrid.fixedRows(); row < CxbbGrid.rows(); ++row) {
            const QString text = CxbbGrid.textMatrix(row, col).trimmed();
            // The numeric test comes first because Val also gives 0 for ordinary words; 0.00 is
            // emptied, a name stays.
            if (IsNumeric(text) && Val(text) == 0)
                CxbbGrid.setTextMatrix(row, col, QString());
        }
    }
}

// Without totalsAsTheLayoutFlags a sum of 0 is always left empty. With it the layout decides: a
// column not marked Sum shows no total, and a 0 is shown unless the column is marked ZeroEmpty.
QString DocumentListWindow::totalText(int col, double sum) const
{
    if (!options_.totalsAsTheLayoutFlags)
        return sum != 0 ? shortestNumberText(sum) : QString();
    const LayoutColumn& c = CxbbGrid.layout().column(col);
    if (!c.Sum || col < CxbbGrid.beginCol() || (sum == 0 && c.ZeroEmpty))
        return {};
    return shortestNumberText(sum);
}

// A part or whole of 0 or less gives an empty text, which also keeps the division from meeting a
// 0. With two decimals, 1 of 3 gives 33.33.
QString DocumentListWindow::percentText(double part, double whole) const
{
    if (part <= 0 || whole <= 0)
        return {};
    return Format(part * 100 / whole,
                  QStringLiteral("###0.") + QString(std::max(frame_.login().AmountDecimals, 0), QLatin1Char('0')));
}

// Finds the sum by field name, so a percentage in the total row needs cells that total its two
// fields. Where none does, the answer is 0 and percentText leaves the cell empty.
double DocumentListWindow::totalOf(const QString& field) const
{
    for (const ListCell& c : options_.cells)
        if (c.total >= 0 && c.field.compare(field, Qt::CaseInsensitive) == 0)
            return c.total < totals_.size() ? totals_.at(c.total) : 0;
    return 0;
}

// The position is forgotten even when no row was removed, so later steps never take a data row for
// the total.
void DocumentListWindow::removeTotalRow()
{
    if (totalRowAt_ >= 0 && totalRowAt_ < CxbbGrid.rows())
        CxbbGrid.removeItem(totalRowAt_);
    totalRowAt_ = -1;
}

// Counts every row below the headings, including a total row; a caller that wants documents only
// has to subtract it, as DeleteSelected does for the count.
int DocumentListWindow::dataRows() const { return CxbbGrid.rows() - CxbbGrid.fixedRows(); }

// 0 stands for no document: a heading, a row outside the grid, or one with an empty first column.
qint64 DocumentListWindow::rowId(int row) const
{
    if (row < CxbbGrid.fixedRows() || row >= CxbbGrid.rows())
        return 0;
    return qint64(Val(CxbbGrid.textMatrix(row, 0)));
}

QString DocumentListWindow::cellText(int row, const QString& code) const
{
    const int col = column(code);
    return col < 0 || row < 0 || row >= CxbbGrid.rows() ? QString() : CxbbGrid.textMatrix(row, col).trimmed();
}

QVector<int> DocumentListWindow::tickedRows() const
{
    QVector<int> rows;
    const int col = column(options_.tickCode);
    if (col < 0)
        return rows;
    for (int r = CxbbGrid.fixedRows(); r < CxbbGrid.rows(); ++r)
        if (r != totalRowAt_ && CxbbGrid.textMatrix(r, col) == kTick)
            rows << r;
    return rows;
}

qint64 DocumentListWindow::currentId() const { return dataRows() > 0 ? rowId(CxbbGrid.row()) : 0; }

// The load is completed first, as the row looked for might not have arrived yet. The selection
// goes to the first layout column and never to column 0, which holds the id.
bool DocumentListWindow::selectId(qint64 id)
{
    finishLoad();
    for (int r = CxbbGrid.fixedRows(); r < CxbbGrid.rows(); ++r)
        if (rowId(r) == id) {
            CxbbGrid.select(r, std::max(CxbbGrid.beginCol(), 1));
            return true;
        }
    return false;
}

// The common way in for buttons, shortcuts and the double click. An unknown or dropped key does
// nothing, and a database error from any action ends in a message here, so the actions need no
// handler of their own.
void DocumentListWindow::runKey(const QString& name)
{
    const QAction* a = keys_.value(name);
    if (!a)
        return;
    try {
        // A key of the list's own goes first: it may take a family key's name (and its shortcut).
        for (const ListKey& k : options_.extraKeys)
            if (k.name == name) {
                // The search ends here even when the own key is disabled or has no action, so the
                // family's action of the same name never runs in its place.
                if (k.action && a->isEnabled())
                    k.action(*this);
                return;
            }
        // A changed row of a correctable report is saved first.
        static const QStringList saving {QStringLiteral("dy"), QStringLiteral("yl"), QStringLiteral("cx"),
                                         QStringLiteral("fh")};
        // A save that fails stops the key, so the list is not printed, queried again or closed
        // over a change that was not stored.
        if (saving.contains(name) && !leaveChangedRow())
            return;
        // The printer is asked first and tells whether the key was one of its own; the tests below
        // see only what it left.
        if (printer.handleKey(name, CxbbGrid, options_.printTitle.isEmpty() ? options_.caption : options_.printTitle,
                              printHeaders())) {
            return;
        } else if (name == QLatin1String("bx")) {
            ShowColumnSettings(frame_, CxbbGrid, options_.gridCode, this);
        } else if (name == QLatin1String("cx")) {
            if (!options_.queryRight.isEmpty()
                && !frame_.CheckFunctionRight(options_.queryRight, frame_.login().OperatorCode, 1, true, true))
                return;
            if (QDialog* d = queryDialog(); d && !d->isWindow()) {
                // The conditions stand on the window: queried at once.
                if (auto* q = qobject_cast<QueryDialog*>(d))
                    q->accept();
            } else if (d) {
                // A paged report's cancel leaves its page but steps no more; a dialog that tells
                // its 取消 from its frame's close stops the paging itself.
                const auto* q = qobject_cast<QueryDialog*>(d);
                if (execModal(*d) == QDialog::Rejected && options_.pages && !(q && q->options().cancelStopsPaging))
                    setPageKeys(false, false);
            }
        } else if (name == QLatin1String("sx")) {
            // With a query dialog the conditions are taken as its boxes stand now, even if they
            // were never confirmed, and a paged list returns to its first page. Without one the
            // stored conditions are used and the page stays.
            if (auto* d = qobject_cast<QueryDialog*>(queryDialog()))
                applyQuery(d->conditions());
            else
                RefreshList(true);
        } else if (name == QLatin1String("first") || name == QLatin1String("prev") || name == QLatin1String("next")
                   || name == QLatin1String("last")) {
            if (a->isEnabled())
                stepPage(name);
        } else if (name == QLatin1String("Bill")) {
            OpenSelected();
        } else if (name == QLatin1String("xz")) {
            NewFromList();
        } else if (name == QLatin1String("sc")) {
            DeleteSelected();
        } else if (name == QLatin1String("bz")) {
            frame_.PressF1();
        } else if (name == QLatin1String("fh")) {
            close();
        }
    } catch (const DbError& e) {
        message(e.text(), kIconError);
    }
}

// A reload after a new document happens only where refreshAfterNew is set. Where the list asks
// first, only the answer 1 goes on.
void DocumentListWindow::afterEntry(bool changed, bool newDocument)
{
    if (!changed || (newDocument && !options_.refreshAfterNew))
        return;
    if (!options_.askBeforeRefresh || message(options_.refreshText, kIconQuestion, kMsgOkCancel) == 1)
        RefreshList(true);
}

// Checks in order that a row with an id is current, that the document still exists and, for
// handling, that its state allows it. Only then is the hand-over record filled, and it has to be
// ready before the entry opens. The id and mode also go along as arguments.
void DocumentListWindow::OpenSelected(bool handling)
{
    const qint64 id = currentId();
    if (id == 0 || !options_.openEntry)
        return;
    if (!documentStillThere(*conn_, options_.existsSql, id)) {
        message(options_.goneText, options_.errorIcons ? kIconError : kIconInformation);
        return;
    }
    if (handling && options_.handleRefusal) {
        if (const QString refusal = options_.handleRefusal(*conn_, id); !refusal.isEmpty()) {
            message(refusal, options_.errorIcons ? kIconError : kIconInformation);
            return;
        }
    }
    HandOver& h = frame_.handOver();
    h.openMode = QStringLiteral("2");
    h.openId = QString::number(id);
    afterEntry(options_.openEntry(frame_, {QStringLiteral("2"), id, condition_, handling}, this));
}

// A list without a right of its own for new documents uses the edit right.
void DocumentListWindow::NewFromList()
{
    if (!options_.openEntry || !right(options_.newRight.isEmpty() ? options_.editRight : options_.newRight))
        return;
    frame_.handOver().openMode = QStringLiteral("1");
    afterEntry(options_.openEntry(frame_, {QStringLiteral("1"), 0, condition_}, this), true);
}

// rightBeforeRowCheck decides whether the right or the selected row is tested first; exactly one
// of the two tests of the right runs. The row is removed from the grid only after the deletion was
// neither refused nor failed.
void DocumentListWindow::DeleteSelected()
{
    if (!options_.deleteDocument)
        return;
    const QString& key = options_.deleteRight.isEmpty() ? options_.editRight : options_.deleteRight;
    if (options_.rightBeforeRowCheck && !right(key))
        return;
    const qint64 id = currentId();
    if (id == 0)
        return;
    if (!options_.rightBeforeRowCheck && !right(key))
        return;
    if (message(options_.deleteAskText, kIconQuestion, kMsgOkCancel) != 1)
        return;
    const ListDeleteOutcome r = options_.deleteDocument(frame_, *conn_, id);
    if (r.kind == ListDeleteOutcome::Refused) {
        message(r.message, options_.errorIcons ? kIconError : kIconInformation);
        return;
    }
    if (r.kind == ListDeleteOutcome::Failed) {
        message(r.message.isEmpty() ? options_.deleteFailedText : r.message, kIconError);
        return;
    }
    // Deleted now or by another workstation before: the document's rows leave the list and
    // the total row is made again from the rows that stay.
    finishLoad();
    // The total row is taken out before the search, so that it is neither compared with the id nor
    // added into the new sums; hadTotal remembers to put one back.
    const bool hadTotal = totalRowAt_ >= 0;
    removeTotalRow();
    // The index moves on only when a row stays, because removing one pulls the next up into its
    // place. A document with several lines, such as ids 5, 5, 6, thus loses both its rows.
    for (int row = CxbbGrid.fixedRows(); row < CxbbGrid.rows();) {
        if (rowId(row) == id)
            CxbbGrid.removeItem(row);
        else
            ++row;
    }
    if (hadTotal) {
        // totals_ still contains the deleted rows, so the sums are made again from the texts left
        // in the grid before addTotalRow reads them.
        totals_.clear();
        for (int row = CxbbGrid.fixedRows(); row < CxbbGrid.rows(); ++row)
            for (int i = 0; i < options_.cells.size(); ++i) {
                const ListCell& c = options_.cells.at(i);
                if (c.total < 0 || cellCols_.at(i) < 0)
                    continue;
                if (totals_.size() <= c.total)
                    totals_.resize(c.total + 1);
                totals_[c.total] += Val(CxbbGrid.textMatrix(row, cellCols_.at(i)));
            }
        addTotalRow();
        blankZeroCells();
    }
    Label1->clear();
    // The count follows the rows that stay.
    if (options_.showCount && !lblNum->text().isEmpty())
        lblNum->setText(QStringLiteral("共有记录: %1 条").arg(dataRows() - (hasTotalRow() ? 1 : 0)));
    if (options_.reloadAfterDelete)
        requestReload();
}

// Turns key releases into toolbar keys, whichever child widget has the focus. Widgets in another
// window, such as an open dialog, are left alone, so typing there does not drive the list.
bool DocumentListWindow::eventFilter(QObject* watched, QEvent* event)
{
    const auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != window())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyRelease) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // A held key sends repeated releases; without this test, holding it would run the action
        // again and again.
        if (k->isAutoRepeat())
            return QWidget::eventFilter(watched, event);
        QString name;
        // The keypad flag is masked out, as a key pressed on the keypad would otherwise never
        // match the modifiers compared below.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::ControlModifier) {
            switch (k->key()) {
            case Qt::Key_P: name = QStringLiteral("dy"); break;
            case Qt::Key_F: name = QStringLiteral("cx"); break;
            case Qt::Key_D: name = QStringLiteral("sc"); break;
            case Qt::Key_X: name = QStringLiteral("fh"); break;
            default: break;
            }
        } else if (mods == Qt::NoModifier && k->key() == Qt::Key_F5) {
            name = QStringLiteral("xz");
        }
        // Runs after the built-in shortcuts and overwrites their choice, so a list can take over a
        // combination such as Ctrl+P. When two own keys share a combination, the later one wins.
        for (const ListKey& own : options_.extraKeys)
            if (own.shortcut != 0 && own.shortcut == k->key() && own.modifiers == mods)
                name = own.name;
        // A key acts only while its button can be clicked.
        if (QAction* a = keys_.value(name); a && a->isVisible() && a->isEnabled()) {
            runKey(name);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The loader is cancelled first, so no more rows are delivered while the dialog and the grid are
// being closed. The closing callback still finds the window whole, as it runs before the base
// class handles the event.
void DocumentListWindow::closeEvent(QCloseEvent* e)
{
    loader_->cancel();
    // The dialog goes with the list: the next opening starts with its boxes as at load.
    closeListParts(queryDialog(), CxbbGrid);
    if (options_.closing)
        options_.closing(*this);
    QWidget::closeEvent(e);
}

// A null or empty text in the spec leaves the option at its default, so a spec has to fill in only
// what differs.
DocumentListOptions documentListOptions(const DocumentListSpec& spec)
{
    DocumentListOptions o;
    const auto set = [](QString& field, const char* text) {
        if (text && *text)
            field = QString::fromUtf8(text);
    };
    set(o.caption, spec.caption);
    set(o.gridCode, spec.gridCode);
    set(o.editRight, spec.editRight);
    set(o.view, spec.view);
    set(o.idColumn, spec.idColumn);
    set(o.orderBy, spec.orderBy);
    return o;
}

// With idColumn cleared, no id is loaded into column 0 and listStatement has no column to fall
// back on for its order; a caller that wants a fixed order sets orderBy or gives its own
// statement.
DocumentListOptions statementListOptions(const char* caption, const char* heading, const char* gridCode,
                                         const char* right)
{
    DocumentListOptions o;
    o.caption = QString::fromUtf8(caption);
    o.heading = QString::fromUtf8(heading);
    o.gridCode = QString::fromLatin1(gridCode);
    o.queryRight = QString::fromLatin1(right);
    o.documentActions = false;
    o.refreshKey = true;
    o.countOnlyRows = true;
    o.totalRow = TotalRow::Layout;
    o.maxRows = 10000;
    o.idColumn.clear();
    o.shape = {.start = WindowStart::Maximised};   // the statements' window opens maximised
    return o;
}

}   // namespace qorv
