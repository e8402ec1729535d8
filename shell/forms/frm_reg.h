#pragma once

// frmREG: sets the display option of the work-order selection for the whole
// account set: "全部" (0) or "只显示开票工单" (1), item "cwglifkp" of system
// code "Cwzz" in Gy_AccInformation. It reads nothing: it opens with "全部"
// chosen whatever is stored, and 确定 writes the choice it shows (so 确定
// without a change writes 0); 取消 writes nothing.
//
//   qorv::shell::frmREG dialog(mainWindow);
//   qorv::execModal(dialog);

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace qorv::shell {

class frmREG : public QDialog
{
    Q_OBJECT
public:
    explicit frmREG(QWidget* parent = nullptr);

    QRadioButton* OptCheck[2];
    QPushButton* Command1;   // 确定
    QPushButton* Command2;   // 取消

    void Command1_Click();
};

}   // namespace qorv::shell
