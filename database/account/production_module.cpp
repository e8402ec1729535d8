// The production library's own tables, views and seed rows: the layouts of the production plan
// list, the release grid and the workshop view, the boxes of their two condition dialogs, and the
// process lookup of those dialogs. (The department work orders and the two step views live with
// the work order list's tables, which are made after this module's.)
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

ListColumn text(const char* key, const char* title, int width) { return {key, title, nullptr, width, kAlignLeft}; }

ListColumn number(const char* key, const char* title, int width, bool sum = false)
{
    return {key, title, nullptr, width, kAlignRight, sum ? 1 : 0};
}

// The plan list: one row per process step, the tick column "024" toggled by a click.
void seedPlanList(Connection& conn)
{
    listGrid(conn, QStringLiteral("scgl_scjh"),
             {text("024", "选择", 450),
              text("001", "工单号", kDocumentNumberWidth),
              text("011", "状态", 800),
              number("017", "次序", 500),
              text("002", "开单日期", 1150),
              text("003", "交货日期", 1150),
              text("004", "客户名称", 1600),
              text("005", "产品种类", 900),
              text("006", "产品名称", 1600),
              text("007", "部件", 900),
              text("008", "工序", 900),
              text("009", "加工部门", 1000),
              text("016", "机器", 800),
              text("010", "单位", 500),
              number("014", "数量", 900, true),
              number("026", "放损", 700, true),
              number("027", "完成数量", 900, true),
              text("015", "加急", 450),
              text("019", "开工时间", 1650),
              text("020", "完成时间", 1650),
              text("021", "开工人", 700),
              text("022", "完成人", 700),
              text("012", "业务员", 700),
              text("013", "审核人", 700),
              text("023", "订单号", kDocumentNumberWidth),
              text("025", "工艺要求", 1600),
              number("018", "工序ID", 700)},
             {.beginCol = 1, .showSum = 1}, kAlignLeft);
    pageSetupOnce(conn, "scgl_scjh", "工单信息列表");
}

// The release grid: the tick "001", the step's key columns "002" and "008" read-only, department,
// machine, quantities and the planned dates edited.
void seedReleaseGrid(Connection& conn)
{
    const QString grid = QStringLiteral("scgl_gdxdlb");
    gridSettings(conn, grid, {.beginCol = 1, .saveHelpWidth = 1});
    entryColumns(conn, grid,
                 {{"001", "选择", 450},
                  {"002", "部件名称", 1000},
                  {"003", "加工部门", 1100, 1, 0, 50, 0, "Gy_Department_help", 1, "加工部门不能为空!"},
                  {"004", "工序名称", 1000},
                  {"005", "交货日期", 1150},
                  {"006", "生产开始日期", 1700, 1, 0, 16, 1},
                  {"007", "生产结束日期", 1700, 1, 0, 16, 1},
                  {"008", "工序次序", 850, 0, 1, 0, -1, nullptr, 0, nullptr, true},
                  {"009", "加工机器", 900, 1, 0, 50},
                  {"010", "单位", 500},
                  {"011", "加工数量", 900, 1, 12, 0, -1, nullptr, 2, "加工数量不能为零!", true},
                  {"012", "放损数", 800, 1, 12, 0, -1, nullptr, 0, nullptr, true},
                  {"013", "开单日期", 1150},
                  {"014", "工艺要求", 1600}});
}

// The workshop view: one row per department work order, the tick column "020".
void seedWorkshopList(Connection& conn)
{
    listGrid(conn, QStringLiteral("scgl_bmxs"),
             {text("020", "选择", 450),
              text("001", "工单号", kDocumentNumberWidth),
              text("006", "状态", 700),
              number("015", "次序", 500),
              text("012", "产品名称", 1500),
              text("013", "客户名称", 1500),
              text("002", "部件", 900),
              text("003", "部门", 1000),
              text("007", "工序", 900),
              number("009", "工序号", 750),
              text("008", "机器", 800),
              text("004", "计划开始", 1650),
              text("005", "计划结束", 1650),
              number("010", "数量", 900, true),
              number("021", "放损", 700, true),
              text("011", "单位", 500),
              number("025", "完成数量", 900, true),
              text("014", "加急", 450),
              text("016", "开工时间", 1650),
              text("018", "开工人", 700),
              text("017", "完成时间", 1650),
              text("019", "完成人", 700),
              text("022", "工艺要求", 1500),
              text("023", "开单日期", 1150),
              text("024", "交货日期", 1150)},
             {.beginCol = 1, .showSum = 1}, kAlignLeft);
    pageSetupOnce(conn, "scgl_bmxs", "生 产 信 息 单");
}

