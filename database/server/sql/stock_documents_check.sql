-- The check at commit that current stock moved as the documents say (stock_documents_check.h),
-- for the operators' own logins; made after the stock guards, whose schema it uses.
--
-- What a transaction wrote is kept in a journal, one row a changed row of current stock, its
-- moves or its corrections (the quantity it added, or took off), one a document whose audit
-- mark it set or emptied, one a writer it claimed and one a change of the opening stock's
-- carried mark. The rows are the transaction's own: a rollback takes them, and the check
-- deletes them when it passes.
CREATE UNLOGGED TABLE IF NOT EXISTS xt_guard.stock_journal (txid bigint NOT NULL, kind "char" NOT
    NULL, doc bigint, MNumber text, WhCode text, MArea text, BatchNum text, PrjCode text, GradeCode
    text, AssiUnitCode text, quan double precision, assi double precision, writer text);

CREATE INDEX IF NOT EXISTS stock_journal_txid ON xt_guard.stock_journal (txid, kind);

-- Whether the session's login is one of the owner's, whose writes are not checked.
CREATE OR REPLACE FUNCTION xt_guard.owners_login() RETURNS boolean LANGUAGE sql STABLE SECURITY
    DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT EXISTS (SELECT 1 FROM pg_database d WHERE d.datname = current_database() AND
        pg_has_role(session_user, d.datdba, 'MEMBER')) $$;

-- Whether the session asked for the owner's postings to be checked too: the setting
-- qorv.stock_check 'all' (PGOPTIONS="-c qorv.stock_check=all"), which the test suite runs
-- under to hold every posting path of the programs to the check. It only adds checks: a
-- session that sets it refuses itself more, never another.
CREATE OR REPLACE FUNCTION xt_guard.owners_checked() RETURNS boolean LANGUAGE sql STABLE SET
    search_path = pg_catalog, pg_temp AS $$
    SELECT coalesce(current_setting('qorv.stock_check', true), '') = 'all' $$;

-- Whether the session's writes of stock are journalled and checked.
CREATE OR REPLACE FUNCTION xt_guard.stock_checked_here() RETURNS boolean LANGUAGE sql STABLE
    SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT xt_guard.owners_checked() OR NOT xt_guard.owners_login() $$;

-- One row a server process: the first journalled write of a transaction sets it to the
-- transaction's id, which queues the deferred check once for that transaction.
CREATE UNLOGGED TABLE IF NOT EXISTS xt_guard.stock_check (pid integer PRIMARY KEY, txid bigint NOT
    NULL);

-- A document whose audit mark the transaction set or emptied ('d', the stock guards' mark
-- trigger), a writer it claimed with its right ('w', xt_stock_writer()) or a change of the
-- opening stock's carried mark ('o', `p_set` whether it was set before): noted, and the check
-- queued, so that it deletes the note at the commit.
CREATE OR REPLACE FUNCTION xt_guard.note_stock(p_kind "char", p_doc bigint, p_writer text, p_set
    double precision) RETURNS void LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog,
    pg_temp AS $$
    INSERT INTO xt_guard.stock_journal (txid, kind, doc, writer, quan) VALUES (txid_current(),
        p_kind, p_doc, p_writer, p_set);
    INSERT INTO xt_guard.stock_check (pid, txid) VALUES (pg_backend_pid(), txid_current()) ON
        CONFLICT (pid) DO UPDATE SET txid = EXCLUDED.txid WHERE stock_check.txid <> EXCLUDED.txid $$;

