-- The audit of a stock document: its mark (KFChecker) set where it is blank, and while the kind
-- posts stock (every kind but the opening and material receipts, 1211 and 1212, while the option
-- KF_Check is on) the closed month refused (stock_closed_month.sql) and the document posted
-- (stock_post.sql: its lines summed into its moves and added to current stock), in one go. A
-- purchase receipt (1201) takes its payable amount with the mark (allMoney: its lines' amounts
-- added up in line order, without the red sign), which stays as the mark left it while it is
-- audited, and while it posts writes what it receives into the notice it was made from (the
-- statements at the end: a notice's received quantities are no operator's login's to write). A
-- material issue (1204) for a work order marks the order's materials issued (clckddy).
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_audit_stock, made from this file, so that an operator's login, which
-- may not write the mark itself, audits only by posting. Its answer is the number of positions
-- posted. Refused: `nodocument` (no such document), `audited` (audited already, by another
-- workstation first), `closedmonth`, and the posting's own refusals. The function asks the
-- operator's audit right for the bill code right after the mark (xt_guard.mark_right_checked(),
-- stock_guards.sql), refused as 42501.
--
-- `posts` is the caller's reading of the option: 0 where it reads the option off, and the
-- document is only marked. The function reads the option and the kind itself: the caller cannot
-- have a document posted that they do not post, nor skip the closed month where they do, and
-- where they post, an operator's login that says 0 is refused (`unposted`): none of his documents
-- is marked without its posting. A kind whose coverage check must read current stock under lock
-- (an issue's) checks before it calls, on the header locked and the warehouse's posting lock
-- taken.

-- @procedure xt_audit_stock
-- @parameter id bigint
-- @parameter auditor text
-- @parameter posts integer
-- @variable done integer
-- @variable wh citext
-- @variable prj text
-- @variable year integer
-- @variable period integer
-- @variable posting integer
-- @variable postnow integer
-- @variable receipt integer
-- @variable receives integer
-- @variable notice bigint
-- @variable red integer
-- @variable blanks text
-- @variable open integer
-- @variable workorder citext
-- @variable ordered integer
-- @variable issuing integer
-- @variable directly integer
-- @variable bought integer
-- @variable fast integer
-- @variable closing integer
-- @variable known boolean
-- @variable frozen boolean
-- @variable headed boolean
-- @variable note bigint
-- @variable consigned bigint
-- @variable batched integer
-- @variable fromissue bigint
-- @variable inspects integer
-- @variable issuereq bigint
-- @variable reqlimited integer
-- @variable found integer
-- @variable noteret integer
-- @variable noteopen integer
-- The audit mark's reading (stock_post.sql).
-- @texts stock_post

-- The mark, where it is blank, with what the posting and the closed-month check need of the
-- header, and whether the kind posts. The receipt of what a material issue bought directly (1201,
-- DcFlag '1') posts nothing and takes no payable amount: the issue alone moves stock, and its
-- audit marks the receipt it made.
-- @statement mark read done wh prj year period posting receipt workorder ordered issuing directly
UPDATE Gy_InOutMain
SET KFChecker = :auditor,
    allMoney = CASE
        WHEN TRIM(BillCode) = '1201' AND TRIM(COALESCE(DcFlag, '')) <> '1' THEN CASE WHEN RedBlueFlag = 1 THEN -1 ELSE 1 END * (
                SELECT COALESCE(SUM(EMoney), 0)
                FROM (
                    SELECT EMoney
                    FROM Gy_InOutSub
                    WHERE InOutMainID = Gy_InOutMain.InOutMainID
                    ORDER BY InOutSubID
                ) l
            )
        ELSE allMoney
    END
WHERE InOutMainID = :id
AND {{unmarked}}
RETURNING 1, TRIM(COALESCE(WhCode, '')), TRIM(COALESCE(PrjCode, '')), kjYear, Period,
    CASE
        WHEN TRIM(BillCode) IN ('1211', '1212')
            OR (TRIM(BillCode) = '1201' AND TRIM(COALESCE(DcFlag, '')) = '1')
            OR NOT {{kfchecking}} THEN 0
        ELSE 1
    END,
    CASE WHEN TRIM(BillCode) = '1201' THEN 1 ELSE 0 END,
    TRIM(COALESCE(IssueNum, '')),
    CASE WHEN TRIM(BillCode) = '1204' AND TRIM(COALESCE(IssueNum, '')) <> '' THEN 1 ELSE 0 END,
    CASE WHEN TRIM(BillCode) = '1204' THEN 1 ELSE 0 END,
    CASE WHEN TRIM(BillCode) = '1201' AND TRIM(COALESCE(DcFlag, '')) = '1' THEN 1 ELSE 0 END;

-- The operator's audit right for the bill code, where the mark was set (an owner's login
-- passes; stock_guards.sql). SQLite: the window asks it before the audit.
-- @statement right function step when done
SELECT xt_guard.mark_right_checked(xt_guard.checked_operator(false), h.BillCode, :id, false)
FROM Gy_InOutMain h
WHERE h.InOutMainID = :id;

