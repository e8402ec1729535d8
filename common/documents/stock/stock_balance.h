#pragma once

// The stock balance of a span: opening stock plus the receipts and issues of the span, grouped
// by any of warehouse, area, batch, material, grade, material class, receipt/issue class,
// business type and bill code, in one grouped statement; and the stock ledger of a span, pages
// of document lines with running balances and month and year totals, also in one statement.
// Every warehouse report is one of these with its own keys, span and conditions.
//
//   qorv::BalanceQuery q;
//   q.keys = {qorv::BalanceKey::Warehouse, qorv::BalanceKey::Area, qorv::BalanceKey::Material};
//   q.span = qorv::BalanceSpan::periods(2026, 1, 3);
//   q.filter.warehouses = {"W1"};
//   q.subtotalKeys = 2;  q.totalRow = true;            // a subtotal per warehouse and area, a total
//   const auto rows = qorv::stockBalance(conn, q);     // opening, in, out, closing of each
//
// What counts is what current stock counts: the lines of the documents that posted into it
// (those with rows in Kf_NowQuanMove), the managers' corrections (Kf_NowQuanAdjust, a receipt
// when it raised the stock, an issue when it lowered it, dated by when it was made), and the
// opening stock the end of the initialisation carried in (Kf_StartSub, before every span).
// So a span that reaches past the last movement closes on current stock.
//
// Codes are compared trimmed. Values only ever reach the statement as bound parameters.
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <optional>
#include <utility>

namespace qorv {

class Connection;

enum class BalanceKey {
    Warehouse,       // WhCode
    Area,            // MArea
    Batch,           // BatchNum
    Material,        // MNumber
    Grade,           // GradeCode
    Project,         // PrjCode (of the document's header)
    MaterialClass,   // InvSortCode of the material
    InOutClass,      // InOutClassCode of the document (receipt or issue class)
    OperType,        // business type of the document
    BillCode,        // kind of document; a correction has the kind "" as opening stock has
    Period,          // accounting year * 100 + period of the movement (0 for opening rows)
    ClassPrefix,     // the material's class code cut to a length (BalanceQuery::classPrefixes)
};

// The source column a key groups on, as the statement names it ("WhCode", "MNumber", ...).
QString balanceColumn(BalanceKey key);

struct BalanceSpan
{
    // A span of days (both dates valid), or the accounting periods fromPeriod..toPeriod of
    // `year`. A document belongs to a period span by its own year and period; a correction by
    // its date against the calendar (Gy_kjrlb) dates of the span.
    QDate from, to;
    int year = 0, fromPeriod = 0, toPeriod = 0;

