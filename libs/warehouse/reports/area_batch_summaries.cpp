#include "libs/warehouse/reports/area_batch_summaries.h"

#include "common/forms/controls/ftextbox.h"
#include "common/forms/doclist/list_shorthand.h"
#include "platform/db/record_set.h"

#include <QComboBox>

namespace qorv::stockvale {

namespace {

using namespace list_shorthand;

// The dialog's boxes, by index.
enum Box { WarehouseBox, ClassBox, MaterialBox, GroupBox, ProjectTypeBox, ProjectBox };

// What tells the four summaries apart: their names, the grouping (the first key takes the
// "小计" rows) and which result field each of the columns "001" to "006" shows.
struct Summary
{
    const char* caption;
    const char* gridCode;
    const char* pageSetupCode;
    const char* dialogCaption;
    const char* textGroup;
    BalanceKey group, second;
    const char* columns[6];   // "001" .. "006"
    bool refreshKey;
    bool batchBox;   // box 3 is the batch number (else the storage area)
};

const Summary& summary(AreaBatchSummary kind)
{
    using K = BalanceKey;
    static const Summary table[] = {
        {"货区物料汇总表",
         "KF_MareaMate",
         "KF_MareaMate",
         "货区物料汇总表查询条件",
         "KF_MareaMatetab_Find",
         K::Area,
         K::Material,
         {"MAreaName", "k1", "MName", "Model", "PrimaryUnitName", "WhName"},
         true,
         false},
        {"物料货区汇总表",
         "KF_MateMarea",
         "KF_mateMarea",
         "物料货区汇总表查询条件",
         "KF_MateMareatab_Find",
         K::Material,
         K::Area,
         {"k0", "MName", "Model", "PrimaryUnitName", "MAreaName", "WhName"},
         true,
         false},
        {"批次物料汇总表",
         "KF_batchmate",
         "KF_batchmate",
         "批次物料汇总表查询条件",
         "KF_Batchtab_Find",
         K::Batch,
         K::Material,
         {"k0", "k1", "MName", "Model", "PrimaryUnitName", "WhName"},
         false,
         true},
        {"物料批次汇总表",
         "KF_matebatch",
         "KF_matebatch",
         "物料批次汇总表查询条件",
         "KF_Batchtab_Find",
         K::Material,
         K::Batch,
         {"k0", "MName", "Model", "PrimaryUnitName", "k1", "WhName"},
         true,
         true},
    };
    return table[int(kind)];
}

QString utf8(const char* s) { return QString::fromUtf8(s); }

// A period text "yyyy.mm": its year (characters 1 to 4) and its period number (from character 6).
int yearOf(const QString& period) { return period.trimmed().left(4).toInt(); }
int periodOf(const QString& period) { return period.trimmed().mid(5).toInt(); }

// A data row's text of `field`; the subtotal and total rows leave the cell empty.
ListCell detailCell(const char* code, const char* field)
{
    const QString name = QString::fromLatin1(field);
    return ListCell::custom(code, field, [name](const Row& r, LibraryFrame&) {
        return r.toInt("Line") == 0 ? r.string(name).trimmed() : QString();
    });
}

}   // namespace

BalanceSpan summarySpan(const QueryConditions& c)
{
    const QString from = c.choices.value(0).trimmed(), to = c.choices.value(1).trimmed();
    if (to.isEmpty())
        return {};
    return BalanceSpan::periods(yearOf(to), periodOf(from), periodOf(to));
}

QString summaryStatement(AreaBatchSummary kind, const QueryConditions& c, QVariantList& params)
{
    const Summary& s = summary(kind);
    BalanceQuery q;
    q.keys = {s.group, s.second, BalanceKey::Warehouse, BalanceKey::Grade};
    q.span = summarySpan(c);
    q.subtotalKeys = 1;
    q.totalRow = true;
    q.areaByName = true;   // the areas in the order of their names
    // Only what is kept in an area (or under a batch) counts in these reports.
    const bool byBatch = s.group == BalanceKey::Batch || s.second == BalanceKey::Batch;
    QStringList where {byBatch ? QStringLiteral("x.BatchNum <> ''") : QStringLiteral("x.MArea <> ''")};
    if (!c.where.trimmed().isEmpty())
        where << QLatin1Char('(') + c.where + QLatin1Char(')');
    q.filter.params = c.params;
    // An empty end period has no span: the report lists nothing but its total row.
    if (!q.span.byPeriods()) {
        q.span = BalanceSpan::periods(2000, 2, 1);
        where = {QStringLiteral("1 = 0")};
        q.filter.params.clear();
    }
    q.filter.where = where.join(QStringLiteral(" AND "));
    // The project type and project choose the groups; their figures cover every project.
    QStringList listing;
    addConditionRow({ProjectTypeBox, CT::Text, "pj.PrjSortCode", CO::BeginsWith, CV::Tag},
                    c.texts.value(ProjectTypeBox), c.tags.value(ProjectTypeBox), listing, q.filter.listParams);
    addConditionRow({ProjectBox, CT::Text, "x.PrjCode", CO::BeginsWith, CV::Tag}, c.texts.value(ProjectBox),
                    c.tags.value(ProjectBox), listing, q.filter.listParams);
    q.filter.listWhere = listing.join(QStringLiteral(" AND "));
    return balanceStatement(q, params);
}

DocumentListOptions summaryOptions(AreaBatchSummary kind)
{
    const Summary& s = summary(kind);
    DocumentListOptions o;
    o.caption = utf8(s.caption);
    o.shape = {.start = WindowStart::Maximised};   // the four summaries' frame opens maximised
    o.printTitle = o.caption;
    o.gridCode = QString::fromLatin1(s.gridCode);
    o.reportCode = QString::fromLatin1(s.pageSetupCode);
    o.idColumn.clear();
    o.documentActions = false;
    o.showCount = false;
    o.maxRows = 32767;
    o.refreshKey = s.refreshKey;
    // The statement brings its own "小计" and "合计" rows.
    o.totalRow = TotalRow::None;
    o.statement = [kind](const QueryConditions& c, QVariantList& params) { return summaryStatement(kind, c, params); };
    const QString groupField = QString::fromLatin1(s.columns[0]);
    o.cells = {ListCell::custom("001", s.columns[0],
                                [groupField](const Row& r, LibraryFrame&) {
                                    switch (r.toInt("Line")) {
                                    case 1: return subtotalText;
                                    case 2: return totalText;
                                    default: return r.string(groupField).trimmed();
                                    }
                                }),
               detailCell("002", s.columns[1]),
               detailCell("003", s.columns[2]),
               detailCell("004", s.columns[3]),
               detailCell("005", s.columns[4]),
               detailCell("006", s.columns[5]),
               {"007", "Opening", CK::NumberNotZero},
               {"008", "Receipts", CK::NumberNotZero},
               {"009", "Issues", CK::NumberNotZero},
               {"010", "Closing", CK::NumberNotZero},
               detailCell("011", "GradeName")};
    o.colourFields = {QStringLiteral("Line")};
    // The total row coloured; in the batch summaries each "小计" row too.
    const int coloured = kind == AreaBatchSummary::BatchMaterial || kind == AreaBatchSummary::MaterialBatch ? 1 : 2;
    o.rowColours = [coloured](const Row& r, int, QColor& back, QColor&) {
        if (r.toInt("Line") >= coloured)
            back = QColor(0xEC, 0xF3, 0xF7);
    };
    o.conditionCaption = [](LibraryFrame&, QDialog& d) {
        auto& q = static_cast<QueryDialog&>(d);
        const auto text = [&q](int n) { return q.Combo(n) ? q.Combo(n)->currentText().trimmed() : QString(); };
        return QStringLiteral("会计期间:   ") + text(1) + QStringLiteral("----") + text(2);
    };
    return o;
}

QueryDialogOptions summaryQueryOptions(AreaBatchSummary kind)
{
    const Summary& s = summary(kind);
    QueryDialogOptions o;
    o.caption = utf8(s.dialogCaption);
    o.textGroup = utf8(s.textGroup);
    // A fixed dialog as its design gives it (no size), at the size its condition rows need.
    o.shape = {.border = WindowBorder::Fixed};
    const QueryBoxRow group {s.batchBox ? QStringLiteral("批号:") : QStringLiteral("货区:"), GroupBox};
    o.rows = {{QStringLiteral("仓库:"), WarehouseBox},    {QStringLiteral("项目类型:"), ProjectTypeBox},
              {QStringLiteral("项目名称:"), ProjectBox},  {QStringLiteral("物料分类:"), ClassBox},
              {QStringLiteral("物料编码:"), MaterialBox}, group};
    // The four dialogs stand alike; Tab runs from the periods through the boxes as they stand,
    // but the material-batch one takes the project boxes after the batch. Every control lies
    // below the design's Enter limit: Enter moves on from each.
    QStringList boxes = o.rowBoxes();
    if (kind == AreaBatchSummary::MaterialBatch) {
        boxes.clear();
        for (int box : {WarehouseBox, ClassBox, MaterialBox, GroupBox, ProjectTypeBox, ProjectBox})
            boxes << QStringLiteral("LrText%1").arg(box);
    }
    o.tabOrder = QStringList {"Combo1", "Combo2"} + boxes + QStringList {"QxCommand", "QdCommand", "Cmd_Clear"};
    o.enterMovesFrom = o.tabOrder;
    QueryCombo start, end;
    start.caption = QStringLiteral("会计期间:");
    start.closedPeriods = true;
    end.caption = QStringLiteral("至");
    end.loginPeriods = true;
    o.combos = {start, end};
    // One row of the start, a dash and the end above the boxes; the material's name under its
    // code; the area's lookup button asks for the warehouse first.
    QueryCellRows cells;
    cells.combo(start.caption, 1, 2)
        .boxRows(o.rows, -1, MaterialBox)
        .codeName(MaterialBox)
        .boxRows(o.rows, MaterialBox);
    o.ranges = {{QueryRange::Combos, 1, 2, QStringLiteral("日期范围应由小到大!")}};
    o.warehouseBox = WarehouseBox;
    if (!s.batchBox) {
        o.areaBox = GroupBox;
        cells.needsWarehouse(GroupBox, QStringLiteral("请先选择仓库!"));
    }
    o.cells = cells.cells;
    // The reports cover every warehouse unless the warehouse box names one (its check offers
    // the operator's own).
    o.warehouses = WarehouseRestriction::None;
    o.conditions = {{WarehouseBox, CT::Text, "x.WhCode", CO::Equal, CV::Tag},
                    {ClassBox, CT::Text, "cm.InvSortCode", CO::BeginsWith, CV::Tag},
                    {MaterialBox, CT::Text, "x.MNumber", CO::Equal, CV::Text},
                    s.batchBox ? ConditionRow {GroupBox, CT::Text, "x.BatchNum", CO::Equal, CV::Text}
                               : ConditionRow {GroupBox, CT::Text, "x.MArea", CO::Equal, CV::Tag}};
    return o;
}

SummaryWindow::SummaryWindow(LibraryFrame& frame, AreaBatchSummary kind)
    : DocumentListWindow(frame, summaryOptions(kind))
{
    // Equal group values of adjacent rows show as one cell: the rows of one area, batch or material.
    // No other column merges (equal figures of adjacent rows stay apart).
    CxbbGrid.setMergeCells(Grid::MergeFree);
    const int group = column(QStringLiteral("001"));
    for (int col = 0; col < CxbbGrid.cols(); ++col)
        CxbbGrid.setMergeCol(col, col == group);
}

}   // namespace qorv::stockvale
