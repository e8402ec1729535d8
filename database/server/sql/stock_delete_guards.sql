-- The one road by which the programs delete the books' stock rows on a server, made with the
-- session functions and versioned with them (stock_delete_guards.h). The tables are named with
-- their schema and the codes compared as the engine's case-blind type compares them (lower
-- case), so that the search path holds nothing but the catalogue and the caller's temporary
-- schema, last. The header is locked before its lines, as every writer of a document locks them.
CREATE OR REPLACE FUNCTION xt_delete_stock_rows(p_what text, p_key text) RETURNS bigint
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE who varchar; id bigint; audited boolean; n bigint := 0; m bigint; BEGIN
who := public.xt_calling_operator();
IF p_what IN ('document', 'lines') THEN
  id := p_key::bigint;
  SELECT trim(coalesce(h.KFChecker::text, '')) <> '' INTO audited FROM public.Gy_InOutMain h
  WHERE h.InOutMainID = id FOR UPDATE;
  IF p_what = 'lines' AND coalesce(audited, false) AND who IS NOT NULL AND NOT EXISTS (SELECT 1
  FROM xt_guard.stock_mark WHERE pid = pg_backend_pid() AND txid = txid_current()) THEN
    RAISE EXCEPTION 'the lines of audited document % change only by its audit or unaudit', id
    USING ERRCODE = '42501';
  END IF;
  DELETE FROM public.Gy_InOutSub WHERE InOutMainID = id; GET DIAGNOSTICS n = ROW_COUNT;
  IF p_what = 'document' THEN
    DELETE FROM public.Gy_InOutMain WHERE InOutMainID = id; GET DIAGNOSTICS m = ROW_COUNT;
    n := n + m;
  END IF;
ELSIF p_what = 'moves' THEN
  DELETE FROM public.Kf_NowQuanMove WHERE InOutMainID = p_key::bigint; GET DIAGNOSTICS n = ROW_COUNT;
ELSIF p_what = 'stock' AND trim(coalesce(p_key, '')) = '' THEN
  DELETE FROM public.Kf_NowQuan; GET DIAGNOSTICS n = ROW_COUNT;
ELSIF p_what = 'stock' THEN
  DELETE FROM public.Kf_NowQuan WHERE lower(WhCode::text) = lower(p_key); GET DIAGNOSTICS n = ROW_COUNT;
ELSIF p_what = 'warehouse' THEN
  DELETE FROM public.Gy_Warehouse WHERE lower(WhCode::text) = lower(p_key); GET DIAGNOSTICS n = ROW_COUNT;
ELSE
  RAISE EXCEPTION 'no stock rows of kind %', p_what USING ERRCODE = '22023';
END IF;
RETURN n; END $$;
