-- The stock positions of some materials in a warehouse, locked until the end of the caller's
-- transaction: the check that a document's lines are covered by current stock reads them here
-- before the document is posted, so that what they hold cannot change before its posting.
-- `materials` is a JSON array of the materials' codes (each once, in lower case). The rows come
-- in the order of positions every posting locks them in (the key's order), with what each
-- holds.
--
-- SQLite: the client runs the statement in its transaction, whose write lock holds the whole
-- database. PostgreSQL: the owner's function xt_locked_stock made from this file, which locks
-- the rows as their owner: an operator's login only reads current stock, and a read FOR UPDATE
-- needs a right to write the table.

-- @procedure xt_locked_stock
-- @parameter wh citext
-- @parameter materials text
-- @column mnumber text
-- @column marea text
-- @column batchnum text
-- @column prjcode text
-- @column gradecode text
-- @column assiunitcode text
-- @column endquan double precision

-- The codes compare without regard to case (citext), so the columns as stored find the rows
-- through the warehouse's index.
-- @statement positions postgresql rows
SELECT CAST(MNumber AS text) AS MNumber, CAST(MArea AS text) AS MArea, CAST(BatchNum AS text) AS BatchNum,
    CAST(PrjCode AS text) AS PrjCode, CAST(GradeCode AS text) AS GradeCode,
    CAST(AssiUnitCode AS text) AS AssiUnitCode, EndQuan
FROM Kf_NowQuan
WHERE WhCode = :wh
AND MNumber IN (
    SELECT CAST(m AS citext)
    FROM json_array_elements_text(CAST(:materials AS json)) m
)
ORDER BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode
FOR UPDATE;

-- The codes compare NOCASE, the column's collation.
-- @statement positions sqlite rows
SELECT MNumber, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan
FROM Kf_NowQuan
WHERE WhCode = :wh
AND MNumber IN (
    SELECT value
    FROM json_each(:materials)
)
ORDER BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode;
