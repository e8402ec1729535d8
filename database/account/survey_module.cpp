// Customer satisfaction surveys and customer feedback of the business library: the survey
// items, the survey documents (bill code 1415) and the feedback documents (bill code 1416),
// their views, and the layouts of their windows, lists, condition dialogs and statistics.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// The questions every survey grades. A survey line refers to its item, so an item in use
// cannot be deleted.
Table xsContentItem()
{
    // clang-format off
    return Table("Xs_ContentItem")
        .varchar("ItemCode", 20).notNull()
        .nvarchar("ItemName", 60).notNull()
        .nvarchar("Remark", 200)
        .primaryKey({"ItemCode"})
        .uniqueKey({"ItemName"});
    // clang-format on
}

// One survey document. Checker is the auditor's name, the empty text while not audited.
Table xsContentmentMain()
{
    // clang-format off
    return Table("Xs_ContentmentMain")
        .integer("ContentmentMainID").notNull()
        .varchar("InquiryCode", 30)
        .date("InquiryDate")
        .varchar("CusCode", 20)
        .nvarchar("ContactPerson", 50)
        .nvarchar("ContactType", 100)
        .varchar("Fax", 50)
        .varchar("PostCode", 20)
        .nvarchar("Address", 200)
        .varchar("Mnumber", 30)
        .nvarchar("Statement", 500)
        .varchar("RecordPerson", 20)
        .nvarchar("Remark", 200)
        .nvarchar("Maker", 60)
        .nvarchar("Checker", 60).defaultValue(QStringLiteral(""))
        .primaryKey({"ContentmentMainID"})
        .index({"InquiryDate"});
    // clang-format on
}

// One line per survey item: the degree ticked (0 best, 1 good, 2 bad; NULL none).
Table xsContentmentSub()
{
    // clang-format off
    return Table("Xs_ContentmentSub")
        .integer("ContentmentMainID").notNull()
        .integer("ContentmentSubID").notNull()
        .varchar("ItemCode", 20).notNull()
        .smallint("ContentmentDegree")
        .nvarchar("Remark", 200)
        .primaryKey({"ContentmentMainID", "ContentmentSubID"})
        .foreignKey({"ItemCode"}, "Xs_ContentItem", {"ItemCode"});
    // clang-format on
}

// One customer feedback document; header only. Checker as on the survey.
Table xsIdeaBack()
{
    // clang-format off
    return Table("Xs_IdeaBack")
        .integer("IdeaBackID").notNull()
        .date("IdeaBackDate")
        .varchar("IdeaBackCode", 30)
        .varchar("CusCode", 20)
        .nvarchar("Address", 200)
        .nvarchar("ContactPerson", 50)
        .nvarchar("ContactType", 100)
        .nvarchar("Mnumber", 100)
        .varchar("BatchNum", 30)
        .date("ConsignDate")
        .varchar("RecordPerson", 20)
        .varchar("DepartmentLead", 20)
        .nvarchar("Request", 500)
        .varchar("TreatDepartment1", 20)
        .date("TreatDate1")
        .nvarchar("TreatIdea", 500)
        .varchar("TreatDepartment2", 20)
        .date("TreatDate2")
        .nvarchar("TreatRecord", 500)
        .varchar("MainLead", 20)
        .date("CheckDate")
        .nvarchar("CheckIdea", 500)
        .nvarchar("AccessingIdea", 500)
        .nvarchar("Remark", 200)
        .nvarchar("maker", 60)
        .nvarchar("Checker", 60).defaultValue(QStringLiteral(""))
        .primaryKey({"IdeaBackID"})
        .index({"IdeaBackDate"});
    // clang-format on
}

// The item table stands before the survey lines because their foreign key refers to it; created in
// this order, the referenced table already exists.
QVector<Table> tables() { return {xsContentItem(), xsContentmentMain(), xsContentmentSub(), xsIdeaBack()}; }

// The header columns of a survey with the names behind its codes.
const char* const kSurveyHeader =
    "m.ContentmentMainID, m.InquiryCode, m.InquiryDate, m.CusCode, c.CusName, m.ContactPerson, m.ContactType, "
    "m.Fax, m.PostCode, m.Address, m.Mnumber, g.MName AS Mname, g.Model, m.Statement, m.RecordPerson, "
    "p.PersonName, m.Remark, m.Maker, m.Checker";
