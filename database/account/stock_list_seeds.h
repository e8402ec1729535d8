#pragma once

// Seed rows shared by the stock document lists: their grids and the boxes of their condition
// dialogs, with the code boxes most of them have (warehouse, area, department, material class,
// project, project type).
#include "database/account/seed_rows.h"

#include <QVector>

namespace qorv::account {

// One condition box: a code box shows the name and keeps the code (checked on OK against
// `check`), a date box is checked as a date, a number box takes the login's digits.
struct QueryBox
{
    int index;
    enum Kind { Plain, Date, Amount, Quantity, Code } kind = Plain;
    const char* check = nullptr;   // Code: "@" the typed text, "$" the operator, "#" the warehouse
    const char* codeField = nullptr;
    const char* nameField = nullptr;
    const char* error = nullptr;
    const char* lookup = nullptr;
    bool showsCode = false;   // Code: the box shows the code and keeps the name
};

void queryBoxes(Connection& conn, const char* group, const QVector<QueryBox>& boxes);

QueryBox warehouseBox(int i);
QueryBox areaBox(int i);
QueryBox deptBox(int i);
QueryBox classBox(int i);
QueryBox projectBox(int i);
QueryBox projectSortBox(int i);
// The box `b` with the lookup `lookup` (F2 and its button).
QueryBox withLookup(QueryBox b, const char* lookup);

// A list grid: column 0 (and the fixed columns before `beginCol`) hidden, the columns by key (a
// figure column at the login's decimals of its kind);
// its page setup (the report code is the grid's) names the list by its title.
void documentListGrid(Connection& conn, const char* grid, const char* title, int beginCol,
                      const QVector<ListColumn>& columns, bool showSum);

// One row per receipt line of bill code `billCode` with its header and the names of the codes,
// the material's management flags and the warehouse's goods-area flag and price mode; the line's
// figures, its plan price and plan amount among them, as it stored them (a stored document shows
// what it was saved with, whatever the material's plan price is now). With `gradeNames`
// GradeName is the grade's name (the grade table qc_grade must exist by then); without, its code.
QString receiptLinesView(const char* billCode, bool gradeNames = false);

}   // namespace qorv::account
