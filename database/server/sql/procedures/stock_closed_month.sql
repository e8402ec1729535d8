-- Whether a stock document's audit or unaudit that posts stock (the option KF_Check, a kind that
-- posts) falls in a closed month: refused (`closedmonth`, the windows' "单据所在会计期间已经结帐,
-- 不能审核或弃审!") where the document's period is closed (kfjzbz), or where, once the warehouse
-- initialisation is finished (the option KFInit), its warehouse is closed (EndDealFlagWh) and its
-- period is the first open one, the month the month-end close works on. Answers 0.
--
-- The caller holds the warehouse's posting lock (PostgreSQL: the mark took it, shared; SQLite's
-- write transaction holds the whole database), which a month-end close takes alone from before its
-- checks to its commit: the calendar and the warehouse are read without a lock and as a close
-- left them. Called by the audit's and the unaudit's procedures (stock_audit.sql,
-- stock_unaudit.sql) and, once an unaudit was refused on the server, to say why.

-- @procedure xt_stock_closed_month
-- @parameter year integer
-- @parameter period integer
-- @parameter wh citext
-- @variable periodclosed integer
-- @variable whclosed integer

-- @statement flags read periodclosed whclosed
SELECT COALESCE((
        SELECT k.kfjzbz
        FROM Gy_kjrlb k
        WHERE k.KjYear = :year
        AND k.Period = :period
    ), 0),
    COALESCE((
        SELECT w.EndDealFlagWh
        FROM Gy_Warehouse w
        WHERE w.WhCode = :wh
    ), 0);

-- @statement period refuse closedmonth when periodclosed
SELECT 1;

-- The option's value read as a truth: True or False in any case, else a number, not 0.
-- @statement warehouse refuse closedmonth when whclosed
SELECT 1
FROM Gy_AccInformation o
WHERE o.SystemCode = 'KF'
AND o.ItemCode = 'KFInit'
AND CASE
    WHEN o.ItemValue IS NULL OR LOWER(TRIM(o.ItemValue)) IN ('', 'false') THEN 0
    WHEN LOWER(TRIM(o.ItemValue)) = 'true' THEN 1
    WHEN CAST(TRIM(o.ItemValue) AS DOUBLE PRECISION) <> 0 THEN 1
    ELSE 0
END = 1
AND EXISTS (
    SELECT 1
    FROM (
        SELECT k.KjYear, k.Period
        FROM Gy_kjrlb k
        WHERE k.kfjzbz = 0
        ORDER BY k.KjYear, k.Period
        LIMIT 1
    ) f
    WHERE f.KjYear = :year
    AND f.Period = :period
);
