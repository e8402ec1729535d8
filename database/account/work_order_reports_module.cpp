// The stored report layouts the work order prints on (DReport, DReportYS, gddy) and the two print
// views of a work order's materials and process steps. A layout is data: the report's settings
// in Xt_StoredReport and its controls, in the order they print, in Xt_StoredReportControl.
// Lengths are twips measured from the top-left corner of the section.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

#include <initializer_list>
#include <vector>

namespace qorv::account {

namespace {

// Declares the two report-layout tables and two print views, and fills the tables with three fixed
// layouts: DReport and DReportYS for the whole work order and gddy for one component. Each layout
// function writes its report row first, then issues labels, cells, shapes, images and rules
// through one LayoutWriter, so the order of the calls is the order of the controls. All positions
// are literal numbers, and the ruled lines are separate controls from the text they enclose.
// Moving a row or column therefore means changing the cells, their captions and the matching rules
// together.
Table storedReport()
{
    // clang-format off
    return Table("Xt_StoredReport")
        .varchar("ReportName", 30).notNull()
        .nvarchar("PreviewCaption", 50)
        .integer("PreviewWidth").notNull().defaultValue(0)
        .integer("PreviewHeight").notNull().defaultValue(0)
        .smallint("PreviewState").notNull().defaultValue(0)   // 0 normal, 2 maximised
        .integer("ReportWidth").notNull().defaultValue(0)
        .integer("MarginLeft").notNull().defaultValue(0)
        .integer("MarginRight").notNull().defaultValue(0)
        .integer("MarginTop").notNull().defaultValue(0)
        .integer("MarginBottom").notNull().defaultValue(0)
        .varchar("SectionName", 30)
        .integer("SectionHeight").notNull().defaultValue(0)
        .nvarchar("FontName", 50)
        .floating("FontSize")
        .bit("FontBold").notNull().defaultValue(0)
        .primaryKey({"ReportName"});
    // clang-format on
}

// Kind: "label", "line", "shape" or "image". Align: "L", "R" or "C". A control without a font
// name takes the report's font. Boxed: a label drawn with a frame.
Table storedReportControl()
{
    // clang-format off
    return Table("Xt_StoredReportControl")
        .varchar("ReportName", 30).notNull()
        .integer("Seq").notNull()
        .varchar("Kind", 10).notNull()
        .varchar("ControlName", 30).notNull()
        .integer("LeftPos").notNull().defaultValue(0)
        .integer("TopPos").notNull().defaultValue(0)
        .integer("Width").notNull().defaultValue(0)
        .integer("Height").notNull().defaultValue(0)
        .varchar("Align", 1)
        .nvarchar("FontName", 50)
        .floating("FontSize")
        .bit("FontBold").notNull().defaultValue(0)
        .nvarchar("Caption", 200)
        .bit("Hidden").notNull().defaultValue(0)
        .bit("Grows").notNull().defaultValue(0)
        .bit("Boxed").notNull().defaultValue(0)
        .primaryKey({"ReportName", "Seq"});
    // clang-format on
}

// No foreign key is declared between the two tables, so these definitions alone do not stop a
// control row from naming a report that has no row. The control key is ReportName plus Seq, so a
// ControlName used twice in one layout is not rejected either.
QVector<Table> tables() { return {storedReport(), storedReportControl()}; }

// The print views of a work order: material and step rows with the numbers of their component's
// print record (cut size, cut count, imposition count, colours, plate mounting; 0 without one).
QVector<ViewDef> views()
{
    // Both views use a left join on the work order number and component name, so a material or
    // step row without a matching component record still appears, with its numbers as 0. The
    // column zbfs has no COALESCE and is null for such a step. If two component records shared the
    // same scdh and bjmc, each matching row would come out twice.
    return {
        {QStringLiteral("yw_gongdanWL"),
         QStringLiteral("SELECT w.scdh, w.sx, w.bjname, w.wlbm, w.wlmc, w.wlgg, w.wldw, w.zs, w.jfs, w.sfzdz, "
                        "w.beizhu, COALESCE(b.kzks, 0) AS kzks, COALESCE(b.pbsl, 0) AS pbsl, "
                        "COALESCE(b.kzccc, 0) AS kzccc, COALESCE(b.kzcck, 0) AS kzcck "
                        "FROM YW_printGDsubWL w LEFT JOIN YW_printGDBJ b ON b.scdh = w.scdh AND b.bjmc = w.bjname")},
        {QStringLiteral("yw_gongdanGX"),
         QStringLiteral("SELECT g.gdid, g.scdh, g.bjname, g.gxbm, g.gxmc, g.gxfl, g.jgjx, g.jgsl, g.fhs, g.dw, "
                        "g.gyyq, g.sfzd, g.sfwf, COALESCE(b.kzccc, 0) AS kzccc, COALESCE(b.kzcck, 0) AS kzcck, "
                        "COALESCE(b.zmys, 0) AS zmys, COALESCE(b.fmys, 0) AS fmys, COALESCE(b.zmzs, 0) AS zmzs, "
                        "COALESCE(b.fmzs, 0) AS fmzs, b.zbfs "
                        "FROM YW_printGDsubGX g LEFT JOIN YW_printGDBJ b ON b.scdh = g.scdh AND b.bjmc = g.bjname")},
    };
}

// A table column's data cells: the stem followed by the row number from 1.
void cells(LayoutWriter& w, const char* stem, int left, int width, const std::vector<int>& tops,
           const std::vector<int>& heights, bool grows, const std::vector<int>& widths = {},
           const QString& blankFrom2 = {})
{
    // The number of rows comes from tops alone; widths and heights may be shorter. With the stem
    // "bjwl" and six tops the names run from bjwl1 to bjwl6.
    for (size_t i = 0; i < tops.size(); ++i) {
        const QString name = QString::fromLatin1(stem) + QString::number(i + 1);
        // A zero or an absent entry in widths means the column's normal width. For "ks" in DReport
        // the width is 400 and the list is {0, 0, 0, 0, 405, 405}, so rows 1 to 4 get 400 and rows
        // 5 and 6 get 405.
        const int cw = i < widths.size() && widths[i] > 0 ? widths[i] : width;
        // Rows beyond the end of heights reuse its last entry, so {300} serves a whole column
        // while {255, 255, 240, 240} sets each row. The list must hold at least one entry, because
        // size() - 1 is unsigned and wraps on an empty one. Row 1 gets an empty string as its last
        // argument and later rows get blankFrom2: with " " jfs1 stays empty and jfs2 onwards get
        // one space.
        w.cell(name, left, tops[i], cw, heights[i < heights.size() ? i : heights.size() - 1], grows,
               i > 0 ? blankFrom2 : QString());
    }
}

// The work order's first (second = false) or second print. The second differs in its row
// counts, the product number above the frame and the blocks below the tables.
void workOrderLayout(Connection& conn, bool second)
{
    // The name selects the stored report and is the only link between the report row and the
    // controls written after it, so both calls below must use the same one.
    const QString name = second ? QStringLiteral("DReportYS") : QStringLiteral("DReport");
    // The last number has to leave room for the lowest control. In DReportYS that is the hidden
    // price line, which ends at 15033 + 300 = 15333, within 15390. In DReport it is the signature
    // values, which end at 14904 + 360 = 15264, within 15345.
    reportRow(conn, name, second ? 11880 : 12255, 12990, 0, second ? 10890 : 11323, second ? 15390 : 15345);
    LayoutWriter w(conn, name);

    // Title band.
    w.label("Label3", 100, 183, 600, 300, "L", "H", QStringLiteral("部件:"), "h");
    // The component title is written hidden in both work order prints, caption and value alike,
    // while gddy writes the same two controls visible. Showing one here without the other would
    // leave a caption with no value or the reverse.
    w.label("Label77", 700, 233, 1605, 300, "L", "D", {}, "hg");
    w.label("Label4", 2268, 420, 6803, 450, "C", "T", QStringLiteral("生产工单"));
    // The box comes before the label that lies on the same spot, so the label prints over it. The
    // same pairing repeats for Shape1 and Label52; the two labels have no caption here, and the
    // words beside the boxes are separate labels.
    w.shape("Shape2", 9260, 450, 225, 225);
    w.label("Label66", 9240, 450, 240, 255, "C", "SB");
    w.label("Label65", 9600, 420, 615, 300, "L", "H", QStringLiteral("加急"));
    w.shape("Shape1", 9260, 797, 225, 225);
    w.label("Label52", 9240, 800, 255, 255, "C", "SB");
    w.label("Label50", 9600, 760, 945, 300, "L", "H", QStringLiteral("整单外发"));
    // The product number sits above the frame here, ending at 739 + 300 = 1039 where the top rule
    // is at 1134, and it is written hidden. DReport has the same two control names visible inside
    // the header grid instead.
    if (second) {
        w.label("Label14", 93, 739, 960, 300, "R", "H", QStringLiteral("产品编号"), "h");
        w.label("Label71", 1163, 739, 1200, 300, "C", "D", {}, "h");
    }

    // Header grid.
    const int x47 = second ? 3230 : 3200;
    w.label("Label9", 150, 1200, 945, 300, "L", "H", QStringLiteral("施工单号"));
    w.label("Label70", 1260, 1200, 1950, 300, "L", "D");
    // The order number and contact captions both take their left edge from x47, which keeps them
    // aligned with each other; it is 30 twips further right in DReportYS.
    w.label("Label47", x47, 1200, 840, 300, "C", "H", QStringLiteral("订单号"));
    w.label("Label51", 4100, 1230, 1455, 300, "C", "D");
    w.label("Label12", 5650, 1200, 980, 300, "L", "H", QStringLiteral("开单日期"));
    w.label("Label79", 6690, 1230, 1250, 300, "C", "D");
    w.label("Label13", 8030, 1200, 1005, 300, "C", "H", QStringLiteral("交货日期"));
    w.label("Label80", 9100, 1230, 1200, 300, "C", "D");
    w.label("Label8", 150, 1600, 945, 300, "L", "H", QStringLiteral("客户名称"));
    w.label("Label37", 1260, 1600, 2000, 300, "L", "D");
    w.label("Label10", x47, 1620, 840, 300, "C", "H", QStringLiteral("联系人"));
    w.label("Label72", 4110, 1620, 1460, 300, "C", "D");
    w.label("Label5", 5650, 1620, 980, 300, "L", "H", QStringLiteral("联系电话"));
    w.label("Label73", 6690, 1620, 1250, 300, "C", "D");
    w.label("Label82", 8080, 1620, 900, 300, "C", "H", QStringLiteral("业务员"));
    w.label("Label83", 9100, 1620, 1200, 300, "C", "D");
    w.label("Label7", 150, 2030, 1000, 300, "L", "H", QStringLiteral("产品名称"));
    w.label("Label69", 1260, 2030, 3000, 300, "L", "D");
    // The page caption has a different control name in each print, so anything addressing it by
    // name must know which layout it has. Label56 also exists in gddy, but there it is a hidden
    // cell of the third press row.
    if (second)
        w.label("Label54", 4400, 2030, 500, 300, "L", "H", QStringLiteral("页码"));
    else
        w.label("Label56", 4400, 2030, 495, 300, "L", "H", QStringLiteral("页码"));
    w.label("Label55", 4950, 2050, 600, 300, "C", "D");
    w.label("Label6", 5650, 2030, 980, 300, "L", "H", QStringLiteral("产品数量"));
    w.label("Label74", 6690, second ? 2050 : 2030, 1250, 300, "C", "D");
    w.label("Label2", 8030, 2030, 1005, 300, "C", "H", QStringLiteral("产品尺寸"));
    w.label("Label81", 9100, second ? 2050 : 2030, 1300, 300, "C", "D", {}, "g");
    w.label("Label18", 150, 2440, 960, 300, "L", "H", QStringLiteral("包装要求"));
    w.label("Label20", 1260, 2440, 1950, 300, "L", "D");
    w.label("Label38", 3350, 2440, 960, 300, "L", "H", QStringLiteral("送货方式"));
    w.label("Label75", 4400, 2440, 1155, 300, "C", "D");
    w.label("Label39", 5650, 2440, 980, 300, "L", "H", QStringLiteral("送货地址"));
    // DReportYS has no product number in this row, so the address can run to 6690 + 3700 = 10390,
    // just inside the right edge at 10420. In DReport it must end at 7940, before the rule at
    // 8000. The rules at 8000 and 9050 therefore stop at 2370 in DReportYS, above this row.
    w.label("Label78", 6690, 2440, second ? 3700 : 1250, 300, "L", "D");
    if (!second) {
        w.label("Label14", 8030, 2440, 960, 300, "R", "H", QStringLiteral("产品编号"));
        w.label("Label71", 9100, 2440, 1200, 300, "C", "D");
    }

    // Page-count row, prepress row and side captions.
    w.label("Label1", 167, 3000, 825, 300, "C", "H", QStringLiteral("P数"));
    w.label("Label76", 1260, 2850, 9100, 552, "L", "D", {}, "g");
    w.label("Label17", 300, 3840, 600, 300, "L", "H", QStringLiteral("印 前"));
    w.label("lblyqgx", 1260, 3590, 9110, 880, "L", "S", {}, "g");
    // These captions sit in the strip between the rules at 50 and 400: 100 + 285 = 385. They stand
    // higher in DReportYS because its paper table has four rows against six, which moves the press
    // table up.
    w.label("Label16", 100, second ? 5233 : 5600, 285, 795, "L", "H", QStringLiteral("用"), "g");
    w.label("Label36", 100, second ? 5833 : 6300, 285, 495, "L", "H", QStringLiteral("料"), "g");
    w.label("Label21", 100, second ? 7700 : 8200, 285, 1005, "L", "H", QStringLiteral("印刷要求"), "g");

    // Paper table.
    if (!second) {
        // DReport gives the paper table six rows and the press table four; DReportYS has it the
        // other way round. The two branches also differ in column positions, so a change to one
        // print does not carry over to the other.
        w.label("Label25", 550, 4633, 600, 300, "C", "H", QStringLiteral("部件"));
        w.label("Label26", 1240, 4633, 1590, 300, "C", "H", QStringLiteral("纸张名称"));
        w.label("Label27", 2950, 4633, 900, 300, "C", "H", QStringLiteral("规格"));
        w.label("Label28", 3920, 4633, 900, 300, "L", "H", QStringLiteral("  用纸数"));
        w.label("Label29", 4800, 4633, 800, 300, "L", "H", QStringLiteral(" 加放数"));
        w.label("Label15", 5640, 4633, 900, 300, "C", "H", QStringLiteral("合计"));
        w.label("Label91", 6630, 4633, 495, 300, "L", "H", QStringLiteral("开纸"));
        w.label("Label92", 7140, 4633, 495, 300, "L", "H", QStringLiteral("联版"));
        w.label("Label46", 7670, 4633, 990, 300, "L", "H", QStringLiteral("开纸尺寸"));
        w.label("Label30", 8630, 4633, 1750, 300, "C", "H", QStringLiteral("备注"));
        // Each top leaves its cell between two rules drawn at the end of this function. Row 1
        // spans 5050 to 5350 between 4949 and 5379, and row 6 spans 7200 to 7500 between 7099 and
        // 7533. The steps between rows are not equal, so a new row needs its own top and its own
        // rule.
        const std::vector<int> tops = {5050, 5470, 5890, 6340, 6760, 7200};
        const std::vector<int> h = {300};
        cells(w, "bjwl", 430, 735, tops, h, true);
        cells(w, "zzmc", 1240, 1590, tops, h, true);
        cells(w, "zzgg", 2950, 900, tops, h, true);
        cells(w, "yzzs", 3920, 840, tops, h, true);
        cells(w, "jfs", 4850, 700, tops, h, true, {}, QStringLiteral(" "));
        cells(w, "jfhj", 5640, 900, tops, h, true);
        cells(w, "ks", 6630, 400, tops, h, true, {0, 0, 0, 0, 405, 405});
        cells(w, "bs", 7140, 400, tops, h, true, {0, 0, 0, 0, 390, 390});
        // kzsl stands left of kzcc here, at 7670 and 8630, but DReportYS puts kzcc first, at 8200
        // and 9350 for kzsl. The stem does not tell which column a value prints in, so check the
        // layout before moving either.
        cells(w, "kzsl", 7670, 900, tops, h, true);
        cells(w, "kzcc", 8630, 1750, tops, h, true);
    } else {
        w.label("Label25", 550, 4633, 600, 300, "C", "H", QStringLiteral("部件"));
        w.label("Label26", 1240, 4633, 1590, 300, "C", "H", QStringLiteral("纸张名称"));
        w.label("Label27", 2950, 4633, 1095, 300, "C", "H", QStringLiteral("规格"));
        w.label("Label28", 4180, 4633, 900, 300, "L", "H", QStringLiteral("  用纸数"));
        w.label("Label29", 5120, 4633, 810, 300, "L", "H", QStringLiteral(" 加放数"));
        w.label("Label15", 6000, 4633, 900, 300, "C", "H", QStringLiteral("合计"));
        w.label("Label91", 7000, 4633, 495, 300, "L", "H", QStringLiteral("开纸"));
        w.label("Label92", 7580, 4633, 495, 300, "L", "H", QStringLiteral("联版"));
        w.label("Label30", 8200, 4633, 1000, 300, "C", "H", QStringLiteral("开纸尺寸"));
        w.label("Label46", 9370, 4633, 990, 300, "L", "H", QStringLiteral("开纸数量"));
        // Four rows fit between the rules at 4949 and 6601. The last one is 240 high and ends at
        // 6293 + 240 = 6533, which keeps it above the closing rule.
        const std::vector<int> tops = {5063, 5463, 5863, 6293};
        const std::vector<int> h = {255, 255, 240, 240};
        cells(w, "bjwl", 430, 735, tops, h, true);
        cells(w, "zzmc", 1240, 1590, tops, h, true);
        cells(w, "zzgg", 2950, 1095, tops, h, true);
        cells(w, "yzzs", 4180, 840, tops, h, true);
        cells(w, "jfs", 5120, 780, tops, h, true, {}, QStringLiteral(" "));
        cells(w, "jfhj", 6000, 900, tops, h, true);
        cells(w, "ks", 7020, 400, tops, h, true);
        cells(w, "bs", 7600, 400, tops, h, true);
        cells(w, "kzcc", 8200, 950, tops, h, true);
        cells(w, "kzsl", 9350, 1005, tops, h, true);
    }

    // Press table.
    const int headTop = second ? 6733 : 7663;
    // headTop places the caption row between the rule that closes the paper table and the first
    // press rule: 7663 to 7963 lies between 7533 and 8000 in DReport, and 6733 to 7033 between
    // 6601 and 7060 in DReportYS.
    w.label("Label31", 550, headTop, 600, 300, "C", "H", QStringLiteral("部件"));
    w.label("Label33", 1500, headTop, 1005, 300, "L", "H", QStringLiteral("印刷机台"));
    w.label("Label85", 2810, headTop, 1005, 300, "L", "H", QStringLiteral("上机尺寸"));
    w.label("Label32", 3960, headTop, 990, 300, "C", "H", QStringLiteral("上机张数"));
    w.label("Label86", 5090, headTop, 795, 300, "L", "H", QStringLiteral("加放数"));
    w.label("Label53", 6080, headTop, 795, 300, "C", "H", QStringLiteral("合计"));
    if (!second) {
        w.label("Label34", 6950, headTop, 1110, 300, "L", "H", QStringLiteral(" 正反印色"));
        w.label("Label35", 8050, headTop, 990, 300, "L", "H", QStringLiteral("正反专色"));
        w.label("Label11", 9210, headTop, 1095, 300, "C", "H", QStringLiteral("装版方式"));
    } else {
        w.label("Label34", 7000, headTop, 1110, 300, "L", "H", QStringLiteral(" 正反印色"));
        w.label("Label35", 8200, headTop, 990, 300, "L", "H", QStringLiteral("正反专色"));
        w.label("Label11", 9400, headTop, 990, 300, "L", "H", QStringLiteral("装版方式"));
    }
    // The press columns below share this list, so its length sets the row count for the whole
    // table. DReportYS gets six rows and DReport four, and each top has a rule just above it: 7173
    // follows 7060, and 8103 follows 8000.
    const std::vector<int> pressTops =
        second ? std::vector<int> {7173, 7643, 8103, 8573, 9030, 9450} : std::vector<int> {8103, 8573, 9033, 9500};
    const std::vector<int> ph = {255};
    // Only DReportYS overrides widths: rows 1 to 3 keep 735, row 4 gets 740 and rows 5 and 6 get
    // 750. The empty list for DReport leaves all four rows at 735.
    cells(w, "bjys", 430, 735, pressTops, ph, true,
          second ? std::vector<int> {0, 0, 0, 740, 750, 750} : std::vector<int> {});
    cells(w, "ysjt", 1213, 1440, pressTops, ph, true);
    cells(w, "sjcc", 2790, 990, pressTops, ph, true);
    cells(w, "sjzs", 3960, 900, pressTops, ph, true);
    cells(w, "ysfs", 4980, 900, pressTops, ph, true);
    cells(w, "yshj", 6000, 900, pressTops, ph, true);
    // The last three columns are written with grows off, unlike the press columns before them, and
    // their left edges and widths differ between the two prints to suit the captions above.
    if (!second) {
        cells(w, "yszfs", 7000, 945, pressTops, ph, false);
        cells(w, "yszs", 8050, 1005, pressTops, ph, false);
        cells(w, "zbfs", 9210, 1095, pressTops, ph, false);
    } else {
        cells(w, "yszfs", 7000, 1005, pressTops, ph, false);
        cells(w, "yszs", 8180, 1005, pressTops, ph, false);
        cells(w, "zbfs", 9300, 1050, pressTops, ph, false);
    }

    // Lower blocks and the signature line.
    if (!second) {
        // Each text block is sized to end above the next full-width rule: gyyq at 9940 + 750 =
        // 10690 before 10734, lblhjgxm at 13222 before 13230, Label60 at 14670 before 14734. The
        // margin under lblhjgxm is only 8 twips, so making it taller means moving the rule too.
        w.label("gyyq", 1260, 9940, 9120, 750, "L", "D");
        w.label("Label19", 180, 10205, 1005, 300, "L", "H", QStringLiteral("印刷工艺"));
        w.label("lblhjgxm", 1260, 10772, 9090, 2450, "L", "S");
        w.label("Label40", 567, 11350, 345, 1395, "L", "H", QStringLiteral("后加工项目"));
        // The unit price and total are hidden and lie inside the post-press block, which runs from
        // 10772 to 13222. Clearing the hidden flag alone would print them over that text.
        // DReportYS keeps them at 15033, below the signature line.
        w.label("Label22", 2704, 12765, 495, 300, "L", "H", QStringLiteral("单价"), "h");
        w.label("Label24", 3204, 12765, 1005, 300, "R", "D", {}, "hg");
        w.label("Label23", 4364, 12765, 810, 300, "L", "H", QStringLiteral("总金额"), "h");
        w.label("Label41", 5184, 12765, 1605, 300, "R", "D", {}, "hg");
        w.label("Label60", 1260, 13300, 9090, 1370, "L", "S", {}, "g");
        w.label("Label59", 70, 13830, 1100, 300, "C", "H12", QStringLiteral("说明要求"));
    } else {
        w.label("gyyq", 1260, 9900, 9120, 600, "L", "D");
        w.label("Label19", 160, 10070, 1005, 300, "L", "H", QStringLiteral("印刷工艺"));
        w.label("lblhjgxm", 1250, 10700, 9090, 2380, "L", "S");
        w.label("Label40", 567, 11005, 345, 1395, "L", "H", QStringLiteral("后加工项目"));
        w.label("Label22", 4405, 15033, 495, 300, "L", "H", QStringLiteral("单价"), "h");
        w.label("Label24", 4905, 15033, 1005, 300, "R", "D", {}, "hg");
        w.label("Label23", 6065, 15033, 810, 300, "L", "H", QStringLiteral("总金额"), "h");
        w.label("Label41", 6885, 15033, 1605, 300, "R", "D", {}, "hg");
        w.label("Label60", 1260, 13200, 9095, 1400, "L", "S", {}, "g");
        w.label("Label59", 100, 13700, 1080, 360, "C", "H12", QStringLiteral("说明要求"));
    }
    // Both prints share this line, so it must clear the lower of their closing rules, 14734 in
    // DReport and 14700 in DReportYS.
    w.label("Label42", 567, 14867, 720, 300, "L", "H", QStringLiteral("制单："));
    w.label("Label44", 1300, 14904, 1500, 360, "L", "S");
    w.label("Label48", 3350, 14867, 1200, 300, "L", "H", QStringLiteral("制单日期："));
    w.label("Label49", 4500, 14904, 3000, 300, "L", "S");
    w.label("Label43", 8205, 14867, 720, 300, "L", "H", QStringLiteral("审核："));
    w.label("Label45", 9038, 14904, 1305, 360, "L", "S");

    // Rules.
    if (!second) {
        // A horizontal rule takes its height first, then its left and right ends. Rules inside the
        // tables begin at 400 instead of 50, which leaves the side strip undivided for the
        // captions that span several rows.
        w.hlines({1134, 1551, 1960, 2370, 2787, 3500}, 50, 10420);
        w.hline(4535, 50, 10430);
        w.hlines({4949, 5379, 5809, 6239, 6669, 7099}, 400, 10420);
        w.hline(7533, 50, 10430);
        w.hlines({8000, 8467, 8926, 9393}, 400, 10420);
        w.hline(9866, 50, 10420);
        w.hlines({10734, 13230, 14734}, 50, 10430);
        w.vline(50, 1134, 14734);
        w.vline(400, 4535, 9870);
        w.vline(1200, 1134, 14734);
        w.vline(2700, 7533, 9866);
        w.vline(2900, 4535, 7533);
        // The line at 3250 is drawn in two pieces with a gap from 1960 to 2370, because the
        // product name in that row runs from 1260 to 4260 and would be crossed by a single line.
        w.vline(3250, 1134, 1960);
        w.vline(3250, 2370, 2787);
        w.vline(3880, 4535, 7533);
        w.vline(3880, 7533, 9866);
        w.vline(4050, 1134, 1960);
        w.vline(4350, 1960, 2380);
        w.vline(4350, 2370, 2787);
        w.vline(4800, 4535, 7533);
        w.vline(4917, 1960, 2380);
        w.vline(4950, 7533, 9866);
        w.vline(5580, 4535, 7533);
        w.vline(5600, 1134, 2787);
        w.vline(5930, 7533, 9866);
        w.vline(6580, 4535, 7533);
        w.vline(6640, 1134, 2787);
        w.vline(6950, 7533, 9866);
        w.vline(7090, 4535, 7533);
        w.vline(7600, 4535, 7533);
        w.vline(8000, 1134, 2787);
        w.vline(8000, 7533, 9866);
        w.vline(8600, 4535, 7533);
        w.vline(9050, 1134, 2787);
        w.vline(9100, 7533, 9866);
        w.vline(10420, 1134, 14734);
    } else {
        // These heights belong to the four paper rows and six press rows of this print, and the
        // frame closes at 14700, so the verticals on both edges end there as well.
        w.hlines({1134, 1551, 1960, 2370, 2787, 3500}, 50, 10420);
        w.hline(4535, 50, 10430);
        w.hlines({4949, 5396, 5775, 6188}, 400, 10420);
        w.hline(6601, 50, 10430);
        w.hlines({7060, 7533, 8000, 8467, 8926, 9360}, 400, 10420);
        w.hlines({9780, 10600, 13160, 14700}, 50, 10420);
        w.vline(50, 1134, 14700);
        w.vline(400, 4535, 9790);
        w.vline(1200, 1134, 14700);
        w.vline(2700, 6601, 9780);
        w.vline(2900, 4535, 6605);
        w.vline(3250, 1134, 1960);
        w.vline(3250, 2370, 2787);
        w.vline(3880, 6601, 9780);
        w.vline(4050, 1134, 1960);
        w.vline(4120, 4535, 6605);
        w.vline(4350, 1960, 2380);
        w.vline(4350, 2370, 2787);
        w.vline(4917, 1960, 2377);
        w.vline(4950, 6601, 9780);
        w.vline(5080, 4535, 6605);
        w.vline(5600, 1134, 2787);
        // This column edge is common to the paper and press tables, so one line runs through both.
        // DReport needs separate lines because its paper table has an edge at 5580 and its press
        // table at 5930.
        w.vline(5930, 4535, 9799);
        w.vline(6640, 1134, 2787);
        w.vline(6950, 4535, 9799);
        w.vline(7500, 4535, 6605);
        w.vline(8000, 1134, 2370);
        w.vline(8080, 4535, 6605);
        w.vline(8080, 6601, 9780);
        w.vline(9050, 1134, 2370);
        w.vline(9240, 4535, 9799);
        w.vline(10420, 1134, 14700);
    }
}

// The work order of one component, with its cutting and imposition diagrams.
void componentLayout(Connection& conn)
{
    const QString name = QStringLiteral("gddy");
    // The third number is 2 where the work order prints pass 0; PreviewState uses 2 for maximised.
    // The lowest controls end at 15600 + 300 = 15900, within the last number, 16035.
    reportRow(conn, name, 12240, 12990, 2, 11505, 16035);
    LayoutWriter w(conn, name);

    // Title band.
    w.label("Label4", 2330, 567, 6840, 450, "C", "T", QStringLiteral("生产工单"));
    w.label("Label3", 100, 750, 600, 300, "L", "H", QStringLiteral("部件:"));
    w.label("Label77", 700, 800, 1600, 300, "L", "D", {}, "g");
    w.shape("Shape1", 9260, 797, 300, 300);
    w.label("Label52", 9260, 837, 285, 285, "C", "SB");
    w.label("Label50", 9600, 797, 945, 300, "L", "H", QStringLiteral("整单外发"));

    // Header grid.
    w.label("Label9", 150, 1317, 945, 300, "L", "H", QStringLiteral("施工单号"));
    w.label("Label70", 1193, 1334, 2000, 300, "L", "D", {}, "g");
    w.label("Label10", 3350, 1317, 840, 300, "C", "H", QStringLiteral("联系人"));
    w.label("Label72", 4400, 1334, 1155, 300, "C", "D", {}, "g");
    w.label("Label5", 5650, 1300, 1005, 300, "C", "H", QStringLiteral("联系电话"));
    w.label("Label73", 6750, 1334, 1150, 300, "C", "D", {}, "g");
    w.label("Label82", 8080, 1300, 900, 300, "C", "H", QStringLiteral("业务员"));
    w.label("Label83", 9100, 1334, 1400, 300, "C", "D", {}, "g");
    w.label("Label8", 150, 1867, 945, 300, "L", "H", QStringLiteral("客户名称"));
    w.label("Label37", 1193, 1867, 2000, 300, "L", "D", {}, "g");
    w.label("Label1", 3350, 1884, 825, 300, "C", "H", QStringLiteral("P数"));
    w.label("Label76", 4400, 1890, 1155, 300, "C", "D", {}, "g");
    w.label("Label12", 5650, 1884, 1005, 300, "C", "H", QStringLiteral("开单日期"));
    w.label("Label79", 6750, 1890, 1150, 300, "C", "D", {}, "g");
    w.label("Label13", 8030, 1867, 1005, 300, "C", "H", QStringLiteral("交货日期"));
    w.label("Label80", 9100, 1890, 1400, 300, "C", "D", {}, "g");
    w.label("Label7", 150, 2417, 945, 300, "L", "H", QStringLiteral("产品名称"));
    w.label("Label69", 1193, 2433, 2000, 300, "L", "D", {}, "g");
    w.label("Label6", 3350, 2417, 960, 300, "L", "H", QStringLiteral("产品数量"));
    w.label("Label74", 4400, 2433, 1155, 300, "C", "D", {}, "g");
    w.label("Label2", 5650, 2417, 1005, 300, "C", "H", QStringLiteral("产品尺寸"));
    w.label("Label81", 6750, 2433, 1150, 300, "C", "D", {}, "g");
    // The control name is the same as in the work order prints but the caption differs, so a text
    // change made by control name across all layouts would be wrong here.
    w.label("Label14", 8030, 2417, 960, 300, "R", "H", QStringLiteral("印件编号"));
    w.label("Label71", 9100, 2433, 1400, 300, "C", "D", {}, "g");
    w.label("Label18", 150, 2970, 960, 300, "L", "H", QStringLiteral("包装要求"));
    w.label("Label20", 1200, 3000, 2000, 300, "L", "D", {}, "g");
    w.label("Label38", 3350, 2970, 960, 300, "L", "H", QStringLiteral("送货方式"));
    w.label("Label75", 4400, 3000, 1155, 300, "C", "D", {}, "g");
    w.label("Label39", 5650, 2970, 960, 300, "C", "H", QStringLiteral("送货地址"));
    w.label("Label78", 6750, 3000, 3800, 300, "L", "D", {}, "g");

    // Prepress block and side captions.
    w.label("Label17", 350, 4100, 600, 300, "L", "H", QStringLiteral("印 前"));
    // The prepress text ends at 3500 + 1560 = 5060, just above the rule at 5102 that opens the
    // paper table.
    w.label("lblyqgx", 1260, 3500, 9300, 1560, "L", "D", {}, "g");
    w.label("Label25", 350, 5776, 600, 300, "L", "H", QStringLiteral("用 纸"));
    w.label("Label31", 150, 7467, 1005, 300, "L", "H", QStringLiteral("印刷要求"));

    // Paper table.
    w.label("Label26", 2080, 5200, 1170, 300, "L", "H", QStringLiteral("纸张名称"));
    w.label("Label27", 4640, 5200, 495, 300, "L", "H", QStringLiteral("规格"));
    w.label("Label28", 5980, 5200, 900, 300, "L", "H", QStringLiteral("  用纸数"));
    w.label("Label29", 7080, 5200, 900, 300, "L", "H", QStringLiteral("  加放数"));
    w.label("Label15", 8214, 5200, 900, 300, "C", "H", QStringLiteral("合计"));
    w.label("Label30", 9300, 5200, 1170, 300, "C", "H", QStringLiteral("开纸尺寸"));
    // Three rows fit between the rules at 5516 and 6755; the last ends at 6430 + 240 = 6670. There
    // is no component column, since the print covers a single component, so the columns start at
    // 1200.
    const std::vector<int> tops = {5630, 6030, 6430};
    const std::vector<int> h = {255, 255, 240};
    cells(w, "zzmc", 1200, 2650, tops, h, true);
    cells(w, "zzgg", 4080, 1600, tops, h, true);
    cells(w, "yzzs", 5980, 900, tops, h, true);
    // No blankFrom2 is passed here, so rows 2 and 3 of jfs are written like row 1, without the
    // single space used in the work order prints.
    cells(w, "jfs", 7080, 900, tops, h, true);
    cells(w, "jfhj", 8214, 900, tops, h, true);
    cells(w, "kzcc", 9300, 1200, tops, h, true);

    // Press table: the last three columns of the first row carry no row number.
    w.label("Label33", 1500, 6833, 1005, 300, "L", "H", QStringLiteral("印刷机台"));
    w.label("Label85", 2810, 6833, 1000, 300, "L", "H", QStringLiteral("上机尺寸"));
    w.label("Label32", 3960, 6833, 1000, 300, "L", "H", QStringLiteral("上机张数"));
    w.label("Label86", 5090, 6833, 800, 300, "L", "H", QStringLiteral("加放数"));
    w.label("Label53", 6080, 6833, 795, 300, "C", "H", QStringLiteral("合计"));
    w.label("Label34", 7000, 6833, 1100, 300, "L", "H", QStringLiteral(" 正反印色"));
    w.label("Label35", 8200, 6833, 990, 300, "L", "H", QStringLiteral("正反专色"));
    w.label("Label11", 9430, 6833, 990, 300, "L", "H", QStringLiteral("装版方式"));
    // The rows are written one by one because the names do not follow the pattern of cells(). Row
    // 1 ends in ysjt1 and plain yszfs, row 2 in ysjt2 and yszfs1, so the suffix of the last three
    // columns lags one behind the row number.
    for (int row = 1; row <= 2; ++row) {
        // The cells are 330 high, so row 1 ends at 7577 above the rule at 7627 and row 2 at 8047
        // above the rule at 8100.
        const int top = row == 1 ? 7247 : 7717;
        const QString n = QString::number(row);
        const QString last = row == 1 ? QString() : QStringLiteral("1");
        w.cell(QStringLiteral("ysjt") + n, 1213, top, 1450, 330, true);
        w.cell(QStringLiteral("sjcc") + n, 2760, top, 1000, 330, true);
        w.cell(QStringLiteral("sjzs") + n, 3960, top, 900, 330, false);
        w.cell(QStringLiteral("ysfs") + n, 4980, top, 900, 330, false);
        w.cell(QStringLiteral("yshj") + n, 6000, top, 900, 330, false);
        w.cell(QStringLiteral("yszfs") + last, 7000, top, row == 1 ? 1000 : 1005, 300, false);
        w.cell(QStringLiteral("yszs") + last, 8180, top, row == 1 ? 1000 : 1005, 300, false);
        w.cell(QStringLiteral("zbfs") + last, 9300, top, 1200, 300, false);
    }

    // Process requirement, diagrams, post-press, instructions, signatures.
    w.label("Label19", 1450, 8200, 1005, 300, "L", "H", QStringLiteral("工艺要求"));
    w.label("gyyq", 2800, 8200, 7700, 330, "L", "D", {}, "g");
    w.label("Label67", 450, 8767, 345, 2265, "L", "H", QStringLiteral("开纸与拼版示意图"));
    // Label51, Label46, Label16 and Label47 are reused from the work order prints with other
    // roles. Label47, for example, is a caption there and an empty value label here, so names must
    // be read together with the report name.
    w.label("Label51", 1400, 8767, 900, 300, "L", "H", QStringLiteral("开纸图"));
    // Both images must stay inside their half of the block. Image1 ends at 3300 + 2415 = 5715,
    // left of the divider at 5930, and Image2 at 10415, left of the frame at 10600; both end at
    // 10788, above the rule at 10934.
    w.image("Image1", 3300, 8733, 2415, 2055);
    w.label("Label46", 1400, 9638, 1695, 570, "L", "D");
    w.label("Label16", 6100, 8767, 900, 300, "L", "H", QStringLiteral("拼版图"));
    w.image("Image2", 8000, 8733, 2415, 2055);
    w.label("Label47", 6100, 9638, 1300, 330, "C", "D");

    // The hidden third press row inside the diagram block.
    w.label("ysjt3", 1213, 10435, 1455, 330, "C", "D", {}, "hg");
    w.label("sjcc3", 2760, 10435, 1005, 330, "C", "D", {}, "hg");
    w.label("sjzs3", 3960, 10435, 900, 330, "C", "D", {}, "h");
    w.label("ysfs3", 4980, 10435, 900, 330, "C", "D", {}, "h");
    w.label("Label56", 6000, 10435, 900, 330, "C", "D", {}, "h");
    w.label("yszfs2", 6970, 10435, 1005, 300, "C", "D", {}, "h");
    w.label("yszs2", 8120, 10435, 1005, 300, "C", "D", {}, "h");
    w.label("zbfs2", 9300, 10435, 1200, 300, "C", "D", {}, "h");

    w.label("Label40", 450, 11839, 345, 1500, "L", "H", QStringLiteral("后加工项目"));
    // The block ends at 11067 + 2900 = 13967, before the rule at 14067, and Label60 ends at 14962,
    // before the closing rule at 15000.
    w.label("lblhjgxm", 1260, 11067, 9200, 2900, "L", "D");
    w.label("Label60", 1260, 14167, 9200, 795, "L", "D", {}, "g");
    w.label("Label59", 300, 14367, 495, 360, "L", "H", QStringLiteral("说明"));
    w.label("Label42", 567, 15234, 720, 300, "L", "H", QStringLiteral("制单："));
    w.label("Label44", 1300, 15271, 1500, 360, "L", "S");
    w.label("Label48", 3350, 15234, 1200, 300, "L", "H", QStringLiteral("制单日期："));
    w.label("Label49", 4500, 15271, 1530, 300, "L", "S");
    w.label("Label43", 8505, 15234, 720, 300, "L", "H", QStringLiteral("审核："));
    w.label("Label45", 9238, 15271, 1305, 360, "L", "S");
    // The hidden price line has its own space below the signatures, which end at 15271 + 360 =
    // 15631 on the far left and right, clear of these four controls.
    w.label("Label22", 4405, 15600, 495, 300, "L", "H", QStringLiteral("单价"), "h");
    w.label("Label24", 4905, 15600, 1005, 300, "R", "D", {}, "hg");
    w.label("Label23", 6065, 15600, 810, 300, "L", "H", QStringLiteral("总金额"), "h");
    w.label("Label41", 6885, 15600, 1605, 300, "R", "D", {}, "hg");

    // Rules.
    w.hlines({1134, 1701, 2268, 2835, 3402}, 50, 10610);
    w.hline(5102, 0, 10560);
    // The inner rules begin at 1134, the right side of the caption column, so that the captions
    // for paper and press are not cut by the row lines.
    w.hlines({5516, 5929, 6342}, 1134, 10604);
    w.hline(6755, 50, 10610);
    w.hlines({7168, 7627}, 1134, 10604);
    // This rule also begins at 1134, which keeps the process requirement row in the same captioned
    // block as the press table; the full-width rule at 8567 ends that block.
    w.hline(8100, 1134, 10599);
    w.hlines({8567, 10934, 14067, 15000}, 50, 10610);
    w.vline(50, 1134, 15000);
    w.vline(1134, 1134, 15000);
    w.vline(2700, 6755, 8567);
    w.vline(3250, 1134, 3399);
    w.vline(3900, 5102, 8100);
    w.vline(4350, 1134, 3399);
    w.vline(4950, 6755, 8100);
    w.vline(5600, 1134, 3399);
    // The line at 5930 stops at 8100 and resumes at 8567 for the diagrams, because the process
    // requirement between them runs from 2800 to 10500 and would be crossed.
    w.vline(5930, 5102, 8100);
    w.vline(5930, 8567, 10934);
    w.vline(6700, 1134, 3399);
    w.vline(6950, 5102, 8100);
    // This line and the one at 9050 end at the start of the last header row, where the delivery
    // address runs from 6750 to 10550.
    w.vline(8000, 1134, 2829);
    w.vline(8080, 5102, 8100);
    w.vline(9050, 1134, 2829);
    w.vline(9240, 5102, 8100);
    w.vline(10600, 1134, 15000);
}

// The options are not read, so the same three layouts are written whatever they hold. Each layout
// has its own report name, so their rows never share a key.
void seed(Connection& conn, const TemplateOptions&)
{
    workOrderLayout(conn, false);
    workOrderLayout(conn, true);
    componentLayout(conn);
}

}   // namespace

// seed writes into the tables that tables() describes, so they must exist before it runs. The
// views read YW_printGDsubWL, YW_printGDsubGX and YW_printGDBJ, which tables() does not define;
// renaming a column there means changing the view text as well.
TemplateModule workOrderReportsModule() { return {QStringLiteral("work order reports"), tables, views, seed}; }

}   // namespace qorv::account
