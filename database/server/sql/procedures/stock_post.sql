-- The audit's posting of a stock document (KF_SP_EndQuanNew, direction 0): the document's
-- lines summed by stock position into its posted moves (Kf_NowQuanMove), then added to current
-- stock (Kf_NowQuan). A line adds its received quantity and takes off its issued one, so every
-- kind moves stock its own way; red documents store their quantities negative and so reverse.
-- The positions are grouped by their codes trimmed and without regard to letter case, as the
-- stock key compares them, and take their codes from their first line.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_post_stock, made from this file. Its answer is the number of positions
-- the document moved. A second posting of one document fails on the moves' key. A finished-goods
-- issue (1205) and a consignment receipt (1220) then write what they move into the lines of the
-- document they were made from, an issue kept by batch charges its batches' source lines, a
-- material issue charges the issue request it answers and a product receipt takes from its
-- finished-goods issue (the statements at the end: no operator's login writes those; the one
-- posting a document has makes each happen once).
--
-- The caller that has just read the header in its transaction under the warehouse's posting lock
-- (the audit's mark: PostgreSQL; SQLite's write transaction holds the whole database) hands its
-- warehouse and project with `given` set, and with `known` the warehouse's flag it read with them
-- (`frozen`); else they are read here, the lock taken first. On SQLite a caller that read in its
-- transaction what the header read below reads of the kind (`goodshead`) hands that too, with
-- `headed` set.

-- @procedure xt_post_stock
-- @parameter id bigint
-- @parameter given boolean
-- @parameter wh citext
-- @parameter prj text
-- @parameter known boolean
-- @parameter frozen boolean
-- @parameter headed boolean
-- @parameter note bigint
-- @parameter blanks text
-- @parameter consigned bigint
-- @parameter batched integer
-- @parameter fromissue bigint
-- @parameter inspects integer
-- @parameter issuereq bigint
-- @parameter reqlimited integer
-- @parameter found integer
-- @parameter noteret integer
-- @parameter noteopen integer
-- @variable issueopen integer
-- @variable issuesign integer
-- @variable request bigint
-- @variable reqopen integer
-- @variable fast integer

-- The audit mark blank and set, as every reader takes it (audit_mark.h), and the posting option:
-- the one spelling of the procedures, which the others take with `@texts stock_post`.
-- @text unmarked
TRIM(COALESCE(KFChecker, '')) = ''
-- @text marked
TRIM(COALESCE(KFChecker, '')) <> ''
-- Whether the account set posts stock at the audit (the option KF_Check), as the audit and the
-- unaudit read it.
-- @text kfchecking
EXISTS (
    SELECT 1
    FROM Gy_AccInformation o
    WHERE o.SystemCode = 'kf'
    AND TRIM(o.ItemCode) = 'KF_Check'
)
-- The blanks the programs trim a code of (QString's trimmed(): the control spaces, the space,
-- the next line, the no-break space and Unicode's spaces), in each engine's spelling.
-- @text blankssqlite
char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232,
    8233, 8239, 8287, 12288)
-- @text blankspostgresql
concat(chr(9), chr(10), chr(11), chr(12), chr(13), chr(32), chr(133), chr(160), chr(5760), chr(8192), chr(8193),
    chr(8194), chr(8195), chr(8196), chr(8197), chr(8198), chr(8199), chr(8200), chr(8201), chr(8202), chr(8232),
    chr(8233), chr(8239), chr(8287), chr(12288))

-- What the posting and its taking back read of a stock document's header, in each engine's
-- spelling where they differ: a finished-goods issue's delivery note (Consignbillid: the note's
-- id; blank or no number, none), a consignment receipt's notice (ReceiptID, likewise), and
-- whether an issue, a finished-goods issue or a transfer's issue names a batch on a line.
-- @text noteidsqlite
CASE
    WHEN TRIM(BillCode) = '1205' AND TRIM(COALESCE(Consignbillid, '')) <> ''
        AND TRIM(Consignbillid) NOT GLOB '*[^0-9]*' AND LENGTH(TRIM(Consignbillid)) <= 18
        THEN CAST(TRIM(Consignbillid) AS INTEGER)
    ELSE 0
END
-- @text noteidpostgresql
CASE
    WHEN TRIM(BillCode) = '1205' AND TRIM(COALESCE(Consignbillid, '')) ~ '^[0-9]{1,18}$'
        THEN CAST(TRIM(Consignbillid) AS bigint)
    ELSE 0
END
-- @text consignedsqlite
CASE
    WHEN TRIM(BillCode) = '1220' AND TRIM(COALESCE(ReceiptID, '')) <> '' AND TRIM(ReceiptID) NOT GLOB '*[^0-9]*'
        AND LENGTH(TRIM(ReceiptID)) <= 18 THEN CAST(TRIM(ReceiptID) AS INTEGER)
    ELSE 0
END
-- @text consignedpostgresql
CASE
    WHEN TRIM(BillCode) = '1220' AND TRIM(COALESCE(ReceiptID, '')) ~ '^[0-9]{1,18}$' THEN CAST(TRIM(ReceiptID) AS bigint)
    ELSE 0
END
-- @text batched
CASE
    WHEN TRIM(BillCode) IN ('1204', '1205', '1206') AND EXISTS (
            SELECT 1
            FROM Gy_InOutSub l
            WHERE l.InOutMainID = :id
            AND TRIM(COALESCE(l.BatchNum, '')) <> ''
        ) THEN 1
    ELSE 0
