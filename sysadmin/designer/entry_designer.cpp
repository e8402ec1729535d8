/*
 * Runs the entry layout designer: it loads one document's header boxes, grid and form size from
 * the layout tables onto the design surface and writes them back. Command1_Click finds the
 * document by the name in the combo and BillList builds the surface; between them they set the
 * loaded name, text group and grid code on which saving and the toolbar keys depend. An empty text
 * group means that no document is loaded yet, and Bill_Save then does nothing. Box places reach
 * the database only through Bill_Save, while the grid's column order and widths are also written
 * when the window closes.
 */
#include "sysadmin/designer/entry_designer.h"

#include "common/documents/print/print_store.h"
#include "common/forms/layout/column_settings.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "sysadmin/designer/header_items_picker.h"
#include "sysadmin/designer/print_types.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace qorv::keepdesk {

namespace {

// The form window is the surface plus its caption bar.
constexpr double kCaptionHeight = 375;

// Geometry is stored as the decimal text of a single-precision number.
QString twipsValue(double v) { return QString::number(float(v), 'g', 7); }

}   // namespace

XT_BillDesign::XT_BillDesign(Connection& conn, const QString& accountSetName, QWidget* parent)
    : DesignerDialog(conn, accountSetName, QStringLiteral("XT_BillDesign"), {{"打印", "type", "打印类型设置"}}, parent)
{
    surface_ = new LayoutDesignSurface;
    layOutDesigner(*this, bar_.toolbar, surface_, *bar_.sections, conn_);
    connect(bar_.sections, &QComboBox::activated, this, &XT_BillDesign::chooseSection);
    connect(bar_.load, &QPushButton::clicked, this, &XT_BillDesign::Command1_Click);
    // The bars may not take the surface past the window.
    setWindowState(Qt::WindowMaximized);
}

// Only refills the document combo. The surface keeps the document it shows until the load button
// is pressed, so browsing sections does not disturb a layout in progress.
void XT_BillDesign::chooseSection(int index) { listSectionDocuments(*bar_.documents, *bar_.sections, index, conn_); }

// Rebuilds the surface from the stored rows, so places dragged since the last save are replaced.
// When the query fails or finds no row it returns early, and the document loaded before stays in
// place together with its codes. The grid code is not set here but in BillList.
void XT_BillDesign::Command1_Click()
{
    RecordSet rs;
    try {
        rs = conn_.query(QStringLiteral("SELECT BillCode, Text_Group_Code FROM xt_BillDesign WHERE BillName = ?"),
                         {bar_.documents->currentText()}, 1);
    } catch (const DbError&) {
        return;
    }
    if (rs.isEmpty())
        return;
    BillList(rs.first().string("BillCode"));
    loadedGroup_ = rs.first().string("Text_Group_Code").trimmed();
    loadedName_ = bar_.documents->currentText();
    surface_->widthHandle()->hide();
}

void XT_BillDesign::BillList(const QString& billCode)
{
    // A step that fails is passed over; the next one runs.
    QString textGroup;
    try {
        const RecordSet rs = conn_.query(
            QStringLiteral("SELECT BillName, FormHeight, FormWidth, Text_Group_Code, Grid_Code FROM xt_BillDesign "
                           "WHERE BillCode = ?"),
            {billCode}, 1);
        if (!rs.isEmpty()) {
            const Row r = rs.first();
            // FormHeight counts the caption bar and the surface does not, so the bar comes off
            // here and Bill_Save adds it again. A stored 6375 gives a surface of 6000 and is saved
            // as 6375; changing one side alone would make the form grow or shrink with each save.
            surface_->setSurfaceSize(r.toDouble("FormWidth"), r.toDouble("FormHeight") - kCaptionHeight);
            surface_->setTitle(r.string("BillName").trimmed());
            setWindowTitle(setName_ + QStringLiteral("/") + r.string("BillName"));
            textGroup = r.string("Text_Group_Code");
            loadedGrid_ = r.string("Grid_Code").trimmed();
        }
    } catch (const DbError&) {
    }
    try {
        // textGroup is still empty here when the query above failed or found no row.
        surface_->buildHeaderBoxes(LoadTextLayout(conn_, textGroup));
    } catch (const std::exception&) {
    }
    surface_->placeFrame();
    try {
        if (surface_->loadGrid(conn_, loadedGrid_)) {
            surface_->fitGridRows();
            surface_->setupSumStrip();
            surface_->placeGridHandles();
        }
    } catch (const std::exception&) {
        // Hiding the grid after a failed load also keeps it out of later writes: saveColumnOrder
        // and the grid print rows in Bill_Save both depend on gridShown().
        surface_->setGridShown(false);
    }
}

// Lets its exceptions through on purpose of its two callers: within Bill_Save an exception has to
// undo the whole save, while done() swallows it. Without a shown grid or a grid code it does
// nothing.
void XT_BillDesign::saveColumnOrder()
{
    if (surface_->gridShown() && !loadedGrid_.isEmpty())
        SaveColWidths(conn_, *surface_->grid(), loadedGrid_, surface_->grid()->layout());
}

