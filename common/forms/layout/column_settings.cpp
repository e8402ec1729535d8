/*
 * Lets the user choose which columns of a grid are shown, one list row per column with a tick for
 * shown. The constructor reads the column rows from the database and keeps their keys in rowKeys_
 * in list order; mouse and key handlers then change only the ticks in the grid's text. Saving
 * turns the ticks back into hidden flags and accepts the dialog once they are stored.
 * ShowColumnSettings runs the dialog and afterwards applies the columns to the caller's grid,
 * while ColumnSettingsOptions carries what differs between libraries and for printing.
 */
#include "common/forms/layout/column_settings.h"

#include "common/documents/layout/layout_store.h"
#include "common/forms/controls/dialog_keys.h"
#include "common/forms/frame/library_frame.h"

#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qorv {

namespace {
// The tick is the state itself, not just its picture: isTicked compares the cell's text with it
// exactly.
const QString kTick = QStringLiteral("√");
}

ColumnSettingsOptions ColumnSettingsOptions::baseData(const QString& messageTitle)
{
    ColumnSettingsOptions o;
    o.messageTitle = messageTitle;
    o.okCaption = QStringLiteral("确定(&S)");
    return o;
}

ColumnSettingsOptions ColumnSettingsOptions::billSetShowOnly(const QString& messageTitle)
{
    ColumnSettingsOptions o;
    o.messageTitle = messageTitle;
    o.onlyBillSetShow = true;
    return o;
}

ColumnSettingsOptions ColumnSettingsOptions::systemManager(const QString& messageTitle)
{
    ColumnSettingsOptions o;
    o.messageTitle = messageTitle;
    o.layoutCode = QStringLiteral("wgxsxm");
    o.onlyBillSetShow = true;
    o.requiredColumn = true;
    o.escCancels = true;
    return o;
}

ColumnSettingsOptions ColumnSettingsOptions::forLibrary(Library library)
{
    const QString title = LibraryProfile::of(library).messageTitle;
    switch (library) {
    case Library::Rootvale: return baseData(title);
    case Library::Stockvale:
    case Library::Ledgervale: return billSetShowOnly(title);
    case Library::Keepdesk: return systemManager(title);
    // A library not listed above gets the default options with only its own message title set.
    default: break;
    }
    ColumnSettingsOptions o;
    o.messageTitle = title;
    return o;
}

ColumnSettingsOptions ColumnSettingsOptions::printedColumns(const QString& messageTitle, const QString& printType)
{
    // Starts from the system manager's options, so the layout code and the Escape behaviour follow
    // any change made there.
    ColumnSettingsOptions o = systemManager(messageTitle);
    o.requiredColumn = false;
    // A non-empty type makes the window the printed one; a type of blanks alone is trimmed to
    // empty and gets the ordinary title.
    o.printType = printType.trimmed();
    o.shape = {.width = 5130, .height = 6615};
    return o;
}

ColumnSettingsOptions ColumnSettingsOptions::of(const LibraryFrame& frame)
{
    return forLibrary(frame.profile().library);
}

XT_BgxsxmszFrm::XT_BgxsxmszFrm(Connection& conn, const QString& gridCode, const ColumnSettingsOptions& options,
                               QWidget* parent)
    : QDialog(parent), conn_(conn), gridCode_(gridCode.trimmed()), options_(options)
{
    setObjectName(QStringLiteral("XT_BgxsxmszFrm"));
    const bool printed = !options.printType.isEmpty();
    setWindowTitle(printed ? QStringLiteral("表格显示项目设置(打印)") : QStringLiteral("表格显示项目设置"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)
                   & ~Qt::WindowContextHelpButtonHint);

    grid_ = new LayoutGrid(this);
    grid_->setObjectName(QStringLiteral("XmxzGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    // 确定 saves the ticks before the dialog closes.
    const OkCancelKeys keys = addOkCancelRow(*this, *layout,
                                             {.okCaption = options.okCaption,
                                              .okName = QStringLiteral("QdCommand"),
                                              .cancelName = QStringLiteral("QxCommand"),
                                              .plainKeys = true,
                                              .okAccepts = false});
    ok_ = keys.ok;
    cancel_ = keys.cancel;

    GridLayoutOptions gridOptions;
    gridOptions.applyGeometry = false;
    grid_->loadLayout(conn, options.layoutCode, gridOptions);

    // The printed twin reads the print rows of its print type.
    const RecordSet rs = ColumnSettingRows(conn, gridCode_, options.printType, options.onlyBillSetShow);

    const int fixed = grid_->fixedRows();
    // Record i stands in grid row fixed + i: with one fixed row and three records there are four
    // rows, and record 0 is in row 1. Saving counts on the same offset.
    grid_->setRows(fixed + rs.count());
    const int c1 = grid_->findColumn(QStringLiteral("001"));
    const int c2 = grid_->findColumn(QStringLiteral("002"));
    const int c3 = grid_->findColumn(QStringLiteral("003"));
    // -1 makes the loop below skip the column, just as it skips one the layout does not have.
    const int c4 = options.requiredColumn ? grid_->findColumn(QStringLiteral("004")) : -1;
    for (int i = 0; i < rs.count(); ++i) {
        const Row r = rs.row(i);
        const int row = fixed + i;
        // Kept as read, without the trimming the titles get, because save hands it back as the
        // column's key.
        rowKeys_.append(r.string("ColIndex"));
        if (c1 >= 0)
            grid_->setTextMatrix(row, c1, r.string("ColTitle1").trimmed());
        if (c2 >= 0)
            grid_->setTextMatrix(row, c2, r.string("ColTitle2").trimmed());
        // The database holds "hidden" and the list shows "shown", so the flag is inverted here and
        // again in save.
        if (c3 >= 0)
            grid_->setTextMatrix(row, c3, r.toBool("ColHidden") ? QString() : kTick);
        if (c4 >= 0)
            grid_->setTextMatrix(row, c4, r.toInt("NotAllowEmpty_Type") != 0 ? kTick : QString());
    }

    // Where the design gives no size: wide enough to show every column of the list without
    // scrolling. At a design's size the list scrolls within it.
    if (options.shape.pixels().isEmpty()) {
        int width = 0;
        for (int c = 0; c < grid_->cols(); ++c)
            if (!grid_->colHidden(c))
                width += grid_->colWidth(c);
        // The column widths are summed in twips and converted once; the scroll bar and the margin
        // of 4 are already pixels and stay outside the conversion.
        grid_->setMinimumWidth(twipsToPixels(width) + grid_->verticalScrollBar()->sizeHint().width() + 4);
    }
    grid_->setMinimumHeight(240);
    applyWindowShape(*this, options.shape);

    connect(grid_, &Grid::dblClick, this, &XT_BgxsxmszFrm::toggleCurrentRow);
    connect(grid_, &Grid::keyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Space) {
            key = 0;
            toggleCurrentRow();
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            checkCurrentRow();
        }
    });
    connect(ok_, &QPushButton::clicked, this, &XT_BgxsxmszFrm::save);
}

