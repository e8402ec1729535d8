#include "libs/purchasing/orders/cg_order_list.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/doclist/entry_opening.h"
#include "common/documents/docstate/own_document.h"
#include "common/forms/frame/library_frame.h"
#include "libs/purchasing/orders/cg_order_input.h"
#include "libs/purchasing/orders/purchase_order.h"

#include <memory>

namespace qorv::buyvale {

namespace {

using namespace list_shorthand;

ListCell formatted(const char* code, const char* field, const char* pattern)
{
    return {code, field, CK::Pattern, -1, -1, "", pattern};
}

}   // namespace

ListDeleteOutcome deleteOrderFromList(Connection& conn, qint64 id)
{
    // The list lets an order go while it is not audited; its own store re-reads that state under
    // the header's lock and removes lines and header together.
    OwnDocumentTables tables = orderTables();
    tables.stateColumns = {QStringLiteral("Checker")};
    tables.changeRefusal = orderListDeleteRefusal;
    return deleteThroughStore([&] { return deleteOwnDocument(conn, tables, id); });
}

DocumentListOptions orderListOptions()
{
    DocumentListOptions o = documentListOptions({"采购订单列表", "Cg_OrderList", "Cg_orderinput_edit", "Cg_V_OrderForm",
                                                 "OrderFormMainID", "OrderFormMainID, OrderFormSubID, OrderFormDate"});
    o.rowCapFromLogin = true;
    o.shape = {.start = WindowStart::Maximised};
    o.blankZeroCells = true;   // zeros empty where the layout asks for it
    o.cells = {{"001", "OrderFormNum"},
               {"002", "OrderFormDate", CK::Date},
               {"004", "SupplierName"},
               {"012", "PersonName"},
               {"013", "ArriveAddress"},
               {"016", "ConsignmentDate", CK::Date},
               {"018", "Maker", CK::NameAfterDot},
               {"019", "Checker", CK::NameAfterDot},
               {"020", "CloseMan", CK::NameAfterDot},
               formatted("022", "Quantity", "###0.0000"),
               formatted("023", "PriceYb", "###0.0000"),
               formatted("024", "MoneyYb", "###0.00"),
               {"027", "MNumber"},
               {"028", "MName"},
               {"029", "Model"},
               {"030", "PurUnitName"}};
    o.totalRow = TotalRow::Layout;
    // The overdue cause: no rule marks a line overdue yet, so the key stays disabled.
    o.extraKeys = {{QStringLiteral("yq"), QStringLiteral("逾期"), QString(), {}}};
    o.errorIcons = true;
    o.existsSql = QStringLiteral("SELECT OrderFormMainID FROM Cg_OrderFormMain WHERE OrderFormMainID = ?");
    o.setDocumentTexts(QStringLiteral("采购订单"));
    o.openEntry = openEntryModally<Cg_OrderInput>;
    o.deleteDocument = [](LibraryFrame&, Connection& conn, qint64 id) { return deleteOrderFromList(conn, id); };
    return o;
}

QueryDialogOptions orderListQueryOptions()
{
    QueryDialogOptions o = queryDialogOptions("采购订单列表查询条件", "Cg_OrderListQuery");
    // A fixed dialog as designed (4755 x 5505 twips), at the size its condition rows need.
    o.shape = {.width = 4755, .height = 5505, .border = WindowBorder::Fixed};
    o.closeRows = true;
    o.rows = {{"订购日期:", 0, 1}, {"交货日期:", 13, 14}, {"供应厂商:", 2},  {"采购单号:", 3}, {"物料编码:", 5},
              {"采 购 员:", 9},    {"制 单 人:", 15},     {"审 核 人:", 16}, {"完 成 人:", 17}};
    o.loginDateBoxes = {0, 1};
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("查询订单日期范围应由小到大!")}};
    // The states as stored: an order whose Checker (CloseMan) has no value matches neither choice.
    o.groups = {auditStateGroup(QStringLiteral("StoredChecker")),
                {.caption = QStringLiteral("完成状态"),
                 .options = {queryOption(0, "全部"), queryOption(1, "未完成", "StoredCloseMan = ''"),
                             queryOption(2, "已完成", "StoredCloseMan <> ''")},
                 .array = QStringLiteral("Opt_Close")}};
    o.warehouses = WarehouseRestriction::None;
    o.unloadOnClose = true;
    o.billNumberBoxes = {{3, QStringLiteral("1102")}};
    o.errorIcons = true;
    o.conditions = {{0, CT::Text, "OrderFormDate", CO::AtLeast, CV::Date},
                    {1, CT::Text, "OrderFormDate", CO::AtMost, CV::Date},
                    {2, CT::Text, "SupplierCode", CO::Equal, CV::Tag},
                    {3, CT::Text, "OrderFormNum", CO::Equal, CV::Text},
                    {4, CT::Text, "PurSortCode", CO::BeginsWith, CV::Tag},
                    {5, CT::Text, "MNumber", CO::Equal, CV::Tag},
                    {6, CT::Text, "PayCode", CO::Equal, CV::Tag},
                    {7, CT::Text, "TransferWayCode", CO::Equal, CV::Tag},
                    {8, CT::Text, "ForeignCurrCode", CO::Equal, CV::Tag},
                    {9, CT::Text, "PersonCode", CO::Equal, CV::Tag},
                    {10, CT::Text, "OrderTypeCode", CO::Equal, CV::Tag},
                    // The delivery dates filter too: a box the buyer sees narrows the list.
                    {13, CT::Text, "ConsignmentDate", CO::AtLeast, CV::Date},
                    {14, CT::Text, "ConsignmentDate", CO::AtMost, CV::Date},
                    {15, CT::Text, "Maker", CO::Contains, CV::Text},
                    {16, CT::Text, "Checker", CO::Contains, CV::Text},
                    {17, CT::Text, "CloseMan", CO::Contains, CV::Text}};
    // Tab through the rows as they stand, the two frames' options, then 全清, 确定 and 取消 left to
    // right under the frame; Enter moves on below 30, from the boxes and the options, not the keys.
    o.tabThenKeys({"LrText0", "LrText1", "LrText13", "LrText14", "LrText2", "LrText3", "LrText5", "LrText9", "LrText15",
                   "LrText16", "LrText17", "Opt_Check0", "Opt_Check1", "Opt_Check2", "Opt_Close0", "Opt_Close1",
                   "Opt_Close2"});
    return o;
}

}   // namespace qorv::buyvale
