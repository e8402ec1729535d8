/*
 * Describes the daily and monthly stock reports as data: list options, dialog options and the
 * statement that fills the rows. Both share one grid layout, one set of conditions and one
 * statement builder, and differ mainly in how the dialog's boxes become a date span. A query
 * passes its conditions to the span function held in the list options, and the resulting span goes
 * into the balance query with the dialog's filter. Box numbers link the parts, so a box renumbered
 * in a dialog must also change in its span, conditions and title band.
 */
#include "libs/warehouse/stock_reports.h"

namespace qorv::stockvale {

namespace {

using CT = ConditionTest;
using CO = ConditionOp;
using CV = ConditionValue;
using CK = CellKind;

// Position of each quantity in the total row; the matching cells in stockReport() carry these
// values.
enum Total { Opening, Receipts, Issues, Closing };

// Gives an invalid date when the box is empty or not in yyyy-MM-dd form, which
// stockReportStatement() turns into an empty report.
QDate boxDate(const QueryConditions &c, int box)
{
    return QDate::fromString(c.texts.value(box).trimmed(), QStringLiteral("yyyy-MM-dd"));
}

// What both reports share: a report list of material and grade rows with its own total row.
DocumentListOptions stockReport(BalanceSpan (*span)(const QueryConditions &))
{
    DocumentListOptions o;
    o.gridCode = QStringLiteral("KF_DayReport");
    // A row sums up a material and grade and stands for no single document, so it has no id column
    // and no document actions.
    o.idColumn.clear();
    o.documentActions = false;
    o.showCount = false;
    o.maxRows = 32767;
    o.totalRow = TotalRow::Own;
    o.totalCaptionCode = QStringLiteral("002");
    o.totalColour = QColor(0xEC, 0xF3, 0xF7);
    // The span function is captured by value and called for each statement, so the dates always
    // come from the conditions of that query.
    o.statement = [span](const QueryConditions &c, QVariantList &params) {
        return stockReportStatement(span(c), c, params);
    };
    o.cells = {{"001", "k0"},
               {"002", "MName"},
               {"003", "Model"},
               {"004", "PrimaryUnitName"},
               {"009", "k1"},
               {"005", "Opening", CK::NumberNotZero, -1, Opening},
               {"006", "Receipts", CK::NumberNotZero, -1, Receipts},
               {"007", "Issues", CK::NumberNotZero, -1, Issues},
               {"008", "Closing", CK::NumberNotZero, -1, Closing}};
    return o;
}

// The boxes both dialogs share besides their dates: material codes from box 0 to box 3, the
// material class (2), project type and project.
QVector<ConditionRow> reportConditions(int projectType, int project)
{
    // Boxes 0 and 3 bound the material code with both ends included. The project boxes are
    // parameters because the monthly dialog uses box 4 for its end date, which moves them from 4
    // and 5 to 5 and 6.
    return {{0, CT::Text, "x.MNumber", CO::AtLeast, CV::Text},
            {3, CT::Text, "x.MNumber", CO::AtMost, CV::Text},
            {2, CT::Text, "cm.InvSortCode", CO::BeginsWith, CV::Tag},
            {projectType, CT::Text, "pj.PrjSortCode", CO::BeginsWith, CV::Tag},
            {project, CT::Text, "x.PrjCode", CO::BeginsWith, CV::Tag}};
}

QueryDialogOptions reportQuery()
{
    QueryDialogOptions o;
    o.warehouses = WarehouseRestriction::OperatorWarehouses;
    o.warehouseColumn = QStringLiteral("x.WhCode");
    return o;
}

} // namespace

BalanceSpan dayReportSpan(const QueryConditions &c)
{
    const QDate day = boxDate(c, 1);
    return BalanceSpan::days(day, day);
}

BalanceSpan monthReportSpan(const QueryConditions &c)
{
    return BalanceSpan::days(boxDate(c, 1), boxDate(c, 4));
}

QString stockReportStatement(const BalanceSpan &span, const QueryConditions &conditions, QVariantList &params)
{
    BalanceQuery q;
    q.keys = {BalanceKey::Material, BalanceKey::Grade};
    q.span = span;
    q.filter.where = conditions.where;
    q.filter.params = conditions.params;
    // Without both dates the report has nothing to show.
    if (!span.from.isValid() || !span.to.isValid()) {
        // A span that ends the day before it starts, together with a condition that is never true,
        // still yields a complete statement but no rows.
        q.span = BalanceSpan::days(QDate(2000, 1, 2), QDate(2000, 1, 1));
        q.filter.where = QStringLiteral("1 = 0");
        // The replacement condition has no placeholders, so the values bound for the old one must
        // go too.
        q.filter.params.clear();
    }
    return balanceStatement(q, params);
}

DocumentListOptions dayReportOptions()
{
    DocumentListOptions o = stockReport(dayReportSpan);
    o.caption = QStringLiteral("统计分析_库存日报");
    o.heading = QStringLiteral("库存日报");
    o.printTitle = QStringLiteral("库存日报");
    o.titleBand = {{0, QStringLiteral("日期:"), 1, 20}};
    return o;
}

QueryDialogOptions dayReportQueryOptions()
{
    QueryDialogOptions o = reportQuery();
    o.caption = QStringLiteral("统计分析_库存日报查询条件");
    o.textGroup = QStringLiteral("KF_dayreportCxtj");
    // Rows are listed in display order, not by box number; the last one holds both ends of the
    // material code range, boxes 0 and 3.
    o.rows = {{"日期:", 1}, {"项目类型:", 4}, {"项目名称:", 5}, {"物料分类:", 2}, {"物料编码:", 0, 3}};
    o.loginDateBoxes = {1};
    o.conditions = reportConditions(4, 5);
    return o;
}

DocumentListOptions monthReportOptions()
{
    DocumentListOptions o = stockReport(monthReportSpan);
    o.caption = QStringLiteral("统计分析_库存月报");
    o.heading = QStringLiteral("库存月报");
    o.printTitle = QStringLiteral("库存月报");
    o.reportCode = QStringLiteral("kf_MonthReport");
    o.titleBand = {{0, QStringLiteral("日期范围:"), 1, 12}, {0, QStringLiteral("至"), 4, 12}};
    return o;
}

QueryDialogOptions monthReportQueryOptions()
{
    QueryDialogOptions o = reportQuery();
    o.caption = QStringLiteral("统计分析_库存月报查询条件");
    o.textGroup = QStringLiteral("KF_MonthReportCxtj");
    o.rows = {{"起始日期:", 1}, {"结束日期:", 4},       {"项目类型:", 5},
              {"项目名称:", 6}, {"物料分类:", 2},       {"物料编码(始):", 0},
              {"物料编码(终):", 3}};
    o.loginDateBoxes = {1, 4};
    // Comparing the dates as text works because yyyy-MM-dd sorts by time: 2024-02-01 comes before
    // 2024-10-01.
    o.ranges = {{QueryRange::Text, 1, 4, QStringLiteral("查询日期范围应由小到大!")}};
    o.conditions = reportConditions(5, 6);
    return o;
}

} // namespace qorv::stockvale
