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
-- it, audited_document_guards.sql) nor lines under one. The function checks what it is handed
-- against what the settlement bill stores, so that it writes only a receipt the settlement writes:
-- the login's date, period, name and operation as the bill's, the option Chhs_ClrkdKfsc on;
-- - a bill that pairs invoice lines with receipt lines (the automatic settlement): a line for each
--   of its rows of the source, under the receipt line's number, with its material, price,
--   evaluation and plan figures, the row's settled quantity (within settle::sameQuantity: the
--   settlement writes the line's open quantity, which matched the invoice's within it) and that
--   quantity at the price; the source's header as it is;
-- - a bill of goods invoice lines (the manual settlement): a line for each material of the receipt
--   lines it settles in the source's warehouse and project, numbered from 1, with their settled
--   quantity and plan amount summed (in another order than the client's, so within the same
--   tolerance, relative to the figure), the bill's price of the material and as its money and
--   evaluation the bill's amount where the quantity is the bill's whole, else the quantity at the
--   price; the bill's supplier and the source's project;
-- - a charge settled by itself: the bill's one line, its warehouse, material and amount.
-- Each is written once: a receipt line's line as often as the bill settles such a line in that
-- warehouse, a manual settlement's receipt once a warehouse and project, a charge's once.
-- Refused: `norights`, `nosettlement` (no unaudited settlement bill of that id, or none that
-- settles the source or the invoice as one of the three), `ids` (an id no draw of the bill code
-- handed out), `value` (a line's figure that is no number), `option`, `figure` (a figure, a
-- header's value or the lines' count not the bill's), `unsettled` (a line of a receipt line or a
-- material the bill does not settle there, or a receipt line the manual settlement could not
-- settle: one of a warehouse not the operator's or closed for costing, or a quantity beyond what
-- the line had left), `unpaired` (a pair of the automatic settlement's the run could not make),
-- `oversettled` (a receipt line settled beyond what it received: what it holds settled, a
-- write-off's whole too, with what the bill adds, or the settlements' rows together),
-- `unbalanced` (a material of a manual settlement whose receipt lines do not settle what its
-- invoice lines hold), `uncharged` (a charge's amount not that of a charge line the bill settles)
-- and `copied` (written already). Answers 0 where another document of the kind
-- holds the number (nothing written: the settlement draws another), else the rows written, the
-- header and its lines.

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
-- The check of the id handed over (stock_transfer_audit.sql).
-- @texts stock_transfer_audit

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

-- The id, one a draw of the material receipts' rule handed out.
-- @statement ids function refuse ids
WITH drawn (id, code) AS (VALUES (:id, '1212'))
{{undrawn}};

-- @statement figures function refuse value
SELECT 1
FROM jsonb_array_elements(CAST(:lines AS jsonb)) e
CROSS JOIN LATERAL (
    VALUES ('line'), ('quantity'), ('price'), ('money'), ('evaluation'), ('planprice'), ('planmoney')
) f (k)
WHERE jsonb_typeof(e -> f.k) IS DISTINCT FROM 'number'
OR jsonb_typeof(e -> 'material') IS DISTINCT FROM 'string'
LIMIT 1;

-- The handed lines, typed, in their order.
-- @text handed
handed AS (
    SELECT x.n,
        CAST(x.value ->> 'line' AS numeric) AS line,
        x.value ->> 'material' AS material,
        CAST(x.value ->> 'quantity' AS double precision) AS quantity,
        CAST(x.value ->> 'price' AS double precision) AS price,
        CAST(x.value ->> 'money' AS double precision) AS money,
        CAST(x.value ->> 'evaluation' AS double precision) AS evaluation,
        CAST(x.value ->> 'planprice' AS double precision) AS planprice,
        CAST(x.value ->> 'planmoney' AS double precision) AS planmoney
    FROM jsonb_array_elements(CAST(:lines AS jsonb)) WITH ORDINALITY x (value, n)
)

-- The bill's relation rows of the automatic settlement (an invoice line paired with a receipt
-- line), of the manual settlement's goods (an invoice line alone) and its receipt lines (a receipt
-- line alone, no red copy's), with the settled receipt line's document and material.
-- @text relations
paired AS (
    SELECT r.InOutMainID AS document, r.InOutSubID AS line, COALESCE(r.NowBalanceQuan, 0) AS quantity,
        TRIM(s.MNumber) AS material, TRIM(h.WhCode) AS warehouse, s.Price, s.EvaluationMoney, s.PlanPrice, s.PlanMoney
    FROM Kf_BalanceRelation r
    JOIN Gy_InOutSub s ON s.InOutMainID = r.InOutMainID AND s.InOutSubID = r.InOutSubID
    JOIN Gy_InOutMain h ON h.InOutMainID = r.InOutMainID
    WHERE r.BalanceMainID = :settlement
    AND COALESCE(r.InvoiceMainID, 0) <> 0
    AND COALESCE(r.InOutMainID, 0) <> 0
),
goods AS (
    SELECT 1
    FROM Kf_BalanceRelation r
    WHERE r.BalanceMainID = :settlement
    AND COALESCE(r.InvoiceMainID, 0) <> 0
    AND COALESCE(r.InvoiceSubID, 0) <> 0
    AND COALESCE(r.InOutMainID, 0) = 0
),
received AS (
    SELECT r.InOutMainID AS document, COALESCE(r.NowBalanceQuan, 0) AS quantity, TRIM(s.MNumber) AS material,
        COALESCE(s.PlanPrice, 0) AS planprice, TRIM(h.WhCode) AS warehouse, COALESCE(TRIM(h.PrjCode), '') AS project
    FROM Kf_BalanceRelation r
    JOIN Gy_InOutSub s ON s.InOutMainID = r.InOutMainID AND s.InOutSubID = r.InOutSubID
    JOIN Gy_InOutMain h ON h.InOutMainID = r.InOutMainID
    WHERE r.BalanceMainID = :settlement
    AND COALESCE(r.InvoiceMainID, 0) = 0
    AND COALESCE(r.InOutMainID, 0) <> 0
    AND COALESCE(r.FYFPInOutMainID, 0) = 0
    AND EXISTS (SELECT 1 FROM goods)
),
src AS (
    SELECT TRIM(WhCode) AS warehouse, COALESCE(TRIM(PrjCode), '') AS project
    FROM Gy_InOutMain
    WHERE InOutMainID = :source
),
-- The manual settlement's material receipt of the source's place: per material the sums of what
-- the bill settles there, and the bill's line of the material.
place AS (
    SELECT v.material,
        SUM(v.quantity) AS quantity,
        SUM(v.quantity * v.planprice) AS planmoney,
        MIN(v.planprice) AS lowplan,
        MAX(v.planprice) AS highplan
    FROM received v
    JOIN src ON src.warehouse = v.warehouse AND src.project = v.project
    GROUP BY v.material
)

-- A receipt line the manual settlement window settles by a quantity of its own (a goods
-- settlement's or a charge-only settlement's, named by the statement as `bylines (document, line,
-- quantity)`): a line the window lists, of a warehouse the operator holds (Gy_Whlimit; the owner's
-- login holds every one) and whose costing is open, its quantity of the sign of what it received,
-- and counted in what the line holds settled, which does not pass what it received (the
-- settlement credits the line before it writes the material receipt or the red copy).
-- @text windowline
SELECT d.document, d.line
FROM bylines d
LEFT JOIN Gy_InOutMain h ON h.InOutMainID = d.document
LEFT JOIN Gy_InOutSub s ON s.InOutMainID = d.document AND s.InOutSubID = d.line
LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode
WHERE s.InOutSubID IS NULL
OR COALESCE(w.EndDealFlagChhs, 0) <> 0
OR (xt_calling_operator() IS NOT NULL
    AND NOT EXISTS (
        SELECT 1
        FROM Gy_Whlimit l
        WHERE lower(trim(l.czybm::text)) = lower(trim(xt_calling_operator()))
        AND trim(l.whcode::text) = trim(h.WhCode::text)
    ))
OR d.quantity * COALESCE(s.FactReceiptQuan, 0) < 0
OR NOT COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.BalanceQuan, 0) > -0.0000005
OR NOT SIGN(d.quantity) * (COALESCE(s.BalanceQuan, 0) - d.quantity) > -0.0000005
ORDER BY d.document, d.line
LIMIT 1

