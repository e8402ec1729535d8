#pragma once

// frmLogin: the shell's login window ("系统登录").
//
// At the program's start it is shown modeless; a successful login writes the
// login values, opens the main window and closes the login window. From the
// main window's "重新注册" it runs modally (relogin = true) and only writes the
// login values; the main window reads them back.
//
//   auto* login = new qorv::shell::frmLogin;          // start-up
//   login->setAttribute(Qt::WA_DeleteOnClose);
//   login->show();
//
//   qorv::shell::frmLogin again(mainWindow, true);     // new login
//   qorv::execModal(again);

#include "platform/db/connection.h"
#include "shell/forms/shell_common.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace qorv {
class FCombo;
class FTextBox;
class LoginCheck;
}   // namespace qorv

namespace qorv::shell {

class frmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr, bool relogin = false);
    ~frmLogin() override;

    FTextBox* ServerText;
    QPushButton* LjqdCommand;
    FCombo* ZtCombo;
    FCombo* KjyearCombo;
    FTextBox* CzrqText;
    QPushButton* Rlcommand;
    FCombo* CzyCombo;
    FTextBox* MmText;
    QLabel* DdtsLabel;
    QPushButton* QdCommand;
    QPushButton* XgmaCommand;
    QPushButton* QxCommand;
    QPushButton* jcbutton1;
    QTimer* Timer1;

    // The connection text the window holds (system or account-set text).
    QString connectionText() const { return connectionText_; }
    // The session its login opened and handed over; none before.
    const std::optional<OpenedSession>& openedSession() const { return opened_; }

    bool TestServer();
    bool OpenAccountSet();
    void FillAccountSets();
    void LoadSavedLogin();
    void LoadAccountSet();
    // `found`: the operator typed was just found on the window's connection.
    bool CheckLogin(bool found = false);
    void PickDate();

    // Button handlers, public so the main window and tests act as a user does.
    void LjqdCommand_Click();
    void QdCommand_Click();
    void QxCommand_Click();
    void XgmaCommand_Click();
    void jcbutton1_Click();

signals:
    // A login has been made and its values written.
    void loggedIn();

private:
    void Timer1_Timer();
    void showStatus(const QString& text);
    void useTestedSystemConnection();
    void startKeepdesk();
    void finishLogin();
    // The login values written and the login record taken; false (told) when they cannot be.
    bool handOver(const QString& roleCode, const QString& token);
    QString accountSetText() const;
    void prepareSuiteCheck();
    Connection openSuite(const QString& connectionText);
    void suiteLoginChecked(bool passed);
    bool suiteLoginRefused();
    void dropSuiteCheck();

    bool relogin_;
    QString connectionText_;
    QString chosenDatabase_;
    Connection testConnection_;
    LoginContext saved_;   // the values of the last login, read from the settings
    bool upgradePassword_ = false;
    // On a server, whether the operator's own login may log in, read by CheckLogin() on the
    // window's connection.
    std::optional<bool> ownLoginMayLogIn_;
    std::optional<OpenedSession> opened_;
    // The suite login's check: begun at the first key of the password, waited for by OK and
    // the test button; the lists are filled before it has proved the login.
    LoginCheck* suiteCheck_ = nullptr;
};

}   // namespace qorv::shell
