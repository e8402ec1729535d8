/*
 * Shows a customer's contacts in an editable grid and saves them line by line, with no save key.
 * An edited cell puts its row number into changed_; leaving the row or closing the window runs
 * SaveLine, which writes only rows marked there, and a failed save keeps the user on the row.
 * Column 1, hidden, holds the contact's id and is empty for a line not saved yet, which is how new
 * lines are told from stored ones. Since changed_ holds row numbers, whatever moves or reloads
 * rows must adjust it too.
 */
#include "common/customer/gy_frm_linkman.h"

#include "common/frame/library_frame.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace qorv {

gy_FrmLinkMan::gy_FrmLinkMan(LibraryFrame& frame, const QString& customerCode, const QString& title, QWidget* parent)
    : QDialog(parent),
      WglrGrid(frame, QStringLiteral("Gy_Linkman")),
      printer(frame, QStringLiteral("Gy_Linkman"), this),
      frame_(frame),
      conn_(frame.sharedConnection()),
      customer_(customerCode.trimmed())
{
    setObjectName(QStringLiteral("gy_FrmLinkMan"));
    setWindowTitle(QStringLiteral("联系方式"));
    auto* layout = new QVBoxLayout(this);
    toolbar = new QToolBar(this);
    layout->addWidget(toolbar);
    addKey(QStringLiteral("ymsz"), QStringLiteral("设置"));
    addKey(QStringLiteral("dy"), QStringLiteral("打印"));
    addKey(QStringLiteral("yl"), QStringLiteral("预览"));
    addKey(QStringLiteral("sh"), QStringLiteral("删行"));
    addKey(QStringLiteral("bz"), QStringLiteral("帮助"));
    addKey(QStringLiteral("fh"), QStringLiteral("退出"));
    tsLabel = new QLabel(QStringLiteral("联系方式"), this);
    tsLabel->setObjectName(QStringLiteral("tsLabel"));
    tsLabel->setAlignment(Qt::AlignCenter);
    QFont f = tsLabel->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    tsLabel->setFont(f);
    layout->addWidget(tsLabel);
    Lab_Title = new QLabel(title, this);
    Lab_Title->setObjectName(QStringLiteral("Lab_Title_0"));
    layout->addWidget(Lab_Title);
    WglrGrid.setParent(this);
    layout->addWidget(&WglrGrid, 1);

    WglrGrid.setColHidden(0, false);
    WglrGrid.setColWidth(0, 300);         // the line mark
    WglrGrid.setColHidden(1, true);       // the key
    WglrGrid.setEditable(Grid::EditByKeyboardMouse);
    // Heading rows and the columns before beginCol, among them the mark and the key, are not for
    // typing.
    connect(&WglrGrid, &Grid::beforeEdit, this, [this](int row, int col, bool& cancel) {
        cancel = row < WglrGrid.fixedRows() || col < WglrGrid.beginCol();
    });
    // CheckCell may also rewrite `text`, so the cell receives the checked form of a date.
    connect(&WglrGrid, &Grid::validateEdit, this, [this](int row, int col, QString& text, bool& cancel) {
        cancel = !CheckCell(row, col, text);
    });
    connect(&WglrGrid, &Grid::cellChanged, this, [this](int row, int) { changed_.insert(row); });
    // Moving within one row saves nothing. A refused save cancels the move, so the cursor cannot
    // leave a line that is still unsaved.
    connect(&WglrGrid, &Grid::beforeRowColChange, this, [this](int oldRow, int, int newRow, int, bool& cancel) {
        if (oldRow != newRow && oldRow >= WglrGrid.fixedRows() && !SaveLine(oldRow))
            cancel = true;
    });
    LoadLines();
    resize(760, 420);
}

gy_FrmLinkMan::~gy_FrmLinkMan() = default;

void gy_FrmLinkMan::addKey(const QString& name, const QString& caption)
{
    QAction* a = toolbar->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, name] { runKey(name); });
    keys_.insert(name, a);
}

int gy_FrmLinkMan::column(const char* key) const
{
    return WglrGrid.findColumn(QLatin1String(key));
}

void gy_FrmLinkMan::LoadLines()
{
    // Cutting the grid back to its headings drops the old lines, and their marks must go too, or
    // they would point at newly loaded rows.
    WglrGrid.setRows(WglrGrid.fixedRows());
    changed_.clear();
    for (const LinkmanLine& l : loadLinkmen(*conn_, customer_)) {
        const int row = WglrGrid.rows();
        WglrGrid.setRows(row + 1);
        WglrGrid.setTextMatrix(row, 0, QStringLiteral("*"));
        WglrGrid.setTextMatrix(row, 1, QString::number(l.id));
        const QString cells[] = {l.business, l.name, l.contact, l.gender, l.birthday, l.interest, l.remark};
        for (int k = 0; k < 7; ++k) {
            // Builds the column key from the position, k = 0 giving "001" and k = 6 "007"; a
            // column the grid does not have is passed over.
            const int c = WglrGrid.findColumn(QStringLiteral("%1").arg(k + 1, 3, 10, QLatin1Char('0')));
            if (c >= 0)
                WglrGrid.setTextMatrix(row, c, cells[k]);
        }
    }
    ensureSpareLines();
}

