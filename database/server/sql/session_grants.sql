-- Last of the session functions' statements: the functions an operator's login runs
-- (bound as one text, separated by semicolons) taken from PUBLIC and granted to the logins bound before;
-- the helpers only the owner's functions call taken from PUBLIC; the check of the rights
-- windows' callers granted to the installation's owner of its roles, whose function that makes
-- an added operator's login asks it (login_roles.h).
DO $$
DECLARE
    f text;
    r record;
BEGIN
    FOREACH f IN ARRAY string_to_array({{callable}}, ';') LOOP
        EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', f);
        FOR r IN
            SELECT b.RoleName
            FROM Xt_OperatorLogin b
            JOIN pg_roles p ON p.rolname = b.RoleName
        LOOP
            EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %I', f, r.RoleName);
        END LOOP;
    END LOOP;
    REVOKE ALL ON FUNCTION xt_grant_operator_tables(text, text), xt_regrant_role(text),
        xt_grant_operator_login(text, text) FROM PUBLIC;
    -- Called only from the functions above, which run as the owner, and the usage log's trigger,
    -- which the server fires without asking.
    REVOKE ALL ON FUNCTION xt_owner_login(), xt_acting_operator(text),
        xt_calling_operator(), xt_require_function_right(text), xt_require_manager(),
        xt_require_rights_window(text), xt_require_own_password(boolean, text, text),
        xt_keep_pending_login(text, text), xt_log_operator(),
        xt_code_name_taken(text, text, text, boolean, text, text) FROM PUBLIC;
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = {{owner}}) THEN
        EXECUTE format('GRANT EXECUTE ON FUNCTION xt_require_rights_window(text) TO %I', {{owner}});
    END IF;
END
$$;
