#include "libs/purchasing/notices/notice_lists.h"
#include "common/forms/doclist/list_shorthand.h"
#include "libs/purchasing/notices/notice_store.h"

#include "libs/purchasing/notices/notice_list_hooks.h"
#include "platform/db/connection.h"

namespace qorv::buyvale {

namespace {

using namespace list_shorthand;

const QString kNoticeExists = QStringLiteral("SELECT PurReciptMainID FROM Cg_PurReciptMain WHERE PurReciptMainID = ?");

// The audit state as stored: no auditor (none, empty or blanks) is not audited.
QueryOptionGroup auditStates() { return auditStateGroup(QStringLiteral("TRIM(Checker)")); }

// What both notice lists share: the view, its order, the row cap of the login, the role
// restriction on the maker, the bill code every query starts with, the entry form of the kind;
// the list names its caption, layout and edit right.
DocumentListOptions noticeList(const QString& billCode, const char* caption, const char* gridCode,
                               const char* editRight)
{
    DocumentListOptions o = documentListOptions({caption, gridCode, editRight, "Cg_V_PurRecipt", "PurReciptMainID",
                                                 "PurReciptDate, PurReciptNum, PurReciptSubID"});
    o.rowCapFromLogin = true;
    o.shape = {.start = WindowStart::Maximised};   // both lists open maximised
    o.makerRoleColumn = QStringLiteral("Maker");
    o.baseCondition = QStringLiteral("TRIM(BillCode) = '%1'").arg(billCode);
    o.listBeforeQuery = true;
    o.totalRow = TotalRow::Layout;
    o.blankZeroCells = true;   // zeros empty where the layout asks for it, the total row too
    o.errorIcons = true;
    o.existsSql = kNoticeExists;
    o.openEntry = [billCode](LibraryFrame& f, const ListOpening& at, QWidget* parent) {
        return openNoticeFromList(f, billCode, at, parent);
    };
    o.deleteDocument = [billCode](LibraryFrame&, Connection& conn, qint64 id) {
        return deleteNoticeFromList(conn, billCode, id);
    };
    return o;
}

// A notice line's cells from the supplier to the operation kind ("005" to "010"), the same in
// both lists.
QVector<ListCell> noticePartyCells()
{
    return {{"005", "SupplierName"}, {"006", "DeptName"},   {"007", "PersonName"},
            {"008", "OrderFormNum"}, {"009", "PurPlanNum"}, {"010", "InOutClassName"}};
}

// The maker, auditor and poster, then the material's code, name, model, purchase unit and batch,
// numbered from the layout code `first` on: the receipt list's from "012", the return list's,
// with the return reason before them, from "013".
QVector<ListCell> noticeSignerMaterialCells(int first)
{
    QVector<ListCell> cells;
    int at = 0;
    for (const char* field :
         {"Maker", "Checker", "ChalkitupMan", "MNumber", "MName", "Model", "PurUnitName", "BatchNum"}) {
        ListCell c("", field, at < 3 ? CK::NameAfterDot : CK::Text);
        c.code = QStringLiteral("%1").arg(first + at++, 3, 10, QLatin1Char('0'));
        cells << c;
    }
    return cells;
}

// The return notice's line cells up to the material's batch ("001" to "020"): its source
// notice's number "004" and the return reason "011" besides the receipt notice's.
QVector<ListCell> returnNoticeHeadCells()
{
    QVector<ListCell> cells = {
        {"001", "PurReciptDate", CK::Date}, {"002", "WhName"}, {"003", "PurReciptNum"}, {"004", "ReturnSourceNum"}};
    cells << noticePartyCells() << ListCell {"011", "ReturnReason"} << ListCell {"012", "Remark"}
          << noticeSignerMaterialCells(13);
    return cells;
}

QueryDialogOptions noticeQuery(const char* caption, const char* textGroup)
{
    QueryDialogOptions o = queryDialogOptions(caption, textGroup);
    o.loginDateBoxes = {0, 1};
    o.groups = {auditStates()};
    o.warehouses = WarehouseRestriction::None;
    o.unloadOnClose = true;
    o.errorIcons = true;
    return o;
}

}   // namespace

QVector<ListCell> receiptNoticeLineCells()
{
    QVector<ListCell> cells = {
        {"001", "PurReciptDate", CK::Date}, {"002", "PurTypeName"}, {"003", "WhName"}, {"004", "PurReciptNum"}};
    cells << noticePartyCells() << ListCell {"011", "Remark"} << noticeSignerMaterialCells(12);
    cells += {{"020", "Quantity", CK::NumberNotZero},
              {"021", "Price", CK::NumberNotZero},
              {"022", "PurReciptMoney", CK::NumberNotZero}};
    return cells;
}

DocumentListOptions goodsInputListOptions()
{
    DocumentListOptions o = noticeList(receiptNoticeBill, "收料通知单列表", "Cg_GoodsinputList", "Cg_sllr_edit");
    o.cells = receiptNoticeLineCells();
    o.cells += {{"023", "CompactNum"},
                {"024", "InvSortName"},
                {"025", "prjsortname"},
                {"026", "IsPonderation", CK::TrueFalse},
                {"027", "CheckResult"},
                {"028", "GradeName"},
                {"029", "prjname"},
                {"030", "UnitName"},
                {"031", "AssiQuan", CK::NumberNotZero},
                {"032", "FactReceiptQuan", CK::NumberNotZero},
                {"033", "Hshgrossw"},
                {"034", "HshTarew"},
                {"035", "HshNetW"},
                {"036", "CarNumber"},
                {"037", "RegularQuan"},
                {"038", "OutGasQuan"}};
    o.extraKeys = {{QStringLiteral("cl"), QStringLiteral("处理"), QString(),
                    [](DocumentListWindow& list) { list.OpenSelected(true); }}};
    o.handleRefusal = noticeHandleRefusal;
    o.setDocumentTexts(QStringLiteral("收料通知单"));
    return o;
}

QueryDialogOptions goodsInputQueryOptions()
{
    QueryDialogOptions o = noticeQuery("收料通知单列表查询条件", "Cg_GoodsInputQuery");
    // A fixed dialog as designed (4980 x 4890 twips), at the size its condition rows need.
    o.shape = {.width = 4980, .height = 4890, .border = WindowBorder::Fixed};
    o.closeRows = true;
    o.rows = {{"收料日期:", 0, 1},  {"收料单号:", 2}, {"订单号:", 4}, {"供应商:", 5},
              {"采购物料分类:", 6}, {"物料编码:", 7}, {"部门:", 8},   {"采购类型:", 11}};
    o.groups.first().across = true;   // the audit states in one row under the eight rows
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("查询收料日期范围应由小到大!")}};
    o.billNumberBoxes = {{2, receiptNoticeBill}, {4, QStringLiteral("1102")}};
    o.conditions = {{0, CT::Text, "PurReciptDate", CO::AtLeast, CV::Date},
                    {1, CT::Text, "PurReciptDate", CO::AtMost, CV::Date},
                    {2, CT::Text, "PurReciptNum", CO::Contains, CV::Text},
                    {3, CT::Text, "CompactNum", CO::Contains, CV::Text},
                    {4, CT::Text, "OrderFormNum", CO::Contains, CV::Text},
                    // A supplier found by its code or by the name typed in the box.
                    {5, CT::Text, "SupplierCode", CO::Contains, CV::Tag, "SupplierName"},
                    {6, CT::Text, "PurSortCode", CO::BeginsWith, CV::Tag},
                    {7, CT::Text, "MNumber", CO::Equal, CV::Text},
                    {8, CT::Text, "DeptCode", CO::Equal, CV::Tag},
                    {9, CT::Text, "prjsortcode", CO::Equal, CV::Tag},
                    {10, CT::Text, "ProjectCode", CO::Equal, CV::Tag},
                    {11, CT::Text, "PurTypeCode", CO::Equal, CV::Tag}};
    // Tab through the rows as they stand, the options, then 全清, 确定 and 取消 left to right under
    // the frame; Enter moves on below 30, from the boxes and the options, not the keys.
    o.tabThenKeys({"LrText0", "LrText1", "LrText2", "LrText4", "LrText5", "LrText6", "LrText7", "LrText8", "LrText11",
                   "Opt_Check0", "Opt_Check1", "Opt_Check2"});
    return o;
}