-- A receipt line (of `bylines (document, line)`) the bill would settle beyond what it received
-- (in the direction of what it received: a return counts downwards): what the line holds settled
-- (BalanceQuan; a line written off, its settlement date set and no settled quantity, holds the
-- whole of what it received) with what the bill's rows add to it, or every settlement's rows of
-- it together, whatever the line holds. The bill's rows of a receipt line alone (the manual
-- settlement's, goods or charge-only) are in BalanceQuan already, the settlement credits the line
-- before it writes the material receipt or the red copy, but for a line that holds no settled
-- quantity; an automatic pair's are not (the run credits its lines last). No window settles more
-- than a line has left, whichever way it was settled before.
-- @text oversettled
SELECT d.document, d.line
FROM bylines d
JOIN Gy_InOutSub s ON s.InOutMainID = d.document AND s.InOutSubID = d.line
WHERE CASE WHEN COALESCE(s.FactReceiptQuan, 0) < 0 THEN -1 WHEN COALESCE(s.FactReceiptQuan, 0) > 0 THEN 1 ELSE 0 END
    * (CASE WHEN s.BalanceDate IS NOT NULL AND s.BalanceQuan IS NULL THEN COALESCE(s.FactReceiptQuan, 0)
            ELSE COALESCE(s.BalanceQuan, 0) END
        + COALESCE((
            SELECT SUM(COALESCE(x.NowBalanceQuan, 0))
            FROM Kf_BalanceRelation x
            WHERE x.BalanceMainID = :settlement
            AND x.InOutMainID = s.InOutMainID
            AND x.InOutSubID = s.InOutSubID
            AND (COALESCE(x.InvoiceMainID, 0) <> 0 OR s.BalanceQuan IS NULL)
        ), 0)) > ABS(COALESCE(s.FactReceiptQuan, 0)) + 0.0000005
