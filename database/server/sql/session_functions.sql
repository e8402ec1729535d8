-- The session functions of an account set (login_session.h): the sessions, the bond of each
-- operator's own login to his operator, the passwords, and the writes of the warehouse rights and
-- the rights windows, each run as the owner (SECURITY DEFINER) and checking its caller itself.
-- Installed together with the guards and grants (session_functions.h), versioned by the digest
-- of all their statements.

CREATE TABLE IF NOT EXISTS Xt_OperatorLogin (
    RoleName varchar(63) PRIMARY KEY,
    czybm varchar(20) NOT NULL
);

-- The password of an operator an operator's own login added, as the SCRAM verifier his
-- server login is to get: only a login that may make logins makes it
-- (givePendingLogins(), operator_roles.h), the administrator's.
CREATE TABLE IF NOT EXISTS Xt_PendingLogin (
    czybm varchar(20) PRIMARY KEY,
    Verifier text NOT NULL
);

-- The login that opened a session; where the column is there already without its default (a
-- table made again from the set's own record, which does not name it), the default comes back.
ALTER TABLE Xt_LoginSession
    ADD COLUMN IF NOT EXISTS LoginRole varchar(63) DEFAULT (session_user)::varchar;
ALTER TABLE Xt_LoginSession
    ALTER COLUMN LoginRole SET DEFAULT (session_user)::varchar;

-- A trigger made where its table, and each table its function reads beside it (p_needs), exists
-- (an account set of an older kind lacks some): the trigger of that name dropped from the table,
-- then CREATE TRIGGER p_trigger p_events ON p_table p_rest. Run by the install as the installer,
-- for the triggers every file of the server's functions makes.
CREATE OR REPLACE FUNCTION xt_create_trigger(p_table text, p_trigger text, p_events text, p_rest text,
        p_needs text[] DEFAULT '{}')
    RETURNS void
    LANGUAGE plpgsql
    SET search_path = public, pg_temp
AS $$
DECLARE
    t regclass := to_regclass(p_table);
BEGIN
    IF t IS NULL OR EXISTS (SELECT 1 FROM unnest(p_needs) n WHERE to_regclass(n) IS NULL) THEN
        RETURN;
    END IF;
    EXECUTE format('DROP TRIGGER IF EXISTS %I ON %s', p_trigger, t);
    EXECUTE format('CREATE TRIGGER %I %s ON %s %s', p_trigger, p_events, t, p_rest);
END
$$;

REVOKE ALL ON FUNCTION xt_create_trigger(text, text, text, text, text[]) FROM PUBLIC;

-- The operators' own logins bound here that the server still has, in name order: the guards'
-- files give those bound before them what this build's grants say.
CREATE OR REPLACE FUNCTION xt_bound_logins()
    RETURNS SETOF varchar
    LANGUAGE sql
    STABLE
    SET search_path = public, pg_temp
AS $$
    SELECT b.RoleName
    FROM Xt_OperatorLogin b
    JOIN pg_roles p ON p.rolname = b.RoleName
    ORDER BY b.RoleName
$$;

REVOKE ALL ON FUNCTION xt_bound_logins() FROM PUBLIC;

-- Whether the caller is a login of the owner's, and the operator of an operator's login. In
-- PL/pgSQL, whose plans the server keeps for the session: a sql function with a search path of
-- its own is planned again at every call, which the guards' triggers pay on every write.
CREATE OR REPLACE FUNCTION xt_owner_login()
    RETURNS boolean
    LANGUAGE plpgsql
    STABLE
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    RETURN pg_has_role(session_user, 'pg_database_owner', 'MEMBER');
END
$$;

CREATE OR REPLACE FUNCTION xt_login_operator()
    RETURNS varchar
    LANGUAGE plpgsql
    STABLE
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    RETURN (
        SELECT czybm
        FROM Xt_OperatorLogin
        WHERE RoleName = session_user::varchar
    );
END
$$;

-- Who the caller may act for: his own operator, or anyone for the owner's logins.
CREATE OR REPLACE FUNCTION xt_acting_operator(p_czybm text)
    RETURNS varchar
    LANGUAGE plpgsql
    STABLE
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
BEGIN
    who := xt_login_operator();
    IF who IS NULL THEN
        IF NOT coalesce(xt_owner_login(), false) THEN
            RAISE EXCEPTION 'login % is no operator of this account set', session_user
                USING ERRCODE = '42501';
        END IF;
        RETURN trim(p_czybm);
    END IF;
    IF lower(trim(who)) <> lower(trim(coalesce(p_czybm, ''))) THEN
        RAISE EXCEPTION 'login % acts for operator % only', session_user, trim(who)
            USING ERRCODE = '42501';
    END IF;
    RETURN trim(who);
END
$$;

-- It answers with the session row it wrote, so that the login that opened it need not read it
-- back; an operator or role that is missing is refused in the words the login window shows on
-- SQLite. A build whose function answered nothing had another result type, which a replacement
-- cannot change: it is dropped first (the grants are given again with the others below).
DROP FUNCTION IF EXISTS xt_open_login_session(text, text, text, text);
CREATE FUNCTION xt_open_login_session(p_hash text, p_czybm text, p_host text, p_previous text)
    RETURNS TABLE (czybm varchar, RoleCode varchar, Xtczy varchar, HostName varchar)
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    who varchar;
    op record;
BEGIN
    who := xt_acting_operator(p_czybm);
    SELECT c.czybm, c.czymc, c.RoleCode, r.RoleName
    INTO op
    FROM Gy_Czygl c
    JOIN Sys_Role r ON r.RoleCode = c.RoleCode
    WHERE c.czybm = who::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION '操作员"%"不存在或其角色不存在!', who;
    END IF;
    IF coalesce(p_previous, '') <> '' THEN
        DELETE FROM Xt_LoginSession s
        WHERE s.TokenHash = p_previous::citext
        AND (s.LoginRole = session_user::varchar OR xt_owner_login());
    END IF;
    INSERT INTO Xt_LoginSession AS s (TokenHash, czybm, RoleCode, Xtczy, HostName, LoginTime, LoginRole)
    VALUES (p_hash, trim(op.czybm), trim(op.RoleCode), trim(op.RoleName) || '.' || trim(op.czymc),
        trim(p_host), LOCALTIMESTAMP(0), session_user::varchar)
    RETURNING s.czybm::varchar, s.RoleCode::varchar, s.Xtczy::varchar, s.HostName::varchar
    INTO czybm, RoleCode, Xtczy, HostName;
    RETURN NEXT;
END
$$;

-- The session of a token, when the caller opened it (or is one of the owner's logins).
CREATE OR REPLACE FUNCTION xt_login_session(p_hash text)
    RETURNS TABLE (czybm varchar, RoleCode varchar, Xtczy varchar, HostName varchar)
    LANGUAGE sql
    STABLE
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
    SELECT s.czybm::varchar, s.RoleCode::varchar, s.Xtczy::varchar, s.HostName::varchar
    FROM Xt_LoginSession s
    JOIN Gy_Czygl c ON c.czybm = s.czybm
    WHERE s.TokenHash = p_hash::citext
    AND (s.LoginRole = session_user::varchar OR xt_owner_login())
$$;

CREATE OR REPLACE FUNCTION xt_close_login_session(p_hash text)
    RETURNS void
    LANGUAGE sql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
    DELETE FROM Xt_LoginSession
    WHERE TokenHash = p_hash::citext
    AND (LoginRole = session_user::varchar OR xt_owner_login())
$$;

-- The usage log names the operator of the login that writes it, whatever
-- the client passes.
CREATE OR REPLACE FUNCTION xt_log_operator()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
BEGIN
    who := xt_login_operator();
    IF who IS NOT NULL THEN
        NEW.userid := who;
    END IF;
    RETURN NEW;
END
$$;

SELECT xt_create_trigger('system_log', 'xt_log_operator', 'BEFORE INSERT OR UPDATE', $t$
    FOR EACH ROW
    EXECUTE FUNCTION xt_log_operator()
$t$);

-- An operator's own password hash: his own row only.
CREATE OR REPLACE FUNCTION xt_set_operator_password(p_czybm text, p_hash text, p_day timestamp)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    UPDATE Gy_Czygl
    SET czmm = p_hash, xgrq = coalesce(p_day, xgrq)
    WHERE czybm = xt_acting_operator(p_czybm)::citext;
END
$$;

CREATE OR REPLACE FUNCTION xt_operator_password(p_czybm text)
    RETURNS TABLE (czmm varchar)
    LANGUAGE sql
    STABLE
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
    SELECT c.czmm::varchar
    FROM Gy_Czygl c
    WHERE c.czybm = xt_acting_operator(p_czybm)::citext
$$;

-- The warehouse rights (Gy_Whlimit), written by the windows that keep them
-- and by nothing else: the operator of the calling login must hold the
-- window's function right in his role (Sys_RoleFunction), as the window's
-- own check asks; the owner's logins may always.
-- The operator of the calling login, or NULL for the owner's logins, which may do anything;
-- any other login is refused.
CREATE OR REPLACE FUNCTION xt_calling_operator()
    RETURNS varchar
    LANGUAGE plpgsql
    STABLE
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
BEGIN
    who := xt_login_operator();
    IF who IS NULL AND NOT coalesce(xt_owner_login(), false) THEN
        RAISE EXCEPTION 'login % is no operator of this account set', session_user
            USING ERRCODE = '42501';
    END IF;
    RETURN who;
END
$$;

CREATE OR REPLACE FUNCTION xt_require_function_right(p_key text)
    RETURNS void
    LANGUAGE plpgsql
    STABLE
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
BEGIN
    who := xt_calling_operator();
    IF who IS NULL THEN
        RETURN;
    END IF;
    IF NOT EXISTS (
        SELECT 1
        FROM Gy_Czygl c
        JOIN Sys_RoleFunction f ON f.RoleCode = c.RoleCode
        WHERE c.czybm = who::citext
        AND f.FunctionCode = p_key::citext
    ) THEN
        RAISE EXCEPTION 'operator % lacks the right %', trim(who), p_key
            USING ERRCODE = '42501';
    END IF;
END
$$;

-- 0: no such operator, 1: he holds it already, 2: granted.
CREATE OR REPLACE FUNCTION xt_grant_warehouse(p_czybm text, p_whcode text)
    RETURNS integer
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM xt_require_function_right('Gy_Warehouse_Power');
    IF NOT EXISTS (SELECT 1 FROM Gy_Czygl WHERE czybm = p_czybm::citext) THEN
        RETURN 0;
    END IF;
    IF EXISTS (
        SELECT 1
        FROM Gy_Whlimit
        WHERE czybm = p_czybm::citext
        AND whcode = p_whcode::citext
    ) THEN
        RETURN 1;
    END IF;
    INSERT INTO Gy_Whlimit (czybm, whcode)
    VALUES (p_czybm, p_whcode);
    RETURN 2;
END
$$;

CREATE OR REPLACE FUNCTION xt_revoke_warehouse(p_czybm text, p_whcode text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM xt_require_function_right('Gy_Warehouse_Power');
    DELETE FROM Gy_Whlimit
    WHERE czybm = p_czybm::citext
    AND whcode = p_whcode::citext;
END
$$;

-- An operator's warehouses replaced by a list (a JSON array of codes);
-- two saves for one operator run one after the other on his row's lock.
CREATE OR REPLACE FUNCTION xt_set_operator_warehouses(p_czybm text, p_whcodes text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM xt_require_function_right('Gy_Warehouse_PersonPower');
    PERFORM 1
    FROM Gy_Czygl
    WHERE czybm = p_czybm::citext
    FOR UPDATE;
    DELETE FROM Gy_Whlimit
    WHERE czybm = p_czybm::citext;
    INSERT INTO Gy_Whlimit (czybm, whcode)
    SELECT p_czybm, w
    FROM json_array_elements_text(p_whcodes::json) w;
END
$$;

-- The rights windows (groups, their rights, roles, role rights, operators) write the
-- rights' tables only through these. Each asks first whether the caller may use the
-- window: the owner's logins may; an operator of the account set when he is its
-- administrator (ManagerFlag set), whom the permissions library opens every rights window
-- for unchecked, or when his role holds the window's function right.
CREATE OR REPLACE FUNCTION xt_require_rights_window(p_key text)
    RETURNS void
    LANGUAGE plpgsql
    STABLE
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
BEGIN
    who := xt_login_operator();
    IF who IS NOT NULL AND EXISTS (
        SELECT 1
        FROM Gy_Czygl
        WHERE czybm = who::citext
        AND coalesce(ManagerFlag, 0) <> 0
    ) THEN
        RETURN;
    END IF;
    PERFORM xt_require_function_right(p_key);
END
$$;

-- The group rights editor saves for the account set's administrator only (ManagerFlag 1).
CREATE OR REPLACE FUNCTION xt_require_manager()
    RETURNS void
    LANGUAGE plpgsql
    STABLE
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
BEGIN
    who := xt_calling_operator();
    IF who IS NULL THEN
        RETURN;
    END IF;
    IF NOT EXISTS (
        SELECT 1
        FROM Gy_Czygl
        WHERE czybm = who::citext
        AND ManagerFlag = 1
    ) THEN
        RAISE EXCEPTION 'operator % is not the administrator', trim(who)
            USING ERRCODE = '42501';
    END IF;
END
$$;

-- The table grants of every operator of a role whose login is bound here follow the
-- role's rights (one writer of the grants at a time, as operator_grants.h says).
CREATE OR REPLACE FUNCTION xt_regrant_role(p_role text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    r record;
BEGIN
    LOCK TABLE Xt_OperatorLogin IN SHARE ROW EXCLUSIVE MODE;
    FOR r IN
        SELECT b.RoleName, b.czybm
        FROM Xt_OperatorLogin b
        JOIN Gy_Czygl c ON c.czybm = b.czybm
        JOIN pg_roles p ON p.rolname = b.RoleName
        WHERE c.RoleCode = p_role::citext
        ORDER BY b.RoleName
    LOOP
        PERFORM xt_grant_operator_tables(r.RoleName, r.czybm);
    END LOOP;
END
$$;

-- The check of a group's or a role's save: 1 where an added row's code is taken, 2 where
-- another row holds the name, else 0. The table is locked against another save of it until the
-- transaction ends, so that two clerks never store one code or one name. Table and columns are
-- the callers' own constants, named in lower case.
CREATE OR REPLACE FUNCTION xt_code_name_taken(p_table text, p_code_column text, p_name_column text,
        p_add boolean, p_code text, p_name text)
    RETURNS integer
    LANGUAGE plpgsql
    SET search_path = public, pg_temp
AS $$
DECLARE
    taken boolean;
BEGIN
    EXECUTE format('LOCK TABLE %I IN SHARE ROW EXCLUSIVE MODE', p_table);
    IF p_add THEN
        EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE %I = $1::citext)', p_table, p_code_column)
        INTO taken
        USING p_code;
        IF taken THEN
            RETURN 1;
        END IF;
    END IF;
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE %I = $1::citext AND ($3 OR %I <> $2::citext))',
        p_table, p_name_column, p_code_column)
    INTO taken
    USING p_name, p_code, p_add;
    RETURN CASE WHEN taken THEN 2 ELSE 0 END;
END
$$;

-- 0 saved, 1 the code is another group's, 2 the name is.
CREATE OR REPLACE FUNCTION xt_save_group(p_add boolean, p_code text, p_name text, p_remark text)
    RETURNS integer
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    taken integer;
BEGIN
    PERFORM xt_require_rights_window('OpAcc_BS_Group');
    taken := xt_code_name_taken('sys_group', 'groupcode', 'groupname', p_add, p_code, p_name);
    IF taken <> 0 THEN
        RETURN taken;
    END IF;
    IF p_add THEN
        INSERT INTO Sys_Group (GroupCode, GroupName, Remark)
        VALUES (p_code, p_name, p_remark);
    ELSE
        UPDATE Sys_Group
        SET GroupName = p_name, Remark = p_remark
        WHERE GroupCode = p_code::citext;
    END IF;
    RETURN 0;
END
$$;

-- A group's own rights go with it; a role that has it as a member refuses the delete.
CREATE OR REPLACE FUNCTION xt_delete_group(p_code text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM xt_require_rights_window('OpAcc_BS_Group');
    DELETE FROM Sys_GroupFunction
    WHERE GroupCode = p_code::citext;
    DELETE FROM Sys_Group
    WHERE GroupCode = p_code::citext;
END
$$;

-- A group's rights replaced by a list of keys (a JSON array); a group deleted meanwhile
-- refuses the save.
CREATE OR REPLACE FUNCTION xt_save_group_functions(p_code text, p_keys text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM xt_require_manager();
    PERFORM 1
    FROM Sys_Group
    WHERE GroupCode = p_code::citext
    FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION '权限组"%"已不存在', p_code;
    END IF;
    DELETE FROM Sys_GroupFunction
    WHERE GroupCode = p_code::citext;
    INSERT INTO Sys_GroupFunction (GroupCode, FunctionCode)
    SELECT p_code, k
    FROM json_array_elements_text(p_keys::json) k;
END
$$;

-- 0 saved, 1 the code is another role's, 2 the name is. The role's member groups are
-- replaced and its rights rebuilt as their distinct rights, read in this transaction.
CREATE OR REPLACE FUNCTION xt_save_role(p_add boolean, p_code text, p_name text, p_remark text,
        p_department text, p_groups text)
    RETURNS integer
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    taken integer;
BEGIN
    PERFORM xt_require_rights_window('OpAcc_BS_Role');
    taken := xt_code_name_taken('sys_role', 'rolecode', 'rolename', p_add, p_code, p_name);
    IF taken <> 0 THEN
        RETURN taken;
    END IF;
    IF p_add THEN
        INSERT INTO Sys_Role (RoleCode, RoleName, Remark, Sys)
        VALUES (p_code, p_name, p_remark, p_department);
        INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub)
        VALUES (p_code, p_code);
    ELSE
        UPDATE Sys_Role
        SET RoleName = p_name, Remark = p_remark, Sys = p_department
        WHERE RoleCode = p_code::citext;
    END IF;
    DELETE FROM Sys_RoleGroup
    WHERE RoleCode = p_code::citext;
    INSERT INTO Sys_RoleGroup (RoleCode, GroupCode)
    SELECT p_code, g
    FROM json_array_elements_text(p_groups::json) g;
    DELETE FROM Sys_RoleFunction
    WHERE RoleCode = p_code::citext;
    INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode)
    SELECT p_code, min(trim(f.FunctionCode))
    FROM Sys_GroupFunction f
    WHERE f.GroupCode IN (SELECT g::citext FROM json_array_elements_text(p_groups::json) g)
    AND trim(f.FunctionCode) <> ''
    GROUP BY lower(trim(f.FunctionCode));
    PERFORM xt_regrant_role(p_code);
    RETURN 0;
END
$$;

-- Its sub-role and member rows go with it, its rights stay; the sessions opened with it end.
CREATE OR REPLACE FUNCTION xt_delete_role(p_code text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM xt_require_rights_window('OpAcc_BS_Role');
    DELETE FROM Sys_RoleRole
    WHERE RoleCode = p_code::citext;
    DELETE FROM Sys_RoleGroup
    WHERE RoleCode = p_code::citext;
    DELETE FROM Sys_Role
    WHERE RoleCode = p_code::citext;
    DELETE FROM Xt_LoginSession
    WHERE RoleCode = p_code::citext;
END
$$;

-- A role's rights replaced by a list of keys, and with p_subs (a JSON array, NULL: they
-- stay) its sub-roles, the role itself always among them.
CREATE OR REPLACE FUNCTION xt_save_role_functions(p_code text, p_keys text, p_subs text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM xt_require_rights_window('OpAcc_RS_Role');
    PERFORM 1
    FROM Sys_Role
    WHERE RoleCode = p_code::citext
    FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION '角色"%"已不存在', p_code;
    END IF;
    DELETE FROM Sys_RoleFunction
    WHERE RoleCode = p_code::citext;
    INSERT INTO Sys_RoleFunction (RoleCode, FunctionCode)
    SELECT p_code, k
    FROM json_array_elements_text(p_keys::json) k;
    IF p_subs IS NOT NULL THEN
        DELETE FROM Sys_RoleRole
        WHERE RoleCode = p_code::citext;
        INSERT INTO Sys_RoleRole (RoleCode, RoleCodeSub)
        SELECT p_code, s
        FROM json_array_elements_text(p_subs::json) s;
    END IF;
    PERFORM xt_regrant_role(p_code);
END
$$;

-- The operators' saves: an operator's own login sets no other operator's password (his
-- server login's would not follow it); the administrator's logins set any.
CREATE OR REPLACE FUNCTION xt_require_own_password(p_add boolean, p_code text, p_hash text)
    RETURNS void
    LANGUAGE plpgsql
    STABLE
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
BEGIN
    who := xt_login_operator();
    IF p_hash IS NOT NULL AND NOT p_add AND who IS NOT NULL
        AND lower(trim(who)) <> lower(trim(p_code)) THEN
        RAISE EXCEPTION 'login % may not set the password of operator %', session_user, trim(p_code)
            USING ERRCODE = '42501';
    END IF;
END
$$;

-- An added operator's password, where the caller may not make his login: its verifier
-- waits for the administrator's next login (givePendingLogins()).
CREATE OR REPLACE FUNCTION xt_keep_pending_login(p_code text, p_verifier text)
    RETURNS void
    LANGUAGE plpgsql
    SET search_path = public, pg_temp
AS $$
BEGIN
    IF p_verifier IS NULL THEN
        RETURN;
    END IF;
    IF p_verifier !~ '^SCRAM-SHA-256\$' THEN
        RAISE EXCEPTION 'not a SCRAM verifier';
    END IF;
    INSERT INTO Xt_PendingLogin (czybm, Verifier)
    VALUES (trim(p_code), p_verifier)
    ON CONFLICT (czybm) DO UPDATE
    SET Verifier = EXCLUDED.Verifier;
END
$$;

-- 0 saved, 1 the code is another operator's, 2 the name is. p_hash NULL: the stored
-- password stays; an operator's own login sets only his own (his server login's
-- password follows it, which it cannot for another). The grants of his login, when it
-- is bound here, follow his role.
CREATE OR REPLACE FUNCTION xt_save_operator(p_add boolean, p_code text, p_name text, p_hash text,
        p_role text, p_remark text, p_verifier text)
    RETURNS integer
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    r record;
BEGIN
    PERFORM xt_require_rights_window('OpAcc_BS_Operator');
    PERFORM xt_require_own_password(p_add, p_code, p_hash);
    LOCK TABLE Gy_Czygl IN SHARE ROW EXCLUSIVE MODE;
    IF p_add AND EXISTS (SELECT 1 FROM Gy_Czygl WHERE czybm = p_code::citext) THEN
        RETURN 1;
    END IF;
    IF EXISTS (
        SELECT 1
        FROM Gy_Czygl
        WHERE czymc = p_name::citext
        AND (p_add OR czybm <> p_code::citext)
    ) THEN
        RETURN 2;
    END IF;
    IF p_add THEN
        INSERT INTO Gy_Czygl (czybm, czmm, RoleCode, czymc, Remark)
        VALUES (p_code, p_hash, p_role, p_name, p_remark);
    ELSE
        UPDATE Gy_Czygl
        SET czymc = p_name, czmm = coalesce(p_hash, czmm), RoleCode = p_role, Remark = p_remark
        WHERE czybm = p_code::citext;
    END IF;
    IF p_add THEN
        PERFORM xt_keep_pending_login(p_code, p_verifier);
    END IF;
    LOCK TABLE Xt_OperatorLogin IN SHARE ROW EXCLUSIVE MODE;
    FOR r IN
        SELECT b.RoleName, b.czybm
        FROM Xt_OperatorLogin b
        JOIN pg_roles p ON p.rolname = b.RoleName
        WHERE b.czybm = p_code::citext
    LOOP
        PERFORM xt_grant_operator_tables(r.RoleName, r.czybm);
    END LOOP;
    RETURN 0;
END
$$;

-- 0 deleted, 1 refused: the administrator (ManagerFlag set or unknown). His memberships in
-- the older scheme's groups and his sessions go with him; his login, bound here, keeps
-- nothing of this account set (the administrator's logins drop it).
CREATE OR REPLACE FUNCTION xt_delete_operator(p_code text)
    RETURNS integer
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    r record;
BEGIN
    PERFORM xt_require_rights_window('OpAcc_BS_Operator');
    IF EXISTS (
        SELECT 1
        FROM Gy_Czygl
        WHERE czybm = p_code::citext
        AND coalesce(ManagerFlag, 1) <> 0
    ) THEN
        RETURN 1;
    END IF;
    DELETE FROM System_UserGroupInfo
    WHERE UserId = p_code::citext;
    DELETE FROM Xt_LoginSession
    WHERE czybm = p_code::citext;
    DELETE FROM Xt_PendingLogin
    WHERE czybm = p_code::citext;
    DELETE FROM Gy_Czygl
    WHERE czybm = p_code::citext;
    LOCK TABLE Xt_OperatorLogin IN SHARE ROW EXCLUSIVE MODE;
    FOR r IN
        SELECT b.RoleName
        FROM Xt_OperatorLogin b
        JOIN pg_roles p ON p.rolname = b.RoleName
        WHERE b.czybm = p_code::citext
    LOOP
        EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %I', r.RoleName);
        EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %I', r.RoleName);
        EXECUTE format('REVOKE ALL ON DATABASE %I FROM %I', current_database(), r.RoleName);
    END LOOP;
    DELETE FROM Xt_OperatorLogin
    WHERE czybm = p_code::citext;
    RETURN 0;
END
$$;
