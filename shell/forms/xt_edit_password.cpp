/*
 * Collects three password entries and passes them, with the operator taken from the login window's
 * list, to changeOwnPassword on the shell's account-set connection. The Refusal that comes back
 * decides the message and where the cursor goes next. The login window's two controls serve as
 * input, and its password box also receives the new password after a success, so both must outlive
 * this dialog.
 */
#include "shell/forms/xt_edit_password.h"

#include "common/forms/controls/fcombo.h"
#include "common/forms/controls/ftextbox.h"
#include "shell/data/login_road.h"
#include "shell/forms/shell_common.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qorv::shell {

// Both login controls are kept as plain pointers the dialog does not own, and neither may be null,
// as they are used without a check.
XT_EditPassword::XT_EditPassword(FTextBox* loginPassword, FCombo* loginOperator, QWidget* parent)
    : QDialog(parent), loginPassword_(loginPassword), loginOperator_(loginOperator)
{
    startFixedDialog(this, QStringLiteral("XT_EditPassword"), QStringLiteral("修改密码"));

    auto* grid = new QGridLayout;
    const QString captions[3] = {QStringLiteral("旧 密 码:"), QStringLiteral("新 密 码:"), QStringLiteral("确认密码:")};
    for (int i = 0; i < 3; ++i) {
        LrText[i] = new FTextBox(this);
        LrText[i]->setObjectName(QStringLiteral("LrText%1").arg(i));
        LrText[i]->setPasswordChar(QStringLiteral("*"));
        grid->addWidget(new QLabel(captions[i], this), i, 0);
        grid->addWidget(LrText[i], i, 1);
    }
    grid->setColumnMinimumWidth(1, 180);
    MmqdCommand = new QPushButton(QStringLiteral("确定(&O)"), this);
    MmqdCommand->setObjectName(QStringLiteral("MmqdCommand"));
    // Push buttons in a QDialog are auto-default unless told otherwise; with this off on both, the
    // dialog's own handling of Enter presses neither of them.
    MmqdCommand->setAutoDefault(false);
    MmqxCommand = new QPushButton(QStringLiteral("取消(&C)"), this);
    MmqxCommand->setObjectName(QStringLiteral("MmqxCommand"));
    MmqxCommand->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(MmqdCommand);
    buttons->addWidget(MmqxCommand);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(MmqdCommand, &QPushButton::clicked, this, &XT_EditPassword::MmqdCommand_Click);
    connect(MmqxCommand, &QPushButton::clicked, this, &QDialog::reject);

    LrText[0]->setText(loginPassword_->Text().trimmed());
    LrText[1]->setText(QString());
    LrText[2]->setText(QString());
    // The layout's size is applied first, because the centring below works from rect().
    adjustSize();
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void XT_EditPassword::MmqdCommand_Click()
{
    const QString entry = loginOperator_->Text();
    // The operator code is what stands before the first dash: "01-abc" has its dash at 2 and gives
    // "01". An entry without a dash is taken whole.
    const int dash = entry.indexOf(QLatin1Char('-'));
    PasswordChange change;
    // useAccountSet sets this text together with the connection used below, so the two describe
    // the same account set.
    change.connectionText = dataEnvi().AccountSetText;
    change.operatorCode = (dash < 0 ? entry : entry.left(dash)).trimmed();
    change.oldPassword = LrText[0]->Text().trimmed();
    change.newPassword = LrText[1]->Text().trimmed();
    change.confirmation = LrText[2]->Text().trimmed();

    // A database error leaves the operator's row as it was and the window open.
    Outcome done;
    try {
        done = changeOwnPassword(dataEnvi().AccountSetConnection, change);
    } catch (const DbError& e) {
        ShowMsg(e.text(), kMsgOk, kIconError, this);
        return;
    }
    // Cases that break end at the last line, with the cursor in the new password; a wrong old
    // password sends it to the old one instead. A deleted operator returns at once, since no other
    // entry would help.
    switch (done.why) {
    case Refusal::None:
        // The trimmed value goes back, the same one that was handed to changeOwnPassword, so the
        // login box matches the change.
        loginPassword_->setText(change.newPassword);
        ShowMsg(QStringLiteral("用户密码修改成功!"), kMsgOk, kIconInformation, this);
        return;
    case Refusal::OperatorDeleted: ShowMsg(QStringLiteral("此操作员已删除!"), kMsgOk, kIconError, this); return;
    case Refusal::WrongOldPassword:
        ShowMsg(QStringLiteral("输入旧密码错误!"), kMsgOk, kIconError, this);
        LrText[0]->setFocus();
        return;
    case Refusal::EmptyNewPassword: ShowMsg(QStringLiteral("操作员密码不能为空!"), kMsgOk, kIconError, this); break;
    case Refusal::UnchangedPassword: ShowMsg(QStringLiteral("密码没有发生改变!"), kMsgOk, kIconError, this); break;
    case Refusal::ConfirmationDiffers:
        ShowMsg(QStringLiteral("输入密码与确认密码不一致!"), kMsgOk, kIconError, this);
        break;
    default: return;
    }
    LrText[1]->setFocus();
}

}   // namespace qorv::shell
