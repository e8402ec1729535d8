#include "libs/warehouse/analyses/stock_analyses.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/accountset/operator_rights.h"
#include "common/forms/list/number_text.h"
#include "common/forms/print/grid_print.h"
#include "common/documents/stock/current_stock.h"
#include "common/documents/values/failure_texts.h"
#include "platform/compat/numbers.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "platform/dialogs/dialogs.h"

#include <QColor>
#include <QDate>

#include <cmath>
#include <memory>

namespace qorv::stockvale {

namespace {

using namespace list_shorthand;

// A report list of ours: no documents, no count, every row the query finds.
DocumentListOptions report(const char* caption, const char* grid)
{
    DocumentListOptions o;
    o.caption = QString::fromUtf8(caption);
    o.gridCode = QString::fromLatin1(grid);
    o.idColumn.clear();
    o.documentActions = false;
    o.totalRow = TotalRow::None;
    o.maxRows = 10000000;
    o.showCount = false;
    return o;
}

// The conditions of the dialog's table, and before the first query nothing.
QString conditioned(const QString& source, const QueryConditions& c, QVariantList& params, const QString& more = {},
                    const QString& order = {})
{
    QStringList terms;
    if (c.texts.isEmpty())
        terms << QStringLiteral("1 = 2");
    else if (!c.isEmpty())
        terms << c.where;
    params = c.params;
    if (!more.isEmpty() && !c.texts.isEmpty())
        terms << more;
    QString sql = QStringLiteral("SELECT * FROM ") + source;
    if (!terms.isEmpty())
        sql += QStringLiteral(" WHERE (") + terms.join(QStringLiteral(") AND (")) + QLatin1Char(')');
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

// --- shelf life: the batches of both views once, their state against the operation date.

QString shelfLifeState(const Row& r, LibraryFrame& frame)
{
    const QDate expiry = r.date("invaliddate");
    if (!expiry.isValid())
        return {};
    const qint64 d = frame.login().LoginDate.daysTo(expiry);
    return d > 0 ? QStringLiteral("接近") : d == 0 ? QStringLiteral("到期") : QStringLiteral("过期");
}

DocumentListOptions shelfLife(LibraryFrame& frame)
{
    DocumentListOptions o = report("保质期预警", "kf_alerttime");
    o.shape = {.start = WindowStart::Maximised};   // the alerts' frame opens maximised
    o.view = QStringLiteral("kf_v_alerttime_inout");
    LibraryFrame* f = &frame;
    o.statement = [f](const QueryConditions& c, QVariantList& p) {
        // Without a warehouse chosen, the operator's warehouses only.
        const bool anyWarehouse = c.texts.value(2).isEmpty();
        QString sql = conditioned(
            QStringLiteral("(SELECT * FROM kf_v_alerttime_inout UNION "
                           "SELECT * FROM kf_V_Alerttime_start) t"),
            c, p,
            anyWarehouse ? QStringLiteral("whcode IN (SELECT whcode FROM Gy_Whlimit WHERE czybm = ?)") : QString());
        if (anyWarehouse && !c.texts.isEmpty())
            p << f->login().OperatorCode;
        return sql;
    };
    o.cells = {{"001", "mnumber"},
               {"002", "mname"},
               {"003", "Model"},
               {"004", "primaryunitname"},
               {"005", "whname"},
               {"006", "batchnum"},
               {"007", "invaliddate", CK::Date},
               ListCell::custom("008", "invaliddate", shelfLifeState),
               ListCell::custom("009", "invaliddate",
                                [](const Row& r, LibraryFrame& fr) {
                                    const QDate expiry = r.date("invaliddate");
                                    return expiry.isValid()
                                        ? QString::number(std::abs(fr.login().LoginDate.daysTo(expiry)))
                                        : QString();
                                }),
               {"010", "suppliername"},
               {"011", "endquan", CK::NumberNotZero}};
    return o;
}

QueryDialogOptions shelfLifeQuery()
{
    QueryDialogOptions o = queryDialogOptions("保质期预警查询条件", "Kf_alerttime");
    o.rows = {{"失效日期:", 0, 1}, {"仓库:", 2}, {"物料分类:", 3}, {"物料名称:", 4}, {"批号:", 5}};
    // The design's lookup buttons beside the dates, the warehouse, the class and the material;
    // the batch has none.
    o.cells = QueryCellRows().boxRows(o.rows).buttonsBeside({0, 1, 2, 3, 4}).cells;
    o.warehouseBox = 2;
    o.warehouses = WarehouseRestriction::None;   // the statement's own, only without a warehouse
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("日期范围应由小到大!")}};
    o.conditions = {
        {0, CT::Text, "invaliddate", CO::AtLeast, CV::Date}, {1, CT::Text, "invaliddate", CO::AtMost, CV::Date},
        {2, CT::Text, "whcode", CO::Equal, CV::Tag},         {3, CT::Text, "invsortcode", CO::BeginsWith, CV::Tag},
        {4, CT::Text, "mnumber", CO::Equal, CV::Tag},        {5, CT::Text, "batchnum", CO::Equal, CV::Text}};
    // Tab through the boxes by their numbers, then 全清, 确定 and 取消 as they stand below them;
    // Enter moves on below 30, from the boxes, not the keys.
    o.tabThenKeys({"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5"});
    return o;
}

// --- stock age: days from the bill date to the dialog's current date, both counted.

DocumentListOptions stockAge()
{
    DocumentListOptions o = report("库龄分析", "kf_alertwareage");
    o.shape = {.start = WindowStart::Maximised};   // the alerts' frame opens maximised
    o.view = QStringLiteral("KF_V_AlertWareAge");
    o.orderBy = QStringLiteral("billnum");
    // The current date of the last query, for the age cells.
    auto asOf = std::make_shared<QDate>();
    o.onQuery = [asOf](DocumentListWindow&, const QueryConditions& c) {
        *asOf = QDate::fromString(c.texts.value(0), QStringLiteral("yyyy-MM-dd"));
    };
    o.cells = {{"001", "billdate", CK::Date},
               {"002", "billnum"},
               {"003", "whname"},
               {"004", "mnumber"},
               {"005", "mname"},
               {"006", "model"},
               {"007", "primaryunitname"},
               {"008", "batchnum"},
               {"009", "endquan", CK::Number},
               ListCell::custom("010", "billdate",
                                [asOf](const Row& r, LibraryFrame&) {
                                    const QDate billed = r.date("billdate");
                                    if (!billed.isValid() || !asOf->isValid())
                                        return QString();
                                    return QString::number(double(billed.daysTo(*asOf) + 1), 'g', 15);
                                }),
               {"011", "suppliername"}};
    return o;
}

QueryDialogOptions stockAgeQuery()
{
    QueryDialogOptions o = queryDialogOptions("库龄分析查询条件", "kf_alertwareage");
    o.rows = {{"当前日期:", 0}, {"仓库:", 1}, {"物料分类:", 2}, {"物料名称:", 3}, {"批号:", 4}};
    // The design's lookup buttons beside the date, the warehouse, the class and the material; the
    // batch has none.
    o.cells = QueryCellRows().boxRows(o.rows).buttonsBeside({0, 1, 2, 3}).cells;
    o.loginDateBoxes = {0};
    o.keptOnClear = {0};
    o.warehouseBox = 1;
    o.warehouses = WarehouseRestriction::None;
    o.ranges = {{QueryRange::Required, 0, -1, QStringLiteral("当前日期不能为空!")}};
    o.conditions = {{1, CT::Text, "whcode", CO::Equal, CV::Tag},
                    {2, CT::Text, "invsortcode", CO::BeginsWith, CV::Tag},
                    {3, CT::Text, "mnumber", CO::Equal, CV::Tag},
                    {4, CT::Text, "batchnum", CO::Equal, CV::Text}};
    // Tab through the boxes top to bottom, then 全清, 确定 and 取消 as they stand below them; Enter
    // moves on below 30, from the boxes, not the keys.
    o.tabThenKeys({"LrText0", "LrText1", "LrText2", "LrText3", "LrText4"});
    return o;
}

// --- slow movers: this query's own judgement, read with the turnover range and the state.

DocumentListOptions slowMovers()
{
    DocumentListOptions o = report("呆滞积压分析", "KF_alertdzjy");
    o.shape = {.start = WindowStart::Maximised};   // the alerts' frame opens maximised
    o.reportCode = QStringLiteral("kf_alertdzjy");
    o.view = QStringLiteral("Gy_Material");
    o.statement = [](const QueryConditions& c, QVariantList& p) {
        if (c.texts.isEmpty()) {
            p.clear();
            return QStringLiteral("SELECT * FROM Gy_Material WHERE 1 = 2");
        }
        SlowMoverQuery q;
        q.material = c.tags.value(3);
        q.from = QDate::fromString(c.texts.value(0), QStringLiteral("yyyy-MM-dd"));
        q.to = QDate::fromString(c.texts.value(1), QStringLiteral("yyyy-MM-dd"));
        q.classCode = c.tags.value(2);
        q.minTurnover = Val(c.texts.value(4));
        q.basis = c.choices.value(0, maxReserveBasis);
        QString sql = QStringLiteral("SELECT * FROM (") + slowMoverStatement(q, p) + QStringLiteral(") j WHERE 1 = 1");
        if (!c.texts.value(3).isEmpty()) {
            sql += QStringLiteral(" AND j.mnumber = ?");
            p << q.material;
        }
        const double lower = q.minTurnover, upper = Val(c.texts.value(5));
        if (lower != 0) {
            sql += QStringLiteral(" AND j.concircle >= ?");
            p << lower;
        }
        if (upper != 0) {
            sql += QStringLiteral(" AND j.concircle <= ?");
            p << upper;
        }
        const QString type = c.choices.value(1);
        if (!type.isEmpty() && type != QStringLiteral("全部")) {
            sql += QStringLiteral(" AND j.state = ?");
            p << type;
        }
        return sql + QStringLiteral(" ORDER BY j.mnumber");
    };
    // The column of the chosen over-stock basis shows, the other hides.
    o.onQuery = [](DocumentListWindow& list, const QueryConditions& c) {
        const bool safe = c.choices.value(0) == safeStockBasis;
        if (const int col = list.column(QStringLiteral("005")); col >= 0)
            list.CxbbGrid.setColHidden(col, safe);
        if (const int col = list.column(QStringLiteral("006")); col >= 0)
            list.CxbbGrid.setColHidden(col, !safe);
    };
    o.cells = {{"001", "mnumber"},
               {"002", "mname"},
               {"003", "model"},
               {"004", "primaryunit"},
               {"005", "highstorage", CK::Number},
               {"006", "safetystorage", CK::Number},
               {"007", "nowstorage", CK::Number},
               {"008", "overstorage", CK::Number},
               {"009", "mcircle", CK::Number},
               {"010", "concircle", CK::Number},
               {"011", "chacircle", CK::Number},
               {"012", "state"}};
    return o;
}

QueryDialogOptions slowMoversQuery()
{
    QueryDialogOptions o = queryDialogOptions("呆滞积压分析查询条件", "Kf_alertdzjy");
    o.rows = {{"日期:", 0, 1}, {"物料分类:", 2}, {"物料名称:", 3}, {"周转率:", 4, 5}};
    // The design's lookup buttons beside the dates, the class and the material; the turnover
    // rates have none.
    o.cells = QueryCellRows().boxRows(o.rows).buttonsBeside({0, 1, 2, 3}).cells;
    o.combos = {{QStringLiteral("超储判断:"), {}, {maxReserveBasis, safeStockBasis}, {}, 0},
                {QStringLiteral("查询类型:"), {}, {QStringLiteral("全部"), slowState, overState}, {}, 0}};
    o.monthBeforeLoginBoxes = {0};
    o.loginDateBoxes = {1};
    o.keptOnClear = {0, 1};
    o.warehouses = WarehouseRestriction::None;
    QueryRange turnover {QueryRange::Number, 4, 5, QStringLiteral("周转率范围应由小到大!")};
    turnover.emptyCountsZero = true;
    o.ranges = {turnover,
                {QueryRange::Required, 0, -1, QStringLiteral("起始日期不能为空!")},
                {QueryRange::Required, 1, -1, QStringLiteral("终止日期不能为空!")},
                {QueryRange::Text, 0, 1, QStringLiteral("日期范围应由小到大!")}};
    // Tab through the boxes and the two drop-downs in the design's order, then 全清, 确定 and 取消;
    // Enter moves on below 30, from the boxes and the drop-downs, not the keys.
    o.tabThenKeys({"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "Combo1", "Combo2"});
    return o;
}

// --- reconciliation: per warehouse and material the costing's closing quantity beside the
// ledger's, the materials whose closings differ; paged through the operator's warehouses that
// show differences, or one warehouse chosen.

// Year and period of the dialog's period text ("2026.03").
QVariantList periodOf(const QueryConditions& c)
{
    const QString text = c.choices.value(0);
    return {text.left(4).toInt(), text.mid(5).toInt()};
}

// The differing pairs of the period (eight values: year and period four times).
QString differences(const QueryConditions& c, QVariantList& p)
{
    const QVariantList yp = periodOf(c);
    for (int i = 0; i < 4; ++i)
        p << yp;
    return QStringLiteral(
        "SELECT k.WhCode AS whcode, k.MNumber, m.MName AS mname, COALESCE(c.s, 0) AS StartQuan1, "
        "COALESCE(c.i, 0) AS inquan1, COALESCE(c.o, 0) AS outquan1, "
        "COALESCE(c.s, 0) + COALESCE(c.i, 0) - COALESCE(c.o, 0) AS EndQuan1, COALESCE(l.s, 0) AS StartQuan2, "
        "COALESCE(l.i, 0) AS inquan2, COALESCE(l.o, 0) AS outquan2, "
        "COALESCE(l.s, 0) + COALESCE(l.i, 0) - COALESCE(l.o, 0) AS EndQuan2 "
        "FROM (SELECT WhCode, MNumber FROM Chhs_Mate WHERE KjYear = ? AND Period = ? "
        "UNION SELECT WhCode, MNumber FROM KF_MateLedger WHERE KjYear = ? AND Period = ?) k "
        "LEFT JOIN (SELECT WhCode, MNumber, SUM(StartQuan) AS s, SUM(InQuan) AS i, SUM(OutQuan) AS o FROM Chhs_Mate "
        "WHERE KjYear = ? AND Period = ? GROUP BY WhCode, MNumber) c ON c.WhCode = k.WhCode AND c.MNumber = k.MNumber "
        "LEFT JOIN (SELECT WhCode, MNumber, SUM(StartQuan) AS s, SUM(ReceiptQuan) AS i, SUM(IssueQuan) AS o "
        "FROM KF_MateLedger WHERE KjYear = ? AND Period = ? GROUP BY WhCode, MNumber) l "
        "ON l.WhCode = k.WhCode AND l.MNumber = k.MNumber "
        // A material only the ledger holds is named from the ledger's side: a row
        // without its material could not be told from the others.
        "LEFT JOIN Gy_Material m ON m.MNumber = k.MNumber "
        // Sums of fractions differ by rounding only below a millionth of a unit.
        "WHERE ABS((COALESCE(c.s, 0) + COALESCE(c.i, 0) - COALESCE(c.o, 0)) "
        "- (COALESCE(l.s, 0) + COALESCE(l.i, 0) - COALESCE(l.o, 0))) > 0.000001");
}

DocumentListOptions reconciliation(LibraryFrame& frame)
{
    DocumentListOptions o = report("帐簿分析_库存对帐表", "KF_Collate");
    o.printTitle = QStringLiteral("库存对帐表");
    o.heading = QStringLiteral("库存对帐表");
    o.view = QStringLiteral("Chhs_Mate");
    LibraryFrame* f = &frame;
    o.pages = [f](const QueryConditions& c, QVariantList& p) {
        if (!c.texts.value(0).isEmpty())
            return QString();   // the chosen warehouse
        const QString d = differences(c, p);
        p << f->login().OperatorCode;
        return QStringLiteral("SELECT DISTINCT d.whcode, w.WhName FROM (") + d
            + QStringLiteral(") d LEFT JOIN Gy_Warehouse w ON w.WhCode = d.whcode "
                             "WHERE d.whcode IN (SELECT WhCode FROM KF_V_WhLimit WHERE Czybm = ?) ORDER BY d.whcode");
    };
    o.pageCaption = [](const QueryConditions& c, const QString& code, const QString& name) {
        const bool chosen = code.isEmpty();
        return QStringLiteral("     ")
            + PadToWidth(QStringLiteral("仓库:   ") + (chosen ? c.tags.value(0) : code) + QStringLiteral("--")
                             + (chosen ? c.texts.value(0) : name),
                         30)
            + PadToWidth(QStringLiteral("会计期间:") + c.choices.value(0), 30);
    };
    o.statement = [](const QueryConditions& c, QVariantList& p) {
        p.clear();
        if (c.texts.isEmpty())
            return QStringLiteral("SELECT * FROM Chhs_Mate WHERE 1 = 2");
        const QString d = differences(c, p);
        p << (c.texts.value(0).isEmpty() ? c.page : c.tags.value(0));
        return QStringLiteral("SELECT * FROM (") + d + QStringLiteral(") d WHERE d.whcode = ?");
    };
    o.cells = {ListCell::custom("001", "MNumber",
                                [](const Row& r, LibraryFrame&) {
                                    const QString code = r.string("MNumber").trimmed();
                                    return code.isEmpty() ? QString()
                                                          : code + QLatin1Char('-') + r.string("mname").trimmed();
                                }),
               {"002", "StartQuan1", CK::NumberNotZero},
               {"003", "inquan1", CK::NumberNotZero},
               {"004", "outquan1", CK::NumberNotZero},
               {"005", "EndQuan1", CK::NumberNotZero},
               {"007", "StartQuan2", CK::NumberNotZero},
               {"008", "inquan2", CK::NumberNotZero},
               {"009", "outquan2", CK::NumberNotZero},
               {"010", "EndQuan2", CK::NumberNotZero}};
    return o;
}

QueryDialogOptions reconciliationQuery()
{
    QueryDialogOptions o = queryDialogOptions("帐簿分析_库存对帐表查询条件", "KF_CollateCxtj");
    o.combos = {{QStringLiteral("会计期间:"), {}, {}, {}, -1, true}};
    o.rows = {{"仓库:", 0}};
    o.warehouseBox = 0;
    o.warehouses = WarehouseRestriction::None;
    o.cancelStopsPaging = true;
    return o;
}

// --- current stock: each position with the batch's price (a batch not of a work order) or the
// material's average purchase price, the amount, and the total of quantity and amount.

DocumentListOptions currentStock()
{
    DocumentListOptions o = report("现存量", "KF_NowQuan");
    o.view = QStringLiteral("KF_V_NowQuannew");
    o.keyTips.insert(QStringLiteral("ymsz"), QStringLiteral("打印页面设置"));
    o.statement = [](const QueryConditions& c, QVariantList& p) {
        const QString priced =
            QStringLiteral("(SELECT t.*, t.EndQuan * t.UnitPrice AS Amount FROM (SELECT v.*, "
                           "CASE WHEN TRIM(COALESCE(v.BatchNum, '')) <> '' AND TRIM(COALESCE(v.gdh, '')) = '' "
                           "THEN COALESCE((SELECT MIN(b.inprice) FROM kf_batch b WHERE b.MNumber = v.MNumber "
                           "AND b.BatchNum = v.BatchNum), 0) ELSE COALESCE(v.avgpurprice, 0) END AS UnitPrice "
                           "FROM KF_V_NowQuannew v) t) s");
        return conditioned(priced, c, p, {}, QStringLiteral("MNumber, WhCode, MArea, BatchNum"));
    };
    o.cells = {{"001", "WhName"},
               {"002", "MAreaName"},
               {"003", "MNumber"},
               {"004", "MName"},
               {"005", "Model"},
               {"006", "PrimaryUnitName"},
               {"007", "BatchNum"},
               {"008", "EndQuan", CK::NumberNotZero, -1, 0},
               {"016", "UnitPrice", CK::Number},
               {"017", "Amount", CK::Number, -1, 1},
               {"018", "SupplierName"}};
    // The quantity as loaded, for the correction's check that the row still holds it.
    o.cells.append(ListCell("", "EndQuan", CK::Number, 1));
    o.idColumn = QStringLiteral("NowQuanID");
    // A manager corrects a quantity in the grid: its amount and the totals follow at once; the
    // row is written (with its trail) when it is left.
    o.editCodes = {QStringLiteral("008")};
    o.editAllowed = [](LibraryFrame& f) { return IsManager(f.connection(), f.login().OperatorCode) == 1; };
    o.cellCommitted = [](DocumentListWindow& list, int row, const QString& code) {
        if (code != QLatin1String("008"))
            return;
        const double quantity = Val(list.cellText(row, code));
        const int amount = list.column(QStringLiteral("017")), col = list.column(code);
        if (amount >= 0)
            list.CxbbGrid.setTextMatrix(row, amount,
                                        shortestNumberText(Val(list.cellText(row, QStringLiteral("016"))) * quantity));
        if (quantity == 0)
            list.CxbbGrid.setTextMatrix(row, col, QString());
    };
    o.saveRow = [](DocumentListWindow& list, int row) {
        LibraryFrame& f = list.frame();
        StockCorrection c;
        c.nowQuanId = list.rowId(row);
        c.shown = Val(list.CxbbGrid.textMatrix(row, 1));
        c.quantity = Val(list.cellText(row, QStringLiteral("008")));
        c.operatorCode = f.login().OperatorCode;
        c.operatorName = f.login().OperatorName;
        try {
            switch (correctCurrentStock(f.connection(), c)) {
            case CorrectionResult::Written:
            case CorrectionResult::Unchanged:
                list.CxbbGrid.setTextMatrix(row, 1, shortestNumberText(c.quantity));
                return true;
            case CorrectionResult::Missing: return true;
            case CorrectionResult::Changed:
            case CorrectionResult::NotManager: break;
            }
        } catch (const DbError&) {
        }
        f.ShowMsg(saveFailedText, kMsgOk, kIconError, &list);
        return false;
    };
    o.totalRow = TotalRow::Own;
    o.totalCaptionCode = QStringLiteral("003");
    o.totalCaption = QStringLiteral("合 计");
    o.totalColour = QColor(0xEC, 0xF3, 0xF7);
    return o;
}

QueryDialogOptions currentStockQuery()
{
    QueryDialogOptions o = queryDialogOptions("现存量查询条件", "KF_NowQuanCxtj");
    o.rows = {{"仓库:", 0},     {"货区:", 1},     {"物料分类:", 2}, {"物料编码:", 3},
              {"物料名称:", 6}, {"规格型号:", 5}, {"项目名称:", 4}};
    // The design's lookup buttons beside boxes 0 to 4; the name and the model get one only where
    // their layout rows give a lookup.
    o.cells = QueryCellRows().boxRows(o.rows).buttonsBeside({0, 1, 2, 3, 4}).cells;
    o.warehouseBox = 0;
    o.areaBox = 1;
    o.warehouseColumn = QStringLiteral("whcode");
    // A warehouse typed by its code or name is known at once, for the area box's lookup.
    o.warehouseOfTyped = QStringLiteral("SELECT WhCode FROM Gy_Warehouse WHERE WhCode = ? OR WhName = ?");
    o.conditions = {
        {0, CT::Text, "whcode", CO::Equal, CV::Tag},           {1, CT::Text, "MArea", CO::BeginsWith, CV::Tag},
        {2, CT::Text, "InvSortCode", CO::BeginsWith, CV::Tag}, {3, CT::Text, "MNumber", CO::Contains, CV::Text},
        {4, CT::Text, "PrjCode", CO::BeginsWith, CV::Tag},     {5, CT::Text, "model", CO::BeginsWith, CV::Text},
        {6, CT::Text, "mname", CO::Contains, CV::Text}};
    o.groups = {{QStringLiteral("属性"),
                 {queryOption(0, "全部"), queryOption(1, "非代储", "COALESCE(IsDgtMnumber, 0) = 0"),
                  queryOption(2, "代储", "IsDgtMnumber = 1")}}};
    o.optionArray = QStringLiteral("OptState");
    // Tab through the boxes top to bottom, the options, then 全清, 确定 and 取消; Enter moves on
    // below 30, from the boxes and the options, not the keys.
    o.tabThenKeys({"LrText0", "LrText1", "LrText2", "LrText3", "LrText6", "LrText5", "LrText4", "OptState0",
                   "OptState1", "OptState2"});
    return o;
}

}   // namespace

DocumentListOptions reportListOptions(LibraryFrame& frame, StockAnalysis kind)
{
    switch (kind) {
    case StockAnalysis::ShelfLife: return shelfLife(frame);
    case StockAnalysis::Age: return stockAge();
    case StockAnalysis::SlowMovers: return slowMovers();
    case StockAnalysis::Reconciliation: return reconciliation(frame);
    case StockAnalysis::CurrentStock: return currentStock();
    }
    return {};
}

QueryDialogOptions reportQueryOptions(StockAnalysis kind)
{
    switch (kind) {
    case StockAnalysis::ShelfLife: return shelfLifeQuery();
    case StockAnalysis::Age: return stockAgeQuery();
    case StockAnalysis::SlowMovers: return slowMoversQuery();
    case StockAnalysis::Reconciliation: return reconciliationQuery();
    case StockAnalysis::CurrentStock: return currentStockQuery();
    }
    return {};
}

}   // namespace qorv::stockvale
