/*
 * Shapes a grid from its stored layout rows and writes column order and widths back. Loading runs
 * in two steps: planLayout turns the rows into a checked GridPlan, and applyPlan then carries that
 * plan out on the grid. Saving and restoring hand a callback to the layout store, which passes in
 * the stored rows and receives the writes; rows and grid columns are paired by trimmed ColIndex
 * through the GridLayout record. That pairing holds only while the record follows column drags,
 * which LayoutGrid ensures through its move signals.
 */
#include "common/forms/layout/grid_layout.h"

#include "common/documents/docstate/column_fields.h"
#include "common/documents/layout/layout_store.h"
#include "common/forms/frame/library_frame.h"

#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QColor>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qorv {

namespace {

// Title cells are light blue.
const QColor kTitleBackColor(192, 224, 255);

// GridLayout::column returns a reference to this for an index outside the layout, so it has to
// outlive every caller's use.
const LayoutColumn kEmptyColumn;

QString missingValue(const QString& gridCode, const QString& colIndex, const char* column)
{
    return QStringLiteral("网格布局\"%1\"第\"%2\"行的%3不能为空!")
        .arg(gridCode.trimmed(), colIndex.trimmed(), QString::fromLatin1(column));
}

// Refuses only a null value; a stored 0 passes. The message carries the row's ColIndex, so the
// user can tell which layout row to fill in.
double requiredNumber(const Row& r, const char* column, const QString& gridCode)
{
    const QString name = QString::fromLatin1(column);
    if (r.isNull(name))
        throw LayoutError(missingValue(gridCode, r.string("ColIndex"), column));
    return r.toDouble(name);
}

int optionalInt(const Row& r, const char* column)
{
    const QString name = QString::fromLatin1(column);
    return r.isNull(name) ? 0 : qRound(r.toDouble(name));
}

// Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int roundTwips(double value) { return int(std::lround(value)); }

// The flags and the texts (trimmed) of a layout column, by their columns of xt_grid.
const ColumnFields<LayoutColumn>& layoutColumnFields()
{
    using C = LayoutColumn;
    // Built once on first use. Each entry ties a column name to a member of LayoutColumn, so a new
    // flag or text needs a line here before planLayout fills it.
    static const ColumnFields<C> fields = {{"Edit_Flag", &C::Edit},
                                           {"Help_Flag", &C::Help},
                                           {"Combo_Flag", &C::Combo},
                                           {"ColSum_Flag", &C::Sum},
                                           {"Zero_Empty_Flag", &C::ZeroEmpty},
                                           {"BooleanFlag", &C::Boolean},
                                           {"ColIndex", &C::ColIndex},
                                           {"EmptyMessage", &C::EmptyMessage},
                                           {"Help_Code", &C::HelpCode},
                                           {"FieldsName", &C::FieldsName},
                                           {"Combo_Code", &C::ComboCode}};
    return fields;
}

// Everything LoadGridLayout will apply, computed and checked before the
// grid is touched.
struct GridPlan
{
    GridLayout layout;
    // Set only when GridType is 1; otherwise the grid keeps its place and size.
    std::optional<QRect> geometryTwips;   // left, top, width, height
    int fixCols = 0;
    int fixRows = 1;
    double fixRowHeight = 0;
    int explorerBar = 0;
    bool selectRow = false;
    // Like the vectors below, sized for all grid columns including the leading ones, because
    // applyPlan indexes them without a check.
    QVector<QStringList> titles;   // per title row, per column
    QVector<int> widths;
    QVector<int> alignments;
    QVector<bool> hidden;
    QStringList formats;   // with setFormat false the column keeps its format
    QVector<bool> setFormat;
};

// Needs at least the grid row in `rs`, which TryLoadGridLayout makes sure of. It has no access to
// the grid, so a LayoutError thrown halfway through costs nothing.
GridPlan planLayout(const RecordSet& rs, const QString& gridCode, const GridLayoutOptions& options)
{
    GridPlan plan;
    plan.layout.gridCode = gridCode;
    const Row g = rs.first();
    // The lookup's list takes an empty value as 0 instead of refusing it.
    const bool checked = !options.lookupList;
    const auto number = [&](const Row& r, const char* column) {
        return checked ? requiredNumber(r, column, gridCode) : r.toDouble(QString::fromLatin1(column));
    };

    // The four position values are required only for this grid type; under other types they may be
    // empty.
    if (optionalInt(g, "GridType") == 1) {
        const double h = number(g, "GridHeight");
        const double w = number(g, "GridWidth");
        const double t = number(g, "GridTop");
        const double l = number(g, "GridLeft");
        plan.geometryTwips = QRect(roundTwips(l), roundTwips(t), roundTwips(w), roundTwips(h));
    }
    GridSettings& s = plan.layout.settings;
    s.BeginCol = roundTwips(number(g, "BeginCol"));
    s.DataRowHeight = number(g, "DataRowHeight");
    s.KeepDataRows = g.value("KeepDataRows");
    s.AssistantRows = g.value("AssistantRows");
    s.SaveHelpWidth = g.toBool("SaveHelpWidth_Flag");
    s.DeleteRowAsk = g.toBool("DeleteRowAsk_Flag");
    s.ShowSumGrid = g.toBool("ShowSumGrid_Flag");
    if (s.BeginCol < 0) {
        if (checked)
            throw LayoutError(QStringLiteral("网格布局\"%1\"的起始列不能小于0!").arg(gridCode.trimmed()));
        s.BeginCol = 0;
    }

    plan.fixCols = roundTwips(number(g, "FixCols"));
    plan.fixRows = roundTwips(number(g, "FixRows"));
    plan.fixRowHeight = number(g, "FixRowHeight");
    plan.explorerBar = roundTwips(number(g, "explorerbar"));
    plan.selectRow = g.toBool("SelectRow_Flag");
    if (plan.fixRows < 1) {
        if (checked)
            throw LayoutError(QStringLiteral("网格布局\"%1\"的标题行数不能小于1!").arg(gridCode.trimmed()));
        plan.fixRows = 1;
    }

    // Row 0 is the grid row, so count - 1 rows describe columns. With BeginCol 2 and 5 rows there
    // are 2 + 5 - 1 = 6 grid columns: row 1 lands on column 2 and row 4 on column 5.
    const int cols = s.BeginCol + rs.count() - 1;
    // The lookup's list brings the number into range: with 4 columns a stored 9 becomes 3, and
    // with no columns the inner max keeps the limit at 0 instead of -1. The checked build accepts
    // up to `cols` itself.
    if (!checked)
        plan.fixCols = std::min(std::max(plan.fixCols, 0), std::max(cols - 1, 0));
    else if (plan.fixCols < 0 || plan.fixCols > cols)
        throw LayoutError(QStringLiteral("网格布局\"%1\"的固定列数不正确!").arg(gridCode.trimmed()));

    plan.layout.columns.resize(cols);
    plan.titles.fill(QStringList(), plan.fixRows);
    for (QStringList& t : plan.titles)
        for (int c = 0; c < cols; ++c)
            t.append(QString());
    plan.widths.fill(0, cols);
    plan.alignments.fill(0, cols);
    plan.hidden.fill(false, cols);
    for (int c = 0; c < cols; ++c)
        plan.formats.append(QString());
    plan.setFormat.fill(false, cols);

    // The lookup's list shows no third title.
    const int titleTexts = options.lookupList ? 2 : 3;
    for (int i = 1; i < rs.count(); ++i) {
        const Row r = rs.row(i);
        const int c = s.BeginCol + i - 1;
        plan.widths[c] = roundTwips(number(r, "ColWidth"));
        static const char* const kTitles[] = {"ColTitle1", "ColTitle2", "ColTitle3"};
        // Bounded by the title rows too: with one title row the second and third titles are left
        // out, and title rows beyond the third stay empty.
        for (int t = 0; t < titleTexts && t < plan.fixRows; ++t)
            plan.titles[t][c] = r.string(QString::fromLatin1(kTitles[t])).trimmed();

        LayoutColumn& col = plan.layout.columns[c];
        col.DataType = optionalInt(r, "Text_Data_Type");
        col.TextLength = optionalInt(r, "Text_Length");
        col.IntLength = optionalInt(r, "Text_Int_Length");
        col.DeciLength = optionalInt(r, "Text_Deci_Length");
        col.NotAllowEmpty = optionalInt(r, "NotAllowEmpty_Type");
        col.HelpType = optionalInt(r, "Help_Type");
        col.HelpReturnValue = optionalInt(r, "HelpReturnValue");

        const bool grouped = r.toBool("ColFormat");
        const QString format = layoutColumnFormat(grouped, col.IntLength, col.DeciLength, col.DataType, options);
        plan.formats[c] = format;
        // An empty format is passed on only when the build clears formats; otherwise applyPlan
        // skips the column and its present format survives.
        plan.setFormat[c] = !format.isEmpty() || options.clearEmptyFormats;

        plan.alignments[c] = roundTwips(number(r, "ColAlignment"));
        plan.hidden[c] = r.toBool("ColHidden");

        layoutColumnFields().read(r, col);
    }
    return plan;
}

// A title row one line high cannot show a title wrapped into two: a column
// narrower than its title is widened to it, so the title is neither cut nor
// wrapped out of sight. Titles merged over equal neighbours are passed over.
void widenToTitles(Grid& grid, const QVector<QStringList>& titles, int titleTwips)
{
    // Leaves when the title row has room for two lines. At 15 twips per pixel and a line spacing
    // of 16 pixels the limit is (2 * 16 + 3) * 15 = 525 twips; rows from that height on, or
    // without a height, are not widened for.
    const QFontMetrics fm(grid.font());
    if (titleTwips <= 0 || titleTwips >= (2 * fm.lineSpacing() + 3) * kTwipsPerPixel96)
        return;
    for (int c = 0; c < grid.cols(); ++c) {
        int needed = 0;
        for (const QStringList& row : titles) {
            const QString t = c < row.size() ? row.at(c) : QString();
            // A title equal to its left or right neighbour in the same row counts as merged. For
            // "A", "A", "B" only the third column is measured, since "A" has the width of two
            // columns to spread over.
            const bool merged =
                (c > 0 && c - 1 < row.size() && row.at(c - 1) == t) || (c + 1 < row.size() && row.at(c + 1) == t);
            if (!t.isEmpty() && !merged)
                needed = std::max(needed, (fm.horizontalAdvance(t) + 7) * kTwipsPerPixel96);
        }
        // Columns are only widened here. The wider value becomes the grid's own width, so a later
        // SaveColWidths stores it in place of the one the layout gave.
        if (needed > grid.colWidth(c))
            grid.setColWidth(c, needed);
    }
}

// Carries out a finished plan without further checks. Counts come first, then titles, then column
// properties, because the later steps address rows and columns that must already exist. Redraw is
// off meanwhile and goes back to the state it had, so a caller that had switched it off keeps it
// off.
void applyPlan(const GridPlan& plan, Grid& grid, const GridLayoutOptions& options)
{
    const int cols = int(plan.layout.columns.size());
    const int beginCol = plan.layout.settings.BeginCol;
    const bool redraw = grid.redraw();
    grid.setRedraw(false);

    if (plan.geometryTwips && options.applyGeometry) {
        const QRect& g = *plan.geometryTwips;
        grid.setGeometry(twipsToPixels(g.x()), twipsToPixels(g.y()), twipsToPixels(g.width()),
                         twipsToPixels(g.height()));
    }
    const bool list = options.lookupList;
    grid.setBackColorFixed(kTitleBackColor);
    // The data rows go: only the title rows are left.
    grid.setFixedRows(1);
    // The fixed rows were lowered to 1 first, so their number does not exceed the new row count,
    // which is at least 1. They are raised again only once the rows exist.
    grid.setRows(plan.fixRows);
    grid.setFixedRows(plan.fixRows);
    // The column count is set before the fixed columns for the same reason. A lookup list without
    // column rows still gets one grid column, which the loops below leave alone as they run to
    // `cols`.
    grid.setCols(list ? std::max(cols, 1) : cols);
    grid.setFixedCols(plan.fixCols);
    grid.setAllowUserResizing(Grid::ResizeBoth);
    if (!list)
        grid.setMergeCells(Grid::MergeFixedOnly);
    if (plan.selectRow || list)
        grid.setSelectionMode(Grid::SelectionByRow);
    else
        grid.setFocusRect(Grid::FocusHeavy);
    if (!list) {
        grid.setExplorerBar(plan.explorerBar);
        grid.setScrollTips(true);
    }
    grid.setWordWrap(true);

    const int titleHeight = roundTwips(plan.fixRowHeight);
    for (int r = 0; r < plan.fixRows; ++r) {
        grid.setMergeRow(r, true);
        if (!list || titleHeight > 0)
            grid.setRowHeight(r, titleHeight);
        for (int c = 0; c < cols; ++c)
            grid.setTextMatrix(r, c, plan.titles[r][c]);
    }
    for (int c = 0; c < cols; ++c) {
        if (!list) {
            // Columns before BeginCol have no layout row and thus no hidden mark of their own, so
            // their index decides.
            grid.setColHidden(c, c < beginCol || plan.hidden[c]);
            grid.setMergeCol(c, true);
        }
        grid.setColWidth(c, plan.widths[c]);
        grid.setColAlignment(c, plan.alignments[c]);
        if (plan.setFormat[c])
            grid.setColFormat(c, plan.formats[c]);
        if (plan.layout.columns[c].Boolean)
            grid.setColDataType(c, Grid::DataTypeBoolean);
        grid.setFixedAlignment(c, Grid::AlignCenterCenter);
    }
    // Has to follow the width loop, as it compares the titles with the widths the grid has by
    // then.
    widenToTitles(grid, plan.titles, titleHeight);
    grid.setRedraw(redraw);
}

}   // namespace

