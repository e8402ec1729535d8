// Deskhall: one running instance per user, then the login window. The program
// runs as long as one of its windows is open.

#include "platform/dialogs/dialogs.h"
#include "platform/host/host.h"
#include "shell/forms/frm_login.h"
#include "shell/forms/shell_common.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    qorv::keepFreedHeapTop();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Deskhall"));
    qorv::loadQtTranslations();

    qorv::SingleInstance instance(QStringLiteral("Deskhall"));
    if (!instance.isFirst()) {
        qorv::showPlainBox(qorv::shell::kProgramTitle, qorv::shell::kProgramTitle + QStringLiteral(" 已运行!"));
        return 0;
    }

    auto* login = new qorv::shell::frmLogin;
    login->setAttribute(Qt::WA_DeleteOnClose);
    qorv::bringToFront(login);
    return app.exec();
}
