-- The older user and group windows' writes on the server (older_scheme_functions.h), made with
-- the session functions and versioned with them.

-- A group's name is unique among the groups (its own aside when it is edited); its members
-- are replaced by the list (a JSON array of operator codes).
CREATE OR REPLACE FUNCTION xt_save_older_group(p_add boolean, p_id bigint, p_name text, p_explain text,
        p_members text)
    RETURNS integer
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    gid bigint := p_id;
BEGIN
    PERFORM xt_require_rights_window('OpAcc_BS_Operator');
    LOCK TABLE System_UserGroup IN SHARE ROW EXCLUSIVE MODE;
    IF EXISTS (
        SELECT 1
        FROM System_UserGroup
        WHERE GroupName = p_name::citext
        AND (p_add OR Groupid <> p_id)
    ) THEN
        RETURN 2;
    END IF;
    IF p_add THEN
        INSERT INTO System_UserGroup (GroupName, Explain)
        VALUES (p_name, p_explain)
        RETURNING Groupid INTO gid;
    ELSE
        UPDATE System_UserGroup
        SET GroupName = p_name, Explain = p_explain
        WHERE Groupid = p_id;
    END IF;
    DELETE FROM System_UserGroupInfo
    WHERE GroupId = gid;
    INSERT INTO System_UserGroupInfo (GroupId, UserId)
    SELECT gid, m
    FROM json_array_elements_text(p_members::json) m;
    RETURN 0;
END
$$;

-- The group's memberships go with it.
CREATE OR REPLACE FUNCTION xt_delete_older_group(p_name text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM xt_require_rights_window('OpAcc_BS_Operator');
    DELETE FROM System_UserGroupInfo
    WHERE GroupId IN (SELECT Groupid FROM System_UserGroup WHERE GroupName = p_name::citext);
    DELETE FROM System_UserGroup
    WHERE GroupName = p_name::citext;
END
$$;

-- A user: his name unique among the operators, p_hash NULL keeping an edited user's
-- password; an operator's own login sets no other operator's password (his server login's
-- would not follow it). An added user's password, where the caller may not make his login,
-- waits as its verifier for the administrator's (as xt_save_operator leaves it). His
-- groups are replaced by the list (a JSON array of group ids).
CREATE OR REPLACE FUNCTION xt_save_older_user(p_add boolean, p_code text, p_name text, p_hash text,
        p_explain text, p_groups text, p_verifier text)
    RETURNS integer
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM xt_require_rights_window('OpAcc_BS_Operator');
    PERFORM xt_require_own_password(p_add, p_code, p_hash);
    LOCK TABLE Gy_Czygl IN SHARE ROW EXCLUSIVE MODE;
    IF EXISTS (
        SELECT 1
        FROM Gy_Czygl
        WHERE czymc = p_name::citext
        AND czybm <> p_code::citext
    ) THEN
        RETURN 2;
    END IF;
    IF p_add THEN
        INSERT INTO Gy_Czygl (czybm, czymc, czmm, Explain)
        VALUES (p_code, p_name, p_hash, p_explain);
    ELSE
        UPDATE Gy_Czygl
        SET czymc = p_name, czmm = coalesce(p_hash, czmm), Explain = p_explain
        WHERE czybm = p_code::citext;
    END IF;
    IF p_add THEN
        PERFORM xt_keep_pending_login(p_code, p_verifier);
    END IF;
    DELETE FROM System_UserGroupInfo
    WHERE UserId = p_code::citext;
    INSERT INTO System_UserGroupInfo (GroupId, UserId)
    SELECT g::bigint, p_code
    FROM json_array_elements_text(p_groups::json) g;
    RETURN 0;
END
$$;

-- The rights string of a group (by its id) or a user (by his code): "0" and "1" only.
CREATE OR REPLACE FUNCTION xt_save_older_rights(p_kind text, p_owner text, p_rights text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM xt_require_rights_window('OpAcc_BS_Operator');
    IF coalesce(p_rights, '') !~ '^[01]*$' THEN
        RAISE EXCEPTION 'a rights string holds only 0 and 1';
    END IF;
    IF p_kind = 'G' THEN
        UPDATE System_UserGroup
        SET AuthorityID = p_rights
        WHERE Groupid = nullif(trim(p_owner), '')::bigint;
    ELSE
        UPDATE Gy_Czygl
        SET AuthorityID = p_rights
        WHERE czybm = trim(p_owner)::citext;
    END IF;
END
$$;
