/*
 * Shows the functions whose codes begin with 98 as a tree and a list, and opens the dialog that
 * belongs to the chosen one. Cshgns builds the tree from Xt_xtgnb; a click fills the list through
 * fillList, and an activated entry goes through openCode, which reads its row again, to Zxxymk,
 * which checks the right and runs the dialog. Codes travel as item data under Qt::UserRole, and
 * tree items carry the function flag in the role after it. listParentCode_ remembers whose
 * children are listed, which saves a repeated query.
 */
#include "sysadmin/console/xt_control.h"

#include "common/forms/controls/splitter_limits.h"
#include "common/forms/controls/window_shape.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/twips.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/settings/settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace qorv::rights {

Xt_Control::Xt_Control(const RightsContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("Xt_Control"));
    setWindowTitle(QStringLiteral("用户"));
    // Restored, it stands at the top left corner as wide as the main window less 60 twips and
    // as high as it less 1450; it opens maximised.
    if (parent) {
        const QSize main = parent->window()->size();
        setGeometry(0, 0, main.width() - twipsToPixels(60), main.height() - twipsToPixels(1450));
    }
    applyWindowShape(*this, {.start = WindowStart::Maximised});
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* banner = new QLabel(QStringLiteral("权限管理"), central);
    QFont f = banner->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    banner->setFont(f);
    layout->addWidget(banner);
    auto* split = new QSplitter(central);
    tvTreeView = new QTreeWidget(split);
    tvTreeView->setHeaderHidden(true);
    lvListView = new QTableWidget(0, 1, split);
    lvListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvListView->verticalHeader()->hide();
    lvListView->horizontalHeader()->setStretchLastSection(true);
    lvListView->setHorizontalHeaderLabels({QString()});
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    // At least 3000 twips wide; the tree at least 3500 twips and the list at least 1500 (the
    // list's limit winning on a narrow console).
    setMinimumWidth(twipsToPixels(3000));
    keepSplitterWithin(*split, twipsToPixels(3500), twipsToPixels(1500), true);
    setCentralWidget(central);

    connect(tvTreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString code = item->data(0, Qt::UserRole).toString();
        // The root node carries no code, so a click on it leaves the list as it is.
        if (code.isEmpty())
            return;
        if (item->data(0, Qt::UserRole + 1).toBool()) {   // a function: its siblings
            const QString parentCode = item->parent() ? item->parent()->data(0, Qt::UserRole).toString() : QString();
            if (parentCode != listParentCode_)
                fillList(parentCode, item->text(0));
        } else if (code != listParentCode_) {
            fillList(code, item->text(0));
        }
    });
    // Enter or a double click: a node without children opens its function; a
    // list item opens its function, or shows the folder's contents.
    connect(tvTreeView, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // A node with children is left to the tree widget, which expands or collapses it on a
        // double click.
        if (item->childCount() == 0)
            openCode(item->data(0, Qt::UserRole).toString(), false);
    });
    // fillList puts an item into column 0 of each row it inserts, so item(row, 0) is not null
    // here.
    connect(lvListView, &QTableWidget::cellActivated, this,
            [this](int row, int) { openCode(lvListView->item(row, 0)->data(Qt::UserRole).toString(), true); });
    Cshgns();
}

void Xt_Control::Cshgns()
{
    // Clearing first lets a second call rebuild the tree instead of adding to it.
    tvTreeView->clear();
    auto* root = new QTreeWidgetItem(tvTreeView, {QStringLiteral("【ERP/R8】")});
    root->setForeground(0, Qt::blue);
    // Finds the parent item by its code. ORDER BY gnbm has to deliver a parent before its
    // children; a row whose parent has not been met yet hangs directly under the root.
    QHash<QString, QTreeWidgetItem*> nodes;
    for (const Row& r : ctx_.conn().query(QStringLiteral("SELECT gnbm, sjgnbm, gnmc, mjbz FROM Xt_xtgnb "
                                                         "WHERE gnbm LIKE '98%' AND MenuList = 1 ORDER BY gnbm"))) {
        const QString parent = r.string("sjgnbm").trimmed();
        auto* item = new QTreeWidgetItem(nodes.value(parent, root), {r.string("gnmc").trimmed()});
        item->setData(0, Qt::UserRole, r.string("gnbm").trimmed());
        item->setData(0, Qt::UserRole + 1, r.toBool("mjbz"));
        nodes.insert(r.string("gnbm").trimmed(), item);
        // A parent code of at most two characters opens the parent node: a row with sjgnbm "98"
        // makes its parent show its children from the start, one with "9801" leaves it closed.
        if (parent.size() <= 2)
            item->parent()->setExpanded(true);
    }
    root->setExpanded(true);
}

// Each query asks ctx_ for its connection at the time of the call, so the next click already works
// on the new one.
void Xt_Control::useConnection(std::shared_ptr<Connection> conn) { ctx_.connection = std::move(conn); }

