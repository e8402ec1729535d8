#pragma once

// The receipt and issue summaries of Stockvale, each a configuration of the stock balance
// engine (common/documents/stock/stock_balance.h):
//
//  - the receipt-issue-balance summary (收发存汇总表): per warehouse, material and grade the
//    opening of the first period, the receipts per receipt class, the issues per issue class,
//    their totals and the closing;
//  - the summary by receipt and issue class (收发类别汇总表): the same per warehouse and
//    material without opening and closing, limited to one class name if asked;
//  - the summary by business type (业务类型汇总表): the receipts and issues per business type
//    (OperType) with opening and closing;
//  - the purchase and usage comparison (物料采购及领用对比分析): per material the receipts and
//    issues of a span of periods, of the span of equal length before it and of the same span a
//    year earlier, with their shares.
//
// One sheet per warehouse; one grouped statement per summary. A class column is one class
// name: two class codes of one name add up in it, and a class that both receives and issues
// has a column on each side, so no figure overwrites another. What counts is what the engine
// counts: the lines that posted into stock, the managers' corrections and the opening stock.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "libs/warehouse/analyses/stock_alerts.h"
#include "libs/warehouse/reports/inout_summary_store.h"

#include <QString>
#include <QStringList>

namespace qorv::stockvale {

// The report windows over the summaries that take their columns from the layout: the receipt
// summary (入库汇总表, KF_V_InOutList's receipt lines), the issue summary (出库汇总表) and the
// comparison, each with its condition dialog.
// And the sheet windows: the balance, class and business-type summaries, one warehouse a
// sheet, their columns built for each sheet, with the detail ("明细") and summary ("汇总") views.
enum class InOutReport { Receipts, Issues, Comparison, Balance, ByClass, ByType };

DocumentListOptions reportListOptions(LibraryFrame& frame, InOutReport kind);
QueryDialogOptions reportQueryOptions(InOutReport kind);

// The summary modes of the receipt and issue summaries (the dialog's Combo3 items).
QStringList summaryModes(bool receipts);

// The receipt or issue summary's statement for the dialog's conditions: the periods and the
// summary mode from its drop-down rows, the boxes and the ticked warehouses in `conditions`.
QString inOutListStatement(bool receipts, const QueryConditions& conditions, QVariantList& params);

// The conditions of a sheet window's dialog as the summaries take them (the warehouse of
// `page` when it is not empty).
SummaryConditions sheetConditions(LibraryFrame& frame, InOutReport kind, const QueryConditions& conditions);

STOCKVALE_KIND_WINDOWS(KF_SumInout, KF_SumInoutQuery, InOutReport::Balance);
STOCKVALE_KIND_WINDOWS(KF_FrmInoutSum, KF_FrmInoutSumQuery, InOutReport::ByClass);
STOCKVALE_KIND_WINDOWS(KF_FrmOptypeSum, KF_FrmOptypeSumQuery, InOutReport::ByType);
STOCKVALE_KIND_WINDOWS(KF_FrmInList, KF_FrmInListQuery, InOutReport::Receipts);
STOCKVALE_KIND_WINDOWS(KF_FrmOutList, KF_FrmOutListQuery, InOutReport::Issues);
STOCKVALE_KIND_WINDOWS(Kf_FrmInOutAssay, Kf_FrmInOutAssayQuerry, InOutReport::Comparison);

}   // namespace qorv::stockvale
