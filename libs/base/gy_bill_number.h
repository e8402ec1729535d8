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

#include "common/forms/celledit/cell_editor_grid.h"
#include "common/forms/print/list_print.h"

#include <QDialog>

class QAction;
class QLabel;
class QToolBar;

namespace qorv {
class Connection;
class LibraryFrame;
}   // namespace qorv

namespace qorv::rootvale {

class Gy_BillNumber : public QDialog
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
    QAction* key(const QString& name) const;

    QLabel* tsLabel = nullptr;
    QLabel* Lab_OperStatus = nullptr;   // "1" view only, "2" editing allowed
    QToolBar* Tlb_Action = nullptr;
    CellEditorGrid WglrGrid;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void runKey(const QString& key);
    QString cell(int row, const char* colIndex) const;
    int message(const QString& text, int icon = 1);

    LibraryFrame& frame_;
    std::shared_ptr<Connection> conn_;
    ListPrinter printer_;
};

}   // namespace qorv::rootvale
