#include "database/account/login_lists.h"

#include "database/system/company_row.h"
#include "platform/admin/login_roles.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/install_settings.h"
#include "platform/db/transaction.h"

namespace qorv::account {

namespace {

struct ListView
{
    LoginList list;
    const char* view;
    const char* table;
    const char* select;   // the view's statement: the list's columns only
};

const ListView kViews[] = {
    {LoginList::AccountSets, "xt_login_account_sets", "KeepSystem_DataBases",
     "SELECT Number, CountingRoomName, YNuse, DataBasesName FROM KeepSystem_DataBases"},
    {LoginList::Operators, "xt_login_operators", "Gy_Czygl", "SELECT czybm, czymc, RoleCode FROM Gy_Czygl"},
    {LoginList::Roles, "xt_login_roles", "Sys_Role", "SELECT RoleCode, RoleName FROM Sys_Role"},
    {LoginList::Calendar, "xt_login_calendar", "Gy_kjrlb", "SELECT KjYear, Period, cwzzjzbz FROM Gy_kjrlb"},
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

// A statement naming the lookup login, quoted by the server.
void grantToLookup(Connection& conn, const QString& formatText)
{
    conn.exec(conn.scalar(QStringLiteral("SELECT format(?::text, ?::text, current_database()::text)"),
                          {formatText, lookupRole()})
                  .toString());
}

// Makes the views of `lists` and grants them, and CONNECT on the database, to the lookup login.
void grantLists(Connection& admin, std::initializer_list<LoginList> lists)
{
    grantToLookup(admin, QStringLiteral("GRANT CONNECT ON DATABASE %2$I TO %1$I"));
    grantToLookup(admin, QStringLiteral("GRANT USAGE ON SCHEMA public TO %1$I"));
    for (const LoginList list : lists) {
        const ListView& v = viewOf(list);
        admin.exec(QStringLiteral("CREATE OR REPLACE VIEW %1 AS %2")
                       .arg(QString::fromLatin1(v.view), QString::fromLatin1(v.select)));
        admin.exec(QStringLiteral("REVOKE ALL ON %1 FROM PUBLIC").arg(QString::fromLatin1(v.view)));
        grantToLookup(admin,
                      QStringLiteral("GRANT SELECT ON ") + QString::fromLatin1(v.view) + QStringLiteral(" TO %1$I"));
    }
}

}   // namespace

QString loginListSource(Connection& conn, LoginList list)
{
    const ListView& v = viewOf(list);
    if (isServerEngine(conn.engine())
        && conn.scalar(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), {QString::fromLatin1(v.view)}).toBool())
        return QString::fromLatin1(v.view);
    return QString::fromLatin1(v.table);
}

QString lookupRole() { return InstallSettings::current().physicalRoleName(InstallSettings::lookupUser()); }

bool lookupLoginExists(Connection& admin) { return serverHoldsLogins(admin) && loginRoleExists(admin, lookupRole()); }

bool isLookupLogin(Connection& conn) { return serverHoldsLogins(conn) && sessionLogin(conn) == lookupRole(); }

void makeLookupLogin(Connection& adminSys, const QString& password)
{
    Transaction tx(adminSys);
    if (loginRoleExists(adminSys, lookupRole()))
        setLoginRolePassword(adminSys, lookupRole(), password);
    else
        createLoginRole(adminSys, lookupRole(), password, kNote);
    grantLists(adminSys, {LoginList::AccountSets});
    makeCompanyRowFunctions(adminSys);   // the company window's row, for the operators' own logins
    tx.commit();
}

void grantAccountSetLists(Connection& admin)
{
    if (!lookupLoginExists(admin))
        return;
    Transaction tx(admin);
    grantLists(admin, {LoginList::Operators, LoginList::Roles, LoginList::Calendar});
    tx.commit();
}

}   // namespace qorv::account
