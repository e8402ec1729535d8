// Shipping finished goods: the views of the finished-goods issue (its lines with their header,
// the delivery note lines it is filled from) and the stored layouts of the delivery papers
// (four delivery note forms and the logistics note).
#include "database/account/delivery_paper_labels.h"
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"

#include "platform/db/connection.h"

#include <initializer_list>

namespace qorv::account {

namespace {

// Both views take only joined header and line pairs, so a document without lines gives no row,
// while the LEFT JOINs keep a line whose customer, material or department code has no match and
// leave its name NULL. The auxiliary unit is matched on material and unit code together, because a
// unit code alone could match the conversion rows of several materials and repeat the line.
QVector<ViewDef> views()
{
    // The short aliases change meaning between the two queries: m is the material and g the work
    // order in the first, m is the note's header and g the material in the second, so a column
    // can't be copied across by its prefix. Only the first has a WHERE. The second returns notes
    // of every BillType, audited or not, and exposes BillType, Checker and AccountOpt for its
    // reader to filter on.
    return {
        // The finished-goods issues (bill code 1205), one row per line with its header and names.
        {QStringLiteral("Kf_V_SellOut"),
         QStringLiteral(
             "SELECT h.InOutMainID, h.BillCode, h.BillNum, h.BillDate, h.WhCode, w.WhName, h.OperType, "
             "h.ConsignbillNum AS ConsignBillNum, h.Consignbillid AS ConsignBillID, h.CusCode, c.CusName, "
             "h.InOutClassCode, k.InOutClassName, h.DeptCode, d.DeptName, h.PersonCode, p.PersonName, "
             "h.TransferWayCode, h.TranCompanyCode, t.TranCompanyName, h.BusNum, h.OldBillNum, h.Remark, h.Maker, "
             "h.KFChecker, h.ChalkitupMan, h.CheckFlag, h.RedBlueFlag, h.PrjCode, s.InOutSubID, s.MNumber, m.MName, "
             "m.model AS Model, m.primaryunitname AS PrimaryUnitName, s.MArea, a.MAreaName, s.gdh, s.QuanIssue, "
             "s.FactIssueQuan, s.Price, s.IssueMoney, s.PlanPrice, s.PlanMoney, s.InvalidDate, s.GradeCode, "
             "s.SellNetW, s.SellChroma, COALESCE(m.ispcgl, 0) AS Ispcgl, COALESCE(m.IsAssiUnit, 0) AS IsAssiUnit, "
             "g.scdh AS WorkOrder, g.khmc AS WorkOrderCustomer, tw.TransferWayName, COALESCE(m.isbzqgl, 0) AS Isbzqgl, "
             "m.invsortcode AS InvSortCode, s.AssiUnitCode, u.AssiUnitName, s.ConverRate1, s.ConverRate2, "
             "s.AssiIssueQuan, s.GradeCode AS GradeName, COALESCE(w.pricemode, '') AS PriceMode, "
             "COALESCE(w.ishqgl, 0) AS ishqgl, s.BatchNum, pj.PrjName "
             "FROM Gy_InOutMain h JOIN Gy_InOutSub s ON s.InOutMainID = h.InOutMainID "
             "LEFT JOIN Gy_Material m ON m.MNumber = s.MNumber "
             "LEFT JOIN Gy_Warehouse w ON w.WhCode = h.WhCode "
             "LEFT JOIN Gy_Customer c ON c.CusCode = h.CusCode "
             "LEFT JOIN Gy_InOutClass k ON k.InOutClassCode = h.InOutClassCode "
             "LEFT JOIN Gy_Department d ON d.DeptCode = h.DeptCode "
             "LEFT JOIN Gy_Person p ON p.PersonCode = h.PersonCode "
             "LEFT JOIN Gy_TransferCompany t ON t.TranCompanyCode = h.TranCompanyCode "
             "LEFT JOIN KF_MArea a ON a.MArea = s.MArea "
             "LEFT JOIN YW_printGD g ON g.scdh = s.gdh "
             "LEFT JOIN Gy_TransferWay tw ON tw.TransferWayCode = h.TransferWayCode "
             "LEFT JOIN Gy_UnitConver u ON u.mnumber = s.MNumber AND u.AssiUnitCode = s.AssiUnitCode "
             "LEFT JOIN Gy_Project pj ON pj.PrjCode = h.PrjCode "
             "WHERE h.BillCode = '1205'")},
        // The delivery note lines a finished-goods issue is filled from, with the warehouse and
        // the material of each line.
        {QStringLiteral("Kf_V_ConsignBill"),
         QStringLiteral(
             "SELECT m.ConsignBillMainID, s.ConsignBillSubID, m.BillType AS billType, m.ConsignCode, m.ConsignDate, "
             "m.Checker, m.AccountOpt, m.storagecode AS StorageCode, w.WhName, COALESCE(w.ishqgl, 0) AS ishqgl, "
             "w.pricemode AS PriceMode, m.cuscode AS CusCode, c.CusName, m.TranCompanyCode, "
             "t.TranCompanyName AS trancompanyname, s.wareCode AS mnumber, g.MName AS mname, g.model AS Model, "
             "g.primaryunitname AS PrimaryUnitName, COALESCE(g.ispcgl, 0) AS Ispcgl, COALESCE(g.isbzqgl, "
             "0) AS Isbzqgl, COALESCE(g.IsAssiUnit, 0) AS IsAssiUnit, COALESCE(g.planprice, 0) AS planprice, "
             "s.quantity AS Quantity, COALESCE(s.emergequantity, 0) AS EmergeQuantity, s.scdh, m.TransferWayCode AS "
             "Transferwaycode, tw.TransferWayName AS TransferwayName, s.Assiunitcode AS AssiUnitCode, u.AssiUnitName, "
             "s.ConverRate1, s.ConverRate2, s.AssiQuan AS AssiQuantity, COALESCE(s.isMustMetage, 0) AS isMustMetage, "
             "s.HshNetW AS HshNetw, s.Thickness, m.DeptCode, d.DeptName, m.PersonCode AS personCode, "
             "p.PersonName AS personname "
             "FROM Xs_ConsignBillMain m JOIN Xs_ConsignBillSub s ON s.ConsignBillMainID = m.ConsignBillMainID "
             "LEFT JOIN Gy_Warehouse w ON w.WhCode = m.storagecode "
             "LEFT JOIN Gy_Customer c ON c.CusCode = m.cuscode "
             "LEFT JOIN Gy_TransferCompany t ON t.TranCompanyCode = m.TranCompanyCode "
             "LEFT JOIN Gy_Material g ON g.MNumber = s.wareCode "
             "LEFT JOIN Gy_TransferWay tw ON tw.TransferWayCode = m.TransferWayCode "
             "LEFT JOIN Gy_UnitConver u ON u.mnumber = s.wareCode AND u.AssiUnitCode = s.Assiunitcode "
             "LEFT JOIN Gy_Department d ON d.DeptCode = m.DeptCode "
             "LEFT JOIN Gy_Person p ON p.PersonCode = m.PersonCode")},
    };
}

// A label of a layout: place (twips, height 300 when 0), alignment, font code, caption, flags.
struct Lbl
{
    // The name ties a value to its place: Label29 stands beside 发货单号 and Label30 beside 收货地址 in
    // all four delivery forms, wherever each form puts them. A new form has to keep these
    // pairings.
    const char* name;
    // Left and top are measured on the whole page, not from the cell around the label, so moving a
    // ruled line does not move its text.
    int left, top, width, height;
    // A null text marks a label stored without a caption, as the value cells are; a null flags
    // entry means no flags. Both are turned into empty strings before they are written.
    const char *align, *font, *text, *flags;
};

// Writes the labels in list order through the form's own writer. The entries hold bare pointers to
// string literals, so nothing has to be freed or kept after the call.
void labels(LayoutWriter& w, std::initializer_list<Lbl> list)
{
    // A height of 0 is a shorthand, not a hidden label: Label12 with 0 is written 300 high, while
    // Label4 keeps its 405. The captions are decoded as UTF-8, so this source file must stay in
    // that encoding or the Chinese texts would be stored garbled.
    for (const Lbl& l : list)
        w.label(l.name, l.left, l.top, l.width, l.height ? l.height : 300, l.align, l.font,
                l.text ? QString::fromUtf8(l.text) : QString(), l.flags ? l.flags : "");
}

// Only the horizontal place of a column is kept here, because the same columns repeat on every
// line and lineRows supplies the top.
struct Col
{
    // The order in the list matters, not just the position: the index of a column picks its label
    // name, so inserting one in the middle would shift the names of all the columns after it.
    int left, width;
    // An empty string is a font code of its own and is passed on as it stands; it is not replaced
    // by a default here.
    const char* font;
};

// The line rows of a form: the row number label at `numberTops`, the values 20 twips below it
// (or at the same top when `offset` is false), in the columns `cols` (the number column first).
void lineRows(LayoutWriter& w, std::initializer_list<int> numberTops, std::initializer_list<Col> cols, bool offset)
{
    // The row and column counters index deliveryRowLabels directly, so that table must have a row
    // for each top and a name for each column. The six-line form needs the most, up to [5][7]; the
    // shorter forms use its first rows.
    int row = 0;
    for (int top : numberTops) {
        int c = 0;
        for (const Col& col : cols) {
            // The condition reads as (first column or no offset). With a top of 1700 and the
            // offset on, the number goes to 1700 and the seven values to 1720; with it off, all
            // eight stand at 1700.
            const int y = c == 0 || !offset ? top : top + 20;
            // Only the first column gets a caption, counted from 1 although row counts from 0. The
            // others are stored empty under their names from the table.
            w.label(deliveryRowLabels[row][c], col.left, y, col.width, 300, "C", col.font,
                    c == 0 ? QString::number(row + 1) : QString());
            // The column counter restarts at 0 for each line, which is what gives each line its
            // number cell again.
            ++c;
        }
        ++row;
    }
}

// Each run is {x, top, length}. The third figure is a length and not the bottom edge, unlike the
// arguments of the writer's vline, so a line that should end on a rule needs the difference of the
// two tops.
void vlines(LayoutWriter& w, std::initializer_list<std::initializer_list<int>> runs)
{
    for (const auto& r : runs) {
        // Three values are read by position, so every run must hold all three; a shorter one would
        // be read past its end.
        const int* v = r.begin();
        // {1300, 480, 1220} becomes a line at x 1300 from 480 to 1700.
        w.vline(v[0], v[1], v[1] + v[2]);
    }
}

// The six-line four-part delivery note form.
void sixLineForm(Connection& conn)
{
    // The report row and the writer get the same name, which keeps this form's labels and lines
    // apart from those of the other forms that reuse the same label names.
    const QString name = QStringLiteral("DataReport5");
    reportRow(conn, name, 13215, 11280, 0, 10400, 7155, QStringLiteral("送货单预览"));
    LayoutWriter w(conn, name);
    // The copy markers such as Label69 stand at left 10370, just outside the frame's right edge at
    // 10310. In this form the address has a header band to itself, so its value Label30 can be
    // 8238 wide.
    labels(w,
           {{"Label4", 567, 0, 9075, 405, "C", "T", "发货单", nullptr},
            {"Label69", 10370, 430, 300, 1050, "C", "L", "一联白存根", "g"},
            {"Label12", 150, 520, 1200, 0, "C", "H", "收货单位", nullptr},
            {"Label67", 4260, 520, 900, 0, "C", "H", "订单号", nullptr},
            {"Label9", 7471, 520, 1245, 0, "C", "H", "发货单号", nullptr},
            {"Label104", 1400, 570, 2610, 250, "C", "S", nullptr, nullptr},
            {"Label68", 5360, 570, 1995, 250, "C", "", nullptr, nullptr},
            {"Label29", 8780, 570, 1500, 250, "C", "", nullptr, nullptr},
            {"Label11", 278, 950, 900, 0, "C", "H", "联系人", nullptr},
            {"Label10", 4380, 950, 900, 0, "L", "H", "电    话", nullptr},
            {"Label2", 7471, 950, 1245, 0, "C", "H", "发货日期", nullptr},
            {"Label102", 1298, 970, 2610, 0, "C", "S", nullptr, nullptr},
            {"Label27", 5360, 970, 1995, 0, "C", "S", nullptr, nullptr},
            {"Label3", 8780, 970, 1500, 0, "C", "S", nullptr, nullptr},
            {"Label97", 150, 1370, 1200, 0, "C", "H", "收货地址", nullptr},
            {"Label30", 1400, 1370, 8238, 0, "C", "S", nullptr, nullptr},
            {"Label13", 90, 1897, 495, 0, "L", "H", "序号", nullptr},
            {"Label48", 700, 1897, 1290, 0, "C", "H", "工单号", nullptr},
            {"Label14", 2180, 1897, 2505, 0, "C", "H", "名称", nullptr},
            {"Label16", 4780, 1897, 1500, 0, "C", "H", "规格", nullptr},
            {"Label5", 6480, 1897, 795, 0, "C", "H", "单位", nullptr},
            {"Label17", 7480, 1897, 810, 0, "C", "H", "数量", nullptr},
            {"Label18", 8450, 1897, 810, 0, "C", "H", "单价", nullptr},
            {"Label19", 9360, 1897, 1050, 0, "L", "H", "合计金额", nullptr},
            {"Label70", 10370, 2200, 300, 1050, "C", "L", "二联红会计", "g"}});
    // The offset is off because the rows are tight. The second line runs from 2820 to 3120 and its
    // cell ends at the rule 3133; 20 twips lower the values would end at 3140 and cross it. The
    // number and the values therefore share one top.
    lineRows(w, {2350, 2820, 3280, 3700, 4160, 4620},
             {{60, 495, ""},
              {650, 1410, ""},
              {2180, 2505, "S"},
              {4780, 1500, "S"},
              {6440, 900, "S"},
              {7500, 855, "S"},
              {8450, 810, ""},
              {9360, 900, ""}},
             false);
    // The totals fill the band from 4945 to 5500, in words in Label74 and in figures in Label78,
    // and the remark Label24 the band below it. The signature line at 6700 lies under the frame.
    // 收货人签字 has no value label, unlike 制单人 and 制单日期, which are followed by Label96 and Label8.
    labels(w,
           {{"Label72", 10370, 3800, 300, 1050, "C", "L", "三联兰客户", "g"},
            {"Label73", 60, 5100, 500, 0, "L", "SB", "总额", nullptr},
            {"Label85", 500, 5102, 800, 0, "L", "SB", "(大写)", nullptr},
            {"Label74", 1350, 5100, 3100, 0, "L", "S", nullptr, nullptr},
            {"Label86", 4550, 5100, 495, 0, "L", "SB", "总额", nullptr},
            {"Label87", 5000, 5102, 760, 0, "L", "SB", "(小写)", nullptr},
            {"Label78", 5690, 5100, 1100, 0, "C", "S", nullptr, nullptr},
            {"Label75", 6750, 5100, 375, 0, "L", "S", "元", nullptr},
            {"Label1", 7100, 5100, 1110, 0, "L", "H", "服务电话", nullptr},
            {"Label28", 8100, 5120, 2100, 350, "L", "S", nullptr, "g"},
            {"Label71", 10370, 5500, 300, 1050, "C", "L", "四联黄回执", "g"},
            {"Label22", 60, 5570, 700, 0, "C", "SB", "备注:", nullptr},
            {"Label24", 750, 5600, 9495, 930, "L", "S", nullptr, "g"},
            {"Label94", 100, 6700, 1590, 0, "L", "SB", "收货人签字：", nullptr},
            {"Label21", 2635, 6700, 1005, 0, "L", "SB", "送货人：", nullptr},
            {"Label95", 3566, 6700, 1140, 0, "L", "S", nullptr, nullptr},
            {"Label23", 5369, 6700, 1005, 330, "L", "SB", "制单人：", nullptr},
            {"Label96", 6412, 6700, 1140, 0, "L", "S", nullptr, nullptr},
            {"Label15", 8050, 6700, 1200, 330, "L", "SB", "制单日期：", nullptr},
            {"Label8", 9147, 6700, 1140, 0, "L", "S", nullptr, nullptr}});
    // The six line cells lie between 2227 and 4945, each 453 high. These tops are typed separately
    // from those given to lineRows, so a change of the row height has to be made in both lists.
    w.hlines({480, 870, 1280, 1701, 2227, 2680, 3133, 3586, 4039, 4492, 4945, 5500, 6630}, 50, 10310);
    // The lengths follow from the rules: the frame is 480 + 6150 = 6630, the last rule, and the
    // totals' dividers are 4945 + 555 = 5500. The header dividers of 810 stop near 1280, so that
    // only the line at 1300 goes on through the address band.
    vlines(w,
           {{50, 480, 6150},
            {10310, 480, 6150},
            {1300, 480, 1220},
            {4120, 480, 810},
            {5300, 480, 810},
            {7430, 480, 810},
            {8740, 480, 810},
            {600, 1700, 3245},
            {2120, 1700, 3245},
            {4740, 1701, 3245},
            {6350, 1700, 3245},
            {7430, 1700, 3245},
            {8400, 1700, 3245},
            {9300, 1700, 3245},
            {1240, 4945, 555},
            {4500, 4945, 555},
            {5690, 4945, 555},
            {7050, 4945, 555},
            {8040, 4945, 555}});
}

// The three-line three-part form with a remark column.
void remarkForm(Connection& conn)
{
    // This form writes its own titles and footer instead of calling columnTitles and
    // shortFormFooter, since the remark column pushes the other columns to the left and the totals
    // have separate 大写 and 小写 captions.
    const QString name = QStringLiteral("DataReport7");
    reportRow(conn, name, 13215, 11280, 0, 10400, 4800, QStringLiteral("送货单预览"));
    LayoutWriter w(conn, name);
    // The contact, telephone, address and date share the second header band, which saves the third
    // band of the six-line form and leaves the address only 2205 twips.
    labels(w,
           {{"Label4", 567, 0, 9075, 405, "C", "T", "发货单", nullptr},
            {"Label69", 10370, 430, 300, 1050, "C", "L", "一联白存根", "g"},
            {"Label12", 150, 520, 1000, 0, "L", "H", "收货单位", nullptr},
            {"Label67", 4340, 520, 900, 0, "L", "H", "订 单 号", nullptr},
            {"Label9", 7700, 520, 1000, 0, "L", "H", "发货单号", nullptr},
            {"Label104", 1200, 570, 2810, 250, "C", "S", nullptr, nullptr},
            {"Label68", 5360, 570, 2200, 250, "C", "", nullptr, nullptr},
            {"Label29", 8780, 570, 1500, 250, "C", "", nullptr, nullptr},
            {"Label11", 150, 950, 1000, 0, "L", "H", "联 系 人", nullptr},
            {"Label10", 2340, 950, 550, 0, "L", "H", "电话", nullptr},
            {"Label97", 4340, 950, 1000, 0, "L", "H", "收货地址", nullptr},
            {"Label2", 7700, 950, 1000, 0, "L", "H", "发货日期", nullptr},
            {"Label102", 1200, 970, 1000, 0, "C", "S", nullptr, nullptr},
            {"Label27", 2960, 970, 1300, 0, "C", "S", nullptr, nullptr},
            {"Label30", 5360, 970, 2205, 0, "C", "S", nullptr, nullptr},
            {"Label3", 8780, 970, 1500, 0, "C", "S", nullptr, nullptr},
            {"Label13", 90, 1320, 495, 0, "L", "H", "序号", nullptr},
            {"Label48", 650, 1320, 1200, 0, "C", "H", "工单号", nullptr},
            {"Label14", 1940, 1320, 1900, 0, "C", "H", "名称", nullptr},
            {"Label16", 3940, 1320, 1400, 0, "C", "H", "规格", nullptr},
            {"Label5", 5450, 1320, 795, 0, "C", "H", "单位", nullptr},
            {"Label17", 6340, 1320, 700, 0, "C", "H", "数量", nullptr},
            {"Label18", 7150, 1320, 700, 0, "C", "H", "单价", nullptr},
            {"Label19", 7900, 1320, 1050, 0, "L", "H", "合计金额", nullptr},
            {"Label51", 8900, 1320, 1360, 0, "C", "H", "备注", nullptr}});
    // The ninth column is left out here and written by the three calls that follow, because its
    // names come from a table of their own. The list therefore still matches the eight names per
    // row.
    lineRows(w, {1700, 2100, 2500},
             {{60, 495, ""},
              {650, 1240, ""},
              {1940, 1900, "S"},
              {3940, 1400, "S"},
              {5450, 795, "S"},
              {6340, 700, "S"},
              {7150, 700, ""},
              {7900, 900, ""}},
             true);
    // The tops are the row tops plus the 20 twips that lineRows adds, 1700 + 20 = 1720, so the
    // remark stands level with the values of its line. They are not computed: if the row tops
    // move, these three must be moved by hand.
    w.label(deliveryRemarkLabels[0], 8900, 1720, 1360, 300, "C", "");
    w.label(deliveryRemarkLabels[1], 8900, 2120, 1360, 300, "C", "S");
    // The last remark is 285 high instead of 300, ending at 2805, above the rule at 2850.
    w.label(deliveryRemarkLabels[2], 8900, 2520, 1360, 285, "C", "S");
    // There are three copy markers here, and the customer's copy is the second. Label72 and
    // Label71 thus carry other captions than in the four-part forms, so their texts can't be
    // shared.
    labels(w,
           {{"Label72", 10370, 1800, 300, 1050, "C", "L", "二联红客户", "g"},
            {"Label1", 7140, 2920, 1110, 0, "L", "H", "服务电话", nullptr},
            {"Label73", 60, 2950, 495, 0, "L", "SB", "总额", nullptr},
            {"Label85", 500, 2950, 810, 0, "L", "SB", "(大写)", nullptr},
            {"Label74", 1350, 2950, 3105, 0, "L", "S", nullptr, nullptr},
            {"Label86", 4550, 2950, 495, 0, "L", "SB", "总额", nullptr},
            {"Label87", 5000, 2950, 765, 0, "L", "SB", "(小写)", nullptr},
            {"Label78", 5690, 2950, 1110, 0, "C", "S", nullptr, nullptr},
            {"Label75", 6750, 2950, 375, 0, "L", "S", "元", nullptr},
            {"Label28", 8100, 2950, 2100, 360, "C", "S", nullptr, "g"},
            {"Label71", 10370, 3100, 300, 1050, "C", "L", "三联黄回执", "g"},
            {"Label22", 60, 3300, 705, 0, "C", "SB", "备注:", nullptr},
            {"Label24", 750, 3300, 9495, 840, "L", "", nullptr, "g"},
            {"Label94", 100, 4250, 1590, 0, "L", "SB", "收货人签字：", nullptr},
            {"Label21", 2635, 4250, 1005, 0, "L", "SB", "送货人：", nullptr},
            {"Label95", 3566, 4250, 1140, 0, "L", "S", nullptr, nullptr},
            {"Label23", 5369, 4250, 1005, 330, "L", "SB", "制单人：", nullptr},
            {"Label96", 6412, 4250, 1140, 0, "L", "S", nullptr, nullptr},
            {"Label15", 8050, 4250, 1200, 330, "L", "SB", "制单日期：", nullptr},
            {"Label8", 9147, 4250, 1140, 0, "L", "S", nullptr, nullptr}});
    // The rows are 400 high, from 1650 to 2850; the totals and the remark bands follow, and the
    // frame closes at 4200.
    w.hlines({480, 870, 1280, 1650, 2050, 2450, 2850, 3250, 4200}, 50, 10310);
    // The dividers at 2268 and 2900 exist only from 870 to 1280, to cut the telephone cell out of
    // the second header band. The one at 8850 opens the remark column, which ends at the frame.
    vlines(w, {{50, 480, 3720},    {10310, 480, 3720}, {1100, 480, 810},   {4280, 480, 810},   {5300, 480, 810},
               {7600, 480, 810},   {8740, 480, 810},   {2268, 870, 410},   {2900, 870, 410},   {600, 1280, 1570},
               {1900, 1280, 1570}, {3900, 1280, 1570}, {5400, 1280, 1570}, {6300, 1280, 1570}, {7100, 1280, 1570},
               {7870, 1280, 1570}, {8850, 1280, 1570}, {1240, 2850, 400},  {4500, 2850, 400},  {5690, 2850, 400},
               {7100, 2850, 400},  {8090, 2850, 400}});
}

// The footer of the five- and three-line forms, `dy` twips below the five-line form's.
void shortFormFooter(LayoutWriter& w, int dy)
{
    // Every top in the footer goes through this shift, so the block moves as a whole; a plain
    // number added to the list would stay behind in the compact form. A negative dy moves it up:
    // with -580, 3620 becomes 3040.
    const auto at = [dy](int top) { return top + dy; };
    // Label78 is aligned right and ends at 4780 + 1800 = 6580, so the figure closes up to the 元 at
    // 6650 whatever its length. The ruled lines around the footer are not drawn here; each caller
    // draws its own.
    labels(w,
           {{"Label1", 7460, at(3620), 1110, 0, "L", "H", "服务电话", nullptr},
            {"Label73", 60, at(3660), 495, 0, "C", "SB", "总额", nullptr},
            {"Label74", 650, at(3670), 4005, 0, "L", "S", nullptr, nullptr},
            {"Label78", 4780, at(3670), 1800, 0, "R", "S", nullptr, nullptr},
            {"Label75", 6650, at(3670), 375, 0, "L", "S", "元", nullptr},
            {"Label28", 8504, at(3670), 1710, 0, "C", "", nullptr, nullptr},
            {"Label24", 700, at(4080), 9495, 450, "L", "", nullptr, "g"},
            {"Label22", 60, at(4180), 495, 0, "C", "SB", "备注", nullptr},
            {"Label94", 100, at(4700), 1590, 0, "L", "SB", "收货人签字：", nullptr},
            {"Label21", 2835, at(4700), 1005, 0, "L", "SB", "送货人：", nullptr},
            {"Label95", 3766, at(4700), 1140, 0, "L", "", nullptr, nullptr},
            {"Label23", 5569, at(4700), 1005, 330, "L", "SB", "制单人：", nullptr},
            {"Label96", 6612, at(4700), 1140, 0, "L", "", nullptr, nullptr},
            {"Label15", 8350, at(4700), 1200, 330, "L", "SB", "制单日期：", nullptr},
            {"Label8", 9447, at(4700), 1140, 0, "L", "", nullptr, nullptr}});
}

// The horizontal places are fixed for both callers, the five-line and the compact form. Moving a
// title means moving the same column in their lineRows lists and their vertical lines as well, as
// nothing links the three.
void columnTitles(LayoutWriter& w, int top)
{
    labels(w,
           {{"Label13", 90, top, 495, 0, "L", "H", "序号", nullptr},
            {"Label48", 700, top, 1290, 0, "C", "H", "工单号", nullptr},
            {"Label14", 2180, top, 2505, 0, "C", "H", "名称", nullptr},
            {"Label16", 4780, top, 1500, 0, "C", "H", "规格", nullptr},
            {"Label5", 6400, top, 795, 0, "C", "H", "单位", nullptr},
            {"Label17", 7450, top, 810, 0, "C", "H", "数量", nullptr},
            {"Label18", 8450, top, 810, 0, "C", "H", "单价", nullptr},
            {"Label19", 9360, top, 1050, 0, "L", "H", "合计金额", nullptr}});
}

// The five-line four-part form, always priced.
void fiveLineForm(Connection& conn)
{
    // Unlike the six-line form, this one takes its titles and footer from the shared helpers, so
    // what is written here is only the header, the rows, the copy markers and the ruling.
    const QString name = QStringLiteral("DataReport3");
    reportRow(conn, name, 13215, 8070, 0, 10400, 5400, QStringLiteral("送货单预览"));
    LayoutWriter w(conn, name);
    // The address, telephone, contact and date are packed into one band, which leaves Label30 only
    // 1710 twips for the address, much less than in the other delivery forms.
    labels(w,
           {{"Label4", 567, 0, 9075, 405, "C", "T", "发货单", nullptr},
            {"Label12", 150, 520, 1200, 0, "C", "H", "收货单位", nullptr},
            {"Label104", 1400, 540, 2610, 0, "C", "", nullptr, nullptr},
            {"Label67", 4260, 520, 900, 0, "C", "H", "订单号", nullptr},
            {"Label68", 5400, 540, 1995, 0, "C", "", nullptr, nullptr},
            {"Label9", 7471, 520, 1245, 0, "C", "H", "发货单号", nullptr},
            {"Label29", 8780, 540, 1500, 0, "C", "", nullptr, nullptr},
            {"Label97", 150, 950, 1200, 0, "C", "H", "收货地址", nullptr},
            {"Label30", 1400, 970, 1710, 0, "C", "", nullptr, nullptr},
            {"Label10", 3200, 950, 900, 0, "C", "H", "电    话", nullptr},
            {"Label27", 4150, 970, 1095, 0, "C", "", nullptr, nullptr},
            {"Label11", 5380, 950, 900, 0, "C", "H", "联系人", nullptr},
            {"Label102", 6400, 970, 1000, 0, "C", "", nullptr, nullptr},
            {"Label2", 7471, 950, 1245, 0, "C", "H", "发货日期", nullptr},
            {"Label3", 8780, 970, 1500, 0, "C", "", nullptr, nullptr}});
    // The titles run from 1330 to 1630, inside the band between the rules at 1280 and 1660.
    columnTitles(w, 1330);
    // The tops are uneven, 380 or 390 apart, because they follow the rules. The third line's
    // values run from 2490 to 2790 and the rule beneath is at 2800, so there are only 10 twips to
    // spare there.
    lineRows(w, {1700, 2080, 2470, 2840, 3230},
             {{60, 495, ""},
              {650, 1410, ""},
              {2180, 2505, ""},
              {4780, 1500, ""},
              {6400, 900, ""},
              {7500, 855, ""},
              {8450, 810, ""},
              {9360, 900, ""}},
             true);
    // The footer's own tops were laid out for this form, so the shift is 0.
    shortFormFooter(w, 0);
    // The copy markers stay out of the shared footer because the compact form has none.
    labels(w,
           {{"Label69", 10370, 420, 300, 1050, "C", "L", "一联白存根", "g"},
            {"Label70", 10370, 1500, 300, 1050, "C", "L", "二联红会计", "g"},
            {"Label72", 10370, 2580, 300, 1050, "C", "L", "三联兰客户", "g"},
            {"Label71", 10370, 3650, 300, 1050, "C", "L", "四联黄回执", "g"}});
    // The rules from 1660 to 3580 enclose the five lines; 3580 to 4000 holds the totals and 4000
    // to 4600 the remark.
    w.hlines({480, 870, 1280, 1660, 2040, 2420, 2800, 3190, 3580, 4000, 4600}, 50, 10310);
    // Some lines serve two bands at once: 6350 separates the contact's value in the header and the
    // unit column below. Those at 2100 and 9300 end near 3580, above the totals, so that the
    // amount in Label74 gets one wide cell, while 4730 goes on to part it from the figure in
    // Label78.
    vlines(w,
           {{50, 480, 4120},
            {10310, 480, 4125},
            {1300, 480, 810},
            {4120, 480, 810},
            {5300, 480, 810},
            {8740, 480, 810},
            {7430, 480, 3525},
            {3140, 870, 420},
            {6350, 870, 2715},
            {600, 1280, 3315},
            {2100, 1280, 2295},
            {9300, 1280, 2295},
            {4730, 1280, 2715},
            {8400, 1280, 2715}});
}

// The compact three-line form without an order number.
void compactForm(Connection& conn)
{
    // The layout is the five-line form's moved 200 twips down and shortened by two lines, and the
    // numbers below can be checked against that form.
    const QString name = QStringLiteral("DataReport2");
    reportRow(conn, name, 13215, 6075, 0, 10400, 4440, QStringLiteral("送货单预览"));
    LayoutWriter w(conn, name);
    // With Label67 and Label68 gone, the telephone moves up to the first band. Both bands then
    // have their cells at the same places, 5000 and 6100. The work order column of the lines
    // remains.
    labels(w,
           {{"Label4", 567, 200, 9071, 400, "C", "T", "发货单", nullptr},
            {"Label12", 150, 720, 1200, 0, "C", "H", "收货单位", nullptr},
            {"Label104", 1400, 750, 3500, 0, "C", "", nullptr, nullptr},
            {"Label10", 5000, 720, 1000, 0, "C", "H", "电    话", nullptr},
            {"Label27", 6100, 750, 1300, 0, "C", "", nullptr, nullptr},
            {"Label9", 7471, 720, 1250, 0, "C", "H", "发货单号", nullptr},
            {"Label29", 8780, 750, 1500, 0, "C", "", nullptr, nullptr},
            {"Label97", 150, 1120, 1200, 0, "C", "H", "收货地址", nullptr},
            {"Label30", 1400, 1150, 3500, 0, "C", "", nullptr, nullptr},
            {"Label11", 5000, 1120, 1000, 0, "C", "H", "联系人", nullptr},
            {"Label102", 6100, 1150, 1305, 0, "C", "", nullptr, nullptr},
            {"Label2", 7471, 1120, 1250, 0, "C", "H", "发货日期", nullptr},
            {"Label3", 8780, 1150, 1500, 0, "C", "", nullptr, nullptr}});
    // 1330 in the five-line form plus the 200 twips gives 1530.
    columnTitles(w, 1530);
    // These are the first three tops of the five-line form plus 200: 1700, 2080 and 2470 become
    // 1900, 2280 and 2670. Only the first three rows of the name table are used.
    lineRows(w, {1900, 2280, 2670},
             {{60, 495, ""},
              {650, 1400, ""},
              {2180, 2500, ""},
              {4780, 1500, ""},
              {6400, 900, ""},
              {7500, 850, ""},
              {8450, 800, ""},
              {9360, 900, ""}},
             true);
    // The shift is the 200 twips down less the two missing lines of 390 each: 200 - 780 = -580. It
    // takes the upper rule of the totals from 3580 to 3000, where this form draws it. Another line
    // count needs a new shift.
    shortFormFooter(w, -580);
    // The totals band is 390 high and the remark band 550, against 420 and 600 in the five-line
    // form, so the last two rules are not the old ones less 580.
    w.hlines({680, 1070, 1480, 1860, 2230, 2620, 3000, 3390, 3940}, 50, 10310);
    // The dividers at 4950 and 6060 run through both header bands, 680 to 1480, since the cells
    // line up there. The frame ends at 680 + 3260 = 3940.
    vlines(w,
           {{50, 680, 3260},
            {10310, 680, 3260},
            {1300, 680, 800},
            {4950, 680, 800},
            {6060, 680, 800},
            {8740, 680, 800},
            {7430, 680, 2710},
            {600, 1480, 2460},
            {2100, 1480, 1520},
            {6350, 1480, 1520},
            {9300, 1480, 1520},
            {4730, 1480, 1910},
            {8400, 1480, 1910}});
}

// The logistics note: a ruled page of three product lines under the company's name.
void logisticsNote(Connection& conn)
{
    // The note has its own label names and narrower page, so neither the delivery forms' name
    // table nor their helpers for titles, rows and footer are used.
    const QString name = QStringLiteral("frmWLD");
    reportRow(conn, name, 8475, 4500, 0, 8500, 4500, QStringLiteral(" 物流单 打印"));
    LayoutWriter w(conn, name);
    // The names beginning with Cap and RowNo carry fixed captions and those beginning with lbnr
    // are stored empty, except lbnr25, which holds the 元 after the total. The work order stands
    // once in the header, beside Cap3, and not on each line.
    labels(w,
           {{"Label1", 120, 240, 8295, 255, "C", "", "物流单", nullptr},
            {"Cap1", 240, 720, 1095, 0, "C", "SB", "收货单位：", nullptr},
            {"Cap2", 3880, 720, 735, 0, "L", "SB", "电  话", nullptr},
            {"Cap3", 5920, 720, 1095, 0, "C", "SB", "工 单 号：", nullptr},
            {"Cap4", 240, 1080, 1095, 0, "C", "SB", "收货地址：", nullptr},
            {"Cap5", 3880, 1080, 735, 0, "L", "SB", "联系人：", nullptr},
            {"Cap6", 5920, 1080, 1095, 0, "C", "SB", "交货日期：", nullptr},
            {"Cap7", 120, 1480, 735, 0, "C", "SB", "序号", nullptr},
            {"Cap8", 960, 1480, 2295, 0, "C", "SB", "名称", nullptr},
            {"Cap9", 3480, 1485, 1095, 0, "C", "SB", "规格", nullptr},
            {"Cap10", 4700, 1480, 700, 0, "C", "SB", "单位", nullptr},
            {"Cap11", 5400, 1480, 855, 0, "C", "SB", "数量", nullptr},
            {"Cap12", 6240, 1480, 975, 0, "C", "SB", "单价", nullptr},
            {"Cap13", 7200, 1480, 1215, 0, "C", "SB", "合计金额", nullptr},
            {"RowNo1", 240, 1845, 495, 0, "C", "SB", "1", nullptr},
            {"RowNo2", 240, 2220, 495, 0, "C", "SB", "2", nullptr},
            {"RowNo3", 240, 2580, 495, 0, "C", "SB", "3", nullptr},
            {"Cap17", 240, 3000, 495, 0, "L", "SB", "总额", nullptr},
            {"Cap18", 5640, 3000, 1095, 0, "C", "SB", "服务电话", nullptr},
            {"Cap19", 240, 3580, 495, 0, "L", "SB", "备注", nullptr},
            {"Cap20", 120, 4080, 1400, 0, "L", "SB", "收货人签字：", nullptr},
            {"Cap21", 2400, 4080, 735, 0, "L", "SB", "仓管：", nullptr},
            {"Cap22", 4440, 4080, 1000, 0, "L", "SB", "送货人：", nullptr},
            {"Cap23", 6440, 4080, 1200, 0, "L", "SB", "制单日期：", nullptr},
            {"lbnr0", 1400, 700, 2450, 255, "C", "", nullptr, nullptr},
            {"lbnr4", 4720, 700, 1095, 255, "C", "", nullptr, nullptr},
            {"lbnr2", 7080, 705, 1305, 255, "C", "", nullptr, nullptr},
            {"lbnr1", 1400, 1065, 2450, 255, "C", "", nullptr, nullptr},
            {"lbnr5", 4720, 1065, 1095, 255, "C", "", nullptr, nullptr},
            {"lbnr3", 7080, 1065, 1305, 255, "C", "", nullptr, nullptr},
            {"lbnr19", 900, 3000, 2300, 255, "L", "", nullptr, nullptr},
            {"lbnr20", 3480, 3000, 855, 255, "R", "S", nullptr, nullptr},
            {"lbnr25", 4400, 3000, 315, 255, "L", "SB", "元", nullptr},
            {"lbnr6", 7090, 3000, 1320, 255, "C", "", nullptr, nullptr},
            {"lbnr21", 960, 3480, 7215, 375, "L", "", nullptr, "g"},
            {"lbnr22", 3120, 4080, 1215, 255, "L", "", nullptr, nullptr},
            {"lbnr23", 5280, 4080, 1095, 255, "L", "", nullptr, nullptr},
            {"lbnr24", 7440, 4080, 975, 255, "L", "", nullptr, nullptr}});
    // The value tops are separate from those of RowNo1 to RowNo3, which are 1845, 2220 and 2580,
    // so a moved row has to be changed in both places.
    const int tops[3] = {1875, 2235, 2580};
    const char* const cells[3][6] = {{"lbnr7", "lbnr9", "lbnr11", "lbnr13", "lbnr15", "lbnr17"},
                                     {"lbnr8", "lbnr10", "lbnr12", "lbnr14", "lbnr16", "lbnr18"},
                                     {"lbnr31", "lbnr30", "lbnr29", "lbnr28", "lbnr27", "lbnr26"}};
    // The six columns are those titled by Cap8 to Cap13, from the name to the amount. The row
    // number is not among them.
    const int lefts[6] = {960, 3290, 4680, 5430, 6360, 7245}, widths[6] = {2175, 1400, 735, 795, 735, 1125};
    // Writes the 18 cells without a caption. The bounds 3 and 6 repeat the array sizes, so another
    // line needs a new top, a new row of names and a larger bound together.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            w.label(cells[r][c], lefts[c], tops[r], widths[c], 255, "C", "", QString());
    // The rules reach from 120 to 8400, the frame of this smaller page.
    w.hlines({600, 960, 1320, 1800, 2160, 2520, 2880, 3360, 3940}, 120, 8400);
    // The line at 4680 runs from 600 to 2880 and serves both the telephone's value in the header
    // and the border between specification and unit. The one at 6960 stands only in the totals
    // band, 2880 to 3360, before the service number's value.
    vlines(w,
           {{120, 600, 3340},
            {8400, 600, 3340},
            {1320, 600, 720},
            {3840, 600, 720},
            {5880, 600, 720},
            {7035, 600, 720},
            {4680, 600, 2280},
            {840, 1320, 2620},
            {3240, 1320, 2040},
            {5400, 1320, 2040},
            {6240, 1320, 1560},
            {7200, 1320, 1560},
            {6960, 2880, 480}});
}

// The five layouts are stored under five different names and share no state but the connection, so
// none relies on another having run before it. The template options have no effect on them.
void seed(Connection& conn, const TemplateOptions&)
{
    sixLineForm(conn);
    remarkForm(conn);
    fiveLineForm(conn);
    compactForm(conn);
    logisticsNote(conn);
}

}   // namespace

// The functions are handed over, not called, so nothing is read or written here. The null in the
// second place says that this module brings no tables: the views read tables such as Gy_InOutMain
// and Xs_ConsignBillMain that have to come from elsewhere.
TemplateModule shippingModule() { return {QStringLiteral("shipping"), nullptr, views, seed}; }

}   // namespace qorv::account
