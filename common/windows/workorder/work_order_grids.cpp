/*
 * Two line grids edit the materials and the steps of a work order, each with its own add and
 * delete button, and exchange their content with the form as keyed lines. Lines given to the grids
 * are written cell by cell under column keys, edited under cell and row checks, and read back
 * under the same keys. The checks look codes up in the database, fill in the cells that depend on
 * them and derive quantities, where a printing step draws on the sums of the material grid.
 * Order-wide values come from the callbacks in context, while the row last left and the batch last
 * looked up are kept between events. Columns are found by key in the loaded layout, so load() has
 * to run before lines are set.
 */
#include "common/windows/workorder/work_order_grids.h"

#include "common/documents/values/line_prefix.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "common/forms/controls/dialog_keys.h"
#include "common/forms/linegrid/line_grid.h"
#include "common/documents/accountset/code_names.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/documents/stock/batch_sources.h"
#include "common/documents/stock/line_rules.h"
#include "common/documents/workorder/order_lookups.h"
#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace qorv {

namespace {

// Stands in column 0 of a row that counts as data. Row checks pass rows without it, and reading
// the lines stops at the first row that lacks it.
const QString kMarker = QStringLiteral("*");
// The step class in column 005 whose quantities are derived from the component's materials; steps
// of other classes keep what was entered.
const QString kPrinting = QStringLiteral("印刷工序");
constexpr int kButtonWidth = 60;

// Turns stored yes/no text into the check-box form. Anything but 是, empty text included, becomes
// the false text.
QString yesNoAsCell(const QString& stored) { return boolText(stored.trimmed() == QStringLiteral("是")); }

// A check-box cell read as a flag: "True" or a number other than 0.
bool cellFlag(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    // The numeric test comes first, so words such as 否 or an empty cell read as false. A negative
    // number such as -1 reads as true.
    return IsNumeric(t) && Val(t) != 0;
}

// A computed quantity as plain decimal text (negatives too).
QString plainNumber(double v)
{
    // Subtracting sums of doubles can leave a tiny residue instead of 0; such a rest is shown as a
    // plain 0.
    if (std::abs(v) < 1e-9)
        return QStringLiteral("0");
    QString s = QString::number(v, 'f', 6);
    // Zeros are cut only while a decimal point is left, so "12.500000" ends as "12.5" and
    // "100.000000" as "100", with the zeros of the whole number kept.
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s;
}

}   // namespace

// The same table serves setLines() and lines(), so a column added here is both written and read.
// The key is the column's ColIndex in the layout, not its position, which the layout may change.
const QVector<GridField>& WorkOrderGrids::stepFields()
{
    static const QVector<GridField> f = {{"001", "jgsx"}, {"002", "bjname"}, {"003", "gxbm"}, {"004", "gxmc"},
                                         {"005", "gxfl"}, {"006", "jgbm"},   {"007", "jgjx"}, {"008", "sfwf"},
                                         {"009", "dw"},   {"010", "jgsl"},   {"011", "fhs"},  {"012", "sjcc"},
                                         {"013", "gyyq"}, {"014", "bz"},     {"015", "sfzd"}};
    return f;
}

const QVector<GridField>& WorkOrderGrids::materialFields()
{
    static const QVector<GridField> f = {{"001", "sx"},       {"002", "bjname"}, {"003", "wlbm"}, {"004", "wlmc"},
                                         {"005", "wlgg"},     {"006", "wldw"},   {"007", "zs"},   {"008", "jfs"},
                                         {"009", "batchnum"}, {"010", "wldj"},   {"011", "wlje"}, {"012", "sfzdz"},
                                         {"013", "beizhu"}};
    return f;
}

GridLine WorkOrderGrids::materialLine(const MaterialLine& m, int amountDecimals)
{
    // The amount is taken from the given line, not worked out again from quantities and price.
    // With two decimals the pattern is "##0.00", so 12.5 becomes "12.50"; a negative setting
    // counts as no decimals.
    const QString amount =
        m.wlje == 0 ? QString() : Format(m.wlje, QStringLiteral("##0.") + QString(std::max(amountDecimals, 0), u'0'));
    return {{"001", m.sx},
            {"002", m.bjname},
            {"003", m.wlbm},
            {"004", m.wlmc},
            {"005", m.wlgg},
            {"006", m.wldw},
            {"007", numberBoxText(m.zs)},
            {"008", numberBoxText(m.jfs)},
            {"009", m.batchnum},
            {"010", numberBoxText(m.wldj)},
            {"011", amount},
            {"012", yesNoText(m.sfzdz)},
            {"013", m.beizhu}};
}

