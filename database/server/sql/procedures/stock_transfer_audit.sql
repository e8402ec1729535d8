-- The audit of a transfer: its mark (Checker) set where it and the costing's posting
-- (ChalkitupMan) are blank; while the option KF_Check is off that is all (the save wrote the
-- generated documents), while it is on the two documents it generates are written first,
-- unaudited, dated the login date: the receipt (调拨入库, 1203) into the incoming warehouse and the
-- issue (调拨出库, 1206) out of the outgoing one, under the ids and numbers the client drew for them
-- as every save draws them (numbering.h: `receipt`, `issue`, `rnum`, `inum`, a Null number where
-- the bill code numbers nothing), their lines the transfer's lines on each side's goods area, and
-- linked to the transfer (InMainId, OutMainId) and its lines (InOutSubId1, InOutSubId2).
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_audit_transfer, made from this file, which asks the operator's audit
-- right for transfers (Kf_DBD_check, transferAuditRights()) before any lock: an operator's login
-- holds no UPDATE of the mark nor of the links (functionWrittenColumns()), so writes neither the
-- mark nor the generated documents itself. The client checks both documents as their own saves
-- would check them before it draws and calls (stock_transfer.cpp): the counters every stock
-- document draws from are locked only from the draw to the commit.
--
-- `auditor` is the operator's name (the mark takes it trimmed, the documents' Maker as given),
-- `logindate` the login's date, `accyear` and `accperiod` the login's period, `assiunits` 1 where
-- the options keep auxiliary units (a line's auxiliary cells are then written while its row names
-- a unit). Refused: `checkoff` (the option off), `nodocument`, `audited`, `posted` (the costing
-- posted it), `loginperiod` (no period of the login date open in the login's year) and, asked by
-- the server's function of what its caller hands it, `ids` (an id no draw of its bill code handed
-- out). Answers 1 where it wrote the documents; 0 where KF_Check is off and it set the mark alone,
-- or where another document of the kind holds one of the numbers: nothing is written then, and the
-- client draws that one's next number (WriteUnderFreeBillNumbers()).

-- @procedure xt_audit_transfer
-- @parameter id bigint
-- @parameter auditor text
-- @parameter logindate date
-- @parameter accyear integer
-- @parameter accperiod integer
-- @parameter assiunits integer
-- @parameter generates integer
-- @parameter receipt bigint
-- @parameter issue bigint
-- @parameter rnum text
-- @parameter inum text
-- @variable blanks text
-- @variable checkon integer
-- @variable done integer
-- @variable billnum text
-- @variable whin citext
-- @variable whout citext
-- @variable deptin text
-- @variable deptout text
-- @variable classin text
-- @variable classout text
-- @variable person text
-- @variable prj text
-- @variable remark text
-- @variable year integer
-- @variable period integer
-- @variable open integer
-- @variable held integer
-- The posting option's reading (stock_post.sql).
-- @texts stock_post

-- The login date's period (the first of its year's calendar rows that hold it, and whether one
-- of them is open in the login's year), and the blanks QString::trimmed() takes off, which the
-- programs trim the transfer's texts of.
-- @statement period sqlite read year period open blanks
SELECT (
        SELECT k.KjYear
        FROM Gy_kjrlb k
        WHERE k.qsrq <= :logindate
        AND k.zzrq >= :logindate
        AND k.KjYear = CAST(strftime('%Y', :logindate) AS INTEGER)
        ORDER BY k.KjYear, k.Period
        LIMIT 1
    ),
    (
        SELECT k.Period
        FROM Gy_kjrlb k
        WHERE k.qsrq <= :logindate
        AND k.zzrq >= :logindate
        AND k.KjYear = CAST(strftime('%Y', :logindate) AS INTEGER)
        ORDER BY k.KjYear, k.Period
        LIMIT 1
    ),
    CASE
        WHEN EXISTS (
                SELECT 1
                FROM Gy_kjrlb k
                JOIN Gy_kjrlb o ON o.KjYear = :accyear AND o.Period = k.Period AND COALESCE(o.kfjzbz, 0) = 0
                WHERE k.qsrq <= :logindate
                AND k.zzrq >= :logindate
                AND k.KjYear = CAST(strftime('%Y', :logindate) AS INTEGER)
            ) THEN 1
        ELSE 0
    END,
    {{blankssqlite}};

