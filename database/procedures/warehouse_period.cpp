#include "database/procedures/warehouse_period.h"

#include "database/server/procedure_functions.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace qorv {

namespace {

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
// movement rows of their own (the rebuild, sql/procedures/stock_rebuild.sql, counts them so).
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

int rebuildCurrentStock(Connection& conn, const QString& whCode)
{
    // The locks, the delete and the rebuild of the warehouse's stock: the procedure's file (on
    // PostgreSQL the owner's function, which asks the operator's right itself).
    static const ProcedureText& rebuild = server::procedureText(QStringLiteral("stock_rebuild"));
    Transaction tx(conn);
    const int positions = runProcedure(conn, rebuild, {{"wh", whCode.trimmed()}});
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
