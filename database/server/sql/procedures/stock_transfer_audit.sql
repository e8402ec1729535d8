-- The audit of a transfer: its mark (Checker) set where it and the costing's posting
-- (ChalkitupMan) are blank; while the option KF_Check is off that is all (the save wrote the
-- generated documents), while it is on the two documents it generates are then written
-- unaudited, dated the login date: the receipt (调拨入库, 1203) into the incoming warehouse and the
-- issue (调拨出库, 1206) out of the outgoing one, each under the next number of its numbering rule
-- that no document of its kind holds and an id of the stock documents' id counter, their lines the
-- transfer's lines on each side's goods area, and linked to the transfer (InMainId, OutMainId) and
-- its lines (InOutSubId1, InOutSubId2).
--
-- SQLite: the client runs these statements in its transaction. PostgreSQL: they are the body of
-- the owner's function xt_audit_transfer, made from this file, which asks the operator's audit
-- right for transfers (Kf_DBD_check, transferAuditRights()) before any lock: an operator's login
-- holds no UPDATE of the mark nor of the links (functionWrittenColumns()), so writes neither the
-- mark nor the generated documents itself. The client checks both documents as their own saves
-- would check them before it calls (stock_transfer.cpp): the counters every stock document draws
-- from are locked only from here to the commit.
--
-- `auditor` is the operator's name (the mark takes it trimmed, the documents' Maker as given),
-- `logindate` the login's date, `accyear` and `accperiod` the login's period (the numbers'
-- scope), `assiunits` 1 where the options keep auxiliary units (a line's auxiliary cells are then
-- written while its row names a unit). Refused: `checkoff` (the option off), `nodocument`,
-- `audited`, `posted` (the costing posted it), `loginperiod` (no period of the login date open in
-- the login's year), `norule` (a bill code without a numbering rule) and `numbers` (a number
-- longer than its rule allows, or one another workstation stored at the same moment). Answers 1
-- where it wrote the documents, 0 where KF_Check is off and it set the mark alone.

-- @procedure xt_audit_transfer
-- @parameter id bigint
-- @parameter auditor text
-- @parameter logindate date
-- @parameter accyear integer
-- @parameter accperiod integer
-- @parameter assiunits integer
-- @parameter generates integer
-- @variable blanks text
-- @variable checkon integer
-- @variable done integer
-- @variable billnum text
-- @variable whin citext
-- @variable whout citext
-- @variable deptin text
-- @variable deptout text
-- @variable classin text
-- @variable classout text
-- @variable person text
-- @variable prj text
-- @variable remark text
-- @variable year integer
-- @variable period integer
-- @variable open integer
-- @variable samet integer
-- @variable passing integer
-- @variable receipt bigint
-- @variable issue bigint
-- @variable rcode citext
-- @variable rmode integer
-- @variable rprefix text
-- @variable rglida integer
-- @variable rlen integer
-- @variable rdraw integer
-- @variable rwh text
-- @variable ryear text
-- @variable rper text
-- @variable rfixed integer
-- @variable rserial bigint
-- @variable rmiss integer
-- @variable rfree bigint
-- @variable rnum text
-- @variable icode citext
-- @variable imode integer
-- @variable iprefix text
-- @variable iglida integer
-- @variable ilen integer
-- @variable idraw integer
-- @variable iwh text
-- @variable iyear text
-- @variable iper text
-- @variable ifixed integer
-- @variable iserial bigint
-- @variable imiss integer
-- @variable ifree bigint
-- @variable inum text

-- The login date's period (the first of its year's calendar rows that hold it, and whether one
-- of them is open in the login's year), and the blanks QString::trimmed() takes off, which the
-- programs trim the transfer's texts of.
-- @statement period sqlite read year period open blanks
SELECT (
        SELECT k.KjYear
        FROM Gy_kjrlb k
        WHERE k.qsrq <= :logindate
        AND k.zzrq >= :logindate
        AND k.KjYear = CAST(strftime('%Y', :logindate) AS INTEGER)
        ORDER BY k.KjYear, k.Period
        LIMIT 1
    ),
    (
        SELECT k.Period
        FROM Gy_kjrlb k
        WHERE k.qsrq <= :logindate
        AND k.zzrq >= :logindate
        AND k.KjYear = CAST(strftime('%Y', :logindate) AS INTEGER)
        ORDER BY k.KjYear, k.Period
        LIMIT 1
    ),
    CASE
        WHEN EXISTS (
                SELECT 1
                FROM Gy_kjrlb k
                JOIN Gy_kjrlb o ON o.KjYear = :accyear AND o.Period = k.Period AND COALESCE(o.kfjzbz, 0) = 0
                WHERE k.qsrq <= :logindate
                AND k.zzrq >= :logindate
                AND k.KjYear = CAST(strftime('%Y', :logindate) AS INTEGER)
            ) THEN 1
        ELSE 0
    END,
    char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202,
        8232, 8233, 8239, 8287, 12288);

