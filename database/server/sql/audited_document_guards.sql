-- The guards of an audited stock document's header and lines, and of a transfer's audit mark,
-- for the operators' own logins (audited_document_guards.h), made after the stock guards (whose
-- check of the caller, xt_guard.checked_operator(), and its rights, xt_guard.rights_held() and
-- xt_guard.holds_right(), they use), and versioned with the session functions. The columns the programs write while a document stays audited, and the rights of
-- the windows that write them, are the CASE arms of auditedHeaderWrites() and
-- auditedLineWrites(); the transfer's audit mark takes the rights of
-- transferAuditRights(). The other kinds of audited documents
-- (auditedDocuments()) are held by the generic functions at the end, whose triggers
-- audited_kind_header.sql and audited_kind_lines.sql make for each table of the list.

-- An audited header changes only in the named columns, by an operator whose role holds one of the
-- rights named for each column that changed (no kind's audit or unaudit writes its own header
-- after the mark, and none writes another document's header). The owner's logins pass.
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
    WHEN (xt_guard.marked(OLD.KFChecker) AND xt_guard.marked(NEW.KFChecker))
    EXECUTE FUNCTION xt_guard.audited_header_written();

-- A stock document inserted audited: only by the owner's functions (a settlement's material
-- receipts and red copies, settlement_receipt.sql and settlement_red_copy.sql), whose statements
-- do not fire the trigger (xt_guard.outside_owner() in its WHEN); an operator's own statement is
-- refused whatever his rights. The owner's logins pass.
CREATE OR REPLACE FUNCTION xt_guard.audited_inserted()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    IF xt_guard.checked_operator(false) IS NOT NULL THEN
        RAISE EXCEPTION 'stock document % is inserted audited only by the owner''s functions', NEW.InOutMainID
            USING ERRCODE = '42501';
    END IF;
    RETURN NEW;
END
$$;

DROP TRIGGER IF EXISTS xt_audited_insert ON Gy_InOutMain;

CREATE TRIGGER xt_audited_insert
    BEFORE INSERT ON Gy_InOutMain
    FOR EACH ROW
    WHEN (xt_guard.marked(NEW.KFChecker) AND xt_guard.outside_owner())
    EXECUTE FUNCTION xt_guard.audited_inserted();

-- Refuses lines added to or moved into or out of (`p_insert`: added) the documents `p_moved`
-- where one of them is audited.
CREATE OR REPLACE FUNCTION xt_guard.lines_moved_checked(p_moved bigint[], p_insert boolean)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    IF EXISTS (
        SELECT 1
        FROM Gy_InOutMain h
        WHERE h.InOutMainID = ANY (p_moved)
            AND xt_guard.marked(h.KFChecker)
    ) THEN
        IF p_insert THEN
            RAISE EXCEPTION 'lines are added to an audited document only by the owner''s functions'
                USING ERRCODE = '42501';
        END IF;
        RAISE EXCEPTION 'the lines of an audited document change documents only by its unaudit'
            USING ERRCODE = '42501';
    END IF;
END
$$;

-- The lines: a statement that inserted or changed lines of an audited document passes for the
-- owner's logins. No operator's statement adds a line to an audited document or moves one into or
-- out of one (the settlements' documents, inserted audited with their lines, are their owner's
-- functions' writes). A changed line of an audited document passes where each column it changed
-- is named, with one of its rights held. What an audit writes to the lines of other documents (a
-- batch's source lines, a finished-goods issue's taken quantity) only the posting's functions
-- write: the statements of an owner's function pass (xt_guard.outside_owner() in the triggers'
-- WHEN). One statement trigger a kind of write, reading the headers of the lines it wrote once and
-- its transition tables in one statement.
CREATE OR REPLACE FUNCTION xt_guard.audited_lines_written()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
    held text[];
    moved bigint[];
    bad record;
