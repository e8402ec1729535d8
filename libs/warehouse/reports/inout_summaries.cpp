#include "libs/warehouse/reports/inout_summaries.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/format.h"
#include "platform/compat/numbers.h"
#include "platform/db/record_set.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace qorv::stockvale {

namespace {

using namespace list_shorthand;

// The double as plain text, up to 15 significant digits; nothing for 0.
QString plainNumber(double v) { return negligible(v) ? QString() : QString::number(v, 'g', 15); }

// A share cell of the comparison: part x 100 / whole, written when the whole is not 0 and the
// share is not 0.
ListCell shareCell(const char* code, const char* part, const char* whole)
{
    return ListCell::custom(
        code, part, [p = QString::fromLatin1(part), w = QString::fromLatin1(whole)](const Row& r, LibraryFrame&) {
            const double whole = r.toDouble(w);
            return whole == 0 ? QString() : plainNumber(sharePercent(r.toDouble(p), whole));
        });
}

// The dialog's period rows: Combo1 the closed periods (from), Combo2 the login year's (to).
QVector<QueryCombo> periodCombos()
{
    QueryCombo from;
    from.caption = QStringLiteral("会计期间:");
    from.closedPeriods = true;
    QueryCombo to;
    to.caption = QStringLiteral("至");
    to.loginPeriods = true;
    return {from, to};
}

// What every dialog of these summaries starts from: the period rows and their range check. The
// statements and the lists keep to the operator's warehouses themselves.
QueryDialogOptions periodQuery()
{
    QueryDialogOptions o;
    o.warehouses = WarehouseRestriction::None;
    o.combos = periodCombos();
    o.ranges = {{QueryRange::Combos, 1, 2, QStringLiteral("日期范围应由小到大!")}};
    return o;
}

// The cells: one row of the period from, a dash and the period to above the rows of boxes (any
// further drop-down in a row of its own under them).
void periodRowAboveBoxes(QueryDialogOptions& o)
{
    o.cells = QueryCellRows().combo(QStringLiteral("会计期间:"), 1, 2).boxRows(o.rows).cells;
}

// The period row above the boxes; Tab from the period from to the period to, then through the
// boxes as they stand, the keys last; every control lies below the design's Enter limit, so Enter
// moves on from each.
void periodsThenRows(QueryDialogOptions& o)
{
    periodRowAboveBoxes(o);
    o.tabOrder = QStringList {"Combo1", "Combo2"} + o.rowBoxes() + QStringList {"QxCommand", "QdCommand", "Cmd_Clear"};
    o.enterMovesFrom = o.tabOrder;
}

// The dialog of the balance sheet and of the comparison under one text group: the periods, and
// the rows of the warehouse (box 0), the project type and project, the material class and code.
QueryDialogOptions warehouseProjectMaterialQuery(const char* caption)
{
    QueryDialogOptions o = periodQuery();
    o.caption = QString::fromUtf8(caption);
    o.textGroup = QStringLiteral("Kf_suminout");
    o.rows = {{QStringLiteral("仓库:"), 0},
              {QStringLiteral("项目类型:"), 3},
              {QStringLiteral("项目名称:"), 4},
              {QStringLiteral("物料分类:"), 1},
              {QStringLiteral("物料编码:"), 2}};
    o.warehouseBox = 0;
    periodsThenRows(o);
    return o;
}

// The conditions of the last query as the summaries take them: the periods of the two period
// rows (year and last period from the second), the boxes' codes.
SummaryConditions comparisonConditions(LibraryFrame& frame, const QueryConditions& q)
{
    SummaryConditions c;
    const PeriodText from = readPeriod(q.choices.value(0)), to = readPeriod(q.choices.value(1));
    c.year = from.year;
    c.fromPeriod = from.period;
    c.toPeriod = to.period;
    const auto code = [&q](int box) { return q.texts.value(box).isEmpty() ? QString() : q.tags.value(box); };
    c.warehouse = code(0);
    c.materialClass = code(1);
    c.material = q.texts.value(2);
    c.projectType = code(3);
    c.project = code(4);
    c.operatorCode = frame.login().OperatorCode;
    return c;
}

}   // namespace