-- @statement period postgresql read year period open blanks
SELECT (
        SELECT k.KjYear
        FROM Gy_kjrlb k
        WHERE k.qsrq <= :logindate
        AND k.zzrq >= :logindate
        AND k.KjYear = CAST(EXTRACT(YEAR FROM CAST(:logindate AS date)) AS integer)
        ORDER BY k.KjYear, k.Period
        LIMIT 1
    ),
    (
        SELECT k.Period
        FROM Gy_kjrlb k
        WHERE k.qsrq <= :logindate
        AND k.zzrq >= :logindate
        AND k.KjYear = CAST(EXTRACT(YEAR FROM CAST(:logindate AS date)) AS integer)
        ORDER BY k.KjYear, k.Period
        LIMIT 1
    ),
    CASE
        WHEN EXISTS (
                SELECT 1
                FROM Gy_kjrlb k
                JOIN Gy_kjrlb o ON o.KjYear = :accyear AND o.Period = k.Period AND COALESCE(o.kfjzbz, 0) = 0
                WHERE k.qsrq <= :logindate
                AND k.zzrq >= :logindate
                AND k.KjYear = CAST(EXTRACT(YEAR FROM CAST(:logindate AS date)) AS integer)
            ) THEN 1
        ELSE 0
    END,
    concat(chr(9), chr(10), chr(11), chr(12), chr(13), chr(32), chr(133), chr(160), chr(5760), chr(8192), chr(8193),
        chr(8194), chr(8195), chr(8196), chr(8197), chr(8198), chr(8199), chr(8200), chr(8201), chr(8202), chr(8232),
        chr(8233), chr(8239), chr(8287), chr(12288));

-- @statement right function step
SELECT xt_require_function_right('Kf_DBD_check');

-- Whether the option KF_Check is on (a passage the unaudit takes too). `generates` is the
-- client's reading of it and may only ask for less: 0 sets the mark alone (the save wrote the
-- generated documents and they stay), 1 where the option is off refuses.
-- @text kfcheckon
SELECT CASE
        WHEN EXISTS (
                SELECT 1
                FROM Gy_AccInformation o
                WHERE o.SystemCode = 'kf'
                AND TRIM(o.ItemCode) = 'KF_Check'
            ) THEN 1
        ELSE 0
    END

-- @statement checkon read checkon
{{kfcheckon}};

-- @statement checkoff refuse checkoff when generates
SELECT 1
WHERE :checkon = 0;

-- The mark, where it and the costing's are blank, with the header the documents are written from.
-- @statement mark read done billnum whin whout deptin deptout classin classout person prj remark
UPDATE KF_MoveMain
SET Checker = TRIM(:auditor, :blanks)
WHERE MoveMainID = :id
AND TRIM(COALESCE(Checker, '')) = ''
AND TRIM(COALESCE(ChalkitupMan, '')) = ''
RETURNING 1, TRIM(COALESCE(BillNum, ''), :blanks), TRIM(COALESCE(WhCode2, ''), :blanks),
    TRIM(COALESCE(WhCode1, ''), :blanks), TRIM(COALESCE(DeptCode2, ''), :blanks),
    TRIM(COALESCE(DeptCode1, ''), :blanks), TRIM(COALESCE(Inclass, ''), :blanks),
    TRIM(COALESCE(Outclass, ''), :blanks), TRIM(COALESCE(PersonCode, ''), :blanks),
    TRIM(COALESCE(PrjCode, ''), :blanks), TRIM(COALESCE(Remark, ''), :blanks);

