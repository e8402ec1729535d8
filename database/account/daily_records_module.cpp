// The daily production records of the workshop: the work records (one per worker and line of a
// daily record, with its pay), the layouts of the record entry's lines, the record list and the
// two summaries, and the staff lookup the entry marks its workers in.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// One row per worker and line of a saved daily record. rbid names the save that wrote it: a save
// of the same record again finds its rows and writes nothing. tjsj is the entry date the list
// and the summaries select by.
Table scglWorkRecord()
{
    // clang-format off
    return Table("scgl_WorkRecord")
        .identity("xh")
        .varchar("gdh", 30)
        .nvarchar("bjmc", 50)
        .nvarchar("gxmc", 50)
        .nvarchar("yjmc", 100)
        .nvarchar("khmc", 100)
        .nvarchar("bm", 50)
        .floating("jgsl")
        .nvarchar("dww", 30)
        .floating("xs")
        .nvarchar("czy", 30)
        .floating("zhgs")
        .floating("jtgz")
        .nvarchar("jbmc", 50)
        .floating("jbsj")
        .floating("jbf")
        .nvarchar("jlr", 30)
        .date("scrq")
        .date("tjsj")
        .floating("gxdj")
        .floating("jbdj")
        .varchar("rbid", 40)
        .index({"gdh", "bjmc", "gxmc"})
        .index({"tjsj"})
        .index({"rbid"});
    // clang-format on
}

QVector<Table> tables() { return {scglWorkRecord()}; }

// The record list's rows: the work records with each line's whole pay.
QVector<ViewDef> views()
{
    return {{QStringLiteral("scgl_v_WorkRecord"),
             QStringLiteral("SELECT r.*, COALESCE(r.jtgz, 0) + COALESCE(r.jbf, 0) AS gzhj FROM scgl_WorkRecord r")}};
}

// The entry's lines: mark, part (the part picker, lookup kind 2), department, step, quantity,
// unit, converted hours, overtime item with its hours, price and coefficient.
void entryLines(Connection& conn)
{
    const QString grid = QStringLiteral("scgl_scrb");
    gridSettings(conn, grid, {.beginCol = 1, .assistantRows = 1, .saveHelpWidth = 1, .deleteRowAsk = 1});
    entryColumns(conn, grid,
                 {{"001", "选择", 450, 0, 0},
                  {"002", "部件名称", 1200, 1, 0, 0, 2, nullptr, 1, "部件名称不能为空!"},
                  {"003", "加工部门", 1100, 1, 0, 0, 0, "Gy_Department_help"},
                  {"004", "工序名称", 1100, 1, 0, 0, 0, "scgl_ProcessHelp", 1, "工序名称不能为空!"},
                  {"005", "加工数量", 900, 1, 12, 0, -1, nullptr, 0, nullptr, true, 1},
                  {"006", "单位", 600, 1, 0, 0, -1, nullptr, 0, nullptr},
                  {"008", "折合工时", 850, 1, 12, 0, -1, nullptr, 0, nullptr, true, 1},
                  {"009", "加班项目", 1100, 1, 0, 0, 0, "scgl_ProcessHelp"},
                  {"010", "加班时间", 850, 1, 12, 0, -1, nullptr, 0, nullptr, true, 1},
                  {"011", "工序单价", 850, 1, 10, 0, -1, nullptr, 0, nullptr, true},
                  {"012", "系数", 600, 1, 12, 0, -1, nullptr, 0, nullptr, true}});
}

// A condition box of a summary or of the record list's dialog: a date with its calendar, a text,
// or a lookup whose name goes into the box.
void conditionBoxes(Connection& conn, const char* group, const QVector<QPair<const char*, const char*>>& boxes)
{
    int index = 0;
    for (const auto& [caption, lookup] : boxes) {
        const bool date = lookup && QByteArray(lookup) == "date";
        const bool look = lookup && !date;
        textBox(conn, QString::fromLatin1(group),
                {.index = index,
                 .caption = QString::fromUtf8(caption),
                 .tabIndex = index,
                 .height = 300,
                 .dataType = date ? 7 : 0,
                 .length = date ? 10 : 50,
                 .helpFlag = date || look ? 1 : 0,
                 .helpType = date ? 1 : 0,
                 .helpCode = look ? utf8OrNull(lookup) : QVariant(),
                 .judgeType = date ? 2 : 0,
                 .showCodeName = look ? 1 : 0});
        ++index;
    }
}

