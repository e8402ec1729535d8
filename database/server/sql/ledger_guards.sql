-- The guards of the periods, the usage log and the sequences for the operators' own logins,
-- made with the session functions and versioned with them (ledger_guards.h).

-- A period's row changes only in its warehouse closing flag, by an operator whose role
-- holds the month-end close (its close and its reopening write the flag); periods are
-- added and removed by the administrator's console alone.
CREATE OR REPLACE FUNCTION xt_guard_periods()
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
        IF TG_OP = 'DELETE' THEN
            RETURN OLD;
        END IF;
        RETURN NEW;
    END IF;
    IF TG_OP <> 'UPDATE' OR to_jsonb(NEW) - 'kfjzbz' IS DISTINCT FROM to_jsonb(OLD) - 'kfjzbz' THEN
        RAISE EXCEPTION 'operator % may change only the closing flag of a period', trim(who)
            USING ERRCODE = '42501';
    END IF;
    IF NEW.kfjzbz IS DISTINCT FROM OLD.kfjzbz THEN
        PERFORM xt_require_function_right('Kf_MonthCheck');
    END IF;
    RETURN NEW;
END
$$;

SELECT xt_create_trigger('gy_kjrlb', 'xt_guard_periods', 'BEFORE INSERT OR UPDATE OR DELETE', $t$
    FOR EACH ROW
    EXECUTE FUNCTION xt_guard_periods()
$t$);

-- A warehouse's closing flag EndDealFlagWh is written, 0 or 1, by the opening close and its
-- reopening while the initialisation is not finished (Kf_StartChalk, 期初结帐), by the month-end
-- close and its reopening once it is (Kf_MonthCheck, 月末结帐), and set to 0 by the end of the
-- initialisation (Kf_StartFinish, or the confirmation of the warehouse parameters Kf_SysDefine)
-- in the transaction that marks it finished. No program writes the costing's flag
-- EndDealFlagChhs, and a new warehouse comes with both at 0.
CREATE OR REPLACE FUNCTION xt_guard_warehouse_flags()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    who varchar;
    init text;
    ended boolean;
    finished boolean;
BEGIN
    who := xt_calling_operator();
    IF who IS NULL THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' OR NEW.EndDealFlagChhs IS DISTINCT FROM OLD.EndDealFlagChhs
        OR NEW.EndDealFlagWh IS NULL OR NEW.EndDealFlagWh NOT IN (0, 1) THEN
        RAISE EXCEPTION 'operator % may not write the closing flags of warehouse %', trim(who), trim(NEW.WhCode)
            USING ERRCODE = '42501';
    END IF;
    SELECT trim(ItemValue), xmin = pg_current_xact_id()::xid
    INTO init, ended
    FROM Gy_AccInformation
    WHERE SystemCode = 'KF'
    AND ItemCode = 'KFInit';
    -- The initialisation finished as the warehouse library reads the option (stock_guards.sql).
    finished := xt_guard.option_truth(init);
    IF finished IS NULL THEN
        RAISE EXCEPTION 'the closing flag of warehouse % waits for a readable initialisation option', trim(NEW.WhCode)
            USING ERRCODE = '42501';
    END IF;
    IF ended AND init = '1' AND NEW.EndDealFlagWh = 0 AND EXISTS (
        SELECT 1
        FROM Gy_Czygl c
        JOIN Sys_RoleFunction f ON f.RoleCode = c.RoleCode
        WHERE c.czybm = who::citext
        AND f.FunctionCode IN ('Kf_StartFinish'::citext, 'Kf_SysDefine'::citext)
    ) THEN
        RETURN NEW;
    END IF;
    PERFORM xt_require_function_right(CASE WHEN finished THEN 'Kf_MonthCheck' ELSE 'Kf_StartChalk' END);
    RETURN NEW;
END
$$;

SELECT xt_create_trigger('gy_warehouse', 'xt_guard_warehouse_flags',
    'BEFORE UPDATE OF EndDealFlagWh, EndDealFlagChhs', $t$
    FOR EACH ROW
    WHEN (OLD.EndDealFlagWh IS DISTINCT FROM NEW.EndDealFlagWh
        OR OLD.EndDealFlagChhs IS DISTINCT FROM NEW.EndDealFlagChhs)
    EXECUTE FUNCTION xt_guard_warehouse_flags()
$t$);

