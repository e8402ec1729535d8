-- The audit of a material issue (1204) with lines of materials bought directly
-- (Gy_Material.IsDgtMnumber 1), with the purchase receipts (1201, DcFlag '1') of what it bought:
-- one receipt a supplier (the material's DgtSupplierCode, trimmed), the suppliers in the order of
-- their codes, each with its header from the issue's (its date, warehouse, department, person,
-- remark and project, the issue's number as the operation's, the issue's colour), its lines the
-- issue's lines of that supplier's materials in the issue's line order, each with the issue's
-- figures (negated on a red issue, so positive on both colours), linked to the issue (one link
-- row a line) and audited by the issue's auditor, who makes it; then the issue's own audit
-- (stock_audit.sql), which marks it with the same `auditor` and posts it. The receipts post
-- nothing: the issue alone moves stock.
--
-- The caller draws the receipts' ids and numbers as every save draws them and hands them over:
-- `first`, the first of as many ids as the issue has suppliers (the ids of one draw, one after
-- the other), and `numbers`, a JSON array of the receipts' numbers in the suppliers' order (a
-- null where the bill code numbers nothing). A line's plan amount is kept (not 0) where the
-- issue's window shows the plan figures, which the account set's layout of its grid says (read
-- below). Where another document holds one of the numbers nothing is written and the answer is
-- 0: the caller passes that number over
-- (WriteUnderFreeBillNumbers()) and calls again. Else the answer is the receipts' lines written
-- and what the issue's audit answers.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_audit_issue_direct, which asks the issue's audit right (42501) first.
-- The issue's own audit function refuses such an issue without its receipts where an open
-- period holds its date (`receipts`, stock_audit.sql), so that no login's audit leaves one
-- audited without them. Refused: `noissue` (no material issue of that id), `receipts` (the
-- numbers handed over are not one a supplier of its directly bought lines, or it has none),
-- `made` (the issue has receipts of its direct purchases already), `period` (no open period
-- holds the issue's date), `ids` (asked by the server's function of what its caller hands it:
-- an id no draw of the bill code handed out, or one a document holds) and the audit's own
-- refusals. An issue audited already writes nothing and is refused as the audit refuses it.

-- @procedure xt_audit_issue_direct
-- @parameter id bigint
-- @parameter auditor text
-- @parameter posts integer
-- @parameter first bigint
-- @parameter numbers text
-- @variable found integer
-- @variable blank integer
-- @variable red integer
-- @variable blanks text
-- @variable suppliers integer
-- @variable handed integer
-- @variable made integer
-- @variable year integer
-- @variable period integer
-- @variable held integer
-- @variable plan integer
-- The audit mark's reading and the blanks a code is trimmed of (stock_post.sql).
-- @texts stock_post

-- The issue's row, which its audit holds locked, so that another audit or an unaudit does not
-- pass in between.
-- @statement lock postgresql step
SELECT 1
FROM Gy_InOutMain
WHERE InOutMainID = :id
FOR UPDATE;

-- @statement issue sqlite read found blank red blanks
SELECT 1,
    CASE WHEN {{unmarked}} THEN 1 ELSE 0 END,
    CASE WHEN RedBlueFlag = 1 THEN 1 ELSE 0 END,
    {{blankssqlite}}
FROM Gy_InOutMain
WHERE InOutMainID = :id
AND TRIM(BillCode) = '1204';

-- @statement issue postgresql read found blank red blanks
SELECT 1,
    CASE WHEN {{unmarked}} THEN 1 ELSE 0 END,
    CASE WHEN RedBlueFlag = 1 THEN 1 ELSE 0 END,
    {{blankspostgresql}}
FROM Gy_InOutMain
WHERE InOutMainID = :id
AND TRIM(BillCode) = '1204';

-- @statement noissue refuse noissue unless found
SELECT 1;

-- The issue's audit right (an owner's login passes; stock_guards.sql). SQLite: the window asks
-- it before the audit.
-- @statement right function step
SELECT xt_guard.mark_right_checked(xt_guard.checked_operator(false), h.BillCode, :id, false)
FROM Gy_InOutMain h
WHERE h.InOutMainID = :id;

