// Outsourcing orders: the steps of a work order given out to an outside firm (header
// yw_wxgdMain, lines yw_wxgdSub joined by the order number wxsgd), the views the entry, the
// production follow-up and the payables read, and the view of the payments (money rows of the
// kind "wxd" in YW_receiveMeony). Dates of these tables are "yyyy-mm-dd" texts; the state
// columns (Checker, wcr, fcr, jzr and the lines' send-out and completion marks) read as empty
// text, the paid amount and the settled flag as 0, on an order that no one has touched yet.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// Modifiers such as notNull() and defaultValue() act on the column declared just before them, so a
// new column must not be put between a column and its modifiers. Only wxsgd, jieqing and ifJZ are
// declared not null here; jgzje and bfjq merely default to 0. The column wjs is kept in the table
// but is not among kHeaderColumns, so the views do not show it.
Table ywWxgdMain()
{
    // clang-format off
    return Table("yw_wxgdMain")
        .identity("ID")
        .varchar("wxsgd", 30)
        .notNull()
        .varchar("sgd", 30)
        .nvarchar("yjmc", 100)
        .nvarchar("wxdw", 100)
        .nvarchar("wxdz", 200)
        .nvarchar("khdb", 50)
        .nvarchar("lxfs", 100)
        .nvarchar("jbr", 50)
        .varchar("ksrq", 20)
        .varchar("jsrq", 20)
        .nvarchar("sm", 200)
        .nvarchar("zdr", 50)
        .varchar("zdrq", 20)
        .floating("jgzje")
        .defaultValue(0)
        .nvarchar("Checker", 50)
        .defaultValue(QStringLiteral(""))
        .nvarchar("wcr", 50)
        .defaultValue(QStringLiteral(""))
        .varchar("wcrq", 20)
        .defaultValue(QStringLiteral(""))
        .nvarchar("fcr", 50)
        .defaultValue(QStringLiteral(""))
        .varchar("fcrq", 20)
        .defaultValue(QStringLiteral(""))
        .floating("jieqing")
        .notNull()
        .defaultValue(0)
        .floating("bfjq")
        .defaultValue(0)
        .bit("ifJZ")
        .notNull()
        .defaultValue(0)
        .nvarchar("jzr", 50)
        .defaultValue(QStringLiteral(""))
        .nvarchar("wjs", 50)
        .index({"wxsgd"}, true)
        .index({"sgd"});
    // clang-format on
}

// The lines carry the order number as plain text with no foreign key declared here, so code that
// renumbers or deletes an order has to treat its lines too. The index starts with wxsgd, the
// column the views join on, and goes on with xh, which suits reading one order's lines in
// sequence. The three quantities default to 0.
Table ywWxgdSub()
{
    // clang-format off
    return Table("yw_wxgdSub")
        .identity("ID")
        .varchar("wxsgd", 30)
        .notNull()
        .integer("xh")
        .notNull()
        .nvarchar("bjmc", 50)
        .varchar("xmbh", 30)
        .nvarchar("xmmc", 50)
        .floating("fcsl")
        .defaultValue(0)
        .floating("shsl")
        .defaultValue(0)
        .floating("slsh")
        .defaultValue(0)
        .nvarchar("dw", 20)
        .nvarchar("sjcc", 50)
        .nvarchar("gyyq", 200)
        .nvarchar("bz", 200)
        .varchar("gxxh", 20)
        .nvarchar("subfcr", 50)
        .defaultValue(QStringLiteral(""))
        .varchar("subfcrq", 20)
        .defaultValue(QStringLiteral(""))
        .nvarchar("subwcr", 50)
        .defaultValue(QStringLiteral(""))
        .varchar("subwcrq", 20)
        .defaultValue(QStringLiteral(""))
        .index({"wxsgd", "xh"});
    // clang-format on
}

QVector<Table> tables() { return {ywWxgdMain(), ywWxgdSub()}; }

