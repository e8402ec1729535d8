/*
 * Builds the options of the product, consignment, other-stock and sales issue lists and of their
 * condition dialogs. A list starts from receiptList() and a dialog from receiptQuery(); the public
 * function then adds cells or rows, conditions and the way to open and delete a document. Box
 * numbers tie a dialog together: the same number names a box in its rows, conditions, ranges and
 * tab order, so a change in one place must be made in the others. Boxes 0 to 4 and 7 to 12 keep
 * their meaning across the dialogs here.
 */
#include "libs/warehouse/lists/receipt_lists.h"
#include "database/procedures/audit_mark.h"
#include "common/forms/doclist/list_shorthand.h"
#include "libs/warehouse/lists/stock_lists.h"

#include "common/forms/doclist/entry_opening.h"
#include "common/windows/stockforms/kf_frm_other_stock.h"
#include "common/windows/stockforms/kf_frm_sell_out.h"
#include "common/documents/shipping/finished_goods_issue.h"
#include "common/documents/stock/other_stock.h"
#include "libs/warehouse/lists/receipt_list_hooks.h"

namespace qorv::stockvale {

DocumentListOptions receiptList(const char* caption, const char* grid, const char* editRight, const char* view,
                                const char* documents, const char* goneText)
{
    const QString d = QString::fromUtf8(documents);
    // One document's lines in their line order.
    DocumentListOptions o = documentListOptions({caption, grid, editRight, view, "", "InOutMainID, InOutSubID"});
    // The cell lists written out in full here do not show RedBlueFlag, so the row colouring names
    // the field it needs separately.
    o.rowColours = redDocumentText;
    o.colourFields = {QStringLiteral("RedBlueFlag")};
    // The parameter is the document's id. The issue lists use this query too, since receipts and
    // issues share the header table.
    o.existsSql = QStringLiteral("SELECT InOutMainID FROM Gy_InOutMain WHERE InOutMainID = ?");
    o.setDocumentTexts(d);
    // Set after setDocumentTexts(), so the list's own sentence stands whatever that call filled
    // in.
    o.goneText = QString::fromUtf8(goneText);
    // Switched on for the lists built here; one without column settings must turn it off after
    // this call, as the consignment list does.
    o.columnKey = true;
    return o;
}

namespace {

using namespace list_shorthand;

}   // namespace

// The codes 011 to 016 are fixed and the two fields vary: the sales issue list puts FactIssueQuan
// in 011 and IssueMoney in 013. The other-stock lists hold the same run one code higher, 012 to
// 017, and so cannot use this function.
QVector<ListCell> quantityToPosterCells(const char* quantity, const char* amount)
{
    return {{"011", quantity, CK::NumberNotZero},   {"012", "Price", CK::NumberNotZero},
            {"013", amount, CK::NumberNotZero},     {"014", "Maker", CK::NameAfterDot},
            {"015", "KFChecker", CK::NameAfterDot}, {"016", "ChalkitupMan", CK::NameAfterDot}};
}

// Fixes the meaning of boxes 0 to 4 and 9 to 12 for the dialogs built on it, so their rows must
// follow these numbers. The area box varies and is passed in: 14 for consignment receipts, 13 for
// the others.
QueryDialogOptions receiptQuery(const char* caption, const char* group, int areaBox)
{
    QueryDialogOptions o = queryDialogOptions(caption, group);
    o.optionArray = QStringLiteral("OptCheck");   // the receipt and issue dialogs' option buttons
    o.loginDateBoxes = {0, 1};
    o.warehouseBox = 4;
    o.areaBox = areaBox;
    // Dates and document numbers are compared as text, amounts and quantities as numbers. As text
    // 9 sorts after 10, so an amount from 9 to 10 would be taken for a reversed range.
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("查询日期范围应由小到大!")},
                {QueryRange::Text, 2, 3, QStringLiteral("查询单据范围应由小到大!")},
                {QueryRange::Number, 11, 12, QStringLiteral("查询数量范围应由小到大!")},
                {QueryRange::Number, 9, 10, QStringLiteral("查询金额范围应由小到大!")}};
    return o;
}

