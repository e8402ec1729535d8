#include "database/server/login_lists.h"

#include "database/server/company_row_functions.h"
#include "database/server/server_sql.h"
#include "platform/admin/login_roles.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/install_settings.h"
#include "platform/db/statement_cache.h"
#include "platform/db/transaction.h"

#include <array>
#include <optional>

namespace qorv::account {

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

// What a server connection tells of the lists once: the login it connected as and which of the
// lists' views its database holds. Read in one statement at its first question and kept on the
// connection (neither changes while it is open, but for the views grantLists() makes on it).
struct ListFacts
{
    QString sessionUser;
    std::array<bool, std::size(kViews)> views {};
};

const StatementCache<int, ListFacts, 1> listFacts;

// `known`: what the caller knows of the connection already, kept without asking.
ListFacts& factsOf(Connection& conn, const std::optional<ListFacts>& known = std::nullopt)
{
    return listFacts.of(conn, 0, [&conn, &known] {
        if (known)
            return *known;
        QString sql = QStringLiteral("SELECT session_user");
        QVariantList names;
        for (const ListView& v : kViews) {
            sql += QStringLiteral(", to_regclass(?) IS NOT NULL");
            names << QString::fromLatin1(v.view);
        }
        const RecordSet rows = conn.query(sql, names, 1);
        ListFacts facts;
        const Row r = rows.first();
        facts.sessionUser = r.string(0);
        for (std::size_t i = 0; i < facts.views.size(); ++i)
            facts.views[i] = r.toBool(int(i) + 1);
        return facts;
    });
}

std::size_t indexOf(LoginList list)
{
    for (std::size_t i = 0; i < std::size(kViews); ++i)
        if (kViews[i].list == list)
            return i;
    return 0;
}

// Makes the views of `lists` (the statements of sql/<file>.sql) and grants them, and CONNECT on
// the database, to the lookup logins' group.
void grantLists(Connection& admin, const QString& file, std::initializer_list<LoginList> lists)
{
    const QString database = admin.scalar(QStringLiteral("SELECT current_database()")).toString();
    for (const QString& sql : server::serverSql(file,
                                                {SqlBinding::identifier(QStringLiteral("database"), database),
                                                 SqlBinding::identifier(QStringLiteral("group"), lookupGroupRole())}))
        admin.exec(sql);
    for (const LoginList list : lists)
        factsOf(admin).views[indexOf(list)] = true;
}

}   // namespace

QString loginListSource(Connection& conn, LoginList list)
{
    const ListView& v = viewOf(list);
    if (isServerEngine(conn.engine()) && factsOf(conn).views[indexOf(list)])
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
    const QString login = factsOf(conn).sessionUser;
    if (login == lookupRole())
        return true;
    const QString prefix = InstallSettings::current().databasePrefix.toLower();
    return login.startsWith(prefix) && InstallSettings::isOwnLookupLogin(login.mid(prefix.size()));
}

void knowOpenedLogin(Connection& opened, Connection& lists, const QString& login)
{
    if (!isServerEngine(opened.engine()))
        return;
    ListFacts known = factsOf(lists);
    known.sessionUser = login;
    factsOf(opened, known);
}

bool listGranted(Connection& admin, LoginList list)
{
    return serverHoldsLogins(admin) && factsOf(admin).views[indexOf(list)] && loginRoleExists(admin, lookupGroupRole())
        && admin
               .scalar(QStringLiteral("SELECT has_table_privilege(?, ?, 'SELECT')"),
                       {lookupGroupRole(), QString::fromLatin1(viewOf(list).view)})
               .toBool();
}

void keepOwnLookupLogin(Connection& adminSys, const QString& login, const QString& password, const QString& workstation)
{
    Transaction tx(adminSys);
    keepLookupLogin(adminSys, InstallSettings::current().physicalRoleName(login), password,
                    workstationNote(workstation));
    if (!listGranted(adminSys, LoginList::AccountSets))
        grantLists(adminSys, QStringLiteral("login_lists_system"), {LoginList::AccountSets});
    makeCompanyRowFunctions(adminSys);   // the company window's row, for the operators' own logins
    tx.commit();
}

void grantAccountSetLists(Connection& admin)
{
    if (!lookupLoginExists(admin))
        return;
    Transaction tx(admin);
    grantLists(admin, QStringLiteral("login_lists_account_set"),
               {LoginList::Operators, LoginList::Roles, LoginList::Calendar});
    tx.commit();
}

}   // namespace qorv::account
