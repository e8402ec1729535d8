-- The administrator's correction of one position of current stock (correctCurrentStock(),
-- common/documents/stock/current_stock.h): the position's warehouse under a share lock, the
-- position locked, the quantity the window showed compared, then the new quantity written to
-- Kf_NowQuan and its trail to Kf_NowQuanAdjust (the old and new quantity, their difference, the
-- operator and the time it counts at).
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_correct_stock, made from this file. It answers the rows it wrote;
-- every other outcome is a refusal, and nothing is written: `notmanager` (the operator named
-- carries no manager flag), `missing` (no such position any more), `changed` (the position
-- moved to another warehouse or no longer holds the quantity shown), `unchanged` (it holds the
-- new quantity already) and `unfit` (a quantity that is not finite or does not fit a float
-- column, or a difference that does not).
--
-- `operatorcode` is the operator the window logged in as, `operatorname` the name its trail
-- gives him; inside the function, whose caller is an operator's own login, the trail names the
-- operator of the login instead, as his session names him.

-- @procedure xt_correct_stock
-- @parameter id bigint
-- @parameter shown double precision
-- @parameter quantity double precision
-- @parameter operatorcode text
-- @parameter operatorname text
-- The position's warehouse as the key compares it, without regard to letter case: a citext
-- column compared with a text value would compare its letters' case too.
-- @variable wh citext
-- @variable closed integer
-- @variable mnumber text
-- @variable rowwh text
-- @variable whcode text
-- @variable marea text
-- @variable batch text
-- @variable prj text
-- @variable grade text
-- @variable assi text
-- @variable held double precision
-- @variable counts timestamp
-- @variable unfit integer
-- @variable changed integer
-- @variable unchanged integer

-- @statement manager refuse notmanager
SELECT 1
WHERE NOT EXISTS (
    SELECT 1
    FROM Gy_Czygl
    WHERE czybm = CAST(:operatorcode AS citext)
    AND ManagerFlag = 1
);

-- The function's caller is an operator's login: whatever operator it names, the login itself
-- must be the account set's administrator (42501 else; the owner's logins pass).
-- @statement administrator function step
SELECT xt_require_manager();

-- @statement position read wh else missing
SELECT TRIM(WhCode)
FROM Kf_NowQuan
WHERE NowQuanID = :id;

-- The warehouse's row first, under the share lock a document save takes: a month-end close or a
-- rebuild of its stock (which lock it for update) and the correction run one after the other,
-- so a close's ledger counts the correction or comes before it.
-- @statement warehouse postgresql read closed
SELECT EndDealFlagWh
FROM Gy_Warehouse
WHERE WhCode = :wh
FOR SHARE;

-- SQLite's write transaction holds the whole database: no lock to take.
-- @statement warehouse sqlite read closed
SELECT EndDealFlagWh
FROM Gy_Warehouse
WHERE WhCode = :wh;

-- @statement position postgresql read mnumber rowwh whcode marea batch prj grade assi held else missing
SELECT MNumber, TRIM(WhCode), WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan
FROM Kf_NowQuan
WHERE NowQuanID = :id
FOR UPDATE;

-- @statement position sqlite read mnumber rowwh whcode marea batch prj grade assi held else missing
SELECT MNumber, TRIM(WhCode), WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, EndQuan
FROM Kf_NowQuan
WHERE NowQuanID = :id;

-- The figures judged once: each the correction writes must be finite and fit a float column
-- (the difference is tested by halves, which no two finite figures take beyond the range); two
-- quantities are the same within a billionth of the larger (or of 1), compared by halves too.
-- @statement judged read unfit changed unchanged
SELECT CASE WHEN ABS(v.q) <= 1.7976931348623157e308
        AND ABS(v.s) <= 1.7976931348623157e308
        AND ABS(v.q / 2 - v.h / 2) <= 1.7976931348623157e308 / 2 THEN 0 ELSE 1 END,
    CASE WHEN CAST(:rowwh AS TEXT) = CAST(:wh AS TEXT)
        AND (ABS(v.h / 2 - v.s / 2) <= 0.0000000005
            OR ABS(v.h / 2 - v.s / 2) <= 0.0000000005 * ABS(v.h)
            OR ABS(v.h / 2 - v.s / 2) <= 0.0000000005 * ABS(v.s)) THEN 0 ELSE 1 END,
    CASE WHEN ABS(v.h / 2 - v.q / 2) <= 0.0000000005
        OR ABS(v.h / 2 - v.q / 2) <= 0.0000000005 * ABS(v.h)
        OR ABS(v.h / 2 - v.q / 2) <= 0.0000000005 * ABS(v.q) THEN 1 ELSE 0 END