namespace {

// The receipt dialogs' option frames one under another, each with its options left to right, and
// their boxes where Enter does nothing (the amount, quantity and area boxes, at the design's tab
// positions of 30 and more, which Tab reaches after the others); in every other box it moves on.
void stackReceiptFrames(QueryDialogOptions& o, const QVector<int>& enterDoesNothingIn)
{
    // A dialog must set its groups before the call, since the loop changes the ones already in
    // o.groups and a group added later would keep its default.
    o.groupsDown = true;
    for (QueryOptionGroup& g : o.groups)
        g.across = true;
    o.boxesFromThirty(enterDoesNothingIn);
}

}   // namespace

QVector<ConditionRow> dateNumberConditions()
{
    // Both ends of a range belong to it. Document numbers are compared as text, so a range follows
    // character order and gives the expected span for numbers of equal length.
    return {{0, CT::Text, "BillDate", CO::AtLeast, CV::Date},
            {1, CT::Text, "BillDate", CO::AtMost, CV::Date},
            {2, CT::Text, "BillNum", CO::AtLeast, CV::Text},
            {3, CT::Text, "BillNum", CO::AtMost, CV::Text}};
}

QVector<ConditionRow> dateNumberWarehouse()
{
    return dateNumberConditions() << ConditionRow {4, CT::Tag, "WhCode", CO::Equal, CV::Tag};
}

QVector<ConditionRow> numberRange(int from, const QString& column)
{
    // The upper bound is read from the box after the first, so the two boxes of a range must have
    // successive numbers. From 9 on EMoney, with 100 in box 9 and 500 in box 10, the amount must
    // be at least 100 and at most 500.
    return {{from, CT::Text, column, CO::AtLeast, CV::Number}, {from + 1, CT::Text, column, CO::AtMost, CV::Number}};
}

QVector<ConditionRow> materialQuantityAmount(const QString& quantity, const QString& amount)
{
    // Quantity is the first argument but sits in boxes 11 and 12, the amount in 9 and 10;
    // arguments in the wrong order would silently filter the wrong columns. The material class
    // matches by its beginning, so tag 01 also finds 0102, while the material number must be
    // equal.
    return QVector<ConditionRow> {{7, CT::Text, "InvSortCode", CO::BeginsWith, CV::Tag},
                                  {8, CT::Text, "MNumber", CO::Equal, CV::Text}}
    + numberRange(11, quantity) + numberRange(9, amount);
}

QVector<ConditionRow> deptAreaProjectConditions()
{
    // These numbers fit the consignment dialog, whose area box is 14. The other dialogs here use
    // 13 for the area and list their conditions themselves.
    return {{13, CT::Text, "DeptCode", CO::Equal, CV::Tag},
            {14, CT::Text, "MArea", CO::BeginsWith, CV::Tag},
            {15, CT::Text, "PrjCode", CO::BeginsWith, CV::Tag},
            {16, CT::Text, "PrjSortCode", CO::BeginsWith, CV::Tag}};
}

// ------------------------------------------------------------------ finished-product receipts

DocumentListOptions productInListOptions()
{
    DocumentListOptions o = receiptList("产成品入库单列表", "kf_ProductInList", "Kf_ProductIn_edit", "KF_V_ProductIn",
                                        "产成品入库单", "此产成品入库单已被其他用户删除!");
    o.shape = {.start = WindowStart::Maximised};   // the receipt lists open maximised
    // Column 1 holds the inspection request number, written before the coded columns.
    o.cells = {{"", "ApplyCheckCode", CK::Text, 1},
               {"001", "BillDate", CK::Date},
               {"002", "WhName"},
               {"003", "BillNum"},
               {"004", "DeptName"},
               {"005", "ProduceDate", CK::Date},
               {"006", "MNumber"},
               {"007", "MName"},
               {"008", "Model"},
               {"009", "gdh"},
               {"010", "MAreaName"},
               {"018", "PrimaryUnitName"},
               {"017", "AssiUnitName"},
               {"026", "ApplyCheckCode"},
               {"019", "AssiReceiptQuan", CK::NumberNotZero},
               {"011", "FactReceiptQuan", CK::NumberNotZero},
               {"012", "Price", CK::NumberNotZero},
               {"013", "EMoney", CK::NumberNotZero},
               {"014", "Maker", CK::NameAfterDot},
               {"015", "KFChecker", CK::NameAfterDot},
               {"016", "ChalkitupMan", CK::NameAfterDot},
               {"020", "GradeName"},
               {"021", "PersonName"},
               {"022", "InOutClassName"},
               {"023", "InvalidDate", CK::Date},
               {"024", "PlanPrice", CK::NumberNotZero},
               {"025", "PlanMoney", CK::NumberNotZero},
               {"027", "Volume", CK::NumberNotZero},
               {"028", "PH", CK::NumberNotZero},
               {"029", "Proportion", CK::NumberNotZero},
               {"030", "OldBillNum"}};
    // Opening and deleting are looked up under the product bill code when used; with nothing
    // registered, opening shows the not-finished message.
    setReceiptEntry(o, productReceiptBill);
    return o;
}

