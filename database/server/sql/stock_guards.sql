-- The guards of the books' stock tables for the operators' own logins (stock_guards.h), made with
-- the session functions and versioned with them. The audit and writer rights are the
-- CASE arms of stockAuditRights() and stockWriterRights(); the tables of current stock and what
-- it is rebuilt from, with the letter their rows take in the commit's journal, are those of
-- guardedStockTables() that hold one.
--
-- The mark of a transaction that may write stock: a setting of that transaction alone,
-- xt_guard.mark, holding the digest of its id under a key only the guards' functions read
-- (xt_guard.mark_key, in a schema no operator's login may use). Any login may set the setting to
-- any text, but without the key no login writes the digest of its own transaction's id, and a
-- digest read in one transaction names no other; a savepoint rolled back takes the setting with
-- it. Nothing is written to a table: earlier builds kept one row a server process in the table
-- xt_guard.stock_mark, which every audit of every workstation wrote, on the same few pages; the
-- table stays for the account sets they made, and nothing writes or reads it now. Only an
-- operator's transaction is ever marked: the owner's logins pass without a mark.
CREATE SCHEMA IF NOT EXISTS xt_guard;

REVOKE ALL ON SCHEMA xt_guard FROM PUBLIC;

CREATE UNLOGGED TABLE IF NOT EXISTS xt_guard.stock_mark (
    pid integer PRIMARY KEY,
    txid bigint NOT NULL
);

CREATE TABLE IF NOT EXISTS xt_guard.mark_key (
    key text NOT NULL
);

INSERT INTO xt_guard.mark_key (key)
SELECT gen_random_uuid()::text || gen_random_uuid()::text
WHERE NOT EXISTS (
    SELECT 1
    FROM xt_guard.mark_key
);

-- The digest the current transaction's mark holds. Run only by the guards' functions (as the
-- account set's owner), with their search path.
CREATE OR REPLACE FUNCTION xt_guard.mark_digest()
RETURNS text
LANGUAGE plpgsql
AS $$
    BEGIN
        RETURN (
            SELECT encode(sha256(convert_to(k.key || ':' || txid_current()::text, 'UTF8')), 'hex')
            FROM xt_guard.mark_key k
            LIMIT 1
        );
    END
$$;

-- Whether the current transaction is marked.
CREATE OR REPLACE FUNCTION xt_guard.stock_marked()
RETURNS boolean
LANGUAGE plpgsql
AS $$
    BEGIN
        RETURN coalesce(current_setting('xt_guard.mark', true) = xt_guard.mark_digest(), false);
    END
$$;

-- The transaction marked. Run only by the guards' functions, as the account set's owner: the
-- audit mark's trigger and the writer of stock, each after its check of the operator's right.
CREATE OR REPLACE FUNCTION xt_guard.mark_stock_write()
RETURNS void
LANGUAGE plpgsql
AS $$
    BEGIN
        PERFORM set_config('xt_guard.mark', xt_guard.mark_digest(), true);
    END
$$;

-- The operator a guarded write is checked for, or NULL where it passes whatever it writes: a
-- login of the owner's, asked here rather than through the session functions, and with
-- `p_marked` a transaction the stock guards marked. Any other login is refused.
CREATE OR REPLACE FUNCTION xt_guard.checked_operator(p_marked boolean)
RETURNS varchar
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
    DECLARE
        who varchar;
        owner boolean;
    BEGIN
        IF p_marked AND xt_guard.stock_marked() THEN
            RETURN NULL;
        END IF;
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
            SELECT coalesce((
                SELECT pg_has_role(session_user, d.datdba, 'MEMBER')
                FROM pg_database d
                WHERE d.datname = current_database()
            ), false) AS owner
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
        keys text[];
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
            -- The bill code's rights chosen once, then matched against the role's rights: the
            -- choice inside the role's query was made again for every right of every role it read.
            keys := CASE trim(bill) {{audit_rights}} ELSE '{}'::text[] END;
            IF NOT xt_guard.holds_right(who, keys) THEN
                RAISE EXCEPTION 'operator % may not audit or unaudit documents of bill code %', trim(who), trim(bill)
                    USING ERRCODE = '42501';
            END IF;
            -- The unaudit, refused where the programs' unaudit refuses it, the month where the
            -- audit posts and a charge-only settlement's red copy passing
            -- (procedures/stock_unaudit_refusal.sql).
            IF TG_OP = 'UPDATE' AND now = '' THEN
                BEGIN
                    PERFORM public.xt_unaudit_refusal(OLD.InOutMainID, false, true, true);
                EXCEPTION
                    WHEN SQLSTATE 'QV001' THEN
                        RAISE EXCEPTION 'document % is not unaudited: %', OLD.InOutMainID, split_part(SQLERRM, ' ', 2)
                            USING ERRCODE = '42501';
                END;
            END IF;
            PERFORM xt_guard.mark_stock_write();
            -- The document the commit's check of current stock compares with
            -- (stock_documents_check.sql); one inserted audited noted with 1, which the audited
            -- document's guards let that transaction write whole (made_here()).
            PERFORM xt_guard.note_stock('d', CASE WHEN TG_OP = 'DELETE' THEN OLD.InOutMainID ELSE NEW.InOutMainID END,
                NULL, CASE WHEN TG_OP = 'INSERT' THEN 1 END);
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
-- leaves it costs nothing; the function reads them as blank or set.
CREATE TRIGGER xt_stock_mark
BEFORE UPDATE OF KFChecker, BillCode, allMoney ON Gy_InOutMain
FOR EACH ROW
WHEN (OLD.KFChecker IS DISTINCT FROM NEW.KFChecker
    OR (OLD.KFChecker <> '' AND (OLD.BillCode IS DISTINCT FROM NEW.BillCode OR OLD.allMoney IS DISTINCT FROM NEW.allMoney)))
EXECUTE FUNCTION xt_guard.stock_mark_written();

CREATE TRIGGER xt_stock_mark_new
BEFORE INSERT ON Gy_InOutMain
FOR EACH ROW
WHEN (NEW.KFChecker IS DISTINCT FROM '')
EXECUTE FUNCTION xt_guard.stock_mark_written();

CREATE TRIGGER xt_stock_mark_gone
BEFORE DELETE ON Gy_InOutMain
FOR EACH ROW
WHEN (trim(coalesce(OLD.KFChecker, '')) <> '')
EXECUTE FUNCTION xt_guard.stock_mark_written();

-- Current stock, its moves and its corrections, one statement trigger an event on each, whose
-- argument is the letter the table's rows take in the journal of the check at the commit
-- (stock_documents_check.sql). A statement passes in a marked transaction, which it journals:
-- one row a statement and a side, the rows' stock positions (their seven key columns as one
-- text, chr(1) between them), their quantities (added, or taken off where the statement took
-- them away) and for a move its document, read from the transition table once. An owner's
-- login passes unjournalled, but where the session asked for its postings to be checked too
-- (qorv.stock_check 'all'); any other login's statement that changed rows is refused. A
-- statement that changed no row passes first, at the cost of one probe of its transition table:
-- an upsert starts both its insert's and its update's trigger, and one of them has often changed
-- none. Then the journal is asked, in one statement: a note of a document's mark or of a writer
-- is written only with the mark (or for an owner's login under qorv.stock_check 'all', who is
-- journalled either way), so it answers for the mark, and a journal not empty is one whose check
-- is queued; the journal's first row of a transaction (first) queues the check, once, at the
-- commit. Without a note the mark itself is asked (an operator's stock writes all fall in marked
-- transactions, and the owner's logins, whom the next question passes, find no mark at the cost
-- of one read).
CREATE OR REPLACE FUNCTION xt_guard.stock_written()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
    DECLARE
        kind "char" := TG_ARGV[0];
        t bigint := txid_current();
        noted boolean;
        journalled boolean;
    BEGIN
        -- Each transition table asked in a statement of its own: an insert's trigger has no
        -- `gone`, a delete's no `made` (an update's hold as many rows).
        IF TG_OP = 'DELETE' THEN
            IF NOT EXISTS (
                SELECT 1
                FROM gone
            ) THEN
                RETURN NULL;
            END IF;
        ELSIF NOT EXISTS (
            SELECT 1
            FROM made
        ) THEN
            RETURN NULL;
        END IF;
        SELECT EXISTS (
                SELECT 1
                FROM xt_guard.stock_changes c
                WHERE c.txid = t
                    AND c.kind IN ('d', 'w')
            ),
            EXISTS (
                SELECT 1
                FROM xt_guard.stock_changes c
                WHERE c.txid = t
            )
        INTO noted, journalled;
        IF NOT noted AND NOT xt_guard.stock_marked() THEN
            IF coalesce((
                SELECT pg_has_role(session_user, d.datdba, 'MEMBER')
                FROM pg_database d
                WHERE d.datname = current_database()
            ), false) THEN
                IF coalesce(current_setting('qorv.stock_check', true), '') <> 'all' THEN
                    RETURN NULL;
                END IF;
            ELSE
                RAISE EXCEPTION '% is written only by an audit, an unaudit or a stock writer', TG_TABLE_NAME
                    USING ERRCODE = '42501';
            END IF;
        END IF;
        IF kind NOT IN ('s', 'm', 'a') THEN
            RAISE EXCEPTION 'no journal of stock rows of kind % (table %)', kind, TG_TABLE_NAME
                USING ERRCODE = '22023';
        END IF;
        -- What the rows an insert or update left added, what an update or delete took away
        -- taken off: for an update two rows of the journal, the new rows and the old.
        IF TG_OP <> 'DELETE' THEN
            IF kind = 's' THEN
                INSERT INTO xt_guard.stock_changes (txid, first, kind, docs, keys, quan, assi)
                SELECT t,
                    NOT journalled,
                    kind,
                    NULL,
                    array_agg(concat_ws(chr(1), r.MNumber, r.WhCode, r.MArea, r.BatchNum, r.PrjCode, r.GradeCode, r.AssiUnitCode)),
                    array_agg(r.EndQuan),
                    array_agg(r.AssiQuan)
                FROM made r
                HAVING count(*) > 0;
            ELSIF kind = 'm' THEN
                INSERT INTO xt_guard.stock_changes (txid, first, kind, docs, keys, quan, assi)
                SELECT t,
                    NOT journalled,
                    kind,
                    array_agg(r.InOutMainID),
                    array_agg(concat_ws(chr(1), r.MNumber, r.WhCode, r.MArea, r.BatchNum, r.PrjCode, r.GradeCode, r.AssiUnitCode)),
                    array_agg(r.Quan),
                    array_agg(r.AssiQuan)
                FROM made r
                HAVING count(*) > 0;
            ELSIF kind = 'a' THEN
                INSERT INTO xt_guard.stock_changes (txid, first, kind, docs, keys, quan, assi)
                SELECT t,
                    NOT journalled,
                    kind,
                    NULL,
                    array_agg(concat_ws(chr(1), r.MNumber, r.WhCode, r.MArea, r.BatchNum, r.PrjCode, r.GradeCode, r.AssiUnitCode)),
                    array_agg(coalesce(r.Quan, 0)),
                    array_agg(0::float8)
                FROM made r
                HAVING count(*) > 0;
            END IF;
            -- An update's old rows are not the transaction's first where its new rows were.
            journalled := journalled OR FOUND;
        END IF;
        IF TG_OP <> 'INSERT' THEN
            IF kind = 's' THEN
                INSERT INTO xt_guard.stock_changes (txid, first, kind, docs, keys, quan, assi)
                SELECT t,
                    NOT journalled,
                    kind,
                    NULL,
                    array_agg(concat_ws(chr(1), r.MNumber, r.WhCode, r.MArea, r.BatchNum, r.PrjCode, r.GradeCode, r.AssiUnitCode)),
                    array_agg(-r.EndQuan),
                    array_agg(-r.AssiQuan)
                FROM gone r
                HAVING count(*) > 0;
            ELSIF kind = 'm' THEN
                INSERT INTO xt_guard.stock_changes (txid, first, kind, docs, keys, quan, assi)
                SELECT t,
                    NOT journalled,
                    kind,
                    array_agg(r.InOutMainID),
                    array_agg(concat_ws(chr(1), r.MNumber, r.WhCode, r.MArea, r.BatchNum, r.PrjCode, r.GradeCode, r.AssiUnitCode)),
                    array_agg(-r.Quan),
                    array_agg(-r.AssiQuan)
                FROM gone r
                HAVING count(*) > 0;
            ELSIF kind = 'a' THEN
                INSERT INTO xt_guard.stock_changes (txid, first, kind, docs, keys, quan, assi)
                SELECT t,
                    NOT journalled,
                    kind,
                    NULL,
                    array_agg(concat_ws(chr(1), r.MNumber, r.WhCode, r.MArea, r.BatchNum, r.PrjCode, r.GradeCode, r.AssiUnitCode)),
                    array_agg(-coalesce(r.Quan, 0)),
                    array_agg(0::float8)
                FROM gone r
                HAVING count(*) > 0;
            END IF;
        END IF;
        RETURN NULL;
    END
