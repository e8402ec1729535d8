/*
 * Shows the numbering rules in a grid, one row per rule, and writes edited rows back.
 * LoadNumberingRules() turns stored values into cell texts, and SaveNumberingRow() turns them back
 * into numbers. The grid drives the editing: it calls the hooks set in the constructor to ask
 * whether a row may be edited, to test a cell and to save a row. The hidden label Lab_OperStatus
 * holds the window's mode and keeps rows closed to editing until the first load is done.
 */
#include "libs/base/gy_bill_number.h"

#include "common/forms/celledit/saving_hint.h"
#include "common/forms/controls/tool_keys.h"

#include "common/forms/frame/library_frame.h"
#include "common/documents/values/failure_texts.h"
#include "libs/base/numbering/bill_number_store.h"
#include "platform/compat/numbers.h"
#include "platform/compat/twips.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace qorv::rootvale {

namespace {

const QString kTitle = QStringLiteral("单 据 设 置");

// The labels of the two coded columns: the stored digit, "--" and its meaning.
QString modeLabel(int mode)
{
    // A stored mode other than 0 shows as 1, and since saving reads the digit back through
    // labelValue(), saving a row with a mode of 3 would write 1.
    return mode == 0 ? QStringLiteral("0--单据方式") : QStringLiteral("1--单据方式+仓库方式");
}

QString glidaLabel(int glida)
{
    // Values other than 0 and 1 fall to the last label. A label must keep its digit in front:
    // labelValue() takes the first character, so "2--月流水号" is saved as 2.
    switch (glida) {
    case 0: return QStringLiteral("0--长流水号");
    case 1: return QStringLiteral("1--年流水号");
    default: return QStringLiteral("2--月流水号");
    }
}

// The number a label stands for: its first character read as a number.
int labelValue(const QString& label) { return int(Val(label.trimmed().left(1))); }

// A length of 0 shows as an empty cell; the counter in column 009 does not go through here and
// shows its 0.
QString numberOrEmpty(int n) { return n == 0 ? QString() : QString::number(n); }

}   // namespace

Gy_BillNumber::Gy_BillNumber(LibraryFrame& frame, QWidget* parent)
    : GridWindow(frame, QStringLiteral("Gy_BillNumber"), parent)
{
    setWindowTitle(QStringLiteral("单据设置"));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);

    Tlb_Action = textToolBar(this, QStringLiteral("Tlb_Action"));
    addToolKeys(Tlb_Action, {{"ymsz", "设置"}, kPrintKey, kPreviewKey, kHelpKey, kCloseKey}, this,
                [this](const QString& k) { runKey(k); });
    top->addWidget(Tlb_Action);

    QHBoxLayout* strip = addTitleStrip(top, QStringLiteral("单据设置"),
                                       QStringLiteral("font-size: 16pt; font-weight: bold; padding: 4px"));
    // The mode starts at "1", under which RowIsEditable() refuses every row, and becomes "2" at
    // the end of the constructor, after the rules are loaded.
    Lab_OperStatus = new QLabel(QStringLiteral("1"), strip->parentWidget());   // the window's mode, not shown
    Lab_OperStatus->setObjectName(QStringLiteral("Lab_OperStatus"));
    Lab_OperStatus->hide();
    strip->addWidget(Lab_OperStatus);
    top->addWidget(&WglrGrid, 1);
    top->addWidget(savingHint(this));
    setMinimumSize(twipsToPixels(10000), twipsToPixels(7000));
    resize(1000, 560);

    // Ctrl+P prints the grid as it stands, without saving first.
    auto* ctrlP = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(ctrlP, &QShortcut::activated, this, [this] {
        if (key(QStringLiteral("dy"))->isEnabled())
            PrintNumberingGrid(false);
    });
    addKeyShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_X), key(QStringLiteral("fh")), [this] { close(); });

    WglrGrid.hooks.rowEditable = [this](int row) { return RowIsEditable(row); };
    WglrGrid.hooks.checkCell = [this](int row, int col, QString& text) { return CheckNumberingCell(row, col, text); };
    WglrGrid.hooks.saveRow = [this](int row) { return SaveNumberingRow(row); };
    WglrGrid.load(QStringLiteral("Gy_BillNumber"));
    LoadNumberingRules();
    Lab_OperStatus->setText(QStringLiteral("2"));
}