-- Nothing marked: no such transfer, one audited already, or one the costing posted.
-- @statement missing refuse nodocument unless done
SELECT 1
WHERE NOT EXISTS (
    SELECT 1
    FROM KF_MoveMain
    WHERE MoveMainID = :id
);

-- @statement audited refuse audited unless done
SELECT 1
FROM KF_MoveMain
WHERE MoveMainID = :id
AND TRIM(COALESCE(Checker, '')) <> '';

-- @statement posted refuse posted unless done
SELECT 1;

-- @statement markonly stop unless rows
SELECT 1
WHERE :generates = 1;

-- @statement loginperiod refuse loginperiod unless open
SELECT 1;

-- The lines' links first: the counters below are shared by every stock document, and stay locked
-- from the first draw to the commit.
-- @statement linelinks step
UPDATE KF_MoveSub
SET InOutSubId1 = MoveSubID, InOutSubId2 = MoveSubID
WHERE MoveMainID = :id;

-- The ids: the rules of the receipt's bill type locked in the order of their codes (SQLite's write
-- transaction holds the whole database) and each advanced, by two where the issue's rule is of
-- the same type (the receipt takes the first id, the issue the second), else by one and the
-- issue's type by one of its own.
-- @statement idlock postgresql step
SELECT BillCode
FROM Gy_BillNumber
WHERE TRIM(COALESCE(BillType, '')) = (
    SELECT TRIM(COALESCE(BillType, ''))
    FROM Gy_BillNumber
    WHERE BillCode = '1203'
)
ORDER BY BillCode
FOR UPDATE;

-- @statement types read samet
SELECT CASE
        WHEN EXISTS (
                SELECT 1
                FROM Gy_BillNumber r
                JOIN Gy_BillNumber i ON TRIM(COALESCE(i.BillType, '')) = TRIM(COALESCE(r.BillType, ''))
                WHERE r.BillCode = '1203'
                AND i.BillCode = '1206'
            ) THEN 1
        ELSE 0
    END;

-- @statement ids step
UPDATE Gy_BillNumber
SET IDNow = IDNow + CASE WHEN :samet = 1 THEN 2 ELSE 1 END
WHERE TRIM(COALESCE(BillType, '')) = (
    SELECT TRIM(COALESCE(BillType, ''))
    FROM Gy_BillNumber
    WHERE BillCode = '1203'
);

-- @statement issueidlock postgresql step unless samet
SELECT BillCode
FROM Gy_BillNumber
WHERE TRIM(COALESCE(BillType, '')) = (
    SELECT TRIM(COALESCE(BillType, ''))
    FROM Gy_BillNumber
    WHERE BillCode = '1206'
)
ORDER BY BillCode
FOR UPDATE;

-- @statement issueids step unless samet
UPDATE Gy_BillNumber
SET IDNow = IDNow + 1
WHERE TRIM(COALESCE(BillType, '')) = (
    SELECT TRIM(COALESCE(BillType, ''))
    FROM Gy_BillNumber
    WHERE BillCode = '1206'
);

