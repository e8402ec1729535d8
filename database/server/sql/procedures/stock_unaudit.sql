-- The unaudit of a stock document: its mark (KFChecker) emptied to '' where it is set, and while
-- the kind posts stock (every kind but the opening and material receipts, 1211 and 1212, while the
-- option KF_Check is on) the closed month refused (stock_closed_month.sql) and the posting taken
-- back (stock_unpost.sql: its moves taken off current stock), in one go.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_unaudit_stock, made from this file, so that an operator's login, which
-- may not write the mark itself, unaudits only with the stock taken back. Its answer is the number
-- of positions taken back. Refused: `nodocument`, `notaudited` (not audited, or no longer), `closedmonth`
-- and the unposting's own refusals (`shortfall`, `frozen`). Inside the function the mark's trigger
-- asks the operator's audit right for the bill code and the refusal question of the unaudit
-- (stock_guards.sql).
--
-- `negative` is the unposting's (stock_unpost.sql); `posts` the caller's word, 0 taking back
-- nothing. A red copy a charge-only settlement wrote (named by the relation's FYFPInOutMainID; its
-- settlement bill's delete takes it back) is not held to its month.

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

-- The mark emptied where it is set, with what the closed-month check needs of the header, and
-- whether the kind posts.
-- @statement mark read done wh red year period posting
UPDATE Gy_InOutMain
SET KFChecker = ''
WHERE InOutMainID = :id
AND TRIM(COALESCE(KFChecker, '')) <> ''
RETURNING 1, TRIM(COALESCE(WhCode, '')), COALESCE(RedBlueFlag, 0), kjYear, Period,
    CASE
        WHEN TRIM(BillCode) IN ('1211', '1212') OR NOT EXISTS (
                SELECT 1
                FROM Gy_AccInformation o
                WHERE o.SystemCode = 'kf'
                AND TRIM(o.ItemCode) = 'KF_Check'
            ) THEN 0
        ELSE 1
    END;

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

-- @statement now read postnow checkmonth
SELECT CASE WHEN :posts = 1 AND :posting = 1 THEN 1 ELSE 0 END,
    CASE
        WHEN :posting <> 1 THEN 0
        WHEN :red <> 1 THEN 1
        WHEN EXISTS (
                SELECT 1
                FROM Kf_BalanceRelation r
                WHERE r.FYFPInOutMainID = :id
            ) THEN 0
        ELSE 1
    END;

-- @statement month call stock_closed_month when checkmonth
:year, :period, :wh;

-- The mark took the posting lock; the warehouse's flag is read by the unposting itself.
-- @statement unpost call stock_unpost when postnow
:id, :negative, false, false;
