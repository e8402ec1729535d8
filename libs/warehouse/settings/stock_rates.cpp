/*
 * Shows the rate bands of one kind in a grid that is edited in place. The constructor builds the
 * toolbar, hooks the grid and loads first the layout, then the bands, since the bands are placed
 * by the layout's columns. From then on the grid calls CommitCell for an edited cell and SaveRow
 * for a row to be written, while rows_ keeps the database key behind each grid row, 0 for a band
 * not stored yet. Closing the window goes through the same save.
 */
#include "libs/warehouse/settings/stock_rates.h"

#include "common/forms/celledit/saving_hint.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/section_dispatcher.h"
#include "common/forms/controls/tool_keys.h"
#include "common/forms/masterdata/grid_window.h"
#include "common/documents/values/failure_texts.h"
#include "libs/warehouse/ck_public.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace qorv::stockvale {

// ------------------------------------------------------------------ the bands

bool rateRangeRefused(double from, const QString& toText)
{
    // An empty end and an end of 0 both mean no end and pass. A start of 0.5 with an end of 0.3 is
    // refused, 0.5 with 0.5 passes, and a start of 0 is never refused.
    const double to = Val(toText.trimmed());
    return from != 0 && !toText.trimmed().isEmpty() && to != 0 && to < from;
}

// ------------------------------------------------------------------ the window

namespace {

const QString kRangeRefused = QStringLiteral("起始值应小于截止值!");

}   // namespace

// Members are initialised in the order of their declaration: kind_ comes before printer_, which
// takes its code, and WglrGrid before rows_, which is built on it. Reordering them in the class
// would hand over unset members.
KF_StockRate::KF_StockRate(LibraryFrame& frame, const QString& pcode, QWidget* parent)
    : QDialog(parent), frame_(frame), kind_(rateKind(pcode)), WglrGrid(frame, this), printer_(frame, kind_.code, this),
      rows_(WglrGrid,
            {[this](const QString& t, int k, int i) { return message(t, k, i); },
             [this](qint64 id) { deleteRateBand(frame_.connection(), kind_, id); },
             QStringLiteral("删除过程中出现错误!")})
{
    setObjectName(QStringLiteral("KF_StockRate"));
    setWindowTitle(kind_.title);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    Tlb_Action = textToolBar(this, QStringLiteral("Tlb_Action"));
    addToolKeys(Tlb_Action,
                {{"ymsz", "设置", "打印页面设置"},
                 {"dy", "打印", "打印当前单据或Ctrl+P"},
                 {"yl", "预览"},
                 {},
                 {"sh", "删行", "删除当前记录行或Delete"},
                 {},
                 {"bz", "帮助"},
                 {"fh", "退出"}},
                this, [this](const QString& k) { runKey(k); });
    top->addWidget(Tlb_Action);
    auto* picTitle = new QWidget(this);
    picTitle->setObjectName(QStringLiteral("Pic_Title"));
    auto* strip = new QHBoxLayout(picTitle);
    tsLabel = new QLabel(kind_.title, picTitle);
    tsLabel->setObjectName(QStringLiteral("tsLabel"));
    tsLabel->setStyleSheet(QStringLiteral("font-family: 宋体; font-size: 12pt; font-weight: bold; padding: 4px"));
    strip->addWidget(tsLabel);
    strip->addStretch(1);
    top->addWidget(picTitle);
    top->addWidget(&WglrGrid, 1);
    top->addWidget(savingHint(this));
    resize(twipsToPixels(9600), twipsToPixels(6600));

    // Ctrl+P prints the grid as it stands, the row being edited not saved first.
    addKeyShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_P), toolKey(Tlb_Action, QStringLiteral("dy")),
                   [this] { PrintRateBands(false); });
    // A band is written when its row is left or the editor loses the focus to another control.
    WglrGrid.options.saveAfterCommit = false;
    WglrGrid.options.saveWhenEditorLeft = true;
    WglrGrid.hooks.checkCell = [this](int row, int col, QString& text) { return CommitCell(row, col, text); };
    WglrGrid.hooks.saveRow = [this](int row) { return SaveRow(row); };
    // The key code arrives by reference and is set to 0 before the row action runs, so the grid
    // gets no key back to act on.
    connect(&WglrGrid, &Grid::keyDown, this, [this](int& k, Qt::KeyboardModifiers) {
        if (k == Qt::Key_Delete) {
            k = 0;
            DeleteBandRow();
        } else if (k == Qt::Key_Insert) {
            k = 0;
            InsertBandRow();
        }
    });
    // Without a layout there are no columns to fill, so a failure here ends the constructor before
    // any band is read. The window still exists, with an empty grid.
    try {
        WglrGrid.load(kind_.code);
    } catch (const LayoutError& e) {
        message(QString::fromUtf8(e.what()));
        return;
    } catch (const DbError& e) {
        message(e.text());
        return;
    }
    LoadRateBands();
}

