#include "sysadmin/accounts/frm_newdatabase.h"

#include "database/system/system_database.h"
#include "platform/compat/numbers.h"
#include "platform/host/host.h"
#include "sysadmin/accounts/frm_path.h"
#include "sysadmin/accounts/keepdesk.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv::keepdesk {

namespace {

// The window's message for a value KeepSystem_DataBases holds already, before the restore or at
// its record.
QString takenMessage(RecordedValue taken)
{
    switch (taken) {
    case RecordedValue::Number: return QStringLiteral("帐套编号重复！");
    case RecordedValue::Name: return QStringLiteral("帐套名称重复！");
    case RecordedValue::Database: return QStringLiteral("数据库名重复！");
    case RecordedValue::None: break;
    }
    return {};
}

}   // namespace

Frm_Newdatabase::Frm_Newdatabase(QWidget* parent) : QDialog(parent)
{
    startDialog(this, QStringLiteral("Frm_Newdatabase"), QStringLiteral("新建帐套"), DialogFrame::Fixed);

    for (int i = 0; i < 5; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->installEventFilter(this);
    }
    for (int i = 0; i < 3; ++i) {
        Text2[i] = new QLineEdit(this);
        Text2[i]->setObjectName(QStringLiteral("Text2_%1").arg(i));
        Text2[i]->installEventFilter(this);
    }
    Text2[1]->setEchoMode(QLineEdit::Password);
    const QString sets = QStringLiteral("KeepSystem_DataBases");
    limitToColumn(Text1[0], sets, QStringLiteral("Number"));
    limitToColumn(Text1[1], sets, QStringLiteral("CountingRoomName"));
    limitToColumn(Text1[2], sets, QStringLiteral("DataBasesName"));
    Text1[2]->setEnabled(false);
    Text1[3]->hide();
    Text1[4]->setReadOnly(true);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItem(databaseType());
    Combo1->installEventFilter(this);
    Command2 = new QPushButton(QStringLiteral("浏览"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Cmd_CreatNew = new QPushButton(QStringLiteral("创建(&O)"), this);
    Cmd_CreatNew->setObjectName(QStringLiteral("Cmd_CreatNew"));
    Cmd_Cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    Cmd_Cancel->setObjectName(QStringLiteral("Cmd_Cancel"));

    auto* info = new QGroupBox(QStringLiteral("帐套信息"), this);
    auto* grid = new QGridLayout(info);
    grid->addWidget(new QLabel(QStringLiteral("帐套编号:"), info), 0, 0);
    grid->addWidget(Text1[0], 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("帐套名称:"), info), 1, 0);
    grid->addWidget(Text1[1], 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("数据库名:"), info), 2, 0);
    grid->addWidget(Text1[2], 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("帐套保存路径:"), info), 3, 0);
    grid->addWidget(Text1[4], 3, 1);
    grid->addWidget(Command2, 3, 2);

    // The server login the creation uses; kept on the window, never shown.
    auto* server = new QGroupBox(QStringLiteral("数据库信息"), this);
    auto* sgrid = new QGridLayout(server);
    sgrid->addWidget(new QLabel(QStringLiteral("用户名:"), server), 0, 0);
    sgrid->addWidget(Text2[0], 0, 1);
    sgrid->addWidget(new QLabel(QStringLiteral("口令:"), server), 1, 0);
    sgrid->addWidget(Text2[1], 1, 1);
    sgrid->addWidget(new QLabel(QStringLiteral("数据服务器:"), server), 2, 0);
    sgrid->addWidget(Text2[2], 2, 1);
    sgrid->addWidget(new QLabel(QStringLiteral("数据库类型:"), server), 3, 0);
    sgrid->addWidget(Combo1, 3, 1);
    server->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(server);
    layout->addLayout(keysAtRight({Cmd_CreatNew, Cmd_Cancel}));
    setMinimumWidth(420);

    connect(Command2, &QPushButton::clicked, this, &Frm_Newdatabase::Command2_Click);
    connect(Cmd_CreatNew, &QPushButton::clicked, this, &Frm_Newdatabase::CreateNewSet);
    connect(Cmd_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Combo1->setCurrentIndex(0);
    LoadNewSetDefaults();
}

bool Frm_Newdatabase::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a box or in the type list moves on as Tab does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Frm_Newdatabase::LoadNewSetDefaults()
{
    // The login of this session is the last successful one; without a session
    // (the window on its own) the remembered login stands in.
    ServerLoginValues login = ServerLogin();
    if (!login.isSet()) {
        const RememberedLogin remembered = loadRememberedLogin();
        login = {remembered.server, remembered.user, remembered.password.value_or(QString())};
    }
    Text2[2]->setText(login.server);
    Text2[0]->setText(login.user.isEmpty() ? QStringLiteral("sa") : login.user);
    Text2[1]->setText(login.password);

    // The creation reports the server's state; the name is proposed anyway.
    Text1[2]->setText(proposeDatabaseName());
    // The account set's files go to the data folder unless another is picked;
    // the template lies in the program's own folder.
    Text1[4]->setText(defaultAccountSetFolder());
    Text1[3]->setText(QDir::toNativeSeparators(programDir()));
}