// A column missing from the layout counts as not ticked. If "003" is missing, save therefore finds
// nothing shown and refuses.
bool XT_BgxsxmszFrm::isTicked(int row, const QString& key) const
{
    const int c = grid_->findColumn(key);
    return c >= 0 && grid_->textMatrix(row, c) == kTick;
}

void XT_BgxsxmszFrm::toggleCurrentRow()
{
    const int row = grid_->row();
    const int c3 = grid_->findColumn(QStringLiteral("003"));
    if (row < grid_->fixedRows() || c3 < 0)
        return;
    // A row ticked in "004" ends up ticked in "003" whatever it held before; any other row changes
    // between tick and empty.
    const bool required = options_.requiredColumn && isTicked(row, QStringLiteral("004"));
    grid_->setTextMatrix(row, c3, required || !isTicked(row, QStringLiteral("003")) ? kTick : QString());
}

// Only ever sets the tick, unlike the toggle: Enter on a ticked row leaves it ticked. On a fixed
// row, or without the tick column, nothing happens.
void XT_BgxsxmszFrm::checkCurrentRow()
{
    const int row = grid_->row();
    const int c3 = grid_->findColumn(QStringLiteral("003"));
    if (row >= grid_->fixedRows() && c3 >= 0)
        grid_->setTextMatrix(row, c3, kTick);
}

void XT_BgxsxmszFrm::save()
{
    const int fixed = grid_->fixedRows();
    int shown = 0;
    // Counted before anything is written, so a choice that hides every column never reaches the
    // store.
    for (int i = 0; i < rowKeys_.size(); ++i)
        shown += isTicked(fixed + i, QStringLiteral("003")) ? 1 : 0;
    if (shown == 0) {
        ShowMsg(options_.messageTitle, QStringLiteral("网格显示项目个数不能为0!"), kMsgOk, kIconInformation, this);
        return;
    }
    try {
        QVector<ColumnShownWrite> columns;
        // Ticks of yes, no, yes are written as 0, 1, 0. Unticked columns are sent too, so the
        // store gets the state of the whole list.
        for (int i = 0; i < rowKeys_.size(); ++i)
            columns.append({rowKeys_.at(i), isTicked(fixed + i, QStringLiteral("003")) ? 0 : 1});
        StoreColumnsShown(conn_, gridCode_, options_.printType, columns);
    } catch (const DbError& e) {
        // Nothing was written; the window stays open with the user's choice.
        ShowMsg(options_.messageTitle, e.text(), kMsgOk, kIconError, this);
        return;
    }
    accept();
}

void XT_BgxsxmszFrm::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own handling of Escape would reject the dialog, so the key must not reach it
    // unless the options let Escape cancel.
    if (event->key() == Qt::Key_Escape && !options_.escCancels) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowColumnSettings(Connection& conn, Grid& grid, const QString& gridCode, const ColumnSettingsOptions& options,
                        QWidget* parent)
{
    {
        XT_BgxsxmszFrm window(conn, gridCode, options, parent);
        execModal(window);
    }
    // The dialog's result is not looked at, so the columns are applied after a cancel as well. The
    // inner scope has destroyed the dialog by then.
    ApplyGridColumns(conn, grid, gridCode);
}

void ShowColumnSettings(LibraryFrame& frame, Grid& grid, const QString& gridCode, QWidget* parent)
{
    ShowColumnSettings(frame.connection(), grid, gridCode, ColumnSettingsOptions::of(frame), parent);
}

}   // namespace qorv