QueryDialogOptions productInQueryOptions()
{
    QueryDialogOptions o = receiptQuery("产成品入库单列表查询条件", "KF_ProductInQuery", 13);
    o.rows = {{"入库日期:", 0, 1}, {"单据号:", 2, 3}, {"仓库:", 4},     {"工单号:", 16},   {"生产部门:", 5},
              {"生产日期:", 6},    {"物料分类:", 7},  {"物料编码:", 8}, {"报检单号:", 14}, {"原入库单号:", 15},
              {"金额:", 9, 10},    {"数量:", 11, 12}, {"货区:", 13}};
    // The red or blue group comes first in this dialog and last in the other ones, so code that
    // takes groups.last() for it cannot be copied here.
    o.groups = {redBlueGroup(), auditStateGroup(markText(QStringLiteral("KFChecker")))};
    o.conditions = dateNumberWarehouse();
    // The department is compared by the box's tag. The production date has a single box, so it
    // finds one exact day and no range.
    o.conditions << ConditionRow {5, CT::Tag, "DeptCode", CO::Equal, CV::Tag}
                 << ConditionRow {6, CT::Text, "ProduceDate", CO::Equal, CV::Date};
    o.conditions << materialQuantityAmount();
    // Boxes 14 to 16 have meanings of their own in this dialog. The inspection request and the old
    // receipt number must match in full, while gdh matches by its beginning, so W12 also finds
    // W123.
    o.conditions << ConditionRow {13, CT::Text, "MArea", CO::BeginsWith, CV::Tag}
                 << ConditionRow {14, CT::Text, "ApplyCheckCode", CO::Equal, CV::Text}
                 << ConditionRow {15, CT::Text, "OldBillNum", CO::Equal, CV::Text}
                 << ConditionRow {16, CT::Text, "gdh", CO::BeginsWith, CV::Text};
    // Box 16 is listed besides the amount, quantity and area boxes, so Enter does not move on from
    // the work order either.
    stackReceiptFrames(o, {9, 10, 11, 12, 13, 16});
    return o;
}

// ------------------------------------------------------------------ consignment receipts

DocumentListOptions consignmentListOptions()
{
    DocumentListOptions o = receiptList("代储入库单列表", "Kf_ConsignmentList", "Kf_Consignmentedit",
                                        "Kf_V_Consignment", "代储入库单", "此代储入库单已被其他用户删除!");
    o.shape = {.start = WindowStart::Maximised};   // the receipt lists open maximised
    // The purchase receipt list's cells without the notice and the old number.
    setSupplierReceiptHeadCells(o);
    o.cells << ListCell {"019", "AssiReceiptQuan", CK::NumberNotZero};
    o.cells << quantityToPosterCells("FactReceiptQuan", "EMoney");
    setReceiptEntry(o, consignmentReceiptBill);
    // The consignment list alone has no column settings key.
    o.columnKey = false;
    return o;
}