int Gy_BillNumber::message(const QString& text, int icon) { return frame_.ShowMsg(text, 0, icon, this); }

void Gy_BillNumber::LoadNumberingRules()
{
    WglrGrid.setRedraw(false);
    const RecordSet rs = numberingRules(*conn_);
    // Cutting the grid back to its fixed rows drops the earlier data rows, so a second call
    // replaces the list and does not append to it.
    WglrGrid.setRows(WglrGrid.fixedRows());
    const int height = int(std::lround(WglrGrid.layout().settings.DataRowHeight));
    for (const Row r : rs) {
        const int row = WglrGrid.rows();
        WglrGrid.setRows(row + 1);
        auto put = [&](const char* k, const QString& text) {
            // A negative index means that the layout lacks the column; its value is then left out,
            // and the rest of the row is still filled.
            const int col = WglrGrid.findColumn(QString::fromLatin1(k));
            if (col >= 0)
                WglrGrid.setTextMatrix(row, col, text);
        };
        put("001", r.string("BillType").trimmed());
        put("002", r.string("BillCode").trimmed());
        put("003", r.string("BillName"));
        put("004", modeLabel(r.toInt("BillCodeMode")));
        put("005", r.string("Profix"));
        put("006", numberOrEmpty(r.toInt("CodeLen")));
        put("007", numberOrEmpty(r.toInt("totallen")));
        put("008", glidaLabel(r.toInt("Glida")));
        put("009", QString::number(r.toInt("IDNow")));
        if (height > 0)
            WglrGrid.setRowHeight(row, height);
    }
    WglrGrid.setRedraw(true);
    // The cell texts just set come from the table and not from the user, so the row is marked as
    // having nothing to write.
    WglrGrid.setRowSaved(true);
    if (WglrGrid.rows() > WglrGrid.fixedRows())
        WglrGrid.select(WglrGrid.fixedRows(), WglrGrid.beginCol());
}

bool Gy_BillNumber::RowIsEditable(int row) const
{
    if (Lab_OperStatus->text().trimmed() == QLatin1String("1"))
        return false;
    // A kind that has handed out internal ids keeps its rule.
    return Val(cell(row, "009")) <= 1;
}

bool Gy_BillNumber::CheckNumberingCell(int row, int col, QString& text)
{
    if (row < WglrGrid.fixedRows())
        return true;
    const QString key = WglrGrid.layout().column(col).ColIndex;
    if (key != QLatin1String("005") && key != QLatin1String("006"))
        return true;   // lowering the total length is not tested here
    // Takes the edited value from text and the other one from the grid. With a total length of 6
    // and a code length of 4, the prefix CK passes (2 + 4 = 6) and CKD is refused (3 + 4 = 7).
    const QString prefix = (key == QLatin1String("005") ? text : cell(row, "005")).trimmed();
    const double codeLength = Val(key == QLatin1String("006") ? text : cell(row, "006"));
    const double totalLength = Val(cell(row, "007"));
    if (prefix.size() + codeLength > totalLength) {
        message(QStringLiteral("前缀长度+代码长度不能大于总长度!"));
        return false;
    }
    return true;
}

bool Gy_BillNumber::SaveNumberingRow(int row)
{
    // An empty required cell stops the save here, before any write; false tells the grid that the
    // row is not saved.
    if (!WglrGrid.checkRequiredCells(row))
        return false;
    const QString billCode = cell(row, "002").trimmed();
    try {
        // A rule gone meanwhile is not written, and the row counts as saved.
        saveNumberingRule(*conn_, billCode,
                          {labelValue(cell(row, "004")), cell(row, "005"), int(Val(cell(row, "006"))),
                           int(Val(cell(row, "007"))), labelValue(cell(row, "008"))});
    } catch (const DbError&) {
        message(saveFailedText);
        return false;
    }
    return true;
}

bool Gy_BillNumber::FinishEditAndSave() { return WglrGrid.finishEditAndSave(); }

void Gy_BillNumber::PrintNumberingGrid(bool preview)
{
    if (preview)
        printer_.preview(WglrGrid, kTitle);
    else
        printer_.print(WglrGrid, kTitle);
}

void Gy_BillNumber::runKey(const QString& k)
{
    runGridKey(k, [this](bool preview) { PrintNumberingGrid(preview); });
}

}   // namespace qorv::rootvale