// These joins and the column list above share the aliases m, c, g and p, so a change to one
// usually needs the other, and a query using them must name Xs_ContentmentMain m. They are left
// joins so that a survey with an empty or unknown customer, product or person code still appears,
// with NULL for the name.
const char* const kSurveyJoins =
    "LEFT JOIN Gy_Customer c ON c.CusCode = m.CusCode LEFT JOIN Gy_Material g ON g.MNumber = m.Mnumber "
    "LEFT JOIN Gy_Person p ON p.PersonCode = m.RecordPerson";

// Builds one column of a select list: a correlated subquery that counts the survey's lines of the
// given degree. It works only inside a query whose survey table has the alias m. A line without a
// tick has a NULL degree, which equals no number, so it is counted under none of them; a survey
// without lines gives 0. For example, degreeCount(2, "DegreeBad") yields the number of lines with
// degree 2 as DegreeBad.
QString degreeCount(int degree, const char* name)
{
    return QStringLiteral("(SELECT COUNT(*) FROM Xs_ContentmentSub d WHERE d.ContentmentMainID = m.ContentmentMainID "
                          "AND d.ContentmentDegree = %1) AS %2")
        .arg(degree)
        .arg(QLatin1String(name));
}

// The first view joins the lines with an inner join, so a survey without lines is missing from it,
// while the list view starts from the header alone and shows it with zero counts. The line's
// remark is renamed SubRemark because the header already brings a column Remark. The feedback view
// joins Gy_Person three times and Gy_Department twice, once per code column, and each join needs
// its own alias and its own name for the result.
QVector<ViewDef> views()
{
    const QString header = QString::fromLatin1(kSurveyHeader);
    const QString joins = QString::fromLatin1(kSurveyJoins);
    // The texts go into each query through a single arg() call, which replaces all its markers in
    // one pass. Anything resembling a marker inside an inserted text is therefore left alone,
    // which chained calls would not guarantee.
    return {
        // One row per survey line with its header.
        {QStringLiteral("Xs_V_Contentment"),
         QStringLiteral(
             "SELECT %1, s.ContentmentSubID, s.ItemCode, i.ItemName, s.ContentmentDegree, "
             "s.Remark AS SubRemark FROM Xs_ContentmentMain m JOIN Xs_ContentmentSub s "
             "ON s.ContentmentMainID = m.ContentmentMainID LEFT JOIN Xs_ContentItem i ON i.ItemCode = s.ItemCode %2")
             .arg(header, joins)},
        // One row per survey with the number of lines of each degree.
        {QStringLiteral("Xs_V_ContentmentList"),
         QStringLiteral("SELECT %1, %2, %3, %4 FROM Xs_ContentmentMain m %5")
             .arg(header, degreeCount(0, "DegreeBest"), degreeCount(1, "DegreeGood"), degreeCount(2, "DegreeBad"),
                  joins)},
        // The feedback with the names behind its codes.
        {QStringLiteral("Xs_V_IdeaBack"),
         QStringLiteral(
             "SELECT f.*, c.CusName AS cusName, g.MName AS Mname, g.Model, p.PersonName AS RecordPersonName, "
             "l.PersonName AS DepartmentLeadName, d1.DeptName AS TreatDepartment1Name, "
             "d2.DeptName AS TreatDepartment2Name, ml.PersonName AS MainLeadName "
             "FROM Xs_IdeaBack f LEFT JOIN Gy_Customer c ON c.CusCode = f.CusCode "
             "LEFT JOIN Gy_Material g ON g.MNumber = f.Mnumber "
             "LEFT JOIN Gy_Person p ON p.PersonCode = f.RecordPerson "
             "LEFT JOIN Gy_Person l ON l.PersonCode = f.DepartmentLead "
             "LEFT JOIN Gy_Department d1 ON d1.DeptCode = f.TreatDepartment1 "
             "LEFT JOIN Gy_Department d2 ON d2.DeptCode = f.TreatDepartment2 "
             "LEFT JOIN Gy_Person ml ON ml.PersonCode = f.MainLead")},
    };
}

