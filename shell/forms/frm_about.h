#pragma once

// frmAbout: the about box ("系统信息") with the product's name and version.
//
//   qorv::shell::frmAbout about(mainWindow);
//   qorv::execModal(about);

#include <QDialog>

class QLabel;
class QPushButton;

namespace qorv::shell {

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QPushButton* cmdOK;
};

}   // namespace qorv::shell