KF_StockRate::~KF_StockRate() = default;

int KF_StockRate::message(const QString& text, int kind, int icon) { return frame_.ShowMsg(text, kind, icon, this); }

QString KF_StockRate::cell(int row, const char* key) const
{
    // A column the layout lacks reads as empty text, which Val turns into 0. Without column 002
    // each band therefore counts as having no end.
    const int col = WglrGrid.findColumn(QString::fromLatin1(key));
    return col < 0 ? QString() : WglrGrid.textMatrix(row, col);
}

void KF_StockRate::LoadRateBands()
{
    QVector<RateBand> bands;
    try {
        bands = loadRateBands(frame_.connection(), kind_);
    } catch (const DbError& e) {
        message(e.text());
    }
    // After a failed read the list of bands is empty, and the load still runs through, so
    // startLoad and endLoad stay paired.
    rows_.startLoad();
    const int from = WglrGrid.findColumn(QStringLiteral("001"));
    const int to = WglrGrid.findColumn(QStringLiteral("002"));
    const int property = WglrGrid.findColumn(QStringLiteral("003"));
    const int appraise = WglrGrid.findColumn(QStringLiteral("004"));
    for (const RateBand& b : bands) {
        const int row = rows_.appendMarked(b.id);
        // An end of 0 is shown as an empty cell; SaveRow reads the empty cell back as 0, so the
        // value survives the round trip.
        const QPair<int, QString> cells[] = {{from, numberText(b.from)},
                                             {to, b.to == 0 ? QString() : numberText(b.to)},
                                             {property, b.property},
                                             {appraise, b.appraise}};
        for (const auto& [col, text] : cells)
            if (col >= 0)
                WglrGrid.setTextMatrix(row, col, text);
    }
    rows_.endLoad();
}

// The start of a band is not above its end (an empty end or one of 0 has no end).
bool KF_StockRate::CommitCell(int row, int col, QString& text)
{
    if (row < WglrGrid.fixedRows())
        return true;
    const QString key = WglrGrid.layout().column(col).ColIndex;
    // The grid still holds the old value of the edited cell, so the new one is taken from text and
    // only the other side from the grid. With a start of 0.5 in the row, typing 0.3 as the end is
    // refused. An end typed before the start passes, and the pair is compared when the start is
    // entered.
    bool refused = false;
    if (key == QLatin1String("001"))
        refused = rateRangeRefused(Val(text), cell(row, "002"));
    else if (key == QLatin1String("002"))
        refused = !cell(row, "001").trimmed().isEmpty() && rateRangeRefused(Val(cell(row, "001")), text);
    if (refused)
        message(kRangeRefused);
    return !refused;
}

