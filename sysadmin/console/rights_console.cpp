#include "sysadmin/console/rights_console.h"

#include "common/forms/frame/library_frame.h"
#include "database/account/operator_roles.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "sysadmin/console/console_data.h"
#include "sysadmin/console/xt_control.h"

#include <QPointer>

#include <memory>

namespace qorv::keepdesk {

QWidget* openRightsConsole(QWidget* parent, const QString& database)
{
    static QPointer<rights::Xt_Control> console;
    try {
        auto conn = std::make_shared<Connection>(openAccountSet(database));
        // An account set made before its operators had logins of their own
        // gets them here, without a password: the console's password key
        // gives each operator his.
        if (account::operatorLoginsKept(*conn)) {
            // Those an operator's own login added get their logins with the passwords typed there.
            account::givePendingLogins(*conn);
            account::makeMissingOperatorRoles(*conn);
        }
        LibraryFrame& frame = LibraryFrame::of(Library::Keepdesk);
        frame.setConnection(conn);
        frame.LoadAccOptions();   // the account set's number formats
        if (console) {            // chosen again: forward, its tree as it was
            console->useConnection(conn);
        } else {
            console = new rights::Xt_Control(rights::RightsContext {&frame, conn, false}, parent);
            console->setWindowFlag(Qt::Window);
            console->setAttribute(Qt::WA_DeleteOnClose);
        }
        console->show();
        console->raise();
        console->activateWindow();
        return console;
    } catch (const std::exception&) {
        ShowMsg(QStringLiteral("错误"), QStringLiteral("[ ") + database + QStringLiteral(" ] 连接失败！"), kMsgOk,
                kIconInformation, parent);
        return nullptr;
    }
}

}   // namespace qorv::keepdesk
