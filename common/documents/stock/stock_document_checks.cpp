#include "common/documents/stock/stock_document_checks.h"

#include "common/documents/accountset/stock_options.h"
#include "database/procedures/stock_posting.h"
#include "platform/db/connection.h"
#include "platform/db/engine_sql.h"

namespace qorv {

namespace {

const QString periodColumns = QStringLiteral("k.KjYear, k.Period, k.kfjzbz");
const QString periodRows = QStringLiteral("FROM Gy_kjrlb k WHERE k.qsrq <= ? AND k.zzrq >= ? AND k.KjYear = ?");
const QString openInYearColumn =
    QStringLiteral(", EXISTS (SELECT 1 FROM Gy_kjrlb o WHERE o.KjYear = ? AND o.Period = k.Period "
                   "AND COALESCE(o.kfjzbz, 0) = 0) AS OpenInYear");
// The period of the last closed (year, period): the month-end close works on the one after it,
// in this year or the next, whether or not the next year's periods have been made.
const QString lastClosedPeriod =
    QStringLiteral("SELECT Period FROM Gy_kjrlb WHERE kfjzbz = 1 ORDER BY KjYear DESC, Period DESC LIMIT 1");

// The date's calendar rows (read locked), the first of them kept in `read`.
void takePeriods(const RecordSet& rows, bool withOpenInYear, DocumentDateRead& read)
{
    if (rows.isEmpty())
        return;
    const Row first = rows.first();
    read.periodFound = true;
    read.year = first.toInt(0);
    read.period = first.toInt(1);
    read.periodClosed = first.toBool(2);   // kfjzbz
    if (withOpenInYear)
        for (const Row& r : rows)
            read.openInYear = read.openInYear || r.toBool("OpenInYear");
}

}   // namespace

std::optional<QString> documentPeriodRefusal(const QDate& date, const DocumentDateRead& read, int& year, int& period)
{
    if (!date.isValid() || !read.periodFound)
        return QStringLiteral("所选年度不正确!");
    if (read.periodClosed)
        return QStringLiteral("所选会计期间已经结帐,不能再填制单据!");
    year = read.year;
    period = read.period;
    return std::nullopt;
}

std::optional<QString> documentPeriodRefusal(Connection& conn, const QDate& date, int& year, int& period)
{
    DocumentDateRead read;
    if (date.isValid()) {
        static const ReadLockedSelect sql(QStringLiteral("SELECT KjYear, Period, kfjzbz FROM Gy_kjrlb WHERE qsrq <= ? "
                                                         "AND zzrq >= ? AND KjYear = ? ORDER BY KjYear, Period"));
        takePeriods(conn.query(sql.of(conn), {date, date, date.year()}, 1), false, read);
    }
    return documentPeriodRefusal(date, read, year, period);
}

DocumentDateRead readDocumentDate(Connection& conn, const QDate& date, const QString& whCode, int openInYear)
{
    DocumentDateRead read;
    if (!date.isValid())
        return read;
    const bool withOpen = openInYear != 0;
    // The calendar rows and the warehouse's row are locked as the checks' own reads lock them;
    // the last closed periods come from subqueries, which lock nothing.
    static const ReadLockedSelect joined(
        QStringLiteral("SELECT ") + periodColumns + QStringLiteral(", (") + lastClosedPeriod
        + QStringLiteral(") AS LastClosed, w.EndDealFlagWh, w.EndDealFlagChhs, w.FreezeFlag") + openInYearColumn
        + QStringLiteral(" FROM Gy_kjrlb k JOIN Gy_Warehouse w ON w.WhCode = ? ")
        + periodRows.mid(periodRows.indexOf(QLatin1String("WHERE"))) + QStringLiteral(" ORDER BY k.KjYear, k.Period"));
    const RecordSet rows = conn.query(joined.of(conn), {openInYear, whCode.trimmed(), date, date, date.year()});
    if (rows.isEmpty()) {
        // No row of the warehouse, or no period of the date: the calendar alone tells which.
        static const ReadLockedSelect calendar(QStringLiteral("SELECT ") + periodColumns + openInYearColumn + u' '
                                               + periodRows + QStringLiteral(" ORDER BY k.KjYear, k.Period"));
        takePeriods(conn.query(calendar.of(conn), {openInYear, date, date, date.year()}), withOpen, read);
        return read;
    }
    takePeriods(rows, withOpen, read);
    const Row first = rows.first();
    read.warehouseFound = true;
    read.lastClosed = first.value("LastClosed");
    read.stockClosed = first.toBool("EndDealFlagWh");
    read.costingClosed = first.toBool("EndDealFlagChhs");
    read.frozen = first.toInt("FreezeFlag") != 0;
    return read;
}

WarehouseClosed warehouseClosure(const DocumentDateRead& read, const QDate& date, WarehouseClosing closing)
{
    const bool withCosting = closing == WarehouseClosing::StockAndCosting;
    // The month after the last closed period (after 12, January); with none closed, January for
    // the one, no month for the other. The date's year is not compared.
    int closed = read.lastClosed.isNull() ? (withCosting ? 0 : -1) : read.lastClosed.toInt();
    if (closed == 12)
        closed = 0;
    if (!read.warehouseFound || date.month() != closed + 1)
        return WarehouseClosed::Open;
    if (read.stockClosed)
        return WarehouseClosed::ByStock;
    if (withCosting && read.costingClosed)
        return WarehouseClosed::ByCosting;
    return WarehouseClosed::Open;
}

WarehouseClosed warehouseClosure(Connection& conn, const QString& whCode, const QDate& date, WarehouseClosing closing)
{
    // The warehouse's row (under its share lock, whatever the month) with the calendar's last
    // closed period, from a subquery that locks nothing.
    static const ReadLockedSelect sql(QStringLiteral("SELECT EndDealFlagWh, EndDealFlagChhs, (") + lastClosedPeriod
                                      + QStringLiteral(") AS LastClosed FROM Gy_Warehouse WHERE WhCode = ?"));
    DocumentDateRead read;
    const RecordSet wh = conn.query(sql.of(conn), {whCode.trimmed()});
    read.warehouseFound = !wh.isEmpty();
    if (read.warehouseFound) {
        read.stockClosed = wh.first().toBool(0);     // EndDealFlagWh
        read.costingClosed = wh.first().toBool(1);   // EndDealFlagChhs
        read.lastClosed = wh.first().value(2);
    }
    return warehouseClosure(read, date, closing);
}

namespace {

std::optional<QString> closedText(WarehouseClosed by)
{
    switch (by) {
    case WarehouseClosed::Open: break;
    case WarehouseClosed::ByStock: return warehouseClosedText;
    case WarehouseClosed::ByCosting: return warehouseCostingClosedText;
    }
    return std::nullopt;
}

}   // namespace

std::optional<QString> warehouseClosedRefusal(const DocumentDateRead& read, const QDate& date, WarehouseClosing closing)
{
    return closedText(warehouseClosure(read, date, closing));
}

std::optional<QString> warehouseClosedRefusal(Connection& conn, const QString& whCode, const QDate& date,
                                              WarehouseClosing closing)
{
    return closedText(warehouseClosure(conn, whCode, date, closing));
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

std::optional<QString> frozenWarehouseRefusal(const DocumentDateRead& read)
{
    if (read.frozen)
        return frozenWarehouseText;
    return std::nullopt;
}

std::optional<QString> frozenWarehouseRefusal(Connection& conn, const QString& whCode)
{
    static const ReadLockedSelect sql(QStringLiteral("SELECT FreezeFlag FROM Gy_Warehouse WHERE WhCode = ?"));
    DocumentDateRead read;
    read.frozen = conn.scalar(sql.of(conn), {whCode.trimmed()}).toInt() != 0;
    return frozenWarehouseRefusal(read);
}

}   // namespace qorv
