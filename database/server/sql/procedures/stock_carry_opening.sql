-- The opening stock's carry into current stock at the end of the initialisation
-- (KF_SP_StartIntoQuan): every opening stock line (Kf_StartSub with its KF_StartMain header)
-- added to current stock (Kf_NowQuan), summed by stock position (codes trimmed, the empty text
-- for none), in one statement. It runs once in the life of an account set: the mark
-- Gy_AccInformation KF/KFStartIntoQuan is set first by one conditional update, so a second run
-- (another workstation's, a run after a crash) finds it set and carries nothing; a transaction
-- that dies before its commit leaves neither mark nor stock.
--
-- It carries only once the initialisation is finished (KFInit set: the end of the initialisation,
-- stock_finish_initialisation.sql, calls it in the transaction that sets it), since the opening
-- lines change only while it is open: what it carries is what they hold for good, the sum the
-- rebuild counts them by. Called while the initialisation is open it carries nothing.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_carry_opening_stock, made from this file; it takes no argument, so
-- whether it carries is the option's and the mark's alone, read by the function itself. Its answer
-- is the number of stock positions written, 0 where the opening stock was carried before or the
-- initialisation is open.

-- @procedure xt_carry_opening_stock
-- @variable fresh integer
-- @variable empty integer

-- The function's caller is an operator's login: the carry is the end of the initialisation's
-- (Kf_StartFinish, Kf_StartChalk or Kf_SysDefine, xt_stock_writer's rights of 'opening'), which
-- marks the transaction as that writer's for the guards of the stock tables. Asked before any
-- lock is taken.
-- @statement right function step
SELECT xt_stock_writer('opening');

-- Nothing to carry while the initialisation is open (KFInit blank, 0 or False, or no row).
-- @statement finished stop unless rows
SELECT 1
FROM Gy_AccInformation
WHERE SystemCode = 'KF'
AND ItemCode = 'KFInit'
AND TRIM(COALESCE(ItemValue, '')) NOT IN ('', '0')
AND LOWER(TRIM(ItemValue)) <> 'false';

-- Current stock held still while the opening stock goes in: every warehouse's posting lock,
-- taken alone, first of the transaction's locks as the one order of locks asks (trimmed, each
-- once whatever its letter case, sorted so), so the postings under way end first and those after
-- it wait for its end; the rebuild and a count's undo or correction wait as well, for the
-- warehouse rows the end of the initialisation holds. SQLite's write lock holds it already.
-- @statement lockevery postgresql step
SELECT pg_advisory_xact_lock(hashtextextended('stock posting ' || k.code, 0))
FROM (
    SELECT DISTINCT LOWER(TRIM(WhCode::text)) COLLATE "C" AS code
    FROM Gy_Warehouse
    WHERE TRIM(WhCode::text) <> ''
) k
ORDER BY k.code;

-- The mark next, set by one conditional update: of two transactions the second waits for the
-- first's row lock and then finds it set (PostgreSQL), or runs after its commit (SQLite's write
-- lock). An account set made before the mark existed has no row: it is added as set.
-- @statement fresh read fresh
SELECT CASE WHEN EXISTS (
    SELECT 1
    FROM Gy_AccInformation
    WHERE SystemCode = 'KF'
    AND ItemCode = 'KFStartIntoQuan'
) THEN 0 ELSE 1 END;

-- @statement markrow step when fresh
INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType)
VALUES ('KF', 'KFStartIntoQuan', '1', 0);

-- @statement mark stop unless written unless fresh
UPDATE Gy_AccInformation
SET ItemValue = '1'
WHERE SystemCode = 'KF'
AND ItemCode = 'KFStartIntoQuan'
AND COALESCE(ItemValue, '') <> '1';

-- Into an empty table the lines go as new positions, else added to those there are.
-- @statement empty read empty
SELECT CASE WHEN EXISTS (SELECT 1 FROM Kf_NowQuan) THEN 0 ELSE 1 END;

-- @statement intoempty count when empty
INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, AssiQuan)
SELECT TRIM(s.MNumber), TRIM(h.WhCode), TRIM(COALESCE(s.MArea, '')), TRIM(COALESCE(s.BatchNum, '')),
    TRIM(COALESCE(h.PrjCode, '')), TRIM(COALESCE(s.gradecode, '')), TRIM(COALESCE(s.AssiMeterage, '')),
    SUM(COALESCE(s.Quan, 0)), SUM(COALESCE(s.AssiQuan, 0))
FROM Kf_StartSub s
JOIN KF_StartMain h ON h.StartMainId = s.StartMainId
WHERE h.WhCode IS NOT NULL
GROUP BY TRIM(s.MNumber), TRIM(h.WhCode), TRIM(COALESCE(s.MArea, '')), TRIM(COALESCE(s.BatchNum, '')),
    TRIM(COALESCE(h.PrjCode, '')), TRIM(COALESCE(s.gradecode, '')), TRIM(COALESCE(s.AssiMeterage, ''));

-- A sum beyond the quantity columns' range is Null, which their NOT NULL refuses.
-- @statement intoheld count unless empty
INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, AssiQuan)
SELECT TRIM(s.MNumber), TRIM(h.WhCode), TRIM(COALESCE(s.MArea, '')), TRIM(COALESCE(s.BatchNum, '')),
    TRIM(COALESCE(h.PrjCode, '')), TRIM(COALESCE(s.gradecode, '')), TRIM(COALESCE(s.AssiMeterage, '')),
    CASE WHEN ABS(SUM(COALESCE(s.Quan, 0))) <= 1.7976931348623157e308 THEN SUM(COALESCE(s.Quan, 0)) END,
    CASE WHEN ABS(SUM(COALESCE(s.AssiQuan, 0))) <= 1.7976931348623157e308 THEN SUM(COALESCE(s.AssiQuan, 0)) END
FROM Kf_StartSub s
JOIN KF_StartMain h ON h.StartMainId = s.StartMainId
WHERE h.WhCode IS NOT NULL
GROUP BY TRIM(s.MNumber), TRIM(h.WhCode), TRIM(COALESCE(s.MArea, '')), TRIM(COALESCE(s.BatchNum, '')),
    TRIM(COALESCE(h.PrjCode, '')), TRIM(COALESCE(s.gradecode, '')), TRIM(COALESCE(s.AssiMeterage, ''))
ON CONFLICT (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode)
DO UPDATE SET EndQuan = CASE WHEN ABS(Kf_NowQuan.EndQuan + excluded.EndQuan) <= 1.7976931348623157e308 THEN Kf_NowQuan.EndQuan + excluded.EndQuan END,
    AssiQuan = CASE WHEN ABS(Kf_NowQuan.AssiQuan + excluded.AssiQuan) <= 1.7976931348623157e308 THEN Kf_NowQuan.AssiQuan + excluded.AssiQuan END;