// Decides how a box is checked and what help it offers. documentBoxes() gives every kind but Plain
// some treatment of its own, whereas queryBoxes() knows only Date, Customer, Product and Person;
// there the remaining kinds come out as plain text boxes.
enum Kind { Plain, Date, Customer, Product, Person, Dept, Locked, Goods, WorkOrder };

// A header box of a document window laid out in three columns.
struct DocBox
{
    // The number the box is known by, separate from its position in the list, which sets the tab
    // order.
    int index;
    const char* caption;
    Kind kind;
    // Column 0 to 2 and row from 0, as grid positions; documentBoxes() turns them into
    // coordinates.
    int column, row;
    // Longest text accepted; ignored for a Date box, whose length is fixed at 10.
    int length = 50;
    int required = 0;
    int span = 1;   // columns wide
};

// Writes the boxes in list order. The kind first selects the check, its two result fields, the
// error text and the lookup; what a kind does not set stays null and switches the matching feature
// off in the row written below. `top` is the upper edge of row 0.
void documentBoxes(Connection& conn, const QString& group, const QVector<DocBox>& boxes, int top)
{
    // Left edges of the columns, 4200 apart. That distance is also the step by which a spanning
    // box grows, so the two have to change together.
    const int columns[] = {1100, 5300, 9500};
    int tab = 0;
    for (const DocBox& b : boxes) {
        // Declared inside the loop so that each box starts with nulls; otherwise a Plain box would
        // inherit the check and lookup of the coded box before it.
        const char *check = nullptr, *codeField = nullptr, *nameField = nullptr, *error = nullptr, *lookup = nullptr;
        switch (b.kind) {
        case Customer:
            check = kCustomerCheck, codeField = "CusCode", nameField = "CusName", error = "此客户不存在!",
            lookup = "Xs_CZ_CustomerSCD";
            break;
        case Product:
            check = kMaterialCheck, codeField = "MNumber", nameField = "MName", error = "此产品不存在!",
            lookup = "Xs_ProductHelp";
            break;
        case Person:
            check = kPersonCheck, codeField = "PersonCode", nameField = "PersonName", error = "此职员不存在!",
            lookup = "gy_person";
            break;
        case Dept:
            check = kDeptCheck, codeField = "DeptCode", nameField = "DeptName", error = "此部门不存在!",
            lookup = "Xs_DeptHelp";
            break;
        // Goods sets a lookup but no check, so the box offers help while a typed text is accepted
        // without being looked up, and no name is shown in place of the code.
        case Goods:   // the customer's goods, looked up by the window for its customer
            lookup = "ywgl_prouducthl";
            break;
        default: break;
        }
        const bool date = b.kind == Date;
        // A box in row 6 with `top` 1100 lands at 1100 + 6 * 360 = 3260. A span of 3 gives a width
        // of 2600 + 2 * 4200 = 11000, so a box starting at 1100 ends at 12100, exactly where a
        // single box in the last column ends (9500 + 2600). A WorkOrder box has its help switched
        // on without a lookup code and is told apart by help type 2; a date box uses type 1.
        textBox(conn, group,
                {.index = b.index,
                 .caption = b.caption,
                 .enabled = b.kind == Locked ? 0 : 1,
                 .tabIndex = tab++,
                 .left = columns[b.column],
                 .top = top + b.row * 360,
                 .width = 2600 + (b.span - 1) * 4200,
                 .height = 300,
                 .dataType = date ? 7 : 0,
                 .length = date ? 10 : b.length,
                 .notAllowEmpty = b.required,
                 .helpFlag = lookup || date || b.kind == WorkOrder,
                 .helpType = date          ? 1
                     : b.kind == WorkOrder ? 2
                                           : 0,
                 .helpCode = utf8OrNull(lookup),
                 .judgeType = date ? 2 : (check ? 1 : 0),
                 .judgeBase = utf8OrNull(check),
                 .errorMessage = utf8OrNull(error),
                 .codeField = utf8OrNull(codeField),
                 .nameField = utf8OrNull(nameField),
                 .showCodeName = check ? 1 : 0});
    }
}