-- @statement period postgresql read year period open blanks
SELECT (
        SELECT k.KjYear
        FROM Gy_kjrlb k
        WHERE k.qsrq <= :logindate
        AND k.zzrq >= :logindate
        AND k.KjYear = CAST(EXTRACT(YEAR FROM CAST(:logindate AS date)) AS integer)
        ORDER BY k.KjYear, k.Period
        LIMIT 1
    ),
    (
        SELECT k.Period
        FROM Gy_kjrlb k
        WHERE k.qsrq <= :logindate
        AND k.zzrq >= :logindate
        AND k.KjYear = CAST(EXTRACT(YEAR FROM CAST(:logindate AS date)) AS integer)
        ORDER BY k.KjYear, k.Period
        LIMIT 1
    ),
    CASE
        WHEN EXISTS (
                SELECT 1
                FROM Gy_kjrlb k
                JOIN Gy_kjrlb o ON o.KjYear = :accyear AND o.Period = k.Period AND COALESCE(o.kfjzbz, 0) = 0
                WHERE k.qsrq <= :logindate
                AND k.zzrq >= :logindate
                AND k.KjYear = CAST(EXTRACT(YEAR FROM CAST(:logindate AS date)) AS integer)
            ) THEN 1
        ELSE 0
    END,
    {{blankspostgresql}};

-- @statement right function step
SELECT xt_require_function_right('Kf_DBD_check');

-- Whether the option KF_Check is on, as the audits of the stock documents read it. `generates`
-- is the client's reading of it and may only ask for less: 0 sets the mark alone (the save wrote
-- the generated documents and they stay), 1 where the option is off refuses.
-- @statement checkon read checkon
SELECT CASE WHEN {{kfchecking}} THEN 1 ELSE 0 END;

-- @statement checkoff refuse checkoff when generates
SELECT 1
WHERE :checkon = 0;

-- The transfer, where it and the costing's mark are blank, with the header the documents are
-- written from: on PostgreSQL its row locked until the commit (SQLite's write transaction holds
-- the whole database), so that it is marked below as it was read here.
-- @text transferhead
SELECT 1, TRIM(COALESCE(BillNum, ''), :blanks), TRIM(COALESCE(WhCode2, ''), :blanks),
    TRIM(COALESCE(WhCode1, ''), :blanks), TRIM(COALESCE(DeptCode2, ''), :blanks),
    TRIM(COALESCE(DeptCode1, ''), :blanks), TRIM(COALESCE(Inclass, ''), :blanks),
    TRIM(COALESCE(Outclass, ''), :blanks), TRIM(COALESCE(PersonCode, ''), :blanks),
    TRIM(COALESCE(PrjCode, ''), :blanks), TRIM(COALESCE(Remark, ''), :blanks)
FROM KF_MoveMain
WHERE MoveMainID = :id
AND TRIM(COALESCE(Checker, '')) = ''
AND TRIM(COALESCE(ChalkitupMan, '')) = ''

-- @statement head sqlite read done billnum whin whout deptin deptout classin classout person prj remark
{{transferhead}};

-- @statement head postgresql read done billnum whin whout deptin deptout classin classout person prj remark
{{transferhead}}
FOR UPDATE;

-- Nothing to mark: no such transfer, one audited already, or one the costing posted.
-- @statement missing refuse nodocument unless done
SELECT 1
WHERE NOT EXISTS (
    SELECT 1
    FROM KF_MoveMain
    WHERE MoveMainID = :id
);

-- @statement audited refuse audited unless done
SELECT 1
FROM KF_MoveMain
WHERE MoveMainID = :id
AND TRIM(COALESCE(Checker, '')) <> '';

-- @statement posted refuse posted unless done
SELECT 1;

-- @statement markalone step unless generates
UPDATE KF_MoveMain
SET Checker = TRIM(:auditor, :blanks)
WHERE MoveMainID = :id;

-- @statement markonly stop unless rows
SELECT 1
WHERE :generates = 1;

-- @statement loginperiod refuse loginperiod unless open
SELECT 1;