GridLayoutOptions GridLayoutOptions::of(const LibraryFrame& frame)
{
    GridLayoutOptions o;
    o.numbers = frame.numbers();
    const Library library = frame.profile().library;
    o.integerAndDateFormats = library != Library::Keepdesk && library != Library::Gatevale;
    o.clearEmptyFormats = library == Library::Buyvale;
    return o;
}

// Later rules override earlier ones. Grouped: the layout's own decimals come first, then the
// integer format or, failing that, the login's decimals replace them. Length 8 with 2 decimals
// gives "#,##0.00", but "#,##0.0000" when the login sets 4 for that type. Ungrouped columns with
// IntLength 0 get no format. The date rule comes last and wins over both branches.
QString layoutColumnFormat(bool groupThousands, int intLength, int deciLength, int dataType,
                           const GridLayoutOptions& options)
{
    // A negative count gives no zeros instead of reaching the QString constructor.
    auto zeros = [](int n) { return QString(std::max(n, 0), QLatin1Char('0')); };
    const bool integers = options.integerAndDateFormats && (dataType == 3 || dataType == 4);
    QString format;
    if (groupThousands) {
        format = intLength != 0 ? QStringLiteral("#,##0.") + zeros(deciLength) : QStringLiteral("#,##0.00");
        // A negative result means the login sets no decimals for this data type, and the layout's
        // own stay in force.
        int optionDecimals = options.numbers.decimalsFor(dataType);
        if (options.lookupList && (dataType == 5 || dataType == 6))
            optionDecimals = options.numbers.QuantityDecimals;
        if (integers)
            format = QStringLiteral("###,###");
        else if (optionDecimals >= 0)
            format = QStringLiteral("#,##0.") + zeros(optionDecimals);
    } else if (intLength != 0) {
        format = integers ? QStringLiteral("######") : QStringLiteral("##0.") + zeros(deciLength);
    }
    if (options.integerAndDateFormats && dataType == 7)
        format = QStringLiteral("yyyy-mm-dd");
    return format;
}

