-- The guards of what only its own window writes of the warehouses, the numbering rules and the
-- unaudited stock documents, for the operators' own logins (function_write_guards.h). Made after
-- the stock guards, whose check of the caller, xt_guard.checked_operator(), and of his rights,
-- xt_guard.holds_right(), they use, and versioned with the session functions. The rights are the
-- warehouse file's and the numbering rules' function keys and the CASE arms of stockSaveRights()
-- and madeDocumentSaveRights().

-- A warehouse's row: added, or changed in a column but its flags, only by an operator whose
-- role holds the warehouse file's function; the owner's logins pass.
CREATE OR REPLACE FUNCTION xt_guard.warehouse_row_written() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
    DECLARE
        who varchar;
    BEGIN
        who := xt_guard.checked_operator(false);
        IF who IS NOT NULL AND NOT xt_guard.holds_right(who, ARRAY[{{warehouse_right}}]) THEN
            RAISE EXCEPTION 'operator % may not write warehouse %', trim(who), trim(NEW.WhCode)
                USING ERRCODE = '42501';
        END IF;
        RETURN NEW;
    END $$;

-- The flags every stock window writes leave the rest of the row as it was: the condition
-- compares the row without them, so a count, a close or its reopening does not reach the
-- function.
DO $$
    BEGIN
        IF to_regclass('gy_warehouse') IS NOT NULL THEN
            DROP TRIGGER IF EXISTS xt_warehouse_row ON Gy_Warehouse;
            DROP TRIGGER IF EXISTS xt_warehouse_row_new ON Gy_Warehouse;
            CREATE TRIGGER xt_warehouse_row
                BEFORE UPDATE ON Gy_Warehouse
                FOR EACH ROW
                WHEN (to_jsonb(OLD) - ARRAY[{{warehouse_flags}}] IS DISTINCT FROM to_jsonb(NEW) - ARRAY[{{warehouse_flags}}])
                EXECUTE FUNCTION xt_guard.warehouse_row_written();
            CREATE TRIGGER xt_warehouse_row_new
                BEFORE INSERT ON Gy_Warehouse
                FOR EACH ROW
                EXECUTE FUNCTION xt_guard.warehouse_row_written();
        END IF;
    END $$;

-- A numbering rule: added, or changed in a column but the counter every save advances, only by
-- an operator whose role holds the numbering rules' function; the owner's logins pass.
CREATE OR REPLACE FUNCTION xt_guard.numbering_rule_written() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
    DECLARE
        who varchar;
    BEGIN
        who := xt_guard.checked_operator(false);
        IF who IS NOT NULL AND NOT xt_guard.holds_right(who, ARRAY[{{numbering_right}}]) THEN
            RAISE EXCEPTION 'operator % may not write the numbering rule of bill code %', trim(who),
                trim(NEW.BillCode)
                USING ERRCODE = '42501';
        END IF;
        RETURN NEW;
    END $$;

-- A save's draw changes the counter alone and does not reach the function.
DO $$
    BEGIN
        IF to_regclass('gy_billnumber') IS NOT NULL THEN
            DROP TRIGGER IF EXISTS xt_numbering_rule ON Gy_BillNumber;
            DROP TRIGGER IF EXISTS xt_numbering_rule_new ON Gy_BillNumber;
            CREATE TRIGGER xt_numbering_rule
                BEFORE UPDATE ON Gy_BillNumber
                FOR EACH ROW
                WHEN (to_jsonb(OLD) - {{numbering_counter}} IS DISTINCT FROM to_jsonb(NEW) - {{numbering_counter}})
                EXECUTE FUNCTION xt_guard.numbering_rule_written();
            CREATE TRIGGER xt_numbering_rule_new
                BEFORE INSERT ON Gy_BillNumber
                FOR EACH ROW
                EXECUTE FUNCTION xt_guard.numbering_rule_written();
        END IF;
    END $$;

-- Whether the operator may write an unaudited document of the bill code in the warehouse: his
-- role holds a function of one of the kind's own windows and the warehouse is one of his
-- (Gy_Whlimit, the warehouses those windows offer him) or none, or a function of a window of
-- another kind that makes such documents, wherever it makes them.
CREATE OR REPLACE FUNCTION xt_guard.may_write_document(p_who text, p_bill text, p_wh text) RETURNS boolean
    LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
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
    END $$;

