// The lists of the finished-product, consignment and other receipts and of the other issues:
// the receipts' lines with their header for the lists, the list grids and the boxes of their condition dialogs.
#include "database/account/seed_rows.h"
#include "database/account/stock_list_seeds.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

namespace qorv::account {

// Builds the SELECT text that joins a stock document's header to its lines, and packs it with list
// layouts and dialog boxes into one template module. The view list calls this builder once per
// bill code, so both views share the same columns and differ only in the document kind and in how
// the grade is shown. The seeding step works apart from the views: it writes grid and box
// definitions through the connection, keyed by list or dialog name. The function at the end hands
// these steps over as a bundle for the caller to run. This builder stands outside the unnamed
// namespace, so other sources can link to it.
QString receiptLinesView(const char* billCode, bool gradeNames)
{
    // The grade's name (its code while the grade table does not know it), or the code.
    const QString gradeName =
        gradeNames ? QStringLiteral("COALESCE(q.gradename, s.GradeCode)") : QStringLiteral("s.GradeCode");
    // This join and the grade expression above must switch together, since the alias q exists only
    // when the join is there. The text ends in a space because WHERE is appended straight after
    // it; with grade names off it is empty, and the space closing the unit join does that job.
    const QString gradeJoin =
        gradeNames ? QStringLiteral("LEFT JOIN qc_grade q ON q.gradecode = s.GradeCode ") : QString();
    // The inner join gives one row per document line, so a header without lines does not appear.
    // The left joins keep a line whose code has no match and leave the name null. Header columns
    // repeat on each line: a document with allMoney 300 and three lines shows 300 three times, and
    // summing the column would give 900. The unit join needs both material and unit code, as a
    // unit's row belongs to one material. A second match in a joined table would double the line.
    // GradeName stays in the column list either way, so readers see the same columns.
    return QStringLiteral(
               "SELECT h.InOutMainID, s.InOutSubID, h.BillCode, h.BillNum, h.BillDate, h.WhCode, w.WhName, "
               "COALESCE(w.ishqgl, 0) AS ishqgl, COALESCE(w.pricemode, '') AS PriceMode, "
               "h.InOutFlag, COALESCE(h.RedBlueFlag, 0) AS RedBlueFlag, h.OperType, h.OperbillNum, "
               "h.SupplierCode, sp.suppliername AS SupplierName, h.ReceiptID, h.ReceiptNum, "
               "h.InOutClassCode, c.InOutClassName, h.DeptCode, d.DeptName, h.PersonCode, p.PersonName, "
               "h.TransferWayCode, tw.TransferWayName, h.TranCompanyCode, tc.TranCompanyName, "
               "h.PrjCode, pj.PrjName, pj.PrjSortCode, h.Remark, h.Maker, h.KFChecker, h.ChhsChecker, "
               "h.ChalkitupMan, h.CheckFlag, h.DcFlag, h.OldBillNum, h.kjYear, h.Period, h.allMoney, h.jieqing, "
               "h.bfjq, h.ifJZ, h.jzr, "
               "s.MNumber, mt.MName, mt.model AS Model, mt.primaryunitname AS PrimaryUnitName, "
               "mt.invsortcode AS InvSortCode, s.MArea, a.MAreaName, s.BatchNum, s.InvalidDate, s.QuanReceipt, "
               "s.FactReceiptQuan, s.Price, s.EMoney, s.PlanPrice, s.PlanMoney, s.AssiUnitCode, "
               "u.AssiUnitName, s.ConverRate1, s.ConverRate2, s.AssiReceiptQuan, s.GradeCode, ")
        + gradeName
        + QStringLiteral(" AS GradeName, s.OutGasQuan, s.BalanceQuan, s.BalanceDate, s.Chhsbz, s.AddupIssueQuan, "
                         "h.ProduceDate, h.ApplyCheckCode, s.gdh, s.Volume, s.PH, s.Proportion, s.SellChroma, "
                         "COALESCE(mt.ispcgl, 0) AS Ispcgl, COALESCE(mt.isbzqgl, 0) AS Isbzqgl, "
                         "COALESCE(mt.IsAssiUnit, 0) AS IsAssiUnit "
                         "FROM Gy_InOutMain h JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID "
                         "LEFT JOIN Gy_Material mt ON mt.MNumber = s.MNumber "
                         "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
                         "LEFT JOIN Gy_Supplier sp ON sp.suppliercode = h.SupplierCode "
                         "LEFT JOIN Gy_InOutClass c ON c.InOutClassCode = h.InOutClassCode "
                         "LEFT JOIN Gy_Department d ON d.DeptCode = h.DeptCode "
                         "LEFT JOIN Gy_Person p ON p.PersonCode = h.PersonCode "
                         "LEFT JOIN Gy_TransferWay tw ON tw.TransferWayCode = h.TransferWayCode "
                         "LEFT JOIN Gy_TransferCompany tc ON tc.TranCompanyCode = h.TranCompanyCode "
                         "LEFT JOIN Gy_Project pj ON pj.PrjCode = h.PrjCode "
                         "LEFT JOIN KF_MArea a ON a.MArea = s.MArea "
                         "LEFT JOIN Gy_UnitConver u ON u.mnumber = s.MNumber AND u.AssiUnitCode = s.AssiUnitCode ")
        + gradeJoin + QStringLiteral("WHERE h.BillCode = '") + QLatin1String(billCode) + QStringLiteral("'");
}

namespace {

// This module adds no table of its own, as its views read the shared stock tables, but it still
// supplies a function for this place in the bundle.
QVector<Table> tables() { return {}; }

// Each entry pairs a view name with its finished SELECT. The bill code becomes a fixed part of the
// text: "1202" ends the first view in WHERE h.BillCode = '1202', so a further document kind needs
// a view of its own.
QVector<ViewDef> views()
{
    // Only the second view asks for grade names. A line there with grade code A shows the name
    // from qc_grade, or A itself if the table has no such row, while in the first view GradeName
    // is simply the code.
    return {
        {QStringLiteral("KF_V_ProductIn"), receiptLinesView("1202")},
        {QStringLiteral("Kf_V_Consignment"), receiptLinesView("1220", true)},
    };
}

// The receipt/issue class box of the other receipt and issue dialogs, shown by its name.
QueryBox inOutClassBox(int i)
{
    // The values go in by position, in the same order as the supplier box written out in the
    // consignment dialog: number, kind, check, code column, name column, message for an unknown
    // entry, help name. Swapping the two columns would still compile, since both are plain
    // strings.
    return {i,
            QueryBox::Code,
            kInOutClassCheck,
            "InOutClassCode",
            "InOutClassName",
            "此收发类别不存在!",
            "KF_InOutClassHelp"};
}

// The options parameter is unnamed because nothing here depends on it, so the same layouts are
// written whatever the caller chose. The calls do not use each other's results; each is tied to
// its own list or dialog name.
void seed(Connection& conn, const TemplateOptions&)
{
    // Short name for the three measured columns of the first list, "027" to "029". They are
    // written as plain columns and must state their right alignment, whereas the other figures go
    // through figureColumn with their kind.
    const int R = kAlignRight;
    // The keys identify columns and do not follow their order here: "018", "017" and "026" stand
    // between "010" and "019". Keys "001" to "030" are all taken, so a new column needs "031" or
    // later, wherever it is placed.
    documentListGrid(conn, "kf_ProductInList", "产成品入库单列表", 2,
                     {{"001", "入库日期", nullptr, kDateWidth},
                      {"002", "仓库", nullptr, kNameWidth},
                      {"003", "单据号", nullptr, kDocumentNumberWidth},
                      {"004", "生产部门", nullptr, 1100},
                      {"005", "生产日期", nullptr, kDateWidth},
                      {"006", "物料编码", nullptr, 1200},
                      {"007", "物料名称", nullptr, kNameWidth},
                      {"008", "规格型号", nullptr, kNameWidth},
                      {"009", "工单号", nullptr, kDocumentNumberWidth},
                      {"010", "货区", nullptr, kNameWidth},
                      {"018", "主单位", nullptr, kNameWidth},
                      {"017", "辅单位", nullptr, kNameWidth},
                      {"026", "报检单号", nullptr, kDocumentNumberWidth},
                      figureColumn("019", "辅数量", kQuantity),
                      figureColumn("011", "实收数量", kQuantity),
                      figureColumn("012", "单价", kPrice),
                      figureColumn("013", "金额", kAmount),
                      {"014", "制单人", nullptr, 800},
                      {"015", "审核人", nullptr, 800},
                      {"016", "记帐人", nullptr, 800},
                      {"020", "质量等级", nullptr, 800},
                      {"021", "经手人", nullptr, kNameWidth},
                      {"022", "入库类别", nullptr, kNameWidth},
                      {"023", "失效日期", nullptr, kDateWidth},
                      figureColumn("024", "计划单价", kPrice),
                      figureColumn("025", "计划金额", kAmount),
                      {"027", "体积", nullptr, 800, R},
                      {"028", "PH值", nullptr, 800, R},
                      {"029", "比重", nullptr, 800, R},
                      {"030", "原入库单号", nullptr, kDocumentNumberWidth}},
                     true);
    // Keys have a meaning only within one list. The main unit is "020" here but "018" in the list
    // above, where "020" is the quality grade; "018" is not used here. Rows copied between lists
    // therefore need their keys checked.
    documentListGrid(conn, "Kf_ConsignmentList", "代储入库单列表", 1,
                     {{"001", "入库日期", nullptr, kDateWidth},
                      {"002", "仓库", nullptr, kNameWidth},
                      {"003", "单据号", nullptr, kDocumentNumberWidth},
                      {"004", "供应商", nullptr, kNameWidth},
                      {"005", "部门", nullptr, kNameWidth},
                      {"006", "物料编码", nullptr, 1200},
                      {"007", "物料名称", nullptr, kNameWidth},
                      {"008", "规格型号", nullptr, kNameWidth},
                      {"009", "批号", nullptr, kCodeWidth},
                      {"010", "货区", nullptr, kNameWidth},
                      {"020", "主单位", nullptr, kNameWidth},
                      {"017", "辅单位", nullptr, kNameWidth},
                      {"021", "项目", nullptr, kNameWidth},
                      {"022", "入库类别", nullptr, kNameWidth},
                      {"023", "业务员", nullptr, kNameWidth},
                      {"024", "运输方式", nullptr, 900},
                      {"025", "承运单位", nullptr, kNameWidth},
                      {"026", "质量等级", nullptr, 800},
                      figureColumn("027", "计划单价", kPrice),
                      figureColumn("028", "计划金额", kAmount),
                      {"029", "失效日期", nullptr, kDateWidth},
                      figureColumn("019", "辅数量", kQuantity),
                      figureColumn("011", "实收数量", kQuantity),
                      figureColumn("012", "单价", kPrice),
                      figureColumn("013", "金额", kAmount),
                      {"014", "制单人", nullptr, 800},
                      {"015", "审核人", nullptr, 800},
                      {"016", "记帐人", nullptr, 800}},
                     true);
    // The class and business number columns push the later keys up by one against the consignment
    // list: the material code is "007" instead of "006", and quantity, price and amount are "012"
    // to "014" instead of "011" to "013".
    documentListGrid(conn, "kf_OtherInList", "其它入库单列表", 1,
                     {{"001", "入库日期", nullptr, kDateWidth},
                      {"002", "仓库", nullptr, kNameWidth},
                      {"003", "单据号", nullptr, kDocumentNumberWidth},
                      {"004", "部门", nullptr, kNameWidth},
                      {"005", "类别", nullptr, 1000},
                      {"006", "业务单号", nullptr, kDocumentNumberWidth},
                      {"007", "物料编码", nullptr, 1200},
                      {"008", "物料名称", nullptr, kNameWidth},
                      {"009", "规格型号", nullptr, kNameWidth},
                      {"010", "批号", nullptr, kCodeWidth},
                      {"011", "货区", nullptr, kNameWidth},
                      {"020", "主单位", nullptr, kNameWidth},
                      {"018", "辅单位", nullptr, kNameWidth},
                      figureColumn("019", "辅数量", kQuantity),
                      figureColumn("012", "实收数量", kQuantity),
                      figureColumn("013", "单价", kPrice),
                      figureColumn("014", "金额", kAmount),
                      {"015", "制单人", nullptr, 800},
                      {"016", "审核人", nullptr, 800},
                      {"017", "记帐人", nullptr, 800},
                      {"021", "项目", nullptr, kNameWidth},
                      {"022", "质量等级", nullptr, 800}},
                     true);

    // Keys "001" to "017" match the other receipts, with the date and quantity titled for issues.
    // After that they part: the auxiliary unit is "021" here and "018" there, where "021" is the
    // project, a column this list does not have.
    documentListGrid(conn, "kf_OtherOutList", "其它出库单列表", 1,
                     {{"001", "出库日期", nullptr, kDateWidth},
                      {"002", "仓库", nullptr, kNameWidth},
                      {"003", "单据号", nullptr, kDocumentNumberWidth},
                      {"004", "部门", nullptr, kNameWidth},
                      {"005", "类别", nullptr, 1000},
                      {"006", "业务单号", nullptr, kDocumentNumberWidth},
                      {"007", "物料编码", nullptr, 1200},
                      {"008", "物料名称", nullptr, kNameWidth},
                      {"009", "规格型号", nullptr, kNameWidth},
                      {"010", "批号", nullptr, kCodeWidth},
                      {"011", "货区", nullptr, kNameWidth},
                      {"020", "主单位", nullptr, kNameWidth},
                      {"021", "辅单位", nullptr, kNameWidth},
                      {"022", "质量等级", nullptr, 800},
                      figureColumn("019", "辅数量", kQuantity),
                      figureColumn("012", "实发数量", kQuantity),
                      figureColumn("013", "单价", kPrice),
                      figureColumn("014", "金额", kAmount),
                      {"015", "制单人", nullptr, 800},
                      {"016", "审核人", nullptr, 800},
                      {"017", "记帐人", nullptr, 800}},
                     true);

    using B = QueryBox;
    // The first value is the box's number within its dialog, and the same number can differ in
    // kind between dialogs: box 6 is a date here, a supplier in the consignment dialog and a plain
    // box in the other two. An entry with just a number leaves the remaining settings at their
    // defaults.
    queryBoxes(conn, "KF_ProductInQuery",
               {{0, B::Date},
                {1, B::Date},
                {2},
                {3},
                warehouseBox(4),
                deptBox(5),
                {6, B::Date},
                classBox(7),
                {8},
                {9, B::Amount},
                {10, B::Amount},
                {11, B::Quantity},
                {12, B::Quantity},
                areaBox(13),
                {14},
                {15},
                {16}});
    // Numbers are given explicitly, so the step from 4 to 6 moves no later box. The supplier check
    // compares the entry with both code and name, so either one finds the supplier, and it returns
    // the two columns named after it.
    queryBoxes(
        conn, "Kf_ConsignmentQuery",
        {{0, B::Date},
         {1, B::Date},
         {2},
         {3},
         warehouseBox(4),
         {6, B::Code, "SELECT suppliercode, suppliername FROM Gy_Supplier WHERE suppliercode = @ OR suppliername = @",
          "suppliercode", "suppliername", "此供应商不存在!", "Gy_material_supplier"},
         classBox(7),
         {8},
         {9, B::Amount},
         {10, B::Amount},
         {11, B::Quantity},
         {12, B::Quantity},
         deptBox(13),
         areaBox(14),
         projectBox(15),
         projectSortBox(16)});
    // Box 5 takes the receipt/issue class here, where the finished-product dialog has the
    // department. The area keeps number 13 as there, but 14 and 15 are the project and its sort
    // instead of plain boxes.
    queryBoxes(conn, "KF_OtherInQuery",
               {{0, B::Date},
                {1, B::Date},
                {2},
                {3},
                warehouseBox(4),
                inOutClassBox(5),
                {6},
                classBox(7),
                {8},
                {9, B::Amount},
                {10, B::Amount},
                {11, B::Quantity},
                {12, B::Quantity},
                areaBox(13),
                projectBox(14),
                projectSortBox(15)});
    // The boxes equal those of the other receipts number for number, but the two lists are
    // separate, so a change to one does not reach the other.
    queryBoxes(conn, "KF_OtherOutQuery",
               {{0, B::Date},
                {1, B::Date},
                {2},
                {3},
                warehouseBox(4),
                inOutClassBox(5),
                {6},
                classBox(7),
                {8},
                {9, B::Amount},
                {10, B::Amount},
                {11, B::Quantity},
                {12, B::Quantity},
                areaBox(13),
                projectBox(14),
                projectSortBox(15)});
}

}   // namespace

// The three functions are passed on without being called, so building the module touches no
// database. Their short names recur in the receivables module with the same signatures; the
// unnamed namespace keeps them from clashing at link time.
TemplateModule receiptListsModule() { return {QStringLiteral("receipt lists"), tables, views, seed}; }

}   // namespace qorv::account
