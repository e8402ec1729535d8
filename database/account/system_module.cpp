// Tables of the shell, the system management program, the permissions
// library, operators and rights, and the seed rows every account set needs to
// be logged into: the function tree, the sections of gy_syscode, the options
// of the sections, the numbering rules and the standard currency. The accounting
// calendar ships empty: the account-set parameters dialog proposes and
// writes it.
#include "database/account/function_tree.h"
#include "database/account/seed_rows.h"
#include "database/account/template_modules.h"
#include "database/server/session_functions.h"
#include "platform/db/connection.h"

namespace qorv::account {

namespace {

QVector<Table> tables()
{
    QVector<Table> t;

    // Roles and operators.
    t.append(Table("Sys_Role")
                 .varchar("RoleCode", 20)
                 .notNull()
                 .nvarchar("RoleName", 30)
                 .nvarchar("Remark", 100)
                 .nvarchar("Sys", 50)
                 .primaryKey({"RoleCode"}));
    // An operator's role cannot be deleted while the operator has it.
    t.append(Table("Gy_Czygl")
                 .varchar("czybm", 20)
                 .notNull()
                 .nvarchar("czymc", 30)
                 .varchar("czmm", 200)
                 .varchar("RoleCode", 20)
                 .references("Sys_Role", "RoleCode")
                 .bit("ManagerFlag")
                 .notNull()
                 .defaultValue(0)
                 .varchar("AuthorityID", 1000)
                 .nvarchar("Explain", 100)
                 .nvarchar("Remark", 100)
                 .datetime("xgrq")
                 .primaryKey({"czybm"})
                 .searchIndex({"czybm", "czymc"}));
    // Rights of a role. The rows outlive the role (a role deleted and made
    // again gets its rights rebuilt at its first save), so no reference.
    t.append(Table("Sys_RoleFunction")
                 .varchar("RoleCode", 20)
                 .notNull()
                 .varchar("FunctionCode", 50)
                 .notNull()
                 .nvarchar("Replacer", 50)
                 .nvarchar("Condition", 200)
                 .index({"RoleCode", "FunctionCode"}));
    // Roles below a role; a role that is below another is in use.
    t.append(Table("Sys_RoleRole")
                 .varchar("RoleCode", 20)
                 .notNull()
                 .references("Sys_Role", "RoleCode")
                 .varchar("RoleCodeSub", 20)
                 .notNull()
                 .references("Sys_Role", "RoleCode")
                 .primaryKey({"RoleCode", "RoleCodeSub"}));
    t.append(Table("Sys_Group")
                 .varchar("GroupCode", 20)
                 .notNull()
                 .nvarchar("GroupName", 30)
                 .nvarchar("Remark", 100)
                 .primaryKey({"GroupCode"}));
    // A group that a role is made of is in use.
    t.append(Table("Sys_RoleGroup")
                 .varchar("RoleCode", 20)
                 .notNull()
                 .references("Sys_Role", "RoleCode")
                 .varchar("GroupCode", 20)
                 .notNull()
                 .references("Sys_Group", "GroupCode")
                 .primaryKey({"RoleCode", "GroupCode"}));
    // One row per checked node of a group's rights tree, folders included
    // (their key may be empty, so the pair is not a key).
    t.append(
        Table("Sys_GroupFunction").varchar("GroupCode", 20).notNull().varchar("FunctionCode", 50).index({"GroupCode"}));

    // User groups of the older rights scheme and their members.
    t.append(Table("System_UserGroup")
                 .identity("Groupid")
                 .nvarchar("GroupName", 30)
                 .nvarchar("Explain", 100)
                 .varchar("AuthorityID", 1000));
    t.append(
        Table("System_UserGroupInfo").integer("GroupId").notNull().varchar("UserId", 20).notNull().index({"GroupId"}));

    // The function tree.
    t.append(Table("Xt_xtgnb")
                 .varchar("gnbm", 20)
                 .notNull()
                 .varchar("sjgnbm", 20)
                 .defaultValue(QStringLiteral(""))
                 .nvarchar("gnmc", 50)
                 .varchar("gnsy", 50)
                 .nvarchar("gnms", 100)
                 .bit("mjbz")
                 .notNull()
                 .defaultValue(0)
                 .smallint("MenuList")
                 .notNull()
                 .defaultValue(1)
                 .smallint("IsUse")
                 .notNull()
                 .defaultValue(1)
                 .smallint("isRoleShow")
                 .notNull()
                 .defaultValue(0)
                 .integer("ID")
                 .smallint("rightflag")
                 .notNull()
                 .defaultValue(0)
                 .primaryKey({"gnbm"})
                 .index({"gnsy"}));
    // Sessions of the shell's logins: who logged in with which role.
    t.append(server::loginSessionTable());
    t.append(Table("System_Log")
                 .identity("ID")
                 .datetime("GeginDate")
                 .defaultNow()
                 .varchar("userid", 20)
                 .nvarchar("WorkstationName", 50)
                 .nvarchar("WorkList", 100)
                 .nvarchar("SystemName", 30)
                 .nvarchar("NetUserName", 50)
                 .nvarchar("State", 10)
                 .index({"GeginDate"}));

    // Accounting calendar; a period whose flags are not written is open.
    Table kjrlb("Gy_kjrlb");
    kjrlb.integer("KjYear").notNull().integer("Period").notNull().date("qsrq").date("zzrq");
    for (const char* flag : {"cwzzjzbz", "Xsjzbz", "Gdzcjzbz", "Kfjzbz", "chhsjzbz", "PMjzbz", "CgJzbz", "CaskJzbz",
                             "ArJzbz", "ApJzbz", "CbJzbz", "beginflag"})
        kjrlb.bit(flag).notNull().defaultValue(0);
    kjrlb.primaryKey({"KjYear", "Period"});
    t.append(kjrlb);

    // The company that owns the account set; one row at most.
    t.append(Table("GY_CompanyInfo")
                 .nvarchar("CoName", 50)
                 .nvarchar("Address", 50)
                 .nvarchar("Phone", 30)
                 .nvarchar("Fax", 50)
                 .nvarchar("PostCode", 50)
                 .nvarchar("Http", 50)
                 .nvarchar("Email", 50)
                 .nvarchar("Remark", 300)
                 .nvarchar("TaxCode", 50)
                 .nvarchar("Frdb", 50)
                 .nvarchar("dwxtxs", 50)
                 .nvarchar("zh", 50)
                 .nvarchar("khh", 50)
                 .integer("qsqj")
                 .binary("comlog"));

    // Options of the sections, read by their system code and item code.
    t.append(Table("Gy_AccInformation")
                 .varchar("SystemCode", 20)
                 .notNull()
                 .varchar("ItemCode", 50)
                 .notNull()
                 .nvarchar("ItemValue", 100)
                 .integer("DataType")
                 .notNull()
                 .defaultValue(0)
                 .primaryKey({"SystemCode", "ItemCode"}));

    // Currencies; new currencies never become the standard one.
    t.append(Table("Gy_ForeignCurrency")
                 .varchar("ForeignCurrCode", 10)
                 .notNull()
                 .nvarchar("ForeignCurrName", 30)
                 .decimal("AccRate", 18, 6)
                 .defaultValue(1)
                 .decimal("AdjustRate", 18, 6)
                 .defaultValue(1)
                 .smallint("IDec")
                 .notNull()
                 .defaultValue(2)
                 .smallint("ConVertFlag")
                 .notNull()
                 .defaultValue(0)
                 .bit("StandardFlag")
                 .notNull()
                 .defaultValue(0)
                 .primaryKey({"ForeignCurrCode"}));

    // Numbering rules and their counters.
    t.append(Table("Gy_BillNumber")
                 .varchar("BillCode", 10)
                 .notNull()
                 .varchar("BillType", 10)
                 .nvarchar("BillName", 50)
                 .smallint("BillCodeMode")
                 .notNull()
                 .defaultValue(0)
                 .varchar("Profix", 10)
                 .smallint("Glida")
                 .notNull()
                 .defaultValue(0)
                 .smallint("CodeLen")
                 .notNull()
                 .defaultValue(4)
                 .smallint("totallen")
                 .notNull()
                 .defaultValue(0)
                 .bigint("IDNow")
                 .notNull()
                 .defaultValue(1)
                 .primaryKey({"BillCode"}));
    t.append(Table("Gy_Maxnum")
                 .varchar("BillCode", 10)
                 .notNull()
                 .integer("KjYear")
                 .integer("Period")
                 .varchar("WhCode", 20)
                 .bigint("NowNumber")
                 .notNull()
                 .defaultValue(1)
                 .index({"BillCode", "KjYear", "Period", "WhCode"}));

    // Sections as the layout designers list them.
    t.append(Table("gy_syscode")
                 .varchar("syscode", 10)
                 .notNull()
                 .varchar("sysnumb", 10)
                 .nvarchar("sysname", 30)
                 .bit("isuse")
                 .notNull()
                 .defaultValue(1)
                 .primaryKey({"syscode"}));
    return t;
}

// The list layouts of the rights administration's maintenance windows: a
// settings row and one row per column, found by the windows by ColIndex.
void seedRightsLayouts(Connection& conn)
{
    const struct
    {
        const char* code;
        QVector<ListColumn> cols;
    } grids[] = {
        {"OpAcc_BS_Group",
         {{"001", "编码", nullptr, 1200}, {"002", "名称", nullptr, 2400}, {"003", "描述", nullptr, 4000}}},
        {"OpAcc_BS_Role",
         {{"001", "编码", nullptr, 1200},
          {"002", "名称", nullptr, 2400},
          {"003", "描述", nullptr, 3000},
          {"004", "部门", nullptr, 2000}}},
        {"OpAcc_BS_Operator",
         {{"001", "编码", nullptr, 1200},
          {"002", "名称", nullptr, 2000},
          {"003", "角色", nullptr, 2000},
          {"004", "描述", nullptr, 3500}}},
    };
    for (const auto& g : grids)
        listGrid(conn, QString::fromLatin1(g.code), g.cols, rowSelectSettings(), kAlignLeft);
    // Their lists print under the window's name (the preview's caption names it too).
    pageSetupOnce(conn, "OpAcc_BS_Group", "权限组设置");
    pageSetupOnce(conn, "OpAcc_BS_Role", "角色设置");
    pageSetupOnce(conn, "OpAcc_BS_Operator", "操作员设置");
    // The boxes of the three windows: code and name must be filled; the
    // operator's role is chosen from a list of the roles (no box row). Codes
    // and passwords take single-byte characters (data type 1); names and
    // descriptions any text (0), Chinese typed key by key included.
    const struct
    {
        const char* group;
        int index;
        const char* name;
        int length;
        int required;
        int dataType;
    } boxes[] = {
        {"OpAcc_BS_Group", 0, "编码", 20, 1, 1},     {"OpAcc_BS_Group", 1, "名称", 30, 1, 0},
        {"OpAcc_BS_Group", 2, "描述", 100, 0, 0},    {"OpAcc_BS_Role", 0, "编码", 20, 1, 1},
        {"OpAcc_BS_Role", 1, "名称", 30, 1, 0},      {"OpAcc_BS_Role", 2, "描述", 100, 0, 0},
        {"OpAcc_BS_Operator", 0, "编码", 20, 1, 1},  {"OpAcc_BS_Operator", 1, "名称", 30, 1, 0},
        {"OpAcc_BS_Operator", 2, "密码", 0, 0, 1},   {"OpAcc_BS_Operator", 3, "验证", 0, 0, 1},
        {"OpAcc_BS_Operator", 5, "描述", 100, 0, 0},
    };
    for (const auto& b : boxes)
        textBox(conn, QString::fromLatin1(b.group),
                {.index = b.index,
                 .caption = b.name,
                 .tabIndex = b.index,
                 .dataType = b.dataType,
                 .length = b.length,
                 .notAllowEmpty = b.required});

    // The rights query: column 0 (before BeginCol, hidden) keeps the function
    // codes, "001" shows the captions; the role columns follow at run time.
    pageSetupOnce(conn, "OPACC_QsQueryList", "系统权限查询列表");
    listGrid(conn, QStringLiteral("Gy_QsQuery"), {{"001", "功能名称", nullptr, 4000}}, rowSelectSettings(1),
             kAlignLeft);
}

void seed(Connection& conn, const TemplateOptions&)
{
    seedRightsLayouts(conn);

    // Function tree: ID counts up over the whole table; menu entries take
    // part in the older rights scheme; the description is the caption.
    int id = 0;
    for (const FunctionRow& r : functionRows()) {
        conn.exec("INSERT INTO Xt_xtgnb (gnbm, sjgnbm, gnmc, gnsy, gnms, mjbz, MenuList, IsUse, isRoleShow, ID, "
                  "rightflag) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)",
                  {QString::fromUtf8(r.gnbm), r.parent, QString::fromUtf8(r.gnmc), QString::fromUtf8(r.gnsy),
                   QString::fromUtf8(r.gnmc), r.mjbz ? 1 : 0, r.menuList, r.isRoleShow, ++id, r.menuList == 1 ? 1 : 0});
    }

    for (const SectionInfo& s : sections())
        conn.exec("INSERT INTO gy_syscode (syscode, sysnumb, sysname, isuse) VALUES (?, ?, ?, 1)",
                  {QString::fromUtf8(s.sysCode), QString::fromUtf8(s.code), QString::fromUtf8(s.caption)});

    // Number formats: whole widths and decimals of amounts, quantities and
    // unit prices; the row limit of lists and lookups; work-order lists show
    // every work order, not only invoiced ones.
    // Options of the other sections follow: auxiliary units off; the nine
    // warehouse switches in the order of the warehouse options dialog, which
    // maps them to its boxes by DataType (stock is posted at audit whenever
    // KF_Check exists); warehouse initialisation not finished; material
    // receipts for settlement made by purchasing; opening purchase invoices
    // open; the supplier-name similarity warning at 80 per cent.
    const struct
    {
        const char* system;
        const char* item;
        const char* value;
        int dataType;
    } options[] = {
        {"Cwzz", "cwjezws", "16", 0},       {"Cwzz", "cwslzws", "16", 0},       {"Cwzz", "cwdjzws", "16", 0},
        {"Cwzz", "cwjexsws", "2", 0},       {"Cwzz", "cwslxsws", "2", 0},       {"Cwzz", "cwdjxsws", "4", 0},
        {"Cwzz", "hx_RecCount", "1000", 0}, {"Cwzz", "cwglifkp", "0", 0},       {"gy", "AssiUnit", "0", 0},
        {"KF", "KF_Area", "0", 1},          {"KF", "KF_Batch", "0", 2},         {"KF", "KF_Quan", "0", 3},
        {"KF", "KF_Forbid", "0", 4},        {"KF", "KF_Exceed", "0", 5},        {"KF", "KF_Alart", "0", 6},
        {"KF", "KF_Allow", "0", 7},         {"KF", "KF_HLFlag", "0", 8},        {"KF", "KF_Check", "1", 9},
        {"KF", "KFInit", "0", 0},           {"chhs", "Chhs_ClrkdKfsc", "0", 0}, {"chhs", "Chhs_Qmclcy", "0", 0},
        {"Cg", "Cg_StartAccount", "0", 0},  {"Mrp", "Mrp_ProType", "0", 0},     {"gy", "gy_supplier", "80", 0},
    };
    for (const auto& o : options)
        conn.exec("INSERT INTO Gy_AccInformation (SystemCode, ItemCode, ItemValue, DataType) VALUES (?, ?, ?, ?)",
                  {QString::fromUtf8(o.system), QString::fromUtf8(o.item), QString::fromUtf8(o.value), o.dataType});

    // Numbering rules: continuous numbers of a prefix and eight digits. Kinds
    // whose headers share a table share one BillType, so their internal ids
    // come from one counter and never collide.
    const struct
    {
        const char* code;
        const char* type;
        const char* name;
        const char* prefix;
    } rules[] = {
        {"1101", "1101", "采购计划", "CJ"},       {"1102", "1102", "采购订单", "CD"},
        {"1104", "1104", "收料通知单", "SL"},     {"1105", "1104", "退货通知单", "TH"},
        {"1113", "1113", "采购单据", "CG"},       {"1201", "12", "采购入库单", "CR"},
        {"1202", "12", "产品入库单", "PR"},       {"1203", "12", "其它入库单", "QR"},
        {"1204", "12", "材料出库单", "LC"},       {"1205", "12", "销售出库单", "XC"},
        {"1206", "12", "其它出库单", "QC"},       {"1207", "1207", "调拨单", "DB"},
        {"1208", "1208", "盘点单", "PD"},         {"1209", "1209", "领料申请单", "LS"},
        {"1210", "12", "结算单", "JS"},           {"1211", "12", "期初采购入库单", "QCR"},
        {"1212", "12", "材料入库单", "CLR"},      {"1213", "1213", "期初数据", "QCSJ"},
        {"1220", "12", "代储入库单", "DCR"},      {"1280", "12", "直购入库单", "ZG"},
        {"1305", "1305", "红字回冲单", "HC"},     {"1402", "1402", "发货单", "FH"},
        {"1403", "1402", "销售退货单", "XT"},     {"1415", "1415", "客户满意度调查表", "MY"},
        {"1416", "1416", "客户意见反馈单", "YJ"}, {"1418", "1418", "调拨申请单", "DS"},
        {"2412", "2412", "产品报检单内码", "BJ"}, {"2414", "2412", "产品报检单", "BJ"},
    };
    for (const auto& r : rules) {
        const QString prefix = QString::fromUtf8(r.prefix);
        conn.exec("INSERT INTO Gy_BillNumber (BillCode, BillType, BillName, BillCodeMode, Profix, Glida, CodeLen, "
                  "totallen, IDNow) VALUES (?, ?, ?, 0, ?, 0, 8, ?, 1)",
                  {QString::fromUtf8(r.code), QString::fromUtf8(r.type), QString::fromUtf8(r.name), prefix,
                   int(prefix.size()) + 8});
    }

    conn.exec("INSERT INTO Gy_ForeignCurrency (ForeignCurrCode, ForeignCurrName, AccRate, AdjustRate, IDec, "
              "ConVertFlag, StandardFlag) VALUES (?, ?, 1, 1, 2, 0, 1)",
              {QStringLiteral("RMB"), QStringLiteral("人民币")});
}

QVector<ViewDef> views()
{
    return {
        // One row per function and role that holds it (the rights query).
        {QStringLiteral("Gy_V_Role"),
         QStringLiteral("SELECT x.gnbm, x.gnmc, x.gnsy, r.RoleName, r.RoleCode AS rolecode, x.IsUse AS isuse "
                        "FROM Xt_xtgnb x JOIN Sys_RoleFunction f ON f.FunctionCode = x.gnsy "
                        "JOIN Sys_Role r ON r.RoleCode = f.RoleCode")},
    };
}

}   // namespace

TemplateModule systemModule() { return {QStringLiteral("system"), tables, views, seed}; }

}   // namespace qorv::account