$$;

-- The same three statement triggers on each table, the letter of its rows their argument.
DO $$
    DECLARE
        t text;
        k text;
    BEGIN
        FOR t, k IN
            SELECT lower(n.name), n.kind
            FROM unnest(ARRAY[{{stock_tables}}]::text[], ARRAY[{{journal_kinds}}]::text[]) AS n (name, kind)
        LOOP
            EXECUTE format('DROP TRIGGER IF EXISTS xt_stock_insert ON %I', t);
            EXECUTE format('CREATE TRIGGER xt_stock_insert AFTER INSERT ON %I REFERENCING NEW TABLE AS made '
                'FOR EACH STATEMENT EXECUTE FUNCTION xt_guard.stock_written(%L)', t, k);
            EXECUTE format('DROP TRIGGER IF EXISTS xt_stock_update ON %I', t);
            EXECUTE format('CREATE TRIGGER xt_stock_update AFTER UPDATE ON %I REFERENCING OLD TABLE AS gone '
                'NEW TABLE AS made FOR EACH STATEMENT EXECUTE FUNCTION xt_guard.stock_written(%L)', t, k);
            EXECUTE format('DROP TRIGGER IF EXISTS xt_stock_delete ON %I', t);
            EXECUTE format('CREATE TRIGGER xt_stock_delete AFTER DELETE ON %I REFERENCING OLD TABLE AS gone '
                'FOR EACH STATEMENT EXECUTE FUNCTION xt_guard.stock_written(%L)', t, k);
        END LOOP;
    END
$$;

-- Earlier builds' functions of those triggers, one a side, whose journal another trigger of
-- each statement took.
DROP FUNCTION IF EXISTS xt_guard.stock_made();

DROP FUNCTION IF EXISTS xt_guard.stock_gone();

-- A writer of stock outside a document's mark (claimStockWrite()): the server checks its
-- right and marks the transaction.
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
            PERFORM xt_guard.mark_stock_write();
            PERFORM xt_guard.note_stock('w', NULL, p_writer, NULL);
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
