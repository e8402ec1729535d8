/*
 * Runs the code lookup window and the service through which forms open it. LookupService clears
 * the shared HandOver, builds a LookupRequest from it, runs the window, the calendar or the
 * frame's own window, and writes the choice back. The window, XT_TybmczFrm, must be loaded before
 * it is shown: load() reads the definition, lays out the grid and fills it, and the toolbar later
 * refills it through the same FillLookupGrid. The search box moves the current row through
 * LocateRow, and ChooseRow turns that row, or the marked rows, into the result. LookupProfile
 * carries what differs between the libraries, LookupContext what comes from the login.
 */
#include "common/forms/lookup/lookup_service.h"
#include "common/documents/lookup/lookup_queries.h"

#include "platform/compat/text_routines.h"
#include "common/forms/controls/window_shape.h"
#include "common/forms/layout/header_box_panel.h"
#include "platform/db/connection.h"
#include "platform/db/names.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/grid.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qorv {

namespace {

// A marked row of a lookup that picks several rows.
const QString kMark = QStringLiteral("\u221A");

// The help code whose choice also hands back column "007" as the result's extra, provided the
// profile sets materialExtra.
const QString kMaterialHelp = QStringLiteral("KF_MaterialHelpEndQu");

}   // namespace

// Starts from the struct's defaults plus the library's title and help file, and each case then
// sets just what differs. A Library value without a case of its own runs with those defaults, as
// Rootvale does.
LookupProfile LookupProfile::forLibrary(Library library)
{
    LookupProfile p;
    const LibraryProfile& lp = LibraryProfile::of(library);
    p.messageTitle = lp.messageTitle;
    p.helpFile = lp.helpFile;
    switch (library) {
    case Library::Rootvale: break;
    case Library::Ordervale:
        p.materialExtra = true;
        p.comboBlank = QString();
        p.calendar = CalendarOptions::forBuild(CalendarBuild::Business);
        break;
    case Library::Stockvale:
        p.quietErrors = true;
        p.calendar = CalendarOptions::forBuild(CalendarBuild::Warehouse);
        break;
    case Library::Millvale: p.calendar = CalendarOptions::forBuild(CalendarBuild::Production); break;
    case Library::Ledgervale: p.calendar = CalendarOptions::forBuild(CalendarBuild::Finance); break;
    case Library::Buyvale:
        p.applyOverride = false;
        p.quietErrors = true;
        p.calendar = CalendarOptions::forBuild(CalendarBuild::Purchasing);
        break;
    case Library::Keepdesk:
        p.buttons = false;
        p.toolbar = true;
        p.showAllBox = true;
        p.headerSorts = false;
        p.applyOverride = false;
        // Without a calendar a lookup of kind 1 throws inside LookupService::show, where
        // quietErrors decides whether the caller sees the exception or an empty result.
        p.hasCalendar = false;
        p.loadError = QStringLiteral("此字段编码参照调入时出现异常!");
        break;
    case Library::Gatevale:
        p.buttons = false;
        p.toolbar = true;
        p.blurBox = false;
        p.headerSorts = false;
        p.applyOverride = false;
        p.hasCalendar = false;
        // LocateRow then matches names and initials from their start, whatever the state of the
        // blur box.
        p.namePrefixOnly = true;
        p.prompt = QStringLiteral("输入编码或名称:");
        break;
    }
    return p;
}

// The frame's help file replaces the one forLibrary took from the library profile.
LookupProfile LookupProfile::of(const LibraryFrame& frame)
{
    LookupProfile p = forLibrary(frame.profile().library);
    p.helpFile = frame.helpFile();
    return p;
}

LookupContext LookupContext::of(const LibraryFrame& frame)
{
    LookupContext c;
    c.rowLimit = frame.login().RecCountOption;
    c.numbers = frame.numbers();
    c.operatorCode = frame.login().OperatorCode;
    // An invalid login date is not copied, so the context keeps its initial loginDate, which is
    // later handed to the calendar.
    if (frame.login().LoginDate.isValid())
        c.loginDate = frame.login().LoginDate;
    return c;
}

