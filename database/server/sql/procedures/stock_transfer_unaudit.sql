-- The unaudit of a transfer: its mark (Checker) emptied where it is set and the costing has not
-- posted the transfer (ChalkitupMan blank), refused while one of the two documents it generated
-- (InMainId, OutMainId; locked after the transfer, as every audit and unaudit of them locks them)
-- is audited. While the option KF_Check is off that is all (the save wrote them, and they stay);
-- while it is on both are then deleted with their lines, refused as their own delete refuses it
-- while one is closed with its period, posted by the costing or, the receipt, settled. A document
-- no longer there, or one of another kind under the id, is left as it is. The links stay as they
-- were: the next audit writes them anew.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_unaudit_transfer, made from this file, which asks the operator's audit
-- right for transfers (Kf_DBD_check, transferAuditRights()) before any lock: an operator's login
-- holds no UPDATE of the mark (functionWrittenColumns()), so neither empties it nor deletes the
-- generated documents itself. Refused: `checkoff` (the documents' delete asked for with the
-- option off), `nodocument`, `notaudited`, `posted`, `generated` (a
-- generated document audited), `closed` (one closed or posted by the costing) and `settled` (the
-- receipt settled). Answers the generated documents deleted (0 where KF_Check is off).

-- @procedure xt_unaudit_transfer
-- @parameter id bigint
-- @parameter generates integer
-- @variable checkon integer
-- @variable done integer
-- @variable receipt bigint
-- @variable issue bigint
-- The audit mark's and the posting option's readings (stock_post.sql).
-- @texts stock_post

-- @statement right function step
SELECT xt_require_function_right('Kf_DBD_check');

-- Whether the option KF_Check is on, as the audits of the stock documents read it. `generates`
-- is the client's reading of it and may only ask for less: 0 empties the mark alone (the save
-- wrote the generated documents and they stay), 1 where the option is off refuses.
-- @statement checkon read checkon
SELECT CASE WHEN {{kfchecking}} THEN 1 ELSE 0 END;

-- @statement checkoff refuse checkoff when generates
SELECT 1
WHERE :checkon = 0;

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
AND {{marked}};

-- @statement markonly stop unless rows
SELECT 1
WHERE :generates = 1;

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
