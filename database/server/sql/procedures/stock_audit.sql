-- The audit of a stock document: its mark (KFChecker) set where it is blank, and while the kind
-- posts stock (every kind but the opening and material receipts, 1211 and 1212, while the option
-- KF_Check is on) the closed month refused (stock_closed_month.sql) and the document posted
-- (stock_post.sql: its lines summed into its moves and added to current stock), in one go. A
-- purchase receipt (1201) takes its payable amount with the mark (allMoney: its lines' amounts
-- added up in line order, without the red sign), which stays as the mark left it while it is
-- audited.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_audit_stock, made from this file, so that an operator's login, which
-- may not write the mark itself, audits only by posting. Its answer is the number of positions
-- posted. Refused: `nodocument` (no such document), `audited` (audited already, by another
-- workstation first), `closedmonth`, and the posting's own refusals. Inside the function the
-- mark's trigger asks the operator's audit right for the bill code (stock_guards.sql).
--
-- `posts` is the caller's word: 0 marks only. A kind whose coverage check must read current
-- stock under lock between the mark and the posting (an issue's) marks with it 0 and then posts
-- through xt_post_stock. The caller cannot have a document posted that the option and the kind do
-- not post, nor skip the closed month where they do: the function reads both itself.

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

-- The mark, where it is blank, with what the posting and the closed-month check need of the
-- header, and whether the kind posts.
-- @statement mark read done wh prj year period posting
UPDATE Gy_InOutMain
SET KFChecker = :auditor,
    allMoney = CASE
        WHEN TRIM(BillCode) = '1201' THEN CASE WHEN RedBlueFlag = 1 THEN -1 ELSE 1 END * (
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
AND TRIM(COALESCE(KFChecker, '')) = ''
RETURNING 1, TRIM(COALESCE(WhCode, '')), TRIM(COALESCE(PrjCode, '')), kjYear, Period,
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

-- @statement month call stock_closed_month when posting
:year, :period, :wh;

-- @statement now read postnow
SELECT CASE WHEN :posts = 1 AND :posting = 1 THEN 1 ELSE 0 END;

-- The header was read under the posting lock by the mark: handed on.
-- @statement post call stock_post when postnow
:id, true, :wh, :prj, false, false;
