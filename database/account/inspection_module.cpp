// Product inspection requests of the production library (bill code 2414, ids from the rule
// 2412): the request's header and lines, the view the entry form and the list read, and the
// layouts of the entry form, its print, the list and the list's condition dialog.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// One request. Checker (auditor) and ExecuteChecker (approver) are names, the empty text while
// not audited or approved; IFComplete is the completion, IfBuildDemand the generated state that
// completion needs.
Table ppApplyIOMain()
{
    // clang-format off
    return Table("PP_ApplyIOMain")
        .bigint("ApplyIOMainID").notNull()
        .varchar("BillNum", 30)
        .varchar("billcode", 10)
        .date("billdate")
        .varchar("DeptCode", 20)
        .varchar("PersonCode", 20)
        .nvarchar("remark", 200)
        .nvarchar("Maker", 60)
        .nvarchar("Checker", 60).defaultValue(QStringLiteral(""))
        .nvarchar("ExecuteChecker", 60).defaultValue(QStringLiteral(""))
        .bit("IFComplete").notNull().defaultValue(0)
        .bit("IfBuildDemand").notNull().defaultValue(0)
        .primaryKey({"ApplyIOMainID"})
        .uniqueKey({"billcode", "BillNum"})
        .index({"billdate"});
    // clang-format on
}

// One line: the product of a work order (BatchNum holds the work order's number) offered for
// inspection. FactReceiptQuan is what audited finished-product receipts took from the line,
// SaveQuan what saved ones took; checkflag marks a line another function took up.
Table ppApplyIOSub()
{
    // clang-format off
    return Table("PP_ApplyIOSub")
        .bigint("ApplyIOMainID").notNull()
        .integer("ApplyIOSubID").notNull()
        .varchar("MNumber", 30)
        .varchar("BatchNum", 30)
        .varchar("AssiUnitCode", 20)
        .decimal("AssiQuantity", 18, 4)
        .decimal("planquantity", 18, 4)
        .varchar("GradeCode", 20)
        .nvarchar("subRemark", 200)
        .decimal("FactReceiptQuan", 18, 4).defaultValue(0)
        .decimal("SaveQuan", 18, 4).defaultValue(0)
        .integer("checkflag").notNull().defaultValue(0)
        .primaryKey({"ApplyIOMainID", "ApplyIOSubID"})
        .foreignKey({"ApplyIOMainID"}, "PP_ApplyIOMain", {"ApplyIOMainID"})
        .index({"BatchNum"});
    // clang-format on
}

QVector<Table> tables() { return {ppApplyIOMain(), ppApplyIOSub()}; }

QVector<ViewDef> views()
{
    return {
        // One row per request line with its header and the names behind the codes.
        {QStringLiteral("PP_V_SolidList"),
         QStringLiteral(
             "SELECT m.ApplyIOMainID, m.BillNum, m.billcode, m.billdate, m.DeptCode AS deptcode, d.DeptName "
             "AS deptname, m.PersonCode AS personcode, p.PersonName AS personname, m.remark, m.Maker, m.Checker, "
             "m.ExecuteChecker, m.IFComplete, m.IfBuildDemand, s.ApplyIOSubID, s.MNumber, g.MName AS Mname, g.model, "
             "g.primaryunitname, s.BatchNum AS Batchnum, s.AssiUnitCode AS assiunitcode, u.AssiUnitName AS "
             "assiunitname, s.AssiQuantity, s.planquantity AS PlanQuantity, s.GradeCode AS gradecode, q.gradename, "
             "s.subRemark AS subremark, s.FactReceiptQuan, s.checkflag "
             "FROM PP_ApplyIOMain m JOIN PP_ApplyIOSub s ON s.ApplyIOMainID = m.ApplyIOMainID "
             "LEFT JOIN Gy_Department d ON d.DeptCode = m.DeptCode LEFT JOIN Gy_Person p ON p.PersonCode = "
             "m.PersonCode LEFT JOIN Gy_Material g ON g.MNumber = s.MNumber "
             "LEFT JOIN Gy_UnitConver u ON u.mnumber = s.MNumber AND u.AssiUnitCode = s.AssiUnitCode "
             "LEFT JOIN qc_grade q ON q.gradecode = s.GradeCode")},
    };
}

enum Kind { Plain, Date, Dept, Person, Locked, Product };

struct Box
{
    int index;
    const char* caption;
    Kind kind;
    int length;
    int required = 0;
};