BEGIN
    IF TG_OP = 'INSERT' THEN
        IF NOT EXISTS (
            SELECT 1
            FROM made m
            JOIN Gy_InOutMain h ON h.InOutMainID = m.InOutMainID
            WHERE xt_guard.marked(h.KFChecker)
        ) THEN
            RETURN NULL;
        END IF;
    ELSIF NOT EXISTS (
        SELECT 1
        FROM gone o
        JOIN Gy_InOutMain h ON h.InOutMainID = o.InOutMainID
        WHERE xt_guard.marked(h.KFChecker)
    ) AND NOT EXISTS (
        SELECT 1
        FROM made m
        JOIN Gy_InOutMain h ON h.InOutMainID = m.InOutMainID
        WHERE xt_guard.marked(h.KFChecker)
    ) THEN
        RETURN NULL;
    END IF;
    who := xt_guard.checked_operator(false);
    IF who IS NULL THEN
        RETURN NULL;
    END IF;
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
    PERFORM xt_guard.lines_moved_checked(moved, TG_OP = 'INSERT');
    IF TG_OP = 'INSERT' THEN
        RETURN NULL;
    END IF;
    held := xt_guard.rights_held(who);
    -- Each column the statement changed on an audited document's lines, by bill code, with the
    -- documents.
    FOR bad IN
        -- The changed columns of the audited documents' lines, a row a line and column.
        WITH changed AS MATERIALIZED (
            SELECT o.InOutMainID AS doc,
                lower(trim(h.BillCode)) AS bill,
                lower(e.key) AS col
            FROM gone o
            JOIN made n ON n.InOutMainID = o.InOutMainID AND n.InOutSubID = o.InOutSubID
            JOIN Gy_InOutMain h ON h.InOutMainID = o.InOutMainID
            -- Each line's old row made a document once (OFFSET 0 keeps the server from writing
            -- the conversion into the comparison of every column again).
            CROSS JOIN LATERAL (
                SELECT to_jsonb(o) AS was
                OFFSET 0
            ) w
            CROSS JOIN LATERAL jsonb_each(to_jsonb(n)) e
            WHERE xt_guard.marked(h.KFChecker)
                AND e.value IS DISTINCT FROM w.was -> e.key
        )
        SELECT c.bill,
            c.col,
            array_agg(DISTINCT c.doc) AS docs
        FROM changed c
        GROUP BY c.bill, c.col
    LOOP
        CONTINUE WHEN CASE bad.col {{line_writes}} ELSE '{}'::text[] END && held;
        RAISE EXCEPTION 'column % of the lines of audited document % changes only as an audit or unaudit writes it',
            bad.col, bad.docs[1]
            USING ERRCODE = '42501';
    END LOOP;
    RETURN NULL;
END
$$;

DROP TRIGGER IF EXISTS xt_audited_lines_insert ON Gy_InOutSub;

DROP TRIGGER IF EXISTS xt_audited_lines_update ON Gy_InOutSub;

-- Lines an owner's function inserts (a transfer's audit writing its unaudited receipt and issue)
-- are the function's.
CREATE TRIGGER xt_audited_lines_insert
    AFTER INSERT ON Gy_InOutSub
    REFERENCING NEW TABLE AS made
    FOR EACH STATEMENT
    WHEN (xt_guard.outside_owner())
    EXECUTE FUNCTION xt_guard.audited_lines_written();

CREATE TRIGGER xt_audited_lines_update
    AFTER UPDATE ON Gy_InOutSub
    REFERENCING OLD TABLE AS gone NEW TABLE AS made
    FOR EACH STATEMENT
    WHEN (xt_guard.outside_owner())
    EXECUTE FUNCTION xt_guard.audited_lines_written();