// A condition dialog's box: dates, codes by their lookup and plain texts.
void queryBoxes(Connection& conn, const QString& group, const QVector<QPair<const char*, Kind>>& boxes)
{
    // The position in the list serves as both box index and tab index. Inserting a condition in
    // the middle therefore renumbers those after it, and whatever reads the boxes by index has to
    // follow.
    int index = 0;
    for (const auto& [caption, kind] : boxes) {
        const char* check = kind == Customer ? kCustomerCheck
            : kind == Product                ? kMaterialCheck
            : kind == Person                 ? kPersonCheck
                                             : nullptr;
        const char* lookup = kind == Customer ? "Xs_CZ_CustomerSCD"
            : kind == Product                 ? "Xs_ProductHelp"
            : kind == Person                  ? "gy_person"
                                              : nullptr;
        // For kinds other than Customer and Product this falls through to the person fields, even
        // for dates and plain texts. That does no harm, since both names are written only when
        // there is a check.
        const char* codeField = kind == Customer ? "CusCode" : kind == Product ? "MNumber" : "PersonCode";
        const char* nameField = kind == Customer ? "CusName" : kind == Product ? "MName" : "PersonName";
        const bool date = kind == Date;
        // The check decides most of the row: with one, the box is judged by it, reports an error
        // for unknown input and shows the name. A date has no check but is judged as a date, and a
        // plain text is not judged at all. No position is given here, unlike in documentBoxes().
        textBox(conn, group,
                {.index = index,
                 .caption = caption,
                 .tabIndex = index,
                 .height = 300,
                 .dataType = date ? 7 : 0,
                 .length = date ? 10 : 50,
                 .helpFlag = lookup || date,
                 .helpType = date,
                 .helpCode = utf8OrNull(lookup),
                 .judgeType = check ? 1
                     : date         ? 2
                                    : 0,
                 .judgeBase = utf8OrNull(check),
                 .errorMessage = check ? QVariant(QStringLiteral("输入的内容不存在!")) : QVariant(),
                 .codeField = check ? QVariant(QString::fromLatin1(codeField)) : QVariant(),
                 .nameField = check ? QVariant(QString::fromLatin1(nameField)) : QVariant(),
                 .showCodeName = check ? 1 : 0});
        ++index;
    }
}

// The bill design of a document window of the business section (its caption and title
// `name`, printed under its text group's code) and the page setup of its print.
void businessWindowDesign(Connection& conn, const char* code, const char* name, int height, const char* group,
                          const char* grid)
{
    // The order of the last three codes matters: text group, line grid, print code. The first and
    // last are the same, and pageSetup() below is given that code too, so that the print finds its
    // setup.
    billDesign(conn,
               {QString::fromLatin1(code), QString::fromUtf8(name), QString::fromUtf8(name), "yw", height,
                QString::fromLatin1(group), QString::fromLatin1(grid), QString::fromLatin1(group)});
    pageSetup(conn, group, name);
}

void seedSurveyItems(Connection& conn)
{
    // Each row gives index, caption, left, top, width, tab index, length and, where set, the
    // required mark. The lengths 20, 60 and 200 equal the column sizes in Xs_ContentItem, so
    // change them together. Code and name are required because both columns are NOT NULL.
    cardBoxes(conn, "Xs_B_ContentItem",
              {{0, "调查项目编码", 1500, 300, 1800, 1, 20, 1},
               {1, "调查项目名称", 5200, 300, 3000, 2, 60, 1},
               {2, "备注", 1500, 720, 6700, 3, 200}});
    // The third entry of a row is the column of Xs_ContentItem it shows, so renaming a table
    // column means changing it here as well.
    listGrid(conn, "Xs_B_ContentItem",
             {{"001", "调查项目编码", "ItemCode", 1500},
              {"002", "调查项目名称", "ItemName", 3000},
              {"003", "备注", "Remark", 3500}});
    pageSetupOnce(conn, "Xs_ContentItem", "调查项目设置");
}

