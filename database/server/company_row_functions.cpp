#include "database/server/company_row_functions.h"

#include "database/server/server_sql.h"
#include "database/system/system_database.h"
#include "platform/db/engine_sql.h"
#include "platform/db/install_settings.h"
#include "platform/db/transaction.h"

namespace qorv::server {

namespace {

// How often a CONNECT grant on the system database is made again after another administrator's
// change to its privileges met it: once for each one changing them at the same moment.
constexpr int kPrivilegeAttempts = 50;

}   // namespace

void makeCompanyRowFunctions(Connection& adminSys)
{
    if (!isServerEngine(adminSys.engine()))
        return;
    const QString prefix = InstallSettings::current().databasePrefix;
    Transaction tx(adminSys);
    for (const QString& sql :
         serverSql(QStringLiteral("company_row"), {SqlBinding::literal(QStringLiteral("prefix"), prefix)}))
        adminSys.exec(sql);
    // Executable by whoever may connect (PUBLIC keeps EXECUTE): the check inside is the gate.
    // CONNECT goes to the operators of this installation's account sets only: other
    // installations on the same server (another prefix) keep their logins to themselves.
    const RecordSet operators = adminSys.query(
        QStringLiteral("SELECT r.rolname FROM pg_roles r WHERE shobj_description(r.oid, 'pg_authid') IN "
                       "(SELECT 'qorv-operator:' || lower(?::text || btrim(DataBasesName)) FROM KeepSystem_DataBases) "
                       "ORDER BY r.rolname"),
        {InstallSettings::current().databasePrefix});
    for (const Row& r : operators)
        grantSystemDatabaseConnect(adminSys, r.string(QStringLiteral("rolname")), true);
    // Nobody else: a new database lets every login of the server connect, another
    // installation's operators among them. The owner's logins, the administrators (members
    // of it) and the lookup login (granted its CONNECT) keep theirs.
    adminSys.exec(adminSys
                      .scalar(QStringLiteral("SELECT format('REVOKE CONNECT, TEMPORARY ON DATABASE %I FROM PUBLIC', "
                                             "current_database())"))
                      .toString());
    tx.commit();
}

void grantSystemDatabaseConnect(Connection& admin, const QString& role, bool grant)
{
    if (!isServerEngine(admin.engine()))
        return;
    const QString database = InstallSettings::current().physicalDatabaseName(systemDatabaseName());
    const RecordSet who = admin.query(
        QStringLiteral("SELECT current_user AS acting, pg_get_userbyid(datdba) AS owner, "
                       "pg_has_role(session_user, datdba, 'MEMBER') AS member FROM pg_database WHERE datname = ?"),
        {database});
    if (who.isEmpty())
        return;   // an account set on a server without the suite's system database (a test's)
    // Granted and taken back always in the owner's name, so that a revoke
    // from any administrator's connection meets the grant.
    const QString acting = who.first().string(QStringLiteral("acting"));
    const QString owner = who.first().string(QStringLiteral("owner"));
    const bool switched = acting != owner && who.first().toBool(QStringLiteral("member"));
    Transaction tx(admin);
    auto run = [&admin](const QString& formatText, const QVariantList& values) {
        QString casts;
        for (int i = 0; i < values.size(); ++i)
            casts += QStringLiteral(", ?::text");
        admin.exec(admin
                       .scalar(QStringLiteral("SELECT format(?::text") + casts + QLatin1Char(')'),
                               QVariantList {formatText} + values)
                       .toString());
    };
    if (switched)
        run(QStringLiteral("SET LOCAL ROLE %I"), {owner});
    // Every account set's restore and operator save changes this one database's privileges, each
    // from its own database's connection, where no lock of one meets another's: a change that
    // meets another's made meanwhile is made again on the privileges as that one left them.
    for (int attempt = 1;; ++attempt) {
        Savepoint sp(admin);
        try {
            run(grant ? QStringLiteral("GRANT CONNECT ON DATABASE %I TO %I")
                      : QStringLiteral("REVOKE CONNECT ON DATABASE %I FROM %I"),
                {database, role});
            sp.release();
            break;
        } catch (const DbError& e) {
            sp.rollback();
            if (!e.isRetryable() || attempt >= kPrivilegeAttempts)
                throw;
        }
    }
    if (switched)
        run(QStringLiteral("SET LOCAL ROLE %I"), {acting});
    tx.commit();
}

}   // namespace qorv::server