void Frm_Newdatabase::showProperties(const QString& number, const QString& name, const QString& database,
                                     const std::optional<QString>& filepath, const QString& caption, bool hideBrowse)
{
    setWindowTitle(caption);
    Text1[0]->setText(number);
    Text1[1]->setText(name);
    Text1[2]->setText(database);
    if (filepath)
        Text1[4]->setText(*filepath);
    for (QLineEdit* box : Text1)
        box->setEnabled(false);
    for (QLineEdit* box : Text2)
        box->setEnabled(false);
    Combo1->setEnabled(false);
    Cmd_CreatNew->setEnabled(false);
    Cmd_Cancel->setEnabled(false);
    Command2->setVisible(!hideBrowse);
}

void Frm_Newdatabase::Command2_Click()
{
    Frm_Path picker(this);
    execModal(picker);
    if (!SelectedFolder().isEmpty())
        Text1[4]->setText(SelectedFolder());
}

void Frm_Newdatabase::fail(const QString& message, QWidget* focus)
{
    Box(message, kIconError, this);
    SetStatusText({}, true);
    unsetCursor();
    if (focus)
        focus->setFocus();
}

bool Frm_Newdatabase::ValidateNewSet(ServerAdmin& admin, Connection& sys)
{
    const QString number = Text1[0]->text().trimmed();
    const QString name = Text1[1]->text().trimmed();
    const QString database = Text1[2]->text().trimmed();
    const QString folder = Text1[4]->text().trimmed();
    if (number.isEmpty())
        return fail(QStringLiteral("帐套编号不能为空！ "), Text1[0]), false;
    if (name.isEmpty())
        return fail(QStringLiteral("帐套名称不能为空！ "), Text1[1]), false;
    if (database.isEmpty())
        return fail(QStringLiteral("数据库名不能为空！ ")), false;
    if (IsNumeric(database))
        return fail(QStringLiteral("数据库名不能为数值！ ")), false;
    if (folder.isEmpty())
        return fail(QStringLiteral("帐套保存路径不能为空！ "), Text1[4]), false;
    if (!QFileInfo::exists(folder))
        return fail(QStringLiteral("帐套保存路径不存在!")), false;
    if (Text2[0]->text().trimmed().isEmpty())
        return fail(QStringLiteral("数据库用户不能为空！ ")), false;
    if (Text2[2]->text().trimmed().isEmpty())
        return fail(QStringLiteral("数据服务器不能为空！ ")), false;
    const RecordedValue recorded = recordedValue(sys, number, name, database);
    if (recorded == RecordedValue::Number || recorded == RecordedValue::Name)
        return fail(takenMessage(recorded)), false;
    // A database of that name on the server, listed or not, is never replaced.
    if (recorded == RecordedValue::Database || (ServerAdmin::isValidName(database) && admin.databaseExists(database)))
        return fail(takenMessage(RecordedValue::Database)), false;
    if (!QFileInfo::exists(joinPath(Text1[3]->text().trimmed(), QStringLiteral("systemData.bak"))))
        return fail(QStringLiteral("数据源文文件不存在!")), false;
    return true;
}

void Frm_Newdatabase::CreateNewSet()
{
    SetStatusText(QStringLiteral("正在检测数据库信息..."), false);
    std::unique_ptr<ServerAdmin> admin;
    try {
        // The login check comes first: a wrong password is reported before any check.
        admin =
            ServerAdmin::connect(Text2[2]->text().trimmed(), Text2[0]->text().trimmed(), Text2[1]->text().trimmed());
        Connection sys = admin->open(systemDatabaseName());
        if (!ValidateNewSet(*admin, sys))
            return;
        SetStatusText({}, true);

        const QString database = Text1[2]->text().trimmed();
        const QString folder = Text1[4]->text().trimmed();
        const QString templateFile = joinPath(Text1[3]->text().trimmed(), QStringLiteral("systemData.bak"));
        setCursor(Qt::ForbiddenCursor);
        SetStatusText(QStringLiteral("正在创建帐套..."), false);
        const RecordedValue taken =
            restoreAccountSet(*admin, sys, templateFile, database, Text1[0]->text(), Text1[1]->text(), Text2[2]->text(),
                              Combo1->currentText(), folder);
        SetStatusText({}, true);
        unsetCursor();
        // Another administrator recorded the number, name or database name meanwhile: told as
        // the check before the restore tells it, and the window stays open.
        if (taken != RecordedValue::None) {
            fail(takenMessage(taken));
            return;
        }
    } catch (const std::exception& e) {
        fail(errorMessage(e, accountErrorTexts()));
        return;
    }
    reloadAccountList();
    accept();
}

}   // namespace qorv::keepdesk
