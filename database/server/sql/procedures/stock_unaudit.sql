-- The unaudit of a stock document: its mark (KFChecker) emptied to '' where it is set, and while
-- the kind posts stock (every kind but the opening and material receipts, 1211 and 1212, while the
-- option KF_Check is on) the closed month refused (stock_closed_month.sql) and the posting taken
-- back (stock_unpost.sql: its moves taken off current stock), in one go.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_unaudit_stock, made from this file, so that an operator's login, which
-- may not write the mark itself, unaudits only with the stock taken back. Its answer is the number
-- of positions taken back. Refused: `nodocument`, `notaudited` (not audited, or no longer), `closedmonth`
-- and the unposting's own refusals (`shortfall`, `frozen`). The function asks the operator's audit
-- right for the bill code and the refusal question of the unaudit right after the mark
-- (xt_guard.mark_right_checked(), stock_guards.sql), each refused as 42501.
--
-- `negative` is the unposting's (stock_unpost.sql); `posts` the caller's word, 0 taking back
-- nothing. A red copy a charge-only settlement wrote (named by the relation's FYFPInOutMainID; its
-- settlement bill's delete takes it back) is not held to its month. A purchase receipt (1201) that
-- posts takes what it received back from its notice (the statements at the end). A material issue
-- (1204) for a work order clears the order's issued mark (clckddy) where it is the last issue that
-- carries the order.

-- @procedure xt_unaudit_stock
-- @parameter id bigint
-- @parameter posts integer
-- @parameter negative integer
-- @variable done integer
-- @variable wh citext
-- @variable red integer
-- @variable year integer
-- @variable period integer
-- @variable posting integer
-- @variable postnow integer
-- @variable checkmonth integer
-- @variable receipt integer
-- @variable receives integer
-- @variable notice bigint
-- @variable blanks text
-- @variable workorder citext
-- @variable ordered integer
-- @variable issuing integer
-- The audit mark's reading (stock_post.sql, taken by stock_audit.sql) and a receipt line's
-- quantity in the notice's unit, as the audit gives it to the notice (stock_audit.sql).
-- @texts stock_audit

-- The mark emptied where it is set, with what the closed-month check needs of the header, and
-- whether the kind posts.
-- @statement mark read done wh red year period posting receipt workorder ordered issuing
UPDATE Gy_InOutMain
SET KFChecker = ''
WHERE InOutMainID = :id
AND {{marked}}
RETURNING 1, TRIM(COALESCE(WhCode, '')), COALESCE(RedBlueFlag, 0), kjYear, Period,
    CASE
        WHEN TRIM(BillCode) IN ('1211', '1212') OR NOT {{kfchecking}} THEN 0
        ELSE 1
    END,
    CASE WHEN TRIM(BillCode) = '1201' THEN 1 ELSE 0 END,
    TRIM(COALESCE(IssueNum, '')),
    CASE WHEN TRIM(BillCode) = '1204' AND TRIM(COALESCE(IssueNum, '')) <> '' THEN 1 ELSE 0 END,
    CASE WHEN TRIM(BillCode) = '1204' THEN 1 ELSE 0 END;

-- The operator's audit right for the bill code and the unaudit's refusal question, where the
-- mark was emptied (an owner's login passes; stock_guards.sql). SQLite: the window asks both
-- before and inside its transaction.
-- @statement right function step when done
SELECT xt_guard.mark_right_checked(xt_guard.checked_operator(false), h.BillCode, :id, true)
FROM Gy_InOutMain h
WHERE h.InOutMainID = :id;

-- The warehouse's posting lock, shared (a count's activation and a month-end close take it alone,
-- and neither locks a document's row), where the kind posts. SQLite's write transaction holds the
-- whole database.
-- @statement lock postgresql step when posting
SELECT pg_advisory_xact_lock_shared(hashtextextended('stock posting ' || LOWER(TRIM(COALESCE(:wh, ''))), 0));

-- Nothing emptied: no such document, or one not audited.
-- @statement missing refuse nodocument unless done
SELECT 1
WHERE NOT EXISTS (
    SELECT 1
    FROM Gy_InOutMain
    WHERE InOutMainID = :id
);

-- @statement unmarked refuse notaudited unless done
SELECT 1;

-- A material issue (1204) for a work order (IssueNum) that is the last material issue carrying
-- the order clears the order's issued mark. The order's row is locked first, as whatever changes
-- which issues carry it (a save, a delete) locks it after the issue's own: the count then reads
-- after such a change has committed, where a count beside a delete still found the issue being
-- deleted and left the mark on. It is taken before the posting's positions, as the audit takes it.
-- A material issue (1204) whose receipts of its direct purchases stand (its links) is unaudited
-- with them (issue_direct_unaudit.sql, which takes them back before it calls this unaudit).
-- @statement receipts function refuse receipts when issuing
SELECT 1
FROM KF_MateToStockINInfo l
WHERE l.MateOutID = :id;

-- @statement orderlock postgresql step when ordered
SELECT 1
FROM YW_printGD
WHERE scdh = :workorder
FOR UPDATE;

-- @statement unissued step when ordered
UPDATE YW_printGD
SET clckddy = '否'
WHERE scdh = :workorder
AND (
    SELECT COUNT(*)
    FROM Gy_InOutMain
    WHERE BillCode = '1204'
    AND IssueNum = :workorder
) = 1;

-- @statement now read postnow checkmonth receives
SELECT CASE WHEN :posts = 1 AND :posting = 1 THEN 1 ELSE 0 END, c.held,
    CASE WHEN :posts = 1 AND :receipt = 1 THEN c.held ELSE 0 END
FROM (
    SELECT CASE
            WHEN :posting <> 1 THEN 0
            WHEN :red <> 1 THEN 1
            WHEN EXISTS (
                    SELECT 1
                    FROM Kf_BalanceRelation r
                    WHERE r.FYFPInOutMainID = :id
                ) THEN 0
            ELSE 1
        END AS held
) c;

-- @statement month call stock_closed_month when checkmonth
:year, :period, :wh;

-- The mark took the posting lock; the warehouse's flag is read by the unposting itself.
-- @statement unpost call stock_unpost when postnow
:id, :negative, false, false;

-- A purchase receipt that posts takes what it received back from its notice, as its audit gave it
-- (stock_audit.sql: the notice, the codes and the purchase unit as there): the notice's lines of
-- each material give it back from the last line on, each down to 0, and what is left comes off
-- the first one. A material the master does not know or whose factors are 0 refuses; the notice
-- need not be audited. Its header and then its lines are locked. A charge settlement's red copy
-- of a receipt (Kf_BalanceRelation.FYFPInOutMainID) carries its source's notice but gave it
-- nothing, and takes nothing back.
-- @statement notice sqlite read notice blanks when receives
SELECT CASE
        WHEN TRIM(COALESCE(ReceiptID, '')) <> '' AND TRIM(ReceiptID) NOT GLOB '*[^0-9]*'
            AND LENGTH(TRIM(ReceiptID)) <= 18 THEN CAST(TRIM(ReceiptID) AS INTEGER)
        ELSE 0
    END,
    {{blankssqlite}}
FROM Gy_InOutMain
WHERE InOutMainID = :id;

-- @statement notice postgresql read notice blanks when receives
SELECT CASE
        WHEN TRIM(COALESCE(ReceiptID, '')) ~ '^[0-9]{1,18}$' THEN CAST(TRIM(ReceiptID) AS bigint)
        ELSE 0
    END,
    {{blankspostgresql}}
FROM Gy_InOutMain
WHERE InOutMainID = :id;

-- @statement noticeheader postgresql step when notice
SELECT 1
FROM Cg_PurReciptMain
WHERE PurReciptMainID = :notice
FOR UPDATE;

-- @statement noticelines postgresql step when notice
SELECT 1
FROM Cg_PurReciptSub
WHERE PurReciptMainID = :notice
ORDER BY PurReciptSubID
FOR UPDATE;

-- The first receipt line the notice holds whose quantity cannot be turned into the purchase unit.
-- PostgreSQL reads each line's material by its key (stock_post.sql), the rest one text of both.
-- @text unconvertedline
WHERE s.InOutMainID = :id
AND (m.MNumber IS NULL OR COALESCE(m.purinvcon1, 0) = 0 OR COALESCE(m.purinvcon2, 0) = 0)
AND EXISTS (
    SELECT 1
    FROM Cg_PurReciptSub n
    WHERE n.PurReciptMainID = :notice
    AND LOWER(TRIM(n.Mnumber, :blanks)) = LOWER(TRIM(s.MNumber, :blanks))
)
ORDER BY s.InOutSubID
LIMIT 1

-- @statement noticeline sqlite refuse noticeline when notice
SELECT s.InOutSubID AS line,
    CASE WHEN m.MNumber IS NULL THEN 'unknown' ELSE 'unconverted' END AS fault
FROM Gy_InOutSub s
LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber
{{unconvertedline}};

-- @statement noticeline postgresql refuse noticeline when notice
SELECT s.InOutSubID AS line,
    CASE WHEN m.MNumber IS NULL THEN 'unknown' ELSE 'unconverted' END AS fault
FROM Gy_InOutSub s
LEFT JOIN {{materialpostgresql}} m ON TRUE
{{unconvertedline}};

-- What each notice line holds of its material (held) and holds after it from the last line back
-- (after), each material's total and first line; and each line's change for the receipt's quantity
-- of its material (q, each engine's spelling below).
-- @text takebackheld
n AS MATERIALIZED (
    SELECT PurReciptSubID AS sub, LOWER(TRIM(Mnumber, :blanks)) AS k,
        CASE WHEN :red = 1 THEN -1 ELSE 1 END * COALESCE(CAST(FactReceiptQuan AS DOUBLE PRECISION), 0) AS taken
    FROM Cg_PurReciptSub
    WHERE PurReciptMainID = :notice
),
f AS (
    SELECT sub, k, CASE WHEN taken > 0 THEN taken ELSE 0 END AS held,
        COALESCE(SUM(CASE WHEN taken > 0 THEN taken ELSE 0 END) OVER (
            PARTITION BY k ORDER BY sub DESC ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS after,
        SUM(CASE WHEN taken > 0 THEN taken ELSE 0 END) OVER (PARTITION BY k) AS total,
        MIN(sub) OVER (PARTITION BY k) AS first
    FROM n
)
-- @text takebackchange
c AS (
    SELECT f.sub,
        CASE WHEN q.quantity - f.after <= 1e-9 THEN 0
            WHEN q.quantity - f.after >= f.held THEN f.held
            ELSE q.quantity - f.after
        END + CASE WHEN f.sub = f.first AND q.quantity - f.total > 1e-9 THEN q.quantity - f.total ELSE 0 END AS change
    FROM f
    JOIN q ON q.k = f.k
)
UPDATE Cg_PurReciptSub
SET FactReceiptQuan = COALESCE(Cg_PurReciptSub.FactReceiptQuan, 0) - CASE WHEN :red = 1 THEN -1 ELSE 1 END * c.change
FROM c
WHERE Cg_PurReciptSub.PurReciptMainID = :notice
AND Cg_PurReciptSub.PurReciptSubID = c.sub
AND c.change <> 0

-- @statement takeback sqlite step when notice
WITH {{takebackheld}},
q AS (
    SELECT k, SUM(quantity) AS quantity
    FROM (
        SELECT LOWER(TRIM(s.MNumber, :blanks)) AS k,
            {{receiptquantity}} AS quantity
        FROM Gy_InOutSub s
        JOIN Gy_Material m ON m.MNumber = s.MNumber
        WHERE s.InOutMainID = :id
        AND COALESCE(m.purinvcon1, 0) <> 0
        AND COALESCE(m.purinvcon2, 0) <> 0
    ) l
    GROUP BY k
),
{{takebackchange}};

-- @statement takeback postgresql step when notice
WITH {{takebackheld}},
{{receivedpostgresql}},
{{takebackchange}};