// Written for the alias m, which every view using this list must give to yw_wxgdMain. The columns
// are named one by one because both tables have an ID and a wxsgd: taking all columns of both
// would give a view two columns of the same name.
const char kHeaderColumns[] = "m.ID, m.wxsgd, m.sgd, m.yjmc, m.wxdw, m.wxdz, m.khdb, m.lxfs, m.jbr, m.ksrq, m.jsrq, "
                              "m.sm, m.zdr, m.zdrq, m.jgzje, m.Checker, m.wcr, m.wcrq, m.fcr, m.fcrq, m.jieqing, "
                              "m.bfjq, m.ifJZ, m.jzr";

// The joins are inner ones: an order without lines appears in neither line view, and a payment
// whose gdh matches no order is left out of the payments view. Header values repeat on each row,
// so an order of 900 with three lines shows jgzje 900 three times, and adding that column up over
// the rows would give 2700.
QVector<ViewDef> views()
{
    const QString head = QString::fromLatin1(kHeaderColumns);
    // All line columns except ID and wxsgd, whose names the header list already uses. Expects
    // yw_wxgdSub under the alias s.
    const QString lines = QStringLiteral("s.xh, s.bjmc, s.xmbh, s.xmmc, s.fcsl, s.shsl, s.slsh, s.dw, s.sjcc, s.gyyq, "
                                         "s.bz, s.gxxh, s.subfcr, s.subfcrq, s.subwcr, s.subwcrq");
    // WX_V_wxcx and yw_v_wxgl have the same columns and the same join, so a column added to either
    // shared list reaches both. YW_receiveMeony is not created by tables() above, and PostgreSQL
    // refuses a view on a table that does not exist, so that table has to be there first. The
    // filter on skbz keeps out money rows of other kinds whose gdh happens to equal an outsourcing
    // order number.
    return {
        // Orders with their lines: the step picker finds a given-out step by sgd, bjmc and gxxh.
        {QStringLiteral("WX_V_wxcx"),
         QStringLiteral("SELECT ") + head + QStringLiteral(", ") + lines
             + QStringLiteral(" FROM yw_wxgdMain m JOIN yw_wxgdSub s ON s.wxsgd = m.wxsgd")},
        // One row per line with its header: the production follow-up's list.
        {QStringLiteral("yw_v_wxgl"),
         QStringLiteral("SELECT ") + head + QStringLiteral(", ") + lines
             + QStringLiteral(" FROM yw_wxgdSub s JOIN yw_wxgdMain m ON m.wxsgd = s.wxsgd")},
        // One row per payment of an outsourcing order with the order's firm and total.
        {QStringLiteral("yw_receiveMenyWX"),
         QStringLiteral("SELECT r.ID, r.receiveID, r.gdh, r.skbz, r.Fdate, r.Dmoney, r.Ymoney, r.account, r.Sman, "
                        "r.by1, m.wxdw, m.jgzje, m.sgd FROM YW_receiveMeony r JOIN yw_wxgdMain m ON m.wxsgd = r.gdh "
                        "WHERE r.skbz = 'wxd'")},
    };
}

// The boxes of a condition dialog in index order: a date (with the calendar), or a text with
// the lookup of its help code (none when null), which puts the name in the box.
struct ConditionBox
{
    // UTF-8 text, decoded with fromUtf8() when the box is written.
    const char* caption;
    bool date = false;
    // The help code of a lookup, as codeLookup() registers one in seed() for the firms. The boxes
    // below set either this or `date`, not both.
    const char* lookup = nullptr;
};

// A box's place in the list becomes both its index and its tab position, counted from 0. Inserting
// a box in the middle therefore renumbers all the later ones, and code that reads the dialog by
// index must follow.
void conditionBoxes(Connection& conn, const char* group, std::initializer_list<ConditionBox> boxes)
{
    int index = 0;
    for (const ConditionBox& b : boxes) {
        // Three shapes come out of this. A date gets data type 7, length 10 (just enough for
        // "yyyy-mm-dd"), help type 1 and judge type 2. A text with a lookup, such as one with
        // gy_person, gets length 50, help flag 1, help type 0 and showCodeName 1. A plain text has
        // help flag 0 and no help code.
        textBox(conn, QString::fromLatin1(group),
                {.index = index,
                 .caption = QString::fromUtf8(b.caption),
                 .tabIndex = index,
                 .height = 300,
                 .dataType = b.date ? 7 : 0,
                 .length = b.date ? 10 : 50,
                 .helpFlag = b.date || b.lookup ? 1 : 0,
                 .helpType = b.date ? 1 : 0,
                 .helpCode = utf8OrNull(b.lookup),
                 .judgeType = b.date ? 2 : 0,
                 .showCodeName = b.lookup ? 1 : 0});
        ++index;
    }
}