// A step's quantities show as stored, 0 as "0": only a material line leaves its zeros empty.
GridLine WorkOrderGrids::stepLine(const StepLine& s)
{
    return {{"001", s.jgsx},
            {"002", s.bjname},
            {"003", s.gxbm},
            {"004", s.gxmc},
            {"005", s.gxfl},
            {"006", s.jgbm},
            {"007", s.jgjx},
            {"008", yesNoText(s.givenOut)},
            {"009", s.dw},
            {"010", numberText(s.jgsl)},
            {"011", numberText(s.fhs)},
            {"012", s.sjcc},
            {"013", s.gyyq},
            {"014", s.bz},
            {"015", yesNoText(s.sfzd)}};
}

WorkOrderGrids::WorkOrderGrids(LibraryFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame)
{
    LineGridOptions o;
    o.saveLineOnLeave = true;   // the line check runs whenever a row is left
    o.spareRows = false;        // rows come from the buttons
    o.lineKeys = false;
    LineGridHooks stepHooks;
    // The callback is looked up at each call, so context may be filled after construction. Without
    // a callback the grids count as editable.
    stepHooks.isEditMode = [this] { return !context.isEditMode || context.isEditMode(); };
    // Copied while edit mode is the one hook set: both grids share that rule, and each then gets
    // its own cell and row checks.
    LineGridHooks materialHooks = stepHooks;
    stepHooks.checkCell = [this](int r, int c) { return checkStepCell(r, c); };
    stepHooks.checkLine = [this](int r) { return checkStepRow(r); };
    materialHooks.checkCell = [this](int r, int c) { return checkMaterialCell(r, c); };
    materialHooks.checkLine = [this](int r) { return checkMaterialRow(r); };
    steps_ = new LineGrid(frame_, o, stepHooks, this);
    materials_ = new LineGrid(frame_, o, materialHooks, this);
    // The batch the material lookup chose goes with the code it chose.
    materials_->hooks.lookedUp = [this](int row, int col, const LookupResult& r) {
        // A lookup in another column says nothing about a batch and leaves the remembered one as
        // it was.
        if (materials_->layout().column(col).ColIndex != QLatin1String("003"))
            return;
        // Row, code and batch are kept together so that checkMaterialCell() can tell whether the
        // code it checks is the one chosen here. A choice without a batch stores an empty one,
        // which replaces that of an earlier lookup.
        lookupRow_ = row;
        lookupCode_ = r.code.trimmed();
        lookupBatch_ = r.extraSet ? r.extra.trimmed() : QString();
    };

    // Each grid's 增行 and 删行 at the head of a column beside it, never taking the focus from the grid.
    const KeyRowOptions sideKeys {.keys = {{QStringLiteral("增行")}, {QStringLiteral("删行")}},
                                  .noFocus = true,
                                  .width = kButtonWidth,
                                  .at = KeysAt::Start,
                                  .column = true};
    const KeyRow materialKeys = keyRowOf(*this, sideKeys);
    const KeyRow stepKeys = keyRowOf(*this, sideKeys);
    // The keys come back in the order given in sideKeys, so index 0 is 增行 and index 1 is 删行;
    // reordering the captions would swap the actions.
    addMaterial_ = materialKeys.keys.at(0);
    deleteMaterial_ = materialKeys.keys.at(1);
    addStep_ = stepKeys.keys.at(0);
    deleteStep_ = stepKeys.keys.at(1);
    connect(addMaterial_, &QPushButton::clicked, this, &WorkOrderGrids::addMaterialRow);
    connect(deleteMaterial_, &QPushButton::clicked, this, &WorkOrderGrids::deleteMaterialRow);
    connect(addStep_, &QPushButton::clicked, this, &WorkOrderGrids::addStepRow);
    connect(deleteStep_, &QPushButton::clicked, this, &WorkOrderGrids::deleteStepRow);

    auto* box = new QVBoxLayout(this);
    // Both sections have the same stretch and share the height. Within a section the grid takes
    // the spare width and the buttons stay at their own.
    const auto section = [&](const QString& title, LineGrid* grid, QBoxLayout* side) {
        box->addWidget(new QLabel(title, this));
        auto* row = new QHBoxLayout;
        row->addWidget(grid, 1);
        row->addLayout(side);
        box->addLayout(row, 1);
    };
    section(QStringLiteral("材料"), materials_, materialKeys.row);
    section(QStringLiteral("工序"), steps_, stepKeys.row);

    // The row a cell was left in is the row "删行" acts on; a grid left for a
    // button leaves its current row.
    const auto track = [this](LineGrid* g, int& leftRow) {
        // leftRow refers to one of this object's members, not to a local, so the stored handler
        // may outlive track(). Passing this as the receiver ends the connection when the object
        // goes.
        connect(g, &Grid::beforeRowColChange, this, [&leftRow](int oldRow, int, int, int, bool&) { leftRow = oldRow; });
        connect(g, &Grid::lostFocus, this, [g, &leftRow] { leftRow = g->row(); });
        // A click on the row that is already current changes no row, so it needs its own handler
        // beside rowColChange to select the component again.
        connect(g, &Grid::click, this, [this, g] { componentSync(*g); });
        connect(g, &Grid::rowColChange, this, [this, g] {
            if (!g->movingQuietly())
                componentSync(*g);
        });
    };
    track(steps_, stepLeftRow_);
    track(materials_, materialLeftRow_);
}

