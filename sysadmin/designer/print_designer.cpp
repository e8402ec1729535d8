/*
 * Runs the print layout designer: it places a document's header fields, title and grid as they are
 * to be printed and stores them per print type. Choosing a document fills a hidden print type
 * combo, and Command1_Click loads nothing while that combo is empty. BillList builds the surface
 * and hands the grid's print settings to loadPrintGrid; only afterwards are the loaded group, type
 * and name recorded, which Bill_Save uses as keys. The preview is made from the live surface
 * through request(), so it shows changes that are not saved yet.
 */
#include "sysadmin/designer/print_designer.h"

#include "common/forms/controls/key_filters.h"
#include "common/forms/layout/column_settings.h"
#include "common/forms/print/page_setup_dialog.h"
#include "common/forms/print/preview_window.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "sysadmin/designer/header_items_picker.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QLabel>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace qorv::keepdesk {

namespace {

const QString kDefault = QStringLiteral("default");

// Rounds to single precision and back, so that the stored number is one a single-precision column
// can hold exactly.
double single(double v) { return double(float(v)); }

// A value that CInt cannot convert becomes 0. By the rounding described in BillList, 120.5 gives
// 120 and 121.5 gives 122.
int wholeTwips(double v) { return CInt(v).value_or(0); }

// The leading number of a text, 0 when there is none.
double leadingNumber(const QString& text)
{
    // Stops at the first character that does not fit, a second point included: "12.5.3" gives 12.5
    // and "30a" gives 30. A sign is not accepted, so "-5" gives 0, as does an empty text.
    QString digits;
    for (const QChar ch : text.trimmed()) {
        if (ch.isDigit() || (ch == QLatin1Char('.') && !digits.contains(QLatin1Char('.'))))
            digits += ch;
        else
            break;
    }
    return digits.toDouble();
}

}   // namespace

XT_BillPrintDesign::XT_BillPrintDesign(Connection& conn, const QString& accountSetName, QWidget* parent)
    : DesignerDialog(conn, accountSetName, QStringLiteral("XT_BillPrintDesign"), {{"设置", "sz"}, {"预览", "yl"}},
                     parent)
{
    // Never shown to the user; the combo only holds the print type between chooseDocument, which
    // fills it, and the methods that read it.
    printType_ = new QComboBox(this);
    printType_->setObjectName(QStringLiteral("PrintType"));
    printType_->hide();

    surface_ = new LayoutDesignSurface;
    surface_->setPrintMode();
    auto* caption = new QLabel(QStringLiteral("网格宽度"), surface_);
    caption->setObjectName(QStringLiteral("labgrid"));
    QPalette red = caption->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    caption->setPalette(red);
    caption->move(2, 2);
    rowHeight_ = new QLineEdit(surface_);
    rowHeight_->setObjectName(QStringLiteral("Text1"));
    rowHeight_->setMaxLength(3);
    // Only digits: the printed data row height in twips.
    rowHeight_->setValidator(numberEntryValidator(QStringLiteral("[0-9]{0,3}"), rowHeight_));
    rowHeight_->setGeometry(caption->sizeHint().width() + 6, 0, 40, 20);
    layOutDesigner(*this, bar_.toolbar, surface_, *bar_.sections, conn_);
    connect(bar_.sections, &QComboBox::activated, this, &XT_BillPrintDesign::chooseSection);
    connect(bar_.documents, &QComboBox::activated, this, &XT_BillPrintDesign::chooseDocument);
    connect(bar_.load, &QPushButton::clicked, this, &XT_BillPrintDesign::Command1_Click);
    setWindowState(Qt::WindowMaximized);
}

void XT_BillPrintDesign::chooseSection(int index)
{
    // Qt raises activated only for a choice made by the user, not when code fills the combo. The
    // print type of the newly listed document must therefore be looked up by a direct call.
    if (listSectionDocuments(*bar_.documents, *bar_.sections, index, conn_))
        chooseDocument();
}

