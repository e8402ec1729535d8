// Print production parameters: machine types, packing requirements, product
// kinds, processes and the contract clause text, with the card and list
// layouts, page setups and lookups of the windows that keep them.
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

// A code table: a unique code (the key) and a unique name.
Table codeAndName(const char* name, const char* codeColumn, const char* nameColumn, int nameLength)
{
    // clang-format off
    return Table(QString::fromLatin1(name))
        .varchar(QString::fromLatin1(codeColumn), 20).notNull()
        .nvarchar(QString::fromLatin1(nameColumn), nameLength).notNull()
        .primaryKey({QString::fromLatin1(codeColumn)})
        .uniqueKey({QString::fromLatin1(nameColumn)})
        .searchIndex({QString::fromLatin1(codeColumn), QString::fromLatin1(nameColumn)});
    // clang-format on
}

QVector<Table> tables()
{
    QVector<Table> t;
    // Machine types; processes name the one they run on by its code.
    t.append(codeAndName("GY_jiagongjixing", "InOutClassCode", "InOutClassName", 30));
    // Packing requirements, offered by name in the orders.
    t.append(codeAndName("GY_baozhuangFS", "InOutClassCode", "InOutClassName", 50));
    // Product kinds with their major class ("书刊类", "包装类", "票据类", "其他类").
    t.append(codeAndName("Gy_printYJZL", "TransferWayCode", "TransferWayName", 30)
                 .nvarchar("printStyle", 20)
                 .nvarchar("beizhu", 100));
    // Processes. The work orders keep a process by its name. Department and
    // machine type are stored as codes (NULL when none), so neither can be
    // deleted while a process names it. `flag` 1 marks a process that may
    // not be deleted.
    t.append(codeAndName("GY_printProcess", "ProcessNo", "ProcessName", 50)
                 .nvarchar("ProcessClass", 20)
                 .smallint("ProcessPriceMode")
                 .defaultValue(0)
                 .decimal("ProcessPrice", 18, 4)
                 .nvarchar("ProcessMetering", 30)
                 .nvarchar("ProcessMemo", 200)
                 .varchar("ProcessSsbm", 20)
                 .references("Gy_Department", "DeptCode")
                 .varchar("ProcessJgjx", 20)
                 .references("GY_jiagongjixing", "InOutClassCode")
                 .smallint("flag")
                 .defaultValue(0));
    // The one text of the printing contract clauses.
    t.append(Table("GY_httk").text("tknr"));
    return t;
}

// One box of a card (twips), its data type and length, and whether it must
// be filled (1) or be other than zero (2) when saved.
struct Box
{
    int index;
    const char* name;
    int left, top, width;
    int tabIndex;
    int dataType;
    int length;
    int notAllowEmpty = 0;
    bool visible = true;
    const char* helpCode = nullptr;   // a code lookup (F2 and its button)
    int showCodeName = 0;             // 1: the box shows the name and keeps the code
};

void boxes(Connection& conn, const char* group, const QVector<Box>& list)
{
    QVector<CardBox> cards;
    for (const Box& b : list)
        cards.append({b.index, b.name, b.left, b.top, b.width, b.tabIndex, b.length, b.notAllowEmpty, 0, 2,
                      b.helpCode ? 0 : -1, b.helpCode, nullptr, nullptr, nullptr, nullptr, b.dataType, b.visible,
                      b.showCodeName});
    cardBoxes(conn, QString::fromLatin1(group), cards);
}

// The parameter lists select whole rows; text columns stand left, numbers right. A list without
// fields: the windows fill their columns by place.
void columns(Connection& conn, const char* grid, const QVector<ListColumn>& list)
{
    listGrid(conn, QString::fromLatin1(grid), list, {.selectRow = 1}, kAlignLeft);
}

// A code lookup over code ("001") and name ("002"), unless the template has it already.
void lookup(Connection& conn, const char* helpCode, const char* caption, const char* sql, const char* codeTitle,
            const char* codeField, const char* nameTitle, const char* nameField)
{
    if (hasLookup(conn, QString::fromLatin1(helpCode)))
        return;
    codeLookup(conn, helpCode, caption, QString::fromUtf8(sql), codeTitle, codeField, nameTitle, nameField,
               {.selectRow = 1}, kAlignLeft);
}

