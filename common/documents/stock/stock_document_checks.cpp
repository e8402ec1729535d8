#include "common/documents/stock/stock_document_checks.h"

#include "common/documents/accountset/stock_options.h"
#include "database/procedures/stock_posting.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"

namespace qorv {

std::optional<QString> documentPeriodRefusal(Connection& conn, const QDate& date, int& year, int& period)
{
    if (!date.isValid())
        return QStringLiteral("所选年度不正确!");
    static const ReadLockedSelect sql(QStringLiteral("SELECT KjYear, Period, kfjzbz FROM Gy_kjrlb WHERE qsrq <= ? "
                                                     "AND zzrq >= ? AND KjYear = ? ORDER BY KjYear, Period"));
    const RecordSet rs = conn.query(sql.of(conn), {date, date, date.year()}, 1);
    if (rs.isEmpty())
        return QStringLiteral("所选年度不正确!");
    const Row row = rs.first();
    if (row.toBool(2))   // kfjzbz
        return QStringLiteral("所选会计期间已经结帐,不能再填制单据!");
    year = row.toInt(0);
    period = row.toInt(1);
    return std::nullopt;
}

WarehouseClosed warehouseClosure(Connection& conn, const QString& whCode, const QDate& date, WarehouseClosing closing)
{
    const bool withCosting = closing == WarehouseClosing::StockAndCosting;
    const QVariant last =
        conn.scalar(withCosting ? QStringLiteral("SELECT MAX(Period) FROM Gy_kjrlb WHERE kfjzbz = 1 "
                                                 "AND KjYear = (SELECT MAX(KjYear) FROM Gy_kjrlb)")
                                : QStringLiteral("SELECT MAX(Period) FROM Gy_kjrlb WHERE kfjzbz = 1"));
    // No period closed: January follows for the one, no month for the other.
    int closed = last.isNull() ? (withCosting ? 0 : -1) : last.toInt();
    if (closed == 12)
        closed = 0;
    // The row is read (under its share lock) whatever the month.
    static const ReadLockedSelect sql(
        QStringLiteral("SELECT EndDealFlagWh, EndDealFlagChhs FROM Gy_Warehouse WHERE WhCode = ?"));
    const RecordSet wh = conn.query(sql.of(conn), {whCode.trimmed()});
    if (wh.isEmpty() || date.month() != closed + 1)
        return WarehouseClosed::Open;
    if (wh.first().toBool(0))   // EndDealFlagWh
        return WarehouseClosed::ByStock;
    if (withCosting && wh.first().toBool(1))   // EndDealFlagChhs
        return WarehouseClosed::ByCosting;
    return WarehouseClosed::Open;
}

std::optional<QString> warehouseClosedRefusal(Connection& conn, const QString& whCode, const QDate& date,
                                              WarehouseClosing closing)
{
    switch (warehouseClosure(conn, whCode, date, closing)) {
    case WarehouseClosed::Open: break;
    case WarehouseClosed::ByStock: return warehouseClosedText;
    case WarehouseClosed::ByCosting: return warehouseCostingClosedText;
    }
    return std::nullopt;
}

std::optional<QString> closedMonthRefusal(Connection& conn, int year, int period, const QString& whCode,
                                          std::optional<bool>* frozen)
{
    // The period's row, read locked, comes with the warehouse's two flags (each NULL for a
    // warehouse that is not there): one statement where the period is in the calendar. The
    // lock is the period row's alone: the flags' subqueries lock nothing.
    static const ReadLockedSelect sql(QStringLiteral(
        "SELECT k.kfjzbz, (SELECT w.EndDealFlagWh FROM Gy_Warehouse w WHERE w.WhCode = ?) AS EndDealFlagWh, "
        "(SELECT w.FreezeFlag FROM Gy_Warehouse w WHERE w.WhCode = ?) AS FreezeFlag "
        "FROM Gy_kjrlb k WHERE k.KjYear = ? AND k.Period = ?"));
    const QString wh = whCode.trimmed();
    const RecordSet cal = conn.query(sql.of(conn), {wh, wh, year, period});
    if (!cal.isEmpty() && cal.first().toBool(0))   // kfjzbz
        return closedMonthText;
    const RecordSet warehouse = !cal.isEmpty()
        ? cal
        : conn.query(QStringLiteral("SELECT NULL AS kfjzbz, EndDealFlagWh, FreezeFlag FROM Gy_Warehouse "
                                    "WHERE WhCode = ?"),
                     {wh});
    const QVariant flag = warehouse.isEmpty() ? QVariant() : warehouse.first().value(1);
    if (frozen)
        *frozen = !warehouse.isEmpty() && warehouse.first().toInt(2) != 0;
    if (flag.toInt() == 0 || !IsStockInitDone(conn))
        return std::nullopt;
    const RecordSet open = conn.query(
        QStringLiteral("SELECT KjYear, Period FROM Gy_kjrlb WHERE kfjzbz = 0 ORDER BY KjYear, Period"), {}, 1);
    if (!open.isEmpty() && open.first().toInt("KjYear") == year && open.first().toInt("Period") == period)
        return closedMonthText;
    return std::nullopt;
}

std::optional<QString> frozenWarehouseRefusal(Connection& conn, const QString& whCode)
{
    static const ReadLockedSelect sql(QStringLiteral("SELECT FreezeFlag FROM Gy_Warehouse WHERE WhCode = ?"));
    const QVariant flag = conn.scalar(sql.of(conn), {whCode.trimmed()});
    if (flag.toInt() != 0)
        return frozenWarehouseText;
    return std::nullopt;
}

}   // namespace qorv
