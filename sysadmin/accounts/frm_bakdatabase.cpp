#include "sysadmin/accounts/frm_bakdatabase.h"

#include "platform/db/transaction.h"
#include "platform/host/host.h"
#include "sysadmin/accounts/frm_path.h"
#include "sysadmin/accounts/keepdesk.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace qorv::keepdesk {

Frm_Bakdatabase::Frm_Bakdatabase(QWidget* parent) : QDialog(parent)
{
    startDialog(this, QStringLiteral("Frm_Bakdatabase"), QStringLiteral("帐套备份"), DialogFrame::WithoutHelp);

    auto* heading = new QLabel(QStringLiteral("备份文件路径"), this);
    Text1 = new QLineEdit(QDir::toNativeSeparators(programDir()), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    cmdBrowse = new QPushButton(QStringLiteral("浏览"), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    Dir1 = makeFolderTree(this, programDir(),
                          [this](const QString& path) { Text1->setText(QDir::toNativeSeparators(path)); });
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    limitToColumn(Text2, QStringLiteral("KeepSystem_BakDataBases"), QStringLiteral("BakName"), 15);
    cmdOK = dialogKey(this, QStringLiteral("确定(&O)"), QStringLiteral("cmdOK"));
    cmdCancel = dialogKey(this, QStringLiteral("取消(&C)"), QStringLiteral("cmdCancel"));

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(Text1, 1);
    pathRow->addWidget(cmdBrowse);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("备份文件名:"), this));
    nameRow->addWidget(Text2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(pathRow);
    layout->addWidget(Dir1, 1);
    layout->addLayout(nameRow);
    layout->addLayout(keysAtRight({cmdOK, cmdCancel}));
    resize(440, 400);

    connect(cmdOK, &QPushButton::clicked, this, &Frm_Bakdatabase::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBrowse, &QPushButton::clicked, this, &Frm_Bakdatabase::cmdBrowse_Click);
}

void Frm_Bakdatabase::setDatabase(const QString& database, const QString& accountSetName)
{
    Text1->setProperty("Tag", database);
    Text2->setText(database);
    if (!accountSetName.isEmpty())
        setWindowTitle(QStringLiteral("帐套备份---") + accountSetName);
}

QString Frm_Bakdatabase::database() const { return Text1->property("Tag").toString(); }

void Frm_Bakdatabase::cmdBrowse_Click()
{
    const QString folder = getExistingDirectory(this, QStringLiteral("备份文件路径"), Text1->text());
    if (!folder.isEmpty())
        Text1->setText(QDir::toNativeSeparators(folder));
}

void Frm_Bakdatabase::cmdOK_Click()
{
    const QString name = Text2->text().trimmed();
    const QString folder = Text1->text().trimmed();
    if (name.isEmpty()) {
        Box(QStringLiteral("备份文件名不能为空！ "), kIconError, this);
        Text2->setFocus();
        return;
    }
    if (folder.isEmpty()) {
        Box(QStringLiteral("备份文件路径不能为空！ "), kIconError, this);
        Dir1->setFocus();
        return;
    }
    const QString db = database().trimmed();
    const QString file = joinPath(folder, name + QStringLiteral(".bak"));
    const QString bakPath = joinPath(folder, QString());
    // A folder the record cannot hold is refused before a file is written.
    if (const std::optional<QString> tooLong =
            fieldTooLong(QStringLiteral("KeepSystem_BakDataBases"), QStringLiteral("BakPath"), bakPath)) {
        Box(*tooLong, kIconError, this);
        Text1->setFocus();
        return;
    }

    // An existing file stays unless the user wants it replaced; even then it is
    // replaced only by a complete new backup.
    ServerAdmin::ReplaceMode mode = ServerAdmin::KeepExisting;
    if (QFileInfo::exists(file)) {
        if (!AskYesNo(file + QStringLiteral(" 已存在。\n要替换它吗？"), this))
            return;
        mode = ServerAdmin::Replace;
    }

    SetStatusText(QStringLiteral("帐套正在备份..."), false);
    setCursor(Qt::ForbiddenCursor);
    try {
        std::unique_ptr<ServerAdmin> admin = connectServer();
        admin->backupDatabase(db, file, mode);
        // The backup's time, to the second: the record and the account set's
        // "上次备份时间" show when it was made.
        const QDateTime now = QDateTime::currentDateTime();
        Connection& sys = SystemConnection();
        Transaction tx(sys);
        sys.exec(QStringLiteral("INSERT INTO KeepSystem_BakDataBases (DatabaseName, BakName, BakPath, BakDate) "
                                "VALUES (?, ?, ?, ?)"),
                 {db, name, bakPath, now});
        sys.exec(QStringLiteral("UPDATE KeepSystem_DataBases SET BackupDate = ? WHERE DataBasesName = ?"), {now, db});
        tx.commit();
    } catch (const std::exception& e) {
        SetStatusText({}, true);
        unsetCursor();
        const auto* dbError = dynamic_cast<const DbError*>(&e);
        Box(dbError ? errorMessage(*dbError, accountErrorTexts()) : QString::fromUtf8(e.what()), kIconError, this);
        return;
    }
    SetStatusText({}, true);
    unsetCursor();
    reloadAccountList();
    Box(QStringLiteral("成功创建备份文件！ ") + QLatin1Char('\n') + file, kIconInformation, this);
    accept();
}

}   // namespace qorv::keepdesk
