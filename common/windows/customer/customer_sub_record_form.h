#pragma once

// CustomerSubRecordForm: the window of one customer's line records (contacts,
// product circumstances, visits, changes). One grid line per row of the
// member's table; the grid WglrGrid (the suite's row-saving CellEditorGrid)
// takes its layout from xt_grid under the table's name. There is no save
// key: a line reaches the database when the cursor leaves it (another line,
// the editor committed, the window closing, print, insert), each line in a
// transaction of its own. A line that cannot be saved (a cell check, a
// required cell, a database error) keeps the cursor and says why.
//
// Column 0 holds the data-line mark "*", column 1 the record's key (empty or
// "0" on a line not stored yet); a member may keep hidden columns of its own
// before BeginCol. Below the data lines the window keeps AssistantRows + 1
// spare lines for new input.
//
// A member is the settings plus its own statements and checks:
//
//   class gy_Accessing : public CustomerSubRecordForm {
//       gy_Accessing(LibraryFrame& f) : CustomerSubRecordForm(f, {.windowName = "gy_Accessing",
//                                                                 .title = "访问履历", .table = "Gy_Accessing",
//                                                                 .keyColumn = "AccessingID"}) {}
//       void fillLine(const Row& record, int row) override;         // the member's cells
//       QString checkCell(int row, int col, QString& text) override; // "" passes
//       LineValues lineValues(int row, bool inserting) override;    // the columns written
//   };
//   w.openFor("C001", "客户编码:C001    客户名称:星光印务");   // OpenCustomerFollowUp does this for the list
//
// Toolbar keys: "ymsz" page setup, "dy" print (Ctrl+P), "yl" preview, "sh"
// delete line (Delete in the grid), "bz" help (F1), "fh" close (Ctrl+X).
// Insert in the grid inserts an empty line above the current one.

#include "common/documents/customer/customer_file.h"
#include "common/forms/celledit/cell_editor_grid.h"
#include "common/forms/print/list_print.h"

#include <QDialog>
#include <QPair>
#include <QVariant>
#include <QVector>

#include <memory>

class QAction;
class QLabel;
class QToolBar;

namespace qorv {

class Connection;
class LibraryFrame;
class Row;

struct SubRecordSettings
{
    QString windowName;          // object name of the window
    QString title;               // caption, title band and print title
    QString table;               // the member's table; also grid code and report code
    QString keyColumn;           // the table's key, assigned by the database
    QString orderColumn {};      // load order; empty: the key
    bool modal = false;          // shown modally by its opener
    bool pageSetupTip = false;   // "设置" carries the tip "打印页面设置"
    int helpTopic = 0;
};

class CustomerSubRecordForm : public QDialog
{
    Q_OBJECT
public:
    using LineValues = QVector<QPair<QString, QVariant>>;

    CustomerSubRecordForm(LibraryFrame& frame, SubRecordSettings settings, QWidget* parent = nullptr);
    ~CustomerSubRecordForm() override;

    // The window's load for a customer (code trimmed): grid layout, the
    // customer's lines, the caption of the customer label. A window already
    // open for another customer first stores its current line and reloads;
    // false (the window keeps its customer) when that line cannot be stored.
    // Throws LayoutError or DbError.
    bool openFor(const QString& customerCode, const QString& caption);

    const SubRecordSettings& settings() const { return s_; }
    QString customer() const { return customer_; }
    LibraryFrame& frame() { return frame_; }
    Connection& db();
    QAction* key(const QString& name) const;

    // --- procedures of the window ---------------------------------------------
    void LoadLines();
    void EnsureSpareLines();
    void MarkLine(int row);
    bool IsLineEmpty(int row) const;
    bool isDataLine(int row) const;
    // Stores one line; false (after the reason was shown) when it was not.
    bool SaveLine(int row);
    // Ends an open edit, checks it and stores the current line.
    bool CommitPending();
    void InsertLine();
    void DeleteLine();
    void PrintLines(bool preview);
    void runKey(const QString& key);
    bool lineSaved() const { return WglrGrid.rowSaved(); }

    // The grid column of a layout id ("001"), -1 when the layout lacks it.
    int column(const QString& id) const { return WglrGrid.findColumn(id); }
    QString cell(int row, const QString& id) const;
    void setCell(int row, const QString& id, const QString& text);

    // --- the window's parts -------------------------------------------------------
    QToolBar* Tlb_Action = nullptr;
    QLabel* tsLabel = nullptr;
    QLabel* Lab_Title = nullptr;
    CellEditorGrid WglrGrid;
    ListPrinter printer;

protected:
    // --- the member's part ----------------------------------------------------
    // The customer's records in load order ("?" is the customer code).
    virtual QString loadStatement() const;
    // The table, key and order of the records, as the data layer takes them.
    CustomerRecordTable recordTable() const;
    // Fills a line's cells from a record; mark and key are already in place.
    virtual void fillLine(const Row& record, int row) = 0;
    // Tests a changed cell (its text trimmed, may be rewritten); empty when it
    // passes, else the message shown.
    virtual QString checkCell(int row, int col, QString& text);
    // The member's columns written from a line (cuscode and key are the form's).
    virtual LineValues lineValues(int row, bool inserting) = 0;
    // After the text editor was opened on a cell (the date stamp of the
    // history windows).
    virtual void editorOpened(int row, int col);

    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildWindow();
    void wireGrid();
    void loadLayout();
    void moveTo(int row, int col);
    int firstSpareLine() const;
    void appendSpareLine();
    qint64 lineKey(int row) const;

    LibraryFrame& frame_;
    SubRecordSettings s_;
    std::shared_ptr<Connection> conn_;
    QString customer_;
    bool layoutLoaded_ = false;
    int keepRows_ = 0;
    int assistantRows_ = 0;
    bool internalMove_ = false;
};

}   // namespace qorv
