-- The red copy a charge-only settlement writes of a receipt line it settles: the line's document
-- (a purchase or opening receipt, 1201 or 1211) copied whole under a new id and number, red
-- (RedBlueFlag 1), dated and made by the settlement's login, its audit mark as the source's, and
-- the line copied under it with its quantities and amounts negated and settled to its end
-- (BalanceQuan and NowBalanceQuan the negated received quantity, the balance's date and period
-- the login's). Every other column is the source's. The settlement writes the bill's relation row
-- of the line first (its settled quantity, no copy named yet); the copy names itself in that row
-- (FYFPInOutMainID, FYFPInOutSubID), so that a row of the bill is copied once. The settlement
-- draws the id and the number (`number`, Null where the bill code has no numbering rule) as every
-- save draws them, and posts the copy where it is audited (xt_post_stock), so that stock follows
-- the documents.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_settle_red_copy, made from this file, which asks the manual
-- settlement's right (Kf_HandBalance, else 42501) before it writes: an operator's login inserts
-- no stock document audited (the mark's trigger refuses it, audited_document_guards.sql) nor
-- lines under one. Refused: `nosettlement` (no unaudited settlement bill of that id that settles a
-- charge by itself), `ids` (an id no draw of the bill code handed out), `changed` (the source line
-- is no longer a line of a purchase or opening receipt), `figure` (the date, period or maker not
-- the bill's, which the same login wrote in the same transaction), `unsettled` (no relation row of
-- the bill settles that line, or the window could not settle it: of a warehouse not the operator's
-- or closed for costing, or a quantity beyond what the line had left), `oversettled` (the
-- line settled beyond what it received: what it holds settled, a write-off's whole too, with what
-- the bill adds, or the settlements' rows of it together), `copied` (the bill's rows
-- of that line name their copies already) and `unmatched` (the line not of a charge item and
-- project the bill settles). Answers 0 where another document of the kind holds the number (nothing
-- written: the settlement draws another), else 1.

-- @procedure xt_settle_red_copy
-- @parameter id bigint
-- @parameter number text
-- @parameter source bigint
-- @parameter line integer
-- @parameter settlement bigint
-- @parameter billdate date
-- @parameter maker text
-- @parameter accyear integer
-- @parameter accperiod integer
-- The check of the id handed over (stock_transfer_audit.sql) and of a line the window settles,
-- taken with the material receipt's passages.
-- @texts settlement_receipt

-- @statement right function step
SELECT xt_require_function_right('Kf_HandBalance');

-- The settlement bill, unaudited, of a charge settled by itself: it settles an invoice line and
-- no receipt line of its own (its receipt lines are the red copies').
-- @statement settlement function refuse nosettlement
SELECT 1
WHERE NOT EXISTS (
    SELECT 1
    FROM Kf_BalanceMain b
    JOIN Kf_BalanceRelation r ON r.BalanceMainID = b.BalanceMainId
    WHERE b.BalanceMainId = :settlement
    AND TRIM(COALESCE(b.Checker, '')) = ''
    AND COALESCE(r.InvoiceMainID, 0) <> 0
    AND COALESCE(r.InOutMainID, 0) = 0
);

-- The id, one a draw of the purchase receipts' rule handed out (the settlement draws the copy's
-- id there whether its source is a purchase or an opening receipt).
-- @statement ids function refuse ids
WITH drawn (id, code) AS (VALUES (:id, '1201'))
{{undrawn}};

-- @statement source refuse changed
SELECT 1
WHERE NOT EXISTS (
    SELECT 1
    FROM Gy_InOutSub s
    JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID
    WHERE s.InOutMainID = :source
    AND s.InOutSubID = :line
    AND TRIM(h.BillCode) IN ('1201', '1211')
);

-- @statement login function refuse figure
SELECT 1
FROM Kf_BalanceMain b
WHERE b.BalanceMainId = :settlement
AND (b.Maker IS DISTINCT FROM :maker
    OR b.BillDate IS DISTINCT FROM :billdate
    OR b.KjYear IS DISTINCT FROM :accyear
    OR b.Period IS DISTINCT FROM :accperiod);

-- The bill's rows of the line: one, naming no copy yet.
-- @statement settled function refuse unsettled
SELECT 1
WHERE NOT EXISTS (
    SELECT 1
    FROM Kf_BalanceRelation r
    WHERE r.BalanceMainID = :settlement
    AND r.InOutMainID = :source
    AND r.InOutSubID = :line
    AND COALESCE(r.InvoiceMainID, 0) = 0
);

-- @statement once function refuse copied
SELECT 1
WHERE NOT EXISTS (
    SELECT 1
    FROM Kf_BalanceRelation r
    WHERE r.BalanceMainID = :settlement
    AND r.InOutMainID = :source
    AND r.InOutSubID = :line
    AND COALESCE(r.InvoiceMainID, 0) = 0
    AND COALESCE(r.FYFPInOutMainID, 0) = 0
);

-- The line not settled beyond what it received (settlement_receipt.sql; both engines).
-- @statement settledtotal refuse oversettled
WITH bylines (document, line) AS (VALUES (CAST(:source AS BIGINT), CAST(:line AS INTEGER)))
{{oversettled}};

-- The line one the window could settle (settlement_receipt.sql).
-- @statement window function refuse unsettled
WITH bylines (document, line, quantity) AS (
    SELECT r.InOutMainID, r.InOutSubID, SUM(COALESCE(r.NowBalanceQuan, 0))
    FROM Kf_BalanceRelation r
    WHERE r.BalanceMainID = :settlement
    AND r.InOutMainID = :source
    AND r.InOutSubID = :line
    AND COALESCE(r.InvoiceMainID, 0) = 0
    GROUP BY r.InOutMainID, r.InOutSubID
)
{{windowline}};

-- The window matches a charge with the receipt lines of its charge item and project: the line is
-- of the item and the project of a charge line the bill settles.
-- @statement matched function refuse unmatched
SELECT 1
FROM Gy_InOutSub s
JOIN Gy_InOutMain h ON h.InOutMainID = s.InOutMainID
WHERE s.InOutMainID = :source
AND s.InOutSubID = :line
AND NOT EXISTS (
    SELECT 1
    FROM Kf_BalanceInvoiceLine b
    JOIN Cg_InvoiceSub l ON l.InvoiceMainID = b.InvoiceMainID AND l.InvoiceSubID = b.InvoiceSubID
    JOIN Cg_InvoiceMain i ON i.InvoiceMainID = l.InvoiceMainID
    WHERE b.BalanceMainId = :settlement
    AND TRIM(l.MNumber) = TRIM(s.MNumber)
    AND TRIM(COALESCE(i.ProjectCode, '')) = TRIM(COALESCE(h.PrjCode, ''))
);

-- @statement header stop unless written
INSERT INTO Gy_InOutMain (
    InOutMainID, BillCode, BillNum, WhCode, InOutFlag, RedBlueFlag, PurTypeCode, OperType, OperbillNum,
    ChargeFlag, BillDate, InOutClassCode, TranCompanyCode, TransferWayCode, BusNum, DeptCode, PersonCode,
    CusCode, SupplierCode, ReceiptNum, ReceiptID, ConsignbillNum, Consignbillid, ProduceDate, IssueNum,
    IssueId, IssueUse, KFChecker, CheckFlag, ChhsChecker, ChalkitupMan, Maker, CheckandacceptMan, KeepMan,
    kjYear, Period, Remark, PurplanId, PurorderId, BanlanceType, BanlanceId, InvoiceID, InvoiceNum,
    ApplyCheckCode, ApplyIOMainCode, PrjCode, DcFlag, OldBillNum, allMoney, jieqing, bfjq, ifJZ, jzr
)
SELECT :id,
    BillCode,
    :number,
    WhCode,
    InOutFlag,
    1,
    PurTypeCode,
    OperType,
    OperbillNum,
    ChargeFlag,
    :billdate,
    InOutClassCode,
    TranCompanyCode,
    TransferWayCode,
    BusNum,
    DeptCode,
    PersonCode,
    CusCode,
    SupplierCode,
    ReceiptNum,
    ReceiptID,
    ConsignbillNum,
    Consignbillid,
    ProduceDate,
    IssueNum,
    IssueId,
    IssueUse,
    KFChecker,
    CheckFlag,
    ChhsChecker,
    ChalkitupMan,
    :maker,
    CheckandacceptMan,
    KeepMan,
    :accyear,
    :accperiod,
    Remark,
    PurplanId,
    PurorderId,
    BanlanceType,
    BanlanceId,
    InvoiceID,
    InvoiceNum,
    ApplyCheckCode,
    ApplyIOMainCode,
    PrjCode,
    DcFlag,
    OldBillNum,
    allMoney,
    jieqing,
    bfjq,
    ifJZ,
    jzr
FROM Gy_InOutMain
WHERE InOutMainID = :source
ON CONFLICT (BillCode, BillNum) DO NOTHING;

-- The bill's row of the line names its copy.
-- @statement named step
UPDATE Kf_BalanceRelation
SET FYFPInOutMainID = :id,
    FYFPInOutSubID = :line
WHERE BalanceMainID = :settlement
AND InOutMainID = :source
AND InOutSubID = :line
AND COALESCE(InvoiceMainID, 0) = 0
AND COALESCE(FYFPInOutMainID, 0) = 0;

-- @statement line count
INSERT INTO Gy_InOutSub (
    InOutSubID, InOutMainID, MNumber, MArea, QuanIssue, QuanReceipt, FactReceiptQuan, FactIssueQuan, Price,
    IssueMoney, EMoney, EvaluationMoney, PlanPrice, PlanMoney, BatchNum, Chhsbz, TaxMoney, BalanceQuan,
    AddupBalaMoney, ProjectCode, CostObjectCode, AddupIssueQuan, InvalidDate, BalanceYear, BalancePeriod,
    BalanceDate, GbjjZbid, ChargeMaterial, AssiReceiptQuan, AssiIssueQuan, ConverRate2, ChargeBalaFlag,
    AssiUnitCode, GradeCode, ConverRate1, ExitFlag, Volume, CheckItemCode, EvaluationYear, EvaluationPeriod,
    CheckItemValue, OutGasQuan, SellChroma, SellNetW, NowBalanceQuan, gdh, PH, Proportion, ProductInQuan
)
SELECT InOutSubID,
    :id,
    MNumber,
    MArea,
    QuanIssue,
    -QuanReceipt,
    -FactReceiptQuan,
    FactIssueQuan,
    Price,
    IssueMoney,
    -EMoney,
    EvaluationMoney,
    PlanPrice,
    -PlanMoney,
    BatchNum,
    Chhsbz,
    TaxMoney,
    -FactReceiptQuan,
    AddupBalaMoney,
    ProjectCode,
    CostObjectCode,
    AddupIssueQuan,
    InvalidDate,
    :accyear,
    :accperiod,
    :billdate,
    GbjjZbid,
    ChargeMaterial,
    AssiReceiptQuan,
    AssiIssueQuan,
    ConverRate2,
    ChargeBalaFlag,
    AssiUnitCode,
    GradeCode,
    ConverRate1,
    ExitFlag,
    Volume,
    CheckItemCode,
    EvaluationYear,
    EvaluationPeriod,
    CheckItemValue,
    OutGasQuan,
    SellChroma,
    SellNetW,
    -FactReceiptQuan,
    gdh,
    PH,
    Proportion,
    ProductInQuan
FROM Gy_InOutSub
WHERE InOutMainID = :source
AND InOutSubID = :line;