void Xt_Control::closeEvent(QCloseEvent* e)
{
    // The windows loaded after the first, last loaded first; the console itself goes last.
    const QWidget* first = parentWidget() ? parentWidget()->window() : nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (*it != this && *it != first && (*it)->isVisible())
            (*it)->close();
    const QString app = QStringLiteral("系统管理");
    const QString section = QStringLiteral("Settings");
    // A minimised console leaves the stored place and size as they were. Pixels are written as
    // twips at a fixed 15 to the pixel: an x() of 100 is stored as 1500.
    if (!isMinimized()) {
        writeSetting(app, section, QStringLiteral("MainLeft"), QString::number(x() * 15));
        writeSetting(app, section, QStringLiteral("MainTop"), QString::number(y() * 15));
        writeSetting(app, section, QStringLiteral("MainWidth"), QString::number(width() * 15));
        writeSetting(app, section, QStringLiteral("MainHeight"), QString::number(height() * 15));
    }
    writeSetting(app, section, QStringLiteral("ViewMode"), QStringLiteral("3"));   // the report view
    QMainWindow::closeEvent(e);
}

// Lists the direct children of parentCode and records that code, by which the tree's click handler
// knows that they are already shown.
void Xt_Control::fillList(const QString& parentCode, const QString& header)
{
    listParentCode_ = parentCode;
    lvListView->setRowCount(0);
    lvListView->setHorizontalHeaderLabels({header});
    for (const Row& r : ctx_.conn().query(QStringLiteral("SELECT gnbm, gnmc FROM Xt_xtgnb WHERE sjgnbm = ? AND "
                                                         "MenuList = 1 ORDER BY gnbm"),
                                          {parentCode})) {
        const int row = lvListView->rowCount();
        lvListView->insertRow(row);
        auto* item = new QTableWidgetItem(r.string("gnmc").trimmed());
        item->setData(Qt::UserRole, r.string("gnbm").trimmed());
        lvListView->setItem(row, 0, item);
    }
}

void Xt_Control::openCode(const QString& gnbm, bool fromList)
{
    const RecordSet rows =
        ctx_.conn().query(QStringLiteral("SELECT gnsy, mjbz, gnmc FROM Xt_xtgnb WHERE gnbm = ?"), {gnbm}, 1);
    if (rows.isEmpty())
        return;
    // In the list, a row that is no function is a folder: its children replace the list and
    // nothing is opened. From the tree the same row goes on to Zxxymk with its own gnsy.
    if (fromList && !rows.first().toBool("mjbz")) {
        // The header text is read before fillList sets the labels anew, so going down a folder
        // keeps the heading.
        const QString header =
            lvListView->horizontalHeaderItem(0) ? lvListView->horizontalHeaderItem(0)->text() : QString();
        fillList(gnbm, header);
        // fillList has just recorded this folder. With the code cleared, a click on the folder in
        // the tree fills the list again, this time under the folder's own name.
        listParentCode_.clear();
        return;
    }
    Zxxymk(rows.first().string("gnsy").trimmed());
}

// Sorts the key in stages: an empty key does nothing, c_register and c_quit need no right, a key
// outside the list is ignored without a message, and the rest must pass the right check before a
// window is built.
void Xt_Control::Zxxymk(const QString& gnsy)
{
    const QString key = gnsy.trimmed();
    if (key.isEmpty())
        return;
    const QString notFinished = QStringLiteral("此项系统功能需要等待完善!");
    if (key == QLatin1String("c_register")) {
        ctx_.msg(notFinished, kMsgOk, kIconInformation, this);
        return;
    }
    if (key == QLatin1String("c_quit")) {
        // Closes the window that owns the console, not just the console; without a parent nothing
        // happens.
        if (parentWidget())
            parentWidget()->window()->close();
        return;
    }
    static const QStringList keys = {"OpAcc_BS_Group", "OpAcc_BS_Role",       "OpAcc_BS_Operator", "OpAcc_RS_Role",
                                     "OpAcc_RS_Group", "OpAcc_QR_Distribute", "OpAcc_QR_Role"};
    if (!keys.contains(key))
        return;
    // The console's right: role "000" must hold the key; granted, one
    // "进入" row is logged under user "000".
    if (!ctx_.frame->CheckFunctionRight(key, QStringLiteral("000"), 1, true, true))
        return;
    try {
        // The dialog is owned here and destroyed when this block is left, by an exception as well.
        std::unique_ptr<QDialog> window;
        if (key == QLatin1String("OpAcc_BS_Group"))
            window = std::make_unique<BS_Set_GroupFrm>(ctx_, this);
        else if (key == QLatin1String("OpAcc_BS_Role"))
            window = std::make_unique<BS_Set_RoleFrm>(ctx_, this);
        else if (key == QLatin1String("OpAcc_BS_Operator"))
            window = std::make_unique<BS_Set_OperatorFrm>(ctx_, this);
        else if (key == QLatin1String("OpAcc_RS_Role"))
            window = std::make_unique<RS_Set_RoleFrm>(ctx_, this);
        // Keys that are listed above but have no window here, such as OpAcc_QR_Role, pass the
        // right check first and then end in this notice.
        if (!window) {
            ctx_.msg(notFinished, kMsgOk, kIconInformation, this);
            return;
        }
        execModal(*window);
    } catch (const std::exception&) {
        ctx_.msg(notFinished, kMsgOk, kIconInformation, this);
    }
}

}   // namespace qorv::rights
