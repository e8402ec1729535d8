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

// The count's lines are stock lines: the window's cells "001" material, "002" name, "003"
// model, "004" unit, "005" area name (code in column 1), "006" batch, "007" book quantity, "008"
// counted quantity (typed; empty reads 0), "009" the difference, "010" plan price, "011" price,
// "012" plan amount and "013" amount of the difference, "014" auxiliary unit name (code in
// column 4), "015"/"019" the rates, "016"/"017" the auxiliary book and counted quantities,
// "020" cause, "021" grade name (code in column 6), "022" expiry; a book quantity of 0 shows as
// an empty cell.
struct StockCount
{
    CountHeader header;
    QVector<StockLine> lines;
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
// meanwhile (header.storedVersion) is refused, its state told first (why Posted, Activated,
// else Changed).
StockOutcome saveStockCount(Connection& conn, StockCount& count, const CountContext& ctx);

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
int fillCountFromStock(Connection& conn, const CountFill& fill, QVector<StockLine>& lines,
                       const std::function<bool(int done)>& progress = {});

// "choice": the stock positions of the chosen materials in the warehouse (no project limit).
int fillCountFromChoice(Connection& conn, const CountFill& fill, const QStringList& materials,
                        QVector<StockLine>& lines);

// "sx": the book quantity of every line read again (the first matching position; a line
// whose position is gone or holds 0 keeps its quantity).
void refreshBookQuantities(Connection& conn, const QString& warehouse, QVector<StockLine>& lines);

// The book quantity of one line's position; `assiBook` receives its auxiliary quantity and is
// left as it is when no position matches (the result is then 0).
double GetLineBookQuantity(Connection& conn, const QString& warehouse, const QString& area, const QString& batch,
                           const QString& material, const QString& assiUnit, double& assiBook);

// The stored count `id` as its window shows it: every column of KF_V_PDD, one row a line in line
// order; no row when it is not stored.
RecordSet countViewRows(Connection& conn, qint64 id);
// What the count's material chooser reads: every material class (InvSortCode, InvSortName,
// ParentCode) by code; the codes of the classes coded below `code` (trimmed), itself included;
// the materials (mnumber, mname, model, PrimaryUnitName) of the classes with stock in the
// warehouse, by number.
RecordSet countMaterialClasses(Connection& conn);
RecordSet countClassesUnder(Connection& conn, const QString& code);
RecordSet countableMaterials(Connection& conn, const QStringList& classes, const QString& warehouse);

}   // namespace qorv
