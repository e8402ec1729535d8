#pragma once

// The numbering rules window: one grid row per rule of Gy_BillNumber, edited
// in place. The user changes how a document kind numbers itself (counter per
// kind or per kind and warehouse, prefix, serial length, total length, when
// the serial starts again); each changed row is written in its own
// transaction when the user leaves it, and before printing, previewing and
// closing. Rules are neither added nor deleted here, and a kind that has
// handed out internal ids (IDNow above 1) keeps its rule.
//
// What a rule means to the documents is the numbering's (common/documents/numbering):
// the next document number is NextBillNumber of the rule written here.

#include "common/forms/masterdata/grid_window.h"

class QLabel;

namespace qorv::rootvale {

class Gy_BillNumber : public GridWindow
{
    Q_OBJECT
public:
    explicit Gy_BillNumber(LibraryFrame& frame, QWidget* parent = nullptr);

    void LoadNumberingRules();
    // May the row be edited: the window is in edit mode and the kind has
    // handed out no internal id beyond 1.
    bool RowIsEditable(int row) const;
    // The test of a committed cell: prefix plus code length within the total
    // length (tested when the prefix or the code length was edited).
    bool CheckNumberingCell(int row, int col, QString& text);
    // Writes a changed row: its required values first, then one transaction.
    bool SaveNumberingRow(int row);
    // Commits the open editor and saves the changed row.
    bool FinishEditAndSave();
    void PrintNumberingGrid(bool preview);

    QLabel* Lab_OperStatus = nullptr;   // "1" view only, "2" editing allowed

private:
    void runKey(const QString& key);
    int message(const QString& text, int icon = 1);
};

}   // namespace qorv::rootvale
