-- The unaudit's posting of a stock document (KF_SP_EndQuanNew, direction 1): the document's
-- posted moves taken off current stock, position by position, and deleted, so the work grows with
-- the document's positions. A document that was never posted takes nothing off.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_unpost_stock, made from this file. Its answer is the number of
-- positions taken back. A finished-goods issue (1205) and a consignment receipt (1220) then take
-- back from the lines of the document they were made from what their posting gave them, an issue
-- kept by batch gives back to its batches' source lines, a material issue to the issue request
-- it answers and the application it was made from, and a product receipt to its finished-goods
-- issue (the statements at the end). A document never posted takes nothing back.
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
-- @variable note bigint
-- @variable blanks text
-- @variable found integer
-- @variable noteret integer
-- @variable noteopen integer
-- @variable consigned bigint
-- @variable batched integer
-- @variable fromissue bigint
-- @variable issueopen integer
-- @variable issuesign integer
-- @variable inspects integer
-- @variable request bigint
-- @variable reqopen integer
-- @variable wh citext
-- @variable issuereq bigint
-- @variable applycode citext
-- @variable applies integer
-- The request's spread and the audit mark's reading, written once in the posting (stock_post.sql).
-- @texts stock_post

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
AND {{marked}};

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

-- A finished-goods issue (1205) moves what it issues onto the lines of the note it was made from
-- (Consignbillid: the note's id; blank or no number, none): a delivery note (BillType 0) counts
-- it in its lines' emergequantity, a return note (BillType 1) the goods a red issue takes back,
-- stored negative. Each issue line's quantity, turned into the sales unit by its material's
-- factors, goes to the note's lines of its material (the codes trimmed of the blanks
-- QString::trimmed() takes off and compared with the letter case folded), which fill in line
-- order up to what each announces (its quantity without sign), or give back from the last line
-- on, each down to 0, where the quantity goes the other way (a red issue against a delivery
-- note): the rest of a fill goes to the last line, of a giving back off the first.
-- The unaudit's taking back gives it back, whatever the note's state; lines of materials the
-- note does not hold move nothing, a held one that cannot be turned into the sales unit refuses
-- (`noteline`). The note's header and then its lines are locked, as every writer of
-- a note locks them.
-- The same read finds a consignment receipt's notice (`consigned`, the statements below).
-- @statement goodsnote sqlite read note blanks consigned batched fromissue wh inspects
SELECT {{noteidsqlite}},
    {{blankssqlite}},
    {{consignedsqlite}},
    {{batched}},
    CASE
        WHEN TRIM(BillCode) = '1202' AND TRIM(COALESCE(IssueId, '')) <> '' AND TRIM(IssueId) NOT GLOB '*[^0-9]*'
            AND LENGTH(TRIM(IssueId)) <= 18 THEN CAST(TRIM(IssueId) AS INTEGER)
        ELSE 0
    END,
    TRIM(COALESCE(WhCode, '')),
    CASE WHEN TRIM(BillCode) = '1202' AND TRIM(COALESCE(ApplyCheckCode, '')) <> '' THEN 1 ELSE 0 END
FROM Gy_InOutMain
WHERE InOutMainID = :id;

-- @statement goodsnote postgresql read note blanks consigned batched fromissue wh inspects
SELECT {{noteidpostgresql}},
    {{blankspostgresql}},
    {{consignedpostgresql}},
    {{batched}},
    CASE
        WHEN TRIM(BillCode) = '1202' AND TRIM(COALESCE(IssueId, '')) ~ '^[0-9]{1,18}$' THEN CAST(TRIM(IssueId) AS bigint)
        ELSE 0
    END,
    TRIM(COALESCE(WhCode, '')),
    CASE WHEN TRIM(BillCode) = '1202' AND TRIM(COALESCE(ApplyCheckCode, '')) <> '' THEN 1 ELSE 0 END
FROM Gy_InOutMain
WHERE InOutMainID = :id;

-- @statement noteheader postgresql read found noteret noteopen when note
SELECT 1, CASE WHEN BillType = 1 THEN 1 ELSE 0 END,
    CASE WHEN BillType IN (0, 1) AND TRIM(COALESCE(Checker, '')) <> '' AND TRIM(COALESCE(AccountOpt, '')) = ''
        THEN 1 ELSE 0 END
FROM Xs_ConsignBillMain
WHERE ConsignBillMainID = :note
FOR UPDATE;

-- @statement noteheader sqlite read found noteret noteopen when note
SELECT 1, CASE WHEN BillType = 1 THEN 1 ELSE 0 END,
    CASE WHEN BillType IN (0, 1) AND TRIM(COALESCE(Checker, '')) <> '' AND TRIM(COALESCE(AccountOpt, '')) = ''
        THEN 1 ELSE 0 END
FROM Xs_ConsignBillMain
WHERE ConsignBillMainID = :note;

-- @statement notelines postgresql step when found
SELECT 1
FROM Xs_ConsignBillSub
WHERE ConsignBillMainID = :note
ORDER BY ConsignBillSubID
FOR UPDATE;