    static BalanceSpan days(const QDate& from, const QDate& to);
    static BalanceSpan periods(int year, int fromPeriod, int toPeriod);
    bool byPeriods() const { return year != 0; }
};

struct BalanceFilter
{
    QStringList warehouses;   // empty: every warehouse
    // The codes of the warehouses an operator may use, as KF_V_WhLimit holds them
    // (operatorWarehouseCodes()); none: no such restriction. Both tested on each document,
    // correction and opening line where it is read, before the lines are joined and summed.
    std::optional<QStringList> operatorWarehouses;
    QString area, batch, material, grade, project;
    QString materialClass;   // class code prefix
    QString inOutClass, operType, billCode;
    // Further conditions on the movement rows, their values bound in `params`, applied to every
    // row of the source: the rows' columns as x.<balanceColumn> (and x.BillDate), the material's
    // class as cm.InvSortCode, the project's type as pj.PrjSortCode.
    QString where;
    QVariantList params;
    // Conditions that choose which groups are listed without narrowing their figures: a group is
    // kept when one of its rows satisfies this (same names as `where`), and its figures count
    // all its rows (a report listing the materials a project moved, with all their stock).
    QString listWhere;
    QVariantList listParams;
};

struct BalanceQuery
{
    QVector<BalanceKey> keys;          // the rows' grouping, and their order
    std::optional<BalanceKey> split;   // the span's receipts and issues split by this key as well
    BalanceSpan span;
    BalanceFilter filter;
    bool keepEmpty = false;   // rows whose opening and span are all nothing are left out
    // Subtotal rows: after the rows of each value of the first `subtotalKeys` keys, their sums
    // (every group gets its own, the last one too, all in double precision); and a total row of
    // every row at the end (also when there is none). Not with a split.
    int subtotalKeys = -1;   // -1: none
    bool totalRow = false;
    // The lengths the ClassPrefix keys cut the class code to, one per ClassPrefix key in order
    // (the running lengths of the class coding scheme: a key per class level).
    QVector<int> classPrefixes;
    // Subtotal rows at several depths instead of subtotalKeys: for each n listed, a row per
    // group of the first n keys. A group whose last key is a class prefix equal to the one
    // before it (a class with fewer levels than that depth) gets none: it would repeat the row
    // of the level above. With subtotalsFirst each subtotal (and the total) comes before the
    // rows it sums, else after them.
    QVector<int> subtotalLevels;
    bool subtotalsFirst = false;
    bool totalOnlyWithRows = false;   // no total row when there is no row
    // A caption of ours for the rows' TotalCaption column (a null text: no such column).
    QString totalCaption;
    // The area key ordered by the areas' names (then by their codes) instead of by code.
    bool areaByName = false;
};

struct BalanceFigures
{
    double opening = 0, receipts = 0, issues = 0;
    double closing() const { return opening + receipts - issues; }
    void add(const BalanceFigures& o)
    {
        opening += o.opening;
        receipts += o.receipts;
        issues += o.issues;
    }
};

struct BalanceRow
{
    enum Line { Detail, Subtotal, Total };
    Line line = Detail;
    QStringList key;   // the trimmed code per query key (a subtotal's: its group's)
    QString warehouseName, materialName, model, unit, areaName, gradeName;
    int depth = 0;       // how many keys the row's group has (all for a row)
    QString className;   // with class prefixes: the class of the deepest one
    BalanceFigures figures;
    QMap<QString, std::pair<double, double>> split;   // split value -> span receipts, issues
};

// The statement of `q` and its values, for a list that runs it itself: the one grouped statement,
// whose subtotal and total rows are sums of its grouped rows. Its columns: k0..kN (the keys; NULL
// beyond a subtotal's group and in the total), s (the split value, when split), Line (0 a row, 1 a
// subtotal, 2 the total), MatKey and GradeKey (the material and grade keys, when keyed), MatClass
// (the material's class code, when keyed by material), Dep (how many keys a row's group has: all of
// them for a row, 0 for the total), Outline (Dep on a subtotal and the total, NULL on a row),
// ClassCode and ClassName (with ClassPrefix keys: the deepest class prefix of the row's group and
// its Kf_InvSort name), WhName, MName, Model, PrimaryUnitName, MAreaName, GradeName, Opening,
// Receipts, Issues, Closing; in key order, each subtotal after its group.
QString balanceStatement(const BalanceQuery& q, QVariantList& params);

// The rows of `q`, one per key (the split folded into the row).
QVector<BalanceRow> stockBalance(Connection& conn, const BalanceQuery& q);

// The codes of the warehouses `operatorCode` may use, as KF_V_WhLimit holds them, in code order:
// a filter's operatorWarehouses. The balance binds them as values: met in a subquery, a movement's
// trimmed code was made again for every pair of a movement and a right wherever the engine walked
// the rights once per movement, as PostgreSQL does when its statistics make the rights look a row.
QStringList operatorWarehouseCodes(Connection& conn, const QString& operatorCode);

// The stock ledger: one page per value of the page keys, each an opening line, the span's
// document lines in period, date and document order with the running balance, and after each
// period of the span that moved the month total and the year total (from the first period of
// the span: months before it do not count in it, and a new year starts it again). A page that
// moved has a month and a year total of nothing right under its opening line as well (period
// 0), each carrying the opening balance.
struct LedgerLine
{
    enum Kind { Opening, Movement, MonthTotal, YearTotal };
    Kind kind = Movement;
    int year = 0, period = 0;
    QDate date;
    qint64 documentId = 0;   // 0 for a correction and the totals
    qint64 lineId = 0;       // the document line (InOutSubID); 0 for the totals
    QString billCode, billNum, inOutClass, operType;
    double receipt = 0, issue = 0, balance = 0;
    double assiReceipt = 0, assiIssue = 0;
};
struct LedgerPage
{
    QStringList key;
    QString warehouseName, materialName, model, unit, gradeName;
    QVector<LedgerLine> lines;
    double opening() const { return lines.isEmpty() ? 0 : lines.first().balance; }
    double closing() const;
};
struct LedgerQuery
{
    QVector<BalanceKey> page = {BalanceKey::Material};
    BalanceSpan span;
    BalanceFilter filter;
};
QVector<LedgerPage> stockLedger(Connection& conn, const LedgerQuery& q);

inline const QString monthTotalText = QStringLiteral("本月合计");
inline const QString yearTotalText = QStringLiteral("本年累计");
inline const QString openingText = QStringLiteral("期初结存");
inline const QString subtotalText = QStringLiteral("小计");
inline const QString totalText = QStringLiteral("合计");

}   // namespace qorv
