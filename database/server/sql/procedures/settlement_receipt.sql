-- A settlement's material receipt (材料入库单, 1212): its header, audited by the operator and
-- naming the settlement (BanlanceId), either copied from a receipt document the settlement
-- settles (`source`; the supplier and the project as given where `withsupplier` or
-- `withproject`, else the source's) or made from the invoice of a charge settled by itself
-- (`invoice`, when `source` is 0: its supplier, department, buyer and project, the warehouse
-- `warehouse`), and its lines (`lines`: a JSON array, each line an object of line, material,
-- quantity, price, money, evaluation, planprice and planmoney, in line order). The settlement
-- draws the id and the number (`number`, Null where the bill code has no numbering rule) as
-- every save draws them.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_settle_receipt, made from this file, which asks a right of the
-- settlements that write material receipts (Kf_AutoBanlance, Kf_HandBalance) before it writes:
-- an operator's login inserts no stock document audited (the trigger xt_audited_insert refuses
-- it, audited_document_guards.sql) nor lines under one. Refused: `norights`,
-- `nosettlement` (no unaudited settlement bill of that id, or none that settles the source or the
-- invoice) and `value` (a line's figure that is no number). Answers 0 where another document of
-- the kind holds the number (nothing written: the settlement draws another), else the rows
-- written, the header and its lines.

-- @procedure xt_settle_receipt
-- @parameter id bigint
-- @parameter number text
-- @parameter source bigint
-- @parameter invoice bigint
-- @parameter warehouse text
-- @parameter settlement bigint
-- @parameter withproject integer
-- @parameter project text
-- @parameter withsupplier integer
-- @parameter supplier text
-- @parameter billdate date
-- @parameter operator text
-- @parameter opertype text
-- @parameter accyear integer
-- @parameter accperiod integer
-- @parameter lines text

-- @statement right function refuse norights
SELECT 1
WHERE xt_calling_operator() IS NOT NULL
AND NOT xt_guard.holds_right(xt_calling_operator(), ARRAY['kf_autobanlance', 'kf_handbalance']);

-- The settlement bill, unaudited, settling the source document or the charge's invoice.
-- @statement settlement function refuse nosettlement
SELECT 1
WHERE NOT EXISTS (
    SELECT 1
    FROM Kf_BalanceMain b
    JOIN Kf_BalanceRelation r ON r.BalanceMainID = b.BalanceMainId
    WHERE b.BalanceMainId = :settlement
    AND TRIM(COALESCE(b.Checker, '')) = ''
    AND ((:source <> 0 AND r.InOutMainID = :source) OR (:source = 0 AND r.InvoiceMainID = :invoice))
);

-- @statement figures function refuse value
SELECT 1
FROM jsonb_array_elements(CAST(:lines AS jsonb)) e
CROSS JOIN LATERAL (
    VALUES ('line'), ('quantity'), ('price'), ('money'), ('evaluation'), ('planprice'), ('planmoney')
) f (k)
WHERE jsonb_typeof(e -> f.k) IS DISTINCT FROM 'number'
OR jsonb_typeof(e -> 'material') IS DISTINCT FROM 'string'
LIMIT 1;

-- @statement copied count when source
INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, PrjCode, InOutFlag, PurTypeCode, OperType,
    OperbillNum, InOutClassCode, TranCompanyCode, TransferWayCode, BusNum, DeptCode, PersonCode, CusCode,
    SupplierCode, ConsignbillNum, Consignbillid, BillDate, KFChecker, Maker, kjYear, Period, BanlanceId)
SELECT :id,
    '1212',
    :number,
    WhCode,
    CASE WHEN :withproject = 1 THEN :project ELSE PrjCode END,
    InOutFlag,
    PurTypeCode,
    OperType,
    OperbillNum,
    InOutClassCode,
    TranCompanyCode,
    TransferWayCode,
    BusNum,
    DeptCode,
    PersonCode,
    CusCode,
    CASE WHEN :withsupplier = 1 THEN :supplier ELSE SupplierCode END,
    ConsignbillNum,
    Consignbillid,
    :billdate,
    :operator,
    :operator,
    :accyear,
    :accperiod,
    CAST(:settlement AS VARCHAR(20))
FROM Gy_InOutMain
WHERE InOutMainID = :source
ON CONFLICT (BillCode, BillNum) DO NOTHING;

-- @statement charged count unless source
INSERT INTO Gy_InOutMain (InOutMainID, BillCode, BillNum, WhCode, PrjCode, InOutFlag, OperType, DeptCode,
    PersonCode, SupplierCode, BillDate, KFChecker, Maker, kjYear, Period, BanlanceId)
SELECT :id,
    '1212',
    :number,
    :warehouse,
    NULLIF(TRIM(ProjectCode), ''),
    1,
    :opertype,
    NULLIF(TRIM(DeptCode), ''),
    NULLIF(TRIM(PersonCode), ''),
    NULLIF(TRIM(SupplierCode), ''),
    :billdate,
    :operator,
    :operator,
    :accyear,
    :accperiod,
    CAST(:settlement AS VARCHAR(20))
FROM Cg_InvoiceMain
WHERE InvoiceMainID = :invoice
ON CONFLICT (BillCode, BillNum) DO NOTHING;

-- The number held by another document: nothing written.
-- @statement written stop unless rows
SELECT 1
FROM Gy_InOutMain
WHERE InOutMainID = :id
AND BillCode = '1212'
AND BanlanceId = CAST(:settlement AS VARCHAR(20));

-- @statement lines sqlite count
INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, FactReceiptQuan, Price, EMoney, EvaluationMoney,
    PlanPrice, PlanMoney)
SELECT json_extract(e.value, '$.line'),
    :id,
    json_extract(e.value, '$.material'),
    json_extract(e.value, '$.quantity'),
    json_extract(e.value, '$.price'),
    json_extract(e.value, '$.money'),
    json_extract(e.value, '$.evaluation'),
    json_extract(e.value, '$.planprice'),
    json_extract(e.value, '$.planmoney')
FROM json_each(:lines) e
ORDER BY e.key;

-- @statement lines postgresql count
INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, FactReceiptQuan, Price, EMoney, EvaluationMoney,
    PlanPrice, PlanMoney)
SELECT CAST(e.value ->> 'line' AS integer),
    :id,
    e.value ->> 'material',
    CAST(e.value ->> 'quantity' AS double precision),
    CAST(e.value ->> 'price' AS double precision),
    CAST(e.value ->> 'money' AS double precision),
    CAST(e.value ->> 'evaluation' AS double precision),
    CAST(e.value ->> 'planprice' AS double precision),
    CAST(e.value ->> 'planmoney' AS double precision)
FROM jsonb_array_elements(CAST(:lines AS jsonb)) WITH ORDINALITY e (value, n)
ORDER BY e.n;