-- The issue's lines of materials bought directly, each with its supplier: each line's material
-- asked for by its key (a join has PostgreSQL's planner hash every material while they are a
-- few thousand).
-- @text direct
SELECT s.*
FROM (
    SELECT l.*,
        (SELECT m.IsDgtMnumber FROM Gy_Material m WHERE m.MNumber = l.MNumber) AS dgt,
        TRIM(COALESCE((SELECT m.DgtSupplierCode FROM Gy_Material m WHERE m.MNumber = l.MNumber), ''), :blanks)
            AS dgtsupplier
    FROM Gy_InOutSub l
    WHERE l.InOutMainID = :id
) s
WHERE s.dgt = 1

-- The receipts the issue has of its direct purchases already.
-- @text hasreceipts
EXISTS (
    SELECT 1
    FROM KF_MateToStockINInfo l
    JOIN Gy_InOutMain h ON h.InOutMainID = l.StockINID
    WHERE l.MateOutID = :id
    AND TRIM(h.BillCode) = '1201'
    AND TRIM(COALESCE(h.DcFlag, '')) = '1'
)

-- How many suppliers its directly bought lines name, how many numbers were handed over, and
-- whether it has receipts already: an audited issue takes none (its audit refuses it below).
-- @statement suppliers sqlite read suppliers handed made when blank
SELECT (SELECT COUNT(DISTINCT d.dgtsupplier) FROM ({{direct}}) d),
    json_array_length(:numbers),
    CASE WHEN {{hasreceipts}} THEN 1 ELSE 0 END;

-- @statement suppliers postgresql read suppliers handed made when blank
SELECT (SELECT COUNT(DISTINCT d.dgtsupplier) FROM ({{direct}}) d),
    jsonb_array_length(CAST(:numbers AS jsonb)),
    CASE WHEN {{hasreceipts}} THEN 1 ELSE 0 END;

-- @statement receipts refuse receipts when blank
SELECT 1
WHERE :suppliers = 0
OR COALESCE(:handed, 0) <> :suppliers;

-- @statement made refuse made when made
SELECT 1;

-- The period of the issue's date, as a save books a document into it.
-- @statement booked sqlite read year period when blank
SELECT k.KjYear, k.Period
FROM Gy_InOutMain h
JOIN Gy_kjrlb k ON k.qsrq <= h.BillDate AND k.zzrq >= h.BillDate
    AND k.KjYear = CAST(strftime('%Y', h.BillDate) AS INTEGER)
WHERE h.InOutMainID = :id
AND COALESCE(k.kfjzbz, 0) = 0
ORDER BY k.KjYear, k.Period
LIMIT 1;

-- @statement booked postgresql read year period when blank
SELECT k.KjYear, k.Period
FROM Gy_InOutMain h
JOIN Gy_kjrlb k ON k.qsrq <= h.BillDate AND k.zzrq >= h.BillDate
    AND k.KjYear = CAST(EXTRACT(YEAR FROM h.BillDate) AS integer)
WHERE h.InOutMainID = :id
AND COALESCE(k.kfjzbz, 0) = 0
ORDER BY k.KjYear, k.Period
LIMIT 1;

-- @statement period refuse period when blank
SELECT 1
WHERE COALESCE(:year, 0) = 0;

-- The ids the caller hands over, each one its bill code's rule has handed out (below its IDNow)
-- and none a document holds: an id ahead of the counter would meet a later save's.
-- @statement ids function refuse ids when blank
SELECT 1
WHERE :first < 1
OR :first + CAST(:suppliers AS INTEGER) - 1 >= COALESCE((
    SELECT MIN(IDNow)
    FROM Gy_BillNumber
    WHERE BillCode = '1201'
), 0)
OR EXISTS (
    SELECT 1
    FROM Gy_InOutMain
    WHERE InOutMainID BETWEEN :first AND :first + CAST(:suppliers AS INTEGER) - 1
);