SELECT xt_create_trigger('gy_warehouse', 'xt_guard_warehouse_flags_new', 'BEFORE INSERT', $t$
    FOR EACH ROW
    WHEN (NEW.EndDealFlagWh IS DISTINCT FROM 0 OR NEW.EndDealFlagChhs IS DISTINCT FROM 0)
    EXECUTE FUNCTION xt_guard_warehouse_flags()
$t$);

-- The usage log: an operator's login adds rows of his own operator at the server's time,
-- as the programs write them, changes none, and deletes only with the viewer's delete right.
CREATE OR REPLACE FUNCTION xt_guard_usage_log()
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
        IF TG_OP = 'DELETE' THEN
            RETURN OLD;
        END IF;
        RETURN NEW;
    END IF;
    IF TG_OP = 'INSERT' THEN
        NEW.userid := who;
        NEW.gegindate := LOCALTIMESTAMP(0);
        RETURN NEW;
    END IF;
    IF TG_OP = 'DELETE' THEN
        PERFORM xt_require_function_right('OPACC_RZXX');
        PERFORM xt_require_function_right('OPACC_xjrz_edit');
        RETURN OLD;
    END IF;
    RAISE EXCEPTION 'operator % may not change the usage log', trim(who)
        USING ERRCODE = '42501';
END
$$;

SELECT xt_create_trigger('system_log', 'xt_guard_usage_log', 'BEFORE INSERT OR UPDATE OR DELETE', $t$
    FOR EACH ROW
    EXECUTE FUNCTION xt_guard_usage_log()
$t$);

-- The log viewer's delete of the rows it lists (a JSON array of their numbers): the viewer's
-- function and its delete right under it.
CREATE OR REPLACE FUNCTION xt_delete_usage_log(p_ids text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
BEGIN
    PERFORM xt_require_function_right('OPACC_RZXX');
    PERFORM xt_require_function_right('OPACC_xjrz_edit');
    DELETE FROM System_Log
    WHERE ID IN (SELECT i::bigint FROM json_array_elements_text(p_ids::json) i);
END
$$;

-- An operator's login on these tables and the sequences, after his other table grants:
-- no table-level UPDATE or DELETE (which would let LOCK TABLE take any mode), the
-- periods' closing flag as a column, the log's columns but its number, no setval.
CREATE OR REPLACE FUNCTION xt_grant_ledger_guards(p_role text)
    RETURNS void
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    cols text;
BEGIN
    IF to_regclass('gy_kjrlb') IS NOT NULL THEN
        EXECUTE format('REVOKE ALL ON TABLE gy_kjrlb FROM %I', p_role);
        EXECUTE format('GRANT SELECT, UPDATE (kfjzbz) ON TABLE gy_kjrlb TO %I', p_role);
    END IF;
    IF to_regclass('system_log') IS NOT NULL THEN
        SELECT string_agg(format('%I', a.attname), ', ' ORDER BY a.attnum)
        INTO cols
        FROM pg_attribute a
        WHERE a.attrelid = 'system_log'::regclass
        AND a.attnum > 0
        AND NOT a.attisdropped
        AND a.attidentity = '';
        EXECUTE format('REVOKE ALL ON TABLE system_log FROM %I', p_role);
        EXECUTE format('GRANT SELECT, INSERT (%s) ON TABLE system_log TO %I', cols, p_role);
    END IF;
    EXECUTE format('REVOKE UPDATE ON ALL SEQUENCES IN SCHEMA public FROM %I', p_role);
END
$$;

-- The triggers run their functions whoever writes; nobody calls them otherwise.
REVOKE ALL ON FUNCTION xt_grant_ledger_guards(text), xt_guard_periods(), xt_guard_warehouse_flags(),
    xt_guard_usage_log() FROM PUBLIC;

-- The logins bound before these guards get them now.
SELECT xt_grant_ledger_guards(r)
FROM xt_bound_logins() r;
