#include "database/account/operator_grants.h"

#include "database/server/guarded_writes.h"
#include "database/account/login_session.h"
#include "database/server/company_row_functions.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"
#include "platform/db/transaction.h"

namespace qorv::account {

namespace {

// The server's functions an operator's login runs, as one GRANT or REVOKE names them.
QString callableFunctions() { return operatorCallableFunctions().join(QStringLiteral(", ")); }

// A list of names as an SQL array of lower-case texts.
QString textArray(const QStringList& names)
{
    QStringList quotedNames;
    for (const QString& n : names)
        quotedNames << QLatin1Char('\'') + n.toLower() + QLatin1Char('\'');
    return QStringLiteral("ARRAY[") + quotedNames.join(QStringLiteral(", ")) + QStringLiteral("]::text[]");
}

}   // namespace

// Tables no operator's role reads at all: the sessions, the bond of login to operator and
// the passwords waiting for their logins, which only the server's functions touch.
const QStringList& unreadTables()
{
    static const QStringList t {QStringLiteral("Xt_LoginSession"), QStringLiteral("Xt_OperatorLogin"),
                                QStringLiteral("Xt_PendingLogin")};
    return t;
}

// Columns of a rights table that no operator's role reads.
const QStringList& unreadColumns()
{
    static const QStringList c {QStringLiteral("czmm")};
    return c;
}

namespace {

// One administrator at a time writes the grants of an account set, until his
// transaction ends: the server refuses a GRANT or REVOKE on an object whose
// privileges another open transaction has changed ("tuple concurrently
// updated"), and the bonds are read and rewritten as a whole. The operators'
// own logins only read the bond, through the session functions, and go on.
void lockGrants(Connection& admin) { lockTableAgainstWriters(admin, QStringLiteral("Xt_OperatorLogin")); }

}   // namespace

const std::vector<FunctionTables>& functionTables()
{
    // Each row: a function key and every table its windows write, or lock as
    // they read, that no function outside the map writes; a table serving
    // several functions stands in each of their rows. The check beside the
    // tests follows the includes from each function's windows to the
    // statements they reach. The periods (Gy_kjrlb) stay out of it: every stock
    // document locks the period it posts into as it saves (FOR SHARE, which
    // the server allows only a role that may update the table).
    static const std::vector<FunctionTables> rows {
        {"Gy_Person", {QStringLiteral("Rs_BasicInfo"), QStringLiteral("Rs_ExtendInfo")}},
        {"Gy_Area", {QStringLiteral("KF_MArea")}},
        {"Gy_TransferCompany", {QStringLiteral("Gy_TransferCompany")}},
        {"Gy_MaterialFormula", {QStringLiteral("Gy_MaterialFormula")}},
        {"Gy_setGGCC", {QStringLiteral("GY_printVersion")}},
        {"Gy_httk", {QStringLiteral("GY_httk")}},
        {"Gy_ForeignCurrency", {QStringLiteral("Gy_ForeignCurrency")}},
        {"Gy_ProjectSort",
         {QStringLiteral("Gy_ProjectSort"), QStringLiteral("cwzz_item"), QStringLiteral("Gy_Project")}},
        {"Gy_project", {QStringLiteral("cwzz_item"), QStringLiteral("Gy_Project")}},
        {"ywgl_B_ContentItem", {QStringLiteral("Xs_ContentItem")}},
        {"Kf_GetMaterial", {QStringLiteral("KF_IssueUse")}},
        {"Gy_Department", {QStringLiteral("Gy_Department")}},
        {"scgl_scpd", {QStringLiteral("Gy_Department"), QStringLiteral("scgl_bmgdb")}},
        {"Gy_printKZSZ", {QStringLiteral("Gy_printSetZhiDu"), QStringLiteral("Gy_printSetKaiZhi")}},
        {"Gy_setPaperGD", {QStringLiteral("Gy_printSetZhiDu"), QStringLiteral("Gy_printSetKaiZhi")}},
        {"Kf_ProductIn", {QStringLiteral("PP_ApplyIOMain"), QStringLiteral("PP_ApplyIOSub")}},
        {"scgl_cpbjdlr", {QStringLiteral("PP_ApplyIOMain"), QStringLiteral("PP_ApplyIOSub")}},
        {"scgl_cpbjlb", {QStringLiteral("PP_ApplyIOMain"), QStringLiteral("PP_ApplyIOSub")}},
        {"Kf_MateQuanEval", {QStringLiteral("KF_StockRate"), QStringLiteral("Kf_SuppIssueRate")}},
        {"Kf_SuppIssueRate", {QStringLiteral("KF_StockRate"), QStringLiteral("Kf_SuppIssueRate")}},
        {"Kf_PDD",
         {QStringLiteral("Kf_InventoryMain"), QStringLiteral("Kf_InventorySub"), QStringLiteral("KF_MoveMain")}},
        {"Kf_MaterialInList",
         {QStringLiteral("Kf_InventoryMain"), QStringLiteral("Kf_InventorySub"), QStringLiteral("KF_MoveSub"),
          QStringLiteral("KF_MoveMain"), QStringLiteral("Chhs_List"), QStringLiteral("Kf_BalanceMain"),
          QStringLiteral("Chhs_AssiPrice")}},
        {"Kf_DBD", {QStringLiteral("KF_MoveSub"), QStringLiteral("KF_MoveMain")}},
        {"Kf_OtherIn", {QStringLiteral("KF_MoveMain")}},
        {"Kf_OtherOut", {QStringLiteral("KF_MoveMain")}},
        {"Kf_MonthCheck", {QStringLiteral("KF_MateLedger")}},
        {"Kf_RepariNowQuan", {QStringLiteral("KF_MateLedger")}},
        {"CWGL_yjkh", {QStringLiteral("yw_yjkhbz")}},
        {"CWGL_ywyyjkh", {QStringLiteral("yw_yjkhbz")}},
        {"ywgl_Cus_Contentment",
         {QStringLiteral("Xs_ContentmentMain"), QStringLiteral("Xs_ContentmentSub"), QStringLiteral("Xs_IdeaBack")}},
        {"ywgl_Cus_IdeaBack",
         {QStringLiteral("Xs_ContentmentMain"), QStringLiteral("Xs_ContentmentSub"), QStringLiteral("Xs_IdeaBack")}},
        {"ywgl_Cus_IdeaBackList",
         {QStringLiteral("Xs_ContentmentMain"), QStringLiteral("Xs_ContentmentSub"), QStringLiteral("Xs_IdeaBack")}},
        {"Cg_orderinput", {QStringLiteral("Cg_OrderFormSub")}},
        {"Cg_orderlist", {QStringLiteral("Cg_OrderFormSub")}},
        {"Cg_sllr", {QStringLiteral("Cg_OrderFormSub")}},
        {"Cg_thlr", {QStringLiteral("Cg_OrderFormSub")}},
        {"scgl_jjtchz", {QStringLiteral("scgl_WorkRecord"), QStringLiteral("scgl_bmgdb")}},
        {"scgl_scrbcx", {QStringLiteral("scgl_WorkRecord"), QStringLiteral("scgl_bmgdb")}},
        {"scgl_scrblr", {QStringLiteral("scgl_WorkRecord")}},
        {"scgl_scslhz", {QStringLiteral("scgl_WorkRecord"), QStringLiteral("scgl_bmgdb")}},
        {"Kf_AutoBanlance",
         {QStringLiteral("Chhs_List"), QStringLiteral("Kf_BalanceMain"), QStringLiteral("Chhs_AssiPrice")}},
        {"Kf_BalanceMateIn",
         {QStringLiteral("Chhs_List"), QStringLiteral("Kf_BalanceMain"), QStringLiteral("Chhs_AssiPrice")}},
        {"Kf_HandBalance",
         {QStringLiteral("Chhs_List"), QStringLiteral("Kf_BalanceMain"), QStringLiteral("Chhs_AssiPrice")}},
        {"scgl_scdd", {QStringLiteral("scgl_bmgdb")}},
        {"Kf_Consignment", {QStringLiteral("KF_StartMain")}},
        {"Kf_StartChalk", {QStringLiteral("KF_StartMain")}},
        {"Kf_StartFinish", {QStringLiteral("KF_StartMain")}},
        {"Kf_StartInput", {QStringLiteral("KF_StartMain")}},
        {"Kf_StartStockIn", {QStringLiteral("KF_StartMain")}},
        {"Kf_SysDefine", {QStringLiteral("KF_StartMain")}},
    };
    return rows;
}

const QStringList& rightsTables()
{
    static const QStringList t {
        QStringLiteral("Gy_Czygl"),          QStringLiteral("Sys_Role"),         QStringLiteral("Sys_RoleFunction"),
        QStringLiteral("Sys_RoleRole"),      QStringLiteral("Sys_Group"),        QStringLiteral("Sys_RoleGroup"),
        QStringLiteral("Sys_GroupFunction"), QStringLiteral("System_UserGroup"), QStringLiteral("System_UserGroupInfo"),
        QStringLiteral("Gy_Whlimit"),        QStringLiteral("Xt_LoginSession"),  QStringLiteral("Xt_OperatorLogin"),
    };
    return t;
}

QString operatorTablesGrantFunction()
{
    // The map as rows (function key, table), both in lower case.
    QStringList pairs;
    for (const FunctionTables& row : functionTables())
        for (const QString& table : row.tables)
            pairs
                << QStringLiteral("('%1', '%2')").arg(QString::fromLatin1(row.functionKey).toLower(), table.toLower());
    // The tables the guarded list names, written as its entries say and not by the map's rule.
    QStringList guardedNames;
    QStringList guarded;
    for (const auto& [table, writes] : operatorTableWrites()) {
        guardedNames << table;
        if (!writes.isEmpty())
            guarded << QStringLiteral("('%1', '%2')").arg(table.toLower(), writes.join(QStringLiteral(", ")));
    }
    const QString guardedRows = guarded.isEmpty() ? QStringLiteral("SELECT NULL::text, NULL::text WHERE false")
                                                  : QStringLiteral("VALUES ") + guarded.join(QStringLiteral(", "));
    // Revokes what the login held on the tables, then grants: SELECT on every table and
    // view but the unread ones; on the rights' tables SELECT of their columns but the hidden
    // ones; INSERT, UPDATE and DELETE on a table no row of the map names, or one a row of a
    // function of his role names; then the guarded tables and the sequences as
    // xt_grant_ledger_guards() leaves them (ledger_guards.h).
    return QStringLiteral(
               "CREATE OR REPLACE FUNCTION xt_grant_operator_tables(p_role text, p_czybm text) RETURNS void "
               "LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$ "
               "DECLARE keys text[]; covered text[]; granted text[]; t record; cols text; reads text; writes text; BEGIN "
               "SELECT coalesce(array_agg(lower(trim(f.FunctionCode::text))), '{}') INTO keys FROM Gy_Czygl c "
               "JOIN Sys_RoleFunction f ON f.RoleCode = c.RoleCode WHERE c.czybm = p_czybm::citext; "
               "EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %I', p_role); "
               "SELECT array_agg(m.tbl), coalesce(array_agg(m.tbl) FILTER (WHERE m.fn = ANY (keys)), '{}') "
               "INTO covered, granted FROM (VALUES %1) AS m (fn, tbl); "
               "covered := covered || %5; "
               "SELECT string_agg(format('%I', c.relname), ', ' ORDER BY c.relname), "
               "string_agg(format('%I', c.relname), ', ' ORDER BY c.relname) FILTER (WHERE c.relkind IN ('r', 'p') "
               "AND (lower(c.relname) <> ALL (covered) OR lower(c.relname) = ANY (granted))) "
               "INTO reads, writes FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
               "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p', 'v', 'm') "
               "AND lower(c.relname) <> ALL (%2) "
               "AND NOT (c.relkind IN ('r', 'p') AND lower(c.relname) = ANY (%3)); "
               "IF reads IS NOT NULL THEN EXECUTE format('GRANT SELECT ON TABLE %s TO %I', reads, p_role); END IF; "
               "IF writes IS NOT NULL THEN "
               "EXECUTE format('GRANT INSERT, UPDATE, DELETE ON TABLE %s TO %I', writes, p_role); END IF; "
               "FOR t IN SELECT c.relname, g.privs FROM (%6) AS g (tbl, privs) JOIN pg_class c "
               "ON lower(c.relname) = g.tbl AND c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p') "
               "LOOP EXECUTE format('GRANT %s ON TABLE %I TO %I', t.privs, t.relname, p_role); END LOOP; "
               "FOR t IN SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
               "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') AND lower(c.relname) = ANY (%3) "
               "AND lower(c.relname) <> ALL (%2) ORDER BY c.relname LOOP "
               "SELECT string_agg(format('%I', a.attname), ', ' ORDER BY a.attnum) INTO cols FROM pg_attribute a "
               "WHERE a.attrelid = (SELECT oid FROM pg_class WHERE relname = t.relname AND relnamespace = "
               "'public'::regnamespace) AND a.attnum > 0 AND NOT a.attisdropped AND lower(a.attname) <> ALL (%4); "
               "IF cols IS NOT NULL THEN "
               "EXECUTE format('GRANT SELECT (%s) ON TABLE %I TO %I', cols, t.relname, p_role); END IF; "
               "END LOOP; PERFORM xt_grant_ledger_guards(p_role); END $$")
        .arg(pairs.join(QStringLiteral(", ")), textArray(unreadTables()), textArray(rightsTables()),
             textArray(unreadColumns()), textArray(guardedNames), guardedRows);
}

void applyOperatorGrants(Connection& admin, const QString& accountSetDatabase, const QString& roleName,
                         const QString& operatorCode)
{
    if (!isServerEngine(admin.engine()))
        return;
    ensureLoginSessionTable(admin);   // the session functions and the bond's table
    const QString role = quoteIdentifier(roleName);
    const QString database = quoteIdentifier(accountSetDatabase);
    Transaction tx(admin);
    lockGrants(admin);
    // Only this account set's operators connect to it.
    admin.exec(QStringLiteral("REVOKE CONNECT, TEMPORARY ON DATABASE %1 FROM PUBLIC").arg(database));
    admin.exec(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %1").arg(role));
    admin.exec(QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %1").arg(role));
    admin.exec(QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM %2").arg(callableFunctions(), role));
    admin.exec(QStringLiteral("DELETE FROM Xt_OperatorLogin WHERE RoleName = ? OR czybm = ?"),
               {roleName, operatorCode.trimmed()});
    if (admin.query(QStringLiteral("SELECT 1 FROM Gy_Czygl WHERE czybm = ?"), {operatorCode.trimmed()}, 1).isEmpty()) {
        admin.exec(QStringLiteral("REVOKE CONNECT, TEMPORARY ON DATABASE %1 FROM %2").arg(database, role));
        grantSystemDatabaseConnect(admin, roleName, false);
        tx.commit();
        return;
    }
    admin.exec(QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(database, role));
    // The system database only for the company window's functions (company_row.h).
    grantSystemDatabaseConnect(admin, roleName, true);
    admin.exec(QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(role));
    // nextval and lastval; setval needs UPDATE, which no operator's login holds.
    admin.exec(QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %1").arg(role));
    admin.scalar(QStringLiteral("SELECT xt_grant_operator_tables(?, ?)"), {roleName, operatorCode.trimmed()});
    admin.exec(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(callableFunctions(), role));
    admin.exec(QStringLiteral("INSERT INTO Xt_OperatorLogin (RoleName, czybm) VALUES (?, ?)"),
               {roleName, operatorCode.trimmed()});
    tx.commit();
}

void reapplyAccountSetGrants(Connection& admin)
{
    if (!isServerEngine(admin.engine()) || !admin.tableExists(QStringLiteral("Xt_OperatorLogin")))
        return;
    Transaction tx(admin);
    lockGrants(admin);
    admin.exec(QStringLiteral("DELETE FROM Xt_OperatorLogin b WHERE NOT EXISTS "
                              "(SELECT 1 FROM pg_roles r WHERE r.rolname = b.RoleName)"));
    const RecordSet bound =
        admin.query(QStringLiteral("SELECT RoleName, czybm FROM Xt_OperatorLogin ORDER BY RoleName"));
    const QString database = admin.physicalName();
    for (const Row& r : bound)
        applyOperatorGrants(admin, database, r.string(QStringLiteral("RoleName")), r.string(QStringLiteral("czybm")));
    tx.commit();
}

void revokeOperatorGrants(Connection& admin, const QString& roleName)
{
    if (!isServerEngine(admin.engine()))
        return;
    const QString role = quoteIdentifier(roleName);
    const bool bonds = admin.tableExists(QStringLiteral("Xt_OperatorLogin"));
    Transaction tx(admin);
    if (bonds)
        lockGrants(admin);
    admin.exec(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %1").arg(role));
    admin.exec(QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %1").arg(role));
    // Only the functions the role holds a grant on: a REVOKE on every function of the
    // schema warns for each one the administrator does not own (the citext extension's).
    const RecordSet functions = admin.query(
        QStringLiteral("SELECT p.oid::regprocedure::text FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                       "WHERE n.nspname = 'public' AND EXISTS (SELECT 1 FROM aclexplode(p.proacl) a "
                       "JOIN pg_roles r ON r.oid = a.grantee WHERE r.rolname = ?)"),
        {roleName});
    for (const Row& f : functions)
        admin.exec(QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM %2").arg(f.string(0), role));
    admin.exec(QStringLiteral("REVOKE ALL ON SCHEMA public FROM %1").arg(role));
    admin.exec(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM %2").arg(quoteIdentifier(admin.physicalName()), role));
    grantSystemDatabaseConnect(admin, roleName, false);
    if (bonds)
        admin.exec(QStringLiteral("DELETE FROM Xt_OperatorLogin WHERE RoleName = ?"), {roleName});
    tx.commit();
}

}   // namespace qorv::account
