-- A stock document whose audit mark an operator's login emptied keeps, at the commit, no move
-- while the kind posts stock (every kind but the opening and material receipts, 1211 and 1212,
-- while the option KF_Check is on): the unaudit's procedure (xt_unaudit_stock) either takes the
-- posting back with the mark or, for a writer that takes back the postings of documents another
-- one made (a count's differences, a material issue's direct purchases), empties the mark alone
-- before the writer's own unposting (xt_unpost_stock) in the same transaction, which this check
-- holds together. An audit never marks without its posting (xt_audit_stock refuses a caller that
-- would), so a mark set needs no check here. A document deleted by the commit passes. The
-- owner's logins pass (the programs' clients of an older account set, or a set without the
-- functions, mark and post from the client).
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
    IF posted AND NOT marked THEN
        RAISE EXCEPTION 'document % is unaudited with its stock left', NEW.InOutMainID
            USING ERRCODE = '42501';
    END IF;
    RETURN NULL;
END
$$;

DROP TRIGGER IF EXISTS xt_stock_mark_posted ON Gy_InOutMain;

-- Deferred to the commit: the writer's unposting follows the emptied mark in the same transaction.
CREATE CONSTRAINT TRIGGER xt_stock_mark_posted
    AFTER UPDATE OF KFChecker ON Gy_InOutMain
    DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW
    WHEN (xt_guard.marked(OLD.KFChecker) AND NOT xt_guard.marked(NEW.KFChecker))
    EXECUTE FUNCTION xt_guard.stock_mark_posted();

-- Only its trigger runs it.
REVOKE ALL ON FUNCTION xt_guard.stock_mark_posted() FROM PUBLIC;