END

-- SQLite: a document whose lines pair one to one with its note's or notice's lines (`p`: each
-- line's `line`, the paired line's `sub`, the quantity `q` and the room it fills) is spread in
-- one statement: whether they pair, and what a paired line takes.
-- @text paired
COUNT(*) = COUNT(DISTINCT line) AND COUNT(sub) = COUNT(*) AND COUNT(DISTINCT sub) = COUNT(*)
-- @text pairedtake
CASE WHEN p.q <= 1e-9 THEN 0 WHEN p.q >= p.room THEN p.room ELSE p.q END
-- The lines paired: each document line (`s`) with the note's or notice's lines of its code
-- (`n`, its key `k` the code trimmed under NOCASE) and its material (`m`), and the room the
-- paired line has.
-- @text pairing
CASE WHEN n.lack > 0 THEN n.lack ELSE 0 END AS room
    FROM Gy_InOutSub s
    LEFT JOIN n ON n.k = TRIM(s.MNumber, :blanks)
    LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber
    WHERE s.InOutMainID = :id

-- PostgreSQL: a document line's material, read by its key for each line (the subquery kept apart
-- by its OFFSET). Joined, the planner reads a small materials' table whole into a hash for a
-- document's few lines, at every audit; its alias is the statement's.
-- @text materialpostgresql
LATERAL (
    SELECT *
    FROM Gy_Material
    WHERE MNumber = s.MNumber
    OFFSET 0
)

-- The function's caller is an operator's login: what it says of the document is no word of the
-- function's, which reads the header, the warehouse's flag and the kind's header itself.
-- @statement distrust function read given known frozen headed found noteret noteopen
SELECT false, false, false, false, NULL, NULL, NULL;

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
AND {{unmarked}};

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

-- A finished-goods issue (1205) moves what it issues onto the lines of the note it was made from
-- (Consignbillid: the note's id; blank or no number, none): a delivery note (BillType 0) counts
-- it in its lines' emergequantity, a return note (BillType 1) the goods a red issue takes back,
-- stored negative. Each issue line's quantity, turned into the sales unit by its material's
-- factors, goes to the note's lines of its material (the codes trimmed of the blanks
-- QString::trimmed() takes off and compared with the letter case folded), which fill in line
-- order up to what each announces (its quantity without sign), or give back from the last line
-- on, each down to 0, where the quantity goes the other way (a red issue against a delivery
-- note): the rest of a fill goes to the last line, of a giving back off the first.
-- The posting of the audit takes (a note gone moves nothing): the note must still be audited and
-- not closed for its kind; a line whose material the note does not hold, whose material the
-- master does not know or whose factors are 0, or beyond what the note's lines still lack,
-- refuses at the first such line (`noteclosed`, `noteline` with the line's place and why). The note's header and then its lines are locked, as every writer of
-- a note locks them.
-- The same read finds a consignment receipt's notice (`consigned`, the statements below).
-- SQLite: the header read once, with the note's header (found, noteret, noteopen: Null where the
-- note is none or gone) and the issue request a material issue answers (issuereq, reqlimited),
-- which PostgreSQL reads below under their locks.
-- @text goodshead
FROM (
    SELECT {{noteidsqlite}} AS note,
        {{blankssqlite}} AS blanks,
        {{consignedsqlite}} AS consigned,
        {{batched}} AS batched,
        CASE
            WHEN TRIM(BillCode) = '1202' AND TRIM(COALESCE(IssueId, '')) <> '' AND TRIM(IssueId) NOT GLOB '*[^0-9]*'
                AND LENGTH(TRIM(IssueId)) <= 18 THEN CAST(TRIM(IssueId) AS INTEGER)
            ELSE 0
        END AS fromissue,
        CASE WHEN TRIM(BillCode) = '1202' AND TRIM(COALESCE(ApplyCheckCode, '')) <> '' THEN 1 ELSE 0 END AS inspects,
        {{issuereqsqlite}} AS issuereq,
        CASE
            WHEN TRIM(BillCode) <> '1204' OR TRIM(COALESCE(IssueId, '')) = '' THEN 0
            WHEN EXISTS (
                    SELECT 1
                    FROM Gy_AccInformation o
                    WHERE o.SystemCode = 'kf'
                    AND TRIM(o.ItemCode) = 'KF_Exceed'
                    AND CAST(TRIM(o.ItemValue) AS DOUBLE PRECISION) = 1
                ) THEN 0
            ELSE 1
        END AS reqlimited
    FROM Gy_InOutMain
    WHERE InOutMainID = :id
) h
LEFT JOIN (
    SELECT ConsignBillMainID, 1 AS found, CASE WHEN BillType = 1 THEN 1 ELSE 0 END AS noteret,
        CASE WHEN BillType IN (0, 1) AND TRIM(COALESCE(Checker, '')) <> '' AND TRIM(COALESCE(AccountOpt, '')) = ''
            THEN 1 ELSE 0 END AS noteopen
    FROM Xs_ConsignBillMain
) c ON h.note <> 0 AND c.ConsignBillMainID = h.note

-- @statement goodsnote sqlite read note blanks consigned batched fromissue inspects issuereq reqlimited found noteret noteopen unless headed
SELECT h.note, h.blanks, h.consigned, h.batched, h.fromissue, h.inspects, h.issuereq, h.reqlimited, c.found, c.noteret,
    c.noteopen
{{goodshead}};

