#include "libs/base/gy_code_scheme.h"

#include "common/frame/library_frame.h"
#include "common/masterdata/hierarchical_code.h"
#include "libs/base/window_keys.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace qorv::rootvale {

namespace {
const QString kSchemeCol = QStringLiteral("005");
}

Gy_CodeScheme::Gy_CodeScheme(LibraryFrame& frame, QWidget* parent)
    : QDialog(parent), WglrGrid(frame, QStringLiteral("Gy_CodeScheme"), this), frame_(frame),
      conn_(frame.sharedConnection()), printer_(frame, QStringLiteral("Gy_CodeScheme"), this)
{
    setWindowTitle(QStringLiteral("系统分级编码方案设置"));
    auto* top = new QVBoxLayout(this);
    Tlb_Action = new QToolBar(this);
    Tlb_Action->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolKeys(Tlb_Action,
                {{"ymsz", "设置", "打印页面设置"}, {"dy", "打印", "点击或按Ctrl+P打印"}, {"yl", "预览"}, {},
                 {"bz", "帮助", "点击或按F1帮助"}, {"fh", "退出", "点击或按Ctrl+X退出"}},
                this, [this](const QString& k) { runKey(k); });
    top->addWidget(Tlb_Action);
    auto* title = new QLabel(QStringLiteral("系统分级编码方案设置"), this);
    title->setObjectName(QStringLiteral("tsLabel"));
    title->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold; padding: 6px"));
    top->addWidget(title);
    top->addWidget(&WglrGrid, 1);
    resize(720, 420);

    auto* ctrlP = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(ctrlP, &QShortcut::activated, this, [this] {
        if (key(QStringLiteral("dy"))->isEnabled())
            printer_.print(WglrGrid, windowTitle());          // as shown, without saving first
    });
    auto* ctrlX = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_X), this);
    connect(ctrlX, &QShortcut::activated, this, [this] { close(); });

    // The layout says which columns are edited (the template: the scheme alone).
    WglrGrid.setEditable(Grid::EditByKeyboardMouse);
    connect(&WglrGrid, &Grid::beforeEdit, this, [this](int row, int col, bool& cancel) {
        cancel = row < WglrGrid.fixedRows() || !WglrGrid.layout().column(col).Edit;
    });
    // Enter moves on to the next editable cell: in the editor after the
    // value was accepted, on the grid without opening an editor.
    connect(&WglrGrid, &Grid::keyPressEdit, this, [this](int, int, int& k) {
        if (k != 13)
            return;
        k = 0;
        if (WglrGrid.finishEditing(false))
            MoveToNextCell();
    });
    connect(&WglrGrid, &Grid::keyDown, this, [this](int& k, Qt::KeyboardModifiers modifiers) {
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
            k = 0;
            MoveToNextCell();
        }
    });
    connect(&WglrGrid, &Grid::validateEdit, this, [this](int row, int col, QString& text, bool& cancel) {
        if (col != WglrGrid.findColumn(kSchemeCol))
            return;
        const QString why = CheckCodeScheme(text, WglrGrid.textMatrix(row, WglrGrid.findColumn(QStringLiteral("003"))),
                                            WglrGrid.textMatrix(row, WglrGrid.findColumn(QStringLiteral("004"))));
        if (!why.isEmpty()) {
            frame_.ShowMsg(why, 0, 1, this);
            cancel = true;                                   // the editor stays open with the text
        }
    });
    connect(&WglrGrid, &Grid::cellChanged, this, [this](int row, int col) {
        if (row >= WglrGrid.fixedRows() && WglrGrid.layout().column(col).Edit)
            dirtyRow_ = row;
    });
    // Leaving a changed row writes it; then the new row is brought into view
    // with the assistant rows below it.
    connect(&WglrGrid, &Grid::rowColChange, this, [this] {
        if (dirtyRow_ >= 0 && WglrGrid.row() != dirtyRow_ && !SaveRow(dirtyRow_))
            return;
        ScrollRowIntoView();
    });

    LoadSchemes();
}

