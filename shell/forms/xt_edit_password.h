#pragma once

// XT_EditPassword: an operator changes their own password before logging in
// ("修改密码"). Opened modally by the login window's "密码(&M)"; it reads the
// operator from the login window's operator list and the old password from its
// password box, and writes the new password back into that box.
//
//   qorv::shell::XT_EditPassword change(login.MmText, login.CzyCombo, &login);
//   qorv::execModal(change);

#include <QDialog>

class QPushButton;

namespace qorv {
class FCombo;
class FTextBox;
}   // namespace qorv

namespace qorv::shell {

class XT_EditPassword : public QDialog
{
    Q_OBJECT
public:
    XT_EditPassword(FTextBox* loginPassword, FCombo* loginOperator, QWidget* parent = nullptr);

    FTextBox* LrText[3];   // old, new, confirmation
    QPushButton* MmqdCommand;
    QPushButton* MmqxCommand;

    void MmqdCommand_Click();

private:
    FTextBox* loginPassword_;
    FCombo* loginOperator_;
};

}   // namespace qorv::shell
