-- The least guards of the boundary's kind for the floor bench (run): the audit right asked and the
-- document noted at the mark, a journal of what each statement on the moves and current stock
-- changed, and the check at the commit of the moves against the lines and of each position
-- against its moves. The owner (the bench's server login) owns them; the operator is "clerk".
CREATE SCHEMA IF NOT EXISTS g;
CREATE UNLOGGED TABLE g.journal(txid bigint NOT NULL, first boolean NOT NULL, kind "char" NOT NULL, docs bigint[], keys text[], quan float8[]);
CREATE INDEX journal_txid ON g.journal USING hash (txid);
CREATE OR REPLACE FUNCTION g.note(p_kind "char", p_docs bigint[], p_keys text[], p_quan float8[]) RETURNS void LANGUAGE plpgsql AS $$
DECLARE t bigint := txid_current();
BEGIN
  INSERT INTO g.journal VALUES (t, NOT EXISTS (SELECT 1 FROM g.journal WHERE txid = t), p_kind, p_docs, p_keys, p_quan);
END $$;
CREATE OR REPLACE FUNCTION g.mark_written() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM ops o JOIN rights r ON r.role = o.role WHERE o.login = session_user AND r.fn = 'audit') THEN
    RAISE EXCEPTION 'no right';
  END IF;
  PERFORM g.note('d', ARRAY[NEW.id], NULL, NULL);
  RETURN NULL;
END $$;
CREATE TRIGGER mark AFTER UPDATE OF mark ON hdr FOR EACH ROW WHEN (OLD.mark IS DISTINCT FROM NEW.mark) EXECUTE FUNCTION g.mark_written();
-- moves: docs and deltas by key; stock: deltas by key
CREATE OR REPLACE FUNCTION g.moves_ins() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM g.note('m', (SELECT array_agg(DISTINCT doc) FROM n), (SELECT array_agg(mn || chr(1) || wh) FROM n), (SELECT array_agg(q) FROM n));
  RETURN NULL;
END $$;
CREATE OR REPLACE FUNCTION g.moves_del() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  PERFORM g.note('m', (SELECT array_agg(DISTINCT doc) FROM o), (SELECT array_agg(mn || chr(1) || wh) FROM o), (SELECT array_agg(-q) FROM o));
  RETURN NULL;
END $$;
CREATE OR REPLACE FUNCTION g.stock_ins() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM n) THEN
    PERFORM g.note('s', NULL, (SELECT array_agg(mn || chr(1) || wh) FROM n), (SELECT array_agg(q) FROM n));
  END IF;
  RETURN NULL;
END $$;
CREATE OR REPLACE FUNCTION g.stock_upd() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM n) THEN
    PERFORM g.note('s', NULL, (SELECT array_agg(n.mn || chr(1) || n.wh) FROM n), (SELECT array_agg(n.q - o.q) FROM n JOIN o USING (mn, wh)));
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER moves_ins AFTER INSERT ON moves REFERENCING NEW TABLE AS n FOR EACH STATEMENT EXECUTE FUNCTION g.moves_ins();
CREATE TRIGGER moves_del AFTER DELETE ON moves REFERENCING OLD TABLE AS o FOR EACH STATEMENT EXECUTE FUNCTION g.moves_del();
CREATE TRIGGER stock_ins AFTER INSERT ON stock REFERENCING NEW TABLE AS n FOR EACH STATEMENT EXECUTE FUNCTION g.stock_ins();
CREATE TRIGGER stock_upd AFTER UPDATE ON stock REFERENCING OLD TABLE AS o NEW TABLE AS n FOR EACH STATEMENT EXECUTE FUNCTION g.stock_upd();
-- at commit: audited moved docs' moves equal their lines; per key stock delta equals moves delta
CREATE OR REPLACE FUNCTION g.checked() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE t bigint := txid_current(); moved bigint[]; bad record;
BEGIN
  SELECT array_agg(DISTINCT d) INTO moved FROM g.journal c, unnest(c.docs) d WHERE c.txid = t AND c.kind = 'm';
  IF moved IS NOT NULL THEN
    SELECT 1 AS x INTO bad FROM (SELECT doc, mn, wh, q FROM moves WHERE doc = ANY (moved)) p
      FULL JOIN (SELECT s.doc, s.mn, h.wh, sum(s.q) AS q FROM hdr h JOIN lines s ON s.doc = h.id WHERE h.id = ANY (moved) AND h.mark IS NOT NULL GROUP BY 1, 2, 3) e
      USING (doc, mn, wh) WHERE p.q IS DISTINCT FROM e.q LIMIT 1;
    IF FOUND THEN RAISE EXCEPTION 'moves differ'; END IF;
  END IF;
  SELECT k INTO bad FROM g.journal c, unnest(c.keys, c.quan) j(k, q) WHERE c.txid = t AND c.kind IN ('s', 'm')
    GROUP BY k HAVING abs(sum(CASE WHEN c.kind = 's' THEN q ELSE -q END)) > 1e-6 LIMIT 1;
  IF FOUND THEN RAISE EXCEPTION 'stock differs'; END IF;
  DELETE FROM g.journal WHERE txid = t;
  RETURN NULL;
END $$;
CREATE CONSTRAINT TRIGGER checked AFTER INSERT ON g.journal DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.first) EXECUTE FUNCTION g.checked();
-- The other design: the audit and its posting as one function of the owner's, which asks the
-- operator's right once and writes the mark, the moves and current stock itself; the operator
-- then needs no write right on the stock tables and the statements meet no trigger.
CREATE OR REPLACE FUNCTION g.audit(p_id bigint) RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM ops o JOIN rights r ON r.role = o.role WHERE o.login = session_user AND r.fn = 'audit') THEN
    RAISE EXCEPTION 'no right';
  END IF;
  UPDATE hdr SET mark = 'x' WHERE id = p_id AND mark IS NULL;
  IF FOUND THEN
    INSERT INTO moves SELECT s.doc, s.mn, h.wh, sum(s.q) FROM lines s JOIN hdr h ON h.id = s.doc WHERE s.doc = p_id GROUP BY 1, 2, 3;
    INSERT INTO stock SELECT mn, wh, q FROM moves WHERE doc = p_id ORDER BY mn, wh
      ON CONFLICT (mn, wh) DO UPDATE SET q = stock.q + excluded.q;
  END IF;
END $$;
CREATE OR REPLACE FUNCTION g.unaudit(p_id bigint) RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM ops o JOIN rights r ON r.role = o.role WHERE o.login = session_user AND r.fn = 'audit') THEN
    RAISE EXCEPTION 'no right';
  END IF;
  UPDATE hdr SET mark = NULL WHERE id = p_id AND mark IS NOT NULL;
  IF FOUND THEN
    INSERT INTO stock SELECT mn, wh, -q FROM moves WHERE doc = p_id ORDER BY mn, wh
      ON CONFLICT (mn, wh) DO UPDATE SET q = stock.q + excluded.q;
    DELETE FROM moves WHERE doc = p_id;
  END IF;
END $$;