QStringList summaryModes(bool receipts)
{
    return {QStringLiteral("按物料"), receipts ? QStringLiteral("按供应商+物料") : QStringLiteral("按客户+物料"),
            QStringLiteral("按部门+物料")};
}

QString inOutListStatement(bool receipts, const QueryConditions& conditions, QVariantList& params)
{
    const int mode = std::max(0, int(summaryModes(receipts).indexOf(conditions.choices.value(2))));
    QStringList group {QStringLiteral("MNumber"), QStringLiteral("MName"), QStringLiteral("Model"),
                       QStringLiteral("PrimaryUnitName"), QStringLiteral("GradeName")};
    if (mode == 1)
        group = QStringList {receipts ? QStringLiteral("SupplierCode") : QStringLiteral("CusCode"),
                             receipts ? QStringLiteral("SupplierName") : QStringLiteral("CusName")}
            + group;
    if (mode == 2)
        group = QStringList {QStringLiteral("DeptCode"), QStringLiteral("DeptName")} + group;
    QString sql = receipts ? QStringLiteral("SELECT SUM(factreceiptquan) AS InQuan, SUM(EMoney) AS InMoney, ")
                           : QStringLiteral("SELECT SUM(factIssuequan) AS OutQuan, SUM(IssueMoney) AS OutMoney, ");
    // The partner's and the department's name columns are there in every mode, empty when the
    // mode does not group by them.
    const QString partnerName = receipts ? QStringLiteral("SupplierName") : QStringLiteral("CusName");
    if (mode != 1)
        sql += QStringLiteral("'' AS ") + partnerName + QStringLiteral(", ");
    if (mode != 2)
        sql += QStringLiteral("'' AS DeptName, ");
    sql += group.join(QStringLiteral(", ")) + QStringLiteral(" FROM KF_V_InOutList WHERE InOutFlag = ?");
    params << (receipts ? 1 : 0);
    // The period: the year of the to-period, the periods from-to (none without a to-period).
    const QString toText = conditions.choices.value(1).trimmed();
    if (!toText.isEmpty()) {
        sql += QStringLiteral(" AND kjYear = ? AND Period BETWEEN ? AND ?");
        params << readPeriod(toText).year << readPeriod(conditions.choices.value(0)).period
               << readPeriod(toText).period;
    }
    if (!conditions.where.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ") + conditions.where;
        params << conditions.params;
    }
    // By material, name and grade; a material's partners or departments by their codes.
    return sql + QStringLiteral(" GROUP BY ") + group.join(QStringLiteral(", "))
        + QStringLiteral(" ORDER BY MNumber, MName, GradeName")
        + (mode > 0 ? QStringLiteral(", ") + group.first() : QString());
}

SummaryConditions sheetConditions(LibraryFrame& frame, InOutReport kind, const QueryConditions& q)
{
    SummaryConditions c;
    // The year and the last period of the to-period, the first period of the from-period.
    const QString to = q.choices.value(1).trimmed();
    if (!to.isEmpty()) {
        c.year = readPeriod(to).year;
        c.toPeriod = readPeriod(to).period;
        c.fromPeriod = readPeriod(q.choices.value(0)).period;
    }
    const auto code = [&q](int box) { return q.texts.value(box).isEmpty() ? QString() : q.tags.value(box); };
    c.warehouse = q.page.isEmpty() ? code(0) : q.page;
    c.materialClass = code(1);
    if (kind == InOutReport::Balance) {
        c.material = q.texts.value(2);
        c.projectType = code(3);
        c.project = code(4);
    } else {
        c.material = code(2);
        (kind == InOutReport::ByClass ? c.inOutClassName : c.operType) = q.texts.value(3);
    }
    c.operatorCode = frame.login().OperatorCode;
    return c;
}

