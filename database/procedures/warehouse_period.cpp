#include "database/procedures/warehouse_period.h"

#include "database/procedures/stock_posting.h"
#include "database/procedures/stock_writer.h"
#include "database/procedures/stock_deletes.h"
#include "platform/db/connection.h"

namespace qorv {

namespace {

const QString positionColumns = QStringLiteral("MNumber, WhCode, MArea, BatchNum, PrjCode, GradeCode, AssiUnitCode");

// The four arguments of the closing procedures: operator name, year, period, warehouse.
struct ClosingArgs
{
    int year = 0;
    int period = 0;
    QString whCode;
};

ClosingArgs closingArgs(const QVariantList& args, const char* name)
{
    if (args.size() != 4)
        throw DbError(DbError::Other,
                      QStringLiteral("%1 takes the operator, year, period and warehouse.").arg(QLatin1String(name)));
    return {args.at(1).toInt(), args.at(2).toInt(), args.at(3).toString().trimmed()};
}

// A closing procedure's body: its arguments read (refused under `name` when they are not four),
// then `step` on the warehouse's month.
QVariantList onWarehouseMonth(Connection& conn, const QVariantList& args, const char* name,
                              void (*step)(Connection&, int, int, const QString&))
{
    const ClosingArgs a = closingArgs(args, name);
    step(conn, a.year, a.period, a.whCode);
    return {};
}

// The opening stock's lines (s) with their headers (h), counted once the end of the
// initialisation carried them into current stock (the KFStartIntoQuan option): they have no
// movement rows of their own.
const QString openingStockSource =
    QStringLiteral(" FROM Kf_StartSub s JOIN KF_StartMain h ON h.StartMainId = s.StartMainId "
                   "WHERE h.WhCode IS NOT NULL AND EXISTS (SELECT 1 FROM Gy_AccInformation WHERE SystemCode = 'KF' "
                   "AND ItemCode = 'KFStartIntoQuan' AND ItemValue = '1')");

}   // namespace

void closeWarehouseMonth(Connection& conn, int year, int period, const QString& whCode)
{
    Transaction tx(conn);
    conn.exec(QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagWh = 1 WHERE WhCode = ?"), {whCode.trimmed()});
    // The last warehouse closes the period, and the next one starts with every warehouse open.
    const int open = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Gy_Warehouse WHERE EndDealFlagWh = 0")).toInt();
    if (open == 0) {
        conn.exec(QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = 1 WHERE KjYear = ? AND Period = ?"), {year, period});
        conn.exec(QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagWh = 0 WHERE EndDealFlagWh <> 0"));
    }
    tx.commit();
}

void writeWarehouseLedger(Connection& conn, int year, int period, const QString& whCode)
{
    Transaction tx(conn);
    dropWarehouseLedger(conn, year, period, whCode);
    // Opening, received and issued quantity of each material of the warehouse, from what makes
    // its current stock, each row with the period it counts in (year * 100 + period): the
    // postings of the documents by their period, the opening stock before every period, and the
    // managers' corrections by the calendar period their time falls in (a raise received, a cut
    // issued). The ledger's closing is then the warehouse's stock at the period's end.
    const QString wh = whCode.trimmed();
    const int key = year * 100 + period;
    conn.exec(
        QStringLiteral("INSERT INTO KF_MateLedger (KjYear, Period, WhCode, MNumber, StartQuan, ReceiptQuan, IssueQuan) "
                       "SELECT ?, ?, ?, x.MNumber, SUM(CASE WHEN x.per < ? THEN x.q ELSE 0 END), "
                       "SUM(CASE WHEN x.per = ? AND x.q > 0 THEN x.q ELSE 0 END), "
                       "SUM(CASE WHEN x.per = ? AND x.q < 0 THEN -x.q ELSE 0 END) FROM ("
                       "SELECT TRIM(m.MNumber) AS MNumber, h.kjYear * 100 + h.Period AS per, m.Quan AS q "
                       "FROM Kf_NowQuanMove m JOIN Gy_InOutMain h ON h.InOutMainID = m.InOutMainID "
                       "WHERE m.WhCode = ? "
                       "UNION ALL SELECT TRIM(s.MNumber), 0, COALESCE(s.Quan, 0)")
            + openingStockSource
            + QStringLiteral(" AND TRIM(h.WhCode) = ? "
                             "UNION ALL SELECT TRIM(a.MNumber), COALESCE((SELECT MAX(k.KjYear * 100 + k.Period) "
                             "FROM Gy_kjrlb k WHERE k.qsrq <= a.AdjustTime), 0), a.Quan "
                             "FROM Kf_NowQuanAdjust a WHERE a.WhCode = ?"
                             ") x WHERE x.per <= ? GROUP BY x.MNumber"),
        {year, period, wh, key, key, key, wh, wh, wh, key});
    tx.commit();
}

void reopenWarehouseMonth(Connection& conn, int year, int period, const QString& whCode)
{
    Transaction tx(conn);
    conn.exec(QStringLiteral("UPDATE Gy_Warehouse SET EndDealFlagWh = 0 WHERE WhCode = ?"), {whCode.trimmed()});
    conn.exec(QStringLiteral("UPDATE Gy_kjrlb SET Kfjzbz = 0 WHERE KjYear = ? AND Period = ?"), {year, period});
    tx.commit();
}

void dropWarehouseLedger(Connection& conn, int year, int period, const QString& whCode)
{
    conn.exec(QStringLiteral("DELETE FROM KF_MateLedger WHERE KjYear = ? AND Period = ? AND WhCode = ?"),
              {year, period, whCode.trimmed()});
}

QString rebuildStockStatement(const QString& filter)
{
    // The opening stock went into current stock once, when the initialisation ended (marked by
    // the KFStartIntoQuan option), and has no movement rows: it is counted from its own lines,
    // positions as the carry made them.
    const QString opening =
        QStringLiteral(" UNION ALL SELECT TRIM(s.MNumber), TRIM(h.WhCode), TRIM(COALESCE(s.MArea, '')), "
                       "TRIM(COALESCE(s.BatchNum, '')), TRIM(COALESCE(h.PrjCode, '')), "
                       "TRIM(COALESCE(s.gradecode, '')), TRIM(COALESCE(s.AssiMeterage, '')), "
                       "COALESCE(s.Quan, 0), COALESCE(s.AssiQuan, 0)")
        + openingStockSource;
    // Sums that cancel out leave a rounding residue in floating point: a position whose sums
    // are within a millionth of a unit of zero holds nothing.
    return QStringLiteral("INSERT INTO Kf_NowQuan (") + positionColumns + QStringLiteral(", EndQuan, AssiQuan) SELECT ")
        + positionColumns + QStringLiteral(", SUM(Quan), SUM(AssiQuan) FROM (SELECT ") + positionColumns
        + QStringLiteral(", Quan, AssiQuan FROM Kf_NowQuanMove") + filter + QStringLiteral(" UNION ALL SELECT ")
        + positionColumns + QStringLiteral(", Quan, AssiQuan FROM Kf_NowQuanAdjust") + filter + opening
        + (filter.isEmpty() ? QString() : QStringLiteral(" AND TRIM(h.WhCode) = ?")) + QStringLiteral(") s GROUP BY ")
        + positionColumns + QStringLiteral(" HAVING ABS(SUM(Quan)) > 0.000001 OR ABS(SUM(AssiQuan)) > 0.000001");
}

int rebuildCurrentStock(Connection& conn, const QString& whCode)
{
    Transaction tx(conn);
    const QString wh = whCode.trimmed();
    const QString filter = wh.isEmpty() ? QString() : QStringLiteral(" WHERE WhCode = ?");
    const QVariantList ofWarehouse = wh.isEmpty() ? QVariantList() : QVariantList {wh};
    // Every posting into the warehouses waits until the rebuild is done: the posting locks
    // (PostgreSQL), then the warehouse rows, in code order, as a month close takes them.
    if (wh.isEmpty())
        lockEveryWarehouseAgainstPostings(conn);
    else
        lockWarehouseAgainstPostings(conn, wh);
    claimStockWrite(conn, StockWriter::Rebuild);
    conn.lockForUpdate(QStringLiteral("SELECT WhCode FROM Gy_Warehouse") + filter + QStringLiteral(" ORDER BY WhCode"),
                       ofWarehouse);
    const QVariantList params = wh.isEmpty() ? QVariantList() : QVariantList {wh, wh, wh};
    deleteStockRows(conn, StockRows::WarehouseStock, wh);
    const int positions = conn.exec(rebuildStockStatement(filter), params);
    tx.commit();
    return positions;
}

QVariantList checkProcedure(Connection& conn, const QVariantList& args)
{
    return onWarehouseMonth(conn, args, "KF_SP_Check", &closeWarehouseMonth);
}

QVariantList mateCheckProcedure(Connection& conn, const QVariantList& args)
{
    return onWarehouseMonth(conn, args, "KF_SP_MateCheck", &writeWarehouseLedger);
}

QVariantList unCheckProcedure(Connection& conn, const QVariantList& args)
{
    return onWarehouseMonth(conn, args, "KF_SP_UnCheck", &reopenWarehouseMonth);
}

QVariantList unMateCheckProcedure(Connection& conn, const QVariantList& args)
{
    const ClosingArgs a = closingArgs(args, "KF_SP_UnMateCheck");
    Transaction tx(conn);
    dropWarehouseLedger(conn, a.year, a.period, a.whCode);
    tx.commit();
    return {};
}

QVariantList modiWhNowQuanProcedure(Connection& conn, const QVariantList& args)
{
    rebuildCurrentStock(conn, args.isEmpty() ? QString() : args.first().toString());
    return {};
}

QVariantList modiNowQuanProcedure(Connection& conn, const QVariantList&)
{
    rebuildCurrentStock(conn);
    return {};
}

}   // namespace qorv
