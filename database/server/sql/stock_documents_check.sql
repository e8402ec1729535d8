-- The check at commit that current stock moved as the documents say (stock_documents_check.h),
-- for the operators' own logins; made after the stock guards, whose schema it uses and whose
-- statement triggers on current stock, its moves and its corrections keep its journal.
--
-- What a transaction wrote is kept in a journal: one row a statement on those tables and a side
-- of it (the rows' stock positions, the quantities they added, or took off, and a move's
-- document, each an array in the order of the rows), one a document whose audit mark it set or
-- emptied ('d'), one a writer it claimed ('w') and one a change of the opening stock's carried
-- mark ('o'). The rows are the transaction's own: a rollback takes them, and the check deletes
-- them when it passes. The first row of a transaction (first), or the first after the check ran
-- early, queues the check.
CREATE UNLOGGED TABLE IF NOT EXISTS xt_guard.stock_changes (
    txid bigint NOT NULL,
    first boolean NOT NULL,
    kind "char" NOT NULL,
    docs bigint[],
    keys text[],
    quan double precision[],
    assi double precision[],
    writer text
);

-- A hash of the transaction's id: every workstation's transactions write the journal at once,
-- and a b-tree of ids that only grow takes them all on its last page.
CREATE INDEX IF NOT EXISTS stock_changes_txid ON xt_guard.stock_changes USING hash (txid);

-- Earlier builds' journal: a row a changed row, kept by triggers of its own beside the guards',
-- and a row a server process that queued the check.
DO $$
    DECLARE
        t text;
    BEGIN
        FOREACH t IN ARRAY ARRAY['kf_nowquan', 'kf_nowquanmove', 'kf_nowquanadjust'] LOOP
            EXECUTE format('DROP TRIGGER IF EXISTS xt_stock_journal_insert ON %I', t);
            EXECUTE format('DROP TRIGGER IF EXISTS xt_stock_journal_update ON %I', t);
            EXECUTE format('DROP TRIGGER IF EXISTS xt_stock_journal_delete ON %I', t);
        END LOOP;
    END
$$;

DROP FUNCTION IF EXISTS xt_guard.stock_journalled();

DROP TABLE IF EXISTS xt_guard.stock_check;

DROP TABLE IF EXISTS xt_guard.stock_journal;

-- Whether the session's login is one of the owner's, whose writes are not checked.
CREATE OR REPLACE FUNCTION xt_guard.owners_login()
RETURNS boolean
LANGUAGE plpgsql
STABLE
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
    BEGIN
        RETURN EXISTS (
            SELECT 1
            FROM pg_database d
            WHERE d.datname = current_database()
                AND pg_has_role(session_user, d.datdba, 'MEMBER')
        );
    END
$$;

-- Whether the session asked for the owner's postings to be checked too: the setting
-- qorv.stock_check 'all' (PGOPTIONS="-c qorv.stock_check=all"), which the test suite runs
-- under to hold every posting path of the programs to the check. It only adds checks: a
-- session that sets it refuses itself more, never another.
CREATE OR REPLACE FUNCTION xt_guard.owners_checked()
RETURNS boolean
LANGUAGE plpgsql
STABLE
AS $$
    BEGIN
        RETURN coalesce(current_setting('qorv.stock_check', true), '') = 'all';
    END
$$;

-- Whether the session's writes of stock are journalled and checked.
CREATE OR REPLACE FUNCTION xt_guard.stock_checked_here()
RETURNS boolean
LANGUAGE plpgsql
STABLE
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
    BEGIN
        RETURN xt_guard.owners_checked() OR NOT xt_guard.owners_login();
    END
$$;

