#pragma once
// The list grid of the code lookup laid out from xt_grid, and its column
// places and widths written back when the lookup closes.
//
//   LookupLayout layout = SetUpLookupGrid(conn, grid, "XT_Czy", decimals);
//   int codeCol = layout.findColumn("001");
//   ...
//   SaveLookupColumns(conn, grid, "XT_Czy");   // never raises

#include <QString>
#include <QVector>

namespace qorv {

class Connection;
class Grid;

// Decimal places of amounts, quantities and prices (the account set's options).
struct NumberDecimals
{
    int amount = 2;
    int quantity = 2;
    int price = 2;
};

struct LookupColumn
{
    // flags
    bool edit = false, help = false, combo = false, sum = false, zeroEmpty = false, boolean = false;
    // texts
    QString colIndex, emptyMessage, helpCode, fieldsName, comboCode;
    // numbers
    int dataType = 0, length = 0, intLength = 0, deciLength = 0, notAllowEmpty = 0, helpType = 0,
        helpReturnValue = 0;
};

struct LookupLayout
{
    bool loaded = false;          // false: no layout rows, the grid kept its design
    int beginCol = 0;
    double dataRowHeight = 0;     // twips
    int keepDataRows = 0, assistantRows = 0;
    bool saveHelpWidth = false, deleteRowAsk = false, showSumGrid = false;
    int fixRows = 1;
    QVector<LookupColumn> columns;   // one per grid column, from 0

    // The first grid column whose ColIndex is `colIndex`, 0 when none has it.
    int findColumn(const QString &colIndex) const;
};

// Display format of a column: thousands separators (ColFormat), integer
// and decimal digits, the data type's decimals, "yyyy-mm-dd" for dates.
QString lookupColumnFormat(bool colFormat, int intLength, int deciLength, int dataType, const NumberDecimals &decimals);

// Lays the grid out from the rows of `gridCode` (settings row first, then
// one row per column from BeginCol) and leaves it with its header rows
// only. Without rows the grid keeps its design. Throws DbError when the
// rows cannot be read.
LookupLayout SetUpLookupGrid(Connection &conn, Grid &grid, const QString &gridCode, const NumberDecimals &decimals);

// Stores for every column row the grid column whose titles match it
// (ColId from 1) and its current width, in one transaction; every failing
// step is passed over.
void SaveLookupColumns(Connection &conn, const Grid &grid, const QString &gridCode);

} // namespace qorv
