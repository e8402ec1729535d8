#include "libs/production/inspection/ws_solid_product_list.h"

#include "common/forms/doclist/list_shorthand.h"
#include "common/forms/doclist/entry_opening.h"
#include "libs/production/inspection/inspection_request.h"
#include "libs/production/inspection/ws_solid_product_input.h"
#include "platform/compat/format.h"

#include <limits>

namespace qorv::millvale {

namespace {

// A quantity as the list shows it: grouped with four decimals, empty when 0.
ListCell quantityCell(const char* code, const char* field)
{
    return ListCell::custom(code, field, [](const QVariant& v) {
        const double q = v.toDouble();
        return q == 0 ? QString() : Format(q, QStringLiteral("#,##0.0000"));
    });
}

}   // namespace

ListDeleteOutcome deleteInspectionFromList(Connection& conn, qint64 id)
{
    return deleteOwnFromList(conn, inspectionTables(), inspectionListDeleteRefusal, id);
}

DocumentListOptions inspectionListOptions()
{
    using namespace list_shorthand;
    DocumentListOptions o = documentListOptions({"产品报检单列表", "Mrp_SolidProductList", "scgl_cpbjdxz",
                                                 "PP_V_SolidList", "ApplyIOMainID", "ApplyIOMainID, ApplyIOSubID"});
    o.reportCode = QStringLiteral("Mrp_SolidProductListnew");
    o.deleteRight = QStringLiteral("scgl_cpbjdsc");
    o.baseCondition = QStringLiteral("billcode = '2414'");
    // Every line the conditions select.
    o.maxRows = std::numeric_limits<int>::max();
    o.showCount = false;
    o.cells = {{"001", "billdate", CK::Date},
               {"002", "BillNum"},
               {"003", "deptname"},
               {"004", "MNumber"},
               {"005", "Mname"},
               {"006", "model"},
               {"007", "primaryunitname"},
               {"008", "Batchnum"},
               {"009", "assiunitname"},
               quantityCell("010", "AssiQuantity"),
               {"011", "gradename"},
               quantityCell("012", "PlanQuantity"),
               {"013", "Maker", CK::NameAfterDot},
               {"014", "Checker", CK::NameAfterDot}};
    o.totalRow = TotalRow::None;
    o.legend = {{QColor(255, 255, 225), QStringLiteral("生成")},
                {QColor(255, 224, 192), QStringLiteral("下达")},
                {QColor(Qt::white), QStringLiteral("未下达")}};
    // Keys the window carries without an action of their own, 表项 among them; 新增 before 单据.
    o.extraKeys = {{QStringLiteral("bx"), QStringLiteral("表项"), {}, {}},
                   {QStringLiteral("qx"), QStringLiteral("全选"), {}, {}},
                   {QStringLiteral("qq"), QStringLiteral("全消"), {}, {}},
                   {QStringLiteral("shhe"), QStringLiteral("下达"), {}, {}}};
    o.toolbarKeys = {QStringLiteral("ymsz"), QStringLiteral("dy"), QStringLiteral("yl"), QStringLiteral("bx"),
                     QStringLiteral("|"),    QStringLiteral("cx"), QStringLiteral("xz"), QStringLiteral("Bill"),
                     QStringLiteral("sc"),   QStringLiteral("qx"), QStringLiteral("qq"), QStringLiteral("shhe"),
                     QStringLiteral("|"),    QStringLiteral("bz"), QStringLiteral("fh")};
    o.existsSql = QStringLiteral("SELECT ApplyIOMainID FROM PP_ApplyIOMain WHERE ApplyIOMainID = ?");
    o.setTexts("此报检单已被其他用户删除!", "报检单发生变化,是否刷新液体产品报检单列表?", "请确认是否删除当前报检单?",
               "单据删除过程中出现异常,程序自动恢复保存前状态!");
    o.openEntry = openEntryModally<WS_SolidProductInput>;
    o.deleteDocument = [](LibraryFrame&, Connection& conn, qint64 id) { return deleteInspectionFromList(conn, id); };
    return o;
}

QueryDialogOptions inspectionQueryOptions()
{
    using namespace list_shorthand;
    QueryDialogOptions o = queryDialogOptions("产品报检单列表查询条件", "Mrp_SolidListQuery");
    o.rows = {{QStringLiteral("报检日期:"), 0, 1},
              {QStringLiteral("单据号:"), 2, 3},
              {QStringLiteral("产品编码:"), 4},
              {QStringLiteral("报检部门:"), 5}};
    o.loginDateBoxes = {0, 1};
    o.warehouses = WarehouseRestriction::None;
    o.groups = {
        auditStateGroup(QStringLiteral("TRIM(COALESCE(Checker, ''))"), {.auditedCaption = QStringLiteral("审核")})};
    o.conditions = {{0, CT::Text, QStringLiteral("billdate"), CO::AtLeast, CV::Date},
                    {1, CT::Text, QStringLiteral("billdate"), CO::AtMost, CV::Date},
                    {2, CT::Text, QStringLiteral("BillNum"), CO::AtLeast, CV::Text},
                    {3, CT::Text, QStringLiteral("BillNum"), CO::AtMost, CV::Text},
                    {4, CT::Text, QStringLiteral("MNumber"), CO::Equal, CV::Text},
                    {5, CT::Text, QStringLiteral("deptcode"), CO::Equal, CV::Tag}};
    // The design's tab positions: the boxes 0 to 5, the options 6 to 8, then 全清 (20), 确定 (21)
    // and 取消 (22); Enter moves on below 20, from the boxes and the options, not the keys.
    o.tabThenKeys(
        {"LrText0", "LrText1", "LrText2", "LrText3", "LrText4", "LrText5", "Opt_Check0", "Opt_Check1", "Opt_Check2"});
    return o;
}

}   // namespace qorv::millvale