-- The first held issue line that cannot be turned into the sales unit.
-- SQLite: the place is counted for the one line returned, not by a window over every line.
-- @statement noteline sqlite refuse noteline when found
WITH r AS (
    SELECT s.InOutSubID AS sub,
        CASE WHEN m.MNumber IS NULL THEN 'unknown'
            WHEN COALESCE(m.SaleInvCon1, 0) = 0 OR COALESCE(m.SaleInvCon2, 0) = 0 THEN 'unconverted'
        END AS fault
    FROM Gy_InOutSub s
    LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber
    WHERE s.InOutMainID = :id
    AND (m.MNumber IS NULL OR COALESCE(m.SaleInvCon1, 0) = 0 OR COALESCE(m.SaleInvCon2, 0) = 0)
    AND LOWER(TRIM(s.MNumber, :blanks)) IN (
        SELECT LOWER(TRIM(wareCode, :blanks))
        FROM Xs_ConsignBillSub
        WHERE ConsignBillMainID = :note
    )
    ORDER BY s.InOutSubID
    LIMIT 1
)
SELECT (
        SELECT COUNT(*)
        FROM Gy_InOutSub x
        WHERE x.InOutMainID = :id
        AND x.InOutSubID <= r.sub
    ) AS place, fault
FROM r;

-- @statement noteline postgresql refuse noteline when found
WITH n AS MATERIALIZED (
    SELECT ConsignBillSubID AS sub, LOWER(TRIM(wareCode, :blanks)) AS k,
        ABS(COALESCE(CAST(quantity AS DOUBLE PRECISION), 0)) AS announced,
        CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * COALESCE(CAST(emergequantity AS DOUBLE PRECISION), 0) AS taken
    FROM Xs_ConsignBillSub
    WHERE ConsignBillMainID = :note
),
i AS (
    SELECT ROW_NUMBER() OVER (ORDER BY s.InOutSubID) AS place, s.InOutSubID AS sub,
        LOWER(TRIM(s.MNumber, :blanks)) AS k,
        CASE WHEN m.MNumber IS NULL THEN 'unknown'
            WHEN COALESCE(m.SaleInvCon1, 0) = 0 OR COALESCE(m.SaleInvCon2, 0) = 0 THEN 'unconverted'
        END AS fault,
        CASE WHEN m.MNumber IS NOT NULL AND COALESCE(m.SaleInvCon1, 0) <> 0 AND COALESCE(m.SaleInvCon2, 0) <> 0
            THEN -CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0)
                / (CAST(m.SaleInvCon1 AS DOUBLE PRECISION) / m.SaleInvCon2)
        END AS q
    FROM Gy_InOutSub s
    LEFT JOIN {{materialpostgresql}} m ON TRUE
    WHERE s.InOutMainID = :id
)
SELECT place, fault
FROM i
WHERE fault IS NOT NULL
AND i.k IN (
    SELECT k
    FROM n
)
ORDER BY place
LIMIT 1;

