-- The end of the warehouse initialisation: 初始化完成, which asks that every warehouse's opening
-- period is closed first (`closed`), and the confirmation of the warehouse parameters
-- (系统帐套参数设置), which ends it without asking (its caller writes the parameters in the same
-- transaction before). In one transaction: the option KFInit set to '1', every warehouse's
-- closing flag EndDealFlagWh back to 0 (the flag serves the month-end close from then on), and
-- the opening stock carried into current stock (stock_carry_opening.sql, called). Refused where
-- the initialisation is finished already (`finished`) or, with `closed`, where a warehouse's
-- opening period is still open (`open`, the warehouse's code); the windows say their own texts.
--
-- The initialisation's flags are written only here and by the carry: on PostgreSQL an operator's
-- login writes neither KFInit nor KFStartIntoQuan itself (options_guards.sql), so the end runs
-- once and carries once, and its answer, the stock positions the carry wrote, is the only road
-- from the opening lines into current stock.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_finish_initialisation, made from this file, which asks the window's
-- right itself.

-- @procedure xt_finish_initialisation
-- @parameter closed boolean

-- The right of the window whose end it is: 初始化完成 (Kf_StartFinish) where the opening close
-- is asked, the warehouse parameters' (Kf_SysDefine) where it is not. Asked before any lock.
-- @statement right function step
SELECT xt_require_function_right(CASE WHEN :closed THEN 'Kf_StartFinish' ELSE 'Kf_SysDefine' END);

-- Every warehouse's posting lock first, as the carry takes them (the first locks of a transaction
-- that writes stock, in the one order of keys), so that the option's and the warehouses' rows are
-- locked after them. SQLite's write lock holds it all already.
-- @statement lockevery postgresql step
SELECT pg_advisory_xact_lock(hashtextextended('stock posting ' || k.code, 0))
FROM (
    SELECT DISTINCT LOWER(TRIM(WhCode::text)) COLLATE "C" AS code
    FROM Gy_Warehouse
    WHERE TRIM(WhCode::text) <> ''
) k
ORDER BY k.code;

-- The option's row next: a second end waits for the first and then finds it finished, and the
-- opening close and the opening entry, which read it under a share lock, wait for it or run
-- before it.
-- @statement option postgresql step
SELECT ItemValue
FROM Gy_AccInformation
WHERE SystemCode = 'KF'
AND ItemCode = 'KFInit'
FOR UPDATE;

-- Finished already: anything but blank, 0 or False (or no row).
-- @statement finished refuse finished
SELECT TRIM(ItemValue) AS value
FROM Gy_AccInformation
WHERE SystemCode = 'KF'
AND ItemCode = 'KFInit'
AND TRIM(COALESCE(ItemValue, '')) NOT IN ('', '0')
AND LOWER(TRIM(ItemValue)) <> 'false';

-- @statement open refuse open when closed
SELECT WhCode AS warehouse
FROM Gy_Warehouse
WHERE EndDealFlagWh = 0
ORDER BY WhCode
LIMIT 1;

-- The option set, one way; an account set without its row gets it, set.
-- @statement initrow step
INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType)
SELECT 'KF', 'KFInit', '1', 0
WHERE NOT EXISTS (
    SELECT 1
    FROM Gy_AccInformation
    WHERE SystemCode = 'KF'
    AND ItemCode = 'KFInit'
);

-- @statement init step
UPDATE Gy_AccInformation
SET ItemValue = '1'
WHERE SystemCode = 'KF'
AND ItemCode = 'KFInit'
AND COALESCE(ItemValue, '') <> '1';

-- @statement flags step
UPDATE Gy_Warehouse
SET EndDealFlagWh = 0;

-- The opening stock into current stock, its answer this one's.
-- @statement carry call stock_carry_opening