OR CASE WHEN COALESCE(s.FactReceiptQuan, 0) < 0 THEN -1 WHEN COALESCE(s.FactReceiptQuan, 0) > 0 THEN 1 ELSE 0 END
    * COALESCE((
        SELECT SUM(COALESCE(x.NowBalanceQuan, 0))
        FROM Kf_BalanceRelation x
        WHERE x.InOutMainID = s.InOutMainID
        AND x.InOutSubID = s.InOutSubID
    ), 0) > ABS(COALESCE(s.FactReceiptQuan, 0)) + 0.0000005
ORDER BY d.document, d.line
LIMIT 1

-- The source settled by the automatic or by the manual settlement of goods.
-- @statement kind function refuse nosettlement when source
WITH {{relations}}
SELECT 1
WHERE NOT EXISTS (SELECT 1 FROM paired WHERE document = :source)
AND NOT EXISTS (SELECT 1 FROM received WHERE document = :source);

-- A charge settled by itself: its bill settles the invoice alone, with its one line booked in a
-- warehouse.
-- @statement chargekind function refuse nosettlement unless source
SELECT 1
WHERE EXISTS (
    SELECT 1
    FROM Kf_BalanceRelation r
    WHERE r.BalanceMainID = :settlement
    AND (COALESCE(r.InvoiceSubID, 0) <> 0 OR COALESCE(r.InvoiceMainID, 0) NOT IN (0, :invoice))
)
OR (SELECT COUNT(*) FROM Kf_BalanceSub WHERE BalanceMainId = :settlement AND WhCode IS NOT NULL) <> 1
OR EXISTS (SELECT 1 FROM Kf_BalanceSub WHERE BalanceMainId = :settlement AND WhCode IS NULL);

