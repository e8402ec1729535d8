-- The audit's posting of a stock document (KF_SP_EndQuanNew, direction 0): the document's
-- lines summed by stock position into its posted moves (Kf_NowQuanMove), then added to current
-- stock (Kf_NowQuan). A line adds its received quantity and takes off its issued one, so every
-- kind moves stock its own way; red documents store their quantities negative and so reverse.
-- The positions are grouped by their codes trimmed and without regard to letter case, as the
-- stock key compares them, and take their codes from their first line.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_post_stock, made from this file. Its answer is the number of positions
-- the document moved. A second posting of one document fails on the moves' key.
--
-- The caller that has just read the header in its transaction under the warehouse's posting lock
-- (the audit's mark: PostgreSQL; SQLite's write transaction holds the whole database) hands its
-- warehouse and project with `given` set, and with `known` the warehouse's flag it read with them
-- (`frozen`); else they are read here, the lock taken first.

-- @procedure xt_post_stock
-- @parameter id bigint
-- @parameter given boolean
-- @parameter wh citext
-- @parameter prj text
-- @parameter known boolean
-- @parameter frozen boolean

-- The function's caller is an operator's login: what it says of the document is no word of the
-- function's, which reads the header and the warehouse's flag itself.
-- @statement distrust function read given known frozen
SELECT false, false, false;

-- The header's warehouse and project, taking the warehouse's posting lock (shared: a count's
-- activation and a month-end close take it alone).
-- @statement header postgresql read wh prj else missing unless given
SELECT TRIM(COALESCE(WhCode, '')), TRIM(COALESCE(PrjCode, ''))
FROM Gy_InOutMain
WHERE InOutMainID = :id
AND (SELECT 1 FROM pg_advisory_xact_lock_shared(hashtextextended('stock posting ' || LOWER(TRIM(COALESCE(WhCode, ''))), 0))) = 1;

-- SQLite's write transaction holds the whole database: no lock to take.
-- @statement header sqlite read wh prj else missing unless given
SELECT TRIM(COALESCE(WhCode, '')), TRIM(COALESCE(PrjCode, ''))
FROM Gy_InOutMain
WHERE InOutMainID = :id;

-- The function's caller is an operator's login: it posts only a document marked audited.
-- @statement unmarked function refuse unmarked
SELECT 1
FROM Gy_InOutMain
WHERE InOutMainID = :id
AND TRIM(COALESCE(KFChecker, '')) = '';

-- A document without a warehouse posts nowhere.
-- @statement nowarehouse refuse nowarehouse unless wh
SELECT 1;

-- A warehouse being counted takes no posting until its count is posted, undone or deleted.
-- @statement frozenflag refuse frozen when frozen
SELECT 1;

-- The flag read after the posting lock was taken sees every activation committed before it.
-- @statement frozen refuse frozen unless known
SELECT 1
FROM Gy_Warehouse
WHERE WhCode = :wh
AND FreezeFlag <> 0;

-- The codes compare without regard to case (citext), so the positions group by their lower
-- case; a sum beyond a float's range becomes Null, which the column refuses.
-- @statement moves postgresql count
INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, Quan, AssiQuan)
SELECT s.InOutMainID, MIN(TRIM(s.MNumber)), CAST(:wh AS VARCHAR(20)), MIN(TRIM(COALESCE(s.MArea, ''))),
    MIN(TRIM(COALESCE(s.BatchNum, ''))), CAST(:prj AS VARCHAR(20)), MIN(TRIM(COALESCE(s.GradeCode, ''))),
    MIN(TRIM(COALESCE(s.AssiUnitCode, ''))),
    CASE WHEN ABS(SUM(COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.FactIssueQuan, 0))) <= 1.7976931348623157e308 THEN SUM(COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.FactIssueQuan, 0)) END,
    CASE WHEN ABS(SUM(COALESCE(s.AssiReceiptQuan, 0) - COALESCE(s.AssiIssueQuan, 0))) <= 1.7976931348623157e308 THEN SUM(COALESCE(s.AssiReceiptQuan, 0) - COALESCE(s.AssiIssueQuan, 0)) END
FROM Gy_InOutSub s
WHERE s.InOutMainID = :id
GROUP BY s.InOutMainID, LOWER(TRIM(s.MNumber)), LOWER(TRIM(COALESCE(s.MArea, ''))), LOWER(TRIM(COALESCE(s.BatchNum, ''))),
    LOWER(TRIM(COALESCE(s.GradeCode, ''))), LOWER(TRIM(COALESCE(s.AssiUnitCode, '')));