-- The rows a statement changed in current stock ('s'), its moves ('m') or its corrections
-- ('a'): what it left added, what it took away taken off. One body for the three tables and
-- the three events; each trigger names the transition tables its event has.
CREATE OR REPLACE FUNCTION xt_guard.stock_journalled() RETURNS trigger LANGUAGE plpgsql SECURITY
    DEFINER SET search_path = public, pg_temp AS $$
    DECLARE t bigint;
    BEGIN
    -- The owner's login and the setting asked here rather than through their functions (each a
    -- call with its own search path): this runs for every statement of a posting.
    IF coalesce(current_setting('qorv.stock_check', true), '') <> 'all' AND EXISTS (SELECT 1 FROM
        pg_database d WHERE d.datname = current_database() AND pg_has_role(session_user, d.datdba,
        'MEMBER')) THEN RETURN NULL;
    END IF;
    t := txid_current();
    IF TG_OP <> 'DELETE' THEN
      IF TG_TABLE_NAME = 'kf_nowquan' THEN INSERT INTO xt_guard.stock_journal (txid, kind, MNumber,
          WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, quan, assi) SELECT t, 's',
          MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, AssiQuan FROM
          made;
      ELSIF TG_TABLE_NAME = 'kf_nowquanmove' THEN INSERT INTO xt_guard.stock_journal (txid, kind,
          doc, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, quan, assi) SELECT
          t, 'm', InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode,
          Quan, AssiQuan FROM made;
      ELSE INSERT INTO xt_guard.stock_journal (txid, kind, MNumber, WhCode, MArea, BatchNum, PrjCode,
          GradeCode, AssiUnitCode, quan, assi) SELECT t, 'a', MNumber, WhCode, MArea, BatchNum,
          PrjCode, GradeCode, AssiUnitCode, coalesce(Quan, 0), 0 FROM made;
      END IF;
    END IF;
    IF TG_OP <> 'INSERT' THEN
      IF TG_TABLE_NAME = 'kf_nowquan' THEN INSERT INTO xt_guard.stock_journal (txid, kind, MNumber,
          WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, quan, assi) SELECT t, 's',
          MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, -EndQuan, -AssiQuan FROM
          gone;
      ELSIF TG_TABLE_NAME = 'kf_nowquanmove' THEN INSERT INTO xt_guard.stock_journal (txid, kind,
          doc, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, quan, assi) SELECT
          t, 'm', InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode,
          -Quan, -AssiQuan FROM gone;
      ELSE INSERT INTO xt_guard.stock_journal (txid, kind, MNumber, WhCode, MArea, BatchNum, PrjCode,
          GradeCode, AssiUnitCode, quan, assi) SELECT t, 'a', MNumber, WhCode, MArea, BatchNum,
          PrjCode, GradeCode, AssiUnitCode, -coalesce(Quan, 0), 0 FROM gone;
      END IF;
    END IF;
    INSERT INTO xt_guard.stock_check (pid, txid) VALUES (pg_backend_pid(), t) ON CONFLICT (pid) DO
        UPDATE SET txid = EXCLUDED.txid WHERE stock_check.txid <> EXCLUDED.txid;
    RETURN NULL;
    END $$;

DO $$ DECLARE t text; BEGIN
FOREACH t IN ARRAY ARRAY['kf_nowquan', 'kf_nowquanmove', 'kf_nowquanadjust'] LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS xt_stock_journal_insert ON %I', t);
    EXECUTE format('CREATE TRIGGER xt_stock_journal_insert AFTER INSERT ON %I REFERENCING NEW TABLE '
        'AS made FOR EACH STATEMENT EXECUTE FUNCTION xt_guard.stock_journalled()', t);
    EXECUTE format('DROP TRIGGER IF EXISTS xt_stock_journal_update ON %I', t);
    EXECUTE format('CREATE TRIGGER xt_stock_journal_update AFTER UPDATE ON %I REFERENCING OLD TABLE '
        'AS gone NEW TABLE AS made FOR EACH STATEMENT EXECUTE FUNCTION xt_guard.stock_journalled()', t);
    EXECUTE format('DROP TRIGGER IF EXISTS xt_stock_journal_delete ON %I', t);
    EXECUTE format('CREATE TRIGGER xt_stock_journal_delete AFTER DELETE ON %I REFERENCING OLD TABLE '
        'AS gone FOR EACH STATEMENT EXECUTE FUNCTION xt_guard.stock_journalled()', t);
