-- The audit (`audits` 1) or the unaudit (0) of an issue request (领料申请单, 1209): its mark
-- (Checker) set to `auditor` where it is blank, or emptied where it is set, while the request is
-- no system-made one (mrpflag 0), and in the same go the requested quantities reserved on their
-- materials (Gy_Material.allocatestorage: each material up by what the request's lines of it ask
-- for, IssueQuan) or given back. The unaudit is refused once a material issue names the request
-- (Gy_InOutMain.IssueId). A material the master does not hold reserves nothing.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_audit_issue_request, made from this file, which asks the operator's
-- audit right for issue requests (KF_IssueApply_check) before any lock: an operator's login holds
-- no UPDATE of the mark nor of the reservation (functionWrittenColumns()), so no request is marked
-- audited without its reservation, and no reservation moves without an audit or an unaudit. It
-- answers 1 where the mark changed, 0 where it did not (no such request, the mark in the asked
-- state already, or a system-made request: the caller reads why in the same transaction).
-- Refused: `used` (the unaudit of a request an issue names) and `overflow` (a material's
-- reservation that would not be finite or would not fit its column, with the line, from 1, of
-- the request's first line of that material).

-- @procedure xt_audit_issue_request
-- @parameter id bigint
-- @parameter auditor text
-- @parameter audits integer
-- @variable sign integer

-- @statement right function step
SELECT xt_require_function_right('KF_IssueApply_check');

-- @statement audit count when audits
UPDATE Kf_IssueMain
SET Checker = :auditor
WHERE IssueMainId = :id
AND TRIM(COALESCE(Checker, '')) = ''
AND COALESCE(mrpflag, 0) = 0;

-- @statement unaudit count unless audits
UPDATE Kf_IssueMain
SET Checker = ''
WHERE IssueMainId = :id
AND TRIM(COALESCE(Checker, '')) <> ''
AND COALESCE(mrpflag, 0) = 0;

-- Nothing changed: the caller reads why.
-- @statement unchanged stop unless rows unless counted
SELECT 1
WHERE 1 = 0;

-- The header's row is locked by the mark now: an issue's audit, which locks it before it charges
-- the request, comes before or after.
-- @statement used refuse used unless audits
SELECT 1
FROM Gy_InOutMain
WHERE IssueId = CAST(:id AS citext);

-- @statement sign read sign
SELECT CASE WHEN :audits = 1 THEN 1 ELSE -1 END;

-- The request's lines, each with its place (from 1), as the reservation's check reads them.
-- @text requestlines
l AS (
    SELECT MNumber AS mn, COALESCE(IssueQuan, 0) AS q, ROW_NUMBER() OVER (ORDER BY IssueSubId) AS place
    FROM Kf_IssueSub
    WHERE IssueMainId = :id
)

-- The first line of a material whose reservation would not fit. SQLite adds the doubles up (a
-- sum beyond the range is an infinity, a NaN was stored as Null); the server adds them as
-- numerics, which do not overflow, against the largest double as a numeric.
-- @statement fits sqlite refuse overflow
WITH {{requestlines}}
SELECT MIN(l.place) AS line
FROM l
JOIN Gy_Material mt ON mt.MNumber = l.mn
GROUP BY mt.MNumber, mt.allocatestorage
HAVING NOT COALESCE(ABS(COALESCE(mt.allocatestorage, 0) + :sign * SUM(l.q)) <= 1.7976931348623157e308, 0 = 1)
ORDER BY 1
LIMIT 1;

-- @statement fits postgresql refuse overflow
WITH {{requestlines}}
SELECT MIN(l.place) AS line
FROM l
JOIN Gy_Material mt ON mt.MNumber = l.mn
GROUP BY mt.MNumber, mt.allocatestorage
HAVING NOT COALESCE(ABS(CAST(COALESCE(mt.allocatestorage, 0) AS NUMERIC) + :sign * SUM(CAST(l.q AS NUMERIC)))
        <= CAST(CAST(1.7976931348623157e308 AS DOUBLE PRECISION) AS NUMERIC), 0 = 1)
ORDER BY 1
LIMIT 1;

-- @statement reserve step
UPDATE Gy_Material
SET allocatestorage = COALESCE(allocatestorage, 0) + :sign * (
        SELECT SUM(COALESCE(s.IssueQuan, 0))
        FROM Kf_IssueSub s
        WHERE s.IssueMainId = :id
        AND s.MNumber = Gy_Material.MNumber
    )
WHERE MNumber IN (
    SELECT s.MNumber
    FROM Kf_IssueSub s
    WHERE s.IssueMainId = :id
);