const LayoutColumn& GridLayout::column(int col) const
{
    if (col < 0 || col >= columns.size())
        return kEmptyColumn;
    return columns[col];
}

int GridLayout::findColumn(const QString& key) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].ColIndex == key)
            return i;
    return -1;
}

// With BeginCol 2, a drag from 4 to 0 is held at 2: record 4 lands at 2, and records 2 and 3 move
// to 3 and 4. A drag from 3 to 5 puts record 3 at 5, and records 4 and 5 move to 3 and 4.
bool GridLayout::moveColumn(int& from, int& to)
{
    const int begin = settings.BeginCol;
    if (to < from && to < begin)
        to = begin;
    // Tested after `to` may have been raised. With BeginCol 2, a move from 1 to 0 first makes `to`
    // 2 and then `from` 2, so nothing moves and the result is still true.
    if (to >= from && from < begin)
        from = begin;
    const int n = int(columns.size());
    // The range check follows the adjustment, so the caller's indexes may have changed even when
    // the result is false.
    if (from < 0 || from >= n || to < 0 || to >= n)
        return false;
    if (from < to)
        std::rotate(columns.begin() + from, columns.begin() + from + 1, columns.begin() + to + 1);
    else if (from > to)
        std::rotate(columns.begin() + to, columns.begin() + from, columns.begin() + from + 1);
    return true;
}

