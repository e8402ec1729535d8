#pragma once

// Form_user: Keepdesk's login window. The administrator names the server, types
// a server login and the administrator password. A successful login creates the
// system database when the server has none, opens SystemConnection(), sets
// ServerLogin(), shows the main window, remembers the server login and closes.
//
//   qorv::keepdesk::Form_user::setMainWindowFactory([] {
//       auto* w = new qorv::keepdesk::Form_main;
//       w->setAttribute(Qt::WA_DeleteOnClose);
//       w->showMaximized();
//       return static_cast<QWidget*>(w);
//   });
//   auto* login = new qorv::keepdesk::Form_user;   // checks the single instance when enabled
//   login->show();

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qorv::keepdesk {

class Form_user : public QDialog
{
    Q_OBJECT
public:
    explicit Form_user(QWidget* parent = nullptr);
    ~Form_user() override;

    // Opens (shows) the main window after a successful login and returns it.
    using MainWindowFactory = std::function<QWidget*()>;
    static void setMainWindowFactory(MainWindowFactory factory);
    // The program turns on the check for another running instance; tests leave it off.
    static void setSingleInstanceCheck(bool on);

    // False when another instance of the program runs (the window then told the
    // user and the program should end).
    bool loadedOk() const { return m_loadedOk; }

    QLineEdit* txtUser;          // "Administrator", never read
    QLineEdit* txtPassword;      // administrator password
    QLabel* lblHint;             // "默认密码为空"
    QLineEdit* txtSqlUser;       // 帐  户  名
    QLineEdit* txtSqlPassword;   // 密      码
    QComboBox* cboServer;        // 数据服务器 (editable)
    QComboBox* cboDbType;        // 数据库类型
    QPushButton* cmdOK;
    QPushButton* cmdExit;

private:
    void Form_Load();
    void LoadLoginSettings();
    void cmdOK_Click();

    bool m_loadedOk = true;
};

}   // namespace qorv::keepdesk
