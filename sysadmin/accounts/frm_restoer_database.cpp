#include "sysadmin/accounts/frm_restoer_database.h"

#include "sysadmin/accounts/account_restore.h"
#include "sysadmin/accounts/frm_path.h"
#include "sysadmin/accounts/keepdesk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qorv::keepdesk {

namespace {
enum Column { ColDatabase, ColName, ColDate, ColPath };
}   // namespace

QString Frm_RestoerDatabase::backupFileOf(const QString& bakPath, const QString& bakName)
{
    return bakPath + bakName + QStringLiteral(".bak");
}

Frm_RestoerDatabase::Frm_RestoerDatabase(QWidget* parent) : QDialog(parent)
{
    startDialog(this, QStringLiteral("Frm_RestoerDatabase"), QStringLiteral("帐套恢复"), DialogFrame::Fixed);

    auto* heading = new QLabel(QStringLiteral("请选择备份文件"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    List_data = new QTreeWidget(this);
    List_data->setObjectName(QStringLiteral("List_data"));
    List_data->setRootIsDecorated(false);
    List_data->setHeaderLabels({QStringLiteral("数据库名"), QStringLiteral("备份文件名"), QStringLiteral("备份时间"),
                                QStringLiteral("备份路径")});
    for (int i = 0; i < 5; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
    }
    Text1[4]->setReadOnly(true);
    Text1[3]->setReadOnly(true);
    const QString sets = QStringLiteral("KeepSystem_DataBases");
    limitToColumn(Text1[0], sets, QStringLiteral("Number"));
    limitToColumn(Text1[1], sets, QStringLiteral("CountingRoomName"));
    limitToColumn(Text1[2], sets, QStringLiteral("DataBasesName"));
    cmdBrowse = new QPushButton(QStringLiteral("浏览"), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    Cmd_Path = new QPushButton(QStringLiteral("浏览"), this);
    Cmd_Path->setObjectName(QStringLiteral("Cmd_Path"));
    cmd_restore = new QPushButton(QStringLiteral("恢复(&R)"), this);
    cmd_restore->setObjectName(QStringLiteral("cmd_restore"));
    cmd_restore->setToolTip(QStringLiteral("恢复套帐"));
    Cmd_Del = new QPushButton(QStringLiteral("删除(&D)"), this);
    Cmd_Del->setObjectName(QStringLiteral("Cmd_Del"));
    Cmd_Del->setToolTip(QStringLiteral("删除备份文件"));
    Cmd_Cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    Cmd_Cancel->setObjectName(QStringLiteral("Cmd_Cancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("如果列表中没有备份文件，请选择:"), this), 0, 0, 1, 3);
    grid->addWidget(Text1[4], 1, 0, 1, 2);
    grid->addWidget(cmdBrowse, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("编号:"), this), 2, 0);
    grid->addWidget(Text1[0], 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("套帐名称:"), this), 3, 0);
    grid->addWidget(Text1[1], 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("数据库名:"), this), 4, 0);
    grid->addWidget(Text1[2], 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("帐套保存路径:"), this), 5, 0);
    grid->addWidget(Text1[3], 5, 1);
    grid->addWidget(Cmd_Path, 5, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd_restore);
    buttons->addWidget(Cmd_Del);
    buttons->addWidget(Cmd_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(List_data, 1);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(560, 460);

    connect(List_data, &QTreeWidget::itemClicked, this, [this] { List_data_Click(); });
    connect(cmdBrowse, &QPushButton::clicked, this, &Frm_RestoerDatabase::cmdBrowse_Click);
    connect(Cmd_Path, &QPushButton::clicked, this, &Frm_RestoerDatabase::Cmd_Path_Click);
    connect(cmd_restore, &QPushButton::clicked, this, &Frm_RestoerDatabase::RestoreSet);
    connect(Cmd_Del, &QPushButton::clicked, this, &Frm_RestoerDatabase::Cmd_Del_Click);
    connect(Cmd_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Form_Load();
}

QString Frm_RestoerDatabase::selectedFile() const
{
    const QTreeWidgetItem* item = List_data->currentItem();
    if (!item)
        return {};
    return backupFileOf(item->text(ColPath), item->text(ColName));
}

void Frm_RestoerDatabase::Form_Load()
{
    List_data->clear();
    try {
        const RecordSet rows = SystemConnection().query(
            QStringLiteral("SELECT Number, DatabaseName, BakName, BakPath, BakDate FROM KeepSystem_BakDataBases"));
        for (const Row& row : rows) {
            auto* item = new QTreeWidgetItem(List_data);
            item->setText(ColDatabase, row.string(QStringLiteral("DatabaseName")));
            item->setText(ColName, row.string(QStringLiteral("BakName")));
            const QDateTime at = row.dateTime(QStringLiteral("BakDate"));
            item->setText(ColDate, at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString());
            item->setText(ColPath, row.string(QStringLiteral("BakPath")));
            item->setData(ColDatabase, Qt::UserRole,
                          QStringLiteral("T") + QString::number(row.toInt64(QStringLiteral("Number"))));
        }
    } catch (const DbError& e) {
        Box(e.text() + QLatin1Char('(') + QString::number(e.adoNumber()) + QLatin1Char(')'), kIconError, this);
    }
    // The backup's date and time are read whole; the path takes what is left.
    for (int c : {ColDatabase, ColName, ColDate})
        List_data->resizeColumnToContents(c);

    Text1[3]->setText(defaultAccountSetFolder());
    Text1[1]->clear();
    Text1[2]->setText(proposeDatabaseName());
    if (List_data->topLevelItemCount() > 0) {
        List_data->setCurrentItem(List_data->topLevelItem(0));
        Text1[4]->setText(selectedFile());
    }
}

void Frm_RestoerDatabase::List_data_Click()
{
    if (List_data->topLevelItemCount() > 0)
        Text1[4]->setText(selectedFile());
}

void Frm_RestoerDatabase::cmdBrowse_Click()
{
    const QString file = getOpenFileName(this, QStringLiteral("打开要恢复的数据库备份文件"), {},
                                         QStringLiteral("数据库备份文件(*.bak)|*.bak|*.*"));
    if (!file.isEmpty())
        Text1[4]->setText(QDir::toNativeSeparators(file));
}

void Frm_RestoerDatabase::Cmd_Path_Click()
{
    Frm_Path picker(this);
    execModal(picker);
    if (!SelectedFolder().isEmpty())
        Text1[3]->setText(SelectedFolder());
}

RestoreRequest Frm_RestoerDatabase::request() const
{
    return {Text1[4]->text(), Text1[0]->text(), Text1[1]->text(), Text1[2]->text(), Text1[3]->text()};
}

bool Frm_RestoerDatabase::ValidateRestore()
{
    const std::optional<RestoreRefusal> refusal = restoreRefusal(request());
    if (!refusal)
        return true;
    Box(refusal->message, kIconError, this);
    // The box of a value typed wrong takes the focus.
    switch (refusal->kind) {
    case RestoreRefusal::NoNumber: Text1[0]->setFocus(); break;
    case RestoreRefusal::NoName: Text1[1]->setFocus(); break;
    case RestoreRefusal::NoDatabase:
    case RestoreRefusal::NumericDatabase: Text1[2]->setFocus(); break;
    case RestoreRefusal::NoFolder: Text1[3]->setFocus(); break;
    default: break;
    }
    return false;
}

void Frm_RestoerDatabase::RestoreSet()
{
    if (Text1[4]->text().trimmed().isEmpty() && List_data->topLevelItemCount() == 0) {
        Box(QStringLiteral("没有可恢复的帐套备份文件！ "), kIconError, this);
        return;
    }
    // A file that is no backup is refused before the question, not after it.
    if (const std::optional<RestoreRefusal> why = backupRefusal(Text1[4]->text().trimmed())) {
        Box(why->message, kIconError, this);
        return;
    }
    if (!AskYesNo(QStringLiteral("确认要以此数据库备份文件创建帐套？  "), this))
        return;
    if (!ValidateRestore())
        return;

    std::optional<RestoreRefusal> taken;
    QStringList keysLeft;
    try {
        setCursor(Qt::ForbiddenCursor);
        taken = restoreRequested(request(), &keysLeft);
    } catch (const std::exception& e) {
        SetStatusText({}, true);
        unsetCursor();
        Box(errorMessage(e, accountErrorTexts()), kIconError, this);
        return;
    }
    if (taken) {
        // Another administrator recorded the number, name or database name meanwhile: told as
        // the check before the restore tells it.
        SetStatusText({}, true);
        unsetCursor();
        Box(taken->message, kIconError, this);
        return;
    }
    SetStatusText({}, true);
    unsetCursor();
    reloadAccountList();
    // A backup of an older build whose rows break a key this build adds: restored all the same,
    // its rows as they were, and the administrator told which keys wait.
    if (!keysLeft.isEmpty())
        Box(upgradeKeysLeftMessage(keysLeft), kIconWarning, this);
    Box(QStringLiteral("帐套恢复成功！ "), kIconInformation, this);
    accept();
}

void Frm_RestoerDatabase::Cmd_Del_Click()
{
    QTreeWidgetItem* item = List_data->currentItem();
    if (List_data->topLevelItemCount() == 0 || !item) {
        Box(QStringLiteral("没有可删除的备份文件！ "), kIconError, this);
        return;
    }
    if (!AskYesNo(QStringLiteral("你是否要删除文件名为(") + item->text(ColName)
                      + QStringLiteral(")的数据库备份文件？  "),
                  this))
        return;
    try {
        const QString file = selectedFile();
        if (QFileInfo::exists(file) && !QFile::remove(file))
            throw DbError(DbError::Other, QStringLiteral("无法删除文件 ") + file);
        const QString key = item->data(ColDatabase, Qt::UserRole).toString().mid(1);
        SystemConnection().exec(QStringLiteral("DELETE FROM KeepSystem_BakDataBases WHERE Number = ?"),
                                {key.toLongLong()});
    } catch (const DbError& e) {
        Box(e.text() + QLatin1Char('(') + QString::number(e.adoNumber()) + QLatin1Char(')'), kIconError, this);
    }
    Form_Load();
}

}   // namespace qorv::keepdesk