-- The suppliers of the directly bought lines (d, the passage above) in the order of their
-- codes, each with its receipt's place among the ids.
-- @text suppliers
SELECT supplier, ROW_NUMBER() OVER (ORDER BY supplier) AS k
FROM (
    SELECT DISTINCT dgtsupplier AS supplier
    FROM d
) x

-- A receipt's header as it is written: its id, kind, mark, period and operation, then (each
-- engine's spelling between the two passages) its date and number, and the rest from the issue's
-- header and its supplier.
-- @text receiptheader
INSERT INTO Gy_InOutMain (InOutMainID, BillCode, KFChecker, kjYear, Period, OperType, InOutFlag, BillDate, BillNum,
    WhCode, InOutClassCode, DeptCode, OperbillNum, PersonCode, Remark, PrjCode, Maker, RedBlueFlag, SupplierCode,
    DcFlag)
SELECT :first + r.k - 1,
    '1201',
    :auditor,
    :year,
    :period,
    '采购入库',
    1,
-- @text receiptheaderrest
TRIM(COALESCE(h.WhCode, ''), :blanks),
    '01',
    NULLIF(TRIM(h.DeptCode, :blanks), ''),
    NULLIF(TRIM(h.BillNum, :blanks), ''),
    NULLIF(TRIM(h.PersonCode, :blanks), ''),
    TRIM(COALESCE(h.Remark, ''), :blanks),
    NULLIF(TRIM(h.PrjCode, :blanks), ''),
    :auditor,
    :red,
    r.supplier,
    '1'
FROM Gy_InOutMain h, r
WHERE h.InOutMainID = :id
ON CONFLICT (BillCode, BillNum) DO NOTHING

-- The headers, audited as they are written; a number another document of the kind holds writes
-- no header (a number of another counter, or one another workstation stores at the same moment:
-- the insert waits for its transaction to end).
-- @statement headers sqlite step when blank
WITH d AS ({{direct}}),
r AS ({{suppliers}})
{{receiptheader}}
    datetime(date(h.BillDate)),
    json_extract(:numbers, '$[' || (r.k - 1) || ']'),
    {{receiptheaderrest}};

-- @statement headers postgresql step when blank
WITH d AS ({{direct}}),
r AS ({{suppliers}})
{{receiptheader}}
    CAST(h.BillDate AS date),
    CAST(:numbers AS jsonb) ->> CAST(r.k - 1 AS integer),
    {{receiptheaderrest}};

-- A number held: the other headers taken back, nothing written, and the answer 0.
-- @statement held read held when blank
SELECT CASE WHEN COUNT(*) = :suppliers THEN 0 ELSE 1 END
FROM Gy_InOutMain
WHERE InOutMainID BETWEEN :first AND :first + CAST(:suppliers AS INTEGER) - 1;

-- @statement unwritten step when held
DELETE FROM Gy_InOutMain
WHERE InOutMainID BETWEEN :first AND :first + CAST(:suppliers AS INTEGER) - 1;

-- @statement written stop unless rows
SELECT 1
WHERE COALESCE(:held, 0) = 0;

-- Whether the issue's window shows the plan figures: the plan amount's column ("013") of the
-- grid its bill design names, as the account set's layout holds it (xt_grid, where the column
-- settings store what is shown). The window shows that column as stored and never changes it
-- itself, so this is what every clerk's window shows.
-- @statement plan read plan when blank
SELECT CASE WHEN EXISTS (
    SELECT 1
    FROM xt_BillDesign d
    JOIN xt_grid g ON g.Grid_Code = TRIM(d.Grid_Code)
    WHERE d.BillCode = '1204'
    AND g.ColIndex = '013'
    AND g.ColId >= 1
    AND g.ColHidden = 0
) THEN 1 ELSE 0 END;

