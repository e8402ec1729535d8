#pragma once

// Checks every stock document's save runs against the calendar and the warehouse, without a
// window: each gives the refusal text the window shows, or nothing when the document passes.
//
//   int year = 0, period = 0;
//   if (auto refusal = qorv::documentPeriodRefusal(conn, date, year, period)) return refuse(*refusal);
//   if (auto refusal = qorv::warehouseClosedRefusal(conn, whCode, date)) return refuse(*refusal);
//   if (auto refusal = qorv::frozenWarehouseRefusal(conn, whCode)) return refuse(*refusal);
//
// A save runs them inside its transaction, which locks the rows they read until it ends.
// Failed statements reach the caller (DbError).
#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace qorv {

class Connection;

// The accounting year and period of a document date (Gy_kjrlb, the warehouse's closing flag
// kfjzbz): "所选年度不正确!" when no period of the date's year holds it, "所选会计期间已经结帐,不能再填制单据!"
// when that period is closed.
std::optional<QString> documentPeriodRefusal(Connection& conn, const QDate& date, int& year, int& period);

// Which of the warehouse's period ends refuse a document dated in the month after the last
// closed period. That period is the one of the last closed (year, period) of the calendar, for
// every stock document alike: the month-end close works on the period after it, whether or not
// the next year's periods have been made meanwhile (they have none closed).
enum class WarehouseClosing {
    // With no period closed, January follows; the warehouse's own closing (EndDealFlagWh), then
    // its costing's (EndDealFlagChhs).
    StockAndCosting,
    // With no period closed no month follows; the warehouse's own closing only.
    StockOnly,
};

// The warehouse's own period end: when the date's month follows the last closed period (after
// period 12, January; the year is not compared), a warehouse that closed it ("本仓库在所选会计期间已经结帐,不能再填制单据!")
// or, with StockAndCosting, whose costing closed it ("本仓库在所选会计期间核算系统已经期末处理,不能再填制单据!")
// takes no document. This one function serves every stock document's save.
std::optional<QString> warehouseClosedRefusal(Connection& conn, const QString& whCode, const QDate& date,
                                              WarehouseClosing closing = WarehouseClosing::StockAndCosting);

inline const QString warehouseClosedText = QStringLiteral("本仓库在所选会计期间已经结帐,不能再填制单据!");
inline const QString warehouseCostingClosedText =
    QStringLiteral("本仓库在所选会计期间核算系统已经期末处理,不能再填制单据!");

// Which of the warehouse's period ends refuses the document (the same test): for a caller that
// words the refusal of its own closing otherwise.
enum class WarehouseClosed { Open, ByStock, ByCosting };
WarehouseClosed warehouseClosure(Connection& conn, const QString& whCode, const QDate& date,
                                 WarehouseClosing closing = WarehouseClosing::StockAndCosting);

// The refusal of an audit or unaudit that posts stock in a closed month, which the audit's
// procedure decides (database/server/sql/procedures/stock_closed_month.sql).
inline const QString closedMonthText = QStringLiteral("单据所在会计期间已经结帐,不能审核或弃审!");

// A warehouse whose stock count is running (FreezeFlag set) takes no document.
std::optional<QString> frozenWarehouseRefusal(Connection& conn, const QString& whCode);

// What the three checks above read for a new document of `date` in warehouse `whCode`, read in
// one statement under the same share locks (the date's calendar rows and the warehouse's row),
// for a save that makes several documents: each check then answers from it, as it answers from
// its own reads. With `openInYear` (not 0) it also tells whether one of the date's periods is
// open in the calendar of that accounting year.
struct DocumentDateRead
{
    bool periodFound = false;    // a period of the date's year holds the date
    int year = 0, period = 0;    // the first such period (KjYear, Period)
    bool periodClosed = false;   // its kfjzbz
    bool openInYear = false;     // a period of the date open in the year asked for
    bool warehouseFound = false;
    bool stockClosed = false, costingClosed = false, frozen = false;   // EndDealFlagWh, EndDealFlagChhs, FreezeFlag
    QVariant lastClosed;   // the Period of the last closed (KjYear, Period); NULL: none closed
};
DocumentDateRead readDocumentDate(Connection& conn, const QDate& date, const QString& whCode, int openInYear = 0);
// The same for two warehouses in one statement (a transfer's receiving and issuing sides), only
// the first's read with `openInYear`.
std::pair<DocumentDateRead, DocumentDateRead>
readDocumentDate(Connection& conn, const QDate& date, const QString& first, const QString& second, int openInYear = 0);

// The checks above on what readDocumentDate() read.
std::optional<QString> documentPeriodRefusal(const QDate& date, const DocumentDateRead& read, int& year, int& period);
WarehouseClosed warehouseClosure(const DocumentDateRead& read, const QDate& date,
                                 WarehouseClosing closing = WarehouseClosing::StockAndCosting);
std::optional<QString> warehouseClosedRefusal(const DocumentDateRead& read, const QDate& date,
                                              WarehouseClosing closing = WarehouseClosing::StockAndCosting);
std::optional<QString> frozenWarehouseRefusal(const DocumentDateRead& read);

// A stored document audited or posted into stock is neither changed nor deleted.
inline const QString auditedOrPostedText = QStringLiteral("该单据已审核或记帐,不能修改或删除!");

}   // namespace qorv