void seedSurveyDocument(Connection& conn)
{
    businessWindowDesign(conn, "1415", "客户满意度调查表", 9000, "Xs_Cus_Contentment", "Xs_Cus_Contentment");
    // Registered under the name that documentBoxes() and queryBoxes() give to their Product boxes.
    // The parentheses around the two LIKE tests are needed: AND binds tighter than OR, so without
    // them a name match would bring in materials whose stopflag is not 0.
    lookupOnce(conn, "Xs_ProductHelp", "产品参照",
               QStringLiteral("SELECT MNumber, MName FROM Gy_Material WHERE stopflag = 0 "
                              "AND (MNumber LIKE @ OR MName LIKE @) ORDER BY MNumber"),
               {{"001", "产品编码", "MNumber", 1500}, {"002", "产品名称", "MName", 2500}});
    // The auxiliary units of a line's code, narrowed by "mnumber" at each lookup.
    lookupOnce(conn, "Xs_Cz_AssiUnit", "辅助计量单位参照",
               QStringLiteral("SELECT u.AssiUnitName, u.AssiUnitCode, u.mnumber FROM Gy_UnitConver u "
                              "WHERE u.AssiUnitName LIKE @ OR u.AssiUnitCode LIKE @ ORDER BY u.AssiUnitCode"),
               {{"001", "辅助单位", "AssiUnitName", 1500}, {"002", "单位编码", "AssiUnitCode", 1500}});
    // Each row gives index, caption, kind, column, row, length, required and span. Box 11 is
    // listed before box 10 on purpose of position: it stands in row 3 and the other in row 4, so
    // the tab key follows the window from left to right and top to bottom. Plain boxes take the
    // length of their table column, such as 500 for the statement, while checked boxes allow 100
    // or 30 because they show a name instead of the code.
    documentBoxes(conn, QStringLiteral("Xs_Cus_Contentment"),
                  {{0, "调查单号", Locked, 0, 0, 30},
                   {1, "调查日期", Date, 1, 0, 10, 1},
                   {2, "客户", Customer, 2, 0, 100, 1},
                   {3, "联系人", Plain, 0, 1, 50},
                   {4, "联系方式", Plain, 1, 1, 100},
                   {5, "传真", Plain, 2, 1, 50},
                   {6, "邮编", Plain, 0, 2, 20},
                   {7, "地址", Plain, 1, 2, 200, 0, 2},
                   {8, "产品", Product, 0, 3, 100},
                   {9, "规格型号", Locked, 1, 3, 100},
                   {11, "记录人", Person, 2, 3, 30},
                   {10, "陈述", Plain, 0, 4, 500, 0, 3},
                   {12, "备注", Plain, 0, 5, 200, 0, 2},
                   {13, "制单人", Locked, 0, 6, 60},
                   {14, "审核人", Locked, 1, 6, 60}},
                  1100);

    // The lines: item code and name as read, the three degree ticks, the line's remark.
    const QString grid = QStringLiteral("Xs_Cus_Contentment");
    // The lines come from the survey items and are not added by hand, so there are no spare rows,
    // and the visible columns start at 1 with no hidden ones before them.
    gridSettings(conn, grid, {.beginCol = 1, .assistantRows = 0, .saveHelpWidth = 1});
    struct Column
    {
        const char* key;
        const char* title;
        int width;
        int edit;
        int boolean;
        int length;
    };
    // Item code and name are read-only; ticks and remark can be edited. The ticks "003" to "005"
    // stand in the order of the degrees 0, 1 and 2, and a length of 0 marks that they hold no
    // text.
    const Column columns[] = {
        {"001", "调查项目编码", 1500, 0, 0, 20},
        {"002", "调查项目名称", 2800, 0, 0, 60},
        {"003", "最好", 800, 1, 1, 0},
        {"004", "好", 800, 1, 1, 0},
        {"005", "差", 800, 1, 1, 0},
        {"006", "备注", 3500, 1, 0, 200},
    };
    // Runs alongside the keys, so "001" gets id 1 and "006" gets id 6. A new column belongs in the
    // array at the place its key says, or the two drift apart.
    int id = 1;
    for (const Column& c : columns)
        gridColumn(conn, grid,
                   {.key = c.key,
                    .id = id++,
                    .title = QString::fromUtf8(c.title),
                    .width = c.width,
                    .defaultWidth = c.width,
                    .alignment = c.boolean ? 4 : kAlignLeft,
                    .dataType = 1,
                    .length = c.length,
                    .edit = c.edit,
                    .boolean = c.boolean});
    // Repeats the box indexes in the order of the window, with 11 before 10, and all six column
    // keys. A box or column added above is printed only if it is added here too.
    printLayout(conn, "Xs_Cus_Contentment", "Xs_Cus_Contentment", "客户满意度调查表",
                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10, 12, 13, 14}, {"001", "002", "003", "004", "005", "006"}, {});
}

