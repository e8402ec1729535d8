#include "libs/warehouse/analyses/stock_alerts.h"

#include "common/forms/doclist/list_shorthand.h"
namespace qorv::stockvale {

namespace {

using namespace list_shorthand;

// What sets one alert apart: its caption and layout, its limit and difference columns, and
// the test of the stock against the limit with and without a warehouse.
struct AlertKind
{
    const char* caption;
    const char* grid;
    const char* limit;         // the view's limit column
    const char* difference;    // the view's difference column
    const char* overall;       // without a warehouse (the view's all-warehouse rows)
    const char* inWarehouse;   // with one: the warehouse's stock as a whole, or per storage area
};

const AlertKind& kindOf(StockAlert kind)
{
    // By StockAlert, in its order.
    static const AlertKind kinds[] = {
        {"安全库存预警", "kf_alertsafe", "safequan", "SafeDiff", "safequan <> 0", "ByArea = 0"},
        {"超储预警", "kf_alertexceed", "highquan", "Excess", "highquan <> 0 AND endquan > highquan",
         "ByArea = 1 AND endquan > highquan"},
        // No test of the minimum: a material of minimum 0 is listed with stock below 0.
        {"低储预警", "kf_alertmin", "lowquan", "Shortage", "endquan < lowquan", "ByArea = 1 AND endquan < lowquan"},
    };
    return kinds[int(kind)];
}

// The items of the safe-stock alert's query type and the term each keeps.
const QVector<QPair<QString, QString>>& safeStockTypes()
{
    static const QVector<QPair<QString, QString>> types {
        {QStringLiteral("全部"), {}},
        {QStringLiteral("结存数量=安全库存量"), QStringLiteral("endquan = safequan")},
        {QStringLiteral("结存数量>安全库存量"), QStringLiteral("endquan > safequan")},
        {QStringLiteral("结存数量<安全库存量"), QStringLiteral("endquan < safequan")}};
    return types;
}

}   // namespace

QString stockAlertStatement(StockAlert kind, const QueryConditions& conditions, QVariantList& params)
{
    // Before the first query (no boxes handed over) the list selects nothing.
    if (conditions.texts.isEmpty()) {
        params.clear();
        return QStringLiteral("SELECT * FROM KF_V_StockAlert WHERE 1 = 2");
    }
    const AlertKind& k = kindOf(kind);
    const bool byWarehouse = !conditions.texts.value(0).isEmpty();
    QString where = byWarehouse ? QString::fromLatin1(k.inWarehouse)
                                : QStringLiteral("AlertWh = '' AND ") + QString::fromLatin1(k.overall);
    if (!conditions.isEmpty())
        where += QStringLiteral(" AND (") + conditions.where + QLatin1Char(')');
    // The safe-stock alert's query type: how the stock stands to the safe stock.
    if (kind == StockAlert::Safe) {
        const QString type = conditions.choices.value(0);
        for (const auto& [item, term] : safeStockTypes())
            if (type == item && !term.isEmpty())
                where += QStringLiteral(" AND ") + term;
    }
    params = conditions.params;
    return QStringLiteral("SELECT * FROM KF_V_StockAlert WHERE ") + where + QStringLiteral(" ORDER BY mnumber, MArea");
}

DocumentListOptions stockAlertOptions(StockAlert kind)
{
    const AlertKind& k = kindOf(kind);
    DocumentListOptions o;
    o.caption = QString::fromUtf8(k.caption);
    o.shape = {.start = WindowStart::Maximised};   // the alerts' frame opens maximised
    o.gridCode = QString::fromLatin1(k.grid);
    o.view = QStringLiteral("KF_V_StockAlert");
    o.idColumn.clear();
    o.documentActions = false;
    o.totalRow = TotalRow::None;
    o.maxRows = 10000000;   // every material the alert finds
    o.showCount = false;
    o.statement = [kind](const QueryConditions& c, QVariantList& p) { return stockAlertStatement(kind, c, p); };
    o.cells = {{"001", "mnumber"},
               {"002", "mname"},
               {"003", "model"},
               {"004", "PrimaryUnitName"},
               {"005", k.limit, CK::NumberNotZero},
               {"006", "endquan", CK::NumberNotZero},
               {"007", k.difference, CK::NumberNotZero}};
    if (kind != StockAlert::Safe) {
        o.cells.append(ListCell("008", "MAreaName"));
        // The storage areas are a warehouse's: shown only when the query names one.
        o.onQuery = [](DocumentListWindow& list, const QueryConditions& c) {
            list.CxbbGrid.setColHidden(list.column(QStringLiteral("008")), c.texts.value(0).isEmpty());
        };
    }
    o.titleBand = {{0, QStringLiteral("仓库:"), 0, 30}};
    return o;
}

QueryDialogOptions stockAlertQueryOptions(StockAlert kind)
{
    QueryDialogOptions o;
    o.caption = QString::fromUtf8(kindOf(kind).caption) + QStringLiteral("查询条件");
    o.textGroup = QStringLiteral("Kf_alertsafe");
    o.rows = {{"仓库:", 0}, {"物料分类:", 1}, {"物料名称:", 2}};
    // The design's three lookup buttons, one beside each box.
    o.cells = QueryCellRows().boxRows(o.rows).buttonsBeside({0, 1, 2}).cells;
    o.warehouseBox = 0;
    o.warehouses = WarehouseRestriction::None;
    o.conditions = {{0, CT::Text, "AlertWh", CO::Equal, CV::Tag},
                    {1, CT::Text, "invsortcode", CO::BeginsWith, CV::Tag},
                    {2, CT::Text, "mnumber", CO::Equal, CV::Tag}};
    // The safe-stock alert's query type, a drop-down at 全部 at load and again at 全清(&X).
    if (kind == StockAlert::Safe) {
        QueryCombo type {QStringLiteral("查询类型:"), {}, {}, {}, 0};
        for (const auto& item : safeStockTypes())
            type.items << item.first;
        type.initialOnClear = true;
        o.combos = {type};
    }
    // Tab through the boxes top to bottom (and the query type), then 全清, 确定 and 取消; Enter
    // moves on below 30, from the boxes and the drop-down, not the keys.
    QStringList order = {"LrText0", "LrText1", "LrText2"};
    if (kind == StockAlert::Safe)
        order << QStringLiteral("Combo1");
    o.tabThenKeys(order);
    return o;
}

}   // namespace qorv::stockvale