WorkOrderGrids::~WorkOrderGrids() = default;

namespace {

// Adding the grid and buttons to the page's layout also makes the page their parent, so from then
// on they are destroyed with the page. The button row is returned so the caller can add to it.
QHBoxLayout* placeOn(QWidget* page, LineGrid* grid, QPushButton* add, QPushButton* del)
{
    // The page must not have a layout yet, because Qt does not install a second one on the same
    // widget.
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(grid, 1);
    auto* row = new QHBoxLayout;
    // The leading stretch pushes the buttons to the right edge.
    row->addStretch(1);
    row->addWidget(add);
    row->addWidget(del);
    box->addLayout(row);
    return row;
}

}   // namespace

QHBoxLayout* WorkOrderGrids::placeMaterialsOn(QWidget* page)
{
    // What stays in this widget, such as the section titles, is of no use once a grid sits on a
    // page, so it is hidden. The object itself must live on: the grid's hooks and the button slots
    // still call into it.
    hide();
    return placeOn(page, materials_, addMaterial_, deleteMaterial_);
}

QHBoxLayout* WorkOrderGrids::placeStepsOn(QWidget* page)
{
    hide();
    return placeOn(page, steps_, addStep_, deleteStep_);
}

// The layouts come first, since finding the department column depends on them. The grids end up
// empty, so lines set before this call are lost.
void WorkOrderGrids::load()
{
    materials_->load(QStringLiteral("Gy_UnitConver"));
    steps_->load(QStringLiteral("Gy_SuppLyListSet"));
    // The department cell keeps the code it is given and shows the department's name.
    steps_->setColDisplayNames(steps_->findColumn(QStringLiteral("006")), departmentNames(frame_.connection()));
    clear();
}

// An unknown column or a row out of range reads as empty text, so callers need no range check but
// cannot tell a missing cell from an empty one.
QString WorkOrderGrids::text(const LineGrid& g, int row, const char* key) const
{
    const int c = g.findColumn(QString::fromLatin1(key));
    return c < 0 || row < 0 || row >= g.rows() ? QString() : g.textMatrix(row, c).trimmed();
}

// A value for a column the layout lacks, or for a row out of range, is dropped silently; this lets
// the checks fill cells without asking which columns exist.
void WorkOrderGrids::setText(LineGrid& g, int row, const char* key, const QString& value)
{
    const int c = g.findColumn(QString::fromLatin1(key));
    if (c >= 0 && row >= 0 && row < g.rows())
        g.setTextMatrix(row, c, value);
}

// ---- rows ----------------------------------------------------------------------

