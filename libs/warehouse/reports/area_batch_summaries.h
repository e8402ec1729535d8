#pragma once

// The four stock summaries of areas and batches (货区物料汇总表, 物料货区汇总表, 批次物料汇总表,
// 物料批次汇总表): for the accounting periods of one year, per warehouse, storage area or batch,
// material and grade, the opening at the start period, the receipts and issues of the periods
// and the closing, a "小计" row after each area, batch or material and a "合计" row at the end;
// the areas in the order of their names, batches and materials by code.
// Each is a report list over the stock balance engine (common/documents/stock/stock_balance.h) with its
// grouping as the one difference, and its condition dialog: the period range, warehouse,
// material class, material (its name shown under its code), area or batch, project type and
// project. Their help key opens the library's help file.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/documents/stock/stock_balance.h"
#include "libs/warehouse/kind_windows.h"

namespace qorv::stockvale {

enum class AreaBatchSummary { AreaMaterial, MaterialArea, BatchMaterial, MaterialBatch };

// The span of the conditions' period drop-downs: the end period's year, the start period's
// number to the end period's. Without an end period the span is empty (invalid).
BalanceSpan summarySpan(const QueryConditions& conditions);

// The report's statement: rows, subtotals and the total in one grouped statement, the
// conditions' values bound. The project type and project choose the groups listed; the figures
// of a listed group count all its movements.
QString summaryStatement(AreaBatchSummary kind, const QueryConditions& conditions, QVariantList& params);

DocumentListOptions summaryOptions(AreaBatchSummary kind);
QueryDialogOptions summaryQueryOptions(AreaBatchSummary kind);

// The report window: the list of the kind's options, its group column merged over the rows of
// one group.
class SummaryWindow : public DocumentListWindow
{
    Q_OBJECT
public:
    SummaryWindow(LibraryFrame& frame, AreaBatchSummary kind);
};

// The options of a summary's condition dialog, by its kind (for StockReportQuery).
inline QueryDialogOptions reportQueryOptions(AreaBatchSummary kind) { return summaryQueryOptions(kind); }

using KF_FrmMareaMate = KindWindow<SummaryWindow, AreaBatchSummary::AreaMaterial>;
using KF_FrmMareaMateQuerry = StockReportQuery<AreaBatchSummary::AreaMaterial>;
using KF_FrmMateMarea = KindWindow<SummaryWindow, AreaBatchSummary::MaterialArea>;
using KF_FrmMateMareaQuerry = StockReportQuery<AreaBatchSummary::MaterialArea>;
using KF_FrmBatchMate = KindWindow<SummaryWindow, AreaBatchSummary::BatchMaterial>;
using KF_FrmBatchMateQuery = StockReportQuery<AreaBatchSummary::BatchMaterial>;
using KF_FrmMateBatch = KindWindow<SummaryWindow, AreaBatchSummary::MaterialBatch>;
using KF_FrmMateBatchQuery = StockReportQuery<AreaBatchSummary::MaterialBatch>;

}   // namespace qorv::stockvale