void seedSurveyLists(Connection& conn)
{
    const QString list = QStringLiteral("Xs_Cus_ContentList");
    // These columns carry a key, a title and a width but no field name, unlike those of
    // listGrid(), so the rows shown have to supply their values by key. The first flag marks the
    // three count columns as numbers.
    rowList(conn, list,
            {{"001", "调查单号", kDocumentNumberWidth},
             {"002", "调查日期", 1250},
             {"003", "客户编码", 1000},
             {"004", "客户名称", 1800},
             {"005", "联系方式", 1200},
             {"006", "邮编", 800},
             {"007", "传真", 1100},
             {"008", "地址", 1800},
             {"009", "产品编码", 1100},
             {"010", "产品名称", 1500},
             {"011", "规格型号", 1000},
             {"012", "最好", 600, true},
             {"013", "好", 600, true},
             {"014", "差", 600, true},
             {"015", "记录人", 800},
             {"016", "制单人", 800},
             {"017", "审核人", 800},
             {"018", "备注", 1500},
             {"019", "联系人", 900}},
            false);
    pageSetupOnce(conn, "Xs_Cus_ContentList", "客户满意度调查表列表");

    // Counts and per cents per item; the counts summed into the total row.
    const QString count = QStringLiteral("Xs_Cus_ContentCount");
    // The second flag puts a column into the total row. Only the counts have it, because per cents
    // of different items do not add up: 50 and 30 for two items would give a meaningless 80.
    rowList(conn, count,
            {{"001", "调查项目编码", 1400},
             {"002", "调查项目名称", 2600},
             {"003", "最好(次)", 900, true, true},
             {"004", "最好(%)", 900, true},
             {"005", "好(次)", 900, true, true},
             {"006", "好(%)", 900, true},
             {"007", "差(次)", 900, true, true},
             {"008", "差(%)", 900, true},
             {"009", "合计(次)", 900, true, true}},
            true);
    pageSetupOnce(conn, "Xs_Cus_ContentCount", "客户满意度调查统计表");

    // The first two dates are the ends of one range, so they have to stay next to each other and
    // keep indexes 0 and 1.
    queryBoxes(conn, QStringLiteral("Xs_Cus_ContentQuery"),
               {{"调查日期", Date},
                {"至", Date},
                {"调查单号", Plain},
                {"客户名称", Customer},
                {"产品编码", Product},
                {"记录人", Person}});
}

