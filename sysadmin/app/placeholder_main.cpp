/*
 * Builds a main window whose table lists the recorded account sets and whose toolbar opens the
 * account-set dialogs modally. The constructor creates the table and status label first, then
 * registers itself as main window with handlers for status text and list reloading, and fills the
 * table last. Form_Load() writes the rows, and currentDatabase() reads the backup target back out
 * of them, so both depend on the same column order.
 */
#include "sysadmin/app/placeholder_main.h"

#include "platform/dialogs/dialogs.h"
#include "sysadmin/accounts/frm_bakdatabase.h"
#include "sysadmin/accounts/frm_newdatabase.h"
#include "sysadmin/accounts/frm_password.h"
#include "sysadmin/accounts/frm_restoer_database.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/accounts/xt_frm_about.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

namespace qorv::keepdesk {

PlaceholderMain::PlaceholderMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form_main"));
    setWindowTitle(kProgramTitle);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    // The order fixes the column numbers: Form_Load() fills 0 to 5, and currentDatabase() reads 1
    // as the set's name and 2 as its database.
    m_list->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("套帐名"), QStringLiteral("数据库名"),
                             QStringLiteral("创建时间"), QStringLiteral("服务器"), QStringLiteral("状态")});
    setCentralWidget(m_list);
    m_status = new QLabel(kReady, this);
    statusBar()->addWidget(m_status, 1);

    auto* tools = addToolBar(QStringLiteral("tools"));
    const auto add = [&](const QString& text, auto slot) {
        QAction* a = tools->addAction(text);
        connect(a, &QAction::triggered, this, slot);
    };
    add(QStringLiteral("新建帐套"), [this] {
        Frm_Newdatabase dlg(this);
        execModal(dlg);
    });
    add(QStringLiteral("恢复"), [this] {
        Frm_RestoerDatabase dlg(this);
        execModal(dlg);
    });
    add(QStringLiteral("备份"), [this] {
        QString name;
        const QString db = currentDatabase(&name);
        // Empty when the table has no rows; with rows but no current one, the first row is backed
        // up.
        if (db.isEmpty()) {
            ShowMsg(QStringLiteral("请选中一个帐套！  "), kMsgOk, kIconError, this);
            return;
        }
        Frm_Bakdatabase dlg(this);
        dlg.setDatabase(db, name);
        execModal(dlg);
    });
    add(QStringLiteral("修改密码"), [this] {
        Frm_Password dlg(this);
        execModal(dlg);
    });
    add(QStringLiteral("关于"), [this] {
        XT_frmAbout dlg(this);
        execModal(dlg);
    });

    setMainWindow(this);
    setStatusTextHandler([this](const QString& text) {
        m_status->setText(text);
        // Draws at once instead of at the next pass of the event loop, so the text also appears
        // while a long operation holds the thread.
        repaint();
    });
    setAccountListReloader([this] { Form_Load(); });
    Form_Load();
}

// Writes the set's name through the pointer only when a row is found; otherwise the caller's
// string stays untouched and the result is empty.
QString PlaceholderMain::currentDatabase(QString* name) const
{
    const QTreeWidgetItem* item = m_list->currentItem() ? m_list->currentItem() : m_list->topLevelItem(0);
    if (!item)
        return {};
    if (name)
        *name = item->text(1);
    return item->text(2);
}

void PlaceholderMain::Form_Load()
{
    // Cleared before connecting, so a DbError from the connection or the query leaves an empty
    // table, not stale rows.
    m_list->clear();
    try {
        std::unique_ptr<ServerAdmin> admin = connectServer();
        const RecordSet rows = SystemConnection().query(QStringLiteral("SELECT * FROM KeepSystem_DataBases"));
        for (const Row& row : rows) {
            const QString db = row.string(QStringLiteral("DataBasesName"));
            // A set recorded in the system database but whose database the server lacks gets no
            // row.
            if (!admin->databaseExists(db))
                continue;
            auto* item = new QTreeWidgetItem(m_list);
            item->setText(0, row.string(QStringLiteral("Number")));
            item->setText(1, row.string(QStringLiteral("CountingRoomName")));
            item->setText(2, db);
            item->setText(3, row.dateTime(QStringLiteral("NewDate")).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            item->setText(4, row.string(QStringLiteral("ServerName")).trimmed());
            // Blanks around the value are ignored: "1 " shows 启用, while "0" or an empty value
            // shows 未启用.
            item->setText(5,
                          row.string(QStringLiteral("YNuse")).trimmed() == QLatin1String("1")
                              ? QStringLiteral("启用")
                              : QStringLiteral("未启用"));
        }
    } catch (const DbError&) {
        // The list stays as far as it got.
    }
}

}   // namespace qorv::keepdesk
