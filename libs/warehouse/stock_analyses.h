#pragma once

// The stock analyses of Stockvale, report lists with their condition dialogs: the shelf-life
// alert (保质期预警: batches in stock with an expiry date, their state against the operation
// date), the stock age (库龄分析: batches in stock with the days since the document that brought
// them in) and the slow-moving goods (呆滞积压分析: the judgement of a period, this query's own
// rows), and the reconciliation of the warehouse's material ledger with costing (库存对帐表),
// paged by warehouse; and the current stock (现存量) of the operator's warehouses with its
// prices, amounts and total.

#include "common/doclist/document_list_window.h"
#include "common/doclist/query_dialog.h"

namespace qorv::stockvale {

enum class StockAnalysis { ShelfLife, Age, SlowMovers, Reconciliation, CurrentStock };

DocumentListOptions stockAnalysisOptions(LibraryFrame &frame, StockAnalysis kind);
QueryDialogOptions stockAnalysisQueryOptions(StockAnalysis kind);

template <StockAnalysis Kind>
class StockAnalysisList : public DocumentListWindow
{
public:
    explicit StockAnalysisList(LibraryFrame &frame) : DocumentListWindow(frame, stockAnalysisOptions(frame, Kind)) {}
};
template <StockAnalysis Kind>
class StockAnalysisQuery : public QueryDialog
{
public:
    StockAnalysisQuery(LibraryFrame &frame, QWidget *list) : QueryDialog(frame, list, stockAnalysisQueryOptions(Kind))
    {
    }
};

using KF_AlertTime = StockAnalysisList<StockAnalysis::ShelfLife>;
using KF_AlertTimeQuery = StockAnalysisQuery<StockAnalysis::ShelfLife>;
using KF_AlertWareage = StockAnalysisList<StockAnalysis::Age>;
using KF_AlertWareageQuery = StockAnalysisQuery<StockAnalysis::Age>;
using KF_AlertDzjy = StockAnalysisList<StockAnalysis::SlowMovers>;
using KF_AlertDzjyQuery = StockAnalysisQuery<StockAnalysis::SlowMovers>;
using KF_FrmCollate = StockAnalysisList<StockAnalysis::Reconciliation>;
using KF_FrmCollateCxtj = StockAnalysisQuery<StockAnalysis::Reconciliation>;
using KF_FrmNowQuan = StockAnalysisList<StockAnalysis::CurrentStock>;
using KF_FrmNowQuanCxtj = StockAnalysisQuery<StockAnalysis::CurrentStock>;

} // namespace qorv::stockvale