void WorkOrderGrids::setLines(LineGrid& g, const QVector<GridLine>& lines, const QVector<GridField>& fields,
                              const QStringList& flags, const QStringList& zeroEmpty)
{
    g.hideEditor();
    g.setRedraw(false);
    g.runQuietly([&] {
        // Cutting back to the header rows first makes this a replacement: calling it twice does
        // not append the lines twice.
        g.setRows(g.fixedRows());
        for (const GridLine& line : lines) {
            const int r = g.appendEmptyRow();
            // Without the marker the row checks would pass over this line and lines() would stop
            // in front of it.
            g.setTextMatrix(r, 0, kMarker);
            for (const GridField& f : fields) {
                const int c = g.findColumn(f.key);
                if (c < 0)
                    continue;
                const QString v = line.value(f.key).trimmed();
                // Flags are tested first because their text is not a number. For a column listed
                // in zeroEmpty, "0" and "0.00" both become empty; text whose value is 0 does too.
                if (flags.contains(f.key))
                    g.setTextMatrix(r, c, yesNoAsCell(v));
                else if (zeroEmpty.contains(f.key) && Val(v) == 0)
                    g.setTextMatrix(r, c, QString());
                else
                    g.setTextMatrix(r, c, v);
            }
        }
    });
    g.setRedraw(true);
    // The lines just written count as checked and saved, as no entry by the user is pending.
    g.setCellChecked(true);
    g.setRowSaved(true);
}

void WorkOrderGrids::setStepLines(const QVector<GridLine>& lines)
{
    setLines(*steps_, lines, stepFields(), {QStringLiteral("008"), QStringLiteral("015")}, {});
    // A row number from the former content would point at an unrelated line. With -1, deleteRow()
    // does nothing until a row has been left again.
    stepLeftRow_ = -1;
}

void WorkOrderGrids::setMaterialLines(const QVector<GridLine>& lines)
{
    setLines(*materials_, lines, materialFields(), {QStringLiteral("012")},
             {QStringLiteral("007"), QStringLiteral("008"), QStringLiteral("010"), QStringLiteral("011")});
    materialLeftRow_ = -1;
}

void WorkOrderGrids::clear()
{
    setStepLines({});
    setMaterialLines({});
}

QVector<GridLine> WorkOrderGrids::lines(const LineGrid& g, const QVector<GridField>& fields) const
{
    QVector<GridLine> out;
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        // Reading ends here instead of skipping the row, so lines below an unmarked row or one
        // without a component are not returned.
        if (g.textMatrix(r, 0) != kMarker || text(g, r, "002").isEmpty())
            break;
        GridLine line;
        for (const GridField& f : fields) {
            const int c = g.findColumn(f.key);
            const QString t = c < 0 ? QString() : g.textMatrix(r, c).trimmed();
            // The layout decides what is a flag, and the cell goes back to the stored form: 是 was
            // written as a true cell and is read as 是 again. A field without a column is still
            // inserted, with empty text.
            line.insert(f.key,
                        c >= 0 && g.layout().column(c).Boolean
                            ? (cellFlag(t) ? QStringLiteral("是") : QStringLiteral("否"))
                            : t);
        }
        out.append(line);
    }
    return out;
}

QVector<GridLine> WorkOrderGrids::stepLines() const { return lines(*steps_, stepFields()); }

QVector<GridLine> WorkOrderGrids::materialLines() const { return lines(*materials_, materialFields()); }

// The materials are finished first, and a refusal there leaves the steps untouched, so the user
// deals with one message and one cursor position at a time.
bool WorkOrderGrids::finishEditAndSave() { return materials_->finishEditAndSave() && steps_->finishEditAndSave(); }

// ---- the buttons -------------------------------------------------------------------

void WorkOrderGrids::addRow(LineGrid& g)
{
    const bool stepsGrid = &g == steps_;
    const int last = g.rows() - 1;
    if (g.rows() > 1 && text(g, last, "004").isEmpty() && text(g, last, "003").isEmpty())
        return;   // a blank row waits at the end already
    const QString component = context.component ? context.component() : QString();
    // A line has to belong to a component: the sums and the duplicate check compare column 002,
    // and lines() ends at a row where it is empty.
    if (component.isEmpty()) {
        frame_.ShowMsg(QStringLiteral("请选择部件!"), kMsgOk, kIconError, window());
        return;
    }
    // The row being left passes its checks first; a refusal keeps it.
    if (!g.finishEditAndSave())
        return;
    const int n = g.appendEmptyRow();
    setText(g, n, "002", component);
    // The running number is the row index. With one header row the first line is row 1 and gets
    // "1"; deleteRow() numbers by the same rule.
    setText(g, n, "001", QString::number(n));
    if (stepsGrid) {
        // When the whole order is given out, a new step starts with its given-out box ticked; the
        // user can still work with the single line afterwards.
        const bool out = context.wholeOrderOutsourced && context.wholeOrderOutsourced();
        setText(g, n, "008", out ? QStringLiteral("True") : QStringLiteral("False"));
        setText(g, n, "015", QStringLiteral("False"));
    } else {
        setText(g, n, "012", QStringLiteral("False"));
    }
    // The cursor stays in the column it was in, but never lands in front of the first column meant
    // for entry.
    const int c = g.col() >= g.beginCol() ? g.col() : g.beginCol();
    g.moveTo(n, c);
    g.setFocus();
}

