#pragma once

// Keepdesk's main window: the list of the installation's account sets and
// every command of the program (create, inspect, delete, back up, restore,
// set up and enable account sets, the next accounting year, database logins,
// base-data import).
//
//   auto* main = new qorv::keepdesk::Form_main;   // after a successful login
//   main->showMaximized();                          // loads the list
//   ...
//   main->Form_Load();                              // reload, e.g. after a restore
//
// Commands act on the list's current entry; with an empty list they show
// "请选中一个帐套！  " and do nothing else. Menu entries and toolbar buttons are
// QActions whose object names are the entries' names ("Start", "Del",
// "NEWKJQJ" ...); toolbar buttons are found by their keys ("New", "Property",
// "sx" ...) through toolButton().

#include "sysadmin/console/console_data.h"

#include "platform/dialogs/dialogs.h"

#include <QMainWindow>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace qorv::keepdesk {

class Form_main : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form_main(QWidget* parent = nullptr);
    ~Form_main() override;

    // Empties the list and fills it again with the account sets whose database
    // exists on the server. Errors are ignored (the list then stays empty).
    void Form_Load();

    // The list and its entries.
    QTreeWidget* List_data() const { return list_; }
    QList<AccountSetEntry> entries() const;
    // The current entry (the first until the user selects another); false
    // when the list is empty.
    bool currentEntry(AccountSetEntry* entry) const;
    // Makes the entry with this database name the current one.
    bool selectDatabase(const QString& database);

    // A toolbar button's action by its key ("New", "Property", "Del", "sx",
    // "Bak", "Restore", "Setup", "Start", "User", "bz", "Exit"), or a menu
    // entry's action by its name ("Edit", "Refresh", "NewDatabase", "P", ...).
    QAction* toolButton(const QString& key) const;
    QAction* menuEntry(const QString& name) const;

    // The status panel (panel 2).
    QString statusText() const;

    // Commands, as the menu entries and toolbar buttons run them.
    void Edit_Click();                   // 修改密码
    void Refresh_Click();                // 刷新
    void NewDatabase_Click();            // 新建帐套
    void Properties(bool fromToolbar);   // 帐套属性 / 属性
    void Delete(bool fromToolbar);       // 删除帐套 / 删除
    void Bak_Click();                    // 备份
    void Restore_Click();                // 恢复
    void cjuser_Click();                 // 创建数据库用户名
    void jcsjdr_Click();                 // 基础数据导入
    void Setup(bool fromToolbar);        // 帐套设置 / 设置
    void Start_Click();                  // 启用
    void NEWKJQJ_Click();                // 创建下年度会计期间
    void Designer(bool printLayout);     // 单据录入设计 / 单据打印设计
    void User_Click();                   // 用户: the operators console
    void SysCountOut_Click();            // 系统登录数导出
    void about_Click();                  // 关于

    // The windows of the document layout designers live in another part of the
    // suite; they are handed to the main window here. The opener receives the
    // account set's database and name and learns which designer (false: entry,
    // true: print layout).
    using DesignerOpener = std::function<void(QWidget* parent, const AccountSetEntry& set, bool printLayout)>;
    static void setDesignerOpener(DesignerOpener opener);

private:
    // A dialog that needs nothing but its parent, opened modally over the main window.
    template <class Dialog> void openModal()
    {
        Dialog dlg(this);
        execModal(dlg);
    }

    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    bool guard();
    void tick();

    QTreeWidget* list_ = nullptr;
    QToolBar* tool_ = nullptr;
    QLabel* statusPanels_[4] = {};
};

}   // namespace qorv::keepdesk
