-- A stock document whose audit mark an operator's login set or emptied is, at the commit, posted
-- as its mark says while the kind posts stock (every kind but the opening and material receipts,
-- 1211 and 1212, while the option KF_Check is on): marked, its lines are in its moves (the
-- audit's posting); emptied, it keeps no move (the unaudit's). The mark is the owner's functions'
-- to write (xt_audit_stock, xt_unaudit_stock, procedures/): an audit whose coverage check reads
-- current stock under lock between its mark and its posting (an issue's) marks and posts in two
-- calls, which this check holds together (a session that has its constraints checked at once,
-- SET CONSTRAINTS ALL IMMEDIATE, has its audits refused: the mark is checked before the
-- posting). A document deleted by the commit passes. The owner's
-- logins pass (the programs' clients of an older account set, or a set without the functions,
-- mark and post from the client).
CREATE OR REPLACE FUNCTION xt_guard.stock_mark_posted()
    RETURNS trigger
    LANGUAGE plpgsql
    SECURITY DEFINER
    SET search_path = public, pg_temp
AS $$
DECLARE
    marked boolean;
    posted boolean;
    bill text;
BEGIN
    IF xt_guard.checked_operator(false) IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT xt_guard.marked(h.KFChecker), trim(coalesce(h.BillCode, ''))
    INTO marked, bill
    FROM Gy_InOutMain h
    WHERE h.InOutMainID = NEW.InOutMainID;
    IF NOT FOUND OR bill IN ('1211', '1212') OR NOT EXISTS (
            SELECT 1
            FROM Gy_AccInformation o
            WHERE o.SystemCode = 'kf'
                AND trim(o.ItemCode) = 'KF_Check'
        ) THEN
        RETURN NULL;
    END IF;
    posted := EXISTS (
        SELECT 1
        FROM Kf_NowQuanMove m
        WHERE m.InOutMainID = NEW.InOutMainID
    );
    IF marked AND NOT posted AND EXISTS (
            SELECT 1
            FROM Gy_InOutSub s
            WHERE s.InOutMainID = NEW.InOutMainID
        ) THEN
        RAISE EXCEPTION 'document % is audited without its posting', NEW.InOutMainID
            USING ERRCODE = '42501';
    END IF;
    IF posted AND NOT marked THEN
        RAISE EXCEPTION 'document % is unaudited with its stock left', NEW.InOutMainID
            USING ERRCODE = '42501';
    END IF;
    RETURN NULL;
END
$$;

DROP TRIGGER IF EXISTS xt_stock_mark_posted ON Gy_InOutMain;

-- Deferred to the commit: the posting follows the mark in the same transaction.
CREATE CONSTRAINT TRIGGER xt_stock_mark_posted
    AFTER UPDATE OF KFChecker ON Gy_InOutMain
    DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW
    WHEN (OLD.KFChecker IS DISTINCT FROM NEW.KFChecker)
    EXECUTE FUNCTION xt_guard.stock_mark_posted();

-- Only its trigger runs it.
REVOKE ALL ON FUNCTION xt_guard.stock_mark_posted() FROM PUBLIC;