-- The receipt of what a material issue bought directly (1201, DcFlag '1') is marked only as the
-- issue's audit makes it: named by an audited material issue (KF_MateToStockINInfo; the mark
-- read is the issue's, the inner query's).
-- @statement direct function refuse direct when directly
SELECT 1
WHERE NOT EXISTS (
    SELECT 1
    FROM KF_MateToStockINInfo l
    JOIN Gy_InOutMain i ON i.InOutMainID = l.MateOutID
    WHERE l.StockINID = :id
    AND TRIM(i.BillCode) = '1204'
    AND {{marked}}
);

-- A material issue (1204) with directly bought lines is audited with the receipts of what it
-- bought (issue_direct_audit.sql, which writes them before it calls this audit): one whose
-- supplier has none is refused while an open period holds its date (else its audit says that
-- period's refusal as a warning and makes none). Asked of an issue only, each line's material
-- read by its key; first whether a line's material is bought directly at all, so that an issue
-- without one reads neither the receipts' links nor the calendar here (every table a statement
-- names is locked for the transaction, and a clerk's audit that locks more than sixteen relations
-- queues on the server's shared lock table).
-- The issue's lines of a material bought directly, each line's material read by its key.
-- @text boughtlines
SELECT 1
FROM Gy_InOutSub s
CROSS JOIN {{materialpostgresql}} m
WHERE s.InOutMainID = :id
AND m.IsDgtMnumber = 1

-- @statement directlines function read bought when issuing
SELECT CASE
        WHEN EXISTS (
                {{boughtlines}}
            ) THEN 1
        ELSE 0
    END;

-- @statement receipts function refuse receipts when issuing when bought
SELECT 1
FROM Gy_InOutMain h
WHERE h.InOutMainID = :id
AND EXISTS (
    {{boughtlines}}
    AND NOT EXISTS (
        SELECT 1
        FROM KF_MateToStockINInfo k
        JOIN Gy_InOutMain r ON r.InOutMainID = k.StockINID
        WHERE k.MateOutID = :id
        AND TRIM(r.BillCode) = '1201'
        AND TRIM(COALESCE(r.DcFlag, '')) = '1'
        AND TRIM(COALESCE(r.SupplierCode, '')) = TRIM(COALESCE(m.DgtSupplierCode, ''), {{blankspostgresql}})
    )
)
AND EXISTS (
    SELECT 1
    FROM Gy_kjrlb k
    WHERE k.qsrq <= h.BillDate
    AND k.zzrq >= h.BillDate
    AND k.KjYear = CAST(EXTRACT(YEAR FROM h.BillDate) AS integer)
    AND COALESCE(k.kfjzbz, 0) = 0
);

-- The warehouse's posting lock, shared (a count's activation and a month-end close take it alone,
-- and neither locks a document's row), where the kind posts. SQLite's write transaction holds the
-- whole database.
-- @statement lock postgresql step when posting
SELECT pg_advisory_xact_lock_shared(hashtextextended('stock posting ' || LOWER(TRIM(COALESCE(:wh, ''))), 0));

-- Nothing marked: no such document, or one audited already.
-- @statement missing refuse nodocument unless done
SELECT 1
WHERE NOT EXISTS (
    SELECT 1
    FROM Gy_InOutMain
    WHERE InOutMainID = :id
);

-- @statement audited refuse audited unless done
SELECT 1;

-- A material issue (1204) for a work order (IssueNum) marks the order's materials issued, with
-- or without a posting.
-- @statement issued step when ordered
UPDATE YW_printGD
SET clckddy = '是'
WHERE scdh = :workorder;

-- Whether the audit posts now, and whether a purchase receipt receives into its notice (a red
-- receipt settled against an invoice receives nothing).
-- @text nowposting
CASE WHEN :posts = 1 AND :posting = 1 THEN 1 ELSE 0 END
-- @text nowreceiving
CASE
        WHEN :posts <> 1 OR :posting <> 1 OR :receipt <> 1 THEN 0
        WHEN EXISTS (
                SELECT 1
                FROM Gy_InOutMain h
                WHERE h.InOutMainID = :id
                AND h.RedBlueFlag = 1
                AND EXISTS (
                    SELECT 1
                    FROM Kf_BalanceRelation r
                    WHERE r.FYFPInOutMainID = :id
                )
            ) THEN 0
        ELSE 1
    END

-- SQLite: the same read says whether the period or the warehouse may be closed (`closing`: a
-- flag of either that is neither Null nor the number 0, so that the closed-month check runs
-- wherever it could refuse), reads the warehouse's flag the posting checks (`known`, `frozen`)
-- and what the posting reads of the kind's header (`goodshead`, stock_post.sql, handed to it with
-- `headed`), in place of a read of each. SQLite's write transaction holds the whole database:
-- nothing between this read and the posting writes them.
-- @statement now sqlite read postnow receives closing known frozen headed note blanks consigned batched fromissue inspects issuereq reqlimited found noteret noteopen
SELECT {{nowposting}},
    {{nowreceiving}},
    CASE
        WHEN :posting = 1 AND (EXISTS (
                SELECT 1
                FROM Gy_kjrlb k
                WHERE k.KjYear = :year
                AND k.Period = :period
                AND k.kfjzbz IS NOT NULL
                AND NOT (typeof(k.kfjzbz) IN ('integer', 'real') AND k.kfjzbz = 0)
            ) OR EXISTS (
                SELECT 1
                FROM Gy_Warehouse w
                WHERE w.WhCode = :wh
                AND w.EndDealFlagWh IS NOT NULL
                AND NOT (typeof(w.EndDealFlagWh) IN ('integer', 'real') AND w.EndDealFlagWh = 0)
            )) THEN 1
        ELSE 0
    END,
    1,
    CASE
        WHEN EXISTS (
                SELECT 1
                FROM Gy_Warehouse
                WHERE WhCode = :wh
                AND FreezeFlag <> 0
            ) THEN 1
        ELSE 0
    END,
    1, h.note, h.blanks, h.consigned, h.batched, h.fromissue, h.inspects, h.issuereq, h.reqlimited, c.found,
    c.noteret, c.noteopen
{{goodshead}};