// The entry window: its bill design, header boxes in three columns and the line grid.
void seedEntryForm(Connection& conn)
{
    // Ties the window to its parts by name: ywgl_wxdText is the group the header boxes are written
    // under and ywgl_wxsgdC the grid whose columns follow. Renaming either means changing it here
    // and where the boxes or columns are written.
    billDesign(conn,
               {"ywgl_wxgd", QStringLiteral("外协施工单"), QStringLiteral("外协施工单"), "yw", 9000, "ywgl_wxdText",
                "ywgl_wxsgdC", "ywgl_wxdText"});
    struct Box
    {
        // The box's lasting number, independent of where it stands in the window or in the tab
        // order.
        int index;
        const char* caption;
        // Places in the window's raster, counted from 0, turned into coordinates when the box is
        // written.
        int column, row;
        int length;
        bool date = false, locked = false, required = false;
        // Counts only where `date` is false; a date box is given type 7 whatever stands here.
        int dataType = 0;
    };
    // The order of the entries is the tab order, while the first number stays the box's index:
    // "联系方式" is box 13 but the sixth to be reached, with tab position 5. To move a box in the tab
    // order, move its line and leave its index alone. Each of 0 to 13 must appear once, and no two
    // boxes may share a column and row.
    const Box boxes[] = {{0, "外协单号", 0, 0, 30, false, true},
                         {1, "经办人", 1, 0, 50},
                         {2, "施工单号", 2, 0, 30, false, true},
                         {3, "外协单位", 0, 1, 100, false, false, true},
                         // Indented by a blank, as the window shows it.
                         {4, " 联系人", 1, 1, 50},
                         {13, "联系方式", 2, 1, 100},
                         {6, "外协地址", 0, 2, 200},
                         {7, "印件名称", 1, 2, 100},
                         {8, "加工总金额", 2, 2, 15, false, false, false, 8},
                         {11, "开始日期", 0, 3, 10, true},
                         {12, "结束日期", 1, 3, 10, true},
                         {5, "说明", 2, 3, 200},
                         {9, "制表人", 0, 4, 50, false, true},
                         {10, "制表日期", 1, 4, 10, false, true}};
    // One left edge per raster column, 4200 apart; with boxes 2600 wide, 1600 stays free between
    // neighbours. Rows are 360 apart with boxes 300 high, so row 3 starts at 1000 + 3 * 360 =
    // 2080. A column number in the table above must be 0 to 2.
    const int lefts[] = {1100, 5300, 9500};
    int tab = 0;
    for (const Box& b : boxes)
        textBox(conn, QStringLiteral("ywgl_wxdText"),
                {.index = b.index,
                 .caption = QString::fromUtf8(b.caption),
                 .enabled = b.locked ? 0 : 1,
                 .tabIndex = tab++,
                 .left = lefts[b.column],
                 .top = 1000 + b.row * 360,
                 .width = 2600,
                 .height = 300,
                 .dataType = b.date ? 7 : b.dataType,
                 .length = b.length,
                 .notAllowEmpty = b.required ? 1 : 0,
                 .helpFlag = b.date ? 1 : 0,
                 .helpType = b.date ? 1 : 0,
                 .judgeType = b.date ? 2 : 0,
                 .errorMessage = b.required ? QVariant(QStringLiteral("外协单位不能为空")) : QVariant()});
    // The same grid name as in billDesign() above; settings and columns are both attached to it.
    const QString grid = QStringLiteral("ywgl_wxsgdC");
    gridSettings(conn, grid, {.beginCol = 1, .assistantRows = 0, .saveHelpWidth = 1});
    // After the width come the marks for a number and for a total. The line number "001" is a
    // number without a total, as adding line numbers up means nothing; the three quantities have
    // both. A number is right-aligned with data type 9, anything else left-aligned with type 1.
    const RowListColumn columns[] = {{"001", "序号", 500, true},
                                     {"002", "部件名称", 1300},
                                     {"003", "工序编号", 900},
                                     {"004", "工序名称", 1300},
                                     {"005", "发出数量", 1000, true, true},
                                     {"006", "回收数量", 1000, true, true},
                                     {"007", "损耗数量", 1000, true, true},
                                     {"008", "单位", 600},
                                     {"009", "上机尺寸", 1100},
                                     {"010", "工艺要求", 2000},
                                     {"011", "备注", 1500},
                                     {"012", "加工顺序", 800}};
    // Ids count from 1 in the order of the table, apart from the keys. Here they agree ("005" gets
    // id 5), but a column moved to another place would keep its key and change its id.
    int id = 1;
    for (const RowListColumn& c : columns)
        gridColumn(conn, grid,
                   {.key = QString::fromLatin1(c.key),
                    .id = id++,
                    .title = QString::fromUtf8(c.title),
                    .width = c.width,
                    .defaultWidth = c.width,
                    .alignment = c.number ? kAlignRight : kAlignLeft,
                    .dataType = c.number ? 9 : 1,
                    .length = 200,
                    .edit = 1,
                    .sum = c.sum ? 1 : 0});
}