-- The login's values as the settlement bill's, written in the same transaction by the same login.
-- @statement login function refuse figure
SELECT 1
FROM Kf_BalanceMain b
WHERE b.BalanceMainId = :settlement
AND (b.Maker IS DISTINCT FROM :operator
    OR b.BillDate IS DISTINCT FROM :billdate
    OR b.KjYear IS DISTINCT FROM :accyear
    OR b.Period IS DISTINCT FROM :accperiod
    OR b.OperType IS DISTINCT FROM :opertype);

-- A settlement writes material receipts only while the option is on.
-- @statement option function refuse option
SELECT 1
WHERE COALESCE((
    SELECT TRIM(ItemValue)
    FROM Gy_AccInformation
    WHERE TRIM(ItemCode) = 'Chhs_ClrkdKfsc'
    ORDER BY SystemCode
    LIMIT 1
), '') <> '1';

-- The automatic settlement copies the source's header as it is; the manual one names the bill's
-- supplier and the project of the source's place.
-- @statement header function refuse figure when source
WITH {{relations}}
SELECT 1
FROM Gy_InOutMain h
CROSS JOIN Kf_BalanceMain b
WHERE h.InOutMainID = :source
AND b.BalanceMainId = :settlement
AND CASE WHEN EXISTS (SELECT 1 FROM paired WHERE document = :source) THEN :withproject <> 0 OR :withsupplier <> 0
    ELSE :withproject <> 1 OR :withsupplier <> 1
        OR :project IS DISTINCT FROM NULLIF(TRIM(h.PrjCode), '')
        OR :supplier IS DISTINCT FROM b.SupplierCode
    END;

-- The automatic settlement pairs an invoice line with a receipt line of a purchase or opening
-- receipt of a warehouse open for costing, of the line's material, the invoice's supplier and
-- project, whose open quantity is the invoice line's in stock units: each of the bill's pairs is
-- one the run could make (the run writes the material receipts before it credits the lines).
-- @statement pairing function refuse unpaired when source
SELECT r.InOutMainID, r.InOutSubID
FROM Kf_BalanceRelation r
LEFT JOIN Gy_InOutMain h ON h.InOutMainID = r.InOutMainID
LEFT JOIN Gy_InOutSub s ON s.InOutMainID = r.InOutMainID AND s.InOutSubID = r.InOutSubID
LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode
LEFT JOIN Cg_InvoiceMain i ON i.InvoiceMainID = r.InvoiceMainID
LEFT JOIN Cg_InvoiceSub l ON l.InvoiceMainID = r.InvoiceMainID AND l.InvoiceSubID = r.InvoiceSubID
LEFT JOIN Gy_Material m ON m.MNumber = l.MNumber
WHERE r.BalanceMainID = :settlement
AND COALESCE(r.InvoiceMainID, 0) <> 0
AND COALESCE(r.InOutMainID, 0) <> 0
AND (s.InOutSubID IS NULL
    OR l.InvoiceSubID IS NULL
    OR m.MNumber IS NULL
    OR COALESCE(l.IsCharge, 0) <> 0
    OR TRIM(h.BillCode) NOT IN ('1201', '1211')
    OR COALESCE(w.EndDealFlagChhs, 0) <> 0
    OR TRIM(s.MNumber) IS DISTINCT FROM TRIM(l.MNumber)
    OR TRIM(COALESCE(h.SupplierCode, '')) <> TRIM(COALESCE(i.SupplierCode, ''))
    OR TRIM(COALESCE(h.PrjCode, '')) <> TRIM(COALESCE(i.ProjectCode, ''))
    OR NOT ABS(COALESCE(s.FactReceiptQuan, 0) - COALESCE(s.BalanceQuan, 0) - COALESCE(r.NowBalanceQuan, 0))
        < 0.0000005
    OR NOT ABS((CAST(COALESCE(l.Quantity, 0) AS double precision) - COALESCE(l.InreasonWasteQuan, 0)
            - COALESCE(l.NotinreasonWasteQuan, 0))
            * ((CASE WHEN COALESCE(m.PurInvCon1, 0) = 0 THEN 1.0 ELSE m.PurInvCon1 END)
                / (CASE WHEN COALESCE(m.PurInvCon2, 0) = 0 THEN 1.0 ELSE m.PurInvCon2 END))
            - COALESCE(r.NowBalanceQuan, 0)) <= 0.0000005 * GREATEST(1, ABS(COALESCE(r.NowBalanceQuan, 0))))
