-- The one road by which the programs delete the books' stock rows on a server, made with the
-- session functions and versioned with them (stock_delete_guards.h). The tables are named with
-- their schema and the codes compared as the engine's case-blind type compares them (lower
-- case), so that the search path holds nothing but the catalogue and the caller's temporary
-- schema, last. The header is locked before its lines, as every writer of a document locks them.
-- The rights are the CASE arms of stockDeleteRights() (the kind's own windows, in the
-- operator's warehouses) and madeDocumentDeleteRights() (the windows that delete the documents
-- they made, wherever they made them), and the warehouse file's function key; the owner's logins
-- pass them. A warehouse that a material or current stock names is in use, as the warehouse
-- file finds it, for every login.
CREATE OR REPLACE FUNCTION xt_delete_stock_rows(p_what text, p_key text)
    RETURNS bigint
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    who varchar;
    id bigint;
    audited boolean;
    bill text;
    wh text;
    n bigint := 0;
    m bigint;
BEGIN
    who := public.xt_calling_operator();
    IF p_what IN ('document', 'lines') THEN
        id := p_key::bigint;
        SELECT trim(coalesce(h.KFChecker::text, '')) <> '',
            trim(coalesce(h.BillCode::text, '')),
            lower(trim(coalesce(h.WhCode::text, '')))
        INTO audited, bill, wh
        FROM public.Gy_InOutMain h
        WHERE h.InOutMainID = id
        FOR UPDATE;
        IF FOUND
            AND who IS NOT NULL
            AND NOT xt_guard.holds_right(who, CASE bill {{made_rights}} ELSE '{}'::text[] END)
            AND NOT (xt_guard.holds_right(who, CASE bill {{own_rights}} ELSE '{}'::text[] END)
                AND (wh = ''
                    OR EXISTS (
                        SELECT 1
                        FROM public.Gy_Whlimit l
                        WHERE lower(trim(l.czybm::text)) = lower(trim(who))
                            AND lower(trim(l.whcode::text)) = wh
                    ))) THEN
            RAISE EXCEPTION 'operator % may not delete documents of bill code % in warehouse %', trim(who), bill, wh
                USING ERRCODE = '42501';
        END IF;
        IF p_what = 'lines' AND coalesce(audited, false) AND who IS NOT NULL THEN
            RAISE EXCEPTION 'the lines of audited document % change only by its audit or unaudit', id
                USING ERRCODE = '42501';
        END IF;
        -- An audited document whose posting stands does not go: deleted it would leave the
        -- stock it posted without the document that posted it. Every program that deletes
        -- one (a count's undo, a settlement bill's red copies) unaudits it and takes its
        -- posting back first. (The settlement's receipts of a difference post no stock and go
        -- with their bill.)
        IF p_what = 'document'
            AND coalesce(audited, false)
            AND who IS NOT NULL
            AND EXISTS (
                SELECT 1
                FROM public.Kf_NowQuanMove v
                WHERE v.InOutMainID = id
            ) THEN
            RAISE EXCEPTION 'audited document % goes only after its unaudit', id
                USING ERRCODE = '42501';
        END IF;
        -- An audited document that goes takes its audit with it: it goes only where its
        -- unaudit would (read before its lines go, which some refusals read).
        IF p_what = 'document' AND coalesce(audited, false) AND who IS NOT NULL THEN
            PERFORM xt_guard.unaudit_refusal_raised(id, 'audited document %s does not go: %s');
        END IF;
        DELETE FROM public.Gy_InOutSub
        WHERE InOutMainID = id;
        GET DIAGNOSTICS n = ROW_COUNT;
        IF p_what = 'document' THEN
            DELETE FROM public.Gy_InOutMain
            WHERE InOutMainID = id;
            GET DIAGNOSTICS m = ROW_COUNT;
            n := n + m;
        END IF;
    ELSIF p_what = 'warehouse' THEN
        n := xt_guard.warehouse_deleted(who, p_key);
    ELSE
        RAISE EXCEPTION 'no stock rows of kind %', p_what
            USING ERRCODE = '22023';
    END IF;
    RETURN n;
END
$$;

-- The warehouse `p_key` deleted for the operator `p_who` (NULL: an owner's login) where he holds
-- the warehouse file's right and no material or current stock names it: the rows deleted.
CREATE OR REPLACE FUNCTION xt_guard.warehouse_deleted(p_who text, p_key text)
    RETURNS bigint
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    n bigint;
BEGIN
    IF p_who IS NOT NULL AND NOT xt_guard.holds_right(p_who, ARRAY[{{warehouse_right}}]) THEN
        RAISE EXCEPTION 'operator % may not delete warehouses', trim(p_who)
            USING ERRCODE = '42501';
    END IF;
    IF EXISTS (
            SELECT 1
            FROM public.Gy_Material
            WHERE lower(whcode::text) = lower(p_key)
        )
        OR EXISTS (
            SELECT 1
            FROM public.Kf_NowQuan
            WHERE lower(WhCode::text) = lower(p_key)
        ) THEN
        RAISE EXCEPTION 'warehouse % is in use', p_key
            USING ERRCODE = '23503';
    END IF;
    DELETE FROM public.Gy_Warehouse
    WHERE lower(WhCode::text) = lower(p_key);
    GET DIAGNOSTICS n = ROW_COUNT;
    RETURN n;
END
$$;

REVOKE ALL ON FUNCTION xt_guard.warehouse_deleted(text, text) FROM PUBLIC;
