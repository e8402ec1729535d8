-- The unaudit of a transfer while the option KF_Check is on: its mark (Checker) emptied where it
-- is set and the costing has not posted the transfer (ChalkitupMan blank), then the two documents
-- its audit generated (InMainId, OutMainId; locked after the transfer, as every audit and unaudit
-- of them locks them) deleted with their lines: refused while one of them is audited, and as
-- their own delete refuses it while one is closed with its period, posted by the costing or, the
-- receipt, settled. A document no longer there, or one of another kind under the id, is left as it
-- is. The links stay as they were: the next audit writes them anew.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_unaudit_transfer, made from this file, so that an operator's login
-- neither empties the mark nor deletes the generated documents itself. Inside the function the
-- mark's trigger asks the operator's audit right for transfers (audited_document_guards.sql).
-- Refused: `checkoff` (the option off), `nodocument`, `notaudited`, `posted`, `generated` (a
-- generated document audited), `closed` (one closed or posted by the costing) and `settled` (the
-- receipt settled). Answers the generated documents deleted.

-- @procedure xt_unaudit_transfer
-- @parameter id bigint
-- @variable done integer
-- @variable receipt bigint
-- @variable issue bigint

-- Only while the option KF_Check is on: with it off the save writes the generated documents and
-- they stay, and the audit and unaudit change the mark alone, without this procedure.
-- @statement checkoff refuse checkoff
SELECT 1
WHERE NOT EXISTS (
    SELECT 1
    FROM Gy_AccInformation o
    WHERE o.SystemCode = 'kf'
    AND TRIM(o.ItemCode) = 'KF_Check'
);

-- @statement mark read done receipt issue
UPDATE KF_MoveMain
SET Checker = ''
WHERE MoveMainID = :id
AND TRIM(COALESCE(Checker, '')) <> ''
AND TRIM(COALESCE(ChalkitupMan, '')) = ''
RETURNING 1, COALESCE(InMainId, 0), COALESCE(OutMainId, 0);

-- Nothing emptied: no such transfer, one unaudited already, or one the costing posted.
-- @statement missing refuse nodocument unless done
SELECT 1
WHERE NOT EXISTS (
    SELECT 1
    FROM KF_MoveMain
    WHERE MoveMainID = :id
);

-- @statement notaudited refuse notaudited unless done
SELECT 1
FROM KF_MoveMain
WHERE MoveMainID = :id
AND TRIM(COALESCE(Checker, '')) = '';

-- @statement posted refuse posted unless done
SELECT 1;

-- @statement lock postgresql step
SELECT 1
FROM Gy_InOutMain
WHERE InOutMainID IN (:receipt, :issue)
ORDER BY InOutMainID
FOR UPDATE;

-- @statement generated refuse generated
SELECT 1
FROM Gy_InOutMain
WHERE InOutMainID IN (:receipt, :issue)
AND TRIM(COALESCE(KFChecker, '')) <> '';

-- The receipt's own delete refuses first, then the issue's.
-- @statement receiptclosed refuse closed
SELECT 1
FROM Gy_InOutMain
WHERE InOutMainID = :receipt
AND TRIM(BillCode) = '1203'
AND (COALESCE(CheckFlag, 0) <> 0 OR TRIM(COALESCE(ChalkitupMan, '')) <> '');

-- @statement receiptsettled refuse settled
SELECT 1
FROM Gy_InOutMain h
WHERE h.InOutMainID = :receipt
AND TRIM(h.BillCode) = '1203'
AND (EXISTS (
        SELECT 1
        FROM Kf_BalanceRelation r
        WHERE r.InOutMainID = :receipt
    )
    OR EXISTS (
        SELECT 1
        FROM Gy_InOutSub s
        WHERE s.InOutMainID = :receipt
        AND s.BalanceDate IS NOT NULL
        AND s.BalanceQuan IS NULL
    ));

-- @statement issueclosed refuse closed
SELECT 1
FROM Gy_InOutMain
WHERE InOutMainID = :issue
AND TRIM(BillCode) = '1206'
AND (COALESCE(CheckFlag, 0) <> 0 OR TRIM(COALESCE(ChalkitupMan, '')) <> '');

-- @statement lines step
DELETE FROM Gy_InOutSub
WHERE InOutMainID IN (
    SELECT h.InOutMainID
    FROM Gy_InOutMain h
    WHERE (h.InOutMainID = :receipt AND TRIM(h.BillCode) = '1203')
    OR (h.InOutMainID = :issue AND TRIM(h.BillCode) = '1206')
);

-- @statement headers count
DELETE FROM Gy_InOutMain
WHERE (InOutMainID = :receipt AND TRIM(BillCode) = '1203')
OR (InOutMainID = :issue AND TRIM(BillCode) = '1206');
