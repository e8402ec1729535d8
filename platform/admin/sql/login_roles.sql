-- The owner's functions, in the schema named as the owner (one per installation, so that
-- two installations on one server keep theirs apart), made in each database of the installation
-- (login_roles.h). Each runs as the owner with a fixed search path and takes who calls from
-- session_user. Bound as literals: the installation's prefix, the owner, the suite's login, the
-- administrators' note, the lookup login older files share, the lookup logins' group, how the
-- names of those roles of any installation end (a regular expression), and what a workstation's
-- own lookup login is after the prefix (a regular expression).
--
-- A name of the installation: its prefix, then lower-case letters, digits, "_" and "$", never a
-- predefined role's (pg_) nor the owner. A role the functions touch is such a name and holds no
-- attribute beyond LOGIN and CREATEDB. An administrator is the superuser, or a login of the
-- installation with CREATEDB that the owner noted as one (a role cannot write its own note
-- without CREATEROLE); a login of an older build with CREATEDB and CREATEROLE still passes
-- until its next administrator login takes CREATEROLE from it.

CREATE OR REPLACE FUNCTION {{schema}}.named(p_role text)
    RETURNS boolean
    LANGUAGE sql
    STABLE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT coalesce(
        length(p_role) > length({{prefix}})
        AND octet_length(p_role) <= 63
        AND substr(p_role, 1, length({{prefix}})) = {{prefix}}
        AND p_role ~ '^[a-z0-9_$]+$'
        AND p_role !~ '^pg_'
        AND p_role <> {{owner}},
        false
    )
$f$;

-- A lookup login: the one older installation files share, or a workstation's own (the
-- installation's prefix, then the stem and its random suffix).
CREATE OR REPLACE FUNCTION {{schema}}.lookup_named(p_role text)
    RETURNS boolean
    LANGUAGE sql
    STABLE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT {{schema}}.named(p_role)
    AND (
        p_role = {{shared_lookup}}
        OR substr(p_role, length({{prefix}}) + 1) ~ {{own_lookup_pattern}}
    )
$f$;