// The order's two prints: the full form with six line rows (DataReport1) and the compact one
// with three (DataReport8); the same elements at the same lefts, the compact one moved up.
struct OrderPrintRows
{
    // The name the report row is stored under and its elements are attached to.
    const char* name;
    int headerTops[4];       // the value rows of the header; captions 30 higher (40 on the full form)
    int headTop;             // the column heads
    // Its size decides how many line rows the form has. At most six, since orderPrint() has label
    // numbers for six rows only.
    QVector<int> cellTops;   // one per line row
    // Rising, and two more than there are rows: 8 rules for six rows, 5 for three. The first and
    // last entries also bound the column lines, so the list must not be empty.
    QVector<int> rules;      // the horizontal rules: box top, under the heads, under each row
    // These follow each other down the page: the remark, 600 high, has to fit between the last
    // rule and boxBottom, and the footer, 300 high, between boxBottom and the section's end. On
    // the full form the remark runs from 5750 to 6350 inside 5620 to 6503, and the footer ends at
    // 7100 of 7440.
    int boxBottom, remarkTop, footerTop, sectionHeight;
    int captionRise;
};

// Writes the report's own row first and then its elements under the same name. Both forms share
// every horizontal position and every element name; whatever differs between them comes from `p`,
// so a change in here alters both prints.
void orderPrint(Connection& conn, const OrderPrintRows& p)
{
    const QString name = QString::fromLatin1(p.name);
    reportRow(conn, name, 11000, 8000, 0, 10400, p.sectionHeight, QStringLiteral("外协单预览"));
    LayoutWriter w(conn, name);
    w.label("Label4", 567, 100, 9405, 360, "C", "T", QStringLiteral("外协工单"));
    // Each entry pairs a fixed caption with the label that takes the value. The last number picks
    // one of the four entries of headerTops, so it must be 0 to 3.
    const struct
    {
        const char* caption;
        int captionLeft, captionWidth;
        const char* value;
        int left, width, row;
    } header[] = {
        {"外协单号：", 467, 1230, "Label29", 1600, 1560, 0},   {"生产单号：", 3200, 1200, "Label27", 4300, 1500, 0},
        {"开始日期：", 5800, 1170, "Label28", 6900, 1140, 0},  {"结束日期：", 8000, 1180, "Label3", 9080, 1140, 0},
        {"印件名称：", 467, 1230, "Label104", 1800, 3869, 1},  {"外协联系人：", 5800, 1170, "Label100", 7000, 1000, 1},
        {"联系方式：", 8000, 1180, "Label140", 9080, 1155, 1}, {"外协单位：", 467, 1230, "Label30", 1800, 3869, 2},
        {"外协地址：", 5800, 1170, "Label98", 7000, 3100, 2},  {"成品尺寸：", 467, 1230, "Label15", 1800, 3870, 3},
        {"经办人：", 5800, 1170, "Label102", 7000, 3205, 3}};
    int n = 0;
    for (const auto& h : header) {
        // Captions are named Cap1 to Cap11 by their order in the table. The named QByteArray keeps
        // the characters alive while label() reads them through the bare pointer.
        const QByteArray caption = "Cap" + QByteArray::number(++n);
        const int top = p.headerTops[h.row];
        // The caption sits captionRise above its value: on the compact form the first row's
        // captions are at 520 - 30 = 490, just below the title, which ends at 100 + 360 = 460.
        w.label(caption.constData(), h.captionLeft, top - p.captionRise, h.captionWidth, 300, "L", "H",
                QString::fromUtf8(h.caption));
        w.label(h.value, h.left, top, h.width, 300, "L", "D");
    }
    // The head and the cells of a column have their own left and width, so moving a column means
    // changing both pairs and the vertical lines drawn further down.
    const struct
    {
        const char* title;
        int left, width, cellLeft, cellWidth;
    } columns[] = {{"序号", 90, 495, 60, 495},          {"部件与工序", 600, 1605, 680, 1500},
                   {"发出数量", 2280, 990, 2350, 900},  {"送回数量", 3480, 990, 3481, 900},
                   {"损耗数量", 4620, 1005, 4620, 900}, {"单位", 5760, 555, 5700, 600},
                   {"工艺要求", 6500, 3705, 6480, 3810}};
    for (int c = 0; c < 7; ++c) {
        const QByteArray head = "Head" + QByteArray::number(c + 1);
        w.label(head.constData(), columns[c].left, p.headTop, columns[c].width, 300, "C", "H",
                QString::fromUtf8(columns[c].title));
    }
    // The value labels of each row: part and process, sent, returned, lost, unit, requirements.
    static const int rowLabels[6][6] = {{32, 33, 34, 35, 36, 37}, {39, 40, 41, 42, 43, 44}, {46, 47, 48, 49, 50, 51},
                                        {21, 22, 24, 25, 26, 52}, {54, 55, 56, 57, 58, 59}, {61, 62, 63, 64, 65, 66}};
    for (int r = 0; r < p.cellTops.size(); ++r) {
        // The row number is fixed text, written into the layout here. The other six cells get no
        // text, only the label name by which a value can be put in.
        const int top = p.cellTops.at(r);
        w.cell(QStringLiteral("No") + QString::number(r + 1), columns[0].cellLeft, top, columns[0].cellWidth, 300,
               false, QString::number(r + 1));
        // Column 0 is the row number, so the label table is read at c - 1: the sent quantity (c =
        // 2) of the fourth row (r = 3) is rowLabels[3][1], "Label22". The fourth row breaks the
        // even steps of the rows before it, so the names cannot be computed from row and column.
        for (int c = 1; c < 7; ++c)
            w.cell(QStringLiteral("Label") + QString::number(rowLabels[r][c - 1]), columns[c].cellLeft, top,
                   columns[c].cellWidth, 300, false);
    }
    w.label("Label106", 1233, p.remarkTop, 8972, 600, "L", "D", {}, "g");
    for (int y : p.rules)
        w.hline(y, 50, 10310);
    // Closes the box below the remark. The inner column lines stop at the last rule while the two
    // outer ones run on to here, which leaves the remark one undivided field across the whole
    // width.
    w.hline(p.boxBottom, 50, 10310);
    for (int x : {600, 2200, 3384, 4500, 5629, 6360})
        w.vline(x, p.rules.first(), p.rules.last());
    w.vline(50, p.rules.first(), p.boxBottom);
    w.vline(10310, p.rules.first(), p.boxBottom);
    w.label("CapMaker", 100, p.footerTop, 930, 300, "L", "H", QStringLiteral("制单人："));
    w.label("Label95", 1033, p.footerTop, 1710, 300, "L", "D");
    w.label("CapChecker", 2935, p.footerTop, 930, 300, "L", "H", QStringLiteral("审核人："));
    w.label("Label7", 3868, p.footerTop, 1710, 300, "L", "D");
    w.label("CapMade", 6903, p.footerTop, 1100, 300, "L", "H", QStringLiteral("制单日期："));
    w.label("Label96", 8004, p.footerTop, 2190, 300, "L", "D");
}