-- @statement goodsnote postgresql read note blanks consigned batched fromissue inspects
SELECT {{noteidpostgresql}},
    {{blankspostgresql}},
    {{consignedpostgresql}},
    {{batched}},
    CASE
        WHEN TRIM(BillCode) = '1202' AND TRIM(COALESCE(IssueId, '')) ~ '^[0-9]{1,18}$' THEN CAST(TRIM(IssueId) AS bigint)
        ELSE 0
    END,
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

-- @statement notelines postgresql step when found
SELECT 1
FROM Xs_ConsignBillSub
WHERE ConsignBillMainID = :note
ORDER BY ConsignBillSubID
FOR UPDATE;

-- @statement noteclosed refuse noteclosed when found
SELECT CASE WHEN :noteret = 1 THEN 1 ELSE 0 END AS noteret
WHERE COALESCE(:noteopen, 0) <> 1;

-- SQLite, the common case of an issue made from its note line by line: each issue line pairs
-- with the one note line of its material and each note line with at most one issue line, every
-- line's material converts, and each quantity is more than 0 and fits into what its note line
-- lacks. Then the check below refuses nothing and the move below writes what this one statement
-- writes, both line sets read once: each note line takes its issue line's quantity, or its room
-- where the quantity reaches it (or passes it by no more than 1e-9), and nothing where the
-- quantity is no more than 1e-9. Anything else writes nothing here (`fast` 0), and the check
-- and the move below run.
-- The codes compare under NOCASE, which folds letter case as SQLite's LOWER() does, without a
-- text made for each line.
-- @statement notefast sqlite written fast when found
WITH n AS MATERIALIZED (
    SELECT ConsignBillSubID AS sub, TRIM(wareCode, :blanks) COLLATE NOCASE AS k,
        ABS(COALESCE(CAST(quantity AS DOUBLE PRECISION), 0))
            - CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * COALESCE(CAST(emergequantity AS DOUBLE PRECISION), 0) AS lack
    FROM Xs_ConsignBillSub
    WHERE ConsignBillMainID = :note
),
p AS MATERIALIZED (
    SELECT s.InOutSubID AS line, n.sub,
        CASE WHEN m.MNumber IS NOT NULL AND COALESCE(m.SaleInvCon1, 0) <> 0 AND COALESCE(m.SaleInvCon2, 0) <> 0
            THEN CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0)
                / (CAST(m.SaleInvCon1 AS DOUBLE PRECISION) / m.SaleInvCon2)
        END AS q,
        {{pairing}}
)
UPDATE Xs_ConsignBillSub
SET emergequantity = COALESCE(Xs_ConsignBillSub.emergequantity, 0) + CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * (
        {{pairedtake}})
FROM p
WHERE Xs_ConsignBillSub.ConsignBillMainID = :note
AND Xs_ConsignBillSub.ConsignBillSubID = p.sub
AND {{pairedtake}} <> 0
AND (
    SELECT {{paired}}
        AND SUM(CASE WHEN q > 0 AND q - room <= 1e-9 THEN 0 ELSE 1 END) = 0
    FROM p
);

-- The first issue line the note cannot take: its place (from 1) and why (`lacks`, `unknown`,
-- `unconverted`, `toomuch`).
-- SQLite: the note's lines and the issue lines each read once, in line order, and each issue
-- line's material's room and what its lines have moved so far summed over them (ten lines a
-- document: a few row visits each, where a window or grouping is a pass of its own to SQLite,
-- with its own sort). The same sums in the same order: the room over the note's lines, what has
-- moved over the issue lines up to this one ("+" keeps SQLite from building an index of a
-- material's lines for the sums, which would read them in that index's order).
-- @statement noteline sqlite refuse noteline when found unless fast
WITH n AS MATERIALIZED (
    SELECT LOWER(TRIM(wareCode, :blanks)) AS k,
        CASE
            WHEN ABS(COALESCE(CAST(quantity AS DOUBLE PRECISION), 0))
                - CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * COALESCE(CAST(emergequantity AS DOUBLE PRECISION), 0) > 0
                THEN ABS(COALESCE(CAST(quantity AS DOUBLE PRECISION), 0))
                    - CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * COALESCE(CAST(emergequantity AS DOUBLE PRECISION), 0)
            ELSE 0
        END AS room
    FROM Xs_ConsignBillSub
    WHERE ConsignBillMainID = :note
    ORDER BY ConsignBillSubID
),
i AS MATERIALIZED (
    SELECT s.InOutSubID AS sub, LOWER(TRIM(s.MNumber, :blanks)) AS k,
        CASE WHEN m.MNumber IS NOT NULL AND COALESCE(m.SaleInvCon1, 0) <> 0 AND COALESCE(m.SaleInvCon2, 0) <> 0
            THEN CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0)
                / (CAST(m.SaleInvCon1 AS DOUBLE PRECISION) / m.SaleInvCon2)
        END AS q,
        CASE WHEN m.MNumber IS NULL THEN 'unknown'
            WHEN COALESCE(m.SaleInvCon1, 0) = 0 OR COALESCE(m.SaleInvCon2, 0) = 0 THEN 'unconverted'
        END AS fault
    FROM Gy_InOutSub s
    LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber
    WHERE s.InOutMainID = :id
    ORDER BY s.InOutSubID
),
r AS (
    SELECT sub,
        CASE WHEN NOT EXISTS (SELECT 1 FROM n WHERE +n.k = i.k) THEN 'lacks' ELSE COALESCE(fault, 'toomuch') END AS fault
    FROM i
    WHERE fault IS NOT NULL
    OR NOT EXISTS (SELECT 1 FROM n WHERE +n.k = i.k)
    OR (q > 0
        AND (SELECT SUM(x.q) FROM i x WHERE +x.k = i.k AND x.sub <= i.sub) - (SELECT SUM(n.room) FROM n WHERE +n.k = i.k)
            > 1e-9)
    ORDER BY sub
    LIMIT 1
)
SELECT (
        SELECT COUNT(*)
        FROM i x
        WHERE x.sub <= r.sub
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
h AS (
    SELECT k, SUM(CASE WHEN announced - taken > 0 THEN announced - taken ELSE 0 END) AS room
    FROM n
    GROUP BY k
),
i AS (
    SELECT ROW_NUMBER() OVER (ORDER BY s.InOutSubID) AS place, s.InOutSubID AS sub,
        LOWER(TRIM(s.MNumber, :blanks)) AS k,
        CASE WHEN m.MNumber IS NULL THEN 'unknown'
            WHEN COALESCE(m.SaleInvCon1, 0) = 0 OR COALESCE(m.SaleInvCon2, 0) = 0 THEN 'unconverted'
        END AS fault,
        CASE WHEN m.MNumber IS NOT NULL AND COALESCE(m.SaleInvCon1, 0) <> 0 AND COALESCE(m.SaleInvCon2, 0) <> 0
            THEN CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0)
                / (CAST(m.SaleInvCon1 AS DOUBLE PRECISION) / m.SaleInvCon2)
        END AS q
    FROM Gy_InOutSub s
    LEFT JOIN {{materialpostgresql}} m ON TRUE
    WHERE s.InOutMainID = :id
),
c AS (
    SELECT i.place, i.q, h.room,
        CASE WHEN h.k IS NULL THEN 'lacks' ELSE i.fault END AS fault,
        SUM(i.q) OVER (PARTITION BY i.k ORDER BY i.sub ROWS UNBOUNDED PRECEDING) AS moved
    FROM i
    LEFT JOIN h ON h.k = i.k
)
SELECT place, COALESCE(fault, 'toomuch') AS fault
FROM c
WHERE fault IS NOT NULL OR (q > 0 AND moved - room > 1e-9)
ORDER BY place
LIMIT 1;

