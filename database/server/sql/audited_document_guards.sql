-- The guards of an audited stock document's header and lines, and of a transfer's audit mark,
-- for the operators' own logins (audited_document_guards.h), made after the stock guards (whose
-- check of the caller, xt_guard.checked_operator(), and its rights, xt_guard.rights_held() and
-- xt_guard.holds_right(), they use) and the check at the commit (whose journal names the
-- documents a transaction marked, xt_guard.marked_here()), and versioned with the session
-- functions. The columns the programs write while a document stays audited, and the rights of
-- the windows that write them, are the CASE arms of auditedHeaderWrites() and
-- auditedLineWrites(), those an audit writes to documents it does not mark auditLineWrites()'s
-- (its bill code and column); the costing's marks and the transfer's audit mark take the rights
-- of costingMarkRights() and transferAuditRights().

-- An audited header changes only in the named columns, by an operator whose role holds one of the
-- rights named for each column that changed, and in any column where the transaction set or
-- emptied the document's own mark (an audit, an unaudit or a writer of stock writes no other
-- document's header). The journal is read only for a column the first rule refuses. The owner's
-- logins pass.
CREATE OR REPLACE FUNCTION xt_guard.audited_header_written()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
    held text[];
    was jsonb;
    col text;
    mine bigint[];
BEGIN
    who := xt_guard.checked_operator(false);
    IF who IS NULL THEN
        RETURN NEW;
    END IF;
    held := xt_guard.rights_held(who);
    was := to_jsonb(OLD);
    FOR col IN
        SELECT n.key
        FROM jsonb_each(to_jsonb(NEW)) n
        WHERE n.value IS DISTINCT FROM was -> n.key
    LOOP
        IF NOT (CASE lower(col) {{header_writes}} ELSE '{}'::text[] END && held) THEN
            SELECT h.marked_docs
            INTO mine
            FROM xt_guard.marked_here() h;
            IF OLD.InOutMainID = ANY (mine) THEN
                RETURN NEW;
            END IF;
            RAISE EXCEPTION 'column % of audited document % changes only by its unaudit', col, OLD.InOutMainID
                USING ERRCODE = '42501';
        END IF;
    END LOOP;
    RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS xt_audited_header ON Gy_InOutMain;

-- Audited before and after (a change of the mark itself is the audit's or the unaudit's, which
-- the stock guards check); the function finds what changed. The condition reads the mark alone:
-- the server prepares it at every statement that updates the table, the audits' among them.
CREATE TRIGGER xt_audited_header
    BEFORE UPDATE ON Gy_InOutMain
    FOR EACH ROW
    WHEN (trim(coalesce(OLD.KFChecker, '')) <> '' AND trim(coalesce(NEW.KFChecker, '')) <> '')
    EXECUTE FUNCTION xt_guard.audited_header_written();

-- The lines: a statement that inserted or changed lines of an audited document passes for the
-- owner's logins, and where each such document is one whose mark the transaction set or emptied;
-- for every other audited document an insert is refused, and an update passes only where no line
-- moved into or out of it and each column it changed on its lines is named, with one of its
-- rights held (in a transaction that audited, unaudited or wrote stock also a column named for
-- what an audit writes to the lines of other documents of the bill code). One statement trigger
-- a kind of write, reading the headers of the lines it wrote and the journal once.
CREATE OR REPLACE FUNCTION xt_guard.audited_lines_written()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
    held text[];
    mine bigint[];
    marked boolean;
    moved bigint[];
    bad record;
