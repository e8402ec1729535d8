#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/designer/entry_designer.h"
#include "sysadmin/designer/print_designer.h"

namespace qorv::keepdesk {

void openLayoutDesigner(QWidget* parent, const QString& database, const QString& setName, bool printLayout)
{
    Connection conn;
    try {
        // The administrator's own login, working as the account set's owner: the
        // workstations' installation file holds no login that writes.
        conn = connectServer()->open(database);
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