void WorkOrderGrids::deleteRow(LineGrid& g, int& leftRow)
{
    // A copy is needed because the question below can take the focus from the grid, and the
    // lostFocus handler would then overwrite leftRow while the answer is awaited.
    const int r = leftRow;
    if (r < g.fixedRows() || r >= g.rows())
        return;
    g.hideEditor();
    // The row is red while the question is open, so the user sees which line is meant; it need not
    // be the one under the cursor.
    g.setRangeBackColor(r, 0, r, g.cols() - 1, QColor(255, 0, 0));
    const int answer = frame_.ShowMsg(QStringLiteral("确定删除此行?"), kMsgYesNo, kIconQuestion, window());
    if (answer == kAnswerYes) {
        g.runQuietly([&] { g.removeItem(r); });
        g.setCellChecked(true);
        g.setRowSaved(true);
    } else {
        g.setRangeBackColor(r, 0, r, g.cols() - 1, QColor(255, 255, 255));
    }
    // The row above becomes the next target. After row 3 that is row 2; after row 1, with one
    // header row, it is 0, which the range test at the top turns away.
    leftRow = r - 1;
    if (g.rows() > 1)
        for (int i = g.fixedRows(); i < g.rows(); ++i)
            setText(g, i, "001", QString::number(i));
}

void WorkOrderGrids::addStepRow() { addRow(*steps_); }

void WorkOrderGrids::deleteStepRow() { deleteRow(*steps_, stepLeftRow_); }

void WorkOrderGrids::addMaterialRow() { addRow(*materials_); }

void WorkOrderGrids::deleteMaterialRow() { deleteRow(*materials_, materialLeftRow_); }

// A line of another component selects that component in the form's list.
void WorkOrderGrids::componentSync(LineGrid& g)
{
    // Header rows belong to no component, and a form without a component list may leave the
    // callback unset.
    if (g.row() < g.fixedRows() || !context.componentEntered)
        return;
    context.componentEntered(text(g, g.row(), "002"));
}

// ---- shared parts of the checks ----------------------------------------------------------

// A refused entry: the message, the cursor on the cell to correct and its editor open again.
bool WorkOrderGrids::refuse(LineGrid& g, int row, int col, const QString& message)
{
    frame_.ShowMsg(message, kMsgOk, kIconError, window());
    g.moveTo(row, col);
    // Once the event that ran the check has ended (it may be the cursor's own move).
    QTimer::singleShot(0, &g, [&g, row, col] {
        if (g.row() == row && g.col() == col && !g.isEditing())
            g.openCellAt(row, col);
    });
    // The constant result lets a check report and fail in one return statement.
    return false;
}

// No editable column holds text; a check box is no content of its own.
bool WorkOrderGrids::isRowEmpty(const LineGrid& g, int row) const
{
    // Text in a column the user cannot edit does not count, so values filled in by the code there
    // do not keep an otherwise blank line alive.
    for (int c = g.beginCol(); c < g.cols(); ++c) {
        const LayoutColumn& lc = g.layout().column(c);
        if (lc.Edit && !lc.Boolean && !g.textMatrix(row, c).trimmed().isEmpty())
            return false;
    }
    return true;
}

// A cell that passed its check: a 0 in a column that shows zeros empty is emptied.
bool WorkOrderGrids::cellPassed(LineGrid& g, int row, int col)
{
    // The test is by value, so "0.00" is emptied as well. It runs after the check has passed, so a
    // refused entry stays visible for correction.
    if (g.layout().column(col).ZeroEmpty && Val(g.textMatrix(row, col).trimmed()) == 0)
        g.setTextMatrix(row, col, QString());
    return true;
}

// A marked line left: one left blank above an unmarked row goes away without a word, another
// must hold its required cells. Rows outside the data and unmarked rows pass.
bool WorkOrderGrids::checkRow(LineGrid& g, int row)
{
    if (row < g.fixedRows() || row >= g.rows() || g.textMatrix(row, 0) != kMarker)
        return true;
    // Has to come before the required cells are tested; otherwise a line the user left blank would
    // be refused for exactly those empty cells.
    if (removeEmptiedRow(g, row))
        return true;
    return checkRequired(g, row);
}

