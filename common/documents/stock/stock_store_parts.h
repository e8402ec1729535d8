#pragma once

// What the files of the stock document store share among them and with no other file: the
// store's save and audit (stock_store.cpp), its writers (stock_store_write.cpp) and the guards
// of a stored document (stock_store_guards.cpp). It
// declares what stock_store.h defines and does not include it: the store's files include both.

#include "common/documents/stock/stock_refusal.h"

#include <QString>

#include <optional>

namespace qorv {

class Connection;
class RecordSet;
class Row;
struct StockContext;
struct StockDocument;
struct StockOutcome;
struct StockPolicy;

namespace stock_store_parts {

// The line columns of a kind's quantity, amount and auxiliary quantity (receipt or issue).
const char* quantityColumn(const StockPolicy& kind);
const char* moneyColumn(const StockPolicy& kind);
const char* assiQuantityColumn(const StockPolicy& kind);

// A refusal of a guard: its kind and its text.
struct Why
{
    StockRefusalReason reason;
    QString text;
};

// The unaudit's refusal of stored document `id` of the kind, in the kind's words, or none.
std::optional<Why> unauditRefusalOf(Connection& conn, const StockPolicy& kind, qint64 id);
// A guard's refusal of a stored document shown as it is now.
StockOutcome overtakenBy(const Why& why);
// The stored header of the kind, locked when `lock` (a missing one or one of another kind: none).
std::optional<Row> storedHeader(Connection& conn, const StockPolicy& kind, qint64 id, bool lock, RecordSet& keep);
// The stored document locked for a save over it or its delete, so that another clerk's audit or
// delete waits for this transaction or has already happened (it cannot slip in between the
// guard and the write); gone or refused by the change guard, a StockRefusal is thrown.
void lockChangeable(Connection& conn, const StockPolicy& kind, qint64 id);

// Writes document `doc` of `kind` that its checks let through (the period `year`/`period` they
// read): a new one draws its number and id, a saved one is written over under its lock and has
// its lines replaced. Sets doc.header.id.
void writeCheckedDocument(Connection& conn, const StockPolicy& kind, StockDocument& doc, const StockContext& ctx,
                          int year, int period);

}   // namespace stock_store_parts

}   // namespace qorv