-- The issue's lines of each supplier's materials as its receipt takes them in: what was to be
-- issued is what was to be received; an empty area and grade Null, an empty batch and
-- auxiliary unit the empty text, the rates and the auxiliary quantity numbers, the plan price
-- Null and the plan amount only where shown and not 0.
-- @text receiptlines
s.dgtsupplier AS supplier,
    ROW_NUMBER() OVER (PARTITION BY s.dgtsupplier ORDER BY s.InOutSubID) AS n,
    TRIM(s.MNumber, :blanks) AS material,
    NULLIF(TRIM(s.MArea, :blanks), '') AS area,
    TRIM(COALESCE(s.BatchNum, ''), :blanks) AS batch,
    COALESCE(CAST(s.Price AS DOUBLE PRECISION), 0) AS price,
    CASE WHEN :red = 1 THEN -1.0 ELSE 1.0 END * COALESCE(CAST(s.IssueMoney AS DOUBLE PRECISION), 0) AS money,
    CASE
        WHEN :plan = 1 AND COALESCE(CAST(s.PlanMoney AS DOUBLE PRECISION), 0) <> 0
            THEN CASE WHEN :red = 1 THEN -1.0 ELSE 1.0 END * CAST(s.PlanMoney AS DOUBLE PRECISION)
    END AS planmoney,
    CASE WHEN :red = 1 THEN -1.0 ELSE 1.0 END * COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0) AS quantity,
    s.InvalidDate AS expiry,
    NULLIF(TRIM(s.GradeCode, :blanks), '') AS grade,
    CASE
        WHEN COALESCE(CAST(s.QuanIssue AS DOUBLE PRECISION), 0) <> 0
            THEN CASE WHEN :red = 1 THEN -1.0 ELSE 1.0 END * CAST(s.QuanIssue AS DOUBLE PRECISION)
    END AS due,
    TRIM(COALESCE(s.AssiUnitCode, ''), :blanks) AS assiunit,
    COALESCE(CAST(s.ConverRate1 AS DOUBLE PRECISION), 0) AS rate1,
    COALESCE(CAST(s.ConverRate2 AS DOUBLE PRECISION), 0) AS rate2,
    CASE WHEN :red = 1 THEN -1.0 ELSE 1.0 END * COALESCE(CAST(s.AssiIssueQuan AS DOUBLE PRECISION), 0) AS assi

-- @statement lines sqlite count when blank
WITH d AS ({{direct}}),
r AS ({{suppliers}})
INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, MArea, BatchNum, Price, EMoney, PlanMoney,
    FactReceiptQuan, InvalidDate, PlanPrice, GradeCode, QuanReceipt, AssiUnitCode, ConverRate1, ConverRate2,
    AssiReceiptQuan)
SELECT l.n, :first + r.k - 1, l.material, l.area, l.batch, l.price, l.money, l.planmoney, l.quantity,
    datetime(date(l.expiry)), CAST(NULL AS REAL), l.grade, l.due, l.assiunit, l.rate1, l.rate2, l.assi
FROM (SELECT {{receiptlines}} FROM d s) l
JOIN r ON r.supplier = l.supplier
ORDER BY r.k, l.n;

-- @statement lines postgresql count when blank
WITH d AS ({{direct}}),
r AS ({{suppliers}})
INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, MArea, BatchNum, Price, EMoney, PlanMoney,
    FactReceiptQuan, InvalidDate, PlanPrice, GradeCode, QuanReceipt, AssiUnitCode, ConverRate1, ConverRate2,
    AssiReceiptQuan)
SELECT l.n, :first + r.k - 1, l.material, l.area, l.batch, l.price, l.money, l.planmoney, l.quantity,
    CAST(l.expiry AS date), CAST(NULL AS DOUBLE PRECISION), l.grade, l.due, l.assiunit, l.rate1, l.rate2, l.assi
FROM (SELECT {{receiptlines}} FROM d s) l
JOIN r ON r.supplier = l.supplier
ORDER BY r.k, l.n;

-- One link row a receipt line, as the links have always been written (the table has no key;
-- its readers find an issue's receipts by it).
-- @statement links step when blank
INSERT INTO KF_MateToStockINInfo (MateOutID, StockINID)
SELECT :id, InOutMainID
FROM Gy_InOutSub
WHERE InOutMainID BETWEEN :first AND :first + CAST(:suppliers AS INTEGER) - 1
ORDER BY InOutMainID, InOutSubID;

-- The issue's audit: its mark, the same auditor's as its receipts', and its posting.
-- @statement audit call stock_audit
:id, :auditor, :posts;
