#pragma once

// What the finished-product and consignment receipt lists ask of their entry windows and of the
// stock document store: opening a receipt (new or browsing) in the window of its kind, and the
// kind on the store that the list's delete runs through. Later work plugs each kind's window
// and policy in here; until then the list opens nothing (the library's "not finished" message)
// and deletes through the store's guards of an unaudited, unclosed, unposted document.
//
//   registerReceiptEntry(productReceiptBill, {[](LibraryFrame &f, const ListOpening &at, QWidget *p) {
//       return openEntryModally<KF_FrmProductIn>(f, at, p);
//   }, &productReceiptPolicy()});

#include "common/documents/stock/stock_refusal.h"
#include "common/forms/doclist/document_list_window.h"

#include <functional>
#include <utility>
#include <vector>

namespace qorv {
struct StockOutcome;
struct StockPolicy;
}   // namespace qorv

namespace qorv::stockvale {

inline const QString productReceiptBill = QStringLiteral("1202");
inline const QString consignmentReceiptBill = QStringLiteral("1220");

// Shows the entry form of a receipt kind modally on the list's opening; true when the form
// changed stored documents (saved, deleted, audited or unaudited one).
using ReceiptFormOpener = std::function<bool(LibraryFrame& frame, const ListOpening& opening, QWidget* parent)>;

struct ReceiptListEntry
{
    ReceiptFormOpener open;                // empty: no window yet
    const StockPolicy* policy = nullptr;   // null: the store's guards only
};

// The window and policy of bill code `billCode`; an empty entry removes them.
void registerReceiptEntry(const QString& billCode, ReceiptListEntry entry);

// Opens the receipt window of `billCode` modally on the list's opening; without one, says the
// function is not finished. True when it changed stored documents.
bool openReceiptFromList(LibraryFrame& frame, const QString& billCode, const ListOpening& opening, QWidget* parent);

// How a list words a stock document's delete: its own text for a refusal of a reason it names
// (the first that matches), the store's message for the other outcomes `said` picks (by default
// those that show the stored document again: another workstation was first), a failure for the
// rest (the list's own text). Done, and gone where the store says so, are as the store answers.
struct StockDeleteWords
{
    std::vector<std::pair<StockRefusalReason, QString>> reasons = {};
    bool (*said)(const StockOutcome& r) = &shownAgain;

    static bool shownAgain(const StockOutcome& r);
    // Every outcome not worded otherwise: the store's message.
    static bool always(const StockOutcome&) { return true; }
    // Every refusal not worded otherwise: the store's message; a failure the list's own text.
    static bool refusals(const StockOutcome& r);
};

// The list's answer to the store's outcome `r` of a delete, in the list's `words`.
ListDeleteOutcome stockDeleteAnswer(const StockOutcome& r, const StockDeleteWords& words = {});

// Deletes receipt `id` through the store in one transaction, its header locked: refused while
// audited, closed or posted (and by the kind's own guards); gone when another workstation
// deleted it; a database failure is Failed (the list's own text).
ListDeleteOutcome deleteReceiptFromList(Connection& conn, const QString& billCode, qint64 id);
// The same for a kind configured on the store.
ListDeleteOutcome deleteStockDocumentFromList(Connection& conn, const StockPolicy& kind, qint64 id);

// A list's delete through the store of the kind `Kind()` names, as a list's options take it:
// `o.deleteDocument = deleteOnStore<&purchaseReceiptPolicy>;`.
template <const StockPolicy& (*Kind)()> ListDeleteOutcome deleteOnStore(LibraryFrame&, Connection& conn, qint64 id)
{
    return deleteStockDocumentFromList(conn, Kind(), id);
}

// Sets the list's opening and delete of its documents to those of the receipt kind `billCode`:
// openReceiptFromList() and deleteReceiptFromList().
void setReceiptEntry(DocumentListOptions& o, const QString& billCode);

}   // namespace qorv::stockvale
