-- The guards of the books' stock tables for the operators' own logins (stock_guards.h), made with
-- the session functions and versioned with them. The audit and writer rights are the
-- CASE arms of stockAuditRights() and stockWriterRights().
--
-- No guard reads what a transaction did before: earlier builds marked a transaction that might
-- write stock (the setting xt_guard.mark) and noted the documents it inserted audited (the
-- setting xt_guard.notes, signed with a key of xt_guard.mark_key); only the owner's functions
-- write stock, insert a document audited or add lines to one now, so their functions go with the
-- functions this build does not make and the key's table with the retired objects, as earlier
-- builds' tables of marks and notes (xt_guard.stock_mark, xt_guard.stock_changes). Only an
-- operator's transaction is checked: the owner's logins pass.
CREATE SCHEMA IF NOT EXISTS xt_guard;

REVOKE ALL ON SCHEMA xt_guard FROM PUBLIC;

-- Whether an audit mark is set: anything but blanks, as the programs read it (audit_mark.h); the
-- one spelling the guards ask. A plain SQL expression, which the planner takes in place, asked
-- in the triggers' conditions as the statement's user, so executable by every login (granted
-- after the schema's functions are taken from PUBLIC, below).
CREATE OR REPLACE FUNCTION xt_guard.marked(p_mark text)
    RETURNS boolean
    LANGUAGE sql
    IMMUTABLE
    PARALLEL SAFE
AS $$
SELECT trim(coalesce(p_mark, '')) <> ''
$$;

-- Whether a statement is an operator's own: its current user neither the account set's owner nor
-- one of the owner's roles. A statement of an owner's function (SECURITY DEFINER) runs as the
-- owner: what it writes is the function's own rule, computed from the documents, and no
-- operator's write for the kinds' guards to hold. Evaluated in the triggers' WHEN, as the user of
-- the statement (so not SECURITY DEFINER itself, and executable by every login). In PL/pgSQL:
-- the server keeps its plan for the session, where a sql function in a trigger's WHEN is planned
-- again for every statement that fires it. The owner is asked as the server's role
-- pg_database_owner, whose one member is the database's owner, found in the server's caches:
-- reading pg_database would take a lock on that catalogue, shared by every database, which no
-- session keeps on its fast path, so every audit on the server would queue for one lock.
CREATE OR REPLACE FUNCTION xt_guard.outside_owner()
    RETURNS boolean
    LANGUAGE plpgsql
    STABLE
AS $$
BEGIN
    RETURN NOT pg_has_role(current_user, 'pg_database_owner', 'MEMBER');
END
$$;

-- The operator a guarded write is checked for, or NULL where it passes whatever it writes: a
-- login of the owner's, asked here rather than through the session functions. Any other login is
-- refused. (`p_marked` is kept for the callers' signature and no longer read: no guard lets a
-- marked transaction pass unchecked.) Called only by
-- the guards' functions, each SECURITY DEFINER with its search path: it runs as the owner in
-- theirs, without a security context and a setting of its own to enter and leave at each of the
-- several calls a statement of an audit makes.
CREATE OR REPLACE FUNCTION xt_guard.checked_operator(p_marked boolean)
    RETURNS varchar
    LANGUAGE plpgsql
    SECURITY INVOKER
AS $$
DECLARE
    who varchar;
    owner boolean;
BEGIN
    -- The owner, and for any other login its operator, in one statement: the operator's
    -- bond is read only where the login is not the owner's.
    SELECT o.owner,
        CASE
            WHEN o.owner THEN NULL
            ELSE (
                SELECT czybm
                FROM Xt_OperatorLogin
                WHERE RoleName = session_user::varchar
            )
        END
    INTO owner, who
    FROM (
        SELECT pg_has_role(session_user, 'pg_database_owner', 'MEMBER') AS owner
    ) o;
    IF owner THEN
        RETURN NULL;
    END IF;
    IF who IS NULL THEN
        RAISE EXCEPTION 'login % is no operator of this account set', session_user
            USING ERRCODE = '42501';
    END IF;
    RETURN who;
END
$$;

-- The rights of the operator's role, in lower case, read once where a write asks for several
-- (the audited document's columns). In PL/pgSQL, like every helper the triggers call: the
-- server keeps its plan for the session, where a sql function with a search path of its own is
-- planned again at every call. The role's rights are found by their index on the role: the
-- table is small and mostly the administrator's role, so the planner would read it whole,
-- comparing every row's case-blind code, for the dozen rights of a clerk's role.
CREATE OR REPLACE FUNCTION xt_guard.rights_held(p_who text)
    RETURNS text[]
    LANGUAGE plpgsql
    STABLE
    SECURITY DEFINER
    SET search_path = public, pg_temp
    SET enable_seqscan = off
AS $$
BEGIN
    RETURN (
        SELECT coalesce(array_agg(lower(trim(f.FunctionCode::text))), '{}')
        FROM Sys_RoleFunction f
        WHERE f.RoleCode = (
            SELECT c.RoleCode
            FROM Gy_Czygl c
            WHERE c.czybm = p_who::citext
        )
    );
END
$$;

-- Whether the operator holds one of the rights (lower case): his role's rights read by their
-- index as above, up to the first that is one of them.
CREATE OR REPLACE FUNCTION xt_guard.holds_right(p_who text, p_keys text[])
    RETURNS boolean
    LANGUAGE plpgsql
    STABLE
    SECURITY DEFINER
    SET search_path = public, pg_temp
    SET enable_seqscan = off
AS $$
BEGIN
    RETURN EXISTS (
        SELECT 1
        FROM Sys_RoleFunction f
        WHERE f.RoleCode = (
                SELECT c.RoleCode
                FROM Gy_Czygl c
                WHERE c.czybm = p_who::citext
            )
            AND lower(trim(f.FunctionCode::text)) = ANY (p_keys)
    );
END
$$;

-- An option's text read as a truth value, as the programs read one (the runtime's CBool): NULL,
-- empty or False is false, True is true (either in any case), a number is true when not 0; any
-- other text is neither (NULL).
CREATE OR REPLACE FUNCTION xt_guard.option_truth(p_value text)
    RETURNS boolean
    LANGUAGE plpgsql
    IMMUTABLE
AS $$
DECLARE
    v text := trim(coalesce(p_value, ''));
BEGIN
    RETURN CASE
        WHEN v = '' OR lower(v) = 'false' THEN false
        WHEN lower(v) = 'true' THEN true
        WHEN v ~ '^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?$' THEN v::numeric <> 0
    END;
END
$$;

-- Why document `p_doc` may not be unaudited (procedures/stock_unaudit_refusal.sql, the closed month
-- with it and a charge-only settlement's red copy passing), refused as 42501 in the words of
-- `p_message`, a format of the document and the refusal's name; a material issue's receipt of
-- what it bought directly passes once its issues are unaudited.
CREATE OR REPLACE FUNCTION xt_guard.unaudit_refusal_raised(p_doc bigint, p_message text)
    RETURNS void
    LANGUAGE plpgsql
AS $$
BEGIN
    -- The receipt of what a material issue bought directly (1201, DcFlag '1') goes back with the
    -- issues that name it, once none of them is audited: its own question refuses it as made by
    -- another function.
    IF EXISTS (
            SELECT 1
            FROM public.Gy_InOutMain h
            WHERE h.InOutMainID = p_doc
                AND trim(h.BillCode) = '1201'
                AND trim(coalesce(h.DcFlag, '')) = '1'
        )
        AND EXISTS (
            SELECT 1
            FROM public.KF_MateToStockINInfo l
            WHERE l.StockINID = p_doc
        )
        AND NOT EXISTS (
            SELECT 1
            FROM public.KF_MateToStockINInfo l
            JOIN public.Gy_InOutMain i ON i.InOutMainID = l.MateOutID
            WHERE l.StockINID = p_doc
                AND xt_guard.marked(i.KFChecker)
        ) THEN
        RETURN;
    END IF;
    PERFORM public.xt_unaudit_refusal(p_doc, false, true, true);
EXCEPTION
    WHEN SQLSTATE 'QV001' THEN
        RAISE EXCEPTION '%', format(p_message, p_doc, split_part(SQLERRM, ' ', 2))
            USING ERRCODE = '42501';
END
$$;

-- The audit right of operator `p_who` for documents of bill code `p_bill`, and with `p_unaudit`
-- the refusal question of document `p_doc`'s unaudit (unaudit_refusal_raised()): each refused as
-- 42501.
-- `p_who` NULL (an owner's login) passes. Asked by the mark's
-- trigger where an operator's login inserts or deletes an audited document, and by the audit's
-- and the unaudit's procedures (stock_audit.sql, stock_unaudit.sql) where they change the mark:
-- no operator's login may update the mark itself (its column grant).
CREATE OR REPLACE FUNCTION xt_guard.mark_right_checked(p_who varchar, p_bill text, p_doc bigint, p_unaudit boolean)
    RETURNS void
    LANGUAGE plpgsql
AS $$
BEGIN
    IF p_who IS NULL THEN
        RETURN;
    END IF;
    -- The bill code's rights chosen once, then matched against the role's rights: the choice
    -- inside the role's query was made again for every right of every role it read.
    IF NOT xt_guard.holds_right(p_who, CASE trim(p_bill) {{audit_rights}} ELSE '{}'::text[] END) THEN
        RAISE EXCEPTION 'operator % may not audit or unaudit documents of bill code %', trim(p_who), trim(p_bill)
            USING ERRCODE = '42501';
    END IF;
    IF p_unaudit THEN
        PERFORM xt_guard.unaudit_refusal_raised(p_doc, 'document %s is not unaudited: %s');
    END IF;
END
$$;

-- The audit mark: set where it was blank (empty, spaces or Null, as every reader takes it),
-- emptied to exactly '' where it was set, by an operator whose role holds a right that audits
-- the bill code; no other change of it (a blank mark written another way, a name changed), and
-- a new document's mark is '' or its auditor's name. The payable amount the purchase receipt's
-- mark writes, and the document's kind, stay as the mark left them while it is audited.
-- The owner's logins pass first; any login but an operator's is refused (checked_operator()).
CREATE OR REPLACE FUNCTION xt_guard.stock_mark_written()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
    was text;
    now text;
    bill text;
BEGIN
    who := xt_guard.checked_operator(false);
    IF who IS NOT NULL THEN
        IF TG_OP = 'INSERT' THEN
            was := '';
            now := trim(coalesce(NEW.KFChecker, ''));
            bill := NEW.BillCode;
        ELSE
            was := trim(coalesce(OLD.KFChecker, ''));
            bill := OLD.BillCode;
            now := CASE WHEN TG_OP = 'DELETE' THEN '' ELSE trim(coalesce(NEW.KFChecker, '')) END;
        END IF;
        IF TG_OP = 'UPDATE' AND NEW.KFChecker IS NOT DISTINCT FROM OLD.KFChecker AND was = '' THEN
            RETURN NEW;
        END IF;
        IF (TG_OP = 'UPDATE'
                AND (NEW.BillCode IS DISTINCT FROM OLD.BillCode
                    OR NOT ((was = '' AND now <> '') OR (was <> '' AND NEW.KFChecker IS NOT DISTINCT FROM ''))))
            OR (TG_OP = 'INSERT' AND now = '') THEN
            RAISE EXCEPTION 'the audit mark of document % changes only by its audit or unaudit',
                coalesce(OLD.InOutMainID, NEW.InOutMainID)
                USING ERRCODE = '42501';
        END IF;
        PERFORM xt_guard.mark_right_checked(who, bill, coalesce(OLD.InOutMainID, NEW.InOutMainID),
            TG_OP = 'UPDATE' AND now = '');
    END IF;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS xt_stock_mark ON Gy_InOutMain;

DROP TRIGGER IF EXISTS xt_stock_mark_new ON Gy_InOutMain;

DROP TRIGGER IF EXISTS xt_stock_mark_gone ON Gy_InOutMain;

-- The conditions test the raw values, so that every change of the mark fires and a save that
-- leaves it costs nothing; the function reads them as blank or set. An update fires only for an
-- operator's own statement (outside_owner()): the mark itself changes only inside the audit's and
-- the unaudit's functions, which ask the right themselves (mark_right_checked()).
CREATE TRIGGER xt_stock_mark
BEFORE UPDATE OF KFChecker, BillCode, allMoney ON Gy_InOutMain
FOR EACH ROW
WHEN ((OLD.KFChecker IS DISTINCT FROM NEW.KFChecker
        OR (OLD.KFChecker <> '' AND (OLD.BillCode IS DISTINCT FROM NEW.BillCode OR OLD.allMoney IS DISTINCT FROM NEW.allMoney)))
    AND xt_guard.outside_owner())
EXECUTE FUNCTION xt_guard.stock_mark_written();

CREATE TRIGGER xt_stock_mark_new
BEFORE INSERT ON Gy_InOutMain
FOR EACH ROW
WHEN (NEW.KFChecker IS DISTINCT FROM '')
EXECUTE FUNCTION xt_guard.stock_mark_written();

CREATE TRIGGER xt_stock_mark_gone
BEFORE DELETE ON Gy_InOutMain
FOR EACH ROW
WHEN (xt_guard.marked(OLD.KFChecker))
EXECUTE FUNCTION xt_guard.stock_mark_written();

-- A writer of stock outside a document's mark (claimStockWrite()): the server checks its
-- right (the function of its window, or the administrator's for the correction).
CREATE OR REPLACE FUNCTION xt_stock_writer(p_writer text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
    keys text[];
BEGIN
    who := xt_calling_operator();
    IF who IS NOT NULL THEN
        keys := CASE p_writer {{writer_rights}} END;
        IF keys IS NULL
            OR (p_writer = 'manager'
                AND NOT EXISTS (
                    SELECT 1
                    FROM Gy_Czygl
                    WHERE czybm = who::citext
                        AND ManagerFlag = 1
                ))
            OR (p_writer <> 'manager' AND NOT xt_guard.holds_right(who, keys)) THEN
            RAISE EXCEPTION 'operator % may not write stock as %', trim(who), p_writer
                USING ERRCODE = '42501';
        END IF;
    END IF;
END
$$;

-- The count's freeze of its warehouse: set by the activation of a count of it, cleared
-- by a count's posting, undo or delete.
CREATE OR REPLACE FUNCTION xt_guard.freeze_written()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
BEGIN
    who := xt_calling_operator();
    IF who IS NULL THEN
        RETURN NEW;
    END IF;
    IF coalesce(NEW.FreezeFlag, 0) <> 0 THEN
        IF TG_OP = 'UPDATE' AND coalesce(OLD.FreezeFlag, 0) <> 0 THEN
            RETURN NEW;
        END IF;
        IF TG_OP = 'INSERT'
            OR NOT xt_guard.holds_right(who, ARRAY['kf_pdd_edit'])
            OR NOT EXISTS (
                SELECT 1
                FROM Kf_InventoryMain
                WHERE WhCode = NEW.WhCode
                    AND coalesce(actstate, 0) <> 0
                    AND trim(coalesce(ChalkitupMan, '')) = ''
            ) THEN
            RAISE EXCEPTION 'the freeze of warehouse % is set only by the activation of its count', trim(NEW.WhCode)
                USING ERRCODE = '42501';
        END IF;
    ELSIF NOT xt_guard.holds_right(who, ARRAY['kf_pdd_edit', 'kf_pdd_chalk']) THEN
        RAISE EXCEPTION 'the freeze of warehouse % is cleared only by its count', trim(NEW.WhCode)
            USING ERRCODE = '42501';
    END IF;
    RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS xt_freeze ON Gy_Warehouse;

DROP TRIGGER IF EXISTS xt_freeze_new ON Gy_Warehouse;

CREATE TRIGGER xt_freeze
BEFORE UPDATE OF FreezeFlag ON Gy_Warehouse
FOR EACH ROW
WHEN (coalesce(OLD.FreezeFlag, 0) IS DISTINCT FROM coalesce(NEW.FreezeFlag, 0))
EXECUTE FUNCTION xt_guard.freeze_written();

CREATE TRIGGER xt_freeze_new
BEFORE INSERT ON Gy_Warehouse
FOR EACH ROW
WHEN (coalesce(NEW.FreezeFlag, 0) <> 0)
EXECUTE FUNCTION xt_guard.freeze_written();

-- Only the functions run these; the writer's right is the server's to check.
REVOKE ALL ON ALL FUNCTIONS IN SCHEMA xt_guard FROM PUBLIC;

-- But the mark's reading and whether a statement is an operator's own, which the triggers'
-- conditions ask as the statement's user.
GRANT EXECUTE ON FUNCTION xt_guard.marked(text), xt_guard.outside_owner() TO PUBLIC;