// A condition box: a date with its calendar, a text, or a lookup (the box shows the name and
// keeps the code, or the other way round).
struct QueryBox
{
    int index;
    const char* caption;
    enum Kind { Text, Date, Lookup } kind = Text;
    const char* lookup = nullptr;
    bool showsName = true;
    bool readOnly = false;
};

void queryBoxes(Connection& conn, const char* group, std::initializer_list<QueryBox> boxes)
{
    int tab = 0;
    for (const QueryBox& b : boxes) {
        const bool date = b.kind == QueryBox::Date, look = b.kind == QueryBox::Lookup;
        textBox(conn, QString::fromLatin1(group),
                {.index = b.index,
                 .caption = QString::fromUtf8(b.caption),
                 .enabled = b.readOnly ? 0 : 1,
                 .tabIndex = tab++,
                 .height = 300,
                 .dataType = date ? 7 : 0,
                 .length = date ? 10 : 50,
                 .helpFlag = date || look ? 1 : 0,
                 .helpType = date ? 1 : 0,
                 .helpCode = utf8OrNull(b.lookup),
                 .judgeType = date ? 2 : 0,
                 .showCodeName = look && b.showsName ? 1 : 0});
    }
}

void seed(Connection& conn, const TemplateOptions&)
{
    seedPlanList(conn);
    seedReleaseGrid(conn);
    seedWorkshopList(conn);
    if (!hasLookup(conn, QStringLiteral("Gy_jggxcz")))
        codeLookup(conn, "Gy_jggxcz", "加工工序参照",
                   QStringLiteral("SELECT DISTINCT gxbm, gxmc FROM YW_printGDsubGX WHERE gxbm LIKE @ OR gxmc LIKE @ "
                                  "ORDER BY gxbm"),
                   "工序编码", "gxbm", "工序名称", "gxmc", {.selectRow = 1}, kAlignLeft);
    using K = QueryBox::Kind;
    queryBoxes(conn, "frmGDCXTJ",
               {{0, "开单日期", K::Date},
                {1, "至", K::Date},
                {12, "交货日期", K::Date},
                {11, "至", K::Date},
                {14, "完成日期", K::Date},
                {13, "至", K::Date},
                {2, "工单编号"},
                {15, "订单号"},
                {3, "业务员", K::Lookup, "gy_person"},
                {4, "制单人", K::Lookup, "kf_CzyHelp"},
                {6, "客户名称", K::Lookup, "Xs_CZ_CustomerSCD"},
                {5, "产品名称"},
                {7, "产品编号"},
                {9, "加工部门", K::Lookup, "Gy_Department_help", true, true},
                {10, "加工工序", K::Lookup, "Gy_jggxcz", true, true},
                {8, "加工机器", K::Lookup, "Gy_jiagongjixingHelp", false, true}});
    queryBoxes(conn, "frmCJCXTJ",
               {{0, "计划开始日期", K::Date},
                {2, "计划结束日期", K::Date},
                {1, "开单日期开始", K::Date},
                {3, "开单日期结束", K::Date},
                {4, "工单号"},
                {5, "加工部门", K::Lookup, "Gy_Department_help"},
                {7, "加工工序", K::Lookup, "Gy_jggxcz", true, true},
                {6, "加工机器", K::Lookup, "Gy_jiagongjixingHelp", false}});
}

}   // namespace

TemplateModule productionModule() { return {QStringLiteral("production"), nullptr, nullptr, seed}; }

}   // namespace qorv::account