-- The ids drawn (the receipt's the first of its rule's step, the issue's the last of its own; a
-- bill code without a rule refuses), the numbering rules of both bill codes, whether each numbers
-- (a mode of 0 or 1, a Glida of 0 to 2), and the parts of its number around the serial: the
-- warehouse by mode 1, the year by Glida 1 and 2, the period as two digits by Glida 2, and the
-- length they take of CodeLen.
-- @statement rules read receipt issue rcode rmode rprefix rglida rlen rdraw rwh ryear rper rfixed icode imode iprefix iglida ilen idraw iwh iyear iper ifixed else norule
SELECT r.IDNow - CASE WHEN :samet = 1 THEN 2 ELSE 1 END, i.IDNow - 1,
    TRIM(r.BillCode, :blanks), r.BillCodeMode, TRIM(COALESCE(r.Profix, ''), :blanks), r.Glida, r.CodeLen,
    CASE WHEN r.BillCodeMode IN (0, 1) AND r.Glida BETWEEN 0 AND 2 THEN 1 ELSE 0 END,
    CASE WHEN r.BillCodeMode = 1 THEN CAST(:whin AS TEXT) ELSE '' END,
    CASE WHEN r.Glida >= 1 THEN CAST(:accyear AS TEXT) ELSE '' END,
    CASE
        WHEN r.Glida <> 2 THEN ''
        WHEN LENGTH(CAST(:accperiod AS TEXT)) < 2 THEN '0' || CAST(:accperiod AS TEXT)
        ELSE CAST(:accperiod AS TEXT)
    END,
    CASE WHEN r.BillCodeMode = 1 THEN LENGTH(CAST(:whin AS TEXT)) ELSE 0 END
        + CASE WHEN r.Glida >= 1 THEN LENGTH(CAST(:accyear AS TEXT)) ELSE 0 END
        + CASE WHEN r.Glida = 2 THEN 2 ELSE 0 END,
    TRIM(i.BillCode, :blanks), i.BillCodeMode, TRIM(COALESCE(i.Profix, ''), :blanks), i.Glida, i.CodeLen,
    CASE WHEN i.BillCodeMode IN (0, 1) AND i.Glida BETWEEN 0 AND 2 THEN 1 ELSE 0 END,
    CASE WHEN i.BillCodeMode = 1 THEN CAST(:whout AS TEXT) ELSE '' END,
    CASE WHEN i.Glida >= 1 THEN CAST(:accyear AS TEXT) ELSE '' END,
    CASE
        WHEN i.Glida <> 2 THEN ''
        WHEN LENGTH(CAST(:accperiod AS TEXT)) < 2 THEN '0' || CAST(:accperiod AS TEXT)
        ELSE CAST(:accperiod AS TEXT)
    END,
    CASE WHEN i.BillCodeMode = 1 THEN LENGTH(CAST(:whout AS TEXT)) ELSE 0 END
        + CASE WHEN i.Glida >= 1 THEN LENGTH(CAST(:accyear AS TEXT)) ELSE 0 END
        + CASE WHEN i.Glida = 2 THEN 2 ELSE 0 END
FROM Gy_BillNumber r, Gy_BillNumber i
WHERE r.BillCode = '1203'
AND i.BillCode = '1206';