void XT_BillPrintDesign::chooseDocument()
{
    // Cleared before anything can fail, so each early return and a database error leave no print
    // type, and Command1_Click then refuses to load.
    printType_->clear();
    if (bar_.documents->currentIndex() < 0)
        return;
    try {
        const RecordSet rs =
            conn_.query(QStringLiteral("SELECT Text_Group_Code, Grid_Code FROM xt_BillDesign WHERE BillName = ?"),
                        {bar_.documents->currentText().trimmed()}, 1);
        if (rs.isEmpty())
            return;
        const QString group = rs.first().string("Text_Group_Code").trimmed();
        const QString grid = rs.first().string("Grid_Code").trimmed();
        // A settings row of the grid is enough to offer the "default" type, whatever its
        // PrintGridCode. The header rows are counted only when there is none, which covers
        // documents without a grid.
        const bool gridRows = conn_
                                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Xt_BillGridPrint WHERE Grid_Code = ? "
                                                         "AND ColIndex = '000'"),
                                          {grid})
                                  .toInt()
            > 0;
        const bool textRows = gridRows
            || conn_.scalar(QStringLiteral("SELECT COUNT(*) FROM Xt_BillTextPrint WHERE "
                                           "text_group_code = ? AND PrintTextCode = ?"),
                            {group, kDefault})
                    .toInt()
                > 0;
        if (textRows) {
            printType_->addItem(kDefault);
            printType_->setCurrentIndex(0);
        }
    } catch (const DbError&) {
    }
}

void XT_BillPrintDesign::Command1_Click()
{
    // An empty type means that chooseDocument found no print rows for the document, so there is
    // nothing to lay out and the surface stays as it is.
    if (printType_->currentText().trimmed().isEmpty())
        return;
    try {
        const RecordSet rs = conn_.query(
            QStringLiteral("SELECT BillCode, Text_Group_Code, Print_Code FROM xt_BillDesign WHERE BillName = ?"),
            {bar_.documents->currentText()}, 1);
        if (!rs.isEmpty()) {
            // BillList takes the print type from the combo, and the same type is recorded in
            // loadedType_ below. Later saves go by the recorded values, so changing the combos
            // afterwards does not redirect them to another document.
            BillList(rs.first().string("BillCode"));
            loadedGroup_ = rs.first().string("Text_Group_Code").trimmed();
            loadedType_ = printType_->currentText().trimmed();
            loadedName_ = bar_.documents->currentText().trimmed();
            reportCode_ = rs.first().string("Print_Code").trimmed();
        }
    } catch (const DbError&) {
    }
    surface_->widthHandle()->hide();
}

void XT_BillPrintDesign::BillList(const QString& billCode)
{
    LayoutDesignSurface& s = *surface_;
    const QString type = printType_->currentText().trimmed();
    // Emptied first, so that after a failed query the steps below work with empty codes and not
    // with those of the document shown before.
    textGroup_.clear();
    docGrid_.clear();
    try {
        const RecordSet rs = conn_.query(
            QStringLiteral("SELECT BillName, BillTitle, PrintFormHeight, PrintFormWidth, Text_Group_Code, Grid_Code, "
                           "Print_Code FROM xt_BillDesign WHERE BillCode = ?"),
            {billCode.trimmed()}, 1);
        if (!rs.isEmpty()) {
            const Row r = rs.first();
            s.setSurfaceSize(r.toDouble("PrintFormWidth"), r.toDouble("PrintFormHeight"));
            title_ = r.string("BillTitle").trimmed();
            s.setTitle(title_);
            setWindowTitle(setName_ + QStringLiteral("/单据处理/") + r.string("BillName").trimmed());
            textGroup_ = r.string("Text_Group_Code").trimmed();
            docGrid_ = r.string("Grid_Code").trimmed();
            reportCode_ = r.string("Print_Code").trimmed();
        }
    } catch (const DbError&) {
    }

    // The header fields at their print places; every box keeps the print
    // height of 225, the labels centre on the entry layout's height.
    try {
        TextLayout layout;
        layout.groupCode = textGroup_;
        const RecordSet rs = conn_.query(
            QStringLiteral("SELECT text_index, text_name, text_length, TextHeight, PrintWidth, PrintTop, PrintLeft, "
                           "YNPrint FROM Xt_V_BillTextPrint WHERE Text_Group_Code = ? AND PrintTextCode = ? "
                           "ORDER BY text_index"),
            {textGroup_, type});
        for (const Row& r : rs) {
            const int i = r.toInt("text_index");
            if (i < 0)
                continue;
            // Boxes are stored at their text_index, and missing indexes leave unused entries. Rows
            // 0, 2 and 5 give a list of six entries.
            if (layout.boxes.size() <= i)
                layout.boxes.resize(i + 1);
            HeaderBoxLayout& b = layout.boxes[i];
            b.Index = QString::number(i);
            b.Name = r.string("text_name").trimmed();
            // In the header rows a set YNPrint means that the field is printed. In the grid rows
            // read by loadPrintGrid the same name has the opposite sense.
            b.Visible = r.toBool("YNPrint");
            b.TextLength = r.toInt("text_length");
            b.TextHeight = r.toInt("TextHeight");
            // The print places are read as the layout's 16-bit numbers: to
            // the nearest whole twip, a half to the even one. The save writes
            // what the surface shows, which may hold a half twip.
            b.TextWidth = wholeTwips(r.toDouble("PrintWidth"));
            b.TextTop = wholeTwips(r.toDouble("PrintTop"));
            b.TextLeft = wholeTwips(r.toDouble("PrintLeft"));
            // Ends as the highest index and not as the number of rows, because the rows come in
            // index order: rows 0, 2 and 5 leave 5 here.
            layout.boxCount = i;
        }
        s.buildHeaderBoxes(layout, 225);
    } catch (const std::exception&) {
    }
    s.placeFrame();
    // A first place for the title, centred over the frame, so it needs placeFrame to have run.
    // loadPrintGrid may replace it with a stored one.
    s.centreTitle(s.gridRect().left(), s.gridRect().width());

    gridCode_.clear();
    try {
        if (!s.loadGrid(conn_, docGrid_)) {
            // Without a grid there is no frame to go by, so the title is centred over the full
            // width of the surface.
            s.centreTitle(0, s.surfaceWidth());
            return;
        }
        // Set only once the grid has loaded, and before loadPrintGrid, whose query uses it.
        // docGrid_ names the document's grid in any case, while an empty gridCode_ tells the save
        // and the settings steps that no columns are on the surface.
        gridCode_ = docGrid_;
        loadPrintGrid();
        s.fitGridRows();
        s.setupSumStrip();
        s.placeGridHandles();
    } catch (const std::exception&) {
    }
}

