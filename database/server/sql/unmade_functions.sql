-- The functions an earlier build made in the account set and this build no longer makes, gone
-- at the install: one left behind keeps running as the owner (SECURITY DEFINER) for every login
-- an earlier build granted it to. The first statement runs before every other of the install,
-- the last after them all, both over the functions of the suite's kind in the account set: in
-- public those whose name begins with xt_, in xt_guard (the stock guards' schema, the suite's
-- alone) all, each the database owner's and no extension's.
--
-- The first gives each of them a cost no statement of the suite declares. CREATE OR REPLACE
-- FUNCTION writes a function's whole definition again, its cost with it, so every function this
-- build makes loses the mark, and a GRANT or REVOKE keeps it; the last drops those still marked.
-- Which transaction wrote a function's row cannot tell them apart: the stock guards' REVOKE ON
-- ALL FUNCTIONS IN SCHEMA xt_guard writes every row there again, and an install inside the
-- upgrade's transaction writes its rows in a savepoint, under an id of its own.
DO $$
DECLARE
    f regprocedure;
BEGIN
    FOR f IN
        SELECT p.oid
        FROM pg_proc p
        JOIN pg_namespace n ON n.oid = p.pronamespace
        WHERE p.prokind = 'f'
            AND (n.nspname = 'xt_guard' OR (n.nspname = 'public' AND starts_with(p.proname, 'xt_')))
            AND p.proowner = (SELECT datdba FROM pg_database WHERE datname = current_database())
            AND NOT EXISTS (SELECT 1 FROM pg_depend d
                WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e')
    LOOP
        EXECUTE format('ALTER FUNCTION %s COST 0.0009765625', f);
    END LOOP;
END $$;

-- A trigger that runs a function dropped here is one this build no longer makes (each of its
-- own runs a function it makes): it goes first, on a partitioned table from the parent's
-- trigger, which takes its partitions' with it. Whatever else needs such a function (a view,
-- a column's default) fails the install, rolled back whole, rather than lose part of a table
-- unseen.
DO $$
DECLARE
    f regprocedure;
    t record;
BEGIN
    FOR f IN
        SELECT p.oid
        FROM pg_proc p
        JOIN pg_namespace n ON n.oid = p.pronamespace
        WHERE p.prokind = 'f'
            AND (n.nspname = 'xt_guard' OR (n.nspname = 'public' AND starts_with(p.proname, 'xt_')))
            AND p.proowner = (SELECT datdba FROM pg_database WHERE datname = current_database())
            AND NOT EXISTS (SELECT 1 FROM pg_depend d
                WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e')
            AND p.procost = 0.0009765625::real
    LOOP
        FOR t IN
            SELECT g.tgname, g.tgrelid::regclass AS tbl
            FROM pg_trigger g
            WHERE g.tgfoid = f AND NOT g.tgisinternal AND g.tgparentid = 0
        LOOP
            EXECUTE format('DROP TRIGGER %I ON %s', t.tgname, t.tbl);
        END LOOP;
        EXECUTE format('DROP FUNCTION %s', f);
    END LOOP;
END $$;