-- Each counter that numbers (Gy_Maxnum, the rows of its rule's scope) advanced by one, the receipt's
-- and the issue's in one statement as the stock documents' draw advances them, each serial the
-- highest before the step; a scope without a row makes it, under the lock on the counter's name
-- every workstation's first draw of it takes, with the serial 1.
-- @statement counters step
UPDATE Gy_Maxnum
SET NowNumber = COALESCE(NowNumber, 0) + 1
WHERE (:rdraw = 1 AND BillCode = :rcode AND (:rglida < 1 OR KjYear = :accyear) AND (:rglida <> 2 OR Period = :accperiod) AND (:rmode <> 1 OR WhCode = :whin))
OR (:idraw = 1 AND BillCode = :icode AND (:iglida < 1 OR KjYear = :accyear) AND (:iglida <> 2 OR Period = :accperiod) AND (:imode <> 1 OR WhCode = :whout));

-- @statement drawn read rmiss rserial imiss iserial
SELECT CASE WHEN :rdraw = 1 AND NOT EXISTS (
            SELECT 1
            FROM Gy_Maxnum
            WHERE BillCode = :rcode AND (:rglida < 1 OR KjYear = :accyear) AND (:rglida <> 2 OR Period = :accperiod) AND (:rmode <> 1 OR WhCode = :whin)
        ) THEN 1 ELSE 0 END,
    (
        SELECT MAX(NowNumber) - 1
        FROM Gy_Maxnum
        WHERE :rdraw = 1
        AND BillCode = :rcode AND (:rglida < 1 OR KjYear = :accyear) AND (:rglida <> 2 OR Period = :accperiod) AND (:rmode <> 1 OR WhCode = :whin)
    ),
    CASE WHEN :idraw = 1 AND NOT EXISTS (
            SELECT 1
            FROM Gy_Maxnum
            WHERE BillCode = :icode AND (:iglida < 1 OR KjYear = :accyear) AND (:iglida <> 2 OR Period = :accperiod) AND (:imode <> 1 OR WhCode = :whout)
        ) THEN 1 ELSE 0 END,
    (
        SELECT MAX(NowNumber) - 1
        FROM Gy_Maxnum
        WHERE :idraw = 1
        AND BillCode = :icode AND (:iglida < 1 OR KjYear = :accyear) AND (:iglida <> 2 OR Period = :accperiod) AND (:imode <> 1 OR WhCode = :whout)
    );

-- @statement rcounterlock postgresql step when rmiss
SELECT pg_advisory_xact_lock(hashtextextended(LOWER('counter' || chr(31) || 'gy_maxnum' || chr(31) || 'billcode='
    || CAST(:rcode AS text)
    || CASE WHEN :rglida >= 1 THEN chr(31) || 'kjyear=' || CAST(:accyear AS text) ELSE '' END
    || CASE WHEN :rglida = 2 THEN chr(31) || 'period=' || CAST(:accperiod AS text) ELSE '' END
    || CASE WHEN :rmode = 1 THEN chr(31) || 'whcode=' || CAST(:whin AS text) ELSE '' END), 0));

-- @statement rcounteragain step when rmiss
UPDATE Gy_Maxnum
SET NowNumber = COALESCE(NowNumber, 0) + 1
WHERE BillCode = :rcode AND (:rglida < 1 OR KjYear = :accyear) AND (:rglida <> 2 OR Period = :accperiod) AND (:rmode <> 1 OR WhCode = :whin);

-- @statement rdrawnagain read rmiss rserial when rmiss
SELECT CASE WHEN COUNT(*) > 0 THEN 0 ELSE 1 END, COALESCE(MAX(NowNumber) - 1, 1)
FROM Gy_Maxnum
WHERE BillCode = :rcode AND (:rglida < 1 OR KjYear = :accyear) AND (:rglida <> 2 OR Period = :accperiod) AND (:rmode <> 1 OR WhCode = :whin);

-- @statement rmade step when rmiss
INSERT INTO Gy_Maxnum (BillCode, KjYear, Period, WhCode, NowNumber)
SELECT CAST(:rcode AS TEXT), CASE WHEN :rglida >= 1 THEN CAST(:accyear AS INTEGER) END,
    CASE WHEN :rglida = 2 THEN CAST(:accperiod AS INTEGER) END, CASE WHEN :rmode = 1 THEN CAST(:whin AS TEXT) END, 2
WHERE :rmiss = 1;

-- @statement icounterlock postgresql step when imiss
SELECT pg_advisory_xact_lock(hashtextextended(LOWER('counter' || chr(31) || 'gy_maxnum' || chr(31) || 'billcode='
    || CAST(:icode AS text)
    || CASE WHEN :iglida >= 1 THEN chr(31) || 'kjyear=' || CAST(:accyear AS text) ELSE '' END
    || CASE WHEN :iglida = 2 THEN chr(31) || 'period=' || CAST(:accperiod AS text) ELSE '' END
    || CASE WHEN :imode = 1 THEN chr(31) || 'whcode=' || CAST(:whout AS text) ELSE '' END), 0));

-- @statement icounteragain step when imiss
UPDATE Gy_Maxnum
SET NowNumber = COALESCE(NowNumber, 0) + 1
WHERE BillCode = :icode AND (:iglida < 1 OR KjYear = :accyear) AND (:iglida <> 2 OR Period = :accperiod) AND (:imode <> 1 OR WhCode = :whout);

-- @statement idrawnagain read imiss iserial when imiss
SELECT CASE WHEN COUNT(*) > 0 THEN 0 ELSE 1 END, COALESCE(MAX(NowNumber) - 1, 1)
FROM Gy_Maxnum
WHERE BillCode = :icode AND (:iglida < 1 OR KjYear = :accyear) AND (:iglida <> 2 OR Period = :accperiod) AND (:imode <> 1 OR WhCode = :whout);

-- @statement imade step when imiss
INSERT INTO Gy_Maxnum (BillCode, KjYear, Period, WhCode, NowNumber)
SELECT CAST(:icode AS TEXT), CASE WHEN :iglida >= 1 THEN CAST(:accyear AS INTEGER) END,
    CASE WHEN :iglida = 2 THEN CAST(:accperiod AS INTEGER) END, CASE WHEN :imode = 1 THEN CAST(:whout AS TEXT) END, 2
WHERE :imiss = 1;

-- A number another document of the kind holds is passed over, the counter advanced past it as a
-- draw for each would: the first serial from the drawn one whose number is free, and its number.
-- @statement free sqlite read rfree rnum ifree inum passing
WITH RECURSIVE r(s) AS (
    SELECT CAST(:rserial AS BIGINT)
    UNION ALL
    SELECT s + 1
    FROM r
    WHERE EXISTS (
        SELECT 1
        FROM Gy_InOutMain
        WHERE BillCode = '1203'
        AND BillNum = CAST(:rprefix AS TEXT) || CAST(:rwh AS TEXT) || CAST(:ryear AS TEXT) || CAST(:rper AS TEXT)
            || substr(hex(zeroblob(MAX(CAST(:rlen AS INTEGER) - CAST(:rfixed AS INTEGER) - LENGTH(CAST(s AS TEXT)), 0))), 1, MAX(CAST(:rlen AS INTEGER) - CAST(:rfixed AS INTEGER) - LENGTH(CAST(s AS TEXT)), 0)) || CAST(s AS TEXT)
    )
),
i(s) AS (
    SELECT CAST(:iserial AS BIGINT)
    UNION ALL
    SELECT s + 1
    FROM i
    WHERE EXISTS (
        SELECT 1
        FROM Gy_InOutMain
        WHERE BillCode = '1206'
        AND BillNum = CAST(:iprefix AS TEXT) || CAST(:iwh AS TEXT) || CAST(:iyear AS TEXT) || CAST(:iper AS TEXT)
            || substr(hex(zeroblob(MAX(CAST(:ilen AS INTEGER) - CAST(:ifixed AS INTEGER) - LENGTH(CAST(s AS TEXT)), 0))), 1, MAX(CAST(:ilen AS INTEGER) - CAST(:ifixed AS INTEGER) - LENGTH(CAST(s AS TEXT)), 0)) || CAST(s AS TEXT)
    )
)
SELECT f.r, CASE WHEN f.r IS NOT NULL THEN CAST(:rprefix AS TEXT) || CAST(:rwh AS TEXT) || CAST(:ryear AS TEXT) || CAST(:rper AS TEXT)
            || substr(hex(zeroblob(MAX(CAST(:rlen AS INTEGER) - CAST(:rfixed AS INTEGER) - LENGTH(CAST(f.r AS TEXT)), 0))), 1, MAX(CAST(:rlen AS INTEGER) - CAST(:rfixed AS INTEGER) - LENGTH(CAST(f.r AS TEXT)), 0)) || CAST(f.r AS TEXT) END,
    f.i, CASE WHEN f.i IS NOT NULL THEN CAST(:iprefix AS TEXT) || CAST(:iwh AS TEXT) || CAST(:iyear AS TEXT) || CAST(:iper AS TEXT)
            || substr(hex(zeroblob(MAX(CAST(:ilen AS INTEGER) - CAST(:ifixed AS INTEGER) - LENGTH(CAST(f.i AS TEXT)), 0))), 1, MAX(CAST(:ilen AS INTEGER) - CAST(:ifixed AS INTEGER) - LENGTH(CAST(f.i AS TEXT)), 0)) || CAST(f.i AS TEXT) END,
    CASE WHEN f.r > CAST(:rserial AS BIGINT) OR f.i > CAST(:iserial AS BIGINT) THEN 1 ELSE 0 END
FROM (
    SELECT (
            SELECT MAX(s)
            FROM r
        ) AS r,
        (
            SELECT MAX(s)
            FROM i
        ) AS i
) f;

-- @statement free postgresql read rfree rnum ifree inum passing
WITH RECURSIVE r(s) AS (
    SELECT CAST(:rserial AS BIGINT)
    UNION ALL
    SELECT s + 1
    FROM r
    WHERE EXISTS (
        SELECT 1
        FROM Gy_InOutMain
        WHERE BillCode = '1203'
        AND BillNum = CAST(CAST(:rprefix AS text) || CAST(:rwh AS text) || CAST(:ryear AS text) || CAST(:rper AS text)
            || repeat('0', CAST(:rlen AS integer) - CAST(:rfixed AS integer) - length(CAST(s AS text))) || CAST(s AS text) AS citext)
    )
),
i(s) AS (
    SELECT CAST(:iserial AS BIGINT)
    UNION ALL
    SELECT s + 1
    FROM i
    WHERE EXISTS (
        SELECT 1
        FROM Gy_InOutMain
        WHERE BillCode = '1206'
        AND BillNum = CAST(CAST(:iprefix AS text) || CAST(:iwh AS text) || CAST(:iyear AS text) || CAST(:iper AS text)
            || repeat('0', CAST(:ilen AS integer) - CAST(:ifixed AS integer) - length(CAST(s AS text))) || CAST(s AS text) AS citext)
    )
)
SELECT f.r, CASE WHEN f.r IS NOT NULL THEN CAST(:rprefix AS text) || CAST(:rwh AS text) || CAST(:ryear AS text) || CAST(:rper AS text)
            || repeat('0', CAST(:rlen AS integer) - CAST(:rfixed AS integer) - length(CAST(f.r AS text))) || CAST(f.r AS text) END,
    f.i, CASE WHEN f.i IS NOT NULL THEN CAST(:iprefix AS text) || CAST(:iwh AS text) || CAST(:iyear AS text) || CAST(:iper AS text)
            || repeat('0', CAST(:ilen AS integer) - CAST(:ifixed AS integer) - length(CAST(f.i AS text))) || CAST(f.i AS text) END,
    CASE WHEN f.r > CAST(:rserial AS bigint) OR f.i > CAST(:iserial AS bigint) THEN 1 ELSE 0 END
FROM (
    SELECT (
            SELECT MAX(s)
            FROM r
        ) AS r,
        (
            SELECT MAX(s)
            FROM i
        ) AS i
) f;

-- @statement passed step when passing
UPDATE Gy_Maxnum
SET NowNumber = COALESCE(NowNumber, 0) + CASE
        WHEN BillCode = :rcode AND (:rglida < 1 OR KjYear = :accyear) AND (:rglida <> 2 OR Period = :accperiod) AND (:rmode <> 1 OR WhCode = :whin) THEN CAST(:rfree AS BIGINT) - CAST(:rserial AS BIGINT)
        ELSE CAST(:ifree AS BIGINT) - CAST(:iserial AS BIGINT)
    END
WHERE (:rdraw = 1 AND CAST(:rfree AS BIGINT) > CAST(:rserial AS BIGINT) AND BillCode = :rcode AND (:rglida < 1 OR KjYear = :accyear) AND (:rglida <> 2 OR Period = :accperiod) AND (:rmode <> 1 OR WhCode = :whin))
OR (:idraw = 1 AND CAST(:ifree AS BIGINT) > CAST(:iserial AS BIGINT) AND BillCode = :icode AND (:iglida < 1 OR KjYear = :accyear) AND (:iglida <> 2 OR Period = :accperiod) AND (:imode <> 1 OR WhCode = :whout));

-- The headers, each under its number (a number stored meanwhile by another workstation writes
-- nothing, and is refused), then their lines from the transfer's, in its order: the material
-- spelt as the master holds it, the side's goods area, the empty batch as the empty text, the
-- prices and amounts 0 where the line holds none, the auxiliary cells while the options keep
-- auxiliary units and the line names a unit.
-- @statement headers step
INSERT INTO Gy_InOutMain (InOutMainID, BillCode, KFChecker, kjYear, Period, OperType, InOutFlag, BillDate, BillNum,
    WhCode, InOutClassCode, DeptCode, OperbillNum, PersonCode, Remark, PrjCode, Maker, RedBlueFlag)
VALUES (:receipt, '1203', '', :year, :period, '调拨入库', 1, :logindate, :rnum, :whin, NULLIF(:classin, ''),
        NULLIF(:deptin, ''), NULLIF(:billnum, ''), NULLIF(:person, ''), :remark, NULLIF(:prj, ''), :auditor, 0),
    (:issue, '1206', '', :year, :period, '调拨出库', 0, :logindate, :inum, :whout, NULLIF(:classout, ''),
        NULLIF(:deptout, ''), NULLIF(:billnum, ''), NULLIF(:person, ''), :remark, NULLIF(:prj, ''), :auditor, 0)
ON CONFLICT (BillCode, BillNum) DO NOTHING;

-- A number longer than its rule allows, or one another workstation stored meanwhile (its header
-- not written).
-- @statement numbers refuse numbers
SELECT 1
WHERE (:rdraw = 1 AND CAST(:rlen AS INTEGER) - CAST(:rfixed AS INTEGER) - LENGTH(CAST(:rfree AS TEXT)) < 0)
OR (:idraw = 1 AND CAST(:ilen AS INTEGER) - CAST(:ifixed AS INTEGER) - LENGTH(CAST(:ifree AS TEXT)) < 0)
OR (
    SELECT COUNT(*)
    FROM Gy_InOutMain
    WHERE InOutMainID IN (:receipt, :issue)
) <> 2;

-- @statement lines step
INSERT INTO Gy_InOutSub (InOutSubID, InOutMainID, MNumber, MArea, BatchNum, Price, PlanMoney, InvalidDate, PlanPrice,
    GradeCode, AssiUnitCode, ConverRate1, ConverRate2, EMoney, FactReceiptQuan, AssiReceiptQuan, IssueMoney,
    FactIssueQuan, AssiIssueQuan)
SELECT ROW_NUMBER() OVER (ORDER BY s.MoveSubID), CAST(:receipt AS BIGINT),
    COALESCE(TRIM(COALESCE((
        SELECT TRIM(m.MNumber)
        FROM Gy_Material m
        WHERE m.MNumber = s.MNumber
    ), s.MNumber)), ''),
    NULLIF(TRIM(s.MArea2), ''), COALESCE(TRIM(s.BatchNum), ''), COALESCE(s.Price, 0), COALESCE(s.PlanMoney, 0),
    s.InvalidDate, COALESCE(s.PlanPrice, 0), NULLIF(TRIM(s.GradeCode), ''),
    CASE WHEN :assiunits = 1 THEN NULLIF(TRIM(s.AssiUnitCode), '') END,
    CASE WHEN :assiunits = 1 AND NULLIF(TRIM(s.AssiUnitCode), '') IS NOT NULL THEN NULLIF(COALESCE(s.ConverRate1, 0), 0) END,
    CASE WHEN :assiunits = 1 AND NULLIF(TRIM(s.AssiUnitCode), '') IS NOT NULL THEN NULLIF(COALESCE(s.ConverRate2, 0), 0) END,
    COALESCE(s.EMoney, 0), COALESCE(s.Quan, 0), CASE WHEN :assiunits = 1 AND NULLIF(TRIM(s.AssiUnitCode), '') IS NOT NULL THEN NULLIF(COALESCE(s.AssiQuan, 0), 0) END, NULL, NULL, NULL
FROM KF_MoveSub s
WHERE s.MoveMainID = :id
UNION ALL
SELECT ROW_NUMBER() OVER (ORDER BY s.MoveSubID), CAST(:issue AS BIGINT),
    COALESCE(TRIM(COALESCE((
        SELECT TRIM(m.MNumber)
        FROM Gy_Material m
        WHERE m.MNumber = s.MNumber
    ), s.MNumber)), ''),
    NULLIF(TRIM(s.MArea1), ''), COALESCE(TRIM(s.BatchNum), ''), COALESCE(s.Price, 0), COALESCE(s.PlanMoney, 0),
    s.InvalidDate, COALESCE(s.PlanPrice, 0), NULLIF(TRIM(s.GradeCode), ''),
    CASE WHEN :assiunits = 1 THEN NULLIF(TRIM(s.AssiUnitCode), '') END,
    CASE WHEN :assiunits = 1 AND NULLIF(TRIM(s.AssiUnitCode), '') IS NOT NULL THEN NULLIF(COALESCE(s.ConverRate1, 0), 0) END,
    CASE WHEN :assiunits = 1 AND NULLIF(TRIM(s.AssiUnitCode), '') IS NOT NULL THEN NULLIF(COALESCE(s.ConverRate2, 0), 0) END,
    NULL, NULL, NULL, COALESCE(s.EMoney, 0), COALESCE(s.Quan, 0), CASE WHEN :assiunits = 1 AND NULLIF(TRIM(s.AssiUnitCode), '') IS NOT NULL THEN NULLIF(COALESCE(s.AssiQuan, 0), 0) END
FROM KF_MoveSub s
WHERE s.MoveMainID = :id;

-- @statement links count
UPDATE KF_MoveMain
SET InMainId = :receipt, OutMainId = :issue
WHERE MoveMainID = :id;

