#pragma once

// The stored layouts of the account set as the form families read and write
// them. The reads answer the rows as stored, in the order the families lay
// them out; each write that works from stored rows reads and writes them in
// one transaction. Database errors arrive as DbError.
//
//   const qorv::RecordSet rows = qorv::GridLayoutRows(conn, "Gy_ForeignCurrency");
//   qorv::StoreGridColumnOrder(conn, code, [&](const qorv::RecordSet& rows) { return moves; });

#include "platform/db/connection.h"

#include <QString>
#include <QVector>

#include <functional>

namespace qorv {

// --- Grid layouts (xt_grid): the settings row first, then one row per column.

// Every column of the layout, by ColId and ColIndex.
RecordSet GridLayoutRows(Connection& conn, const QString& gridCode);

// BeginCol, the titles and ColHidden of the layout's rows (code trimmed).
RecordSet GridColumnTitleRows(Connection& conn, const QString& gridCode);

// One column's new place and width, by its stored key.
struct GridColumnWrite
{
    QString colIndex;   // as stored
    int colId = 0;
    int width = 0;
};

// Reads ColIndex, ColId and BeginCol of the layout's rows, hands them to
// `plan` and writes the places and widths it answers, in one transaction.
// A layout without rows is left as it is and `plan` is not called; what
// `plan` throws ends the transaction with nothing written.
void StoreGridColumnOrder(Connection& conn, const QString& gridCode,
                          const std::function<QVector<GridColumnWrite>(const RecordSet&)>& plan);

// One column's width, by its stored key.
struct GridWidthWrite
{
    QString colIndex;   // as stored
    int width = 0;
};

// Reads ColIndex, BeginCol and DefaultColWidth of the layout's rows, hands
// them to `plan` and writes the widths it answers, in one transaction; as
// StoreGridColumnOrder otherwise.
void StoreGridDefaultWidths(Connection& conn, const QString& gridCode,
                            const std::function<QVector<GridWidthWrite>(const RecordSet&)>& plan);

// --- Column settings: which columns a grid shows, or a print type prints.

// ColIndex, ColTitle1, ColTitle2, ColHidden and NotAllowEmpty_Type of the
// layout's columns (ColId >= 1) by ColId and ColIndex. With a print type the
// rows are those of its print layout (Xt_V_BillGridPrint), whose YNPrint is
// answered as ColHidden. `onlyBillSetShow` keeps the columns with
// BillSetShow = 1.
RecordSet ColumnSettingRows(Connection& conn, const QString& gridCode, const QString& printType, bool onlyBillSetShow);

// One column's switch: 1 hides it (or leaves it unprinted).
struct ColumnShownWrite
{
    QString colIndex;
    int off = 0;
};

// Writes the switches in one transaction: ColHidden of the layout, or with a
// print type YNPrint of its print layout. All or none.
void StoreColumnsShown(Connection& conn, const QString& gridCode, const QString& printType,
                       const QVector<ColumnShownWrite>& columns);

// --- Document designs and print widths.

// The xt_BillDesign row of the bill code (trimmed); empty when there is none.
RecordSet BillDesignRow(Connection& conn, const QString& billCode);

// One print width, by the print row's stored keys.
struct PrintWidthWrite
{
    QString colIndex;        // as stored
    QString printGridCode;   // as stored
    int width = 0;
};

// Reads ColIndex and PrintGridCode of the print rows of the grid code
// (trimmed) by ColIndex, hands them to `plan` and writes the print widths it
// answers, in one transaction.
void StorePrintColWidths(Connection& conn, const QString& gridCode,
                         const std::function<QVector<PrintWidthWrite>(const RecordSet&)>& plan);

// --- Header boxes and grid charts.

// Every row of the header box layout by text_index.
RecordSet TextLayoutRows(Connection& conn, const QString& textGroupCode);

// The first row a header box's stored check statement (its markers already
// bound) answers; empty when the typed value fails the check. The statement
// runs as a stored SELECT: anything else is refused with a DbError.
RecordSet RunBoxCheck(Connection& conn, const QString& sql, const QVariantList& params);

// grid_Fixedrows, grid_FixedCols and Chart_Titlete of the chart code.
RecordSet GridChartRow(Connection& conn, const QString& chartCode);

// The hidden columns of grid `gridCode` (ColTitle1, ColIndex) by column key, the stock cells a
// warehouse option may show.
RecordSet HiddenGridColumns(Connection& conn, const QString& gridCode);

}   // namespace qorv
