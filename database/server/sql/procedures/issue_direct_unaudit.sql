-- The purchase receipts (1201, DcFlag '1') an unaudited material issue's audit made of what it
-- bought directly, taken back with the issue's unaudit: their marks emptied, their lines and
-- headers deleted, and the issue's links. A receipt another issue names too stays, with that
-- issue's links. What an earlier build posted of such a receipt the caller takes back first,
-- through the unaudit's and the posting's procedures.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_delete_issue_direct_receipts, which asks the issue's audit right
-- (42501): an operator's login deletes no such receipt, nor its links, itself. Refused:
-- `noissue` (no material issue of that id), `audited` (the issue still audited: its receipts go
-- with its unaudit) and `posted` (a receipt whose posted moves stand). Answers the rows deleted.

-- @procedure xt_delete_issue_direct_receipts
-- @parameter issue bigint
-- @variable found integer
-- @variable audited integer
-- The audit mark's reading (stock_post.sql).
-- @texts stock_post

-- The receipts of the issue's direct purchases that no other issue names.
-- @text receipts
SELECT l.StockINID
FROM KF_MateToStockINInfo l
JOIN Gy_InOutMain h ON h.InOutMainID = l.StockINID
WHERE l.MateOutID = :issue
AND TRIM(h.BillCode) = '1201'
AND TRIM(COALESCE(h.DcFlag, '')) = '1'
AND NOT EXISTS (
    SELECT 1
    FROM KF_MateToStockINInfo o
    WHERE o.StockINID = l.StockINID
    AND o.MateOutID <> :issue
)

-- The issue's row, as its unaudit holds it locked.
-- @statement lock postgresql step
SELECT 1
FROM Gy_InOutMain
WHERE InOutMainID = :issue
FOR UPDATE;

-- @statement issue read found audited
SELECT 1,
    CASE WHEN {{marked}} THEN 1 ELSE 0 END
FROM Gy_InOutMain
WHERE InOutMainID = :issue
AND TRIM(BillCode) = '1204';

-- @statement noissue refuse noissue unless found
SELECT 1;

-- The issue's audit right (an owner's login passes; stock_guards.sql). SQLite: the window asks
-- it before the unaudit.
-- @statement right function step
SELECT xt_guard.mark_right_checked(xt_guard.checked_operator(false), h.BillCode, :issue, false)
FROM Gy_InOutMain h
WHERE h.InOutMainID = :issue;

-- @statement audited refuse audited when audited
SELECT 1;

-- @statement posted refuse posted
SELECT m.InOutMainID AS receipt
FROM Kf_NowQuanMove m
WHERE m.InOutMainID IN ({{receipts}})
LIMIT 1;

-- Their marks emptied first, as every unaudit empties one.
-- @statement unmark step
UPDATE Gy_InOutMain
SET KFChecker = ''
WHERE InOutMainID IN ({{receipts}})
AND {{marked}};

-- @statement lines count
DELETE FROM Gy_InOutSub
WHERE InOutMainID IN ({{receipts}});

-- @statement headers count
DELETE FROM Gy_InOutMain
WHERE InOutMainID IN ({{receipts}});

-- @statement links count
DELETE FROM KF_MateToStockINInfo
WHERE MateOutID = :issue;
