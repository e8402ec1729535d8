// The opening stock entry window (bill 1213) and the two opening lists: the bill design, header
// boxes and line grid of KF_StartInput, the grids of the opening stock list and of the opening
// purchase receipt list, and the boxes of their condition dialogs.
#include "database/account/seed_rows.h"
#include "database/account/stock_list_seeds.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

namespace {

QVector<Table> tables()
{
    return {};
}

QVector<ViewDef> views()
{
    return {};
}

// KF_StartInput: header boxes 0 number, 1 warehouse, 2 supplier, 3 department, 4 person,
// 5 closed by, 6 project, 7 maker, 8 checker, 9 remark; lines with the code and flag columns 1-9
// left of BeginCol 10 and the keys "001" material ... "017" grade.
void openingStockLayout(Connection &conn)
{
    const QString group = QStringLiteral("KF_StartInput");
    conn.exec("INSERT INTO xt_BillDesign (BillCode, BillName, BillTitle, system_code, FormHeight, FormWidth, "
              "Text_Group_Code, Grid_Code, Print_Code) VALUES ('1213', ?, ?, '12', 8400, 13200, ?, ?, ?)",
              {QStringLiteral("期初数据录入"), QStringLiteral("期初数据"), group, group, group});
    pageSetup(conn, "KF_StartInput", "期初数据");
    const int cols[] = {1100, 5300, 9500};
    const struct {
        int index;
        const char *caption;
        int place;          // column * 10 + row
        int enabled, length, notAllowEmpty, judgeType;
        const char *check, *codeField, *nameField, *error;
    } boxes[] = {
        {0, "单据号", 0, 1, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
        {1, "仓库", 10, 1, 50, 1, 1,
         "SELECT WhCode, WhName FROM KF_V_WhLimit WHERE Czybm = $ AND (WhCode = @ OR WhName = @)", "WhCode", "WhName",
         "此仓库不存在或没有此仓库的权限!"},
        {2, "供应商", 20, 1, 50, 0, 1,
         "SELECT SupplierCode, SupplierName FROM Gy_Supplier WHERE SupplierCode = @ OR SupplierName = @",
         "SupplierCode", "SupplierName", "此供应商不存在!"},
        {3, "部门", 1, 1, 50, 0, 1, "SELECT DeptCode, DeptName FROM Gy_Department WHERE DeptCode = @ OR DeptName = @",
         "DeptCode", "DeptName", "此部门不存在!"},
        {4, "经手人", 11, 1, 50, 0, 1,
         "SELECT PersonCode, PersonName FROM Gy_Person WHERE PersonCode = @ OR PersonName = @", "PersonCode",
         "PersonName", "此职员不存在!"},
        {6, "项目", 21, 1, 50, 0, 1, "SELECT PrjCode, PrjName FROM Gy_Project WHERE PrjCode = @ OR PrjName = @",
         "PrjCode", "PrjName", "此项目不存在!"},
        {9, "备注", 2, 1, 200, 0, 0, nullptr, nullptr, nullptr, nullptr},
        {7, "制单人", 12, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
        {8, "审核人", 22, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
        {5, "结帐人", 3, 0, 30, 0, 0, nullptr, nullptr, nullptr, nullptr},
    };
    int tab = 0;
    for (const auto &b : boxes)
        textBox(conn, group,
                {.index = b.index, .caption = QString::fromUtf8(b.caption), .enabled = b.enabled, .tabIndex = tab++,
                 .left = cols[b.place / 10], .top = 1100 + (b.place % 10) * 360, .width = 2600, .height = 300,
                 .dataType = 0, .length = b.length, .notAllowEmpty = b.notAllowEmpty, .judgeType = b.judgeType,
                 .judgeBase = utf8OrNull(b.check), .errorMessage = utf8OrNull(b.error),
                 .codeField = utf8OrNull(b.codeField), .nameField = utf8OrNull(b.nameField), .showCodeName = 1});

    gridSettings(conn, group, {.beginCol = 10, .assistantRows = 1, .saveHelpWidth = 1, .deleteRowAsk = 1, .showSum = 1});
    const struct {
        const char *key, *title, *field;
        int width, edit, dataType, sum, hidden, notAllowEmpty;
        const char *emptyMessage;
    } columns[] = {
        {"001", "物料编码", "MNumber", 1300, 1, 0, 0, 0, 1, "物料编码不能为空!"},
        {"002", "物料名称", "MName", 1800, 0, 0, 0, 0, 0, nullptr},
        {"003", "规格型号", "Model", 1200, 0, 0, 0, 0, 0, nullptr},
        {"004", "计量单位", "PrimaryUnitName", 900, 0, 0, 0, 0, 0, nullptr},
        {"005", "货区", "MAreaName", 1000, 1, 0, 0, 1, 0, nullptr},
        {"006", "批号", "BatchNum", 1100, 1, 0, 0, 1, 0, nullptr},
        {"007", "数量", "Quan", 1100, 1, 9, 1, 0, 2, "数量不能为零!"},
        {"008", "单价", "Price", 1000, 1, 10, 0, 0, 0, nullptr},
        {"009", "金额", "EMoney", 1200, 1, 8, 1, 0, 0, nullptr},
        {"010", "失效日期", "InvalidDate", 1100, 1, 7, 0, 1, 0, nullptr},
        {"011", "辅助单位", "AssiUnitName", 900, 1, 0, 0, 0, 0, nullptr},
        {"012", "换算率分子", "ConverRate1", 1000, 1, 9, 0, 0, 0, nullptr},
        {"013", "辅助数量", "AssiQuan", 1000, 1, 9, 1, 0, 0, nullptr},
        {"014", "换算率分母", "ConverRate2", 1000, 1, 9, 0, 0, 0, nullptr},
        {"015", "计划单价", "PlanPrice", 1000, 0, 10, 0, 1, 0, nullptr},
        {"016", "计划金额", "PlanMoney", 1200, 0, 8, 1, 1, 0, nullptr},
        {"017", "质量等级", "GradeName", 900, 1, 0, 0, 0, 0, nullptr},
    };
    int id = 1;
    for (const auto &c : columns) {
        const bool number = c.dataType >= 8;
        gridColumn(conn, group,
                   {.key = c.key, .id = id++, .title = QString::fromUtf8(c.title), .field = QString::fromLatin1(c.field),
                    .width = c.width, .defaultWidth = c.width, .hidden = c.hidden,
                    .alignment = number ? kAlignRight : 0, .format = number, .dataType = c.dataType,
                    .length = number ? 16 : 50, .edit = c.edit, .sum = c.sum, .zeroEmpty = number,
                    .notAllowEmpty = c.notAllowEmpty, .emptyMessage = utf8OrNull(c.emptyMessage)});
    }
    printLayout(conn, "KF_StartInput", "KF_StartInput", "期初数据", {0, 1, 2, 3, 4, 6, 7, 9},
                {"001", "002", "003", "004", "005", "006", "007", "008", "009", "015", "016"}, {"015", "016"});
}

void seed(Connection &conn, const TemplateOptions &)
{
    openingStockLayout(conn);
    const int R = kAlignRight;
    // The opening stock list: column 1 (key "024") the document's running number.
    documentListGrid(conn, "KF_StartCxjg", 1,
                     {{"024", "序号", nullptr, 600}, {"001", "仓库", nullptr, 1200}, {"002", "物料编码", nullptr, 1200}, {"003", "单据号", nullptr, 1300},
                      {"004", "供应商", nullptr, 1600}, {"005", "部门", nullptr, 1000},
                      {"006", "数量", nullptr, 1000, R}, {"007", "单价", nullptr, 900, R},
                      {"008", "金额", nullptr, 1100, R}, {"009", "货区", nullptr, 900}, {"010", "批号", nullptr, 900},
                      {"011", "物料名称", nullptr, 1600}, {"013", "辅数量", nullptr, 900, R},
                      {"014", "主单位", nullptr, 700}, {"015", "规格型号", nullptr, 1000},
                      {"016", "质量等级", nullptr, 800}, {"017", "经手人", nullptr, 800}, {"018", "项目", nullptr, 1000},
                      {"019", "失效日期", nullptr, 1100}, {"020", "制单人", nullptr, 1000},
                      {"021", "计划单价", nullptr, 900, R}, {"022", "计划金额", nullptr, 1000, R},
                      {"023", "辅单位", nullptr, 700}},
                     true);
    documentListGrid(conn, "Kf_StartStockInList", 1,
                     {{"001", "入库日期", nullptr, 1100}, {"002", "仓库", nullptr, 1200}, {"003", "单据号", nullptr, 1300},
                      {"004", "供应商", nullptr, 1600}, {"005", "部门", nullptr, 1000}, {"006", "物料编码", nullptr, 1200},
                      {"007", "物料名称", nullptr, 1600}, {"008", "规格型号", nullptr, 1000}, {"009", "批号", nullptr, 900},
                      {"010", "货区", nullptr, 900}, {"011", "实收数量", nullptr, 1000, R},
                      {"012", "单价", nullptr, 900, R}, {"013", "金额", nullptr, 1100, R},
                      {"014", "制单人", nullptr, 800}, {"015", "审核人", nullptr, 800}, {"016", "记帐人", nullptr, 800},
                      {"017", "项目", nullptr, 1000}, {"018", "主单位", nullptr, 700}, {"019", "质量等级", nullptr, 800},
                      {"020", "计划单价", nullptr, 900, R}, {"021", "计划金额", nullptr, 1000, R}},
                     true);
    using B = QueryBox;
    auto supplierBox = [](int i) {
        return QueryBox{i, B::Code,
                        "SELECT suppliercode, suppliername FROM Gy_Supplier WHERE suppliercode = @ OR suppliername = @",
                        "suppliercode", "suppliername", "此供应商不存在!", "Gy_material_supplier"};
    };
    queryBoxes(conn, "KF_FrmStartCxtj",
               {warehouseBox(0), {1}, {2}, classBox(3), {4}, supplierBox(5), {6}, {7, B::Quantity}, {8, B::Quantity},
                {9, B::Amount}, {10, B::Amount}, deptBox(11), areaBox(12), projectBox(13)});
    queryBoxes(conn, "KF_FrmStartStockInQuery",
               {{0, B::Date}, {1, B::Date}, {2}, {3}, warehouseBox(4), supplierBox(6), classBox(7), {8},
                {9, B::Amount}, {10, B::Amount}, {11, B::Quantity}, {12, B::Quantity}, deptBox(13), areaBox(14),
                projectBox(15)});
}

} // namespace

TemplateModule openingEntryModule()
{
    return {QStringLiteral("opening entry"), tables, views, seed};
}

} // namespace qorv::account
