#include "database/account/login_session.h"

#include "database/server/ledger_guards.h"
#include "database/server/older_scheme_functions.h"
#include "database/account/operator_grants.h"
#include "database/server/stock_guards.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/engine_sql.h"
#include "platform/db/statement_cache.h"
#include "platform/db/transaction.h"
#include "platform/security/random_secret.h"

#include <QCryptographicHash>
#include <QDate>

#include <memory>

namespace qorv::account {

namespace {

const QString kTable = QStringLiteral("Xt_LoginSession");

// 256 random bits: a token nobody guesses, stored only as its digest.
constexpr int kTokenBytes = 32;

// On a server the sessions, and the bond of each operator's own login role to
// his operator code, are written only by functions the server runs as the
// account set's owner (SECURITY DEFINER): they take the caller from
// session_user, never from what the client passes. The owner's logins (the
// suite's login, the administrator) act for any operator, as the programs did
// before each operator had a login of his own.
const char* const kServerSessionStatements[] = {
    "CREATE TABLE IF NOT EXISTS Xt_OperatorLogin (RoleName varchar(63) PRIMARY KEY, czybm varchar(20) NOT NULL)",
    // The password of an operator an operator's own login added, as the SCRAM verifier his
    // server login is to get: only a login that may make logins makes it
    // (givePendingLogins(), operator_roles.h), the administrator's.
    "CREATE TABLE IF NOT EXISTS Xt_PendingLogin (czybm varchar(20) PRIMARY KEY, Verifier text NOT NULL)",
    "ALTER TABLE Xt_LoginSession ADD COLUMN IF NOT EXISTS LoginRole varchar(63) DEFAULT (session_user)::varchar",
    "CREATE OR REPLACE FUNCTION xt_owner_login() RETURNS boolean LANGUAGE sql STABLE SECURITY DEFINER "
    "SET search_path = public, pg_temp AS $$ SELECT pg_has_role(session_user, d.datdba, 'MEMBER') "
    "FROM pg_database d WHERE d.datname = current_database() $$",
    "CREATE OR REPLACE FUNCTION xt_login_operator() RETURNS varchar LANGUAGE sql STABLE SECURITY DEFINER "
    "SET search_path = public, pg_temp AS $$ SELECT czybm FROM Xt_OperatorLogin "
    "WHERE RoleName = session_user::varchar $$",
    // Who the caller may act for: his own operator, or anyone for the owner's logins.
    "CREATE OR REPLACE FUNCTION xt_acting_operator(p_czybm text) RETURNS varchar LANGUAGE plpgsql STABLE "
    "SECURITY DEFINER SET search_path = public, pg_temp AS $$ DECLARE who varchar; BEGIN "
    "who := xt_login_operator(); "
    "IF who IS NULL THEN "
    "  IF NOT coalesce(xt_owner_login(), false) THEN "
    "    RAISE EXCEPTION 'login % is no operator of this account set', session_user USING ERRCODE = '42501'; "
    "  END IF; RETURN trim(p_czybm); END IF; "
    "IF lower(trim(who)) <> lower(trim(coalesce(p_czybm, ''))) THEN "
    "  RAISE EXCEPTION 'login % acts for operator % only', session_user, trim(who) USING ERRCODE = '42501'; "
    "END IF; RETURN trim(who); END $$",
    "CREATE OR REPLACE FUNCTION xt_open_login_session(p_hash text, p_czybm text, p_host text, p_previous text) "
    "RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$ "
    "DECLARE who varchar; op record; BEGIN "
    "who := xt_acting_operator(p_czybm); "
    "SELECT c.czybm, c.czymc, c.RoleCode, r.RoleName INTO op FROM Gy_Czygl c "
    "JOIN Sys_Role r ON r.RoleCode = c.RoleCode WHERE c.czybm = who::citext; "
    "IF NOT FOUND THEN RAISE EXCEPTION 'operator % or his role does not exist', who; END IF; "
    "IF coalesce(p_previous, '') <> '' THEN DELETE FROM Xt_LoginSession WHERE TokenHash = p_previous::citext "
    "AND (LoginRole = session_user::varchar OR xt_owner_login()); END IF; "
    "INSERT INTO Xt_LoginSession (TokenHash, czybm, RoleCode, Xtczy, HostName, LoginTime, LoginRole) "
    "VALUES (p_hash, trim(op.czybm), trim(op.RoleCode), trim(op.RoleName) || '.' || trim(op.czymc), "
    "trim(p_host), LOCALTIMESTAMP(0), session_user::varchar); END $$",
    // The session of a token, when the caller opened it (or is one of the owner's logins).
    "CREATE OR REPLACE FUNCTION xt_login_session(p_hash text) "
    "RETURNS TABLE (czybm varchar, RoleCode varchar, Xtczy varchar, HostName varchar) LANGUAGE sql STABLE "
    "SECURITY DEFINER SET search_path = public, pg_temp AS $$ "
    "SELECT s.czybm::varchar, s.RoleCode::varchar, s.Xtczy::varchar, s.HostName::varchar "
    "FROM Xt_LoginSession s JOIN Gy_Czygl c ON c.czybm = s.czybm WHERE s.TokenHash = p_hash::citext "
    "AND (s.LoginRole = session_user::varchar OR xt_owner_login()) $$",
    "CREATE OR REPLACE FUNCTION xt_close_login_session(p_hash text) RETURNS void LANGUAGE sql "
    "SECURITY DEFINER SET search_path = public, pg_temp AS $$ DELETE FROM Xt_LoginSession "
    "WHERE TokenHash = p_hash::citext AND (LoginRole = session_user::varchar OR xt_owner_login()) $$",
    // The usage log names the operator of the login that writes it, whatever
    // the client passes.
    "CREATE OR REPLACE FUNCTION xt_log_operator() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER "
    "SET search_path = public, pg_temp AS $$ DECLARE who varchar; BEGIN who := xt_login_operator(); "
    "IF who IS NOT NULL THEN NEW.userid := who; END IF; RETURN NEW; END $$",
    "DO $$ BEGIN IF to_regclass('system_log') IS NOT NULL THEN "
    "DROP TRIGGER IF EXISTS xt_log_operator ON System_Log; "
    "CREATE TRIGGER xt_log_operator BEFORE INSERT OR UPDATE ON System_Log FOR EACH ROW "
    "EXECUTE FUNCTION xt_log_operator(); END IF; END $$",
    // An operator's own password hash: his own row only.
    "CREATE OR REPLACE FUNCTION xt_set_operator_password(p_czybm text, p_hash text, p_day timestamp) RETURNS void "
    "LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$ BEGIN "
    "UPDATE Gy_Czygl SET czmm = p_hash, xgrq = coalesce(p_day, xgrq) "
    "WHERE czybm = xt_acting_operator(p_czybm)::citext; END $$",
    "CREATE OR REPLACE FUNCTION xt_operator_password(p_czybm text) RETURNS TABLE (czmm varchar) LANGUAGE sql "
    "STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$ SELECT c.czmm::varchar FROM Gy_Czygl c "
    "WHERE c.czybm = xt_acting_operator(p_czybm)::citext $$",
    // The warehouse rights (Gy_Whlimit), written by the windows that keep them
    // and by nothing else: the operator of the calling login must hold the
    // window's function right in his role (Sys_RoleFunction), as the window's
    // own check asks; the owner's logins may always.
    // The operator of the calling login, or NULL for the owner's logins, which may do anything;
    // any other login is refused.
    "CREATE OR REPLACE FUNCTION xt_calling_operator() RETURNS varchar LANGUAGE plpgsql STABLE "
    "SECURITY DEFINER SET search_path = public, pg_temp AS $$ DECLARE who varchar; BEGIN "
    "who := xt_login_operator(); "
    "IF who IS NULL AND NOT coalesce(xt_owner_login(), false) THEN "
    "  RAISE EXCEPTION 'login % is no operator of this account set', session_user USING ERRCODE = '42501'; "
    "END IF; RETURN who; END $$",
    "CREATE OR REPLACE FUNCTION xt_require_function_right(p_key text) RETURNS void LANGUAGE plpgsql STABLE "
    "SECURITY DEFINER SET search_path = public, pg_temp AS $$ DECLARE who varchar; BEGIN "
    "who := xt_calling_operator(); "
    "IF who IS NULL THEN RETURN; END IF; "
    "IF NOT EXISTS (SELECT 1 FROM Gy_Czygl c JOIN Sys_RoleFunction f ON f.RoleCode = c.RoleCode "
    "WHERE c.czybm = who::citext AND f.FunctionCode = p_key::citext) THEN "
    "  RAISE EXCEPTION 'operator % lacks the right %', trim(who), p_key USING ERRCODE = '42501'; "
    "END IF; END $$",
    // 0: no such operator, 1: he holds it already, 2: granted.
    "CREATE OR REPLACE FUNCTION xt_grant_warehouse(p_czybm text, p_whcode text) RETURNS integer "
    "LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$ BEGIN "
    "PERFORM xt_require_function_right('Gy_Warehouse_Power'); "
    "IF NOT EXISTS (SELECT 1 FROM Gy_Czygl WHERE czybm = p_czybm::citext) THEN RETURN 0; END IF; "
    "IF EXISTS (SELECT 1 FROM Gy_Whlimit WHERE czybm = p_czybm::citext AND whcode = p_whcode::citext) THEN "
    "RETURN 1; END IF; "
    "INSERT INTO Gy_Whlimit (czybm, whcode) VALUES (p_czybm, p_whcode); RETURN 2; END $$",
    "CREATE OR REPLACE FUNCTION xt_revoke_warehouse(p_czybm text, p_whcode text) RETURNS void "
    "LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$ BEGIN "
    "PERFORM xt_require_function_right('Gy_Warehouse_Power'); "
    "DELETE FROM Gy_Whlimit WHERE czybm = p_czybm::citext AND whcode = p_whcode::citext; END $$",
    // An operator's warehouses replaced by a list (a JSON array of codes);
    // two saves for one operator run one after the other on his row's lock.
    "CREATE OR REPLACE FUNCTION xt_set_operator_warehouses(p_czybm text, p_whcodes text) RETURNS void "
    "LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$ BEGIN "
    "PERFORM xt_require_function_right('Gy_Warehouse_PersonPower'); "
    "PERFORM 1 FROM Gy_Czygl WHERE czybm = p_czybm::citext FOR UPDATE; "
    "DELETE FROM Gy_Whlimit WHERE czybm = p_czybm::citext; "
    "INSERT INTO Gy_Whlimit (czybm, whcode) SELECT p_czybm, w FROM json_array_elements_text(p_whcodes::json) w; "
    "END $$",
    // The rights windows (groups, their rights, roles, role rights, operators) write the
    // rights' tables only through these. Each asks first whether the caller may use the
    // window: the owner's logins may; an operator of the account set when he is its
    // administrator (ManagerFlag set), whom the permissions library opens every rights window
    // for unchecked, or when his role holds the window's function right.
    "CREATE OR REPLACE FUNCTION xt_require_rights_window(p_key text) RETURNS void LANGUAGE plpgsql STABLE "
    "SECURITY DEFINER SET search_path = public, pg_temp AS $$ DECLARE who varchar; BEGIN "
    "who := xt_login_operator(); "
    "IF who IS NOT NULL AND EXISTS (SELECT 1 FROM Gy_Czygl WHERE czybm = who::citext "
    "AND coalesce(ManagerFlag, 0) <> 0) THEN RETURN; END IF; "
    "PERFORM xt_require_function_right(p_key); END $$",
    // The group rights editor saves for the account set's administrator only (ManagerFlag 1).
    "CREATE OR REPLACE FUNCTION xt_require_manager() RETURNS void LANGUAGE plpgsql STABLE "
    "SECURITY DEFINER SET search_path = public, pg_temp AS $$ DECLARE who varchar; BEGIN "
    "who := xt_calling_operator(); "
    "IF who IS NULL THEN RETURN; END IF; "
    "IF NOT EXISTS (SELECT 1 FROM Gy_Czygl WHERE czybm = who::citext AND ManagerFlag = 1) THEN "
    "  RAISE EXCEPTION 'operator % is not the administrator', trim(who) USING ERRCODE = '42501'; "
    "END IF; END $$",
    // The table grants of every operator of a role whose login is bound here follow the
    // role's rights (one writer of the grants at a time, as operator_grants.h says).
    "CREATE OR REPLACE FUNCTION xt_regrant_role(p_role text) RETURNS void LANGUAGE plpgsql "
    "SECURITY DEFINER SET search_path = public, pg_temp AS $$ DECLARE r record; BEGIN "
    "LOCK TABLE Xt_OperatorLogin IN SHARE ROW EXCLUSIVE MODE; "
    "FOR r IN SELECT b.RoleName, b.czybm FROM Xt_OperatorLogin b JOIN Gy_Czygl c ON c.czybm = b.czybm "
    "JOIN pg_roles p ON p.rolname = b.RoleName WHERE c.RoleCode = p_role::citext ORDER BY b.RoleName LOOP "
    "PERFORM xt_grant_operator_tables(r.RoleName, r.czybm); END LOOP; END $$",
    // 0 saved, 1 the code is another group's, 2 the name is.
    "CREATE OR REPLACE FUNCTION xt_save_group(p_add boolean, p_code text, p_name text, p_remark text) "
    "RETURNS integer LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$ BEGIN "
    "PERFORM xt_require_rights_window('OpAcc_BS_Group'); "
    "LOCK TABLE Sys_Group IN SHARE ROW EXCLUSIVE MODE; "
    "IF p_add AND EXISTS (SELECT 1 FROM Sys_Group WHERE GroupCode = p_code::citext) THEN RETURN 1; END IF; "
    "IF EXISTS (SELECT 1 FROM Sys_Group WHERE GroupName = p_name::citext "
    "AND (p_add OR GroupCode <> p_code::citext)) THEN RETURN 2; END IF; "
    "IF p_add THEN INSERT INTO Sys_Group (GroupCode, GroupName, Remark) VALUES (p_code, p_name, p_remark); "
    "ELSE UPDATE Sys_Group SET GroupName = p_name, Remark = p_remark WHERE GroupCode = p_code::citext; END IF; "
    "RETURN 0; END $$",
    // A group's own rights go with it; a role that has it as a member refuses the delete.
    "CREATE OR REPLACE FUNCTION xt_delete_group(p_code text) RETURNS void LANGUAGE plpgsql SECURITY DEFINER "
    "SET search_path = public, pg_temp AS $$ BEGIN "
    "PERFORM xt_require_rights_window('OpAcc_BS_Group'); "
    "DELETE FROM Sys_GroupFunction WHERE GroupCode = p_code::citext; "
    "DELETE FROM Sys_Group WHERE GroupCode = p_code::citext; END $$",
    // A group's rights replaced by a list of keys (a JSON array); a group deleted meanwhile
    // refuses the save.
    "CREATE OR REPLACE FUNCTION xt_save_group_functions(p_code text, p_keys text) RETURNS void "
    "LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$ BEGIN "
    "PERFORM xt_require_manager(); "
    "PERFORM 1 FROM Sys_Group WHERE GroupCode = p_code::citext FOR UPDATE; "
    "IF NOT FOUND THEN RAISE EXCEPTION 'group % does not exist', p_code; END IF; "
    "DELETE FROM Sys_GroupFunction WHERE GroupCode = p_code::citext; "
    "INSERT INTO Sys_GroupFunction (GroupCode, FunctionCode) "
    "SELECT p_code, k FROM json_array_elements_text(p_keys::json) k; END $$",
    // 0 saved, 1 the code is another role's, 2 the name is. The role's member groups are
    // replaced and its rights rebuilt as their distinct rights, read in this transaction.
    "CREATE OR REPLACE FUNCTION xt_save_role(p_add boolean, p_code text, p_name text, p_remark text, "
    "p_department text, p_groups text) RETURNS integer LANGUAGE plpgsql SECURITY DEFINER "
    "SET search_path = public, pg_temp AS $$ BEGIN "
    "PERFORM xt_require_rights_window('OpAcc_BS_Role'); "
    "LOCK TABLE Sys_Role IN SHARE ROW EXCLUSIVE MODE; "
    "IF p_add AND EXISTS (SELECT 1 FROM Sys_Role WHERE RoleCode = p_code::citext) THEN RETURN 1; END IF; "
    "IF EXISTS (SELECT 1 FROM Sys_Role WHERE RoleName = p_name::citext "
    "AND (p_add OR RoleCode <> p_code::citext)) THEN RETURN 2; END IF; "
    "IF p_add THEN "
    "  INSERT INTO Sys_Role (RoleCode, RoleName, Remark, Sys) VALUES (p_code, p_name, p_remark, p_department); "
    "  INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub) VALUES (p_code, p_code); "
    "ELSE UPDATE Sys_Role SET RoleName = p_name, Remark = p_remark, Sys = p_department "
    "WHERE RoleCode = p_code::citext; END IF; "
    "DELETE FROM Sys_RoleGroup WHERE RoleCode = p_code::citext; "
    "INSERT INTO Sys_RoleGroup (RoleCode, GroupCode) SELECT p_code, g FROM json_array_elements_text(p_groups::json) g; "
    "DELETE FROM Sys_RoleFunction WHERE RoleCode = p_code::citext; "
    "INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) SELECT p_code, min(trim(f.FunctionCode)) "
    "FROM Sys_GroupFunction f WHERE f.GroupCode IN (SELECT g::citext FROM json_array_elements_text(p_groups::json) g) "
    "AND trim(f.FunctionCode) <> '' GROUP BY lower(trim(f.FunctionCode)); "
    "PERFORM xt_regrant_role(p_code); RETURN 0; END $$",
    // Its sub-role and member rows go with it, its rights stay; the sessions opened with it end.
    "CREATE OR REPLACE FUNCTION xt_delete_role(p_code text) RETURNS void LANGUAGE plpgsql SECURITY DEFINER "
    "SET search_path = public, pg_temp AS $$ BEGIN "
    "PERFORM xt_require_rights_window('OpAcc_BS_Role'); "
    "DELETE FROM Sys_RoleRole WHERE RoleCode = p_code::citext; "
    "DELETE FROM Sys_RoleGroup WHERE RoleCode = p_code::citext; "
    "DELETE FROM Sys_Role WHERE RoleCode = p_code::citext; "
    "DELETE FROM Xt_LoginSession WHERE RoleCode = p_code::citext; END $$",
    // A role's rights replaced by a list of keys, and with p_subs (a JSON array, NULL: they
    // stay) its sub-roles, the role itself always among them.
    "CREATE OR REPLACE FUNCTION xt_save_role_functions(p_code text, p_keys text, p_subs text) RETURNS void "
    "LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$ BEGIN "
    "PERFORM xt_require_rights_window('OpAcc_RS_Role'); "
    "PERFORM 1 FROM Sys_Role WHERE RoleCode = p_code::citext FOR UPDATE; "
    "IF NOT FOUND THEN RAISE EXCEPTION 'role % does not exist', p_code; END IF; "
    "DELETE FROM Sys_RoleFunction WHERE RoleCode = p_code::citext; "
    "INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode) SELECT p_code, k FROM json_array_elements_text(p_keys::json) k; "
    "IF p_subs IS NOT NULL THEN "
    "  DELETE FROM Sys_RoleRole WHERE RoleCode = p_code::citext; "
    "  INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub) SELECT p_code, s FROM json_array_elements_text(p_subs::json) s; "
    "END IF; "
    "PERFORM xt_regrant_role(p_code); END $$",
    // The operators' saves: an operator's own login sets no other operator's password (his
    // server login's would not follow it); the administrator's logins set any.
    "CREATE OR REPLACE FUNCTION xt_require_own_password(p_add boolean, p_code text, p_hash text) RETURNS void "
    "LANGUAGE plpgsql STABLE SET search_path = public, pg_temp AS $$ DECLARE who varchar; BEGIN "
    "who := xt_login_operator(); "
    "IF p_hash IS NOT NULL AND NOT p_add AND who IS NOT NULL "
    "AND lower(trim(who)) <> lower(trim(p_code)) THEN "
    "  RAISE EXCEPTION 'login % may not set the password of operator %', session_user, trim(p_code) "
    "  USING ERRCODE = '42501'; END IF; END $$",
    // An added operator's password, where the caller may not make his login: its verifier
    // waits for the administrator's next login (givePendingLogins()).
    "CREATE OR REPLACE FUNCTION xt_keep_pending_login(p_code text, p_verifier text) RETURNS void "
    "LANGUAGE plpgsql SET search_path = public, pg_temp AS $$ BEGIN "
    "IF p_verifier IS NULL THEN RETURN; END IF; "
    "IF p_verifier !~ '^SCRAM-SHA-256\\$' THEN RAISE EXCEPTION 'not a SCRAM verifier'; END IF; "
    "INSERT INTO Xt_PendingLogin (czybm, Verifier) VALUES (trim(p_code), p_verifier) "
    "ON CONFLICT (czybm) DO UPDATE SET Verifier = EXCLUDED.Verifier; END $$",
    // 0 saved, 1 the code is another operator's, 2 the name is. p_hash NULL: the stored
    // password stays; an operator's own login sets only his own (his server login's
    // password follows it, which it cannot for another). The grants of his login, when it
    // is bound here, follow his role.
    "CREATE OR REPLACE FUNCTION xt_save_operator(p_add boolean, p_code text, p_name text, p_hash text, "
    "p_role text, p_remark text, p_verifier text) RETURNS integer LANGUAGE plpgsql SECURITY DEFINER "
    "SET search_path = public, pg_temp AS $$ DECLARE r record; BEGIN "
    "PERFORM xt_require_rights_window('OpAcc_BS_Operator'); "
    "PERFORM xt_require_own_password(p_add, p_code, p_hash); "
    "LOCK TABLE Gy_Czygl IN SHARE ROW EXCLUSIVE MODE; "
    "IF p_add AND EXISTS (SELECT 1 FROM Gy_Czygl WHERE czybm = p_code::citext) THEN RETURN 1; END IF; "
    "IF EXISTS (SELECT 1 FROM Gy_Czygl WHERE czymc = p_name::citext "
    "AND (p_add OR czybm <> p_code::citext)) THEN RETURN 2; END IF; "
    "IF p_add THEN INSERT INTO Gy_Czygl (czybm, czmm, RoleCode, czymc, Remark) "
    "VALUES (p_code, p_hash, p_role, p_name, p_remark); "
    "ELSE UPDATE Gy_Czygl SET czymc = p_name, czmm = coalesce(p_hash, czmm), RoleCode = p_role, Remark = p_remark "
    "WHERE czybm = p_code::citext; END IF; "
    "IF p_add THEN PERFORM xt_keep_pending_login(p_code, p_verifier); END IF; "
    "LOCK TABLE Xt_OperatorLogin IN SHARE ROW EXCLUSIVE MODE; "
    "FOR r IN SELECT b.RoleName, b.czybm FROM Xt_OperatorLogin b JOIN pg_roles p ON p.rolname = b.RoleName "
    "WHERE b.czybm = p_code::citext LOOP PERFORM xt_grant_operator_tables(r.RoleName, r.czybm); END LOOP; "
    "RETURN 0; END $$",
    // 0 deleted, 1 refused: the administrator (ManagerFlag set or unknown). His memberships in
    // the older scheme's groups and his sessions go with him; his login, bound here, keeps
    // nothing of this account set (the administrator's logins drop it).
    "CREATE OR REPLACE FUNCTION xt_delete_operator(p_code text) RETURNS integer LANGUAGE plpgsql "
    "SECURITY DEFINER SET search_path = public, pg_temp AS $$ DECLARE r record; BEGIN "
    "PERFORM xt_require_rights_window('OpAcc_BS_Operator'); "
    "IF EXISTS (SELECT 1 FROM Gy_Czygl WHERE czybm = p_code::citext AND coalesce(ManagerFlag, 1) <> 0) THEN "
    "RETURN 1; END IF; "
    "DELETE FROM System_UserGroupInfo WHERE UserId = p_code::citext; "
    "DELETE FROM Xt_LoginSession WHERE czybm = p_code::citext; "
    "DELETE FROM Xt_PendingLogin WHERE czybm = p_code::citext; "
    "DELETE FROM Gy_Czygl WHERE czybm = p_code::citext; "
    "LOCK TABLE Xt_OperatorLogin IN SHARE ROW EXCLUSIVE MODE; "
    "FOR r IN SELECT b.RoleName FROM Xt_OperatorLogin b JOIN pg_roles p ON p.rolname = b.RoleName "
    "WHERE b.czybm = p_code::citext LOOP "
    "  EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %I', r.RoleName); "
    "  EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %I', r.RoleName); "
    "  EXECUTE format('REVOKE ALL ON DATABASE %I FROM %I', current_database(), r.RoleName); "
    "END LOOP; "
    "DELETE FROM Xt_OperatorLogin WHERE czybm = p_code::citext; RETURN 0; END $$",
};

bool serverHoldsSessions(const Connection& conn) { return isServerEngine(conn.engine()); }

// Every statement that makes the server's functions, in order: the fixed ones above, the
// table grants of an operator's login (made from the map of rights to tables), and the
// grants of the functions an operator's login may run to the logins bound before.
const QStringList& serverStatements()
{
    static const QStringList statements = [] {
        QStringList s;
        for (const char* sql : kServerSessionStatements)
            s << QString::fromUtf8(sql);
        s << ledgerGuardStatements();
        s << olderSchemeStatements();
        s << operatorTablesGrantFunction();
        s << stockGuardStatements();
        s << QStringLiteral("DO $$ DECLARE f text; r record; BEGIN "
                            "FOREACH f IN ARRAY string_to_array('%1', ';') LOOP "
                            "EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', f); "
                            "FOR r IN SELECT b.RoleName FROM Xt_OperatorLogin b JOIN pg_roles p "
                            "ON p.rolname = b.RoleName LOOP "
                            "EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %I', f, r.RoleName); END LOOP; "
                            "END LOOP; "
                            "REVOKE ALL ON FUNCTION xt_grant_operator_tables(text, text), xt_regrant_role(text) "
                            "FROM PUBLIC; "
                            // Called only from the functions above, which run as the owner, and
                            // the usage log's trigger, which the server fires without asking.
                            "REVOKE ALL ON FUNCTION xt_owner_login(), xt_acting_operator(text), "
                            "xt_calling_operator(), xt_require_function_right(text), xt_require_manager(), "
                            "xt_require_rights_window(text), xt_require_own_password(boolean, text, text), "
                            "xt_keep_pending_login(text, text), xt_log_operator() FROM PUBLIC; END $$")
                 .arg(operatorCallableFunctions().join(QLatin1Char(';')));
        return s;
    }();
    return statements;
}

// The version of the functions an account set holds is the digest of the statements that
// made them, kept as the comment of the bond's table: a build whose statements differ in
// anything makes them again at the next login of the owner's.
QString functionsVersion()
{
    static const QString version = [] {
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (const QString& sql : serverStatements()) {
            h.addData(sql.toUtf8());
            h.addData(QByteArrayView("\n", 1));
        }
        return QStringLiteral("qorv-functions:") + QString::fromLatin1(h.result().toHex());
    }();
    return version;
}

// Installed: the account set holds this build's version, and every function an operator's
// login runs exists (none was dropped since); as an expression of a select list whose one
// parameter is functionsVersion().
const QString& installedCondition()
{
    static const QString condition = [] {
        QString q = QStringLiteral("coalesce(obj_description(to_regclass('xt_operatorlogin'), 'pg_class') = ?");
        for (const QString& f : operatorCallableFunctions())
            q += QStringLiteral(" AND to_regprocedure('%1') IS NOT NULL").arg(f);
        return q + QStringLiteral(", false)");
    }();
    return condition;
}

bool serverSessionsInstalled(Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT ") + installedCondition(), {functionsVersion()}).toBool();
}

// Whether the session table, and on a server its functions, were found or made on a connection:
// kept there, so that the login's several steps ask once (nothing drops them while it is open).
const StatementCache<int, bool, 1> sessionsReady;

bool knownReady(Connection& conn)
{
    return sessionsReady.of(conn, 0, [] { return false; });
}

void markReady(Connection& conn)
{
    sessionsReady.of(conn, 0, [] { return false; }) = true;
}

// The session table exists, asked once of a connection that found it.
bool sessionTableExists(Connection& conn) { return knownReady(conn) || conn.tableExists(kTable); }

// `again`: the session table was just made anew, and its column of the login
// role with it; every statement runs again (each keeps what exists).
void installServerSessions(Connection& conn, bool again = false)
{
    // A login of the owner's (or the server's superuser) makes the owner's functions. An
    // operator's own login may not; on an account set whose newest functions are missing he
    // works with those it has, until the administrator's next login or grant makes the rest.
    if (!again && (serverSessionsInstalled(conn) || !mayChangeSchema(conn)))
        return;
    Transaction tx(conn);
    // One workstation installs; another waits here and finds them made.
    lockTableAgainstWriters(conn, kTable);
    if (!again && serverSessionsInstalled(conn))
        return;
    for (const QString& sql : serverStatements())
        conn.exec(sql);
    conn.exec(QStringLiteral("COMMENT ON TABLE Xt_OperatorLogin IS '%1'").arg(functionsVersion()));
    tx.commit();
}

}   // namespace

const QStringList& operatorCallableFunctions()
{
    static const QStringList sessionsAndRights {
        QStringLiteral("xt_login_operator()"),
        QStringLiteral("xt_open_login_session(text, text, text, text)"),
        QStringLiteral("xt_login_session(text)"),
        QStringLiteral("xt_close_login_session(text)"),
        QStringLiteral("xt_operator_password(text)"),
        QStringLiteral("xt_set_operator_password(text, text, timestamp without time zone)"),
        QStringLiteral("xt_grant_warehouse(text, text)"),
        QStringLiteral("xt_revoke_warehouse(text, text)"),
        QStringLiteral("xt_set_operator_warehouses(text, text)"),
        QStringLiteral("xt_save_group(boolean, text, text, text)"),
        QStringLiteral("xt_delete_group(text)"),
        QStringLiteral("xt_save_group_functions(text, text)"),
        QStringLiteral("xt_save_role(boolean, text, text, text, text, text)"),
        QStringLiteral("xt_delete_role(text)"),
        QStringLiteral("xt_save_role_functions(text, text, text)"),
        QStringLiteral("xt_save_operator(boolean, text, text, text, text, text, text)"),
        QStringLiteral("xt_delete_operator(text)"),
        QStringLiteral("xt_delete_usage_log(text)"),
        QStringLiteral("xt_stock_writer(text)"),
    };
    // The older user and group windows' own follow the rights windows'.
    static const QStringList f = sessionsAndRights + olderSchemeFunctions();
    return f;
}

Table loginSessionTable()
{
    // clang-format off
    return Table(kTable)
        .varchar("TokenHash", 64).notNull()
        .varchar("czybm", 20).notNull()
        .varchar("RoleCode", 20)
        .nvarchar("Xtczy", 100)
        .nvarchar("HostName", 100)
        .datetime("LoginTime").defaultNow()
        .primaryKey({"TokenHash"})
        .index({"czybm"});
    // clang-format on
}

void ensureLoginSessionTable(Connection& conn)
{
    if (knownReady(conn))
        return;
    // On a server the table and this build's functions are asked of at once: where both are
    // there, as at every login but the first of an account set after a new build, nothing more
    // is sent.
    bool exists = false;
    bool installed = false;
    if (serverHoldsSessions(conn)) {
        static const QString both = QStringLiteral("SELECT to_regclass(?) IS NOT NULL, ") + installedCondition();
        const RecordSet found = conn.query(both, {kTable, functionsVersion()}, 1);
        const Row r = found.first();
        exists = r.toBool(0);
        installed = exists && r.toBool(1);
    } else {
        exists = conn.tableExists(kTable);
    }
    bool made = false;
    if (!exists) {
        try {
            createTable(conn, loginSessionTable());
            made = true;
        } catch (const DbError&) {
            // Another workstation may have created it at the same moment.
            if (!conn.tableExists(kTable))
                throw;
        }
    }
    if (serverHoldsSessions(conn) && !installed)
        installServerSessions(conn, made);
    // What a transaction of the caller's made may still be rolled back with it.
    if (!conn.inTransaction())
        markReady(conn);
}

QString openLoginSession(Connection& conn, const QString& operatorCode, const QString& hostName,
                         const QString& previousToken)
{
    ensureLoginSessionTable(conn);
    const QString token = randomSecret(kTokenBytes);
    const QString previous = previousToken.trimmed().isEmpty() ? QString() : secretDigest(previousToken.trimmed());
    Transaction tx(conn);
    if (serverHoldsSessions(conn)) {
        // The server's function reads his operator and role rows itself, and refuses where
        // either is missing.
        conn.scalar(QStringLiteral("SELECT xt_open_login_session(?, ?, ?, ?)"),
                    {secretDigest(token), operatorCode.trimmed(), hostName.trimmed(), previous});
        tx.commit();
        return token;
    }
    const RecordSet op = conn.query(QStringLiteral("SELECT c.czybm, c.czymc, c.RoleCode, r.RoleName FROM Gy_Czygl c "
                                                   "JOIN Sys_Role r ON r.RoleCode = c.RoleCode WHERE c.czybm = ?"),
                                    {operatorCode.trimmed()}, 1);
    if (op.isEmpty())
        throw DbError(DbError::Other, QStringLiteral("操作员\"%1\"不存在或其角色不存在!").arg(operatorCode.trimmed()));
    const Row r = op.first();
    if (!previous.isEmpty())
        conn.exec(QStringLiteral("DELETE FROM Xt_LoginSession WHERE TokenHash = ?"), {previous});
    conn.exec(QStringLiteral("INSERT INTO Xt_LoginSession (TokenHash, czybm, RoleCode, Xtczy, HostName, LoginTime) "
                             "VALUES (?, ?, ?, ?, ?, ")
                  + conn.sqlNow() + QStringLiteral(")"),
              {secretDigest(token), r.string("czybm").trimmed(), r.string("RoleCode").trimmed(),
               r.string("RoleName").trimmed() + QLatin1Char('.') + r.string("czymc").trimmed(), hostName.trimmed()});
    tx.commit();
    return token;
}

std::optional<LoginSession> findLoginSession(Connection& conn, const QString& token)
{
    if (token.trimmed().isEmpty() || !sessionTableExists(conn))
        return std::nullopt;
    // The operator must still exist: a deleted operator's session is over. A
    // server answers only with a session the caller's own login opened.
    static const QString plain = QStringLiteral("SELECT s.czybm, s.RoleCode, s.Xtczy, s.HostName "
                                                "FROM Xt_LoginSession s JOIN Gy_Czygl c ON c.czybm = s.czybm "
                                                "WHERE s.TokenHash = ?");
    static const QString server = QStringLiteral("SELECT czybm, RoleCode, Xtczy, HostName FROM xt_login_session(?)");
    const QVariantList key {secretDigest(token.trimmed())};
    RecordSet rows;
    if (!serverHoldsSessions(conn)) {
        rows = conn.query(plain, key, 1);
    } else {
        // An account set whose functions were never made (restored from a
        // file of the other engine, no login since) gets them first.
        std::unique_ptr<Savepoint> sp;
        if (conn.inTransaction())
            sp = std::make_unique<Savepoint>(conn);
        try {
            rows = conn.query(server, key, 1);
        } catch (const DbError&) {
            if (sp)
                sp->rollback();
            if (serverSessionsInstalled(conn))
                throw;
            installServerSessions(conn);
            rows = conn.query(server, key, 1);
        }
        if (sp)
            sp->release();
    }
    if (rows.isEmpty())
        return std::nullopt;
    const Row r = rows.first();
    LoginSession s;
    s.operatorCode = r.string("czybm").trimmed();
    s.roleCode = r.string("RoleCode").trimmed();
    s.operatorLabel = r.string("Xtczy").trimmed();
    s.hostName = r.string("HostName").trimmed();
    return s;
}

LoginSession requireLoginSession(Connection& conn, const QString& token, const QString& hostName)
{
    if (token.trimmed().isEmpty())
        throw DbError(DbError::Other, QStringLiteral("登录信息中没有登录凭证,请从系统登录窗口重新登录!"));
    const std::optional<LoginSession> s = findLoginSession(conn, token);
    if (!s)
        throw DbError(DbError::Other, QStringLiteral("登录凭证无效(帐套中没有这次登录),请从系统登录窗口重新登录!"));
    if (s->hostName.compare(hostName.trimmed(), Qt::CaseInsensitive) != 0)
        throw DbError(DbError::Other, QStringLiteral("登录凭证属于另一台工作站,请在本工作站重新登录!"));
    return *s;
}

void closeLoginSession(Connection& conn, const QString& token)
{
    if (token.trimmed().isEmpty() || !sessionTableExists(conn))
        return;
    if (serverHoldsSessions(conn) && !knownReady(conn))
        installServerSessions(conn);
    Transaction tx(conn);
    if (serverHoldsSessions(conn))
        conn.scalar(QStringLiteral("SELECT xt_close_login_session(?)"), {secretDigest(token.trimmed())});
    else
        conn.exec(QStringLiteral("DELETE FROM Xt_LoginSession WHERE TokenHash = ?"), {secretDigest(token.trimmed())});
    tx.commit();
}

std::optional<QString> operatorPasswordHash(Connection& conn, const QString& operatorCode)
{
    static const QString plain = QStringLiteral("SELECT czmm FROM Gy_Czygl WHERE czybm = ?");
    static const QString server = QStringLiteral("SELECT czmm FROM xt_operator_password(?)");
    if (serverHoldsSessions(conn))
        ensureLoginSessionTable(conn);
    const RecordSet rows = conn.query(serverHoldsSessions(conn) ? server : plain, {operatorCode.trimmed()}, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().string(QStringLiteral("czmm"));
}

void writeOperatorPassword(Connection& conn, const QString& operatorCode, const QString& passwordHash,
                           const QDate& changedOn)
{
    if (serverHoldsSessions(conn))
        ensureLoginSessionTable(conn);
    Transaction tx(conn);
    const QVariant day =
        changedOn.isValid() ? QVariant(changedOn.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime));
    if (serverHoldsSessions(conn))
        conn.scalar(QStringLiteral("SELECT xt_set_operator_password(?, ?, ?)"),
                    {operatorCode.trimmed(), passwordHash, day});
    else if (changedOn.isValid())
        conn.exec(QStringLiteral("UPDATE Gy_Czygl SET czmm = ?, xgrq = ? WHERE czybm = ?"),
                  {passwordHash, changedOn, operatorCode.trimmed()});
    else
        conn.exec(QStringLiteral("UPDATE Gy_Czygl SET czmm = ? WHERE czybm = ?"),
                  {passwordHash, operatorCode.trimmed()});
    tx.commit();
}

void endSessions(Connection& conn, SessionsOf owner, const QString& code)
{
    if (!conn.tableExists(kTable))
        return;
    conn.exec(owner == SessionsOf::Operator ? QStringLiteral("DELETE FROM Xt_LoginSession WHERE czybm = ?")
                                            : QStringLiteral("DELETE FROM Xt_LoginSession WHERE RoleCode = ?"),
              {code.trimmed()});
}

}   // namespace qorv::account
