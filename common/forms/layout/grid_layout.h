#pragma once

// Grids laid out from the layout table xt_grid.
//
// Every list and entry grid of the suite takes its shape from the rows of
// xt_grid with its Grid_Code: the grid row (the lowest ColId, ColIndex "000")
// holds the grid's settings, each further row one layout column, in ColId
// order. LoadGridLayout reads them, checks them all, and only then shapes the
// grid: title rows with merged titles, column count, widths, hidden columns,
// alignment, display formats, check-box columns, fixed rows and columns,
// selection style and explorer bar. It hands back a GridLayout: the grid's
// settings and, per grid column, the flags, numbers and texts the form's
// editing code consults.
//
//   GridLayout layout = LoadGridLayout(conn, grid, "Gy_ForeignCurrency",
//                                      {.numbers = login.numbers});
//   const int codeCol = layout.findColumn("001");     // -1 when no column has the key
//   if (layout.column(codeCol).Help) ...
//   ...
//   SaveColWidths(conn, grid, "Gy_ForeignCurrency", layout);   // when the form closes
//
// A column dragged by the user takes its whole layout record with it
// (MoveLayoutColumn), so flags, numbers and texts always describe the column
// shown at that index. LayoutGrid below does this wiring itself.
//
// Errors: a database error arrives as DbError; a code without layout rows or
// a required value left empty arrives as LayoutError, before anything of the
// grid was changed.

#include "common/forms/frame/number_formats.h"
#include "platform/grid/grid.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>

namespace qorv {

class Connection;
class LibraryFrame;

// A layout that cannot be applied: no rows for the code, or a required value
// missing. text() is the message a form shows.
class LayoutError : public std::runtime_error
{
public:
    explicit LayoutError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) { }
    QString text() const { return text_; }

private:
    QString text_;
};

// Settings of the grid row.
struct GridSettings
{
    int BeginCol = 0;           // leading grid columns without a layout row, always hidden
    double DataRowHeight = 0;   // height of the data rows the form adds (twips)
    QVariant KeepDataRows;      // as stored (null when empty)
    QVariant AssistantRows;     // as stored
    bool SaveHelpWidth = false;
    bool DeleteRowAsk = false;   // ask before a grid row is deleted
    bool ShowSumGrid = false;    // show a sum row
};

// One grid column's layout. The leading columns (below BeginCol) keep the
// empty values.
struct LayoutColumn
{
    // Flags.
    bool Edit = false;        // the user may edit the column
    bool Help = false;        // the column has a lookup window
    bool Combo = false;       // edited through a combo list
    bool Sum = false;         // summed in the form's sum row
    bool ZeroEmpty = false;   // zero shown as an empty cell
    bool Boolean = false;     // check-box column

    // Numbers (0 when empty).
    int DataType = 0;   // data type of the key filters
    int TextLength = 0;
    int IntLength = 0;
    int DeciLength = 0;
    int NotAllowEmpty = 0;   // not 0: the column must be filled
    int HelpType = 0;
    int HelpReturnValue = 0;

    // Texts, trimmed. ColIndex is the column's stable key ("001").
    QString ColIndex;
    QString EmptyMessage;
    QString HelpCode;
    QString FieldsName;
    QString ComboCode;
    // Free texts for the form's own use (the old tables' items 6 to 20).
    std::array<QString, 15> formTexts;
};

struct GridLayout
{
    QString gridCode;
    GridSettings settings;
    // Indexed by grid column: 0 .. BeginCol + (column rows) - 1.
    QVector<LayoutColumn> columns;

    int beginCol() const { return settings.BeginCol; }
    int lastCol() const { return int(columns.size()) - 1; }
    // The column at a grid index; an empty record outside the layout.
    const LayoutColumn& column(int col) const;

    // The first grid column whose key equals `key` exactly (same case; the key
    // is not trimmed, stored keys are). -1 when no column has it: a key found
    // in column 0 and a missing key are never confused.
    int findColumn(const QString& key) const;

    // Follows a column the user dragged from `from` to `to`: the records
    // between shift by one and the dragged record lands at `to`. Both indexes
    // are held at or after BeginCol; a changed index goes back to the caller.
    // False (and nothing moved) when an index lies outside the layout.
    bool moveColumn(int& from, int& to);
};

// How a library's build lays grids out.
struct GridLayoutOptions
{
    // Decimals of amount, quantity and unit price columns with grouped formats.
    NumberFormats numbers;
    // Integer columns (types 3, 4) get "######"/"###,###" and date columns
    // (type 7) "yyyy-mm-dd". Off in the system manager's and the permissions
    // library's builds: integers take the decimal rules, dates no format.
    bool integerAndDateFormats = true;
    // A column whose layout gives no format has its format cleared rather than
    // keeping the one it had (purchasing library).
    bool clearEmptyFormats = false;
    // Move the grid to GridLeft/Top/Width/Height when GridType is 1.
    bool applyGeometry = true;
    // The code lookup's list: a layout taken as it stands and shown as a
    // plain list. Values left empty count as 0 and counts out of range are
    // brought into range instead of refused (BeginCol from 0, at least one
    // title row, at least one grid column, fixed columns short of the last);
    // the title rows take ColTitle1 and ColTitle2 only and keep their height
    // when the layout gives none; no column is hidden, whole rows are
    // selected, and merging, explorer bar and scroll tips stay as the grid
    // has them. Grouped columns of data types 5 and 6 take the quantity
    // decimals as well.
    bool lookupList = false;