std::optional<GridLayout> TryLoadGridLayout(Connection& conn, Grid& grid, const QString& gridCode,
                                            const GridLayoutOptions& options)
{
    const RecordSet rs = GridLayoutRows(conn, gridCode);
    if (rs.isEmpty())
        return std::nullopt;
    GridPlan plan = planLayout(rs, gridCode, options);
    applyPlan(plan, grid, options);
    // The layout is a member of the local plan, so without the explicit move it would be copied.
    return std::move(plan.layout);
}

GridLayout LoadGridLayout(Connection& conn, Grid& grid, const QString& gridCode, const GridLayoutOptions& options)
{
    std::optional<GridLayout> layout = TryLoadGridLayout(conn, grid, gridCode, options);
    if (!layout)
        throw LayoutError(QStringLiteral("没有找到网格布局\"%1\"!").arg(gridCode));
    return std::move(*layout);
}

int FindColumn(const QString& key, const GridLayout& layout) { return layout.findColumn(key); }

// Keys come from `layout` and widths from `grid` at the same index, so the record must have
// followed earlier drags, or widths and positions would go to the wrong rows.
void SaveColWidths(Connection& conn, const Grid& grid, const QString& gridCode, const GridLayout& layout)
{
    const QString code = gridCode.trimmed();
    StoreGridColumnOrder(conn, code, [&](const RecordSet& rs) {
        // BeginCol is read again from the stored row. If it is empty the LayoutError leaves the
        // callback before any update is handed back.
        const int beginCol = roundTwips(requiredNumber(rs.first(), "BeginCol", code));
        QVector<GridColumnWrite> updates;
        // The smaller of the two counts limits the search, so neither the grid nor the record is
        // indexed past its end.
        const int last = std::min(grid.cols(), int(layout.columns.size())) - 1;
        for (int i = 1; i < rs.count(); ++i) {
            const QString stored = rs.row(i).string("ColIndex");
            const QString key = stored.trimmed();
            for (int j = std::max(beginCol, 0); j <= last; ++j) {
                if (layout.columns[j].ColIndex.trimmed() == key) {
                    // With BeginCol 2, a column now at grid index 4 gets position 4 - 2 + 1 = 3.
                    // The key is written back untrimmed, as it was read.
                    updates.append({stored, j - beginCol + 1, grid.colWidth(j)});
                    break;
                }
            }
        }
        return updates;
    });
}