END LOOP; END $$;

-- Under qorv.stock_check 'all' (the triggers' conditions read it themselves: an operator's login
-- may not use this schema) the documents whose mark an owner's login set or emptied, which
-- the stock guards' mark trigger passes without a note: noted as an operator's are.
CREATE OR REPLACE FUNCTION xt_guard.owners_mark_noted() RETURNS trigger LANGUAGE plpgsql SECURITY
    DEFINER SET search_path = public, pg_temp AS $$
    BEGIN
    IF xt_guard.owners_login() THEN
      PERFORM xt_guard.note_stock('d', CASE WHEN TG_OP = 'DELETE' THEN OLD.InOutMainID ELSE
          NEW.InOutMainID END, NULL, NULL);
    END IF;
    RETURN NULL;
    END $$;

DROP TRIGGER IF EXISTS xt_owners_mark ON Gy_InOutMain;

DROP TRIGGER IF EXISTS xt_owners_mark_new ON Gy_InOutMain;

DROP TRIGGER IF EXISTS xt_owners_mark_gone ON Gy_InOutMain;

CREATE TRIGGER xt_owners_mark AFTER UPDATE OF KFChecker ON Gy_InOutMain FOR EACH ROW WHEN
    (OLD.KFChecker IS DISTINCT FROM NEW.KFChecker AND current_setting('qorv.stock_check', true) =
    'all') EXECUTE FUNCTION xt_guard.owners_mark_noted();

CREATE TRIGGER xt_owners_mark_new AFTER INSERT ON Gy_InOutMain FOR EACH ROW WHEN
    (trim(coalesce(NEW.KFChecker, '')) <> '' AND current_setting('qorv.stock_check', true) =
    'all') EXECUTE FUNCTION xt_guard.owners_mark_noted();

CREATE TRIGGER xt_owners_mark_gone AFTER DELETE ON Gy_InOutMain FOR EACH ROW WHEN
    (trim(coalesce(OLD.KFChecker, '')) <> '' AND current_setting('qorv.stock_check', true) =
    'all') EXECUTE FUNCTION xt_guard.owners_mark_noted();

-- The opening stock's carried mark (the option KFStartIntoQuan): its change, with whether it was
-- set before, so that the check counts the opening lines only in the transaction that carries
-- them.
CREATE OR REPLACE FUNCTION xt_guard.opening_mark_journalled() RETURNS trigger LANGUAGE plpgsql
    SECURITY DEFINER SET search_path = public, pg_temp AS $$
    BEGIN
    IF xt_guard.stock_checked_here() THEN
      PERFORM xt_guard.note_stock('o', NULL, NULL, CASE WHEN TG_OP = 'UPDATE' AND OLD.ItemValue =
          '1' THEN 1 ELSE 0 END);
    END IF;
    RETURN NULL;
    END $$;

DROP TRIGGER IF EXISTS xt_opening_mark_journal ON Gy_AccInformation;

DROP TRIGGER IF EXISTS xt_opening_mark_journal_new ON Gy_AccInformation;

CREATE TRIGGER xt_opening_mark_journal AFTER UPDATE OF ItemValue ON Gy_AccInformation FOR EACH ROW
    WHEN (NEW.SystemCode = 'KF' AND NEW.ItemCode = 'KFStartIntoQuan' AND OLD.ItemValue IS DISTINCT
    FROM NEW.ItemValue) EXECUTE FUNCTION xt_guard.opening_mark_journalled();

