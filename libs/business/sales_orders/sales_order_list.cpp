#include "libs/business/sales_orders/sales_order_list.h"
#include "libs/business/sales_orders/sales_order_rows.h"

#include "common/forms/controls/tool_keys.h"
#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/frame/library_frame.h"
#include "platform/compat/text_routines.h"
#include "common/documents/workorder/sales_order.h"
#include "common/windows/workorder/work_order_form.h"
#include "common/windows/workorder/work_order_list.h"
#include "platform/compat/numbers.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QColor>

#include <memory>

namespace qorv::ordervale {

namespace {

using namespace list_shorthand;

// The number of the sales order of list row id `id`; empty when there is none.
QString orderNumberOf(Connection& conn, qint64 id)
{
    if (id == 0)
        return QString();
    return salesOrderNumber(conn, id);
}

// The order number of the list's current row; empty on the total row or none.
QString currentOrder(DocumentListWindow& list) { return orderNumberOf(list.frame().connection(), list.currentId()); }

// The audit and the unaudit of the current order under their rights; the list is read again
// after either.
void changeState(DocumentListWindow& list, const QString& right, bool audit)
{
    if (!list.right(right))
        return;
    const QString number = currentOrder(list);
    LibraryFrame& frame = list.frame();
    const QString name = TextAfterLastDot(frame.login().OperatorName);
    const WorkOrderActionResult r = number.isEmpty()
        ? WorkOrderActionResult {{WorkOrderActionResult::Refused, QStringLiteral("该单可能被其他用户删除!")}}
        : audit ? AuditSalesOrder(frame.connection(), number, name)
                : UnauditSalesOrder(frame.connection(), number, name);
    frame.ShowMsg(r.message, kMsgOk, r.icon(), &list);
    if (r.ok())
        list.requestReload();
}

}   // namespace

DocumentListOptions salesOrderListOptions()
{
    DocumentListOptions o = documentListOptions({"销售订单查询", "Gy_xsddcxList", "", "YW_xsdd", "ID", "scdh"});
    // The caption names the window; the title band above the grid says what it lists.
    o.heading = QStringLiteral("销售订单列表");
    o.printTitle = QStringLiteral("销售订单信息列表");
    o.reportCode = QStringLiteral("ywgl_gddybz");
    o.editRight = SalesOrderRights::Delete;
    o.newRight = SalesOrderRights::ListNew;
    // "cx" asks for the query right; "刷新" runs the last conditions again.
    o.queryRight = QStringLiteral("ywgl_gdcx");
    o.refreshKey = true;
    // A changed order is listed again at once; a new one only with the next query.
    o.askBeforeRefresh = false;
    o.refreshAfterNew = false;
    // A delete, like an audit, is followed by the query again.
    o.reloadAfterDelete = true;
    // No order found: no count either.
    o.countOnlyRows = true;
    o.maxRows = 10000;
    const auto number = [](const Row& r, const char* field) { return Val(r.string(field).trimmed()); };
    const auto amount = [number](const char* field) {
        return [number, field](const Row& r, LibraryFrame& frame) {
            const double v = number(r, field);
            return v == 0 ? QString() : listAmountText(v, frame.login().AmountDecimals);
        };
    };
    o.cells = {{"001", "scdh"},
               {"002", "kdrq", CK::Date},
               {"003", "khmc"},
               {"004", "yjzl"},
               {"005", "yjmc"},
               // The quantity with its two further parts.
               ListCell::custom("006", "yjsl",
                                [number](const Row& r, LibraryFrame&) {
                                    return numberText(number(r, "yjsl") + number(r, "yjsla") + number(r, "yjslb"));
                                }),
               {"007", "yjdw"},
               {"021", "Model"},
               ListCell::custom("008", "yszj", amount("yszj")),
               ListCell::custom("009", "jieqing", amount("jieqing")),
               // What is still to receive, while the order is not closed.
               ListCell::custom("010", "yszj",
                                [number](const Row& r, LibraryFrame& frame) {
                                    const double open = number(r, "yszj") - number(r, "jieqing");
                                    return r.toInt("ifJZ") != 0 || open == 0
                                        ? QString()
                                        : listAmountText(open, frame.login().AmountDecimals);
                                }),
               ListCell::custom("017", "fhsl",
                                [number](const Row& r, LibraryFrame&) {
                                    return deliveryState(number(r, "yjsl"), number(r, "fhsl")).first;
                                }),
               ListCell::custom("018", "ifJJ",
                                [](const QVariant& v) { return v.toInt() != 0 ? QStringLiteral("√") : QString(); }),
               ListCell::custom("016", "ysdj",
                                [number](const Row& r, LibraryFrame&) {
                                    return number(r, "ysdj") == 0 ? QString() : r.string("ysdj").trimmed();
                                }),
               {"012", "jbr"},
               {"013", "zdr"},
               {"014", "Checker"},
               {"015", "jhrq", CK::Date},
               {"019", "khry"},
               {"020", "jzr"},
               {"022", "ddbh"},
               ListCell::custom("023", "jzje", [number](const Row& r, LibraryFrame&) {
                   return number(r, "jzje") == 0 ? QString() : numberText(number(r, "jzje"));
               })};
    o.hiddenCodes = {QStringLiteral("011")};
    // Closed orders, reprints and supplementary prints in the legend's colours (a later rule over
    // an earlier one); the shipping state's own colour on its cell, that of a whole or more than
    // whole delivery on the cell "011".
    o.colourFields = {QStringLiteral("ifJZ"), QStringLiteral("ifCY"), QStringLiteral("ifBY"), QStringLiteral("yjsla"),
                      QStringLiteral("yjslb")};
    o.rowColours = [](const Row& r, int, QColor& back, QColor&) {
        if (r.toInt("ifJZ") != 0)
            back = QColor(255, 192, 255);
        if (r.toInt("ifCY") != 0)
            back = QColor(250, 244, 217);
        if (r.toInt("ifBY") != 0)
            back = QColor(250, 228, 233);
    };
    o.cellColours = [number](const Row& r, QList<QPair<QString, QColor>>& cells) {
        const QPair<QString, QColor> state = deliveryState(number(r, "yjsl"), number(r, "fhsl"));
        if (state.first.isEmpty())
            return;
        const bool whole = state.first == QStringLiteral("全部发货") || state.first == QStringLiteral("超量发货");
        cells.append({whole ? QStringLiteral("011") : QStringLiteral("017"), state.second});
    };
    o.legend = {{QColor(250, 244, 217), QStringLiteral("重印工单")},
                {QColor(250, 228, 233), QStringLiteral("补印工单")},
                {QColor(255, 192, 255), QStringLiteral("结帐工单")}};
    o.totalRow = TotalRow::Layout;
    // The order list's own keys: 新增 "zj" (F5) and 修改 "xg" (F3) in place of the family's
    // "xz" and "Bill", 收款 and 帮助 that do nothing here; no column settings.
    const auto nothing = [](DocumentListWindow&) {};
    o.extraKeys = {{QStringLiteral("zj"), QStringLiteral("新增"), QStringLiteral("点击或按F5增加"),
                    [](DocumentListWindow& l) { l.NewFromList(); }, Qt::Key_F5},
                   {QStringLiteral("xg"), QStringLiteral("修改"), QStringLiteral("点击或按F3修改"),
                    [](DocumentListWindow& l) { l.OpenSelected(); }, Qt::Key_F3},
                   {QStringLiteral("sh"), QStringLiteral("审核"), QString(),
                    [](DocumentListWindow& l) { changeState(l, SalesOrderRights::Audit, true); }},
                   {QStringLiteral("qs"), QStringLiteral("弃审"), QString(),
                    [](DocumentListWindow& l) { changeState(l, SalesOrderRights::Unaudit, false); }},
                   {QStringLiteral("jqjs"), QStringLiteral("收款"), QString(), nothing},
                   ListKey::of(kHelpKey, nothing)};
    o.toolbarKeys = {QStringLiteral("ymsz"), QStringLiteral("dy"), QStringLiteral("yl"), QStringLiteral("zj"),
                     QStringLiteral("xg"),   QStringLiteral("sc"), QStringLiteral("sh"), QStringLiteral("qs"),
                     QStringLiteral("jqjs"), QStringLiteral("cx"), QStringLiteral("sx"), QStringLiteral("bz"),
                     QStringLiteral("fh")};
    o.doubleClick = [](DocumentListWindow& l) { l.OpenSelected(); };
    o.existsSql = QStringLiteral("SELECT ID FROM YW_xsdd WHERE ID = ?");
    o.setTexts("可能原因：\r\n①该销售订单不存在。\r\n②该销售订单已被删除。", "销售订单发生变化,是否刷新销售订单列表?",
               "请确认是否删除当前销售订单?", "删除销售订单过程中出现未知错误,程序自动恢复删除前状态!");
    o.openEntry = [](LibraryFrame& frame, const ListOpening& at, QWidget* parent) {
        const QString number = at.mode == QLatin1String("2") ? orderNumberOf(frame.connection(), at.id) : QString();
        auto form = std::make_unique<FrmGongDan>(frame, at.mode, number, parent, WorkOrderFormOptions::salesOrders());
        execModal(*form);
        return form->listRefresh() == QLatin1String("1");
    };
    o.deleteDocument = [](LibraryFrame&, Connection& conn, qint64 id) -> ListDeleteOutcome {
        const QString number = orderNumberOf(conn, id);
        if (number.isEmpty())
            return {ListDeleteOutcome::Missing, {}};
        const WorkOrderActionResult r = DeleteSalesOrder(conn, number);
        if (r.ok())
            return {};
        return {r.kind == WorkOrderActionResult::Failed ? ListDeleteOutcome::Failed : ListDeleteOutcome::Refused,
                r.message};
    };
    return o;
}

QueryDialogOptions salesOrderQueryOptions()
{
    QueryDialogOptions o = queryDialogOptions("销售订单查询条件", "frmXSDDCXTJ");
    o.shape = {.width = 5955, .height = 5355, .border = WindowBorder::Fixed};
    o.closeRows = true;   // its nine rows and two frames of options in the design's height
    // The order reference (box 9) is not offered: its condition never applies.
    o.rows = {{"开单日期:", 0, 1}, {"订单编号:", 2}, {"业务员:", 3},   {"制单人:", 4},
              {"客户名称:", 6},    {"产品名称:", 5}, {"产品编号:", 7}, {"联系人:", 8}};
    o.combos = {productKindCombo()};
    o.loginDateBoxes = {0, 1};
    // The dates come from the calendar only.
    o.lockedBoxes = {0, 1};
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("日期范围应由小到大!")}};
    // The audit state from index 1, then 弃审: the orders unaudited since their last audit (the
    // unauditor in endCheck, which an audit empties).
    o.groups = {
        auditStateGroup(QStringLiteral("TRIM(COALESCE(Checker, ''))"),
                        {.firstIndex = 1, .more = {queryOption(0, "弃审", "TRIM(COALESCE(endCheck, '')) <> ''")}}),
        {.caption = QStringLiteral("是否加急"),
         .options = {queryOption(0, "全部"), queryOption(1, "是", "ifJJ = 1"), queryOption(2, "否", "ifJJ = 0")},
         .array = QStringLiteral("Opt_Checkb")}};
    o.groupsDown = true;   // the urgency under the audit state
    // Each frame's options in one row.
    for (QueryOptionGroup& g : o.groups)
        g.across = true;
    // The product kind between the product code and the contact; both frames of options under
    // the boxes in their frame, after a separator line.
    o.cells = QueryCellRows()
                  .boxRows(o.rows, -1, 7)
                  .combo(o.combos.first().caption, 1)
                  .boxRows(o.rows, 7)
                  .line()
                  .options()
                  .cells;
    // "全清(&X)" keeps both states chosen.
    for (QueryOptionGroup& g : o.groups)
        g.keptOnClear = true;
    // The dialog's own Tab order, from 取消(&C), which has the focus at the first showing; the
    // calendar buttons of the dates and the lookup buttons of the salesman, the maker and the
    // customer take their stops in it.
    o.tabOrder = {"QxCommand",    "QdCommand",    "Opt_Checkb0",  "Opt_Checkb1", "Opt_Checkb2",
                  "LrText8",      "Kvcommand1_1", "Kvcommand1_0", "LrText2",     "LrText5",
                  "LrText1",      "LrText0",      "LrText3",      "LrText4",     "Kvcommand1_3",
                  "Kvcommand1_4", "LrText6",      "Kvcommand1_6", "Combo1",      "Opt_Check1",
                  "Opt_Check2",   "Opt_Check3",   "Opt_Check0",   "LrText7",     "Cmd_Clear"};
    // Enter moves on from 取消(&C) and 确定(&O) only: in the boxes, the drop-down and the options
    // it does nothing.
    o.enterMovesFrom = {"QxCommand", "QdCommand"};
    o.warehouses = WarehouseRestriction::None;
    o.conditions = {{0, CT::Text, "kdrq", CO::AtLeast, CV::Date},  {1, CT::Text, "kdrq", CO::AtMost, CV::Date},
                    {2, CT::Text, "scdh", CO::Contains, CV::Text}, {3, CT::Text, "jbr", CO::Contains, CV::Text},
                    {4, CT::Text, "zdr", CO::Contains, CV::Text},  {5, CT::Text, "yjmc", CO::Contains, CV::Text},
                    {6, CT::Text, "khmc", CO::Contains, CV::Text}, {7, CT::Text, "yjbh", CO::Contains, CV::Text},
                    {8, CT::Text, "khry", CO::Contains, CV::Text}};
    return o;
}

}   // namespace qorv::ordervale
