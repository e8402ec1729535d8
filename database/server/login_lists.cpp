#include "database/server/login_lists.h"

#include "database/server/company_row_functions.h"
#include "database/server/server_sql.h"
#include "platform/admin/login_roles.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/install_settings.h"
#include "platform/db/statement_cache.h"
#include "platform/db/transaction.h"

#include <optional>

namespace qorv::server {

namespace {

struct ListView
{
    LoginList list;
    const char* view;    // made by sql/login_lists_system.sql or sql/login_lists_account_set.sql
    const char* table;   // what the view lists its columns of
};

const ListView kViews[] = {
    {LoginList::AccountSets, "xt_login_account_sets", "KeepSystem_DataBases"},
    {LoginList::Operators, "xt_login_operators", "Gy_Czygl"},
    {LoginList::Roles, "xt_login_roles", "Sys_Role"},
    {LoginList::Calendar, "xt_login_calendar", "Gy_kjrlb"},
};

const ListView& viewOf(LoginList list)
{
    for (const ListView& v : kViews) {
        if (v.list == list)
            return v;
    }
    return kViews[0];
}

const QString kNote = QStringLiteral("qorv-lookup");

// The login a server connection works as, kept on the connection: the name it opened with, which
// the server takes as given (asked of the server only where the connection named none).
const StatementCache<int, QString, 1> sessionLogins;

// `known`: the login the caller knows the connection opened as, kept without asking.
const QString& sessionLoginOf(Connection& conn, const std::optional<QString>& known = std::nullopt)
{
    return sessionLogins.of(conn, 0, [&conn, &known] {
        if (known)
            return *known;
        const QString named = conn.qtDatabase().userName();
        return named.isEmpty() ? conn.scalar(QStringLiteral("SELECT session_user")).toString() : named;
    });
}

// Makes the lists' views of sql/<file>.sql and grants them, and CONNECT on the database, to the
// lookup logins' group.
void grantLists(Connection& admin, const QString& file)
{
    const QString database = admin.scalar(QStringLiteral("SELECT current_database()")).toString();
    for (const QString& sql : server::serverSql(file,
                                                {SqlBinding::identifier(QStringLiteral("database"), database),
                                                 SqlBinding::identifier(QStringLiteral("group"), lookupGroupRole())}))
        admin.exec(sql);
}

}   // namespace

QString loginListSource(Connection& conn, LoginList list)
{
    const ListView& v = viewOf(list);
    // The lookup logins may read the views alone, and nobody else is granted them.
    if (isLookupLogin(conn))
        return QString::fromLatin1(v.view);
    return QString::fromLatin1(v.table);
}

QString lookupRole() { return InstallSettings::current().physicalRoleName(InstallSettings::lookupUser()); }

QString lookupGroupRole() { return InstallSettings::current().physicalRoleName(InstallSettings::lookupGroup()); }

QString workstationNote(const QString& workstation) { return kNote + QLatin1Char(':') + workstation; }

bool lookupLoginExists(Connection& admin)
{
    return serverHoldsLogins(admin) && loginRoleExists(admin, lookupGroupRole());
}

bool isLookupLogin(Connection& conn)
{
    if (!serverHoldsLogins(conn))
        return false;
    const QString& login = sessionLoginOf(conn);
    if (login == lookupRole())
        return true;
    const QString prefix = InstallSettings::current().databasePrefix.toLower();
    return login.startsWith(prefix) && InstallSettings::isOwnLookupLogin(login.mid(prefix.size()));
}

void knowOpenedLogin(Connection& opened, const QString& login)
{
    if (isServerEngine(opened.engine()))
        sessionLoginOf(opened, login);
}

bool listGranted(Connection& admin, LoginList list)
{
    // A view the database lacks is granted to nobody.
    return serverHoldsLogins(admin) && loginRoleExists(admin, lookupGroupRole())
        && admin
               .scalar(QStringLiteral("SELECT coalesce(has_table_privilege(?, to_regclass(?), 'SELECT'), false)"),
                       {lookupGroupRole(), QString::fromLatin1(viewOf(list).view)})
               .toBool();
}

void keepOwnLookupLogin(Connection& adminSys, const QString& login, const QString& password, const QString& workstation)
{
    Transaction tx(adminSys);
    keepLookupLogin(adminSys, InstallSettings::current().physicalRoleName(login), password,
                    workstationNote(workstation));
    if (!listGranted(adminSys, LoginList::AccountSets))
        grantLists(adminSys, QStringLiteral("login_lists_system"));
    makeCompanyRowFunctions(adminSys);   // the company window's row, for the operators' own logins
    tx.commit();
}

void grantAccountSetLists(Connection& admin)
{
    if (!lookupLoginExists(admin))
        return;
    Transaction tx(admin);
    grantLists(admin, QStringLiteral("login_lists_account_set"));
    tx.commit();
}

}   // namespace qorv::server
