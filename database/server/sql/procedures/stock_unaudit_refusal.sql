-- Why the unaudit of stock document `id` is refused: the first refusal below that holds, by the
-- document's bill code, or none (the answer 0) where it may be unaudited. The programs' unaudit
-- asks it before its transaction and again inside it (stock_store_guards.cpp, which says each
-- refusal in the window's words); the server's guards ask it where an operator's own login
-- empties a document's mark (xt_guard.stock_mark_written(), stock_guards.sql) and before
-- xt_delete_stock_rows deletes an audited document (stock_delete_guards.sql), each turning the
-- refusal into its own.
--
-- SQLite: the client runs these statements. PostgreSQL: they are the body of the owner's
-- function xt_unaudit_refusal, made from this file.
--
-- The refusals, in their order:
--   - `settled`: a settlement's relation names it, or a line of it is written off: the
--     purchase, product, other, opening and consignment receipts (1201, 1202, 1203, 1211, 1220);
--   - `paid`: paid in part or in full, or closed by hand, in the supplier settlement (jieqing,
--     bfjq, ifJZ, allMoney; a Null fails its own comparison): a purchase receipt (1201);
--   - `received_back`: products received back against it (a line's ProductInQuan): a finished
--     goods issue (1205);
--   - `transfer_received`: the receipt of its transfer audited: a transfer's issue (1206);
--   - `closed`, `costed`, `posted`: closed with its period (CheckFlag), audited or posted by the
--     material costing (ChhsChecker, ChalkitupMan): every kind but the opening and material
--     receipts (1211, 1212), whose unaudit only takes the auditor off;
--   - `generated`: made by another function (DcFlag '1', a material issue's direct purchase):
--     a purchase receipt (1201);
--   - with `month`, while the audit posts stock (the option KF_Check), every kind that posts
--     (not 1211, 1212): `closedmonth`, the closed month as the audit's and the unaudit's
--     procedures ask it (stock_closed_month.sql, called after the warehouse's posting lock is
--     taken). The programs' unaudit asks the month in its own procedure (stock_unaudit.sql);
--     the server's guards ask it here.
-- With `redcopies` a red copy that a charge-only settlement wrote (named by a relation's
-- FYFPInOutMainID) passes: it holds its source's columns and is taken back with its settlement
-- bill, whose delete empties its mark first (the server's guards; a window's unaudit refuses it
-- as any other).
--
-- Each state is read as its writers leave it: the header's row is the unaudit's (locked by its
-- update), which the settlements, the payments and a product receipt's audit lock before they
-- write; a transfer's receipt is audited only after its issue's row is locked, and with
-- `lockpartner` (the programs' unaudit inside its transaction) the receipt's row is locked too.
-- The calendar and the warehouse's flag are read after the warehouse's posting lock is taken (as
-- the postings take it, postingLockKey() of database/procedures/stock_posting.cpp), which a
-- month-end close holds exclusively from before its checks. One read of the header, a statement
-- for each refusal that reads more, and the month's only where the audit posts.

-- @procedure xt_unaudit_refusal
-- @parameter id bigint
-- @parameter lockpartner boolean
-- @parameter month boolean
-- @parameter redcopies boolean
-- @variable code text
-- @variable closed integer
-- @variable costed integer
-- @variable posted integer
-- @variable generated integer
-- @variable paid integer
-- @variable posts integer
-- The warehouse as its key compares, without regard to letter case.
-- @variable wh citext
-- @variable y integer
-- @variable p integer
-- The audit mark's and the posting option's reading (stock_post.sql).
-- @texts stock_post

-- @statement redcopy stop unless rows when redcopies
SELECT 1
WHERE NOT EXISTS (
    SELECT 1
    FROM Gy_InOutMain h
    WHERE h.InOutMainID = :id
    AND COALESCE(h.RedBlueFlag, 0) = 1
    AND EXISTS (
        SELECT 1
        FROM Kf_BalanceRelation r
        WHERE r.FYFPInOutMainID = :id
    )
);

-- The header's states, each where its kind reads it; no header: all Null.
-- @statement header read code closed costed posted generated paid wh y p
SELECT h.code,
    CASE WHEN h.code NOT IN ('1211', '1212') AND COALESCE(h.CheckFlag, 0) <> 0 THEN 1 ELSE 0 END,
    CASE WHEN h.code NOT IN ('1211', '1212') AND TRIM(COALESCE(h.ChhsChecker, '')) <> '' THEN 1 ELSE 0 END,
    CASE WHEN h.code NOT IN ('1211', '1212') AND TRIM(COALESCE(h.ChalkitupMan, '')) <> '' THEN 1 ELSE 0 END,
    CASE WHEN h.code = '1201' AND TRIM(COALESCE(h.DcFlag, '')) = '1' THEN 1 ELSE 0 END,
    CASE WHEN h.code = '1201'
        AND (h.ifJZ = 1
            OR (h.jieqing > 0 AND h.bfjq = 0 AND h.ifJZ = 0)
            OR (h.jieqing > 0 AND h.bfjq < h.allMoney AND h.ifJZ = 0)) THEN 1 ELSE 0 END,
    h.wh,
    COALESCE(h.kjYear, 0),
    COALESCE(h.Period, 0)
FROM (
    SELECT TRIM(COALESCE(BillCode, '')) AS code, CheckFlag, ChhsChecker, ChalkitupMan, DcFlag, ifJZ, jieqing, bfjq,
        allMoney, TRIM(COALESCE(WhCode, '')) AS wh, kjYear, Period
    FROM Gy_InOutMain
    WHERE InOutMainID = :id
) h;

-- @statement settled refuse settled
SELECT 1
WHERE :code IN ('1201', '1202', '1203', '1211', '1220')
AND (EXISTS (
        SELECT 1
        FROM Kf_BalanceRelation r
        WHERE r.InOutMainID = :id
    )
    OR EXISTS (
        SELECT 1
        FROM Gy_InOutSub s
        WHERE s.InOutMainID = :id
        AND s.BalanceDate IS NOT NULL
        AND s.BalanceQuan IS NULL
    ));

-- @statement paid refuse paid when paid
SELECT 1;

-- @statement receivedback refuse received_back
SELECT 1
FROM Gy_InOutSub s
WHERE :code = '1205'
AND s.InOutMainID = :id
AND COALESCE(s.ProductInQuan, 0) <> 0
LIMIT 1;

-- The transfer's receipt by the first transfer that names the issue.
-- @statement transfer sqlite refuse transfer_received
SELECT 1
FROM Gy_InOutMain r
WHERE :code = '1206'
AND r.InOutMainID = (
    SELECT t.InMainId
    FROM KF_MoveMain t
    WHERE t.OutMainId = :id
    AND t.OutMainId <> 0
    LIMIT 1
)
AND {{marked}};

-- @statement transfer postgresql refuse transfer_received unless lockpartner
SELECT 1
FROM Gy_InOutMain r
WHERE :code = '1206'
AND r.InOutMainID = (
    SELECT t.InMainId
    FROM KF_MoveMain t
    WHERE t.OutMainId = :id
    AND t.OutMainId <> 0
    LIMIT 1
)
AND {{marked}};

-- The receipt's row locked whatever its mark, then its mark read.
-- @statement transferlocked postgresql refuse transfer_received when lockpartner
SELECT 1
FROM (
    SELECT r.KFChecker
    FROM Gy_InOutMain r
    WHERE :code = '1206'
    AND r.InOutMainID = (
        SELECT t.InMainId
        FROM KF_MoveMain t
        WHERE t.OutMainId = :id
        AND t.OutMainId <> 0
        LIMIT 1
    )
    FOR UPDATE
) r
WHERE {{marked}};

-- @statement closed refuse closed when closed
SELECT 1;

-- @statement costed refuse costed when costed
SELECT 1;

-- @statement posted refuse posted when posted
SELECT 1;

-- @statement generated refuse generated when generated
SELECT 1;

-- Whether the audit posts stock: a kind that posts, while the option KF_Check is there.
-- @statement posting read posts when month
SELECT CASE WHEN :code NOT IN ('1211', '1212') AND {{kfchecking}} THEN 1 ELSE 0 END;

-- The warehouse's posting lock, shared, before the calendar is read. SQLite's write
-- transaction holds the whole database.
-- @statement postinglock postgresql step when posts
SELECT pg_advisory_xact_lock_shared(hashtextextended('stock posting ' || LOWER(TRIM(COALESCE(CAST(:wh AS text), ''))), 0));

-- The month, as the audit's and the unaudit's procedures ask it (one definition):
-- `closedmonth`.
-- @statement month call stock_closed_month when posts
:y, :p, :wh;