ORDER BY r.InOutMainID, r.InOutSubID
LIMIT 1;

-- No receipt line the bill settles is settled beyond what it received (both engines: the client
-- runs it too).
-- @statement settledtotal refuse oversettled when source
WITH bylines (document, line) AS (
    SELECT DISTINCT r.InOutMainID, r.InOutSubID
    FROM Kf_BalanceRelation r
    WHERE r.BalanceMainID = :settlement
    AND COALESCE(r.InOutMainID, 0) <> 0
)
{{oversettled}};

-- The manual settlement of goods: each receipt line it settles one the window could settle.
-- @statement placed function refuse unsettled when source
WITH {{relations}},
bylines (document, line, quantity) AS (
    SELECT r.InOutMainID, r.InOutSubID, SUM(COALESCE(r.NowBalanceQuan, 0))
    FROM Kf_BalanceRelation r
    WHERE r.BalanceMainID = :settlement
    AND COALESCE(r.InvoiceMainID, 0) = 0
    AND COALESCE(r.InOutMainID, 0) <> 0
    AND COALESCE(r.FYFPInOutMainID, 0) = 0
    AND EXISTS (SELECT 1 FROM goods)
    GROUP BY r.InOutMainID, r.InOutSubID
)
{{windowline}};

-- The manual settlement of goods balances each material: what its receipt lines settle is what
-- its goods invoice lines hold in stock units net of both losses, and that is not nothing.
-- @statement balanced function refuse unbalanced when source
WITH {{relations}},
invoiced AS (
    SELECT TRIM(l.MNumber) AS material,
        (CAST(COALESCE(l.Quantity, 0) AS double precision) - COALESCE(l.InreasonWasteQuan, 0)
            - COALESCE(l.NotinreasonWasteQuan, 0))
            * ((CASE WHEN COALESCE(m.PurInvCon1, 0) = 0 THEN 1.0 ELSE m.PurInvCon1 END)
                / (CASE WHEN COALESCE(m.PurInvCon2, 0) = 0 THEN 1.0 ELSE m.PurInvCon2 END)) AS quantity
    FROM Kf_BalanceRelation r
    JOIN Cg_InvoiceSub l ON l.InvoiceMainID = r.InvoiceMainID AND l.InvoiceSubID = r.InvoiceSubID
    LEFT JOIN Gy_Material m ON m.MNumber = l.MNumber
    WHERE r.BalanceMainID = :settlement
    AND COALESCE(r.InvoiceSubID, 0) <> 0
    AND COALESCE(r.InOutMainID, 0) = 0
),
sides AS (
    SELECT material, quantity AS received, 0 AS invoiced
    FROM received
    UNION ALL
    SELECT material, 0, quantity
    FROM invoiced
),
groups AS (
    SELECT material, SUM(received) AS received, SUM(invoiced) AS invoiced
    FROM sides
    GROUP BY material
)
SELECT material
FROM groups
WHERE EXISTS (SELECT 1 FROM goods)
AND NOT EXISTS (SELECT 1 FROM paired WHERE document = :source)
AND (invoiced = 0 OR NOT ABS(received - invoiced) <= 0.0000005 * GREATEST(1, ABS(invoiced)))
ORDER BY material
LIMIT 1;

