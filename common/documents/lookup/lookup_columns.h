#pragma once
// The column rows of a lookup grid's layout (xt_grid) and the places and
// widths written back to them when a lookup closes or its widths are reset.

#include "platform/db/connection.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>

namespace qorv {

// A column row of the layout as the grid matched it: its row in the layout's rows (the first is
// the layout's own), the grid column showing it and what is written to it.
struct LookupColumnPlace
{
    int row = 0;
    int gridColumn = 0;
    int colId = 0;
    int width = 0;
};

// The grid's matching of the layout's rows (ColIndex, ColTitle1, ColTitle2, BeginCol,
// DefaultColWidth in ColId order): the rows it shows, in their order.
using LookupColumnMatch = std::function<QVector<LookupColumnPlace>(const RecordSet& rows)>;

// Writes each matched row's place (ColId) and width in one transaction; a layout without rows
// writes nothing. Throws DbError.
void saveLookupColumns(Connection& conn, const QString& gridCode, const LookupColumnMatch& match);

// Writes each matched row's default width as its width in one transaction and returns the grid
// columns with those widths. A matched row without a default width fails the whole (DbError).
QList<QPair<int, int>> restoreLookupWidths(Connection& conn, const QString& gridCode, const LookupColumnMatch& match);

}   // namespace qorv
