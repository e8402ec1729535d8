-- The reopening of one warehouse's month-end close (KF_SP_UnCheck): the warehouse open again in
-- the period (EndDealFlagWh 0) and the period open (Kfjzbz 0), inside the month-end close run's
-- transaction (month_close.h), which took its locks and made its checks first.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_reopen_stock_month, made from this file.

-- @procedure xt_reopen_stock_month
-- @parameter year integer
-- @parameter period integer
-- @parameter wh citext

-- The function's caller is an operator's login: the reopening is the month-end close window's
-- (Kf_MonthCheck, xt_stock_writer's rights of 'month').
-- @statement right function step
SELECT xt_stock_writer('month');

-- @statement open step
UPDATE Gy_Warehouse
SET EndDealFlagWh = 0
WHERE WhCode = :wh;

-- @statement period step
UPDATE Gy_kjrlb
SET Kfjzbz = 0
WHERE KjYear = :year
AND Period = :period;