void XT_BillPrintDesign::loadPrintGrid()
{
    LayoutDesignSurface& s = *surface_;
    const RecordSet rs =
        conn_.query(QStringLiteral("SELECT ColIndex, PrintGridHeight, PrintGridWidth, PrintGridTop, PrintGridLeft, "
                                   "BillTitleLeft, BillTitleTop, PrintDataRowHeight, PrintColWidth, YNPrint "
                                   "FROM Xt_V_BillGridPrint WHERE Grid_Code = ? AND PrintGridCode = ? ORDER BY ColId"),
                    {gridCode_, printType_->currentText().trimmed()});
    if (rs.isEmpty())
        return;   // no print settings for the type: the grid keeps its place
    // The first row by ColId is taken as the settings row with the grid's place, the title's place
    // and the row height. The rows after it describe one column each, so the loop below starts at
    // 1.
    const Row first = rs.first();
    s.setGridRect(QRectF(first.toDouble("PrintGridLeft"), first.toDouble("PrintGridTop"),
                         first.toDouble("PrintGridWidth"), first.toDouble("PrintGridHeight")));
    // A title without a left of its own stays centred, as its print centres it.
    if (first.isNull("BillTitleLeft"))
        s.setTitleTop(first.toDouble("BillTitleTop"));
    else
        s.setTitlePos(first.toDouble("BillTitleLeft"), first.toDouble("BillTitleTop"));
    const double rowHeight = first.toDouble("PrintDataRowHeight");
    rowHeight_->setText(QString::number(rowHeight));
    LayoutGrid& grid = *s.grid();
    grid.layout().settings.DataRowHeight = rowHeight;
    for (int k = 1; k < rs.count(); ++k) {
        const Row r = rs.row(k);
        // Columns are matched by key and not by position, so a print row whose column is not in
        // the loaded grid is passed over.
        const int col = grid.findColumn(r.string("ColIndex").trimmed());
        if (col < 0)
            continue;
        // The fraction is cut off, not rounded: 1234.9 becomes 1234.
        grid.setColWidth(col, int(r.toDouble("PrintColWidth")));
        grid.setColHidden(col, r.toBool("YNPrint"));   // set: not printed
    }
}

