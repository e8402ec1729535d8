-- The purchase receipt (1201, DcFlag '1') of what an audited material issue (1204) bought
-- directly from one supplier: its header from the issue's (its date, warehouse, department,
-- person, remark and project, the issue's number as the operation's, the issue's colour), its
-- lines the issue's lines of materials bought directly (Gy_Material.IsDgtMnumber 1) whose
-- supplier (DgtSupplierCode, trimmed) is `supplier`, in the issue's line order, each with the
-- issue's figures (negated on a red issue, so positive on both colours), linked to the issue (one
-- link row per line) and audited by `operator`, who makes it. It posts nothing: the issue alone
-- moves stock. The issue's audit draws the id and the number (`number`, Null where the bill code
-- has no numbering rule) as every save draws them; `plan` is 1 where the plan figures are shown,
-- so that a line's plan amount is kept (not 0).
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_issue_direct_receipt, which asks the issue's audit right (42501): an
-- operator's login neither inserts such a receipt nor links or marks one itself. Refused:
-- `noissue` (no material issue of that id), `notaudited` (the issue's mark blank), `nosupplier`
-- (no line of the issue bought directly names the supplier), `made` (the issue has its receipt
-- of that supplier already) and `period` (no open period holds the issue's date). Answers 0
-- where another receipt holds the number (nothing written: the audit draws another), else the
-- rows written, the header and its lines.

-- @procedure xt_issue_direct_receipt
-- @parameter issue bigint
-- @parameter supplier text
-- @parameter id bigint
-- @parameter number text
-- @parameter operator text
-- @parameter plan integer
-- @variable found integer
-- @variable audited integer
-- @variable red integer
-- @variable sup text
-- @variable year integer
-- @variable period integer
-- The audit mark's reading (stock_post.sql).
-- @texts stock_post

-- The issue's row, which its audit holds locked, so that an unaudit does not pass in between.
-- @statement lock postgresql step
SELECT 1
FROM Gy_InOutMain
WHERE InOutMainID = :issue
FOR UPDATE;

-- @statement issue read found audited red sup
SELECT 1,
    CASE WHEN {{marked}} THEN 1 ELSE 0 END,
    CASE WHEN RedBlueFlag = 1 THEN 1 ELSE 0 END,
    TRIM(COALESCE(:supplier, ''))
FROM Gy_InOutMain
WHERE InOutMainID = :issue
AND TRIM(BillCode) = '1204';

-- @statement noissue refuse noissue unless found
SELECT 1;

-- The issue's audit right (an owner's login passes; stock_guards.sql). SQLite: the window asks
-- it before the audit.
-- @statement right function step
SELECT xt_guard.mark_right_checked(xt_guard.checked_operator(false), h.BillCode, :issue, false)
FROM Gy_InOutMain h
WHERE h.InOutMainID = :issue;

-- @statement notaudited refuse notaudited unless audited
SELECT 1;

-- The issue's lines of materials bought directly, each with its supplier: each line's material
-- asked for by its key (a join has PostgreSQL's planner hash every material while they are a
-- few thousand).
-- @text direct
SELECT s.*
FROM (
    SELECT l.*,
        (SELECT m.IsDgtMnumber FROM Gy_Material m WHERE m.MNumber = l.MNumber) AS dgt,
        TRIM(COALESCE((SELECT m.DgtSupplierCode FROM Gy_Material m WHERE m.MNumber = l.MNumber), '')) AS dgtsupplier
    FROM Gy_InOutSub l
    WHERE l.InOutMainID = :issue
) s
WHERE s.dgt = 1
AND s.dgtsupplier = :sup

-- @statement nosupplier refuse nosupplier
SELECT 1
WHERE NOT EXISTS ({{direct}});

-- @statement made refuse made
SELECT 1
FROM KF_MateToStockINInfo l
JOIN Gy_InOutMain h ON h.InOutMainID = l.StockINID
WHERE l.MateOutID = :issue
AND TRIM(h.BillCode) = '1201'
AND TRIM(COALESCE(h.DcFlag, '')) = '1'
AND TRIM(COALESCE(h.SupplierCode, '')) = :sup
LIMIT 1;

-- The period of the issue's date, as a save books a document into it.
-- @statement booked sqlite read year period
SELECT k.KjYear, k.Period
FROM Gy_InOutMain h
JOIN Gy_kjrlb k ON k.qsrq <= h.BillDate AND k.zzrq >= h.BillDate
    AND k.KjYear = CAST(strftime('%Y', h.BillDate) AS INTEGER)
WHERE h.InOutMainID = :issue
AND COALESCE(k.kfjzbz, 0) = 0
ORDER BY k.KjYear, k.Period
LIMIT 1;

-- @statement booked postgresql read year period
SELECT k.KjYear, k.Period
FROM Gy_InOutMain h
JOIN Gy_kjrlb k ON k.qsrq <= h.BillDate AND k.zzrq >= h.BillDate
    AND k.KjYear = CAST(EXTRACT(YEAR FROM h.BillDate) AS integer)
WHERE h.InOutMainID = :issue
AND COALESCE(k.kfjzbz, 0) = 0
ORDER BY k.KjYear, k.Period
LIMIT 1;

-- @statement period refuse period unless year
SELECT 1;

-- The header, audited as it is written; a number another document of the kind holds writes
-- nothing.
-- @statement header sqlite stop unless written
INSERT INTO Gy_InOutMain (InOutMainID, BillCode, KFChecker, kjYear, Period, OperType, InOutFlag, BillDate, BillNum,
    WhCode, InOutClassCode, DeptCode, OperbillNum, PersonCode, Remark, PrjCode, Maker, RedBlueFlag, SupplierCode,
    DcFlag)
SELECT :id,
    '1201',
    :operator,
    :year,
    :period,
    '采购入库',
    1,
    datetime(date(BillDate)),
    :number,
    TRIM(COALESCE(WhCode, '')),
    '01',
    NULLIF(TRIM(DeptCode), ''),
    NULLIF(TRIM(BillNum), ''),
    NULLIF(TRIM(PersonCode), ''),
    TRIM(COALESCE(Remark, '')),
    NULLIF(TRIM(PrjCode), ''),
    :operator,
    :red,
    :sup,
    '1'
FROM Gy_InOutMain
WHERE InOutMainID = :issue
ON CONFLICT (BillCode, BillNum) DO NOTHING;

-- @statement header postgresql stop unless written
INSERT INTO Gy_InOutMain (InOutMainID, BillCode, KFChecker, kjYear, Period, OperType, InOutFlag, BillDate, BillNum,
    WhCode, InOutClassCode, DeptCode, OperbillNum, PersonCode, Remark, PrjCode, Maker, RedBlueFlag, SupplierCode,
    DcFlag)
SELECT :id,
    '1201',
    :operator,
    :year,
    :period,
    '采购入库',
    1,
    CAST(BillDate AS date),
    :number,
    TRIM(COALESCE(WhCode, '')),
    '01',
    NULLIF(TRIM(DeptCode), ''),
    NULLIF(TRIM(BillNum), ''),
    NULLIF(TRIM(PersonCode), ''),
    TRIM(COALESCE(Remark, '')),
    NULLIF(TRIM(PrjCode), ''),
    :operator,
    :red,
    :sup,
    '1'
FROM Gy_InOutMain
WHERE InOutMainID = :issue
ON CONFLICT (BillCode, BillNum) DO NOTHING;

-- The issue's lines of the supplier's materials as the receipt takes them in: what was to be
-- issued is what was to be received; an empty area and grade Null, an empty batch and
-- auxiliary unit the empty text, the rates and the auxiliary quantity numbers, the plan price
-- Null and the plan amount only where shown and not 0.
-- @text receiptlines
ROW_NUMBER() OVER (ORDER BY s.InOutSubID) AS n,
    TRIM(s.MNumber) AS material,
    NULLIF(TRIM(s.MArea), '') AS area,
    TRIM(COALESCE(s.BatchNum, '')) AS batch,
    COALESCE(CAST(s.Price AS DOUBLE PRECISION), 0) AS price,
    CASE WHEN :red = 1 THEN -1.0 ELSE 1.0 END * COALESCE(CAST(s.IssueMoney AS DOUBLE PRECISION), 0) AS money,
    CASE
        WHEN :plan = 1 AND COALESCE(CAST(s.PlanMoney AS DOUBLE PRECISION), 0) <> 0
            THEN CASE WHEN :red = 1 THEN -1.0 ELSE 1.0 END * CAST(s.PlanMoney AS DOUBLE PRECISION)
    END AS planmoney,
    CASE WHEN :red = 1 THEN -1.0 ELSE 1.0 END * COALESCE(CAST(s.FactIssueQuan AS DOUBLE PRECISION), 0) AS quantity,
    s.InvalidDate AS expiry,
    NULLIF(TRIM(s.GradeCode), '') AS grade,
    CASE
        WHEN COALESCE(CAST(s.QuanIssue AS DOUBLE PRECISION), 0) <> 0
            THEN CASE WHEN :red = 1 THEN -1.0 ELSE 1.0 END * CAST(s.QuanIssue AS DOUBLE PRECISION)
    END AS due,
    TRIM(COALESCE(s.AssiUnitCode, '')) AS assiunit,
    COALESCE(CAST(s.ConverRate1 AS DOUBLE PRECISION), 0) AS rate1,
    COALESCE(CAST(s.ConverRate2 AS DOUBLE PRECISION), 0) AS rate2,
    CASE WHEN :red = 1 THEN -1.0 ELSE 1.0 END * COALESCE(CAST(s.AssiIssueQuan AS DOUBLE PRECISION), 0) AS assi

-- @statement lines sqlite count
INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, MArea, BatchNum, Price, EMoney, PlanMoney,
    FactReceiptQuan, InvalidDate, PlanPrice, GradeCode, QuanReceipt, AssiUnitCode, ConverRate1, ConverRate2,
    AssiReceiptQuan)
SELECT n, :id, material, area, batch, price, money, planmoney, quantity, datetime(date(expiry)),
    CAST(NULL AS REAL), grade, due, assiunit, rate1, rate2, assi
FROM (SELECT {{receiptlines}} FROM ({{direct}}) s) l
ORDER BY n;

-- @statement lines postgresql count
INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, MArea, BatchNum, Price, EMoney, PlanMoney,
    FactReceiptQuan, InvalidDate, PlanPrice, GradeCode, QuanReceipt, AssiUnitCode, ConverRate1, ConverRate2,
    AssiReceiptQuan)
SELECT n, :id, material, area, batch, price, money, planmoney, quantity, CAST(expiry AS date),
    CAST(NULL AS DOUBLE PRECISION), grade, due, assiunit, rate1, rate2, assi
FROM (SELECT {{receiptlines}} FROM ({{direct}}) s) l
ORDER BY n;

-- One link row per receipt line, as the links have always been written (the table has no key;
-- its readers find an issue's receipts by it).
-- @statement links step
INSERT INTO KF_MateToStockINInfo (MateOutID, StockINID)
SELECT :issue, :id
FROM Gy_InOutSub
WHERE InOutMainID = :id;