-- SQLite, the common case: no line has a blank in a code, so nothing is trimmed and the lines
-- group by their codes as stored (NOCASE); each position takes its codes from its first line
-- (with MIN() the only min/max aggregate, SQLite takes the bare columns from the row that holds
-- the minimum).
-- @statement plainmoves sqlite count
INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, Quan, AssiQuan)
SELECT InOutMainID, MNumber, CAST(:wh AS VARCHAR(20)), MArea, BatchNum, CAST(:prj AS VARCHAR(20)), GradeCode, AssiUnitCode, Quan, AssiQuan
FROM (
    SELECT InOutMainID, MNumber, COALESCE(MArea, '') AS MArea, COALESCE(BatchNum, '') AS BatchNum,
        COALESCE(GradeCode, '') AS GradeCode, COALESCE(AssiUnitCode, '') AS AssiUnitCode,
        CASE WHEN ABS(SUM(COALESCE(FactReceiptQuan, 0) - COALESCE(FactIssueQuan, 0))) <= 1.7976931348623157e308 THEN SUM(COALESCE(FactReceiptQuan, 0) - COALESCE(FactIssueQuan, 0)) END AS Quan,
        CASE WHEN ABS(SUM(COALESCE(AssiReceiptQuan, 0) - COALESCE(AssiIssueQuan, 0))) <= 1.7976931348623157e308 THEN SUM(COALESCE(AssiReceiptQuan, 0) - COALESCE(AssiIssueQuan, 0)) END AS AssiQuan,
        MIN(InOutSubID) AS FirstLine
    FROM Gy_InOutSub
    WHERE InOutMainID = :id
    AND NOT EXISTS (
        SELECT 1
        FROM Gy_InOutSub
        WHERE InOutMainID = :id
        AND (instr(MNumber, ' ') OR instr(MArea, ' ') OR instr(BatchNum, ' ') OR instr(GradeCode, ' ') OR instr(AssiUnitCode, ' '))
    )
    GROUP BY InOutMainID, MNumber, COALESCE(MArea, '') COLLATE NOCASE, COALESCE(BatchNum, '') COLLATE NOCASE,
        COALESCE(GradeCode, '') COLLATE NOCASE, COALESCE(AssiUnitCode, '') COLLATE NOCASE
);

-- SQLite, a document with a blank in a code: its codes trimmed once and grouped NOCASE, which
-- folds letter case as LOWER() does.
-- @statement trimmedmoves sqlite count unless counted
WITH l AS MATERIALIZED (
    SELECT InOutMainID, TRIM(MNumber) COLLATE NOCASE AS MNumber, TRIM(COALESCE(MArea, '')) COLLATE NOCASE AS MArea,
        TRIM(COALESCE(BatchNum, '')) COLLATE NOCASE AS BatchNum, TRIM(COALESCE(GradeCode, '')) COLLATE NOCASE AS GradeCode,
        TRIM(COALESCE(AssiUnitCode, '')) COLLATE NOCASE AS AssiUnitCode,
        COALESCE(FactReceiptQuan, 0) - COALESCE(FactIssueQuan, 0) AS Quan,
        COALESCE(AssiReceiptQuan, 0) - COALESCE(AssiIssueQuan, 0) AS AssiQuan
    FROM Gy_InOutSub
    WHERE InOutMainID = :id
)
INSERT INTO Kf_NowQuanMove (InOutMainID, MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, Quan, AssiQuan)
SELECT InOutMainID, MIN(MNumber), CAST(:wh AS VARCHAR(20)), MIN(MArea), MIN(BatchNum), CAST(:prj AS VARCHAR(20)),
    MIN(GradeCode), MIN(AssiUnitCode),
    CASE WHEN ABS(SUM(Quan)) <= 1.7976931348623157e308 THEN SUM(Quan) END,
    CASE WHEN ABS(SUM(AssiQuan)) <= 1.7976931348623157e308 THEN SUM(AssiQuan) END
FROM l
GROUP BY InOutMainID, MNumber, MArea, BatchNum, GradeCode, AssiUnitCode;

-- Current stock takes each position in, in the one order of positions every posting keeps
-- (the moves' key), adding to the row it has; a sum beyond the column's range is refused.
-- @statement stock step when counted
INSERT INTO Kf_NowQuan (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan, AssiQuan)
SELECT MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, Quan, AssiQuan
FROM Kf_NowQuanMove
WHERE InOutMainID = :id
ORDER BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode
ON CONFLICT (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode)
DO UPDATE SET EndQuan = CASE WHEN ABS(Kf_NowQuan.EndQuan + excluded.EndQuan) <= 1.7976931348623157e308 THEN Kf_NowQuan.EndQuan + excluded.EndQuan END,
    AssiQuan = CASE WHEN ABS(Kf_NowQuan.AssiQuan + excluded.AssiQuan) <= 1.7976931348623157e308 THEN Kf_NowQuan.AssiQuan + excluded.AssiQuan END;
