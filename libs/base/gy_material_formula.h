#pragma once

// The material fetch formulas window: one grid line per row of
// Gy_MaterialFormula, binding a material (typed by code or name, or looked
// up) to a formula text (typed, or built in the formula builder JC_FrmFormulaGen
// opened from the formula cell with F2 or its button).
//
// There is no save key: a changed line is written when the cursor leaves it,
// when the edit is committed, before printing, before an insert and when the
// window closes, each time in a transaction of its own. A formula is written
// only when the suite's formula evaluator accepts it (it is never run as SQL
// on the database); a refused line keeps the cursor on the offending cell.
//
// Column 0 holds the in-use mark "*" of a line, column 1 its MID (empty
// until the line is first stored); the layout's columns "001" material code,
// "002" material name and "003" formula follow from BeginCol. Used lines form
// one block from the first data row; AssistantRows + 1 free rows stay below it.
//
// Toolbar keys: "ymsz" page setup, "dy" print (Ctrl+P prints without saving
// first), "yl" preview, "sh" delete line (Delete in the grid), "bz" help,
// "fh" close (Ctrl+X). Insert in the grid inserts an empty line.

#include "common/forms/celledit/marked_rows.h"
#include "common/forms/lookup/lookup_service.h"
#include "common/forms/masterdata/grid_window.h"

class QLabel;

namespace qorv::rootvale {

class Gy_MaterialFormula : public GridWindow
{
    Q_OBJECT
public:
    // Throws LayoutError or DbError when the grid cannot be laid out.
    explicit Gy_MaterialFormula(LibraryFrame& frame, QWidget* parent = nullptr);

    void LoadFormulaList();
    // The test of a committed cell: a material code (or name) must name a
    // material in use that no other line has; the code cell gets its code and
    // the name cell its name.
    bool CheckCell(int row, int col, QString& text);
    // Writes the line: required cells, the formula check, then one transaction.
    bool SaveFormulaRow(int row);
    bool RowIsBlank(int row) const;
    void DeleteFormulaLine();
    void InsertFormulaLine();
    void PrintFormulaList(bool preview);
    // Commits an open editor (with its cell test) and saves the current line.
    bool FinishEditing();

    // Line bookkeeping.
    bool isUsed(int row) const;
    void MarkRowUsed(int row);
    void KeepSpareRows();
    void GoToFirstFreeRow();

    int column(const char* colIndex) const;

    QLabel* Lab_Row = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runKey(const QString& key);
    // The builder on `text`; the formula it hands back.
    QString openFormulaBuilder(const QString& text);
    int message(const QString& text, int kind = 0, int icon = 1);

    LookupService lookups_;
    MarkedRowBlock rows_;   // the used lines as one block, the spare rows below
};

}   // namespace qorv::rootvale
