#include "platform/db/connection.h"
#include "platform/db/install_settings.h"
#include "platform/dialogs/dialogs.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/designer/entry_designer.h"
#include "sysadmin/designer/print_designer.h"

namespace qorv::keepdesk {

void openLayoutDesigner(QWidget* parent, const QString& database, const QString& setName, bool printLayout)
{
    Connection conn;
    try {
        conn = Connection::open(ConnectionText::build(ServerLogin().server, database), InstallSettings::suiteUser(),
                                InstallSettings::current().suitePassword);
    } catch (const std::exception&) {
        ShowMsg(QStringLiteral("错误"), QStringLiteral("[ ") + database + QStringLiteral(" ] 连接失败！"), kMsgOk,
                kIconInformation, parent);
        return;
    }
    if (printLayout) {
        XT_BillPrintDesign designer(conn, setName, parent);
        execModal(designer);
    } else {
        XT_BillDesign designer(conn, setName, parent);
        execModal(designer);
    }
}

}   // namespace qorv::keepdesk
