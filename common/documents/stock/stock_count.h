#pragma once

// The stock count (bill code 1208) without its window: save, the states saved → activated →
// posted → saved, the warehouse freeze, posting the surplus receipt (1203 "盘盈入库") and the
// shortage issue (1206 "盘亏出库") and undoing it, delete, and the count lines filled from current
// stock. The window fills a StockCount from its header boxes and grid and shows what comes back.
//
//   qorv::StockCount count;
//   count.header.warehouse = "01"; count.header.date = today;
//   qorv::fillCountFromStock(conn, {"01", project, today, options}, count.lines,
//                            [&](int done) { bar->setValue(done); return true; });
//   qorv::saveStockCount(conn, count, ctx);          // count.header.id, billNum set
//   qorv::activateStockCount(conn, count.header.id, ctx);   // freezes the warehouse (KF_Forbid 1)
//   ... the counted quantities typed, saved again only before activation ...
//   qorv::postStockCount(conn, count.header.id, ctx);       // documents made, warehouse free again
//
// While a warehouse is frozen the posting engine refuses every audit and unaudit of its stock
// documents. Every change runs in one transaction (activation too: count and warehouse change
// together or not at all). A database failure rolls it back and reaches the caller (DbError).
#include "common/documents/accountset/stock_options.h"
#include "common/documents/stock/stock_store.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

namespace qorv {

class Connection;

inline const QString countBillCode = QStringLiteral("1208");

struct CountHeader
{
    qint64 id = 0;       // InventoryMainId; 0 while new
    QString billNum;     // box 0; a new count takes its number at saving
    QString warehouse;   // box 1 (code)
    QDate date;          // box 2
    QString dept;        // box 3
    QString inClass;     // box 4: receipt class of the surplus receipt
    QString outClass;    // box 5: issue class of the shortage issue
    QString person;      // box 6
    QString remark;      // box 7
    QString project;     // box 10's code while the box shows a project, else empty
    // The stored state when the window showed the count (storedDocumentVersion of a count); the
    // save of a change refuses a count another workstation changed since. Empty: not compared.
    QByteArray storedVersion;
};

// One count line as the grid holds it; a book quantity of 0 shows as an empty cell.
struct CountLine
{
    QString material;                                                      // "001"
    QString name, model, unit;                                             // "002" "003" "004"
    QString area;                                                          // column 1: storage area code
    QString areaName;                                                      // "005"
    bool batchManaged = false;                                             // column 2
    bool shelfLife = false;                                                // column 3
    QString assiUnit;                                                      // column 4
    QString grade;                                                         // column 6
    QString gradeName;                                                     // "021"
    QString batch;                                                         // "006"
    double bookQuantity = 0;                                               // "007"
    double countedQuantity = 0;                                            // "008" (typed; empty reads 0)
    double planPrice = 0;                                                  // "010"
    double price = 0;                                                      // "011"
    double planMoney = 0;                                                  // "012": plan amount of the difference
    double money = 0;                                                      // "013": amount of the difference
    QString assiUnitName;                                                  // "014"
    double rate1 = 0, rate2 = 0;                                           // "015" "019"
    double assiBook = 0;                                                   // "016"
    double assiCounted = 0;                                                // "017"
    QString cause;                                                         // "020"
    QDate expiry;                                                          // "022"
    double difference() const { return countedQuantity - bookQuantity; }   // "009"
};

struct StockCount
{
    CountHeader header;
    QVector<CountLine> lines;
};

struct CountContext
{
    StockOptions options;
    QString operatorName;   // the login's operator label: Maker, ChalkitupMan
    QDate loginDate;        // the generated documents' date and period
};

// The documents a posting made: the surplus receipt and the shortage issue (0 for a kind
// without lines).
struct CountPosting
{
    qint64 surplusId = 0;
    qint64 shortageId = 0;
};

enum class CountState { Saved, Activated, Posted };

// The state of a stored count; nothing when there is none.
std::optional<CountState> stockCountState(Connection& conn, qint64 id);

// The guard of modify and delete: "该单据已记帐,不能修改或删除!" for a posted count, "该单据已激活,不能修改或删除!"
// for an activated one, empty otherwise (also for a count that no longer exists).
QString countChangeRefusal(Connection& conn, qint64 id);

// The save: period and the warehouse's period end, the lines (expiry date of a shelf-life
// line with KF_Quan), then one transaction: a new count takes id and number, a modified one
// keeps both and has its lines replaced. A count activated, posted or otherwise changed
// meanwhile (header.storedVersion) is refused.
StockOutcome saveStockCount(Connection& conn, StockCount& count, const CountContext& ctx);

// The stored count; nothing when there is none.
std::optional<StockCount> loadStockCount(Connection& conn, qint64 id);

// Activation: the count marked activated and, with KF_Forbid 1, its warehouse frozen, in one
// transaction. A posted count, or one without a warehouse, is left as it is (Refused).
StockOutcome activateStockCount(Connection& conn, qint64 id, const CountContext& ctx);

// Posting: the surplus receipt and the shortage issue (unaudited, only the kinds that have
// lines), their ids kept in the count (and in `made`, when given), the count marked posted and
// its warehouse freed, in one transaction. `progress` (may be empty) hears the number of lines
// written.
StockOutcome postStockCount(Connection& conn, qint64 id, const CountContext& ctx, CountPosting* made = nullptr,
                            const std::function<void(int done, int total)>& progress = {});

// Undoing a posting: refused once either document is audited (KF_Check on) or closed;
// otherwise both deleted and the count saved again (not activated), its warehouse freed.
StockOutcome undoStockCountPosting(Connection& conn, qint64 id, const CountContext& ctx);

// Deletes a saved count (an activated or posted one is refused by the guard).
StockOutcome deleteStockCount(Connection& conn, qint64 id);

// What the fills read besides the grid.
struct CountFill
{
    QString warehouse;
    QString project;   // "pk" only: empty takes every project
    QDate date;        // base of the expiry dates
    StockOptions options;
    bool planColumnsShown = false;   // "010"/"012" shown (plan price method)
};

// "pk": every stock position of the warehouse (and project) as a line, book side filled,
// counted side empty. `progress` hears the lines made so far (every 1000 and at the end) and
// may stop the fill by returning false (the lines read until then stay). Returns the count.
int fillCountFromStock(Connection& conn, const CountFill& fill, QVector<CountLine>& lines,
                       const std::function<bool(int done)>& progress = {});

// "choice": the stock positions of the chosen materials in the warehouse (no project limit).
int fillCountFromChoice(Connection& conn, const CountFill& fill, const QStringList& materials,
                        QVector<CountLine>& lines);

// "sx": the book quantity of every line read again (the first matching position; a line
// whose position is gone or holds 0 keeps its quantity).
void refreshBookQuantities(Connection& conn, const QString& warehouse, QVector<CountLine>& lines);

// What follows on a line from the cell just entered (by its column code): the counted quantity
// "008" gives the amount (difference × price, price and amount cleared when either is 0), the
// plan amount and the auxiliary counted quantity (in the line's own ratio of auxiliary to book
// quantity); the price "011" gives the amount; the amount "013" gives the price back (both
// cleared without a difference). Other codes change nothing. The grid formats the numbers.
void RecalcCountLine(CountLine& line, const QString& code);

// The book quantity of one line's position; `assiBook` receives its auxiliary quantity and is
// left as it is when no position matches (the result is then 0).
double GetLineBookQuantity(Connection& conn, const QString& warehouse, const QString& area, const QString& batch,
                           const QString& material, const QString& assiUnit, double& assiBook);

}   // namespace qorv