-- A transfer inserted audited or an audited one deleted only by an operator whose role holds the
-- transfer's audit right (the other receipts and issues, which lock the transfers as they read,
-- write no mark). The mark itself no operator's login updates (functionWrittenColumns()): its
-- audit's and unaudit's functions write it, each asking that right.
CREATE OR REPLACE FUNCTION xt_guard.transfer_audited_written()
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
    IF NOT xt_guard.holds_right(who, CASE 'transfer' {{mark_rights}} END) THEN
        RAISE EXCEPTION 'operator % may not audit or unaudit transfers', trim(who)
            USING ERRCODE = '42501';
    END IF;
    -- The delete of an audited one, refused where the programs' unaudit refuses it: posted by the
    -- material costing, or a document it generated audited (its row read under the transfer's,
    -- which the delete holds and the generated documents' audit locks).
    IF TG_OP = 'DELETE' THEN
        IF trim(coalesce(OLD.ChalkitupMan, '')) <> '' THEN
            RAISE EXCEPTION 'transfer % is not unaudited: posted by the material costing', OLD.MoveMainID
                USING ERRCODE = '42501';
        END IF;
        IF EXISTS (
            SELECT 1
            FROM Gy_InOutMain g
            WHERE g.InOutMainID IN (OLD.InMainId, OLD.OutMainId)
                AND g.InOutMainID <> 0
                AND xt_guard.marked(g.KFChecker)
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

SELECT xt_create_trigger('kf_movemain', 'xt_transfer_mark_new', 'BEFORE INSERT', $t$
    FOR EACH ROW
    WHEN (trim(coalesce(NEW.Checker, '')) <> '')
    EXECUTE FUNCTION xt_guard.transfer_audited_written()
$t$);

SELECT xt_create_trigger('kf_movemain', 'xt_transfer_mark_gone', 'BEFORE DELETE', $t$
    FOR EACH ROW
    WHEN (trim(coalesce(OLD.Checker, '')) <> '')
    EXECUTE FUNCTION xt_guard.transfer_audited_written()
$t$);

-- The other kinds of audited documents (auditedDocuments()): each header table's trigger and its
-- lines' tables' triggers hand the functions below the kinds of the table as a JSON array (the
-- trigger's argument, made with the statements and versioned with them), each kind with its
-- name, the column and value that tell it apart where the table keeps several ("of", or null),
-- its mark columns ("marks"), whether they are flags ("flag": blank is 0 or Null; else a text,
-- blank when empty, spaces or Null), the rights that audit and unaudit it ("rights") and the
-- columns of its header ("writes") and lines ("lines") other windows write while it stays
-- audited, each with the rights of those windows. Names and rights are in lower case.

-- The kind of the document `doc` (its header row) among `kinds`; null where none is its.
CREATE OR REPLACE FUNCTION xt_guard.kind_of(p_kinds jsonb, p_doc jsonb)
    RETURNS jsonb
    LANGUAGE sql
    IMMUTABLE
AS $$
    SELECT k.value
    FROM jsonb_array_elements(p_kinds) k
    WHERE jsonb_typeof(k.value -> 'of') <> 'array'
        OR trim(coalesce(p_doc ->> (k.value -> 'of' ->> 0), '')) = k.value -> 'of' ->> 1
    LIMIT 1
$$;

-- The marks of `doc` as its kind reads them, in the kind's order: '' for a blank one, else the
-- trimmed text (a flag's value); none for no document.
CREATE OR REPLACE FUNCTION xt_guard.kind_marks(p_kind jsonb, p_doc jsonb)
    RETURNS text[]
    LANGUAGE sql
    IMMUTABLE
AS $$
    SELECT coalesce(array_agg(
            CASE
                WHEN NOT (p_kind -> 'flag')::boolean THEN trim(coalesce(p_doc ->> m.value, ''))
                WHEN coalesce(p_doc ->> m.value, '0') IN ('0', 'false', '') THEN ''
                ELSE p_doc ->> m.value
            END
            ORDER BY m.ordinality), '{}')
    FROM jsonb_array_elements_text(p_kind -> 'marks') WITH ORDINALITY m
    WHERE p_doc IS NOT NULL
$$;

-- Whether `doc` is audited as its kind reads its marks: one of them is not blank.
CREATE OR REPLACE FUNCTION xt_guard.kind_audited(p_kind jsonb, p_doc jsonb)
    RETURNS boolean
    LANGUAGE sql
    IMMUTABLE
AS $$
    SELECT array_to_string(xt_guard.kind_marks(p_kind, p_doc), '') <> ''
$$;

-- The texts of a JSON array (rights), none for null.
CREATE OR REPLACE FUNCTION xt_guard.json_texts(p_array jsonb)
    RETURNS text[]
    LANGUAGE sql
    IMMUTABLE
AS $$
    SELECT coalesce(array_agg(t.value), '{}')
    FROM jsonb_array_elements_text(coalesce(p_array, '[]')) t
$$;

-- An audited document's header: its mark set, emptied or changed, and an audited one inserted or
-- deleted, only by an operator whose role holds a right that audits or unaudits its kind; while
-- it stays audited no column but those other windows write changes, each only with one of their
-- rights (the audit's and the unaudit's own update, which changes the mark, writes what it
-- writes beside it). An audited document is deleted by no operator: its unaudit comes first.
-- The owner's logins pass.
CREATE OR REPLACE FUNCTION xt_guard.audited_kind_header()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    was jsonb;
    now jsonb;
    kind jsonb;
    before text[];
    after text[];
    who varchar;
    held text[];
    col text;
BEGIN
    IF TG_OP <> 'INSERT' THEN
        was := to_jsonb(OLD);
    END IF;
    IF TG_OP <> 'DELETE' THEN
        now := to_jsonb(NEW);
    END IF;
    kind := xt_guard.kind_of(TG_ARGV[0]::jsonb, coalesce(was, now));
    before := xt_guard.kind_marks(kind, was);
    after := xt_guard.kind_marks(kind, now);
    IF kind IS NULL
        OR NOT (xt_guard.kind_audited(kind, was) OR xt_guard.kind_audited(kind, now))
    THEN
        IF TG_OP = 'DELETE' THEN
            RETURN OLD;
        END IF;
        RETURN NEW;
    END IF;
    who := xt_guard.checked_operator(false);
    IF who IS NULL THEN
        IF TG_OP = 'DELETE' THEN
            RETURN OLD;
        END IF;
        RETURN NEW;
    END IF;
    IF TG_OP = 'DELETE' THEN
        RAISE EXCEPTION 'audited % % is deleted only after its unaudit', kind ->> 'name', was ->> (kind ->> 'key')
            USING ERRCODE = '42501';
    END IF;
    held := xt_guard.rights_held(who);
    IF before IS DISTINCT FROM after AND NOT (xt_guard.json_texts(kind -> 'rights') && held) THEN
        RAISE EXCEPTION 'operator % may not audit or unaudit % %', trim(who), kind ->> 'name',
            coalesce(was, now) ->> (kind ->> 'key')
            USING ERRCODE = '42501';
    END IF;
    IF TG_OP = 'UPDATE' AND xt_guard.kind_audited(kind, was) AND xt_guard.kind_audited(kind, now) THEN
        FOR col IN
            SELECT n.key
            FROM jsonb_each(now) n
            WHERE n.value IS DISTINCT FROM was -> n.key
                AND n.key <> ALL (xt_guard.json_texts(kind -> 'marks'))
        LOOP
            IF NOT (xt_guard.json_texts(kind -> 'writes' -> col) && held) THEN
                RAISE EXCEPTION 'column % of audited % % changes only by its unaudit', col, kind ->> 'name',
                    was ->> (kind ->> 'key')
                    USING ERRCODE = '42501';
            END IF;
        END LOOP;
    END IF;
    RETURN NEW;
END
$$;

-- The lines of the kinds of one header table, after a statement that inserted, changed or
-- deleted them (TG_ARGV: the lines' table, the header table, the header's key, the lines' column
-- of it, the kinds): no line is added to an audited document or taken from it, nor moved into or
-- out of one, and its lines change only in the columns other windows write, each only with one
-- of their rights: the statement's old and new lines of each audited document, without those
-- columns, are the same rows. The headers of the statement's lines are read once; the owner's
-- logins pass.
CREATE OR REPLACE FUNCTION xt_guard.audited_kind_lines()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    touched text;
    who varchar;
    held text[];
    bad record;
    same boolean;
BEGIN
    touched := CASE TG_OP
        WHEN 'INSERT' THEN format('SELECT l.%I AS doc FROM made l', TG_ARGV[3])
        WHEN 'DELETE' THEN format('SELECT l.%I AS doc FROM gone l', TG_ARGV[3])
        ELSE format('SELECT l.%1$I AS doc FROM made l UNION SELECT l.%1$I FROM gone l', TG_ARGV[3])
    END;
    FOR bad IN EXECUTE format(
        'SELECT h.%1$I AS doc, k.kind
        FROM (%2$s) t
        JOIN %3$I h ON h.%1$I = t.doc
        CROSS JOIN LATERAL (
            SELECT xt_guard.kind_of($1, to_jsonb(h)) AS kind
        ) k
        WHERE k.kind IS NOT NULL
            AND xt_guard.kind_audited(k.kind, to_jsonb(h))',
        TG_ARGV[2], touched, TG_ARGV[1])
        USING TG_ARGV[4]::jsonb
    LOOP
        IF who IS NULL THEN
            who := xt_guard.checked_operator(false);
            IF who IS NULL THEN
                RETURN NULL;
            END IF;
            held := xt_guard.rights_held(who);
        END IF;
        IF TG_OP = 'INSERT' THEN
            RAISE EXCEPTION 'lines are added to audited % % only after its unaudit', bad.kind ->> 'name', bad.doc
                USING ERRCODE = '42501';
        ELSIF TG_OP = 'DELETE' THEN
            RAISE EXCEPTION 'lines are taken from audited % % only after its unaudit', bad.kind ->> 'name', bad.doc
                USING ERRCODE = '42501';
        END IF;
        EXECUTE format(
            'SELECT (
                SELECT array_agg((to_jsonb(l) - $1)::text ORDER BY (to_jsonb(l) - $1)::text)
                FROM gone l
                WHERE l.%1$I = $2
            ) IS NOT DISTINCT FROM (
                SELECT array_agg((to_jsonb(l) - $1)::text ORDER BY (to_jsonb(l) - $1)::text)
                FROM made l
                WHERE l.%1$I = $2
            )',
            TG_ARGV[3])
            INTO STRICT same
            USING ARRAY(
                SELECT w.key
                FROM jsonb_each(bad.kind -> 'lines') w
                WHERE xt_guard.json_texts(w.value) && held
            ), bad.doc;
        IF NOT same THEN
            RAISE EXCEPTION 'the lines of audited % % change only by its unaudit', bad.kind ->> 'name', bad.doc
                USING ERRCODE = '42501';
        END IF;
    END LOOP;
    RETURN NULL;
END
$$;

-- The kinds' triggers of an earlier build go; each table of this build's list gets its own again.
DO $$
DECLARE
    t record;
BEGIN
    FOR t IN
        SELECT g.tgname, g.tgrelid::regclass AS tab
        FROM pg_trigger g
        WHERE g.tgname LIKE 'xt\_audited\_kind%'
            AND NOT g.tgisinternal
    LOOP
        EXECUTE format('DROP TRIGGER %I ON %s', t.tgname, t.tab);
    END LOOP;
END
$$;

-- Only the triggers run these.
REVOKE ALL ON FUNCTION xt_guard.rights_held(text), xt_guard.checked_operator(boolean),
    xt_guard.audited_inserted(), xt_guard.audited_header_written(), xt_guard.audited_lines_written(),
    xt_guard.lines_moved_checked(bigint[], boolean),
    xt_guard.transfer_audited_written(), xt_guard.kind_of(jsonb, jsonb),
    xt_guard.kind_marks(jsonb, jsonb), xt_guard.kind_audited(jsonb, jsonb), xt_guard.json_texts(jsonb),
    xt_guard.audited_kind_header(), xt_guard.audited_kind_lines() FROM PUBLIC;