bool XT_BillPrintDesign::Bill_Save(QString* error)
{
    // As long as nothing has been loaded this returns false without setting `error`.
    if (loadedGroup_.isEmpty())
        return false;
    LayoutDesignSurface& s = *surface_;
    return writeInOneTransaction(
        [&] {
            for (int i = 0; i <= s.highestIndex(); ++i) {
                if (!s.hasBox(i))
                    continue;
                const BoxPlace p = s.boxPlace(i);
                // Keyed by group, box index and print type, so the places of other print types
                // stay as they are. The label's left edge is stored on its own, next to that of
                // the box.
                conn_.exec(QStringLiteral("UPDATE Xt_BillTextPrint SET PrintTop = ?, PrintLeft = ?, Printwidth = ?, "
                                          "PrintLabelLeft = ? WHERE text_group_code = ? AND text_index = ? "
                                          "AND PrintTextCode = ?"),
                           {single(p.top), single(p.left), single(p.width), single(s.labelLeft(i)), loadedGroup_, i,
                            loadedType_});
            }
            const QRectF g = s.gridRect();
            const LayoutGrid& grid = *s.grid();
            // Only the settings row '000' is written here. PrintDataRows leaves out the heading
            // rows, so 12 rows with 1 fixed row are saved as 11. A title that was never placed by
            // hand is stored with a null left, which makes the next load keep it centred.
            conn_.exec(
                QStringLiteral("UPDATE Xt_BillGridPrint SET PrintGridHeight = ?, PrintGridWidth = ?, "
                               "PrintGridTop = ?, PrintGridLeft = ?, PrintDataRows = ?, BillTitleLeft = ?, "
                               "BillTitleTop = ? WHERE Grid_Code = ? AND ColIndex = '000' AND PrintGridCode = ?"),
                {single(g.height()), single(g.width()), single(g.top()), single(g.left()),
                 grid.rows() - grid.fixedRows(), s.titlePlaced() ? QVariant(single(s.titleLeft())) : QVariant(),
                 single(s.titleTop()), docGrid_, loadedType_});
            conn_.exec(
                QStringLiteral("UPDATE xt_BillDesign SET PrintFormHeight = ?, PrintFormWidth = ? WHERE BillName = ?"),
                {single(s.surfaceHeight()), single(s.surfaceWidth()), loadedName_});

            // The printed data row height (330 in place of anything below 200)
            // and the printed order and widths of the columns on the surface.
            if (leadingNumber(rowHeight_->text()) < 200)
                rowHeight_->setText(QStringLiteral("330"));
            if (!gridCode_.isEmpty()) {
                // Has no ColIndex in its condition, so the height goes to each row of the grid for
                // this print type, although loading reads it from the first row only.
                conn_.exec(QStringLiteral("UPDATE Xt_BillGridPrint SET PrintDataRowHeight = ? WHERE Grid_Code = ? "
                                          "AND PrintGridCode = ?"),
                           {leadingNumber(rowHeight_->text()), gridCode_, loadedType_});
                const int begin = grid.beginCol();
                for (int k = begin; k < grid.cols(); ++k) {
                    const QString key = grid.layout().column(k).ColIndex;
                    if (key.isEmpty())
                        continue;
                    // The order is written to xt_grid, which is not divided by print type, so it
                    // is shared by all types of this grid; only the widths below are kept per
                    // type. Counting starts at 1 from the first data column: with begin 2, column
                    // 4 gets 3. A column without a key is skipped but still uses up its number.
                    conn_.exec(QStringLiteral("UPDATE xt_grid SET ColId = ? WHERE Grid_Code = ? AND ColIndex = ?"),
                               {k - begin + 1, gridCode_, key});
                    conn_.exec(QStringLiteral("UPDATE Xt_BillGridPrint SET PrintColWidth = ? WHERE Grid_Code = ? "
                                              "AND ColIndex = ? AND PrintGridCode = ?"),
                               {grid.colWidth(k), gridCode_, key, loadedType_});
                }
            }
        },
        error);
}

bool XT_BillPrintDesign::PrintHfmrgs()
{
    LayoutGrid& grid = *surface_->grid();
    // No grid on the surface means no widths to reset, which counts as success.
    if (gridCode_.isEmpty())
        return true;
    const bool written = writeInOneTransaction(
        [&] {
            const int begin = grid.beginCol();
            for (int k = begin; k < grid.cols(); ++k) {
                const QString key = grid.layout().column(k).ColIndex;
                if (key.isEmpty())
                    continue;
                const QVariant width = conn_.scalar(
                    QStringLiteral("SELECT DefaultColWidth FROM xt_grid WHERE Grid_Code = ? AND ColIndex = ?"),
                    {gridCode_, key});
                // Without a default width to go by, the column keeps both its width on the surface
                // and its stored print width.
                if (!width.isValid())
                    continue;
                grid.setColWidth(k, int(width.toDouble()));
                // Written at once to the loaded print type, so the defaults take effect without a
                // later Bill_Save.
                conn_.exec(QStringLiteral("UPDATE Xt_BillGridPrint SET PrintColWidth = ? WHERE Grid_Code = ? "
                                          "AND ColIndex = ? AND PrintGridCode = ?"),
                           {width.toDouble(), gridCode_, key, loadedType_});
            }
        },
        nullptr);
    if (!written)
        ShowMsg(QStringLiteral("系统管理"), QStringLiteral("恢复过程中出现异常,自动恢复保存前状态!"), kMsgOk,
                kIconError, this);
    return written;
}