namespace {

SummaryKind summaryKind(InOutReport kind)
{
    return kind == InOutReport::Balance ? SummaryKind::Balance
        : kind == InOutReport::ByClass  ? SummaryKind::ByClass
                                        : SummaryKind::ByType;
}

// Writes the sheet of the conditions' page: the columns of its classes, a row per material
// (and grade), the totals and the closing, the quantities with the login's decimals and zeros
// empty; the summary view while "汇总" is disabled.
void fillSheet(DocumentListWindow& list, InOutReport report, const QueryConditions& q)
{
    LayoutGrid& g = list.CxbbGrid;
    const SummaryKind kind = summaryKind(report);
    QAction *sum = list.key(QStringLiteral("Sum")), *detail = list.key(QStringLiteral("List"));
    if (sum && detail && sum->isEnabled() && detail->isEnabled())
        detail->setEnabled(false);   // the first sheet opens in the detail view
    const bool summaryView = sum && !sum->isEnabled();
    g.setRows(g.fixedRows());
    SummarySheet sheet;
    if (!q.page.isEmpty()) {
        const auto sheets = inOutSummary(list.frame().connection(), kind, sheetConditions(list.frame(), report, q));
        if (!sheets.isEmpty())
            sheet = sheets.first();
    }
    const bool withOpening = kind != SummaryKind::ByClass;
    QStringList titles {QStringLiteral("物料编码"), QStringLiteral("物料名称"), QStringLiteral("规格型号"),
                        QStringLiteral("计量单位")};
    if (kind == SummaryKind::Balance)
        titles << QStringLiteral("质量等级");
    if (withOpening)
        titles << QStringLiteral("期初数量");
    const int firstReceipt = int(titles.size());
    for (const SummaryColumn& c : sheet.receiptColumns)
        titles << c.title;
    const int noReceipt = int(titles.size());
    titles << noReceiptClassTitle(kind) << QStringLiteral("合计入库数量");
    const int firstIssue = int(titles.size());
    for (const SummaryColumn& c : sheet.issueColumns)
        titles << c.title;
    const int noIssue = int(titles.size());
    titles << noIssueClassTitle(kind) << QStringLiteral("合计出库数量");
    if (withOpening)
        titles << QStringLiteral("结存数量");
    const int B = g.beginCol();
    g.setCols(B + int(titles.size()));
    const int wide = int(std::lround(285 * 6.0));
    for (int r = 0; r < g.fixedRows(); ++r) {
        g.setMergeRow(r, true);
        for (int i = 0; i < titles.size(); ++i)
            g.setTextMatrix(r, B + i, titles.at(i));
    }
    for (int i = 0; i < titles.size(); ++i) {
        g.setColHidden(B + i, false);
        if (i >= firstReceipt)
            g.setColWidth(B + i, wide);
        if (i >= firstReceipt - (withOpening ? 1 : 0))
            g.setColAlignment(B + i, 6);   // right, top
    }
    const QString pattern = patternWithDecimals(QStringLiteral("#,##0."), list.frame().login().QuantityDecimals);
    const auto number = [&pattern](double v) {
        const QString t = Format(v, pattern);
        return Val(t) == 0 ? QString() : t;
    };
    bool anyNoReceipt = false, anyNoIssue = false;
    for (const SummaryLine& l : sheet.lines) {
        const int row = g.rows();
        g.setRows(row + 1);
        QStringList cells {l.material, l.name, l.model, l.unit};
        if (kind == SummaryKind::Balance)
            cells << l.grade;
        for (int i = 0; i < cells.size(); ++i)
            g.setTextMatrix(row, B + i, cells.at(i));
        if (withOpening)
            g.setTextMatrix(row, B + firstReceipt - 1, number(l.opening));
        for (int i = 0; i < l.receipts.size(); ++i)
            g.setTextMatrix(row, B + firstReceipt + i, number(l.receipts.at(i)));
        g.setTextMatrix(row, B + noReceipt + 1, number(l.receiptTotal));
        for (int i = 0; i < l.issues.size(); ++i)
            g.setTextMatrix(row, B + firstIssue + i, number(l.issues.at(i)));
        g.setTextMatrix(row, B + noIssue + 1, number(l.issueTotal));
        if (withOpening)
            g.setTextMatrix(row, B + noIssue + 2, number(l.closing()));
        anyNoReceipt = anyNoReceipt || !negligible(l.receipts.last());
        anyNoIssue = anyNoIssue || !negligible(l.issues.last());
    }
    if (kind == SummaryKind::ByType) {
        // The opening never shows; the columns without a type only when a row has such a
        // quantity; the closing only in the summary view.
        g.setColHidden(B + firstReceipt - 1, true);
        g.setColHidden(B + noReceipt, !anyNoReceipt);
        g.setColHidden(B + noIssue, !anyNoIssue);
        g.setColHidden(B + noIssue + 2, !summaryView);
    }
    if (summaryView) {
        // The summary view: the material columns, the opening, the totals and the closing.
        for (int i = firstReceipt; i <= noReceipt; ++i)
            g.setColHidden(B + i, true);
        for (int i = firstIssue; i <= noIssue; ++i)
            g.setColHidden(B + i, true);
    }
}

// The toolbar's detail and summary keys: the one pressed is disabled, the other enabled, and
// the sheet written again in its view.
QVector<ListKey> viewKeys()
{
    const auto toggle = [](DocumentListWindow& list, bool summary) {
        list.key(QStringLiteral("Sum"))->setEnabled(!summary);
        list.key(QStringLiteral("List"))->setEnabled(summary);
        if (!list.pages().isEmpty())
            list.RefreshList(true);
    };
    return {{QStringLiteral("Sum"), QStringLiteral("汇总"), QString(),
             [toggle](DocumentListWindow& list) { toggle(list, true); }},
            {QStringLiteral("List"), QStringLiteral("明细"), QString(),
             [toggle](DocumentListWindow& list) { toggle(list, false); }}};
}

// The client area of the frame every receipt and issue summary shares.
constexpr WindowShape kSummaryShape = {.width = 12465, .height = 8595};

DocumentListOptions sheetOptions(LibraryFrame& frame, InOutReport kind)
{
    DocumentListOptions o;
    o.shape = kSummaryShape;
    o.idColumn.clear();
    o.documentActions = false;
    o.showCount = false;
    o.totalRow = TotalRow::None;
    o.refreshKey = true;
    o.caption = kind == InOutReport::Balance ? QStringLiteral("收发存汇总表")
        : kind == InOutReport::ByClass       ? QStringLiteral("收发类别汇总表")
                                             : QStringLiteral("业务类型汇总表");
    o.gridCode = kind == InOutReport::Balance ? QStringLiteral("kf_suminout")
        : kind == InOutReport::ByClass        ? QStringLiteral("kf_inoutSum")
                                              : QStringLiteral("KF_OpTypeSum");
    o.extraKeys = viewKeys();
    // The views before the sheets.
    o.toolbarKeys = {QStringLiteral("ymsz"), QStringLiteral("dy"),   QStringLiteral("yl"),    QStringLiteral("|"),
                     QStringLiteral("cx"),   QStringLiteral("sx"),   QStringLiteral("|"),     QStringLiteral("Sum"),
                     QStringLiteral("List"), QStringLiteral("|"),    QStringLiteral("first"), QStringLiteral("prev"),
                     QStringLiteral("next"), QStringLiteral("last"), QStringLiteral("|"),     QStringLiteral("bz"),
                     QStringLiteral("fh")};
    // The sheets: the operator's warehouses whose documents the conditions list (audited or not)
    // and those with figures; by code.
    o.pages = [&frame, kind](const QueryConditions& q, QVariantList& params) {
        QueryConditions all = q;
        all.page.clear();
        const SummaryConditions c = sheetConditions(frame, kind, all);
        const QString listed = listingStatement(frame.connection(), summaryKind(kind), c, params);
        // The class and business-type summaries: the warehouses that moved (a correction has no
        // document); the balance summary: those with stock too.
        const QString sql = QStringLiteral("SELECT l.WhCode AS k0, l.WhName FROM (") + listed
            + QStringLiteral(") l UNION SELECT t.k0, t.WhName FROM (")
            + balanceStatement(summaryQuery(frame.connection(), summaryKind(kind), c), params) + QStringLiteral(") t")
            + (kind == InOutReport::Balance ? QString() : QStringLiteral(" WHERE t.Receipts <> 0 OR t.Issues <> 0"));
        return QStringLiteral("SELECT DISTINCT u.k0, u.WhName FROM (") + sql + QStringLiteral(") u ORDER BY u.k0");
    };
    o.fillPage = [kind](DocumentListWindow& list, const QueryConditions& q) { fillSheet(list, kind, q); };
    const int gap = kind == InOutReport::Balance ? 15 : 30;
    const QString span = kind == InOutReport::Balance ? QStringLiteral("会计期间: ") : QStringLiteral("日期范围: ");
    o.pageCaption = [gap, span](const QueryConditions& q, const QString& code, const QString& name) {
        const QString blanks(gap, QLatin1Char(' '));
        // Without a sheet: the warehouse box's code and text.
        const QString wh = code.isEmpty() ? q.tags.value(0) : code;
        const QString whName = code.isEmpty() ? q.texts.value(0) : name;
        return QStringLiteral("仓库编码: ") + wh + blanks + QStringLiteral("仓库名称: ") + whName + blanks + span
            + q.choices.value(0) + QStringLiteral("----") + q.choices.value(1);
    };
    return o;
}

QueryDialogOptions sheetQueryOptions(InOutReport kind)
{
    if (kind == InOutReport::Balance) {
        QueryDialogOptions o = warehouseProjectMaterialQuery("收发存汇总表查询条件");
        o.shape = {.width = 4410, .height = 3105, .border = WindowBorder::Fixed};
        o.closeRows = true;
        return o;
    }
    QueryDialogOptions o = periodQuery();
    o.warehouseBox = 0;
    const bool byClass = kind == InOutReport::ByClass;
    if (byClass) {
        o.shape = {.width = 4620, .height = 2655, .border = WindowBorder::Fixed};
        o.closeRows = true;
    }
    o.caption = byClass ? QStringLiteral("收发类别汇总表查询条件") : QStringLiteral("业务类型汇总表查询条件");
    o.textGroup = byClass ? QStringLiteral("Kf_inoutSumQuery") : QStringLiteral("KF_OpTypeSumQuery");
    o.rows = {{QStringLiteral("仓库:"), 0},
              {QStringLiteral("物料分类:"), 1},
              {QStringLiteral("物料名称:"), 2},
              {byClass ? QStringLiteral("收发类别:") : QStringLiteral("业务类型:"), 3}};
    periodsThenRows(o);
    return o;
}

}   // namespace