void seed(Connection& conn, const TemplateOptions&)
{
    // Machine types.
    boxes(conn, "Gy_jiagongjixing",
          {{0, "加工机型编码", 1560, 240, 1800, 0, 0, 20}, {1, "加工机型名称", 1560, 660, 3000, 1, 0, 30}});
    columns(conn, "Gy_jiagongjixing", {{"001", "加工机型编码", nullptr, 1600}, {"002", "加工机型名称", nullptr, 3000}});
    pageSetupOnce(conn, "Gy_jiagongjixing", "加工机型");

    // Packing requirements.
    boxes(conn, "Gy_baozhuangfangshi",
          {{0, "包装要求编码", 1560, 240, 1800, 0, 0, 20}, {1, "包装要求", 1560, 660, 4200, 1, 0, 50}});
    columns(conn, "GY_baozhuangfs", {{"001", "包装要求编码", nullptr, 1600}, {"002", "包装要求", nullptr, 4000}});
    pageSetupOnce(conn, "Gy_baozhuangfs", "包装要求");

    // Product kinds: code, name and remark; the major class is the window's own list.
    boxes(conn, "Gy_yjxl",
          {{0, "印件编码", 1200, 240, 1800, 0, 0, 20, 1},
           {1, "印件名称", 1200, 660, 2400, 1, 0, 30, 1},
           {2, "备注", 4920, 660, 3000, 3, 0, 100}});
    columns(conn, "Gy_yjxl",
            {{"001", "印件编码", nullptr, 1400},
             {"002", "印件名称", nullptr, 2400},
             {"003", "印件大类", nullptr, 1200},
             {"004", "备注", nullptr, 3000}});
    pageSetupOnce(conn, "Gy_yjxl", "印件种类设置");

    // Processes. Unit, department and machine type come from their lookups:
    // the unit as its name, department and machine type as their codes.
    lookup(conn, "Gy_jiagongjixingHelp", "加工机型参照",
           "SELECT InOutClassCode, InOutClassName FROM GY_jiagongjixing WHERE InOutClassCode LIKE @ "
           "OR InOutClassName LIKE @ ORDER BY InOutClassCode",
           "加工机型编码", "InOutClassCode", "加工机型名称", "InOutClassName");
    lookup(conn, "Gy_Department_help", "部门参照",
           "SELECT DeptCode, DeptName FROM Gy_Department WHERE DeptCode LIKE @ OR DeptName LIKE @ ORDER BY DeptCode",
           "部门编码", "DeptCode", "部门名称", "DeptName");
    lookup(conn, "Gy_material_unit", "计量单位参照",
           "SELECT UnitCode, UnitName FROM Gy_UnitSet WHERE UnitCode LIKE @ OR UnitName LIKE @ ORDER BY UnitCode",
           "单位编码", "UnitCode", "单位名称", "UnitName");
    boxes(conn, "Gy_printProcessSet",
          {{0, "工序编码", 1200, 240, 1800, 5, 0, 20, 1},
           {1, "工序名称", 1200, 1080, 1800, 4, 0, 50, 1},
           {2, "说明", 1200, 1920, 1800, 6, 0, 200, 0, false},
           {3, "单位工资", 4440, 660, 1500, 15, 10, 0},
           {4, "单位", 4440, 1080, 1500, 17, 0, 30, 0, true, "Gy_material_unit", 1},
           {5, "所属部门", 1200, 1500, 1800, 22, 0, 20, 0, true, "Gy_Department_help"},
           {6, "加工机型", 4440, 240, 1500, 24, 0, 20, 0, true, "Gy_jiagongjixingHelp"}});
    columns(conn, "Gy_printProcessSet",
            {{"001", "工序编码", nullptr, 1200},
             {"002", "工序名称", nullptr, 1800},
             {"003", "工序类别", nullptr, 1100},
             {"004", "计价方式", nullptr, 900, kAlignRight},
             {"005", "单位工资", nullptr, 1000, kAlignRight},
             {"006", "单位", nullptr, 800},
             {"007", "说明", nullptr, 1500},
             {"008", "所属部门", nullptr, 1100},
             {"009", "加工机型", nullptr, 1100}});
    pageSetupOnce(conn, "Gy_gxsz", "工序信息");
}

}   // namespace

TemplateModule parametersModule() { return {QStringLiteral("print parameters"), tables, nullptr, seed}; }

}   // namespace qorv::account