BEGIN
    IF TG_OP = 'INSERT' THEN
        IF NOT EXISTS (
            SELECT 1
            FROM made m
            JOIN Gy_InOutMain h ON h.InOutMainID = m.InOutMainID
            WHERE trim(coalesce(h.KFChecker, '')) <> ''
        ) THEN
            RETURN NULL;
        END IF;
    ELSIF NOT EXISTS (
        SELECT 1
        FROM gone o
        JOIN Gy_InOutMain h ON h.InOutMainID = o.InOutMainID
        WHERE trim(coalesce(h.KFChecker, '')) <> ''
    ) AND NOT EXISTS (
        SELECT 1
        FROM made m
        JOIN Gy_InOutMain h ON h.InOutMainID = m.InOutMainID
        WHERE trim(coalesce(h.KFChecker, '')) <> ''
    ) THEN
        RETURN NULL;
    END IF;
    who := xt_guard.checked_operator(false);
    IF who IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT h.marked_docs, h.marked
    INTO mine, marked
    FROM xt_guard.marked_here() h;
    -- The documents whose lines the statement added, or, for an update, into or out of which it
    -- moved a line: no named write changes a line's key, so a line without its partner on the
    -- other side moved.
    IF TG_OP = 'INSERT' THEN
        SELECT array_agg(DISTINCT m.InOutMainID)
        INTO moved
        FROM made m;
    ELSE
        SELECT array_agg(DISTINCT coalesce(m.InOutMainID, o.InOutMainID))
        INTO moved
        FROM made m
        FULL JOIN gone o ON o.InOutMainID = m.InOutMainID AND o.InOutSubID = m.InOutSubID
        WHERE m.InOutMainID IS NULL
            OR o.InOutMainID IS NULL;
    END IF;
    IF EXISTS (
        SELECT 1
        FROM Gy_InOutMain h
        WHERE h.InOutMainID = ANY (moved)
            AND trim(coalesce(h.KFChecker, '')) <> ''
            AND h.InOutMainID <> ALL (mine)
    ) THEN
        IF TG_OP = 'INSERT' THEN
            RAISE EXCEPTION 'lines are added to an audited document only by its audit or unaudit'
                USING ERRCODE = '42501';
        END IF;
        RAISE EXCEPTION 'the lines of an audited document change documents only by its unaudit'
            USING ERRCODE = '42501';
    END IF;
    IF TG_OP = 'INSERT' THEN
        RETURN NULL;
    END IF;
    held := xt_guard.rights_held(who);
    FOR bad IN
        SELECT DISTINCT lower(trim(h.BillCode)) AS bill, e.key AS col
        FROM gone o
        JOIN made n ON n.InOutMainID = o.InOutMainID AND n.InOutSubID = o.InOutSubID
        JOIN Gy_InOutMain h ON h.InOutMainID = o.InOutMainID
        CROSS JOIN LATERAL jsonb_each(to_jsonb(n)) e
        WHERE trim(coalesce(h.KFChecker, '')) <> ''
            AND o.InOutMainID <> ALL (mine)
            AND e.value IS DISTINCT FROM to_jsonb(o) -> e.key
    LOOP
        IF NOT (CASE lower(bad.col) {{line_writes}} ELSE '{}'::text[] END && held)
            AND NOT (marked
                AND CASE bad.bill || ':' || lower(bad.col) {{audit_line_writes}} ELSE '{}'::text[] END && held) THEN
            RAISE EXCEPTION 'column % of an audited document''s lines changes only by its unaudit', bad.col
                USING ERRCODE = '42501';
        END IF;
    END LOOP;
    RETURN NULL;
END
$$;

DROP TRIGGER IF EXISTS xt_audited_lines_insert ON Gy_InOutSub;

DROP TRIGGER IF EXISTS xt_audited_lines_update ON Gy_InOutSub;

CREATE TRIGGER xt_audited_lines_insert
    AFTER INSERT ON Gy_InOutSub
    REFERENCING NEW TABLE AS made
    FOR EACH STATEMENT
    EXECUTE FUNCTION xt_guard.audited_lines_written();

CREATE TRIGGER xt_audited_lines_update
    AFTER UPDATE ON Gy_InOutSub
    REFERENCING OLD TABLE AS gone NEW TABLE AS made
    FOR EACH STATEMENT
    EXECUTE FUNCTION xt_guard.audited_lines_written();

-- The material costing's marks (its audit and its posting) of a stock document, audited or not:
-- no window of this suite writes them, and while one is set the document is neither unaudited
-- nor changed by the programs, so they change only with the costing's rights, whatever the
-- transaction.
CREATE OR REPLACE FUNCTION xt_guard.costing_mark_written()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
BEGIN
    who := xt_guard.checked_operator(false);
    IF who IS NOT NULL AND NOT xt_guard.holds_right(who, CASE 'costing' {{mark_rights}} END) THEN
        RAISE EXCEPTION 'the costing marks of document % change only by the material costing', OLD.InOutMainID
            USING ERRCODE = '42501';
    END IF;
    RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS xt_costing_mark ON Gy_InOutMain;

