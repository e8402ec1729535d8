#include "sysadmin/accounts/create_system_database.h"

#include "database/system/system_database.h"
#include "platform/admin/server_admin.h"
#include "platform/security/random_secret.h"
#include "sysadmin/accounts/keepdesk.h"

namespace qorv::keepdesk {

void CreateSystemDatabase(ServerAdmin& admin)
{
    const QString name = systemDatabaseName();
    admin.createDatabase(name);
    try {
        Connection conn = admin.open(name);
        createSystemDatabaseSchema(conn);
        ensureAdminPasswordTable(conn);
    } catch (...) {
        try {
            admin.dropDatabase(name);
        } catch (const DbError&) {
            // The first failure is the one to report.
        }
        throw;
    }
    // The suite's login reaches the system database and the account sets as
    // their owner; it is no administrator of the server.
    const QString suiteLogin = InstallSettings::suiteUser();
    // An installation file that withholds the suite's login keeps no password for it: a
    // random one nothing keeps, the administrator works as the login through his own.
    if (!admin.loginExists(suiteLogin))
        admin.createLogin(suiteLogin,
                          admin.settings().suiteLoginWithheld() ? randomPassword(24) : admin.settings().suitePassword,
                          false);
    admin.handOver(name);
}

}   // namespace qorv::keepdesk
