#pragma once

// The window and condition dialog of one kind of a report family, one pair per kind; a family
// names its kinds' windows by aliases, a pair in a line
// (`STOCKVALE_KIND_WINDOWS(KF_AlertSafe, KF_AlertSafeQuery, StockAlert::Safe);`).
// StockReportList and StockReportQuery take the kind's options from the overloads
// reportListOptions(frame, kind) and reportQueryOptions(kind) each family adds beside its kinds;
// KindWindow is a family's own window class made for one kind.
//
// A list of the library that is only its options and its dialog's is declared in a line as well:
// `STOCKVALE_OPTIONS_LIST(stockInListOptions, stockInQueryOptions, KF_FrmStockInList, KF_FrmStockInQuery);`
// declares the two functions of options and names the window and the dialog made of them.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/forms/doclist/named_lists.h"

namespace qorv::stockvale {

template <auto Kind> class StockReportList : public DocumentListWindow
{
public:
    explicit StockReportList(LibraryFrame& frame) : DocumentListWindow(frame, reportListOptions(frame, Kind)) { }
};
template <auto Kind> class StockReportQuery : public QueryDialog
{
public:
    StockReportQuery(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, reportQueryOptions(Kind)) { }
};
template <class Window, auto Kind> class KindWindow : public Window
{
public:
    explicit KindWindow(LibraryFrame& frame) : Window(frame, Kind) { }
};

}   // namespace qorv::stockvale

// The list window `List` and condition dialog `Query` of the report kind `kind`.
#define STOCKVALE_KIND_WINDOWS(List, Query, kind)                                                                      \
    using List = StockReportList<kind>;                                                                                \
    using Query = StockReportQuery<kind>

// The options of a list and of its dialog, and the list window `List` and dialog `Query` made of them.
#define STOCKVALE_OPTIONS_LIST(listOptions, queryOptions, List, Query)                                                 \
    DocumentListOptions listOptions();                                                                                 \
    QueryDialogOptions queryOptions();                                                                                 \
    using List = OptionsListWindow<&listOptions>;                                                                      \
    using Query = OptionsQueryDialog<&queryOptions>
