-- The unaudit of a material issue (1204) that has purchase receipts (1201, DcFlag '1') of what
-- it bought directly (KF_MateToStockINInfo): the receipts taken back first, their marks
-- emptied, their lines and headers deleted (a receipt another issue names too stays, with that
-- issue's links) and the issue's links, then the issue's own unaudit (stock_unaudit.sql), which
-- empties its mark and takes its posting back. What an earlier build posted of such a receipt
-- the caller takes back first, through the unaudit's and the posting's procedures.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_unaudit_issue_direct, which asks the issue's audit right (42501)
-- first: an operator's login deletes no such receipt, nor its links, itself, and the issue's own
-- unaudit function refuses an issue whose links stand (`receipts`, stock_unaudit.sql), so that
-- no login's unaudit leaves the receipts of an unaudited issue. Refused: `noissue` (no material
-- issue of that id), `posted` (a receipt whose posted moves stand) and the unaudit's own
-- refusals. An issue not audited takes nothing back and is refused as the unaudit refuses it.
-- Answers the rows deleted and what the issue's unaudit answers.

-- @procedure xt_unaudit_issue_direct
-- @parameter id bigint
-- @parameter posts integer
-- @parameter negative integer
-- @variable found integer
-- @variable audited integer
-- The audit mark's reading (stock_post.sql).
-- @texts stock_post

-- The receipts of the issue's direct purchases that no other issue names.
-- @text receipts
SELECT l.StockINID
FROM KF_MateToStockINInfo l
JOIN Gy_InOutMain h ON h.InOutMainID = l.StockINID
WHERE l.MateOutID = :id
AND TRIM(h.BillCode) = '1201'
AND TRIM(COALESCE(h.DcFlag, '')) = '1'
AND NOT EXISTS (
    SELECT 1
    FROM KF_MateToStockINInfo o
    WHERE o.StockINID = l.StockINID
    AND o.MateOutID <> :id
)

-- The issue's row, as its unaudit holds it locked.
-- @statement lock postgresql step
SELECT 1
FROM Gy_InOutMain
WHERE InOutMainID = :id
FOR UPDATE;

-- @statement issue read found audited
SELECT 1,
    CASE WHEN {{marked}} THEN 1 ELSE 0 END
FROM Gy_InOutMain
WHERE InOutMainID = :id
AND TRIM(BillCode) = '1204';

-- @statement noissue refuse noissue unless found
SELECT 1;

-- The issue's audit right (an owner's login passes; stock_guards.sql). SQLite: the window asks
-- it before the unaudit.
-- @statement right function step
SELECT xt_guard.mark_right_checked(xt_guard.checked_operator(false), h.BillCode, :id, false)
FROM Gy_InOutMain h
WHERE h.InOutMainID = :id;

-- @statement posted refuse posted when audited
SELECT m.InOutMainID AS receipt
FROM Kf_NowQuanMove m
WHERE m.InOutMainID IN ({{receipts}})
LIMIT 1;

-- Their marks emptied first, as every unaudit empties one.
-- @statement unmark step when audited
UPDATE Gy_InOutMain
SET KFChecker = ''
WHERE InOutMainID IN ({{receipts}})
AND {{marked}};

-- @statement lines count when audited
DELETE FROM Gy_InOutSub
WHERE InOutMainID IN ({{receipts}});

-- @statement headers count when audited
DELETE FROM Gy_InOutMain
WHERE InOutMainID IN ({{receipts}});

-- @statement links count when audited
DELETE FROM KF_MateToStockINInfo
WHERE MateOutID = :id;

-- The issue's unaudit: its mark emptied and its posting taken back.
-- @statement unaudit call stock_unaudit
:id, :posts, :negative;
