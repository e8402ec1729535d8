-- The guards of what only its own window writes of the warehouses, the numbering rules and the
-- unaudited stock documents, for the operators' own logins (function_write_guards.h). Made after
-- the stock guards, whose check of the caller, xt_guard.checked_operator(), and of his rights,
-- xt_guard.holds_right(), they use, and versioned with the session functions. The rights are the
-- warehouse file's and the numbering rules' function keys and the CASE arms of stockSaveRights()
-- and madeDocumentSaveRights().

-- A row of a table whose own window is one function's, beside the columns every stock save
-- writes: added, or changed in another column, only by an operator whose role holds that
-- function (the trigger's argument, lower case); the owner's logins pass.
CREATE OR REPLACE FUNCTION xt_guard.owning_window_written()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
BEGIN
    who := xt_guard.checked_operator(false);
    IF who IS NOT NULL AND NOT xt_guard.holds_right(who, ARRAY[TG_ARGV[0]]) THEN
        RAISE EXCEPTION 'operator % may not write % without the function %', trim(who), TG_TABLE_NAME,
            TG_ARGV[0]
            USING ERRCODE = '42501';
    END IF;
    RETURN NEW;
END
$$;

-- The warehouses, written by the warehouse file beside the flags every stock window writes (the
-- count's freeze, the closing flags, each under a guard of its own), and the numbering rules,
-- written by their window beside the counter every save advances. The condition compares the
-- row without those columns, so a count, a close or a save's draw does not reach the function:
-- the old row and the new, those columns emptied in both (jsonb_populate_record() of a JSON
-- Null each), byte for byte (*=), which reads no column's text as a row made JSON would.
SELECT xt_create_trigger(o.tbl, 'xt_owning_window', 'BEFORE UPDATE',
        format('FOR EACH ROW '
            'WHEN (NOT (jsonb_populate_record(OLD, %1$L::jsonb) *= jsonb_populate_record(NEW, %1$L::jsonb))) '
            'EXECUTE FUNCTION xt_guard.owning_window_written(%2$L)',
            jsonb_object(o.kept, array_fill(NULL::text, ARRAY[cardinality(o.kept)])), o.fn)),
    xt_create_trigger(o.tbl, 'xt_owning_window_new', 'BEFORE INSERT',
        format('FOR EACH ROW EXECUTE FUNCTION xt_guard.owning_window_written(%L)', o.fn))
FROM (VALUES ('gy_warehouse', ARRAY[{{warehouse_flags}}], {{warehouse_right}}),
    ('gy_billnumber', ARRAY[{{numbering_counter}}], {{numbering_right}})) AS o (tbl, kept, fn);

-- Whether the operator may write an unaudited document of the bill code in the warehouse: his
-- role holds a function of one of the kind's own windows and the warehouse is one of his
-- (Gy_Whlimit, the warehouses those windows offer him) or none, or a function of a window of
-- another kind that makes such documents, wherever it makes them.
CREATE OR REPLACE FUNCTION xt_guard.may_write_document(p_who text, p_bill text, p_wh text)
    RETURNS boolean
    LANGUAGE plpgsql
    STABLE
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    bill text := lower(trim(coalesce(p_bill, '')));
    wh text := lower(trim(coalesce(p_wh, '')));
BEGIN
    IF xt_guard.holds_right(p_who, CASE bill {{own_rights}} ELSE '{}'::text[] END)
        AND (wh = ''
            OR EXISTS (
                SELECT 1
                    FROM Gy_Whlimit l
                    WHERE lower(trim(l.czybm::text)) = lower(trim(p_who))
                        AND lower(trim(l.whcode::text)) = wh)) THEN
        RETURN true;
    END IF;
    RETURN xt_guard.holds_right(p_who, CASE bill {{made_rights}} ELSE '{}'::text[] END);
END
$$;

-- An unaudited document's header: inserted, or changed while it stays unaudited, only by an
-- operator who may write documents of its bill code in its warehouse (the old row's too where
-- either changes), in a transaction that audited, unaudited or wrote stock as in any other; the
-- owner's logins pass.
CREATE OR REPLACE FUNCTION xt_guard.unaudited_header_written()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
BEGIN
    who := xt_guard.checked_operator(false);
    IF who IS NULL THEN
        RETURN NEW;
    END IF;
    IF NOT xt_guard.may_write_document(who, NEW.BillCode, NEW.WhCode)
        OR (TG_OP = 'UPDATE'
            AND (OLD.BillCode IS DISTINCT FROM NEW.BillCode OR OLD.WhCode IS DISTINCT FROM NEW.WhCode)
            AND NOT xt_guard.may_write_document(who, OLD.BillCode, OLD.WhCode)) THEN
        RAISE EXCEPTION 'operator % may not write document % of bill code % in warehouse %', trim(who),
            NEW.InOutMainID, trim(coalesce(NEW.BillCode, '')), trim(coalesce(NEW.WhCode, ''))
            USING ERRCODE = '42501';
    END IF;
    RETURN NEW;
END
$$;

-- Blank before and after: a change of the mark is the audit's or the unaudit's, an audited
-- header the audited document guards'.
DROP TRIGGER IF EXISTS xt_unaudited_header ON Gy_InOutMain;

DROP TRIGGER IF EXISTS xt_unaudited_header_new ON Gy_InOutMain;

CREATE TRIGGER xt_unaudited_header
    BEFORE UPDATE ON Gy_InOutMain
    FOR EACH ROW
    WHEN (NOT xt_guard.marked(OLD.KFChecker) AND NOT xt_guard.marked(NEW.KFChecker))
    EXECUTE FUNCTION xt_guard.unaudited_header_written();

-- A header an owner's function inserts (a transfer's audit writing its receipt and issue, after
-- its own check of the right) is the function's (xt_guard.outside_owner()).
CREATE TRIGGER xt_unaudited_header_new
    BEFORE INSERT ON Gy_InOutMain
    FOR EACH ROW
    WHEN (NOT xt_guard.marked(NEW.KFChecker) AND xt_guard.outside_owner())
    EXECUTE FUNCTION xt_guard.unaudited_header_written();

-- An unaudited document's lines: a statement that inserted or changed lines of documents whose
-- mark is blank passes, in a marked transaction as in any other, only where the operator may
-- write each of those documents (its bill code in its warehouse); a changed line is checked for
-- the document it left and the one it came to. The headers of the statement's lines are read
-- once.
CREATE OR REPLACE FUNCTION xt_guard.unaudited_lines_written()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
    bill text;
    wh text;
BEGIN
    who := xt_guard.checked_operator(false);
    IF who IS NULL THEN
        RETURN NULL;
    END IF;
    IF TG_OP = 'INSERT' THEN
        SELECT h.BillCode, h.WhCode
            INTO bill, wh
            FROM (SELECT DISTINCT m.InOutMainID FROM made m) d
            JOIN Gy_InOutMain h ON h.InOutMainID = d.InOutMainID
            WHERE NOT xt_guard.marked(h.KFChecker)
                AND NOT xt_guard.may_write_document(who, h.BillCode, h.WhCode)
            LIMIT 1;
    ELSE
        SELECT h.BillCode, h.WhCode
            INTO bill, wh
            FROM (SELECT m.InOutMainID FROM made m UNION SELECT o.InOutMainID FROM gone o) d
            JOIN Gy_InOutMain h ON h.InOutMainID = d.InOutMainID
            WHERE NOT xt_guard.marked(h.KFChecker)
                AND NOT xt_guard.may_write_document(who, h.BillCode, h.WhCode)
            LIMIT 1;
    END IF;
    IF FOUND THEN
        RAISE EXCEPTION 'operator % may not write the lines of documents of bill code % in warehouse %',
            trim(who), trim(coalesce(bill, '')), trim(coalesce(wh, ''))
            USING ERRCODE = '42501';
    END IF;
    RETURN NULL;
END
$$;

DROP TRIGGER IF EXISTS xt_unaudited_lines_insert ON Gy_InOutSub;

DROP TRIGGER IF EXISTS xt_unaudited_lines_update ON Gy_InOutSub;

-- Lines an owner's function inserts pass as its headers do.
CREATE TRIGGER xt_unaudited_lines_insert
    AFTER INSERT ON Gy_InOutSub
    REFERENCING NEW TABLE AS made
    FOR EACH STATEMENT
    WHEN (xt_guard.outside_owner())
    EXECUTE FUNCTION xt_guard.unaudited_lines_written();

CREATE TRIGGER xt_unaudited_lines_update
    AFTER UPDATE ON Gy_InOutSub
    REFERENCING OLD TABLE AS gone NEW TABLE AS made
    FOR EACH STATEMENT
    EXECUTE FUNCTION xt_guard.unaudited_lines_written();

-- An audited transfer (its mark set before and after; the mark and the links its audit writes
-- are written only by the owner's functions, which these triggers pass): in any transaction, one
-- that audits or writes stock among them, neither its header nor its lines change for an
-- operator's login, and no line is added to it, deleted from it or moved. The owner's logins
-- pass.
CREATE OR REPLACE FUNCTION xt_guard.audited_transfer_written()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    IF xt_guard.checked_operator(false) IS NULL THEN
        RETURN NEW;
    END IF;
    -- The old row and the new compared byte for byte (as in the numbering rules' condition
    -- above).
    IF NOT (OLD *= NEW) THEN
        RAISE EXCEPTION 'audited transfer % changes only by its unaudit', OLD.MoveMainID
            USING ERRCODE = '42501';
    END IF;
    RETURN NEW;
END
$$;

-- A statement that added, deleted or changed lines of an audited transfer: refused for an insert
-- or a delete, and for an update unless each line stayed as it was. The headers are read once.
CREATE OR REPLACE FUNCTION xt_guard.audited_transfer_lines_written()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM 1
            FROM made l
            JOIN KF_MoveMain h ON h.MoveMainID = l.MoveMainID
            WHERE trim(coalesce(h.Checker, '')) <> ''
            LIMIT 1;
    ELSIF TG_OP = 'DELETE' THEN
        PERFORM 1
            FROM gone l
            JOIN KF_MoveMain h ON h.MoveMainID = l.MoveMainID
            WHERE trim(coalesce(h.Checker, '')) <> ''
            LIMIT 1;
    ELSE
        PERFORM 1
            FROM (SELECT m.MoveMainID FROM made m UNION SELECT o.MoveMainID FROM gone o) l
            JOIN KF_MoveMain h ON h.MoveMainID = l.MoveMainID
            WHERE trim(coalesce(h.Checker, '')) <> ''
            LIMIT 1;
    END IF;
    IF NOT FOUND OR xt_guard.checked_operator(false) IS NULL THEN
        RETURN NULL;
    END IF;
    IF TG_OP <> 'UPDATE' THEN
        RAISE EXCEPTION 'the lines of an audited transfer change only by its unaudit'
            USING ERRCODE = '42501';
    END IF;
    IF EXISTS (
        SELECT 1
            FROM made n
            FULL JOIN gone o ON o.MoveMainID = n.MoveMainID AND o.MoveSubID = n.MoveSubID
            WHERE n.MoveMainID IS NULL
                OR o.MoveMainID IS NULL
                OR NOT (n *= o)) THEN
        RAISE EXCEPTION 'the lines of an audited transfer change only by its unaudit'
            USING ERRCODE = '42501';
    END IF;
    RETURN NULL;
END
$$;

SELECT xt_create_trigger('kf_movemain', 'xt_audited_transfer', 'BEFORE UPDATE', $t$
    FOR EACH ROW
    WHEN (trim(coalesce(OLD.Checker, '')) <> '' AND trim(coalesce(NEW.Checker, '')) <> ''
        AND xt_guard.outside_owner())
    EXECUTE FUNCTION xt_guard.audited_transfer_written()
$t$, ARRAY['kf_movesub']);

SELECT xt_create_trigger('kf_movesub', 'xt_audited_transfer_lines_insert', 'AFTER INSERT', $t$
    REFERENCING NEW TABLE AS made
    FOR EACH STATEMENT
    EXECUTE FUNCTION xt_guard.audited_transfer_lines_written()
$t$, ARRAY['kf_movemain']);

SELECT xt_create_trigger('kf_movesub', 'xt_audited_transfer_lines_update', 'AFTER UPDATE', $t$
    REFERENCING OLD TABLE AS gone NEW TABLE AS made
    FOR EACH STATEMENT
    WHEN (xt_guard.outside_owner())
    EXECUTE FUNCTION xt_guard.audited_transfer_lines_written()
$t$, ARRAY['kf_movemain']);

SELECT xt_create_trigger('kf_movesub', 'xt_audited_transfer_lines_delete', 'AFTER DELETE', $t$
    REFERENCING OLD TABLE AS gone
    FOR EACH STATEMENT
    EXECUTE FUNCTION xt_guard.audited_transfer_lines_written()
$t$, ARRAY['kf_movemain']);

-- Only the triggers run these.
REVOKE ALL ON FUNCTION xt_guard.owning_window_written(),
    xt_guard.may_write_document(text, text, text), xt_guard.unaudited_header_written(),
    xt_guard.unaudited_lines_written(), xt_guard.audited_transfer_written(),
    xt_guard.audited_transfer_lines_written() FROM PUBLIC;