// Gathers what the print functions need from the surface as it stands now. The request points at
// the live grid and does not copy it, so it must not be kept beyond this window or across a reload
// of the surface.
BillPrintRequest XT_BillPrintDesign::request() const
{
    BillPrintRequest r;
    const LayoutGrid& grid = *surface_->grid();
    if (surface_->gridShown()) {
        r.grid = &grid;
        // Takes in every column, fixed and keyless ones too, so that position c in the list is
        // column c of the grid.
        for (int c = 0; c < grid.cols(); ++c)
            r.columnKeys << grid.layout().column(c).ColIndex;
    }
    for (int i = 0; i <= surface_->highestIndex(); ++i)
        if (surface_->hasBox(i))
            r.headerValues.insert(i, surface_->box(i)->text());
    r.gridCode = gridCode_;
    r.textGroupCode = textGroup_;
    r.reportCode = reportCode_;
    r.printCode = loadedType_;
    r.title = surface_->titleLabel()->text();
    r.titleWidth = surface_->surfaceWidth();
    return r;
}

BillPrintResult XT_BillPrintDesign::buildPreview(DY_Tybbyldy& preview)
{
    const BillPrintRequest r = request();
    // A document without a shown grid prints its header texts alone; the preview key in runKey
    // makes the same choice.
    return surface_->gridShown() ? BuildBillPrint(preview, conn_, r) : BuildBillTextsPrint(preview, conn_, r);
}

void XT_BillPrintDesign::runKey(const QString& key)
{
    if (runSharedKey(key, !loadedGroup_.isEmpty()))
        return;
    if (key == QLatin1String("Save")) {
        QString error;
        if (!Bill_Save(&error)) {
            showSaveFailed(error);
            // Leaves before the reload, so after a failed save the layout is still on the surface
            // and can be saved again.
            return;
        }
        // Shows the layout as it will load from now on. A box saved at 120.5 is read back at 120,
        // because loading rounds to whole twips.
        Command1_Click();
    } else if (key == QLatin1String("sx")) {
        Command1_Click();
    } else if (key == QLatin1String("Item")) {
        // Passing a print type turns the picker into its printed form, which edits the YNPrint
        // checks of that type's rows.
        XT_TItem picker(conn_, loadedGroup_, this, printType_->currentText());
        picker.setObjectName(QStringLiteral("XT_PrintTItem"));
        if (execModal(picker) == QDialog::Accepted)
            Command1_Click();
    } else if (key == QLatin1String("bx")) {
        try {
            XT_BgxsxmszFrm dialog(conn_, gridCode_,
                                  ColumnSettingsOptions::printedColumns(QStringLiteral("系统管理"), loadedType_), this);
            dialog.setObjectName(QStringLiteral("XT_PrintBgxsxmszFrm"));
            execModal(dialog);
        } catch (const std::exception&) {
        }
        // The dialog's result is not looked at, so the surface is rebuilt after a cancel as well,
        // and places not yet saved are replaced by the stored ones.
        Command1_Click();
    } else if (key == QLatin1String("sz")) {
        // The page setup of the document's report code.
        try {
            // Works on the report code and not on the layout rows, and no reload follows, so
            // unsaved places stay on the surface.
            DY_Dyymsz setup(&conn_, reportCode_, PrintProfile::forLibrary(Library::Keepdesk), this);
            execModal(setup);
        } catch (const std::exception&) {
        }
    } else if (key == QLatin1String("yl")) {
        DY_Tybbyldy preview;
        const BillPrintRequest r = request();
        if (surface_->gridShown())
            PrintBill(preview, conn_, r, false);
        else
            PrintBillTexts(preview, conn_, r, false);
    }
}

}   // namespace qorv::keepdesk
