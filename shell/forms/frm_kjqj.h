#pragma once

// frmKJQJ: the company information of the logged-in account set ("单位信息").
// Ten fields live in the account set's row of KeepSystem_DataBases in the
// system database, all of them with the logo in the single row of
// GY_CompanyInfo in the account set. A save writes each database in one
// transaction and keeps the GY_CompanyInfo columns this window does not show.
//
//   qorv::shell::frmKJQJ company(mainWindow);
//   QObject::connect(&company, &qorv::shell::frmKJQJ::saved, mainWindow, &frmMain::armTitleRefresh);
//   qorv::execModal(company);

#include "platform/db/connection.h"

#include <QByteArray>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qorv::shell {

class frmKJQJ : public QDialog
{
    Q_OBJECT
public:
    explicit frmKJQJ(QWidget* parent = nullptr);
    ~frmKJQJ() override;

    QLineEdit* Text1[13];
    QLabel* Image1;
    QPushButton* cmdADDPHO;
    QPushButton* cmdClear;
    QPushButton* Command1[2];   // 确定(&O), 取消(&C)

    // Opens the two connections and reads the boxes and the logo.
    void Form_Activate();
    void cmdADDPHO_Click();
    void cmdClear_Click();
    // Saves; true when both databases were written.
    bool Command1_Click();

    // Empty (logo untouched), "clear" or the path of a chosen picture file.
    QString LogoMarker() const { return logoMarker_; }

signals:
    void saved();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showLogo(const QByteArray& bytes);

    Connection CompanySystemConnection;
    Connection CompanyConnection;
    QString databaseName_;
    QString logoMarker_;
    QByteArray storedLogo_;   // comlog as the activation read it
    bool activated_ = false;
};

}   // namespace qorv::shell
