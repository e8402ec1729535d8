#pragma once

// The daily and the monthly stock report (库存日报, 库存月报): per material and grade of the
// operator's warehouses the opening at the start of the span, its receipts and issues and the
// closing, with one total row. Each is a report list over the stock balance engine
// (common/stock/stock_balance.h) and its condition dialog.

#include "common/doclist/document_list_window.h"
#include "common/doclist/query_dialog.h"
#include "common/stock/stock_balance.h"

namespace qorv::stockvale {

// The span of the last query: the daily report's one day (box 1), the monthly report's days
// from box 1 to box 4; invalid dates give an invalid span.
BalanceSpan dayReportSpan(const QueryConditions &conditions);
BalanceSpan monthReportSpan(const QueryConditions &conditions);

// The report's statement: per material and grade, the dialog's other conditions on the
// movements (their values bound).
QString stockReportStatement(const BalanceSpan &span, const QueryConditions &conditions, QVariantList &params);

DocumentListOptions dayReportOptions();
QueryDialogOptions dayReportQueryOptions();
DocumentListOptions monthReportOptions();
QueryDialogOptions monthReportQueryOptions();

class KF_FrmDayReport : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit KF_FrmDayReport(LibraryFrame &frame) : DocumentListWindow(frame, dayReportOptions()) {}
};
class KF_FrmDayReportCxtj : public QueryDialog
{
    Q_OBJECT
public:
    KF_FrmDayReportCxtj(LibraryFrame &frame, QWidget *list) : QueryDialog(frame, list, dayReportQueryOptions()) {}
};
class KF_FrmMonthReport : public DocumentListWindow
{
    Q_OBJECT
public:
    explicit KF_FrmMonthReport(LibraryFrame &frame) : DocumentListWindow(frame, monthReportOptions()) {}
};
class KF_FrmMonthReportCxtj : public QueryDialog
{
    Q_OBJECT
public:
    KF_FrmMonthReportCxtj(LibraryFrame &frame, QWidget *list) : QueryDialog(frame, list, monthReportQueryOptions()) {}
};

} // namespace qorv::stockvale
