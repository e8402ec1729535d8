#pragma once

// The stock journal (库存流水帐): every stock document line of the chosen kinds in date order,
// receipts and issues with their totals, a configuration of DocumentListWindow in report mode
// and its QueryDialog. A double click (or "Bill") opens the line's document read-only in its
// own entry window.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/doclist/named_lists.h"

#include <functional>

namespace qorv {
class DocumentEntryForm;
}

namespace qorv::stockvale {

DocumentListOptions journalOptions();
QueryDialogOptions journalQueryOptions();

// The entry window of a stock document kind (bill code), made for `frame` under `parent`;
// null for a kind this suite has no window for.
using StockDocumentWindow = std::function<DocumentEntryForm*(LibraryFrame& frame, QWidget* parent)>;
StockDocumentWindow stockDocumentWindow(const QString& billCode);

// The document `id` shown read-only (mode "3") modally in its kind's window, the list's
// conditions in the hand-over. `goneText` when it is gone (the journal's words by default; the
// ledgers say it their own way); false when nothing was opened (a kind not among `kinds`, when
// given, opens nothing). True when the window reports a change.
inline const QString journalDocumentGoneText = QStringLiteral("此单据已被其他用户删除!");
inline const QString ledgerDocumentGoneText = QStringLiteral("此单据已被其它用户删除!");
bool openStockDocumentReadOnly(LibraryFrame& frame, qint64 id, const QueryConditions& conditions, QWidget* parent,
                               bool* opened = nullptr, const QString& goneText = journalDocumentGoneText,
                               const QStringList& kinds = {});

using KF_FrmGliad = OptionsListWindow<&journalOptions>;
using KF_FrmGliadCxtj = OptionsQueryDialog<&journalQueryOptions>;

}   // namespace qorv::stockvale