// ------------------------------------------------------------------ XT_TybmczFrm

XT_TybmczFrm::XT_TybmczFrm(Connection& conn, const LookupProfile& profile, const LookupContext& context,
                           const LookupRequest& request, QWidget* parent)
    : QDialog(parent), m_conn(conn), m_profile(profile), m_context(context), m_request(request)
{
    setObjectName(QStringLiteral("XT_TybmczFrm"));
    setWindowTitle(QStringLiteral("通用编码参照表"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    const QList<QPair<QString, QString>> keys = {{QStringLiteral("  确定  "), QStringLiteral("qd")},
                                                 {QStringLiteral("  编辑  "), QStringLiteral("bj")},
                                                 {QStringLiteral("查询 "), QStringLiteral("cx")},
                                                 {QStringLiteral("全部显示"), QStringLiteral("sx")},
                                                 {QStringLiteral("退出"), QStringLiteral("tc")}};
    for (const auto& k : keys) {
        QAction* a = m_toolbar->addAction(k.first);
        // The object name is the key by which toolbarAction finds the action again, so it must
        // stay equal to the key that onToolbar tests.
        a->setObjectName(k.second);
        connect(a, &QAction::triggered, this, [this, key = k.second] { onToolbar(key); });
    }
    m_toolbar->setVisible(profile.toolbar);

    m_label = new QLabel(profile.prompt, this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_codeText = new QLineEdit(this);
    m_codeText->setObjectName(QStringLiteral("CodeText"));
    m_blur = new QCheckBox(QStringLiteral("模糊定位"), this);
    m_blur->setObjectName(QStringLiteral("Chk_Blur"));
    m_blur->setVisible(profile.blurBox);
    m_all = new QCheckBox(QStringLiteral("显示所有组合"), this);
    m_all->setObjectName(QStringLiteral("Chk_All"));
    m_all->setVisible(profile.showAllBox);
    m_next = new QPushButton(QStringLiteral("下一个"), this);
    m_next->setObjectName(QStringLiteral("Command5"));
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* b : {m_next, m_ok, m_cancel}) {
        // Push buttons in a QDialog are auto-default, so Enter in the search box would press one
        // of them if this stayed on.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setVisible(profile.buttons);
    }
    m_grid = new Grid(this);
    m_grid->setObjectName(QStringLiteral("CzxsGrid"));
    m_grid->setSelectionMode(Grid::SelectionByRow);

    auto* top = new QHBoxLayout;
    top->addWidget(m_label);
    top->addWidget(m_codeText, 1);
    top->addWidget(m_blur);
    top->addWidget(m_next);
    top->addWidget(m_all);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    top->addLayout(buttons);
    auto* main = new QVBoxLayout(this);
    main->setMenuBar(m_toolbar);
    main->addLayout(top);
    main->addWidget(m_grid, 1);

    // Fixed at the library's client area once its controls stand.
    setFixedWindowSize(profile.clientTwips);

    // Each change of the text searches again from the first data row, so a longer text can also
    // move the selection back up.
    connect(m_codeText, &QLineEdit::textChanged, this, [this] { LocateRow(m_grid->fixedRows()); });
    // Starts one row below the current one and does not wrap: on the last row no pass finds a row
    // to test and the selection stays.
    connect(m_next, &QPushButton::clicked, this, [this] { LocateRow(m_grid->row() + 1); });
    connect(m_ok, &QPushButton::clicked, this, [this] { ChooseRow(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
    // In a lookup with a mark column clicks set and clear marks, so a double click must not close
    // the window there.
    connect(m_grid, &Grid::dblClick, this, [this] {
        if (m_request.markColumn.isEmpty())
            ChooseRow();
    });
    connect(m_grid, &Grid::click, this, [this] { onGridClick(); });
    // "refill" is no toolbar key: it passes every test in onToolbar and reaches the refill at its
    // end.
    connect(m_all, &QCheckBox::clicked, this, [this] { onToolbar(QStringLiteral("refill")); });
}

XT_TybmczFrm::~XT_TybmczFrm() = default;

void XT_TybmczFrm::setFixedWindowSize(const QSize& twips)
{
    applyWindowShape(*this, {.width = twips.width(), .height = twips.height(), .border = WindowBorder::Fixed});
}

// Swallows a plain Escape, on which QDialog would otherwise reject and close the window.
void XT_TybmczFrm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Finds an action by the object name given in the constructor. An unknown key yields null, and the
// callers here use the result unchecked, so pass one of the constructor's keys.
QAction* XT_TybmczFrm::toolbarAction(const QString& key) const { return m_toolbar->findChild<QAction*>(key); }

// Prepares the window in a fixed order: the definition gives the grid code, the query and the key
// fields, the grid code gives the layout, and the fill needs both. A standard exception from any
// step ends in false with its text in `why`, and the caller must then not show the window. A
// missing definition row is no error in itself, as a fixed query or an override can stand in for
// the stored one.
bool XT_TybmczFrm::load(QString* why)
{
    try {
        m_showAll = false;
        const bool fixed = m_request.fixedQuery.has_value();
        const RecordSet def = readLookupDefinition(m_conn, m_request.helpCode);
        if (!def.isEmpty()) {
            const Row r = def.first();
            // Refuses nulls but not empty texts. sql_string may be null when the request brings a
            // fixed query, since it is not read then.
            for (const char* col : {"grid_code", "sql_string", "code_field", "name_field", "help_name"})
                if (r.isNull(QLatin1String(col)) && !(fixed && qstrcmp(col, "sql_string") == 0))
                    throw std::runtime_error(std::string("lookup definition without ") + col);
            m_gridCode = r.string("grid_code").trimmed();
            if (!fixed)
                m_baseQuery = r.string("sql_string").trimmed();
            m_codeField = r.string("code_field").trimmed();
            m_nameField = r.string("name_field").trimmed();
            toolbarAction(QStringLiteral("bj"))->setEnabled(r.toBool("edit_enable"));
            setWindowTitle(r.string("help_name").trimmed());
        }
        if (!fixed) {
            // A non-blank override takes the place of the stored query, where the profile allows
            // it. A blank one counts as none.
            if (m_profile.applyOverride && !m_request.queryOverride.trimmed().isEmpty())
                m_baseQuery = m_request.queryOverride;
            // Catches both a missing definition and a definition whose query is blank, when no
            // override filled the gap.
            if (m_baseQuery.trimmed().isEmpty())
                throw std::runtime_error("no lookup definition");
        }

        m_layout = SetUpLookupGrid(m_conn, *m_grid, m_gridCode, m_context.numbers);
        // Set before the fill on purpose of order: if the list query fails, the grid already has
        // its layout and saveColumns may store its widths, while a failure further up leaves this
        // false and nothing is stored.
        m_loaded = true;
        m_grid->setRedraw(false);
        // Redraw goes back on along both paths, and the rethrow lets the outer handler report the
        // failure.
        try {
            FillLookupGrid();
        } catch (...) {
            m_grid->setRedraw(true);
            throw;
        }
        m_grid->setRedraw(true);
        return true;
    } catch (const std::exception& e) {
        if (why)
            *why = QString::fromUtf8(e.what());
        return false;
    }
}

// Builds the list's query from the base query, the seed and the condition, then narrows it when
// search words are set. The words stay in m_narrowWords, so every later refill through this method
// is narrowed too.
BoundQuery XT_TybmczFrm::listQuery(int rowLimit) const
{
    const BoundQuery q = listLookupQuery(m_conn, m_baseQuery, m_request.seed, m_request.condition, rowLimit,
                                         m_profile.conditionMarker, m_context.operatorCode);
    if (m_narrowWords.isEmpty())
        return q;
    // The words stand in the code or the name, as the layout names their fields.
    const auto fieldOf = [this](const QString& key) {
        const int c = m_layout.findColumn(key);
        return c < 0 || c >= m_layout.columns.size() ? QString() : m_layout.columns.at(c).FieldsName;
    };
    QStringList fields;
    // Names that fail isValidObjectName are left out, which covers the empty name fieldOf gives
    // for a key without a column. When code and name share one field, it is passed on once.
    for (const QString& f : {fieldOf(m_codeField), fieldOf(m_nameField)})
        if (isValidObjectName(f) && !fields.contains(f, Qt::CaseInsensitive))
            fields << f;
    return narrowLookupQuery(m_conn, q, fields, m_narrowWords);
}

// Reads the list again and puts it into the grid, by column position for a fixed query and by
// field name otherwise. It leaves redraw to its callers and lets exceptions through to them.
void XT_TybmczFrm::FillLookupGrid()
{
    if (m_request.fixedQuery) {
        // The window's own list: every row, whatever the show-all state.
        const RecordSet rs = runLookupList(m_conn, *m_request.fixedQuery);
        if (!rs.isEmpty())
            putRecordsByPosition(rs);
        return;
    }
    // A row limit of 0 or less lists every row (a limit of none would list nothing ever).
    const int limit = m_showAll || m_context.rowLimit <= 0 ? -1 : m_context.rowLimit;
    // The same limit goes into the query's making and its reading: a rowLimit of 200 gives 200,
    // while 0 or the show-all state gives -1.
    const BoundQuery q = listQuery(limit);
    const RecordSet rs = runLookupList(m_conn, q, limit);
    // An empty result returns before the grid is cut back, so the rows it holds at that moment
    // stay.
    if (rs.isEmpty())
        return;
    putRecords(rs);
}

// Puts result column c into grid column c, counted from 0, so the fixed query's column order must
// follow the layout and field names play no part. It throws when no layout was loaded or the
// result has more columns than the grid, before any row is changed.
void XT_TybmczFrm::putRecordsByPosition(const RecordSet& rs)
{
    const int fixed = m_grid->fixedRows();
    const int columns = rs.columnCount();
    if (!m_layout.loaded || m_grid->cols() < columns)
        throw std::runtime_error("the list has more columns than its layout");
    // Cutting back to the header rows first drops the old rows, so no text or row height of an
    // earlier list is carried into the new one.
    m_grid->setRows(fixed);
    m_grid->setRows(fixed + rs.count());
    const int rowHeight = int(std::lround(m_layout.settings.DataRowHeight));
    int row = fixed;
    for (const Row& rec : rs) {
        if (row >= m_grid->rows())
            m_grid->addItem();
        for (int c = 0; c < columns; ++c)
            m_grid->setTextMatrix(row, c, rec.string(c).trimmed());
        // A stored height that rounds to 0 or less leaves the row as the grid made it.
        if (rowHeight > 0)
            m_grid->setRowHeight(row, rowHeight);
        ++row;
    }
}

// Fills the rows by field name: each layout column from beginCol reads its FieldsName from the
// record. Grid columns before beginCol stay empty.
void XT_TybmczFrm::putRecords(const RecordSet& rs)
{
    const int fixed = m_grid->fixedRows();
    m_grid->setRows(fixed);
    const int lastCol = m_grid->cols() - 1;
    const int rowHeight = int(std::lround(m_layout.settings.DataRowHeight));
    // Whole rows at once: each row is packed once instead of once per cell.
    QList<QStringList> rows;
    rows.reserve(rs.count());
    for (const Row& rec : rs) {
        QStringList cells(m_grid->cols());
        for (int c = m_layout.beginCol(); c <= lastCol && c < m_layout.columns.size(); ++c) {
            const LayoutColumn& col = m_layout.columns.at(c);
            // The first column of that key: c itself at the latest, never -1.
            const int target = m_layout.findColumn(col.ColIndex);
            // A check-box column gets "True" or keeps the empty text the cell started with, so a
            // false value is never written out.
            if (col.Boolean) {
                if (rec.toBool(col.FieldsName))
                    cells[target] = QStringLiteral("True");
            } else {
                cells[target] = rec.string(col.FieldsName).trimmed();
            }
        }
        rows.append(std::move(cells));
    }
    m_grid->appendRows(rows, rowHeight > 0 ? rowHeight : -1);
    // Empties the mark column after every fill, so a value the query returned there cannot pass
    // for a mark. Marks the user had set are lost with the old rows.
    if (const int mark = m_layout.findColumn(m_request.markColumn); !m_request.markColumn.isEmpty() && mark >= 0)
        for (int r = fixed; r < m_grid->rows(); ++r)
            m_grid->setTextMatrix(r, mark, QString());
}

int XT_TybmczFrm::keyColumn(const QString& key) const
{
    // A key the layout has no column for is -1 (matches and hands back nothing), or column 0
    // where the build says so.
    const int col = m_layout.findColumn(key);
    return col < 0 && m_profile.missingKeyColumnIsFirst ? 0 : col;
}

// Selects the first row from startRow that matches the search text, and returns false with the
// selection unchanged when none does. Three passes run in turn over all the rows: start of the
// code, then the name, then the name's pinyin initials. A code match in row 40 therefore wins over
// a name match in row 5. An empty text matches the first row tested, so clearing the box selects
// the first data row.
bool XT_TybmczFrm::LocateRow(int startRow)
{
    const QString search = m_codeText->text().trimmed();
    const QString upper = search.toUpper();
    const int n = int(search.size());
    const int codeCol = keyColumn(m_codeField);
    const int nameCol = keyColumn(m_nameField);
    const bool blur = m_profile.blurBox && !m_profile.namePrefixOnly && m_blur->isChecked();
    // Callers may pass a row inside the header, and the search still begins at the first data row.
    const int first = qMax(startRow, m_grid->fixedRows());
    const int last = m_grid->rows() - 1;

    int hit = -1;
    // Codes are compared without regard to case and from their start, even with the blur box
    // checked: "ab" finds "AB01" but not "XAB1".
    for (int r = first; codeCol >= 0 && r <= last && hit < 0; ++r)
        if (m_grid->textMatrix(r, codeCol).left(n).toUpper() == upper)
            hit = r;
    for (int r = first; nameCol >= 0 && r <= last && hit < 0; ++r) {
        const QString name = m_grid->textMatrix(r, nameCol);
        // The blurred match looks anywhere in the name and ignores case, whereas the plain one
        // compares the start with case kept.
        if (blur ? name.toUpper().contains(upper) : name.left(n) == search)
            hit = r;
    }
    for (int r = first; nameCol >= 0 && r <= last && hit < 0; ++r) {
        const QString initials = PinyinInitials(m_grid->textMatrix(r, nameCol));
        if (blur ? initials.contains(upper) : initials.left(n) == upper)
            hit = r;
    }
    if (hit < 0)
        return false;
    m_grid->setRow(hit);
    if (codeCol >= 0)
        m_grid->setCol(codeCol);
    m_grid->setTopRow(hit);
    if (m_profile.buttons)
        m_next->setVisible(true);
    // Typing goes on in the search box.
    if (isVisible())
        m_codeText->setFocus();
    return true;
}

// Takes the current row as the choice and closes the window, or passes to chooseMarkedRows when
// the request names a mark column. With no data row current, as in an empty list, the window still
// closes as accepted but with an empty code and name.
void XT_TybmczFrm::ChooseRow()
{
    if (!m_request.markColumn.isEmpty()) {
        chooseMarkedRows();
        return;
    }
    const int row = m_grid->row();
    const bool material = m_profile.materialExtra && m_request.helpCode == kMaterialHelp;
    m_result = {};
    if (row >= m_grid->fixedRows() && row < m_grid->rows()) {
        const auto field = [&](const QString& key) {
            const int col = keyColumn(key);
            return col < 0 ? QString() : m_grid->textMatrix(row, col).trimmed();
        };
        m_result.code = field(m_codeField);
        m_result.name = field(m_nameField);
        if (material)
            m_result.extra = field(QStringLiteral("007"));
    }
    // Set even when no row was read: LookupService::show then overwrites the hand-over's extra
    // with an empty text and no earlier value remains.
    m_result.extraSet = material;
    accept();
}

// Gathers the marked rows from top to bottom. The names are joined with "/", while the code is
// that of the last marked row: marks on 01 Red and 02 Blue give the name "Red/Blue" and the code
// "02".
void XT_TybmczFrm::chooseMarkedRows()
{
    const int mark = m_layout.findColumn(m_request.markColumn);
    const int codeCol = keyColumn(m_codeField), nameCol = keyColumn(m_nameField);
    m_result = {};
    for (int r = m_grid->fixedRows(); mark >= 0 && r < m_grid->rows(); ++r) {
        if (m_grid->textMatrix(r, mark) != kMark)
            continue;
        // A name is added for each mark even when there is no name column, because the check below
        // takes an empty list to mean that nothing was marked.
        m_result.names << (nameCol < 0 ? QString() : m_grid->textMatrix(r, nameCol));
        m_result.code = codeCol < 0 ? QString() : m_grid->textMatrix(r, codeCol).trimmed();
    }
    // With no mark, or no mark column in the layout, the window stays open after the message.
    if (m_result.names.isEmpty()) {
        m_result = {};
        ShowMsg(m_profile.messageTitle, QStringLiteral("请选择!"), kMsgOk, kIconInformation, this);
        return;
    }
    m_result.name = m_result.names.join(QLatin1Char('/'));
    accept();
}

void XT_TybmczFrm::cancel()
{
    // Cleared so that the caller, which reads result() without looking at how the dialog ended,
    // gets an empty choice.
    m_result = {};
    reject();
}

// Stores the column places and widths at most once for each window, as the flag is set before the
// attempt. The window must still exist, since the widths are read from its grid.
void XT_TybmczFrm::saveColumns()
{
    if (m_saved)
        return;
    m_saved = true;
    // After a failed load the grid may not show the layout: its widths are not the user's.
    if (m_loaded && m_layout.loaded && !m_gridCode.isEmpty())
        SaveLookupColumns(m_conn, *m_grid, m_gridCode);
}

void XT_TybmczFrm::restoreWidths()
{
    try {
        RestoreLookupWidths(m_conn, *m_grid, m_gridCode);
    } catch (const std::exception&) {
        ShowMsg(m_profile.messageTitle, QStringLiteral("恢复过程中出现未知错误,程序自动恢复保存前状态!"), kMsgOk,
                kIconError, this);
    }
}

// Runs the fill for a window that is already open: a failure shows the profile's load error and
// leaves the window usable, where load() would keep it from opening.
void XT_TybmczFrm::refillShowingLoadError()
{
    m_grid->setRedraw(false);
    try {
        FillLookupGrid();
    } catch (const std::exception&) {
        // Redraw is switched on before the message, so the grid can paint while the message box is
        // up.
        m_grid->setRedraw(true);
        ShowMsg(m_profile.messageTitle, m_profile.loadError, kMsgOk, kIconInformation, this);
        return;
    }
    m_grid->setRedraw(true);
}

// Splits the search text at blanks into words, so " ab  cd " gives "ab" and "cd". An empty box
// gives no words, which brings back the list without narrowing.
void XT_TybmczFrm::narrowBySearchText()
{
    m_narrowWords = m_codeText->text().trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    refillShowingLoadError();
}

void XT_TybmczFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The seed goes in on the first show alone, so showing the window again does not overwrite
    // what was typed.
    if (m_timerDone)
        return;
    m_timerDone = true;
    QTimer::singleShot(1, this, [this] {
        // Setting the text runs LocateRow through textChanged, and a hit moves the focus to the
        // search box. The grid must therefore take the focus after it, not before.
        m_codeText->setText(m_request.seed.trimmed());
        m_grid->setFocus();
    });
}

void XT_TybmczFrm::onGridClick()
{
    const int r = m_grid->mouseRow();
    const int c = m_grid->mouseCol();
    if (r >= 0 && r < m_grid->fixedRows() && c >= 0) {
        // The title's column becomes the current one, which the mark test below relies on, as it
        // compares col() and not the mouse column.
        m_grid->setCol(c);
        if (m_profile.headerSorts)
            m_grid->sort(c, Grid::SortStringAscending);
    }
    // A click on the mark column (a title click included) marks the current row or clears it.
    const int mark = m_layout.findColumn(m_request.markColumn);
    const int row = m_grid->row();
    // Drops out when the lookup has no mark column, the current column is another one, or no data
    // row is current.
    if (m_request.markColumn.isEmpty() || mark < 0 || m_grid->col() != mark || row < m_grid->fixedRows()
        || row >= m_grid->rows())
        return;
    m_grid->setTextMatrix(row, mark, m_grid->textMatrix(row, mark) == kMark ? QString() : kMark);
}

// Carries out a toolbar key. The keys that close the window and a narrowing "cx" return early, and
// whatever is left falls through to one refill at the end.
void XT_TybmczFrm::onToolbar(const QString& key)
{
    if (key == QLatin1String("qd")) {
        ChooseRow();
        return;
    }
    if (key == QLatin1String("tc")) {
        cancel();
        return;
    }
    // When the request does not narrow, "cx" goes on to the plain refill below and the typed text
    // has no part in it.
    if (key == QLatin1String("cx") && m_request.queryNarrows) {
        narrowBySearchText();
        return;
    }
    if (key == QLatin1String("bj"))
        IgnoreText(m_request.helpCode);
    if (key == QLatin1String("sx")) {
        // Flipped before the refill, which reads it to choose the row limit. The caption names
        // what the next click will do, not the present state.
        m_showAll = !m_showAll;
        toolbarAction(key)->setText(m_showAll ? QStringLiteral("部分显示") : QStringLiteral("全部显示"));
    }
    // "bj", "cx", "sx" and the "显示所有组合" box refill the list.
    refillShowingLoadError();
}

// ------------------------------------------------------------------ LookupService

LookupService::LookupService(Connection& conn, HandOver& handOver, LookupProfile profile, LookupContext context,
                             QWidget* parent)
    : m_conn(conn), m_handOver(handOver), m_profile(std::move(profile)), m_context(context), m_parent(parent)
{ }

// Takes everything from the frame. The profile and the context are worked out once here, so a
// service that already exists does not follow later changes to the login or the number formats.
LookupService::LookupService(LibraryFrame& frame, QWidget* parent)
    : m_keptConnection(frame.sharedConnection()), m_conn(frame.connection()), m_handOver(frame.handOver()),
      m_profile(LookupProfile::of(frame)), m_context(LookupContext::of(frame)), m_parent(parent)
{
    if (const LibraryFrame::OwnLookupWindow& own = frame.ownLookupWindow()) {
        // Captures a copy of the callback, because the lambda is kept in a member and outlives
        // this constructor. The hand-over's code and name are read when the window reports a
        // choice, and otherwise the result stays empty.
        m_ownWindow = [own](const QString& seed, HandOver& handOver) {
            LookupResult r;
            if (own(seed, handOver)) {
                r.code = handOver.code;
                r.name = handOver.name;
            }
            return r;
        };
    }
}

// Lets the panel's boxes open their lookups through show(). The callback holds `this`, so the
// service must live as long as the panel can call it. Code and name are overwritten even when
// nothing was chosen, and the return value tells the two cases apart.
void LookupService::serve(HeaderBoxPanel& panel)
{
    panel.lookup = [this](int, const HeaderLookup& ask, QString& code, QString& name) {
        const LookupResult r = show(ask.helpType, ask.helpCode, ask.text);
        code = r.code;
        name = r.name;
        return r.chosen();
    };
}

// Opens the lookup of the given kind: 0 the code list, 1 the calendar, 2 the frame's own window.
// Any other kind, or kind 2 without such a window, gives an empty result. The result is both
// returned and written to the hand-over.
LookupResult LookupService::show(int kind, const QString& helpCode, const QString& seed)
{
    m_handOver.seed = seed;
    // Cleared before the lookup runs, so an exception does not leave the previous choice standing
    // as if it were the new one.
    m_handOver.code.clear();
    m_handOver.name.clear();

    LookupResult result;
    try {
        if (kind == 0) {
            result = codeLookup(codeRequest(helpCode, seed));
        } else if (kind == 1) {
            if (!m_profile.hasCalendar)
                throw std::runtime_error("this library has no calendar");
            // The calendar opens on the month of the start text's date in every
            // library (some once jumped into the computer's current month).
            result.code = XT_calendar::pick(m_parent, seed, m_context.loginDate, m_profile.calendar);
        } else if (kind == 2 && m_ownWindow) {
            result = m_ownWindow(seed, m_handOver);
        }
    } catch (...) {
        // Covers the missing calendar above as well. A code list that cannot be loaded is not seen
        // here as a standard exception, because load() catches it and codeLookup shows the
        // message.
        if (!m_profile.quietErrors)
            throw;
        return {};
    }
    m_handOver.code = result.code;
    m_handOver.name = result.name;
    // For a lookup that does not deal in extras the hand-over keeps the extra it had.
    if (result.extraSet)
        m_handOver.extra = result.extra;
    return result;
}

// Builds the request and uses up the hand-over's query override and help code, so call it once for
// each lookup. The condition is copied and stays for the next one.
LookupRequest LookupService::codeRequest(const QString& helpCode, const QString& seed)
{
    LookupRequest request;
    request.helpCode = helpCode.trimmed();
    request.seed = seed;
    request.condition = m_handOver.condition;
    if (!m_ignoreOverride)
        request.queryOverride = m_handOver.queryOverride;
    // Cleared even when the override was ignored, or it would apply to a later, unrelated lookup.
    m_handOver.queryOverride.clear();
    m_handOver.helpCode.clear();
    return request;
}

// Opens the code list with a mark column in which several rows can be picked. It goes straight to
// codeLookup, so quietErrors has no say here.
LookupResult LookupService::showMarked(const QString& helpCode, const QString& seed, const QString& markKey)
{
    m_handOver.seed = seed;
    m_handOver.code.clear();
    m_handOver.name.clear();
    LookupRequest request = codeRequest(helpCode, seed);
    request.markColumn = markKey;
    // The checklist's "cx" reads the list again; what is typed only finds a row.
    request.queryNarrows = false;
    const LookupResult result = codeLookup(request);
    m_handOver.code = result.code;
    m_handOver.name = result.name;
    return result;
}

// Runs one code lookup from load to result. After a failed load the message is shown and an empty
// result returned, without opening the window.
LookupResult LookupService::codeLookup(const LookupRequest& request)
{
    XT_TybmczFrm frm(m_conn, m_profile, m_context, request, m_parent);
    QString why;
    if (!frm.load(&why)) {
        ShowMsg(m_profile.messageTitle, m_profile.loadError, kMsgOk, kIconInformation, m_parent);
        frm.saveColumns();
        return {};
    }
    execModal(frm);
    // The widths are stored however the window was closed, a cancel included.
    frm.saveColumns();
    return frm.result();
}

}   // namespace qorv
