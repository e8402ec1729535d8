#pragma once

// The daily and the monthly stock report (库存日报, 库存月报): per material and grade of the
// operator's warehouses the opening at the start of the span, its receipts and issues and the
// closing, with subtotal rows per material class level ("按物料分类汇总", folded and opened in
// the grid's outline) or one total row. Each is a report list over the stock balance engine
// (common/documents/stock/stock_balance.h) and its condition dialog, whose frame "仓库列表" ticks the
// warehouses; the monthly report shows the grade column only with "区分质量等级" ticked.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"
#include "common/documents/stock/stock_balance.h"
#include "common/forms/doclist/named_lists.h"

namespace qorv::stockvale {

// OK's refusals of both reports' dialogs: a date box left empty; a start date in no
// accounting period (other than the opening period's first day).
inline const QString dateRequiredText = QStringLiteral("日期不能为空!");
inline const QString wrongYearText = QStringLiteral("所选年度不正确!");

// The span of the last query: the daily report's one day (box 1), the monthly report's days
// from box 1 to box 4; invalid dates give an invalid span.
BalanceSpan dayReportSpan(const QueryConditions& conditions);
BalanceSpan monthReportSpan(const QueryConditions& conditions);

// The report's statement: per material and grade, the dialog's other conditions on the
// movements (their values bound); the rows alone, without total rows.
QString stockReportStatement(const BalanceSpan& span, const QueryConditions& conditions, QVariantList& params);

// How the rows are summed: `classLengths` empty, one total row "合计 " at the end; else the
// class code cut to each of these lengths (one per class level) and subtotals above their rows
// at every level with the total "总计" first (`level` 0), at class level `level` alone, or (no
// level chosen, -1) only the total. `grades`: a row per material and grade, else per material.
struct StockReportShape
{
    QVector<int> classLengths;
    int level = 0;
    bool grades = true;
    bool totals = true;   // off: the rows alone
    // The codes of the warehouses the report covers (operatorWarehouseCodes(): an operator's);
    // none: every warehouse.
    std::optional<QStringList> operatorWarehouses;
};
QString stockReportStatement(const BalanceSpan& span, const QueryConditions& conditions, const StockReportShape& shape,
                             QVariantList& params);

// The running code lengths of the material classes' levels, 1 to the deepest of Kf_InvSort (1
// when it has none), from the class coding scheme (a level it lacks adds nothing); `scheme`
// false without a scheme. The reports cut a row's class code to each of them.
QVector<int> classLevelLengths(Connection& conn, bool& scheme);

// The shape the dialog's ticks and level choose: tick 1 "按物料分类汇总", the level row's
// "k  级", tick 2 "区分质量等级" where the dialog has it; the class lengths from the material
// class coding scheme, one per level down to the deepest class level of Kf_InvSort.
StockReportShape stockReportShape(Connection& conn, const QueryConditions& conditions, bool gradeTick);

DocumentListOptions dayReportOptions(LibraryFrame& frame);
QueryDialogOptions dayReportQueryOptions();
DocumentListOptions monthReportOptions(LibraryFrame& frame);
QueryDialogOptions monthReportQueryOptions();

using KF_FrmDayReport = OptionsListWindow<&dayReportOptions>;
using KF_FrmDayReportCxtj = OptionsQueryDialog<&dayReportQueryOptions>;
using KF_FrmMonthReport = OptionsListWindow<&monthReportOptions>;
using KF_FrmMonthReportCxtj = OptionsQueryDialog<&monthReportQueryOptions>;

}   // namespace qorv::stockvale
