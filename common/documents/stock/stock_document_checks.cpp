#include "common/documents/stock/stock_document_checks.h"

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

// The date's calendar rows (read locked), the first of them kept in `read`: those of `rows`
// `taken` says (all when it is empty).
void takePeriods(const RecordSet& rows, bool withOpenInYear, DocumentDateRead& read, const QVector<int>& taken = {})
{
    const qsizetype n = taken.isEmpty() ? rows.count() : taken.size();
    if (n == 0)
        return;
    const auto row = [&](qsizetype i) { return rows.row(taken.isEmpty() ? int(i) : taken.at(i)); };
    const Row first = row(0);
    read.periodFound = true;
    read.year = first.toInt(0);
    read.period = first.toInt(1);
    read.periodClosed = first.toBool(2);   // kfjzbz
    if (withOpenInYear)
        for (qsizetype i = 0; i < n; ++i)
            read.openInYear = read.openInYear || row(i).toBool("OpenInYear");
}

// The warehouse's columns of the joined read's row `r` into `read`.
void takeWarehouse(const Row& r, DocumentDateRead& read)
{
    read.warehouseFound = true;
    read.lastClosed = r.value("LastClosed");
    read.stockClosed = r.toBool("EndDealFlagWh");
    read.costingClosed = r.toBool("EndDealFlagChhs");
    read.frozen = r.toInt("FreezeFlag") != 0;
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
    takeWarehouse(rows.first(), read);
    return read;
}

std::pair<DocumentDateRead, DocumentDateRead>
readDocumentDate(Connection& conn, const QDate& date, const QString& first, const QString& second, int openInYear)
{
    std::pair<DocumentDateRead, DocumentDateRead> reads;
    if (!date.isValid())
        return reads;
    // The rows of both warehouses in one statement, each row naming its warehouse; the same rows
    // read locked as the two reads of one warehouse each.
    static const ReadLockedSelect joined(
        QStringLiteral("SELECT ") + periodColumns + QStringLiteral(", (") + lastClosedPeriod
        + QStringLiteral(") AS LastClosed, w.EndDealFlagWh, w.EndDealFlagChhs, w.FreezeFlag") + openInYearColumn
        + QStringLiteral(", TRIM(w.WhCode) AS ReadWhCode FROM Gy_kjrlb k JOIN Gy_Warehouse w ON w.WhCode IN (?, ?) ")
        + periodRows.mid(periodRows.indexOf(QLatin1String("WHERE"))) + QStringLiteral(" ORDER BY k.KjYear, k.Period"));
    const QString a = first.trimmed(), b = second.trimmed();
    const RecordSet rows = conn.query(joined.of(conn), {openInYear, a, b, date, date, date.year()});
    QVector<int> ofFirst, ofSecond;   // each warehouse's rows; codes compare without regard to case
    for (int i = 0; i < rows.count(); ++i) {
        const QString wh = rows.row(i).string("ReadWhCode");
        if (wh.compare(a, Qt::CaseInsensitive) == 0)
            ofFirst << i;
        if (wh.compare(b, Qt::CaseInsensitive) == 0)
            ofSecond << i;
    }
    const auto take = [&](const QVector<int>& rowsOf, const QString& wh, int open, DocumentDateRead& read) {
        // No row of the warehouse, or no period of the date: read as for one warehouse alone,
        // which tells which.
        if (rowsOf.isEmpty()) {
            read = readDocumentDate(conn, date, wh, open);
            return;
        }
        takePeriods(rows, open != 0, read, rowsOf);
        takeWarehouse(rows.row(rowsOf.first()), read);
    };
    take(ofFirst, a, openInYear, reads.first);
    take(ofSecond, b, 0, reads.second);
    return reads;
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
