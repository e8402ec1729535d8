#pragma once

// The receipt and issue summaries' data: the sheets of a summary over the stock balance
// engine (common/documents/stock/stock_balance.h), the comparison's rows and the statements
// behind them. One grouped statement per summary, every value bound.
//
//   const QVector<SummarySheet> sheets = inOutSummary(conn, SummaryKind::Balance, conditions);

#include "common/documents/stock/stock_balance.h"
#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <QVector>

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
    QString operatorCode;     // only the warehouses KF_V_WhLimit gives this operator (trimmed codes)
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

// The engine's query of a summary (for a list that runs it itself, and for the benchmark). Reads
// the operator's warehouses, which the query binds; so do the comparison's and the listing's
// statements below.
BalanceQuery summaryQuery(Connection& conn, SummaryKind kind, const SummaryConditions& c);

// The sheets of a summary in warehouse order, their lines by material and grade.
QVector<SummarySheet> inOutSummary(Connection& conn, SummaryKind kind, const SummaryConditions& c);

// part x 100 / whole, or nothing (0) when whole is 0: the comparison's shares.
double sharePercent(double part, double whole);

// The comparison's one statement: per material (mnumber, mname, Model, primaryunitname) the six
// quantities CurInQuan, CurOutQuan, PreInQuan, PreOutQuan, SameInQuan, SameOutQuan, the
// materials whose six are all nothing left out, in material order. The previous span is the span
// of equal length just before the chosen one (across the year's start where it must), the same
// span a year earlier the same periods of the year before.
QString comparisonStatement(Connection& conn, const SummaryConditions& c, QVariantList& params);

// Within a millionth of a unit of zero is nothing (what a sum that cancels out leaves).
bool negligible(double v);

// What the span's stock documents list, audited or not, under the summary's conditions but the
// class or business type asked for: each warehouse with its name, receipt flag and class code
// (or business type). The sheets are these warehouses, and the classes their columns, also where
// nothing of them has posted yet; so a class met only on unaudited lines still has its column.
QString listingStatement(Connection& conn, SummaryKind kind, const SummaryConditions& c, QVariantList& params);

}   // namespace qorv::stockvale