-- The automatic settlement: a line of each relation row of the source, no other.
-- @statement pairedline function refuse unsettled when source
WITH {{relations}}, {{handed}}
SELECT e.n
FROM handed e
WHERE EXISTS (SELECT 1 FROM paired WHERE document = :source)
AND NOT EXISTS (SELECT 1 FROM paired p WHERE p.document = :source AND p.line = e.line)
ORDER BY e.n
LIMIT 1;

-- @statement pairedfigures function refuse figure when source
WITH {{relations}}, {{handed}}
SELECT e.n
FROM handed e
JOIN paired p ON p.document = :source AND p.line = e.line
WHERE e.material IS DISTINCT FROM p.material
OR NOT ABS(e.quantity - p.quantity) < 0.0000005
OR NOT ABS(e.price - COALESCE(p.Price, 0)) <= 0.0000005 * GREATEST(1, ABS(e.price))
OR NOT ABS(e.money - e.quantity * e.price) <= 0.0000005 * GREATEST(1, ABS(e.money))
OR NOT ABS(e.evaluation - COALESCE(p.EvaluationMoney, 0)) <= 0.0000005 * GREATEST(1, ABS(e.evaluation))
OR NOT ABS(e.planprice - COALESCE(p.PlanPrice, 0)) <= 0.0000005 * GREATEST(1, ABS(e.planprice))
OR NOT ABS(e.planmoney - COALESCE(p.PlanMoney, 0)) <= 0.0000005 * GREATEST(1, ABS(e.planmoney))
OR (SELECT COUNT(*) FROM handed x WHERE x.line = e.line) <> 1
OR (SELECT COUNT(*) FROM handed) <> (SELECT COUNT(*) FROM paired WHERE document = :source)
ORDER BY e.n
LIMIT 1;

-- The manual settlement: a line of each material of the source's place, numbered from 1.
-- @statement placeline function refuse unsettled when source
WITH {{relations}}, {{handed}}
SELECT e.n
FROM handed e
WHERE NOT EXISTS (SELECT 1 FROM paired WHERE document = :source)
AND NOT EXISTS (SELECT 1 FROM place v WHERE v.material = e.material)
ORDER BY e.n
LIMIT 1;

-- @statement placefigures function refuse figure when source
WITH {{relations}}, {{handed}}
SELECT e.n
FROM handed e
JOIN place v ON v.material = e.material
LEFT JOIN Kf_BalanceSub bs ON bs.BalanceMainId = :settlement AND TRIM(bs.MNumber) = v.material
WHERE NOT EXISTS (SELECT 1 FROM paired WHERE document = :source)
AND (bs.BalanceMainId IS NULL
    OR NOT ABS(e.quantity - v.quantity) <= 0.0000005 * GREATEST(1, ABS(v.quantity))
    OR NOT ABS(e.price - COALESCE(bs.Price, 0)) <= 0.0000005 * GREATEST(1, ABS(e.price))
    OR NOT ABS(e.money - CASE WHEN ABS(e.quantity - COALESCE(bs.Quan, 0)) < 0.0000005 THEN COALESCE(bs.EMoney, 0)
        ELSE e.quantity * e.price END) <= 0.0000005 * GREATEST(1, ABS(e.money))
    OR e.evaluation <> e.money
    OR NOT ABS(e.planmoney - v.planmoney) <= 0.0000005 * GREATEST(1, ABS(v.planmoney))
    OR NOT CASE WHEN e.quantity <> 0 THEN ABS(e.planprice - e.planmoney / e.quantity)
            <= 0.0000005 * GREATEST(1, ABS(e.planprice))
        ELSE e.planprice BETWEEN v.lowplan AND v.highplan END
    OR e.line NOT BETWEEN 1 AND (SELECT COUNT(*) FROM place)
    OR (SELECT COUNT(*) FROM handed x WHERE x.line = e.line OR x.material = e.material) <> 1
    OR (SELECT COUNT(*) FROM handed) <> (SELECT COUNT(*) FROM place))
