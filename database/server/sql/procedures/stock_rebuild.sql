-- The rebuild of current stock (整理现存量 and the month-end windows: KF_SP_ModiWhNowQuan for
-- one warehouse, KF_SP_ModiNowQuan for every one): the warehouse's current stock (Kf_NowQuan)
-- deleted and written again from what makes it, summed by stock position: the posted moves
-- (Kf_NowQuanMove), the administrator's corrections (Kf_NowQuanAdjust) and the opening stock.
-- The opening stock went into current stock once, when the initialisation ended (marked by the
-- KFStartIntoQuan option), and has no moves: it is counted from its own lines, positions as the
-- carry made them. Sums that cancel out leave a rounding residue in floating point: a position
-- whose sums are within a millionth of a unit of zero holds nothing.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_rebuild_stock, made from this file. Its answer is the number of
-- positions current stock holds afterwards in the rebuilt warehouses.
--
-- `wh` names the warehouse (trimmed here); empty, every warehouse.

-- @procedure xt_rebuild_stock
-- @parameter wh citext
-- @variable code citext
-- @variable every integer

-- The function's caller is an operator's login: the rebuild is 整理现存量's or the month-end
-- windows' (Kf_RepariNowQuan or Kf_MonthCheck, xt_stock_writer's rights of 'rebuild'), which
-- marks the transaction as that writer's for the guards of the stock tables. Asked before any
-- lock is taken, so that a login without the right waits for nothing.
-- @statement right function step
SELECT xt_stock_writer('rebuild');

-- @statement warehouse read code every
SELECT TRIM(COALESCE(:wh, '')), CASE WHEN TRIM(COALESCE(:wh, '')) = '' THEN 1 ELSE 0 END;

-- Every posting into the warehouses waits until the rebuild is done: their posting locks,
-- taken alone, every warehouse's in the one order of keys (trimmed, each once whatever its
-- letter case, sorted so), as a month close takes them. SQLite's write transaction holds the
-- whole database: no lock to take.
-- @statement lockevery postgresql step when every
SELECT pg_advisory_xact_lock(hashtextextended('stock posting ' || k.code, 0))
FROM (
    SELECT DISTINCT LOWER(TRIM(WhCode::text)) COLLATE "C" AS code
    FROM Gy_Warehouse
    WHERE TRIM(WhCode::text) <> ''
) k
ORDER BY k.code;

-- @statement lock postgresql step unless every
SELECT pg_advisory_xact_lock(hashtextextended('stock posting ' || LOWER(TRIM(COALESCE(:code::text, ''))), 0));

-- Then the warehouses' rows, in code order.
-- @statement warehouses postgresql step
SELECT WhCode
FROM Gy_Warehouse
WHERE :every = 1
OR WhCode = :code
ORDER BY WhCode
FOR UPDATE;

-- The function deletes as the owner: an operator's login holds no DELETE on current stock.
-- @statement clearevery step when every
DELETE FROM Kf_NowQuan;

-- @statement clear step unless every
DELETE FROM Kf_NowQuan
WHERE WhCode = :code;

-- @statement stock count
INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, AssiQuan)
SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, SUM(Quan), SUM(AssiQuan)
FROM (
    SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, Quan, AssiQuan
    FROM Kf_NowQuanMove
    WHERE :every = 1
    OR WhCode = :code
    UNION ALL
    SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, Quan, AssiQuan
    FROM Kf_NowQuanAdjust
    WHERE :every = 1
    OR WhCode = :code
    UNION ALL
    SELECT TRIM(s.MNumber), TRIM(h.WhCode), TRIM(COALESCE(s.MArea, '')), TRIM(COALESCE(s.BatchNum, '')),
        TRIM(COALESCE(h.PrjCode, '')), TRIM(COALESCE(s.gradecode, '')), TRIM(COALESCE(s.AssiMeterage, '')),
        COALESCE(s.Quan, 0), COALESCE(s.AssiQuan, 0)
    FROM Kf_StartSub s
    JOIN KF_StartMain h ON h.StartMainId = s.StartMainId
    WHERE h.WhCode IS NOT NULL
    AND EXISTS (
        SELECT 1
        FROM Gy_AccInformation
        WHERE SystemCode = 'KF'
        AND ItemCode = 'KFStartIntoQuan'
        AND ItemValue = '1'
    )
    AND (:every = 1 OR TRIM(h.WhCode) = :code)
) s
GROUP BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode
HAVING ABS(SUM(Quan)) > 0.000001
OR ABS(SUM(AssiQuan)) > 0.000001;