-- An unaudited document's header: inserted, or changed while it stays unaudited, outside a
-- transaction that audited, unaudited or wrote stock, only by an operator who may write
-- documents of its bill code in its warehouse (the old row's too where either changes); the
-- owner's logins pass.
CREATE OR REPLACE FUNCTION xt_guard.unaudited_header_written() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
    DECLARE
        who varchar;
    BEGIN
        who := xt_guard.checked_operator(true);
        IF who IS NULL THEN
            RETURN NEW;
        END IF;
        IF NOT xt_guard.may_write_document(who, NEW.BillCode, NEW.WhCode) THEN
            RAISE EXCEPTION 'operator % may not write documents of bill code % in warehouse %', trim(who),
                trim(coalesce(NEW.BillCode, '')), trim(coalesce(NEW.WhCode, ''))
                USING ERRCODE = '42501';
        END IF;
        IF TG_OP = 'UPDATE'
            AND (OLD.BillCode IS DISTINCT FROM NEW.BillCode OR OLD.WhCode IS DISTINCT FROM NEW.WhCode)
            AND NOT xt_guard.may_write_document(who, OLD.BillCode, OLD.WhCode) THEN
            RAISE EXCEPTION 'operator % may not write documents of bill code % in warehouse %', trim(who),
                trim(coalesce(OLD.BillCode, '')), trim(coalesce(OLD.WhCode, ''))
                USING ERRCODE = '42501';
        END IF;
        RETURN NEW;
    END $$;

-- Blank before and after: a change of the mark is the audit's or the unaudit's, an audited
-- header the audited document guards'.
DROP TRIGGER IF EXISTS xt_unaudited_header ON Gy_InOutMain;

DROP TRIGGER IF EXISTS xt_unaudited_header_new ON Gy_InOutMain;

CREATE TRIGGER xt_unaudited_header
    BEFORE UPDATE ON Gy_InOutMain
    FOR EACH ROW
    WHEN (trim(coalesce(OLD.KFChecker, '')) = '' AND trim(coalesce(NEW.KFChecker, '')) = '')
    EXECUTE FUNCTION xt_guard.unaudited_header_written();

CREATE TRIGGER xt_unaudited_header_new
    BEFORE INSERT ON Gy_InOutMain
    FOR EACH ROW
    WHEN (trim(coalesce(NEW.KFChecker, '')) = '')
    EXECUTE FUNCTION xt_guard.unaudited_header_written();

-- An unaudited document's lines: a statement that inserted or changed lines of documents whose
-- mark is blank passes, outside a marked transaction, only where the operator may write each of
-- those documents (its bill code in its warehouse); a changed line is checked for the document it
-- left and the one it came to. The headers of the statement's lines
-- are read once.
CREATE OR REPLACE FUNCTION xt_guard.unaudited_lines_written() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
    DECLARE
        who varchar;
        bill text;
        wh text;
    BEGIN
        who := xt_guard.checked_operator(true);
        IF who IS NULL THEN
            RETURN NULL;
        END IF;
        IF TG_OP = 'INSERT' THEN
            SELECT h.BillCode, h.WhCode
                INTO bill, wh
                FROM (SELECT DISTINCT m.InOutMainID FROM made m) d
                JOIN Gy_InOutMain h ON h.InOutMainID = d.InOutMainID
                WHERE trim(coalesce(h.KFChecker, '')) = ''
                    AND NOT xt_guard.may_write_document(who, h.BillCode, h.WhCode)
                LIMIT 1;
        ELSE
            SELECT h.BillCode, h.WhCode
                INTO bill, wh
                FROM (SELECT m.InOutMainID FROM made m UNION SELECT o.InOutMainID FROM gone o) d
                JOIN Gy_InOutMain h ON h.InOutMainID = d.InOutMainID
                WHERE trim(coalesce(h.KFChecker, '')) = ''
                    AND NOT xt_guard.may_write_document(who, h.BillCode, h.WhCode)
                LIMIT 1;
        END IF;
        IF FOUND THEN
            RAISE EXCEPTION 'operator % may not write the lines of documents of bill code % in warehouse %',
                trim(who), trim(coalesce(bill, '')), trim(coalesce(wh, ''))
                USING ERRCODE = '42501';
        END IF;
        RETURN NULL;
    END $$;

DROP TRIGGER IF EXISTS xt_unaudited_lines_insert ON Gy_InOutSub;

DROP TRIGGER IF EXISTS xt_unaudited_lines_update ON Gy_InOutSub;

CREATE TRIGGER xt_unaudited_lines_insert
    AFTER INSERT ON Gy_InOutSub
    REFERENCING NEW TABLE AS made
    FOR EACH STATEMENT
    EXECUTE FUNCTION xt_guard.unaudited_lines_written();

CREATE TRIGGER xt_unaudited_lines_update
    AFTER UPDATE ON Gy_InOutSub
    REFERENCING OLD TABLE AS gone NEW TABLE AS made
    FOR EACH STATEMENT
    EXECUTE FUNCTION xt_guard.unaudited_lines_written();

-- Only the triggers run these.
REVOKE ALL ON FUNCTION xt_guard.warehouse_row_written(), xt_guard.numbering_rule_written(),
    xt_guard.may_write_document(text, text, text), xt_guard.unaudited_header_written(),
    xt_guard.unaudited_lines_written() FROM PUBLIC;