CREATE TRIGGER xt_costing_mark
    BEFORE UPDATE OF ChalkitupMan, ChhsChecker ON Gy_InOutMain
    FOR EACH ROW
    WHEN (trim(coalesce(OLD.ChalkitupMan, '')) IS DISTINCT FROM trim(coalesce(NEW.ChalkitupMan, ''))
        OR trim(coalesce(OLD.ChhsChecker, '')) IS DISTINCT FROM trim(coalesce(NEW.ChhsChecker, '')))
    EXECUTE FUNCTION xt_guard.costing_mark_written();

-- A transfer's audit mark: set where it was empty, emptied where it was set, a transfer inserted
-- audited or an audited one deleted, only by an operator whose role holds the transfer's audit
-- right (the other receipts and issues, which lock the transfers as they read, write no mark).
CREATE OR REPLACE FUNCTION xt_guard.transfer_mark_written()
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
        IF TG_OP = 'DELETE' THEN
            RETURN OLD;
        END IF;
        RETURN NEW;
    END IF;
    IF TG_OP = 'UPDATE' AND trim(coalesce(OLD.Checker, '')) <> '' AND trim(coalesce(NEW.Checker, '')) <> '' THEN
        RAISE EXCEPTION 'the audit mark of transfer % changes only by its audit or unaudit', OLD.MoveMainID
            USING ERRCODE = '42501';
    END IF;
    IF NOT xt_guard.holds_right(who, CASE 'transfer' {{mark_rights}} END) THEN
        RAISE EXCEPTION 'operator % may not audit or unaudit transfers', trim(who)
            USING ERRCODE = '42501';
    END IF;
    -- Its unaudit (or the delete of an audited one), refused where the programs' unaudit refuses
    -- it: posted by the material costing, or a document it generated audited (its row read under
    -- the transfer's, which the unaudit's update holds and the generated documents' audit locks).
    IF TG_OP <> 'INSERT' AND trim(coalesce(OLD.Checker, '')) <> '' THEN
        IF trim(coalesce(OLD.ChalkitupMan, '')) <> '' THEN
            RAISE EXCEPTION 'transfer % is not unaudited: posted by the material costing', OLD.MoveMainID
                USING ERRCODE = '42501';
        END IF;
        IF EXISTS (
            SELECT 1
            FROM Gy_InOutMain g
            WHERE g.InOutMainID IN (OLD.InMainId, OLD.OutMainId)
                AND g.InOutMainID <> 0
                AND trim(coalesce(g.KFChecker, '')) <> ''
        ) THEN
            RAISE EXCEPTION 'transfer % is not unaudited: a document it generated is audited', OLD.MoveMainID
                USING ERRCODE = '42501';
        END IF;
    END IF;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    RETURN NEW;
END
$$;

DO $$
BEGIN
    IF to_regclass('kf_movemain') IS NOT NULL THEN
        DROP TRIGGER IF EXISTS xt_transfer_mark ON KF_MoveMain;
        DROP TRIGGER IF EXISTS xt_transfer_mark_new ON KF_MoveMain;
        DROP TRIGGER IF EXISTS xt_transfer_mark_gone ON KF_MoveMain;
        CREATE TRIGGER xt_transfer_mark
            BEFORE UPDATE OF Checker ON KF_MoveMain
            FOR EACH ROW
            WHEN (trim(coalesce(OLD.Checker, '')) IS DISTINCT FROM trim(coalesce(NEW.Checker, '')))
            EXECUTE FUNCTION xt_guard.transfer_mark_written();
        CREATE TRIGGER xt_transfer_mark_new
            BEFORE INSERT ON KF_MoveMain
            FOR EACH ROW
            WHEN (trim(coalesce(NEW.Checker, '')) <> '')
            EXECUTE FUNCTION xt_guard.transfer_mark_written();
        CREATE TRIGGER xt_transfer_mark_gone
            BEFORE DELETE ON KF_MoveMain
            FOR EACH ROW
            WHEN (trim(coalesce(OLD.Checker, '')) <> '')
            EXECUTE FUNCTION xt_guard.transfer_mark_written();
    END IF;
END
$$;

-- Only the triggers run these.
REVOKE ALL ON FUNCTION xt_guard.rights_held(text), xt_guard.checked_operator(boolean),
    xt_guard.audited_header_written(), xt_guard.audited_lines_written(),
    xt_guard.costing_mark_written(), xt_guard.transfer_mark_written() FROM PUBLIC;