// Counts the rows without an id from the bottom up to the first saved one and fills up to
// kSpareLines: with two such rows, kSpareLines - 2 are added. A line typed but not yet saved
// counts as spare.
void gy_FrmLinkMan::ensureSpareLines()
{
    int spare = 0;
    for (int r = WglrGrid.rows() - 1; r >= WglrGrid.fixedRows() && WglrGrid.textMatrix(r, 1).isEmpty(); --r)
        ++spare;
    if (spare < kSpareLines)
        WglrGrid.setRows(WglrGrid.rows() + kSpareLines - spare);
}

LinkmanLine gy_FrmLinkMan::line(int row) const
{
    LinkmanLine l;
    // The empty key of a new line converts to 0, which saveLinkman takes as a contact to insert.
    l.id = WglrGrid.textMatrix(row, 1).trimmed().toLongLong();
    auto cell = [&](const char* key) {
        const int c = column(key);
        return c >= 0 ? WglrGrid.textMatrix(row, c).trimmed() : QString();
    };
    l.business = cell("001");
    l.name = cell("002");
    l.contact = cell("003");
    l.gender = cell("004");
    l.birthday = cell("005");
    l.interest = cell("006");
    l.remark = cell("007");
    return l;
}

bool gy_FrmLinkMan::CheckCell(int, int col, QString& text)
{
    // An emptied birthday is accepted; only text that is present must be a date.
    if (col != column("005") || text.trimmed().isEmpty())
        return true;
    const std::optional<QString> date = checkedDateText(text);
    if (!date) {
        frame_.ShowMsg(dateFormatMessage(), kMsgOk, kIconError, this);
        return false;
    }
    text = *date;
    return true;
}

// True means the row may be left: it was saved, or there was nothing to save. On false the mark
// stays, so the next attempt to leave tries again.
bool gy_FrmLinkMan::SaveLine(int row)
{
    if (!changed_.contains(row))
        return true;
    const LinkmanLine l = line(row);
    const bool empty = l.business.isEmpty() && l.name.isEmpty() && l.contact.isEmpty() && l.gender.isEmpty()
                       && l.birthday.isEmpty() && l.interest.isEmpty() && l.remark.isEmpty();
    // Only a new line is dropped for being empty; a stored contact whose cells were all cleared is
    // still updated.
    if (l.id == 0 && empty) {
        changed_.remove(row);
        return true;   // a spare line left empty
    }
    try {
        const qint64 id = saveLinkman(*conn_, customer_, l);
        WglrGrid.setTextMatrix(row, 0, QStringLiteral("*"));
        // With the id in the key column, the next save of this row updates the contact instead of
        // inserting it again.
        WglrGrid.setTextMatrix(row, 1, QString::number(id));
    } catch (const DbError& e) {
        QString why = QStringLiteral("保存过程中出现异常,程序自动恢复保存前状态!");
        if (e.kind() == DbError::ValueTooLong)
            why += QLatin1Char('\n') + e.text();
        frame_.ShowMsg(why, kMsgOk, kIconError, this);
        return false;
    }
    changed_.remove(row);
    // The line just saved may have used up a spare one.
    ensureSpareLines();
    return true;
}

void gy_FrmLinkMan::DeleteLine(int row)
{
    if (row < WglrGrid.fixedRows() || row >= WglrGrid.rows())
        return;
    try {
        // The database comes first, so a refused delete leaves the row in the grid. A spare line
        // has id 0, for which nothing is deleted, and only its row goes.
        deleteLinkman(*conn_, WglrGrid.textMatrix(row, 1).trimmed().toLongLong());
    } catch (const DbError&) {
        frame_.ShowMsg(QStringLiteral("删除过程中出现错误!"), kMsgOk, kIconError, this);
        return;
    }
    // The rows below move up one place, and with them their changed marks.
    QSet<int> moved;
    // Deleting row 3 with rows 2, 3 and 5 marked leaves 2 and 4: the deleted row's mark goes and 5
    // becomes 4.
    for (const int r : std::as_const(changed_))
        if (r != row)
            moved.insert(r > row ? r - 1 : r);
    changed_ = moved;
    WglrGrid.removeItem(row);
    ensureSpareLines();
}

void gy_FrmLinkMan::runKey(const QString& name)
{
    // The printer is asked first, and a key it takes goes no further.
    if (printer.handleKey(name, WglrGrid, windowTitle()))
        return;
    if (name == QLatin1String("sh"))
        DeleteLine(WglrGrid.row());
    else if (name == QLatin1String("bz"))
        frame_.PressF1();
    else if (name == QLatin1String("fh"))
        close();
}

void gy_FrmLinkMan::closeEvent(QCloseEvent* e)
{
    // The line being typed is saved as leaving it would; a failure keeps the window open.
    if (WglrGrid.isEditing() && !WglrGrid.finishEditing()) {
        e->ignore();
        return;
    }
    // Only the current row can still need saving through a move, as the others were saved when the
    // cursor left them. The edit was finished above so that its text is already in the cell.
    const int row = WglrGrid.row();
    if (row >= WglrGrid.fixedRows() && !SaveLine(row)) {
        e->ignore();
        return;
    }
    try {
        WglrGrid.saveColWidths();
    } catch (const DbError&) {
        // The widths are a convenience; the contacts are saved.
    }
    QDialog::closeEvent(e);
}

} // namespace qorv