-- The ids a caller hands over that no draw handed out: below 1, at or above the IDNow of the
-- rule of the bill code they were drawn under (an id ahead of the counter would meet a later
-- save's), or one id twice. The statement names the ids and their bill codes as `drawn (id, code)`;
-- the settlements' functions take the same passage.
-- @text undrawn
SELECT 1
FROM drawn d
WHERE COALESCE(d.id, 0) < 1
OR d.id >= COALESCE((
    SELECT MIN(n.IDNow)
    FROM Gy_BillNumber n
    WHERE n.BillCode = d.code
), 0)
OR (SELECT COUNT(*) FROM drawn x WHERE x.id = d.id) > 1
LIMIT 1

-- @statement ids function refuse ids
WITH drawn (id, code) AS (VALUES (:receipt, '1203'), (:issue, '1206'))
{{undrawn}};

-- The headers, each under its number; a number another document of its kind holds writes no
-- header (a number of another counter, or one another workstation stores at the same moment: the
-- insert waits for its transaction to end).
-- @statement headers step
INSERT INTO Gy_InOutMain (InOutMainID, BillCode, KFChecker, kjYear, Period, OperType, InOutFlag, BillDate, BillNum,
    WhCode, InOutClassCode, DeptCode, OperbillNum, PersonCode, Remark, PrjCode, Maker, RedBlueFlag)
VALUES (:receipt, '1203', '', :year, :period, '调拨入库', 1, :logindate, :rnum, :whin, NULLIF(:classin, ''),
        NULLIF(:deptin, ''), NULLIF(:billnum, ''), NULLIF(:person, ''), :remark, NULLIF(:prj, ''), :auditor, 0),
    (:issue, '1206', '', :year, :period, '调拨出库', 0, :logindate, :inum, :whout, NULLIF(:classout, ''),
        NULLIF(:deptout, ''), NULLIF(:billnum, ''), NULLIF(:person, ''), :remark, NULLIF(:prj, ''), :auditor, 0)
ON CONFLICT (BillCode, BillNum) DO NOTHING;

-- A number held: the other header taken back, nothing written, and the answer 0.
-- @statement held read held
SELECT CASE WHEN COUNT(*) = 2 THEN 0 ELSE 1 END
FROM Gy_InOutMain
WHERE InOutMainID IN (:receipt, :issue);

-- @statement unwritten step when held
DELETE FROM Gy_InOutMain
WHERE InOutMainID IN (:receipt, :issue);

-- @statement written stop unless rows
SELECT 1
WHERE :held = 0;

-- The transfer's lines, each with its material's code as the master holds it, read once for
-- both documents (one sort for the line numbers, one look-up of the material a line).
-- @statement lines step
WITH l AS MATERIALIZED (
    SELECT ROW_NUMBER() OVER (ORDER BY s.MoveSubID) AS line,
        COALESCE(TRIM(COALESCE((
            SELECT TRIM(m.MNumber)
            FROM Gy_Material m
            WHERE m.MNumber = s.MNumber
        ), s.MNumber)), '') AS mnumber,
        NULLIF(TRIM(s.MArea2), '') AS areain, NULLIF(TRIM(s.MArea1), '') AS areaout,
        COALESCE(TRIM(s.BatchNum), '') AS batch, COALESCE(s.Price, 0) AS price, COALESCE(s.PlanMoney, 0) AS planmoney,
        s.InvalidDate AS invalid, COALESCE(s.PlanPrice, 0) AS planprice, NULLIF(TRIM(s.GradeCode), '') AS grade,
        CASE WHEN :assiunits = 1 THEN NULLIF(TRIM(s.AssiUnitCode), '') END AS unit,
        CASE WHEN :assiunits = 1 AND NULLIF(TRIM(s.AssiUnitCode), '') IS NOT NULL THEN NULLIF(COALESCE(s.ConverRate1, 0), 0) END AS rate1,
        CASE WHEN :assiunits = 1 AND NULLIF(TRIM(s.AssiUnitCode), '') IS NOT NULL THEN NULLIF(COALESCE(s.ConverRate2, 0), 0) END AS rate2,
        COALESCE(s.EMoney, 0) AS amount, COALESCE(s.Quan, 0) AS quantity,
        CASE WHEN :assiunits = 1 AND NULLIF(TRIM(s.AssiUnitCode), '') IS NOT NULL THEN NULLIF(COALESCE(s.AssiQuan, 0), 0) END AS assiquantity
    FROM KF_MoveSub s
    WHERE s.MoveMainID = :id
)
INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, MArea, BatchNum, Price, PlanMoney, InvalidDate, PlanPrice,
    GradeCode, AssiUnitCode, ConverRate1, ConverRate2, EMoney, FactReceiptQuan, AssiReceiptQuan, IssueMoney,
    FactIssueQuan, AssiIssueQuan)
SELECT line, CAST(:receipt AS BIGINT), mnumber, areain, batch, price, planmoney, invalid, planprice, grade, unit, rate1,
    rate2, amount, quantity, assiquantity, NULL, NULL, NULL
FROM l
UNION ALL
SELECT line, CAST(:issue AS BIGINT), mnumber, areaout, batch, price, planmoney, invalid, planprice, grade, unit, rate1,
    rate2, NULL, NULL, NULL, amount, quantity, assiquantity
FROM l;

-- The lines' links, then the mark with the documents' links. The transfer's lines are locked
-- after the counters drawn before the call: every writer of them holds the transfer's row first,
-- which this audit locked before its draw, so none of them waits for a counter meanwhile.
-- @statement linelinks step
UPDATE KF_MoveSub
SET InOutSubId1 = MoveSubID, InOutSubId2 = MoveSubID
WHERE MoveMainID = :id;

-- @statement links count
UPDATE KF_MoveMain
SET Checker = TRIM(:auditor, :blanks), InMainId = :receipt, OutMainId = :issue
WHERE MoveMainID = :id;
