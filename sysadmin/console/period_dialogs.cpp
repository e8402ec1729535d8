/*
 * Adds a closing row of two buttons to a dialog, and runs a piece of work on a newly opened
 * account set, turning a standard exception into an error box and a false result.
 */
#include "sysadmin/console/period_dialogs.h"

#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "sysadmin/accounts/keepdesk.h"
#include "sysadmin/console/console_data.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace qorv::keepdesk {

void addOkCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel)
{
    ok = dialogKey(dialog, QStringLiteral("确定(&O)"), QStringLiteral("Command1_0"));
    ok->setAutoDefault(false);
    cancel = dialogKey(dialog, QStringLiteral("取消(&C)"), QStringLiteral("Command1_1"));
    cancel->setAutoDefault(false);
    layout->addLayout(keysAtRight({ok, cancel}));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

bool runOnAccountSet(const QString& database, QWidget* parent, const std::function<void(Connection&)>& work)
{
    try {
        // Opened inside the try, so a failed login is shown like a failed work. The connection
        // ends with this block; work must not keep a reference to it.
        Connection account = openAccountSet(database);
        work(account);
        return true;
    } catch (const std::exception& e) {
        Box(errorMessage(e, accountErrorTexts()), kIconError, parent);
        return false;
    }
}

}   // namespace qorv::keepdesk
