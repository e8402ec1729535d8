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

Table ywWxgdMain()
{
    return Table("yw_wxgdMain")
        .identity("ID")
        .varchar("wxsgd", 30).notNull()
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
        .floating("jgzje").defaultValue(0)
        .nvarchar("Checker", 50).defaultValue(QStringLiteral(""))
        .nvarchar("wcr", 50).defaultValue(QStringLiteral(""))
        .varchar("wcrq", 20).defaultValue(QStringLiteral(""))
        .nvarchar("fcr", 50).defaultValue(QStringLiteral(""))
        .varchar("fcrq", 20).defaultValue(QStringLiteral(""))
        .floating("jieqing").notNull().defaultValue(0)
        .floating("bfjq").defaultValue(0)
        .bit("ifJZ").notNull().defaultValue(0)
        .nvarchar("jzr", 50).defaultValue(QStringLiteral(""))
        .nvarchar("wjs", 50)
        .index({"wxsgd"}, true)
        .index({"sgd"});
}

Table ywWxgdSub()
{
    return Table("yw_wxgdSub")
        .identity("ID")
        .varchar("wxsgd", 30).notNull()
        .integer("xh").notNull()
        .nvarchar("bjmc", 50)
        .varchar("xmbh", 30)
        .nvarchar("xmmc", 50)
        .floating("fcsl").defaultValue(0)
        .floating("shsl").defaultValue(0)
        .floating("slsh").defaultValue(0)
        .nvarchar("dw", 20)
        .nvarchar("sjcc", 50)
        .nvarchar("gyyq", 200)
        .nvarchar("bz", 200)
        .varchar("gxxh", 20)
        .nvarchar("subfcr", 50).defaultValue(QStringLiteral(""))
        .varchar("subfcrq", 20).defaultValue(QStringLiteral(""))
        .nvarchar("subwcr", 50).defaultValue(QStringLiteral(""))
        .varchar("subwcrq", 20).defaultValue(QStringLiteral(""))
        .index({"wxsgd", "xh"});
}

QVector<Table> tables()
{
    return {ywWxgdMain(), ywWxgdSub()};
}

const char kHeaderColumns[] = "m.ID, m.wxsgd, m.sgd, m.yjmc, m.wxdw, m.wxdz, m.khdb, m.lxfs, m.jbr, m.ksrq, m.jsrq, "
                              "m.sm, m.zdr, m.zdrq, m.jgzje, m.Checker, m.wcr, m.wcrq, m.fcr, m.fcrq, m.jieqing, "
                              "m.bfjq, m.ifJZ, m.jzr";