-- Each material's lines fill in line order, or give back from the last line on, by the sum of
-- its issue lines.
-- SQLite: one grouping gives each material its issue lines' sum (in line order), its lines'
-- room and holding and its first and last line, and one window the room or holding of the lines
-- before a line in the way the material moves (line order to fill, from the last line to give
-- back). The totals are summed from the last line back, as SQLite's window over a whole material
-- summed them in the text below, so that the rest a line takes is the same to the last bit.
-- @statement notemove sqlite step when found unless fast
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
            CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0)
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
            THEN CASE WHEN :noteret = 1 THEN -1 ELSE 1 END * COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0)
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

-- A consignment receipt (1220) receives what it brings in into the receipt notice it was made
-- from (ReceiptID: the notice's id; blank or no number, none). Each of its lines' quantities,
-- turned into the purchase unit by its material's factors (a material the master does not know
-- or whose factors are 0 gives nothing), is summed by material, the codes trimmed of the blanks
-- QString::trimmed() takes off and compared with the letter case folded; the notice's lines of
-- that material (FactReceiptQuan, stored as it is received: negative where a red receipt gives
-- back) fill in line order up to what each announces (a weighed line its net weight, another its
-- regular quantity) with the rest on the last line, or, where the sum is negative (a red
-- receipt), give back from the last line on, each down to 0, with the rest off the first line.
-- Nothing is refused: the notice need not be audited still, a material it does not hold moves
-- nothing. The notice's header and then its lines are locked, as every writer of a notice locks
-- them.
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

-- A consignment receipt's notice lines, what each announces and has taken (the receive and
-- its taking back, stock_unpost.sql).
-- @text consignheld
n AS MATERIALIZED (
    SELECT PurReciptSubID AS sub, LOWER(TRIM(Mnumber, :blanks)) AS k,
        CASE WHEN IsPonderation <> 0 THEN COALESCE(CAST(HshNetW AS DOUBLE PRECISION), 0)
            ELSE COALESCE(CAST(RegularQuan AS DOUBLE PRECISION), 0)
        END AS announced,
        COALESCE(CAST(FactReceiptQuan AS DOUBLE PRECISION), 0) AS taken
    FROM Cg_PurReciptSub
    WHERE PurReciptMainID = :consigned
)

-- A consignment receipt's lines, each quantity in the notice's unit (the receive and its taking
-- back, stock_unpost.sql).
-- @text consignedlines
l AS (
    SELECT LOWER(TRIM(s.MNumber, :blanks)) AS k,
        COALESCE(CAST(s.FactReceiptQuan AS DOUBLE PRECISION), 0)
            / (CAST(m.purinvcon1 AS DOUBLE PRECISION) / m.purinvcon2) AS q
    FROM Gy_InOutSub s
    JOIN Gy_Material m ON m.MNumber = s.MNumber
    WHERE s.InOutMainID = :id
    AND COALESCE(m.purinvcon1, 0) <> 0
    AND COALESCE(m.purinvcon2, 0) <> 0
)