bool restoreGridColWidths(Connection& conn, Grid& grid, const QString& gridCode, const GridLayout& layout,
                          const QString& messageTitle, const QString& failureText)
{
    const QString code = gridCode.trimmed();
    struct Restore
    {
        QString colIndex;
        int col;
        int width;
    };
    // Filled inside the callback but kept outside it, because the grid needs the same list after
    // the store has finished.
    QVector<Restore> restores;
    try {
        StoreGridDefaultWidths(conn, code, [&](const RecordSet& rs) {
            // More lenient than SaveColWidths: an empty BeginCol counts as 0 here, and a negative
            // one is raised to 0.
            const int beginCol = std::max(0, optionalInt(rs.first(), "BeginCol"));
            const int last = std::min(grid.cols(), int(layout.columns.size())) - 1;
            for (int i = 1; i < rs.count(); ++i) {
                const Row r = rs.row(i);
                // A column without a designed width has nothing to go back to.
                if (r.isNull("DefaultColWidth"))
                    continue;
                const QString key = r.string("ColIndex").trimmed();
                for (int j = beginCol; j <= last; ++j) {
                    if (layout.columns[j].ColIndex.trimmed() == key) {
                        restores.append({r.string("ColIndex"), j, roundTwips(r.toDouble("DefaultColWidth"))});
                        break;
                    }
                }
            }
            QVector<GridWidthWrite> writes;
            for (const Restore& u : restores)
                writes.append({u.colIndex, u.width});
            return writes;
        });
    } catch (const DbError&) {
        // Only a DbError ends in this message; other exceptions pass on to the caller.
        ShowMsg(messageTitle,
                failureText.isEmpty() ? QStringLiteral("恢复过程中出现异常,自动恢复保存前状态!") : failureText, kMsgOk,
                kIconError, &grid);
        return false;
    }
    // Reached only after the store returned without an error, so the grid does not show widths
    // that failed to be stored.
    for (const Restore& u : restores)
        grid.setColWidth(u.col, u.width);
    return true;
}