QVector<ViewDef> views()
{
    const QString head = QString::fromLatin1(kHeaderColumns);
    const QString lines = QStringLiteral("s.xh, s.bjmc, s.xmbh, s.xmmc, s.fcsl, s.shsl, s.slsh, s.dw, s.sjcc, s.gyyq, "
                                         "s.bz, s.gxxh, s.subfcr, s.subfcrq, s.subwcr, s.subwcrq");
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

struct Column
{
    const char *key;
    const char *title;
    int width;
    bool number = false;
    bool sum = false;
};

// A list's grid: column 0 the row's id (hidden, before BeginCol 1), the columns by key.
void listLayout(Connection &conn, const char *grid, const QVector<Column> &columns, bool sumRow = true)
{
    const QString code = QString::fromLatin1(grid);
    gridSettings(conn, code, {.beginCol = 1, .showSum = sumRow ? 1 : 0, .selectRow = 1});
    int id = 1;
    for (const Column &c : columns)
        gridColumn(conn, code,
                   {.key = QString::fromLatin1(c.key), .id = id++, .title = QString::fromUtf8(c.title),
                    .field = QVariant(), .width = c.width, .alignment = c.number ? kAlignRight : kAlignLeft,
                    .sum = c.sum ? 1 : 0});
}

// The boxes of a condition dialog: (index, caption, date box).
void conditionBoxes(Connection &conn, const char *group, const QVector<QPair<const char *, bool>> &boxes)
{
    int index = 0;
    for (const auto &[caption, date] : boxes) {
        textBox(conn, QString::fromLatin1(group),
                {.index = index, .caption = QString::fromUtf8(caption), .tabIndex = index, .height = 300,
                 .dataType = date ? 7 : 0, .length = date ? 10 : 50, .helpFlag = date ? 1 : 0,
                 .helpType = date ? 1 : 0, .judgeType = date ? 2 : 0});
        ++index;
    }
}

// The entry window: its bill design, header boxes in three columns and the line grid.
void seedEntryForm(Connection &conn)
{
    conn.exec("INSERT INTO xt_BillDesign (BillCode, BillName, BillTitle, system_code, FormHeight, FormWidth, "
              "Text_Group_Code, Grid_Code, Print_Code) VALUES ('ywgl_wxgd', ?, ?, '46', 9000, 13200, "
              "'ywgl_wxdText', 'ywgl_wxsgdC', 'ywgl_wxdText')",
              {QStringLiteral("外协施工单"), QStringLiteral("外协施工单")});
    struct Box
    {
        int index;
        const char *caption;
        int column, row;
        int length;
        bool date = false, locked = false, required = false;
        int dataType = 0;
    };
    const Box boxes[] = {{0, "外协单号", 0, 0, 30, false, true},  {1, "经办人", 1, 0, 50},
                         {2, "施工单号", 2, 0, 30, false, true},  {3, "外协单位", 0, 1, 100, false, false, true},
                         {4, "联系人", 1, 1, 50},                  {13, "联系方式", 2, 1, 100},
                         {6, "地址", 0, 2, 200},                   {7, "印件名称", 1, 2, 100},
                         {8, "加工总金额", 2, 2, 15, false, false, false, 8},
                         {11, "开始日期", 0, 3, 10, true},         {12, "结束日期", 1, 3, 10, true},
                         {5, "备注", 2, 3, 200},                   {9, "制单人", 0, 4, 50, false, true},
                         {10, "制单日期", 1, 4, 10, false, true}};
    const int lefts[] = {1100, 5300, 9500};
    int tab = 0;
    for (const Box &b : boxes)
        textBox(conn, QStringLiteral("ywgl_wxdText"),
                {.index = b.index, .caption = QString::fromUtf8(b.caption), .enabled = b.locked ? 0 : 1,
                 .tabIndex = tab++, .left = lefts[b.column], .top = 1000 + b.row * 360, .width = 2600, .height = 300,
                 .dataType = b.date ? 7 : b.dataType, .length = b.length, .notAllowEmpty = b.required ? 1 : 0,
                 .helpFlag = b.date ? 1 : 0, .helpType = b.date ? 1 : 0, .judgeType = b.date ? 2 : 0,
                 .errorMessage = b.required ? QVariant(QStringLiteral("外协单位不能为空")) : QVariant()});
    const QString grid = QStringLiteral("ywgl_wxsgdC");
    gridSettings(conn, grid, {.beginCol = 1, .assistantRows = 0, .saveHelpWidth = 1});
    const Column columns[] = {{"001", "序号", 500, true},     {"002", "部件名称", 1300}, {"003", "工序编号", 900},
                              {"004", "工序名称", 1300},       {"005", "发出数量", 1000, true, true},
                              {"006", "回收数量", 1000, true, true}, {"007", "损耗数量", 1000, true, true},
                              {"008", "单位", 600},            {"009", "上机尺寸", 1100}, {"010", "工艺要求", 2000},
                              {"011", "备注", 1500},           {"012", "加工顺序", 800}};
    int id = 1;
    for (const Column &c : columns)
        gridColumn(conn, grid,
                   {.key = QString::fromLatin1(c.key), .id = id++, .title = QString::fromUtf8(c.title),
                    .width = c.width, .defaultWidth = c.width, .alignment = c.number ? kAlignRight : kAlignLeft,
                    .dataType = c.number ? 9 : 1, .length = 200, .edit = 1, .sum = c.sum ? 1 : 0});
}

// The order's print: the header, six lines of steps and the signatures.
void seedOrderPrint(Connection &conn)
{
    const QString name = QStringLiteral("DataReport1");
    reportRow(conn, name, 12240, 9000, 0, 11000, 7600, QStringLiteral("外协单预览"));
    LayoutWriter w(conn, name);
    w.label("LabTitle", 2500, 200, 6000, 450, "C", "T", QStringLiteral("外协加工单"));
    const struct
    {
        const char *caption;
        const char *name;
        int left, top;
    } header[] = {{"外协单号", "LabNumber", 200, 900},  {"施工单号", "LabWorkOrder", 3800, 900},
                  {"制单日期", "LabMade", 7400, 900},   {"外协单位", "LabFirm", 200, 1250},
                  {"联系人", "LabContact", 3800, 1250}, {"联系方式", "LabPhone", 7400, 1250},
                  {"地址", "LabAddress", 200, 1600},    {"印件名称", "LabItem", 3800, 1600},
                  {"加工金额", "LabCharge", 7400, 1600}, {"开始日期", "LabStart", 200, 1950},
                  {"结束日期", "LabEnd", 3800, 1950},   {"备注", "LabRemark", 7400, 1950}};
    for (const auto &h : header) {
        const QByteArray caption = QByteArray("Cap") + h.name;
        w.label(caption.constData(), h.left, h.top, 1000, 300, "L", "H", QString::fromUtf8(h.caption));
        w.label(h.name, h.left + 1050, h.top, 2400, 300, "L", "D");
    }
    const int x[] = {200, 800, 2600, 4600, 5800, 6700, 10800};
    const char *titles[] = {"序号", "部件名称", "工序名称", "发出数量", "单位", "工艺要求"};
    const char *stems[] = {"LabXh", "LabPart", "LabStep", "LabSent", "LabUnit", "LabNeeds"};
    const int top = 2400, row = 400;
    for (int c = 0; c < 6; ++c) {
        const QByteArray head = QByteArray("Head") + stems[c];
        w.label(head.constData(), x[c], top + 60, x[c + 1] - x[c], 300, "C", "H", QString::fromUtf8(titles[c]));
    }
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            w.cell(QString::fromLatin1(stems[c]) + QString::number(r + 1), x[c], top + (r + 1) * row + 60,
                   x[c + 1] - x[c], 300, false);
    for (int r = 0; r <= 7; ++r)
        w.hline(top + r * row, x[0], x[6]);
    for (int c = 0; c <= 6; ++c)
        w.vline(x[c], top, top + 7 * row);
    w.label("CapHandler", 200, 5500, 1000, 300, "L", "H", QStringLiteral("经办人"));
    w.label("LabHandler", 1250, 5500, 1800, 300, "L", "D");
    w.label("CapMaker", 3800, 5500, 1000, 300, "L", "H", QStringLiteral("制单人"));
    w.label("LabMaker", 4850, 5500, 1800, 300, "L", "D");
    w.label("CapChecker", 7400, 5500, 1000, 300, "L", "H", QStringLiteral("审核人"));
    w.label("LabChecker", 8450, 5500, 1800, 300, "L", "D");
}

void seed(Connection &conn, const TemplateOptions &)
{
    seedEntryForm(conn);
    seedOrderPrint(conn);
    // The order list of the business and the finance library (one row per order).
    listLayout(conn, "ywgl_wxdcxlistnew",
               {{"001", "外协单号", 1300}, {"002", "施工单号", 1300}, {"003", "外协单位", 1800},
                {"004", "地址", 1600},     {"005", "印件名称", 1600}, {"006", "开始日期", 1100},
                {"007", "结束日期", 1100}, {"008", "发出日期", 1100}, {"009", "完成日期", 1100},
                {"010", "完成人", 800},    {"011", "加工总金额", 1200, true, true},
                {"012", "未付金额", 1200, true, true}, {"013", "已付金额", 1200, true, true},
                {"015", "审核人", 800},    {"016", "结帐人", 800},   {"017", "结帐差额", 1200, true, true},
                {"018", "发出人", 800}});
    // The production follow-up's list (one row per line of an audited order).
    listLayout(conn, "ywgl_wxdcxlist",
               {{"001", "外协单号", 1300}, {"023", "序号", 500, true}, {"002", "施工单号", 1300},
                {"003", "外协单位", 1800}, {"004", "地址", 1400},     {"005", "印件名称", 1500},
                {"021", "部件", 1000},     {"022", "工序", 1000},     {"019", "发出数量", 1000, true, true},
                {"020", "完成数量", 1000, true, true}, {"006", "开始日期", 1100}, {"007", "结束日期", 1100},
                {"018", "发出人", 800},    {"008", "发出日期", 1100}, {"010", "完成人", 800},
                {"009", "完成时间", 1600}, {"015", "审核人", 800}});
    listLayout(conn, "CWGL_wxfkcx",
               {{"001", "外协单号", 1400}, {"002", "付款日期", 1100}, {"003", "外协单位", 2000},
                {"004", "应付金额", 1200, true}, {"005", "本次付款", 1200, true, true}, {"006", "付款人", 900}});
    listLayout(conn, "CWGL_wxhzb",
               {{"001", "序号", 600, true}, {"002", "外协单位", 2400}, {"004", "应付金额", 1300, true, true},
                {"005", "已付金额", 1300, true, true}, {"006", "未付金额", 1300, true, true},
                {"007", "结帐金额", 1300, true, true}});
    conditionBoxes(conn, "frmWXDCXTJ",
                   {{"制单日期:", true}, {"至", true}, {"外协单号:", false}, {"经办人:", false}, {"制单人:", false},
                    {"印件名称:", false}, {"外协单位:", false}});
    conditionBoxes(conn, "frmWXFKCXTJ",
                   {{"付款日期:", true}, {"至", true}, {"外协单号:", false}, {"付款人:", false}, {"外协单位:", false}});
    conditionBoxes(conn, "frmWXFKhzCXTJ", {{"制单日期:", true}, {"至", true}, {"外协单位:", false}});
    pageSetupOnce(conn, "ywgl_wxdText", "外协单列表");
    pageSetupOnce(conn, "CWGL_wxfkbb", "外协付款报表");
    pageSetupOnce(conn, "CWGL_wxhzb", "外协汇总表");
}

} // namespace

TemplateModule outsourcingModule()
{
    return {QStringLiteral("outsourcing"), tables, views, seed};
}

} // namespace qorv::account