-- @statement consignreceive step when consigned
WITH {{consignheld}},
{{consignedlines}},
q AS (
    SELECT k, SUM(q) AS q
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
AND c.change <> 0;

-- An issue kept by batch (1204, 1205, 1206) with lines that name a batch charges its quantities
-- to the batches' source lines (kf_batch: a receipt's line, Gy_InOutSub.AddupIssueQuan against
-- FactReceiptQuan, or an opening line, Kf_StartSub.IssueQuan against Quan) in the warehouse.
-- Each batch's quantity (its lines' summed, the codes trimmed and compared as the stock compares
-- them) goes over its source lines in their order, the opening lines first and then by the
-- source's key, each still open (what it received above what it issued) taking up to what it
-- has left; a line used up is passed over, and what no line has left is charged nowhere. A
-- quantity that is not above nothing (a red issue) goes all onto the first open line. A source
-- line the charge reaches whose quantities are empty refuses (`batchnull`). The source lines
-- are locked first, the documents' and then the opening ones, each in the order of its key.
-- The receipts' lines are written before the opening lines: their share is counted after what
-- the opening lines take, read before those change.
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
    SELECT m, bn, q, total, issued, COALESCE(total, 0) - COALESCE(issued, 0) AS room,
        SUM(COALESCE(total, 0) - COALESCE(issued, 0)) OVER (
            PARTITION BY m, bn ORDER BY doc, f, sub ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) AS before
    FROM src
    WHERE COALESCE(total, 0) - COALESCE(issued, 0) > 0
)
SELECT 1 AS reached
FROM w
WHERE (before IS NULL OR before < q)
AND (total IS NULL OR issued IS NULL)
LIMIT 1;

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
    SELECT q, doc, f, sub, COALESCE(total, 0) - COALESCE(issued, 0) AS room,
        SUM(COALESCE(total, 0) - COALESCE(issued, 0)) OVER (
            PARTITION BY m, bn ORDER BY doc, f, sub ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) AS before
    FROM src
    WHERE COALESCE(total, 0) - COALESCE(issued, 0) > 0
),
c AS (
    SELECT doc, f, sub,
        CASE WHEN room >= q - COALESCE(before, 0) THEN q - COALESCE(before, 0) ELSE room END AS change
    FROM w
    WHERE before IS NULL OR before < q
)
UPDATE Gy_InOutSub
SET AddupIssueQuan = COALESCE(Gy_InOutSub.AddupIssueQuan, 0) + c.change
FROM c
WHERE c.doc = 1
AND Gy_InOutSub.InOutMainID = c.f
AND Gy_InOutSub.InOutSubID = c.sub
AND c.change <> 0;

-- @statement batchopeningcharge step when batched
WITH q AS (
    SELECT MIN(TRIM(MNumber)) AS m, MIN(TRIM(BatchNum)) AS bn, SUM(COALESCE(CAST(FactIssueQuan AS DOUBLE PRECISION), 0)) AS q
    FROM Gy_InOutSub
    WHERE InOutMainID = :id
    AND TRIM(COALESCE(BatchNum, '')) <> ''
    GROUP BY LOWER(TRIM(MNumber)), LOWER(TRIM(BatchNum))
),
src AS (
    SELECT q.m, q.bn, q.q, 0 AS doc, b.FatherTableNum AS f, b.SubTableNum AS sub,
        CAST(s.Quan AS DOUBLE PRECISION) AS total, CAST(s.IssueQuan AS DOUBLE PRECISION) AS issued
    FROM q
    JOIN kf_batch b ON b.WhCode = :wh AND b.MNumber = CAST(q.m AS citext) AND b.BatchNum = CAST(q.bn AS citext)
        AND b.isqc = 0
    JOIN Kf_StartSub s ON s.StartMainId = b.FatherTableNum AND s.StartSubId = b.SubTableNum
    GROUP BY q.m, q.bn, q.q, b.FatherTableNum, b.SubTableNum, s.Quan, s.IssueQuan
),
w AS (
    SELECT q, f, sub, COALESCE(total, 0) - COALESCE(issued, 0) AS room,
        SUM(COALESCE(total, 0) - COALESCE(issued, 0)) OVER (
            PARTITION BY m, bn ORDER BY f, sub ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) AS before
    FROM src
    WHERE COALESCE(total, 0) - COALESCE(issued, 0) > 0
),
c AS (
    SELECT f, sub,
        CASE WHEN room >= q - COALESCE(before, 0) THEN q - COALESCE(before, 0) ELSE room END AS change
    FROM w
    WHERE before IS NULL OR before < q
)
UPDATE Kf_StartSub
SET IssueQuan = COALESCE(Kf_StartSub.IssueQuan, 0) + c.change
FROM c
WHERE Kf_StartSub.StartMainId = c.f
AND Kf_StartSub.StartSubId = c.sub
AND c.change <> 0;

-- A product receipt (1202) that names an inspection request (ApplyCheckCode: the number of a
-- request of code 2414) receives into it: its lines' quantities summed by material go to the
-- request's lines of that material (FactReceiptQuan against what each announces, planquantity;
-- the codes trimmed of the blanks QString::trimmed() takes off and compared with the letter case
-- folded), which fill in line order up to what each lacks, or give back from the last line on,
-- each down to 0, where the quantity is negative (a red receipt), the rest off the first line.
-- The request must still be audited (`reqclosed`); more than its lines lack, or a red receipt
-- giving back more than they received, refuses at the receipt's first line of that material
-- (`reqline`: `received`, `returned`). Then the request's lines that hold a received quantity are
-- marked taken (checkflag) and the request generated (IfBuildDemand) unless none does and it is
-- not complete. A number of no request moves nothing. The request's header and then its lines
-- are locked, as every writer of a request locks them.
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

