#pragma once

// Frm_RestoerDatabase ("帐套恢复"): makes a new account set out of a backup
// file (a recorded backup of KeepSystem_BakDataBases or any file chosen with
// "浏览"), under a new database name, recorded as not enabled. It also deletes
// recorded backups, file and record. A restore never replaces a database.
//
//   qorv::keepdesk::Frm_RestoerDatabase dlg(this);
//   qorv::execModal(dlg);

#include "sysadmin/accounts/account_restore.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace qorv::keepdesk {

class Frm_RestoerDatabase : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_RestoerDatabase(QWidget* parent = nullptr);

    // Recorded backups: columns "数据库名", "备份文件名", "备份时间", "备份路径";
    // each line's key ("T" + Number) is in Qt::UserRole of column 0.
    QTreeWidget* List_data;
    // Text1[4] backup file (read-only), [0] number, [1] name, [2] database name,
    // [3] save folder (read-only).
    QLineEdit* Text1[5];
    QPushButton* cmdBrowse;
    QPushButton* Cmd_Path;
    QPushButton* cmd_restore;
    QPushButton* Cmd_Del;
    QPushButton* Cmd_Cancel;

    // The file of a list line: BakPath + BakName + ".bak".
    static QString backupFileOf(const QString& bakPath, const QString& bakName);

private:
    void Form_Load();
    void List_data_Click();
    void cmdBrowse_Click();
    void Cmd_Path_Click();
    void RestoreSet();
    bool ValidateRestore();
    RestoreRequest request() const;
    void Cmd_Del_Click();
    QString selectedFile() const;
};

}   // namespace qorv::keepdesk