QAction* Gy_CodeScheme::key(const QString& name) const
{
    return toolKey(Tlb_Action, name);
}

void Gy_CodeScheme::LoadSchemes()
{
    WglrGrid.setRedraw(false);
    WglrGrid.setRows(WglrGrid.fixedRows());
    const RecordSet rs = conn_->query(
        QStringLiteral("SELECT ItemCode, itemname, maxlevel, maxlength, codescheme FROM Gy_CodeScheme ORDER BY ItemCode"));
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
    dirtyRow_ = -1;
}

bool Gy_CodeScheme::mustFillMissing(int row)
{
    const GridLayout& l = WglrGrid.layout();
    for (int col = l.beginCol(); col < WglrGrid.cols(); ++col) {
        const LayoutColumn& c = l.column(col);
        const QString text = WglrGrid.textMatrix(row, col).trimmed();
        const bool missing = (c.NotAllowEmpty == 1 && text.isEmpty()) || (c.NotAllowEmpty == 2 && text.toDouble() == 0);
        if (!missing)
            continue;
        frame_.ShowMsg(c.EmptyMessage, 0, 1, this);
        // The cell is opened for editing once the move that led here is over.
        QTimer::singleShot(0, this, [this, row, col] {
            if (row >= WglrGrid.rows())
                return;
            WglrGrid.select(row, col);
            WglrGrid.editCell();
        });
        return true;
    }
    return false;
}

void Gy_CodeScheme::MoveToNextCell()
{
    const GridLayout& l = WglrGrid.layout();
    const int last = WglrGrid.cols() - 1;
    const int lastRow = WglrGrid.rows() - 1;
    if (WglrGrid.row() < WglrGrid.fixedRows())
        return;
    auto qualifies = [&](int col) { return l.column(col).Edit && !WglrGrid.colHidden(col); };
    int row = WglrGrid.row();
    int col = WglrGrid.col() + 1;
    if (col > last) {
        col = l.beginCol();
        if (row < lastRow)
            ++row;
    }
    for (; row <= lastRow; ++row, col = l.beginCol())
        for (; col <= last; ++col)
            if (qualifies(col)) {
                WglrGrid.select(row, col);
                return;
            }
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
    if (row != dirtyRow_ || row < WglrGrid.fixedRows() || row >= WglrGrid.rows())
        return true;
    if (mustFillMissing(row))
        return false;
    const QString kind = WglrGrid.textMatrix(row, WglrGrid.findColumn(QStringLiteral("001"))).trimmed();
    const QString scheme = WglrGrid.textMatrix(row, WglrGrid.findColumn(kSchemeCol)).trimmed();
    try {
        Transaction tx(*conn_);
        // A row whose kind has gone is not written, and counts as saved.
        conn_->exec(QStringLiteral("UPDATE Gy_CodeScheme SET codescheme = ? WHERE ItemCode = ?"), {scheme, kind});
        tx.commit();
    } catch (const DbError&) {
        frame_.ShowMsg(QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!"), 0, 1, this);
        return false;
    }
    dirtyRow_ = -1;
    return true;
}

bool Gy_CodeScheme::CommitAndSaveCurrent()
{
    if (WglrGrid.isEditing() && !WglrGrid.finishEditing())
        return false;
    return dirtyRow_ < 0 || SaveRow(dirtyRow_);
}

void Gy_CodeScheme::runKey(const QString& k)
{
    runGridWindowKey(k, this, frame_, printer_, [this] { return CommitAndSaveCurrent(); }, [this](bool preview) {
        if (preview)
            printer_.preview(WglrGrid, windowTitle());
        else
            printer_.print(WglrGrid, windowTitle());
    });
}

void Gy_CodeScheme::closeEvent(QCloseEvent* e)
{
    if (closesAfterSave(e, CommitAndSaveCurrent(), WglrGrid))
        QDialog::closeEvent(e);
}

} // namespace qorv::rootvale