// The values are given by position in the order of OrderPrintRows, so a field added to or moved in
// that struct shifts their meaning here.
void seedOrderPrints(Connection& conn)
{
    orderPrint(conn,
               {"DataReport1",
                {720, 1080, 1450, 1830},
                2316,
                {2800, 3320, 3800, 4290, 4780, 5260},
                {2200, 2700, 3200, 3700, 4180, 4660, 5140, 5620},
                6503,
                5750,
                6800,
                7440,
                40});
    // The header rows are not moved up by one fixed amount: they rise by 200, 240, 300 and 400
    // against the full form. That is why each form carries its own list of tops instead of an
    // offset.
    orderPrint(conn,
               {"DataReport8",
                {520, 840, 1150, 1430},
                1900,
                {2390, 2790, 3190},
                {1800, 2300, 2700, 3100, 3500},
                4230,
                3550,
                4280,
                4770,
                30});
}

// The finance library's print of one order (its DataReport1): the header block with the
// customer's representative and the remark, six line rows whose row rules (Line12 to Line16,
// hidden) and inner column rules (Line6 to Line11) the printing code shows and shortens to the
// lines printed, the maker and the making date.
void seedPayablesOrderPrint(Connection& conn)
{
    // Must differ from "DataReport1", which orderPrint() has already used for a layout with other
    // elements and positions.
    const QString name = QStringLiteral("Cw_DataReport1");
    reportRow(conn, name, 13725, 9420, 0, 10905, 8235, QStringLiteral("外协单预览"));
    LayoutWriter w(conn, name);
    w.label("Label4", 567, 567, 9405, 450, "C", "T", QStringLiteral("外协工单"));
    // Both tops are given for each entry, since the distance from caption to value varies: 36 in
    // the first row, 47 in the second, 30 in the third and none for the remark. Label100 stands
    // for the customer's representative here but for the firm's contact in orderPrint(), and the
    // remark's Label106 is an ordinary header field.
    const struct
    {
        const char* caption;
        int captionLeft, captionTop, captionWidth;
        const char* value;
        int left, top, width;
    } header[] = {{"外协单号：", 467, 1134, 1230, "Label29", 1600, 1170, 1560},
                  {"生产单号：", 3200, 1134, 1200, "Label27", 4300, 1170, 1500},
                  {"开始日期：", 5800, 1134, 1170, "Label28", 6900, 1170, 1140},
                  {"结束日期：", 7900, 1134, 1170, "Label3", 9000, 1170, 1140},
                  {"印件名称：", 467, 1633, 1230, "Label104", 1800, 1680, 3869},
                  {"客户代表：", 5800, 1633, 1230, "Label100", 7000, 1680, 1000},
                  {"联系方式：", 7950, 1633, 1260, "Label140", 9000, 1680, 1155},
                  {"外协单位：", 467, 2133, 1230, "Label30", 1800, 2163, 3869},
                  {"外协地址：", 5800, 2133, 1230, "Label98", 7000, 2163, 3100},
                  {"说        明：", 467, 2600, 1230, "Label106", 1800, 2600, 3869},
                  {"经办人：", 6000, 2600, 1000, "Label102", 7000, 2630, 1000}};
    int n = 0;
    for (const auto& h : header) {
        const QByteArray caption = "Cap" + QByteArray::number(++n);
        w.label(caption.constData(), h.captionLeft, h.captionTop, h.captionWidth, 300, "L", "H",
                QString::fromUtf8(h.caption));
        w.label(h.value, h.left, h.top, h.width, 300, "L", "D");
    }
    const struct
    {
        const char* title;
        int left, width, cellLeft, cellWidth;
        // Concerns the cells only. The heads go the other way round: the two columns with
        // left-aligned cells (1 and 6) have centred heads, the others left-aligned ones.
        bool leftAligned;
    } columns[] = {{"序号", 90, 495, 60, 495, false},          {"部件与工序", 600, 1600, 680, 1500, true},
                   {"发出数量", 2280, 990, 2350, 900, false},  {"送回数量", 3480, 990, 3481, 900, false},
                   {"损耗数量", 4620, 1005, 4620, 900, false}, {"单位", 5760, 555, 5700, 600, false},
                   {"工艺要求", 6500, 3705, 6480, 3810, true}};
    for (int c = 0; c < 7; ++c) {
        const QByteArray head = "Head" + QByteArray::number(c + 1);
        w.label(head.constData(), columns[c].left, 3450, columns[c].width, 300, c == 1 || c == 6 ? "C" : "L", "H",
                QString::fromUtf8(columns[c].title));
    }
    // One top per line row. They are not evenly spaced, and each must keep its row between the
    // rules drawn below: the first row's cells end at 4380, above the rule at 4450, and the second
    // row's start at 4600.
    const int rowTops[] = {4080, 4600, 5180, 5720, 6236, 6803};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            // Cells are named by row and column from 1, Row1Col1 to Row6Col7, unlike the numbered
            // labels of orderPrint(). The row number's cell gets no text here either.
            const QByteArray cell = "Row" + QByteArray::number(r + 1) + "Col" + QByteArray::number(c + 1);
            w.label(cell.constData(), columns[c].cellLeft, rowTops[r], columns[c].cellWidth, r == 4 ? 330 : 300,
                    columns[c].leftAligned ? "L" : "C", "D");
        }
    // The order of the line calls matters, as they pass no name: three horizontal and two outer
    // vertical lines come first, then the six inner column rules as Line6 to Line11, then the five
    // row rules as Line12 to Line16. A line added or removed among them would upset the numbers
    // the printing code goes by; a new one belongs at the end.
    w.hline(3280, 50, 10310);
    w.hline(3900, 50, 10310);
    w.hline(7200, 50, 10300);
    w.vline(50, 3280, 7200);
    w.vline(10310, 3280, 7200);
    for (int x : {600, 2200, 3384, 4500, 5629, 6360})
        w.vline(x, 3280, 7200);
    // Five rules part six rows; the last row needs none, as the box bottom at 7200 closes it. The
    // final argument makes them hidden.
    for (int y : {4450, 5000, 5550, 6100, 6650})
        w.hline(y, 50, 10310, true);
    w.label("CapMaker", 100, 7300, 900, 300, "L", "AB", QStringLiteral("制单人："));
    w.label("Label95", 1033, 7300, 1710, 300, "L", "D");
    w.label("CapMade", 6903, 7300, 1095, 330, "L", "AB", QStringLiteral("制单日期："));
    w.label("Label96", 8037, 7300, 1695, 300, "L", "D");
}

