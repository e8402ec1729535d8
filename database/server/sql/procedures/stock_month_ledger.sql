-- The warehouse's material ledger of a period (KF_SP_MateCheck), written by its month-end close:
-- opening, received and issued quantity of each material of the warehouse (KF_MateLedger),
-- computed from what makes its current stock, each row with the period it counts in (year * 100
-- + period): the postings of the documents by their period, the opening stock before every
-- period (counted once the end of the initialisation carried it: the KFStartIntoQuan option;
-- it has no moves of its own), and the administrator's corrections by the calendar period their
-- time falls in (a raise received, a cut issued). The ledger's closing is then the warehouse's
-- stock at the period's end. The period's rows of the warehouse go first, so that a close run
-- again writes them anew.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_write_month_ledger, made from this file: an operator's login only
-- reads the ledger.

-- @procedure xt_write_month_ledger
-- @parameter year integer
-- @parameter period integer
-- @parameter wh citext

-- The function's caller is an operator's login: the ledger is the month-end close's
-- (Kf_MonthCheck, xt_stock_writer's rights of 'month').
-- @statement right function step
SELECT xt_stock_writer('month');

-- @statement gone step
DELETE FROM KF_MateLedger
WHERE KjYear = :year
AND Period = :period
AND WhCode = :wh;

-- @statement ledger step
INSERT INTO KF_MateLedger (KjYear, Period, WhCode, MNumber, StartQuan, ReceiptQuan, IssueQuan)
SELECT :year, :period, :wh, x.MNumber,
    SUM(CASE WHEN x.per < :year * 100 + :period THEN x.q ELSE 0 END),
    SUM(CASE WHEN x.per = :year * 100 + :period AND x.q > 0 THEN x.q ELSE 0 END),
    SUM(CASE WHEN x.per = :year * 100 + :period AND x.q < 0 THEN -x.q ELSE 0 END)
FROM (
    SELECT TRIM(m.MNumber) AS MNumber, h.kjYear * 100 + h.Period AS per, m.Quan AS q
    FROM Kf_NowQuanMove m
    JOIN Gy_InOutMain h ON h.InOutMainID = m.InOutMainID
    WHERE m.WhCode = :wh
    UNION ALL
    SELECT TRIM(s.MNumber), 0, COALESCE(s.Quan, 0)
    FROM Kf_StartSub s
    JOIN KF_StartMain h ON h.StartMainId = s.StartMainId
    WHERE h.WhCode IS NOT NULL
    AND EXISTS (
        SELECT 1
        FROM Gy_AccInformation
        WHERE SystemCode = 'KF'
        AND ItemCode = 'KFStartIntoQuan'
        AND ItemValue = '1'
    )
    AND TRIM(h.WhCode) = CAST(:wh AS VARCHAR(20))
    UNION ALL
    SELECT TRIM(a.MNumber), COALESCE((
            SELECT MAX(k.KjYear * 100 + k.Period)
            FROM Gy_kjrlb k
            WHERE k.qsrq <= a.AdjustTime
        ), 0), a.Quan
    FROM Kf_NowQuanAdjust a
    WHERE a.WhCode = :wh
) x
WHERE x.per <= :year * 100 + :period
GROUP BY x.MNumber;
