// Keepdesk, the system management program: splash, server login, then the
// main window with the account sets of the installation. Started with
// --restore-sample it opens no window: it restores and enables the sample
// account set (sysadmin/app/sample_restore.h) and ends.

#include "platform/dialogs/dialogs.h"
#include "platform/host/host.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/app/flash_frm.h"
#include "sysadmin/app/form_user.h"
#include "sysadmin/app/sample_restore.h"

#include "sysadmin/console/form_main.h"
#include "sysadmin/designer/entry_designer.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstring>

using namespace qorv::keepdesk;

namespace {

// QORV_KEEPDESK_SCREENSHOT=<file.png>: a moment after `window` is shown the
// whole screen is saved to that file and the program ends. For looking at the
// real windows on a virtual display.
void scheduleScreenshot(QWidget* window)
{
    const QString file = qEnvironmentVariable("QORV_KEEPDESK_SCREENSHOT");
    if (file.isEmpty())
        return;
    QTimer::singleShot(1500, window, [file] {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(file);
        QApplication::quit();
    });
}

bool mainShown = false;

QWidget* openMainWindow()
{
    mainShown = true;
    auto* window = new Form_main;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Full size also where no window manager maximises it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
    qorv::bringToFront(window);
    if (qEnvironmentVariableIntValue("QORV_KEEPDESK_LOGIN") == 1)
        scheduleScreenshot(window);
    return window;
}

}   // namespace

int main(int argc, char* argv[])
{
    qorv::keepFreedHeapTop();
    if (argc == 2 && std::strcmp(argv[1], "--restore-sample") == 0) {
        // No window and no display: the terminal's program.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(kProgramName);
        return restoreSampleAccountSet();
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(kProgramName);
    qorv::loadQtTranslations();

    Form_user::setSingleInstanceCheck(true);
    // "单据录入设计" and "单据打印设计" open the designers on the selected set.
    Form_main::setDesignerOpener([](QWidget* parent, const AccountSetEntry& set, bool printLayout) {
        qorv::keepdesk::openLayoutDesigner(parent, set.database, set.name, printLayout);
    });
    Form_user::setMainWindowFactory(&openMainWindow);

    // QORV_KEEPDESK_LOGIN=1 with a screenshot file: press OK in the login
    // window on its own (the boxes as loaded), to look at the main window.
    const bool autoLogin = qEnvironmentVariableIntValue("QORV_KEEPDESK_LOGIN") == 1;
    auto* splash = new flashFrm([autoLogin] {
        auto* login = new Form_user;
        login->setAttribute(Qt::WA_DeleteOnClose);
        if (!login->loadedOk()) {
            login->close();
            QApplication::quit();
            return;
        }
        QObject::connect(login, &QDialog::rejected, qApp, [] {
            if (!mainShown)
                QApplication::quit();
        });
        // Started from the shell, the program must not open behind the
        // shell's login window.
        qorv::bringToFront(login);
        if (autoLogin)
            QTimer::singleShot(300, login, [login] { login->cmdOK->click(); });
        else
            scheduleScreenshot(login);
    });
    splash->show();
    splash->raise();
    const int rc = app.exec();
    closeSystemConnection();
    return rc;
}
