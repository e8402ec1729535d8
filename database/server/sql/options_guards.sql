-- The guards of the account set's options, its company data and the opening stock's lines for
-- the operators' own logins (options_guards.h), made with the session functions and versioned
-- with them, after the stock guards (their schema xt_guard, xt_guard.holds_right() and the
-- transaction's mark). The owner's logins pass every one.

-- An option row (Gy_AccInformation) is set only by an operator whose role holds the right of a
-- window that sets that item (the CASE arms of optionRights(), "system/item" in lower case):
-- only its value changes, nothing is deleted, and an item no window sets is the owner's alone.
-- The initialisation's flags (ownedOptions()) are judged by xt_option_owned below alone: only the
-- owner's functions write them, whoever calls those.
CREATE OR REPLACE FUNCTION xt_guard.option_written()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
    item text;
BEGIN
    who := xt_calling_operator();
    IF who IS NULL THEN
        IF TG_OP = 'DELETE' THEN
            RETURN OLD;
        END IF;
        RETURN NEW;
    END IF;
    IF TG_OP = 'DELETE' THEN
        RAISE EXCEPTION 'operator % may not delete the option %/%', trim(who), trim(OLD.SystemCode),
            trim(OLD.ItemCode)
            USING ERRCODE = '42501';
    END IF;
    IF TG_OP = 'UPDATE' AND to_jsonb(NEW) - 'itemvalue' IS DISTINCT FROM to_jsonb(OLD) - 'itemvalue' THEN
        RAISE EXCEPTION 'operator % may change only the value of the option %/%', trim(who),
            trim(OLD.SystemCode), trim(OLD.ItemCode)
            USING ERRCODE = '42501';
    END IF;
    item := lower(trim(NEW.SystemCode::text)) || '/' || lower(trim(NEW.ItemCode::text));
    IF item = ANY (ARRAY[{{owned_options}}]::text[]) THEN
        RETURN NEW;
    END IF;
    IF NOT xt_guard.holds_right(who, CASE item {{option_rights}} ELSE '{}'::text[] END) THEN
        RAISE EXCEPTION 'operator % may not set the option %', trim(who), item
            USING ERRCODE = '42501';
    END IF;
    RETURN NEW;
END
$$;

-- The initialisation's flags, KFInit and the opening stock's carried mark KFStartIntoQuan
-- (ownedOptions()), are written only by the owner's functions: the end of the initialisation
-- (xt_finish_initialisation) and the carry it calls (xt_carry_opening_stock), each of which asks
-- its caller's right and sets its flag one way, to 1. This function is no SECURITY DEFINER, so it
-- runs as the statement's user: the functions' owner inside those functions, the login itself
-- anywhere else. An operator's login is refused (42501) whatever his rights, by SQL or through
-- a function of his own; so the end runs once and the opening stock is carried once. The
-- owner's logins pass, as every guard lets them.
CREATE OR REPLACE FUNCTION xt_guard.option_owned()
    RETURNS trigger
    LANGUAGE plpgsql
    SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF NOT pg_has_role(current_user, 'pg_database_owner', 'MEMBER') THEN
        RAISE EXCEPTION 'only the owner''s functions write the option %/%', trim(NEW.SystemCode::text),
            trim(NEW.ItemCode::text)
            USING ERRCODE = '42501';
    END IF;
    RETURN NEW;
END
$$;

SELECT xt_create_trigger('gy_accinformation', 'xt_option_written', 'BEFORE INSERT OR UPDATE OR DELETE', $t$
    FOR EACH ROW
    EXECUTE FUNCTION xt_guard.option_written()
$t$);

SELECT xt_create_trigger('gy_accinformation', 'xt_option_owned', 'BEFORE UPDATE', $t$
    FOR EACH ROW
    WHEN (lower(trim(OLD.SystemCode::text)) || '/' || lower(trim(OLD.ItemCode::text)) = ANY (ARRAY[{{owned_options}}]::text[])
        OR lower(trim(NEW.SystemCode::text)) || '/' || lower(trim(NEW.ItemCode::text)) = ANY (ARRAY[{{owned_options}}]::text[]))
    EXECUTE FUNCTION xt_guard.option_owned()
$t$);

SELECT xt_create_trigger('gy_accinformation', 'xt_option_owned_new', 'BEFORE INSERT', $t$
    FOR EACH ROW
    WHEN (lower(trim(NEW.SystemCode::text)) || '/' || lower(trim(NEW.ItemCode::text)) = ANY (ARRAY[{{owned_options}}]::text[]))
    EXECUTE FUNCTION xt_guard.option_owned()
$t$);

-- An opening stock line (Kf_StartSub) is added, deleted or written in any column but its issued
-- quantity only with a right of the opening stock's documents (the rights whose row of the map
-- names their header): a row trigger on inserts, deletes and updates of those columns, so that
-- the issues' writes of the issued quantity alone never fire it. And only while the
-- initialisation is open: what the end of the initialisation carries into current stock is what
-- the lines hold for good, which the rebuild counts them by. The same holds for an opening
-- document's header (KF_StartMain), whose rows the same rights' grants write. The option is read
-- under a share lock, as the opening entry reads it, so that a write meeting the end of the
-- initialisation waits for it and then finds it finished (or the end waits and carries the
-- line); finished is what the end reads so (anything but blank, 0 or False). The owner's logins
-- pass.
CREATE OR REPLACE FUNCTION xt_guard.opening_line_written()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
    init text;