-- @statement reqclosed refuse reqclosed when request
SELECT 1
WHERE COALESCE(:reqopen, 0) <> 1;

-- @statement reqline refuse reqline when request
WITH n AS MATERIALIZED (
    SELECT LOWER(TRIM(MNumber, :blanks)) AS k,
        COALESCE(CAST(planquantity AS DOUBLE PRECISION), 0) - COALESCE(CAST(FactReceiptQuan AS DOUBLE PRECISION), 0)
            AS lack,
        COALESCE(CAST(FactReceiptQuan AS DOUBLE PRECISION), 0) AS got
    FROM PP_ApplyIOSub
    WHERE ApplyIOMainID = :request
),
h AS (
    SELECT k, SUM(CASE WHEN lack > 0 THEN lack ELSE 0 END) AS room, SUM(got) AS got
    FROM n
    GROUP BY k
),
g AS (
    SELECT LOWER(TRIM(MIN(TRIM(MNumber)), :blanks)) AS k, MIN(InOutSubID) AS line,
        SUM(COALESCE(CAST(FactReceiptQuan AS DOUBLE PRECISION), 0)) AS q
    FROM Gy_InOutSub
    WHERE InOutMainID = :id
    GROUP BY TRIM(MNumber)
),
c AS (
    SELECT g.line, g.q, h.room, h.got,
        SUM(CASE WHEN g.q > 0 THEN g.q ELSE 0 END) OVER (PARTITION BY g.k ORDER BY g.line ROWS UNBOUNDED PRECEDING)
            AS moved
    FROM g
    JOIN h ON h.k = g.k
    WHERE g.q <> 0
)
SELECT line, CASE WHEN q < 0 THEN 'returned' ELSE 'received' END AS fault
FROM c
WHERE (q < 0 AND -q > got + 1e-9) OR (q > 0 AND moved - room > 1e-9)
ORDER BY line
LIMIT 1;

-- @statement reqmove step when request
WITH n AS MATERIALIZED (
    SELECT ApplyIOSubID AS sub, LOWER(TRIM(MNumber, :blanks)) AS k,
        COALESCE(CAST(planquantity AS DOUBLE PRECISION), 0) AS announced,
        COALESCE(CAST(FactReceiptQuan AS DOUBLE PRECISION), 0) AS taken
    FROM PP_ApplyIOSub
    WHERE ApplyIOMainID = :request
),
q AS (
    SELECT k, SUM(quantity) AS q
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

-- A product receipt (1202) made from a finished-goods issue (IssueId: the issue's id; blank or no
-- number, none) takes what it receives from what the issue's lines have not yet given to
-- receipts (ProductInQuan, without sign, against what each line issued, without sign): its
-- lines' quantities summed by material, signed as the issue's (a red receipt of a red issue
-- takes), go to the issue's lines of that material (the codes trimmed of the blanks
-- QString::trimmed() takes off and compared with the letter case folded), which fill in line
-- order up to what each lacks, or give back from the last line on, each down to 0, where the
-- quantity goes the other way, the rest off the first line. More than the lines still lack
-- refuses at the receipt's first line of that material (`issuereceived`); a material the issue
-- does not hold, or an issue gone or no finished-goods issue, moves nothing. The issue's header
-- and then its lines are locked, as every writer of its lines locks them.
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

-- @statement issuereceived refuse issuereceived when issueopen
WITH n AS MATERIALIZED (
    SELECT LOWER(TRIM(MNumber, :blanks)) AS k,
        ABS(COALESCE(CAST(FactIssueQuan AS DOUBLE PRECISION), 0)) - COALESCE(CAST(ProductInQuan AS DOUBLE PRECISION), 0)
            AS lack
    FROM Gy_InOutSub
    WHERE InOutMainID = :fromissue
),
h AS (
    SELECT k, SUM(CASE WHEN lack > 0 THEN lack ELSE 0 END) AS room
    FROM n
    GROUP BY k
),
g AS (
    SELECT LOWER(TRIM(MIN(TRIM(MNumber)), :blanks)) AS k, MIN(InOutSubID) AS line,
        :issuesign * SUM(COALESCE(CAST(FactReceiptQuan AS DOUBLE PRECISION), 0)) AS q
    FROM Gy_InOutSub
    WHERE InOutMainID = :id
    GROUP BY TRIM(MNumber)
),
c AS (
    SELECT g.line, g.q, h.room, SUM(g.q) OVER (PARTITION BY g.k ORDER BY g.line ROWS UNBOUNDED PRECEDING) AS moved
    FROM g
    JOIN h ON h.k = g.k
    WHERE g.q <> 0
)
SELECT line
FROM c
WHERE q > 0 AND moved - room > 1e-9
ORDER BY line
LIMIT 1;

