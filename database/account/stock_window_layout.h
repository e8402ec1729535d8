#pragma once

// The layout rows of a stock document window: its bill design, page setup, header boxes placed
// in three columns and its line grid with the code and flag columns 1-9 left of BeginCol 10.
#include <QVector>

namespace qorv {
class Connection;
}

namespace qorv::account {

// One header box: a code box (judge type 1) shows the name and keeps the code its check finds
// (unless showCodeName is 0), a date box (judge type 2) is checked as a date and offers the
// calendar.
struct StockWindowBox
{
    int index;
    const char* caption;
    int place;   // column * 10 + row
    int enabled = 1, dataType = 0, length = 50, notAllowEmpty = 0, judgeType = 0;
    const char *check = nullptr, *codeField = nullptr, *nameField = nullptr, *error = nullptr, *lookup = nullptr;
    int showCodeName = 1;
};

// One line column; a number column (data type 8 and above) is right-aligned, formatted and
// empty for 0 (figureColumn()); a column with a lookup offers it.
struct StockWindowColumn
{
    const char *key, *title, *field;
    int width, edit, dataType, sum, hidden, notAllowEmpty;
    const char* emptyMessage = nullptr;
    const char* lookup = nullptr;
};

// The columns "001"-"004" a stock window's line grid begins with: the material's code (typed or
// looked up; it must be filled), its name, specification and unit; then `rest`.
QVector<StockWindowColumn> withMaterialColumns(const QVector<StockWindowColumn>& rest);

// The bill design `billCode` (text group, grid and print code `code`), its page setup, boxes
// and columns (the code and flag columns left of `beginCol`); the boxes take their tab order
// from the list.
void stockWindowLayout(Connection& conn, const char* billCode, const char* code, const char* title, int formHeight,
                       const QVector<StockWindowBox>& boxes, const QVector<StockWindowColumn>& columns,
                       int beginCol = 10);

// The line grid `grid`: its code and flag columns left of `beginCol` (hidden), spare rows, the
// sum strip and the delete question, and `columns` in their order.
void stockWindowGrid(Connection& conn, const QString& grid, int beginCol, const QVector<StockWindowColumn>& columns);

// The header boxes of text group `group`, placed in three columns, their tab order from the list.
void stockWindowBoxes(Connection& conn, const QString& group, const QVector<StockWindowBox>& boxes);

// One condition box of a list's query dialog, 300 twips high: a date box (data type 7, judge
// type 2) offers the calendar; a code box (judge type 1) is checked by `check` and shows the
// name, keeping the code, unless it shows the code typed (`showsCode`, its check's second
// column kept in the tag). A hidden box stands in the group but is not shown.
struct QueryWindowBox
{
    int index = 0, dataType = 0, judgeType = 0;
    const char *check = nullptr, *codeField = nullptr, *nameField = nullptr, *error = nullptr, *lookup = nullptr;
    bool showsCode = false;
    bool hidden = false;
};

// The boxes of text group `group`, their tab order from the list.
void queryWindowBoxes(Connection& conn, const QString& group, const QVector<QueryWindowBox>& boxes);

}   // namespace qorv::account
