#pragma once

// The rows of a table kept in a CellEditorGrid as one block of marked rows: column 0 holds the
// mark "*" of a row in use, column 1 its key (empty until the row is first stored), the
// layout's columns follow from BeginCol. Used rows form one block from the first data row; at
// least KeepDataRows rows and AssistantRows + 1 free rows below the block stay in the grid, each
// of DataRowHeight. A cell that receives text marks its row; the cursor put on a free row goes
// to the first free row; Insert adds a row above the current one (marked inside the block);
// Delete removes a marked row after the layout's question.
//
//   MarkedRowBlock rows(grid, hooks);
//   rows.startLoad();  for (...) { int r = rows.appendMarked(key); ... }  rows.endLoad();
//   rows.removeAsked(message, [&](qint64 key) { deleteFromTable(key); });   // the delete key

#include <QString>

#include <functional>

namespace qorv {

class CellEditorGrid;

class MarkedRowBlock
{
public:
    static constexpr int markCol = 0;
    static constexpr int keyCol = 1;

    // Wires the grid (marking, the free-row rule); startLoad reads its row settings.
    // `ask` shows a message and gives the answer (1 for OK); `remove` deletes the stored row of a
    // key (not 0) and throws to refuse, `failed` says that it did.
    struct Hooks
    {
        std::function<int(const QString& text, int kind, int icon)> ask;
        std::function<void(qint64 key)> remove;
        QString removeFailed;
    };
    MarkedRowBlock(CellEditorGrid& grid, Hooks hooks);

    bool isUsed(int row) const;
    qint64 key(int row) const;
    void setKey(int row, qint64 key);
    int minimumRows() const;
    void appendFreeRow();
    void mark(int row);
    void keepSpareRows();
    void goToFirstFreeRow();
    // No editable cell from BeginCol on holds text.
    bool isBlank(int row) const;
    // Takes `row` out of the grid (the spare rows kept).
    void dropRow(int row);

    // The load (the grid laid out): the row settings read, the grid emptied to its title rows,
    // marked rows appended, the spare rows kept and the cursor on the first data row.
    void startLoad();
    int appendMarked(qint64 key);
    void endLoad();

    // Insert: a row above the current one, marked inside the block (the row count kept among the
    // free rows); `finish` stores the current row first (false: nothing inserted).
    void insertRow(const std::function<bool()>& finish);
    // Delete: a marked row, after the layout's question, its stored row removed first.
    void removeAsked();

private:
    CellEditorGrid& grid_;
    Hooks hooks_;
    int keepRows_ = 0;
    int assistantRows_ = 0;
    int rowHeight_ = 0;
    bool moving_ = false;   // the block moves the cursor itself
};

}   // namespace qorv