QueryDialogOptions consignmentQueryOptions()
{
    // The notice box 5 and the settlement group are not shown: they never add a condition.
    QueryDialogOptions o = receiptQuery("代储入库单列表查询条件", "Kf_ConsignmentQuery", 14);
    o.rows = {{"入库日期:", 0, 1}, {"单据号:", 2, 3}, {"仓库:", 4},      {"供应商:", 6},
              {"物料分类:", 7},    {"物料编码:", 8},  {"项目类型:", 16}, {"项目名称:", 15},
              {"金额:", 9, 10},    {"数量:", 11, 12}, {"部门:", 13},     {"货区:", 14}};
    o.groups = {auditStateGroup(markText(QStringLiteral("KFChecker"))), redBlueGroup()};
    o.conditions = dateNumberWarehouse();
    o.conditions << ConditionRow {6, CT::Text, "SupplierCode", CO::Equal, CV::Tag};
    // The first part takes boxes 7 to 12 and the second 13 to 16, so they join without sharing a
    // number.
    o.conditions << materialQuantityAmount() << deptAreaProjectConditions();
    stackReceiptFrames(o, {9, 10, 11, 12, 13, 14});
    return o;
}

// ------------------------------------------------------------------ other receipts and issues

namespace {

// The other receipt and other issue lists are one design: the direction names the documents,
// the quantity and amount columns and the operation kinds another function makes.
DocumentListOptions otherStockList(bool receipt)
{
    DocumentListOptions o = receipt ? receiptList("其它入库单列表", "kf_OtherInList", "Kf_OtherIn_edit", "KF_V_OtherIn",
                                                  "其它入库单", "此其它入库单已被其它用户删除!")
                                    : receiptList("其它出库单列表", "kf_OtherOutList", "Kf_OtherOut_edit",
                                                  "KF_V_OtherOut", "其它出库单", "此其它出库单已被其它用户删除!");
    if (receipt)
        o.shape = {.start = WindowStart::Maximised};   // the receipt lists open maximised
    o.cells = {{"001", "BillDate", CK::Date},
               {"002", "WhName"},
               {"003", "BillNum"},
               {"004", "DeptName"},
               {"005", "InOutClassName"},
               {"006", "OperBillNum"},
               {"007", "MNumber"},
               {"008", "MName"},
               {"009", "Model"},
               {"010", "BatchNum"},
               {"011", "MAreaName"},
               {"020", "PrimaryUnitName"}};
    // A code can mean different things in the two grids: 021 is AssiUnitName for issues but
    // PrjName for receipts, and the receipts keep AssiUnitName in 018. Take a code's meaning from
    // its own branch.
    if (receipt)
        o.cells << ListCell {"018", "AssiUnitName"} << ListCell {"019", "AssiReceiptQuan", CK::NumberNotZero}
                << ListCell {"012", "FactReceiptQuan", CK::NumberNotZero};
    else
        o.cells << ListCell {"021", "AssiUnitName"} << ListCell {"022", "GradeName"}
                << ListCell {"019", "AssiIssueQuan", CK::NumberNotZero}
                << ListCell {"012", "FactIssueQuan", CK::NumberNotZero};
    // The tail is shared apart from the amount: receipts read EMoney, issues IssueMoney.
    o.cells << ListCell {"013", "Price", CK::NumberNotZero}
            << ListCell {"014", receipt ? "EMoney" : "IssueMoney", CK::NumberNotZero}
            << ListCell {"015", "Maker", CK::NameAfterDot} << ListCell {"016", "KFChecker", CK::NameAfterDot}
            << ListCell {"017", "ChalkitupMan", CK::NameAfterDot};
    if (receipt)
        o.cells << ListCell {"021", "PrjName"} << ListCell {"022", "GradeName"};
    // Column 005 shows InOutClassName in both lists, so its heading has to name the direction.
    o.headings = {{QStringLiteral("005"), receipt ? QStringLiteral("入库类别") : QStringLiteral("出库类别")}};
    if (receipt) {
        o.openEntry = openEntryModally<KF_FrmOtherIn>;
        // The store's delete of the kind: also refused for a document a transfer or a count made.
        o.deleteDocument = deleteOnStore<&otherReceiptPolicy>;
    } else {
        // Window and policy must be of the same direction. The policy is a template argument, so
        // the choice between receipt and issue guards is made by this branch and not by the
        // document's data.
        o.openEntry = openEntryModally<KF_FrmOtherOut>;
        o.deleteDocument = deleteOnStore<&otherIssuePolicy>;
    }
    return o;
}

QueryDialogOptions otherStockQuery(bool receipt)
{
    QueryDialogOptions o = receipt ? receiptQuery("其它入库单列表查询条件", "KF_OtherInQuery", 13)
                                   : receiptQuery("其它出库单列表查询条件", "KF_OtherOutQuery", 13);
    o.rows = {{receipt ? "入库日期:" : "出库日期:", 0, 1},
              {"单据号:", 2, 3},
              {"仓库:", 4},
              {receipt ? "入库类型:" : "出库类型:", 5},
              {"业务单号:", 6},
              {"物料分类:", 7},
              {"物料编码:", 8},
              {"项目类型:", 15},
              {"项目名称:", 14},
              {"金额:", 9, 10},
              {"数量:", 11, 12},
              {"货区:", 13}};
    // The red or blue group must stay last, because the next statement addresses it by position.
    o.groups = {auditStateGroup(markText(QStringLiteral("KFChecker"))), redBlueGroup()};
    // The issue dialog's 全清(&X) leaves the red or blue choice.
    o.groups.last().keptOnClear = !receipt;
    o.conditions = dateNumberWarehouse();
    o.conditions << ConditionRow {5, CT::Text, "InOutClassName", CO::Equal, CV::Text}
                 << ConditionRow {6, CT::Text, "OperBillNum", CO::Equal, CV::Text};
    // Receipts use the default column names; issues name FactIssueQuan and IssueMoney, the fields
    // their list shows.
    o.conditions << (receipt ? materialQuantityAmount()
                             : materialQuantityAmount(QStringLiteral("FactIssueQuan"), QStringLiteral("IssueMoney")));
    // The project boxes are 14 and 15 here, one lower than in deptAreaProjectConditions(), because
    // this dialog has no department box.
    o.conditions << ConditionRow {13, CT::Text, "MArea", CO::BeginsWith, CV::Tag}
                 << ConditionRow {14, CT::Text, "PrjCode", CO::BeginsWith, CV::Tag}
                 << ConditionRow {15, CT::Text, "PrjSortCode", CO::BeginsWith, CV::Tag};
    // The issue dialog's design numbers its tab positions: Enter moves on below 30, not in the
    // amount, quantity and area boxes.
    if (receipt)
        stackReceiptFrames(o, {9, 10, 11, 12, 13});
    else
        o.placeTabs({{"LrText15", 3},   {"LrText14", 4},   {"LrText8", 7},    {"LrText2", 10},   {"LrText3", 11},
                     {"LrText0", 12},   {"LrText4", 13},   {"LrText5", 17},   {"LrText6", 18},   {"LrText7", 19},
                     {"LrText1", 21},   {"OptCheck0", 32}, {"OptCheck1", 33}, {"OptCheck2", 34}, {"OptCheck3", 35},
                     {"OptCheck4", 36}, {"OptCheck5", 37}, {"LrText11", 39},  {"LrText12", 40},  {"LrText9", 41},
                     {"LrText10", 42},  {"LrText13", 43},  {"QxCommand", 48}, {"QdCommand", 49}, {"Cmd_Clear", 50}});
    return o;
}

}   // namespace

