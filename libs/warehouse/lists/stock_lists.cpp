#include "libs/warehouse/lists/stock_lists.h"
#include "database/procedures/audit_mark.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/doclist/entry_opening.h"
#include "common/windows/stockforms/kf_frm_dbd.h"
#include "common/windows/stockforms/kf_frm_issue_apply.h"
#include "common/windows/stockforms/kf_frm_mate_out.h"
#include "common/windows/stockforms/kf_frm_pdd.h"
#include "common/windows/stockforms/kf_frm_stock_in.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/stock/issue_request.h"
#include "common/documents/stock/stock_count.h"
#include "common/documents/stock/stock_store.h"
#include "common/documents/stock/stock_transfer.h"
#include "libs/warehouse/lists/receipt_list_hooks.h"
#include "libs/warehouse/lists/receipt_lists.h"
#include "platform/db/record_set.h"

#include <memory>

namespace qorv::stockvale {

namespace {

using namespace list_shorthand;

const QColor kRed(255, 0, 0);
const QColor kReturnColour(255, 192, 192);
const QColor kLightYellow(255, 255, 192);

// What the lists of the documents kept in tables of their own (the count, the transfer, the issue
// request) share: the caption, layout, edit right, view and id column, the existence test of a
// document and the four messages of the kind.
DocumentListOptions ownDocumentList(const char* caption, const char* grid, const char* editRight, const char* view,
                                    const char* idColumn, const char* existsSql, const char* documents)
{
    DocumentListOptions o = documentListOptions({caption, grid, editRight, view, idColumn});
    o.existsSql = QString::fromLatin1(existsSql);
    o.setDocumentTexts(QString::fromUtf8(documents));
    return o;
}

// Their dialogs' common part: the dates from the login date, the warehouse box 4 (no warehouse
// chosen: the operator's warehouses and documents without one), the date and number range
// checks with the kind's texts, and the amount and quantity pairs from `amountBox` and
// `quantityBox` on, not compared while a to box is empty.
QueryDialogOptions ownDocumentQuery(const char* caption, const char* group, const char* dateRangeText,
                                    const char* numberRangeText, int amountBox, int quantityBox)
{
    QueryDialogOptions o = queryDialogOptions(caption, group);
    o.optionArray = QStringLiteral("OptCheck");   // these dialogs' option buttons
    o.loginDateBoxes = {0, 1};
    o.warehouseBox = 4;
    o.warehouses = WarehouseRestriction::OperatorWarehousesOrEmpty;
    o.ranges = {{QueryRange::Text, 0, 1, QString::fromUtf8(dateRangeText)},
                {QueryRange::Text, 2, 3, QString::fromUtf8(numberRangeText)},
                {QueryRange::Number, amountBox, amountBox + 1, QStringLiteral("查询金额范围应由小到大!"), true},
                {QueryRange::Number, quantityBox, quantityBox + 1, QStringLiteral("查询数量范围应由小到大!"), true}};
    return o;
}

// The material class and code boxes `classBox` and the one after it, then the amount and the
// quantity ranges of the two pairs of boxes that follow, as those dialogs add them.
QVector<ConditionRow> materialAmountQuantity(int classBox, const char* amount, const char* quantity)
{
    return QVector<ConditionRow> {{classBox, CT::Text, "InvSortCode", CO::BeginsWith, CV::Tag},
                                  {classBox + 1, CT::Text, "MNumber", CO::Equal, CV::Text}}
    + numberRange(classBox + 2, amount) + numberRange(classBox + 4, quantity);
}

// The audit state of a document whose auditor is in Checker.
}   // namespace

const QueryOptionGroup& redBlueGroup()
{
    static const QueryOptionGroup g {
        QStringLiteral("单据状态"),
        {queryOption(5, "全部"), queryOption(4, "红字", "RedBlueFlag = 1"), queryOption(3, "蓝字", "RedBlueFlag = 0")}};
    return g;
}

void redDocumentText(const Row& r, int, QColor&, QColor& text)
{
    if (r.toInt("RedBlueFlag") == 1)
        text = kRed;
}

// ------------------------------------------------------------------ purchase receipts

void setSupplierReceiptHeadCells(DocumentListOptions& o)
{
    o.cells = {{"001", "BillDate", CK::Date},
               {"002", "WhName"},
               {"003", "BillNum"},
               {"004", "SupplierName"},
               {"005", "DeptName"},
               {"006", "MNumber"},
               {"007", "MName"},
               {"008", "Model"},
               {"009", "BatchNum"},
               {"010", "MAreaName"},
               {"020", "PrimaryUnitName"},
               {"017", "AssiUnitName"},
               {"021", "PrjName"},
               {"022", "InOutClassName"},
               {"023", "PersonName"},
               {"024", "TransferWayName"},
               {"025", "TranCompanyName"},
               {"026", "GradeName"},
               {"027", "PlanPrice", CK::NumberNotZero},
               {"028", "PlanMoney", CK::NumberNotZero},
               {"029", "InvalidDate", CK::Date}};
}

DocumentListOptions stockInListOptions()
{
    DocumentListOptions o = receiptList("采购入库单列表", "Kf_StockInList", "Kf_StockIn_edit", "KF_V_StockIn",
                                        "采购入库单", "此采购入库单已被其他用户删除!");
    o.shape = {.start = WindowStart::Maximised};   // the receipt lists open maximised
    setSupplierReceiptHeadCells(o);
    o.cells << ListCell {"030", "ReceiptNum"} << ListCell {"019", "AssiReceiptQuan", CK::NumberNotZero};
    o.cells << quantityToPosterCells("FactReceiptQuan", "EMoney");
    o.cells << ListCell {"031", "OldBillNum"};
    // A red receipt: red text, or a light-yellow background when it returns against a notice.
    o.rowColours = [](const Row& r, int, QColor& back, QColor& text) {
        if (r.toInt("RedBlueFlag") != 1)
            return;
        if (r.string("ReceiptNum").trimmed().isEmpty())
            text = kRed;
        else
            back = kLightYellow;
    };
    o.colourFields = {QStringLiteral("RedBlueFlag"), QStringLiteral("ReceiptNum")};
    o.legend = {{kReturnColour, QStringLiteral("退货")}};
    o.openEntry = openEntryModally<KF_FrmStockIn>;
    // The receipt's own delete on the store: the notice lines get back what the receipt's save took.
    o.deleteDocument = deleteOnStore<&purchaseReceiptPolicy>;
    return o;
}

QueryDialogOptions stockInQueryOptions()
{
    QueryDialogOptions o = receiptQuery("采购入库单列表查询条件", "KF_StockInQuery", 14);
    // A fixed dialog as its design gives it (no size), at the size its condition rows need.
    o.shape = {.border = WindowBorder::Fixed};
    o.rows = {{"入库日期:", 0, 1}, {"单据号:", 2, 3}, {"仓库:", 4},      {"收料通知单号:", 5}, {"供应商:", 6},
              {"物料分类:", 7},    {"物料编码:", 8},  {"金额:", 9, 10},  {"数量:", 11, 12},    {"部门:", 13},
              {"货区:", 14},       {"项目类型:", 16}, {"项目名称:", 15}, {"原入库单号:", 17}};
    // The frames left to right: the audit, the settlement, the colour.
    o.groups = {auditStateGroup(markText(QStringLiteral("KFChecker"))),
                {QStringLiteral("结算状态"),
                 {queryOption(6, "全部"), queryOption(7, "未结算", "COALESCE(BalanceQuan, 0) = 0"),
                  queryOption(8, "已结算", "COALESCE(BalanceQuan, 0) <> 0")}},
                redBlueGroup()};
    o.conditions = dateNumberWarehouse();
    o.conditions << ConditionRow {5, CT::Tag, "ReceiptID", CO::Equal, CV::Tag}
                 << ConditionRow {6, CT::Text, "SupplierCode", CO::Equal, CV::Tag};
    o.conditions << materialQuantityAmount() << deptAreaProjectConditions();
    o.conditions << ConditionRow {17, CT::Text, "OldBillNum", CO::Equal, CV::Text};
    // Enter does nothing in the amount, quantity, department and area boxes (the design's tab
    // positions of 30 and more), which Tab reaches after the others.
    o.boxesFromThirty({9, 10, 11, 12, 13, 14});
    return o;
}

// ------------------------------------------------------------------ material issues

DocumentListOptions mateOutListOptions()
{
    DocumentListOptions o = receiptList("材料出库单列表", "kf_MateOutList", "Kf_MaterialOut_edit", "Kf_V_MateOut",
                                        "材料出库单", "此材料出库单已被其他用户删除!");
    o.cells = {{"001", "BillDate", CK::Date}, {"002", "WhName"},    {"003", "BillNum"},        {"004", "DeptName"},
               {"005", "IssueNum"},           {"006", "MNumber"},   {"007", "MName"},          {"008", "Model"},
               {"009", "BatchNum"},           {"010", "MAreaName"}, {"020", "PrimaryUnitName"}};
    o.cells << quantityToPosterCells("FactIssueQuan", "IssueMoney");
    o.cells << ListCell {"021", "GradeName"} << ListCell {"023", "PrjName"} << ListCell {"022", "OldBillNum"}
            << ListCell {"024", "PersonName"};
    o.rightBeforeRowCheck = false;
    o.openEntry = openEntryModally<KF_FrmMateOut>;
    o.deleteDocument = deleteOnStore<&materialIssuePolicy>;
    return o;
}

QueryDialogOptions mateOutQueryOptions()
{
    QueryDialogOptions o = receiptQuery("材料出库单列表查询条件", "KF_MateOutQuery", 13);
    o.rows = {{"出库日期:", 0, 1}, {"单据号:", 2, 3}, {"仓库:", 4},        {"工单号:", 5},    {"领料部门:", 6},
              {"物料分类:", 7},    {"物料编码:", 8},  {"金额:", 9, 10},    {"数量:", 11, 12}, {"货区:", 13},
              {"项目类型:", 14},   {"项目名称:", 15}, {"原出库单号:", 16}, {"领料人:", 17}};
    o.groups = {auditStateGroup(markText(QStringLiteral("KFChecker"))), redBlueGroup()};
    o.groups.last().keptOnClear = true;   // 全清(&X) leaves the red or blue choice
    o.conditions = dateNumberWarehouse();
    o.conditions << ConditionRow {5, CT::Text, "IssueNum", CO::Equal, CV::Text}
                 << ConditionRow {6, CT::Tag, "DeptCode", CO::Equal, CV::Tag};
    o.conditions << materialQuantityAmount(QStringLiteral("FactIssueQuan"), QStringLiteral("IssueMoney"));
    o.conditions << QVector<ConditionRow> {{13, CT::Text, "MArea", CO::BeginsWith, CV::Tag},
                                           {15, CT::Text, "PrjCode", CO::BeginsWith, CV::Tag},
                                           {14, CT::Text, "PrjSortCode", CO::BeginsWith, CV::Tag},
                                           {16, CT::Text, "OldBillNum", CO::Equal, CV::Text},
                                           {17, CT::Text, "PersonName", CO::Equal, CV::Text}};
    // The design's tab positions: Enter moves on below 30, not in the area, amount, quantity and
    // picker boxes.
    o.placeTabs({{"LrText16", 2},   {"LrText15", 4},   {"LrText14", 5},   {"LrText8", 8},    {"LrText2", 11},
                 {"LrText3", 12},   {"LrText0", 13},   {"LrText4", 14},   {"LrText5", 18},   {"LrText6", 19},
                 {"LrText7", 20},   {"LrText1", 22},   {"OptCheck0", 34}, {"OptCheck1", 35}, {"OptCheck2", 36},
                 {"OptCheck3", 37}, {"OptCheck4", 38}, {"OptCheck5", 39}, {"LrText13", 42},  {"LrText10", 43},
                 {"LrText9", 44},   {"LrText12", 45},  {"LrText11", 46},  {"LrText17", 51},  {"QxCommand", 53},
                 {"QdCommand", 54}, {"Cmd_Clear", 55}});
    return o;
}

// ------------------------------------------------------------------ stock counts

DocumentListOptions pddListOptions()
{
    DocumentListOptions o =
        ownDocumentList("盘点单列表", "KF_PDDCxjg", "Kf_PDD_edit", "KF_V_PDD", "InventoryMainId",
                        "SELECT InventoryMainId FROM Kf_InventoryMain WHERE InventoryMainId = ?", "盘点单");
    o.cells = {{"", "InMainId", CK::Number, 1},
               {"", "OutMainId", CK::Number, 2},
               {"", "WhCode", CK::Text, 3},
               {"001", "WhName"},
               {"002", "BillNum"},
               {"003", "BillDate", CK::Date},
               {"004", "MNumber"},
               {"005", "MName"},
               {"006", "Model"},
               {"007", "BatchNum"},
               {"008", "DeptName"},
               {"009", "MAreaName"},
               {"010", "InvalidDate", CK::Date},
               {"011", "maker", CK::NameAfterDot},
               {"012", "ChalkitupMan", CK::NameAfterDot},
               {"013", "AccQuan", CK::NumberNotZero, -1, 0},
               {"014", "PlanPrice", CK::NumberNotZero},
               {"015", "price", CK::NumberNotZero},
               {"016", "PlanMoney", CK::NumberNotZero, -1, 1},
               {"017", "EMoney", CK::NumberNotZero, -1, 2},
               {"018", "QuanInve", CK::NumberNotZero, -1, 3},
               {"019", "QuanInve", CK::NumberNotZero, -1, 4, "AccQuan"},
               {"020", "PrimaryUnitName"},
               {"021", "AssiUnitName"},
               {"023", "AssiAccQuan", CK::NumberNotZero},
               {"024", "AssiQuanInve", CK::NumberNotZero},
               {"025", "AssiQuanInve", CK::NumberNotZero, -1, -1, "AssiAccQuan"},
               {"026", "InClassName"},
               {"027", "OutClassName"},
               {"028", "GradeName"},
               {"029", "Cause"}};
    o.totalRow = TotalRow::Own;
    o.totalColour = QColor(236, 243, 247);
    o.openEntry = openEntryModally<KF_FrmPDD>;
    // The count's own delete: the warehouse comes from the stored count, and its freeze is
    // lifted only when no other running count of it holds the warehouse.
    o.deleteDocument = [](LibraryFrame&, Connection& conn, qint64 id) {
        return deleteOrFailed([&] {
            return stockDeleteAnswer(deleteStockCount(conn, id),
                                     {{{StockRefusalReason::Posted, QStringLiteral("该盘点单已记帐,不能删除!")}},
                                      &StockDeleteWords::always});
        });
    };
    o.columnKey = true;
    return o;
}

QueryDialogOptions pddQueryOptions()
{
    QueryDialogOptions o = ownDocumentQuery("盘点单列表查询条件", "KF_PDDCxtj", "查询单据日期应由小到大!",
                                            "查询单据范围应由小到大!", 8, 10);
    // A fixed dialog as designed (5055 x 5625 twips), at the size its condition rows need.
    o.shape = {.width = 5055, .height = 5625, .border = WindowBorder::Fixed};
    o.closeRows = true;
    o.rows = {{"日期:", 0, 1},  {"单据号:", 2, 3}, {"仓库:", 4},      {"部门:", 5},
              {"物料分类:", 6}, {"物料编码:", 7},  {"项目类型:", 14}, {"项目名称:", 13},
              {"金额:", 8, 9},  {"数量:", 10, 11}, {"货区:", 12}};
    o.areaBox = 12;
    o.groups = {{QStringLiteral("记帐状态"),
                 {queryOption(0, "全部"), queryOption(1, "未记帐", "ChalkitupMan IS NULL"),
                  queryOption(2, "已记帐", "ChalkitupMan <> ''")}}};
    o.groups.first().across = true;   // the options in one row under the eleven rows
    o.conditions = dateNumberConditions()
        + QVector<ConditionRow> {{4, CT::Tag, "WhCode", CO::Equal, CV::Tag},
                                 {5, CT::Tag, "DeptCode", CO::Equal, CV::Tag}}
        + materialAmountQuantity(6, "EMoney", "QuanInve")
        + QVector<ConditionRow> {{12, CT::Text, "MArea", CO::BeginsWith, CV::Tag},
                                 {13, CT::Text, "PrjCode", CO::BeginsWith, CV::Tag},
                                 {14, CT::Text, "PrjSortCode", CO::BeginsWith, CV::Tag}};
    // The design's tab positions: Enter moves on below 30, not in the area, amount and quantity boxes.
    o.placeTabs({{"LrText13", 3},   {"LrText14", 4},   {"LrText7", 7},    {"LrText2", 10},   {"LrText3", 11},
                 {"LrText0", 12},   {"LrText4", 13},   {"LrText5", 17},   {"LrText6", 18},   {"LrText1", 19},
                 {"OptCheck0", 29}, {"OptCheck1", 30}, {"OptCheck2", 31}, {"LrText12", 33},  {"LrText9", 34},
                 {"LrText8", 35},   {"LrText11", 36},  {"LrText10", 37},  {"QxCommand", 41}, {"QdCommand", 42},
                 {"Cmd_Clear", 43}});
    return o;
}

// ------------------------------------------------------------------ transfers

DocumentListOptions transferListOptions()
{
    DocumentListOptions o = ownDocumentList("调拨单列表", "KF_DBDCxjg", "Kf_DBD_edit", "KF_V_DBD", "MoveMainID",
                                            "SELECT MoveMainID FROM KF_MoveMain WHERE MoveMainID = ?", "调拨单");
    o.orderBy = QStringLiteral("MoveMainID, MoveSubID");
    o.cells = {{"", "InMainId", CK::Number, 1},
               {"", "OutMainId", CK::Number, 2},
               {"001", "WhName1"},
               {"002", "WhName2"},
               {"003", "BillNum"},
               {"004", "BillDate", CK::Date},
               {"005", "MNumber"},
               {"006", "MName"},
               {"007", "Model"},
               {"008", "BatchNum"},
               {"009", "DeptName1"},
               {"010", "DeptName2"},
               {"011", "MAreaName1"},
               {"012", "MAreaName2"},
               {"013", "InvalidDate", CK::Date},
               {"014", "Maker", CK::NameAfterDot},
               {"015", "Checker", CK::NameAfterDot},
               {"016", "ChalkitupMan", CK::NameAfterDot},
               {"022", "PrimaryUnitName"},
               {"023", "AssiUnitName"},
               {"025", "AssiQuan", CK::NumberNotZero},
               {"017", "Quan", CK::NumberNotZero},
               {"018", "PlanPrice", CK::NumberNotZero},
               {"019", "Price", CK::NumberNotZero},
               {"020", "PlanMoney", CK::NumberNotZero},
               {"021", "EMoney", CK::NumberNotZero},
               {"026", "GradeName"}};
    o.openEntry = openEntryModally<KF_FrmDBD>;
    // The transfer's own delete: refused while it (or a document it generated) is audited or
    // posted, its generated documents left unaudited going with it.
    o.deleteDocument = [](LibraryFrame&, Connection& conn, qint64 id) {
        return stockDeleteAnswer(
            deleteTransfer(conn, id),
            {{{StockRefusalReason::AuditedOrPosted, QStringLiteral("该调拨单已审核或记帐,不能删除!")}},
             [](const StockOutcome& r) { return r.showsStored() || r.icon == OutcomeIcon::Information; }});
    };
    o.columnKey = true;
    return o;
}

QueryDialogOptions transferQueryOptions()
{
    QueryDialogOptions o = ownDocumentQuery("调拨单列表查询条件", "KF_DBDCxtj", "查询单据日期范围应由小到大!",
                                            "查询单据号应由小到大!", 8, 10);
    o.rows = {{"日期:", 0, 1},   {"单据号:", 2, 3}, {"转出仓库:", 4},  {"转入仓库:", 5},
              {"物料分类:", 6},  {"物料编码:", 7},  {"金额:", 8, 9},   {"数量:", 10, 11},
              {"转出货区:", 12}, {"转入货区:", 13}, {"项目类型:", 14}, {"项目名称:", 15}};
    o.areaBox = 12;
    o.moreWarehouseAreas = {{5, 13}};
    // Both sides: each warehouse empty or one of the operator's.
    o.warehouseColumn = QStringLiteral("WhCode1");
    o.moreWarehouseColumns = {QStringLiteral("WhCode2")};
    o.groups = {auditStateGroup(QStringLiteral("Checker"))};
    o.conditions = dateNumberConditions()
        + QVector<ConditionRow> {{4, CT::Tag, "WhCode1", CO::Equal, CV::Tag},
                                 {5, CT::Tag, "WhCode2", CO::Equal, CV::Tag}}
        + materialAmountQuantity(6, "EMoney", "Quan")
        + QVector<ConditionRow> {{12, CT::Text, "MArea1", CO::BeginsWith, CV::Tag},
                                 {13, CT::Text, "MArea2", CO::BeginsWith, CV::Tag},
                                 {14, CT::Text, "PrjSortCode", CO::BeginsWith, CV::Tag},
                                 {15, CT::Text, "PrjCode", CO::BeginsWith, CV::Tag}};
    // The design's tab positions: Enter moves on below 30 (the first audit option too), not in the
    // area, amount and quantity boxes.
    o.placeTabs({{"LrText14", 3},   {"LrText15", 4},   {"LrText7", 7},    {"LrText2", 10},  {"LrText3", 11},
                 {"LrText0", 12},   {"LrText4", 13},   {"LrText5", 17},   {"LrText6", 18},  {"LrText1", 19},
                 {"OptCheck0", 29}, {"OptCheck1", 30}, {"OptCheck2", 31}, {"LrText13", 33}, {"LrText12", 35},
                 {"LrText9", 36},   {"LrText8", 37},   {"LrText11", 38},  {"LrText10", 39}, {"QxCommand", 44},
                 {"QdCommand", 45}, {"Cmd_Clear", 46}});
    return o;
}

// ------------------------------------------------------------------ issue requests

DocumentListOptions issueRequestListOptions()
{
    DocumentListOptions o =
        ownDocumentList("领料申请单列表", "KF_IssueApplyCxjg", "KF_IssueApply_edit", "KF_V_IssueApply", "IssueMainId",
                        "SELECT IssueMainId FROM Kf_IssueMain WHERE IssueMainId = ?", "领料申请单");
    o.shape = {.start = WindowStart::Maximised};
    o.orderBy = QStringLiteral("IssueMainId, IssueSubId");
    o.cells = {{"001", "BillDate", CK::Date},
               {"002", "WhName"},
               {"003", "BillNum"},
               {"005", "DeptName"},
               {"006", "MNumber"},
               {"007", "MName"},
               {"008", "Model"},
               {"018", "PrjName"},
               {"010", "IssueQuan", CK::NumberNotZero},
               {"011", "Price", CK::NumberNotZero},
               {"012", "IssueMoney", CK::NumberNotZero},
               {"013", "Maker", CK::NameAfterDot},
               {"014", "Checker", CK::NameAfterDot},
               {"015", "ChalkItupMan", CK::NameAfterDot},
               {"016", "AssiUnitName"},
               {"017", "AssiQuan", CK::NumberNotZero}};
    o.openEntry = openEntryModally<KF_FrmIssueApply>;
    o.deleteDocument = [](LibraryFrame&, Connection& conn, qint64 id) {
        return stockDeleteAnswer(
            deleteIssueRequest(conn, id),
            {{{StockRefusalReason::AuditedOrPosted, QStringLiteral("领料申请单已审核或记帐,不能删除!")},
              {StockRefusalReason::Generated, QStringLiteral("该单据是系统传递单据,不能删除!")}},
             [](const StockOutcome& r) { return r.icon == OutcomeIcon::Information; }});
    };
    return o;
}

QueryDialogOptions issueRequestQueryOptions()
{
    QueryDialogOptions o = ownDocumentQuery("领料申请单列表查询条件", "KF_IssueApplyCxtj",
                                            "查询单据日期范围应由小到大!", "查询单据范围应由小到大!", 9, 11);
    o.rows = {{"单据日期:", 0, 1}, {"单据号:", 2, 3}, {"仓库:", 4},      {"领料部门:", 6}, {"物料分类:", 7},
              {"物料编码:", 8},    {"项目类型:", 14}, {"项目名称:", 13}, {"金额:", 9, 10}, {"数量:", 11, 12}};
    o.groups = {auditStateGroup(QStringLiteral("Checker"))};
    o.conditions = dateNumberConditions()
        + QVector<ConditionRow> {{4, CT::Tag, "WhCode", CO::Equal, CV::Tag},
                                 {6, CT::Tag, "DeptCode", CO::Equal, CV::Tag}}
        + materialAmountQuantity(7, "IssueMoney", "IssueQuan")
        + QVector<ConditionRow> {{13, CT::Text, "PrjCode", CO::BeginsWith, CV::Tag},
                                 {14, CT::Text, "PrjSortCode", CO::BeginsWith, CV::Tag}};
    // The design's tab positions: Enter moves on below 30, not in the amount and quantity boxes.
    o.placeTabs({{"LrText13", 3},   {"LrText14", 4},   {"LrText1", 8},    {"LrText7", 10},   {"LrText6", 11},
                 {"LrText4", 14},   {"LrText0", 15},   {"LrText3", 16},   {"LrText2", 17},   {"LrText8", 20},
                 {"OptCheck0", 32}, {"OptCheck1", 33}, {"OptCheck2", 34}, {"LrText10", 35},  {"LrText9", 36},
                 {"LrText12", 37},  {"LrText11", 38},  {"QxCommand", 41}, {"QdCommand", 42}, {"Cmd_Clear", 43}});
    return o;
}

}   // namespace qorv::stockvale