-- A login the installation made, as the owner recorded it when it made it: its suite's login,
-- the lookup logins' group and the shared lookup login of older files (by their names), a
-- workstation's own lookup login (its name and its note), an administrator (a member of its
-- suite's login, which only the owner grants, or noted as one of this installation's), an
-- operator's login (noted for a database the suite's login owns, one of the installation's
-- account sets), or any other login the owner made (noted 'qorv-login:' and the owner). A name
-- the prefix begins is not enough: another installation's prefix may begin with this one's (or
-- this one's be empty), and other programs' logins may share the server. An administrator's
-- note names the owner; an older build's note (without it) counts with the membership.
CREATE OR REPLACE FUNCTION {{schema}}.ours(p_role text)
    RETURNS boolean
    LANGUAGE sql
    STABLE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT {{schema}}.named(p_role)
    AND (
        p_role IN ({{suite}}, {{shared_lookup}}, {{lookup_group}})
        OR EXISTS (
            SELECT 1
            FROM pg_auth_members a
            JOIN pg_roles s ON s.oid = a.roleid
            JOIN pg_roles m ON m.oid = a.member
            WHERE s.rolname = {{suite}}
            AND m.rolname = p_role
        )
        OR EXISTS (
            SELECT 1
            FROM pg_roles r,
                LATERAL (SELECT shobj_description(r.oid, 'pg_authid') AS note) n
            WHERE r.rolname = p_role
            AND (
                n.note IN ('qorv-login:' || {{owner}}, {{administrator_note}})
                OR ({{schema}}.lookup_named(p_role) AND n.note LIKE 'qorv-lookup:%')
                OR EXISTS (
                    SELECT 1
                    FROM pg_database d
                    JOIN pg_roles o ON o.oid = d.datdba
                    WHERE o.rolname = {{suite}}
                    AND n.note = 'qorv-operator:' || lower(d.datname)
                )
            )
        )
    )
$f$;

-- A login the functions may act on: one the installation made, holding no attribute beyond
-- LOGIN and CREATEDB.
CREATE OR REPLACE FUNCTION {{schema}}.held(p_role text)
    RETURNS boolean
    LANGUAGE sql
    STABLE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT {{schema}}.ours(p_role)
    AND EXISTS (
        SELECT 1
        FROM pg_roles
        WHERE rolname = p_role
        AND NOT rolsuper
        AND NOT rolcreaterole
        AND NOT rolreplication
        AND NOT rolbypassrls
    )
$f$;

-- A workstation's lookup login or the shared one of older files that the functions may act on:
-- a name of that shape that the installation made (ours(): a workstation's by its note, the
-- shared one by its name) and that holds nothing more. A role of a workstation's shape that it
-- did not make, another program's or one a superuser made, stays as it is.
CREATE OR REPLACE FUNCTION {{schema}}.lookup_login(p_role text)
    RETURNS boolean
    LANGUAGE sql
    STABLE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT {{schema}}.lookup_named(p_role)
    AND {{schema}}.held(p_role)
$f$;

-- An administrator of the installation: CREATEDB, and its administrators' note, or an older
-- build's note with the membership in the suite's login.
CREATE OR REPLACE FUNCTION {{schema}}.administrator(p_role text)
    RETURNS boolean
    LANGUAGE sql
    STABLE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT coalesce(
        (
            SELECT r.rolcreatedb
                AND {{schema}}.ours(r.rolname)
                AND shobj_description(r.oid, 'pg_authid') IN ({{administrator_note}}, {{older_administrator_note}})
            FROM pg_roles r
            WHERE r.rolname = p_role
        ),
        false
    )
$f$;

CREATE OR REPLACE FUNCTION {{schema}}.may_manage()
    RETURNS boolean
    LANGUAGE sql
    STABLE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
    SELECT coalesce(
        (
            SELECT r.rolsuper
                OR (r.rolcreatedb AND {{schema}}.named(r.rolname) AND r.rolcreaterole)
                OR {{schema}}.administrator(r.rolname)
            FROM pg_roles r
            WHERE r.rolname = session_user
        ),
        false
    )
$f$;

CREATE OR REPLACE FUNCTION {{schema}}.require_manager()
    RETURNS void
    LANGUAGE plpgsql
    STABLE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF NOT {{schema}}.may_manage() THEN
        RAISE EXCEPTION 'login % may not manage the logins of this installation', session_user
            USING ERRCODE = '42501';
    END IF;
END
$f$;

CREATE OR REPLACE FUNCTION {{schema}}.require_held(p_role text)
    RETURNS void
    LANGUAGE plpgsql
    STABLE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF NOT {{schema}}.held(p_role) THEN
        RAISE EXCEPTION 'role % is no login of this installation', p_role
            USING ERRCODE = '42501';
    END IF;
END
$f$;

CREATE OR REPLACE FUNCTION {{schema}}.require_verifier(p_verifier text)
    RETURNS void
    LANGUAGE plpgsql
    IMMUTABLE
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    IF p_verifier IS NULL OR p_verifier !~ '^SCRAM-SHA-256\$' THEN
        RAISE EXCEPTION 'not a SCRAM-SHA-256 verifier'
            USING ERRCODE = '22023';
    END IF;
END
$f$;

-- A login: none of the server's attributes, CREATEDB for an administrator, who becomes a
-- member of the suite's login as well (he works on the suite's databases as their owner).
-- p_verifier NULL: the login may not log in until it gets a password.
CREATE OR REPLACE FUNCTION {{schema}}.create_login(p_role text, p_verifier text, p_note text, p_admin boolean)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    PERFORM {{schema}}.require_manager();
    IF NOT {{schema}}.named(p_role) THEN
        RAISE EXCEPTION 'role % is no login of this installation', p_role
            USING ERRCODE = '42501';
    END IF;
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_role) THEN
        RAISE EXCEPTION 'role "%" already exists', p_role
            USING ERRCODE = '42710';
    END IF;
    -- The roles an installation knows by their names alone (its suite's login, its owner, its
    -- lookup logins' group, the shared lookup login of older files): this installation's own
    -- only, so that none makes one for an installation whose prefix begins with its own.
    IF p_role ~ {{named_roles_pattern}} AND p_role NOT IN ({{suite}}, {{lookup_group}}, {{shared_lookup}}) THEN
        RAISE EXCEPTION 'role % is another installation''s', p_role
            USING ERRCODE = '42501';
    END IF;
    IF p_verifier IS NOT NULL THEN
        PERFORM {{schema}}.require_verifier(p_verifier);
    END IF;
    -- The note records the login as the installation's (ours()): an operator's names one of its
    -- account sets, the owner's own marks are its own to write, and a workstation's lookup login
    -- is noted by keep_lookup_login() alone, for names of this installation's shape (so that no
    -- installation notes a login of another's shape as a lookup login, which that one would take
    -- for its own).
    IF NOT p_admin
        AND (
            coalesce(p_note, '') ~ '^qorv-(login|administrator|lookup:)'
            OR (
                coalesce(p_note, '') ~ '^qorv-operator:'
                AND NOT EXISTS (
                    SELECT 1
                    FROM pg_database d
                    JOIN pg_roles o ON o.oid = d.datdba
                    WHERE o.rolname = {{suite}}
                    AND p_note = 'qorv-operator:' || lower(d.datname)
                )
            )
        )
    THEN
        RAISE EXCEPTION 'note % is no note of this installation''s logins', p_note
            USING ERRCODE = '42501';
    END IF;
    EXECUTE format(
        'CREATE ROLE %I %s NOSUPERUSER %s NOCREATEROLE NOREPLICATION NOBYPASSRLS PASSWORD %L',
        p_role,
        CASE WHEN p_verifier IS NULL THEN 'NOLOGIN' ELSE 'LOGIN' END,
        CASE WHEN p_admin THEN 'CREATEDB' ELSE 'NOCREATEDB' END,
        p_verifier
    );
    EXECUTE format(
        'COMMENT ON ROLE %I IS %L',
        p_role,
        CASE
            WHEN p_admin THEN {{administrator_note}}
            WHEN coalesce(p_note, '') = '' THEN 'qorv-login:' || {{owner}}
            ELSE p_note
        END
    );
    IF p_admin AND EXISTS (SELECT 1 FROM pg_roles WHERE rolname = {{suite}}) THEN
        EXECUTE format('GRANT %I TO %I', {{suite}}, p_role);
    END IF;
