#include "sysadmin/accounts/frm_password.h"

#include "sysadmin/accounts/keepdesk.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qorv::keepdesk {

Frm_Password::Frm_Password(QWidget* parent) : QDialog(parent)
{
    startDialog(this, QStringLiteral("Frm_Password"), QStringLiteral("修改密码"), DialogFrame::Fixed);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    cmdOK = dialogKey(this, QStringLiteral("确定(&O)"), QStringLiteral("cmdOK"));
    cmdCancel = dialogKey(this, QStringLiteral("取消(&C)"), QStringLiteral("cmdCancel"));
    // Neither button answers to Enter.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("旧密码:"), this), 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("新密码:"), this), 1, 0);
    grid->addWidget(Text2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));

    connect(cmdOK, &QPushButton::clicked, this, &Frm_Password::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Frm_Password::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close the window and Enter presses no button.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Frm_Password::cmdOK_Click()
{
    try {
        Connection& sys = SystemConnection();
        if (!checkAdminPassword(sys, Text1->text())) {
            Box(QStringLiteral("旧密码错误！ "), kIconError, this);
            Text1->setFocus();
            return;
        }
        storeAdminPassword(sys, Text2->text());
    } catch (const std::exception& e) {
        // The password was not changed: say so and keep the window open.
        Box(errorMessage(e, loginErrorTexts()), kIconError, this);
        return;
    }
    Box(QStringLiteral("密码修改成功！ "), kIconInformation, this);
    accept();
}

}   // namespace qorv::keepdesk