// A marked line left blank above an unmarked row goes away without a word.
bool WorkOrderGrids::removeEmptiedRow(LineGrid& g, int row)
{
    // A blank line that is the last row, or has another marked line below it, is not removed and
    // goes on to the test of its required cells.
    if (!isRowEmpty(g, row) || row >= g.rows() - 1 || g.textMatrix(row + 1, 0) == kMarker)
        return false;
    g.runQuietly([&] {
        g.removeItem(row);
        // Keeps at least one row below the header when the removed line was the only one.
        if (g.rows() < g.fixedRows() + 1)
            g.appendEmptyRow();
    });
    return true;
}

bool WorkOrderGrids::checkRequired(LineGrid& g, int row)
{
    for (int c = g.beginCol(); c < g.cols(); ++c) {
        const LayoutColumn& lc = g.layout().column(c);
        const QString t = g.textMatrix(row, c).trimmed();
        // The caption in the header row names the column in the message, so the text follows the
        // layout.
        const QString title = g.textMatrix(0, c).trimmed();
        // 1 asks for some text, 2 for a value other than 0, which an empty cell fails too since it
        // counts as 0; other settings ask for nothing. The first failing column ends the check.
        if (lc.NotAllowEmpty == 1 && t.isEmpty())
            return refuse(g, row, c, title + QStringLiteral("不能为空!"));
        if (lc.NotAllowEmpty == 2 && Val(t) == 0)
            return refuse(g, row, c, title + QStringLiteral("不能为零!"));
    }
    return true;
}

// ---- steps -------------------------------------------------------------------------------

double WorkOrderGrids::sumComponentMaterial(const QString& component, const QString& key) const
{
    const LineGrid& m = *materials_;
    if (m.fixedRows() == m.rows())
        return 0;
    const int c = m.findColumn(key);
    // Material quantities are counted before cutting, so each is multiplied by the cut count:
    // lines of 100 and 50 with a cut count of 4 give 600. With no cut count the sum is 0.
    const double cut = Val(context.cutCount ? context.cutCount().trimmed() : QString());
    double total = 0;
    for (int r = m.fixedRows(); r < m.rows(); ++r)
        if (text(m, r, "002") == component && c >= 0)
            total += Val(m.textMatrix(r, c)) * cut;
    return total;
}

// Another step of the row's component with the same process, department and machine type.
bool WorkOrderGrids::duplicateStep(int row) const
{
    const LineGrid& g = *steps_;
    // The search ends at the first unmarked row. The row under check is compared by what its cells
    // hold now, so the new entry must already be in the grid.
    for (int i = g.fixedRows(); i < g.rows() && g.textMatrix(i, 0) == kMarker; ++i) {
        if (i == row)
            continue;
        bool same = true;
        for (const char* k : {"002", "003", "006", "007"})
            same = same && text(g, i, k) == text(g, row, k);
        if (same)
            return true;
    }
    return false;
}