void seed(Connection& conn, const TemplateOptions&)
{
    entryLines(conn);
    codeLookup(
        conn, "scgl_ProcessHelp", "工序参照",
        QStringLiteral("SELECT ProcessNo, ProcessName FROM GY_printProcess WHERE ProcessNo LIKE @ OR ProcessName "
                       "LIKE @ ORDER BY ProcessNo"),
        "工序编码", "ProcessNo", "工序名称", "ProcessName", {.selectRow = 1}, kAlignLeft);
    conditionBoxes(conn, "frmRBCXTJ",
                   {{"记录日期", "date"},
                    {"至", "date"},
                    {"工单号", nullptr},
                    {"生产人员", "gy_person"},
                    {"记录人", "kf_CzyHelp"},
                    {"印件名称", nullptr},
                    {"客户名称", "Xs_CZ_CustomerSCD"},
                    {"工序名称", "Gy_jggxcz"}});
    conditionBoxes(conn, "frmSCSLHZCX", {{"日期", "date"}, {"至", "date"}, {"加工工序", "Gy_jggxcz"}});
    conditionBoxes(conn, "frmJTGZYJHZ", {{"日期", "date"}, {"至", "date"}, {"生产人员", "gy_person"}});
    listGrid(conn, "scgl_scrbList",
             {{"001", "编号", "xh", 700},
              {"002", "工单号", "gdh", kDocumentNumberWidth},
              {"003", "客户名称", "khmc", 1500},
              {"004", "印件名称", "yjmc", 1500},
              {"005", "部件名称", "bjmc", 1000},
              {"006", "生产人员", "czy", 900},
              {"007", "工序名称", "gxmc", 1000},
              {"008", "加工数量", "jgsl", 900, kAlignRight, 1},
              {"009", "单位", "dww", 600},
              {"010", "工序单价", "gxdj", 850, kAlignRight},
              {"018", "系数", "xs", 600, kAlignRight},
              {"011", "折合工时", "zhgs", 850, kAlignRight, 1},
              {"012", "加班时间", "jbsj", 850, kAlignRight, 1},
              {"013", "加班费", "jbf", 850, kAlignRight, 1},
              {"014", "工资合计", "gzhj", 950, kAlignRight, 1},
              {"015", "记录人", "jlr", 900},
              {"016", "记录日期", "tjsj", 1100},
              {"017", "生产日期", "scrq", 1100}},
             {.showSum = 1});
    // The serial number keeps its key ("004", "005") and stands first, where a list shows its count.
    listGrid(conn, "scgl_scslhz",
             {{"004", "序号", nullptr, 700, kAlignRight},
              {"001", "工序名称", "gxmc", 1800},
              {"002", "加工数量", "jgsl", 1400, kAlignRight, 1},
              {"003", "单位", "dww", 900}});
    listGrid(conn, "scgl_jjtchz",
             {{"005", "序号", nullptr, 700, kAlignRight},
              {"001", "生产人员", "czy", 1500},
              {"002", "计件工资", "jtgz", 1300, kAlignRight, 1},
              {"003", "加班费", "jbf", 1300, kAlignRight, 1},
              {"004", "工资合计", nullptr, 1300, kAlignRight, 1}},
             {.showSum = 1});
    lookupOnce(conn, "gy_personscrb", "职员选择",
               QStringLiteral("SELECT p.PersonCode, p.PersonName, d.DeptName, '' AS mark FROM Gy_Person p "
                              "LEFT JOIN Gy_Department d ON d.DeptCode = p.DeptCode "
                              "WHERE p.PersonCode LIKE @ OR p.PersonName LIKE @ ORDER BY p.PersonCode"),
               {{"001", "职员编号", "PersonCode", 1200},
                {"002", "职员名称", "PersonName", 1500},
                {"003", "所属部门", "DeptName", 1500},
                {"004", "选择", "mark", 600}});
    pageSetupOnce(conn, "scgl_scrbb", "生产日报表");
    pageSetupOnce(conn, "scgl_scslhz", "生产数量汇总表");
    pageSetupOnce(conn, "scgl_jjtchz", "计件提成汇总表");
}

}   // namespace

TemplateModule dailyRecordsModule() { return {QStringLiteral("daily production records"), tables, views, seed}; }

}   // namespace qorv::account