DocumentListOptions goodsOutputListOptions()
{
    DocumentListOptions o = noticeList(returnNoticeBill, "退货通知单列表", "Cg_GoodsOutputList", "Cg_thlr_edit");
    // Quantity and amount are stored negative on a return: shown as returned, positive.
    o.cells = {{"021", "Quantity", CK::NegatedNotZero},
               {"022", "Price", CK::NumberNotZero},
               {"023", "PurReciptMoney", CK::NegatedNotZero},
               {"024", "PurSortName"},
               {"025", "VehicleNum"},
               {"026", "UnitName"},
               {"027", "AssiQuan", CK::NumberNotZero},
               {"028", "CompactNum"}};
    o.cells = returnNoticeHeadCells() + o.cells;
    o.setDocumentTexts(QStringLiteral("退货通知单"));
    return o;
}

QueryDialogOptions goodsOutputQueryOptions()
{
    QueryDialogOptions o = noticeQuery("退货通知单列表查询条件", "Cg_GoodsOutputQuery");
    // A fixed dialog as designed (4980 x 3990 twips), at the size its condition rows need.
    o.shape = {.width = 4980, .height = 3990, .border = WindowBorder::Fixed};
    o.closeRows = true;
    o.rows = {{"退货日期:", 0, 1}, {"退货单号:", 2},     {"收料单号:", 3}, {"订单号:", 5},
              {"供应商:", 6},      {"采购物料分类:", 7}, {"物料编码:", 8}, {"部门:", 10}};
    o.ranges = {{QueryRange::Text, 0, 1, QStringLiteral("查询退货日期范围应由小到大!")}};
    // The audit state out of sight: every notice, audited or not.
    o.groups.first().hidden = true;
    o.billNumberBoxes = {{2, returnNoticeBill},
                         {3, receiptNoticeBill},
                         {5, QStringLiteral("1102")},
                         {4, QStringLiteral("1101")},
                         {9, QStringLiteral("1113")}};
    o.conditions = {{0, CT::Text, "PurReciptDate", CO::AtLeast, CV::Date},
                    {1, CT::Text, "PurReciptDate", CO::AtMost, CV::Date},
                    {2, CT::Text, "PurReciptNum", CO::Contains, CV::Text},
                    {4, CT::Text, "PurPlanMainID", CO::Equal, CV::TagWholeNumber},
                    {5, CT::Tag, "OrderFormMainID", CO::Equal, CV::TagWholeNumber},
                    {6, CT::Text, "SupplierCode", CO::Contains, CV::Tag, "SupplierName"},
                    {7, CT::Text, "PurSortCode", CO::BeginsWith, CV::Tag},
                    {8, CT::Text, "MNumber", CO::Equal, CV::Text},
                    {3, CT::Text, "TRIM(ReturnSourceNum)", CO::Equal, CV::Text},
                    {9, CT::Text, "CompactNum", CO::Equal, CV::Text},
                    {10, CT::Text, "DeptCode", CO::Equal, CV::Tag},
                    {11, CT::Text, "prjsortcode", CO::Equal, CV::Tag},
                    {12, CT::Text, "ProjectCode", CO::Equal, CV::Tag}};
    // Tab through the rows the frame shows, top to bottom, then 全清, 确定 and 取消 left to right
    // under it; Enter moves on below 30, from the boxes, not the keys.
    o.tabThenKeys({"LrText0", "LrText1", "LrText2", "LrText3", "LrText5", "LrText6", "LrText7", "LrText8", "LrText10"});
    return o;
}

}   // namespace qorv::buyvale
