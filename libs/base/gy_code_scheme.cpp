#include "libs/base/gy_code_scheme.h"

#include "common/forms/celledit/saving_hint.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/accountset/hierarchical_code.h"
#include "common/forms/controls/tool_keys.h"
#include "libs/base/code_scheme_save.h"
#include "libs/base/code_schemes.h"
#include "common/documents/values/failure_texts.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"

#include <QAction>
#include <QLabel>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

namespace qorv::rootvale {

namespace {
const QString kSchemeCol = QStringLiteral("005");
}

Gy_CodeScheme::Gy_CodeScheme(LibraryFrame& frame, QWidget* parent)
    : GridWindow(frame, QStringLiteral("Gy_CodeScheme"), parent)
{
    editorKeysOnly = false;   // Esc and the apostrophe stay the dialog's: Esc rejects it
    setWindowTitle(QStringLiteral("系统分级编码方案设置"));
    auto* top = new QVBoxLayout(this);
    Tlb_Action = textToolBar(this, QStringLiteral("Tlb_Action"));
    addToolKeys(Tlb_Action, {{"ymsz", "设置", "打印页面设置"}, kPrintKey, kPreviewKey, {}, kHelpKey, kCloseKey}, this,
                [this](const QString& k) { runKey(k); });
    top->addWidget(Tlb_Action);
    tsLabel = new QLabel(QStringLiteral("系统分级编码方案设置"), this);
    tsLabel->setObjectName(QStringLiteral("tsLabel"));
    tsLabel->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold; padding: 6px"));
    top->addWidget(tsLabel);
    top->addWidget(&WglrGrid, 1);
    top->addWidget(savingHint(this));
    resize(720, 420);

    auto* ctrlP = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(ctrlP, &QShortcut::activated, this, [this] {
        if (key(QStringLiteral("dy"))->isEnabled())
            printer_.print(WglrGrid, windowTitle());   // as shown, without saving first
    });
    auto* ctrlX = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_X), this);
    connect(ctrlX, &QShortcut::activated, this, [this] { close(); });

    // The layout says which columns are edited (the template: the scheme
    // alone). A committed scheme is tested at once; a changed row is written
    // when the cursor leaves it or the editor loses the focus, not after
    // each commit.
    WglrGrid.options.saveAfterCommit = false;
    WglrGrid.options.saveWhenEditorLeft = true;
    WglrGrid.hooks.checkCell = [this](int row, int col, QString& text) { return CheckCell(row, col, text); };
    WglrGrid.hooks.saveRow = [this](int row) { return SaveRow(row); };
    WglrGrid.load(QStringLiteral("Gy_CodeScheme"));
    // A newly current row is brought into view with the assistant rows below it.
    connect(&WglrGrid, &Grid::rowColChange, this, [this] { ScrollRowIntoView(); });

    LoadSchemes();
}

void Gy_CodeScheme::LoadSchemes()
{
    WglrGrid.setRedraw(false);
    WglrGrid.setRows(WglrGrid.fixedRows());
    const RecordSet rs = codeSchemeRows(*conn_);
    for (const Row r : rs) {
        const int row = WglrGrid.rows();
        WglrGrid.setRows(row + 1);
        auto put = [&](const char* k, const QString& text) {
            WglrGrid.setTextMatrix(row, WglrGrid.findColumn(QString::fromLatin1(k)), text);
        };
        put("001", r.string("ItemCode").trimmed());
        put("002", r.string("itemname").trimmed());
        put("003", r.toInt("maxlevel") == 0 ? QString() : QString::number(r.toInt("maxlevel")));
        put("004", r.toInt("maxlength") == 0 ? QString() : QString::number(r.toInt("maxlength")));
        put("005", r.string("codescheme"));
    }
    WglrGrid.setRedraw(true);
    WglrGrid.setRowSaved(true);
}

bool Gy_CodeScheme::CheckCell(int row, int col, QString& text)
{
    if (row < WglrGrid.fixedRows() || col != WglrGrid.findColumn(kSchemeCol))
        return true;
    const QString why = CheckCodeScheme(text, WglrGrid.textMatrix(row, WglrGrid.findColumn(QStringLiteral("003"))),
                                        WglrGrid.textMatrix(row, WglrGrid.findColumn(QStringLiteral("004"))));
    if (why.isEmpty())
        return true;
    frame_.ShowMsg(why, 0, 1, this);   // the editor stays open with the text
    return false;
}

void Gy_CodeScheme::ScrollRowIntoView()
{
    const int row = WglrGrid.row();
    if (row < WglrGrid.fixedRows())
        return;
    // The assistant rows below the current one are shown as well, as far as
    // the grid's height allows; the current row itself always is.
    const int assistant = std::max(0, WglrGrid.layout().settings.AssistantRows.toInt());
    const int col = WglrGrid.col();
    WglrGrid.showCell(std::min(row + assistant, WglrGrid.rows() - 1), col);
    WglrGrid.showCell(row, col);
}

bool Gy_CodeScheme::SaveRow(int row)
{
    if (row < WglrGrid.fixedRows() || row >= WglrGrid.rows())
        return true;
    if (!WglrGrid.checkRequiredCells(row))
        return false;
    const QString kind = WglrGrid.textMatrix(row, WglrGrid.findColumn(QStringLiteral("001"))).trimmed();
    const QString scheme = WglrGrid.textMatrix(row, WglrGrid.findColumn(kSchemeCol)).trimmed();
    try {
        // A row whose kind has gone is not written, and counts as saved.
        saveCodeScheme(*conn_, kind, scheme);
    } catch (const DbError&) {
        frame_.ShowMsg(saveFailedText, 0, 1, this);
        return false;
    }
    return true;
}

bool Gy_CodeScheme::CommitAndSaveCurrent() { return WglrGrid.finishEditAndSave(); }

void Gy_CodeScheme::runKey(const QString& k)
{
    runGridKey(k, [this](bool preview) {
        if (preview)
            printer_.preview(WglrGrid, windowTitle());
        else
            printer_.print(WglrGrid, windowTitle());
    });
}

}   // namespace qorv::rootvale