    // The build of the frame's library with its login's number formats.
    static GridLayoutOptions of(const LibraryFrame& frame);
};

// The display format of a layout column ("" for none).
QString layoutColumnFormat(bool groupThousands, int intLength, int deciLength, int dataType,
                           const GridLayoutOptions& options);

// Reads the rows of `gridCode` (used as given) and lays `grid` out. Throws
// LayoutError (no rows, a required value empty) or DbError before the grid is
// changed.
GridLayout LoadGridLayout(Connection& conn, Grid& grid, const QString& gridCode, const GridLayoutOptions& options = {});

// The same, but a code without rows is no error: nothing comes back and the
// grid keeps what it had.
std::optional<GridLayout> TryLoadGridLayout(Connection& conn, Grid& grid, const QString& gridCode,
                                            const GridLayoutOptions& options = {});

// The first grid column whose key equals `key`, -1 when none.
int FindColumn(const QString& key, const GridLayout& layout);

// Stores the order and widths of the open grid: each column row of the
// trimmed `gridCode` whose ColIndex is shown at grid column j (from BeginCol
// on) gets ColId j - BeginCol + 1 and ColWidth the column's width. All rows
// are read first and written in one transaction; any error rolls the whole
// pass back and reaches the caller. The grid row is never changed; a column
// row shown nowhere keeps its values.
void SaveColWidths(Connection& conn, const Grid& grid, const QString& gridCode, const GridLayout& layout);

// Gives the columns of the open grid their designed widths: each column row
// of the trimmed `gridCode` with a DefaultColWidth, shown at a grid column
// from BeginCol on (found by ColIndex wherever it was dragged), gets that
// width stored as its ColWidth and on the grid. Written in one transaction;
// on a database error nothing is stored and the grid keeps its widths, the
// message `failureText` (empty: "恢复过程中出现异常,自动恢复保存前状态!") is
// shown with caption `messageTitle` and the result is false.
bool restoreGridColWidths(Connection& conn, Grid& grid, const QString& gridCode, const GridLayout& layout,
                          const QString& messageTitle, const QString& failureText = QString());

// Re-reads the hidden marks of the trimmed `gridCode` and applies them to the
// open grid: each column row hides or shows the first grid column from
// BeginCol on whose title (one title row) or two titles (more rows) match.
void ApplyGridColumns(Connection& conn, Grid& grid, const QString& gridCode);

// A grid that lays itself out from xt_grid and keeps its layout record in step
// with the columns the user drags.
//
//   LayoutGrid lines(frame, "Gy_SampleGrid", form);   // the library's build, laid out at once
//   int col = lines.findColumn("003");
//   ...
//   lines.saveColWidths();                            // when the form closes
//
// A grid made from a frame keeps the frame's current connection, its message
// title and its restore message for the calls without a connection.
class LayoutGrid : public Grid
{
    Q_OBJECT
public:
    explicit LayoutGrid(QWidget* parent = nullptr);
    // Lays the grid out from `gridCode` at once (GridLayoutOptions::of the
    // frame). Throws LayoutError or DbError.
    LayoutGrid(LibraryFrame& frame, const QString& gridCode, QWidget* parent = nullptr);

    // LoadGridLayout for this grid; remembers the code and the record.
    void loadLayout(Connection& conn, const QString& gridCode, const GridLayoutOptions& options = {});
    // The same on the frame's connection (kept from then on), with the
    // library's build or options the form adjusted from it.
    void loadLayout(LibraryFrame& frame, const QString& gridCode);
    void loadLayout(LibraryFrame& frame, const QString& gridCode, const GridLayoutOptions& options);
    const GridLayout& layout() const { return layout_; }
    GridLayout& layout() { return layout_; }
    QString gridCode() const { return layout_.gridCode; }
    int beginCol() const { return layout_.beginCol(); }
    int findColumn(const QString& key) const { return layout_.findColumn(key); }

    void saveColWidths(Connection& conn) const { SaveColWidths(conn, *this, layout_.gridCode, layout_); }
    void applyGridColumns(Connection& conn) { ApplyGridColumns(conn, *this, layout_.gridCode); }
    bool restoreColWidths(Connection& conn, const QString& messageTitle, const QString& failureText = QString())
    {
        return restoreGridColWidths(conn, *this, layout_.gridCode, layout_, messageTitle, failureText);
    }

    // The same on the connection kept from the frame, with the library's
    // message title and restore message. Throw DbError without one.
    void saveColWidths() const;
    void applyGridColumns();
    bool restoreColWidths();

private:
    Connection& keptConnection() const;

    GridLayout layout_;
    std::shared_ptr<Connection> conn_;
    QString messageTitle_;
    QString restoreFailedText_;
};

}   // namespace qorv