-- A document whose audit mark the transaction set or emptied ('d', the stock guards' mark
-- trigger), a writer it claimed with its right ('w', xt_stock_writer()) or a change of the
-- opening stock's carried mark ('o', `p_set` whether it was set before): noted, the check
-- queued where it is the transaction's first. Run only by the guards' functions, as the
-- account set's owner.
CREATE OR REPLACE FUNCTION xt_guard.note_stock(p_kind "char", p_doc bigint, p_writer text, p_set double precision)
RETURNS void
LANGUAGE plpgsql
AS $$
    DECLARE
        t bigint := txid_current();
    BEGIN
        INSERT INTO xt_guard.stock_changes (txid, first, kind, docs, writer, quan)
        VALUES (
            t,
            NOT EXISTS (
                SELECT 1
                FROM xt_guard.stock_changes c
                WHERE c.txid = t
            ),
            p_kind,
            ARRAY[p_doc],
            p_writer,
            ARRAY[p_set]
        );
    END
$$;

-- What the journal says of the current transaction to the guards of the documents' headers and
-- lines (audited_document_guards.sql, function_write_guards.sql): the documents whose audit mark
-- it set or emptied, and whether it holds a note of such a mark or of a writer of stock (the
-- notes come only with the stock guards' mark, and a rolled back savepoint takes both). One read
-- of the journal by its index; the guards ask it once a statement, and only of a write they
-- would refuse without it. A check run early (SET CONSTRAINTS … IMMEDIATE) empties the journal:
-- the transaction's later writes then get nothing from the documents marked before it.
CREATE OR REPLACE FUNCTION xt_guard.marked_here(OUT marked_docs bigint[], OUT marked boolean)
LANGUAGE plpgsql
STABLE
AS $$
    BEGIN
        SELECT coalesce(array_agg(c.docs[1]) FILTER (WHERE c.kind = 'd'), '{}'),
            count(*) > 0
        INTO marked_docs, marked
        FROM xt_guard.stock_changes c
        WHERE c.txid = txid_current()
            AND c.kind IN ('d', 'w');
    END
$$;

-- Under qorv.stock_check 'all' (the triggers' conditions read it themselves: an operator's login
-- may not use this schema) the documents whose mark an owner's login set or emptied, which
-- the stock guards' mark trigger passes without a note: noted as an operator's are.
CREATE OR REPLACE FUNCTION xt_guard.owners_mark_noted()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
    BEGIN
        IF xt_guard.owners_login() THEN
            PERFORM xt_guard.note_stock('d', CASE WHEN TG_OP = 'DELETE' THEN OLD.InOutMainID ELSE NEW.InOutMainID END,
                NULL, NULL);
        END IF;
        RETURN NULL;
    END
$$;

DROP TRIGGER IF EXISTS xt_owners_mark ON Gy_InOutMain;

DROP TRIGGER IF EXISTS xt_owners_mark_new ON Gy_InOutMain;

DROP TRIGGER IF EXISTS xt_owners_mark_gone ON Gy_InOutMain;

CREATE TRIGGER xt_owners_mark
AFTER UPDATE OF KFChecker ON Gy_InOutMain
FOR EACH ROW
WHEN (OLD.KFChecker IS DISTINCT FROM NEW.KFChecker AND current_setting('qorv.stock_check', true) = 'all')
EXECUTE FUNCTION xt_guard.owners_mark_noted();

CREATE TRIGGER xt_owners_mark_new
AFTER INSERT ON Gy_InOutMain
FOR EACH ROW
WHEN (trim(coalesce(NEW.KFChecker, '')) <> '' AND current_setting('qorv.stock_check', true) = 'all')
EXECUTE FUNCTION xt_guard.owners_mark_noted();

CREATE TRIGGER xt_owners_mark_gone
AFTER DELETE ON Gy_InOutMain
FOR EACH ROW
WHEN (trim(coalesce(OLD.KFChecker, '')) <> '' AND current_setting('qorv.stock_check', true) = 'all')
EXECUTE FUNCTION xt_guard.owners_mark_noted();

-- The opening stock's carried mark (the option KFStartIntoQuan): its change, with whether it was
-- set before, so that the check counts the opening lines only in the transaction that carries
-- them.
CREATE OR REPLACE FUNCTION xt_guard.opening_mark_journalled()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
    BEGIN
        IF xt_guard.stock_checked_here() THEN
            PERFORM xt_guard.note_stock('o', NULL, NULL, CASE WHEN TG_OP = 'UPDATE' AND OLD.ItemValue = '1' THEN 1 ELSE 0 END);
        END IF;
        RETURN NULL;
    END
$$;

DROP TRIGGER IF EXISTS xt_opening_mark_journal ON Gy_AccInformation;

DROP TRIGGER IF EXISTS xt_opening_mark_journal_new ON Gy_AccInformation;

CREATE TRIGGER xt_opening_mark_journal
AFTER UPDATE OF ItemValue ON Gy_AccInformation
FOR EACH ROW
WHEN (NEW.SystemCode = 'KF' AND NEW.ItemCode = 'KFStartIntoQuan' AND OLD.ItemValue IS DISTINCT FROM NEW.ItemValue)
EXECUTE FUNCTION xt_guard.opening_mark_journalled();

CREATE TRIGGER xt_opening_mark_journal_new
AFTER INSERT ON Gy_AccInformation
FOR EACH ROW
WHEN (NEW.SystemCode = 'KF' AND NEW.ItemCode = 'KFStartIntoQuan')
EXECUTE FUNCTION xt_guard.opening_mark_journalled();

-- The check, once a transaction, at its commit:
--   - a document's moves change only where the transaction set or emptied its audit mark, and
--     at the end an audited document's moves are its lines summed by stock position as the
--     posting sums them (received less issued, the header's warehouse and project), an
--     unaudited or deleted one has none;
--   - a correction ('a') is written only with the administrator's writer;
--   - per stock position, current stock changed by what its moves and corrections changed,
--     and by the opening lines where the transaction carried them; a position that did not
--     passes still where it holds what its documents make (the moves, the corrections and the
--     carried opening lines: what the rebuild of current stock writes).
-- It reads the journal, and of the books only the documents and the positions the journal
-- names. Quantities compare within a millionth of a unit and a billionth of what was moved.
-- Its statements keep one plan for the session (plan_cache_mode): planned for each
-- transaction's documents, the server spent more on planning them than on running them.
CREATE OR REPLACE FUNCTION xt_guard.stock_checked()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = public, pg_temp
SET plan_cache_mode = force_generic_plan
AS $$
    DECLARE
        t bigint := txid_current();
        noted record;
        bad record;
        carried boolean;
    BEGIN
        IF NEW.txid <> t THEN
            RETURN NULL;
        END IF;
        -- What the journal holds, read once: its kinds, the documents marked and those moved.
        SELECT coalesce(bool_or(c.kind = 'a'), false) AS corrected,
            coalesce(bool_or(c.kind = 'w' AND c.writer = 'manager'), false) AS manager,
            coalesce(bool_or(c.kind = 'o'), false) AS opening,
            coalesce(bool_or(c.kind = 'o' AND c.quan[1] = 1), false) AS set_before,
            array_agg(DISTINCT d.doc) FILTER (WHERE c.kind = 'd') AS marked,
            array_agg(DISTINCT d.doc) FILTER (WHERE c.kind = 'm') AS moved
        INTO noted
        FROM xt_guard.stock_changes c
        LEFT JOIN LATERAL unnest(c.docs) AS d (doc) ON true
        WHERE c.txid = t;
        -- An owner's login (checked under qorv.stock_check 'all') is held to the documents where
        -- the transaction marked one; his other writes of stock are the administrator's own.
        IF noted.marked IS NULL AND xt_guard.owners_login() THEN
            DELETE FROM xt_guard.stock_changes
            WHERE txid = t;
            RETURN NULL;
        END IF;
        IF noted.corrected AND NOT noted.manager THEN
            RAISE EXCEPTION 'current stock is corrected only by the administrator''s correction'
                USING ERRCODE = '42501';
        END IF;
        IF noted.moved IS NOT NULL THEN
            -- Asked of the two arrays first, the document named only where one is not marked.
            IF NOT noted.moved <@ coalesce(noted.marked, '{}') THEN
                SELECT m.doc
                INTO bad
                FROM unnest(noted.moved) AS m (doc)
                WHERE m.doc <> ALL (coalesce(noted.marked, '{}'))
                LIMIT 1;
                RAISE EXCEPTION 'the stock moves of document % change only with its audit or unaudit', bad.doc
                    USING ERRCODE = '42501';
            END IF;
            WITH posted AS (
                SELECT m.InOutMainID AS doc,
                    lower(m.MNumber::text) AS mn,
                    lower(m.WhCode::text) AS wh,
                    lower(m.MArea::text) AS ma,
                    lower(m.BatchNum::text) AS bn,
                    lower(m.PrjCode::text) AS pc,
                    lower(m.GradeCode::text) AS gc,
                    lower(m.AssiUnitCode::text) AS au,
                    m.Quan AS q,
                    m.AssiQuan AS a
                FROM Kf_NowQuanMove m
                WHERE m.InOutMainID = ANY (noted.moved)
            ),
            expected AS (
                SELECT s.InOutMainID AS doc,
                    lower(trim(s.MNumber)) AS mn,
                    lower(trim(coalesce(h.WhCode, ''))) AS wh,
                    lower(trim(coalesce(s.MArea, ''))) AS ma,
                    lower(trim(coalesce(s.BatchNum, ''))) AS bn,
                    lower(trim(coalesce(h.PrjCode, ''))) AS pc,
                    lower(trim(coalesce(s.GradeCode, ''))) AS gc,
                    lower(trim(coalesce(s.AssiUnitCode, ''))) AS au,
                    sum(coalesce(s.FactReceiptQuan, 0) - coalesce(s.FactIssueQuan, 0)) AS q,
                    sum(coalesce(s.AssiReceiptQuan, 0) - coalesce(s.AssiIssueQuan, 0)) AS a,
                    sum(abs(coalesce(s.FactReceiptQuan, 0)) + abs(coalesce(s.FactIssueQuan, 0))
                        + abs(coalesce(s.AssiReceiptQuan, 0)) + abs(coalesce(s.AssiIssueQuan, 0))) AS scale
                FROM Gy_InOutMain h
                JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID
                WHERE h.InOutMainID = ANY (noted.moved)
                    AND trim(coalesce(h.KFChecker, '')) <> ''
                GROUP BY 1, 2, 3, 4, 5, 6, 7, 8
            )
            SELECT coalesce(p.doc, e.doc) AS doc,
                coalesce(p.mn, e.mn) AS mn,
                coalesce(p.wh, e.wh) AS wh,
                coalesce(p.q, 0) AS moved,
                coalesce(e.q, 0) AS lines
            INTO bad
            FROM posted p
            FULL JOIN expected e
                ON e.doc = p.doc AND e.mn = p.mn AND e.wh = p.wh AND e.ma = p.ma AND e.bn = p.bn AND e.pc = p.pc
                AND e.gc = p.gc AND e.au = p.au
            WHERE p.doc IS NULL
                OR e.doc IS NULL
                OR abs(p.q - e.q) > 0.000001 + 0.000000001 * e.scale
                OR abs(p.a - e.a) > 0.000001 + 0.000000001 * e.scale
            LIMIT 1;
            IF FOUND THEN
                RAISE EXCEPTION 'the stock moves of document % (material %, warehouse %) move % where its lines say %',
                    bad.doc, bad.mn, bad.wh, bad.moved,
                    CASE
                        WHEN EXISTS (
                            SELECT 1
                            FROM Gy_InOutMain
                            WHERE InOutMainID = bad.doc
                                AND trim(coalesce(KFChecker, '')) <> ''
                        ) THEN bad.lines
                        ELSE 0
                    END
                    USING ERRCODE = '42501';
            END IF;
        END IF;
        carried := false;
        IF noted.opening AND NOT noted.set_before THEN
            carried := EXISTS (
                SELECT 1
                FROM Gy_AccInformation
                WHERE SystemCode = 'KF'
                    AND ItemCode = 'KFStartIntoQuan'
                    AND ItemValue = '1'
            );
        END IF;
        -- Per position (its key in lower case, the first spelling for the message): what current
        -- stock moved beside what its documents moved; one that differs passes still where it
        -- holds what its documents make.
        SELECT g.*
        INTO bad
        FROM (
            WITH journal AS (
                SELECT c.kind, j.k, j.q, j.a
                FROM xt_guard.stock_changes c
                CROSS JOIN LATERAL unnest(c.keys, c.quan, c.assi) AS j (k, q, a)
                WHERE c.txid = t
                    AND c.kind IN ('s', 'm', 'a')
                UNION ALL
                SELECT 'o',
                    concat_ws(chr(1), trim(s.MNumber), trim(h.WhCode), trim(coalesce(s.MArea, '')),
                        trim(coalesce(s.BatchNum, '')), trim(coalesce(h.PrjCode, '')), trim(coalesce(s.gradecode, '')),
                        trim(coalesce(s.AssiMeterage, ''))),
                    coalesce(s.Quan, 0),
                    coalesce(s.AssiQuan, 0)
                FROM Kf_StartSub s
                JOIN KF_StartMain h ON h.StartMainId = s.StartMainId
                WHERE carried
                    AND h.WhCode IS NOT NULL
            )
            SELECT lower(k) AS key,
                min(k) AS spelt,
                sum(CASE WHEN kind = 's' THEN q ELSE 0 END) AS stock,
                sum(CASE WHEN kind = 's' THEN 0 ELSE q END) AS docs
            FROM journal
            GROUP BY 1
            HAVING abs(sum(CASE WHEN kind = 's' THEN q ELSE -q END)) > 0.000001 + 0.000000001 * sum(abs(q) + abs(a))
                OR abs(sum(CASE WHEN kind = 's' THEN a ELSE -a END)) > 0.000001 + 0.000000001 * sum(abs(q) + abs(a))
            OFFSET 0
        ) g
        WHERE NOT xt_guard.position_as_documents_make(g.key)
        LIMIT 1;
        IF FOUND THEN
            RAISE EXCEPTION 'current stock of material % in warehouse % (area %, batch %, project %, grade %, unit %) '
                'moved by % where its documents move it by %',
                split_part(bad.spelt, chr(1), 1), split_part(bad.spelt, chr(1), 2), split_part(bad.spelt, chr(1), 3),
                split_part(bad.spelt, chr(1), 4), split_part(bad.spelt, chr(1), 5), split_part(bad.spelt, chr(1), 6),
                split_part(bad.spelt, chr(1), 7), bad.stock, bad.docs
                USING ERRCODE = '42501';
        END IF;
        -- Checked and passed: the journal goes, and a later write of the transaction (after a
        -- SET CONSTRAINTS … IMMEDIATE ran the check early) is its first row again, which queues
        -- the check again.
        DELETE FROM xt_guard.stock_changes
        WHERE txid = t;
        RETURN NULL;
    END
$$;

-- Whether the stock position `p_key` (its seven key columns in lower case, chr(1) between
-- them) holds what its documents make of it, as the rebuild of current stock sums them: its
-- moves, its corrections and, where carried, the opening lines. Run by the check alone.
CREATE OR REPLACE FUNCTION xt_guard.position_as_documents_make(p_key text)
RETURNS boolean
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
    DECLARE
        mn text := split_part(p_key, chr(1), 1);
        wh text := split_part(p_key, chr(1), 2);
        ma text := split_part(p_key, chr(1), 3);
        bn text := split_part(p_key, chr(1), 4);
        pc text := split_part(p_key, chr(1), 5);
        gc text := split_part(p_key, chr(1), 6);
        au text := split_part(p_key, chr(1), 7);
    BEGIN
        RETURN EXISTS (
            WITH made AS (
                SELECT sum(x.q) AS q,
                    sum(x.a) AS a,
                    sum(abs(x.q) + abs(x.a)) AS scale
                FROM (
                    SELECT Quan AS q, AssiQuan AS a
                    FROM Kf_NowQuanMove
                    WHERE lower(MNumber::text) = mn
                        AND lower(WhCode::text) = wh
                        AND lower(MArea::text) = ma
                        AND lower(BatchNum::text) = bn
                        AND lower(PrjCode::text) = pc
                        AND lower(GradeCode::text) = gc
                        AND lower(AssiUnitCode::text) = au
                    UNION ALL
                    SELECT Quan, AssiQuan
                    FROM Kf_NowQuanAdjust
                    WHERE lower(MNumber::text) = mn
                        AND lower(WhCode::text) = wh
                        AND lower(MArea::text) = ma
                        AND lower(BatchNum::text) = bn
                        AND lower(PrjCode::text) = pc
                        AND lower(GradeCode::text) = gc
                        AND lower(AssiUnitCode::text) = au
                    UNION ALL
                    SELECT coalesce(s.Quan, 0), coalesce(s.AssiQuan, 0)
                    FROM Kf_StartSub s
                    JOIN KF_StartMain h ON h.StartMainId = s.StartMainId
                    WHERE h.WhCode IS NOT NULL
                        AND EXISTS (
                            SELECT 1
                            FROM Gy_AccInformation
                            WHERE SystemCode = 'KF'
                                AND ItemCode = 'KFStartIntoQuan'
                                AND ItemValue = '1'
                        )
                        AND lower(trim(s.MNumber)) = mn
                        AND lower(trim(h.WhCode)) = wh
                        AND lower(trim(coalesce(s.MArea, ''))) = ma
                        AND lower(trim(coalesce(s.BatchNum, ''))) = bn
                        AND lower(trim(coalesce(h.PrjCode, ''))) = pc
                        AND lower(trim(coalesce(s.gradecode, ''))) = gc
                        AND lower(trim(coalesce(s.AssiMeterage, ''))) = au
                ) x
            ),
            held AS (
                SELECT coalesce(sum(EndQuan), 0) AS q,
                    coalesce(sum(AssiQuan), 0) AS a
                FROM Kf_NowQuan
                WHERE lower(MNumber::text) = mn
                    AND lower(WhCode::text) = wh
                    AND lower(MArea::text) = ma
                    AND lower(BatchNum::text) = bn
                    AND lower(PrjCode::text) = pc
                    AND lower(GradeCode::text) = gc
                    AND lower(AssiUnitCode::text) = au
            )
            SELECT 1
            FROM made, held
            WHERE abs(held.q - coalesce(made.q, 0)) <= 0.000001 + 0.000000001 * coalesce(made.scale, 0)
                AND abs(held.a - coalesce(made.a, 0)) <= 0.000001 + 0.000000001 * coalesce(made.scale, 0)
        );
    END
$$;

DROP TRIGGER IF EXISTS xt_stock_checked ON xt_guard.stock_changes;

CREATE CONSTRAINT TRIGGER xt_stock_checked
AFTER INSERT ON xt_guard.stock_changes
DEFERRABLE INITIALLY DEFERRED
FOR EACH ROW
WHEN (NEW.first)
EXECUTE FUNCTION xt_guard.stock_checked();

REVOKE ALL ON ALL FUNCTIONS IN SCHEMA xt_guard FROM PUBLIC;
