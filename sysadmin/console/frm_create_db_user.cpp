#include "sysadmin/console/frm_create_db_user.h"

#include "platform/dialogs/dialogs.h"
#include "sysadmin/accounts/keepdesk.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qorv::keepdesk {

frm_createDBUser::frm_createDBUser(QWidget* parent) : QDialog(parent)
{
    startDialog(this, QStringLiteral("frm_createDBUser"), QStringLiteral("创建数据库用户"), DialogFrame::Plain);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("txtName"));
    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("txtCode"));
    code_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("数据库用户名:"), name_);
    form->addRow(QStringLiteral("密        码:"), code_);
    layout->addLayout(form);

    ok_ = dialogKey(this, QStringLiteral("确定(&O)"), QStringLiteral("cmdQD"));
    ok_->setDefault(true);
    cancel_ = dialogKey(this, QStringLiteral("取消(&C)"), QStringLiteral("cmdTC"));
    cancel_->setAutoDefault(false);
    layout->addLayout(keysAtRight({ok_, cancel_}));

    connect(ok_, &QPushButton::clicked, this, &frm_createDBUser::cmdQD_Click);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);   // Esc rejects as well
    setFixedSize(sizeHint());
}

void frm_createDBUser::cmdQD_Click()
{
    try {
        // An administration session of its own, released when the command ends.
        std::unique_ptr<ServerAdmin> admin = connectServer();
        // A login that exists already is refused and left as it was: its
        // rights do not change behind the failure message.
        admin->createLogin(name_->text(), code_->text(), true);
    } catch (const std::exception& e) {
        Box(errorMessage(e, accountErrorTexts()), kIconError, this);
        return;
    }
    Box(QStringLiteral("创建成功！  "), kIconWarning, this);
}

}   // namespace qorv::keepdesk
