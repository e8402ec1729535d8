-- The warehouse's material ledger of a period taken back with the reopening of its month-end
-- close (KF_SP_UnMateCheck).
--
-- SQLite: the client runs this statement in its transaction. PostgreSQL: it is the body of the
-- owner's function xt_drop_month_ledger, made from this file: an operator's login only reads the
-- ledger.

-- @procedure xt_drop_month_ledger
-- @parameter year integer
-- @parameter period integer
-- @parameter wh citext

-- The function's caller is an operator's login: the reopening is the month-end close window's
-- (Kf_MonthCheck, xt_stock_writer's rights of 'month').
-- @statement right function step
SELECT xt_stock_writer('month');

-- @statement gone step
DELETE FROM KF_MateLedger
WHERE KjYear = :year
AND Period = :period
AND WhCode = :wh;