void seedFeedback(Connection& conn)
{
    businessWindowDesign(conn, "1416", "客户意见反馈单", 9600, "Xs_Cus_IdeaBack", "");
    // The lookup behind the Dept boxes below, which refer to it by this name. It has no further
    // condition, so its two LIKE tests need no parentheses.
    lookupOnce(conn, "Xs_DeptHelp", "部门参照",
               QStringLiteral("SELECT DeptCode, DeptName FROM Gy_Department WHERE DeptCode LIKE @ OR DeptName LIKE @ "
                              "ORDER BY DeptCode"),
               {{"001", "部门编码", "DeptCode", 1500}, {"002", "部门名称", "DeptName", 2500}});
    // Here each index equals the position in the list, 0 to 25, and the print loop below relies on
    // that range. The two treatment steps, rows 5 to 6 and 7 to 8, each pair a department and date
    // with a full-width text. The product is of kind Goods, so it is not checked against the
    // materials as it is in the survey.
    documentBoxes(conn, QStringLiteral("Xs_Cus_IdeaBack"),
                  {{0, "反馈日期", Date, 0, 0, 10, 1},
                   {1, "单据号", Locked, 1, 0, 30},
                   {2, "客户", Customer, 2, 0, 100, 1},
                   {3, "地址", Plain, 0, 1, 200},
                   {4, "联系人", Plain, 1, 1, 50},
                   {5, "联系方式", Plain, 2, 1, 100},
                   {6, "产品", Goods, 0, 2, 100},
                   {7, "规格型号", Locked, 1, 2, 100},
                   {8, "工单号", WorkOrder, 2, 2, 30},
                   {9, "交货日期", Date, 0, 3, 10},
                   {10, "记录人", Person, 1, 3, 30},
                   {11, "部门主管", Person, 2, 3, 30},
                   {12, "客户要求", Plain, 0, 4, 500, 1, 3},
                   {13, "处理部门一", Dept, 0, 5, 30},
                   {14, "处理日期一", Date, 1, 5, 10},
                   {15, "处理意见", Plain, 0, 6, 500, 0, 3},
                   {16, "处理部门二", Dept, 0, 7, 30},
                   {17, "处理日期二", Date, 1, 7, 10},
                   {18, "处理记录", Plain, 0, 8, 500, 0, 3},
                   {19, "主管领导", Person, 0, 9, 30},
                   {20, "验证日期", Date, 1, 9, 10},
                   {21, "验证意见", Plain, 0, 10, 500, 0, 3},
                   {22, "评价", Plain, 0, 11, 500, 0, 3},
                   {23, "备注", Plain, 0, 12, 200, 0, 3},
                   {24, "制单人", Locked, 0, 13, 60},
                   {25, "审核人", Locked, 1, 13, 60}},
                  1100);

    // Both print kinds get the same placement: two boxes to a row, even indexes left and odd ones
    // right. Box 7 is in row 7 / 2 = 3 on the right, so its first two coordinates are 1100 + 3 *
    // 330 = 2090 and 1500 + 5400 = 6900. The upper bound 25 is the last index of the list above
    // and has to grow with it.
    for (const char* kind : {"default", "plan"})
        for (int i = 0; i <= 25; ++i)
            printedBox(conn, QStringLiteral("Xs_Cus_IdeaBack"), i, QString::fromLatin1(kind), 1100 + (i / 2) * 330,
                       1500 + (i % 2) * 5400, 4000, (i % 2) * 5400 + 400);

    const QString list = QStringLiteral("Xs_Cus_IdeaBackList");
    // As in the survey list, the columns have no field names and are told apart by key, so
    // renumbering them affects whatever fills the rows. No column is numeric and there is no total
    // row.
    rowList(conn, list,
            {{"001", "反馈单号", kDocumentNumberWidth},
             {"002", "反馈日期", 1250},
             {"003", "备注", 1500},
             {"004", "客户编码", 1000},
             {"005", "客户名称", 1800},
             {"006", "地址", 1800},
             {"007", "产品编码", 1100},
             {"008", "产品名称", 1500},
             {"009", "规格型号", 1000},
             {"010", "工单号", kDocumentNumberWidth},
             {"011", "交货日期", 1250},
             {"012", "记录人", 800},
             {"013", "客户要求", 2400},
             {"014", "处理意见", 2000},
             {"015", "处理记录", 2000},
             {"016", "主管领导", 800},
             {"017", "验证日期", 1250},
             {"018", "验证意见", 2000},
             {"019", "评价", 2000},
             {"020", "制单人", 800},
             {"021", "审核人", 800}},
            false);
    pageSetupOnce(conn, "Xs_Cus_IdeaBackList", "客户意见反馈单列表");
    // The product is a plain text here, in line with the document, where it is not checked either;
    // a check would refuse a text that the document accepts.
    queryBoxes(conn, QStringLiteral("Xs_Cus_IdeaBackQuery"),
               {{"反馈日期", Date},
                {"至", Date},
                {"单据号", Plain},
                {"客户名称", Customer},
                {"产品编码", Plain},
                {"工单号", Plain},
                {"记录人", Person}});
}

// Writes the same rows whatever the options are. Product and department lookups are registered by
// the document steps, while boxes refer to them only by name.
void seed(Connection& conn, const TemplateOptions&)
{
    seedSurveyItems(conn);
    seedSurveyDocument(conn);
    seedSurveyLists(conn);
    seedFeedback(conn);
}

}   // namespace

// Hands over the functions themselves, not their results, so nothing is built or written until the
// caller runs them. The views read Xs_ tables from tables() and also Gy_Customer, Gy_Material,
// Gy_Person and Gy_Department, which this module does not define.
TemplateModule surveyModule() { return {QStringLiteral("surveys"), tables, views, seed}; }

}   // namespace qorv::account
