/*
 * Asks for the administrator password and the server login, and opens the main window once both
 * are accepted. The constructor builds the boxes and ends in Form_Load, which takes the instance
 * mark, shows warnings and fills in the proposed login. The OK key hands the boxes to
 * logInAdministrator, which reports back through hooks; a failure leaves the window open for
 * another try. The main window factory and the instance check are shared by all windows of the
 * class and are set from outside beforehand.
 */
#include "sysadmin/app/form_user.h"

#include "platform/dialogs/dialogs.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/app/admin_login.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qorv::keepdesk {

namespace {

// Returned by reference, so that the setter writes the same object cmdOK_Click reads. While it is
// empty, a login succeeds without opening a main window.
Form_user::MainWindowFactory& factory()
{
    static Form_user::MainWindowFactory f;
    return f;
}

// Off until switched on. Form_Load reads it during construction, so a change afterwards has no
// effect on a window that exists.
bool& singleInstanceCheck()
{
    static bool on = false;
    return on;
}

}   // namespace

void Form_user::setMainWindowFactory(MainWindowFactory f) { factory() = std::move(f); }

void Form_user::setSingleInstanceCheck(bool on) { singleInstanceCheck() = on; }

Form_user::Form_user(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_user"));
    setWindowTitle(kProgramTitle);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    auto* userGroup = new QGroupBox(QStringLiteral("用户登录"), this);
    txtUser = new QLineEdit(QStringLiteral("Administrator"), userGroup);
    txtUser->setObjectName(QStringLiteral("txtUser"));
    txtPassword = new QLineEdit(userGroup);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    lblHint = new QLabel(QStringLiteral("默认密码为空"), userGroup);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setStyleSheet(QStringLiteral("color: red;"));
    auto* ug = new QGridLayout(userGroup);
    ug->addWidget(new QLabel(QStringLiteral("用 户 名:"), userGroup), 0, 0);
    ug->addWidget(txtUser, 0, 1);
    ug->addWidget(new QLabel(QStringLiteral("密    码:"), userGroup), 1, 0);
    ug->addWidget(txtPassword, 1, 1);
    ug->addWidget(lblHint, 2, 1);

    auto* dbGroup = new QGroupBox(QStringLiteral("数据库信息"), this);
    txtSqlUser = new QLineEdit(dbGroup);
    txtSqlUser->setObjectName(QStringLiteral("txtSqlUser"));
    txtSqlPassword = new QLineEdit(dbGroup);
    txtSqlPassword->setObjectName(QStringLiteral("txtSqlPassword"));
    txtSqlPassword->setEchoMode(QLineEdit::Password);
    cboServer = new QComboBox(dbGroup);
    cboServer->setObjectName(QStringLiteral("cboServer"));
    cboServer->setEditable(true);
    cboServer->addItem(QStringLiteral("127.0.0.1"));
    cboDbType = new QComboBox(dbGroup);
    cboDbType->setObjectName(QStringLiteral("cboDbType"));
    // The engine of the installation, as it is.
    cboDbType->addItem(engineDisplayName(InstallSettings::current().engine));
    auto* dg = new QGridLayout(dbGroup);
    dg->addWidget(new QLabel(QStringLiteral("帐  户  名:"), dbGroup), 0, 0);
    dg->addWidget(txtSqlUser, 0, 1);
    dg->addWidget(new QLabel(QStringLiteral("密      码:"), dbGroup), 1, 0);
    dg->addWidget(txtSqlPassword, 1, 1);
    dg->addWidget(new QLabel(QStringLiteral("数据服务器:"), dbGroup), 2, 0);
    dg->addWidget(cboServer, 2, 1);
    dg->addWidget(new QLabel(QStringLiteral("数据库类型:"), dbGroup), 3, 0);
    dg->addWidget(cboDbType, 3, 1);

    cmdOK = dialogKey(this, QStringLiteral("确定(&O)"), QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdExit = dialogKey(this, QStringLiteral("退出(&C)"), QStringLiteral("cmdExit"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(userGroup);
    layout->addWidget(dbGroup);
    layout->addLayout(keysAtRight({cmdOK, cmdExit}));
    // Has to follow the layouts, whose contents give the size hint. The width is at least 360; the
    // 0 leaves the height as hinted.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));

    // Esc rejects the dialog, which closes the window as the exit button does.
    connect(cmdOK, &QPushButton::clicked, this, &Form_user::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because it writes to the boxes made above and centres the window by its final
    // size.
    Form_Load();
}

Form_user::~Form_user() = default;

void Form_user::Form_Load()
{
    // The mark is tried for only when the check is on. A process that holds it already gets true
    // again, so a second login window in the same program passes. On refusal the constructor still
    // completes, with the login boxes unfilled, and m_loadedOk carries the result.
    if (singleInstanceCheck() && !takeInstanceMark()) {
        showPlainBox(kProgramTitle, alreadyRunningText());
        m_loadedOk = false;
        return;
    }
    cboDbType->setCurrentIndex(0);
    // An installation file open to others is told at every start; the
    // program runs on. A published suite password is not: this window's
    // administrator login replaces it.
    const QString warnings = InstallSettings::warnings({}, InstallSettings::Published::Left);
    if (!warnings.isEmpty())
        Box(warnings, kIconWarning, this);
    LoadLoginSettings();
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Form_user::LoadLoginSettings()
{
    const ProposedLogin proposed = proposedLogin();
    // Sets the text only; the list keeps its single local entry.
    cboServer->setEditText(proposed.server);
    txtSqlUser->setText(proposed.user);
    txtSqlPassword->setText(proposed.password);
}

void Form_user::cmdOK_Click()
{
    // A server that does not answer is waited for with the window painted and
    // the button held.
    AdminLoginHooks hooks;
    // The login calls this with false before it tells the result, so a message about a silent
    // server appears with the key enabled and the normal cursor back.
    hooks.waiting = [this](bool waiting) {
        if (waiting) {
            setCursor(Qt::WaitCursor);
            cmdOK->setEnabled(false);
        } else {
            cmdOK->setEnabled(true);
            unsetCursor();
        }
    };
    hooks.tell = [this](const QString& text, int icon) { Box(text, icon, this); };
    // Trimmed here although the login trims again, because the same values are remembered below: "
    // sa " is stored as "sa".
    const ServerLoginValues typed {cboServer->currentText().trimmed(), txtSqlUser->text().trimmed(),
                                   txtSqlPassword->text().trimmed()};
    switch (logInAdministrator(typed, txtPassword->text(), hooks)) {
    case AdminLoginResult::LoggedIn: break;
    // The message has been shown through the hook by now. Only this outcome moves the focus, to
    // the box that has to be retyped.
    case AdminLoginResult::WrongAdminPassword: txtPassword->setFocus(); return;
    default: return;
    }
    // The first call fetches the stored function, the second runs it. It runs before the login is
    // remembered, so an exception from it leaves the remembered login as it was.
    if (factory())
        factory()();
    // The answer is ignored: a secret store that does not take the password does not hold up the
    // login.
    saveRememberedLogin(typed.server, typed.user, typed.password);
    accept();
}

}   // namespace qorv::keepdesk