-- @statement month sqlite call stock_closed_month when posting when closing
:year, :period, :wh;

-- @statement month postgresql call stock_closed_month when posting
:year, :period, :wh;

-- PostgreSQL: whether a purchase receipt receives is asked of a receipt alone (the red copy's
-- settlement table is locked only where it is read).
-- @statement now postgresql read postnow
SELECT {{nowposting}};

-- @statement receiving postgresql read receives when receipt
SELECT {{nowreceiving}};

-- An operator's login may not have a document marked that the option and the kind post without
-- its posting (the programs' own clients read the option as the function does).
-- @statement unposted function refuse unposted when done
SELECT 1
WHERE :posting = 1
AND :posts <> 1
AND xt_guard.checked_operator(false) IS NOT NULL;

-- The header was read under the posting lock by the mark: handed on, on SQLite with the
-- warehouse's flag and the kind's header read above.
-- @statement post call stock_post when postnow
:id, true, :wh, :prj, :known, :frozen, :headed, :note, :blanks, :consigned, :batched, :fromissue, :inspects, :issuereq,
    :reqlimited, :found, :noteret, :noteopen;

-- A purchase receipt that posts receives into the notice it was made from (ReceiptID: the
-- notice's id; blank or no number, none; a charge settlement's red copy of a receipt, which
-- carries its source's notice but received nothing, none): each of its lines whose material the notice holds
-- (the codes trimmed of the blanks QString::trimmed() takes off and compared with the letter
-- case folded, as the stock compares them) gives its quantity, turned into the purchase unit by
-- the material's factors, to the notice's lines of that material, which fill in line order up to
-- what each announces (a return notice's quantity without its sign, a weighed line its net
-- weight) and store it with the notice's sign (negative on a return notice). More than the
-- lines still lack refuses at the first receipt line that goes beyond; so does a material the
-- master does not know or whose factors are 0. The notice must still be audited. Its header and
-- then its lines are locked, as every writer of a notice locks them.
-- SQLite: the notice's header read with the receipt's (`open`: Null where the notice is none or
-- gone, as the read of it below leaves it).
-- @statement notice sqlite read notice red blanks open when receives
SELECT h.notice, h.red, h.blanks, c.open
FROM (
    SELECT CASE
            WHEN TRIM(COALESCE(ReceiptID, '')) <> '' AND TRIM(ReceiptID) NOT GLOB '*[^0-9]*'
                AND LENGTH(TRIM(ReceiptID)) <= 18 THEN CAST(TRIM(ReceiptID) AS INTEGER)
            ELSE 0
        END AS notice,
        CASE WHEN RedBlueFlag = 1 THEN 1 ELSE 0 END AS red,
        {{blankssqlite}} AS blanks
    FROM Gy_InOutMain
    WHERE InOutMainID = :id
) h
LEFT JOIN (
    SELECT PurReciptMainID, CASE WHEN TRIM(COALESCE(Checker, '')) <> '' THEN 1 ELSE 0 END AS open
    FROM Cg_PurReciptMain
) c ON h.notice <> 0 AND c.PurReciptMainID = h.notice;

-- @statement notice postgresql read notice red blanks when receives
SELECT CASE
        WHEN TRIM(COALESCE(ReceiptID, '')) ~ '^[0-9]{1,18}$' THEN CAST(TRIM(ReceiptID) AS bigint)
        ELSE 0
    END,
    CASE WHEN RedBlueFlag = 1 THEN 1 ELSE 0 END,
    {{blankspostgresql}}
FROM Gy_InOutMain
WHERE InOutMainID = :id;

-- @statement noticeheader postgresql read open when notice
SELECT CASE WHEN TRIM(COALESCE(Checker, '')) <> '' THEN 1 ELSE 0 END
FROM Cg_PurReciptMain
WHERE PurReciptMainID = :notice
FOR UPDATE;

-- @statement noticelines postgresql step when notice
SELECT 1
FROM Cg_PurReciptSub
WHERE PurReciptMainID = :notice
ORDER BY PurReciptSubID
FOR UPDATE;

-- @statement noticeclosed refuse noticeclosed when notice
SELECT :red AS red
WHERE COALESCE(:open, 0) <> 1;

-- What a notice line lacks of its quantity (its net weight where it is weighed; a red receipt's
-- the quantity itself), less what it has received, in the receipt's direction.
-- @text noticelack
CASE WHEN :red = 1 THEN ABS(COALESCE(CAST(RegularQuan AS DOUBLE PRECISION), 0))
        WHEN IsPonderation <> 0 THEN COALESCE(CAST(HshNetW AS DOUBLE PRECISION), 0)
        ELSE COALESCE(CAST(RegularQuan AS DOUBLE PRECISION), 0)
    END - CASE WHEN :red = 1 THEN -1 ELSE 1 END * COALESCE(CAST(FactReceiptQuan AS DOUBLE PRECISION), 0)
-- A receipt line's quantity in the notice's unit (its material's purchase factors).
-- @text receiptquantity
ABS(COALESCE(CAST(s.FactReceiptQuan AS DOUBLE PRECISION), 0)) / (CAST(m.purinvcon1 AS DOUBLE PRECISION) / m.purinvcon2)
-- PostgreSQL: the receipt's quantity of each material in the notice's unit, each line's material
-- read by its key (the receive and its taking back, stock_unaudit.sql).
-- @text receivedpostgresql
q AS (
    SELECT k, SUM(quantity) AS quantity
    FROM (
        SELECT LOWER(TRIM(s.MNumber, :blanks)) AS k,
            {{receiptquantity}} AS quantity
        FROM Gy_InOutSub s
        CROSS JOIN {{materialpostgresql}} m
        WHERE s.InOutMainID = :id
        AND COALESCE(m.purinvcon1, 0) <> 0
        AND COALESCE(m.purinvcon2, 0) <> 0
    ) l
    GROUP BY k
)

-- SQLite, the common case of a receipt made from its notice line by line: each receipt line
-- pairs with the one notice line of its material and each notice line with at most one receipt
-- line, every line's material converts, and each quantity fits into what its notice line lacks.
-- Then the check below refuses nothing and the receive below writes what this one statement
-- writes, both line sets read once: each notice line takes its receipt line's quantity, or its
-- room where the quantity reaches it (or passes it by no more than 1e-9), and nothing where the
-- quantity is no more than 1e-9. Anything else writes nothing here (`fast` 0), and the check
-- and the receive below run.
-- The codes compare under NOCASE, which folds letter case as SQLite's LOWER() does, without a
-- text made for each line.
-- @statement receivefast sqlite written fast when notice
WITH n AS MATERIALIZED (
    SELECT PurReciptSubID AS sub, TRIM(Mnumber, :blanks) COLLATE NOCASE AS k,
        {{noticelack}} AS lack
    FROM Cg_PurReciptSub
    WHERE PurReciptMainID = :notice
),
p AS MATERIALIZED (
    SELECT s.InOutSubID AS line, n.sub,
        CASE WHEN m.MNumber IS NOT NULL AND COALESCE(m.purinvcon1, 0) <> 0 AND COALESCE(m.purinvcon2, 0) <> 0
            THEN {{receiptquantity}}
        END AS q,
        {{pairing}}
)
UPDATE Cg_PurReciptSub
SET FactReceiptQuan = COALESCE(Cg_PurReciptSub.FactReceiptQuan, 0) + CASE WHEN :red = 1 THEN -1 ELSE 1 END * (
        {{pairedtake}})
FROM p
WHERE Cg_PurReciptSub.PurReciptMainID = :notice
AND Cg_PurReciptSub.PurReciptSubID = p.sub
AND {{pairedtake}} <> 0
AND (
    SELECT {{paired}}
        AND SUM(CASE WHEN q - room <= 1e-9 THEN 0 ELSE 1 END) = 0
    FROM p
);

-- The first receipt line the notice cannot take: its number and why (`unknown`, `unconverted`,
-- `toomuch`).
-- @statement noticeline postgresql refuse noticeline when notice
WITH n AS MATERIALIZED (
    SELECT LOWER(TRIM(Mnumber, :blanks)) AS k,
        {{noticelack}} AS lack
    FROM Cg_PurReciptSub
    WHERE PurReciptMainID = :notice
),
h AS (
    SELECT k, SUM(CASE WHEN lack > 0 THEN lack ELSE 0 END) AS room
    FROM n
    GROUP BY k
),
r AS (
    SELECT s.InOutSubID AS line, h.room,
        CASE WHEN m.MNumber IS NULL THEN 'unknown'
            WHEN COALESCE(m.purinvcon1, 0) = 0 OR COALESCE(m.purinvcon2, 0) = 0 THEN 'unconverted'
        END AS fault,
        SUM(CASE WHEN m.MNumber IS NOT NULL AND COALESCE(m.purinvcon1, 0) <> 0 AND COALESCE(m.purinvcon2, 0) <> 0
                THEN {{receiptquantity}}
                ELSE 0 END) OVER (PARTITION BY h.k ORDER BY s.InOutSubID ROWS UNBOUNDED PRECEDING) AS taken
    FROM Gy_InOutSub s
    JOIN h ON h.k = LOWER(TRIM(s.MNumber, :blanks))
    LEFT JOIN {{materialpostgresql}} m ON TRUE
    WHERE s.InOutMainID = :id
)
SELECT line, COALESCE(fault, 'toomuch') AS fault
FROM r
WHERE fault IS NOT NULL OR taken - room > 1e-9
ORDER BY line
LIMIT 1;

-- SQLite: the notice's and the receipt's lines each read once, in line order, and each receipt
-- line's material's room and what it has taken so far summed over them, in the order the
-- grouping and the window above sum them (a window or a grouping is a pass of its own to
-- SQLite, with its own sort; "+" keeps it from building an index of a material's lines for a
-- sum, which would read them in that index's order).
-- @statement noticeline sqlite refuse noticeline when notice unless fast
WITH n AS MATERIALIZED (
    SELECT LOWER(TRIM(Mnumber, :blanks)) AS k,
        {{noticelack}} AS lack
    FROM Cg_PurReciptSub
    WHERE PurReciptMainID = :notice
    ORDER BY PurReciptSubID
),
i AS MATERIALIZED (
    SELECT s.InOutSubID AS line, LOWER(TRIM(s.MNumber, :blanks)) AS k,
        CASE WHEN m.MNumber IS NULL THEN 'unknown'
            WHEN COALESCE(m.purinvcon1, 0) = 0 OR COALESCE(m.purinvcon2, 0) = 0 THEN 'unconverted'
        END AS fault,
        CASE WHEN m.MNumber IS NOT NULL AND COALESCE(m.purinvcon1, 0) <> 0 AND COALESCE(m.purinvcon2, 0) <> 0
            THEN {{receiptquantity}}
            ELSE 0 END AS q
    FROM Gy_InOutSub s
    LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber
    WHERE s.InOutMainID = :id
    ORDER BY s.InOutSubID
)
SELECT line, COALESCE(fault, 'toomuch') AS fault
FROM i
WHERE EXISTS (SELECT 1 FROM n WHERE +n.k = i.k)
AND (fault IS NOT NULL
    OR (SELECT SUM(x.q) FROM i x WHERE +x.k = i.k AND x.line <= i.line)
        - (SELECT SUM(CASE WHEN n.lack > 0 THEN n.lack ELSE 0 END) FROM n WHERE +n.k = i.k) > 1e-9)
ORDER BY line
LIMIT 1;

-- The notice's lines of each material take the receipt's quantity of it in line order, each up
-- to what it lacks; what a line lacks by no more than 1e-9 is full.
-- @statement receive postgresql step when notice
WITH n AS MATERIALIZED (
    SELECT PurReciptSubID AS sub, LOWER(TRIM(Mnumber, :blanks)) AS k,
        {{noticelack}} AS lack
    FROM Cg_PurReciptSub
    WHERE PurReciptMainID = :notice
),
f AS (
    SELECT sub, k, CASE WHEN lack > 0 THEN lack ELSE 0 END AS room,
        COALESCE(SUM(CASE WHEN lack > 0 THEN lack ELSE 0 END) OVER (
            PARTITION BY k ORDER BY sub ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS before
    FROM n
),
{{receivedpostgresql}},
c AS (
    SELECT f.sub,
        CASE WHEN q.quantity - f.before <= 1e-9 THEN 0
            WHEN q.quantity - f.before >= f.room THEN f.room
            ELSE q.quantity - f.before
        END AS change
    FROM f
    JOIN q ON q.k = f.k
)
UPDATE Cg_PurReciptSub
SET FactReceiptQuan = COALESCE(Cg_PurReciptSub.FactReceiptQuan, 0) + CASE WHEN :red = 1 THEN -1 ELSE 1 END * c.change
FROM c
WHERE Cg_PurReciptSub.PurReciptMainID = :notice
AND Cg_PurReciptSub.PurReciptSubID = c.sub
AND c.change <> 0;

-- SQLite: what each notice line lacks and the receipt's quantity of its material summed over
-- the lines read once, in line order, as the window and the grouping above sum them.
-- @statement receive sqlite step when notice unless fast
WITH n AS MATERIALIZED (
    SELECT PurReciptSubID AS sub, LOWER(TRIM(Mnumber, :blanks)) AS k,
        CASE WHEN lack > 0 THEN lack ELSE 0 END AS room
    FROM (
        SELECT PurReciptSubID, Mnumber,
            {{noticelack}} AS lack
        FROM Cg_PurReciptSub
        WHERE PurReciptMainID = :notice
        ORDER BY PurReciptSubID
    )
),
i AS MATERIALIZED (
    SELECT LOWER(TRIM(s.MNumber, :blanks)) AS k,
        {{receiptquantity}} AS quantity
    FROM Gy_InOutSub s
    JOIN Gy_Material m ON m.MNumber = s.MNumber
    WHERE s.InOutMainID = :id
    AND COALESCE(m.purinvcon1, 0) <> 0
    AND COALESCE(m.purinvcon2, 0) <> 0
    ORDER BY s.InOutSubID
),
f AS MATERIALIZED (
    SELECT sub, room, (SELECT SUM(i.quantity) FROM i WHERE +i.k = n.k) AS quantity,
        COALESCE((SELECT SUM(b.room) FROM n b WHERE +b.k = n.k AND b.sub < n.sub), 0) AS before
    FROM n
),
c AS (
    SELECT sub,
        CASE WHEN quantity - before <= 1e-9 THEN 0
            WHEN quantity - before >= room THEN room
            ELSE quantity - before
        END AS change
    FROM f
    WHERE quantity IS NOT NULL
)
UPDATE Cg_PurReciptSub
SET FactReceiptQuan = COALESCE(Cg_PurReciptSub.FactReceiptQuan, 0) + CASE WHEN :red = 1 THEN -1 ELSE 1 END * c.change
FROM c
WHERE Cg_PurReciptSub.PurReciptMainID = :notice
AND Cg_PurReciptSub.PurReciptSubID = c.sub
AND c.change <> 0;

