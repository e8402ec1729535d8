#include "sysadmin/app/form_user.h"

#include "database/system/system_database.h"
#include "platform/db/engine_sql.h"
#include "platform/db/server_address.h"
#include "platform/dialogs/dialogs.h"
#include "platform/host/host.h"
#include "sysadmin/accounts/create_system_database.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/app/suite_password.h"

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

Form_user::MainWindowFactory& factory()
{
    static Form_user::MainWindowFactory f;
    return f;
}

bool& singleInstanceCheck()
{
    static bool on = false;
    return on;
}

// Held for the program's life once the first login window has taken it.
std::unique_ptr<SingleInstance>& instanceMark()
{
    static std::unique_ptr<SingleInstance> mark;
    return mark;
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
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));

    // Esc rejects the dialog, which closes the window as the exit button does.
    connect(cmdOK, &QPushButton::clicked, this, &Form_user::cmdOK_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    Form_Load();
}

Form_user::~Form_user() = default;

void Form_user::Form_Load()
{
    if (singleInstanceCheck() && !instanceMark()) {
        auto mark = std::make_unique<SingleInstance>(kProgramName);
        if (!mark->isFirst()) {
            showPlainBox(kProgramTitle, kProgramTitle + QStringLiteral(" 已运行!"));
            m_loadedOk = false;
            return;
        }
        instanceMark() = std::move(mark);
    }
    cboDbType->setCurrentIndex(0);
    // An installation file open to others, or a published suite password on
    // a server, is told at every start; the program runs on.
    const QString warnings = InstallSettings::warnings();
    if (!warnings.isEmpty())
        Box(warnings, kIconWarning, this);
    LoadLoginSettings();
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Form_user::LoadLoginSettings()
{
    const RememberedLogin remembered = loadRememberedLogin();
    cboServer->setEditText(remembered.server.isEmpty() ? QStringLiteral("127.0.0.1") : remembered.server);
    // What logs in on the engine in use when nothing is remembered: on SQLite
    // the installation's "sa" with its default password; on PostgreSQL the
    // server's own superuser, whose password the server keeps and the user types.
    const bool postgres = isServerEngine(InstallSettings::current().engine);
    const QString proposedUser = postgres ? QStringLiteral("postgres") : QStringLiteral("sa");
    const QString proposedPassword = postgres ? QString() : defaultServerPassword();
    txtSqlUser->setText(remembered.user.isEmpty() ? proposedUser : remembered.user);
    txtSqlPassword->setText(remembered.password.value_or(proposedPassword));
}

void Form_user::cmdOK_Click()
{
    const QString server = cboServer->currentText().trimmed();
    if (server.isEmpty()) {
        Box(QStringLiteral("数据服务器名不能为空!  "), kIconError, this);
        return;
    }
    const QString user = txtSqlUser->text().trimmed();
    const QString password = txtSqlPassword->text().trimmed();
    const ErrorTexts texts = loginErrorTexts(server);
    // A server that does not answer is waited for with the window painted and
    // the button held, and then named with its port.
    setCursor(Qt::WaitCursor);
    cmdOK->setEnabled(false);
    const bool answers = serverAnswers(ServerAddress::of(server));
    cmdOK->setEnabled(true);
    unsetCursor();
    if (!answers) {
        Box(errorMessage(DbError(DbError::ServerUnreachable, server), texts), kIconError, this);
        return;
    }
    try {
        std::unique_ptr<ServerAdmin> admin = ServerAdmin::connect(server, user, password);
        if (!admin->databaseExists(systemDatabaseName()))
            CreateSystemDatabase(*admin);
        Connection sys = admin->open(systemDatabaseName());
        if (!checkAdminPassword(sys, txtPassword->text())) {
            Box(QStringLiteral("用户口令错误！     "), kIconError, this);
            txtPassword->setFocus();
            return;
        }
        setSystemConnection(std::move(sys));
        setServerLogin({server, user, password});
        try {
            setDatabaseType(admin->serverDescription());
        } catch (const DbError&) {
            setDatabaseType({});   // the engine's name serves
        }
        // The administrator has proved himself: the installation file gets
        // what the workstations log in with now (told, whatever came of it).
        const SuitePasswordOutcome suite = settleInstallationFile(*admin, SystemConnection());
        if (!suite.message.isEmpty())
            Box(suite.message, suite.iconKind, this);
        // An account set of an older build is brought up here, where the views and indexes
        // an operator's own login may not make can be made.
        upgradeAccountSets(*admin, SystemConnection());
    } catch (const std::exception& e) {
        Box(errorMessage(e, texts), kIconError, this);
        return;
    }
    if (factory())
        factory()();
    saveRememberedLogin(server, user, password);
    accept();
}

}   // namespace qorv::keepdesk
