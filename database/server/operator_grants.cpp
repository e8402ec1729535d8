#include "database/server/operator_grants.h"

#include "database/server/session_functions.h"
#include "database/server/company_row_functions.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/transaction.h"

namespace qorv::server {

namespace {

// One administrator at a time writes the grants of an account set, until his
// transaction ends: the server refuses a GRANT or REVOKE on an object whose
// privileges another open transaction has changed ("tuple concurrently
// updated"), and the bonds are read and rewritten as a whole. The operators'
// own logins only read the bond, through the session functions, and go on.
void lockGrants(Connection& admin) { lockTableAgainstWriters(admin, QStringLiteral("Xt_OperatorLogin")); }

}   // namespace

void applyOperatorGrants(Connection& admin, const QString& roleName, const QString& operatorCode)
{
    if (!isServerEngine(admin.engine()))
        return;
    ensureLoginSessionTable(admin);   // the session functions and the bond's table
    Transaction tx(admin);
    lockGrants(admin);
    // The grants are the server's function's, which an operator's own login reaches too when he
    // adds an operator (xt_keep_operator_login): in this database, which only this account set's
    // operators connect to, and CONNECT on the system database for the company window's
    // functions (company_row.h).
    admin.exec(QStringLiteral("SELECT xt_grant_operator_login(?, ?)"), {roleName, operatorCode.trimmed()});
    tx.commit();
}

void reapplyAccountSetGrants(Connection& admin)
{
    if (!isServerEngine(admin.engine()) || !admin.tableExists(QStringLiteral("Xt_OperatorLogin")))
        return;
    Transaction tx(admin);
    lockGrants(admin);
    // A bond of a role the server does not know goes, and so does one of a login that is no
    // operator's of this database (its note): a backup restored under another name, or one of
    // another installation, names the logins of the database it was taken from, which get
    // nothing here.
    admin.exec(
        QStringLiteral("DELETE FROM Xt_OperatorLogin b WHERE NOT EXISTS "
                       "(SELECT 1 FROM pg_roles r WHERE r.rolname = b.RoleName "
                       "AND shobj_description(r.oid, 'pg_authid') = 'qorv-operator:' || lower(current_database()))"));
    const RecordSet bound =
        admin.query(QStringLiteral("SELECT RoleName, czybm FROM Xt_OperatorLogin ORDER BY RoleName"));
    for (const Row& r : bound)
        applyOperatorGrants(admin, r.string(QStringLiteral("RoleName")), r.string(QStringLiteral("czybm")));
    tx.commit();
}

void revokeOperatorGrants(Connection& admin, const QString& roleName)
{
    if (!isServerEngine(admin.engine()))
        return;
    ensureLoginSessionTable(admin);   // the session functions and the bond's table
    Transaction tx(admin);
    lockGrants(admin);
    // The grant function, for no operator, takes back here what it gives one and forgets the
    // bond; the CONNECT on the system database goes again in that database owner's name, which
    // meets a grant any administrator's connection made.
    admin.exec(QStringLiteral("SELECT xt_grant_operator_login(?, NULL)"), {roleName});
    grantSystemDatabaseConnect(admin, roleName, false);
    tx.commit();
}

}   // namespace qorv::server
