#pragma once

// The rows the print families print from, as stored, and the writes of the
// page setups. Database errors arrive as DbError.
//
//   const qorv::RecordSet rs = qorv::PageSetupRow(conn, "DReport");   // empty: no page setup
//   qorv::StorePageSetupRow(conn, code, name, repeated, values);       // update or insert, one transaction

#include "platform/db/connection.h"

#include <QMap>
#include <QString>
#include <QVariantList>

namespace qorv {

// --- Page setups (Xt_Dybbcs, one row per report code bbbm).

// The row of the report code; empty when it has none.
RecordSet PageSetupRow(Connection& conn, const QString& reportCode);

// Sets the stored paper code to 9 (A4) in every report's row where it is 0 or
// negative, not only in the row of the report being loaded; a null code
// stays null.
void RepairPaperSize(Connection& conn);

// Writes the settings into the report's row in one transaction, inserting
// the row with the report name and the repeated-column count when the code
// has none yet (those two are never written into an existing row). `values`
// are, in this order: bbbtfont, bbbtsize, bbsjqfont, bbsjqsize, zdmybbhs,
// zdxwz, sfmydy, sfdcybj, sfsckb, sfzdbbhs, sfgdsc, sflxdy, sftdfssc, bjjg,
// bbbxjg, papersize, PaperWidth, PaperHeight, paperscfx, bbzbj, bbybj, bbsbj,
// bbxbj. Nothing is changed when it throws.
void StorePageSetupRow(Connection& conn, const QString& reportCode, const QString& reportName, int repeatedColumns,
                       const QVariantList& values);

// --- Stored report layouts.

// The head row of the layout, its name compared without regard to case
// (trimmed); empty when there is none.
RecordSet StoredReportHead(Connection& conn, const QString& name);

// The controls of the layout of that stored name, by Seq.
RecordSet StoredReportControls(Connection& conn, const QString& reportName);

// --- A document's print layouts.

// The header fields of the text group's print layout (Xt_V_BillTextPrint)
// for the print code (trimmed), by text_Index.
RecordSet BillTextPrintRows(Connection& conn, const QString& textGroupCode, const QString& printCode);

// The grid's print layout (Xt_V_BillGridPrint) for the print code (trimmed):
// its settings row, then a row per column, by ColId.
RecordSet BillGridPrintRows(Connection& conn, const QString& gridCode, const QString& printCode);

// A new print type is a copy of the entry layout. Both writes below run in
// one transaction (a savepoint inside the caller's).
//
// The header print rows of print type `printCode`: one per header box of the
// text group, its value where the entry layout has the box (PrintTop,
// PrintLeft and Printwidth from TextTop, TextLeft and TextWidth) and its label
// `labelOffsets` of its text_index left of the value, as the designers place a
// label before its box; an index without an offset keeps the table's default.
// A box the entry layout hides is not printed.
void InsertTextPrintRows(Connection& conn, const QString& textGroupCode, const QString& printCode,
                         const QMap<int, double>& labelOffsets);

// The grid print rows of print type `printCode`: one per xt_grid row of the
// grid, the settings row included, at the grid's place on the entry layout
// with the columns' widths, 3 data rows a page and `title` as the printed title,
// centred (no place of its own); the columns the entry layout hides are not printed.
void InsertGridPrintRows(Connection& conn, const QString& gridCode, const QString& printCode, const QString& title);

// --- A work order's print parts (YW_printBJ), in the order the database
// answers them.
RecordSet PrintPartRows(Connection& conn, const QString& workOrder);

}   // namespace qorv
