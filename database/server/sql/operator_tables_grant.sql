-- The table grants of an operator's own login (operator_grants.h), made with the session
-- functions. Revokes what the login held on the tables, then grants: SELECT on every table and
-- view but the unread ones; on the rights' tables SELECT of their columns but the hidden ones;
-- INSERT, UPDATE and DELETE on a table a row of the map of rights names for a function of his
-- role (the map bound as two lists of lower-case texts, key and table), and on no other: a
-- table no row names he only reads; UPDATE of the columns a column entry of such a row names
-- (bound as three lists, key, table and column), those of every such entry of a table together,
-- where no function of his role gives him the table whole (a column grant beside the table's
-- would name only what the table's grant holds already); then the tables the guarded list
-- names, written as its entries say and not by the map's rule (their UPDATE (*) without the
-- columns no operator's login writes, functionWrittenColumns()), and the sequences as
-- xt_grant_ledger_guards() leaves them (ledger_guards.h). A table of the map that holds such a
-- column (a transfer's audit mark, a work order's issued mark) is granted INSERT and DELETE whole
-- and UPDATE of its other columns, and no column entry names one of them.
CREATE OR REPLACE FUNCTION xt_grant_operator_tables(p_role text, p_czybm text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    keys text[];
    guarded text[];
    granted text[];
    owned text[];
    t record;
    cols text;
    reads text;
    writes text;
BEGIN
    SELECT coalesce(array_agg(lower(trim(f.FunctionCode::text))), '{}')
    INTO keys
    FROM Gy_Czygl c
    JOIN Sys_RoleFunction f ON f.RoleCode = c.RoleCode
    WHERE c.czybm = p_czybm::citext;
    EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %I', p_role);
    SELECT coalesce(array_agg(m.tbl) FILTER (WHERE m.fn = ANY (keys)), '{}')
    INTO granted
    FROM unnest(ARRAY[{{map_keys}}]::text[], ARRAY[{{map_tables}}]::text[]) AS m (fn, tbl);
    guarded := ARRAY[{{guarded_names}}]::text[];
    SELECT coalesce(array_agg(DISTINCT split_part(f.col, '.', 1)), '{}')
    INTO owned
    FROM unnest(ARRAY[{{function_columns}}]::text[]) AS f (col);
    SELECT string_agg(format('%I', c.relname), ', ' ORDER BY c.relname),
        string_agg(format('%I', c.relname), ', ' ORDER BY c.relname) FILTER (
            WHERE c.relkind IN ('r', 'p')
            AND lower(c.relname) = ANY (granted)
            AND lower(c.relname) <> ALL (guarded)
            AND lower(c.relname) <> ALL (owned))
    INTO reads, writes
    FROM pg_class c
    JOIN pg_namespace n ON n.oid = c.relnamespace
    WHERE n.nspname = 'public'
    AND c.relkind IN ('r', 'p', 'v', 'm')
    AND lower(c.relname) <> ALL (ARRAY[{{unread_tables}}]::text[])
    AND NOT (c.relkind IN ('r', 'p') AND lower(c.relname) = ANY (ARRAY[{{rights_tables}}]::text[]));
    IF reads IS NOT NULL THEN
        EXECUTE format('GRANT SELECT ON TABLE %s TO %I', reads, p_role);
    END IF;
    IF writes IS NOT NULL THEN
        EXECUTE format('GRANT INSERT, UPDATE, DELETE ON TABLE %s TO %I', writes, p_role);
    END IF;
    -- A table of the map that holds a column only the owner's functions write: INSERT and DELETE
    -- on the table, UPDATE of every other column.
    FOR t IN
        SELECT c.oid, c.relname
        FROM pg_class c
        WHERE c.relnamespace = 'public'::regnamespace
        AND c.relkind IN ('r', 'p')
        AND lower(c.relname) = ANY (granted)
        AND lower(c.relname) = ANY (owned)
        AND lower(c.relname) <> ALL (guarded)
        AND lower(c.relname) <> ALL (ARRAY[{{unread_tables}}]::text[])
        AND lower(c.relname) <> ALL (ARRAY[{{rights_tables}}]::text[])
        ORDER BY c.relname
    LOOP
        SELECT string_agg(format('%I', a.attname), ', ' ORDER BY a.attnum)
        INTO cols
        FROM pg_attribute a
        WHERE a.attrelid = t.oid
        AND a.attnum > 0
        AND NOT a.attisdropped
        AND lower(t.relname || '.' || a.attname) <> ALL (ARRAY[{{function_columns}}]::text[]);
        EXECUTE format('GRANT INSERT, DELETE, UPDATE (%s) ON TABLE %I TO %I', cols, t.relname, p_role);
    END LOOP;
    FOR t IN
        SELECT s.relname, string_agg(format('%I', s.attname), ', ' ORDER BY s.attnum) AS cols
        FROM (
            SELECT DISTINCT c.relname, a.attname, a.attnum
            FROM unnest(ARRAY[{{map_column_keys}}]::text[], ARRAY[{{map_column_tables}}]::text[],
                ARRAY[{{map_columns}}]::text[]) AS m (fn, tbl, col)
            JOIN pg_class c ON lower(c.relname) = m.tbl
                AND c.relnamespace = 'public'::regnamespace
                AND c.relkind IN ('r', 'p')
            JOIN pg_attribute a ON a.attrelid = c.oid
                AND a.attnum > 0
                AND NOT a.attisdropped
                AND lower(a.attname) = m.col
            WHERE m.fn = ANY (keys)
            AND m.tbl || '.' || m.col <> ALL (ARRAY[{{function_columns}}]::text[])
            AND m.tbl <> ALL (granted)
            AND m.tbl <> ALL (guarded)
            AND m.tbl <> ALL (ARRAY[{{unread_tables}}]::text[])
            AND m.tbl <> ALL (ARRAY[{{rights_tables}}]::text[])
        ) s
        GROUP BY s.relname
        ORDER BY s.relname
    LOOP
        EXECUTE format('GRANT UPDATE (%s) ON TABLE %I TO %I', t.cols, t.relname, p_role);
    END LOOP;
    FOR t IN
        SELECT c.oid, c.relname, g.privs
        FROM unnest(ARRAY[{{guarded_tables}}]::text[], ARRAY[{{guarded_writes}}]::text[]) AS g (tbl, privs)
        JOIN pg_class c ON lower(c.relname) = g.tbl
            AND c.relnamespace = 'public'::regnamespace
            AND c.relkind IN ('r', 'p')
    LOOP
        -- "(*)": every column but the identity key and those only the owner's functions write,
        -- named one by one.
        SELECT string_agg(format('%I', a.attname), ', ' ORDER BY a.attnum)
        INTO cols
        FROM pg_attribute a
        WHERE a.attrelid = t.oid
        AND a.attnum > 0
        AND NOT a.attisdropped
        AND a.attidentity = ''
        AND lower(t.relname || '.' || a.attname) <> ALL (ARRAY[{{function_columns}}]::text[]);
        EXECUTE format('GRANT %s ON TABLE %I TO %I', replace(t.privs, '(*)', '(' || cols || ')'), t.relname, p_role);
    END LOOP;
    FOR t IN
        SELECT c.relname
        FROM pg_class c
        JOIN pg_namespace n ON n.oid = c.relnamespace
        WHERE n.nspname = 'public'
        AND c.relkind IN ('r', 'p')
        AND lower(c.relname) = ANY (ARRAY[{{rights_tables}}]::text[])
        AND lower(c.relname) <> ALL (ARRAY[{{unread_tables}}]::text[])
        ORDER BY c.relname
    LOOP
        SELECT string_agg(format('%I', a.attname), ', ' ORDER BY a.attnum)
        INTO cols
        FROM pg_attribute a
        WHERE a.attrelid = (
            SELECT oid
            FROM pg_class
            WHERE relname = t.relname
            AND relnamespace = 'public'::regnamespace
        )
        AND a.attnum > 0
        AND NOT a.attisdropped
        AND lower(a.attname) <> ALL (ARRAY[{{unread_columns}}]::text[]);
        IF cols IS NOT NULL THEN
            EXECUTE format('GRANT SELECT (%s) ON TABLE %I TO %I', cols, t.relname, p_role);
        END IF;
    END LOOP;
    PERFORM xt_grant_ledger_guards(p_role);
END
$$;