BEGIN
    who := xt_guard.checked_operator(false);
    IF who IS NOT NULL AND NOT xt_guard.holds_right(who, ARRAY[{{opening_rights}}]::text[]) THEN
        RAISE EXCEPTION 'operator % may not write the opening stock''s lines', trim(who)
            USING ERRCODE = '42501';
    END IF;
    IF who IS NOT NULL THEN
        SELECT trim(coalesce(ItemValue::text, ''))
        INTO init
        FROM Gy_AccInformation
        WHERE SystemCode = 'KF'
        AND ItemCode = 'KFInit'
        FOR SHARE;
        IF coalesce(init, '') NOT IN ('', '0') AND lower(init) <> 'false' THEN
            RAISE EXCEPTION 'the initialisation is finished: operator % may not write the opening stock', trim(who)
                USING ERRCODE = '42501';
        END IF;
    END IF;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    RETURN NEW;
END
$$;

-- The row trigger's columns are the table's as the install finds them, but the issued quantity,
-- which no operator's login may write (an issue's batches: only the posting's functions write it,
-- guarded_writes.h); the header's trigger takes every write. The statement trigger earlier builds
-- made on that quantity goes with its function.
SELECT xt_create_trigger('kf_startsub', 'xt_opening_line_written', 'BEFORE INSERT OR DELETE', $t$
    FOR EACH ROW
    EXECUTE FUNCTION xt_guard.opening_line_written()
$t$);

SELECT xt_create_trigger('kf_startsub', 'xt_opening_line_changed', (
    SELECT 'BEFORE UPDATE OF ' || string_agg(format('%I', a.attname), ', ' ORDER BY a.attnum)
    FROM pg_attribute a
    WHERE a.attrelid = to_regclass('kf_startsub')
    AND a.attnum > 0
    AND NOT a.attisdropped
    AND a.attname <> 'issuequan'
), $t$
    FOR EACH ROW
    EXECUTE FUNCTION xt_guard.opening_line_written()
$t$);

SELECT xt_create_trigger('kf_startmain', 'xt_opening_document_written', 'BEFORE INSERT OR UPDATE OR DELETE', $t$
    FOR EACH ROW
    EXECUTE FUNCTION xt_guard.opening_line_written()
$t$);

-- The shell's company window (单位信息), which every operator of the account set may use: the one
-- row of GY_CompanyInfo keeps every column but the window's, which come from p_values (a JSON
-- object of the window's text columns) and the logo; the row of that company name is kept
-- where there are several, the others go. Operators only read the table.
CREATE OR REPLACE FUNCTION xt_save_company_info(p_name text, p_values text, p_logo bytea)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    j jsonb;
    kept tid;
BEGIN
    PERFORM xt_calling_operator();
    SELECT coalesce(jsonb_object_agg(lower(e.key), e.value), '{}'::jsonb)
    INTO j
    FROM jsonb_each(p_values::jsonb) e;
    IF EXISTS (
        SELECT 1
        FROM jsonb_object_keys(j) k
        WHERE k <> ALL (ARRAY['coname', 'address', 'phone', 'fax', 'postcode', 'http', 'email', 'remark',
            'taxcode', 'frdb', 'dwxtxs', 'zh', 'khh'])
    ) THEN
        RAISE EXCEPTION 'the company window writes no such column'
            USING ERRCODE = '42501';
    END IF;
    LOCK TABLE GY_CompanyInfo IN SHARE ROW EXCLUSIVE MODE;
    SELECT g.ctid
    INTO kept
    FROM GY_CompanyInfo g
    ORDER BY trim(coalesce(g.CoName::text, '')) = trim(coalesce(p_name, '')) DESC, g.ctid
    LIMIT 1;
    IF kept IS NULL THEN
        INSERT INTO GY_CompanyInfo (CoName)
        VALUES (NULL)
        RETURNING ctid INTO kept;
    ELSE
        DELETE FROM GY_CompanyInfo
        WHERE ctid <> kept;
    END IF;
    UPDATE GY_CompanyInfo g
    SET (CoName, Address, Phone, Fax, PostCode, Http, Email, Remark, TaxCode, Frdb, dwxtxs, zh, khh, comlog) = (
        SELECT r.CoName, r.Address, r.Phone, r.Fax, r.PostCode, r.Http, r.Email, r.Remark, r.TaxCode, r.Frdb,
            r.dwxtxs, r.zh, r.khh, p_logo
        FROM jsonb_populate_record(g, j) r
    )
    WHERE g.ctid = kept;
END
$$;

-- The triggers run their functions whoever writes; nobody calls them otherwise.
REVOKE ALL ON FUNCTION xt_guard.option_written(), xt_guard.option_owned(), xt_guard.opening_line_written()
    FROM PUBLIC;

-- The logins bound before these guards lose what an older build's grants gave them on these
-- tables beyond their entries (guarded_writes.h): the company data's writes, the options' delete.
DO $$
DECLARE
    r varchar;
BEGIN
    FOR r IN
        SELECT xt_bound_logins()
    LOOP
        IF to_regclass('gy_companyinfo') IS NOT NULL THEN
            EXECUTE format('REVOKE INSERT, UPDATE, DELETE ON TABLE gy_companyinfo FROM %I', r);
        END IF;
        IF to_regclass('gy_accinformation') IS NOT NULL THEN
            EXECUTE format('REVOKE DELETE ON TABLE gy_accinformation FROM %I', r);
        END IF;
    END LOOP;
END
$$;