DocumentListOptions reportListOptions(LibraryFrame& frame, InOutReport kind)
{
    if (kind == InOutReport::Balance || kind == InOutReport::ByClass || kind == InOutReport::ByType)
        return sheetOptions(frame, kind);
    DocumentListOptions o;
    o.shape = kSummaryShape;
    o.idColumn.clear();
    o.documentActions = false;
    o.showCount = false;
    o.maxRows = 1000000;
    o.refreshKey = true;
    if (kind == InOutReport::Comparison) {
        o.caption = QStringLiteral("物料采购及领用对比分析");
        o.gridCode = QStringLiteral("Kf_FrmInOutAssay");
        o.totalRow = TotalRow::None;
        o.statement = [&frame](const QueryConditions& c, QVariantList& params) {
            return comparisonStatement(frame.connection(), comparisonConditions(frame, c), params);
        };
        o.conditionCaption = [](LibraryFrame&, QDialog& d) {
            auto& q = static_cast<QueryDialog&>(d);
            return QStringLiteral("会计期间: ") + q.Combo(1)->currentText().trimmed() + QStringLiteral("----")
                + q.Combo(2)->currentText().trimmed();
        };
        o.cells = {{"001", "mnumber"},
                   {"002", "mname"},
                   {"003", "Model"},
                   {"004", "primaryunitname"},
                   {"005", "CurInQuan", CK::NumberNotZero},
                   {"006", "CurOutQuan", CK::NumberNotZero},
                   {"007", "PreInQuan", CK::NumberNotZero},
                   {"008", "PreOutQuan", CK::NumberNotZero},
                   {"009", "SameInQuan", CK::NumberNotZero},
                   {"010", "SameOutQuan", CK::NumberNotZero},
                   shareCell("011", "CurInQuan", "SameInQuan"),
                   shareCell("012", "CurOutQuan", "SameOutQuan"),
                   shareCell("013", "CurInQuan", "PreInQuan"),
                   shareCell("014", "CurOutQuan", "PreOutQuan")};
        o.colourFields = {QStringLiteral("SameInQuan"), QStringLiteral("SameOutQuan"), QStringLiteral("PreInQuan"),
                          QStringLiteral("PreOutQuan")};
        return o;
    }
    const bool receipts = kind == InOutReport::Receipts;
    o.caption = receipts ? QStringLiteral("入库汇总表") : QStringLiteral("出库汇总表");
    o.gridCode = receipts ? QStringLiteral("KF_InList") : QStringLiteral("KF_OutList");
    o.totalRow = TotalRow::Own;
    o.totalColour = QColor(0xEC, 0xF3, 0xF7);
    // "合计" in the first column shown: the partner's, the department's or the material code's.
    o.totalCaptionCodeOf = [receipts](const QueryConditions& c) {
        const int mode = std::max(0, int(summaryModes(receipts).indexOf(c.choices.value(2))));
        return mode == 1 ? QStringLiteral("001") : mode == 2 ? QStringLiteral("002") : QStringLiteral("003");
    };
    o.statement = [receipts](const QueryConditions& c, QVariantList& params) {
        return inOutListStatement(receipts, c, params);
    };
    o.onQuery = [receipts](DocumentListWindow& list, const QueryConditions& c) {
        const int mode = std::max(0, int(summaryModes(receipts).indexOf(c.choices.value(2))));
        if (const int col = list.column(QStringLiteral("001")); col >= 0)
            list.CxbbGrid.setColHidden(col, mode != 1);
        if (const int col = list.column(QStringLiteral("002")); col >= 0)
            list.CxbbGrid.setColHidden(col, mode != 2);
    };
    o.conditionCaption = [](LibraryFrame&, QDialog& d) {
        auto& q = static_cast<QueryDialog&>(d);
        return QStringLiteral("会计期间:   ") + q.Combo(1)->currentText().trimmed() + QStringLiteral("----")
            + q.Combo(2)->currentText().trimmed();
    };
    o.cells = {{"001", receipts ? "SupplierName" : "CusName"},
               {"002", "DeptName"},
               {"003", "MNumber"},
               {"004", "MName"},
               {"005", "Model"},
               {"006", "PrimaryUnitName"},
               {"009", "GradeName"},
               {"007", receipts ? "InQuan" : "OutQuan", CK::NumberNotZero, -1, 0},
               {"008", receipts ? "InMoney" : "OutMoney", CK::NumberNotZero, -1, 1}};
    o.rowFields = false;
    return o;
}