bool WorkOrderGrids::checkStepCell(int row, int col)
{
    LineGrid& g = *steps_;
    // Also passes when the cursor itself is in the header, where there is no line to correct.
    if (g.row() < g.fixedRows() || row < g.fixedRows() || row >= g.rows())
        return true;
    const QString t = g.textMatrix(row, col).trimmed();
    const QString key = g.layout().column(col).ColIndex;
    QString failure;
    try {
        if (key == QLatin1String("003")) {
            if (t.isEmpty()) {
                // Without a process, the cells that came with it and the quantities mean nothing.
                // The component and the running number stay, so the line can take another process.
                for (const char* k : {"003", "004", "005", "006", "007", "010", "011"})
                    setText(g, row, k, QString());
            } else {
                const std::optional<StepProcess> p = FindStepProcess(frame_.connection(), t);
                if (!p) {
                    failure = QStringLiteral("此工序不存在!");
                } else if (duplicateStep(row)) {
                    failure = QStringLiteral("同一部件不能重录入相同工序,请重选择!");
                } else {
                    const QString component = text(g, row, "002");
                    const double sheets = sumComponentMaterial(component, QStringLiteral("007"));
                    const double allowance = sumComponentMaterial(component, QStringLiteral("008"));
                    double q = 0, r = 0;
                    for (int i = g.fixedRows(); i < g.rows(); ++i) {
                        // The row's own old quantity is skipped because it is about to be
                        // replaced. What counts is what the component's other printing steps have
                        // already taken.
                        if (i == row || text(g, i, "002") != component || text(g, i, "005") != kPrinting)
                            continue;
                        q += Val(text(g, i, "010"));
                        r += Val(text(g, i, "011"));
                    }
                    // The number from the table replaces the typed text, so the cell holds the
                    // stored form of the code.
                    setText(g, row, "003", p->number);
                    setText(g, row, "004", p->name);
                    setText(g, row, "005", p->stepClass);
                    setText(g, row, "006", p->department);
                    setText(g, row, "007", p->machineType);
                    if (text(g, row, "005") == kPrinting) {
                        // The new step gets what is left: with 600 from the materials and 400 on
                        // another printing step it is filled with 200. The result is negative when
                        // the others hold more than the materials give.
                        setText(g, row, "010", plainNumber(sheets - q));
                        setText(g, row, "011", plainNumber(allowance - r));
                    }
                }
            }
        } else if (key == QLatin1String("006") && !t.isEmpty()) {
            // An empty department passes here; whether it may stay empty is settled by the
            // required-cell test when the row is left.
            if (!DepartmentKnown(frame_.connection(), t))
                failure = QStringLiteral("此部门不存在!");
            else if (duplicateStep(row))
                failure = QStringLiteral("相同部件,相同工序,相同加工机型时,加工部门不允许重复,请重选择!");
        } else if (key == QLatin1String("007") && !t.isEmpty()) {
            if (!MachineTypeKnown(frame_.connection(), t))
                failure = QStringLiteral("此加工机型不存在!");
            else if (duplicateStep(row))
                failure = QStringLiteral("相同部件,相同工序,相同部门时,加工机型不允许重复,请重选择!");
        } else if (key == QLatin1String("009") && !t.isEmpty()) {
            if (!UnitKnown(frame_.connection(), t))
                failure = QStringLiteral("此计量单位不存在!");
        }
    } catch (const DbError& e) {
        // A base-data table that cannot be read accepts nothing.
        failure = e.text();
    }
    // The number in the message counts from the first line below the header: with one header row,
    // grid row 3 is reported as 3. Database errors take the same way out as failed checks.
    if (!failure.isEmpty())
        return refuse(g, row, col, refusedLinePrefix(row - g.fixedRows() + 1, LinePrefix::Row) + failure);
    return cellPassed(g, row, col);
}

bool WorkOrderGrids::checkStepRow(int row) { return checkRow(*steps_, row); }

// ---- materials ----------------------------------------------------------------------------

double WorkOrderGrids::sheetCount() const
{
    // A callback that is not set counts as 0, which leads to the simpler cases below.
    const auto value = [](const std::function<QString()>& f) { return f ? Val(f().trimmed()) : 0.0; };
    const double q = value(context.printQuantity);
    const double kz = value(context.cutCount);
    const double pb = value(context.plates);
    // Without a cut count or plates there is nothing to divide by, so the print quantity itself is
    // returned, unrounded.
    if (kz * pb == 0)
        return q;
    const double p = value(context.pages);
    double x;
    if (p > 0) {
        double f = 1;
        // Two pages make one leaf and an odd page needs a leaf of its own: 8 pages give 4, 5 pages
        // give 3. For 1000 copies of 8 pages with a cut count of 4 and 2 plates this makes 1000 ×
        // 4 / 8 = 500.
        if (p != 1)
            f = std::floor(p / 2) == p / 2 ? p / 2 : std::floor(p / 2) + 1;
        x = q * f / (kz * pb);
    } else {
        x = q / (kz * pb);
    }
    const int decimals = frame_.login().AmountDecimals;
    const QString pattern = QStringLiteral("###0.") + QString(std::max(decimals, 0), u'0');
    // Formatting first drops the noise of the division: with two decimals 500.0000001 reaches
    // RoundUp as 500.00, so the tail cannot push the count up.
    return RoundUp(Val(Format(x, pattern)));
}

double WorkOrderGrids::batchPrice(const QString& code, const QString& batch) const
{
    return BatchInPrice(frame_.connection(), code, batch);
}

