#pragma once

// frmREG: the display option of the work-order selection for the whole
// account set: "全部" (0) or "只显示开票工单" (1), item "cwglifkp" of system
// code "Cwzz" in Gy_AccInformation. It opens on the stored value.
//
//   qorv::shell::frmREG dialog(mainWindow);
//   if (dialog.loadOption()) qorv::execModal(dialog);

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace qorv::shell {

class frmREG : public QDialog
{
    Q_OBJECT
public:
    explicit frmREG(QWidget* parent = nullptr);

    // Chooses the stored option; false (with the error shown) when it cannot be read.
    bool loadOption();

    QRadioButton* OptCheck[2];
    QPushButton* Command1;   // 确定
    QPushButton* Command2;   // 取消

    void Command1_Click();
};

}   // namespace qorv::shell
