#include "libs/warehouse/opening/opening_lists.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/doclist/entry_opening.h"
#include "common/forms/frame/library_frame.h"
#include "common/documents/accountset/stock_options.h"
#include "common/documents/stock/opening_documents.h"
#include "libs/warehouse/opening/opening_forms.h"
#include "libs/warehouse/lists/receipt_list_hooks.h"
#include "libs/warehouse/lists/receipt_lists.h"
#include "libs/warehouse/lists/stock_lists.h"

namespace qorv::stockvale {

namespace {

using namespace list_shorthand;

// Neither list makes or deletes documents once the warehouse initialisation has ended.
bool initialisationEnded(LibraryFrame& frame) { return IsStockInitDone(frame.connection()); }

}   // namespace

// ------------------------------------------------------------------ opening purchase receipts

DocumentListOptions openingReceiptListOptions()
{
    DocumentListOptions o = receiptList("期初采购入库单列表", "Kf_StartStockInList", "Kf_StartStockIn_edit",
                                        "KF_V_StartStockIn", "期初采购入库单", "此期初采购入库单已被其他用户删除!");
    o.entryClosed = initialisationEnded;
    o.cells = {{"001", "BillDate", CK::Date}, {"002", "WhName"},   {"003", "BillNum"}, {"004", "SupplierName"},
               {"005", "DeptName"},           {"006", "MNumber"},  {"007", "MName"},   {"008", "Model"},
               {"009", "BatchNum"},           {"010", "MAreaName"}};
    o.cells << quantityToPosterCells("FactReceiptQuan", "EMoney");
    o.cells += {{"017", "PrjName"},
                {"018", "PrimaryUnitName"},
                {"019", "GradeName"},
                {"020", "PlanPrice", CK::NumberNotZero},
                {"021", "PlanMoney", CK::NumberNotZero}};
    o.openEntry = openEntryModally<KF_FrmStartStockIn>;
    // The store's delete of the kind: refused while audited, closed or posted, and once the
    // initialisation has ended.
    o.deleteDocument = deleteOnStore<&openingReceiptPolicy>;
    o.columnKey = false;   // no column settings on the opening lists
    return o;
}

QueryDialogOptions openingReceiptQueryOptions()
{
    // The purchase receipt list's dialog, without the red/blue and settlement choices, the
    // project type and the old number; the notice box 5 is not shown (it adds no condition).
    QueryDialogOptions o = stockInQueryOptions();
    o.caption = QStringLiteral("期初采购入库单列表查询条件");
    o.textGroup = QStringLiteral("KF_StartStockInQuery");
    // The project under the material, before the amount.
    o.rows = {{"入库日期:", 0, 1}, {"单据号:", 2, 3}, {"仓库:", 4},      {"供应商:", 6},
              {"物料分类:", 7},    {"物料编码:", 8},  {"项目名称:", 15}, {"金额:", 9, 10},
              {"数量:", 11, 12},   {"部门:", 13},     {"货区:", 14}};
    o.groups = {auditStateGroup(QStringLiteral("KFChecker"))};
    // Its conditions up to the project's (boxes 0-15).
    o.conditions.resize(16);
    o.boxesFromThirty({9, 10, 11, 12, 13, 14});
    return o;
}

// ------------------------------------------------------------------ opening stock

DocumentListOptions openingStockListOptions()
{
    DocumentListOptions o = receiptList("期初数据列表", "KF_StartCxjg", "Kf_StartInput_edit", "KF_V_Start", "期初单据",
                                        "此期初单据已被其他用户删除!");
    // No document is red.
    o.rowColours = {};
    o.colourFields.clear();
    o.idColumn = QStringLiteral("StartMainId");
    o.orderBy = QStringLiteral("StartMainId, StartSubId");
    // Refreshed before any query: every document of the operator's warehouses.
    o.listBeforeQuery = true;
    o.beforeQueryWarehouse = QStringLiteral("WhCode");
    o.existsSql = QStringLiteral("SELECT StartMainId FROM KF_StartMain WHERE StartMainId = ?");
    o.entryClosed = initialisationEnded;
    o.cells = {{"024", "StartMainId", CK::DocumentNumber},
               {"001", "WhName"},
               {"002", "MNumber"},
               {"003", "BillNum"},
               {"004", "SupplierName"},
               {"005", "DeptName"},
               {"006", "Quan", CK::NumberNotZero},
               {"007", "Price", CK::NumberNotZero},
               {"008", "EMoney", CK::NumberNotZero},
               {"009", "MAreaName"},
               {"010", "BatchNum"},
               {"011", "MName"},
               {"013", "AssiQuan", CK::NumberNotZero},
               {"014", "PrimaryUnitName"},
               {"015", "Model"},
               {"016", "GradeName"},
               {"017", "PersonName"},
               {"018", "PrjName"},
               {"019", "InvalidDate", CK::Date},
               {"020", "Maker"},
               {"021", "PlanPrice", CK::NumberNotZero},
               {"022", "PlanMoney", CK::NumberNotZero},
               {"023", "AssiUnitName"}};
    o.openEntry = openEntryModally<KF_StartInput>;
    // A closed document is not deleted; an open one goes with its lines and batch rows, refused
    // once the initialisation has ended or its warehouse's opening period is closed.
    o.deleteDocument = [](LibraryFrame&, Connection& conn, qint64 id) {
        return deleteThroughStore(
            [&] { return deleteOpeningStockDocument(conn, id, QStringLiteral("该期初单据已记帐,不能删除!")); });
    };
    o.columnKey = false;   // no column settings on the opening lists
    return o;
}

QueryDialogOptions openingStockQueryOptions()
{
    QueryDialogOptions o = queryDialogOptions("期初数据列表查询条件", "KF_StartCxtj");
    // A fixed dialog as its design gives it (no size), at the size its condition rows need.
    o.shape = {.border = WindowBorder::Fixed};
    o.warehouseBox = 0;
    o.areaBox = 12;
    o.ranges = {{QueryRange::Text, 1, 2, QStringLiteral("查询单据范围应由小到大!")},
                // A quantity or amount pair whose to box reads 0 is not compared.
                {QueryRange::Number, 7, 8, QStringLiteral("查询数量范围应由小到大!"), true, false},
                {QueryRange::Number, 9, 10, QStringLiteral("查询金额范围应由小到大!"), true, false}};
    // The project between the batch and the quantity.
    o.rows = {{"仓库:", 0},      {"单据号:", 1, 2}, {"物料分类:", 3}, {"物料编码:", 4}, {"供应商:", 5}, {"批号:", 6},
              {"项目名称:", 13}, {"数量:", 7, 8},   {"金额:", 9, 10}, {"部门:", 11},    {"货区:", 12}};
    // The warehouse box is tested on its visible text (its code is the clause's value).
    o.conditions = {
        {0, CT::Text, "WhCode", CO::Equal, CV::Tag},      {1, CT::Text, "BillNum", CO::AtLeast, CV::Text},
        {2, CT::Text, "BillNum", CO::AtMost, CV::Text},   {3, CT::Text, "InvSortCode", CO::BeginsWith, CV::Tag},
        {4, CT::Text, "MNumber", CO::Equal, CV::Text},    {5, CT::Text, "SupplierCode", CO::Equal, CV::Tag},
        {6, CT::Text, "BatchNum", CO::Equal, CV::Text},   {7, CT::Text, "Quan", CO::AtLeast, CV::Number},
        {8, CT::Text, "Quan", CO::AtMost, CV::Number},    {9, CT::Text, "EMoney", CO::AtLeast, CV::Number},
        {10, CT::Text, "EMoney", CO::AtMost, CV::Number}, {11, CT::Text, "DeptCode", CO::Equal, CV::Tag},
        {12, CT::Text, "MArea", CO::BeginsWith, CV::Tag}, {13, CT::Text, "PrjCode", CO::BeginsWith, CV::Tag}};
    // Enter does nothing in the department box alone (the design's tab position of 30 and more),
    // which Tab reaches after the others.
    o.boxesFromThirty({11});
    return o;
}

}   // namespace qorv::stockvale