// The amount: (net + allowance) × price, with the login's amount decimals; empty for 0.
void WorkOrderGrids::applyAmount(int row)
{
    LineGrid& g = *materials_;
    // A net quantity of 100 with an allowance of 5 at a price of 2.5 gives 262.5, shown as
    // "262.50" with two decimals. The values are read from the cells, so they must be written
    // before this is called.
    const double a = (Val(text(g, row, "007")) + Val(text(g, row, "008"))) * Val(text(g, row, "010"));
    if (a == 0) {
        setText(g, row, "011", QString());
        return;
    }
    const int decimals = std::max(frame_.login().AmountDecimals, 0);
    setText(g, row, "011", Format(a, QStringLiteral("##0.") + QString(decimals, u'0')));
}

bool WorkOrderGrids::checkMaterialCell(int row, int col)
{
    LineGrid& g = *materials_;
    if (g.row() < g.fixedRows() || row < g.fixedRows() || row >= g.rows())
        return true;
    const QString t = g.textMatrix(row, col).trimmed();
    const QString key = g.layout().column(col).ColIndex;
    // The column the cursor goes to on a refusal; it differs from the checked one when a batch is
    // entered before its material.
    int at = col;
    QString failure;
    try {
        if (key == QLatin1String("003")) {
            if (t.isEmpty()) {
                // Clearing the material also clears its batch, price, amount and net quantity,
                // while the allowance in 008 stays for the next material.
                for (const char* k : {"003", "004", "005", "006", "009", "010", "011", "007"})
                    setText(g, row, k, QString());
            } else {
                const RecordSet m = findMaterial(frame_.connection(), t);
                if (m.isEmpty()) {
                    failure = QStringLiteral("此物料编码不存在!");
                } else {
                    const Row rec = m.first();
                    const QString component = text(g, row, "002");
                    const double need = sheetCount();
                    double sum = 0;
                    // Net quantities already on the component's other lines are taken off the
                    // need: with 500 sheets needed and 300 on another line, this one is filled
                    // with 200. Allowances are not counted.
                    for (int i = g.fixedRows(); i < g.rows(); ++i)
                        if (i != row && text(g, i, "002") == component)
                            sum += Val(text(g, i, "007"));
                    const QString code = rec.string("MNumber").trimmed();
                    // The batch chosen with this very code in the lookup; a typed code has none.
                    const QString batch = lookupRow_ == row && lookupCode_ == code ? lookupBatch_ : QString();
                    // The remembered choice serves once, so the same code typed into this row
                    // later does not bring the old batch back.
                    lookupRow_ = -1;
                    setText(g, row, "003", code);
                    setText(g, row, "004", rec.string("MName").trimmed());
                    setText(g, row, "005", rec.string("model").trimmed());
                    setText(g, row, "006", rec.string("saleunitname").trimmed());
                    setText(g, row, "009", batch);
                    setText(g, row, "007", plainNumber(need - sum));
                    // A chosen batch has its own price; otherwise the material's average purchase
                    // price is used. A missing average leaves the cell empty instead of claiming a
                    // price of 0.
                    if (!batch.isEmpty())
                        setText(g, row, "010", plainNumber(batchPrice(code, batch)));
                    else
                        setText(g, row, "010",
                                rec.value("avgpurprice").isNull() ? QString()
                                                                  : numberText(rec.value("avgpurprice").toDouble()));
                    // Comes last because it reads the net quantity and the price just written,
                    // along with the allowance already in the row.
                    applyAmount(row);
                }
            }
        } else if (key == QLatin1String("007") || key == QLatin1String("008")) {
            applyAmount(row);
        } else if (key == QLatin1String("009") && !t.isEmpty()) {
            if (text(g, row, "003").isEmpty()) {
                failure = QStringLiteral("请先输入物料!");
                // Batches are looked up by material, so the cursor is sent to the material cell,
                // the entry that has to come first.
                at = g.findColumn(QStringLiteral("003"));
                setText(g, row, "009", QString());
            } else if (PickBatches(frame_.connection(), text(g, row, "003"), t, 0).isEmpty()) {
                failure = QStringLiteral("此批号不存在!");
                // The unknown batch is taken out of the cell as well, so it cannot stay in the
                // line when the user moves on without a new entry.
                setText(g, row, "009", QString());
            }
        }
    } catch (const DbError& e) {
        failure = e.text();
    }
    if (!failure.isEmpty())
        return refuse(g, row, at, failure);
    return cellPassed(g, row, col);
}

bool WorkOrderGrids::checkMaterialRow(int row) { return checkRow(*materials_, row); }

}   // namespace qorv
