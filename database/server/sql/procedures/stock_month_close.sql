-- The month-end close of one warehouse (KF_SP_Check): the warehouse closed in the period
-- (EndDealFlagWh 1); the last warehouse to close closes the period (Kfjzbz 1), and the next
-- period starts with every warehouse open. The month-end close's run (month_close.h) takes the
-- posting locks and the calendar's and warehouses' rows first and checks what it guards; this
-- writes the flags inside its transaction.
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_close_stock_month, made from this file.

-- @procedure xt_close_stock_month
-- @parameter year integer
-- @parameter period integer
-- @parameter wh citext
-- @variable open integer

-- The function's caller is an operator's login: the close is the month-end close window's
-- (Kf_MonthCheck, xt_stock_writer's rights of 'month').
-- @statement right function step
SELECT xt_stock_writer('month');

-- @statement close step
UPDATE Gy_Warehouse
SET EndDealFlagWh = 1
WHERE WhCode = :wh;

-- @statement open read open
SELECT COUNT(*)
FROM Gy_Warehouse
WHERE EndDealFlagWh = 0;

-- @statement period step unless open
UPDATE Gy_kjrlb
SET Kfjzbz = 1
WHERE KjYear = :year
AND Period = :period;

-- @statement reset step unless open
UPDATE Gy_Warehouse
SET EndDealFlagWh = 0
WHERE EndDealFlagWh <> 0;