ORDER BY e.n
LIMIT 1;

-- Once: the automatic settlement writes a line looking like this one (a receipt line of that
-- line number and material, that quantity, in the source's warehouse) as often as the bill has
-- such relation rows; the manual one a material receipt for each place.
-- @statement pairedonce function refuse copied when source
WITH {{relations}}, {{handed}}
SELECT e.n
FROM handed e
JOIN src ON TRUE
WHERE EXISTS (SELECT 1 FROM paired WHERE document = :source)
AND (
    SELECT COUNT(*)
    FROM Gy_InOutMain m
    JOIN Gy_InOutSub s ON s.InOutMainID = m.InOutMainID
    WHERE m.BillCode = '1212'
    AND m.BanlanceId = CAST(:settlement AS VARCHAR(20))
    AND TRIM(m.WhCode) = src.warehouse
    AND s.InOutSubID = e.line
    AND TRIM(s.MNumber) = e.material
    AND ABS(COALESCE(s.FactReceiptQuan, 0) - e.quantity) < 2 * 0.0000005
) >= (
    SELECT COUNT(*)
    FROM paired p
    WHERE p.warehouse = src.warehouse
    AND p.line = e.line
    AND p.material = e.material
    AND ABS(p.quantity - e.quantity) < 0.0000005
)
ORDER BY e.n
LIMIT 1;

-- @statement placeonce function refuse copied when source
WITH {{relations}}
SELECT 1
FROM Gy_InOutMain m
JOIN src ON TRIM(m.WhCode) = src.warehouse AND COALESCE(TRIM(m.PrjCode), '') = src.project
WHERE m.BillCode = '1212'
AND m.BanlanceId = CAST(:settlement AS VARCHAR(20))
AND NOT EXISTS (SELECT 1 FROM paired WHERE document = :source)
LIMIT 1;

-- @statement chargefigures function refuse figure unless source
WITH {{handed}}
SELECT 1
FROM Kf_BalanceSub bs
WHERE bs.BalanceMainId = :settlement
AND ((SELECT COUNT(*) FROM handed) <> 1
    OR bs.WhCode IS DISTINCT FROM :warehouse
    OR EXISTS (
        SELECT 1
        FROM handed e
        WHERE e.line <> 1
        OR e.material IS DISTINCT FROM bs.MNumber
        OR e.quantity <> 0
        OR e.price <> 0
        OR NOT ABS(e.money - COALESCE(bs.EMoney, 0)) <= 0.0000005 * GREATEST(1, ABS(e.money))
        OR e.evaluation <> e.money
        OR e.planprice <> 0
        OR e.planmoney <> 0
    ));

-- A charge settled by itself books its charge line's amount: the bill's line holds the amount of
-- a line of that invoice the bill settles (Kf_BalanceInvoiceLine), as the window writes it.
-- @statement chargeline function refuse uncharged unless source
SELECT 1
FROM Kf_BalanceSub bs
WHERE bs.BalanceMainId = :settlement
AND NOT EXISTS (
    SELECT 1
    FROM Kf_BalanceInvoiceLine b
    JOIN Cg_InvoiceSub l ON l.InvoiceMainID = b.InvoiceMainID AND l.InvoiceSubID = b.InvoiceSubID
    WHERE b.BalanceMainId = :settlement
    AND b.InvoiceMainID = :invoice
    AND ABS(COALESCE(bs.EMoney, 0) - COALESCE(l.MoneyBb, 0)) <= 0.0000005 * GREATEST(1, ABS(COALESCE(l.MoneyBb, 0)))
);

-- @statement chargeonce function refuse copied unless source
SELECT 1
FROM Gy_InOutMain
WHERE BillCode = '1212'
AND BanlanceId = CAST(:settlement AS VARCHAR(20))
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