FROM (
    SELECT CAST(:quantity AS DOUBLE PRECISION) AS q, CAST(:shown AS DOUBLE PRECISION) AS s,
        CAST(:held AS DOUBLE PRECISION) AS h
) v;

-- @statement unfit refuse unfit when unfit
SELECT 1;

-- @statement changed refuse changed when changed
SELECT 1;

-- @statement unchanged refuse unchanged when unchanged
SELECT 1;

-- The administrator's writer of current stock (claimStockWrite(), StockWriter::Manager), which
-- the stock guards ask of an operator's login; an account set whose server functions predate
-- the guards has no such function and nothing to ask.
-- @statement writer postgresql step
DO $$
BEGIN
    IF to_regprocedure('xt_stock_writer(text)') IS NOT NULL THEN
        PERFORM xt_stock_writer('manager');
    END IF;
END
$$;

-- @statement quantity count
UPDATE Kf_NowQuan
SET EndQuan = :quantity
WHERE NowQuanID = :id;

-- The time the correction counts at: now when the warehouse has the calendar period of now
-- open; when it has closed it (the period closed, or the warehouse closed inside the first open
-- period, EndDealFlagWh), the start of the first later period it has open, as a document after
-- a close must be dated there; now again when no later period is open or the calendar begins
-- after now. Read under the warehouse's share lock, so a close of it is committed or not begun.
-- @statement counts postgresql read counts
SELECT COALESCE((
    SELECT CASE WHEN p.KjYear * 100 + p.Period > n.k THEN CAST(p.qsrq AS timestamp) END
    FROM Gy_kjrlb p
    WHERE p.KjYear * 100 + p.Period >= n.k
    AND COALESCE(p.Kfjzbz, 0) = 0
    AND NOT (COALESCE(:closed, 0) <> 0 AND p.KjYear * 100 + p.Period = (
        SELECT MIN(KjYear * 100 + Period)
        FROM Gy_kjrlb
        WHERE Kfjzbz = 0
    ))
    ORDER BY p.KjYear, p.Period
    LIMIT 1
), LOCALTIMESTAMP(0))
FROM (
    SELECT MAX(KjYear * 100 + Period) AS k
    FROM Gy_kjrlb
    WHERE qsrq <= LOCALTIMESTAMP(0)
) n;

-- @statement counts sqlite read counts
SELECT COALESCE((
    SELECT CASE WHEN p.KjYear * 100 + p.Period > n.k THEN datetime(p.qsrq) END
    FROM Gy_kjrlb p
    WHERE p.KjYear * 100 + p.Period >= n.k
    AND COALESCE(p.Kfjzbz, 0) = 0
    AND NOT (COALESCE(:closed, 0) <> 0 AND p.KjYear * 100 + p.Period = (
        SELECT MIN(KjYear * 100 + Period)
        FROM Gy_kjrlb
        WHERE Kfjzbz = 0
    ))
    ORDER BY p.KjYear, p.Period
    LIMIT 1
), datetime('now', 'localtime'))
FROM (
    SELECT MAX(KjYear * 100 + Period) AS k
    FROM Gy_kjrlb
    WHERE qsrq <= datetime('now', 'localtime')
) n;

-- An operator's own login is named as his session names him (role and name), whatever the
-- client passed; the owner's logins write the name they pass.
-- @statement operator function read operatorname
SELECT COALESCE((
    SELECT TRIM(r.RoleName) || '.' || TRIM(c.czymc)
    FROM Gy_Czygl c
    JOIN Sys_Role r ON r.RoleCode = c.RoleCode
    WHERE c.czybm = CAST(xt_login_operator() AS citext)
), :operatorname);

-- @statement trail count
INSERT INTO Kf_NowQuanAdjust (MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode, OldQuan, NewQuan, Quan, Operator, AdjustTime)
VALUES (:mnumber, :whcode, :marea, :batch, :prj, :grade, :assi, :held, :quantity,
    CAST(:quantity AS DOUBLE PRECISION) - CAST(:held AS DOUBLE PRECISION), :operatorname, :counts);
