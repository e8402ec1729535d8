#include "database/system/company_row.h"

#include "database/system/system_database.h"
#include "platform/db/engine_sql.h"
#include "platform/db/install_settings.h"
#include "platform/db/transaction.h"

namespace qorv {

namespace {

const QString kRead = QStringLiteral("xt_company_account_set");
const QString kSave = QStringLiteral("xt_save_company_account_set");
// How often a CONNECT grant on the system database is made again after another administrator's
// change to its privileges met it: once for each one changing them at the same moment.
constexpr int kPrivilegeAttempts = 50;

// Whether the server holds the functions on this system database.
bool hasFunctions(Connection& sys)
{
    return isServerEngine(sys.engine())
        && sys.scalar(QStringLiteral("SELECT to_regproc(?) IS NOT NULL"), {kSave}).toBool();
}

// The caller's check, shared by both functions: the owner's logins pass;
// an operator's login passes for the account set its role is marked for
// ('qorv-operator:' and the account set's physical database name). %1 is
// the installation's database prefix, quoted.
QString callerCheck(const QString& database)
{
    return QStringLiteral(
               "IF NOT pg_has_role(session_user, current_user, 'MEMBER') AND coalesce(("
               "SELECT shobj_description(r.oid, 'pg_authid') FROM pg_roles r WHERE r.rolname = session_user), '') "
               "IS DISTINCT FROM 'qorv-operator:' || lower(%1 || btrim(%2)) THEN "
               "RAISE EXCEPTION USING ERRCODE = '42501', "
               "MESSAGE = '只有本帐套的操作员可以读写它的单位信息!'; END IF;")
        .arg(QStringLiteral("%1"), database);
}

}   // namespace

const QStringList& companyRowColumns()
{
    static const QStringList c = {
        QStringLiteral("CoName"),   QStringLiteral("Address"), QStringLiteral("Phone"), QStringLiteral("Fax"),
        QStringLiteral("PostCode"), QStringLiteral("Http"),    QStringLiteral("Email"), QStringLiteral("Remark"),
        QStringLiteral("TaxCode"),  QStringLiteral("Frdb"),
    };
    return c;
}

RecordSet readCompanyRow(Connection& sys, const QString& number)
{
    const QString columns = companyRowColumns().join(QStringLiteral(", ")) + QStringLiteral(", DataBasesName");
    if (hasFunctions(sys)) {
        QStringList named;
        for (const QString& c : companyRowColumns() + QStringList {QStringLiteral("DataBasesName")})
            named.append(QStringLiteral("o_") + c + QStringLiteral(" AS ") + c);
        return sys.query(QStringLiteral("SELECT ") + named.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + kRead
                             + QStringLiteral("(?)"),
                         {number.trimmed()}, 1);
    }
    return sys.query(QStringLiteral("SELECT ") + columns
                         + QStringLiteral(" FROM KeepSystem_DataBases WHERE Number = ?"),
                     {number.trimmed()}, 1);
}

void saveCompanyRow(Connection& sys, const QString& database, const QStringList& values)
{
    QVariantList params;
    for (const QString& v : values)
        params.append(v);
    params.append(database.trimmed());
    if (hasFunctions(sys)) {
        params.prepend(params.takeLast());
        sys.scalar(QStringLiteral("SELECT ") + kSave + QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), params);
        return;
    }
    QStringList sets;
    for (const QString& c : companyRowColumns())
        sets.append(c + QStringLiteral(" = ?"));
    sys.exec(QStringLiteral("UPDATE KeepSystem_DataBases SET ") + sets.join(QStringLiteral(", "))
                 + QStringLiteral(" WHERE DataBasesName = ?"),
             params);
}

void makeCompanyRowFunctions(Connection& adminSys)
{
    if (!isServerEngine(adminSys.engine()))
        return;
    const QString prefix =
        adminSys.scalar(QStringLiteral("SELECT quote_literal(?::text)"), {InstallSettings::current().databasePrefix})
            .toString();
    QStringList outColumns, params, sets;
    for (const QString& c : companyRowColumns()) {
        outColumns.append(QStringLiteral("o_") + c + QStringLiteral(" text"));
        params.append(QStringLiteral("p_") + c + QStringLiteral(" text"));
        sets.append(c + QStringLiteral(" = p_") + c);
    }
    QStringList selected;
    for (const QString& c : companyRowColumns())
        selected.append(QStringLiteral("d.") + c + QStringLiteral("::text"));

    Transaction tx(adminSys);
    // Read: the row of one number, for an operator of that row's account set.
    adminSys.exec(QStringLiteral("CREATE OR REPLACE FUNCTION ") + kRead
                  + QStringLiteral("(p_number text) RETURNS TABLE (") + outColumns.join(QStringLiteral(", "))
                  + QStringLiteral(", o_DataBasesName text) LANGUAGE plpgsql SECURITY DEFINER "
                                   "SET search_path = public, pg_temp AS $f$ DECLARE d RECORD; BEGIN "
                                   "SELECT * INTO d FROM KeepSystem_DataBases WHERE Number = p_number LIMIT 1; "
                                   "IF NOT FOUND THEN RETURN; END IF; ")
                  + callerCheck(QStringLiteral("d.DataBasesName")).arg(prefix) + QStringLiteral(" RETURN QUERY SELECT ")
                  + selected.join(QStringLiteral(", ")) + QStringLiteral(", d.DataBasesName::text; END $f$"));
    // Write: the ten columns of one account set's row, for an operator of it.
    adminSys.exec(QStringLiteral("CREATE OR REPLACE FUNCTION ") + kSave + QStringLiteral("(p_database text, ")
                  + params.join(QStringLiteral(", "))
                  + QStringLiteral(") RETURNS integer LANGUAGE plpgsql SECURITY DEFINER "
                                   "SET search_path = public, pg_temp AS $f$ DECLARE n integer; BEGIN ")
                  + callerCheck(QStringLiteral("p_database")).arg(prefix)
                  + QStringLiteral(" UPDATE KeepSystem_DataBases SET ") + sets.join(QStringLiteral(", "))
                  + QStringLiteral(" WHERE DataBasesName = p_database; GET DIAGNOSTICS n = ROW_COUNT; RETURN n; "
                                   "END $f$"));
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

}   // namespace qorv