END
$f$;

CREATE OR REPLACE FUNCTION {{schema}}.set_password(p_role text, p_verifier text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    PERFORM {{schema}}.require_manager();
    PERFORM {{schema}}.require_held(p_role);
    PERFORM {{schema}}.require_verifier(p_verifier);
    EXECUTE format('ALTER ROLE %I LOGIN PASSWORD %L', p_role, p_verifier);
END
$f$;

CREATE OR REPLACE FUNCTION {{schema}}.drop_login(p_role text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    PERFORM {{schema}}.require_manager();
    PERFORM {{schema}}.require_held(p_role);
    EXECUTE format('DROP ROLE %I', p_role);
END
$f$;

-- The one role the functions grant: the suite's login, to an administrator.
CREATE OR REPLACE FUNCTION {{schema}}.grant_suite_login(p_member text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    PERFORM {{schema}}.require_manager();
    PERFORM {{schema}}.require_held(p_member);
    IF NOT {{schema}}.administrator(p_member) THEN
        RAISE EXCEPTION 'login % is no administrator', p_member
            USING ERRCODE = '42501';
    END IF;
    EXECUTE format('GRANT %I TO %I', {{suite}}, p_member);
END
$f$;

-- Takes from every login of the installation its membership in a predefined role of the
-- server (pg_*: reading its files, running its programs, ...) and CREATEROLE, which older
-- builds gave the administrators (an administrator keeps his place through the note);
-- answers what it took.
CREATE OR REPLACE FUNCTION {{schema}}.secure_logins()
    RETURNS TABLE (login text, taken text)
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    r record;
BEGIN
    PERFORM {{schema}}.require_manager();
    FOR r IN
        SELECT m.rolname::text AS member, g.rolname::text AS granted
        FROM pg_auth_members a
        JOIN pg_roles m ON m.oid = a.member
        JOIN pg_roles g ON g.oid = a.roleid
        WHERE {{schema}}.ours(m.rolname)
        AND NOT m.rolsuper
        AND g.rolname ~ '^pg_'
        ORDER BY 1, 2
    LOOP
        EXECUTE format('REVOKE %I FROM %I', r.granted, r.member);
        login := r.member;
        taken := r.granted;
        RETURN NEXT;
    END LOOP;
    FOR r IN
        SELECT rolname::text AS member, rolcreatedb
        FROM pg_roles
        WHERE {{schema}}.ours(rolname)
        AND NOT rolsuper
        AND rolcanlogin
        AND rolcreaterole
        ORDER BY 1
    LOOP
        EXECUTE format('ALTER ROLE %I NOCREATEROLE', r.member);
        IF r.rolcreatedb THEN
            EXECUTE format('COMMENT ON ROLE %I IS %L', r.member, {{administrator_note}});
        END IF;
        login := r.member;
        taken := 'CREATEROLE';
        RETURN NEXT;
    END LOOP;
END
$f$;

-- The lookup logins put back as the installation made them (lookup_login(): by their names and
-- notes, never a role of that name the installation did not make), whatever one of them changed
-- for itself: the group that holds their privileges made where missing and unable to log in;
-- no setting of their own (any database); no attribute but LOGIN and INHERIT; members of the
-- group are the lookup logins, the shared login of older files among them, and no role is a
-- member of a lookup login (a login may grant itself to others on this server). Two
-- administrators' logins at once: one after the other (altering one role at once fails).
CREATE OR REPLACE FUNCTION {{schema}}.secure_lookup_logins()
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    r record;
BEGIN
    PERFORM {{schema}}.require_manager();
    PERFORM pg_advisory_xact_lock(hashtext({{lookup_group}}));
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = {{lookup_group}}) THEN
        EXECUTE format(
            'CREATE ROLE %I NOLOGIN NOSUPERUSER INHERIT NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS',
            {{lookup_group}}
        );
        EXECUTE format('COMMENT ON ROLE %I IS %L', {{lookup_group}}, 'qorv-lookup-group');
    END IF;
    PERFORM {{schema}}.require_held({{lookup_group}});
    EXECUTE format('ALTER ROLE %I NOLOGIN NOCREATEDB NOCREATEROLE', {{lookup_group}});
    FOR r IN
        SELECT m.rolname::text AS member, d.datname::text AS db
        FROM pg_db_role_setting s
        JOIN pg_roles m ON m.oid = s.setrole
        LEFT JOIN pg_database d ON d.oid = s.setdatabase
        WHERE (m.rolname = {{lookup_group}} OR {{schema}}.lookup_login(m.rolname))
        AND (s.setdatabase = 0 OR d.oid IS NOT NULL)
    LOOP
        IF r.db IS NULL THEN
            EXECUTE format('ALTER ROLE %I RESET ALL', r.member);
        ELSE
            EXECUTE format('ALTER ROLE %I IN DATABASE %I RESET ALL', r.member, r.db);
        END IF;
    END LOOP;
    FOR r IN
        SELECT rolname::text AS member
        FROM pg_roles
        WHERE {{schema}}.lookup_login(rolname)
    LOOP
        EXECUTE format(
            'ALTER ROLE %I INHERIT NOCREATEDB NOCREATEROLE CONNECTION LIMIT -1 VALID UNTIL %L',
            r.member,
            'infinity'
        );
    END LOOP;
    FOR r IN
        SELECT g.rolname::text AS granted, m.rolname::text AS member
        FROM pg_auth_members a
        JOIN pg_roles g ON g.oid = a.roleid
        JOIN pg_roles m ON m.oid = a.member
        WHERE NOT m.rolsuper
        AND (
            {{schema}}.lookup_login(g.rolname)
            OR (g.rolname = {{lookup_group}} AND NOT {{schema}}.lookup_login(m.rolname))
            OR ({{schema}}.lookup_login(m.rolname) AND g.rolname <> {{lookup_group}})
        )
    LOOP
        EXECUTE format('REVOKE %I FROM %I', r.granted, r.member);
    END LOOP;
    IF {{schema}}.held({{shared_lookup}})
        AND NOT EXISTS (
            SELECT 1
            FROM pg_auth_members a
            JOIN pg_roles g ON g.oid = a.roleid
            JOIN pg_roles m ON m.oid = a.member
            WHERE g.rolname = {{lookup_group}}
            AND m.rolname = {{shared_lookup}}
        )
    THEN
        EXECUTE format('GRANT %I TO %I', {{lookup_group}}, {{shared_lookup}});
    END IF;
END
$f$;

-- A workstation's own lookup login, made or given its password again: LOGIN, the workstation
-- in its note, a member of the group; never the shared login, never another name.
CREATE OR REPLACE FUNCTION {{schema}}.keep_lookup_login(p_role text, p_verifier text, p_note text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
BEGIN
    PERFORM {{schema}}.require_manager();
    IF p_role = {{shared_lookup}} OR NOT {{schema}}.lookup_named(p_role) THEN
        RAISE EXCEPTION 'role % is no lookup login of this installation', p_role
            USING ERRCODE = '42501';
    END IF;
    IF p_note IS NULL OR p_note !~ '^qorv-lookup:' THEN
        RAISE EXCEPTION 'not a lookup login''s note'
            USING ERRCODE = '22023';
    END IF;
    PERFORM {{schema}}.require_verifier(p_verifier);
    PERFORM {{schema}}.secure_lookup_logins();
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_role) THEN
        PERFORM {{schema}}.require_held(p_role);
        EXECUTE format('ALTER ROLE %I LOGIN PASSWORD %L', p_role, p_verifier);
    ELSE
        EXECUTE format(
            'CREATE ROLE %I LOGIN NOSUPERUSER INHERIT NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS PASSWORD %L',
            p_role,
            p_verifier
        );
    END IF;
    EXECUTE format('COMMENT ON ROLE %I IS %L', p_role, p_note);
    IF NOT EXISTS (
        SELECT 1
        FROM pg_auth_members a
        JOIN pg_roles g ON g.oid = a.roleid
        JOIN pg_roles m ON m.oid = a.member
        WHERE g.rolname = {{lookup_group}}
        AND m.rolname = p_role
    ) THEN
        EXECUTE format('GRANT %I TO %I', {{lookup_group}}, p_role);
    END IF;
END
$f$;

-- The login of an operator added in the rights windows by an operator's own login, which may
-- not make logins: made with its password, noted as the login of an operator of this database
-- (one of the installation's account sets), when the caller may manage the logins or is an
-- operator's login of this account set (its note) whose role holds the operator window's right
-- (the account set's own check, which reads who session_user is). An existing login gets the
-- password only when it may not connect here (an operator deleted before left it behind): a
-- working operator's login changes its password itself. Its name is of this account set's
-- operators' shape: the database's name in lower case and "$", or for a long one its first 20
-- characters, "$" and the digest.
CREATE OR REPLACE FUNCTION {{schema}}.keep_operator_login(p_role text, p_verifier text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $f$
DECLARE
    db text := lower(current_database());
    note text := 'qorv-operator:' || lower(current_database());
    stem text := left(lower(current_database()), length({{prefix}}) + 20) || '$';
BEGIN
    IF NOT EXISTS (
        SELECT 1
        FROM pg_database d
        JOIN pg_roles o ON o.oid = d.datdba
        WHERE d.datname = current_database()
        AND o.rolname = {{suite}}
    ) THEN
        RAISE EXCEPTION 'database % is no account set of this installation', current_database()
            USING ERRCODE = '42501';
    END IF;
    IF NOT {{schema}}.may_manage() THEN
        IF NOT {{schema}}.held(session_user)
            OR (
                SELECT shobj_description(oid, 'pg_authid')
                FROM pg_roles
                WHERE rolname = session_user
            ) IS DISTINCT FROM note
            OR coalesce(
                (
                    SELECT pg_get_userbyid(p.proowner)
                    FROM pg_proc p
                    WHERE p.oid = to_regprocedure('public.xt_require_rights_window(text)')
                ),
                ''
            ) <> {{suite}}
        THEN
            RAISE EXCEPTION 'login % may not make operators'' logins here', session_user
                USING ERRCODE = '42501';
        END IF;
        PERFORM public.xt_require_rights_window('OpAcc_BS_Operator');
    END IF;
    IF NOT {{schema}}.named(p_role)
        OR NOT (
            substr(p_role, 1, length(db) + 1) = db || '$'
            OR (substr(p_role, 1, length(stem)) = stem AND p_role ~ '\$[0-9a-f]{16}$')
        )
    THEN
        RAISE EXCEPTION 'role % is no operator''s login of this account set', p_role
            USING ERRCODE = '42501';
    END IF;
    PERFORM {{schema}}.require_verifier(p_verifier);
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = p_role) THEN
        IF NOT {{schema}}.held(p_role)
            OR (
                SELECT shobj_description(oid, 'pg_authid')
                FROM pg_roles
                WHERE rolname = p_role
            ) IS DISTINCT FROM note
            OR has_database_privilege(p_role, current_database(), 'CONNECT')
        THEN
            RAISE EXCEPTION 'login % is no left login of this account set''s operators', p_role
                USING ERRCODE = '42501';
        END IF;
        EXECUTE format('ALTER ROLE %I LOGIN PASSWORD %L', p_role, p_verifier);
    ELSE
        EXECUTE format(
            'CREATE ROLE %I LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS PASSWORD %L',
            p_role,
            p_verifier
        );
        EXECUTE format('COMMENT ON ROLE %I IS %L', p_role, note);
    END IF;
END
$f$;