CREATE TRIGGER xt_opening_mark_journal_new AFTER INSERT ON Gy_AccInformation FOR EACH ROW WHEN
    (NEW.SystemCode = 'KF' AND NEW.ItemCode = 'KFStartIntoQuan') EXECUTE FUNCTION
    xt_guard.opening_mark_journalled();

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
-- Quantities compare within a millionth of a unit and a billionth of what was moved.
CREATE OR REPLACE FUNCTION xt_guard.stock_checked() RETURNS trigger LANGUAGE plpgsql SECURITY
    DEFINER SET search_path = public, pg_temp AS $$
    DECLARE t bigint := txid_current();
    bad record;
    noted record;
    carried boolean;
    BEGIN
    IF NEW.txid <> t THEN RETURN NULL;
    END IF;
    -- An owner's login (checked under qorv.stock_check 'all') is held to the documents where
    -- the transaction marked one; his other writes of stock are the administrator's own.
    IF xt_guard.owners_login() AND NOT EXISTS (SELECT 1 FROM xt_guard.stock_journal WHERE txid =
        t AND kind = 'd') THEN DELETE FROM xt_guard.stock_journal WHERE txid = t;
      UPDATE xt_guard.stock_check SET txid = 0 WHERE pid = pg_backend_pid();
      RETURN NULL;
    END IF;
    -- What the journal holds, read once.
    SELECT coalesce(bool_or(kind = 'm'), false) AS moved, coalesce(bool_or(kind = 'a'), false) AS
        corrected, coalesce(bool_or(kind = 'w' AND writer = 'manager'), false) AS manager, coalesce(
        bool_or(kind = 'o'), false) AS opening, coalesce(bool_or(kind = 'o' AND quan = 1), false) AS
        set_before INTO noted FROM xt_guard.stock_journal WHERE txid = t;
    IF noted.corrected AND NOT noted.manager THEN RAISE EXCEPTION
        'current stock is corrected only by the administrator''s correction' USING ERRCODE = '42501';
    END IF;
    IF noted.moved THEN
    SELECT j.doc INTO bad FROM xt_guard.stock_journal j WHERE j.txid = t AND j.kind = 'm' AND NOT
        EXISTS (SELECT 1 FROM xt_guard.stock_journal d WHERE d.txid = t AND d.kind = 'd' AND d.doc =
        j.doc) LIMIT 1;
    IF FOUND THEN RAISE EXCEPTION
        'the stock moves of document % change only with its audit or unaudit', bad.doc USING
        ERRCODE = '42501';
    END IF;
    WITH docs AS (SELECT DISTINCT doc FROM xt_guard.stock_journal WHERE txid = t AND kind = 'm'),
    posted AS (SELECT m.InOutMainID AS doc, lower(m.MNumber::text) AS mn, lower(m.WhCode::text) AS
        wh, lower(m.MArea::text) AS ma, lower(m.BatchNum::text) AS bn, lower(m.PrjCode::text) AS pc,
        lower(m.GradeCode::text) AS gc, lower(m.AssiUnitCode::text) AS au, m.Quan AS q, m.AssiQuan AS
        a FROM Kf_NowQuanMove m WHERE m.InOutMainID IN (SELECT doc FROM docs)),
    expected AS (SELECT s.InOutMainID AS doc, lower(trim(s.MNumber)) AS mn, lower(trim(coalesce(
        h.WhCode, ''))) AS wh, lower(trim(coalesce(s.MArea, ''))) AS ma, lower(trim(coalesce(
        s.BatchNum, ''))) AS bn, lower(trim(coalesce(h.PrjCode, ''))) AS pc, lower(trim(coalesce(
        s.GradeCode, ''))) AS gc, lower(trim(coalesce(s.AssiUnitCode, ''))) AS au, sum(coalesce(
        s.FactReceiptQuan, 0) - coalesce(s.FactIssueQuan, 0)) AS q, sum(coalesce(s.AssiReceiptQuan,
        0) - coalesce(s.AssiIssueQuan, 0)) AS a, sum(abs(coalesce(s.FactReceiptQuan, 0)) + abs(
        coalesce(s.FactIssueQuan, 0)) + abs(coalesce(s.AssiReceiptQuan, 0)) + abs(coalesce(
        s.AssiIssueQuan, 0))) AS scale FROM Gy_InOutMain h JOIN Gy_InOutSub s ON s.InOutMainID =
        h.InOutMainID WHERE h.InOutMainID IN (SELECT doc FROM docs) AND trim(coalesce(h.KFChecker,
        '')) <> '' GROUP BY 1, 2, 3, 4, 5, 6, 7, 8)
    SELECT coalesce(p.doc, e.doc) AS doc, coalesce(p.mn, e.mn) AS mn, coalesce(p.wh, e.wh) AS wh,
        coalesce(p.q, 0) AS moved, coalesce(e.q, 0) AS lines INTO bad FROM posted p FULL JOIN
        expected e ON e.doc = p.doc AND e.mn = p.mn AND e.wh = p.wh AND e.ma = p.ma AND e.bn = p.bn
        AND e.pc = p.pc AND e.gc = p.gc AND e.au = p.au WHERE p.doc IS NULL OR e.doc IS NULL OR abs(
        p.q - e.q) > 0.000001 + 0.000000001 * e.scale OR abs(p.a - e.a) > 0.000001 + 0.000000001 *
        e.scale LIMIT 1;
    IF FOUND THEN RAISE EXCEPTION
        'the stock moves of document % (material %, warehouse %) move % where its lines say %',
        bad.doc, bad.mn, bad.wh, bad.moved, CASE WHEN EXISTS (SELECT 1 FROM Gy_InOutMain WHERE
        InOutMainID = bad.doc AND trim(coalesce(KFChecker, '')) <> '') THEN bad.lines ELSE 0 END
        USING ERRCODE = '42501';
    END IF;
    END IF;
    carried := noted.opening AND NOT noted.set_before AND EXISTS (SELECT 1 FROM Gy_AccInformation
        WHERE SystemCode = 'KF' AND ItemCode = 'KFStartIntoQuan' AND ItemValue = '1');
    FOR bad IN WITH changed AS (SELECT lower(MNumber) AS mn, lower(WhCode) AS wh, lower(MArea) AS ma,
        lower(BatchNum) AS bn, lower(PrjCode) AS pc, lower(GradeCode) AS gc, lower(AssiUnitCode) AS
        au, min(MNumber) AS m0, min(WhCode) AS w0, min(MArea) AS a0, min(BatchNum) AS b0, min(PrjCode)
        AS p0, min(GradeCode) AS g0, min(AssiUnitCode) AS u0, sum(CASE WHEN kind = 's' THEN quan
        ELSE 0 END) AS stock, sum(CASE WHEN kind = 's' THEN 0 ELSE quan END) AS docs, sum(CASE WHEN
        kind = 's' THEN assi ELSE -assi END) AS assi, sum(abs(quan) + abs(assi)) AS scale FROM (
        SELECT kind, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, quan, assi
        FROM xt_guard.stock_journal WHERE txid = t AND kind IN ('s', 'm', 'a') UNION ALL SELECT 'o',
        trim(s.MNumber), trim(h.WhCode), trim(coalesce(s.MArea, '')), trim(coalesce(s.BatchNum, '')),
        trim(coalesce(h.PrjCode, '')), trim(coalesce(s.gradecode, '')), trim(coalesce(
        s.AssiMeterage, '')), coalesce(s.Quan, 0), coalesce(s.AssiQuan, 0) FROM Kf_StartSub s JOIN
        KF_StartMain h ON h.StartMainId = s.StartMainId WHERE carried AND h.WhCode IS NOT NULL) j
        GROUP BY 1, 2, 3, 4, 5, 6, 7)
    SELECT * FROM changed WHERE abs(stock - docs) > 0.000001 + 0.000000001 * scale OR abs(assi) >
        0.000001 + 0.000000001 * scale LOOP
      -- What the documents make of the position, as the rebuild of current stock sums it.
      IF NOT EXISTS (WITH made AS (SELECT sum(q) AS q, sum(a) AS a, sum(abs(q) + abs(a)) AS scale
          FROM (SELECT Quan AS q, AssiQuan AS a FROM Kf_NowQuanMove WHERE lower(MNumber::text) =
          bad.mn AND lower(WhCode::text) = bad.wh AND lower(MArea::text) = bad.ma AND lower(
          BatchNum::text) = bad.bn AND lower(PrjCode::text) = bad.pc AND lower(GradeCode::text) =
          bad.gc AND lower(AssiUnitCode::text) = bad.au UNION ALL SELECT Quan, AssiQuan FROM
          Kf_NowQuanAdjust WHERE lower(MNumber::text) = bad.mn AND lower(WhCode::text) = bad.wh AND
          lower(MArea::text) = bad.ma AND lower(BatchNum::text) = bad.bn AND lower(PrjCode::text) =
          bad.pc AND lower(GradeCode::text) = bad.gc AND lower(AssiUnitCode::text) = bad.au UNION ALL
          SELECT coalesce(s.Quan, 0), coalesce(s.AssiQuan, 0) FROM Kf_StartSub s JOIN KF_StartMain h
          ON h.StartMainId = s.StartMainId WHERE h.WhCode IS NOT NULL AND EXISTS (SELECT 1 FROM
          Gy_AccInformation WHERE SystemCode = 'KF' AND ItemCode = 'KFStartIntoQuan' AND ItemValue =
          '1') AND lower(trim(s.MNumber)) = bad.mn AND lower(trim(h.WhCode)) = bad.wh AND lower(trim(
          coalesce(s.MArea, ''))) = bad.ma AND lower(trim(coalesce(s.BatchNum, ''))) = bad.bn AND
          lower(trim(coalesce(h.PrjCode, ''))) = bad.pc AND lower(trim(coalesce(s.gradecode, ''))) =
          bad.gc AND lower(trim(coalesce(s.AssiMeterage, ''))) = bad.au) x), held AS (SELECT
          coalesce(sum(EndQuan), 0) AS q, coalesce(sum(AssiQuan), 0) AS a FROM Kf_NowQuan WHERE
          lower(MNumber::text) = bad.mn AND lower(WhCode::text) = bad.wh AND lower(MArea::text) =
          bad.ma AND lower(BatchNum::text) = bad.bn AND lower(PrjCode::text) = bad.pc AND lower(
          GradeCode::text) = bad.gc AND lower(AssiUnitCode::text) = bad.au) SELECT 1 FROM made, held
          WHERE abs(held.q - coalesce(made.q, 0)) <= 0.000001 + 0.000000001 * coalesce(made.scale, 0)
          AND abs(held.a - coalesce(made.a, 0)) <= 0.000001 + 0.000000001 * coalesce(made.scale, 0))
          THEN RAISE EXCEPTION
          'current stock of material % in warehouse % (area %, batch %, project %, grade %, unit %) '
          'moved by % where its documents move it by %',
          bad.m0, bad.w0, bad.a0, bad.b0, bad.p0, bad.g0, bad.u0, bad.stock, bad.docs USING ERRCODE =
          '42501';
      END IF;
    END LOOP;
    -- Checked and passed: the journal goes, and a later write of the transaction (after a
    -- SET CONSTRAINTS … IMMEDIATE ran the check early) queues the check again.
    DELETE FROM xt_guard.stock_journal WHERE txid = t;
    UPDATE xt_guard.stock_check SET txid = 0 WHERE pid = pg_backend_pid();
    RETURN NULL;
    END $$;

DROP TRIGGER IF EXISTS xt_stock_checked ON xt_guard.stock_check;

CREATE CONSTRAINT TRIGGER xt_stock_checked AFTER INSERT OR UPDATE ON xt_guard.stock_check
    DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.txid <> 0) EXECUTE FUNCTION
    xt_guard.stock_checked();

REVOKE ALL ON ALL FUNCTIONS IN SCHEMA xt_guard FROM PUBLIC;
