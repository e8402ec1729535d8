-- The links of an unaudited transfer to the receipt (调拨入库, 1203) and the issue (调拨出库, 1206)
-- its save wrote while the option KF_Check is off (InMainId, OutMainId), and of its lines to
-- their lines (InOutSubId1, InOutSubId2: each line's own number, the generated documents holding
-- the transfer's lines in its order).
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_link_transfer, made from this file, which asks a right of the
-- transfer's windows that save it (Kf_DBD, Kf_DBD_edit, Kf_DbbList: madeDocumentSaveRights() of
-- its pair) before any lock: an operator's login holds no UPDATE of the links
-- (functionWrittenColumns()), so that no link of a transfer names a document its unaudit would
-- not find. Refused: `norights` (none of those rights), `audited` (the transfer audited or gone),
-- `documents` (the receipt or the issue not an unaudited document of its kind). Answers 1.

-- @procedure xt_link_transfer
-- @parameter id bigint
-- @parameter receipt bigint
-- @parameter issue bigint
-- The audit mark's reading (stock_post.sql).
-- @texts stock_post

-- @statement right function refuse norights
SELECT 1
WHERE xt_calling_operator() IS NOT NULL
AND NOT xt_guard.holds_right(xt_calling_operator(), ARRAY['kf_dbd', 'kf_dbd_edit', 'kf_dbblist']);

-- @statement documents refuse documents
SELECT 1
WHERE NOT EXISTS (
    SELECT 1
    FROM Gy_InOutMain
    WHERE InOutMainID = :receipt
    AND TRIM(BillCode) = '1203'
    AND {{unmarked}}
)
OR NOT EXISTS (
    SELECT 1
    FROM Gy_InOutMain
    WHERE InOutMainID = :issue
    AND TRIM(BillCode) = '1206'
    AND {{unmarked}}
);

-- @statement links count
UPDATE KF_MoveMain
SET InMainId = :receipt, OutMainId = :issue
WHERE MoveMainID = :id
AND TRIM(COALESCE(Checker, '')) = '';

-- @statement audited refuse audited unless counted
SELECT 1;

-- @statement linelinks step
UPDATE KF_MoveSub
SET InOutSubId1 = MoveSubID, InOutSubId2 = MoveSubID
WHERE MoveMainID = :id;
