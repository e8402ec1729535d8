-- The grants of an operator's own login and the login an operator's own login gives an operator
-- he adds (operator_grants.h), made with the session functions. Bound: the functions an
-- operator's login runs (one text, separated by semicolons), the schema of the installation's
-- owner of its roles (login_roles.h) and the system database.

-- What applyOperatorGrants() gives the login p_role for operator p_code, what it held here taken
-- back and its bond forgotten first: for an operator the account set holds, CONNECT and
-- TEMPORARY on this database, the schema, the sequences (nextval and lastval; setval needs
-- UPDATE), his tables (xt_grant_operator_tables()), the operators' functions and the bond, and
-- CONNECT on the system database (the company window's functions, company_row.h); for none
-- (a NULL code too: revokeOperatorGrants(), before the login is dropped), nothing here, neither
-- on this database, the schema nor any function it held a grant on, and no CONNECT there.
-- Answers whether he is one. The caller holds the bonds' lock.
CREATE OR REPLACE FUNCTION xt_grant_operator_login(p_role text, p_code text)
    RETURNS boolean
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    f text;
    kept boolean;
BEGIN
    EXECUTE format('REVOKE CONNECT, TEMPORARY ON DATABASE %I FROM PUBLIC', current_database());
    EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %I', p_role);
    EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %I', p_role);
    FOREACH f IN ARRAY string_to_array({{callable}}, ';') LOOP
        EXECUTE format('REVOKE ALL ON FUNCTION %s FROM %I', f, p_role);
    END LOOP;
    DELETE FROM Xt_OperatorLogin
    WHERE RoleName = p_role
    OR czybm = trim(p_code);
    kept := EXISTS (SELECT 1 FROM Gy_Czygl WHERE czybm = trim(p_code)::citext);
    IF NOT kept THEN
        -- Only the functions the role holds a grant on: a REVOKE on every function of the
        -- schema warns for each one the owner does not own (the citext extension's).
        FOR f IN
            SELECT p.oid::regprocedure::text
            FROM pg_proc p
            JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE n.nspname = 'public'
            AND EXISTS (
                SELECT 1
                FROM aclexplode(p.proacl) a
                JOIN pg_roles r ON r.oid = a.grantee
                WHERE r.rolname = p_role
            )
        LOOP
            EXECUTE format('REVOKE ALL ON FUNCTION %s FROM %I', f, p_role);
        END LOOP;
        EXECUTE format('REVOKE ALL ON SCHEMA public FROM %I', p_role);
        EXECUTE format('REVOKE ALL ON DATABASE %I FROM %I', current_database(), p_role);
    ELSE
        EXECUTE format('GRANT CONNECT, TEMPORARY ON DATABASE %I TO %I', current_database(), p_role);
        EXECUTE format('GRANT USAGE ON SCHEMA public TO %I', p_role);
        EXECUTE format('GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %I', p_role);
        PERFORM xt_grant_operator_tables(p_role, trim(p_code));
        FOREACH f IN ARRAY string_to_array({{callable}}, ';') LOOP
            EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %I', f, p_role);
        END LOOP;
        INSERT INTO Xt_OperatorLogin (RoleName, czybm)
        VALUES (p_role, trim(p_code));
    END IF;
    -- Every account set's restore and operator save changes the system database's privileges,
    -- each from its own database's connection, where no lock of one meets another's: a change
    -- that meets another's made meanwhile (the server's internal error, which has no code of its
    -- own) is made again on the privileges as that one left them, once for each one changing
    -- them at the same moment.
    IF EXISTS (SELECT 1 FROM pg_database WHERE datname = {{system_database}}) THEN
        FOR attempt IN 1..50 LOOP
            BEGIN
                IF kept THEN
                    EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I', {{system_database}}, p_role);
                ELSE
                    EXECUTE format('REVOKE CONNECT ON DATABASE %I FROM %I', {{system_database}}, p_role);
                END IF;
                EXIT;
            EXCEPTION WHEN internal_error THEN
                IF attempt = 50 OR SQLERRM NOT LIKE '%tuple concurrently updated%' THEN
                    RAISE;
                END IF;
            END;
        END LOOP;
    END IF;
    RETURN kept;
END
$$;

-- The login of operator p_code, whom the caller has just added, where the caller's own login
-- may not make logins: made with the verifier of his password (or one an operator deleted
-- before left behind given it) by the owner's function, which checks the caller's right again
-- from session_user, then granted and bound as applyOperatorGrants() does, CONNECT on the
-- system database included. Only for an operator the account set holds whose code and login no
-- bond names yet: a working operator's login is his own.
CREATE OR REPLACE FUNCTION xt_keep_operator_login(p_code text, p_role text, p_verifier text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM xt_require_rights_window('OpAcc_BS_Operator');
    IF NOT EXISTS (SELECT 1 FROM Gy_Czygl WHERE czybm = trim(p_code)::citext) THEN
        RAISE EXCEPTION 'operator % does not exist', trim(p_code)
            USING ERRCODE = '42501';
    END IF;
    LOCK TABLE Xt_OperatorLogin IN SHARE ROW EXCLUSIVE MODE;
    IF EXISTS (
        SELECT 1
        FROM Xt_OperatorLogin
        WHERE RoleName = p_role
        OR lower(czybm) = lower(trim(p_code))
    ) THEN
        RAISE EXCEPTION 'operator % has a login of his own already', trim(p_code)
            USING ERRCODE = '42501';
    END IF;
    PERFORM {{owner_schema}}.keep_operator_login(p_role, p_verifier);
    PERFORM xt_grant_operator_login(p_role, p_code);
END
$$;
