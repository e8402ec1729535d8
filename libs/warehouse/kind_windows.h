#pragma once

// The window and condition dialog of one kind of a report family, one pair per kind; a family
// names its kinds' windows by aliases (`using KF_AlertSafe = StockReportList<StockAlert::Safe>;`).
// StockReportList and StockReportQuery take the kind's options from the overloads
// reportListOptions(frame, kind) and reportQueryOptions(kind) each family adds beside its kinds;
// KindWindow is a family's own window class made for one kind.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"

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
