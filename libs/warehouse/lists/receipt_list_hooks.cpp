/*
 * Connects receipt lists with the entry windows and store policies registered by bill code, and
 * turns the store's answer to a delete into the list's. setReceiptEntry() puts two lambdas into a
 * list's options that look up the table at the moment of use, so a kind may be registered after
 * its list was set up.
 */
#include "libs/warehouse/lists/receipt_list_hooks.h"

#include "common/documents/stock/stock_store.h"
#include "common/forms/doclist/entry_opening.h"
#include "common/forms/frame/library_frame.h"
#include "platform/dialogs/dialogs.h"

namespace qorv::stockvale {

namespace {

// The windows and kinds the receipt kinds registered, by bill code.
using ReceiptEntries = BillCodeEntries<ReceiptListEntry, struct ReceiptEntriesTag>;

}   // namespace

void registerReceiptEntry(const QString& billCode, ReceiptListEntry entry)
{
    // Tested before entry is moved into the table. An entry with neither opener nor policy gives
    // false, which removes the bill code.
    const bool keep = entry.open || entry.policy;
    ReceiptEntries::table().put(billCode, std::move(entry), keep);
}

bool openReceiptFromList(LibraryFrame& frame, const QString& billCode, const ListOpening& opening, QWidget* parent)
{
    const ReceiptFormOpener opener = ReceiptEntries::table().value(billCode).open;
    if (!opener) {
        frame.ShowMsg(frame.profile().notFinishedText, kMsgOk, frame.profile().notFinishedIcon, parent);
        return false;
    }
    return runOpenerModally(frame, opener, opening, parent);
}

bool StockDeleteWords::shownAgain(const StockOutcome& r) { return r.showsStored(); }

bool StockDeleteWords::refusals(const StockOutcome& r)
{
    return r.kind != StockOutcome::Failed && r.why != StockRefusalReason::Failed;
}

ListDeleteOutcome stockDeleteAnswer(const StockOutcome& r, const StockDeleteWords& words)
{
    if (r.ok())
        return {};
    if (r.kind == StockOutcome::Missing)
        return {ListDeleteOutcome::Missing, {}};
    // The list's own texts come before the store's message, and the first matching reason wins.
    // What neither covers falls through to Failed with an empty text.
    for (const auto& [reason, text] : words.reasons)
        if (r.why == reason)
            return {ListDeleteOutcome::Refused, text};
    if (words.said(r))
        return {ListDeleteOutcome::Refused, r.message};
    return {ListDeleteOutcome::Failed, {}};
}

ListDeleteOutcome deleteStockDocumentFromList(Connection& conn, const StockPolicy& kind, qint64 id)
{
    // The guards' refusals say what another clerk did; anything else is the database's failure.
    return stockDeleteAnswer(deleteStockDocument(conn, kind, id));
}

ListDeleteOutcome deleteReceiptFromList(Connection& conn, const QString& billCode, qint64 id)
{
    if (const StockPolicy* kind = ReceiptEntries::table().value(billCode).policy)
        return deleteStockDocumentFromList(conn, *kind, id);
    // Without a registered policy a bare one is built from the bill code, so the delete still runs
    // through the store's guards.
    StockPolicy guardsOnly;
    guardsOnly.billCode = billCode;
    guardsOnly.family = StockFamily::Receipt;
    guardsOnly.batchRule = BatchRule::None;
    return deleteStockDocumentFromList(conn, guardsOnly, id);
}

void setReceiptEntry(DocumentListOptions& o, const QString& billCode)
{
    o.openEntry = [billCode](LibraryFrame& f, const ListOpening& at, QWidget* p) {
        return openReceiptFromList(f, billCode, at, p);
    };
    o.deleteDocument = [billCode](LibraryFrame&, Connection& conn, qint64 id) {
        return deleteReceiptFromList(conn, billCode, id);
    };
}

}   // namespace qorv::stockvale
