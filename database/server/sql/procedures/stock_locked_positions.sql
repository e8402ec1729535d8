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

-- The codes compare without regard to case (citext), so the columns as stored find the rows.
-- The materials are one array the key's index is searched with (its code and the warehouse lead
-- it), whatever the warehouse holds besides: joined to the array's elements, the planner counts on
-- a hundred of them and reads the warehouse's positions whole into a hash for a document's few
-- lines. The index hands the rows in the key's order, the order they are locked in.
-- @statement positions postgresql rows
SELECT CAST(q.MNumber AS text) AS MNumber, CAST(q.MArea AS text) AS MArea, CAST(q.BatchNum AS text) AS BatchNum,
    CAST(q.PrjCode AS text) AS PrjCode, CAST(q.GradeCode AS text) AS GradeCode,
    CAST(q.AssiUnitCode AS text) AS AssiUnitCode, q.EndQuan
FROM Kf_NowQuan q
WHERE q.MNumber = ANY (ARRAY(
        SELECT CAST(m AS citext)
        FROM json_array_elements_text(CAST(:materials AS json)) m
    ))
AND q.WhCode = :wh
ORDER BY q.MNumber, q.WhCode, q.MArea, q.BatchNum, q.PrjCode, q.GradeCode, q.AssiUnitCode
FOR UPDATE OF q;

-- The codes compare NOCASE, the column's collation. The key's index is searched by the materials
-- alone and hands the rows in the key's order ("+" keeps the warehouse's code from the search, so
-- that SQLite does not take the index of the warehouse and the material and sort what it
-- finds): a material lies in a few warehouses.
-- @statement positions sqlite rows
SELECT MNumber, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan
FROM Kf_NowQuan
WHERE +WhCode = :wh
AND MNumber IN (
    SELECT value
    FROM json_each(:materials)
)
ORDER BY MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode;