QueryDialogOptions reportQueryOptions(InOutReport kind)
{
    if (kind == InOutReport::Balance || kind == InOutReport::ByClass || kind == InOutReport::ByType)
        return sheetQueryOptions(kind);
    if (kind == InOutReport::Comparison) {
        QueryDialogOptions o = warehouseProjectMaterialQuery("物料采购及领用对比分析查询条件");
        o.shape = {.width = 4440, .height = 3000, .border = WindowBorder::Fixed};
        o.closeRows = true;
        return o;
    }
    QueryDialogOptions o = periodQuery();
    const bool receipts = kind == InOutReport::Receipts;
    o.caption = receipts ? QStringLiteral("入库汇总表查询条件") : QStringLiteral("出库汇总表查询条件");
    o.textGroup = receipts ? QStringLiteral("Kf_InListQuery") : QStringLiteral("Kf_OutListQuery");
    o.shape = {.width = 7185, .height = receipts ? 4245 : 4290, .border = WindowBorder::Fixed};
    // Nine rows and the warehouse list in the design's client area.
    o.closeRows = true;
    o.rows = {{QStringLiteral("项目类型:"), 7},
              {QStringLiteral("项目名称:"), 8},
              {QStringLiteral("物料分类:"), 0},
              {QStringLiteral("物料编码:"), 1, 2},
              {receipts ? QStringLiteral("供应商:") : QStringLiteral("客户:"), 3},
              {QStringLiteral("部门:"), 4},
              {QStringLiteral("日期:"), 5, 6}};
    QueryCombo mode;
    mode.caption = QStringLiteral("汇总方式:");
    mode.items = summaryModes(receipts);
    mode.initial = 0;
    o.combos << mode;
    // The period row, the boxes, the summary mode last; a lookup button beside every box.
    o.cells = QueryCellRows()
                  .combo(QStringLiteral("会计期间:"), 1, 2)
                  .boxRows(o.rows)
                  .combo(mode.caption, 3)
                  .buttonsBeside({0, 1, 2, 3, 4, 5, 6, 7, 8})
                  .cells;
    // The design's tab positions: the periods, the boxes as they stand, the summary mode, the
    // lookup buttons and the warehouse list, then the keys. Enter moves on below 30: from all but
    // the keys.
    o.placeTabs({{"Combo1", 0},        {"Combo2", 1},        {"LrText7", 2},       {"LrText8", 3},
                 {"LrText0", 4},       {"LrText1", 5},       {"LrText2", 6},       {"LrText3", 7},
                 {"LrText4", 8},       {"LrText5", 9},       {"LrText6", 10},      {"Combo3", 11},
                 {"Kvcommand1_0", 12}, {"Kvcommand1_1", 13}, {"Kvcommand1_2", 14}, {"Kvcommand1_3", 15},
                 {"Kvcommand1_4", 16}, {"Kvcommand1_5", 17}, {"Kvcommand1_6", 18}, {"Kvcommand1_7", 19},
                 {"Kvcommand1_8", 20}, {"Lst_Check", 21},    {"QxCommand", 33},    {"QdCommand", 34},
                 {"Cmd_Clear", 35},    {"Command1", 36}});
    // On the four keys Enter is left to the key, which it presses.
    o.enterPressesKeys = true;
    o.ranges << QueryRange {QueryRange::Text, 5, 6, QStringLiteral("查询日期范围应由小到大!")};
    // The ranges of the period rows came first: "会计期间范围应由小到大!" here.
    o.ranges.first().message = QStringLiteral("会计期间范围应由小到大!");
    o.warehouseList.column = QStringLiteral("WhCode");
    o.conditions = {{0, CT::Text, "invsortcode", CO::BeginsWith, CV::Tag},
                    {1, CT::Text, "MNumber", CO::AtLeast, CV::Text},
                    {2, CT::Text, "MNumber", CO::AtMost, CV::Text},
                    {3, CT::Text, receipts ? "SupplierCode" : "CusCode", CO::Equal, CV::Tag},
                    {4, CT::Text, "DeptCode", CO::Equal, CV::Tag},
                    {5, CT::Text, "BillDate", CO::AtLeast, CV::Date},
                    {6, CT::Text, "BillDate", CO::AtMost, CV::Date},
                    {7, CT::Text, "PrjSortCode", CO::BeginsWith, CV::Tag},
                    {8, CT::Text, "PrjCode", CO::BeginsWith, CV::Tag}};
    return o;
}

}   // namespace qorv::stockvale
