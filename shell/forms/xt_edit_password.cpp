#include "shell/forms/xt_edit_password.h"

#include "common/forms/controls/fcombo.h"
#include "common/forms/controls/ftextbox.h"
#include "database/account/login_lists.h"
#include "database/account/operator_roles.h"
#include "platform/db/held_login.h"
#include "platform/db/transaction.h"
#include "database/account/login_session.h"
#include "platform/security/password_hash.h"
#include "shell/forms/shell_common.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qorv::shell {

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
    adjustSize();
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void XT_EditPassword::MmqdCommand_Click()
{
    const QString entry = loginOperator_->Text();
    const int dash = entry.indexOf(QLatin1Char('-'));
    const QString code = (dash < 0 ? entry : entry.left(dash)).trimmed();
    const QString oldPassword = LrText[0]->Text().trimmed();
    const QString newPassword = LrText[1]->Text().trimmed();
    const QString confirmation = LrText[2]->Text().trimmed();

    // A database error leaves the operator's row as it was and the window open.
    try {
        // Where he has a login of his own and the window's connection may not
        // give it a password (the lookup login before the login, which reads
        // the lists only, or the suite's shared login of an older installation
        // file), he changes it as that login, which the server opens only with
        // his old password: so the hash and the server's password change in
        // one transaction, or neither does.
        Connection& shown = dataEnvi().AccountSetConnection;
        const bool listsOnly = account::isLookupLogin(shown);
        std::optional<Connection> own;
        bool refused = false;
        if (listsOnly || !account::operatorLoginsKept(shown)) {
            try {
                own = account::openOwnLogin(shown, dataEnvi().AccountSetText, code, oldPassword);
            } catch (const DbError& e) {
                if (e.kind() != DbError::LoginRefused)
                    throw;
                refused = true;
            }
        }
        // The lookup login sees the operator list, not the hashes: an operator
        // it does not list is gone (his login went with his row); one it lists
        // whose login refused the old password, or may not log in yet, cannot
        // prove it.
        if (listsOnly && !own && !refused
            && shown
                   .query(QStringLiteral("SELECT czybm FROM ")
                              + account::loginListSource(shown, account::LoginList::Operators)
                              + QStringLiteral(" WHERE czybm = ?"),
                          {code}, 1)
                   .isEmpty()) {
            ShowMsg(QStringLiteral("此操作员已删除!"), kMsgOk, kIconError, this);
            return;
        }
        if (refused || (listsOnly && !own)) {
            ShowMsg(QStringLiteral("输入旧密码错误!"), kMsgOk, kIconError, this);
            LrText[0]->setFocus();
            return;
        }
        Connection& conn = own ? *own : shown;
        const std::optional<QString> stored = account::operatorPasswordHash(conn, code);
        if (!stored) {
            ShowMsg(QStringLiteral("此操作员已删除!"), kMsgOk, kIconError, this);
            return;
        }
        if (!operatorPasswordMatches(*stored, oldPassword)) {
            ShowMsg(QStringLiteral("输入旧密码错误!"), kMsgOk, kIconError, this);
            LrText[0]->setFocus();
            return;
        }
        if (newPassword.isEmpty()) {
            ShowMsg(QStringLiteral("操作员密码不能为空!"), kMsgOk, kIconError, this);
            LrText[1]->setFocus();
            return;
        }
        if (newPassword == oldPassword) {
            ShowMsg(QStringLiteral("密码没有发生改变!"), kMsgOk, kIconError, this);
            LrText[1]->setFocus();
            return;
        }
        if (confirmation != newPassword) {
            ShowMsg(QStringLiteral("输入密码与确认密码不一致!"), kMsgOk, kIconError, this);
            LrText[1]->setFocus();
            return;
        }
        Transaction tx(conn);
        account::writeOperatorPassword(conn, code, hashPassword(newPassword), QDate::currentDate());
        // The server checks the same password when he connects next.
        account::followOperatorPassword(conn, code, newPassword);
        tx.commit();
    } catch (const DbError& e) {
        ShowMsg(e.text(), kMsgOk, kIconError, this);
        return;
    }
    loginPassword_->setText(newPassword);
    // The libraries open the account set with the password he has now.
    const QString text = dataEnvi().AccountSetText;
    if (std::optional<HeldLogin> held = heldLogin(text)) {
        held->password = newPassword;
        holdLogin(*held);
    }
    ShowMsg(QStringLiteral("用户密码修改成功!"), kMsgOk, kIconInformation, this);
}

}   // namespace qorv::shell
