/*
 * Builds the list window and query dialog settings of four stock planning reports, with the
 * statements and arithmetic behind the forecast and the sales sheet. A report's two sets of
 * options belong together: the dialog's boxes, ticks and choices arrive as QueryConditions, and
 * the list's callbacks read them by number. From these the statement callback makes the SQL and
 * fills the bound values in the order of the question marks, and the cells then turn the rows into
 * text. Callbacks that need common state, such as the calculation tick or the layout's column
 * count, hold it through a shared pointer. Only the safe stock report writes back, by its save
 * key.
 */
#include "libs/warehouse/reports/stock_planning_reports.h"
#include "libs/warehouse/reports/stock_planning_store.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/celledit/cell_editor_grid.h"
#include "common/forms/controls/ftextbox.h"
#include "common/forms/controls/tool_keys.h"
#include "common/forms/frame/library_frame.h"
#include "common/forms/layout/header_box_panel.h"
#include "common/documents/stock/stock_balance.h"
#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QCheckBox>
#include <QComboBox>

#include <cmath>
#include <memory>

namespace qorv::stockvale {

namespace {

using namespace list_shorthand;

// A figure as plain text of at most 15 significant digits; empty for 0.
QString numberOrEmpty(double v) { return v == 0 ? QString() : QString::number(v, 'g', 15); }

// The one "保存" key, the safe stock window's save of the new safe quantities: the open edit is
// committed and its row checked first (a refusal saves nothing), then every data row is written
// in one transaction and the list read again with the dialog's conditions as they stand.
void saveNewSafeQuantities(DocumentListWindow& list)
{
    LibraryFrame& f = list.frame();
    // A window without a cell editor has no open edit to commit, so it goes straight on.
    if (CellEditorGrid* cells = list.cellEditor(); cells && !cells->finishEditAndSave())
        return;
    if (list.dataRows() == 0)
        return;
    QVector<SafeQuantity> rows;
    // Starts below the fixed heading rows, and isDataRow leaves out rows that carry no material.
    // The cell codes 001 (material) and 008 (new safe quantity) are those given in safeStock(), so
    // the two places must change together.
    for (int r = list.CxbbGrid.fixedRows(); r < list.CxbbGrid.rows(); ++r)
        if (list.isDataRow(r))
            rows.append({list.cellText(r, QStringLiteral("001")), Val(list.cellText(r, QStringLiteral("008")))});
    try {
        saveSafeQuantities(f.connection(), rows);
    } catch (const DbError& e) {
        // Returns before the list is read again, so after a failed save the typed quantities are
        // still on the grid and can be saved once more.
        f.ShowMsg(safeStockSaveFailedText + QLatin1Char('\n') + e.text(), kMsgOk, kIconError, &list);
        return;
    }
    f.ShowMsg(safeStockSavedText, kMsgOk, kIconInformation, &list);
    // The cast gives null when there is no dialog or it is of another type, and then the list is
    // only refreshed.
    if (auto* dialog = qobject_cast<QueryDialog*>(list.queryDialog()))
        list.applyQuery(dialog->conditions());
    else
        list.RefreshList(true);
}

// The settings the four reports start from; each changes what it needs afterwards. The rows are
// figures and not documents, hence no id column and no document actions. The caption is converted
// from UTF-8 because it is Chinese, the grid code as Latin-1.
DocumentListOptions reportBase(const char* caption, const char* grid)
{
    DocumentListOptions o;
    o.caption = QString::fromUtf8(caption);
    o.printTitle = o.caption;
    o.gridCode = QString::fromLatin1(grid);
    o.idColumn.clear();
    o.documentActions = false;
    o.showCount = false;
    o.totalRow = TotalRow::None;
    o.rowFields = false;
    o.maxRows = 1000000;
    return o;
}

// The dialog's condition after `joiner` (" AND ", " WHERE "), its values bound; none when empty.
QString dialogTerm(const QueryConditions& c, QVariantList& params, const char* joiner)
{
    // Replaces the list instead of adding to it, so a statement that binds further values must
    // call this first and append them afterwards.
    params = c.params;
    return c.where.isEmpty() ? QString() : QLatin1String(joiner) + c.where;
}

DocumentListOptions safeStock()
{
    DocumentListOptions o = reportBase("安全库存分析", "Kf_frmSafeStock");
    o.statement = [](const QueryConditions& c, QVariantList& params) {
        // Stock is summed over a material's Kf_NowQuan rows. The left join keeps a material that
        // has none, with 0 as its stock. A material whose Safety is 0 or null is not listed. The
        // dialog's term is placed before GROUP BY, so it limits the materials and not the sums.
        return QStringLiteral(
                   "SELECT m.MNumber, m.MName, m.Model, m.PrimaryUnitName, m.SafeQuan, "
                   "COALESCE(SUM(n.EndQuan), 0) AS EndQuan, m.Safety, m.advcourse "
                   "FROM Gy_Material m LEFT JOIN Kf_NowQuan n ON n.MNumber = m.MNumber "
                   "WHERE COALESCE(m.Safety, 0) <> 0%1 "
                   "GROUP BY m.MNumber, m.MName, m.Model, m.PrimaryUnitName, m.SafeQuan, m.Safety, m.advcourse "
                   "ORDER BY m.MNumber")
            .arg(dialogTerm(c, params, " AND "));
    };
    // The calculation runs only when the last query ticked 计算.
    auto calculate = std::make_shared<bool>(false);
    // The lambdas are copied into the options, so a plain local would be gone when they run; the
    // shared bool is the same one for both. It has to be set before the cells of column 007 are
    // made.
    o.onQuery = [calculate](DocumentListWindow&, const QueryConditions& c) { *calculate = c.ticks.value(0); };
    // Columns 006 and 008 both start from SafeQuan. The calculated figure in 007 is only shown and
    // is not carried into 008, so saving without an edit does not take over the calculation.
    o.cells = {{"001", "MNumber"},
               {"002", "MName"},
               {"003", "Model"},
               {"004", "PrimaryUnitName"},
               {"005", "EndQuan", CK::NumberNotZero},
               {"006", "SafeQuan", CK::NumberNotZero},
               ListCell::custom("007", "MNumber",
                                [calculate](const Row& r, LibraryFrame& f) {
                                    // Without the tick the cell stays empty and calcSafeQuan,
                                    // which is called row by row with the connection, is not run
                                    // at all.
                                    if (!*calculate)
                                        return QString();
                                    // nearbyint rounds a half to the even neighbour in the default
                                    // rounding mode: 2.5 days become 2, 3.5 become 4.
                                    const int days = int(std::nearbyint(r.toDouble("advcourse")));
                                    return numberOrEmpty(calcSafeQuan(f.connection(), r.string("MNumber").trimmed(),
                                                                      r.toDouble("Safety"), days, f.login().LoginDate));
                                }),
               {"008", "SafeQuan", CK::NumberNotZero}};
    // The new safe quantity is edited in place as the layout says (its type, digits, lookup and
    // required kind); a changed row is checked for its required cells when it is left.
    o.cellEditor = true;
    o.saveRow = [](DocumentListWindow& list, int row) { return list.cellEditor()->checkRequiredCells(row); };
    o.extraKeys = {{QString::fromLatin1(kSaveKey.key), QString::fromUtf8(kSaveKey.caption),
                    QString::fromUtf8(kSaveKey.tip), saveNewSafeQuantities, Qt::Key_F6}};
    return o;
}

QueryDialogOptions safeStockQuery()
{
    QueryDialogOptions o = queryDialogOptions("安全库存分析查询条件", "Kf_frmSafeStockCxtj");
    o.rows = {{"物料分类:", 0}, {"物料编码:", 1}};
    o.warehouses = WarehouseRestriction::None;
    // The class is compared for equality with the box's tag, so materials of its subclasses are
    // not found here, unlike in the forecast, where the class is a prefix. The material is
    // compared with the text itself.
    o.conditions = {{0, CT::Text, "m.InvSortCode", CO::Equal, CV::Tag},
                    {1, CT::Text, "m.MNumber", CO::Equal, CV::Text}};
    // This is tick 0, the one safeStock() reads in its onQuery.
    o.ticks = {QStringLiteral("计算")};
    return o;
}

// The forecast's conditions from its dialog: the base month and the boxes' codes.
struct ForecastQuery
{
    int year = 0, month = 0;
    ForecastFilter filter;
};
ForecastQuery forecastQuery(const QueryConditions& c)
{
    ForecastQuery q;
    // The base is the month before the one forecast: "2024-01" gives December 2023. A text that is
    // no month gives an invalid date here, which the statement callback tests for before it uses
    // year and month.
    const QDate base = forecastMonth(c.texts.value(0)).addMonths(-1);
    q.year = base.year();
    q.month = base.month();
    // A tag counts only while its box shows text; an emptied box sets no condition.
    const auto code = [&](int box) { return c.texts.value(box).isEmpty() ? QString() : c.tags.value(box); };
    // Filled by position from boxes 1, 2 and 3 (warehouse, class, material), so the order of
    // ForecastFilter's members matters.
    q.filter = {code(1), code(2), code(3)};
    return q;
}

DocumentListOptions forecast()
{
    DocumentListOptions o = reportBase("库存预测分析", "Kf_frmStockForecastL");
    o.statement = [](const QueryConditions& c, QVariantList& params) {
        const ForecastQuery q = forecastQuery(c);
        // Without a valid month there is no base to compute from, so the list gets a statement
        // that binds nothing and returns no rows.
        if (!forecastMonth(c.texts.value(0)).isValid())
            return QStringLiteral("SELECT mnumber FROM (SELECT '' AS mnumber) n WHERE 1 = 0");
        return stockForecastStatement(q.year, q.month, q.filter, params);
    };
    // Makes a cell that adds up the named fields and is blank when the sum is 0. The names are
    // captured by value because the cell runs long after this function has returned.
    const auto sum = [](std::initializer_list<const char*> fields) {
        QStringList names;
        for (const char* f : fields)
            names << QString::fromLatin1(f);
        return [names](const Row& r, LibraryFrame&) {
            double v = 0;
            for (const QString& n : names)
                v += r.toDouble(n);
            return numberOrEmpty(v);
        };
    };
    // Columns 006 to 008 accumulate backwards from the month before the base, and 010 to 012 do
    // the same for issues. With receipts of 10, 20 and 30 in FirInQuan, SecInQuan and ThrInQuan
    // they show 10, 30 and 60.
    o.cells = {{"001", "mnumber"},
               {"002", "mname"},
               {"003", "Model"},
               {"004", "primaryunitname"},
               {"005", "CurInQuan", CK::NumberNotZero},
               {"006", "FirInQuan", CK::NumberNotZero},
               ListCell::custom("007", "FirInQuan", sum({"FirInQuan", "SecInQuan"})),
               ListCell::custom("008", "FirInQuan", sum({"FirInQuan", "SecInQuan", "ThrInQuan"})),
               {"009", "CurOutQuan", CK::NumberNotZero},
               {"010", "FirOutQuan", CK::NumberNotZero},
               ListCell::custom("011", "FirOutQuan", sum({"FirOutQuan", "SecOutQuan"})),
               ListCell::custom("012", "FirOutQuan", sum({"FirOutQuan", "SecOutQuan", "ThrOutQuan"})),
               {"013", "NowStorage", CK::NumberNotZero},
               {"014", "SafeQuan", CK::NumberNotZero},
               ListCell::custom("015", "SafeQuan", [](const Row& r, LibraryFrame&) {
                   // Takes the single months from the row and not the accumulated columns, since
                   // stockForecast does the accumulating itself; passing sums would count months
                   // twice.
                   ForecastTerms t;
                   t.curIn = r.toDouble("CurInQuan");
                   t.firIn = r.toDouble("FirInQuan");
                   t.secIn = r.toDouble("SecInQuan");
                   t.thrIn = r.toDouble("ThrInQuan");
                   t.curOut = r.toDouble("CurOutQuan");
                   t.firOut = r.toDouble("FirOutQuan");
                   t.secOut = r.toDouble("SecOutQuan");
                   t.thrOut = r.toDouble("ThrOutQuan");
                   t.safeQuan = r.toDouble("SafeQuan");
                   return numberOrEmpty(stockForecast(t));
               })};
    return o;
}

QueryDialogOptions forecastDialog()
{
    QueryDialogOptions o = queryDialogOptions("库存预测分析查询条件", "Kf_frmStockForecastA");
    o.rows = {{"预测月份:", 0}, {"仓库:", 1}, {"物料分类:", 2}, {"物料名称:", 3}};
    o.warehouseBox = 1;
    o.warehouses = WarehouseRestriction::None;
    // Clearing the dialog leaves the month in box 0, which must not be empty when the query is
    // checked.
    o.keptOnClear = {0};
    // The earliest month is set once, when the dialog is made; the box starts on it.
    auto earliest = std::make_shared<QDate>();
    // Has to run before the check below: a default QDate sorts before every valid date, so no
    // month would then be refused as too early.
    o.prepared = [earliest](QueryDialog& d, LibraryFrame& f) {
        *earliest = earliestForecastMonth(f.connection(), f.login().LoginDate);
        d.boxes().setText(0, earliest->toString(QStringLiteral("yyyy-MM")));
    };
    o.check = [earliest](QueryDialog& d, LibraryFrame& f) {
        const QString text = d.text(0).trimmed();
        // The order of the tests matters: the comparison with the earliest month is reached only
        // by a text that is a valid month.
        const QString refusal = text.isEmpty() ? forecastEmptyText
            : !forecastMonth(text).isValid()   ? forecastNoDateText
            : forecastMonth(text) < *earliest  ? forecastEarlyText
                                               : QString();
        if (refusal.isEmpty())
            return true;
        f.ShowMsg(refusal, kMsgOk, kIconInformation, &d);
        if (FTextBox* b = d.LrText(0))
            b->setFocus();
        return false;
    };
    return o;
}

DocumentListOptions sales(LibraryFrame&)
{
    DocumentListOptions o = reportBase("产品销售统计分析", "Kf_FrmProduceSellAss");
    o.refreshKey = true;
    o.statement = [](const QueryConditions& c, QVariantList& params) {
        // Choice 0 is the period, the only combo salesDialog() defines.
        return salesStatement(c.choices.value(0), c, params);
    };
    // Code and name in the layout's two columns, then a cell per day and the total: the
    // statement puts the total in the column after the month's last day.
    o.cells = {{"", "CusCode", CK::Text, 1}, {"", "CusName", CK::Text, 2}};
    // 32 cells cover the longest month, 31 days and the total. Cell d goes to column 2 + d, so day
    // 1 is in column 3, which fits a layout of columns 0 to 2; a wider layout would need another
    // offset here.
    for (int d = 1; d <= 32; ++d) {
        const QByteArray field = "d" + QByteArray::number(d);
        o.cells.append(ListCell("", field.constData(), CK::NumberNotZero, 2 + d, d - 1));
    }
    o.totalRow = TotalRow::Own;
    o.totalCaptionCode = QStringLiteral("001");
    o.totalColour = QColor(0xEC, 0xF3, 0xF7);
    o.totalOnlyWithRows = true;
    // The grid's columns follow the month: the layout's, one per day, the total.
    auto layoutCols = std::make_shared<int>(-1);
    o.onQuery = [layoutCols](DocumentListWindow& list, const QueryConditions& c) {
        Grid& g = list.CxbbGrid;
        // The count is taken once, before the first widening. Read again on a later query, it
        // would include the day columns of the month before and the grid would grow each time.
        if (*layoutCols < 0)
            *layoutCols = g.cols();
        const QDate first = salesMonth(c.choices.value(0));
        // Without a valid period there are no day columns and only the total is added.
        const int days = first.isValid() ? first.daysInMonth() : 0;
        g.setCols(*layoutCols + days + 1);
        for (int col = *layoutCols; col < g.cols(); ++col) {
            // With 3 layout columns and a month of 30 days the grid has 34: columns 3 to 32 are
            // headed 1号 to 30号, and column 33 is the total.
            g.setTextMatrix(0, col,
                            col == g.cols() - 1 ? totalText : QStringLiteral("%1号").arg(col - *layoutCols + 1));
            // Set again on each query, since a longer month brings columns that have not been set
            // up and the total moves to another column.
            g.setFixedAlignment(col, 4);
            g.setColWidth(col, 1050);
            g.setColFormat(col, QStringLiteral("#,##0.0000"));
            g.setColAlignment(col, 6);
        }
    };
    o.conditionCaption = [](LibraryFrame&, QDialog& dialog) {
        // Valid only while the dialog handed in is a QueryDialog; the cast does not check it.
        auto& d = static_cast<QueryDialog&>(dialog);
        // The period's combo is number 1 on the dialog, while its choice is number 0 in the
        // query's conditions.
        const QString period = d.Combo(1) ? d.Combo(1)->currentText().trimmed() : QString();
        // For the warehouse and the class the tag holds the code and the text the name or what is
        // shown, but for the material it is the other way round: the text is the code and the tag
        // the name. All six values go into one arg() call, so a percent sign in a name is not
        // taken for a placeholder.
        return QStringLiteral(
                   "仓库编码: %1    仓库名称: %2    会计期间: %3\n物料分类: %4    物料编码: %5    物料名称: %6")
            .arg(d.tag(0).trimmed(), d.text(0).trimmed(), period, d.text(1).trimmed(), d.text(2).trimmed(),
                 d.tag(2).trimmed());
    };
    return o;
}

QueryDialogOptions salesDialog()
{
    QueryDialogOptions o = queryDialogOptions("产品销售统计分析查询条件", "Kf_FrmProduceSellAss");
    // The period first; the project boxes are out of sight, their conditions still applied.
    o.rows = {{"仓库:", 0}, {"物料分类:", 1}, {"物料编码:", 2}, {"项目类型:", 3, -1, true}, {"项目名称:", 4, -1, true}};
    o.warehouseBox = 0;
    o.warehouses = WarehouseRestriction::None;
    QueryCombo period;
    period.caption = QStringLiteral("会计期间:");
    period.closedPeriods = true;   // the closed periods and the next, the first chosen
    o.combos = {period};
    // Places the period's cell before the box rows. It reads o.rows, which therefore must be
    // filled by now.
    o.cells = QueryCellRows().combo(period.caption, 1).boxRows(o.rows).cells;
    return o;
}

DocumentListOptions planTrace()
{
    DocumentListOptions o = reportBase("月物资需求计划追溯分析", "Mrp_OtherPlanExecuteList");
    o.reportCode = QStringLiteral("Kf_MthMatePlanAssay");   // its page setup under the report's code
    o.noKeyTips = true;
    // Leaving it is logged under the plan list's function as well (log only).
    o.closing = [](DocumentListWindow& list) {
        list.frame().CheckFunctionRight(QStringLiteral("Mrp_OtherPlanExecuteList"), list.frame().login().OperatorCode,
                                        2, false, false);
    };
    o.statement = [](const QueryConditions& c, QVariantList& params) {
        // All columns of the view are fetched, and the cells below find theirs by name. No term at
        // all is added when the dialog sets no condition.
        return QStringLiteral("SELECT * FROM PP_V_OtherPlanTotal%1 ORDER BY kjYear, period, MNumber")
            .arg(dialogTerm(c, params, " WHERE "));
    };
    // A null stays blank, while a stored 0 is still formatted. The cell is made without a code,
    // which is assigned afterwards.
    const auto trimmedPattern = [](const char* field, const char* pattern) {
        const QString name = QString::fromLatin1(field), p = QString::fromLatin1(pattern);
        return ListCell::custom("", field, [name, p](const Row& r, LibraryFrame&) {
            return r.isNull(name) ? QString() : Format(r.toDouble(name), p);
        });
    };
    // The codes must be set before o.cells is built, because the braces copy the three cells.
    ListCell issued = trimmedPattern("issuequan", "#,###.00");
    issued.code = QStringLiteral("009");
    ListCell fact = trimmedPattern("FactIssueQuan", "#,###.00");
    fact.code = QStringLiteral("010");
    ListCell demand = trimmedPattern("DemandNumber", "#,##0.0000");
    demand.code = QStringLiteral("008");
    o.cells = {{"001", "kjYear"},
               {"002", "period"},
               {"003", "deptname"},
               {"004", "MNumber"},
               {"005", "MName"},
               {"006", "Model"},
               {"007", "PrimaryUnitName"},
               demand,
               issued,
               fact,
               // The issued share of the demand; none without a demand or an issue.
               ListCell::custom("011", "DemandNumber", [](const Row& r, LibraryFrame&) {
                   // The test for 0 also keeps the division from running without a demand. An
                   // issue of 30 on a demand of 40 gives 75.00.
                   const double demand = r.toDouble("DemandNumber");
                   if (demand == 0 || r.isNull("FactIssueQuan"))
                       return QString();
                   return Format(r.toDouble("FactIssueQuan") / demand * 100, QStringLiteral("#0.00"));
               })};
    return o;
}

QueryDialogOptions planTraceDialog()
{
    QueryDialogOptions o = queryDialogOptions("月物资需求计划追溯分析查询条件", "Mrp_OtherPlanExecuteQuery");
    o.rows = {{"计划年度:", 0}, {"计划月份:", 1, 2}, {"生产部门:", 3}, {"物料编码:", 4}, {"项目:", 5}};
    o.warehouses = WarehouseRestriction::None;
    // Boxes 1 and 2 are the two ends of the month range, both on the column period. The year is
    // compared for equality, so with a year given the range lies within that year.
    o.conditions = {{0, CT::Text, "kjYear", CO::Equal, CV::Number},  {1, CT::Text, "period", CO::AtLeast, CV::Number},
                    {2, CT::Text, "period", CO::AtMost, CV::Number}, {3, CT::Text, "deptcode", CO::Equal, CV::Tag},
                    {4, CT::Text, "MNumber", CO::Equal, CV::Text},   {5, CT::Text, "prjcode", CO::Equal, CV::Tag}};
    // Each box that must be filled or must not be 0, in box order: the first that fails is
    // named with its message, and gets the focus.
    o.check = [](QueryDialog& d, LibraryFrame& f) {
        const TextLayout& layout = d.boxes().layout();
        // The bound is inclusive and the numbers may have gaps, which hasBox passes over.
        for (int i = 0; i <= layout.boxCount; ++i) {
            if (!d.boxes().hasBox(i))
                continue;
            // The rule comes from the layout: 1 refuses an empty box, 2 refuses a box whose number
            // is 0, and another value asks for nothing.
            const HeaderBoxLayout& b = layout.box(i);
            const QString text = d.text(i).trimmed();
            QString refusal;
            if (b.NotAllowEmpty == 1 && text.isEmpty())
                refusal = b.Name + notEmptyText;
            else if (b.NotAllowEmpty == 2 && Val(text) == 0)
                refusal = b.Name + notZeroText;
            if (refusal.isEmpty())
                continue;
            f.ShowMsg(refusal, kMsgOk, kIconError, &d);
            if (FTextBox* b = d.LrText(i))
                b->setFocus();
            return false;
        }
        return true;
    };
    return o;
}

}   // namespace

// Appends to params and does not clear it, so the caller passes an empty list. The values go in as
// the question marks stand in the finished text: the four months' subqueries, the warehouse of the
// current stock, then the class and the material. Moving a part of the statement means moving its
// values too.
QString stockForecastStatement(int baseYear, int baseMonth, const ForecastFilter& filter, QVariantList& params)
{
    // The base month and the three before it, each the engine's balance per material over the
    // month's days.
    const QDate base(baseYear, baseMonth, 1);
    QStringList joins, moved;
    const char* names[] = {"c", "f1", "f2", "f3"};
    for (int i = 0; i < 4; ++i) {
        // For a base of February 2024, c is that month, f1 January 2024, f2 December 2023 and f3
        // November 2023; addMonths carries over the year.
        const QDate first = base.addMonths(-i);
        BalanceQuery q;
        q.keys = {BalanceKey::Material};
        // Both ends are days of the month: the last is the day before the next month's first, so
        // leap years need no case of their own.
        q.span = BalanceSpan::days(first, first.addMonths(1).addDays(-1));
        if (!filter.warehouse.isEmpty())
            q.filter.warehouses = {filter.warehouse};
        q.filter.materialClass = filter.materialClass;
        q.filter.material = filter.material;
        // Each subquery has the material as its only key, k0, so it joins at most one row per
        // material. The two-argument arg() fills both places in one pass and leaves percent signs
        // inside the subquery's text alone.
        joins << QStringLiteral(" LEFT JOIN (%1) %2 ON %2.k0 = m.MNumber")
                     .arg(balanceStatement(q, params), QLatin1String(names[i]));
        // For a material without a row in that month both comparisons are null and so do not
        // select it; another month or its stock still can.
        moved << QStringLiteral("%1.Receipts <> 0 OR %1.Issues <> 0").arg(QLatin1String(names[i]));
    }
    // This is the stock as it stands now, not at the end of the base month. It is summed over the
    // warehouses unless one is chosen.
    QString now = QStringLiteral("SELECT MNumber, SUM(EndQuan) AS EndQuan FROM Kf_NowQuan");
    if (!filter.warehouse.isEmpty()) {
        now += QStringLiteral(" WHERE WhCode = ?");
        params << filter.warehouse;
    }
    now += QStringLiteral(" GROUP BY MNumber");
    // A material is listed when it moved in one of the four months or has stock now.
    QString where =
        QStringLiteral(" WHERE (%1 OR COALESCE(n.EndQuan, 0) <> 0)").arg(moved.join(QStringLiteral(" OR ")));
    // The class and the material are repeated on Gy_Material because the joined subqueries are
    // left joins: they limit the quantities but not the rows, and the stock subquery knows neither
    // condition. Without this, other materials with stock would be listed.
    if (!filter.materialClass.isEmpty()) {
        where += QStringLiteral(" AND m.InvSortCode LIKE ?");
        params << filter.materialClass + QLatin1Char('%');
    }
    if (!filter.material.isEmpty()) {
        where += QStringLiteral(" AND m.MNumber = ?");
        params << filter.material;
    }
    // The aliases are the field names the forecast's cells read. Missing months and stock become
    // 0, so the sums there need no test for null.
    return QStringLiteral("SELECT m.MNumber AS mnumber, m.MName AS mname, m.Model AS Model, "
                          "m.PrimaryUnitName AS primaryunitname, "
                          "COALESCE(c.Receipts, 0) AS CurInQuan, COALESCE(f1.Receipts, 0) AS FirInQuan, "
                          "COALESCE(f2.Receipts, 0) AS SecInQuan, COALESCE(f3.Receipts, 0) AS ThrInQuan, "
                          "COALESCE(c.Issues, 0) AS CurOutQuan, COALESCE(f1.Issues, 0) AS FirOutQuan, "
                          "COALESCE(f2.Issues, 0) AS SecOutQuan, COALESCE(f3.Issues, 0) AS ThrOutQuan, "
                          "COALESCE(n.EndQuan, 0) AS NowStorage, COALESCE(m.SafeQuan, 0) AS SafeQuan "
                          "FROM Gy_Material m")
        + joins.join(QString()) + QStringLiteral(" LEFT JOIN (") + now + QStringLiteral(") n ON n.MNumber = m.MNumber")
        + where + QStringLiteral(" ORDER BY m.MNumber");
}

// Adds the four figures the sheet shows per side (the base month, then one, two and three earlier
// months accumulated), takes a quarter of receipts less issues and adds the safe quantity.
// Receipts of 10, 20, 30, 40 give 10 + 20 + 50 + 90 = 170; issues of 6, 10, 10, 10 give 6 + 10 +
// 20 + 30 = 66; with a safe quantity of 5 the result is 104 / 4 + 5 = 31. It may be negative.
double stockForecast(const ForecastTerms& t)
{
    const double in = t.curIn + t.firIn + (t.firIn + t.secIn) + (t.firIn + t.secIn + t.thrIn);
    const double out = t.curOut + t.firOut + (t.firOut + t.secOut) + (t.firOut + t.secOut + t.thrOut);
    return (in - out) / 4 + t.safeQuan;
}

// Reads "2024-5" or a full date such as "2024-05-17" and returns the month's first day, here
// 2024-05-01. Anything else gives an invalid date, which callers must test for.
QDate forecastMonth(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    if (parts.size() < 2 || parts.size() > 3)
        return {};
    // d starts true so that a text without a day passes.
    bool y = false, m = false, d = true;
    const int year = parts.at(0).toInt(&y), month = parts.at(1).toInt(&m);
    if (parts.size() == 3) {
        const int day = parts.at(2).toInt(&d);
        // The day is dropped from the result but must exist: "2024-02-30" is refused.
        d = d && QDate(year, month, day).isValid();
    }
    // The limit on the year refuses short forms such as "24-05".
    if (!y || !m || !d || year < 1000)
        return {};
    // A month outside 1 to 12 is not tested above; QDate itself makes it an invalid date.
    return QDate(year, month, 1);
}

QDate salesMonth(const QString& period)
{
    const QString t = period.trimmed();
    bool y = false, p = false;
    // Splits by position, so the fifth character may be any separator: "2024.03" gives 2024-03-01.
    // A month such as 13 passes toInt and ends as an invalid QDate.
    const int year = t.left(4).toInt(&y), month = t.mid(5).toInt(&p);
    return y && p ? QDate(year, month, 1) : QDate();
}

QString salesStatement(const QString& period, const QueryConditions& c, QVariantList& params)
{
    const QString t = period.trimmed();
    const int year = int(Val(t.left(4))), number = int(Val(t.mid(5)));
    const QDate first = salesMonth(t);
    const int days = first.isValid() ? first.daysInMonth() : 0;
    // A quantity per day of the month, bound by its dates; the total over the month's days, so
    // the day cells add up to it.
    QStringList columns;
    // The 32 aliases are always there, whatever the month, because the cells name them all. With
    // 30 days, d1 to d30 are the days, d31 the total and d32 null. Without a valid month d1 is the
    // total, in step with the grid's single added column.
    for (int d = 1; d <= 32; ++d) {
        if (d <= days) {
            // The upper bound is the next day and excluded, so a bill with a time of day still
            // falls on its own day. There is no ELSE, so a customer without issues that day gets
            // null, not 0.
            columns
                << QStringLiteral("SUM(CASE WHEN BillDate >= ? AND BillDate < ? THEN FactIssueQuan END) AS d%1").arg(d);
            params << first.addDays(d - 1) << first.addDays(d);
        } else if (d == days + 1) {
            columns
                << QStringLiteral("SUM(CASE WHEN BillDate >= ? AND BillDate < ? THEN FactIssueQuan END) AS d%1").arg(d);
            params << first << first.addMonths(1);
        } else {
            columns << QStringLiteral("NULL AS d%1").arg(d);
        }
    }
    // Rows are chosen by accounting year and period but spread over the columns by bill date. A
    // bill of the period dated outside the month is therefore in no column, though its customer
    // still gets a row.
    QStringList terms {
        QStringLiteral("IsProduce = 1 AND IsSale = 1 AND BillCode = '1205' AND kjyear = ? AND Period = ?")};
    // Bound after the columns' dates, since the WHERE clause follows the column list in the text.
    params << year << number;
    // Adds one box's condition and its value together, which keeps both lists in step; a box
    // without text adds neither.
    const auto add = [&](int box, const QString& column, bool prefix, bool byTag) {
        if (c.texts.value(box).isEmpty())
            return;
        const QString value = byTag ? c.tags.value(box) : c.texts.value(box);
        terms << column + (prefix ? QStringLiteral(" LIKE ?") : QStringLiteral(" = ?"));
        params << (prefix ? value + QLatin1Char('%') : value);
    };
    add(0, QStringLiteral("WhCode"), false, true);
    add(1, QStringLiteral("invsortcode"), true, true);
    // The material's code is the box's text, while the other four boxes carry theirs in the tag.
    add(2, QStringLiteral("mnumber"), false, false);
    add(3, QStringLiteral("PrjSortCode"), true, true);
    add(4, QStringLiteral("PrjCode"), true, true);
    // Grouping by the trimmed code puts padded forms of a code into one row, and null with the
    // empty code. MAX picks one name per customer, so differing names do not split the row.
    return QStringLiteral(
               "SELECT TRIM(COALESCE(CusCode, '')) AS CusCode, MAX(TRIM(COALESCE(CusName, ''))) AS CusName, ")
        + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM KF_V_InOutList WHERE ")
        + terms.join(QStringLiteral(" AND ")) + QStringLiteral(" GROUP BY TRIM(COALESCE(CusCode, '')) ORDER BY 1");
}

// Each call makes new options with their own shared state, so two windows of the same report do
// not disturb one another's tick or column count.
DocumentListOptions reportListOptions(LibraryFrame& frame, PlanningReport kind)
{
    switch (kind) {
    case PlanningReport::SafeStock: return safeStock();
    case PlanningReport::Forecast: return forecast();
    case PlanningReport::Sales: return sales(frame);
    case PlanningReport::PlanTrace: return planTrace();
    }
    // Reached only by a value that is none of the four; it gets default options.
    return {};
}

// To be used with the list options of the same kind: the statements read boxes, ticks and choices
// by the numbers set up here, so changing a box number means changing its readers too.
QueryDialogOptions reportQueryOptions(PlanningReport kind)
{
    switch (kind) {
    case PlanningReport::SafeStock: return safeStockQuery();
    case PlanningReport::Forecast: return forecastDialog();
    case PlanningReport::Sales: return salesDialog();
    case PlanningReport::PlanTrace: return planTraceDialog();
    }
    return {};
}

}   // namespace qorv::stockvale