// Writes the same rows whatever the template options are. In the lists a column's key is its
// identity and its place in the list only its position: "018" is the sender in both order lists,
// last in one and before the sending date in the other. Keys may have gaps, so a new column can
// take a free one without renumbering the rest.
void seed(Connection& conn, const TemplateOptions&)
{
    seedEntryForm(conn);
    seedOrderPrints(conn);
    seedPayablesOrderPrint(conn);
    // The order list of the business and the finance library (one row per order).
    rowList(conn, "ywgl_wxdcxlistnew",
            {{"001", "外协单号", kDocumentNumberWidth},
             {"002", "施工单号", kDocumentNumberWidth},
             {"003", "外协单位", 1800},
             {"004", "地址", 1600},
             {"005", "印件名称", 1600},
             {"006", "开始日期", 1100},
             {"007", "结束日期", 1100},
             {"008", "发出日期", 1100},
             {"009", "完成日期", 1100},
             {"010", "完成人", 800},
             {"011", "加工总金额", 1200, true, true},
             {"012", "未付金额", 1200, true, true},
             {"013", "已付金额", 1200, true, true},
             {"015", "审核人", 800},
             {"016", "结帐人", 800},
             {"017", "结帐差额", 1200, true, true},
             {"018", "发出人", 800}},
            true);
    // The production follow-up's list (one row per line of an audited order).
    rowList(conn, "ywgl_wxdcxlist",
            {{"001", "外协单号", kDocumentNumberWidth},
             {"023", "序号", 500, true},
             {"002", "施工单号", kDocumentNumberWidth},
             {"003", "外协单位", 1800},
             {"004", "地址", 1400},
             {"005", "印件名称", 1500},
             {"021", "部件", 1000},
             {"022", "工序", 1000},
             {"019", "发出数量", 1000, true, true},
             {"020", "完成数量", 1000, true, true},
             {"006", "开始日期", 1100},
             {"007", "结束日期", 1100},
             {"018", "发出人", 800},
             {"008", "发出日期", 1100},
             {"010", "完成人", 800},
             {"009", "完成时间", 1600},
             {"015", "审核人", 800}},
            true);
    // The amount due is a number without a total, because it belongs to the order and repeats on
    // each of its payments. An order of 1000 paid as 400 and 600 gives two rows: a total of the
    // due column would say 2000, while that of the payments rightly says 1000.
    rowList(conn, "CWGL_wxfkcx",
            {{"001", "外协单号", kDocumentNumberWidth},
             {"002", "付款日期", 1100},
             {"003", "外协单位", 2000},
             {"004", "应付金额", 1200, true, false, kAmount},
             {"005", "本次付款", 1200, true, true, kAmount},
             {"006", "付款人", 900}},
            true);
    // With one row for each firm the amount due does not repeat, so here it can carry a total like
    // the other amounts.
    rowList(conn, "CWGL_wxhzb",
            {{"001", "序号", 600, true},
             {"002", "外协单位", 2400},
             {"004", "应付金额", 1300, true, true},
             {"005", "已付金额", 1300, true, true},
             {"006", "未付金额", 1300, true, true},
             {"007", "结帐金额", 1300, true, true}},
            true);
    // The outsourcing firms are kept in the customer file.
    codeLookup(conn, "Xs_CZ_CustomerS", "外协单位参照",
               QStringLiteral("SELECT CusCode, CusName FROM Gy_Customer WHERE CusCode LIKE @ OR CusName LIKE @ "
                              "ORDER BY CusCode"),
               "单位编码", "CusCode", "单位名称", "CusName");
    // The indices follow from the order: the two dates are 0 and 1, the order number 2, and the
    // firm 6. The firm's box uses the lookup Xs_CZ_CustomerS registered just above, and the two
    // codes must stay the same.
    conditionBoxes(conn, "frmWXDCXTJ",
                   {{"制单日期:", true},
                    {"至", true},
                    {"外协单号:"},
                    {"经办人:", false, "gy_person"},
                    {"制单人:", false, "kf_CzyHelp"},
                    {"印件名称:"},
                    {"外协单位:", false, "Xs_CZ_CustomerS"}});
    conditionBoxes(conn, "frmWXFKCXTJ",
                   {{"付款日期:", true},
                    {"至", true},
                    {"外协单号:"},
                    {"付款人:", false, "gy_person"},
                    {"外协单位:", false, "Xs_CZ_CustomerS"}});
    // The firm has index 2 here, 4 in the payments dialog and 6 in the order dialog, so code
    // reading these dialogs cannot share one number for it.
    conditionBoxes(conn, "frmWXFKhzCXTJ", {{"制单日期:", true}, {"至", true}, {"外协单位:", false, "Xs_CZ_CustomerS"}});
    pageSetupOnce(conn, "ywgl_wxdText", "外协单列表");
    pageSetupOnce(conn, "CWGL_wxfkbb", "外协付款报表");
    pageSetupOnce(conn, "CWGL_wxhzb", "外协汇总表");
}

}   // namespace

// Hands over the three functions without running them; they have internal linkage, so this is the
// way to reach them from outside. The views read the tables and therefore have to be created after
// them.
TemplateModule outsourcingModule() { return {QStringLiteral("outsourcing"), tables, views, seed}; }

}   // namespace qorv::account
