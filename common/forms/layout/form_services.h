#pragma once

// Services of the document and list forms: the form's size and titles from
// its document design, the print widths of its line grid, the period combo
// and the total row of a list (AddSumRow, from common/forms/layout/sum_row.h).
//
//   const qorv::BillDesign d = qorv::LoadBillDesign(conn, "1201", *this);   // size, caption, codes
//   lines.load(d.gridCode); header.load(d.textGroupCode);
//   ...
//   qorv::SavePrintColWidths(conn, lineGrid, d.gridCode, layout);           // before a document print
//   qorv::FillPeriodCombo(*periodCombo, frame.login().AccYear, frame.login().Period);
//   qorv::AddSumRow(listGrid, layout, 1);                                   // "合计" under the rows

#include <QString>

class QComboBox;
class QWidget;

namespace qorv {

class Connection;
class Grid;
struct GridLayout;

struct BillDesign
{
    bool found = false;
    QString billName;   // the form's caption
    QString billTitle;
    QString textGroupCode;
    QString gridCode;
    QString printCode;   // report code of the page setup
    // The form's client area in twips as stored (both 0 when the row gives no size).
    int formWidth = 0;
    int formHeight = 0;
};

// The xt_BillDesign row of the bill code (trimmed): the form takes its
// height and width (twips) and its caption from it; the codes come back
// trimmed. Without a row the form keeps its size and caption and the codes
// are empty. Throws DbError.
BillDesign LoadBillDesign(Connection& conn, const QString& billCode, QWidget& form);

// Stores the widths of the grid's columns as the print widths of the
// document's print layout (every template of the grid code): each
// Xt_BillGridPrint row takes the width of the grid column whose layout key
// is its ColIndex; rows without such a column keep theirs. One transaction:
// all rows or none; a failure is no error for the caller (the print goes on
// with the widths stored before).
void SavePrintColWidths(Connection& conn, const Grid& grid, const QString& gridCode, const GridLayout& layout);

// Twelve items "yyyy.pp" of the year; the item of the period is selected,
// the first for period 0; a period outside 0..12 selects none.
void FillPeriodCombo(QComboBox& combo, int year, int period);

}   // namespace qorv