-- Each material's lines fill in line order, or give back from the last line on, by the sum of
-- its issue lines.
-- SQLite: as stock_post.sql's notemove, the sum of each material's issue lines the other way round.
-- @statement notemove sqlite step when found
WITH n AS MATERIALIZED (
    SELECT ConsignBillSubID AS sub, LOWER(TRIM(wareCode, :blanks)) AS k,
        ABS(COALESCE(CAST(quantity AS DOUBLE PRECISION), 0)) AS announced,
        CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * COALESCE(CAST(emergequantity AS DOUBLE PRECISION), 0) AS taken
    FROM Xs_ConsignBillSub
    WHERE ConsignBillMainID = :note
),
q AS (
    SELECT k, SUM(q) AS q, SUM(room) AS rooms, SUM(held) AS helds, MIN(sub) AS first, MAX(sub) AS last
    FROM (
        SELECT LOWER(TRIM(s.MNumber, :blanks)) AS k,
            -CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0)
                / (CAST(m.SaleInvCon1 AS DOUBLE PRECISION) / m.SaleInvCon2) AS q,
            NULL AS room, NULL AS held, NULL AS sub
        FROM Gy_InOutSub s
        JOIN Gy_Material m ON m.MNumber = s.MNumber
        WHERE s.InOutMainID = :id
        AND COALESCE(m.SaleInvCon1, 0) <> 0
        AND COALESCE(m.SaleInvCon2, 0) <> 0
        UNION ALL
        SELECT * FROM (
            SELECT k, NULL, CASE WHEN announced - taken > 0 THEN announced - taken ELSE 0 END,
                CASE WHEN taken > 0 THEN taken ELSE 0 END, sub
            FROM n
            ORDER BY sub DESC
        )
    ) l
    GROUP BY k
    HAVING COUNT(q) > 0
),
f AS (
    SELECT n.sub, n.k, q.q, CASE WHEN q.q > 0 THEN n.sub ELSE -n.sub END AS o,
        CASE WHEN q.q > 0 THEN q.q ELSE -q.q END AS want,
        CASE WHEN q.q > 0 THEN q.rooms ELSE q.helds END AS total,
        CASE WHEN n.sub = CASE WHEN q.q > 0 THEN q.last ELSE q.first END THEN 1 ELSE 0 END AS rest,
        CASE WHEN q.q > 0 THEN CASE WHEN n.announced - n.taken > 0 THEN n.announced - n.taken ELSE 0 END
            ELSE CASE WHEN n.taken > 0 THEN n.taken ELSE 0 END
        END AS x
    FROM n
    JOIN q ON q.k = n.k
),
c AS (
    SELECT sub,
        CASE WHEN q > 0 THEN 1 ELSE -1 END * (
            CASE WHEN want - done <= 1e-9 THEN 0 WHEN want - done >= x THEN x ELSE want - done END
            + CASE WHEN rest = 1 AND want - total > 1e-9 THEN want - total ELSE 0 END) AS change
    FROM (
        SELECT sub, q, want, total, rest, x,
            COALESCE(SUM(x) OVER (PARTITION BY k ORDER BY o ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
                AS done
        FROM f
    ) w
)
UPDATE Xs_ConsignBillSub
SET emergequantity = COALESCE(Xs_ConsignBillSub.emergequantity, 0) + CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * c.change
FROM c
WHERE Xs_ConsignBillSub.ConsignBillMainID = :note
AND Xs_ConsignBillSub.ConsignBillSubID = c.sub
AND c.change <> 0;

-- @statement notemove postgresql step when found
WITH n AS MATERIALIZED (
    SELECT ConsignBillSubID AS sub, LOWER(TRIM(wareCode, :blanks)) AS k,
        ABS(COALESCE(CAST(quantity AS DOUBLE PRECISION), 0)) AS announced,
        CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * COALESCE(CAST(emergequantity AS DOUBLE PRECISION), 0) AS taken
    FROM Xs_ConsignBillSub
    WHERE ConsignBillMainID = :note
),
i AS (
    SELECT ROW_NUMBER() OVER (ORDER BY s.InOutSubID) AS place, s.InOutSubID AS sub,
        LOWER(TRIM(s.MNumber, :blanks)) AS k,
        CASE WHEN m.MNumber IS NULL THEN 'unknown'
            WHEN COALESCE(m.SaleInvCon1, 0) = 0 OR COALESCE(m.SaleInvCon2, 0) = 0 THEN 'unconverted'
        END AS fault,
        CASE WHEN m.MNumber IS NOT NULL AND COALESCE(m.SaleInvCon1, 0) <> 0 AND COALESCE(m.SaleInvCon2, 0) <> 0
            THEN -CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0)
                / (CAST(m.SaleInvCon1 AS DOUBLE PRECISION) / m.SaleInvCon2)
        END AS q
    FROM Gy_InOutSub s
    LEFT JOIN {{materialpostgresql}} m ON TRUE
    WHERE s.InOutMainID = :id
),
q AS (
    SELECT k, SUM(q) AS q
    FROM i
    WHERE q IS NOT NULL
    GROUP BY k
),
f AS (
    SELECT n.sub, n.k, q.q,
        CASE WHEN n.announced - n.taken > 0 THEN n.announced - n.taken ELSE 0 END AS room,
        CASE WHEN n.taken > 0 THEN n.taken ELSE 0 END AS held,
        ROW_NUMBER() OVER (PARTITION BY n.k ORDER BY n.sub) AS first,
        ROW_NUMBER() OVER (PARTITION BY n.k ORDER BY n.sub DESC) AS last
    FROM n
    JOIN q ON q.k = n.k
),
w AS (
    SELECT sub, q, room, held, first, last,
        COALESCE(SUM(room) OVER (PARTITION BY k ORDER BY sub ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
            AS before,
        SUM(room) OVER (PARTITION BY k) AS rooms,
        COALESCE(SUM(held) OVER (PARTITION BY k ORDER BY sub DESC ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
            AS after,
        SUM(held) OVER (PARTITION BY k) AS helds
    FROM f
),
c AS (
    SELECT sub,
        CASE WHEN q > 0 THEN
                CASE WHEN q - before <= 1e-9 THEN 0 WHEN q - before >= room THEN room ELSE q - before END
                + CASE WHEN last = 1 AND q - rooms > 1e-9 THEN q - rooms ELSE 0 END
            ELSE -(
                CASE WHEN -q - after <= 1e-9 THEN 0 WHEN -q - after >= held THEN held ELSE -q - after END
                + CASE WHEN first = 1 AND -q - helds > 1e-9 THEN -q - helds ELSE 0 END)
        END AS change
    FROM w
)
UPDATE Xs_ConsignBillSub
SET emergequantity = COALESCE(Xs_ConsignBillSub.emergequantity, 0) + CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * c.change
FROM c
WHERE Xs_ConsignBillSub.ConsignBillMainID = :note
AND Xs_ConsignBillSub.ConsignBillSubID = c.sub
AND c.change <> 0;

-- A consignment receipt (1220) that was posted takes back from its notice what its posting gave
-- it (stock_post.sql: the notice, the codes, the purchase unit and the filling as there), the
-- sum of each material the other way round.
-- @statement consignheader postgresql step when consigned
SELECT 1
FROM Cg_PurReciptMain
WHERE PurReciptMainID = :consigned
FOR UPDATE;

-- @statement consignlines postgresql step when consigned
SELECT 1
FROM Cg_PurReciptSub
WHERE PurReciptMainID = :consigned
ORDER BY PurReciptSubID
FOR UPDATE;

-- What the lines `l` (each engine's spelling below: PostgreSQL reads each line's material by
-- its key) give back to the notice's lines.
-- @text consignback
q AS (
    SELECT k, -SUM(q) AS q
    FROM l
    GROUP BY k
),
f AS (
    SELECT n.sub, n.k, q.q,
        CASE WHEN n.announced - n.taken > 0 THEN n.announced - n.taken ELSE 0 END AS room,
        CASE WHEN n.taken > 0 THEN n.taken ELSE 0 END AS held,
        ROW_NUMBER() OVER (PARTITION BY n.k ORDER BY n.sub) AS first,
        ROW_NUMBER() OVER (PARTITION BY n.k ORDER BY n.sub DESC) AS last
    FROM n
    JOIN q ON q.k = n.k
),
w AS (
    SELECT sub, q, room, held, first, last,
        COALESCE(SUM(room) OVER (PARTITION BY k ORDER BY sub ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
            AS before,
        SUM(room) OVER (PARTITION BY k) AS rooms,
        COALESCE(SUM(held) OVER (PARTITION BY k ORDER BY sub DESC ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
            AS after,
        SUM(held) OVER (PARTITION BY k) AS helds
    FROM f
),
c AS (
    SELECT sub,
        CASE WHEN q > 0 THEN
                CASE WHEN q - before <= 1e-9 THEN 0 WHEN q - before >= room THEN room ELSE q - before END
                + CASE WHEN last = 1 AND q - rooms > 1e-9 THEN q - rooms ELSE 0 END
            ELSE -(
                CASE WHEN -q - after <= 1e-9 THEN 0 WHEN -q - after >= held THEN held ELSE -q - after END
                + CASE WHEN first = 1 AND -q - helds > 1e-9 THEN -q - helds ELSE 0 END)
        END AS change
    FROM w
)
UPDATE Cg_PurReciptSub
SET FactReceiptQuan = COALESCE(Cg_PurReciptSub.FactReceiptQuan, 0) + c.change
FROM c
WHERE Cg_PurReciptSub.PurReciptMainID = :consigned
AND Cg_PurReciptSub.PurReciptSubID = c.sub
AND c.change <> 0

-- @statement consignreceive sqlite step when consigned
WITH {{consignheld}},
{{consignedlines}},
{{consignback}};

-- @statement consignreceive postgresql step when consigned
WITH {{consignheld}},
l AS (
    SELECT LOWER(TRIM(s.MNumber, :blanks)) AS k,
        COALESCE(CAST(s.FactReceiptQuan AS DOUBLE PRECISION), 0)
            / (CAST(m.purinvcon1 AS DOUBLE PRECISION) / m.purinvcon2) AS q
    FROM Gy_InOutSub s
    CROSS JOIN {{materialpostgresql}} m
    WHERE s.InOutMainID = :id
    AND COALESCE(m.purinvcon1, 0) <> 0
    AND COALESCE(m.purinvcon2, 0) <> 0
),
{{consignback}};

-- An issue kept by batch (1204, 1205, 1206) with lines that name a batch takes its quantities
-- back from the batches' source lines its posting charged (stock_post.sql): each batch's
-- quantity goes over its source lines in their order, the receipts' lines first and then the
-- opening lines, each by its key, each giving back up to what it has issued; what no line has
-- issued is taken back nowhere. A source line it reaches whose quantities are empty refuses
-- (`batchnull`). The source lines are locked first, the documents' and then the opening ones,
-- each in the order of its key. The opening lines are written before the receipts' lines:
-- their share is counted after what the receipts' lines give back, read before those change.
-- @statement batchdocuments postgresql step when batched
SELECT 1
FROM kf_batch b
JOIN Gy_InOutSub s ON s.InOutMainID = b.FatherTableNum AND s.InOutSubID = b.SubTableNum
WHERE b.WhCode = :wh
AND b.isqc <> 0
AND EXISTS (
    SELECT 1
    FROM Gy_InOutSub l
    WHERE l.InOutMainID = :id
    AND TRIM(COALESCE(l.BatchNum, '')) <> ''
    AND b.MNumber = CAST(TRIM(l.MNumber) AS citext)
    AND b.BatchNum = CAST(TRIM(l.BatchNum) AS citext)
)
ORDER BY s.InOutMainID, s.InOutSubID
FOR UPDATE OF s;

-- @statement batchopening postgresql step when batched
SELECT 1
FROM kf_batch b
JOIN Kf_StartSub s ON s.StartMainId = b.FatherTableNum AND s.StartSubId = b.SubTableNum
WHERE b.WhCode = :wh
AND b.isqc = 0
AND EXISTS (
    SELECT 1
    FROM Gy_InOutSub l
    WHERE l.InOutMainID = :id
    AND TRIM(COALESCE(l.BatchNum, '')) <> ''
    AND b.MNumber = CAST(TRIM(l.MNumber) AS citext)
    AND b.BatchNum = CAST(TRIM(l.BatchNum) AS citext)
)
ORDER BY s.StartMainId, s.StartSubId
FOR UPDATE OF s;

-- @statement batchnull refuse batchnull when batched
WITH q AS (
    SELECT MIN(TRIM(MNumber)) AS m, MIN(TRIM(BatchNum)) AS bn, SUM(COALESCE(CAST(FactIssueQuan AS DOUBLE PRECISION), 0)) AS q
    FROM Gy_InOutSub
    WHERE InOutMainID = :id
    AND TRIM(COALESCE(BatchNum, '')) <> ''
    GROUP BY LOWER(TRIM(MNumber)), LOWER(TRIM(BatchNum))
),
src AS (
    SELECT q.m, q.bn, q.q, 1 AS doc, b.FatherTableNum AS f, b.SubTableNum AS sub,
        CAST(s.FactReceiptQuan AS DOUBLE PRECISION) AS total, CAST(s.AddupIssueQuan AS DOUBLE PRECISION) AS issued
    FROM q
    JOIN kf_batch b ON b.WhCode = :wh AND b.MNumber = CAST(q.m AS citext) AND b.BatchNum = CAST(q.bn AS citext)
        AND b.isqc <> 0
    JOIN Gy_InOutSub s ON s.InOutMainID = b.FatherTableNum AND s.InOutSubID = b.SubTableNum
    UNION
    SELECT q.m, q.bn, q.q, 0 AS doc, b.FatherTableNum AS f, b.SubTableNum AS sub,
        CAST(s.Quan AS DOUBLE PRECISION) AS total, CAST(s.IssueQuan AS DOUBLE PRECISION) AS issued
    FROM q
    JOIN kf_batch b ON b.WhCode = :wh AND b.MNumber = CAST(q.m AS citext) AND b.BatchNum = CAST(q.bn AS citext)
        AND b.isqc = 0
    JOIN Kf_StartSub s ON s.StartMainId = b.FatherTableNum AND s.StartSubId = b.SubTableNum
),
w AS (
    SELECT m, bn, q, doc, f, sub, total, issued,
        SUM(COALESCE(issued, 0)) OVER (PARTITION BY m, bn ORDER BY doc DESC, f, sub ROWS UNBOUNDED PRECEDING) AS cum,
        COALESCE(SUM(COALESCE(issued, 0)) OVER (
            PARTITION BY m, bn ORDER BY doc DESC, f, sub ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS before
    FROM src
),
v AS (
    SELECT q, doc, f, sub, total, issued, before,
        MAX(cum) OVER (PARTITION BY m, bn ORDER BY doc DESC, f, sub ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING)
            AS reach
    FROM w
),
c AS (
    SELECT doc, f, sub, total, issued,
        -(CASE WHEN COALESCE(issued, 0) >= q - before THEN q - before ELSE COALESCE(issued, 0) END) AS change
    FROM v
    WHERE reach IS NULL OR reach < q
)
SELECT 1 AS reached
FROM c
WHERE total IS NULL OR issued IS NULL
LIMIT 1;

-- @statement batchopeningcharge step when batched
WITH q AS (
    SELECT MIN(TRIM(MNumber)) AS m, MIN(TRIM(BatchNum)) AS bn, SUM(COALESCE(CAST(FactIssueQuan AS DOUBLE PRECISION), 0)) AS q
    FROM Gy_InOutSub
    WHERE InOutMainID = :id
    AND TRIM(COALESCE(BatchNum, '')) <> ''
    GROUP BY LOWER(TRIM(MNumber)), LOWER(TRIM(BatchNum))
),
src AS (
    SELECT q.m, q.bn, q.q, 1 AS doc, b.FatherTableNum AS f, b.SubTableNum AS sub,
        CAST(s.FactReceiptQuan AS DOUBLE PRECISION) AS total, CAST(s.AddupIssueQuan AS DOUBLE PRECISION) AS issued
    FROM q
    JOIN kf_batch b ON b.WhCode = :wh AND b.MNumber = CAST(q.m AS citext) AND b.BatchNum = CAST(q.bn AS citext)
        AND b.isqc <> 0
    JOIN Gy_InOutSub s ON s.InOutMainID = b.FatherTableNum AND s.InOutSubID = b.SubTableNum
    UNION
    SELECT q.m, q.bn, q.q, 0 AS doc, b.FatherTableNum AS f, b.SubTableNum AS sub,
        CAST(s.Quan AS DOUBLE PRECISION) AS total, CAST(s.IssueQuan AS DOUBLE PRECISION) AS issued
    FROM q
    JOIN kf_batch b ON b.WhCode = :wh AND b.MNumber = CAST(q.m AS citext) AND b.BatchNum = CAST(q.bn AS citext)
        AND b.isqc = 0
    JOIN Kf_StartSub s ON s.StartMainId = b.FatherTableNum AND s.StartSubId = b.SubTableNum
),
w AS (
    SELECT m, bn, q, doc, f, sub, total, issued,
        SUM(COALESCE(issued, 0)) OVER (PARTITION BY m, bn ORDER BY doc DESC, f, sub ROWS UNBOUNDED PRECEDING) AS cum,
        COALESCE(SUM(COALESCE(issued, 0)) OVER (
            PARTITION BY m, bn ORDER BY doc DESC, f, sub ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS before
    FROM src
),
v AS (
    SELECT q, doc, f, sub, total, issued, before,
        MAX(cum) OVER (PARTITION BY m, bn ORDER BY doc DESC, f, sub ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING)
            AS reach
    FROM w
),
c AS (
    SELECT doc, f, sub, total, issued,
        -(CASE WHEN COALESCE(issued, 0) >= q - before THEN q - before ELSE COALESCE(issued, 0) END) AS change
    FROM v
    WHERE reach IS NULL OR reach < q
)
UPDATE Kf_StartSub
SET IssueQuan = COALESCE(Kf_StartSub.IssueQuan, 0) + c.change
FROM c
WHERE c.doc = 0
AND Kf_StartSub.StartMainId = c.f
AND Kf_StartSub.StartSubId = c.sub
AND c.change <> 0;

-- @statement batchcharge step when batched
WITH q AS (
    SELECT MIN(TRIM(MNumber)) AS m, MIN(TRIM(BatchNum)) AS bn, SUM(COALESCE(CAST(FactIssueQuan AS DOUBLE PRECISION), 0)) AS q
    FROM Gy_InOutSub
    WHERE InOutMainID = :id
    AND TRIM(COALESCE(BatchNum, '')) <> ''
    GROUP BY LOWER(TRIM(MNumber)), LOWER(TRIM(BatchNum))
),
src AS (
    SELECT q.m, q.bn, q.q, 1 AS doc, b.FatherTableNum AS f, b.SubTableNum AS sub,
        CAST(s.FactReceiptQuan AS DOUBLE PRECISION) AS total, CAST(s.AddupIssueQuan AS DOUBLE PRECISION) AS issued
    FROM q
    JOIN kf_batch b ON b.WhCode = :wh AND b.MNumber = CAST(q.m AS citext) AND b.BatchNum = CAST(q.bn AS citext)
        AND b.isqc <> 0
    JOIN Gy_InOutSub s ON s.InOutMainID = b.FatherTableNum AND s.InOutSubID = b.SubTableNum
    UNION
    SELECT q.m, q.bn, q.q, 0 AS doc, b.FatherTableNum AS f, b.SubTableNum AS sub,
        CAST(s.Quan AS DOUBLE PRECISION) AS total, CAST(s.IssueQuan AS DOUBLE PRECISION) AS issued
    FROM q
    JOIN kf_batch b ON b.WhCode = :wh AND b.MNumber = CAST(q.m AS citext) AND b.BatchNum = CAST(q.bn AS citext)
        AND b.isqc = 0
    JOIN Kf_StartSub s ON s.StartMainId = b.FatherTableNum AND s.StartSubId = b.SubTableNum
),
w AS (
    SELECT m, bn, q, doc, f, sub, total, issued,
        SUM(COALESCE(issued, 0)) OVER (PARTITION BY m, bn ORDER BY doc DESC, f, sub ROWS UNBOUNDED PRECEDING) AS cum,
        COALESCE(SUM(COALESCE(issued, 0)) OVER (
            PARTITION BY m, bn ORDER BY doc DESC, f, sub ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS before
    FROM src
),
v AS (
    SELECT q, doc, f, sub, total, issued, before,
        MAX(cum) OVER (PARTITION BY m, bn ORDER BY doc DESC, f, sub ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING)
            AS reach
    FROM w
),
c AS (
    SELECT doc, f, sub, total, issued,
        -(CASE WHEN COALESCE(issued, 0) >= q - before THEN q - before ELSE COALESCE(issued, 0) END) AS change
    FROM v
    WHERE reach IS NULL OR reach < q
)
UPDATE Gy_InOutSub
SET AddupIssueQuan = COALESCE(Gy_InOutSub.AddupIssueQuan, 0) + c.change
FROM c
WHERE c.doc = 1
AND Gy_InOutSub.InOutMainID = c.f
AND Gy_InOutSub.InOutSubID = c.sub
AND c.change <> 0;

-- A product receipt (1202) that names an inspection request gives back what its posting
-- received into it (stock_post.sql): its lines' quantities summed by material, from the
-- request's last line of that material on, each down to 0, the rest off the first line;
-- nothing is refused, whatever the request's state. Then the request's marks as the posting
-- sets them.
-- @statement request postgresql read request reqopen when inspects
SELECT ApplyIOMainID, CASE WHEN TRIM(COALESCE(Checker, '')) <> '' THEN 1 ELSE 0 END
FROM PP_ApplyIOMain
WHERE billcode = '2414'
AND BillNum = (
    SELECT CAST(TRIM(ApplyCheckCode) AS citext)
    FROM Gy_InOutMain
    WHERE InOutMainID = :id
)
LIMIT 1
FOR UPDATE;

-- @statement request sqlite read request reqopen when inspects
SELECT ApplyIOMainID, CASE WHEN TRIM(COALESCE(Checker, '')) <> '' THEN 1 ELSE 0 END
FROM PP_ApplyIOMain
WHERE billcode = '2414'
AND BillNum = (
    SELECT CAST(TRIM(ApplyCheckCode) AS citext)
    FROM Gy_InOutMain
    WHERE InOutMainID = :id
)
LIMIT 1;

-- @statement requestlines postgresql step when request
SELECT 1
FROM PP_ApplyIOSub
WHERE ApplyIOMainID = :request
ORDER BY ApplyIOSubID
FOR UPDATE;

-- @statement reqmove step when request
WITH n AS MATERIALIZED (
    SELECT ApplyIOSubID AS sub, LOWER(TRIM(MNumber, :blanks)) AS k,
        COALESCE(CAST(planquantity AS DOUBLE PRECISION), 0) AS announced,
        COALESCE(CAST(FactReceiptQuan AS DOUBLE PRECISION), 0) AS taken
    FROM PP_ApplyIOSub
    WHERE ApplyIOMainID = :request
),
q AS (
    SELECT k, -1 * SUM(quantity) AS q
    FROM (
        SELECT LOWER(TRIM(MNumber, :blanks)) AS k, COALESCE(CAST(FactReceiptQuan AS DOUBLE PRECISION), 0) AS quantity
        FROM Gy_InOutSub
        WHERE InOutMainID = :id
    ) l
    GROUP BY k
),
f AS (
    SELECT n.sub, n.k, q.q,
        CASE WHEN n.announced - n.taken > 0 THEN n.announced - n.taken ELSE 0 END AS room,
        CASE WHEN n.taken > 0 THEN n.taken ELSE 0 END AS held,
        ROW_NUMBER() OVER (PARTITION BY n.k ORDER BY n.sub) AS first,
        ROW_NUMBER() OVER (PARTITION BY n.k ORDER BY n.sub DESC) AS last
    FROM n
    JOIN q ON q.k = n.k
),
w AS (
    SELECT sub, q, room, held, first, last,
        COALESCE(SUM(room) OVER (PARTITION BY k ORDER BY sub ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
            AS before,
        SUM(room) OVER (PARTITION BY k) AS rooms,
        COALESCE(SUM(held) OVER (PARTITION BY k ORDER BY sub DESC ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
            AS after,
        SUM(held) OVER (PARTITION BY k) AS helds
    FROM f
),
c AS (
    SELECT sub,
        CASE WHEN q > 0 THEN
                CASE WHEN q - before <= 1e-9 THEN 0 WHEN q - before >= room THEN room ELSE q - before END
                + CASE WHEN last = 1 AND q - rooms > 1e-9 THEN q - rooms ELSE 0 END
            WHEN q < 0 THEN -(
                CASE WHEN -q - after <= 1e-9 THEN 0 WHEN -q - after >= held THEN held ELSE -q - after END
                + CASE WHEN first = 1 AND -q - helds > 1e-9 THEN -q - helds ELSE 0 END)
            ELSE 0
        END AS change
    FROM w
)
UPDATE PP_ApplyIOSub
SET FactReceiptQuan = COALESCE(PP_ApplyIOSub.FactReceiptQuan, 0) + c.change
FROM c
WHERE PP_ApplyIOSub.ApplyIOMainID = :request
AND PP_ApplyIOSub.ApplyIOSubID = c.sub
AND c.change <> 0;

-- @statement requesttaken step when request
UPDATE PP_ApplyIOSub
SET checkflag = CASE WHEN COALESCE(FactReceiptQuan, 0) <> 0 THEN 1 ELSE 0 END
WHERE ApplyIOMainID = :request;

-- @statement requestgenerated step when request
UPDATE PP_ApplyIOMain
SET IfBuildDemand = CASE
        WHEN IFComplete = 1 OR EXISTS (
                SELECT 1
                FROM PP_ApplyIOSub s
                WHERE s.ApplyIOMainID = PP_ApplyIOMain.ApplyIOMainID
                AND COALESCE(s.FactReceiptQuan, 0) <> 0
            ) THEN 1
        ELSE 0
    END
WHERE ApplyIOMainID = :request;

-- A product receipt (1202) made from a finished-goods issue gives back to the issue's lines what
-- its posting took (stock_post.sql): its lines' quantities summed by material, signed against
-- the issue's, from the issue's last line of that material on, each down to 0, the rest off the
-- first line. Nothing is refused. The issue's header and then its lines are locked.
-- @statement issueheader postgresql read issueopen issuesign when fromissue
SELECT CASE WHEN TRIM(BillCode) = '1205' THEN 1 ELSE 0 END, CASE WHEN COALESCE(RedBlueFlag, 0) <> 0 THEN -1 ELSE 1 END
FROM Gy_InOutMain
WHERE InOutMainID = :fromissue
FOR UPDATE;

-- @statement issueheader sqlite read issueopen issuesign when fromissue
SELECT CASE WHEN TRIM(BillCode) = '1205' THEN 1 ELSE 0 END, CASE WHEN COALESCE(RedBlueFlag, 0) <> 0 THEN -1 ELSE 1 END
FROM Gy_InOutMain
WHERE InOutMainID = :fromissue;

-- @statement issuelines postgresql step when issueopen
SELECT 1
FROM Gy_InOutSub
WHERE InOutMainID = :fromissue
ORDER BY InOutSubID
FOR UPDATE;

-- @statement issuemove step when issueopen
WITH n AS MATERIALIZED (
    SELECT InOutSubID AS sub, LOWER(TRIM(MNumber, :blanks)) AS k,
        ABS(COALESCE(CAST(FactIssueQuan AS DOUBLE PRECISION), 0)) AS announced,
        COALESCE(CAST(ProductInQuan AS DOUBLE PRECISION), 0) AS taken
    FROM Gy_InOutSub
    WHERE InOutMainID = :fromissue
),
q AS (
    SELECT k, -1 * :issuesign * SUM(quantity) AS q
    FROM (
        SELECT LOWER(TRIM(MNumber, :blanks)) AS k, COALESCE(CAST(FactReceiptQuan AS DOUBLE PRECISION), 0) AS quantity
        FROM Gy_InOutSub
        WHERE InOutMainID = :id
    ) l
    GROUP BY k
),
f AS (
    SELECT n.sub, n.k, q.q,
        CASE WHEN n.announced - n.taken > 0 THEN n.announced - n.taken ELSE 0 END AS room,
        CASE WHEN n.taken > 0 THEN n.taken ELSE 0 END AS held,
        ROW_NUMBER() OVER (PARTITION BY n.k ORDER BY n.sub) AS first,
        ROW_NUMBER() OVER (PARTITION BY n.k ORDER BY n.sub DESC) AS last
    FROM n
    JOIN q ON q.k = n.k
),
w AS (
    SELECT sub, q, room, held, first, last,
        COALESCE(SUM(room) OVER (PARTITION BY k ORDER BY sub ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
            AS before,
        SUM(room) OVER (PARTITION BY k) AS rooms,
        COALESCE(SUM(held) OVER (PARTITION BY k ORDER BY sub DESC ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
            AS after,
        SUM(held) OVER (PARTITION BY k) AS helds
    FROM f
),
c AS (
    SELECT sub,
        CASE WHEN q > 0 THEN
                CASE WHEN q - before <= 1e-9 THEN 0 WHEN q - before >= room THEN room ELSE q - before END
                + CASE WHEN last = 1 AND q - rooms > 1e-9 THEN q - rooms ELSE 0 END
            WHEN q < 0 THEN -(
                CASE WHEN -q - after <= 1e-9 THEN 0 WHEN -q - after >= held THEN held ELSE -q - after END
                + CASE WHEN first = 1 AND -q - helds > 1e-9 THEN -q - helds ELSE 0 END)
            ELSE 0
        END AS change
    FROM w
)
UPDATE Gy_InOutSub
SET ProductInQuan = COALESCE(Gy_InOutSub.ProductInQuan, 0) + c.change
FROM c
WHERE Gy_InOutSub.InOutMainID = :fromissue
AND Gy_InOutSub.InOutSubID = c.sub
AND c.change <> 0;

-- A material issue (1204) that answers an issue request (IssueId, as the posting reads it) gives
-- back what its posting gave the request's lines (factIssueQuan), from the last line of each
-- material on, each down to 0, the rest off the first (a red issue fills them again in line
-- order), and the materials' reservation takes again what the request's lines lack once more
-- (stock_post.sql). A figure that would not fit its column refuses (`overflow`). The request's
-- header and then its lines are locked, as every writer of a request locks them.
-- @statement issuerequest sqlite read issuereq applycode applies
SELECT {{issuereqsqlite}},
    TRIM(COALESCE(ApplyIOMainCode, '')),
    CASE
        WHEN TRIM(BillCode) = '1204' AND TRIM(COALESCE(ApplyIOMainCode, '')) <> '' AND EXISTS (
                SELECT 1
                FROM sqlite_master
                WHERE type IN ('table', 'view')
                AND name = 'WS_ApplyIOSub' COLLATE NOCASE
            ) THEN 1
        ELSE 0
    END
FROM Gy_InOutMain
WHERE InOutMainID = :id;

-- @statement issuerequest postgresql read issuereq applycode applies
SELECT {{issuereqpostgresql}},
    TRIM(COALESCE(ApplyIOMainCode, '')),
    CASE
        WHEN TRIM(BillCode) = '1204' AND TRIM(COALESCE(ApplyIOMainCode, '')) <> '' AND EXISTS (
                SELECT 1
                FROM pg_class c
                JOIN pg_namespace n ON n.oid = c.relnamespace
                WHERE n.nspname = current_schema()
                AND c.relname = 'ws_applyiosub'
                AND c.relkind IN ('r', 'p', 'v', 'm', 'f')
            ) THEN 1
        ELSE 0
    END
FROM Gy_InOutMain
WHERE InOutMainID = :id;

-- @statement requestheader postgresql step when issuereq
{{requestheaderlock}};

-- @statement requestlines postgresql step when issuereq
{{requestlineslock}};

-- The issue's lines that moved a quantity, given back: as the posting's (stock_post.sql), each
-- line's quantity the other way, so the request's spread takes back what the posting gave.
-- @text takenbacklines
i AS (
    SELECT s.InOutSubID AS line, TRIM(s.MNumber) AS m, LOWER(TRIM(s.MNumber, :blanks)) AS k, -COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0) AS q,
        COALESCE(CAST(s.QuanIssue AS DOUBLE PRECISION), 0) AS due
    FROM Gy_InOutSub s
    WHERE s.InOutMainID = :id
    AND COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0) <> 0
)

-- @statement requestfits refuse overflow when issuereq
WITH {{takenbacklines}},
{{requestspread}}
SELECT 1
FROM x
WHERE final = 1
AND NOT COALESCE(ABS(tc) <= 1.7976931348623157e308, 0 = 1)
UNION ALL
SELECT 1
FROM g
WHERE NOT COALESCE(ABS(held) <= 1.7976931348623157e308, 0 = 1);

-- @statement reserved step when issuereq
WITH {{takenbacklines}},
{{requestspread}}
UPDATE Gy_Material
SET allocatestorage = COALESCE(allocatestorage, 0) - g.released
FROM g
WHERE Gy_Material.MNumber = g.mn;

-- @statement requestissued step when issuereq
WITH {{takenbacklines}},
{{requestspread}}
UPDATE Kf_IssueSub
SET factIssueQuan = x.tc
FROM x
WHERE x.final = 1
AND Kf_IssueSub.IssueMainId = :issuereq
AND Kf_IssueSub.IssueSubId = x.sub
AND x.tc <> x.t;

-- An issue made from an application (ApplyIOMainCode, where the account set holds the
-- applications' lines) takes what each of its lines issued off the application's lines of its
-- material (WS_ApplyIOSub.quantity); a figure that would not be finite or would not fit its
-- column refuses (`overflow`).
-- @statement applyfits refuse overflow when applies
SELECT 1
FROM WS_ApplyIOSub a
WHERE a.ApplyIOMainID IN (
    SELECT ApplyIOMainID
    FROM WS_ApplyIOmain
    WHERE ApplyIOMainCode = :applycode
)
AND EXISTS (
    SELECT 1
    FROM Gy_InOutSub s
    WHERE s.InOutMainID = :id
    AND a.mnumber = CAST(TRIM(s.MNumber) AS citext)
)
AND NOT COALESCE(ABS(CAST(a.quantity AS DOUBLE PRECISION) - (
    SELECT SUM(COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0))
    FROM Gy_InOutSub s
    WHERE s.InOutMainID = :id
    AND a.mnumber = CAST(TRIM(s.MNumber) AS citext)
)) <= 1.7976931348623157e308, 0 = 1)
LIMIT 1;

-- @statement applied step when applies
UPDATE WS_ApplyIOSub
SET quantity = quantity - (
    SELECT SUM(COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0))
    FROM Gy_InOutSub s
    WHERE s.InOutMainID = :id
    AND WS_ApplyIOSub.mnumber = CAST(TRIM(s.MNumber) AS citext)
)
WHERE ApplyIOMainID IN (
    SELECT ApplyIOMainID
    FROM WS_ApplyIOmain
    WHERE ApplyIOMainCode = :applycode
)
AND EXISTS (
    SELECT 1
    FROM Gy_InOutSub s
    WHERE s.InOutMainID = :id
    AND WS_ApplyIOSub.mnumber = CAST(TRIM(s.MNumber) AS citext)
);