void headerBoxes(Connection& conn, const QString& group, const QVector<Box>& boxes, int top, int perRow)
{
    int n = 0;
    for (const Box& b : boxes) {
        const bool date = b.kind == Date;
        const char* check = b.kind == Dept ? kDeptCheck : b.kind == Person ? kPersonCheck : nullptr;
        const char* lookup = b.kind == Dept ? "Mrp_DeptHelp" : b.kind == Person ? "gy_person" : nullptr;
        textBox(conn, group,
                {.index = b.index,
                 .caption = QString::fromUtf8(b.caption),
                 .enabled = b.kind == Locked ? 0 : 1,
                 .tabIndex = n,
                 .left = 1100 + (n % perRow) * 4200,
                 .top = top + (n / perRow) * 360,
                 .width = 2600,
                 .height = 300,
                 .dataType = date ? 7 : 0,
                 .length = b.length,
                 .notAllowEmpty = b.required,
                 .helpFlag = lookup || date,
                 .helpType = date,
                 .helpCode = utf8OrNull(lookup),
                 .judgeType = date ? 2 : (check ? 1 : 0),
                 .judgeBase = utf8OrNull(check),
                 .judgeTime = 0,
                 .errorMessage = b.kind == Dept ? QVariant(QStringLiteral("此部门不存在!"))
                     : b.kind == Person         ? QVariant(QStringLiteral("此职员不存在!"))
                                                : QVariant(),
                 .codeField =
                     check ? QVariant(QString::fromLatin1(b.kind == Dept ? "DeptCode" : "PersonCode")) : QVariant(),
                 .nameField =
                     check ? QVariant(QString::fromLatin1(b.kind == Dept ? "DeptName" : "PersonName")) : QVariant(),
                 .showCodeName = check ? 1 : 0});
        ++n;
    }
}

void seedEntry(Connection& conn)
{
    billDesign(conn,
               {"2414", QStringLiteral("液体产品报检单"), QStringLiteral("产 品 报 检 单"), "scgl", 8400,
                "WS_SolidProductInput", "WS_SolidProductInput", "Mrp_SolidProductnew"});
    pageSetup(conn, "Mrp_SolidProductnew", "产品报检单");
    lookupOnce(conn, "Mrp_DeptHelp", "部门参照",
               QStringLiteral("SELECT DeptCode, DeptName FROM Gy_Department WHERE DeptCode LIKE @ OR DeptName LIKE @ "
                              "ORDER BY DeptCode"),
               {{"001", "部门编码", "DeptCode", 1500}, {"002", "部门名称", "DeptName", 2500}});
    lookupOnce(conn, "Mrp_ProductHelp", "产品参照",
               QStringLiteral("SELECT MNumber, MName FROM Gy_Material WHERE isproduce = 1 AND stopflag = 0 "
                              "AND (MNumber LIKE @ OR MName LIKE @) ORDER BY MNumber"),
               {{"001", "产品编码", "MNumber", 1500}, {"002", "产品名称", "MName", 2500}});
    // Audited work orders by number; the cell takes the number chosen.
    lookupOnce(conn, "Mrp_WorkOrderHelp", "工单参照",
               QStringLiteral("SELECT scdh, yjmc FROM YW_printGD WHERE TRIM(COALESCE(Checker, '')) <> '' "
                              "AND (scdh LIKE @ OR yjmc LIKE @) ORDER BY scdh"),
               {{"001", "工单号", "scdh", kDocumentNumberWidth}, {"002", "印件名称", "yjmc", 2500}});
    lookupOnce(conn, "Mrp_AssiUnitHelp", "辅助单位参照",
               QStringLiteral("SELECT AssiUnitName, AssiUnitCode, mnumber FROM Gy_UnitConver WHERE AssiUnitName LIKE @ "
                              "OR AssiUnitCode LIKE @ ORDER BY AssiUnitCode"),
               {{"001", "辅助单位", "AssiUnitName", 1500}, {"002", "单位编码", "AssiUnitCode", 1500}});
    lookupOnce(conn, "Mrp_GradeHelp", "质量等级参照",
               QStringLiteral("SELECT gradename, gradecode FROM qc_grade WHERE gradecode LIKE @ OR gradename LIKE @ "
                              "ORDER BY gradecode"),
               {{"001", "等级名称", "gradename", 1500}, {"002", "等级编码", "gradecode", 1500}});

    const QString group = QStringLiteral("WS_SolidProductInput");
    headerBoxes(conn, group,
                {{0, "单据号", Locked, 30},
                 {1, "报检日期", Date, 10, 1},
                 {2, "报检部门", Dept, 30},
                 {3, "报检人", Person, 30},
                 {4, "备注", Plain, 200},
                 {5, "制单人", Locked, 60},
                 {6, "审核人", Locked, 60},
                 {10, "批准人", Locked, 60}},
                1100, 3);

    // Column 0 marks a line, column 1 (hidden) keeps its auxiliary unit's code. The quantities
    // carry no display format of the layout: the form writes them "#,##0.0000" itself.
    const QString grid = QStringLiteral("WS_SolidProductInput");
    gridSettings(conn, grid, {.beginCol = 2, .assistantRows = 1, .saveHelpWidth = 1, .deleteRowAsk = 1, .showSum = 1});
    struct Column
    {
        const char* key;
        const char* title;
        int width;
        int edit;
        bool number;
        int sum = 0;
        int notAllowEmpty = 0;
        const char* emptyMessage = nullptr;
        const char* lookup = nullptr;
    };
    const Column columns[] = {
        {"001", "产品编码", 1300, 1, false, 0, 1, "产品编码不能为空!", "Mrp_ProductHelp"},
        {"002", "产品名称", 1800, 0, false},
        {"003", "规格型号", 1200, 0, false},
        {"004", "单位", 700, 0, false},
        {"005", "工单号", kDocumentNumberWidth, 1, false, 0, 0, nullptr, "Mrp_WorkOrderHelp"},
        {"006", "辅助单位", 900, 1, false, 0, 0, nullptr, "Mrp_AssiUnitHelp"},
        {"007", "辅助数量", 1100, 0, true, 1},
        {"009", "报检数量", 1200, 1, true, 1, 2, "报检数量不能为零!"},
        {"010", "等级", 800, 1, false, 0, 0, nullptr, "Mrp_GradeHelp"},
        {"011", "备注", 2000, 1, false},
    };
    int id = 1;
    for (const Column& c : columns)
        gridColumn(conn, grid,
                   {.key = c.key,
                    .id = id++,
                    .title = QString::fromUtf8(c.title),
                    .field = QVariant(),
                    .width = c.width,
                    .defaultWidth = c.width,
                    .alignment = c.number ? kAlignRight : 0,
                    .format = 0,
                    .dataType = c.number ? 9 : 0,
                    .length = c.number ? 16 : 50,
                    .edit = c.edit,
                    .helpFlag = c.lookup != nullptr,
                    .helpCode = utf8OrNull(c.lookup),
                    .sum = c.sum,
                    .zeroEmpty = c.number ? 1 : 0,
                    .notAllowEmpty = c.notAllowEmpty,
                    .emptyMessage = utf8OrNull(c.emptyMessage)});
    printLayout(conn, "WS_SolidProductInput", "WS_SolidProductInput", "产 品 报 检 单", {0, 1, 2, 3, 4, 5, 6, 10},
                {"001", "002", "003", "004", "005", "006", "007", "009", "010", "011"}, {});
}

