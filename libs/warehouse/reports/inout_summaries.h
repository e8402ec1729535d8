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
#include "common/documents/stock/stock_balance.h"
#include "libs/warehouse/analyses/stock_alerts.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace qorv {
class Connection;
}

namespace qorv::stockvale {

// A period text "yyyy.mm": the year from its first four characters, the period from its sixth
// on, each by its leading number (0 when there is none).
struct PeriodText
{
    int year = 0, period = 0;
};
PeriodText readPeriod(const QString& text);

enum class SummaryKind { Balance, ByClass, ByType };

struct SummaryConditions
{
    int year = 0, fromPeriod = 0, toPeriod = 0;
    QString warehouse;        // equal
    QString materialClass;    // prefix
    QString material;         // equal
    QString projectType;      // prefix
    QString project;          // prefix
    QString inOutClassName;   // the class summary: the class name, equal
    QString operType;         // the business type summary: the type, equal
    QString operatorCode;     // only the warehouses KF_V_WhLimit gives this operator
};

// One quantity column: its title and the class codes (or business types) it sums.
struct SummaryColumn
{
    QString title;
    QStringList codes;
};

struct SummaryLine
{
    QString material, name, model, unit, grade;
    double opening = 0;
    // Per column of the sheet's side, the last the column without a class ("无...类别数量").
    QVector<double> receipts, issues;
    double receiptTotal = 0, issueTotal = 0;
    double closing() const { return opening + receiptTotal - issueTotal; }
};

struct SummarySheet
{
    QString warehouse, warehouseName;
    QVector<SummaryColumn> receiptColumns, issueColumns;   // without the no-class column
    QVector<SummaryLine> lines;
};

// The column titles of a kind's no-class columns.
QString noReceiptClassTitle(SummaryKind kind);
QString noIssueClassTitle(SummaryKind kind);

// The engine's query of a summary (for a list that runs it itself, and for the benchmark).
BalanceQuery summaryQuery(SummaryKind kind, const SummaryConditions& c);

// The sheets of a summary in warehouse order, their lines by material and grade.
QVector<SummarySheet> inOutSummary(Connection& conn, SummaryKind kind, const SummaryConditions& c);

// The comparison. The previous span is the span of equal length just before the chosen one
// (across the year's start where it must), the same span a year earlier the same periods of
// the year before.
struct ComparisonRow
{
    QString material, name, model, unit;
    double curIn = 0, curOut = 0, preIn = 0, preOut = 0, sameIn = 0, sameOut = 0;
    bool isNothing() const;
};
QVector<ComparisonRow> inOutComparison(Connection& conn, const SummaryConditions& c);

// part x 100 / whole, or nothing (0) when whole is 0: the comparison's shares.
double sharePercent(double part, double whole);

// The comparison's one statement: per material (mnumber, mname, Model, primaryunitname) the six
// quantities CurInQuan, CurOutQuan, PreInQuan, PreOutQuan, SameInQuan, SameOutQuan, the
// materials whose six are all nothing left out, in material order.
QString comparisonStatement(const SummaryConditions& c, QVariantList& params);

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

using KF_SumInout = StockReportList<InOutReport::Balance>;
using KF_SumInoutQuery = StockReportQuery<InOutReport::Balance>;
using KF_FrmInoutSum = StockReportList<InOutReport::ByClass>;
using KF_FrmInoutSumQuery = StockReportQuery<InOutReport::ByClass>;
using KF_FrmOptypeSum = StockReportList<InOutReport::ByType>;
using KF_FrmOptypeSumQuery = StockReportQuery<InOutReport::ByType>;
using KF_FrmInList = StockReportList<InOutReport::Receipts>;
using KF_FrmInListQuery = StockReportQuery<InOutReport::Receipts>;
using KF_FrmOutList = StockReportList<InOutReport::Issues>;
using KF_FrmOutListQuery = StockReportQuery<InOutReport::Issues>;
using Kf_FrmInOutAssay = StockReportList<InOutReport::Comparison>;
using Kf_FrmInOutAssayQuerry = StockReportQuery<InOutReport::Comparison>;

}   // namespace qorv::stockvale
