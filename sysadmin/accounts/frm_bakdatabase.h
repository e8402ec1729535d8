#pragma once

// Frm_Bakdatabase: writes a full backup of one account set into
// <folder>/<name>.bak and records it in KeepSystem_BakDataBases. The main
// window names the database (it is also the proposed file name) and the caption:
//
//   qorv::keepdesk::Frm_Bakdatabase dlg(this);
//   dlg.setDatabase("DB20120617957", "示例帐套");   // caption "帐套备份---示例帐套"
//   qorv::execModal(dlg);
//
// An existing file of the same path is replaced only when the user confirms,
// and only once the new backup is complete.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeView;

namespace qorv::keepdesk {

class Frm_Bakdatabase : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_Bakdatabase(QWidget* parent = nullptr);

    // The database to back up, put into the tag of Text1 and the file-name box;
    // a non-empty account-set name makes the caption "帐套备份---" + name.
    void setDatabase(const QString& database, const QString& accountSetName = {});
    QString database() const;

    QLineEdit* Text1;         // folder of the backup (typed or picked); its "Tag" property holds the database
    QTreeView* Dir1;          // folder list
    QPushButton* cmdBrowse;   // "浏览": the folder dialog
    QLineEdit* Text2;         // file name, at most 15 characters
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void cmdOK_Click();
    void cmdBrowse_Click();
};

}   // namespace qorv::keepdesk