bool KF_StockRate::SaveRow(int row)
{
    // An unused row holds no band, so there is nothing to write and the cursor may leave it.
    if (!rows_.isUsed(row))
        return true;
    Connection& conn = frame_.connection();
    const qint64 id = rows_.key(row);
    RateBand b {id, Val(cell(row, "001")), Val(cell(row, "002")), cell(row, "003").trimmed(),
                cell(row, "004").trimmed()};
    // The comparison with the last grid row comes first because it guards the look at row + 1.
    const bool lastBand = row != WglrGrid.rows() - 1 && rows_.isBlank(row) && !rows_.isUsed(row + 1);
    // The last band emptied, or a band without start and end: its stored row is deleted and the
    // grid row goes; a new one without them is not written.
    if (lastBand || (b.from == 0 && b.to == 0)) {
        // A new band without start and end that is not the last one stays in the grid unwritten,
        // and the cursor may leave it.
        if (id == 0 && !lastBand)
            return true;
        // The stored row is deleted before the grid row is dropped. If the delete fails, the grid
        // row keeps its key and the user can try again.
        try {
            if (id != 0)
                deleteRateBand(conn, kind_, id);
        } catch (const DbError&) {
            message(QStringLiteral("删除过程中出现错误!"));
            return false;
        }
        rows_.dropRow(row);
        return true;
    }
    // Required cells are checked only after the delete branch, as otherwise a band could not be
    // removed by emptying its cells.
    if (!WglrGrid.checkRequiredCells(row))
        return false;
    try {
        // For a new band b.id now holds the nID of the insert. Keeping it as the row's key makes
        // the next save of this row an update instead of a second insert.
        if (saveRateBand(conn, kind_, b))
            rows_.setKey(row, b.id);
    } catch (const DbError&) {
        message(saveFailedText);
        return false;
    }
    return true;
}

void KF_StockRate::DeleteBandRow() { rows_.removeAsked(); }

void KF_StockRate::InsertBandRow()
{
    rows_.insertRow([this] { return WglrGrid.finishEditAndSave(); });
}

void KF_StockRate::PrintRateBands(bool preview)
{
    if (preview)
        printer_.preview(WglrGrid, kind_.title, QString());
    else
        printer_.print(WglrGrid, kind_.title, QString());
}

void KF_StockRate::runKey(const QString& k)
{
    // Deleting a row is the one key that needs the band rows; the other keys go to the shared
    // handler, which is given this window's save and print steps.
    if (k == QLatin1String("sh"))
        DeleteBandRow();
    else
        runGridWindowKey(
            k, this, frame_, printer_, [this] { return WglrGrid.finishEditAndSave(); },
            [this](bool preview) { PrintRateBands(preview); });
}

void KF_StockRate::keyPressEvent(QKeyEvent* e)
{
    // These keys stop here because QDialog would act on keys of its own: Escape rejects the dialog
    // and Enter presses the default button.
    if (isEditorOnlyKey(e))
        return;
    QDialog::keyPressEvent(e);
}

// A band still being edited is saved before the window closes; a refused one keeps it open.
void KF_StockRate::closeEvent(QCloseEvent* e)
{
    // The save runs first, as an argument of the call, so its result is known before it is decided
    // whether the window may close.
    if (closesAfterSave(e, WglrGrid.finishEditAndSave(), WglrGrid))
        QDialog::closeEvent(e);
}

void addStockRateWindows(SectionDispatcher& d)
{
    // Each key tells the window its kind of rate (the function table's stock-rate code).
    for (const FunctionRow& r : functionTable())
        if (!r.stockRateCode.isEmpty())
            d.setWindow(r.key, [c = r.stockRateCode](LibraryFrame& f) -> QWidget* {
                // The window has no parent and deletes itself on closing, so the returned pointer
                // is good only until then. The lambda holds its own copy of the rate code and does
                // not depend on the table row it came from.
                auto* w = new KF_StockRate(f, c);
                w->setAttribute(Qt::WA_DeleteOnClose);
                return w;
            });
}

}   // namespace qorv::stockvale