-- @statement issuemove step when issueopen
WITH n AS MATERIALIZED (
    SELECT InOutSubID AS sub, LOWER(TRIM(MNumber, :blanks)) AS k,
        ABS(COALESCE(CAST(FactIssueQuan AS DOUBLE PRECISION), 0)) AS announced,
        COALESCE(CAST(ProductInQuan AS DOUBLE PRECISION), 0) AS taken
    FROM Gy_InOutSub
    WHERE InOutMainID = :fromissue
),
q AS (
    SELECT k, :issuesign * SUM(quantity) AS q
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

-- A material issue (1204) that answers an issue request (IssueId: the request's id; blank or no
-- number, none) gives what it issues to the request's lines (factIssueQuan): each issue line's
-- quantity goes to the request's lines of its material (the codes trimmed of the blanks
-- QString::trimmed() takes off and compared with the letter case folded), which fill in line
-- order up to what each asks for (IssueQuan), the rest onto the last line, or give back from the
-- last line on, each down to 0, the rest off the first (a red issue). The materials'
-- reservation (Gy_Material.allocatestorage) gives up what the request's lines held of it: no more
-- than the request reserved, so an issue beyond the request leaves other requests' reservations
-- alone. While the option KF_Exceed is not 1, a blue line that was to issue a quantity (QuanIssue)
-- takes no more than the request's lines of its material still lack: the first line beyond
-- refuses (`overrequest`). A figure that would not fit its column refuses (`overflow`). The
-- request's header and then its lines are locked, as every writer of a request locks them.
-- The request an issue answers (its IssueId, a whole number; blank or none: 0), as each engine
-- reads it, and the locks of the request's header and then its lines, as every writer of a
-- request takes them: passages the taking back (stock_unpost.sql) reads with the same words.
-- @text issuereqsqlite
CASE
        WHEN TRIM(BillCode) = '1204' AND TRIM(COALESCE(IssueId, '')) <> '' AND TRIM(IssueId) NOT GLOB '*[^0-9]*'
            AND LENGTH(TRIM(IssueId)) <= 18 THEN CAST(TRIM(IssueId) AS INTEGER)
        ELSE 0
    END

-- @text issuereqpostgresql
CASE
        WHEN TRIM(BillCode) = '1204' AND TRIM(COALESCE(IssueId, '')) ~ '^[0-9]{1,18}$' THEN CAST(TRIM(IssueId) AS bigint)
        ELSE 0
    END

-- @text requestheaderlock
SELECT 1
FROM Kf_IssueMain
WHERE IssueMainId = :issuereq
FOR UPDATE

-- @text requestlineslock
SELECT 1
FROM Kf_IssueSub
WHERE IssueMainId = :issuereq
ORDER BY IssueSubId
FOR UPDATE

-- @statement issuerequest postgresql read issuereq reqlimited
SELECT {{issuereqpostgresql}},
    CASE
        WHEN TRIM(BillCode) <> '1204' OR TRIM(COALESCE(IssueId, '')) = '' THEN 0
        WHEN EXISTS (
                SELECT 1
                FROM Gy_AccInformation o
                WHERE o.SystemCode = 'kf'
                AND TRIM(o.ItemCode) = 'KF_Exceed'
                AND CASE
                        WHEN TRIM(o.ItemValue) ~ '^[+-]?[0-9]+(\.[0-9]*)?$' THEN CAST(TRIM(o.ItemValue) AS DOUBLE PRECISION)
                    END = 1
            ) THEN 0
        ELSE 1
    END
FROM Gy_InOutMain
WHERE InOutMainID = :id;

-- @statement requestheader postgresql step when issuereq
{{requestheaderlock}};

-- @statement requestlines postgresql step when issuereq
{{requestlineslock}};

-- The first line beyond what the request's lines of its material lack: its place (from 1).
-- @statement overrequest refuse overrequest when reqlimited
WITH r AS (
    SELECT k, SUM(CASE WHEN a - t > 0 THEN a - t ELSE 0 END) AS rooms
    FROM (
        SELECT LOWER(TRIM(MNumber, :blanks)) AS k, COALESCE(CAST(IssueQuan AS DOUBLE PRECISION), 0) AS a,
            COALESCE(CAST(factIssueQuan AS DOUBLE PRECISION), 0) AS t
        FROM Kf_IssueSub
        WHERE IssueMainId = :issuereq
    ) l
    GROUP BY k
),
i AS (
    SELECT s.InOutSubID AS line, LOWER(TRIM(s.MNumber, :blanks)) AS k,
        COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0) AS q,
        COALESCE(CAST(s.QuanIssue AS DOUBLE PRECISION), 0) AS due,
        ROW_NUMBER() OVER (ORDER BY s.InOutSubID) AS place
    FROM Gy_InOutSub s
    WHERE s.InOutMainID = :id
),
c AS (
    SELECT i.line, i.place, i.q, i.due, r.rooms,
        SUM(i.q) OVER (PARTITION BY i.k ORDER BY i.line ROWS UNBOUNDED PRECEDING) AS moved
    FROM i
    JOIN r ON r.k = i.k
    WHERE i.q <> 0
)
SELECT place AS line
FROM c
WHERE q > 0
AND due <> 0
AND moved - rooms > 1e-9
ORDER BY place
LIMIT 1;

-- The issue's lines that move a quantity, as the request's spread reads them: each line's
-- material as stored (m) and as the codes compare (k), what it issues (q) and was to issue (due).
-- @text issuedlines
i AS (
    SELECT s.InOutSubID AS line, TRIM(s.MNumber) AS m, LOWER(TRIM(s.MNumber, :blanks)) AS k, COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0) AS q,
        COALESCE(CAST(s.QuanIssue AS DOUBLE PRECISION), 0) AS due
    FROM Gy_InOutSub s
    WHERE s.InOutMainID = :id
    AND COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0) <> 0
)

