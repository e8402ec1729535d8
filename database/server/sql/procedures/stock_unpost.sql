-- The unaudit's posting of a stock document (KF_SP_EndQuanNew, direction 1): the document's
-- posted moves taken off current stock, position by position, and deleted, so the work grows with
-- the document's positions. A document that was never posted takes nothing off.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_unpost_stock, made from this file. Its answer is the number of
-- positions taken back.
--
-- `negative` says what the unaudit may leave below zero: 0 anything, 1 nothing, 2 no position
-- kept by batch (a batch never holds less than nothing). The first position (in the locking
-- order) left below zero refuses it with its material, batch and what it held before: the
-- goods the document brought in have left the warehouse since.
-- `known` is set where the caller's mark read the warehouse's flag (`frozen`) in its transaction
-- under the warehouse's posting lock (PostgreSQL; SQLite's write transaction holds the whole
-- database); else the lock is taken and the flag read here.

-- @procedure xt_unpost_stock
-- @parameter id bigint
-- @parameter negative integer
-- @parameter known boolean
-- @parameter frozen boolean

-- The function's caller is an operator's login: what it says it read of the warehouse is no
-- word of the function's, which takes the lock and reads the flag itself.
-- @statement distrust function read known frozen
SELECT false, false;

-- The posted moves are locked first, so a second unaudit of the document waits here and then
-- finds them gone.
-- @statement posted postgresql stop unless rows
SELECT 1
FROM Kf_NowQuanMove
WHERE InOutMainID = :id
ORDER BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode
FOR UPDATE;

-- @statement posted sqlite stop unless rows
SELECT 1
FROM Kf_NowQuanMove
WHERE InOutMainID = :id
LIMIT 1;

-- The function's caller is an operator's login: it takes back only a document whose mark is
-- empty (the unaudit emptied it in this transaction).
-- @statement marked function refuse marked
SELECT 1
FROM Gy_InOutMain
WHERE InOutMainID = :id
AND TRIM(COALESCE(KFChecker, '')) <> '';

-- @statement frozenflag refuse frozen when frozen
SELECT 1;

-- The warehouse's flag is read after its posting lock was taken (shared), so a count's
-- activation, which takes the lock alone before it sets the flag, is seen.
-- @statement lock postgresql step unless known
SELECT pg_advisory_xact_lock_shared(hashtextextended('stock posting ' || LOWER(TRIM(COALESCE(m.WhCode, ''))), 0))
FROM (
    SELECT WhCode
    FROM Kf_NowQuanMove
    WHERE InOutMainID = :id
    LIMIT 1
) m;

-- @statement frozen refuse frozen unless known
SELECT 1
FROM Gy_Warehouse w
WHERE w.WhCode = (
    SELECT m.WhCode
    FROM Kf_NowQuanMove m
    WHERE m.InOutMainID = :id
    LIMIT 1
)
AND w.FreezeFlag <> 0;

-- Current stock gives back what the document posted, in the one order of positions.
-- @statement stock count
INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, AssiQuan)
SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, -Quan, -AssiQuan
FROM Kf_NowQuanMove
WHERE InOutMainID = :id
ORDER BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode
ON CONFLICT (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode)
DO UPDATE SET EndQuan = CASE WHEN ABS(Kf_NowQuan.EndQuan + excluded.EndQuan) <= 1.7976931348623157e308 THEN Kf_NowQuan.EndQuan + excluded.EndQuan END,
    AssiQuan = CASE WHEN ABS(Kf_NowQuan.AssiQuan + excluded.AssiQuan) <= 1.7976931348623157e308 THEN Kf_NowQuan.AssiQuan + excluded.AssiQuan END;

-- The positions are still locked by the update above.
-- @statement shortfall refuse shortfall when negative
SELECT n.MNumber AS material, n.BatchNum AS batch, n.EndQuan + m.Quan AS held
FROM Kf_NowQuanMove m
JOIN Kf_NowQuan n ON n.MNumber = m.MNumber
    AND n.WhCode = m.WhCode
    AND n.MArea = m.MArea
    AND n.BatchNum = m.BatchNum
    AND n.PrjCode = m.PrjCode
    AND n.GradeCode = m.GradeCode
    AND n.AssiUnitCode = m.AssiUnitCode
WHERE m.InOutMainID = :id
AND m.Quan > 0
AND n.EndQuan < -0.000000001
AND (:negative = 1 OR m.BatchNum <> '')
ORDER BY LOWER(m.MNumber), LOWER(m.WhCode), LOWER(m.MArea), LOWER(m.BatchNum), LOWER(m.PrjCode), LOWER(m.GradeCode), LOWER(m.AssiUnitCode)
LIMIT 1;

-- @statement moves step
DELETE FROM Kf_NowQuanMove
WHERE InOutMainID = :id;