// Gets no GridLayout, so columns are recognised by the titles on the grid instead of by ColIndex.
// A column whose title was changed on the open grid is therefore not found and keeps its state.
void ApplyGridColumns(Connection& conn, Grid& grid, const QString& gridCode)
{
    const RecordSet rs = GridColumnTitleRows(conn, gridCode);
    if (rs.isEmpty())
        return;
    const int beginCol = std::max(0, optionalInt(rs.first(), "BeginCol"));
    const bool oneTitleRow = grid.fixedRows() == 1;
    for (int i = 1; i < rs.count(); ++i) {
        const Row r = rs.row(i);
        const QString t1 = r.string("ColTitle1").trimmed();
        // In a grid of several title rows an empty second title matches nothing.
        if (!oneTitleRow && r.isNull("ColTitle2"))
            continue;
        const QString t2 = r.string("ColTitle2").trimmed();
        // The search stops at the first match. When several rows carry the same titles they all
        // reach that same column, and the last of them decides.
        for (int j = beginCol; j < grid.cols(); ++j) {
            const bool match = oneTitleRow
                ? grid.textMatrix(0, j).trimmed() == t1
                : grid.textMatrix(0, j).trimmed() == t1 && grid.textMatrix(1, j).trimmed() == t2;
            if (match) {
                grid.setColHidden(j, r.toBool("ColHidden"));
                break;
            }
        }
    }
}

LayoutGrid::LayoutGrid(QWidget* parent) : Grid(parent)
{
    // A column is never dropped among the leading hidden columns.
    connect(this, &Grid::beforeMoveColumn, this, [this](int col, int& position) {
        // With BeginCol 2, column 5 dropped at 0 goes to 2. Column 2 dropped at 0 already stands
        // first, so the position becomes -1 instead of its own index.
        if (position >= 0 && position < col && position < layout_.beginCol())
            position = layout_.beginCol() == col ? -1 : layout_.beginCol();
    });
    // Keeps layout_ parallel to the grid after each move; findColumn and saveColWidths depend on
    // it. The lambda works on its own copies, so indexes adjusted by moveColumn do not travel back
    // to the grid.
    connect(this, &Grid::afterMoveColumn, this, [this](int col, int position) { layout_.moveColumn(col, position); });
}

// The delegated constructor connects the move signals before the layout is loaded. When loading
// throws, the object is already complete and its destructor runs.
LayoutGrid::LayoutGrid(LibraryFrame& frame, const QString& gridCode, QWidget* parent) : LayoutGrid(parent)
{
    loadLayout(frame, gridCode);
}

void LayoutGrid::loadLayout(Connection& conn, const QString& gridCode, const GridLayoutOptions& options)
{
    // Assigned only when loading succeeded; after an exception the previous record stays. A
    // connection kept from a frame is not touched by this overload.
    layout_ = LoadGridLayout(conn, *this, gridCode, options);
}

void LayoutGrid::loadLayout(LibraryFrame& frame, const QString& gridCode)
{
    loadLayout(frame, gridCode, GridLayoutOptions::of(frame));
}

void LayoutGrid::loadLayout(LibraryFrame& frame, const QString& gridCode, const GridLayoutOptions& options)
{
    // Shares ownership of the connection, so it lives at least as long as the grid holds it, even
    // if the frame changes to another. Connection and messages are stored after the load, so a
    // failed load leaves the earlier ones in place.
    std::shared_ptr<Connection> conn = frame.sharedConnection();
    loadLayout(frame.connection(), gridCode, options);
    conn_ = std::move(conn);
    messageTitle_ = frame.messageTitle();
    restoreFailedText_ = frame.profile().restoreFailedText;
}

// A grid loaded only through the overload taking a Connection has none kept, and this throws
// instead of dereferencing null.
Connection& LayoutGrid::keptConnection() const
{
    if (!conn_)
        throw DbError(DbError::Other, QStringLiteral("表格没有数据库连接"));
    return *conn_;
}

void LayoutGrid::saveColWidths() const { saveColWidths(keptConnection()); }

void LayoutGrid::applyGridColumns() { applyGridColumns(keptConnection()); }

// The kept connection is fetched before restoreGridColWidths starts, so a missing one reaches the
// caller as DbError and not as a message box with result false.
bool LayoutGrid::restoreColWidths() { return restoreColWidths(keptConnection(), messageTitle_, restoreFailedText_); }

}   // namespace qorv
