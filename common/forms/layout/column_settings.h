#pragma once

// The column settings window XT_BgxsxmszFrm ("表格显示项目设置"): lists the
// column rows of one grid layout with their two titles and a "√" for each
// shown column; OK writes ColHidden back in one transaction. Opened through
// ShowColumnSettings, which then shows the result on the caller's grid.
//
//   ShowColumnSettings(frame, listGrid, "KF_NowQuan", this);     // the library's build of the window

#include "common/forms/controls/window_shape.h"
#include "common/forms/frame/library_profile.h"
#include "common/forms/layout/grid_layout.h"

#include <QDialog>
#include <QStringList>

class QPushButton;

namespace qorv {

class Connection;
class LibraryFrame;

// How a build's window behaves.
struct ColumnSettingsOptions
{
    QString messageTitle;                               // caption of its message boxes
    QString layoutCode = QStringLiteral("Gy_Wgxsxm");   // layout of the window's own grid
    QString okCaption = QStringLiteral("确定(&O)");
    bool onlyBillSetShow = false;   // list only columns with BillSetShow = 1
    bool requiredColumn = false;    // column "004": required columns cannot be hidden
    bool escCancels = false;
    // Not empty: the printed columns of that print type ("表格显示项目设置(打印)"):
    // the ticks stand for YNPrint of Xt_BillGridPrint (ticked = printed)
    // instead of ColHidden, and every column can be unticked.
    QString printType;
    // The window's client area as its design gives it; none: as wide as the list's columns.
    WindowShape shape;

    // The base data library: "确定(&S)", every column listed.
    static ColumnSettingsOptions baseData(const QString& messageTitle);
    // Warehouse and ledger libraries: only columns offered by BillSetShow.
    static ColumnSettingsOptions billSetShowOnly(const QString& messageTitle);
    // The system manager: its own layout "wgxsxm", required columns, Esc cancels.
    static ColumnSettingsOptions systemManager(const QString& messageTitle);
    // The system manager's print layout designer: the printed columns of
    // `printType` (trimmed), columns offered by BillSetShow only.
    static ColumnSettingsOptions printedColumns(const QString& messageTitle, const QString& printType);
    // The build of a library (the others list every column with "确定(&O)"),
    // its message title from its LibraryProfile.
    static ColumnSettingsOptions forLibrary(Library library);
    static ColumnSettingsOptions of(const LibraryFrame& frame);
};

class XT_BgxsxmszFrm : public QDialog
{
    Q_OBJECT
public:
    // Loads the layout and the rows of `gridCode` (trimmed); throws LayoutError
    // or DbError when it cannot.
    XT_BgxsxmszFrm(Connection& conn, const QString& gridCode, const ColumnSettingsOptions& options,
                   QWidget* parent = nullptr);

    LayoutGrid* XmxzGrid() const { return grid_; }
    QPushButton* QdCommand() const { return ok_; }
    QPushButton* QxCommand() const { return cancel_; }

    // Double click or Space on a row: shown becomes hidden and back; a
    // required column stays shown.
    void toggleCurrentRow();
    // Enter: the current row is shown.
    void checkCurrentRow();
    // OK: refuses when no column is shown, else writes and closes.
    void save();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool isTicked(int row, const QString& key) const;

    Connection& conn_;
    QString gridCode_;
    ColumnSettingsOptions options_;
    LayoutGrid* grid_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QStringList rowKeys_;   // ColIndex of the column row shown in each data row
};

// Shows the column settings window for `gridCode` modally, then applies the
// stored hidden marks to `grid` (ApplyGridColumns), confirmed or not.
void ShowColumnSettings(Connection& conn, Grid& grid, const QString& gridCode, const ColumnSettingsOptions& options,
                        QWidget* parent = nullptr);
// The same with the library's build, on the frame's current connection.
void ShowColumnSettings(LibraryFrame& frame, Grid& grid, const QString& gridCode, QWidget* parent = nullptr);

}   // namespace qorv