DocumentListOptions otherInListOptions() { return otherStockList(true); }

QueryDialogOptions otherInQueryOptions() { return otherStockQuery(true); }

DocumentListOptions otherOutListOptions() { return otherStockList(false); }

QueryDialogOptions otherOutQueryOptions() { return otherStockQuery(false); }

// ------------------------------------------------------------------ finished-goods issues

DocumentListOptions sellOutListOptions()
{
    DocumentListOptions o = receiptList("成品出库单列表", "kf_SellOutList", "Kf_SellOut_edit", "Kf_V_SellOut",
                                        "销售出库单", "此销售出库单已被其他用户删除!");
    // The window is titled 成品出库单列表, but the printout carries the name the document texts use,
    // 销售出库单.
    o.printTitle = QStringLiteral("销售出库单列表");
    o.cells = {{"001", "BillDate", CK::Date},
               {"002", "WhName"},
               {"003", "BillNum"},
               {"004", "CusName"},
               {"005", "ConsignBillNum"},
               {"006", "MNumber"},
               {"007", "MName"},
               {"008", "Model"},
               {"009", "gdh"},
               {"010", "MAreaName"},
               {"020", "PrimaryUnitName"},
               {"017", "AssiUnitName"},
               {"021", "BusNum"},
               {"022", "InOutClassName"},
               {"023", "DeptName"},
               {"024", "PersonName"},
               {"025", "TransferWayName"},
               {"026", "TranCompanyName"},
               {"019", "AssiIssueQuan", CK::NumberNotZero}};
    // The shared cells fill codes 011 to 016; the old issue number is added behind them and so is
    // the last cell.
    o.cells << quantityToPosterCells("FactIssueQuan", "IssueMoney");
    o.cells << ListCell {"027", "OldBillNum"};
    // Window and policy are given directly, so this list does not depend on a registration by bill
    // code.
    o.openEntry = openEntryModally<KF_FrmSellOut>;
    o.deleteDocument = deleteOnStore<&finishedGoodsIssuePolicy>;
    return o;
}