bool XT_BillDesign::Bill_Save(QString* error)
{
    // With nothing loaded this returns false and leaves `error` untouched, so a caller may get a
    // failure without a text.
    if (loadedGroup_.isEmpty())
        return false;
    LayoutDesignSurface& s = *surface_;
    return writeInOneTransaction(
        [&] {
            // Both codes are read again by the loaded name inside the transaction, and the updates
            // below go by these fresh values. The combo is not used, because it may already point
            // at another document.
            const RecordSet doc =
                conn_.query(QStringLiteral("SELECT Text_Group_Code, Grid_Code FROM xt_BillDesign WHERE BillName = ?"),
                            {loadedName_}, 1);
            // The exception is how the lambda gives up: without it the updates below would match
            // no row and the save would pass as done.
            if (doc.isEmpty())
                throw std::runtime_error(QStringLiteral("单据 %1 不存在").arg(loadedName_).toStdString());
            const QString group = doc.first().string("Text_Group_Code").trimmed();
            const QString gridCode = doc.first().string("Grid_Code").trimmed();

            // 1. Header boxes, hidden ones with their unchanged values.
            for (int i = 0; i <= s.highestIndex(); ++i) {
                // Box indexes may have gaps, so the loop runs to the highest index and skips the
                // numbers that have no box.
                if (!s.hasBox(i))
                    continue;
                const BoxPlace p = s.boxPlace(i);
                conn_.exec(QStringLiteral("UPDATE Xt_text_input SET TextTop = ?, TextLeft = ?, TextWidth = ? "
                                          "WHERE Text_Group_Code = ? AND text_index = ?"),
                           {twipsValue(p.top).toDouble(), twipsValue(p.left).toDouble(), twipsValue(p.width).toDouble(),
                            group, i});
            }
            // 2. The grid's place on the settings row.
            const QRectF g = s.gridRect();
            conn_.exec(QStringLiteral("UPDATE xt_grid SET GridHeight = ?, GridWidth = ?, GridTop = ?, GridLeft = ? "
                                      "WHERE Grid_Code = ? AND ColIndex = '000'"),
                       {twipsValue(g.height()).toDouble(), twipsValue(g.width()).toDouble(),
                        twipsValue(g.top()).toDouble(), twipsValue(g.left()).toDouble(), gridCode});
            // 3. The form's size.
            conn_.exec(QStringLiteral("UPDATE xt_BillDesign SET FormHeight = ?, FormWidth = ? WHERE BillName = ?"),
                       {twipsValue(s.surfaceHeight() + kCaptionHeight).toDouble(),
                        twipsValue(s.surfaceWidth()).toDouble(), loadedName_});
            // 4. Tab order: top to bottom, then left to right.
            const RecordSet order = conn_.query(
                QStringLiteral("SELECT I_ID FROM Xt_text_input WHERE Text_Group_Code = ? ORDER BY TextTop, TextLeft, "
                               "text_index"),
                {group});
            // The order is read back after the new places were written, so it follows the layout
            // being saved. Boxes at (top 300, left 900), (300, 100) and (600, 100) get the tab
            // numbers 1, 0 and 2; text_index settles boxes at the same place.
            int tab = 0;
            for (const Row& row : order)
                conn_.exec(QStringLiteral("UPDATE Xt_text_input SET TabIndex = ? WHERE I_ID = ?"),
                           {tab++, row.value("I_ID")});
            // 5-7. The "default" print rows, on the first save only.
            const bool havePrint =
                conn_
                    .scalar(
                        QStringLiteral(
                            "SELECT COUNT(*) FROM Xt_BillTextPrint WHERE text_group_code = ? AND PrintTextCode = ?"),
                        {group, QStringLiteral("default")})
                    .toInt()
                > 0;
            // Existing "default" rows are left alone, so a later save here does not overwrite
            // places that were set in the print designer.
            if (!havePrint) {
                InsertTextPrintRows(conn_, group, QStringLiteral("default"), s.labelOffsets());
                // A document with a grid but no header rows would otherwise get
                // its grid print rows a second time.
                const bool haveGridPrint =
                    conn_
                        .scalar(QStringLiteral(
                                    "SELECT COUNT(*) FROM Xt_BillGridPrint WHERE Grid_Code = ? AND PrintGridCode = ?"),
                                {gridCode, QStringLiteral("default")})
                        .toInt()
                    > 0;
                if (s.gridShown() && !haveGridPrint)
                    InsertGridPrintRows(conn_, gridCode, QStringLiteral("default"), s.titleLabel()->text());
            }
            // The grid's column order and widths, inside the same transaction.
            saveColumnOrder();
        },
        error);
}

void XT_BillDesign::runKey(const QString& key)
{
    if (runSharedKey(key, !loadedGroup_.isEmpty()))
        return;
    if (key == QLatin1String("Save")) {
        QString error;
        if (!Bill_Save(&error))
            showSaveFailed(error);
    } else if (key == QLatin1String("sx")) {
        Command1_Click();
    } else if (key == QLatin1String("Item")) {
        // Without a print type the picker edits the entry boxes. It is accepted only after its
        // changes are committed, so the reload sees them.
        XT_TItem picker(conn_, loadedGroup_, this);
        picker.setWindowIcon(windowIcon());
        if (execModal(picker) == QDialog::Accepted)
            Command1_Click();
    } else if (key == QLatin1String("bx")) {
        try {
            XT_BgxsxmszFrm dialog(conn_, loadedGrid_, ColumnSettingsOptions::systemManager(QStringLiteral("系统管理")),
                                  this);
            dialog.setWindowIcon(windowIcon());
            execModal(dialog);
        } catch (const std::exception&) {
        }
        // Reached however the dialog ended, after a cancel or an exception too, since its result
        // is not looked at.
        Command1_Click();
    } else if (key == QLatin1String("type")) {
        XT_BillPrintType types(conn_, loadedGroup_, loadedGrid_, loadedName_, this, surface_->labelOffsets());
        execModal(types);
    }
}

void XT_BillDesign::done(int result)
{
    // However the window closes ("退出", the close box, Esc), the grid's
    // column order and widths are kept, also without a save.
    try {
        // A failed write must not keep the window from closing, so it is dropped and QDialog::done
        // still runs.
        saveColumnOrder();
    } catch (const std::exception&) {
    }
    QDialog::done(result);
}

}   // namespace qorv::keepdesk