-- The spread of the lines `i` over the request's lines of their material, which the statements
-- below and the taking back (stock_unpost.sql, whose lines give back) share: r the request's lines
-- with what each still lacks (room) and holds (held), and those sums before and after it in line
-- order; ic each issue line's running sum over its material (c), final on its material's last;
-- x each request line's figure after that sum (tc) and before the line (tp); l what each issue
-- line gives up of the material's reservation; g each material's reservation after the issue
-- (held) and what it gives up (released), which the reservation's update takes off the row as
-- it finds it locked: a request's audit or another issue may have moved it since the statement
-- read it.
-- @text requestspread
r0 AS MATERIALIZED (
    SELECT IssueSubId AS sub, LOWER(TRIM(MNumber, :blanks)) AS k,
        COALESCE(CAST(IssueQuan AS DOUBLE PRECISION), 0) AS a,
        COALESCE(CAST(factIssueQuan AS DOUBLE PRECISION), 0) AS t
    FROM Kf_IssueSub
    WHERE IssueMainId = :issuereq
),
r1 AS (
    SELECT sub, k, a, t, CASE WHEN a - t > 0 THEN a - t ELSE 0 END AS room, CASE WHEN t > 0 THEN t ELSE 0 END AS held
    FROM r0
),
r AS (
    SELECT sub, k, a, t, room, held,
        COALESCE(SUM(room) OVER (PARTITION BY k ORDER BY sub ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
            AS before,
        SUM(room) OVER (PARTITION BY k) AS rooms,
        COALESCE(SUM(held) OVER (PARTITION BY k ORDER BY sub DESC ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0)
            AS after,
        SUM(held) OVER (PARTITION BY k) AS helds,
        CASE WHEN sub = MIN(sub) OVER (PARTITION BY k) THEN 1 ELSE 0 END AS first,
        CASE WHEN sub = MAX(sub) OVER (PARTITION BY k) THEN 1 ELSE 0 END AS last
    FROM r1
),
ic AS (
    SELECT line, m, k, q, due, SUM(q) OVER (PARTITION BY k ORDER BY line ROWS UNBOUNDED PRECEDING) AS c,
        CASE WHEN line = MAX(line) OVER (PARTITION BY k) THEN 1 ELSE 0 END AS final
    FROM i
    WHERE EXISTS (
        SELECT 1
        FROM r0
        WHERE r0.k = i.k
    )
),
x AS (
    SELECT ic.line, ic.m, ic.final, r.sub, r.a, r.t,
        CASE WHEN ic.c > 0 THEN r.t
                + CASE WHEN ic.c - r.before <= 1e-9 THEN 0 WHEN ic.c - r.before >= r.room THEN r.room ELSE ic.c - r.before END
                + CASE WHEN r.last = 1 AND ic.c - r.rooms > 1e-9 THEN ic.c - r.rooms ELSE 0 END
            WHEN ic.c < 0 THEN r.t
                - CASE WHEN -(ic.c) - r.after <= 1e-9 THEN 0 WHEN -(ic.c) - r.after >= r.held THEN r.held ELSE -(ic.c) - r.after END
                - CASE WHEN r.first = 1 AND -(ic.c) - r.helds > 1e-9 THEN -(ic.c) - r.helds ELSE 0 END
            ELSE r.t
        END AS tc,
        CASE WHEN ic.c - ic.q > 0 THEN r.t
                + CASE WHEN ic.c - ic.q - r.before <= 1e-9 THEN 0 WHEN ic.c - ic.q - r.before >= r.room THEN r.room ELSE ic.c - ic.q - r.before END
                + CASE WHEN r.last = 1 AND ic.c - ic.q - r.rooms > 1e-9 THEN ic.c - ic.q - r.rooms ELSE 0 END
            WHEN ic.c - ic.q < 0 THEN r.t
                - CASE WHEN -(ic.c - ic.q) - r.after <= 1e-9 THEN 0 WHEN -(ic.c - ic.q) - r.after >= r.held THEN r.held ELSE -(ic.c - ic.q) - r.after END
                - CASE WHEN r.first = 1 AND -(ic.c - ic.q) - r.helds > 1e-9 THEN -(ic.c - ic.q) - r.helds ELSE 0 END
            ELSE r.t
        END AS tp
    FROM ic
    JOIN r ON r.k = ic.k
),
l AS (
    SELECT line, m, SUM(CASE WHEN a - tp > 0 THEN a - tp ELSE 0 END) - SUM(CASE WHEN a - tc > 0 THEN a - tc ELSE 0 END)
        AS released
    FROM x
    GROUP BY line, m
),
g AS (
    SELECT mt.MNumber AS mn, COALESCE(CAST(mt.allocatestorage AS DOUBLE PRECISION), 0) - SUM(l.released) AS held,
        SUM(l.released) AS released
    FROM l
    JOIN Gy_Material mt ON mt.MNumber = CAST(l.m AS citext)
    WHERE l.released <> 0
    GROUP BY mt.MNumber, mt.allocatestorage
)

-- @statement requestfits refuse overflow when issuereq
WITH {{issuedlines}},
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
WITH {{issuedlines}},
{{requestspread}}
UPDATE Gy_Material
SET allocatestorage = COALESCE(allocatestorage, 0) - g.released
FROM g
WHERE Gy_Material.MNumber = g.mn;

-- @statement requestissued step when issuereq
WITH {{issuedlines}},
{{requestspread}}
UPDATE Kf_IssueSub
SET factIssueQuan = x.tc
FROM x
WHERE x.final = 1
AND Kf_IssueSub.IssueMainId = :issuereq
AND Kf_IssueSub.IssueSubId = x.sub
AND x.tc <> x.t;