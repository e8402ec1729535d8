#include "database/account/login_session.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/engine_sql.h"
#include "platform/db/transaction.h"
#include "platform/security/random_secret.h"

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
    "CREATE OR REPLACE FUNCTION xt_require_function_right(p_key text) RETURNS void LANGUAGE plpgsql STABLE "
    "SECURITY DEFINER SET search_path = public, pg_temp AS $$ DECLARE who varchar; BEGIN "
    "who := xt_login_operator(); "
    "IF who IS NULL THEN "
    "  IF coalesce(xt_owner_login(), false) THEN RETURN; END IF; "
    "  RAISE EXCEPTION 'login % is no operator of this account set', session_user USING ERRCODE = '42501'; "
    "END IF; "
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
    // Only the operators' logins of this account set run them (granted with
    // their other grants, operator_grants.h); those made before now get them here.
    "DO $$ DECLARE f text; r record; BEGIN "
    "FOREACH f IN ARRAY ARRAY['xt_grant_warehouse(text, text)', 'xt_revoke_warehouse(text, text)', "
    "'xt_set_operator_warehouses(text, text)'] LOOP "
    "EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', f); "
    "FOR r IN SELECT b.RoleName FROM Xt_OperatorLogin b JOIN pg_roles p ON p.rolname = b.RoleName LOOP "
    "EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %I', f, r.RoleName); END LOOP; END LOOP; END $$",
};

// The last function the statements above make: when it exists, every one before it does.
const QString kLastServerFunction = QStringLiteral("xt_set_operator_warehouses(text,text)");

bool serverHoldsSessions(const Connection& conn) { return isServerEngine(conn.engine()); }

bool serverSessionsInstalled(Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT to_regprocedure(?) IS NOT NULL"), {kLastServerFunction}).toBool();
}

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
    for (const char* sql : kServerSessionStatements)
        conn.exec(QString::fromUtf8(sql));
    tx.commit();
}

}   // namespace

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
    bool made = false;
    if (!conn.tableExists(kTable)) {
        try {
            createTable(conn, loginSessionTable());
            made = true;
        } catch (const DbError&) {
            // Another workstation may have created it at the same moment.
            if (!conn.tableExists(kTable))
                throw;
        }
    }
    if (serverHoldsSessions(conn))
        installServerSessions(conn, made);
}

QString openLoginSession(Connection& conn, const QString& operatorCode, const QString& hostName,
                         const QString& previousToken)
{
    ensureLoginSessionTable(conn);
    const QString token = randomSecret(kTokenBytes);
    Transaction tx(conn);
    const RecordSet op = conn.query(QStringLiteral("SELECT c.czybm, c.czymc, c.RoleCode, r.RoleName FROM Gy_Czygl c "
                                                   "JOIN Sys_Role r ON r.RoleCode = c.RoleCode WHERE c.czybm = ?"),
                                    {operatorCode.trimmed()}, 1);
    if (op.isEmpty())
        throw DbError(DbError::Other, QStringLiteral("操作员\"%1\"不存在或其角色不存在!").arg(operatorCode.trimmed()));
    const Row r = op.first();
    const QString previous = previousToken.trimmed().isEmpty() ? QString() : secretDigest(previousToken.trimmed());
    if (serverHoldsSessions(conn)) {
        conn.scalar(QStringLiteral("SELECT xt_open_login_session(?, ?, ?, ?)"),
                    {secretDigest(token), r.string("czybm").trimmed(), hostName.trimmed(), previous});
        tx.commit();
        return token;
    }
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
    if (token.trimmed().isEmpty() || !conn.tableExists(kTable))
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
    if (token.trimmed().isEmpty() || !conn.tableExists(kTable))
        return;
    if (serverHoldsSessions(conn))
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