void seedList(Connection& conn)
{
    rowList(conn, QStringLiteral("Mrp_SolidProductList"),
            {{"001", "报检日期", 1250},
             {"002", "单据号", kDocumentNumberWidth},
             {"003", "报检部门", 1200},
             {"004", "产品编码", 1200},
             {"005", "产品名称", 1800},
             {"006", "规格型号", 1100},
             {"007", "单位", 600},
             {"008", "工单号", kDocumentNumberWidth},
             {"009", "辅助单位", 800},
             {"010", "辅助数量", 1100, true},
             {"011", "等级", 700},
             {"012", "报检数量", 1200, true},
             {"013", "制单人", 800},
             {"014", "审核人", 800}},
            false);
    pageSetup(conn, "Mrp_SolidProductListnew", "产品报检单列表");

    // The conditions: dates, numbers, product code (looked up among the products) and department
    // (its code in the tag).
    const QString group = QStringLiteral("Mrp_SolidListQuery");
    const struct
    {
        const char* caption;
        Kind kind;
    } boxes[] = {{"报检日期", Date}, {"至", Date},          {"单据号", Plain},
                 {"至", Plain},      {"产品编码", Product}, {"报检部门", Dept}};
    int index = 0;
    for (const auto& b : boxes) {
        const bool date = b.kind == Date, dept = b.kind == Dept, product = b.kind == Product;
        textBox(conn, group,
                {.index = index,
                 .caption = QString::fromUtf8(b.caption),
                 .tabIndex = index,
                 .height = 300,
                 .dataType = date ? 7 : 0,
                 .length = date ? 10 : 30,
                 .helpFlag = date || dept || product,
                 .helpType = date,
                 .helpCode = dept ? QVariant(QStringLiteral("Mrp_DeptHelp"))
                     : product    ? QVariant(QStringLiteral("Mrp_ProductHelp"))
                                  : QVariant(),
                 .judgeType = dept ? 1
                     : date        ? 2
                                   : 0,
                 .judgeBase = dept ? utf8OrNull(kDeptCheck) : QVariant(),
                 .errorMessage = dept ? QVariant(QStringLiteral("此部门不存在!")) : QVariant(),
                 .codeField = dept ? QVariant(QStringLiteral("DeptCode")) : QVariant(),
                 .nameField = dept ? QVariant(QStringLiteral("DeptName")) : QVariant(),
                 .showCodeName = dept ? 1 : 0});
        ++index;
    }
}

void seed(Connection& conn, const TemplateOptions&)
{
    seedEntry(conn);
    seedList(conn);
}

}   // namespace

TemplateModule inspectionModule() { return {QStringLiteral("inspection requests"), tables, views, seed}; }

}   // namespace qorv::account