QueryDialogOptions sellOutQueryOptions()
{
    QueryDialogOptions o = receiptQuery("销售出库单列表查询条件", "KF_SellOutQuery", 13);
    // A fixed dialog as designed (4740 x 6225 twips), at the size its condition rows need.
    o.shape = {.width = 4740, .height = 6225, .border = WindowBorder::Fixed};
    o.closeRows = true;
    // The work order under the numbers, the old issue's number under the material.
    o.rows = {{"出库日期:", 0, 1}, {"单据号:", 2, 3}, {"工单号:", 15},   {"仓库:", 4},
              {"发货单号:", 5},    {"客户:", 6},      {"物料分类:", 7},  {"物料编码:", 8},
              {"原出库单号:", 14}, {"金额:", 9, 10},  {"数量:", 11, 12}, {"货区:", 13}};
    o.groups = {auditStateGroup(markText(QStringLiteral("KFChecker"))), redBlueGroup()};
    o.groups.last().belowPrevious = true;   // the red or blue frame under the audit state
    // Each frame's options in one row, so that both frames stand under the twelve rows.
    for (QueryOptionGroup& g : o.groups)
        g.across = true;
    o.conditions = dateNumberWarehouse();
    // The delivery note by its id (the tag the box's check wrote), the customer by its code.
    o.conditions << ConditionRow {5, CT::Tag, "ConsignBillID", CO::Equal, CV::Tag}
                 << ConditionRow {6, CT::Tag, "CusCode", CO::Equal, CV::Tag};
    o.conditions << materialQuantityAmount(QStringLiteral("FactIssueQuan"), QStringLiteral("IssueMoney"));
    // The old issue number in box 14 must be equal, while gdh in box 15 matches by its beginning:
    // GD1 finds GD12, but old number 100 does not find 1001.
    o.conditions << ConditionRow {13, CT::Text, "MArea", CO::BeginsWith, CV::Tag}
                 << ConditionRow {14, CT::Text, "OldBillNum", CO::Equal, CV::Text}
                 << ConditionRow {15, CT::Text, "gdh", CO::BeginsWith, CV::Text};
    // The design's tab positions: Enter moves on below 30, not in the amount, quantity, area and
    // work order boxes.
    o.placeTabs({{"LrText14", 2},   {"LrText8", 4},    {"LrText2", 7},    {"LrText3", 8},    {"LrText0", 9},
                 {"LrText4", 10},   {"LrText5", 14},   {"LrText6", 15},   {"LrText7", 16},   {"LrText1", 18},
                 {"OptCheck0", 28}, {"OptCheck1", 29}, {"OptCheck2", 30}, {"OptCheck3", 32}, {"OptCheck4", 33},
                 {"OptCheck5", 34}, {"LrText11", 35},  {"LrText12", 36},  {"LrText9", 37},   {"LrText10", 38},
                 {"LrText13", 39},  {"LrText15", 45},  {"QxCommand", 47}, {"QdCommand", 48}, {"Cmd_Clear", 49}});
    return o;
}

}   // namespace qorv::stockvale
